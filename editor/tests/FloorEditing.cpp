// The floor editing screen run headless on the sample project as a person
// uses it: the floor diagram fitted, the coordinates under the mouse, the
// zoom of the quick menu, the bay lists; and the arithmetic of the fit, the
// pixel mapping, the walls' bands and the bay icons by their tables.
#include "apphost.h"
#include "calllog.h"
#include "geometry/bays.h"
#include "geometry/editflrscrn.h"
#include "geometry/floordiag.h"
#include "geometry/flooreditgeom.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "res/veloraids.h"
#include "screens/frameservices.h"
#include "vynnames.h"

#include "tessaro/tessaro.h"
#include "win/menu.h"
#include "win/userinternal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// Navigate asserts that CurrentModuleState equals this after navigating.
constexpr int16_t FloorEditingState = 14;

// --- The tables ------------------------------------------------------------

TEST(FloorDiagramArithmetic, FitsAndGridSteps)
{
    // An inverted box, with its lower corner above its upper one, gives the default fit: grid 2,
    // corner (-4, -4), width 160.
    FloorFit empty = FitFloorBox(9999.0f, 9999.0f, -9999.0f, -9999.0f, 700, 400);
    EXPECT_EQ(empty.grid, 2.0f);
    EXPECT_EQ(empty.llx, -4.0f);
    EXPECT_EQ(empty.lly, -4.0f);
    EXPECT_EQ(empty.width, 160.0f);
    FloorFit point = FitFloorBox(5, 5, 5, 5, 700, 400);
    EXPECT_EQ(point.width, 160.0f) << "a box of no extent keeps the defaults";

    // 100 units across 700 pixels: raw step 100 x 1.15 / 100 = 1.15.
    FloorFit wide = FitFloorBox(0, 0, 100, 10, 700, 400);
    // The raw step of 1.15 becomes a grid of 1.
    EXPECT_EQ(wide.grid, 1.0f);
    // The corner and width chosen must hold the box's whole 0..100 extent.
    EXPECT_LE(wide.llx, 0.0f);
    EXPECT_GE(wide.llx + wide.width, 100.0f) << "the floor fits across";

    // Pairs of a raw step and the grid step NiceGridStep must return, each checked to 1e-9.
    const struct {
        double raw, grid;
    } steps[] = {{0.0123, 0.01}, {37.4, 40.0}, {96, 100.0}, {1.15, 1.0}, {4.5, 5.0}, {10.0, 10.0}};
    for (const auto& s : steps)
        EXPECT_NEAR(NiceGridStep(s.raw), s.grid, 1e-9) << s.raw;
}

TEST(FloorDiagramArithmetic, PrecisionFollowsTheWindowsExtentAndReportsRoundAwayFromZero)
{
    // Each view is grid, corner x, corner y and width. In a square 400 by 400 window the height
    // equals the width. Precision is 2 while the window stays inside ±100 and drops as it reaches
    // further, down to 0 for the last case, whose y runs from -1500 to -700.
    const struct {
        FloorFit view;
        int16_t precision;
    } cases[] = {
        {{1, -50, -50, 100}, 2}, // inside +-100
        {{1, -50, -50, 200}, 1}, // reaches past 100 across
        {{10, -500, -500, 800}, 1},
        {{10, -500, -1500, 800}, 0},
    };
    for (const auto& c : cases) {
        FloorViewMapping m = MapFloorView(c.view, 400, 400);
        EXPECT_EQ(m.precision, c.precision) << c.view.llx << " " << c.view.lly << " " << c.view.width;
    }
    // A whole number of grid steps across: 160 units at grid 2 in 700
    // pixels is 4 pixels a step, 175 steps, 350 units.
    FloorViewMapping m = MapFloorView({2, -4, -4, 160}, 700, 400);
    EXPECT_EQ(m.gridPx, 8);
    EXPECT_FLOAT_EQ(m.width, 87 * 2.0f);
    EXPECT_EQ(m.maxPx, 699);
    EXPECT_EQ(m.maxPy, 399);
    EXPECT_EQ(MapFloorView({2, 0, 0, 0}, 700, 400).scale, 0.0f) << "a width of 0 maps nothing";

    // Values are scaled by 100 and rounded to the nearest, halves away from zero. -1.234 gives
    // -123.4 and so -123, and -0.005 gives -0.5 and so -1.
    EXPECT_EQ(FloorReportValue(-1.234), -123);
    EXPECT_EQ(FloorReportValue(1.234), 123);
    EXPECT_EQ(FloorReportValue(-0.005), -1);
}

