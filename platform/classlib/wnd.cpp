#include "classlib/wnd.h"
#include "classlib/reflect.h"

#include "classlib/app.h"
#include "classlib/cmdui.h"
#include "classlib/controls.h"
#include "classlib/dc.h"
#include "classlib/ddx.h"
#include "classlib/exceptions.h"
#include "classlib/menu.h"

#include "handlemap.h"

#include "win/text.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// The default handlers are not entries of CWnd's own map: a class lists the
// messages it takes. Owner-drawn buttons are asked to draw themselves.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {

// The process's windows as objects: one program, one window-manager thread.
classlib::HandleMap<CWnd>& Maps()
{
    static classlib::HandleMap<CWnd> maps;
    return maps;
}

// The message being handled, for Default().
MSG g_currentMessage{};

// The creation hook: the object waiting for its window, and how many
// creations are under way.
CWnd* g_wndInit = nullptr;
HHOOK g_createHook;
int g_hookDepth = 0;

WNDPROC OurProcedure()
{
    return WNDPROC(AfxWndProc);
}

} // namespace

// What the hook and the window procedure reach inside a CWnd.
struct CWndInternals {
    static void TakeWindow(CWnd& wnd, HWND hWnd)
    {
        wnd.Attach(hWnd);
        WNDPROC old(SetWindowLong(hWnd, GWL_WNDPROC, OurProcedure().value()));
        if (old != OurProcedure())
            wnd.m_pfnSuper = old;
    }
    static void EndOfWindow(CWnd& wnd)
    {
        if (wnd.m_pfnSuper && IsWindow(wnd.m_hWnd))
            SetWindowLong(wnd.m_hWnd, GWL_WNDPROC, wnd.m_pfnSuper.value());
        wnd.m_pfnSuper = nullptr;
        wnd.Detach();
        // The program ends with its main window.
        if (CWinApp* app = AfxGetProgramApp(); app && app->m_pMainWnd == &wnd) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        wnd.PostNcDestroy(); // may delete the object
    }
};

namespace {

LRESULT CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && g_wndInit) {
        CWnd* wnd = std::exchange(g_wndInit, nullptr);
        CWndInternals::TakeWindow(*wnd, HWND(WORD(wParam)));
    }
    return CallNextHookEx(g_createHook, code, wParam, lParam);
}

} // namespace

void AfxHookWindowCreate(CWnd* pWnd)
{
    if (g_hookDepth++ == 0)
        g_createHook = SetWindowsHookEx(WH_CBT, CreationHook, HINSTANCE(), HTASK());
    g_wndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    BOOL taken = g_wndInit == nullptr;
    g_wndInit = nullptr;
    if (g_hookDepth > 0 && --g_hookDepth == 0) {
        UnhookWindowsHookEx(g_createHook);
        g_createHook = HHOOK();
    }
    return taken;
}

const MSG* AfxGetCurrentMessage()
{
    return &g_currentMessage;
}

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    MSG previous = g_currentMessage;
    g_currentMessage = MSG{hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    g_currentMessage = previous;
    // After its last message the window is no longer the object's.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == wnd)
        CWndInternals::EndOfWindow(*wnd);
    return result;
}

LPCSTR AfxRegisterWndClass(HINSTANCE module, UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground,
                           HICON hIcon)
{
    // Classes are named for their module too, so that each module's windows
    // are of a class of its own.
    static std::set<std::string> names;
    char name[64];
    std::snprintf(name, sizeof name, "Afx:%x:%x:%x:%x:%x", module.value(), nClassStyle, hCursor.value(),
                  hbrBackground.value(), hIcon.value());
    auto at = names.insert(name).first;
    WNDCLASS existing;
    if (!GetClassInfo(module, at->c_str(), &existing)) {
        WNDCLASS wc{};
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = module;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = at->c_str();
        RegisterClass(&wc);
    }
    return at->c_str();
}

LPCSTR AfxWndClassName(HINSTANCE module)
{
    return AfxRegisterWndClass(module, CS_BYTEALIGNWINDOW, LoadCursor(HINSTANCE(), IDC_ARROW), HBRUSH(),
                               HICON());
}

// Handle maps

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return Maps().LookupPermanent(hWnd.value());
}

namespace {

// A temporary object of the control's own class for the system's controls,
// so that it serves as that control's object; a plain CWnd for any other.
std::unique_ptr<CWnd> TemporaryFor(HWND hWnd)
{
    char className[16] = "";
    ::GetClassName(hWnd, className, sizeof className);
    auto is = [&](const char* name) { return lstrcmpi(className, name) == 0; };
    std::unique_ptr<CWnd> wnd;
    if (is("EDIT"))
        wnd = std::make_unique<CEdit>();
    else if (is("BUTTON"))
        wnd = std::make_unique<CButton>();
    else if (is("STATIC"))
        wnd = std::make_unique<CStatic>();
    else if (is("LISTBOX"))
        wnd = std::make_unique<CListBox>();
    else if (is("COMBOBOX"))
        wnd = std::make_unique<CComboBox>();
    else if (is("SCROLLBAR"))
        wnd = std::make_unique<CScrollBar>();
    else
        wnd = std::make_unique<CWnd>();
    wnd->m_hWnd = hWnd;
    return wnd;
}

} // namespace

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd || !IsWindow(hWnd))
        return nullptr;
    return Maps().FromHandle(hWnd.value(), [hWnd] { return TemporaryFor(hWnd); });
}

