#include "bytes.h"

#include <array>

namespace resultsformat::detail {

void ByteWriter::PutText(std::string_view text, std::size_t width, char fill)
{
    for (std::size_t i = 0; i < width; ++i)
        Put(i < text.size() ? text[i] : fill);
}

std::span<const std::byte> ByteReader::Take(std::size_t count)
{
    if (count > Remaining())
        Fail("the file ends early (truncated)");
    std::span<const std::byte> taken = m_bytes.subspan(m_position, count);
    m_position += count;
    return taken;
}

std::string ByteReader::GetText(std::size_t width, bool terminated)
{
    std::span<const std::byte> field = Take(width);
    std::string text(reinterpret_cast<const char*>(field.data()), width);
    std::size_t end = text.find('\0');
    if (end == std::string::npos && terminated)
        Fail("a name is not terminated");
    return text.substr(0, end);
}

void ByteReader::Fail(const std::string& what) const
{
    throw FormatError(m_name + ": " + what);
}

namespace {
// Eight tables of the reflected CRC-32 polynomial: table k gives the CRC of a
// byte followed by k zero bytes, so eight bytes are folded in per step
// ("slicing by eight"), several times faster than a byte at a time on the
// tens of megabytes of a year's results.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables()
{
    CrcTables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::uint32_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
    return tables;
}
constexpr CrcTables Crc = MakeCrcTables();
} // namespace

std::uint32_t Crc32(std::span<const std::byte> bytes, std::uint32_t before)
{
    std::uint32_t c = before ^ 0xFFFFFFFFu;
    const std::byte* p = bytes.data();
    std::size_t n = bytes.size();
    auto at = [&](std::size_t i) { return std::to_integer<std::uint32_t>(p[i]); };
    for (; n >= 8; p += 8, n -= 8) {
        std::uint32_t low = c ^ (at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24);
        c = Crc[7][low & 0xFF] ^ Crc[6][(low >> 8) & 0xFF] ^ Crc[5][(low >> 16) & 0xFF] ^ Crc[4][low >> 24] ^
            Crc[3][at(4)] ^ Crc[2][at(5)] ^ Crc[1][at(6)] ^ Crc[0][at(7)];
    }
    for (std::size_t i = 0; i < n; ++i)
        c = Crc[0][(c ^ at(i)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

} // namespace resultsformat::detail
