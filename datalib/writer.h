// The input-file writer's pieces that the library-entry writer shares: the
// keyword lines of one component, the word that names its command, and the
// output they go to. The language written is described in
// vyn-input-language.txt beside this file.
#pragma once

#include "qenvyn/records.h"
#include "win/types.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class CStdioFile;

namespace tessaro {

// Lines go to a file in text mode (each line end becomes CR LF).
class VynOutput {
public:
    explicit VynOutput(CStdioFile& file) : m_file(file) {}
    // Writes `text` as it is; it holds its own line ends.
    void Write(std::string_view text);
    // Writes `text` and a line end.
    void Line(std::string_view text);

private:
    CStdioFile& m_file;
    std::string m_scratch;
};

// Which value statuses a component's keyword lines carry.
struct WritableStatuses {
    bool library = false;     // 3, 4
    bool entered = false;     // 5, 6
    bool userDefault = false; // 7, 8
    bool linked = false;      // 9, 10
    bool optionLists = false; // every status of a data-type-20 keyword
    bool Admits(LONG status) const;
};

// Whether any element of the component's keywords has a writable status.
bool HasWritableValue(LONG c, LONG r, const WritableStatuses& flags);

// The first keyword (global index) and the number of keywords of the block
// the component's keywords come from.
struct KeywordBlock {
    LONG first = 0;
    LONG count = 0;
};
KeywordBlock KeywordBlockOf(LONG c, LONG r);

// A keyword that may have a line of its own, with what a component's
// statuses are read by taken from its record once.
struct LineKeyword {
    LONG k = 0; // its global index
    qenvyn::KeywordRecord record;
    std::int32_t type = 0;    // its data type
    LONG length = 0;          // its value length
    LONG elementCells = 0;    // a text's cells per element
    std::int64_t status = -1; // its status cell after the component's storage base; -1: none
};

// The keywords of a command's block that may have a line of their own (a
// name not beginning with "*", a value position after the keyword before
// it, a number, component symbol or text value), found once per block for a
// writer that writes many components while the tables stay as they are.
class LineKeywords {
public:
    struct Block {
        std::vector<LineKeyword> keywords;
        // The status cells that say whether a keyword has an element to
        // write (after the component's storage base), keyword by keyword,
        // and whose each is.
        std::vector<std::int32_t> cells;
        std::vector<std::uint32_t> cellKeywords;
    };
    const Block& Of(LONG c, const KeywordBlock& block);

    // Room for a keyword line, its values and the keywords with something
    // to write, kept from component to component.
    std::string lineRoom;
    std::vector<std::int32_t> valueRoom;
    std::vector<std::uint32_t> writtenRoom;

private:
    std::map<std::tuple<LONG, LONG, LONG>, Block> m_blocks;
};

// The keyword lines of component `r` (1-based reference) of command `c` and
// its closing line; `keywords` keeps what was found of its block for the
// next component (none: found for this one alone).
void WriteReference(VynOutput& out, LONG c, LONG r, const WritableStatuses& flags,
                    LineKeywords* keywords = nullptr);

// The word that names the command of a component of command `written`
// saved for command `named` (the same, or an alias of it): the name, or its
// "-VL" form for the project's single settings. A component's header keeps
// the name's field width unless it takes the "-VL" form; a library entry's
// header always fills 16 characters.
std::string ComponentCommandWord(LONG written, LONG named);
// The same word added to the end of `text`.
void AppendComponentCommandWord(std::string& text, LONG written, LONG named);
std::string LibraryCommandWord(LONG written, LONG named);

} // namespace tessaro
