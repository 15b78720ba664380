#include "summary.h"

#include "resultsformat/psychrometrics.h"

#include <algorithm>

namespace climavu {

using resultsformat::WeatherHour;

WeatherSummary Summarize(std::span<const WeatherHour> hours)
{
    WeatherSummary summary;
    summary.minDryBulb = hours.front().dryBulb;
    summary.maxDryBulb = hours.front().dryBulb;
    for (const WeatherHour& hour : hours) {
        summary.meanDryBulb += hour.dryBulb;
        summary.minDryBulb = std::min<double>(summary.minDryBulb, hour.dryBulb);
        summary.maxDryBulb = std::max<double>(summary.maxDryBulb, hour.dryBulb);
        summary.meanHumidity += resultsformat::RelativeHumidity(hour.dryBulb, hour.wetBulb, hour.pressure);
        summary.totalGlobal += hour.globalSolar / 1000.0; // a W/m2 mean over an hour is Wh/m2
        summary.meanWind += hour.windSpeed;
    }
    double count = static_cast<double>(hours.size());
    summary.meanDryBulb /= count;
    summary.meanHumidity /= count;
    summary.meanWind /= count;
    return summary;
}

std::array<WeatherSummary, 13> MonthlySummaries(const resultsformat::WeatherFile& weather)
{
    std::array<WeatherSummary, 13> summaries;
    std::span<const WeatherHour> year(weather.hours);
    std::size_t first = 0;
    for (int month = 0; month < 12; ++month) {
        std::size_t count = static_cast<std::size_t>(DaysInMonth[month]) * 24;
        summaries[month] = Summarize(year.subspan(first, count));
        first += count;
    }
    summaries[12] = Summarize(year);
    return summaries;
}

std::array<DayTemperatures, resultsformat::DaysPerYear>
DailyTemperatures(const resultsformat::WeatherFile& weather)
{
    std::array<DayTemperatures, resultsformat::DaysPerYear> days;
    std::span<const WeatherHour> year(weather.hours);
    for (int day = 0; day < resultsformat::DaysPerYear; ++day) {
        WeatherSummary summary = Summarize(year.subspan(static_cast<std::size_t>(day) * 24, 24));
        days[day] = {static_cast<float>(summary.meanDryBulb), static_cast<float>(summary.minDryBulb),
                     static_cast<float>(summary.maxDryBulb)};
    }
    return days;
}

} // namespace climavu
