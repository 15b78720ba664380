// The picture controls: where a picture lies in its parent, the bitmap and
// metafile files they read (every header that does not add up refused), the
// current bitmap drawn unstretched or letterboxed, and the controls painting
// their pictures, texts and bound picture ids on the sample project.
#include "apphost.h"
#include "calllog.h"
#include "vynnames.h"

#include "base/drawing.h"
#include "screens/kappicture.h"
#include "screens/kaptabdlg.h"
#include "screens/picturereader.h"
#include "screens/screenpaint.h"

#include "panorix/panorix.h"
#include "panorix/pxcase.h"
#include "panorix/pxwindows.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "win/filesystem.h"
#include "win/gdiinternal.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The screen metrics the placement reads, restored afterwards.
struct ScreenMetrics {
    // The member initialisers copy the four globals before the body runs, so the saved fields hold
    // the previous metrics while the globals take the test's values.
    ScreenMetrics(float factorX, float factorY, int16_t charWidth, int16_t charHeight)
        : factorX(ScreenSizeFactorX), factorY(ScreenSizeFactorY), charWidth(ScreenCharWidth),
          charHeight(ScreenCharHeight)
    {
        ScreenSizeFactorX = factorX;
        ScreenSizeFactorY = factorY;
        ScreenCharWidth = charWidth;
        ScreenCharHeight = charHeight;
    }
    // Puts back the metrics saved on construction. Because this runs on scope exit, it also runs
    // when an ASSERT leaves the test early, so later tests see the original globals.
    ~ScreenMetrics()
    {
        ScreenSizeFactorX = factorX;
        ScreenSizeFactorY = factorY;
        ScreenCharWidth = charWidth;
        ScreenCharHeight = charHeight;
    }
    float factorX, factorY;
    int16_t charWidth, charHeight;
};

// Each case is placed in a parent of 300 by 400. The expected rectangles show the rules: a corner
// is pushed to at least (2, 2), an oversized side is shrunk with the other side kept in proportion
// and truncated, and a negative size is taken by its magnitude and centred.
TEST(PicturePlacement, KeepsTwoPixelsInsideTheParentAndShrinksWithItsProportions)
{
    // The smaller factor 1.25 shows up in the design-units case: 10 becomes 12, a width of 100
    // becomes 125 (right 137), and a height of 50 becomes 62 (bottom 74). The character sizes
    // double every value in the scaled case.
    ScreenMetrics metrics(1.25f, 1.5f, 14, 32);
    struct Case {
        const char* what;
        int x, y, width, height;
        int16_t scaled, designUnits;
        CRect placed;
    } cases[] = {
        {"fits as it is", 10, 20, 100, 50, 0, 0, CRect(10, 20, 110, 70)},
        {"at least 2 from the top left", 0, 1, 100, 50, 0, 0, CRect(2, 2, 102, 52)},
        // 298 / 400 of the width is left; the height follows.
        {"too wide", 100, 10, 400, 100, 0, 0, CRect(100, 10, 398, 84)},
        {"too tall", 10, 100, 100, 400, 0, 0, CRect(10, 100, 59, 298)},
        {"negative width centred", 0, 10, -100, 50, 0, 0, CRect(150, 10, 250, 60)},
        {"negative height centred", 10, 0, 100, -50, 0, 0, CRect(10, 125, 110, 175)},
        {"design units by the smaller factor", 10, 10, 100, 50, 0, 1, CRect(12, 12, 137, 74)},
        {"scaled by the character ratios", 10, 10, 100, 50, 1, 0, CRect(20, 20, 220, 120)},
    };
    // The case's text is streamed into the failure message, so a failing placement names its case.
    for (const Case& c : cases)
        EXPECT_EQ(PlacePicture(c.x, c.y, c.width, c.height, 300, 400, c.scaled, c.designUnits), c.placed)
            << c.what;
}

// The bytes of a bitmap file, built field by field so that a case can make
// one of them wrong.
struct DibFile {
    // When false, the file starts directly at the information or core header, with no 'BM' prefix.
    bool fileHeader = true;
    // 40 writes an information header and 12 a core header. Any other size writes the information
    // fields and then pads with zeros or truncates to that size.
    DWORD headerSize = 40;
    LONG width = 4, height = 2;
    WORD planes = 1, bits = 8;
    DWORD compression = 0;
    DWORD imageSize = 0;
    DWORD coloursUsed = 2;
    // Lets a case write fewer table entries than the header promises, so the table runs past the
    // end of the file.
    int tableEntries = -1; // -1: as the header says
    long offsetChange = 0; // added to the bits' offset
    // A negative value lengthens the file. The size_t cast wraps, so the subtraction adds that
    // many zero bytes at the end.
    long bytesCut = 0;     // taken off the end of the file

