// Bitmaps, device-independent bitmaps and bitmap files.
#include "blit.h"
#include "metafile.h"

#include "win/filesystem.h"
#include "win/gdi.h"
#include "win/memory.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace gdi;

namespace {

// Bits per pixel recorded for every colour bitmap; the device-dependent rows of GetBitmapBits and
// SetBitmapBits then hold three bytes per colour pixel.
constexpr int DisplayBitsPerPixel = 24;

// Creates and registers a bitmap of the given size, or returns null when BitmapSizeAllowed refuses
// the size. A monochrome bitmap starts filled with the black pixel, a colour one with pixel value
// 0.
HBITMAP NewBitmap(int width, int height, bool monochrome)
{
    if (!BitmapSizeAllowed(width, height))
        return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->surface = Surface(width, height, monochrome, monochrome ? internal::BlackPixel : 0);
    bitmap->bitsPerPixel = monochrome ? 1 : DisplayBitsPerPixel;
    return HBITMAP(Register(std::move(bitmap), handles::Kind::Bitmap));
}

// Bytes per row of the device-dependent format: rounded up to 16 bits.
long DeviceRowBytes(const BitmapObject& bitmap)
{
    // Computed in long. Example: width 10 at 24 bits is 240 bits, (240 + 15) / 16 = 15 words, 30
    // bytes; at 1 bit, 10 bits round up to one word, 2 bytes.
    return ((static_cast<long>(bitmap.surface.Width()) * bitmap.bitsPerPixel + 15) / 16) * 2;
}

// A palette index with no context to resolve it: the default palette's colour.
COLORREF DefaultPaletteColour(WORD index)
{
    // The stock default palette is used; an index beyond its entries gives 0, which is black.
    const auto* palette = static_cast<const PaletteObject*>(StockObject(DEFAULT_PALETTE));
    if (index >= palette->entries.size())
        return 0;
    const PALETTEENTRY& e = palette->entries[index];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

// A DIB's layout as its header describes it, checked.
struct DibLayout {
    int width = 0, height = 0; // height is the number of rows
    bool topDown = false;
    int bitCount = 0;
    std::size_t stride = 0; // bytes per row, rounded up to 32 bits
    std::vector<Pixel> colours;
};

// Checks a BITMAPINFO and builds its layout. Only uncompressed, single-plane headers at 1, 4, 8,
// 24 or 32 bits pass; anything else gives none. For indexed depths the colour table becomes
// pixels, either from RGBQUADs or, under DIB_PAL_COLORS, from WORD indexes resolved through dc's
// palette or, with no context, the default palette.
std::optional<DibLayout> Layout(const BITMAPINFO* info, UINT usage, DeviceContext* dc)
{
    if (!info)
        return std::nullopt;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A biSize larger than the basic header is accepted; the colour table is found biSize bytes
    // past the start, so any extra header bytes are skipped.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return std::nullopt;
    DibLayout layout;
    layout.width = h.biWidth;
    // A negative height marks a top-down DIB, and height holds the row count either way: biHeight
    // -16 gives height 16 with topDown true.
    layout.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    layout.topDown = h.biHeight < 0;
    layout.bitCount = h.biBitCount;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 &&
        h.biBitCount != 32)
        return std::nullopt;
    if (!BitmapSizeAllowed(layout.width, layout.height))
        return std::nullopt;
    // Rows are padded to 4 bytes: width 10 at 4 bits is 40 bits, (40 + 31) / 32 = 2 dwords, so the
    // stride is 8.
    layout.stride = ((static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
    if (layout.bitCount <= 8) {
        // A biClrUsed of 0 means the full table, and a count larger than the depth allows is cut
        // down, so 300 entries at 4 bits read as 16.
        std::size_t count = h.biClrUsed ? h.biClrUsed : (1u << layout.bitCount);
        count = std::min<std::size_t>(count, 1u << layout.bitCount);
        const BYTE* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
        for (std::size_t i = 0; i < count; ++i) {
            if (usage == DIB_PAL_COLORS) {
                WORD index;
                // Entries are read with memcpy, which places no alignment demand on the table's
                // address.
                std::memcpy(&index, table + i * 2, 2);
                COLORREF rgb = dc ? dc->ResolvePalette(PALETTEINDEX(index)) : DefaultPaletteColour(index);
                layout.colours.push_back(internal::PixelFromRgb(rgb));
            } else {
                RGBQUAD quad;
                std::memcpy(&quad, table + i * 4, 4);
                layout.colours.push_back(
                    internal::PixelFromRgb(RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue)));
            }
        }
        // Padding to the full 2^bitCount entries lets DecodeRow index colours with any value a row
        // can hold, without a bounds check.
        layout.colours.resize(1u << layout.bitCount, 0); // indexes past the table read black
    }
    return layout;
}

// Turns one DIB row into width pixels at out, going through layout.colours for indexed depths.
// Within a byte the leftmost pixel is in the most significant bits: for 1 bit, pixel 0 is bit 7,
// and for 4 bits the high nibble is the left pixel.
void DecodeRow(const BYTE* row, const DibLayout& layout, Pixel* out)
{
    // Indexed rows are read a byte at a time: two pixels of 4 bits, or
    // eight of 1 bit, from each.
    const Pixel* colours = layout.colours.data();
    const int width = layout.width;
    switch (layout.bitCount) {
    case 1: {
        int x = 0;
        // Whole bytes are decoded first, eight pixels each, and the loop after handles the last
        // width mod 8 pixels. Width 10 decodes byte 0 whole, then takes pixels 8 and 9 from the
        // top two bits of byte 1.
        for (; x + 8 <= width; x += 8) {
            const unsigned bits = row[x >> 3];
            for (int i = 0; i < 8; ++i)
                out[x + i] = colours[(bits >> (7 - i)) & 1];
        }
        for (; x < width; ++x)
            out[x] = colours[(row[x >> 3] >> (7 - (x & 7))) & 1];
        return;
    }
    case 4: {
        int x = 0;
        for (; x + 2 <= width; x += 2) {
            const unsigned pair = row[x >> 1];
            out[x] = colours[pair >> 4];
            out[x + 1] = colours[pair & 15];
        }
        // An odd width leaves one pixel in the high nibble of the last byte. Width 5 reads bytes 0
        // and 1 as pairs, then takes pixel 4 from the high half of byte 2.
        if (x < width)
            out[x] = colours[row[x >> 1] >> 4];
        return;
    }
    case 8:
        for (int x = 0; x < width; ++x)
            out[x] = colours[row[x]];
        return;
    // DIB bytes run blue, green, red; a pixel holds red in bits 16–23, green in 8–15 and blue in
    // 0–7.
    case 24:
        for (int x = 0; x < layout.width; ++x, row += 3)
            out[x] = (Pixel{row[2]} << 16) | (Pixel{row[1]} << 8) | row[0];
        return;
    // Layout admits no depth besides 32 at this point, so this case handles 32 bits; the fourth
    // byte of each pixel is skipped.
    default:
        for (int x = 0; x < layout.width; ++x, row += 4)
            out[x] = (Pixel{row[2]} << 16) | (Pixel{row[1]} << 8) | row[0];
        return;
    }
}

// Rows [first, first + count) of a DIB counted from the bottom, decoded into
// the rows of a top-down colour surface at least as wide as the DIB, where
// they lie in the DIB; rows below the surface's bottom are left out.
void DecodeInto(Surface& image, const void* bits, const DibLayout& layout, int first, int count)
{
    const BYTE* data = static_cast<const BYTE*>(bits);
    for (int k = 0; k < count; ++k) {
        // fromBottom counts rows up from the DIB's bottom, and y turns it into a top-down row:
        // with height 10, fromBottom 0 becomes y 9.
        int fromBottom = first + k;
        if (fromBottom < 0 || fromBottom >= layout.height)
            continue;
        int y = layout.height - 1 - fromBottom;
        if (y >= image.Height())
            continue;
        // For a bottom-up DIB the bits begin at row first, so row k of this call lies k strides
        // in. For a top-down DIB the row is found at y, its position counted from the top.
        int stored = layout.topDown ? y : fromBottom; // where the row lies in the bits
        int index = layout.topDown ? stored : k;
        DecodeRow(data + static_cast<std::size_t>(index) * layout.stride, layout, image.Row(y));
    }
}

// The same into a surface of the DIB's full size; other rows stay black.
Surface Decode(const void* bits, const DibLayout& layout, int first, int count)
{
    // The surface is built as colour and at the DIB's full size, so DecodeInto's width
    // precondition holds for every DibLayout.
    Surface image(layout.width, layout.height, false);
    DecodeInto(image, bits, layout, first, count);
    return image;
}

// A fixed table for GetDIBits at 4 and 8 bits: the 16 standard colours,
// then a 6 x 6 x 6 cube, then greys.
std::vector<RGBQUAD> StandardTable(int bitCount, bool monochrome)
{
    // The table has 2 entries at 1 bit and 16 at 4 bits. At 8 bits it has 256: 16 standard
    // colours, then 216 cube entries, then 24 greys.
    std::vector<RGBQUAD> table;
    if (bitCount == 1) {
        table.push_back(RGBQUAD{0, 0, 0, 0});
        table.push_back(RGBQUAD{255, 255, 255, 0});
        return table;
    }
    (void)monochrome;
    static constexpr BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The stored colours are red, green, blue, while RGBQUAD takes blue first, so the order is
    // swapped when they are added.
    for (const auto& c : vga)
        table.push_back(RGBQUAD{c[2], c[1], c[0], 0});
    if (bitCount == 8) {
        // Steps of 51 give six levels from 0 to 255 (0, 51, …, 255); red varies slowest and blue
        // fastest.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    table.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                                            static_cast<BYTE>(r * 51), 0});
        // The greys 8, 18, …, 238 fill the last 24 entries, up to 256.
        for (int i = 0; table.size() < 256; ++i) {
            BYTE v = static_cast<BYTE>(8 + i * 10);
            table.push_back(RGBQUAD{v, v, v, 0});
        }
    }
    return table;
}

// Picks the table entry nearest to pixel by squared RGB distance. Only a strictly smaller distance
// replaces the best, so ties go to the lower index, and an exact match ends the search. An empty
// table gives 0.
BYTE NearestIndex(const std::vector<RGBQUAD>& table, Pixel pixel)
{
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return static_cast<BYTE>(best);
}

// Clears the row and then packs each pixel at bitCount. Indexed depths go through NearestIndex
// against table; direct depths write blue, green, red, plus a zero fourth byte at 32 bits. The
// clearing is needed because the indexed cases OR their bits into place.
void EncodeRow(const Pixel* in, int width, int bitCount, const std::vector<RGBQUAD>& table, BYTE* row,
               std::size_t stride)
{
    std::memset(row, 0, stride);
    for (int x = 0; x < width; ++x) {
        Pixel p = in[x];
        switch (bitCount) {
        case 1:
            // At 1 bit any nonzero index sets the bit; with the two-entry standard table that
            // means the pixel is nearer to white.
            if (NearestIndex(table, p))
                row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
            break;
        case 4:
            // An even x goes into the high nibble and an odd x into the low one, matching
            // DecodeRow.
            row[x >> 1] |= static_cast<BYTE>(NearestIndex(table, p) << (x & 1 ? 0 : 4));
            break;
        case 8:
            row[x] = NearestIndex(table, p);
            break;
        case 24:
            row[x * 3] = p & 0xFF;
            row[x * 3 + 1] = (p >> 8) & 0xFF;
            row[x * 3 + 2] = (p >> 16) & 0xFF;
            break;
        default:
            row[x * 4] = p & 0xFF;
            row[x * 4 + 1] = (p >> 8) & 0xFF;
            row[x * 4 + 2] = (p >> 16) & 0xFF;
            row[x * 4 + 3] = 0;
            break;
        }
    }
}

// Brightness weighs red, green and blue by 30, 59 and 11 hundredths against a threshold of 128.
// Pure green is 255 × 59 = 15045, at least 12800, so it becomes white; pure red is 7650, so it
// becomes black.
Pixel ToMono(Pixel pixel)
{
    COLORREF rgb = internal::RgbFromPixel(pixel);
    int brightness = GetRValue(rgb) * 30 + GetGValue(rgb) * 59 + GetBValue(rgb) * 11;
    return brightness >= 128 * 100 ? internal::WhitePixel : internal::BlackPixel;
}

} // namespace

// Builds a pattern brush from a packed DIB in a global block: header, colour table, then bits. The
// block is locked only while it is read. The pattern keeps at most the top-left 8 × 8 pixels of
// the decoded image. Returns null when the block cannot be locked or any check fails.
HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage)
{
    DWORD size = GlobalSize(packedDib);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(packedDib));
    if (!data)
        return nullptr;
    HBRUSH result = nullptr;
    // Every part the header promises must lie within the block before any is read.
    BITMAPINFOHEADER header{};
    // A block smaller than the header leaves header zeroed, so bitCount 0 fails the known test
    // below.
    if (size >= sizeof header)
        std::memcpy(&header, data, sizeof header);
    // Computed in 64 bits so that negating any LONG height cannot overflow.
    long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    int bitCount = header.biBitCount;
    bool known = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
    if (known && header.biSize >= sizeof header && header.biSize <= size &&
        BitmapSizeAllowed(header.biWidth, height)) {
        // The entry count follows Layout's rule, so bitsAt points where the bits begin.
        // DIB_PAL_COLORS entries are 2-byte indexes; the others are 4-byte RGBQUADs.
        std::size_t entries =
            bitCount <= 8
                ? std::min<std::size_t>(header.biClrUsed ? header.biClrUsed : 1u << bitCount, 1u << bitCount)
                : 0;
        std::size_t stride = ((static_cast<std::size_t>(header.biWidth) * bitCount + 31) / 32) * 4;
        std::size_t bitsAt = header.biSize + entries * (usage == DIB_PAL_COLORS ? 2 : 4);
        std::optional<DibLayout> layout;
        // The header goes to Layout only when the whole image fits in size. Example: an 8 × 8
        // image at 1 bit with a 40-byte header and 2 entries has bitsAt 48 and stride 4, so it
        // needs 80 bytes.
        if (bitsAt + stride * static_cast<std::size_t>(height) <= size)
            layout = Layout(reinterpret_cast<const BITMAPINFO*>(data), usage, nullptr);
        if (layout) {
            Surface image = Decode(data + bitsAt, *layout, 0, layout->height);
            // Row 0 of the decoded image is the top row, which for a bottom-up DIB is the last row
            // stored.
            int width = std::min(image.Width(), 8), rows = std::min(image.Height(), 8);
            auto pattern = std::make_shared<Surface>(width, rows, false);
            for (int y = 0; y < rows; ++y)
                std::copy(image.Row(y), image.Row(y) + width, pattern->Row(y));
            auto brush = std::make_unique<BrushObject>();
            brush->style = BS_DIBPATTERN;
            // The brush keeps the block handle in hatch and the usage in colour, alongside the
            // decoded pattern.
            brush->hatch = packedDib.value();
            brush->colour = usage;
            brush->pattern = std::move(pattern);
            result = HBRUSH(Register(std::move(brush), handles::Kind::Brush));
        }
    }
    GlobalUnlock(packedDib);
    return result;
}

