/*
 * Builds Windows metafiles word by word and keeps loaded ones under handles. A MetafileWriter
 * starts with a header-sized gap of zero words and appends one record per recorded call. It also
 * tracks which object handle occupies each slot of the metafile's object table, and Finish fills
 * in the header and appends the end record. Each writer is listed in a process-wide registry while
 * it is alive, so deleting an object writes a delete record into every open metafile.
 * CheckMetafile validates and trims words read from a file, and RegisterMetafile, MetafileWords
 * and ForgetMetafile tie such word vectors to metafile handles.
 */
#include "metafile.h"

#include "win/atomicfile.h"
#include "win/filesystem.h"
#include "win/print.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <unistd.h>
#include <unordered_map>

namespace gdi {

namespace {

// The calls whose records are their arguments in reverse order.
struct PlainRecord {
    // The call name that Record compares against the name it is given.
    std::string_view call;
    WORD function;
    bool wordsOnly; // a double-word argument is written as one word
};

// Record scans this table in order; a call not listed here produces no record from Record.
constexpr PlainRecord PlainRecords[] = {
    {"SetBkColor", META_SETBKCOLOR, false},
    {"SetTextColor", META_SETTEXTCOLOR, false},
    {"SetBkMode", META_SETBKMODE, false},
    {"SetMapMode", META_SETMAPMODE, false},
    {"SetROP2", META_SETROP2, false},
    {"SetPolyFillMode", META_SETPOLYFILLMODE, false},
    {"SetStretchBltMode", META_SETSTRETCHBLTMODE, false},
    {"SetTextCharacterExtra", META_SETTEXTCHAREXTRA, false},
    {"SetTextAlign", META_SETTEXTALIGN, true},
    {"SetTextJustification", META_SETTEXTJUSTIFICATION, false},
    {"SetWindowOrg", META_SETWINDOWORG, false},
    {"SetWindowExt", META_SETWINDOWEXT, false},
    {"SetViewportOrg", META_SETVIEWPORTORG, false},
    {"SetViewportExt", META_SETVIEWPORTEXT, false},
    {"OffsetWindowOrg", META_OFFSETWINDOWORG, false},
    {"OffsetViewportOrg", META_OFFSETVIEWPORTORG, false},
    {"ScaleWindowExt", META_SCALEWINDOWEXT, false},
    {"ScaleViewportExt", META_SCALEVIEWPORTEXT, false},
    {"LineTo", META_LINETO, false},
    {"MoveTo", META_MOVETO, false},
    {"ExcludeClipRect", META_EXCLUDECLIPRECT, false},
    {"IntersectClipRect", META_INTERSECTCLIPRECT, false},
    {"OffsetClipRgn", META_OFFSETCLIPRGN, false},
    {"Arc", META_ARC, false},
    {"Pie", META_PIE, false},
    {"Chord", META_CHORD, false},
    {"Ellipse", META_ELLIPSE, false},
    {"Rectangle", META_RECTANGLE, false},
    {"RoundRect", META_ROUNDRECT, false},
    {"PatBlt", META_PATBLT, false},
    {"SaveDC", META_SAVEDC, false},
    {"RestoreDC", META_RESTOREDC, false},
    {"SetPixel", META_SETPIXEL, false},
    {"FloodFill", META_FLOODFILL, false},
    {"ExtFloodFill", META_EXTFLOODFILL, false},
    {"RealizePalette", META_REALIZEPALETTE, false},
};

std::vector<MetafileWriter*>& OpenWriters()
{
    // Never deleted, so writers destroyed during static destruction can still remove themselves.
    static auto* writers = new std::vector<MetafileWriter*>;
    return *writers;
}

WORD Low(DWORD value)
{
    return static_cast<WORD>(value & 0xFFFF);
}
WORD High(DWORD value)
{
    return static_cast<WORD>(value >> 16);
}

// Bytes packed two to a word, the first in the low byte, padded with zero.
void AppendBytes(std::vector<WORD>& words, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    for (std::size_t i = 0; i < size; i += 2)
        words.push_back(static_cast<WORD>(bytes[i] | (i + 1 < size ? bytes[i + 1] << 8 : 0)));
}

// The pixels of a rectangle of a surface as a packed 24-bit DIB (header
// and bottom-up rows); pixels outside the surface are black.
std::vector<BYTE> DibOf(const Surface& image, const Rect& from)
{
    // Each row is rounded up to a multiple of four bytes; a width of 5 pixels needs 15 bytes and
    // gets 16.
    int width = std::max(from.Width(), 0), height = std::max(from.Height(), 0);
    std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
    std::vector<BYTE> dib(sizeof header + header.biSizeImage, 0);
    std::memcpy(dib.data(), &header, sizeof header);
    for (int row = 0; row < height; ++row) {
        // DIB rows run bottom-up, so row 0 holds the surface's row from.bottom - 1.
        int y = from.bottom - 1 - row;
        BYTE* line = dib.data() + sizeof header + static_cast<std::size_t>(row) * stride;
        for (int column = 0; column < width; ++column) {
            int x = from.left + column;
            internal::Pixel pixel = image.Contains(x, y) ? image.At(x, y) : internal::BlackPixel;
            // The pixel's three low bytes are stored in order, lowest first.
            line[column * 3] = static_cast<BYTE>(pixel & 0xFF);
            line[column * 3 + 1] = static_cast<BYTE>((pixel >> 8) & 0xFF);
            line[column * 3 + 2] = static_cast<BYTE>((pixel >> 16) & 0xFF);
        }
    }
    return dib;
}

} // namespace

MetafileWriter::MetafileWriter(std::string fileName)
    : m_fileName(std::move(fileName)), m_words(MetaHeaderWords, WORD{0})
{
    // Registration lets NotifyObjectDeleted reach this writer; the destructor removes it.
    OpenWriters().push_back(this);
}

MetafileWriter::~MetafileWriter()
{
    auto& writers = OpenWriters();
    writers.erase(std::remove(writers.begin(), writers.end(), this), writers.end());
}

void MetafileWriter::Record(std::string_view call, std::span<const MetaArgument> arguments)
{
    for (const PlainRecord& plain : PlainRecords) {
        if (call != plain.call)
            continue;
        std::vector<WORD> parameters;
        // Arguments are written last to first. Any Kind::Other argument abandons the whole record.
        // A double word is written low word then high word, unless the call is marked words-only.
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
            if (it->kind == MetaArgument::Kind::Other)
                return;
            parameters.push_back(Low(it->value));
            if (it->kind == MetaArgument::Kind::DoubleWord && !plain.wordsOnly)
                parameters.push_back(High(it->value));
        }
        Write(plain.function, parameters);
        return;
    }
}

