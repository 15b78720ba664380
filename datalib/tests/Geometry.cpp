// Geometry: the polygons the processor computes for a small building, and
// how the library hands them out by kind and by component.
#include "ModelFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace qenvyn;

namespace {

struct Point {
    float x, y, z;
};

// The points of a GeometryBlock.
std::vector<Point> PointsOf(const void* block)
{
    std::vector<Point> points;
    if (!block)
        return points;
    const auto* at = static_cast<const std::byte*>(block);
    for (std::int32_t i = 0; i < LoadInt32(at); ++i)
        points.push_back(
            {LoadFloat(at + 4 + 12 * i), LoadFloat(at + 8 + 12 * i), LoadFloat(at + 12 + 12 * i)});
    return points;
}

MATCHER_P(IsPolygon, expected, "")
{
    const std::vector<Point>& actual = arg;
    if (actual.size() != expected.size()) {
        *result_listener << "has " << actual.size() << " points";
        return false;
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const Point& a = actual[i];
        const Point& e = expected[i];
        if (std::fabs(a.x - e.x) > 1e-4 || std::fabs(a.y - e.y) > 1e-4 || std::fabs(a.z - e.z) > 1e-4) {
            *result_listener << "point " << i << " is (" << a.x << ", " << a.y << ", " << a.z << ")";
            return false;
        }
    }
    return true;
}

} // namespace

class Geometry : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        floor = CommandIndex("FLOOR");
        space = CommandIndex("SPACE");
        polygon = CommandIndex("POLYGON");
        exteriorWall = CommandIndex("EXTERIOR-WALL");
        window = CommandIndex("WINDOW");
        door = CommandIndex("DOOR");
        construction = CommandIndex("CONSTRUCTION");
    }

    void Number(int c, const char* keyword, LONG r, float value, SHORT element = -1)
    {
        ASSERT_EQ(Set(c, KeywordIndex(CommandName(c), keyword), &value, r, 0, element), 5) << keyword;
    }
    // A symbol keyword set to the predefined symbol of `value`.
    void Symbol(int c, const char* keyword, LONG r, int value)
    {
        int k = KeywordIndex(CommandName(c), keyword);
        std::int32_t symbol = SymbolOfValue(k, value);
        ASSERT_EQ(Set(c, k, &symbol, r, 5), 5) << keyword;
    }
    // A keyword naming another component.
    void Names(int c, const char* keyword, LONG r, LONG named)
    {
        std::int32_t symbol = Reference(named).Symbol();
        ASSERT_EQ(Set(c, KeywordIndex(CommandName(c), keyword), &symbol, r, 5), 5) << keyword;
    }
    void Undefine(int c, const char* keyword, LONG r)
    {
        Set(c, KeywordIndex(CommandName(c), keyword), nullptr, r, 0);
    }
    const char* CommandName(int c) const { return vocabulary->CommandAt(c)->name.c_str(); }

    std::vector<Point> PolygonOf(SHORT kind, LONG r, LONG slot = 0)
    {
        return PointsOf(TESSARO_GETGEOMETRYBYREFIDX(kind, r - 1, slot));
    }
    // The polygon a component's slot points to in the processor's memory,
    // read without asking the library (which works out geometry owed).
    std::vector<Point> StoredPolygonOf(LONG r, LONG slot = 0) const
    {
        std::int32_t cell =
            LoadInt32(work + 4 * (std::size_t(Reference(r).StorageBase()) + std::size_t(slot)));
        return cell > 0 ? PointsOf(work + 4 * std::size_t(cell)) : std::vector<Point>{};
    }

    // The messages of the processor's geometry error list.
    std::vector<std::pair<LONG, std::string>> GeometryErrors() const
    {
        auto entry = reinterpret_cast<std::int32_t (*)(const std::byte**) noexcept>(
            GetProcAddress(GetModuleHandle("QENVYN"), qenvyn::internal::GeometryErrorsEntry));
        std::vector<std::pair<LONG, std::string>> errors;
        const std::byte* records = nullptr;
        std::int32_t count = entry ? entry(&records) : 0;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::byte* record = records + geometryerror::Size * std::size_t(i);
            errors.emplace_back(LoadInt32(record + geometryerror::Reference),
                                reinterpret_cast<const char*>(record + geometryerror::Message));
        }
        return errors;
    }

    int floor = 0, space = 0, polygon = 0, exteriorWall = 0, window = 0, door = 0, construction = 0;
};

