// Vertex edits of the active POLYGON through the diagram: additions,
// insertions, deletions and splits with their checks and messages, and the
// geometry of the Add/Delete Vertex and Split Segment entries.
#include "PolygonHost.h"

#include "qenvyn/records.h"

#include <cmath>
#include <string>

namespace {

using Points = std::vector<std::pair<float, float>>;

// The plan fixture's void: (24, 0), (30, 0), (30, 10), (24, 10).
const Points VoidOutline{{24, 0}, {30, 0}, {30, 10}, {24, 10}};

VertexEditRequest Request(CKAPPolyDiag* diagram, int16_t operation, float x = qenvyn::ValueRequired,
                          float y = qenvyn::ValueRequired, int16_t world = 0)
{
    VertexEditRequest request;
    request.diagram = diagram;
    request.operation = operation;
    request.x = x;
    request.y = y;
    request.world = world;
    return request;
}

} // namespace

class VertexEdits : public PolygonHost {
protected:
    void SetUp() override
    {
        PolygonHost::SetUp();
        if (HasFatalFailure())
            return;
        voidPlan = Activate("Void plan");
        diagram = MakeDiagram(300, 200);
    }
    // The void made a triangle in the model and in the diagram.
    void MakeTriangle()
    {
        ASSERT_EQ(VertexChange(3, 2, qenvyn::ValueRequired, qenvyn::ValueRequired), 0);
        diagram->LoadEditedPolygon(1);
        ASSERT_EQ(diagram->m_edited.m_nVertexCount, 3);
    }

    // The void's outline as the fixture has it, in the model and the
    // diagram.
    void RestoreVoid()
    {
        for (int16_t n = 0; n < 4; ++n)
            ASSERT_EQ(VertexChange(n, 1, VoidOutline[n].first, VoidOutline[n].second), 0);
        while (Stored(voidPlan).m_nVertexCount > 4)
            ASSERT_EQ(VertexChange(4, 2, qenvyn::ValueRequired, qenvyn::ValueRequired), 0);
        ASSERT_EQ(Outline(Stored(voidPlan)), VoidOutline);
        diagram->LoadEditedPolygon(1);
    }
    static SHORT VertexChange(int16_t index, int16_t operation, float x, float y)
    {
        return VYNINSERTADDORREMOVEPOLYGONVERTEX(FloorPlanIndexTable[FloorPlanPolygon],
                                                 FloorPlanIndexTable[FloorPlanPolygonVertex1 + index],
                                                 operation, 0, x, y);
    }

    LONG voidPlan = 0;
    CKAPPolyDiag* diagram = nullptr;
};

// Each refusal shows one box naming the operation and leaves the model and
// the diagram's outline as they were.
TEST_F(VertexEdits, RefusalsNameTheOperationAndChangeNothing)
{
    struct Case {
        const char* text;
        int16_t operation;
        float x, y;
        int16_t current;
        bool triangle;
    } cases[] = {
        {"Error Adding/Inserting Vertex:  This vertex already in polygon.", VertexAdd, 30, 0, 3, false},
        // From (24, 10) to (27, -5) crosses the first edge.
        {"Error Adding/Inserting Vertex:  This vertex causes an intersection with another polygon segment.",
         VertexAdd, 27, -5, 3, false},
        {"Error Spliting Segment:  This vertex already in polygon.", VertexSplit, 24, 10, 2, false},
        // A coordinate left out is no vertex at all.
        {"Error Adding/Inserting Vertex:  Invalid polygon vertex.", VertexAdd, qenvyn::ValueRequired, 5, 3,
         false},
        // Without a current vertex there is nothing to delete.
        {"Error Deleting Vertex:  Invalid polygon vertex.", VertexDelete, 0, 0, -1, false},
        // Last: on a triangle.
        {"Error Deleting Vertex:  Cannot allow less than three vertices.", VertexDelete, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.triangle)
            MakeTriangle();
        const Points before = Outline(Stored(voidPlan));
        diagram->m_nCurrentVertex = c.current;
        program.AnswerMessageBox(c.text, IDOK);
        const size_t shown = program.MessageBoxesShown().size();

        EXPECT_EQ(EditPolygonVertex(Request(diagram, c.operation, c.x, c.y)), 0);
        ASSERT_EQ(program.MessageBoxesShown().size(), shown + 1);
        EXPECT_EQ(program.MessageBoxesShown().back().text, c.text);
        EXPECT_EQ(program.MessageBoxesShown().back().caption, "Polygon Data Error");
        EXPECT_EQ(program.MessageBoxesShown().back().type & MB_ICONMASK, UINT(MB_ICONSTOP));
        EXPECT_EQ(Outline(Stored(voidPlan)), before);
        EXPECT_EQ(Outline(diagram->m_edited), before);
        EXPECT_EQ(diagram->m_nCurrentVertex, c.current);
    }
    EXPECT_EQ(owner->recounts, 0);
}

