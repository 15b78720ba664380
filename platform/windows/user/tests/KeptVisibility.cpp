// Visible regions are kept from one use to the next. Every change that
// decides what a window shows must forget what it affects: after each change
// in the table, nothing kept differs from the region worked out afresh, and
// what is invalidated, painted and left on the screen is what the window
// manager does when it keeps nothing.
#include "TestWindows.h"

#include "win/gdiinternal.h"
#include "win/userinternal.h"

#include <functional>

using namespace testwindows;

namespace {

// Two overlapping top-level windows; the first holds overlapping children
// that clip their siblings or not, one with a child of its own; the second
// owns a pop-up.
struct Scene {
    HWND parent, other, popup;
    HWND clipping, plain, nested, grandchild, lowest;
};

// What a change leaves: every window's update region before painting, the
// messages painting sends, and the screen afterwards.
struct Outcome {
    std::vector<std::string> updates;
    std::vector<std::string> log;
    std::vector<gdi::internal::Pixel> screen;
    bool operator==(const Outcome&) const = default;
};

std::string Describe(const gdi::internal::Region& region)
{
    std::string text;
    region.ForEachRect(region.Bounds(), [&](const gdi::internal::Rect& r) {
        text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                "," + std::to_string(r.bottom) + ")";
    });
    return text;
}

class KeptVisibility : public Program {
protected:
    Scene Build()
    {
        Scene s;
        s.parent = TopLevel("Parent", 20, 20, 300, 240, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN);
        s.clipping = Child(s.parent, "Clipping", 1, 10, 10, 120, 90, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
        s.plain = Child(s.parent, "Plain", 2, 80, 50, 120, 90);
        s.nested = Child(s.parent, "Nested", 3, 150, 20, 120, 150,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER);
        s.grandchild =
            Child(s.nested, "Grandchild", 4, -10, 30, 60, 60, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
        s.lowest = Child(s.parent, "Lowest", 5, 40, 120, 200, 100, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
        s.other = TopLevel("Other", 250, 150, 200, 150, WS_POPUP | WS_VISIBLE | WS_BORDER);
        s.popup = TopLevel("Popup", 400, 100, 100, 80, WS_POPUP | WS_VISIBLE | WS_BORDER, 0, s.other);
        return s;
    }

    Outcome Run(const std::function<void(const Scene&)>& change, bool keep)
    {
        user::internal::KeepVisibleRegions(keep);
        Scene scene = Build();
        program.PumpUntilIdle();
        if (keep) {
            user::internal::KeepAllVisibleRegions();
            EXPECT_TRUE(user::internal::StaleVisibleRegions().empty());
        }
        change(scene);
        if (keep) {
            EXPECT_EQ(user::internal::StaleVisibleRegions(), std::vector<std::string>{});
            user::internal::KeepAllVisibleRegions();
        }
        Outcome outcome;
        for (HWND window : user::internal::AllWindows()) {
            HRGN update = CreateRectRgn(0, 0, 0, 0);
            GetUpdateRgn(window, update, FALSE);
            outcome.updates.push_back(NameOf(window) + " " +
                                      Describe(*gdi::internal::RegionOfHandle(update)));
            DeleteObject(update);
        }
        LogOnly({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
        program.PumpUntilIdle();
        outcome.log = TakeLog();
        if (keep) {
            EXPECT_EQ(user::internal::StaleVisibleRegions(), std::vector<std::string>{});
        }
        const gdi::internal::Surface& screen = gdi::internal::Screen();
        outcome.screen.assign(screen.Data(), screen.Data() + screen.Width() * screen.Height());
        DestroyWindow(scene.parent);
        DestroyWindow(scene.other);
        program.PumpUntilIdle();
        LogOnly({});
        user::internal::KeepVisibleRegions(true);
        user::internal::SetScreenSize(640, 480);
        return outcome;
    }
};

struct Change {
    const char* name;
    std::function<void(const Scene&)> apply;
};

void Place(HWND window, HWND after, int x, int y, int width, int height, UINT flags)
{
    SetWindowPos(window, after, x, y, width, height, flags | SWP_NOACTIVATE);
}

constexpr UINT KeepPlace = SWP_NOMOVE | SWP_NOSIZE;

TEST_F(KeptVisibility, EveryChangeForgetsWhatItAffects)
{
    const Change changes[] = {
        {"move a child", [](const Scene& s) { Place(s.plain, {}, 30, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"shrink a child",
         [](const Scene& s) { Place(s.plain, {}, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER); }},
        {"resize a child",
         [](const Scene& s) { Place(s.clipping, {}, 0, 0, 200, 40, SWP_NOMOVE | SWP_NOZORDER); }},
        {"move a child with its own child",
         [](const Scene& s) { Place(s.nested, {}, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"move a grandchild",
         [](const Scene& s) { Place(s.grandchild, {}, 20, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"raise the lowest child", [](const Scene& s) { Place(s.lowest, HWND_TOP, 0, 0, 0, 0, KeepPlace); }},
        {"lower the highest child",
         [](const Scene& s) { Place(s.clipping, HWND_BOTTOM, 0, 0, 0, 0, KeepPlace); }},
        {"put a child after another",
         [](const Scene& s) { Place(s.clipping, s.nested, 0, 0, 0, 0, KeepPlace); }},
        {"hide a child", [](const Scene& s) { ShowWindow(s.plain, SW_HIDE); }},
        {"hide and show a child",
         [](const Scene& s) {
             ShowWindow(s.nested, SW_HIDE);
             ShowWindow(s.nested, SW_SHOWNA);
         }},
        {"hide the parent", [](const Scene& s) { ShowWindow(s.parent, SW_HIDE); }},
        {"drawing off", [](const Scene& s) { SendMessage(s.nested, WM_SETREDRAW, FALSE, 0); }},
        {"a child starts clipping its siblings",
         [](const Scene& s) {
             SetWindowLong(s.plain, GWL_STYLE, GetWindowLong(s.plain, GWL_STYLE) | WS_CLIPSIBLINGS);
             InvalidateRect(s.plain, nullptr, TRUE);
         }},
        {"the parent stops clipping its children",
         [](const Scene& s) {
             SetWindowLong(s.parent, GWL_STYLE, GetWindowLong(s.parent, GWL_STYLE) & ~WS_CLIPCHILDREN);
             InvalidateRect(s.parent, nullptr, TRUE);
         }},
        {"a child's frame changes",
         [](const Scene& s) {
             SetWindowLong(s.clipping, GWL_STYLE, GetWindowLong(s.clipping, GWL_STYLE) | WS_THICKFRAME);
             Place(s.clipping, {}, 0, 0, 0, 0, KeepPlace | SWP_NOZORDER | SWP_FRAMECHANGED);
         }},
        {"the parent shrinks and leaves a child below its client area",
         [](const Scene& s) { Place(s.parent, {}, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER); }},
        {"destroy a child", [](const Scene& s) { DestroyWindow(s.nested); }},
        {"a new child on top",
         [](const Scene& s) {
             HWND added = CreateWindow(LoggedClass, "Added", WS_CHILD | WS_CLIPSIBLINGS, 50, 30, 100, 100,
                                       s.parent, HMENU(static_cast<WORD>(9)), nullptr, nullptr);
             Place(added, HWND_TOP, 0, 0, 0, 0, KeepPlace | SWP_SHOWWINDOW);
         }},
        {"a child larger than its parent comes up, moves and goes down",
         [](const Scene& s) {
             HWND large =
                 CreateWindow(LoggedClass, "Large", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, -200, -150, 700,
                              600, s.parent, HMENU(static_cast<WORD>(9)), nullptr, nullptr);
             Place(large, HWND_TOP, 0, 0, 0, 0, KeepPlace);
             Place(large, {}, -170, -130, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
             Place(s.lowest, HWND_TOP, 0, 0, 0, 0, KeepPlace);
             Place(s.plain, {}, 30, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
             Place(large, HWND_BOTTOM, 0, 0, 0, 0, KeepPlace);
         }},
        {"a child goes far off and comes back",
         [](const Scene& s) {
             Place(s.clipping, {}, -20000, 30000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
             Place(s.lowest, HWND_TOP, 0, 0, 0, 0, KeepPlace);
             Place(s.clipping, {}, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         }},
        {"children put between the same two, again and again",
         [](const Scene& s) {
             for (int i = 0; i < 30; ++i)
                 Place(i % 2 ? s.nested : s.lowest, s.clipping, 0, 0, 0, 0, KeepPlace);
         }},
        {"reparent a child", [](const Scene& s) { SetParent(s.plain, s.other); }},
        {"reparent a grandchild", [](const Scene& s) { SetParent(s.grandchild, s.parent); }},
        {"move a top-level window",
         [](const Scene& s) { Place(s.other, {}, 100, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"raise a top-level window and what it owns",
         [](const Scene& s) { Place(s.parent, HWND_TOP, 0, 0, 0, 0, KeepPlace); }},
        {"an owner comes up with its pop-up",
         [](const Scene& s) { Place(s.other, HWND_TOP, 0, 0, 0, 0, KeepPlace); }},
        {"minimise and restore a top-level window",
         [](const Scene& s) {
             ShowWindow(s.other, SW_SHOWMINNOACTIVE);
             ShowWindow(s.other, SW_SHOWNOACTIVATE);
         }},
        {"the screen changes size", [](const Scene&) { user::internal::SetScreenSize(400, 300); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Outcome kept = Run(change.apply, true);
        Outcome afresh = Run(change.apply, false);
        EXPECT_EQ(kept.updates, afresh.updates);
        EXPECT_EQ(kept.log, afresh.log);
        EXPECT_TRUE(kept.screen == afresh.screen) << "the screens differ";
    }
}

} // namespace
