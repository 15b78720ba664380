// Activation and focus in the system's order, and input routed when it is
// retrieved: the mouse by capture and hit test, keys by the focus.
#include "TestWindows.h"

#include "win/userinternal.h"

using namespace testwindows;

namespace {

class FocusAndInput : public Program {};

TEST_F(FocusAndInput, ActivatingAnotherWindowMovesTheFocusInTheSystemsOrder)
{
    HWND a = TopLevel("A", 0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a1 = Child(a, "a1", 1, 0, 0, 50, 20);
    HWND b = TopLevel("B", 300, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(a1);
    ASSERT_EQ(GetActiveWindow(), a);
    // Pumping first drains the messages from making the windows and setting the focus, so the log
    // holds only what SetActiveWindow(b) causes.
    program.PumpUntilIdle();
    LogOnly({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS});
    SetActiveWindow(b);
    // Deactivation of A comes before activation of B, and the focus moves only after both;
    // WM_ACTIVATEAPP is logged but never appears, since both windows belong to the one program.
    EXPECT_EQ(TakeLog(), (Log{"WM_NCACTIVATE A", "WM_ACTIVATE A", "WM_NCACTIVATE B", "WM_ACTIVATE B",
                              "WM_KILLFOCUS a1", "WM_SETFOCUS B"}));
    EXPECT_EQ(GetFocus(), b);

    // A window that keeps the focus from itself on activation leaves none:
    // keys then reach it as system keys.
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering A's WM_ACTIVATE with 0 skips its default handling, which would give A the
        // focus, so the log ends with B losing the focus and no WM_SETFOCUS follows.
        if (window == a && message == WM_ACTIVATE)
            return 0;
        return std::nullopt;
    });
    SetActiveWindow(a);
    EXPECT_EQ(TakeLog(), (Log{"WM_NCACTIVATE B", "WM_ACTIVATE B", "WM_NCACTIVATE A", "WM_ACTIVATE A",
                              "WM_KILLFOCUS B"}));
    // The active window A now has no focus, and no other window has it either.
    EXPECT_EQ(GetFocus(), HWND());
    std::vector<UINT> seen;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == a && (message == WM_SYSKEYDOWN || message == WM_KEYDOWN))
            seen.push_back(message);
        return std::nullopt;
    });
    program.Key('X');
    program.PumpUntilIdle();
    // With no focus, the key goes to the active window as WM_SYSKEYDOWN and never as WM_KEYDOWN.
    EXPECT_EQ(seen, std::vector<UINT>{WM_SYSKEYDOWN});
}

