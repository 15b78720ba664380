// Arrays, lists and symbol lists: the elements a keyword holds, the symbols
// a chooser offers, subtype codes, storage slots and option lists.
#include "keyvant/keyvant.h"
#include "processor.h"
#include "tessaro/optionlist.h"
#include "tessaro/tessaro.h"
#include "tree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace qenvyn;
using namespace tessaro;

// Registers CVYNOptionList with MFC's runtime class information, so a CObject pointer to one can
// be tested with IsKindOf.
IMPLEMENT_DYNAMIC(CVYNOptionList, CObject)

CVYNOptionList::CVYNOptionList(SHORT count) : m_Count(std::max<SHORT>(count, 0))
{
    // The count was clamped at 0, so a negative request gives two empty arrays. The value and text
    // arrays have the same length, and each value starts at -1.
    m_Values.SetSize(m_Count);
    for (int i = 0; i < m_Count; ++i)
        m_Values[i] = -1;
    m_Texts.SetSize(m_Count);
}

namespace {

// A subtype code packs up to three values as base-1024 digits: 2*1024*1024 + 5*1024 + 7 = 2102279
// unpacks to 2, 5, 7.
constexpr LONG SubtypeBase = 1024;
constexpr int MaxSubtypes = 3;
// Symbol types below this name components; the rest are predefined values.
constexpr LONG FirstPredefinedSymbolType = 100;

// A global keyword index counts only while a model is loaded, within 1..totalKeywordCount, and
// only when its record resolves inside the arena.
bool ValidKeyword(LONG k)
{
    return HasModel() && k >= 1 && k <= TheProcessor().totalKeywordCount && KeywordAt(k);
}

// The subtype values packed in a keyword's code, most significant first.
int UnpackSubtypes(std::int32_t code, LONG (&values)[MaxSubtypes])
{
    static constexpr LONG Powers[MaxSubtypes] = {SubtypeBase * SubtypeBase, SubtypeBase, 1};
    int i = 0;
    // The loop ends once the remainder is 0, so trailing zero digits are not counted: 2097152
    // gives the single value 2, and a code of 0 or below gives none.
    for (LONG r = code; r > 0 && i < MaxSubtypes; ++i) {
        values[i] = r / Powers[i];
        r -= values[i] * Powers[i];
    }
    return i;
}

// The values of a keyword of component `r`: every defined element of an
// array, the elements of a list up to its capacity (only the first with
// `firstOnly`).
std::vector<std::int32_t> KeywordElements(LONG c, LONG k, LONG r, bool firstOnly, int block = 2)
{
    std::vector<std::int32_t> elements;
    KeywordRecord keyword = KeywordAt(k);
    if (!keyword)
        return elements;
    // A list ends at its first empty cell: ReadKeywordCell gives status 0 once e reaches the
    // smaller of the list's defined count and capacity.
    if (IsListDataType(keyword.DataType())) {
        for (int e = 0;; ++e) {
            CellValue value = ReadKeywordCell(c, k, r, 0, e, block);
            if (value.status <= 0)
                break;
            elements.push_back(value.bits);
            if (firstOnly)
                break;
        }
        return elements;
    }
    // An array is read up to its value length, and an element without a value is skipped rather
    // than ended on, so later elements still count. With firstOnly only element 0 is read, and a
    // length of 0 reads nothing.
    LONG length = firstOnly ? std::min<LONG>(keyword.ValueLength(), 1) : keyword.ValueLength();
    for (int e = 0; e < length; ++e) {
        CellValue value = ReadKeywordCell(c, k, r, e, -1, block);
        if (value.status > 0)
            elements.push_back(value.bits);
    }
    return elements;
}

// The caller's symbol list, written only inside its 900 entries.
class SymbolListWriter {
public:
    // Wraps the caller's buffer as raw bytes and reaches every field through the VynSymbolList
    // offsets, so no struct layout is assumed.
    explicit SymbolListWriter(void* list) : m_bytes(static_cast<std::byte*>(list)) {}

