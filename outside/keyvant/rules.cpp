/*
 * Checks that a vocabulary loader runs on names, quoted text, data types, symbol use, number
 * defaults and the TYPE values of keyword sets. Each returns a message for the first fault it
 * meets, or an empty string when there is none. The functions keep no state. SymbolUseFault builds
 * on ListType and ComponentTypeExists, DefaultNumberFault on LimitsApply, and TypeValuesFault on
 * ListType and the symbols of the list its TYPE keyword names.
 */
#include "rules.h"

#include <cmath>
#include <vector>

namespace keyvant::internal {

namespace {

// Puts the text between double quotes for messages, with nothing escaped.
std::string Quote(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

} // namespace

// The checks run in a fixed order and the first failure wins: empty, too long, bad first
// character, bad character, then the reserved name. For example, "*STAMP" with allowHidden passes
// on its body "STAMP", while without allowHidden the '*' fails the character loop.
std::string NameFault(std::string_view name, std::size_t maxLength, bool allowHidden, std::string_view what)
{
    if (name.empty())
        return std::string(what) + " is missing";
    if (name.size() > maxLength)
        return std::string(what) + " " + Quote(name) + " is longer than " + std::to_string(maxLength) +
               " characters";
    // The '*' is dropped only for the first-character and character checks; the length test above
    // counted it.
    std::string_view body = allowHidden && name[0] == '*' ? name.substr(1) : name;
    // An empty body comes only from a bare "*" where hidden names are allowed, and it gets the
    // same message as a bad first character.
    if (body.empty() || (body[0] >= '0' && body[0] <= '9') || body[0] == '-')
        return std::string(what) + " " + Quote(name) + " must not begin with a digit or \"-\"";
    for (char c : body) {
        bool ok =
            (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' || c == '_' || c == '.';
        if (!ok)
            return std::string(what) + " " + Quote(name) + " holds " + Quote(std::string(1, c)) +
                   "; names use upper-case letters, digits and - / _ .";
    }
    // The whole name is compared after the character checks, so "*NOTIMP" is not caught here.
    if (name == "NOTIMP")
        return "NOTIMP is reserved for bindings to nothing";
    return {};
}

std::string QuotedTextFault(std::string_view text, std::string_view what)
{
    // The size counts bytes, not characters.
    if (text.size() > MaxQuotedText)
        return std::string(what) + " is longer than " + std::to_string(MaxQuotedText) + " characters";
    // Reading as unsigned char keeps bytes of 0x80 and above out of the control test; tab (0x09)
    // counts as a control character.
    for (unsigned char c : text)
        if (c < 0x20)
            return std::string(what) + " holds a control character";
    return {};
}

std::string DataTypeFault(int type)
{
    // Accepted types return at once. The rejected types below get a message of their own, and
    // anything else, such as 9, is reported as unknown.
    constexpr int accepted[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 15, 16, 20};
    for (int ok : accepted)
        if (type == ok)
            return {};
    if (type == 7)
        return "data type 7 is the processor's own: the screens do not treat it as a number";
    if (type == 8 || type == 18)
        return "data type " + std::to_string(type) +
               " symbols are never written to input files; use 2, 3, 12 or 13";
    if (type == 14)
        return "data type 14 (text lists) is not supported";
    return "unknown data type " + std::to_string(type);
}

// Rounding up makes any limit in (-1, 0] count as 0. With min=-0.5 and max=0 the ceil values are
// -0 and 0, both equal to 0.0, so no limit applies; min=0.2 rounds up to 1 and does apply.
bool LimitsApply(const Keyword& keyword)
{
    return std::ceil(keyword.minimum) != 0.0f || std::ceil(keyword.maximum) != 0.0f;
}

std::string DefaultNumberFault(const Keyword& keyword, float number, std::string_view written)
{
    if (!LimitsApply(keyword))
        return {};
    // With min=1, a default of 1 fails for type 1 but passes for other types. Type 1 never tests
    // the maximum.
    bool strict = keyword.dataType == 1; // type 1: the minimum is exclusive, the maximum a caution
    if (strict ? number <= keyword.minimum : number < keyword.minimum)
        return "the default " + std::string(written) + " is below the minimum";
    if (!strict && number > keyword.maximum)
        return "the default " + std::string(written) + " is above the maximum";
    return {};
}

// Returns the first list with that type. The pointer points into vocabulary.symbolTypes, so it
// stays valid only while that vector is unchanged.
const SymbolType* ListType(const Vocabulary& vocabulary, int type)
{
    for (const SymbolType& list : vocabulary.symbolTypes)
        if (list.type == type)
            return &list;
    return nullptr;
}

// Aliases are skipped, so a type named only by an alias does not count.
bool ComponentTypeExists(const Vocabulary& vocabulary, int type)
{
    for (const Command& command : vocabulary.commands)
        if (!command.IsAlias() && command.symbolType == type)
            return true;
    return false;
}

// Types below FirstListSymbolType must be some command's component type, and those at or above it
// a declared list; data type 10 may use only the former. For instance, sym=120 with no list 120
// gives "120 is not declared", and sym=5 with no command of sym=5 gives "no command's components".
std::string SymbolUseFault(const Vocabulary& vocabulary, const Keyword& keyword)
{
    int type = keyword.symbolType;
    if (!IsSymbolType(keyword.dataType)) {
        if (type != 0)
            return "keyword " + keyword.name + " of data type " + std::to_string(keyword.dataType) +
                   " holds no symbols and takes no sym=";
        return {};
    }
    if (type == 0)
        return "symbol keyword " + keyword.name + " needs sym=";
    if (type >= FirstListSymbolType) {
        if (keyword.dataType == 10)
            return "data type 10 names components: its symbol type must be below 100";
        if (!ListType(vocabulary, type))
            return "symbol type " + std::to_string(type) + " is not declared";
    } else if (!ComponentTypeExists(vocabulary, type)) {
        return "no command's components have symbol type " + std::to_string(type);
    }
    return {};
}

// Precondition: the command's firstKeyword is a 1-based index into vocabulary.keywords, and that
// keyword is its TYPE. seen has keywordSets + 1 slots so that a value indexes it directly, with
// slot 0 unused. Repeated values are allowed. A list with values 1 and 3 for two sets fails on 3,
// and one holding only 1 fails on set 2.
std::string TypeValuesFault(const Vocabulary& vocabulary, const Command& command)
{
    // A command without several sets has no TYPE values to check.
    if (command.keywordSets < 2)
        return {};
    const Keyword& type = vocabulary.keywords[static_cast<std::size_t>(command.firstKeyword - 1)];
    const SymbolType* list = ListType(vocabulary, type.symbolType);
    if (!list)
        return "the TYPE keyword of " + command.name + " must take its values from a symbol list";
    std::vector<bool> seen(static_cast<std::size_t>(command.keywordSets) + 1, false);
    for (const Symbol& symbol : vocabulary.SymbolsOf(*list)) {
        if (symbol.value < 1 || symbol.value > command.keywordSets)
            return "TYPE value " + std::to_string(symbol.value) + " of " + command.name +
                   " selects no keyword set (1.." + std::to_string(command.keywordSets) + ")";
        seen[static_cast<std::size_t>(symbol.value)] = true;
    }
    for (int v = 1; v <= command.keywordSets; ++v)
        if (!seen[static_cast<std::size_t>(v)])
            return "no TYPE value of " + command.name + " selects keyword set " + std::to_string(v);
    return {};
}

} // namespace keyvant::internal