// One floor turned a quarter clockwise, a space at its origin and one along
// its second edge; a wall on each with a window and a door, and a roof.
class SmallBuilding : public Geometry {
protected:
    void SetUp() override
    {
        Geometry::SetUp();
        F = VYNCREATEOBJECT(floor, 0, "Level 1");
        Number(floor, "WIDTH", F, 30);
        Number(floor, "DEPTH", F, 20);
        Number(floor, "X", F, 10);
        Number(floor, "Y", F, 5);
        Number(floor, "Z", F, 3);
        Number(floor, "AZIMUTH", F, 90);

        West = VYNCREATEOBJECT(space, F, "West");
        Number(space, "WIDTH", West, 15);
        Number(space, "DEPTH", West, 20);
        Number(space, "HEIGHT", West, 10);
        East = VYNCREATEOBJECT(space, F, "East");
        Symbol(space, "LOCATION", East, 12); // along the floor edge from vertex 2
        Number(space, "WIDTH", East, 20);
        Number(space, "DEPTH", East, 15);
        Number(space, "HEIGHT", East, 10);

        Front = VYNCREATEOBJECT(exteriorWall, West, "West Front");
        Symbol(exteriorWall, "LOCATION", Front, 3);
        Roof = VYNCREATEOBJECT(exteriorWall, West, "West Roof");
        Symbol(exteriorWall, "LOCATION", Roof, 1);
        Symbol(exteriorWall, "SURFACE-TYPE", Roof, 1);
        Side = VYNCREATEOBJECT(exteriorWall, East, "East Side");
        Symbol(exteriorWall, "LOCATION", Side, 12); // the space edge from vertex 2

        Pane = VYNCREATEOBJECT(window, Front, "Pane");
        Number(window, "X", Pane, 2);
        Number(window, "Y", Pane, 3);
        Number(window, "WIDTH", Pane, 4);
        Number(window, "HEIGHT", Pane, 5);
        Number(window, "OVERHANG-D", Pane, 2);
        Entry = VYNCREATEOBJECT(door, Side, "Entry");
        Number(door, "X", Entry, 5);
        Number(door, "WIDTH", Entry, 3);
        Number(door, "HEIGHT", Entry, 7);
        ASSERT_GT(Entry, 0);
        ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    }

    LONG F = 0, West = 0, East = 0, Front = 0, Roof = 0, Side = 0, Pane = 0, Entry = 0;
};

