#include "classlib/frame.h"

#include "classlib/app.h"
#include "classlib/bars.h"
#include "classlib/cmdui.h"
#include "classlib/docview.h"
#include "classlib/menu.h"
#include "keyindicators.h"
#include "modulestring.h"

#include "win/usermodal.h"

#include <cstring>
#include <utility>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_INITMENUPOPUP()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_ENABLE()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_MENUSELECT()
ON_WM_ENTERIDLE()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

LPCSTR AfxFrameOrViewClassName(HINSTANCE module)
{
    return AfxRegisterWndClass(module, CS_VREDRAW | CS_HREDRAW, LoadCursor(HINSTANCE(), IDC_ARROW),
                               HBRUSH(WORD(COLOR_WINDOW + 1)), HICON());
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU menu = nullptr;
    if (lpszMenuName && !(menu = ::LoadMenu(GetResourceModule(), lpszMenuName))) {
        PostNcDestroy();
        return FALSE;
    }
    return CreateWithMenu(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, menu, dwExStyle,
                          pContext);
}

BOOL CFrameWnd::CreateWithMenu(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                               CWnd* pParentWnd, HMENU menu, DWORD dwExStyle, CCreateContext* pContext)
{
    m_strTitle = lpszWindowName;
    // The size of rectDefault reads as CW_USEDEFAULT in the creation record.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : HWND(),
                  menu, pContext)) {
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The frame's own module, else the program's (a frame of the class
    // library's own class shows the program's resources).
    LPCSTR resource = MAKEINTRESOURCE(nIDResource);
    HINSTANCE module = GetResourceModule();
    CWinApp* app = AfxGetProgramApp();
    if (!::FindResource(module, resource, RT_MENU) && app)
        module = app->m_hInstance;
    HMENU menu = ::LoadMenu(module, resource);
    if (!menu) {
        PostNcDestroy();
        return FALSE;
    }
    char text[512] = "";
    ::LoadString(module, nIDResource, text, sizeof text);
    if (char* end = std::strchr(text, '\n'))
        *end = '\0';
    m_hAccelTable =
        ::FindResource(module, resource, RT_ACCELERATOR) ? ::LoadAccelerators(module, resource) : nullptr;
    return CreateWithMenu(nullptr, text, dwDefaultStyle, rectDefault, pParentWnd, menu, 0, pContext);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    // A frame with no active view makes its pane the active one.
    CView* pane = nullptr;
    if (!m_pViewActive)
        if (CWnd* wnd = GetDlgItem(AFX_IDW_PANE_FIRST); wnd && wnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pane = static_cast<CView*>(wnd);
            SetActiveView(pane, FALSE);
        }
    // A frame left hidden has its first update when it is shown.
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        // The pane keeps the focus its first update gave (a form's control).
        if (pane)
            pane->OnActivateFrame(WA_INACTIVE, this);
    }
    OnUpdateFrameTitle(TRUE);
    if (!bMakeVisible)
        return;
    ActivateFrame();
    if (pane)
        pane->OnActivateView(TRUE, pane, pane);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        nCmdShow = IsWindowVisible() ? (IsIconic() ? SW_RESTORE : SW_SHOW) : SW_SHOWNORMAL;
        // The program's show command applies once, to its main window.
        CWinApp* app = AfxGetProgramApp();
        if (app && app->m_pMainWnd == this && app->m_nCmdShow != -1) {
            nCmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
    }
    ShowWindow(nCmdShow);
    ::BringWindowToTop(m_hWnd);
    UpdateWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxFrameOrViewClassName(cs.hInstance);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!OnCreateClient(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)))
        return -1;
    // The message line says "Ready" once the frame's bars are made.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    auto* view = static_cast<CView*>(CreateView(pContext));
    if (!view)
        return FALSE;
    if (!m_pViewActive)
        SetActiveView(view, FALSE);
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* made = pContext->m_pNewViewClass->CreateObject();
    if (!made || !made->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete made;
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(made);
    // A view that fails deletes itself with its window.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID,
                      pContext))
        return nullptr;
    return view;
}

