#include "editorstate.h"

#include "dialogstate.h"
#include "geometrystate.h"
#include "screenstate.h"

#include <memory>

CoreState TheCoreState;

void ResetEditorState()
{
    DeleteSharedGdiObjects();
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheCoreState);
    std::construct_at(&TheCoreState);
    ResetScreensState();
    ResetDialogsState();
    ResetGeometryState();
}
