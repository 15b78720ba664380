// Regions: what is filled is what PtInRegion accepts; combining, framing, clipping.
#include "Canvas.h"

#include "win/clipregion.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

struct RegionCase {
    const char* name;
    std::function<HRGN()> make;
};

HRGN StarWithHole()
{
    HRGN outer = CreateEllipticRgn(2, 3, 37, 30);
    HRGN hole = CreateRoundRectRgn(10, 10, 28, 22, 6, 6);
    HRGN bar = CreateRectRgn(0, 14, 40, 18);
    CombineRgn(outer, outer, hole, RGN_DIFF);
    CombineRgn(outer, outer, bar, RGN_XOR);
    DeleteObject(hole);
    DeleteObject(bar);
    return outer;
}

class GdiRegionFill : public ::testing::TestWithParam<RegionCase> {};

TEST_P(GdiRegionFill, FilledPixelsAreExactlyThePointsInTheRegion)
{
    HRGN region = GetParam().make();
    ASSERT_TRUE(region);
    Canvas canvas(40, 40);
    HBRUSH brush = CreateSolidBrush(Black);
    ASSERT_TRUE(FillRgn(canvas.dc, region, brush));
    RECT box;
    ASSERT_NE(GetRgnBox(region, &box), NULLREGION);
    for (int y = box.top - 1; y <= box.bottom; ++y)
        for (int x = box.left - 1; x <= box.right; ++x) {
            if (x < 0 || y < 0 || x >= 40 || y >= 40)
                continue;
            ASSERT_EQ(canvas.At(x, y) == Black, PtInRegion(region, x, y) != 0)
                << GetParam().name << " at " << x << "," << y << "\n"
                << canvas.Picture();
        }
    DeleteObject(brush);
    DeleteObject(region);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GdiRegionFill,
    ::testing::Values(RegionCase{"rect", [] { return CreateRectRgn(3, 4, 20, 30); }},
                      RegionCase{"ellipse", [] { return CreateEllipticRgn(1, 2, 38, 27); }},
                      RegionCase{"round rect", [] { return CreateRoundRectRgn(2, 2, 35, 30, 12, 9); }},
                      RegionCase{"polygon",
                                 [] {
                                     POINT p[] = {Pt(20, 1), Pt(32, 38), Pt(1, 14), Pt(39, 14), Pt(8, 38)};
                                     return CreatePolygonRgn(p, 5, WINDING);
                                 }},
                      RegionCase{"combined", StarWithHole}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

// An outline of four corners along the axes fills what the same outline
// with one more point on its first side fills: as a region and drawn, in
// both fill modes, from any corner and in either direction, closed or not,
// partly off the surface or without width or height.
TEST(GdiRegions, RectangularOutlinesFillLikeAnyOutline)
{
    struct Case {
        const char* name;
        std::vector<POINT> corners;
    };
    const Case cases[] = {
        {"clockwise", {Pt(3, 4), Pt(20, 4), Pt(20, 30), Pt(3, 30)}},
        {"anticlockwise from a vertical side", {Pt(20, 30), Pt(20, 4), Pt(3, 4), Pt(3, 30)}},
        {"closed", {Pt(3, 4), Pt(20, 4), Pt(20, 30), Pt(3, 30), Pt(3, 4)}},
        {"off the surface", {Pt(-5, -6), Pt(50, -6), Pt(50, 12), Pt(-5, 12)}},
        {"no width", {Pt(7, 4), Pt(7, 4), Pt(7, 30), Pt(7, 30)}},
        {"no height", {Pt(3, 9), Pt(20, 9), Pt(20, 9), Pt(3, 9)}},
    };
    for (const Case& c : cases)
        for (int mode : {ALTERNATE, WINDING}) {
            std::vector<POINT> split = c.corners;
            split.insert(split.begin() + 1,
                         Pt((c.corners[0].x + c.corners[1].x) / 2, (c.corners[0].y + c.corners[1].y) / 2));
            HRGN corners = CreatePolygonRgn(c.corners.data(), static_cast<int>(c.corners.size()), mode);
            HRGN general = CreatePolygonRgn(split.data(), static_cast<int>(split.size()), mode);
            ASSERT_TRUE(corners && general) << c.name;
            EXPECT_TRUE(EqualRgn(corners, general)) << c.name << " in mode " << mode;
            DeleteObject(corners);
            DeleteObject(general);

            Canvas drawn(40, 40), expected(40, 40);
            for (auto [canvas, outline] :
                 {std::pair{&drawn, &c.corners}, std::pair{&expected, &std::as_const(split)}}) {
                SelectObject(canvas->dc, GetStockObject(NULL_PEN));
                SelectObject(canvas->dc, GetStockObject(BLACK_BRUSH));
                SetPolyFillMode(canvas->dc, mode);
                Polygon(canvas->dc, outline->data(), static_cast<int>(outline->size()));
            }
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << c.name << " at " << x << "," << y << "\n"
                                                                 << drawn.Picture() << "\n"
                                                                 << expected.Picture();
        }
}

TEST(GdiRegions, CombineOffsetAndCompare)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode, kind;
        int x, y;
        bool inside;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, 7, 7, true},   {RGN_AND, SIMPLEREGION, 2, 2, false},
        {RGN_OR, COMPLEXREGION, 2, 2, true},   {RGN_OR, COMPLEXREGION, 12, 2, false},
        {RGN_XOR, COMPLEXREGION, 7, 7, false}, {RGN_XOR, COMPLEXREGION, 12, 12, true},
        {RGN_DIFF, COMPLEXREGION, 2, 2, true}, {RGN_DIFF, COMPLEXREGION, 7, 7, false},
        {RGN_COPY, SIMPLEREGION, 9, 9, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.kind) << c.mode;
        EXPECT_EQ(PtInRegion(result, c.x, c.y) != 0, c.inside) << c.mode;
    }
    // Two ways to the same point set give equal regions.
    HRGN split = CreateRectRgn(0, 0, 10, 5);
    HRGN lower = CreateRectRgn(0, 5, 10, 10);
    CombineRgn(split, split, lower, RGN_OR);
    EXPECT_TRUE(EqualRgn(split, a));
    EXPECT_EQ(OffsetRgn(split, 3, 4), SIMPLEREGION);
    EXPECT_FALSE(EqualRgn(split, a));
    EXPECT_TRUE(PtInRegion(split, 12, 13));
    RECT probe = Rc(12, 13, 20, 20);
    EXPECT_TRUE(RectInRegion(split, &probe));
    probe = Rc(13, 0, 20, 4);
    EXPECT_FALSE(RectInRegion(split, &probe));
    EXPECT_EQ(CombineRgn(result, a, HRGN(), RGN_AND), ERROR);
    for (HRGN r : {a, b, result, split, lower})
        DeleteObject(r);
}