// A bitmap is monochrome only when planes times bits is 1; every other depth makes a 24-bit colour
// bitmap. Initial bits are copied only at 1, 24 or 32 bits; other depths leave the bitmap blank. A
// zero width or height gives a 1 × 1 monochrome bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width < 0 || height < 0 || planes == 0 || bitsPerPixel == 0 || planes > 32 || bitsPerPixel > 32)
        return nullptr;
    if (width == 0 || height == 0)
        return NewBitmap(1, 1, true);
    bool monochrome = planes * bitsPerPixel == 1;
    HBITMAP bitmap = NewBitmap(width, height, monochrome);
    if (bitmap && bits && (monochrome || bitsPerPixel == 24 || bitsPerPixel == 32)) {
        BitmapObject* object = Lookup<BitmapObject>(bitmap);
        // The caller's rows are word aligned, as in DeviceRowBytes: width 3 at 32 bits is 96 bits,
        // or 12 bytes.
        long rowBytes = ((static_cast<long>(width) * bitsPerPixel + 15) / 16) * 2;
        // 24-bit input already has the device-dependent layout, so SetBitmapBits reads it
        // directly.
        if (bitsPerPixel == 24 && !monochrome) {
            SetBitmapBits(bitmap, static_cast<DWORD>(rowBytes * height), bits);
        } else {
            const BYTE* data = static_cast<const BYTE*>(bits);
            for (int y = 0; y < height; ++y) {
                const BYTE* row = data + y * rowBytes;
                Pixel* out = object->surface.Row(y);
                for (int x = 0; x < width; ++x) {
                    if (monochrome)
                        out[x] =
                            (row[x >> 3] >> (7 - (x & 7))) & 1 ? internal::WhitePixel : internal::BlackPixel;
                    else
                        out[x] = (Pixel{row[x * 4 + 2]} << 16) | (Pixel{row[x * 4 + 1]} << 8) | row[x * 4];
                }
            }
        }
    }
    return bitmap;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return nullptr;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    // A zero width or height gives a 1 × 1 monochrome bitmap, as CreateBitmap does.
    if (width == 0 || height == 0)
        return NewBitmap(1, 1, true);
    // Compatible with what the context draws on: a memory context's
    // monochrome bitmap gives a monochrome one.
    return NewBitmap(width, height, dc->kind == DcKind::Memory && dc->IsMonochrome());
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height)
{
    // Made exactly as a compatible bitmap.
    return CreateCompatibleBitmap(hdc, width, height);
}

