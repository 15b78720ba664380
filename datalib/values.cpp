// Keyword values: read in place from the component's cells, stored through
// the evaluator, and the sizes of arrays and lists.
#include "expriva/expriva.h"
#include "processor.h"
#include "tessaro/tessaro.h"
#include "tree.h"

#include <algorithm>
#include <cstring>

using namespace qenvyn;
using namespace tessaro;

namespace {

// Keyword index that Retrieve answers with the parent's symbol rather than a stored value;
// VYNSETDATA treats the same index as a request to reassign the parent.
constexpr LONG ParentKeyword = 20000;
constexpr LONG ParameterTypeKeyword = 20010;
// Status returned for a name or parent answer. It lies outside the value statuses that StatusAt
// and Retrieve accept.
constexpr SHORT NameOrParentStatus = 11;
// CopyText writes at most this many characters plus a NUL, so a text buffer needs MaxTextOut + 1
// bytes.
constexpr std::size_t MaxTextOut = 143;

// When listFlag is set and r indexes the processor's reference list, returns that entry. Otherwise
// r is returned as given, including an out-of-range index; RetrieveParameter returns 0 in that
// case instead.
LONG ApplyListFlag(LONG r, bool listFlag)
{
    const auto& list = TheProcessor().referenceList;
    if (listFlag && r >= 0 && r < static_cast<LONG>(list.size()))
        return list[static_cast<std::size_t>(r)];
    return r;
}

// Where a component's storage starts, and its parent; 0 when it has none.
struct Storage {
    LONG base = 0;
    LONG parent = 0;
    // The resolved reference, left at 0 for a command without symbols.
    LONG reference = 0;
};

// A command with SymbolType <= 0 has a single storage at FirstReference and no reference is
// resolved. Otherwise base and parent come from the resolved reference record. They stay 0 when
// there is no record, and callers read a 0 base as no storage.
Storage StorageOf(const CommandRecord& command, LONG c, LONG r, bool listFlag)
{
    Storage s;
    if (command.SymbolType() <= 0) {
        s.base = command.FirstReference();
        return s;
    }
    s.reference = ResolveReference(c, r, listFlag);
    if (ReferenceRecord record = ReferenceAt(s.reference)) {
        s.base = record.StorageBase();
        s.parent = record.Parent();
    }
    return s;
}

// The first cell of keyword `keyword` in block `t`, or -1 when its cells do
// not lie inside the command's block.
std::int64_t ValueCell(const CommandRecord& command, const KeywordRecord& keyword, LONG base, int t)
{
    // Example: FirstValueOffset 3, ValuePosition 5, length 2, BlockLength 20. Then first = 7, and
    // 7 + 2 <= 20 passes. With base 100 and t = 2 the result is 100 + 7 + 40 = 147. Block 0 holds
    // statuses, and a list takes one cell, its anchor.
    std::int64_t L = command.BlockLength();
    std::int64_t cells = IsListDataType(keyword.DataType()) ? 1 : std::max(keyword.ValueLength(), 1);
    std::int64_t first = std::int64_t{command.FirstValueOffset()} + keyword.ValuePosition() - 1;
    if (keyword.ValuePosition() < 1 || first + cells > L || base <= 0 || t < 0 || t > 2)
        return -1;
    return base + first + t * L;
}

// A cell that CellAt cannot resolve reads as 0, so missing storage looks like status 0.
std::int32_t Cell(std::int64_t i)
{
    std::byte* at = CellAt(i);
    return at ? LoadInt32(at) : 0;
}

// Clears only the first element: an empty string for text, otherwise 4 zero bytes, whatever the
// keyword's length.
void WriteMissing(const KeywordRecord& keyword, void* out)
{
    if (!out)
        return;
    if (IsTextDataType(keyword.DataType()))
        static_cast<char*>(out)[0] = '\0';
    else
        std::memset(out, 0, 4);
}

// Copies `count` cells from cell `from` to the caller's buffer.
void CopyCells(std::int64_t from, LONG count, void* out)
{
    // The buffer needs 4 * count bytes. A count <= 0 copies nothing, and unresolved cells arrive
    // as 0.
    auto* bytes = static_cast<std::byte*>(out);
    for (LONG i = 0; i < count; ++i)
        StoreInt32(bytes + 4 * i, Cell(from + i));
}

// Characters of a text value, without trailing blanks, NUL-terminated.
void CopyText(std::int64_t from, std::size_t chars, LPSTR out)
{
    // Character i comes from cell from + i/4, byte i%4. Example: 8 characters span two cells. An
    // unresolved cell gives blanks, so it is trimmed away.
    chars = std::min(chars, MaxTextOut);
    std::size_t n = 0;
    for (std::size_t i = 0; i < chars; ++i) {
        std::byte* at = CellAt(from + static_cast<std::int64_t>(i / 4));
        out[i] = at ? static_cast<char>(at[i % 4]) : ' ';
    }
    n = chars;
    // An all-blank value yields an empty string.
    while (n > 0 && out[n - 1] == ' ')
        --n;
    out[n] = '\0';
}

void CopyName(std::string_view field, LPSTR out)
{
    // The name is trimmed first, so out needs the trimmed size plus one byte.
    std::string_view name = TrimmedText(field);
    if (!name.empty())
        std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
}

SHORT RetrieveParameter(LONG k, void* out, LONG r, bool listFlag)
{
    Processor& p = TheProcessor();
    // A list-flagged r is an index into the reference list; out of range yields 0 rather than
    // being passed through.
    if (listFlag) {
        if (r < 0 || r >= static_cast<LONG>(p.referenceList.size()))
            return 0;
        r = p.referenceList[static_cast<std::size_t>(r)];
    }
    // An r above ParameterCount gives an empty record, so the call answers 0.
    ParameterRecord record = r <= ParameterCount() ? ParameterAt(r) : ParameterRecord{};
    if (!record || !out)
        return 0;
    std::byte* at = record.data();
    if (k == 0) {
        CopyName(record.Name(), static_cast<LPSTR>(out));
        return StatusEntered;
    }
    if (k == ParameterTypeKeyword) {
        StoreInt32(static_cast<std::byte*>(out), record.ValueType());
        return StatusEntered;
    }
    // Value type 1 keeps its raw 4-byte value. Any other type is text, and it is reported as an
    // entered expression.
    if (record.ValueType() == 1) {
        std::memcpy(out, at + parameter::Value, 4);
        return StatusEntered;
    }
    CopyName(record.Text(parameter::Value, parameter::ValueWidth), static_cast<LPSTR>(out));
    return StatusEnteredExpression;
}

SHORT Retrieve(LONG c, LONG k, void* out, LONG r, SHORT e, SHORT le, bool listFlag, SHORT t)
{
    Processor& p = TheProcessor();
    // The parameter pseudo-command is routed here only while the parameter table exists and r is
    // within its stored count.
    if (c == parameter::Command && k >= 0 && p.parameterTable && r >= 0 &&
        r <= LoadInt32(p.parameterTable + parameter::TableCount))
        return RetrieveParameter(k, out, r, listFlag);
    if (!ValidCommand(c) || k < 0)
        return 0;
    CommandRecord command = CommandAt(c);
    CommandRecord governing = CommandAt(GoverningCommand(c));
    // A command whose governing command has no instances has no values to read.
    if (!governing || governing.InstanceCount() <= 0)
        return 0;
    if (k == 0) {
        if (command.SymbolType() == 0)
            return 0;
        // The list flag is applied here, so resolution runs with false to avoid mapping r twice.
        LONG reference = ResolveReference(c, ApplyListFlag(r, listFlag), false);
        ReferenceRecord record = ReferenceAt(reference);
        if (!record || !out)
            return 0;
        SymbolRecord symbol = SymbolAt(record.Symbol());
        CopyName(symbol ? symbol.Name() : std::string_view{}, static_cast<LPSTR>(out));
        return NameOrParentStatus;
    }
    Storage storage = StorageOf(command, c, r, listFlag);
    if (k == ParentKeyword) {
        if (!out)
            return 0;
        // Zero is stored first, so a caller sees 0 when there is no parent.
        StoreInt32(static_cast<std::byte*>(out), 0);
        ReferenceRecord parent = storage.parent > 0 ? ReferenceAt(storage.parent) : ReferenceRecord{};
        if (!parent)
            return 0;
        StoreInt32(static_cast<std::byte*>(out), parent.Symbol());
        return NameOrParentStatus;
    }
    KeywordRecord keyword = KeywordAt(k);
    if (!keyword || storage.base <= 0)
        return 0;
    std::int64_t v = ValueCell(command, keyword, storage.base, t);
    if (v < 0)
        return 0;
    std::int64_t L = command.BlockLength();
    std::int32_t type = keyword.DataType();
    bool list = IsListDataType(type);
    LONG length = keyword.ValueLength();
    // Only data types below 11 keep a status per element; every other type uses element 0's
    // status.
    LONG statusElement = type < 11 && e > -1 ? e : 0;
    if (statusElement >= std::max<LONG>(length, 1)) {
        WriteMissing(keyword, out);
        return 0;
    }
    // v - t*L is the same offset in block 0, where statuses live. Example: v = 147, t = 2, L = 20,
    // element 0 gives cell 107.
    SHORT status = static_cast<SHORT>(Cell(v - t * L + statusElement) % StatusModulus);
    // A list whose block-1 cell holds reserved bits has no anchor yet, so it reads as status 0.
    if (list && IsReservedBits(Cell(v - t * L + L)))
        status = 0;
    // The out-of-range status itself is returned, not 0, after the output is cleared.
    if (status < StatusCommandDefault || status > StatusLinkedExpression) {
        WriteMissing(keyword, out);
        return status;
    }
    if (!out)
        return status;
    if (IsTextDataType(type)) {
        if (list) {
            AfxMessageBox("TESSARO Error: MoveLiteralData() - List of Literals");
            return status;
        }
        auto* text = static_cast<LPSTR>(out);
        if (e < 0) {
            CopyText(v, std::size_t(std::max<LONG>(length, 0)) * 4, text);
        } else if (e < length * 4) {
            std::byte* at = CellAt(v + e / 4);
            // A single requested character that is blank comes back as an empty string.
            text[0] = at ? static_cast<char>(at[e % 4]) : '\0';
            text[text[0] == ' ' ? 0 : 1] = '\0';
        }
        return status;
    }
    if (!list) {
        if (e < 0)
            CopyCells(v, length, out);
        else if (e < length)
            CopyCells(v + e, 1, out);
        return status;
    }
    // The block-t cell points at the anchor. The anchor holds the capacity, the cell before it the
    // defined count, and elements follow it. Example: anchor 500 gives capacity at 500, defined
    // count at 499 and element 0 at 501.
    std::int64_t anchor = Cell(v);
    LONG capacity = Cell(anchor);
    // A defined count above the capacity never reaches the next list.
    LONG defined = std::min(Cell(anchor - 1), capacity);
    // le, not e, picks a list element; le < 0 copies every defined element.
    if (le < 0)
        CopyCells(anchor + 1, std::max<LONG>(defined, 0), out);
    else if (le < defined)
        CopyCells(anchor + 1 + le, 1, out);
    return status;
}

} // namespace

