// The camera placed from the view settings, the outline test of picking,
// picking known facets of the sample building in 3-D and in plan, and what
// the render modes put on the screen.
#include "PrismaFixture.h"
#include "harness/headless.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ::testing::UnorderedElementsAre;

TEST(Camera, TheEyeCirclesTheTargetByAzimuthAndElevation)
{
    prisma::Scene& scene = prisma::TheScene();
    struct Case {
        SHORT azimuth, elevation, distance, north;
        double tx, ty, tz; // target
        Fixed x, y, z;     // eye
    };
    const Case cases[] = {
        {0, 90, 100, 0, 10, 0, 20, 10 * FixedOne, 0, 120 * FixedOne},             // +z side of the target
        {90, 90, 100, 0, 10, 0, 20, 110 * FixedOne, 0, 20 * FixedOne},            // +x side
        {45, 0, 100, 0, 10, 5, 20, 10 * FixedOne, 105 * FixedOne, 20 * FixedOne}, // straight above
        {120, 90, 100, 30, 10, 0, 20, 110 * FixedOne, 0, 20 * FixedOne},          // o = 0 again
        {-90, 90, 100, 0, 10.5, 0, 20, -89 * FixedOne, 0, 20 * FixedOne},         // o = 180; -89.5 truncated
        {90, 90, 32000, 0, 16000, 0, 0, INT_MAX, 0, 0}, // beyond 16.16: saturated, not wrapped
    };
    for (const Case& c : cases) {
        _SETPT3D(&scene.target, c3d::ToFixed(c.tx), c3d::ToFixed(c.ty), c3d::ToFixed(c.tz));
        THREEDSETCONTROLDATA(50, 30, 100, 12, c.azimuth, c.elevation, c.distance, 0, 1, c.north);
        EXPECT_EQ(scene.eye.x, c.x) << c.azimuth << " " << c.elevation << " " << c.north;
        EXPECT_EQ(scene.eye.y, c.y) << c.azimuth << " " << c.elevation << " " << c.north;
        EXPECT_EQ(scene.eye.z, c.z) << c.azimuth << " " << c.elevation << " " << c.north;
    }
    EXPECT_EQ(scene.zoom, 12 * FixedOne);
    EXPECT_EQ(scene.north, 0);
    EXPECT_EQ(scene.renderMode, 1);
    EXPECT_EQ(scene.blackBackground, 0);
}

// A back-reference record with the outline given, closed.
std::vector<std::byte> Record(std::vector<POINT> outline)
{
    outline.push_back(outline.front());
    std::vector<std::byte> record(c3d::backref::Size(static_cast<int>(outline.size())));
    c3d::StoreInt16(record.data() + c3d::backref::PointCount, static_cast<std::int16_t>(outline.size()));
    for (std::size_t i = 0; i < outline.size(); ++i) {
        c3d::StoreInt16(record.data() + c3d::backref::Points + 4 * i, outline[i].x);
        c3d::StoreInt16(record.data() + c3d::backref::Points + 4 * i + 2, outline[i].y);
    }
    return record;
}

