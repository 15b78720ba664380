// Metafiles: recorded as the standard records, played back pixel for pixel,
// enumerated through a callback that may change them, kept in files.
#include "Canvas.h"
#include "harness/scratch.h"

#include "win/filesystem.h"
#include "win/memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// A picture using the calls pictures use, in a 200 x 100 window whose
// extent the caller chooses.
void Draw(HDC dc, int windowWidth, int windowHeight)
{
    // Window extent is the caller's and viewport extent is fixed at 200 x 100, so a 100 x 50
    // window doubles every coordinate and a 200 x 100 window maps one to one.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, windowWidth, windowHeight);
    SetViewportExt(dc, 200, 100);
    HPEN pen = CreatePen(PS_DASH, 1, Blue);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, Red);
    HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    HGDIOBJ oldFont = SelectObject(dc, font);
    Rectangle(dc, 5, 5, 60, 40);
    Ellipse(dc, 70, 5, 120, 45);
    const POINT triangle[] = {Pt(130, 40), Pt(160, 5), Pt(190, 40)};
    Polygon(dc, triangle, 3);
    // The dashed pen is put back out of the context before it is deleted, so the shapes after this
    // point use the context's earlier pen.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    MoveToEx(dc, 5, 95, nullptr);
    LineTo(dc, 195, 50);
    const POINT zigzag[] = {Pt(5, 50), Pt(20, 60), Pt(35, 50), Pt(50, 60)};
    Polyline(dc, zigzag, 4);
    Pie(dc, 60, 50, 100, 90, 100, 70, 80, 50);
    RECT band = Rc(105, 50, 140, 60);
    FillRect(dc, &band, HBRUSH(GetStockObject(GRAY_BRUSH)));
    SetTextColor(dc, Green);
    SetBkColor(dc, RGB(255, 255, 0));
    TextOut(dc, 105, 62, "Zone 1", 6);
    SetBkMode(dc, TRANSPARENT);
    RECT label = Rc(140, 45, 198, 98);
    DrawText(dc, "North wall U 0.35", -1, &label, DT_WORDBREAK | DT_CENTER);
    RECT box = Rc(105, 80, 135, 95);
    ExtTextOut(dc, 106, 81, ETO_OPAQUE | ETO_CLIPPED, &box, "Roof area", 9, nullptr);
    SetPixel(dc, 2, 2, Red);
    // A bitmap drawn stretched.
    HDC display = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(display, 16, 16);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 16, 16, WHITENESS);
    // Drawn with the memory context's own default pen and brush, not the objects selected into dc.
    Ellipse(memory, 0, 0, 16, 12);
    StretchBlt(dc, 2, 62, 24, 30, memory, 0, 0, 16, 16, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(display);
    // The hatch brush and the font stay selected through the text and the bitmap, and are put back
    // before they are deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    DeleteObject(hatch);
    DeleteObject(font);
}

// With no file name the metafile is kept in memory; with one it is written to that path, and the
// returned handle refers to it either way.
HMETAFILE Record(int windowWidth, int windowHeight, const char* file = nullptr)
{
    HDC dc = CreateMetaFile(file);
    Draw(dc, windowWidth, windowHeight);
    return CloseMetaFile(dc);
}

// GetMetaFileBits gives up the handle it is passed, so the bytes are taken from a memory copy and
// the caller's metafile stays usable; the copy's block is freed here once its bytes are copied
// out.
std::vector<BYTE> BitsOf(HMETAFILE metafile)
{
    HMETAFILE copy = CopyMetaFile(metafile, nullptr);
    HGLOBAL bits = GetMetaFileBits(copy);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(bits));
    std::vector<BYTE> bytes(data, data + GlobalSize(bits));
    GlobalUnlock(bits);
    GlobalFree(bits);
    return bytes;
}