    // Lays out the file as file header, bitmap header, colour table and pixel rows, in that order.
    // The pixel offset and file size are computed from the real sizes before any deliberate damage
    // is applied.
    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> header, table, out;
        // Writes value little-endian in size bytes, low byte first, as the file formats store
        // their fields.
        auto put = [](std::vector<BYTE>& to, uint32_t value, int size) {
            for (int i = 0; i < size; ++i)
                to.push_back(static_cast<BYTE>(value >> (8 * i)));
        };
        // A core header has 16-bit width and height and no compression, size or colour-count
        // fields.
        bool core = headerSize == 12;
        put(header, headerSize, 4);
        if (core) {
            put(header, static_cast<uint32_t>(width), 2);
            put(header, static_cast<uint32_t>(height), 2);
            put(header, planes, 2);
            put(header, bits, 2);
        } else {
            put(header, static_cast<uint32_t>(width), 4);
            put(header, static_cast<uint32_t>(height), 4);
            put(header, planes, 2);
            put(header, bits, 2);
            put(header, compression, 4);
            put(header, imageSize, 4);
            // The two resolution fields and, below, the important-colours count are written as
            // zero.
            put(header, 0, 4);
            put(header, 0, 4);
            put(header, coloursUsed, 4);
            put(header, 0, 4);
            // Pads or truncates the header to the size it claims, so a 64-byte header really
            // occupies 64 bytes.
            header.resize(headerSize, 0);
        }
        int entries = tableEntries;
        // By default, an information header with a nonzero colour count gets that many entries;
        // otherwise the table has 2^bits entries up to 8 bits. A 4-bit core header gets 16
        // entries, and 24 bits with a count of 0 gets none.
        if (entries < 0)
            entries = coloursUsed && !core ? static_cast<int>(coloursUsed) : (bits <= 8 ? 1 << bits : 0);
        for (int i = 0; i < entries; ++i) {
            // Blue, green, red: entry i is red i * 16, green 100, blue 200.
            table.push_back(200);
            table.push_back(100);
            // Red is i * 16, so entry 1 is red 16 and entry 3 is red 48, as the later checks
            // expect.
            table.push_back(static_cast<BYTE>(i * 16));
            // Core table entries are three bytes, and information entries add a fourth, zero byte.
            if (!core)
                table.push_back(0);
        }
        // Rows are padded to a multiple of four bytes. For example, 4 pixels of 8 bits need (32 +
        // 31) / 32 * 4 = 4 bytes, and 3 pixels of 4 bits need (12 + 31) / 32 * 4 = 4 bytes.
        std::size_t rowBytes = ((static_cast<std::size_t>(width > 0 ? width : 0) * bits + 31) / 32) * 4;
        // Every pixel byte is 1, so each 8-bit pixel shows table entry 1.
        std::vector<BYTE> image(rowBytes * static_cast<std::size_t>(height > 0 ? height : 0), 1);
        // The pixels start right after the table. By default that is 14 + 40 + 2 * 4 = 62 bytes
        // in.
        uint32_t bitsAt = (fileHeader ? 14 : 0) + static_cast<uint32_t>(header.size() + table.size());
        if (fileHeader) {
            out = {'B', 'M'};
            // The file-size field counts the undamaged file, even when bytesCut later changes its
            // length.
            put(out, bitsAt + static_cast<uint32_t>(image.size()), 4);
            put(out, 0, 4);
            // The offset field holds the true pixel offset moved by offsetChange.
            put(out, static_cast<uint32_t>(static_cast<long>(bitsAt) + offsetChange), 4);
        }
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), table.begin(), table.end());
        out.insert(out.end(), image.begin(), image.end());
        out.resize(out.size() - static_cast<std::size_t>(bytesCut));
        return out;
    }
};

