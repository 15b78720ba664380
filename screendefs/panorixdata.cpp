#include "panorix/panorixdata.h"

#include "screencache.h"

IMPLEMENT_SERIAL(CPanorixData, CObject, 1)

CPanorixData::~CPanorixData()
{
    DeleteContents();
}

void CPanorixData::DeleteContents()
{
    m_commandLists.DeleteAll();
    m_comKeyLists.DeleteAll();
    m_weather.DeleteAll();
    m_menus.DeleteAll();
    m_navBars.DeleteAll();
    m_dataWins.DeleteAll();
    m_diagWins.DeleteAll();
    m_dataNavWins.DeleteAll();
    m_dlgWins.DeleteAll();
    m_tabDlgSheets.DeleteAll();
    m_edits.DeleteAll();
    m_combos.DeleteAll();
    m_mapCombos.DeleteAll();
    m_spreads.DeleteAll();
    m_pictures.DeleteAll();
    m_graphs.DeleteAll();
    m_trees.DeleteAll();
    m_spreadHeaders.DeleteAll();
    m_installButtons.DeleteAll();
    m_iconCases.DeleteAll();
}

void CPanorixData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
        panorix::WriteSourceStamps(ar, panorix::ScreenCacheSources());
    SerializeArrays(ar);
}

// The cache keeps the arrays in an order of its own.
void CPanorixData::SerializeArrays(CArchive& ar)
{
    m_weather.Serialize(ar);
    m_edits.Serialize(ar);
    m_combos.Serialize(ar);
    m_mapCombos.Serialize(ar);
    m_spreads.Serialize(ar);
    m_spreadHeaders.Serialize(ar);
    m_pictures.Serialize(ar);
    m_trees.Serialize(ar);
    m_graphs.Serialize(ar);
    m_installButtons.Serialize(ar);
    m_iconCases.Serialize(ar);
    m_dataWins.Serialize(ar);
    m_diagWins.Serialize(ar);
    m_dlgWins.Serialize(ar);
    m_tabDlgSheets.Serialize(ar);
    m_menus.Serialize(ar);
    m_navBars.Serialize(ar);
    m_dataNavWins.Serialize(ar);
    m_commandLists.Serialize(ar);
    m_comKeyLists.Serialize(ar);
}