TEST(FloorEditorGeometry, OutlinesAndWallCornersRoundDifferently)
{
    // At -2.5 outlines round to -3 but wall corners to -2. At +2.5 both give 3.
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(WallCornerPixel(-2.5), -2);
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(WallCornerPixel(2.5), 3);

    // A vertex at world x -0.25 with 10 pixels a unit lies at -2.5 pixels.
    CVertexArray vertices;
    for (auto [x, y] : {std::pair{-0.25f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}})
        vertices.Add(new CVertex(x, y, 0, 0, 0));
    // At 10 pixels a unit in a 99 by 99 window, world y 1 maps to row 99 - 10 = 89, since rows
    // count down from maxPy. Vertex 0 lands at -3, left of the window.
    std::unique_ptr<CRgn> region(MakePixelPolygon(vertices, {0, 0, 10, 99, 99}));
    EXPECT_NE(region, nullptr);
    EXPECT_EQ(vertices.GetAt(0)->m_px, -3);
    EXPECT_EQ(vertices.GetAt(0)->m_visible, 0) << "left of the window";
    EXPECT_EQ(vertices.GetAt(2)->m_py, 89);
    EXPECT_EQ(vertices.GetAt(2)->m_visible, 1);
    vertices.RemoveAll();
}

TEST(FloorEditorGeometry, AFlatRectangleWallIsReducedToItsLine)
{
    // Each case lists a wall's vertices, how many WallLineOf keeps, and the x of the first two
    // kept. A y difference of 0.004 still counts as equal; 0.3 keeps the wall as a polygon of four
    // vertices.
    const struct {
        const char* what;
        std::vector<BlockVertex> block;
        size_t taken;
        float firstX, secondX;
    } cases[] = {
        {"0 = 3 and 1 = 2", {{0, 0}, {10, 0}, {10, 0.004f}, {0, 0}}, 2, 0, 10},
        {"0 = 1 and 3 = 2", {{0, 0}, {0, 0}, {10, 0}, {10, 0}}, 2, 0, 10},
        {"a thick wall", {{0, 0}, {10, 0}, {10, 0.3f}, {0, 0.3f}}, 4, 0, 10},
        {"a line", {{0, 0}, {5, 0}}, 2, 0, 5},
    };
    for (const auto& c : cases) {
        std::vector<BlockVertex> line = WallLineOf(c.block);
        ASSERT_EQ(line.size(), c.taken) << c.what;
        EXPECT_EQ(line[0].x, c.firstX) << c.what;
        EXPECT_EQ(line[1].x, c.secondX) << c.what;
    }
}

// A wall of two points gets a band around its line, narrower for an
// interior wall, even outside the window; a wall polygon gets none.
TEST(FloorEditorGeometry, AWallLineGetsABandAndAWallPolygonNone)
{
    // Makes commands 40 and 41 the exterior and interior wall commands. It also sets the screen
    // factors to 1, so the band widths are not scaled. ResetEditorState at the end restores these
    // globals.
    FloorPlanIndexTable[FloorPlanExteriorWall] = 40;
    FloorPlanIndexTable[FloorPlanInteriorWall] = 41;
    ScreenSizeFactorX = ScreenSizeFactorY = 1.0f;
    // Builds a two-point wall from x 1 to 9 at world `y`. It maps the wall at 10 pixels a unit in
    // a 99 by 99 window and returns the outline's corners and whether the first vertex is marked
    // visible.
    auto band = [](int16_t command, float y) {
        CWallSegment wall;
        wall.m_nWallCommand = command;
        wall.m_line.Add(new CVertex(1, y, 0, 0, 0));
        wall.m_line.Add(new CVertex(9, y, 0, 0, 0));
        wall.MapToPixels({0, 0, 10, 99, 99});
        std::vector<CVertex> corners;
        for (int i = 0; i < wall.m_outline.GetSize(); ++i)
            corners.push_back(*wall.m_outline.GetAt(i));
        EXPECT_NE(wall.m_pRegion, nullptr) << "the hit quad";
        return std::pair{corners, wall.m_line.GetAt(0)->m_visible};
    };
    // At world y 5.02 the line lies on row 48.8; the half widths are 1.5
    // (interior) and 1.5 x the root of 1.5 (1.84): rows 47 to 50 against
    // 47 to 51.
    auto [interior, shown] = band(41, 5.02f);
    ASSERT_EQ(interior.size(), 4u);
    EXPECT_EQ(interior[0].m_py, 47);
    EXPECT_EQ(interior[2].m_py, 50);
    // x 1 and 9 at 10 pixels a unit give columns 10 and 90.
    EXPECT_EQ(interior[0].m_px, 10);
    EXPECT_EQ(interior[1].m_px, 90);
    EXPECT_EQ(shown, 1);
    auto [exterior, alsoShown] = band(40, 5.02f);
    ASSERT_EQ(exterior.size(), 4u);
    EXPECT_EQ(exterior[0].m_py, 47);
    EXPECT_EQ(exterior[2].m_py, 51);
    EXPECT_EQ(alsoShown, 1);
    // World y -20 lies at row 299, below the window. The band is still built but the vertex is not
    // shown.
    auto [outside, hidden] = band(40, -20);
    EXPECT_EQ(outside.size(), 4u) << "a band outside the window";
    EXPECT_EQ(hidden, 0) << "and no markers";

    // Four vertices 0.3 apart form a wall polygon, which gets a hit region but no band outline.
    CWallSegment thick;
    thick.m_nWallCommand = 40;
    for (auto [x, y] : {std::pair{1.0f, 5.0f}, {9.0f, 5.0f}, {9.0f, 5.3f}, {1.0f, 5.3f}})
        thick.m_line.Add(new CVertex(x, y, 0, 0, 0));
    thick.MapToPixels({0, 0, 10, 99, 99});
    EXPECT_EQ(thick.m_outline.GetSize(), 0);
    EXPECT_NE(thick.m_pRegion, nullptr);
    ResetEditorState();
}

