// Mapping modes: window and viewport origins and extents, and the
// conversions between logical and device units, in integer arithmetic
// (products in 64 bits, quotients rounded to the nearest).
#include "dc.h"

#include "win/gdi.h"

#include <cstdlib>
#include <utility>

using namespace gdi;

namespace {

DWORD Pack(Point p)
{
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

bool Scalable(const DeviceContext& dc)
{
    return dc.state.mapMode == MM_ISOTROPIC || dc.state.mapMode == MM_ANISOTROPIC;
}

// Logical units per inch of the fixed modes.
int UnitsPerInch(int mode)
{
    switch (mode) {
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_LOENGLISH:
        return 100;
    case MM_HIENGLISH:
        return 1000;
    case MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

// In the isotropic mode a logical unit is as wide as it is high: the
// viewport extent shrinks in the direction that would stretch more.
void KeepIsotropic(DeviceContext& dc)
{
    DcState& s = dc.state;
    if (s.mapMode != MM_ISOTROPIC || s.windowExtent.x == 0 || s.windowExtent.y == 0)
        return;
    long long xScale = std::llabs(static_cast<long long>(s.viewportExtent.x) * s.windowExtent.y);
    long long yScale = std::llabs(static_cast<long long>(s.viewportExtent.y) * s.windowExtent.x);
    auto sign = [](int v) { return v < 0 ? -1 : 1; };
    if (xScale < yScale)
        s.viewportExtent.y = sign(s.viewportExtent.y) *
                             std::abs(MulDivRound(s.viewportExtent.x, s.windowExtent.y, s.windowExtent.x));
    else if (yScale < xScale)
        s.viewportExtent.x = sign(s.viewportExtent.x) *
                             std::abs(MulDivRound(s.viewportExtent.y, s.windowExtent.x, s.windowExtent.y));
}

// Sets one of the four mapping values; returns the old one packed, 0 on failure.
template <class Change> DWORD ChangeMapping(HDC hdc, const char* call, int x, int y, Change&& change)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return 0;
    Narrow(x, y);
    dc->Trace(call, x, y);
    Point previous;
    if (!change(*dc, previous))
        return 0;
    KeepIsotropic(*dc);
    return Pack(previous);
}

bool Unpack(DWORD packed, POINT* point)
{
    if (point)
        *point = MAKEPOINT(packed);
    return true;
}

} // namespace

int SetMapMode(HDC hdc, int mode)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    dc->Trace("SetMapMode", mode);
    DcState& s = dc->state;
    int previous = s.mapMode;
    if (mode == MM_TEXT) {
        s.windowExtent = s.viewportExtent = Point{1, 1};
    } else if (mode != MM_ANISOTROPIC && !(mode == MM_ISOTROPIC && previous == MM_ISOTROPIC)) {
        // A fixed unit is a length on the device: an inch is the device's
        // own pixels per inch (a printer's, not the screen's).
        int units = UnitsPerInch(mode);
        s.windowExtent = Point{units, units};
        s.viewportExtent = Point{GetDeviceCaps(hdc, LOGPIXELSX), -GetDeviceCaps(hdc, LOGPIXELSY)};
    }
    s.mapMode = mode;
    return previous;
}

int GetMapMode(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->state.mapMode : 0;
}

DWORD SetWindowOrg(HDC hdc, int x, int y)
{
    Narrow(x, y);
    return ChangeMapping(hdc, "SetWindowOrg", x, y, [&](DeviceContext& dc, Point& previous) {
        previous = std::exchange(dc.state.windowOrigin, Point{x, y});
        return true;
    });
}

DWORD SetViewportOrg(HDC hdc, int x, int y)
{
    Narrow(x, y);
    return ChangeMapping(hdc, "SetViewportOrg", x, y, [&](DeviceContext& dc, Point& previous) {
        previous = std::exchange(dc.state.viewportOrigin, Point{x, y});
        return true;
    });
}

DWORD SetWindowExt(HDC hdc, int x, int y)
{
    Narrow(x, y);
    return ChangeMapping(hdc, "SetWindowExt", x, y, [&](DeviceContext& dc, Point& previous) {
        if (!Scalable(dc) || x == 0 || y == 0)
            return false;
        previous = std::exchange(dc.state.windowExtent, Point{x, y});
        return true;
    });
}

DWORD SetViewportExt(HDC hdc, int x, int y)
{
    Narrow(x, y);
    return ChangeMapping(hdc, "SetViewportExt", x, y, [&](DeviceContext& dc, Point& previous) {
        if (!Scalable(dc) || x == 0 || y == 0)
            return false;
        previous = std::exchange(dc.state.viewportExtent, Point{x, y});
        return true;
    });
}

DWORD OffsetWindowOrg(HDC hdc, int dx, int dy)
{
    Narrow(dx, dy);
    return ChangeMapping(hdc, "OffsetWindowOrg", dx, dy, [&](DeviceContext& dc, Point& previous) {
        previous = dc.state.windowOrigin;
        int x = previous.x + dx, y = previous.y + dy;
        Narrow(x, y);
        dc.state.windowOrigin = Point{x, y};
        return true;
    });
}

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy)
{
    Narrow(dx, dy);
    return ChangeMapping(hdc, "OffsetViewportOrg", dx, dy, [&](DeviceContext& dc, Point& previous) {
        previous = dc.state.viewportOrigin;
        int x = previous.x + dx, y = previous.y + dy;
        Narrow(x, y);
        dc.state.viewportOrigin = Point{x, y};
        return true;
    });
}

