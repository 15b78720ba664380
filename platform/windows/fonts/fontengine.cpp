#include "fontengine.h"

#include "win/codepage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace fonts {

namespace {

// ---- The face table ---------------------------------------------------------

enum class Family { Sans, Serif, Mono };

const char* FamilyName(Family family)
{
    switch (family) {
    case Family::Serif:
        return "Liberation Serif";
    case Family::Mono:
        return "Liberation Mono";
    default:
        return "Liberation Sans";
    }
}

struct FaceChoice {
    std::string name; // as the program knows it, without style suffix
    Family family = Family::Sans;
    bool bold = false;
    bool italic = false;
    bool systemScaled = false; // the system font and "MS Sans Serif"
    bool isSystem = false;
    std::uint8_t pitchAndFamily = VariablePitch | FamilySwiss;
};

struct KnownFace {
    const char* name;
    Family family;
    bool systemScaled;
    std::uint8_t pitchAndFamily;
};

constexpr KnownFace KnownFaces[] = {
    {"System", Family::Sans, true, VariablePitch | FamilySwiss},
    {"MS Sans Serif", Family::Sans, true, VariablePitch | FamilySwiss},
    {"Arial", Family::Sans, false, VariablePitch | FamilySwiss},
    {"Helv", Family::Sans, false, VariablePitch | FamilySwiss},
    {"Times New Roman", Family::Serif, false, VariablePitch | FamilyRoman},
    {"Tms Rmn", Family::Serif, false, VariablePitch | FamilyRoman},
    {"Courier New", Family::Mono, false, FixedPitch | FamilyModern},
    {"Courier", Family::Mono, false, FixedPitch | FamilyModern},
};

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StripSuffix(std::string& name, std::string_view suffix)
{
    if (name.size() > suffix.size() &&
        EqualNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix)) {
        name.resize(name.size() - suffix.size());
        return true;
    }
    return false;
}

FaceChoice ChooseFace(const LogicalFont& request)
{
    FaceChoice choice;
    std::string name = request.faceName;
    // Style suffixes name a face of the family: "Arial Bold Italic".
    if (StripSuffix(name, " Bold Italic")) {
        choice.bold = choice.italic = true;
    } else if (StripSuffix(name, " Bold")) {
        choice.bold = true;
    } else if (StripSuffix(name, " Italic")) {
        choice.italic = true;
    }
    choice.bold = choice.bold || request.weight >= 600;
    choice.italic = choice.italic || request.italic;

    for (const KnownFace& known : KnownFaces) {
        if (EqualNoCase(name, known.name)) {
            choice.name = known.name;
            choice.family = known.family;
            choice.systemScaled = known.systemScaled;
            choice.isSystem = choice.name == "System";
            choice.pitchAndFamily = known.pitchAndFamily;
            return choice;
        }
    }
    // Any other face: the family decides, as the system's font mapper does.
    std::uint8_t family = request.pitchAndFamily & 0xF0;
    if (family == FamilyRoman) {
        choice = {"Times New Roman",          Family::Serif, choice.bold, choice.italic, false, false,
                  VariablePitch | FamilyRoman};
    } else if (family == FamilyModern || (request.pitchAndFamily & 0x03) == FixedPitch) {
        choice = {
            "Courier New", Family::Mono, choice.bold, choice.italic, false, false, FixedPitch | FamilyModern};
    } else if (request.faceName.empty() && request.height == 0 && request.width == 0) {
        choice = {
            "System", Family::Sans, choice.bold, choice.italic, true, true, VariablePitch | FamilySwiss};
    } else {
        choice = {
            "Arial", Family::Sans, choice.bold, choice.italic, false, false, VariablePitch | FamilySwiss};
    }
    return choice;
}

// ---- FreeType and fontconfig ----------------------------------------------------

std::string lastError;

FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0)
            created = nullptr;
        return created;
    }();
    return library;
}

const char* StyleName(bool bold, bool italic)
{
    return bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
}

// The file of an installed face, found through fontconfig.
std::string FindFile(const char* family, const char* style)
{
    static std::map<std::string, std::string> found;
    std::string key = std::string(family) + ":" + style;
    if (auto it = found.find(key); it != found.end())
        return it->second;
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    found[key] = file;
    return file;
}

