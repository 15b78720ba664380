/*
 * Tests the shared drawing helpers on a headless screen. It covers the metrics and fonts derived
 * from the system font cell, the text and plan colours read from VELORA.INI, the plain maths for
 * axes, angles and rectangles, and the drawing of arrows, bevels, boxes, string rows, wrapped text
 * and window rectangles. DrawingTest writes its own INI, opens a 200 x 100 popup, clears the cell
 * sizes, builds the shared GDI objects from that window and paints the client white; its
 * destructor undoes this in reverse order. Tests then check either pixels against that white
 * ground or, through a CallLog attached to the DC, which GDI calls were made, detaching it before
 * reading pixels. LargeFontDrawing repeats the fixture with an 8 x 20 cell, and the DrawingMaths
 * tests need no screen at all.
 */
#include "base/drawing.h"
#include "base/utilities.h"
#include "plan/floorplanindex.h"

#include "harness/headless.h"
#include "harness/scratch.h"
#include "panorix/pxcase.h"
#include "win/gdiinternal.h"
#include "win/usercalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Records the names of the calls made on a device context.
class CallLog : public gdi::internal::DcRecorder {
public:
    // Only the call's name is kept; the handle and the arguments are dropped, so the tests can
    // count calls but cannot see where anything was drawn.
    void Record(HDC, std::string_view call, std::string_view) override { calls.emplace_back(call); }
    int Count(const char* call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    std::vector<std::string> calls;
};

harness::ScreenOptions Screen(int fontWidth, int fontHeight)
{
    harness::ScreenOptions options;
    options.systemFontWidth = fontWidth;
    options.systemFontHeight = fontHeight;
    return options;
}

// A headless screen with a white window, the shared objects made for it from
// a VELORA.INI of the test's own.
class DrawingTest : public ::testing::Test {
protected:
    // Each INI key feeds a check below. BayWidth 14 scales into the bay width, VYNDefDataB and
    // VeloraDataR fill text colour slots blue 3 and red 13, and the plan colours include 300 and
    // -5, which must come back clamped to 255 and 0.
    explicit DrawingTest(int fontWidth = 7, int fontHeight = 16) : program(Screen(fontWidth, fontHeight))
    {
        harness::WriteHostFile(
            program.Drives().DriveC() + "/VELORA/VELORA.INI",
            "[BayDimensions]\nBayWidth=14\n[TextColors]\nVYNDefDataB=255\nVeloraDataR=192\n"
            "[PlanDisplaySettings]\nWhiteEWallRed=300\nWhiteEWallActiveGreen=-5\n"
            "BlackWinBlue=200\nBlackWinActiveRed=255\n");
        window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND{}, HMENU{},
                              HINSTANCE{}, nullptr);
        program.PumpUntilIdle();
        // Every test starts from zero cell sizes with both background flags set to 1, so the
        // metrics must match this screen's font rather than an earlier test's.
        ScreenCharWidth = ScreenCharHeight = 0;
        DefaultDialogBackground = BlackDiagramBackground = 1;
        InitSharedGdiObjects(CWnd::FromHandle(window));
        hdc = GetDC(window);
        dc = CDC::FromHandle(hdc);
        CRect all(0, 0, 200, 100);
        // The white ground is what the pixel tests compare untouched points against.
        dc->FillRect(&all, &SharedDrawing->whiteBrush);
    }
    ~DrawingTest() override
    {
        // The DC is released before the shared objects are deleted and the window is destroyed.
        ReleaseDC(window, hdc);
        DeleteSharedGdiObjects();
        DestroyWindow(window);
    }

    harness::HeadlessProgram program;
    HWND window;
    HDC hdc;
    CDC* dc = nullptr;
};

class LargeFontDrawing : public DrawingTest {
protected:
    LargeFontDrawing() : DrawingTest(8, 20) {}
};

LOGFONT FontOf(CFont* font)
{
    LOGFONT log{};
    font->GetObject(sizeof log, &log);
    return log;
}

