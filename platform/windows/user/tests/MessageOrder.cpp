#include "TestWindows.h"

#include "win/userinternal.h"

using namespace testwindows;

namespace {

class MessageOrder : public Program {};

TEST_F(MessageOrder, ASendRunsAtOnceAndReentersWhileAPostWaitsForTheHandlerToReturn)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    HWND b = TopLevel("B", 60, 0, 50, 50);
    program.PumpUntilIdle();
    LogOnly({WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4});
    LRESULT nested = 0;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == a && message == WM_USER + 1) {
            PostMessage(a, WM_USER + 2, 0, 0);
            nested = SendMessage(b, WM_USER + 3, 0, 0);
            return 1;
        }
        if (window == b && message == WM_USER + 3) {
            SendMessage(a, WM_USER + 4, 0, 0); // back into A while A's handler runs
            return 42;
        }
        return std::nullopt;
    });

    EXPECT_EQ(SendMessage(a, WM_USER + 1, 0, 0), 1);
    EXPECT_EQ(nested, 42);
    EXPECT_EQ(TakeLog(), (Log{"WM_USER+1 A", "WM_USER+3 B", "WM_USER+4 A"}));
    program.PumpUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"WM_USER+2 A"}));
}

TEST_F(MessageOrder, PostedMessagesComeInOrderThenTheQuitThenPaint)
{
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    InvalidateRect(a, nullptr, FALSE);
    PostMessage(a, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    PostMessage(a, WM_USER + 2, 0, 0);

    std::vector<UINT> retrieved;
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0))
        retrieved.push_back(message.message);
    EXPECT_EQ(retrieved, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_PAINT) << "painting waits until nothing else is queued";
    EXPECT_EQ(message.hwnd, a);
}

TEST_F(MessageOrder, AWindowFilterTakesTheMessagesOfTheWindowAndItsDescendantsOnly)
{
    HWND parent = TopLevel("P", 0, 0, 200, 200);
    HWND child = Child(parent, "C", 1, 0, 0, 100, 100);
    HWND grandchild = Child(child, "G", 2, 0, 0, 50, 50);
    HWND other = TopLevel("O", 300, 0, 50, 50);
    HWND owned = TopLevel("W", 0, 300, 50, 50, WS_POPUP | WS_VISIBLE, 0, parent);
    program.PumpUntilIdle();

    struct Case {
        HWND filter;
        UINT first, last;
        std::vector<HWND> expected;
    };
    const Case cases[] = {
        {parent, 0, 0, {parent, child, grandchild}},
        {child, 0, 0, {child, grandchild}},
        {grandchild, 0, 0, {grandchild}},
        {nullptr, 0, 0, {parent, child, grandchild, other, owned}},
        {parent, WM_USER + 1, WM_USER + 1, {child}},
    };
    for (const Case& c : cases) {
        for (HWND window : {parent, child, grandchild, other, owned})
            PostMessage(window, window == child ? WM_USER + 1 : WM_USER, 0, 0);
        std::vector<HWND> seen;
        MSG message;
        ASSERT_TRUE(PeekMessage(&message, c.filter, c.first, c.last, PM_NOREMOVE));
        EXPECT_EQ(message.hwnd, c.expected.front()) << "a peek without removal leaves the message queued";
        while (PeekMessage(&message, c.filter, c.first, c.last, PM_REMOVE))
            seen.push_back(message.hwnd);
        EXPECT_EQ(seen, c.expected) << "filter " << NameOf(c.filter);
        program.PumpUntilIdle();
    }
}

TEST_F(MessageOrder, MessagesToWindowsThatAreNotThereFailQuietly)
{
    HWND gone = TopLevel("X", 0, 0, 10, 10);
    DestroyWindow(gone);
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    const HWND bad[] = {HWND(), gone, HWND(WORD(0xFFFE)), HWND(WORD(5)), HWND(region.value())};
    for (HWND window : bad) {
        EXPECT_EQ(SendMessage(window, WM_USER, 1, 2), 0) << window.value();
        if (window) {
            EXPECT_FALSE(PostMessage(window, WM_USER, 1, 2)) << window.value();
        }
        EXPECT_FALSE(IsWindow(window)) << window.value();
    }
    DeleteObject(region);
    EXPECT_EQ(program.PumpUntilIdle(), 0);
}

TEST_F(MessageOrder, AMessageKeepsTheTimeItWasPostedAt)
{
    HWND a = TopLevel("A", 0, 0, 10, 10);
    program.PumpUntilIdle();
    program.AdvanceClock(1000);
    PostMessage(a, WM_USER, 0, 0);
    program.AdvanceClock(250);
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, a, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(message.time, 1000u);
    EXPECT_EQ(GetMessageTime(), 1000);
    EXPECT_EQ(GetTickCount(), 1250u);
}

TEST_F(MessageOrder, RegisteredMessagesShareANumberByNameWithoutCase)
{
    UINT first = RegisterWindowMessage("VeloraLink");
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("velorALINK"), first);
    EXPECT_NE(RegisterWindowMessage("Another"), first);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

TEST_F(MessageOrder, AThreadMessageHasNoWindowAndIsNotDispatched)
{
    EXPECT_TRUE(PostMessage(nullptr, WM_USER + 7, 1, 2));
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(message.hwnd);
    EXPECT_EQ(message.message, WM_USER + 7);
    EXPECT_EQ(DispatchMessage(&message), 0);
}

} // namespace
