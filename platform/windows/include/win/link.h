// The cross-program link: programs of one user find and drive each other's
// top-level windows (FindWindow by class and title, IsWindow, IsIconic,
// GetLastActivePopup, ShowWindow, OpenIcon, BringWindowToTop, PostMessage of
// integers) through a directory of sockets, VELORA_LINK_DIR or else
// $XDG_RUNTIME_DIR/velora, which only that user may enter. A window of
// another program has a handle of its own kind that never names a window of
// this one. A program takes from outside only the messages it lists; any
// other is dropped and logged.
#pragma once

#include "win/exports.h"
#include "win/types.h"

#include <optional>
#include <string>
#include <vector>

namespace programlink {

// When a message taken from another program is carried out.
enum class Delivery {
    // Once no modal loop runs here (a dialog, a message box, a property
    // sheet, a menu): what another program asks changes nothing under a
    // window that has the person's attention. The program is brought
    // forward meanwhile with that window in front.
    AfterModalLoops,
    // Posted at once: the window decides for itself what may wait (a main
    // window holds its close while a modal loop runs).
    AtOnce,
};

// A message a program takes from other programs: any wParam, or only the one given.
struct AcceptedMessage {
    UINT message = 0;
    std::optional<WPARAM> wParam;
    Delivery delivery = Delivery::AfterModalLoops;
};

// Makes the program's windows reachable from other programs: its entry in the
// link directory, serviced from the message loop. False (and logged) when
// there is no usable link directory. Opening again changes nothing while open.
PLATFORM_API bool Open();
// Removes the program's entry; its windows can no longer be reached. An
// entry of a program that ended without closing is removed by the first
// program that finds it dead.
PLATFORM_API void Close();
PLATFORM_API bool IsOpen();
// Why the last Open failed, in a line a person can act on; empty after one
// that succeeded.
PLATFORM_API std::string WhyNotOpen();

// The messages the program takes from outside (none until it says).
PLATFORM_API void AcceptFromOutside(std::vector<AcceptedMessage> messages);

} // namespace programlink