TEST_F(SmallBuilding, PolygonsLieWhereTheyWereComputedByHand)
{
    // Floor (x, y) lies at building (10 + y, 5 - x), 3 up.
    EXPECT_THAT(PolygonOf(0, F),
                IsPolygon(std::vector<Point>{{10, 5, 3}, {10, -25, 3}, {30, -25, 3}, {30, 5, 3}}));
    EXPECT_THAT(PolygonOf(1, West),
                IsPolygon(std::vector<Point>{{10, 5, 3}, {10, -10, 3}, {30, -10, 3}, {30, 5, 3}}));
    // From floor vertex 2 along the edge to vertex 3: space (x, y) is floor
    // (30 - y, x).
    EXPECT_THAT(PolygonOf(1, East),
                IsPolygon(std::vector<Point>{{10, -25, 3}, {30, -25, 3}, {30, -10, 3}, {10, -10, 3}}));
    EXPECT_THAT(PolygonOf(4, Front),
                IsPolygon(std::vector<Point>{{10, 5, 3}, {10, -10, 3}, {10, -10, 13}, {10, 5, 13}}));
    EXPECT_THAT(PolygonOf(7, Roof),
                IsPolygon(std::vector<Point>{{10, 5, 13}, {10, -10, 13}, {30, -10, 13}, {30, 5, 13}}));
    EXPECT_THAT(PolygonOf(4, Side),
                IsPolygon(std::vector<Point>{{30, -25, 3}, {30, -10, 3}, {30, -10, 13}, {30, -25, 13}}));
    EXPECT_THAT(PolygonOf(12, Pane),
                IsPolygon(std::vector<Point>{{10, 3, 6}, {10, -1, 6}, {10, -1, 11}, {10, 3, 11}}));
    // The overhang stands out of the wall (facing -x) above the window.
    EXPECT_THAT(PolygonOf(14, Pane, 2),
                IsPolygon(std::vector<Point>{{10, 3, 11}, {8, 3, 11}, {8, -1, 11}, {10, -1, 11}}));
    EXPECT_THAT(PolygonOf(13, Entry),
                IsPolygon(std::vector<Point>{{30, -20, 3}, {30, -17, 3}, {30, -17, 10}, {30, -20, 10}}));
    EXPECT_EQ(TESSARO_GETGEOMETRYPTRBYREFIDX(12, Pane - 1, 1), 0) << "no second polygon";
    EXPECT_EQ(TESSARO_GETGEOMETRYPTRBYREFIDX(12, Pane - 1, 3), 0) << "no fin";
    EXPECT_TRUE(GeometryErrors().empty());
}

TEST_F(SmallBuilding, KindsCountAndWalkTheirComponents)
{
    struct Case {
        SHORT kind;
        SHORT count;
    };
    // Windows and doors are walked twice: once for slot 0, once for slot 1.
    const Case cases[] = {{0, 1},  {1, 2},  {2, 0},  {4, 2},  {5, 0},  {7, 1},  {9, 0},  {12, 2},
                          {13, 2}, {14, 1}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {-1, 0}, {100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TESSARO_GETNUMOBJECTS(c.kind), c.count) << "kind " << c.kind;

    LONG reference = -5;
    EXPECT_THAT(PointsOf(TESSARO_GETGEOMETRY(4, 1, &reference)), IsPolygon(PolygonOf(4, Side)));
    EXPECT_EQ(reference, Side);
    EXPECT_EQ(TESSARO_GETGEOMETRY(12, 1, &reference), nullptr) << "the window's empty second slot";
    EXPECT_EQ(reference, Pane);
    EXPECT_EQ(TESSARO_GETGEOMETRY(12, 2, &reference), nullptr) << "past the last";
    EXPECT_EQ(reference, 0);
    EXPECT_EQ(TESSARO_GETGEOMETRY(12, -1, &reference), nullptr);
    EXPECT_NE(TESSARO_GETGEOMETRY(0, 0, nullptr), nullptr);
}

TEST_F(SmallBuilding, FiltersReadTheValueInEffect)
{
    // An undefined SURFACE-TYPE counts in no kind; an overhang of 0 in none.
    Undefine(exteriorWall, "SURFACE-TYPE", Side);
    Number(window, "OVERHANG-D", Pane, 0);
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(4), 1);
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(14), 0);
    Symbol(exteriorWall, "SURFACE-TYPE", Side, 2);
    Number(window, "OVERHANG-D", Pane, 0.5f);
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(9), 1);
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(14), 1);
}

TEST_F(SmallBuilding, WalksStopAtComponentsInErrorAndSkipOrphans)
{
    // A space whose parent field is 0 is passed over; a floor without a
    // parent still counts.
    LONG loose = VYNCREATEOBJECT(space, 0, "Loose");
    ASSERT_GT(loose, 0);
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(1), 2);
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(0), 1);

    VYNREFERRORFLAGRESET(East, 5);
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(1), 1) << "the count stops before the component in error";
    LONG reference = 0;
    EXPECT_EQ(TESSARO_GETGEOMETRY(1, 1, &reference), nullptr);
    EXPECT_EQ(reference, East);
    EXPECT_NE(TESSARO_GETGEOMETRY(1, 0, &reference), nullptr);
    EXPECT_EQ(reference, West);
}

