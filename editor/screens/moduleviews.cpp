#include "moduleviews.h"

#include "frameservices.h"
#include "kapcombo.h"
#include "screenservices.h"
#include "veloradoc.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"

#include "win/exports.h"

#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(CModuleView, CPanorixFormView)
IMPLEMENT_DYNCREATE(CLocateScrn, CModuleView)
IMPLEMENT_DYNCREATE(CBldgScrn, CModuleView)
IMPLEMENT_DYNCREATE(CEditFlrScrn, CModuleView)

void CModuleView::OnInitialUpdate()
{
    m_nNavBarFlags = MainFrameNavBarFlags();
    win::SayUnfinished("VELORA", std::string(m_pszName) + "::OnInitialUpdate",
                       "the module's diagram and data window");
    CPanorixFormView::OnInitialUpdate();
}

namespace {

// The map list of the locate screen: its combo box bound to the map
// selection; null until the screen has its controls.
CKAPComboBox* MapList(CWnd* view)
{
    for (HWND child = ::GetWindow(view->GetSafeHwnd(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* combo = dynamic_cast<CKAPComboBox*>(CWnd::FromHandlePermanent(child));
        if (combo && combo->m_binding.controlType == ControlTypeMapCombo)
            return combo;
    }
    return nullptr;
}

} // namespace

void CLocateScrn::UpdateMapWindow()
{
    auto* document = dynamic_cast<CVeloraDoc*>(GetDocument());
    if (!document)
        return;
    auto setting = [document](int16_t id) { return *static_cast<int32_t*>(document->GetProjectDataPtr(id)); };
    int32_t left = setting(MapLeftSetting);
    int32_t top = setting(MapTopSetting);
    int32_t right = setting(MapRightSetting);
    int32_t bottom = setting(MapBottomSetting);
    int32_t width = std::abs(left - right);
    int32_t height = std::abs(top - bottom);
    auto siteLatitude = static_cast<int32_t>(document->m_fLatitude * 10000);
    auto siteLongitude = static_cast<int32_t>(document->m_fLongitude * 10000);
    left = siteLongitude + width / 2;
    right = siteLongitude - width / 2;
    top = siteLatitude + height / 2;
    bottom = siteLatitude - height / 2;

    CKAPComboBox* mapList = MapList(this);
    int16_t mapId = mapList ? mapList->m_binding.keyword : MapSelectionSetting;
    if (const CPXVLMapCombo* map = PXGETVLMAPCOMBO(mapId)) {
        if (map->m_lRight > right) {
            right = map->m_lRight;
            left = map->m_lRight + width;
        }
        if (map->m_lLeft < left) {
            left = map->m_lLeft;
            right = map->m_lLeft - width;
        }
        if (map->m_lBottom > bottom) {
            bottom = map->m_lBottom;
            top = map->m_lBottom + height;
        }
        if (map->m_lTop < top) {
            top = map->m_lTop;
            bottom = map->m_lTop - height;
        }
    }
    document->SetProjectData(&left, MapLeftSetting);
    document->SetProjectData(&top, MapTopSetting);
    document->SetProjectData(&right, MapRightSetting);
    document->SetProjectData(&bottom, MapBottomSetting);

    if (mapList) {
        auto last = static_cast<int16_t>(mapList->GetCount() - 1);
        if (mapList->GetCurSel() != last) {
            mapList->SetCurSel(last);
            document->SetProjectData(&last, MapSelectionSetting);
        }
    } else {
        win::SayUnfinished("VELORA", "CLocateScrn::UpdateMapWindow", "showing the map list's last entry");
    }
    ViewPaintedFlag = 0;
    Invalidate(TRUE);
}
