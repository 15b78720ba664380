/*
 * Reads a component's outline from the model's data library into a CPolyRecord, writes its
 * vertices back, and moves, turns, re-orders and tests it. LoadPolygon picks the source by the
 * reference's command: a FLOOR or SPACE gives its named POLYGON's vertices or, lacking one, a
 * WIDTH by DEPTH rectangle, and a POLYGON gives its own. SavePolygon writes only to the POLYGON
 * recorded at load, so a rectangle record cannot be saved. The self-intersection test works on a
 * copied point list (Outline) that can hold one inserted vertex.
 */
#include "geometry/polyrecord.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "plan/floorplanindex.h"
#include "screens/valuetext.h"

#include "tessaro/tessaro.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

// 2π, the full turn RotatePolygon measures its new angles from.
constexpr double TwoPi = 6.283185307179586;

// The data library's number for an entry of the floor plan index; used below for commands and
// keywords alike.
int32_t Index(int entry)
{
    return FloorPlanIndexTable[entry];
}

// A number keyword's element as the data library holds it: the status, 0
// when unread; `value` receives the value.
int16_t ReadNumber(int32_t command, int32_t keyword, int32_t reference, int16_t element, float& value)
{
    // Zeroed first so that a failed read leaves 0 in the value.
    value = 0.0f;
    return VYNRETRIEVEDATA(command, keyword, &value, reference, element, -1, 0, -1, -1, -1, -1, 0, 2);
}

// A number read that yielded a usable value.
bool ReadUsable(int32_t command, int32_t keyword, int32_t reference, int16_t element, float& value,
                int16_t* status = nullptr)
{
    int16_t read = ReadNumber(command, keyword, reference, element, value);
    if (status)
        *status = read;
    // A positive status alone is not enough, because the library can return a reserved marker
    // value, which counts as unusable; the status is passed out even when the value is rejected.
    return read > 0 && !ISVYNRESERVEDVALUE(value);
}

// The POLYGON a FLOOR or SPACE names, else 0.
int32_t NamedPolygon(int32_t command, int32_t keyword, int32_t reference)
{
    int32_t symbol = 0;
    // A status of 0 or less means the keyword has no symbol.
    if (VYNRETRIEVEDATA(command, keyword, &symbol, reference, -1, -1, 0, -1, -1, -1, -1, 0, 2) <= 0)
        return 0;
    // The symbol is an integer, but the reserved marker is tested on its bits read as a float,
    // since the library's check takes a float.
    if (ISVYNRESERVEDVALUE(std::bit_cast<float>(symbol)))
        return 0;
    // Turns the symbol index into the reference of that POLYGON component.
    return GETVYNREFIDXFROMCOMSYMIDXS(Index(FloorPlanPolygon), symbol);
}

// The WIDTH by DEPTH rectangle of a FLOOR or SPACE, when both are usable.
void LoadRectangle(CPolyRecord& record, int32_t command, int32_t widthKeyword, int32_t depthKeyword)
{
    float width = 0.0f;
    float depth = 0.0f;
    // With either dimension missing or reserved the record keeps no vertices, so LoadPolygon then
    // fails its three-vertex test.
    if (!ReadUsable(command, widthKeyword, record.m_lReference, -1, width) ||
        !ReadUsable(command, depthKeyword, record.m_lReference, -1, depth))
        return;
    // Corners start at the origin and go along the width first; e.g. WIDTH 10 and DEPTH 5 give
    // (0,0), (10,0), (10,5), (0,5). Their statuses stay 0 and no POLYGON reference is set.
    const float corners[4][2] = {{0.0f, 0.0f}, {width, 0.0f}, {width, depth}, {0.0f, depth}};
    for (int i = 0; i < 4; ++i) {
        record.m_vertices[i].x = corners[i][0];
        record.m_vertices[i].y = corners[i][1];
    }
    record.m_nVertexCount = 4;
}

