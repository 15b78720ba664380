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

// Values are handed out and taken back under the table's lock; a lookup
// takes none. It reads an entry between two reads of a count that every
// change makes odd while it writes and even again after, and reads again
// when the count moved: it never sees the kind of one object with the
// address of another. The entries keep plain addresses, so that a leak
// checker still finds the objects that only a handle holds.
class HandleTable {
public:
    static Entry* Allocated()
    {
        void* entries = std::calloc(0x10000, sizeof(Entry));
        if (!entries)
            throw std::bad_alloc();
        return static_cast<Entry*>(entries);
    }

    WORD Allocate(Kind kind, void* object)
    {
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
        Write(value, kind, object);
        ++m_inUse;
        return value;
    }

    void Free(WORD value)
    {
        std::lock_guard lock(m_mutex);
        if (std::atomic_ref<Kind>(m_entries[value].kind).load(std::memory_order_relaxed) == Kind::Free)
            return;
        Write(value, Kind::Free, nullptr);
        --m_inUse;
        m_freed.push_back(value);
    }

    Entry Get(WORD value)
    {
        Entry& entry = m_entries[value];
        for (;;) {
            const unsigned before = m_changes.load(std::memory_order_acquire);
            Entry read{std::atomic_ref<Kind>(entry.kind).load(std::memory_order_relaxed),
                       std::atomic_ref<void*>(entry.object).load(std::memory_order_relaxed)};
            std::atomic_thread_fence(std::memory_order_acquire);
            if (before % 2 == 0 && m_changes.load(std::memory_order_relaxed) == before)
                return read;
        }
    }

    std::size_t CountInUse()
    {
        std::lock_guard lock(m_mutex);
        return m_inUse;
    }

private:
    // With the lock held.
    void Write(WORD value, Kind kind, void* object)
    {
        const unsigned changes = m_changes.load(std::memory_order_relaxed);
        m_changes.store(changes + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        std::atomic_ref<Kind>(m_entries[value].kind).store(kind, std::memory_order_relaxed);
        std::atomic_ref<void*>(m_entries[value].object).store(object, std::memory_order_relaxed);
        m_changes.store(changes + 2, std::memory_order_release);
    }

    std::mutex m_mutex;
    std::atomic<unsigned> m_changes = 0; // odd while an entry is written
    // Every value's entry, zeroed (free). The heap may hand out memory it
    // had before, which calloc then clears whole: its first megabytes lie
    // in huge pages, where that costs less than a fault per page touched.
    struct Release {
        void operator()(Entry* entries) const { std::free(entries); }
    };
    std::unique_ptr<Entry[], Release> m_entries{Allocated()};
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
