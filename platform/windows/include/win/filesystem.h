// The file-access seam: every open, create, stat, rename and remove of the
// suite goes through here, so that programs can name files by DOS paths.
#pragma once

#include "win/exports.h"

#include <string>
#include <string_view>

namespace dosfs {

// The host path of a file as a program names it. A path that does not
// resolve is returned as the host would read it, so the host call reports
// the failure.
PLATFORM_API std::string HostPath(std::string_view path);

} // namespace dosfs
