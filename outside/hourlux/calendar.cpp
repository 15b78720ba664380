/*
 * Builds a table of month start days at compile time and uses it to convert between months and
 * days of the year. The Calendar class fills a day-type table for each day of the year: the
 * weekday first, then holidays written over it.
 */
#include "calendar.h"

#include <algorithm>

namespace hourlux {

namespace {

// Running sums of MonthDays: 13 entries from 0 to 365, so entry m+1 minus entry m is the length of
// month m.
constexpr std::array<int, Months + 1> MonthStarts = [] {
    std::array<int, Months + 1> starts{};
    for (int m = 0; m < Months; ++m)
        starts[std::size_t(m + 1)] = starts[std::size_t(m)] + MonthDays[std::size_t(m)];
    return starts;
}();

} // namespace

int MonthStart(int month)
{
    return MonthStarts[std::size_t(std::clamp(month, 0, Months))];
}

int MonthOf(int day)
{
    // Searches starts 1..11 for the first one past `day`. For example, day 31 finds 59 at index 2,
    // which gives month 1 (February).
    const auto next = std::upper_bound(MonthStarts.begin() + 1, MonthStarts.end() - 1, day);
    return int(next - MonthStarts.begin()) - 1;
}

int DayOfYear(int month, int day)
{
    month = std::clamp(month, 0, Months - 1);
    return MonthStart(month) + std::clamp(day, 0, MonthDays[std::size_t(month)] - 1);
}

int SeasonOf(int month)
{
    // Shifting by one puts December (11) at 0, the same as January and February; March gives 3 / 3
    // = 1.
    return (month + 1) % Months / 3;
}

Calendar::Calendar(int jan1Weekday, const std::vector<std::int16_t>& holidays)
    : m_jan1Weekday(((jan1Weekday % 7) + 7) % 7)
{
    for (int day = 0; day < DaysPerYear; ++day)
        m_dayType[std::size_t(day)] = std::uint8_t(Weekday(day));
    // Days outside 1..365 are skipped.
    for (std::int16_t day : holidays)
        if (day >= 1 && day <= DaysPerYear)
            m_dayType[std::size_t(day - 1)] = HolidayType;
}

int Calendar::Weekday(int day) const
{
    return ((m_jan1Weekday + day) % 7 + 7) % 7;
}

int Calendar::WeekStart(int day, int weekStart) const
{
    // Steps back 0..6 days to the `weekStart` weekday. For example, a Wednesday (3) with weeks
    // beginning Monday (1) steps back 2 days.
    return day - (Weekday(day) - ((weekStart % 7) + 7) % 7 + 7) % 7;
}

} // namespace hourlux
