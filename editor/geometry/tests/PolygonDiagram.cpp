// The polygon diagram: its transform, conversions and snaps, the fit of its
// view, what it draws, and clicks by the dialog's mode.
#include "PolygonHost.h"

#include "tests/calllog.h"

#include <string>

namespace {

CPolyRecord Record(std::initializer_list<std::pair<float, float>> points)
{
    CPolyRecord record;
    for (auto [x, y] : points) {
        record.m_vertices[record.m_nVertexCount].x = x;
        record.m_vertices[record.m_nVertexCount].y = y;
        ++record.m_nVertexCount;
    }
    return record;
}

} // namespace

class PolygonDiagram : public PolygonHost {};

// The width in use holds a whole number of grid pixels: at 300 pixels the
// grid of 2.0 is 3 pixels, so 100 steps of 2.0 across; setting 2024 keeps
// the width given.
TEST_F(PolygonDiagram, TransformTakesAWholeNumberOfGridSteps)
{
    struct Case {
        int pixels;
        float grid, width;
        int16_t gridPixels;
        float widthInUse, pixelsPerUnit;
        int16_t precision;
    } cases[] = {
        {300, 2.0f, 160.0f, 3, 200.0f, 1.5f, 1},
        {1000, 2.0f, 160.0f, 12, 1000.0f / 12 * 2, 6.0f, 1},
        {400, 1.0f, 40.0f, 10, 40.0f, 10.0f, 2},
        {500, 10.0f, 1000.0f, 5, 1000.0f, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        SetFloat(PolygonGridSetting, c.grid);
        SetFloat(PolygonWidthSetting, c.width);
        CKAPPolyDiag* diagram = MakeDiagram(c.pixels, 200);
        EXPECT_EQ(diagram->m_nGridPixels, c.gridPixels);
        EXPECT_NEAR(diagram->m_fWidth, c.widthInUse, 0.001);
        EXPECT_NEAR(diagram->m_fPixelsPerUnit, c.pixelsPerUnit, 0.0001);
        EXPECT_NEAR(diagram->m_fUnitsPerPixel * c.pixels, c.widthInUse, 0.001);
        EXPECT_EQ(diagram->m_nMaxRow, 199);
        EXPECT_EQ(owner->precision, c.precision);
        EXPECT_EQ(*GeometryFloatSetting(PolygonWidthSetting), c.width);
        diagram->DestroyWindow();
    }
    // A view without width has no scale at all.
    SetFloat(PolygonWidthSetting, 0.0f);
    CKAPPolyDiag* flat = MakeDiagram(300, 200);
    EXPECT_EQ(flat->m_fPixelsPerUnit, 0.0f);
    EXPECT_EQ(flat->m_nGridPixels, 0);
    EXPECT_EQ(flat->SnapPixelX(40), 0);
}

TEST(PolygonDiagramMaths, PrecisionFollowsTheWidth)
{
    const std::pair<float, int16_t> cases[] = {
        {50.0f, 2}, {99.5f, 2}, {100.0f, 1}, {999.0f, 1}, {1000.0f, 0}};
    for (auto [width, decimals] : cases)
        EXPECT_EQ(PolygonCoordinatePrecision(width), decimals) << width;
}

TEST(PolygonDiagramMaths, HundredthsRoundHalvesAwayFromZero)
{
    const std::pair<double, float> cases[] = {{-0.005, -0.01f}, {0.005, 0.01f},   {-0.004, 0.0f},
                                              {1.234, 1.23f},   {-2.345, -2.35f}, {16.000001, 16.0f}};
    for (auto [value, rounded] : cases)
        EXPECT_FLOAT_EQ(RoundToHundredths(value), rounded) << value;
}

// 300 pixels at the start settings: 1.5 pixels a unit, world 0 at column 6
// and row 193 of 200; snapped pixels fall on the grid of 2.0.
TEST_F(PolygonDiagram, PixelsAndWorldConvertBothWays)
{
    CKAPPolyDiag* diagram = MakeDiagram(300, 200);
    EXPECT_EQ(diagram->WorldToPixelX(0.0f), 6);
    EXPECT_EQ(diagram->WorldToPixelY(0.0f), 193);
    EXPECT_EQ(diagram->WorldToPixelX(12.0f), 24);
    EXPECT_EQ(diagram->WorldToPixelY(10.0f), 178);
    EXPECT_EQ(diagram->WorldToPixelX(-4.0f), 0);
    EXPECT_EQ(diagram->WorldToPixelY(-4.0f), 199);

    diagram->PixelToWorld(31, 190);
    EXPECT_FLOAT_EQ(diagram->m_fMouseWorldX, 16.67f);
    EXPECT_FLOAT_EQ(diagram->m_fMouseWorldY, 2.0f);
    EXPECT_FLOAT_EQ(diagram->m_fMousePolyX, 16.67f);

    const std::pair<int16_t, int16_t> columns[] = {{0, 0}, {1, 0}, {2, 3}, {31, 30}, {32, 33}};
    for (auto [column, snapped] : columns)
        EXPECT_EQ(diagram->SnapPixelX(column), snapped) << column;
    // Rows snap to the rows counted up from the bottom one, 199.
    const std::pair<int16_t, int16_t> rows[] = {{199, 199}, {197, 196}, {191, 190}, {192, 193}, {0, 1}};
    for (auto [row, snapped] : rows)
        EXPECT_EQ(diagram->SnapPixelY(row), snapped) << row;
    diagram->PixelToWorld(diagram->SnapPixelX(31), diagram->SnapPixelY(191));
    EXPECT_FLOAT_EQ(diagram->m_fMouseWorldX, 16.0f);
    EXPECT_FLOAT_EQ(diagram->m_fMouseWorldY, 2.0f);
}

// With an origin, polygon points are turned clockwise by its azimuth and
// moved to it; the mouse shows both positions.
TEST_F(PolygonDiagram, AnOriginTurnsPolygonPointsIntoTheWorld)
{
    SetFloat(PolygonOriginXSetting, 10.0f);
    SetFloat(PolygonOriginYSetting, 5.0f);
    SetFloat(PolygonOriginAzimuthSetting, 90.0f);
    CKAPPolyDiag* diagram = MakeDiagram(300, 200);
    ASSERT_EQ(diagram->m_nOriginOn, 1);
    const struct {
        float x, y, worldX, worldY;
    } cases[] = {{1, 0, 10, 4}, {0, 2, 12, 5}, {-3, 0, 10, 8}, {0, 0, 10, 5}};
    for (const auto& c : cases) {
        float x = c.x, y = c.y;
        diagram->LocalToWorld(x, y);
        EXPECT_NEAR(x, c.worldX, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.worldY, 1e-5) << c.x << "," << c.y;
        diagram->WorldToLocal(x, y);
        EXPECT_NEAR(x, c.x, 1e-5);
        EXPECT_NEAR(y, c.y, 1e-5);
    }
    // World (12, 6) is (-1, 2) in the polygon's terms.
    diagram->PixelToWorld(diagram->WorldToPixelX(12.0f), diagram->WorldToPixelY(6.0f));
    EXPECT_FLOAT_EQ(diagram->m_fMouseWorldX, 12.0f);
    EXPECT_FLOAT_EQ(diagram->m_fMouseWorldY, 6.0f);
    EXPECT_NEAR(diagram->m_fMousePolyX, -1.0f, 1e-5);
    EXPECT_NEAR(diagram->m_fMousePolyY, 2.0f, 1e-5);
}

TEST(PolygonDiagramMaths, FitFindsAGridAndCentresTheOutline)
{
    const PolygonDiagramView start;
    const CPolyRecord none;
    struct Case {
        const char* name;
        CPolyRecord edited;
        int pw, ph;
        PolygonDiagramView current;
        int16_t keepGrid;
        PolygonDiagramView fitted;
    } cases[] = {
        // Taller than the diagram: the height governs.
        {"vertical",
         Record({{0, 0}, {12, 0}, {12, 10}, {0, 10}}),
         300,
         200,
         start,
         0,
         {0.4f, -2.4f, -0.4f, 0.4f * 300 / 7}},
        {"horizontal",
         Record({{0, 0}, {100, 0}, {100, 10}, {0, 10}}),
         300,
         200,
         start,
         0,
         {2.0f, -8.0f, -36.0f, 120.0f}},
        // No margin left across: the outline starts at the left edge.
        {"no margin",
         Record({{20, 0}, {120, 0}, {120, 10}, {20, 10}}),
         315,
         100,
         {1.0f, 0, 0, 50.0f},
         1,
         {1.0f, 20.0f, -12.0f, 105.0f}},
        {"large",
         Record({{0, 0}, {5000, 0}, {5000, 100}}),
         500,
         400,
         start,
         0,
         {70.0f, -280.0f, -2310.0f, 500.0f / 6 * 70}},
        // Nothing to fit: the start view, the grid kept when asked.
        {"empty", CPolyRecord(), 300, 200, {5.0f, 1, 1, 10}, 1, {5.0f, -4.0f, -4.0f, 160.0f}},
        {"a point", Record({{3, 3}}), 300, 200, start, 0, start},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool fitted = false;
        PolygonDiagramView view =
            FitPolygonView(none, c.edited, c.pw, c.ph, c.current, 0, c.keepGrid, &fitted);
        EXPECT_TRUE(fitted);
        EXPECT_FLOAT_EQ(view.grid, c.fitted.grid);
        EXPECT_FLOAT_EQ(view.lowerLeftX, c.fitted.lowerLeftX);
        EXPECT_FLOAT_EQ(view.lowerLeftY, c.fitted.lowerLeftY);
        EXPECT_FLOAT_EQ(view.width, c.fitted.width);
    }
}

TEST(PolygonDiagramMaths, FitOnlyWhenNeededKeepsAViewThatShowsTheOutlines)
{
    const PolygonDiagramView start;
    const CPolyRecord background = Record({{0, 0}, {30, 0}, {30, 10}, {0, 10}});
    bool fitted = true;
    PolygonDiagramView view =
        FitPolygonView(background, Record({{1, 1}, {5, 1}, {5, 5}}), 300, 200, start, 1, 0, &fitted);
    EXPECT_FALSE(fitted);
    EXPECT_EQ(view.width, start.width);
    // The background counts too; touching the view's edge is outside.
    for (auto edited : {Record({{1, 1}, {200, 1}, {5, 5}}), Record({{-4, 1}, {5, 1}, {5, 5}})}) {
        FitPolygonView(background, edited, 300, 200, start, 1, 0, &fitted);
        EXPECT_TRUE(fitted);
    }
    // The top of a 300 x 150 view of width 160 lies at -4 + 80.
    FitPolygonView(background, Record({{1, 1}, {5, 75}, {5, 5}}), 300, 150, start, 1, 0, &fitted);
    EXPECT_FALSE(fitted);
    FitPolygonView(background, Record({{1, 1}, {5, 76}, {5, 5}}), 300, 150, start, 1, 0, &fitted);
    EXPECT_TRUE(fitted);
}

// Made for its dialog, the diagram is a child with the crosshair whose view
// is fitted to the outlines at once; a fit stores the view, tells the owner
// and draws with the new transform.
TEST_F(PolygonDiagram, IsFittedWhenMadeAndWhenAsked)
{
    Activate("Office plan");
    CKAPPolyDiag* diagram = MakeDiagram(300, 200, 0, 0, 1);
    const harness::WindowState state = program.State(diagram->m_hWnd);
    EXPECT_EQ(state.style & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS),
              DWORD(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS));
    EXPECT_EQ(state.id, 31040);
    WNDCLASS windowClass;
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), state.className.c_str(), &windowClass));
    EXPECT_EQ(windowClass.style, UINT(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
    EXPECT_EQ(windowClass.hCursor, LoadCursor(HINSTANCE(), IDC_CROSS));

    EXPECT_EQ(owner->viewChanges, 1);
    EXPECT_FLOAT_EQ(*GeometryFloatSetting(PolygonGridSetting), 0.4f);
    EXPECT_FLOAT_EQ(*GeometryFloatSetting(PolygonLowerLeftXSetting), -2.4f);
    EXPECT_FLOAT_EQ(*GeometryFloatSetting(PolygonLowerLeftYSetting), -0.4f);
    EXPECT_EQ(diagram->m_nGridPixels, 7);
    EXPECT_EQ(diagram->AllVerticesVisible(), 1);
    // Inside already: nothing to do.
    EXPECT_EQ(diagram->FitPolygonDiagram(1, 1, 1), 0);
    EXPECT_EQ(owner->viewChanges, 1);

    SetFloat(PolygonGridSetting, 2.0f);
    SetFloat(PolygonWidthSetting, 8.0f);
    diagram->ComputeTransform();
    EXPECT_EQ(diagram->AllVerticesVisible(), 0);
    EXPECT_EQ(diagram->FitPolygonDiagram(0, 1, 0), 1);
    EXPECT_EQ(owner->viewChanges, 2);
    EXPECT_EQ(diagram->m_nGridPixels, 7);
    EXPECT_EQ(diagram->AllVerticesVisible(), 1);
}

// The loaded outlines: the active POLYGON as the edited one with its last
// vertex current; a floor with its spaces placed as the background.
TEST_F(PolygonDiagram, LoadsTheActivePolygonAndTheBackground)
{
    Activate("Store plan");
    CKAPPolyDiag* diagram = MakeDiagram(300, 200, Ref("FLOOR", "Ground floor"), 1);
    using Points = std::vector<std::pair<float, float>>;
    EXPECT_EQ(Outline(diagram->m_edited), (Points{{12, 0}, {24, 0}, {24, 10}, {12, 10}}));
    EXPECT_EQ(diagram->m_nClosed, 1);
    EXPECT_EQ(diagram->m_nCurrentVertex, 3);
    EXPECT_FLOAT_EQ(diagram->m_fCurrentX, 12.0f);
    EXPECT_EQ(Outline(diagram->m_background), (Points{{0, 0}, {30, 0}, {30, 10}, {0, 10}}));
    ASSERT_EQ(diagram->ChildCount(), 3);
    EXPECT_EQ(Outline(*diagram->m_children[2]), (Points{{24, 0}, {30, 0}, {30, 10}, {24, 10}}));

    // Another polygon made active is taken when asked again; no background
    // is none at all.
    Activate("Office plan");
    diagram->LoadEditedPolygon(0);
    EXPECT_EQ(diagram->m_lCachedPolygon, Ref("POLYGON", "Office plan"));
    EXPECT_EQ(Outline(diagram->m_edited), (Points{{0, 0}, {12, 0}, {12, 10}, {0, 10}}));
    diagram->LoadBackground(0, 1, 0);
    EXPECT_EQ(diagram->m_background.m_nVertexCount, 0);
    EXPECT_EQ(diagram->ChildCount(), 0);
}

// What one drawing of the diagram paints, heard through the recording tee.
TEST_F(PolygonDiagram, DrawsAxesOutlinesMarkersAndGrid)
{
    Activate("Office plan");
    CKAPPolyDiag* diagram = MakeDiagram(300, 200, Ref("FLOOR", "Ground floor"));
    auto log = std::make_shared<CallLog>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(diagram->m_hWnd, log));
    diagram->Draw();

    EXPECT_EQ(log->Count("FillRect"), 1u);
    // The axes through world 0.
    EXPECT_TRUE(log->Has("MoveTo(6, 0)"));
    EXPECT_TRUE(log->Has("LineTo(6, 200)"));
    EXPECT_TRUE(log->Has("MoveTo(0, 193)"));
    EXPECT_TRUE(log->Has("LineTo(300, 193)"));
    // The floor's far edge, (30, 0) to (30, 10), in the background.
    EXPECT_TRUE(log->Has("MoveTo(51, 193)"));
    EXPECT_TRUE(log->Has("LineTo(51, 178)"));
    // The office's edge (12, 0) to (12, 10), and the current vertex, the
    // last, (0, 10) at (6, 178) in its circle.
    EXPECT_TRUE(log->Has("MoveTo(24, 193)"));
    EXPECT_TRUE(log->Has("LineTo(24, 178)"));
    EXPECT_TRUE(log->Has("Ellipse(2, 174, 11, 183)"));
    EXPECT_EQ(log->Count("Ellipse"), 1u);
    // The vertices' pixels are kept for hit tests.
    EXPECT_EQ(diagram->m_edited.m_vertices[1].statusX, 24);
    EXPECT_EQ(diagram->m_edited.m_vertices[1].statusY, 193);
    EXPECT_EQ(diagram->m_edited.m_vertices[1].visible, 1);
    // Grid dots every 3 pixels from the bottom left: 100 columns of 67.
    EXPECT_TRUE(log->Has("SetPixel(0, 199, 0x0)"));
    EXPECT_TRUE(log->Has("SetPixel(297, 1, 0x0)"));
    const size_t withGrid = log->Count("SetPixel");

    // At 2 pixels a step there are no dots.
    SetFloat(PolygonWidthSetting, 300.0f);
    diagram->ComputeTransform();
    ASSERT_EQ(diagram->m_nGridPixels, 2);
    log->lines.clear();
    diagram->Draw();
    EXPECT_FALSE(log->Has("SetPixel(0, 199, 0x0)"));
    EXPECT_EQ(log->Count("SetPixel"), withGrid - 100 * 67);
}