HMETAFILE FromBytes(const std::vector<BYTE>& bytes)
{
    // At least one byte is asked for, so even the empty case yields a block for SetMetaFileBits to
    // refuse.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::max<std::size_t>(bytes.size(), 1)));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    // On success the metafile takes the block; only a refused block is still the caller's to free.
    HMETAFILE metafile = SetMetaFileBits(block);
    if (!metafile)
        GlobalFree(block);
    return metafile;
}

// Draws on a canvas, and records the same drawing and plays it on another:
// the two must be equal pixel for pixel.
template <class Drawing> void ExpectPlaysAsDrawn(Drawing&& draw, int width, int height)
{
    // draw runs twice, once straight onto a canvas and once into the recording, so it must make
    // and free every object it uses and leave nothing behind between runs.
    Canvas direct(width, height), played(width, height);
    draw(direct.dc);
    HDC recording = CreateMetaFile(nullptr);
    draw(recording);
    HMETAFILE metafile = CloseMetaFile(recording);
    EXPECT_TRUE(PlayMetaFile(played.dc, metafile));
    EXPECT_EQ(played.Pixels(), direct.Pixels()) << played.Picture() << direct.Picture();
    DeleteMetaFile(metafile);
}

// A file of a temporary directory as programs name it, through drive Z.
std::string OnDriveZ(const harness::TemporaryDirectory& directory, const char* name)
{
    return "Z:" + directory.File(name);
}

} // namespace

TEST(Metafiles, PlayedBackEqualsTheDirectDrawing)
{
    Canvas direct(200, 100), played(200, 100);
    Draw(direct.dc, 200, 100);
    HMETAFILE metafile = Record(200, 100);
    ASSERT_TRUE(metafile);
    EXPECT_TRUE(PlayMetaFile(played.dc, metafile));
    EXPECT_EQ(played.Pixels(), direct.Pixels()) << played.Picture() << direct.Picture();
    // The objects the metafile made are gone; the context keeps its own.
    EXPECT_EQ(HGDIOBJ(SelectObject(played.dc, GetStockObject(BLACK_PEN))), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteMetaFile(metafile));
    // A second delete of the same handle fails.
    EXPECT_FALSE(DeleteMetaFile(metafile));
}

TEST(Metafiles, BitmapsTravelInTheirRecords)
{
    Canvas source(12, 10);
    Selected<HBRUSH> brush(source.dc, CreateHatchBrush(HS_CROSS, Blue));
    Ellipse(source.dc, 0, 0, 12, 10);
    BITMAPINFO info{};
    // A 4 x 2 bitmap of 24 bits: each row is 12 bytes, already a multiple of four, so rows have no
    // padding, and a positive height makes the first row of bits the bottom one.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const BYTE bits[2][12] = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0},
                              {255, 255, 255, 0, 0, 0, 9, 9, 9, 90, 90, 90}};
    auto draw = [&](HDC dc) {
        BitBlt(dc, 3, 4, 12, 10, source.dc, 0, 0, SRCCOPY);
        // DSTINVERT uses no source, so a null source context is passed.
        BitBlt(dc, 20, 4, 5, 5, nullptr, 0, 0, DSTINVERT);
        SetDIBitsToDevice(dc, 30, 20, 4, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS);
        StretchDIBits(dc, 20, 20, 8, 6, 0, 0, 4, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    };
    ExpectPlaysAsDrawn(draw, 40, 30);
}