// When both pairs are valid, the first keyword's value in block 2 of r locates the component of c2
// whose tree reference matches that value. That component's k2 is then read with the second pair's
// elements, flag and the given t. Otherwise c, k, r are read directly.
SHORT VYNRETRIEVEDATA(LONG c, LONG k, void* out, LONG r, SHORT e, SHORT le, SHORT f, LONG c2, LONG k2,
                      SHORT e2, SHORT le2, SHORT f2, SHORT t)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (HasModel() && c >= 1 && k >= 1 && c2 >= 1 && k2 >= 0) {
            r = ApplyListFlag(r, f != 0);
            std::int32_t value = 0;
            // r is already mapped, so the flag is false; a symbol keyword's index is turned into
            // its value before the tree search.
            SHORT status = Retrieve(c, k, &value, r, e, le, false, 2);
            KeywordRecord keyword = KeywordAt(k);
            if (status > 0 && keyword && IsSymbolDataType(keyword.DataType()))
                value = VYNSYMBOLINDEXTOVALUE(value);
            LONG next = status > 0 ? NthTreeReferenceOfCommand(c2, value) : 0;
            if (next <= 0)
                return SHORT{0};
            c = c2;
            k = k2;
            e = e2;
            le = le2;
            f = f2;
            r = next;
        }
        return Retrieve(c, k, out, r, e, le, f != 0, t);
    });
}

