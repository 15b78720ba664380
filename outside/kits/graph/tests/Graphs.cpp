// The graph kit driven by number as the editor's graph controls and the
// viewer's report pages drive it; the drawing is read back from the kit's
// metafile of the page (page units, y upwards) and from the pixels it plays.
#include "graphkit/graphkit.h"
#include "harness/headless.h"

#include "win/clipboard.h"
#include "win/gdi.h"
#include "win/memory.h"
#include "win/modules.h"
#include "win/print.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace graphkit;
using namespace graphkit::entry;

namespace {

// The kit as programs load it, by its DOS name.
HINSTANCE Kit()
{
    HINSTANCE loaded = GetModuleHandle(ModuleName);
    return loaded ? loaded : LoadLibrary(ModuleName);
}

template <typename Procedure> Procedure Call(WORD number)
{
    auto procedure = reinterpret_cast<Procedure>(GetProcAddress(Kit(), MAKEINTRESOURCE(number)));
    if (!procedure)
        ADD_FAILURE() << "no entry " << number;
    return procedure;
}

struct Place {
    int x, y;
};

struct Shape {
    WORD function; // META_POLYLINE or META_POLYGON
    std::vector<POINT> points;
    int Left() const
    {
        return std::min_element(points.begin(), points.end(), [](auto a, auto b) { return a.x < b.x; })->x;
    }
    int Right() const
    {
        return std::max_element(points.begin(), points.end(), [](auto a, auto b) { return a.x < b.x; })->x;
    }
    int Bottom() const
    {
        return std::min_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; })->y;
    }
    int Top() const
    {
        return std::max_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; })->y;
    }
};

struct Drawing {
    std::vector<Shape> shapes;
    std::vector<std::string> texts;
    std::vector<POINT> textPlaces;
    std::vector<UINT> textAligns;   // the alignment each text was drawn with
    std::vector<std::string> faces; // of the fonts made, in order
    POINT windowOrigin{}, windowExtent{};
    UINT align = TA_LEFT | TA_TOP; // the current one, while reading

    std::vector<Shape> Of(WORD function) const
    {
        std::vector<Shape> out;
        std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(out),
                     [&](const Shape& s) { return s.function == function; });
        return out;
    }
    bool HasText(const std::string& text) const { return std::count(texts.begin(), texts.end(), text) > 0; }
    // A straight line between two points, either way round, within a unit.
    bool HasLine(Place a, Place b) const
    {
        auto near = [](POINT p, Place q) { return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1; };
        for (const Shape& s : shapes)
            if (s.function == META_POLYLINE && s.points.size() == 2 &&
                ((near(s.points[0], a) && near(s.points[1], b)) ||
                 (near(s.points[0], b) && near(s.points[1], a))))
                return true;
        return false;
    }
};

int ReadRecord(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data)
{
    auto& drawing = *reinterpret_cast<Drawing*>(data);
    const WORD* p = record->rdParm;
    auto word = [&](int i) { return static_cast<std::int16_t>(p[i]); };
    switch (record->rdFunction) {
    case META_POLYLINE:
    case META_POLYGON: {
        Shape shape{record->rdFunction, {}};
        for (int i = 0; i < word(0); ++i)
            shape.points.push_back({word(1 + 2 * i), word(2 + 2 * i)});
        drawing.shapes.push_back(shape);
        break;
    }
    case META_TEXTOUT: {
        int length = word(0);
        drawing.texts.emplace_back(reinterpret_cast<const char*>(p + 1), static_cast<std::size_t>(length));
        int after = 1 + (length + 1) / 2;
        drawing.textPlaces.push_back({word(after + 1), word(after)});
        drawing.textAligns.push_back(drawing.align);
        break;
    }
    case META_SETTEXTALIGN:
        drawing.align = p[0];
        break;
    case META_CREATEFONTINDIRECT:
        // The face follows five words and eight bytes of the logical font.
        drawing.faces.emplace_back(reinterpret_cast<const char*>(p + 9));
        break;
    case META_SETWINDOWORG:
        drawing.windowOrigin = {word(1), word(0)};
        break;
    case META_SETWINDOWEXT:
        drawing.windowExtent = {word(1), word(0)};
        break;
    default:
        break;
    }
    return 1;
}

// The current page as the kit hands it out.
Drawing TakeDrawing()
{
    Drawing drawing;
    HMETAFILE metafile = Call<TakeDrawingProc>(entry::TakeDrawing)(0);
    EXPECT_TRUE(metafile);
    HDC dc = CreateCompatibleDC(HDC());
    EnumMetaFile(dc, metafile, ReadRecord, reinterpret_cast<LPARAM>(&drawing));
    DeleteDC(dc);
    DeleteMetaFile(metafile);
    return drawing;
}

