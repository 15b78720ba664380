// Required data and creation checks: the values a user still has to enter,
// whether the component types a new component needs exist, whether a name
// is free, and the components the processor marked as invalid.
#include "panorix/panorix.h"
#include "processor.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

using namespace qenvyn;
using namespace tessaro;

namespace {

// The most components VYNCHECKCOMPONENTS lists; scanning stops once it has this many.
constexpr SHORT InvalidComponentCapacity = 100;
// Error flags that do not make a component invalid: none, and "created, not
// yet in the tree".
constexpr LONG NoError = 0;
// Symbol types of components that are checked.
constexpr LONG FirstComponentSymbolType = 1;
// Inclusive range: commands whose symbol type lies from 1 to 98 are checked.
constexpr LONG LastComponentSymbolType = 98;

// Returned by pointer from VYNCHECKCOMPONENTS; each call overwrites it, so a caller must read it
// before the next one.
LONG InvalidComponentTable[InvalidComponentCapacity];

// The first float of the reserved values when that table is set, else ValueRequired; defaults and
// stored values are compared against it exactly.
float RequiredMarker()
{
    std::byte* table = TheProcessor().reservedValues;
    return table ? LoadFloat(table) : ValueRequired;
}

// The keyword set of a component of command `command` whose TYPE has value
// `typeValue`. Only a command with several sets (indicator below -1) has a
// set per TYPE; every other command, and a value outside its sets, uses the
// first.
LONG KeywordSetOf(const CommandRecord& command, LONG typeValue)
{
    // With an indicator of -3 and 4 sets, TYPE value 3 picks set 2 (zero-based) and value 5 falls
    // back to set 0.
    return command.TypeIndicator() < -1 && typeValue >= 1 && typeValue <= command.KeywordSets()
               ? typeValue - 1
               : 0;
}

// The cells a keyword's value takes in a block: one for a list.
LONG ValueCells(const KeywordRecord& keyword)
{
    // A length of 0 still counts as one cell.
    return IsListDataType(keyword.DataType()) ? 1 : std::max(keyword.ValueLength(), 1);
}

// The default of a keyword element in keyword set t: the user default when
// one is set, else the processor's default. Null when the cell does not lie
// in the command's default storage.
const std::byte* DefaultCell(const CommandRecord& command, const KeywordRecord& keyword, LONG t, LONG offset)
{
    // Within set t the block of L cells holds, from the element's base, the processor default at
    // +L, the status at +2L and the user default at +3L: with storage 100, position 3, offset 0
    // and t = 0, the base is 102 and the cells are 112, 122 and 132.
    std::int64_t L = command.BlockLength();
    LONG position = keyword.ValuePosition();
    if (position < 1 || offset < 0 || position - 1 + offset >= L || t < 0 || t >= command.KeywordSets())
        return nullptr;
    std::int64_t set =
        std::int64_t{command.DefaultStorage()} - 1 + DefaultBlocks * L * t + position - 1 + offset;
    const std::byte* userStatus = CellAt(set + 2 * L);
    // Only the low 16 bits hold the status; a missing status cell counts as no user default, so
    // the processor's default is used.
    std::int32_t status = userStatus ? LoadInt32(userStatus) & 0xFFFF : 0;
    bool user = status == StatusUserDefault || status == StatusUserDefaultExpression;
    return CellAt(set + (user ? 3 : 1) * L);
}

bool DefaultIsRequired(const CommandRecord& command, const KeywordRecord& keyword, LONG t, LONG offset)
{
    const std::byte* cell = DefaultCell(command, keyword, t, offset);
    return cell && LoadFloat(cell) == RequiredMarker();
}

// element -1 stands for a keyword with a single cell; otherwise it is the element's index.
struct RequiredElement {
    LONG keyword = 0;
    SHORT element = -1;
};

// The required keyword elements of a command for a TYPE symbol (0: none
// known); `ok` false when the command or symbol is not valid.
std::vector<RequiredElement> RequiredElements(LONG c, LONG typeSymbol, bool* ok = nullptr)
{
    // The list is empty and ok false for an invalid command or an unknown symbol; *ok is only
    // written when a pointer is given.
    std::vector<RequiredElement> required;
    if (ok)
        *ok = false;
    if (!ValidCommand(c) || (typeSymbol != 0 && !SymbolAt(typeSymbol)))
        return required;
    if (ok)
        *ok = true;
    CommandRecord command = CommandAt(c);
    LONG first = GlobalFirstKeyword(command);
    bool hasType = command.TypeIndicator() != 0;
    // A command with a TYPE but no symbol chosen needs the TYPE itself first, so only that keyword
    // is returned.
    if (hasType && typeSymbol == 0) {
        required.push_back({first, -1});
        return required;
    }
    LONG t = KeywordSetOf(command, typeSymbol ? SymbolAt(typeSymbol).Value() : 0);
    LONG setFirst = first + t * command.KeywordCount();
    LONG highest = 0;
    // The TYPE keyword is skipped; option lists, data type 7 and any keyword whose value position
    // is not above the highest seen so far are passed over, so keywords sharing a position are
    // counted once.
    for (LONG k = setFirst + (hasType ? 1 : 0); k < setFirst + command.KeywordCount(); ++k) {
        KeywordRecord keyword = KeywordAt(k);
        if (!keyword || keyword.DataType() >= OptionListDataType || keyword.DataType() == 7 ||
            keyword.ValuePosition() <= highest)
            continue;
        highest = keyword.ValuePosition();
        LONG cells = ValueCells(keyword);
        // Text elements take TextElementCells each: 24 cells at 8 per element test offsets 0, 8
        // and 16 and report elements 0, 1 and 2.
        LONG step = IsTextDataType(keyword.DataType()) && keyword.TextElementCells() > 0
                        ? keyword.TextElementCells()
                        : 1;
        for (LONG offset = 0; offset < cells; offset += step)
            if (DefaultIsRequired(command, keyword, t, offset))
                required.push_back({k, static_cast<SHORT>(cells == 1 ? -1 : offset / step)});
    }
    return required;
}

// The TYPE value stored for component `r`, 0 when none is.
LONG StoredTypeValue(LONG c, const CommandRecord& command, LONG r)
{
    if (command.TypeIndicator() == 0)
        return 0;
    // Read with the cell's status; an unset, zero or reserved value, or bits that name no symbol,
    // give 0, which KeywordSetOf maps to set 0.
    CellValue type = ReadKeywordCell(c, GlobalFirstKeyword(command), r, 0, -1, 2);
    if (type.status <= 0 || type.bits == 0 || IsReservedBits(type.bits))
        return 0;
    SymbolRecord symbol = SymbolAt(type.bits);
    return symbol ? symbol.Value() : 0;
}

// The text upper-cased and blank-padded to `width`; false when it is empty
// or longer.
bool PaddedName(LPCSTR text, std::size_t width, bool upper, std::string* out)
{
    // "abc" with width 8 and upper set becomes "ABC" followed by five blanks; a null, empty or
    // longer text returns false and leaves *out as it was.
    if (!text)
        return false;
    std::size_t n = std::strlen(text);
    if (n == 0 || n > width)
        return false;
    out->assign(text, n);
    if (upper)
        std::transform(out->begin(), out->end(), out->begin(), [](char ch) {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        });
    // Padding matches the blank-filled names in the tables, so comparisons use whole fields.
    out->resize(width, ' ');
    return true;
}

} // namespace

