// Saving the profile writes a program holds (profile::HeldWrites), naming
// the files that could not be saved.
#pragma once

#include "win/exports.h"

#include <string>
#include <vector>

namespace profile {

// Whether a save waits while another program holds a file's lock.
enum class LockWait : bool { Wait, DoNotWait };

// Saves every held write now, each file that changed in one replacement, as
// HeldWrites::Save does; false when a file could not be saved. Such a file
// stays as it was, its DOS path is added to `unsaved`, and its writes stay
// held, read as before and tried again at the next save. Without waiting, a
// file whose lock another program holds is left the same way but counts as
// no failure: it is not named in `unsaved`.
[[nodiscard]] PLATFORM_API bool SaveAllHeldWrites(std::vector<std::string>& unsaved,
                                                  LockWait wait = LockWait::Wait);

} // namespace profile
