/*
 * Fills in the byte writer's and byte reader's out-of-line members and computes a table-driven
 * checksum over a span of bytes. Each read goes through Take, and Take's bounds check makes any
 * read past the end throw FormatError.
 */
#include "bytes.h"

#include <array>

namespace resultsformat::detail {

// Text shorter than `width` is padded with `fill`, and longer text is cut at `width`: "AB" at
// width 4 with fill ' ' gives "AB  ".
void ByteWriter::PutText(std::string_view text, std::size_t width, char fill)
{
    for (std::size_t i = 0; i < width; ++i)
        Put(i < text.size() ? text[i] : fill);
}

std::span<const std::byte> ByteReader::Take(std::size_t count)
{
    // The check comes before the position moves, and Fail throws, so a failed take leaves the
    // position where it was.
    if (count > Remaining())
        Fail("the file ends early (truncated)");
    std::span<const std::byte> taken = m_bytes.subspan(m_position, count);
    m_position += count;
    return taken;
}

std::string ByteReader::GetText(std::size_t width, bool terminated)
{
    std::span<const std::byte> field = Take(width);
    // All `width` bytes are copied, NULs included; when no NUL is found and none is demanded,
    // substr(0, npos) keeps the whole field.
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
// Each entry is its index shifted right eight times, xored with the constant whenever the bit
// shifted out was set; the table is built at compile time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();
} // namespace

std::uint32_t Crc32(std::span<const std::byte> bytes)
{
    // The register starts at all ones and is inverted at the end, so an empty span gives 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::byte b : bytes)
        c = CrcTable[(c ^ std::to_integer<std::uint32_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

} // namespace resultsformat::detail
