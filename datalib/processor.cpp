/*
 * Keeps the one Processor, the model's change count and TESSARO's content fingerprint, and calls
 * the processor library through its single entry. It also turns the block's far pointers into
 * record views. CallProcessor counts a model change and, for the functions that alter content,
 * marks the fingerprint before it calls the entry; after initialization it takes the arena view
 * and hands the library the evaluator's expression keeper. RefreshProcessorPointers first clears
 * every table with ForgetProcessorTables and then resolves each one again from the block. The
 * record look-ups test their indexes against the counts and bounds taken there, and
 * ReadKeywordCell uses them to reach a value's status, stated and value cells, and for a list the
 * cells its anchor points to.
 */
#include "processor.h"

#include "expriva/expriva.h"
#include "qenvyn/qenvyn.h"
#include "win/modules.h"

#include <algorithm>
#include <cstring>

namespace tessaro {

using namespace qenvyn;

namespace {
// Each change adds to contentFingerprint by XOR, one term per word change or mark.
std::uint64_t modelChanges = 0;
std::uint64_t contentFingerprint = 0;
std::uint32_t contentChanges = 0; // of many words at once
} // namespace

Processor& TheProcessor()
{
    static Processor* processor = new Processor; // callers may come in until the process ends
    return *processor;
}

std::uint64_t ModelChanges()
{
    return modelChanges;
}

void NoteModelChanged()
{
    ++modelChanges;
}

std::uint64_t ContentFingerprint()
{
    return contentFingerprint;
}

void StoreContentWord(std::byte* at, std::int32_t bits)
{
    // The fingerprint takes the change even when the word keeps its value; only a real change is
    // noted for checkpoints. The offset is the word's byte place in the arena, so at must lie
    // inside it.
    const std::int32_t old = LoadInt32(at);
    const auto offset = static_cast<std::uint32_t>(at - TheProcessor().arena.base);
    contentFingerprint ^= expriva::internal::ContentWordChange(offset, old, bits);
    // An open checkpoint can put it back.
    if (old != bits)
        expriva::internal::ExprivaNoteWordChange(offset, old, bits);
    StoreInt32(at, bits);
}

void NoteContentChanged()
{
    // Called before the mark, so checkpoints write the model as it still is.
    BeforeManyWordsChange();
    // No word of the arena lies at its last place: the mark is none a word
    // gives, and each one is new.
    contentFingerprint ^=
        expriva::internal::ContentWordMark(UINT32_MAX, static_cast<std::int32_t>(++contentChanges));
}

std::uint64_t ModelContentFingerprint()
{
    return contentFingerprint ^ expriva::internal::ExprivaContentFingerprint();
}

namespace {

using Entry = std::int32_t (*)(std::int16_t) noexcept;
using ArenaViewEntry = void (*)(ArenaView*) noexcept;

std::byte* TableAt(std::size_t field, std::uint32_t bytes)
{
    Processor& p = TheProcessor();
    // A block field holds a far pointer to the table. It is resolved for the table's full byte
    // length, so a table that does not fit in the arena gives null.
    return ResolveFarPointer(p.arena, static_cast<FarPointer>(p.block.Int32(field)), bytes);
}

// The address of `bytes` bytes at byte `offset` of the work array, null when
// they fall outside the arena.
std::byte* WorkBytes(std::int64_t offset, std::uint32_t bytes)
{
    Processor& p = TheProcessor();
    if (p.workArray == 0 || offset < 0)
        return nullptr;
    // The handle is range-checked before it narrows to a 32-bit far pointer, so a large offset
    // cannot wrap to a low address.
    std::int64_t handle = std::int64_t{p.workArray} + offset;
    if (handle > UINT32_MAX)
        return nullptr;
    return ResolveFarPointer(p.arena, static_cast<FarPointer>(handle), bytes);
}

} // namespace

bool IsReservedBits(std::int32_t bits)
{
    // The 32 bits are read as a float and compared by float equality with each reserved value.
    float value = std::bit_cast<float>(bits);
    return std::find(std::begin(ReservedValues), std::end(ReservedValues), value) != std::end(ReservedValues);
}

bool CallProcessor(std::int16_t function, LONG* result)
{
    Processor& p = TheProcessor();
    // A handle below HINSTANCE_ERROR marks a failed load, as with 16-bit LoadLibrary.
    if (!p.library || p.library.value() < HINSTANCE_ERROR)
        return false;
    auto entry = reinterpret_cast<Entry>(GetProcAddress(p.library, "Win386LibEntry"));
    if (!entry)
        return false;
    // Every function but the writing of the standard file may change the
    // model, or replace it. Its content is changed by a read, a new model and
    // the sub-commands that create and fill components; not by the geometry,
    // worked out from the content, nor by the processor's start or the
    // release of its memory at the program's end, which no one saves.
    if (function != FnWriteStandardFile)
        NoteModelChanged();
    const bool geometry =
        function == FnSubCommand && p.block && p.block.Int32(block::SubCommand) == SubRecalcGeometry;
    // Checkpoints are told before the call, while the model about to be replaced is still in
    // place.
    if (function == FnReadInputFile || function == FnResetModel || function == FnStartEmptyModel)
        BeforeModelReplaced();
    if (function != FnWriteStandardFile && function != FnInitialize && function != FnRelease && !geometry)
        NoteContentChanged();
    *result = entry(function);
    if (function == FnInitialize) {
        // When the arena-view export is missing, arena stays default-constructed and still
        // replaces p.arena.
        auto view = reinterpret_cast<ArenaViewEntry>(GetProcAddress(p.library, internal::ArenaViewEntry));
        ArenaView arena;
        if (view)
            view(&arena);
        p.arena = arena;
        // The processor keeps the expressions it reads through the evaluator.
        if (auto use = reinterpret_cast<void (*)(internal::ExpressionKeeper) noexcept>(
                GetProcAddress(p.library, internal::UseExpressionKeeperEntry)))
            use(&expriva::internal::ExprivaKeepExpression);
    }
    return true;
}

void ForgetProcessorTables()
{
    Processor& p = TheProcessor();
    // With the counts and pointers zeroed, every look-up rejects all indexes until the next
    // refresh; the block and the library are left as they are.
    p.commandCount = 0;
    p.workArray = 0;
    p.commandTable = p.counts = p.unitFlags = p.reservedValues = nullptr;
    p.parameterTable = p.listSpace = p.libraryLinks = p.libraryLinkCounts = nullptr;
    p.firstKeywordRecord = 0;
    p.referenceEnd = 0;
    p.totalKeywordCount = 0;
}

void RefreshProcessorPointers()
{
    Processor& p = TheProcessor();
    ForgetProcessorTables();
    if (!p.block)
        return;
    // A negative command count reads as 0. When the table does not resolve, commandCount stays 0,
    // so CommandAt finds nothing.
    LONG n = std::max<LONG>(p.block.Int32(block::CommandCount), 0);
    p.commandTable = TableAt(block::CommandTable, static_cast<std::uint32_t>(n) * command::Size);
    p.commandCount = p.commandTable ? n : 0;
    p.counts = TableAt(block::Counts, counts::Size);
    p.workArray = static_cast<FarPointer>(p.block.Int32(block::WorkArray));
    p.unitFlags = TableAt(block::UnitFlags, UnitFlagsSize);
    p.reservedValues = TableAt(block::ReservedValues, ReservedValueTableSize);
    p.parameterTable = TableAt(block::ParameterTable, parameter::FirstRecord);
    p.listSpace = TableAt(block::ListSpace, listspace::Size);
    p.libraryLinks = TableAt(block::LibraryLinks, 0);
    p.libraryLinkCounts = TableAt(block::LibraryLinkCounts, librarylink::CountsSize);
    // Units are metric when the first unit-flag word is 1.
    p.metric = p.unitFlags && LoadInt32(p.unitFlags) == 1;
    if (p.commandCount > 0) {
        CommandRecord first = CommandAt(1);
        CommandRecord last = CommandAt(p.commandCount);
        p.firstKeywordRecord = first.FirstKeyword();
        // Keywords are counted from command 1's first keyword to the end of the last command's
        // keywords: first keyword 5 and a last command starting at 200 with 12 keywords give 200 +
        // 12 - 5 = 207.
        p.totalKeywordCount = last.FirstKeyword() + last.KeywordCount() - first.FirstKeyword();
        for (LONG c = 1; c <= p.commandCount; ++c) {
            CommandRecord command = CommandAt(c);
            // referenceEnd becomes one past the highest reference any component-holding command
            // may use: first reference 300 with a limit of 50 reaches 350.
            if (command.SymbolType() > 0 && command.InstanceLimit() > 0)
                p.referenceEnd = std::max(p.referenceEnd, command.FirstReference() + command.InstanceLimit());
        }
    }
}

bool PackProcessorString(std::string_view text, bool padInFront, std::byte* field, std::byte* words)
{
    // The field is zeroed first, so the packed text ends in a NUL and a refused text leaves the
    // field empty.
    std::memset(field, 0, block::NameWidth);
    if (text.size() > MaxProcessorStringLength) {
        StoreInt32(words, 0);
        return false;
    }
    // "ab.dat" has 6 characters and rounds up to 8, which is 2 words and 2 blanks: behind it packs
    // as "ab.dat  ", in front as "  ab.dat". An empty text gives 0 words.
    std::size_t padded = (text.size() + 3) / 4 * 4;
    std::size_t blanks = padded - text.size();
    std::size_t at = padInFront ? blanks : 0;
    std::memset(field + (padInFront ? 0 : text.size()), ' ', blanks);
    std::memcpy(field + at, text.data(), text.size());
    StoreInt32(words, static_cast<std::int32_t>(padded / 4));
    return true;
}

bool HasModel()
{
    Processor& p = TheProcessor();
    return p.valid && p.block && p.commandTable;
}

bool ValidCommand(LONG c)
{
    return HasModel() && c >= 1 && c <= TheProcessor().commandCount;
}

CommandRecord CommandAt(LONG c)
{
    Processor& p = TheProcessor();
    if (!p.commandTable || c < 1 || c > p.commandCount)
        return {};
    return CommandRecord(p.commandTable + std::size_t(c - 1) * command::Size);
}

KeywordRecord KeywordAt(LONG k)
{
    Processor& p = TheProcessor();
    if (k < 1 || k > p.totalKeywordCount)
        return {};
    // Global keyword k is record k + firstKeywordRecord - 1 of the work array, counted from 1.
    // With firstKeywordRecord 5, keyword 1 is at byte offset 4 * keyword::Size.
    return KeywordRecord(
        WorkBytes((std::int64_t{k} + p.firstKeywordRecord - 2) * keyword::Size, keyword::Size));
}

SymbolRecord SymbolAt(LONG s)
{
    if (s < 1 || s > SymbolCount())
        return {};
    // Symbols are the work array's first records, with symbol 1 at offset 0.
    return SymbolRecord(WorkBytes((std::int64_t{s} - 1) * symbol::Size, symbol::Size));
}

std::byte* SymbolTable()
{
    const LONG count = SymbolCount();
    return count > 0 ? WorkBytes(0, static_cast<std::uint32_t>(count) * symbol::Size) : nullptr;
}

ReferenceRecord ReferenceAt(LONG r)
{
    // References below LowestReference, or at referenceEnd and past it, are rejected. Reference r
    // is the r-th record of reference::Size from the work array's start.
    if (r < reference::LowestReference || r >= TheProcessor().referenceEnd)
        return {};
    return ReferenceRecord(WorkBytes((std::int64_t{r} - 1) * reference::Size, reference::Size));
}

std::byte* CellAt(std::int64_t cell)
{
    // Cells are 4-byte words counted from 0 at the work array's start.
    return WorkBytes(cell * 4, 4);
}

ParameterRecord ParameterAt(LONG i)
{
    Processor& p = TheProcessor();
    // i is checked against the table's capacity, not its count. The record's handle is checked
    // against the arena's size before it is resolved.
    if (!p.parameterTable || i < 1 || i > LoadInt32(p.parameterTable + parameter::TableCapacity))
        return {};
    std::int64_t handle = static_cast<std::int64_t>(p.parameterTable - p.arena.base) +
                          parameter::FirstRecord + std::int64_t{i - 1} * parameter::Size;
    if (handle <= 0 || handle > std::int64_t{p.arena.size})
        return {};
    return ParameterRecord(ResolveFarPointer(p.arena, static_cast<FarPointer>(handle), parameter::Size));
}

LONG ParameterCount()
{
    Processor& p = TheProcessor();
    return p.parameterTable ? LoadInt32(p.parameterTable + parameter::TableCount) : 0;
}

LONG SymbolCount()
{
    Processor& p = TheProcessor();
    return p.counts ? LoadInt32(p.counts + counts::Symbols) : 0;
}

LONG PredefinedSymbolCount()
{
    Processor& p = TheProcessor();
    return p.counts ? LoadInt32(p.counts + counts::PredefinedSymbols) : 0;
}

LONG GlobalFirstKeyword(const CommandRecord& command)
{
    return command.FirstKeyword() - TheProcessor().firstKeywordRecord + 1;
}

LONG GoverningCommand(LONG c)
{
    LONG n = TheProcessor().commandCount;
    // A negative instance limit points to the command whose limit and components are shared:
    // command 7 with limit -3, and command 3 with limit 50, give 3. The walk takes at most
    // commandCount + 1 steps, so a cycle gives 0.
    for (LONG step = 0; step <= n; ++step) {
        CommandRecord command = CommandAt(c);
        if (!command)
            return 0;
        if (command.InstanceLimit() >= 0)
            return c;
        c = -command.InstanceLimit();
    }
    return 0;
}

LONG ActiveReference(LONG c)
{
    const auto& active = TheProcessor().activeReferences;
    if (c < 0 || static_cast<std::size_t>(c) >= active.size())
        return 0;
    // A negative stored entry reads as 0.
    return std::max<LONG>(active[static_cast<std::size_t>(c)], 0);
}

LONG ResolveReference(LONG c, LONG r, bool listFlag)
{
    Processor& p = TheProcessor();
    // With the list flag, r = 2 becomes referenceList[2], and that entry is then resolved like any
    // r. 0 gives the first reference; -1 gives the active one when there is a tree and the first
    // otherwise; anything below -1 gives 0.
    if (listFlag && r >= 0 && r < static_cast<LONG>(p.referenceList.size()))
        r = p.referenceList[static_cast<std::size_t>(r)];
    if (r == 0 || r == -1) {
        CommandRecord command = CommandAt(c);
        if (!command)
            return 0;
        if (r == -1 && !p.activeReferences.empty())
            return ActiveReference(c);
        return command.FirstReference();
    }
    return r > 0 ? r : 0;
}

CellValue ReadKeywordCell(LONG c, LONG k, LONG r, int element, int listElement, int blockIndex)
{
    CommandRecord command = CommandAt(c);
    KeywordRecord keyword = KeywordAt(k);
    if (!command || !keyword || blockIndex < 0 || blockIndex > 2)
        return {};
    LONG base = command.FirstReference();
    // As in StorageBaseOf, only a component-holding command takes its base from the reference
    // record.
    if (command.SymbolType() > 0) {
        ReferenceRecord record = ReferenceAt(r);
        if (!record)
            return {};
        base = record.StorageBase();
    }
    bool list = IsListDataType(keyword.DataType());
    // An array element past the value length has no cell. A list element is checked further on
    // against the list's own counts.
    if (!list && (element < 0 || element >= keyword.ValueLength()))
        return {};
    LONG L = command.BlockLength();
    std::int64_t statusCell =
        std::int64_t{ComponentCell(base, command.FirstValueOffset(), keyword.ValuePosition(), 0, L)} +
        (list ? 0 : element);
    // The status, stated and value cells lie one block length L apart, and block 0 is the status
    // cell itself. If any of them is outside the arena, the read is empty.
    std::byte* status = CellAt(statusCell);
    std::byte* stated = CellAt(statusCell + L);
    std::byte* value = CellAt(statusCell + std::int64_t{blockIndex} * L);
    if (!status || !stated || !value)
        return {};
    CellValue result;
    result.status = LoadInt32(status) % StatusModulus;
    // Only statuses from StatusCommandDefault to StatusLinkedExpression, taken after the modulus,
    // count as a value.
    if (result.status < StatusCommandDefault || result.status > StatusLinkedExpression)
        return {};
    if (!list) {
        result.bits = LoadInt32(value);
        return result;
    }
    // A list whose stated cell holds a reserved value has no list to read.
    if (IsReservedBits(LoadInt32(stated)))
        return {};
    // The value cell holds the list's anchor: the defined count sits just before it, the capacity
    // at it and the items after it. With anchor 500, defined 3 and capacity 5, elements 0..2 read
    // cells 501..503 and element 3 is empty. A listElement of -1 reads element 0.
    std::int64_t anchor = LoadInt32(value);
    std::byte* defined = CellAt(anchor - 1);
    std::byte* capacity = CellAt(anchor);
    int e = std::max(listElement, 0);
    if (!defined || !capacity || e >= std::min(LoadInt32(defined), LoadInt32(capacity)))
        return {};
    std::byte* item = CellAt(anchor + 1 + e);
    if (!item)
        return {};
    result.bits = LoadInt32(item);
    return result;
}

} // namespace tessaro
