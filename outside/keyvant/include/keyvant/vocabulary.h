// The loaded VYN vocabulary, as KEYVANT holds it: commands, their keyword
// sets and keywords, predefined symbol lists, pseudo-keywords and the
// hourly-report subject table.
//
// This is the interface between our own libraries: QENVYN builds its tables
// by walking the vocabulary KEYVANT has loaded in the process, so command,
// keyword and symbol indexes cannot diverge between the two.
#pragma once

#include "win/exports.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keyvant::internal {

// Data-type codes of keywords, by group.
constexpr bool IsNumberType(int t)
{
    return t == 1 || t == 5 || t == 6 || t == 7 || t == 11 || t == 15 || t == 16;
}
constexpr bool IsTextType(int t)
{
    return t == 4 || t == 14;
}
constexpr bool IsSymbolType(int t)
{
    return t == 2 || t == 3 || t == 8 || t == 10 || t == 12 || t == 13 || t == 18;
}
constexpr bool IsListType(int t)
{
    return t >= 11 && t <= 19;
}

// The processor's reserved values.
constexpr float ValueRequired = -99999.0f;
constexpr float ValueUnused = -88888.0f;
constexpr float ValueNoDefault = -77777.0f;
constexpr float ValueSimDefaulted = -66666.0f;

// Symbol types 1..98 name components; 100 and above are predefined lists.
constexpr int MaxComponentSymbolType = 98;
constexpr int FirstListSymbolType = 100;
constexpr int MaxKeywordIndex = 9998; // higher indexes are reserved

enum class DefaultKind : std::int16_t {
    NoDefault,           // ValueNoDefault
    Required,            // ValueRequired
    Unused,              // ValueUnused
    SimulationDefaulted, // ValueSimDefaulted
    Number,              // `number`
    Symbol,              // predefined symbol index in `symbol`
    Text,                // `text`
    Expression,          // a default expression in `text`, without its braces
};

struct DefaultValue {
    DefaultKind kind = DefaultKind::NoDefault;
    float number = ValueNoDefault; // the value, or the reserved value of a marker
    int symbol = 0;
    std::string text;

    bool operator==(const DefaultValue&) const = default;
};

struct Keyword {
    int index = 0;      // global, 1-based, running through every set of every command
    int command = 0;    // owning command index
    int keywordSet = 1; // 1-based
    std::string name;   // a leading '*' marks a keyword that is never written
    std::string longName;
    int dataType = 0;
    int units = 0;         // units index, 0 none
    int elements = 1;      // element count (list types: the most elements)
    int textLength = 0;    // characters of one text element
    int valueLength = 0;   // cells (4 bytes) of the value
    int valuePosition = 0; // 1-based cell within a component's block; may be shared
    int symbolType = 0;
    std::array<int, 3> subtypes{}; // up to three subtype codes, each below 1024
    int packedSubtypes = 0;        // subtypes[0] + 1024 * subtypes[1] + 1024^2 * subtypes[2]
    float minimum = 0.0f;          // no limits when both ceilings are 0
    float maximum = 0.0f;
    int libraryCode = 0; // 4: the value can come from a library entry
    DefaultValue defaultValue;
    // Presentation data, repeated in PANORIX's default-data file.
    std::string label;
    std::array<int, 4> presentation{}; // [0] is the help number
    std::string prompt;

    bool Hidden() const { return !name.empty() && name[0] == '*'; }

    bool operator==(const Keyword&) const = default;
};

struct Command {
    int index = 0;
    std::string name; // at most 16 characters, upper case
    std::string shortName;
    std::string longName;
    int symbolType = 0;    // symbol type of its components, 0 none; an alias gives its target's
    int instanceLimit = 1; // negative: minus the command whose limit and components an alias uses
    int linkCode = 0;
    int parentLinkCode = 0; // a command whose parent link code is another's link code is its child
    int libraryCode = 0;
    int firstKeyword = 0; // global index of its first keyword (where the next would be when it has none)
    int keywordsPerSet = 0;
    int keywordSets = 1;
    int typeIndicator = 0; // 0 no TYPE keyword; -1 TYPE and one set; -n TYPE and n sets
    int blockLength = 0;   // cells of one component's block (the longest set)

    bool IsAlias() const { return instanceLimit < 0; }
    int AliasTarget() const { return IsAlias() ? -instanceLimit : 0; }
    int TotalKeywords() const { return keywordsPerSet * keywordSets; }

