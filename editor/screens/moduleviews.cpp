/*
 * Draws the module screens. CModuleView builds a view's data controls and diagram controls on its
 * first initial update, refreshes them on later ones, and paints the data window above a diagram
 * scaled to the screen. CLocateScrn paints a map picture in place of the diagram. The part of the
 * map it shows is kept in four project settings; PaintMap fits that part to the view, plays the
 * picture, then draws weather-site pins and region labels. A drag zooms the part and a
 * double-click opens the weather-file dialog near the point. SkipLocateRebuild, set after each
 * paint, stops rebuild requests from reapplying the map list's region until a change clears it.
 */
#include "screens/moduleviews.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "base/messages.h"
#include "base/utilities.h"
#include "base/weatherlists.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/screenservices.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"

#include "win/exports.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <strings.h>

IMPLEMENT_DYNAMIC(CModuleView, CPanorixFormView)
IMPLEMENT_DYNCREATE(CLocateScrn, CModuleView)

BEGIN_MESSAGE_MAP(CModuleView, CPanorixFormView)
ON_MESSAGE(WM_DRAWCTRLFRAME, OnDrawCtrlFrame)
ON_MESSAGE(WM_REDRAWLABEL, OnRedrawLabel)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLocateScrn, CModuleView)
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreen)
ON_MESSAGE(WM_DATACHANGED, OnMapDataChanged)
ON_MESSAGE(WM_MAPFILEMISSING, OnReportMissingMap)
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

int16_t CLocateScrn::BuildControls = 1;
// The zoom measure of the last map drawn: DrawSites sets it first, and DrawPin and the region
// labels then choose bitmaps and label length by it.
int16_t CLocateScrn::ZoomMeasure = 0;

CModuleView::CModuleView(const char* name, int16_t& buildFlag)
    : CPanorixFormView(ModuleViewTemplate), m_pszName(name), m_bBuildControls(buildFlag)
{
    // A new view starts with the flag set, so its first OnInitialUpdate builds the controls.
    m_bBuildControls = 1;
}

void CModuleView::BeginInitialUpdate()
{
    m_nNavBarFlags = MainFrameNavBarFlags();
    CPanorixFormView::OnInitialUpdate();
    const CPXDataWin* definition = PXGETDATAWINDOW(CurrentModuleState, -1);
    // The height is 0 when the module has no data-window definition. DiagramHeight and the paints
    // subtract it only while the data window is shown.
    m_nDataWindowHeight = static_cast<int16_t>(definition ? ScaleY(definition->m_nHeight) : 0);
}

void CModuleView::OnInitialUpdate()
{
    BeginInitialUpdate();
    // Only the first update builds controls; clearing the flag makes later updates just refresh
    // values and reload grids.
    if (m_bBuildControls) {
        CreateScreenControls(this);
        SetDiagramScreen(DiagramScreenOf(CurrentModuleState));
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
    // The horizontal factor stretches the design width to the full screen width. The vertical
    // factor is DiagramHeight over 336, so a DiagramHeight of 672 pixels gives y = 2.
    y = const_cast<CModuleView*>(this)->DiagramHeight() / 336.0;
}

void CModuleView::DrawDiagram(CDC* dc)
{
    double x = 1, y = 1;
    DiagramFactors(x, y);
    DrawDiagramWindow(dc, x, y, m_nDiagramScreen, -1);
}

int CModuleView::DiagramHeight()
{
    // The full-screen client height less the menu bar and the tool bars, and less the data window
    // while it is shown.
    int height = GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU) - BarsHeight();
    if (MainFrameDataWindowShown())
        height -= m_nDataWindowHeight;
    return height;
}

void CLocateScrn::OnInitialUpdate()
{
    BeginInitialUpdate();
    // The locate screen builds no diagram controls; its diagram is the map.
    if (m_bBuildControls) {
        CreateScreenControls(this);
        m_bBuildControls = 0;
    } else {
        OnRefreshAll();
    }
    // The map area spans the full width and the diagram height. ApplyMapSelection then stores the
    // listed region's part, and clearing SkipLocateRebuild lets the next rebuild request apply it
    // again.
    m_mapArea.SetRect(0, 0, FullScreenWidth, DiagramHeight());
    ApplyMapSelection();
    m_bDragging = 0;
    SkipLocateRebuild = 0;
}

// The pins' bitmaps: the first id, then one a resource.
constexpr int FirstPinBitmap = 155;

