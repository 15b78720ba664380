/*
 * Builds and keeps a model in an arena laid out from a vocabulary. Start reserves the arena, makes
 * the per-table handles, writes the processor block and calls Reset. Reset clears every table,
 * optionally keeping the last model's component symbols, references and storage, then writes the
 * command, keyword and predefined symbol records and the command defaults. CreateComponent takes
 * the next reference of its command, a storage slot and a symbol for the name, then fills the
 * storage from cached images of the default storage. User names are found through an
 * open-addressing table rebuilt from the symbol table.
 */
#include "model.h"

#include "short_word.h"

#include "keyvant/units.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace qenvyn {

namespace {

using keyvant::internal::DefaultKind;
using keyvant::internal::Vocabulary;
namespace kv = keyvant::internal;

// These are the statuses of a value the component got for itself, from a library, an entry or a
// link, plain or as an expression. A fill that keeps own values leaves cells with these statuses
// alone.
bool KeepsOwnValue(std::int32_t status)
{
    return status == StatusLibrary || status == StatusLibraryExpression || status == StatusEntered ||
           status == StatusEnteredExpression || status == StatusLinked || status == StatusLinkedExpression;
}

// The word is compared as a float against the four reserved values. A list cell therefore keeps a
// reserved marker, and any other value is replaced.
bool IsReservedBits(std::int32_t bits)
{
    float value = std::bit_cast<float>(bits);
    return std::find(std::begin(ReservedValues), std::end(ReservedValues), value) != std::end(ReservedValues);
}

// A U-name the processor accepts: not blank, no quote (it could not be
// written back), no control characters.
bool AcceptableName(std::string_view field)
{
    std::string_view name = TrimmedText(field);
    return !name.empty() && IsWritableText(name);
}

// The hash a name field is indexed by: that of the name without its
// trailing blanks, which the reader has at hand for every U-name it reads.
std::uint32_t FieldHash(std::string_view field)
{
    // Only the low 32 bits are kept, as CreateComponent keeps of the hash it is given, so both
    // reach the same table entries.
    return static_cast<std::uint32_t>(NameHash(TrimmedText(field)));
}

} // namespace

