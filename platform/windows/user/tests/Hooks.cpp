/*
 * Tests the hooks that watch window creation and keys. Two WH_CBT hooks share the globals g_calls,
 * g_older and g_newer with the first test, which clears g_calls before each window so that it sees
 * only that window's calls. Creation runs the newer hook first, and it passes on to the older one
 * through CallNextHookEx. A nonzero answer from the older hook refuses the window, and after
 * unhooking only the older hook is still called. The keyboard test is disabled; its hook counts
 * the HC_ACTION calls in g_keysSeen.
 */
#include "TestWindows.h"

using namespace testwindows;

namespace {

class CreationHooks : public Program {};

std::vector<std::string> g_calls;
HHOOK g_older, g_newer;

LRESULT OlderHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* event = reinterpret_cast<CBT_CREATEWND*>(lParam);
    if (code == HCBT_CREATEWND) {
        // The window is there, and has had no message yet.
        g_calls.push_back(std::string("older ") + event->lpcs->lpszName +
                          (IsWindow(HWND(WORD(wParam))) ? "" : "?"));
        // The hook returns 1 instead of passing on, which makes creation fail, as the next test
        // checks. The newer hook has already run by then.
        if (std::string(event->lpcs->lpszName) == "Refused")
            return 1;
    }
    return CallNextHookEx(g_older, code, wParam, lParam);
}

LRESULT NewerHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND)
        g_calls.push_back("newer");
    return CallNextHookEx(g_newer, code, wParam, lParam);
}

TEST_F(CreationHooks, SeeEachWindowBeforeItsFirstMessageNewestFirstAndMayRefuseIt)
{
    g_calls.clear();
    g_older = SetWindowsHookEx(WH_CBT, OlderHook, HINSTANCE(), HTASK());
    g_newer = SetWindowsHookEx(WH_CBT, NewerHook, HINSTANCE(), HTASK());
    ASSERT_TRUE(g_older && g_newer);

    HWND made = TopLevel("Made", 0, 0, 50, 50);
    EXPECT_TRUE(made);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"newer", "older Made"}));
    EXPECT_EQ(TakeLog().front(), "WM_NCCREATE Made") << "the hooks came before the first message";

    g_calls.clear();
    // The refused window comes back null and never gets WM_CREATE.
    EXPECT_FALSE(TopLevel("Refused", 0, 0, 50, 50));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"newer", "older Refused"}));
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("WM_CREATE"), std::string::npos) << line;

    EXPECT_TRUE(UnhookWindowsHookEx(g_newer));
    // A second unhook of the same handle fails.
    EXPECT_FALSE(UnhookWindowsHookEx(g_newer)) << "a hook is removed once";
    g_calls.clear();
    TopLevel("Later", 0, 0, 50, 50);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"older Later"}));
    EXPECT_TRUE(UnhookWindowsHookEx(g_older));
}

} // namespace

namespace {

int g_keysSeen = 0;

LRESULT KeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION)
        ++g_keysSeen;
    return CallNextHookEx(HHOOK(), code, wParam, lParam);
}

class KeyboardHooks : public Program {};

TEST_F(KeyboardHooks, DISABLED_SeeEachKeyBeforeItsWindow)
{
    HHOOK hook = SetWindowsHookEx(WH_KEYBOARD, KeyboardHook, HINSTANCE(), HTASK());
    ASSERT_TRUE(hook);
    HWND window = TopLevel("Keys", 0, 0, 50, 50);
    SetFocus(window);
    program.Key('A');
    program.PumpUntilIdle();
    EXPECT_EQ(g_keysSeen, 2) << "the key going down and coming up";
    UnhookWindowsHookEx(hook);
}

} // namespace
