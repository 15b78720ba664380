// Reading the last few characters of a text as one word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qenvyn {

// The first `size` characters (fewer than eight) of `text` as one
// little-endian word, zeros above them: read by loads that overlap rather
// than copied to memory and read back, since a copy of a length known only
// now is read back only once it has landed.
inline std::uint64_t ShortWord(const char* text, std::size_t size)
{
    if (size >= 4) {
        std::uint32_t low = 0, high = 0;
        std::memcpy(&low, text, 4);
        std::memcpy(&high, text + size - 4, 4);
        return low | std::uint64_t{high} << (8 * (size - 4));
    }
    if (size == 0)
        return 0;
    const auto byte = [text](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(text[i])}; };
    return byte(0) | byte(size / 2) << (8 * (size / 2)) | byte(size - 1) << (8 * (size - 1));
}

} // namespace qenvyn
