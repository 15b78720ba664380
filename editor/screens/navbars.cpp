#include "screens/navbars.h"

#include "win/exports.h"

BOOL CVLNavBar::Create(CWnd* parent, int16_t number, UINT style, UINT id)
{
    m_nNavBarNumber = number;
    if (!CDialogBar::Create(parent, NavBarTemplate, style, id))
        return FALSE;
    win::SayUnfinished("VELORA", "CVLNavBar::Create", "the navigation bar's buttons and drawing");
    return TRUE;
}

BOOL CVLDBNavBar::Create(CWnd* parent, UINT style, UINT id)
{
    m_nControlId = id;
    if (!CDialogBar::Create(parent, NavBarTemplate, style, id))
        return FALSE;
    win::SayUnfinished("VELORA", "CVLDBNavBar::Create", "the component lists, icons and buttons");
    return TRUE;
}

void CVLDBNavBar::ResetSelections()
{
    win::SayUnfinished("VELORA", "CVLDBNavBar::ResetSelections", "the component lists");
}
