// Regions: what is filled is what PtInRegion accepts; combining, framing, clipping.
#include "Canvas.h"

#include <functional>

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

} // namespace
