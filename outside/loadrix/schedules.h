// The 365-day calendar of a run and the hourly values of its schedules:
// annual schedules (SCHEDULE) of week schedules up to their end dates, week
// schedules of a day schedule per kind of day, day schedules of 24 values.
#pragma once

#include "standard_input.h"

#include <map>
#include <string>
#include <vector>

namespace loadrix {

inline constexpr int DaysPerYear = 365;
inline constexpr int HoursPerYear = 8760;
inline constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Kinds of day, numbered as a week schedule lists its day schedules.
enum DayKind {
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday,
    Holiday,
    HeatingDesignDay,
    CoolingDesignDay
};

// The weekday of January 1 of a Gregorian year: 0 Sunday .. 6 Saturday.
int Jan1Weekday(int year);
// The day of the year (0-based) of a month (1-12) and day; -1 when there is
// no such day in the 365-day year.
int DayOfYear(int month, int day);
// Month (1-12) and day of a day of the year.
void MonthAndDay(int dayOfYear, int& month, int& day);

struct Calendar {
    int jan1Weekday = 0;       // 0 Sunday .. 6 Saturday
    std::vector<bool> holiday; // by day of the year
    // Days simulated as a design day rather than as what the calendar
    // makes them.
    int designFirstDay = -1, designLastDay = -1;
    DayKind designKind = HeatingDesignDay;
    DayKind KindOf(int dayOfYear) const;
    // 0 Sunday .. 6 Saturday
    int WeekdayOf(int dayOfYear) const { return (jan1Weekday + dayOfYear) % 7; }
};

class Schedules {
public:
    // The index of an annual schedule's hourly values, made on first use.
    // Throws InputError when it or a week or day schedule it names is
    // missing or incomplete.
    int Index(const StandardInput& input, const Calendar& calendar, const std::string& name);
    // Hour 0 is the hour ending at 1 AM on January 1.
    float Value(int schedule, int hourOfYear) const
    {
        return m_values[std::size_t(schedule)][std::size_t(hourOfYear)];
    }

private:
    std::map<std::string, int> m_index;
    std::vector<std::vector<float>> m_values;
};

} // namespace loadrix
