// Reading and writing the little-endian fields of the file formats: a writer
// that appends, and a reader that never reads past the end of its bytes.
#pragma once

#include "resultsformat/weather.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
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
    // Values one after another, in file order.
    template <typename T> void PutAll(std::span<const T> values)
    {
        const auto bytes = std::as_bytes(values);
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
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

// The CRC-32 of bytes; given the CRC of the bytes before them, that of the
// two runs together.
std::uint32_t Crc32(std::span<const std::byte> bytes, std::uint32_t before = 0);

// The results header's fields; the counts and sizes it gives for the body
// are checked against the kind and the format's limits, not yet against the
// bytes that follow. Throws FormatError.
struct ResultsHead {
    std::int32_t count = 0; // entries, or records of a non-hourly file
    std::int32_t valuesPerEntry = 0;
    std::uint32_t bodySize = 0;
    std::uint32_t checksum = 0;
};
void ParseResultsHeader(ByteReader& in, ResultsHeader& header, ResultsHead& head);

// Whether bytes begin as a weather file does.
bool IsWeatherFile(std::span<const std::byte> bytes);
// The header of a weather file from its first bytes (at least
// WeatherHeadSize of them when the file has as many) and the size of the
// whole file: the weather header and the results header behind it, with
// the body size checked against the file's. Throws FormatError naming
// `name` when the file is short, foreign, of another version or not whole.
inline constexpr std::size_t WeatherHeadSize = 72;
WeatherHeader ParseWeatherHeader(std::span<const std::byte> head, std::uintmax_t fileSize,
                                 const std::string& name);

// Opening a host file to read: the stream at its start and the file's size;
// then as many of its bytes as asked for. Throws FormatError.
std::ifstream OpenToRead(const std::string& hostPath, std::uintmax_t& size);
std::vector<std::byte> ReadBytes(std::ifstream& in, std::size_t count, const std::string& hostPath);

// The hours of weather results that hold each weather variable once; the
// problem when they do not, else an empty text.
std::string WeatherHoursOf(const ResultsFile& results, std::vector<WeatherHour>& hours);

} // namespace resultsformat::detail
