#include "demoapp.h"

#include "demoids.h"
#include "demosheet.h"

#include <cstdio>
#include <cstring>

namespace demo {

IMPLEMENT_DYNCREATE(CDemoView, CView)

void CDemoView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CDemoDoc* document = GetDocument();
    char line[96];
    std::snprintf(line, sizeof line, "Year %d, share %.4g %%, %s units", document->m_nYear,
                  document->m_dShare, document->m_nMetric ? "metric" : "English");
    CBrush band(RGB(0, 0, 128));
    CRect top(client.left, client.top, client.right, client.top + 28);
    pDC->FillRect(&top, &band);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->TextOut(8, 6, "A frame, a view and its document");
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->TextOut(8, 40, line, static_cast<int>(std::strlen(line)));
    pDC->TextOut(8, 64, "File > Settings... opens the modal dialog; File > Tool Window the modeless one.");
}

CSettingsDlg::CSettingsDlg(CDemoDoc& document, CWnd* pParent)
    : CDialog(IDD_SETTINGS, pParent), m_nYear(document.m_nYear), m_dShare(document.m_dShare),
      m_nMetric(document.m_nMetric)
{
}

void CSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_YEAR, m_nYear);
    DDV_MinMaxInt(pDX, m_nYear, 1900, 2050);
    DDX_Text(pDX, IDC_SHARE, m_dShare);
    DDV_MinMaxDouble(pDX, m_dShare, 0, 100);
    DDX_Check(pDX, IDC_METRIC, m_nMetric);
}

BOOL CSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

CToolDlg* CToolDlg::s_pOpen = nullptr;

CToolDlg::~CToolDlg()
{
    s_pOpen = nullptr;
}

void CToolDlg::OnCancel()
{
    DestroyWindow();
}

void CToolDlg::PostNcDestroy()
{
    delete this;
}

BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_SETTINGS, OnSettings)
ON_COMMAND(ID_TOOL, OnTool)
ON_UPDATE_COMMAND_UI(ID_TOOL, OnUpdateTool)
ON_COMMAND(ID_PROPERTIES, OnProperties)
ON_COMMAND(ID_METRIC, OnMetric)
ON_UPDATE_COMMAND_UI(ID_METRIC, OnUpdateMetric)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

int CDemoFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    // The frame works without its dialog bar.
    m_wndDialogBar.Create(this, IDD_DEMOBAR, CBRS_TOP, ID_DEMOBAR);
    return 0;
}

void CDemoFrame::OnSettings()
{
    CSettingsDlg dialog(m_document, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_document.m_nYear = dialog.m_nYear;
    m_document.m_dShare = dialog.m_dShare;
    m_document.m_nMetric = dialog.m_nMetric;
    m_document.UpdateAllViews(nullptr);
}

void CDemoFrame::OnTool()
{
    if (CToolDlg::s_pOpen) {
        CToolDlg::s_pOpen->SetActiveWindow();
        return;
    }
    auto* tool = new CToolDlg;
    if (tool->Create(IDD_TOOL, this))
        CToolDlg::s_pOpen = tool;
}

void CDemoFrame::OnUpdateTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(CToolDlg::s_pOpen != nullptr);
}

void CDemoFrame::OnProperties()
{
    CDemoSheet sheet(m_document, this);
    sheet.Edit();
}

void CDemoFrame::OnMetric()
{
    m_document.m_nMetric = !m_document.m_nMetric;
    m_document.UpdateAllViews(nullptr);
}

void CDemoFrame::OnUpdateMetric(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_document.m_nMetric);
}

void CDemoFrame::OnAppExit()
{
    SendMessage(WM_CLOSE);
}

BOOL CDemoApp::MakeMainFrame()
{
    auto* frame = new CDemoFrame;
    frame->m_document.SetTitle("Untitled");
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CDemoView);
    context.m_pCurrentDoc = &frame->m_document;
    if (!frame->Create(nullptr, "Class Library Demo", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                       CRect(40, 40, 680, 440), nullptr, MAKEINTRESOURCE(IDM_DEMO), 0, &context))
        return FALSE;
    m_pMainWnd = frame;
    return TRUE;
}

BOOL CDemoApp::InitInstance()
{
    // Grey dialogs, as the sheet's pages look best on the sheet's face.
    SetDialogBkColor();
    if (!MakeMainFrame())
        return FALSE;
    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    // "sheet" opens the property sheet, "tour" both dialogs, for a picture
    // of them.
    if (m_lpCmdLine && std::strstr(m_lpCmdLine, "sheet"))
        m_pMainWnd->PostMessage(WM_COMMAND, ID_PROPERTIES);
    if (m_lpCmdLine && std::strstr(m_lpCmdLine, "tour")) {
        m_pMainWnd->PostMessage(WM_COMMAND, ID_TOOL);
        m_pMainWnd->PostMessage(WM_COMMAND, ID_SETTINGS);
    }
    return TRUE;
}

} // namespace demo