// Counter clockwise a vertex goes after the current one: at the end of the
// list it is set there, inside it is inserted; clockwise it goes before.
// The new vertex becomes current, and the owner recounts and reloads its
// grid.
TEST_F(VertexEdits, AdditionsGoBesideTheCurrentVertex)
{
    struct Case {
        const char* name;
        int16_t direction, current;
        float x, y;
        Points outline;
        int16_t newCurrent;
    } cases[] = {
        {"appended", 0, 3, 27, 14, {{24, 0}, {30, 0}, {30, 10}, {24, 10}, {27, 14}}, 4},
        {"inserted after", 0, 1, 33, 5, {{24, 0}, {30, 0}, {33, 5}, {30, 10}, {24, 10}}, 2},
        {"inserted before", 1, 0, 27, -3, {{27, -3}, {24, 0}, {30, 0}, {30, 10}, {24, 10}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreVoid();
        SetShortSetting(AddDirectionSetting, c.direction);
        diagram->m_nCurrentVertex = c.current;
        const int recounts = owner->recounts, reloads = owner->gridReloads, cleared = owner->entriesCleared;

        EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexAdd, c.x, c.y)), 1);
        EXPECT_EQ(Outline(Stored(voidPlan)), c.outline);
        EXPECT_EQ(Outline(diagram->m_edited), c.outline);
        EXPECT_EQ(diagram->m_nCurrentVertex, c.newCurrent);
        EXPECT_FLOAT_EQ(diagram->m_fCurrentX, c.x);
        EXPECT_FLOAT_EQ(diagram->m_fCurrentY, c.y);
        EXPECT_EQ(owner->recounts, recounts + 1);
        EXPECT_EQ(owner->gridReloads, reloads + 1);
        EXPECT_EQ(owner->entriesCleared, cleared + 1);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// A vertex added outside the view refits it around the outline, grid kept.
TEST_F(VertexEdits, AVertexOutsideTheViewRefitsIt)
{
    diagram->m_nCurrentVertex = 3;
    EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexAdd, 27, 300)), 1);
    EXPECT_EQ(diagram->AllVerticesVisible(), 1);
    EXPECT_FLOAT_EQ(*GeometryFloatSetting(PolygonGridSetting), 2.0f);
    EXPECT_GE(owner->viewChanges, 1);
}

TEST_F(VertexEdits, DeleteAndSplitWorkOnTheCurrentVertex)
{
    owner->mode = PolyModeSplitSegment;
    // Counter clockwise the segment runs from the current vertex to the
    // next: the split point goes between them and becomes current.
    diagram->m_nCurrentVertex = 0;
    EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexSplit, 27, 0)), 1);
    EXPECT_EQ(Outline(Stored(voidPlan)), (Points{{24, 0}, {27, 0}, {30, 0}, {30, 10}, {24, 10}}));
    EXPECT_EQ(diagram->m_nCurrentVertex, 1);
    EXPECT_EQ(owner->rangesDrawn, 1);
    // Clockwise, the segment before it.
    SetShortSetting(SplitSideSetting, 1);
    diagram->m_nCurrentVertex = 3; // (30, 10)
    EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexSplit, 30, 5)), 1);
    EXPECT_EQ(Outline(Stored(voidPlan)), (Points{{24, 0}, {27, 0}, {30, 0}, {30, 5}, {30, 10}, {24, 10}}));
    EXPECT_EQ(diagram->m_nCurrentVertex, 3);

    // Deleting the current vertex makes the one before it current.
    owner->mode = PolyModeAddDeleteVertex;
    EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexDelete)), 1);
    EXPECT_EQ(Outline(Stored(voidPlan)), (Points{{24, 0}, {27, 0}, {30, 0}, {30, 10}, {24, 10}}));
    EXPECT_EQ(diagram->m_nCurrentVertex, 2);
    // The first vertex deleted leaves the current one at the start.
    diagram->m_nCurrentVertex = 0;
    EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexDelete)), 1);
    EXPECT_EQ(Outline(diagram->m_edited), (Points{{27, 0}, {30, 0}, {30, 10}, {24, 10}}));
    EXPECT_EQ(diagram->m_nCurrentVertex, 0);
    EXPECT_FLOAT_EQ(diagram->m_fCurrentX, 27.0f);

    // A switch touches nothing in the model.
    const int recounts = owner->recounts;
    EXPECT_EQ(EditPolygonVertex([&] {
                  VertexEditRequest r = Request(diagram, VertexSwitch);
                  r.index = 2;
                  return r;
              }()),
              1);
    EXPECT_EQ(diagram->m_nCurrentVertex, 2);
    EXPECT_FLOAT_EQ(diagram->m_fCurrentY, 10.0f);
    EXPECT_EQ(owner->recounts, recounts);
}

