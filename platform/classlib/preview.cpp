// Print preview: the preview context, which draws a printer's page on the
// screen at a scale.
#include "classlib/preview.h"

#include "classlib/app.h"
#include "classlib/bars.h"
#include "classlib/ddx.h"
#include "classlib/frameworkids.h"
#include "classlib/print.h"

#include "win/scrollcalls.h"
#include "win/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

IMPLEMENT_DYNAMIC(CPreviewDC, CDC)

namespace {

// The ratio a / b with both terms within what a mapping extent holds, as
// near the exact ratio as that allows.
void FitExtents(long long& a, long long& b)
{
    // Dividing by the gcd first keeps an exact ratio exact, for example 100000/50000 becomes 2/1.
    // gcd(0, 0) is 0, so zero terms skip this step.
    long long divisor = std::gcd(a, b);
    if (divisor > 1) {
        a /= divisor;
        b /= divisor;
    }
    // Halving both terms keeps the ratio roughly the same. For example, 70001/3 gives 35000/1 and
    // then 17500/0; the zero is then raised to 1.
    while (std::llabs(a) > 0x7FFF || std::llabs(b) > 0x7FFF) {
        a /= 2;
        b /= 2;
    }
    // Halving can drive the smaller term to 0, and a zero extent is not usable, so it becomes 1.
    if (a == 0)
        a = 1;
    if (b == 0)
        b = 1;
}

} // namespace

CPreviewDC::CPreviewDC()
{
    // View code drawing through this context sees it as a printing context.
    m_bPrinting = TRUE;
}

void CPreviewDC::SetScaleRatio(int nNumerator, int nDenominator)
{
    m_nScaleNum = nNumerator;
    // A zero or negative denominator becomes 1, so the MulDiv calls never divide by zero. The
    // numerator is not checked.
    m_nScaleDen = nDenominator > 0 ? nDenominator : 1;
    // Every change of scale or offset rebuilds the screen's mapping from the printer's.
    MirrorMappingMode();
}

void CPreviewDC::SetTopLeftOffset(CSize sizeTop)
{
    m_sizeTopLeft = sizeTop;
    MirrorMappingMode();
}

void CPreviewDC::PrinterDPtoScreenDP(POINT* lpPoint) const
{
    // The printer device point is scaled by num/den and then shifted to the page's top-left corner
    // on the screen. For example, x 800 at 1/4 with offset 10 gives 210.
    lpPoint->x = static_cast<std::int16_t>(::MulDiv(lpPoint->x, m_nScaleNum, m_nScaleDen) + m_sizeTopLeft.cx);
    lpPoint->y = static_cast<std::int16_t>(::MulDiv(lpPoint->y, m_nScaleNum, m_nScaleDen) + m_sizeTopLeft.cy);
}

