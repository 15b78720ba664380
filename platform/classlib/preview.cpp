// Print preview: the preview context, which draws a printer's page on the
// screen at a scale.
#include "classlib/preview.h"

#include "win/text.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>

IMPLEMENT_DYNAMIC(CPreviewDC, CDC)

namespace {

// The ratio a / b with both terms within what a mapping extent holds, as
// near the exact ratio as that allows.
void FitExtents(long long& a, long long& b)
{
    long long divisor = std::gcd(a, b);
    if (divisor > 1) {
        a /= divisor;
        b /= divisor;
    }
    while (std::llabs(a) > 0x7FFF || std::llabs(b) > 0x7FFF) {
        a /= 2;
        b /= 2;
    }
    if (a == 0)
        a = 1;
    if (b == 0)
        b = 1;
}

} // namespace

CPreviewDC::CPreviewDC()
{
    m_bPrinting = TRUE;
}

void CPreviewDC::SetScaleRatio(int nNumerator, int nDenominator)
{
    m_nScaleNum = nNumerator;
    m_nScaleDen = nDenominator > 0 ? nDenominator : 1;
    MirrorMappingMode();
}

void CPreviewDC::SetTopLeftOffset(CSize sizeTop)
{
    m_sizeTopLeft = sizeTop;
    MirrorMappingMode();
}

void CPreviewDC::PrinterDPtoScreenDP(POINT* lpPoint) const
{
    lpPoint->x = static_cast<std::int16_t>(::MulDiv(lpPoint->x, m_nScaleNum, m_nScaleDen) + m_sizeTopLeft.cx);
    lpPoint->y = static_cast<std::int16_t>(::MulDiv(lpPoint->y, m_nScaleNum, m_nScaleDen) + m_sizeTopLeft.cy);
}

void CPreviewDC::ClipToPage()
{
    if (!m_hDC || !m_hAttribDC)
        return;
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
    if (!m_hDC || !m_hAttribDC || m_hDC == m_hAttribDC)
        return;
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
    FitExtents(windowX, viewportX);
    FitExtents(windowY, viewportY);
    PrinterDPtoScreenDP(&viewportOrg);
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetWindowExt(m_hDC, static_cast<int>(windowX), static_cast<int>(windowY));
    ::SetViewportExt(m_hDC, static_cast<int>(viewportX), static_cast<int>(viewportY));
    ::SetViewportOrg(m_hDC, viewportOrg.x, viewportOrg.y);
    ::SetWindowOrg(m_hDC, windowOrg.x, windowOrg.y);
}

template <class Set> auto CPreviewDC::OnPrinter(Set&& set)
{
    auto previous = set(m_hAttribDC);
    MirrorMappingMode();
    return previous;
}

BOOL CPreviewDC::RestoreDC(int savedDC)
{
    BOOL restored = CDC::RestoreDC(savedDC);
    MirrorMappingMode();
    return restored;
}

int CPreviewDC::SetMapMode(int mode)
{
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
    int kind = ::SelectClipRgn(m_hAttribDC, handle);
    if (!m_hDC || m_hDC == m_hAttribDC)
        return kind;
    ::SelectClipRgn(m_hDC, HRGN());
    if (handle) {
        RECT box{};
        ::GetRgnBox(handle, &box);
        POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
        for (POINT& corner : corners)
            PrinterDPtoScreenDP(&corner);
        HRGN scaled = ::CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        ::SelectClipRgn(m_hDC, scaled);
        ::DeleteObject(scaled);
    }
    ClipToPage();
    return kind;
}