// Reads the default of element e from the command's default storage. The set is chosen by TYPE,
// and secondPair shifts two blocks further.
SHORT VYNRETRIEVEDEFAULT(SHORT secondPair, LONG c, LONG k, void* out, SHORT e, LONG r, LONG typeValue)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (!ValidCommand(c) || k < 1)
            return SHORT{0};
        CommandRecord command = CommandAt(c);
        KeywordRecord keyword = KeywordAt(k);
        if (!keyword)
            return SHORT{0};
        std::int64_t L = command.BlockLength();
        // A negative indicator gives its magnitude in sets, a positive one gives a single set, and
        // zero gives none.
        LONG sets = command.TypeIndicator() < 0 ? -command.TypeIndicator() : (command.TypeIndicator() > 0);
        CommandRecord governing = CommandAt(GoverningCommand(c));
        std::int64_t setOffset = 0;
        if (sets > 0 && governing && governing.InstanceCount() > 0) {
            LONG y = typeValue;
            // -1 asks for the component's own TYPE, read from the command's first keyword and
            // turned into its value.
            if (y == -1) {
                std::int32_t symbol = 0;
                y = Retrieve(c, GlobalFirstKeyword(command), &symbol, r, 0, -1, false, 2) > 0
                        ? VYNSYMBOLINDEXTOVALUE(symbol)
                        : 0;
            }
            if (y >= 1 && y <= sets)
                setOffset = std::int64_t{y - 1} * DefaultBlocks * L;
        }
        std::int64_t pairOffset = secondPair ? 2 * L : 0;
        LONG position = keyword.ValuePosition();
        LONG length = IsListDataType(keyword.DataType()) ? 1 : std::max(keyword.ValueLength(), 1);
        if (position < 1 || position - 1 + length > L)
            return SHORT{0};
        // Example: DefaultStorage 1000, position 3, L 10, set 1, first pair. valueCell is 1000 + 2
        // + 9 = 1011 and its status is at 1001.
        std::int64_t valueCell =
            std::int64_t{command.DefaultStorage()} + position - 1 + setOffset + pairOffset + L - 1;
        LONG statusElement = keyword.DataType() < 11 && e > -1 ? e : 0;
        if (statusElement >= length)
            return SHORT{0};
        // The status is the low 16 bits here, not the remainder by StatusModulus used elsewhere.
        auto status = static_cast<SHORT>(Cell(valueCell - L + statusElement) & 0xFFFF);
        if (!out)
            return status;
        // For expression defaults the raw word of the value cell is stored instead of the value's
        // text or elements.
        if (status == StatusCommandDefaultExpression || status == StatusUserDefaultExpression) {
            StoreInt32(static_cast<std::byte*>(out), Cell(valueCell));
        } else if (IsTextDataType(keyword.DataType())) {
            CopyText(valueCell, std::size_t(length) * 4, static_cast<LPSTR>(out));
        } else if (IsListDataType(keyword.DataType())) {
            CopyCells(valueCell, 1, out); // a list's default is its first element
        } else if (e >= 0) {
            CopyCells(valueCell + e, 1, out);
        } else {
            CopyCells(valueCell, length, out);
        }
        return status;
    });
}

