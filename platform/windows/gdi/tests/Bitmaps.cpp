// Bitmaps, DIBs, bitmap files and PNG snapshots.
#include "Canvas.h"
#include "harness/scratch.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

using gdi::internal::PackedDib;

void Put16(std::vector<BYTE>& out, std::size_t at, unsigned value)
{
    out[at] = value & 0xFF;
    out[at + 1] = (value >> 8) & 0xFF;
}

void Put32(std::vector<BYTE>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = (value >> (8 * i)) & 0xFF;
}

// A bitmap file of palette indexes (or, at 24 bits, colours), rows given top first.
std::vector<BYTE> MakeBmp(int bitCount, const std::vector<COLORREF>& palette,
                          const std::vector<std::vector<int>>& rows)
{
    int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
    std::size_t stride = ((width * bitCount + 31) / 32) * 4;
    std::size_t tableBytes = palette.size() * 4;
    std::size_t bitsAt = 14 + 40 + tableBytes;
    std::vector<BYTE> out(bitsAt + stride * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, static_cast<std::uint32_t>(bitsAt));
    Put32(out, 14, 40);
    Put32(out, 18, width);
    Put32(out, 22, height);
    Put16(out, 26, 1);
    Put16(out, 28, bitCount);
    Put32(out, 46, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        out[54 + i * 4] = GetBValue(palette[i]);
        out[54 + i * 4 + 1] = GetGValue(palette[i]);
        out[54 + i * 4 + 2] = GetRValue(palette[i]);
    }
    for (int y = 0; y < height; ++y) {
        BYTE* row = out.data() + bitsAt + (height - 1 - y) * stride; // bottom-up
        for (int x = 0; x < width; ++x) {
            int v = rows[y][x];
            if (bitCount == 4)
                row[x / 2] |= static_cast<BYTE>(x % 2 ? v : v << 4);
            else if (bitCount == 8)
                row[x] = static_cast<BYTE>(v);
            else {
                row[x * 3] = GetBValue(v);
                row[x * 3 + 1] = GetGValue(v);
                row[x * 3 + 2] = GetRValue(v);
            }
        }
    }
    return out;
}

// The header of a two-colour DIB of the given size, its colours black and
// black until set.
struct OneBitInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

OneBitInfo OneBitHeader(int width, int height)
{
    OneBitInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    return info;
}

const std::vector<std::vector<int>> Picture = {
    {0, 1, 2, 3, 4},
    {5, 6, 7, 8, 9},
    {10, 11, 12, 13, 14},
};

std::vector<COLORREF> Palette(int count)
{
    std::vector<COLORREF> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(RGB(i * 17, 255 - i * 13, (i * 53) % 256));
    return colours;
}

TEST(GdiBitmapFiles, FourAndEightBitFilesDrawWithTheirPalettes)
{
    for (int bitCount : {4, 8}) {
        std::vector<COLORREF> palette = Palette(bitCount == 4 ? 16 : 256);
        std::string error;
        auto dib = PackedDib::FromFileBytes(MakeBmp(bitCount, palette, Picture), &error);
        ASSERT_TRUE(dib) << error;
        EXPECT_EQ(dib->Width(), 5);
        EXPECT_EQ(dib->Height(), 3);
        Canvas canvas(12, 8);
        EXPECT_EQ(
            SetDIBitsToDevice(canvas.dc, 1, 1, 5, 3, 0, 0, 0, 3, dib->Bits(), dib->Info(), DIB_RGB_COLORS),
            3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(canvas.At(1 + x, 1 + y), palette[Picture[y][x]])
                    << bitCount << " " << x << "," << y;
        EXPECT_EQ(canvas.At(0, 0), White);
        EXPECT_EQ(canvas.At(6, 4), White);

        // Stretched to twice the size, from a source rectangle counted from the bottom row.
        canvas.Fill(White);
        StretchDIBits(canvas.dc, 0, 0, 4, 2, 3, 0, 2, 1, dib->Bits(), dib->Info(), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(canvas.At(0, 0), palette[13]);
        EXPECT_EQ(canvas.At(1, 1), palette[13]);
        EXPECT_EQ(canvas.At(2, 0), palette[14]);
    }
}

// One-bit rows are read a byte at a time: a row of whole bytes and a part
// of one, bit 7 the leftmost pixel.
TEST(GdiBitmapFiles, OneBitRowsDrawEveryPixel)
{
    OneBitInfo info = OneBitHeader(19, 2);
    info.colours[0] = RGBQUAD{0, 0, 255, 0}; // red
    info.colours[1] = RGBQUAD{255, 0, 0, 0}; // blue
    const BYTE bits[8] = {0xA5, 0x3C, 0xE0, 0, /* bottom row */ 0x0F, 0xF0, 0x40, 0};
    Canvas canvas(21, 3);
    ASSERT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 19, 2, 0, 0, 0, 2, bits, info.Info(), DIB_RGB_COLORS), 2);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 19; ++x) {
            const BYTE* stored = bits + (row == 0 ? 4 : 0); // the top row is stored last
            const bool set = (stored[x / 8] >> (7 - x % 8)) & 1;
            ASSERT_EQ(canvas.At(x, row), set ? Blue : Red) << x << "," << row;
        }
    EXPECT_EQ(canvas.At(19, 0), White);
}