void CPreviewDC::ClipToPage()
{
    // Without both contexts there is no printer page to map onto the screen.
    if (!m_hDC || !m_hAttribDC)
        return;
    // The printable area in printer pixels, read from the printer (attribute) context.
    POINT corners[2] = {{0, 0},
                        {static_cast<std::int16_t>(::GetDeviceCaps(m_hAttribDC, HORZRES)),
                         static_cast<std::int16_t>(::GetDeviceCaps(m_hAttribDC, VERTRES))}};
    for (POINT& corner : corners)
        PrinterDPtoScreenDP(&corner);
    ::DPtoLP(m_hDC, corners, 2);
    ::IntersectClipRect(m_hDC, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void CPreviewDC::SetAttribDC(HDC dc)
{
    CDC::SetAttribDC(dc);
    // Swapping either context means the screen mapping must be derived again.
    MirrorMappingMode();
}

void CPreviewDC::SetOutputDC(HDC dc)
{
    CDC::SetOutputDC(dc);
    MirrorMappingMode();
}

void CPreviewDC::ReleaseOutputDC()
{
    CDC::ReleaseOutputDC();
}

void CPreviewDC::MirrorMappingMode()
{
    // There is nothing to mirror when a context is missing or both handles are the same.
    if (!m_hDC || !m_hAttribDC || m_hDC == m_hAttribDC)
        return;
    // The printer's current mapping, which the view set, is the source of truth.
    CSize windowExt(::GetWindowExt(m_hAttribDC));
    CSize viewportExt(::GetViewportExt(m_hAttribDC));
    CPoint windowOrg(::GetWindowOrg(m_hAttribDC));
    CPoint viewportOrg(::GetViewportOrg(m_hAttribDC));
    // A printer pixel is num / den screen pixels: the viewport grows by
    // num while the window grows by den.
    long long windowX = static_cast<long long>(windowExt.cx) * m_nScaleDen;
    long long viewportX = static_cast<long long>(viewportExt.cx) * m_nScaleNum;
    long long windowY = static_cast<long long>(windowExt.cy) * m_nScaleDen;
    long long viewportY = static_cast<long long>(viewportExt.cy) * m_nScaleNum;
    // For example, extents 1000 and 1000 at scale 1/4 give window 4000 and viewport 1000, which
    // reduce to 4 and 1. Each reduced pair must fit a 16-bit extent.
    FitExtents(windowX, viewportX);
    FitExtents(windowY, viewportY);
    // The viewport origin is in printer device units, so it moves with the page like any printer
    // point. The window origin is logical and is copied unchanged.
    PrinterDPtoScreenDP(&viewportOrg);
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetWindowExt(m_hDC, static_cast<int>(windowX), static_cast<int>(windowY));
    ::SetViewportExt(m_hDC, static_cast<int>(viewportX), static_cast<int>(viewportY));
    ::SetViewportOrg(m_hDC, viewportOrg.x, viewportOrg.y);
    ::SetWindowOrg(m_hDC, windowOrg.x, windowOrg.y);
}

template <class Set> auto CPreviewDC::OnPrinter(Set&& set)
{
    // The mapping change goes to the printer context first, and then the screen copies it. The
    // caller gets the setter's previous value.
    auto previous = set(m_hAttribDC);
    MirrorMappingMode();
    return previous;
}

BOOL CPreviewDC::RestoreDC(int savedDC)
{
    BOOL restored = CDC::RestoreDC(savedDC);
    // Restoring can change the printer's mapping, so the screen follows it.
    MirrorMappingMode();
    return restored;
}

int CPreviewDC::SetMapMode(int mode)
{
    // Each mapping setter below goes through OnPrinter, so the view's mapping calls reach both
    // contexts.
    return OnPrinter([&](HDC printer) { return ::SetMapMode(printer, mode); });
}

CPoint CPreviewDC::SetViewportOrg(int x, int y)
{
    return CPoint(OnPrinter([&](HDC printer) { return ::SetViewportOrg(printer, x, y); }));
}

CPoint CPreviewDC::OffsetViewportOrg(int dx, int dy)
{
    return CPoint(OnPrinter([&](HDC printer) { return ::OffsetViewportOrg(printer, dx, dy); }));
}

CSize CPreviewDC::SetViewportExt(int cx, int cy)
{
    return CSize(OnPrinter([&](HDC printer) { return ::SetViewportExt(printer, cx, cy); }));
}

CSize CPreviewDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return CSize(
        OnPrinter([&](HDC printer) { return ::ScaleViewportExt(printer, xNum, xDenom, yNum, yDenom); }));
}

CPoint CPreviewDC::SetWindowOrg(int x, int y)
{
    return CPoint(OnPrinter([&](HDC printer) { return ::SetWindowOrg(printer, x, y); }));
}

CPoint CPreviewDC::OffsetWindowOrg(int dx, int dy)
{
    return CPoint(OnPrinter([&](HDC printer) { return ::OffsetWindowOrg(printer, dx, dy); }));
}

CSize CPreviewDC::SetWindowExt(int cx, int cy)
{
    return CSize(OnPrinter([&](HDC printer) { return ::SetWindowExt(printer, cx, cy); }));
}

CSize CPreviewDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return CSize(
        OnPrinter([&](HDC printer) { return ::ScaleWindowExt(printer, xNum, xDenom, yNum, yDenom); }));
}

