/*
 * Draws and edits one polygon outline in a child window, over a background polygon and its
 * children. The visible area comes from the geometry settings: grid step, lower-left corner and
 * width in world units. ComputeTransform turns them into pixel factors, which WorldToPixelX/Y,
 * PixelToWorld and the snap helpers then use, so it must run before Draw after any change to those
 * settings. FitPolygonView picks a view that holds both outlines on whole grid steps, and
 * FitPolygonDiagram writes it back into the settings. Clicks look for a vertex near the cursor and
 * pass vertex edit requests to EditPolygonVertex; mouse moves refresh the owner's coordinate
 * readouts.
 */
#include "geometry/polydiag.h"

#include "base/drawing.h"
#include "geometry/floordiag.h"
#include "geometry/polyvertexedit.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "screens/frameservices.h"

#include "tessaro/tessaro.h"

#include <algorithm>
#include <cmath>

// The message map sends paint, left-button-down and mouse-move messages to OnPaint, OnLButtonDown
// and OnMouseMove.
IMPLEMENT_DYNAMIC(CKAPPolyDiag, CWnd)

BEGIN_MESSAGE_MAP(CKAPPolyDiag, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// Start value for an empty Box: minima begin at Seed and maxima at -Seed, so the first vertex sets
// all four.
constexpr float Seed = 9999.0f;
// The fitted extent gets 5% of extra room.
constexpr double FitRoom = 1.05;
// The grid step is chosen for cells of about this many pixels: the padded extent divided by
// pixels/7 is handed to NiceGridStep.
constexpr double FitCellPixels = 7.0;
constexpr double Pi = 3.14159265358979323846;

// The window class, registered once (and again when a new window manager
// no longer knows it).
CString PolyDiagClassName;

// 0 when the setting is not available.
float FloatSetting(int16_t id)
{
    const float* value = GeometryFloatSetting(id);
    return value ? *value : 0.0f;
}

int16_t ShortSetting(int16_t id)
{
    const int16_t* value = GeometryShortSetting(id);
    return value ? *value : 0;
}

// The project's snap flag and pick radii; their defaults without a project.
int16_t SnapToGrid()
{
    // Snapping is on (1) when there is no project setting.
    const void* value = CurrentProjectSetting(PolygonSnapSetting);
    return value ? *static_cast<const int16_t*>(value) : 1;
}

// The project's radius, read as a double, or `fallback` without a project.
double PickRadius(int16_t id, double fallback)
{
    const void* value = CurrentProjectSetting(id);
    return value ? *static_cast<const double*>(value) : fallback;
}

// Half-open test on client pixels: x runs from 0 to Width()-1 and y from 0 to Height()-1.
bool Inside(const CRect& client, int x, int y)
{
    return x >= 0 && y >= 0 && x < client.Width() && y < client.Height();
}

// Outlines a diamond of radius r around (x, y) with the selected pen, ending where it began.
void Diamond(CDC* dc, int x, int y, int r)
{
    dc->MoveTo(x, y - r);
    dc->LineTo(x - r, y);
    dc->LineTo(x, y + r);
    dc->LineTo(x + r, y);
    dc->LineTo(x, y - r);
}

// Bounding box over the vertices of the records passed to Extend; Real tells whether any vertex
// moved the seeds.
struct Box {
    float minX = Seed, minY = Seed, maxX = -Seed, maxY = -Seed;
    void Extend(const CPolyRecord& record)
    {
        for (int16_t i = 0; i < record.m_nVertexCount; ++i) {
            const PolyVertex& v = record.m_vertices[i];
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
    }
    bool Real() const { return minX != Seed && minY != Seed && maxX != -Seed && maxY != -Seed; }
};

// The margin, in whole grid steps, of an extent of `cells` grid steps drawn
// at `cellPixels` a step in `pixels`.
double MarginCells(int pixels, int cellPixels, double cells)
{
    if (cellPixels == 0)
        return 0;
    // Pixels left over after the cells, counted in cells and halved, then rounded up at .5.
    // Example: 700 pixels, 20 pixels a cell, 31.5 cells gives (700-630)/20 = 3.5 and
    // trunc(1.75+0.5) = 2.
    double leftover = (pixels - cellPixels * cells) / cellPixels;
    return std::trunc(leftover / 2.0 + 0.5);
}

} // namespace

// Returns the view that frames both outlines. `fitted` is false only when `current` is kept
// because it already holds everything.
PolygonDiagramView FitPolygonView(const CPolyRecord& background, const CPolyRecord& edited, int pw, int ph,
                                  const PolygonDiagramView& current, int16_t onlyWhenNeeded, int16_t keepGrid,
                                  bool* fitted)
{
    Box box;
    box.Extend(background);
    box.Extend(edited);
    const double dx = static_cast<double>(box.maxX) - box.minX;
    const double dy = static_cast<double>(box.maxY) - box.minY;
    if (fitted)
        *fitted = true;

    if (onlyWhenNeeded && box.Real() && pw > 0) {
        // The view height in world units is its width scaled by the window's aspect ratio ph/pw;
        // each box edge must lie strictly inside the view.
        const double top = current.lowerLeftY + static_cast<double>(current.width) * ph / pw;
        if (current.lowerLeftX < box.minX && current.lowerLeftX + current.width > box.maxX &&
            current.lowerLeftY < box.minY && top > box.maxY) {
            if (fitted)
                *fitted = false;
            return current;
        }
    }

    // The defaults of PolygonDiagramView, with the current grid step kept on request; with no
    // vertices, or with only one point, this view is returned unchanged.
    PolygonDiagramView view;
    if (keepGrid)
        view.grid = current.grid;
    if (!box.Real() || (dx == 0 && dy == 0))
        return view;

    // The axis whose extent is the more constraining one for the window's aspect ratio sets the
    // scale. Example: dx 10, dy 20 in a 400x300 window gives 2 > 0.75, so vertical, with extent 20
    // over 300 pixels.
    const bool vertical = dx == 0 || (pw != 0 && dy / dx > static_cast<double>(ph) / pw);
    const double extent = vertical ? dy : dx;
    const int pixels = vertical ? ph : pw;
    double grid = view.grid;
    if (!keepGrid) {
        // Continuing the example, 20*1.05/(300/7) = 0.49 goes to NiceGridStep; suppose it returns
        // 0.5.
        grid = pixels ? NiceGridStep(extent * FitRoom / (pixels / FitCellPixels)) : 0;
        view.grid = static_cast<float>(grid);
    }
    // Then the padded extent covers 42 cells, at trunc(300/42) = 7 pixels a cell, so every cell
    // fits in the window.
    const double cells = grid ? extent * FitRoom / grid : 0;
    const int cellPixels = cells ? static_cast<int>(pixels / cells) : 0;
    // Vertical margin (300-294)/7 = 0.86 cells gives trunc(0.43+0.5) = 0. Horizontal: 10/0.5 = 20
    // cells, (400-140)/7 = 37.1 gives 19 cells.
    const double margin = MarginCells(pixels, cellPixels, cells);
    const double otherExtent = vertical ? dx : dy;
    const int otherPixels = vertical ? pw : ph;
    const double otherMargin = MarginCells(otherPixels, cellPixels, grid ? otherExtent / grid : 0);
    // The window width in grid steps, not whole: 400/7 = 57.1. The width of 57.1*0.5 = 28.6 units
    // keeps one step at exactly 7 pixels.
    const double steps = cellPixels ? static_cast<double>(pw) / cellPixels : 0;

    // The outline's low corner a whole number of steps in from the view's
    // on both axes, also when no margin is left.
    const double marginX = vertical ? otherMargin : margin;
    const double marginY = vertical ? margin : otherMargin;
    // In the example the lower-left corner is minX - 9.5 and minY - 0.
    view.lowerLeftX = static_cast<float>(box.minX - marginX * grid);
    view.lowerLeftY = static_cast<float>(box.minY - marginY * grid);
    view.width = static_cast<float>(steps * grid);
    return view;
}

// Decimals for coordinate display: width 50 gives 2, 250 gives 1, 1000 or more gives 0.
int16_t PolygonCoordinatePrecision(float width)
{
    return width < 100.0f ? 2 : width < 1000.0f ? 1 : 0;
}

float RoundToHundredths(double value)
{
    // Rounds half away from zero: 1.235 becomes trunc(124.0)/100 = 1.24, and -1.234 becomes
    // trunc(-123.9)/100 = -1.23.
    double hundredths = value >= 0 ? std::trunc(value * 100.0 + 0.5) : std::trunc(value * 100.0 - 0.5);
    return static_cast<float>(hundredths / 100.0);
}

CKAPPolyDiag::CKAPPolyDiag() = default;

CKAPPolyDiag::~CKAPPolyDiag() = default;

BOOL CKAPPolyDiag::Create(CWnd* parent, const RECT& rect, UINT id, int32_t backgroundReference,
                          int16_t loadChildren, int16_t autoDelete, int16_t notify)
{
    WNDCLASS known;
    // Registers the class when it has no name yet or the instance no longer knows it. There is no
    // background brush, because Draw fills the client area itself.
    if (PolyDiagClassName.IsEmpty() || !::GetClassInfo(AfxGetInstanceHandle(), PolyDiagClassName, &known))
        PolyDiagClassName = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                                ::LoadCursor(HINSTANCE(), IDC_CROSS), HBRUSH(), HICON());
    if (!CWnd::Create(PolyDiagClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id))
        return FALSE;
    // Both outlines are loaded before the optional fit, since the fit reads their vertices.
    LoadEditedPolygon(0);
    LoadBackground(backgroundReference, loadChildren, 0);
    if (notify && Owner())
        FitPolygonDiagram(0, 0, 0);
    // Sentinel values that the settings' grid and width will differ from, so the ComputeTransform
    // call below computes the factors instead of keeping these zeros.
    m_fGrid = -9999.0f;
    m_fWidth = -9999.0f;
    m_fUnitsPerPixel = 0;
    m_fPixelsPerUnit = 0;
    m_nMaxRow = 0;
    m_nGridPixels = 0;
    ComputeTransform();
    m_nAutoDelete = autoDelete;
    return TRUE;
}

