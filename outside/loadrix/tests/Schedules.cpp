// The calendar and the annual schedules: weekdays of the run's year,
// holidays, and each week schedule in force from the day after the end
// date before it to its own end date.
#include "schedules.h"

#include <gtest/gtest.h>

using namespace loadrix;

namespace {

TEST(Calendar, WeekdaysOfJanuaryFirst)
{
    struct Year {
        int year, weekday; // 0 Sunday
    };
    for (Year y : {Year{2026, 4}, {2024, 1}, {2000, 6}, {1900, 1}, {2023, 0}})
        EXPECT_EQ(Jan1Weekday(y.year), y.weekday) << y.year;
}

TEST(Calendar, DaysOfTheYear)
{
    EXPECT_EQ(DayOfYear(1, 1), 0);
    EXPECT_EQ(DayOfYear(3, 1), 59); // no 29 February
    EXPECT_EQ(DayOfYear(12, 31), 364);
    EXPECT_EQ(DayOfYear(2, 29), -1);
    EXPECT_EQ(DayOfYear(13, 1), -1);
    int month = 0, day = 0;
    MonthAndDay(59, month, day);
    EXPECT_EQ(month * 100 + day, 301);
    MonthAndDay(364, month, day);
    EXPECT_EQ(month * 100 + day, 1231);
}

// Week "A" to 31 March, week "B" to the year's end; each day kind has a
// day schedule whose every hour holds its kind's number (Monday 1 ..
// holiday 8, B's kinds 10 more).
TEST(Schedules, EachWeekFromTheDayAfterTheEndBefore)
{
    std::string text = "COMPONENT SCHEDULE \"Year\"\r\n   WEEK-SCHEDULES = ( \"A\", \"B\" )\r\n"
                       "   MONTH = ( 3, 12 )\r\n   DAY = ( 31, 31 )\r\n   ..\r\n";
    for (const char* week : {"A", "B"}) {
        text += "COMPONENT WEEK-SCHEDULE \"" + std::string(week) + "\"\r\n   DAY-SCHEDULES = (";
        for (int kind = 1; kind <= 10; ++kind)
            text += std::string(kind > 1 ? ", " : " ") + "\"" + week + std::to_string(kind) + "\"";
        text += " )\r\n   ..\r\n";
        for (int kind = 1; kind <= 10; ++kind) {
            text += "COMPONENT DAY-SCHEDULE \"" + std::string(week) + std::to_string(kind) +
                    "\"\r\n   VALUES = (";
            const int value = kind + (week[0] == 'B' ? 10 : 0);
            for (int h = 0; h < 24; ++h)
                text += std::string(h ? ", " : " ") + std::to_string(value);
            text += " )\r\n   ..\r\n";
        }
    }
    StandardInput input = ParseStandardInput(text + "END\r\n");
    Calendar calendar;
    calendar.jan1Weekday = Jan1Weekday(2026); // a Thursday
    calendar.holiday.assign(DaysPerYear, false);
    calendar.holiday[std::size_t(DayOfYear(4, 3))] = true;
    Schedules schedules;
    const int year = schedules.Index(input, calendar, "Year");
    EXPECT_EQ(schedules.Index(input, calendar, "Year"), year); // made once
    struct Day {
        int month, day;
        float value;
    };
    for (Day d :
         {Day{1, 1, 4}, {1, 4, 7}, {1, 5, 1}, {3, 31, 2}, {4, 1, 13}, {4, 3, 18}, {4, 4, 16}, {12, 31, 14}}) {
        const int hour = DayOfYear(d.month, d.day) * 24;
        EXPECT_EQ(schedules.Value(year, hour), d.value) << d.month << "/" << d.day;
        EXPECT_EQ(schedules.Value(year, hour + 23), d.value) << d.month << "/" << d.day;
    }
}

TEST(Schedules, OneEndingBeforeDecember31IsRefused)
{
    StandardInput input = ParseStandardInput("COMPONENT SCHEDULE \"Short\"\r\n   WEEK-SCHEDULES = ( \"W\" "
                                             ")\r\n   MONTH = ( 6 )\r\n   DAY = ( 30 )\r\n"
                                             "   ..\r\nCOMPONENT WEEK-SCHEDULE \"W\"\r\n   DAY-SCHEDULES = ( "
                                             "\"D\", \"D\", \"D\", \"D\", \"D\", \"D\", "
                                             "\"D\", \"D\" )\r\n   ..\r\nCOMPONENT DAY-SCHEDULE \"D\"\r\n   "
                                             "VALUES = ( 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
                                             "1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 )\r\n   ..\r\nEND\r\n");
    Calendar calendar;
    calendar.holiday.assign(DaysPerYear, false);
    Schedules schedules;
    EXPECT_THROW(schedules.Index(input, calendar, "Short"), InputError);
}

} // namespace
