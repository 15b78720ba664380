// The non-client area driven by the mouse and the keyboard: what each part
// of a frame is, moving and sizing within the window's track sizes, the
// minimise and maximise boxes, icons, cancelling a drag, the system keys.
#include "TestWindows.h"

#include "win/gdiinternal.h"

using namespace testwindows;

namespace {

// A sizeable window at (100, 100) - (400, 300) on a 640 x 480 screen: a
// frame of 4, a caption of 20 with boxes of 18.
class NonClient : public Program {
protected:
    static constexpr RECT Start{100, 100, 400, 300};

    HWND MakeFrame()
    {
        HWND frame = TopLevel("F", Start.left, Start.top, Start.right - Start.left, Start.bottom - Start.top,
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        program.PumpUntilIdle();
        return frame;
    }

    // Track sizes from 200 x 150 to 400 x 300; every system command is noted.
    void AnswerMinMaxAndNoteCommands()
    {
        OnMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_GETMINMAXINFO) {
                auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
                info->ptMinTrackSize = POINT{200, 150};
                info->ptMaxTrackSize = POINT{400, 300};
                return 0;
            }
            if (message == WM_SYSCOMMAND)
                commands.push_back(static_cast<UINT>(wParam));
            return std::nullopt;
        });
    }

    void Drag(POINT from, int dx, int dy)
    {
        program.MouseMove(from.x, from.y);
        program.MouseDown(from.x, from.y);
        program.MouseMove(from.x + dx / 2, from.y + dy / 2);
        program.MouseMove(from.x + dx, from.y + dy);
        program.MouseUp(from.x + dx, from.y + dy);
        program.PumpUntilIdle();
    }

    std::vector<gdi::internal::Pixel> ScreenPixels() const
    {
        const gdi::internal::Surface& screen = gdi::internal::Screen();
        return {screen.Data(), screen.Data() + screen.Width() * screen.Height()};
    }

    std::vector<UINT> commands;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

TEST_F(NonClient, EveryPartOfTheFrameHitTestsAsDrawnAndShowsItsCursor)
{
    HWND frame = MakeFrame();
    struct Case {
        POINT point;
        int hit;
        LPCSTR cursor;
    };
    const Case cases[] = {
        {{110, 110}, HTSYSMENU, IDC_ARROW},       {{250, 110}, HTCAPTION, IDC_ARROW},
        {{250, 122}, HTCAPTION, IDC_ARROW},       {{365, 110}, HTMINBUTTON, IDC_ARROW},
        {{385, 110}, HTMAXBUTTON, IDC_ARROW},     {{250, 200}, HTCLIENT, nullptr},
        {{101, 200}, HTLEFT, IDC_SIZEWE},         {{398, 200}, HTRIGHT, IDC_SIZEWE},
        {{250, 101}, HTTOP, IDC_SIZENS},          {{250, 298}, HTBOTTOM, IDC_SIZENS},
        {{101, 101}, HTTOPLEFT, IDC_SIZENWSE},    {{120, 101}, HTTOPLEFT, IDC_SIZENWSE},
        {{101, 120}, HTTOPLEFT, IDC_SIZENWSE},    {{398, 101}, HTTOPRIGHT, IDC_SIZENESW},
        {{101, 298}, HTBOTTOMLEFT, IDC_SIZENESW}, {{380, 298}, HTBOTTOMRIGHT, IDC_SIZENWSE},
        {{99, 200}, HTNOWHERE, nullptr},
    };
    for (const Case& c : cases) {
        LRESULT hit = program.Send(frame, WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y));
        EXPECT_EQ(hit, c.hit) << "at " << c.point.x << ", " << c.point.y;
        if (c.cursor) {
            program.MouseMove(c.point.x, c.point.y);
            program.PumpUntilIdle();
            EXPECT_EQ(GetCursor(), LoadCursor(nullptr, c.cursor)) << "at " << c.point.x << ", " << c.point.y;
        }
    }

    // Frames that do not size: a dialog frame and a thin border are borders all round.
    HWND dialog = TopLevel("D", 20, 20, 100, 80, WS_POPUP | WS_DLGFRAME | WS_VISIBLE);
    HWND thin = TopLevel("T", 20, 200, 100, 80, WS_POPUP | WS_BORDER | WS_VISIBLE);
    EXPECT_EQ(program.Send(dialog, WM_NCHITTEST, 0, MAKELPARAM(21, 21)), HTBORDER);
    EXPECT_EQ(program.Send(dialog, WM_NCHITTEST, 0, MAKELPARAM(60, 23)), HTBORDER);
    EXPECT_EQ(program.Send(dialog, WM_NCHITTEST, 0, MAKELPARAM(60, 24)), HTCLIENT);
    EXPECT_EQ(program.Send(thin, WM_NCHITTEST, 0, MAKELPARAM(20, 250)), HTBORDER);
    EXPECT_EQ(program.Send(thin, WM_NCHITTEST, 0, MAKELPARAM(21, 250)), HTCLIENT);
}

