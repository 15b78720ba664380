// Window procedures by 32-bit handle: the table of the program's native
// procedures. A handle is never reused; the same procedure keeps one handle.
#include "window.h"

#include <unordered_map>
#include <vector>

namespace user {

namespace {

// Handles start high so that they look like nothing else a LONG holds.
constexpr LONG FirstProcedureHandle = 0x7F010000;

class ProcedureTable {
public:
    LONG HandleOf(WindowProcedure procedure)
    {
        if (!procedure)
            return 0;
        auto it = m_handles.find(procedure);
        if (it != m_handles.end())
            return it->second;
        LONG handle = FirstProcedureHandle + static_cast<LONG>(m_procedures.size());
        m_procedures.push_back(procedure);
        m_handles.emplace(procedure, handle);
        return handle;
    }

    WindowProcedure Resolve(LONG handle) const
    {
        if (handle < FirstProcedureHandle)
            return nullptr;
        auto index = static_cast<std::size_t>(handle - FirstProcedureHandle);
        return index < m_procedures.size() ? m_procedures[index] : nullptr;
    }

private:
    std::vector<WindowProcedure> m_procedures;
    std::unordered_map<WindowProcedure, LONG> m_handles;
};

ProcedureTable& Table()
{
    static ProcedureTable* table = new ProcedureTable;
    return *table;
}

} // namespace

} // namespace user

WNDPROC::WNDPROC(WindowProcedure procedure) : m_handle(user::Table().HandleOf(procedure)) {}

LRESULT WNDPROC::operator()(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return CallWindowProc(*this, window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowProcedure native = user::Table().Resolve(procedure.value());
    if (!native)
        return 0;
    return native(window, message, wParam, lParam);
}