TEST(PictureFiles, TakesInformationAndCoreHeadersAndRefusesAnyOtherOrInconsistentOne)
{
    // Builds a default file and applies one change, so each case differs from the accepted default
    // in a single field.
    auto with = [](auto change) {
        DibFile file;
        change(file);
        return file;
    };
    struct Case {
        const char* what;
        DibFile file;
        bool taken;
    } cases[] = {
        {"information header", DibFile{}, true},
        {"information header without the file header", with([](DibFile& f) { f.fileHeader = false; }), true},
        {"core header", with([](DibFile& f) {
             f.headerSize = 12;
             f.bits = 4;
         }),
         true},
        {"24 bits without a table", with([](DibFile& f) {
             f.bits = 24;
             f.coloursUsed = 0;
         }),
         true},
        {"an image size larger than the rows need", with([](DibFile& f) {
             // Eight bytes of rows are needed (4 bytes by 2 rows). The header claims 16, and 8
             // extra bytes are appended so the file really holds them.
             f.imageSize = 16;
             f.bytesCut = -8;
         }),
         true},
        {"a header of 64 bytes", with([](DibFile& f) { f.headerSize = 64; }), false},
        {"a header of 108 bytes", with([](DibFile& f) { f.headerSize = 108; }), false},
        {"two planes", with([](DibFile& f) { f.planes = 2; }), false},
        {"run-length compression", with([](DibFile& f) { f.compression = 1; }), false},
        {"16 bits per pixel", with([](DibFile& f) {
             f.bits = 16;
             f.coloursUsed = 0;
         }),
         false},
        {"no width", with([](DibFile& f) { f.width = 0; }), false},
        {"rows from the top", with([](DibFile& f) { f.height = -2; }), false},
        {"wider than the limit", with([](DibFile& f) {
             f.width = PictureSideLimit + 1;
             f.bytesCut = 0;
         }),
         false},
        {"more colours than 4 bits hold", with([](DibFile& f) {
             f.bits = 4;
             // Four bits index at most 16 colours, so a count of 17 is refused.
             f.coloursUsed = 17;
         }),
         false},
        {"more colours than the limit", with([](DibFile& f) {
             f.bits = 24;
             f.coloursUsed = 300;
         }),
         false},
        {"an image size below what the rows need", with([](DibFile& f) { f.imageSize = 7; }), false},
        {"a table beyond the file", with([](DibFile& f) {
             // Without a file header, the table is read straight after the header. The header
             // promises 256 entries, but only 10 are written.
             f.fileHeader = false;
             f.coloursUsed = 256;
             f.tableEntries = 10;
         }),
         false},
        {"bits beyond the file", with([](DibFile& f) { f.bytesCut = 1; }), false},
        {"bits inside the colour table", with([](DibFile& f) { f.offsetChange = -4; }), false},
        {"bits past the end", with([](DibFile& f) { f.offsetChange = 100; }), false},
        {"a file header alone",
         with([](DibFile& f) { f.bytesCut = static_cast<long>(f.Bytes().size()) - 14; }), false},
    };
    // Bytes() is called per case, so each vector is built from its own DibFile.
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = c.file.Bytes();
        EXPECT_EQ(ReadDibPicture(bytes).has_value(), c.taken) << c.what;
    }

    // A core header is widened into an information header, its three-byte
    // colours into four.
    DibFile core = with([](DibFile& f) {
        f.headerSize = 12;
        f.bits = 4;
        f.width = 3;
        f.height = 1;
    });
    std::optional<DibPicture> read = ReadDibPicture(core.Bytes());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->header.biSize, 40u);
    EXPECT_EQ(read->header.biWidth, 3);
    EXPECT_EQ(read->header.biClrUsed, 16u);
    EXPECT_EQ(read->header.biSizeImage, 4u);
    ASSERT_EQ(read->colours.size(), 16u);
    // Entry 3's red is 3 * 16 = 48, its green 100 and its blue 200, which shows the three-byte
    // colours were widened in blue, green, red order.
    EXPECT_EQ(read->colours[3].rgbRed, 48);
    EXPECT_EQ(read->colours[3].rgbGreen, 100);
    EXPECT_EQ(read->colours[3].rgbBlue, 200);
    EXPECT_EQ(read->bits.size(), 4u);
}

