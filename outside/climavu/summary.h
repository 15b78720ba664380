// What a weather year comes to, month by month and day by day: the table
// and the plot CLIMAVU shows of a weather file.
#pragma once

#include "resultsformat/weather.h"

#include <array>
#include <span>

namespace climavu {

struct WeatherSummary {
    double meanDryBulb = 0; // degrees C
    double minDryBulb = 0;
    double maxDryBulb = 0;
    double meanHumidity = 0; // relative, percent
    double totalGlobal = 0;  // global horizontal radiation, kWh/m2
    double meanWind = 0;     // m/s
};

// The summary of a run of hours (at least one).
WeatherSummary Summarize(std::span<const resultsformat::WeatherHour> hours);

// January to December, then the whole year.
std::array<WeatherSummary, 13> MonthlySummaries(const resultsformat::WeatherFile& weather);

struct DayTemperatures {
    float mean = 0;
    float low = 0;
    float high = 0;
};
std::array<DayTemperatures, resultsformat::DaysPerYear>
DailyTemperatures(const resultsformat::WeatherFile& weather);

// The number of days in each month of the weather year.
inline constexpr int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace climavu