TEST(Metafiles, RegionsAreWrittenWithEachCallThatUsesThem)
{
    auto draw = [](HDC dc) {
        // Both regions are changed after they are first used, so each call that takes a region has
        // to record the region as it stands at that call.
        HRGN ring = CreateEllipticRgn(2, 2, 30, 30);
        HRGN hole = CreateRectRgn(10, 10, 20, 20);
        CombineRgn(ring, ring, hole, RGN_DIFF);
        HBRUSH red = CreateSolidBrush(Red);
        FillRgn(dc, ring, red);
        FrameRgn(dc, hole, HBRUSH(GetStockObject(BLACK_BRUSH)), 2, 1);
        OffsetRgn(hole, 25, 0);
        InvertRgn(dc, hole);
        // The clip region lasts only between SaveDC and RestoreDC, so PaintRgn after it draws
        // unclipped.
        SaveDC(dc);
        SelectClipRgn(dc, ring);
        PatBlt(dc, 0, 0, 60, 40, PATINVERT);
        RestoreDC(dc, -1);
        OffsetRgn(ring, 28, 8);
        PaintRgn(dc, ring);
        DeleteObject(ring);
        DeleteObject(hole);
        DeleteObject(red);
    };
    ExpectPlaysAsDrawn(draw, 60, 40);
}

TEST(Metafiles, AnEnumeratingCallbackRescalesTheWindowExtent)
{
    Canvas direct(200, 100), played(200, 100);
    // A 100 x 50 window on the fixed 200 x 100 viewport doubles the picture; the recording uses
    // 200 x 100, and the callback halves its window extent to reach the same pixels.
    Draw(direct.dc, 100, 50); // twice the size
    HMETAFILE metafile = Record(200, 100);
    int records = 0;
    struct Context {
        int* records;
    } context{&records};
    EXPECT_TRUE(EnumMetaFile(
        played.dc, metafile,
        [](HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
            // Every record is counted, including the window-extent one the callback replaces.
            ++*reinterpret_cast<Context*>(data)->records;
            if (record->rdFunction == META_SETWINDOWEXT) {
                // The record holds y first, then x.
                SetWindowExt(dc, record->rdParm[1] / 2, record->rdParm[0] / 2);
                // A nonzero result lets the enumeration go on; the record itself is not played.
                return 1;
            }
            return static_cast<int>(PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects)));
        },
        reinterpret_cast<LPARAM>(&context)));
    EXPECT_GT(records, 20);
    EXPECT_EQ(played.Pixels(), direct.Pixels()) << played.Picture() << direct.Picture();

    int seen = 0;
    EXPECT_FALSE(EnumMetaFile(
        played.dc, metafile,
        [](HDC, HANDLETABLE*, METARECORD*, int, LPARAM data) {
            // The first two calls return 1 and the third returns 0, so exactly three records are
            // seen and EnumMetaFile reports failure.
            return ++*reinterpret_cast<int*>(data) < 3 ? 1 : 0;
        },
        reinterpret_cast<LPARAM>(&seen)));
    EXPECT_EQ(seen, 3) << "a zero result stops the enumeration";
    DeleteMetaFile(metafile);
}

TEST(Metafiles, CallbacksGetAlignedRecordsAndTheWholeObjectTable)
{
    HMETAFILE metafile = Record(200, 100);
    struct Seen {
        int records = 0, misaligned = 0, objects = 0, filled = 0;
        DWORD words = 0;
    } seen;
    EXPECT_TRUE(EnumMetaFile(
        Canvas(200, 100).dc, metafile,
        [](HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
            auto& seen = *reinterpret_cast<Seen*>(data);
            ++seen.records;
            // Counts records whose address is not a multiple of the strictest fundamental
            // alignment.
            if (reinterpret_cast<std::uintptr_t>(record) % alignof(std::max_align_t) != 0)
                ++seen.misaligned;
            // A callback reads the size as the double word it is; with the
            // sanitizers' alignment check a record at an odd word aborts here.
            seen.words += *reinterpret_cast<const DWORD*>(record);
            seen.objects = objects;
            BOOL played = PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
            int filled = 0;
            // Counts the filled slots of the handle table after this record plays; the maximum
            // over all records is kept.
            for (int i = 0; i < objects; ++i)
                filled += table->objectHandle[i] ? 1 : 0;
            seen.filled = std::max(seen.filled, filled);
            return static_cast<int>(played);
        },
        reinterpret_cast<LPARAM>(&seen)));
    EXPECT_GT(seen.records, 20);
    EXPECT_EQ(seen.misaligned, 0);
    std::vector<BYTE> bytes = BitsOf(metafile);
    std::vector<WORD> words(bytes.size() / 2);
    std::memcpy(words.data(), bytes.data(), words.size() * 2);
    // The sum of all record sizes, in words, equals the metafile's words less the 9-word header
    // and the 3-word end record.
    EXPECT_EQ(seen.words, words.size() - 9 - 3) << "every record but the end, whole";
    // Header word 5 must equal the object count the callback is given.
    EXPECT_EQ(seen.objects, words[5]);
    EXPECT_GE(seen.objects, 3);
    // At some point during playback every slot in the handle table holds an object.
    EXPECT_EQ(seen.filled, seen.objects) << "every slot of the table is there to fill";
}