TEST_F(NonClient, DraggingTheCaptionOrABorderMovesOrSizesWithinTheTrackSizes)
{
    struct Case {
        const char* part;
        POINT from;
        int dx, dy;
        UINT command;
        RECT expected;
    };
    const Case cases[] = {
        {"caption", {250, 110}, 30, 20, SC_MOVE + HTCAPTION, {130, 120, 430, 320}},
        {"left", {101, 200}, -40, 0, SC_SIZE + 1, {60, 100, 400, 300}},
        {"left to the minimum", {101, 200}, 150, 0, SC_SIZE + 1, {200, 100, 400, 300}},
        {"right", {398, 200}, 50, 7, SC_SIZE + 2, {100, 100, 450, 300}},
        {"right to the maximum", {398, 200}, 200, 0, SC_SIZE + 2, {100, 100, 500, 300}},
        {"top", {250, 101}, 0, -30, SC_SIZE + 3, {100, 70, 400, 300}},
        {"top to the minimum", {250, 101}, 0, 100, SC_SIZE + 3, {100, 150, 400, 300}},
        {"top left", {101, 101}, -10, -10, SC_SIZE + 4, {90, 90, 400, 300}},
        {"top right", {398, 101}, 10, -10, SC_SIZE + 5, {100, 90, 410, 300}},
        {"bottom", {250, 298}, 0, 150, SC_SIZE + 6, {100, 100, 400, 400}},
        {"bottom left", {101, 298}, -10, 10, SC_SIZE + 7, {90, 100, 400, 310}},
        {"bottom right", {398, 298}, 10, 10, SC_SIZE + 8, {100, 100, 410, 310}},
        {"bottom right past both limits", {398, 298}, -250, 250, SC_SIZE + 8, {100, 100, 300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        HWND frame = MakeFrame();
        AnswerMinMaxAndNoteCommands();
        LogOnly({WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
        Drag(c.from, c.dx, c.dy);
        EXPECT_EQ(commands, std::vector<UINT>{c.command});
        EXPECT_TRUE(SameRect(program.State(frame).window, c.expected))
            << Describe(program.State(frame).window) << " instead of " << Describe(c.expected);
        Log log = TakeLog();
        bool sized = c.command != SC_MOVE + HTCAPTION;
        EXPECT_EQ(std::count(log.begin(), log.end(), "WM_GETMINMAXINFO F"), sized ? 1 : 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "WM_WINDOWPOSCHANGED F"), 1); // one move at the end
        EXPECT_EQ(GetCapture(), HWND());
        DestroyWindow(frame);
        commands.clear();
    }
}

TEST_F(NonClient, TheOutlineIsDrawnByInversionAndLeavesNothingBehind)
{
    HWND frame = MakeFrame();
    program.PumpUntilIdle();
    std::vector<gdi::internal::Pixel> before = ScreenPixels();
    COLORREF desktop = program.PixelAt(500, 200);
    bool seen = false;
    program.MouseMove(250, 110);
    program.MouseDown(250, 110);
    program.MouseMove(450, 110); // the outline reaches (300, 100) - (600, 300)
    program.WhenIdle([&] {
        seen = true;
        EXPECT_EQ(program.PixelAt(598, 200), desktop ^ 0xFFFFFF);  // its right side, inverted
        EXPECT_EQ(program.PixelAt(500, 200), desktop);             // inside it, untouched
        EXPECT_TRUE(SameRect(program.State(frame).window, Start)); // the window waits for the end
        program.KeyDown(VK_ESCAPE);
    });
    program.PumpUntilIdle();
    EXPECT_TRUE(seen);
    program.KeyUp(VK_ESCAPE);
    program.MouseUp(450, 110);
    program.PumpUntilIdle();
    // Esc cancelled the drag: the window is where it was and so is every pixel.
    EXPECT_TRUE(SameRect(program.State(frame).window, Start));
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_TRUE(ScreenPixels() == before);
}

TEST_F(NonClient, CancelModeEndsASizeLoopAndTheWindowStays)
{
    // Sent as such, or by disabling the window.
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled" : "WM_CANCELMODE");
        HWND frame = MakeFrame();
        LogOnly({WM_CANCELMODE});
        program.MouseMove(398, 298);
        program.MouseDown(398, 298);
        program.MouseMove(420, 330);
        program.WhenIdle([&] {
            if (disable)
                EnableWindow(frame, FALSE);
            else
                program.Send(frame, WM_CANCELMODE);
        });
        program.PumpUntilIdle();
        EXPECT_EQ(GetCapture(), HWND());
        program.MouseUp(420, 330);
        program.PumpUntilIdle();
        EXPECT_TRUE(SameRect(program.State(frame).window, Start));
        EXPECT_EQ(TakeLog(), Log{"0x001F F"});
        DestroyWindow(frame);
    }
}

TEST_F(NonClient, TheKeyboardFormsMoveAndSizeByArrowsAndEndWithEnter)
{
    HWND frame = MakeFrame();
    struct Case {
        const char* name;
        UINT command;
        std::vector<int> keys;
        RECT expected;
    };
    const std::vector<Case> cases = {
        {"move", SC_MOVE, {VK_LEFT, VK_LEFT, VK_UP, VK_RETURN}, {84, 92, 384, 292}},
        // The first arrow picks the right edge, the first Down adds the bottom.
        {"size", SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {84, 92, 392, 308}},
        {"size cancelled", SC_SIZE, {VK_LEFT, VK_LEFT, VK_ESCAPE}, {84, 92, 392, 308}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int key : c.keys)
            program.Key(key);
        program.Send(frame, WM_SYSCOMMAND, c.command, 0);
        program.PumpUntilIdle();
        EXPECT_TRUE(SameRect(program.State(frame).window, c.expected))
            << Describe(program.State(frame).window) << " instead of " << Describe(c.expected);
    }
}

TEST_F(NonClient, TheBoxesMinimiseMaximiseAndRestoreAndAnIconOpensOnADoubleClick)
{
    HWND frame = MakeFrame();
    AnswerMinMaxAndNoteCommands();
    LogOnly({WM_QUERYOPEN});

    // A press on the maximise box released elsewhere does nothing.
    program.MouseMove(385, 110);
    program.MouseDown(385, 110);
    program.MouseMove(250, 200);
    program.MouseUp(250, 200);
    program.PumpUntilIdle();
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(program.State(frame).zoomed);

    program.Click(385, 110);
    program.PumpUntilIdle();
    EXPECT_TRUE(program.State(frame).zoomed);
    EXPECT_TRUE(SameRect(program.State(frame).window, RECT{-4, -4, 644, 484}));
    program.AdvanceClock(1000);
    program.Click(640 - 4 - 9, 10); // the same box, now a restore box
    program.PumpUntilIdle();
    EXPECT_FALSE(program.State(frame).zoomed);
    EXPECT_TRUE(SameRect(program.State(frame).window, Start));

    program.AdvanceClock(1000);
    program.Click(365, 110);
    program.PumpUntilIdle();
    harness::WindowState icon = program.State(frame);
    EXPECT_TRUE(icon.iconic);
    EXPECT_TRUE(SameRect(icon.window, RECT{16, 424, 48, 456})) << Describe(icon.window);

    program.AdvanceClock(1000);
    program.Click(30, 440);
    program.AdvanceClock(100);
    program.Click(30, 440);
    program.PumpUntilIdle();
    EXPECT_FALSE(program.State(frame).iconic);
    EXPECT_TRUE(SameRect(program.State(frame).window, Start));
    EXPECT_EQ(commands,
              (std::vector<UINT>{SC_MAXIMIZE, SC_RESTORE, SC_MINIMIZE, SC_MOVE + HTCAPTION, SC_RESTORE}));
    EXPECT_EQ(TakeLog(), Log{"0x0013 F"}); // WM_QUERYOPEN, once
}

TEST_F(NonClient, AnIconIsDraggedWithItsTitleAndComesBackWhereItWasPut)
{
    HWND frame = MakeFrame();
    ShowWindow(frame, SW_MINIMIZE);
    program.PumpUntilIdle();
    COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    // The title shows under the icon, on the desktop.
    RECT icon = program.State(frame).window;
    bool titled = false;
    for (int x = icon.left; x < icon.right && !titled; ++x)
        titled = program.PixelAt(x, icon.bottom + 8) != desktop;
    EXPECT_TRUE(titled);

    Drag(POINT{30, 440}, 100, -100);
    RECT moved = program.State(frame).window;
    EXPECT_TRUE(SameRect(moved, RECT{116, 324, 148, 356})) << Describe(moved);
    for (int x = icon.left - 10; x < icon.right + 10; ++x)
        EXPECT_EQ(program.PixelAt(x, icon.bottom + 8), desktop) << "the old title at " << x;

    ShowWindow(frame, SW_RESTORE);
    ShowWindow(frame, SW_MINIMIZE);
    EXPECT_TRUE(SameRect(program.State(frame).window, moved));

    // A window that starts as an icon shows its title too, in the first free
    // place; an icon that goes takes its title along.
    HWND second = TopLevel("Second", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW);
    ShowWindow(second, SW_SHOWMINNOACTIVE);
    program.PumpUntilIdle();
    EXPECT_TRUE(SameRect(program.State(second).window, icon)) << Describe(program.State(second).window);
    auto titleShows = [&](const RECT& under) {
        for (int x = under.left - 10; x < under.right + 10; ++x)
            if (program.PixelAt(x, under.bottom + 8) != desktop)
                return true;
        return false;
    };
    EXPECT_TRUE(titleShows(icon));
    DestroyWindow(second);
    ShowWindow(frame, SW_HIDE);
    program.PumpUntilIdle();
    EXPECT_FALSE(titleShows(icon));
    EXPECT_FALSE(titleShows(moved));
}

TEST_F(NonClient, TheSystemKeysLeadToSystemCommands)
{
    HWND frame = MakeFrame();
    std::vector<std::pair<UINT, LPARAM>> seen;
    OnMessage([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_SYSCOMMAND) {
            seen.emplace_back(static_cast<UINT>(wParam), lParam);
            if ((wParam & 0xFFF0) == SC_KEYMENU)
                return 0; // the menu is not the point here
        }
        return std::nullopt;
    });
    program.Key(VK_MENU); // Alt alone
    program.KeyDown(VK_MENU);
    program.Key('F'); // Alt+F
    program.KeyUp(VK_MENU);
    program.Key(VK_F10);
    program.PumpUntilIdle();
    EXPECT_EQ(seen,
              (std::vector<std::pair<UINT, LPARAM>>{{SC_KEYMENU, 0}, {SC_KEYMENU, 'f'}, {SC_KEYMENU, 0}}));

    seen.clear();
    program.KeyDown(VK_MENU);
    program.Key(VK_F4);
    program.KeyUp(VK_MENU);
    program.PumpUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, LPARAM>>{{SC_CLOSE, 0}}));
    EXPECT_FALSE(IsWindow(frame));
}

} // namespace
