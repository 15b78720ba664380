// Device contexts: saving and restoring, objects, bad handles, mapping modes,
// screen contexts placed by a window manager, and the recording hook.
#include "Canvas.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

TEST(GdiDeviceContexts, RestoreDCBringsBackAttributesObjectsAndClip)
{
    Canvas canvas(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, Red);
    int first = SaveDC(canvas.dc);
    EXPECT_EQ(first, 1);
    SelectObject(canvas.dc, red);
    SetBkColor(canvas.dc, Blue);
    SetROP2(canvas.dc, R2_XORPEN);
    SetMapMode(canvas.dc, MM_LOENGLISH);
    IntersectClipRect(canvas.dc, 0, 0, 1, -1);
    EXPECT_EQ(SaveDC(canvas.dc), 2);
    SetBkColor(canvas.dc, Green);

    // A pen held by a saved state is not deleted.
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetBkColor(canvas.dc), Blue);
    EXPECT_TRUE(RestoreDC(canvas.dc, first));
    EXPECT_EQ(GetBkColor(canvas.dc), White);
    EXPECT_EQ(GetROP2(canvas.dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    EXPECT_FALSE(RestoreDC(canvas.dc, 1)); // nothing saved any more
    EXPECT_TRUE(DeleteObject(red));
}

TEST(GdiDeviceContexts, ResetToDefaultsKeepsOnlyAMemoryContextsBitmap)
{
    // What a cache of window contexts does between GetDC and ReleaseDC.
    Canvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    SelectObject(canvas.dc, pen);
    SetMapMode(canvas.dc, MM_LOMETRIC);
    SetBkMode(canvas.dc, TRANSPARENT);
    IntersectClipRect(canvas.dc, 0, 0, 2, -2);
    SaveDC(canvas.dc);
    ASSERT_TRUE(gdi::internal::ResetToDefaults(canvas.dc));
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
    EXPECT_FALSE(RestoreDC(canvas.dc, -1));
    EXPECT_TRUE(DeleteObject(pen)); // no longer held
    canvas.Fill(Blue);
    EXPECT_EQ(canvas.At(9, 9), Blue);
    EXPECT_FALSE(gdi::internal::ResetToDefaults(HDC()));
}

TEST(GdiObjects, SelectReturnsThePreviousObjectAndGetObjectDescribesIt)
{
    Canvas canvas(4, 4);
    HPEN pen = CreatePen(PS_DASH, 3, Red);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.dc, old), HGDIOBJ(pen));
    LOGPEN logical{};
    EXPECT_EQ(GetObject(pen, sizeof logical, &logical), static_cast<int>(sizeof logical));
    EXPECT_EQ(logical.lopnStyle, PS_DASH);
    EXPECT_EQ(logical.lopnWidth.x, 3);
    EXPECT_EQ(logical.lopnColor, Red);
    LOGBRUSH brush{};
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, Blue);
    EXPECT_EQ(GetObject(hatch, sizeof brush, &brush), static_cast<int>(sizeof brush));
    EXPECT_EQ(brush.lbStyle, BS_HATCHED);
    EXPECT_EQ(brush.lbHatch, HS_CROSS);
    EXPECT_TRUE(UnrealizeObject(hatch));
    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT)));
    EXPECT_FALSE(GetStockObject(9));
    DeleteObject(pen);
    DeleteObject(hatch);
}

TEST(GdiObjects, BadHandlesFailWithTheirDocumentedResults)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    DeleteDC(dc);
    DeleteObject(pen);
    RECT r = Rc(0, 0, 5, 5);
    POINT p[2] = {Pt(0, 0), Pt(3, 3)};
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 4, 4));
    EXPECT_FALSE(Polygon(dc, p, 2));
    EXPECT_FALSE(FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, PATCOPY));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SaveDC(dc), 0);
    EXPECT_FALSE(SelectObject(dc, GetStockObject(BLACK_PEN)));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObject(pen, sizeof(LOGPEN), nullptr), 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
    EXPECT_EQ(SelectClipRgn(dc, HRGN()), ERROR);
    EXPECT_FALSE(LPtoDP(dc, p, 2));

    Canvas canvas(4, 4);
    EXPECT_FALSE(SelectObject(canvas.dc, pen));                        // a deleted pen
    EXPECT_FALSE(SelectObject(canvas.dc, HGDIOBJ(canvas.dc.value()))); // not an object
    EXPECT_FALSE(Polyline(canvas.dc, nullptr, 3));
    EXPECT_FALSE(Polygon(canvas.dc, p, 1));
    EXPECT_FALSE(FillRect(canvas.dc, &r, HBRUSH()));
    EXPECT_EQ(SetROP2(canvas.dc, 17), 0);
    EXPECT_FALSE(CreateHatchBrush(9, Red));
    EXPECT_FALSE(CreatePatternBrush(HBITMAP()));
}