// The components of a kind's polygons as the 3-D view walks them: the count,
// then each index in turn.
std::vector<LONG> WalkOf(SHORT kind)
{
    std::vector<LONG> references;
    for (SHORT i = 0, n = TESSARO_GETNUMOBJECTS(kind); i < n; ++i) {
        LONG reference = 0;
        TESSARO_GETGEOMETRY(kind, i, &reference);
        references.push_back(reference);
    }
    return references;
}

TEST_F(SmallBuilding, WalksFollowTheModelBetweenAndWithinThem)
{
    using References = std::vector<LONG>;
    ASSERT_EQ(WalkOf(4), (References{Front, Side}));
    ASSERT_EQ(WalkOf(7), (References{Roof}));

    // Between two walks: a wall turned into a roof.
    Symbol(exteriorWall, "SURFACE-TYPE", Side, 1);
    EXPECT_EQ(WalkOf(4), (References{Front}));
    EXPECT_EQ(WalkOf(7), (References{Roof, Side}));

    // Within a walk: the first polygon handed out, then the model changed
    // before the next is asked for.
    LONG reference = 0;
    TESSARO_GETGEOMETRY(7, 0, &reference);
    Symbol(exteriorWall, "SURFACE-TYPE", Roof, 3);
    TESSARO_GETGEOMETRY(7, 0, &reference);
    EXPECT_EQ(reference, Side);
    EXPECT_EQ(TESSARO_GETGEOMETRY(7, 1, &reference), nullptr);
    EXPECT_EQ(reference, 0);

    // A polygon recomputed is handed out as it now is.
    std::vector<Point> before = PointsOf(TESSARO_GETGEOMETRY(7, 0, &reference));
    Number(space, "HEIGHT", East, 8);
    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    std::vector<Point> after = PointsOf(TESSARO_GETGEOMETRY(7, 0, &reference));
    EXPECT_THAT(after, IsPolygon(PolygonOf(7, Side)));
    EXPECT_THAT(after, testing::Not(IsPolygon(before)));

    // Components created and deleted.
    EXPECT_EQ(WalkOf(4), (References{Front, Roof}));
    ASSERT_GT(VYNCREATEOBJECT(exteriorWall, East, "East Back"), 0);
    EXPECT_EQ(WalkOf(4).size(), 3u);
    ASSERT_EQ(DELETEVYNCOMPONENT(exteriorWall, Front), 0);
    EXPECT_EQ(WalkOf(4).size(), 2u);
}

TEST_F(SmallBuilding, LookupsByReferenceAreBoundsChecked)
{
    auto* block = static_cast<std::byte*>(TESSARO_GETGEOMETRYBYREFIDX(4, Front - 1, 0));
    ASSERT_NE(block, nullptr);
    LONG cell = TESSARO_GETGEOMETRYPTRBYREFIDX(4, Front - 1, 0);
    EXPECT_EQ(block, work + 4 * std::size_t(cell));
    struct Case {
        SHORT kind;
        LONG referenceIndex;
        LONG slot;
    };
    const Case outside[] = {{4, 0, 0},          {4, -1, 0},         {18, Front - 1, 0},
                            {-1, Front - 1, 0}, {4, Front - 1, -1}, {4, Front - 1, 5},
                            {4, 5, 0},          {4, 0x7FFFFFF0, 0}, {4, Front - 1, 0x10000}};
    for (const Case& c : outside) {
        EXPECT_EQ(TESSARO_GETGEOMETRYPTRBYREFIDX(c.kind, c.referenceIndex, c.slot), 0)
            << c.kind << " " << c.referenceIndex << " " << c.slot;
        EXPECT_EQ(TESSARO_GETGEOMETRYBYREFIDX(c.kind, c.referenceIndex, c.slot), nullptr);
    }

    // A block whose points run out of the processor's memory, or that still
    // holds the required-value marker, is withheld; an empty one is not.
    std::int32_t n = LoadInt32(block);
    StoreInt32(block, 0x7FFFFFFF);
    EXPECT_EQ(TESSARO_GETGEOMETRYBYREFIDX(4, Front - 1, 0), nullptr);
    StoreInt32(block, n);
    StoreFloat(block + 4 + 12 * 2 + 8, ValueRequired);
    EXPECT_EQ(TESSARO_GETGEOMETRYBYREFIDX(4, Front - 1, 0), nullptr);
    LONG reference = 0;
    EXPECT_EQ(TESSARO_GETGEOMETRY(4, 0, &reference), nullptr);
    EXPECT_EQ(reference, Front) << "the component is handed out all the same";
    StoreInt32(block, 0);
    EXPECT_EQ(TESSARO_GETGEOMETRYBYREFIDX(4, Front - 1, 0), block);
}

