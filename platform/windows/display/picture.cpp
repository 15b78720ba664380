// The screen's picture in a host window: which display a run gets, where the
// picture lies in the window, what changed since it was last shown, and the
// nearest-neighbour scaling that keeps the screen's pixels sharp.
#include "win/displayinternal.h"

#include <algorithm>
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

POINT ScreenPointOf(const Viewport& viewport, int screenWidth, int screenHeight, int x, int y)
{
    if (viewport.width <= 0 || viewport.height <= 0)
        return POINT{};
    std::int64_t sx = (static_cast<std::int64_t>(x) - viewport.x) * screenWidth / viewport.width;
    std::int64_t sy = (static_cast<std::int64_t>(y) - viewport.y) * screenHeight / viewport.height;
    if (x < viewport.x)
        sx = 0; // division rounds toward zero: left of the picture is its first column
    if (y < viewport.y)
        sy = 0;
    POINT point;
    point.x = static_cast<std::int16_t>(std::clamp<std::int64_t>(sx, 0, screenWidth - 1));
    point.y = static_cast<std::int16_t>(std::clamp<std::int64_t>(sy, 0, screenHeight - 1));
    return point;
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
    int sw = screen.Width(), sh = screen.Height();
    int left = std::clamp<int>(part.left, 0, sw), right = std::clamp<int>(part.right, 0, sw);
    int top = std::clamp<int>(part.top, 0, sh), bottom = std::clamp<int>(part.bottom, 0, sh);
    if (left >= right || top >= bottom || viewport.width <= 0 || viewport.height <= 0 || !host)
        return RECT{};
    int x0 = HostStart(left, sw, viewport.width), x1 = HostStart(right, sw, viewport.width);
    int y0 = HostStart(top, sh, viewport.height), y1 = HostStart(bottom, sh, viewport.height);
    if (x0 >= x1 || y0 >= y1)
        return RECT{};
    std::vector<int> column(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        column[static_cast<std::size_t>(x - x0)] =
            static_cast<int>(static_cast<std::int64_t>(x) * sw / viewport.width);
    int lastRow = -1;
    std::uint32_t* previous = nullptr;
    for (int y = y0; y < y1; ++y) {
        int sy = static_cast<int>(static_cast<std::int64_t>(y) * sh / viewport.height);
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

} // namespace display::internal
