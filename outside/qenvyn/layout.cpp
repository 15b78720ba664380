#include "layout.h"

#include "arena.h"
#include "qenvyn/records.h"

#include <algorithm>

namespace qenvyn {

namespace {

using keyvant::internal::Vocabulary;

std::uint64_t Align(std::uint64_t offset, std::uint64_t to)
{
    return (offset + to - 1) / to * to;
}

// The command whose limit and components `c` uses; 0 when the chain of
// negative limits does not end (it is followed at most once per command).
int GoverningCommand(const Vocabulary& vocabulary, int c)
{
    int count = static_cast<int>(vocabulary.commands.size());
    for (int step = 0; step <= count; ++step) {
        const auto* command = vocabulary.CommandAt(c);
        if (!command)
            return 0;
        if (command->instanceLimit >= 0)
            return c;
        c = -command->instanceLimit;
    }
    return 0;
}

} // namespace

bool ComputeLayout(const Vocabulary& vocabulary, Layout& out)
{
    Layout layout;
    layout.commandCount = static_cast<int>(vocabulary.commands.size());
    layout.hourlyRows = static_cast<int>(vocabulary.hourlySubjects.size());
    layout.predefinedSymbols = static_cast<std::int32_t>(vocabulary.symbols.size());
    layout.keywordCount = static_cast<std::int32_t>(vocabulary.keywords.size());

    // Components of every command that has its own limit; user symbols get
    // twice that room, since deleted components keep their retired symbols.
    std::int64_t components = 0;
    layout.commands.resize(vocabulary.commands.size());
    for (const auto& command : vocabulary.commands) {
        CommandLayout& entry = layout.commands[static_cast<std::size_t>(command.index - 1)];
        entry.governing = GoverningCommand(vocabulary, command.index);
        if (entry.governing == 0)
            return false;
        if (command.instanceLimit > 0)
            components += command.instanceLimit;
    }
    const auto* parameters = vocabulary.CommandAt(parameter::Command);
    layout.parameterCapacity = parameters ? std::max(parameters->instanceLimit, 0) : 0;
    std::int64_t symbolCapacity = layout.predefinedSymbols + 2 * components + 64;
    if (symbolCapacity > INT32_MAX / 64)
        return false;
    layout.symbolCapacity = static_cast<std::int32_t>(symbolCapacity);
    layout.libraryLinkCapacity =
        static_cast<std::int32_t>(std::min<std::int64_t>(symbolCapacity, INT32_MAX / 64));

    // The work array: symbols, then keywords, then references, then cells.
    layout.firstKeywordRecord = layout.symbolCapacity + 1;
    std::int64_t keywordEnd = (std::int64_t{layout.symbolCapacity} + layout.keywordCount) * keyword::Size;
    std::int64_t reference = std::max<std::int64_t>(
        reference::LowestReference,
        (keywordEnd + std::int64_t{reference::Size} - 1) / std::int64_t{reference::Size} + 1);
    for (const auto& command : vocabulary.commands) {
        CommandLayout& entry = layout.commands[static_cast<std::size_t>(command.index - 1)];
        // Parameters are not components: they are numbered 1, 2, ... by
        // their place in the parameter table, and take no references.
        if (command.instanceLimit < 0 || command.symbolType <= 0 || command.index == parameter::Command)
            continue;
        entry.firstReference = static_cast<std::int32_t>(reference);
        entry.referenceCount = command.instanceLimit;
        reference += command.instanceLimit;
        if (reference > std::int64_t{INT32_MAX} / std::int64_t{reference::Size})
            return false;
    }
    layout.referenceEnd = static_cast<std::int32_t>(reference);
    for (int c = 1; c <= layout.commandCount; ++c) {
        const CommandLayout& entry = layout.Command(c);
        if (entry.governing == c && entry.referenceCount > 0)
            layout.referenceRanges.push_back({entry.firstReference, entry.firstReference + entry.referenceCount, c});
    }
    std::sort(layout.referenceRanges.begin(), layout.referenceRanges.end(),
              [](const Layout::ReferenceRange& a, const Layout::ReferenceRange& b) { return a.first < b.first; });

    // Every command's default storage, in command order, then every
    // command's components' storage: the defaults, all written when a model
    // starts, lie together rather than each before its command's storage.
    std::int64_t cell = (reference - 1) * std::int64_t{reference::Size} / 4 + 1;
    layout.defaultsFirstCell = static_cast<std::int32_t>(cell);
    for (const auto& command : vocabulary.commands) {
        CommandLayout& entry = layout.commands[static_cast<std::size_t>(command.index - 1)];
        if (command.instanceLimit < 0)
            continue;
        const auto& owner = vocabulary.KeywordOwner(command);
        entry.blockLength = GeometrySlots + owner.blockLength;
        entry.defaultCell = static_cast<std::int32_t>(cell);
        cell += std::int64_t{DefaultBlocks} * entry.blockLength * std::max(owner.keywordSets, 1);
        if (cell > INT32_MAX / 8)
            return false;
    }
    layout.defaultsEndCell = static_cast<std::int32_t>(cell);
    // Then the storage slots: every command's first run, then every
    // command's other slots, each in command order.
    for (const auto& command : vocabulary.commands) {
        CommandLayout& entry = layout.commands[static_cast<std::size_t>(command.index - 1)];
        if (command.instanceLimit < 0)
            continue;
        // Unnamed instances lie four blocks apart; components three.
        bool named = command.symbolType > 0;
        entry.storageStride = (named ? ComponentBlocks : 4) * entry.blockLength;
        entry.slots = command.index == parameter::Command ? 0
                      : named                             ? command.instanceLimit
                                                          : std::max(command.instanceLimit, 1);
        entry.firstSlots = std::min(entry.slots, FirstSlotsPerCommand);
        entry.firstSlotsCell = static_cast<std::int32_t>(cell);
        cell += std::int64_t{entry.firstSlots} * entry.storageStride;
        if (!named)
            entry.firstReference = entry.firstSlotsCell;
        if (cell > INT32_MAX / 8)
            return false;
    }
    // The list space, whose first cells a small model's lists take, beside
    // those first slots.
    layout.listFirstCell = static_cast<std::int32_t>(cell);
    cell += ListSpaceCells;
    layout.listEndCell = static_cast<std::int32_t>(cell);
    for (const auto& command : vocabulary.commands) {
        CommandLayout& entry = layout.commands[static_cast<std::size_t>(command.index - 1)];
        if (command.instanceLimit < 0)
            continue;
        entry.otherSlotsCell = static_cast<std::int32_t>(cell);
        cell += std::int64_t{entry.slots - entry.firstSlots} * entry.storageStride;
        if (cell > INT32_MAX / 8)
            return false;
    }
    // Aliases take everything from the command that governs them.
    for (auto& entry : layout.commands) {
        if (&entry != &layout.Command(entry.governing)) {
            const CommandLayout& governing = layout.Command(entry.governing);
            entry.firstReference = governing.firstReference;
            entry.blockLength = governing.blockLength;
            entry.defaultCell = governing.defaultCell;
            entry.storageStride = governing.storageStride;
            entry.slots = governing.slots;
            entry.firstSlots = governing.firstSlots;
            entry.firstSlotsCell = governing.firstSlotsCell;
            entry.otherSlotsCell = governing.otherSlotsCell;
        }
    }
    layout.geometryFirstCell = static_cast<std::int32_t>(cell);
    cell += GeometryCells;
    layout.geometryEndCell = static_cast<std::int32_t>(cell);
    layout.cellEnd = static_cast<std::int32_t>(cell);
    layout.workArrayBytes = static_cast<std::uint64_t>(cell) * 4;

    // The arena: the block and the small tables on the first page after the
    // guard, then the tables, each on its own alignment.
    std::uint64_t at = Arena::GuardBytes;
    auto place = [&at](std::uint64_t bytes, std::uint64_t alignment = 64) {
        at = Align(at, alignment);
        auto offset = static_cast<std::uint32_t>(at);
        at += bytes;
        return offset;
    };
    layout.block = place(block::Size);
    layout.counts = place(counts::Size, 16);
    layout.unitFlags = place(UnitFlagsSize, 16);
    layout.reservedValues = place(ReservedValueTableSize, 16);
    layout.listSpace = place(listspace::Size, 16);
    layout.hourlyCount = place(4, 16);
    layout.libraryLinkCounts = place(librarylink::CountsSize, 16);
    layout.commandTable = place(std::uint64_t{command::Size} * std::max(layout.commandCount, 1));
    layout.hourlySubjects = place(std::uint64_t{hourlysubject::Size} * std::max(layout.hourlyRows, 1));
    layout.parameterTable = place(parameter::FirstRecord +
                                  std::uint64_t{parameter::Size} * std::max(layout.parameterCapacity, 1));
    layout.libraryTable = place(librarytable::Size);
    layout.libraryLinks = place(std::uint64_t{librarylink::Size} * layout.libraryLinkCapacity, 4096);
    layout.workArray = place(layout.workArrayBytes, 4096);
    layout.arenaBytes = at;
    if (layout.arenaBytes > UINT32_MAX - 4096)
        return false;
    out = std::move(layout);
    return true;
}

int Layout::CommandOfReference(std::int32_t r) const
{
    auto after = std::upper_bound(referenceRanges.begin(), referenceRanges.end(), r,
                                  [](std::int32_t value, const ReferenceRange& range) { return value < range.first; });
    if (after == referenceRanges.begin())
        return 0;
    const ReferenceRange& range = *(after - 1);
    return r < range.end ? range.command : 0;
}

} // namespace qenvyn
