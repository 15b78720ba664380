// A program's place in the cross-program link, as the class library's
// program start takes it.
#pragma once

#include "classlib/module.h"

namespace internal {

// Opens the program's entry in the cross-program link; when it cannot be
// made, a message box says why. Whether it is open.
INTERNAL_API bool OpenProgramLink(ModuleAnchor& program);

} // namespace internal
