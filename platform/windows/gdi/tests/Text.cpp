// Fonts and text: what is measured is what is drawn.
#include "Canvas.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr COLORREF Yellow = RGB(255, 255, 0);

HFONT Font(const char* face, int height, int escapement = 0)
{
    return CreateFont(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

SIZE Extent(HDC dc, const std::string& text)
{
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The bounds of the pixels that are not `background`; empty when none.
RECT Painted(const Canvas& canvas, COLORREF background = White, COLORREF only = CLR_INVALID)
{
    int left = canvas.width, top = canvas.height, right = 0, bottom = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            COLORREF c = canvas.At(x, y);
            if (c == background || (only != CLR_INVALID && c != only))
                continue;
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
        }
    return left < right ? Rc(left, top, right, bottom) : Rc(0, 0, 0, 0);
}

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + "}";
}

} // namespace

TEST(Text, OpaqueBackgroundIsTheExtentBoxAndInkStaysInsideIt)
{
    struct Alignment {
        UINT flags;
        const char* name;
    };
    const Alignment alignments[] = {{TA_LEFT | TA_TOP, "left top"},
                                    {TA_CENTER | TA_BASELINE, "centre baseline"},
                                    {TA_RIGHT | TA_BOTTOM, "right bottom"},
                                    {TA_LEFT | TA_BASELINE, "left baseline"}};
    const std::string text = "Wall 12, Hx";
    Canvas canvas(480, 120);
    for (const char* face :
         {"Arial", "Arial Bold", "Times New Roman", "Courier New", "MS Sans Serif", "System"})
        for (int height : {13, 16, -20, 32})
            for (const Alignment& alignment : alignments) {
                SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + " " + alignment.name);
                Selected<HFONT> font(canvas.dc, Font(face, height));
                SetTextAlign(canvas.dc, alignment.flags);
                SIZE size = Extent(canvas.dc, text);
                TEXTMETRIC metrics{};
                ASSERT_TRUE(GetTextMetrics(canvas.dc, &metrics));
                EXPECT_EQ(size.cy, metrics.tmHeight);
                int x = 240, y = 60;
                int left = x - ((alignment.flags & TA_CENTER) == TA_CENTER ? size.cx / 2
                                : (alignment.flags & TA_RIGHT)             ? size.cx
                                                                           : 0);
                int top = (alignment.flags & TA_BASELINE) == TA_BASELINE ? y - metrics.tmAscent
                          : (alignment.flags & TA_BOTTOM)                ? y - metrics.tmHeight
                                                                         : y;
                RECT box = Rc(left, top, left + size.cx, top + size.cy);

                canvas.Fill(White);
                SetBkMode(canvas.dc, OPAQUE);
                SetBkColor(canvas.dc, Yellow);
                ASSERT_TRUE(TextOut(canvas.dc, x, y, text.c_str(), static_cast<int>(text.size())));
                EXPECT_TRUE(Painted(canvas) == box) << Show(Painted(canvas)) << " != " << Show(box);

                canvas.Fill(White);
                SetBkMode(canvas.dc, TRANSPARENT);
                TextOut(canvas.dc, x, y, text.c_str(), static_cast<int>(text.size()));
                RECT ink = Painted(canvas);
                EXPECT_TRUE(ink.left >= box.left && ink.right <= box.right && ink.top >= box.top &&
                            ink.bottom <= box.bottom && ink.right > ink.left)
                    << Show(ink) << " outside " << Show(box);
            }
}

