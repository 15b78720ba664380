// Weather files: a 40-byte header the editor lists installed files by
// (location, latitude, longitude, time zone), then a year of hourly weather
// as a results file of kind Weather, so the viewer opens a weather file as
// it opens any results file. FORMATS.md beside this library gives its bytes.
#pragma once

#include "resultsformat/results.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace resultsformat {

inline constexpr int WeatherLocationLength = 20;

// Report numbers of the weather variables in a weather file's results.
enum class WeatherReport : std::int16_t {
    DryBulb = 1,       // dry-bulb temperature, degrees C
    WetBulb = 2,       // wet-bulb temperature, degrees C
    Pressure = 3,      // atmospheric pressure, kPa
    WindSpeed = 4,     // m/s
    WindDirection = 5, // degrees clockwise from north, the direction it blows from
    GlobalSolar = 6,   // global horizontal irradiance, W/m2
    DirectSolar = 7,   // direct normal irradiance, W/m2
    DiffuseSolar = 8,  // diffuse horizontal irradiance, W/m2
    CloudCover = 9,    // tenths of the sky covered, 0..10
};
inline constexpr int WeatherVariables = 9;

// One hour's weather; the value of hour h is the mean over the hour that
// ends at h o'clock (hour 1: midnight to 1 AM) in local standard time.
struct WeatherHour {
    float dryBulb = 0;
    float wetBulb = 0;
    float pressure = 0;
    float windSpeed = 0;
    float windDirection = 0;
    float globalSolar = 0;
    float directSolar = 0;
    float diffuseSolar = 0;
    float cloudCover = 0;
};

struct WeatherHeader {
    std::string location;         // at most 20 characters
    float latitude = 0;           // degrees, north positive
    float longitude = 0;          // degrees, WEST positive
    std::int32_t timeZone = 0;    // hours west of Greenwich
    std::int16_t year = 0;        // 0: a typical year, no calendar year
    std::int16_t jan1Weekday = 0; // 0 Sunday .. 6 Saturday
};

struct WeatherFile {
    WeatherHeader header;
    std::vector<WeatherHour> hours; // HoursPerYear hours, January 1 first
};

std::vector<std::byte> FormatWeatherFile(const WeatherFile& file);
WeatherFile ParseWeatherFile(std::span<const std::byte> bytes, const std::string& name);

// The site that a weather file's first WeatherSiteSize bytes give (its
// location, latitude, longitude and time zone; no year), read without a
// check, as the editor lists the installed files of any writer: nullopt
// when there are fewer bytes.
inline constexpr std::size_t WeatherSiteSize = 40;
std::optional<WeatherHeader> WeatherSiteOf(std::span<const std::byte> head);

// Written whole through a temporary, as results files are.
void WriteWeatherFile(const std::string& hostPath, const WeatherFile& file);
WeatherFile ReadWeatherFile(const std::string& hostPath);

// The header alone, for listing the installed files without reading a
// year of weather: its first bytes are read and checked (the magic, the
// version, the location's coordinates, the results header behind it and
// the body size it gives against the file's size). Throws FormatError,
// naming the file, when it is short, foreign, of another version or not
// whole; damage inside the hours shows only when the file is read whole.
WeatherHeader ReadWeatherHeader(const std::string& hostPath);

} // namespace resultsformat
