// The screen's picture in a host window: which display a run gets, which
// part of the screen a program's host window shows and where it lies, where
// the picture lies in the window, what changed since it was last shown, and
// the nearest-neighbour scaling that keeps the screen's pixels sharp.
#include "win/displayinternal.h"

#include "win/gdi.h"
#include "win/user.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace display::internal {

namespace {

constexpr int TileWidth = 64;
constexpr int TileHeight = 16;

RECT MakeRect(int left, int top, int right, int bottom)
{
    RECT r;
    r.left = static_cast<std::int16_t>(left);
    r.top = static_cast<std::int16_t>(top);
    r.right = static_cast<std::int16_t>(right);
    r.bottom = static_cast<std::int16_t>(bottom);
    return r;
}

// The first host pixel whose screen pixel is `screenX` or beyond, along one axis.
int HostStart(int screenX, int screenExtent, int hostExtent)
{
    return static_cast<int>((static_cast<std::int64_t>(screenX) * hostExtent + screenExtent - 1) /
                            screenExtent);
}

// An area within the screen (empty when it lies outside); the whole screen
// for an empty area.
Area OnScreen(const Area& area, int screenWidth, int screenHeight)
{
    if (area.Empty())
        return Area{0, 0, screenWidth, screenHeight};
    int left = std::max(area.x, 0), top = std::max(area.y, 0);
    int right = std::min(area.x + area.width, screenWidth);
    int bottom = std::min(area.y + area.height, screenHeight);
    return Area{left, top, right - left, bottom - top};
}

// A screen coordinate's place on the desktop, along one axis.
int OnDesktop(int screenX, int screenExtent, int desktopStart, int desktopExtent)
{
    return desktopStart + static_cast<int>(static_cast<std::int64_t>(screenX) * desktopExtent / screenExtent);
}

} // namespace

Choice ChooseDisplay(const char* veloraDisplay, const char* x11Display, const char* waylandDisplay,
                     std::string* note)
{
    bool hostDisplay = (x11Display && *x11Display) || (waylandDisplay && *waylandDisplay);
    if (!veloraDisplay || !*veloraDisplay)
        return hostDisplay ? Choice::Sdl : Choice::Headless;
    if (strcasecmp(veloraDisplay, "headless") == 0)
        return Choice::Headless;
    if (strcasecmp(veloraDisplay, "sdl") == 0)
        return Choice::Sdl;
    if (note)
        *note = std::string("VELORA_DISPLAY=") + veloraDisplay + " is not known (headless or sdl)";
    return hostDisplay ? Choice::Sdl : Choice::Headless;
}

Viewport FitScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return {};
    Viewport viewport;
    if (static_cast<std::int64_t>(windowWidth) * screenHeight <=
        static_cast<std::int64_t>(windowHeight) * screenWidth) {
        viewport.width = windowWidth;
        viewport.height =
            static_cast<int>(static_cast<std::int64_t>(windowWidth) * screenHeight / screenWidth);
    } else {
        viewport.height = windowHeight;
        viewport.width =
            static_cast<int>(static_cast<std::int64_t>(windowHeight) * screenWidth / screenHeight);
    }
    viewport.width = std::max(viewport.width, 1);
    viewport.height = std::max(viewport.height, 1);
    viewport.x = (windowWidth - viewport.width) / 2;
    viewport.y = (windowHeight - viewport.height) / 2;
    return viewport;
}

Viewport FitArea(const Area& area, int windowWidth, int windowHeight)
{
    Viewport viewport = FitScreen(area.width, area.height, windowWidth, windowHeight);
    viewport.area = area;
    return viewport;
}

POINT ScreenPointOf(const Viewport& viewport, int screenWidth, int screenHeight, int x, int y)
{
    Area shown = OnScreen(viewport.area, screenWidth, screenHeight);
    if (viewport.width <= 0 || viewport.height <= 0 || shown.Empty())
        return POINT{};
    std::int64_t sx = (static_cast<std::int64_t>(x) - viewport.x) * shown.width / viewport.width;
    std::int64_t sy = (static_cast<std::int64_t>(y) - viewport.y) * shown.height / viewport.height;
    if (x < viewport.x)
        sx = 0; // division rounds toward zero: left of the picture is its first column
    if (y < viewport.y)
        sy = 0;
    POINT point;
    point.x = static_cast<std::int16_t>(shown.x + std::clamp<std::int64_t>(sx, 0, shown.width - 1));
    point.y = static_cast<std::int16_t>(shown.y + std::clamp<std::int64_t>(sy, 0, shown.height - 1));
    return point;
}