TEST(GdiRegions, FrameRgnWithAWidth)
{
    Canvas canvas(20, 20);
    HRGN region = CreateRectRgn(2, 3, 18, 17);
    HBRUSH brush = CreateSolidBrush(Black);
    ASSERT_TRUE(FrameRgn(canvas.dc, region, brush, 3, 2));
    EXPECT_EQ(canvas.At(2, 10), Black);
    EXPECT_EQ(canvas.At(4, 10), Black);
    EXPECT_EQ(canvas.At(5, 10), White);
    EXPECT_EQ(canvas.At(17, 10), Black);
    EXPECT_EQ(canvas.At(15, 10), Black);
    EXPECT_EQ(canvas.At(14, 10), White);
    EXPECT_EQ(canvas.At(10, 4), Black);
    EXPECT_EQ(canvas.At(10, 5), White);
    EXPECT_EQ(canvas.At(10, 15), Black);
    EXPECT_EQ(canvas.At(10, 14), White);
    EXPECT_EQ(canvas.At(1, 10), White);
    EXPECT_FALSE(FrameRgn(canvas.dc, region, brush, 0, 2));
    DeleteObject(brush);
    DeleteObject(region);
}

TEST(GdiRegions, InvertRgnTwiceRestores)
{
    Canvas canvas(20, 20, Blue);
    HRGN region = CreateEllipticRgn(0, 0, 20, 15);
    InvertRgn(canvas.dc, region);
    EXPECT_EQ(canvas.At(10, 7), RGB(255, 255, 0));
    InvertRgn(canvas.dc, region);
    for (COLORREF p : canvas.Pixels())
        ASSERT_EQ(p, Blue);
    DeleteObject(region);
}

TEST(GdiClipping, ClipRectanglesAndRegionsLimitDrawing)
{
    Canvas canvas(20, 20);
    EXPECT_EQ(IntersectClipRect(canvas.dc, 2, 2, 18, 18), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(canvas.dc, 8, 8, 12, 12), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 18);
    canvas.Fill(Black);
    EXPECT_EQ(canvas.At(1, 1), White);
    EXPECT_EQ(canvas.At(2, 2), Black);
    EXPECT_EQ(canvas.At(10, 10), White);
    EXPECT_EQ(canvas.At(17, 17), Black);
    EXPECT_FALSE(PtVisible(canvas.dc, 10, 10));
    EXPECT_TRUE(PtVisible(canvas.dc, 3, 3));

    // A selected region is copied: changing it afterwards changes nothing.
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(SelectClipRgn(canvas.dc, region), SIMPLEREGION);
    OffsetRgn(region, 10, 10);
    canvas.Fill(Red);
    EXPECT_EQ(canvas.At(4, 4), Red);
    EXPECT_EQ(canvas.At(12, 12), Black);
    EXPECT_EQ(SelectClipRgn(canvas.dc, HRGN()), SIMPLEREGION);
    canvas.Fill(White);
    EXPECT_EQ(canvas.At(12, 12), White);
    DeleteObject(region);
}

TEST(GdiClipping, GetClipRgnCopiesOnlyTheRegionTheProgramSelected)
{
    Canvas canvas(20, 20);
    HRGN copy = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetClipRgn(canvas.dc, copy), 0) << "nothing selected: the surface's bounds are not a region";
    IntersectClipRect(canvas.dc, 2, 3, 12, 14);
    ASSERT_EQ(GetClipRgn(canvas.dc, copy), 1);
    RECT box;
    GetRgnBox(copy, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.right, 12);
    EXPECT_EQ(box.bottom, 14);
    SelectClipRgn(canvas.dc, HRGN());
    EXPECT_EQ(GetClipRgn(canvas.dc, copy), 0);
    EXPECT_EQ(GetClipRgn(HDC(), copy), -1);
    EXPECT_EQ(GetClipRgn(canvas.dc, HRGN()), -1);
    DeleteObject(copy);
}

} // namespace
