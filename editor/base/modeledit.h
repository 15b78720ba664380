// The model's side of ending an edit: what a commit did with the values an
// edit stored in the data library, the tracking state it reads, and the
// mark of a project setting that makes closing the project ask to save it
// (the document sees a change of the model by itself).
#pragma once

#include "classlib.h"

#include <cstdint>

// `kept` is 1 when the edit's values were kept, 0 when they were rolled
// back; `changed` says that kept values left a value or a name of the model
// other than it was (a value stored again over itself changes nothing).
// What the data library's undo log cannot see (a component created or
// deleted, a link, a list's count, a project setting) is not in `changed`.
struct EditCommitResult {
    int16_t kept = 0;
    BOOL changed = FALSE;

    explicit operator bool() const { return kept != 0; }
};

// 1 when edits are tracked and applied at once.
int16_t EditTrackingIsOn();
// 1 while required values are being asked for.
int16_t AskingForRequiredValues();

// The program's main window as a frame; null before it is made.
CFrameWnd* MainFrameWindow();

// Ends the current edit: its values are kept (`keep` 1) or rolled back (0).
EditCommitResult InstallEdit(int16_t keep);
