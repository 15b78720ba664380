// CWnd: a window of the system as an object of the class library. A CWnd
// made by the class library is attached to its window before the window's
// first message (through the creation hook) and handles messages through its
// message map; any other window can be reached as a temporary CWnd by
// FromHandle, valid until the program next goes idle.
#pragma once

#include "classlib/cstring.h"
#include "classlib/geometry.h"
#include "classlib/msgmap.h"

class CDataExchange;
class CDC;
class CMenu;
class CScrollBar;

class PLATFORM_API CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    // Made in the module that makes the object, whose resources (templates,
    // menus) and message-box caption the window then uses.
    CWnd() : m_pModuleAnchor(&AfxGetModuleAnchor()) {}
    ~CWnd() override; // destroys a window it still has
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The window's object: the permanent one, else a temporary made now (of
    // the control's class for the system's controls: CEdit for an edit, and
    // so on). Null for a null or dead handle.
    static CWnd* FromHandle(HWND hWnd);
    // The permanent object only, else null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Frees the temporary objects (the program does so when it goes idle).
    static void DeleteTempMap();

    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Routes the window's messages through this object: its procedure now
    // ends in the one it had.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Creating. A class name of null is the class library's own window class.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // Messages
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The update handlers of the child windows that are buttons or bars of
    // commands (the class library's control bars), with `pTarget` routing.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

    // Windows around this one
    CWnd* GetParent() const;
    static CWnd* GetActiveWindow();
    static CWnd* GetFocus();
    CWnd* SetFocus();
    CWnd* SetActiveWindow();
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT nCmd) const;
    static CWnd* GetDesktopWindow();
    // The window a modal window made for `pParent` belongs to: the top-level
    // window of `pParent`, or, without one, the pop-up the program's main
    // window last made active (the main window itself when it made none), so
    // that what the modal window holds off is what the person was using.
    // Null when the program has no main window and no parent is given.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr);
    BOOL IsChild(const CWnd* pWnd) const;
    // The frame or dialog that owns this window's commands.
    CWnd* GetParentFrame() const;

    // State
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(HFONT font, BOOL bRedraw = TRUE);
    HFONT GetFont() const;
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // Place
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    // Centres the window over `pAlternateOwner`, else its owner or parent,
    // else the screen, kept on the screen.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // Lays out the children whose ids lie from `nIDFirst` to `nIDLast` (the
    // control bars, asked with WM_SIZEPARENT in z-order) within the client
    // area or `lpRectClient`, and gives the child `nIDLeftOver` the space
    // they leave. reposQuery only puts that space in `lpRectParam`;
    // reposExtra keeps `lpRectParam`'s sides free around the leftover.
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr);
    // The window rectangle whose client area is `lpClientRect`.
    virtual void CalcWindowRect(LPRECT lpClientRect);
    // The child with that id at any depth (with `bOnlyPerm`, only one that
    // has a permanent object), or null.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    // Each child's update handler, asked of the window's own map and then of
    // `pTarget`'s routing; a push button nobody handles is disabled when
    // `bDisableIfNoHndler`.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Painting
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    // The client area's context, a temporary object; give it back with
    // ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);

    // Dialog items
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    UINT IsDlgButtonChecked(int nIDButton) const;
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timers, capture and scrolling
    UINT SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(int nIDEvent);
    CWnd* SetCapture();
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);

    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Moves data between the window's controls and its members through
    // DoDataExchange: TRUE saves and validates, FALSE loads. FALSE when a
    // value failed (its message has been shown and its control has the focus).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // The module whose resources and message-box caption the window uses.
    internal::ModuleAnchor* m_pModuleAnchor;
    HINSTANCE GetResourceModule() const;

    // The default handling of the message being handled now.
    LRESULT Default();

protected:
    // What the window's messages reach after this object: the procedure it
    // had before it was subclassed, or the default one.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches through the message map; FALSE when no entry took it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND: control notifications and commands, routed by OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Called after the window's last message: self-deleting windows delete
    // themselves here.
    virtual void PostNcDestroy();
    // The update handlers of a popup menu about to open: each command's
    // state is asked of the routing, and a command nobody handles is
    // disabled.
    void UpdatePopupMenu(CMenu* pPopupMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    WNDPROC m_pfnSuper; // the procedure before this object's

public:
    // Message handlers: each does the window's default handling.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcDestroy();
    void OnPaint();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnEnable(BOOL bEnable);
    void OnTimer(UINT nIDEvent);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnMButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnInitMenu(CMenu* pMenu);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnParentNotify(UINT message, LPARAM lParam);
    BOOL OnQueryEndSession();
    void OnEndSession(BOOL bEnding);
    void OnSysColorChange();
    void OnCancelMode();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnActivateApp(BOOL bActive, HTASK hTask);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct CWndInternals;
};

