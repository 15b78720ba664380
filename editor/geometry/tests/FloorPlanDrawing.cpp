// The floor plan drawn in the plan states: which elements each state and
// setting draws and makes clickable, the order of the hits under a click,
// regions that hold what was drawn, the walls' bands and the empty plan.
#include "PlanModel.h"

#include "base/inifile.h"

#include "win/profile.h"

#include <functional>
#include <set>

namespace {

class FloorPlanDrawing : public PlanModel {
protected:
    void SetUp() override
    {
        PlanModel::SetUp();
        BlackDiagramBackground = 0;
        SETACTIVEVYNREFERENCE(Ref("SPACE", "Office"), 0, 1);
    }
    void TearDown() override
    {
        BlackDiagramBackground = 1;
        PlanModel::TearDown();
    }

    void Draw(int16_t state)
    {
        CurrentModuleState = state;
        plan.DrawFloorPlan(dc, CRect(0, 0, 640, 400));
    }

    // The hits at a point as element code, class code and reference.
    std::vector<std::array<LONG, 3>> Hits(int x, int y) const
    {
        std::vector<std::array<LONG, 3>> hits;
        for (const PlanHit& hit : plan.PlanHitTest(CPoint(x, y)))
            hits.push_back({hit.elementCode, hit.classCode, hit.reference});
        return hits;
    }

