// The hourly filter of a data series: its value tables, its default, copy
// and comparison, its text form (inside a report file and as the whole of a
// filter file *.flt) and the filter files. The record is HOURLUX's.
#pragma once

#include "classlib.h"
#include "files/reportio.h"
#include "hourlux/hourlux.h"

#include <cstdint>
#include <span>

// The longest description a filter keeps.
inline constexpr int FilterDescriptionLength = 48;

// The texts of the filter's indexes, in index order.
namespace filtertext {
extern const std::span<const char* const> DisplayPeriods;
extern const std::span<const char* const> TimeSteps;
extern const std::span<const char* const> WeekDays;
extern const std::span<const char* const> Seasons;
extern const std::span<const char* const> Months;
extern const std::span<const char* const> HourRanges;
extern const std::span<const char* const> PeriodFilters;
extern const std::span<const char* const> StartHours;
extern const std::span<const char* const> EndHours;
extern const std::span<const char* const> DayTypes;
extern const std::span<const char* const> DataDescriptions;
extern const std::span<const char* const> DescriptionFilters;
} // namespace filtertext

// The week of January 1 at hourly steps, every day type and hour included.
void SetDefaultFilter(HourlyFilter& filter);
// Nothing when either is null.
void CopyFilter(HourlyFilter* destination, const HourlyFilter* source);
BOOL CompareFilters(const HourlyFilter& a, const HourlyFilter& b);

// The "Filter Data" text: a filter whose kind is other than 1 is its kind
// alone (read, it keeps its other fields); values are taken as read.
void SerializeFilter(HourlyFilter& filter, CReportFile& file);
// [paths] filterPath + name + [defaultExtensions] filterExt. A file that
// cannot be opened raises a file exception (generic cause); a loaded filter
// without a description takes the name.
void LoadSaveFilterFile(HourlyFilter& filter, CString name, BOOL load);
// The description of the filter file `fileName` in the filter folder, or
// the file name when it has none.
CString ReadFilterDescription(CString fileName);
