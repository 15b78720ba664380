/*
 * Shows one floor's plan in a child window, fitted to a world grid. Create loads the floor
 * polygon, its spaces and each space's walls, and fits the view. FitFloorDiagram stores the fit
 * (grid step, lower-left x and y, width) as four project settings. Whenever those settings differ
 * from the values last applied, it rebuilds the pixel mapping and re-maps every loaded shape.
 * Painting, the coordinate messages and zooming all work from that mapping, and a zoom writes a
 * new view into the same settings before applying it. Each pointer move sends four coordinate
 * messages to the parent view, the exact values first and the grid point last.
 */
#include "geometry/floordiag.h"

#include "base/drawing.h"
#include "base/messages.h"
#include "geometry/flooreditstate.h"
#include "plan/floorplanindex.h"
#include "screens/frameservices.h"

#include "res/veloraids.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(CFloorDiag, CWnd)

BEGIN_MESSAGE_MAP(CFloorDiag, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_DIAGTOWORLDX, OnDiagToWorldX)
ON_MESSAGE(WM_DIAGTOWORLDY, OnDiagToWorldY)
ON_MESSAGE(WM_STOREVALUE, OnDiagramCommand)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// FitCell is the target grid cell in pixels and FitMargin the extra span a fit leaves around the
// floor; ZoomFactor scales the width per zoom step.
constexpr double FitCell = 7.0;
constexpr double FitMargin = 1.15;
constexpr double ZoomFactor = 1.5;
// A bounding box starts at plus or minus Seed; a side still at that value means no vertex extended
// it.
constexpr float Seed = 9999.0f;

int32_t Command(int index)
{
    return FloorPlanIndexTable[index];
}

// The children of a component, by the data library's child list.
std::vector<LONG> ChildrenOf(int32_t command, int32_t reference)
{
    std::vector<LONG> children;
    // The list is empty when the count is zero or negative; otherwise the references are fetched
    // into a buffer of that size.
    int count = VYNGETNUMCHILDRENANDORASSIGNMENTS(command, reference, 0, 1, 0);
    if (count <= 0)
        return children;
    children.resize(static_cast<size_t>(count));
    VYNGETCHILDREFS(command, static_cast<SHORT>(count), children.data(), reference);
    return children;
}

void ExtendBoundsByBlock(const void* block, float (&box)[4])
{
    // The box is ordered min x, min y, max x, max y.
    for (const BlockVertex& v : GeometryBlockVertices(block)) {
        box[0] = std::min(box[0], v.x);
        box[1] = std::min(box[1], v.y);
        box[2] = std::max(box[2], v.x);
        box[3] = std::max(box[3], v.y);
    }
}

} // namespace

// Rounds a positive step to one significant digit. Values from 1 to 10 round to the nearest whole
// number; other values are scaled by tens into that range, rounded and scaled back, so 0.37 gives
// 0.4, 237 gives 200 and 96 gives 100. Zero or negative values come back unchanged.
double NiceGridStep(double m)
{
    if (m >= 1.0 && m <= 10.0)
        return std::trunc(m + 0.5);
    if (m <= 0)
        return m;
    int n = 0;
    while (m > 10.0) {
        m /= 10.0;
        ++n;
    }
    while (m < 1.0) {
        m *= 10.0;
        --n;
    }
    return std::pow(10.0, n) * std::trunc(m + 0.5);
}

