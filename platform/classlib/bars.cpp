/*
 * Lays out bars along the edges of a parent window, and implements a status bar of text panes and
 * a bar built from a dialog template. The parent's RepositionBars sends WM_SIZEPARENT to each
 * child whose ID is in range, in z-order. Each visible, aligned bar takes a strip off the shared
 * AFX_SIZEPARENTPARAMS rectangle and queues its own move in AfxDeferredMoves. The leftover window
 * gets what remains, and all queued moves are applied together at the end. During idle time
 * WM_IDLEUPDATECMDUI makes each bar run the frame's command-update handlers for its panes or
 * dialog controls. The status bar keeps its panes in a vector and works out their rectangles again
 * from their text widths on each paint or rectangle query.
 */
#include "classlib/bars.h"

#include "classlib/app.h"
#include "classlib/dc.h"
#include "classlib/frame.h"
#include "keyindicators.h"
#include "modulestring.h"
#include "screentext.h"
#include "win/text.h"

#include <algorithm>
#include <cstring>

// Gives the three bar classes run-time class information, which IsKindOf tests depend on.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

// One pixel: the width of a bar's and a pane's lines.
constexpr int kBorder = 1;
// A pane's frame and the space inside it: 3 pixels on either side of its text.
constexpr int kPaneFrame = 6;

// Uses the system's cached brush for the colour index, so no brush is created or deleted here.
void FillColour(HDC dc, const RECT& rect, int colour)
{
    ::FillRect(dc, &rect, ::GetSysColorBrush(colour));
}

// Gives a window's outer rectangle in its parent's client coordinates, the form SetWindowPos
// takes, so a planned rectangle can be compared with where the window is now. Mapping from a null
// window converts from screen coordinates.
CRect ParentClientRect(HWND window)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    HWND parent = ::GetParent(window);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(HWND(), parent, corners, 2);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

} // namespace

// Looks the string up in the given module first and then in the running program's instance.
// Returns false when neither has it or there is no app object. Text longer than 255 characters is
// cut to fit the buffer.
bool classlib::LoadModuleString(HINSTANCE module, UINT id, CString& text)
{
    char buffer[256] = "";
    if (!::LoadString(module, id, buffer, sizeof buffer)) {
        CWinApp* app = AfxGetProgramApp();
        if (!app || !::LoadString(app->m_hInstance, id, buffer, sizeof buffer))
            return false;
    }
    text = buffer;
    return true;
}

// Layout

void AfxDeferredMoves::Move(HWND window, const RECT& rect)
{
    // Moves are only recorded here and nothing is placed until EndMoves, so every bar's rectangle
    // is worked out from the layout before any window changes.
    m_moves.push_back({window, CRect(rect)});
}

void AfxDeferredMoves::EndMoves()
{
    // Swapping the list out first leaves m_moves empty, so a Move made during a SetWindowPos call
    // goes into the emptied m_moves rather than into the vector being walked.
    std::vector<Placement> moves;
    moves.swap(m_moves);
    // Windows destroyed since their move was recorded are skipped, and negative widths or heights
    // are clamped to zero.
    for (const Placement& move : moves)
        if (::IsWindow(move.window))
            ::SetWindowPos(move.window, HWND(), move.rect.left, move.rect.top, std::max(0, move.rect.Width()),
                           std::max(0, move.rect.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    // Without a move list (a reposQuery layout) nothing is queued, so rectangles can be computed
    // without moving any window.
    if (!lpLayout || !lpLayout->hDWP || !hWnd)
        return;
    // A window already in place is not queued, which spares a needless move.
    if (ParentClientRect(hWnd) == CRect(*lpRect))
        return;
    lpLayout->hDWP->Move(hWnd, *lpRect);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient)
{
    AfxDeferredMoves moves;
    AFX_SIZEPARENTPARAMS layout;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);
    // A query passes no move list, so AfxRepositionWindow skips every bar while the bars still
    // shrink layout.rect.
    layout.hDWP = nFlag == reposQuery ? nullptr : &moves;

    // Each bar, in z-order, takes its strip off what the bars before it left.
    HWND leftOver;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The leftover window is only noted here and placed after all the bars, since its space is
        // whatever they leave. Only children with a permanent CWnd object get WM_SIZEPARENT.
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id == nIDLeftOver)
            leftOver = child;
        else if (id >= nIDFirst && id <= nIDLast && FromHandlePermanent(child))
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    // A query reports the space left for the leftover window and moves nothing.
    if (nFlag == reposQuery) {
        if (lpRectParam)
            *lpRectParam = layout.rect;
        return;
    }
    if (nIDLeftOver != 0 && leftOver) {
        CRect rect = layout.rect;
        // reposExtra reads lpRectParam as four margins, not as a rectangle. With space
        // 0,40,600,380 and margins 2,2,2,2, the leftover's client area becomes 2,42,598,378.
        if (nFlag == reposExtra && lpRectParam) {
            rect.left += lpRectParam->left;
            rect.top += lpRectParam->top;
            rect.right -= lpRectParam->right;
            rect.bottom -= lpRectParam->bottom;
        }
        // The leftover's client area is the space; its frame lies outside.
        FromHandle(leftOver)->CalcWindowRect(&rect);
        AfxRepositionWindow(&layout, leftOver, &rect);
    }
    // Applies the bars' and the leftover's recorded moves, in the order they were queued.
    moves.EndMoves();
}