// Holds a window across a call that may destroy it (a notification of the
// parent or the frame, a command or message sent, a nested message loop):
// Gone() tells whether the object has lost the window it had, after which
// the caller must not touch it. An object without a window (or none) is
// never gone; a temporary one (CWnd::FromHandle) goes with its window.
//
//     CWndProtector self(this);
//     GetParent()->SendMessage(WM_COMMAND, ...);
//     if (self.Gone())
//         return;
class CWndProtector {
public:
    explicit CWndProtector(CWnd* pWnd)
        : m_pWnd(pWnd), m_hWnd(pWnd ? pWnd->m_hWnd : HWND()),
          m_bPermanent(m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == pWnd)
    {
    }
    BOOL Gone() const
    {
        if (!m_hWnd)
            return FALSE;
        return m_bPermanent ? CWnd::FromHandlePermanent(m_hWnd) != m_pWnd : !::IsWindow(m_hWnd);
    }

private:
    CWnd* m_pWnd;
    HWND m_hWnd;
    bool m_bPermanent;
};

// The procedure of every window a CWnd has: it finds the object and calls its
// WindowProc.
PLATFORM_API LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The class library's own window class for plain windows made by Create with
// no class name: byte-aligned, with the arrow cursor and no background brush,
// so nothing erases its windows before they paint; one for each module that makes
// windows.
PLATFORM_API LPCSTR AfxWndClassName(HINSTANCE module);
// Registers a window class of those styles, cursor, background and icon for
// `module` under a name made from them, once, and returns that name.
PLATFORM_API LPCSTR AfxRegisterWndClass(HINSTANCE module, UINT nClassStyle, HCURSOR hCursor,
                                        HBRUSH hbrBackground, HICON hIcon);
// The same for the calling module: inline, so that the module is the
// caller's and not the class library's.
inline LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = HCURSOR(),
                                  HBRUSH hbrBackground = HBRUSH(), HICON hIcon = HICON())
{
    return AfxRegisterWndClass(AfxGetInstanceHandle(), nClassStyle, hCursor, hbrBackground, hIcon);
}

// Creates windows so that `pWnd` is attached to the next window made, before
// its first message. Ends with the window made, or when destroyed unused.
PLATFORM_API void AfxHookWindowCreate(CWnd* pWnd);
// TRUE when the hook took its window; the hook is reset either way.
PLATFORM_API BOOL AfxUnhookWindowCreate();

// The window of the message being handled now, and the message.
PLATFORM_API const MSG* AfxGetCurrentMessage();

// A scroll bar control's object, permanent or temporary; null for no window
// or one that is not a scroll bar.
PLATFORM_API CScrollBar* AfxScrollBarFromHandle(HWND hWnd);

// Windows by the class library's rules: each message-map entry of ON_WM_*.
#define VELORA_WM_ENTRY(message, signature, member, ...)                                                     \
    {message, 0, 0, 0, nullptr, VELORA_HANDLER(signature, member, __VA_ARGS__)},
#define VELORA_WM_VOID(message, member) VELORA_WM_ENTRY(message, void(), member, (self->*handler)(); return 0)
#define VELORA_WM_KEY(message, member)                                                                       \
    VELORA_WM_ENTRY(message, void(UINT, UINT, UINT), member,                                                 \
                    (self->*handler)(UINT(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam));           \
                    return 0)
#define VELORA_WM_MOUSE(message, member)                                                                     \
    VELORA_WM_ENTRY(                                                                                         \
        message, void(UINT, CPoint), member,                                                                 \
        (self->*handler)(UINT(args.wParam), CPoint(short(LOWORD(args.lParam)), short(HIWORD(args.lParam)))); \
        return 0)
#define VELORA_WM_SCROLL(message, member)                                                                    \
    VELORA_WM_ENTRY(message, void(UINT, UINT, CScrollBar*), member,                                          \
                    (self->*handler)(UINT(args.wParam), LOWORD(args.lParam),                                 \
                                     AfxScrollBarFromHandle(HWND(HIWORD(args.lParam))));                     \
                    return 0)

#define ON_WM_CREATE()                                                                                       \
    VELORA_WM_ENTRY(WM_CREATE, int(LPCREATESTRUCT), OnCreate,                                                \
                    return (self->*handler)(reinterpret_cast<LPCREATESTRUCT>(args.lParam)))
#define ON_WM_NCCREATE()                                                                                     \
    VELORA_WM_ENTRY(WM_NCCREATE, BOOL(LPCREATESTRUCT), OnNcCreate,                                           \
                    return (self->*handler)(reinterpret_cast<LPCREATESTRUCT>(args.lParam)))