void CWnd::DeleteTempMap()
{
    Maps().DeleteTemporaries([](CWnd& wnd) { wnd.m_hWnd = HWND(); });
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    Maps().SetPermanent(hWnd.value(), this);
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    Maps().RemovePermanent(hWnd.value(), this);
    m_hWnd = HWND();
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!IsWindow(hWnd) || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    CWndInternals::TakeWindow(*this, hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND control = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : HWND();
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        SetWindowLong(m_hWnd, GWL_WNDPROC, m_pfnSuper.value());
    m_pfnSuper = nullptr;
    return Detach();
}

CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    if (m_hWnd)
        Detach();
}

// Creating

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxWndClassName(cs.hInstance);
    return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : HWND(),
                    HMENU(WORD(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam)
{
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = static_cast<std::int16_t>(x);
    cs.y = static_cast<std::int16_t>(y);
    cs.cx = static_cast<std::int16_t>(nWidth);
    cs.cy = static_cast<std::int16_t>(nHeight);
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = m_pModuleAnchor->instance; // the module that made the object
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd =
        ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                         cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    return hWnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

void CWnd::PostNcDestroy() {}

// Messages

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& current = g_currentMessage;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (HWND control(LOWORD(lParam)); control && FromHandlePermanent(control))
            ::SendMessage(control, WM_REFLECTCOMMAND, wParam, lParam);
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_SETCURSOR && AfxWaitCursorShown()) {
        RestoreWaitCursor();
        *pResult = TRUE;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    if (!entry)
        return FALSE;
    AfxMessageArgs args{message, wParam, lParam, 0, nullptr};
    *pResult = entry->pfn(this, args);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND control(LOWORD(lParam));
    int nCode = static_cast<short>(HIWORD(lParam));
    if (!control) {
        // A menu command or an accelerator: a command disabled meanwhile is
        // not carried out.
        CTestCmdUI state(nID);
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessage(child, message, wParam, lParam);
        if (bDeep && ::GetWindow(child, GW_CHILD)) {
            CWnd* wnd = FromHandle(child);
            if (wnd)
                wnd->SendMessageToDescendants(message, wParam, lParam, bDeep);
        }
    }
}

// Windows around this one

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    while (top && (::GetWindowLong(top, GWL_STYLE) & WS_CHILD))
        top = ::GetParent(top);
    return FromHandle(top);
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent)
{
    HWND owner = pParent ? pParent->m_hWnd : HWND();
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        if (!main || !main->m_hWnd)
            return nullptr;
        owner = ::GetLastActivePopup(main->m_hWnd);
    }
    while (owner && (::GetWindowLong(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    return FromHandle(owner);
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}

// State

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetStyle();
    DWORD changed = (style & ~dwRemove) | dwAdd;
    if (changed == style)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    if (nFlags)
        ::SetWindowPos(m_hWnd, HWND(), 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    int length = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetFont(HFONT font, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, font.value(), bRedraw);
}

HFONT CWnd::GetFont() const
{
    return HFONT(WORD(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : HMENU());
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// Place

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND(), x, y, cx, cy, nFlags);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CRect window;
    GetWindowRect(&window);
    CRect bounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CRect over = bounds;
    HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetParent(m_hWnd);
    bool child = (GetStyle() & WS_CHILD) != 0;
    if (child && center) {
        // A child is centred in its parent's client area, in its coordinates.
        ::GetClientRect(center, &bounds);
        over = bounds;
        ::MapWindowPoints(HWND(), center, reinterpret_cast<LPPOINT>(&window), 2);
    } else if (center && !::IsIconic(center) && ::IsWindowVisible(center)) {
        ::GetWindowRect(center, &over);
    }
    int width = window.right - window.left, height = window.bottom - window.top;
    int left = (over.left + over.right) / 2 - width / 2;
    int top = (over.top + over.bottom) / 2 - height / 2;
    if (left + width > bounds.right)
        left = bounds.right - width;
    if (left < bounds.left)
        left = bounds.left;
    if (top + height > bounds.bottom)
        top = bounds.bottom - height;
    if (top < bounds.top)
        top = bounds.top;
    ::SetWindowPos(m_hWnd, HWND(), left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Painting

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

// Dialog items

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString)
{
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const
{
    return ::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    }
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

// Timers, capture and scrolling

UINT CWnd::SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(int nIDEvent)
{
    return ::KillTimer(m_hWnd, static_cast<UINT>(nIDEvent));
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    if (!lpszCaption) {
        CWinApp* app = m_pModuleAnchor->app ? m_pModuleAnchor->app : AfxGetProgramApp();
        lpszCaption = app ? app->m_pszAppName : "";
    }
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

HINSTANCE CWnd::GetResourceModule() const
{
    return m_pModuleAnchor->resources ? m_pModuleAnchor->resources : m_pModuleAnchor->instance;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    try {
        DoDataExchange(&exchange);
        return TRUE;
    } catch (CException* e) {
        // A failed value has said why; anything else is passed on.
        classlib::ExceptionOwner owner(e);
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) {
            owner.Release();
            throw;
        }
        return FALSE;
    }
}

void CWnd::DoDataExchange(CDataExchange*) {}

// The default handlers

// clang-format off
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnTimer(UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    CWnd* control = item && item->CtlType == ODT_BUTTON ? FromHandlePermanent(item->hwndItem) : nullptr;
    if (control && control->IsKindOf(RUNTIME_CLASS(CButton)))
        static_cast<CButton*>(control)->DrawItem(item);
    else
        Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
BOOL CWnd::OnQueryEndSession() { return static_cast<BOOL>(Default()); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnCancelMode() { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnActivateApp(BOOL, HTASK) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return HBRUSH(WORD(Default())); }
// clang-format on
