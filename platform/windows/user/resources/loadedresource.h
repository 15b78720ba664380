// A module's resource found, loaded and locked for as long as the object
// lives: what the window manager's loading calls read their bytes through.
#pragma once

#include "win/memory.h"
#include "win/resources.h"

#include <span>

namespace user {

class LoadedResource {
public:
    LoadedResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
    {
        m_resource = FindResource(instance, name, type);
        if (!m_resource)
            return;
        m_size = SizeofResource(instance, m_resource);
        m_block = LoadResource(instance, m_resource);
        if (m_block)
            m_bytes = static_cast<const BYTE*>(LockResource(m_block));
    }
    ~LoadedResource()
    {
        if (m_bytes)
            UnlockResource(m_block);
        if (m_block)
            FreeResource(m_block);
    }
    LoadedResource(const LoadedResource&) = delete;
    LoadedResource& operator=(const LoadedResource&) = delete;

    explicit operator bool() const { return m_bytes != nullptr || (m_block && m_size == 0); }
    HRSRC Handle() const { return m_resource; }
    HGLOBAL Block() const { return m_block; }
    std::span<const BYTE> Bytes() const
    {
        return m_bytes ? std::span(m_bytes, m_size) : std::span<const BYTE>();
    }

private:
    HRSRC m_resource;
    HGLOBAL m_block;
    const BYTE* m_bytes = nullptr;
    DWORD m_size = 0;
};

} // namespace user
