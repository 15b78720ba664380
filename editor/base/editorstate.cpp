#include "base/editorstate.h"

#include "plan/geometrystate.h"

#include <memory>
#include <vector>

CoreState TheCoreState;

namespace {

std::vector<void (*)()>& RoomResets()
{
    static std::vector<void (*)()> resets;
    return resets;
}

} // namespace

bool RegisterStateReset(void (*reset)())
{
    RoomResets().push_back(reset);
    return true;
}

void ResetEditorState()
{
    DeleteSharedGdiObjects();
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheCoreState);
    std::construct_at(&TheCoreState);
    ResetGeometryState();
    for (void (*reset)() : RoomResets())
        reset();
}