// Null before the window exists or when the parent does not implement PolyDiagramOwner; every
// notification is guarded by this.
PolyDiagramOwner* CKAPPolyDiag::Owner() const
{
    return m_hWnd ? dynamic_cast<PolyDiagramOwner*>(GetParent()) : nullptr;
}

void CKAPPolyDiag::PostNcDestroy()
{
    // With autoDelete the object deletes itself when its window is destroyed, so it must then be
    // allocated with new.
    if (m_nAutoDelete)
        delete this;
}

void CKAPPolyDiag::LoadBackground(int32_t reference, int16_t loadChildren, int16_t force)
{
    // A repeated reference is skipped unless `force` is set.
    if (reference == m_background.m_lReference && !force)
        return;
    // No reference is no background (a plain load would take the active
    // POLYGON, drawing the edited outline twice).
    if (reference > 0)
        LoadPolygon(m_background, 0, reference);
    else
        ClearPolygon(m_background);
    // Children are dropped on every reload, so a background without children, or a load without
    // `loadChildren`, leaves none.
    m_children.clear();
    if (!loadChildren || reference <= 0)
        return;
    const int32_t command = GETVYNCOMMANDFROMREFERENCE(reference);
    if (command <= 0)
        return;
    const SHORT count = VYNGETNUMCHILDRENANDORASSIGNMENTS(command, reference, 0, 1, 0);
    if (count < 1)
        return;
    std::vector<LONG> children(static_cast<size_t>(count));
    // When the child references cannot be read, the background is shown without children.
    if (VYNGETCHILDREFS(command, count, children.data(), reference) <= 0)
        return;
    for (LONG child : children) {
        auto record = std::make_unique<CPolyRecord>();
        LoadPolygon(*record, 1, child);
        m_children.push_back(std::move(record));
    }
}