TEST(GdiDeviceContexts, InformationContextsAnswerButDoNotDraw)
{
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(ic);
    EXPECT_EQ(GetDeviceCaps(ic, HORZRES), gdi::internal::Screen().Width());
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(GetDeviceCaps(ic, RASTERCAPS) & RC_STRETCHBLT);
    EXPECT_EQ(SetBkColor(ic, Red), White);
    EXPECT_FALSE(LineTo(ic, 4, 4));
    EXPECT_FALSE(CreateIC("PRINTER", nullptr, nullptr, nullptr));
    DeleteDC(ic);
}

struct MappingCase {
    int mode;
    POINT logical, device;
};

class GdiMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(GdiMapping, LogicalAndDeviceRoundTrip)
{
    const MappingCase c = GetParam();
    Canvas canvas(4, 4);
    SetMapMode(canvas.dc, c.mode);
    SetViewportOrg(canvas.dc, 10, 500);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(canvas.dc, &p, 1));
    EXPECT_EQ(p.x, c.device.x);
    EXPECT_EQ(p.y, c.device.y);
    ASSERT_TRUE(DPtoLP(canvas.dc, &p, 1));
    EXPECT_EQ(p.x, c.logical.x);
    EXPECT_EQ(p.y, c.logical.y);
}

// At 96 pixels per logical inch, with the viewport origin at (10, 500).
INSTANTIATE_TEST_SUITE_P(Modes, GdiMapping,
                         ::testing::Values(MappingCase{MM_TEXT, Pt(5, 7), Pt(15, 507)},
                                           MappingCase{MM_LOENGLISH, Pt(100, -200), Pt(106, 692)},
                                           MappingCase{MM_HIENGLISH, Pt(1000, 500), Pt(106, 452)},
                                           MappingCase{MM_LOMETRIC, Pt(254, -127), Pt(106, 548)},
                                           MappingCase{MM_HIMETRIC, Pt(2540, 2540), Pt(106, 404)},
                                           MappingCase{MM_TWIPS, Pt(1440, -720), Pt(106, 548)}));

TEST(GdiMappingModes, IsotropicKeepsUnitsSquareAndAnisotropicStretches)
{
    Canvas canvas(4, 4);
    SetMapMode(canvas.dc, MM_ISOTROPIC);
    SetWindowExt(canvas.dc, 1000, 1000);
    SetViewportExt(canvas.dc, 400, -200);
    EXPECT_EQ(MAKEPOINT(GetViewportExt(canvas.dc)).x, 200);
    EXPECT_EQ(MAKEPOINT(GetViewportExt(canvas.dc)).y, -200);
    POINT p = Pt(500, 500);
    LPtoDP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, -100);

    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowOrg(canvas.dc, 100, 100);
    SetViewportExt(canvas.dc, 400, 200);
    EXPECT_EQ(MAKEPOINT(GetViewportExt(canvas.dc)).x, 400);
    p = Pt(600, 100);
    LPtoDP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 0);
    ScaleViewportExt(canvas.dc, 1, 2, 3, 1);
    EXPECT_EQ(MAKEPOINT(GetViewportExt(canvas.dc)).y, 600);
    OffsetViewportOrg(canvas.dc, 5, 6);
    EXPECT_EQ(MAKEPOINT(GetViewportOrg(canvas.dc)).y, 6);
    // Extents cannot be set in the fixed modes.
    SetMapMode(canvas.dc, MM_TEXT);
    EXPECT_EQ(SetWindowExt(canvas.dc, 5, 5), 0u);
}

TEST(GdiMappingModes, ShapesAreDrawnInLogicalUnits)
{
    // A report page scaled to half size: 816 x 1056 logical onto 408 x 528.
    Canvas canvas(410, 530);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 816, 1056);
    SetViewportExt(canvas.dc, 408, 528);
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    RECT r = Rc(100, 200, 300, 400);
    FillRect(canvas.dc, &r, black);
    EXPECT_EQ(canvas.At(50, 100), Black);
    EXPECT_EQ(canvas.At(149, 199), Black);
    EXPECT_EQ(canvas.At(150, 200), White);
    EXPECT_EQ(canvas.At(49, 100), White);
}

