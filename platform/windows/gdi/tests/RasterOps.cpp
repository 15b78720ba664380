// Drawing modes, ternary raster operations, blits, stretching and brushes.
#include "Canvas.h"

#include "win/memory.h"

#include <cstring>

namespace {

TEST(GdiRop2, EveryModeFollowsItsTruthTable)
{
    // The result of each mode for pen P and screen D, written out: white
    // is 1, black 0, columns (P, D) = (0, 0), (0, 1), (1, 0), (1, 1).
    struct Mode {
        int mode;
        const char* name;
        int results[4];
    };
    const Mode modes[] = {
        {R2_BLACK, "BLACK", {0, 0, 0, 0}},
        {R2_NOTMERGEPEN, "NOTMERGEPEN", {1, 0, 0, 0}},
        {R2_MASKNOTPEN, "MASKNOTPEN", {0, 1, 0, 0}},
        {R2_NOTCOPYPEN, "NOTCOPYPEN", {1, 1, 0, 0}},
        {R2_MASKPENNOT, "MASKPENNOT", {0, 0, 1, 0}},
        {R2_NOT, "NOT", {1, 0, 1, 0}},
        {R2_XORPEN, "XORPEN", {0, 1, 1, 0}},
        {R2_NOTMASKPEN, "NOTMASKPEN", {1, 1, 1, 0}},
        {R2_MASKPEN, "MASKPEN", {0, 0, 0, 1}},
        {R2_NOTXORPEN, "NOTXORPEN", {1, 0, 0, 1}},
        {R2_NOP, "NOP", {0, 1, 0, 1}},
        {R2_MERGENOTPEN, "MERGENOTPEN", {1, 1, 0, 1}},
        {R2_COPYPEN, "COPYPEN", {0, 0, 1, 1}},
        {R2_MERGEPENNOT, "MERGEPENNOT", {1, 0, 1, 1}},
        {R2_MERGEPEN, "MERGEPEN", {0, 1, 1, 1}},
        {R2_WHITE, "WHITE", {1, 1, 1, 1}},
    };
    for (const Mode& m : modes) {
        // Row P is drawn with a black (0) or white (1) pen over column D,
        // which starts black (0) or white (1).
        Canvas canvas(3, 2);
        SetPixel(canvas.dc, 0, 0, Black);
        SetPixel(canvas.dc, 0, 1, Black);
        EXPECT_NE(SetROP2(canvas.dc, m.mode), 0);
        EXPECT_EQ(GetROP2(canvas.dc), m.mode);
        for (int pen = 0; pen < 2; ++pen) {
            Selected selected(canvas.dc, CreatePen(PS_SOLID, 1, pen ? White : Black));
            MoveTo(canvas.dc, 0, pen);
            LineTo(canvas.dc, 2, pen);
        }
        for (int pen = 0; pen < 2; ++pen)
            for (int screen = 0; screen < 2; ++screen)
                EXPECT_EQ(canvas.At(screen, pen), m.results[pen * 2 + screen] ? White : Black)
                    << "R2_" << m.name << " pen " << pen << " screen " << screen;
    }
}

TEST(GdiRop2, NotTwiceRestoresTheScreen)
{
    Canvas canvas(30, 30);
    HBRUSH stripes = CreateHatchBrush(HS_DIAGCROSS, Red);
    RECT all = Rc(0, 0, 30, 30);
    FillRect(canvas.dc, &all, stripes);
    std::vector<COLORREF> before = canvas.Pixels();
    SetROP2(canvas.dc, R2_NOT);
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    for (int pass = 0; pass < 2; ++pass) {
        Rectangle(canvas.dc, 3, 4, 25, 20); // a rubber band
        MoveTo(canvas.dc, 0, 29);
        LineTo(canvas.dc, 29, 0);
        if (pass == 0) {
            EXPECT_NE(canvas.Pixels(), before);
        }
    }
    EXPECT_EQ(canvas.Pixels(), before);
    DeleteObject(stripes);
}

TEST(GdiRop3, AllTernaryOperationsFollowTheirTruthTables)
{
    // Pixel x of an 8 x 1 strip has pattern bit x & 4, source bit x & 2 and
    // destination bit x & 1, so the result spells the operation's index.
    const WORD patternBits[8] = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
    HBITMAP patternBitmap = CreateBitmap(8, 8, 1, 1, patternBits);
    HBRUSH pattern = CreatePatternBrush(patternBitmap);
    const WORD sourceBits[1] = {0x33};
    HBITMAP sourceBitmap = CreateBitmap(8, 1, 1, 1, sourceBits);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, sourceBitmap);
    Canvas canvas(8, 1);
    Selected brush(canvas.dc, pattern);
    for (unsigned index = 0; index < 256; ++index) {
        for (int x = 0; x < 8; ++x)
            SetPixel(canvas.dc, x, 0, x & 1 ? White : Black);
        ASSERT_TRUE(BitBlt(canvas.dc, 0, 0, 8, 1, source, 0, 0, index << 16));
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(canvas.At(x, 0), (index >> x) & 1 ? White : Black) << "index " << index << " x " << x;
    }
    SelectObject(source, oldSource);
    DeleteDC(source);
    DeleteObject(sourceBitmap);
    DeleteObject(patternBitmap);
}

