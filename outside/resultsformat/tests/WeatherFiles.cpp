// Weather files read back as written, open as weather results, keep the
// header the editor lists them by, and are refused when damaged.
#include "resultsformat/weather.h"

#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace resultsformat;

namespace {

// Builds a full year of 8760 hours whose values follow the hour number, so an hour or variable
// landing in the wrong slot changes a value. At hour 25, for example, the last value is 25 % 11 =
// 3.
WeatherFile Fixture()
{
    WeatherFile file;
    file.header.location = "Chicago IL synth";
    file.header.latitude = 41.98f;
    file.header.longitude = 87.90f;
    file.header.timeZone = 6;
    file.header.year = 0;
    file.header.jan1Weekday = 3;
    file.hours.resize(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h) {
        float f = static_cast<float>(h);
        file.hours[h] = {f * 0.001f,
                         f * 0.0005f,
                         101.3f,
                         4.5f,
                         static_cast<float>(h % 360),
                         static_cast<float>(h % 24) * 40,
                         static_cast<float>(h % 24) * 30,
                         static_cast<float>(h % 24) * 10,
                         static_cast<float>(h % 11)};
    }
    return file;
}

// Reads a T from any byte offset through memcpy, so the offset need not be aligned for T; the
// value keeps the host's byte order.
template <typename T> T FieldAt(const std::vector<std::byte>& bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

void ExpectFixtureHeader(const WeatherHeader& header)
{
    EXPECT_EQ(header.location, "Chicago IL synth");
    EXPECT_EQ(header.latitude, 41.98f);
    EXPECT_EQ(header.longitude, 87.90f);
    EXPECT_EQ(header.timeZone, 6);
    EXPECT_EQ(header.year, 0);
    EXPECT_EQ(header.jan1Weekday, 3);
}

// The message of the FormatError that `read` throws; "read" when it reads.
template <typename Read> std::string Refusal(Read read)
{
    try {
        read();
        return "read";
    } catch (const FormatError& error) {
        return error.what();
    }
}

} // namespace

// The hours are compared byte for byte, so every float must come back with the same bits, not
// merely an equal value.
TEST(WeatherFiles, ReadBackAsWritten)
{
    harness::TemporaryDirectory scratch;
    WeatherFile written = Fixture();
    WriteWeatherFile(scratch.File("CHICAGIL.BIN"), written);
    WeatherFile read = ReadWeatherFile(scratch.File("CHICAGIL.BIN"));
    ExpectFixtureHeader(read.header);
    ASSERT_EQ(read.hours.size(), static_cast<std::size_t>(HoursPerYear));
    EXPECT_EQ(std::memcmp(read.hours.data(), written.hours.data(), HoursPerYear * sizeof(WeatherHour)), 0);
}

// Pins the site block's layout. The magic takes bytes 0 to 3. The location sits at 4, padded with
// blanks to 20 bytes (16 characters and 4 blanks here). The version and a reserved field take 24
// to 27, latitude 28, longitude 32 and time zone 36.
TEST(WeatherFiles, TheHeaderHoldsTheListedFieldsAtTheirOffsets)
{
    std::vector<std::byte> bytes = FormatWeatherFile(Fixture());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 4, 20), "Chicago IL synth    ");
    EXPECT_EQ(FieldAt<float>(bytes, 28), 41.98f);
    EXPECT_EQ(FieldAt<float>(bytes, 32), 87.90f);
    EXPECT_EQ(FieldAt<std::int32_t>(bytes, 36), 6);
}

// The general results parser is given the whole weather file, site block included. It finds kind
// Weather and nine entries. Entry 8 carries report number 9 (cloud cover), which at hour 25 holds
// 25 % 11 = 3.
TEST(WeatherFiles, OpenAsWeatherResultsWithOneEntryPerVariable)
{
    ResultsFile results = ParseResultsFile(FormatWeatherFile(Fixture()), "W");
    EXPECT_EQ(results.header.kind, FileKind::Weather);
    ASSERT_EQ(results.entries.size(), static_cast<std::size_t>(WeatherVariables));
    const HourlyEntry& cloud = results.entries[static_cast<int>(WeatherReport::CloudCover) - 1];
    EXPECT_EQ(cloud.reportNumber, 9);
    EXPECT_EQ(cloud.nameIndex, -1);
    EXPECT_EQ(cloud.values[25], 3.0f);
}

