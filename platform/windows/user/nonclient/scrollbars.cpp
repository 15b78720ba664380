// Scroll bars: the layout and drawing every bar shares, following a press
// on one (arrows and page areas repeat on the program's clock while held,
// the thumb is dragged), and the calls that set and read a bar's range and
// position, for a window's own bars and for scroll-bar controls.
#include "nonclient/scrollbar.h"

#include "controls/controls.h"
#include "nonclient/nonclient.h"
#include "windowmanager/window.h"

#include <algorithm>
#include <cstdlib>

namespace user::scrolling {

namespace {

// The auto-repeat of a held arrow or page area: a first pause, then
// steady steps.
constexpr UINT ScrollTimer = 0xFFFE;
// Both are milliseconds, as SetTimer takes them.
constexpr UINT FirstRepeatDelay = 200;
constexpr UINT RepeatInterval = 50;

void FillWith(HDC dc, const Box& box, HBRUSH brush)
{
    if (box.IsEmpty())
        return;
    RECT r = ToRECT(box);
    FillRect(dc, &r, brush);
}

// A box along the bar from `from` to `to`, across its whole width.
Box Span(const BarLayout& layout, int from, int to)
{
    // Along the axis the offsets count from the box's top or left; across, the box keeps its full
    // width.
    const Box& b = layout.box;
    return layout.vertical ? Box{b.left, b.top + from, b.right, b.top + to}
                           : Box{b.left + from, b.top, b.left + to, b.bottom};
}

// A solid arrow head in the middle of a button, pointing towards the start
// of the bar (up or left) or its end.
void ArrowHead(HDC dc, const Box& face, bool vertical, bool towardsStart, int colour)
{
    int across = vertical ? face.Width() : face.Height();
    // Example: a 16-pixel-wide button gives 4 rows, each one pixel tall. Pointing towards the
    // start, the half-widths grow 0, 1, 2, 3, so the rows are 1, 3, 5 and 7 pixels wide with the
    // tip nearest the start. Offsets run from -2 to 1, centring the rows on the face. A horizontal
    // bar uses the same rows turned into columns.
    int rows = std::max(1, (across + 1) / 4);
    int centreX = face.left + (face.Width() - 1) / 2;
    int centreY = face.top + (face.Height() - 1) / 2;
    for (int row = 0; row < rows; ++row) {
        int half = towardsStart ? row : rows - 1 - row;
        int offset = row - rows / 2;
        if (vertical)
            Fill(dc, Box{centreX - half, centreY + offset, centreX + half + 1, centreY + offset + 1}, colour);
        else
            Fill(dc, Box{centreX + offset, centreY - half, centreX + offset + 1, centreY + half + 1}, colour);
    }
}

// A black-edged button of the bar: an arrow or the thumb.
void PaintBarButton(HDC dc, const Box& box, bool pressed)
{
    Outline(dc, box);
    // The face is inset one pixel inside the outline; a button two pixels wide or less shows only
    // its outline.
    Box face{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    if (!face.IsEmpty())
        PaintButtonFace(dc, face, pressed);
}

Window* WindowOf(const Bar& bar)
{
    return WindowManager::Get().Find(bar.window);
}

bool IsVertical(const Bar& bar)
{
    // A control's direction comes from its SBS_VERT style; a window's own bar is vertical only as
    // SB_VERT.
    if (bar.IsControl())
        return (GetWindowLong(bar.window, GWL_STYLE) & SBS_VERT) != 0;
    return bar.which == SB_VERT;
}

// The bar's box in the coordinates it is drawn in: the window's for its
// own bars, the client area's for a control.
Box BoxOf(const Bar& bar)
{
    Window* window = WindowOf(bar);
    if (!window)
        return Box{};
    if (bar.IsControl())
        return Box{0, 0, window->client.Width(), window->client.Height()};
    FrameLayout layout = LayoutFrame(*window);
    return bar.which == SB_VERT ? layout.vertical : layout.horizontal;
}

// Where the bar's coordinates start on the screen.
POINT OriginOf(const Bar& bar)
{
    Window* window = WindowOf(bar);
    if (!window)
        return POINT{};
    if (bar.IsControl())
        return ClientOrigin(*window);
    // A window's own bars are laid out in window coordinates, so the window's screen corner is
    // their origin.
    Box box = ScreenWindowBox(*window);
    return POINT{static_cast<std::int16_t>(box.left), static_cast<std::int16_t>(box.top)};
}

Range RangeOf(const Bar& bar)
{
    Range range;
    // A control is asked through its messages; its position is sign-extended from the low 16 bits
    // of the reply.
    if (bar.IsControl()) {
        int minimum = 0, maximum = 0;
        SendMessage(bar.window, SBM_GETRANGE, reinterpret_cast<WPARAM>(&minimum),
                    reinterpret_cast<LPARAM>(&maximum));
        range.minimum = minimum;
        range.maximum = maximum;
        range.position = static_cast<std::int16_t>(SendMessage(bar.window, SBM_GETPOS, 0, 0));
    } else if (Window* window = WindowOf(bar)) {
        const Window::ScrollSetting& setting = window->scrollBars[static_cast<std::size_t>(bar.which)];
        range = Range{setting.minimum, setting.maximum, setting.position};
    }
    // A missing window gives an all-zero range, which LayOut shows without a thumb.
    return range;
}

bool IsEnabled(const Bar& bar)
{
    // A window's own bars always count as enabled here; only a control can be disabled.
    return !bar.IsControl() || IsWindowEnabled(bar.window);
}

BarLayout LayOutBar(const Bar& bar)
{
    return LayOut(BoxOf(bar), IsVertical(bar), RangeOf(bar), IsEnabled(bar));
}

POINT ToBar(const Bar& bar, POINT screen)
{
    POINT origin = OriginOf(bar);
    return POINT{static_cast<std::int16_t>(screen.x - origin.x),
                 static_cast<std::int16_t>(screen.y - origin.y)};
}

bool Contains(const Box& box, POINT point)
{
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

// Where a dragged thumb goes back to its place: too far off the bar.
bool FarFromBar(const BarLayout& layout, POINT point)
{
    // Example: a vertical bar 16 pixels wide allows the pointer up to 32 pixels to its left or
    // right, or 16 pixels beyond either end; past that the thumb snaps back.
    int across = layout.vertical ? layout.box.Width() : layout.box.Height();
    Box near = layout.vertical ? Box{layout.box.left - 2 * across, layout.box.top - across,
                                     layout.box.right + 2 * across, layout.box.bottom + across}
                               : Box{layout.box.left - across, layout.box.top - 2 * across,
                                     layout.box.right + across, layout.box.bottom + 2 * across};
    return !Contains(near, point);
}

UINT CodeOf(Part part)
{
    // Only the arrows and page areas reach here. PageDown is the fallthrough, and a horizontal
    // bar's left and right codes share the values of up and down.
    switch (part) {
    case Part::LineUp:
        return SB_LINEUP;
    case Part::LineDown:
        return SB_LINEDOWN;
    case Part::PageUp:
        return SB_PAGEUP;
    default:
        return SB_PAGEDOWN;
    }
}

// The next message of a press being followed: a move or the release of
// the mouse, or the bar's repeat timer. Everything else but input is
// dispatched on the way. False once the press is over: the capture lost,
// the bar's window gone, or a quit.
bool NextTrackingMessage(const Bar& bar, HWND captor, MSG& message)
{
    for (;;) {
        // The press is over if the capture went elsewhere or the bar's window was destroyed.
        if (GetCapture() != captor || !IsWindow(bar.window))
            return false;
        if (!GetMessage(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        UINT kind = message.message;
        // Only the repeat timer sent to the captor counts; other timers are dispatched like any
        // other message.
        if (kind == WM_MOUSEMOVE || kind == WM_LBUTTONUP ||
            (kind == WM_TIMER && message.hwnd == captor && message.wParam == ScrollTimer))
            return true;
        bool input =
            (kind >= WM_KEYFIRST && kind <= WM_KEYLAST) || (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST);
        // Keyboard and other mouse input are swallowed while the press lasts; painting and other
        // messages still reach their windows.
        if (!input)
            DispatchMessage(&message);
    }
}

// A press on an arrow or a page area: its step now, again after a pause
// while the pointer stays on that part, and steadily after that.
void RepeatPart(const Bar& bar, HWND captor, Part part)
{
    // The first step happens on the press itself, before any timer fires.
    Notify(bar, CodeOf(part));
    bool over = true;
    Redraw(bar, Look{part, std::nullopt});
    // The first tick comes after the longer pause; each tick then resets the same timer to the
    // steady interval.
    SetTimer(captor, ScrollTimer, FirstRepeatDelay, nullptr);
    // The pointer's place is kept between messages so that timer ticks, which carry no move, test
    // the last known position.
    POINT last = ToBar(bar, WindowManager::Get().cursor);
    MSG message;
    while (NextTrackingMessage(bar, captor, message)) {
        if (message.message == WM_TIMER) {
            SetTimer(captor, ScrollTimer, RepeatInterval, nullptr);
            // While the pointer is off the pressed part, ticks keep the timer going but do not
            // step.
            if (over)
                Notify(bar, CodeOf(part));
        } else {
            last = ToBar(bar, message.pt);
            if (message.message == WM_LBUTTONUP)
                break;
        }
        // A page area ends where the thumb now lies, so the pointer is on
        // it only while the thumb has not reached it.
        bool nowOver = IsWindow(bar.window) && HitPart(LayOutBar(bar), last) == part;
        if (nowOver != over && IsWindow(bar.window))
            Redraw(bar, Look{nowOver ? part : Part::None, std::nullopt});
        over = nowOver;
    }
    KillTimer(captor, ScrollTimer);
}

// A press on the thumb: it follows the pointer along the bar, and the
// owner hears each position it stands for, then where it was let go.
void DragThumb(const Bar& bar, HWND captor, POINT start)
{
    BarLayout layout = LayOutBar(bar);
    Range range = RangeOf(bar);
    // The grab is the pressed point's distance into the thumb; keeping it makes the thumb move
    // with the pointer rather than jump to it.
    int grab = layout.Along(start) - layout.thumbStart;
    // The range is read once; positions during the drag are worked out against that range.
    int startPosition = range.position;
    int position = startPosition;
    int thumb = layout.thumbStart;
    Redraw(bar, Look{Part::Thumb, thumb});
    MSG message;
    while (NextTrackingMessage(bar, captor, message)) {
        // Timer messages have nothing to do with the thumb and are skipped.
        if (message.message != WM_TIMER) {
            POINT point = ToBar(bar, message.pt);
            layout = LayOutBar(bar);
            int newThumb = layout.thumbStart;
            int newPosition = startPosition;
            if (!FarFromBar(layout, point) && layout.HasThumb()) {
                // The thumb is kept within the track: from trackStart up to trackEnd less its own
                // size.
                newThumb = std::clamp(layout.Along(point) - grab, layout.trackStart,
                                      layout.trackEnd - layout.thumbSize);
                newPosition = PositionAt(layout, range, newThumb);
            } else if (layout.HasThumb()) {
                newThumb = LayOut(layout.box, layout.vertical,
                                  Range{range.minimum, range.maximum, startPosition}, true)
                               .thumbStart;
            }
            if (newThumb != thumb) {
                thumb = newThumb;
                Redraw(bar, Look{Part::Thumb, thumb});
            }
            if (newPosition != position) {
                position = newPosition;
                Notify(bar, SB_THUMBTRACK, position);
            }
            if (message.message == WM_LBUTTONUP)
                break;
        }
    }
    // The final position is the last one reported. For a release far from the bar, that is the
    // start.
    if (IsWindow(bar.window))
        Notify(bar, SB_THUMBPOSITION, position);
}

} // namespace

// Each box is in the coordinates of the layout's box. Without a thumb, the thumb and both page
// areas are empty.
Box BarLayout::PartBox(Part part) const
{
    switch (part) {
    case Part::LineUp:
        return Span(*this, 0, arrow);
    case Part::LineDown:
        return Span(*this, length - arrow, length);
    case Part::Thumb:
        return HasThumb() ? Span(*this, thumbStart, thumbStart + thumbSize) : Box{};
    case Part::PageUp:
        return HasThumb() ? Span(*this, arrow, thumbStart) : Box{};
    case Part::PageDown:
        return HasThumb() ? Span(*this, thumbStart + thumbSize, length - arrow) : Box{};
    default:
        return Box{};
    }
}

BarLayout LayOut(const Box& box, bool vertical, const Range& range, bool enabled)
{
    BarLayout layout;
    layout.box = box;
    layout.vertical = vertical;
    layout.length = vertical ? box.Height() : box.Width();
    int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    // Both arrows are shortened to half the bar's length when the bar is too short for them.
    layout.arrow = std::min(arrow, layout.length / 2);
    layout.thumbSize = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    // The thumb shares its edge lines with the arrows'.
    layout.trackStart = layout.arrow - 1;
    // Example: length 100, arrow 16 and thumb 16 give a track of 15 to 85 and room of 54.
    layout.trackEnd = layout.length - layout.arrow + 1;
    int room = layout.trackEnd - layout.trackStart - layout.thumbSize;
    // A bar has no thumb when it is disabled, has an empty or inverted range, has shortened
    // arrows, or has no room for the thumb.
    if (!enabled || range.maximum <= range.minimum || layout.arrow < arrow || room < 0)
        return layout;
    int position = std::clamp(range.position, range.minimum, range.maximum);
    // The thumb moves in proportion to the position; a 64-bit product keeps large ranges from
    // overflowing. Example: room 54, range 0 to 10 and position 5 give 15 + 5 * 54 / 10 = 42.
    layout.thumbStart =
        layout.trackStart + static_cast<int>(static_cast<long long>(position - range.minimum) * room /
                                             (range.maximum - range.minimum));
    return layout;
}

Part HitPart(const BarLayout& layout, POINT point)
{
    if (!Contains(layout.box, point))
        return Part::None;
    int along = layout.Along(point);
    // The arrows are tested first, so they take the point even where the thumb overlaps their edge
    // line.
    if (along < layout.arrow)
        return Part::LineUp;
    if (along >= layout.length - layout.arrow)
        return Part::LineDown;
    // In the track of a bar without a thumb, a press hits nothing.
    if (!layout.HasThumb())
        return Part::None;
    if (along < layout.thumbStart)
        return Part::PageUp;
    if (along >= layout.thumbStart + layout.thumbSize)
        return Part::PageDown;
    return Part::Thumb;
}

int PositionAt(const BarLayout& layout, const Range& range, int thumbStart)
{
    // This is LayOut in reverse, rounded to the nearest position. Example: room 54 and range 0 to
    // 10 with the thumb at 42 give offset 27, and (270 + 27) / 54 = 5.
    int room = layout.trackEnd - layout.trackStart - layout.thumbSize;
    if (room <= 0)
        return range.minimum;
    long long span = range.maximum - range.minimum;
    long long offset = std::clamp(thumbStart - layout.trackStart, 0, room);
    return range.minimum + static_cast<int>((offset * span + room / 2) / room);
}

void Paint(const Bar& bar, HDC dc, const Look& look)
{
    BarLayout layout = LayOutBar(bar);
    if (layout.box.IsEmpty())
        return;
    // A dragged thumb is drawn where the drag has it, but only on a bar that has a thumb to draw.
    if (look.thumbStart && layout.HasThumb())
        layout.thumbStart = *look.thumbStart;
    bool enabled = IsEnabled(bar);
    // A control's shaft brush comes from CTLCOLOR_SCROLLBAR; when no brush comes back, the system
    // scroll-bar colour is used.
    HBRUSH shaft = bar.IsControl() ? controls::AskColours(bar.window, dc, CTLCOLOR_SCROLLBAR)
                                   : SystemColourBrush(COLOR_SCROLLBAR);
    Box inside = Span(layout, layout.arrow, layout.length - layout.arrow);
    FillWith(dc, inside, shaft ? shaft : SystemColourBrush(COLOR_SCROLLBAR));
    // The shaft's long edges.
    const Box& b = layout.box;
    if (layout.vertical) {
        Fill(dc, Box{b.left, inside.top, b.left + 1, inside.bottom}, COLOR_WINDOWFRAME);
        Fill(dc, Box{b.right - 1, inside.top, b.right, inside.bottom}, COLOR_WINDOWFRAME);
    } else {
        Fill(dc, Box{inside.left, b.top, inside.right, b.top + 1}, COLOR_WINDOWFRAME);
        Fill(dc, Box{inside.left, b.bottom - 1, inside.right, b.bottom}, COLOR_WINDOWFRAME);
    }
    for (Part part : {Part::LineUp, Part::LineDown}) {
        Box box = layout.PartBox(part);
        bool pressed = look.pressed == part;
        PaintBarButton(dc, box, pressed);
        Box face{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
        // A pressed arrow's head shifts one pixel right and down with the pressed face.
        if (pressed)
            face = face.Offset(1, 1);
        ArrowHead(dc, face, layout.vertical, part == Part::LineUp, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    }
    if (!layout.HasThumb())
        return;
    // A held page area shows inverted; the thumb is drawn last, never pressed.
    if (look.pressed == Part::PageUp || look.pressed == Part::PageDown) {
        Box page = layout.PartBox(look.pressed);
        RECT r = ToRECT(page);
        InvertRect(dc, &r);
    }
    PaintBarButton(dc, layout.PartBox(Part::Thumb), false);
}

void Redraw(const Bar& bar, const Look& look)
{
    // A hidden window's bar is not drawn; it is painted in full when the window next shows.
    if (!IsWindowVisible(bar.window))
        return;
    // The context matches BoxOf's coordinates: the client area for a control, the whole window for
    // its own bars.
    HDC dc = bar.IsControl() ? GetDC(bar.window) : GetWindowDC(bar.window);
    if (!dc)
        return;
    Paint(bar, dc, look);
    ReleaseDC(bar.window, dc);
}

void Notify(const Bar& bar, UINT code, int position)
{
    UINT message = IsVertical(bar) ? WM_VSCROLL : WM_HSCROLL;
    if (bar.IsControl()) {
        // A control tells its parent and puts its own handle in the high word. A control without a
        // parent tells no one.
        if (HWND parent = GetParent(bar.window))
            SendMessage(parent, message, code, MAKELPARAM(static_cast<WORD>(position), bar.window.value()));
    } else {
        // Positions are cut to 16 bits in the message, so the owner sees only the low word.
        SendMessage(bar.window, message, code, MAKELPARAM(static_cast<WORD>(position), 0));
    }
}

void Track(const Bar& bar, POINT screen)
{
    BarLayout layout = LayOutBar(bar);
    POINT point = ToBar(bar, screen);
    Part part = HitPart(layout, point);
    // A press on nothing, such as the track of a bar without a thumb, starts no tracking.
    if (part == Part::None)
        return;
    HWND captor = bar.window;
    SetCapture(captor);
    if (part == Part::Thumb)
        DragThumb(bar, captor, point);
    else
        RepeatPart(bar, captor, part);
    if (GetCapture() == captor)
        ReleaseCapture();
    if (!IsWindow(bar.window))
        return;
    // Each press ends with SB_ENDSCROLL, then a redraw with nothing held. The window is checked
    // again because the owner may destroy it while handling the message.
    Notify(bar, SB_ENDSCROLL);
    if (IsWindow(bar.window))
        Redraw(bar);
}

std::optional<UINT> CodeOfKey(WPARAM key, bool vertical)
{
    switch (key) {
    case VK_UP:
        // Arrow keys across the bar's direction do nothing; the page, Home and End keys act on
        // both directions.
        return vertical ? std::optional<UINT>(SB_LINEUP) : std::nullopt;
    case VK_DOWN:
        return vertical ? std::optional<UINT>(SB_LINEDOWN) : std::nullopt;
    case VK_LEFT:
        return vertical ? std::nullopt : std::optional<UINT>(SB_LINELEFT);
    case VK_RIGHT:
        return vertical ? std::nullopt : std::optional<UINT>(SB_LINERIGHT);
    case VK_PRIOR:
        return SB_PAGEUP;
    case VK_NEXT:
        return SB_PAGEDOWN;
    case VK_HOME:
        return SB_TOP;
    case VK_END:
        return SB_BOTTOM;
    default:
        return std::nullopt;
    }
}

} // namespace user::scrolling

namespace user {

using namespace scrolling;

void PaintWindowScrollBars(Window& window, HDC dc, const FrameLayout& layout)
{
    // Only bars the layout has room for are painted.
    if (!layout.vertical.IsEmpty())
        Paint(Bar{window.handle, SB_VERT}, dc);
    if (!layout.horizontal.IsEmpty())
        Paint(Bar{window.handle, SB_HORZ}, dc);
}

void TrackWindowScrollBar(Window& window, int bar, POINT screen)
{
    Track(Bar{window.handle, bar}, screen);
}

} // namespace user

namespace {

using namespace user;

// The largest range a bar takes.
constexpr long LargestRange = 32767;

bool IsWindowBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}

DWORD StyleOfBar(int bar)
{
    // Any other value, such as SB_BOTH, takes both styles.
    return bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : WS_HSCROLL | WS_VSCROLL;
}

// Adds or removes a window's own bars; the client area follows.
void ShowWindowBars(Window& window, DWORD bars, bool show)
{
    // SWP_FRAMECHANGED makes the frame, and with it the client area, be laid out again without
    // moving or sizing the window.
    DWORD style = show ? window.style | bars : window.style & ~bars;
    if (style == window.style)
        return;
    window.style = style;
    SetWindowPos(window.handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

void SetScrollRange(HWND handle, int bar, int minimum, int maximum, BOOL redraw)
{
    // A span over LargestRange is refused and leaves the bar as it was; the difference is taken in
    // long.
    if (static_cast<long>(maximum) - minimum > LargestRange)
        return;
    if (bar == SB_CTL) {
        // A control receives both ends packed into 16 bits each.
        SendMessage(handle, SBM_SETRANGE, redraw,
                    MAKELPARAM(static_cast<WORD>(minimum), static_cast<WORD>(maximum)));
        return;
    }
    Window* window = WindowManager::Get().Find(handle);
    if (!window || !IsWindowBar(bar))
        return;
    Window::ScrollSetting& setting = window->scrollBars[static_cast<std::size_t>(bar)];
    setting.minimum = minimum;
    setting.maximum = maximum;
    // The position is pulled into the new range, whichever way round its ends were given.
    setting.position = std::clamp(setting.position, std::min(minimum, maximum), std::max(minimum, maximum));
    DWORD style = StyleOfBar(bar);
    // An empty range hides the bar and a non-empty one shows it.
    bool empty = minimum == maximum;
    // When the bar's style already matches the range, only a redraw is needed. Otherwise showing
    // or hiding it lays the frame out again.
    if (empty == !(window->style & style)) {
        if (redraw)
            scrolling::Redraw(scrolling::Bar{handle, bar});
        return;
    }
    ShowWindowBars(*window, style, !empty);
}

void GetScrollRange(HWND handle, int bar, int* minimum, int* maximum)
{
    int low = 0, high = 0;
    if (bar == SB_CTL) {
        // An unknown window or bar reports zero for both ends; a null pointer is skipped.
        SendMessage(handle, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    } else if (Window* window = WindowManager::Get().Find(handle); window && IsWindowBar(bar)) {
        const Window::ScrollSetting& setting = window->scrollBars[static_cast<std::size_t>(bar)];
        low = setting.minimum;
        high = setting.maximum;
    }
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

int SetScrollPos(HWND handle, int bar, int position, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<std::int16_t>(
            SendMessage(handle, SBM_SETPOS, static_cast<WORD>(position), redraw));
    Window* window = WindowManager::Get().Find(handle);
    if (!window || !IsWindowBar(bar))
        return 0;
    Window::ScrollSetting& setting = window->scrollBars[static_cast<std::size_t>(bar)];
    int before = setting.position;
    // The position is kept within the range. The return value is the position from before the
    // call, clamped or not.
    setting.position = std::clamp(position, std::min(setting.minimum, setting.maximum),
                                  std::max(setting.minimum, setting.maximum));
    // Only a change on a bar that is shown is redrawn.
    if (redraw && setting.position != before && (window->style & StyleOfBar(bar)))
        scrolling::Redraw(scrolling::Bar{handle, bar});
    return before;
}

int GetScrollPos(HWND handle, int bar)
{
    if (bar == SB_CTL)
        return static_cast<std::int16_t>(SendMessage(handle, SBM_GETPOS, 0, 0));
    Window* window = WindowManager::Get().Find(handle);
    if (!window || !IsWindowBar(bar))
        return 0;
    return window->scrollBars[static_cast<std::size_t>(bar)].position;
}

void ShowScrollBar(HWND handle, int bar, BOOL show)
{
    if (bar == SB_CTL) {
        // A control is a window of its own, so showing it shows the window.
        ShowWindow(handle, show ? SW_SHOW : SW_HIDE);
        return;
    }
    Window* window = WindowManager::Get().Find(handle);
    // Only the horizontal bar, the vertical bar or both are accepted; any other value is ignored.
    if (!window || (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH))
        return;
    ShowWindowBars(*window, StyleOfBar(bar), show != FALSE);
}