void MetafileWriter::Write(WORD function, std::span<const WORD> parameters)
{
    // A record's size counts its own header words. A record that would take the body past
    // MaxMetafileWords is silently dropped.
    DWORD size = static_cast<DWORD>(MetaRecordHeaderWords + parameters.size());
    if (m_words.size() - MetaHeaderWords + size > MaxMetafileWords)
        return;
    m_words.push_back(Low(size));
    m_words.push_back(High(size));
    m_words.push_back(function);
    m_words.insert(m_words.end(), parameters.begin(), parameters.end());
    // The largest record size goes into the header that Finish writes.
    m_maxRecord = std::max(m_maxRecord, size);
}

void MetafileWriter::Escape(WORD escape, std::span<const BYTE> data)
{
    // The escape number and the byte count come first, followed by the bytes packed two to a word.
    std::vector<WORD> parameters{escape, static_cast<WORD>(data.size())};
    AppendBytes(parameters, data.data(), data.size());
    Write(META_ESCAPE, parameters);
}

void MetafileWriter::BrushOrigin(int x, int y)
{
    // The comment is the tag, then x and y as 16-bit values, each with its low byte first.
    BYTE comment[BrushOriginCommentSize];
    std::memcpy(comment, BrushOriginTag, sizeof BrushOriginTag);
    for (int i = 0; i < 2; ++i) {
        auto value = static_cast<WORD>(i == 0 ? x : y);
        comment[sizeof BrushOriginTag + 2 * i] = static_cast<BYTE>(value & 0xFF);
        comment[sizeof BrushOriginTag + 2 * i + 1] = static_cast<BYTE>(value >> 8);
    }
    Escape(MFCOMMENT, comment);
}

