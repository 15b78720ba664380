// Lines, pens and shapes at known pixels.
#include "Canvas.h"

#include <string>

namespace {

struct LineCase {
    int x0, y0, x1, y1;
};

class GdiLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(GdiLines, DrawTheFirstPixelButNotTheLast)
{
    const LineCase c = GetParam();
    Canvas canvas(24, 24);
    MoveTo(canvas.dc, c.x0, c.y0);
    LineTo(canvas.dc, c.x1, c.y1);
    EXPECT_EQ(canvas.At(c.x0, c.y0), Black) << canvas.Picture();
    EXPECT_EQ(canvas.At(c.x1, c.y1), White) << canvas.Picture();
    // The pixel before the end, one step back towards the start, is drawn.
    int dx = c.x1 - c.x0, dy = c.y1 - c.y0;
    int steps = std::max(std::abs(dx), std::abs(dy));
    int bx = c.x1 - (dx > 0 ? 1 : dx < 0 ? -1 : 0) * (std::abs(dx) == steps ? 1 : 0);
    int by = c.y1 - (dy > 0 ? 1 : dy < 0 ? -1 : 0) * (std::abs(dy) == steps ? 1 : 0);
    if (std::abs(dx) == std::abs(dy) || dx == 0 || dy == 0) {
        EXPECT_EQ(canvas.At(bx, by), Black) << canvas.Picture();
    }
    // Exactly `steps` pixels are drawn, and the current position moved.
    int drawn = 0;
    for (COLORREF p : canvas.Pixels())
        drawn += p == Black;
    EXPECT_EQ(drawn, steps);
    EXPECT_EQ(MAKEPOINT(GetCurrentPosition(canvas.dc)).x, c.x1);
}

INSTANTIATE_TEST_SUITE_P(Directions, GdiLines,
                         ::testing::Values(LineCase{2, 5, 20, 5}, LineCase{20, 5, 2, 5},
                                           LineCase{5, 2, 5, 20}, LineCase{5, 20, 5, 2},
                                           LineCase{2, 2, 20, 20}, LineCase{20, 20, 2, 2},
                                           LineCase{2, 20, 20, 2}, LineCase{3, 4, 21, 9},
                                           LineCase{3, 4, 8, 22}, LineCase{21, 9, 3, 4}));

// Lines along a row or a column, in either direction: a clip rectangle
// keeps the pixels inside it, and a pen that inverts what it draws over
// leaves the canvas as it was when the line is drawn twice.
TEST(GdiLines, StraightLinesKeepTheClipAndTheMixMode)
{
    const LineCase cases[] = {{0, 6, 24, 6}, {23, 6, 1, 6}, {6, 0, 6, 24}, {6, 23, 6, 1}};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " + std::to_string(c.x1) + "," +
                     std::to_string(c.y1));
        Canvas canvas(24, 24);
        IntersectClipRect(canvas.dc, 3, 3, 15, 15);
        MoveTo(canvas.dc, c.x0, c.y0);
        LineTo(canvas.dc, c.x1, c.y1);
        // The pixels from the start up to the one before the end.
        const bool alongRow = c.y0 == c.y1;
        const int start = alongRow ? c.x0 : c.y0, end = alongRow ? c.x1 : c.y1;
        const int last = end + (end > start ? -1 : 1);
        const int low = std::min(start, last), high = std::max(start, last);
        int drawn = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const int along = alongRow ? x : y, across = alongRow ? y : x;
                const bool onLine = across == (alongRow ? c.y0 : c.x0) && along >= low && along <= high;
                const bool expected = onLine && x >= 3 && x < 15 && y >= 3 && y < 15;
                drawn += expected;
                ASSERT_EQ(canvas.At(x, y), expected ? Black : White) << x << "," << y;
            }
        EXPECT_EQ(drawn, 12);

        Canvas inverted(24, 24);
        SetROP2(inverted.dc, R2_NOT);
        for (int twice = 0; twice < 2; ++twice) {
            MoveTo(inverted.dc, c.x0, c.y0);
            LineTo(inverted.dc, c.x1, c.y1);
            if (twice == 0) {
                EXPECT_EQ(inverted.At(c.x0 == c.x1 ? c.x0 : 10, c.y0 == c.y1 ? c.y0 : 10), Black);
            }
        }
        for (COLORREF p : inverted.Pixels())
            ASSERT_EQ(p, White) << inverted.Picture();
    }
}