CLocateScrn::CLocateScrn() : CModuleView("CLocateScrn", BuildControls)
{
    // m_pins[i] holds bitmap FirstPinBitmap + i; DrawPin indexes the array by a bitmap id less
    // FirstPinBitmap.
    for (int i = 0; i < 8; ++i)
        m_pins[i].LoadBitmap(static_cast<UINT>(FirstPinBitmap + i));
}

void CLocateScrn::DrawDiagram(CDC*)
{
    PaintMap();
}

LRESULT CLocateScrn::OnRebuildScreen(WPARAM, LPARAM)
{
    // After a paint the flag is 1, so a rebuild request that no map change cleared keeps the part
    // shown rather than resetting it to the list's region.
    if (!SkipLocateRebuild) {
        ApplyMapSelection();
        Invalidate(TRUE);
    }
    return 0;
}

// A region picked in the map list is a change of what the map must show:
// the part is applied and drawn again, whatever else the change rebuilds.
LRESULT CLocateScrn::OnMapDataChanged(WPARAM wParam, LPARAM lParam)
{
    if (IsKeywordModified(0, MapSelectionSetting)) {
        // Clearing the flag before posting makes the posted rebuild apply the new selection;
        // OnDataChanged handles the rest of the change first.
        SkipLocateRebuild = 0;
        PostMessage(WM_REBUILDSCREEN);
    }
    return OnDataChanged(wParam, lParam);
}

MapPart CLocateScrn::StoredPart()
{
    CDocument* document = GetDocument();
    return {ProjectLongSetting(document, MapLeftSetting), ProjectLongSetting(document, MapTopSetting),
            ProjectLongSetting(document, MapRightSetting), ProjectLongSetting(document, MapBottomSetting)};
}

void CLocateScrn::StorePart(const MapPart& part)
{
    CDocument* document = GetDocument();
    SetProjectSetting(document, &part.left, MapLeftSetting);
    SetProjectSetting(document, &part.top, MapTopSetting);
    SetProjectSetting(document, &part.right, MapRightSetting);
    SetProjectSetting(document, &part.bottom, MapBottomSetting);
}

void CLocateScrn::StoreShownPart(const MapPart& part)
{
    CDocument* document = GetDocument();
    // Storing the part that is merely displayed leaves the document's modified flag as it was.
    BOOL modified = document->IsModified();
    StorePart(part);
    document->SetModifiedFlag(modified);
}

void CLocateScrn::PaintMap()
{
    m_mapArea.bottom = DiagramHeight();
    MapPart part = StoredPart();
    // With the map's configuration known, the part's right and bottom are raised to at least the
    // whole map's right and bottom values.
    bool mapKnown = m_lMapComboId != 0;
    const MapPart whole{m_lMapLeft, m_lMapTop, m_lMapRight, m_lMapBottom};
    if (mapKnown) {
        part.right = std::max(part.right, whole.right);
        part.bottom = std::max(part.bottom, whole.bottom);
    }
    int width = m_mapArea.Width();
    int height = m_mapArea.Height();
    part = EqualizeMapScales(part, width, height);

    CClientDC dc(this);
    CRect sea;
    GetClientRect(&sea);
    // The client area above the data window is filled blue first, so whatever the picture leaves
    // uncovered stays blue, even when no picture can be loaded.
    if (MainFrameDataWindowShown())
        sea.bottom -= m_nDataWindowHeight;
    CBrush blue(RGB(0, 0, 255));
    dc.FillRect(&sea, &blue);

    CString path;
    GetIniString(path, "files", "map");
    bool found = PathExists(path);
    // A file that exists but is not a metafile gives no handle, and is reported as not a map
    // picture.
    HMETAFILE picture = found ? ::GetMetaFile(path) : nullptr;
    if (!picture) {
        // Reported once the paint is over, and once only: a box shown from
        // inside the paint would be painted under and shown again.
        std::string report = "File " + std::string(static_cast<const char*>(path)) +
                             (found ? " is not a map picture." : " not found.");
        // A report already shown, or one still waiting, posts nothing. OnReportMissingMap takes
        // the text out and records it, so each distinct text is shown once per view.
        if (!m_mapReportsShown.count(report) && m_mapReport.empty()) {
            m_mapReport = report;
            PostMessage(WM_MAPFILEMISSING);
        }
        // Returning here skips storing the part and setting SkipLocateRebuild, so a later rebuild
        // request still applies the list's region.
        return;
    }

    int saved = dc.SaveDC();
    // The window rectangle is the part in the picture's pixels, and the viewport is the map area.
    // MM_ISOTROPIC keeps one scale on both axes, and the max(…, 1) calls keep the extents nonzero.
    dc.SetMapMode(MM_ISOTROPIC);
    // The picture's own pixels of the part's corners; without the map's
    // configuration the picture's pixels are the view's.
    ViewPoint origin{0, 0};
    ViewPoint corner{width, height};
    if (mapKnown) {
        // A MapPoint takes its vertical coordinate first, so the top-left corner is passed as
        // {top, left}.
        origin = MapToView(whole, m_lMapWidth, m_lMapHeight, {part.top, part.left});
        corner = MapToView(whole, m_lMapWidth, m_lMapHeight, {part.bottom, part.right});
    }
    dc.SetWindowOrg(origin.x, origin.y);
    dc.SetWindowExt(std::max(corner.x - origin.x, 1), std::max(corner.y - origin.y, 1));
    dc.SetViewportOrg(m_mapArea.left, m_mapArea.top);
    dc.SetViewportExt(std::max(width, 1), std::max(height, 1));
    CRgn clip;
    clip.CreateRectRgnIndirect(&m_mapArea);
    dc.SelectClipRgn(&clip);
    dc.PlayMetaFile(picture);
    dc.RestoreDC(saved);
    ::DeleteMetaFile(picture);

    StoreShownPart(part);
    if (mapKnown && MapConfiguration())
        DrawSites(dc, part);
    // Set after a successful paint, so rebuild requests leave this part alone until a map change
    // clears the flag.
    SkipLocateRebuild = 1;
}