// Grows a client rectangle by the frame and caption that the window's own styles give it. No menu
// bar is counted.
void CWnd::CalcWindowRect(LPRECT lpClientRect)
{
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // The children first, then their descendants.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) != nID)
            continue;
        // When bOnlyPerm is set, a child with the ID but no permanent CWnd is passed over and the
        // search goes on.
        if (CWnd* found = bOnlyPerm ? FromHandlePermanent(child) : FromHandle(child))
            return found;
    }
    // The second pass recurses depth first into each child that has children, so an earlier
    // child's whole subtree is searched before a later child's.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::GetWindow(child, GW_CHILD))
            continue;
        if (CWnd* found = FromHandle(child)->GetDescendantWindow(nID, bOnlyPerm))
            return found;
    }
    // Null when no window below this one carries the ID.
    return nullptr;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // IDs are read as 16-bit values, so an ID of -1, as IDC_STATIC gives, becomes 0xFFFF and
        // is skipped along with 0.
        UINT id = static_cast<WORD>(::GetDlgCtrlID(child));
        if (id == 0 || id == 0xFFFF)
            continue; // a static text or frame: no command
        state.m_nID = id;
        // The child is handed to the handlers through m_pOther, so the update is applied to that
        // control.
        state.m_pOther = FromHandle(child);
        // An update handler of the window's own comes first.
        if (CWnd::OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // Only push buttons go grey for want of a handler: check boxes,
        // radio buttons and group boxes keep their state as the user set it.
        BOOL disable = bDisableIfNoHndler;
        if (disable) {
            // Only controls that answer WM_GETDLGCODE with DLGC_BUTTON are candidates. Edits,
            // lists and other controls are never disabled for lack of a handler.
            if (!(::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
                disable = FALSE;
            } else {
                // The low four bits of a button's style hold its kind.
                DWORD kind = ::GetWindowLong(child, GWL_STYLE) & 0x0F;
                if (kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_GROUPBOX ||
                    kind == BS_AUTORADIOBUTTON)
                    disable = FALSE;
            }
        }
        // Runs the target's handler for this ID, or disables the control when there is none and
        // disable is still TRUE.
        state.DoUpdate(pTarget, disable);
    }
}

// CControlBar

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::~CControlBar() = default;

// A stretched bar asks for 32767, the largest 16-bit coordinate, along its length. OnSizeParent
// cuts this to the space left, so the bar spans its whole side.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = m_sizeFixedLayout;
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

// Shrinks a rectangle by the bar's four margins. The status bar uses it to find the area its panes
// may fill.
void CControlBar::CalcInsideRect(CRect& rect) const
{
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
}

// Draws a one-pixel line just inside each edge that the bar's CBRS_BORDER_ flags name.
void CControlBar::DrawBorders(CDC* pDC, const CRect& rect)
{
    HDC dc = pDC->m_hDC;
    if (m_dwStyle & CBRS_BORDER_LEFT)
        FillColour(dc, CRect(rect.left, rect.top, rect.left + kBorder, rect.bottom), COLOR_WINDOWFRAME);
    if (m_dwStyle & CBRS_BORDER_TOP)
        FillColour(dc, CRect(rect.left, rect.top, rect.right, rect.top + kBorder), COLOR_WINDOWFRAME);
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        FillColour(dc, CRect(rect.right - kBorder, rect.top, rect.right, rect.bottom), COLOR_WINDOWFRAME);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        FillColour(dc, CRect(rect.left, rect.bottom - kBorder, rect.right, rect.bottom), COLOR_WINDOWFRAME);
}

