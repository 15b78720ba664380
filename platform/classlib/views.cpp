#include "classlib/views.h"

#include "classlib/controls.h"
#include "classlib/dc.h"

#include "win/scrollcalls.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

namespace {

// The screen's pixels of a logical size in a mapping mode, both positive.
CSize DeviceSize(CDC& screen, SIZE logical)
{
    CSize size = logical;
    screen.LPtoDP(&size);
    return CSize(std::abs(size.cx), std::abs(size.cy));
}

int Clamped(int position, int limit)
{
    return std::clamp(position, 0, std::max(limit, 0));
}

// The largest position of a window's own bar, 0 when it is not shown.
int ScrollLimit(HWND window, int bar)
{
    if (!(::GetWindowLong(window, GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)))
        return 0;
    int minimum = 0, maximum = 0;
    ::GetScrollRange(window, bar, &minimum, &maximum);
    return maximum;
}

// A scroll bar code moves a position by a line, a page, to an end or to the
// thumb's place; 0xFF (no code for this bar) leaves it. The bottom is the
// largest position a bar has, so that the move still fits a 16-bit size.
int ScrolledPosition(UINT code, int position, UINT thumb, int line, int page)
{
    switch (code) {
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return SHRT_MAX;
    case SB_LINEUP:
        return position - line;
    case SB_LINEDOWN:
        return position + line;
    case SB_PAGEUP:
        return position - page;
    case SB_PAGEDOWN:
        return position + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return static_cast<int>(thumb);
    default:
        return position;
    }
}

} // namespace

// Scroll views

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    int oldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    {
        CWindowDC screen(nullptr);
        screen.SetMapMode(nMapMode);
        m_totalDev = DeviceSize(screen, sizeTotal);
        m_pageDev = DeviceSize(screen, sizePage);
        m_lineDev = DeviceSize(screen, sizeLine);
    }
    if (m_pageDev.cx == 0)
        m_pageDev.cx = classlib::Coord(m_totalDev.cx / 10);
    if (m_pageDev.cy == 0)
        m_pageDev.cy = classlib::Coord(m_totalDev.cy / 10);
    if (m_lineDev.cx == 0)
        m_lineDev.cx = classlib::Coord(m_pageDev.cx / 10);
    if (m_lineDev.cy == 0)
        m_lineDev.cy = classlib::Coord(m_pageDev.cy / 10);
    if (!m_hWnd)
        return;
    UpdateBars();
    if (oldMapMode != nMapMode)
        Invalidate(TRUE);
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint position = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT) {
        CWindowDC screen(nullptr);
        screen.SetMapMode(m_nMapMode);
        screen.DPtoLP(&position);
    }
    return position;
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CPoint device = pt;
    if (m_nMapMode != MM_TEXT) {
        CWindowDC screen(nullptr);
        screen.SetMapMode(m_nMapMode);
        screen.LPtoDP(&device);
    }
    device.x = classlib::Coord(Clamped(device.x, ScrollLimit(m_hWnd, SB_HORZ)));
    device.y = classlib::Coord(Clamped(device.y, ScrollLimit(m_hWnd, SB_VERT)));
    ScrollToDevicePosition(device);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    // The bars' positions first, so that what the scroll repaints is drawn
    // at the new origin.
    int oldX = SetScrollPos(SB_HORZ, ptDev.x);
    int oldY = SetScrollPos(SB_VERT, ptDev.y);
    ScrollWindow(oldX - ptDev.x, oldY - ptDev.y);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_nMapMode > 0)
        pDC->SetMapMode(m_nMapMode);
    CPoint origin(0, 0);
    if (!pDC->IsPrinting()) {
        CPoint scrolled = GetDeviceScrollPosition();
        origin = CPoint(-scrolled.x, -scrolled.y);
        CRect client;
        GetClientRect(&client);
        if (m_bCenter && m_totalDev.cx < client.Width())
            origin.x = classlib::Coord((client.Width() - m_totalDev.cx) / 2);
        if (m_bCenter && m_totalDev.cy < client.Height())
            origin.y = classlib::Coord((client.Height() - m_totalDev.cy) / 2);
    }
    pDC->SetViewportOrg(origin);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::UpdateBars()
{
    // Showing or hiding a bar resizes the client area, which comes back here.
    if (m_bInsideUpdate || !m_nMapMode)
        return;
    m_bInsideUpdate = TRUE;

    // The client area without the bars this view may have added.
    DWORD style = GetStyle();
    CRect client;
    GetClientRect(&client);
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    int width = client.Width() + ((style & WS_VSCROLL) ? barWidth : 0);
    int height = client.Height() + ((style & WS_HSCROLL) ? barHeight : 0);
    if (width <= barWidth || height <= barHeight) {
        // No room for a bar: a view that shows at all shows none.
        if (client.right > 0 && client.bottom > 0)
            ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
        m_bInsideUpdate = FALSE;
        return;
    }

    // A bar in one direction takes room from the other, which may then
    // need its bar too.
    int rangeX = m_totalDev.cx - width;
    int rangeY = m_totalDev.cy - height;
    bool needH = rangeX > 0;
    if (needH)
        rangeY += barHeight;
    bool needV = rangeY > 0;
    if (needV)
        rangeX += barWidth;
    if (needV && !needH && rangeX > 0) {
        needH = true;
        rangeY += barHeight;
    }

    CPoint position = GetDeviceScrollPosition();
    CPoint wanted(needH ? std::min<int>(position.x, rangeX) : 0,
                  needV ? std::min<int>(position.y, rangeY) : 0);
    if (wanted != position)
        ScrollToDevicePosition(wanted);

    ::ShowScrollBar(m_hWnd, SB_HORZ, needH);
    if (needH)
        SetScrollRange(SB_HORZ, 0, rangeX, TRUE);
    ::ShowScrollBar(m_hWnd, SB_VERT, needV);
    if (needV)
        SetScrollRange(SB_VERT, 0, rangeY, TRUE);
    m_bInsideUpdate = FALSE;
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    int x = GetScrollPos(SB_HORZ);
    int y = GetScrollPos(SB_VERT);
    int newX = ScrolledPosition(LOBYTE(nScrollCode), x, nPos, m_lineDev.cx, m_pageDev.cx);
    int newY = ScrolledPosition(HIBYTE(nScrollCode), y, nPos, m_lineDev.cy, m_pageDev.cy);
    BOOL scrolled = OnScrollBy(CSize(newX - x, newY - y), bDoScroll);
    if (scrolled && bDoScroll)
        UpdateWindow();
    return scrolled;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    // Only a direction with a bar scrolls.
    int x = GetScrollPos(SB_HORZ);
    int y = GetScrollPos(SB_VERT);
    int newX = Clamped(x + sizeScroll.cx, ScrollLimit(m_hWnd, SB_HORZ));
    int newY = Clamped(y + sizeScroll.cy, ScrollLimit(m_hWnd, SB_VERT));
    if (newX == x && newY == y)
        return FALSE;
    if (bDoScroll)
        ScrollToDevicePosition(CPoint(newX, newY));
    return TRUE;
}

