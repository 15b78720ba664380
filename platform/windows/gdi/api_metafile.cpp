// Metafiles: recording, playing record by record, files and memory.
#include "metafile.h"

#include "win/gdi.h"
#include "win/gdiinternal.h"
#include "win/memory.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <utility>

using namespace gdi;

namespace {

// A record's parameters, read within its size whatever the caller put there.
class Parameters {
public:
    explicit Parameters(const METARECORD* record)
    {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
        DWORD size = 0;
        std::memcpy(&size, bytes, sizeof size);
        std::memcpy(&function, bytes + 4, sizeof function);
        m_bytes = bytes + 6;
        m_count = size >= MetaRecordHeaderWords
                      ? std::min<DWORD>(size - MetaRecordHeaderWords, MaxMetafileWords)
                      : 0;
    }

    WORD function = 0;
    DWORD Count() const { return m_count; }
    WORD Word(DWORD i) const
    {
        if (i >= m_count)
            return 0;
        return static_cast<WORD>(m_bytes[i * 2] | (m_bytes[i * 2 + 1] << 8));
    }
    int Int(DWORD i) const { return static_cast<std::int16_t>(Word(i)); }
    DWORD Double(DWORD i) const { return Word(i) | static_cast<DWORD>(Word(i + 1)) << 16; }
    // `size` bytes from word `i`, when the record holds them.
    const BYTE* Bytes(DWORD i, std::size_t size) const
    {
        return i <= m_count && size <= (m_count - i) * 2ull ? m_bytes + i * 2 : nullptr;
    }
    std::vector<POINT> Points(DWORD i, int count) const
    {
        std::vector<POINT> points;
        if (count < 0 || i + 2ull * count > m_count)
            return points;
        for (int k = 0; k < count; ++k)
            points.push_back(POINT{static_cast<std::int16_t>(Int(i + 2 * k)),
                                   static_cast<std::int16_t>(Int(i + 2 * k + 1))});
        return points;
    }

private:
    const BYTE* m_bytes = nullptr;
    DWORD m_count = 0;
};

bool IsCreation(WORD function)
{
    switch (function) {
    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION:
        return true;
    default:
        return false;
    }
}

HGDIOBJ CreateObjectOf(const Parameters& p)
{
    switch (p.function) {
    case META_CREATEPENINDIRECT:
        return CreatePen(p.Word(0), p.Int(1), p.Double(3));
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH brush{p.Word(0), p.Double(1), static_cast<std::int16_t>(p.Int(3))};
        if (brush.lbStyle == BS_SOLID || brush.lbStyle == BS_NULL || brush.lbStyle == BS_HATCHED)
            return CreateBrushIndirect(&brush);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        LOGFONT font{};
        std::size_t size = std::min<std::size_t>(sizeof font, p.Count() * 2);
        if (const BYTE* bytes = p.Bytes(0, size))
            std::memcpy(&font, bytes, size);
        font.lfFaceName[LF_FACESIZE - 1] = 0;
        return CreateFontIndirect(&font);
    }
    case META_DIBCREATEPATTERNBRUSH: {
        std::size_t size = p.Count() > 2 ? (p.Count() - 2) * 2 : 0;
        const BYTE* dib = p.Bytes(2, size);
        HGLOBAL block = dib && size >= sizeof(BITMAPINFOHEADER)
                            ? GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size))
                            : HGLOBAL();
        if (!block)
            break;
        std::memcpy(GlobalLock(block), dib, size);
        GlobalUnlock(block);
        HBRUSH brush = CreateDIBPatternBrush(block, p.Word(1));
        GlobalFree(block);
        if (brush)
            return brush;
        break;
    }
    case META_CREATEPALETTE: {
        WORD count = p.Word(1);
        const BYTE* entries = p.Bytes(2, count * sizeof(PALETTEENTRY));
        if (!entries || count == 0)
            break;
        std::vector<BYTE> record(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
        LOGPALETTE header{0x300, count, {}};
        std::memcpy(record.data(), &header, sizeof header);
        std::memcpy(record.data() + offsetof(LOGPALETTE, palPalEntry), entries, count * sizeof(PALETTEENTRY));
        if (HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(record.data())))
            return palette;
        break;
    }
    case META_CREATEREGION: {
        // Bands of spans after an 11-word header; each band counts its
        // span edges before and after them.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        int bands = p.Int(5);
        DWORD at = 11;
        for (int band = 0; band < bands && at + 3 <= p.Count(); ++band) {
            int edges = p.Int(at);
            if (edges < 0 || edges % 2 != 0 || at + 4 + static_cast<DWORD>(edges) > p.Count())
                break;
            int top = p.Int(at + 1), bottom = p.Int(at + 2);
            for (int i = 0; i < edges; i += 2) {
                HRGN span = CreateRectRgn(p.Int(at + 3 + i), top, p.Int(at + 4 + i), bottom);
                CombineRgn(region, region, span, RGN_OR);
                DeleteObject(span);
            }
            at += 4 + static_cast<DWORD>(edges);
        }
        return region;
    }
    default:
        break;
    }
    // An object this player does not make still takes its index, so that
    // the indexes after it stay right: an empty region stands in.
    return CreateRectRgn(0, 0, 0, 0);
}

