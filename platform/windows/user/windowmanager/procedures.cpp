// Window and dialog procedures by 32-bit handle: the tables of the
// program's native procedures. A handle is never reused; the same procedure
// keeps one handle.
#include "windowmanager/window.h"

#include <unordered_map>
#include <vector>

namespace user {

namespace {

template <class Procedure> class ProcedureTable {
public:
    // Handles start high so that they look like nothing else a LONG holds,
    // and each table has its own range.
    explicit ProcedureTable(LONG firstHandle) : m_firstHandle(firstHandle) {}

    LONG HandleOf(Procedure procedure)
    {
        if (!procedure)
            return 0;
        auto it = m_handles.find(procedure);
        if (it != m_handles.end())
            return it->second;
        LONG handle = m_firstHandle + static_cast<LONG>(m_procedures.size());
        m_procedures.push_back(procedure);
        m_handles.emplace(procedure, handle);
        return handle;
    }

    Procedure Resolve(LONG handle) const
    {
        if (handle < m_firstHandle)
            return nullptr;
        auto index = static_cast<std::size_t>(handle - m_firstHandle);
        return index < m_procedures.size() ? m_procedures[index] : nullptr;
    }

private:
    LONG m_firstHandle;
    std::vector<Procedure> m_procedures;
    std::unordered_map<Procedure, LONG> m_handles;
};

ProcedureTable<WindowProcedure>& WindowTable()
{
    static auto* table = new ProcedureTable<WindowProcedure>(0x7F010000);
    return *table;
}

ProcedureTable<DialogProcedure>& DialogTable()
{
    static auto* table = new ProcedureTable<DialogProcedure>(0x7E010000);
    return *table;
}

} // namespace

} // namespace user

WNDPROC::WNDPROC(WindowProcedure procedure) : m_handle(user::WindowTable().HandleOf(procedure)) {}

LRESULT WNDPROC::operator()(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return CallWindowProc(*this, window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowProcedure native = user::WindowTable().Resolve(procedure.value());
    if (!native)
        return 0;
    return native(window, message, wParam, lParam);
}

DLGPROC::DLGPROC(DialogProcedure procedure) : m_handle(user::DialogTable().HandleOf(procedure)) {}

BOOL DLGPROC::operator()(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) const
{
    DialogProcedure native = user::DialogTable().Resolve(m_handle);
    return native ? native(dialog, message, wParam, lParam) : FALSE;
}
