/*
 * Converts a weather year between a WeatherFile and bytes. The bytes are a 40-byte site block
 * (magic, blank-padded location, version, a zero reserved field, latitude, longitude, time zone),
 * followed by an ordinary results file of kind Weather with one hourly entry per variable. Writing
 * turns hour records into per-variable entries through the Variables member-pointer table. Reading
 * checks the head, parses the results past the site block and rebuilds the hours from the entries.
 * The year and January 1 weekday travel in the results header, not in the site block.
 */
#include "resultsformat/weather.h"

#include "bytes.h"
#include "layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace resultsformat {

namespace {

using detail::ByteReader;
using detail::ByteWriter;

constexpr char WeatherMagic[4] = {'W', 'T', 'H', 'R'};
constexpr std::uint16_t WeatherVersion = 1;

// The hourly values of each weather variable, in report-number order.
constexpr float WeatherHour::*Variables[WeatherVariables] = {
    &WeatherHour::dryBulb,     &WeatherHour::wetBulb,       &WeatherHour::pressure,
    &WeatherHour::windSpeed,   &WeatherHour::windDirection, &WeatherHour::globalSolar,
    &WeatherHour::directSolar, &WeatherHour::diffuseSolar,  &WeatherHour::cloudCover,
};

// Bounds are inclusive, so 90 and -180 pass; writer and parser both apply them.
bool IsLatitude(float value)
{
    return std::isfinite(value) && value >= -90 && value <= 90;
}
bool IsLongitude(float value)
{
    return std::isfinite(value) && value >= -180 && value <= 180;
}

void Refuse(const std::string& what)
{
    throw FormatError("cannot write weather: " + what);
}

// Removes only trailing blanks, the writer's padding. A location of all blanks becomes empty
// because npos + 1 wraps to 0, and blanks a location really ended with are lost.
std::string TrimTrailingBlanks(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

namespace detail {

bool IsWeatherFile(std::span<const std::byte> bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), WeatherMagic, 4) == 0;
}

static_assert(WeatherHeadSize == layout::weather::Size + layout::header::Size);
static_assert(WeatherSiteSize == layout::weather::Size);

// head is the start of the file and fileSize the whole file's size, so the body size can be
// checked without reading the body. The magic is tested before the length, so a short foreign file
// is reported as not a weather file.
WeatherHeader ParseWeatherHeader(std::span<const std::byte> head, std::uintmax_t fileSize,
                                 const std::string& name)
{
    ByteReader in(head, name);
    if (!IsWeatherFile(head))
        in.Fail("not a weather file");
    if (head.size() < WeatherHeadSize)
        in.Fail("too short to be a weather file");
    WeatherHeader header = *WeatherSiteOf(head);
    // Take skips a count of bytes. 24 reaches the version; after its 2 bytes, 14 more reach offset
    // 40, where the results header begins.
    in.Take(layout::weather::Version);
    std::uint16_t version = in.Get<std::uint16_t>();
    if (version != WeatherVersion)
        in.Fail("weather format version " + std::to_string(version) + " is not supported");
    in.Take(layout::weather::Size - layout::weather::Reserved);
    if (!IsLatitude(header.latitude) || !IsLongitude(header.longitude))
        in.Fail("the latitude or longitude is out of range");

    ResultsHeader results;
    ResultsHead resultsHead;
    ParseResultsHeader(in, results, resultsHead);
    if (results.kind != FileKind::Weather)
        in.Fail("a weather file whose results are not weather");
    // This cannot underflow, since a head of at least WeatherHeadSize bytes came from the file.
    // The declared body must fill the rest exactly, no more and no less.
    std::uintmax_t body = fileSize - in.Position();
    if (resultsHead.bodySize > body)
        in.Fail("the file ends early (truncated)");
    if (resultsHead.bodySize < body)
        in.Fail("unexpected bytes after the results");
    header.year = results.year;
    header.jan1Weekday = results.jan1Weekday;
    return header;
}

// Answers the problem as text, or empty when each report number 1 to 9 appears exactly once. hours
// starts as 8760 zeroed records, and each entry fills its field in every hour; report 9 fills slot
// 8 of Variables, for example. With entries 1 to 8 the answer is "weather variable 9 is missing".
std::string WeatherHoursOf(const ResultsFile& results, std::vector<WeatherHour>& hours)
{
    hours.assign(HoursPerYear, {});
    bool found[WeatherVariables] = {};
    for (const HourlyEntry& entry : results.entries) {
        int v = entry.reportNumber - 1;
        if (v < 0 || v >= WeatherVariables || found[v])
            return "an unknown or repeated weather variable " + std::to_string(entry.reportNumber);
        found[v] = true;
        for (int h = 0; h < HoursPerYear; ++h)
            hours[h].*Variables[v] = entry.values[h];
    }
    for (int v = 0; v < WeatherVariables; ++v)
        if (!found[v])
            return "weather variable " + std::to_string(v + 1) + " is missing";
    return "";
}

} // namespace detail

