#include "win/filesystem.h"

namespace dosfs {

std::string HostPath(std::string_view path)
{
    return std::string(path);
}

} // namespace dosfs
