// Turning a configuration name into its id, for controls that name one.
#pragma once

#include "classlib.h"

#include <cstdint>

class CPanorixData;

namespace panorix {

inline constexpr int16_t ConfigNotImplemented = 10000; // "NOTIMP": bound to nothing
inline constexpr int16_t ConfigNotFound = 9999;

// Searches the configuration kinds that a control of the record type may
// name (-1: every kind), in a fixed order; the first exact match wins.
int16_t ResolveVLConfigId(const CPanorixData& root, int16_t recordType, const CString& name);
// The same in the library's definition root.
int16_t ResolveVLConfigId(int16_t recordType, const CString& name);

// Whether the file system reports a status for the path.
BOOL FileExistsByStatus(const CString& path);

} // namespace panorix
