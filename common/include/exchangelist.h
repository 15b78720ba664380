// The lists the editor and the viewer hand each other in Lumira.INI (the
// profile both programs share in the system directory): a section's
// Entry1 .. EntryN with a count beside them.
#pragma once

#include "classlib.h"

#include <vector>

// Named without a directory, so it lies in the Windows directory, where both
// programs find it.
inline constexpr const char* ExchangeIniName = "Lumira.INI";

// Writes the first `count` entries into Entry1 .. Entry<count> of the
// section, then, when `countKey` is given, the count under it: the entries
// first, so that a count never takes in an entry not yet written. FALSE at
// the first write that fails, with nothing after it written.
PLATFORM_API BOOL WriteExchangeList(const char* section, const std::vector<CString>& entries, int count,
                                    const char* countKey);
