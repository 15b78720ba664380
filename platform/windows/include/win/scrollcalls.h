// Scroll bars and scrolling: the ranges and positions of a window's own
// scroll bars (SB_HORZ, SB_VERT) and of scroll-bar controls (SB_CTL), and
// moving what a window or a device context shows.
#pragma once

#include "win/controldefs.h"
#include "win/exports.h"
#include "win/userdefs.h"

// A range wider than 32767 is refused. A window's own scroll bar disappears
// when its range becomes empty (minimum equal to maximum) and appears when
// it gets one again. The position is kept within the range.
PLATFORM_API void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
PLATFORM_API void GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
// Answers the position before (0 for a bad window or bar).
PLATFORM_API int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
PLATFORM_API int GetScrollPos(HWND window, int bar);
// Shows or hides a window's own scroll bars (SB_HORZ, SB_VERT or SB_BOTH),
// or a scroll-bar control (SB_CTL).
PLATFORM_API void ShowScrollBar(HWND window, int bar, BOOL show);

// Moves the client area's bits (or those of `scroll`) by dx, dy within
// `clip`, and adds what was uncovered to the update region. Without a
// `scroll` rectangle the children move with the bits, and so does the
// update region.
PLATFORM_API void ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);
// Moves the bits of `scroll` on a device context by dx, dy within `clip`;
// what the move uncovered goes into `update` and its bounds into
// `updateRect` (either may be null). Coordinates are logical.
PLATFORM_API BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                           RECT* updateRect);