TEST(Metafiles, RecordsKeepTheStandardLayout)
{
    HDC dc = CreateMetaFile(nullptr);
    Rectangle(dc, 1, 2, 3, 4);
    SetBkColor(dc, RGB(1, 2, 3));
    TextOut(dc, 7, 8, "abc", 3);
    // The same stock pen is selected twice: the expected words show one create-pen record and two
    // selections of index 0.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(NULL_PEN));
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
    // Nothing is recorded for GetDeviceCaps; it only reports that the context is a metafile.
    std::vector<BYTE> bytes = BitsOf(CloseMetaFile(dc));
    std::vector<WORD> words(bytes.size() / 2);
    std::memcpy(words.data(), bytes.data(), words.size() * 2);
    // clang-format off
    const std::vector<WORD> expected = {
        1, 9, 0x300, static_cast<WORD>(words.size()), 0, 1, 8, 0, 0, // header
        7, 0, 0x041B, 4, 3, 2, 1,                                    // Rectangle, reversed
        5, 0, 0x0201, 0x0201, 0x0003,                                // SetBkColor
        8, 0, 0x0521, 3, 'a' | 'b' << 8, 'c', 8, 7,                  // TextOut
        8, 0, 0x02FA, PS_NULL, 0, 0, 0, 0,                           // the pen, made once
        4, 0, 0x012D, 0,                                             // and selected by index
        4, 0, 0x012D, 0,
        3, 0, 0,                                                     // the end
    };
    // clang-format on
    EXPECT_EQ(words, expected);
}