// Copies whole rows only: rows is the smaller of the height and size / rowBytes, so a buffer
// shorter than one row gives 0. Returns the number of bytes written.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits)
{
    const BitmapObject* object = Lookup<BitmapObject>(bitmap);
    if (!object || !bits || size <= 0)
        return 0;
    long rowBytes = DeviceRowBytes(*object);
    int rows = static_cast<int>(std::min<long>(object->surface.Height(), size / rowBytes));
    BYTE* out = static_cast<BYTE*>(bits);
    int width = object->surface.Width();
    for (int y = 0; y < rows; ++y) {
        BYTE* row = out + y * rowBytes;
        std::memset(row, 0, static_cast<std::size_t>(rowBytes));
        const Pixel* in = object->surface.Row(y);
        for (int x = 0; x < width; ++x) {
            if (object->bitsPerPixel == 1) {
                // Any nonzero pixel sets its bit.
                if (in[x])
                    row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
            } else {
                // Colour pixels are written blue, green, red, three bytes each, which is the
                // layout SetBitmapBits reads.
                row[x * 3] = in[x] & 0xFF;
                row[x * 3 + 1] = (in[x] >> 8) & 0xFF;
                row[x * 3 + 2] = (in[x] >> 16) & 0xFF;
            }
        }
    }
    return rows * rowBytes;
}