// The length is mixed in first. Each eight-byte word is then multiplied in and folded, and a final
// fold and multiply spread the bits. Example: a 13-character name takes one full word, then its
// last five characters as a second.
std::uint64_t NameHash(std::string_view name)
{
    // Eight characters at a time: a name field is hashed in four steps
    // instead of thirty-two.
    constexpr std::uint64_t Multiplier = 0x9e3779b97f4a7c15ull;
    std::uint64_t hash = 14695981039346656037ull ^ name.size();
    const char* at = name.data();
    std::size_t left = name.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    }
    if (left > 0) {
        // The last one to seven characters as one word.
        const std::uint64_t word = ShortWord(at, left);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

bool Model::Start(const Vocabulary& vocabulary)
{
    // Release runs first, so a failed layout or reservation leaves the model with no layout. The
    // new layout is kept only once the arena is reserved.
    Release();
    Layout layout;
    if (!ComputeLayout(vocabulary, layout) || !m_arena.Reserve(layout.arenaBytes))
        return false;
    m_layout = std::move(layout);
    m_vocabulary = &vocabulary;
    // The table handles and the block must exist before Reset writes records through them.
    MakeTables();
    WriteBlock();
    // Every command's defaults are written next, all in one region: its
    // pages come in at one call rather than a fault each.
    const std::uint64_t defaults = m_layout.workArray + std::uint64_t(m_layout.defaultsFirstCell) * 4;
    PopulateForWriting(m_arena.At(static_cast<std::uint32_t>(defaults)),
                       std::uint64_t(m_layout.defaultsEndCell - m_layout.defaultsFirstCell) * 4);
    Reset();
    return true;
}

void Model::MakeTables()
{
    // Each governing command with room gets three tables: its first-run slots, its other slots and
    // its reference range. Entry 0 and all other commands keep empty tables. CreateComponent
    // prepares new records through these tables.
    const std::uint64_t work = m_layout.workArray;
    m_storageTables.assign(std::size_t(m_layout.commandCount) + 1, {});
    m_otherStorageTables.assign(std::size_t(m_layout.commandCount) + 1, {});
    m_referenceTables.assign(std::size_t(m_layout.commandCount) + 1, {});
    for (int g = 1; g <= m_layout.commandCount; ++g) {
        const CommandLayout& place = m_layout.Command(g);
        if (place.governing != g || place.referenceCount <= 0)
            continue;
        const std::uint64_t first = work + std::uint64_t(place.firstSlotsCell) * 4;
        const std::uint64_t other = work + std::uint64_t(place.otherSlotsCell) * 4;
        m_storageTables[std::size_t(g)] =
            Arena::MakeTable(first, first + std::uint64_t(place.firstSlots) * place.storageStride * 4);
        m_otherStorageTables[std::size_t(g)] = Arena::MakeTable(
            other, other + std::uint64_t(place.slots - place.firstSlots) * place.storageStride * 4);
        // References are numbered from 1: reference r lies (r - 1) records into the work array, so
        // a range starting at 5 begins four records in.
        const std::uint64_t references = work + std::uint64_t(place.firstReference - 1) * reference::Size;
        m_referenceTables[std::size_t(g)] =
            Arena::MakeTable(references, references + std::uint64_t(place.referenceCount) * reference::Size);
    }
    // The symbol table covers only user symbols, from past the predefined ones up to the capacity.
    m_symbolTable = Arena::MakeTable(work + std::uint64_t(m_layout.predefinedSymbols) * symbol::Size,
                                     work + std::uint64_t(m_layout.symbolCapacity) * symbol::Size);
    m_geometryTable = Arena::MakeTable(work + std::uint64_t(m_layout.geometryFirstCell) * 4,
                                       work + std::uint64_t(m_layout.geometryEndCell) * 4);
}

void Model::Release()
{
    // m_metric is not touched, so the units survive into the next Start.
    m_arena.Release();
    m_layout = Layout{};
    m_storageTables.clear();
    m_otherStorageTables.clear();
    m_referenceTables.clear();
    m_symbolTable = {};
    m_geometryTable = {};
    m_vocabulary = nullptr;
    m_userNames.clear();
    m_userNameCount = 0;
    m_slotsHandedOut.clear();
    m_kept = {};
    m_defaultImages.clear();
    m_predefinedTypes.clear();
    m_typeAsked = {};
    m_geometryErrors.clear();
    m_refusedLines = 0;
    m_lastRange = {};
}

bool Model::HasComponents() const
{
    // Commands with a negative limit are not counted; one instance of any other command is enough.
    for (int c = 1; c <= m_layout.commandCount; ++c)
        if (Command(c).InstanceLimit() >= 0 && Command(c).InstanceCount() > 0)
            return true;
    return false;
}

void Model::WriteBlock()
{
    ProcessorBlock b = Block();
    b.SetInt32(block::CommandCount, m_layout.commandCount);
    // Offsets go into 32-bit fields; ComputeLayout refuses layouts that would not fit.
    b.SetInt32(block::CommandTable, static_cast<std::int32_t>(m_layout.commandTable));
    b.SetInt32(block::Counts, static_cast<std::int32_t>(m_layout.counts));
    b.SetInt32(block::WorkArray, static_cast<std::int32_t>(m_layout.workArray));
    b.SetInt32(block::UnitFlags, static_cast<std::int32_t>(m_layout.unitFlags));
    b.SetInt32(block::ReservedValues, static_cast<std::int32_t>(m_layout.reservedValues));
    b.SetInt32(block::LibraryTable, static_cast<std::int32_t>(m_layout.libraryTable));
    b.SetInt32(block::ParameterTable, static_cast<std::int32_t>(m_layout.parameterTable));
    b.SetInt32(block::ListSpace, static_cast<std::int32_t>(m_layout.listSpace));
    b.SetInt32(block::HourlySubjectCount, static_cast<std::int32_t>(m_layout.hourlyCount));
    b.SetInt32(block::HourlySubjects, static_cast<std::int32_t>(m_layout.hourlySubjects));
    b.SetInt32(block::LibraryLinks, static_cast<std::int32_t>(m_layout.libraryLinks));
    b.SetInt32(block::LibraryLinkCounts, static_cast<std::int32_t>(m_layout.libraryLinkCounts));
}

void Model::Reset(bool keepStorage)
{
    if (!Started())
        return;
    // Leftovers of an earlier keep are cleared first, while the counts and handed-out slots of the
    // components made since are still in place.
    ClearKeptStorage();
    // The block, the unit flags the caller set and the library table the
    // editor fills stay; every table of the model starts empty.
    m_clearedRegions.assign(
        {{m_layout.counts, counts::Size},
         {m_layout.listSpace, listspace::Size},
         {m_layout.hourlyCount, 4},
         {m_layout.libraryLinkCounts, librarylink::CountsSize},
         {m_layout.commandTable, std::uint64_t{command::Size} * m_layout.commandCount},
         {m_layout.parameterTable, parameter::FirstRecord},
         {m_layout.libraryLinks, std::uint64_t{librarylink::Size} * m_layout.libraryLinkCapacity}});
    // The work array, but for what is kept of the last model's components:
    // their symbols, references and storage, each table from its start.
    m_kept = {};
    m_keptRegions.clear();
    const auto keep = [&](std::uint64_t offset, std::uint64_t bytes) {
        m_keptRegions.push_back({static_cast<std::uint32_t>(offset), bytes});
    };
    const std::uint64_t work = m_layout.workArray;
    // The symbol count and handed-out slots are read here, before the counts region is cleared and
    // m_slotsHandedOut is reset below. The symbols, references and slots up to them are kept.
    if (keepStorage) {
        m_kept.references.assign(std::size_t(m_layout.commandCount) + 1, 0);
        m_kept.slots.assign(std::size_t(m_layout.commandCount) + 1, 0);
        const std::int32_t symbols =
            std::min(LoadInt32(m_arena.At(m_layout.counts) + counts::Symbols), m_layout.symbolCapacity);
        if (symbols > m_layout.predefinedSymbols) {
            m_kept.symbols = symbols;
            keep(work + std::uint64_t(m_layout.predefinedSymbols) * symbol::Size,
                 std::uint64_t(symbols - m_layout.predefinedSymbols) * symbol::Size);
        }
        for (int g = 1; g <= m_layout.commandCount; ++g) {
            const CommandLayout& place = m_layout.Command(g);
            if (place.governing != g || place.referenceCount <= 0)
                continue;
            // Only live references are kept, up to the layout's room.
            const std::int32_t references = std::clamp(Command(g).InstanceCount(), 0, place.referenceCount);
            if (references > 0) {
                m_kept.references[std::size_t(g)] = references;
                keep(work + std::uint64_t(place.firstReference - 1) * reference::Size,
                     std::uint64_t(references) * reference::Size);
            }
            const std::int32_t slots = std::min(m_slotsHandedOut[std::size_t(g)], place.referenceCount);
            if (slots > 0) {
                m_kept.slots[std::size_t(g)] = slots;
                place.ForEachSlotRun(0, slots, [&](std::int64_t cell, std::int64_t cells) {
                    keep(work + std::uint64_t(cell) * 4, std::uint64_t(cells) * 4);
                });
            }
        }
        // Sorting by offset lets the gaps between kept regions be found in one pass.
        std::sort(m_keptRegions.begin(), m_keptRegions.end(),
                  [](const Arena::Region& a, const Arena::Region& b) { return a.offset < b.offset; });
    }
    // The tables of the layout do not overlap: what lies between the kept
    // regions is cleared.
    std::uint64_t from = work;
    // Example: a work array of [0, 1000) with kept regions [100, 200) and [300, 350) clears [0,
    // 100), [200, 300) and [350, 1000).
    for (const Arena::Region& kept : m_keptRegions) {
        if (kept.offset > from)
            m_clearedRegions.push_back({static_cast<std::uint32_t>(from), kept.offset - from});
        from = std::max<std::uint64_t>(from, kept.offset + kept.bytes);
    }
    const std::uint64_t workEnd = work + m_layout.workArrayBytes;
    if (workEnd > from)
        m_clearedRegions.push_back({static_cast<std::uint32_t>(from), workEnd - from});
    // The default storage is cleared with the rest, user defaults included, and is written again
    // below.
    m_arena.Clear(m_clearedRegions);
    ClearUserNames();
    m_namesStale = false;
    // Slots are handed out again from 0 in every command, kept ones first, which is why
    // CreateComponent consults m_kept.
    m_slotsHandedOut.assign(std::size_t(m_layout.commandCount) + 1, 0);
    m_predefinedTypes.clear();
    m_typeAsked = {};
    m_geometryNext = m_layout.geometryFirstCell;
    m_geometryErrors.clear();
    m_refusedLines = 0;
    // These are the sorted distinct types of the predefined symbols, used by the binary search in
    // FindOrAddSymbol.
    for (const auto& symbol : m_vocabulary->symbols)
        m_predefinedTypes.push_back(symbol.type);
    std::sort(m_predefinedTypes.begin(), m_predefinedTypes.end());
    m_predefinedTypes.erase(std::unique(m_predefinedTypes.begin(), m_predefinedTypes.end()),
                            m_predefinedTypes.end());

    for (int i = 0; i < 4; ++i)
        StoreFloat(m_arena.At(m_layout.reservedValues) + 4 * i, ReservedValues[i]);
    // The list space is handed out upward from listFirstCell, with listEndCell as its capacity.
    StoreInt32(m_arena.At(m_layout.listSpace) + listspace::NextFree, m_layout.listFirstCell);
    StoreInt32(m_arena.At(m_layout.listSpace) + listspace::Capacity, m_layout.listEndCell);
    StoreInt32(m_arena.At(m_layout.hourlyCount), m_layout.hourlyRows);
    for (int row = 0; row < m_layout.hourlyRows; ++row) {
        const auto& subject = m_vocabulary->hourlySubjects[static_cast<std::size_t>(row)];
        std::byte* at = m_arena.At(m_layout.hourlySubjects) + std::size_t(row) * hourlysubject::Size;
        StoreInt32(at + hourlysubject::SymbolType, subject.symbolType);
        StoreInt32(at + hourlysubject::SeriesCount, subject.seriesCount);
    }
    StoreInt32(m_arena.At(m_layout.parameterTable) + parameter::TableCapacity, m_layout.parameterCapacity);
    StoreInt32(m_arena.At(m_layout.libraryLinkCounts) + librarylink::CountsCapacity,
               m_layout.libraryLinkCapacity);
    // The order matters: the component defaults written last read the command and keyword records
    // and the default cells written before them.
    WriteCommands();
    WriteKeywords();
    WriteSymbols();
    WriteDefaults();
}

void Model::WriteCommands()
{
    for (const auto& command : m_vocabulary->commands) {
        // An alias takes its keyword numbers and type indicator from the command KeywordOwner
        // gives.
        const CommandLayout& place = m_layout.Command(command.index);
        const auto& owner = m_vocabulary->KeywordOwner(command);
        CommandRecord record = Command(command.index);
        record.SetText(command::Name, command::NameWidth, command.name);
        record.SetText(command::ShortName, command::ShortNameWidth, command.shortName);
        // The first keyword is stored as an absolute record number, and readers subtract
        // firstKeywordRecord - 1 again. Example: f = 10 and keyword 3 give 12.
        record.SetInt32(command::FirstKeyword, owner.firstKeyword + m_layout.firstKeywordRecord - 1);
        record.SetInt32(command::KeywordCount, owner.keywordsPerSet);
        record.SetInt32(command::SymbolType, command.symbolType);
        record.SetInt32(command::InstanceLimit, command.instanceLimit);
        record.SetInt32(command::FirstReference, place.firstReference);
        // Stored from 1; readers subtract 1 to get the cell.
        record.SetInt32(command::DefaultStorage, place.defaultCell + 1);
        record.SetInt32(command::BlockLength, place.blockLength);
        // A component's value cells start after its geometry slots.
        record.SetInt32(command::FirstValueOffset, GeometrySlots);
        record.SetInt32(command::LinkCode, command.linkCode);
        record.SetInt32(command::ParentLinkCode, command.parentLinkCode);
        record.SetInt32(command::DefaultBlockLength, place.blockLength);
        record.SetInt32(command::TypeIndicator, owner.typeIndicator);
    }
}

void Model::WriteKeywords()
{
    // The keyword records the default images were made from change: each
    // is made again when next used, in the room it has.
    m_defaultImages.resize(std::size_t(m_layout.commandCount) + 1);
    // Images are only marked stale, not freed, so their buffers are reused when they are made
    // again.
    for (auto& images : m_defaultImages)
        for (DefaultImage& image : images) {
            image.made = false;
            image.comparedInHold = 0;
        }
    for (const auto& keyword : m_vocabulary->keywords) {
        KeywordRecord record = Keyword(keyword.index);
        record.SetText(0, 16, keyword.name);
        record.SetInt32(keyword::Units, keyword.units);
        record.SetInt32(keyword::DataType, keyword.dataType);
        record.SetInt32(keyword::ValueLength, keyword.valueLength);
        // Example: a minimum of 0 and a maximum of 0.4 are converted, since 0.4 rounds up to 1; a
        // minimum and maximum of 0 are written as they are.
        if (IsNumberDataType(keyword.dataType)) {
            // Limits of 0 and 0 check nothing, in either system.
            bool limited = std::ceil(keyword.minimum) != 0.0f || std::ceil(keyword.maximum) != 0.0f;
            record.SetFloat(keyword::Minimum,
                            limited ? InModelUnits(keyword.units, keyword.minimum) : keyword.minimum);
            record.SetFloat(keyword::Maximum,
                            limited ? InModelUnits(keyword.units, keyword.maximum) : keyword.maximum);
        } else {
            // For a symbol keyword the minimum holds its symbol type. For a text keyword it holds
            // the cells the text takes at four characters each, so 10 characters take 3. The
            // maximum holds the library code.
            if (IsSymbolDataType(keyword.dataType))
                record.SetInt32(keyword::Minimum, keyword.symbolType);
            else if (IsTextDataType(keyword.dataType))
                record.SetInt32(keyword::Minimum, (keyword.textLength + 3) / 4);
            record.SetInt32(keyword::Maximum, keyword.libraryCode);
        }
        record.SetInt32(keyword::ValuePosition, keyword.valuePosition);
        record.SetInt32(keyword::Subtypes, keyword.packedSubtypes);
    }
}

void Model::WriteSymbols()
{
    for (const auto& symbol : m_vocabulary->symbols) {
        SymbolRecord record = Symbol(symbol.index);
        record.SetText(symbol::Name, symbol::NameWidth, symbol.name);
        record.SetInt32(symbol::Type, symbol.type);
        record.SetInt32(symbol::Value, symbol.value);
        // A mark of 1 means the symbol is free. FindOrAddSymbol negates it when a component takes
        // the symbol, so each predefined symbol names at most one component.
        record.SetInt32(symbol::PredefinedMark, 1);
    }
    std::byte* counts = m_arena.At(m_layout.counts);
    // User symbols are numbered after the predefined ones.
    StoreInt32(counts + counts::Symbols, m_layout.predefinedSymbols);
    StoreInt32(counts + counts::SecondSymbolBound, m_layout.predefinedSymbols);
    StoreInt32(counts + counts::PredefinedSymbols, m_layout.predefinedSymbols);
}

void Model::WriteDefaults(bool unitsChanged)
{
    for (const auto& command : m_vocabulary->commands) {
        if (command.IsAlias())
            continue;
        const CommandLayout& place = m_layout.Command(command.index);
        for (int set = 1; set <= command.keywordSets; ++set) {
            // Each keyword set takes DefaultBlocks blocks of L cells: statuses start at the set's
            // first cell and values L later. WriteComponentDefaults also looks 2L later for user
            // defaults.
            std::int32_t setCell = place.defaultCell + (set - 1) * DefaultBlocks * place.blockLength;
            for (int i = 0; i < command.keywordsPerSet; ++i) {
                // Keyword i of set s is keyword firstKeyword + (s - 1) x keywordsPerSet + i. A
                // keyword that is not found writes nothing.
                const auto* keyword =
                    m_vocabulary->KeywordAt(command.firstKeyword + (set - 1) * command.keywordsPerSet + i);
                // Only number defaults depend on the units.
                if (keyword && (!unitsChanged || (keyword->defaultValue.kind == DefaultKind::Number &&
                                                  IsNumberDataType(keyword->dataType))))
                    WriteDefault(*keyword, setCell, place.blockLength);
            }
        }
        // The single instance of a command without named components starts
        // with its defaults; in new units it keeps what it was given.
        if (command.symbolType <= 0)
            FillComponentDefaults(command.index, 0, unitsChanged);
    }
}

// The command default of one keyword: status words in the first block, values
// in the second (the low 16 bits of a status word are the status).
void Model::WriteDefault(const kv::Keyword& keyword, std::int32_t setCell, std::int32_t blockLength)
{
    // valuePosition counts from 1 within the block. A list keyword takes one cell whatever its
    // value length.
    std::int32_t statusCell = setCell + keyword.valuePosition - 1;
    std::int32_t valueCell = statusCell + blockLength;
    const kv::DefaultValue& value = keyword.defaultValue;
    int cells = IsListDataType(keyword.dataType) ? 1 : keyword.valueLength;
    std::int32_t status =
        value.kind == DefaultKind::Expression ? StatusCommandDefaultExpression : StatusCommandDefault;
    for (int i = 0; i < cells; ++i) {
        StoreInt32(Cell(statusCell + i), status);
        std::byte* at = Cell(valueCell + i);
        switch (value.kind) {
        case DefaultKind::Symbol:
            StoreInt32(at, value.symbol);
            break;
        case DefaultKind::Text:
            // Cell i holds the text from character 4i, so "ABCDEFG" over two cells gives "ABCD"
            // and "EFG". A cell past the text gets the empty remainder.
            StoreText(at, 4,
                      std::string_view(value.text).substr(std::min<std::size_t>(value.text.size(), 4u * i)));
            break;
        case DefaultKind::Expression:
            StoreInt32(at, 0); // the evaluator registers its handle
            break;
        default:
            // A text keyword without a text default gets its number in the first cell only and
            // empty text in the cells after it.
            if (IsTextDataType(keyword.dataType) && i > 0)
                StoreText(at, 4, {});
            else if (value.kind == DefaultKind::Number && IsNumberDataType(keyword.dataType))
                StoreFloat(at, InModelUnits(keyword.units, value.number));
            else
                StoreFloat(at, value.number);
            break;
        }
    }
}

float Model::InModelUnits(int unitsIndex, float metric) const
{
    // Vocabulary values are metric; in English units they are converted by their units index.
    return m_metric ? metric : static_cast<float>(keyvant::units::ToEnglish(unitsIndex, metric));
}

void Model::SetMetric(bool metric)
{
    if (metric == m_metric)
        return;
    m_metric = metric;
    // Before Start only the flag changes; Reset later writes the records in the units then set.
    if (!Started())
        return;
    // The limits and the commands' own number defaults in the new units;
    // defaults given by the model (SET-DEFAULT) are its own and stay.
    WriteKeywords();
    WriteDefaults(true);
}

int Model::TypedKeywordSetOf(const CommandRecord& command, std::int32_t storageBase) const
{
    int sets = command.KeywordSets();
    // The command's first keyword is the one read to choose the set.
    KeywordRecord type = Keyword(command.FirstKeyword() - m_layout.firstKeywordRecord + 1);
    std::int32_t statusCell = ComponentCell(storageBase, command.FirstValueOffset(), type.ValuePosition(), 0,
                                            command.BlockLength());
    std::int32_t status = LoadInt32(Cell(statusCell)) % StatusModulus;
    // Only statuses from command default to linked expression count. Any other status, such as an
    // unset cell, gives set 1.
    if (status < StatusCommandDefault || status > StatusLinkedExpression)
        return 1;
    // The cell two blocks on holds a symbol number, and that symbol's value is the set when it
    // lies in 1..sets. Example: value 2 of a three-set command gives set 2, while 0 or 4 give set
    // 1.
    std::int32_t s = LoadInt32(Cell(statusCell + 2 * command.BlockLength()));
    std::int32_t symbols = LoadInt32(m_arena.At(m_layout.counts) + counts::Symbols);
    if (s < 1 || s > std::min(symbols, m_layout.symbolCapacity))
        return 1;
    std::int32_t value = Symbol(s).Value();
    return value >= 1 && value <= sets ? value : 1;
}

void Model::ClearKeptStorage()
{
    // Each table was written from its start by the components made since:
    // what lies beyond them of the last model's is cleared.
    if (m_kept.symbols > 0) {
        // Example: with 100 predefined symbols, 150 kept and 120 made since, symbols 121 to 150
        // are zeroed.
        const std::int32_t made = std::clamp(LoadInt32(m_arena.At(m_layout.counts) + counts::Symbols),
                                             m_layout.predefinedSymbols, m_layout.symbolCapacity);
        if (m_kept.symbols > made)
            std::memset(Symbol(made + 1).data(), 0, std::size_t(m_kept.symbols - made) * symbol::Size);
    }
    // m_kept.references is empty unless the last Reset kept storage, so otherwise nothing runs
    // here.
    for (std::size_t g = 1; g < m_kept.references.size(); ++g) {
        const CommandLayout& place = m_layout.Command(static_cast<int>(g));
        const std::int32_t made =
            std::clamp(Command(static_cast<int>(g)).InstanceCount(), 0, place.referenceCount);
        if (m_kept.references[g] > made)
            std::memset(Reference(place.firstReference + made).data(), 0,
                        std::size_t(m_kept.references[g] - made) * reference::Size);
        // Slots handed out since the Reset were rewritten by their components. Kept slots past
        // them are zeroed, one run at a time.
        const std::int32_t taken = m_slotsHandedOut[g];
        if (m_kept.slots[g] > taken)
            place.ForEachSlotRun(taken, m_kept.slots[g], [&](std::int64_t cell, std::int64_t cells) {
                std::memset(Cell(cell), 0, std::size_t(cells) * 4);
            });
    }
    m_kept = {};
}

bool Model::FillComponentDefaults(int c, std::int32_t r, bool keepOwnValues, bool zeroed)
{
    if (!Started() || c < 1 || c > m_layout.commandCount)
        return false;
    // An alias fills the storage of its governing command.
    int g = m_layout.Command(c).governing;
    CommandRecord command = Command(g);
    const CommandLayout& place = m_layout.Command(g);
    std::int32_t base = 0;
    // A command with named components needs a live reference. One without uses the record's
    // FirstReference as the storage cell of its single instance.
    if (command.SymbolType() > 0) {
        if (!IsLiveReferenceOf(r, g))
            return false;
        base = Reference(r).StorageBase();
    } else {
        base = command.FirstReference();
    }
    std::int32_t L = command.BlockLength();
    // The block length and the room come from the layout, whatever the
    // record says now.
    std::int64_t slots = command.SymbolType() > 0 ? place.referenceCount : 1;
    const std::int64_t slot = place.SlotOf(base);
    // This fails when the record's block length no longer matches the layout, or when the base is
    // not the start of a slot within the room.
    if (L != place.blockLength || slot < 0 || slot >= slots)
        return false;
    if (keepOwnValues) {
        // Writes straight into the live storage without a room bound, leaving values the component
        // set for itself, as WriteDefaults does when the units change.
        WriteComponentDefaults(g, KeywordSetOf(command, base), Cell(base), INT64_MAX, true);
        return true;
    }
    // The storage is filled as from zeros, where a TYPE chooses no set: what
    // the keywords write into it is the same for every component while its
    // command's defaults stand.
    constexpr int set = 1;
    const std::size_t storageBytes = std::size_t(ComponentBlocks * L) * 4;
    const auto clearAndWrite = [&] {
        // zeroed says the storage holds only zeros already, so the clear is skipped.
        if (!zeroed)
            std::memset(Cell(base), 0, storageBytes);
        WriteComponentDefaults(g, set, Cell(base), INT64_MAX, false);
    };
    const std::byte* defaults = Cell(command.DefaultStorage() - 1 + (set - 1) * DefaultBlocks * L);
    const std::size_t defaultBytes = std::size_t(DefaultBlocks * L) * 4;
    // A command without an image list is written directly.
    if (std::size_t(g) >= m_defaultImages.size()) {
        clearAndWrite();
        return true;
    }
    auto& images = m_defaultImages[std::size_t(g)];
    // Each set has one cached image, holding the default cells it was made from and the storage
    // they produced.
    auto image =
        std::find_if(images.begin(), images.end(), [](const DefaultImage& i) { return i.set == set; });
    if (image == images.end()) {
        image = images.emplace(images.end());
        image->set = set;
    }
    // While defaults are held, an image is compared once per hold, and later fills in the same
    // hold reuse it without the memcmp.
    const bool compared = m_defaultsHeld && image->comparedInHold == m_holds;
    // The image is remade when it was never made, after WriteKeywords marked it stale, or when the
    // default cells differ from its copy.
    if (!compared && (!image->made || image->defaults.size() != defaultBytes ||
                      std::memcmp(image->defaults.data(), defaults, defaultBytes) != 0)) {
        image->defaults.assign(defaults, defaults + defaultBytes);
        image->storage.assign(storageBytes, std::byte{0});
        // fits is false when a keyword's cells fall outside the image; each fill then writes the
        // storage directly.
        image->fits = WriteComponentDefaults(g, set, image->storage.data(), ComponentBlocks * L, false);
        image->made = true;
    }
    if (m_defaultsHeld)
        image->comparedInHold = m_holds;
    if (image->fits)
        std::memcpy(Cell(base), image->storage.data(), storageBytes); // the whole storage
    else
        clearAndWrite();
    return true;
}

bool Model::WriteComponentDefaults(int g, int set, std::byte* storage, std::int64_t room,
                                   bool keepOwnValues) const
{
    CommandRecord command = Command(g);
    std::int32_t L = command.BlockLength();
    std::int32_t setCell = command.DefaultStorage() - 1 + (set - 1) * DefaultBlocks * L;
    std::int32_t first =
        command.FirstKeyword() - m_layout.firstKeywordRecord + 1 + (set - 1) * command.KeywordCount();
    std::int32_t offset = command.FirstValueOffset();
    // The bounds check runs only for a bounded room, so INT64_MAX writes into live storage
    // unchecked.
    for (std::int32_t k = first; room < INT64_MAX && k < first + command.KeywordCount(); ++k) {
        KeywordRecord keyword = Keyword(k);
        bool list = IsListDataType(keyword.DataType());
        // Its cells, and the default cells they come from, within the room.
        std::int64_t firstPosition = keyword.ValuePosition() - 1;
        std::int64_t lastPosition = firstPosition + (list ? 0 : keyword.ValueLength() - 1);
        // Every cell and its copy two blocks on must lie within the block and the room. Example:
        // with L = 10, offset 3 and a keyword at position 8 of length 3, positions reach 9, so 3 +
        // 9 + 20 = 32 must be below the room.
        if (firstPosition < 0 || offset < 0 || lastPosition >= L ||
            std::int64_t{offset} + lastPosition + 2 * std::int64_t{L} >= room)
            return false;
    }
    // Component cells are addressed in storage, which may be an image buffer, and are offset by
    // FirstValueOffset. Default cells are read from the work array without that offset.
    auto cell = [storage](std::int64_t at) { return storage + at * 4; };
    for (std::int32_t k = first; k < first + command.KeywordCount(); ++k) {
        KeywordRecord keyword = Keyword(k);
        bool list = IsListDataType(keyword.DataType());
        int cells = list ? 1 : keyword.ValueLength();
        for (int i = 0; i < cells; ++i) {
            std::int32_t position = keyword.ValuePosition() - 1 + i;
            std::int32_t statusCell = offset + position;
            if (keepOwnValues && KeepsOwnValue(LoadInt32(cell(statusCell)) % StatusModulus))
                continue;
            // A user default (SET-DEFAULT) stands before the command's own.
            std::int32_t from = setCell + 2 * L;
            // The status is the low 16 bits. A user default is used only when its cell carries a
            // user default status; otherwise the command default in the set's first block is used.
            std::int32_t status = LoadInt32(Cell(from + position)) & 0xFFFF;
            if (status != StatusUserDefault && status != StatusUserDefaultExpression) {
                from = setCell;
                status = LoadInt32(Cell(from + position)) & 0xFFFF;
            }
            std::int32_t value = LoadInt32(Cell(from + L + position));
            // A list's default handle is not shared: the component gets ValueNoDefault unless the
            // default is a reserved marker.
            if (list && !IsReservedBits(value))
                value = std::bit_cast<std::int32_t>(ValueNoDefault); // no list yet
            bool expression =
                status == StatusCommandDefaultExpression || status == StatusUserDefaultExpression;
            StoreInt32(cell(statusCell), status);
            StoreInt32(cell(statusCell + L), value);
            // The third block gets the value, or ValueNoDefault for an expression.
            StoreInt32(cell(statusCell + 2 * L),
                       expression ? std::bit_cast<std::int32_t>(ValueNoDefault) : value);
        }
    }
    return true;
}

int Model::CommandOfReference(std::int32_t r) const
{
    // The last range found is checked first; the initial empty range matches no reference.
    if (r >= m_lastRange.first && r < m_lastRange.end)
        return m_lastRange.command;
    const auto& ranges = m_layout.referenceRanges;
    // This finds the first range that starts past r; the range before it holds r if r is below its
    // end. Example: with ranges [1, 11) and [11, 31), r = 15 gives the second range, and r = 40
    // gives 0.
    auto after = std::upper_bound(ranges.begin(), ranges.end(), r,
                                  [](std::int32_t value, const auto& range) { return value < range.first; });
    if (after == ranges.begin() || r >= (after - 1)->end)
        return 0;
    m_lastRange = *(after - 1);
    return m_lastRange.command;
}

// A component may stand under `parent` when the parent's type is its parent
// type: the parent's command has the link code that is the new component's
// parent link code.
bool Model::MayBeParentOf(std::int32_t parent, int governing) const
{
    int c = CommandOfReference(parent);
    if (!IsLiveReferenceOf(parent, c))
        return false;
    // A parent link code of 0 or less allows no parent.
    std::int32_t parentLink = Command(governing).ParentLinkCode();
    return parentLink > 0 && Command(c).LinkCode() == parentLink;
}

bool Model::IsLiveReference(std::int32_t r) const
{
    return IsLiveReferenceOf(r, CommandOfReference(r));
}

bool Model::IsLiveReferenceOf(std::int32_t r, int g) const
{
    // The reference range of a command is the one its layout gave it, which
    // is where CommandOfReference looks.
    if (g < 1 || g > m_layout.commandCount)
        return false;
    const CommandLayout& place = m_layout.Command(g);
    // The layout's range is checked first, then the record's live count: references from
    // FirstReference on are live up to the instance count.
    if (place.governing != g || place.referenceCount <= 0 || r < place.firstReference ||
        r - place.firstReference >= place.referenceCount)
        return false;
    return r < Command(g).FirstReference() + Command(g).InstanceCount();
}

// The first storage slot of the command that no live component uses.
std::int32_t Model::FreeStorage(int g, bool& fresh) const
{
    fresh = false;
    const CommandLayout& place = m_layout.Command(g);
    CommandRecord command = Command(g);
    std::int32_t limit = place.referenceCount; // the room laid out, whatever the record says now
    std::int32_t handedOut = m_slotsHandedOut[static_cast<std::size_t>(g)];
    // Slots are first handed out in order; fresh marks a slot no component has used since Reset.
    if (handedOut < limit) {
        fresh = true;
        return static_cast<std::int32_t>(place.SlotCell(handedOut));
    }
    // Once all slots are handed out, those of live references are marked and the first unmarked
    // one is reused. Example: room 4 with live components in slots 0, 1 and 3 gives slot 2. The
    // result is 0 when all slots are in use.
    std::vector<char> used(static_cast<std::size_t>(std::max(limit, 0)), 0);
    std::int32_t count = std::clamp(command.InstanceCount(), 0, limit);
    for (std::int32_t r = place.firstReference; r < place.firstReference + count; ++r) {
        const std::int64_t slot = place.SlotOf(Reference(r).StorageBase());
        if (slot >= 0 && slot < limit)
            used[static_cast<std::size_t>(slot)] = 1;
    }
    auto slot = std::find(used.begin(), used.end(), 0);
    if (slot == used.end())
        return 0;
    return static_cast<std::int32_t>(place.SlotCell(slot - used.begin()));
}

// The symbol of a new component's U-name: a predefined symbol of its type
// not used yet, or a new user symbol; 0 when the name is taken or the symbol
// table is full.
std::int32_t Model::FindOrAddSymbol(std::string_view field, std::uint32_t hash, std::int32_t type,
                                    bool& added)
{
    added = false;
    // A file's components come by the thousand of a few types: the answer
    // for the type asked last is kept.
    if (type != m_typeAsked.type)
        m_typeAsked = {type, std::binary_search(m_predefinedTypes.begin(), m_predefinedTypes.end(), type)};
    const bool predefinedType = m_typeAsked.predefined;
    // The predefined symbols are scanned only when the type has any. Names compare as the
    // fixed-width field CreateComponent builds.
    for (std::int32_t s = 1; predefinedType && s <= m_layout.predefinedSymbols; ++s) {
        SymbolRecord predefined = Symbol(s);
        if (predefined.Type() == type && predefined.Name() == field) {
            // A negative mark means a component already took this symbol, so the name is taken.
            if (predefined.PredefinedMark() <= 0)
                return 0;
            predefined.SetInt32(symbol::PredefinedMark, -predefined.PredefinedMark());
            return s;
        }
    }
    RefreshUserNames();
    // One probe finds the name or the place of its entry; an entry whose
    // symbol was retired is taken over.
    NameSlot& named = UserNameSlot(field, hash);
    // A live symbol of that name, of any type, makes the name taken.
    if (named.symbol != 0 && Symbol(named.symbol).Type() != symbol::RetiredType)
        return 0;
    std::byte* counts = m_arena.At(m_layout.counts);
    // User symbols are appended after the count; the result is 0 when the table is full.
    std::int64_t next = std::int64_t{LoadInt32(counts + counts::Symbols)} + 1;
    if (next < m_layout.predefinedSymbols + 1 || next > m_layout.symbolCapacity)
        return 0;
    auto s = static_cast<std::int32_t>(next);
    // The record's bytes are prepared through the symbol table before they are written.
    m_arena.Prepare(m_symbolTable, m_layout.workArray + std::uint64_t(s - 1) * symbol::Size, symbol::Size);
    SymbolRecord record = Symbol(s);
    std::memset(record.data(), 0, symbol::Size);
    record.SetText(symbol::Name, symbol::NameWidth, field);
    record.SetInt32(symbol::Type, type);
    StoreInt32(counts + counts::Symbols, s);
    // Both symbol bounds follow the new count.
    StoreInt32(counts + counts::SecondSymbolBound, s);
    // A retired entry is reused in place and does not add to the entry count.
    if (named.symbol != 0) {
        named.symbol = s;
    } else {
        named = {hash, s};
        ++m_userNameCount;
        // Over half full, the table is rebuilt larger. Example: the 513th name in 1024 entries
        // gives 1026 > 1024; the rebuild needs 2 x 514 = 1028 entries, so the table grows to 2048.
        if (m_userNameCount * 2 > m_userNames.size())
            RefreshUserNames(true);
    }
    added = true;
    return s;
}

Model::NameSlot& Model::UserNameSlot(std::string_view field, std::uint32_t hash)
{
    // The size is a power of two, 1024 doubled as needed, so the mask wraps the probe; growing at
    // half full leaves empty entries to end it.
    const std::size_t mask = m_userNames.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        NameSlot& slot = m_userNames[at];
        // An entry matches by hash first, then by its symbol's name text.
        if (slot.symbol == 0 || (slot.hash == hash && SameText(Symbol(slot.symbol).Name(), field)))
            return slot;
    }
}