// A placeable metafile of one rectangle in the box, as a file holds it.
std::vector<BYTE> PlaceableFile(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    // The first 22 bytes are the placeable header: key, handle, box, units per inch, reserved and
    // checksum, with the checksum written as zero.
    std::vector<BYTE> out;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<BYTE>(value >> (8 * i)));
    };
    put(PLACEABLE_KEY, 4);
    put(0, 2);
    // The box is written as left, top, right, bottom, each as a 16-bit value.
    for (int16_t v : {left, top, right, bottom})
        put(static_cast<uint16_t>(v), 2);
    put(1000, 2);
    put(0, 4);
    put(0, 2);
    // Header, one rectangle (7 words) and the end (3 words).
    put(2, 2);
    put(9, 2);
    put(0x300, 2);
    put(9 + 7 + 3, 4);
    put(0, 2);
    // The rectangle record is 7 words: its size, its function and four parameters.
    put(7, 4);
    put(0, 2);
    put(7, 4);
    put(META_RECTANGLE, 2);
    // The rectangle's parameters are stored in reverse order, from bottom to left.
    for (int16_t v : {bottom, right, top, left})
        put(static_cast<uint16_t>(v), 2);
    put(3, 4);
    put(META_EOF, 2);
    return out;
}

TEST(PictureFiles, TakesAPlaceableMetafileOnlyWhenItsHeadersAddUp)
{
    std::vector<BYTE> good = PlaceableFile(0, 0, 300, 200);
    std::optional<PlaceableMetafile> read = ReadPlaceableMetafile(good);
    ASSERT_TRUE(read);
    EXPECT_EQ(CRect(read->bounds), CRect(0, 0, 300, 200));
    // The metafile excludes the 22-byte placeable header, leaving the 38 bytes that the header's
    // 19 words declare.
    EXPECT_EQ(read->metafile.size(), good.size() - 22);

    auto changed = [&](std::size_t at, BYTE value) {
        std::vector<BYTE> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Dropping the last 2 bytes leaves 36 bytes, while the header still declares 19 words.
    std::vector<BYTE> cut(good.begin(), good.end() - 2);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } refused[] = {
        {"not placeable", changed(0, 0)},
        {"an empty box", PlaceableFile(10, 0, 10, 200)},
        {"a box upside down", PlaceableFile(0, 200, 300, 0)},
        {"a metafile header of another size", changed(22 + 2, 8)},
        {"longer than the file", cut},
        {"shorter than its header", changed(22 + 6, 4)},
        {"headers alone", std::vector<BYTE>(good.begin(), good.begin() + 30)},
    };
    // EXPECT_FALSE on the optional holds only when ReadPlaceableMetafile returns no value.
    for (const Case& c : refused)
        EXPECT_FALSE(ReadPlaceableMetafile(c.bytes)) << c.what;
}

// The current bitmap read from files of the test's drive C and drawn on a
// memory context.
class CurrentBitmap : public AppHost {
protected:
    // The loaded bitmap is shared by the whole program, so it is released before the host shuts
    // down. Otherwise the next test would start with this one's bitmap.
    void TearDown() override
    {
        ReleasePictureBitmap();
        AppHost::TearDown();
    }
    // The file at C:\<name>.
    std::string Write(const std::string& name, const std::vector<BYTE>& bytes)
    {
        // The stream closes when Write returns, so the file is complete before the caller loads
        // the returned path.
        std::ofstream out(program.Drives().DriveC() + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return "C:\\" + name;
    }
};

// The default file is 4 x 2 pixels of 8 bits, all showing entry 1.
TEST_F(CurrentBitmap, IsCopiedUnstretchedAtItsSizeAndLetterboxedWithItsProportionsOtherwise)
{
    // 4 x 2 pixels of colour 1: red 16, green 100, blue 200.
    ASSERT_TRUE(LoadPictureBitmap(Write("FOUR.BMP", DibFile{}.Bytes()).c_str()));
    ASSERT_TRUE(PictureBitmapLoaded());
    const COLORREF shown = RGB(16, 100, 200);
    const COLORREF paper = RGB(255, 255, 255);

    CDC memory;
    // A new memory context starts with a one-pixel monochrome bitmap. The 8 x 8 surface is made
    // compatible with the screen so it can hold the exact colour compared below.
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    HDC screen = ::GetDC(HWND{});
    CBitmap surface;
    ASSERT_TRUE(surface.Attach(::CreateCompatibleBitmap(screen, 8, 8)));
    ::ReleaseDC(HWND{}, screen);
    // The previous bitmap is kept so it can be selected back before the surface is destroyed.
    CBitmap* previous = memory.SelectObject(&surface);
    CBrush paperBrush(paper);
    const CRect all(0, 0, 8, 8);
    auto clear = [&] { memory.FillRect(&all, &paperBrush); };
    // Marks a pixel '#' only on an exact match with the bitmap's colour. A blended or dithered
    // pixel would count as '.'.
    auto rowOf = [&](int y) {
        std::string row;
        for (int x = 0; x < 8; ++x)
            row += memory.GetPixel(x, y) == shown ? '#' : '.';
        return row;
    };

    clear();
    // The box is the bitmap's own 4 x 2 size, so the pixels are copied one to one starting at (1,
    // 1).
    DrawPictureBitmap(1, 1, 4, 2, &memory);
    EXPECT_EQ(rowOf(0), "........");
    EXPECT_EQ(rowOf(1), ".####...");
    EXPECT_EQ(rowOf(2), ".####...");
    EXPECT_EQ(rowOf(3), "........");

    // Twice as wide as high into a square: 8 wide, 4 high, 2 rows down.
    clear();
    DrawPictureBitmap(0, 0, 8, 8, &memory);
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y)
        rows.push_back(rowOf(y));
    EXPECT_EQ(rows, (std::vector<std::string>{"........", "........", "########", "########", "########",
                                              "########", "........", "........"}));

