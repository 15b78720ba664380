/*
 * Finds QENVYN's internal entries in the loaded module and gives the evaluator a bounds-checked
 * view of the processor's tables through the block it is handed. ModelView resolves each table's
 * far pointer against the arena once, when it is built. It resolves the work array anew on every
 * look-up, so an index outside a table gives an empty record or a null cell. Commands point
 * through negative instance limits to the command that governs them. Keywords are numbered
 * globally from the first command's first keyword record, and references and symbols are 1-based
 * records of the work array.
 */
#include "model.h"

#include "qenvyn/qenvyn.h"
#include "win/modules.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace expriva {

using namespace qenvyn;

namespace {

// Both entries stay null until QENVYN.DLL is found loaded; a null entry makes each caller fall
// back to an empty answer.
struct ProcessorEntries {
    void (*arenaView)(ArenaView*) noexcept = nullptr;
    void (*namesChanged)() noexcept = nullptr;
};

ProcessorEntries& Entries()
{
    static ProcessorEntries entries;
    // The look-up is tried again on each call while nothing has been found, so a QENVYN loaded
    // later is still reached; once found, the entries are kept until ForgetProcessor clears them.
    if (!entries.arenaView) {
        if (HINSTANCE qenvyn = GetModuleHandle("QENVYN.DLL")) {
            entries.arenaView = reinterpret_cast<void (*)(ArenaView*) noexcept>(
                GetProcAddress(qenvyn, internal::ArenaViewEntry));
            entries.namesChanged =
                reinterpret_cast<void (*)() noexcept>(GetProcAddress(qenvyn, internal::NamesChangedEntry));
        }
    }
    return entries;
}

} // namespace

ArenaView ProcessorArena()
{
    ArenaView arena;
    if (auto view = Entries().arenaView)
        view(&arena);
    return arena;
}

void TellProcessorNamesChanged()
{
    if (auto namesChanged = Entries().namesChanged)
        namesChanged();
}

void ForgetProcessor()
{
    // With the entries nulled, the next call looks QENVYN up afresh.
    Entries() = {};
}

// The block must lie inside the processor's arena: every handle in it is
// then resolved against that arena, and nothing is read outside it.
ModelView::ModelView(void* blockAddress)
{
    ArenaView arena = ProcessorArena();
    if (!arena.base || !blockAddress)
        return;
    auto at = reinterpret_cast<std::uintptr_t>(blockAddress);
    auto base = reinterpret_cast<std::uintptr_t>(arena.base);
    // The offset test comes first so that the subtraction after it cannot wrap: the block must
    // start inside the arena and its whole block::Size bytes must fit before the arena's end. Any
    // failure leaves the view empty and false.
    if (at < base || at - base > arena.size || arena.size - (at - base) < block::Size)
        return;
    m_arena = arena;
    m_block = ProcessorBlock(static_cast<std::byte*>(blockAddress));
    // A negative command count counts as 0, and if the command table does not resolve for all its
    // records the count drops to 0 as well, so Command refuses every index.
    std::int32_t n = std::max(m_block.Int32(block::CommandCount), 0);
    m_commandTable = Table(block::CommandTable, static_cast<std::uint32_t>(n) * command::Size);
    m_commandCount = m_commandTable ? n : 0;
    m_counts = Table(block::Counts, counts::Size);
    m_reserved = Table(block::ReservedValues, ReservedValueTableSize);
    m_parameters = Table(block::ParameterTable, parameter::FirstRecord);
    m_listSpace = Table(block::ListSpace, listspace::Size);
    // The work array is kept as a far pointer and resolved on each access by WorkBytes, for the
    // size of the record asked for.
    m_work = static_cast<FarPointer>(m_block.Int32(block::WorkArray));
    if (m_commandCount > 0) {
        CommandRecord first = Command(1);
        CommandRecord last = Command(m_commandCount);
        m_firstKeywordRecord = first.FirstKeyword();
        // Keywords are counted from the first command's first record to the end of the last
        // command's: a first record of 10, and a last command starting at 40 with 5 keywords, give
        // 35.
        m_totalKeywords = last.FirstKeyword() + last.KeywordCount() - first.FirstKeyword();
    }
}

std::byte* ModelView::Table(std::size_t field, std::uint32_t bytes) const
{
    return ResolveFarPointer(m_arena, static_cast<FarPointer>(m_block.Int32(field)), bytes);
}

std::byte* ModelView::WorkBytes(std::int64_t offset, std::uint32_t bytes) const
{
    if (m_work == 0 || offset < 0)
        return nullptr;
    // The sum is formed in 64 bits and refused past 32 bits, so a large offset cannot wrap round
    // to a low handle.
    std::int64_t handle = std::int64_t{m_work} + offset;
    if (handle > UINT32_MAX)
        return nullptr;
    return ResolveFarPointer(m_arena, static_cast<FarPointer>(handle), bytes);
}