// Reads as many whole rows as size holds, top row first, in the layout GetBitmapBits writes; a
// partial row at the end is ignored. Returns the number of bytes consumed.
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    BitmapObject* object = Lookup<BitmapObject>(bitmap);
    if (!object || !bits)
        return 0;
    long rowBytes = DeviceRowBytes(*object);
    int rows = static_cast<int>(std::min<long>(object->surface.Height(), static_cast<long>(size) / rowBytes));
    const BYTE* data = static_cast<const BYTE*>(bits);
    int width = object->surface.Width();
    for (int y = 0; y < rows; ++y) {
        const BYTE* row = data + y * rowBytes;
        Pixel* out = object->surface.Row(y);
        for (int x = 0; x < width; ++x) {
            if (object->bitsPerPixel == 1)
                out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? internal::WhitePixel : internal::BlackPixel;
            else
                out[x] = (Pixel{row[x * 3 + 2]} << 16) | (Pixel{row[x * 3 + 1]} << 8) | row[x * 3];
        }
    }
    return rows * rowBytes;
}

// Writes lines starting at startScan, counted from the DIB's bottom, into the bitmap. Returns the
// number of lines, or 0 when the bitmap, bits or layout are missing or startScan is past the last
// row. A null hdc is accepted, and palette indexes then come from the default palette.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage)
{
    BitmapObject* object = Lookup<BitmapObject>(bitmap);
    DeviceContext* dc = LookupDC(hdc);
    std::optional<DibLayout> layout = Layout(info, usage, dc);
    if (!object || !bits || !layout || startScan >= static_cast<UINT>(layout->height))
        return 0;
    // Example: height 100, startScan 90 and scanLines 20 give 10 lines.
    int lines = static_cast<int>(std::min<UINT>(scanLines, layout->height - startScan));
    Surface& target = object->surface;
    // Decoding straight into the bitmap needs a colour target at least as wide as the DIB, which
    // is DecodeInto's precondition. Otherwise a full-size image is decoded and copied, cut to the
    // target's width, and reduced by ToMono for a monochrome target.
    if (!target.IsMonochrome() && layout->width <= target.Width()) {
        // Colours as they are: straight into the bitmap's rows.
        DecodeInto(target, bits, *layout, static_cast<int>(startScan), lines);
    } else {
        Surface image = Decode(bits, *layout, static_cast<int>(startScan), lines);
        for (int k = 0; k < lines; ++k) {
            // The same bottom-up to top-down row conversion as DecodeInto; rows below the target's
            // height are skipped.
            int y = layout->height - 1 - (static_cast<int>(startScan) + k);
            if (y >= target.Height())
                continue;
            int width = std::min(layout->width, target.Width());
            const Pixel* in = image.Row(y);
            Pixel* out = target.Row(y);
            for (int x = 0; x < width; ++x)
                out[x] = target.IsMonochrome() ? ToMono(in[x]) : in[x];
        }
    }
    // Records the bitmap handle and scan range once the rows are written.
    if (dc)
        dc->Trace("SetDIBits", bitmap, startScan, scanLines);
    return lines;
}

