// Reading and writing the little-endian fields of the file formats: a writer
// that appends, and a reader that never reads past the end of its bytes.
#pragma once

#include "resultsformat/weather.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace resultsformat::detail {

class ByteWriter {
public:
    template <typename T> void Put(T value)
    {
        const auto* bytes = reinterpret_cast<const std::byte*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
    }
    // A text in a field of `width` bytes, the rest filled with `fill`.
    void PutText(std::string_view text, std::size_t width, char fill);
    // Puts a value at an offset already written.
    template <typename T> void PutAt(std::size_t offset, T value)
    {
        std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
    }
    std::size_t Size() const { return m_bytes.size(); }
    std::vector<std::byte>& Bytes() { return m_bytes; }

private:
    std::vector<std::byte> m_bytes;
};

class ByteReader {
public:
    ByteReader(std::span<const std::byte> bytes, const std::string& name) : m_bytes(bytes), m_name(name) {}

    template <typename T> T Get()
    {
        T value;
        std::memcpy(&value, Take(sizeof(T)).data(), sizeof(T));
        return value;
    }
    // The bytes of a field of `width` bytes up to its first NUL; `terminated`
    // demands a NUL within the field.
    std::string GetText(std::size_t width, bool terminated);
    std::span<const std::byte> Take(std::size_t count);
    std::size_t Remaining() const { return m_bytes.size() - m_position; }
    std::size_t Position() const { return m_position; }

    // Throws FormatError: "<name>: <what>".
    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_position = 0;
    const std::string& m_name;
};

std::uint32_t Crc32(std::span<const std::byte> bytes);

// Whether bytes begin as a weather file does, and the results that follow a
// weather file's header (throws FormatError when the header is damaged).
bool IsWeatherFile(std::span<const std::byte> bytes);
std::span<const std::byte> ResultsOfWeatherFile(std::span<const std::byte> bytes, const std::string& name);

// The hours of weather results that hold each weather variable once; the
// problem when they do not, else an empty text.
std::string WeatherHoursOf(const ResultsFile& results, std::vector<WeatherHour>& hours);

} // namespace resultsformat::detail
