#include "base/viewerstate.h"

#include "base/shared.h"

#include <memory>

BaseState TheBaseState;

namespace {

std::vector<void (*)()>& RoomResets()
{
    static std::vector<void (*)()> resets;
    return resets;
}

} // namespace

bool RegisterViewerStateReset(void (*reset)())
{
    RoomResets().push_back(reset);
    return true;
}

void ResetViewerState()
{
    DeleteSharedGdiObjects();
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheBaseState);
    std::construct_at(&TheBaseState);
    for (void (*reset)() : RoomResets())
        reset();
}