TEST(WeatherFiles, DamagedForeignAndIncompleteFilesAreRefused)
{
    std::vector<std::byte> good = FormatWeatherFile(Fixture());
    auto poke = [](std::vector<std::byte> bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = std::byte{value};
        return bytes;
    };
    // notWeather puts the good 40-byte site block in front of a plain hourly results file, so
    // magic and site pass and only the results kind is wrong.
    ResultsFile hourly;
    hourly.entries.push_back({1, 0, -1, std::vector<float>(HoursPerYear)});
    std::vector<std::byte> resultsOnly = FormatResultsFile(hourly);
    std::vector<std::byte> notWeather(good.begin(), good.begin() + 40);
    notWeather.insert(notWeather.end(), resultsOnly.begin(), resultsOnly.end());
    // missing is a real weather file reformatted without its last entry, report 9, so only the
    // rebuilding of hours can notice.
    ResultsFile partial = ParseResultsFile(good, "W");
    partial.entries.pop_back();
    std::vector<std::byte> missing(good.begin(), good.begin() + 40);
    std::vector<std::byte> partialBytes = FormatResultsFile(partial);
    missing.insert(missing.end(), partialBytes.begin(), partialBytes.end());

    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* message;
    };
    // 40 bytes is the site block alone and 30 cuts into it; both fall short of a head that also
    // takes in the results header. Byte 24 starts the version and byte 31 is the latitude's
    // highest byte. The second-to-last byte lies past both headers, where only the results
    // checksum sees it.
    const Case cases[] = {
        {"a results file", resultsOnly, "not a weather file"},
        {"a header only", std::vector<std::byte>(good.begin(), good.begin() + 40), "too short"},
        {"half a header", std::vector<std::byte>(good.begin(), good.begin() + 30), "too short"},
        {"a later version", poke(good, 24, 2), "version 2"},
        {"a latitude of 2e38", poke(good, 31, 0x7F), "latitude"},
        {"a changed hour", poke(good, good.size() - 2, 0x11), "checksum"},
        {"hourly results inside", notWeather, "not weather"},
        {"a variable missing", missing, "variable 9 is missing"},
    };
    for (const Case& c : cases) {
        std::string message = Refusal([&] { ParseWeatherFile(c.bytes, "C:\\W.BIN"); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

// ReadWeatherHeader reads only the file's head but weighs the declared body size against the
// file's real size, so a cut or lengthened body is still refused.
TEST(WeatherFiles, TheHeaderAloneIsReadFromTheFileAndChecked)
{
    harness::TemporaryDirectory scratch;
    std::vector<std::byte> good = FormatWeatherFile(Fixture());
    auto write = [&](const char* name, std::vector<std::byte> bytes) {
        std::string path = scratch.File(name);
        WriteFileAtomically(path, bytes);
        return path;
    };

    ExpectFixtureHeader(ReadWeatherHeader(write("GOOD.BIN", good)));

    auto changed = [&](std::size_t at, char value) {
        std::vector<std::byte> bytes = good;
        bytes[at] = std::byte(value);
        return bytes;
    };
    std::vector<std::byte> longer = good;
    longer.push_back(std::byte{0});
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* message;
    };
    // 60 bytes is shorter than the head, and the magic is checked before the length. Byte 40 is
    // the first byte of the results header, 1000 bytes cuts the body, and one extra zero byte
    // outgrows the declared body.
    const Case cases[] = {
        {"a short file", std::vector<std::byte>(good.begin(), good.begin() + 60),
         "too short to be a weather file"},
        {"a wrong magic", changed(0, 'X'), "not a weather file"},
        {"a results file", FormatResultsFile({}), "not a weather file"},
        {"a later version", changed(24, 2), "weather format version 2 is not supported"},
        {"a foreign results header", changed(40, 'X'), "not a results file"},
        {"a file cut in its hours", std::vector<std::byte>(good.begin(), good.begin() + 1000), "ends early"},
        {"a byte after the hours", longer, "unexpected bytes after the results"},
    };
    for (const Case& c : cases) {
        std::string path = write("BAD.BIN", c.bytes);
        std::string message = Refusal([&] { ReadWeatherHeader(path); });
        // rfind at position 0 is a starts-with test: each message must begin with the path and ":
        // ".
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << c.what << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
    std::string missing = scratch.File("NONE.BIN");
    EXPECT_EQ(Refusal([&] { ReadWeatherHeader(missing); }), missing + ": cannot be opened");
}

// Each case starts from a fresh fixture: a 21-character location, 8759 hours instead of 8760, and
// a longitude of 181, just past the 180 limit.
TEST(WeatherFiles, ContentOutsideTheLimitsIsNotWritten)
{
    WeatherFile file = Fixture();
    file.header.location = std::string(21, 'A');
    EXPECT_THROW(FormatWeatherFile(file), FormatError);
    file = Fixture();
    file.hours.pop_back();
    EXPECT_THROW(FormatWeatherFile(file), FormatError);
    file = Fixture();
    file.header.longitude = 181;
    EXPECT_THROW(FormatWeatherFile(file), FormatError);
}
