// The results files of a loads run, as bytes of the results format:
// hourly loads (".lin"), the monthly and annual loads report (".lrp") and
// the run's weather (".bin"). METHOD.md beside this file lists their
// entries and records.
#pragma once

#include "simulation.h"

#include "resultsformat/results.h"
#include "resultsformat/weather.h"

#include <string>
#include <vector>

namespace loadrix {

// Report numbers of the loads files.
inline constexpr std::int16_t SpaceLoadsReport = 1;
// Items of the loads report (.lrp): integer 1 of a record's key is the
// report, integer 2 the item.
enum LoadsReportItem : std::int16_t {
    MonthlyHeatingEnergy = 1, // kWh per month
    MonthlyCoolingEnergy = 2, // kWh per month
    MonthlyPeakHeating = 3,   // kW, the largest hourly heating load of each month
    MonthlyPeakCooling = 4,   // kW
    AnnualComponents = 5,     // kWh per load component over the run, in component order
};

resultsformat::ResultsFile HourlyLoadsFile(const Building& building, const LoadsResults& results);
resultsformat::ResultsFile LoadsReportFile(const Building& building, const LoadsResults& results);

} // namespace loadrix
