#include "fontengine.h"

#include "fontcache.h"

#include "win/codepage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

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

// A size a raster face was drawn in for the 96-dpi screen: its em and its
// cell, the em with the internal leading above it, and the bitmap strike
// that draws it (a folder and size of the X11 Helvetica strikes).
struct DrawnSize {
    int em;
    int cell;
    int ascent;
    const char* strikeFolder;
    const char* strikeSize;
};

// "MS Sans Serif" at 8, 10, 12, 14, 18 and 24 points. Its small sizes have
// more internal leading than the outline face that draws it: the 8-point
// font of dialogs is 13 pixels high. Each size is drawn by the Helvetica
// strike whose capitals and widths come nearest it (11, 12, 17, 18, 24 and
// 34 pixels).
constexpr DrawnSize SansSerifSizes[] = {{11, 13, 11, "100dpi", "08"}, {13, 16, 13, "75dpi", "12"},
                                        {16, 20, 16, "100dpi", "12"}, {19, 24, 19, "75dpi", "18"},
                                        {24, 29, 23, "75dpi", "24"},  {32, 37, 30, "100dpi", "24"}};

struct FaceChoice {
    std::string name; // as the program knows it, without style suffix
    Family family = Family::Sans;
    bool bold = false;
    bool italic = false;
    bool systemScaled = false; // the system font and "MS Sans Serif"
    bool isSystem = false;
    std::uint8_t pitchAndFamily = VariablePitch | FamilySwiss;
    std::span<const DrawnSize> drawnSizes{}; // a raster face's; empty for an outline face
};

struct KnownFace {
    const char* name;
    Family family;
    bool systemScaled;
    std::uint8_t pitchAndFamily;
    std::span<const DrawnSize> drawnSizes; // a raster face's; empty for an outline face
};

constexpr KnownFace KnownFaces[] = {
    {"System", Family::Sans, true, VariablePitch | FamilySwiss, {}},
    {"MS Sans Serif", Family::Sans, true, VariablePitch | FamilySwiss, SansSerifSizes},
    {"Arial", Family::Sans, false, VariablePitch | FamilySwiss, {}},
    {"Times New Roman", Family::Serif, false, VariablePitch | FamilyRoman, {}},
    {"Tms Rmn", Family::Serif, false, VariablePitch | FamilyRoman, {}},
    {"Courier New", Family::Mono, false, FixedPitch | FamilyModern, {}},
    {"Courier", Family::Mono, false, FixedPitch | FamilyModern, {}},
};

// Faces of older programs that the system serves with another of its own.
constexpr std::pair<const char*, const char*> Substitutes[] = {{"Helv", "MS Sans Serif"}};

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
    for (const auto& [old, current] : Substitutes)
        if (EqualNoCase(name, old))
            name = current;

    for (const KnownFace& known : KnownFaces) {
        if (EqualNoCase(name, known.name)) {
            choice.name = known.name;
            choice.family = known.family;
            choice.systemScaled = known.systemScaled;
            choice.isSystem = choice.name == "System";
            // The system font has one weight, bold.
            choice.bold = choice.bold || choice.isSystem;
            choice.pitchAndFamily = known.pitchAndFamily;
            choice.drawnSizes = known.drawnSizes;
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
        choice = {"System", Family::Sans, true, choice.italic, true, true, VariablePitch | FamilySwiss};
    } else {
        choice = {
            "Arial", Family::Sans, choice.bold, choice.italic, false, false, VariablePitch | FamilySwiss};
    }
    return choice;
}

// ---- FreeType and fontconfig ----------------------------------------------------

std::string lastError;

std::atomic<bool> rendererStarted{false};

