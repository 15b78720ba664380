// The scroll-bar control: a bar of its own, horizontal or vertical, that
// tells its parent WM_HSCROLL or WM_VSCROLL with its own handle. The
// alignment styles fit it to the standard width along one side of the
// rectangle it was created in. Focused, it takes the arrows, Page Up and
// Down, Home and End.
#include "controls/controls.h"

#include "nonclient/scrollbar.h"

#include "win/exports.h"

#include <algorithm>

namespace user::controls {

namespace {

// Extra bytes: the minimum at 0, the maximum at 2, the position at 4.
constexpr int MinimumOffset = 0;
constexpr int MaximumOffset = 2;
constexpr int PositionOffset = 4;

// The word is read back as signed 16-bit, so ranges may go below zero; a stored 0xFFFF reads as
// -1.
int Word(HWND window, int offset)
{
    return static_cast<std::int16_t>(GetWindowWord(window, offset));
}

void SetWord(HWND window, int offset, int value)
{
    // Only the low 16 bits of value are kept.
    SetWindowWord(window, offset, static_cast<WORD>(value));
}

bool IsVertical(HWND window)
{
    return (GetWindowLong(window, GWL_STYLE) & SBS_VERT) != 0;
}

// Fits the bar to the standard width along the side its style names.
void Align(HWND window, const CREATESTRUCT& create)
{
    DWORD style = static_cast<DWORD>(create.style);
    // A size box keeps the rectangle it was created with.
    if (style & SBS_SIZEBOX)
        return;
    bool vertical = style & SBS_VERT;
    // For a vertical bar these same bits mean left and right alignment. With neither bit set, the
    // created size stays.
    bool start = style & SBS_TOPALIGN, end = style & SBS_BOTTOMALIGN;
    if (!start && !end)
        return;
    int x = create.x, y = create.y, width = create.cx, height = create.cy;
    if (vertical) {
        int standard = GetSystemMetrics(SM_CXVSCROLL);
        // For example, a vertical bar created 100 wide with a standard width of 16 moves 84 to the
        // right and becomes 16 wide.
        if (end)
            x += width - standard;
        width = standard;
    } else {
        int standard = GetSystemMetrics(SM_CYHSCROLL);
        if (end)
            y += height - standard;
        height = standard;
    }
    // FALSE: the move itself does not repaint.
    MoveWindow(window, x, y, width, height, FALSE);
}

void PaintSizeBox(HWND window, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    // A system colour index plus one serves as a brush.
    FillRect(dc, &client, HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1)));
}

} // namespace

LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The helpers act on this control's own bar (SB_CTL) rather than on a window's nonclient bars.
    scrolling::Bar bar{window, SB_CTL};
    bool sizeBox = (GetWindowLong(window, GWL_STYLE) & SBS_SIZEBOX) != 0;
    switch (message) {
    case WM_CREATE:
        Align(window, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog to pass the arrow keys here instead of using them to move between
        // controls.
        return DLGC_WANTARROWS;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (sizeBox)
            PaintSizeBox(window, dc);
        else
            scrolling::Paint(bar, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // painted with the rest
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (sizeBox) {
            win::SayUnfinished("USER", "size box", "dragging a size box does not size its parent");
            return 0;
        }
        // A click focuses the bar only when it has WS_TABSTOP.
        if ((GetWindowLong(window, GWL_STYLE) & WS_TABSTOP) && GetFocus() != window)
            SetFocus(window);
        // Track works in screen coordinates, so the client point is converted first.
        POINT point = MAKEPOINT(static_cast<std::uintptr_t>(lParam));
        ClientToScreen(window, &point);
        scrolling::Track(bar, point);
        return 0;
    }
    case WM_KEYDOWN:
        // The key is mapped to a scroll code for the bar's orientation; size boxes ignore keys.
        if (std::optional<UINT> code = scrolling::CodeOfKey(wParam, IsVertical(window)); code && !sizeBox) {
            scrolling::Notify(bar, *code);
            // The parent may destroy the bar while handling the first notification, so
            // SB_ENDSCROLL is sent only if the window still exists.
            if (IsWindow(window))
                scrolling::Notify(bar, SB_ENDSCROLL);
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case SBM_SETPOS: {
        int before = Word(window, PositionOffset);
        int minimum = Word(window, MinimumOffset), maximum = Word(window, MaximumOffset);
        // wParam is read as a signed 16-bit position and clamped into the range in either order.
        // For a range of 10 to 0, 15 becomes 10.
        int position = std::clamp(static_cast<int>(static_cast<std::int16_t>(wParam)),
                                  std::min(minimum, maximum), std::max(minimum, maximum));
        SetWord(window, PositionOffset, position);
        // A nonzero lParam asks for a redraw, done only when the position changed and the bar is
        // visible.
        if (lParam && position != before && IsWindowVisible(window))
            scrolling::Redraw(bar);
        // The old position is returned as an unsigned word, so -1 comes back as 65535.
        return static_cast<WORD>(before);
    }
    case SBM_GETPOS:
        return static_cast<WORD>(Word(window, PositionOffset));
    case SBM_SETRANGE: {
        // The minimum is in LOWORD and the maximum in HIWORD, each signed. The position is then
        // re-clamped: 50 under a new range of 0 to 20 becomes 20.
        int minimum = static_cast<std::int16_t>(LOWORD(lParam));
        int maximum = static_cast<std::int16_t>(HIWORD(lParam));
        SetWord(window, MinimumOffset, minimum);
        SetWord(window, MaximumOffset, maximum);
        int position =
            std::clamp(Word(window, PositionOffset), std::min(minimum, maximum), std::max(minimum, maximum));
        SetWord(window, PositionOffset, position);
        if (wParam && IsWindowVisible(window))
            scrolling::Redraw(bar);
        return 0;
    }
    case SBM_GETRANGE:
        // Either pointer may be null, and that half is then skipped.
        if (auto* minimum = reinterpret_cast<int*>(wParam))
            *minimum = Word(window, MinimumOffset);
        if (auto* maximum = reinterpret_cast<int*>(lParam))
            *maximum = Word(window, MaximumOffset);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user::controls