namespace tessaro {

LONG ValueStorageBase(LONG c, LONG r)
{
    CommandRecord command = CommandAt(c);
    return command ? StorageOf(command, c, r, false).base : 0;
}

// Example: text length 8 with 2 cells per element has 4 elements, so e = 3 moves the cell by 6.
// Any other e, or e <= 0, reads element 0's status.
SHORT StatusAt(const CommandRecord& command, LONG base, const KeywordRecord& keyword, SHORT e)
{
    std::int64_t cell = ValueCell(command, keyword, base, 0);
    if (cell < 0)
        return SHORT{0};
    LONG length = keyword.ValueLength();
    LONG elementCells = keyword.TextElementCells();
    if (e > 0) {
        if (keyword.DataType() < 11 && !IsTextDataType(keyword.DataType()) && length > 1 && e < length)
            cell += e;
        else if (IsTextDataType(keyword.DataType()) && elementCells > 0 && length > elementCells &&
                 e < length / elementCells)
            cell += std::int64_t{e} * elementCells;
    }
    auto status = static_cast<SHORT>(Cell(cell) % StatusModulus);
    return status >= StatusCommandDefault && status <= StatusLinkedExpression ? status : SHORT{0};
}

SHORT StatusOfValue(LONG c, LONG k, SHORT e, LONG r, SHORT f)
{
    if (!HasModel())
        return SHORT{0};
    // Parameters report StatusEntered for any keyword, element or reference while a model exists.
    if (c == parameter::Command)
        return SHORT{StatusEntered};
    if (!ValidCommand(c) || k < 1)
        return SHORT{0};
    CommandRecord command = CommandAt(c);
    KeywordRecord keyword = KeywordAt(k);
    Storage storage = StorageOf(command, c, r, f != 0);
    if (!keyword)
        return SHORT{0};
    // A base of 0 makes ValueCell fail, which gives 0.
    return StatusAt(command, storage.base, keyword, e);
}

} // namespace tessaro