// --- Bays -------------------------------------------------------------------

class Bays : public ::testing::Test {
protected:
    // A visible popup window gives the shared GDI objects a window to be made for. Bay cells are
    // set to 32 by 32 for every test; TearDown frees the objects and resets the globals.
    void SetUp() override
    {
        window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND{}, HMENU{},
                              HINSTANCE{}, nullptr);
        InitSharedGdiObjects(CWnd::FromHandle(window));
        BayWidth = 32;
        BayHeight = 32;
    }
    void TearDown() override
    {
        DeleteSharedGdiObjects();
        DestroyWindow(window);
        ResetEditorState();
    }
    harness::HeadlessProgram program;
    HWND window;
};

TEST_F(Bays, TheTableAndItsRules)
{
    // Type 0 has 8 bays, type 1 has 3 and type 3 none. Bay ids are 20000 plus ten times the type
    // plus the index, e.g. type 1 index 1 is 20011.
    EXPECT_EQ(BayCount(0), 8);
    EXPECT_EQ(BayCount(1), 3);
    EXPECT_EQ(BayCount(3), 0);
    EXPECT_EQ(GetBayId(1, 1), 20011);
    EXPECT_STREQ(GetBayName(2, 0), "Very Long Underground Bay Name32");
    EXPECT_EQ(GetBayName(-1, 0), nullptr);
    // Each case gives a type and index, followed by the colour, brightness and size BayAt must
    // return. Index 9 of type 0, past its 8 bays, repeats index 0's colour and brightness.
    const struct {
        int16_t type, index;
        COLORREF colour;
        int16_t brightness, w, h;
    } cases[] = {
        {0, 0, RGB(145, 145, 100), 390, 8, 12}, {0, 3, RGB(150, 100, 150), 400, 11, 12},
        {0, 6, RGB(80, 125, 95), 295, 14, 12},  {0, 9, RGB(145, 145, 100), 390, 17, 12},
        {1, 0, RGB(225, 225, 210), 660, 12, 8}, {1, 2, RGB(240, 240, 230), 710, 14, 12},
        {2, 1, RGB(190, 0, 65), 255, 10, 10},
    };
    for (const auto& c : cases) {
        BayEntry bay = BayAt(c.type, c.index);
        EXPECT_EQ(bay.colour, c.colour) << c.type << "/" << c.index;
        EXPECT_EQ(bay.brightness, c.brightness) << c.type << "/" << c.index;
        EXPECT_EQ(bay.width, c.w);
        EXPECT_EQ(bay.height, c.h);
    }
    // Type 1 starts on 20010. A choice for type 5, which has no bays, is not kept and reads back
    // 0.
    EXPECT_EQ(GetSelectedBay(1), 20010);
    SetSelectedBay(1, 20012);
    SetSelectedBay(5, 1);
    EXPECT_EQ(GetSelectedBay(1), 20012);
    EXPECT_EQ(GetSelectedBay(5), 0);
}

