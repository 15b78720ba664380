#include "blit.h"
#include "metafile.h"

#include "rop.h"

#include "win/gdi.h"

#include <algorithm>
#include <cstring>

using namespace gdi;

namespace gdi {

namespace {

// One row of destination pixels combined with source and pattern rows.
void CombineRow(unsigned index, Pixel* d, const Pixel* s, const Pixel* p, int n)
{
    switch (index) {
    case 0xCC:
        std::memcpy(d, s, sizeof(Pixel) * static_cast<std::size_t>(n));
        return;
    case 0xF0:
        std::memcpy(d, p, sizeof(Pixel) * static_cast<std::size_t>(n));
        return;
    case 0x88:
        for (int i = 0; i < n; ++i)
            d[i] &= s[i];
        return;
    case 0xEE:
        for (int i = 0; i < n; ++i)
            d[i] |= s[i];
        return;
    case 0x66:
        for (int i = 0; i < n; ++i)
            d[i] ^= s[i];
        return;
    case 0x5A:
        for (int i = 0; i < n; ++i)
            d[i] ^= p[i];
        return;
    case 0x55:
        for (int i = 0; i < n; ++i)
            d[i] ^= PixelMask;
        return;
    case 0x33:
        for (int i = 0; i < n; ++i)
            d[i] = ~s[i] & PixelMask;
        return;
    case 0x00:
        FillPixels(d, static_cast<std::size_t>(n), Pixel{0});
        return;
    case 0xFF:
        FillPixels(d, static_cast<std::size_t>(n), PixelMask);
        return;
    default:
        for (int i = 0; i < n; ++i)
            d[i] = EvaluateRop3(index, p ? p[i] : 0, s ? s[i] : 0, d[i]);
        return;
    }
}

Pixel Convert(Pixel pixel, const SourceColours& colours)
{
    switch (colours.rule) {
    case SourceColours::Rule::MonoToColour:
        return pixel ? colours.background : colours.foreground;
    case SourceColours::Rule::ColourToMono:
        return pixel == colours.background ? internal::WhitePixel : internal::BlackPixel;
    case SourceColours::Rule::ByBrightness: {
        COLORREF rgb = internal::RgbFromPixel(pixel);
        int brightness = GetRValue(rgb) * 30 + GetGValue(rgb) * 59 + GetBValue(rgb) * 11;
        return brightness >= 128 * 100 ? internal::WhitePixel : internal::BlackPixel;
    }
    case SourceColours::Rule::AsIs:
        break;
    }
    return pixel;
}

// Trims one axis of a 1:1 destination by what its source loses to the
// source's edges (from the other end when mirrored).
void TrimAxis(int& low, int& high, int sourceLow, int sourceHigh, int readLow, int readHigh, bool mirror)
{
    int lostLow = readLow - sourceLow, lostHigh = sourceHigh - readHigh;
    low += mirror ? lostHigh : lostLow;
    high -= mirror ? lostLow : lostHigh;
}

// A row of source pixels in the destination's format.
void ConvertRow(const Pixel* in, Pixel* out, int n, const SourceColours& colours)
{
    switch (colours.rule) {
    case SourceColours::Rule::MonoToColour:
        for (int x = 0; x < n; ++x)
            out[x] = in[x] ? colours.background : colours.foreground;
        return;
    case SourceColours::Rule::ColourToMono:
        for (int x = 0; x < n; ++x)
            out[x] = in[x] == colours.background ? internal::WhitePixel : internal::BlackPixel;
        return;
    default:
        for (int x = 0; x < n; ++x)
            out[x] = Convert(in[x], colours);
        return;
    }
}

// For each destination index from `from` to `from + count`, the source
// range [first, last) it takes pixels from: one pixel when enlarging or
// copying, several when shrinking.
void MapAxis(int destination, int sourceStart, int source, bool mirror, int from, int count,
             std::vector<int>& first, std::vector<int>& last)
{
    first.resize(static_cast<std::size_t>(count));
    last.resize(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        int i = from + n;
        int k = mirror ? destination - 1 - i : i;
        long long a = static_cast<long long>(k) * source / destination;
        long long b = static_cast<long long>(k + 1) * source / destination;
        if (b <= a)
            b = a + 1;
        first[n] = sourceStart + static_cast<int>(a);
        last[n] = sourceStart + static_cast<int>(b);
    }
}

} // namespace

SourceColours ColoursBetween(DeviceContext& destination, DeviceContext& source)
{
    SourceColours colours;
    bool destinationMono = destination.IsMonochrome(), sourceMono = source.IsMonochrome();
    if (sourceMono && !destinationMono) {
        colours.rule = SourceColours::Rule::MonoToColour;
        colours.foreground = destination.PixelFor(destination.state.textColour);
        colours.background = destination.PixelFor(destination.state.backgroundColour);
    } else if (!sourceMono && destinationMono) {
        colours.rule = SourceColours::Rule::ColourToMono;
        colours.background = source.PixelFor(source.state.backgroundColour);
    }
    return colours;
}

void Blit(DeviceContext& destination, const Rect& target, const Surface* source, const Rect& from,
          bool mirrorX, bool mirrorY, DWORD rop, const SourceColours& colours)
{
    Surface* surface = destination.Target();
    unsigned index = Rop3Index(rop);
    bool usesSource = Rop3UsesSource(index), usesPattern = Rop3UsesPattern(index);
    if (!surface || target.IsEmpty())
        return;
    if (usesSource && (!source || from.IsEmpty()))
        return;
    Paint pattern;
    if (usesPattern) {
        pattern = BrushPaint(destination, destination.state.brush.get(), R2_COPYPEN);
        if (pattern.null)
            return;
    }
    // Blitting within one surface reads from a copy, so overlapping moves work.
    Surface copy;
    Rect sourceRect = from;
    if (usesSource && source == surface) {
        Rect part = from.Intersect(Rect{0, 0, source->Width(), source->Height()});
        if (part.IsEmpty())
            return;
        copy = Surface(part.Width(), part.Height(), source->IsMonochrome());
        for (int y = 0; y < part.Height(); ++y)
            std::memcpy(copy.Row(y), source->Row(part.top + y) + part.left,
                        sizeof(Pixel) * static_cast<std::size_t>(part.Width()));
        // Keep the source coordinates: shift so that from.left maps to copy column part.left - from.left.
        sourceRect =
            Rect{from.left - part.left, from.top - part.top, from.right - part.left, from.bottom - part.top};
        source = &copy;
    }

    Rect area = target;
    bool stretch = target.Width() != sourceRect.Width() || target.Height() != sourceRect.Height();
    if (usesSource && !stretch) {
        // A copy reads only where the source exists.
        Rect valid = Rect{0, 0, source->Width(), source->Height()};
        Rect readable = sourceRect.Intersect(valid);
        if (readable.IsEmpty())
            return;
        TrimAxis(area.left, area.right, sourceRect.left, sourceRect.right, readable.left, readable.right,
                 mirrorX);
        TrimAxis(area.top, area.bottom, sourceRect.top, sourceRect.bottom, readable.top, readable.bottom,
                 mirrorY);
    }

    NoteDrawing(destination, *surface, area);
    // Only the part within the clip bounds is mapped: a target far larger
    // than the surface costs nothing.
    Rect work = area.Intersect(destination.EffectiveClip().Bounds());
    if (work.IsEmpty())
        return;
    std::vector<int> columnFirst, columnLast, rowFirst, rowLast;
    if (usesSource) {
        MapAxis(target.Width(), sourceRect.left, sourceRect.Width(), mirrorX, work.left - target.left,
                work.Width(), columnFirst, columnLast);
        MapAxis(target.Height(), sourceRect.top, sourceRect.Height(), mirrorY, work.top - target.top,
                work.Height(), rowFirst, rowLast);
    }
    int mode = destination.state.stretchMode;
    bool combine = stretch && mode != COLORONCOLOR;
    bool direct = usesSource && !stretch && !mirrorX && colours.rule == SourceColours::Rule::AsIs;
    int sourceWidth = usesSource ? source->Width() : 0, sourceHeight = usesSource ? source->Height() : 0;
    auto clampX = [&](int x) { return std::clamp(x, 0, sourceWidth - 1); };
    auto clampY = [&](int y) { return std::clamp(y, 0, sourceHeight - 1); };

    std::vector<Pixel> sourceRow, patternRow;
    destination.EffectiveClip().ForEachRect(work, [&](const Rect& part) {
        int n = part.Width();
        sourceRow.resize(static_cast<std::size_t>(n));
        patternRow.resize(static_cast<std::size_t>(n));
        for (int y = part.top; y < part.bottom; ++y) {
            Pixel* row = surface->Row(y) + part.left;
            const Pixel* s = nullptr;
            if (usesSource) {
                int j = y - work.top;
                if (direct) {
                    s = source->Row(rowFirst[j]) + columnFirst[part.left - work.left];
                } else if (!stretch && !mirrorX) {
                    ConvertRow(source->Row(rowFirst[j]) + columnFirst[part.left - work.left],
                               sourceRow.data(), n, colours);
                    s = sourceRow.data();
                } else {
                    for (int x = 0; x < n; ++x) {
                        int i = part.left - work.left + x;
                        Pixel value;
                        if (!combine) {
                            value = Convert(source->At(clampX(columnFirst[i]), clampY(rowFirst[j])), colours);
                        } else {
                            // Shrinking: the pixels that fall together are
                            // ANDed (black wins) or ORed (white wins).
                            bool useAnd = mode == BLACKONWHITE;
                            value = useAnd ? PixelMask : 0;
                            // Only pixels of the source count; none there reads the nearest edge.
                            int top = clampY(rowFirst[j]),
                                bottom = std::max(top + 1, std::min(rowLast[j], sourceHeight));
                            int left = clampX(columnFirst[i]),
                                right = std::max(left + 1, std::min(columnLast[i], sourceWidth));
                            for (int sy = top; sy < bottom; ++sy)
                                for (int sx = left; sx < right; ++sx) {
                                    Pixel p = Convert(source->At(sx, sy), colours);
                                    value = useAnd ? value & p : value | p;
                                }
                        }
                        sourceRow[x] = value;
                    }
                    s = sourceRow.data();
                }
            }
            const Pixel* p = nullptr;
            if (usesPattern) {
                if (!pattern.pattern) {
                    std::fill(patternRow.begin(), patternRow.end(), pattern.colour);
                } else {
                    const Pixel* line = pattern.pattern->pixels[(y - pattern.originY) & 7];
                    for (int x = 0; x < n; ++x)
                        patternRow[x] = line[(part.left + x - pattern.originX) & 7];
                }
                p = patternRow.data();
            }
            CombineRow(index, row, s, p, n);
        }
    });
}

} // namespace gdi