// 1 when the keyword element's default equals the required marker; allTypes checks every keyword
// set, otherwise only the set chosen by the component's stored TYPE. The keyword must lie in the
// command's first set of indices.
SHORT VYNDEFAULTEQUALSREQUIRED(LONG c, LONG k, SHORT e, LONG r, SHORT f, SHORT allTypes)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (!ValidCommand(c))
            return SHORT{0};
        CommandRecord command = CommandAt(c);
        LONG first = GlobalFirstKeyword(command);
        KeywordRecord keyword = KeywordAt(k);
        if (!keyword || k < first || k >= first + command.KeywordCount())
            return SHORT{0};
        // A negative element is taken as the first cell; an element beyond the keyword's cells
        // returns 0.
        LONG offset = std::max<SHORT>(e, 0);
        if (offset >= ValueCells(keyword))
            return SHORT{0};
        LONG from = 0;
        LONG to = 0;
        if (command.TypeIndicator() != 0) {
            if (allTypes)
                to = command.KeywordSets() - 1;
            else
                from = to =
                    KeywordSetOf(command, StoredTypeValue(c, command, ResolveReference(c, r, f != 0)));
        }
        for (LONG t = from; t <= to; ++t)
            if (DefaultIsRequired(command, keyword, t, offset))
                return SHORT{1};
        return SHORT{0};
    });
}

