// Reading a whole section of a profile (INI) file at once, beside the
// key-by-key calls of win/profile.h.
#pragma once

#include "win/exports.h"
#include "win/types.h"

#include <string>
#include <utility>
#include <vector>

namespace profile {

// The entries of one section as key and value, in the file's order (the
// first of equal section names counts, as for GetPrivateProfileString; keys
// as written, values trimmed): a caller that wants many keys of a section
// reads the file once. Empty for a missing file or section.
PLATFORM_API std::vector<std::pair<std::string, std::string>> SectionEntries(LPCSTR section, LPCSTR fileName);

} // namespace profile