Area ProgramArea(int screenWidth, int screenHeight, const std::vector<RECT>& windows)
{
    int left = screenWidth, top = screenHeight, right = 0, bottom = 0;
    for (const RECT& window : windows) {
        int l = std::max<int>(window.left, 0), t = std::max<int>(window.top, 0);
        int r = std::min<int>(window.right, screenWidth), b = std::min<int>(window.bottom, screenHeight);
        if (l >= r || t >= b)
            continue; // empty, or off the screen
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    if (left >= right || top >= bottom)
        return {};
    return Area{left, top, right - left, bottom - top};
}

Area HostWindowPlace(const Area& area, int screenWidth, int screenHeight, const Area& desktop)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return {};
    Area desk = desktop.Empty() ? Area{0, 0, screenWidth, screenHeight} : desktop;
    Area screen;
    if (screenWidth <= desk.width && screenHeight <= desk.height) {
        screen = Area{desk.x + (desk.width - screenWidth) / 2, desk.y + (desk.height - screenHeight) / 2,
                      screenWidth, screenHeight};
    } else {
        Viewport fit = FitScreen(screenWidth, screenHeight, desk.width, desk.height);
        screen = Area{desk.x + fit.x, desk.y + fit.y, fit.width, fit.height};
    }
    Area shown = OnScreen(area, screenWidth, screenHeight);
    if (shown.Empty())
        shown = Area{0, 0, screenWidth, screenHeight};
    int left = OnDesktop(shown.x, screenWidth, screen.x, screen.width);
    int right = OnDesktop(shown.x + shown.width, screenWidth, screen.x, screen.width);
    int top = OnDesktop(shown.y, screenHeight, screen.y, screen.height);
    int bottom = OnDesktop(shown.y + shown.height, screenHeight, screen.y, screen.height);
    return Area{left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}

POINT ScreenMoveOf(const Area& area, int dx, int dy, int screenWidth, int screenHeight, const Area& desktop)
{
    Area screen = HostWindowPlace(Area{}, screenWidth, screenHeight, desktop);
    if (area.Empty() || screen.Empty())
        return POINT{};
    // Rounded to the nearest screen pixel, halves away from zero.
    auto unscaled = [](int delta, int screenExtent, int desktopExtent) {
        std::int64_t scaled = static_cast<std::int64_t>(std::abs(delta)) * screenExtent * 2 + desktopExtent;
        int pixels = static_cast<int>(scaled / (desktopExtent * 2));
        return delta < 0 ? -pixels : pixels;
    };
    Area shown = OnScreen(area, screenWidth, screenHeight);
    int x =
        std::clamp(unscaled(dx, screenWidth, screen.width), -shown.x, screenWidth - shown.x - shown.width);
    int y = std::clamp(unscaled(dy, screenHeight, screen.height), -shown.y,
                       screenHeight - shown.y - shown.height);
    return POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

std::vector<RECT> ScreenDamage::Take(const gdi::internal::Surface& screen)
{
    using gdi::internal::Pixel;
    int width = screen.Width(), height = screen.Height();
    std::vector<RECT> changed;
    if (width <= 0 || height <= 0)
        return changed;
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_shown.assign(screen.Data(), screen.Data() + static_cast<std::size_t>(width) * height);
        changed.push_back(MakeRect(0, 0, width, height));
        return changed;
    }
    std::vector<RECT> band;
    std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Pixel);
    for (int top = 0; top < height; top += TileHeight) {
        int bottom = std::min(top + TileHeight, height);
        band.clear();
        // Most of a screen stays as it was: whole rows are compared first.
        bool bandChanged = false;
        for (int y = top; y < bottom && !bandChanged; ++y)
            bandChanged =
                std::memcmp(screen.Row(y), &m_shown[static_cast<std::size_t>(y) * width], rowBytes) != 0;
        for (int left = 0; bandChanged && left < width; left += TileWidth) {
            int right = std::min(left + TileWidth, width);
            std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(Pixel);
            bool dirty = false;
            for (int y = top; y < bottom && !dirty; ++y)
                dirty = std::memcmp(screen.Row(y) + left,
                                    &m_shown[static_cast<std::size_t>(y) * width + left], bytes) != 0;
            if (!dirty)
                continue;
            for (int y = top; y < bottom; ++y)
                std::memcpy(&m_shown[static_cast<std::size_t>(y) * width + left], screen.Row(y) + left,
                            bytes);
            if (!band.empty() && band.back().right == left)
                band.back().right = static_cast<std::int16_t>(right); // joins the tile before
            else
                band.push_back(MakeRect(left, top, right, bottom));
        }
        for (const RECT& r : band) {
            // A rectangle that continues one of the band above grows it downwards.
            auto above = std::find_if(changed.begin(), changed.end(), [&](const RECT& c) {
                return c.bottom == r.top && c.left == r.left && c.right == r.right;
            });
            if (above != changed.end())
                above->bottom = r.bottom;
            else
                changed.push_back(r);
        }
    }
    return changed;
}

