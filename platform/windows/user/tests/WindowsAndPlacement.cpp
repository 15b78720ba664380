#include "TestWindows.h"
#include "win/userinternal.h"

using namespace testwindows;

namespace {

class Windows : public Program {};

RECT WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT ClientRect(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

TEST_F(Windows, CreationSendsTheSystemsMessagesInOrder)
{
    struct Case {
        DWORD style;
        bool child;
        Log expected;
    };
    const Case cases[] = {
        {WS_POPUP | WS_VISIBLE,
         false,
         {"WM_NCCREATE W", "WM_NCCALCSIZE W", "WM_CREATE W", "WM_SIZE W", "WM_MOVE W", "WM_SHOWWINDOW W",
          "WM_WINDOWPOSCHANGING W", "WM_NCACTIVATE P", "WM_ACTIVATE P", "WM_NCACTIVATE W", "WM_ACTIVATE W",
          "WM_KILLFOCUS P", "WM_SETFOCUS W", "WM_WINDOWPOSCHANGED W"}},
        {WS_OVERLAPPEDWINDOW, // a sizable window is asked its limits first
         false,
         {"WM_GETMINMAXINFO ?", "WM_NCCREATE W", "WM_NCCALCSIZE W", "WM_CREATE W", "WM_SIZE W", "WM_MOVE W"}},
        {WS_CHILD | WS_VISIBLE, // a child is not activated; its parent hears of it
         true,
         {"WM_NCCREATE W", "WM_NCCALCSIZE W", "WM_CREATE W", "WM_SIZE W", "WM_MOVE W", "WM_PARENTNOTIFY P",
          "WM_SHOWWINDOW W", "WM_WINDOWPOSCHANGING W", "WM_WINDOWPOSCHANGED W"}},
    };
    HWND parent = TopLevel("P", 0, 0, 200, 200);
    for (const Case& c : cases) {
        SetActiveWindow(parent);
        LogOnly({});
        HWND w =
            c.child ? Child(parent, "W", 5, 10, 10, 50, 50, c.style) : TopLevel("W", 0, 0, 200, 100, c.style);
        EXPECT_EQ(TakeLog(), c.expected) << std::hex << c.style;
        DestroyWindow(w);
    }
}

TEST_F(Windows, FocusFollowsActivationAndLeavesWhatIsDisabled)
{
    HWND frame = TopLevel("F", 0, 0, 200, 200);
    HWND edit = Child(frame, "E", 1, 0, 0, 50, 20);
    HWND other = TopLevel("O", 300, 0, 50, 50);
    EXPECT_EQ(GetFocus(), other);
    LogOnly({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE});
    EXPECT_EQ(SetFocus(edit), other);
    EXPECT_EQ(GetActiveWindow(), frame) << "focus on a child activates its top-level window";
    EXPECT_EQ(TakeLog(), (Log{"WM_ACTIVATE O", "WM_ACTIVATE F", "WM_KILLFOCUS O", "WM_SETFOCUS F",
                              "WM_KILLFOCUS F", "WM_SETFOCUS E"}));
    EnableWindow(edit, FALSE);
    EXPECT_FALSE(GetFocus());
    EXPECT_EQ(TakeLog(), (Log{"WM_KILLFOCUS E"}));
}

TEST_F(Windows, TheCreateStructCarriesTheCallsArguments)
{
    int marker = 0;
    CREATESTRUCT seen{};
    OnMessage([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE)
            seen = *reinterpret_cast<CREATESTRUCT*>(lParam);
        return std::nullopt;
    });
    HWND parent = TopLevel("P", 0, 0, 200, 200);
    CreateWindowEx(WS_EX_NOPARENTNOTIFY, LoggedClass, "C", WS_CHILD | WS_BORDER, 3, 4, 50, 60, parent,
                   HMENU(WORD(9)), nullptr, &marker);
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.hwndParent, parent);
    EXPECT_EQ(seen.hMenu, HMENU(WORD(9)));
    EXPECT_EQ(seen.x, 3);
    EXPECT_EQ(seen.y, 4);
    EXPECT_EQ(seen.cx, 50);
    EXPECT_EQ(seen.cy, 60);
    EXPECT_EQ(static_cast<DWORD>(seen.style), WS_CHILD | WS_BORDER);
    EXPECT_EQ(seen.dwExStyle, WS_EX_NOPARENTNOTIFY);
    EXPECT_STREQ(seen.lpszName, "C");
}