TEST(Text, RunsPlacedAnExtentApartAbut)
{
    Canvas canvas(300, 60);
    for (const char* face : {"Arial", "Times New Roman", "System"}) {
        SCOPED_TRACE(face);
        Selected<HFONT> font(canvas.dc, Font(face, -17));
        canvas.Fill(White);
        SetBkMode(canvas.dc, OPAQUE);
        SIZE first = Extent(canvas.dc, "Zone"), second = Extent(canvas.dc, "Tail");
        SetBkColor(canvas.dc, Yellow);
        TextOut(canvas.dc, 10, 10, "Zone", 4);
        SetBkColor(canvas.dc, Green);
        TextOut(canvas.dc, 10 + first.cx, 10, "Tail", 4);
        EXPECT_TRUE(Painted(canvas) == Rc(10, 10, 10 + first.cx + second.cx, 10 + first.cy));
        // The cell's top row lies in the internal leading: background only.
        EXPECT_EQ(canvas.At(10 + first.cx - 1, 10), Yellow);
        EXPECT_EQ(canvas.At(10 + first.cx, 10), Green);
        // The extent is the sum of the character widths.
        int widths[4];
        ASSERT_TRUE(GetCharWidth(canvas.dc, 'Z', 'Z', widths));
        int sum = 0;
        for (char ch : std::string("Zone")) {
            int w = 0;
            GetCharWidth(canvas.dc, static_cast<BYTE>(ch), static_cast<BYTE>(ch), &w);
            sum += w;
        }
        EXPECT_EQ(sum, first.cx);
    }
}

// The font engine and the host's font libraries are loaded with the first
// font realised, and not before; a system font cell set before then is the
// engine's when it loads.
TEST(TextFontModule, LoadsWithTheFirstFontRealisedAndTakesTheCellSetBefore)
{
    if (Loaded("GDIFONTS.DLL"))
        GTEST_SKIP() << "a font was realised earlier in this process";
    Canvas canvas(10, 10);
    gdi::internal::SetSystemFontCell(8, 20);
    EXPECT_FALSE(Loaded("libfreetype.so.6"));
    EXPECT_FALSE(Loaded("libfontconfig.so.1"));
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, 20);
    EXPECT_EQ(metrics.tmAveCharWidth, 8);
    EXPECT_TRUE(Loaded("GDIFONTS.DLL"));
    EXPECT_TRUE(Loaded("libfreetype.so.6"));
    gdi::internal::SetSystemFontCell(7, 16);
}

TEST(Text, TheSystemFontHasTheCellSetForTheRun)
{
    struct Cell {
        int width, height;
        int letters; // the letters' average, as dialog units measure it: the VGA cell's is 8
    };
    for (Cell cell : {Cell{8, 20, 9}, Cell{7, 16, 8}}) {
        gdi::internal::SetSystemFontCell(cell.width, cell.height);
        Canvas canvas(10, 10);
        TEXTMETRIC metrics{};
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &metrics));
        EXPECT_EQ(metrics.tmHeight, cell.height);
        EXPECT_EQ(metrics.tmAveCharWidth, cell.width);
        SIZE letters = Extent(canvas.dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ((letters.cx / 26 + 1) / 2, cell.letters);
        EXPECT_EQ(letters.cy, cell.height);
        char face[32];
        EXPECT_EQ(GetTextFace(canvas.dc, sizeof face, face), 6);
        EXPECT_STREQ(face, "System");
        EXPECT_EQ(metrics.tmWeight, FW_BOLD) << "the system font is bold";
        LOGFONT stock{};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof stock, &stock);
        EXPECT_EQ(stock.lfWeight, FW_BOLD);
    }
}

TEST(Text, TheDialogFontMeasuresTheInstallationsLabelsAsDrawnForTheScreen)
{
    // The raster sans serif at its 8-, 10- and 12-point sizes, asked for as
    // dialog templates ask (by the em) or by the cell, and by its old name;
    // bold is a pixel wider a character. "&Share (%):" has a box 40 dialog
    // units (60 pixels) wide on its page.
    struct Case {
        const char* face;
        int height, weight;
        const char* text;
        int cx, cy;
    };
    const Case cases[] = {
        {"MS Sans Serif", -11, FW_NORMAL, "Share (%):", 50, 13},
        {"MS Sans Serif", -11, FW_NORMAL, "(1900 to 2050)", 72, 13},
        {"MS Sans Serif", -11, FW_NORMAL, "VYN Input File Name:", 99, 13},
        {"MS Sans Serif", -11, FW_BOLD, "Share (%):", 60, 13},
        {"MS Sans Serif", -11, FW_BOLD, "(1900 to 2050)", 86, 13},
        {"Helv", 13, FW_BOLD, "VYN Input File Name:", 119, 13},
        {"MS Sans Serif", -13, FW_NORMAL, "Share (%):", 59, 16},
        {"MS Sans Serif", -13, FW_NORMAL, "(1900 to 2050)", 82, 16},
        {"Helv", 16, FW_NORMAL, "VYN Input File Name:", 122, 16},
        {"MS Sans Serif", -16, FW_NORMAL, "Share (%):", 78, 20},
        {"MS Sans Serif", 20, FW_NORMAL, "(1900 to 2050)", 108, 20},
        {"MS Sans Serif", -16, FW_NORMAL, "VYN Input File Name:", 158, 20},
    };
    Canvas canvas(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + std::to_string(c.weight) +
                     " \"" + c.text + "\"");
        Selected<HFONT> font(
            canvas.dc, CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, c.face));
        DWORD extent = GetTextExtent(canvas.dc, c.text, static_cast<int>(std::strlen(c.text)));
        EXPECT_EQ(LOWORD(extent), c.cx);
        EXPECT_EQ(HIWORD(extent), c.cy);
        char face[32];
        GetTextFace(canvas.dc, sizeof face, face);
        EXPECT_STREQ(face, "MS Sans Serif");
    }
}

