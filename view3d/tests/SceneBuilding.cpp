// The scene built from the sample building: its patch attributes, colours,
// groups and facets in order, the highlight group, the bounding box and the
// camera's centring, and the floor-plan scene with its selection table.
#include "PrismaFixture.h"
#include "harness/headless.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <functional>

namespace {

using prisma::PlanSelection;

// Adds nothing to PrismaFixture. Each test starts with the sample model read, THREEDINIT done,
// colour entry k set to fill (k, 2k, 3k) and frame (k + 1, 0, 0), and every switch on.
class SceneBuilding : public PrismaFixture {};

TEST_F(SceneBuilding, InitFillsThePatchAttributes)
{
    // The block is read by byte offset through LoadInt16 and LoadInt32, so fields at offsets such
    // as 6 and 10 need no alignment.
    const std::byte* a = Scene().patchAttributes.data();
    struct Field {
        std::size_t offset;
        int width;
        std::int32_t value;
    };
    // Each row gives a byte offset, a width (2, or anything else read as 4) and the signed value
    // expected there.
    const Field fields[] = {
        {0, 2, -1},
        {4, 2, -1},
        {6, 4, 32768},
        {10, 2, 20},
        {12, 2, 32767},
        {16, 2, 32767},
        {18, 2, 0x10},
        {20, 4, 16384},
        {24, 4, 655},
        {28, 4, 0},
        {44, 2, 0},
        {46 + 16, 4, 65536},
        {46 + 48 + 4, 4, 0x999A},
        {46 + 64 + 48, 4, 16 * 65536},
        {46 + 128 + 56, 4, 180 * 65536},
        {46 + 128 + 60, 4, 360 * 65536},
        {46 + 320 + 52, 4, 32 * 65536},
        {46 + 320 + 32, 4, 0},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.width == 2 ? c3d::LoadInt16(a + f.offset) : c3d::LoadInt32(a + f.offset), f.value)
            << "offset " << f.offset;
}

TEST_F(SceneBuilding, ColourEntriesKeepLowWordsAndHighlightsTakeTheirOwnFrame)
{
    // Every value has a nonzero high word, so keeping only the low word shows: 0x40004 becomes 4.
    const LONG values[6] = {0x10001, 0x20002, 0x30003, 0x40004, 0x50005, 0x60006};
    THREEDSETCOLORS(4, values);
    THREEDSETCOLORS(22, values);
    // A snapshot taken after the two valid writes, to compare with what follows the out-of-range
    // entries 36 and -1.
    const auto before = Scene().colours;
    const auto flags = Scene().displayFlags;
    const SHORT groups = Scene().groupCount;
    THREEDSETCOLORS(36, values);
    THREEDSETCOLORS(-1, values);
    EXPECT_EQ(Scene().colours, before) << "entries outside 0..35 are ignored";
    EXPECT_EQ(Scene().displayFlags, flags) << "nothing written beside the table";
    EXPECT_EQ(Scene().groupCount, groups) << "nothing written beside the table";
    using Entry = std::array<SHORT, 6>;
    EXPECT_EQ(Scene().colours[4], (Entry{1, 2, 3, 4, 5, 6}));
    // Entry 22 keeps the low words of its fill (1, 2, 3) but not its frame: (4, 5, 6) is replaced
    // by (-2, 0, 0).
    EXPECT_EQ(Scene().colours[22], (Entry{1, 2, 3, -2, 0, 0}));
}

// The highlighted exterior wall sits alone in group 5, right after the
// other exterior walls; the interior walls move on to group 6.
TEST_F(SceneBuilding, GroupsFollowTheCategoriesWithTheHighlightAfterItsCategory)
{
    const std::vector<LONG> exteriorWalls = Objects(4);
    // At least three walls, so that highlighting the second one still leaves walls in group 4.
    ASSERT_GE(exteriorWalls.size(), 3u);
    const LONG highlighted = exteriorWalls[1];
    THREEDSETHILITE(highlighted);
    ASSERT_EQ(THREEDSETUPDATA(), 1);

    // 23 groups, with the highlight's own group after category 4. Each later category moves up by
    // one: 5 to group 6, 12 to 13 and 13 to 14.
    EXPECT_EQ(Scene().groupCount, 23);
    EXPECT_EQ(Scene().highlightCategory, 4);
    EXPECT_TRUE(Facets(0).empty() && Facets(1).empty()) << "floors and spaces have no switch";
    // Group 4 keeps TESSARO's order, less the highlighted wall.
    EXPECT_EQ(References(4), Objects(4, highlighted));
    EXPECT_EQ(References(5), std::vector<LONG>{highlighted});
    EXPECT_EQ(References(6), Objects(5));
    EXPECT_EQ(References(13), Objects(12));
    EXPECT_EQ(References(14), Objects(13));
    EXPECT_TRUE(Facets(22).empty());

    const auto group4 = Facets(4), group5 = Facets(5);
    ASSERT_EQ(group5.size(), 1u);
    const auto& highlight = group5[0];
    // The highlight uses entry 22 from the fixture: fill (22, 44, 66), with its frame forced to
    // (-2, 0, 0) in place of (23, 0, 0).
    EXPECT_THAT(highlight.fill, ::testing::ElementsAre(22, 44, 66));
    EXPECT_THAT(highlight.frame, ::testing::ElementsAre(-2, 0, 0));
    // An ordinary group uses its own entry: entry 4 gives fill (4, 8, 12) and frame (5, 0, 0).
    EXPECT_THAT(group4[0].fill, ::testing::ElementsAre(4, 8, 12));
    EXPECT_THAT(group4[0].frame, ::testing::ElementsAre(5, 0, 0));

    // The vertices of the first exterior wall, with the model's z up turned
    // into the scene's y.
    LONG reference = 0;
    // The geometry block is an int32 vertex count followed by 12 bytes per vertex, holding three
    // floats.
    const auto* block = static_cast<const std::byte*>(TESSARO_GETGEOMETRY(4, 0, &reference));
    ASSERT_TRUE(block);
    ASSERT_EQ(group4[0].points.size(), std::size_t(c3d::LoadInt32(block)));
    for (std::size_t v = 0; v < group4[0].points.size(); ++v) {
        float xyz[3];
        std::memcpy(xyz, block + 4 + 12 * v, 12);
        const C3DPoint& point = group4[0].points[v];
        EXPECT_EQ(point.x, c3d::ToFixed(xyz[0])) << v;
        EXPECT_EQ(point.y, c3d::ToFixed(xyz[2])) << v;
        EXPECT_EQ(point.z, c3d::ToFixed(xyz[1])) << v;
    }
}

TEST_F(SceneBuilding, WithEverySwitchOffTheGroupsAreThereButEmptyAndNothingIsPicked)
{
    SetSwitches(0);
    ASSERT_EQ(THREEDSETUPDATA(), 1);
    // Every one of the 23 groups still gets a handle; only its facets are left out.
    for (int g = 0; g < 23; ++g) {
        EXPECT_NE(Group(g), 0u) << g;
        EXPECT_TRUE(Facets(g).empty()) << g;
    }
    // A visible popup window gives a real device context to draw and pick in.
    harness::HeadlessProgram program;
    HWND window =
        CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    CDC context;
    context.Attach(GetDC(window));
    CDC* dc = &context;
    RECT rect{0, 0, 200, 200};
    THREEDSETCONTROLDATA(50, 30, 100, 40, 30, 60, 80, 1, 0, 0);
    THREEDDRAW(dc, &rect);
    // -7 is not a reference, so any write by the picks would show.
    LONG references[4] = {-7, -7, -7, -7};
    for (POINT point : {POINT{100, 100}, POINT{50, 150}, POINT{150, 60}})
        EXPECT_EQ(THREEDSELECTPOINT(dc, &point, 4, references), 0);
    // With no picks, the output array is left as it was.
    EXPECT_EQ(references[0], -7);
    ReleaseDC(window, context.Detach());
    DestroyWindow(window);
}

// The box widens over every vertex built; the target moves to the centre
// of its base and the eye moves with it. A rebuild after a reset leaves
// the camera where it is.
TEST_F(SceneBuilding, TheCameraCentresOnTheBaseOfTheBoundingBox)
{
    // Starting at the extremes lets the first vertex set both corners.
    C3DPoint lowest{INT_MAX, INT_MAX, INT_MAX}, highest{INT_MIN, INT_MIN, INT_MIN};
    // Categories 2 to 17 are walked. Floors and spaces, categories 0 and 1, add no vertices,
    // matching their empty groups.
    for (SHORT category = 2; category < 18; ++category)
        for (SHORT i = 0; i < TESSARO_GETNUMOBJECTS(category); ++i) {
            // A null block is skipped by the loop condition.
            const auto* block = static_cast<const std::byte*>(TESSARO_GETGEOMETRY(category, i, nullptr));
            for (std::int32_t v = 0; block && v < c3d::LoadInt32(block); ++v) {
                float xyz[3];
                std::memcpy(xyz, block + 4 + 12 * v, 12);
                const Fixed scene[3] = {c3d::ToFixed(xyz[0]), c3d::ToFixed(xyz[2]), c3d::ToFixed(xyz[1])};
                for (int k = 0; k < 3; ++k) {
                    (&lowest.x)[k] = std::min((&lowest.x)[k], scene[k]);
                    (&highest.x)[k] = std::max((&highest.x)[k], scene[k]);
                }
            }
        }
    // The eye is placed at (100, 200, 300) before the build, to show that it moves by the target.
    _SETPT3D(&Scene().eye, 100 * FixedOne, 200 * FixedOne, 300 * FixedOne);
    ASSERT_EQ(THREEDSETUPDATA(), 1);
    EXPECT_EQ(Scene().boxMinimum.x, lowest.x);
    EXPECT_EQ(Scene().boxMinimum.y, lowest.y);
    EXPECT_EQ(Scene().boxMaximum.z, highest.z);
    const C3DPoint& target = Scene().target;
    // The target is the middle of the box in x and z and its lowest y, which is its base. For
    // example, with x from -10 to 30, target.x is -10 + 40 / 2, or 10.
    EXPECT_EQ(target.x, lowest.x + (highest.x - lowest.x) / 2);
    EXPECT_EQ(target.y, lowest.y);
    EXPECT_EQ(target.z, lowest.z + (highest.z - lowest.z) / 2);
    EXPECT_EQ(Scene().eye.x, 100 * FixedOne + target.x);
    EXPECT_EQ(Scene().eye.y, 200 * FixedOne + target.y);

    // The eye is compared over its three 4-byte coordinates after a reset and rebuild.
    const C3DPoint eye = Scene().eye;
    THREEDRESETDATA();
    EXPECT_EQ(Scene().mainCollection, nullptr);
    ASSERT_EQ(THREEDSETUPDATA(), 1);
    EXPECT_NE(Scene().mainCollection, nullptr);
    EXPECT_EQ(std::memcmp(&Scene().eye, &eye, 12), 0);
}

// The building's scene of a view that closed is taken up by the next view's
// set-up, with the box and the camera a build gives, while the model, the
// highlight, the switches and the colours are what it was built from;
// anything else has it built again. A reference of the exterior walls'
// table, marked before the close, tells the kept scene from a new one.
TEST_F(SceneBuilding, AClosedViewsSceneIsTakenUpAgainUntilWhatItShowsChanges)
{
    // With nothing highlighted, group g shows category g, so the exterior walls' group index is
    // the category number.
    constexpr int Walls = prisma::ExtWall; // nothing highlighted: group g shows category g
    constexpr LONG Mark = -12345;
    // Built once, before the cases. The floor-plan case's lambda captures it by reference.
    sample::PlanTree tree(sample::FirstFloor());
    struct Case {
        const char* change;
        std::function<void()> make;
        bool kept;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"the geometry recalculated", [] { EXPECT_EQ(VYNRECALCGEOMETRY(), 0); }, false},
        {"a window highlighted", [] { THREEDSETHILITE(Objects(prisma::Window).at(0)); }, false},
        {"roofs switched off",
         [] {
             std::vector<SHORT> flags(11, 1);
             flags[4] = 0;
             THREEDSETDISPLAYFLAGS(flags.data());
         },
         false},
        {"a colour changed",
         [] {
             const LONG values[6] = {90, 90, 90, 0, 0, 0};
             THREEDSETCOLORS(prisma::ExtWall, values);
         },
         false},
        {"a reset", [] { THREEDRESETDATA(); }, false},
        {"a floor plan's view between",
         [&] {
             THREEDRESETDATA();
             THREEDSETUPFLOORPLANDATA(1, 0, -1, -1, 1, 1, tree.Floor());
             THREEDCLOSE();
             THREEDINIT();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from a reset and the fixture's drawing set-up, so an earlier case's
        // highlight, switches or colours do not carry over.
        THREEDRESETDATA();
        SetUpDrawing();
        ASSERT_EQ(THREEDINIT(), 1);
        ASSERT_EQ(THREEDSETUPDATA(), 1);
        // Saved to compare with a scene that is kept, whose box and camera must come out the same.
        const C3DPoint target = Scene().target, minimum = Scene().boxMinimum, maximum = Scene().boxMaximum;
        const prisma::ReferenceTable& table = Scene().groupReferences[Walls];
        ASSERT_TRUE(table.entries && table.size > 0);
        const LONG wall = table.entries[0];
        // The table is reached through a const reference, but its entries can still be written.
        // The mark survives only if this very table is used again.
        table.entries[0] = Mark;

        ASSERT_EQ(THREEDCLOSE(), 1);
        EXPECT_EQ(Scene().mainCollection, nullptr);
        ASSERT_EQ(THREEDINIT(), 1);
        // The change is made between the new view's THREEDINIT and its set-up.
        c.make();
        ASSERT_EQ(THREEDSETUPDATA(), 1);
        ASSERT_TRUE(Scene().groupReferences && Scene().groupReferences[Walls].entries);
        // A kept scene still holds the mark. A rebuilt one holds the wall's reference again.
        EXPECT_EQ(Scene().groupReferences[Walls].entries[0], c.kept ? Mark : wall);
        if (c.kept) {
            EXPECT_EQ(std::memcmp(&Scene().target, &target, sizeof target), 0);
            EXPECT_EQ(std::memcmp(&Scene().boxMinimum, &minimum, sizeof minimum), 0);
            EXPECT_EQ(std::memcmp(&Scene().boxMaximum, &maximum, sizeof maximum), 0);
        }
    }
}

TEST(FloorPlanSelection, CategoriesAndSelectionsFollowTheActiveItem)
{
    // The active space 2, wall 3 and opening 4.
    const PlanSelection chosen{2, 3, 4};
    struct Case {
        int category, mode;
        bool contents, shown;
        PlanSelection selection;
    };
    // Each case gives a category, a mode, the contents flag, whether the category is shown, and
    // the selection kept. For example, category 12 in mode 12 keeps (2, 3, 4), while in mode 5 it
    // keeps (2, 3, -1).
    const Case cases[] = {
        {1, 0, true, true, {2, -1, -1}}, {1, 0, false, false, {}},         {1, 1, false, true, {2, -1, -1}},
        {4, 1, true, true, {2, -1, -1}}, {4, 4, false, true, {2, 3, -1}},  {7, 4, false, true, {2, 3, -1}},
        {4, 5, false, false, {}},        {5, 5, false, true, {2, 3, -1}},  {10, 0, true, true, {2, -1, -1}},
        {6, 6, false, true, {2, 3, -1}}, {11, 6, false, true, {2, 3, -1}}, {6, 4, true, false, {}},
        {12, 5, true, true, {2, 3, -1}}, {12, 12, false, true, {2, 3, 4}}, {15, 4, false, false, {}},
        {13, 4, true, true, {2, 3, -1}}, {13, 5, true, false, {}},         {17, 13, false, true, {2, 3, 4}},
        {0, 0, true, false, {}},         {2, 1, true, false, {}},          {3, 12, true, false, {}},
    };
    for (const Case& c : cases) {
        PlanSelection selection;
        bool shown = prisma::FloorPlanShows(c.category, c.mode, c.contents, chosen, selection);
        EXPECT_EQ(shown, c.shown) << "category " << c.category << " mode " << c.mode;
        // The selection is compared only when both the call and the case show the category.
        if (shown && c.shown) {
            EXPECT_TRUE(selection.space == c.selection.space && selection.wall == c.selection.wall &&
                        selection.opening == c.selection.opening)
                << "category " << c.category << " mode " << c.mode;
        }
    }
}

class FloorPlan : public PrismaFixture {
protected:
    // The walls of the floor's first space, in the plan's order.
    std::vector<PlanWall> Walls(const PlanFloor* floor) const
    {
        // Reads spaces[0] unchecked, so callers make sure the floor has a space.
        return {floor->spaces[0].walls, floor->spaces[0].walls + floor->spaces[0].wallCount};
    }
};

TEST_F(FloorPlan, OneUndergroundWallAloneInMode6WithoutContents)
{
    sample::PlanTree tree(sample::FirstFloor());
    ASSERT_GT(tree.Floor()->spaceCount, 0);
    std::vector<PlanWall> walls = Walls(tree.Floor());
    SHORT slab = -1;
    // Keeps the last wall of kind 2, since each match overwrites slab.
    for (std::size_t w = 0; w < walls.size(); ++w)
        if (walls[w].kind == 2)
            slab = static_cast<SHORT>(w);
    ASSERT_GE(slab, 0) << "the sample's ground floor stands on a slab";
    ASSERT_EQ(THREEDSETUPFLOORPLANDATA(6, 0, slab, -1, 0, 0, tree.Floor()), 1);
    // Following PlanTree's table, a kind 2 wall falls in category 11 with surface type 2 and in
    // category 6 otherwise.
    const int category = walls[std::size_t(slab)].surfaceType == 2 ? 11 : 6;
    for (int g = 0; g < 23; ++g)
        EXPECT_EQ(References(g),
                  g == category ? std::vector<LONG>{walls[std::size_t(slab)].reference} : std::vector<LONG>{})
            << "group " << g;
}

TEST_F(FloorPlan, ShowAllBuildsTheWholeFloorAndTheOutlineItsExteriorWalls)
{
    sample::PlanTree tree(sample::FirstFloor());
    ASSERT_EQ(THREEDSETUPFLOORPLANDATA(1, 0, -1, -1, 1, 0, tree.Floor()), 1);
    std::vector<LONG> spaces, exterior, windows;
    for (int s = 0; s < tree.Floor()->spaceCount; ++s) {
        const PlanSpace& space = tree.Floor()->spaces[s];
        spaces.push_back(space.reference);
        for (int w = 0; w < space.wallCount; ++w) {
            // Kind 0 with surface type 5 is category 4 in PlanTree's table: the exterior walls.
            if (space.walls[w].kind == 0 && space.walls[w].surfaceType == 5)
                exterior.push_back(space.walls[w].reference);
            for (int o = 0; o < space.walls[w].windowCount; ++o)
                windows.push_back(space.walls[w].windows[o].reference);
        }
    }
    EXPECT_EQ(References(1), spaces);
    EXPECT_EQ(References(4), exterior);
    EXPECT_EQ(References(12), windows);
    // The outline's first group, read from the outline collection the same way Group reads the
    // main one.
    const auto outline = c3d::internal::GroupFacets(
        static_cast<C3DHandle>(c3d::LoadInt32(Scene().outlineCollection + c3d::CollectionGroups)));
    // The outline has one facet per exterior wall.
    EXPECT_EQ(outline.size(), exterior.size());
    EXPECT_EQ(Scene().eye.x, 0) << "a plan moves the target, not the eye";
}

// A missing floor and indexes outside the tree choose nothing.
TEST_F(FloorPlan, AMissingFloorOrAnIndexOutsideTheTreeBuildsEmptyGroups)
{
    sample::PlanTree tree(sample::FirstFloor());
    struct Case {
        const PlanFloor* floor;
        SHORT mode, space, wall, opening;
    };
    // In order: a null floor, space 99, wall 99, opening 99, and a negative space.
    const Case cases[] = {{nullptr, 1, 0, -1, -1},
                          {tree.Floor(), 1, 99, -1, -1},
                          {tree.Floor(), 4, 0, 99, -1},
                          {tree.Floor(), 12, 0, 0, 99},
                          {tree.Floor(), 1, -5, -1, -1}};
    for (const Case& c : cases) {
        // Set-up still returns 1 for each of these cases.
        ASSERT_EQ(THREEDSETUPFLOORPLANDATA(c.mode, c.space, c.wall, c.opening, 0, 0, c.floor), 1);
        for (int g = 0; g < 23; ++g)
            EXPECT_TRUE(Facets(g).empty()) << "group " << g << " space " << c.space << " wall " << c.wall;
        // A reset between cases, so each one builds from scratch.
        THREEDRESETDATA();
    }
}

} // namespace