LRESULT CLocateScrn::OnReportMissingMap(WPARAM, LPARAM)
{
    std::string report;
    // Swapping empties m_mapReport, so PaintMap can queue another, different report. A failed
    // insert means this text was already shown.
    report.swap(m_mapReport);
    if (report.empty() || !m_mapReportsShown.insert(report).second)
        return 0;
    AfxMessageBox(report.c_str(), MB_OK | MB_ICONSTOP);
    return 0;
}

void CLocateScrn::DrawSites(CDC& dc, const MapPart& part)
{
    const CPXVLMapCombo* map = MapConfiguration();
    int saved = dc.SaveDC();
    CRgn clip;
    clip.CreateRectRgnIndirect(&m_mapArea);
    dc.SelectClipRgn(&clip);
    // The :: prefix calls the free ZoomMeasure function, not this class's static member of the
    // same name.
    ZoomMeasure =
        static_cast<int16_t>(::ZoomMeasure(part, {m_lMapLeft, m_lMapTop, m_lMapRight, m_lMapBottom}));

    auto site = [](float latitude, float longitude) {
        // Site coordinates are degrees times 10000, truncated; 45.5 becomes 455000.
        return MapPoint{static_cast<int32_t>(latitude * 10000), static_cast<int32_t>(longitude * 10000)};
    };
    if (const CPXWeatherArray* library = PXGETWEATHERARRAY()) {
        for (int i = 0; i < library->GetSize(); ++i)
            if (const CPXWeather* weather = library->GetAt(i))
                DrawPin(dc, part, site(weather->m_fCoordinate1, weather->m_fCoordinate2), PinKind::Library);
    }

    CString extension;
    GetIniString(extension, "extensions", "weatherext");
    std::string project = ProjectWeatherFileName(GetDocument()) + static_cast<const char*>(extension);
    MapPoint projectSite;
    for (const InstalledWeatherSite& installed :
         InstalledWeatherSites(WholeMapLatitudeMinimum, WholeMapLatitudeMaximum, WholeMapLongitudeMinimum,
                               WholeMapLongitudeMaximum)) {
        // Installed sites are matched against the project's weather file without regard to case.
        // Every other site gets an Installed pin. The project's own site takes its location from
        // the project instead.
        if (strcasecmp(installed.path.c_str(), project.c_str()) != 0) {
            DrawPin(dc, part, site(installed.latitude, installed.longitude), PinKind::Installed);
            continue;
        }
        float latitude = 0, longitude = 0;
        if (ProjectSiteLocation(GetDocument(), latitude, longitude))
            projectSite = site(latitude, longitude);
    }
    // projectSite stays default-constructed when no installed file matches or the project gives no
    // location, and then no project pin is drawn. Drawn after the others, it lies on top.
    if (projectSite != MapPoint{})
        DrawPin(dc, part, projectSite, PinKind::ProjectSite);

    CFont* previous = dc.SelectObject(GetStyleFont(FontDialog, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (int i = 0; i < map->m_items.GetSize(); ++i) {
        const CPXVLMapComboItem* region = map->m_items.GetAt(i);
        if (!region || !region->m_bShowLabel)
            continue;
        ViewPoint at =
            MapToView(part, m_mapArea.Width(), m_mapArea.Height(), {region->m_lAnchorY, region->m_lAnchorX});
        // The short label is used once the zoom measure exceeds ShortLabelZoomMeasure.
        const CString& label =
            ZoomMeasure > ShortLabelZoomMeasure ? region->m_strShortLabel : region->m_strLongLabel;
        dc.TextOut(m_mapArea.left + at.x, m_mapArea.top + at.y, label);
    }
    dc.SelectObject(previous);
    dc.RestoreDC(saved);
}

// Each pin's bitmap is centred on its site at the bitmap's own size.
void CLocateScrn::DrawPin(CDC& dc, const MapPart& part, MapPoint site, PinKind kind)
{
    ViewPoint at = MapToView(part, m_mapArea.Width(), m_mapArea.Height(), site);
    PinBitmaps bitmaps = PinBitmapsFor(kind, ZoomMeasure);
    CBitmap& image = m_pins[bitmaps.image - FirstPinBitmap];
    if (!image.GetSafeHandle())
        return;
    BITMAP size{};
    image.GetObject(sizeof size, &size);
    // Worked example: a 16×16 bitmap whose site maps to (100, 60) in an area at (0, 0) is drawn at
    // (92, 52).
    int x = m_mapArea.left + at.x - size.bmWidth / 2;
    int y = m_mapArea.top + at.y - size.bmHeight / 2;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap* previous = nullptr;
    // With a mask, SRCAND then SRCPAINT lets the map show through outside the pin; without one the
    // bitmap is copied over the map.
    if (bitmaps.mask) {
        CBitmap& mask = m_pins[bitmaps.mask - FirstPinBitmap];
        previous = memory.SelectObject(&mask);
        dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCAND);
        memory.SelectObject(&image);
        dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCPAINT);
    } else {
        previous = memory.SelectObject(&image);
        dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
    }
    // The memory DC's first bitmap is put back, so no pin bitmap is left selected when the DC
    // goes.
    memory.SelectObject(previous);
}

