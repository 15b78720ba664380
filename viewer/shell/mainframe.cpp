/*
 * Runs the viewer's main frame. It lays out the status bar and, for each view, the navigation,
 * report-list and report-page bars, and it swaps views over one document. It also talks to VELORA.
 * Outgoing moves go through PostToMainProgram, which finds VELORA by window class, brings it and
 * its open popup forward, and posts the message. The Go To menu maps its ids to VELORA module
 * states through GoToTable. Review Results reloads the lists and saves them for VELORA. Each
 * activation queues at most one WM_CHECKRESULTS, and that check runs only once no modal loop is
 * open and no print is under way.
 */
#include "shell/mainframe.h"
#include "files/resultslists.h"

#include "base/controls.h"
#include "base/shared.h"
#include "base/viewhelpers.h"
#include "report/datarequest.h"
#include "res/lumiraids.h"
#include "shell/lumiraapp.h"
#include "shell/mainview.h"
#include "shell/ourformview.h"
#include "shell/reportview.h"

#include "win/help.h"
#include "win/profile.h"
#include "win/usermodal.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

constexpr UINT BarStyle = WS_CHILD | WS_VISIBLE;

// VELORA's module states of the Go To menu.
constexpr struct {
    UINT id;
    int16_t state;
} GoToTable[] = {
    {ID_GOTO_MAIN, 0},          {ID_GOTO_LOCATE, 1},           {ID_GOTO_BLDG_SPR, 3},
    {ID_GOTO_BLDG_3D, 4},       {ID_GOTO_BLDG_FLR, 6},         {ID_GOTO_BLDG_FLR_SPC, 5},
    {ID_GOTO_BLDG_FLR_XW, 7},   {ID_GOTO_BLDG_FLR_XW_W, 8},    {ID_GOTO_BLDG_FLR_XW_D, 9},
    {ID_GOTO_BLDG_FLR_IW, 10},  {ID_GOTO_BLDG_FLR_IW_W, 11},   {ID_GOTO_BLDG_FLR_UW, 12},
    {ID_GOTO_BLDG_ZON, 13},     {ID_GOTO_BLDG_LOP, 17},        {ID_GOTO_BLDG_LOP_SCL, 19},
    {ID_GOTO_BLDG_LOP_ZCL, 20}, {ID_GOTO_BLDG_LOP_STMMTR, 31}, {ID_GOTO_BLDG_LOP_CHWMTR, 32},
    {ID_GOTO_BLDG_LOP_CHL, 21}, {ID_GOTO_BLDG_LOP_BOI, 22},    {ID_GOTO_BLDG_LOP_DWH, 23},
    {ID_GOTO_BLDG_LOP_HTR, 24}, {ID_GOTO_BLDG_LOP_TFC, 25},    {ID_GOTO_BLDG_LOP_ELG, 26},
    {ID_GOTO_BLDG_LOP_STO, 28}, {ID_GOTO_BLDG_LOP_GLP, 30},    {ID_GOTO_BLDG_SEQ, 33},
    {ID_GOTO_BLDG_SEQ_ZEQ, 34}, {ID_GOTO_BLDG_SRV, 35},        {ID_GOTO_CALCULATE, 36},
};

} // namespace

// A linear search of GoToTable: ID_GOTO_BLDG_FLR gives 6, and an id the table lacks gives -1,
// which OnGoTo ignores.
int16_t GoToModuleState(UINT id)
{
    for (const auto& entry : GoToTable)
        if (entry.id == id)
            return entry.state;
    return -1;
}

BOOL PostToMainProgram(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND velora = ::FindWindow(VeloraWindowClass, nullptr);
    // FALSE here tells callers that VELORA is not running.
    if (!velora)
        return FALSE;
    // GetLastActivePopup returns VELORA's own window when it has no popup, which is why the check
    // below compares the two.
    HWND popup = ::GetLastActivePopup(velora);
    if (::IsIconic(velora))
        ::OpenIcon(velora);
    else
        ::BringWindowToTop(velora);
    if (popup && popup != velora)
        ::BringWindowToTop(popup);
    // The result is PostMessage's, so it says only that the message was queued, not that VELORA
    // handled it.
    return ::PostMessage(velora, message, wParam, lParam);
}

// CReviewNavBar

