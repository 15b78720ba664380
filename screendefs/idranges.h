// The numberings the screen definitions share with the editor: the id
// ranges that say what a window or control is from its id alone, and the
// module states that the screen file writes as names.
#pragma once

#include "classlib.h"

#include <array>
#include <cstdint>

namespace panorix {

struct IdRange {
    uint16_t low;
    uint16_t high; // included
    const char* heading;
};

// The twelve ranges in the order the free-id file lists them.
extern const std::array<IdRange, 12> ListedIdRanges;

inline constexpr int ModuleStateCount = 38;

// A token beginning with a digit or "-" is taken as a decimal number;
// otherwise the module state of that exact name, or -1.
int16_t ModuleStateFromText(const CString& token);

// Controls with these ids show values of the program's own data.
inline bool IsProgramDataId(int16_t id)
{
    auto value = static_cast<uint16_t>(id);
    return (value >= 26000 && value <= 31999) || (value >= 11000 && value <= 11999);
}

// Menu buttons name their target as a screen name.
inline bool IsMenuButtonId(int16_t id)
{
    auto value = static_cast<uint16_t>(id);
    return value >= 10000 && value <= 10199;
}

} // namespace panorix