// The renderer with every font driver it has, started the first time a face
// is opened.
FT_Library Library()
{
    static FT_Library library = [] {
        rendererStarted.store(true, std::memory_order_relaxed);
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

// The few fontconfig calls the engine makes, from the library loaded the
// first time a face is not found in its package's folder: most processes
// never ask, and loading it with what it links is a start-up's cost.
struct Fontconfig {
    decltype(&FcPatternCreate) patternCreate;
    decltype(&FcPatternAddString) patternAddString;
    decltype(&FcConfigSubstitute) configSubstitute;
    decltype(&FcDefaultSubstitute) defaultSubstitute;
    decltype(&FcFontMatch) fontMatch;
    decltype(&FcPatternGetString) patternGetString;
    decltype(&FcPatternDestroy) patternDestroy;
};

// Null when the library or one of its calls is missing.
const Fontconfig* FontconfigCalls()
{
    static const std::optional<Fontconfig> calls = []() -> std::optional<Fontconfig> {
        void* library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        bool complete = true;
        auto call = [&]<typename Call>(Call& to, const char* name) {
            to = reinterpret_cast<Call>(::dlsym(library, name));
            complete = complete && to;
        };
        Fontconfig found{};
        call(found.patternCreate, "FcPatternCreate");
        call(found.patternAddString, "FcPatternAddString");
        call(found.configSubstitute, "FcConfigSubstitute");
        call(found.defaultSubstitute, "FcDefaultSubstitute");
        call(found.fontMatch, "FcFontMatch");
        call(found.patternGetString, "FcPatternGetString");
        call(found.patternDestroy, "FcPatternDestroy");
        return complete ? std::optional(found) : std::nullopt;
    }();
    return calls ? &*calls : nullptr;
}

// The file of an installed face, found through fontconfig.
std::string FindFile(const char* family, const char* style)
{
    static std::map<std::string, std::string> found;
    std::string key = std::string(family) + ":" + style;
    if (auto it = found.find(key); it != found.end())
        return it->second;
    const Fontconfig* fc = FontconfigCalls();
    if (!fc)
        return {};
    std::string file;
    FcPattern* pattern = fc->patternCreate();
    fc->patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    fc->patternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    fc->configSubstitute(nullptr, pattern, FcMatchPattern);
    fc->defaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = fc->fontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (fc->patternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        fc->patternDestroy(match);
    }
    fc->patternDestroy(pattern);
    found[key] = file;
    return file;
}

// One FreeType face per font file for the process, kept for its life: every
// realisation of the file has its own size object on it and holds the
// face's lock while it measures or renders, since a face (its active size
// and transform) serves one caller at a time.
struct FaceFile {
    FT_Face face = nullptr;
    std::mutex mutex;
    std::string path;
    std::vector<FT_Byte> bytes; // a compressed file's bytes, expanded once, which the face reads
};

std::map<std::string, std::unique_ptr<FaceFile>>& FaceFiles()
{
    // Never destroyed: realisations that outlive the program's statics may
    // still release their sizes on a face.
    static auto* files = new std::map<std::string, std::unique_ptr<FaceFile>>;
    return *files;
}

// The bytes of a gzip-compressed file, expanded; false when it cannot be
// read or is not whole.
bool ExpandFile(const std::string& file, std::vector<FT_Byte>& bytes)
{
    gzFile in = ::gzopen(file.c_str(), "rb");
    if (!in)
        return false;
    bytes.clear();
    constexpr unsigned Chunk = 64 * 1024;
    int got = 0;
    do {
        std::size_t at = bytes.size();
        bytes.resize(at + Chunk);
        got = ::gzread(in, bytes.data() + at, Chunk);
        bytes.resize(at + static_cast<std::size_t>(std::max(got, 0)));
    } while (got > 0);
    int error = Z_OK;
    ::gzerror(in, &error);
    ::gzclose(in);
    return got == 0 && error == Z_OK && !bytes.empty();
}

// The face of a font file, opened once; `what` names it in the error.
FaceFile* OpenFile(const std::string& file, const std::string& what)
{
    FT_Library library = Library();
    if (!library) {
        lastError = "the font renderer could not start";
        return nullptr;
    }
    auto& files = FaceFiles();
    auto it = files.find(file);
    if (it == files.end()) {
        auto opened = std::make_unique<FaceFile>();
        FT_Face face = nullptr;
        // A gzip-compressed file is expanded here once: read through the
        // renderer's own stream, each step back in it expands the file
        // again from its start.
        bool failed = file.empty();
        if (!failed && file.ends_with(".gz"))
            failed = !ExpandFile(file, opened->bytes) ||
                     FT_New_Memory_Face(library, opened->bytes.data(), FT_Long(opened->bytes.size()), 0,
                                        &face) != 0;
        else if (!failed)
            failed = FT_New_Face(library, file.c_str(), 0, &face) != 0;
        if (failed) {
            lastError = "font " + what + " is not installed";
            return nullptr;
        }
        opened->face = face;
        opened->path = file;
        it = files.emplace(file, std::move(opened)).first;
    }
    return it->second.get();
}

// The folders the system's packages install the faces in, the newer
// release first (fontconfig too ranks the higher font version first).
constexpr const char* FaceFolders[] = {"/usr/share/fonts/truetype/liberation2/",
                                       "/usr/share/fonts/truetype/liberation/"};

// The file of a face in its package's folder under its usual name (the
// family and the style without blanks: "LiberationSans-BoldItalic.ttf"),
// empty when none is there. Looking there first spares a start-up
// fontconfig's configuration and cache.
std::string PackagedFile(const char* family, const char* style)
{
    std::string name;
    for (const char* part : {family, "-", style})
        for (const char* ch = part; *ch; ++ch)
            if (*ch != ' ')
                name += *ch;
    name += ".ttf";
    for (const char* folder : FaceFolders) {
        std::string path = folder + name;
        if (::access(path.c_str(), R_OK) == 0)
            return path;
    }
    return {};
}

bool IsFace(FT_Face face, const char* family, const char* style)
{
    return face->family_name && face->style_name && std::string(face->family_name) == family &&
           std::string(face->style_name) == style;
}

// The face of a family and style, checked to be that face: a match that
// fontconfig substituted from elsewhere is refused. The face in its
// package's folder serves when it is that face; fontconfig finds any other.
FaceFile* OpenFace(const char* family, const char* style)
{
    const std::string what = std::string(family) + " " + style;
    if (std::string packaged = PackagedFile(family, style); !packaged.empty())
        if (FaceFile* opened = OpenFile(packaged, what); opened && IsFace(opened->face, family, style))
            return opened;
    std::string file = FindFile(family, style);
    FaceFile* opened = OpenFile(file, what);
    if (!opened)
        return nullptr;
    if (!IsFace(opened->face, family, style)) {
        lastError = "font " + what + " is not installed (found " + file + ")";
        return nullptr;
    }
    return opened;
}

// The bitmap strike that draws a raster size, upright or italic, checked to
// be one strike of bitmaps. Bold is made from it as the system made it.
std::string StrikeFile(const DrawnSize& size, bool italic)
{
    const char* style = italic ? "O" : "R";
    return std::string("/usr/share/fonts/X11/") + size.strikeFolder + "/helv" + style + size.strikeSize +
           ".pcf.gz";
}

FaceFile* OpenStrike(const DrawnSize& size, bool italic)
{
    std::string file = StrikeFile(size, italic);
    FaceFile* opened = OpenFile(file, file);
    if (!opened)
        return nullptr;
    if (FT_IS_SCALABLE(opened->face) || opened->face->num_fixed_sizes != 1) {
        lastError = "font " + file + " is not one bitmap strike";
        return nullptr;
    }
    return opened;
}

// The drawn size of a raster face that serves a request as it is, upright
// and in its own proportions; null for any other.
const DrawnSize* DrawnSizeFor(const LogicalFont& request, std::span<const DrawnSize> drawn, int height)
{
    if (request.width != 0 || request.escapement % 3600 != 0)
        return nullptr;
    for (const DrawnSize& size : drawn)
        if (height == size.cell || height == -size.em)
            return &size;
    return nullptr;
}

// A size object of its own on a shared face, made the face's active size
// for as long as the face's lock is held.
class SizeOnFace {
public:
    explicit SizeOnFace(FT_Face face)
    {
        if (FT_New_Size(face, &m_size) != 0)
            m_size = nullptr;
    }
    ~SizeOnFace() { Release(); }
    SizeOnFace(const SizeOnFace&) = delete;
    SizeOnFace& operator=(const SizeOnFace&) = delete;

    bool Valid() const { return m_size != nullptr; }
    void Activate() const { FT_Activate_Size(m_size); }
    // Gives the size back to the face; the face's lock must be held.
    void Release()
    {
        if (m_size)
            FT_Done_Size(std::exchange(m_size, nullptr));
    }

private:
    FT_Size m_size = nullptr;
};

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

std::atomic<std::size_t> hintedLoads{0};

int HintedAdvance(FT_Face face, unsigned char ch)
{
    hintedLoads.fetch_add(1, std::memory_order_relaxed);
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(cp1252::ToCodePoint(ch)));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0)
        return 0;
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

// The system's measure of a font's average width: the extent of the 52
// letters, halved from the width of 26 and rounded.
int AverageOfExtent(int extent)
{
    return (extent / 26 + 1) / 2;
}

// The extent of the 52 letters by the advances `advance` gives.
template <typename Advance> int LettersExtent(Advance advance)
{
    int extent = 0;
    for (unsigned char ch = 'A'; ch <= 'Z'; ++ch)
        extent += advance(ch) + advance(static_cast<unsigned char>(ch + 'a' - 'A'));
    return extent;
}

// The 52 letters' advances at one size, capitals first.
using LetterAdvances = std::array<int, 52>;
std::size_t LetterSlot(unsigned char ch)
{
    return ch >= 'a' ? static_cast<std::size_t>(26 + ch - 'a') : static_cast<std::size_t>(ch - 'A');
}

// The horizontal scales the system font's width is sought among: steps of
// 0.005 either side of 1, down to above 0.3 and up to 2.
constexpr double ScaleStep = 0.005;
constexpr int MostSteps = 200;
double ScaleAt(int step)
{
    return 1.0 + step * ScaleStep;
}
bool ScaleAllowed(int step)
{
    return ScaleAt(step) > 0.3;
}

// The Liberation Sans face of a weight, sized at the height of the system
// font's cell and at horizontal scales asked for, measured by the letters'
// hinted advances.
class ScaleProbe {
public:
    ScaleProbe(FT_Face face, int height) : m_face(face)
    {
        WindowsMetrics m = MetricsOf(face);
        m_em = static_cast<double>(height) * m.unitsPerEm / (m.winAscent + m.winDescent);
    }
    // The letters' extent at the scale of a step.
    int Extent(int step)
    {
        if (auto it = m_extents.find(step); it != m_extents.end())
            return it->second.extent;
        ApplySize(m_face, SizeAt(step));
        Measure& measure = m_extents[step];
        measure.extent = LettersExtent(
            [&](unsigned char ch) { return measure.letters[LetterSlot(ch)] = HintedAdvance(m_face, ch); });
        return measure.extent;
    }
    int Average(int step) { return AverageOfExtent(Extent(step)); }
    int Measured() const { return static_cast<int>(m_extents.size()); }
    // The size a step measures at.
    PixelSize SizeAt(int step) const
    {
        return {static_cast<FT_F26Dot6>(std::lround(m_em * ScaleAt(step) * 64)),
                static_cast<FT_F26Dot6>(std::lround(m_em * 64))};
    }
    // The letters' advances at a measured step; null at any other.
    const LetterAdvances* Letters(int step) const
    {
        auto it = m_extents.find(step);
        return it == m_extents.end() ? nullptr : &it->second.letters;
    }

private:
    struct Measure {
        int extent = 0;
        LetterAdvances letters{};
    };
    FT_Face m_face;
    double m_em;
    std::map<int, Measure> m_extents;
};

// Tries every step, nearest 1 first (above before below), and keeps the
// scale nearest 1 that hits the width, or failing that the nearest miss.
double ScaleByEveryStep(ScaleProbe& probe, int width)
{
    double best = 1.0;
    int bestError = 1 << 30;
    for (int step = 0; step <= MostSteps; ++step) {
        for (int sign : {1, -1}) {
            if (!ScaleAllowed(sign * step))
                continue;
            int error = std::abs(probe.Average(sign * step) - width);
            if (error < bestError) {
                bestError = error;
                best = ScaleAt(sign * step);
            }
        }
        if (bestError == 0)
            break;
    }
    return best;
}

// The least n in [1, last] for which `reaches(n)` holds, where it holds for
// every n after the first that does; 0 when none does. Starts from a guess
// and widens the bracket around it before halving it.
template <typename Reaches> int FirstReaching(int last, int guess, Reaches reaches)
{
    int below = 0,
        at = last + 1; // reaches(below) fails (or below is 0); reaches(at) holds (or at is past last)
    guess = std::clamp(guess, 1, last);
    if (reaches(guess)) {
        at = guess;
        for (int stride = 1; at - stride >= 1; stride *= 2) {
            if (!reaches(at - stride)) {
                below = at - stride;
                break;
            }
            at -= stride;
        }
    } else {
        below = guess;
        for (int stride = 1;; stride *= 2) {
            int next = std::min(below + stride, last);
            if (reaches(next)) {
                at = next;
                break;
            }
            below = next;
            if (next == last)
                return 0;
        }
    }
    while (at - below > 1) {
        int middle = below + (at - below) / 2;
        (reaches(middle) ? at : below) = middle;
    }
    return at;
}

// The scale every step's trial would keep, found from a few trials: the
// measured width grows with the scale, so the scale nearest 1 that hits the
// width is the first step, going towards it, at which the width is reached.
// The extent at scale 1 guesses that step. Where no step hits the width
// exactly, every step is tried.
double ScaleBySearch(ScaleProbe& probe, int width)
{
    int average = probe.Average(0);
    if (average == width)
        return 1.0;
    int direction = average < width ? 1 : -1;
    int last = MostSteps;
    while (!ScaleAllowed(direction * last))
        --last;
    // The extent the width needs at its edge nearest scale 1.
    double wanted = direction > 0 ? 26.0 * (2 * width - 1) : 26.0 * (2 * width + 1) - 1;
    int extent = probe.Extent(0);
    int guess = extent > 0 ? static_cast<int>(std::lround(std::abs(wanted / extent - 1.0) / ScaleStep)) : 1;
    int step = FirstReaching(last, guess, [&](int n) {
        int at = probe.Average(direction * n);
        return direction > 0 ? at >= width : at <= width;
    });
    if (step != 0 && probe.Average(direction * step) == width)
        return ScaleAt(direction * step);
    return ScaleByEveryStep(probe, width);
}

// The system font's scale for a cell and weight, and the letters' advances
// measured at it: the face they were measured on and its size there, so that
// a font of that face and size takes them in place of hinting them again.
struct SystemScaling {
    double scale = 1.0;
    std::string facePath;           // the face it was measured on; empty when none could be opened
    const FaceFile* file = nullptr; // null when no letters were measured
    PixelSize size{};
    LetterAdvances letters{};
};

// The scale for a cell and weight, measured by `find` on a face of its own.
template <typename Find> SystemScaling MeasureSystemScale(int width, int height, bool bold, Find find)
{
    SystemScaling found;
    FaceFile* file = OpenFace("Liberation Sans", bold ? "Bold" : "Regular");
    if (!file)
        return found;
    std::lock_guard lock(file->mutex);
    SizeOnFace size(file->face);
    if (!size.Valid())
        return found;
    found.facePath = file->path;
    size.Activate();
    ScaleProbe probe(file->face, height);
    found.scale = find(probe, width);
    int step = static_cast<int>(std::lround((found.scale - 1.0) / ScaleStep));
    if (const LetterAdvances* letters = probe.Letters(step); letters && ScaleAt(step) == found.scale) {
        found.file = file;
        found.size = probe.SizeAt(step);
        found.letters = *letters;
    }
    return found;
}

// The width the system font's letters measure on average (the dialog base
// width): its configured width is that of its 'x', and its letters run one
// seventh wider, 8 beside the 7 of the VGA cell.
int SystemLettersWidth()
{
    return Round(systemWidth * 8.0 / 7.0);
}

// The horizontal scale that gives a weight of the face its width: the
// system font (bold) its letters' width, the regular weight the configured
// width.
const SystemScaling& SystemScale(bool bold)
{
    static std::map<std::tuple<int, int, bool>, SystemScaling> scales;
    auto key = std::make_tuple(systemWidth, systemHeight, bold);
    if (auto it = scales.find(key); it != scales.end())
        return it->second;
    return scales[key] = MeasureSystemScale(bold ? SystemLettersWidth() : systemWidth, systemHeight, bold,
                                            ScaleBySearch);
}

// The em, cell and ascent of a request: a positive height is the cell, a
// negative one the em. An outline face sizes them by its Windows metrics. A
// raster face has its drawn sizes, and a size between them the proportions
// of the nearest drawn size below it (of the smallest below them all); its
// cell is shared between ascent and descent as its outline face shares it.
struct Sizing {
    double em;
    int cell;
    int ascent;
};

Sizing SizeOf(int height, const WindowsMetrics& m, std::span<const DrawnSize> drawn)
{
    int cellUnits = m.winAscent + m.winDescent;
    if (drawn.empty()) {
        double em = height > 0 ? static_cast<double>(height) * m.unitsPerEm / cellUnits : -height;
        int cell = height > 0 ? height : Round(static_cast<double>(cellUnits) * em / m.unitsPerEm);
        return {em, cell, Round(static_cast<double>(m.winAscent) * em / m.unitsPerEm)};
    }
    bool byCell = height > 0;
    int wanted = std::abs(height);
    const DrawnSize* nearest = &drawn.front();
    for (const DrawnSize& size : drawn)
        if ((byCell ? size.cell : size.em) <= wanted)
            nearest = &size;
    double em = byCell ? static_cast<double>(wanted) * nearest->em / nearest->cell : wanted;
    int cell = byCell ? wanted : Round(static_cast<double>(wanted) * nearest->cell / nearest->em);
    return {em, cell, Round(static_cast<double>(cell) * m.winAscent / cellUnits)};
}

// ---- The realized font -------------------------------------------------------------

std::mutex& EngineMutex();

class Font final : public RealizedFont {
public:
    // A raster face's drawn size comes from its strike when `strike` names
    // it, any other size from the outline face `file` holds.
    Font(const LogicalFont& request, const FaceChoice& choice, FaceFile& file, const DrawnSize* strike,
         bool measureEveryAdvance = false)
        : m_file(&file), m_size(std::make_unique<SizeOnFace>(file.face)), m_name(choice.name),
          m_family(choice.family), m_bold(choice.bold)
    {
        for (auto& advance : m_advances)
            advance.store(Unmeasured, std::memory_order_relaxed);
        // Found before the face is locked: the system font's scale is
        // measured on a face of its own, the system font's in bold, the
        // only weight it has.
        const SystemScaling* scaling =
            choice.systemScaled && !strike ? &SystemScale(choice.isSystem) : nullptr;
        if (scaling)
            m_scalePath = scaling->facePath;
        std::lock_guard lock(m_file->mutex);
        if (!m_size->Valid())
            return;
        m_size->Activate();
        TextMetrics& t = m_metrics;
        t.weight = choice.bold ? 700 : 400;
        t.italic = choice.italic;
        t.underlined = request.underline;
        t.struckOut = request.strikeOut;
        t.pitchAndFamily = choice.pitchAndFamily;
        t.charSet = request.charSet;
        m_strike = strike != nullptr;
        if (strike)
            SizeStrike(*strike, choice.bold);
        else
            SizeOutline(request, choice, scaling ? scaling->scale : 1.0);
        m_strikeout = Round(t.ascent * 0.3);
        m_measuredOneByOne = measureEveryAdvance;
        if (measureEveryAdvance)
            MeasureEveryAdvance();
        else if (scaling && scaling->file == m_file &&
                 std::tie(scaling->size.x, scaling->size.y) == std::tie(m_pixelSize.x, m_pixelSize.y))
            for (unsigned char ch = 'A'; ch <= 'Z'; ++ch)
                for (unsigned char letter : {ch, static_cast<unsigned char>(ch + 'a' - 'A')})
                    m_advances[letter].store(scaling->letters[LetterSlot(letter)], std::memory_order_relaxed);
        SetEscapement(request.escapement);
    }

    // A font as the cache holds it, its face (`path`) opened only when a
    // glyph or an advance it does not hold is asked.
    Font(const LogicalFont& request, const FaceChoice& choice, const cache::Found& found, std::string path,
         cache::Store& store)
        : m_name(choice.name), m_family(choice.family), m_bold(choice.bold), m_path(std::move(path)),
          m_store(&store), m_record(found.record)
    {
        const cache::Layout& layout = found.layout;
        m_metrics = layout.metrics;
        m_underline = layout.underline;
        m_strikeout = layout.strikeout;
        m_lineThickness = layout.lineThickness;
        m_strike = layout.strike;
        m_overstruck = layout.strike && choice.bold;
        m_pixelSize = {static_cast<FT_F26Dot6>(layout.pixelX), static_cast<FT_F26Dot6>(layout.pixelY)};
        for (std::size_t ch = 0; ch < m_advances.size(); ++ch)
            m_advances[ch].store(found.advances[ch], std::memory_order_relaxed);
        m_maxCharWidth.store(found.widest, std::memory_order_relaxed);
        SetEscapement(request.escapement);
    }

    ~Font() override
    {
        if (!m_file)
            return;
        std::lock_guard lock(m_file->mutex);
        m_size->Release();
    }

    bool Valid() const { return !m_file || m_size->Valid(); }

    // What the cache keeps of the font (its measures and the advances
    // measured so far), and the files it was made from: its face and the
    // face the system's scale was measured on.
    cache::Layout Layout() const
    {
        return {m_metrics, m_underline, m_strikeout, m_lineThickness, m_strike, m_pixelSize.x, m_pixelSize.y};
    }
    cache::Advances AdvancesMeasured() const
    {
        cache::Advances advances{};
        for (std::size_t ch = 0; ch < advances.size(); ++ch)
            advances[ch] = m_advances[ch].load(std::memory_order_relaxed);
        return advances;
    }
    int WidestMeasured() const { return m_maxCharWidth.load(std::memory_order_relaxed); }
    std::vector<std::string> FilesMadeFrom(bool scaled) const
    {
        std::vector<std::string> files{m_file->path};
        if (scaled)
            files.push_back(m_scalePath);
        return files;
    }
    // From now on, what the font measures and draws is noted in `record`.
    void NoteInto(cache::Store& store, cache::Record* record)
    {
        m_store = &store;
        m_record = record;
    }

    const std::string& FaceName() const override { return m_name; }
    const TextMetrics& Metrics() const override { return m_metrics; }
    int Advance(unsigned char ch) const override
    {
        int advance = m_advances[ch].load(std::memory_order_acquire);
        if (advance != Unmeasured)
            return advance;
        std::lock_guard own(m_mutex);
        FaceFile* file = Attached();
        if (!file)
            return 0;
        std::lock_guard lock(file->mutex);
        return AdvanceMeasured(ch);
    }
    int MaxCharWidth() const override
    {
        int widest = m_maxCharWidth.load(std::memory_order_acquire);
        if (widest != Unmeasured)
            return widest;
        std::lock_guard own(m_mutex);
        FaceFile* file = Attached();
        if (!file)
            return 0;
        std::lock_guard lock(file->mutex);
        return MeasureEveryAdvance();
    }
    int Escapement() const override { return m_escapement; }
    int UnderlinePosition() const override { return m_underline; }
    int StrikeoutPosition() const override { return m_strikeout; }
    int LineThickness() const override { return m_lineThickness; }

    OutlineFace Outline() const override
    {
        if (!m_strike) {
            std::lock_guard own(m_mutex);
            return {m_file ? m_file->path : m_path, m_pixelSize.x / 64.0, m_pixelSize.y / 64.0};
        }
        // A strike has no outline: its family's outline face draws it at its
        // em, bold (where the strike is overstruck) in the bold face.
        std::lock_guard engine(EngineMutex());
        const FaceFile* outline = OpenFace(FamilyName(m_family), StyleName(m_bold, m_metrics.italic));
        double em = m_metrics.height - m_metrics.internalLeading;
        return {outline ? outline->path : std::string(), em, em};
    }

    const Glyph& GlyphOf(unsigned char ch) const override
    {
        std::lock_guard own(m_mutex);
        Glyph& glyph = m_glyphs[ch];
        if (!m_rendered[ch]) {
            if (!m_record || !m_store->GlyphOf(m_record, ch, glyph)) {
                if (FaceFile* file = Attached()) {
                    std::lock_guard lock(file->mutex);
                    Render(ch, glyph);
                    if (m_record)
                        m_store->NoteGlyph(m_record, ch, glyph);
                }
            }
            m_rendered[ch] = true;
        }
        return glyph;
    }

private:
    // The face, opened and sized the first time a font of the cache needs
    // it (the font's own lock held); null when it cannot be.
    FaceFile* Attached() const
    {
        if (m_file)
            return m_file;
        FaceFile* file = nullptr;
        {
            std::lock_guard engine(EngineMutex());
            file = OpenFile(m_path, m_path);
        }
        if (!file)
            return nullptr;
        std::lock_guard lock(file->mutex);
        auto size = std::make_unique<SizeOnFace>(file->face);
        if (!size->Valid())
            return nullptr;
        size->Activate();
        if (m_strike)
            FT_Select_Size(file->face, 0);
        else
            ApplySize(file->face, m_pixelSize);
        m_size = std::move(size);
        m_file = file;
        return file;
    }

    void SetEscapement(int escapement)
    {
        m_escapement = escapement;
        if (m_escapement % 3600 != 0) {
            double radians = m_escapement / 10.0 * M_PI / 180.0;
            m_rotation.xx = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 0x10000));
            m_rotation.xy = static_cast<FT_Fixed>(std::lround(-std::sin(radians) * 0x10000));
            m_rotation.yx = static_cast<FT_Fixed>(std::lround(std::sin(radians) * 0x10000));
            m_rotation.yy = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 0x10000));
            m_rotated = true;
            m_cos = std::cos(radians);
            m_sin = std::sin(radians);
        }
    }

    // A character's hinted advance, measured the first time it is asked
    // (the face's lock held): hinting all 256 glyphs of every font realised
    // costs more than the few characters most fonts draw.
    int AdvanceMeasured(unsigned char ch) const
    {
        int advance = m_advances[ch].load(std::memory_order_relaxed);
        if (advance != Unmeasured)
            return advance;
        m_size->Activate();
        FT_Set_Transform(m_file->face, nullptr, nullptr);
        advance = HintedAdvance(m_file->face, ch) + (m_overstruck ? 1 : 0);
        m_advances[ch].store(advance, std::memory_order_release);
        if (m_record)
            m_store->NoteAdvance(m_record, ch, advance);
        return advance;
    }

    // Every advance and the widest of them (the face's lock held). The
    // characters the face draws with one glyph (the control characters and
    // the unassigned ones with its missing glyph, most of them) share its
    // advance, measured once; a reference font measures each one.
    int MeasureEveryAdvance() const
    {
        std::map<FT_UInt, int> byGlyph;
        int widest = 0;
        for (int code = 0; code < 256; ++code) {
            auto ch = static_cast<unsigned char>(code);
            int advance = m_advances[ch].load(std::memory_order_relaxed);
            if (m_measuredOneByOne) {
                advance = AdvanceMeasured(ch);
            } else {
                FT_UInt index =
                    FT_Get_Char_Index(m_file->face, static_cast<FT_ULong>(cp1252::ToCodePoint(ch)));
                auto [it, added] = byGlyph.try_emplace(index, advance);
                if (added && advance == Unmeasured)
                    advance = it->second = AdvanceMeasured(ch);
                else if (advance == Unmeasured)
                    m_advances[ch].store(advance = it->second, std::memory_order_release);
            }
            widest = std::max(widest, advance);
        }
        m_maxCharWidth.store(widest, std::memory_order_release);
        if (m_record)
            m_store->NoteWidest(m_record, AdvancesMeasured(), widest);
        return widest;
    }

    void Render(unsigned char ch, Glyph& glyph) const
    {
        int advance = AdvanceMeasured(ch);
        glyph.advanceX = Round(advance * m_cos);
        glyph.advanceY = -Round(advance * m_sin);
        FT_Face face = m_file->face;
        m_size->Activate();
        FT_Set_Transform(face, m_rotated ? &m_rotation : nullptr, nullptr);
        FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(cp1252::ToCodePoint(ch)));
        bool rendered = FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) == 0 &&
                        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0;
        if (m_rotated)
            FT_Set_Transform(face, nullptr, nullptr);
        if (!rendered)
            return;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.pitch = (glyph.width + 7) / 8;
        glyph.bits.assign(static_cast<size_t>(glyph.pitch * glyph.rows), 0);
        for (int row = 0; row < glyph.rows; ++row) {
            const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
            std::copy(source, source + glyph.pitch, glyph.bits.begin() + row * glyph.pitch);
        }
        if (m_overstruck)
            Overstrike(glyph);
    }

    // A glyph drawn again one pixel to its right.
    static void Overstrike(Glyph& glyph)
    {
        if (glyph.width == 0)
            return;
        Glyph wide = glyph;
        wide.width = glyph.width + 1;
        wide.pitch = (wide.width + 7) / 8;
        wide.bits.assign(static_cast<size_t>(wide.pitch * wide.rows), 0);
        for (int row = 0; row < glyph.rows; ++row)
            for (int column = 0; column < wide.width; ++column) {
                bool ink = (column < glyph.width && glyph.Ink(column, row)) ||
                           (column > 0 && glyph.Ink(column - 1, row));
                if (ink)
                    wide.bits[static_cast<size_t>(row * wide.pitch + column / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (column % 8));
            }
        glyph = std::move(wide);
    }

    // A drawn size of a raster face: its cell, and its strike's bitmaps and
    // advances. Its bold is the strike overstruck one pixel to the right,
    // each character a pixel wider, its average width the strike's.
    void SizeStrike(const DrawnSize& size, bool bold)
    {
        FT_Face face = m_file->face;
        FT_Select_Size(face, 0);
        TextMetrics& t = m_metrics;
        t.height = size.cell;
        t.ascent = size.ascent;
        t.descent = t.height - t.ascent;
        t.internalLeading = t.height - size.em;
        m_overstruck = bold;
        // The average is the strike's: its letters without the overstrike.
        int extent = LettersExtent([&](unsigned char ch) { return AdvanceMeasured(ch) - (bold ? 1 : 0); });
        t.aveCharWidth = AverageOfExtent(extent);
        m_lineThickness = std::max(1, size.em / 16);
        m_underline = std::max(1, Round(size.em * 0.1));
    }

    void SizeOutline(const LogicalFont& request, const FaceChoice& choice, double systemScale)
    {
        FT_Face face = m_file->face;
        WindowsMetrics m = MetricsOf(face);
        int height = request.height;
        if (height == 0)
            height = systemHeight;
        Sizing sizing = SizeOf(height, m, choice.drawnSizes);
        double em = sizing.em;
        double scale = systemScale;
        if (request.width > 0) {
            double natural = static_cast<double>(m.averageWidth) * em / m.unitsPerEm;
            scale = natural > 0 ? request.width / natural : 1.0;
        }
        m_pixelSize = {static_cast<FT_F26Dot6>(std::lround(em * scale * 64)),
                       static_cast<FT_F26Dot6>(std::lround(em * 64))};
        ApplySize(face, m_pixelSize);

        TextMetrics& t = m_metrics;
        t.ascent = sizing.ascent;
        t.height = sizing.cell;
        t.descent = t.height - t.ascent;
        t.internalLeading = t.height - Round(em);
        if (choice.systemScaled && request.width == 0 && height == systemHeight)
            t.aveCharWidth = systemWidth;
        else if (request.width > 0)
            t.aveCharWidth = request.width;
        else
            t.aveCharWidth = Round(static_cast<double>(m.averageWidth) * em * scale / m.unitsPerEm);

        double unitsToPixels = em / m.unitsPerEm;
        m_lineThickness = std::max(1, Round(face->underline_thickness * unitsToPixels));
        m_underline = std::max(1, Round(-face->underline_position * unitsToPixels));
    }

    // A font of the cache opens its face (`m_path`) when it needs it.
    mutable FaceFile* m_file = nullptr;
    mutable std::unique_ptr<SizeOnFace> m_size;
    std::string m_name;
    Family m_family;
    bool m_bold;
    std::string m_path;
    std::string m_scalePath;
    mutable std::mutex m_mutex; // its glyphs, and its face while it is opened
    cache::Store* m_store = nullptr;
    cache::Record* m_record = nullptr; // where what it measures and draws is noted; null when nowhere
    bool m_strike = false;
    TextMetrics m_metrics;
    static constexpr int Unmeasured = -1;
    mutable std::array<std::atomic<int>, 256> m_advances;
    mutable std::atomic<int> m_maxCharWidth{Unmeasured};
    int m_escapement = 0;
    bool m_rotated = false;
    bool m_overstruck = false;       // bold made from a regular strike
    PixelSize m_pixelSize{};         // an outline face's size
    bool m_measuredOneByOne = false; // a reference font's: no advance taken from another character or font
    mutable FT_Matrix m_rotation{};
    double m_cos = 1.0;
    double m_sin = 0.0;
    int m_underline = 1;
    int m_strikeout = 1;
    int m_lineThickness = 1;
    mutable std::array<Glyph, 256> m_glyphs;
    mutable std::array<bool, 256> m_rendered{};
};

