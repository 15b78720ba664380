#include "TestWindows.h"

using namespace testwindows;

namespace {

class Classes : public Program {};

// A subclass procedure calls the procedure it replaced through its handle.
LONG g_replaced = 0;
std::vector<std::string> g_seenBySubclass;

LRESULT SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1) {
        g_seenBySubclass.push_back("WM_USER+1");
        return 100 + CallWindowProc(WNDPROC(g_replaced), window, message, wParam, lParam);
    }
    if (message == WM_USER + 2)
        return 5; // answered here; the class never hears it
    return CallWindowProc(WNDPROC(g_replaced), window, message, wParam, lParam);
}

WNDPROC g_baseProcedure;

LRESULT SuperclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        SetWindowWord(window, 0, 0x5150);
    return CallWindowProc(g_baseProcedure, window, message, wParam, lParam);
}

TEST_F(Classes, ASubclassSeesMessagesFirstAndPassesThemOnThroughTheProcedureHandle)
{
    g_seenBySubclass.clear();
    HWND a = TopLevel("A", 0, 0, 50, 50);
    program.PumpUntilIdle();
    OnMessage([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 1 || message == WM_USER + 2)
            return 1;
        return std::nullopt;
    });
    LogOnly({WM_USER + 1, WM_USER + 2});
    LONG classProcedure = GetClassLong(a, GCL_WNDPROC);
    g_replaced = SetWindowLong(a, GWL_WNDPROC, WNDPROC(SubclassProc).value());
    EXPECT_EQ(g_replaced, classProcedure);
    EXPECT_EQ(GetWindowLong(a, GWL_WNDPROC), WNDPROC(SubclassProc).value()) << "one procedure, one handle";
    EXPECT_EQ(GetClassLong(a, GCL_WNDPROC), classProcedure) << "the class keeps its procedure";

    EXPECT_EQ(SendMessage(a, WM_USER + 1, 0, 0), 101);
    EXPECT_EQ(SendMessage(a, WM_USER + 2, 0, 0), 5);
    EXPECT_EQ(TakeLog(), (Log{"WM_USER+1 A"}));
    EXPECT_EQ(g_seenBySubclass, (std::vector<std::string>{"WM_USER+1"}));

    SetWindowLong(a, GWL_WNDPROC, g_replaced);
    EXPECT_EQ(SendMessage(a, WM_USER + 2, 0, 0), 1) << "the original procedure is back";
    EXPECT_EQ(SetWindowLong(a, GWL_WNDPROC, 0), 0) << "a window always has a procedure";
    EXPECT_EQ(GetWindowLong(a, GWL_WNDPROC), g_replaced);
    EXPECT_EQ(CallWindowProc(WNDPROC(LONG(12345)), a, WM_USER + 1, 0, 0), 0)
        << "an unknown handle calls nothing";
}

TEST_F(Classes, ASuperclassTakesTheBaseClassAndCallsItsProcedure)
{
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, LoggedClass, &wc));
    g_baseProcedure = wc.lpfnWndProc;
    wc.lpfnWndProc = SuperclassProc;
    wc.lpszClassName = "Super";
    wc.cbWndExtra = 4;
    ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0);

    LogOnly({WM_CREATE});
    HWND s = CreateWindow(MAKEINTATOM(atom), "S", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(TakeLog(), (Log{"WM_CREATE S"})) << "the base procedure logged it";
    EXPECT_EQ(GetWindowWord(s, 0), 0x5150);
    char name[32];
    EXPECT_EQ(GetClassName(s, name, sizeof name), 5);
    EXPECT_STREQ(name, "Super");
    char text[32];
    GetWindowText(s, text, sizeof text);
    EXPECT_STREQ(text, "S") << "the default handling of WM_NCCREATE set the text";
}

TEST_F(Classes, ClassesAreFoundByNameWithoutCaseAndRegisteredOnce)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "LOGGED";
    EXPECT_EQ(RegisterClass(&wc), 0) << "the name is taken, whatever its case";
    wc.lpszClassName = "";
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = "NoProcedure";
    wc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(nullptr), 0);

    EXPECT_TRUE(GetClassInfo(nullptr, "logged", &wc));
    EXPECT_FALSE(GetClassInfo(nullptr, "Missing", &wc));
    EXPECT_FALSE(CreateWindow("Missing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));

    HWND a = TopLevel("A", 0, 0, 10, 10, WS_POPUP);
    EXPECT_FALSE(UnregisterClass(LoggedClass, nullptr)) << "a class with windows stays";
    DestroyWindow(a);
    EXPECT_TRUE(UnregisterClass(LoggedClass, nullptr));
    EXPECT_FALSE(GetClassInfo(nullptr, LoggedClass, &wc));
}

TEST_F(Classes, ExtraBytesAreReadAndWrittenWithinTheirSizeOnly)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Extra";
    wc.cbWndExtra = 6;
    wc.cbClsExtra = 2;
    ASSERT_TRUE(RegisterClass(&wc));
    HWND w = CreateWindow("Extra", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);

    struct Case {
        int index;
        bool asLong;
        bool fits;
    };
    const Case cases[] = {
        {0, false, true}, {4, false, true}, {5, false, false},  {0, true, true},
        {2, true, true},  {3, true, false}, {-30, true, false},
    };
    for (const Case& c : cases) {
        LONG written = c.asLong ? SetWindowLong(w, c.index, 0x12345678) : SetWindowWord(w, c.index, 0x1234);
        LONG read = c.asLong ? GetWindowLong(w, c.index) : GetWindowWord(w, c.index);
        EXPECT_EQ(read, c.fits ? (c.asLong ? 0x12345678 : 0x1234) : 0) << c.index;
        EXPECT_EQ(written, 0) << "the previous value, or 0 out of range";
        if (c.asLong)
            SetWindowLong(w, c.index, 0);
        else
            SetWindowWord(w, c.index, 0);
    }
    EXPECT_EQ(SetClassWord(w, 0, 7), 0);
    EXPECT_EQ(GetClassWord(w, 0), 7);
    EXPECT_EQ(GetClassWord(w, 2), 0) << "past the class's extra bytes";
    EXPECT_EQ(GetClassWord(w, GCW_CBWNDEXTRA), 6);
}

TEST_F(Classes, TheStyleFieldsAreTheWindowsOwn)
{
    HWND a = TopLevel("A", 0, 0, 10, 10, WS_POPUP | WS_BORDER, WS_EX_TOPMOST);
    HWND c = Child(a, "C", 77, 0, 0, 5, 5);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(a, GWL_STYLE)), WS_POPUP | WS_BORDER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(a, GWL_EXSTYLE)), WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowWord(c, GWW_ID), 77);
    EXPECT_EQ(GetWindowWord(c, GWW_HWNDPARENT), a.value());
    SetWindowWord(c, GWW_ID, 78);
    EXPECT_EQ(GetDlgCtrlID(c), 78);
    EXPECT_EQ(GetDlgItem(a, 78), c);
}

} // namespace