void Model::ClearUserNames()
{
    // The first table has 1024 entries; later clears keep the size it has.
    constexpr std::size_t FirstSlots = 1024;
    if (m_userNames.empty())
        m_userNames.resize(FirstSlots);
    else
        std::fill(m_userNames.begin(), m_userNames.end(), NameSlot{});
    m_userNameCount = 0;
}

void Model::RefreshUserNames(bool grow)
{
    // The table is rebuilt only when marked stale or when it must grow.
    if (!m_namesStale && !grow)
        return;
    m_namesStale = false;
    std::int32_t count =
        std::min(LoadInt32(m_arena.At(m_layout.counts) + counts::Symbols), m_layout.symbolCapacity);
    // Room for every symbol at half full at most: a new name is looked for
    // along a few entries, where a fuller table would have it pass many.
    std::size_t size = std::max<std::size_t>(m_userNames.size(), 1024);
    // The size doubles until it is at least twice the user symbols plus one; it never shrinks.
    while (size < std::size_t(std::max(count - m_layout.predefinedSymbols, 0) + 1) * 2)
        size *= 2;
    if (size > m_userNames.size()) {
        // The larger table is brought into memory at one call.
        std::vector<NameSlot> grown;
        grown.reserve(size);
        PopulateForWriting(grown.data(), size * sizeof(NameSlot));
        grown.resize(size);
        m_userNames = std::move(grown);
    } else
        std::fill(m_userNames.begin(), m_userNames.end(), NameSlot{});
    m_userNameCount = 0;
    for (std::int32_t s = m_layout.predefinedSymbols + 1; s <= count; ++s) {
        SymbolRecord record = Symbol(s);
        // Retired symbols are left out. Of two live symbols with one name, the lower-numbered one
        // keeps the entry.
        if (record.Type() == symbol::RetiredType)
            continue;
        const std::uint32_t hash = FieldHash(record.Name());
        NameSlot& slot = UserNameSlot(record.Name(), hash);
        if (slot.symbol == 0) {
            slot = {hash, s};
            ++m_userNameCount;
        }
    }
}