std::vector<std::byte> FormatWeatherFile(const WeatherFile& file)
{
    const WeatherHeader& header = file.header;
    if (header.location.size() > WeatherLocationLength || header.location.find('\0') != std::string::npos)
        Refuse("the location \"" + header.location + "\" is longer than 20 characters");
    if (!IsLatitude(header.latitude) || !IsLongitude(header.longitude))
        Refuse("the latitude or longitude is out of range");
    if (file.hours.size() != HoursPerYear)
        Refuse("a weather year holds 8760 hours, not " + std::to_string(file.hours.size()));

    ResultsFile results;
    results.header.kind = FileKind::Weather;
    results.header.year = header.year;
    results.header.jan1Weekday = header.jan1Weekday;
    // Report number v + 1 names variable v, and each entry lists its 8760 values in hour order.
    for (int v = 0; v < WeatherVariables; ++v) {
        HourlyEntry entry;
        entry.reportNumber = static_cast<std::int16_t>(v + 1);
        entry.values.reserve(HoursPerYear);
        for (const WeatherHour& hour : file.hours)
            entry.values.push_back(hour.*Variables[v]);
        results.entries.push_back(std::move(entry));
    }
    std::vector<std::byte> body = FormatResultsFile(results);

    ByteWriter out;
    out.PutText(std::string_view(WeatherMagic, 4), 4, '\0');
    out.PutText(header.location, WeatherLocationLength, ' ');
    out.Put<std::uint16_t>(WeatherVersion);
    out.Put<std::uint16_t>(0);
    out.Put<float>(header.latitude);
    out.Put<float>(header.longitude);
    out.Put<std::int32_t>(header.timeZone);
    out.Bytes().insert(out.Bytes().end(), body.begin(), body.end());
    return std::move(out.Bytes());
}

// Reads only the location, latitude, longitude and time zone, checking neither magic, version nor
// ranges. A span shorter than the site block gives nullopt.
std::optional<WeatherHeader> WeatherSiteOf(std::span<const std::byte> head)
{
    if (head.size() < WeatherSiteSize)
        return std::nullopt;
    ByteReader in(head.first(WeatherSiteSize), "");
    WeatherHeader site;
    in.Take(layout::weather::Location);
    site.location = TrimTrailingBlanks(in.GetText(WeatherLocationLength, false));
    in.Take(layout::weather::Latitude - layout::weather::Version);
    site.latitude = in.Get<float>();
    site.longitude = in.Get<float>();
    site.timeZone = in.Get<std::int32_t>();
    return site;
}

// The header check sees the whole span. The results parser then starts past the site block and
// applies its own checks, such as the checksum, before the hours are rebuilt.
WeatherFile ParseWeatherFile(std::span<const std::byte> bytes, const std::string& name)
{
    WeatherFile file;
    file.header = detail::ParseWeatherHeader(bytes, bytes.size(), name);
    ResultsFile results = ParseResultsFile(bytes.subspan(layout::weather::Size), name);
    std::string problem = detail::WeatherHoursOf(results, file.hours);
    if (!problem.empty())
        throw FormatError(name + ": " + problem);
    return file;
}

void WriteWeatherFile(const std::string& hostPath, const WeatherFile& file)
{
    WriteFileAtomically(hostPath, FormatWeatherFile(file));
}

WeatherFile ReadWeatherFile(const std::string& hostPath)
{
    std::vector<std::byte> bytes = ReadWholeFile(hostPath);
    return ParseWeatherFile(bytes, hostPath);
}

// Reads at most WeatherHeadSize bytes, fewer for a shorter file, which the header parse then
// refuses. The file's total size is passed on for the body check.
WeatherHeader ReadWeatherHeader(const std::string& hostPath)
{
    std::uintmax_t size = 0;
    std::ifstream in = detail::OpenToRead(hostPath, size);
    std::vector<std::byte> head = detail::ReadBytes(
        in, static_cast<std::size_t>(std::min<std::uintmax_t>(size, detail::WeatherHeadSize)), hostPath);
    return detail::ParseWeatherHeader(head, size, hostPath);
}

} // namespace resultsformat