BEGIN_MESSAGE_MAP(CReviewNavBar, CDialogBar)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CReviewNavBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // With FirstButtonId at zero or below, no button is visited.
    for (int id = FirstButtonId; id <= LastButtonId && id > 0; ++id) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        if (!control)
            continue;
        char className[16] = {};
        ::GetClassName(control, className, sizeof className);
        // Only standard buttons and buttons of the viewer's fontbutton class carry a check state;
        // other controls in the range are passed over.
        if (lstrcmpi(className, "fontbutton") != 0 && lstrcmpi(className, "button") != 0)
            continue;
        BOOL checked = ::SendMessage(control, BM_GETCHECK, 0, 0) != 0;
        // The Review button stands for the viewer itself and is kept checked and disabled. Any
        // other button left checked by a click is unchecked and enabled again.
        if (id == IDC_NAV_REVIEW) {
            // Messages are sent only when the state differs, since the frame calls this update at
            // every idle.
            if (!checked || ::IsWindowEnabled(control)) {
                ::SendMessage(control, BM_SETCHECK, 1, 0);
                ::EnableWindow(control, FALSE);
            }
        } else if (checked) {
            ::SendMessage(control, BM_SETCHECK, 0, 0);
            ::EnableWindow(control, TRUE);
        }
    }
}

void CReviewNavBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Without shared pen 3, the line is drawn with the DC's current pen.
    CPen* old = SharedPens[3] ? dc.SelectObject(SharedPens[3]) : nullptr;
    // The separator stands 105/7 = 15 system character widths from the left, for example at x =
    // 120 when SysCharWidth is 8.
    int x = (SysCharWidth * 105) / 7;
    dc.MoveTo(x, 0);
    dc.LineTo(x, client.Height());
    if (old)
        dc.SelectObject(old);
}

// CMainFrame

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_COMMAND(ID_VIEW_CONTROLBARS, OnToggleControlBars)
ON_UPDATE_COMMAND_UI(ID_VIEW_CONTROLBARS, OnUpdateControlBars)
ON_COMMAND(ID_VIEW_STATUSBAR, OnToggleStatusBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUSBAR, OnUpdateStatusBar)
ON_MESSAGE(WM_NAVIGATE, OnReviewResults)
ON_MESSAGE(WM_NCACTIVATE, OnNcActivate)
ON_MESSAGE(WM_CHECKRESULTS, OnCheckResults)
ON_COMMAND_RANGE(IDC_NAV_MAIN, IDC_NAV_REVIEW, OnNavBar)
ON_COMMAND_RANGE(ID_GOTO_MAIN, ID_GOTO_CALCULATE, OnGoTo)
ON_COMMAND(ID_PAGE_RETURN, OnReturn)
ON_COMMAND(ID_PRINT_REPORT, OnPrintReport)
END_MESSAGE_MAP()

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The class that InitInstance registered, by which VELORA finds the frame.
    cs.lpszClass = LumiraWindowClass;
    return TRUE;
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CView* view = GetActiveView();
    // The title leaves the document name out while a CMainView is shown.
    CFrameWnd::OnUpdateFrameTitle(bAddToTitle && !(view && view->IsKindOf(RUNTIME_CLASS(CMainView))));
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The bars' buttons are of the viewer's own class.
    CFontButton::RegisterClass();
    // The shared GDI objects exist before CFrameWnd::OnCreate, which creates the first view.
    InitSharedGdiObjects(this);
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // The pane for messages comes first, then the Caps, Num and Scroll Lock indicators; without
    // the status bar the frame is not created.
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    // The navigation bar exists only in companion mode, and its button range is set only after
    // Create succeeded.
    if (LumiraApp()->CompanionMode && m_wndNavBar.Create(this, IDD_NAVBAR, BarStyle | CBRS_TOP, IDD_NAVBAR)) {
        m_wndNavBar.FirstButtonId = IDC_NAV_MAIN;
        m_wndNavBar.LastButtonId = IDC_NAV_REVIEW;
    }
    // A bar that cannot be made is left out.
    m_wndListBar.Create(this, IDD_LISTBAR, BarStyle | CBRS_BOTTOM, IDD_LISTBAR);
    // The page bar starts hidden until a view's bar flags show it.
    if (m_wndPageBar.Create(this, IDD_PAGEBAR, BarStyle | CBRS_BOTTOM, IDD_PAGEBAR))
        m_wndPageBar.ShowWindow(SW_HIDE);
    return 0;
}

void CMainFrame::OnClose()
{
    CDocument* document = GetActiveDocument();
    const bool reportUnsaved = document && document->IsModified();
    const bool onScreen = IsWindowVisible() && !IsIconic();
    // The program quits at once only when the window is hidden or iconic, no report is unsaved,
    // and a modal loop is open.
    if (!onScreen && !reportUnsaved && user::ModalLoopDepth() > 0) {
        // The close VELORA posts at its exit, while the viewer, started as
        // an icon, waits in a message or a dialog that no one sees (one that
        // its start showed before its window): nobody is left to answer it,
        // and no report is unsaved. The program quits, every loop with it.
        ::PostQuitMessage(0);
        return;
    }
    // The question about the report shows over the viewer's window.
    if (reportUnsaved && IsIconic())
        ShowWindow(SW_RESTORE);
    CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    // Only the application's main window closes the help file.
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this)
        ::WinHelp(m_hWnd, AfxGetApp()->m_pszHelpFilePath, HELP_QUIT, 0);
    CFrameWnd::OnDestroy();
}

