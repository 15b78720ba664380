// Modal dialogs for the system's own boxes: a dialog made from a template
// that its maker may lay out and take over before it shows, with a word at
// each moment its loop runs out of messages.
#pragma once

#include "win/dialogtemplate.h"
#include "win/user.h"

#include <functional>

namespace user {

struct ModalDialogHooks {
    // The dialog is made, still hidden, its owner still enabled: returns the
    // control that takes the focus when the dialog first does (null: the first
    // tab stop).
    std::function<HWND(HWND)> made;
    std::function<void()> idle; // the loop has nothing to do (after WM_ENTERIDLE)
};

// As DialogBoxIndirectParam: EndDialog's result, or -1 when the dialog
// cannot be made.
int RunModalDialog(HINSTANCE instance, const dialogtemplate::Template& form, HWND owner, DLGPROC procedure,
                   LPARAM param, const ModalDialogHooks& hooks);

} // namespace user