TEST(GdiScreenContexts, OriginAndVisibleRegionPlaceTheDrawing)
{
    // What the window manager will do for a window at (100, 50) of 40 x 30
    // partly covered by a sibling at its right half.
    HDC dc = gdi::internal::CreateScreenDC();
    ASSERT_TRUE(dc);
    gdi::internal::SetDeviceOrigin(dc, 100, 50);
    HRGN visible = CreateRectRgn(100, 50, 120, 80);
    gdi::internal::SetVisibleRegion(dc, visible);
    DeleteObject(visible);
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    auto at = [&](int x, int y) { return gdi::internal::RgbFromPixel(screen.At(x, y)); };

    HBRUSH red = CreateSolidBrush(Red);
    RECT all = Rc(0, 0, 40, 30);
    FillRect(dc, &all, red);
    EXPECT_EQ(at(100, 50), Red);
    EXPECT_EQ(at(119, 79), Red);
    EXPECT_NE(at(120, 60), Red); // the sibling's part
    EXPECT_NE(at(99, 60), Red);
    EXPECT_EQ(GetPixel(dc, 0, 0), Red);
    EXPECT_EQ(GetPixel(dc, 25, 0), CLR_INVALID);

    // The program's own clip region moves with the origin.
    IntersectClipRect(dc, 0, 0, 5, 5);
    gdi::internal::SetDeviceOrigin(dc, 102, 52);
    HBRUSH blue = CreateSolidBrush(Blue);
    FillRect(dc, &all, blue);
    EXPECT_EQ(at(102, 52), Blue);
    EXPECT_EQ(at(106, 56), Blue);
    EXPECT_EQ(at(107, 57), Red);
    EXPECT_EQ(at(101, 51), Red);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 5);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteDC(dc);
}

TEST(GdiScreenContexts, AClipRegionStaysRightWhenTheOriginMoves)
{
    // A window near the right edge narrows its clip, then moves to the left
    // edge: the part that was off the screen before must draw now.
    HDC dc = gdi::internal::CreateScreenDC();
    gdi::internal::SetDeviceOrigin(dc, 900, 100);
    ExcludeClipRect(dc, 0, 0, 2, 2);
    gdi::internal::SetDeviceOrigin(dc, 0, 100);
    HBRUSH green = CreateSolidBrush(Green);
    RECT all = Rc(0, 0, 200, 10);
    FillRect(dc, &all, green);
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    EXPECT_EQ(gdi::internal::RgbFromPixel(screen.At(150, 105)), Green);
    EXPECT_NE(gdi::internal::RgbFromPixel(screen.At(1, 101)), Green);
    DeleteObject(green);
    DeleteDC(dc);
}

TEST(GdiScreenContexts, ScreenMetricsSetForTheRun)
{
    HDC dc = gdi::internal::CreateScreenDC();
    SetPixel(dc, 5, 5, Red); // the context has drawn on the old screen
    gdi::internal::SetScreenMetrics(800, 600, 120);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 169); // 800 pixels at 120 per inch, in millimetres
    EXPECT_EQ(SetPixel(dc, 799, 599, Red), Red);
    EXPECT_EQ(SetPixel(dc, 800, 599, Red), CLR_INVALID);
    EXPECT_EQ(gdi::internal::Screen().Width(), 800);
    gdi::internal::SetScreenMetrics(1024, 768, 96);
    EXPECT_EQ(SetPixel(dc, 1000, 700, Red), Red);
    DeleteDC(dc);
}

class Log : public gdi::internal::DcRecorder {
public:
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        lines.push_back(std::string(call) + "(" + std::string(arguments) + ")");
    }
    std::vector<std::string> lines;
};