    void Clear() { StoreInt32(m_bytes + VynSymbolListCountOffset, 0); }
    // A count outside the list (negative, or past its end) is read as empty
    // or full, never as a place to write.
    LONG Count() const { return std::clamp<LONG>(RawCount(), 0, VynSymbolListCapacity); }
    // Full reads the raw count, so a count at or past capacity stops appends. A negative count is
    // not full, and Count reads it as 0, so the next append writes entry 0.
    bool Full() const { return RawCount() >= VynSymbolListCapacity; }

    void Append(LONG symbol)
    {
        SymbolRecord record = SymbolAt(symbol);
        // A symbol with no record is skipped, and so is any append to a full list, so this method
        // writes nothing past the capacity.
        if (!record || Full())
            return;
        LONG n = Count();
        std::byte* entry = m_bytes + std::size_t(n) * VynSymbolListEntrySize;
        // The entry is zeroed first, so a name shorter than its field ends in NUL bytes and
        // nothing of an earlier entry is left. The name is trimmed and cut at
        // VynSymbolListNameLength.
        std::memset(entry, 0, VynSymbolListEntrySize);
        std::string_view name = TrimmedText(record.Name()).substr(0, VynSymbolListNameLength);
        if (!name.empty())
            std::memcpy(entry, name.data(), name.size());
        StoreInt32(entry + VynSymbolListIndexOffset, symbol);
        // The count is raised only after the entry is complete.
        StoreInt32(m_bytes + VynSymbolListCountOffset, n + 1);
    }

private:
    LONG RawCount() const { return LoadInt32(m_bytes + VynSymbolListCountOffset); }

    std::byte* m_bytes;
};

// The component whose U-name is `symbol`, among the components of `command`.
LONG ComponentNamed(LONG command, LONG symbol)
{
    // A command index of 0 or below finds no component and is not passed on.
    return command > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(command, symbol) : 0;
}

// The TYPE of component `r` of `command` as stored: the index of its
// symbol, as subtype values name TYPEs; 0 when the command has no TYPE
// keyword or none is stored.
LONG TypeSymbolOf(LONG command, LONG r)
{
    CommandRecord record = CommandAt(command);
    // Only a command whose TypeIndicator is set keeps a TYPE. The TYPE is read as element 0 of the
    // command's first keyword, in block 2.
    if (!record || record.TypeIndicator() == 0)
        return 0;
    CellValue type = ReadKeywordCell(command, GlobalFirstKeyword(record), r, 0, -1, 2);
    return type.status > 0 ? type.bits : 0;
}

// The references of `command`'s components, from the first over its
// instance count.
struct ReferenceRange {
    LONG first = 0;
    LONG end = 0;
};
ReferenceRange ComponentsOf(LONG command)
{
    // Components follow the governing command, so a command that uses another's limit walks that
    // command's references. The range is half-open: first reference 40 with 3 instances gives 40,
    // 41, 42 and end 43. A governing command with no instances gives {0, 0}.
    CommandRecord governing = CommandAt(GoverningCommand(command));
    if (!governing || governing.InstanceCount() <= 0)
        return {};
    return {governing.FirstReference(), governing.FirstReference() + governing.InstanceCount()};
}

// The storage base of component `r` of `command`, 0 when it has none.
LONG StorageBaseOf(LONG command, LONG r)
{
    CommandRecord record = CommandAt(command);
    if (!record)
        return 0;
    // A command without a symbol type has one set of values, kept at its first reference. A
    // component-holding command keeps them at the base in the component's reference record, the
    // same choice ReadKeywordCell makes.
    if (record.SymbolType() <= 0)
        return record.FirstReference();
    ReferenceRecord component = ReferenceAt(r);
    return component ? component.StorageBase() : 0;
}

} // namespace