// V1 on of the record's POLYGON up to the first vertex not fully usable.
void LoadVertices(CPolyRecord& record)
{
    const int32_t polygon = Index(FloorPlanPolygon);
    // Vertex n comes from keyword V(n+1), element 0 being x and element 1 y, each stored with the
    // status it was read with.
    for (int16_t n = 0; n < MaxPolygonVertices; ++n) {
        const int32_t keyword = Index(FloorPlanPolygonVertex1 + n);
        PolyVertex vertex;
        if (!ReadUsable(polygon, keyword, record.m_lPolygonReference, 0, vertex.x, &vertex.statusX) ||
            !ReadUsable(polygon, keyword, record.m_lPolygonReference, 1, vertex.y, &vertex.statusY))
            return;
        record.m_vertices[n] = vertex;
        record.m_nVertexCount = static_cast<int16_t>(n + 1);
        // LoadPolygon resets this flag, and it is only ever set here.
        if (IsExpressionStatus(vertex.statusX) || IsExpressionStatus(vertex.statusY))
            record.m_nHasExpression = 1;
    }
}

// A SPACE's X, Y and AZIMUTH applied to its outline.
void ApplySpacePlacement(CPolyRecord& record, int32_t command)
{
    const int32_t reference = record.m_lReference;
    float x = 0.0f;
    float y = 0.0f;
    // X and Y shift the outline only as a pair; with either missing there is no shift, but the
    // azimuth still applies.
    if (ReadUsable(command, Index(FloorPlanSpaceX), reference, -1, x) &&
        ReadUsable(command, Index(FloorPlanSpaceY), reference, -1, y))
        ShiftPolygon(x, y, record);
    float azimuth = 0.0f;
    // The turn comes after the shift and is about vertex 0, which the shift has already moved; a
    // zero azimuth skips it.
    if (ReadUsable(command, Index(FloorPlanSpaceAzimuth), reference, -1, azimuth) && azimuth != 0.0f)
        RotatePolygon(DegToRad(azimuth), record);
}

// The outline as a list of points, with room for one inserted vertex more
// than a record holds.
struct Outline {
    // One slot more than a record has, so a point inserted into a full outline of
    // MaxPolygonVertices vertices still fits.
    std::array<float, MaxPolygonVertices + 1> x{};
    std::array<float, MaxPolygonVertices + 1> y{};
    int count = 0;
};

// Copies the record's points, placing (x, y) before vertex insertAt; e.g. four vertices and
// insertAt 2 give v0, v1, (x, y), v2, v3. An insertAt equal to or past the count appends the
// point, and a negative one inserts nothing.
Outline OutlineOf(const CPolyRecord& record, int16_t insertAt, float x, float y)
{
    Outline outline;
    // Clamped to 0..MaxPolygonVertices so the copy stays inside both arrays.
    const int count = std::clamp<int>(record.m_nVertexCount, 0, MaxPolygonVertices);
    for (int i = 0; i < count; ++i) {
        if (i == insertAt) {
            outline.x[outline.count] = x;
            outline.y[outline.count++] = y;
        }
        outline.x[outline.count] = record.m_vertices[i].x;
        outline.y[outline.count++] = record.m_vertices[i].y;
    }
    if (insertAt >= count) { // past the end: appended
        outline.x[outline.count] = x;
        outline.y[outline.count++] = y;
    }
    return outline;
}

// Overlap of two closed intervals whose ends may come in either order; touching ends count as
// overlap.
bool RangesOverlap(float a1, float a2, float b1, float b2)
{
    return std::max(a1, a2) >= std::min(b1, b2) && std::max(b1, b2) >= std::min(a1, a2);
}