void PlayText(HDC dc, const Parameters& p, bool extended)
{
    if (!extended) {
        int count = std::max(p.Int(0), 0);
        DWORD words = (static_cast<DWORD>(count) + 1) / 2;
        const BYTE* text = p.Bytes(1, static_cast<std::size_t>(count));
        if (!text || p.Count() < 3 + words)
            return;
        TextOut(dc, p.Int(2 + words), p.Int(1 + words), reinterpret_cast<const char*>(text), count);
        return;
    }
    int y = p.Int(0), x = p.Int(1);
    int count = std::max(p.Int(2), 0);
    UINT options = p.Word(3);
    DWORD at = 4;
    RECT rect{};
    bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (hasRect) {
        rect = RECT{static_cast<std::int16_t>(p.Int(4)), static_cast<std::int16_t>(p.Int(5)),
                    static_cast<std::int16_t>(p.Int(6)), static_cast<std::int16_t>(p.Int(7))};
        at = 8;
    }
    const BYTE* text = p.Bytes(at, static_cast<std::size_t>(count));
    if (!text && count > 0)
        return;
    DWORD widthsAt = at + (static_cast<DWORD>(count) + 1) / 2;
    std::vector<int> widths;
    if (count > 0 && p.Count() >= widthsAt + count)
        for (int i = 0; i < count; ++i)
            widths.push_back(p.Int(widthsAt + i));
    ExtTextOut(dc, x, y, options, hasRect ? &rect : nullptr, reinterpret_cast<const char*>(text),
               static_cast<UINT>(count), widths.empty() ? nullptr : widths.data());
}

// Draws a bitmap a record carries from word `at`: the bitmap is checked as
// a bitmap file's content would be.
void PlayBitmap(HDC dc, const Parameters& p, DWORD at, int x, int y, int width, int height, int xSource,
                int ySource, int sourceWidth, int sourceHeight, DWORD rop)
{
    if (p.Count() <= at)
        return;
    std::size_t size = (p.Count() - at) * 2ull;
    const BYTE* dib = p.Bytes(at, size);
    if (!dib)
        return;
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof file + size), 0, 0, 0};
    std::vector<BYTE> bytes(sizeof file);
    std::memcpy(bytes.data(), &file, sizeof file);
    bytes.insert(bytes.end(), dib, dib + size);
    auto packed = internal::PackedDib::FromFileBytes(bytes);
    if (!packed)
        return;
    StretchDIBits(dc, x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, packed->Bits(),
                  packed->Info(), DIB_RGB_COLORS, rop);
}

// The object table a metafile fills as it plays: an array of its real size
// that callers see through the one-element HANDLETABLE record. The table
// pointer handed out is the array's own, so reading it back as the array
// reaches every slot.
class HandleTable {
public:
    explicit HandleTable(WORD objects) : m_slots(std::max<std::size_t>(objects, 1)) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    ~HandleTable()
    {
        for (HGDIOBJ& object : m_slots)
            if (object)
                DeleteObject(std::exchange(object, HGDIOBJ()));
    }
    HANDLETABLE* Record() { return reinterpret_cast<HANDLETABLE*>(m_slots.data()); }

private:
    std::vector<HGDIOBJ> m_slots;
};

