// Scroll bars under the mouse and the keyboard: a window's own bars in its
// frame and scroll-bar controls, the codes their owners hear, auto-repeat on
// the program's clock, thumb tracking, the range and position calls, and
// ScrollWindow and ScrollDC moving bits and leaving the rest to be painted.
#include "TestWindows.h"

#include "win/userinternal.h"

using namespace testwindows;

namespace {

// A window at the screen's corner, 200 x 150 with both its own bars: the
// client area is 183 x 133, the vertical bar at x 183-199 down to y 133, the
// horizontal bar at y 133-149 across to x 183. Its owner scrolls by 1 a
// line and 10 a page and follows the thumb.
class ScrollBars : public Program {
protected:
    ScrollBars()
    {
        OnMessage([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_VSCROLL || message == WM_HSCROLL) {
                HWND control = HWND(HIWORD(lParam));
                heard.push_back(Heard{message == WM_VSCROLL ? 'V' : 'H', static_cast<UINT>(wParam),
                                      static_cast<int>(static_cast<std::int16_t>(LOWORD(lParam))),
                                      control != HWND(), GetTickCount()});
                HWND target = control ? control : window;
                int bar = control ? SB_CTL : message == WM_VSCROLL ? SB_VERT : SB_HORZ;
                Follow(target, bar, static_cast<UINT>(wParam), static_cast<std::int16_t>(LOWORD(lParam)));
                return 0;
            }
            if (message == WM_CTLCOLOR && colourAnswer) {
                colourKinds.push_back(HIWORD(lParam));
                return colourAnswer.value();
            }
            return std::nullopt;
        });
    }

    static void Follow(HWND target, int bar, UINT code, int position)
    {
        int minimum = 0, maximum = 0;
        GetScrollRange(target, bar, &minimum, &maximum);
        int now = GetScrollPos(target, bar);
        switch (code) {
        case SB_LINEUP:
            now -= 1;
            break;
        case SB_LINEDOWN:
            now += 1;
            break;
        case SB_PAGEUP:
            now -= 10;
            break;
        case SB_PAGEDOWN:
            now += 10;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            now = position;
            break;
        case SB_TOP:
            now = minimum;
            break;
        case SB_BOTTOM:
            now = maximum;
            break;
        default:
            return;
        }
        SetScrollPos(target, bar, now, TRUE);
    }

    HWND MakeWindow(DWORD bars = WS_VSCROLL | WS_HSCROLL)
    {
        HWND window = TopLevel("W", 0, 0, 200, 150, WS_POPUP | WS_VISIBLE | bars);
        program.PumpUntilIdle();
        return window;
    }

    struct Heard {
        char bar;
        UINT code;
        int position;
        bool fromControl = false;
        DWORD time = 0;
        bool operator==(const Heard& other) const
        {
            return bar == other.bar && code == other.code && position == other.position &&
                   fromControl == other.fromControl;
        }
    };
    friend std::ostream& operator<<(std::ostream& out, const Heard& heard)
    {
        return out << heard.bar << heard.code << "@" << heard.position << (heard.fromControl ? "c" : "");
    }

    std::vector<Heard> heard;
    std::vector<UINT> colourKinds;
    std::optional<LRESULT> colourAnswer;
};

// A release of the left button queued when the program's clock reaches a time.
POINT releaseAt;
void Release(HWND, UINT, UINT id, DWORD)
{
    KillTimer(nullptr, id);
    user::internal::QueueMouse(WM_LBUTTONUP, releaseAt);
}