TEST(Text, StockFontsAreRealFonts)
{
    Canvas canvas(10, 10);
    for (int index : {SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT}) {
        SCOPED_TRACE(index);
        HGDIOBJ previous = SelectObject(canvas.dc, GetStockObject(index));
        TEXTMETRIC metrics{};
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &metrics));
        EXPECT_GT(metrics.tmHeight, 10);
        LOGFONT font{};
        EXPECT_EQ(GetObject(GetStockObject(index), sizeof font, &font), static_cast<int>(sizeof font));
        bool fixed = index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
        EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, fixed) << "the bit means variable";
        SelectObject(canvas.dc, previous);
    }
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(canvas.dc, &metrics);
    EXPECT_EQ(Extent(canvas.dc, "iiii").cx, 4 * metrics.tmAveCharWidth);
    EXPECT_EQ(metrics.tmAveCharWidth, 7);
}

TEST(Text, ARotatedTitleLandsWhereItsEscapementSays)
{
    Canvas canvas(120, 200);
    Selected<HFONT> font(canvas.dc, Font("Arial", -20, 900));
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, Yellow);
    SIZE size = Extent(canvas.dc, "Section A");
    TextOut(canvas.dc, 50, 150, "Section A", 9);
    // Reading upwards from the point, the cell's top to its left.
    EXPECT_TRUE(Painted(canvas) == Rc(50, 150 - size.cx, 50 + size.cy, 150)) << Show(Painted(canvas));
    canvas.Fill(White);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOut(canvas.dc, 50, 150, "Section A", 9);
    RECT ink = Painted(canvas);
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.bottom, 150);
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left) << "the ink runs upright";
}

