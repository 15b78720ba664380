// HOURLUX: the results-data library. The viewer opens results files into
// ResultsFileInfo records (GETREPORTINDICES fills their entry tables) and
// has every graph's and table's DataRequest filled with values
// (GETFILTEREDDATA), each series cut from a year of hourly results by its
// HourlyFilter, or read from a non-hourly report. FILTERS.md beside this
// library says what every filter field does.
//
// The records keep the field order, types and sizes the viewer and the
// library agreed on, checked below; only the value pointer is native. No C++
// exception leaves the two calls.
#pragma once

#include "win/exports.h"
#include "win/types.h"

#include <cstddef>
#include <cstdint>

namespace hourlux {

inline constexpr int ResultsSlots = 8;
inline constexpr int MaxComponents = 64;
inline constexpr int NameSize = 33; // 32 characters and the terminator
inline constexpr int MaxEntries = 1024;
inline constexpr int SeriesRows = 13; // rows 0-11 the data series, row 12 the key series
inline constexpr int DataRows = 12;
inline constexpr int KeyRow = 12;
inline constexpr int FiltersPerRequest = 13;
inline constexpr int RequestStrings = 18;
inline constexpr int DayTypes = 8; // Sunday .. Saturday, holiday
// A point without a value (a padded day of a short month, a day outside the
// year, a step with no hour that passes the filter).
inline constexpr double MissingValue = -99999.0;
// Calendar years the viewer treats as valid.
inline constexpr int FirstValidYear = 1900;
inline constexpr int LastValidYear = 2050;

// Results file kinds, by the file's extension.
enum ResultsKind : std::int16_t {
    KindHourly = 0,    // .lin .sin
    KindNonHourly = 1, // .lrp .srp .erp
    KindWeather = 2,   // .bin
    KindEei = 3,       // .eei
    KindOther = 7,
};

enum DisplayPeriod : std::int16_t {
    PeriodYear,
    PeriodSeason,
    PeriodMonth,
    PeriodWeek,
    PeriodDay,
    PeriodHour
};
enum TimeStep : std::int16_t { StepAnnual, StepSeasonal, StepMonthly, StepWeekly, StepDaily, StepHourly };

} // namespace hourlux

#pragma pack(push, 2)

// One open results file. The viewer fills path, file name and kind;
// GETREPORTINDICES the rest.
struct ResultsFileInfo {
    char path[129];    // DOS path, at most 128 characters
    char fileName[13]; // name and extension
    std::int16_t kind; // hourlux::ResultsKind
    char componentNames[hourlux::MaxComponents][hourlux::NameSize];
    std::int16_t nameIndex[hourlux::MaxEntries]; // 0-63 into componentNames; else no name
    std::int16_t reportNumber[hourlux::MaxEntries];
    std::int16_t variableNumber[hourlux::MaxEntries];
    std::int16_t own[8760]; // the library's own; the viewer does not read it
    std::int16_t entryCount;
    std::int16_t weatherYear; // valid from 1900 to 2050
};

// One data series of a request.
struct SeriesSpec {
    std::int16_t w0;
    std::int16_t slot;        // results-file slot; -1 unassigned
    std::int16_t filterIndex; // into the request's filters; -1 for a non-hourly series
    std::int16_t reportNumber;
    std::int16_t variableNumber;
    std::int16_t w5;
    std::int16_t w6;
    std::int16_t w7;
    std::int16_t w8;
    std::int16_t pointCount; // values of a non-hourly series
    std::int16_t w10;
    std::int16_t firstNameKey;
    std::int16_t w12;
    std::int16_t w13;
    std::int16_t w14;
    double scale;
    char firstName[hourlux::NameSize];
    char reserved1;
    std::int16_t secondNameKey;
    char secondName[hourlux::NameSize];
    char reserved2;
    std::int16_t w54;
    std::int16_t w55;
    std::int16_t decimals;
    float factor;
};

// How a series is cut from a year of hourly values.
struct HourlyFilter {
    std::int16_t kind;
    char description[50];
    std::int16_t displayPeriod; // hourlux::DisplayPeriod
    std::int16_t timeStep;      // hourlux::TimeStep
    std::int16_t userDefined;
    std::int16_t season;
    std::int16_t month;
    std::int16_t day;
    std::int16_t hour;
    std::int16_t periodFilter;
    std::int16_t periodFilterDays[hourlux::DayTypes];
    std::int16_t periodFilterStartHour;
    std::int16_t periodFilterEndHour;
    std::int16_t rangeStartMonth;
    std::int16_t rangeStartDay;
    std::int16_t rangeStartHour;
    std::int16_t rangeEndMonth;
    std::int16_t rangeEndDay;
    std::int16_t rangeEndHour;
    std::int16_t dataDescription;
    std::int16_t descriptionDays[hourlux::DayTypes];
    std::int16_t descriptionStartHour;
    std::int16_t descriptionEndHour;
    std::int16_t descriptionFilter;
    std::int16_t descriptionFilterDays[hourlux::DayTypes];
    std::int16_t descriptionFilterStartHour;
    std::int16_t descriptionFilterEndHour;
    std::int16_t weekStartDay;
};