void CKAPPolyDiag::LoadEditedPolygon(int16_t force)
{
    // The origin is reread on every call, before the cache check, so m_nOriginOn follows the
    // settings even when the polygon is not reloaded.
    m_fOriginX = FloatSetting(PolygonOriginXSetting);
    m_fOriginY = FloatSetting(PolygonOriginYSetting);
    m_fOriginAzimuth = FloatSetting(PolygonOriginAzimuthSetting);
    m_nOriginOn = m_fOriginX != 0 || m_fOriginY != 0 || m_fOriginAzimuth != 0;

    const int32_t command = FloorPlanIndexTable[FloorPlanPolygon];
    const int32_t reference = command > 0 ? GETACTIVEVYNREFERENCE(command) : 0;
    if (!force && reference == m_lCachedPolygon)
        return;
    // Without an active polygon the previous outline stays.
    if (reference <= 0)
        return;
    m_lCachedPolygon = reference;
    LoadPolygon(m_edited, 0, reference);
    // Stored vertices are in the origin's local frame; from here on m_edited holds world
    // coordinates.
    if (m_nOriginOn)
        for (int16_t i = 0; i < m_edited.m_nVertexCount; ++i)
            LocalToWorld(m_edited.m_vertices[i].x, m_edited.m_vertices[i].y);
    // Closing is derived only on normal loads: three or more vertices make a closed outline. A
    // forced reload keeps the flag, for example the one set by clicking the first vertex.
    if (!force)
        m_nClosed = m_edited.m_nVertexCount > 2;
    // A missing or out-of-range current vertex becomes the last vertex, or -1 for an empty
    // outline, and the owner is told.
    if (m_nCurrentVertex == -1 || m_nCurrentVertex >= m_edited.m_nVertexCount) {
        m_nCurrentVertex = static_cast<int16_t>(m_edited.m_nVertexCount - 1);
        if (m_nCurrentVertex >= 0) {
            m_fCurrentX = m_edited.m_vertices[m_nCurrentVertex].x;
            m_fCurrentY = m_edited.m_vertices[m_nCurrentVertex].y;
        }
        if (PolyDiagramOwner* owner = Owner())
            owner->ShowCurrentVertex();
    }
}

