#include "screens/vlmenu.h"

#include "plan/floorplanindex.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"

#include "win/exports.h"

IMPLEMENT_DYNCREATE(CVLMenu, CFormView)

BEGIN_MESSAGE_MAP(CVLMenu, CFormView)
ON_WM_PAINT()
ON_MESSAGE(WM_GETNAVBARFLAGS, OnGetNavBarFlags)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_DATACHANGED, OnDataChanged)
ON_MESSAGE(WM_RELOADGRIDS, OnReloadGrids)
END_MESSAGE_MAP()

CVLMenu::CVLMenu() : CFormView(MainMenuTemplate) {}

void CVLMenu::OnPaint()
{
    if (!m_bPainted) {
        m_bPainted = TRUE;
        LoadFloorKeywordIndices(this);
        win::SayUnfinished("VELORA", "CVLMenu", "the main menu's controls and drawing");
    }
    CFormView::OnPaint();
}

LRESULT CVLMenu::OnGetNavBarFlags(WPARAM, LPARAM)
{
    return MainFrameNavBarFlags();
}

LRESULT CVLMenu::OnRefreshAll(WPARAM, LPARAM)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessage(child, WM_REFRESHVALUE, 0, 0);
    return 0;
}

LRESULT CVLMenu::OnDataChanged(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CVLMenu::OnReloadGrids(WPARAM, LPARAM)
{
    return 0;
}