// A component's recalculation after the model changed works out the whole
// model's geometry: the component with what stands on it, and what the
// change moved elsewhere (the floor, the other space's door) too.
TEST_F(SmallBuilding, AComponentsRecalculationPlacesWhatTheChangeMovedElsewhereToo)
{
    Number(space, "HEIGHT", West, 12);
    Number(floor, "Z", F, 0);
    VYNRECALCGEOMETRYOBJECT(space, West);
    EXPECT_THAT(StoredPolygonOf(Front),
                IsPolygon(std::vector<Point>{{10, 5, 0}, {10, -10, 0}, {10, -10, 12}, {10, 5, 12}}));
    EXPECT_THAT(StoredPolygonOf(Pane),
                IsPolygon(std::vector<Point>{{10, 3, 3}, {10, -1, 3}, {10, -1, 8}, {10, 3, 8}}));
    EXPECT_EQ(StoredPolygonOf(F)[0].z, 0);
    EXPECT_THAT(StoredPolygonOf(Entry),
                IsPolygon(std::vector<Point>{{30, -20, 0}, {30, -17, 0}, {30, -17, 7}, {30, -20, 7}}));
}

// Once the whole model's geometry has been worked out it follows the
// model's content, whichever export changed it: whatever asks for a
// polygon gets it where the model now puts it, and the views' count of
// geometry changes moves exactly when what the geometry gives them moved.
TEST_F(SmallBuilding, TheGeometryFollowsTheContentAndItsCountMovesWhenAPolygonMoves)
{
    auto count = [] { return tessaro::internal::TessaroGeometryChanges(); };
    LONG back = 0;
    const struct {
        const char* road;
        std::function<void()> change;
        bool moves;
    } roads[] = {
        {"a coordinate", [&] { Number(door, "X", Entry, 6); }, true},
        {"the same coordinate again", [&] { Number(door, "X", Entry, 6); }, false},
        {"a value the geometry does not read", [&] { Number(window, "FRAME-WIDTH", Pane, 5); }, false},
        {"a coordinate stored and rolled back",
         [&] {
             Number(floor, "Z", F, 9);
             TESSAROINSTALLVALUES(0);
         },
         false},
        {"a parent chosen", [&] { ASSERT_EQ(VYNREASSIGNCHILD(Pane, Reference(Side).Symbol()), 1); }, true},
        {"a component created",
         [&] {
             back = VYNCREATEOBJECT(door, Side, "Back");
             Number(door, "X", back, 10);
             Number(door, "WIDTH", back, 2);
             Number(door, "HEIGHT", back, 2);
         },
         true},
        {"a component deleted", [&] { ASSERT_EQ(DELETEVYNCOMPONENT(door, back), 0); }, true},
        {"the geometry recalculated", [] { VYNRECALCGEOMETRY(); }, false},
    };
    for (const auto& each : roads) {
        SCOPED_TRACE(each.road);
        const std::uint64_t before = count();
        each.change();
        TESSAROINSTALLVALUES(1); // each change kept, as the editor's commit keeps it
        EXPECT_EQ(count() != before, each.moves);
        const std::uint64_t after = count();
        EXPECT_EQ(count(), after) << "asked again with nothing changed";
    }
    // The door and the window where the model now puts them, with no
    // recalculation asked for.
    EXPECT_THAT(StoredPolygonOf(Entry),
                IsPolygon(std::vector<Point>{{30, -19, 3}, {30, -16, 3}, {30, -16, 10}, {30, -19, 10}}));
    ASSERT_FALSE(PolygonOf(12, Pane).empty());
    EXPECT_NEAR(PolygonOf(12, Pane)[0].x, 30, 1e-4) << "on the east side";
}

