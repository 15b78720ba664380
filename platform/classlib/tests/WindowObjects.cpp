/*
 * Exercises the class library's window objects in a headless program. CLoggingWnd records each
 * message its WindowProc sees and handles creation, size, clicks, a user message and a registered
 * message through its map; CDerivedWnd replaces only the user-message entry, and CSelfDeletingWnd
 * sets a caller's flag as it deletes itself. The tests make windows through the objects or the
 * plain API, then check the permanent and temporary handle maps, the order of the map chain,
 * subclassing, attach and detach, destruction and centring.
 */
#include "classlib.h"
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The value is only known at run time, so the map reaches it through ON_REGISTERED_MESSAGE instead
// of ON_MESSAGE.
const UINT g_pingMessage = RegisterWindowMessage("ClasslibTestPing");

// A window that logs every message its object sees and handles a few
// through its map.
class CLoggingWnd : public CWnd {
public:
    std::vector<UINT> seen;
    CSize lastSize;
    CPoint lastClick;
    int created = 0;

    // Recording happens before dispatch, so messages handled by the map and those left to the
    // default procedure are both logged in arrival order.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // The width from the creation record, 300 for windows made by MakeTopLevel, shows that
        // OnCreate received the record itself.
        created = cs->cx;
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { lastSize = CSize(cx, cy); }
    afx_msg void OnLButtonDown(UINT, CPoint point) { lastClick = point; }
    // wParam is cast to LRESULT before adding, so the sum is done at the result's width: 2 and 3
    // give 5.
    afx_msg LRESULT OnAdd(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
    afx_msg LRESULT OnPing(WPARAM, LPARAM) { return 77; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_USER + 5, OnAdd)
ON_REGISTERED_MESSAGE(g_pingMessage, OnPing)
END_MESSAGE_MAP()

// Has no map of its own: its base's entries serve it. Overrides one handler
// by a map of its own.
class CDerivedWnd : public CLoggingWnd {
public:
    int ownSizes = 0;

protected:
    // Multiplies where the base adds, so the result shows which map answered: 6 and 7 give 42 here
    // but 13 through the base.
    afx_msg LRESULT OnAdd(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) * lParam; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CLoggingWnd)
ON_MESSAGE(WM_USER + 5, OnAdd)
END_MESSAGE_MAP()

// Deletes itself after its last message.
class CSelfDeletingWnd : public CWnd {
public:
    explicit CSelfDeletingWnd(bool& deleted) : m_deleted(deleted) {}
    ~CSelfDeletingWnd() override { m_deleted = true; }

protected:
    // Runs after the window's last message; deleting here runs the destructor that sets the flag,
    // so such an object must be made with new.
    void PostNcDestroy() override { delete this; }

private:
    // Refers to the caller's flag, so that flag must outlive the object.
    bool& m_deleted;
};

class WindowObjects : public ::testing::Test {
protected:
    harness::HeadlessProgram program;

    template <class Wnd> void MakeTopLevel(Wnd& wnd, const char* title = "Logged")
    {
        // An ASSERT inside this void helper returns only from the helper; the calling test keeps
        // going.
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, HWND(), HMENU()));
    }
};

TEST_F(WindowObjects, AnObjectIsAttachedBeforeItsWindowsFirstMessage)
{
    CLoggingWnd wnd;
    MakeTopLevel(wnd);
    ASSERT_FALSE(wnd.seen.empty());
    // WM_GETMINMAXINFO comes before WM_NCCREATE, so seeing it first proves the object was attached
    // before creation began.
    EXPECT_EQ(wnd.seen.front(), WM_GETMINMAXINFO) << "the object heard the window's first message";
    EXPECT_NE(std::find(wnd.seen.begin(), wnd.seen.end(), WM_NCCREATE), wnd.seen.end());
    EXPECT_EQ(wnd.created, 300) << "OnCreate was given the creation record";
    EXPECT_GT(wnd.lastSize.cx, 0) << "WM_SIZE reached OnSize with its sizes";
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    EXPECT_TRUE(CWnd::FromHandle(wnd.m_hWnd)->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(CWnd::FromHandle(wnd.m_hWnd)->IsKindOf(RUNTIME_CLASS(CWinApp)));
}

// A window made through the class library, and its class, belong to the
// module that made the object, so that what loads through the window's
// instance looks in that module.
TEST_F(WindowObjects, AWindowAndItsClassBelongToTheModuleThatMadeTheObject)
{
    const WORD program = AfxGetInstanceHandle().value();
    CLoggingWnd wnd;
    MakeTopLevel(wnd);
    EXPECT_EQ(GetWindowWord(wnd.m_hWnd, GWW_HINSTANCE), program);
    EXPECT_EQ(GetClassWord(wnd.m_hWnd, GCW_HMODULE), program);

    // The returned name is registered under the program's instance, which is why GetClassInfo with
    // that same instance finds it.
    LPCSTR registered = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), registered, &wc));
    EXPECT_EQ(wc.hInstance.value(), program);
}

