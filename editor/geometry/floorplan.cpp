/*
 * Draws the active floor's plan tree into the view's plan area and records a GDI region for each
 * clickable element, so that PlanHitTest can name what lies under a point. DrawFloorPlan reloads
 * the tree when the active floor changed, fits the plan window to the area, and then either hands
 * the plan to the 3-D bridge or draws the floor, spaces, walls and openings through DrawFloor,
 * DrawSpace, DrawWall and DrawOpening. Those drawers share one Selection per paint through
 * m_selection, so a pen or brush is selected only when it changes, and every pen and brush comes
 * from the kept lists. AllocatePlanRegions sizes the region arrays before the drawers fill them,
 * and a whole plan's regions are reused while its RegionSource stays equal.
 */
#include "geometry/floorplan.h"

#include "base/drawing.h"
#include "plan/floorplanindex.h"
#include "plan/plantree.h"
#include "screens/frameservices.h"

#include "tessaro/tessaro.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Radians per degree; LineRegion and the wall and opening offsets multiply their degree offsets by
// it.
constexpr double Degrees = Pi / 180.0;

// Device coordinates are 16-bit: a pixel beyond them is clamped, never
// wrapped.
int16_t TruncatePixel(double value)
{
    // NaN has no place in the clamp's ordering, so it is mapped to pixel 0 first.
    if (std::isnan(value))
        return 0;
    // After clamping, the cast truncates toward zero, so 12.9 becomes 12 and -3.7 becomes -3.
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

int32_t ClampToInt32(int64_t value)
{
    // The plan window is widened by a 64-bit margin; clamping keeps an extreme extent from
    // wrapping when stored back as 32 bits.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

LONG Entry(int index)
{
    // Maps a FloorPlan* index to the command value that the reference and colour calls use.
    return FloorPlanIndexTable[index];
}

// The application's wait cursor while the plan is drawn, when there is an
// application.
class PlanWaitCursor {
public:
    // With no application object, both constructor and destructor do nothing.
    PlanWaitCursor() : m_app(AfxGetApp())
    {
        if (m_app)
            m_app->BeginWaitCursor();
    }
    ~PlanWaitCursor()
    {
        // Copying is deleted so each BeginWaitCursor is matched by exactly one EndWaitCursor.
        if (m_app)
            m_app->EndWaitCursor();
    }
    PlanWaitCursor(const PlanWaitCursor&) = delete;
    PlanWaitCursor& operator=(const PlanWaitCursor&) = delete;

private:
    CWinApp* m_app;
};

CKAPRgn* AllocateRegions(int16_t count)
{
    return count > 0 ? new (std::nothrow) CKAPRgn[count] : nullptr;
}

} // namespace

// The pen and brush a paint has selected into its context, selected again
// only when another is asked for, by the context's handles so that no
// wrappers are made for the objects they replace. At its end the shared
// black pen and window brush go back into the context.
class CPlanDrawing::Selection {
public:
    explicit Selection(CDC* dc) : m_dc(dc) {}
    ~Selection()
    {
        // The stock objects are restored only when this paint selected something, which puts the
        // context back to the shared pen and brush before any kept pen or brush can be released.
        if (m_selected && SharedDrawing) {
            Select(SharedDrawing->blackPen.GetSafeHandle());
            Select(SharedDrawing->windowBrush.GetSafeHandle());
        }
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    void Pen(CPen* pen)
    {
        // A null handle, or the one already selected, is skipped, so a run of elements sharing a
        // pen costs one SelectObject.
        if (HGDIOBJ handle = pen->GetSafeHandle(); handle && handle != m_pen) {
            m_pen = handle;
            Select(handle);
        }
    }
    void Brush(CBrush* brush)
    {
        if (HGDIOBJ handle = brush->GetSafeHandle(); handle && handle != m_brush) {
            m_brush = handle;
            Select(handle);
        }
    }
    // A line in the pen, its last pixel left out.
    void Line(CPen* pen, int x1, int y1, int x2, int y2)
    {
        // MoveTo and LineTo use the selected pen, so it is selected first.
        Pen(pen);
        m_dc->MoveTo(x1, y1);
        m_dc->LineTo(x2, y2);
    }

private:
    void Select(HGDIOBJ object)
    {
        // The flag records that the context changed, so the destructor restores it.
        m_selected = true;
        ::SelectObject(m_dc->m_hDC, object);
        // A context with a separate attribute DC gets the same object there, keeping both in step.
        if (m_dc->m_hAttribDC && m_dc->m_hAttribDC != m_dc->m_hDC)
            ::SelectObject(m_dc->m_hAttribDC, object);
    }

    CDC* m_dc;
    HGDIOBJ m_pen{};
    HGDIOBJ m_brush{};
    bool m_selected = false;
};

// The selection of the paint under way, or one of its own for an element
// drawn alone.
class CPlanDrawing::SelectionScope {
public:
    SelectionScope(CPlanDrawing& plan, CDC* dc) : m_plan(plan)
    {
        // A scope nested inside a paint reuses the outer Selection; only the outermost one owns a
        // Selection and publishes it in m_selection.
        if (!plan.m_selection) {
            m_own.emplace(dc);
            plan.m_selection = &*m_own;
        }
    }
    ~SelectionScope()
    {
        // Only the owner clears the pointer, so inner scopes leave the paint's Selection in place.
        if (m_own)
            m_plan.m_selection = nullptr;
    }
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;

    // Always the paint's current Selection, whether owned here or by an enclosing scope.
    Selection* operator->() const { return m_plan.m_selection; }

private:
    CPlanDrawing& m_plan;
    std::optional<Selection> m_own;
};

void CKAPRgn::SetElement(int32_t command, int32_t reference)
{
    m_lCommand = command;
    m_lReference = reference;
}

void CKAPRgn::SetCodes(int16_t elementCode, int16_t classCode)
{
    m_nElementCode = elementCode;
    m_nClassCode = classCode;
}

void CKAPRgn::SetPositions(int16_t space, int16_t wall, int16_t opening)
{
    m_nSpace = space;
    m_nWall = wall;
    m_nOpening = opening;
}

CPlanDrawing::~CPlanDrawing()
{
    // Both the region arrays and the plan-area region are owned by the drawing.
    FreePlanRegions();
    delete m_pPlanAreaRgn;
}

int16_t CPlanDrawing::PlanSetting(int16_t id) const
{
    CDocument* document = PlanDocument();
    const void* value = document ? ProjectSettingOf(document, id) : nullptr;
    // A missing document or setting reads as 0; the setting's storage is read as a 16-bit value.
    return value ? *static_cast<const int16_t*>(value) : 0;
}

void CPlanDrawing::LoadVYNPlanData(int32_t floorReference)
{
    if (!PlanDocument()) {
        // Without a document, any tree already loaded is released rather than kept.
        ReleaseLoadedPlan();
        return;
    }
    PlanZoneFilter filter;
    filter.zoneType[0] = PlanSetting(515) != 0;
    filter.zoneType[1] = PlanSetting(525) != 0;
    filter.zoneType[2] = PlanSetting(535) != 0;
    LoadPlanTree(floorReference, filter);
}

void CPlanDrawing::FitPlanToView()
{
    const int64_t width = m_planArea.Width(), height = m_planArea.Height();
    // An area without room keeps the window; every point then maps to its
    // corner.
    if (width <= 0 || height <= 0) {
        // Scale 0 makes ToPixel return the area's left-bottom corner for every plan point.
        m_fPlanScale = 0.0f;
        return;
    }
    const int64_t minX = PlanExtents[PlanMinX], maxX = PlanExtents[PlanMaxX];
    const int64_t minY = PlanExtents[PlanMinY], maxY = PlanExtents[PlanMaxY];
    // Example: area 200 x 100 px and extents 0..1000 on both axes give dx = dy = 1000.
    const int64_t dx = maxX - minX, dy = maxY - minY;
    // The range that fills its side keeps its ends; the other is widened by
    // the margin that centres it (in 64 bits: a range times pixels may pass
    // 32).
    double h = 0.0;
    auto margin = [&h](int64_t fill, int64_t fillPixels, int64_t other, int64_t otherPixels) {
        // g is the other range's pixel size at the filling side's scale; h becomes plan units per
        // pixel. In the example, margin(1000, 100, 1000, 200) gives g = 100, h = 10 and a margin
        // of (200 - 100) * 10 / 2 = 500.
        const int64_t g = fill ? other * fillPixels / fill : 0;
        h = static_cast<float>(static_cast<double>(fill) / fillPixels);
        return static_cast<int64_t>((otherPixels - g) * h / 2.0);
    };
    // The side needing more plan units per pixel fills its pixels. In the example 1000/100 = 10 is
    // not below 1000/200 = 5, so y fills and x gets the margin.
    const bool xFills = static_cast<double>(dy) / height < static_cast<double>(dx) / width;
    // With the example the x window becomes -500..1500 and y stays 0..1000.
    const int64_t mx = xFills ? 0 : margin(dy, height, dx, width);
    const int64_t my = xFills ? margin(dx, width, dy, height) : 0;
    m_planWindow[PlanMinX] = ClampToInt32(minX - mx);
    m_planWindow[PlanMaxX] = ClampToInt32(maxX + mx);
    m_planWindow[PlanMinY] = ClampToInt32(minY - my);
    m_planWindow[PlanMaxY] = ClampToInt32(maxY + my);
    // Pixels per plan unit: 1/10 = 0.1 in the example, so the 2000-unit x window spans 200 pixels.
    // A plan of a single point gives h = 0 and scale 0.
    m_fPlanScale = h != 0.0 ? static_cast<float>(1.0 / h) : 0.0f;
}

double CPlanDrawing::EndX(const PlanPoint& point) const
{
    // The same mapping as ToPixel without truncation, for line ends that later get offsets added.
    return m_fPlanScale * (point.x - double(m_planWindow[PlanMinX])) + m_planArea.left;
}

double CPlanDrawing::EndY(const PlanPoint& point) const
{
    // Plan y grows upward while pixel y grows downward, so y is measured back from the area's
    // bottom.
    return m_planArea.bottom - m_fPlanScale * (point.y - double(m_planWindow[PlanMinY]));
}

POINT CPlanDrawing::ToPixel(const PlanPoint& point, double rounding) const
{
    const double s = m_fPlanScale;
    // Example: scale 0.1, x 1734 units past the window's minimum gives 173.4, which truncates to
    // 173; with rounding 0.5 it is 173.9, which also gives 173, while 173.6 would give 174.
    return POINT{TruncatePixel(std::trunc(s * (point.x - double(m_planWindow[PlanMinX])) + rounding) +
                               m_planArea.left),
                 TruncatePixel(m_planArea.bottom -
                               std::trunc(s * (point.y - double(m_planWindow[PlanMinY])) + rounding))};
}

POINT CPlanDrawing::PlanToPixel(const PlanPoint& point) const
{
    return ToPixel(point, 0.0);
}

POINT CPlanDrawing::PlanToPixelRounded(const PlanPoint& point) const
{
    return ToPixel(point, 0.5);
}

void CPlanDrawing::FreePlanRegions()
{
    // Every array was allocated with new[], and delete[] of null is a no-op, so freeing arrays
    // never made is harmless.
    delete[] m_pOpeningRgns;
    delete[] m_pWallRgns;
    delete[] m_pSpaceRgns;
    delete[] m_pFloorRgns;
    ClearPlanRegions();
}

void CPlanDrawing::ClearPlanRegions()
{
    m_pOpeningRgns = m_pWallRgns = m_pSpaceRgns = m_pFloorRgns = nullptr;
    m_nOpeningRgns = m_nWallRgns = m_nSpaceRgns = m_nFloorRgns = 0;
    m_nOpeningRoom = m_nWallRoom = m_nSpaceRoom = m_nFloorRoom = 0;
    // With no regions left, the recorded source is dropped too, so the next whole-plan paint never
    // takes the empty arrays for valid ones.
    m_regionSource.reset();
}

bool CPlanDrawing::AllocatePlanRegions()
{
    // Any earlier arrays are released first, so each call starts from nothing.
    FreePlanRegions();
    const PlanFloor* floor = CurrentPlanFloor;
    // The floor gets a one-slot array only when it has an outline to draw.
    const int16_t floorRoom = floor && floor->pointCount > 0 ? 1 : 0;
    m_pFloorRgns = AllocateRegions(floorRoom);
    m_pSpaceRgns = AllocateRegions(PlanSpaceTotal);
    m_pWallRgns = AllocateRegions(PlanWallTotal);
    m_pOpeningRgns = AllocateRegions(PlanOpeningTotal);
    // An array of size 0 is null on purpose; only a null array whose count is above 0 counts as a
    // failure.
    if ((floorRoom && !m_pFloorRgns) || (PlanSpaceTotal > 0 && !m_pSpaceRgns) ||
        (PlanWallTotal > 0 && !m_pWallRgns) || (PlanOpeningTotal > 0 && !m_pOpeningRgns)) {
        FreePlanRegions();
        AfxMessageBox("Failed to allocate floor regions in CBldgScrn::DrawFloorPlan().", MB_OK);
        return false;
    }
    // The room values are set only after every allocation succeeded; NextRegion reads them as
    // capacities.
    m_nFloorRoom = floorRoom;
    m_nSpaceRoom = PlanSpaceTotal;
    m_nWallRoom = PlanWallTotal;
    m_nOpeningRoom = PlanOpeningTotal;
    return true;
}

CPlanDrawing::RegionSource CPlanDrawing::RegionSourceNow(bool walls) const
{
    RegionSource source;
    source.tree = PlanTreeNumber();
    // Every input that decides where regions land goes into the snapshot; the defaulted == then
    // tells DrawFloorPlan whether the kept regions still match. Floats and doubles compare
    // exactly.
    std::copy(std::begin(m_planWindow), std::end(m_planWindow), source.window);
    source.scale = m_fPlanScale;
    source.area[0] = m_planArea.left;
    source.area[1] = m_planArea.top;
    source.area[2] = m_planArea.right;
    source.area[3] = m_planArea.bottom;
    source.factorX = m_dFactorX;
    source.factorY = m_dFactorY;
    source.walls = walls;
    return source;
}

CKAPRgn* CPlanDrawing::NextRegion(CKAPRgn* array, int16_t count, int16_t room)
{
    // Null when there is no array or it is full, so drawing goes on without recording a region.
    return array && count < room ? &array[count] : nullptr;
}

bool CPlanDrawing::MakeRegion(CKAPRgn* array, int16_t& count, int16_t room, const POINT* points, int n)
{
    CKAPRgn* region = NextRegion(array, count, room);
    // A failed polygon leaves the count as it was, and the slot is reused by the next element.
    if (!region || !region->CreatePolygonRgn(points, n, WINDING))
        return false;
    ++count;
    return true;
}

std::vector<PlanHit> CPlanDrawing::PlanHitTest(POINT point) const
{
    std::vector<PlanHit> hits;
    auto test = [&](const CKAPRgn* array, int16_t count) {
        for (int16_t i = 0; i < count; ++i) {
            const CKAPRgn& region = array[i];
            if (region.PtInRegion(point))
                hits.push_back(PlanHit{region.m_nElementCode, region.m_nClassCode, region.m_nSpace,
                                       region.m_nWall, region.m_nOpening, region.m_lReference,
                                       region.m_lCommand});
        }
    };
    // Openings are tested before the walls that hold them and walls before spaces, so the more
    // specific element comes first in the result.
    test(m_pOpeningRgns, m_nOpeningRgns);
    test(m_pWallRgns, m_nWallRgns);
    test(m_pSpaceRgns, m_nSpaceRgns);
    // The floor covers every space, so it is reported only when nothing on it was hit.
    if (hits.empty())
        test(m_pFloorRgns, m_nFloorRgns);
    return hits;
}

void CPlanDrawing::DrawFloorPlan(CDC* dc, const RECT& /*rect*/)
{
    // Without the shared drawing objects there is no black pen or window brush to restore, so
    // nothing is drawn.
    if (!SharedDrawing)
        return;
    RefreshPlanDisplayColors();
    PlanWaitCursor wait;

    const int16_t state = CurrentModuleState;
    LONG floorReference = GETACTIVEVYNREFERENCE(ModuleStateToCommand(state));
    // Walks up from the active element through its parents until it reaches a reference whose
    // command is the FLOOR entry; a reference of 0 or less ends the walk.
    while (floorReference > 0 && GETVYNCOMMANDFROMREFERENCE(floorReference) != Entry(FloorPlanFloor))
        floorReference = GETVYNPARENTREFIDX(floorReference);
    // The tree is reloaded when none is loaded or the active floor differs from it; with no floor
    // found, an existing tree is kept.
    if (!CurrentPlanFloor || (floorReference > 0 && floorReference != CurrentPlanFloor->reference)) {
        FreePlanRegions();
        LoadVYNPlanData(floorReference);
    }
    FitPlanToView();

    const PlanFloor* floor = CurrentPlanFloor;
    const int16_t activeOnly = PlanSetting(501), withChildren = PlanSetting(505);
    // 3-D is used only for the states 5 to 12; state 13 is always drawn flat.
    const bool threeD = PlanSetting(511) == 1 && state >= 5 && state <= 12;
    // A whole plan's regions do not depend on the active element: those of
    // the last paint serve while nothing they were made from changed.
    const bool wholePlan = floor && !threeD && PlanDocument() &&
                           (state == 13 || activeOnly == 0 || (state == 6 && withChildren == 1));
    std::optional<RegionSource> source;
    if (wholePlan)
        source = RegionSourceNow(state != 13);
    // A plan of the active element alone has no source and always gets new regions; a whole plan
    // gets them only when the snapshot differs from the last one.
    const bool makeRegions = !source || source != m_regionSource;
    if (makeRegions) {
        if (!AllocatePlanRegions())
            return;
        // An empty source recorded here makes the next whole-plan paint rebuild its regions.
        m_regionSource = source;
    }

    // Colours read from VELORA.INI since the last paint may leave many pens
    // unused; none is selected between paints.
    if (m_keptPens.size() + m_keptBrushes.size() > 64) {
        // This runs before this paint's Selection exists, and the previous paint restored the
        // stock objects, so no cleared pen or brush is still selected.
        m_keptPens.clear();
        m_keptBrushes.clear();
    }
    SelectionScope selection(*this, dc);
    CPen* grey = &SharedDrawing->lightGreyPen;
    const CRect& area = m_planArea;
    if (!floor) {
        // Without a floor, only the plan area's border is drawn in light grey.
        selection->Line(grey, area.left, area.top, area.right, area.top);
        selection->Line(grey, area.right, area.top, area.right, area.bottom);
        selection->Line(grey, area.right, area.bottom, area.left, area.bottom);
        selection->Line(grey, area.left, area.bottom, area.left, area.top);
        return;
    }

    if (threeD) {
        // Positions stay -1 when the matching Find call does not set them; the floor state keeps
        // category 0.
        int16_t category = 0, space = -1, wall = -1, opening = -1;
        switch (state) {
        case 5:
            category = 1;
            space = FindActiveSpace(Entry(FloorPlanSpace));
            break;
        case 7:
            category = 4;
            FindActiveWall(Entry(FloorPlanExteriorWall), space, wall);
            break;
        case 10:
            category = 5;
            FindActiveWall(Entry(FloorPlanInteriorWall), space, wall);
            break;
        case 12:
            category = 6;
            FindActiveWall(Entry(FloorPlanUndergroundWall), space, wall);
            break;
        case 9:
            category = 13;
            FindActiveDoor(Entry(FloorPlanDoor), space, wall, opening);
            break;
        case 8:
        case 11:
            category = 12;
            FindActiveWindow(Entry(FloorPlanWindow), space, wall, opening);
            break;
        default: // 6, the floor
            break;
        }
        // The bridge is reset and set up anew on each paint, then draws into its own area instead
        // of the plan area.
        m_threeD.Reset();
        m_threeD.SetupFloorPlan(category, space, wall, opening, activeOnly == 0 ? 1 : 0, withChildren);
        m_threeD.Draw(dc, m_threeDPlanArea);
        return;
    }

    // Separator lines are drawn before the fill mode is set and before the document check, so they
    // appear even with no document.
    selection->Line(grey, m_nSeparatorX, area.top, m_nSeparatorX, area.bottom);
    selection->Line(grey, area.left, m_nSeparatorY, area.right, m_nSeparatorY);
    dc->SetPolyFillMode(WINDING);
    if (!PlanDocument())
        return;
    if (wholePlan) {
        // Drawing order sets stacking: floor, then spaces, then the active space again in its own
        // pattern, then walls with their openings, and the active element last on top.
        DrawFloor(dc, makeRegions);
        for (int16_t s = 0; s < floor->spaceCount; ++s)
            DrawSpace(s, makeRegions, dc);
        if (state != 6)
            DrawSpace(-1, FALSE, dc);
        for (int16_t s = 0; s < floor->spaceCount; ++s)
            for (int16_t w = 0; w < floor->spaces[s].wallCount; ++w)
                DrawWall(w, s, TRUE, makeRegions && state != 13, dc);
        if (state == 7 || state == 10 || state == 12)
            DrawWall(-1, -1, TRUE, FALSE, dc);
        else if (state == 8 || state == 11)
            DrawActiveWindow(dc, FALSE);
        else if (state == 9)
            DrawActiveDoor(dc, FALSE);
        return;
    }
    switch (state) {
    case 6:
        DrawFloor(dc, TRUE);
        break;
    case 5: {
        // The walls are drawn at the position DrawSpace returns, so they are skipped when no
        // active space was found.
        const int16_t space = DrawSpace(-1, TRUE, dc);
        if (withChildren == 1 && space >= 0)
            for (int16_t w = 0; w < floor->spaces[space].wallCount; ++w)
                DrawWall(w, space, TRUE, TRUE, dc);
        break;
    }
    case 7:
    case 10:
    case 12:
        // Only the active wall is drawn, with its openings when the children setting is 1.
        DrawWall(-1, -1, withChildren == 1, TRUE, dc);
        break;
    case 8:
    case 11:
        DrawActiveWindow(dc, TRUE);
        break;
    case 9:
        DrawActiveDoor(dc, TRUE);
        break;
    default:
        break;
    }
}

CPen* CPlanDrawing::KeptPenOf(int style, int width, COLORREF colour)
{
    // A linear search by style, width and colour; the lists stay short because DrawFloorPlan
    // clears both once they pass 64 together.
    for (const auto& kept : m_keptPens)
        if (kept->style == style && kept->width == width && kept->colour == colour)
            return &kept->pen;
    auto kept = std::make_unique<KeptPen>();
    kept->style = style;
    kept->width = width;
    kept->colour = colour;
    kept->pen.CreatePen(style, width, colour);
    // Each pen lives in its own heap record, so the pointer returned stays valid when the vector
    // grows.
    return &m_keptPens.emplace_back(std::move(kept))->pen;
}

CBrush* CPlanDrawing::KeptSolidBrush(COLORREF colour)
{
    for (const auto& kept : m_keptBrushes)
        if (kept->pattern == 0 && kept->colour == colour)
            return &kept->brush;
    auto kept = std::make_unique<KeptBrush>();
    kept->colour = colour;
    kept->brush.CreateSolidBrush(colour);
    return &m_keptBrushes.emplace_back(std::move(kept))->brush;
}

CBrush* CPlanDrawing::KeptPatternBrush(UINT pattern)
{
    for (const auto& kept : m_keptBrushes)
        if (kept->pattern == pattern)
            return &kept->brush;
    auto kept = std::make_unique<KeptBrush>();
    kept->pattern = pattern;
    // The bitmap stays in the same record as the brush made from it, for the record's whole life.
    kept->bitmap.LoadBitmap(pattern);
    kept->brush.CreatePatternBrush(&kept->bitmap);
    return &m_keptBrushes.emplace_back(std::move(kept))->brush;
}

bool CPlanDrawing::DrawOutline(CDC* dc, const PlanPoint* points, SHORT count, UINT pattern,
                               const char* method, CKAPRgn* region)
{
    // One extra slot repeats the first point, closing the outline explicitly.
    POINT* pixels = new (std::nothrow) POINT[count + 1];
    if (!pixels) {
        // The message names the calling method given in method.
        AfxMessageBox(CString("Failed to allocate polygon points in ") + method + "().", MB_OK);
        return false;
    }
    for (SHORT i = 0; i < count; ++i)
        pixels[i] = PlanToPixel(points[i]);
    pixels[count] = pixels[0];

    {
        SelectionScope selection(*this, dc);
        selection->Pen(
            KeptPenOf(PS_DOT, 1, BlackDiagramBackground ? RGB(192, 192, 192) : RGB(128, 128, 128)));
        selection->Brush(KeptPatternBrush(pattern));
        // The scope closes before the region is made, so an owned Selection restores the stock
        // objects straight after the polygon.
        dc->Polygon(pixels, count + 1);
    }
    // The region is built from the same truncated pixels as the drawn polygon, so clicks match
    // what is shown.
    const bool made = region && region->CreatePolygonRgn(pixels, count + 1, WINDING);
    delete[] pixels;
    return made;
}

void CPlanDrawing::DrawFloor(CDC* dc, BOOL makeRegion)
{
    const PlanFloor* floor = CurrentPlanFloor;
    if (!floor || floor->pointCount <= 0 || !floor->points)
        return;
    // With makeRegion false or the array full, region is null and DrawOutline returns false, so no
    // region is labelled or counted.
    CKAPRgn* region = makeRegion ? NextRegion(m_pFloorRgns, m_nFloorRgns, m_nFloorRoom) : nullptr;
    if (DrawOutline(dc, floor->points, floor->pointCount,
                    BlackDiagramBackground ? IDB_FLOOR_BLACK : IDB_FLOOR_WHITE, "CBldgScrn::DrawFloor",
                    region)) {
        region->SetElement(floor->command, floor->reference);
        region->SetCodes(PlanCodeFloor, PlanClassFloor);
        // The floor is stored with space position 0 and no wall or opening.
        region->SetPositions(0, -1, -1);
        ++m_nFloorRgns;
    }
}

int16_t CPlanDrawing::DrawSpace(int16_t space, BOOL makeRegion, CDC* dc)
{
    const bool active = space == -1;
    // Position -1 asks for the active space found under the space command.
    if (active)
        space = FindActiveSpace(Entry(FloorPlanSpace));
    const PlanFloor* floor = CurrentPlanFloor;
    if (space < 0 || !floor || space >= floor->spaceCount)
        return -1;
    const PlanSpace& record = floor->spaces[space];
    if (record.pointCount <= 0 || !record.points)
        return -1;
    UINT pattern = 0;
    if (BlackDiagramBackground)
        pattern = active ? IDB_SPACE_ACTIVE_BLACK : IDB_SPACE_BLACK;
    else
        pattern = active ? IDB_SPACE_ACTIVE_WHITE : IDB_SPACE_WHITE;
    CKAPRgn* region = makeRegion ? NextRegion(m_pSpaceRgns, m_nSpaceRgns, m_nSpaceRoom) : nullptr;
    if (DrawOutline(dc, record.points, record.pointCount, pattern, "CBldgScrn::DrawSpace", region)) {
        region->SetElement(record.command, record.reference);
        // The element code carries the zone type: zone type 2 gives 140 + 2 = 142.
        region->SetCodes(static_cast<int16_t>(PlanCodeSpace + record.zoneType), PlanClassSpace);
        region->SetPositions(space, -1, -1);
        ++m_nSpaceRgns;
    }
    // The position is returned even when no region was recorded, so callers can draw the space's
    // walls.
    return space;
}

void CPlanDrawing::LineRegion(double x0, double y0, double x1, double y1, double angle, double radius,
                              POINT (&points)[5])
{
    // Each corner sits at radius from an end, turned from the line's angle; y is subtracted
    // because pixel y grows downward.
    auto at = [&](double x, double y, double degrees) {
        const double a = angle + degrees * Degrees;
        return POINT{TruncatePixel(x + radius * std::cos(a)), TruncatePixel(y - radius * std::sin(a))};
    };
    // Corners at 135 and -135 about the first end and 45 and -45 about the second give a rectangle
    // reaching radius times about 0.71 past each end and to each side.
    points[0] = at(x0, y0, 135);
    points[1] = at(x1, y1, 45);
    points[2] = at(x1, y1, -45);
    points[3] = at(x0, y0, -135);
    points[4] = points[0];
}

void CPlanDrawing::DrawWall(int16_t wall, int16_t space, BOOL drawOpenings, BOOL makeRegions, CDC* dc)
{
    const bool active = wall == -1 && space == -1;
    if (active) {
        const int16_t state = CurrentModuleState;
        // The active wall's command comes from the state: 7 exterior, 10 interior, anything else
        // underground.
        const LONG command = state == 7    ? Entry(FloorPlanExteriorWall)
                             : state == 10 ? Entry(FloorPlanInteriorWall)
                                           : Entry(FloorPlanUndergroundWall);
        FindActiveWall(command, space, wall);
    }
    const PlanFloor* floor = CurrentPlanFloor;
    if (space < 0 || wall < 0 || !floor || space >= floor->spaceCount ||
        wall >= floor->spaces[space].wallCount)
        return;
    const PlanWall& record = floor->spaces[space].walls[wall];
    if (record.pointCount < 2 || !record.points)
        return;

    const COLORREF colour = GetPlanElementColor(static_cast<int16_t>(record.command), active ? 1 : 0);
    const double x0 = EndX(record.points[0]), y0 = EndY(record.points[0]);
    const double x1 = EndX(record.points[1]), y1 = EndY(record.points[1]);
    const double angle = LineAngleDegrees(x0, y0, x1, y1);
    // Interior walls are drawn thinner than the others.
    const double k = record.command == Entry(FloorPlanInteriorWall) ? 1.0 : 2.0;
    // Half-thickness in pixels: with both factors 1, interior gives sqrt(4) = 2, others sqrt(8)
    // about 2.83; an active wall is 1.25 times wider, so 2.5 for interior.
    double t = std::sqrt(2.0 * m_dFactorX * k * 2.0 * m_dFactorY);
    if (active)
        t *= 1.25;

    auto offset = [&](double x, double y, double degrees) {
        const double a = angle + degrees * Degrees;
        // Adding 0.5 before truncation rounds each band corner to the nearest pixel, for
        // coordinates at 0 or above.
        return POINT{TruncatePixel(x + t * std::cos(a) + 0.5), TruncatePixel(y - t * std::sin(a) + 0.5)};
    };
    const POINT band[5] = {offset(x0, y0, 90), offset(x1, y1, 90), offset(x1, y1, -90), offset(x0, y0, -90),
                           offset(x0, y0, 90)};
    SelectionScope selection(*this, dc);
    selection->Pen(KeptPenOf(PS_SOLID, 1, colour));
    selection->Brush(KeptSolidBrush(colour));
    dc->Polygon(band, 5);
    if (makeRegions) {
        POINT outline[5];
        // The click region is wider than the band: radius sqrt(50), about 7.07 pixels with both
        // factors 1.
        LineRegion(x0, y0, x1, y1, angle, std::sqrt(5.0 * m_dFactorX * 2.0 * 5.0 * m_dFactorY), outline);
        // The slot is fetched before MakeRegion increments the count, so the pointer still names
        // the region just made.
        CKAPRgn* region = NextRegion(m_pWallRgns, m_nWallRgns, m_nWallRoom);
        if (MakeRegion(m_pWallRgns, m_nWallRgns, m_nWallRoom, outline, 5)) {
            region->SetElement(record.command, record.reference);
            region->SetCodes(static_cast<int16_t>(PlanCodeWall + record.kind), PlanClassWall);
            region->SetPositions(space, wall, -1);
        }
    }
    if (!drawOpenings)
        return;
    // Opening pen width from the screen factors: both factors 1 give (1 + 1) * 4.5 / 2 = 4.5,
    // truncated to 4.
    const int width = static_cast<int>((ScreenSizeFactorX + ScreenSizeFactorY) * 4.5 / 2.0);
    struct Kind {
        SHORT count;
        const PlanOpening* openings;
        int entry;
        int16_t classCode;
    };
    const Kind kinds[2] = {{record.windowCount, record.windows, FloorPlanWindow, PlanClassWindow},
                           {record.doorCount, record.doors, FloorPlanDoor, PlanClassDoor}};
    // Windows are drawn before doors, each kind with one pen in its own colour.
    for (const Kind& kind : kinds) {
        if (kind.count <= 0 || !kind.openings)
            continue;
        CPen* pen =
            KeptPenOf(PS_SOLID, width, GetPlanElementColor(static_cast<int16_t>(Entry(kind.entry)), 0));
        for (int16_t o = 0; o < kind.count; ++o)
            DrawOpening(dc, pen, kind.openings[o], record, angle, makeRegions, kind.classCode, space, wall,
                        o);
    }
}

void CPlanDrawing::DrawOpening(CDC* dc, CPen* pen, const PlanOpening& opening, const PlanWall& wall,
                               double angle, bool makeRegion, int16_t classCode, int16_t space,
                               int16_t wallPosition, int16_t position)
{
    if (opening.pointCount < 2 || !opening.points)
        return;
    // The visible line uses rounded pixel ends; the region below uses the unrounded ones.
    const POINT a = PlanToPixelRounded(opening.points[0]), b = PlanToPixelRounded(opening.points[1]);
    // The temporary scope lives until the end of the statement, which covers the selection and
    // drawing of the line.
    SelectionScope(*this, dc)->Line(pen, a.x, a.y, b.x, b.y);
    if (!makeRegion)
        return;
    const double x0 = EndX(opening.points[0]), y0 = EndY(opening.points[0]);
    const double x1 = EndX(opening.points[1]), y1 = EndY(opening.points[1]);
    // Openings along a wall take the wall's angle, so their regions line up with it; NaN asks for
    // the opening's own angle.
    if (std::isnan(angle))
        angle = LineAngleDegrees(x0, y0, x1, y1);
    POINT outline[5];
    // Radius sqrt(32), about 5.66 pixels with both factors 1, smaller than a wall's, so an
    // opening's region sits inside its wall's.
    LineRegion(x0, y0, x1, y1, angle, std::sqrt(4.0 * m_dFactorX * 2.0 * 4.0 * m_dFactorY), outline);
    CKAPRgn* region = NextRegion(m_pOpeningRgns, m_nOpeningRgns, m_nOpeningRoom);
    if (MakeRegion(m_pOpeningRgns, m_nOpeningRgns, m_nOpeningRoom, outline, 5)) {
        region->SetElement(opening.command, opening.reference);
        // The element code follows the wall's kind, while the class code tells window from door.
        region->SetCodes(static_cast<int16_t>(PlanCodeWall + wall.kind), classCode);
        region->SetPositions(space, wallPosition, position);
    }
}

void CPlanDrawing::DrawActiveOpening(CDC* dc, BOOL makeRegion, bool door)
{
    int16_t space = -1, wall = -1, opening = -1;
    if (door)
        FindActiveDoor(Entry(FloorPlanDoor), space, wall, opening);
    else
        FindActiveWindow(Entry(FloorPlanWindow), space, wall, opening);
    const PlanFloor* floor = CurrentPlanFloor;
    // A negative position from the Find call means no active opening, and nothing is drawn.
    if (!floor || space < 0 || wall < 0 || opening < 0)
        return;
    const PlanWall& record = floor->spaces[space].walls[wall];
    const PlanOpening& active = door ? record.doors[opening] : record.windows[opening];
    // The active opening's pen is wider than the others: both factors 1 give 5.5, truncated to 5.
    const int width = static_cast<int>((ScreenSizeFactorX + ScreenSizeFactorY) * 5.5 / 2.0);
    CPen* pen = KeptPenOf(
        PS_SOLID, width,
        GetPlanElementColor(static_cast<int16_t>(Entry(door ? FloorPlanDoor : FloorPlanWindow)), 1));
    // The opening's own angle.
    SelectionScope selection(*this, dc);
    // The opening is drawn with its active colour, and its region is labelled by its own space,
    // wall and opening positions.
    DrawOpening(dc, pen, active, record, std::nan(""), makeRegion != FALSE,
                door ? PlanClassDoor : PlanClassWindow, space, wall, opening);
}

void CPlanDrawing::DrawActiveWindow(CDC* dc, BOOL makeRegion)
{
    // Shares DrawActiveOpening with doors; only the Find call, the colour entry and the class code
    // differ.
    DrawActiveOpening(dc, makeRegion, false);
}

void CPlanDrawing::DrawActiveDoor(CDC* dc, BOOL makeRegion)
{
    DrawActiveOpening(dc, makeRegion, true);
}