SHORT GETVYNDATATYPE(LONG c, LONG k, SHORT e, LONG r, SHORT f)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] { return StatusOfValue(c, k, e, r, f); });
}

SHORT ISVYNRESERVEDVALUE(float value)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        std::byte* table = TheProcessor().reservedValues;
        if (!table)
            return 0;
        // Exact float equality against four table entries; a NaN value matches none.
        for (int i = 0; i < 4; ++i)
            if (LoadFloat(table + 4 * i) == value)
                return 1;
        return 0;
    });
}

SHORT VYNSETDATA(LONG c, LONG k, void* value, LONG r, SHORT reserved1, SHORT reserved2, SHORT trackingFlag,
                 SHORT element, SHORT kindHigh, SHORT kindLow, SHORT listFlag, SHORT evaluatorFlag,
                 SHORT lengthHigh, SHORT lengthLow, SHORT reserved3, SHORT reserved4, SHORT valueIsFloat,
                 SHORT recordModification, SHORT finalFlag)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (!ValidCommand(c) || k < 0)
            return SHORT{0};
        LONG reference = ResolveReference(c, r, listFlag != 0);
        if (reference <= 0)
            return SHORT{0};
        // The model is marked changed before a refused parent reassignment or a failed set.
        NoteModelChanged();
        void* block = TheProcessor().block.data();
        if (k == 20000) {
            VYNEXPRESETMODSTRUCT();
            // A refused reassignment (a descendant, a parent of the wrong
            // type) changes nothing and is reported as refused.
            if (!value || VYNREASSIGNCHILD(reference, LoadInt32(static_cast<const std::byte*>(value))) == 0)
                return SHORT{0};
            // After a successful reassignment the whole command is evaluated again, the reference
            // is made active, and 3 is returned.
            VYNEXPEVALUATEENTIRECOMMAND(c, reference, trackingFlag, trackingFlag, 0, 1, 0, block);
            SETACTIVEVYNREFERENCE(reference, 1, 1);
            return SHORT{3};
        }
        LONG result = VYNEXPSETDATA(c, k, element, reference, value, lengthHigh, lengthLow, kindHigh, kindLow,
                                    valueIsFloat, recordModification, evaluatorFlag, trackingFlag, reserved1,
                                    reserved2, reserved3, reserved4, block, finalFlag);
        if (result == 0)
            return SHORT{0};
        KeywordRecord keyword = KeywordAt(k);
        // Setting a symbol keyword also makes the reference active.
        if (keyword && IsSymbolDataType(keyword.DataType()))
            SETACTIVEVYNREFERENCE(reference, 1, 1);
        // A construction's response follows its layers and their materials.
        RecalculateResponsesOf(c, reference);
        return static_cast<SHORT>(result);
    });
}

LONG VYNARRAYORLISTMAXORNUMDEFINED(LONG c, LONG k, LONG r, SHORT maxFlag, SHORT listFlag, LONG newCount,
                                   SHORT cellFlag)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        if (!ValidCommand(c) || k < 0)
            return LONG{0};
        if (k == 0) {
            AfxMessageBox("TESSARO Error: VYNGetListNumDefined() - Command Name");
            return LONG{0};
        }
        CommandRecord command = CommandAt(c);
        CommandRecord governing = CommandAt(GoverningCommand(c));
        KeywordRecord keyword = KeywordAt(k);
        if (!governing || governing.InstanceCount() <= 0 || !keyword)
            return LONG{0};
        Storage storage = StorageOf(command, c, r, listFlag != 0);
        // Block 1 holds a list's anchor pointer; h < 0 means the keyword's cells lie outside the
        // block.
        std::int64_t h = ValueCell(command, keyword, storage.base, 1);
        if (h < 0)
            return LONG{0};
        std::int32_t type = keyword.DataType();
        // These types have a fixed size, so both capacity and count are the value length. This
        // holds even when cellFlag asks for the cell.
        if (type < 11 || type == 14 || type == 17 || type == 19)
            return keyword.ValueLength();
        // cellFlag returns the anchor pointer's own cell index, which VYNRELOCATEOPTIONALLIST
        // rewrites.
        if (cellFlag)
            return static_cast<LONG>(h);
        std::int32_t anchor = Cell(h);
        // Reserved bits mean the list was never given space, so it has no capacity or count.
        if (IsReservedBits(anchor) || !CellAt(anchor) || !CellAt(std::int64_t{anchor} - 1))
            return LONG{0};
        if (newCount < 0)
            return maxFlag ? Cell(anchor) : Cell(std::int64_t{anchor} - 1);
        // Kept as given, even above the capacity: every element access is
        // bounded by the capacity.
        NoteModelChanged();
        StoreContentWord(CellAt(std::int64_t{anchor} - 1), newCount);
        return newCount;
    });
}

