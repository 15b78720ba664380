/*
 * Turns geometry blocks read from the data library into vertex arrays in world units, maps those
 * vertices to pixels of the diagram window through a FloorMapping, builds GDI regions for hit
 * testing, and draws fills and vertex markers. A polygon's or wall's Load reads its block, stores
 * the world vertices and calls MapToPixels, which computes each vertex's pixel and visible flag
 * and rebuilds the region. Fill and DrawMarkers draw from those stored pixels, so MapToPixels must
 * run again after every change of mapping, or the drawing is stale. The arrays own their elements
 * and delete them when emptied. Colours and pens depend on the shared BlackDiagramBackground flag
 * and SharedDrawing, and wall bands depend on the screen size factors.
 */
#include "geometry/flooreditgeom.h"

#include "base/drawing.h"
#include "geometry/geometryservices.h"
#include "plan/floorplanindex.h"
#include "screens/componenttypes.h"
#include "screens/valuetext.h"

#include "tessaro/tessaro.h"

#include <cmath>
#include <cstring>
#include <memory>

// Registers each class with schema 0 for dynamic creation and serialization.
IMPLEMENT_SERIAL(CVertex, CObject, 0)
IMPLEMENT_SERIAL(CVertexArray, CObArray, 0)
IMPLEMENT_SERIAL(CEdFlrPolygon, CObject, 0)
IMPLEMENT_SERIAL(CEdFlrPolygonArray, CObArray, 0)
IMPLEMENT_SERIAL(CWallSegment, CObject, 0)
IMPLEMENT_SERIAL(CWallSegmentArray, CObArray, 0)

namespace {

// The hit quad's corners lie 4 pixels from the line's ends, at these angles
// from its direction.
const double Angle135 = DegToRad(135.0f);
const double Angle45 = DegToRad(45.0f);

// Turns a plan index into its command code through FloorPlanIndexTable, so commands are compared
// by value.
int32_t Command(int index)
{
    return FloorPlanIndexTable[index];
}

} // namespace

int16_t WallGeometryKind(int32_t command)
{
    if (command == Command(FloorPlanExteriorWall))
        return 4;
    if (command == Command(FloorPlanInteriorWall))
        return 5;
    if (command == Command(FloorPlanUndergroundWall))
        return 6;
    return 18;
}