// The slot index is the handle's position in the object table, or -1 when it has none.
int MetafileWriter::SlotOf(WORD handle) const
{
    auto it = std::find(m_slots.begin(), m_slots.end(), handle);
    return it == m_slots.end() ? -1 : static_cast<int>(it - m_slots.begin());
}

// Writes a creation record for a pen, brush, font or palette and gives the handle a slot. Any
// other handle returns -1 and writes nothing.
int MetafileWriter::CreateRecord(WORD handle)
{
    std::vector<WORD> p;
    WORD function = 0;
    if (const PenObject* pen = Lookup<PenObject>(handle)) {
        function = META_CREATEPENINDIRECT;
        // The pen's width is written as the x of a point whose y is 0, and the colour follows as
        // low word then high word.
        p = {static_cast<WORD>(pen->style), static_cast<WORD>(pen->width), 0, Low(pen->colour),
             High(pen->colour)};
    } else if (const BrushObject* brush = Lookup<BrushObject>(handle)) {
        if (brush->pattern) {
            // The pattern as a 24-bit device-independent bitmap.
            function = META_DIBCREATEPATTERNBRUSH;
            const Surface& pattern = *brush->pattern;
            std::vector<BYTE> dib = DibOf(pattern, Rect{0, 0, pattern.Width(), pattern.Height()});
            p = {static_cast<WORD>(BS_DIBPATTERN), static_cast<WORD>(DIB_RGB_COLORS)};
            AppendBytes(p, dib.data(), dib.size());
        } else {
            function = META_CREATEBRUSHINDIRECT;
            p = {static_cast<WORD>(brush->style), Low(brush->colour), High(brush->colour),
                 static_cast<WORD>(brush->hatch)};
        }
    } else if (const FontObject* font = Lookup<FontObject>(handle)) {
        function = META_CREATEFONTINDIRECT;
        AppendBytes(p, &font->logFont, sizeof font->logFont);
    } else if (const PaletteObject* palette = Lookup<PaletteObject>(handle)) {
        function = META_CREATEPALETTE;
        // The palette record holds the version word 0x300, the entry count and then the raw
        // entries.
        p = {0x300, static_cast<WORD>(palette->entries.size())};
        AppendBytes(p, palette->entries.data(), palette->entries.size() * sizeof(PALETTEENTRY));
    } else {
        return -1;
    }
    Write(function, p);
    return FreeSlot(handle);
}

// The lowest free object index, now taken by `handle`.
int MetafileWriter::FreeSlot(WORD handle)
{
    // A slot holding 0 is free, so handle 0 can never be given a slot of its own.
    auto free = std::find(m_slots.begin(), m_slots.end(), WORD{0});
    if (free != m_slots.end()) {
        *free = handle;
        return static_cast<int>(free - m_slots.begin());
    }
    m_slots.push_back(handle);
    return static_cast<int>(m_slots.size() - 1);
}

