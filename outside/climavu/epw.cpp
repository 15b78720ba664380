#include "epw.h"

#include "resultsformat/psychrometrics.h"
#include "win/codepage.h"
#include "win/filesystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace climavu {

namespace {

using resultsformat::HoursPerYear;
using resultsformat::WeatherFile;
using resultsformat::WeatherHour;

constexpr int HeaderLines = 8;
constexpr std::size_t FieldsPerHour = 35;
// A year of hourly lines takes about 1.6 MB; anything far larger is not one.
constexpr std::uintmax_t LargestEpwFile = 16u << 20;
constexpr int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* WeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};

// Where a value of an hour's line lies and the range outside which it is
// missing (the format's missing-value codes lie outside) or wrong.
struct HourField {
    std::size_t index; // zero-based
    const char* name;
    double lowest;
    double highest;
};
constexpr HourField Year{0, "year", -9999, 9999};
constexpr HourField Month{1, "month", 1, 12};
constexpr HourField Day{2, "day", 1, 31};
constexpr HourField Hour{3, "hour", 1, 24};
constexpr HourField DryBulb{6, "dry-bulb temperature", -70, 70};
constexpr HourField DewPoint{7, "dew-point temperature", -70, 70};
constexpr HourField Pressure{9, "station pressure", 31000, 120000};
constexpr HourField GlobalSolar{13, "global horizontal radiation", 0, 9998};
constexpr HourField DirectSolar{14, "direct normal radiation", 0, 9998};
constexpr HourField DiffuseSolar{15, "diffuse horizontal radiation", 0, 9998};
constexpr HourField WindDirection{20, "wind direction", 0, 360};
constexpr HourField WindSpeed{21, "wind speed", 0, 40};
constexpr HourField SkyCover{22, "total sky cover", 0, 10};

// The text's lines, one at a time, numbered from 1, without their ends.
class Lines {
public:
    explicit Lines(std::string_view text) : m_text(text) {}
    bool Next(std::string_view& line)
    {
        if (m_position >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_position);
        if (end == std::string_view::npos)
            end = m_text.size();
        line = m_text.substr(m_position, end - m_position);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_position = end + 1;
        ++m_number;
        return true;
    }
    int Number() const { return m_number; }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
    int m_number = 0;
};

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t comma = line.find(',');
        fields.push_back(Trimmed(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return fields;
        line.remove_prefix(comma + 1);
    }
}

