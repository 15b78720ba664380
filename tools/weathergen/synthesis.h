// A year of synthetic hourly weather for a site from its climate normals,
// the same for the same site every time (METHOD.md).
#pragma once

#include "resultsformat/weather.h"

#include <string>

namespace weathergen {

struct Site {
    std::string fileName; // seeds the site's weather
    float latitude = 0;   // degrees, north positive
    float longitude = 0;  // degrees, west positive
    int timeZone = 0;     // hours west of Greenwich
};

struct Normals {
    std::string headerName;
    float januaryMean = 0;      // degrees C
    float julyMean = 0;         // degrees C
    float dailyRange = 0;       // degrees C
    float relativeHumidity = 0; // percent
    float clearness = 0;        // daily global over extraterrestrial irradiance
    float windSpeed = 0;        // m/s
    float elevation = 0;        // m
};

resultsformat::WeatherFile Synthesize(const Site& site, const Normals& normals);

} // namespace weathergen