// The page played into a bitmap of `width` pixels, as a view plays it; or a
// square of it, `size` page units from (left, bottom), into one of `pixels`
// either way, to see small things large.
class Played {
public:
    Played(double pageWidth, double pageHeight, int width)
        : Played(pageWidth, pageHeight, 0, 0, width / pageWidth, width,
                 static_cast<int>(width * pageHeight / pageWidth))
    {
    }
    Played(double pageWidth, double pageHeight, double left, double bottom, double size, int pixels)
        : Played(pageWidth, pageHeight, left, pageHeight - bottom - size, pixels / size, pixels, pixels)
    {
    }
    ~Played()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // The pixel at a place of the page (fractions, y upwards).
    COLORREF At(double x, double y) const
    {
        return GetPixel(m_dc, static_cast<int>((x * m_pageWidth - m_left) * m_scale),
                        static_cast<int>(((1 - y) * m_pageHeight - m_fromTop) * m_scale));
    }

private:
    // The part of the page from `left` and `fromTop` (page units) at `scale`
    // pixels to the unit.
    Played(double pageWidth, double pageHeight, double left, double fromTop, double scale, int width,
           int height)
        : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_left(left), m_fromTop(fromTop), m_scale(scale)
    {
        HDC screen = GetDC(HWND());
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(HWND(), screen);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
        FillRect(m_dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        SetMapMode(m_dc, MM_ISOTROPIC);
        SetWindowExt(m_dc, static_cast<int>(pageWidth), static_cast<int>(pageHeight));
        SetViewportExt(m_dc, static_cast<int>(pageWidth * scale), static_cast<int>(pageHeight * scale));
        SetViewportOrg(m_dc, -static_cast<int>(left * scale), -static_cast<int>(fromTop * scale));
        HMETAFILE metafile = Call<TakeDrawingProc>(entry::TakeDrawing)(0);
        PlayMetaFile(m_dc, metafile);
        DeleteMetaFile(metafile);
        // Back to pixels: the metafile brought its own window origin.
        SetMapMode(m_dc, MM_TEXT);
        SetWindowOrg(m_dc, 0, 0);
        SetViewportOrg(m_dc, 0, 0);
    }

    double m_pageWidth, m_pageHeight, m_left, m_fromTop, m_scale;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

int Units(double v)
{
    return static_cast<int>(std::lround(v));
}

class Graphs : public ::testing::Test {
protected:
    Graphs() { EXPECT_EQ(Call<InitialiseProc>(Initialise)(), 0); }
    ~Graphs() override { Call<ShutDownProc>(ShutDown)(); }

    // A letter page as the report view opens it, with one viewport of the
    // given fractions, selected.
    void OpenReportPage(double x, double y, double width, double height)
    {
        page = Call<OpenPageProc>(OpenPage)(0.0, 0.0, 850.0 / 1100.0, 1.0, 1000.0, 128, 3, "");
        ASSERT_GE(page, 0);
        X = *Call<PageSizeProc>(PageWidth)(0, 0);
        Y = *Call<PageSizeProc>(PageHeight)(0, 0);
        int16 viewport =
            Call<AddViewportProc>(AddViewport)(page, x * X, y * Y, width * X, height * Y, 1000.0);
        ASSERT_EQ(viewport, 1);
        ASSERT_EQ(Call<SelectViewportProc>(SelectViewport)(page, viewport), 0);
        W = *Call<ViewportSizeProc>(ViewportWidth)(nullptr);
        H = *Call<ViewportSizeProc>(ViewportHeight)(nullptr);
    }

    harness::HeadlessProgram program;
    int16 page = -1;
    double X = 0, Y = 0, W = 0, H = 0;
};

TEST_F(Graphs, APageHasTheAspectItWasOpenedWithAndViewportsTheirShareOfIt)
{
    OpenReportPage(0.1, 0.5, 0.8, 0.4);
    EXPECT_DOUBLE_EQ(Y, 10000.0);
    EXPECT_NEAR(X / Y, 850.0 / 1100.0, 1e-9);
    EXPECT_NEAR(W, 0.8 * X, 1e-9);
    EXPECT_NEAR(H, 0.4 * Y, 1e-9);
    double into = 0;
    Call<ViewportSizeProc>(ViewportHeight)(&into);
    EXPECT_NEAR(into, H, 1e-9) << "a caller's buffer gets the result too";

    // Drawing in the viewport lands at its place on the page, whose metafile
    // brings its own window origin and extent (y upwards).
    ASSERT_EQ(Call<LineProc>(entry::Line)(0.0, 0.0, W, H, 0, 0, 0), 0);
    Drawing drawing = TakeDrawing();
    EXPECT_TRUE(drawing.HasLine({Units(0.1 * X), Units(0.5 * Y)}, {Units(0.9 * X), Units(0.9 * Y)}));
    EXPECT_EQ(drawing.windowOrigin.y, Units(Y));
    EXPECT_EQ(drawing.windowExtent.x, Units(X));
    EXPECT_EQ(drawing.windowExtent.y, -Units(Y));

    // Clearing the viewport leaves it empty.
    Call<ClearViewportProc>(ClearViewport)(1);
    EXPECT_TRUE(TakeDrawing().Of(META_POLYLINE).empty());
}

TEST_F(Graphs, CallsWithoutAPageOrWithBadArgumentsFailAndDrawNothing)
{
    EXPECT_FALSE(GetProcAddress(Kit(), MAKEINTRESOURCE(57))) << "a number among the charts that is none";
    EXPECT_EQ(Call<TextProc>(entry::Text)(1.0, 1.0, 3, 0, 0, "x"), -1) << "no page is open";
    EXPECT_EQ(Call<SelectViewportProc>(SelectViewport)(42, 0), -1);
    EXPECT_FALSE(Call<TakeDrawingProc>(entry::TakeDrawing)(0));
    EXPECT_EQ(Call<OpenPageProc>(OpenPage)(0.0, 0.0, 0.0, 1.0, 1000.0, 128, 3, ""), -1) << "an empty page";
    OpenReportPage(0, 0, 1, 1);
    EXPECT_EQ(Call<SelectViewportProc>(SelectViewport)(page, 2), -1) << "the page has viewports 0 and 1";
    EXPECT_EQ(Call<AddViewportProc>(AddViewport)(page, 0, 0, -5, 10, 1000.0), -1);
    EXPECT_EQ(Call<SetPaletteEntryProc>(SetPaletteEntry)(16, 0, 0, 0), -1);
    EXPECT_EQ(Call<FontProc>(entry::Font)(2, 0, 0, 0), -1) << "a font of no size";
    EXPECT_EQ(Call<ClosePageProc>(ClosePage)(page), 0);
    EXPECT_EQ(Call<ClosePageProc>(ClosePage)(page), -1) << "closed already";
}

TEST_F(Graphs, TextIsMeasuredInPageUnitsAndTurnedTextSwapsItsSides)
{
    OpenReportPage(0, 0, 1, 1);
    ASSERT_EQ(Call<FontProc>(entry::Font)(2, 0, 100, 0), 0);
    double cell = *Call<CharacterSizeProc>(CharacterHeight)();
    EXPECT_NEAR(cell, Y * 12 / 792, 1e-6) << "a 100 percent font on an 11-inch page is 12 points";
    double wide = *Call<TextSizeProc>(TextWidth)(3, 0, "WWWW");
    double narrow = *Call<TextSizeProc>(TextWidth)(3, 0, "iiii");
    EXPECT_GT(wide, 2 * narrow);
    EXPECT_NEAR(*Call<TextSizeProc>(TextHeight)(3, 0, "WWWW"), cell, 1e-6);
    EXPECT_NEAR(*Call<TextSizeProc>(TextHeight)(3, 32, "WWWW"), wide, 1e-6) << "turned +90 degrees";
    Call<FontProc>(entry::Font)(2, 0, 200, 0);
    EXPECT_NEAR(*Call<TextSizeProc>(TextWidth)(3, 0, "WWWW"), 2 * wide, wide * 0.02) << "twice the size";
    EXPECT_NEAR(*Call<CharacterSizeProc>(CharacterHeight)(), cell, 1e-6)
        << "the cell of the screen font's size";
}

TEST_F(Graphs, ANamedFaceServesTheNextFontAloneAndFamiliesGiveTheirOwn)
{
    OpenReportPage(0, 0, 1, 1);
    auto font = Call<FontProc>(entry::Font);
    auto face = Call<FontFaceProc>(FontFace);
    auto text = [](const char* t) { Call<TextProc>(entry::Text)(100, 100, 3, 0, 0, t); };
    face(2, "Courier New");
    font(2, 0, 100, 0);
    text("a");
    text("b");
    font(2, 0, 100, 0);
    text("c");
    font(1, 32, 100, 0);
    text("d");
    font(4, 0, 100, 0);
    text("e");
    std::vector<std::string> faces = TakeDrawing().faces;
    std::erase(faces, "System"); // the context's own font, selected back after each text
    EXPECT_EQ(faces,
              (std::vector<std::string>{"Courier New", "Courier New", "Arial", "Times New Roman", "Arial"}));
}

// A chart of two points of two series on a plot at (a, b) of the viewport,
// 1000 units per data unit, as a report graph hands it over.
struct BarCase {
    const char* what;
    int16 style;
    // Expected bars, per point and series: left edge offset in the slot,
    // bottom and top in data units above the zero line.
    struct Bar {
        double bottom, top;
    };
    std::vector<Bar> bars;
};

TEST_F(Graphs, BarsStandWhereTheirValuesSaySideBySideOrStacked)
{
    const std::vector<BarCase> cases = {
        {"side by side", 0, {{0, 2}, {0, 3}, {0, 4}, {-1, 0}}},
        {"stacked", 2, {{0, 2}, {2, 5}, {0, 4}, {-1, 0}}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.what);
        OpenReportPage(0, 0, 1, 1);
        const double values[] = {2, 3, 4, -1}; // point 0: 2, 3; point 1: 4, -1
        const int16 colours[] = {12, 9};
        Call<BeginDrawingProc>(BeginDrawing)();
        ASSERT_EQ(Call<DataSizeProc>(DataSize)(2, 2), 0);
        ASSERT_EQ(Call<WordsProc>(entry::Colours)(2, colours), 0);
        ASSERT_EQ(Call<ValueScaleProc>(ValueScale)(1000.0), 0);
        ASSERT_EQ(Call<ValuesProc>(entry::Values)(2, 2, values), 0);
        const double a = 1000, zero = 3000, spacing = 2000, barWidth = 0.2;
        ASSERT_EQ(
            Call<BarsProc>(Bars)(a + 0.5 * barWidth * spacing, zero, spacing, barWidth, 0.0, c.style, 2), 0);
        Drawing drawing = TakeDrawing();
        std::vector<Shape> bars = drawing.Of(META_POLYGON);
        ASSERT_EQ(bars.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(bars[k].Bottom(), Units(zero + 1000 * c.bars[k].bottom));
            EXPECT_EQ(bars[k].Top(), Units(zero + 1000 * c.bars[k].top));
            EXPECT_EQ(bars[k].Right() - bars[k].Left(), Units(barWidth * spacing));
            // Each point's bars stand in its own slot of the axis.
            double slot = a + spacing * static_cast<double>(k / 2);
            EXPECT_GE(bars[k].Left(), slot);
            EXPECT_LE(bars[k].Right(), slot + spacing);
        }
        if (c.style == 0)
            EXPECT_EQ(bars[1].Left(), bars[0].Right()) << "the second series beside the first";
        else
            EXPECT_EQ(bars[1].Left(), bars[0].Left()) << "the second series on top of the first";

        // The bars are filled in their series' colours from the palette: the
        // first point's second bar beside the first, or on it.
        Played played(X, Y, 400);
        double middle = a + 0.5 * spacing;
        EXPECT_EQ(played.At((middle - 40) / X, (zero + 1000) / Y) & 0xFFFFFF, RGB(255, 0, 0));
        if (c.style == 0)
            EXPECT_EQ(played.At((middle + 40) / X, (zero + 1000) / Y) & 0xFFFFFF, RGB(0, 0, 255));
        else
            EXPECT_EQ(played.At(middle / X, (zero + 3500) / Y) & 0xFFFFFF, RGB(0, 0, 255));
        Call<ClosePageProc>(ClosePage)(page);
    }
}

TEST_F(Graphs, APaletteEntryRecoloursWhatIsDrawnAfterIt)
{
    OpenReportPage(0, 0, 1, 1);
    ASSERT_EQ(Call<SetPaletteEntryProc>(SetPaletteEntry)(12, 143, 143, 143), 0);
    Call<RectangleProc>(entry::Rectangle)(1000, 1000, 3000, 3000, 0, 12);
    Played played(X, Y, 400);
    EXPECT_EQ(played.At(2000 / X, 2000 / Y) & 0xFFFFFF, RGB(143, 143, 143));
}

// Shapes drawn one after another share a pen and brush only while they ask
// for the same: each is filled in its own colour, or left open, whatever
// came before it, and text between them changes nothing.
TEST_F(Graphs, EachShapeIsFilledAsItAsksWhateverTheShapeBeforeItAsked)
{
    struct Box {
        int16 kind; // 1: outline only
        int16 colour;
        COLORREF inside;
    };
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    const Box boxes[] = {{0, 12, red}, {0, 12, red}, {0, 9, blue},  {1, 9, white},
                         {0, 9, blue}, {0, 12, red}, {1, 12, white}};
    OpenReportPage(0, 0, 1, 1);
    const double size = 600, gap = 200;
    for (std::size_t k = 0; k < std::size(boxes); ++k) {
        const double left = gap + double(k) * (size + gap);
        ASSERT_EQ(Call<RectangleProc>(entry::Rectangle)(left, 1000, left + size, 1000 + size, boxes[k].kind,
                                                        boxes[k].colour),
                  0);
        if (k == 4) {
            ASSERT_EQ(Call<TextProc>(entry::Text)(left, 3000, 3, 0, 0, "between"), 0);
        }
    }
    Played played(X, Y, 400);
    for (std::size_t k = 0; k < std::size(boxes); ++k) {
        SCOPED_TRACE(k);
        const double middle = gap + double(k) * (size + gap) + size / 2;
        EXPECT_EQ(played.At(middle / X, (1000 + size / 2) / Y) & 0xFFFFFF, boxes[k].inside);
    }
}

// Each of the 14 symbols of a line chart's points, drawn alone and seen
// large: ink where its name puts a line or a fill, paper where it puts none
// (places in radii of the symbol from its point, y upwards), and no two
// alike.
TEST_F(Graphs, EachSymbolIsDrawnAsItsNameSays)
{
    struct Spot {
        double x, y;
    };
    struct Case {
        const char* name;
        std::vector<Spot> ink, paper;
    };
    const Case cases[] = {
        {"Plus Sign", {{0.6, 0}, {-0.6, 0}, {0, 0.6}, {0, -0.6}}, {{0.5, 0.5}, {-0.5, -0.5}, {0.95, 0.95}}},
        {"Times Sign", {{0.5, 0.5}, {-0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}}, {{0.6, 0}, {0, 0.6}, {0, -0.6}}},
        {"Triangle", {{0, -1}, {0.7, -1}, {0, 0.9}}, {{0, -0.3}, {0.7, 1}, {-0.7, 1}}},
        {"Solid Triangle", {{0, -1}, {0.7, -1}, {0, -0.3}, {0, 0.5}}, {{0.7, 1}, {-0.7, 1}, {0.8, 0.2}}},
        {"Inverse Triangle", {{0, 1}, {0.7, 1}, {0, -0.9}}, {{0, 0.3}, {0.7, -1}, {-0.7, -1}}},
        {"Solid Inverse Triangle",
         {{0, 1}, {0.7, 1}, {0, 0.3}, {0, -0.5}},
         {{0.7, -1}, {-0.7, -1}, {0.8, -0.2}}},
        {"Square", {{1, 1}, {1, 0}, {0, -1}, {-1, -1}}, {{0, 0}, {0.5, 0.5}, {0.3, -0.4}}},
        {"Filled Square", {{1, 1}, {0, 0}, {0.5, 0.5}, {-0.6, -0.6}}, {{1.3, 0}, {0, 1.3}}},
        {"Diamond", {{1, 0}, {0, 1}, {0.5, 0.5}, {-0.5, -0.5}}, {{0, 0}, {0.2, 0.2}, {0.9, 0.9}}},
        {"Filled Diamond", {{1, 0}, {0, 0}, {0.3, 0.3}, {-0.3, 0.3}}, {{0.9, 0.9}, {-0.9, -0.9}}},
        {"Custom Square", {{1, 1}, {-1, -1}, {0, 0.6}, {0.6, 0}}, {{0.5, 0.5}, {-0.5, -0.5}}},
        {"Custom Diamond",
         {{1, 0}, {0, 1}, {0.5, 0.5}, {0, 0.6}, {0.6, 0}},
         {{0.25, 0.25}, {-0.25, -0.25}, {0.9, 0.9}}},
        {"Circle", {{1, 0}, {0, 1}, {0.7, 0.7}, {-0.7, -0.7}}, {{0, 0}, {0.3, 0.3}, {0.95, 0.95}}},
        {"Filled Circle", {{1, 0}, {0, 0}, {0.5, 0.5}, {-0.5, -0.3}}, {{0.95, 0.95}, {-0.95, -0.95}}},
    };
    constexpr int Pixels = 96; // the square of four radii a side
    std::set<std::string> pictures;
    for (std::size_t code = 0; code < std::size(cases); ++code) {
        const Case& c = cases[code];
        SCOPED_TRACE(c.name);
        OpenReportPage(0, 0, 1, 1);
        const double r = *Call<CharacterSizeProc>(CharacterHeight)() * 0.3;
        const Spot at{X / 2, Y / 2};
        const double value = 0;
        const int16 symbol = static_cast<int16>(code), black = 0;
        Call<BeginDrawingProc>(BeginDrawing)();
        Call<DataSizeProc>(DataSize)(1, 1);
        Call<ValuesProc>(entry::Values)(1, 1, &value);
        Call<WordsProc>(entry::Colours)(1, &black);
        Call<WordsProc>(entry::Symbols)(1, &symbol);
        ASSERT_EQ(Call<LinesProc>(entry::Lines)(at.x, at.y, 1000, 97, 0), 0);
        Played played(X, Y, at.x - 2 * r, at.y - 2 * r, 4 * r, Pixels);
        // Ink anywhere in the three pixels across a place, or none there.
        auto inked = [&](Spot p) {
            int ink = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    ink += (played.At((at.x + p.x * r) / X + dx * 4 * r / Pixels / X,
                                      (at.y + p.y * r) / Y + dy * 4 * r / Pixels / Y) &
                            0xFFFFFF) != RGB(255, 255, 255);
            return ink;
        };
        for (Spot p : c.ink)
            EXPECT_GT(inked(p), 0) << "ink at " << p.x << ", " << p.y;
        for (Spot p : c.paper)
            EXPECT_EQ(inked(p), 0) << "paper at " << p.x << ", " << p.y;
        std::string picture;
        for (int y = 0; y < Pixels; ++y)
            for (int x = 0; x < Pixels; ++x)
                picture += (played.At((at.x - 2 * r + (x + 0.5) * 4 * r / Pixels) / X,
                                      (at.y + 2 * r - (y + 0.5) * 4 * r / Pixels) / Y) &
                            0xFFFFFF) == RGB(255, 255, 255)
                               ? '.'
                               : '#';
        pictures.insert(picture);
        Call<ClosePageProc>(ClosePage)(page);
    }
    EXPECT_EQ(pictures.size(), std::size(cases)) << "each symbol its own shape";
}

TEST_F(Graphs, ALineBreaksWhereAValueIsMissingOrFlaggedMissing)
{
    OpenReportPage(0, 0, 1, 1);
    const double values[] = {1, 2, MissingValue, 3, 4, 5};
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<DataSizeProc>(DataSize)(6, 1);
    Call<ValueScaleProc>(ValueScale)(100.0);
    Call<ValuesProc>(entry::Values)(6, 1, values);
    const int16 flags[] = {0, 0, 0, 0, MissingFlag, 0};
    Call<WordsProc>(entry::Flags)(6, flags);
    ASSERT_EQ(Call<LinesProc>(entry::Lines)(500, 1000, 1000, 97, 0), 0);
    std::vector<Shape> runs = TakeDrawing().Of(META_POLYLINE);
    ASSERT_EQ(runs.size(), 1u) << "points 0-1 make a line; 3 and 5, each alone, none";
    EXPECT_EQ(runs[0].points.size(), 2u);
    EXPECT_EQ(runs[0].points[1].x, 1500);
    EXPECT_EQ(runs[0].points[1].y, 1200);

    // A value that is no number breaks the line like a missing one.
    Call<ClearViewportProc>(ClearViewport)(1);
    const double broken[] = {1, std::nan(""), 2, std::numeric_limits<double>::infinity(), 3};
    Call<DataSizeProc>(DataSize)(5, 1);
    Call<ValuesProc>(entry::Values)(5, 1, broken);
    ASSERT_EQ(Call<LinesProc>(entry::Lines)(500, 1000, 1000, 97, 0), 0);
    EXPECT_TRUE(TakeDrawing().Of(META_POLYLINE).empty());
}

TEST_F(Graphs, AreasStackUnlessTheStyleSetsThemSideBySide)
{
    for (int16 style : {0, 2}) {
        SCOPED_TRACE(style);
        OpenReportPage(0, 0, 1, 1);
        const double values[] = {1, 2, 3, 1}; // point 0: 1, 2; point 1: 3, 1
        Call<BeginDrawingProc>(BeginDrawing)();
        Call<DataSizeProc>(DataSize)(2, 2);
        Call<ValueScaleProc>(ValueScale)(1000.0);
        Call<ValuesProc>(entry::Values)(2, 2, values);
        ASSERT_EQ(Call<AreaProc>(entry::Area)(1000, 2000, 3000, 0.0, style, 2), 0);
        std::vector<Shape> areas = TakeDrawing().Of(META_POLYGON);
        ASSERT_EQ(areas.size(), 2u);
        // The second series' area: its top over the first point.
        const Shape& second = style == 0 ? areas[1] : areas[0];
        auto topAt = [](const Shape& s, int x) {
            int top = -32768;
            for (POINT p : s.points)
                if (p.x == x)
                    top = std::max<int>(top, p.y);
            return top;
        };
        EXPECT_EQ(topAt(second, 1000), style == 0 ? 5000 : 4000)
            << "stacked on the first series, or on the axis";
        Call<ClosePageProc>(ClosePage)(page);
    }
}

// Every chart entry draws the block within the plot it is given and
// succeeds; a chart of no data draws nothing.
TEST_F(Graphs, EveryChartDrawsItsDataWithinItsViewport)
{
    struct Case {
        const char* what;
        std::function<int16()> draw;
    };
    const double a = 1000, b = 1000, spacing = 500;
    const std::vector<Case> cases = {
        {"bars 3-D", [&] { return Call<Bars3DProc>(Bars3D)(a, b, spacing, 0.2, 0.0, 25.0, 30.0, 2, 2); }},
        {"area 3-D", [&] { return Call<Area3DProc>(entry::Area3D)(a, b, spacing, 0.0, 75.0, 60.0, 0); }},
        {"tape", [&] { return Call<TapeProc>(entry::Tape)(a, b, spacing, 25.0, 30.0, 0, 9); }},
        {"pie 3-D", [&] { return Call<Pie3DProc>(entry::Pie3D)(2000, 2500, 1500, 75.0, 45.0, 0); }},
        {"scatter", [&] { return Call<ScatterProc>(entry::Scatter)(a, b, 0, 9); }},
        {"polar", [&] { return Call<PolarProc>(entry::Polar)(2000, 2500, 0.0, 1, 9); }},
        {"high-low-close", [&] { return Call<HighLowCloseProc>(entry::HighLowClose)(a, b, spacing, 8, 9); }},
        {"log-linear", [&] { return Call<LogLinearProc>(entry::LogLinear)(a, b, spacing, 0.0, 1.0, 65, 9); }},
        {"log-log", [&] { return Call<LogLogProc>(entry::LogLog)(a, b, 0.0, 1.0, 0.25, 1.0, 65, 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenReportPage(0.5, 0.5, 0.5, 0.5);
        const double values[] = {3, 2, 1, 4, 2, 3, 1, 2, 5, 3, 2, 1};
        Call<BeginDrawingProc>(BeginDrawing)();
        EXPECT_EQ(c.draw(), 0) << "no data: nothing to draw, and no failure";
        EXPECT_TRUE(TakeDrawing().shapes.empty());
        Call<DataSizeProc>(DataSize)(4, 3);
        Call<ValueScaleProc>(ValueScale)(300.0);
        Call<ValuesProc>(entry::Values)(4, 3, values);
        ASSERT_EQ(c.draw(), 0);
        Drawing drawing = TakeDrawing();
        ASSERT_FALSE(drawing.shapes.empty());
        for (const Shape& s : drawing.shapes)
            for (POINT p : s.points) {
                EXPECT_GE(p.x, Units(0.5 * X));
                EXPECT_LE(p.x, Units(X));
                EXPECT_GE(p.y, Units(0.5 * Y));
                EXPECT_LE(p.y, Units(Y));
            }
        Call<ClosePageProc>(ClosePage)(page);
    }
}

TEST_F(Graphs, CopyingPutsThePageOnTheClipboardAsAPicture)
{
    OpenReportPage(0, 0, 1, 1);
    Call<LineProc>(entry::Line)(0, 0, 1000, 1000, 0, 0, 0);
    ASSERT_EQ(Call<CopyToClipboardProc>(CopyToClipboard)(0.0, 0.0, 0.0, 0.0, 7, 0), 0);
    ASSERT_TRUE(OpenClipboard(HWND()));
    HANDLE data = GetClipboardData(CF_METAFILEPICT);
    ASSERT_TRUE(data);
    auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(HGLOBAL(data)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
    Drawing drawing;
    HDC dc = CreateCompatibleDC(HDC());
    EnumMetaFile(dc, picture->hMF, ReadRecord, reinterpret_cast<LPARAM>(&drawing));
    DeleteDC(dc);
    GlobalUnlock(HGLOBAL(data));
    CloseClipboard();
    EXPECT_TRUE(drawing.HasLine({0, 0}, {1000, 1000}));
}

TEST_F(Graphs, AYearOfHourlyValuesIsDrawnWhole)
{
    OpenReportPage(0, 0, 1, 1);
    constexpr int Hours = 8760, Series = 4;
    std::vector<double> values(Hours * Series);
    for (int i = 0; i < Hours * Series; ++i)
        values[static_cast<std::size_t>(i)] = (i % Series) + 1;
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<DataSizeProc>(DataSize)(Hours, Series);
    Call<ValueScaleProc>(ValueScale)(1000.0);
    ASSERT_EQ(Call<ValuesProc>(entry::Values)(Hours, Series, values.data()), 0);
    ASSERT_EQ(Call<LinesProc>(entry::Lines)(500, 1000, 6000.0 / Hours, 0, 0), 0);
    std::vector<Shape> lines = TakeDrawing().Of(META_POLYLINE);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Series));
    EXPECT_EQ(lines[3].points.size(), static_cast<std::size_t>(Hours));
    EXPECT_EQ(lines[3].points.back().y, 1000 + 4000) << "the last series' last hour";
}

TEST_F(Graphs, APieSharesItsCircleByTheSeriesAbsoluteValues)
{
    OpenReportPage(0, 0, 1, 1);
    const double values[] = {1, -1, 2}; // three series of one point, as a pie takes them: (n, P)
    const int16 colours[] = {12, 10, 9};
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<DataSizeProc>(DataSize)(3, 1);
    Call<WordsProc>(entry::Colours)(3, colours);
    Call<ValuesProc>(entry::Values)(3, 1, values);
    ASSERT_EQ(Call<PieProc>(entry::Pie)(X / 2, Y / 2, 2000, 0), 0);
    EXPECT_EQ(TakeDrawing().Of(META_POLYGON).size(), 3u);
    // Clockwise from twelve o'clock: a quarter, a quarter, a half.
    Played played(X, Y, 400);
    double r = 1000;
    auto at = [&](double dx, double dy) { return played.At((X / 2 + dx) / X, (Y / 2 + dy) / Y) & 0xFFFFFF; };
    EXPECT_EQ(at(r, r), RGB(255, 0, 0));
    EXPECT_EQ(at(r, -r), RGB(0, 255, 0));
    EXPECT_EQ(at(-r, -r), RGB(0, 0, 255));
    EXPECT_EQ(at(-r, r), RGB(0, 0, 255));
}

// A pie of two series of twelve months, as a report's graph hands it: the
// months' labels along X, given after the pie, stand each beside its
// month's slices, outside the circle and inside the graph's viewport, flat
// or tilted. Each month's series share their month's part of the circle.
TEST_F(Graphs, APiesLabelsStandBesideTheirPointsSlicesInsideTheViewport)
{
    const double heating[] = {5374, 4327, 4267, 2316, 1100, 373, 166, 281, 1206, 2490, 3588, 4592};
    const double cooling[] = {2239, 2799, 3469, 4994, 6055, 7225, 8441, 7688, 5810, 4859, 3430, 3538};
    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<double> values(heating, heating + 12); // series by series: (n, P)
    values.insert(values.end(), cooling, cooling + 12);
    double total = 0;
    for (double v : values)
        total += v;
    struct Case {
        const char* name;
        bool tilted;
    };
    for (const Case& c : {Case{"flat", false}, Case{"tilted", true}}) {
        SCOPED_TRACE(c.name);
        OpenReportPage(0.02, 0.46, 0.96, 0.44); // the graph of "Monthly Loads"
        Call<BeginDrawingProc>(BeginDrawing)();
        Call<DataSizeProc>(DataSize)(2, 12);
        Call<ValuesProc>(entry::Values)(2, 12, values.data());
        const double cx = W / 2, cy = 0.53 * H, radius = 0.42 * std::min(W, H);
        // Tilted 30 degrees: the circle half as high, its side below it.
        const double squash = c.tilted ? 0.5 : 1.0, side = c.tilted ? 0.12 * radius : 0.0;
        if (c.tilted)
            ASSERT_EQ(Call<Pie3DProc>(entry::Pie3D)(cx, cy, radius, 60.0, 30.0, 0), 0);
        else
            ASSERT_EQ(Call<PieProc>(entry::Pie)(cx, cy, radius, 0), 0);
        // Along X from the centre, as a graph's X labels are given.
        ASSERT_EQ(
            Call<StringLabelsProc>(StringsAlongX)(cx, 0.4 * H, 0.075 * W, 0.0, 0.0, 12, 3, 274, 0, months),
            0);
        const double cell = *Call<TextSizeProc>(TextHeight)(3, 0, "Jan");
        std::vector<double> widths;
        for (const char* month : months)
            widths.push_back(*Call<TextSizeProc>(TextWidth)(3, 0, month));
        Drawing drawing = TakeDrawing();
        EXPECT_EQ(drawing.Of(META_POLYGON).size(), c.tilted ? 48u : 24u)
            << "a slice for each series of each month, and its side when tilted";
        ASSERT_EQ(drawing.texts.size(), 12u);
        // The viewport on the page, and the pie's centre there.
        const double left = 0.02 * X, bottom = 0.46 * Y;
        double before = 0; // the circle's share before the month
        for (std::size_t m = 0; m < 12; ++m) {
            SCOPED_TRACE(months[m]);
            EXPECT_EQ(drawing.texts[m], months[m]);
            const double share = heating[m] + cooling[m];
            const double middle = M_PI / 2 - 2 * M_PI * (before + share / 2) / total; // clockwise
            before += share;
            // Left of its place on the right half of the circle, right of it
            // on the left half; its place is the foot of the text.
            const bool rightHalf = std::cos(middle) >= 0;
            const double x = drawing.textPlaces[m].x, foot = drawing.textPlaces[m].y;
            const double from = rightHalf ? x : x - widths[m], to = from + widths[m];
            EXPECT_EQ(drawing.textAligns[m] & (TA_CENTER | TA_RIGHT), rightHalf ? TA_LEFT : TA_RIGHT);
            EXPECT_GE(from, left - 1);
            EXPECT_LE(to, left + W + 1);
            EXPECT_GE(foot, bottom - 1);
            EXPECT_LE(foot + cell, bottom + H + 1);
            // Beside its slices: its side of the text near the circle's edge
            // at the month's middle, and outside the circle.
            const double edgeX = left + cx + radius * std::cos(middle);
            const double edgeY =
                bottom + cy + radius * squash * std::sin(middle) - (std::sin(middle) < 0 ? side : 0.0);
            const double nearX = rightHalf ? from : to, nearY = foot + cell / 2;
            EXPECT_LT(std::hypot(nearX - edgeX, nearY - edgeY), 1.5 * cell)
                << "at " << nearX << ", " << nearY << " for the edge at " << edgeX << ", " << edgeY;
            const double outX = (nearX - left - cx) / radius,
                         outY = (nearY - bottom - cy) / (radius * squash);
            EXPECT_GT(std::hypot(outX, outY), 1.0) << "outside the circle";
        }
        Call<ClosePageProc>(ClosePage)(page);
    }
}

TEST_F(Graphs, AnAxisHasItsDivisionsAndMinorTicksAndLabelsStandAtTheirSteps)
{
    OpenReportPage(0, 0, 1, 1);
    // A vertical axis (ticks outside, to the left) of 5 divisions of 4 minor
    // steps, labelled 0 to 50.
    ASSERT_EQ(Call<AxisProc>(entry::Axis)(1000, 2000, 5000, 100, 5, 4, 6, 0), 0);
    ASSERT_EQ(Call<NumberLabelsProc>(NumbersAlongY)(900, 2000, 1000, 0.0, 0.0, 0.0, 10.0, 0, 6, 3, 12, 0), 0);
    Drawing drawing = TakeDrawing();
    EXPECT_TRUE(drawing.HasLine({1000, 2000}, {1000, 7000}));
    for (int d = 0; d <= 5; ++d)
        EXPECT_TRUE(drawing.HasLine({1000, 2000 + 1000 * d}, {900, 2000 + 1000 * d})) << "major tick " << d;
    EXPECT_TRUE(drawing.HasLine({1000, 2250}, {950, 2250})) << "a minor tick, half as long";
    EXPECT_EQ(drawing.Of(META_POLYLINE).size(), 1u + 6 + 5 * 3);
    ASSERT_EQ(drawing.texts.size(), 6u);
    EXPECT_EQ(drawing.texts[5], "50");
    EXPECT_EQ(drawing.textPlaces[5].x, 900);
    EXPECT_EQ(drawing.textPlaces[5].y, 7000);
}

// The construction graph of a data screen: a graph opened on the control's
// window, drawn there as the calls come, with the legend, axes, hour labels
// and two series of 21 points.
TEST_F(Graphs, AGraphOnAWindowDrawsTheConstructionGraphIntoTheWindow)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "GraphHost";
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    RegisterClass(&wc);
    HWND window = CreateWindow("GraphHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU(),
                               HINSTANCE(), nullptr);
    program.PumpUntilIdle();
    double width = *Call<WindowSizeProc>(WindowWidth)(window, nullptr);
    double height = 0;
    Call<WindowSizeProc>(WindowHeight)(window, &height);
    EXPECT_DOUBLE_EQ(width, 4000.0);
    EXPECT_DOUBLE_EQ(height, 3000.0);
    int16 status = -5;
    int16 graph =
        Call<OpenWindowGraphProc>(OpenWindowGraph)(window, 0.0, 0.0, width, height, 1000.0, 0, 5, &status);
    ASSERT_GE(graph, 0);
    EXPECT_EQ(status, 0);

    ASSERT_EQ(Call<SelectViewportProc>(SelectViewport)(graph, 0), 0);
    double W = 0, H = 0;
    Call<ViewportSizeProc>(ViewportWidth)(&W);
    Call<ViewportSizeProc>(ViewportHeight)(&H);
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<ClearViewportProc>(ClearViewport)(1);
    Call<FontProc>(entry::Font)(2, 0, 75, 0);
    const int16 colours[] = {0, 12}, styles[] = {0, 2};
    const char* names[] = {"Heat Transfer at Hour X", "Cumulative Heat Transfer"};
    ASSERT_EQ(Call<LegendProc>(entry::Legend)(0.008 * W, 0.03 * H, 0.984 * W, 0.13 * H, 2, 1, 8, 3, 0, 0,
                                              colours, styles, names),
              0);
    const double left = 0.09 * W, bottom = 0.25 * H, length = 0.86 * W, up = 0.65 * H;
    ASSERT_EQ(Call<AxisProc>(entry::Axis)(left, bottom, length, 0.034 * H, 20, 0, 2, 0), 0);
    ASSERT_EQ(Call<AxisProc>(entry::Axis)(left, bottom, up, 0.011 * W, 4, 0, 6, 0), 0);
    Call<NumberLabelsProc>(NumbersAlongX)(left, bottom - 0.09 * H, length / 20, 0.0, 0.0, 0.0, 1.0, 0, 21, 3,
                                          2, 0);
    Call<NumberLabelsProc>(NumbersAlongY)(0.075 * W, bottom - 0.015 * H, up / 4, 0.0, 0.0, 0.0, 5.0, 2, 5, 3,
                                          12, 0);
    std::vector<double> values;
    double cumulative = 0;
    for (int hour = 0; hour <= 20; ++hour) {
        double transfer = hour == 0 ? 0 : 1.0;
        cumulative += transfer;
        values.push_back(transfer);
        values.push_back(cumulative);
    }
    Call<DataSizeProc>(DataSize)(21, 2);
    Call<ValueScaleProc>(ValueScale)(up / 20.0);
    Call<WordsProc>(entry::Colours)(2, colours);
    Call<WordsProc>(entry::Patterns)(2, styles);
    Call<ValuesProc>(entry::Values)(21, 2, values.data());
    ASSERT_EQ(Call<LinesProc>(entry::Lines)(left, bottom, length / 20, 97, 0), 0);

    // The drawing as recorded: the axes, the last hour label, the legend's
    // names, and the cumulative line from 0 to the top of the axis.
    Drawing drawing = TakeDrawing();
    EXPECT_TRUE(drawing.HasLine({Units(left), Units(bottom)}, {Units(left + length), Units(bottom)}));
    EXPECT_TRUE(drawing.HasLine({Units(left), Units(bottom)}, {Units(left), Units(bottom + up)}));
    // Hour 0 under the axis's first tick, hour 20 under its last.
    for (int hour : {0, 20}) {
        const auto at = std::find(drawing.texts.begin(), drawing.texts.end(), std::to_string(hour));
        ASSERT_NE(at, drawing.texts.end()) << hour;
        EXPECT_NEAR(drawing.textPlaces[static_cast<std::size_t>(at - drawing.texts.begin())].x,
                    left + hour * length / 20, 1)
            << hour;
    }
    EXPECT_TRUE(drawing.HasText("20.00"));
    EXPECT_TRUE(drawing.HasText("Cumulative Heat Transfer"));
    bool cumulativeLine = false;
    for (const Shape& s : drawing.Of(META_POLYLINE))
        if (s.points.size() == 21 && s.points.back().y == Units(bottom + up) &&
            s.points.back().x == Units(left + length))
            cumulativeLine = true;
    EXPECT_TRUE(cumulativeLine);

    // And in the window itself, the horizontal axis (black) a quarter up.
    int axisRow = 300 - static_cast<int>(300 * 0.25);
    int black = 0;
    for (int dy = -1; dy <= 1; ++dy)
        black += program.PixelAt(200, axisRow + dy) == RGB(0, 0, 0);
    EXPECT_GE(black, 1);

    // Clearing, as every paint of the control starts, whitens the window at
    // once and asks for no paint (which would clear again, for ever).
    Call<ClearViewportProc>(ClearViewport)(1);
    for (int dy = -1; dy <= 1; ++dy)
        EXPECT_EQ(program.PixelAt(200, axisRow + dy), RGB(255, 255, 255));
    EXPECT_EQ(program.PumpUntilIdle(), 0);
    EXPECT_EQ(Call<ClosePageProc>(ClosePage)(graph), 0);
    DestroyWindow(window);
}

TEST_F(Graphs, APageWithAGraphAndATablePrintsToPdf)
{
    OpenReportPage(0.05, 0.5, 0.9, 0.45);
    const double values[] = {3, 5, 4, 6};
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<DataSizeProc>(DataSize)(4, 1);
    Call<ValueScaleProc>(ValueScale)(400.0);
    Call<ValuesProc>(entry::Values)(4, 1, values);
    Call<AxisProc>(entry::Axis)(0.1 * W, 0.1 * H, 0.8 * W, 50, 4, 0, 0, 0);
    Call<BarsProc>(Bars)(0.1 * W + 0.2 * 0.2 * W, 0.1 * H, 0.2 * W, 0.2, 0.0, 2, 1);
    int16 table = Call<AddViewportProc>(AddViewport)(page, 0.05 * X, 0.05 * Y, 0.9 * X, 0.4 * Y, 1000.0);
    Call<SelectViewportProc>(SelectViewport)(page, table);
    Call<LineProc>(entry::Line)(0, 3000, 8000, 3000, 4, 2, 0);
    Call<TextProc>(entry::Text)(1000, 2500, 3, 20, 0, "Total");
    Call<SelectViewportProc>(SelectViewport)(page, 0);

    HDC dc = CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\PAGE.PDF", nullptr);
    ASSERT_TRUE(dc);
    DOCINFO info{sizeof(DOCINFO), "Report", nullptr};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExt(dc, Units(X), Units(Y));
    SetViewportExt(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
    HMETAFILE metafile = Call<TakeDrawingProc>(entry::TakeDrawing)(0);
    EXPECT_TRUE(PlayMetaFile(dc, metafile));
    DeleteMetaFile(metafile);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::ifstream in(std::filesystem::path(program.Drives().DriveC()) / "PAGE.PDF", std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_GT(pdf.size(), 1000u);
}

} // namespace

namespace {

// Eleven numbers of the value scale held (entry 48) from the offset over
// the extent, left to right.
TEST_F(Graphs, NumbersAcrossTheViewportAreDrawn)
{
    OpenReportPage(0, 0, 1, 1);
    ASSERT_EQ(Call<ValueScaleProc>(ValueScale)(2.0), 0);
    ASSERT_EQ(Call<NumbersAcrossProc>(NumbersAcross)(1000, 5000, 0.0, 0.0, 1, 0, 3, 2, 0), 0);
    Drawing drawing = TakeDrawing();
    ASSERT_EQ(drawing.texts.size(), 11u);
    EXPECT_EQ(drawing.texts.front(), "0.0");
    EXPECT_EQ(drawing.texts[1], "250.0");
    EXPECT_EQ(drawing.texts.back(), "2500.0");
    EXPECT_LT(drawing.textPlaces.front().x, drawing.textPlaces.back().x);
}

} // namespace