// Checks the metrics derived from a width x height cell. At 8 x 20, BayWidth is 14 x 8 / 7 = 16,
// BayHeight is 32 x 20 / 16 = 40, ScaleX(70) is 80 and ScaleY(32) is 40; the char ratios compare
// the 7 x 16 design cell, stretched by the screen factors, with the real cell.
void ExpectMetricsOfTheSystemFont(int width, int height)
{
    EXPECT_EQ(ScreenCharWidth, width);
    EXPECT_EQ(ScreenCharHeight, height);
    EXPECT_EQ(FullScreenWidth, GetSystemMetrics(SM_CXFULLSCREEN));
    EXPECT_EQ(UsableScreenHeight, GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU));
    // The factors measure the usable screen against an 800 x 562 design screen.
    EXPECT_FLOAT_EQ(ScreenSizeFactorX, FullScreenWidth / 800.0f);
    EXPECT_FLOAT_EQ(ScreenSizeFactorY, UsableScreenHeight / 562.0f);
    EXPECT_FLOAT_EQ(CharWidthRatio, 7 * ScreenSizeFactorX / width);
    EXPECT_FLOAT_EQ(CharHeightRatio, 16 * ScreenSizeFactorY / height);
    EXPECT_EQ(BayWidth, 14 * width / 7);
    EXPECT_EQ(BayHeight, 32 * height / 16); // the default
    EXPECT_EQ(ScaleX(70), 10 * width);
    EXPECT_EQ(ScaleY(32), 2 * height);
}

} // namespace

TEST_F(DrawingTest, MetricsOfTheSmallSystemFont)
{
    ExpectMetricsOfTheSystemFont(7, 16);
    // Heights by style, from the font table: the cell of the system font
    // scaled by 20/16 x 0.78 (label), 15/16 (dialog), 12/16 (small).
    struct Case {
        int16_t flags;
        int16_t stretched;
        int height;
    };
    // At 7 x 16 the label font is 16 x 20 / 16 x 0.78 = 15.6, cut to 15. A stretched normal font
    // multiplies the 16 by ScreenSizeFactorY, and the final zero-flag case must give height 0.
    const Case cases[] = {
        {FontNormal, 0, 16},
        {FontFixed, 0, 16},
        {FontSemiBold, 0, 16},
        {FontNormal, 1, int(ScreenSizeFactorY * 16)},
        {FontLabel, 0, 15},
        {FontVerticalLabel, 0, 15},
        {FontDialog, 0, 15},
        {FontSmall, 0, 12},
        {FontSmallVertical, 0, 12},
        {FontItalic, 0, 16},
        {FontTitle, 0, int(32 * ScreenSizeFactorY)},
        {FontHeading, 0, int(26 * ScreenSizeFactorY)},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetStyleFontHeight(c.flags, 0, c.stretched), c.height) << std::hex << c.flags;
        // A zero flag set is only checked for its height and is never looked up as a font.
        if (c.flags) {
            EXPECT_EQ(FontOf(GetStyleFont(c.flags, 0, c.stretched)).lfHeight, c.height)
                << std::hex << c.flags;
        }
    }
    // The text colours of the value states, by their INI keys.
    EXPECT_EQ(TextColorBlue[3], 255);
    EXPECT_EQ(TextColorRed[13], 192);
    // Red slot 0 has no key in the test's INI, so it must stay 0.
    EXPECT_EQ(TextColorRed[0], 0);
}

TEST_F(LargeFontDrawing, MetricsOfTheLargeSystemFont)
{
    ExpectMetricsOfTheSystemFont(8, 20);
    EXPECT_EQ(GetStyleFontHeight(FontLabel, 0, 0), 19); // 0.78 x 25
    // 20 x 15 / 16 = 18.75 and 20 x 12 / 16 = 15, both taken as whole numbers.
    EXPECT_EQ(GetStyleFontHeight(FontDialog, 0, 0), 18);
    EXPECT_EQ(GetStyleFontHeight(FontSmall, 0, 0), 15);
    EXPECT_EQ(FontOf(&SharedDrawing->bannerBoldFont).lfHeight, 21);
}

