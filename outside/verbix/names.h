// VERBIX's one table of series names, keyed by the numbering of numbering.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace verbix {

// Where a series lives: in hourly results files, or in weather files.
enum class Family { Hourly, Weather };

// The name of one series; empty when the table has none.
std::string_view SeriesName(Family family, std::int16_t report, std::int16_t variable);
// The name of series `series` (from 1) of a report block on a subject of
// symbol type `subjectType`; empty when it has none.
std::string_view SubjectSeriesName(std::int16_t subjectType, std::int16_t series);

} // namespace verbix