void MetafileWriter::RegionCall(WORD function, const Region& region, WORD brush, std::span<const WORD> more)
{
    // The region object: a header, then each band with its spans' edges
    // counted before and after them.
    Rect bounds = region.Bounds();
    std::vector<WORD> scans;
    WORD maxScan = 0;
    for (const Region::Band& band : region.Bands()) {
        // Each band is written as its edge count, top, bottom, two edges per span, and the count
        // again. For example, a band with two spans takes 8 words.
        WORD count = static_cast<WORD>(band.spans.size() * 2);
        maxScan = std::max(maxScan, count);
        scans.insert(scans.end(), {count, static_cast<WORD>(band.top), static_cast<WORD>(band.bottom)});
        for (const Span& span : band.spans)
            scans.insert(scans.end(), {static_cast<WORD>(span.left), static_cast<WORD>(span.right)});
        scans.push_back(count);
    }
    // The byte size covers the 11 header words plus the bands and is capped at 0xFFFF.
    WORD sizeInBytes = static_cast<WORD>(std::min<std::size_t>((11 + scans.size()) * 2, 0xFFFF));
    std::vector<WORD> p{0,
                        6,
                        0,
                        0,
                        sizeInBytes,
                        static_cast<WORD>(region.Bands().size()),
                        maxScan,
                        static_cast<WORD>(bounds.left),
                        static_cast<WORD>(bounds.top),
                        static_cast<WORD>(bounds.right),
                        static_cast<WORD>(bounds.bottom)};
    p.insert(p.end(), scans.begin(), scans.end());
    Write(META_CREATEREGION, p);
    // A region has no handle of its own here: its index is taken by a
    // value no handle has.
    int slot = FreeSlot(0xFFFF);
    std::vector<WORD> call{static_cast<WORD>(slot)};
    // A brush of 0 means the call takes no brush; otherwise the brush gets a creation record first
    // if it has no slot yet.
    if (brush) {
        int brushSlot = SlotOf(brush);
        if (brushSlot < 0)
            brushSlot = CreateRecord(brush);
        call.push_back(static_cast<WORD>(brushSlot));
    }
    call.insert(call.end(), more.begin(), more.end());
    Write(function, call);
    WORD index = static_cast<WORD>(slot);
    // The region is deleted right after its single use, and its slot is freed for reuse.
    Write(META_DELETEOBJECT, std::span<const WORD>(&index, 1));
    m_slots[static_cast<std::size_t>(slot)] = 0;
}

void MetafileWriter::Select(WORD handle)
{
    SelectBy(META_SELECTOBJECT, handle);
}

void MetafileWriter::SelectPalette(WORD handle)
{
    SelectBy(META_SELECTPALETTE, handle);
}

void MetafileWriter::SelectBy(WORD function, WORD handle)
{
    // The first selection of a handle creates its record; a handle CreateRecord does not know
    // selects nothing.
    int slot = SlotOf(handle);
    if (slot < 0)
        slot = CreateRecord(handle);
    if (slot >= 0) {
        WORD index = static_cast<WORD>(slot);
        Write(function, std::span<const WORD>(&index, 1));
    }
}

// Only handles that hold a slot in this writer get a delete record, after which the slot is free
// again.
void MetafileWriter::Deleted(WORD handle)
{
    int slot = SlotOf(handle);
    if (slot < 0)
        return;
    WORD index = static_cast<WORD>(slot);
    Write(META_DELETEOBJECT, std::span<const WORD>(&index, 1));
    m_slots[static_cast<std::size_t>(slot)] = 0;
}

void MetafileWriter::TextOut(int x, int y, std::string_view text)
{
    // The record is the text length, then the text padded to whole words, then y and x.
    std::vector<WORD> p{static_cast<WORD>(text.size())};
    AppendBytes(p, text.data(), text.size());
    p.push_back(static_cast<WORD>(y));
    p.push_back(static_cast<WORD>(x));
    Write(META_TEXTOUT, p);
}

void MetafileWriter::ExtTextOut(int x, int y, UINT options, const RECT* rect, std::string_view text,
                                const int* widths)
{
    // The rectangle is written only with ETO_OPAQUE or ETO_CLIPPED; when widths are given, one
    // follows per character after the text.
    std::vector<WORD> p{static_cast<WORD>(y), static_cast<WORD>(x), static_cast<WORD>(text.size()),
                        static_cast<WORD>(options)};
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        for (std::int16_t v : {rect->left, rect->top, rect->right, rect->bottom})
            p.push_back(static_cast<WORD>(v));
    }
    AppendBytes(p, text.data(), text.size());
    if (widths)
        for (std::size_t i = 0; i < text.size(); ++i)
            p.push_back(static_cast<WORD>(widths[i]));
    Write(META_EXTTEXTOUT, p);
}

