// Pens, brushes, palettes and the calls common to every object.
#include "dc.h"
#include "metafile.h"

#include "win/gdi.h"

#include <algorithm>
#include <cstring>

using namespace gdi;

namespace {

// Registers the object under the kind derived from its static type, so the handle that comes back
// carries a kind that SelectObject and DeleteObject can later switch on.
template <class T> HGDIOBJ RegisterNew(std::unique_ptr<T> object)
{
    return HGDIOBJ(Register(std::move(object), KindOf<T>()));
}

// Copies `record` into the caller's buffer, at most `size` bytes.
template <class Record> int CopyOut(const Record& record, int size, void* buffer)
{
    // A null buffer is a size query: the full record size is returned and nothing is copied.
    if (!buffer)
        return static_cast<int>(sizeof(Record));
    // A short buffer gets a truncated copy: with a 10-byte record and size 4, only 4 bytes are
    // copied and 4 is returned.
    int count = std::clamp(size, 0, static_cast<int>(sizeof(Record)));
    std::memcpy(buffer, &record, static_cast<std::size_t>(count));
    return count;
}

// Selects one kind of object into a context's state; returns the previous one.
template <class T> WORD Swap(Held<T>& slot, T* object)
{
    // An empty slot yields 0, which the callers turn into a null handle. Otherwise the previous
    // object's handle value is returned.
    WORD previous = slot ? slot->handle : 0;
    slot = Held<T>(object);
    return previous;
}

} // namespace