LONG VYNGETARRAYORLISTREFERENCEINDEX(LONG c, LONG k, LONG r, LONG target, SHORT e, SHORT f)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        // For a list keyword e is an element of the list, and for an array it is the array
        // position. The reference goes through the reference list when f is set.
        if (!ValidCommand(c) || !ValidKeyword(k) || e < 0)
            return LONG{0};
        LONG reference = ResolveReference(c, r, f != 0);
        CellValue value = IsListDataType(KeywordAt(k).DataType())
                              ? ReadKeywordCell(c, k, reference, 0, e, 2)
                              : ReadKeywordCell(c, k, reference, e, -1, 2);
        if (value.status <= 0)
            return LONG{0};
        LONG n = value.bits;
        // A symbol-typed keyword stores a symbol index. It is turned into its value before it is
        // used as a position among target's tree references.
        if (IsSymbolDataType(KeywordAt(k).DataType()))
            n = VYNSYMBOLINDEXTOVALUE(n);
        return NthTreeReferenceOfCommand(target, n);
    });
}

SHORT VYNGETSUBTYPEVALUES(LONG k, LONG* values)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (!ValidKeyword(k))
            return SHORT{0};
        LONG unpacked[MaxSubtypes] = {};
        // values may be null when only the count is wanted. Otherwise it must hold MaxSubtypes
        // entries, because up to three are copied.
        int n = UnpackSubtypes(KeywordAt(k).Subtypes(), unpacked);
        if (values)
            std::copy_n(unpacked, n, values);
        return static_cast<SHORT>(n);
    });
}

SHORT VYNSYMBOLISSUBTYPECOMPATIBLE(LONG k, LONG value)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        LONG values[MaxSubtypes] = {};
        SHORT n = VYNGETSUBTYPEVALUES(k, values);
        // A keyword without subtypes, an invalid one included, accepts every value; any other
        // keyword accepts only one of its subtypes.
        return n == 0 || std::find(values, values + n, value) != values + n ? 1 : 0;
    });
}

SHORT VYNLOADSYMBOLLIST(void* list, LONG s, SHORT clearFlag, LONG k, LONG c2, LONG r, SHORT f, LONG v,
                        SHORT resolveFlag)
{
    // Appends, in symbol order, each symbol of type s that passes the filters, until the list is
    // full. The result is the list's count, which includes earlier entries when clearFlag is 0.
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (!list || !HasModel() || SymbolCount() <= 0)
            return SHORT{0};
        SymbolListWriter out(list);
        LONG subtypes[MaxSubtypes] = {};
        int subtypeCount = 0;
        // A positive v replaces the keyword's subtypes with that single value.
        if (v > 0) {
            subtypes[0] = v;
            subtypeCount = 1;
        } else if (ValidKeyword(k)) {
            subtypeCount = VYNGETSUBTYPEVALUES(k, subtypes);
        }
        // Data type 10 keeps only symbols whose components have no parent or belong to component
        // r. r is resolved only in that case: 0 without resolveFlag, a reference-list entry when f
        // is set and r indexes the list, and the active component of c2 for -1.
        bool assignedOnly = ValidKeyword(k) && KeywordAt(k).DataType() == 10;
        if (assignedOnly) {
            const auto& references = TheProcessor().referenceList;
            if (!resolveFlag)
                r = 0;
            else if (f && r >= 0 && r < static_cast<LONG>(references.size()))
                r = references[static_cast<std::size_t>(r)];
            else if (r == -1)
                r = ResolveReference(c2, -1, false);
        }
        if (clearFlag)
            out.Clear();
        LONG owner = GETVYNCOMMANDFROMSYMBOLTYPE(s);
        LONG count = SymbolCount();
        std::byte* table = SymbolTable();
        for (LONG symbol = 1; symbol <= count && table && !out.Full(); ++symbol) {
            SymbolRecord record(table + std::size_t(symbol - 1) * qenvyn::symbol::Size);
            if (record.Type() != s)
                continue;
            // Both filters need the component this symbol names in the owner command, and a symbol
            // that names none is dropped.
            if (subtypeCount > 0 || assignedOnly) {
                LONG component = ComponentNamed(owner, symbol);
                if (component <= 0)
                    continue;
                if (subtypeCount > 0) {
                    // With subtypes, the component's stored TYPE symbol must be one of them. An
                    // owner without a TYPE keyword passes nothing.
                    LONG type = TypeSymbolOf(owner, component);
                    if (CommandAt(owner).TypeIndicator() == 0 ||
                        std::find(subtypes, subtypes + subtypeCount, type) == subtypes + subtypeCount)
                        continue;
                }
                if (assignedOnly) {
                    LONG parent = ReferenceAt(component).Parent();
                    // A component without a parent passes. A component with a parent passes only
                    // when that parent is r and r's value of keyword k, read under c2, holds this
                    // symbol.
                    if (parent != 0) {
                        if (parent != r || r <= 0)
                            continue;
                        std::vector<std::int32_t> held = KeywordElements(c2, k, r, false);
                        if (std::find(held.begin(), held.end(), symbol) == held.end())
                            continue;
                    }
                }
            }
            out.Append(symbol);
        }
        return static_cast<SHORT>(out.Count());
    });
}