TEST(GdiBlits, MaskWithSrcAndThenImageWithSrcPaint)
{
    Canvas screen(8, 8, Blue);
    for (int y = 0; y < 8; ++y)
        SetPixel(screen.dc, 3, y, Green);
    std::vector<COLORREF> before = screen.Pixels();

    // The mask: black where the icon is (a 4 x 4 square at 2..5), white elsewhere.
    Canvas mask(8, 8, White, true);
    RECT square = Rc(2, 2, 6, 6);
    FillRect(mask.dc, &square, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // The image: the icon's colours, black elsewhere.
    Canvas image(8, 8, Black);
    HBRUSH red = CreateSolidBrush(Red);
    FillRect(image.dc, &square, red);
    DeleteObject(red);

    BitBlt(screen.dc, 0, 0, 8, 8, mask.dc, 0, 0, SRCAND);
    BitBlt(screen.dc, 0, 0, 8, 8, image.dc, 0, 0, SRCPAINT);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool icon = x >= 2 && x < 6 && y >= 2 && y < 6;
            ASSERT_EQ(screen.At(x, y), icon ? Red : before[y * 8 + x]) << x << "," << y;
        }
}

TEST(GdiBlits, MonochromeAndColourConvertByTextAndBackgroundColours)
{
    Canvas mono(4, 1, White, true);
    SetPixel(mono.dc, 1, 0, Black);
    Canvas colour(4, 1);
    SetTextColor(colour.dc, Red);
    SetBkColor(colour.dc, Blue);
    BitBlt(colour.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.At(0, 0), Blue);
    EXPECT_EQ(colour.At(1, 0), Red);

    // Colour to monochrome: the source's background colour becomes white.
    SetBkColor(colour.dc, Red);
    BitBlt(mono.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mono.At(0, 0), Black);
    EXPECT_EQ(mono.At(1, 0), White);
}

TEST(GdiBlits, OverlappingMoveWithinOneBitmap)
{
    Canvas canvas(10, 1);
    for (int x = 0; x < 10; ++x)
        SetPixel(canvas.dc, x, 0, RGB(x * 20, 0, 0));
    BitBlt(canvas.dc, 2, 0, 8, 1, canvas.dc, 0, 0, SRCCOPY);
    for (int x = 2; x < 10; ++x)
        EXPECT_EQ(canvas.At(x, 0), RGB((x - 2) * 20, 0, 0));
}

TEST(GdiBlits, ReadOnlyWhereTheSourceExists)
{
    Canvas source(2, 1, Red);
    Canvas target(6, 1, Blue);
    BitBlt(target.dc, 0, 0, 6, 1, source.dc, -2, 0, SRCCOPY);
    std::vector<COLORREF> expected = {Blue, Blue, Red, Red, Blue, Blue};
    EXPECT_EQ(target.Pixels(), expected);
}

COLORREF BlockColour(int i, int j)
{
    return RGB(i * 60, j * 60, 100);
}

