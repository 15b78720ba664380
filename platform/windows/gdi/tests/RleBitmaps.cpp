// Bitmap files whose bits are run-length encoded (RLE8, RLE4) are expanded
// when read; bits that run out inside an escape are refused.
#include "Canvas.h"

#include <cstdint>

using gdi::internal::PackedDib;

namespace {

void Put(std::vector<BYTE>& out, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

// A 5 x 3 bitmap file of 16 colours (colour i is grey 16 * i) with the bits given.
std::vector<BYTE> RleFile(int bitCount, const std::vector<BYTE>& bits)
{
    constexpr std::size_t BitsAt = 14 + 40 + 16 * 4;
    std::vector<BYTE> out(BitsAt, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put(out, 10, BitsAt, 4);
    Put(out, 14, 40, 4);
    Put(out, 18, 5, 4);
    Put(out, 22, 3, 4);
    Put(out, 26, 1, 2);
    Put(out, 28, static_cast<std::uint32_t>(bitCount), 2);
    Put(out, 30, bitCount == 8 ? BI_RLE8 : BI_RLE4, 4);
    Put(out, 34, static_cast<std::uint32_t>(bits.size()), 4);
    Put(out, 46, 16, 4);
    for (std::size_t i = 0; i < 16; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            out[54 + i * 4 + c] = static_cast<BYTE>(i * 16);
    for (BYTE b : bits)
        out.push_back(b);
    Put(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    return out;
}

TEST(RleBitmaps, RunsAbsoluteRunsJumpsAndLineEndsAreExpanded)
{
    // Bottom row first: a run and an absolute run (padded to a word at eight
    // bits); a jump and a run; a run and the end.
    const std::vector<BYTE> rle8 = {2, 5, 0, 3, 6, 7, 8, 0, 0, 0, 0, 2, 2, 0, 2, 9, 0, 0, 5, 1, 0, 1};
    const std::vector<BYTE> rle4 = {2, 0x55, 0, 3,    0x67, 0x80, 0, 0,    0, 2,
                                    2, 0,    2, 0x99, 0,    0,    5, 0x11, 0, 1};
    const int expected[3][5] = {{1, 1, 1, 1, 1}, {0, 0, 9, 9, 0}, {5, 5, 6, 7, 8}};
    for (int bitCount : {8, 4}) {
        SCOPED_TRACE(bitCount);
        std::string error;
        auto dib = PackedDib::FromFileBytes(RleFile(bitCount, bitCount == 8 ? rle8 : rle4), &error);
        ASSERT_TRUE(dib) << error;
        EXPECT_EQ(dib->Info()->bmiHeader.biCompression, BI_RGB);
        Canvas canvas(5, 3);
        SetDIBitsToDevice(canvas.dc, 0, 0, 5, 3, 0, 0, 0, 3, dib->Bits(), dib->Info(), DIB_RGB_COLORS);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                BYTE grey = static_cast<BYTE>(expected[y][x] * 16);
                EXPECT_EQ(canvas.At(x, y), RGB(grey, grey, grey)) << x << "," << y;
            }
    }
}

TEST(RleBitmaps, BitsThatRunOutInsideAnEscapeAreRefused)
{
    for (const std::vector<BYTE>& bits : {std::vector<BYTE>{0, 5, 1}, std::vector<BYTE>{0, 2, 1}}) {
        std::string error;
        EXPECT_FALSE(PackedDib::FromFileBytes(RleFile(8, bits), &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
