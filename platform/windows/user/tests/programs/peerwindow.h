// The main window of a small program that another program drives through
// the cross-program link: one 400 x 300 overlapped window of its own class,
// shown with the show command the program was started with, taking from
// outside only the messages it lists.
#pragma once

#include "win/kernel.h"
#include "win/link.h"
#include "win/user.h"

#include <utility>
#include <vector>

namespace peerwindow {

// Takes over how the program was started, registers `className` with
// `procedure`, makes its window and opens the link for `accepted`; null when
// any step fails.
inline HWND Open(const char* className, const char* title, WNDPROC procedure,
                 std::vector<programlink::AcceptedMessage> accepted)
{
    programs::AdoptStartEnvironment();
    WNDCLASS wc{};
    wc.lpfnWndProc = procedure;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = className;
    if (!RegisterClass(&wc))
        return HWND();
    HWND window = CreateWindow(className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return HWND();
    programlink::AcceptFromOutside(std::move(accepted));
    if (!programlink::Open())
        return HWND();
    return window;
}

// Shows the window, lets `shown` see it on the screen, then runs the
// program's messages until it quits and closes the link; the quit code.
template <typename Shown> int Run(HWND window, Shown&& shown)
{
    ShowWindow(window, SW_SHOWNORMAL);
    shown();
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    programlink::Close();
    return static_cast<int>(message.wParam);
}

} // namespace peerwindow