RECT ScaleNearest(const gdi::internal::Surface& screen, const RECT& part, const Viewport& viewport,
                  std::uint32_t* host, int hostPitchPixels)
{
    Area shown = OnScreen(viewport.area, screen.Width(), screen.Height());
    int sw = shown.width, sh = shown.height;
    // The part in the shown area's own coordinates.
    int left = std::clamp<int>(part.left - shown.x, 0, sw),
        right = std::clamp<int>(part.right - shown.x, 0, sw);
    int top = std::clamp<int>(part.top - shown.y, 0, sh),
        bottom = std::clamp<int>(part.bottom - shown.y, 0, sh);
    if (left >= right || top >= bottom || viewport.width <= 0 || viewport.height <= 0 || !host)
        return RECT{};
    int x0 = HostStart(left, sw, viewport.width), x1 = HostStart(right, sw, viewport.width);
    int y0 = HostStart(top, sh, viewport.height), y1 = HostStart(bottom, sh, viewport.height);
    if (x0 >= x1 || y0 >= y1)
        return RECT{};
    std::vector<int> column(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        column[static_cast<std::size_t>(x - x0)] =
            shown.x + static_cast<int>(static_cast<std::int64_t>(x) * sw / viewport.width);
    int lastRow = -1;
    std::uint32_t* previous = nullptr;
    for (int y = y0; y < y1; ++y) {
        int sy = shown.y + static_cast<int>(static_cast<std::int64_t>(y) * sh / viewport.height);
        std::uint32_t* out =
            host + static_cast<std::ptrdiff_t>(viewport.y + y) * hostPitchPixels + viewport.x + x0;
        if (sy == lastRow && previous) {
            std::memcpy(out, previous, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
        } else {
            const gdi::internal::Pixel* in = screen.Row(sy);
            for (int x = x0; x < x1; ++x)
                out[x - x0] = in[column[static_cast<std::size_t>(x - x0)]] | 0xFF000000u;
        }
        lastRow = sy;
        previous = out;
    }
    return MakeRect(viewport.x + x0, viewport.y + y0, viewport.x + x1, viewport.y + y1);
}

HostCursorPlanes HostCursorPlanesOf(const std::vector<BYTE>& andMask, const std::vector<BYTE>& xorMask)
{
    HostCursorPlanes planes;
    std::size_t size = std::min(andMask.size(), xorMask.size());
    planes.data.resize(size);
    planes.mask.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        planes.data[i] = static_cast<BYTE>(~(andMask[i] ^ xorMask[i]));
        planes.mask[i] = static_cast<BYTE>(~andMask[i]);
    }
    return planes;
}

HostIcon HostIconOf(HICON icon)
{
    // The icon drawn as the system draws it, once on black and once on
    // white: a pixel alike on both is the icon's, one that differs is the
    // screen's (let through, or inverted).
    HostIcon picture;
    int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height * 2);
    ReleaseDC(HWND(), screen);
    HGDIOBJ before = SelectObject(dc, bitmap);
    RECT onBlack{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    RECT onWhite{0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width),
                 static_cast<std::int16_t>(height * 2)};
    FillRect(dc, &onBlack, HBRUSH(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &onWhite, HBRUSH(GetStockObject(WHITE_BRUSH)));
    if (DrawIcon(dc, 0, 0, icon) && DrawIcon(dc, 0, height, icon)) {
        picture.width = width;
        picture.height = height;
        picture.pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                COLORREF black = GetPixel(dc, x, y), white = GetPixel(dc, x, y + height);
                picture.pixels.push_back(black != white
                                             ? 0u
                                             : 0xFF000000u | std::uint32_t{GetRValue(black)} << 16 |
                                                   std::uint32_t{GetGValue(black)} << 8 | GetBValue(black));
            }
        }
    }
    SelectObject(dc, before);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

} // namespace display::internal