HPEN CreatePen(int style, int width, COLORREF colour)
{
    // An unknown style falls back to a solid pen rather than failing the call.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        style = PS_SOLID;
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    // A negative width is stored as 0.
    pen->width = width < 0 ? 0 : width;
    pen->colour = colour;
    return HPEN(RegisterNew(std::move(pen)));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen)
        return nullptr;
    // Only the x component of lopnWidth is used as the pen width.
    return CreatePen(pen->lopnStyle, pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto brush = std::make_unique<BrushObject>();
    brush->colour = colour;
    return HBRUSH(RegisterNew(std::move(brush)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    // Unlike CreatePen, an out-of-range hatch index makes creation fail with a null handle.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    brush->colour = colour;
    return HBRUSH(RegisterNew(std::move(brush)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    const BitmapObject* source = Lookup<BitmapObject>(bitmap);
    if (!source)
        return nullptr;
    // The brush keeps its own copy: the bitmap may be deleted afterwards.
    const Surface& from = source->surface;
    // Only the top-left 8x8 corner is kept. For example, a 16x4 bitmap gives an 8x4 pattern.
    int width = std::min(from.Width(), 8), height = std::min(from.Height(), 8);
    auto pattern = std::make_shared<Surface>(width, height, from.IsMonochrome());
    for (int y = 0; y < height; ++y)
        std::copy(from.Row(y), from.Row(y) + width, pattern->Row(y));
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_PATTERN;
    // The hatch field records the source bitmap's handle value. GetObject later reports it back as
    // lbHatch.
    brush->hatch = bitmap.value();
    brush->pattern = std::move(pattern);
    return HBRUSH(RegisterNew(std::move(brush)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    // Every style except BS_NULL delegates to its dedicated creator. Unknown styles yield a null
    // handle.
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL: {
        auto object = std::make_unique<BrushObject>();
        object->style = BS_NULL;
        return HBRUSH(RegisterNew(std::move(object)));
    }
    case BS_HATCHED:
        return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    case BS_PATTERN:
        // For pattern brushes, lbHatch carries the bitmap handle, truncated to a WORD.
        return CreatePatternBrush(HBITMAP(static_cast<WORD>(brush->lbHatch)));
    case BS_DIBPATTERN:
        // For DIB patterns, lbHatch is read as the global memory handle, and the low word of
        // lbColor is passed as the second argument.
        return CreateDIBPatternBrush(HGLOBAL(static_cast<WORD>(brush->lbHatch)), LOWORD(brush->lbColor));
    default:
        return nullptr;
    }
}

HGDIOBJ GetStockObject(int index)
{
    GdiObject* object = StockObject(index);
    // An index with no stock object gives a null handle.
    return object ? HGDIOBJ(object->handle) : HGDIOBJ();
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return nullptr;
    dc->Trace("SelectObject", handle);
    // Dispatch uses the kind encoded in the handle value. Each case still looks the object up, so
    // a stale handle of a valid kind returns null and leaves the context unchanged.
    WORD value = handle.value();
    switch (handles::KindOf(value)) {
    case handles::Kind::Pen:
        if (PenObject* pen = Lookup<PenObject>(value)) {
            // The selection is recorded in an attached metafile before the context's own state is
            // swapped.
            if (dc->metafile)
                dc->metafile->Select(value);
            return HGDIOBJ(Swap(dc->state.pen, pen));
        }
        return nullptr;
    case handles::Kind::Brush:
        if (BrushObject* brush = Lookup<BrushObject>(value)) {
            if (dc->metafile)
                dc->metafile->Select(value);
            return HGDIOBJ(Swap(dc->state.brush, brush));
        }
        return nullptr;
    case handles::Kind::Font:
        if (FontObject* font = Lookup<FontObject>(value)) {
            if (dc->metafile)
                dc->metafile->Select(value);
            return HGDIOBJ(Swap(dc->state.font, font));
        }
        return nullptr;
    case handles::Kind::Bitmap: {
        BitmapObject* bitmap = Lookup<BitmapObject>(value);
        // Bitmaps can only be selected into memory contexts. Any other context kind fails.
        if (dc->kind != DcKind::Memory || !bitmap)
            return nullptr;
        // A bitmap is selected into one memory context at a time.
        if (!bitmap->stock && bitmap->owner && bitmap->owner != dc)
            return nullptr;
        WORD previous = Swap(dc->state.bitmap, bitmap);
        // Stock bitmaps never take an owner, so they can sit in several contexts at once.
        if (!bitmap->stock)
            bitmap->owner = dc;
        // This is called after the swap, so the context already holds the new bitmap when its
        // clipping is recomputed.
        dc->ClipChanged();
        return HGDIOBJ(previous);
    }
    case handles::Kind::Region: {
        // Regions are not swapped like the other kinds. The integer result of SelectClipRgn is
        // returned in the form of a handle.
        int result = SelectClipRgn(hdc, HRGN(value));
        return HGDIOBJ(static_cast<WORD>(result));
    }
    default:
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ handle)
{
    // Every kind except regions is announced before destruction, even when the handle turns out to
    // be invalid.
    if (handles::KindOf(handle.value()) != handles::Kind::Region)
        NotifyObjectDeleted(handle.value());
    switch (handles::KindOf(handle.value())) {
    case handles::Kind::Pen:
    case handles::Kind::Brush:
    case handles::Kind::Bitmap:
    case handles::Kind::Region:
    case handles::Kind::Palette:
        return Destroy(handle.value()) ? TRUE : FALSE;
    case handles::Kind::Font:
        // Fonts must resolve to a live FontObject before Destroy runs. For the other kinds, the
        // result of Destroy alone decides.
        return Lookup<FontObject>(handle.value()) && Destroy(handle.value()) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

int GetObject(HGDIOBJ handle, int size, void* buffer)
{
    WORD value = handle.value();
    // A negative size is rejected outright. Otherwise the handle is tried against each object type
    // in turn, and the first match supplies the record.
    if (size < 0)
        return 0;
    if (const PenObject* pen = Lookup<PenObject>(value)) {
        LOGPEN record{static_cast<WORD>(pen->style), POINT{static_cast<std::int16_t>(pen->width), 0},
                      pen->colour};
        return CopyOut(record, size, buffer);
    }
    if (const BrushObject* brush = Lookup<BrushObject>(value)) {
        LOGBRUSH record{static_cast<WORD>(brush->style), brush->colour,
                        static_cast<std::int16_t>(brush->hatch)};
        return CopyOut(record, size, buffer);
    }
    if (const BitmapObject* bitmap = Lookup<BitmapObject>(value)) {
        int width = bitmap->surface.Width();
        // Row bytes are rounded up to an even count. For example, width 10 at 1 bit per pixel
        // gives 2 bytes, and width 17 gives 4.
        int rowBytes = ((width * bitmap->bitsPerPixel + 15) / 16) * 2;
        // The record reports a single plane and no bits pointer.
        BITMAP record{0,
                      static_cast<std::int16_t>(width),
                      static_cast<std::int16_t>(bitmap->surface.Height()),
                      static_cast<std::int16_t>(rowBytes),
                      1,
                      static_cast<BYTE>(bitmap->bitsPerPixel),
                      nullptr};
        return CopyOut(record, size, buffer);
    }
    if (const FontObject* font = Lookup<FontObject>(value))
        return CopyOut(font->logFont, size, buffer);
    if (const PaletteObject* palette = Lookup<PaletteObject>(value)) {
        // Palettes report only their entry count, as a 2-byte WORD.
        WORD count = static_cast<WORD>(palette->entries.size());
        return CopyOut(count, size, buffer);
    }
    return 0;
}

BOOL UnrealizeObject(HGDIOBJ handle)
{
    // Brushes are realised afresh for every call (with the brush origin of the
    // moment), so there is nothing to reset.
    WORD value = handle.value();
    // Returns TRUE only for a live brush or palette handle.
    return Lookup<BrushObject>(value) || Lookup<PaletteObject>(value) ? TRUE : FALSE;
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // Requires version 0x300 and at least one entry.
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    auto object = std::make_unique<PaletteObject>();
    object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return HPALETTE(RegisterNew(std::move(object)));
}

// The third parameter is ignored.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    DeviceContext* dc = LookupDC(hdc);
    PaletteObject* object = Lookup<PaletteObject>(palette);
    if (!dc || !object)
        return nullptr;
    dc->Trace("SelectPalette", palette);
    if (dc->metafile)
        dc->metafile->SelectPalette(palette.value());
    return HPALETTE(Swap(dc->state.palette, object));
}

UINT RealizePalette(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return 0;
    dc->Trace("RealizePalette");
    // The display shows every colour directly: the logical palette is the
    // mapping, and every entry is "realised".
    return dc->state.palette ? static_cast<UINT>(dc->state.palette->entries.size()) : 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    const PaletteObject* object = Lookup<PaletteObject>(palette);
    if (!object)
        return 0;
    UINT size = static_cast<UINT>(object->entries.size());
    // A null entries pointer returns the palette size without copying anything.
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // The request is clipped to the palette's end. For example, with 16 entries, start 10 and
    // count 20, 6 entries are copied.
    count = std::min(count, size - start);
    std::copy_n(object->entries.begin() + start, count, entries);
    return count;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    PaletteObject* object = Lookup<PaletteObject>(palette);
    // Stock palettes are read-only, and so is a call with no source entries.
    if (!object || !entries || object->stock)
        return 0;
    UINT size = static_cast<UINT>(object->entries.size());
    if (start >= size)
        return 0;
    count = std::min(count, size - start);
    std::copy_n(entries, count, object->entries.begin() + start);
    return count;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour)
{
    const PaletteObject* object = Lookup<PaletteObject>(palette);
    if (!object)
        return 0;
    UINT best = 0;
    // A distance of -1 marks "no candidate yet", so the first entry is always taken. Ties keep the
    // lowest index, and an empty palette returns 0.
    long bestDistance = -1;
    for (UINT i = 0; i < object->entries.size(); ++i) {
        const PALETTEENTRY& e = object->entries[i];
        long dr = e.peRed - GetRValue(colour), dg = e.peGreen - GetGValue(colour),
             db = e.peBlue - GetBValue(colour);
        // Squared RGB distance. Its maximum, 3 * 255 * 255 = 195075, fits in a long.
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