TEST_F(ScrollBars, PressesOnAWindowsOwnBarsTellItTheirCodes)
{
    // Starting at 0 in 0-100 the vertical thumb covers y 16-32; the track
    // leaves the thumb 84 pixels, so 42 pixels are 50 positions.
    enum class Act { Click, Drag, DragAway };
    struct Case {
        const char* name;
        Act act;
        POINT from;
        POINT to;
        int start;
        std::vector<Heard> expected;
        int position;
    };
    const Case cases[] = {
        {"up arrow", Act::Click, {191, 5}, {}, 50, {{'V', SB_LINEUP, 0}, {'V', SB_ENDSCROLL, 0}}, 49},
        {"down arrow", Act::Click, {191, 125}, {}, 50, {{'V', SB_LINEDOWN, 0}, {'V', SB_ENDSCROLL, 0}}, 51},
        {"page below the thumb",
         Act::Click,
         {191, 100},
         {},
         0,
         {{'V', SB_PAGEDOWN, 0}, {'V', SB_ENDSCROLL, 0}},
         10},
        {"page above the thumb",
         Act::Click,
         {191, 30},
         {},
         50,
         {{'V', SB_PAGEUP, 0}, {'V', SB_ENDSCROLL, 0}},
         40},
        {"no page on the thumb",
         Act::Click,
         {191, 24},
         {},
         0,
         {{'V', SB_THUMBPOSITION, 0}, {'V', SB_ENDSCROLL, 0}},
         0},
        {"right arrow", Act::Click, {175, 141}, {}, 0, {{'H', SB_LINERIGHT, 0}, {'H', SB_ENDSCROLL, 0}}, 1},
        {"thumb dragged",
         Act::Drag,
         {191, 24},
         {191, 66},
         0,
         {{'V', SB_THUMBTRACK, 25},
          {'V', SB_THUMBTRACK, 50},
          {'V', SB_THUMBPOSITION, 50},
          {'V', SB_ENDSCROLL, 0}},
         50},
        {"thumb dragged to the end",
         Act::Drag,
         {191, 24},
         {191, 145},
         0,
         {{'V', SB_THUMBTRACK, 71},
          {'V', SB_THUMBTRACK, 100},
          {'V', SB_THUMBPOSITION, 100},
          {'V', SB_ENDSCROLL, 0}},
         100},
        {"thumb dragged away goes back",
         Act::DragAway,
         {191, 24},
         {191, 66},
         0,
         {{'V', SB_THUMBTRACK, 25},
          {'V', SB_THUMBTRACK, 50},
          {'V', SB_THUMBTRACK, 0},
          {'V', SB_THUMBPOSITION, 0},
          {'V', SB_ENDSCROLL, 0}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = MakeWindow();
        SetScrollPos(window, SB_VERT, c.start, TRUE);
        SetScrollPos(window, SB_HORZ, c.start, TRUE);
        heard.clear();
        program.MouseMove(c.from.x, c.from.y);
        program.MouseDown(c.from.x, c.from.y);
        if (c.act != Act::Click) {
            program.MouseMove(c.from.x, (c.from.y + c.to.y) / 2);
            program.MouseMove(c.to.x, c.to.y);
        }
        POINT end = c.act == Act::DragAway ? POINT{400, c.to.y} : c.act == Act::Drag ? c.to : c.from;
        if (c.act == Act::DragAway)
            program.MouseMove(end.x, end.y);
        program.MouseUp(end.x, end.y);
        program.PumpUntilIdle();
        EXPECT_EQ(heard, c.expected);
        int bar = c.expected.front().bar == 'V' ? SB_VERT : SB_HORZ;
        EXPECT_EQ(GetScrollPos(window, bar), c.position);
        EXPECT_EQ(GetCapture(), HWND());
        DestroyWindow(window);
        program.AdvanceClock(1000);
    }
}

TEST_F(ScrollBars, AHeldArrowOrPageRepeatsAfterAPauseAndAPageStopsAtTheThumb)
{
    struct Case {
        const char* name;
        POINT at;
        DWORD releaseAfter;
        UINT code;
        std::vector<DWORD> times; // of each step after the press
        int position;
    };
    const Case cases[] = {
        {"arrow", {191, 125}, 330, SB_LINEDOWN, {0, 200, 250, 300}, 4},
        // The thumb reaches y 70 at position 50: the pages stop there.
        {"page", {191, 70}, 1000, SB_PAGEDOWN, {0, 200, 250, 300, 350}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = MakeWindow();
        heard.clear();
        releaseAt = c.at;
        DWORD start = GetTickCount();
        SetTimer(nullptr, 0, c.releaseAfter, Release);
        program.MouseMove(c.at.x, c.at.y);
        program.MouseDown(c.at.x, c.at.y);
        program.PumpUntilIdle();
        std::vector<DWORD> times;
        for (const Heard& h : heard) {
            if (h.code == c.code)
                times.push_back(h.time - start);
        }
        EXPECT_EQ(times, c.times);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back().code, static_cast<UINT>(SB_ENDSCROLL));
        EXPECT_EQ(heard.size(), c.times.size() + 1);
        EXPECT_EQ(GetScrollPos(window, SB_VERT), c.position);
        DestroyWindow(window);
    }
}

TEST_F(ScrollBars, ControlsTellTheirParentWithTheirHandleAndTakeKeys)
{
    HWND parent = TopLevel("P", 0, 0, 300, 200);
    HWND vertical = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, 10, 10, 17,
                                 100, parent, HMENU(WORD(1)), nullptr, nullptr);
    HWND horizontal = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 50, 10, 120, 17, parent,
                                   HMENU(WORD(2)), nullptr, nullptr);
    program.PumpUntilIdle();
    int minimum = -1, maximum = -1;
    GetScrollRange(vertical, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum * 1000 + maximum, 0) << "an empty range at first";
    SetScrollRange(vertical, SB_CTL, 0, 20, TRUE);
    SetScrollRange(horizontal, SB_CTL, -5, 5, TRUE);
    EXPECT_EQ(GetScrollPos(horizontal, SB_CTL), 0);
    EXPECT_EQ(SetScrollPos(vertical, SB_CTL, 25, TRUE), 0);
    EXPECT_EQ(GetScrollPos(vertical, SB_CTL), 20) << "kept within the range";
    SetScrollPos(vertical, SB_CTL, 5, TRUE);
    EXPECT_EQ(SendMessage(vertical, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS));

    // The mouse: the control takes the focus (it is a tab stop) and its
    // parent hears WM_VSCROLL with its handle.
    program.Click(18, 15);
    program.PumpUntilIdle();
    EXPECT_EQ(GetFocus(), vertical);
    EXPECT_EQ(heard, (std::vector<Heard>{{'V', SB_LINEUP, 0, true}, {'V', SB_ENDSCROLL, 0, true}}));
    EXPECT_EQ(GetScrollPos(vertical, SB_CTL), 4);

    struct Case {
        HWND control;
        int key;
        char bar;
        UINT code;
        int position;
    };
    const Case cases[] = {
        {vertical, VK_DOWN, 'V', SB_LINEDOWN, 5},   {vertical, VK_NEXT, 'V', SB_PAGEDOWN, 15},
        {vertical, VK_PRIOR, 'V', SB_PAGEUP, 5},    {vertical, VK_END, 'V', SB_BOTTOM, 20},
        {vertical, VK_HOME, 'V', SB_TOP, 0},        {horizontal, VK_RIGHT, 'H', SB_LINERIGHT, 1},
        {horizontal, VK_LEFT, 'H', SB_LINELEFT, 0}, {horizontal, VK_HOME, 'H', SB_LEFT, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetFocus(c.control);
        heard.clear();
        program.Key(c.key);
        program.PumpUntilIdle();
        EXPECT_EQ(heard, (std::vector<Heard>{{c.bar, c.code, 0, true}, {c.bar, SB_ENDSCROLL, 0, true}}));
        EXPECT_EQ(GetScrollPos(c.control, SB_CTL), c.position);
    }
    heard.clear();
    SetFocus(vertical);
    program.Key(VK_LEFT);
    program.PumpUntilIdle();
    EXPECT_TRUE(heard.empty()) << "a vertical bar ignores the side arrows";
}

TEST_F(ScrollBars, ControlsFitTheirAlignmentAndAskForTheirColours)
{
    HWND parent = TopLevel("P", 0, 0, 300, 200);
    struct Case {
        DWORD style;
        RECT expected; // in the parent
    };
    const Case cases[] = {
        {SBS_HORZ | SBS_TOPALIGN, {10, 20, 110, 37}},
        {SBS_HORZ | SBS_BOTTOMALIGN, {10, 63, 110, 80}},
        {SBS_VERT | SBS_LEFTALIGN, {10, 20, 27, 80}},
        {SBS_VERT | SBS_RIGHTALIGN, {93, 20, 110, 80}},
        {SBS_VERT, {10, 20, 110, 80}},
    };
    for (const Case& c : cases) {
        HWND bar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | c.style, 10, 20, 100, 60, parent,
                                nullptr, nullptr, nullptr);
        RECT r = program.State(bar).window;
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.style;
        DestroyWindow(bar);
    }

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    colourAnswer = red.value();
    HWND bar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 20, 17, 100, parent,
                            nullptr, nullptr, nullptr);
    SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
    program.PumpUntilIdle();
    EXPECT_EQ(colourKinds.back(), static_cast<UINT>(CTLCOLOR_SCROLLBAR));
    EXPECT_EQ(program.PixelAt(18, 90), RGB(255, 0, 0)) << "the shaft in the parent's brush";
    EXPECT_EQ(program.PixelAt(18, 40), GetSysColor(COLOR_BTNFACE)) << "the thumb";
    EXPECT_EQ(program.PixelAt(10, 90), GetSysColor(COLOR_WINDOWFRAME)) << "the shaft's edge";
    colourAnswer.reset();
    InvalidateRect(bar, nullptr, TRUE);
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(18, 90), GetSysColor(COLOR_SCROLLBAR)) << "unanswered, the system's grey";
    colourAnswer = red.value();
    EnableWindow(bar, FALSE);
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(18, 40), RGB(255, 0, 0)) << "no thumb while disabled";
    heard.clear();
    program.Click(18, 90);
    program.PumpUntilIdle();
    EXPECT_TRUE(heard.empty());
    colourAnswer.reset();
    DestroyWindow(parent);
    DeleteObject(red);
}