TEST_F(Bays, AnIconFillsItsCellByItsProportionsOverABackdropByItsBrightness)
{
    // 12 x 8 in 32 x 32: s = 2.67, 33 pixels wide, centred down the cell.
    CRect interior = BayIconRect(0, 0, 12, 8);
    // The height of 8 x 2.67 rounds to 22, leaving 10 of the cell's 32 rows, 5 above.
    EXPECT_EQ(interior.Width(), 33);
    EXPECT_EQ(interior.left, 0);
    EXPECT_EQ(interior.top, 5);
    EXPECT_EQ(interior.Height(), 22);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap canvas;
    // A 32-bit bitmap, so GetPixel returns the drawn colours unchanged.
    ASSERT_TRUE(canvas.CreateBitmap(300, 60, 1, 32, nullptr));
    CBitmap* previous = dc.SelectObject(&canvas);
    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    const struct {
        int32_t bay;
        COLORREF backdrop;
    } cases[] = {{20000, RGB(0, 0, 0)}, {20003, RGB(0, 0, 0)}, {20001, RGB(255, 255, 255)}};
    // Each bay is drawn at (10, 10). Pixel (9, 9), just outside the cell, holds the backdrop, and
    // (26, 26), the cell's middle, holds the bay's own colour.
    for (const auto& c : cases) {
        ASSERT_EQ(DrawBay(&dc, 10, 10, 290, &pen, RGB(0, 0, 0), 0, c.bay), 1);
        EXPECT_EQ(dc.GetPixel(9, 9), c.backdrop) << c.bay;
        EXPECT_EQ(dc.GetPixel(26, 26), BayAt(0, static_cast<int16_t>(c.bay - 20000)).colour) << c.bay;
    }
    // DrawBay returns 0 for a type without bays, without a device context and with a cell of no
    // width.
    EXPECT_EQ(DrawBay(&dc, 10, 10, 290, &pen, 0, 3, 20000), 0) << "no such type";
    EXPECT_EQ(DrawBay(nullptr, 10, 10, 290, &pen, 0, 0, 20000), 0);
    BayWidth = 0;
    EXPECT_EQ(DrawBay(&dc, 10, 10, 290, &pen, 0, 0, 20000), 0) << "no cell";
    dc.SelectObject(previous);
}

TEST_F(Bays, ALongNameIsSplitBetweenWordsAndAOneWordNameByCharacters)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SelectObject(GetStyleFont(FontDialog, 0, 0));
    const char* name = "Very Long Underground Bay Name32";
    // Starts at 4 x 4 + 32 = 48; room for about "Very Long Underground Bay".
    const int room = dc.GetTextExtent("Very Long Underground Bay").cx + 3;
    BayNameLayout layout = SplitBayName(&dc, name, 4, 48 + room);
    EXPECT_EQ(layout.column, 48);
    EXPECT_EQ(layout.first, "Very Long Underground Bay");
    EXPECT_EQ(layout.second, "Name32");

    // With room only for "Very Long Und", the split falls after the last whole word that fits.
    layout = SplitBayName(&dc, name, 4, 48 + dc.GetTextExtent("Very Long Und").cx);
    EXPECT_EQ(layout.first, "Very Long") << "never inside a word while a word fits";
    EXPECT_EQ(layout.second, "Underground Bay Name32");

    const char* word = "Underground";
    // A single word with no space to split at is cut between characters where the room ends.
    layout = SplitBayName(&dc, word, 4, 48 + dc.GetTextExtent("Under").cx);
    EXPECT_EQ(layout.first, "Under");
    EXPECT_EQ(layout.second, "ground");

    // A right edge of 40 lies left of the column at 48, so nothing fits and `split` is false.
    layout = SplitBayName(&dc, word, 4, 40);
    EXPECT_FALSE(layout.split) << "nothing fits: the name stays whole";
    EXPECT_EQ(layout.first, word);
}

// --- The screen -------------------------------------------------------------

class FloorEditing : public SampleHost {
protected:
    // Null whenever the active view is not the floor editing screen.
    CEditFlrScrn* Screen() const { return dynamic_cast<CEditFlrScrn*>(frame->GetActiveView()); }
    CFloorDiag* Diagram() const
    {
        CWnd* window = Screen() ? Screen()->GetDlgItem(FloorDiagramId) : nullptr;
        // FromHandlePermanent only finds a window object MFC keeps for the handle. The cast gives
        // null for anything but a floor diagram.
        return window ? dynamic_cast<CFloorDiag*>(CWnd::FromHandlePermanent(window->m_hWnd)) : nullptr;
    }
    FloorFit Stored() const
    {
        // The four geometry settings, read in FloorFit's field order: grid, corner x, corner y,
        // width.
        return {*GeometryFloatSetting(2051), *GeometryFloatSetting(2052), *GeometryFloatSetting(2053),
                *GeometryFloatSetting(2054)};
    }
    void Navigate()
    {
        frame->NavigateTo(FloorEditingState);
        program.PumpUntilIdle();
        ASSERT_EQ(CurrentModuleState, FloorEditingState);
        ASSERT_NE(Screen(), nullptr);
        ASSERT_NE(Diagram(), nullptr);
    }
    CPoint ScreenPointOf(CWnd* window, int x, int y) const
    {
        CPoint point(x, y);
        window->ClientToScreen(&point);
        return point;
    }
    HWND Child(UINT id) const { return program.FindById(Screen()->m_hWnd, static_cast<int>(id)); }
    // A right click at the point that chooses the item of the quick menu it
    // opens; the clock moves on first so that no click makes a double one.
    void ChooseAt(CPoint point, const char* item)
    {
        program.AdvanceClock(GetDoubleClickTime() + 1);
        program.ChooseMenuItem(item);
        program.Click(point.x, point.y, VK_RBUTTON);
        program.PumpUntilIdle();
    }
    void Press(UINT button)
    {
        // Pumping after the click lets the button's handling, such as opening a list, finish
        // before the caller checks.
        ClickOn(Child(button));
        program.PumpUntilIdle();
    }
};

