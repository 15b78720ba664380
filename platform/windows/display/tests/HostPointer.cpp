// The pointer over a host window on a real X display (a virtual one that
// onvirtualdisplay.sh starts), read back from the X server with XFixes: from
// the first frame on it shows the program's own cursor, the one the window
// under it asks for, and the wait cursor the moment the program sets it.
#include "../hostwindow.h"

#include "harness/headless.h"

#include "win/cursors.h"
#include "win/gdi.h"
#include "win/userinput.h"
#include "win/userinternal.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

// Last: X's headers define names as macros (None, Status) that others use.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

class HostPointer : public testing::Test {
protected:
    HostPointer()
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        std::string error;
        window = display::HostWindow::Open("pointer", &error);
        EXPECT_TRUE(window) << error;
        server = XOpenDisplay(nullptr);
        EXPECT_TRUE(server) << "no X display";
        if (!window)
            return;
        m_previousPoll = user::internal::SetPollHandler([this] { window->Poll(); });
        m_previousPresent = user::internal::SetPresentHandler([this] { window->Present(); });
        m_previousCursor = user::internal::SetCursorHandler([this] { window->FollowCursor(); });
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszClassName = "Pointer";
        RegisterClass(&wc);
    }
    ~HostPointer() override
    {
        user::internal::SetPollHandler(std::move(m_previousPoll));
        user::internal::SetPresentHandler(std::move(m_previousPresent));
        user::internal::SetCursorHandler(std::move(m_previousCursor));
        window.reset();
        if (server)
            XCloseDisplay(server);
    }

    // Puts the X pointer at a point of the program's screen, which the host
    // window shows at its own size.
    void PointAt(POINT point)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window->Host(), &info));
        XWarpPointer(server, None, info.info.x11.window, 0, 0, 0, 0, point.x, point.y);
        XSync(server, False);
    }
    // Lets the program run idle a moment, taking in the host's events.
    void Idle()
    {
        for (int i = 0; i < 20; ++i) {
            SDL_Delay(10);
            program.PumpUntilIdle();
        }
    }
    // Lets the program take in the host's events until `cursor` is set.
    void PumpUntilSet(HCURSOR cursor)
    {
        for (int i = 0; i < 200 && GetCursor() != cursor; ++i) {
            SDL_Delay(10);
            program.PumpUntilIdle();
        }
    }

    // Whether the X server shows the picture of `cursor` as the pointer,
    // waiting a little for it to take in the host window's requests.
    testing::AssertionResult Shows(HCURSOR cursor)
    {
        std::optional<user::internal::CursorPicture> picture = user::internal::CursorPictureOf(cursor);
        if (!picture)
            return testing::AssertionFailure() << "no picture";
        std::string seen;
        for (int attempt = 0; attempt < 100; ++attempt) {
            XSync(server, False);
            XFixesCursorImage* image = XFixesGetCursorImage(server);
            bool same = image && Matches(*image, *picture);
            if (image) {
                std::ostringstream text;
                text << image->width << " x " << image->height << ", hot spot " << image->xhot << ", "
                     << image->yhot;
                seen = text.str();
                XFree(image);
            }
            if (same)
                return testing::AssertionSuccess();
            SDL_Delay(20);
        }
        return testing::AssertionFailure() << "the pointer shows another picture: " << seen;
    }

    static bool Matches(const XFixesCursorImage& image, const user::internal::CursorPicture& picture)
    {
        if (image.width != picture.width || image.height != picture.height || image.xhot != picture.hotX ||
            image.yhot != picture.hotY)
            return false;
        const int stride = (picture.width + 7) / 8;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const auto at = static_cast<std::size_t>(y * stride + x / 8);
                const int shift = 7 - x % 8;
                const bool clear = (picture.andMask[at] >> shift) & 1,
                           white = (picture.xorMask[at] >> shift) & 1;
                const unsigned long expected = clear ? 0 : white ? 0xFFFFFFFFul : 0xFF000000ul;
                const unsigned long shown = image.pixels[y * image.width + x] & 0xFFFFFFFFul;
                if (clear ? (shown >> 24) != 0 : shown != expected)
                    return false;
            }
        }
        return true;
    }

    static harness::ScreenOptions SmallScreen()
    {
        harness::ScreenOptions options;
        options.width = 640;
        options.height = 480;
        return options;
    }
    harness::HeadlessProgram program{SmallScreen()};
    std::unique_ptr<display::HostWindow> window;
    Display* server = nullptr;

private:
    user::internal::PollHandler m_previousPoll;
    user::internal::PresentHandler m_previousPresent;
    user::internal::CursorHandler m_previousCursor;
};

TEST_F(HostPointer, ThePointerShowsTheProgramsCursorFromTheFirstFrame)
{
    ASSERT_TRUE(window && server);
    HWND frame = CreateWindow("Pointer", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                              nullptr);
    HWND edit = CreateWindow("EDIT", "text", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 24, frame,
                             HMENU(1), nullptr, nullptr);
    HWND button = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 60, 100, 30, frame,
                               HMENU(2), nullptr, nullptr);
    ASSERT_TRUE(edit && button);
    Idle();
    const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW), ibeam = LoadCursor(HINSTANCE(), IDC_IBEAM),
                  wait = LoadCursor(HINSTANCE(), IDC_WAIT);

    // Before the program has seen the pointer at all.
    ASSERT_NO_FATAL_FAILURE(PointAt({300, 300}));
    EXPECT_TRUE(Shows(arrow)) << "at the start";

    ASSERT_NO_FATAL_FAILURE(PointAt({100, 32}));
    PumpUntilSet(ibeam);
    EXPECT_TRUE(Shows(ibeam)) << "over the edit";

    ASSERT_NO_FATAL_FAILURE(PointAt({60, 75}));
    PumpUntilSet(arrow);
    EXPECT_TRUE(Shows(arrow)) << "over the button";

    // A long operation sets the wait cursor and looks at no message.
    HCURSOR before = SetCursor(wait);
    EXPECT_TRUE(Shows(wait)) << "while the program works";
    SetCursor(before);
    EXPECT_TRUE(Shows(arrow)) << "once it is done";
}

} // namespace
