#include "dc.h"

#include "drawingnotes.h"
#include "metafile.h"
#include "printer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace gdi {

namespace {

ScreenMetrics& MutableMetrics()
{
    static ScreenMetrics metrics = [] {
        ScreenMetrics m;
        if (const char* size = std::getenv("VELORA_SCREEN")) {
            int width = 0, height = 0;
            if (std::sscanf(size, "%dx%d", &width, &height) == 2 && width >= 320 && height >= 200 &&
                width <= 8192 && height <= 8192) {
                m.width = width;
                m.height = height;
            }
        }
        return m;
    }();
    return metrics;
}

std::unique_ptr<Surface>& ScreenSlot()
{
    static std::unique_ptr<Surface>* screen = new std::unique_ptr<Surface>;
    return *screen;
}

} // namespace

const ScreenMetrics& Metrics()
{
    return MutableMetrics();
}

int MulDivRound(long long value, long long numerator, long long denominator)
{
    if (denominator == 0)
        return 0;
    long long product = value * numerator;
    bool negative = (product < 0) != (denominator < 0);
    long long a = product < 0 ? -product : product;
    long long b = denominator < 0 ? -denominator : denominator;
    long long result = std::min((a + b / 2) / b, DeviceLimit);
    return static_cast<int>(negative ? -result : result);
}

DeviceContext::DeviceContext(DcKind dcKind) : kind(dcKind)
{
    state.pen = Held<PenObject>(static_cast<PenObject*>(StockObject(BLACK_PEN)));
    state.brush = Held<BrushObject>(static_cast<BrushObject*>(StockObject(WHITE_BRUSH)));
    state.font = Held<FontObject>(static_cast<FontObject*>(StockObject(SYSTEM_FONT)));
    state.palette = Held<PaletteObject>(static_cast<PaletteObject*>(StockObject(DEFAULT_PALETTE)));
    if (kind == DcKind::Memory)
        state.bitmap = Held<BitmapObject>(StockBitmap());
}

DeviceContext::~DeviceContext() = default;

void DeviceContext::RecordInMetafile(const char* call, const MetaArgument* arguments, std::size_t count)
{
    metafile->Record(call, std::span<const MetaArgument>(arguments, count));
}

Surface* DeviceContext::Target()
{
    switch (kind) {
    case DcKind::Memory:
        return state.bitmap ? &state.bitmap->surface : nullptr;
    case DcKind::Screen:
        return &internal::Screen();
    case DcKind::Metafile: {
        // An empty surface: every call is checked and recorded, nothing drawn.
        static Surface* nowhere = new Surface;
        return nowhere;
    }
    case DcKind::Printer:
        return printJob ? &printJob->Page() : nullptr;
    case DcKind::Information:
        break;
    }
    return nullptr;
}

bool DeviceContext::IsMonochrome()
{
    Surface* target = Target();
    return target && target->IsMonochrome();
}

const Region& DeviceContext::EffectiveClip()
{
    // The surface itself may have changed (a new bitmap, a screen of another size).
    Surface* target = Target();
    Rect bounds = target ? Rect{0, 0, target->Width(), target->Height()} : Rect{};
    if (m_clipValid && m_clipSurface == target && m_clipBounds == bounds)
        return m_effectiveClip;
    m_clipSurface = target;
    m_clipBounds = bounds;
    Region clip(bounds);
    if (visible)
        clip = Region::Combine(clip, *visible, Region::Op::And);
    if (state.clip) {
        Region moved = *state.clip;
        moved.Offset(origin.x, origin.y);
        clip = Region::Combine(clip, moved, Region::Op::And);
    }
    m_effectiveClip = std::move(clip);
    m_clipValid = true;
    return m_effectiveClip;
}

bool DeviceContext::IsIdentityMapping() const
{
    return state.windowExtent == state.viewportExtent || state.mapMode == MM_TEXT;
}

namespace {

// value - from origin, scaled by to/from extents, + to origin; bounded.
int MapAxis(int value, int fromOrigin, int fromExtent, int toExtent, int toOrigin)
{
    long long offset = static_cast<long long>(value) - fromOrigin;
    long long scaled = fromExtent == toExtent ? offset : MulDivRound(offset, toExtent, fromExtent);
    return static_cast<int>(std::clamp(scaled + toOrigin, -DeviceLimit, DeviceLimit));
}

} // namespace

Point DeviceContext::ToDevice(int x, int y) const
{
    const DcState& s = state;
    return Point{MapAxis(x, s.windowOrigin.x, s.windowExtent.x, s.viewportExtent.x, s.viewportOrigin.x),
                 MapAxis(y, s.windowOrigin.y, s.windowExtent.y, s.viewportExtent.y, s.viewportOrigin.y)};
}

Point DeviceContext::ToLogical(int x, int y) const
{
    const DcState& s = state;
    return Point{MapAxis(x, s.viewportOrigin.x, s.viewportExtent.x, s.windowExtent.x, s.windowOrigin.x),
                 MapAxis(y, s.viewportOrigin.y, s.viewportExtent.y, s.windowExtent.y, s.windowOrigin.y)};
}