// Slanted lines, drawn by hand pixel by pixel: at each step along the
// longer axis the pixel nearest the true line, the last one left out; where
// the line passes exactly halfway between two pixels, the one farther from
// the start. A clip rectangle keeps just the pixels inside it, as drawn
// without it.
struct SlantCase {
    const char* what;
    POINT from, to;
    RECT clip; // empty: none
    const char* picture;
};

TEST(GdiLines, SlantedLinesMatchTheirDrawings)
{
    const SlantCase cases[] = {
        {"shallow, down and right",
         Pt(1, 1),
         Pt(8, 4),
         {},
         "..........\n"
         ".##.......\n"
         "...##.....\n"
         ".....##...\n"
         ".......#..\n"
         "..........\n"
         "..........\n"},
        {"the same, drawn back",
         Pt(8, 4),
         Pt(1, 1),
         {},
         "..........\n"
         "..#.......\n"
         "...##.....\n"
         ".....##...\n"
         ".......##.\n"
         "..........\n"
         "..........\n"},
        {"shallow, up and left",
         Pt(9, 5),
         Pt(0, 2),
         {},
         "..........\n"
         "..........\n"
         ".#........\n"
         "..###.....\n"
         ".....###..\n"
         "........##\n"
         "..........\n"},
        {"steep, up and right",
         Pt(2, 6),
         Pt(4, 0),
         {},
         "..........\n"
         "....#.....\n"
         "...#......\n"
         "...#......\n"
         "...#......\n"
         "..#.......\n"
         "..#.......\n"},
        {"steep, down and left",
         Pt(7, 0),
         Pt(5, 6),
         {},
         ".......#..\n"
         ".......#..\n"
         "......#...\n"
         "......#...\n"
         "......#...\n"
         ".....#....\n"
         "..........\n"},
        {"halfway at the third pixel",
         Pt(1, 1),
         Pt(5, 2),
         {},
         "..........\n"
         ".##.......\n"
         "...##.....\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"},
        {"shallow, clipped at both ends", Pt(1, 1), Pt(8, 4), Rc(3, 0, 7, 7),
         "..........\n"
         "..........\n"
         "...##.....\n"
         ".....##...\n"
         "..........\n"
         "..........\n"
         "..........\n"},
        {"steep upwards, clipped at both ends", Pt(2, 6), Pt(4, 0), Rc(0, 2, 10, 5),
         "..........\n"
         "..........\n"
         "...#......\n"
         "...#......\n"
         "...#......\n"
         "..........\n"
         "..........\n"},
    };
    for (const SlantCase& c : cases) {
        Canvas canvas(10, 7);
        if (c.clip.right > c.clip.left)
            IntersectClipRect(canvas.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        MoveTo(canvas.dc, c.from.x, c.from.y);
        LineTo(canvas.dc, c.to.x, c.to.y);
        EXPECT_EQ(canvas.Picture(), c.picture) << c.what;
    }
}

TEST(GdiPens, DottedPenGapsFollowTheBackgroundMode)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(20, 3, Blue);
        Selected pen(canvas.dc, CreatePen(PS_DOT, 1, Black));
        SetBkColor(canvas.dc, Red);
        SetBkMode(canvas.dc, mode);
        MoveTo(canvas.dc, 0, 1);
        LineTo(canvas.dc, 18, 1);
        COLORREF gap = mode == OPAQUE ? Red : Blue;
        // Three on, three off, from the first pixel.
        for (int x = 0; x < 18; ++x)
            EXPECT_EQ(canvas.At(x, 1), (x / 3) % 2 == 0 ? Black : gap) << "mode " << mode << " x " << x;
        EXPECT_EQ(canvas.At(18, 1), Blue);
    }
}