// The base bar paints only its border lines, because OnEraseBkgnd has already filled the face.
void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
}

void CControlBar::OnPaint()
{
    // CPaintDC brackets the drawing with BeginPaint and EndPaint. DoPaint is virtual, so a status
    // bar adds its panes here.
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    FillColour(pDC->m_hDC, rect, COLOR_BTNFACE);
    // Returning TRUE marks the background as done. The status bar's window class has no brush of
    // its own to fall back on.
    return TRUE;
}

HBRUSH CControlBar::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    // The bar's face shows behind its texts and buttons.
    if (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        ::SetBkColor(pDC->m_hDC, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(pDC->m_hDC, ::GetSysColor(COLOR_BTNTEXT));
        return ::GetSysColorBrush(COLOR_BTNFACE);
    }
    // Other controls, such as edits and lists, get the default handling's result.
    return HBRUSH(WORD(Default()));
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    // A bar with no alignment flags, or a hidden bar, takes no space and is not moved.
    if (!layout || !align || !(GetStyle() & WS_VISIBLE))
        return 0;

    CRect rect = layout->rect;
    const BOOL horizontal = (align & CBRS_ORIENT_HORZ) != 0;
    // The wanted size is clipped to the rectangle still free and kept at zero or more, so a bar in
    // a small window cannot claim more than is left.
    CSize size = CalcFixedLayout(layout->bStretch, horizontal);
    size.cx = std::min<int>(size.cx, rect.Width());
    size.cy = std::min<int>(size.cy, rect.Height());
    size.cx = std::max<int>(size.cx, 0);
    size.cy = std::max<int>(size.cy, 0);

    // A horizontal bar adds its height to sizeTotal and takes a strip off the top or bottom. With
    // free space 0,0,600,400 and a stretched height of 20 at the bottom, the bar gets
    // 0,380,600,400 and 0,0,600,380 is left.
    if (horizontal) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max<int>(layout->sizeTotal.cx, size.cx);
        if (align & CBRS_ALIGN_TOP) {
            layout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max<int>(layout->sizeTotal.cy, size.cy);
        // A vertical bar does the same with widths, taking its strip off the left or right side.
        if (align & CBRS_ALIGN_LEFT) {
            layout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    // The bar's rectangle starts at the strip's corner and takes the clipped size.
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    AfxRepositionWindow(layout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A hidden bar skips the update, so handlers run only for bars on screen.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    // Handlers are looked up through the frame, so a bar whose parent is not a frame gets no
    // update.
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        OnUpdateCmdUI(static_cast<CFrameWnd*>(parent), static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // What the bar's controls tell their parent is meant for the frame.
    switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // Notifications go to the parent and its answer is returned, so the bar's own map never
        // sees them. A bar with no parent handles them itself.
        if (HWND parent = ::GetParent(m_hWnd))
            return ::SendMessage(parent, message, wParam, lParam);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CControlBar::PostNcDestroy()
{
    // With m_bAutoDelete set, the object frees itself once its window is gone. The destructors
    // clear the flag before DestroyWindow, so an object already being destroyed is not deleted a
    // second time.
    if (m_bAutoDelete)
        delete this;
}

// CStatusBar

namespace {

// A pane's command user interface: disabled hides its text, checked raises
// it, and a text set is the pane's.
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CStatusBar& bar) : m_bar(bar) {}

    void Enable(BOOL bOn) override
    {
        // Records that a handler set the enabled state. Only the SBPS_DISABLED bit changes, and
        // the pane's other style bits stay.
        m_bEnableChanged = TRUE;
        UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        m_bar.SetPaneStyle(static_cast<int>(m_nIndex), bOn ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        // Only SBPS_POPOUT is set or cleared. The stretch and border bits keep their values.
        UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        m_bar.SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? style | SBPS_POPOUT : style);
    }
    void SetText(LPCSTR lpszText) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    CStatusBar& m_bar;
};

} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

CStatusBar::~CStatusBar()
{
    // The window goes first: it may still paint with the font.
    m_bAutoDelete = FALSE;
    if (m_hWnd)
        DestroyWindow();
    // The font is deleted after the window, and only if this bar made it. A font set through
    // WM_SETFONT remains the sender's to delete.
    if (m_hOwnFont)
        ::DeleteObject(m_hOwnFont);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Only the CBRS_ bar flags are kept as the bar's own style.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The panes move when the bar's width changes: it is drawn anew.
    LPCSTR windowClass = AfxRegisterWndClass(m_pModuleAnchor->instance, CS_HREDRAW | CS_VREDRAW,
                                             ::LoadCursor(HINSTANCE(), IDC_ARROW), HBRUSH(), HICON());
    // The window starts with no size; RepositionBars gives it its strip.
    if (!CWnd::Create(windowClass, nullptr, WindowStyleOf(dwStyle), CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;

    // The status line's font: 8-point "MS Sans Serif".
    if (!m_hOwnFont) {
        HDC screen = ::GetDC(HWND());
        // A negative height asks for a character height in pixels. At 96 dots per inch, -MulDiv(8,
        // 96, 72) rounds to -11.
        int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
        ::ReleaseDC(HWND(), screen);
        // Made once and kept for the bar's life, so a second Create reuses it.
        m_hOwnFont =
            ::CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    }
    // Sets the font without a repaint, which also sizes the bar's height to it.
    OnSetFont(m_hOwnFont.value(), FALSE);
    return TRUE;
}

void CStatusBar::SizeToFont()
{
    // For example, tmHeight 13 with 2 of internal leading, plus margins of 2 above and below,
    // gives 11 + 4 + 4 = 19 pixels.
    TEXTMETRIC metrics = classlib::ScreenText(m_hFont).Metrics();
    // The em of the text, a pane's frame and space above and below it, and
    // the bar's margins.
    m_sizeFixedLayout.cy =
        (metrics.tmHeight - metrics.tmInternalLeading) + 4 * kBorder + m_cyTopBorder + m_cyBottomBorder;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // Rebuilds every pane from the list of IDs. A negative count gives no panes, and a null list
    // leaves the panes zeroed.
    m_panes.assign(static_cast<size_t>(std::max(nIDCount, 0)), Pane{});
    m_nCount = static_cast<int>(m_panes.size());
    BOOL ok = TRUE;
    if (lpIDArray) {
        classlib::ScreenText measure(m_hFont);
        for (int index = 0; index < m_nCount; ++index) {
            Pane& pane = m_panes[static_cast<size_t>(index)];
            pane.nID = lpIDArray[index];
            // A separator pane gets a quarter of the screen width and no text of its own. As the
            // first pane it also stretches to take the spare room.
            if (pane.nID == ID_SEPARATOR) {
                pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
                if (index == 0)
                    pane.nStyle |= SBPS_STRETCH;
                continue;
            }
            // Every other pane's text is the string with the pane's own ID. A missing string stops
            // the loop and returns FALSE, leaving the remaining panes zeroed.
            if (!classlib::LoadModuleString(GetResourceModule(), pane.nID, pane.strText)) {
                ok = FALSE;
                break;
            }
            // The pane is as wide as this text in the current font. A later font change does not
            // measure it again.
            pane.cxText = measure.Extent(pane.strText);
            // A lock key's pane shows its state at once: the bar may be seen
            // before the first idle update (behind a dialog at start-up).
            if (classlib::IndicatorKey(pane.nID) != 0 && !classlib::IndicatorOn(pane.nID))
                pane.nStyle |= SBPS_DISABLED;
        }
    }
    // Repaints only once a window exists, since panes can be set up before Create.
    if (m_hWnd)
        Invalidate();
    return ok;
}

// Searches the panes in order and returns the first index with the ID, or -1 when there is none.
// The window-text messages use it to find the first separator.
int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t index = 0; index < m_panes.size(); ++index)
        if (m_panes[index].nID == nIDFind)
            return static_cast<int>(index);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return ID_SEPARATOR;
    return m_panes[static_cast<size_t>(nIndex)].nID;
}

std::vector<CRect> CStatusBar::PaneRects() const
{
    CRect inside;
    GetClientRect(&inside);
    CalcInsideRect(inside);
    // spare is what the inside width leaves after every pane's text, frame and gap. One gap is
    // added first because n panes have only n-1 gaps between them. For example, inside width 600,
    // gap 2 and panes of 100 and 50 give 602 - 108 - 58 = 436.
    int spare = inside.Width() + m_cxDefaultGap;
    for (const Pane& pane : m_panes)
        spare -= pane.cxText + kPaneFrame + m_cxDefaultGap;

    std::vector<CRect> rects;
    int left = inside.left;
    for (const Pane& pane : m_panes) {
        int width = pane.cxText;
        // Only the first stretching pane gets the spare width. A later one keeps its text width,
        // and when nothing is spare no pane grows.
        if ((pane.nStyle & SBPS_STRETCH) && spare > 0) {
            width += spare;
            spare = 0;
        }
        // Each pane covers its text plus kPaneFrame across the full inside height. The next pane
        // starts one gap further right.
        rects.emplace_back(left, inside.top, left + width + kPaneFrame, inside.bottom);
        left = rects.back().right + m_cxDefaultGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = CRect();
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    *lpRect = PaneRects()[static_cast<size_t>(nIndex)];
}

void CStatusBar::InvalidatePane(int nIndex)
{
    // With no window yet there is nothing to repaint.
    if (!m_hWnd)
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect);
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = GetPaneText(nIndex);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return CString();
    return m_panes[static_cast<size_t>(nIndex)].strText;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    // A null text is taken as empty.
    CString text = lpszNewText ? lpszNewText : "";
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // Unchanged text returns at once, without a repaint.
    if (pane.strText == text)
        return TRUE;
    pane.strText = text;
    if (bUpdate)
        InvalidatePane(nIndex);
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= m_nCount) {
        nID = ID_SEPARATOR;
        nStyle = SBPS_NORMAL;
        cxWidth = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // moved covers the changes that shift the layout, a new width or a flipped SBPS_STRETCH bit.
    // restyled covers any style change at all.
    bool moved = pane.cxText != cxWidth || ((pane.nStyle ^ nStyle) & SBPS_STRETCH);
    bool restyled = pane.nStyle != nStyle;
    pane.nID = nID;
    pane.nStyle = nStyle;
    // Negative widths are stored as zero.
    pane.cxText = std::max(cxWidth, 0);
    // A new width moves every pane after it.
    if (moved && m_hWnd)
        Invalidate();
    else if (restyled)
        InvalidatePane(nIndex);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return SBPS_NORMAL;
    return m_panes[static_cast<size_t>(nIndex)].nStyle;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    UINT id = 0, style = 0;
    int width = 0;
    // Keeps the pane's ID and width and calls SetPaneInfo only when the style differs, so an
    // unchanged style costs no repaint.
    GetPaneInfo(nIndex, id, style, width);
    if (style != nStyle)
        SetPaneInfo(nIndex, id, nStyle, width);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state(*this);
    state.m_pOther = this;
    // The loop steps m_nIndex through every pane, and CStatusCmdUI uses it to reach the pane a
    // handler updates.
    state.m_nIndexMax = static_cast<UINT>(m_nCount);
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        if (state.m_nID == ID_SEPARATOR)
            continue; // the program's own text
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Any child controls of the bar are updated after the panes, by the same handlers.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    HDC dc = pDC->m_hDC;
    // The bar's font is selected only when one is set, and the previous one is put back
    // afterwards.
    HGDIOBJ old = m_hFont ? ::SelectObject(dc, m_hFont) : HGDIOBJ();
    std::vector<CRect> rects = PaneRects();
    // Panes outside the update region are skipped. rects has one entry per pane, so the indexes
    // match.
    for (size_t index = 0; index < m_panes.size(); ++index)
        if (pDC->RectVisible(&rects[index]))
            DrawStatusText(pDC, rects[index], m_panes[index].strText, m_panes[index].nStyle);
    if (old)
        ::SelectObject(dc, old);
}

void CStatusBar::DrawStatusText(CDC* pDC, const CRect& rect, LPCSTR lpszText, UINT nStyle)
{
    HDC dc = pDC->m_hDC;
    if (!(nStyle & SBPS_NOBORDERS)) {
        // Sunken: shadow above and left, light below and right; a pop-out
        // pane the other way round.
        int lit = (nStyle & SBPS_POPOUT) ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
        int shaded = (nStyle & SBPS_POPOUT) ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
        FillColour(dc, CRect(rect.left + kBorder, rect.bottom - kBorder, rect.right, rect.bottom), lit);
        FillColour(dc, CRect(rect.right - kBorder, rect.top + kBorder, rect.right, rect.bottom), lit);
        FillColour(dc, CRect(rect.left, rect.top, rect.right, rect.top + kBorder), shaded);
        FillColour(dc, CRect(rect.left, rect.top, rect.left + kBorder, rect.bottom), shaded);
    }
    // A disabled or empty pane keeps its border but shows no text, which is how an off lock key's
    // pane looks.
    if (!lpszText || !*lpszText || (nStyle & SBPS_DISABLED))
        return;
    // Left-aligned on the bottom, where the descenders matter more than the
    // ascent, clipped to the pane.
    CRect inside = rect;
    // The text box sits 2 pixels in from the sides and 1 from the top and bottom, inside the
    // pane's lines.
    inside.InflateRect(-2 * kBorder, -kBorder);
    // Transparent drawing lets the erased face show through. The old mode, colour and alignment
    // are restored afterwards, so the DC is left as it was.
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    ::ExtTextOut(dc, inside.left, inside.bottom, ETO_CLIPPED, &inside, lpszText,
                 static_cast<UINT>(std::strlen(lpszText)), nullptr);
    ::SetTextAlign(dc, oldAlign);
    ::SetTextColor(dc, oldText);
    ::SetBkMode(dc, oldMode);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // A status bar's window text is the first separator pane's text. With no separator pane the
    // message fails with FALSE.
    int index = CommandToIndex(ID_SEPARATOR);
    if (index < 0)
        return FALSE;
    return SetPaneText(index, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char*>(lParam);
    int size = static_cast<int>(wParam);
    // Nothing is copied into a null buffer or one of size zero. Otherwise at most size-1
    // characters are copied and a terminator added, so size 5 with the text "Ready" gives "Read"
    // and returns 4.
    if (!buffer || size <= 0)
        return 0;
    // With no separator pane the index is -1, which yields an empty text.
    CString text = GetPaneText(CommandToIndex(ID_SEPARATOR));
    int count = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, static_cast<LPCSTR>(text), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength();
}

LRESULT CStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = HFONT(WORD(wParam));
    // The height follows the new font at once, but pane widths measured earlier are kept.
    SizeToFont();
    // A non-zero lParam asks for a redraw, as WM_SETFONT defines.
    if (lParam && m_hWnd)
        Invalidate();
    return 0;
}

LRESULT CStatusBar::OnGetFont(WPARAM, LPARAM)
{
    return m_hFont.value();
}

// CDialogBar

namespace {

// A dialog bar's controls need no dialog procedure of their own; the bar's
// map has every message first. The focus stays where it is.
BOOL DialogBarProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

CDialogBar::~CDialogBar()
{
    m_bAutoDelete = FALSE;
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    m_dwStyle = nStyle & CBRS_ALL;
    // The hook ties the dialog window to this object while CreateDialogParam makes it, so m_hWnd
    // is set by the time GetStyle runs below.
    AfxHookWindowCreate(this);
    HWND made = ::CreateDialogParam(GetResourceModule(), lpszTemplateName,
                                    pParentWnd ? pParentWnd->m_hWnd : HWND(), DialogBarProc, 0);
    // The hook is removed whether or not creation worked.
    AfxUnhookWindowCreate();
    if (!made)
        return FALSE;
    // A bar lies within its frame: a template of a pop-up window makes none.
    if (!(GetStyle() & WS_CHILD)) {
        DestroyWindow();
        return FALSE;
    }
    ::SetWindowWord(m_hWnd, GWW_ID, static_cast<WORD>(nID));
    CRect rect;
    GetWindowRect(&rect);
    // The template's size becomes the bar's size: its height counts for a top or bottom bar and
    // its width for a side bar.
    m_sizeDefault = rect.Size();
    m_sizeFixedLayout = m_sizeDefault;
    ModifyStyle(0, WS_CLIPSIBLINGS);
    // Shown, with no size until the frame lays it out.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return Create(pParentWnd, MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate)), nStyle, nID);
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Unstretched, the bar keeps its template size. Stretched, it spans its side and keeps the
    // template's depth.
    if (!bStretch)
        return m_sizeDefault;
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Only the dialog's controls are updated, each by the handler for its control ID.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
