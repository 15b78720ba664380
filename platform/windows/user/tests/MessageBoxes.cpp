#include "TestWindows.h"

#include "win/messagebox.h"

#include <gtest/gtest.h>

TEST(MessageBoxes, TheDefaultButtonFollowsTheTypeAndTheDefaultFlag)
{
    struct Case {
        UINT type;
        int button;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messagebox::DefaultButton(c.type), c.button) << std::hex << c.type;
}

TEST(MessageBoxes, WithoutAHandlerTheBoxGoesToStandardErrorWithItsCaption)
{
    testing::internal::CaptureStderr();
    int button = MessageBox(HWND(), "File X does not exist", "panorix.dll", MB_OKCANCEL | MB_DEFBUTTON2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "panorix.dll: File X does not exist\n");
    EXPECT_EQ(button, IDCANCEL);
}

TEST(MessageBoxes, AHandlerSeesEveryBoxAndChoosesTheButton)
{
    std::vector<messagebox::Request> seen;
    messagebox::SetHandler([&](const messagebox::Request& r) {
        seen.push_back(r);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(HWND(), "Save changes?", nullptr, MB_YESNO), IDNO);
    messagebox::SetHandler({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Error") << "a box without caption is captioned Error";
    EXPECT_EQ(seen[0].type, MB_YESNO);
}

namespace {

using namespace testwindows;

class Boxes : public Program {
protected:
    Boxes()
    {
        owner = TopLevel("Owner", 0, 0, 600, 400, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        program.PumpUntilIdle();
    }

    // The box's controls of a class, left to right.
    static std::vector<HWND> ControlsOf(HWND box, const char* className)
    {
        std::vector<HWND> found;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32] = "";
            GetClassName(child, name, sizeof name);
            if (std::string_view(name) == className)
                found.push_back(child);
        }
        std::sort(found.begin(), found.end(), [](HWND a, HWND b) {
            RECT ra, rb;
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return ra.left < rb.left;
        });
        return found;
    }

    static POINT CentreOf(HWND window)
    {
        RECT r;
        GetWindowRect(window, &r);
        return POINT{static_cast<std::int16_t>((r.left + r.right) / 2),
                     static_cast<std::int16_t>((r.top + r.bottom) / 2)};
    }

    HWND owner;
};

TEST_F(Boxes, EachTypeHasItsButtonsInARowWithTheDefaultFocused)
{
    struct Case {
        UINT type;
        std::vector<std::string> labels;
        std::string focused;
    };
    const Case cases[] = {
        {MB_OK, {"OK"}, "OK"},
        {MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "Cancel"}, "Cancel"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {"&Abort", "&Retry", "&Ignore"}, "&Ignore"},
        {MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}, "&Yes"},
        {MB_YESNO | MB_DEFBUTTON2, {"&Yes", "&No"}, "&No"},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}, "&Retry"},
        {MB_OK | MB_DEFBUTTON3, {"OK"}, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<std::string> labels, defaults;
        std::string focused;
        int top = -1;
        program.WhenWindowAppears("Buttons", [&](HWND box) {
            EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
            for (HWND button : ControlsOf(box, "button")) {
                char text[16] = "";
                GetWindowText(button, text, sizeof text);
                labels.push_back(text);
                if (GetWindowLong(button, GWL_STYLE) & BS_DEFPUSHBUTTON)
                    defaults.push_back(text);
                RECT r;
                GetWindowRect(button, &r);
                EXPECT_TRUE(top == -1 || top == r.top) << "one row";
                top = r.top;
            }
            char text[16] = "";
            GetWindowText(GetFocus(), text, sizeof text);
            focused = text;
            PostMessage(box, WM_COMMAND, static_cast<WPARAM>(messagebox::DefaultButton(c.type)), 0);
        });
        EXPECT_EQ(MessageBox(owner, "Which?", "Buttons", c.type), messagebox::DefaultButton(c.type));
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(defaults, std::vector<std::string>{c.focused}) << "one default, and it has the focus";
        EXPECT_EQ(focused, c.focused);
    }
}