void CScrollView::OnSize(UINT, int, int)
{
    Default();
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A scroll-bar control of the view's own scrolls nothing here.
    if (pScrollBar)
        return;
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar)
        return;
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

// Form views

namespace {

// The dialog procedure of every form view: its object's map has had each
// message first. The dialog manager gives the first control the focus.
BOOL FormViewDlgProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

} // namespace

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
ON_WM_CREATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwRequestedStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       void* pContext)
{
    m_pCreateContext = static_cast<CCreateContext*>(pContext);
    AfxHookWindowCreate(this);
    HWND made = ::CreateDialogParam(GetResourceModule(), m_lpszTemplateName,
                                    pParentWnd ? pParentWnd->m_hWnd : HWND(), FormViewDlgProc, 0);
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy(); // no window ever came to delete the view
        return FALSE;
    }
    if (!made)
        return FALSE; // its window went, and the view with it
    m_pCreateContext = nullptr;
    if (!(GetStyle() & WS_CHILD)) {
        // A form is a pane inside its parent; a top-level template is refused.
        DestroyWindow();
        return FALSE;
    }

    // The template's size is the total; the border is the one asked for.
    CRect templateRect;
    GetWindowRect(&templateRect);
    ModifyStyle(WS_BORDER | WS_CAPTION, dwRequestedStyle & (WS_BORDER | WS_CAPTION), SWP_FRAMECHANGED);
    ::SetWindowWord(m_hWnd, GWW_ID, static_cast<WORD>(nID));
    SetScrollSizes(MM_TEXT, templateRect.Size());
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwRequestedStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The dialog manager's creation record carries no context: the view's
    // document comes from the one Create was given.
    CREATESTRUCT withContext = *lpCreateStruct;
    withContext.lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(&withContext);
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    // The frames' accelerators come before the dialog keys, which would
    // take them.
    for (CWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame())
        if (frame->PreTranslateMessage(pMsg))
            return TRUE;
    if (!::GetWindow(m_hWnd, GW_CHILD))
        return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CFormView::SaveFocusControl()
{
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(m_hWnd, focus)) {
        m_hWndFocus = focus;
        return TRUE;
    }
    return FALSE;
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (!bActivate)
        SaveFocusControl();
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd)
{
    if (nState == WA_INACTIVE)
        SaveFocusControl();
    CScrollView::OnActivateFrame(nState, pFrameWnd);
}

void CFormView::OnSetFocus(CWnd*)
{
    if (m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus)) {
        ::SetFocus(m_hWndFocus);
        return;
    }
    // Gone or never known: the dialog's own choice.
    m_hWndFocus = HWND();
    Default();
}
