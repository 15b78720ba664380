/*
 * Defines the files state and registers a reset that rebuilds it in place and forgets unreadable
 * projects.
 */
#include "files/filesstate.h"

#include "base/viewerstate.h"

#include "projectlist.h"

#include <memory>

FilesState TheFilesState;

namespace {

void ResetFilesState()
{
    std::destroy_at(&TheFilesState);
    std::construct_at(&TheFilesState);
    ForgetUnreadableProjects();
}

const bool Registered = RegisterViewerStateReset(ResetFilesState);

} // namespace