void CLocateScrn::DrawZoomRectangle()
{
    CClientDC dc(this);
    // R2_NOT inverts the pixels, so drawing the same rectangle twice puts them back; a mouse move
    // erases the old rectangle this way and draws the new one.
    int previous = dc.SetROP2(R2_NOT);
    CPoint corners[] = {m_anchor, CPoint(m_current.x, m_anchor.y), m_current, CPoint(m_anchor.x, m_current.y),
                        m_anchor};
    dc.Polyline(corners, 5);
    dc.SetROP2(previous);
}

void CLocateScrn::OnLButtonDown(UINT, CPoint point)
{
    // The first rectangle has zero size; OnMouseMove erases and redraws it as the drag goes on.
    m_anchor = m_current = point;
    DrawZoomRectangle();
    m_bDragging = 1;
    // The release comes here even over the data window's controls.
    SetCapture();
}

void CLocateScrn::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    DrawZoomRectangle();
    m_current = point;
    DrawZoomRectangle();
}

void CLocateScrn::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    m_bDragging = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Erases the last rectangle before the release point is taken. Both corners are then made
    // relative to the map area.
    DrawZoomRectangle();
    m_current = point;
    MapPart zoomed;
    ViewPoint anchor{m_anchor.x - m_mapArea.left, m_anchor.y - m_mapArea.top};
    ViewPoint current{m_current.x - m_mapArea.left, m_current.y - m_mapArea.top};
    // When ZoomedMapPart rejects the rectangle, the shown part stays as it was.
    if (!ZoomedMapPart(StoredPart(), m_mapArea.Width(), m_mapArea.Height(), anchor, current, zoomed))
        return;
    StorePart(zoomed);
    // Selecting the list's last entry marks the part as no listed region; ApplyMapSelection
    // ignores that entry, so later rebuilds keep the zoom.
    if (auto* mapList = MapList()) {
        auto last = static_cast<int16_t>(mapList->GetCount() - 1);
        mapList->SetCurSel(last);
        SetProjectSetting(GetDocument(), &last, MapSelectionSetting);
    }
    SkipLocateRebuild = 0;
    Invalidate(TRUE);
}

