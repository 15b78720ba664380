// What the tests of both programs use to have the stand-in of the other
// program ask something through the link, as that program asks it, and to
// see when and where the message reaches this program: the stand-in posts
// on WM_POKE the message its lParam names and writes "poked" to its log
// once it has.
#pragma once

#include "harness/headless.h"
#include "harness/scratch.h"
#include "win/usermodal.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace standin {

inline constexpr UINT WM_POKE = WM_USER + 1;

// How many times the stand-in has written "poked" to its log.
inline std::size_t Pokes(const std::string& log)
{
    const std::string written = harness::ReadHostFile(log);
    std::size_t count = 0;
    for (std::size_t at = written.find("poked\n"); at != std::string::npos;
         at = written.find("poked\n", at + 1))
        ++count;
    return count;
}

// Has the stand-in (the window of `standInClass`, logging to the host file
// `log`) post this program's main window one message and waits until it
// has: the message is in this program's queue.
inline void Ask(harness::HeadlessProgram& program, const char* standInClass, const std::string& log,
                UINT message, WPARAM wParam)
{
    HWND standIn = FindWindow(standInClass, nullptr);
    ASSERT_TRUE(standIn);
    const std::size_t before = Pokes(log);
    ASSERT_TRUE(PostMessage(standIn, WM_POKE, wParam, static_cast<LPARAM>(message)));
    ASSERT_TRUE(program.PumpUntil([&] { return Pokes(log) > before; })) << harness::ReadHostFile(log);
}

// The program's topmost shown window.
inline HWND TopWindow()
{
    for (HWND each = GetWindow(GetDesktopWindow(), GW_CHILD); each; each = GetWindow(each, GW_HWNDNEXT))
        if (IsWindowVisible(each))
            return each;
    return {};
}

// How a dialog stands once the stand-in has asked.
struct Standing {
    bool ownerShown = false; // its owner on the screen, not an icon
    bool inFront = false;    // the program's topmost window
    bool active = false;

    // What keeps it from where the person works next, one item a line;
    // empty when it is brought forward in front and active.
    std::string Wrong() const
    {
        return std::string(ownerShown ? "" : "its owner is not brought forward\n") +
               (inFront ? "" : "it is not in front\n") + (active ? "" : "it is not active\n");
    }
};

// With `dialog` open over `main` (left as an icon first when `iconic`: the
// dialog is hidden with it), has the stand-in ask each message in turn,
// pumps, and tells how the dialog stands.
inline Standing AskWhileOpen(harness::HeadlessProgram& program, const char* standInClass,
                             const std::string& log, HWND main, HWND dialog, bool iconic,
                             const std::vector<std::pair<UINT, WPARAM>>& messages)
{
    if (iconic) {
        ShowWindow(main, SW_MINIMIZE);
        program.PumpUntilIdle();
        EXPECT_FALSE(IsWindowVisible(dialog)) << "the dialog goes with its owner";
    }
    for (const auto& [message, wParam] : messages) {
        Ask(program, standInClass, log, message, wParam);
        if (::testing::Test::HasFatalFailure())
            return {};
    }
    program.PumpUntilIdle();
    return {IsWindowVisible(main) && !IsIconic(main), TopWindow() == dialog, GetActiveWindow() == dialog};
}

// The messages of one number a window is sent, recorded in front of its own
// procedure while the object lives, each with how many modal loops ran when
// it came. One window at a time.
class Arrivals {
public:
    Arrivals(HWND window, UINT message) : m_window(window)
    {
        Recorded().clear();
        Watched() = message;
        Original() = WNDPROC(SetWindowLong(window, GWL_WNDPROC, WNDPROC(Procedure).value()));
    }
    ~Arrivals()
    {
        if (IsWindow(m_window))
            SetWindowLong(m_window, GWL_WNDPROC, Original().value());
    }
    Arrivals(const Arrivals&) = delete;
    Arrivals& operator=(const Arrivals&) = delete;

    // (wParam, modal loops) of every arrival, in order.
    const std::vector<std::pair<WPARAM, int>>& All() const { return Recorded(); }
    // The modal loops that ran at each arrival with that wParam.
    std::vector<int> With(WPARAM wParam) const
    {
        std::vector<int> loops;
        for (const auto& [arrived, depth] : Recorded())
            if (arrived == wParam)
                loops.push_back(depth);
        return loops;
    }

private:
    static std::vector<std::pair<WPARAM, int>>& Recorded()
    {
        static std::vector<std::pair<WPARAM, int>> recorded;
        return recorded;
    }
    static UINT& Watched()
    {
        static UINT watched = 0;
        return watched;
    }
    static WNDPROC& Original()
    {
        static WNDPROC original;
        return original;
    }
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == Watched())
            Recorded().emplace_back(wParam, user::ModalLoopDepth());
        return CallWindowProc(Original(), window, message, wParam, lParam);
    }

    HWND m_window;
};

} // namespace standin