// Navigated to Floor Editing, the diagram fits the ground floor (0..24 by
// 0..12) and stores the fit; the mouse over it reports the building
// coordinates, and moving onto the view blanks them.
TEST_F(FloorEditing, TheDiagramFitsTheFloorAndReportsTheCoordinatesUnderTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(Navigate());
    EXPECT_EQ(Screen()->SendMessage(WM_GETNAVBARFLAGS), 10) << "the module and building bars";
    EXPECT_FALSE(frame->m_wndDBNavBar.IsWindowVisible());
    CFloorDiag* diagram = Diagram();
    CRect client;
    diagram->GetClientRect(&client);
    // The fit the diagram must have stored is computed from its own client size, so the check
    // holds for any window size.
    FloorFit expected = FitFloorBox(0, 0, 24, 12, client.Width(), client.Height());
    FloorFit stored = Stored();
    EXPECT_EQ(stored.grid, expected.grid);
    EXPECT_EQ(stored.llx, expected.llx);
    EXPECT_EQ(stored.lly, expected.lly);
    EXPECT_EQ(stored.width, expected.width);
    // The sample's ground floor: 2 spaces, at least 7 walls and an outline of 4 vertices. Its fit
    // stays inside ±100, so 2 decimals.
    EXPECT_EQ(diagram->m_nSpaceCount, 2);
    EXPECT_GE(diagram->m_nWallCount, 7);
    EXPECT_EQ(diagram->m_floor.m_vertices.GetSize(), 4);
    EXPECT_EQ(diagram->m_nPrecision, 2);

    // The class's cursor is the crosshair of the resources.
    EXPECT_EQ(HCURSOR(GetClassWord(diagram->m_hWnd, GCW_HCURSOR)),
              LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(FloorDiagramCursor)));

    // Over world (0, 0) of the diagram.
    const int column = diagram->WorldToPixelX(0), row = diagram->WorldToPixelY(0);
    // One pixel right of and above world (0, 0), so the nearest grid point reported is the origin.
    CPoint at = ScreenPointOf(diagram, column + 1, row - 1);
    program.MouseMove(at.x, at.y);
    program.PumpUntilIdle();

    // The pointer over it is that crosshair as drawn in the resources: black
    // lines through the hot spot edged in white, clear elsewhere.
    HCURSOR shown = user::internal::CurrentCursor();
    EXPECT_EQ(shown, LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(FloorDiagramCursor)));
    std::optional<user::internal::CursorPicture> picture = user::internal::ModuleCursorPicture(shown);
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::pair(picture->hotX, picture->hotY), std::pair(15, 15));
    std::string rows;
    for (int y : {0, 14, 15, 16, 31}) {
        for (int x : {0, 13, 14, 15, 16, 17, 31}) {
            // The masks are one bit a pixel, row by row, high bit first. For x 13 in row 14 of a
            // 32-wide cursor that is byte (14 x 32 + 13) / 8 = 57, shift 7 - 5 = 2. AND 1 with XOR
            // 0 is clear '.', AND 1 with XOR 1 inverted '~', AND 0 with XOR 1 white 'o', and AND 0
            // with XOR 0 black '#'.
            int bit = (y * picture->width + x) / 8, shift = 7 - x % 8;
            int andBit = (picture->andMask[bit] >> shift) & 1, xorBit = (picture->xorMask[bit] >> shift) & 1;
            rows += andBit ? (xorBit ? '~' : '.') : (xorBit ? 'o' : '#');
        }
        rows += '/';
    }
    // Row 15 is black at every column sampled and column 15 is black in every row sampled: the
    // lines cross at the hot spot, edged in white at 14 and 16.
    EXPECT_EQ(rows, "..o#o../ooo#ooo/#######/ooo#ooo/..o#o../");
    // A picture of the diagram with the crosshair over it, in the suite's
    // directory: floor-crosshair.png.
    EXPECT_TRUE(program.SnapshotWithPointer("floor-crosshair.png", diagram->m_hWnd));

    CEditFlrScrn* screen = Screen();
    EXPECT_EQ(screen->m_bCoordinatesShown, 1);
    // One pixel's extent in world units. The reported position is one pixel right and up of the
    // origin, so both values are near it.
    const double perPixel = 1.0 / diagram->m_fScale;
    EXPECT_NEAR(std::atof(screen->m_shownValues[0]), perPixel, 0.006);
    EXPECT_NEAR(std::atof(screen->m_shownValues[1]), perPixel, 0.006);
    for (int i = 0; i < 4; ++i) {
        std::string text = static_cast<const char*>(screen->m_shownValues[i]);
        ASSERT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(text.size() - text.find('.') - 1, 2u) << "two decimals inside +-100: " << text;
    }
    EXPECT_EQ(screen->m_shownValues[2], "0.00") << "the nearest grid point is the origin";
    EXPECT_EQ(screen->m_shownValues[3], "0.00");

    // Point (5, 5) of the screen lies outside the diagram, which blanks the four values.
    CPoint off = ScreenPointOf(screen, 5, 5);
    program.MouseMove(off.x, off.y);
    program.PumpUntilIdle();
    EXPECT_EQ(screen->m_bCoordinatesShown, 0);
    for (const CString& value : screen->m_shownValues)
        EXPECT_TRUE(value.IsEmpty());
}