// Underline and strike-out turn with the text: the line the decoration adds
// lies where the horizontal run has it, turned about the reference point.
TEST(Text, UnderlineAndStrikeOutFollowTheEscapement)
{
    auto decorated = [](int escapement, bool underline, bool strikeOut) {
        return CreateFont(-24, 0, escapement, escapement, FW_NORMAL, 0, underline, strikeOut, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    };
    // The pixels the decoration adds to a plain run at (100, 100).
    auto added = [&](int escapement, bool underline, bool strikeOut) {
        Canvas plain(200, 200), lined(200, 200);
        for (Canvas* c : {&plain, &lined}) {
            Selected<HFONT> font(c->dc,
                                 decorated(escapement, c == &lined && underline, c == &lined && strikeOut));
            TextOut(c->dc, 100, 100, "      ", 6); // blanks: the decoration alone
        }
        std::vector<POINT> pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (lined.At(x, y) != plain.At(x, y))
                    pixels.push_back(Pt(x, y));
        return pixels;
    };
    for (bool underline : {true, false}) {
        std::vector<POINT> flat = added(0, underline, !underline);
        ASSERT_FALSE(flat.empty());
        int top = flat.front().y, bottom = flat.back().y + 1, width = 0;
        for (const POINT& p : flat)
            width = std::max(width, p.x - 100 + 1);
        for (int escapement : {900, 2700, 450, 1800}) {
            SCOPED_TRACE((underline ? "underline at " : "strike-out at ") + std::to_string(escapement));
            std::vector<POINT> turned = added(escapement, underline, !underline);
            EXPECT_GE(turned.size(), flat.size() * 9 / 10) << "the line has no holes";
            double radians = escapement / 10.0 * 3.14159265358979 / 180.0;
            double c = std::cos(radians), s = std::sin(radians);
            for (const POINT& p : turned) {
                // Back into the run's own frame: along the baseline, and below the cell's top.
                double dx = p.x + 0.5 - 100, dy = p.y + 0.5 - 100;
                double along = dx * c - dy * s, below = dx * s + dy * c;
                ASSERT_TRUE(along > -1.5 && along < width + 1.5 && below > top - 100 - 1.5 &&
                            below < bottom - 100 + 1.5)
                    << p.x << "," << p.y << " lies off the line";
            }
        }
    }
}

TEST(Text, ExtTextOutFillsAndClipsToItsRectangleAndTakesCharacterWidths)
{
    Canvas canvas(200, 60), expected(200, 60);
    for (Canvas* c : {&canvas, &expected})
        SetBkMode(c->dc, TRANSPARENT);
    Selected<HFONT> font(canvas.dc, Font("Arial", 20));
    Selected<HFONT> same(expected.dc, Font("Arial", 20));
    RECT clip = Rc(20, 15, 60, 30);
    SetBkColor(canvas.dc, Yellow);
    ExtTextOut(canvas.dc, 10, 10, ETO_OPAQUE | ETO_CLIPPED, &clip, "Heading", 7, nullptr);
    EXPECT_TRUE(Painted(canvas) == clip) << Show(Painted(canvas));
    EXPECT_EQ(canvas.At(19, 20), White);

    canvas.Fill(White);
    const int widths[] = {20, 20, 20, 20};
    ExtTextOut(canvas.dc, 10, 10, 0, nullptr, "ABCD", 4, widths);
    for (int i = 0; i < 4; ++i)
        TextOut(expected.dc, 10 + 20 * i, 10, &"ABCD"[i], 1);
    EXPECT_EQ(canvas.Pixels(), expected.Pixels()) << canvas.Picture() << expected.Picture();
}

// A clip through the glyphs keeps exactly the pixels of the unclipped run
// that lie inside it, for a rectangle and a region of another shape, and
// for glyphs both narrow and wider than 64 pixels.
TEST(Text, AClipThroughTheGlyphsKeepsTheInkInsideIt)
{
    struct ClipCase {
        const char* what;
        int height;
        HRGN (*make)();
    };
    const ClipCase cases[] = {
        {"rectangle, small", 20, [] { return CreateRectRgn(23, 14, 61, 27); }},
        {"ellipse, small", 20, [] { return CreateEllipticRgn(15, 8, 70, 34); }},
        {"rectangle, large", 96, [] { return CreateRectRgn(37, 30, 171, 101); }},
        {"ellipse, large", 96, [] { return CreateEllipticRgn(20, 20, 190, 110); }},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas clipped(220, 130), whole(220, 130);
        Selected<HFONT> font(clipped.dc, Font("Arial", c.height));
        Selected<HFONT> same(whole.dc, Font("Arial", c.height));
        for (Canvas* canvas : {&clipped, &whole})
            SetBkMode(canvas->dc, TRANSPARENT);
        HRGN clip = c.make();
        SelectClipRgn(clipped.dc, clip);
        for (Canvas* canvas : {&clipped, &whole})
            TextOut(canvas->dc, 10, 5, "WMgjQ", 5);
        int inside = 0;
        for (int y = 0; y < clipped.height; ++y)
            for (int x = 0; x < clipped.width; ++x) {
                const bool in = PtInRegion(clip, x, y);
                inside += in && whole.At(x, y) != White;
                ASSERT_EQ(clipped.At(x, y), in ? whole.At(x, y) : White) << x << "," << y;
            }
        EXPECT_GT(inside, 20) << "the clip must cut through ink";
        DeleteObject(clip);
    }
}

TEST(Text, ExtraSpacingAndJustificationWidenTheRun)
{
    Canvas canvas(10, 10);
    SIZE plain = Extent(canvas.dc, "a b c");
    EXPECT_EQ(SetTextCharacterExtra(canvas.dc, 3), 0);
    EXPECT_EQ(Extent(canvas.dc, "a b c").cx, plain.cx + 15);
    SetTextCharacterExtra(canvas.dc, 0);
    SetTextJustification(canvas.dc, 11, 2);
    EXPECT_EQ(Extent(canvas.dc, "a b c").cx, plain.cx + 11);
    SetTextJustification(canvas.dc, 0, 0);
    EXPECT_EQ(Extent(canvas.dc, "a b c").cx, plain.cx);
}

TEST(Text, UpdatingTheCurrentPositionContinuesTheRun)
{
    Canvas canvas(200, 40), expected(200, 40);
    SetTextAlign(canvas.dc, TA_UPDATECP);
    MoveToEx(canvas.dc, 5, 5, nullptr);
    TextOut(canvas.dc, 99, 99, "Area", 4);
    TextOut(canvas.dc, 99, 99, " 12", 3);
    TextOut(expected.dc, 5, 5, "Area 12", 7);
    EXPECT_EQ(canvas.Pixels(), expected.Pixels());
    POINT at{};
    GetCurrentPositionEx(canvas.dc, &at);
    EXPECT_EQ(at.x, 5 + Extent(canvas.dc, "Area 12").cx);
    EXPECT_EQ(at.y, 5);
}

TEST(Text, SizesAreLogicalUnitsInAnyMappingMode)
{
    Canvas canvas(200, 60), expected(200, 60);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 2, 2);
    SetViewportExt(canvas.dc, 1, 1);
    Selected<HFONT> font(canvas.dc, Font("Arial", 40));
    Selected<HFONT> half(expected.dc, Font("Arial", 20));
    SIZE logical = Extent(canvas.dc, "Roof"), device = Extent(expected.dc, "Roof");
    EXPECT_EQ(logical.cy, 40);
    EXPECT_NEAR(logical.cx, 2 * device.cx, 1);
    TextOut(canvas.dc, 20, 20, "Roof", 4);
    TextOut(expected.dc, 10, 10, "Roof", 4);
    EXPECT_EQ(canvas.Pixels(), expected.Pixels());
}

