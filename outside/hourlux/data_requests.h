// Filling the viewer's data requests from the open results files.
#pragma once

#include "include/hourlux/hourlux.h"

#include <span>

namespace hourlux {

// Fills the value block of every request; each file of the table is read
// once. Answers false when any value could not be found (a file that cannot
// be read, a series whose entry or filter is not there): those values are
// MissingValue and the other series are filled all the same.
bool FillRequests(std::span<DataRequest* const> requests, ResultsFileInfo* const* table);

} // namespace hourlux