// The list is built again on every call; VYNGETREQUIREDKEYWORD builds it once more for each index
// asked for.
SHORT VYNGETNUMREQUIREDKEYWORDS(LONG c, LONG typeSymbol)
{
    return win::CallExport(ModuleName, __func__, SHORT{0},
                           [&] { return static_cast<SHORT>(RequiredElements(c, typeSymbol).size()); });
}

SHORT VYNGETREQUIREDKEYWORD(LONG c, LONG typeSymbol, SHORT i, LONG* keywordOut, SHORT* elementOut)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        std::vector<RequiredElement> required = RequiredElements(c, typeSymbol);
        if (i < 0 || static_cast<std::size_t>(i) >= required.size())
            return SHORT{0};
        if (keywordOut)
            *keywordOut = required[static_cast<std::size_t>(i)].keyword;
        if (elementOut)
            *elementOut = required[static_cast<std::size_t>(i)].element;
        return SHORT{1};
    });
}

SHORT VYNAREANYREQUIREDDATAUNDEFINED(LONG c, LONG typeSymbol, LONG r)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        for (const RequiredElement& required : RequiredElements(c, typeSymbol)) {
            // Only the status is read; a status outside the stored range, or one that comes from a
            // command or user default, counts as not yet entered.
            SHORT status = VYNRETRIEVEDATA(c, required.keyword, nullptr, r, required.element, -1, 0, -1, -1,
                                           -1, -1, 0, 2);
            if (status <= StatusNone || status > StatusLinkedExpression || status == StatusCommandDefault ||
                status == StatusCommandDefaultExpression || status == StatusUserDefault ||
                status == StatusUserDefaultExpression)
                return SHORT{1};
        }
        return SHORT{0};
    });
}

// Scans the component's own stored cells, not the defaults, for the required marker; returns the
// number found, and when countOnly is 0 also fills the outputs for the i-th match while still
// counting all of them.
SHORT VYNGETREQUIREDVALUEDATA(LONG c, LONG r, SHORT countOnly, SHORT i, LONG* keywordOut, SHORT* elementOut)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (!ValidCommand(c) || r <= 0)
            return SHORT{0};
        CommandRecord command = CommandAt(c);
        if (command.KeywordCount() <= 0)
            return SHORT{0};
        LONG t = KeywordSetOf(command, StoredTypeValue(c, command, r));
        LONG setFirst = GlobalFirstKeyword(command) + t * command.KeywordCount();
        float marker = RequiredMarker();
        LONG highest = 0;
        SHORT found = 0;
        for (LONG k = setFirst; k < setFirst + command.KeywordCount(); ++k) {
            KeywordRecord keyword = KeywordAt(k);
            // This scan has its own rules: the TYPE keyword is included, data types of 11 and up
            // are skipped, and a text keyword is one element.
            if (!keyword || keyword.DataType() >= 11 || keyword.DataType() == 7 ||
                keyword.ValuePosition() <= highest)
                continue;
            highest = keyword.ValuePosition();
            LONG elements = IsTextDataType(keyword.DataType()) ? 1 : std::max(keyword.ValueLength(), 1);
            for (LONG e = 0; e < elements; ++e) {
                CellValue value = ReadKeywordCell(c, k, r, static_cast<int>(e), -1, 2);
                // The stored bits are read as a float so they compare with the marker exactly as a
                // value.
                if (value.status <= 0 || std::bit_cast<float>(value.bits) != marker)
                    continue;
                if (!countOnly && found == i) {
                    if (keywordOut)
                        *keywordOut = k;
                    if (elementOut)
                        *elementOut = static_cast<SHORT>(elements == 1 ? -1 : e);
                }
                ++found;
            }
        }
        return found;
    });
}

