#include "fontengine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using fonts::LogicalFont;

namespace {

LogicalFont Face(const char* name, int height, int weight = 0)
{
    LogicalFont font;
    font.faceName = name;
    font.height = height;
    font.weight = weight;
    return font;
}

int Extent(const fonts::RealizedFont& font, std::string_view text)
{
    int extent = 0;
    for (char ch : text)
        extent += font.Advance(static_cast<unsigned char>(ch));
    return extent;
}

int MeasuredAverage(const fonts::RealizedFont& font)
{
    int extent = Extent(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return (extent / 26 + 1) / 2;
}

} // namespace

// The cell's width is what the metrics report as the average width (the
// width of an 'x'); the letters measured the way dialog units are run one
// seventh wider: the VGA system font is 7 x 16 with dialog base units 8 x 16.
TEST(FontEngine, TheSystemFontHasTheConfiguredCell)
{
    struct Case {
        int width, height, letters;
        int widest; // 0: not known for the cell
    };
    for (Case c : {Case{7, 16, 8, 14}, Case{8, 20, 9, 0}}) {
        fonts::SetSystemFontCell(c.width, c.height);
        auto system = fonts::Realize(Face("System", 0));
        ASSERT_TRUE(system) << fonts::LastError();
        EXPECT_EQ(system->Metrics().height, c.height);
        EXPECT_EQ(system->Metrics().aveCharWidth, c.width);
        EXPECT_EQ(MeasuredAverage(*system), c.letters) << "measured the way dialog units are";
        if (c.widest) {
            EXPECT_NEAR(system->MaxCharWidth(), c.widest, 1) << "the widest character";
        }
        EXPECT_EQ(system->Metrics().weight, 700) << "the system font is bold";
        EXPECT_EQ(fonts::Realize(Face("System", 0, 400)).get(), system.get()) << "and has no other weight";
    }
    fonts::SetSystemFontCell(7, 16);
}

TEST(FontEngine, PositiveHeightsAreCellsAndNegativeOnesEms)
{
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"}) {
        auto cell = fonts::Realize(Face(face, 20));
        ASSERT_TRUE(cell) << face << ": " << fonts::LastError();
        EXPECT_EQ(cell->Metrics().height, 20) << face;
        EXPECT_EQ(cell->Metrics().ascent + cell->Metrics().descent, 20) << face;

        auto em = fonts::Realize(Face(face, -20));
        ASSERT_TRUE(em);
        EXPECT_EQ(em->Metrics().height - em->Metrics().internalLeading, 20) << face << ": the em is 20";
        EXPECT_GT(em->Metrics().internalLeading, 0) << face;
    }
}

TEST(FontEngine, TheRasterSansSerifHasTheScreenCellsOfItsPointSizes)
{
    // The 96-dpi sizes: em (the point size in pixels) and cell, bold or not.
    struct Case {
        int points, em, cell, ascent;
    };
    for (Case c : {Case{8, 11, 13, 11}, Case{10, 13, 16, 13}, Case{12, 16, 20, 16}, Case{14, 19, 24, 19},
                   Case{18, 24, 29, 23}, Case{24, 32, 37, 30}})
        for (int weight : {400, 700}) {
            SCOPED_TRACE(std::to_string(c.points) + " points, weight " + std::to_string(weight));
            for (int height : {-c.em, c.cell}) {
                auto font = fonts::Realize(Face("MS Sans Serif", height, weight));
                ASSERT_TRUE(font) << fonts::LastError();
                const fonts::TextMetrics& m = font->Metrics();
                EXPECT_EQ(m.height, c.cell) << height;
                EXPECT_EQ(m.internalLeading, c.cell - c.em) << height;
                EXPECT_EQ(m.ascent, c.ascent) << height;
                EXPECT_EQ(m.descent, c.cell - c.ascent) << height;
            }
        }
    // The dialog font: 8-point bold, 6 wide as dialog units measure it (by
    // its average width, that of the regular weight it is made from).
    auto dialog = fonts::Realize(Face("MS Sans Serif", -11, 700));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(MeasuredAverage(*fonts::Realize(Face("MS Sans Serif", -11))), 6);
    EXPECT_EQ(dialog->Metrics().aveCharWidth, 6);
    // Between the drawn sizes the nearest one below keeps its proportions.
    EXPECT_EQ(fonts::Realize(Face("MS Sans Serif", -12))->Metrics().height, 14);
    EXPECT_EQ(fonts::Realize(Face("MS Sans Serif", -8))->Metrics().height, 9);
}