bool OutlineSelfIntersects(const Outline& o, int16_t closed)
{
    const int n = o.count;
    // Three or fewer points cannot have two edges that share no vertex, so there is nothing to
    // test.
    if (n <= 3)
        return false;
    const int last = n - 1;
    // An outline closed by repeating its first vertex: that vertex's two
    // copies are one point, so the edges meeting there are neighbours.
    const bool repeatsFirst = o.x[last] == o.x[0] && o.y[last] == o.y[0];
    // An open outline has n-1 edges; a closed one adds the edge from the last point back to the
    // first, unless the last point already repeats the first and that edge already exists.
    const int edges = closed != 0 && !repeatsFirst ? n : n - 1;
    // Maps the repeated last index to 0 so both edges at the closing point count as sharing it.
    auto identity = [&](int index) { return repeatsFirst && index == last ? 0 : index; };
    for (int e = 0; e < edges; ++e) {
        const int i = e;
        // Edge e runs from point e to point e+1, wrapping to point 0 for the closing edge.
        const int j = e + 1 < n ? e + 1 : 0;
        for (int f = 0; f < edges; ++f) {
            const int k = f;
            const int l = f + 1 < n ? f + 1 : 0;
            const int ii = identity(i), jj = identity(j), kk = identity(k), ll = identity(l);
            // Edges that share an endpoint, and an edge paired with itself, always touch, so they
            // are skipped.
            if (ii == kk || jj == kk || ii == ll || jj == ll)
                continue;
            // A bounding-box test comes first: e.g. for the square (0,0), (1,0), (1,1), (0,1) the
            // bottom and top edges have y ranges [0,0] and [1,1], so they never reach the straddle
            // test.
            if (!RangesOverlap(o.x[i], o.x[j], o.x[k], o.x[l]) ||
                !RangesOverlap(o.y[i], o.y[j], o.y[k], o.y[l]))
                continue;
            // Each segment must reach across the other's line; a single straddle also holds for
            // segments that meet only when extended.
            if (SegmentsStraddle(o.x[i], o.y[i], o.x[j], o.y[j], o.x[k], o.y[k], o.x[l], o.y[l]) &&
                SegmentsStraddle(o.x[k], o.y[k], o.x[l], o.y[l], o.x[i], o.y[i], o.x[j], o.y[j]))
                return true;
        }
    }
    return false;
}

bool Between(float value, float a, float b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

bool StrictlyBetween(float value, float a, float b)
{
    return value > std::min(a, b) && value < std::max(a, b);
}

// Coordinates closer than this are one.
constexpr float EdgeTolerance = 0.001f;

// Whether (x, y) lies on the segment from a to b, within EdgeTolerance.
bool PointOnEdge(float x, float y, const PolyVertex& a, const PolyVertex& b)
{
    // A point outside the segment's box, widened by the tolerance, is rejected at once.
    if (x < std::min(a.x, b.x) - EdgeTolerance || x > std::max(a.x, b.x) + EdgeTolerance ||
        y < std::min(a.y, b.y) - EdgeTolerance || y > std::max(a.y, b.y) + EdgeTolerance)
        return false;
    // For near-vertical and near-horizontal edges, one coordinate is compared with tolerance and
    // the other must lie strictly between the ends, so a point at a vertex is not on the edge.
    if (std::fabs(a.x - b.x) < EdgeTolerance)
        return std::fabs(a.x - x) < EdgeTolerance && StrictlyBetween(y, a.y, b.y);
    if (std::fabs(a.y - b.y) < EdgeTolerance)
        return std::fabs(a.y - y) < EdgeTolerance && StrictlyBetween(x, a.x, b.x);
    // A point with exactly a's x would divide by zero below; one with exactly a's y is rejected as
    // well.
    if (x == a.x || y == a.y)
        return false;
    const double edgeSlope = (double(b.y) - a.y) / (double(b.x) - a.x);
    const double pointSlope = (double(y) - a.y) / (double(x) - a.x);
    // Compares the slopes seen from a: for the edge (0,0)-(4,2) and the point (2,1) both are 0.5,
    // so the point is on the edge.
    return std::fabs(edgeSlope - pointSlope) < EdgeTolerance;
}

} // namespace

CPolyRecord::CPolyRecord()
{
    // A new record starts empty through the same reset that LoadPolygon uses.
    ClearPolygon(*this);
}

CPolyRecord::~CPolyRecord() = default;

void ClearPolygon(CPolyRecord& record)
{
    record.m_lReference = 0;
    record.m_lPolygonReference = 0;
    record.m_nVertexCount = 0;
    record.m_nApplyPlacement = 0;
    for (PolyVertex& vertex : record.m_vertices)
        vertex = PolyVertex{};
}

