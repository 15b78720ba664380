// EPW files written by the tests: a year of hours whose values follow from
// the hour's place in the year, so a test can tell which line a converted
// hour came from, and any line can be spoilt before the text is made.
#pragma once

#include <string>
#include <vector>

namespace climavu::fixtures {

struct EpwFixture {
    std::string location = "LOCATION,Chicago Ohare Intl Ap,IL,USA,TMY3,725300,41.98,-87.92,-6.0,201.0";
    std::string dataPeriods = "DATA PERIODS,1,1,Data,Tuesday, 1/ 1,12/31";
    // The hours' lines, January 1 1:00 first; `year` 0 takes each month
    // from another year, as a typical year does; a leap year has February 29.
    std::vector<std::string> hours;

    explicit EpwFixture(int year = 0);
    std::string Text() const;
    // The line number of hour i (from 0) in the text.
    static int LineOf(int i) { return 9 + i; }
};

// The values the fixture gives its hour of the year (from 0, leap days not
// counted).
double DryBulbOf(int hourOfYear);
double DewPointOf(int hourOfYear);
double GlobalOf(int hourOfYear);

} // namespace climavu::fixtures