FloorFit FitFloorBox(float minX, float minY, float maxX, float maxY, int w, int h)
{
    FloorFit fit;
    const double spanX = static_cast<double>(maxX) - minX;
    const double spanY = static_cast<double>(maxY) - minY;
    // A box of zero size, or one with a side that was never extended, yields the default fit.
    if ((spanX == 0 && spanY == 0) || minX == Seed || minY == Seed || maxX == -Seed || maxY == -Seed)
        return fit;

    // Fits along the axis with the larger span per pixel. A 20 by 10 box in 700 by 350 pixels has
    // equal ratios, so x is used: the raw step 20 times 1.15 over 100 cells is 0.23, giving a grid
    // of 0.2 and 6 pixels per cell. The margins come to 8 cells in x and 4 in y, so llx is
    // minX-1.6, lly is minY-0.8 and the width is 0.2 times 116, which is 23.2.
    const bool alongY = spanX == 0 || (w != 0 && spanY / spanX > static_cast<double>(h) / w);
    const double s = alongY ? spanY : spanX;
    const int p = alongY ? h : w;
    const double raw = p ? s * FitMargin / (p / FitCell) : 0;
    const double grid = NiceGridStep(raw);

    // Whole grid cells of padding on each side: half the pixels the span leaves unused, in cells,
    // rounded. This centres the floor in both directions.
    auto steps = [grid](double span, int pixels, int stepPx) {
        double cells = grid ? span / grid : 0;
        double spare = stepPx ? (pixels - stepPx * cells) / stepPx : 0;
        return std::trunc(spare / 2.0 + 0.5);
    };
    const double cells = grid ? s / grid : 0;
    const int stepPx = cells ? static_cast<int>(p / (cells * FitMargin)) : 0;
    const double margin = steps(s, p, stepPx);
    const double otherMargin = steps(alongY ? spanX : spanY, alongY ? w : h, stepPx);

    fit.grid = static_cast<float>(grid);
    if (alongY) {
        fit.lly = static_cast<float>(minY - margin * grid);
        fit.llx = static_cast<float>(minX - otherMargin * grid);
        fit.width = static_cast<float>(stepPx ? grid * (w / stepPx) : 0);
    } else {
        fit.llx = static_cast<float>(minX - margin * grid);
        fit.lly = static_cast<float>(minY - otherMargin * grid);
        fit.width = static_cast<float>(stepPx ? grid * (w / stepPx) : 0);
    }
    return fit;
}

FloorViewMapping MapFloorView(const FloorFit& view, int w, int h)
{
    FloorViewMapping m;
    m.width = view.width;
    if (view.width > 0 && w != 0) {
        // Pixels per unit come from the stored width; the width is then cut to whole grid cells
        // across w and the scale recomputed, so grid lines fall on whole pixels. Width 23.2, grid
        // 0.2 and w 700 give a scale of 30.17, 6-pixel cells and a width of 116 times 0.2, which
        // is 23.2.
        m.scale = static_cast<float>(w / view.width);
        m.gridPx = static_cast<int16_t>(view.grid * m.scale);
        if (m.gridPx > 0)
            m.width = static_cast<float>((w / m.gridPx) * static_cast<double>(view.grid));
        m.unitsPerPixel = m.width / w;
        m.scale = w / m.width;
        m.maxPx = static_cast<int16_t>(w - 1);
        m.maxPy = static_cast<int16_t>(h - 1);
    }
    const double urx = view.llx + m.width;
    const double ury = m.scale ? view.lly + m.maxPy / m.scale : 0;
    auto within = [&](double limit) {
        return view.llx > -limit && urx < limit && view.lly > -limit && ury < limit;
    };
    // Two decimals when every corner lies within plus or minus 100, one within 1000, otherwise
    // none.
    m.precision = within(100) ? 2 : within(1000) ? 1 : 0;
    return m;
}

int32_t FloorReportValue(double world)
{
    // Hundredths rounded half away from zero: 1.236 gives 124 and -1.236 gives -124.
    return static_cast<int32_t>(world * 100.0 + (world < 0 ? -0.5 : 0.5));
}

CFloorDiag::~CFloorDiag()
{
    m_walls.RemoveAll();
    m_spaces.RemoveAll();
}

BOOL CFloorDiag::Create(CWnd* parent, const RECT& rect, int16_t id, int16_t idWord, int16_t reserved,
                        int32_t floorReference, int32_t extraReference, int16_t autoDelete)
{
    // The window class is registered once, with the floor diagram cursor, and its name is kept in
    // the shared edit state for every later diagram.
    CString& className = TheFloorEditState.DiagramClassName;
    if (className.IsEmpty())
        className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                        ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(FloorDiagramCursor)));
    if (!CWnd::Create(className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id))
        return FALSE;
    m_nId = idWord;
    m_nReserved = reserved;
    m_lFloorReference = floorReference;
    m_lExtraReference = extraReference;
    m_nAutoDelete = autoDelete;
    // The references are stored before the fit because it reads them for the bounds; the fit comes
    // before loading so the shapes are loaded with the current mapping.
    FitFloorDiagram(1);

    // Without a floor reference nothing is loaded, and only the background, the axes and the grid
    // are drawn.
    if (m_lFloorReference <= 0)
        return TRUE;
    const FloorMapping mapping = Mapping();
    const int32_t floor = Command(FloorPlanFloor);
    const int32_t space = Command(FloorPlanSpace);
    m_floor.Load(floor, m_lFloorReference, 0, mapping);
    m_nLoaded = 1;
    // Spaces are the floor's children; walls are each space's children, loaded with their own
    // command and their owning polygon.
    for (LONG child : ChildrenOf(floor, m_lFloorReference)) {
        auto* polygon = new CEdFlrPolygon;
        polygon->Load(space, child, 0, mapping);
        m_spaces.Add(polygon);
        ++m_nSpaceCount;
    }
    for (int i = 0; i < m_spaces.GetSize(); ++i) {
        CEdFlrPolygon* owner = m_spaces.GetAt(i);
        for (LONG child : ChildrenOf(space, owner->m_lReference)) {
            auto* wall = new CWallSegment;
            wall->Load(static_cast<int16_t>(GETVYNCOMMANDFROMREFERENCE(child)), child, owner, mapping);
            m_walls.Add(wall);
            ++m_nWallCount;
        }
    }
    return TRUE;
}