TEST(FontEngine, FacesMapToTheirFamiliesAndStyles)
{
    struct Case {
        LogicalFont request;
        const char* face;
        int weight;
        bool italic;
        std::uint8_t family;
    };
    LogicalFont roman = Face("No Such Face", 16);
    roman.pitchAndFamily = fonts::FamilyRoman;
    LogicalFont fixed = Face("", 16);
    fixed.pitchAndFamily = fonts::FixedPitch;
    LogicalFont italicByFlag = Face("Arial", 16);
    italicByFlag.italic = true;
    const Case cases[] = {
        {Face("Arial Bold", 16), "Arial", 700, false, fonts::FamilySwiss},
        {Face("arial bold italic", 16), "Arial", 700, true, fonts::FamilySwiss},
        {Face("Times New Roman Bold", 16), "Times New Roman", 700, false, fonts::FamilyRoman},
        {Face("Arial", 16, 700), "Arial", 700, false, fonts::FamilySwiss},
        {italicByFlag, "Arial", 400, true, fonts::FamilySwiss},
        {roman, "Times New Roman", 400, false, fonts::FamilyRoman},
        {fixed, "Courier New", 400, false, fonts::FamilyModern},
        {Face("Helv", 13), "MS Sans Serif", 400, false, fonts::FamilySwiss},
        {Face("helv", -16, 700), "MS Sans Serif", 700, false, fonts::FamilySwiss},
    };
    for (const Case& c : cases) {
        auto font = fonts::Realize(c.request);
        ASSERT_TRUE(font) << c.request.faceName << ": " << fonts::LastError();
        EXPECT_EQ(font->FaceName(), c.face) << c.request.faceName;
        EXPECT_EQ(font->Metrics().weight, c.weight) << c.request.faceName;
        EXPECT_EQ(font->Metrics().italic, c.italic) << c.request.faceName;
        EXPECT_EQ(font->Metrics().pitchAndFamily & 0xF0, c.family) << c.request.faceName;
    }
}

TEST(FontEngine, UprightInkStaysInsideTheAdvanceBox)
{
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "System"}) {
        auto font = fonts::Realize(Face(face, 16));
        ASSERT_TRUE(font);
        const auto& m = font->Metrics();
        for (unsigned ch = 'A'; ch <= 'z'; ++ch) {
            if (ch == 'f' || ch == 'j')
                continue; // their bearings lean out of the box in serif faces, as drawn by the system too
            const fonts::Glyph& g = font->GlyphOf(static_cast<unsigned char>(ch));
            if (g.width == 0)
                continue;
            EXPECT_GE(g.left, 0) << face << " " << char(ch);
            EXPECT_LE(g.left + g.width, font->Advance(static_cast<unsigned char>(ch)))
                << face << " " << char(ch);
            EXPECT_LE(g.top, m.ascent) << face << " " << char(ch);
            EXPECT_LE(g.rows - g.top, m.descent) << face << " " << char(ch);
        }
    }
}

TEST(FontEngine, RotatedFontsAdvanceAlongTheirEscapement)
{
    LogicalFont up = Face("Arial", 16);
    up.escapement = up.orientation = 900;
    auto font = fonts::Realize(up);
    ASSERT_TRUE(font);
    const fonts::Glyph& g = font->GlyphOf('l');
    EXPECT_EQ(g.advanceX, 0);
    EXPECT_EQ(g.advanceY, -font->Advance('l')) << "upwards on the screen";
    EXPECT_GT(g.width, g.rows) << "an l on its side is wider than tall";
    // Its top now points left: the ink lies left of the pen and above it.
    EXPECT_LE(g.left + g.width, 1);
    EXPECT_GE(g.left, -font->Metrics().ascent);
    EXPECT_GT(g.top, 0);
}

TEST(FontEngine, RealisationsOutliveTheirFontsForAWhile)
{
    std::weak_ptr<const fonts::RealizedFont> first = fonts::Realize(Face("Times New Roman", -23, 700));
    ASSERT_FALSE(first.expired()) << "kept after its last user let it go";
    const fonts::RealizedFont* kept = first.lock().get();
    EXPECT_EQ(fonts::Realize(Face("Times New Roman", -23, 700)).get(), kept) << "and found again";
    for (int height = 100; height < 400; ++height)
        ASSERT_TRUE(fonts::Realize(Face("Times New Roman", height)));
    EXPECT_TRUE(first.expired()) << "the least recently used go when too many are kept";
}