namespace {

// Bounds are inclusive because maxPx and maxPy are the last column and row: with maxPx 399,
// columns 0 to 399 are visible.
bool Visible(int px, int py, const FloorMapping& m)
{
    return px >= 0 && px <= m.maxPx && py >= 0 && py <= m.maxPy;
}

// The outlines' border: dotted, silver on black, grey on white.
CPen* BorderPen(CPen& pen)
{
    // The pen is created in the caller's CPen, so it is destroyed when that object leaves scope;
    // the caller must deselect it first.
    pen.CreatePen(PS_DOT, 1, BlackDiagramBackground ? RGB(192, 192, 192) : RGB(128, 128, 128));
    return &pen;
}

CPen* MarkerPen()
{
    // The shared pens are only borrowed here, never created or deleted.
    return BlackDiagramBackground ? &SharedDrawing->redPen : &SharedDrawing->bluePen;
}

// The pattern of a polygon kind on the current background.
UINT PatternBitmap(int16_t kind)
{
    // Returns the bitmap resource id for the polygon's pattern. Kind 0 (the floor), kinds 2 and 3,
    // and any other kind each get their own pattern, chosen per background.
    bool black = BlackDiagramBackground != 0;
    if (kind == 0)
        return black ? 225 : 226;
    if (kind == 2 || kind == 3)
        return black ? 220 : 222;
    return black ? 216 : 218;
}

void FillPolygon(CDC* dc, const std::vector<POINT>& points, CBrush& brush)
{
    // The previous brush and pen are restored in reverse order before return, which deselects the
    // local pen before its destructor runs.
    CPen pen;
    CPen* previousPen = dc->SelectObject(BorderPen(pen));
    CBrush* previousBrush = dc->SelectObject(&brush);
    dc->Polygon(points.data(), static_cast<int>(points.size()));
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

// Uses the cached pixels, so the result is only current after MapToPixels.
std::vector<POINT> PixelsOf(const CVertexArray& vertices)
{
    std::vector<POINT> points;
    for (int i = 0; i < vertices.GetSize(); ++i)
        points.push_back({vertices.GetAt(i)->m_px, vertices.GetAt(i)->m_py});
    return points;
}

// Only vertices flagged visible get a marker; its diamond is drawn in the marker pen selected
// here.
void MarkVisible(CDC* dc, const CVertexArray& vertices)
{
    CPen* previous = dc->SelectObject(MarkerPen());
    for (int i = 0; i < vertices.GetSize(); ++i)
        if (vertices.GetAt(i)->m_visible)
            vertices.GetAt(i)->DrawMarker(dc, RGB(192, 192, 192));
    dc->SelectObject(previous);
}

// Fills, then marks, the elements whose key (by `keyOf`) is `key`; -1
// takes every element.
template <class Array, class KeyOf, class FillOne>
void DrawSelected(const Array& array, CDC* dc, int16_t fill, int16_t markers, int16_t key, KeyOf keyOf,
                  FillOne fillOne)
{
    // Every fill is drawn in a first pass and every marker in a second, so no later fill can cover
    // an earlier marker.
    for (int pass = 0; pass < 2; ++pass) {
        if (!(pass == 0 ? fill : markers))
            continue;
        for (int i = 0; i < array.GetSize(); ++i) {
            auto* element = array.GetAt(i);
            if (key != -1 && keyOf(*element) != key)
                continue;
            if (pass == 0)
                fillOne(*element);
            else
                element->DrawMarkers(dc);
        }
    }
}

// Calls the base RemoveAll to clear the pointers; the derived RemoveAll calls this function and
// would recurse.
template <class Array> void DeleteElements(Array& array)
{
    for (int i = 0; i < array.GetSize(); ++i)
        delete array.GetAt(i);
    array.CObArray::RemoveAll();
}

} // namespace

int16_t RoundHalfAway(double value)
{
    return static_cast<int16_t>(value > 0 ? value + 0.5 : value - 0.5);
}

int16_t WallCornerPixel(double value)
{
    return static_cast<int16_t>(value + 0.5);
}

std::vector<BlockVertex> GeometryBlockVertices(const void* block)
{
    std::vector<BlockVertex> vertices;
    // Returns empty for a null block, before any read.
    if (!block)
        return vertices;
    int32_t count = 0;
    // The count is copied out with memcpy because the block's alignment is not known.
    std::memcpy(&count, block, sizeof count);
    // A block of one vertex yields nothing, so a lone point is never drawn.
    if (count < 2)
        return vertices;
    const auto* bytes = static_cast<const unsigned char*>(block) + sizeof count;
    for (int32_t i = 0; i < count; ++i) {
        float xyz[3];
        // Each vertex takes 12 bytes (x, y, z) after the 4-byte count, so vertex 2 starts at byte
        // 28; z is dropped.
        std::memcpy(xyz, bytes + 12 * static_cast<size_t>(i), sizeof xyz);
        vertices.push_back({xyz[0], xyz[1]});
    }
    return vertices;
}

void CVertex::DrawMarker(CDC* dc, COLORREF colour) const
{
    dc->SetPixel(m_px, m_py, RGB(0, 0, 0));
    for (int d = 1; d <= 2; ++d) {
        dc->SetPixel(m_px, m_py - d, colour);
        dc->SetPixel(m_px, m_py + d, colour);
        dc->SetPixel(m_px - d, m_py, colour);
        dc->SetPixel(m_px + d, m_py, colour);
    }
    for (int dx : {-1, 1})
        for (int dy : {-1, 1})
            dc->SetPixel(m_px + dx, m_py + dy, colour);
    dc->MoveTo(m_px, m_py - 3);
    dc->LineTo(m_px - 3, m_py);
    dc->LineTo(m_px, m_py + 3);
    dc->LineTo(m_px + 3, m_py);
    dc->LineTo(m_px, m_py - 3);
}

std::vector<BlockVertex> WallLineOf(const std::vector<BlockVertex>& block)
{
    // Only blocks of exactly 4 vertices can collapse to a line.
    if (block.size() != 4)
        return block;
    auto same = [&](int a, int b) {
        return std::fabs(block[a].x - block[b].x) < 0.01f && std::fabs(block[a].y - block[b].y) < 0.01f;
    };
    // Corners 0 and 3 equal and corners 1 and 2 equal: (0,0),(5,0),(5,0),(0,0) gives the line
    // (0,0) to (5,0).
    if (same(0, 3) && same(1, 2))
        return {block[0], block[1]};
    // Corners 0 and 1 equal and corners 3 and 2 equal: the distinct corners are 1 and 2.
    if (same(0, 1) && same(3, 2))
        return {block[1], block[2]};
    // A wall with thickness keeps all 4 vertices, so it gets no band and Fill uses its line
    // polygon.
    return block;
}

CVertexArray::~CVertexArray()
{
    RemoveAll();
}

void CVertexArray::RemoveAll()
{
    DeleteElements(*this);
}

CRgn* MakePixelPolygon(CVertexArray& vertices, const FloorMapping& m)
{
    int n = vertices.GetSize();
    // Returns before mapping anything, so a line of 2 vertices keeps its old pixels; the wall code
    // maps its ends itself.
    if (n <= 2)
        return nullptr;
    std::vector<POINT> points;
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        CVertex* v = vertices.GetAt(i);
        // With llx -4 and scale 2.5, x 6 gives (6 + 4) * 2.5 = 25.
        v->m_px = RoundHalfAway((v->m_x - m.llx) * static_cast<double>(m.scale));
        // Rows grow downward, so y is flipped: with maxPy 300, lly -4 and scale 2.5, y 6 gives 300
        // - 25 = 275.
        v->m_py = RoundHalfAway(m.maxPy - static_cast<double>(m.scale) * (v->m_y - m.lly));
        v->m_visible = Visible(v->m_px, v->m_py, m) ? 1 : 0;
        points.push_back({v->m_px, v->m_py});
    }
    // Repeats the first point to close the ring.
    points.push_back(points.front());
    // The unique_ptr frees the region if creation fails; on success the caller owns it.
    auto region = std::make_unique<CRgn>();
    if (!region->CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING))
        return nullptr;
    return region.release();
}