TEST_F(Windows, TheClientAreaIsWhatTheFrameLeaves)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        int clientWidth, clientHeight;
    };
    // A 200 x 100 window; border 1, dialog frame 4, sizing frame 4, caption 20, scroll bars 17.
    const Case cases[] = {
        {WS_POPUP, 0, 200, 100},
        {WS_POPUP | WS_BORDER, 0, 198, 98},
        {WS_POPUP | WS_DLGFRAME, 0, 192, 92},
        {WS_POPUP | WS_CAPTION, 0, 198, 79},
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, 192, 73},
        {WS_OVERLAPPEDWINDOW, 0, 192, 73},
        {WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, 181, 81},
    };
    for (const Case& c : cases) {
        HWND w = TopLevel("W", 10, 10, 200, 100, c.style, c.exStyle);
        RECT client = ClientRect(w);
        EXPECT_EQ(client.right, c.clientWidth) << std::hex << c.style;
        EXPECT_EQ(client.bottom, c.clientHeight) << std::hex << c.style;
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            RECT adjusted;
            SetRect(&adjusted, 0, 0, c.clientWidth, c.clientHeight);
            AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
            EXPECT_EQ(adjusted.right - adjusted.left, 200) << std::hex << c.style;
            EXPECT_EQ(adjusted.bottom - adjusted.top, 100) << std::hex << c.style;
        }
        DestroyWindow(w);
    }
}

TEST_F(Windows, DefaultPlacesCascadeAndStartAgainForEveryProgram)
{
    auto makeDefault = [] {
        return CreateWindow("Plain", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, {}, {}, {},
                            nullptr);
    };
    auto registerPlain = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Plain";
        RegisterClass(&wc);
    };
    registerPlain();
    LONG first = WindowRect(makeDefault()).left;
    EXPECT_GT(WindowRect(makeDefault()).left, first) << "each below and right of the last";

    user::internal::Reset(); // as the next test's program starts
    registerPlain();
    EXPECT_EQ(WindowRect(makeDefault()).left, first);
}