CDocument* CFloorDiag::Document() const
{
    // Null when the parent is not a view.
    auto* view = dynamic_cast<CView*>(GetParent());
    return view ? view->GetDocument() : nullptr;
}

float CFloorDiag::Setting(int16_t offset) const
{
    // Offsets 0 to 3 are grid, llx, lly and width, in the order StoreSettings writes them; a
    // missing setting reads as 0.
    auto* value = static_cast<float*>(ProjectSettingOf(Document(), static_cast<int16_t>(FloorGridSetting + offset)));
    return value ? *value : 0.0f;
}

void CFloorDiag::StoreSettings(const FloorFit& view)
{
    const float values[4] = {view.grid, view.llx, view.lly, view.width};
    for (int16_t i = 0; i < 4; ++i)
        SetProjectSetting(Document(), &values[i], static_cast<int16_t>(FloorGridSetting + i));
}

void CFloorDiag::ExtendBounds(int32_t reference, bool withChildren, float (&box)[4]) const
{
    if (reference <= 0)
        return;
    // Geometry is looked up by reference less one: the component's own block is in table 0, its
    // spaces in table 1 and each wall in the table of its kind, and walls of kind 18 add nothing.
    ExtendBoundsByBlock(TESSARO_GETGEOMETRYBYREFIDX(0, reference - 1, 0), box);
    if (!withChildren)
        return;
    const int32_t floor = Command(FloorPlanFloor);
    const int32_t space = Command(FloorPlanSpace);
    std::vector<LONG> spaces = ChildrenOf(floor, reference);
    for (LONG child : spaces)
        ExtendBoundsByBlock(TESSARO_GETGEOMETRYBYREFIDX(1, child - 1, 0), box);
    for (LONG owner : spaces)
        for (LONG wall : ChildrenOf(space, owner))
            if (int16_t kind = WallGeometryKind(GETVYNCOMMANDFROMREFERENCE(wall)); kind != 18)
                ExtendBoundsByBlock(TESSARO_GETGEOMETRYBYREFIDX(kind, wall - 1, 0), box);
}

void CFloorDiag::FitFloorDiagram(int16_t fit)
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // With fit set, the floor with its spaces and walls, plus the extra component alone, give the
    // box, and the fitted view replaces the stored one.
    if (fit) {
        float box[4] = {Seed, Seed, -Seed, -Seed};
        ExtendBounds(m_lFloorReference, true, box);
        ExtendBounds(m_lExtraReference, false, box);
        StoreSettings(FitFloorBox(box[0], box[1], box[2], box[3], w, h));
    }

    const FloorFit stored{Setting(0), Setting(1), Setting(2), Setting(3)};
    // When the stored view matches the one applied last, nothing is remapped; the width compared
    // is the applied one, after MapFloorView cut it to whole cells.
    if (stored.grid == m_fGrid && stored.width == m_fWidth && stored.llx == m_fLlx && stored.lly == m_fLly)
        return;
    m_fGrid = stored.grid;
    m_fLlx = stored.llx;
    m_fLly = stored.lly;
    const FloorViewMapping m = MapFloorView(stored, w, h);
    m_fWidth = m.width;
    m_fUnitsPerPixel = m.unitsPerPixel;
    m_fScale = m.scale;
    m_nGridPx = m.gridPx;
    m_nMaxPx = m.maxPx;
    m_nMaxPy = m.maxPy;
    m_nPrecision = m.precision;

    // Shapes exist only after loading; before that, only the mapping values are updated.
    if (!m_nLoaded)
        return;
    const FloorMapping mapping = Mapping();
    m_floor.MapToPixels(mapping);
    for (int i = 0; i < m_spaces.GetSize(); ++i)
        m_spaces.GetAt(i)->MapToPixels(mapping);
    for (int i = 0; i < m_walls.GetSize(); ++i)
        m_walls.GetAt(i)->MapToPixels(mapping);
}