static_assert(offsetof(HANDLETABLE, objectHandle) == 0 && sizeof(HANDLETABLE) == sizeof(HGDIOBJ));

// The slots of a table `HandleTable` handed out.
std::span<HGDIOBJ> SlotsOf(HANDLETABLE* table, UINT objects)
{
    return table ? std::span<HGDIOBJ>(reinterpret_cast<HGDIOBJ*>(table), objects) : std::span<HGDIOBJ>();
}

// One record at a time, copied into storage aligned for any field of any
// record (the words of a metafile sit at every even address), at least as
// large as METARECORD so that `rdParm[0]` can be read even when a record has
// no parameters. A callback may change the copy; the metafile stays as it is.
class RecordCopy {
public:
    explicit RecordCopy(std::size_t largestWords) { m_storage.reserve(Bytes(largestWords)); }

    METARECORD* Hold(std::span<const WORD> record)
    {
        m_storage.assign(Bytes(record.size()), std::byte{0});
        std::memcpy(m_storage.data(), record.data(), record.size_bytes());
        return std::launder(reinterpret_cast<METARECORD*>(m_storage.data()));
    }

private:
    static std::size_t Bytes(std::size_t words) { return std::max(words * 2, sizeof(METARECORD)); }
    // Memory from the default allocator is aligned for any fundamental type.
    std::vector<std::byte> m_storage;
};

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(std::max_align_t));

// Plays a metafile's records through `each`; the objects the records make
// are deleted afterwards and the context's own objects selected again.
template <class Each> BOOL Walk(HDC hdc, HMETAFILE metafile, Each&& each)
{
    DeviceContext* dc = LookupDC(hdc);
    const std::vector<WORD>* stored = MetafileWords(metafile);
    if (!dc || !stored)
        return FALSE;
    // A callback may delete the metafile it is enumerating.
    const std::vector<WORD> words = *stored;
    WORD objects = words[5];
    HandleTable table(objects);
    // The header's largest record, believed only as far as the metafile goes.
    RecordCopy copy(std::min<std::size_t>(words[6] | static_cast<std::size_t>(words[7]) << 16, words.size()));
    HGDIOBJ pen(dc->state.pen ? dc->state.pen->handle : WORD{0});
    HGDIOBJ brush(dc->state.brush ? dc->state.brush->handle : WORD{0});
    HGDIOBJ font(dc->state.font ? dc->state.font->handle : WORD{0});
    HPALETTE palette(dc->state.palette ? dc->state.palette->handle : WORD{0});
    BOOL result = TRUE;
    for (std::size_t at = MetaHeaderWords; at + MetaRecordHeaderWords <= words.size();) {
        DWORD size = words[at] | static_cast<DWORD>(words[at + 1]) << 16;
        if (words[at + 2] == META_EOF || size < MetaRecordHeaderWords)
            break;
        std::size_t held = std::min<std::size_t>(size, words.size() - at);
        if (!each(table.Record(), copy.Hold(std::span(words).subspan(at, held)), objects)) {
            result = FALSE;
            break;
        }
        at += size;
    }
    for (HGDIOBJ object : {pen, brush, font})
        if (object)
            SelectObject(hdc, object);
    if (palette)
        SelectPalette(hdc, palette, FALSE);
    return result;
}

// The slot of a record's object index, when the table has one.
HGDIOBJ* SlotAt(std::span<HGDIOBJ> slots, WORD index)
{
    return index < slots.size() ? &slots[index] : nullptr;
}

// Each family of records below plays the records it knows, answering what
// PlayMetaFileRecord does, and answers nothing for the others.

