// The module views the main frame switches between: the locate-site screen
// (state 1), the building views (states 3-13 and 17-35) and the floor editor
// (states 14-16). Each is a screen-built form on the module-view template
// and answers the navigation-bar flags of the current module.
#pragma once

#include "panorixformview.h"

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

class CLocateScrn : public CModuleView {
    DECLARE_DYNCREATE(CLocateScrn)
public:
    CLocateScrn() : CModuleView("CLocateScrn") {}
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