// Opens the face of a family and style and checks that it is that face:
// a match that fontconfig substituted from elsewhere is refused.
FT_Face OpenFace(const char* family, const char* style)
{
    FT_Library library = Library();
    if (!library) {
        lastError = "the font renderer could not start";
        return nullptr;
    }
    std::string file = FindFile(family, style);
    FT_Face face = nullptr;
    if (file.empty() || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        lastError = std::string("font ") + family + " " + style + " is not installed";
        return nullptr;
    }
    if (!face->family_name || !face->style_name || std::string(face->family_name) != family ||
        std::string(face->style_name) != style) {
        lastError = std::string("font ") + family + " " + style + " is not installed (found " + file + ")";
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

// ---- Sizes ---------------------------------------------------------------------

int systemWidth = 7;
int systemHeight = 16;

struct WindowsMetrics {
    int unitsPerEm;
    int winAscent;
    int winDescent;
    int averageWidth;
};

WindowsMetrics MetricsOf(FT_Face face)
{
    WindowsMetrics m{face->units_per_EM, face->ascender, -face->descender, face->units_per_EM / 2};
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        m.winAscent = os2->usWinAscent;
        m.winDescent = os2->usWinDescent;
        m.averageWidth = os2->xAvgCharWidth;
    }
    return m;
}

int Round(double v)
{
    return static_cast<int>(std::lround(v));
}

// Pixel sizes in 26.6 units.
struct PixelSize {
    FT_F26Dot6 x;
    FT_F26Dot6 y;
};

void ApplySize(FT_Face face, PixelSize size)
{
    FT_Set_Transform(face, nullptr, nullptr);
    FT_Set_Char_Size(face, size.x, size.y, 72, 72);
}

int HintedAdvance(FT_Face face, unsigned char ch)
{
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(cp1252::ToCodePoint(ch)));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0)
        return 0;
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

// The system's measure of a font's average width: the extent of the 52
// letters, halved from the width of 26 and rounded.
int MeasuredAverageWidth(FT_Face face)
{
    int extent = 0;
    for (unsigned char ch = 'A'; ch <= 'Z'; ++ch)
        extent += HintedAdvance(face, ch) + HintedAdvance(face, static_cast<unsigned char>(ch + 'a' - 'A'));
    return (extent / 26 + 1) / 2;
}

// The horizontal scale that gives the system font its configured width.
double SystemScale()
{
    static std::map<std::pair<int, int>, double> scales;
    auto key = std::make_pair(systemWidth, systemHeight);
    if (auto it = scales.find(key); it != scales.end())
        return it->second;
    double best = 1.0;
    if (FT_Face face = OpenFace("Liberation Sans", "Regular")) {
        WindowsMetrics m = MetricsOf(face);
        double em = static_cast<double>(systemHeight) * m.unitsPerEm / (m.winAscent + m.winDescent);
        FT_F26Dot6 y = static_cast<FT_F26Dot6>(std::lround(em * 64));
        int bestError = 1 << 30;
        // Try scales in small steps and keep the one nearest 1 that hits the width.
        for (int step = 0; step <= 200; ++step) {
            for (int sign : {1, -1}) {
                double scale = 1.0 + sign * step * 0.005;
                if (scale <= 0.3)
                    continue;
                ApplySize(face, {static_cast<FT_F26Dot6>(std::lround(em * scale * 64)), y});
                int error = std::abs(MeasuredAverageWidth(face) - systemWidth);
                if (error < bestError) {
                    bestError = error;
                    best = scale;
                }
            }
            if (bestError == 0)
                break;
        }
        FT_Done_Face(face);
    }
    scales[key] = best;
    return best;
}

// ---- The realized font -------------------------------------------------------------