// A zero biBitCount or null bits makes it fill the header from the bitmap: its own depth when none
// was asked for, its width, a positive height, one plane, uncompressed. Otherwise the caller's bit
// count and height sign are kept. The rows are encoded at the bitmap's own width and height.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage)
{
    const BitmapObject* object = Lookup<BitmapObject>(bitmap);
    if (!object || !info || !LookupDC(hdc) || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const Surface& surface = object->surface;
    if (h.biBitCount == 0 || !bits) {
        if (h.biBitCount == 0)
            h.biBitCount = static_cast<WORD>(object->bitsPerPixel);
        h.biWidth = surface.Width();
        h.biHeight = surface.Height();
        h.biPlanes = 1;
        h.biCompression = BI_RGB;
    }
    int bitCount = h.biBitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return 0;
    // A negative height asks for the rows top first, as SetDIBits reads them;
    // either way the bits hold the lines asked for and nothing beyond.
    const bool topDown = h.biHeight < 0;
    int width = surface.Width(), height = surface.Height();
    std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    // biSizeImage covers the whole bitmap, not only the lines asked for.
    h.biSizeImage = static_cast<DWORD>(stride * height);
    std::vector<RGBQUAD> table;
    if (bitCount <= 8) {
        // Indexed output uses the fixed StandardTable, not a palette. Under DIB_RGB_COLORS the
        // table is copied into bmiColors, which must have room for 2, 16 or 256 entries; under
        // other usages bmiColors is left alone.
        table = StandardTable(bitCount, surface.IsMonochrome());
        if (usage == DIB_RGB_COLORS)
            std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
        h.biClrUsed = 0;
    }
    // With null bits only the header, and the table, are filled, and the bitmap's height is
    // returned.
    if (!bits)
        return height;
    if (startScan >= static_cast<UINT>(height))
        return 0;
    int lines = static_cast<int>(std::min<UINT>(scanLines, height - startScan));
    BYTE* out = static_cast<BYTE*>(bits);
    for (int k = 0; k < lines; ++k) {
        int y = height - 1 - (static_cast<int>(startScan) + k);
        // Example with 3 lines top-down: k 0, the lowest line asked for, is stored at row 2 and k
        // 2 at row 0, so the bits read top first.
        int stored = topDown ? lines - 1 - k : k; // where the row lies in the bits
        EncodeRow(surface.Row(y), width, bitCount, table, out + static_cast<std::size_t>(stored) * stride,
                  stride);
    }
    return lines;
}

// The bitmap takes its size from header and is monochrome only for a monochrome memory context.
// With CBM_INIT, bits and info, SetDIBits fills it from info's format, and the bitmap is deleted
// again when no line is written. A nonzero hdc that names no context fails; a null hdc is
// accepted.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    DeviceContext* dc = LookupDC(hdc);
    if (hdc && !dc)
        return nullptr;
    long height = header->biHeight < 0 ? -static_cast<long>(header->biHeight) : header->biHeight;
    bool monochrome = dc && dc->kind == DcKind::Memory && dc->IsMonochrome();
    HBITMAP bitmap = NewBitmap(header->biWidth, static_cast<int>(height), monochrome);
    if (bitmap && (init & CBM_INIT) && bits && info &&
        SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

// Draws a DIB rectangle at x, y without stretching, when bits hold only lines startScan onward.
// Returns the number of lines supplied, even when none of them falls inside the source rectangle.
int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int xSource, int ySource, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !dc->Target() || !bits)
        return 0;
    std::optional<DibLayout> layout = Layout(info, usage, dc);
    if (!layout || width <= 0 || height <= 0 || startScan >= static_cast<UINT>(layout->height))
        return 0;
    Narrow(x, y, width, height, xSource, ySource);
    dc->Trace("SetDIBitsToDevice", x, y, width, height, xSource, ySource, startScan, scanLines);
    int lines =
        static_cast<int>(std::min<long>(scanLines, std::max<long>(0, layout->height - (long)startScan)));
    Surface image = Decode(bits, *layout, static_cast<int>(startScan), lines);
    // The source rectangle counts its rows from the bottom of the DIB; only
    // the rows supplied are drawn.
    int top = layout->height - (ySource + height);
    int validTop = layout->height - (static_cast<int>(startScan) + lines);
    int validBottom = layout->height - static_cast<int>(startScan);
    Rect from{xSource, std::max(top, validTop), xSource + width, std::min(top + height, validBottom)};
    if (from.IsEmpty())
        return lines;
    // A metafile context records the trimmed source part and its place instead of drawing.
    if (dc->metafile) {
        dc->metafile->StretchedImage(META_STRETCHDIB, SRCCOPY, x, y + (from.top - top), width, from.Height(),
                                     image, from);
        return lines;
    }
    // Only the origin point goes through the mapping; width and the row offsets are used as device
    // pixels without scaling.
    Point at = dc->ToSurface(x, y);
    Rect target{at.x, at.y + (from.top - top), at.x + width, at.y + (from.bottom - top)};
    SourceColours colours;
    // On a monochrome context, Blit reduces source colours by their brightness.
    if (dc->IsMonochrome())
        colours.rule = SourceColours::Rule::ByBrightness;
    Blit(*dc, target, &image, from, false, false, SRCCOPY, colours);
    return lines;
}