int CPreviewDC::SelectClipRgn(CRgn* region)
{
    // A region is in device units: the printer's as given, the screen's
    // its bounding box scaled, within the page.
    HRGN handle(region ? region->m_hObject : HGDIOBJ());
    // The caller gets the printer's result, because the region is meant for the printer.
    int kind = ::SelectClipRgn(m_hAttribDC, handle);
    if (!m_hDC || m_hDC == m_hAttribDC)
        return kind;
    ::SelectClipRgn(m_hDC, HRGN());
    if (handle) {
        // Only the bounding box is mapped, so a non-rectangular region becomes a rectangle on the
        // screen.
        RECT box{};
        ::GetRgnBox(handle, &box);
        POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
        for (POINT& corner : corners)
            PrinterDPtoScreenDP(&corner);
        HRGN scaled = ::CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        ::SelectClipRgn(m_hDC, scaled);
        ::DeleteObject(scaled);
    }
    // The page clip is applied last in every case, so drawing stays within the paper.
    ClipToPage();
    return kind;
}

BOOL CPreviewDC::TextOut(int x, int y, LPCSTR text, int count)
{
    // A negative count becomes 0, which takes the plain base drawing path.
    return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(std::max(count, 0)), nullptr);
}

BOOL CPreviewDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                            const int* widths)
{
    // Explicit widths, empty text, or a missing or shared context leave the call to the base class
    // unchanged.
    if (widths || count == 0 || !m_hDC || !m_hAttribDC || m_hDC == m_hAttribDC)
        return CDC::ExtTextOut(x, y, options, rect, text, count, widths);
    // The advances from the printer's extents of each leading part, so
    // that kerning-free rounding adds up as it does on paper.
    std::vector<int> advances(count);
    int before = 0;
    // Each advance is the growth of the printer's extent. For example, extents 20, 38 and 59 give
    // advances 20, 18 and 21, which add up to the printer's 59. The screen's logical units mirror
    // the printer's, so these widths apply directly.
    for (UINT i = 0; i < count; ++i) {
        int extent = CSize(::GetTextExtent(m_hAttribDC, text, static_cast<int>(i + 1))).cx;
        advances[i] = extent - before;
        before = extent;
    }
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, advances.data());
}

// ---- The preview's view ------------------------------------------------------

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The space around and between pages, and the depth of a page's shadow.
constexpr int PageGap = 8;
constexpr int ShadowDepth = 3;
// How far a line of scrolling moves a zoomed page.
constexpr int ScrollLine = 16;

// A scale ratio as a CSize: cx is the numerator and cy the denominator, both fitted into 16-bit
// extents. PageSize and SetScaleRatio read this pair.
CSize Reduced(long long num, long long den)
{
    FitExtents(num, den);
    return CSize(static_cast<int>(num), static_cast<int>(den));
}

} // namespace

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView()
{
    delete m_pPreviewDC;
    m_dcPrint.Detach(); // the print information deletes the printer's context
    delete m_pPreviewInfo;
    delete m_pPreviewState;
}

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    m_pPrintView = pPrintView;
    // This view owns the print information for the life of the preview; the destructor deletes it.
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    // A FALSE return leaves the caller to end the preview. A preparation that succeeds without a
    // printer context also fails.
    if (!m_pPrintView->OnPreparePrinting(m_pPreviewInfo) || !m_pPreviewInfo->m_pPD->m_pd.hDC)
        return FALSE;
    m_dcPrint.Attach(m_pPreviewInfo->m_pPD->m_pd.hDC);
    m_dcPrint.m_bPrinting = TRUE;
    m_pPreviewDC = new CPreviewDC;
    // The printer is the attribute context for measuring and mapping. OnDraw sets the screen
    // output context for each page.
    m_pPreviewDC->SetAttribDC(m_dcPrint.m_hDC);
    m_pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);

    // The printer's resolution is kept so the fully zoomed page can be shown at its true size.
    m_sizePrinterPPI = CSize(m_dcPrint.GetDeviceCaps(LOGPIXELSX), m_dcPrint.GetDeviceCaps(LOGPIXELSY));
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages;
    // The page count is kept within 1 to m_nMaxPages.
    if (m_nPages == 0)
        m_nPages = 1;
    else if (m_nPages > m_nMaxPages)
        m_nPages = m_nMaxPages;
    // This count is remembered so that zooming back out restores it.
    m_nZoomOutPages = m_nPages;
    // The start page is kept within the document's range. For example, a current page of 0 with
    // pages 1 to 10 starts at 1.
    UINT first = std::max(m_pPreviewInfo->m_nCurPage, m_pPreviewInfo->GetMinPage());
    SetCurrentPage(std::min(first, m_pPreviewInfo->GetMaxPage()), TRUE);
    return TRUE;
}