void CKAPPolyDiag::ComputeTransform()
{
    CRect client;
    GetClientRect(&client);
    const float grid = FloatSetting(PolygonGridSetting);
    const float width = FloatSetting(PolygonWidthSetting);
    // The lower-left corner is always refreshed; the factors are recomputed only when the grid
    // step or width changed.
    m_fLowerLeftX = FloatSetting(PolygonLowerLeftXSetting);
    m_fLowerLeftY = FloatSetting(PolygonLowerLeftYSetting);
    if (grid == m_fGrid && width == m_fWidth)
        return;
    m_fGrid = grid;
    m_fWidth = width;
    const int w = client.Width();
    if (width > 0 && w > 0) {
        m_fPixelsPerUnit = static_cast<float>(w / static_cast<double>(width));
        // Grid pixels are truncated and the width is then widened to a whole count of them.
        // Example: 500 pixels, width 30, grid 1 gives 16.67 pixels per unit, 16 grid pixels, width
        // 500/16 = 31.25 and 0.0625 units per pixel.
        m_nGridPixels = static_cast<int16_t>(std::trunc(static_cast<double>(grid) * m_fPixelsPerUnit));
        // A whole number of grid steps across.
        if (m_nGridPixels > 0)
            m_fWidth = static_cast<float>(static_cast<double>(w) / m_nGridPixels * grid);
        m_fUnitsPerPixel = static_cast<float>(m_fWidth / static_cast<double>(w));
        m_fPixelsPerUnit = static_cast<float>(w / static_cast<double>(m_fWidth));
        // The bottom row; world y grows upward from it.
        m_nMaxRow = static_cast<int16_t>(client.Height() - 1);
    } else {
        m_fUnitsPerPixel = 0;
        m_fPixelsPerUnit = 0;
        m_nMaxRow = 0;
        m_nGridPixels = 0;
    }
    // Precision follows the adjusted width, not the setting.
    if (PolyDiagramOwner* owner = Owner())
        owner->SetCoordinatePrecision(PolygonCoordinatePrecision(m_fWidth));
}

int16_t CKAPPolyDiag::FitPolygonDiagram(int16_t onlyWhenNeeded, int16_t redraw, int16_t keepGrid)
{
    CRect client;
    GetClientRect(&client);
    PolygonDiagramView current{FloatSetting(PolygonGridSetting), FloatSetting(PolygonLowerLeftXSetting),
                               FloatSetting(PolygonLowerLeftYSetting), FloatSetting(PolygonWidthSetting)};
    bool fitted = false;
    const PolygonDiagramView view = FitPolygonView(m_background, m_edited, client.Width(), client.Height(),
                                                   current, onlyWhenNeeded, keepGrid, &fitted);
    // A kept view leaves the settings untouched, skips the owner's notification and returns 0.
    if (!fitted)
        return 0;
    *GeometryFloatSetting(PolygonGridSetting) = view.grid;
    *GeometryFloatSetting(PolygonLowerLeftXSetting) = view.lowerLeftX;
    *GeometryFloatSetting(PolygonLowerLeftYSetting) = view.lowerLeftY;
    *GeometryFloatSetting(PolygonWidthSetting) = view.width;
    int16_t drawn = 0;
    if (redraw) {
        ComputeTransform();
        Draw();
        drawn = 1;
    }
    if (PolyDiagramOwner* owner = Owner())
        owner->OnDiagramViewChanged();
    // 1 only when the diagram was redrawn.
    return drawn;
}

