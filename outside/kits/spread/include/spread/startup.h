// What TBPRO1W.DLL, the kit's start and release calls, asks of the grid
// module.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/types.h"

namespace internal {
// Makes sure the grid class is there for the program; TRUE when it is.
INTERNAL_API BOOL StartSpreadKit(HINSTANCE program);
// TRUE for a level of kit (1 to 3) that this kit serves.
INTERNAL_API BOOL SpreadKitServesLevel(std::int16_t level);
// Takes the grid class away again; FALSE while grids are still open.
INTERNAL_API BOOL ReleaseSpreadKit();
} // namespace internal