std::int32_t Model::CreateComponent()
{
    ProcessorBlock b = Block();
    // The request comes through the processor block as a command index, a parent reference and a
    // name field. The new reference goes back into SubReference, and 1 or 0 is returned.
    std::string_view field = b.Text(block::SubName, block::SubNameWidth);
    std::int32_t r = CreateComponent(b.Int32(block::SubCommandIndex), b.Int32(block::SubReference), field,
                                     NameHash(TrimmedText(field)));
    if (r == 0)
        return 0;
    b.SetInt32(block::SubReference, r);
    return 1;
}

std::int32_t Model::CreateComponent(int c, std::int32_t parent, std::string_view name, std::uint64_t nameHash)
{
    // Rejects commands out of range, the parameter command, names wider than the field and names
    // the processor cannot accept.
    if (c < 1 || c > m_layout.commandCount || c == parameter::Command || name.size() > symbol::NameWidth ||
        !AcceptableName(name))
        return 0;
    int g = m_layout.Command(c).governing;
    CommandRecord command = Command(g);
    // Only a command with named components qualifies, and only with room below both the record's
    // limit and the layout's room.
    if (command.SymbolType() <= 0 || command.InstanceCount() < 0 ||
        command.InstanceCount() >= std::min(command.InstanceLimit(), m_layout.Command(g).referenceCount))
        return 0;
    if (parent != 0 && !MayBeParentOf(parent, g))
        return 0;
    bool fresh = false;
    // Storage and symbol are found before any record is written, so a refusal writes no reference
    // or storage.
    std::int32_t storage = FreeStorage(g, fresh);
    if (storage == 0)
        return 0;
    std::byte field[symbol::NameWidth];
    // The name is padded into a full field so it compares with stored names. The hash, taken from
    // the trimmed name, matches FieldHash.
    StoreText(field, sizeof field, name);
    bool added = false;
    std::int32_t s = FindOrAddSymbol(std::string_view(reinterpret_cast<const char*>(field), sizeof field),
                                     static_cast<std::uint32_t>(nameHash), command.SymbolType(), added);
    if (s == 0)
        return 0;

    // References are dense, so the new one follows the live ones. Example: FirstReference 201 with
    // 3 instances gives 204, whose symbol value is 4.
    std::int32_t r = command.FirstReference() + command.InstanceCount();
    const std::uint64_t work = m_layout.workArray;
    m_arena.Prepare(m_referenceTables[std::size_t(g)], work + std::uint64_t(r - 1) * reference::Size,
                    reference::Size);
    const CommandLayout& place = m_layout.Command(g);
    const std::int32_t slot = static_cast<std::int32_t>(place.SlotOf(storage));
    // The slot's run decides which storage table prepares its cells.
    m_arena.Prepare(slot < place.firstSlots ? m_storageTables[std::size_t(g)]
                                            : m_otherStorageTables[std::size_t(g)],
                    work + std::uint64_t(storage) * 4, std::uint64_t(place.storageStride) * 4);
    ReferenceRecord reference = Reference(r);
    reference.SetInt32(reference::Symbol, s);
    reference.SetInt32(reference::StorageBase, storage);
    reference.SetInt32(reference::Linkage, 0);
    reference.SetInt32(reference::Parent, parent);
    reference.SetInt32(reference::Flags, reference::NewComponentFlag);
    command.SetInt32(command::InstanceCount, command.InstanceCount() + 1);
    // The symbol's value is the component's place among the components of
    // its type, from 1.
    Symbol(s).SetInt32(symbol::Value, r - command.FirstReference() + 1);
    std::int32_t& handedOut = m_slotsHandedOut[static_cast<std::size_t>(g)];
    // A reused slot below the mark leaves the mark unchanged.
    handedOut = std::max(handedOut, slot + 1);
    // A slot Reset kept holds the last model's bytes: what the defaults do
    // not write is cleared.
    const bool kept = std::size_t(g) < m_kept.slots.size() && slot < m_kept.slots[std::size_t(g)];
    // On a kept slot, a failed fill is followed by zeroing the whole slot.
    if (!FillComponentDefaults(g, r, false, fresh && !kept) && kept)
        std::memset(Cell(storage), 0, std::size_t(m_layout.Command(g).storageStride) * 4);
    return r;
}

std::int32_t Model::FillDefaults()
{
    ProcessorBlock b = Block();
    // A nonzero argument keeps the values the component set for itself.
    return FillComponentDefaults(b.Int32(block::SubCommandIndex), b.Int32(block::SubReference),
                                 b.Int32(block::SubArgument) != 0)
               ? 1
               : 0;
}

} // namespace qenvyn