int16_t CKAPPolyDiag::WorldToPixelX(float x) const
{
    // Rounds to the nearest pixel. Example: lower-left x 0, 16 pixels a unit, x 2.3 gives
    // trunc(36.8+0.5) = 37.
    return static_cast<int16_t>(
        std::trunc((static_cast<double>(x) - m_fLowerLeftX) * m_fPixelsPerUnit + 0.5));
}

int16_t CKAPPolyDiag::WorldToPixelY(float y) const
{
    // Rows count down from m_nMaxRow: with m_nMaxRow 299, y 2.3 falls on row 299-37 = 262.
    return static_cast<int16_t>(
        m_nMaxRow - std::trunc((static_cast<double>(y) - m_fLowerLeftY) * m_fPixelsPerUnit + 0.5));
}

// Fills the mouse members instead of returning a value: world coordinates rounded to hundredths,
// and the same point in the local frame when an origin is set.
void CKAPPolyDiag::PixelToWorld(int16_t column, int16_t row)
{
    m_fMouseWorldX = RoundToHundredths(m_fLowerLeftX + static_cast<double>(column) * m_fUnitsPerPixel);
    m_fMouseWorldY =
        RoundToHundredths(m_fLowerLeftY + static_cast<double>(m_nMaxRow - row) * m_fUnitsPerPixel);
    m_fMousePolyX = m_fMouseWorldX;
    m_fMousePolyY = m_fMouseWorldY;
    if (m_nOriginOn)
        WorldToLocal(m_fMousePolyX, m_fMousePolyY);
}

void CKAPPolyDiag::LocalToWorld(float& x, float& y) const
{
    if (!m_nOriginOn)
        return;
    // Keeps the point's distance from the local origin and builds a world angle from
    // LineAngleDegrees and the azimuth, then offsets by the origin; WorldToLocal below reverses
    // it.
    const double r = std::hypot(static_cast<double>(x), static_cast<double>(y));
    const double theta = 2 * Pi - LineAngleDegrees(0, 0, x, y) - DegToRad(m_fOriginAzimuth);
    x = static_cast<float>(m_fOriginX + r * std::cos(theta));
    y = static_cast<float>(m_fOriginY + r * std::sin(theta));
}

void CKAPPolyDiag::WorldToLocal(float& x, float& y) const
{
    if (!m_nOriginOn)
        return;
    const double r = std::hypot(static_cast<double>(x) - m_fOriginX, static_cast<double>(y) - m_fOriginY);
    const double theta = DegToRad(m_fOriginAzimuth) - LineAngleDegrees(m_fOriginX, m_fOriginY, x, y);
    x = static_cast<float>(r * std::cos(theta));
    y = static_cast<float>(r * std::sin(theta));
}

int16_t CKAPPolyDiag::SnapPixelX(int16_t column) const
{
    if (m_nGridPixels <= 0)
        return 0;
    // Nearest multiple of the grid pixels. Example: 16 grid pixels and column 37 gives
    // trunc(2.31+0.5)*16 = 32; without a grid it gives 0.
    return static_cast<int16_t>(std::trunc(static_cast<double>(column) / m_nGridPixels + 0.5) *
                                m_nGridPixels);
}

int16_t CKAPPolyDiag::SnapPixelY(int16_t row) const
{
    if (m_nGridPixels <= 0)
        return 0;
    // Grid rows are counted up from the bottom row, as Draw's dots are. Example: m_nMaxRow 299, 16
    // grid pixels gives offset 11, and row 40 snaps to 11+32 = 43, which is 256 rows above the
    // bottom.
    const int m = m_nMaxRow % m_nGridPixels;
    return static_cast<int16_t>(m + std::trunc(static_cast<double>(row - m) / m_nGridPixels + 0.5) *
                                        m_nGridPixels);
}

// 1 when every vertex of the edited outline lands in the client area under the current transform,
// also for an empty outline.
int16_t CKAPPolyDiag::AllVerticesVisible() const
{
    CRect client;
    GetClientRect(&client);
    for (int16_t i = 0; i < m_edited.m_nVertexCount; ++i) {
        const PolyVertex& v = m_edited.m_vertices[i];
        if (!Inside(client, WorldToPixelX(v.x), WorldToPixelY(v.y)))
            return 0;
    }
    return 1;
}

