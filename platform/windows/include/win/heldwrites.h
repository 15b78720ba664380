// Saving the profile writes a program holds (profile::HeldWrites), naming
// the files that could not be saved.
#pragma once

#include "win/exports.h"

#include <string>
#include <vector>

namespace profile {

// Saves every held write now, each file that changed in one replacement, as
// HeldWrites::Save does; false when a file could not be saved. Such a file
// stays as it was, its DOS path is added to `unsaved`, and its writes stay
// held, read as before and tried again at the next save.
[[nodiscard]] PLATFORM_API bool SaveAllHeldWrites(std::vector<std::string>& unsaved);

} // namespace profile