// A realisation is known by its face and style, its size and orientation,
// its decorations and the system font's cell it was measured with.
using Key = std::tuple<std::string, bool, bool, int, int, int, bool, bool, int, int, int>;

// Realisations shared between equal requests while anything holds them, and
// the most recently used ones kept alive besides, so that a font created,
// drawn with and deleted again (as paint handlers do) finds its realisation
// still there the next time.
class RealizationCache {
public:
    static constexpr std::size_t Kept = 64;

    std::shared_ptr<const RealizedFont> Find(const Key& key)
    {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return nullptr;
        std::shared_ptr<const RealizedFont> font = it->second.font.lock();
        if (!font) {
            m_entries.erase(it);
            return nullptr;
        }
        Keep(*it, font);
        return font;
    }

    void Add(const Key& key, const std::shared_ptr<const RealizedFont>& font)
    {
        if (m_entries.size() >= 4 * Kept)
            std::erase_if(m_entries, [](const auto& entry) { return entry.second.font.expired(); });
        auto [it, added] = m_entries.insert_or_assign(key, Entry{font, m_recent.end()});
        Keep(*it, font);
    }

    // Lets every realisation go, as far as the cache holds it.
    void Clear()
    {
        m_recent.clear();
        m_entries.clear();
    }

private:
    using Recent = std::list<std::pair<const Key*, std::shared_ptr<const RealizedFont>>>;
    struct Entry {
        std::weak_ptr<const RealizedFont> font;
        Recent::iterator kept; // m_recent.end() when only its users hold it
    };