CEdFlrPolygon::~CEdFlrPolygon()
{
    delete m_pRegion;
}

int16_t CEdFlrPolygon::Load(int32_t command, int32_t reference, int16_t nameOffset, const FloorMapping& mapping)
{
    m_nCommand = static_cast<int16_t>(command);
    m_lReference = reference;
    // The old outline and region are discarded first, so an early return leaves none behind.
    m_vertices.RemoveAll();
    delete m_pRegion;
    m_pRegion = nullptr;
    const bool floor = command == Command(FloorPlanFloor);

    // A new, unsaved component: with 3 occurrences and offset 0 the proposed number is 4; if the
    // name uses 6, the result is 2. It gets no vertices and no region.
    if (reference <= 0) {
        int proposed = GETNUMVYNCOMMANDOCCURENCES(command) + nameOffset + 1;
        int used = MakeDefaultComponentName(m_name, command, -1, static_cast<int16_t>(proposed));
        m_nKind = floor ? 0 : 1;
        return static_cast<int16_t>(used - proposed);
    }

    const char* name = GetComponentName(command, reference);
    // A missing name becomes empty.
    m_name = name ? name : "";
    m_nState = 0;

    m_nKind = 0;
    if (!floor) {
        m_nKind = 1;
        LONG symbol = 0;
        // When the retrieval fails, or the value is outside 1 to 3, the space keeps kind 1.
        if (VYNRETRIEVEDATA(command, Command(FloorPlanSpaceZoneType), &symbol, reference, 0, -1, 0, -1, -1, -1,
                            -1, 0, 2)) {
            LONG value = VYNSYMBOLINDEXTOVALUE(symbol);
            if (value >= 1 && value <= 3)
                m_nKind = static_cast<int16_t>(value);
        }
    }

    // Geometry kind 0 is the floor and 1 a space; the block is indexed by reference - 1.
    for (const BlockVertex& v : GeometryBlockVertices(TESSARO_GETGEOMETRYBYREFIDX(floor ? 0 : 1, reference - 1, 0)))
        m_vertices.Add(new CVertex(v.x, v.y, 0, 0, 0));
    // Maps right away, so the pixels are valid as soon as Load returns.
    MapToPixels(mapping);
    return 0;
}

