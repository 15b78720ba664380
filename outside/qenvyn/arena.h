// The processor's memory: one mapping, reserved at its final size and
// committed page by page as it is touched. It never moves, so every handle
// into it, and every address resolved from one, stays valid while it lives.
#pragma once

#include "qenvyn/records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qenvyn {

// Brings the whole pages within [at, at + bytes) into memory, writable, in
// one call: a page touched for the first time costs a fault of its own,
// many times what it costs in bulk. False where the system cannot (an older
// kernel), which leaves the pages to come in as they are touched.
bool PopulateForWriting(void* at, std::size_t bytes);

class Arena {
public:
    // The first page is never handed out, so no region has the null handle.
    static constexpr std::uint32_t GuardBytes = 4096;

    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Reserves `bytes` (rounded up to whole pages); false when the system
    // refuses or the size does not fit 32-bit handles.
    bool Reserve(std::uint64_t bytes);
    void Release();

    bool Reserved() const { return m_base != nullptr; }
    ArenaView View() const { return {m_base, m_size}; }
    std::byte* At(FarPointer handle) const { return m_base + handle; }

    // Zeros [offset, offset + bytes). The pages stay committed, ready for
    // the next model.
    void Clear(std::uint32_t offset, std::uint64_t bytes);
    // Zeros each region as Clear does.
    struct Region {
        std::uint32_t offset = 0;
        std::uint64_t bytes = 0;
    };
    void Clear(std::span<const Region> regions);

    // A table written upward from handle `start` to at most `end`, and the
    // handle below which its pages were brought into memory ahead of use.
    // Clear leaves those pages in memory for the next model.
    struct Table {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        std::uint32_t populated = 0;
    };
    static Table MakeTable(std::uint64_t start, std::uint64_t end);
    static constexpr std::uint64_t MaxAhead = 1024 * 1024;
    // Before [offset, offset + bytes) of `table` is written: when that
    // passes the part populated, the pages from there on are brought in at
    // one call, up to PopulatedEnd.
    void Prepare(Table& table, std::uint64_t offset, std::uint64_t bytes)
    {
        if (offset + bytes > table.populated)
            PopulateAhead(table, offset + bytes);
    }

private:
    // Where a table whose writes reach `need` is populated to: as far ahead
    // again as the part of it in use (at most MaxAhead), to a page's end,
    // never past the table's end. A page brought in and never written costs
    // as much as the fault it was to save, and most tables of a model hold a
    // component or two: nothing is brought in beyond that measure.
    static std::uint64_t PopulatedEnd(const Table& table, std::uint64_t need, std::uint64_t page);
    void PopulateAhead(Table& table, std::uint64_t need);

    // Clear's work on one region whose pages lie within the arena, given
    // their residency from its first page on.
    void ClearPages(std::uint32_t offset, std::uint64_t bytes, const unsigned char* resident,
                    bool withoutSwap);

    std::byte* m_base = nullptr;
    std::uint32_t m_size = 0;
    std::vector<unsigned char> m_resident; // Clear's residency of pages, kept for its room
};

} // namespace qenvyn
