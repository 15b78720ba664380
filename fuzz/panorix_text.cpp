// PANORIX's text files as a user or another program may leave them: the
// first byte chooses the reader (screen file, control file, weather list),
// the rest is the file. Any text is read or refused with the reader's own
// error; nothing read leaks or crashes.
#include "controlfile.h"
#include "keyvant/keyvant.h"
#include "panorix/panorixdata.h"
#include "screenfile.h"
#include "tables.h"
#include "weatherlist.h"

#include "harness/scratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The vocabulary the screens bind to: commands with keyword sets, a symbol
// list and a pseudo-keyword.
constexpr const char* Vocabulary = R"(SYMBOL-TYPE 100 YES-NO
SYMBOL YES 1
SYMBOL NO  2
PSEUDO 20004 ANY 1
COMMAND 1 SITE sym=1
KEYWORD LATITUDE 1 units=7
KEYWORD NAMES 4 len=20 count=3
COMMAND 2 SPACE sym=2 limit=100
KEYWORD AREA 1 units=5
KEYWORD SHAPE 2 sym=YES-NO
)";

harness::TemporaryDirectory& Scratch()
{
    static harness::TemporaryDirectory scratch;
    return scratch;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string path = Scratch().Write("VYN.KEY", Vocabulary);
    if (LOADVYNKEYFILE(path.c_str(), "VYN.KEY", nullptr) != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace panorix;
    if (size == 0)
        return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string path = Scratch().Write("INPUT.TXT", text);
    RenewTables();
    CPanorixData& root = *Tables().root;
    switch (data[0] % 3) {
    case 0:
        ReadScreenFileFrom(path.c_str(), "SCREENS.TXT", root, TRUE, FALSE);
        break;
    case 1:
        ReadControlFileFrom(path.c_str(), "CONTROL.TXT", root, FALSE);
        break;
    case 2:
        ReadWeatherListFrom(path.c_str(), root.m_weather, FALSE);
        break;
    }
    DeleteTables();
    return 0;
}
