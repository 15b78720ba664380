// Bringing fresh pages into memory ahead of writing them.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace win {

// Brings the whole pages within [at, at + bytes) into memory, writable, at
// one call, where each would otherwise cost a fault of its own when first
// touched (on a virtual machine, more than the work then done in it). False
// where the system cannot: the pages then come in as they are touched, and
// a system that does not know the request is not asked again.
inline bool BringIntoMemory(void* at, std::size_t bytes)
{
    static std::atomic<bool> unsupported = false;
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(at) + bytes) / page * page;
    if (to <= from || unsupported.load(std::memory_order_relaxed))
        return false;
    if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0)
        return true;
    if (errno == EINVAL)
        unsupported.store(true, std::memory_order_relaxed);
    return false;
}

} // namespace win