UINT CPreviewView::LastPageShown() const
{
    // For example, current page 5 with 2 pages and a last page of 5 gives 6, which steps back to
    // 5. The result is never below the current page.
    UINT last = m_nCurrentPage + m_nPages - 1;
    while (last > m_nCurrentPage && !HasPage(last))
        --last;
    return last;
}

BOOL CPreviewView::HasPage(UINT nPage) const
{
    return nPage >= m_pPreviewInfo->GetMinPage() && nPage <= m_pPreviewInfo->GetMaxPage();
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL bClearRatios)
{
    m_nCurrentPage = nPage;
    // Only the scroll position is reset here.
    if (bClearRatios)
        m_ptScroll = CPoint();
    // The layout comes before the description and repaint, which both read it.
    PositionPages();
    ShowPageDescription();
    Invalidate(TRUE);
}

CSize CPreviewView::FitRatio(const CSize& area) const
{
    // The paper size is the printable area in printer pixels.
    CSize paper(m_dcPrint.GetDeviceCaps(HORZRES), m_dcPrint.GetDeviceCaps(VERTRES));
    if (paper.cx <= 0 || paper.cy <= 0)
        return CSize(1, 1);
    if (area.cx <= 0 || area.cy <= 0)
        return CSize(1, paper.cx); // no room: a page of a pixel
    // The narrower of the two fits decides.
    if (static_cast<long long>(area.cx) * paper.cy < static_cast<long long>(area.cy) * paper.cx)
        return Reduced(area.cx, paper.cx);
    return Reduced(area.cy, paper.cy);
}

CSize CPreviewView::PageSize(const CSize& ratio) const
{
    // Both axes use one ratio, so the page keeps the paper's proportions.
    return CSize(::MulDiv(m_dcPrint.GetDeviceCaps(HORZRES), ratio.cx, ratio.cy),
                 ::MulDiv(m_dcPrint.GetDeviceCaps(VERTRES), ratio.cx, ratio.cy));
}

void CPreviewView::PositionPages()
{
    // Before the window exists or the print information is set, there is nothing to lay out.
    if (!m_hWnd || !m_pPreviewInfo)
        return;
    CRect client;
    GetClientRect(&client);
    int pages = static_cast<int>(m_nPages);
    // The width is split into equal slots with gaps between them. For example, 800 wide with 2
    // pages gives (800-24)/2 = 388. A tiny window can give a slot of 0 or less, which FitRatio
    // handles.
    CSize slot((client.Width() - (pages + 1) * PageGap) / pages, client.Height() - 2 * PageGap);
    CSize fit = FitRatio(slot);
    CSize ratio = fit;
    if (m_nZoomState != ZOOM_OUT) {
        // Zoomed in: the page at its true size on the screen; half-way
        // between the two before that.
        CClientDC screen(this);
        // True size is screen dpi over printer dpi: 96/600 reduces to 4/25. Only the horizontal
        // resolutions are used, for both axes.
        CSize trueSize = Reduced(screen.GetDeviceCaps(LOGPIXELSX), m_sizePrinterPPI.cx);
        // The middle state is the mean of the two ratios, (f.cx*t.cy + t.cx*f.cy) / (2*f.cy*t.cy).
        // For example, 5/66 and 4/25 give 389/3300.
        ratio = m_nZoomState == ZOOM_IN ? trueSize
                                        : Reduced(static_cast<long long>(fit.cx) * trueSize.cy +
                                                      static_cast<long long>(trueSize.cx) * fit.cy,
                                                  2LL * fit.cy * trueSize.cy);
    }
    // Every page shares one size and one ratio.
    CSize size = PageSize(ratio);
    for (int i = 0; i < pages; ++i) {
        // Each page centred in its slot; a page larger than the window
        // starts at the gap and scrolls.
        int left = PageGap + i * (slot.cx + PageGap) + std::max(0, (slot.cx - size.cx) / 2);
        int top = PageGap + std::max(0, (slot.cy - size.cy) / 2);
        m_pageInfo[i].rectScreen = CRect(left, top, left + size.cx, top + size.cy);
        m_pageInfo[i].sizeScaleRatio = ratio;
    }
    // The scroll ranges depend on the new rectangles, so they are updated after them.
    UpdateScrollBars();
}

