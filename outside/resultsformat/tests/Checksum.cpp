// The body checksum: the standard CRC-32, whatever the length and alignment
// of the bytes, since files written by any earlier build must still read.
#include "../bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

std::uint32_t BitwiseCrc32(std::span<const std::byte> bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::byte b : bytes) {
        c ^= std::to_integer<std::uint32_t>(b);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

TEST(Checksum, IsTheStandardCrc32)
{
    std::string_view check = "123456789";
    EXPECT_EQ(resultsformat::detail::Crc32(std::as_bytes(std::span(check))), 0xCBF43926u);
    EXPECT_EQ(resultsformat::detail::Crc32({}), 0u);
}

TEST(Checksum, AgreesWithTheBitwiseFormAtEveryLengthAndOffset)
{
    std::vector<std::byte> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::byte(i * 37 + 11);
    for (std::size_t offset = 0; offset < 8; ++offset)
        for (std::size_t length = 0; offset + length <= bytes.size(); ++length) {
            auto part = std::span<const std::byte>(bytes).subspan(offset, length);
            ASSERT_EQ(resultsformat::detail::Crc32(part), BitwiseCrc32(part)) << offset << " " << length;
        }
}

// Long runs go sixteen bytes at a time where the processor can: every
// length about the steps of 16 and 64, and a run checked in two parts.
TEST(Checksum, AgreesWithTheBitwiseFormOverLongRunsAndInParts)
{
    std::vector<std::byte> bytes(1100);
    std::uint32_t seed = 7;
    for (std::byte& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = std::byte(seed >> 24);
    }
    const std::span<const std::byte> all(bytes);
    for (std::size_t offset : {0, 1, 7, 13})
        for (std::size_t length = 60; offset + length <= 400; ++length) {
            auto part = all.subspan(offset, length);
            ASSERT_EQ(resultsformat::detail::Crc32(part), BitwiseCrc32(part)) << offset << " " << length;
        }
    EXPECT_EQ(resultsformat::detail::Crc32(all), BitwiseCrc32(all));
    for (std::size_t split : {0, 5, 64, 100, 1037})
        EXPECT_EQ(
            resultsformat::detail::Crc32(all.subspan(split), resultsformat::detail::Crc32(all.first(split))),
            BitwiseCrc32(all))
            << split;
}

} // namespace