    COLORREF Pixel(int x, int y) const { return GetPixel(hdc, x, y) & 0xFFFFFF; }
};

// The plan of the fixture fills the width of the plan area (200 to 620) at
// 14 pixels a metre; y = 0 lies at pixel row 282 and y = 10 at row 142.
constexpr POINT OfficeMiddle{284, 212};    // (6, 5)
constexpr POINT SouthWindow{249, 282};     // (3.5, 0): the office's window
constexpr POINT PartitionWindow{368, 226}; // (12, 4): the window between office and store
constexpr POINT StoreMiddle{452, 212};     // (18, 5)
constexpr POINT VoidMiddle{578, 212};      // (27, 5): on the floor, in the void

TEST_F(FloorPlanDrawing, EachStateMakesItsElementsClickableInHitOrder)
{
    const LONG office = Ref("SPACE", "Office"), store = Ref("SPACE", "Store"),
               voidSpace = Ref("SPACE", "Void");
    const LONG floor = Ref("FLOOR", "Ground floor"), south = Ref("EXTERIOR-WALL", "Office south");
    const LONG window = Ref("WINDOW", "Office window"), partition = Ref("INTERIOR-WALL", "Office partition");
    const LONG partitionWindow = Ref("WINDOW", "Partition window");
    using Hit = std::array<LONG, 3>;
    struct Case {
        const char* what;
        int16_t state, activeOnly, withChildren, plenum;
        POINT click;
        std::vector<Hit> hits;
    };
    const std::vector<Case> cases = {
        {"a space", 5, 0, 1, 0, OfficeMiddle, {{140, 148, office}}},
        {"a window: the window, its wall, the space",
         5,
         0,
         1,
         0,
         SouthWindow,
         {{143, 146, window}, {143, 149, south}, {140, 148, office}}},
        {"an interior window over the next space",
         5,
         0,
         1,
         0,
         PartitionWindow,
         {{144, 146, partitionWindow}, {144, 149, partition}, {141, 148, store}}},
        {"the floor outside every space", 5, 0, 1, 0, VoidMiddle, {{150, 0, floor}}},
        {"a ZONE-TYPE 3 space with 535 on", 5, 0, 1, 1, VoidMiddle, {{142, 148, voidSpace}}},
        {"zone loads: walls and windows are not clickable",
         13,
         0,
         1,
         0,
         PartitionWindow,
         {{141, 148, store}}},
        {"zone loads: a space", 13, 1, 0, 0, OfficeMiddle, {{140, 148, office}}},
        {"the floor alone", 6, 1, 0, 0, OfficeMiddle, {{150, 0, floor}}},
        {"the whole floor from the floor state", 6, 1, 1, 0, OfficeMiddle, {{140, 148, office}}},
        {"the active space and its walls",
         5,
         1,
         1,
         0,
         SouthWindow,
         {{143, 146, window}, {143, 149, south}, {140, 148, office}}},
        {"the active space", 5, 1, 1, 0, OfficeMiddle, {{140, 148, office}}},
        {"not another space", 5, 1, 1, 0, StoreMiddle, {}},
        {"the active space without its walls", 5, 1, 0, 0, SouthWindow, {{140, 148, office}}},
    };
    for (const Case& c : cases) {
        SetShort(501, c.activeOnly);
        SetShort(505, c.withChildren);
        SetShort(535, c.plenum);
        ReleaseLoadedPlan(); // the zone settings take effect at the next load
        Draw(c.state);
        EXPECT_EQ(Hits(c.click.x, c.click.y), c.hits) << c.what;
    }
}

TEST_F(FloorPlanDrawing, WindowsAndDoorsAloneInTheirStates)
{
    SetShort(501, 1);
    SETACTIVEVYNREFERENCE(Ref("WINDOW", "Office window"), 0, 1);
    SETACTIVEVYNREFERENCE(Ref("DOOR", "Office door"), 0, 1);
    Draw(8);
    ASSERT_EQ(plan.m_nOpeningRgns, 1);
    EXPECT_EQ(Hits(SouthWindow.x, SouthWindow.y),
              (std::vector<std::array<LONG, 3>>{{143, 146, Ref("WINDOW", "Office window")}}));
    EXPECT_EQ(plan.m_pOpeningRgns[0].m_nSpace, 0);
    EXPECT_EQ(plan.m_pOpeningRgns[0].m_nWall, 0);
    EXPECT_EQ(plan.m_pOpeningRgns[0].m_nOpening, 0);
    Draw(9);
    ASSERT_EQ(plan.m_nOpeningRgns, 1);
    EXPECT_EQ(plan.m_pOpeningRgns[0].m_nClassCode, 147);
    EXPECT_EQ(plan.m_pOpeningRgns[0].m_lReference, Ref("DOOR", "Office door"));
    EXPECT_EQ(plan.m_nWallRgns + plan.m_nSpaceRgns + plan.m_nFloorRgns, 0);
}

// Every pixel of a region is painted by its element, and what the element
// painted outside its region is only the outline's dotted pen (its dots and,
// between them, the context's background colour `gaps`).
void ExpectRegionIsTheFill(HDC hdc, const CRgn& region, COLORREF background, COLORREF pen, COLORREF gaps,
                           const char* what)
{
    CRect box;
    region.GetRgnBox(&box);
    ASSERT_FALSE(box.IsRectEmpty()) << what;
    int inside = 0;
    for (int y = box.top - 2; y < box.bottom + 2; ++y)
        for (int x = box.left - 2; x < box.right + 2; ++x) {
            const COLORREF pixel = GetPixel(hdc, x, y) & 0xFFFFFF;
            if (region.PtInRegion(x, y)) {
                ++inside;
                ASSERT_NE(pixel, background) << what << " at " << x << ", " << y;
            } else if (pixel != background) {
                ASSERT_TRUE(pixel == pen || pixel == gaps) << what << ": painted outside the region at " << x
                                                           << ", " << y << " in " << std::hex << pixel;
            }
        }
    EXPECT_GT(inside, 1000) << what;
}

// Every pixel of the colour lies in the region.
void ExpectColourInRegion(HDC hdc, const CRgn& region, COLORREF colour, const char* what)
{
    int painted = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if ((GetPixel(hdc, x, y) & 0xFFFFFF) == colour) {
                ++painted;
                ASSERT_TRUE(region.PtInRegion(x, y))
                    << what << " drawn outside its region at " << x << ", " << y;
            }
    EXPECT_GT(painted, 20) << what;
}

TEST_F(FloorPlanDrawing, TheRegionsHoldWhatWasDrawn)
{
    const COLORREF background = RGB(10, 20, 30), gaps = RGB(50, 60, 70);
    SetBkColor(hdc, gaps);
    SetShort(501, 1);
    SetShort(505, 0);
    for (int16_t black : {0, 1}) {
        BlackDiagramBackground = black;
        const COLORREF pen = black ? RGB(192, 192, 192) : RGB(128, 128, 128);
        Clear(background);
        Draw(5);
        ASSERT_EQ(plan.m_nSpaceRgns, 1);
        ExpectRegionIsTheFill(hdc, plan.m_pSpaceRgns[0], background, pen, gaps, "the active space");
        Clear(background);
        Draw(6);
        ASSERT_EQ(plan.m_nFloorRgns, 1);
        ExpectRegionIsTheFill(hdc, plan.m_pFloorRgns[0], background, pen, gaps, "the floor");
    }
    BlackDiagramBackground = 0;
    SETACTIVEVYNREFERENCE(Ref("INTERIOR-WALL", "Office partition"), 0, 1);
    SETACTIVEVYNREFERENCE(Ref("WINDOW", "Partition window"), 0, 1);
    Clear(background);
    Draw(10);
    ASSERT_EQ(plan.m_nWallRgns, 1);
    ExpectColourInRegion(hdc, plan.m_pWallRgns[0],
                         GetPlanElementColor(static_cast<int16_t>(VynCommandIndex("INTERIOR-WALL")), 1),
                         "the active wall");
    Clear(background);
    Draw(11);
    ASSERT_EQ(plan.m_nOpeningRgns, 1);
    ExpectColourInRegion(hdc, plan.m_pOpeningRgns[0],
                         GetPlanElementColor(static_cast<int16_t>(VynCommandIndex("WINDOW")), 1),
                         "the active window");
}

// A whole plan's regions serve from one paint to the next while the tree
// and the plan's place on the screen stay; whatever moves what they were
// made from makes them again, so that a click finds what is drawn under it.
TEST_F(FloorPlanDrawing, AWholePlansRegionsAreKeptUntilThePlanMoves)
{
    SetShort(501, 0);
    SetShort(505, 1);
    const LONG office = Ref("SPACE", "Office");
    auto picture = [&] {
        Clear(RGB(10, 20, 30));
        Draw(5);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 400; ++y)
            for (int x = 180; x < 640; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    auto firstSpace = [&] {
        return plan.m_nSpaceRgns > 0 ? plan.m_pSpaceRgns[0].GetSafeHandle() : HGDIOBJ{};
    };
    const std::vector<COLORREF> drawn = picture();
    const HGDIOBJ made = firstSpace();
    const int16_t walls = plan.m_nWallRgns;
    ASSERT_TRUE(made);
    EXPECT_EQ(picture(), drawn) << "the picture of a paint with the regions kept";
    EXPECT_EQ(firstSpace(), made) << "nothing changed: the regions kept";
    EXPECT_EQ(plan.m_nWallRgns, walls);

    struct Case {
        const char* what;
        std::function<void()> change;
        int16_t state;
        int shift;     // of the plan on the screen, in pixels to the right
        bool allWalls; // every wall clickable, else none
    };
    const Case cases[] = {
        {"the plan area moved", [&] { plan.m_planArea.OffsetRect(10, 0); }, 5, 10, true},
        {"the factors changed", [&] { plan.m_dFactorX = 2.0; }, 5, 10, true},
        {"the plan area back", [&] { plan.m_planArea.OffsetRect(-10, 0); }, 5, 0, true},
        {"the tree loaded again", [] { ReleaseLoadedPlan(); }, 5, 0, true},
        {"the regions freed", [&] { plan.FreePlanRegions(); }, 5, 0, true},
        {"zone loads", [] {}, 13, 0, false},
        {"the plan state again", [] {}, 5, 0, true},
    };
    HGDIOBJ last = made;
    for (const Case& c : cases) {
        c.change();
        Draw(c.state);
        EXPECT_NE(firstSpace(), last) << c.what << ": made again";
        last = firstSpace();
        EXPECT_EQ(Hits(OfficeMiddle.x + c.shift, OfficeMiddle.y),
                  (std::vector<std::array<LONG, 3>>{{140, 148, office}}))
            << c.what;
        EXPECT_EQ(plan.m_nWallRgns, c.allWalls ? walls : 0) << c.what;
    }
    // A plan of the active space alone makes its regions at every paint;
    // the whole plan after it makes its own again.
    SetShort(501, 1);
    Draw(5);
    EXPECT_EQ(plan.m_nSpaceRgns, 1);
    SetShort(501, 0);
    Draw(5);
    EXPECT_EQ(plan.m_nSpaceRgns, CurrentPlanFloor->spaceCount);
    EXPECT_EQ(plan.m_nWallRgns, walls);
    plan.m_dFactorX = 1.0;
}

// The plan's colours are read from VELORA.INI at the first paint, not at
// every one: a change made to the file by another writer shows only once the
// program itself has written to it, or the diagram background changed.
TEST_F(FloorPlanDrawing, PlanColoursAreReadAgainOnlyAfterTheProgramsOwnWrite)
{
    SetShort(501, 1);
    SetShort(505, 0);
    SETACTIVEVYNREFERENCE(Ref("INTERIOR-WALL", "Office partition"), 0, 1);
    auto activeWallColour = [&] {
        Clear(RGB(10, 20, 30));
        Draw(10);
        CRect box;
        plan.m_pWallRgns[0].GetRgnBox(&box);
        return Pixel(box.CenterPoint().x, box.CenterPoint().y);
    };
    const COLORREF shipped = activeWallColour();
    ASSERT_EQ(shipped, GetPlanElementColor(static_cast<int16_t>(VynCommandIndex("INTERIOR-WALL")), 1));
    ASSERT_NE(shipped, RGB(1, 2, 3));

    CString ini;
    GetIniPath(ini);
    for (const auto& [key, value] : {std::pair{"WhiteIWallActiveRed", "1"},
                                     {"WhiteIWallActiveGreen", "2"},
                                     {"WhiteIWallActiveBlue", "3"},
                                     {"BlackIWallActiveRed", "7"},
                                     {"BlackIWallActiveGreen", "8"},
                                     {"BlackIWallActiveBlue", "9"}})
        ASSERT_TRUE(WritePrivateProfileString("PlanDisplaySettings", key, value, ini));
    EXPECT_EQ(activeWallColour(), shipped) << "another writer's change, before the program wrote";

    ASSERT_TRUE(WriteIniInt("PlanDisplaySettings", "WhiteIWallActiveBlue", 4));
    EXPECT_EQ(activeWallColour(), RGB(1, 2, 4)) << "after the program's own write";

    BlackDiagramBackground = 1;
    EXPECT_EQ(activeWallColour(), RGB(7, 8, 9)) << "the other background's colours";
}

TEST_F(FloorPlanDrawing, WallBandsByKind)
{
    const COLORREF background = RGB(10, 20, 30);
    plan.m_dFactorX = plan.m_dFactorY = 4.0;
    SetShort(501, 1);
    Draw(5); // the tree and the fit
    const PlanSpace& office = CurrentPlanFloor->spaces[0];
    auto position = [&](const char* command, const char* name) {
        for (int16_t w = 0; w < office.wallCount; ++w)
            if (office.walls[w].reference == Ref(command, name))
                return w;
        return int16_t{-1};
    };
    struct Case {
        const char* what;
        int16_t state, wall; // -1: the active wall of the state
        int width;
    };
    // Both walls are vertical on the screen: bands of width 2t, t = 8 for an
    // interior wall and 8 √2 for the others, 1.25 times that when active.
    const Case cases[] = {
        {"interior", 5, position("INTERIOR-WALL", "Office partition"), 17},
        {"underground", 5, position("UNDERGROUND-WALL", "Office west"), 23},
        {"active underground", 12, -1, 29},
    };
    SETACTIVEVYNREFERENCE(Ref("UNDERGROUND-WALL", "Office west"), 0, 1);
    for (const Case& c : cases) {
        CurrentModuleState = c.state;
        Clear(background);
        plan.DrawWall(c.wall, static_cast<int16_t>(c.wall < 0 ? -1 : 0), FALSE, FALSE, dc);
        int width = 0;
        for (int x = 0; x < 640; ++x)
            width += Pixel(x, OfficeMiddle.y) != background;
        EXPECT_EQ(width, c.width) << c.what;
    }
}

TEST_F(FloorPlanDrawing, AThreeDimensionalPlanMakesNoRegions)
{
    SetShort(511, 1);
    for (int16_t& flag : LastDisplayFlags)
        flag = 0;
    Draw(5);
    EXPECT_EQ(plan.m_nFloorRgns + plan.m_nSpaceRgns + plan.m_nWallRgns + plan.m_nOpeningRgns, 0);
    EXPECT_TRUE(plan.PlanHitTest(OfficeMiddle).empty());
    for (int16_t flag : LastDisplayFlags)
        EXPECT_EQ(flag, 1) << "every kind shown";
    Draw(13);
    EXPECT_EQ(Hits(OfficeMiddle.x, OfficeMiddle.y),
              (std::vector<std::array<LONG, 3>>{{140, 148, Ref("SPACE", "Office")}}))
        << "zone loads stay two-dimensional";
    plan.m_threeD.Close();
}

TEST_F(FloorPlanDrawing, WithoutAFloorOnlyTheAreaEdgesAreDrawn)
{
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
    LONG changes = 0;
    CREATEVYNTREE(&changes);
    const COLORREF background = RGB(10, 20, 30);
    Clear(background);
    Draw(5);
    EXPECT_EQ(CurrentPlanFloor, nullptr);
    EXPECT_TRUE(plan.PlanHitTest(OfficeMiddle).empty());
    const COLORREF grey = RGB(192, 192, 192);
    EXPECT_EQ(Pixel(400, 20), grey);
    EXPECT_EQ(Pixel(400, 380), grey);
    EXPECT_EQ(Pixel(200, 200), grey);
    EXPECT_EQ(Pixel(620, 200), grey);
    EXPECT_EQ(Pixel(400, 200), background);
    EXPECT_EQ(Pixel(180, 200), background) << "no separator";
}

TEST_F(FloorPlanDrawing, APlanAreaWithoutRoomDrawsOnItsCorner)
{
    plan.m_planArea.SetRect(300, 200, 300, 200);
    Draw(5);
    EXPECT_EQ(plan.m_fPlanScale, 0.0f);
    for (const PlanHit& hit : plan.PlanHitTest(POINT{300, 200}))
        EXPECT_GT(hit.reference, 0);
    EXPECT_TRUE(plan.PlanHitTest(OfficeMiddle).empty());
}

} // namespace