namespace {

// The destination rectangle of a transfer in surface coordinates, with the
// signs of its width and height.
struct Placed {
    Rect rect;
    bool negativeX, negativeY;
};

Placed Place(DeviceContext& dc, int x, int y, int width, int height)
{
    Narrow(x, y, width, height);
    Point a = dc.ToSurface(x, y), b = dc.ToSurface(x + width, y + height);
    return Placed{Rect{a.x, a.y, b.x, b.y}.Normalized(), b.x < a.x, b.y < a.y};
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !dc->Target())
        return FALSE;
    dc->Trace("PatBlt", x, y, width, height, rop);
    unsigned index = Rop3Index(rop);
    if (Rop3UsesSource(index))
        return FALSE;
    Placed placed = Place(*dc, x, y, width, height);
    if (index == 0xF0) {
        PaintRect(*dc, placed.rect, BrushPaint(*dc, dc->state.brush.get(), R2_COPYPEN));
        return TRUE;
    }
    Blit(*dc, placed.rect, nullptr, Rect{}, false, false, rop, SourceColours{});
    return TRUE;
}

namespace {

// A blit into a metafile: a pattern blit, or the source pixels carried in
// the record as a bitmap.
void RecordBlit(DeviceContext& dc, int x, int y, int width, int height, DeviceContext* from, int xSource,
                int ySource, int sourceWidth, int sourceHeight, DWORD rop)
{
    if (!from) {
        const WORD p[] = {
            static_cast<WORD>(rop & 0xFFFF), static_cast<WORD>(rop >> 16), static_cast<WORD>(height),
            static_cast<WORD>(width),        static_cast<WORD>(y),         static_cast<WORD>(x)};
        dc.metafile->Write(META_PATBLT, p);
        return;
    }
    Point a = from->ToSurface(xSource, ySource),
          b = from->ToSurface(xSource + sourceWidth, ySource + sourceHeight);
    dc.metafile->StretchedImage(META_DIBSTRETCHBLT, rop, x, y, width, height, *from->Target(),
                                Rect{a.x, a.y, b.x, b.y}.Normalized());
}

} // namespace