TEST_F(DrawingTest, TheFirstFlagInTheTablesOrderChoosesTheFont)
{
    SharedDrawingObjects& s = *SharedDrawing;
    struct Case {
        int16_t flags;
        int16_t stretched;
        CFont* font;
    };
    // When several bits are set at once, the table's order decides. For example, 0x0300 gives the
    // small font although 0x0200 alone gives the small vertical one, 0x4008 still gives the normal
    // font, and zero flags with stretching asked give the unstretched normal font.
    const Case cases[] = {
        {0x0011, 0, &s.normalFont},        {0x0001, 1, &s.normalStretchedFont},
        {0x0006, 0, &s.semiBoldFont},      {0x0002, 1, &s.semiBoldStretchedFont},
        {0x0030, 0, &s.titleFont},         {0x0024, 0, &s.headingFont},
        {0x00C0, 0, &s.labelFont},         {0x0084, 0, &s.verticalLabelFont},
        {0x0104, 0, &s.dialogFont},        {0x0300, 0, &s.smallFont},
        {0x0200, 0, &s.smallVerticalFont}, {0x1C00, 0, &s.underlinedFont},
        {0x1800, 0, &s.italicFont},        {0x3000, 0, &s.italicUnderlinedFont},
        {0x2000, 0, &s.fixedFont},         {0, 1, &s.normalFont},
        {0x4008, 0, &s.normalFont},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStyleFont(c.flags, 0, c.stretched), c.font) << std::hex << c.flags;

    LOGFONT vertical = FontOf(&s.verticalLabelFont);
    // Escapement and orientation are in tenths of a degree, so 900 turns the vertical label text
    // by 90 degrees.
    EXPECT_EQ(vertical.lfEscapement, 900);
    EXPECT_EQ(vertical.lfOrientation, 900);
    EXPECT_STREQ(vertical.lfFaceName, "MS Sans Serif");
    LOGFONT fixed = FontOf(&s.fixedFont);
    EXPECT_EQ(fixed.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_EQ(FontOf(&s.semiBoldFont).lfWeight, 650);
    EXPECT_TRUE(FontOf(&s.italicUnderlinedFont).lfItalic);
    EXPECT_TRUE(FontOf(&s.italicUnderlinedFont).lfUnderline);
}

TEST(DrawingMaths, NiceAxisRanges)
{
    struct Case {
        double maximum, minimum;
        double top, bottom, step;
    };
    // A top already on a step moves up a whole step (40 to 50), a bottom of 5 drops to 0, and in
    // the last case the step is 1000 while the bottom falls only to -100.
    const Case cases[] = {
        {37, 5, 40, 0, 10},
        {40, 5, 50, 0, 10},
        {37, -37, 40, -40, 10},
        {0.37, 0, 0.4, 0, 0.1},
        {1500, -20, 2000, -100, 1000},
    };
    for (const Case& c : cases) {
        double maximum = c.maximum, minimum = c.minimum, step = 0;
        NiceAxisRange(maximum, minimum, step);
        // The tolerance is relative, with a tiny absolute part so that expected zeros still
        // compare.
        EXPECT_NEAR(maximum, c.top, 1e-9 * std::fabs(c.top) + 1e-12) << c.maximum << " " << c.minimum;
        EXPECT_NEAR(minimum, c.bottom, 1e-9 * std::fabs(c.bottom) + 1e-12) << c.maximum << " " << c.minimum;
        EXPECT_NEAR(step, c.step, 1e-9 * c.step) << c.maximum << " " << c.minimum;
    }
}

TEST(DrawingMaths, AnglesOnAScreenWhoseYPointsDown)
{
    const double pi = DegToRad(180);
    struct Case {
        double x1, y1, x2, y2;
        double angle;
    };
    // Y grows down the screen, so a move to a smaller y counts as up and gives a positive angle.
    // The expected angles are in radians; a zero-length line gives -pi/2, and down-left gives
    // 5pi/4 rather than -3pi/4.
    const Case cases[] = {
        {5, 10, 5, 0, pi / 2},      // straight up the screen
        {5, 0, 5, 10, -pi / 2},     // straight down
        {5, 5, 5, 5, -pi / 2},      // a point
        {10, 5, 0, 5, pi},          // to the left
        {0, 5, 10, 5, 0},           // to the right
        {0, 10, 10, 0, pi / 4},     // up and right
        {10, 10, 0, 0, pi * 3 / 4}, // up and left
        {10, 0, 0, 10, pi * 5 / 4}, // down and left
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LineAngleDegrees(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-6)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_NEAR(DegToRad(90), 1.570796f, 1e-6);
    EXPECT_NEAR(RadToDeg(3.141592f), 180.0f, 1e-4);
    // A zero divisor gives 0 instead of dividing by zero.
    EXPECT_EQ(SafeDivide(3, 0), 0.0f);
    EXPECT_EQ(SafeDivide(3, 2), 1.5f);
    EXPECT_EQ(SafeDivide(0, 0), 0.0f);
}

TEST(DrawingMaths, RectanglesAndPoints)
{
    // The corners are swapped on both axes; NormalizeRect puts the smaller value first on each
    // axis.
    RECT r{40, 30, 10, 20};
    NormalizeRect(r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 30);
    struct Case {
        POINT in, out;
    };
    // The clamp takes the same unordered rectangle and keeps points within left <= x < right and
    // top <= y < bottom, so (50, 50) and the corner (40, 30) both land on (39, 29).
    const Case cases[] = {
        {{0, 0}, {10, 20}}, {{50, 50}, {39, 29}}, {{15, 25}, {15, 25}}, {{40, 30}, {39, 29}}};
    for (const Case& c : cases) {
        POINT p = c.in;
        ClampPointToRect(p, RECT{40, 30, 10, 20});
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
    }
}

TEST_F(DrawingTest, ArrowHeadsAreFilledPolygonsAndKindZeroIsAPlainLine)
{
    auto log = std::make_shared<CallLog>();
    ASSERT_TRUE(gdi::internal::AttachRecorder(hdc, log));
    // Kind 0 draws one straight line with no head and without saving the DC's state.
    DrawArrowLine(dc, &SharedDrawing->blackPen, RGB(255, 0, 0), 0, 10, 50, 100, 50, 1, 1);
    EXPECT_EQ(log->Count("PolyPolygon"), 0);
    EXPECT_EQ(log->Count("LineTo"), 1);
    EXPECT_EQ(log->Count("SaveDC"), 0);
    log->calls.clear();

    DrawArrowLine(dc, &SharedDrawing->blackPen, RGB(255, 0, 0), 2, 10, 50, 100, 50, 1, 1);
    EXPECT_EQ(log->Count("PolyPolygon"), 1); // a polygon is a one-polygon list
    EXPECT_EQ(log->Count("SaveDC"), 1);
    EXPECT_EQ(log->Count("RestoreDC"), 1);
    gdi::internal::AttachRecorder(hdc, nullptr);
    // The line stops where the head (8 long) begins; the head's tip is the
    // end point and it is filled in the given colour.
    EXPECT_EQ(dc->GetPixel(50, 50), RGB(0, 0, 0));
    // With the tip at x 100, the point x 97 and the point (93, 53) fall inside the red head, while
    // (93, 57) lies outside it.
    EXPECT_EQ(dc->GetPixel(97, 50), RGB(255, 0, 0));
    EXPECT_EQ(dc->GetPixel(93, 53), RGB(255, 0, 0));
    EXPECT_EQ(dc->GetPixel(93, 57), RGB(255, 255, 255));
}

TEST_F(DrawingTest, BevelsAndSunkenBordersAreDrawnInTheirGreys)
{
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), dark = RGB(128, 128, 128),
                   light = RGB(192, 192, 192), face = GetSysColor(COLOR_BTNFACE);
    // Draw3DRect takes its coordinates in the order top, bottom, left, right, as the expected
    // outline from (10, 10) to (49, 29) shows. This first rectangle, with TRUE flags and
    // DefaultDialogBackground still 1, is sunken two rings deep on a button-face fill.
    Draw3DRect(dc, 10, 30, 10, 50, 2, TRUE, TRUE);
    DefaultDialogBackground = 0;
    // With DefaultDialogBackground cleared and both flags FALSE, this rectangle is expected to be
    // raised on a white fill.
    Draw3DRect(dc, 10, 30, 60, 100, 1, FALSE, FALSE);
    // DrawSunkenBorder takes left, top, right, bottom and draws two rings around that rectangle:
    // dark and white at 128/151 and 18/31, and black and light grey at 129/150 and 19/30.
    DrawSunkenBorder(dc, 130, 20, 150, 30);
    struct Case {
        int x, y;
        COLORREF colour;
        const char* what;
    };
    const Case cases[] = {
        {10, 10, black, "outline"},       {49, 29, black, "outline's far corner"},
        {11, 20, dark, "sunken left"},    {12, 20, dark, "second ring"},
        {30, 11, dark, "sunken top"},     {48, 20, white, "sunken right"},
        {30, 28, white, "sunken bottom"}, {30, 20, face, "button-face fill"},
        {60, 20, white, "raised left"},   {99, 20, dark, "raised right"},
        {80, 29, dark, "raised bottom"},  {80, 20, white, "white fill"},
        {128, 25, dark, "border left"},   {140, 18, dark, "border top"},
        {151, 25, white, "border right"}, {140, 31, white, "border bottom"},
        {129, 25, black, "inner left"},   {140, 19, black, "inner top"},
        {150, 25, light, "inner right"},  {140, 30, light, "inner bottom"},
        {140, 25, white, "inside"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dc->GetPixel(c.x, c.y), c.colour) << c.what;
}

TEST_F(DrawingTest, ScreenBoxesFillAndFrameByTheirColourCodes)
{
    const COLORREF white = RGB(255, 255, 255), face = GetSysColor(COLOR_BTNFACE);
    // Builds a 30-wide box from y 10 to y 40. A negative fill is copied into blue as well, so the
    // colour codes reach all three channels, while a positive fill leaves blue at 0, so that 255
    // gives yellow.
    auto box = [](int left, int fill, int border, int borderWidth) {
        CPXRect e;
        e.m_nTop = 10, e.m_nBottom = 40, e.m_nLeft = static_cast<int16_t>(left),
        e.m_nRight = static_cast<int16_t>(left + 30);
        e.m_nFillRed = e.m_nFillGreen = static_cast<int16_t>(fill);
        e.m_nFillBlue = static_cast<int16_t>(fill < 0 ? fill : 0);
        e.m_nBorderRed = e.m_nBorderGreen = e.m_nBorderBlue = static_cast<int16_t>(border);
        e.m_nBorderWidth = static_cast<int16_t>(borderWidth);
        return e;
    };
    CWnd* wnd = CWnd::FromHandle(window);
    CPXRect unfilled = box(0, -1, -1, 1); // no fill, framed in button face
    CPXRect faced = box(40, -2, -3, 2);   // button-face fill, no frame
    CPXRect coloured = box(80, 255, 0, 1);
    // Filled with code 0, which gives black, this box covers x 170 to the edge, so x 185 is black
    // and x 169 stays white.
    CPXRect fromTheRight = box(0, 0, -1, 0);
    fromTheRight.m_nLeft = 170, fromTheRight.m_nRight = -1; // to the window's right edge
    for (CPXRect* e : {&unfilled, &faced, &coloured, &fromTheRight})
        DrawScreenBox(dc, e, wnd, 1, 1);
    struct Case {
        int x, y;
        COLORREF colour;
        const char* what;
    };
    const Case cases[] = {
        {15, 25, white, "not filled"},
        {0, 25, face, "framed in button face"},
        {55, 25, face, "button-face fill"},
        {40, 25, face, "no frame"},
        {95, 25, RGB(255, 255, 0), "filled"},
        {80, 25, RGB(0, 0, 0), "framed in black"},
        {185, 25, RGB(0, 0, 0), "right-aligned"},
        {169, 25, white, "left of it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dc->GetPixel(c.x, c.y), c.colour) << c.what;
}

TEST_F(DrawingTest, PlanColoursByCommandAndBackground)
{
    // The exterior wall and window entries get the numbers 20 and 50, and the colours are asked
    // for by those numbers; the global table is zeroed again at the end of the test.
    FloorPlanIndexTable[FloorPlanExteriorWall] = 20;
    FloorPlanIndexTable[FloorPlanWindow] = 50;
    LoadPlanDisplayColors();
    // On the black background the window takes BlackWinBlue 200 and, when active,
    // BlackWinActiveRed 255, while the exterior wall, which has no Black key in the INI, comes out
    // black.
    EXPECT_EQ(GetPlanElementColor(50, 0), RGB(0, 0, 200));
    EXPECT_EQ(GetPlanElementColor(50, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPlanElementColor(20, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPlanElementColor(99, 1), RGB(0, 0, 0)); // any other command
    BlackDiagramBackground = 0;
    // The colours are loaded again after the flag is cleared, so that the White keys apply.
    LoadPlanDisplayColors();
    EXPECT_EQ(GetPlanElementColor(20, 0), RGB(255, 0, 0)); // clamped from 300
    EXPECT_EQ(GetPlanElementColor(20, 1), RGB(0, 0, 0));   // clamped from -5
    EXPECT_EQ(GetPlanElementColor(50, 0), RGB(0, 0, 0));
    std::fill(std::begin(FloorPlanIndexTable), std::end(FloorPlanIndexTable), int16_t(0));
}

TEST_F(DrawingTest, StringRowsWriteEightTextsEvenWithoutAStringTable)
{
    auto log = std::make_shared<CallLog>();
    ASSERT_TRUE(gdi::internal::AttachRecorder(hdc, log));
    // Eight texts are drawn even though no string table is loaded; with no table, string 110 reads
    // back empty.
    DrawScreenStringRow(dc, 5, 5, 10, 0);
    EXPECT_EQ(log->Count("TextOut"), 8);
    gdi::internal::AttachRecorder(hdc, nullptr);
    EXPECT_STREQ(GetPanorixString(110), "");
}

TEST_F(DrawingTest, WrappedLinesBreakAtTheLastSpaceThatFits)
{
    auto width = [&](const char* text) { return static_cast<int16_t>(dc->GetTextExtent(text).cx); };
    struct Case {
        const char* text;
        int16_t width;
        int16_t maxLines;
        std::vector<int16_t> starts, lengths;
    };
    // Widths come from the DC's own text extents. With room for exactly "alpha beta" the second
    // line starts at 11, on the second space, and with room for one more space it starts at 12, on
    // "gamma"; trailing spaces never count in a line's length.
    const Case cases[] = {
        {"alpha beta", 1000, 4, {0}, {10}}, // fits
        {"alpha beta  gamma", width("alpha beta"), 4, {0, 11}, {10, 6}},
        {"alpha beta  gamma", width("alpha beta "), 4, {0, 12}, {10, 5}}, // trailing spaces not counted
        {"aa bb cc", width("aa"), 2, {0, 3}, {2, 5}},                     // the rest stays in the last line
        {"aa bb cc", width("aa"), 4, {0, 3, 6}, {2, 2, 2}},
        {"abcdefghij klm", 5, 4, {0}, {14}}, // no space that fits
        {"aa bb cc", 1, 1, {0}, {8}},        // one line whatever its width
        {"", 100, 4, {}, {}},
        {"aa bb", 100, 0, {}, {}}, // no room for a line
    };
    for (const Case& c : cases) {
        // Every slot starts at -1, so any line that is not written shows up.
        int16_t starts[4] = {-1, -1, -1, -1}, lengths[4] = {-1, -1, -1, -1};
        // Once maxLines is reached the rest of the text stays in the last line, as "bb cc" does. A
        // word with no space that fits stays whole on one line, and an empty text or a maxLines of
        // zero gives 0 lines.
        int16_t lines = WrapTextLines(c.text, dc, c.width, starts, lengths, c.maxLines);
        ASSERT_EQ(lines, static_cast<int16_t>(c.starts.size())) << '"' << c.text << "\" " << c.width;
        for (int i = 0; i < lines; ++i) {
            EXPECT_EQ(starts[i], c.starts[i]) << c.text << " line " << i;
            EXPECT_EQ(lengths[i], c.lengths[i]) << c.text << " line " << i;
        }
    }
    int16_t start = -1, length = -1;
    // With no DC nothing can be measured, and no line is returned.
    EXPECT_EQ(WrapTextLines("aa", nullptr, 100, &start, &length, 1), 0);
}

TEST_F(DrawingTest, WindowRectanglesByMode)
{
    HWND frame = CreateWindow("static", "frame", WS_OVERLAPPED | WS_CAPTION | WS_BORDER | WS_VISIBLE, 100, 50,
                              300, 200, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    HWND child = CreateWindow("static", "child", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, frame, HMENU{},
                              HINSTANCE{}, nullptr);
    program.PumpUntilIdle();
    RECT client{}, window{}, childWindow{};
    GetClientRect(frame, &client);
    GetWindowRect(frame, &window);
    GetWindowRect(child, &childWindow);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    auto text = [](const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    // Mode 0 is the client rectangle, 1 the same rectangle in screen coordinates, 2 the window
    // rectangle, 3 the window rectangle relative to the client origin, and 4 is expected to be the
    // child's window rectangle. The int16_t casts keep each value to 16 bits.
    const std::string expected[5] = {
        text(client),
        text(RECT{origin.x, origin.y, static_cast<int16_t>(origin.x + client.right),
                  static_cast<int16_t>(origin.y + client.bottom)}),
        text(window),
        text(RECT{static_cast<int16_t>(window.left - origin.x), static_cast<int16_t>(window.top - origin.y),
                  static_cast<int16_t>(window.right - origin.x),
                  static_cast<int16_t>(window.bottom - origin.y)}),
        text(childWindow),
    };
    for (int16_t mode = 0; mode < 5; ++mode) {
        RECT out{};
        GetWindowRectByMode(CWnd::FromHandle(frame), mode, out);
        EXPECT_EQ(text(out), expected[mode]) << "mode " << mode;
    }
    // The frame has a caption and a border, so its client origin is away from the window's corner
    // and modes 2 and 3 must differ.
    EXPECT_NE(expected[2], expected[3]);
    DestroyWindow(frame);
}