void CLocateScrn::OnLButtonDblClk(UINT, CPoint point)
{
    // Double-clicks below the map area, over the data window, are ignored.
    if (point.y >= m_mapArea.bottom)
        return;
    MapPoint site = ViewToMap(StoredPart(), m_mapArea.Width(), m_mapArea.Height(),
                              {point.x - m_mapArea.left, point.y - m_mapArea.top});
    float latitude = site.vertical / 10000.0f;
    float longitude = site.horizontal / 10000.0f;
    // The dialog is offered the sites within half a degree of the clicked point in each direction.
    if (RunWeatherFileDialog(latitude - 0.5f, latitude + 0.5f, longitude - 0.5f, longitude + 0.5f, this) !=
        IDOK)
        return;
    UpdateMapWindow();
    OnRefreshAll();
}

HBRUSH CLocateScrn::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    if (HBRUSH brush = DiagramBackgroundColor(dc, window, type, BlackDiagramBackground))
        return brush;
    return CPanorixFormView::OnCtlColor(dc, window, type);
}

void CLocateScrn::UpdateMapWindow()
{
    CDocument* document = GetDocument();
    float latitude = 0;
    float longitude = 0;
    if (!ProjectSiteLocation(document, latitude, longitude))
        return;
    MapPart shown = StoredPart();
    int32_t width = std::abs(shown.left - shown.right);
    int32_t height = std::abs(shown.top - shown.bottom);
    auto siteLatitude = static_cast<int32_t>(latitude * 10000);
    auto siteLongitude = static_cast<int32_t>(longitude * 10000);
    // The part keeps its size and is centred on the site. With a site longitude of 100000 and a
    // width of 20000, left is 110000 and right is 90000.
    int32_t left = siteLongitude + width / 2;
    int32_t right = siteLongitude - width / 2;
    int32_t top = siteLatitude + height / 2;
    int32_t bottom = siteLatitude - height / 2;

    auto* mapList = MapList();
    // Without the list, the setting id itself is used to look up the map's configuration.
    int16_t mapId = mapList ? mapList->m_binding.keyword : MapSelectionSetting;
    if (const CPXVLMapCombo* map = PXGETVLMAPCOMBO(mapId)) {
        // Each edge that passes the map's bounds is moved back while the size is kept. With a map
        // right of 95000, the example becomes right 95000, left 115000. The left and top checks
        // run last, so they win when the part is larger than the map.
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
    StorePart({left, top, right, bottom});

    if (mapList) {
        auto last = static_cast<int16_t>(mapList->GetCount() - 1);
        // The selection and its setting are written only when the last entry is not already
        // selected.
        if (mapList->GetCurSel() != last) {
            mapList->SetCurSel(last);
            SetProjectSetting(document, &last, MapSelectionSetting);
        }
    }
    SkipLocateRebuild = 0;
    Invalidate(TRUE);
}

const CPXVLMapCombo* CLocateScrn::MapConfiguration()
{
    auto* mapList = MapList();
    return mapList ? PXGETVLMAPCOMBO(mapList->m_binding.keyword) : nullptr;
}

CKAPComboBox* CLocateScrn::MapList()
{
    // The result is null when there is no id, or when the control with it is not a CKAPComboBox.
    return m_lMapComboId ? dynamic_cast<CKAPComboBox*>(GetDlgItem(static_cast<int>(m_lMapComboId))) : nullptr;
}

void CLocateScrn::ApplyMapSelection()
{
    auto* mapList = MapList();
    if (!mapList)
        return;
    const CPXVLMapCombo* map = PXGETVLMAPCOMBO(mapList->m_binding.keyword);
    int selection = mapList->GetCurSel();
    // The last list entry and any selection beyond the map's items name no region, so the stored
    // part stays.
    if (!map || selection < 0 || selection >= mapList->GetCount() - 1 || selection >= map->m_items.GetSize())
        return;
    const CPXVLMapComboItem* region = map->m_items.GetAt(selection);
    if (!region)
        return;
    StoreShownPart({region->m_lLeft, region->m_lTop, region->m_lRight, region->m_lBottom});
}