void CEdFlrPolygon::MapToPixels(const FloorMapping& mapping)
{
    delete m_pRegion;
    m_pRegion = MakePixelPolygon(m_vertices, mapping);
}

void CEdFlrPolygon::InsertVertex(float x, float y, int16_t px, int16_t py, int16_t visible, int16_t position)
{
    if (position == -1) {
        m_vertices.Add(new CVertex(x, y, px, py, visible));
        return;
    }
    // A position equal to the count is allowed and appends.
    if (position < 0 || position > m_vertices.GetSize())
        return;
    m_vertices.InsertAt(position, new CVertex(x, y, px, py, visible));
}

void CEdFlrPolygon::Fill(CDC* dc) const
{
    // Fewer than 3 vertices make no polygon.
    if (m_vertices.GetSize() <= 2)
        return;
    CBitmap pattern;
    CBrush brush;
    // When the bitmap or the brush fails, the null brush draws only the dotted border.
    if (!pattern.LoadBitmap(PatternBitmap(m_nKind)) || !brush.CreatePatternBrush(&pattern))
        brush.CreateStockObject(NULL_BRUSH);
    FillPolygon(dc, PixelsOf(m_vertices), brush);
}

void CEdFlrPolygon::DrawMarkers(CDC* dc) const
{
    MarkVisible(dc, m_vertices);
}

CEdFlrPolygonArray::~CEdFlrPolygonArray()
{
    RemoveAll();
}

void CEdFlrPolygonArray::RemoveAll()
{
    DeleteElements(*this);
}

void CEdFlrPolygonArray::Draw(CDC* dc, int16_t fill, int16_t markers, int16_t key) const
{
    DrawSelected(
        *this, dc, fill, markers, key, [](const CEdFlrPolygon& p) { return p.m_nKind; },
        [dc](const CEdFlrPolygon& p) { p.Fill(dc); });
}

CWallSegment::~CWallSegment()
{
    delete m_pRegion;
}

void CWallSegment::Load(int16_t wallCommand, int32_t reference, CEdFlrPolygon* owner, const FloorMapping& mapping)
{
    m_nWallCommand = wallCommand;
    m_lReference = reference;
    // The owner is only referenced, not deleted by this segment.
    m_pOwner = owner;
    m_line.RemoveAll();
    m_outline.RemoveAll();

    const std::vector<BlockVertex> line =
        WallLineOf(GeometryBlockVertices(TESSARO_GETGEOMETRYBYREFIDX(WallGeometryKind(wallCommand), reference - 1, 0)));
    for (const BlockVertex& v : line)
        m_line.Add(new CVertex(v.x, v.y, 0, 0, 0));
    MapToPixels(mapping);
}