// Stores each vertex's pixel position and visibility in the vertex itself; the drawing code reads
// them, so this must run before they draw.
void CKAPPolyDiag::PlaceVertices(CPolyRecord& record, const CRect& client) const
{
    for (int16_t i = 0; i < record.m_nVertexCount; ++i) {
        PolyVertex& v = record.m_vertices[i];
        v.statusX = WorldToPixelX(v.x);
        v.statusY = WorldToPixelY(v.y);
        v.visible = Inside(client, v.statusX, v.statusY);
    }
}

void CKAPPolyDiag::DrawBackgroundRecord(CDC* dc, CPolyRecord& record, const CRect& client) const
{
    const int16_t n = record.m_nVertexCount;
    if (n <= 0)
        return;
    PlaceVertices(record, client);
    SharedDrawingObjects& s = *SharedDrawing;
    dc->SelectObject(&s.darkGreyPen);
    for (int16_t i = 0; i < n; ++i) {
        const PolyVertex& a = record.m_vertices[i];
        // Closed outline: the modulo joins the last vertex to the first. An edge is drawn when
        // either end is visible and GDI clips the rest.
        const PolyVertex& b = record.m_vertices[(i + 1) % n];
        if (a.visible || b.visible) {
            dc->MoveTo(a.statusX, a.statusY);
            dc->LineTo(b.statusX, b.statusY);
        }
    }
    dc->SelectObject(&s.bluePen);
    for (int16_t i = 0; i < n; ++i) {
        const PolyVertex& v = record.m_vertices[i];
        if (!v.visible)
            continue;
        // Vertex mark: black centre, grey arms two pixels long, grey diagonal corners and a blue
        // diamond of radius 3.
        const int x = v.statusX, y = v.statusY;
        dc->SetPixel(x, y, RGB(0, 0, 0));
        const COLORREF grey = RGB(192, 192, 192);
        for (int d : {1, 2}) {
            dc->SetPixel(x, y - d, grey);
            dc->SetPixel(x, y + d, grey);
            dc->SetPixel(x - d, y, grey);
            dc->SetPixel(x + d, y, grey);
        }
        for (int ex : {-1, 1})
            for (int ey : {-1, 1})
                dc->SetPixel(x + ex, y + ey, grey);
        Diamond(dc, x, y, 3);
    }
}

void CKAPPolyDiag::DrawPreview(CDC* dc, const CRect& client) const
{
    PolyDiagramOwner* owner = Owner();
    if (!owner)
        return;
    const int16_t mode = owner->PolygonEditMode();
    float px = 0, py = 0;
    // A preview only in add or split mode, and only when the distance is positive; the stored
    // point is local, so it is converted before placing.
    if (mode == PolyModeAddDeleteVertex && FloatSetting(AddDistanceSetting) > 0) {
        px = FloatSetting(AddXSetting);
        py = FloatSetting(AddYSetting);
    } else if (mode == PolyModeSplitSegment && FloatSetting(SplitDistanceSetting) > 0) {
        px = FloatSetting(SplitXSetting);
        py = FloatSetting(SplitYSetting);
    } else {
        return;
    }
    LocalToWorld(px, py);
    const int x = WorldToPixelX(px), y = WorldToPixelY(py);
    const bool pointVisible = Inside(client, x, y);
    const int16_t n = m_edited.m_nVertexCount;
    const int16_t current = m_nCurrentVertex;
    // Reads the edited vertices' pixel positions, so Draw places them before calling this.
    if (mode == PolyModeAddDeleteVertex && n >= 1 && current >= 0 && current < n) {
        // Rubber-band lines from the neighbours to the new point. The previous pen is restored
        // before this local pen is destroyed.
        CPen brightGreen(PS_SOLID, 1, RGB(0, 255, 0));
        CPen* old = dc->SelectObject(&brightGreen);
        auto lineTo = [&](const PolyVertex& v) {
            // Skipped when both ends are outside the client area or the line has no length.
            if ((v.visible || pointVisible) && (v.statusX != x || v.statusY != y)) {
                dc->MoveTo(v.statusX, v.statusY);
                dc->LineTo(x, y);
            }
        };
        lineTo(m_edited.m_vertices[current]);
        if (n >= 2) {
            // The other neighbour of the new vertex: after the current one
            // when adding counter clockwise, before it otherwise.
            const bool after = ShortSetting(AddDirectionSetting) == 0;
            const int16_t e =
                after ? static_cast<int16_t>((current + 1) % n) : static_cast<int16_t>((current - 1 + n) % n);
            const bool wraps = after ? e == 0 : e == n - 1;
            // On an open outline the wrapping neighbour does not join the new vertex. Example: 4
            // vertices, current 3, adding after gives neighbour 0, drawn only when closed.
            if (m_nClosed || !wraps)
                lineTo(m_edited.m_vertices[e]);
        }
        dc->SelectObject(old);
    }
    if (!pointVisible)
        return;
    dc->SelectObject(&SharedDrawing->greenPen);
    dc->MoveTo(x - 2, y - 2);
    dc->LineTo(x + 3, y + 3);
    dc->MoveTo(x + 2, y - 2);
    dc->LineTo(x - 3, y + 3);
    const COLORREF darkGreen = RGB(0, 128, 0);
    dc->SetPixel(x, y - 1, darkGreen);
    dc->SetPixel(x + 1, y, darkGreen);
    dc->SetPixel(x, y + 1, darkGreen);
    dc->SetPixel(x - 1, y, darkGreen);
}

