// What a window's own scroll bars and the scroll-bar control share: where
// the arrows, the page areas and the thumb lie along a bar, how a bar is
// drawn, and following a press on it with its auto-repeat and thumb
// tracking. A bar is a window's SB_HORZ or SB_VERT, or a control (SB_CTL).
#pragma once

#include "windowmanager/region.h"

#include "win/user.h"

#include <optional>

namespace user::scrolling {

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct Range {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};

// A bar laid out along its axis: offsets count from the bar's top (or left)
// edge. The thumb lies between trackStart and trackEnd; without a thumb
// (no range, disabled, or no room) thumbStart is -1.
struct BarLayout {
    Box box;
    bool vertical = true;
    int length = 0;
    int arrow = 0;
    int thumbSize = 0;
    int trackStart = 0;
    int trackEnd = 0;
    int thumbStart = -1;

    bool HasThumb() const { return thumbStart >= 0; }
    // The part's box in the coordinates of `box`.
    Box PartBox(Part part) const;
    // The offset along the bar of a point in the coordinates of `box`.
    int Along(POINT point) const { return vertical ? point.y - box.top : point.x - box.left; }
};

BarLayout LayOut(const Box& box, bool vertical, const Range& range, bool enabled);
// What lies under a point (the coordinates of the layout's box).
Part HitPart(const BarLayout& layout, POINT point);
// The position a thumb at `thumbStart` stands for.
int PositionAt(const BarLayout& layout, const Range& range, int thumbStart);

// How a bar is drawn: a part held down by the mouse, and the thumb where
// the mouse drags it.
struct Look {
    Part pressed = Part::None;
    std::optional<int> thumbStart;
};

// One bar of a window.
struct Bar {
    HWND window;
    int which = SB_CTL; // SB_HORZ, SB_VERT or SB_CTL

    bool IsControl() const { return which == SB_CTL; }
};

// Draws the bar on `dc` (a context of the whole window for a window's own
// bar, of the client area for a control).
void Paint(const Bar& bar, HDC dc, const Look& look = {});
// Draws the bar now on a context of its own.
void Redraw(const Bar& bar, const Look& look = {});
// Follows a press on the bar at a screen point until the button is
// released, telling the window that owns the bar what happens.
void Track(const Bar& bar, POINT screen);
// The keys a scroll-bar control acts on: the code each sends, or nothing.
std::optional<UINT> CodeOfKey(WPARAM key, bool vertical);
// Tells the owner of the bar (the control's parent, or the window itself)
// WM_HSCROLL or WM_VSCROLL with a code and a position.
void Notify(const Bar& bar, UINT code, int position = 0);

} // namespace user::scrolling