// The data of one graph or table.
struct DataRequest {
    std::int16_t status;
    std::int16_t pointsPerSeries;
    std::int16_t assignedSeries;
    std::int16_t seriesRowsInUse;
    std::int16_t hasKeySeries;
    std::int16_t hourlyFiltersInUse;
    std::int16_t stringsInUse;
    SeriesSpec series[hourlux::SeriesRows];
    HourlyFilter filters[hourlux::FiltersPerRequest];
    char strings[hourlux::RequestStrings][hourlux::NameSize];
    double* values; // pointsPerSeries x assignedSeries values, owned by the request
};

#pragma pack(pop)

static_assert(offsetof(ResultsFileInfo, fileName) == 129);
static_assert(offsetof(ResultsFileInfo, kind) == 142);
static_assert(offsetof(ResultsFileInfo, componentNames) == 144);
static_assert(offsetof(ResultsFileInfo, nameIndex) == 2256);
static_assert(offsetof(ResultsFileInfo, reportNumber) == 4304);
static_assert(offsetof(ResultsFileInfo, variableNumber) == 6352);
static_assert(offsetof(ResultsFileInfo, own) == 8400);
static_assert(offsetof(ResultsFileInfo, entryCount) == 25920);
static_assert(offsetof(ResultsFileInfo, weatherYear) == 25922);
static_assert(sizeof(ResultsFileInfo) == 25924);

static_assert(offsetof(SeriesSpec, slot) == 2);
static_assert(offsetof(SeriesSpec, filterIndex) == 4);
static_assert(offsetof(SeriesSpec, reportNumber) == 6);
static_assert(offsetof(SeriesSpec, variableNumber) == 8);
static_assert(offsetof(SeriesSpec, pointCount) == 18);
static_assert(offsetof(SeriesSpec, firstNameKey) == 22);
static_assert(offsetof(SeriesSpec, w14) == 28);
static_assert(offsetof(SeriesSpec, scale) == 30);
static_assert(offsetof(SeriesSpec, firstName) == 38);
static_assert(offsetof(SeriesSpec, secondNameKey) == 72);
static_assert(offsetof(SeriesSpec, secondName) == 74);
static_assert(offsetof(SeriesSpec, w54) == 108);
static_assert(offsetof(SeriesSpec, w55) == 110);
static_assert(offsetof(SeriesSpec, decimals) == 112);
static_assert(offsetof(SeriesSpec, factor) == 114);
static_assert(sizeof(SeriesSpec) == 118);

static_assert(offsetof(HourlyFilter, description) == 2);
static_assert(offsetof(HourlyFilter, displayPeriod) == 52);
static_assert(offsetof(HourlyFilter, timeStep) == 54);
static_assert(offsetof(HourlyFilter, userDefined) == 56);
static_assert(offsetof(HourlyFilter, month) == 60);
static_assert(offsetof(HourlyFilter, hour) == 64);
static_assert(offsetof(HourlyFilter, periodFilter) == 66);
static_assert(offsetof(HourlyFilter, periodFilterDays) == 68);
static_assert(offsetof(HourlyFilter, periodFilterStartHour) == 84);
static_assert(offsetof(HourlyFilter, rangeStartMonth) == 88);
static_assert(offsetof(HourlyFilter, rangeEndHour) == 98);
static_assert(offsetof(HourlyFilter, dataDescription) == 100);
static_assert(offsetof(HourlyFilter, descriptionDays) == 102);
static_assert(offsetof(HourlyFilter, descriptionStartHour) == 118);
static_assert(offsetof(HourlyFilter, descriptionFilter) == 122);
static_assert(offsetof(HourlyFilter, descriptionFilterDays) == 124);
static_assert(offsetof(HourlyFilter, descriptionFilterStartHour) == 140);
static_assert(offsetof(HourlyFilter, weekStartDay) == 144);
static_assert(sizeof(HourlyFilter) == 146);

static_assert(offsetof(DataRequest, series) == 14);
static_assert(offsetof(DataRequest, filters) == 1548);
static_assert(offsetof(DataRequest, strings) == 3446);
static_assert(offsetof(DataRequest, values) == 4040);

namespace hourlux {

// The one order of a request's value block, which the library fills and the
// graph and the table read: series by series, so value `point` of the
// `assigned`-th assigned row (counting rows 0-11 whose slot is not
// negative) is element assigned x points per series + point.
inline double& SeriesValue(DataRequest& request, int assigned, int point)
{
    return request.values[std::ptrdiff_t(assigned) * request.pointsPerSeries + point];
}
inline double SeriesValue(const DataRequest& request, int assigned, int point)
{
    return request.values[std::ptrdiff_t(assigned) * request.pointsPerSeries + point];
}

} // namespace hourlux

// Reads the results file `info` names (path and kind filled) and fills its
// entry table, component names and weather year. Answers non-zero on
// success; a file that is missing, damaged or not of the record's kind
// answers 0.
MODULE_EXPORT SHORT GETREPORTINDICES(ResultsFileInfo* info);

// Fills the value block of each of `count` requests from the open results
// files of the 8-slot `table`. Answers non-zero when every value of every
// assigned series was found; 0 when any file could not be read or any
// series names an entry that is not there (its values are then missing).
MODULE_EXPORT SHORT GETFILTEREDDATA(SHORT count, ResultsFileInfo** table, DataRequest** requests);