BOOL StretchBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !dc->Target())
        return FALSE;
    unsigned index = Rop3Index(rop);
    DeviceContext* from = nullptr;
    if (Rop3UsesSource(index)) {
        from = LookupDC(source);
        if (!from || !from->Target())
            return FALSE;
    }
    dc->Trace("StretchBlt", x, y, width, height, source, xSource, ySource, sourceWidth, sourceHeight, rop);
    if (dc->metafile) {
        RecordBlit(*dc, x, y, width, height, from, xSource, ySource, sourceWidth, sourceHeight, rop);
        return TRUE;
    }
    Placed target = Place(*dc, x, y, width, height);
    if (!from) {
        Blit(*dc, target.rect, nullptr, Rect{}, false, false, rop, SourceColours{});
        return TRUE;
    }
    Placed origin = Place(*from, xSource, ySource, sourceWidth, sourceHeight);
    Blit(*dc, target.rect, from->Target(), origin.rect, target.negativeX != origin.negativeX,
         target.negativeY != origin.negativeY, rop, ColoursBetween(*dc, *from));
    return TRUE;
}

BOOL BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !dc->Target())
        return FALSE;
    if (!Rop3UsesSource(Rop3Index(rop)))
        return StretchBlt(hdc, x, y, width, height, source, xSource, ySource, width, height, rop);
    DeviceContext* from = LookupDC(source);
    if (!from || !from->Target())
        return FALSE;
    dc->Trace("BitBlt", x, y, width, height, source, xSource, ySource, rop);
    if (dc->metafile) {
        RecordBlit(*dc, x, y, width, height, from, xSource, ySource, width, height, rop);
        return TRUE;
    }
    // The source rectangle has the destination's device size.
    Placed target = Place(*dc, x, y, width, height);
    Point start = from->ToSurface(xSource, ySource);
    Rect origin{start.x, start.y, start.x + target.rect.Width(), start.y + target.rect.Height()};
    Blit(*dc, target.rect, from->Target(), origin, false, false, rop, ColoursBetween(*dc, *from));
    return TRUE;
}