TEST(GdiBitmapFiles, PaletteIndexColourTablesUseTheSelectedPalette)
{
    std::vector<BYTE> file = MakeBmp(8, Palette(2), {{0, 1}});
    auto dib = PackedDib::FromFileBytes(file);
    ASSERT_TRUE(dib);
    // The same header with a table of WORD indexes into the logical palette.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 4, 0);
    std::memcpy(info.data(), dib->Info(), sizeof(BITMAPINFOHEADER));
    Put16(info, 40, 1);
    Put16(info, 42, 0);
    struct {
        LOGPALETTE header;
        PALETTEENTRY more;
    } logical{{0x300, 2, {{10, 20, 30, 0}}}, {200, 100, 50, 0}};
    HPALETTE palette = CreatePalette(&logical.header);
    ASSERT_TRUE(palette);
    Canvas canvas(2, 1);
    HPALETTE old = SelectPalette(canvas.dc, palette, FALSE);
    EXPECT_EQ(RealizePalette(canvas.dc), 2u);
    SetDIBitsToDevice(canvas.dc, 0, 0, 2, 1, 0, 0, 0, 1, dib->Bits(),
                      reinterpret_cast<BITMAPINFO*>(info.data()), DIB_PAL_COLORS);
    EXPECT_EQ(canvas.At(0, 0), RGB(200, 100, 50));
    EXPECT_EQ(canvas.At(1, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(190, 90, 60)), 1u);
    SelectPalette(canvas.dc, old, FALSE);
    DeleteObject(palette);
}

TEST(GdiBitmapFiles, MalformedFilesAreRefused)
{
    std::vector<BYTE> good = MakeBmp(8, Palette(4), Picture);
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> spoil;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"cut in the header", [](auto& b) { b.resize(30); }},
        {"cut in the table", [](auto& b) { b.resize(60); }},
        {"cut in the bits", [](auto& b) { b.resize(b.size() - 1); }},
        {"zero width", [](auto& b) { Put32(b, 18, 0); }},
        {"negative width", [](auto& b) { Put32(b, 18, 0xFFFFFFF0); }},
        {"huge", [](auto& b) { Put32(b, 18, 30000), Put32(b, 22, 30000); }},
        {"bit count 7", [](auto& b) { Put16(b, 28, 7); }},
        {"two planes", [](auto& b) { Put16(b, 26, 2); }},
        {"RLE4 at eight bits", [](auto& b) { Put32(b, 30, BI_RLE4); }},
        {"too many colours", [](auto& b) { Put32(b, 46, 1000); }},
        {"odd header size", [](auto& b) { Put32(b, 14, 20); }},
        {"header size beyond the file", [](auto& b) { Put32(b, 14, 900); }},
    };
    ASSERT_TRUE(PackedDib::FromFileBytes(good));
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        c.spoil(bytes);
        std::string error;
        EXPECT_FALSE(PackedDib::FromFileBytes(bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    EXPECT_FALSE(PackedDib::ReadFile("Z:\\nonexistent\\NOFILE.BMP", &error));
    EXPECT_FALSE(error.empty());
}

TEST(GdiBitmapFiles, ReadFromDisk)
{
    std::vector<BYTE> bytes = MakeBmp(24, {}, {{0x0000FF, 0x00FF00}, {0xFF0000, 0x000000}});
    harness::TemporaryDirectory directory;
    std::string path = directory.Write(
        "DISK.BMP", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    auto dib = PackedDib::ReadFile("Z:" + path);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->BitCount(), 24);
    Canvas canvas(2, 2);
    SetDIBitsToDevice(canvas.dc, 0, 0, 2, 2, 0, 0, 0, 2, dib->Bits(), dib->Info(), DIB_RGB_COLORS);
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(0, 1), RGB(0, 0, 255));
}

