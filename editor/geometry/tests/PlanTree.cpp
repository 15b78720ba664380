// The plan tree of a floor read from the model: what it keeps of spaces,
// walls, windows and doors, its counts, its extents and their fit into the
// view, and what it does without a model, a floor or room for its points.
#include "PlanModel.h"

#include <climits>
#include <cstring>

namespace {

// A fixture with nothing of its own: each test starts from PlanModel's loaded plan fixture, and
// the free tests below use no model.
class PlanTree : public PlanModel {};

// A geometry block of the vertices (x, y, z).
std::vector<std::byte> Block(std::vector<std::array<float, 3>> vertices)
{
    // The block holds an int32 vertex count, then three floats for each vertex, 12 bytes a vertex;
    // three vertices make 4 + 36 = 40 bytes.
    std::vector<std::byte> block(4 + 12 * vertices.size());
    const auto count = static_cast<int32_t>(vertices.size());
    std::memcpy(block.data(), &count, 4);
    std::memcpy(block.data() + 4, vertices.data(), 12 * vertices.size());
    return block;
}

TEST_F(PlanTree, KeepsTheShownSpacesWithTheirWallsAndOpenings)
{
    // Loads the given floor with a default zone filter, so the plan settings decide which spaces
    // the tree keeps.
    LoadPlanTree(Ref("FLOOR", "Ground floor"), PlanZoneFilter{});
    const PlanFloor* floor = CurrentPlanFloor;
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->reference, Ref("FLOOR", "Ground floor"));
    EXPECT_EQ(floor->pointCount, 4);
    ASSERT_EQ(floor->spaceCount, 2) << "the void (ZONE-TYPE 3) is left out while 535 is off";
    EXPECT_EQ(PlanSpaceTotal, 2);
    // The totals cover the whole tree: 7 walls are the office's 5 and the store's 2, and the 4
    // openings are the office's three windows and its door, so the store's walls add none.
    EXPECT_EQ(PlanWallTotal, 7);
    EXPECT_EQ(PlanOpeningTotal, 4);

    const PlanSpace& office = floor->spaces[0];
    EXPECT_EQ(office.reference, Ref("SPACE", "Office"));
    // The zone types start at 0 here: the office holds 0 and the store 1.
    EXPECT_EQ(office.zoneType, 0);
    EXPECT_EQ(office.pointCount, 4);
    EXPECT_EQ(floor->spaces[1].reference, Ref("SPACE", "Store"));
    EXPECT_EQ(floor->spaces[1].zoneType, 1);
    EXPECT_EQ(floor->spaces[1].wallCount, 2);

    struct Wall {
        const char* command;
        const char* name;
        LONG kind, surfaceType;
        SHORT points, windows, doors;
    };
    // Kind follows the wall's command in this table: 0 for an exterior wall, 1 for an interior
    // one, 2 for an underground one.
    const Wall walls[] = {
        {"EXTERIOR-WALL", "Office south", 0, 3, 2, 1, 1},
        {"INTERIOR-WALL", "Office partition", 1, 3, 2, 1, 0},
        {"EXTERIOR-WALL", "Office north", 0, 3, 2, 0, 0},
        {"UNDERGROUND-WALL", "Office west", 2, 3, 2, 0, 0},
        // A roof has no plan line but keeps its windows.
        {"EXTERIOR-WALL", "Office roof", 0, 1, 0, 1, 0},
    };
    // The walls come in the component tree's order; each is found by its
    // reference.
    ASSERT_EQ(office.wallCount, 5);
    // A lookup by reference, because the tests must not depend on the order in which the tree
    // keeps the walls.
    auto find = [&](const Wall& w) -> const PlanWall* {
        for (SHORT i = 0; i < office.wallCount; ++i)
            if (office.walls[i].reference == Ref(w.command, w.name))
                return &office.walls[i];
        return nullptr;
    };
    for (const Wall& w : walls) {
        const PlanWall* found = find(w);
        ASSERT_NE(found, nullptr) << w.name;
        const PlanWall& wall = *found;
        EXPECT_EQ(wall.command, VynCommandIndex(w.command)) << w.name;
        EXPECT_EQ(wall.kind, w.kind) << w.name;
        EXPECT_EQ(wall.surfaceType, w.surfaceType) << w.name;
        EXPECT_EQ(wall.pointCount, w.points) << w.name;
        // A wall without points, like the roof, holds a null array, and the same goes for its
        // doors.
        EXPECT_EQ(wall.points == nullptr, w.points == 0) << w.name;
        EXPECT_EQ(wall.windowCount, w.windows) << w.name;
        EXPECT_EQ(wall.doorCount, w.doors) << w.name;
        EXPECT_EQ(wall.doors == nullptr, w.doors == 0) << w.name;
    }
    const PlanWall& south = *find(walls[0]);
    EXPECT_EQ(south.windows[0].reference, Ref("WINDOW", "Office window"));
    EXPECT_EQ(south.windows[0].command, VynCommandIndex("WINDOW"));
    EXPECT_EQ(south.doors[0].reference, Ref("DOOR", "Office door"));
    EXPECT_EQ(south.doors[0].command, VynCommandIndex("DOOR"));
    // The south wall runs along y = 0 from x 0 to 12; its window from 2 to 5.
    EXPECT_FLOAT_EQ(south.points[0].x, 0.0f);
    EXPECT_FLOAT_EQ(south.points[1].x, 12.0f);
    EXPECT_FLOAT_EQ(south.points[1].y, 0.0f);
    EXPECT_FLOAT_EQ(south.windows[0].points[0].x, 2.0f);
    EXPECT_FLOAT_EQ(south.windows[0].points[1].x, 5.0f);
    // The roof itself has no plan line, but its window still gets its two-point line.
    EXPECT_EQ(find(walls[4])->windows[0].pointCount, 2) << "the roof light has its plan line";

