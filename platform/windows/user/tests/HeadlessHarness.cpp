/*
 * Tests of the headless harness itself. A HeadlessProgram built from ScreenOptions sets the screen
 * size, caption height, system font and pixels per inch, and puts back the previous values when it
 * is destroyed. Further tests cover finding windows and reading their state, posting and sending
 * with a pump that counts what it handled and fails when a program never settles, and script steps
 * that run when a message loop would wait for input. The rest cover showing the framebuffer when
 * the queue runs dry, scripted message box answers, and PNG snapshots.
 */
#include "TestWindows.h"

#include "win/userinternal.h"

#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace testwindows;

namespace {

// Each value is read back in the first test; the 30-pixel caption also shows up in the child
// position read from State.
harness::ScreenOptions SmallScreenWithBigCaptions()
{
    harness::ScreenOptions options;
    options.width = 320;
    options.height = 200;
    options.metrics[SM_CYCAPTION] = 30;
    options.systemFontWidth = 8;
    options.systemFontHeight = 18;
    options.logicalPixelsPerInch = 120;
    return options;
}

class HeadlessHarness : public Program {
protected:
    // Each test runs in a program built with these options.
    HeadlessHarness() : Program(SmallScreenWithBigCaptions()) {}
};

TEST_F(HeadlessHarness, TheProgramHasTheChosenScreenMetricsDrivesAndLinkDirectory)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 200);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 30);
    HDC screen = GetDC(nullptr);
    TEXTMETRIC font{};
    GetTextMetrics(screen, &font);
    EXPECT_EQ(font.tmAveCharWidth, 8);
    EXPECT_EQ(font.tmHeight, 18);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    ReleaseDC(nullptr, screen);
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, 320);
    // (319, 199) is the last pixel on the 320 by 200 screen; one column past it, PixelAt gives
    // CLR_INVALID.
    EXPECT_EQ(program.PixelAt(319, 199), GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(program.PixelAt(320, 0), CLR_INVALID);
    // The test needs VELORA_LINK_DIR set, and the program's link directory must be the same path.
    ASSERT_NE(std::getenv("VELORA_LINK_DIR"), nullptr);
    EXPECT_EQ(program.LinkDirectory(), std::getenv("VELORA_LINK_DIR"));
    EXPECT_TRUE(std::filesystem::is_directory(program.LinkDirectory()));
    EXPECT_TRUE(std::filesystem::is_directory(program.Drives().DriveC()));
}

TEST(HeadlessProgram, GivesBackTheScreenAndMetricsItChanged)
{
    // Values in force before the program exists, so the test can check they come back once it is
    // gone.
    int caption = GetSystemMetrics(SM_CYCAPTION);
    int width = GetSystemMetrics(SM_CXSCREEN);
    {
        harness::HeadlessProgram program(SmallScreenWithBigCaptions());
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 30);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), caption);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
}

TEST_F(HeadlessHarness, WindowsAreFoundByClassIdOrTextAndTheirStateIsRead)
{
    HWND frame = TopLevel("Frame", 10, 10, 200, 150, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    HWND list = Child(frame, "Items", 1001, 5, 5, 50, 50);
    HWND other = TopLevel("Other", 0, 0, 10, 10, WS_POPUP);
    // Text is matched without regard to case: "items" finds the child "Items".
    EXPECT_EQ(program.FindByText("items"), list);
    EXPECT_EQ(program.FindById(frame, 1001), list);
    // Other was made last, so it is on top and found before the others.
    EXPECT_EQ(program.FindByClass(LoggedClass), other) << "the top of the z-order comes first";
    // Passing frame limits the search to its children.
    EXPECT_EQ(program.FindByClass(LoggedClass, frame), list);
    EXPECT_FALSE(program.FindByText("Nothing"));

    harness::WindowState state = program.State(list);
    EXPECT_EQ(state.className, LoggedClass);
    EXPECT_EQ(state.text, "Items");
    EXPECT_EQ(state.id, 1001);
    EXPECT_EQ(state.parent, frame);
    EXPECT_TRUE(state.visible);
    EXPECT_TRUE(state.enabled);
    // 10 for the frame's top, 30 for the caption and 5 for the child's y offset gives 45.
    EXPECT_EQ(state.window.top, 10 + 30 + 5) << "below the 30-pixel caption";
    EXPECT_FALSE(program.State(other).visible);
}

TEST_F(HeadlessHarness, PostsAndSendsReachTheProgramAndAPumpSettlesIt)
{
    HWND w = TopLevel("W", 0, 0, 50, 50);
    LogOnly({WM_USER, WM_USER + 1, WM_PAINT});
    EXPECT_TRUE(program.Post(w, WM_USER));
    // The send is handled at once, so WM_USER+1 is logged before the posted WM_USER.
    EXPECT_EQ(program.Send(w, WM_USER + 1), 0);
    // The pump counts only what it retrieved, the post and the paint; the send happened before it.
    EXPECT_EQ(program.PumpUntilIdle(), 2) << "the post and the first paint";
    EXPECT_EQ(TakeLog(), (Log{"WM_USER+1 W", "WM_USER W", "WM_PAINT W"}));
    PostQuitMessage(4);
    program.PumpUntilIdle();
    EXPECT_EQ(program.QuitCode(), 4);
}

TEST_F(HeadlessHarness, AProgramThatNeverSettlesFailsThePump)
{
    HWND w = TopLevel("W", 0, 0, 50, 50);
    // Every WM_USER posts another, so the queue never empties and the pump has to stop at its
    // limit of 50.
    OnMessage([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER)
            PostMessage(window, WM_USER, 0, 0);
        return std::nullopt;
    });
    program.Post(w, WM_USER);
    EXPECT_NONFATAL_FAILURE(program.PumpUntilIdle(50), "did not settle within 50 messages");
}

