// The main frame's bars made from the screen definitions: the module
// navigation bars and the database navigation bar of the building modules.
// Both are dialog bars on template 104; what they show is drawn from the
// navigation-bar definitions.
#pragma once

#include "classlib.h"

#include <cstdint>

class CVLNavBar : public CDialogBar {
public:
    // Makes the bar on template 104 for the navigation-bar definition `number`
    // (0 the module bar, 2 the building-module bar); nonzero when made.
    BOOL Create(CWnd* parent, int16_t number, UINT style, UINT id);

    int16_t m_nNavBarNumber = 0;
};

class CVLDBNavBar : public CDialogBar {
public:
    BOOL Create(CWnd* parent, UINT style, UINT id);
    // Forgets the component lists' remembered types and selections, so that
    // the next paint fills every list again.
    void ResetSelections();

    UINT m_nControlId = 0;
};

// The template of both bars.
inline constexpr UINT NavBarTemplate = 104;