int16_t CMainFrame::BarFlagsOf(CView* view)
{
    // Views other than COurFormView have no bars.
    if (view && view->IsKindOf(RUNTIME_CLASS(COurFormView)))
        return static_cast<COurFormView*>(view)->GetBarFlags();
    return 0;
}

CControlBar* CMainFrame::BarOfFlag(int16_t flag)
{
    switch (flag) {
    case NavigationBarFlag:
        // Outside companion mode the navigation bar was never created, so it maps to null.
        return LumiraApp()->CompanionMode ? &m_wndNavBar : nullptr;
    case ReportListBarFlag:
        return &m_wndListBar;
    case ReportPageBarFlag:
        return &m_wndPageBar;
    }
    return nullptr;
}

void CMainFrame::ShowBars(int16_t flags, BOOL show)
{
    for (int16_t flag : {NavigationBarFlag, ReportListBarFlag, ReportPageBarFlag}) {
        CControlBar* bar = (flags & flag) ? BarOfFlag(flag) : nullptr;
        // Checking m_hWnd skips a bar whose Create failed.
        if (bar && bar->m_hWnd)
            bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void CMainFrame::ToggleBars(int16_t flags)
{
    for (int16_t flag : {NavigationBarFlag, ReportListBarFlag, ReportPageBarFlag}) {
        CControlBar* bar = (flags & flag) ? BarOfFlag(flag) : nullptr;
        if (bar && bar->m_hWnd)
            bar->ShowWindow(bar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
    }
}

int16_t CMainFrame::GetVisibleBarsHeight()
{
    int height = 0;
    // Every bar is counted only if it was created and is visible.
    for (CControlBar* bar :
         {static_cast<CControlBar*>(&m_wndStatusBar), static_cast<CControlBar*>(&m_wndNavBar),
          static_cast<CControlBar*>(&m_wndListBar), static_cast<CControlBar*>(&m_wndPageBar)}) {
        if (!bar->m_hWnd || !bar->IsWindowVisible())
            continue;
        CRect r;
        bar->GetWindowRect(&r);
        height += r.Height();
    }
    return static_cast<int16_t>(height);
}

BOOL CMainFrame::ShowView(CRuntimeClass* viewClass)
{
    WaitCursor wait;
    CView* old = GetActiveView();
    CDocument* document = GetActiveDocument();
    int16_t oldFlags = 0;
    if (old) {
        // The old view's controls are saved first; when its validation fails, the old view stays
        // and ShowView returns FALSE.
        if (!old->UpdateData(TRUE))
            return FALSE;
        oldFlags = BarFlagsOf(old);
        document = old->GetDocument();
        // The view goes, but the document stays for the new view.
        DestroyViewKeepingDocument(old);
    }
    auto* view = static_cast<CView*>(viewClass->CreateObject());
    if (!view)
        return FALSE;
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = document;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER,
                      CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST, &context))
        return FALSE; // the view deletes itself with its window
    SetActiveView(view);
    // WM_INITIALUPDATE is sent here because the view is not created through the document template.
    view->SendMessage(WM_INITIALUPDATE);
    if (view->IsKindOf(RUNTIME_CLASS(COurFormView))) {
        auto* form = static_cast<COurFormView*>(view);
        // The form's menu replaces the frame's; the old menu is destroyed only after SetMenu, so
        // the frame never holds a destroyed menu.
        HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(form->GetMenuId()));
        HMENU current = ::GetMenu(m_hWnd);
        ::SetMenu(m_hWnd, menu);
        if (current)
            ::DestroyMenu(current);
        // XOR toggles only the bars the two views disagree on. With the list and page bars before
        // and only the page bar after, only the list bar toggles, to hidden.
        if (ShowBarsFlag)
            ToggleBars(static_cast<int16_t>(form->GetBarFlags() ^ oldFlags));
    }
    RecalcLayout();
    return TRUE;
}

void CMainFrame::OnToggleControlBars()
{
    // ShowBarsFlag also decides whether ShowView toggles bars for the next view.
    ShowBarsFlag = !ShowBarsFlag;
    ShowBars(BarFlagsOf(GetActiveView()), ShowBarsFlag);
    RecalcLayout();
}

void CMainFrame::OnUpdateControlBars(CCmdUI* pCmdUI)
{
    // The item is disabled for views without bars.
    BOOL hasBars = BarFlagsOf(GetActiveView()) != 0;
    pCmdUI->Enable(hasBars);
    pCmdUI->SetCheck(hasBars && ShowBarsFlag);
}

void CMainFrame::OnToggleStatusBar()
{
    if (!m_wndStatusBar.m_hWnd)
        return;
    m_wndStatusBar.ShowWindow(m_wndStatusBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CMainFrame::OnUpdateStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndStatusBar.m_hWnd && m_wndStatusBar.IsWindowVisible());
}