    // PlanExtents holds x min, x max, y min, y max as integers; the floor outline spans 0 to 30 in
    // x and 0 to 10 in y.
    const int32_t extents[4] = {0, 30, 0, 10};
    EXPECT_TRUE(std::equal(extents, extents + 4, PlanExtents)) << PlanExtents[0] << " " << PlanExtents[1];

    // Resetting the caches also frees the tree: the floor pointer, the totals and the extents all
    // go back to their empty state, with the extents at {100, 200, 100, 200}.
    ResetLookupCaches(0);
    EXPECT_EQ(CurrentPlanFloor, nullptr);
    EXPECT_EQ(PlanSpaceTotal + PlanWallTotal + PlanOpeningTotal, 0);
    const int32_t defaults[4] = {100, 200, 100, 200};
    EXPECT_TRUE(std::equal(defaults, defaults + 4, PlanExtents));
}

TEST_F(PlanTree, TheZoneTypeSettingsChooseTheSpaces)
{
    struct Case {
        // Each setting turns one zone type on or off: 515 the office, 525 the store, 535 the void,
        // as the {0, 1, 1} case leaves only the store and the void.
        int16_t settings[3]; // 515, 525, 535
        std::vector<const char*> spaces;
        int32_t extents[4];
    };
    const Case cases[] = {
        {{1, 1, 0}, {"Office", "Store"}, {0, 30, 0, 10}},
        {{1, 1, 1}, {"Office", "Store", "Void"}, {0, 30, 0, 10}},
        {{0, 1, 1}, {"Store", "Void"}, {0, 30, 0, 10}},
        // No space: the floor's outline alone.
        {{0, 0, 0}, {}, {0, 30, 0, 10}},
    };
    for (const Case& c : cases) {
        SetShort(515, c.settings[0]);
        SetShort(525, c.settings[1]);
        SetShort(535, c.settings[2]);
        // Reloads the tree from the document's current settings, so each case sees only its own
        // three values.
        plan.LoadVYNPlanData(0);
        ASSERT_NE(CurrentPlanFloor, nullptr);
        ASSERT_EQ(CurrentPlanFloor->spaceCount, static_cast<SHORT>(c.spaces.size())) << c.settings[0];
        EXPECT_EQ(PlanSpaceTotal, CurrentPlanFloor->spaceCount);
        for (size_t i = 0; i < c.spaces.size(); ++i)
            EXPECT_EQ(CurrentPlanFloor->spaces[i].reference, Ref("SPACE", c.spaces[i])) << c.spaces[i];
        // The extents come from the floor's outline, not from the spaces, so even the case with no
        // space keeps 0 to 30 by 0 to 10.
        EXPECT_TRUE(std::equal(c.extents, c.extents + 4, PlanExtents)) << c.settings[0] << c.settings[1];
    }
}

