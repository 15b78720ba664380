// Timers on the virtual clock, modal loops and message boxes as modal
// windows, driven by script steps.
#include "TestWindows.h"

#include "win/userinternal.h"

#include <chrono>
#include <thread>

using namespace testwindows;

namespace {

constexpr WPARAM NotAButton = 9;

class ModalLoops : public Program {
protected:
    // A modal pop-up owned by `owner`: the owner is disabled while its loop
    // runs; the loop ends when the pop-up is destroyed.
    void RunModal(HWND owner, const char* name, std::vector<std::string>& order)
    {
        HWND popup = TopLevel(name, 50, 50, 200, 150, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, owner);
        EnableWindow(owner, FALSE);
        SetActiveWindow(popup);
        user::RunModalLoop(popup);
        order.push_back(std::string(name) + " loop ended");
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
};

TEST_F(ModalLoops, TimersFireByTheVirtualClockWhenNothingElseWaits)
{
    HWND window = TopLevel("T", 0, 0, 100, 100);
    program.PumpUntilIdle();
    std::vector<DWORD> ticks;
    OnMessage([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER && wParam == 7)
            ticks.push_back(GetMessageTime());
        return std::nullopt;
    });
    DWORD start = GetTickCount();
    ASSERT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
    program.RunFor(350);
    EXPECT_EQ(ticks, (std::vector<DWORD>{start + 100, start + 200, start + 300}));

    // A long pause gives one WM_TIMER, not one for every period missed.
    ticks.clear();
    program.AdvanceClock(1000);
    program.PumpUntilIdle();
    EXPECT_EQ(ticks.size(), 1u);

    static std::vector<UINT> calls;
    calls.clear();
    UINT id = SetTimer(nullptr, 0, 50, [](HWND, UINT message, UINT timer, DWORD) {
        if (message == WM_TIMER)
            calls.push_back(timer);
    });
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
    ticks.clear();
    program.RunFor(120);
    EXPECT_EQ(calls, (std::vector<UINT>{id, id}));
    EXPECT_TRUE(ticks.empty());
    KillTimer(nullptr, id);
    EXPECT_EQ(SetTimer(HWND(WORD(0x7777)), 1, 10, nullptr), 0u) << "no such window";
}

TEST_F(ModalLoops, TheCaretShowsAtOnceAndBlinksByTheClock)
{
    HWND window = TopLevel("C", 100, 100, 100, 50);
    program.PumpUntilIdle();
    COLORREF paper = program.PixelAt(110, 110);
    CreateCaret(window, HBITMAP(), 2, 12);
    SetCaretPos(10, 10);
    EXPECT_EQ(program.PixelAt(110, 110), paper) << "a new caret is hidden";
    ShowCaret(window);
    COLORREF inverted = program.PixelAt(110, 110);
    EXPECT_NE(inverted, paper);
    program.AdvanceClock(GetCaretBlinkTime() - 1);
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(110, 110), inverted);
    program.AdvanceClock(1);
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(110, 110), paper) << "blinked off";
    program.AdvanceClock(GetCaretBlinkTime());
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(110, 110), inverted) << "and on again";
    HideCaret(window);
    HideCaret(window);
    ShowCaret(window);
    EXPECT_EQ(program.PixelAt(110, 110), paper) << "hidden until shown as often as it was hidden";
    ShowCaret(window);
    SetCaretPos(30, 10);
    EXPECT_EQ(program.PixelAt(110, 110), paper);
    EXPECT_EQ(program.PixelAt(130, 110), inverted) << "moved, and on at once";
    DestroyWindow(window);
    POINT position{1, 1};
    GetCaretPos(&position);
    EXPECT_EQ(position.x, 0) << "the caret went with its window";
}