    // Taller than the bitmap's proportions into a wide box: 2 high, 4 wide,
    // centred across.
    clear();
    // The box's height of 2 sets the size: the width is 2 * 2 = 4, and (8 - 4) / 2 = 2 columns are
    // left on each side.
    DrawPictureBitmap(0, 0, 8, 2, &memory);
    EXPECT_EQ(rowOf(0), "..####..");
    memory.SelectObject(previous);
}

TEST_F(CurrentBitmap, ATrueColourBitmapGetsTheColourCubeAndARefusedFileLeavesNoneLoaded)
{
    // A 24-bit file has no colour table. The palette checked below has 256 entries.
    DibFile trueColour;
    trueColour.bits = 24;
    trueColour.coloursUsed = 0;
    ASSERT_TRUE(LoadPictureBitmap(Write("TRUE.BMP", trueColour.Bytes()).c_str()));
    HPALETTE palette = PictureBitmapPalette();
    ASSERT_NE(palette.value(), 0);
    PALETTEENTRY entries[256]{};
    ASSERT_EQ(::GetPaletteEntries(palette, 0, 256, entries), 256u);
    auto colour = [&](int i) { return RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue); };
    // The expected entries follow red = (i & 7) * 32, green = ((i >> 3) & 7) * 32 and blue = (i >>
    // 6) * 64. For entry 255 that gives 224, 224, 192.
    EXPECT_EQ(colour(0), RGB(0, 0, 0));
    EXPECT_EQ(colour(1), RGB(32, 0, 0));
    EXPECT_EQ(colour(7), RGB(224, 0, 0));
    EXPECT_EQ(colour(8), RGB(0, 32, 0));
    EXPECT_EQ(colour(64), RGB(0, 0, 64));
    EXPECT_EQ(colour(255), RGB(224, 224, 192));

    DibFile odd;
    odd.headerSize = 64;
    // The refused load comes after a successful one, so the next check shows that a failed load
    // leaves no bitmap loaded.
    EXPECT_FALSE(LoadPictureBitmap(Write("ODD.BMP", odd.Bytes()).c_str()));
    EXPECT_FALSE(PictureBitmapLoaded()) << "the load released the bitmap before";
    EXPECT_FALSE(LoadPictureBitmap("C:\\MISSING.BMP"));
}

