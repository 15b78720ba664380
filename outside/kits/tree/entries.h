// The kit's table of numbered entries.
#pragma once

#include "win/exports.h"
#include "win/types.h"

using FARPROC = void (*)();

namespace tree {

struct NumberedEntry {
    WORD number;
    FARPROC procedure;
};

} // namespace tree

namespace internal {

// The entry of that number in the kit's table, null when it has none.
INTERNAL_API FARPROC TreeKitEntry(WORD number);

} // namespace internal