// Decodes the whole DIB and blits the source rectangle, scaled, into the destination rectangle.
// Both destination corners go through the mapping, and negative extents mirror the image. Returns
// the DIB's row count.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSource, int ySource, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !dc->Target() || !bits)
        return 0;
    std::optional<DibLayout> layout = Layout(info, usage, dc);
    if (!layout)
        return 0;
    Narrow(x, y, width, height, xSource, ySource, sourceWidth, sourceHeight);
    dc->Trace("StretchDIBits", x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, rop);
    Surface image = Decode(bits, *layout, 0, layout->height);
    Point a = dc->ToSurface(x, y), b = dc->ToSurface(x + width, y + height);
    // Source rows count from the bottom of the DIB.
    int top = layout->height - (ySource + sourceHeight);
    Rect from = Rect{xSource, top, xSource + sourceWidth, top + sourceHeight};
    if (dc->metafile) {
        dc->metafile->StretchedImage(META_STRETCHDIB, rop, x, y, width, height, image, from.Normalized());
        return layout->height;
    }
    // An axis is mirrored when exactly one of the mapped destination and the source is reversed;
    // two reversals cancel. A width of -10 with sourceWidth 10 puts b.x left of a.x, so mirrorX is
    // true.
    bool mirrorX = (b.x < a.x) != (sourceWidth < 0), mirrorY = (b.y < a.y) != (sourceHeight < 0);
    SourceColours colours;
    if (dc->IsMonochrome())
        colours.rule = SourceColours::Rule::ByBrightness;
    Blit(*dc, Rect{a.x, a.y, b.x, b.y}.Normalized(), &image, from.Normalized(), mirrorX, mirrorY, rop,
         colours);
    return layout->height;
}