FloorMapping CFloorDiag::Mapping() const
{
    return {m_fLlx, m_fLly, m_fScale, m_nMaxPx, m_nMaxPy};
}

int CFloorDiag::WorldToPixelX(float x) const
{
    return static_cast<int>((x - m_fLlx) * static_cast<double>(m_fScale) + 0.5);
}

int CFloorDiag::WorldToPixelY(float y) const
{
    // Pixel rows grow downward, so y is flipped about m_nMaxPy: with scale 30, lly 0 and m_nMaxPy
    // 349, y = 1 lands on row 319.
    return m_nMaxPy - static_cast<int>((y - m_fLly) * static_cast<double>(m_fScale) + 0.5);
}

float CFloorDiag::PixelToWorldX(int c) const
{
    // No flip is applied; for y, callers pass the distance from the bottom row (m_nMaxPy less the
    // row). The result is 0 while the scale is 0.
    return m_fScale ? static_cast<float>(m_fLlx + c / static_cast<double>(m_fScale)) : 0.0f;
}

float CFloorDiag::PixelToWorldY(int d) const
{
    return m_fScale ? static_cast<float>(m_fLly + d / static_cast<double>(m_fScale)) : 0.0f;
}

int CFloorDiag::SnapToGridX(int c) const
{
    // Snaps to the nearest grid column: with 6-pixel cells, column 20 snaps to 18; the result is 0
    // without a grid.
    if (m_nGridPx <= 0)
        return 0;
    return static_cast<int>(c / static_cast<double>(m_nGridPx) + 0.5) * m_nGridPx;
}

int CFloorDiag::SnapToGridY(int r) const
{
    if (m_nGridPx <= 0)
        return 0;
    // Grid rows are counted up from the bottom row, so they are offset by m_nMaxPy modulo the cell
    // size. With m_nMaxPy 349 and 6-pixel cells the offset is 1, and row 20 snaps to 19, which is
    // 330 pixels above the bottom.
    const int offset = m_nMaxPy % m_nGridPx;
    return offset + static_cast<int>((r - offset) / static_cast<double>(m_nGridPx) + 0.5) * m_nGridPx;
}

void CFloorDiag::DrawDiagram()
{
    if (!SharedDrawing)
        return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const bool black = BlackDiagramBackground != 0;
    dc.FillRect(&client, black ? &SharedDrawing->blackBrush : &SharedDrawing->whiteBrush);

    CPen* axisPen = black ? &SharedDrawing->darkGreyPen : &SharedDrawing->lightGreyPen;
    // Each axis is drawn only where world 0 falls inside the client area.
    const int column = WorldToPixelX(0.0f);
    if (column >= 0 && column < w)
        DrawLine(&dc, axisPen, column, 0, column, h - 1);
    const int row = WorldToPixelY(0.0f);
    if (row >= 0 && row < h)
        DrawLine(&dc, axisPen, 0, row, w - 1, row);

    // Grid dots are drawn only when cells are wider than 2 pixels, laid from the bottom row upward
    // to match SnapToGridY.
    if (m_nGridPx > 2) {
        const COLORREF dot = black ? RGB(192, 192, 192) : RGB(128, 128, 128);
        for (int x = 0; x < w; x += m_nGridPx)
            for (int y = h - 1; y >= 0; y -= m_nGridPx)
                dc.SetPixel(x, y, dot);
    }

    // Fills come first: the floor, then spaces by kinds 2, 3 and 1 in that order, then walls.
    // Markers and outlines are drawn over all fills.
    if (m_nLoaded)
        m_floor.Fill(&dc);
    for (int16_t kind : {2, 3, 1})
        m_spaces.Draw(&dc, 1, 0, kind);
    m_walls.Draw(&dc, 1, 0, -1);

    if (m_nLoaded)
        m_floor.DrawMarkers(&dc);
    m_spaces.Draw(&dc, 0, 1, -1);
    m_walls.Draw(&dc, 0, 1, -1);
}

void CFloorDiag::OnPaint()
{
    // The paint DC validates the update region; DrawDiagram draws through a client DC of its own.
    CPaintDC paint(this);
    DrawDiagram();
}

