#include "EpwFixtures.h"

#include <cstdio>

namespace climavu::fixtures {

namespace {

constexpr int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The leap day's hours are warmer than any other, so one that slips into a
// converted year shows.
constexpr double LeapDayDryBulb = 45;

bool IsLeap(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::string HourLine(int year, int month, int day, int hour, double dryBulb, double dewPoint, double global)
{
    char line[400];
    std::snprintf(
        line, sizeof line,
        "%d,%d,%d,%d,60,?9?9?9?9E0?9?9?9?9?9?9?9?9?9?9?9?9?9?9?9*9*9?9?9?9,%.3f,%.3f,70,98500,0,1415,"
        "300,%.0f,%.0f,%.0f,0,0,0,0,%d,%.1f,%d,3,16.0,77777,9,999999999,0,0.1,0,88,0.16,0,1",
        year, month, day, hour, dryBulb, dewPoint, global, global * 0.6, global * 0.5, hour * 15,
        1.0 + hour / 10.0, hour % 11);
    return line;
}

} // namespace

double DryBulbOf(int hourOfYear)
{
    return -20 + 0.005 * hourOfYear;
}

double DewPointOf(int hourOfYear)
{
    return DryBulbOf(hourOfYear) - 4;
}

double GlobalOf(int hourOfYear)
{
    int hour = hourOfYear % 24 + 1;
    return hour >= 8 && hour <= 17 ? 100.0 * (hour - 7) : 0;
}

EpwFixture::EpwFixture(int year)
{
    int i = 0;
    for (int month = 1; month <= 12; ++month) {
        int days = DaysInMonth[month - 1] + (month == 2 && year && IsLeap(year));
        for (int day = 1; day <= days; ++day)
            for (int hour = 1; hour <= 24; ++hour) {
                int lineYear = year ? year : 1990 + month;
                if (day == 29 && month == 2)
                    hours.push_back(HourLine(lineYear, month, day, hour, LeapDayDryBulb, 0, 0));
                else {
                    hours.push_back(
                        HourLine(lineYear, month, day, hour, DryBulbOf(i), DewPointOf(i), GlobalOf(i)));
                    ++i;
                }
            }
    }
}

std::string EpwFixture::Text() const
{
    std::string text = location + "\r\n";
    text += "DESIGN CONDITIONS,0\r\nTYPICAL/EXTREME PERIODS,0\r\nGROUND TEMPERATURES,0\r\n"
            "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\r\nCOMMENTS 1,Written by a test\r\nCOMMENTS 2,\r\n";
    text += dataPeriods + "\r\n";
    for (const std::string& line : hours)
        text += line + "\r\n";
    return text;
}

} // namespace climavu::fixtures
