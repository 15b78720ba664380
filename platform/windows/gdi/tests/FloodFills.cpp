// Flood fills: the area bounded by a colour or of a colour, four-connected,
// within the clip, and kept by metafiles.
#include "Canvas.h"

namespace {

// A 12 x 8 canvas: a black frame from (1, 1) to (8, 6) with a gap at
// (8, 3) when asked, and a black pixel at (4, 3) inside.
void DrawFrame(HDC dc, bool gap)
{
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    RECT frame = Rc(1, 1, 9, 7);
    FrameRect(dc, &frame, black);
    if (gap)
        SetPixel(dc, 8, 3, White);
    SetPixel(dc, 4, 3, Black);
}

TEST(FloodFills, FillTheAreaWithinABorderOrOfAColour)
{
    struct Case {
        const char* name;
        bool gap;
        UINT type;
        COLORREF colour;
        POINT start;
        BOOL result;
        const char* picture;
    };
    const Case cases[] = {
        {"within the border", false, FLOODFILLBORDER, Black, Pt(2, 2), TRUE,
         "............\n"
         ".########...\n"
         ".#oooooo#...\n"
         ".#oo#ooo#...\n"
         ".#oooooo#...\n"
         ".#oooooo#...\n"
         ".########...\n"
         "............\n"},
        {"out through a gap", true, FLOODFILLBORDER, Black, Pt(2, 2), TRUE,
         "oooooooooooo\n"
         "o########ooo\n"
         "o#oooooo#ooo\n"
         "o#oo#ooooooo\n"
         "o#oooooo#ooo\n"
         "o#oooooo#ooo\n"
         "o########ooo\n"
         "oooooooooooo\n"},
        {"the surface of a colour", false, FLOODFILLSURFACE, Black, Pt(1, 1), TRUE,
         "............\n"
         ".oooooooo...\n"
         ".o......o...\n"
         ".o..#...o...\n"
         ".o......o...\n"
         ".o......o...\n"
         ".oooooooo...\n"
         "............\n"},
        {"a start on the border", false, FLOODFILLBORDER, Black, Pt(1, 1), FALSE,
         "............\n"
         ".########...\n"
         ".#......#...\n"
         ".#..#...#...\n"
         ".#......#...\n"
         ".#......#...\n"
         ".########...\n"
         "............\n"},
        {"a start off the surface's colour", false, FLOODFILLSURFACE, Black, Pt(2, 2), FALSE,
         "............\n"
         ".########...\n"
         ".#......#...\n"
         ".#..#...#...\n"
         ".#......#...\n"
         ".#......#...\n"
         ".########...\n"
         "............\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(12, 8);
        DrawFrame(canvas.dc, c.gap);
        Selected<HBRUSH> red(canvas.dc, CreateSolidBrush(Red));
        EXPECT_EQ(ExtFloodFill(canvas.dc, c.start.x, c.start.y, c.colour, c.type), c.result);
        EXPECT_EQ(canvas.Picture(), c.picture);
    }
}

TEST(FloodFills, StayWithinTheClipAndTheMapping)
{
    Canvas canvas(12, 8);
    DrawFrame(canvas.dc, false);
    Selected<HBRUSH> red(canvas.dc, CreateSolidBrush(Red));
    IntersectClipRect(canvas.dc, 0, 0, 5, 8);
    SetViewportOrg(canvas.dc, 1, 0);
    EXPECT_FALSE(FloodFill(canvas.dc, 5, 2, Black)) << "device (6, 2) is outside the clip";
    EXPECT_TRUE(FloodFill(canvas.dc, 1, 2, Black));
    EXPECT_EQ(canvas.Picture(), "............\n"
                                ".########...\n"
                                ".#ooo...#...\n"
                                ".#oo#...#...\n"
                                ".#ooo...#...\n"
                                ".#ooo...#...\n"
                                ".########...\n"
                                "............\n");
}

TEST(FloodFills, MetafilesKeepThem)
{
    Canvas direct(12, 8), played(12, 8);
    auto draw = [](HDC dc) {
        DrawFrame(dc, false);
        HBRUSH red = CreateSolidBrush(Red);
        HGDIOBJ old = SelectObject(dc, red);
        FloodFill(dc, 2, 2, Black);
        SelectObject(dc, HBRUSH(GetStockObject(BLACK_BRUSH)));
        ExtFloodFill(dc, 4, 3, Black, FLOODFILLSURFACE);
        ExtFloodFill(dc, 10, 0, White, FLOODFILLSURFACE);
        SelectObject(dc, old);
        DeleteObject(red);
    };
    draw(direct.dc);
    HDC recording = CreateMetaFile(nullptr);
    draw(recording);
    HMETAFILE metafile = CloseMetaFile(recording);
    EXPECT_TRUE(PlayMetaFile(played.dc, metafile));
    EXPECT_EQ(played.Pixels(), direct.Pixels()) << played.Picture() << direct.Picture();
    EXPECT_EQ(direct.Picture(), "############\n"
                                "############\n"
                                "##oooooo####\n"
                                "##oo#ooo####\n"
                                "##oooooo####\n"
                                "##oooooo####\n"
                                "############\n"
                                "############\n");
    DeleteMetaFile(metafile);
}

} // namespace
