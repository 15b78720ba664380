// The string, bitmap and metafile tables, each read from its text file or
// from the cache beside it, and the library's one copy of each.
#pragma once

#include "panorix/pxstrings.h"

namespace panorix {

struct StringTables {
    CStringDataArray* strings = nullptr;
    CBitmapDataArray* bitmaps = nullptr;
    CMetafileDataArray* metafiles = nullptr;
};

StringTables& TextTables();
// Deletes the three tables.
void DeleteTextTables();

BOOL ReadStringTable(BOOL showErrors);
BOOL ReadBitmapTable(BOOL showErrors);
BOOL ReadMetafileTable(BOOL showErrors);

} // namespace panorix