void CKAPPolyDiag::DrawEditedPolygon(CDC* dc) const
{
    SharedDrawingObjects& s = *SharedDrawing;
    const int16_t n = m_edited.m_nVertexCount;
    if (n >= 2) {
        dc->SelectObject(&s.redPen);
        // An open outline leaves out the edge from the last vertex back to the first.
        const int16_t edges = m_nClosed ? n : static_cast<int16_t>(n - 1);
        for (int16_t i = 0; i < edges; ++i) {
            const PolyVertex& a = m_edited.m_vertices[i];
            const PolyVertex& b = m_edited.m_vertices[(i + 1) % n];
            if (a.visible || b.visible) {
                dc->MoveTo(a.statusX, a.statusY);
                dc->LineTo(b.statusX, b.statusY);
            }
        }
    }
    CPen darkRed(PS_SOLID, 1, RGB(128, 0, 0));
    for (int16_t i = 0; i < n; ++i) {
        const PolyVertex& v = m_edited.m_vertices[i];
        // The current vertex gets its own mark below instead of the red diamonds.
        if (!v.visible || i == m_nCurrentVertex)
            continue;
        dc->SetPixel(v.statusX, v.statusY, RGB(0, 0, 0));
        dc->SelectObject(&s.redPen);
        for (int r : {1, 2, 3})
            Diamond(dc, v.statusX, v.statusY, r);
        dc->SelectObject(&darkRed);
        Diamond(dc, v.statusX, v.statusY, 4);
    }
    if (m_nCurrentVertex >= 0 && m_nCurrentVertex < n && m_edited.m_vertices[m_nCurrentVertex].visible) {
        const int x = m_edited.m_vertices[m_nCurrentVertex].statusX;
        const int y = m_edited.m_vertices[m_nCurrentVertex].statusY;
        dc->SelectObject(&s.bluePen);
        CBrush* oldBrush = dc->SelectObject(&s.cyanBrush);
        dc->Ellipse(x - 4, y - 4, x + 5, y + 5);
        dc->SelectObject(oldBrush);
        dc->MoveTo(x, y - 1);
        dc->LineTo(x, y + 2);
        dc->MoveTo(x + 1, y);
        dc->LineTo(x - 2, y);
    }
    // Leaves a shared pen selected, so the local dark red pen is not selected when it is
    // destroyed.
    dc->SelectObject(&s.blackPen);
}

void CKAPPolyDiag::Draw()
{
    if (!m_hWnd || !SharedDrawing)
        return;
    // Paints through a client DC, so it can be called outside WM_PAINT, as FitPolygonDiagram does.
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    SharedDrawingObjects& s = *SharedDrawing;
    CPen* oldPen = dc.SelectObject(&s.lightGreyPen);

    dc.FillRect(&client, &s.whiteBrush);
    // Light grey axes through world 0, drawn only when they fall inside the window.
    const int axisX = WorldToPixelX(0.0f);
    if (axisX >= 0 && axisX < client.Width()) {
        dc.MoveTo(axisX, 0);
        dc.LineTo(axisX, client.Height());
    }
    const int axisY = WorldToPixelY(0.0f);
    if (axisY >= 0 && axisY < client.Height()) {
        dc.MoveTo(0, axisY);
        dc.LineTo(client.Width(), axisY);
    }

    // Layer order: background children, background, preview lines, edited outline, then grid dots
    // on top.
    for (auto& child : m_children)
        DrawBackgroundRecord(&dc, *child, client);
    DrawBackgroundRecord(&dc, m_background, client);
    PlaceVertices(m_edited, client);
    DrawPreview(&dc, client);
    DrawEditedPolygon(&dc);

    // Grid dots only when they are more than 2 pixels apart, starting from the bottom row as
    // SnapPixelY does.
    if (m_nGridPixels > 2)
        for (int x = 0; x < client.Width(); x += m_nGridPixels)
            for (int y = m_nMaxRow; y >= 0; y -= m_nGridPixels)
                dc.SetPixel(x, y, RGB(0, 0, 0));
    dc.SelectObject(oldPen);
}