TEST(Text, FontsAreEnumeratedByFaceAndStyle)
{
    Canvas canvas(10, 10);
    std::set<std::string> faces;
    auto collect = [](const LOGFONT* font, const TEXTMETRIC*, int, LPARAM data) {
        reinterpret_cast<std::set<std::string>*>(data)->insert(font->lfFaceName);
        return 1;
    };
    EnumFontFamilies(canvas.dc, nullptr, collect, reinterpret_cast<LPARAM>(&faces));
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "System"})
        EXPECT_TRUE(faces.count(face)) << face;
    int styles = 0;
    EnumFonts(
        canvas.dc, "Arial",
        [](const LOGFONT*, const TEXTMETRIC*, int type, LPARAM data) {
            ++*reinterpret_cast<int*>(data);
            return type == TRUETYPE_FONTTYPE ? 1 : 0;
        },
        reinterpret_cast<LPARAM>(&styles));
    EXPECT_EQ(styles, 4);
    int systemWeight = 0;
    EnumFonts(
        canvas.dc, "System",
        [](const LOGFONT* font, const TEXTMETRIC* metrics, int, LPARAM data) {
            *reinterpret_cast<int*>(data) = font->lfWeight == metrics->tmWeight ? font->lfWeight : -1;
            return 1;
        },
        reinterpret_cast<LPARAM>(&systemWeight));
    EXPECT_EQ(systemWeight, FW_BOLD) << "the system font is offered in its one weight";
    int calls = 0;
    EXPECT_EQ(EnumFonts(
                  canvas.dc, nullptr,
                  [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
                      ++*reinterpret_cast<int*>(data);
                      return 0;
                  },
                  reinterpret_cast<LPARAM>(&calls)),
              0);
    EXPECT_EQ(calls, 1) << "a zero result stops the enumeration";
}

