// The default data of every keyword, read from its text file (checked
// against the loaded keyword definitions) or from the cache beside it.
#pragma once

#include "panorix/pxdefdata.h"

namespace panorix {

// The library's one array; null until the first read.
CPXDefDataArray*& DefaultData();
void DeleteDefaultData();

BOOL ReadDefaultData(BOOL showErrors);

} // namespace panorix