TEST(GdiBitmaps, DibBitsRoundTripThroughABitmap)
{
    Canvas canvas(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            SetPixel(canvas.dc, x, y, RGB(x * 50, y * 100, 7));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 3, nullptr, &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(info.bmiHeader.biWidth, 5);
    info.bmiHeader.biBitCount = 24;
    std::vector<BYTE> bits(info.bmiHeader.biSizeImage ? info.bmiHeader.biSizeImage : 16 * 3);
    SelectObject(canvas.dc, canvas.previous); // a bitmap is read while not selected
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 3, bits.data(), &info, DIB_RGB_COLORS), 3);

    HBITMAP copy =
        CreateDIBitmap(canvas.screen, &info.bmiHeader, CBM_INIT, bits.data(), &info, DIB_RGB_COLORS);
    ASSERT_TRUE(copy);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, copy);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), RGB(x * 50, y * 100, 7));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(copy);
    SelectObject(canvas.dc, canvas.bitmap);
}

// A DIB of negative height holds its rows top first: GetDIBits reads them
// so, into a buffer of just the lines asked for, and SetDIBits of what it
// read leaves the bitmap as it was.
TEST(GdiBitmaps, ATopDownDibReadsTheTopRowFirstAndWritesBackUnchanged)
{
    constexpr int Width = 4, Height = 3;
    Canvas canvas(Width, Height);
    auto colour = [](int x, int y) { return RGB(x * 60, y * 100, 9); };
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            SetPixel(canvas.dc, x, y, colour(x, y));
    const std::vector<COLORREF> drawn = canvas.Pixels();
    auto dibColour = [](COLORREF rgb) {
        return (std::uint32_t(GetRValue(rgb)) << 16) | (std::uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
    };
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SelectObject(canvas.dc, canvas.previous);

    std::vector<std::uint32_t> bits(Width * Height);
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, Height, bits.data(), &info, DIB_RGB_COLORS), Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            EXPECT_EQ(bits[std::size_t(y * Width + x)], dibColour(colour(x, y))) << x << "," << y;

    // The two lines from the bottom: the middle row, then the bottom one.
    std::vector<std::uint32_t> lines(Width * 2);
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, lines.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(lines[0], dibColour(colour(0, 1)));
    EXPECT_EQ(lines[Width], dibColour(colour(0, 2)));

    ASSERT_EQ(SetDIBits(canvas.dc, canvas.bitmap, 0, Height, bits.data(), &info, DIB_RGB_COLORS), Height);
    SelectObject(canvas.dc, canvas.bitmap);
    EXPECT_EQ(canvas.Pixels(), drawn);
}

// Bitmaps of a few megabytes have pixels mapped on their own: each starts
// black, keeps what is drawn to its last pixel, and one made after another
// is gone starts black again.
TEST(GdiBitmaps, LargeBitmapsStartBlackAndKeepWhatIsDrawn)
{
    const int width = 1000, height = 700; // 2.8 MB of pixels, not whole huge pages
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        ASSERT_TRUE(bitmap);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        for (POINT at : {POINT{0, 0}, POINT{width / 2, height / 2}, POINT{width - 1, height - 1}})
            EXPECT_EQ(GetPixel(dc, at.x, at.y), RGB(0, 0, 0));
        SetPixel(dc, width - 1, height - 1, RGB(10, 20, 30));
        SetPixel(dc, 0, 0, RGB(40, 50, 60));
        EXPECT_EQ(GetPixel(dc, width - 1, height - 1), RGB(10, 20, 30));
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(40, 50, 60));
        SelectObject(dc, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    DeleteDC(screen);
}