void MetafileWriter::Poly(WORD function, const POINT* points, int count)
{
    std::vector<WORD> p{static_cast<WORD>(count)};
    for (int i = 0; i < count; ++i) {
        p.push_back(static_cast<WORD>(points[i].x));
        p.push_back(static_cast<WORD>(points[i].y));
    }
    Write(function, p);
}

void MetafileWriter::PolyPolygon(const POINT* points, const int* counts, int polygons)
{
    // A single polygon is written as a plain polygon record.
    if (polygons == 1) {
        Poly(META_POLYGON, points, counts[0]);
        return;
    }
    std::vector<WORD> p{static_cast<WORD>(polygons)};
    // The counts come first; `total` is their sum, and that many points are then read from the
    // flat array.
    long total = 0;
    for (int i = 0; i < polygons; ++i) {
        p.push_back(static_cast<WORD>(counts[i]));
        total += counts[i];
    }
    for (long i = 0; i < total; ++i) {
        p.push_back(static_cast<WORD>(points[i].x));
        p.push_back(static_cast<WORD>(points[i].y));
    }
    Write(META_POLYPOLYGON, p);
}

void MetafileWriter::StretchedImage(WORD function, DWORD rop, int x, int y, int width, int height,
                                    const Surface& image, const Rect& from)
{
    Rect area = from.Normalized();
    // An area whose pixel count exceeds the metafile word limit is not recorded at all.
    if (static_cast<long long>(area.Width()) * area.Height() > MaxMetafileWords)
        return;
    std::vector<WORD> p{Low(rop), High(rop)};
    if (function == META_STRETCHDIB)
        p.push_back(static_cast<WORD>(DIB_RGB_COLORS));
    // The source offsets are 0 because the DIB holds only the area, and the destination follows as
    // height, width, y, x.
    for (int v : {area.Height(), area.Width(), 0, 0, height, width, y, x})
        p.push_back(static_cast<WORD>(v));
    std::vector<BYTE> dib = DibOf(image, area);
    AppendBytes(p, dib.data(), dib.size());
    Write(function, p);
}

void MetafileWriter::FillWithBrush(WORD brush, WORD currentBrush, int x, int y, int width, int height,
                                   DWORD rop)
{
    // A different brush is selected only for this fill, and the current one is selected back
    // afterwards.
    if (brush != currentBrush)
        Select(brush);
    const WORD p[] = {Low(rop),
                      High(rop),
                      static_cast<WORD>(height),
                      static_cast<WORD>(width),
                      static_cast<WORD>(y),
                      static_cast<WORD>(x)};
    Write(META_PATBLT, p);
    if (brush != currentBrush)
        Select(currentBrush);
}

std::vector<WORD> MetafileWriter::Finish(WORD type)
{
    // The size includes the three words of the end record appended below, and the largest record
    // is reported as at least 3 words.
    DWORD size = static_cast<DWORD>(m_words.size() + MetaRecordHeaderWords);
    const WORD header[MetaHeaderWords] = {type,
                                          MetaHeaderWords,
                                          0x300,
                                          Low(size),
                                          High(size),
                                          static_cast<WORD>(m_slots.size()),
                                          Low(std::max<DWORD>(m_maxRecord, 3)),
                                          High(std::max<DWORD>(m_maxRecord, 3)),
                                          0};
    // The header overwrites the zero words reserved by the constructor.
    std::copy(std::begin(header), std::end(header), m_words.begin());
    m_words.insert(m_words.end(), {3, 0, META_EOF});
    // The words are moved out of the writer.
    return std::move(m_words);
}

void NotifyObjectDeleted(WORD handle)
{
    // Every open writer receives the deletion, so no metafile keeps a slot for a handle that is
    // gone.
    for (MetafileWriter* writer : OpenWriters())
        writer->Deleted(handle);
}