int16_t LoadPolygon(CPolyRecord& record, int16_t applyPlacement, int32_t reference)
{
    // ClearPolygon keeps the has-expression flag, so it is reset explicitly below.
    ClearPolygon(record);
    const int32_t polygon = Index(FloorPlanPolygon);
    // A reference of 0 or less means the active POLYGON.
    if (reference <= 0)
        reference = GETACTIVEVYNREFERENCE(polygon);
    record.m_lReference = reference;
    record.m_nApplyPlacement = applyPlacement;
    record.m_lPolygonReference = 0;
    record.m_nHasExpression = 0;

    // A reference that is still 0, with no active POLYGON, matches no command.
    const int32_t command = reference > 0 ? GETVYNCOMMANDFROMREFERENCE(reference) : 0;
    const bool space = command > 0 && command == Index(FloorPlanSpace);
    const bool floor = command > 0 && command == Index(FloorPlanFloor);
    if (floor || space) {
        const int32_t named =
            NamedPolygon(command, Index(floor ? FloorPlanFloorPolygon : FloorPlanSpacePolygon), reference);
        // A named POLYGON takes precedence over WIDTH and DEPTH; the rectangle is used only when
        // the name is missing or does not resolve.
        if (named > 0)
            record.m_lPolygonReference = named;
        else if (floor)
            LoadRectangle(record, command, Index(FloorPlanFloorWidth), Index(FloorPlanFloorDepth));
        else
            LoadRectangle(record, command, Index(FloorPlanSpaceWidth), Index(FloorPlanSpaceDepth));
    } else if (command > 0 && command == polygon) {
        record.m_lPolygonReference = reference;
    }
    // Vertices are read only from a POLYGON; a rectangle record keeps its four corners.
    if (record.m_lPolygonReference > 0)
        LoadVertices(record);

    // With fewer than three vertices the result is 0, though the record keeps what was read.
    if (record.m_nVertexCount < 3)
        return 0;
    // Placement applies only to a SPACE; asking for it on a FLOOR or POLYGON returns 0 with the
    // outline loaded but not placed.
    if (applyPlacement) {
        if (!space)
            return 0;
        ApplySpacePlacement(record, command);
    }
    return 1;
}

int16_t SavePolygon(const CPolyRecord& record)
{
    // Without a POLYGON to write to, as with a rectangle, or with fewer than three vertices,
    // nothing is stored.
    if (record.m_lPolygonReference <= 0 || record.m_nVertexCount <= 2)
        return 0;
    const int32_t polygon = Index(FloorPlanPolygon);
    const int16_t count = std::min(record.m_nVertexCount, MaxPolygonVertices);
    for (int16_t n = 0; n < count; ++n) {
        const int32_t keyword = Index(FloorPlanPolygonVertex1 + n);
        // A copy, because the library's call takes non-const pointers to the values.
        PolyVertex vertex = record.m_vertices[n];
        float* values[2] = {&vertex.x, &vertex.y};
        const int16_t statuses[2] = {vertex.statusX, vertex.statusY};
        for (int16_t element = 0; element < 2; ++element) {
            // The value keeps the status it was read with where that status
            // is a plain value's; a default's status (a store of that kind
            // would change the default of every POLYGON) or none makes it
            // an entered value.
            int16_t kind = statuses[element];
            if (kind != 0 && kind != 1 && kind != 3 && kind != 5 && kind != 9)
                kind = 5;
            // x is stored as element 0 and y as element 1; the first failed store returns 0, with
            // the earlier values already written.
            if (!VYNSETDATA(polygon, keyword, values[element], record.m_lPolygonReference, 0, 0,
                            TheCoreState.EditTrackingOn, element, 0, kind, 0, 0, 0, 0, 0, 0, 1, 1, 1))
                return 0;
        }
    }
    return 1;
}

void RotateVertexOrder(int16_t start, CPolyRecord& record)
{
    const int16_t count = record.m_nVertexCount;
    // A start outside 0..count-1 leaves the order as it is.
    if (start < 0 || start >= count)
        return;
    // The old order is copied first because targets and sources overlap; e.g. five vertices and
    // start 2 give the order 2, 3, 4, 0, 1.
    PolyVertex former[MaxPolygonVertices];
    std::copy(record.m_vertices, record.m_vertices + count, former);
    for (int16_t q = 0; q < count; ++q) {
        const PolyVertex& from = former[(start + q) % count];
        PolyVertex& to = record.m_vertices[q];
        to.x = from.x;
        to.y = from.y;
        // The statuses move with their coordinates; the visible flag stays at its position.
        to.statusX = from.statusX;
        to.statusY = from.statusY;
    }
}

