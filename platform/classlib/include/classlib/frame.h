// CFrameWnd: a top-level window with a menu whose commands go first to its
// active view (then the view's document and the document's template), then
// to the frame itself, then to the application. Its menus' update handlers
// run before each popup opens, and a command nobody handles is shown
// disabled; at idle its title and bars are brought up to date. Frames are
// made with new and delete themselves when their window goes.
#pragma once

#include "classlib/wnd.h"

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

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // Makes the context's view as the frame's pane.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Lays out the frame's client area: the view fills it.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;

protected:
    void PostNcDestroy() override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    BOOL CreateWithMenu(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, HMENU menu, DWORD dwExStyle, CCreateContext* pContext);

    CView* m_pViewActive = nullptr;
    CMenu* m_pMenuDefault = nullptr;

public:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
