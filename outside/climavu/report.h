// A weather file's summary as CLIMAVU shows and prints it: the months in a
// table and the year's daily temperatures in a plot, drawn with whatever
// device context they are given (its font sets the table's size).
#pragma once

#include "summary.h"

#include "classlib.h"

#include <string>

namespace climavu {

struct WeatherReport {
    std::string path; // the weather file's DOS path
    resultsformat::WeatherHeader header;
    std::array<WeatherSummary, 13> months{};
    std::array<DayTemperatures, resultsformat::DaysPerYear> days{};
};

WeatherReport MakeReport(const std::string& path, const resultsformat::WeatherFile& weather);

// "41.98\xB0 N, 87.90\xB0 W, time zone 6, typical year"
std::string DescribeSite(const resultsformat::WeatherHeader& header);

// The table of the months and the year, its top left corner at `at`.
CSize MonthlyTableSize(CDC& dc);
void DrawMonthlyTable(CDC& dc, CPoint at, const WeatherReport& report);

// The daily mean dry-bulb temperature as a line over the band of each day's
// lowest to highest, with the months along the bottom.
void DrawDailyPlot(CDC& dc, const CRect& area, const WeatherReport& report);

} // namespace climavu
