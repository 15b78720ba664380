// The root of the screen definitions: every window, the control
// configurations and the weather locations. The library keeps one; deleting
// it deletes everything in it.
#pragma once

#include "panorix/pxconfig.h"
#include "panorix/pxweather.h"
#include "panorix/pxwindows.h"

class PANORIX_API CPanorixData : public CObject {
    DECLARE_SERIAL(CPanorixData)
public:
    CPanorixData() = default;
    ~CPanorixData() override;

    // Storing writes the source stamps of the screen cache, then the arrays;
    // loading reads the arrays alone (the loader has read the stamps).
    void Serialize(CArchive& ar) override;
    void SerializeArrays(CArchive& ar);
    // Deletes every element of every array.
    void DeleteContents();

    CPXVYNCommandListArray m_commandLists;
    CPXVYNComKeyListArray m_comKeyLists;
    CPXWeatherArray m_weather;
    CPXMenuArray m_menus;
    CPXNavBarArray m_navBars;
    CPXDataWinArray m_dataWins;
    CPXDiagWinArray m_diagWins;
    CPXDataNavWinArray m_dataNavWins;
    CPXDlgWinArray m_dlgWins;
    CPXTabDlgSheetArray m_tabDlgSheets;
    CPXVLEditArray m_edits;
    CPXVLComboArray m_combos;
    CPXVLMapComboArray m_mapCombos;
    CPXVLSpreadArray m_spreads;
    CPXVLPictureArray m_pictures;
    CPXVLGraphArray m_graphs;
    CPXVLTreeArray m_trees;
    CPXVLSpreadHeaderArray m_spreadHeaders;
    CBtnInstallInfoArray m_installButtons;
    CIconCaseArrayArray m_iconCases;
};