SHORT VYNLOADCOMMANDSYMBOLLIST(void* list, LONG c, SHORT clearFlag, LONG k, LONG v, LONG c2, LONG r, SHORT f)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        if (!ValidCommand(c))
            return 0;
        // The command's own symbol type is listed, and resolveFlag is set, so r is resolved as
        // VYNLOADSYMBOLLIST does.
        return VYNLOADSYMBOLLIST(list, GETSYMBOLTYPEFROMVYNCOMMAND(c), clearFlag, k, c2, r, f, v, 1);
    });
}

SHORT VYNLOADSYMBOLLISTFROMREF(void* list, LONG s, SHORT c, LONG r, SHORT clearFlag)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (!list || !ValidCommand(c))
            return SHORT{0};
        CommandRecord command = CommandAt(c);
        // Nothing is listed when the governing command has no components or the command has no
        // keywords.
        if (ComponentsOf(c).first == ComponentsOf(c).end || command.KeywordCount() <= 0)
            return SHORT{0};
        SymbolListWriter out(list);
        if (clearFlag)
            out.Clear();
        LONG reference = ResolveReference(c, r, false);
        LONG first = GlobalFirstKeyword(command);
        LONG symbols = SymbolCount();
        // Each component-symbol keyword that names symbols of type s adds its symbols: a list
        // keyword only its first element, an array every defined element. Elements outside
        // 1..SymbolCount are dropped, and Append also drops any symbol without a record.
        for (LONG k = first; k < first + command.KeywordCount(); ++k) {
            KeywordRecord keyword = KeywordAt(k);
            if (!keyword || !IsComponentSymbolDataType(keyword.DataType()) || keyword.SymbolType() != s)
                continue;
            for (std::int32_t symbol : KeywordElements(c, k, reference, IsListDataType(keyword.DataType())))
                if (symbol >= 1 && symbol <= symbols)
                    out.Append(symbol);
        }
        return static_cast<SHORT>(out.Count());
    });
}

LONG GETVYNREFOFNEXTASSIGNMENT(SHORT c, const SHORT* keywords, LONG symbol, LONG start)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        // keywords[0] holds how many keyword indexes follow in keywords[1..]. A null or empty set
        // finds nothing.
        if (!ValidCommand(c) || !keywords || keywords[0] <= 0)
            return LONG{0};
        ReferenceRange range = ComponentsOf(c);
        // The search resumes after start: with components 40..44 and start 41 it begins at 42. A
        // start of 0 or below, or one before the range, begins at the first component.
        LONG from = start > 0 ? std::max(start + 1, range.first) : range.first;
        for (LONG r = from; r < range.end; ++r)
            for (SHORT i = 1; i <= keywords[0]; ++i) {
                // Only the first element of each keyword is compared, so a symbol further on in a
                // list does not match.
                std::vector<std::int32_t> value = KeywordElements(c, keywords[i], r, true);
                if (!value.empty() && value.front() == symbol)
                    return r;
            }
        return LONG{0};
    });
}