#define ON_WM_DESTROY() VELORA_WM_VOID(WM_DESTROY, OnDestroy)
#define ON_WM_NCDESTROY() VELORA_WM_VOID(WM_NCDESTROY, OnNcDestroy)
#define ON_WM_PAINT() VELORA_WM_VOID(WM_PAINT, OnPaint)
#define ON_WM_CLOSE() VELORA_WM_VOID(WM_CLOSE, OnClose)
#define ON_WM_SYSCOLORCHANGE() VELORA_WM_VOID(WM_SYSCOLORCHANGE, OnSysColorChange)
#define ON_WM_CANCELMODE() VELORA_WM_VOID(WM_CANCELMODE, OnCancelMode)
#define ON_WM_SIZE()                                                                                         \
    VELORA_WM_ENTRY(WM_SIZE, void(UINT, int, int), OnSize,                                                   \
                    (self->*handler)(UINT(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam));           \
                    return 0)
#define ON_WM_MOVE()                                                                                         \
    VELORA_WM_ENTRY(WM_MOVE, void(int, int), OnMove,                                                         \
                    (self->*handler)(short(LOWORD(args.lParam)), short(HIWORD(args.lParam)));                \
                    return 0)
#define ON_WM_SETFOCUS()                                                                                     \
    VELORA_WM_ENTRY(WM_SETFOCUS, void(CWnd*), OnSetFocus,                                                    \
                    (self->*handler)(CWnd::FromHandle(HWND(WORD(args.wParam))));                             \
                    return 0)
#define ON_WM_KILLFOCUS()                                                                                    \
    VELORA_WM_ENTRY(WM_KILLFOCUS, void(CWnd*), OnKillFocus,                                                  \
                    (self->*handler)(CWnd::FromHandle(HWND(WORD(args.wParam))));                             \
                    return 0)
#define ON_WM_ACTIVATE()                                                                                     \
    VELORA_WM_ENTRY(WM_ACTIVATE, void(UINT, CWnd*, BOOL), OnActivate,                                        \
                    (self->*handler)(UINT(args.wParam), CWnd::FromHandle(HWND(LOWORD(args.lParam))),         \
                                     BOOL(HIWORD(args.lParam)));                                             \
                    return 0)
#define ON_WM_SHOWWINDOW()                                                                                   \
    VELORA_WM_ENTRY(WM_SHOWWINDOW, void(BOOL, UINT), OnShowWindow,                                           \
                    (self->*handler)(BOOL(args.wParam), UINT(args.lParam));                                  \
                    return 0)
#define ON_WM_ENABLE()                                                                                       \
    VELORA_WM_ENTRY(WM_ENABLE, void(BOOL), OnEnable, (self->*handler)(BOOL(args.wParam)); return 0)
#define ON_WM_TIMER()                                                                                        \
    VELORA_WM_ENTRY(WM_TIMER, void(UINT), OnTimer, (self->*handler)(UINT(args.wParam)); return 0)
#define ON_WM_HSCROLL() VELORA_WM_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() VELORA_WM_SCROLL(WM_VSCROLL, OnVScroll)
#define ON_WM_MOUSEMOVE() VELORA_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() VELORA_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() VELORA_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() VELORA_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() VELORA_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() VELORA_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() VELORA_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() VELORA_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() VELORA_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_KEYDOWN() VELORA_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() VELORA_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() VELORA_WM_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() VELORA_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() VELORA_WM_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() VELORA_WM_KEY(WM_SYSCHAR, OnSysChar)
#define ON_WM_GETDLGCODE() VELORA_WM_ENTRY(WM_GETDLGCODE, UINT(), OnGetDlgCode, return (self->*handler)())
#define ON_WM_SETCURSOR()                                                                                    \
    VELORA_WM_ENTRY(WM_SETCURSOR, BOOL(CWnd*, UINT, UINT), OnSetCursor,                                      \
                    return (self->*handler)(CWnd::FromHandle(HWND(WORD(args.wParam))), LOWORD(args.lParam),  \
                                            HIWORD(args.lParam)))
#define ON_WM_INITMENU()                                                                                     \
    VELORA_WM_ENTRY(WM_INITMENU, void(CMenu*), OnInitMenu,                                                   \
                    (self->*handler)(CMenu::FromHandle(HMENU(WORD(args.wParam))));                           \
                    return 0)
#define ON_WM_INITMENUPOPUP()                                                                                \
    VELORA_WM_ENTRY(WM_INITMENUPOPUP, void(CMenu*, UINT, BOOL), OnInitMenuPopup,                             \
                    (self->*handler)(CMenu::FromHandle(HMENU(WORD(args.wParam))), LOWORD(args.lParam),       \
                                     BOOL(HIWORD(args.lParam)));                                             \
                    return 0)