CommandRecord ModelView::Command(std::int32_t c) const
{
    if (!m_commandTable || c < 1 || c > m_commandCount)
        return {};
    return CommandRecord(m_commandTable + std::size_t(c - 1) * command::Size);
}

std::int32_t ModelView::Governing(std::int32_t c) const
{
    // At most commandCount + 1 links are followed, so a cycle of negative limits ends with 0.
    // Command 3 with limit -1 and command 1 with limit 5 both give 1.
    for (std::int32_t step = 0; step <= m_commandCount; ++step) {
        CommandRecord record = Command(c);
        if (!record)
            return 0;
        if (record.InstanceLimit() >= 0)
            return c;
        c = -record.InstanceLimit();
    }
    return 0;
}

KeywordRecord ModelView::Keyword(std::int32_t k) const
{
    if (k < 1 || k > m_totalKeywords)
        return {};
    // Global keyword k is work record m_firstKeywordRecord + k - 1, counting from 1: with the
    // first record at 10, keyword 1 lies 9 records (9 * keyword::Size bytes) into the work array.
    return KeywordRecord(
        WorkBytes((std::int64_t{k} + m_firstKeywordRecord - 2) * keyword::Size, keyword::Size));
}

std::int32_t ModelView::FirstKeyword(const CommandRecord& command) const
{
    return command.FirstKeyword() - m_firstKeywordRecord + 1;
}

bool ModelView::OwnsKeyword(const CommandRecord& command, std::int32_t k) const
{
    std::int64_t first = FirstKeyword(command);
    // A command's keywords span all its sets: a first index of 11, with 10 keywords and 3 sets,
    // owns 11 to 40, capped by the model's total.
    return k >= first && k < first + std::int64_t{command.KeywordCount()} * command.KeywordSets() &&
           k <= m_totalKeywords;
}

SymbolRecord ModelView::Symbol(std::int32_t s) const
{
    if (s < 1 || s > SymbolCount())
        return {};
    return SymbolRecord(WorkBytes((std::int64_t{s} - 1) * symbol::Size, symbol::Size));
}

std::int32_t ModelView::SymbolCount() const
{
    return m_counts ? LoadInt32(m_counts + counts::Symbols) : 0;
}

ReferenceRecord ModelView::Reference(std::int32_t r) const
{
    if (r < reference::LowestReference)
        return {};
    return ReferenceRecord(WorkBytes((std::int64_t{r} - 1) * reference::Size, reference::Size));
}

bool ModelView::IsComponentOf(std::int32_t c, std::int32_t r) const
{
    CommandRecord governing = Command(Governing(c));
    if (!governing || governing.SymbolType() <= 0)
        return false;
    std::int64_t first = governing.FirstReference();
    // A reference counts only inside the governing command's range of instances, and only when its
    // record resolves.
    return first >= reference::LowestReference && r >= first && r < first + governing.InstanceCount() &&
           Reference(r);
}

bool ModelView::ComponentOfSymbol(std::int32_t s, std::int32_t& c, std::int32_t& r) const
{
    SymbolRecord symbol = Symbol(s);
    if (!symbol || symbol.Type() <= 0)
        return false;
    // The outputs are the loop variables themselves, so on false they carry no meaning.
    for (c = 1; c <= m_commandCount; ++c) {
        CommandRecord command = Command(c);
        if (Governing(c) != c || command.SymbolType() != symbol.Type())
            continue;
        for (r = command.FirstReference(); r < command.FirstReference() + command.InstanceCount(); ++r)
            if (IsComponentOf(c, r) && Reference(r).Symbol() == s)
                return true;
    }
    return false;
}

std::byte* ModelView::Cell(std::int64_t i) const
{
    return WorkBytes(i * 4, 4);
}

bool ModelView::IsReserved(std::int32_t bits) const
{
    if (!m_reserved)
        return false;
    // Reserved values are matched by their bits, not compared as floats.
    for (int i = 0; i < 4; ++i)
        if (LoadInt32(m_reserved + 4 * i) == bits)
            return true;
    return false;
}

bool ModelView::IsReportSubjectType(std::int32_t type) const
{
    const std::byte* count = Table(block::HourlySubjectCount, 4);
    std::int32_t rows = count ? LoadInt32(count) : 0;
    // The subject table is resolved only when the count word gives it rows, and for exactly that
    // many.
    const std::byte* table =
        rows > 0 ? Table(block::HourlySubjects, static_cast<std::uint32_t>(rows) * hourlysubject::Size)
                 : nullptr;
    for (std::int32_t i = 0; table && i < rows; ++i)
        if (LoadInt32(table + std::size_t(i) * hourlysubject::Size + hourlysubject::SymbolType) == type)
            return true;
    return false;
}

} // namespace expriva
