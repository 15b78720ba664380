// The calendar that filters cut a year of hourly values by: the 365-day
// year of the results files (February always has 28 days, so a leap year's
// 29 February does not occur and its later days keep their dates), the
// weekday of each day and the holidays of the run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace hourlux {

inline constexpr int DaysPerYear = 365;
inline constexpr int HoursPerYear = 8760;
inline constexpr int Months = 12;
inline constexpr int HolidayType = 7; // day types 0 Sunday .. 6 Saturday, 7 holiday

inline constexpr std::array<int, Months> MonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The first day of the year (from 0) of each month.
int MonthStart(int month);
// The month (0-11) of a day of the year.
int MonthOf(int day);
// A month and a day of the month (both from 0) as a day of the year; each
// is brought into its range first, a day past the month's end to its last.
int DayOfYear(int month, int day);
// Season of a month: 0 winter (December to February), 1 spring (March to
// May), 2 summer (June to August), 3 fall (September to November).
int SeasonOf(int month);

class Calendar {
public:
    // January 1 falls on `jan1Weekday` (0 Sunday .. 6 Saturday); `holidays`
    // are days of the year from 1.
    Calendar(int jan1Weekday, const std::vector<std::int16_t>& holidays);

    // 0 Sunday .. 6 Saturday for any day, also before or after the year.
    int Weekday(int day) const;
    // The weekday, or HolidayType for a holiday of the year.
    int DayType(int day) const { return m_dayType[std::size_t(day)]; }
    // The first day of the week that holds `day`, weeks beginning on
    // `weekStart`; before day 0 for the days of the first week.
    int WeekStart(int day, int weekStart) const;

private:
    int m_jan1Weekday;
    std::array<std::uint8_t, DaysPerYear> m_dayType{}; // DayType of each day of the year
};

} // namespace hourlux