// A vertex about to be added is previewed in Add/Delete Vertex mode while
// its distance is set: lines from the current vertex and its neighbour
// after it, and a cross at the point.
TEST_F(PolygonDiagram, PreviewsTheVertexToBeAdded)
{
    Activate("Office plan");
    CKAPPolyDiag* diagram = MakeDiagram(300, 200);
    diagram->m_nCurrentVertex = 1; // (12, 0), at (24, 193); the next is (12, 10)
    SetFloat(AddXSetting, 16.0f);  // at (30, 187)
    SetFloat(AddYSetting, 4.0f);
    auto log = std::make_shared<CallLog>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(diagram->m_hWnd, log));

    diagram->Draw();
    EXPECT_FALSE(log->Has("LineTo(30, 187)")) << "no distance, no preview";

    SetFloat(AddDistanceSetting, 7.2f);
    log->lines.clear();
    diagram->Draw();
    const std::vector<std::string>& l = log->lines;
    auto lineFrom = [&](const std::string& from) {
        for (size_t i = 0; i + 1 < l.size(); ++i)
            if (l[i] == "MoveTo(" + from + ")" && l[i + 1] == "LineTo(30, 187)")
                return true;
        return false;
    };
    EXPECT_TRUE(lineFrom("24, 193"));
    EXPECT_TRUE(lineFrom("24, 178"));
    EXPECT_TRUE(log->Has("MoveTo(28, 185)"));
    EXPECT_TRUE(log->Has("LineTo(33, 190)"));

    // Clockwise the other neighbour is the one before, (0, 0).
    SetShortSetting(AddDirectionSetting, 1);
    log->lines.clear();
    diagram->Draw();
    EXPECT_TRUE(lineFrom("6, 193"));
    EXPECT_FALSE(lineFrom("24, 178"));

    // Other modes show no add preview; Split Segment shows its point, a
    // cross without lines, while its distance is set.
    owner->mode = PolyModeDisplayOptions;
    log->lines.clear();
    diagram->Draw();
    EXPECT_FALSE(log->Has("LineTo(30, 187)"));
    EXPECT_FALSE(log->Has("LineTo(33, 190)"));
    owner->mode = PolyModeSplitSegment;
    SetFloat(SplitXSetting, 12.0f); // at (24, 187) on the segment from (12, 0)
    SetFloat(SplitYSetting, 4.0f);
    log->lines.clear();
    diagram->Draw();
    EXPECT_FALSE(log->Has("MoveTo(22, 185)"));
    SetFloat(SplitDistanceSetting, 4.0f);
    log->lines.clear();
    diagram->Draw();
    EXPECT_TRUE(log->Has("MoveTo(22, 185)"));
    EXPECT_TRUE(log->Has("LineTo(27, 190)"));
    EXPECT_FALSE(log->Has("LineTo(24, 187)"));
}