// With a polygon origin, typed points are polygon coordinates: they are
// checked against the outline in the world and stored as typed; clicked
// points are world ones and stored in polygon terms.
TEST_F(VertexEdits, TypedAndClickedPointsMeetTheOrigin)
{
    SetFloat(PolygonOriginXSetting, 100.0f);
    diagram->LoadEditedPolygon(1);
    ASSERT_FLOAT_EQ(diagram->m_edited.m_vertices[1].x, 130.0f);
    diagram->m_nCurrentVertex = 3;

    program.AnswerMessageBox("already in polygon", IDOK);
    EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexAdd, 30, 0)), 0);
    EXPECT_EQ(Outline(Stored(voidPlan)), VoidOutline);

    EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexAdd, 27, 14)), 1);
    EXPECT_EQ(Outline(Stored(voidPlan)).back(), (std::pair<float, float>{27, 14}));
    EXPECT_NEAR(diagram->m_fCurrentX, 127.0f, 1e-4);

    EXPECT_EQ(EditPolygonVertex(Request(diagram, VertexAdd, 126, 16, 1)), 1);
    const auto clicked = Outline(Stored(voidPlan)).back();
    EXPECT_NEAR(clicked.first, 26.0f, 1e-4);
    EXPECT_NEAR(clicked.second, 16.0f, 1e-4);
}

TEST(VertexEditMaths, AngleAndDistanceFromTheCurrentVertex)
{
    // The segment arrives at C (10, 0) along +x; angles turn clockwise.
    const struct {
        float angle, distance, x, y;
    } cases[] = {
        {90, 10, 10, -10}, {-90, 10, 10, 10}, {0, 5, 15, 0}, {180, 4, 6, 0}, {45, std::sqrt(2.0f), 11, -1},
    };
    for (const auto& c : cases) {
        float x = 0, y = 0;
        VertexAtAngleDistance(0, 0, 10, 0, c.angle, c.distance, x, y);
        EXPECT_NEAR(x, c.x, 1e-4) << c.angle;
        EXPECT_NEAR(y, c.y, 1e-4) << c.angle;
        AngleDistance back = AngleDistanceOfVertex(0, 0, 10, 0, c.x, c.y);
        EXPECT_NEAR(back.distance, c.distance, 1e-4);
        EXPECT_NEAR(std::fmod(back.angle - c.angle + 720.0f, 360.0f), 0.0f, 1e-3) << c.angle;
    }
    // Along a segment arriving straight up, 90 degrees is to the right.
    float x = 0, y = 0;
    VertexAtAngleDistance(0, 0, 0, 10, 90, 3, x, y);
    EXPECT_NEAR(x, 3.0f, 1e-5);
    EXPECT_NEAR(y, 10.0f, 1e-5);
    // No distance is no point; the point on C is no angle.
    VertexAtAngleDistance(0, 0, 10, 0, 30, 0, x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    AngleDistance none = AngleDistanceOfVertex(0, 0, 10, 0, 10, 0);
    EXPECT_EQ(none.angle, 0.0f);
    EXPECT_EQ(none.distance, 0.0f);
    // Angles stay within a turn either way.
    AngleDistance left = AngleDistanceOfVertex(10, 1, 10, 0, 11, 1);
    EXPECT_GT(left.angle, -360.0f);
    EXPECT_LT(left.angle, 360.0f);
}

// The split point from the entry changed: inside the segment (strictly)
// the other values follow; outside, they are 0.0. The Split button accepts
// the ends themselves.
TEST(VertexEditMaths, SplitPointsFollowTheEntryGiven)
{
    const SplitSegment slanted{0, 0, 8, 6, 10};
    const SplitSegment vertical{2, 10, 2, 0, 10};
    const SplitSegment horizontal{5, 3, 1, 3, 4};
    const struct {
        const char* name;
        SplitSegment segment;
        int control;
        float value;
        SplitPoint point;
    } cases[] = {
        {"x inside", slanted, 31087, 4, {4, 3, 5, true}},
        {"y inside", slanted, 31088, 3, {4, 3, 5, true}},
        {"distance inside", slanted, 31089, 5, {4, 3, 5, true}},
        {"x at an end", slanted, 31087, 8, {8, 0, 0, false}},
        {"x beyond", slanted, 31087, -1, {-1, 0, 0, false}},
        {"distance at the length", slanted, 31089, 10, {0, 0, 10, false}},
        {"distance 0", slanted, 31089, 0, {0, 0, 0, false}},
        {"y on a vertical", vertical, 31088, 4, {2, 4, 6, true}},
        {"x on a vertical", vertical, 31087, 2, {2, 0, 0, false}},
        {"x on a horizontal", horizontal, 31087, 2, {2, 3, 3, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SplitPoint p = SplitPointFromEntry(c.segment, c.control, c.value);
        EXPECT_EQ(p.inside, c.point.inside);
        EXPECT_NEAR(p.x, c.point.x, 1e-5);
        EXPECT_NEAR(p.y, c.point.y, 1e-5);
        EXPECT_NEAR(p.distance, c.point.distance, 1e-5);
    }
    EXPECT_EQ(SplitRangeError(slanted, 8, 6), nullptr);
    EXPECT_EQ(SplitRangeError(slanted, 0, 0), nullptr);
    EXPECT_STREQ(SplitRangeError(slanted, 8.5f, 6), "X value out of range.");
    EXPECT_STREQ(SplitRangeError(slanted, 4, -0.1f), "Y value out of range.");
}