TEST(FontEngine, RealisationsShareOneFacePerFile)
{
    // Realisations of one file at different sizes and orientations, each
    // rendering in turn on the shared face: every glyph comes out at its own
    // size and angle, whatever the one before it left behind.
    LogicalFont big = Face("Arial", 30);
    big.underline = true; // the same glyphs as `plain`, realised apart
    auto reference = fonts::Realize(big);
    ASSERT_TRUE(reference);
    const fonts::Glyph expected = reference->GlyphOf('W');
    auto plain = fonts::Realize(Face("Arial", 30));
    LogicalFont small = Face("Arial", 12);
    small.escapement = small.orientation = 900;
    auto rotated = fonts::Realize(small);
    ASSERT_TRUE(plain && rotated);
    const fonts::Glyph& up = rotated->GlyphOf('l');
    EXPECT_GT(up.width, up.rows);
    const fonts::Glyph& w = plain->GlyphOf('W');
    EXPECT_EQ(std::tie(w.left, w.top, w.width, w.rows, w.bits),
              std::tie(expected.left, expected.top, expected.width, expected.rows, expected.bits));

    for (const char* face : {"Arial", "Times New Roman", "Courier New", "System", "MS Sans Serif"})
        for (int weight : {400, 700})
            for (int height : {-8, 10, 13, 20, -31})
                ASSERT_TRUE(fonts::Realize(Face(face, height, weight)));
    EXPECT_LE(fonts::OpenFaceFiles(), 8u) << "three families in two weights, and two raster sizes' strikes";
}