LRESULT CFloorDiag::OnDiagToWorldX(WPARAM wParam, LPARAM)
{
    // Pixel to world, rounded by adding 0.5 and truncating toward zero: 3.6 gives 4 and -1.7 gives
    // -1.
    return static_cast<LRESULT>(static_cast<int32_t>(PixelToWorldX(static_cast<int>(wParam)) + 0.5));
}

LRESULT CFloorDiag::OnDiagToWorldY(WPARAM wParam, LPARAM)
{
    return static_cast<LRESULT>(static_cast<int32_t>(PixelToWorldY(static_cast<int>(wParam)) + 0.5));
}

// Zooming keeps the last pointer point in place. The width is scaled by 1/1.5 in or 1.5 out, the
// height follows the pixel aspect, and the lower-left corner is set half a view from the anchor,
// rounded to the grid. Zooming a 23.2-wide view out around x = 10 gives a width of 34.8 and llx =
// 0.2 times trunc(-36.5), which is -7.2. The new view is stored, then applied.
LRESULT CFloorDiag::OnDiagramCommand(WPARAM command, LPARAM)
{
    double f = 0;
    switch (command) {
    case ID_QUICK_ZOOMIN:
        f = 1.0 / ZoomFactor;
        break;
    case ID_QUICK_ZOOMOUT:
        f = ZoomFactor;
        break;
    case ID_QUICK_ZOOMFITALL:
        FitFloorDiagram(1);
        Invalidate(TRUE);
        return 0;
    case ID_QUICK_DIAGRAM:
        AfxMessageBox("Diagram Characteristics");
        return 0;
    default:
        return 0;
    }
    FloorFit view{Setting(0), Setting(1), Setting(2), Setting(3)};
    const double anchorX = PixelToWorldX(m_lastPoint.x);
    const double anchorY = PixelToWorldY(m_nMaxPy - m_lastPoint.y);
    const double width = view.width * f;
    const double height = m_nMaxPx ? m_nMaxPy * width / m_nMaxPx : 0;
    double grid = view.grid;
    // Zooming out doubles the grid once the cells would be narrower than 3 pixels.
    if (f > 1 && grid != 0 && width / grid > m_nMaxPx / 3.0)
        grid *= 2;
    view.grid = static_cast<float>(grid);
    view.llx = grid ? static_cast<float>(grid * std::trunc((anchorX - width / 2.0 + grid / 2.0) / grid)) : 0.0f;
    view.lly = grid ? static_cast<float>(grid * std::trunc((anchorY - height / 2.0 + grid / 2.0) / grid)) : 0.0f;
    view.width = static_cast<float>(width);
    StoreSettings(view);
    FitFloorDiagram(0);
    Invalidate(TRUE);
    return 0;
}

void CFloorDiag::OnLButtonDown(UINT, CPoint point)
{
    Default();
    // The click point anchors a later zoom.
    m_lastPoint = point;
}

void CFloorDiag::OnRButtonDown(UINT, CPoint point)
{
    m_lastPoint = point;
    CPoint screen = point;
    ClientToScreen(&screen);
    // The quick menu opens at the point and extends to its left in the right half of the screen.
    SetQuickMenuFlags(0x1C00);
    ShowQuickMenu(screen.x, screen.y, screen.x > FullScreenWidth / 2 ? TPM_RIGHTALIGN : TPM_LEFTALIGN, 3);
}

void CFloorDiag::OnMouseMove(UINT, CPoint point)
{
    CWnd* parent = GetParent();
    if (parent) {
        // Four messages per move: exact x and y with wParam 10, then the snapped grid point with
        // the display precision. The view draws the read-out on the last message, so this order
        // must hold.
        const int gridColumn = SnapToGridX(point.x);
        const int gridRow = SnapToGridY(point.y);
        parent->SendMessage(WM_DIAGMOUSEX, 10, FloorReportValue(PixelToWorldX(point.x)));
        parent->SendMessage(WM_DIAGMOUSEY, 10, FloorReportValue(PixelToWorldY(m_nMaxPy - point.y)));
        parent->SendMessage(WM_DIAGMOUSEX, static_cast<WPARAM>(m_nPrecision),
                            FloorReportValue(PixelToWorldX(gridColumn)));
        parent->SendMessage(WM_DIAGMOUSEY, static_cast<WPARAM>(m_nPrecision),
                            FloorReportValue(PixelToWorldY(m_nMaxPy - gridRow)));
    }
    // Every move also updates the zoom anchor.
    m_lastPoint = point;
}

void CFloorDiag::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // Frees itself when it was created with autoDelete set.
    if (m_nAutoDelete)
        delete this;
}