void* VYNGETAAPTRVIANSAVE(LONG c, SHORT slot, LONG r, SHORT f)
{
    return win::CallExport(ModuleName, __func__, static_cast<void*>(nullptr), [&]() -> void* {
        // The slot must lie within the component's blocks, which are ComponentBlocks times the
        // command's block length.
        if (!ValidCommand(c) || slot < 0 || slot >= ComponentBlocks * CommandAt(c).BlockLength())
            return nullptr;
        // A geometry slot points to what the geometry's recalculation wrote.
        if (slot < GeometrySlots)
            MakeGeometryCurrent();
        LONG base = StorageBaseOf(c, ResolveReference(c, r, f != 0));
        // The saved cell at base + slot holds another cell index, and the address of that cell is
        // returned. An index of 0 or below, or no storage base, gives null.
        std::byte* saved = base > 0 ? CellAt(std::int64_t{base} + slot) : nullptr;
        std::int32_t cell = saved ? LoadInt32(saved) : 0;
        return cell > 0 ? CellAt(cell) : nullptr;
    });
}

SHORT GETVYNCOMMANDREFERENCE(LONG c, LONG p, LONG r, LONG** out, SHORT* count)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        // Both out-parameters are required. *out is set to null before the remaining checks, so
        // every later failure leaves it null.
        if (!out || !count)
            return SHORT{0};
        *out = nullptr;
        // Position 0 is the command's first keyword, which names components
        // as any other can (a layer list's materials, a floor's polygon).
        if (!ValidCommand(c) || p < 0)
            return SHORT{0};
        CommandRecord command = CommandAt(c);
        if (p >= command.KeywordCount())
            return SHORT{0};
        LONG first = GlobalFirstKeyword(command);
        // p counts from 0 among the command's keywords: p = 3 with first keyword 120 reads keyword
        // 123.
        LONG k = first + p;
        KeywordRecord keyword = KeywordAt(k);
        LONG reference = ResolveReference(c, r, false);
        LONG base = StorageBaseOf(c, reference);
        if (!keyword || !KeywordAt(first) || base <= 0 || !IsComponentSymbolDataType(keyword.DataType()))
            return SHORT{0};
        // The status cell sits at the keyword's value position, taken relative to the command's
        // first keyword and placed past the command's first value offset from the storage base.
        // Only a library, entered, user-default or linked status gives names.
        std::byte* statusCell = CellAt(std::int64_t{base} + command.FirstValueOffset() +
                                       keyword.ValuePosition() - KeywordAt(first).ValuePosition());
        LONG status = statusCell ? LoadInt32(statusCell) % StatusModulus : 0;
        if (status != StatusLibrary && status != StatusEntered && status != StatusUserDefault &&
            status != StatusLinked)
            return SHORT{0};
        bool list = IsListDataType(keyword.DataType());
        // A list's elements are read from block 2, an array's from block 1.
        std::vector<std::int32_t> elements = KeywordElements(c, k, reference, false, list ? 2 : 1);
        if (elements.empty())
            return SHORT{0};
        // The array comes from malloc to match DELETETESSARODATAPTR, which releases it with
        // std::free.
        auto* names = static_cast<LONG*>(std::malloc(elements.size() * sizeof(LONG)));
        if (!names)
            return SHORT{0};
        std::size_t n = 0;
        // An element is kept only when it lies within 1..SecondSymbolBound, resolves, and has a
        // symbol type below FirstPredefinedSymbolType. With no counts table the bound is 0 and
        // nothing is kept.
        LONG bound = TheProcessor().counts ? LoadInt32(TheProcessor().counts + counts::SecondSymbolBound) : 0;
        for (std::int32_t w : elements) {
            SymbolRecord symbol = w >= 1 && w <= bound ? SymbolAt(w) : SymbolRecord{};
            if (symbol && symbol.Type() < FirstPredefinedSymbolType)
                names[n++] = w;
        }
        // An empty result frees the array, so success comes only with at least one name. *count is
        // raised by n rather than set, so calls add up.
        if (n == 0) {
            std::free(names);
            return SHORT{0};
        }
        *out = names;
        *count = static_cast<SHORT>(*count + n);
        return SHORT{1};
    });
}

