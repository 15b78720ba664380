// A device context: the attributes and selected objects of one drawing
// target, where it lies on its surface and how it is clipped there.
//
// Coordinates pass through three spaces: logical (the caller's, through the
// mapping mode), device (pixels relative to the context's origin) and surface
// (pixels of the framebuffer: device plus the origin). A memory context has
// its origin at 0 on its bitmap; a screen context is placed by the window
// manager with an origin and a visible region in surface coordinates. The
// clip region a program selects is in device coordinates and moves with the
// origin. What drawing may touch is the effective clip: the visible region,
// the clip region moved to the origin, and the surface's bounds, intersected.
#pragma once

#include "objects.h"
#include "region.h"

#include "win/gdiinternal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Everything SaveDC saves.
struct DcState {
    Held<PenObject> pen;
    Held<BrushObject> brush;
    Held<FontObject> font;
    Held<BitmapObject> bitmap; // memory contexts only
    Held<PaletteObject> palette;
    COLORREF backgroundColour = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    int backgroundMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    Point brushOrigin;
    Point currentPosition;
    int mapMode = MM_TEXT;
    Point windowOrigin, viewportOrigin;
    Point windowExtent{1, 1}, viewportExtent{1, 1};
    std::optional<Region> clip; // device coordinates; none means unclipped
    int characterExtra = 0;     // logical units added to every character
    int breakExtra = 0;         // logical units spread over the break characters
    int breakCount = 0;
};

// A metafile context records its calls and draws nowhere.
class MetafileWriter;

// An argument of a call as a metafile record holds it: a word, a double word
// (colours and raster operations) or something the record writes itself.
struct MetaArgument {
    enum class Kind { Word, DoubleWord, Other } kind = Kind::Other;
    DWORD value = 0;

    static MetaArgument Of(int v) { return {Kind::Word, static_cast<WORD>(v)}; }
    static MetaArgument Of(long v) { return {Kind::Word, static_cast<WORD>(v)}; }
    static MetaArgument Of(short v) { return {Kind::Word, static_cast<WORD>(v)}; }
    static MetaArgument Of(unsigned v) { return {Kind::DoubleWord, v}; }
    template <class T> static MetaArgument Of(const T&) { return {}; }
};

enum class DcKind { Memory, Information, Screen, Metafile, Printer };

class PrintJob;

class DeviceContext {
public:
    DeviceContext(DcKind kind);
    ~DeviceContext();

    WORD handle = 0;
    DcKind kind;
    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<internal::DcRecorder> recorder;
    std::unique_ptr<MetafileWriter> metafile; // metafile contexts only
    std::unique_ptr<PrintJob> printJob;       // printer contexts only

    // Placement on the surface (screen contexts).
    Point origin;
    std::optional<Region> visible; // surface coordinates; none means the whole surface
    // Whose drawing this is (0 for nobody's) and where it could reach were
    // no other window over it (surface coordinates; none: where the visible
    // region lets it), for the notes of a watched surface.
    WORD drawingOwner = 0;
    std::optional<Rect> reach;

    // The surface drawn on; null for an information context.
    Surface* Target();
    bool IsMonochrome();
    // Where drawing may go, in surface coordinates.
    const Region& EffectiveClip();
    void ClipChanged() { m_clipValid = false; }

    // Mapping between logical and device coordinates.
    Point ToDevice(int x, int y) const;
    Point ToLogical(int x, int y) const;
    Point ToSurface(int x, int y) const
    {
        Point p = ToDevice(x, y);
        return Point{p.x + origin.x, p.y + origin.y};
    }
    // A logical box as a normalised device rectangle (before the exclusive
    // right and bottom edges are applied by the caller).
    Rect BoxToDevice(int left, int top, int right, int bottom) const;
    // A pen width in device pixels (at least 1).
    int WidthToDevice(int width) const;
    bool IsIdentityMapping() const;
    // Colour of a COLORREF on this context's surface (palette indexes
    // resolved, monochrome surfaces reduced to black or white).
    internal::Pixel PixelFor(COLORREF colour);
    COLORREF ResolvePalette(COLORREF colour) const;

    template <class... Args> void Trace(const char* call, const Args&... args)
    {
        if (metafile) {
            const MetaArgument list[] = {MetaArgument::Of(args)..., MetaArgument{}};
            RecordInMetafile(call, list, sizeof...(Args));
        }
        if (!recorder)
            return;
        std::string text;
        (AppendArgument(text, args), ...);
        recorder->Record(HDC(handle), call, text);
    }

private:
    void RecordInMetafile(const char* call, const MetaArgument* arguments, std::size_t count);
    static void Separate(std::string& text)
    {
        if (!text.empty())
            text += ", ";
    }
    static void AppendArgument(std::string& text, int value);
    static void AppendArgument(std::string& text, unsigned value);
    static void AppendArgument(std::string& text, long value)
    {
        AppendArgument(text, static_cast<int>(value));
    }
    static void AppendArgument(std::string& text, short value)
    {
        AppendArgument(text, static_cast<int>(value));
    }
    static void AppendArgument(std::string& text, const RECT* rect);
    static void AppendArgument(std::string& text, const char* value);
    template <class Tag> static void AppendArgument(std::string& text, Handle<Tag> handle)
    {
        AppendArgument(text, static_cast<unsigned>(handle.value()));
    }
    static void AppendPoints(std::string& text, const POINT* points, int count);

public:
    struct Points {
        const POINT* points;
        int count;
    };
    static void AppendArgument(std::string& text, Points points)
    {
        AppendPoints(text, points.points, points.count);
    }

private:
    Region m_effectiveClip;
    bool m_clipValid = false;
    const Surface* m_clipSurface = nullptr;
    Rect m_clipBounds;
};

// Drawing through `dc` that may touch `shape` on its surface (a box, or a
// region for a shape that is far from its box, as a frame is; surface
// coordinates, before any clipping): where the surface is watched, the part
// the context could reach is noted; elsewhere this costs one test. Every
// operation that draws says so before it draws.
void NoteReach(DeviceContext& dc, internal::DrawingNotes& notes, const Rect& bounds);
void NoteReach(DeviceContext& dc, internal::DrawingNotes& notes, const Region& shape);
template <class Shape> void NoteDrawing(DeviceContext& dc, const Surface& surface, const Shape& shape)
{
    if (internal::DrawingNotes* notes = surface.Notes()) [[unlikely]]
        NoteReach(dc, *notes, shape);
}

// The context of a handle, or null.
DeviceContext* LookupDC(HDC dc);
// A new context registered under a handle; null when no handle is left.
DeviceContext* NewDC(DcKind kind);

// Screen metrics set for the run.
struct ScreenMetrics {
    int width = 1024, height = 768, logicalPixelsPerInch = 96;
};
const ScreenMetrics& Metrics();

// Arguments that were 16-bit ints keep 16 bits, as they did: whatever a
// caller passes, coordinates stay in range and sums of two cannot overflow.
template <class... T> void Narrow(T&... values)
{
    ((values = static_cast<std::int16_t>(values)), ...);
}

// Device coordinates are kept within this bound whatever the mapping does.
constexpr long long DeviceLimit = 1 << 27;

// A box holding every device (or surface) point.
constexpr Rect Everything()
{
    return Rect{-static_cast<int>(DeviceLimit), -static_cast<int>(DeviceLimit), static_cast<int>(DeviceLimit),
                static_cast<int>(DeviceLimit)};
}

// Multiplies and divides with rounding to the nearest, halves away from
// zero, in 64 bits; a zero denominator gives 0.
int MulDivRound(long long value, long long numerator, long long denominator);

} // namespace gdi