void CPreviewView::UpdateScrollBars()
{
    CRect client;
    GetClientRect(&client);
    // Only the first page is measured, because a zoomed view shows one page. The trailing gap is
    // included.
    CSize total(m_pageInfo[0].rectScreen.right + PageGap, m_pageInfo[0].rectScreen.bottom + PageGap);
    bool zoomed = m_nZoomState != ZOOM_OUT;
    // Zoomed out, both ranges are 0. Clamping keeps an earlier position valid after a resize or a
    // zoom change.
    int rangeX = zoomed ? std::max(0, total.cx - client.Width()) : 0;
    int rangeY = zoomed ? std::max(0, total.cy - client.Height()) : 0;
    m_ptScroll.x = std::clamp<int>(m_ptScroll.x, 0, rangeX);
    m_ptScroll.y = std::clamp<int>(m_ptScroll.y, 0, rangeY);
    ::SetScrollRange(m_hWnd, SB_HORZ, 0, rangeX, FALSE);
    ::SetScrollRange(m_hWnd, SB_VERT, 0, rangeY, FALSE);
    ::SetScrollPos(m_hWnd, SB_HORZ, m_ptScroll.x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, m_ptScroll.y, TRUE);
}

void CPreviewView::ScrollTo(CPoint point)
{
    // The point may be out of range; UpdateScrollBars clamps it.
    m_ptScroll = point;
    UpdateScrollBars();
    Invalidate(TRUE);
}

void CPreviewView::SetZoomState(UINT nNewState, UINT nPage, CPoint point)
{
    // States are ordered from ZOOM_OUT up to ZOOM_IN and stepped by one. Unknown states and a
    // repeat of the current state are ignored.
    if (nNewState > ZOOM_IN || nNewState == m_nZoomState)
        return;
    // Where the point lies on its page, as a part of the page.
    const CRect& before =
        m_pageInfo[nPage - m_nCurrentPage < m_nPages ? nPage - m_nCurrentPage : 0].rectScreen;
    // For example, a click at x 300 on a page starting at 100 that is 400 wide is 0.5 across. A
    // zero-width page gives 0.
    double partX = before.Width() ? (point.x + m_ptScroll.x - before.left) / double(before.Width()) : 0;
    double partY = before.Height() ? (point.y + m_ptScroll.y - before.top) / double(before.Height()) : 0;

    m_nZoomState = nNewState;
    // A zoomed view shows a single page.
    m_nPages = nNewState == ZOOM_OUT ? m_nZoomOutPages : 1;
    // Zooming in makes the clicked page current. Zooming out with empty slots moves the group
    // back: pages 1 to 7, current 7, 2 pages gives 6 and 7.
    if (nNewState != ZOOM_OUT)
        m_nCurrentPage = nPage;
    else if (m_nCurrentPage + m_nPages - 1 > LastPageShown() && m_nCurrentPage > m_pPreviewInfo->GetMinPage())
        m_nCurrentPage = std::max(m_pPreviewInfo->GetMinPage(), m_nCurrentPage - (m_nPages - 1));
    // The scroll is reset before the layout so the old position is not clamped against new sizes.
    m_ptScroll = CPoint();
    PositionPages();
    const CRect& after = m_pageInfo[0].rectScreen;
    // The same fraction of the page is placed under the point. For example, 0.5 of a page starting
    // at 8 and 1600 wide, under x 300, scrolls to 508 before clamping.
    ScrollTo(CPoint(static_cast<int>(after.left + partX * after.Width()) - point.x,
                    static_cast<int>(after.top + partY * after.Height()) - point.y));
    ShowPageDescription();
}

void CPreviewView::ShowPageDescription()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !m_pPreviewInfo)
        return;
    // "Page %u" for one page, "Pages %u-%u" for two.
    CString formats = m_pPreviewInfo->m_strPageDesc;
    int newline = formats.Find('\n');
    CString one = newline < 0 ? formats : formats.Left(newline);
    CString two = newline < 0 ? formats : formats.Mid(newline + 1);
    // Anything after a second newline is dropped.
    if (int end = two.Find('\n'); end >= 0)
        two = two.Left(end);
    CString text;
    UINT last = LastPageShown();
    // The two-page form is used only when a second page really exists.
    if (last > m_nCurrentPage)
        text.Format(two, m_nCurrentPage, last);
    else
        text.Format(one, m_nCurrentPage);
    frame->SetMessageText(text);
}