TEST(GdiPens, PolylineDrawsEveryVertexButTheLast)
{
    Canvas canvas(12, 12);
    POINT points[] = {Pt(1, 1), Pt(8, 1), Pt(8, 8), Pt(1, 8)};
    Polyline(canvas.dc, points, 4);
    EXPECT_EQ(canvas.At(1, 1), Black);
    EXPECT_EQ(canvas.At(8, 1), Black);
    EXPECT_EQ(canvas.At(8, 8), Black);
    EXPECT_EQ(canvas.At(2, 8), Black);
    EXPECT_EQ(canvas.At(1, 8), White);
}

TEST(GdiPens, WidePenCoversItsWidthAcrossTheLine)
{
    Canvas canvas(30, 30);
    Selected pen(canvas.dc, CreatePen(PS_SOLID, 5, Black));
    MoveTo(canvas.dc, 5, 15);
    LineTo(canvas.dc, 25, 15);
    for (int y = 13; y <= 17; ++y)
        EXPECT_EQ(canvas.At(15, y), Black) << y;
    EXPECT_EQ(canvas.At(15, 12), White);
    EXPECT_EQ(canvas.At(15, 18), White);
}

TEST(GdiShapes, RectangleExcludesRightAndBottomAndShrinksWithoutAPen)
{
    Canvas canvas(20, 20);
    Selected brush(canvas.dc, CreateSolidBrush(Red));
    Rectangle(canvas.dc, 2, 2, 10, 8);
    EXPECT_EQ(canvas.At(2, 2), Black);
    EXPECT_EQ(canvas.At(9, 7), Black);
    EXPECT_EQ(canvas.At(10, 7), White);
    EXPECT_EQ(canvas.At(9, 8), White);
    EXPECT_EQ(canvas.At(3, 3), Red);
    EXPECT_EQ(canvas.At(8, 6), Red);

    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 12, 12, 18, 18);
    EXPECT_EQ(canvas.At(12, 12), Red);
    EXPECT_EQ(canvas.At(16, 16), Red);
    EXPECT_EQ(canvas.At(17, 17), White);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
}

TEST(GdiShapes, InsideFramePenStaysInTheBox)
{
    Canvas canvas(30, 30);
    Selected pen(canvas.dc, CreatePen(PS_INSIDEFRAME, 4, Black));
    Ellipse(canvas.dc, 5, 5, 25, 25);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            if (x < 5 || y < 5 || x >= 25 || y >= 25) {
                ASSERT_EQ(canvas.At(x, y), White) << x << "," << y << "\n" << canvas.Picture();
            }
    EXPECT_EQ(canvas.At(5, 15), Black);
    EXPECT_EQ(canvas.At(8, 15), Black);
    EXPECT_EQ(canvas.At(9, 15), White) << canvas.Picture(); // the white brush inside
}

TEST(GdiShapes, EllipseIsSymmetricAndFilled)
{
    Canvas canvas(21, 15);
    Selected brush(canvas.dc, CreateSolidBrush(Red));
    Ellipse(canvas.dc, 1, 1, 20, 14);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(canvas.At(x, y), canvas.At(20 - x, y)) << canvas.Picture();
    EXPECT_EQ(canvas.At(10, 7), Red);
    EXPECT_EQ(canvas.At(1, 7), Black);
    EXPECT_EQ(canvas.At(1, 1), White);
}

