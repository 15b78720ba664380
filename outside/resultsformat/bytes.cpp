#include "bytes.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
namespace {

#define VELORA_CARRY_LESS __attribute__((target("pclmul,sse4.1")))

VELORA_CARRY_LESS __m128i Load16(const std::byte* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// `x` carried forward by the distance its constants `k` stand for, and the
// sixteen bytes met there added.
VELORA_CARRY_LESS __m128i FoldForward(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)),
                         next);
}

// Sixteen bytes at a time by carry-less multiplication: the running
// remainder is folded forward over 64 bytes (four lanes) per step, then the
// lanes into one, then to 32 bits by Barrett reduction, with the constants
// of the reflected polynomial (x^(4*128+32) mod P and the like, bit-reversed).
// `n` is at least 64 and a multiple of 16; `c` is the running register.
VELORA_CARRY_LESS std::uint32_t FoldByMultiplying(const std::byte* p, std::size_t n, std::uint32_t c)
{
    __m128i x1 = _mm_xor_si128(Load16(p), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = Load16(p + 16), x3 = Load16(p + 32), x4 = Load16(p + 48);
    p += 64;
    n -= 64;
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    for (; n >= 64; p += 64, n -= 64) {
        x1 = FoldForward(x1, k1k2, Load16(p));
        x2 = FoldForward(x2, k1k2, Load16(p + 16));
        x3 = FoldForward(x3, k1k2, Load16(p + 32));
        x4 = FoldForward(x4, k1k2, Load16(p + 48));
    }
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    x1 = FoldForward(x1, k3k4, x2);
    x1 = FoldForward(x1, k3k4, x3);
    x1 = FoldForward(x1, k3k4, x4);
    for (; n >= 16; p += 16, n -= 16)
        x1 = FoldForward(x1, k3k4, Load16(p));
    // 128 bits to 64, then to 32 with 32 zero bits after them.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(k3k4, x1, 0x01));
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00));
    // Barrett: the quotient by mu, then the remainder by P.
    const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(t, x1), 1));
}

#undef VELORA_CARRY_LESS

bool CanMultiplyCarryLess()
{
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

} // namespace
#endif

std::uint32_t Crc32(std::span<const std::byte> bytes, std::uint32_t before)
{
    std::uint32_t c = before ^ 0xFFFFFFFFu;
    const std::byte* p = bytes.data();
    std::size_t n = bytes.size();
#if defined(__x86_64__)
    // A year of hourly values is tens of megabytes: where the processor
    // multiplies without carries, the bulk goes sixteen bytes at a time and
    // the tables take the last few.
    if (n >= 64 && CanMultiplyCarryLess()) {
        const std::size_t bulk = n / 16 * 16;
        c = FoldByMultiplying(p, bulk, c);
        p += bulk;
        n -= bulk;
    }
#endif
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