TEST_F(PlanTree, WithoutAModelAFloorOrADocumentThereIsNoTree)
{
    const int32_t defaults[4] = {100, 200, 100, 200};
    // Without a document the load builds no tree; the document is restored so that the next load
    // works.
    plan.document = nullptr;
    plan.LoadVYNPlanData(0);
    EXPECT_EQ(CurrentPlanFloor, nullptr) << "a view without a document";
    plan.document = &doc;

    plan.LoadVYNPlanData(0);
    ASSERT_NE(CurrentPlanFloor, nullptr);
    // Reads a new, empty model and builds its component tree again; the load after it finds no
    // FLOOR, and the extents drop back to their defaults.
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0) << "a new, empty model";
    LONG changes = 0;
    CREATEVYNTREE(&changes);
    plan.LoadVYNPlanData(0);
    EXPECT_EQ(CurrentPlanFloor, nullptr) << "a model without a FLOOR";
    EXPECT_EQ(PlanSpaceTotal, 0);
    EXPECT_TRUE(std::equal(defaults, defaults + 4, PlanExtents));
}

TEST_F(PlanTree, AnExhaustedPointPoolLeavesTheOutlinesOutWithOneMessage)
{
    // Every block of the pool taken.
    for (int i = 0; i < PlanPointPool::BlockSlots - 1; ++i)
        ASSERT_NE(Get2DGeometryPtr(PlanPointPool::BlockPoints), nullptr) << i;
    // Records every message box from here on; the fill of the pool above shows none.
    harness::MessageBoxRecorder boxes;
    LoadPlanTree(0, PlanZoneFilter{});
    ASSERT_NE(CurrentPlanFloor, nullptr);
    // One message for the whole load, even though many outlines asked the pool for points.
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.Texts();
    EXPECT_EQ(boxes.Shown()[0].text, "Error encountered in Get2DGeometryPtr().");
    const PlanFloor& floor = *CurrentPlanFloor;
    EXPECT_EQ(floor.pointCount, 0);
    EXPECT_EQ(floor.points, nullptr);
    // The spaces and walls keep their records and counts; only their points are left out.
    ASSERT_EQ(floor.spaceCount, 2) << "the records stay, without their points";
    for (SHORT s = 0; s < floor.spaceCount; ++s) {
        EXPECT_EQ(floor.spaces[s].pointCount, 0);
        for (SHORT w = 0; w < floor.spaces[s].wallCount; ++w) {
            EXPECT_EQ(floor.spaces[s].walls[w].pointCount, 0);
            for (SHORT o = 0; o < floor.spaces[s].walls[w].windowCount; ++o)
                EXPECT_EQ(floor.spaces[s].walls[w].windows[o].pointCount, 0);
        }
    }
    const int32_t defaults[4] = {100, 200, 100, 200};
    EXPECT_TRUE(std::equal(defaults, defaults + 4, PlanExtents)) << "no point to measure";

    // Drawn without the outlines: only the walls' absent lines, nothing
    // clickable but what has points.
    CurrentModuleState = 5;
    // Drawing the tree without points must not add a second message and leaves nothing clickable
    // in the middle of the plan.
    plan.DrawFloorPlan(dc, CRect(0, 0, 640, 400));
    EXPECT_TRUE(plan.PlanHitTest(CPoint(400, 200)).empty());
    EXPECT_EQ(boxes.Shown().size(), 1u) << boxes.Texts();
}

