#include "arena.h"

#include "win/prefault.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace qenvyn {

namespace {

std::uint64_t PageSize()
{
    static const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

bool IsZero(const std::byte* bytes, std::uint64_t size)
{
    return size == 0 || (bytes[0] == std::byte{0} && std::memcmp(bytes, bytes + 1, size - 1) == 0);
}

// Whether the system has no swap space: a page of an anonymous private
// mapping that is not in memory then was never touched (or was given back),
// and reads as zeros.
bool WithoutSwap()
{
    struct sysinfo system {};
    return ::sysinfo(&system) == 0 && system.totalswap == 0;
}

} // namespace

bool PopulateForWriting(void* at, std::size_t bytes)
{
    return win::BringIntoMemory(at, bytes);
}

Arena::~Arena()
{
    Release();
}

bool Arena::Reserve(std::uint64_t bytes)
{
    Release();
    std::uint64_t page = PageSize();
    std::uint64_t rounded = (bytes + page - 1) / page * page;
    if (rounded <= GuardBytes || rounded > UINT32_MAX)
        return false;
    void* mapping =
        ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED)
        return false;
    ::mprotect(mapping, GuardBytes, PROT_NONE);
    m_base = static_cast<std::byte*>(mapping);
    m_size = static_cast<std::uint32_t>(rounded);
    return true;
}

void Arena::Release()
{
    if (m_base)
        ::munmap(m_base, m_size);
    m_base = nullptr;
    m_size = 0;
}

Arena::Table Arena::MakeTable(std::uint64_t start, std::uint64_t end)
{
    const auto handle = [](std::uint64_t at) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(at, UINT32_MAX));
    };
    return {handle(start), handle(std::max(start, end)), handle(start)};
}

std::uint64_t Arena::PopulatedEnd(const Table& table, std::uint64_t need, std::uint64_t page)
{
    need = std::min<std::uint64_t>(need, table.end);
    if (need <= table.populated)
        return table.populated;
    const std::uint64_t ahead = std::min<std::uint64_t>(need - table.start, MaxAhead);
    return std::min<std::uint64_t>((need + ahead + page - 1) / page * page, table.end);
}

void Arena::PopulateAhead(Table& table, std::uint64_t need)
{
    const std::uint64_t page = PageSize();
    const std::uint64_t to = PopulatedEnd(table, need, page);
    if (!m_base || to <= table.populated || to > m_size)
        return;
    // From the start of the page the populated part ends in, to the end of
    // the page `to` lies in: whole pages within the mapping.
    const std::uint64_t from = std::uint64_t{table.populated} / page * page;
    PopulateForWriting(m_base + from, std::min<std::uint64_t>((to + page - 1) / page * page, m_size) - from);
    table.populated = static_cast<std::uint32_t>(to);
}

void Arena::Clear(std::uint32_t offset, std::uint64_t bytes)
{
    const Region region{offset, bytes};
    Clear(std::span(&region, 1));
}

void Arena::Clear(std::span<const Region> regions)
{
    // Pages in memory stay with the process and are cleared by hand (those
    // that hold only zeros are left alone), so the next model does not fault
    // them in again. Pages that are not in memory hold zeros when the system
    // has no swap space; with one, they may be swapped out, and whole pages
    // are given back, which is cheap when there is nothing to give. The
    // system is asked once for all the regions: which of their pages are in
    // memory, and whether it has swap space.
    if (!m_base)
        return;
    const std::uint64_t page = PageSize();
    std::uint64_t first = UINT64_MAX, end = 0;
    for (const Region& region : regions) {
        if (region.offset >= m_size || region.bytes == 0)
            continue;
        first = std::min<std::uint64_t>(first, region.offset / page * page);
        end = std::max<std::uint64_t>(end, region.offset +
                                               std::min<std::uint64_t>(region.bytes, m_size - region.offset));
    }
    if (first >= end)
        return;
    const std::uint64_t pages = (end - first + page - 1) / page;
    m_resident.resize(pages);
    const bool known = ::mincore(m_base + first, pages * page, m_resident.data()) == 0;
    const bool withoutSwap = known && WithoutSwap();
    for (const Region& region : regions) {
        if (region.offset >= m_size || region.bytes == 0)
            continue;
        const std::uint64_t bytes = std::min<std::uint64_t>(region.bytes, m_size - region.offset);
        if (!known)
            std::memset(m_base + region.offset, 0, bytes);
        else
            ClearPages(region.offset, bytes, m_resident.data() + (region.offset / page * page - first) / page,
                       withoutSwap);
    }
}

void Arena::ClearPages(std::uint32_t offset, std::uint64_t bytes, const unsigned char* resident,
                       bool withoutSwap)
{
    std::uint64_t page = PageSize();
    std::uint64_t first = offset / page * page;
    std::uint64_t end = std::uint64_t{offset} + bytes;
    std::uint64_t pages = (end - first + page - 1) / page;
    if (withoutSwap) {
        // Only the pages in memory can hold anything but zeros: a model
        // touches a few megabytes of a mapping of many, so those are found
        // eight entries of the vector at a time.
        constexpr std::uint64_t Residency = 0x0101010101010101ull;
        for (std::uint64_t i = 0; i < pages; ++i) {
            if (i % 8 == 0 && i + 8 <= pages) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, resident + i, 8);
                if ((eight & Residency) == 0) {
                    i += 7;
                    continue;
                }
            }
            if ((resident[i] & 1) == 0)
                continue;
            std::uint64_t pageStart = first + i * page;
            std::uint64_t from = std::max(pageStart, std::uint64_t{offset});
            std::uint64_t to = std::min(pageStart + page, end);
            if (!IsZero(m_base + from, to - from))
                std::memset(m_base + from, 0, to - from);
        }
        return;
    }
    std::uint64_t runStart = 0, runEnd = 0; // pages to give back
    auto giveBack = [&] {
        if (runEnd > runStart)
            ::madvise(m_base + runStart, runEnd - runStart, MADV_DONTNEED);
        runStart = runEnd = 0;
    };
    for (std::uint64_t i = 0; i < pages; ++i) {
        std::uint64_t pageStart = first + i * page;
        std::uint64_t from = std::max(pageStart, std::uint64_t{offset});
        std::uint64_t to = std::min(pageStart + page, end);
        if (resident[i] & 1) {
            giveBack();
            if (!IsZero(m_base + from, to - from))
                std::memset(m_base + from, 0, to - from);
        } else if (to - from == page) {
            if (runEnd != pageStart)
                giveBack();
            if (runEnd == 0)
                runStart = pageStart;
            runEnd = pageStart + page;
        } else {
            giveBack();
            std::memset(m_base + from, 0, to - from); // a part of a page
        }
    }
    giveBack();
}

} // namespace qenvyn