#define ON_WM_MENUSELECT()                                                                                   \
    VELORA_WM_ENTRY(WM_MENUSELECT, void(UINT, UINT, HMENU), OnMenuSelect,                                    \
                    (self->*handler)(UINT(args.wParam), LOWORD(args.lParam), HMENU(HIWORD(args.lParam)));    \
                    return 0)
#define ON_WM_DRAWITEM()                                                                                     \
    VELORA_WM_ENTRY(WM_DRAWITEM, void(int, LPDRAWITEMSTRUCT), OnDrawItem,                                    \
                    (self->*handler)(int(args.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(args.lParam));     \
                    return TRUE)
#define ON_WM_MEASUREITEM()                                                                                  \
    VELORA_WM_ENTRY(WM_MEASUREITEM, void(int, LPMEASUREITEMSTRUCT), OnMeasureItem,                           \
                    (self->*handler)(int(args.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(args.lParam));  \
                    return TRUE)
#define ON_WM_SYSCOMMAND()                                                                                   \
    VELORA_WM_ENTRY(WM_SYSCOMMAND, void(UINT, LPARAM), OnSysCommand,                                         \
                    (self->*handler)(UINT(args.wParam), args.lParam);                                        \
                    return 0)
#define ON_WM_GETMINMAXINFO()                                                                                \
    VELORA_WM_ENTRY(WM_GETMINMAXINFO, void(MINMAXINFO*), OnGetMinMaxInfo,                                    \
                    (self->*handler)(reinterpret_cast<MINMAXINFO*>(args.lParam));                            \
                    return 0)
#define ON_WM_PARENTNOTIFY()                                                                                 \
    VELORA_WM_ENTRY(WM_PARENTNOTIFY, void(UINT, LPARAM), OnParentNotify,                                     \
                    (self->*handler)(UINT(args.wParam), args.lParam);                                        \
                    return 0)
#define ON_WM_QUERYENDSESSION()                                                                              \
    VELORA_WM_ENTRY(WM_QUERYENDSESSION, BOOL(), OnQueryEndSession, return (self->*handler)())
#define ON_WM_ENDSESSION()                                                                                   \
    VELORA_WM_ENTRY(WM_ENDSESSION, void(BOOL), OnEndSession, (self->*handler)(BOOL(args.wParam)); return 0)
#define ON_WM_MOUSEACTIVATE()                                                                                \
    VELORA_WM_ENTRY(WM_MOUSEACTIVATE, int(CWnd*, UINT, UINT), OnMouseActivate,                               \
                    return (self->*handler)(CWnd::FromHandle(HWND(WORD(args.wParam))), LOWORD(args.lParam),  \
                                            HIWORD(args.lParam)))
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    VELORA_WM_ENTRY(WM_WINDOWPOSCHANGING, void(WINDOWPOS*), OnWindowPosChanging,                             \
                    (self->*handler)(reinterpret_cast<WINDOWPOS*>(args.lParam));                             \
                    return 0)
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    VELORA_WM_ENTRY(WM_WINDOWPOSCHANGED, void(WINDOWPOS*), OnWindowPosChanged,                               \
                    (self->*handler)(reinterpret_cast<WINDOWPOS*>(args.lParam));                             \
                    return 0)
#define ON_WM_ACTIVATEAPP()                                                                                  \
    VELORA_WM_ENTRY(WM_ACTIVATEAPP, void(BOOL, HTASK), OnActivateApp,                                        \
                    (self->*handler)(BOOL(args.wParam), HTASK(LOWORD(args.lParam)));                         \
                    return 0)
#define ON_WM_ERASEBKGND()                                                                                   \
    VELORA_WM_ENTRY(WM_ERASEBKGND, BOOL(CDC*), OnEraseBkgnd,                                                 \
                    return (self->*handler)(CDC::FromHandle(HDC(WORD(args.wParam)))))
#define ON_WM_CTLCOLOR()                                                                                     \
    VELORA_WM_ENTRY(WM_CTLCOLOR, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor,                                      \
                    return (self->*handler)(CDC::FromHandle(HDC(WORD(args.wParam))),                         \
                                            CWnd::FromHandle(HWND(LOWORD(args.lParam))),                     \
                                            HIWORD(args.lParam))                                             \
                        .value())
#define ON_WM_ENTERIDLE()                                                                                    \
    VELORA_WM_ENTRY(WM_ENTERIDLE, void(UINT, CWnd*), OnEnterIdle,                                            \
                    (self->*handler)(UINT(args.wParam), CWnd::FromHandle(HWND(LOWORD(args.lParam))));        \
                    return 0)