// Picture controls on the sample project, on a plain window of the frame's.
class PictureControls : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        // If the sample project failed to load, the frame may be unusable, so the host is not
        // created.
        if (HasFatalFailure())
            return;
        host = std::make_unique<CWnd>();
        // A visible popup 500 x 400 owned by the frame. The pictures are created as its children.
        ASSERT_TRUE(host->CreateEx(0, nullptr, "pictures", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400,
                                   frame->m_hWnd, HMENU{}));
    }
    void TearDown() override
    {
        // Destroying the host also destroys any pictures still on it, and each picture deletes
        // itself.
        if (host && host->m_hWnd)
            host->DestroyWindow();
        host.reset();
        // Painting a bitmap picture loads the shared bitmap, so it is released here for the next
        // test.
        ReleasePictureBitmap();
        SampleHost::TearDown();
    }
    // A picture 300 x 200 at (10, 10) of the host, deleting itself.
    CKAPPicture* Make(int16_t isBitmap, int16_t fixedId, int32_t command = 10000, int32_t keyword = 10000,
                      int16_t dataType = 0, int16_t drawFlags = 1)
    {
        // The control deletes itself once its window is destroyed, so only a failed Create leaves
        // the object for this function to delete.
        auto* picture = new CKAPPicture;
        // drawFlags is passed in both draw-flag positions, so a test can turn both on or both off.
        if (!picture->Create(host.get(), 10, 10, 300, 200, "", 31042, 0, 0, command, keyword, 0, dataType,
                             fixedId, drawFlags, drawFlags, 400, 500, isBitmap, 1, 0, 0)) {
            delete picture;
            return nullptr;
        }
        return picture;
    }
    // What the picture draws when it paints.
    std::shared_ptr<CallLog> Paint(CWnd* picture)
    {
        auto log = std::make_shared<CallLog>();
        // Every drawing call the window makes while recording goes into log. Detaching afterwards
        // keeps later paints out of it.
        EXPECT_TRUE(user::internal::AttachWindowRecorder(picture->m_hWnd, log));
        picture->SendMessage(WM_REFRESHVALUE);
        user::internal::AttachWindowRecorder(picture->m_hWnd, nullptr);
        return log;
    }
    // How many pixels of the picture's window have the colour.
    int Pixels(CWnd* picture, COLORREF colour)
    {
        CRect place;
        picture->GetWindowRect(&place);
        return CountColour(place, colour);
    }

    std::unique_ptr<CWnd> host;
};

TEST_F(PictureControls, AMetafileIsPlayedIsotropicallyOnItsBackground)
{
    // The glazing section: 1500 x 1000 units into 300 x 200 pixels.
    CKAPPicture* picture = Make(0, 42);
    ASSERT_NE(picture, nullptr);
    picture->SetBackground(255, 255, 255);
    std::shared_ptr<CallLog> log = Paint(picture);
    // Map mode 7 is the isotropic mode, which keeps one unit the same size across and down.
    EXPECT_TRUE(log->Has("SetMapMode(7)")) << "isotropic";
    // The panes' colour is drawn, and the outside's sky.
    EXPECT_GT(Pixels(picture, RGB(160, 215, 230)), 100);
    EXPECT_GT(Pixels(picture, RGB(215, 235, 250)), 1000);
}

TEST_F(PictureControls, ShowsWhatIsMissingOnGrey)
{
    struct Case {
        const char* what;
        int16_t isBitmap, id;
        std::string first, second;
    } cases[] = {
        {"no metafile of the id", 0, 999, "Drawing Not Available", ""},
        {"no bitmap of the id", 1, 999, "Picture Not Available", ""},
        {"a metafile not installed", 0, 126, "Metafile File Not Found:", "c:\\velora\\metafile\\shptri.wmf"},
        {"a bitmap not installed", 1, 126, "Bitmap File Not Found:", "c:\\velora\\bitmaps\\shptri.bmp"},
    };
    // The triangle's pictures taken out of this test's copy of the image.
    ASSERT_EQ(dosfs::Remove("C:\\VELORA\\METAFILE\\SHPTRI.WMF"), 0);
    ASSERT_EQ(dosfs::Remove("C:\\VELORA\\BITMAPS\\SHPTRI.BMP"), 0);
    for (const Case& c : cases) {
        CKAPPicture* picture = Make(c.isBitmap, c.id);
        ASSERT_NE(picture, nullptr) << c.what;
        std::shared_ptr<CallLog> log = Paint(picture);
        // The texts are centred at x = 150, half of 300. The second line sits at y = 100, and the
        // first one font height plus 4 above it: with a height of 16, at y = 80.
        int h = GetStyleFontHeight(FontNormal, 0, 0) + 4;
        EXPECT_TRUE(log->Has("TextOut(150, " + std::to_string(100 - h) + ", " + c.first + ", " +
                             std::to_string(c.first.size()) + ")"))
            << c.what << ": " << ::testing::PrintToString(log->lines);
        EXPECT_TRUE(log->Has("TextOut(150, " + std::to_string(100) + ", " + c.second + ", " +
                             std::to_string(c.second.size()) + ")"))
            << c.what;
        // More than half of the 60,000 pixels must be grey, so the message does not replace the
        // background.
        EXPECT_GT(Pixels(picture, RGB(192, 192, 192)), 300 * 200 / 2) << c.what;
        // Each picture is destroyed before the next, so the counted pixels belong to the current
        // case only.
        picture->DestroyWindow();
    }
}