namespace {

// A glyph's ink as rows of '#' and '.', its top row the cell's `top` above
// the baseline.
std::string Picture(const fonts::Glyph& g)
{
    std::string rows;
    for (int y = 0; y < g.rows; ++y) {
        for (int x = 0; x < g.width; ++x)
            rows += g.Ink(x, y) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

} // namespace

TEST(FontEngine, TheRasterSansSerifDrawsItsSmallSizesCrisp)
{
    // At 8 points parentheses are round and a zero is open, not a brace or
    // a barred zero; "Helv" is the same font.
    auto font = fonts::Realize(Face("MS Sans Serif", -11));
    ASSERT_TRUE(font) << fonts::LastError();
    EXPECT_EQ(fonts::Realize(Face("Helv", -11)).get(), font.get());
    EXPECT_EQ(Picture(font->GlyphOf('(')), "..#\n.#.\n.#.\n#..\n#..\n#..\n#..\n.#.\n.#.\n..#\n");
    EXPECT_EQ(Picture(font->GlyphOf('0')), ".###.\n#...#\n#...#\n#...#\n#...#\n#...#\n#...#\n.###.\n");
    EXPECT_EQ(font->GlyphOf('0').top, 8) << "capital-high digits in an 11-pixel ascent";

    // Bold is the regular overstruck a pixel to the right, each character a
    // pixel wider; its digits keep a column apart at every size drawn.
    auto overstruck = fonts::Realize(Face("MS Sans Serif", -11, 700));
    ASSERT_TRUE(overstruck);
    EXPECT_EQ(Picture(overstruck->GlyphOf('0')),
              ".####.\n##..##\n##..##\n##..##\n##..##\n##..##\n##..##\n.####.\n");
    for (unsigned char ch : std::string_view("0aW(%"))
        EXPECT_EQ(overstruck->Advance(ch), font->Advance(ch) + 1) << ch;
    for (int em : {11, 13, 16}) {
        auto bold = fonts::Realize(Face("MS Sans Serif", -em, 700));
        ASSERT_TRUE(bold);
        for (unsigned char a = '0'; a <= '9'; ++a)
            for (unsigned char b = '0'; b <= '9'; ++b) {
                const fonts::Glyph &left = bold->GlyphOf(a), &right = bold->GlyphOf(b);
                int gap = bold->Advance(a) - (left.left + left.width) + right.left;
                EXPECT_GE(gap, 1) << em << " " << a << b;
            }
    }
}

// The system font's scale is found from a few measured scales (each costs
// the 52 letters' hinted loads); it is the one trying every scale step finds,
// for the cells programs and tests set and a few beside them.
TEST(FontEngine, TheSystemFontScaleSearchFindsWhatTryingEveryStepFinds)
{
    struct Cell {
        int width, height;
    };
    for (Cell cell : {Cell{7, 16}, Cell{8, 20}, Cell{8, 18}, Cell{9, 16}, Cell{6, 12}, Cell{5, 10},
                      Cell{10, 20}, Cell{12, 24}, Cell{7, 13}, Cell{4, 16}})
        for (bool bold : {true, false}) {
            SCOPED_TRACE(testing::Message() << cell.width << " x " << cell.height << (bold ? " bold" : ""));
            auto found = fonts::internal::SystemScaleFor(cell.width, cell.height, bold, false);
            auto everyStep = fonts::internal::SystemScaleFor(cell.width, cell.height, bold, true);
            EXPECT_EQ(found.scale, everyStep.scale);
            EXPECT_LE(found.trials, 10) << "of " << everyStep.trials << " scales tried one by one";
        }
}

// The faces are looked for in their packages' folders before fontconfig is
// asked: what is found there is the file fontconfig gives for every face the
// engine draws with.
TEST(FontEngine, TheFacesFoundInTheirFoldersAreTheOnesFontconfigFinds)
{
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        for (const char* style : {"Regular", "Bold", "Italic", "Bold Italic"}) {
            SCOPED_TRACE(testing::Message() << family << " " << style);
            fonts::internal::FaceFiles files = fonts::internal::FaceFilesOf(family, style);
            EXPECT_FALSE(files.packaged.empty());
            EXPECT_EQ(files.packaged, files.fontconfig);
        }
}

// A font measures a character's hinted advance when it is first asked, and
// every advance only when its widest is asked. What it reports is what
// measuring all 256 at once gives, in any order of asking and with other
// fonts on the same face (one of them rotated, one of another size)
// measuring and drawing in between, for the faces and sizes the programs
// use.
TEST(FontEngine, AdvancesMeasuredWhenAskedAreThoseOfMeasuringEveryOne)
{
    struct Case {
        const char* face;
        int height;
        int width = 0;
        int weight = 0;
        bool italic = false;
        int escapement = 0;
    };
    const Case cases[] = {
        {"System", 0},
        {"MS Sans Serif", -11},
        {"MS Sans Serif", -11, 0, 700},
        {"MS Sans Serif", -13},
        {"MS Sans Serif", 15},
        {"Helv", -11, 0, 0, true},
        {"Arial", -11},
        {"Arial", -12},
        {"Arial", -13, 0, 700},
        {"Arial", 16},
        {"Arial", -16, 0, 0, true},
        {"Arial", -12, 9},
        {"Arial", -12, 0, 0, false, 900},
        {"Times New Roman", -16},
        {"Times New Roman", 20, 0, 700},
        {"Courier New", -13},
        {"Courier New", -12, 0, 700, true},
    };
    // Fonts realised anew: an unusual character set keeps them apart from
    // the ones earlier tests left in the engine's cache.
    auto request = [](const Case& c, std::uint8_t charSet) {
        LogicalFont font = Face(c.face, c.height, c.weight);
        font.width = c.width;
        font.italic = c.italic;
        font.escapement = font.orientation = c.escapement;
        font.charSet = charSet;
        return font;
    };
    auto rotatedNeighbour = fonts::Realize(request({"Arial", -12, 0, 0, false, 450}, 201));
    ASSERT_TRUE(rotatedNeighbour) << fonts::LastError();
    std::vector<std::shared_ptr<const fonts::RealizedFont>> asked;
    for (const Case& c : cases) {
        auto font = fonts::Realize(request(c, 200));
        ASSERT_TRUE(font) << c.face << ": " << fonts::LastError();
        // Some characters asked and drawn before anything else (W, i, the AE ligature, space).
        for (unsigned char ch : {0x57, 0x69, 0xC6, 0x20})
            font->Advance(ch);
        font->GlyphOf('g');
        rotatedNeighbour->GlyphOf('W');
        asked.push_back(font);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.face << " " << c.height << " width " << c.width << " weight "
                                        << c.weight << (c.italic ? " italic" : "") << " at " << c.escapement);
        auto reference = fonts::internal::RealizeMeasuringEveryAdvance(request(c, 200));
        ASSERT_TRUE(reference) << fonts::LastError();
        // A font of twice the size on the same face measures last.
        Case twice = c;
        twice.height = c.height ? 2 * c.height : 32;
        auto neighbour = fonts::Realize(request(twice, 202));
        ASSERT_TRUE(neighbour) << fonts::LastError();
        neighbour->Advance('M');
        const fonts::RealizedFont& font = *asked[i];
        const fonts::TextMetrics& m = font.Metrics();
        const fonts::TextMetrics& r = reference->Metrics();
        auto fields = [](const fonts::TextMetrics& t) {
            return std::tuple(t.height, t.ascent, t.descent, t.internalLeading, t.externalLeading,
                              t.aveCharWidth, t.weight, t.overhang, t.firstChar, t.lastChar, t.defaultChar,
                              t.breakChar, t.italic, t.pitchAndFamily, t.charSet);
        };
        EXPECT_EQ(fields(m), fields(r));
        EXPECT_EQ(font.MaxCharWidth(), reference->MaxCharWidth());
        EXPECT_EQ(std::tuple(font.UnderlinePosition(), font.StrikeoutPosition(), font.LineThickness()),
                  std::tuple(reference->UnderlinePosition(), reference->StrikeoutPosition(),
                             reference->LineThickness()));
        for (int ch = 0; ch < 256; ++ch)
            EXPECT_EQ(font.Advance(static_cast<unsigned char>(ch)),
                      reference->Advance(static_cast<unsigned char>(ch)))
                << ch;
        const fonts::Glyph& glyph = font.GlyphOf('g');
        const fonts::Glyph& referenceGlyph = reference->GlyphOf('g');
        EXPECT_EQ(std::tuple(glyph.left, glyph.top, glyph.width, glyph.rows, glyph.advanceX, glyph.advanceY,
                             glyph.bits),
                  std::tuple(referenceGlyph.left, referenceGlyph.top, referenceGlyph.width,
                             referenceGlyph.rows, referenceGlyph.advanceX, referenceGlyph.advanceY,
                             referenceGlyph.bits));
    }
}

// The system font's widest character measures each glyph of its face once,
// and not the letters the search for its scale measured at its size: most
// control and unassigned characters share the missing glyph. What it finds
// is checked against measuring every character above.
TEST(FontEngine, TheSystemFontsWidestCharacterMeasuresEachGlyphOnce)
{
    fonts::SetSystemFontCell(9, 18);
    LogicalFont request = Face("System", 0);
    request.charSet = 203;
    auto system = fonts::Realize(request);
    ASSERT_TRUE(system) << fonts::LastError();
    std::size_t before = fonts::internal::HintedLoads();
    int widest = system->MaxCharWidth();
    std::size_t loads = fonts::internal::HintedLoads() - before;
    EXPECT_GT(widest, 0);
    EXPECT_LE(loads, 256u - 52u - 16u) << "glyphs loaded for the widest character";
    fonts::SetSystemFontCell(7, 16);
}

// fontconfig is loaded only when a face is not in its package's folder: a
// process drawing with the packaged faces never maps it.
TEST(FontEngine, FacesInTheirFoldersAreOpenedWithoutLoadingFontconfig)
{
    auto mapsFontconfig = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("libfontconfig") != std::string::npos)
                return true;
        return false;
    };
    for (const char* face : {"System", "Arial", "Times New Roman", "Courier New"})
        ASSERT_TRUE(fonts::Realize(Face(face, -12))) << face << ": " << fonts::LastError();
    EXPECT_FALSE(mapsFontconfig());
    fonts::internal::FaceFilesOf("Liberation Sans", "Regular");
    EXPECT_TRUE(mapsFontconfig()) << "asked, it is loaded";
}

