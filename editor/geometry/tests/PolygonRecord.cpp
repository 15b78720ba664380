// The polygon record: its geometry (re-ordering, turning, the straddle,
// self-intersection and on-edge tests, the pixel pick) on records built by
// hand, and its reading and writing, the polygon assignment's settings and
// the shift and turn of a new space's polygon on a floor drawn from its own
// polygon.
#include "PolygonModel.h"

#include "base/inifile.h"
#include "geometry/polyrecord.h"
#include "plan/geometrysettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<float, float>>;

// Each point is written at the record's current vertex count, which is then raised, so the record
// holds the points in list order; the vertex statuses are left as the new record has them.
CPolyRecord Record(const Points& points)
{
    CPolyRecord record;
    for (const auto& [x, y] : points) {
        record.m_vertices[record.m_nVertexCount].x = x;
        record.m_vertices[record.m_nVertexCount].y = y;
        ++record.m_nVertexCount;
    }
    return record;
}

// Only the first m_nVertexCount vertices are read, so stale slots past the count never reach a
// comparison.
Points PointsOf(const CPolyRecord& record)
{
    Points points;
    for (int16_t i = 0; i < record.m_nVertexCount; ++i)
        points.emplace_back(record.m_vertices[i].x, record.m_vertices[i].y);
    return points;
}

// Equal within rounding of the float turns.
::testing::AssertionResult SamePoints(const Points& actual, const Points& expected)
{
    // Outlines of different lengths fail at once; otherwise the loop stops at the first pair whose
    // x or y differs by 1e-4 or more. The tolerance absorbs turns such as cos(pi/2), which is
    // about -4.4e-8 rather than 0.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = std::fabs(actual[i].first - expected[i].first) < 1e-4f &&
               std::fabs(actual[i].second - expected[i].second) < 1e-4f;
    if (same)
        return ::testing::AssertionSuccess();
    // The failure message lists both outlines in full, so a vertex that is off can be found by
    // eye.
    auto text = [](const Points& points) {
        std::string s;
        for (const auto& [x, y] : points)
            s += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
        return s;
    };
    return ::testing::AssertionFailure() << "got " << text(actual) << "\nwanted " << text(expected);
}

TEST(PolygonGeometry, RotateVertexOrderStartsAtTheGivenVertexAndCarriesItsStatuses)
{
    struct Case {
        int16_t start;
        Points expected;
    };
    // With start 2, old vertex 2 at (4, 4) comes first and the others follow in cyclic order.
    const Points square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const Case cases[] = {
        {2, {{4, 4}, {0, 4}, {0, 0}, {4, 0}}},
        {0, square},
        {-1, square}, // out of range: unchanged
        {4, square},
    };
    for (const Case& c : cases) {
        CPolyRecord record = Record(square);
        // Statuses of 10 plus the index mark each vertex, so the test can see that statuses travel
        // with their coordinates.
        for (int16_t i = 0; i < 4; ++i)
            record.m_vertices[i].statusX = record.m_vertices[i].statusY = static_cast<int16_t>(10 + i);
        RotateVertexOrder(c.start, record);
        EXPECT_TRUE(SamePoints(PointsOf(record), c.expected)) << "start " << c.start;
        if (c.start == 2) {
            // After starting at vertex 2, slot 0 holds old vertex 2 (status 12) and slot 3 holds
            // old vertex 1 (status 11).
            EXPECT_EQ(record.m_vertices[0].statusX, 12);
            EXPECT_EQ(record.m_vertices[3].statusY, 11);
        }
    }
}

