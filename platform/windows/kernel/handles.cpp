#include "win/handles.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <new>

namespace handles {

namespace {

struct Entry {
    Kind kind = Kind::Free;
    void* object = nullptr;
};

// An entry is one word, so that a lookup reads it whole without the table's
// lock: the kind in the top byte, the object's address below it (addresses
// of user space leave the top byte clear). 0 is a free entry.
constexpr int KindShift = 56;
constexpr std::uint64_t AddressBits = (std::uint64_t{1} << KindShift) - 1;

class HandleTable {
public:
    static std::uint64_t* Allocated()
    {
        void* entries = std::calloc(0x10000, sizeof(std::uint64_t));
        if (!entries)
            throw std::bad_alloc();
        return static_cast<std::uint64_t*>(entries);
    }

    WORD Allocate(Kind kind, void* object)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(object);
        if ((address & ~AddressBits) != 0)
            return 0;
        std::lock_guard lock(m_mutex);
        WORD value = 0;
        if (m_nextFresh <= LastValue) {
            value = static_cast<WORD>(m_nextFresh++);
        } else if (!m_freed.empty()) {
            value = m_freed.front();
            m_freed.pop_front();
        } else {
            return 0;
        }
        Word(value).store(std::uint64_t{static_cast<BYTE>(kind)} << KindShift | address,
                          std::memory_order_release);
        ++m_inUse;
        return value;
    }

    void Free(WORD value)
    {
        std::lock_guard lock(m_mutex);
        if (Word(value).load(std::memory_order_relaxed) == 0)
            return;
        Word(value).store(0, std::memory_order_release);
        --m_inUse;
        m_freed.push_back(value);
    }

    Entry Get(WORD value)
    {
        const std::uint64_t word = Word(value).load(std::memory_order_acquire);
        return {static_cast<Kind>(word >> KindShift), reinterpret_cast<void*>(word & AddressBits)};
    }

    std::size_t CountInUse()
    {
        std::lock_guard lock(m_mutex);
        return m_inUse;
    }

private:
    std::atomic_ref<std::uint64_t> Word(WORD value)
    {
        return std::atomic_ref<std::uint64_t>(m_entries[value]);
    }

    std::mutex m_mutex; // for handing values out and taking them back
    // Every value's entry, zeroed (free). The heap may hand out memory it
    // had before, which calloc then clears whole: its first megabytes lie
    // in huge pages, where that costs less than a fault per page touched.
    struct Release {
        void operator()(std::uint64_t* entries) const { std::free(entries); }
    };
    std::unique_ptr<std::uint64_t[], Release> m_entries{Allocated()};
    unsigned m_nextFresh = FirstValue;
    std::deque<WORD> m_freed; // oldest first: reused as late as possible
    std::size_t m_inUse = 0;
};

HandleTable& Table()
{
    // Never destroyed: handles may be released from static destructors of other modules.
    static HandleTable* table = new HandleTable;
    return *table;
}

} // namespace

WORD Allocate(Kind kind, void* object)
{
    return Table().Allocate(kind, object);
}

void Free(WORD value)
{
    Table().Free(value);
}

void* Lookup(WORD value, Kind kind)
{
    Entry entry = Table().Get(value);
    return entry.kind == kind && kind != Kind::Free ? entry.object : nullptr;
}

Kind KindOf(WORD value)
{
    return Table().Get(value).kind;
}

std::size_t CountInUse()
{
    return Table().CountInUse();
}

} // namespace handles
