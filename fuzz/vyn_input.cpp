// VYN input files and component libraries as a person or another program
// may hand them to the editor, read the way the editor has them read: the
// first byte chooses how the rest is taken.
//   0: an input file read as a new model, then evaluated and placed;
//   1: an input file imported into the shipped default project;
//   2: a user library whose every entry is loaded into a new component.
// Anything is read or listed as input errors; nothing crashes, hangs or leaks.
#include "installation.h"

#include "keyvant/vocabulary.h"
#include "qenvyn/qenvyn.h"

#include "harness/scratch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct Installation : fuzz::Installation {
    harness::TemporaryDirectory scratch;
};

Installation* TheInstallation = nullptr;

harness::TemporaryDirectory& Scratch()
{
    return TheInstallation->scratch;
}

std::string Folder()
{
    return "Z:" + Scratch().Path() + "/";
}

LONG Read(const char* fileName, bool newModel)
{
    TESSAROINITFILEDIRINFO(Folder().c_str(), "C:\\VELORA\\QENZ\\", fileName);
    if (!newModel)
        return IMPORTQENVYNINPUTFILE(0);
    READQENVYNINPUTFILE(0, 1, 0, 0);
    return READQENVYNINPUTFILE(0, 0, 0, 0);
}

// The library table as the editor fills it when a library becomes current:
// a row per entry header, with the line the catalogue counts for it (every
// piece of 299 characters of a line counts once) and its command's symbol
// type. Returns the rows' commands; entries of no command are left out.
std::vector<LONG> FillLibraryTable(std::string_view text)
{
    std::vector<LONG> commands;
    auto* table = static_cast<std::byte*>(GETVYNLIBRARYTABLE());
    if (!table)
        return commands;
    const keyvant::internal::Vocabulary& vocabulary = *keyvant::internal::LoadedVocabulary();
    std::int32_t line = 1;
    std::size_t at = 0;
    while (at < text.size() && commands.size() < qenvyn::librarytable::Rows) {
        std::size_t end = text.find('\n', at);
        std::size_t piece = (end == std::string_view::npos ? text.size() : end + 1) - at;
        std::string_view content = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
            --piece;
        }
        if (content.substr(0, 15) == "$LIBRARY-ENTRY " && content.size() > 47) {
            std::string command(qenvyn::TrimmedText(content.substr(47, 16)));
            if (const auto* found = vocabulary.FindCommand(command)) {
                std::byte* row = table + 4 + commands.size() * qenvyn::librarytable::RowSize;
                qenvyn::StoreText(row, 32, content.substr(15, 32));
                qenvyn::StoreInt32(row + 32, line);
                qenvyn::StoreInt32(row + 36, found->symbolType);
                commands.push_back(found->index);
            }
        }
        line += static_cast<std::int32_t>((piece + 298) / 299);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    qenvyn::StoreInt32(table, static_cast<std::int32_t>(commands.size()));
    return commands;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheInstallation = new Installation;
    Scratch().Write("DEFAULT.INP",
                    harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/DEFAULT/DEFAULT.INP"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view text = TheInstallation->Begin(data, size);
    switch (data[0] % 3) {
    case 0:
        Scratch().Write("INPUT.INP", text);
        if (Read("INPUT.INP", true) >= 0) {
            TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0);
            VYNRECALCGEOMETRY();
        }
        break;
    case 1:
        Scratch().Write("INPUT.INP", text);
        if (Read("DEFAULT.INP", true) >= 0)
            Read("INPUT.INP", false);
        break;
    case 2: {
        Scratch().Write("USER.LIB", text);
        READQENVYNINPUTFILE(0, 1, 0, 0);
        VYNLOADLIBRARYNAME((Folder() + "USER.LIB").c_str());
        std::vector<LONG> commands = FillLibraryTable(text);
        for (std::size_t row = 0; row < commands.size() && row < 32; ++row) {
            LONG r = VYNCREATEOBJECT(commands[row], 0, ("Entry " + std::to_string(row + 1)).c_str());
            if (r > 0)
                VYNLOADLIBRARYENTRY(commands[row], r, static_cast<LONG>(row + 1));
        }
        break;
    }
    }
    return 0;
}