std::optional<double> Number(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Reports a fault of the file's content at a line.
class Faults {
public:
    explicit Faults(const std::string& name) : m_name(name) {}
    [[noreturn]] void At(int line, const std::string& what) const
    {
        throw ImportError(m_name + ", line " + std::to_string(line) + ": " + what);
    }

private:
    const std::string& m_name;
};

double Value(const std::vector<std::string_view>& fields, const HourField& field, int line,
             const Faults& faults)
{
    std::optional<double> value = Number(fields[field.index]);
    if (!value)
        faults.At(line, std::string("the ") + field.name + " \"" + std::string(fields[field.index]) +
                            "\" is not a number");
    if (*value < field.lowest || *value > field.highest)
        faults.At(line, std::string("the ") + field.name + " " + Shown(*value) +
                            " is missing or out of range (" + Shown(field.lowest) + " to " +
                            Shown(field.highest) + ")");
    return *value;
}

// "City ST" in at most the header's 20 characters: the city shortened so
// that the state or province still shows.
std::string LocationName(std::string_view city, std::string_view state)
{
    std::string text;
    std::string utf8(city);
    if (!cp1252::FromUtf8(utf8, text))
        text = utf8;
    std::string region;
    if (!cp1252::FromUtf8(std::string(state), region))
        region = state;
    const std::size_t room = resultsformat::WeatherLocationLength;
    if (!region.empty() && region.size() + 2 <= room) {
        text = std::string(Trimmed(text.substr(0, room - region.size() - 1)));
        text += " " + region;
    }
    return std::string(Trimmed(text.substr(0, std::min(text.size(), room))));
}

struct Site {
    resultsformat::WeatherHeader header;
    int startWeekday = 0; // of the data period, from its header line
};

// LOCATION,city,state,country,source,station,latitude,longitude,zone,elevation
void ReadLocation(std::string_view line, Site& site, const Faults& faults)
{
    std::vector<std::string_view> fields = Fields(line);
    if (fields[0] != "LOCATION")
        faults.At(1, "an EPW file begins with its LOCATION line");
    if (fields.size() < 10)
        faults.At(1, "the LOCATION line has " + std::to_string(fields.size()) + " fields, not 10");
    auto number = [&](std::size_t index, const char* what, double lowest, double highest) {
        std::optional<double> value = Number(fields[index]);
        if (!value || *value < lowest || *value > highest)
            faults.At(1, std::string("the ") + what + " \"" + std::string(fields[index]) +
                             "\" is not a number from " + Shown(lowest) + " to " + Shown(highest));
        return *value;
    };
    site.header.location = LocationName(fields[1], fields[2]);
    site.header.latitude = static_cast<float>(number(6, "latitude", -90, 90));
    // The format counts longitudes and zones east of Greenwich; ours west.
    site.header.longitude = static_cast<float>(-number(7, "longitude", -180, 180));
    double zone = number(8, "time zone", -12, 14);
    if (zone != std::floor(zone))
        faults.At(1, "the time zone " + Shown(zone) + " is not a whole hour, which weather files need");
    site.header.timeZone = static_cast<std::int32_t>(-zone);
}

// DATA PERIODS,count,records an hour,name,start weekday,start,end
void ReadDataPeriods(std::string_view line, int number, Site& site, const Faults& faults)
{
    std::vector<std::string_view> fields = Fields(line);
    if (fields[0] != "DATA PERIODS")
        faults.At(number, "the eighth line of an EPW file is its DATA PERIODS line");
    if (fields.size() < 7)
        faults.At(number, "the DATA PERIODS line has " + std::to_string(fields.size()) + " fields, not 7");
    if (Number(fields[1]) != 1.0)
        faults.At(number, "only a file of one data period can be imported");
    if (Number(fields[2]) != 1.0)
        faults.At(number, "only a file of one line an hour can be imported");
    for (int day = 0; day < 7; ++day)
        if (fields[4] == WeekdayNames[day])
            site.startWeekday = day;
}

// The line of every hour, in calendar order; a leap day's hours are read and
// left out.
void ReadHours(Lines& lines, WeatherFile& weather, std::optional<int>& commonYear, const Faults& faults)
{
    weather.hours.reserve(HoursPerYear);
    int month = 1, day = 1, hour = 1;
    bool leapDay = false;
    bool firstHour = true;
    std::string_view line;
    while (lines.Next(line)) {
        if (Trimmed(line).empty())
            continue;
        int number = lines.Number();
        if (weather.hours.size() == HoursPerYear && !leapDay)
            faults.At(number, "the file goes on after December 31 24:00, the end of a year");
        std::vector<std::string_view> fields = Fields(line);
        if (fields.size() != FieldsPerHour)
            faults.At(number, std::to_string(fields.size()) + " fields where an hour has " +
                                  std::to_string(FieldsPerHour));
        int m = static_cast<int>(Value(fields, Month, number, faults));
        int d = static_cast<int>(Value(fields, Day, number, faults));
        int h = static_cast<int>(Value(fields, Hour, number, faults));
        if (m == 2 && d == 29 && month == 3 && day == 1 && hour == 1)
            leapDay = true;
        int wantedDay = leapDay ? 29 : day, wantedMonth = leapDay ? 2 : month;
        if (m != wantedMonth || d != wantedDay || h != hour)
            faults.At(number, "the hour " + std::to_string(m) + "/" + std::to_string(d) + " " +
                                  std::to_string(h) + ":00 where " + std::to_string(wantedMonth) + "/" +
                                  std::to_string(wantedDay) + " " + std::to_string(hour) + ":00 comes next");
        int year = static_cast<int>(Value(fields, Year, number, faults));
        if (firstHour)
            commonYear = year;
        else if (commonYear && *commonYear != year)
            commonYear.reset();
        firstHour = false;

        WeatherHour value;
        double dryBulb = Value(fields, DryBulb, number, faults);
        double dewPoint = std::min(Value(fields, DewPoint, number, faults), dryBulb);
        double pressure = Value(fields, Pressure, number, faults) / 1000;
        value.dryBulb = static_cast<float>(dryBulb);
        value.wetBulb = static_cast<float>(resultsformat::WetBulb(dryBulb, dewPoint, pressure));
        value.pressure = static_cast<float>(pressure);
        value.windSpeed = static_cast<float>(Value(fields, WindSpeed, number, faults));
        value.windDirection =
            static_cast<float>(std::fmod(Value(fields, WindDirection, number, faults), 360));
        value.globalSolar = static_cast<float>(Value(fields, GlobalSolar, number, faults));
        value.directSolar = static_cast<float>(Value(fields, DirectSolar, number, faults));
        value.diffuseSolar = static_cast<float>(Value(fields, DiffuseSolar, number, faults));
        value.cloudCover = static_cast<float>(Value(fields, SkyCover, number, faults));
        if (!leapDay)
            weather.hours.push_back(value);

        if (++hour > 24) {
            hour = 1;
            if (leapDay)
                leapDay = false;
            else if (++day > DaysInMonth[month - 1]) {
                day = 1;
                ++month;
            }
        }
    }
    if (weather.hours.size() < HoursPerYear)
        faults.At(lines.Number() + 1, "the file ends after " + std::to_string(weather.hours.size()) +
                                          " hours, where a year has " + std::to_string(HoursPerYear));
}

std::string ReadEpwText(const std::string& epwPath)
{
    std::ifstream in(dosfs::HostPath(epwPath), std::ios::binary | std::ios::ate);
    if (!in)
        throw ImportError(epwPath + ": cannot be opened");
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > LargestEpwFile)
        throw ImportError(epwPath + ": too large to be a year of hourly weather");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size))
        throw ImportError(epwPath + ": cannot be read");
    return text;
}

} // namespace

