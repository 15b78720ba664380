// Control bars: child windows of a frame that take a strip of its client
// area (the status bar, bars made from dialog templates). A frame lays them
// out by asking each in turn, with WM_SIZEPARENT, to take its strip off the
// space still free; the view gets what is left. When the program goes idle
// each visible bar has its panes or buttons brought up to date through the
// frame's update handlers.
#pragma once

#include "classlib/cmdui.h"
#include "classlib/frameworkids.h"
#include "classlib/wnd.h"

#include <vector>

class CFrameWnd;

// A frame's request to its bars: take your place from `rect` (wParam 0,
// lParam the AFX_SIZEPARENTPARAMS).
inline constexpr UINT WM_SIZEPARENT = 0x0361;
// Text for the frame's message pane: lParam the text, else wParam a string
// id whose text up to its first '\n' is shown (0: nothing). Answers the id
// shown before.
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;

// A pane of a status bar that shows no command's state.
inline constexpr UINT ID_SEPARATOR = 0;

// The child ids of a frame's bars.
inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE802;

// Bar styles: the side a bar takes, and the edges on which it draws a line.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_ALL = 0xFFFF;
inline constexpr DWORD CBRS_NOALIGN = 0;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Status-bar pane styles.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100; // no sunken frame
inline constexpr UINT SBPS_POPOUT = 0x0200;    // raised, not sunken
inline constexpr UINT SBPS_DISABLED = 0x0400;  // the text is not shown
inline constexpr UINT SBPS_STRETCH = 0x0800;   // takes the bar's spare width (the first such pane)

// The moves that one layout decides, made together when it ends, so that no
// window is moved twice and none repaints half-way.
class PLATFORM_API AfxDeferredMoves {
public:
    void Move(HWND window, const RECT& rect);
    void EndMoves();

private:
    struct Placement {
        HWND window;
        CRect rect;
    };
    std::vector<Placement> m_moves;
};

// What WM_SIZEPARENT carries: the space still free (parent client
// coordinates), the size the bars have taken so far, and where the moves go
// (null when the layout only asks what space the bars leave).
struct AFX_SIZEPARENTPARAMS {
    AfxDeferredMoves* hDWP = nullptr;
    CRect rect;
    CSize sizeTotal;
    BOOL bStretch = TRUE;
};

// Queues `hWnd`'s move to `lpRect` (parent client coordinates) in the
// layout's moves; a window already there is left alone.
PLATFORM_API void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

class PLATFORM_API CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    ~CControlBar() override;

    int GetCount() const { return m_nCount; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }

    // The bar's size in the layout: a horizontal bar stretched across the
    // free width, a vertical one down the free height.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Brings the bar's panes or buttons up to date from `pTarget`'s update
    // handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    // Deleted with its window when set (a bar made with new).
    BOOL m_bAutoDelete = FALSE;

protected:
    // Inline, as every window's: the bar belongs to the module that makes it.
    CControlBar() = default;

    // The client area less the bar's margins.
    void CalcInsideRect(CRect& rect) const;
    // The lines of the bar's CBRS_BORDER_ edges; `rect` is the client area.
    void DrawBorders(CDC* pDC, const CRect& rect);
    virtual void DoPaint(CDC* pDC);
    // The window style and the bar style apart: a creation style's low word
    // is bar style, the rest the window's.
    static DWORD WindowStyleOf(DWORD dwStyle) { return dwStyle & ~CBRS_ALL; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;
    int m_cxDefaultGap = 2; // between panes
    // The bar's own size; 32767 across means "as wide as it may be".
    CSize m_sizeFixedLayout{32767, 0};
    int m_nCount = 0;
    DWORD m_dwStyle = 0;

public:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// The frame's status line: a row of panes, each the text of a command's
// indicator or a text the program sets. The first ID_SEPARATOR pane is the
// message pane (the window text of the bar). A separator pane is at first a
// quarter of the screen wide, and the first pane, when it is a separator,
// stretches. Panes are sunken boxes in the 3-D look; an indicator's text
// shows while its update handler keeps it enabled.
class PLATFORM_API CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar()
    {
        m_cyTopBorder = m_cyBottomBorder = 2;
        m_cxRightBorder = m_cxDefaultGap;
    }
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane for each id: an indicator shows its string (of the program,
    // else the framework's) at its text's width; FALSE when an id has no
    // string.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const; // -1 when no pane has it
    UINT GetItemID(int nIndex) const;
    // The pane's rectangle in the bar's client area, as it is drawn.
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    // Repaints the pane when `bUpdate` and its text changed.
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct Pane {
        UINT nID = ID_SEPARATOR;
        UINT nStyle = SBPS_NORMAL;
        int cxText = 0; // the text's width, without the pane's frame
        CString strText;
    };
    std::vector<Pane> m_panes;
    HFONT m_hFont;    // the font the panes are drawn in
    HFONT m_hOwnFont; // the bar's own, made with it

    void DoPaint(CDC* pDC) override;
    // Each pane's rectangle, the stretching pane given the spare width.
    std::vector<CRect> PaneRects() const;
    void InvalidatePane(int nIndex);
    static void DrawStatusText(CDC* pDC, const CRect& rect, LPCSTR lpszText, UINT nStyle);
    // The bar's height from its font's.
    void SizeToFont();

public:
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// A bar made from a dialog template (a child dialog without caption): its
// controls are laid out as the template says, its buttons' commands go to
// the frame, and at idle each button is enabled and checked by the frame's
// update handlers.
class PLATFORM_API CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    // Its template is the making module's.
    CDialogBar() { m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0; }
    ~CDialogBar() override;

    // FALSE when the template is missing or is not of a child window.
    BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    CSize m_sizeDefault; // the template's size
};