TEST(GdiBitmaps, MonochromeBitmapsReadAsOneBitDibs)
{
    Canvas mono(10, 2, White, true);
    SetPixel(mono.dc, 0, 0, Black);
    SetPixel(mono.dc, 9, 1, Black);
    SelectObject(mono.dc, mono.previous);
    OneBitInfo info = OneBitHeader(10, 2);
    BYTE bits[8] = {};
    ASSERT_EQ(GetDIBits(mono.dc, mono.bitmap, 0, 2, bits, info.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.colours[0].rgbRed, 0);
    EXPECT_EQ(info.colours[1].rgbRed, 255);
    // Rows bottom first, 4 bytes each; bit 7 is the leftmost pixel.
    EXPECT_EQ(bits[0], 0xFF);
    EXPECT_EQ(bits[1], 0x80); // pixel 9 of the bottom row is black
    EXPECT_EQ(bits[4], 0x7F); // pixel 0 of the top row is black
    EXPECT_EQ(bits[5], 0xC0);
    SelectObject(mono.dc, mono.bitmap);
}

TEST(GdiBitmaps, SizesAndFormats)
{
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    // A new memory context holds a monochrome bitmap, so its compatible bitmaps are monochrome.
    HBITMAP mono = CreateCompatibleBitmap(memory, 10, 10);
    HBITMAP colour = CreateCompatibleBitmap(screen, 10, 10);
    BITMAP info{};
    ASSERT_EQ(GetObject(mono, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidthBytes, 2);
    GetObject(colour, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL));
    EXPECT_EQ(info.bmHeight, 10);
    EXPECT_FALSE(CreateCompatibleBitmap(screen, 40000, 10));
    EXPECT_FALSE(CreateCompatibleBitmap(screen, 30000, 30000));
    EXPECT_FALSE(CreateBitmap(-1, 5, 1, 1, nullptr));
    // A bitmap is selected into one memory context at a time.
    HGDIOBJ old = SelectObject(memory, colour);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(SelectObject(other, colour));
    EXPECT_FALSE(DeleteObject(colour));
    SelectObject(memory, old);
    EXPECT_TRUE(SelectObject(other, colour));
    EXPECT_FALSE(SelectObject(screen, mono)); // not into a device's context
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(colour));
    EXPECT_TRUE(DeleteObject(mono));
    DeleteDC(memory);
    DeleteDC(screen);
}

TEST(GdiSnapshots, PngOfABitmap)
{
    Canvas canvas(7, 5, Red);
    harness::TemporaryDirectory directory;
    std::string path = directory.File("SNAP.PNG");
    ASSERT_TRUE(gdi::internal::WriteDCPng(canvas.dc, path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    EXPECT_EQ(std::memcmp(head.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(head[19], 7); // IHDR width
    EXPECT_EQ(head[23], 5); // IHDR height
    EXPECT_FALSE(gdi::internal::WriteDCPng(HDC(), path));
}

// The drawing library is loaded with the module that writes picture files,
// by the first file written, and not before.
TEST(GdiPictureFiles, TheirModuleLoadsWithTheFirstFileWritten)
{
    if (Loaded("GDIFILES.DLL"))
        GTEST_SKIP() << "a file was written earlier in this process";
    Canvas canvas(3, 2, Red);
    EXPECT_FALSE(Loaded("libcairo.so.2"));
    harness::TemporaryDirectory directory;
    ASSERT_TRUE(gdi::internal::WriteDCPng(canvas.dc, directory.File("SNAP.PNG")));
    EXPECT_TRUE(Loaded("GDIFILES.DLL"));
    EXPECT_TRUE(Loaded("libcairo.so.2"));
}

} // namespace