// A right click opens quick menu 3 with only the three zoom commands
// enabled; Zoom In narrows around the click, Zoom Out widens until the grid
// doubles, Zoom To Fit All fits again.
TEST_F(FloorEditing, TheQuickMenuZoomsAroundTheRightClick)
{
    ASSERT_NO_FATAL_FAILURE(Navigate());
    CFloorDiag* diagram = Diagram();
    const FloorFit fitted = Stored();
    const CPoint click = ScreenPointOf(diagram, diagram->WorldToPixelX(16), diagram->WorldToPixelY(6));

    std::vector<UINT> enabled;
    std::vector<std::string> items;
    // The handler replaces the quick menu's run. It first sends WM_INITMENUPOPUP so that the
    // command handlers grey items, then records each item's text and the ids left enabled, then
    // closes the menu. The previous handler is restored after the click.
    menus::Handler previous = menus::SetHandler([&](const menus::Request& request) {
        CMenu* popup = CMenu::FromHandle(request.menu);
        frame->SendMessage(WM_INITMENUPOPUP, request.menu.value(), MAKELPARAM(0, FALSE));
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
            char text[64] = "";
            popup->GetMenuString(i, text, sizeof text, MF_BYPOSITION);
            items.emplace_back(text);
            UINT id = popup->GetMenuItemID(static_cast<int>(i));
            if (!(popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED))
                enabled.push_back(id);
        }
        request.close();
        return true;
    });
    program.Click(click.x, click.y, VK_RBUTTON);
    program.PumpUntilIdle();
    menus::SetHandler(previous);
    EXPECT_EQ(items, (std::vector<std::string>{"Zoom &In", "Zoom &Out", "Zoom To &Fit All",
                                               "&Diagram Characteristics"}));
    EXPECT_EQ(enabled, (std::vector<UINT>{ID_QUICK_ZOOMIN, ID_QUICK_ZOOMOUT, ID_QUICK_ZOOMFITALL}));

    ChooseAt(click, "Zoom In");
    FloorFit zoomed = Stored();
    // Zoom In divides the width by 1.5 and keeps the grid. It puts the corner on a whole grid
    // step, with the centre within one step of the click at x 16.
    EXPECT_FLOAT_EQ(zoomed.width, fitted.width / 1.5f);
    EXPECT_EQ(zoomed.grid, fitted.grid);
    const double steps = zoomed.llx / zoomed.grid;
    EXPECT_NEAR(steps, std::round(steps), 1e-4) << "the corner on the grid";
    EXPECT_NEAR(zoomed.llx + zoomed.width / 2, 16.0, zoomed.grid) << "centred on the click";
    EXPECT_EQ(diagram->m_fLlx, zoomed.llx) << "the diagram took the new corner";

    // Zoom Out from the fitted view: the grid doubles at the first width
    // that holds more than a third of the window's pixels in grid steps.
    ChooseAt(click, "Zoom To Fit All");
    EXPECT_EQ(Stored().width, fitted.width);
    EXPECT_EQ(Stored().llx, fitted.llx);
    // With maxPx 699, a third is 233. At grid 2, the grid doubles at the first width above 466
    // units.
    const double third = diagram->m_nMaxPx / 3.0;
    bool doubled = false;
    // At most 12 zoom-outs, each multiplying the width by 1.5. Every width that keeps the grid
    // must hold no more than a third in steps.
    for (int i = 0; i < 12 && !doubled; ++i) {
        const FloorFit before = Stored();
        ChooseAt(click, "Zoom Out");
        const FloorFit after = Stored();
        EXPECT_FLOAT_EQ(after.width, before.width * 1.5f);
        if (after.grid != before.grid) {
            EXPECT_EQ(after.grid, before.grid * 2);
            EXPECT_GT(after.width / before.grid, third);
            doubled = true;
        } else {
            EXPECT_LE(after.width / before.grid, third);
        }
    }
    EXPECT_TRUE(doubled);
}

