#include "arena.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace qenvyn {

namespace {

std::uint64_t PageSize()
{
    static const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return page;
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
    // Whole pages go back to the system; the ragged ends are cleared by hand.
    std::uint64_t page = PageSize();
    std::uint64_t first = (offset + page - 1) / page * page;
    std::uint64_t last = (offset + bytes) / page * page;
    if (first >= last) {
        std::memset(m_base + offset, 0, bytes);
        return;
    }
    std::memset(m_base + offset, 0, first - offset);
    ::madvise(m_base + first, last - first, MADV_DONTNEED);
    std::memset(m_base + last, 0, offset + bytes - last);
}

} // namespace qenvyn
