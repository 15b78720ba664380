// The results files of a loads run, as bytes of the results format:
// hourly loads (".lin"), the monthly and annual loads report (".lrp") and
// the run's weather (".bin"). METHOD.md beside this file lists their
// entries and records.
#pragma once

#include "design_days.h"
#include "plant.h"
#include "simulation.h"
#include "systems.h"

#include "resultsformat/results.h"
#include "resultsformat/weather.h"
#include "verbix/numbering.h"
#include "win/atomicfile.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace loadrix {

// Report numbers of the hourly files: a report and variable number name one
// series whichever file holds it, so the two files number apart.
inline constexpr std::int16_t SpaceLoadsReport = verbix::SpaceLoadsReport;
// Items of the loads report (.lrp): integer 1 of a record's key is the
// report, integer 2 the item.
enum LoadsReportItem : std::int16_t {
    MonthlyHeatingEnergy = 1, // kWh per month
    MonthlyCoolingEnergy = 2, // kWh per month
    MonthlyPeakHeating = 3,   // kW, the largest hourly heating load of each month
    MonthlyPeakCooling = 4,   // kW
    AnnualComponents = 5,     // kWh per load component over the run, in component order
    HeatingDesignLoad = 6,    // kW, the peak heating load of each heating design day, in their order
    CoolingDesignLoad = 7,    // kW, the peak cooling load of each cooling design day
};

// The systems files' report number (integer 1 of a systems report record's
// key too), and the items of the systems report (.srp), integer 2.
inline constexpr std::int16_t AirSystemsReport = verbix::AirSystemsReport;
enum SystemsReportItem : std::int16_t {
    MonthlyHeatingCoilEnergy = 1, // kWh per month
    MonthlyCoolingCoilEnergy = 2, // kWh per month
    MonthlyPeakHeatingCoil = 3,   // kW
    MonthlyPeakCoolingCoil = 4,   // kW
    MonthlyUnmetHeatingHours = 5, // hours with heat asked beyond the capacity
    MonthlyUnmetCoolingHours = 6,
    MonthlyElectricHeating = 7, // kWh per month, electric systems only
};

// Reports of the energy report (.erp), integer 1 of a record's key, and
// their items, integer 2.
enum EnergyReport : std::int16_t {
    EndUseReport = 1,    // the building's electricity: 1 lights, 2 equipment, 3 resistance heating (kWh)
    MeterReport = 2,     // each meter: 1 energy (kWh), 2 peak (kW), 3 charge (currency), by month
    PlantUnitReport = 3, // each boiler or chiller: 1 load met (kWh), 2 peak (kW), 3 energy taken (kWh)
    LoopReport = 4,      // each loop: 1 load its units could not meet (kWh)
};

// The hourly series the model's hourly reports ask for: the variables of
// the building's loads, of each space's (by index) and of each system's.
// Without hourly reports, every series.
struct HourlySelection {
    bool everything = true;
    std::set<int> building;
    std::map<int, std::set<int>> spaces, systems;
};
HourlySelection HourlySelectionFromInput(const StandardInput& input, const Building& building,
                                         const std::vector<AirSystem>& systems);

// An hourly results file as the run writes it: its content without the
// values, and the run's series each entry's values are taken from as the
// file is written (in kW from W when `kilowatts`).
struct HourlyFile {
    resultsformat::ResultsFile content;
    std::vector<const HourlySeries*> sources; // by entry
    bool kilowatts = false;
};
// Writes the file through an atomic writer at its start; 0 or the error.
// Throws resultsformat::FormatError when its content lies outside the
// format's limits.
[[nodiscard]] int WriteHourlyFile(const HourlyFile& file, hostfs::AtomicFile& out);

// The spaces' hourly loads are those of the spaces `HourlySpaces` names, as
// many as a file can name: their series must have been kept.
HourlyFile HourlyLoadsFile(const Building& building, const LoadsResults& results,
                           const HourlySelection& selection = {});
std::vector<bool> HourlySpaces(const Building& building, const HourlySelection& selection);
resultsformat::ResultsFile LoadsReportFile(const Building& building, const LoadsResults& results,
                                           const std::vector<DesignDay>& designDays,
                                           const std::vector<DesignLoads>& designLoads);
HourlyFile HourlySystemsFile(const Building& building, const std::vector<AirSystem>& systems,
                             const SystemResults& results, const HourlySelection& selection = {});
resultsformat::ResultsFile SystemsReportFile(const Building& building, const std::vector<AirSystem>& systems,
                                             const SystemResults& results);

resultsformat::ResultsFile EnergyReportFile(const Building& building, const Plant& plant,
                                            const PlantResults& results);

} // namespace loadrix
