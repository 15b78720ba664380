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
    base_ = static_cast<std::byte*>(mapping);
    size_ = static_cast<std::uint32_t>(rounded);
    return true;
}

void Arena::Release()
{
    if (base_)
        ::munmap(base_, size_);
    base_ = nullptr;
    size_ = 0;
}

void Arena::Clear(std::uint32_t offset, std::uint64_t bytes)
{
    if (!base_ || offset >= size_)
        return;
    bytes = std::min<std::uint64_t>(bytes, size_ - offset);
    // Whole pages go back to the system; the ragged ends are cleared by hand.
    std::uint64_t page = PageSize();
    std::uint64_t first = (offset + page - 1) / page * page;
    std::uint64_t last = (offset + bytes) / page * page;
    if (first >= last) {
        std::memset(base_ + offset, 0, bytes);
        return;
    }
    std::memset(base_ + offset, 0, first - offset);
    ::madvise(base_ + first, last - first, MADV_DONTNEED);
    std::memset(base_ + last, 0, offset + bytes - last);
}

} // namespace qenvyn