TEST(HitPolygon, CountsCrossingsAndVerticesOnThePointsLine)
{
    const auto square = Record({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto arrow = Record({{0, 0}, {10, 5}, {0, 10}}); // its tip on the line y = 5
    const auto notch = Record({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
    struct Case {
        const std::vector<std::byte>* record;
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {&square, 5, 5, true}, {&square, 11, 5, false}, {&square, -1, 5, false}, {&square, 5, 11, false},
        {&square, 5, 0, true}, {&arrow, 5, 5, true},    {&arrow, -5, 5, false},  {&arrow, 12, 5, false},
        {&notch, 5, 3, true},  {&notch, 5, 7, false},   {&notch, -3, 5, false},  {&notch, 8, 7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prisma::IsPointInHitPolygon(c.x, c.y, c.record->data()), c.inside) << c.x << ", " << c.y;
}

class Picking : public PrismaFixture {
protected:
    void SetUp() override
    {
        PrismaFixture::SetUp();
        window = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_TRUE(window);
        program.PumpUntilIdle();
        context.Attach(GetDC(window));
        dc = &context;
    }
    void TearDown() override
    {
        ReleaseDC(window, context.Detach());
        DestroyWindow(window);
        PrismaFixture::TearDown();
    }

    // The first polygon of a category: its reference, centre and horizontal
    // normal in the scene's axes.
    struct Polygon {
        LONG reference = 0;
        double centre[3] = {0, 0, 0};
        double nx = 0, nz = 0;
    };
    static Polygon First(SHORT category)
    {
        Polygon polygon;
        const auto* block =
            static_cast<const std::byte*>(TESSARO_GETGEOMETRY(category, 0, &polygon.reference));
        std::int32_t n = block ? c3d::LoadInt32(block) : 0;
        std::vector<std::array<double, 3>> points;
        for (std::int32_t v = 0; v < n; ++v) {
            float xyz[3];
            std::memcpy(xyz, block + 4 + 12 * v, 12);
            points.push_back({xyz[0], xyz[2], xyz[1]});
            for (int k = 0; k < 3; ++k)
                polygon.centre[k] += points.back()[std::size_t(k)] / n;
        }
        if (n >= 3) {
            // The horizontal normal from two horizontal-ish edges' cross product.
            double ax = points[1][0] - points[0][0], az = points[1][2] - points[0][2];
            double length = std::hypot(ax, az);
            polygon.nx = -az / length;
            polygon.nz = ax / length;
        }
        // Outwards: away from the building's centre, where the set-up put
        // the target.
        double dx = polygon.centre[0] - c3d::FromFixed(Scene().target.x);
        double dz = polygon.centre[2] - c3d::FromFixed(Scene().target.z);
        if (polygon.nx * dx + polygon.nz * dz < 0) {
            polygon.nx = -polygon.nx;
            polygon.nz = -polygon.nz;
        }
        return polygon;
    }
    // The direction of the eye seen from the polygon, outside, in degrees.
    static int Outside(const Polygon& polygon)
    {
        return static_cast<int>(std::lround(std::atan2(polygon.nz, polygon.nx) * 180 / 3.14159265));
    }

    // Looks at `target` from the given direction (degrees in the scene's
    // x-z plane; elevation 0 looks down), draws, and picks the centre.
    std::vector<LONG> PickCentre(const double target[3], int o, SHORT elevation, SHORT maximum = 10,
                                 SHORT mode = 0)
    {
        _SETPT3D(&Scene().target, c3d::ToFixed(target[0]), c3d::ToFixed(target[1]), c3d::ToFixed(target[2]));
        THREEDSETCONTROLDATA(50, 30, 100, 40, static_cast<SHORT>(90 - o), elevation, 20, 1, mode, 0);
        RECT rect{0, 0, 200, 200};
        THREEDDRAW(dc, &rect);
        POINT centre{100, 100};
        std::vector<LONG> references(std::size_t(maximum), -7);
        SHORT found = THREEDSELECTPOINT(dc, &centre, maximum, references.data());
        references.resize(std::size_t(std::max<SHORT>(found, 0)));
        return references;
    }

    harness::HeadlessProgram program;
    HWND window;
    CDC context;
    CDC* dc = nullptr;
};

// Looking straight at a window from outside: the window and its wall are
// nearest, both under the point; the maximum bounds what is returned.
TEST_F(Picking, AWindowAndItsWallIn3D)
{
    ASSERT_EQ(THREEDSETUPDATA(), 1);
    Polygon window = First(12);
    ASSERT_GT(window.reference, 0);
    const LONG wall = GETVYNPARENTREFIDX(window.reference);
    const int o = Outside(window);
    std::vector<LONG> references = PickCentre(window.centre, o, 90);
    ASSERT_GE(references.size(), 2u);
    EXPECT_THAT(std::vector<LONG>(references.begin(), references.begin() + 2),
                UnorderedElementsAre(window.reference, wall));
    EXPECT_EQ(PickCentre(window.centre, o, 90, 1).size(), 1u);

    // After a reset the old scene's back references are gone until the next
    // drawing.
    THREEDRESETDATA();
    POINT centre{100, 100};
    LONG reference = -7;
    EXPECT_EQ(THREEDSELECTPOINT(dc, &centre, 1, &reference), 0);
    EXPECT_EQ(reference, -7);
}

// A floor plan seen from above: the chosen space alone under the point.
TEST_F(Picking, AKnownSpaceInPlan)
{
    sample::PlanTree tree(sample::FirstFloor());
    ASSERT_EQ(THREEDSETUPFLOORPLANDATA(1, 0, -1, -1, 0, 0, tree.Floor()), 1);
    Polygon space = First(1);
    ASSERT_EQ(space.reference, tree.Floor()->spaces[0].reference);
    EXPECT_EQ(PickCentre(space.centre, 0, 0), std::vector<LONG>{space.reference});
}

// The outline collection has no reference tables: a pick highlights its
// facet but writes no reference.
TEST_F(Picking, TheOutlineHighlightsButNamesNothing)
{
    ASSERT_EQ(THREEDSETUPDATA(), 1);
    Polygon wall = First(4);
    _SETPT3D(&Scene().target, c3d::ToFixed(wall.centre[0]), c3d::ToFixed(wall.centre[1]),
             c3d::ToFixed(wall.centre[2]));
    const int o = Outside(wall);
    THREEDSETCONTROLDATA(50, 30, 100, 40, static_cast<SHORT>(90 - o), 90, 20, 1, 0, 0);
    RECT rect{0, 0, 200, 200};
    THREEDOUTLINE(dc, &rect);
    POINT centre{100, 100};
    LONG references[3] = {-7, -7, -7};
    EXPECT_GE(THREEDSELECTPOINT(dc, &centre, 3, references), 1);
    EXPECT_EQ(references[0], -7);
}

// An outline whose collection could not be made beside a built scene is
// built by the next outline drawing, and drawn by it; the main collection
// stays as it was.
TEST_F(Picking, AnOutlineThatFailedToBuildIsBuiltByTheNextOutlineDrawing)
{
    ASSERT_EQ(THREEDSETUPDATA(), 1);
    std::byte* const built = Scene().mainCollection;
    // What a failed collection leaves behind.
    _DISPOSECOLLECTION(Scene().outlineCollection);
    Scene().outlineCollection = nullptr;
    // From above at 45 degrees and far enough to see the whole building.
    THREEDSETCONTROLDATA(50, 30, 100, 40, 30, 45, 400, 1, 0, 0);
    RECT rect{0, 0, 200, 200};
    ASSERT_EQ(THREEDOUTLINE(dc, &rect), 1);
    ASSERT_TRUE(Scene().outlineCollection);
    EXPECT_EQ(Scene().mainCollection, built);
    const auto outline = c3d::internal::GroupFacets(
        static_cast<C3DHandle>(c3d::LoadInt32(Scene().outlineCollection + c3d::CollectionGroups)));
    EXPECT_EQ(outline.size(), Objects(4).size());
    EXPECT_TRUE(_GETBACKREFLIST()) << "the rebuilt outline is drawn";
}

// Filled in mode 0 the window's colour is at the centre; the wire frame
// fills nothing, so the background shows there.
TEST_F(Picking, TheWireFrameLeavesTheBackgroundBetweenEdges)
{
    ASSERT_EQ(THREEDSETUPDATA(), 1);
    Polygon window = First(12);
    const int o = Outside(window);
    // Inside the window, off the compass rose's arms (which cross at the
    // centre) and off the edges of the window seen through the building.
    PickCentre(window.centre, o, 90, 1, 0);
    EXPECT_EQ(program.PixelAt(110, 103), RGB(6, 12, 18)) << "entry 12's fill, halved";
    PickCentre(window.centre, o, 90, 1, -1);
    EXPECT_EQ(program.PixelAt(110, 103), RGB(0, 0, 0)) << "the black background";
}

// The compass rose's arms run through the target, which the camera aims at:
// drawn, each is a straight line through the picture's centre, also where
// it reaches behind the eye (in the sample's own view, from 250 units at 80
// degrees, one arm passes below and behind the eye).
TEST_F(Picking, TheCompassRosesArmsRunThroughTheTarget)
{
    ASSERT_EQ(THREEDSETUPDATA(), 1);
    struct Case {
        SHORT viewAngle, azimuth, elevation, distance, north;
    };
    const Case cases[] = {
        {40, 30, 45, 3000, 0}, // the whole rose ahead of the eye
        {10, 10, 80, 250, 15}, // the sample's view
        {40, 120, 85, 300, 0}, // nearly level, an arm under the eye
    };
    const COLORREF grey = RGB(192, 192, 192);
    for (const Case& c : cases) {
        THREEDSETCONTROLDATA(50, 30, 100, c.viewAngle, c.azimuth, c.elevation, c.distance, 1, -1, c.north);
        RECT rect{0, 0, 200, 200};
        THREEDDRAW(dc, &rect);
        std::vector<POINT> arms;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (program.PixelAt(x, y) == grey)
                    arms.push_back({static_cast<std::int16_t>(x - 100), static_cast<std::int16_t>(y - 100)});
        // One arm's line runs through the grey pixel farthest from the
        // centre, the other's through the farthest that the first leaves.
        auto off = [](POINT p, POINT line) {
            return std::abs(double(p.x) * line.y - double(p.y) * line.x) / std::hypot(line.x, line.y);
        };
        auto farthest = [&](auto leaves) {
            POINT found{0, 0};
            for (POINT p : arms)
                if (leaves(p) && std::hypot(p.x, p.y) > std::hypot(found.x, found.y))
                    found = p;
            return found;
        };
        const POINT first = farthest([](POINT) { return true; });
        const POINT second = farthest([&](POINT p) { return off(p, first) > 1.5; });
        int onFirst = 0, onSecond = 0, elsewhere = 0;
        for (POINT p : arms) {
            if (off(p, first) <= 1.5)
                ++onFirst;
            else if (off(p, second) <= 1.5)
                ++onSecond;
            else
                ++elsewhere;
        }
        const std::string row =
            std::to_string(c.azimuth) + " " + std::to_string(c.elevation) + " " + std::to_string(c.distance);
        EXPECT_GT(onFirst, 50) << row;
        EXPECT_GT(onSecond, 50) << row;
        EXPECT_EQ(elsewhere, 0) << row;
    }
}

} // namespace