namespace gdi::internal {

namespace {

// Copies a T from offset only when all sizeof(T) bytes lie within bytes, and otherwise returns
// false with value untouched. The check subtracts, so offset + sizeof(T) is never computed and
// cannot overflow.
template <class T> bool ReadAt(std::span<const BYTE> bytes, std::size_t offset, T& value)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

// Stores why when error is given and returns none, so that callers can write return Fail(...).
std::optional<PackedDib> Fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

// The bits of an RLE8 or RLE4 bitmap expanded into rows of `stride` bytes,
// the bottom row first: runs of one index (two alternating at four bits),
// and escapes for the end of a line, the end of the bitmap, a jump, and an
// absolute run padded to a word. Pixels outside the bitmap are dropped; data
// that ends without the end of the bitmap keeps what was read. None when an
// escape's data runs past the end.
static std::optional<std::vector<BYTE>> ExpandRle(std::span<const BYTE> in, int width, int height,
                                                  int bitCount, std::size_t stride)
{
    // The output starts at zero, so skipped pixels and unreached rows hold index 0; y counts from
    // the bottom row, which is stored first.
    std::vector<BYTE> out(stride * static_cast<std::size_t>(height), 0);
    // put drops any pixel outside width × height; at 4 bits it replaces only its own nibble of the
    // shared byte.
    auto put = [&](int x, int y, BYTE index) {
        if (x < 0 || x >= width || y < 0 || y >= height)
            return;
        BYTE* row = out.data() + static_cast<std::size_t>(y) * stride;
        if (bitCount == 8)
            row[x] = index;
        else
            row[x / 2] = static_cast<BYTE>(x % 2 ? (row[x / 2] & 0xF0) | (index & 0x0F)
                                                 : (row[x / 2] & 0x0F) | (index << 4));
    };
    // For nibble k of a pair, even k takes the high half and odd k the low, so a run of 5 with
    // pair 0x12 gives 1, 2, 1, 2, 1.
    auto nibble = [](BYTE pair, int k) { return static_cast<BYTE>(k % 2 ? pair & 0x0F : pair >> 4); };
    int x = 0, y = 0;
    std::size_t i = 0;
    // Each record needs two bytes; a lone trailing byte is ignored and the rows read so far are
    // returned.
    while (i + 1 < in.size()) {
        BYTE count = in[i], value = in[i + 1];
        i += 2;
        if (count) {
            for (int k = 0; k < count; ++k)
                put(x++, y, bitCount == 8 ? value : nibble(value, k));
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return out;
        // The next two bytes are the x and y offsets; both are unsigned, so a jump only moves
        // right and up.
        case 2: // a jump right and up
            if (i + 1 >= in.size())
                return std::nullopt;
            x += in[i];
            y += in[i + 1];
            i += 2;
            break;
        default: { // an absolute run
            // In an absolute run, value pixels follow, packed two per byte at 4 bits. For example,
            // 5 pixels at 4 bits use 3 bytes.
            std::size_t used = bitCount == 8 ? value : (value + 1u) / 2;
            if (i + used > in.size())
                return std::nullopt;
            for (int k = 0; k < value; ++k)
                put(x++, y, bitCount == 8 ? in[i + static_cast<std::size_t>(k)] : nibble(in[i + k / 2u], k));
            // The bytes used are rounded up to an even count, 3 becoming 4, so the next record
            // starts on a word boundary.
            i += (used + 1) & ~std::size_t{1};
            break;
        }
        }
    }
    return out;
}

// Parses the bytes of a bitmap file into a packed DIB with an info header, a positive height, no
// compression, an RGBQUAD table of biClrUsed entries, and bottom-up rows. Core headers, top-down
// files and RLE4 or RLE8 data are converted to that form. Each failure returns none with a reason
// in error.
std::optional<PackedDib> PackedDib::FromFileBytes(std::span<const BYTE> bytes, std::string* error)
{
    BITMAPFILEHEADER file;
    // The type word must match the bitmap file signature.
    if (!ReadAt(bytes, 0, file) || file.bfType != 0x4D42)
        return Fail(error, "not a bitmap file");
    DWORD headerSize = 0;
    if (!ReadAt(bytes, sizeof file, headerSize))
        return Fail(error, "truncated bitmap header");
    BITMAPINFOHEADER h{};
    // The header kind is told by its size field alone. The core size selects the short format,
    // with its own small fields and 3-byte table entries. Sizes from the info header's up to 1024
    // are read as an info header, with any extra bytes skipped.
    bool core = headerSize == sizeof(BITMAPCOREHEADER);
    if (core) {
        BITMAPCOREHEADER c;
        if (!ReadAt(bytes, sizeof file, c))
            return Fail(error, "truncated bitmap header");
        h = BITMAPINFOHEADER{
            sizeof(BITMAPINFOHEADER), c.bcWidth, c.bcHeight, c.bcPlanes, c.bcBitCount, BI_RGB, 0, 0, 0, 0, 0};
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) && headerSize <= 1024) {
        if (!ReadAt(bytes, sizeof file, h))
            return Fail(error, "truncated bitmap header");
    } else {
        return Fail(error, "unknown bitmap header");
    }
    bool rle = (h.biCompression == BI_RLE8 && h.biBitCount == 8) ||
               (h.biCompression == BI_RLE4 && h.biBitCount == 4);
    // Compression is accepted only as RLE8 at 8 bits or RLE4 at 4 bits, and only bottom-up.
    if (h.biCompression != BI_RGB && (!rle || h.biHeight < 0))
        return Fail(error, "unsupported compression");
    // Only 1, 4, 8 and 24 bits in one plane are accepted here.
    if (h.biPlanes != 1 ||
        (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24))
        return Fail(error, "unsupported bitmap format");
    long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (!BitmapSizeAllowed(h.biWidth, height))
        return Fail(error, "bad bitmap size");
    std::size_t colours = 0;
    if (h.biBitCount <= 8) {
        // Unlike Layout, a count above the depth's maximum fails here instead of being cut down.
        colours = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
        if (colours > (1u << h.biBitCount))
            return Fail(error, "bad colour count");
    }
    // Core entries are 3 bytes, info entries 4; both start blue, green, red, so the first three
    // bytes copy straight into an RGBQUAD.
    std::size_t entry = core ? 3 : 4;
    std::size_t tableOffset = sizeof file + headerSize;
    if (tableOffset + colours * entry > bytes.size())
        return Fail(error, "truncated colour table");
    std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    std::size_t imageSize = stride * static_cast<std::size_t>(height);
    std::size_t bitsOffset = file.bfOffBits;
    // bfOffBits is used only when it lies between the table's end and the file's end; otherwise
    // the bits are taken to follow the table directly.
    if (bitsOffset < tableOffset + colours * entry || bitsOffset > bytes.size())
        bitsOffset = tableOffset + colours * entry;
    std::optional<std::vector<BYTE>> expanded;
    if (rle) {
        std::span<const BYTE> packed = bytes.subspan(bitsOffset);
        // A nonzero biSizeImage smaller than the rest of the file limits the compressed data.
        if (h.biSizeImage && h.biSizeImage < packed.size())
            packed = packed.first(h.biSizeImage);
        expanded = ExpandRle(packed, h.biWidth, static_cast<int>(height), h.biBitCount, stride);
        if (!expanded)
            return Fail(error, "bad compressed bitmap bits");
    } else if (bytes.size() - bitsOffset < imageSize) {
        return Fail(error, "truncated bitmap bits");
    }

