#include "files/filesstate.h"

#include "base/viewerstate.h"

#include <memory>

FilesState TheFilesState;

namespace {

void ResetFilesState()
{
    std::destroy_at(&TheFilesState);
    std::construct_at(&TheFilesState);
}

const bool Registered = RegisterViewerStateReset(ResetFilesState);

} // namespace