void* GETNUMBERVYNOPTIONLISTS(LONG c)
{
    return win::CallExport(ModuleName, __func__, static_cast<void*>(nullptr), [&]() -> void* {
        if (!ValidCommand(c))
            return nullptr;
        CommandRecord command = CommandAt(c);
        LONG first = GlobalFirstKeyword(command);
        SHORT n = 0;
        for (LONG k = first; k < first + command.KeywordCount(); ++k)
            if (KeywordRecord keyword = KeywordAt(k); keyword && keyword.DataType() == OptionListDataType)
                ++n;
        // Counts one entry per option-list keyword; with none, no object is made and the result is
        // null.
        return n > 0 ? new CVYNOptionList(n) : nullptr;
    });
}

void DELETETESSARODATAPTR(void* data)
{
    // Releases memory from std::malloc, such as GETVYNCOMMANDREFERENCE's name array; std::free
    // does nothing with null.
    win::CallExport(ModuleName, __func__, [&] { std::free(data); });
}

namespace {

LONG CommandNamed(const char* name)
{
    VynInfo info;
    info.commandName = name;
    // A failed GETVYNINFO call gives 0.
    return GETVYNINFO(&info, 1) ? info.command : 0;
}

// Whether a symbol keyword of component `r` of command `c` that names
// components of command `target` names component `named`.
bool NamesComponent(LONG c, LONG r, LONG target, LONG named)
{
    // A keyword names a component by that component's symbol, so a component without a symbol is
    // named by nothing.
    std::int32_t symbol = ReferenceAt(named).Symbol();
    if (symbol <= 0)
        return false;
    CommandRecord command = CommandAt(c);
    LONG first = GlobalFirstKeyword(command);
    // Every keyword set is searched, KeywordCount times KeywordSets keywords from the first. Only
    // symbol keywords whose symbol type belongs to target are read.
    LONG keywords = std::int64_t{command.KeywordCount()} * command.KeywordSets();
    for (LONG k = first; k < first + keywords; ++k) {
        KeywordRecord keyword = KeywordAt(k);
        if (!keyword || !IsSymbolDataType(keyword.DataType()) ||
            GETVYNCOMMANDFROMSYMBOLTYPE(keyword.SymbolType()) != target)
            continue;
        std::vector<std::int32_t> held = KeywordElements(c, k, r, false);
        if (std::find(held.begin(), held.end(), symbol) != held.end())
            return true;
    }
    return false;
}

} // namespace

void tessaro::RecalculateResponsesOf(LONG c, LONG r)
{
    if (!HasModel() || !ValidCommand(c) || r <= 0)
        return;
    LONG construction = CommandNamed("CONSTRUCTION");
    if (construction <= 0)
        return;
    // A construction that changed itself is recalculated alone.
    if (c == construction) {
        VYNRECALCGEOMETRYOBJECT(construction, r);
        return;
    }
    LONG layers = CommandNamed("LAYERS");
    LONG material = CommandNamed("MATERIAL");
    if (layers <= 0 || (c != layers && c != material))
        return;
    std::vector<LONG> changedLayers;
    // A layers change touches that one layers component. A material change touches every layers
    // component that names the material.
    if (c == layers) {
        changedLayers.push_back(r);
    } else {
        ReferenceRange all = ComponentsOf(layers);
        for (LONG l = all.first; l < all.end; ++l)
            if (NamesComponent(layers, l, material, r))
                changedLayers.push_back(l);
    }
    ReferenceRange constructions = ComponentsOf(construction);
    // Each construction that names any changed layers component is recalculated once, and the
    // break stops further checks for it.
    for (LONG k = constructions.first; k < constructions.end; ++k)
        for (LONG l : changedLayers)
            if (NamesComponent(construction, k, layers, l)) {
                VYNRECALCGEOMETRYOBJECT(construction, k);
                break;
            }
}