TEST_F(PictureControls, ABitmapIsDrawnOnlyWhenBothDrawFlagsAreSet)
{
    // The title picture, 240 x 120, letterboxed into 300 x 200: 300 x 150.
    CKAPPicture* drawn = Make(1, 10);
    ASSERT_NE(drawn, nullptr);
    Paint(drawn);
    const BITMAPINFOHEADER* header = PictureBitmapHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biBitCount, 24);
    CRect place;
    drawn->GetWindowRect(&place);
    // The sky of the picture's top and the grass of its bottom; nothing in
    // the 25-pixel bands above and below.
    EXPECT_EQ(program.PixelAt(place.left + 2, place.top + 27), RGB(215, 235, 250));
    EXPECT_EQ(program.PixelAt(place.left + 2, place.top + 172), RGB(110, 160, 80));
    EXPECT_NE(program.PixelAt(place.left + 2, place.top + 20), RGB(215, 235, 250));
    drawn->DestroyWindow();

    // The drawn picture's bitmap is released first, so a load by the second picture would show in
    // PictureBitmapLoaded.
    ReleasePictureBitmap();
    // Both draw flags are zero here, so the bitmap is neither loaded nor drawn.
    CKAPPicture* withheld = Make(1, 10, 10000, 10000, 0, 0);
    ASSERT_NE(withheld, nullptr);
    std::shared_ptr<CallLog> log = Paint(withheld);
    EXPECT_FALSE(PictureBitmapLoaded());
    EXPECT_EQ(log->Count("StretchDIBits"), 0u);
}

TEST_F(PictureControls, ABoundValueChoosesThePictureAndAReservedOneFallsBackToTheFixedId)
{
    LONG site = VynCommandIndex("SITE-PARAMETERS");
    LONG latitude = VynKeywordIndex("SITE-PARAMETERS", "LATITUDE");
    ASSERT_GT(latitude, 0);
    int16_t dataType = VYNGETKEYTYPE(latitude);
    // Setting the value needs the site's active reference, so the test stops if there is none.
    LONG reference = GETACTIVEVYNREFERENCE(site);
    ASSERT_GT(reference, 0);
    CKAPPicture* picture = Make(0, 40, site, latitude, dataType);
    ASSERT_NE(picture, nullptr);
    auto set = [&](float value) {
        return VYNSETDATA(site, latitude, &value, reference, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1);
    };
    ASSERT_GT(set(42.7f), 0);
    // 42.7 is cut to its integer part, 42, which replaces the fixed id 40.
    EXPECT_EQ(picture->PictureId(), 42) << "the value's integer part";
    // The reserved unused value does not choose a picture, so the fixed id applies again.
    ASSERT_GT(set(qenvyn::ValueUnused), 0);
    EXPECT_EQ(picture->PictureId(), 40);

    // Bound to the default command and keyword, this picture reports its fixed id 41.
    CKAPPicture* unbound = Make(0, 41);
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(unbound->PictureId(), 41);
}