TEST_F(ScrollBars, DISABLED_ASizeBoxSizesItsParentWhenDragged)
{
    HWND window = TopLevel("F", 0, 0, 200, 150, WS_OVERLAPPED | WS_THICKFRAME | WS_VISIBLE);
    CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX, 150, 100, 17, 17, window, nullptr,
                 nullptr, nullptr);
    program.PumpUntilIdle();
    POINT corner{158, 108};
    ClientToScreen(window, &corner);
    program.MouseDown(corner.x, corner.y);
    program.MouseMove(corner.x + 20, corner.y + 10);
    program.MouseUp(corner.x + 20, corner.y + 10);
    program.PumpUntilIdle();
    EXPECT_EQ(program.State(window).window.right, 220);
}

TEST_F(ScrollBars, RangesShowAndHideAWindowsOwnBars)
{
    HWND window = MakeWindow(0);
    auto clientSize = [&] {
        RECT client;
        GetClientRect(window, &client);
        return std::pair<int, int>(client.right, client.bottom);
    };
    EXPECT_EQ(clientSize(), (std::pair<int, int>(200, 150)));
    SetScrollRange(window, SB_VERT, 0, 40, TRUE);
    EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(clientSize(), (std::pair<int, int>(183, 150)));
    EXPECT_EQ(SetScrollPos(window, SB_VERT, 60, TRUE), 0);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 40);
    SetScrollRange(window, SB_VERT, 0, 10, TRUE);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 10) << "the position follows a narrower range";
    SetScrollRange(window, SB_VERT, 0, 40000, TRUE);
    int minimum = 0, maximum = 0;
    GetScrollRange(window, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, 10) << "a range wider than 32767 is refused";
    SetScrollRange(window, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(window, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(clientSize(), (std::pair<int, int>(200, 150)));
    ShowScrollBar(window, SB_BOTH, TRUE);
    EXPECT_EQ(clientSize(), (std::pair<int, int>(183, 133)));
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(183, 5), GetSysColor(COLOR_WINDOWFRAME)) << "the up arrow's edge";
    EXPECT_EQ(program.PixelAt(190, 8), GetSysColor(COLOR_BTNTEXT)) << "its arrow head";
    ShowScrollBar(window, SB_HORZ, FALSE);
    EXPECT_EQ(clientSize(), (std::pair<int, int>(183, 150)));
    EXPECT_EQ(GetScrollPos(window, 7), 0) << "no such bar";
}

