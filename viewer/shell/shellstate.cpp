/*
 * Defines the shell state and registers a reset that rebuilds it in place with member defaults.
 */
#include "shell/shellstate.h"

#include "base/viewerstate.h"

#include <memory>

ShellState TheShellState;

namespace {

void ResetShellState()
{
    std::destroy_at(&TheShellState);
    std::construct_at(&TheShellState);
}

const bool Registered = RegisterViewerStateReset(ResetShellState);

} // namespace