void CWallSegment::MapToPixels(const FloorMapping& m)
{
    m_outline.RemoveAll();
    delete m_pRegion;
    // A 2-vertex line gets a null region here; the hit quad below replaces it.
    m_pRegion = MakePixelPolygon(m_line, m);
    // Only a 2-vertex line gets a band and a hit quad.
    if (m_line.GetSize() != 2)
        return;

    CVertex* p0 = m_line.GetAt(0);
    CVertex* p1 = m_line.GetAt(1);
    const double scale = m.scale;
    // Unrounded pixel coordinates of the ends, with the same formula as MakePixelPolygon.
    double x0 = (p0->m_x - m.llx) * scale, y0 = m.maxPy - scale * (p0->m_y - m.lly);
    double x1 = (p1->m_x - m.llx) * scale, y1 = m.maxPy - scale * (p1->m_y - m.lly);
    double theta = LineAngleDegrees(x0, y0, x1, y1);

    auto corner = [theta](double x, double y, double radius, double angle) {
        return POINT{static_cast<int16_t>(x + radius * std::cos(theta + angle)),
                     static_cast<int16_t>(y - radius * std::sin(theta + angle))};
    };
    // Start +135, end +45, end -45 and start -135 at 4 pixels, with the first corner repeated to
    // close the quad.
    POINT quad[5] = {corner(x0, y0, 4.0, Angle135), corner(x1, y1, 4.0, Angle45), corner(x1, y1, 4.0, -Angle45),
                     corner(x0, y0, 4.0, -Angle135), corner(x0, y0, 4.0, Angle135)};
    auto region = std::make_unique<CRgn>();
    // If creation fails, m_pRegion stays null.
    if (region->CreatePolygonRgn(quad, 5, WINDING))
        m_pRegion = region.release();

    // Sets the ends' pixels, which MakePixelPolygon skipped for 2 vertices.
    for (CVertex* p : {p0, p1}) {
        p->m_px = RoundHalfAway((p->m_x - m.llx) * scale);
        p->m_py = RoundHalfAway(m.maxPy - scale * (p->m_y - m.lly));
        p->m_visible = Visible(p->m_px, p->m_py, m) ? 1 : 0;
    }

    // Every wall command other than interior gets 1.5 times the interior factor.
    double k = m_nWallCommand == Command(FloorPlanInteriorWall) ? 1.0 : 1.5;
    // With both size factors 1, an interior band reaches 1.5 pixels each side, and an exterior one
    // sqrt(3.375), about 1.84.
    double t = std::sqrt(ScreenSizeFactorX * 1.5 * k * ScreenSizeFactorY * 1.5);
    const double right = DegToRad(90.0f);
    const struct {
        double x, y, angle;
    } corners[4] = {{x0, y0, right}, {x1, y1, right}, {x1, y1, -right}, {x0, y0, -right}};
    for (const auto& c : corners) {
        auto px = WallCornerPixel(c.x + t * std::cos(theta + c.angle));
        auto py = WallCornerPixel(c.y - t * std::sin(theta + c.angle));
        // World coordinates stay zero; only the pixels and visible flag matter.
        m_outline.Add(new CVertex(0.0f, 0.0f, px, py, Visible(px, py, m) ? 1 : 0));
    }
}

void CWallSegment::Fill(CDC* dc, int16_t active) const
{
    // The band comes first; a line of 3 or more vertices is drawn as its own polygon.
    const CVertexArray* shape = m_outline.GetSize() == 4 ? &m_outline : m_line.GetSize() > 2 ? &m_line : nullptr;
    if (!shape)
        return;
    // The colour depends on the wall command and the active flag.
    CBrush brush(GetPlanElementColor(m_nWallCommand, active));
    FillPolygon(dc, PixelsOf(*shape), brush);
}

void CWallSegment::DrawMarkers(CDC* dc) const
{
    // Markers go on the line's ends, not on the band's corners.
    MarkVisible(dc, m_line);
}

CWallSegmentArray::~CWallSegmentArray()
{
    RemoveAll();
}

void CWallSegmentArray::RemoveAll()
{
    DeleteElements(*this);
}

void CWallSegmentArray::Draw(CDC* dc, int16_t fill, int16_t markers, int16_t key) const
{
    DrawSelected(
        *this, dc, fill, markers, key, [](const CWallSegment& w) { return w.m_nWallCommand; },
        [dc](const CWallSegment& w) { w.Fill(dc, 0); });
}
