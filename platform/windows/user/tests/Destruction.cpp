/*
 * Tests how the windowing layer tears windows down. It checks the order WM_DESTROY and
 * WM_NCDESTROY reach a window, its children and the windows it owns, and when a handle destroyed
 * inside a dispatch is freed. It also covers posted messages, refused creations, activation and
 * handle values after destruction. Each test builds windows with the Program fixture's TopLevel
 * and Child helpers, narrows what is recorded with LogOnly and reads it back with TakeLog as
 * "message name" strings. OnMessage installs a callback that sees messages and may answer them,
 * with std::nullopt leaving a message unanswered.
 */
#include "TestWindows.h"

using namespace testwindows;

namespace {

class Destruction : public Program {};

TEST_F(Destruction, AWindowHearsWmDestroyBeforeItsChildrenAndWmNcDestroyAfterThem)
{
    // P has two children, C1 (with its own child G) and C2, while W is owned by P but is not its
    // child. So W is destroyed whole before P hears anything. Then WM_DESTROY goes down the tree
    // parent first, and WM_NCDESTROY comes back up with each child before its parent.
    HWND parent = TopLevel("P", 0, 0, 200, 200);
    HWND first = Child(parent, "C1", 1, 0, 0, 100, 100);
    Child(first, "G", 3, 0, 0, 50, 50);
    Child(parent, "C2", 2, 100, 0, 100, 100);
    HWND owned = TopLevel("W", 0, 300, 50, 50, WS_POPUP | WS_VISIBLE, 0, parent);
    program.PumpUntilIdle();
    LogOnly({WM_DESTROY, WM_NCDESTROY});

    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(TakeLog(), (Log{"WM_DESTROY W", "WM_NCDESTROY W", // owned windows go first
                              "WM_DESTROY P", "WM_DESTROY C1", "WM_DESTROY G", "WM_DESTROY C2",
                              "WM_NCDESTROY G", "WM_NCDESTROY C1", "WM_NCDESTROY C2", "WM_NCDESTROY P"}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(owned));
    // Every window below P, and W, went with it, so a second DestroyWindow finds no window.
    EXPECT_FALSE(DestroyWindow(parent)) << "a window is destroyed once";
}

TEST_F(Destruction, AWindowDestroyedInItsOwnHandlerIsFreedOnlyWhenTheDispatchReturns)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    bool insideChecked = false;
    HWND createdInside;
    // Only a's posted WM_USER is taken over; the handler still runs to its end and returns a value
    // after its window is gone.
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window != a || message != WM_USER)
            return std::nullopt;
        EXPECT_TRUE(DestroyWindow(a));
        // The window is gone for every call, but its handle value stays taken.
        EXPECT_FALSE(IsWindow(a));
        EXPECT_EQ(GetWindowLong(a, GWL_STYLE), 0);
        EXPECT_EQ(SendMessage(a, WM_USER + 1, 0, 0), 0);
        // B, made while a's value is still taken, must get a different one.
        EXPECT_EQ(handles::KindOf(a.value()), handles::Kind::Window);
        createdInside = TopLevel("B", 0, 0, 10, 10);
        EXPECT_NE(createdInside, a);
        insideChecked = true;
        return 7;
    });
    // Posted, so the handler runs inside the pump's dispatch rather than directly from this call.
    PostMessage(a, WM_USER, 0, 0);
    program.PumpUntilIdle();
    EXPECT_TRUE(insideChecked);
    EXPECT_EQ(handles::KindOf(a.value()), handles::Kind::Free)
        << "freed once the outermost dispatch returned";
    EXPECT_TRUE(IsWindow(createdInside));
}

// The handler's own DestroyWindow must fail and start no second destruction, which destroyCalls
// counts.
TEST_F(Destruction, DestroyingAWindowInsideItsWmDestroyChangesNothing)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    int destroyCalls = 0;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == a && message == WM_DESTROY) {
            ++destroyCalls;
            EXPECT_TRUE(IsWindow(a)) << "a window is still a window while it hears WM_DESTROY";
            EXPECT_FALSE(DestroyWindow(a));
        }
        return std::nullopt;
    });
    EXPECT_TRUE(DestroyWindow(a));
    EXPECT_EQ(destroyCalls, 1);
}

// Destroying P takes C with it, so of the three posted messages only O's reaches a window.
TEST_F(Destruction, PostedMessagesForDestroyedWindowsAreDropped)
{
    HWND parent = TopLevel("P", 0, 0, 100, 100);
    HWND child = Child(parent, "C", 1, 0, 0, 50, 50);
    HWND other = TopLevel("O", 200, 0, 50, 50);
    program.PumpUntilIdle();
    LogOnly({WM_USER});
    PostMessage(parent, WM_USER, 0, 0);
    PostMessage(child, WM_USER, 0, 0);
    PostMessage(other, WM_USER, 0, 0);
    DestroyWindow(parent);
    program.PumpUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"WM_USER O"}));
}