// Clicks by mode: a vertex near the click becomes current; in Add/Delete
// Vertex mode a click elsewhere adds a vertex on the grid, or on a
// background vertex near it; Select Shape ignores clicks.
TEST_F(PolygonDiagram, ClicksSelectAndAddVertices)
{
    LONG voidPlan = Activate("Void plan");
    CKAPPolyDiag* diagram = MakeDiagram(300, 200, Ref("FLOOR", "Ground floor"), 1);
    using Points = std::vector<std::pair<float, float>>;
    ASSERT_EQ(diagram->m_nCurrentVertex, 3);

    owner->mode = PolyModeSelectShape;
    program.Click(43, 192); // (24, 0), vertex 0, at (42, 193)
    program.PumpUntilIdle();
    EXPECT_EQ(diagram->m_nCurrentVertex, 3);

    // (Not so soon that the window takes a double click.)
    program.AdvanceClock(2000);
    owner->mode = PolyModeDisplayOptions;
    program.Click(43, 192);
    program.PumpUntilIdle();
    EXPECT_EQ(diagram->m_nCurrentVertex, 0);
    program.Click(100, 100); // nothing there
    program.PumpUntilIdle();
    EXPECT_EQ(diagram->m_nCurrentVertex, 0);
    EXPECT_EQ(Outline(Stored(voidPlan)).size(), 4u);

    // From vertex 3, (24, 10), a click adds after it, at the end of the
    // list, on the grid point nearest: (48, 169) is (28, 16).
    owner->mode = PolyModeAddDeleteVertex;
    diagram->m_nCurrentVertex = 3;
    program.Click(47, 168);
    program.PumpUntilIdle();
    EXPECT_EQ(Outline(Stored(voidPlan)), (Points{{24, 0}, {30, 0}, {30, 10}, {24, 10}, {28, 16}}));
    EXPECT_EQ(diagram->m_nCurrentVertex, 4);
    EXPECT_EQ(owner->recounts, 1);
    EXPECT_EQ(owner->gridReloads, 1);

    // Without snapping, a click near the office's (12, 10) in the
    // background takes that vertex exactly.
    doc.m_nSnapToGrid = 0;
    program.Click(25, 179);
    program.PumpUntilIdle();
    EXPECT_EQ(Outline(Stored(voidPlan)), (Points{{24, 0}, {30, 0}, {30, 10}, {24, 10}, {28, 16}, {12, 10}}));
}