TEST(PlanLine, TheTwoLowestVerticesInTheOrderMet)
{
    struct Case {
        const char* what;
        std::vector<std::array<float, 3>> vertices;
        PlanPoint first, second;
    };
    // The two points are the vertices with the lowest z, the lowest first, and vertices of equal z
    // keep the order they come in. The window's z values 2, 2, 1, 1 give (5, 0) before (2, 0); the
    // sloping case's z values 1, 0, 2 give (3, 1) first.
    const Case cases[] = {
        {"a wall from its bottom edge", {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}, {0, 0}, {4, 0}},
        {"a window from its top edge", {{2, 0, 2}, {5, 0, 2}, {5, 0, 1}, {2, 0, 1}}, {5, 0}, {2, 0}},
        {"a sloping edge", {{0, 0, 1}, {3, 1, 0}, {6, 2, 2}}, {3, 1}, {0, 0}},
        {"two vertices", {{1, 2, 5}, {3, 4, 5}}, {1, 2}, {3, 4}},
    };
    for (const Case& c : cases) {
        const auto block = Block(c.vertices);
        PlanPoint two[2] = {};
        PickPlanLine(block.data(), two);
        EXPECT_FLOAT_EQ(two[0].x, c.first.x) << c.what;
        EXPECT_FLOAT_EQ(two[0].y, c.first.y) << c.what;
        EXPECT_FLOAT_EQ(two[1].x, c.second.x) << c.what;
        EXPECT_FLOAT_EQ(two[1].y, c.second.y) << c.what;
    }
    const auto block = Block({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    PlanPoint points[3] = {};
    // Every vertex keeps its x and y and drops its z: the third vertex (7, 8, 9) becomes (7, 8).
    CopyPlanPoints(block.data(), points);
    EXPECT_FLOAT_EQ(points[2].x, 7.0f);
    EXPECT_FLOAT_EQ(points[2].y, 8.0f);
}

TEST(PlanExtents, SeededFromTheFirstPointAndClamped)
{
    struct Case {
        const char* what;
        std::vector<PlanPoint> outline;
        int32_t extents[4];
    };
    // The extents are cut to integers toward zero: 9.5 gives 9 and -2.5 gives -2. Values beyond
    // int32, such as 1e10, clamp to INT_MAX or INT_MIN, and an empty outline gives the defaults.
    const Case cases[] = {
        {"a triangle whose first vertex has the largest x", {{9.5f, 1}, {2, 3}, {4, -2.5f}}, {2, 9, -2, 3}},
        {"beyond the old seeds of 999999", {{2e6f, 5}, {3e6f, 6}}, {2000000, 3000000, 5, 6}},
        {"beyond int32", {{1e10f, -1e10f}, {0, 0}}, {0, INT_MAX, INT_MIN, 0}},
        {"no point", {}, {100, 200, 100, 200}},
    };
    for (const Case& c : cases) {
        std::vector<PlanPoint> points = c.outline;
        PlanFloor floor{};
        floor.pointCount = static_cast<SHORT>(points.size());
        floor.points = points.empty() ? nullptr : points.data();
        CurrentPlanFloor = &floor;
        ComputePlanExtents();
        // The floor is a local, so the global pointer is cleared before the floor goes out of
        // scope.
        CurrentPlanFloor = nullptr;
        EXPECT_TRUE(std::equal(c.extents, c.extents + 4, PlanExtents))
            << c.what << ": " << PlanExtents[0] << " " << PlanExtents[1] << " " << PlanExtents[2] << " "
            << PlanExtents[3];
    }
    // Leaves the tree's globals, the extents among them, in their empty state for later tests.
    ReleasePlanTree();
}

class PlanFit : public ::testing::Test {
protected:
    void TearDown() override { ReleasePlanTree(); }
    class Plan : public CPlanDrawing {
        // A drawing without a document, so the fit runs on the extents alone, with no model.
        CDocument* PlanDocument() const override { return nullptr; }
    } plan;
};

TEST_F(PlanFit, TheLongerRangeFillsItsSideAndTheOtherIsCentred)
{
    struct Case {
        const char* what;
        int32_t extents[4];
        CRect area;
        int32_t window[4];
        float scale;
    };
    // The scale is the smaller of area width over x range and area height over y range. For "wide"
    // that is min(400 / 200, 200 / 50) = 2, and y's 50 units widen to 200 / 2 = 100, centred at
    // -25 to 75. For "large" the scale is 1000 / 2e9 = 5e-7, and y widens to 2e9 around 5e8.
    const Case cases[] = {
        {"wide", {0, 200, 0, 50}, CRect(0, 0, 400, 200), {0, 200, 0 - 25, 50 + 25}, 2.0f},
        {"tall", {0, 50, 0, 200}, CRect(0, 0, 200, 400), {0 - 25, 50 + 25, 0, 200}, 2.0f},
        // dy * W is 10^12: beyond 32 bits.
        {"large", {0, 2000000000, 0, 1000000000}, CRect(0, 0, 1000, 1000),
         {0, 2000000000, -500000000, 1500000000}, 5e-7f},
        {"one point", {7, 7, 7, 7}, CRect(0, 0, 100, 100), {7, 7, 7, 7}, 0.0f},
        // No room: the window stays as the previous case left it.
        {"no width", {0, 100, 0, 100}, CRect(10, 10, 10, 300), {7, 7, 7, 7}, 0.0f},
        {"no height", {0, 100, 0, 100}, CRect(10, 10, 300, 10), {7, 7, 7, 7}, 0.0f},
    };
    for (const Case& c : cases) {
        std::copy(c.extents, c.extents + 4, PlanExtents);
        plan.m_planArea = c.area;
        // Reads PlanExtents and m_planArea, and writes m_planWindow and m_fPlanScale.
        plan.FitPlanToView();
        EXPECT_TRUE(std::equal(c.window, c.window + 4, plan.m_planWindow))
            << c.what << ": " << plan.m_planWindow[0] << " " << plan.m_planWindow[1] << " "
            << plan.m_planWindow[2] << " " << plan.m_planWindow[3];
        EXPECT_FLOAT_EQ(plan.m_fPlanScale, c.scale) << c.what;
    }
    // A zero scale puts every point on the area's corner.
    const POINT corner = plan.PlanToPixel(PlanPoint{55, 66});
    EXPECT_EQ(corner.x, 10);
    EXPECT_EQ(corner.y, 10);
}

TEST_F(PlanTree, TheActiveComponentsAreFoundByPosition)
{
    LoadPlanTree(0, PlanZoneFilter{});
    ASSERT_NE(CurrentPlanFloor, nullptr);
    SETACTIVEVYNREFERENCE(Ref("EXTERIOR-WALL", "Store north"), 0, 1);
    const PlanFloor& floor = *CurrentPlanFloor;
    // With the store's north wall active, the active SPACE is found at position 1, the store.
    EXPECT_EQ(FindActiveSpace(VynCommandIndex("SPACE")), 1);
    // Preset to 9 so that a call which writes nothing shows up in the checks.
    int16_t space = 9, wall = 9, opening = 9;
    FindActiveWall(VynCommandIndex("EXTERIOR-WALL"), space, wall);
    ASSERT_EQ(space, 1);
    ASSERT_GE(wall, 0);
    EXPECT_EQ(floor.spaces[1].walls[wall].reference, Ref("EXTERIOR-WALL", "Store north"));
    SETACTIVEVYNREFERENCE(Ref("UNDERGROUND-WALL", "Office west"), 0, 1);
    FindActiveWall(VynCommandIndex("UNDERGROUND-WALL"), space, wall);
    ASSERT_EQ(space, 0) << "the active underground wall";
    ASSERT_GE(wall, 0);
    EXPECT_EQ(floor.spaces[0].walls[wall].reference, Ref("UNDERGROUND-WALL", "Office west"));
    SETACTIVEVYNREFERENCE(Ref("WINDOW", "Partition window"), 0, 1);
    // The partition window belongs to the office, space 0, and is the first window of its wall.
    FindActiveWindow(VynCommandIndex("WINDOW"), space, wall, opening);
    ASSERT_EQ(space, 0);
    ASSERT_GE(wall, 0);
    ASSERT_EQ(opening, 0);
    EXPECT_EQ(floor.spaces[0].walls[wall].windows[0].reference, Ref("WINDOW", "Partition window"));
    SETACTIVEVYNREFERENCE(Ref("DOOR", "Office door"), 0, 1);
    FindActiveDoor(VynCommandIndex("DOOR"), space, wall, opening);
    ASSERT_EQ(space, 0);
    ASSERT_GE(wall, 0);
    ASSERT_EQ(opening, 0);
    EXPECT_EQ(floor.spaces[0].walls[wall].doors[0].reference, Ref("DOOR", "Office door"));

    // With the tree released, the lookups give -1 for every position.
    ReleasePlanTree();
    FindActiveDoor(VynCommandIndex("DOOR"), space, wall, opening);
    EXPECT_EQ(space, -1) << "no tree";
    EXPECT_EQ(opening, -1);
    EXPECT_EQ(FindActiveSpace(VynCommandIndex("SPACE")), -1);
}

} // namespace
