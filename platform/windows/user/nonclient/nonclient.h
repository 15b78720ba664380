// The non-client area: where the parts of a frame lie, how they are drawn,
// what a point on them is, and what the mouse, the system keys and the
// system commands do there. Painting and hit testing read one layout, so a
// press lands on what was drawn.
#pragma once

#include "windowmanager/region.h"

#include "win/user.h"

namespace user {

struct Window;

// The parts of a window's frame, in window coordinates (0, 0 is the window's
// top left corner). A part the style does not have is empty.
struct FrameLayout {
    Box window;          // the whole window
    Box border;          // within the outer line of the border, thin or thick
    int frameX = 0;      // width of the frame on the left and right
    int frameY = 0;      // and on the top and bottom
    bool sizing = false; // a thick frame: its sides and corners size the window
    int cornerX = 0;     // how far a sizing corner reaches along the top and bottom
    int cornerY = 0;     // and along the sides
    Box caption;         // the caption bar with its boxes, above its dividing line
    Box systemMenu;      // the system-menu box at the caption's left
    Box minimizeBox;     // the caption's right end: minimise, then maximise
    Box maximizeBox;
    Box title;      // where the caption's text is centred
    Box menuBar;    // above its dividing line
    Box vertical;   // the window's scroll bars
    Box horizontal; //
    Box sizeBox;    // where the two scroll bars meet
    Box client;
};

FrameLayout LayoutFrame(const Window& window);

// WM_NCHITTEST's default answer for a point in screen coordinates.
int HitTestFrame(const Window& window, POINT screen);
// Draws the frame, caption, boxes and menu bar (WM_NCPAINT, WM_NCACTIVATE);
// an iconic window gets its title under the icon instead.
void PaintFrame(Window& window, bool active);
// The minimise or maximise box drawn up or pressed in.
void PaintCaptionBox(Window& window, int hitCode, bool pressed);
// A box filled, or outlined one pixel wide, with a system colour (COLOR_x);
// an empty box draws nothing.
void Fill(HDC dc, const Box& box, int colour);
void Outline(HDC dc, const Box& box, int colour = COLOR_WINDOWFRAME);
// The raised (or pressed) face of a small button of the frame: caption
// boxes, scroll arrows and thumbs.
void PaintButtonFace(HDC dc, const Box& box, bool pressed);
// The window's own scroll bars on a context of the whole window
// (scrollbars.cpp).
void PaintWindowScrollBars(Window& window, HDC dc, const FrameLayout& layout);
// A press on a window's own scroll bar (SB_HORZ or SB_VERT) at a screen
// point, followed until the button is released.
void TrackWindowScrollBar(Window& window, int bar, POINT screen);

// Titles of iconic top-level windows, drawn on the desktop under their icons
// wherever the desktop shows within `screenRegion`.
void PaintIconTitles(const Rgn& screenRegion);
Box IconTitleBox(const Window& window); // screen coordinates

// The window's minimum and maximum sizes and where it goes maximised, as the
// system proposes them, after the window has answered WM_GETMINMAXINFO.
MINMAXINFO QueryMinMaxInfo(Window& window);

// Default handling (DefWindowProc).
LRESULT NonClientButtonDown(Window& window, int hitCode, POINT screen);
LRESULT NonClientDoubleClick(Window& window, int hitCode, POINT screen);
LRESULT SystemCommand(Window& window, WPARAM command, LPARAM lParam);
LRESULT SystemKey(Window& window, UINT message, WPARAM key, LPARAM data);
void CancelMode(Window& window);
// The cursor that shows over a part of the frame, or null for the class's.
HCURSOR FrameCursor(int hitCode);

// The move and size loops of SC_MOVE and SC_SIZE: `hitCode` is where the
// mouse took the window (HTCAPTION, a border or corner), or 0 for the
// keyboard forms. The window follows when the loop ends with Enter or the
// button's release; Esc, WM_CANCELMODE or a lost capture leave it as it was.
void TrackMoveSize(Window& window, bool size, int hitCode, POINT screen);

} // namespace user