SHORT VYNOKTOADDLISTELEMENT(LONG c, LONG k, LONG r, SHORT listFlag)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        // Both reads are made before the keyword check. A failed read gives 0 for both, which
        // reports no room.
        LONG capacity = VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 1, listFlag, -1, 0);
        LONG defined = VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, listFlag, -1, 0);
        KeywordRecord keyword = HasModel() ? KeywordAt(k) : KeywordRecord{};
        if (!keyword || !IsListDataType(keyword.DataType()))
            return 0;
        return capacity > defined ? 1 : 0;
    });
}

LONG GETNUMVYNARRAYELEMS(LONG c, LONG k, LONG r)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!ValidCommand(c) || k <= 0)
            return 0;
        KeywordRecord keyword = KeywordAt(k);
        if (!keyword)
            return 0;
        if (IsListDataType(keyword.DataType()))
            return VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, 0, -1, 0);
        LONG length = keyword.ValueLength();
        LONG elementCells = keyword.TextElementCells();
        // Example: length 8 with 2 cells per element counts 4 text elements.
        if (IsTextDataType(keyword.DataType()) && length >= 2 && elementCells > 0)
            return length / elementCells;
        return length;
    });
}

SHORT VYNRELOCATEOPTIONALLIST(LONG c, LONG k, LONG r, LONG growth, SHORT listFlag, SHORT fresh)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        Processor& p = TheProcessor();
        KeywordRecord keyword = HasModel() ? KeywordAt(k) : KeywordRecord{};
        // Only a list kept in the list space moves: any other keyword's
        // "cell" is its value length.
        if (!keyword || !IsListDataType(keyword.DataType()) || keyword.DataType() == 14 ||
            keyword.DataType() == 17 || keyword.DataType() == 19 || growth < 0)
            return SHORT{0};
        std::int64_t h = VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, listFlag, -1, 1);
        // h is the keyword's anchor-pointer cell in block 1, returned by the cellFlag call.
        if (h <= 0 || !p.listSpace || !CellAt(h))
            return SHORT{0};
        LONG L = CommandAt(c).BlockLength();
        bool isFresh = fresh != 0;
        // Reserved bits mark a list with no space yet: it starts empty with room for five
        // elements.
        if (IsReservedBits(Cell(h))) {
            growth = 5;
            isFresh = true;
        }
        // u is the old anchor and n its capacity. A fresh list copies nothing.
        std::int64_t u = isFresh ? 0 : Cell(h);
        std::int64_t n = isFresh ? 0 : Cell(u);
        if (!isFresh && (n < 0 || !CellAt(u - 1) || !CellAt(u + n)))
            return SHORT{0};
        std::int64_t next = LoadInt32(p.listSpace + listspace::NextFree);
        std::int64_t end = LoadInt32(p.listSpace + listspace::Capacity);
        // The new region needs n + growth + 2 cells: the defined count, the capacity and the
        // elements. It must end strictly before the list space's capacity.
        if (!(next + n + growth + 2 < end) || !CellAt(next + n + growth + 1))
            return SHORT{0};
        NoteModelChanged();
        // Example: next 700, n 3, growth 2. Cells 700..706 are taken, NextFree becomes 707, and
        // the anchor is 701.
        StoreInt32(p.listSpace + listspace::NextFree, static_cast<std::int32_t>(next + n + growth + 2));
        StoreInt32(CellAt(h), static_cast<std::int32_t>(next + 1));
        // The block-2 copy of the pointer follows the block-1 one, so reads through either block
        // find the new anchor.
        if (std::byte* stated = CellAt(h + L))
            StoreInt32(stated, static_cast<std::int32_t>(next + 1));
        for (std::int64_t i = 0; i < n + growth + 2; ++i)
            StoreInt32(CellAt(next + i), !isFresh && i < n + 2 ? Cell(u - 1 + i) : 0);
        // The copied capacity is replaced by the grown one.
        StoreInt32(CellAt(next + 1), static_cast<std::int32_t>(n + growth));
        return SHORT{1};
    });
}