BOOL CPreviewView::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnDraw paints all of the window
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBrush workspace(::GetSysColor(COLOR_APPWORKSPACE));
    pDC->FillRect(&client, &workspace);
    // Without a preview context, only the empty workspace is drawn.
    if (!m_pPreviewDC)
        return;
    CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
    CBrush paper(RGB(255, 255, 255));
    CBrush edge(RGB(0, 0, 0));
    for (UINT i = 0; i < m_nPages; ++i) {
        UINT page = m_nCurrentPage + i;
        // Slots past the document's end stay as workspace.
        if (!HasPage(page))
            break;
        CRect rect = m_pageInfo[i].rectScreen;
        // Page rectangles are in scrolled content coordinates; subtracting the scroll gives window
        // positions.
        rect.OffsetRect(-m_ptScroll.x, -m_ptScroll.y);
        CRect below = rect;
        below.OffsetRect(ShadowDepth, ShadowDepth);
        pDC->FillRect(&below, &shadow);
        pDC->FillRect(&rect, &paper);
        CRect frame = rect;
        frame.InflateRect(1, 1);
        pDC->FrameRect(&frame, &edge);

        // The page drawn by the view's own printing steps, on the screen.
        int savedScreen = pDC->SaveDC();
        // The output context is set before the scale and offset, so that MirrorMappingMode finds
        // both contexts.
        m_pPreviewDC->SetOutputDC(pDC->m_hDC);
        int savedPrinter = ::SaveDC(m_dcPrint.m_hDC);
        m_pPreviewDC->SetScaleRatio(m_pageInfo[i].sizeScaleRatio.cx, m_pageInfo[i].sizeScaleRatio.cy);
        m_pPreviewDC->SetTopLeftOffset(CSize(rect.left, rect.top));
        m_pPreviewDC->ClipToPage();
        // The view sees the page number as it would while printing.
        m_pPreviewInfo->m_nCurPage = page;
        m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
        // OnPrepareDC's m_bContinuePrinting decides whether this page exists.
        bool more = m_pPreviewInfo->m_bContinuePrinting != FALSE;
        if (more) {
            // The drawing rectangle is the whole printable area in the printer's logical units, as
            // in the print loop.
            m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_dcPrint.GetDeviceCaps(HORZRES),
                                               m_dcPrint.GetDeviceCaps(VERTRES));
            m_dcPrint.DPtoLP(&m_pPreviewInfo->m_rectDraw);
            m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
        }
        // The screen is released before the printer's state is restored.
        m_pPreviewDC->ReleaseOutputDC();
        ::RestoreDC(m_dcPrint.m_hDC, savedPrinter);
        pDC->RestoreDC(savedScreen);
        // A page that does not exist marks the document's end. For example, with the default
        // maximum, a 3-page document sets the maximum to 3 while drawing page 4. A page equal to
        // the minimum leaves the maximum as it is.
        if (!more) {
            // The document ends before this page: it is the last one known.
            if (page > m_pPreviewInfo->GetMinPage()) {
                m_pPreviewInfo->SetMaxPage(page - 1);
                if (page == m_nCurrentPage)
                    SetCurrentPage(page - 1, TRUE);
                else
                    ShowPageDescription();
            }
            break;
        }
    }
}

void CPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CPreviewView::OnSize(UINT, int, int)
{
    // The layout and scroll ranges depend on the client size.
    PositionPages();
    Invalidate(TRUE);
}

void CPreviewView::OnPreviewClose()
{
    // The printing view ends the preview; this view is gone afterwards.
    m_pPrintView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(), this);
}

