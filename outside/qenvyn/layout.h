// Where every table of a model lies: the regions of the arena, and within
// the work array the four index spaces (symbols, keywords, references and
// value cells), laid out so that they never overlap and each has room to
// grow to its limit.
#pragma once

#include "keyvant/vocabulary.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qenvyn {

// A command's storage slots, one a component (slot 0 the single instance
// of a command without named components), lie in two runs: its first
// FirstSlotsPerCommand slots among those of every command, so that a small
// model's components share a few pages, and the rest in a range of its own.
struct CommandLayout {
    int governing = 0; // the command whose limit and components it uses
    std::int32_t firstReference = 0;
    std::int32_t referenceCount = 0; // room in its reference range (its limit; 0 for an alias)
    std::int32_t blockLength = 0;    // L
    std::int32_t defaultCell = 0;    // first cell of its default storage
    std::int32_t storageStride = 0;  // cells a slot takes
    std::int32_t slots = 0;          // slots laid out
    std::int32_t firstSlots = 0;     // of which in the first run
    std::int32_t firstSlotsCell = 0; // first cell of the first run
    std::int32_t otherSlotsCell = 0; // first cell of the rest

    // The first cell of slot `slot` (0 <= slot < slots).
    std::int64_t SlotCell(std::int64_t slot) const
    {
        return slot < firstSlots ? firstSlotsCell + slot * storageStride
                                 : otherSlotsCell + (slot - firstSlots) * storageStride;
    }
    // The slot that begins at `cell`; -1 when none does.
    std::int64_t SlotOf(std::int64_t cell) const
    {
        if (storageStride <= 0)
            return -1;
        std::int64_t slot = -1;
        if (cell >= firstSlotsCell && cell < firstSlotsCell + std::int64_t{firstSlots} * storageStride)
            slot =
                (cell - firstSlotsCell) % storageStride == 0 ? (cell - firstSlotsCell) / storageStride : -1;
        else if (cell >= otherSlotsCell &&
                 cell < otherSlotsCell + std::int64_t{slots - firstSlots} * storageStride)
            slot = (cell - otherSlotsCell) % storageStride == 0
                       ? firstSlots + (cell - otherSlotsCell) / storageStride
                       : -1;
        return slot;
    }
    // Calls `run(cell, cells)` for the cells of slots [from, to), a run at
    // a time.
    template <class Run> void ForEachSlotRun(std::int64_t from, std::int64_t to, Run&& run) const
    {
        if (from < std::min<std::int64_t>(to, firstSlots))
            run(SlotCell(from), (std::min<std::int64_t>(to, firstSlots) - from) * storageStride);
        from = std::max<std::int64_t>(from, firstSlots);
        if (from < to)
            run(SlotCell(from), (to - from) * storageStride);
    }
};

// The slots of a command laid out among the first runs, at most.
constexpr std::int32_t FirstSlotsPerCommand = 16;

struct Layout {
    // Byte offsets in the arena (handles).
    std::uint32_t block = 0;
    std::uint32_t counts = 0;
    std::uint32_t unitFlags = 0;
    std::uint32_t reservedValues = 0;
    std::uint32_t listSpace = 0;
    std::uint32_t hourlyCount = 0;
    std::uint32_t libraryLinkCounts = 0;
    std::uint32_t commandTable = 0;
    std::uint32_t hourlySubjects = 0;
    std::uint32_t parameterTable = 0;
    std::uint32_t libraryTable = 0;
    std::uint32_t libraryLinks = 0;
    std::uint32_t workArray = 0;
    std::uint64_t workArrayBytes = 0;
    std::uint64_t arenaBytes = 0;

    int commandCount = 0;
    int hourlyRows = 0;
    std::int32_t parameterCapacity = 0;
    std::int32_t libraryLinkCapacity = 0;

    // Index spaces of the work array.
    std::int32_t predefinedSymbols = 0;
    std::int32_t symbolCapacity = 0;     // symbols 1..capacity
    std::int32_t firstKeywordRecord = 0; // f: keyword k is 64-byte record k + f - 1 (1-based)
    std::int32_t keywordCount = 0;
    std::int32_t referenceEnd = 0; // references lie below it
    // The default storage of every command lies in [first, end).
    std::int32_t defaultsFirstCell = 0;
    std::int32_t defaultsEndCell = 0;
    std::int32_t listFirstCell = 0;
    std::int32_t listEndCell = 0;
    // Geometry blocks ({n, n x (x, y, z)}) that the geometry slots of the
    // components point to, handed out upward as geometry is computed.
    std::int32_t geometryFirstCell = 0;
    std::int32_t geometryEndCell = 0;
    std::int32_t cellEnd = 0;

    std::vector<CommandLayout> commands; // commands[c - 1]

    // The reference ranges of the commands that own one, in ascending order
    // and never overlapping.
    struct ReferenceRange {
        std::int32_t first = 0;
        std::int32_t end = 0; // past the last reference of the range
        int command = 0;
    };
    std::vector<ReferenceRange> referenceRanges;

    const CommandLayout& Command(int c) const { return commands[static_cast<std::size_t>(c - 1)]; }
    // The governing command whose reference range holds `r`, 0 for none.
    int CommandOfReference(std::int32_t r) const;
};

// Cells of the list space, handed out upward and never reclaimed.
constexpr std::int32_t ListSpaceCells = 4 * 1024 * 1024;
constexpr std::int32_t GeometryCells = 4 * 1024 * 1024;

// The layout of a model of `vocabulary`; false when it would not fit 32-bit
// handles and cell indexes.
bool ComputeLayout(const keyvant::internal::Vocabulary& vocabulary, Layout& out);

} // namespace qenvyn