LRESULT CMainFrame::OnReviewResults(WPARAM, LPARAM)
{
    // The runs VELORA has made since are among the projects now.
    WeatherList.Build();
    ProjectList.Load();
    MergeRecentEntries();
    // VELORA asked for its runs: the lists and the count of new runs are
    // handed back at once, in one save.
    if (!profile::SaveHeldWrites(ExchangeIniName))
        win::DebugLine(win::FailureChannel, "LUMIRA", "CMainFrame::OnReviewResults",
                       "Lumira.INI could not be saved");
    if (CView* view = GetActiveView())
        view->PostMessage(WM_RELOADLISTS, 0, 0);
    // The run VELORA hands over may have rewritten the results shown.
    CheckResultsShown();
    return 0;
}

LRESULT CMainFrame::OnNcActivate(WPARAM wParam, LPARAM)
{
    // The check runs on activation only, not on deactivation.
    if (wParam)
        CheckResultsShown();
    return Default();
}

void CMainFrame::CheckResultsShown()
{
    // m_resultsCheckPosted keeps at most one WM_CHECKRESULTS in the queue, so repeated activations
    // add none.
    if (m_resultsCheckPosted || !m_hWnd)
        return;
    m_resultsCheckPosted = PostMessage(WM_CHECKRESULTS, 0, 0) != FALSE;
}

LRESULT CMainFrame::OnCheckResults(WPARAM, LPARAM)
{
    // The flag is cleared first, so the check can be posted again later.
    m_resultsCheckPosted = false;
    // A dialog or a message over the view may hold the report's objects:
    // the results are looked at only once they are closed.
    if (user::ModalLoopDepth() > 0) {
        // At most one callback waits. It captures the HWND rather than this and looks the frame up
        // again, so a frame destroyed in the meantime is skipped.
        if (!m_resultsCheckWaiting) {
            m_resultsCheckWaiting = true;
            user::WhenModalLoopsEnd([frame = m_hWnd] {
                if (auto* self = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frame))) {
                    self->m_resultsCheckWaiting = false;
                    self->CheckResultsShown();
                }
            });
        }
        return 0;
    }
    // A print under way has looked before it began (the frame is disabled
    // while it runs).
    if (!IsWindowEnabled())
        return 0;
    CView* view = GetActiveView();
    if (auto* page = dynamic_cast<CReportView*>(view))
        page->ReloadRewrittenResults();
    else if (auto* list = dynamic_cast<CMainView*>(view))
        // The lines of the results files say whether each is there.
        list->RedrawResultsFiles();
    return 0;
}

void CMainFrame::OnNavBar(UINT)
{
    HWND focus = ::GetFocus();
    // The command id is not used; the button is taken from the focused control. Any other id, or
    // no focus, sends state 0.
    int id = focus ? ::GetDlgCtrlID(focus) : 0;
    int16_t state = 0;
    switch (id) {
    case IDC_NAV_LOCATE:
        state = 1;
        break;
    case IDC_NAV_BUILDING:
        state = 2;
        break;
    case IDC_NAV_CALCULATE:
        state = 36;
        break;
    }
    GoToScreen(state);
}

void CMainFrame::OnGoTo(UINT id)
{
    int16_t state = GoToModuleState(id);
    // Ids that GoToTable lacks give -1, and nothing is sent.
    if (state >= 0)
        GoToScreen(state);
}

void CMainFrame::GoToScreen(int16_t state)
{
    // VELORA may have ended before the viewer (its exit refused here): the
    // move that reaches no one says so.
    if (!PostToMainProgram(WM_NAVIGATE, static_cast<WPARAM>(state), 0))
        AfxMessageBox(VeloraNotRunning, MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnReturn()
{
    if (CView* view = GetActiveView()) {
        CDocument* document = view->GetDocument();
        if (document) {
            // SaveModified asks about unsaved changes, and Cancel keeps the current view. The flag
            // is cleared so that the File New below does not ask again.
            if (!document->SaveModified())
                return;
            document->SetModifiedFlag(FALSE);
        }
    }
    if (!ShowView(RUNTIME_CLASS(CMainView)))
        return;
    // File New in this frame: the template's single document made empty.
    if (CWinApp* app = AfxGetApp())
        app->OnFileNew();
}

void CMainFrame::OnPrintReport()
{
    auto* list = dynamic_cast<CMainView*>(GetActiveView());
    if (!list)
        return;
    // A report is printed only if OnViewReport left a CReportView active, and OnReturn then goes
    // back to the list.
    list->OnViewReport();
    if (auto* page = dynamic_cast<CReportView*>(GetActiveView())) {
        page->PrintReport();
        OnReturn();
    }
}
