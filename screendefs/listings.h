// The two listings a screen designer asks for: the free ids of every id
// range, and where the screens use each command and keyword.
#pragma once

#include "classlib.h"

#include <cstdint>

class CPanorixData;

namespace panorix {

// Both write [files] idfile or comkeyList in panorixPath; a file that cannot
// be created raises the class library's file exception.
void WriteFreeIdFile(const CPanorixData& root, const char* path, int16_t maxConsecutive, int16_t absoluteMax);
void WriteCommandKeywordListing(const CPanorixData& root, const char* path);

} // namespace panorix
