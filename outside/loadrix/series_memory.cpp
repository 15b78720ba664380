/*
 * Gives series of exactly one year of hourly floats their own allocator, and sends every other
 * size to the global operator new. Series are carved from 2 MiB blocks mapped at 2 MiB alignment
 * and advised for huge pages. Free finds a series' block by masking its address, so no header is
 * needed. One mutex guards all block bookkeeping, and a block is unmapped as soon as its last
 * series is freed.
 */
#include "series_memory.h"

#include "building.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace loadrix {

namespace {

constexpr std::size_t BlockSize = std::size_t(2) << 20;
constexpr std::size_t SeriesSize = HoursPerYear * sizeof(float);
// 2097152 / 35040 gives 59 series per block, leaving 29792 bytes of each block unused.
constexpr std::size_t SeriesPerBlock = BlockSize / SeriesSize;

// A block of BlockSize bytes at a multiple of BlockSize, and its free
// places.
struct Block {
    std::byte* base = nullptr;
    // Free places are series indices within the block; 59 fits easily in 16 bits.
    std::vector<std::uint16_t> free;
};

std::byte* MapBlock()
{
    // Twice the size, so that an aligned block lies within; the rest goes.
    void* mapped = ::mmap(nullptr, 2 * BlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // Rounds the start up to the next multiple of BlockSize; mapping twice the size guarantees
    // that an aligned block fits before the mapping's end.
    const std::uintptr_t aligned = (start + BlockSize - 1) & ~(BlockSize - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + 2 * BlockSize; end > aligned + BlockSize)
        ::munmap(reinterpret_cast<void*>(aligned + BlockSize), end - aligned - BlockSize);
    ::madvise(reinterpret_cast<void*>(aligned), BlockSize, MADV_HUGEPAGE); // advice: fine if refused
    return reinterpret_cast<std::byte*>(aligned);
}

class SeriesBlocks {
public:
    void* Allocate()
    {
        std::lock_guard lock(m_mutex);
        // The last block used is kept while it has room; otherwise the first block, in address
        // order, with a free place is taken.
        if (m_open == m_blocks.end() || m_open->second.free.empty())
            m_open = std::find_if(m_blocks.begin(), m_blocks.end(),
                                  [](const auto& block) { return !block.second.free.empty(); });
        if (m_open == m_blocks.end()) {
            Block block{MapBlock(), {}};
            // Places are pushed in descending order, so back() hands out place 0 first.
            for (std::size_t place = SeriesPerBlock; place-- > 0;)
                block.free.push_back(std::uint16_t(place));
            m_open = m_blocks.emplace(reinterpret_cast<std::uintptr_t>(block.base), std::move(block)).first;
        }
        Block& block = m_open->second;
        const std::size_t place = block.free.back();
        block.free.pop_back();
        return block.base + place * SeriesSize;
    }

    void Free(void* at)
    {
        std::lock_guard lock(m_mutex);
        const auto address = reinterpret_cast<std::uintptr_t>(at);
        // Masking gives the base because every block is BlockSize-aligned and no series crosses a
        // block's end.
        const auto found = m_blocks.find(address & ~(BlockSize - 1));
        Block& block = found->second;
        block.free.push_back(std::uint16_t((address - found->first) / SeriesSize));
        if (block.free.size() == SeriesPerBlock) {
            ::munmap(block.base, BlockSize);
            // Reset so that m_open does not refer to the erased entry.
            if (m_open == found)
                m_open = m_blocks.end();
            m_blocks.erase(found);
        }
    }

private:
    std::mutex m_mutex;
    std::map<std::uintptr_t, Block> m_blocks; // by base address
    std::map<std::uintptr_t, Block>::iterator m_open = m_blocks.end();
};

SeriesBlocks& Blocks()
{
    // Never deleted, so frees that run during static destruction still find the blocks.
    static SeriesBlocks* blocks = new SeriesBlocks; // outlives every series, also at exit
    return *blocks;
}

} // namespace

void* AllocateSeries(std::size_t bytes)
{
    // Dispatch depends on size alone, so FreeSeries must be given the same byte count that was
    // passed here.
    return bytes == SeriesSize ? Blocks().Allocate() : ::operator new(bytes);
}

void FreeSeries(void* at, std::size_t bytes)
{
    if (bytes == SeriesSize)
        Blocks().Free(at);
    else
        ::operator delete(at);
}

} // namespace loadrix