TEST(PolygonGeometry, RotatePolygonTurnsClockwiseAboutTheFirstVertex)
{
    const double pi = std::numbers::pi;
    struct Case {
        double angle;
        Points expected;
    };
    // The pivot is the first vertex (1, 1). For pi/2, vertex (5, 1) lies at offset (4, 0), which a
    // clockwise quarter turn maps to (0, -4), giving (1, -3); (5, 3) at offset (4, 2) goes to (2,
    // -4), giving (3, -3). A negative angle turns anticlockwise.
    const Case cases[] = {
        {pi / 2, {{1, 1}, {1, -3}, {3, -3}, {3, 1}}},
        {-pi / 2, {{1, 1}, {1, 5}, {-1, 5}, {-1, 1}}},
        {pi, {{1, 1}, {-3, 1}, {-3, -1}, {1, -1}}},
        {0, {{1, 1}, {5, 1}, {5, 3}, {1, 3}}},
    };
    for (const Case& c : cases) {
        CPolyRecord record = Record({{1, 1}, {5, 1}, {5, 3}, {1, 3}});
        // The angle is narrowed to float, so the turned vertices carry float rounding, which
        // SamePoints tolerates.
        RotatePolygon(static_cast<float>(c.angle), record);
        EXPECT_TRUE(SamePoints(PointsOf(record), c.expected)) << "angle " << c.angle;
    }
}

TEST(PolygonGeometry, SegmentsStraddleTheLineThroughTheFirstSegment)
{
    struct Case {
        float a[4], c[4];
        int16_t expected;
        const char* what;
    };
    // In each case a holds the two points A and B that fix the line, and c holds the segment's
    // ends C and D. The expected result is 1 when C and D lie on opposite sides of the line or one
    // of them lies on it. In the "beyond B" case the line y = x puts (9, 10) above it and (10, 9)
    // below it, so the result is 1 even though the segment is far past B.
    const Case cases[] = {
        {{2, 0, 2, 5}, {0, 1, 3, 1}, 1, "vertical line, segment across"},
        {{2, 0, 2, 5}, {2, 1, 3, 1}, 1, "vertical line, segment ends on it"},
        {{2, 0, 2, 5}, {3, 1, 4, 1}, 0, "vertical line, segment beside it"},
        {{0, 2, 5, 2}, {1, 0, 1, 4}, 1, "horizontal line, segment across"},
        {{0, 2, 5, 2}, {1, 3, 1, 4}, 0, "horizontal line, segment above"},
        {{0, 0, 4, 4}, {0, 4, 4, 0}, 1, "slanted line, segment across"},
        {{0, 0, 4, 4}, {1, 1, 3, 0}, 1, "slanted line, segment starts on it"},
        // The whole line counts, not only the segment A-B.
        {{0, 0, 1, 1}, {9, 10, 10, 9}, 1, "slanted line, across it beyond B"},
        {{0, 0, 4, 4}, {1, 2, 2, 3}, 0, "slanted line, segment on one side"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentsStraddle(c.a[0], c.a[1], c.a[2], c.a[3], c.c[0], c.c[1], c.c[2], c.c[3]),
                  c.expected)
            << c.what;
}

// A convex outline of 30 vertices on a circle of radius 10 about the origin.
CPolyRecord FullCircle()
{
    // The 30 points are spaced 12 degrees apart, starting at (10, 0) and running anticlockwise, so
    // vertex 15 sits at (-10, 0).
    Points points;
    for (int i = 0; i < 30; ++i) {
        const double a = 2 * std::numbers::pi * i / 30;
        points.emplace_back(static_cast<float>(10 * std::cos(a)), static_cast<float>(10 * std::sin(a)));
    }
    return Record(points);
}

TEST(PolygonGeometry, PolygonSelfIntersectsWhenNonAdjacentEdgesCross)
{
    struct Case {
        Points outline;
        int16_t insertAt;
        float x, y;
        int16_t closed;
        int16_t expected;
        const char* what;
    };
    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // An insertAt of -1 tests the outline as it stands. Otherwise (x, y) is tested as a new vertex
    // placed before index insertAt; an insertAt equal to the count appends the vertex. A closed
    // value of 0 leaves out the edge from the last vertex back to the first.
    const Case cases[] = {
        {square, -1, 0, 0, 1, 0, "a square"},
        {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}, -1, 0, 0, 1, 1, "a bow-tie"},
        {{{0, 0}, {4, 0}, {0, 4}, {4, 4}}, -1, 0, 0, 0, 0, "crossed only by its closing edge, open"},
        {{{0, 0}, {4, 0}, {0, 4}, {4, 4}}, -1, 0, 0, 1, 1, "crossed only by its closing edge, closed"},
        {{{0, 0}, {4, 4}, {0, 4}}, -1, 0, 0, 1, 0, "three vertices never"},
        // The first vertex repeated at the end closes the outline: the two
        // edges that meet there are neighbours, not a crossing.
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, -1, 0, 0, 1, 0, "closed by repeating vertex 1"},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, -1, 0, 0, 0, 0, "the same, open"},
        {square, 1, 5, 20, 0, 1, "a vertex inserted far outside, its edges crossing the top"},
        {square, 1, 5, -3, 0, 0, "a vertex inserted just below the bottom edge"},
        {square, 4, 5, 5, 0, 0, "a vertex appended inside"},
        {square, 0, -3, 5, 0, 0, "a vertex before the first, open: its one edge crosses nothing"},
        {square, 0, 5, 20, 0, 1, "a vertex before the first whose edge crosses the top"},
    };
    for (const Case& c : cases) {
        CPolyRecord record = Record(c.outline);
        // The argument order is y before x, unlike in the Case struct, so a swap here would test
        // the mirrored point.
        EXPECT_EQ(PolygonSelfIntersects(record, c.insertAt, c.y, c.x, c.closed), c.expected) << c.what;
    }
    // An insertion into a full record is tested on 31 vertices.
    CPolyRecord full = FullCircle();
    // Appending (9, 0) to the open circle adds a short edge from vertex 29 to a point just inside
    // vertex 0, and that edge crosses nothing. Inserting (20, 0) before vertex 15 draws edges from
    // about (-9.8, 2.1) across the whole circle, which cross the far edges.
    EXPECT_EQ(PolygonSelfIntersects(full, 30, 0.0f, 9.0f, 0), 0);
    EXPECT_EQ(PolygonSelfIntersects(full, 15, 0.0f, 20.0f, 0), 1);
}