TEST(GdiRecording, TheHookHearsEveryCallOfAContextAndItsMemoryContexts)
{
    auto log = std::make_shared<Log>();
    HDC dc = gdi::internal::CreateScreenDC();
    gdi::internal::AttachRecorder(dc, log);
    SetROP2(dc, R2_NOT);
    MoveTo(dc, 1, 2);
    LineTo(dc, 30, 40);
    RECT r = Rc(1, 2, 3, 4);
    InvertRect(dc, &r);
    HDC memory = CreateCompatibleDC(dc);
    EXPECT_EQ(gdi::internal::RecorderOf(memory), log);
    PatBlt(memory, 0, 0, 1, 1, BLACKNESS);
    DeleteDC(memory);
    DeleteDC(dc);
    std::vector<std::string> expected = {
        "SetROP2(6)",
        "MoveTo(1, 2)",
        "LineTo(30, 40)",
        "InvertRect({1, 2, 3, 4})",
        "CreateCompatibleDC(0x" +
            [&] {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "%X", memory.value());
                return std::string(buffer);
            }() +
            ")",
        "PatBlt(0, 0, 1, 1, 0x42)",
        "DeleteDC()",
        "DeleteDC()",
    };
    EXPECT_EQ(log->lines, expected);
}

} // namespace

namespace {

// Drawing at the ends of the 16-bit range, plain and through a mapping that
// scales past the device's range. Coordinates keep their low 16 bits, as the
// system's 16-bit arguments did, so a value a whole turn away lands where its
// low bits say; what covers the surface is drawn there, and nothing else.
TEST(GdiObjects, ExtremeCoordinatesDrawWhatCoversTheSurface)
{
    constexpr int Max = 2147483647, Min = -2147483647 - 1, Turn = 65536;
    using Covered = std::function<bool(int x, int y)>;
    const Covered everything = [](int, int) { return true; }, nothing = [](int, int) { return false; },
                  diagonal = [](int x, int y) { return x == y; };
    struct Case {
        const char* what;
        bool scaled; // one logical unit is 30000 pixels, y upwards
        std::function<void(HDC)> draw;
        Covered covered;
    };
    auto line = [](HDC dc, int x0, int y0, int x1, int y1) {
        SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveTo(dc, x0, y0);
        LineTo(dc, x1, y1);
    };
    const Case cases[] = {
        {"a rectangle around the 16-bit range", false,
         [](HDC dc) { Rectangle(dc, -32768, -32768, 32767, 32767); }, everything},
        {"a rectangle from the int range's ends, 0 to -1", false,
         [](HDC dc) { Rectangle(dc, Min, Min, Max, Max); }, nothing},
        {"a rectangle from the 16-bit end to -1", false,
         [](HDC dc) { Rectangle(dc, 32767, 32767, Max, Max); }, everything},
        {"an ellipse around the 16-bit range", false,
         [](HDC dc) { Ellipse(dc, -32768, -32768, 32767, 32767); }, everything},
        {"an ellipse far off", false, [](HDC dc) { Ellipse(dc, 30000, 30000, 32767, 32767); }, nothing},
        {"a polygon of the 16-bit corners", false,
         [](HDC dc) {
             POINT corners[] = {Pt(-32768, -32768), Pt(32767, -32768), Pt(32767, 32767), Pt(-32768, 32767)};
             Polygon(dc, corners, 4);
         },
         everything},
        {"a diagonal between the 16-bit corners", false,
         [&](HDC dc) { line(dc, -32768, -32768, 32767, 32767); }, diagonal},
        {"a row from end to end", false, [&](HDC dc) { line(dc, -32768, 5, 32767, 5); },
         [](int, int y) { return y == 5; }},
        {"a row a turn away", false, [&](HDC dc) { line(dc, Turn + 1, 5, Turn + 9, 5); },
         [](int x, int y) { return y == 5 && x >= 1 && x < 9; }},
        {"a pixel a turn away", false, [](HDC dc) { SetPixel(dc, Turn + 3, 3 - Turn, Black); },
         [](int x, int y) { return x == 3 && y == 3; }},
        {"a block over the surface to the 16-bit end", false,
         [](HDC dc) { PatBlt(dc, -100, -100, 32767, 32767, BLACKNESS); }, everything},
        {"a block from the 16-bit end", false,
         [](HDC dc) { PatBlt(dc, 32767, 32767, 32767, 32767, BLACKNESS); }, nothing},
        {"a region taken far off and back", false,
         [](HDC dc) {
             HRGN region = CreateRectRgn(0, 0, 16, 12);
             OffsetRgn(region, 32767, 32767);
             OffsetRgn(region, 32767, 32767);
             OffsetRgn(region, -32768, -32768);
             OffsetRgn(region, -32768, -32768);
             FillRgn(dc, region, HBRUSH(GetStockObject(BLACK_BRUSH)));
             DeleteObject(region);
         },
         [](int x, int y) { return x < 14 && y < 10; }},
        {"an elliptic region around the 16-bit range", false,
         [](HDC dc) {
             HRGN region = CreateEllipticRgn(-32768, -32768, 32767, 32767);
             FillRgn(dc, region, HBRUSH(GetStockObject(BLACK_BRUSH)));
             DeleteObject(region);
         },
         everything},
        {"a clip rectangle around the 16-bit range", false,
         [](HDC dc) {
             IntersectClipRect(dc, -32768, -32768, 32767, 32767);
             PatBlt(dc, 0, 0, 16, 12, BLACKNESS);
         },
         everything},
        {"scaled: a rectangle around the origin", true, [](HDC dc) { Rectangle(dc, -1, 1, 1, -1); },
         everything},
        {"scaled: a rectangle beyond the device range", true,
         [](HDC dc) { Rectangle(dc, 5000, 5000, 6000, 6000); }, nothing},
        {"scaled: a rectangle around the 16-bit range", true,
         [](HDC dc) { Rectangle(dc, -32768, 32767, 32767, -32768); }, everything},
        {"scaled: a diagonal of 60 million pixels", true, [&](HDC dc) { line(dc, -1000, 1000, 1000, -1000); },
         diagonal},
        {"scaled: a diagonal between the 16-bit corners", true,
         [&](HDC dc) { line(dc, -32768, 32767, 32767, -32768); }, diagonal},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 12);
        if (c.scaled) {
            SetMapMode(canvas.dc, MM_ANISOTROPIC);
            SetWindowExt(canvas.dc, 1, 1);
            SetViewportExt(canvas.dc, 30000, -30000);
        }
        SelectObject(canvas.dc, GetStockObject(NULL_PEN));
        SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
        c.draw(canvas.dc);
        std::string expected;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x)
                expected += c.covered(x, y) ? '#' : '.';
            expected += '\n';
        }
        EXPECT_EQ(canvas.Picture(), expected) << c.what;
    }
}