// Objects: made into the first free slot of the table, selected and deleted.
std::optional<BOOL> PlayObjectRecord(HDC hdc, const Parameters& p, std::span<HGDIOBJ> slots)
{
    if (IsCreation(p.function)) {
        HGDIOBJ object = CreateObjectOf(p);
        for (HGDIOBJ& free : slots)
            if (!free) {
                free = object;
                return TRUE;
            }
        DeleteObject(object);
        return FALSE;
    }
    switch (p.function) {
    case META_SELECTOBJECT:
        if (HGDIOBJ* object = SlotAt(slots, p.Word(0)); object && *object)
            SelectObject(hdc, *object);
        break;
    case META_SELECTPALETTE:
        if (HGDIOBJ* object = SlotAt(slots, p.Word(0)); object && *object)
            SelectPalette(hdc, HPALETTE(*object), FALSE);
        break;
    case META_DELETEOBJECT:
        if (HGDIOBJ* object = SlotAt(slots, p.Word(0)); object && *object)
            DeleteObject(std::exchange(*object, HGDIOBJ()));
        break;
    case META_REALIZEPALETTE:
        RealizePalette(hdc);
        break;
    default:
        return std::nullopt;
    }
    return TRUE;
}

// The context's colours, modes and text settings, saved and restored.
std::optional<BOOL> PlayAttributeRecord(HDC hdc, const Parameters& p, std::span<HGDIOBJ>)
{
    switch (p.function) {
    case META_SETBKCOLOR:
        SetBkColor(hdc, p.Double(0));
        break;
    case META_SETTEXTCOLOR:
        SetTextColor(hdc, p.Double(0));
        break;
    case META_SETBKMODE:
        SetBkMode(hdc, p.Int(0));
        break;
    case META_SETROP2:
        SetROP2(hdc, p.Int(0));
        break;
    case META_SETPOLYFILLMODE:
        SetPolyFillMode(hdc, p.Int(0));
        break;
    case META_SETSTRETCHBLTMODE:
        SetStretchBltMode(hdc, p.Int(0));
        break;
    case META_SETTEXTCHAREXTRA:
        SetTextCharacterExtra(hdc, p.Int(0));
        break;
    case META_SETTEXTALIGN:
        SetTextAlign(hdc, p.Word(0));
        break;
    case META_SETTEXTJUSTIFICATION:
        SetTextJustification(hdc, p.Int(1), p.Int(0));
        break;
    case META_SAVEDC:
        SaveDC(hdc);
        break;
    case META_RESTOREDC:
        RestoreDC(hdc, p.Int(0));
        break;
    default:
        return std::nullopt;
    }
    return TRUE;
}

