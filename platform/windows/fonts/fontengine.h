// The font engine behind GDI's fonts: it maps the faces programs ask for to
// the installed Liberation faces, sizes them by the system's rules and hands
// out hinted monochrome glyphs with integer advances.
//
// Sizes: a positive height is the cell (ascent + descent from the face's
// Windows metrics), a negative one the em; internal leading is cell - em.
// "MS Sans Serif" (and "Helv", which names it) stands for a raster face: its
// cells are those of the sizes it was drawn in for the screen (13 pixels at
// 8 points), not the outline's, and those sizes are drawn crisp from the X11
// Helvetica bitmap strikes, with their widths. Advances are hinted integers,
// the same for measuring and drawing, with no kerning. The system font is
// bold, Liberation Sans Bold scaled horizontally so that its letters measure
// on average one seventh more than the configured cell width, as the
// system's own did (8 for the 7 x 16 cell of VGA: the dialog base units),
// while its average character width reports the configured width; "MS Sans
// Serif" at other sizes is Liberation Sans with the scale of the regular
// weight, whose letters measure the configured width.
//
// Text is Windows-1252: a glyph is looked up by the code point of its byte.
//
// What the engine computes for a request (its measures, advances and the
// glyphs drawn) is kept between runs in the host's cache folder
// (fontcache.h), and a later run served from it while the font files stand
// as they did, without opening a face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fonts {

// Pitch and family values of a logical font.
enum : std::uint8_t {
    DefaultPitch = 0,
    FixedPitch = 1,
    VariablePitch = 2,
    FamilyDontCare = 0x00,
    FamilyRoman = 0x10,
    FamilySwiss = 0x20,
    FamilyModern = 0x30,
    FamilyScript = 0x40,
    FamilyDecorative = 0x50,
};

struct LogicalFont {
    int height = 0;     // > 0 cell height, < 0 em height, 0 the default
    int width = 0;      // average character width; 0 keeps the face's proportions
    int escapement = 0; // tenths of a degree, anticlockwise
    int orientation = 0;
    int weight = 0; // 0 = normal (400), 700 = bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;
};

struct TextMetrics {
    int height = 0; // the cell
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int weight = 400;
    int overhang = 0;
    int digitizedAspectX = 96;
    int digitizedAspectY = 96;
    std::uint8_t firstChar = 0x20;
    std::uint8_t lastChar = 0xFF;
    std::uint8_t defaultChar = 0x80;
    std::uint8_t breakChar = 0x20;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    std::uint8_t pitchAndFamily = 0;
    std::uint8_t charSet = 0;
};

// A glyph's ink as a 1-bit image (most significant bit first in each byte),
// placed relative to the pen position on the baseline: its top-left pixel is
// at (x + left, y - top). The advance moves the pen; for rotated fonts it
// has a vertical part (y grows downwards).
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0; // bytes per row
    std::vector<std::uint8_t> bits;
    int advanceX = 0;
    int advanceY = 0;

    bool Ink(int x, int y) const { return (bits[static_cast<size_t>(y * pitch + x / 8)] >> (7 - x % 8)) & 1; }
};

// How a font's characters are drawn where text is kept as text (a printed
// page): with an outline face, at its em across and down in pixels. A
// raster size is drawn with its family's outline face at the size's em.
struct OutlineFace {
    std::string path; // the face's file; empty when no outline face serves
    double emAcross = 0;
    double emDown = 0;
};

class RealizedFont {
public:
    virtual ~RealizedFont() = default;
    // The face name as programs know it ("Arial", "System").
    virtual const std::string& FaceName() const = 0;
    // The cell and its measures; the widest advance is asked on its own.
    virtual const TextMetrics& Metrics() const = 0;
    // The upright advance of a character, in pixels.
    virtual int Advance(unsigned char ch) const = 0;
    // The widest advance of the 256 characters.
    virtual int MaxCharWidth() const = 0;
    // The glyph of a character, drawn at the font's escapement.
    virtual const Glyph& GlyphOf(unsigned char ch) const = 0;
    virtual int Escapement() const = 0;
    // Below the baseline, in pixels; and the line's thickness.
    virtual int UnderlinePosition() const = 0;
    virtual int StrikeoutPosition() const = 0;
    virtual int LineThickness() const = 0;
    virtual OutlineFace Outline() const = 0;
};

// A font for a request, shared between equal requests and kept for a while
// after its last user lets it go (the most recently used few). Null when no
// installed face can serve it (the engine's error says why).
std::shared_ptr<const RealizedFont> Realize(const LogicalFont& request);
// The font files the engine holds open: one face per file for the process.
std::size_t OpenFaceFiles();
const std::string& LastError();

// The system font's cell for this run (7 x 16 unless set).
void SetSystemFontCell(int width, int height);
int SystemFontWidth();
int SystemFontHeight();

// The face names the engine offers, for font enumeration.
std::vector<std::string> OfferedFaces();

namespace internal {

// The system font's horizontal scale for a cell in a weight, as the engine
// finds it or by trying every scale step, and how many scales were measured.
struct ScaleFound {
    double scale = 1.0;
    int trials = 0;
};
ScaleFound SystemScaleFor(int width, int height, bool bold, bool everyStep);

// A font for a request realised apart from the shared ones with every
// character's hinted advance measured at once, as a reference for the
// advances a shared font measures when they are first asked.
std::shared_ptr<const RealizedFont> RealizeMeasuringEveryAdvance(const LogicalFont& request);

// Writes the cache of the host's cache folder now, as the process's end
// does: when the process added to it. False when caching is off or the
// cache could not be written.
bool SaveCache();
// Lets every shared realisation go and reads the cache file anew, as the
// next process would (for a program that holds no font of the engine's any
// more: a font still held would note into the cache read before).
void ReadCacheAnew();

// How many glyphs the engine has loaded to measure their advances.
std::size_t HintedLoads();
// Whether the renderer was started, which opening a face needs.
bool RendererStarted();

// The file of a face as the engine looks for it first (in its package's
// folder, empty when it is not there) and as fontconfig finds it.
struct FaceFiles {
    std::string packaged;
    std::string fontconfig;
};
FaceFiles FaceFilesOf(const char* family, const char* style);

} // namespace internal

} // namespace fonts