WeatherFile ConvertEpw(std::string_view text, const std::string& name)
{
    Faults faults(name);
    // Some writers open the text with a UTF-8 byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Lines lines(text);
    Site site;
    std::string_view line;
    for (int number = 1; number <= HeaderLines; ++number) {
        if (!lines.Next(line))
            faults.At(number, "the file ends within its eight header lines");
        if (number == 1)
            ReadLocation(line, site, faults);
        else if (number == HeaderLines)
            ReadDataPeriods(line, number, site, faults);
    }

    WeatherFile weather;
    weather.header = site.header;
    std::optional<int> commonYear;
    ReadHours(lines, weather, commonYear, faults);
    // A file of one calendar year keeps it; a typical year (its months taken
    // from several years) has none, and starts on its data period's weekday.
    if (commonYear && resultsformat::IsValidYear(*commonYear)) {
        weather.header.year = static_cast<std::int16_t>(*commonYear);
        weather.header.jan1Weekday = static_cast<std::int16_t>(resultsformat::Jan1Weekday(*commonYear));
    } else {
        weather.header.jan1Weekday = static_cast<std::int16_t>(site.startWeekday);
    }
    return weather;
}

void ImportEpwFile(const std::string& epwPath, const std::string& weatherPath)
{
    WeatherFile weather = ConvertEpw(ReadEpwText(epwPath), epwPath);
    try {
        resultsformat::WriteWeatherFile(dosfs::HostPath(weatherPath), weather);
    } catch (const resultsformat::FormatError& error) {
        // The writer names the host file; the user knows it by its DOS path.
        std::string cause = error.what();
        std::size_t colon = cause.rfind(": ");
        throw ImportError(weatherPath + ": cannot be written" +
                          (colon == std::string::npos ? "" : cause.substr(colon)));
    }
}

} // namespace climavu
