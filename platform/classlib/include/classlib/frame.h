// CFrameWnd: a top-level window with a menu whose commands go first to its
// active view (then the view's document and the document's template), then
// to the frame itself, then to the application. Its menus' update handlers
// run before each popup opens, and a command nobody handles is shown
// disabled; at idle its title and bars are brought up to date. Frames are
// made with new and delete themselves when their window goes.
#pragma once

#include "classlib/wnd.h"

#include <vector>

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;

// What a frame needs to make its view of a document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

// A frame style: the active document's title follows the frame's own.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// The child id of a frame's view.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// The window class of frames and views made with no class of their own.
PLATFORM_API LPCSTR AfxFrameOrViewClassName(HINSTANCE module);

class PLATFORM_API CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    static const CRect rectDefault; // CW_USEDEFAULT everywhere

    // `lpszMenuName` is a menu of the module that made the frame.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // A frame of the resource id's menu and accelerators, titled with the
    // first field of its string.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Activates the frame's view, gives the views their initial update and
    // shows the frame when asked.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the frame and brings it forward: -1 shows it as the program
    // was started (the main window, the first time) or as it was.
    virtual void ActivateFrame(int nCmdShow = -1);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // Destroys the view, which stops being the active one, after the
    // messages already posted to it; its document stays even when this
    // was its last view.
    void DestroyViewKeepingDocument(CView* pView);
    virtual CDocument* GetActiveDocument();
    // Makes the context's view as the frame's pane.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Lays out the frame's client area: each visible bar takes its strip,
    // the view what is left less m_rectBorder's sides.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The same when the program next goes idle.
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    // Shows or hides the bar and lays the frame out, now or (`bDelay`) at
    // idle.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The frame's bar of that child id, or null.
    CControlBar* GetControlBar(UINT nID);
    // The bar whose window text is the frame's message line: the status bar.
    virtual CWnd* GetMessageBar();
    // Shows the text, or the prompt of string `nID` up to its first '\n',
    // in the message line.
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The modal state: only a modal window takes input, not the frame nor
    // any window it owns (its modeless dialogs and tool windows, directly or
    // through one another). The first begin disables those of them that
    // are shown and enabled (a window still hidden, as a modal dialog is
    // until its owner is disabled, is left alone); the matching end enables
    // them again, and only them: a window the program had disabled itself
    // stays disabled. Begins nest. A frame with no owner enters it by
    // itself while it is disabled (a dialog or message box it owns runs).
    void BeginModalState();
    void EndModalState();
    BOOL InModalState() const { return m_nModalStates > 0; }

    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;
    // Space kept free around the view inside the bars.
    CRect m_rectBorder;
    // The prompt the menu's selection asks for, and the one shown.
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;

protected:
    void PostNcDestroy() override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    BOOL CreateWithMenu(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, HMENU menu, DWORD dwExStyle, CCreateContext* pContext);

    CView* m_pViewActive = nullptr;
    CMenu* m_pMenuDefault = nullptr;

    // What the frame does when the program next goes idle.
    enum IdleFlags : UINT { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    BOOL m_bInRecalcLayout = FALSE;

private:
    int m_nModalStates = 0;             // begins not yet ended
    BOOL m_bModalWhileDisabled = FALSE; // one of them was begun by OnEnable
    std::vector<HWND> m_modalDisabled;  // what the first begin disabled

public:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
