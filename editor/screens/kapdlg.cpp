#include "screens/kapdlg.h"

#include "base/drawing.h"
#include "screens/kapcontrols.h"

#include "panorix/panorix.h"
#include "win/exports.h"

IMPLEMENT_DYNAMIC(CKAPDlg, CDialog)

BEGIN_MESSAGE_MAP(CKAPDlg, CDialog)
ON_WM_PAINT()
ON_MESSAGE(WM_PRESSOK, OnPressOk)
ON_MESSAGE(WM_PRESSCANCEL, OnPressCancel)
ON_MESSAGE(WM_QUERYSELCHANGE, OnQuerySelChange)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
END_MESSAGE_MAP()

namespace {

bool IsScreenDialog(int16_t screenId)
{
    return screenId >= 2500 && screenId <= 2999;
}

// The dialog ids that take required data, whose closing insists on it.
bool IsRequiredDataDialog(int16_t screenId)
{
    return screenId == 31645 || screenId == 31920 || screenId == 2529;
}

// Where a dialog of the size goes: x and y as given (negative: centred),
// kept on the screen; vertically 20 design units below the usable
// screen's centre.
CPoint DialogPosition(int x, int y, int width, int height)
{
    int below = ScaleY(20);
    int fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    if (x < 0)
        x = FullScreenWidth / 2 - width / 2;
    else if (x + width > FullScreenWidth)
        x = FullScreenWidth - width;
    if (y < 0)
        y = below + UsableScreenHeight / 2 - height / 2;
    else if (y + height > fullHeight + below)
        y = fullHeight + below - height;
    return CPoint(x, y);
}

} // namespace

CKAPDlg::CKAPDlg(int16_t screenId, int16_t secondId, CWnd* parent, const char* captionSuffix)
    : CDialog(KapDialogTemplate, parent), m_nScreenId(screenId), m_nSecondId(secondId),
      m_strCaptionSuffix(captionSuffix ? captionSuffix : "")
{
    ApplyScreenIdRules();
}

CKAPDlg::CKAPDlg(ModelessTag, int16_t screenId, int16_t secondId, CWnd* parent)
    : CDialog(KapDialogTemplate, parent), m_nModal(0), m_nScreenId(screenId), m_nSecondId(secondId)
{
    ApplyScreenIdRules();
    Create(KapDialogTemplate, parent);
}

CKAPDlg::~CKAPDlg() = default;

void CKAPDlg::ApplyScreenIdRules()
{
    if (m_nScreenId == 2505 || m_nScreenId == 2511 || m_nScreenId == 31030)
        win::SayUnfinished("VELORA", "CKAPDlg::CKAPDlg",
                           "geometry updates held off and the polygon dialog's evaluation command");
}

BOOL CKAPDlg::OnInitDialog()
{
    if (IsScreenDialog(m_nScreenId)) {
        if (m_nFirstTime) {
            CreateScreenControls(1);
            m_nFirstTime = 0;
        } else {
            SendMessage(WM_REEVALUATE, 0, 0);
            SendMessage(WM_REFRESHALL, 0, 0);
            SendMessage(WM_RELOADGRIDS, 0, 0);
        }
    }
    return CDialog::OnInitDialog();
}

CWnd* CKAPDlg::CreateScreenControls(int16_t firstTime)
{
    CPXDlgWin* definition = PXGETDLGWINDOW(m_nScreenId);
    if (!definition)
        return nullptr;
    int width, height;
    if (definition->m_bScalable) {
        width = static_cast<int>(definition->m_nWidth * ScreenSizeFactorX);
        height = static_cast<int>(definition->m_nHeight * ScreenSizeFactorY);
    } else {
        width = ScaleX(definition->m_nWidth);
        height = ScaleY(definition->m_nHeight);
    }
    if (firstTime) {
        CPoint at = DialogPosition(definition->m_nX, definition->m_nY, width, height);
        SetWindowPos(nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        if (definition->m_binding1.m_nCommand != 10000)
            win::SayUnfinished("VELORA", "CKAPDlg::CreateScreenControls", "the values shown in the caption");
        SetWindowText(definition->m_strTitle + m_strCaptionSuffix);
    }
    win::SayUnfinished("VELORA", "CKAPDlg::CreateScreenControls",
                       "the controls, labels, lines and boxes of a dialog definition");
    return nullptr;
}

void CKAPDlg::PlaceCodedDialog(int designWidth, int designHeight)
{
    int width = ScaleX(designWidth);
    int height = ScaleY(designHeight);
    CPoint at = DialogPosition(-1, -1, width, height);
    SetWindowPos(nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKAPDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CWnd* focus = GetFocus();
    if (auto* edit = dynamic_cast<CKAPEdit*>(focus); edit && edit->GetModify())
        edit->StoreValue();
    FinalProcessing(1);
}

void CKAPDlg::OnCancel()
{
    FinalProcessing(2);
}

void CKAPDlg::OnDismiss()
{
    FinalProcessing(3);
}

void CKAPDlg::FinalProcessing(int16_t kind)
{
    if (kind != 3 && (m_nEvaluationCommand > 0 || IsRequiredDataDialog(m_nScreenId)))
        win::SayUnfinished("VELORA", "CKAPDlg::FinalProcessing",
                           "the evaluation and the required-data checks before closing");
    CWnd* frame = AfxGetMainWnd();
    if (frame && frame != this && frame->GetSafeHwnd())
        frame->SendMessage(WM_REFRESHALL, 0, 0);
    if (m_nModal)
        EndDialog(kind);
    else
        DestroyWindow();
}

void CKAPDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (!m_nModal)
        delete this;
}

void CKAPDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    if (IsScreenDialog(m_nScreenId))
        win::SayUnfinished("VELORA", "CKAPDlg::OnPaint",
                           "the boxes, lines and labels of a dialog definition");
}

void CKAPDlg::FillBackground(CDC* dc)
{
    if (DefaultDialogBackground)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &SharedDrawing->whiteBrush);
}

void CKAPDlg::DrawEditFrame(CDC* dc, CWnd* edit, BOOL locked)
{
    CRect box;
    edit->GetWindowRect(&box);
    edit->GetParent()->ScreenToClient(&box);
    CRect frame(box.left - 3, box.top - 2, box.right + 1, box.bottom + 1);
    dc->FrameRect(&frame, &SharedDrawing->blackBrush);
    CPen* pen = locked ? &SharedDrawing->buttonFacePen : &SharedDrawing->windowPen;
    DrawLine(dc, pen, box.left - 2, box.top - 1, box.right, box.top - 1);
    DrawLine(dc, pen, box.left - 2, box.top - 1, box.left - 2, box.bottom);
    DrawLine(dc, pen, box.left - 1, box.top - 1, box.left - 1, box.bottom);
}

LRESULT CKAPDlg::OnPressOk(WPARAM, LPARAM)
{
    OnOK();
    return 0;
}

LRESULT CKAPDlg::OnPressCancel(WPARAM, LPARAM)
{
    OnCancel();
    return 0;
}

LRESULT CKAPDlg::OnQuerySelChange(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CKAPDlg::OnRefreshAll(WPARAM, LPARAM)
{
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        child->SendMessage(WM_REFRESHVALUE, 0, 0);
    return 1;
}