void CFrameWnd::DestroyViewKeepingDocument(CView* pView)
{
    CDocument* document = pView->GetDocument();
    BOOL autoDelete = document ? document->m_bAutoDelete : FALSE;
    if (document)
        document->m_bAutoDelete = FALSE;
    // The program's quit comes through any window's filter: it is put back
    // for the program's own loop, never dispatched to nothing.
    MSG pending;
    while (::PeekMessage(&pending, pView->m_hWnd, 0, 0, PM_REMOVE)) {
        if (pending.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(pending.wParam));
            break;
        }
        ::DispatchMessage(&pending);
    }
    SetActiveView(nullptr);
    pView->DestroyWindow();
    if (document)
        document->m_bAutoDelete = autoDelete;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (old == pViewNew)
        return;
    // None is active while the old one hears of its deactivation; one it
    // made active meanwhile stays.
    m_pViewActive = nullptr;
    if (old)
        old->OnActivateView(FALSE, pViewNew, old);
    if (m_pViewActive)
        return;
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // A bar that changes as it is placed does not start the layout again.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    m_nIdleFlags |= bNotify ? UINT(idleLayout | idleNotify) : UINT(idleLayout);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bDelay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    CWnd* bar = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(nID)));
    return bar && bar->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(bar) : nullptr;
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, nID);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT id = static_cast<UINT>(wParam);
    if (CWnd* bar = GetMessageBar()) {
        CString text;
        if (lParam) {
            text = reinterpret_cast<LPCSTR>(lParam);
        } else if (id) {
            // The frame's module, else the program's, else the framework's;
            // a command's prompt ends at its first newline (a tip follows).
            classlib::LoadModuleString(GetResourceModule(), id, text);
            if (int newline = text.Find('\n'); newline >= 0)
                text = text.Left(newline);
        }
        bar->SetWindowText(text);
    }
    UINT last = m_nIDLastMessage;
    m_nIDLastMessage = m_nIDTracking = id;
    return last;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU)
{
    if (nFlags == 0xFFFF) {
        // The menu closed: back to the idle message at once.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK)) ||
               nItemID >= 0xF000) {
        // A pop-up, a separator or a system command: no prompt.
        m_nIDTracking = 0;
    } else {
        // Shown when the menu has nothing else to do.
        m_nIDTracking = nItemID;
    }
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    CWnd::OnEnterIdle(nWhy, pWho);
    if (nWhy == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(classlib::IndicatorOn(pCmdUI->m_nID));
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CString title = m_strTitle;
    CDocument* document = GetActiveDocument();
    if (bAddToTitle && document && !document->GetTitle().IsEmpty()) {
        title += " - ";
        title += document->GetTitle();
    }
    CString shown;
    GetWindowText(shown);
    if (shown != title)
        SetWindowText(title);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view (and through it its document and template), then the
    // frame, then the application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetProgramApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    return m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
           ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pPopupMenu)
        return;
    UpdatePopupMenu(pPopupMenu, this, TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_nIdleFlags & idleLayout)
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    OnUpdateFrameTitle(TRUE);
    return 0;
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd*, BOOL)
{
    // The active view hears first, while the focus is still where it was.
    if (m_pViewActive)
        m_pViewActive->OnActivateFrame(nState, this);
    Default();
}

void CFrameWnd::OnClose()
{
    // The main window does not go from under a modal loop (a dialog, a
    // prompt) that another program's Exit or a second close interrupted.
    CWinApp* app = AfxGetProgramApp();
    if (app && app->m_pMainWnd == this && user::ModalLoopDepth() > 0) {
        app->HoldMainWindowClose();
        return;
    }
    // The document asks about its changes first; one its template made
    // closes with its frame, taking the frame with it.
    CDocument* document = GetActiveDocument();
    if (document && !document->CanCloseFrame(this))
        return;
    if (app && app->m_pMainWnd == this && !document && !app->SaveAllModified())
        return;
    if (document && document->m_bAutoDelete && document->GetDocTemplate()) {
        document->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    m_pViewActive = nullptr;
    Default();
}

namespace {

// Whether the top-level window is owned by `owner`, directly or through
// windows owned by it.
bool OwnedBy(HWND window, HWND owner)
{
    for (HWND each = ::GetWindow(window, GW_OWNER); each; each = ::GetWindow(each, GW_OWNER))
        if (each == owner)
            return true;
    return false;
}

} // namespace

void CFrameWnd::BeginModalState()
{
    if (m_nModalStates++ > 0 || !m_hWnd)
        return;
    // All are found before any is disabled: a window told of it may change
    // what there is.
    std::vector<HWND> found;
    for (HWND each = ::GetWindow(::GetDesktopWindow(), GW_CHILD); each; each = ::GetWindow(each, GW_HWNDNEXT))
        if ((each == m_hWnd || OwnedBy(each, m_hWnd)) && ::IsWindowVisible(each) && ::IsWindowEnabled(each))
            found.push_back(each);
    for (HWND each : found) {
        if (!::IsWindow(each) || !::IsWindowEnabled(each))
            continue;
        m_modalDisabled.push_back(each);
        ::EnableWindow(each, FALSE);
    }
}

void CFrameWnd::EndModalState()
{
    if (m_nModalStates == 0 || --m_nModalStates > 0)
        return;
    for (HWND each : std::exchange(m_modalDisabled, {}))
        if (::IsWindow(each))
            ::EnableWindow(each, TRUE);
}

void CFrameWnd::OnEnable(BOOL bEnable)
{
    Default();
    // Only a frame of its own (no owner) has its windows held off with it.
    if (::GetParent(m_hWnd))
        return;
    if (!bEnable && !InModalState()) {
        m_bModalWhileDisabled = TRUE;
        BeginModalState();
    } else if (bEnable && m_bModalWhileDisabled) {
        m_bModalWhileDisabled = FALSE;
        EndModalState();
    }
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

CWnd* CWnd::GetParentFrame() const
{
    for (HWND window = ::GetParent(m_hWnd); window; window = ::GetParent(window)) {
        CWnd* wnd = FromHandlePermanent(window);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return wnd;
    }
    return nullptr;
}