// Default places on the 640 x 480 screen, whose caption is 20 pixels and
// frame 4: each overlapped window a caption and a frame (24) below and right
// of the last, back at the corner after eight, three quarters of the screen
// wide and high unless given a size; y is not read when x is the default.
// Pop-ups and children with defaults get zeros and leave the cascade alone.
TEST_F(Windows, DefaultPlacementCascadesOverlappedWindows)
{
    struct Case {
        const char* what;
        DWORD style;
        int x, y, width, height;
        std::vector<int> expected; // left, top, right, bottom on the screen
    };
    constexpr int D = CW_USEDEFAULT;
    const Case cases[] = {
        {"first", WS_OVERLAPPEDWINDOW, D, 300, D, 0, {0, 0, 480, 360}},
        {"second", WS_OVERLAPPEDWINDOW, D, 0, D, 0, {24, 24, 504, 384}},
        {"a pop-up", WS_POPUP, D, 0, D, 0, {0, 0, 0, 0}},
        {"third, with a size", WS_OVERLAPPED | WS_CAPTION, D, 0, 100, 50, {48, 48, 148, 98}},
        {"placed, with the default size", WS_OVERLAPPEDWINDOW, 10, 20, D, 0, {10, 20, 490, 380}},
        {"fourth", WS_OVERLAPPEDWINDOW, D, 0, D, 0, {72, 72, 552, 432}},
        {"fifth", WS_OVERLAPPEDWINDOW, D, 0, D, 0, {96, 96, 576, 456}},
        {"sixth", WS_OVERLAPPEDWINDOW, D, 0, D, 0, {120, 120, 600, 480}},
        {"seventh", WS_OVERLAPPEDWINDOW, D, 0, D, 0, {144, 144, 624, 504}},
        {"eighth", WS_OVERLAPPEDWINDOW, D, 0, D, 0, {168, 168, 648, 528}},
        {"ninth, at the corner again", WS_OVERLAPPEDWINDOW, D, 0, D, 0, {0, 0, 480, 360}},
    };
    for (const Case& c : cases) {
        HWND window = TopLevel(c.what, c.x, c.y, c.width, c.height, c.style);
        ASSERT_TRUE(window) << c.what;
        RECT placed = WindowRect(window);
        EXPECT_EQ(std::vector<int>({placed.left, placed.top, placed.right, placed.bottom}), c.expected)
            << c.what;
    }
    // A child with defaults sits at its parent's corner with no size.
    HWND parent = TopLevel("parent", 100, 100, 200, 200);
    HWND child = Child(parent, "child", 1, D, 0, D, 0);
    EXPECT_EQ(WindowRect(child).left, WindowRect(parent).left);
    EXPECT_EQ(WindowRect(child).right, WindowRect(child).left);
    HWND next = TopLevel("after the child", D, 0, D, 0, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(WindowRect(next).left, 24) << "the child took no place in the cascade";
}

TEST_F(Windows, PointsMapBetweenClientAreasAndTheScreen)
{
    HWND parent = TopLevel("P", 100, 50, 300, 200, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    HWND child = Child(parent, "C", 1, 10, 20, 100, 100, WS_CHILD | WS_BORDER | WS_VISIBLE);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 100 + 1 + 10 + 1);
    EXPECT_EQ(p.y, 50 + 20 + 20 + 1);
    ScreenToClient(parent, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    POINT q{5, 5};
    MapWindowPoints(child, parent, &q, 1);
    EXPECT_EQ(q.x, 16);
    EXPECT_EQ(q.y, 26);
    EXPECT_EQ(WindowRect(child).left, 111);
    POINT inChild{120, 100};
    EXPECT_EQ(WindowFromPoint(inChild), child);
    POINT onCaption{150, 55};
    EXPECT_EQ(WindowFromPoint(onCaption), parent);
    POINT childInParent{50, 50};
    EXPECT_EQ(ChildWindowFromPoint(parent, childInParent), child);
}

TEST_F(Windows, ZOrderFollowsCreationInsertionAndTopmost)
{
    HWND parent = TopLevel("P", 0, 0, 200, 200);
    HWND a = Child(parent, "A", 1, 0, 0, 10, 10);
    HWND b = Child(parent, "B", 2, 0, 0, 10, 10);
    HWND c = Child(parent, "C", 3, 0, 0, 10, 10);
    auto order = [&] {
        std::string names;
        for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            names += NameOf(w);
        return names;
    };
    EXPECT_EQ(order(), "ABC") << "children keep their creation order";
    EXPECT_EQ(GetTopWindow(parent), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), "CAB");
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), "ABC");
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), "BAC");

    HWND topmost = TopLevel("T", 0, 0, 10, 10, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
    HWND later = TopLevel("L", 0, 0, 10, 10);
    EXPECT_EQ(GetTopWindow(nullptr), topmost) << "a topmost window stays above the others";
    EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), later);
    SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLong(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(Windows, ShowCommandsSetVisibilityPlacementAndActivation)
{
    struct Case {
        int command;
        bool visible, iconic, zoomed, active;
    };
    const Case cases[] = {
        {SW_SHOWNORMAL, true, false, false, true},   {SW_SHOW, true, false, false, true},
        {SW_SHOWNA, true, false, false, false},      {SW_SHOWNOACTIVATE, true, false, false, false},
        {SW_SHOWMINIMIZED, true, true, false, true}, {SW_SHOWMINNOACTIVE, true, true, false, false},
        {SW_MINIMIZE, true, true, false, false},     {SW_SHOWMAXIMIZED, true, false, true, true},
        {SW_HIDE, false, false, false, false},
    };
    HWND other = TopLevel("O", 300, 300, 50, 50);
    for (const Case& c : cases) {
        SetActiveWindow(other);
        HWND w = TopLevel("W", 20, 30, 100, 80, WS_OVERLAPPEDWINDOW);
        EXPECT_FALSE(ShowWindow(w, c.command)) << "it was hidden";
        EXPECT_EQ(IsWindowVisible(w) != 0, c.visible) << c.command;
        EXPECT_EQ(IsIconic(w) != 0, c.iconic) << c.command;
        EXPECT_EQ(IsZoomed(w) != 0, c.zoomed) << c.command;
        EXPECT_EQ(GetActiveWindow() == w, c.active) << c.command;
        if (c.zoomed) {
            RECT r = WindowRect(w);
            EXPECT_EQ(r.left, -4);
            EXPECT_EQ(r.right, 640 + 4) << "the sizing frame lies outside the screen";
        }
        if (c.iconic || c.zoomed) {
            EXPECT_TRUE(ShowWindow(w, SW_RESTORE));
            RECT r = WindowRect(w);
            EXPECT_EQ(r.left, 20);
            EXPECT_EQ(r.bottom, 110) << "restored where it was";
        }
        DestroyWindow(w);
    }
}

// An icon comes back as the window was before it: maximised when it was,
// whichever way it is restored; restored from there the window takes its
// normal place again.
TEST_F(Windows, AnIconComesBackMaximisedOrInItsPlaceAsItWasBefore)
{
    const std::pair<const char*, void (*)(HWND)> ways[] = {
        {"SW_RESTORE", [](HWND w) { ShowWindow(w, SW_RESTORE); }},
        {"SW_SHOWNORMAL", [](HWND w) { ShowWindow(w, SW_SHOWNORMAL); }},
        {"OpenIcon", [](HWND w) { OpenIcon(w); }},
        {"SC_RESTORE", [](HWND w) { SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0); }},
    };
    const RECT normal{20, 30, 120, 110};
    for (const auto& [way, restore] : ways) {
        for (int minimise : {SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED}) {
            SCOPED_TRACE(std::string(way) + " after " + std::to_string(minimise));
            HWND w = TopLevel("W", 20, 30, 100, 80, WS_OVERLAPPEDWINDOW);
            ShowWindow(w, SW_SHOWMAXIMIZED);
            const RECT maximised = WindowRect(w);
            ShowWindow(w, minimise);
            ASSERT_TRUE(IsIconic(w));
            restore(w);
            EXPECT_FALSE(IsIconic(w));
            EXPECT_TRUE(IsZoomed(w));
            RECT r = WindowRect(w);
            EXPECT_TRUE(EqualRect(&r, &maximised));
            ShowWindow(w, SW_RESTORE);
            EXPECT_FALSE(IsZoomed(w));
            r = WindowRect(w);
            EXPECT_TRUE(EqualRect(&r, &normal));
            // An icon of the normal window comes back in its place.
            ShowWindow(w, minimise);
            restore(w);
            EXPECT_FALSE(IsIconic(w));
            EXPECT_FALSE(IsZoomed(w));
            r = WindowRect(w);
            EXPECT_TRUE(EqualRect(&r, &normal));
            DestroyWindow(w);
        }
    }
}

