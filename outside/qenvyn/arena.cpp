#include "arena.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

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

} // namespace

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

void Arena::Clear(std::uint32_t offset, std::uint64_t bytes)
{
    if (!m_base || offset >= m_size)
        return;
    bytes = std::min<std::uint64_t>(bytes, m_size - offset);
    // Pages in memory stay with the process and are cleared by hand (those
    // that hold only zeros are left alone), so the next model does not fault
    // them in again. Whole pages that are not in memory (never touched, or
    // swapped out) are given back, which is cheap when there is nothing to
    // give.
    std::uint64_t page = PageSize();
    std::uint64_t first = offset / page * page;
    std::uint64_t end = std::uint64_t{offset} + bytes;
    std::uint64_t pages = (end - first + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    if (::mincore(m_base + first, pages * page, resident.data()) != 0) {
        std::memset(m_base + offset, 0, bytes);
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
