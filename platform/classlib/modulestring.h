// Strings of the module a window or bar was made by.
#pragma once

#include "classlib/cstring.h"
#include "win/types.h"

namespace classlib {

// A string of the module's, else of the program's; the class library's own
// strings are found behind either. False, leaving `text`, when none has it.
bool LoadModuleString(HINSTANCE module, UINT id, CString& text);

} // namespace classlib