// An icon shown as it was started beside another program, opened by a
// command that activates, becomes the active window with the focus; opened
// without the activation it leaves the active window as it was. An icon
// that was the active window already takes the focus when it is opened.
TEST_F(Windows, AnIconOpenedByACommandThatActivatesIsActivatedWithTheFocus)
{
    const struct {
        const char* name;
        void (*open)(HWND);
        bool active;
    } cases[] = {
        {"SW_SHOWMAXIMIZED", [](HWND w) { ShowWindow(w, SW_SHOWMAXIMIZED); }, true},
        {"SW_RESTORE", [](HWND w) { ShowWindow(w, SW_RESTORE); }, true},
        {"OpenIcon", [](HWND w) { OpenIcon(w); }, true},
        {"SW_SHOWNOACTIVATE", [](HWND w) { ShowWindow(w, SW_SHOWNOACTIVATE); }, false},
    };
    HWND other = TopLevel("O", 300, 300, 50, 50, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetActiveWindow(other);
        HWND w = TopLevel("W", 20, 30, 100, 80, WS_OVERLAPPEDWINDOW);
        ShowWindow(w, SW_SHOWMINNOACTIVE);
        ASSERT_EQ(GetActiveWindow(), other);
        c.open(w);
        EXPECT_FALSE(IsIconic(w));
        EXPECT_EQ(GetActiveWindow() == w, c.active);
        EXPECT_EQ(GetFocus() == w, c.active);
        DestroyWindow(w);
    }
    HWND w = TopLevel("W", 20, 30, 100, 80, WS_OVERLAPPEDWINDOW);
    ShowWindow(w, SW_SHOWMINIMIZED);
    ASSERT_EQ(GetActiveWindow(), w);
    ASSERT_EQ(GetFocus(), HWND()) << "keys reach an active icon as system keys";
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_EQ(GetFocus(), w);
}

