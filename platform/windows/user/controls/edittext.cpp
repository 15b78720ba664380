// An edit's text in its local heap block.
#include "controls/edit.h"

#include "win/memory.h"

#include <cstring>

namespace user::controls {

namespace {

HLOCAL AllocateIn(HGLOBAL segment)
{
    memory::LocalHeapScope heap(segment);
    return LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 1);
}

} // namespace

bool EditText::Create(HINSTANCE instance)
{
    // A global block with a local heap passed as the instance is the heap the
    // caller made for the edit; anything else leaves the text to the program's heap.
    m_handle = AllocateIn(HGLOBAL(instance.value()));
    if (!m_handle)
        m_handle = AllocateIn(HGLOBAL());
    m_text.clear();
    return static_cast<bool>(m_handle);
}

void EditText::Free()
{
    if (m_handle)
        LocalFree(m_handle);
    m_handle = HLOCAL();
    m_text.clear();
}

void EditText::Adopt(HLOCAL handle)
{
    m_handle = handle;
    m_text.clear();
    if (const char* bytes = LocalLock(handle)) {
        m_text.assign(bytes, strnlen(bytes, LocalSize(handle)));
        LocalUnlock(handle);
    }
}

bool EditText::Replace(std::size_t start, std::size_t end, std::string_view with)
{
    if (start > end || end > m_text.size())
        return false;
    std::string changed = m_text;
    changed.replace(start, end - start, with);
    if (!Store(changed))
        return false;
    m_text = std::move(changed);
    return true;
}

bool EditText::Store(const std::string& text)
{
    if (!m_handle || text.size() + 1 > 0xFFFF)
        return false;
    if (LocalSize(m_handle) < text.size() + 1 &&
        !LocalReAlloc(m_handle, static_cast<UINT>(text.size() + 1), 0))
        return false;
    char* bytes = LocalLock(m_handle);
    if (!bytes)
        return false;
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    LocalUnlock(m_handle);
    return true;
}

} // namespace user::controls