TEST_F(WindowObjects, ASystemWindowIsReachedThroughATemporaryObjectUntilIdle)
{
    HWND button =
        CreateWindow("BUTTON", "Press", WS_POPUP, 0, 0, 80, 20, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(button);
    CWnd* wnd = CWnd::FromHandle(button);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->m_hWnd, button);
    // A window made through the plain API has no permanent object, so FromHandle makes a temporary
    // one and hands back that same one until DeleteTempMap.
    EXPECT_EQ(CWnd::FromHandlePermanent(button), nullptr);
    EXPECT_EQ(CWnd::FromHandle(button), wnd) << "one temporary object per window";
    EXPECT_TRUE(wnd->IsKindOf(RUNTIME_CLASS(CWnd)));
    CString text;
    wnd->GetWindowText(text);
    EXPECT_STREQ(text, "Press");

    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(button)) << "freeing the temporary object leaves the window";
    // A null handle yields null rather than a temporary object.
    EXPECT_EQ(CWnd::FromHandle(HWND()), nullptr);
    DestroyWindow(button);
    EXPECT_EQ(CWnd::FromHandle(button), nullptr) << "a dead window has no object";
}

TEST_F(WindowObjects, MessagesReachTheirTypedHandlersThroughTheMapsChain)
{
    CDerivedWnd wnd;
    MakeTopLevel(wnd);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 6, 7), 42) << "the derived map's entry comes first";
    EXPECT_EQ(wnd.SendMessage(g_pingMessage), 77) << "a registered message, through the base's map";
    // -3 is packed as an unsigned word; the handler must sign-extend it to get -3 back rather than
    // 65533.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-3), 40));
    EXPECT_EQ(wnd.lastClick, CPoint(-3, 40)) << "mouse points are signed";
    // No entry: the window's default procedure.
    wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Renamed"));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ(text, "Renamed");
}

TEST_F(WindowObjects, SubclassingRoutesASystemWindowThroughItsObjectUntilUndone)
{
    HWND edit = CreateWindow("EDIT", "abc", WS_POPUP, 0, 0, 80, 20, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(edit);
    CLoggingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(edit));
    // The second call fails because the object already holds a window.
    EXPECT_FALSE(wnd.SubclassWindow(edit)) << "an object has one window";
    // While subclassed, the object's map answers WM_USER + 5 with 2 + 3 = 5; after unsubclassing
    // the control's own procedure answers 0.
    EXPECT_EQ(::SendMessage(edit, WM_USER + 5, 2, 3), 5);
    EXPECT_EQ(::GetWindowTextLength(edit), 3) << "the control's own procedure still does the rest";
    EXPECT_EQ(wnd.UnsubclassWindow(), edit);
    EXPECT_EQ(::SendMessage(edit, WM_USER + 5, 2, 3), 0) << "back to the control's own procedure";
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    DestroyWindow(edit);
}

TEST_F(WindowObjects, AttachAndDetachChangeOnlyTheMaps)
{
    HWND popup = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(popup));
    EXPECT_EQ(CWnd::FromHandle(popup), &wnd);
    // Detach gives back the handle and removes it from the permanent map, leaving the window
    // alive.
    EXPECT_EQ(wnd.Detach(), popup);
    EXPECT_TRUE(IsWindow(popup));
    EXPECT_EQ(CWnd::FromHandlePermanent(popup), nullptr);
    DestroyWindow(popup);
}

TEST_F(WindowObjects, ASelfDeletingWindowGoesWithItsLastMessage)
{
    bool deleted = false;
    auto* wnd = new CSelfDeletingWnd(deleted);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "Gone", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU()));
    HWND hWnd = wnd->m_hWnd;
    EXPECT_FALSE(deleted);
    ::DestroyWindow(hWnd);
    // DestroyWindow sends the destruction messages before returning, so PostNcDestroy has already
    // deleted the object by now.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(WindowObjects, AnObjectDestroysTheWindowItStillHas)
{
    HWND hWnd;
    {
        CLoggingWnd wnd;
        MakeTopLevel(wnd);
        hWnd = wnd.m_hWnd;
    }
    // The object's destructor destroyed the window it still held when it went out of scope.
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(WindowObjects, ChildWindowsAreCentredInTheirParentAndPopupsOverTheirOwner)
{
    CLoggingWnd parent;
    MakeTopLevel(parent);
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 40, 20), &parent, 5));
    child.CenterWindow();
    CRect client, placed;
    parent.GetClientRect(&client);
    child.GetWindowRect(&placed);
    parent.ScreenToClient(&placed);
    // Centred in a client area of width W, the 40-wide child's left edge is W/2 - 20; its top edge
    // is likewise H/2 - 10 for its height of 20.
    EXPECT_EQ(placed.left, client.Width() / 2 - 20);
    EXPECT_EQ(placed.top, client.Height() / 2 - 10);

    // Off the screen's right edge, a centred popup is pulled back on.
    parent.MoveWindow(900, 100, 300, 200);
    // Centred over a parent at x = 900, the popup would cross the screen's right edge, so its
    // right side is clamped to the screen width; vertically it stays centred on the parent: 100 +
    // 200/2 - 100/2 = 150.
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 200, 100, parent.m_hWnd, HMENU()));
    // Shows the parent without activating it before the popup is centred.
    parent.ShowWindow(SW_SHOWNA);
    popup.CenterWindow();
    popup.GetWindowRect(&placed);
    EXPECT_EQ(placed.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(placed.top, 100 + 100 - 50);
}

} // namespace