TEST_F(Windows, AnIconShowsNoPopupsAndARestoredWindowShowsThemAgain)
{
    HWND owner = TopLevel("O", 0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND shown = TopLevel("S", 10, 10, 50, 50, WS_POPUP | WS_VISIBLE, 0, owner);
    HWND hidden = TopLevel("H", 10, 10, 50, 50, WS_POPUP, 0, owner);
    std::vector<std::pair<std::string, LPARAM>> showMessages;
    OnMessage([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_SHOWWINDOW && window != owner)
            showMessages.emplace_back(NameOf(window) + (wParam ? " shown" : " hidden"), lParam);
        return std::nullopt;
    });
    ShowWindow(owner, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(shown));
    ShowWindow(owner, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden)) << "a pop-up hidden before stays hidden";
    EXPECT_EQ(showMessages, (std::vector<std::pair<std::string, LPARAM>>{{"S hidden", SW_PARENTCLOSING},
                                                                         {"S shown", SW_PARENTOPENING}}));
}

TEST_F(Windows, MovingAndSizingTellTheWindowOnlyWhatChanged)
{
    HWND w = TopLevel("W", 0, 0, 100, 100);
    LogOnly({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    MoveWindow(w, 10, 10, 100, 100, TRUE);
    EXPECT_EQ(TakeLog(), (Log{"WM_WINDOWPOSCHANGING W", "WM_WINDOWPOSCHANGED W", "WM_MOVE W"}));
    SetWindowPos(w, nullptr, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(TakeLog(), (Log{"WM_WINDOWPOSCHANGING W", "WM_WINDOWPOSCHANGED W", "WM_SIZE W"}));
    EXPECT_EQ(ClientRect(w).right, 50);
    RECT r = WindowRect(w);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 70);
}

TEST_F(Windows, EnablingTellsTheWindowOnlyWhenTheStateChanges)
{
    HWND w = TopLevel("W", 0, 0, 10, 10);
    LogOnly({WM_ENABLE});
    EXPECT_FALSE(EnableWindow(w, TRUE)) << "it was enabled";
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_TRUE(EnableWindow(w, FALSE)) << "it was disabled";
    EXPECT_TRUE(EnableWindow(w, TRUE));
    EXPECT_EQ(TakeLog(), (Log{"WM_ENABLE W", "WM_ENABLE W"}));
}

TEST_F(Windows, RelationsFindingAndEnumeration)
{
    HWND frame = TopLevel("Main Frame", 0, 0, 200, 200);
    HWND view = Child(frame, "View", 1, 0, 0, 100, 100);
    HWND field = Child(view, "Field", 2, 0, 0, 10, 10);
    HWND popup = TopLevel("Popup", 0, 0, 50, 50, WS_POPUP | WS_VISIBLE, 0, view);
    EXPECT_EQ(GetParent(view), frame);
    EXPECT_EQ(GetParent(popup), frame) << "a pop-up's parent is its owner, the top-level window";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
    EXPECT_FALSE(GetParent(frame));
    EXPECT_TRUE(IsChild(frame, field));
    EXPECT_FALSE(IsChild(frame, popup));
    EXPECT_FALSE(IsChild(field, frame));

    EXPECT_EQ(FindWindow(LoggedClass, "main frame"), frame);
    EXPECT_EQ(FindWindow(nullptr, "Popup"), popup);
    EXPECT_FALSE(FindWindow(nullptr, "View")) << "only top-level windows";
    EXPECT_FALSE(FindWindow("NoSuchClass", nullptr));

    std::vector<std::string> names;
    auto collect = [](HWND w, LPARAM lParam) -> BOOL {
        reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(NameOf(w));
        return TRUE;
    };
    EnumChildWindows(frame, collect, reinterpret_cast<LPARAM>(&names));
    EXPECT_EQ(names, (std::vector<std::string>{"View", "Field"}));
    names.clear();
    EnumTaskWindows(GetCurrentTask(), collect, reinterpret_cast<LPARAM>(&names));
    EXPECT_EQ(names, (std::vector<std::string>{"Popup", "Main Frame"}));

    EXPECT_EQ(SetParent(field, frame), view);
    EXPECT_EQ(GetParent(field), frame);
    EXPECT_FALSE(SetParent(frame, field)) << "a window cannot go under its own descendant";
}

TEST_F(Windows, CallsOnBadWindowsFailWithTheirDocumentedResults)
{
    HWND gone = TopLevel("X", 0, 0, 10, 10);
    DestroyWindow(gone);
    for (HWND bad : {HWND(), gone, HWND(WORD(0xFFFE)), HWND(WORD(31))}) {
        RECT r;
        SetRect(&r, 1, 2, 3, 4);
        GetWindowRect(bad, &r);
        EXPECT_EQ(r.left, 1) << "left untouched";
        char text[8] = "x";
        EXPECT_EQ(GetWindowText(bad, text, sizeof text), 0);
        EXPECT_STREQ(text, "");
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_FALSE(IsWindowVisible(bad));
        EXPECT_FALSE(GetParent(bad));
        EXPECT_EQ(GetWindowLong(bad, GWL_STYLE), 0);
        EXPECT_FALSE(EnableWindow(bad, FALSE));
        UpdateWindow(bad);
        PAINTSTRUCT paint;
        EXPECT_FALSE(BeginPaint(bad, &paint));
        if (bad) { // for NULL these calls mean the screen
            EXPECT_FALSE(GetDC(bad));
            EXPECT_FALSE(SetFocus(bad));
            InvalidateRect(bad, nullptr, TRUE);
        }
    }
    EXPECT_EQ(program.PumpUntilIdle(), 0);
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow())) << "the desktop stays";
}

TEST_F(Windows, TextGoesThroughTheWindowsMessages)
{
    HWND w = TopLevel("Before", 0, 0, 10, 10);
    LogOnly({WM_SETTEXT, WM_GETTEXT});
    SetWindowText(w, "After");
    char text[4];
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 3);
    EXPECT_STREQ(text, "Aft") << "cut to the buffer";
    EXPECT_EQ(GetWindowTextLength(w), 5);
    EXPECT_EQ(TakeLog(), (Log{"WM_SETTEXT Before", "WM_GETTEXT Before"}));
}

} // namespace