// Returns the command of a component type that a required keyword needs and that has no active
// component and no library categories; for data type 10 it returns minus that command when none of
// its governing command's components has parent 0; 0 when nothing is missing.
SHORT VYNOKTOCREATE(LONG c, LONG typeSymbol)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        for (const RequiredElement& required : RequiredElements(c, typeSymbol)) {
            LONG needed = GETVYNCOMMANDFROMSYMBOLTYPE(GETSYMBOLTYPEFROMVYNKEYWORD(required.keyword));
            if (needed <= 0)
                continue;
            bool fromLibrary = PXGETNUMLIBCATEGORIES(static_cast<int16_t>(needed)) != 0;
            if (GETACTIVEVYNREFERENCE(needed) <= 0 && !fromLibrary)
                return static_cast<SHORT>(needed);
            if (KeywordAt(required.keyword).DataType() != 10 || fromLibrary)
                continue;
            CommandRecord governing = CommandAt(GoverningCommand(needed));
            LONG firstReference = governing.FirstReference();
            bool freeOne = false;
            // Stops at the first component with no parent.
            for (LONG r = firstReference; r < firstReference + governing.InstanceCount() && !freeOne; ++r) {
                ReferenceRecord component = ReferenceAt(r);
                freeOne = component && component.Parent() == 0;
            }
            if (!freeOne)
                return static_cast<SHORT>(-needed);
        }
        return SHORT{0};
    });
}

LONG GETNUMVYNCOMMANDOCCURENCES(LONG c)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> LONG { return ValidCommand(c) ? CommandAt(c).InstanceCount() : 0; });
}

SHORT VYNOBJECTISLINKED(LONG c, LONG r, SHORT f)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        // Parameters are never reported as linked.
        if (!ValidCommand(c) || c == parameter::Command)
            return SHORT{0};
        CommandRecord governing = CommandAt(GoverningCommand(c));
        if (!governing || governing.InstanceCount() <= 0)
            return SHORT{0};
        ReferenceRecord component = ReferenceAt(ResolveReference(c, r, f != 0));
        if (!component)
            return SHORT{0};
        LONG linkage = component.Linkage();
        LONG first = governing.FirstReference();
        // Linked when the linkage falls within the governing command's references: first 40 and
        // count 5 accept 40 to 44.
        return linkage >= first && linkage <= first + governing.InstanceCount() - 1 ? SHORT{1} : SHORT{0};
    });
}