TEST(GdiStretch, HalvingAndDoubling)
{
    Canvas big(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(big.dc, x, y, BlockColour(x / 2, y / 2));
    Canvas small(4, 4);
    SetStretchBltMode(small.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(small.dc, 0, 0, 4, 4, big.dc, 0, 0, 8, 8, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(small.At(x, y), BlockColour(x, y)) << x << "," << y;

    big.Fill(White);
    ASSERT_TRUE(StretchBlt(big.dc, 0, 0, 8, 8, small.dc, 0, 0, 4, 4, SRCCOPY));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(big.At(x, y), BlockColour(x / 2, y / 2)) << x << "," << y;

    // A negative width mirrors; the rectangle runs from x + width to x.
    ASSERT_TRUE(StretchBlt(small.dc, 4, 0, -4, 4, big.dc, 0, 0, 8, 8, SRCCOPY));
    EXPECT_EQ(small.At(3, 0), BlockColour(0, 0));
    EXPECT_EQ(small.At(0, 0), BlockColour(3, 0));
}

TEST(GdiStretch, ShrinkingModesKeepBlackOrWhiteOrDropLines)
{
    struct Case {
        int mode;
        COLORREF background, dot, expected;
    } cases[] = {
        {BLACKONWHITE, White, Black, Black},
        {WHITEONBLACK, Black, White, White},
        {COLORONCOLOR, White, Black, White},
    };
    for (const Case& c : cases) {
        Canvas source(4, 4, c.background);
        SetPixel(source.dc, 1, 1, c.dot);
        Canvas target(2, 2, Red);
        SetStretchBltMode(target.dc, c.mode);
        StretchBlt(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 4, 4, SRCCOPY);
        EXPECT_EQ(target.At(0, 0), c.expected) << "mode " << c.mode;
        EXPECT_EQ(target.At(1, 1), c.background) << "mode " << c.mode;
    }
}

TEST(GdiBrushes, PatternBrushIsAlignedToTheBrushOrigin)
{
    // One black pixel at (0, 0) of the pattern.
    const WORD bits[8] = {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap); // the brush keeps its own copy
    Canvas canvas(20, 20, Red);
    SetBrushOrg(canvas.dc, 3, 2);
    Selected selected(canvas.dc, brush);
    ASSERT_TRUE(PatBlt(canvas.dc, 0, 0, 20, 20, PATCOPY));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(canvas.At(x, y), (x % 8 == 3 && y % 8 == 2) ? Black : White) << x << "," << y;
}

TEST(GdiBrushes, DibPatternBrushUsesItsOwnColours)
{
    // An 8 x 8 1-bit DIB in global memory: blue with a red top row.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
        DWORD rows[8];
    } dib{};
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, 8, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    dib.colours[0] = RGBQUAD{255, 0, 0, 0}; // blue
    dib.colours[1] = RGBQUAD{0, 0, 255, 0}; // red
    dib.rows[7] = 0xFF;                     // the last row stored is the top one
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof dib);
    std::memcpy(GlobalLock(memory), &dib, sizeof dib);
    GlobalUnlock(memory);
    HBRUSH brush = CreateDIBPatternBrush(memory, DIB_RGB_COLORS);
    ASSERT_TRUE(brush);
    GlobalFree(memory);
    Canvas canvas(16, 16);
    RECT all = Rc(0, 0, 16, 16);
    FillRect(canvas.dc, &all, brush);
    EXPECT_EQ(canvas.At(3, 0), Red);
    EXPECT_EQ(canvas.At(3, 8), Red);
    EXPECT_EQ(canvas.At(3, 1), Blue);
    DeleteObject(brush);

    // A block too small for what its header promises is refused.
    HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + 8);
    std::memcpy(GlobalLock(small), &dib, sizeof(BITMAPINFOHEADER) + 8);
    GlobalUnlock(small);
    EXPECT_FALSE(CreateDIBPatternBrush(small, DIB_RGB_COLORS));
    GlobalFree(small);
    EXPECT_FALSE(CreateDIBPatternBrush(HGLOBAL(), DIB_RGB_COLORS));
}

TEST(GdiBrushes, HatchGapsFollowTheBackgroundMode)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(8, 8, Blue);
        SetBkMode(canvas.dc, mode);
        SetBkColor(canvas.dc, Green);
        HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, Red);
        RECT all = Rc(0, 0, 8, 8);
        FillRect(canvas.dc, &all, hatch);
        int red = 0, gap = 0;
        for (COLORREF p : canvas.Pixels()) {
            red += p == Red;
            gap += p == (mode == OPAQUE ? Green : Blue);
        }
        EXPECT_EQ(red, 8);
        EXPECT_EQ(gap, 56);
        DeleteObject(hatch);
    }
}

TEST(GdiBlits, DstInvertAndPatInvertAreTheirOwnInverses)
{
    Canvas canvas(16, 16, RGB(10, 200, 30));
    std::vector<COLORREF> before = canvas.Pixels();
    Selected brush(canvas.dc, CreateHatchBrush(HS_CROSS, Red));
    for (DWORD rop : {DSTINVERT, PATINVERT}) {
        PatBlt(canvas.dc, 2, 2, 10, 10, rop);
        EXPECT_NE(canvas.Pixels(), before);
        PatBlt(canvas.dc, 12, 12, -10, -10, rop); // the same rectangle, from the other corner
        EXPECT_EQ(canvas.Pixels(), before) << rop;
    }
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 4, 4, SRCCOPY)); // needs a source
}

} // namespace
