// The maps from the system's handles to the class library's objects that
// wrap them. An object attached to a handle is permanent: it is in the map
// until it lets the handle go. A handle asked for that no object wraps gets
// a temporary object, kept until the application's idle time deletes the
// temporaries, so a pointer answered for a handle stays good until then.
// The maps are the process's: each lives in the class library's module.
#pragma once

#include "win/types.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace classlib {

template <class Object> class HandleMap {
public:
    Object* LookupPermanent(WORD handle) const
    {
        auto found = m_permanent.find(handle);
        return found == m_permanent.end() ? nullptr : found->second;
    }
    Object* LookupTemporary(WORD handle) const
    {
        auto found = m_temporary.find(handle);
        return found == m_temporary.end() ? nullptr : found->second.get();
    }
    // The permanent object of a handle, else its temporary one, else a new
    // temporary one from `make` (which may answer null).
    template <class Make> Object* FromHandle(WORD handle, Make&& make)
    {
        if (Object* object = LookupPermanent(handle))
            return object;
        if (Object* object = LookupTemporary(handle))
            return object;
        std::unique_ptr<Object> made = make();
        Object* object = made.get();
        if (object)
            m_temporary.emplace(handle, std::move(made));
        return object;
    }

    void SetPermanent(WORD handle, Object* object) { m_permanent[handle] = object; }
    // Forgets the handle when it is that object's.
    void RemovePermanent(WORD handle, const Object* object)
    {
        auto found = m_permanent.find(handle);
        if (found != m_permanent.end() && found->second == object)
            m_permanent.erase(found);
    }

    // Deletes every temporary object. `release` first takes the handles out
    // of each, so that deleting it leaves the handles alive.
    template <class Release> void DeleteTemporaries(Release&& release)
    {
        // Taken out first: a destructor may ask the map for a handle.
        std::unordered_map<WORD, std::unique_ptr<Object>> temporary = std::exchange(m_temporary, {});
        for (auto& [handle, object] : temporary)
            release(*object);
    }

private:
    std::unordered_map<WORD, Object*> m_permanent;
    std::unordered_map<WORD, std::unique_ptr<Object>> m_temporary;
};

} // namespace classlib
