#include "screens/screenstate.h"
#include "base/editorstate.h"

#include <memory>

ScreensState TheScreensState;

void ResetScreensState()
{
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheScreensState);
    std::construct_at(&TheScreensState);
}

namespace {

// Reset with the editor's state as a whole (ResetEditorState).
[[maybe_unused]] const bool ScreensResetRegistered = RegisterStateReset(&ResetScreensState);

} // namespace
