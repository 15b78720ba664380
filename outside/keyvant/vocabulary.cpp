/*
 * Keeps a program's vocabulary as flat vectors of commands, keywords, symbols, symbol types and
 * pseudo keywords, and answers lookups against them. Most records are numbered from 1, and those
 * numbers are used as positions in their vectors. BuildIndexes must run after the vectors are
 * filled. It builds hash maps from names to those numbers, and until it has run every name lookup
 * returns 0 or nullptr. Each command's keywords sit together in one run, set after set, and an
 * alias command borrows its target's keywords through KeywordOwner.
 */
#include "keyvant/vocabulary.h"

#include <functional>
#include <unordered_map>

namespace keyvant::internal {

namespace {

// Lets the maps be searched with a string_view without building a string.
struct NameHash {
    using is_transparent = void;
    // A std::string key converts to string_view before hashing, so a key and a view with the same
    // characters hash alike, and find() can take a view directly.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

// Returns 0 for an absent name. Stored numbers start at 1, so 0 falls outside every range the
// ...At methods accept; for example, CommandAt(0) gives nullptr.
int Find(const NameMap& map, std::string_view name)
{
    auto it = map.find(name);
    return it == map.end() ? 0 : it->second;
}

} // namespace

struct Vocabulary::Indexes {
    NameMap commands;                           // name -> command index
    // The outer vector is sized to the number of commands and indexed by command.index - 1. Each
    // inner vector holds one map per keyword set.
    std::vector<std::vector<NameMap>> keywords; // [command - 1][set - 1]: name -> keyword index
    std::unordered_map<int, NameMap> symbols;   // type -> name -> symbol index
    // Holds a position in the symbolTypes vector rather than an address, and FindSymbolType
    // indexes the vector with it.
    std::unordered_map<int, int> symbolTypes;   // type -> position in symbolTypes
};

Vocabulary::Vocabulary() = default;
Vocabulary::~Vocabulary() = default;
Vocabulary::Vocabulary(Vocabulary&&) noexcept = default;
Vocabulary& Vocabulary::operator=(Vocabulary&&) noexcept = default;

// Requires each command.index to lie in 1..commands.size() and each keyword's set to lie in
// 1..keywordSets, because both are used as positions. A duplicate name within one map keeps its
// first entry and makes the result false, but the build still finishes.
bool Vocabulary::BuildIndexes()
{
    auto built = std::make_unique<Indexes>();
    bool unique = true;
    built->keywords.resize(commands.size());
    for (const Command& command : commands) {
        unique &= built->commands.emplace(command.name, command.index).second;
        auto& sets = built->keywords[command.index - 1];
        sets.resize(command.keywordSets);
        for (const Keyword& keyword : KeywordsOf(command))
            unique &= sets[keyword.keywordSet - 1].emplace(keyword.name, keyword.index).second;
    }
    for (const Symbol& symbol : symbols)
        unique &= built->symbols[symbol.type].emplace(symbol.name, symbol.index).second;
    for (std::size_t i = 0; i < symbolTypes.size(); ++i)
        unique &= built->symbolTypes.emplace(symbolTypes[i].type, static_cast<int>(i)).second;
    // The new maps replace any earlier ones even when duplicates were found, so lookups still work
    // after a false return.
    m_indexes = std::move(built);
    return unique;
}

const Command* Vocabulary::CommandAt(int index) const
{
    if (index < 1 || index > static_cast<int>(commands.size()))
        return nullptr;
    return &commands[index - 1];
}

// Set 0 gives all of the command's keywords. For example, with firstKeyword 5 and keywordsPerSet
// 3, set 2 starts at position 4 + 3 = 7 and takes positions 7 to 9, which are keywords 8 to 10.
std::span<const Keyword> Vocabulary::KeywordsOf(const Command& command, int set) const
{
    std::span<const Keyword> all(keywords);
    if (set < 0 || set > command.keywordSets || command.TotalKeywords() == 0)
        return {};
    if (set == 0)
        return all.subspan(command.firstKeyword - 1, command.TotalKeywords());
    return all.subspan(command.firstKeyword - 1 + (set - 1) * command.keywordsPerSet, command.keywordsPerSet);
}

std::span<const Symbol> Vocabulary::SymbolsOf(const SymbolType& type) const
{
    return std::span<const Symbol>(symbols).subspan(type.firstSymbol - 1, type.count);
}

const Keyword* Vocabulary::KeywordAt(int index) const
{
    if (index < 1 || index > static_cast<int>(keywords.size()))
        return nullptr;
    return &keywords[index - 1];
}

const Command* Vocabulary::FindCommand(std::string_view name) const
{
    return m_indexes ? CommandAt(Find(m_indexes->commands, name)) : nullptr;
}

// An alias command searches its target's maps, and the set is checked against the target's
// keywordSets.
int Vocabulary::FindKeyword(const Command& command, int set, std::string_view name) const
{
    const Command& owner = KeywordOwner(command);
    if (!m_indexes || set < 1 || set > owner.keywordSets)
        return 0;
    return Find(m_indexes->keywords[owner.index - 1][set - 1], name);
}

// A linear scan where the first match in vector order wins. A pseudo keyword with command 0
// matches under any command.
const PseudoKeyword* Vocabulary::FindPseudoKeyword(const Command& command, std::string_view name) const
{
    for (const PseudoKeyword& pseudo : pseudoKeywords)
        if (pseudo.name == name && (pseudo.command == 0 || pseudo.command == command.index))
            return &pseudo;
    return nullptr;
}

const PseudoKeyword* Vocabulary::PseudoKeywordAt(int index) const
{
    for (const PseudoKeyword& pseudo : pseudoKeywords)
        if (pseudo.index == index)
            return &pseudo;
    return nullptr;
}

const SymbolType* Vocabulary::FindSymbolType(int type) const
{
    if (!m_indexes)
        return nullptr;
    auto it = m_indexes->symbolTypes.find(type);
    return it == m_indexes->symbolTypes.end() ? nullptr : &symbolTypes[it->second];
}

int Vocabulary::FindSymbol(int type, std::string_view name) const
{
    if (!m_indexes)
        return 0;
    auto it = m_indexes->symbols.find(type);
    return it == m_indexes->symbols.end() ? 0 : Find(it->second, name);
}

// If AliasTarget gives a number outside 1..commands.size(), for example 0, CommandAt returns
// nullptr and the command is its own owner.
const Command& Vocabulary::KeywordOwner(const Command& command) const
{
    const Command* target = CommandAt(command.AliasTarget());
    return target ? *target : command;
}

// Each generation searches linearly for a non-alias command whose linkCode equals the current
// parentLinkCode. A zero link or no match returns 0. With generations 0, the result is the owner's
// own symbolType.
int Vocabulary::ParentSymbolType(const Command& command, int generations) const
{
    const Command* current = &KeywordOwner(command);
    for (int g = 0; g < generations; ++g) {
        const Command* parent = nullptr;
        if (current->parentLinkCode != 0)
            for (const Command& candidate : commands)
                if (!candidate.IsAlias() && candidate.linkCode == current->parentLinkCode) {
                    parent = &candidate;
                    break;
                }
        if (!parent)
            return 0;
        current = parent;
    }
    return current->symbolType;
}

// Produces "name(12): message" when a line is known, and "name: message" when line is 0 or less.
std::string LoadError::Text() const
{
    std::string text = fileName;
    if (line > 0)
        text += "(" + std::to_string(line) + ")";
    return text + ": " + message;
}

} // namespace keyvant::internal