std::optional<std::vector<WORD>> CheckMetafile(std::span<const BYTE> bytes, std::string* error)
{
    auto fail = [&](const char* why) -> std::optional<std::vector<WORD>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() < sizeof(METAHEADER))
        return fail("too short for a metafile header");
    METAHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // The type must be 1 or 2, the header size must match, and the version must be 0x300 or 0x100.
    if ((header.mtType != 1 && header.mtType != 2) || header.mtHeaderSize != MetaHeaderWords ||
        (header.mtVersion != 0x300 && header.mtVersion != 0x100))
        return fail("not a metafile header");
    DWORD total = header.mtSize;
    // mtSize counts words. It must cover the header and at least one record, stay within the
    // limit, and fit in the bytes given.
    if (total < MetaHeaderWords + MetaRecordHeaderWords || total > MaxMetafileWords ||
        total * 2ull > bytes.size())
        return fail("the metafile's size does not match its bytes");
    auto word = [&](DWORD at) { return static_cast<WORD>(bytes[at * 2] | (bytes[at * 2 + 1] << 8)); };
    DWORD position = MetaHeaderWords;
    DWORD largest = 0;
    // Records are walked by their sizes up to the first end record, and anything after that record
    // is ignored.
    while (position + MetaRecordHeaderWords <= total) {
        DWORD size = word(position) | static_cast<DWORD>(word(position + 1)) << 16;
        if (size < MetaRecordHeaderWords || size > total - position)
            return fail("a record's size runs outside the metafile");
        largest = std::max(largest, size);
        // The words are trimmed to end just after the end record, and the header's size and
        // largest-record fields are rewritten to match. For example, a 9-word header followed only
        // by a 3-word end record gives 12 words.
        if (word(position + 2) == META_EOF) {
            DWORD end = position + size;
            std::vector<WORD> words(end);
            for (DWORD i = 0; i < end; ++i)
                words[i] = word(i);
            words[3] = Low(end);
            words[4] = High(end);
            words[6] = Low(largest);
            words[7] = High(largest);
            return words;
        }
        position += size;
    }
    return fail("the metafile has no end record");
}

namespace {

std::unordered_map<WORD, std::unique_ptr<std::vector<WORD>>>& Metafiles()
{
    static auto* metafiles = new std::unordered_map<WORD, std::unique_ptr<std::vector<WORD>>>;
    return *metafiles;
}

} // namespace

HMETAFILE RegisterMetafile(std::vector<WORD> words)
{
    auto object = std::make_unique<std::vector<WORD>>(std::move(words));
    // Handle 0 means allocation failed; the vector is then freed when `object` goes out of scope.
    WORD handle = handles::Allocate(handles::Kind::Metafile, object.get());
    if (handle == 0)
        return nullptr;
    // The map owns the vector, while the handle table holds only its address.
    Metafiles()[handle] = std::move(object);
    return HMETAFILE(handle);
}

const std::vector<WORD>* MetafileWords(HMETAFILE metafile)
{
    return static_cast<const std::vector<WORD>*>(handles::Lookup(metafile.value(), handles::Kind::Metafile));
}

bool ForgetMetafile(HMETAFILE metafile)
{
    auto it = Metafiles().find(metafile.value());
    if (it == Metafiles().end())
        return false;
    // The handle is freed before the vector is destroyed, so the table never points at a freed
    // vector.
    handles::Free(metafile.value());
    Metafiles().erase(it);
    return true;
}

std::optional<std::vector<BYTE>> ReadWholeFile(std::string_view dosPath)
{
    std::ifstream in(dosfs::HostPath(dosPath), std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // Files larger than twice the word limit plus 64 bytes are refused before anything is read.
    if (size < 0 || size > static_cast<std::streamoff>(MaxMetafileWords) * 2 + 64)
        return std::nullopt;
    in.seekg(0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

bool WriteWholeFile(std::string_view dosPath, std::span<const BYTE> bytes)
{
    // Succeeds only when the atomic whole-file write returns 0.
    return hostfs::AtomicFile::WriteWhole(dosfs::HostPath(dosPath), bytes.data(), bytes.size()) == 0;
}

} // namespace gdi