// A window whose rows are painted in colours that tell them apart.
class Scrolling : public Program {
protected:
    Scrolling()
    {
        OnMessage([this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            painted.push_back(paint.rcPaint);
            if (NameOf(window) == "S") {
                for (int y = 0; y < 100; ++y) {
                    HBRUSH brush = CreateSolidBrush(RowColour(y));
                    RECT row{0, static_cast<std::int16_t>(y), 100, static_cast<std::int16_t>(y + 1)};
                    FillRect(dc, &row, brush);
                    DeleteObject(brush);
                }
            }
            EndPaint(window, &paint);
            return 0;
        });
        window = TopLevel("S", 0, 0, 100, 100);
        program.PumpUntilIdle();
        painted.clear();
    }

    static COLORREF RowColour(int y) { return RGB(y * 2, 255 - y * 2, 7); }

    RECT UpdateRect()
    {
        RECT r{};
        GetUpdateRect(window, &r, FALSE);
        return r;
    }

    HWND window;
    std::vector<RECT> painted;
};

std::vector<int> Sides(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

TEST_F(Scrolling, ScrollWindowMovesTheBitsAndLeavesTheUncoveredToBePainted)
{
    ScrollWindow(window, 0, -10, nullptr, nullptr);
    EXPECT_EQ(program.PixelAt(50, 20), RowColour(30));
    EXPECT_EQ(Sides(UpdateRect()), (std::vector<int>{0, 90, 100, 100}));
    program.PumpUntilIdle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(Sides(painted[0]), (std::vector<int>{0, 90, 100, 100}));

    // Within a scroll rectangle and a clip rectangle: only the clip changes.
    InvalidateRect(window, nullptr, FALSE);
    program.PumpUntilIdle();
    RECT scroll{0, 0, 50, 100}, clip{0, 0, 100, 50};
    ScrollWindow(window, 5, 0, &scroll, &clip);
    EXPECT_EQ(program.PixelAt(7, 10), RowColour(10)) << "moved right within the clip";
    EXPECT_EQ(program.PixelAt(52, 10), RowColour(10)) << "bits scrolled out of the scroll rectangle";
    EXPECT_EQ(program.PixelAt(52, 60), RowColour(60)) << "outside the clip nothing changes";
    EXPECT_EQ(Sides(UpdateRect()), (std::vector<int>{0, 0, 5, 50}));
}

TEST_F(Scrolling, WithoutAScrollRectangleChildrenAndTheUpdateRegionMoveToo)
{
    // The children move with their bits, whether the parent clips them or
    // not: nothing but what the scroll uncovered is painted again.
    for (DWORD clipChildren : {DWORD{0}, DWORD{WS_CLIPCHILDREN}}) {
        SCOPED_TRACE(clipChildren ? "clipping its children" : "drawing under its children");
        SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | clipChildren);
        HWND child = Child(window, "C", 1, 20, 40, 10, 10);
        InvalidateRect(window, nullptr, TRUE);
        program.PumpUntilIdle();
        HDC dc = GetDC(child);
        RECT all{0, 0, 10, 10};
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FillRect(dc, &all, black);
        DeleteObject(black);
        ReleaseDC(child, dc);
        RECT invalid{0, 60, 10, 70};
        InvalidateRect(window, &invalid, FALSE);
        ScrollWindow(window, 0, -20, nullptr, nullptr);
        EXPECT_EQ(program.State(child).window.top, 20);
        EXPECT_EQ(program.PixelAt(25, 25), RGB(0, 0, 0)) << "the child's bits came along";
        EXPECT_EQ(program.PixelAt(25, 45), RowColour(65)) << "the parent's bits where the child was";
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(window, region, FALSE);
        EXPECT_TRUE(PtInRegion(region, 5, 45)) << "the invalid rows moved up";
        EXPECT_FALSE(PtInRegion(region, 5, 65));
        EXPECT_TRUE(PtInRegion(region, 50, 85)) << "uncovered";
        EXPECT_FALSE(PtInRegion(region, 25, 45)) << "where the child was";
        DeleteObject(region);
        RECT childUpdate{};
        EXPECT_FALSE(GetUpdateRect(child, &childUpdate, FALSE)) << "the child is not painted again";

        // Scrolled out of the client area and back, it is painted again.
        ScrollWindow(window, 0, -30, nullptr, nullptr);
        ScrollWindow(window, 0, 30, nullptr, nullptr);
        EXPECT_EQ(program.State(child).window.top, 20);
        EXPECT_TRUE(GetUpdateRect(child, &childUpdate, FALSE));

        RECT scroll{0, 0, 100, 100};
        ScrollWindow(window, 0, 10, &scroll, nullptr);
        EXPECT_EQ(program.State(child).window.top, 20) << "a scroll rectangle leaves children where they are";
        DestroyWindow(child);
        program.PumpUntilIdle();
    }
}

TEST_F(Scrolling, ScrollDCTellsWhatItUncovered)
{
    HDC dc = GetDC(window);
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    RECT updateRect{};
    RECT scroll{10, 10, 60, 60};
    EXPECT_TRUE(ScrollDC(dc, 5, 5, &scroll, nullptr, update, &updateRect));
    EXPECT_EQ(program.PixelAt(20, 20), RowColour(15));
    EXPECT_EQ(Sides(updateRect), (std::vector<int>{10, 10, 60, 60}));
    EXPECT_TRUE(PtInRegion(update, 12, 30));
    EXPECT_TRUE(PtInRegion(update, 30, 12));
    EXPECT_FALSE(PtInRegion(update, 30, 30));
    EXPECT_TRUE(UpdateRect().right == 0) << "ScrollDC invalidates nothing";
    EXPECT_FALSE(ScrollDC(HDC(WORD(0x7777)), 1, 1, nullptr, nullptr, nullptr, nullptr));
    DeleteObject(update);
    ReleaseDC(window, dc);
}

} // namespace
