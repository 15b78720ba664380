// The screen cache: the whole definition root, after the stamps of the
// control file, the screen file and the keyword-definition file.
#pragma once

#include "cache.h"

class CPanorixData;

namespace panorix {

// controlfile and screenfile in panorixPath, vynkeyfile in qenzPath, in the
// order the cache stores them.
std::vector<StampSource> ScreenCacheSources();

// Loads the root from [files] screenbinfile while its stamps match, else
// runs parseText (the control file, the screen file and the weather list).
BOOL LoadScreenCacheOrText(CPanorixData& root, BOOL forceText, const std::function<BOOL()>& parseText);
// Writes the root to [files] screenbinfile.
void WriteScreenCache(CPanorixData& root);

} // namespace panorix