TEST(GdiShapes, PieFillsOnlyItsSector)
{
    Canvas canvas(41, 41);
    Selected brush(canvas.dc, CreateSolidBrush(Red));
    // The quarter from the right (3 o'clock) counterclockwise to the top.
    Pie(canvas.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(canvas.At(28, 12), Red) << canvas.Picture();
    EXPECT_EQ(canvas.At(12, 12), White);
    EXPECT_EQ(canvas.At(28, 28), White);
    EXPECT_EQ(canvas.At(12, 28), White);
}

TEST(GdiShapes, ArcChordAndPieCoverTheirParts)
{
    // A circle in a 41 x 41 box; the figure runs counterclockwise from the
    // right (3 o'clock) to the top. Probes: inside the quarter but on the
    // centre's side of the chord, just inside the chord's segment, the centre
    // (a pie's tip), and the opposite quarter.
    struct Case {
        const char* name;
        BOOL (*draw)(HDC, int, int, int, int, int, int, int, int);
        bool quarter, segment, centre, opposite;
    } cases[] = {
        {"Arc", Arc, false, false, false, false},
        {"Chord", Chord, false, true, false, false},
        {"Pie", Pie, true, true, true, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(41, 41);
        Selected brush(canvas.dc, CreateSolidBrush(Red));
        c.draw(canvas.dc, 0, 0, 41, 41, 40, 20, 20, 0);
        EXPECT_EQ(canvas.At(28, 12) == Red, c.quarter) << c.name << "\n" << canvas.Picture();
        EXPECT_EQ(canvas.At(31, 9) == Red, c.segment) << c.name;
        EXPECT_EQ(canvas.At(22, 18) == Red, c.centre) << c.name;
        EXPECT_EQ(canvas.At(12, 28) == Red, c.opposite) << c.name;
        // The outline passes through the arc's middle at 45 degrees.
        EXPECT_EQ(canvas.At(34, 6), Black) << c.name << "\n" << canvas.Picture();
    }
}

TEST(GdiShapes, PolyPolygonHolesDependOnTheFillMode)
{
    // Two squares wound the same way, one inside the other.
    POINT points[] = {Pt(2, 2),   Pt(30, 2),  Pt(30, 30), Pt(2, 30),
                      Pt(10, 10), Pt(22, 10), Pt(22, 22), Pt(10, 22)};
    int counts[] = {4, 4};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(32, 32);
        SelectObject(canvas.dc, GetStockObject(NULL_PEN));
        Selected brush(canvas.dc, CreateSolidBrush(Red));
        SetPolyFillMode(canvas.dc, mode);
        ASSERT_TRUE(PolyPolygon(canvas.dc, points, counts, 2));
        EXPECT_EQ(canvas.At(5, 5), Red);
        EXPECT_EQ(canvas.At(16, 16), mode == WINDING ? Red : White);
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    }
}

TEST(GdiShapes, SelfIntersectingPolygonInBothFillModes)
{
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    POINT star[] = {Pt(20, 1), Pt(32, 38), Pt(1, 14), Pt(39, 14), Pt(8, 38)};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(40, 40);
        SelectObject(canvas.dc, GetStockObject(NULL_PEN));
        Selected brush(canvas.dc, CreateSolidBrush(Red));
        SetPolyFillMode(canvas.dc, mode);
        Polygon(canvas.dc, star, 5);
        EXPECT_EQ(canvas.At(20, 22), mode == WINDING ? Red : White) << canvas.Picture();
        EXPECT_EQ(canvas.At(20, 6), Red); // a point of the star
        EXPECT_EQ(canvas.At(4, 30), White);
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    }
}

TEST(GdiShapes, PolygonFillMatchesItsRegion)
{
    POINT points[] = {Pt(3, 2), Pt(27, 6), Pt(18, 25), Pt(9, 17)};
    Canvas canvas(30, 30);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    Polygon(canvas.dc, points, 4);
    HRGN region = CreatePolygonRgn(points, 4, ALTERNATE);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(canvas.At(x, y) == Black, PtInRegion(region, x, y) != 0) << x << "," << y;
    DeleteObject(region);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
}

TEST(GdiShapes, SetPixelGridAndFocusRectangleToggle)
{
    Canvas canvas(16, 16);
    for (int y = 0; y < 16; y += 4)
        for (int x = 0; x < 16; x += 4)
            EXPECT_EQ(SetPixel(canvas.dc, x, y, Blue), Blue);
    EXPECT_EQ(canvas.At(4, 8), Blue);
    EXPECT_EQ(canvas.At(5, 8), White);
    EXPECT_EQ(SetPixel(canvas.dc, 16, 0, Blue), CLR_INVALID);

    std::vector<COLORREF> before = canvas.Pixels();
    RECT focus = Rc(1, 1, 15, 15);
    DrawFocusRect(canvas.dc, &focus);
    EXPECT_NE(canvas.Pixels(), before);
    DrawFocusRect(canvas.dc, &focus);
    EXPECT_EQ(canvas.Pixels(), before);
}

} // namespace
