#include "screenids.h"

#include "screenfile.h"
#include "tables.h"

namespace panorix {

namespace {

template <class Array> void AddWindows(ScreenIdSet& ids, const Array& windows)
{
    for (int i = 0; i < windows.GetSize(); ++i) {
        if (const auto* window = windows.GetAt(i)) {
            ids.AddWindowId(window->m_nID);
            ids.AddCase(window->m_rootCase);
        }
    }
}

} // namespace

void ScreenIdSet::AddCase(const CPXCase& screenCase)
{
    for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
        if (const CPXControl* control = screenCase.m_controls.GetAt(i))
            AddControlId(control->m_nID);
    }
    if (!screenCase.m_bHasSubCases)
        return;
    for (int i = 0; i < screenCase.m_subCases.GetSize(); ++i) {
        if (const CPXCase* subCase = screenCase.m_subCases.GetAt(i))
            AddCase(*subCase);
    }
}

void ScreenIdSet::AddDefinitions(const CPanorixData& root)
{
    AddWindows(*this, root.m_dataWins);
    AddWindows(*this, root.m_diagWins);
    AddWindows(*this, root.m_dlgWins);
    AddWindows(*this, root.m_dataNavWins);
    AddWindows(*this, root.m_menus);
    AddWindows(*this, root.m_navBars);
    for (int i = 0; i < root.m_tabDlgSheets.GetSize(); ++i) {
        const CPXTabDlgSheet* sheet = root.m_tabDlgSheets.GetAt(i);
        if (!sheet)
            continue;
        AddWindowId(sheet->m_nID);
        AddWindows(*this, sheet->m_pages);
    }
}

BOOL IsScreenIdFree(int16_t id)
{
    const CPanorixData* root = Tables().root;
    if (root &&
        !(root->m_dataWins.IsIdFree(id) && root->m_diagWins.IsIdFree(id) && root->m_dlgWins.IsIdFree(id) &&
          root->m_dataNavWins.IsIdFree(id) && root->m_menus.IsIdFree(id) && root->m_navBars.IsIdFree(id) &&
          root->m_tabDlgSheets.IsIdFree(id)))
        return FALSE;
    return IsIdFreeInOpenCases(id);
}

} // namespace panorix