// The bay buttons open their lists; a choice sets the type and its bay,
// Escape keeps them; Reset shows no bay. The diagram is off while a list is
// open.
TEST_F(FloorEditing, TheBayListsChooseABay)
{
    ASSERT_NO_FATAL_FAILURE(Navigate());
    CEditFlrScrn* screen = Screen();
    CFloorDiag* diagram = Diagram();
    ASSERT_NE(screen->m_pBayWnd, nullptr);

    // The exterior button opens the first list, with type 0's 8 bays. It takes the focus and
    // disables the diagram while open.
    Press(BayExteriorButton);
    HWND list = Child(BayListFirstId);
    ASSERT_TRUE(list);
    auto* bays = dynamic_cast<CBayListBox*>(CWnd::FromHandlePermanent(list));
    ASSERT_NE(bays, nullptr);
    EXPECT_EQ(bays->GetCount(), 8);
    CRect place;
    bays->GetWindowRect(&place);
    EXPECT_EQ(place.Height(), 7 * screen->m_layout.bayRowHeight + 1) << "7 rows show";
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_FALSE(diagram->IsWindowEnabled());

    // Escape closes the list and gives the focus back to its button. The type and bay stay at the
    // starting type 0 and bay 20000.
    program.Key(VK_ESCAPE);
    program.PumpUntilIdle();
    EXPECT_EQ(GetFocus(), Child(BayExteriorButton));
    EXPECT_FALSE(IsWindow(list)) << "the list closed";
    EXPECT_TRUE(diagram->IsWindowEnabled());
    EXPECT_EQ(SelectedBayType, 0);
    EXPECT_EQ(GetSelectedBay(0), 20000);

    auto onView = std::make_shared<CallLog>();
    // Records what the screen draws during the choice, to find the bay type label.
    ASSERT_TRUE(user::internal::AttachWindowRecorder(screen->m_hWnd, onView));
    Press(BayInteriorButton);
    list = Child(BayListFirstId + 1);
    ASSERT_TRUE(list);
    RECT row{};
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    CPoint second = ScreenPointOf(CWnd::FromHandle(list), row.left + 40, (row.top + row.bottom) / 2);
    // Two clicks on the second row without moving the clock, so together they make a double click,
    // which chooses Interior bay 20011 and closes the list.
    program.Click(second.x, second.y);
    program.Click(second.x, second.y);
    program.PumpUntilIdle();
    user::internal::AttachWindowRecorder(screen->m_hWnd, nullptr);
    EXPECT_EQ(SelectedBayType, 1);
    EXPECT_EQ(GetSelectedBay(1), 20011);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetFocus(), Child(BayInteriorButton));
    EXPECT_TRUE(diagram->IsWindowEnabled());
    bool labelled = false;
    for (const std::string& line : onView->lines)
        labelled = labelled || line.find("Bay Type:  Interior") != std::string::npos;
    EXPECT_TRUE(labelled) << ::testing::PrintToString(onView->lines);

    // The bay window's icon: Interior Bay #2's colour in the cell's middle.
    CBayWnd* bayWindow = screen->m_pBayWnd;
    const int margin = bayWindow->m_nIconMargin;
    CPoint middle = ScreenPointOf(bayWindow, margin + BayWidth / 2, margin + BayHeight / 2);
    // The icon's middle pixel, a margin plus half a cell in from the bay window's corner.
    EXPECT_EQ(program.PixelAt(middle.x, middle.y), RGB(210, 230, 230));

    // Reset sets the type to -1 and shows a grey cell crossed by its diagonals. The stored choice
    // for type 1 is kept.
    Press(BayResetButton);
    EXPECT_EQ(SelectedBayType, -1);
    EXPECT_EQ(GetSelectedBay(1), 20011) << "kept for the next choice";
    CPoint corner = ScreenPointOf(bayWindow, margin, margin);
    EXPECT_EQ(program.PixelAt(corner.x, corner.y), RGB(192, 192, 192)) << "the crossed cell";
    EXPECT_EQ(program.PixelAt(middle.x, middle.y), RGB(192, 192, 192)) << "its diagonals cross in the middle";
}