TEST_F(HeadlessHarness, AMessageLoopWaitingForInputFailsTheTestAndIsToldToQuit)
{
    MSG message;
    BOOL result = TRUE;
    // With nothing queued and no script step ready, GetMessage fails the test and returns FALSE,
    // as it does for WM_QUIT, so that the loop ends.
    EXPECT_NONFATAL_FAILURE(result = GetMessage(&message, nullptr, 0, 0), "waits for input");
    EXPECT_FALSE(result);
}

TEST_F(HeadlessHarness, AWaitingLoopRunsTheReadyScriptStepOrLetsTheClockRunToTheNextTimer)
{
    HWND w = TopLevel("W", 0, 0, 20, 20);
    program.PumpUntilIdle();
    int step = 0;
    // This step waits until a window captioned "Later" appears.
    program.WhenWindowAppears("Later", [&](HWND) { step = 2; });
    // This step runs as soon as a loop would wait for input; it makes "Later" and posts the
    // WM_USER that the GetMessage below returns.
    program.WhenIdle([&] {
        step = 1;
        TopLevel("Later", 30, 0, 20, 20);
        program.Post(w, WM_USER);
    });
    MSG message;
    ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER);
    EXPECT_EQ(step, 1) << "the window step waits for its window; the idle step was ready";
    program.PumpUntilIdle();
    DWORD start = GetTickCount();
    SetTimer(w, 5, 250, nullptr);
    // The window step runs at this wait; then the clock moves on to the timer, which is due 250 ms
    // later.
    ASSERT_TRUE(GetMessage(&message, nullptr, WM_TIMER, WM_TIMER)); // the window step runs first
    EXPECT_EQ(step, 2);
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_EQ(GetTickCount(), start + 250) << "the wait let the clock run to the timer";
    KillTimer(w, 5);
}

// A step that tells its window by a test of its own passes over the
// visible windows the test refuses, of whatever class or caption.
TEST_F(HeadlessHarness, AStepWithItsOwnTestWaitsForTheWindowItMatches)
{
    HWND w = TopLevel("Same", 0, 0, 20, 20);
    program.PumpUntilIdle();
    HWND second = nullptr;
    HWND ran = nullptr;
    // The step's own test picks the window, instead of matching a caption.
    program.WhenWindowAppears([&](HWND candidate) { return candidate == second; },
                              [&](HWND window) { ran = window; });
    program.WhenIdle([&] {
        // Same caption as w, so only the test's comparison with second tells the two apart.
        second = TopLevel("Same", 30, 0, 20, 20);
        program.Post(w, WM_USER);
    });
    MSG message;
    ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
    EXPECT_EQ(ran, HWND{}) << "the first window does not match";
    program.PumpUntilIdle();
    SetTimer(w, 5, 250, nullptr);
    ASSERT_TRUE(GetMessage(&message, nullptr, WM_TIMER, WM_TIMER)); // the window step runs first
    EXPECT_EQ(ran, second);
    KillTimer(w, 5);
}

TEST(HeadlessProgram, AScriptStepThatNeverRunsFailsTheTest)
{
    // A program destroyed while a step is still waiting fails the test; the message names the
    // caption it waits for, or says it waits for a window its test matches.
    EXPECT_NONFATAL_FAILURE(
        {
            harness::HeadlessProgram program;
            program.WhenWindowAppears("Options", [](HWND) {});
        },
        "a script step never ran (waiting for Options)");
    EXPECT_NONFATAL_FAILURE(
        {
            harness::HeadlessProgram program;
            program.WhenWindowAppears([](HWND) { return false; }, [](HWND) {});
        },
        "a script step never ran (waiting for a window it matches)");
}