// The mapping from the metafile's coordinates to the device's.
std::optional<BOOL> PlayMappingRecord(HDC hdc, const Parameters& p, std::span<HGDIOBJ>)
{
    switch (p.function) {
    case META_SETMAPMODE:
        SetMapMode(hdc, p.Int(0));
        break;
    case META_SETWINDOWORG:
        SetWindowOrg(hdc, p.Int(1), p.Int(0));
        break;
    case META_SETWINDOWEXT:
        SetWindowExt(hdc, p.Int(1), p.Int(0));
        break;
    case META_SETVIEWPORTORG:
        SetViewportOrg(hdc, p.Int(1), p.Int(0));
        break;
    case META_SETVIEWPORTEXT:
        SetViewportExt(hdc, p.Int(1), p.Int(0));
        break;
    case META_OFFSETWINDOWORG:
        OffsetWindowOrg(hdc, p.Int(1), p.Int(0));
        break;
    case META_OFFSETVIEWPORTORG:
        OffsetViewportOrg(hdc, p.Int(1), p.Int(0));
        break;
    case META_SCALEWINDOWEXT:
        ScaleWindowExt(hdc, p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_SCALEVIEWPORTEXT:
        ScaleViewportExt(hdc, p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    default:
        return std::nullopt;
    }
    return TRUE;
}

// The clipping region.
std::optional<BOOL> PlayClippingRecord(HDC hdc, const Parameters& p, std::span<HGDIOBJ> slots)
{
    switch (p.function) {
    case META_EXCLUDECLIPRECT:
        ExcludeClipRect(hdc, p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_INTERSECTCLIPRECT:
        IntersectClipRect(hdc, p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_OFFSETCLIPRGN:
        OffsetClipRgn(hdc, p.Int(1), p.Int(0));
        break;
    case META_SELECTCLIPREGION: {
        // An index that names no region selects none.
        HGDIOBJ* region = SlotAt(slots, p.Word(0));
        SelectClipRgn(hdc, region ? HRGN(*region) : HRGN());
        break;
    }
    default:
        return std::nullopt;
    }
    return TRUE;
}

void PlayPolyPolygon(HDC hdc, const Parameters& p)
{
    int polygons = p.Int(0);
    if (polygons <= 0 || static_cast<DWORD>(polygons) >= p.Count())
        return;
    std::vector<int> counts;
    long total = 0;
    for (int i = 0; i < polygons; ++i) {
        counts.push_back(p.Int(1 + static_cast<DWORD>(i)));
        total += std::max(counts.back(), 0);
    }
    std::vector<POINT> points = p.Points(1 + static_cast<DWORD>(polygons), static_cast<int>(total));
    if (points.size() == static_cast<std::size_t>(total) && total > 0)
        PolyPolygon(hdc, points.data(), counts.data(), polygons);
}

// Lines, shapes, pixels and fills.
std::optional<BOOL> PlayFigureRecord(HDC hdc, const Parameters& p, std::span<HGDIOBJ>)
{
    switch (p.function) {
    case META_LINETO:
        LineTo(hdc, p.Int(1), p.Int(0));
        break;
    case META_MOVETO:
        MoveTo(hdc, p.Int(1), p.Int(0));
        break;
    case META_ARC:
        Arc(hdc, p.Int(7), p.Int(6), p.Int(5), p.Int(4), p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_PIE:
        Pie(hdc, p.Int(7), p.Int(6), p.Int(5), p.Int(4), p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_CHORD:
        Chord(hdc, p.Int(7), p.Int(6), p.Int(5), p.Int(4), p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_ELLIPSE:
        Ellipse(hdc, p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_RECTANGLE:
        Rectangle(hdc, p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_ROUNDRECT:
        RoundRect(hdc, p.Int(5), p.Int(4), p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_PATBLT:
        PatBlt(hdc, p.Int(5), p.Int(4), p.Int(3), p.Int(2), p.Double(0));
        break;
    case META_SETPIXEL:
        SetPixel(hdc, p.Int(3), p.Int(2), p.Double(0));
        break;
    case META_FLOODFILL:
        FloodFill(hdc, p.Int(3), p.Int(2), p.Double(0));
        break;
    case META_EXTFLOODFILL:
        ExtFloodFill(hdc, p.Int(4), p.Int(3), p.Double(1), p.Word(0));
        break;
    case META_POLYGON:
    case META_POLYLINE: {
        std::vector<POINT> points = p.Points(1, p.Int(0));
        if (points.empty())
            break;
        int count = static_cast<int>(points.size());
        p.function == META_POLYGON ? Polygon(hdc, points.data(), count) : Polyline(hdc, points.data(), count);
        break;
    }
    case META_POLYPOLYGON:
        PlayPolyPolygon(hdc, p);
        break;
    default:
        return std::nullopt;
    }
    return TRUE;
}

// Regions of the object table, filled, framed, inverted and painted.
std::optional<BOOL> PlayRegionRecord(HDC hdc, const Parameters& p, std::span<HGDIOBJ> slots)
{
    switch (p.function) {
    case META_FILLREGION:
        if (HGDIOBJ* region = SlotAt(slots, p.Word(0)), *brush = SlotAt(slots, p.Word(1)); region && brush)
            FillRgn(hdc, HRGN(*region), HBRUSH(*brush));
        break;
    case META_FRAMEREGION:
        if (HGDIOBJ* region = SlotAt(slots, p.Word(0)), *brush = SlotAt(slots, p.Word(1)); region && brush)
            FrameRgn(hdc, HRGN(*region), HBRUSH(*brush), p.Int(3), p.Int(2));
        break;
    case META_INVERTREGION:
        if (HGDIOBJ* region = SlotAt(slots, p.Word(0)))
            InvertRgn(hdc, HRGN(*region));
        break;
    case META_PAINTREGION:
        if (HGDIOBJ* region = SlotAt(slots, p.Word(0)))
            PaintRgn(hdc, HRGN(*region));
        break;
    default:
        return std::nullopt;
    }
    return TRUE;
}

// Bitmaps and text the records carry.
std::optional<BOOL> PlayPictureRecord(HDC hdc, const Parameters& p, std::span<HGDIOBJ>)
{
    switch (p.function) {
    case META_DIBSTRETCHBLT:
        PlayBitmap(hdc, p, 10, p.Int(9), p.Int(8), p.Int(7), p.Int(6), p.Int(5), p.Int(4), p.Int(3), p.Int(2),
                   p.Double(0));
        break;
    case META_STRETCHDIB:
        PlayBitmap(hdc, p, 11, p.Int(10), p.Int(9), p.Int(8), p.Int(7), p.Int(6), p.Int(5), p.Int(4),
                   p.Int(3), p.Double(0));
        break;
    case META_DIBBITBLT:
        PlayBitmap(hdc, p, 8, p.Int(7), p.Int(6), p.Int(5), p.Int(4), p.Int(3), p.Int(2), p.Int(5), p.Int(4),
                   p.Double(0));
        break;
    case META_TEXTOUT:
        PlayText(hdc, p, false);
        break;
    case META_EXTTEXTOUT:
        PlayText(hdc, p, true);
        break;
    default:
        return std::nullopt;
    }
    return TRUE;
}

// Escapes to the device, and the comments that carry the brush origin.
std::optional<BOOL> PlayEscapeRecord(HDC hdc, const Parameters& p, std::span<HGDIOBJ>)
{
    if (p.function != META_ESCAPE)
        return std::nullopt;
    WORD escape = p.Word(0), count = p.Word(1);
    const BYTE* data = p.Bytes(2, count);
    if (!data)
        return TRUE;
    if (escape != MFCOMMENT) {
        Escape(hdc, escape, count, reinterpret_cast<LPCSTR>(data), nullptr);
        return TRUE;
    }
    // A comment is passed over, unless it carries the brush origin:
    // that point is in the metafile's coordinates, so the pattern lines
    // up with the figures drawn around it on any device.
    if (count == BrushOriginCommentSize && std::memcmp(data, BrushOriginTag, sizeof BrushOriginTag) == 0) {
        POINT origin{static_cast<std::int16_t>(p.Int(6)), static_cast<std::int16_t>(p.Int(7))};
        LPtoDP(hdc, &origin, 1);
        SetBrushOrg(hdc, origin.x, origin.y);
    }
    return TRUE;
}

} // namespace

HDC CreateMetaFile(LPCSTR fileName)
{
    DeviceContext* dc = NewDC(DcKind::Metafile);
    if (!dc)
        return nullptr;
    dc->metafile = std::make_unique<MetafileWriter>(fileName ? fileName : "");
    return HDC(dc->handle);
}

HMETAFILE CloseMetaFile(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !dc->metafile)
        return nullptr;
    std::unique_ptr<MetafileWriter> writer = std::move(dc->metafile);
    DeleteDC(hdc);
    bool onDisk = !writer->FileName().empty();
    std::vector<WORD> words = writer->Finish(onDisk ? 2 : 1);
    if (onDisk && !WriteWholeFile(writer->FileName(), BytesOf(words)))
        return nullptr;
    return RegisterMetafile(std::move(words));
}

BOOL DeleteMetaFile(HMETAFILE metafile)
{
    return ForgetMetafile(metafile) ? TRUE : FALSE;
}

HMETAFILE GetMetaFile(LPCSTR fileName)
{
    if (!fileName)
        return nullptr;
    auto bytes = ReadWholeFile(fileName);
    if (!bytes)
        return nullptr;
    std::span<const BYTE> content(*bytes);
    DWORD key = 0;
    if (content.size() >= sizeof key)
        std::memcpy(&key, content.data(), sizeof key);
    if (key == PLACEABLE_KEY)
        content = content.size() > sizeof(PLACEABLEMETAHEADER) ? content.subspan(sizeof(PLACEABLEMETAHEADER))
                                                               : std::span<const BYTE>();
    auto words = CheckMetafile(content);
    return words ? RegisterMetafile(std::move(*words)) : HMETAFILE();
}

HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR fileName)
{
    const std::vector<WORD>* words = MetafileWords(metafile);
    if (!words)
        return nullptr;
    std::vector<WORD> copy = *words;
    copy[0] = fileName ? 2 : 1;
    if (fileName && !WriteWholeFile(fileName, BytesOf(copy)))
        return nullptr;
    return RegisterMetafile(std::move(copy));
}

BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, UINT objects)
{
    if (!LookupDC(hdc) || !record)
        return FALSE;
    Parameters p(record);
    std::span<HGDIOBJ> slots = SlotsOf(table, objects);
    // Every record goes to the one family that plays it; records this
    // player does not draw are passed over.
    std::optional<BOOL> played;
    auto ask = [&](auto family) { return (played = family(hdc, p, slots)).has_value(); };
    if (ask(PlayObjectRecord) || ask(PlayAttributeRecord) || ask(PlayMappingRecord) ||
        ask(PlayClippingRecord) || ask(PlayFigureRecord) || ask(PlayRegionRecord) || ask(PlayPictureRecord) ||
        ask(PlayEscapeRecord))
        return *played;
    return TRUE;
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile)
{
    return Walk(hdc, metafile, [&](HANDLETABLE* table, METARECORD* record, int objects) {
        PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
        return true;
    });
}

BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data)
{
    if (!proc)
        return FALSE;
    return Walk(hdc, metafile, [&](HANDLETABLE* table, METARECORD* record, int objects) {
        return proc(hdc, table, record, objects, data) != 0;
    });
}

HGLOBAL GetMetaFileBits(HMETAFILE metafile)
{
    const std::vector<WORD>* words = MetafileWords(metafile);
    if (!words)
        return nullptr;
    std::span<const BYTE> bytes = BytesOf(*words);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    ForgetMetafile(metafile);
    return block;
}

HMETAFILE SetMetaFileBits(HGLOBAL bits)
{
    const void* data = GlobalLock(bits);
    if (!data)
        return nullptr;
    auto words = CheckMetafile(std::span<const BYTE>(static_cast<const BYTE*>(data), GlobalSize(bits)));
    GlobalUnlock(bits);
    if (!words)
        return nullptr;
    HMETAFILE metafile = RegisterMetafile(std::move(*words));
    if (metafile)
        GlobalFree(bits);
    return metafile;
}

namespace gdi::internal {

HMETAFILE ReadPlaceableMetaFile(std::string_view dosPath, PLACEABLEMETAHEADER* header, std::string* error)
{
    auto bytes = ReadWholeFile(dosPath);
    if (!bytes) {
        if (error)
            *error = "cannot read the file";
        return nullptr;
    }
    PLACEABLEMETAHEADER placeable{};
    std::span<const BYTE> content(*bytes);
    if (content.size() >= sizeof placeable) {
        std::memcpy(&placeable, content.data(), sizeof placeable);
        if (placeable.key == PLACEABLE_KEY)
            content = content.subspan(sizeof placeable);
        else
            placeable = PLACEABLEMETAHEADER{};
    }
    auto words = CheckMetafile(content, error);
    if (!words)
        return nullptr;
    if (header)
        *header = placeable;
    return RegisterMetafile(std::move(*words));
}

WORD PlaceableChecksum(const PLACEABLEMETAHEADER& header)
{
    BYTE bytes[sizeof header];
    std::memcpy(bytes, &header, sizeof header);
    WORD sum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        sum ^= static_cast<WORD>(bytes[i] | (bytes[i + 1] << 8));
    return sum;
}

BOOL WritePlaceableMetaFile(HMETAFILE metafile, const RECT& bounds, WORD unitsPerInch,
                            std::string_view dosPath)
{
    const std::vector<WORD>* words = MetafileWords(metafile);
    if (!words || unitsPerInch == 0)
        return FALSE;
    PLACEABLEMETAHEADER header{};
    header.key = PLACEABLE_KEY;
    header.bbox = bounds;
    header.inch = unitsPerInch;
    header.checksum = PlaceableChecksum(header);
    std::vector<BYTE> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::vector<WORD> body = *words;
    body[0] = 2; // as a file
    std::span<const BYTE> content = BytesOf(body);
    bytes.insert(bytes.end(), content.begin(), content.end());
    return WriteWholeFile(dosPath, bytes) ? TRUE : FALSE;
}

} // namespace gdi::internal