void CKAPPolyDiag::OnPaint()
{
    // The paint DC validates the update region; the drawing itself goes through Draw's own client
    // DC.
    CPaintDC paint(this);
    Draw();
}

void CKAPPolyDiag::OnLButtonDown(UINT, CPoint point)
{
    PolyDiagramOwner* owner = Owner();
    if (!owner)
        return;
    const int16_t mode = owner->PolygonEditMode();
    // Clicks do nothing in shape-selection mode or without an owner.
    if (mode == PolyModeSelectShape)
        return;
    const int16_t px = static_cast<int16_t>(point.x), py = static_cast<int16_t>(point.y);
    // A vertex within the pick radius (5.5 pixels without a project) makes it the current vertex
    // through a VertexSwitch request.
    const int16_t hit =
        FindVertexNearPixel(m_edited, m_nCurrentVertex, PickRadius(PolygonPickRadiusSetting, 5.5), px, py);
    if (hit >= 0) {
        // A click on the first vertex of an open outline closes it.
        if (mode == PolyModeAddDeleteVertex && hit == 0 && !m_nClosed)
            m_nClosed = 1;
        VertexEditRequest request;
        request.diagram = this;
        request.world = 1;
        request.index = hit;
        request.operation = VertexSwitch;
        EditPolygonVertex(request);
        return;
    }
    // A click away from any vertex adds one, and only in add/delete mode.
    if (mode == PolyModeAddDeleteVertex)
        OnAddDeleteClick(point);
}

void CKAPPolyDiag::OnAddDeleteClick(CPoint point)
{
    VertexEditRequest request;
    request.diagram = this;
    request.world = 1;
    request.operation = VertexAdd;
    // At 30 vertices the request is still sent, carrying VertexMaximum for EditPolygonVertex to
    // handle.
    if (m_edited.m_nVertexCount >= 30)
        request.code = VertexMaximum;

    // A vertex of the background, or of one of its children, is taken as
    // it is; else the clicked point, on the grid when snapping.
    const double radius = PickRadius(BackgroundPickRadiusSetting, 4.5);
    const int16_t px = static_cast<int16_t>(point.x), py = static_cast<int16_t>(point.y);
    const PolyVertex* hit = nullptr;
    // The background is searched first, then each child in order; the first hit wins.
    int16_t index = FindVertexNearPixel(m_background, -1, radius, px, py);
    if (index >= 0)
        hit = &m_background.m_vertices[index];
    for (size_t i = 0; !hit && i < m_children.size(); ++i)
        if ((index = FindVertexNearPixel(*m_children[i], -1, radius, px, py)) >= 0)
            hit = &m_children[i]->m_vertices[index];
    if (hit) {
        request.x = hit->x;
        request.y = hit->y;
    } else {
        int16_t column = px, row = py;
        if (SnapToGrid()) {
            column = SnapPixelX(column);
            row = SnapPixelY(row);
        }
        // Snapping happens in pixels, before the conversion to world coordinates.
        PixelToWorld(column, row);
        request.x = m_fMouseWorldX;
        request.y = m_fMouseWorldY;
    }
    EditPolygonVertex(request);
}

void CKAPPolyDiag::OnMouseMove(UINT, CPoint point)
{
    const int16_t column = static_cast<int16_t>(point.x), row = static_cast<int16_t>(point.y);
    if (PolyDiagramOwner* owner = Owner()) {
        PixelToWorld(column, row);
        owner->ShowMouseReadouts(this);
    }
    // The last mouse pixel is stored even without an owner.
    m_nLastMouseX = column;
    m_nLastMouseY = row;
}
