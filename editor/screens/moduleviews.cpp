#include "screens/moduleviews.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/screenservices.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"

#include "win/exports.h"

#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(CModuleView, CPanorixFormView)
IMPLEMENT_DYNCREATE(CLocateScrn, CModuleView)
IMPLEMENT_DYNCREATE(CBldgScrn, CModuleView)
IMPLEMENT_DYNCREATE(CEditFlrScrn, CModuleView)

BEGIN_MESSAGE_MAP(CModuleView, CPanorixFormView)
ON_MESSAGE(WM_DRAWCTRLFRAME, OnDrawCtrlFrame)
ON_MESSAGE(WM_REDRAWLABEL, OnRedrawLabel)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLocateScrn, CModuleView)
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreen)
END_MESSAGE_MAP()

int16_t CLocateScrn::BuildControls = 1;
int16_t CBldgScrn::BuildControls = 1;
int16_t CEditFlrScrn::BuildControls = 1;

CModuleView::CModuleView(const char* name, int16_t& buildFlag)
    : CPanorixFormView(ModuleViewTemplate), m_pszName(name), m_bBuildControls(buildFlag)
{
    m_bBuildControls = 1;
}

void CModuleView::BeginInitialUpdate()
{
    m_nNavBarFlags = MainFrameNavBarFlags();
    CPanorixFormView::OnInitialUpdate();
    const CPXDataWin* definition = PXGETDATAWINDOW(CurrentModuleState, -1);
    m_nDataWindowHeight = static_cast<int16_t>(definition ? ScaleY(definition->m_nHeight) : 0);
}

void CModuleView::OnInitialUpdate()
{
    BeginInitialUpdate();
    if (m_bBuildControls) {
        CreateScreenControls(this);
        m_nDiagramScreen = DiagramScreenOf(CurrentModuleState);
        CreateDiagramControls(this);
        m_bBuildControls = 0;
    } else {
        OnRefreshAll();
        OnReloadGrids(0, 0);
    }
}

void CModuleView::OnDraw(CDC* dc)
{
    // A paint that comes after the program's drawing objects went draws
    // nothing.
    if (!SharedDrawing)
        return;
    if (MainFrameDataWindowShown())
        DrawDataWindow(dc);
    DrawDiagram(dc);
}

int16_t CModuleView::DiagramScreenOf(int16_t state) const
{
    return state;
}

void CModuleView::DiagramFactors(double& x, double& y) const
{
    x = FullScreenWidth / static_cast<double>(DesignScreenWidth);
    y = const_cast<CModuleView*>(this)->DiagramHeight() / 336.0;
}

void CModuleView::DrawDiagram(CDC* dc)
{
    double x = 1, y = 1;
    DiagramFactors(x, y);
    DrawDiagramWindow(dc, x, y, m_nDiagramScreen, -1);
    win::SayUnfinished("VELORA", std::string(m_pszName) + "::OnDraw", "the module's plans, 3-D view and schematics");
}

int CModuleView::DiagramHeight()
{
    int height = GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU) - BarsHeight();
    if (MainFrameDataWindowShown())
        height -= m_nDataWindowHeight;
    return height;
}

int16_t CBldgScrn::DiagramScreenOf(int16_t state) const
{
    if (state >= 5 && state <= 12)
        return 5;
    if (state >= 17 && state <= 32)
        return TheCoreState.PlantDiagramState;
    if (state == 34)
        return 33;
    return state;
}

void CBldgScrn::DiagramFactors(double& x, double& y) const
{
    int16_t state = CurrentModuleState;
    if (state >= 5 && state <= 13) {
        x = ScreenCharWidth / static_cast<double>(DesignCharWidth);
        y = ScreenCharHeight / static_cast<double>(DesignCharHeight);
        return;
    }
    double height = const_cast<CBldgScrn*>(this)->DiagramHeight();
    x = FullScreenWidth / static_cast<double>(DesignScreenWidth);
    if (state >= 17 && state <= 32)
        y = height / 311;
    else if (state == 3)
        y = height / 461;
    else if (state == 35)
        y = height / 437;
    else
        y = height / 336;
}

void CLocateScrn::OnInitialUpdate()
{
    BeginInitialUpdate();
    if (m_bBuildControls) {
        CreateScreenControls(this);
        m_bBuildControls = 0;
    } else {
        OnRefreshAll();
    }
    m_mapArea.SetRect(0, 0, FullScreenWidth, DiagramHeight());
    ApplyMapSelection();
    m_bDragging = 0;
    SkipLocateRebuild = 0;
}

void CLocateScrn::DrawDiagram(CDC*)
{
    win::SayUnfinished("VELORA", "CLocateScrn::OnDraw", "the map, its sites and its regions");
}

LRESULT CLocateScrn::OnRebuildScreen(WPARAM, LPARAM)
{
    if (!SkipLocateRebuild) {
        ApplyMapSelection();
        Invalidate(TRUE);
    }
    return 0;
}

void CLocateScrn::UpdateMapWindow()
{
    CDocument* document = GetDocument();
    float latitude = 0;
    float longitude = 0;
    if (!ProjectSiteLocation(document, latitude, longitude))
        return;
    auto setting = [document](int16_t id) { return ProjectLongSetting(document, id); };
    int32_t left = setting(MapLeftSetting);
    int32_t top = setting(MapTopSetting);
    int32_t right = setting(MapRightSetting);
    int32_t bottom = setting(MapBottomSetting);
    int32_t width = std::abs(left - right);
    int32_t height = std::abs(top - bottom);
    auto siteLatitude = static_cast<int32_t>(latitude * 10000);
    auto siteLongitude = static_cast<int32_t>(longitude * 10000);
    left = siteLongitude + width / 2;
    right = siteLongitude - width / 2;
    top = siteLatitude + height / 2;
    bottom = siteLatitude - height / 2;

    auto* mapList = MapList();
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
    SetProjectSetting(document, &left, MapLeftSetting);
    SetProjectSetting(document, &top, MapTopSetting);
    SetProjectSetting(document, &right, MapRightSetting);
    SetProjectSetting(document, &bottom, MapBottomSetting);

    if (mapList) {
        auto last = static_cast<int16_t>(mapList->GetCount() - 1);
        if (mapList->GetCurSel() != last) {
            mapList->SetCurSel(last);
            SetProjectSetting(document, &last, MapSelectionSetting);
        }
    }
    SkipLocateRebuild = 0;
    Invalidate(TRUE);
}

CKAPComboBox* CLocateScrn::MapList()
{
    return m_lMapComboId ? dynamic_cast<CKAPComboBox*>(GetDlgItem(static_cast<int>(m_lMapComboId))) : nullptr;
}

void CLocateScrn::ApplyMapSelection()
{
    auto* mapList = MapList();
    if (!mapList)
        return;
    const CPXVLMapCombo* map = PXGETVLMAPCOMBO(mapList->m_binding.keyword);
    int selection = mapList->GetCurSel();
    if (!map || selection < 0 || selection >= mapList->GetCount() - 1 || selection >= map->m_items.GetSize())
        return;
    const CPXVLMapComboItem* region = map->m_items.GetAt(selection);
    if (!region)
        return;
    CDocument* document = GetDocument();
    int32_t left = region->m_lLeft, top = region->m_lTop, right = region->m_lRight, bottom = region->m_lBottom;
    SetProjectSetting(document, &left, MapLeftSetting);
    SetProjectSetting(document, &top, MapTopSetting);
    SetProjectSetting(document, &right, MapRightSetting);
    SetProjectSetting(document, &bottom, MapBottomSetting);
}