    PackedDib dib;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biHeight = static_cast<LONG>(height);
    h.biClrUsed = static_cast<DWORD>(colours);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(imageSize);
    // At least one table entry's room is kept even at 24 bits, so bmiColors always has storage
    // behind Info().
    dib.m_info.resize(sizeof h + std::max<std::size_t>(colours, 1) * sizeof(RGBQUAD));
    std::memcpy(dib.m_info.data(), &h, sizeof h);
    for (std::size_t i = 0; i < colours; ++i) {
        const BYTE* from = bytes.data() + tableOffset + i * entry;
        RGBQUAD quad{from[0], from[1], from[2], 0};
        std::memcpy(dib.m_info.data() + sizeof h + i * sizeof quad, &quad, sizeof quad);
    }
    dib.m_bits.resize(imageSize);
    const BYTE* source = expanded ? expanded->data() : bytes.data() + bitsOffset;
    bool topDown = false;
    LONG storedHeight;
    // The height's sign is read again from the file because h.biHeight is already positive; offset
    // 8 past the file header is biHeight in an info header. A core header is never treated as
    // top-down.
    ReadAt(bytes, sizeof file + 8, storedHeight);
    topDown = !core && storedHeight < 0;
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        // Top-down rows are reversed so that row 0 of m_bits is the bottom row; RLE data was
        // refused when top-down, so expanded rows are already in that order.
        std::size_t from = topDown ? static_cast<std::size_t>(height) - 1 - row : row;
        std::memcpy(dib.m_bits.data() + row * stride, source + from * stride, stride);
    }
    return dib;
}

// Maps the DOS path to a host path, reads the whole file (at most 512 MiB), and parses it with
// FromFileBytes.
std::optional<PackedDib> PackedDib::ReadFile(std::string_view dosPath, std::string* error)
{
    std::ifstream in(dosfs::HostPath(dosPath), std::ios::binary);
    if (!in)
        return Fail(error, "cannot open the file");
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the size < 0 test catches.
    std::streamoff size = in.tellg();
    if (size < 0 || size > 512ll * 1024 * 1024)
        return Fail(error, "bad file size");
    in.seekg(0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Fail(error, "cannot read the file");
    return FromFileBytes(bytes, error);
}

// Points into m_info, which FromFileBytes filled with the header and the colour table.
const BITMAPINFO* PackedDib::Info() const
{
    return reinterpret_cast<const BITMAPINFO*>(m_info.data());
}

const void* PackedDib::Bits() const
{
    return m_bits.data();
}

int PackedDib::Width() const
{
    return Info()->bmiHeader.biWidth;
}

// Positive for any PackedDib from FromFileBytes, which stores the row count as the height.
int PackedDib::Height() const
{
    return Info()->bmiHeader.biHeight;
}

int PackedDib::BitCount() const
{
    return Info()->bmiHeader.biBitCount;
}

// The surface of a bitmap handle, or null when the handle names no bitmap; the pointer refers into
// the bitmap object itself.
const Surface* SurfaceOfBitmap(HBITMAP bitmap)
{
    const BitmapObject* object = Lookup<BitmapObject>(bitmap);
    return object ? &object->surface : nullptr;
}

} // namespace gdi::internal
