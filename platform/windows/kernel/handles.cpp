#include "win/handles.h"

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
        m_entries[value] = {kind, object};
        ++m_inUse;
        return value;
    }

    void Free(WORD value)
    {
        std::lock_guard lock(m_mutex);
        Entry& entry = m_entries[value];
        if (entry.kind == Kind::Free)
            return;
        entry = {};
        --m_inUse;
        m_freed.push_back(value);
    }

    Entry Get(WORD value)
    {
        std::lock_guard lock(m_mutex);
        return m_entries[value];
    }

    std::size_t CountInUse()
    {
        std::lock_guard lock(m_mutex);
        return m_inUse;
    }

private:
    std::mutex m_mutex;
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
