// A component library file as a person or another program may leave it in
// the installation's library directory, in the two places that read it:
// the first byte chooses
//   0: the catalogue built from it (and then from the cache that build wrote);
//   1: a component saved to it as a new entry, and the catalogue built again.
// Any text is catalogued, refused with the catalogue's own error, or left
// unwritten; nothing crashes, hangs or leaks.
#include "installation.h"

#include "keyvant/vocabulary.h"
#include "panorix/panorix.h"

#include "harness/scratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Installation : fuzz::Installation {
    LONG construction = 0;
    LONG wall = 0; // a construction with an entered value, to be saved
};

Installation* TheInstallation = nullptr;

// The second library PANORIX.INI names, the user library.
constexpr const char* UserLibrary = "C:\\VELORA\\QENZ\\USERLIB.LIB";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheInstallation = new Installation;
    Installation& installation = *TheInstallation;
    const keyvant::internal::Vocabulary& vocabulary = *keyvant::internal::LoadedVocabulary();
    installation.construction = vocabulary.FindCommand("CONSTRUCTION")->index;
    installation.wall = VYNCREATEOBJECT(installation.construction, 0, "Brick cavity wall");
    int absorptance = vocabulary.FindKeyword(vocabulary.KeywordOwner(*vocabulary.FindCommand("CONSTRUCTION")),
                                             1, "ABSORPTANCE");
    float value = 0.6f;
    if (installation.wall <= 0 ||
        VYNSETDATA(installation.construction, absorptance, &value, installation.wall, 0, 0, 1, -1, 0, 0, 0, 0,
                   0, 0, 0, 0, 0, 1, 1) != 5)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Installation& installation = *TheInstallation;
    std::string_view text = installation.Begin(data, size);
    harness::WriteHostFile(installation.drives.DriveC() + "/VELORA/QENZ/USERLIB.LIB", text);
    if (data[0] % 2 == 1) {
        VYNLIBRARYWRITE(UserLibrary, installation.construction, installation.wall, "Saved wall", "U-VALUE",
                        "Our wall", "", 1, 0, 0, 0, 0, 0, nullptr, nullptr);
    }
    if (INITLIBRARYDATA(1, 0))
        INITLIBRARYDATA(0, 0); // from the cache just written
    return 0;
}
