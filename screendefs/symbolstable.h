// The symbols table: read from its text file or from its cache.
#pragma once

#include "classlib.h"

namespace panorix {

// From the cache while its stamps match, else from the text file.
BOOL LoadSymbols(BOOL showErrors);
// Reads the text file into the table, then writes the cache.
BOOL ReadSymbolsFile(BOOL showErrors);
BOOL WriteSymbolsCache();

} // namespace panorix