// A loop with nothing to do sleeps on the real clock until its next timer or
// caret blink is due, rather than waking at a fixed short pace.
TEST_F(ModalLoops, AnIdleLoopSleepsUntilItsTimerOrCaretIsDue)
{
    HWND window = TopLevel("I", 0, 0, 100, 100);
    program.PumpUntilIdle();
    user::internal::WaitHandler harness = user::internal::SetWaitHandler({});
    user::internal::SetVirtualTime(std::nullopt);

    EXPECT_EQ(user::internal::IdleWaitMilliseconds(), 1000) << "nothing due";
    ASSERT_TRUE(SetTimer(window, 1, 300, nullptr));
    EXPECT_GE(user::internal::IdleWaitMilliseconds(), 200);
    EXPECT_LE(user::internal::IdleWaitMilliseconds(), 300);
    CreateCaret(window, HBITMAP(), 2, 12);
    ShowCaret(window);
    KillTimer(window, 1);
    int caret = user::internal::IdleWaitMilliseconds();
    EXPECT_GT(caret, static_cast<int>(GetCaretBlinkTime()) - 200);
    EXPECT_LE(caret, static_cast<int>(GetCaretBlinkTime()));
    DestroyCaret();

    // A due timer a loop's filter holds back does not make every wait end
    // at once.
    ASSERT_TRUE(SetTimer(window, 2, 1, nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(user::internal::IdleWaitMilliseconds(), 10);
    KillTimer(window, 2);

    // Every wake-up of the loop polls the event sources: a timer due in
    // 30 ms is had after one wait, not after a wait every 10 ms.
    int polls = 0;
    int source = user::internal::AddEventSource({-1, [&] { ++polls; }});
    ASSERT_TRUE(SetTimer(window, 3, 30, nullptr));
    auto start = std::chrono::steady_clock::now();
    MSG message{};
    ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
    auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_GE(waited.count(), 29);
    EXPECT_LE(polls, 4) << "the loop woke before the timer was due";
    user::internal::RemoveEventSource(source);
    KillTimer(window, 3);

    user::internal::SetWaitHandler(std::move(harness));
    program.AdvanceClock(0);
}

TEST_F(ModalLoops, AnEditThatStoresOnKillFocusShowsABoxAndTheFocusEndsOnTheWindowClicked)
{
    HWND frame = TopLevel("F", 0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND edit = Child(frame, "E", 1, 10, 10, 100, 20);
    HWND next = Child(frame, "N", 2, 10, 50, 100, 20);
    SetFocus(edit);
    program.PumpUntilIdle();
    int stored = 0;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == edit && message == WM_KILLFOCUS) {
            ++stored;
            MessageBox(frame, "The value is out of range.", "Editor", MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        if (window == next && message == WM_LBUTTONDOWN) {
            SetFocus(window); // as a control takes the focus when pressed
            return 0;
        }
        return std::nullopt;
    });
    program.AnswerMessageBox("out of range", IDOK);
    LogOnly({WM_SETFOCUS, WM_KILLFOCUS});
    POINT inside{5, 5};
    ClientToScreen(next, &inside);
    program.Click(inside.x, inside.y);
    program.PumpUntilIdle();
    EXPECT_EQ(stored, 1);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(GetFocus(), next);
    Log log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "WM_SETFOCUS N");
    EXPECT_EQ(std::count(log.begin(), log.end(), "WM_SETFOCUS N"), 1) << "the box's return gave it the focus";
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(program.FindByClass("#32770"), HWND()) << "the box is gone";
}

TEST_F(ModalLoops, KeysTypedAheadReachADialogThatOpensLater)
{
    HWND frame = TopLevel("F", 0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND frameEdit = Child(frame, "fe", 1, 10, 10, 100, 20);
    SetFocus(frameEdit);
    program.PumpUntilIdle();
    std::string typedInDialog, typedInFrame;
    HWND dialog, field;
    OnMessage([&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (window == frame && message == WM_USER) {
            dialog = TopLevel("D", 50, 50, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, frame);
            field = Child(dialog, "df", 1, 10, 10, 100, 20);
            SetFocus(field);
            user::RunModalLoop(dialog);
            return 0;
        }
        if (message == WM_CHAR) {
            if (window == field && wParam == '\r')
                DestroyWindow(dialog);
            else
                (window == field ? typedInDialog : typedInFrame) += static_cast<char>(wParam);
            return 0;
        }
        return std::nullopt;
    });
    program.Post(frame, WM_USER); // the command that opens the dialog, then the keys
    program.TypeText("12.5\n");
    program.TypeText("x");
    program.PumpUntilIdle();
    EXPECT_EQ(typedInDialog, "12.5");
    EXPECT_EQ(typedInFrame, "x");
}

TEST_F(ModalLoops, NestedModalLoopsDrivenByScriptStepsUnwindInOrder)
{
    HWND frame = TopLevel("F", 0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetActiveWindow(frame);
    program.PumpUntilIdle();
    std::vector<std::string> order;
    std::vector<HWND> enteredIdle;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_ENTERIDLE)
            enteredIdle.push_back(HWND(static_cast<WORD>(lParam)));
        if (message != WM_USER)
            return std::nullopt;
        if (window == frame) {
            RunModal(frame, "P1", order);
        } else if (NameOf(window) == "P1") {
            RunModal(window, "P2", order);
            DestroyWindow(window);
        } else if (NameOf(window) == "P2") {
            int answer = MessageBox(window, "Keep the changes?", "Question", MB_YESNO);
            order.push_back("box answered " + std::to_string(answer));
            DestroyWindow(window);
        }
        return 0;
    });
    program.WhenWindowAppears("P1", [&](HWND p1) {
        EXPECT_FALSE(IsWindowEnabled(frame));
        // A click on the disabled frame is refused while P1 is modal.
        int beeps = messagebox::BeepCount();
        program.Click(390, 290);
        program.Post(p1, WM_USER);
        program.WhenWindowAppears("P2", [&, beeps](HWND p2) {
            EXPECT_EQ(messagebox::BeepCount(), beeps + 1);
            program.Post(p2, WM_USER);
        });
    });
    program.WhenWindowAppears("Question", [&](HWND box) {
        EXPECT_EQ(GetActiveWindow(), box);
        EXPECT_EQ(GetWindow(box, GW_OWNER), program.FindByText("P2"));
        EXPECT_FALSE(IsWindowEnabled(GetWindow(box, GW_OWNER)));
        PostMessage(box, WM_COMMAND, IDNO, 0);
    });
    program.Post(frame, WM_USER);
    program.PumpUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"box answered 7", "P2 loop ended", "P1 loop ended"}));
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);
    EXPECT_FALSE(enteredIdle.empty());
    EXPECT_FALSE(program.QuitCode().has_value());
}

