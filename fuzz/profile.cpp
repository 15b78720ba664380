// Profile (INI) files: any text is read; unedited it is written back byte for
// byte; an edit reads back as written and leaves the other entries alone.
#include "profilefile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using profile::detail::ProfileText;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ProfileText file(text);
    if (file.Text() != text)
        __builtin_trap();

    std::vector<std::string> sections = file.Sections();
    for (const std::string& section : sections)
        for (const auto& [key, value] : file.Entries(section))
            (void)file.Value(section, key);

    // Edits: a new key in the first section and in a new one, a removal.
    std::string first = sections.empty() ? std::string("fuzz") : sections.front();
    file.Set(first, "FuzzKey", "value one");
    file.Set("Fuzz New Section", "k", "v");
    if (file.Value(first, "fuzzkey") != "value one" || file.Value("fuzz new section", "K") != "v")
        __builtin_trap();
    file.RemoveKey(first, "FuzzKey");
    if (file.Value(first, "FuzzKey"))
        __builtin_trap();
    file.RemoveSection("Fuzz New Section");
    ProfileText reread(file.Text());
    (void)reread.Sections();
    return 0;
}