namespace {

DWORD ScaleExtent(HDC hdc, const char* call, Point DcState::*extent, int xNum, int xDenom, int yNum,
                  int yDenom)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return 0;
    dc->Trace(call, xNum, xDenom, yNum, yDenom);
    Point& e = dc->state.*extent;
    Point previous = e;
    if (!Scalable(*dc) || xDenom == 0 || yDenom == 0)
        return Pack(previous);
    int x = MulDivRound(e.x, xNum, xDenom), y = MulDivRound(e.y, yNum, yDenom);
    Narrow(x, y);
    if (x == 0 || y == 0)
        return Pack(previous);
    e = Point{x, y};
    KeepIsotropic(*dc);
    return Pack(previous);
}

} // namespace

DWORD ScaleWindowExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom)
{
    return ScaleExtent(hdc, "ScaleWindowExt", &DcState::windowExtent, xNum, xDenom, yNum, yDenom);
}

DWORD ScaleViewportExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom)
{
    return ScaleExtent(hdc, "ScaleViewportExt", &DcState::viewportExtent, xNum, xDenom, yNum, yDenom);
}

DWORD GetWindowOrg(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? Pack(dc->state.windowOrigin) : 0;
}

DWORD GetWindowExt(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? Pack(dc->state.windowExtent) : 0;
}

DWORD GetViewportOrg(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? Pack(dc->state.viewportOrigin) : 0;
}

DWORD GetViewportExt(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? Pack(dc->state.viewportExtent) : 0;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return LookupDC(hdc) && Unpack(SetWindowOrg(hdc, x, y), previous) ? TRUE : FALSE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return LookupDC(hdc) && Unpack(SetViewportOrg(hdc, x, y), previous) ? TRUE : FALSE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    Point old = dc->state.windowExtent;
    if (Scalable(*dc) && SetWindowExt(hdc, x, y) == 0)
        return FALSE;
    if (previous)
        *previous = SIZE{static_cast<std::int16_t>(old.x), static_cast<std::int16_t>(old.y)};
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    Point old = dc->state.viewportExtent;
    if (Scalable(*dc) && SetViewportExt(hdc, x, y) == 0)
        return FALSE;
    if (previous)
        *previous = SIZE{static_cast<std::int16_t>(old.x), static_cast<std::int16_t>(old.y)};
    return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        Point p = dc->ToDevice(points[i].x, points[i].y);
        points[i] = POINT{static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        Point p = dc->ToLogical(points[i].x, points[i].y);
        points[i] = POINT{static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
    }
    return TRUE;
}