class Font final : public RealizedFont {
public:
    Font(const LogicalFont& request, const FaceChoice& choice, FT_Face face)
        : m_face(face), m_name(choice.name)
    {
        WindowsMetrics m = MetricsOf(face);
        int cellUnits = m.winAscent + m.winDescent;
        int height = request.height;
        if (height == 0)
            height = systemHeight;
        double em = height > 0 ? static_cast<double>(height) * m.unitsPerEm / cellUnits : -height;
        double scale = choice.systemScaled ? SystemScale() : 1.0;
        if (request.width > 0) {
            double natural = static_cast<double>(m.averageWidth) * em / m.unitsPerEm;
            scale = natural > 0 ? request.width / natural : 1.0;
        }
        m_size = {static_cast<FT_F26Dot6>(std::lround(em * scale * 64)),
                  static_cast<FT_F26Dot6>(std::lround(em * 64))};
        ApplySize(face, m_size);

        TextMetrics& t = m_metrics;
        t.ascent = Round(static_cast<double>(m.winAscent) * em / m.unitsPerEm);
        t.height = height > 0 ? height : Round(static_cast<double>(cellUnits) * em / m.unitsPerEm);
        t.descent = t.height - t.ascent;
        t.internalLeading = t.height - Round(em);
        t.weight = choice.bold ? 700 : 400;
        t.italic = choice.italic;
        t.underlined = request.underline;
        t.struckOut = request.strikeOut;
        t.pitchAndFamily = choice.pitchAndFamily;
        t.charSet = request.charSet;
        for (int ch = 0; ch < 256; ++ch) {
            m_advances[static_cast<size_t>(ch)] = HintedAdvance(face, static_cast<unsigned char>(ch));
            t.maxCharWidth = std::max(t.maxCharWidth, m_advances[static_cast<size_t>(ch)]);
        }
        if (choice.systemScaled && request.width == 0 && height == systemHeight)
            t.aveCharWidth = systemWidth;
        else if (request.width > 0)
            t.aveCharWidth = request.width;
        else
            t.aveCharWidth = Round(static_cast<double>(m.averageWidth) * em * scale / m.unitsPerEm);

        double unitsToPixels = em / m.unitsPerEm;
        m_lineThickness = std::max(1, Round(face->underline_thickness * unitsToPixels));
        m_underline = std::max(1, Round(-face->underline_position * unitsToPixels));
        m_strikeout = Round(t.ascent * 0.3);

        m_escapement = request.escapement;
        if (m_escapement % 3600 != 0) {
            double radians = m_escapement / 10.0 * M_PI / 180.0;
            FT_Matrix rotation;
            rotation.xx = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 0x10000));
            rotation.xy = static_cast<FT_Fixed>(std::lround(-std::sin(radians) * 0x10000));
            rotation.yx = static_cast<FT_Fixed>(std::lround(std::sin(radians) * 0x10000));
            rotation.yy = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 0x10000));
            FT_Set_Transform(face, &rotation, nullptr);
            m_cos = std::cos(radians);
            m_sin = std::sin(radians);
        }
    }

    ~Font() override { FT_Done_Face(m_face); }

    const std::string& FaceName() const override { return m_name; }
    const TextMetrics& Metrics() const override { return m_metrics; }
    int Advance(unsigned char ch) const override { return m_advances[ch]; }
    int Escapement() const override { return m_escapement; }
    int UnderlinePosition() const override { return m_underline; }
    int StrikeoutPosition() const override { return m_strikeout; }
    int LineThickness() const override { return m_lineThickness; }

    const Glyph& GlyphOf(unsigned char ch) const override
    {
        std::lock_guard lock(m_mutex);
        Glyph& glyph = m_glyphs[ch];
        if (!m_rendered[ch]) {
            Render(ch, glyph);
            m_rendered[ch] = true;
        }
        return glyph;
    }

private:
    void Render(unsigned char ch, Glyph& glyph) const
    {
        int advance = m_advances[ch];
        glyph.advanceX = Round(advance * m_cos);
        glyph.advanceY = -Round(advance * m_sin);
        FT_UInt index = FT_Get_Char_Index(m_face, static_cast<FT_ULong>(cp1252::ToCodePoint(ch)));
        if (FT_Load_Glyph(m_face, index, FT_LOAD_TARGET_MONO) != 0 ||
            FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO) != 0)
            return;
        const FT_Bitmap& bitmap = m_face->glyph->bitmap;
        glyph.left = m_face->glyph->bitmap_left;
        glyph.top = m_face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.pitch = (glyph.width + 7) / 8;
        glyph.bits.assign(static_cast<size_t>(glyph.pitch * glyph.rows), 0);
        for (int row = 0; row < glyph.rows; ++row) {
            const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
            std::copy(source, source + glyph.pitch, glyph.bits.begin() + row * glyph.pitch);
        }
    }

    FT_Face m_face;
    std::string m_name;
    PixelSize m_size{};
    TextMetrics m_metrics;
    std::array<int, 256> m_advances{};
    int m_escapement = 0;
    double m_cos = 1.0;
    double m_sin = 0.0;
    int m_underline = 1;
    int m_strikeout = 1;
    int m_lineThickness = 1;
    mutable std::mutex m_mutex;
    mutable std::array<Glyph, 256> m_glyphs;
    mutable std::array<bool, 256> m_rendered{};
};

using Key = std::tuple<std::string, bool, bool, int, int, int, bool, bool, int, int, int>;

} // namespace

std::shared_ptr<const RealizedFont> Realize(const LogicalFont& request)
{
    static std::mutex mutex;
    static std::map<Key, std::weak_ptr<const RealizedFont>> cache;
    std::lock_guard lock(mutex);

    FaceChoice choice = ChooseFace(request);
    Key key{choice.name,     choice.bold,        choice.italic,     request.height,
            request.width,   request.escapement, request.underline, request.strikeOut,
            request.charSet, systemWidth,        systemHeight};
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto font = it->second.lock())
            return font;
    }
    FT_Face face = OpenFace(FamilyName(choice.family), StyleName(choice.bold, choice.italic));
    if (!face)
        return nullptr;
    auto font = std::make_shared<const Font>(request, choice, face);
    cache[key] = font;
    return font;
}

const std::string& LastError()
{
    return lastError;
}

void SetSystemFontCell(int width, int height)
{
    systemWidth = width > 0 ? width : 7;
    systemHeight = height > 0 ? height : 16;
}

int SystemFontWidth()
{
    return systemWidth;
}
int SystemFontHeight()
{
    return systemHeight;
}

std::vector<std::string> OfferedFaces()
{
    return {"Arial", "Courier New", "MS Sans Serif", "System", "Times New Roman"};
}

} // namespace fonts
