// The units table: read from its fixed-column text file or from its cache.
#pragma once

#include "classlib.h"

namespace panorix {

// From the cache while its stamps match, else from the text file.
BOOL LoadUnits(BOOL showErrors);
// Reads the text file into the table, then writes the cache.
BOOL ReadUnitsFile(BOOL showErrors);
BOOL WriteUnitsCache();

} // namespace panorix
