// The cursor the display is asked to show: the arrow from the start, the
// one the window under the pointer sets, a cursor a program sets while it
// works without looking at its queue, and a picture for every cursor.
#include "TestWindows.h"

#include "win/cursors.h"

#include <algorithm>
#include <set>
#include <string>

using namespace testwindows;

namespace {

// Notes the cursor shown each time the display is told it changed.
class Cursors : public Program {
protected:
    Cursors()
    {
        m_previous =
            user::internal::SetCursorHandler([this] { shown.push_back(user::internal::CurrentCursor()); });
    }
    ~Cursors() override { user::internal::SetCursorHandler(std::move(m_previous)); }

    HCURSOR LastShown() const { return shown.empty() ? HCURSOR() : shown.back(); }
    static HCURSOR System(LPCSTR id) { return LoadCursor(HINSTANCE(), id); }

    std::vector<HCURSOR> shown;

private:
    user::internal::CursorHandler m_previous;
};

TEST_F(Cursors, TheArrowShowsFromTheFirstFrame)
{
    EXPECT_EQ(user::internal::CurrentCursor(), System(IDC_ARROW)) << "before any window set a cursor";
    TopLevel("A", 0, 0, 200, 100);
    program.PumpUntilIdle();
    EXPECT_EQ(user::internal::CurrentCursor(), System(IDC_ARROW)) << "with a window the pointer never met";
}

TEST_F(Cursors, TheCursorShownFollowsTheWindowUnderThePointer)
{
    HWND frame = TopLevel("A", 100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND edit = CreateWindow("EDIT", "text", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, frame,
                             HMENU(1), nullptr, nullptr);
    HWND button = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 50, 100, 30, frame,
                               HMENU(2), nullptr, nullptr);
    program.PumpUntilIdle();
    auto centre = [](HWND window) {
        RECT box;
        GetWindowRect(window, &box);
        return POINT{static_cast<std::int16_t>((box.left + box.right) / 2),
                     static_cast<std::int16_t>((box.top + box.bottom) / 2)};
    };
    RECT outer;
    GetWindowRect(frame, &outer);
    struct Case {
        const char* over;
        POINT point;
        LPCSTR cursor;
    };
    const Case cases[] = {
        {"the edit", centre(edit), IDC_IBEAM},
        {"the button", centre(button), IDC_ARROW},
        {"the edit again", centre(edit), IDC_IBEAM},
        {"the frame's left border", {static_cast<std::int16_t>(outer.left + 1), centre(edit).y}, IDC_SIZEWE},
        {"the caption", {centre(button).x, static_cast<std::int16_t>(outer.top + 8)}, IDC_ARROW},
    };
    for (const Case& c : cases) {
        program.MouseMove(c.point.x, c.point.y);
        program.PumpUntilIdle();
        EXPECT_EQ(LastShown(), System(c.cursor)) << "over " << c.over;
    }

    // Moving on over one window changes nothing: the cursor does not pass
    // through the parent's on the way.
    program.MouseMove(centre(edit).x, centre(edit).y);
    program.PumpUntilIdle();
    shown.clear();
    program.MouseMove(centre(edit).x + 5, centre(edit).y);
    program.PumpUntilIdle();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), System(IDC_ARROW)), 0) << "over the edit";
}

// A long operation sets the wait cursor and works on without a message
// loop: the cursor changes at once, and back when it is done; hidden, no
// cursor shows.
TEST_F(Cursors, ACursorSetWhileTheProgramWorksShowsAtOnce)
{
    TopLevel("A", 0, 0, 200, 100);
    program.PumpUntilIdle();
    HCURSOR before = SetCursor(System(IDC_WAIT));
    EXPECT_EQ(LastShown(), System(IDC_WAIT));
    SetCursor(before);
    EXPECT_EQ(LastShown(), System(IDC_ARROW));
    ShowCursor(FALSE);
    EXPECT_EQ(LastShown(), HCURSOR()) << "hidden";
    ShowCursor(TRUE);
    EXPECT_EQ(LastShown(), System(IDC_ARROW));
}

// Every system cursor is drawn from a picture of its own, as a module's
// cursor is, its hot spot on a pixel of its shape.
TEST_F(Cursors, EverySystemCursorHasAPictureOfItsOwn)
{
    const LPCSTR ids[] = {IDC_ARROW, IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,  IDC_UPARROW, IDC_SIZE,
                          IDC_ICON,  IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS};
    // Kept as strings: a set of byte vectors trips a false overread warning
    // in the optimised build.
    std::set<std::string> shapes;
    for (LPCSTR id : ids) {
        const auto number = reinterpret_cast<std::uintptr_t>(id);
        std::optional<user::internal::CursorPicture> picture = user::internal::CursorPictureOf(System(id));
        ASSERT_TRUE(picture) << number;
        ASSERT_EQ(picture->width, 32) << number;
        ASSERT_EQ(picture->height, 32) << number;
        ASSERT_EQ(picture->andMask.size(), 32u * 4u) << number;
        const std::size_t hot = static_cast<std::size_t>(picture->hotY * 4 + picture->hotX / 8);
        const auto bit = static_cast<BYTE>(0x80 >> (picture->hotX % 8));
        EXPECT_FALSE(picture->andMask[hot] & bit) << number << ": the hot spot lies on the shape";
        EXPECT_TRUE(shapes.insert(std::string(picture->andMask.begin(), picture->andMask.end())).second)
            << number << ": a shape of its own";
    }
    EXPECT_FALSE(user::internal::CursorPictureOf(HCURSOR()));
}

} // namespace