// A window still being made is not activated: a control it gives the focus
// while it is made does not take it, and the active window keeps it, to be
// remembered when that window is deactivated.
TEST_F(FocusAndInput, AControlOfAWindowStillBeingMadeTakesNoFocus)
{
    HWND a = TopLevel("A", 0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a1 = Child(a, "a1", 1, 0, 0, 50, 20);
    SetFocus(a1);
    // An empty optional means SetFocus was never called, which is kept apart from a call that
    // returned a null HWND.
    std::optional<HWND> answered;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The child b1 is made and given the focus from inside B's WM_CREATE, before TopLevel has
        // returned B.
        if (message == WM_CREATE && NameOf(window) == "B")
            answered = SetFocus(Child(window, "b1", 1, 0, 0, 50, 20));
        return std::nullopt;
    });
    LogOnly({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
    // WS_POPUP without WS_VISIBLE, so B is also never shown here.
    ASSERT_TRUE(TopLevel("B", 300, 0, 200, 200, WS_POPUP));
    // SetFocus was called and answered null: the control did not take the focus.
    EXPECT_EQ(answered, HWND());
    EXPECT_EQ(GetFocus(), a1);
    EXPECT_EQ(GetActiveWindow(), a);
    // Nothing was activated or focused, so the filtered log stays empty.
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(FocusAndInput, AClickHitTestsActivatesByClickAndSetsTheCursor)
{
    HWND a = TopLevel("A", 0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND b = TopLevel("B", 300, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND b1 = Child(b, "b1", 1, 10, 10, 50, 50);
    // A is made active so that the click on B has to activate it.
    SetActiveWindow(a);
    program.PumpUntilIdle();
    LogOnly({WM_NCHITTEST, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP,
             WM_NCLBUTTONDOWN, WM_MOUSEMOVE, WM_PARENTNOTIFY});
    // Each WM_ACTIVATE that B gets is recorded with the activation state from LOWORD(wParam).
    std::vector<std::pair<UINT, LPARAM>> activations;
    OnMessage([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_ACTIVATE && window == b)
            activations.emplace_back(LOWORD(wParam), lParam);
        return std::nullopt;
    });
    // The point (20, 20) in b1's client area, turned into screen coordinates for the mouse input.
    POINT inside{20, 20};
    ClientToScreen(b1, &inside);
    program.MouseDown(inside.x, inside.y);
    program.MouseUp(inside.x, inside.y);
    program.PumpUntilIdle();
    // WM_MOUSEACTIVATE and WM_SETCURSOR reach b1 first and then its parent B; A is deactivated
    // before B is activated; B hears of the press through WM_PARENTNOTIFY before b1 gets it; the
    // release repeats the hit test and cursor setting. WM_MOUSEMOVE is in the filter but never
    // appears.
    EXPECT_EQ(TakeLog(), (Log{"WM_NCHITTEST b1", "WM_MOUSEACTIVATE b1", "WM_MOUSEACTIVATE B", "WM_ACTIVATE A",
                              "WM_ACTIVATE B", "WM_SETCURSOR b1", "WM_SETCURSOR B", "WM_PARENTNOTIFY B",
                              "WM_LBUTTONDOWN b1", "WM_NCHITTEST b1", "WM_SETCURSOR b1", "WM_SETCURSOR B",
                              "WM_LBUTTONUP b1"}));
    ASSERT_EQ(activations.size(), 1u);
    // WA_CLICKACTIVE rather than WA_ACTIVE, because a mouse click did the activating.
    EXPECT_EQ(activations[0].first, WA_CLICKACTIVE);

    // The caption is non-client: the press comes as WM_NCLBUTTONDOWN with
    // the hit code and the screen point, and the cursor is the arrow.
    RECT frame;
    GetWindowRect(a, &frame);
    // A point 50 pixels in from A's left edge and 8 below its top, which the HTCAPTION hit code
    // below shows is on the caption.
    POINT caption{static_cast<std::int16_t>(frame.left + 50), static_cast<std::int16_t>(frame.top + 8)};
    MSG message{};
    program.MouseDown(caption.x, caption.y);
    // The press is removed without being dispatched, so its fields are read as retrieval produced
    // them.
    ASSERT_TRUE(PeekMessage(&message, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(message.hwnd, a);
    // wParam carries the hit-test code, not the button flags a client press would carry.
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(LOWORD(message.lParam), caption.x);
    EXPECT_EQ(HIWORD(message.lParam), caption.y);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(LoadCursor(nullptr, MakeSystemCursorName(1)), HCURSOR()) << "no such system cursor";
    // A was inactive after the click on B; it is active again although its caption press was only
    // retrieved, never dispatched, so click activation happens at retrieval.
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(FocusAndInput, TheAnswerToMouseActivateDecidesActivationAndWhetherThePressIsEaten)
{
    // One answer to B's WM_MOUSEACTIVATE, with whether B should end up active and whether the
    // button press should still reach B.
    struct Case {
        LRESULT answer;
        bool activated;
        bool pressed;
    };
    const Case cases[] = {
        {MA_ACTIVATE, true, true},
        {MA_ACTIVATEANDEAT, true, false},
        {MA_NOACTIVATE, false, true},
        {MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases) {
        // New windows for each case, so no activation state carries over from the case before.
        HWND a = TopLevel("A", 0, 0, 100, 100);
        HWND b = TopLevel("B", 200, 0, 100, 100);
        SetActiveWindow(a);
        program.PumpUntilIdle();
        bool pressed = false;
        OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (window == b && message == WM_MOUSEACTIVATE)
                return c.answer;
            if (window == b && message == WM_LBUTTONDOWN)
                pressed = true;
            return std::nullopt;
        });
        // (250, 50) lies inside B, which spans x 200 to 300.
        program.Click(250, 50);
        program.PumpUntilIdle();
        EXPECT_EQ(GetActiveWindow() == b, c.activated) << c.answer;
        EXPECT_EQ(pressed, c.pressed) << c.answer;
        // The windows and the handler are dropped so that the next case starts again from scratch.
        DestroyWindow(a);
        DestroyWindow(b);
        OnMessage({});
    }
}

TEST_F(FocusAndInput, AWindowThatGoesWhileItIsHitTestedTakesNothingAndNothingBreaks)
{
    HWND a = TopLevel("A", 0, 0, 100, 100);
    program.PumpUntilIdle();
    int pressed = 0;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_NCHITTEST) {
            // The window is destroyed while its own hit test is running.
            DestroyWindow(window);
            MSG inner;
            // The nested loop dispatches the second click's input while the first click is still
            // in its hit test.
            while (PeekMessage(&inner, nullptr, 0, 0, PM_REMOVE)) // a loop inside takes the rest
                DispatchMessage(&inner);
        }
        if (message == WM_LBUTTONDOWN)
            ++pressed;
        return std::nullopt;
    });
    program.Click(50, 50);
    program.Click(60, 60);
    program.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(a));
    // Neither press arrives: the first click's window has gone by then, and the second click finds
    // no window of the program at its point.
    EXPECT_EQ(pressed, 0);
}

TEST_F(FocusAndInput, ADisabledWindowTakesNoClickButBeeps)
{
    HWND a = TopLevel("A", 0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND b = TopLevel("B", 300, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    SetActiveWindow(b);
    // A is disabled after B is made active, so a click on A would have to activate it.
    EnableWindow(a, FALSE);
    program.PumpUntilIdle();
    LogOnly({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_ACTIVATE});
    // The beep count is read before the click, so exactly the beep caused by this click can be
    // counted.
    int beeps = messagebox::BeepCount();
    program.Click(50, 50);
    program.PumpUntilIdle();
    EXPECT_EQ(TakeLog(), Log{});
    // A single beep for the whole click, and no button or activation messages reach A.
    EXPECT_EQ(messagebox::BeepCount(), beeps + 1);
    EXPECT_EQ(GetActiveWindow(), b);
    POINT cursor;
    GetCursorPos(&cursor);
    // The cursor still moves to the click point, (50, 50).
    EXPECT_EQ(cursor.x, 50) << "the cursor follows the input even where nothing takes it";
}

// A capture loop: pressed in the window, it removes the mouse messages
// without dispatching them until the button is released, reading the cursor.
TEST_F(FocusAndInput, ACaptureLoopReadsTheCursorFromTheRetrievedInputUntilTheRelease)
{
    HWND bar = TopLevel("Bar", 100, 100, 240, 40);
    HWND other = TopLevel("Other", 100, 300, 200, 100);
    std::vector<POINT> cursor;
    std::vector<bool> buttonDown;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Only a press in Bar starts the loop; every other message keeps its usual handling.
        if (window != bar || message != WM_LBUTTONDOWN)
            return std::nullopt;
        // Capture makes the moves over Other and the release outside Bar come to Bar.
        SetCapture(window);
        for (;;) {
            MSG msg;
            // Only mouse messages are removed, and none is dispatched; when none is left the loop
            // waits for more input.
            if (!PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
                WaitMessage();
                continue;
            }
            EXPECT_EQ(msg.hwnd, bar) << "captured";
            POINT at;
            // The cursor position is that of the message just retrieved, not of the last input
            // queued: all of the input is queued before the pump at the end of the test starts the
            // loop.
            GetCursorPos(&at);
            cursor.push_back(at);
            // GetKeyState follows retrieval, so it reads the button as down until the release
            // message itself has been taken.
            buttonDown.push_back(GetKeyState(VK_LBUTTON) < 0);
            if (msg.message == WM_LBUTTONUP)
                break;
        }
        ReleaseCapture();
        // Returning 0 ends the press's handling after the capture has been released.
        return 0;
    });
    program.PumpUntilIdle();
    LogOnly({WM_MOUSEMOVE, WM_LBUTTONUP});
    program.MouseDown(110, 110);
    program.MouseMove(150, 120);
    program.MouseMove(150, 350); // over the other window
    program.MouseUp(400, 350);
    // Queued after the release, so the loop has ended by the time it is retrieved; with no capture
    // left, it goes to the window under the point.
    program.MouseMove(150, 320); // after the loop: an ordinary move
    program.PumpUntilIdle();
    // The two moves and the release: (150, 120), (150, 350), (400, 350).
    ASSERT_EQ(cursor.size(), 3u);
    EXPECT_EQ(cursor[0].x, 150);
    EXPECT_EQ(cursor[1].y, 350);
    EXPECT_EQ(cursor[2].x, 400);
    EXPECT_EQ(buttonDown, (std::vector<bool>{true, true, false}));
    // Only the move after the loop is logged, for Other; the loop's own messages never reached any
    // window procedure.
    EXPECT_EQ(TakeLog(), Log{"WM_MOUSEMOVE Other"});
    EXPECT_EQ(GetCapture(), HWND());

    // The capture goes with a window that is disabled or destroyed.
    SetCapture(bar);
    // Disabling the window that holds the capture drops the capture.
    EnableWindow(bar, FALSE);
    EXPECT_EQ(GetCapture(), HWND());
    // SetCapture returns the window that had the capture before, which is none.
    EXPECT_EQ(SetCapture(other), HWND());
    DestroyWindow(other);
    // Destroying the capturing window likewise leaves no capture.
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(FocusAndInput, KeysGoToTheFocusWithTheirDataAndTranslateToCharacters)
{
    HWND frame = TopLevel("F", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND edit = Child(frame, "e", 1, 10, 10, 100, 20);
    SetFocus(edit);
    program.PumpUntilIdle();
    std::vector<MSG> keys;
    OnMessage([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
            keys.push_back(MSG{window, message, wParam, lParam, 0, {}});
        return std::nullopt;
    });
    // Letters of both cases, digits, spaces and punctuation, many of which need Shift to type.
    const std::string text = "aB! 1+2=3, (x)*[y]{z};:'\"<>?/\\|`~-_.@#$%^&";
    program.TypeText(text);
    // Alt held while F is pressed turns its messages into WM_SYSKEYDOWN and WM_SYSCHAR.
    program.KeyDown(VK_MENU);
    program.Key('F');
    program.KeyUp(VK_MENU);
    // F10 alone is also a system key.
    program.Key(VK_F10);
    program.Key(VK_ESCAPE); // out of the system menu F10 selected
    program.PumpUntilIdle();
    std::string typed;
    std::vector<UINT> system;
    for (const MSG& msg : keys) {
        // Each key message goes to the focused edit control, whatever kind of key it is.
        EXPECT_EQ(msg.hwnd, edit);
        if (msg.message == WM_CHAR)
            typed += static_cast<char>(msg.wParam);
        if (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR)
            system.push_back(static_cast<UINT>(msg.wParam));
    }
    EXPECT_EQ(typed, text) << "every character typed by its key comes back from TranslateMessage";
    // Alt down, F down, its WM_SYSCHAR as lowercase 'f' because Shift is up, then F10 down.
    EXPECT_EQ(system, (std::vector<UINT>{VK_MENU, 'F', 'f', VK_F10}));
    // Key data: a release has the previous state and transition bits, Alt the context bit.
    auto up = std::find_if(keys.begin(), keys.end(), [](const MSG& m) { return m.message == WM_KEYUP; });
    ASSERT_NE(up, keys.end());
    // The mask keeps bits 31 and 30 and the 16-bit repeat count: a release must have the
    // transition and previous-state bits set and a repeat count of 1; scan code and extended bits
    // are masked out.
    EXPECT_EQ(static_cast<DWORD>(up->lParam) & 0xC000FFFF, 0xC0000001u);
    auto altF = std::find_if(keys.begin(), keys.end(),
                             [](const MSG& m) { return m.message == WM_SYSKEYDOWN && m.wParam == 'F'; });
    ASSERT_NE(altF, keys.end());
    // Bit 29 is the context code, set because Alt was held.
    EXPECT_TRUE(static_cast<DWORD>(altF->lParam) & (1u << 29));
    // Shift is up again after all the shifted characters in the text.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(FocusAndInput, GetKeyStateFollowsRetrievalAndGetAsyncKeyStateTheArrival)
{
    HWND a = TopLevel("A", 0, 0, 200, 200);
    SetFocus(a);
    program.KeyDown(VK_SHIFT);
    // The key has arrived but has not been retrieved, so GetKeyState still reports it up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "not yet retrieved";
    // GetAsyncKeyState goes by arrival, so it already reads the key as down.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    program.PumpUntilIdle();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    program.KeyUp(VK_SHIFT);
    program.Key(VK_CAPITAL);
    program.PumpUntilIdle();
    // Exactly 1: the low toggle bit is set and the high down bit is clear.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1) << "toggled, up";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(FocusAndInput, DoubleClicksComeByClassStyleTimeAndDistance)
{
    // A label, the class style, the milliseconds between the first two clicks, the second click's
    // horizontal offset, and the message the second click should produce.
    struct Case {
        const char* what;
        UINT classStyle;
        DWORD delay;
        int dx;
        UINT second;
    };
    // 500 ms still makes a pair and 501 does not; an offset of 1 pixel still pairs and 3 does not.
    const Case cases[] = {
        {"quick, close", CS_DBLCLKS, 200, 1, WM_LBUTTONDBLCLK},
        {"at the limit", CS_DBLCLKS, 500, 0, WM_LBUTTONDBLCLK},
        {"too slow", CS_DBLCLKS, 501, 0, WM_LBUTTONDOWN},
        {"too far", CS_DBLCLKS, 100, 3, WM_LBUTTONDOWN},
        {"class without double clicks", 0, 100, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        WNDCLASS wc{};
        wc.style = c.classStyle;
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = "Clicked";
        // The class is unregistered first because RegisterClass would fail on a name that already
        // exists, and the new case's style would not apply.
        UnregisterClass("Clicked", nullptr);
        RegisterClass(&wc);
        HWND window = CreateWindow("Clicked", "C", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        program.PumpUntilIdle();
        LogOnly({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        program.Click(20, 20);
        program.AdvanceClock(c.delay);
        program.Click(20 + c.dx, 20);
        program.AdvanceClock(100);
        program.Click(20 + c.dx, 20); // a third press is a press again, or the second of a new pair
        program.PumpUntilIdle();
        Log log = TakeLog();
        ASSERT_EQ(log.size(), 3u) << c.what;
        // When the second press stayed a plain press in a class with CS_DBLCLKS, the third, 100 ms
        // later at the same spot, pairs with it; for example, "too slow" gives down, down, double
        // click.
        bool thirdDoubles = c.second != WM_LBUTTONDBLCLK && c.classStyle;
        EXPECT_EQ(log, (Log{MessageName(WM_LBUTTONDOWN) + " C", MessageName(c.second) + " C",
                            MessageName(thirdDoubles ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) + " C"}))
            << c.what;
        DestroyWindow(window);
        // A long pause, so the next case's first click cannot pair with this case's last.
        program.AdvanceClock(1000);
    }
}

// A double click is two presses of one button: a press of another button
// between them breaks the pair.
TEST_F(FocusAndInput, ADoubleClickIsTwoPressesOfOneButton)
{
    struct Case {
        // Presses at (20, 20), 100 ms apart, which is close and quick enough for any pair of
        // presses of the same button.
        const char* presses; // L, R or M, 100 ms apart at one spot
        Log expected;
    };
    const Case cases[] = {
        {"LR", {"WM_LBUTTONDOWN", "WM_RBUTTONDOWN"}},
        {"RR", {"WM_RBUTTONDOWN", "WM_RBUTTONDBLCLK"}},
        {"MM", {"WM_MBUTTONDOWN", "WM_MBUTTONDBLCLK"}},
        {"LRL", {"WM_LBUTTONDOWN", "WM_RBUTTONDOWN", "WM_LBUTTONDOWN"}},
        {"RLL", {"WM_RBUTTONDOWN", "WM_LBUTTONDOWN", "WM_LBUTTONDBLCLK"}},
    };
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "Clicked";
    RegisterClass(&wc);
    HWND window = CreateWindow("Clicked", "C", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    std::vector<std::string> seen;
    // Button messages are recorded by name without the window's name, since the one window gets
    // all of them.
    OnMessage([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        static const std::map<UINT, const char*> names = {
            {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
            {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"},
            {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
        };
        if (auto name = names.find(message); name != names.end())
            seen.emplace_back(name->second);
        return std::nullopt;
    });
    for (const Case& c : cases) {
        seen.clear();
        for (const char* press = c.presses; *press; ++press) {
            program.Click(20, 20, *press == 'L' ? VK_LBUTTON : *press == 'R' ? VK_RBUTTON : VK_MBUTTON);
            // 100 ms apart, within the 500 ms limit the previous test found.
            program.AdvanceClock(100);
        }
        program.PumpUntilIdle();
        EXPECT_EQ(seen, c.expected) << c.presses;
        // One second between cases, so their presses never pair.
        program.AdvanceClock(1000);
    }
    DestroyWindow(window);
}

// A group box is drawn round controls created after it, which lie beneath
// it: the pointer passes through the box to them, and to the parent where
// the box covers nothing else.
TEST_F(FocusAndInput, AGroupBoxLetsThePointerThroughToTheControlsBeneathIt)
{
    HWND parent = TopLevel("P", 0, 0, 300, 200);
    // The box is made before the control inside it, so it lies above that control, as the assert
    // below checks.
    HWND group = CreateWindow("button", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 200, 150,
                              parent, HMENU(1), nullptr, nullptr);
    Child(parent, "inside", 2, 30, 40, 50, 20);
    program.PumpUntilIdle();
    ASSERT_EQ(ChildWindowFromPoint(parent, POINT{40, 50}), group) << "the box lies above the control";
    LogOnly({WM_LBUTTONDOWN});
    program.Click(40, 50);
    // The wait keeps the two clicks from pairing as a double click.
    program.AdvanceClock(1000);
    // A point inside the box that no control covers, so the press falls through to the parent P.
    program.Click(150, 100);
    program.PumpUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"WM_LBUTTONDOWN inside", "WM_LBUTTONDOWN P"}));
}

// A display takes in host input from every retrieval, whatever it asks for,
// so a handler that only peeks never leaves the host waiting.
TEST_F(FocusAndInput, EveryRetrievalPollsTheDisplayFirst)
{
    HWND window = TopLevel("W", 0, 0, 100, 100);
    program.PumpUntilIdle();
    int polls = 0;
    // Every poll is counted; only the first one queues a key, as if it came from the host, and the
    // earlier handler is kept so it can be put back.
    user::internal::PollHandler previous = user::internal::SetPollHandler([&] {
        if (++polls == 1)
            user::internal::QueueKey('Q', true); // what the host had for the program
    });
    MSG message;
    // A filtered peek that leaves the message queued sees what the poll brought.
    EXPECT_TRUE(PeekMessage(&message, window, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(polls, 1);
    EXPECT_TRUE(PeekMessage(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(polls, 2);
    // A peek that finds nothing still polls.
    EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(polls, 3);
    PostMessage(window, WM_USER, 0, 0);
    // GetMessage polls once although a message is already waiting.
    EXPECT_TRUE(GetMessage(&message, nullptr, 0, 0));
    EXPECT_EQ(polls, 4);
    PostMessage(window, WM_USER, 0, 0);
    // WaitMessage polls too, and returns because the posted message is waiting.
    WaitMessage();
    EXPECT_EQ(polls, 5);
    user::internal::SetPollHandler(std::move(previous));
    // The pump takes the second WM_USER, which is still queued.
    program.PumpUntilIdle();
}

} // namespace

// One caption on the host's desktop is drawn active: a modeless pop-up's
// owner shows inactive while the pop-up is active, and a program whose host
// window has lost the keyboard to another program's shows none active until
// it has it back (the frame painted meanwhile stays inactive too).
TEST_F(FocusAndInput, OneCaptionIsDrawnActiveAmongOwnerPopupAndAnotherProgram)
{
    OnMessage({});
    // A pixel a quarter of the way across the window and halfway down its caption, below the
    // sizing frame, compared with the active caption colour.
    auto activeCaption = [&](HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
        return program.PixelAt(r.left + (r.right - r.left) / 4, y) == GetSysColor(COLOR_ACTIVECAPTION);
    };
    HWND main = TopLevel("Main", 0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The pop-up is made hidden, with Main passed last to TopLevel; it is not shown until SW_SHOW
    // below.
    HWND popup = TopLevel("Popup", 100, 100, 200, 120, WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, main);
    program.PumpUntilIdle();
    ASSERT_EQ(GetActiveWindow(), main);
    EXPECT_TRUE(activeCaption(main));

    // Showing the pop-up activates it.
    ShowWindow(popup, SW_SHOW);
    program.PumpUntilIdle();
    EXPECT_TRUE(activeCaption(popup));
    EXPECT_FALSE(activeCaption(main)) << "the owner of the active pop-up";

    user::internal::SetHostActive(false);
    // Checked without a pump: losing the host keyboard redraws the caption as inactive at once.
    EXPECT_FALSE(activeCaption(popup)) << "another program has the keyboard";
    // The frame is repainted while the host is still inactive, and it has to stay inactive.
    RedrawWindow(popup, nullptr, {}, RDW_FRAME | RDW_INVALIDATE);
    program.PumpUntilIdle();
    EXPECT_FALSE(activeCaption(popup)) << "a frame painted meanwhile";
    EXPECT_FALSE(activeCaption(main));

    user::internal::SetHostActive(true);
    // Getting the keyboard back redraws the pop-up's caption as active at once, and its owner
    // stays inactive.
    EXPECT_TRUE(activeCaption(popup));
    EXPECT_FALSE(activeCaption(main));
}