Rect DeviceContext::BoxToDevice(int left, int top, int right, int bottom) const
{
    Point a = ToDevice(left, top), b = ToDevice(right, bottom);
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

int DeviceContext::WidthToDevice(int width) const
{
    if (width <= 1)
        return 1;
    if (state.mapMode == MM_TEXT)
        return width;
    int device = MulDivRound(width, state.viewportExtent.x, state.windowExtent.x);
    device = device < 0 ? -device : device;
    return std::clamp(device, 1, 0x7FFF);
}

COLORREF DeviceContext::ResolvePalette(COLORREF colour) const
{
    if ((colour >> 24) == 1) {
        const PaletteObject* palette = state.palette.get();
        unsigned index = colour & 0xFFFF;
        if (!palette || index >= palette->entries.size())
            return RGB(0, 0, 0);
        const PALETTEENTRY& entry = palette->entries[index];
        return RGB(entry.peRed, entry.peGreen, entry.peBlue);
    }
    return colour & 0x00FFFFFF;
}

internal::Pixel DeviceContext::PixelFor(COLORREF colour)
{
    COLORREF rgb = ResolvePalette(colour);
    if (IsMonochrome()) {
        int brightness = GetRValue(rgb) * 30 + GetGValue(rgb) * 59 + GetBValue(rgb) * 11;
        return brightness >= 128 * 100 ? internal::WhitePixel : internal::BlackPixel;
    }
    return internal::PixelFromRgb(rgb);
}

void DeviceContext::AppendArgument(std::string& text, int value)
{
    Separate(text);
    text += std::to_string(value);
}

void DeviceContext::AppendArgument(std::string& text, unsigned value)
{
    Separate(text);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    text += buffer;
}

void DeviceContext::AppendArgument(std::string& text, const RECT* rect)
{
    Separate(text);
    if (!rect) {
        text += "null";
        return;
    }
    text += "{" + std::to_string(rect->left) + ", " + std::to_string(rect->top) + ", " +
            std::to_string(rect->right) + ", " + std::to_string(rect->bottom) + "}";
}

void DeviceContext::AppendArgument(std::string& text, const char* value)
{
    Separate(text);
    text += value ? value : "null";
}

void DeviceContext::AppendPoints(std::string& text, const POINT* points, int count)
{
    Separate(text);
    text += "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            text += " ";
        text += "(" + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + ")";
    }
    text += "]";
}

namespace {

// Where drawing through the context counts: its reach within its clip
// region, or where it may draw when it has no reach.
Rect Countable(DeviceContext& dc)
{
    if (!dc.reach)
        return dc.EffectiveClip().Bounds();
    if (!dc.state.clip)
        return *dc.reach;
    Rect clip = dc.state.clip->Bounds();
    return dc.reach->Intersect(Rect{clip.left + dc.origin.x, clip.top + dc.origin.y, clip.right + dc.origin.x,
                                    clip.bottom + dc.origin.y});
}

} // namespace

void NoteReach(DeviceContext& dc, internal::DrawingNotes& notes, const Rect& bounds)
{
    notes.Note(dc.drawingOwner, bounds.Intersect(Countable(dc)));
}

void NoteReach(DeviceContext& dc, internal::DrawingNotes& notes, const Region& shape)
{
    Rect countable = Countable(dc);
    Rect bounds = shape.Bounds();
    if (bounds.Intersect(countable) == bounds)
        notes.Note(dc.drawingOwner, shape);
    else
        notes.Note(dc.drawingOwner, Region::Combine(shape, Region(countable), Region::Op::And));
}

DeviceContext* LookupDC(HDC dc)
{
    return static_cast<DeviceContext*>(handles::Lookup(dc.value(), handles::Kind::DC));
}

DeviceContext* NewDC(DcKind kind)
{
    auto dc = std::make_unique<DeviceContext>(kind);
    WORD handle = handles::Allocate(handles::Kind::DC, dc.get());
    if (handle == 0)
        return nullptr;
    dc->handle = handle;
    return dc.release();
}

namespace internal {

DcRecorder::~DcRecorder() = default;

void SetScreenMetrics(int width, int height, int logicalPixelsPerInch)
{
    ScreenMetrics& m = MutableMetrics();
    if (width > 0 && height > 0 && BitmapSizeAllowed(width, height))
        m.width = width, m.height = height;
    if (logicalPixelsPerInch > 0)
        m.logicalPixelsPerInch = logicalPixelsPerInch;
    if (ScreenSlot() && (ScreenSlot()->Width() != m.width || ScreenSlot()->Height() != m.height)) {
        // What was watched on the old screen is gone with it.
        ScreenNotes().Clear();
        ScreenSlot() = std::make_unique<Surface>(m.width, m.height, false, 0);
    }
}

Surface& Screen()
{
    if (!ScreenSlot())
        ScreenSlot() = std::make_unique<Surface>(Metrics().width, Metrics().height, false, 0);
    return *ScreenSlot();
}

} // namespace internal

} // namespace gdi