TEST_F(HeadlessHarness, TheScreenIsPresentedOnceEachTimeTheQueueRunsDry)
{
    int presented = 0;
    // Presents are counted, and the earlier handler is kept so it can be put back.
    auto previous = user::internal::SetPresentHandler([&] { ++presented; });
    HWND w = TopLevel("W", 0, 0, 20, 20);
    program.Post(w, WM_USER);
    program.PumpUntilIdle();
    EXPECT_EQ(presented, 1) << "after the post and the paint";
    program.PumpUntilIdle();
    // A second pump with nothing new to show does not present again.
    EXPECT_EQ(presented, 1) << "nothing new to show";
    user::internal::SetPresentHandler(previous);
}

// A long piece of work draws its progress and looks at its own window's
// messages only: what it drew is shown whenever none wait.
TEST_F(HeadlessHarness, WhatAWindowDrewOutsidePaintingIsShownWhenTheQueueRunsDry)
{
    HWND w = TopLevel("W", 0, 0, 20, 20);
    program.PumpUntilIdle();
    int presented = 0;
    auto previous = user::internal::SetPresentHandler([&] { ++presented; });
    MSG message;
    // A peek limited to w finds nothing, and since nothing was drawn, nothing is presented.
    EXPECT_FALSE(PeekMessage(&message, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(presented, 0) << "nothing drawn";
    HDC dc = GetDC(w);
    RECT all{0, 0, 20, 20};
    // Drawn through GetDC, outside any WM_PAINT, while no message waits.
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    EXPECT_FALSE(PeekMessage(&message, w, 0, 0, PM_REMOVE));
    // The next peek that runs dry presents what was drawn.
    EXPECT_EQ(presented, 1);
    user::internal::SetPresentHandler(previous);
}

TEST_F(HeadlessHarness, UpdateWindowShowsWhatItPaintedAtOnceOutsideAnyLoop)
{
    int presented = 0;
    auto previous = user::internal::SetPresentHandler([&] { ++presented; });
    HWND w = TopLevel("W", 0, 0, 20, 20);
    // UpdateWindow paints now and presents it without any message loop running.
    UpdateWindow(w);
    EXPECT_EQ(presented, 1);
    user::internal::SetPresentHandler(previous);
}

TEST_F(HeadlessHarness, MessageBoxesAreAnsweredByScriptAndAnUnscriptedOneFails)
{
    // The scripted answer IDNO goes to the box matched by the words "Save changes" in its text.
    program.AnswerMessageBox("Save changes", IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Save changes to OFFICE.VLP?", "VELORA", MB_YESNOCANCEL), IDNO);
    int button = 0;
    // A box with no scripted answer fails the test with its caption and text, and returns IDOK.
    EXPECT_NONFATAL_FAILURE(button = MessageBox(nullptr, "File X does not exist", "PANORIX", MB_OKCANCEL),
                            "unscripted message box: PANORIX: File X does not exist");
    EXPECT_EQ(button, IDOK);
    // Both boxes are recorded, the answered one and the unscripted one.
    ASSERT_EQ(program.MessageBoxesShown().size(), 2u);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "VELORA");
}

TEST_F(HeadlessHarness, ASnapshotIsThePngOfTheFramebufferOrOfAWindow)
{
    HWND w = TopLevel("W", 10, 20, 30, 40);
    program.PumpUntilIdle();
    std::string directory = program.Drives().DriveC();
    std::string screen = directory + "/screen.png", window = directory + "/window.png";
    ASSERT_TRUE(program.Snapshot(screen));
    ASSERT_TRUE(program.Snapshot(window, w));
    // The first 24 bytes of a PNG file hold the signature and then, big-endian, the image width at
    // offset 16 and the height at offset 20.
    auto dimensions = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
        auto big = [&](int at) {
            return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
        };
        return std::pair{big(16), big(20)};
    };
    // The screen snapshot has the whole 320 by 200 framebuffer, and the window snapshot the
    // window's own 30 by 40.
    EXPECT_EQ(dimensions(screen), (std::pair{320, 200}));
    EXPECT_EQ(dimensions(window), (std::pair{30, 40}));
    DestroyWindow(w);
    // A snapshot of a window that has been destroyed fails.
    EXPECT_FALSE(program.Snapshot(window, w));
}

} // namespace
