// The module views the main frame switches between: the locate-site screen
// (state 1), the building views (states 3-13 and 17-35) and the floor editor
// (states 14-16). Each is a screen-built form on the module-view template
// and answers the navigation-bar flags of the current module.
#pragma once

#include "screens/panorixformview.h"

// The empty form every module view is made on, as the main menu is.
inline constexpr UINT ModuleViewTemplate = 101;

// A module view whose bars follow the frame's flags for the current module.
class CModuleView : public CPanorixFormView {
    DECLARE_DYNAMIC(CModuleView)
public:
    void OnInitialUpdate() override;

protected:
    CModuleView(const char* name) : CPanorixFormView(ModuleViewTemplate), m_pszName(name) {}

private:
    const char* m_pszName;
};

// The visible part of the map lives in four project settings, in map
// coordinates (degrees x 10000; values grow upward and leftward), with the
// index of the map list's chosen entry beside them.
inline constexpr int16_t MapLeftSetting = 172;
inline constexpr int16_t MapTopSetting = 182;
inline constexpr int16_t MapRightSetting = 192;
inline constexpr int16_t MapBottomSetting = 202;
inline constexpr int16_t MapSelectionSetting = 161;

class CLocateScrn : public CModuleView {
    DECLARE_DYNCREATE(CLocateScrn)
public:
    CLocateScrn() : CModuleView("CLocateScrn") {}
    // Centres the visible part of the map, keeping its size, on the
    // project's site, pushed back inside the map; stores it, shows the map
    // list's last entry (a part of the user's choosing) and redraws.
    void UpdateMapWindow();
};

class CBldgScrn : public CModuleView {
    DECLARE_DYNCREATE(CBldgScrn)
public:
    CBldgScrn() : CModuleView("CBldgScrn") {}
};

class CEditFlrScrn : public CModuleView {
    DECLARE_DYNCREATE(CEditFlrScrn)
public:
    CEditFlrScrn() : CModuleView("CEditFlrScrn") {}
};