void CPreviewView::OnPreviewPrint()
{
    // The frame is taken first, because closing destroys this view.
    CFrameWnd* frame = GetParentFrame();
    OnPreviewClose();
    if (frame)
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage()
{
    // Next moves by one page, and only while a page beyond those shown exists.
    if (HasPage(LastPageShown() + 1))
        SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > m_pPreviewInfo->GetMinPage())
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnNumPageChange()
{
    if (m_nZoomState != ZOOM_OUT)
        return;
    // This toggles between one and two pages, with two capped at m_nMaxPages. The application
    // keeps the choice for the next preview.
    m_nPages = m_nPages == 1 ? std::min<UINT>(2, m_nMaxPages) : 1;
    m_nZoomOutPages = m_nPages;
    if (CWinApp* app = AfxGetProgramApp())
        app->m_nNumPreviewPages = m_nPages;
    // The page is kept, but the layout is redone for the new count.
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnZoomIn()
{
    CRect client;
    GetClientRect(&client);
    // The zoom centres on the middle of the window. At ZOOM_IN, SetZoomState ignores the step.
    SetZoomState(m_nZoomState + 1, m_nCurrentPage, client.CenterPoint());
}

void CPreviewView::OnZoomOut()
{
    // This guard keeps the state from stepping below ZOOM_OUT.
    if (m_nZoomState == ZOOM_OUT)
        return;
    CRect client;
    GetClientRect(&client);
    SetZoomState(m_nZoomState - 1, m_nCurrentPage, client.CenterPoint());
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasPage(LastPageShown() + 1));
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    CString text;
    // The label names the mode a press switches to.
    AfxFormatString1(text, m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE, nullptr);
    pCmdUI->SetText(text);
    // Two pages are allowed only zoomed out, and only when the document has more than one page or
    // two are showing so one can return.
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 &&
                   (m_pPreviewInfo->GetMaxPage() > m_pPreviewInfo->GetMinPage() || m_nPages > 1));
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_OUT);
}

void CPreviewView::OnLButtonDown(UINT, CPoint point)
{
    // A click on a page zooms in there; fully zoomed, a click zooms out.
    if (m_nZoomState == ZOOM_IN) {
        SetZoomState(ZOOM_OUT, m_nCurrentPage, point);
        return;
    }
    for (UINT i = 0; i < m_nPages; ++i) {
        CRect rect = m_pageInfo[i].rectScreen;
        // The hit test uses window positions, so the scroll is removed.
        rect.OffsetRect(-m_ptScroll.x, -m_ptScroll.y);
        if (HasPage(m_nCurrentPage + i) && rect.PtInRect(point)) {
            SetZoomState(m_nZoomState + 1, m_nCurrentPage + i, point);
            return;
        }
    }
}

namespace {

// The new scroll position a scroll-bar action asks for.
int Scrolled(UINT code, UINT thumb, int position, int page)
{
    // A line is ScrollLine pixels and a page is one client width or height. Out-of-range results
    // are clamped by ScrollTo.
    switch (code) {
    case SB_LINEUP:
        return position - ScrollLine;
    case SB_LINEDOWN:
        return position + ScrollLine;
    case SB_PAGEUP:
        return position - page;
    case SB_PAGEDOWN:
        return position + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return static_cast<int>(thumb);
    default:
        return position;
    }
}

} // namespace

void CPreviewView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    ScrollTo(CPoint(Scrolled(nSBCode, nPos, m_ptScroll.x, client.Width()), m_ptScroll.y));
}

void CPreviewView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    ScrollTo(CPoint(m_ptScroll.x, Scrolled(nSBCode, nPos, m_ptScroll.y, client.Height())));
}

// ---- The view's part ---------------------------------------------------------

namespace {

// The frame as the preview wants it: no menu, no accelerators, no bars but
// the status bar; the replaced view hidden under another pane id.
void EnterPreviewMode(CFrameWnd* frame, CView* replaced, CPrintPreviewState* state)
{
    // The menu and accelerators are saved in the state so LeavePreviewMode can restore them.
    state->hMenu = ::GetMenu(frame->m_hWnd);
    ::SetMenu(frame->m_hWnd, HMENU());
    state->hAccelTable = frame->m_hAccelTable;
    frame->m_hAccelTable = HACCEL();
    for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Only windows with a permanent CWnd object are checked for being control bars.
        CWnd* bar = CWnd::FromHandlePermanent(child);
        // The status bar stays: it shows the pages' description.
        if (bar && bar->IsKindOf(RUNTIME_CLASS(CControlBar)) && bar->IsWindowVisible() &&
            bar->GetDlgCtrlID() != static_cast<int>(AFX_IDW_STATUS_BAR)) {
            frame->ShowControlBar(static_cast<CControlBar*>(bar), FALSE, FALSE);
            // Only the bars hidden here are recorded, so only those are shown again later.
            state->hiddenBars.push_back(child);
        }
    }
    if (replaced) {
        state->nIDMainPane = static_cast<UINT>(replaced->GetDlgCtrlID());
        ::SetWindowWord(replaced->m_hWnd, GWW_ID, static_cast<WORD>(AFX_IDW_PANE_SAVE));
        replaced->ShowWindow(SW_HIDE);
    }
}