// An open outline is closed by a click on its first vertex, which becomes
// current.
TEST_F(PolygonDiagram, AClickOnTheFirstVertexClosesTheOutline)
{
    Activate("Void plan");
    CKAPPolyDiag* diagram = MakeDiagram(300, 200);
    diagram->m_nClosed = 0;
    program.Click(42, 193);
    program.PumpUntilIdle();
    EXPECT_EQ(diagram->m_nClosed, 1);
    EXPECT_EQ(diagram->m_nCurrentVertex, 0);
    EXPECT_GT(owner->currentShown, 0);
}

// With 30 vertices a free click is refused before the model is asked.
TEST_F(PolygonDiagram, AFreeClickOnThirtyVerticesIsRefused)
{
    LONG voidPlan = Activate("Void plan");
    const LONG polygon = FloorPlanIndexTable[FloorPlanPolygon];
    for (int16_t n = 4; n < 30; ++n)
        ASSERT_EQ(VYNINSERTADDORREMOVEPOLYGONVERTEX(polygon, FloorPlanIndexTable[FloorPlanPolygonVertex1 + n],
                                                    1, 0, 30.0f - n, 10.0f + n),
                  0);
    CKAPPolyDiag* diagram = MakeDiagram(300, 200);
    ASSERT_EQ(diagram->m_edited.m_nVertexCount, 30);
    const auto before = Outline(Stored(voidPlan));

    program.AnswerMessageBox("Maximum number", IDOK);
    program.Click(150, 20);
    program.PumpUntilIdle();
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text,
              "Error Adding/Inserting Vertex:  Maximum number of vertices already defined.");
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Polygon Data Error");
    EXPECT_EQ(Outline(Stored(voidPlan)), before);
    EXPECT_EQ(owner->recounts, 0);
}

// Mouse moves give the owner the position in world and polygon terms.
TEST_F(PolygonDiagram, MouseMovesFeedTheReadouts)
{
    CKAPPolyDiag* diagram = MakeDiagram(300, 200);
    program.MouseMove(30, 187);
    program.PumpUntilIdle();
    EXPECT_GE(owner->readouts, 1);
    EXPECT_FLOAT_EQ(diagram->m_fMouseWorldX, 16.0f);
    EXPECT_FLOAT_EQ(diagram->m_fMouseWorldY, 4.0f);
    EXPECT_EQ(diagram->m_nLastMouseX, 30);
    EXPECT_EQ(diagram->m_nLastMouseY, 187);
}
