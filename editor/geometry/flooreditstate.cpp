#include "geometry/flooreditstate.h"

#include "base/editorstate.h"

#include <memory>

FloorEditState TheFloorEditState;

namespace {

void ResetFloorEditState()
{
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheFloorEditState);
    std::construct_at(&TheFloorEditState);
}

// Reset with the editor's state as a whole (ResetEditorState).
[[maybe_unused]] const bool FloorEditResetRegistered = RegisterStateReset(&ResetFloorEditState);

} // namespace
