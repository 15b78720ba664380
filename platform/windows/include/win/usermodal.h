// Modal loops: a window keeps the program's attention until it is done,
// while every other window's messages are still dispatched.
#pragma once

#include "win/exports.h"
#include "win/userdefs.h"
#include "win/userinput.h"

#include <functional>

namespace user {

struct ModalLoop {
    HWND window;                // the modal window; the loop ends when it is gone
    std::function<bool()> done; // asked before every message
    // Each time the queue runs empty: after WM_ENTERIDLE (with `idleKind`) has
    // gone to the window's owner, before the loop waits.
    std::function<void()> idle;
    UINT idleKind = MSGF_DIALOGBOX;
    bool enterIdle = true; // false: the owner is not told (a dialog with DS_NOIDLEMSG)
    // Offered every message first (IsDialogMessage): true when it took the
    // message, which is then neither translated nor dispatched.
    std::function<bool(MSG&)> filter = {};
};

// Retrieves, translates and dispatches messages until `done` says so or the
// window is gone (true), or a WM_QUIT comes (false: the quit is posted again
// for the loop outside).
PLATFORM_API bool RunModalLoop(const ModalLoop& loop);
// The same for a window whose loop ends when it is destroyed or `done` says so.
PLATFORM_API bool RunModalLoop(HWND window, std::function<bool()> done = {});

// How many modal loops run now, one inside another's dispatch counted too.
PLATFORM_API int ModalLoopDepth();
// Runs `step` once no modal loop runs: at once when none does, else when the
// outermost one ends (before its caller goes on).
PLATFORM_API void WhenModalLoopsEnd(std::function<void()> step);
// A modal loop of the program's own (not run by RunModalLoop) counted while
// the object lives.
class PLATFORM_API ModalLoopCount {
public:
    ModalLoopCount();
    ~ModalLoopCount();
    ModalLoopCount(const ModalLoopCount&) = delete;
    ModalLoopCount& operator=(const ModalLoopCount&) = delete;
};

// The window of a modal loop (a dialog box, a modal sheet) while the object
// lives, the loop running at depth `level` (ModalLoopDepth() while it runs):
// the window stays above the program's windows that are not its own (made
// before its loop began and not owned by it), whatever its owner, so that
// nothing a click brings forward leaves it out of reach behind.
class PLATFORM_API ModalWindow {
public:
    ModalWindow(HWND window, int level);
    ~ModalWindow();
    ModalWindow(const ModalWindow&) = delete;
    ModalWindow& operator=(const ModalWindow&) = delete;

private:
    HWND m_window;
};

} // namespace user