TEST_F(Destruction, AWindowRefusedAtCreationEndsWithTheMessagesItWasSent)
{
    struct Case {
        UINT refusing;
        LRESULT answer;
        Log expected;
    };
    // Refusing WM_NCCREATE with FALSE stops creation before WM_CREATE, so only WM_NCDESTROY
    // follows. Refusing WM_CREATE with -1 comes after WM_NCCREATE was accepted, so WM_DESTROY and
    // WM_NCDESTROY both follow.
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {"WM_NCCREATE R", "WM_NCDESTROY R"}},
        {WM_CREATE, -1, {"WM_NCCREATE R", "WM_CREATE R", "WM_DESTROY R", "WM_NCDESTROY R"}},
    };
    for (const Case& c : cases) {
        LogOnly({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
        OnMessage([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == c.refusing)
                return c.answer;
            return std::nullopt;
        });
        // The count of handles in use must come back unchanged, so a refused window keeps no
        // handle value.
        std::size_t before = handles::CountInUse();
        EXPECT_FALSE(TopLevel("R", 0, 0, 10, 10, WS_POPUP));
        EXPECT_EQ(TakeLog(), c.expected);
        EXPECT_EQ(handles::CountInUse(), before) << "nothing is left of the refused window";
    }
}

TEST_F(Destruction, AWindowMayDestroyItselfInAnyHandlerOfItsLife)
{
    // Each message of creating, showing, activating, moving and painting a
    // window, with the window destroying itself (or its parent) on it.
    const UINT messages[] = {
        WM_GETMINMAXINFO,     WM_NCCALCSIZE,  WM_CREATE,     WM_SIZE,     WM_MOVE,     WM_SHOWWINDOW,
        WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED,
        WM_NCPAINT,           WM_ERASEBKGND,  WM_PAINT,      WM_KILLFOCUS};
    for (UINT doomed : messages) {
        // viaChild false makes V a top-level window that destroys itself; true makes V a child of
        // P that destroys P from its handler.
        for (bool viaChild : {false, true}) {
            // O gives activation and focus somewhere to go, so V also hears the messages of losing
            // them.
            HWND other = TopLevel("O", 300, 300, 20, 20);
            HWND victim;
            OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                // Matched by name because many of these messages arrive while V is being created,
                // before victim is assigned.
                if (message == doomed && NameOf(window) == "V") {
                    DestroyWindow(viaChild ? GetParent(window) : window);
                    return 0;
                }
                return std::nullopt;
            });
            HWND parent = viaChild ? TopLevel("P", 0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE) : HWND();
            victim = viaChild ? Child(parent, "V", 1, 0, 0, 100, 100, WS_CHILD | WS_BORDER | WS_VISIBLE)
                              : TopLevel("V", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
            // If V survived creation, the rest of its life is driven here: focus for the child, a
            // move and resize, a repaint, then activation and focus passing to O.
            if (IsWindow(victim)) {
                if (viaChild)
                    SetFocus(victim);
                MoveWindow(victim, 10, 10, 120, 120, TRUE);
                InvalidateRect(victim, nullptr, TRUE);
                program.PumpUntilIdle();
                SetActiveWindow(other);
                SetFocus(other);
            }
            OnMessage({});
            if (IsWindow(victim))
                DestroyWindow(viaChild ? parent : victim);
            EXPECT_FALSE(IsWindow(victim)) << MessageName(doomed);
            DestroyWindow(other);
            EXPECT_EQ(program.PumpUntilIdle(), 0) << MessageName(doomed);
        }
    }
}

TEST_F(Destruction, ChildrenMadeWhileTheParentIsDestroyedGoWithIt)
{
    HWND parent = TopLevel("P", 0, 0, 100, 100);
    HWND early, late;
    // E, made during P's WM_DESTROY, becomes a child and is destroyed with P, its messages falling
    // between P's two. L, asked for during WM_NCDESTROY, hears neither message and is no window
    // afterwards.
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == parent && message == WM_DESTROY)
            early = Child(parent, "E", 1, 0, 0, 10, 10);
        if (window == parent && message == WM_NCDESTROY)
            late = Child(parent, "L", 2, 0, 0, 10, 10);
        return std::nullopt;
    });
    LogOnly({WM_DESTROY, WM_NCDESTROY});
    DestroyWindow(parent);
    EXPECT_EQ(TakeLog(), (Log{"WM_DESTROY P", "WM_DESTROY E", "WM_NCDESTROY E", "WM_NCDESTROY P"}));
    EXPECT_FALSE(IsWindow(early));
    EXPECT_FALSE(IsWindow(late));
    EXPECT_EQ(program.PumpUntilIdle(), 0);
}

TEST_F(Destruction, ClosingAWindowDestroysIt)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    SendMessage(a, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(a));
}

TEST_F(Destruction, DestroyingTheActiveWindowActivatesItsOwner)
{
    HWND owner = TopLevel("O", 0, 0, 100, 100);
    // W, owned by O and visible, is made active; when it goes, activation and the keyboard focus
    // both pass to O.
    HWND popup = TopLevel("W", 10, 10, 50, 50, WS_POPUP | WS_VISIBLE, 0, owner);
    EXPECT_EQ(GetActiveWindow(), popup);
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
}

TEST_F(Destruction, HandleValuesAreNeverReservedOnesAndAreNotReusedAtOnce)
{
    std::vector<WORD> values;
    // Each window is destroyed before the next is made; every value must lie between FirstValue
    // and LastValue and differ from the one just freed.
    for (int i = 0; i < 300; ++i) {
        HWND window = TopLevel("H", 0, 0, 10, 10, WS_POPUP);
        ASSERT_TRUE(window);
        EXPECT_GE(window.value(), handles::FirstValue);
        EXPECT_LE(window.value(), handles::LastValue);
        if (!values.empty()) {
            EXPECT_NE(window.value(), values.back()) << "the value just freed is not handed out again";
        }
        values.push_back(window.value());
        DestroyWindow(window);
    }
    // std::unique reaches end only if sorting left no two equal values side by side.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(std::unique(values.begin(), values.end()), values.end())
        << "no value came back within 300 windows";
}

} // namespace
