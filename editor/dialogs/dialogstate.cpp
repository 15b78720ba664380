#include "dialogs/dialogstate.h"
#include "base/editorstate.h"

#include <memory>

DialogsState TheDialogsState;

void ResetDialogsState()
{
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheDialogsState);
    std::construct_at(&TheDialogsState);
}

namespace {

// Reset with the editor's state as a whole (ResetEditorState).
[[maybe_unused]] const bool DialogsResetRegistered = RegisterStateReset(&ResetDialogsState);

} // namespace