void ShiftPolygon(float dx, float dy, CPolyRecord& record)
{
    for (int16_t i = 0; i < record.m_nVertexCount; ++i) {
        record.m_vertices[i].x += dx;
        record.m_vertices[i].y += dy;
    }
}

void RotatePolygon(float angle, CPolyRecord& record)
{
    if (angle == 0.0f)
        return;
    // Vertex 0 is the pivot and does not move; every other vertex keeps its distance r from it and
    // gets the new angle theta.
    const PolyVertex origin = record.m_vertices[0];
    for (int16_t i = 1; i < record.m_nVertexCount; ++i) {
        PolyVertex& vertex = record.m_vertices[i];
        const double dx = double(vertex.x) - origin.x;
        const double dy = double(vertex.y) - origin.y;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double phi = LineAngleDegrees(origin.x, origin.y, vertex.x, vertex.y);
        const double theta = TwoPi - angle - phi;
        vertex.x = static_cast<float>(origin.x + r * std::cos(theta));
        vertex.y = static_cast<float>(origin.y + r * std::sin(theta));
    }
}

// A skip of -1, or any other index that is not a vertex, tests every vertex.
int16_t FindVertexNearPixel(const CPolyRecord& record, int16_t skip, double radius, int16_t px, int16_t py)
{
    for (int16_t i = 0; i < record.m_nVertexCount; ++i) {
        if (i == skip)
            continue;
        const double dx = record.m_vertices[i].statusX - px;
        const double dy = record.m_vertices[i].statusY - py;
        // E.g. a vertex at pixel (100, 50) and a click at (103, 54) give sqrt(25 / 2), about 3.54,
        // which is within a radius of 4.
        if (std::sqrt((dx * dx + dy * dy) * 0.5) <= radius)
            return i;
    }
    return -1;
}

int16_t VertexExists(float x, float y, const CPolyRecord& record)
{
    // An exact comparison, with no EdgeTolerance.
    for (int16_t i = 0; i < record.m_nVertexCount; ++i)
        if (record.m_vertices[i].x == x && record.m_vertices[i].y == y)
            return 1;
    return 0;
}

int16_t SegmentsStraddle(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy)
{
    // When A-B is vertical, C-D straddles if its x range covers A's x; when A-B is horizontal, if
    // its y range covers A's y.
    if (ax == bx)
        return Between(ax, cx, dx) ? 1 : 0;
    if (ay == by)
        return Between(ay, cy, dy) ? 1 : 0;
    // Otherwise the line is y = m x + k, and C and D straddle when either lies on it or they fall
    // on opposite sides. E.g. A (0,0), B (2,2), C (0,1), D (1,0): C is above the line (1 > 0) and
    // D below it (0 < 1), so the result is 1.
    const double m = (double(by) - ay) / (double(bx) - ax);
    const double k = ay - m * ax;
    const double yc = m * cx + k;
    const double yd = m * dx + k;
    if (yc == cy || yd == dy || (yc > cy && yd < dy) || (yc < cy && yd > dy))
        return 1;
    return 0;
}

int16_t PolygonSelfIntersects(const CPolyRecord& record, int16_t insertAt, float y, float x, int16_t closed)
{
    // Inserting before the first vertex is inserting at 0.
    const Outline outline =
        OutlineOf(record, insertAt == -1 ? int16_t{-1} : std::max<int16_t>(insertAt, 0), x, y);
    // The record is unchanged; only the copied outline holds the inserted point. The parameters
    // take y before x.
    return OutlineSelfIntersects(outline, closed) ? 1 : 0;
}

int16_t PointOnPolygonEdge(float x, float y, int16_t edge, const CPolyRecord& record)
{
    const int16_t count = record.m_nVertexCount;
    // Edge i runs from vertex i to vertex i+1, and the last edge closes back to vertex 0; edge -1
    // tests every edge, and a point on any of them gives 1.
    for (int16_t i = 0; i < count; ++i) {
        if (edge != -1 && edge != i)
            continue;
        if (PointOnEdge(x, y, record.m_vertices[i], record.m_vertices[i + 1 < count ? i + 1 : 0]))
            return 1;
    }
    return 0;
}
