// The display's parts that tests and benchmarks reach without a host
// window: which display a run gets, how the screen fits a host window of
// any size, what changed on the screen since it was last shown, and how a
// host key becomes a virtual key.
#pragma once

#include "win/exports.h"
#include "win/gdisurface.h"
#include "win/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace display::internal {

enum class Choice { Headless, Sdl };

// What the environment asks for. `note` says why a value was not understood.
INTERNAL_API Choice ChooseDisplay(const char* veloraDisplay, const char* x11Display,
                                  const char* waylandDisplay, std::string* note = nullptr);

// A rectangle of whole pixels, on the screen or on the host's desktop.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Area&) const = default;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Where the screen's picture lies in a host window: as large as fits with the
// screen's proportions kept, centred, black bars around it. A host window
// that shows a part of the screen has that part as its area; an empty area
// stands for the whole screen.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    Area area;
    bool operator==(const Viewport&) const = default;
};
INTERNAL_API Viewport FitScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight);
INTERNAL_API Viewport FitArea(const Area& area, int windowWidth, int windowHeight);
// The screen point under a host window's pixel (clamped to the viewport's
// part of the screen).
INTERNAL_API POINT ScreenPointOf(const Viewport& viewport, int screenWidth, int screenHeight, int x, int y);

// The part of the screen a program's host window shows: its shown top-level
// windows together, within the screen. Empty when no window is shown.
INTERNAL_API Area ProgramArea(int screenWidth, int screenHeight, const std::vector<RECT>& windows);
// Where the host window showing `area` lies on the host's desktop (the part
// of it `desktop` that windows may take; empty when not known): the screen
// lies centred on the desktop, scaled down only when it is larger, and the
// host window covers the area's place on it. A program whose windows fill
// the screen gets a host window of the whole screen; programs whose windows
// do not stand side by side, each at its windows' place.
INTERNAL_API Area HostWindowPlace(const Area& area, int screenWidth, int screenHeight, const Area& desktop);
// How far, in screen pixels, a program's windows move with their host window
// moved on the desktop by (dx, dy) (the user dragging it): the desktop's
// scale undone, and no further than leaves the area on the screen.
INTERNAL_API POINT ScreenMoveOf(const Area& area, int dx, int dy, int screenWidth, int screenHeight,
                                const Area& desktop);

// What changed on the screen since it was last taken, in rectangles of
// whole tiles: everything the first time, after Forget or a size change.
class INTERNAL_API ScreenDamage {
public:
    std::vector<RECT> Take(const gdi::internal::Surface& screen);
    void Forget() { m_width = m_height = 0; }

private:
    int m_width = 0, m_height = 0;
    std::vector<gdi::internal::Pixel> m_shown;
};

// Copies a part of the screen into a host picture of 32-bit pixels scaled to
// the viewport, nearest neighbour, so that screen pixels stay sharp and a
// part scaled alone matches the same part of the whole picture scaled at
// once; what lies outside the viewport's area is left out. Returns the host
// pixels written (empty when none).
INTERNAL_API RECT ScaleNearest(const gdi::internal::Surface& screen, const RECT& part,
                               const Viewport& viewport, std::uint32_t* host, int hostPitchPixels);

// A cursor's AND and XOR masks as the two planes a host cursor is made of
// (SDL_CreateCursor): a data bit set and a mask bit set draw black, a mask
// bit alone draws white, neither lets the screen through, a data bit alone
// inverts it.
struct HostCursorPlanes {
    std::vector<BYTE> data;
    std::vector<BYTE> mask;
};
INTERNAL_API HostCursorPlanes HostCursorPlanesOf(const std::vector<BYTE>& andMask,
                                                 const std::vector<BYTE>& xorMask);

// An icon as the picture a window manager shows for a host window: the
// system's icon size, rows from the top, each pixel 0xAARRGGBB, clear where
// the icon lets the screen through (or inverts it). Empty for a handle that
// is no icon.
struct HostIcon {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};
INTERNAL_API HostIcon HostIconOf(HICON icon);

// The virtual key of a host key (an SDL keycode), or 0 for a key
// the system does not know; `extended` for the keys right of the main block.
INTERNAL_API BYTE VirtualKeyOf(std::int32_t keycode, bool* extended = nullptr);

} // namespace display::internal