// A step that waits for the modal loops runs once no loop runs: at once
// when none does, else as the outermost ends; a loop of the program's own
// counts as one.
TEST_F(ModalLoops, AStepWaitingForTheModalLoopsRunsAsTheOutermostEnds)
{
    HWND frame = TopLevel("F", 0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    program.PumpUntilIdle();
    std::vector<std::string> order;
    user::WhenModalLoopsEnd([&] { order.push_back("at once"); });
    program.WhenWindowAppears("Question", [&](HWND box) {
        order.push_back("depth " + std::to_string(user::ModalLoopDepth()));
        user::WhenModalLoopsEnd([&] { order.push_back("after the loops"); });
        PostMessage(box, WM_COMMAND, IDNO, 0);
    });
    {
        user::ModalLoopCount own;
        MessageBox(frame, "Keep the changes?", "Question", MB_YESNO);
        order.push_back("box answered");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"at once", "depth 2", "box answered", "after the loops"}));
    EXPECT_EQ(user::ModalLoopDepth(), 0);
}

// The host window's close button is the active window's close box: a box
// over the frame closes alone (Cancel), a disabled window's close box does
// nothing, and the frame closes once it is enabled again.
TEST_F(ModalLoops, TheHostsCloseGoesToTheActiveWindowUnlessItIsDisabled)
{
    HWND frame = TopLevel("F", 0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetActiveWindow(frame);
    program.PumpUntilIdle();
    program.WhenWindowAppears("Question", [&](HWND) { program.CloseHost(); });
    EXPECT_EQ(MessageBox(frame, "Keep the changes?", "Question", MB_YESNOCANCEL), IDCANCEL);
    program.PumpUntilIdle();
    EXPECT_TRUE(IsWindow(frame));

    EnableWindow(frame, FALSE);
    program.CloseHost();
    program.PumpUntilIdle();
    EXPECT_TRUE(IsWindow(frame));

    EnableWindow(frame, TRUE);
    SetActiveWindow(frame);
    program.CloseHost();
    program.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(program.QuitCode().has_value());
}

TEST_F(ModalLoops, ABoxAnswersItsButtonsWhoeverRegisteredTheDialogClass)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "#32770";
    ASSERT_TRUE(UnregisterClass(wc.lpszClassName, nullptr)) << "the system's dialog class";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND frame = TopLevel("F", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    program.PumpUntilIdle();
    LogOnly({WM_SETTEXT, WM_PAINT});
    program.WhenWindowAppears("Question", [&](HWND box) {
        PostMessage(box, WM_COMMAND, NotAButton, 0); // ignored
        PostMessage(box, WM_COMMAND, IDRETRY, 0);
        PostMessage(box, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(MessageBox(frame, "Try again?", "Question", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(TakeLog(), Log{"WM_PAINT Question"}) << "the class's procedure has the rest";
}

TEST_F(ModalLoops, AQuitEndsAModalLoopAndIsPostedAgainForTheLoopOutside)
{
    HWND frame = TopLevel("F", 0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND popup = TopLevel("P", 10, 10, 100, 100, WS_POPUP | WS_VISIBLE, 0, frame);
    PostQuitMessage(3);
    EXPECT_FALSE(user::RunModalLoop(popup));
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

} // namespace
