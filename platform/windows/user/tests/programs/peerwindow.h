// The main window of a small program that another program drives through
// the cross-program link: one 400 x 300 overlapped window of its own class,
// shown with the show command the program was started with, taking from
// outside only the messages it lists.
#pragma once

#include "win/kernel.h"
#include "win/link.h"
#include "win/user.h"

#include <cstdlib>
#include <sstream>
#include <string>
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

// Brings another program's window forward as the programs do before they
// post to it: shown again when it is an icon (maximised, or as it was), else
// raised; then its last active pop-up raised over it.
inline void BringForward(HWND other, bool maximised = false)
{
    HWND popup = GetLastActivePopup(other);
    if (IsIconic(other) && maximised)
        ShowWindow(other, SW_SHOWMAXIMIZED);
    else if (IsIconic(other))
        OpenIcon(other);
    else
        BringWindowToTop(other);
    if (popup && popup != other)
        BringWindowToTop(popup);
}

// The messages a list names, in order: "message:wParam" pairs,
// comma-separated, numbers in C notation (a pair without its colon is
// skipped).
inline std::vector<std::pair<UINT, WPARAM>> MessageList(const std::string& text)
{
    std::vector<std::pair<UINT, WPARAM>> messages;
    std::stringstream list(text);
    std::string pair;
    while (std::getline(list, pair, ',')) {
        std::size_t colon = pair.find(':');
        if (colon == std::string::npos)
            continue;
        messages.emplace_back(static_cast<UINT>(std::strtoul(pair.substr(0, colon).c_str(), nullptr, 0)),
                              static_cast<WPARAM>(std::strtoul(pair.substr(colon + 1).c_str(), nullptr, 0)));
    }
    return messages;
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