// Every drawing call with coordinates at and beyond the 16-bit range, plain
// and through a mapping that scales them far past the surface, ends. (Its
// regions are rectangles: an elliptic region as tall as the range takes a
// rectangle a row, and one of those is drawn above.)
TEST(GdiObjects, ExtremeCoordinatesNeitherCrashNorHang)
{
    const int values[] = {0, 32767, -32768, 2147483647, -2147483647 - 1, 70000};
    Canvas source(8, 8);
    for (bool scaled : {false, true}) {
        Canvas canvas(64, 48);
        if (scaled) {
            SetMapMode(canvas.dc, MM_ANISOTROPIC);
            SetWindowExt(canvas.dc, 1, 1);
            SetViewportExt(canvas.dc, 30000, -30000);
        }
        Selected pen(canvas.dc, CreatePen(PS_DOT, 1, Red));
        HPEN wide = CreatePen(PS_SOLID, 20000, Blue);
        for (int a : values)
            for (int b : values) {
                POINT points[] = {Pt(a, b), Pt(b, a), Pt(a, a)};
                MoveTo(canvas.dc, a, b);
                LineTo(canvas.dc, b, a);
                Rectangle(canvas.dc, a, b, b, a);
                Ellipse(canvas.dc, b, b, a, a);
                RoundRect(canvas.dc, a, b, b, a, a, b);
                Pie(canvas.dc, a, b, b, a, a, a, b, b);
                Polygon(canvas.dc, points, 3);
                PatBlt(canvas.dc, a, b, b, a, PATINVERT);
                StretchBlt(canvas.dc, a, b, b, a, source.dc, b, a, a, b, SRCCOPY);
                BitBlt(canvas.dc, a, b, b, a, source.dc, a, b, SRCCOPY);
                SetPixel(canvas.dc, a, b, Green);
                HRGN region = CreateRectRgn(a, b, b, a);
                OffsetRgn(region, a, b);
                OffsetRgn(region, a, b);
                FrameRgn(canvas.dc, region, HBRUSH(GetStockObject(BLACK_BRUSH)), a, b);
                DeleteObject(region);
                IntersectClipRect(canvas.dc, a, b, b, a);
                SelectClipRgn(canvas.dc, HRGN());
                HGDIOBJ old = SelectObject(canvas.dc, wide);
                LineTo(canvas.dc, a, b);
                SelectObject(canvas.dc, old);
            }
        DeleteObject(wide);
    }
}

} // namespace
