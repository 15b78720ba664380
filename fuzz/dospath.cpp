// DOS paths as programs give them: any text either parses to a drive and
// components, which format back to a path that parses to the same, or is
// refused; wildcard matching takes any pattern and name.
#include "namespace.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dosfs::detail;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    DosPath path;
    if (Parse(input, path)) {
        std::string formatted = Format(path);
        DosPath again;
        if (!Parse(formatted, again) || again.drive != path.drive || again.components != path.components)
            __builtin_trap();
    }

    // The input split at its first newline: a pattern and a name.
    std::size_t split = input.find('\n');
    if (split != std::string_view::npos)
        (void)MatchesPattern(input.substr(0, split), input.substr(split + 1));
    return 0;
}