    // Moves a realisation to the front of the kept ones, letting the least
    // recently used one go when there are too many.
    void Keep(std::pair<const Key, Entry>& entry, const std::shared_ptr<const RealizedFont>& font)
    {
        if (entry.second.kept != m_recent.end()) {
            m_recent.splice(m_recent.begin(), m_recent, entry.second.kept);
            return;
        }
        m_recent.emplace_front(&entry.first, font);
        entry.second.kept = m_recent.begin();
        if (m_recent.size() > Kept) {
            m_entries.at(*m_recent.back().first).kept = m_recent.end();
            m_recent.pop_back();
        }
    }

    std::map<Key, Entry> m_entries;
    Recent m_recent; // most recently used first
};

// The realisations shared and kept; the engine's lock guards them.
RealizationCache& Realizations()
{
    static RealizationCache realizations;
    return realizations;
}

// Held while realising: it guards the cache and the engine's tables of
// files, scales and faces.
std::mutex& EngineMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

namespace {

// ---- The cache kept between runs ---------------------------------------------------

// The renderer's version, read from a bare library of its own (one with no
// font drivers): the renderer started whole adds every driver it has, which
// a process that draws only fonts the cache serves never uses.
void RendererVersion(FT_Int& major, FT_Int& minor, FT_Int& patch)
{
    FT_MemoryRec_ memory{
        nullptr, [](FT_Memory, long size) { return std::malloc(std::size_t(size)); },
        [](FT_Memory, void* block) { std::free(block); },
        [](FT_Memory, long, long size, void* block) { return std::realloc(block, std::size_t(size)); }};
    FT_Library bare = nullptr;
    if (FT_New_Library(&memory, &bare) != 0)
        return;
    FT_Library_Version(bare, &major, &minor, &patch);
    FT_Done_Library(bare);
}

// The renderer and the engine as the cache names them: the renderer's
// version and the properties set for it in the environment, which change
// how it hints, and the file of the engine's own code as it stands, so that
// a cache written by another build of the engine is not read.
std::string RendererStamp()
{
    FT_Int major = 0, minor = 0, patch = 0;
    RendererVersion(major, minor, patch);
    std::string stamp =
        "FreeType " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (const char* properties = std::getenv("FREETYPE_PROPERTIES"))
        stamp += std::string(" ") + properties;
    Dl_info code{};
    if (::dladdr(reinterpret_cast<const void*>(&RendererStamp), &code) && code.dli_fname)
        if (auto identity = cache::IdentityOf(code.dli_fname))
            stamp += " " + identity->path + " " + std::to_string(identity->size) + " " +
                     std::to_string(identity->modified);
    return stamp;
}

std::atomic<cache::Store*> openedStore{nullptr};

void SaveStore()
{
    if (cache::Store* store = openedStore.load())
        store->Save();
}

// The cache of the host's folder as it is now; null when caching is off.
cache::Store* ReadStore()
{
    std::string folder = cache::Folder();
    return folder.empty() ? nullptr : new cache::Store(folder, RendererStamp());
}

// The cache of the host's cache folder, read the first time a font is
// realised and written when the process ends, if it added to it; null when
// caching is off (the engine's lock held).
cache::Store* TheCache()
{
    static bool read = false;
    if (!read) {
        read = true;
        // Never destroyed: fonts that outlive the program's statics may still note into it.
        openedStore.store(ReadStore());
        std::atexit(SaveStore);
    }
    return openedStore.load();
}

// A request as the cache knows it: everything it holds, with the system
// font's cell.
std::string StoreKey(const LogicalFont& request)
{
    std::string key;
    for (int v : {request.height, request.width, request.escapement, request.orientation, request.weight,
                  int(request.italic), int(request.underline), int(request.strikeOut), int(request.charSet),
                  int(request.pitchAndFamily), systemWidth, systemHeight})
        key += std::to_string(v) + ",";
    return key + request.faceName;
}

// The file a face would be opened from now, found without opening it.
std::string FaceFileNow(const char* family, const char* style)
{
    std::string packaged = PackagedFile(family, style);
    return packaged.empty() ? FindFile(family, style) : packaged;
}

// The files a request would be realised from now: its face, and for a
// scaled outline the face its scale is measured on.
std::vector<std::string> FilesServing(const LogicalFont& request, const FaceChoice& choice)
{
    if (const DrawnSize* strike =
            DrawnSizeFor(request, choice.drawnSizes, request.height == 0 ? systemHeight : request.height)) {
        std::string file = StrikeFile(*strike, choice.italic);
        if (::access(file.c_str(), R_OK) == 0)
            return {file};
    }
    std::vector<std::string> files{
        FaceFileNow(FamilyName(choice.family), StyleName(choice.bold, choice.italic))};
    if (choice.systemScaled)
        files.push_back(FaceFileNow("Liberation Sans", choice.isSystem ? "Bold" : "Regular"));
    return files;
}

// The cache's realisation of a request, when it holds one made from the
// files that would serve it now, as they stand now (the engine's lock held).
std::shared_ptr<const Font> RealizeCached(const LogicalFont& request, const FaceChoice& choice,
                                          const std::string& key)
{
    cache::Store* store = TheCache();
    if (!store)
        return nullptr;
    std::vector<std::string> files = FilesServing(request, choice);
    if (std::ranges::any_of(files, [](const std::string& file) { return file.empty(); }))
        return nullptr;
    auto found = store->Find(key, files);
    if (!found)
        return nullptr;
    // A record sized past what the request asks (an em above its height, or
    // stretched more than four times across) was not made for it: the font
    // is realised anew rather than drawn at a size nobody asked.
    const std::int64_t em = std::abs(std::int64_t(request.height != 0 ? request.height : systemHeight)) + 1;
    const std::int64_t across = 4 * (std::max<std::int64_t>(em, request.width) + 1);
    if (found->layout.pixelY > em * 64 || found->layout.pixelX > across * 64)
        return nullptr;
    return std::make_shared<const Font>(request, choice, *found, files.front(), *store);
}

// A new realisation of a request (the engine's lock held).
std::shared_ptr<const Font> RealizeAnew(const LogicalFont& request, const FaceChoice& choice,
                                        bool measureEveryAdvance)
{
    // A raster face's drawn size is drawn from its strike; where that is not
    // installed, from the outline face as any other size.
    const DrawnSize* strike =
        DrawnSizeFor(request, choice.drawnSizes, request.height == 0 ? systemHeight : request.height);
    FaceFile* file = strike ? OpenStrike(*strike, choice.italic) : nullptr;
    if (!file) {
        strike = nullptr;
        file = OpenFace(FamilyName(choice.family), StyleName(choice.bold, choice.italic));
    }
    if (!file)
        return nullptr;
    auto font = std::make_shared<Font>(request, choice, *file, strike, measureEveryAdvance);
    if (!font->Valid()) {
        lastError = "the font renderer could not size " + choice.name;
        return nullptr;
    }
    if (cache::Store* store = measureEveryAdvance ? nullptr : TheCache()) {
        std::vector<std::string> files = font->FilesMadeFrom(choice.systemScaled && !strike);
        if (std::ranges::none_of(files, [](const std::string& path) { return path.empty(); }))
            if (cache::Record* record = store->Add(StoreKey(request), files, font->Layout(),
                                                   font->AdvancesMeasured(), font->WidestMeasured()))
                font->NoteInto(*store, record);
    }
    return font;
}

} // namespace