TEST_F(Boxes, KeysAndClicksAnswerABoxAsTheyPressItsButtons)
{
    struct Case {
        UINT type;
        std::vector<int> keys; // 'A'..'Z' are typed letters
        int answer;
    };
    const Case cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
        {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {MB_YESNO, {'N'}, IDNO},
        {MB_YESNO, {VK_ESCAPE, VK_TAB, VK_SPACE}, IDNO}, // no Cancel: Esc does nothing
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {'I'}, IDIGNORE},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {VK_RETURN}, IDRETRY},
        {MB_RETRYCANCEL, {VK_TAB, VK_TAB, VK_RETURN}, IDRETRY}, // Tab goes round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ", first key " << c.keys[0]);
        program.WhenWindowAppears("Keys", [&](HWND) {
            for (int key : c.keys)
                program.Key(key);
        });
        EXPECT_EQ(MessageBox(owner, "Press a key", "Keys", c.type), c.answer);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }

    program.WhenWindowAppears("Click", [&](HWND box) {
        POINT no = CentreOf(GetDlgItem(box, IDNO));
        program.Click(no.x, no.y);
    });
    EXPECT_EQ(MessageBox(owner, "Click No", "Click", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(program.FindByClass("#32770"), HWND());
}

TEST_F(Boxes, TheBoxIsSizedToItsWrappedTextWithItsIconBesideIt)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "The loads simulation needs a weather file. ";
    RECT iconRect{}, textRect{}, client{}, frame{};
    std::vector<RECT> buttons;
    HICON shown;
    COLORREF disc = 0;
    int lines = 0;
    program.WhenWindowAppears("Weather", [&](HWND box) {
        GetWindowRect(box, &frame);
        GetClientRect(box, &client);
        std::vector<HWND> statics = ControlsOf(box, "static");
        ASSERT_EQ(statics.size(), 2u);
        GetWindowRect(statics[0], &iconRect);
        GetWindowRect(statics[1], &textRect);
        shown = HICON(static_cast<WORD>(SendMessage(statics[0], STM_GETICON, 0, 0)));
        for (HWND button : ControlsOf(box, "button")) {
            RECT r;
            GetWindowRect(button, &r);
            buttons.push_back(r);
        }
        HDC dc = GetDC(statics[1]);
        TEXTMETRIC metrics;
        GetTextMetrics(dc, &metrics);
        ReleaseDC(statics[1], dc);
        lines = (textRect.bottom - textRect.top) / metrics.tmHeight;
        program.PumpUntilIdle();
        disc = program.PixelAt(iconRect.left + 3, iconRect.top + 15);
        program.Key(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner, text.c_str(), "Weather", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
    EXPECT_EQ(shown, LoadIcon(nullptr, IDI_QUESTION));
    EXPECT_EQ(disc, RGB(0, 255, 0)) << "the question's disc is drawn";
    EXPECT_EQ(iconRect.right - iconRect.left, 32);
    EXPECT_GT(lines, 3) << "the text wraps";
    EXPECT_LE(frame.right - frame.left, 640) << "within the screen";
    EXPECT_EQ(frame.left, (640 - (frame.right - frame.left)) / 2) << "centred";
    EXPECT_LT(iconRect.right, textRect.left);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_GE(buttons[0].top, textRect.bottom) << "the buttons below the text";
    EXPECT_EQ(buttons[0].top, buttons[1].top);
    EXPECT_LE(buttons[1].bottom, frame.bottom);
    EXPECT_EQ((buttons[0].left - frame.left) - (frame.right - buttons[1].right), 0) << "the row is centred";
}

// A box the program waits on stays in reach, whatever its owner: a click
// beside it reaches no window it holds off (its owner, or, without one,
// every other window of the program), and a window it does not hold off
// that comes up over it by a click leaves it on top, where a click on it
// and Esc answer it. Afterwards the windows take input again.
TEST_F(Boxes, AWaitingBoxStaysInReachWhateverItsOwnerAndAClickBesideItReachesNothingItHoldsOff)
{
    const struct {
        const char* road;
        bool owned;     // the box is the owner's, or has none
        bool toolFirst; // a window not held off is clicked before the owner
    } roads[] = {
        {"a box of the owner's, a click on the owner", true, false},
        {"a box without an owner, a click on the window that would have owned it", false, false},
        {"a box of the owner's, a click on another window that comes up over it", true, true},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        // A window of the program the box is not owned by, shown before the
        // box, under where the box shows and the owner covers, and beyond.
        HWND tool = TopLevel("Tool", 200, 250, 430, 220, WS_POPUP | WS_CAPTION | WS_VISIBLE);
        SetActiveWindow(owner);
        program.PumpUntilIdle();
        LogOnly({WM_LBUTTONDOWN, WM_NCLBUTTONDOWN});
        HWND box{};
        bool boxOnTop = false, boxActive = false;
        program.WhenWindowAppears("Waiting", [&](HWND shown) {
            box = shown;
            if (road.toolFirst) {
                program.Click(615, 440); // the tool's corner that the owner leaves uncovered
                program.PumpUntilIdle();
                EXPECT_EQ(GetActiveWindow(), tool);
            }
            program.Click(20, 380); // the owner's corner, beside the box
            program.PumpUntilIdle();
            boxOnTop = GetWindow(GetDesktopWindow(), GW_CHILD) == box;
            boxActive = GetActiveWindow() == box;
            RECT place;
            GetWindowRect(box, &place);
            program.Click((place.left + place.right) / 2, place.top + 4 + GetSystemMetrics(SM_CYCAPTION) / 2);
            program.Key(VK_ESCAPE);
        });
        EXPECT_EQ(MessageBox(road.owned ? owner : HWND(), "Shall it wait?", "Waiting", MB_OKCANCEL),
                  IDCANCEL);
        EXPECT_TRUE(boxOnTop) << "the box is above every window of the program";
        EXPECT_EQ(boxActive, !road.toolFirst)
            << "the box keeps the keyboard but from a window it does not hold off";
        const Log expected = road.toolFirst ? Log{"WM_LBUTTONDOWN Tool"} : Log{};
        EXPECT_EQ(TakeLog(), expected) << "what the clicks beside the box reached";
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowEnabled(tool));
        DestroyWindow(tool);
        program.PumpUntilIdle();
    }
}

// What the program shows while a box waits (a window that reports the
// progress of the work the box started) comes up over it, whoever owns it.
TEST_F(Boxes, AWindowMadeWhileABoxWaitsComesUpOverIt)
{
    HWND progress{};
    bool progressOnTop = false;
    program.WhenWindowAppears("Working", [&](HWND) {
        progress = TopLevel("Progress", 200, 200, 200, 80, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, owner);
        program.PumpUntilIdle();
        progressOnTop = GetWindow(GetDesktopWindow(), GW_CHILD) == progress && GetActiveWindow() == progress;
        DestroyWindow(progress);
        program.Key(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner, "Work on?", "Working", MB_OK), IDOK);
    EXPECT_TRUE(progressOnTop);
}

} // namespace
