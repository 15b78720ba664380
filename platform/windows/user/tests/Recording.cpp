/*
 * Checks that a recorder attached to one window logs drawing calls made on both its paint context
 * and its window context, while the other window's repaint stays out of the log. Detaching with a
 * null recorder stops logging, and attaching to an invalid handle is refused.
 */
#include "TestWindows.h"

#include "win/userrecording.h"

using namespace testwindows;

namespace {

// Keeps only each call's name, in order, so the test can count occurrences.
class CallLog : public gdi::internal::DcRecorder {
public:
    void Record(HDC, std::string_view call, std::string_view) override { calls.emplace_back(call); }
    std::vector<std::string> calls;
};

class Recording : public Program {};

} // namespace

TEST_F(Recording, EveryContextOfAWindowReportsToItsRecorderAndNoOtherWindowDoes)
{
    HWND watched = TopLevel("watched", 10, 10, 100, 100);
    HWND other = TopLevel("other", 200, 10, 100, 100);
    // Pumping before attaching keeps messages already queued for the new windows out of the log.
    program.PumpUntilIdle();
    auto log = std::make_shared<CallLog>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(watched, log));

    OnMessage([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        Rectangle(paint.hdc, 5, 5, 20, 20);
        EndPaint(window, &paint);
        return 0;
    });
    InvalidateRect(watched, nullptr, TRUE);
    InvalidateRect(other, nullptr, TRUE);
    program.PumpUntilIdle();
    HDC dc = GetWindowDC(watched);
    MoveTo(dc, 0, 0);
    LineTo(dc, 3, 3);
    ReleaseDC(watched, dc);

    auto count = [&](const char* call) { return std::count(log->calls.begin(), log->calls.end(), call); };
    EXPECT_EQ(count("Rectangle"), 1) << "the paint of the watched window only";
    EXPECT_EQ(count("LineTo"), 1) << "its window context too";

    ASSERT_TRUE(user::internal::AttachWindowRecorder(watched, nullptr));
    // Clearing first means the next count covers only the repaint after detaching.
    log->calls.clear();
    InvalidateRect(watched, nullptr, TRUE);
    program.PumpUntilIdle();
    EXPECT_EQ(count("Rectangle"), 0) << "detached";
    // Attaching fails for a handle that names no window.
    EXPECT_FALSE(user::internal::AttachWindowRecorder(HWND(WORD{0x7777}), log));
}