    bool operator==(const Command&) const = default;
};

struct SymbolType {
    int type = 0; // 100 and above
    std::string name;
    int firstSymbol = 0; // index of its first symbol
    int count = 0;

    bool operator==(const SymbolType&) const = default;
};

struct Symbol {
    int index = 0; // 1-based over all predefined symbols
    int type = 0;
    std::string name; // a leading '*' hides it from choice lists
    int value = 0;    // its code (a TYPE value selects the keyword set of that number)

    bool operator==(const Symbol&) const = default;
};

// Names screens and files use for values that are not keywords of a command.
struct PseudoKeyword {
    int index = 0; // 0 (the component's name) or 20000 and above
    std::string name;
    int dataType = 0;
    int units = 0;
    int elements = 1;
    int symbolType = 0;
    // 0, 1 or 2: the symbol type is that of the command's own components, of
    // its parent type or of its grandparent type; -1: `symbolType` as given.
    int relativeGenerations = -1;
    int command = 0; // only for this command; 0 for every command

    bool operator==(const PseudoKeyword&) const = default;
};

struct HourlySubject {
    std::int32_t symbolType = 0;
    std::int32_t seriesCount = 0;

    bool operator==(const HourlySubject&) const = default;
};

class INTERNAL_API Vocabulary {
public:
    Vocabulary();
    ~Vocabulary();
    Vocabulary(Vocabulary&&) noexcept;
    Vocabulary& operator=(Vocabulary&&) noexcept;

    std::string sourceName;        // the file it was read from
    std::vector<Command> commands; // commands[i].index == i + 1
    std::vector<Keyword> keywords; // keywords[k].index == k + 1
    std::vector<SymbolType> symbolTypes;
    std::vector<Symbol> symbols; // symbols[s].index == s + 1
    std::vector<PseudoKeyword> pseudoKeywords;
    std::vector<HourlySubject> hourlySubjects;

    const Command* CommandAt(int index) const;
    // The keywords of keyword set `set` (1-based) of a command, or of all its
    // sets with `set` 0; an alias has none of its own.
    std::span<const Keyword> KeywordsOf(const Command& command, int set = 0) const;
    std::span<const Symbol> SymbolsOf(const SymbolType& type) const;
    const Keyword* KeywordAt(int index) const;
    const Command* FindCommand(std::string_view name) const;
    // The keyword index of `name` in keyword set `set` (1-based) of `command`, 0 when none.
    int FindKeyword(const Command& command, int set, std::string_view name) const;
    const PseudoKeyword* FindPseudoKeyword(const Command& command, std::string_view name) const;
    const PseudoKeyword* PseudoKeywordAt(int index) const;
    const SymbolType* FindSymbolType(int type) const;
    // The predefined symbol index of `name` in `type`, 0 when none.
    int FindSymbol(int type, std::string_view name) const;
    // The command whose keywords an alias uses; the command itself otherwise.
    const Command& KeywordOwner(const Command& command) const;
    // The component symbol type of the parent type `generations` levels up, 0 when none.
    int ParentSymbolType(const Command& command, int generations) const;

    // Builds the name indexes; called once the tables are complete. False
    // when a name is given twice where it must be unique (commands, the
    // keywords of one set, the symbols of one list, symbol types): the first
    // is the one found.
    bool BuildIndexes();

private:
    struct Indexes;
    std::unique_ptr<Indexes> m_indexes;
};

struct INTERNAL_API LoadError {
    std::string fileName;
    int line = 0; // 0 when the error is not tied to a line
    std::string message;

    std::string Text() const; // "file(line): message"
};

// Reads a keyword-definition text. On failure returns false, fills `error`
// and leaves `out` untouched.
INTERNAL_API bool ParseVocabulary(std::string_view text, std::string_view fileName, Vocabulary& out,
                                  LoadError& error);
// Reads the file at `path` (through the DOS file namespace).
INTERNAL_API bool ReadVocabularyFile(std::string_view path, Vocabulary& out, LoadError& error);

// The vocabulary loaded by LOADVYNKEYFILE, null before the first successful
// load. It stays valid for the life of the process: a later load replaces
// the current one but keeps the old alive for those who hold it.
INTERNAL_API const Vocabulary* LoadedVocabulary();
// The error of the last load that failed (empty message when the last load succeeded).
INTERNAL_API LoadError LastLoadError();

} // namespace keyvant::internal