TEST(PolygonGeometry, PointOnPolygonEdgeWithinTheEdgeItself)
{
    const CPolyRecord triangle = Record({{0, 0}, {8, 0}, {0, 8}});
    struct Case {
        float x, y;
        int16_t edge;
        int16_t expected;
        const char* what;
    };
    // Edge i runs from vertex i to vertex i + 1, and edge 2 wraps from (0, 8) back to (0, 0). Edge
    // 1 lies on x + y = 8, so (5.3, 2.7) counts as on it despite rounding, while (9, -1) and (8.5,
    // -0.5) lie on that line beyond its ends. The edge's end points themselves are excluded, as
    // the case at (0, 0) shows. An offset of 0.0005 is accepted and 0.5 is not, and -1 asks about
    // every edge.
    const Case cases[] = {
        {4, 0, 0, 1, "inside the horizontal edge"},
        {4, 0.0005f, 0, 1, "within the tolerance of the horizontal edge"},
        {4, 0.5f, 0, 0, "above the horizontal edge"},
        {0, 0, 0, 0, "an end of the horizontal edge"},
        {0, 3, 2, 1, "inside the vertical edge"},
        {0, 9, 2, 0, "beyond the vertical edge"},
        {4, 4, 1, 1, "the middle of the slanted edge"},
        {5.3f, 2.7f, 1, 1, "on the slanted edge but for float rounding"},
        {9, -1, 1, 0, "on the slanted edge's line, outside the edge"},
        {8.5f, -0.5f, 1, 0, "on the line just past the edge's end"},
        {5, 5, 1, 0, "beside the slanted edge"},
        {4, 4, 0, 0, "on another edge than the one asked"},
        {0, 3, -1, 1, "any edge"},
        {2, 2, -1, 0, "inside the triangle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOnPolygonEdge(c.x, c.y, c.edge, triangle), c.expected) << c.what;
}

TEST(PolygonGeometry, FindVertexNearPixelAcceptsRootTwoTimesTheRadius)
{
    // The pick reads statusX and statusY as the vertices' pixel positions; the x and y coordinates
    // play no part.
    CPolyRecord record = Record({{0, 0}, {1, 0}, {1, 1}});
    const int16_t pixels[3][2] = {{10, 10}, {40, 10}, {12, 12}};
    for (int i = 0; i < 3; ++i) {
        record.m_vertices[i].statusX = pixels[i][0];
        record.m_vertices[i].statusY = pixels[i][1];
    }
    // Vertex 0 at (10, 10) is 2 pixels off in each axis, a distance of 2.83, which is root two
    // times the radius of 2. It is returned ahead of vertex 2, which sits exactly on (12, 12), so
    // the first vertex in order that is near enough wins rather than the nearest.
    EXPECT_EQ(FindVertexNearPixel(record, -1, 2.0, 12, 12), 0) << "2.83 pixels away is within radius 2";
    EXPECT_EQ(FindVertexNearPixel(record, 0, 2.0, 12, 12), 2) << "the skipped vertex is passed over";
    EXPECT_EQ(FindVertexNearPixel(record, -1, 2.0, 42, 12), 1);
    // At (43, 13) vertex 1 is 3 pixels off in each axis, 4.24 in all, beyond the 2.83 that is
    // accepted, and the other vertices are farther still, so -1 means no vertex was found.
    EXPECT_EQ(FindVertexNearPixel(record, -1, 2.0, 43, 13), -1);
}

class PolygonRecordModel : public PolygonModel {
protected:
    // The value starts at 0 and the retrieve call's return is taken as the value's status, which
    // is handed back through status when one is given. The tests read status 5 as a value stored
    // in the component itself.
    static float Number(const char* command, const char* keyword, LONG reference, SHORT element = -1,
                        SHORT* status = nullptr)
    {
        float value = 0.0f;
        SHORT read = VYNRETRIEVEDATA(VynCommandIndex(command), VynKeywordIndex(command, keyword), &value,
                                     reference, element, -1, 0, -1, -1, -1, -1, 0, 2);
        if (status)
            *status = read;
        return value;
    }
    static SHORT Status(const char* command, const char* keyword, LONG reference)
    {
        SHORT status = 0;
        Number(command, keyword, reference, -1, &status);
        return status;
    }
    // The keyword holds a symbol index, which is turned into the symbol's value; LOCATION's
    // expected value is compared in that form.
    static LONG SymbolValue(const char* command, const char* keyword, LONG reference)
    {
        LONG symbol = 0;
        VYNRETRIEVEDATA(VynCommandIndex(command), VynKeywordIndex(command, keyword), &symbol, reference, -1,
                        -1, 0, -1, -1, -1, -1, 0, 2);
        return VYNSYMBOLINDEXTOVALUE(symbol);
    }
    // An applyPlacement of 1 asks LoadPolygon to move and turn the outline by the component's
    // placement, as in the Placed case below.
    static Points Loaded(LONG reference, int16_t applyPlacement = 0)
    {
        CPolyRecord record;
        LoadPolygon(record, applyPlacement, reference);
        return PointsOf(record);
    }

    // A control on the test's window, as the combo box that assigns.
    CWnd* Control()
    {
        // The static control is a child of the fixture's window. ShiftAndRotatePoly is expected to
        // do nothing when it is given no control.
        HWND control = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, HMENU{},
                                    HINSTANCE{}, nullptr);
        return CWnd::FromHandle(control);
    }
    CWnd* Frame() { return CWnd::FromHandle(window); }
};

TEST_F(PolygonRecordModel, LoadPolygonReadsTheOutlineAComponentHas)
{
    struct Case {
        const char* command;
        const char* name;
        int16_t applyPlacement;
        int16_t result;
        Points expected;
        const char* polygon; // the POLYGON read, null for none
    };
    // Box has no POLYGON, so its polygon reference is 0 and its rectangle comes from elsewhere.
    // Broken plan loads its two vertices but returns 0. The floor returns 0 when asked to apply a
    // placement, yet its outline is still read.
    const Case cases[] = {
        {"SPACE", "Box", 0, 1, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, nullptr},
        {"POLYGON", "Broken plan", 0, 0, {{0, 0}, {5, 0}}, "Broken plan"},
        {"SPACE", "Placed", 0, 1, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, "Placed plan"},
        // Moved by X 5, Y 2, then a quarter turn clockwise about vertex 1.
        {"SPACE", "Placed", 1, 1, {{5, 2}, {5, -2}, {7, -2}, {7, 2}}, "Placed plan"},
        {"FLOOR", "Ground floor", 0, 1, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, "Floor plan"},
        {"FLOOR", "Ground floor", 1, 0, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, "Floor plan"},
        {"POLYGON", "Island plan", 0, 1, {{5, 3}, {9, 3}, {9, 7}, {5, 7}}, "Island plan"},
    };
    for (const Case& c : cases) {
        CPolyRecord record;
        const LONG reference = Ref(c.command, c.name);
        EXPECT_EQ(LoadPolygon(record, c.applyPlacement, reference), c.result) << c.name;
        EXPECT_EQ(record.m_lReference, reference);
        EXPECT_EQ(record.m_nApplyPlacement, c.applyPlacement);
        EXPECT_EQ(record.m_lPolygonReference, c.polygon ? Ref("POLYGON", c.polygon) : 0) << c.name;
        EXPECT_TRUE(SamePoints(PointsOf(record), c.expected)) << c.name;
        EXPECT_EQ(record.m_nHasExpression, 0);
    }
    // Reference 0: the active POLYGON.
    SETACTIVEVYNREFERENCE(Ref("POLYGON", "Edge plan"), 0, 1);
    EXPECT_TRUE(SamePoints(Loaded(0), {{20, 2}, {20, 6}, {16, 6}, {16, 2}}));
}

TEST_F(PolygonRecordModel, LoadPolygonKeepsTheValueStatusesAndNotesAnExpression)
{
    const LONG island = Ref("POLYGON", "Island plan");
    CPolyRecord record;
    ASSERT_EQ(LoadPolygon(record, 0, island), 1);
    SHORT status = 0;
    // Element 0 of V2 is the x of vertex index 1, so its status must match that vertex's statusX.
    Number("POLYGON", "V2", island, 0, &status);
    EXPECT_GT(status, 0);
    EXPECT_EQ(record.m_vertices[1].statusX, status);
    EXPECT_EQ(record.m_nHasExpression, 0);

    const char* expression = "4.5 * 2";
    // V2's x is set as the text "4.5 * 2". After reloading, the record must flag the expression
    // while still holding the evaluated x of 9.
    ASSERT_NE(VYNSETDATA(VynCommandIndex("POLYGON"), VynKeywordIndex("POLYGON", "V2"),
                         const_cast<char*>(expression), island, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 1),
              0);
    ASSERT_EQ(LoadPolygon(record, 0, island), 1);
    EXPECT_EQ(record.m_nHasExpression, 1);
    EXPECT_FLOAT_EQ(record.m_vertices[1].x, 9.0f);
}

TEST_F(PolygonRecordModel, SavePolygonWritesEveryVertexOfALoadedRecord)
{
    const LONG island = Ref("POLYGON", "Island plan");
    CPolyRecord record;
    ASSERT_EQ(LoadPolygon(record, 0, island), 1);
    // The shift by (1.5, -1) moves (5, 3) to (6.5, 2), and reading the POLYGON back must show
    // every shifted vertex.
    ShiftPolygon(1.5f, -1.0f, record);
    EXPECT_EQ(SavePolygon(record), 1);
    EXPECT_TRUE(SamePoints(Loaded(island), {{6.5f, 2}, {10.5f, 2}, {10.5f, 6}, {6.5f, 6}}));

    // No POLYGON to write to (a WIDTH by DEPTH space), or too few vertices.
    CPolyRecord box;
    LoadPolygon(box, 0, Ref("SPACE", "Box"));
    // Box has no POLYGON to write to and Broken plan has only two vertices, so SavePolygon returns
    // 0 for both.
    EXPECT_EQ(SavePolygon(box), 0);
    CPolyRecord broken;
    LoadPolygon(broken, 0, Ref("POLYGON", "Broken plan"));
    EXPECT_EQ(SavePolygon(broken), 0);
}

TEST_F(PolygonRecordModel, PolygonAssignmentSetsAndRestoresTheDiagramSettings)
{
    struct Case {
        int16_t mode;
        int16_t kind, children;
    };
    const Case cases[] = {{1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
    // Each pass first sets distinct values in the five settings, so the restore can be seen
    // bringing back the values held before the save rather than anything the save wrote.
    for (const Case& c : cases) {
        *GeometryShortSetting(2025) = 3;
        *GeometryShortSetting(2026) = 0;
        *GeometryFloatSetting(2027) = -2.5f;
        *GeometryFloatSetting(2028) = 7.0f;
        *GeometryFloatSetting(2029) = 45.0f;
        PolygonAssignMode = c.mode;
        SavePolygonDiagramSettings();
        // Mode 1 expects settings 2025 and 2026 to be (1, 0), mode 2 expects (1, 1) and mode 3
        // expects (0, 1); every mode clears 2027 to 2029.
        EXPECT_EQ(*GeometryShortSetting(2025), c.kind) << "mode " << c.mode;
        EXPECT_EQ(*GeometryShortSetting(2026), c.children) << "mode " << c.mode;
        for (int16_t id = 2027; id <= 2029; ++id)
            EXPECT_EQ(*GeometryFloatSetting(id), 0.0f);
        PolygonAssignMode = 0;
        RestorePolygonDiagramSettings();
        EXPECT_EQ(*GeometryShortSetting(2025), 3);
        EXPECT_EQ(*GeometryShortSetting(2026), 0);
        EXPECT_EQ(*GeometryFloatSetting(2027), -2.5f);
        EXPECT_EQ(*GeometryFloatSetting(2028), 7.0f);
        EXPECT_EQ(*GeometryFloatSetting(2029), 45.0f);
    }
}

// What ShiftAndRotatePoly leaves in the space: its outline, and LOCATION,
// X, Y and AZIMUTH with whether each was stored.
TEST_F(PolygonRecordModel, ShiftAndRotatePolyKeepsTheSpaceInPlaceOnItsFloor)
{
    const LONG floor = Ref("FLOOR", "Ground floor");
    struct Case {
        const char* space;
        Points outline;
        LONG location; // value of LOCATION's symbol, 0: not stored
        bool placed;   // X and Y stored
        float x, y;
        float azimuth; // -1: not stored
    };
    const Case cases[] = {
        // Meets floor vertex 3 and runs along the floor edge from it: placed
        // by LOCATION alone, the outline turned to start along +x.
        {"Corner", {{0, 0}, {6, 0}, {6, 4}, {0, 4}}, 13, false, 0, 0, -1},
        // Along the east edge between vertices: X, Y and the azimuth of the
        // edge it runs along (up, a quarter turn anticlockwise).
        {"Edge", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 0, true, 20, 2, 270},
        // Apart from the floor's edges: moved to 0,0, not turned.
        {"Island", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 0, true, 5, 3, -1},
    };
    for (const Case& c : cases) {
        const LONG space = Ref("SPACE", c.space);
        // The outline before the move is kept so that, placed again by X, Y and AZIMUTH, it can be
        // compared with where it was drawn.
        const Points before = Loaded(space);
        ASSERT_EQ(ShiftAndRotatePoly(Frame(), Control(), floor, space), 1) << c.space;
        EXPECT_TRUE(SamePoints(Loaded(space), c.outline)) << c.space;
        // A LOCATION of 0 in the table means LOCATION must not carry the stored status 5.
        if (c.location)
            EXPECT_EQ(SymbolValue("SPACE", "LOCATION", space), c.location) << c.space;
        else
            EXPECT_NE(Status("SPACE", "LOCATION", space), 5) << c.space;
        EXPECT_EQ(Status("SPACE", "X", space) == 5, c.placed) << c.space;
        EXPECT_EQ(Status("SPACE", "Y", space) == 5, c.placed) << c.space;
        if (c.placed) {
            EXPECT_NEAR(Number("SPACE", "X", space), c.x, 1e-4) << c.space;
            EXPECT_NEAR(Number("SPACE", "Y", space), c.y, 1e-4) << c.space;
            // Placed again by X, Y and AZIMUTH the outline is where it was
            // drawn (its vertices in another order for a turned one).
            Points placed = Loaded(space, 1);
            Points sorted = before;
            // Sorting both outlines by rounded coordinates makes the comparison ignore vertex
            // order, which a turn changes. Rounding keeps float noise from reordering two vertices
            // that share an x.
            auto byPlace = [](auto a, auto b) {
                return std::make_pair(std::round(a.first), std::round(a.second)) <
                       std::make_pair(std::round(b.first), std::round(b.second));
            };
            std::sort(placed.begin(), placed.end(), byPlace);
            std::sort(sorted.begin(), sorted.end(), byPlace);
            EXPECT_TRUE(SamePoints(placed, sorted)) << c.space;
        }
        // Only Edge expects an azimuth: 270 for the edge running up the floor's east side.
        if (c.azimuth >= 0) {
            EXPECT_EQ(Status("SPACE", "AZIMUTH", space), 5) << c.space;
            EXPECT_NEAR(Number("SPACE", "AZIMUTH", space), c.azimuth, 1e-3) << c.space;
        } else {
            EXPECT_NE(Status("SPACE", "AZIMUTH", space), 5) << c.space;
        }
    }
}

// A vertex whose value comes from a user default is written back as a value
// of its own: the default, and every POLYGON that takes it, stay as they were.
TEST_F(PolygonRecordModel, ShiftAndRotatePolyLeavesAUserDefaultAlone)
{
    const LONG polygon = VynCommandIndex("POLYGON");
    const LONG v3 = VynKeywordIndex("POLYGON", "V3");
    const float corner[2] = {9, 5};
    // Both coordinates of V3 in Default plan, x 9 and y 5, are set with status 7, which the test
    // then treats as a value coming from the user default.
    for (SHORT element = 0; element < 2; ++element) {
        float value = corner[element];
        ASSERT_NE(VYNSETDATA(polygon, v3, &value, Ref("POLYGON", "Default plan"), 0, 0, 0, element, 0, 7, 0,
                             0, 0, 0, 0, 0, 1, 1, 1),
                  0);
    }
    // The box takes that polygon.
    const LONG box = Ref("SPACE", "Box");
    const LONG spacePolygon = VynKeywordIndex("SPACE", "POLYGON");
    // The name Default plan is looked up as a symbol of the SPACE POLYGON keyword's type, and that
    // symbol is stored in Box so the space takes this polygon.
    LONG symbol = VYNSYMBOLNAMETOINDEX("Default plan", VYNGETKEYSYMBOLTYPE(spacePolygon));
    ASSERT_NE(VYNSETDATA(VynCommandIndex("SPACE"), spacePolygon, &symbol, box, 0, 0, 0, -1, 0, 5, 0, 0, 0, 0,
                         0, 0, 0, 1, 1),
              0);
    CPolyRecord record;
    ASSERT_EQ(LoadPolygon(record, 0, box), 1);
    // Vertex index 2 of Box's outline carries status 7, showing its value comes from the default.
    ASSERT_EQ(record.m_vertices[2].statusX, 7);
    // Broken plan shows (9, 5) as its third vertex, so it takes the same default. Reading it again
    // after the move shows the default was not changed.
    EXPECT_TRUE(SamePoints(Loaded(Ref("POLYGON", "Broken plan")), {{0, 0}, {5, 0}, {9, 5}, {5, 5}}));

    ASSERT_EQ(ShiftAndRotatePoly(Frame(), Control(), Ref("FLOOR", "Ground floor"), box), 1);
    EXPECT_TRUE(SamePoints(Loaded(box), {{0, 0}, {3, 0}, {3, 2}, {0, 2}}));
    SHORT status = 0;
    Number("POLYGON", "V3", Ref("POLYGON", "Default plan"), 0, &status);
    // After the move, Default plan's V3 has status 5, a value of its own.
    EXPECT_EQ(status, 5);
    EXPECT_TRUE(SamePoints(Loaded(Ref("POLYGON", "Broken plan")), {{0, 0}, {5, 0}, {9, 5}, {5, 5}}));
}

TEST_F(PolygonRecordModel, ShiftAndRotatePolyLeavesAnUnusableSpaceAlone)
{
    const LONG floor = Ref("FLOOR", "Ground floor");
    // No POLYGON (a WIDTH by DEPTH rectangle).
    EXPECT_EQ(ShiftAndRotatePoly(Frame(), Control(), floor, Ref("SPACE", "Box")), 0);
    EXPECT_NE(Status("SPACE", "X", Ref("SPACE", "Box")), 5);
    // An expression in a vertex.
    const LONG island = Ref("SPACE", "Island");
    const char* expression = "4.5 * 2";
    ASSERT_NE(VYNSETDATA(VynCommandIndex("POLYGON"), VynKeywordIndex("POLYGON", "V2"),
                         const_cast<char*>(expression), Ref("POLYGON", "Island plan"), 0, 0, 0, 0, 0, 4, 0, 0,
                         0, 0, 0, 0, 0, 1, 1),
              0);
    // A vertex holding an expression stops the move: the result is 0, the outline keeps its place
    // and X stays unstored.
    EXPECT_EQ(ShiftAndRotatePoly(Frame(), Control(), floor, island), 0);
    EXPECT_TRUE(SamePoints(Loaded(island), {{5, 3}, {9, 3}, {9, 7}, {5, 7}}));
    EXPECT_NE(Status("SPACE", "X", island), 5);
    // Without a control's parent nothing is asked or done.
    EXPECT_EQ(ShiftAndRotatePoly(Frame(), nullptr, floor, Ref("SPACE", "Edge")), 0);
    EXPECT_TRUE(SamePoints(Loaded(Ref("SPACE", "Edge")), {{20, 2}, {20, 6}, {16, 6}, {16, 2}}));
}

TEST_F(PolygonRecordModel, ShiftAndRotatePolyAsksFirstWhenTheOptionIsSet)
{
    // With the SpacePolyPrompt option at 1, the user is asked before each move; the answer set
    // here is the one given to that prompt.
    ASSERT_TRUE(WriteIniInt("options", "SpacePolyPrompt", 1));
    const LONG floor = Ref("FLOOR", "Ground floor");
    const LONG island = Ref("SPACE", "Island");
    program.AnswerMessageBox("Would you like to shift and rotate this polygon", IDNO);
    EXPECT_EQ(ShiftAndRotatePoly(Frame(), Control(), floor, island), 0);
    EXPECT_TRUE(SamePoints(Loaded(island), {{5, 3}, {9, 3}, {9, 7}, {5, 7}}));

    program.AnswerMessageBox("Would you like to shift and rotate this polygon", IDYES);
    EXPECT_EQ(ShiftAndRotatePoly(Frame(), Control(), floor, island), 1);
    EXPECT_TRUE(SamePoints(Loaded(island), {{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    // Both calls ask, so two message boxes are shown. The low four bits of the type select the
    // buttons, which must be Yes and No.
    ASSERT_EQ(program.MessageBoxesShown().size(), 2u);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Shift & Rotate Polygon?");
    EXPECT_EQ(program.MessageBoxesShown()[0].type & 0xF, UINT(MB_YESNO));
}

} // namespace