// Geometry owed since a load is worked out for the whole model by whatever
// first asks for a polygon, a count, a geometry slot or one component's
// recalculation, and not before.
TEST_F(SmallBuilding, OwedGeometryIsWorkedOutWhenFirstAskedFor)
{
    struct Case {
        const char* asking;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"a count", [] { TESSARO_GETNUMOBJECTS(13); }},
        {"a polygon of a kind", [] { TESSARO_GETGEOMETRY(13, 0, nullptr); }},
        {"a slot", [&] { TESSARO_GETGEOMETRYPTRBYREFIDX(13, Entry - 1, 0); }},
        {"a polygon of a component", [&] { TESSARO_GETGEOMETRYBYREFIDX(13, Entry - 1, 0); }},
        {"a geometry slot of its storage", [&] { VYNGETAAPTRVIANSAVE(door, 0, Entry, 0); }},
        {"another component's recalculation", [&] { VYNRECALCGEOMETRYOBJECT(space, West); }},
    };
    float z = 3;
    for (const Case& c : cases) {
        Number(floor, "Z", F, ++z);
        tessaro::internal::TessaroRecalculateGeometryWhenAsked();
        ASSERT_EQ(StoredPolygonOf(Entry).size(), 4u);
        EXPECT_EQ(StoredPolygonOf(Entry)[0].z, z - 1) << c.asking << ": worked out before it was asked for";
        c.ask();
        EXPECT_THAT(
            StoredPolygonOf(Entry),
            IsPolygon(std::vector<Point>{{30, -20, z}, {30, -17, z}, {30, -17, z + 7}, {30, -20, z + 7}}))
            << c.asking;
    }
}

// What is owed is dropped by a whole recalculation and by a model read in
// place of this one: asking then writes nothing.
TEST_F(SmallBuilding, OwedGeometryGoesWithAWholeRecalculationOrANewModel)
{
    const std::function<void()> settles[] = {[] { VYNRECALCGEOMETRY(); },
                                             [] { READQENVYNINPUTFILE(0, 1, 0, 0); }};
    for (const auto& settle : settles) {
        tessaro::internal::TessaroRecalculateGeometryWhenAsked();
        settle();
        const std::uint64_t changes = tessaro::internal::TessaroModelChanges();
        TESSARO_GETNUMOBJECTS(13);
        EXPECT_EQ(tessaro::internal::TessaroModelChanges(), changes);
    }
}