TEST(Text, BadHandlesAndArgumentsFailQuietly)
{
    HDC bad(static_cast<WORD>(0x7FF0));
    EXPECT_EQ(GetTextExtent(bad, "x", 1), 0u);
    EXPECT_FALSE(TextOut(bad, 0, 0, "x", 1));
    EXPECT_FALSE(GetTextMetrics(bad, nullptr));
    EXPECT_FALSE(CreateFontIndirect(nullptr));
    Canvas canvas(10, 10);
    EXPECT_FALSE(TextOut(canvas.dc, 0, 0, nullptr, 3));
    EXPECT_TRUE(TextOut(canvas.dc, 0, 0, "", 0));
    EXPECT_FALSE(GetCharWidth(canvas.dc, 'b', 'a', nullptr));
    HFONT font = Font("No Such Face", 12);
    ASSERT_TRUE(font);
    HGDIOBJ previous = SelectObject(canvas.dc, font);
    EXPECT_FALSE(DeleteObject(font)) << "a selected font stays";
    EXPECT_GT(LOWORD(GetTextExtent(canvas.dc, "abc", 3)), 0) << "an unknown face is mapped by its family";
    SelectObject(canvas.dc, previous);
    EXPECT_TRUE(DeleteObject(font));
    for (int height : {32000, -32000}) {
        Selected<HFONT> huge(canvas.dc, CreateFont(height, 32000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
        EXPECT_TRUE(TextOut(canvas.dc, 0, 0, "W", 1)) << "a huge font is bounded";
    }
    SetTextJustification(canvas.dc, 30000, 1);
    SetTextCharacterExtra(canvas.dc, 30000);
    EXPECT_TRUE(TextOut(canvas.dc, 0, 0, "a b c d e f g", 13)) << "huge spacing is drawn off the canvas";
}

TEST(DrawText, WordBreakWrapsAsComputedByHand)
{
    Canvas canvas(200, 100), expected(200, 100);
    Selected<HFONT> font(canvas.dc, Font("Courier New", 16));
    Selected<HFONT> same(expected.dc, Font("Courier New", 16));
    int cell = 0;
    GetCharWidth(canvas.dc, 'a', 'a', &cell);
    TEXTMETRIC metrics{};
    GetTextMetrics(canvas.dc, &metrics);
    // Ten characters and a bit: "the quick" and "brown fox" fit, "quick brown" does not.
    RECT box = Rc(5, 5, 5 + 10 * cell + cell / 2, 95);
    const char* text = "the quick brown fox jumps";
    RECT measured = box;
    EXPECT_EQ(DrawText(canvas.dc, text, -1, &measured, DT_WORDBREAK | DT_CALCRECT), 3 * metrics.tmHeight);
    EXPECT_EQ(measured.right, 5 + 9 * cell);
    EXPECT_EQ(measured.bottom, 5 + 3 * metrics.tmHeight);
    EXPECT_EQ(canvas.Pixels(), expected.Pixels()) << "measuring draws nothing";

    DrawText(canvas.dc, text, -1, &box, DT_WORDBREAK);
    TextOut(expected.dc, 5, 5, "the quick", 9);
    TextOut(expected.dc, 5, 5 + metrics.tmHeight, "brown fox", 9);
    TextOut(expected.dc, 5, 5 + 2 * metrics.tmHeight, "jumps", 5);
    EXPECT_EQ(canvas.Pixels(), expected.Pixels()) << canvas.Picture() << expected.Picture();
}

TEST(DrawText, AlignsCentresExpandsTabsAndUnderlinesPrefixes)
{
    struct Case {
        const char* name;
        const char* text;
        UINT format;
    };
    const Case cases[] = {
        {"centred single line", "Zone 4", DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {"right bottom", "Zone 4", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE},
        {"tabs", "a\tb", DT_EXPANDTABS | DT_NOPREFIX},
        {"prefix", "&File", 0},
        {"no prefix", "&File", DT_NOPREFIX},
        {"two lines", "one\r\ntwo", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(160, 80), expected(160, 80);
        TEXTMETRIC metrics{};
        GetTextMetrics(canvas.dc, &metrics);
        RECT box = Rc(10, 10, 150, 70);
        DrawText(canvas.dc, c.text, -1, &box, c.format);
        std::string name = c.name;
        if (name == "centred single line") {
            SIZE size = Extent(expected.dc, "Zone 4");
            TextOut(expected.dc, 10 + (140 - size.cx) / 2, 10 + (60 - size.cy) / 2, "Zone 4", 6);
        } else if (name == "right bottom") {
            SIZE size = Extent(expected.dc, "Zone 4");
            TextOut(expected.dc, 150 - size.cx, 70 - size.cy, "Zone 4", 6);
        } else if (name == "tabs") {
            TextOut(expected.dc, 10, 10, "a", 1);
            SIZE a = Extent(expected.dc, "a");
            RECT gap = Rc(10 + a.cx, 10, 10 + 8 * metrics.tmAveCharWidth, 10 + metrics.tmHeight);
            ExtTextOut(expected.dc, 0, 0, ETO_OPAQUE, &gap, "", 0, nullptr);
            TextOut(expected.dc, 10 + 8 * metrics.tmAveCharWidth, 10, "b", 1);
        } else if (name == "prefix") {
            TextOut(expected.dc, 10, 10, "File", 4);
            int f = 0;
            GetCharWidth(expected.dc, 'F', 'F', &f);
            RECT line = Rc(10, 10 + metrics.tmAscent + 1, 10 + f, 10 + metrics.tmAscent + 2);
            FillRect(expected.dc, &line, HBRUSH(GetStockObject(BLACK_BRUSH)));
        } else if (name == "no prefix") {
            TextOut(expected.dc, 10, 10, "&File", 5);
        } else {
            TextOut(expected.dc, 10, 10, "one", 3);
            TextOut(expected.dc, 10, 10 + metrics.tmHeight, "two", 3);
        }
        EXPECT_EQ(canvas.Pixels(), expected.Pixels()) << canvas.Picture() << expected.Picture();
    }
}

TEST(DrawText, ClipsToItsRectangleUnlessTold)
{
    Canvas canvas(100, 40), unclipped(100, 40);
    RECT box = Rc(10, 10, 30, 30);
    DrawText(canvas.dc, "Boundary", -1, &box, DT_SINGLELINE);
    EXPECT_TRUE(Painted(canvas).right <= 30);
    DrawText(unclipped.dc, "Boundary", -1, &box, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Painted(unclipped).right, 30);
    // The context's own clipping is as it was.
    RECT all{};
    GetClipBox(canvas.dc, &all);
    EXPECT_EQ(all.right, 100);
}

TEST(TabbedText, StopsAtGivenPositionsAndMeasuresTheSame)
{
    Canvas canvas(300, 40), expected(300, 40);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetBkMode(expected.dc, TRANSPARENT);
    const int stops[] = {60, 150};
    LONG drawn = TabbedTextOut(canvas.dc, 10, 5, "Wall\t12.5\tm2", -1, 2, stops, 10);
    TextOut(expected.dc, 10, 5, "Wall", 4);
    TextOut(expected.dc, 70, 5, "12.5", 4);
    TextOut(expected.dc, 160, 5, "m2", 2);
    EXPECT_EQ(canvas.Pixels(), expected.Pixels());
    SIZE last = Extent(canvas.dc, "m2");
    EXPECT_EQ(LOWORD(drawn), 150 + last.cx);
    EXPECT_EQ(GetTabbedTextExtent(canvas.dc, "Wall\t12.5\tm2", -1, 2, stops),
              static_cast<DWORD>(MAKELONG(150 + last.cx, last.cy)));
    // From the current position, which moves to the end.
    Canvas fromPosition(300, 40);
    SetBkMode(fromPosition.dc, TRANSPARENT);
    SetTextAlign(fromPosition.dc, TA_UPDATECP);
    MoveToEx(fromPosition.dc, 10, 5, nullptr);
    TabbedTextOut(fromPosition.dc, 99, 99, "Wall\t12.5\tm2", -1, 2, stops, 10);
    EXPECT_EQ(fromPosition.Pixels(), expected.Pixels());
    POINT at{};
    GetCurrentPositionEx(fromPosition.dc, &at);
    EXPECT_EQ(at.x, 10 + 150 + last.cx);
    const int every = 40;
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.dc, "\t\tx", -1, 1, &every)), 80 + Extent(canvas.dc, "x").cx);
}
