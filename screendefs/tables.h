// The library's tables, one of each per loaded library: the definition root,
// the symbols table and the units labels. They are created and replaced
// together when the screen data are read, and deleted when the library ends.
#pragma once

#include "panorix/panorixdata.h"
#include "panorix/pxsymbols.h"
#include "panorix/pxunits.h"

namespace panorix {

struct LibraryTables {
    CPanorixData* root = nullptr;
    CPXSymArray* symbols = nullptr;
    CPXUnitLabelArray* units = nullptr;
};

LibraryTables& Tables();
// Deletes the three tables with everything in them.
void DeleteTables();
// Replaces the three tables with new empty ones.
void RenewTables();

// The message of the readers' unexpected failures.
inline constexpr const char* UnexpectedScreenDataError = "Unexpected error Reading Screen Data";

} // namespace panorix
