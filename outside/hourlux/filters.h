// Hourly filters: how one series is cut from a year of hourly values.
// FILTERS.md says what each field of the filter does.
#pragma once

#include "calendar.h"
#include "include/hourlux/hourlux.h"

#include <span>
#include <stdexcept>
#include <vector>

namespace hourlux {

// A filter whose display period and time step give no points.
class FilterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The points per series of a display period and time step (the viewer's
// table); 0 for a pair that has none.
int PointsOf(int displayPeriod, int timeStep);

// The series `filter` cuts from `year` (HoursPerYear values, hour 1 of
// January 1 first): PointsOf values, MissingValue where a point has none.
// Throws FilterError when the filter's period and step give no points.
std::vector<double> ApplyFilter(std::span<const float> year, const Calendar& calendar,
                                const HourlyFilter& filter);

} // namespace hourlux
