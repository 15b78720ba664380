// The naming grid of a multiple creation: the entries of the block that
// create their component, one row each, and the names typed for them.
#include "screens/kapspread.h"

#include "screens/recreationblock.h"

#include "win/exports.h"

void CKAPSpread::LoadNamingGrid(CWnd*, int16_t)
{
    if (m_nNamingCount <= 0 || !m_pNamingBlock)
        return;
    win::SayUnfinished("VELORA", "CKAPSpread::LoadNamingGrid", "the components to name and their new names");
    ShowWindow(SW_SHOW);
}

BOOL CKAPSpread::StoreNewComponentName(int32_t, int32_t)
{
    return 0;
}