LONG* VYNCHECKCOMPONENTS(SHORT* count)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG* {
        SHORT n = 0;
        if (HasModel()) {
            // The scan stops at 100 entries, so a model with more invalid components reports only
            // the first 100 in command order.
            for (LONG c = 1; c <= TheProcessor().commandCount && n < InvalidComponentCapacity; ++c) {
                CommandRecord command = CommandAt(c);
                // An alias's components are its governing command's: they are
                // listed once, under it.
                if (command.InstanceLimit() < 0 || command.SymbolType() < FirstComponentSymbolType ||
                    command.SymbolType() > LastComponentSymbolType || command.FirstReference() <= 1)
                    continue;
                // Commands whose first reference is not above 1 are skipped by the test above.
                LONG first = command.FirstReference();
                for (LONG r = first; r < first + command.InstanceCount() && n < InvalidComponentCapacity;
                     ++r) {
                    LONG flag = GETVYNREFERRORFLAG(r);
                    // Both no error and the flag for a component not yet in the tree are left out.
                    if (flag != NoError && flag != reference::NewComponentFlag)
                        InvalidComponentTable[n++] = r;
                }
            }
        }
        if (count)
            *count = n;
        // *count is always written; the table is returned only when it holds at least one entry.
        return n > 0 ? InvalidComponentTable : nullptr;
    });
}

LONG VYNPARAMETERNAMETOINDEX(LPCSTR name)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        // Compares the name as a prefix of each field, which must then end or continue with a
        // blank: "ROOF" matches "ROOF" padded with blanks but not "ROOFS".
        std::size_t n = name ? std::strlen(name) : 0;
        if (n == 0 || n > parameter::NameWidth)
            return LONG{0};
        LONG count = ParameterCount();
        for (LONG i = 1; i <= count; ++i) {
            ParameterRecord record = ParameterAt(i);
            // The scan stops at the first missing record, so later parameters are not searched.
            if (!record)
                break;
            std::string_view field = record.Name();
            if (field.compare(0, n, name, n) == 0 && (n == parameter::NameWidth || field[n] == ' '))
                return i;
        }
        return LONG{0};
    });
}

LONG VYNISDUPSYMTABLEUNAME(LPCSTR name, LONG ownSymbol)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        std::string padded;
        if (!HasModel() || !PaddedName(name, symbol::NameWidth, false, &padded))
            return LONG{0};
        // The padding is not upper-cased here, so the comparison is case-sensitive; the caller's
        // own symbol never counts as a duplicate.
        LONG s = FirstSymbolWhere([&](LONG index, const SymbolRecord& record) {
            return index != ownSymbol && record.Name() == padded;
        });
        if (s == 0)
            return LONG{0};
        // A predefined duplicate is returned negated so callers can tell it from one entered by
        // the user.
        return SymbolAt(s).PredefinedMark() > 0 ? -s : s;
    });
}

LONG VYNISCOMMANDNAME(LPCSTR name)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        std::string full;
        if (!HasModel() || !PaddedName(name, command::NameWidth, true, &full))
            return LONG{0};
        // A text of at most 8 characters is also a short name.
        bool hasShort = std::strlen(name) <= command::ShortNameWidth;
        // The first 8 characters of the upper-cased, padded name, blank-filled like the stored
        // short names.
        std::string_view brief = std::string_view(full).substr(0, command::ShortNameWidth);
        for (LONG c = 1; c <= TheProcessor().commandCount; ++c) {
            CommandRecord command = CommandAt(c);
            if (command.Name() == full || (hasShort && command.ShortName() == brief))
                return c;
        }
        return LONG{0};
    });
}

LONG VYNGETPREDEFINEDSYMTABLEIDX(LONG s)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        // Without a model the record is empty and 0 is returned.
        SymbolRecord record = HasModel() ? SymbolAt(s) : SymbolRecord{};
        return record ? record.PredefinedMark() : 0;
    });
}

SHORT VYNNEGATEPREDEFINEDSYMTABLEIDX(LONG s)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        SymbolRecord record = HasModel() ? SymbolAt(s) : SymbolRecord{};
        // Only a positive mark is negated, so a second call on the same symbol returns 0 and
        // changes nothing.
        if (!record || record.PredefinedMark() <= 0)
            return 0;
        // The change is noted before the write, as for any other change to the model.
        NoteModelChanged();
        record.SetInt32(symbol::PredefinedMark, -record.PredefinedMark());
        return 1;
    });
}