TEST(Metafiles, MalformedBitsAreRefused)
{
    HDC dc = CreateMetaFile(nullptr);
    Rectangle(dc, 1, 2, 3, 4);
    const std::vector<BYTE> good = BitsOf(CloseMetaFile(dc));
    // Header of 9 words, Rectangle record of 7 and end record of 3, which gives 18, 14 and 6
    // bytes.
    ASSERT_EQ(good.size(), 18u + 14u + 6u);
    struct Case {
        const char* name;
        std::size_t at; // a byte to change, or the size to cut to when `value` < 0
        int value;
    };
    // Byte offsets follow that layout: the header ends at 18, the Rectangle record's size starts
    // at 18 and its function word sits at 22 and 23, so a cut to 32 drops just the end record.
    const Case cases[] = {
        {"empty", 0, -1},
        {"cut in the header", 10, -1},
        {"cut in a record", 24, -1},
        {"no end record", 32, -1},
        {"a strange type", 0, 7},
        {"a strange header size", 2, 10},
        {"a strange version", 5, 0x05},
        {"a size larger than the bytes", 6, 0x40},
        {"a size beyond any memory", 9, 0xFF},
        {"a record of no size", 18, 0},
        {"a record of two words", 18, 2},
        {"a record larger than the metafile", 20, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the good bytes and changes a single thing.
        std::vector<BYTE> bad = good;
        if (c.value < 0)
            bad.resize(c.at);
        else
            bad[c.at] = static_cast<BYTE>(c.value);
        EXPECT_FALSE(FromBytes(bad));
    }
    // Records whose counts overrun their parameters are passed over when played.
    std::vector<BYTE> overrun = good;
    // Little-endian, so the function word becomes 0x0324 while the record keeps the four parameter
    // words of the Rectangle; four points would need eight.
    overrun[22] = 0x24; // Rectangle becomes a polygon of 4 points in 4 words
    overrun[23] = 0x03;
    HMETAFILE metafile = FromBytes(overrun);
    ASSERT_TRUE(metafile);
    Canvas canvas(10, 10);
    EXPECT_TRUE(PlayMetaFile(canvas.dc, metafile));
    // Nothing is drawn: the canvas matches a new blank one.
    EXPECT_EQ(canvas.Picture(), Canvas(10, 10).Picture());
    DeleteMetaFile(metafile);
}

TEST(Metafiles, RecordsWhoseCountsLieArePassedOver)
{
    // One record between a header and the end record, played on a canvas.
    auto play = [](WORD function, std::vector<WORD> parameters) {
        // A 9-word header: its size word (index 3) is filled in below, the high size word stays 0
        // and word 5, the object count, is 4.
        std::vector<WORD> words{1, 9, 0x300, 0, 0, 4, 0, 0, 0};
        // Record size in words counts the 2-word size and the function word as well as the
        // parameters.
        DWORD size = static_cast<DWORD>(3 + parameters.size());
        words.insert(words.end(), {static_cast<WORD>(size), static_cast<WORD>(size >> 16), function});
        words.insert(words.end(), parameters.begin(), parameters.end());
        words.insert(words.end(), {3, 0, 0});
        // Total size in words: 9 for the header, the record, and 3 for the end record.
        words[3] = static_cast<WORD>(words.size());
        std::vector<BYTE> bytes(words.size() * 2);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        HMETAFILE metafile = FromBytes(bytes);
        Canvas canvas(20, 20);
        // Every case must still play successfully, the record being passed over rather than
        // failing the whole metafile.
        BOOL played = PlayMetaFile(canvas.dc, metafile);
        DeleteMetaFile(metafile);
        return played;
    };
    struct Case {
        const char* name;
        WORD function;
        std::vector<WORD> parameters;
    };
    const Case cases[] = {
        {"text longer than its record", META_TEXTOUT, {1000, 'a', 1, 1}},
        {"negative text length", META_TEXTOUT, {0x8000, 1, 1}},
        {"extended text past its record", META_EXTTEXTOUT, {1, 1, 500, ETO_OPAQUE, 0, 0}},
        {"a polygon of many points", META_POLYGON, {30000, 1, 2, 3, 4}},
        {"polygons counting past the record", META_POLYPOLYGON, {3, 2, 0x7FFF, 2, 1, 1}},
        {"a region of many bands", META_CREATEREGION, {0, 6, 0, 0, 0, 9999, 4, 0, 0, 9, 9, 1000, 0, 5}},
        {"a bitmap cut short", META_DIBSTRETCHBLT, {0x20, 0xCC, 4, 4, 0, 0, 4, 4, 0, 0, 40, 0, 4, 0}},
        {"a bitmap header of no size", META_STRETCHDIB, {0x20, 0xCC, 0, 4, 4, 0, 0, 4, 4, 0, 0, 0, 0}},
        {"a selection beyond the table", META_SELECTOBJECT, {77}},
        {"a deletion of nothing", META_DELETEOBJECT, {2}},
        {"a font record of two words", META_CREATEFONTINDIRECT, {12, 0}},
        {"a record no one knows", 0x0999, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(play(c.function, c.parameters));
    }
}

TEST(Metafiles, BitsGoToGlobalMemoryAndBack)
{
    HMETAFILE metafile = Record(200, 100);
    std::vector<BYTE> bytes = BitsOf(metafile);
    // Called on the caller's handle itself, not a copy, so the handle is used up here.
    HGLOBAL bits = GetMetaFileBits(metafile);
    ASSERT_TRUE(bits);
    EXPECT_FALSE(DeleteMetaFile(metafile)) << "the handle went with its bits";
    // The bits are handed back and become a new handle whose bytes match those taken before.
    HMETAFILE again = SetMetaFileBits(bits);
    ASSERT_TRUE(again);
    EXPECT_EQ(BitsOf(again), bytes);
    Canvas direct(200, 100), played(200, 100);
    Draw(direct.dc, 200, 100);
    PlayMetaFile(played.dc, again);
    EXPECT_EQ(played.Pixels(), direct.Pixels());
    DeleteMetaFile(again);
    // After deletion the handle neither plays nor gives up bits.
    EXPECT_FALSE(PlayMetaFile(played.dc, again));
    EXPECT_FALSE(GetMetaFileBits(again));
}

TEST(Metafiles, FilesWrittenAndReadBackAreIdentical)
{
    harness::TemporaryDirectory directory;
    // Recorded straight to a file, and copied to another.
    HMETAFILE disk = Record(200, 100, OnDriveZ(directory, "PLAN.WMF").c_str());
    ASSERT_TRUE(disk);
    HMETAFILE copied = CopyMetaFile(disk, OnDriveZ(directory, "COPY.WMF").c_str());
    ASSERT_TRUE(copied);
    HMETAFILE read = GetMetaFile(OnDriveZ(directory, "PLAN.WMF").c_str());
    ASSERT_TRUE(read);
    std::vector<BYTE> original = BitsOf(disk);
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    std::vector<char> file = slurp(directory.File("PLAN.WMF"));
    ASSERT_EQ(file.size(), original.size());
    // The type word of a disk metafile is 2, where the memory layout in
    // RecordsKeepTheStandardLayout starts with 1.
    EXPECT_EQ(file[0], 2) << "a file's metafile says it is on disk";
    EXPECT_EQ(BitsOf(read), original);
    EXPECT_EQ(BitsOf(GetMetaFile(OnDriveZ(directory, "COPY.WMF").c_str())), original);

    // A placeable file: its header, then the same metafile.
    RECT bounds = Rc(-100, -50, 2000, 1000);
    // bounds includes negative coordinates to show that they round-trip through the placeable
    // header.
    ASSERT_TRUE(gdi::internal::WritePlaceableMetaFile(read, bounds, 1440, OnDriveZ(directory, "MAP.WMF")));
    PLACEABLEMETAHEADER header{};
    HMETAFILE placeable = gdi::internal::ReadPlaceableMetaFile(OnDriveZ(directory, "MAP.WMF"), &header);
    ASSERT_TRUE(placeable);
    EXPECT_EQ(header.key, PLACEABLE_KEY);
    EXPECT_EQ(header.bbox.left, -100);
    EXPECT_EQ(header.bbox.bottom, 1000);
    EXPECT_EQ(header.inch, 1440);
    EXPECT_EQ(header.checksum, gdi::internal::PlaceableChecksum(header));
    EXPECT_EQ(BitsOf(placeable), original);
    // Writing again from what was read must give a file equal byte for byte to the first one.
    ASSERT_TRUE(gdi::internal::WritePlaceableMetaFile(placeable, header.bbox, header.inch,
                                                      OnDriveZ(directory, "MAP2.WMF")));
    std::vector<char> first = slurp(directory.File("MAP.WMF"));
    // The placeable header takes 22 bytes before the metafile.
    EXPECT_EQ(first.size(), 22 + original.size());
    EXPECT_EQ(first, slurp(directory.File("MAP2.WMF")));
    HMETAFILE plain = GetMetaFile(OnDriveZ(directory, "MAP.WMF").c_str());
    EXPECT_EQ(BitsOf(plain), original) << "the placeable header is skipped";

    // A damaged file is refused, never half read.
    std::ofstream(directory.File("BAD.WMF"), std::ios::binary).write(first.data(), 60);
    std::string error;
    // Refused, with a message placed in error.
    EXPECT_FALSE(gdi::internal::ReadPlaceableMetaFile(OnDriveZ(directory, "BAD.WMF"), &header, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(GetMetaFile(OnDriveZ(directory, "BAD.WMF").c_str()));
    // A file that does not exist is refused too.
    EXPECT_FALSE(GetMetaFile(OnDriveZ(directory, "MISSING.WMF").c_str()));
    // Deletes every handle the test made, both file-backed and memory.
    for (HMETAFILE m : {disk, copied, read, placeable, plain})
        DeleteMetaFile(m);
}

TEST(Metafiles, SelectingNoClipRegionIsRecordedAndPlayed)
{
    auto draw = [](HDC dc) {
        HRGN corner = CreateRectRgn(0, 0, 10, 10);
        SelectClipRgn(dc, corner);
        PatBlt(dc, 0, 0, 30, 20, BLACKNESS);
        // A null region removes clipping, so the second PatBlt, outside the 10 x 10 corner, has to
        // show after playback.
        SelectClipRgn(dc, nullptr);
        PatBlt(dc, 15, 5, 10, 10, BLACKNESS);
        DeleteObject(corner);
    };
    ExpectPlaysAsDrawn(draw, 30, 20);
}

TEST(Metafiles, AFocusRectangleIsRecordedAsTheDrawingItMakes)
{
    auto draw = [](HDC dc) {
        RECT grey = Rc(0, 0, 30, 20);
        FillRect(dc, &grey, HBRUSH(GetStockObject(GRAY_BRUSH)));
        RECT focus = Rc(3, 2, 20, 15), thin = Rc(22, 4, 23, 12);
        // DrawFocusRect inverts its outline over the grey fill; thin is one pixel wide, so both of
        // its long edges fall on the same column.
        DrawFocusRect(dc, &focus);
        DrawFocusRect(dc, &thin);
    };
    ExpectPlaysAsDrawn(draw, 30, 20);
}

// The brush origin goes into the metafile as a comment (the format has no
// record for it) and comes out as the origin of the playing context, at the
// point of the picture it named: the pattern keeps its place in the figure
// wherever the picture lands.
TEST(Metafiles, TheBrushOriginTravelsAsACommentAndKeepsThePatternInPlace)
{
    auto draw = [](HDC dc) {
        Selected<HBRUSH> hatch(dc, CreateHatchBrush(HS_DIAGCROSS, Red));
        SetBrushOrg(dc, 3, 5);
        Rectangle(dc, 2, 2, 28, 18);
        SetBrushOrg(dc, 0, 6);
        PatBlt(dc, 30, 2, 20, 16, PATCOPY);
    };
    // Two fills with different origins side by side, each needing its own origin at playback.
    ExpectPlaysAsDrawn(draw, 52, 20);

    HDC recording = CreateMetaFile(nullptr);
    draw(recording);
    HMETAFILE metafile = CloseMetaFile(recording);
    std::vector<BYTE> bytes = BitsOf(metafile);
    std::vector<WORD> words(bytes.size() / 2);
    std::memcpy(words.data(), bytes.data(), words.size() * 2);
    int comments = 0;
    // Walks the records from word 9, past the header, adding each record's size from its two size
    // words; it stops before a record would lack its function word and first parameter.
    for (std::size_t at = 9; at + 4 < words.size(); at += words[at] | (words[at + 1] << 16))
        comments += words[at + 2] == META_ESCAPE && words[at + 3] == MFCOMMENT;
    EXPECT_EQ(comments, 2);

    Canvas here(60, 30), moved(60, 30);
    PlayMetaFile(here.dc, metafile);
    // The second canvas plays the same metafile with its viewport origin moved by (7, 9).
    SetViewportOrg(moved.dc, 7, 9);
    PlayMetaFile(moved.dc, metafile);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 52; ++x)
            ASSERT_EQ(moved.At(x + 7, y + 9), here.At(x, y)) << x << "," << y;
    DeleteMetaFile(metafile);
}