// A change of the value that chooses the picture has its window drawn
// again; a change of another value does not.
TEST_F(PictureControls, AChangedChoosingValueHasThePictureDrawnAgain)
{
    LONG site = VynCommandIndex("SITE-PARAMETERS");
    LONG latitude = VynKeywordIndex("SITE-PARAMETERS", "LATITUDE");
    LONG longitude = VynKeywordIndex("SITE-PARAMETERS", "LONGITUDE");
    LONG reference = GETACTIVEVYNREFERENCE(site);
    ASSERT_GT(reference, 0);
    CKAPPicture* picture = Make(0, 40, site, latitude, VYNGETKEYTYPE(latitude));
    ASSERT_NE(picture, nullptr);
    // Typed as a data window's edit stores it: a text, with tracking on,
    // which records the change.
    auto set = [&](LONG keyword, const char* text) {
        return VYNSETDATA(site, keyword, const_cast<char*>(text), reference, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0,
                          0, 0, 1, 1);
    };
    // Longitude is set first and must leave the picture clean. Then latitude, the bound keyword,
    // must mark it for drawing.
    for (LONG keyword : {longitude, latitude}) {
        // Any pending paint is done first, so an update region afterwards can only come from this
        // change.
        picture->UpdateWindow();
        // Modifications are reset before each set, so the refresh sees only the keyword just
        // changed.
        TESSARORESETMODSTRUCT();
        ASSERT_GT(set(keyword, "41.5"), 0);
        RefreshModifiedControls(host.get(), 0);
        RECT dirty{};
        // GetUpdateRect returns nonzero only if part of the window is waiting to be drawn.
        EXPECT_EQ(::GetUpdateRect(picture->m_hWnd, &dirty, FALSE) != 0, keyword == latitude) << keyword;
    }
}

TEST_F(PictureControls, TheWindowLayerSectionPageMakesItsMetafileFromTheRecord)
{
    CPXTabDlgPage* page = PXGETTABDLGPAGE(3087);
    ASSERT_NE(page, nullptr);
    // 12381 is looked up in the page's case tree, and the control is built from that record.
    const CPXControl* record = FindCaseControl(page->m_rootCase, 12381);
    ASSERT_NE(record, nullptr);
    RecordPlacement placement{.controlWidth = 500, .controlHeight = 400};
    CWnd* made = CreateRecordControl(host.get(), *record, placement);
    ASSERT_NE(made, nullptr);
    auto* picture = dynamic_cast<CKAPPicture*>(made);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_bIsMetafile, 1);
    EXPECT_EQ(picture->m_nFixedPictureId, 42);
    EXPECT_EQ(picture->m_nDrawFlagA, 1);
    EXPECT_EQ(picture->m_nDrawFlagB, 1);
    EXPECT_EQ(picture->PictureId(), 42);
    CRect place;
    picture->GetWindowRect(&place);
    host->ScreenToClient(&place);
    // The expected place applies ScaleX and ScaleY to the record's position (40, 44) and to its
    // size 300 x 200 separately, and then adds them.
    EXPECT_EQ(place, CRect(ScaleX(40), ScaleY(44), ScaleX(40) + ScaleX(300), ScaleY(44) + ScaleY(200)));
}

// Every text drawn on a window, as the device context records it.
class TextCallLog : public gdi::internal::DcRecorder {
public:
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        // Keeps any call whose name contains "Text", with its arguments, and drops the other
        // drawing calls.
        if (call.find("Text") != std::string_view::npos)
            calls.push_back(std::string(call) + " " + std::string(arguments));
    }
    std::vector<std::string> calls;
};

// A picture record's units words are its drawing flags: the page that shows
// the window layer's section paints no units label for it.
TEST_F(PictureControls, APicturesPageDrawsNoUnitsForItsPicture)
{
    // Opening the page is asynchronous, so the messages are pumped until idle before looking for
    // its sheet.
    frame->NavigateTo(3087);
    program.PumpUntilIdle();
    CKAPTabDlg* sheet = nullptr;
    // If several tab dialogs are open, the last one found is used.
    for (HWND each : ScreenDialogWindows())
        if (auto* open = dynamic_cast<CKAPTabDlg*>(CWnd::FromHandlePermanent(each)))
            sheet = open;
    ASSERT_NE(sheet, nullptr);
    CWnd* page = sheet->GetActivePage();
    ASSERT_NE(page, nullptr);
    auto log = std::make_shared<TextCallLog>();
    EXPECT_TRUE(user::internal::AttachWindowRecorder(page->m_hWnd, log));
    // Invalidating and then updating makes the page paint at once, while the recorder is attached.
    page->Invalidate();
    page->UpdateWindow();
    user::internal::AttachWindowRecorder(page->m_hWnd, nullptr);
    // The sheet is closed and pumped, so the next test does not start with the dialog open.
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    // A non-empty log shows the page painted through the recorder, so the absence of "ratio" below
    // is meaningful.
    EXPECT_FALSE(log->calls.empty()) << "the page's own texts";
    for (const std::string& call : log->calls)
        EXPECT_EQ(call.find("ratio"), std::string::npos) << call;
}

} // namespace
