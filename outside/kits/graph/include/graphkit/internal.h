// The graph kit's table of numbered entries, reached by number until the
// module table serves them.
#pragma once

#include "win/exports.h"
#include "win/modules.h"

namespace internal {

// The entry of that number, or null.
INTERNAL_API FARPROC GraphKitEntry(WORD number);

} // namespace internal