std::shared_ptr<const RealizedFont> Realize(const LogicalFont& request)
{
    RealizationCache& cache = Realizations();
    std::lock_guard lock(EngineMutex());

    FaceChoice choice = ChooseFace(request);
    Key key{choice.name,     choice.bold,        choice.italic,     request.height,
            request.width,   request.escapement, request.underline, request.strikeOut,
            request.charSet, systemWidth,        systemHeight};
    if (auto font = cache.Find(key))
        return font;
    std::shared_ptr<const RealizedFont> font = RealizeCached(request, choice, StoreKey(request));
    if (!font)
        font = RealizeAnew(request, choice, false);
    if (font)
        cache.Add(key, font);
    return font;
}

std::size_t OpenFaceFiles()
{
    std::lock_guard lock(EngineMutex());
    return FaceFiles().size();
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

namespace internal {

FaceFiles FaceFilesOf(const char* family, const char* style)
{
    std::lock_guard lock(EngineMutex());
    return {PackagedFile(family, style), FindFile(family, style)};
}

ScaleFound SystemScaleFor(int width, int height, bool bold, bool everyStep)
{
    std::lock_guard lock(EngineMutex());
    ScaleFound found;
    found.scale = MeasureSystemScale(width, height, bold, [&](ScaleProbe& probe, int w) {
                      double scale = everyStep ? ScaleByEveryStep(probe, w) : ScaleBySearch(probe, w);
                      found.trials = probe.Measured();
                      return scale;
                  }).scale;
    return found;
}

bool SaveCache()
{
    std::lock_guard lock(EngineMutex());
    cache::Store* store = TheCache();
    return store && store->Save();
}

void ReadCacheAnew()
{
    std::lock_guard lock(EngineMutex());
    Realizations().Clear();
    TheCache();
    delete openedStore.exchange(ReadStore());
}

std::size_t HintedLoads()
{
    return hintedLoads.load(std::memory_order_relaxed);
}

bool RendererStarted()
{
    return rendererStarted.load(std::memory_order_relaxed);
}

std::shared_ptr<const RealizedFont> RealizeMeasuringEveryAdvance(const LogicalFont& request)
{
    std::lock_guard lock(EngineMutex());
    return RealizeAnew(request, ChooseFace(request), true);
}

} // namespace internal

} // namespace fonts