// A diagram without a floor, or of a floor without geometry (its polygon
// a line), draws the axes and the grid only, at the default fit.
TEST_F(FloorEditing, AFloorWithoutGeometryShowsAxesAndGrid)
{
    ASSERT_NO_FATAL_FAILURE(Navigate());
    // A new floor whose polygon, "Line", has two vertices, V1 (0, 0) and V2 (10, 0), each stored
    // as elements 0 and 1 for x and y.
    const LONG floor = VYNCREATEOBJECT(VynCommandIndex("FLOOR"), 0, "Bare floor");
    ASSERT_GT(floor, 0);
    const LONG polygon = VynCommandIndex("POLYGON");
    const LONG line = VYNCREATEOBJECT(polygon, 0, "Line");
    ASSERT_GT(line, 0);
    auto store = [](LONG command, LONG keyword, void* value, LONG reference, SHORT element, SHORT kind) {
        return VYNSETDATA(command, keyword, value, reference, 0, 0, 0, element, 0, kind, 0, 0, 0, 0, 0, 0, 0,
                          1, 1);
    };
    float ends[2][2] = {{0, 0}, {10, 0}};
    for (int v = 0; v < 2; ++v)
        for (SHORT element = 0; element < 2; ++element)
            ASSERT_NE(store(polygon, VynKeywordIndex("POLYGON", v == 0 ? "V1" : "V2"), &ends[v][element],
                            line, element, 0),
                      0);
    LONG symbol = VYNCOMREFTOSYMBOLINDEX(polygon, line, 0, -1, -1, -1, -1);
    // The floor's POLYGON keyword is set through the polygon's symbol index. The engine then has
    // no geometry for the floor.
    ASSERT_EQ(store(VynCommandIndex("FLOOR"), VynKeywordIndex("FLOOR", "POLYGON"), &symbol, floor, -1, 5), 5);
    ASSERT_EQ(TESSARO_GETGEOMETRYBYREFIDX(0, floor - 1, 0), nullptr);
    // A diagram created directly on the bare floor, in a 640 by 400 rectangle of the screen.
    auto* bare = new CFloorDiag;
    ASSERT_TRUE(bare->Create(Screen(), CRect(0, 0, 640, 400), 31156, 31156, 0, floor, 0, 1));
    EXPECT_EQ(Stored().grid, 2.0f);
    EXPECT_EQ(Stored().llx, -4.0f);
    EXPECT_EQ(Stored().lly, -4.0f);
    EXPECT_EQ(Stored().width, 160.0f);
    EXPECT_EQ(bare->m_nLoaded, 1);
    EXPECT_EQ(bare->m_floor.m_vertices.GetSize(), 0);
    EXPECT_EQ(bare->m_nSpaceCount, 0);
    // The default fit of 160 units in 640 pixels is 4 pixels a unit, so a grid of 2 is 8 pixels.
    ASSERT_EQ(bare->m_nGridPx, 8);
    ::SetWindowPos(bare->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    bare->UpdateWindow();
    program.PumpUntilIdle();

    // At 4 pixels a unit from corner -4, world 0 lies 16 pixels from the left and 16 rows up from
    // maxPy.
    const int axisX = bare->WorldToPixelX(0), axisY = bare->WorldToPixelY(0);
    auto pixel = [&](int x, int y) {
        CPoint at = ScreenPointOf(bare, x, y);
        return program.PixelAt(at.x, at.y);
    };
    EXPECT_EQ(pixel(axisX, 3), RGB(128, 128, 128)) << "the y axis";
    EXPECT_EQ(pixel(50, axisY), RGB(128, 128, 128)) << "the x axis";
    // Grid dots lie a whole number of grid steps from the left edge and from maxPy. The pixel
    // diagonally next to one is black.
    EXPECT_EQ(pixel(bare->m_nGridPx * 5, bare->m_nMaxPy - bare->m_nGridPx * 3), RGB(192, 192, 192))
        << "a dot";
    EXPECT_EQ(pixel(bare->m_nGridPx * 5 + 1, bare->m_nMaxPy - bare->m_nGridPx * 3 - 1), RGB(0, 0, 0));
    bare->DestroyWindow();
}

// With a bay cell of no width, DrawBay fails: the bay window says so and
// the rest of the screen works.
class FloorEditingWithoutBays : public FloorEditing {
protected:
    void SetUp() override
    {
        // Skips FloorEditing's start so that the bay width of 0 is written before the editor
        // starts on the sample.
        AppHost::SetUp();
        ASSERT_TRUE(WriteIniInt("BayDimensions", "BayWidth", 0));
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
    }
    void TearDown() override
    {
        // Writing nullptr removes the key, so later tests get the default bay width.
        EXPECT_TRUE(WriteIniString("BayDimensions", "BayWidth", nullptr));
        FloorEditing::TearDown();
    }
};

TEST_F(FloorEditingWithoutBays, TheBayWindowReportsTheFailure)
{
    // Queued before navigating, since the failure's message box shows while the screen opens.
    program.AnswerMessageBox("DrawBay() Failed", IDOK);
    ASSERT_NO_FATAL_FAILURE(Navigate());
    bool reported = false;
    for (const auto& box : program.MessageBoxesShown())
        reported = reported || box.text == "DrawBay() Failed";
    EXPECT_TRUE(reported);
    EXPECT_EQ(Diagram()->m_nSpaceCount, 2) << "the diagram works";
    // The grid is the one fitted to the ground floor at the diagram's size, one more than its last
    // pixel each way.
    EXPECT_EQ(Stored().grid,
              FitFloorBox(0, 0, 24, 12, Diagram()->m_nMaxPx + 1, Diagram()->m_nMaxPy + 1).grid);
}

} // namespace