TEST_F(SmallBuilding, ComponentsWithoutGeometryAreListedAndSkipped)
{
    LONG outline = VYNCREATEOBJECT(polygon, 0, "Sliver");
    Number(polygon, "V1", outline, 0, 0);
    Number(polygon, "V1", outline, 0, 1);
    Number(polygon, "V2", outline, 10, 0);
    Number(polygon, "V2", outline, 0, 1);
    Names(space, "POLYGON", East, outline);
    Number(window, "WIDTH", Pane, 40);
    LONG flat = VYNCREATEOBJECT(polygon, 0, "Flat");
    for (int v = 1; v <= 3; ++v) {
        std::string name = "V" + std::to_string(v);
        Number(polygon, name.c_str(), flat, float(v), 0);
        Number(polygon, name.c_str(), flat, float(2 * v), 1);
    }
    Names(floor, "POLYGON", F, flat);

    EXPECT_EQ(VYNRECALCGEOMETRY(), 8);
    std::vector<std::pair<LONG, std::string>> expected = {
        {F, "Level 1: no geometry: its outline has no area"},
        {West, "West: no geometry: what it stands on has no geometry"},
        {East, "East: no geometry: its polygon has fewer than 3 vertices"},
        {Front, "West Front: no geometry: what it stands on has no geometry"},
        {Roof, "West Roof: no geometry: what it stands on has no geometry"},
        {Side, "East Side: no geometry: what it stands on has no geometry"},
        {Pane, "Pane: no geometry: what it stands on has no geometry"},
        {Entry, "Entry: no geometry: what it stands on has no geometry"}};
    EXPECT_EQ(GeometryErrors(), expected);
    EXPECT_EQ(TESSARO_GETGEOMETRYPTRBYREFIDX(0, F - 1, 0), 0);
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(1), 2) << "counted all the same, without polygons";
    EXPECT_EQ(TESSARO_GETGEOMETRY(1, 0, nullptr), nullptr);

    // With the floor mended, only the window that is wider than its wall and
    // the space with two vertices (and what stands on it) are left out.
    Undefine(floor, "POLYGON", F);
    EXPECT_EQ(VYNRECALCGEOMETRY(), 4);
    expected = {{East, "East: no geometry: its polygon has fewer than 3 vertices"},
                {Side, "East Side: no geometry: what it stands on has no geometry"},
                {Pane, "Pane: no geometry: it does not fit on its wall"},
                {Entry, "Entry: no geometry: what it stands on has no geometry"}};
    EXPECT_EQ(GeometryErrors(), expected);
    EXPECT_NE(TESSARO_GETGEOMETRYPTRBYREFIDX(4, Front - 1, 0), 0);
}

// A window fits its wall (15 by 10) with its corners inside it or on its
// edges, or outside them by no more than a ten-thousandth.
TEST_F(SmallBuilding, AWindowFitsItsWallUpToItsEdges)
{
    struct Case {
        float x, y;
        bool fits;
    };
    const Case cases[] = {{0, 0, true},       {11, 5, true},      {2, -0.00005f, true}, {11.00005f, 3, true},
                          {2, -0.01f, false}, {11.01f, 3, false}, {-0.01f, 5, false},   {2, 5.01f, false}};
    for (const Case& c : cases) {
        Number(window, "X", Pane, c.x);
        Number(window, "Y", Pane, c.y);
        EXPECT_EQ(VYNRECALCGEOMETRY(), c.fits ? 0 : 1) << c.x << ", " << c.y;
        EXPECT_EQ(TESSARO_GETGEOMETRYPTRBYREFIDX(12, Pane - 1, 0) != 0, c.fits) << c.x << ", " << c.y;
    }
}

TEST_F(Geometry, ShadesStandInTheBuildingOrOnTheSite)
{
    LONG site = VYNCREATEOBJECT(CommandIndex("BUILD-PARAMETERS"), 0, "Building");
    Number(CommandIndex("BUILD-PARAMETERS"), "X-REF", site, 100);
    Number(CommandIndex("BUILD-PARAMETERS"), "AZIMUTH", site, 90);
    LONG shades[2] = {VYNCREATEOBJECT(CommandIndex("BUILDING-SHADE"), 0, "Awning"),
                      VYNCREATEOBJECT(CommandIndex("FIXED-SHADE"), 0, "Tree")};
    for (LONG shade : shades) {
        int c = GETVYNCOMMANDFROMREFERENCE(shade);
        Number(c, "Y", shade, -10);
        Number(c, "AZIMUTH", shade, 180);
        Number(c, "WIDTH", shade, 6);
        Number(c, "HEIGHT", shade, 4);
    }
    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    // Facing south, 10 south of the origin.
    EXPECT_THAT(PolygonOf(2, shades[0]),
                IsPolygon(std::vector<Point>{{0, -10, 0}, {6, -10, 0}, {6, -10, 4}, {0, -10, 4}}));
    // The same on the site, where the building stands 100 east, turned a
    // quarter clockwise.
    EXPECT_THAT(PolygonOf(3, shades[1]),
                IsPolygon(std::vector<Point>{{10, -100, 0}, {10, -94, 0}, {10, -94, 4}, {10, -100, 4}}));
}