// The frame as it was.
void LeavePreviewMode(CFrameWnd* frame, CPrintPreviewState* state)
{
    // The saved view is found by AFX_IDW_PANE_SAVE and given back its id.
    if (HWND saved = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_SAVE)) {
        ::SetWindowWord(saved, GWW_ID, static_cast<WORD>(state->nIDMainPane));
        ::ShowWindow(saved, SW_SHOW);
    }
    ::SetMenu(frame->m_hWnd, state->hMenu);
    frame->m_hAccelTable = state->hAccelTable;
    // Bars whose windows no longer map to a permanent CWnd are skipped.
    for (HWND bar : state->hiddenBars)
        if (CWnd* window = CWnd::FromHandlePermanent(bar))
            frame->ShowControlBar(static_cast<CControlBar*>(window), TRUE, FALSE);
    // The list is cleared so the same bars are not shown twice.
    state->hiddenBars.clear();
}

} // namespace

void CView::OnFilePrintPreview()
{
    // The state belongs to the preview's view once that exists; it is deleted here only on
    // failure.
    auto* state = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), state)) {
        delete state;
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_COMMAND_FAILURE, nullptr);
        internal::ShowProgramMessageBox(prompt, MB_ICONEXCLAMATION);
    }
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState)
{
    CFrameWnd* frame = GetParentFrame();
    // Only CPreviewView classes are accepted, because the created object is cast to one.
    if (!frame || !pPreviewViewClass || !pPreviewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)))
        return FALSE;
    auto* view = static_cast<CPreviewView*>(pPreviewViewClass->CreateObject());
    if (!view)
        return FALSE;
    // The active view is remembered so the end of the preview can reactivate it.
    pState->pViewActiveOld = frame->GetActiveView();
    EnterPreviewMode(frame, this, pState);

    auto* bar = new CDialogBar;
    // A failure after entering preview mode undoes it.
    if (!bar->Create(frame, nIDResource, CBRS_TOP, AFX_IDW_PREVIEW_BAR)) {
        delete bar;
        delete view;
        LeavePreviewMode(frame, pState);
        return FALSE;
    }
    bar->m_bAutoDelete = TRUE;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, CRect(), frame,
                      AFX_IDW_PANE_FIRST, nullptr)) {
        bar->DestroyWindow();
        LeavePreviewMode(frame, pState);
        return FALSE;
    }
    // The view owns the state and the bar from here on.
    view->m_pPreviewState = pState;
    view->m_pToolBar = bar;
    view->m_pOrigView = this;
    // A failed SetPrintView still counts as handled. The normal close restores the frame and
    // deletes the state along with the view, so the caller must not delete it too.
    if (!view->SetPrintView(pPrintView)) {
        view->OnPreviewClose();
        return TRUE;
    }
    // The view is activated and laid out before the toolbar updates and the frame repaints.
    frame->SetActiveView(view);
    frame->RecalcLayout();
    bar->OnUpdateCmdUI(frame, FALSE);
    frame->UpdateWindow();
    return TRUE;
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    // OnEndPrinting is skipped when no printer context was ever made.
    if (pInfo->m_pPD->m_pd.hDC)
        OnEndPrinting(pDC, pInfo);
    CFrameWnd* frame = pView->GetParentFrame();
    if (pView->m_pToolBar) {
        pView->m_pToolBar->DestroyWindow();
        pView->m_pToolBar = nullptr;
    }
    ::SetWindowWord(pView->m_hWnd, GWW_ID, 0);
    // The state is used before DestroyWindow, because the state goes away with the view.
    LeavePreviewMode(frame, pView->m_pPreviewState);
    frame->SetActiveView(pView->m_pPreviewState->pViewActiveOld);
    pView->DestroyWindow(); // the preview's view deletes itself
    frame->RecalcLayout();
    // The status bar returns to its idle text, replacing the page description.
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}