// The characters 0x80-0x9F of the Windows character set (the euro, quotes,
// dashes, the letters with carons) have their own glyphs in every face, the
// raster strikes too; the five the character set leaves undefined draw the
// face's missing glyph.
TEST(FontEngine, TheWindowsCharactersAbove0x7FHaveTheirGlyphsInEveryFace)
{
    const std::string_view undefined("\x81\x8D\x8F\x90\x9D");
    for (const LogicalFont& request :
         {Face("System", 0), Face("MS Sans Serif", -11), Face("MS Sans Serif", -13, 700), Face("Arial", -13),
          Face("Times New Roman", -13), Face("Courier New", -13)}) {
        SCOPED_TRACE(request.faceName + " " + std::to_string(request.height));
        auto font = fonts::Realize(request);
        ASSERT_TRUE(font) << fonts::LastError();
        const fonts::Glyph missing = font->GlyphOf(0x81);
        for (int ch = 0x80; ch < 0xA0; ++ch) {
            const fonts::Glyph& glyph = font->GlyphOf(static_cast<unsigned char>(ch));
            bool drawsMissing = glyph.bits == missing.bits && glyph.width == missing.width;
            EXPECT_EQ(drawsMissing, undefined.find(static_cast<char>(ch)) != std::string_view::npos) << ch;
        }
        EXPECT_NE(Picture(font->GlyphOf(0x93)), Picture(font->GlyphOf(0x94))) << "the quotes open and close";
        EXPECT_NE(Picture(font->GlyphOf(0x96)), Picture(font->GlyphOf(0x97))) << "an en dash and an em dash";
    }
}
