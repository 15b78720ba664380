// GETFILTEREDDATA: every display period and time step, the filter rules
// checked against values counted by hand on small results files, non-hourly
// records, and requests that name what is not there.
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <random>

namespace {

using fixtures::Request;
using hourlux::MissingValue;

// 2026: January 1 is a Thursday; holidays January 1 and December 25. The
// first entry's hour h (from 0) has the value h; the second has the month's
// number (1 to 12) in every hour of the month.
constexpr const char* Ramp = "KIND hourly\n"
                             "YEAR 2026\n"
                             "HOLIDAYS 1 359\n"
                             "COMPONENT \"SPACE-1\"\n"
                             "ENTRY 1 1 \"SPACE-1\" RAMP 0 1\n"
                             "ENTRY 1 2 \"SPACE-1\" MONTHLY 1 2 3 4 5 6 7 8 9 10 11 12\n";

class FilteredData : public ::testing::Test {
protected:
    void SetUp() override
    {
        info = fixtures::FileInfo(folder.Describe("RAMP.LIN", Ramp), hourlux::KindHourly);
        ASSERT_EQ(GETREPORTINDICES(info.get()), 1);
        table.slots[0] = info.get();
    }
    // The values of one series of entry (1, variable) through `filter`.
    std::vector<double> Values(const HourlyFilter& filter, int points, int variable = 1)
    {
        Request request;
        request->filters[0] = filter;
        request.Hourly(0, 0, 0, 1, variable, "SPACE-1");
        request.Allocate(points);
        DataRequest* list[] = {request.get()};
        EXPECT_EQ(GETFILTEREDDATA(1, table.slots, list), 1);
        return request.Series(0);
    }

    fixtures::ResultsFolder folder;
    std::unique_ptr<ResultsFileInfo> info;
    fixtures::Table table;
};

HourlyFilter Filter(int period, int step, int month = 0, int day = 0, int hour = 0, int description = 1)
{
    HourlyFilter f = fixtures::DefaultFilter();
    f.displayPeriod = std::int16_t(period);
    f.timeStep = std::int16_t(step);
    f.month = std::int16_t(month);
    f.day = std::int16_t(day);
    f.hour = std::int16_t(hour);
    f.dataDescription = std::int16_t(description);
    return f;
}

// Every pair of the points table, its values the peak of each step of the
// ramp: a week begins on Sunday, so the week of January 1 (a Thursday)
// begins four days before the year, and a short month is padded.
TEST_F(FilteredData, EveryDisplayPeriodAndTimeStep)
{
    using namespace hourlux;
    struct Case {
        int period, step, month, points;
        std::vector<std::pair<int, double>> values; // point, value
    };
    const Case cases[] = {
        {PeriodYear, StepAnnual, 0, 1, {{0, 8759}}},
        {PeriodYear, StepMonthly, 0, 12, {{0, 743}, {1, 1415}, {11, 8759}}},
        {PeriodYear, StepWeekly, 0, 54, {{0, 71}, {1, 239}, {52, 8759}, {53, MissingValue}}},
        {PeriodYear, StepDaily, 0, 365, {{0, 23}, {364, 8759}}},
        {PeriodMonth, StepMonthly, 1, 1, {{0, 1415}}},
        {PeriodMonth, StepWeekly, 1, 6, {{0, 911}, {3, 1415}, {4, MissingValue}, {5, MissingValue}}},
        {PeriodMonth, StepDaily, 1, 31, {{0, 767}, {27, 1415}, {28, MissingValue}, {30, MissingValue}}},
        {PeriodMonth, StepHourly, 1, 744, {{0, 744}, {671, 1415}, {672, MissingValue}, {743, MissingValue}}},
        {PeriodWeek, StepWeekly, 0, 1, {{0, 71}}},
        {PeriodWeek, StepDaily, 0, 7, {{0, MissingValue}, {3, MissingValue}, {4, 23}, {6, 71}}},
        {PeriodWeek, StepHourly, 0, 168, {{0, MissingValue}, {95, MissingValue}, {96, 0}, {167, 71}}},
        {PeriodDay, StepDaily, 0, 1, {{0, 23}}},
        {PeriodDay, StepHourly, 0, 24, {{0, 0}, {23, 23}}},
        {PeriodHour, StepHourly, 0, 1, {{0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period) + ", step " + std::to_string(c.step));
        HourlyFilter f = Filter(c.period, c.step, c.month, 0, c.period == PeriodHour ? 5 : 0);
        const std::vector<double> values = Values(f, c.points);
        ASSERT_EQ(values.size(), std::size_t(c.points));
        for (auto [point, value] : c.values)
            EXPECT_EQ(values[std::size_t(point)], value) << "point " << point;
    }
}

TEST_F(FilteredData, FilterRulesGiveTheValuesCountedByHand)
{
    using namespace hourlux;
    // Peak week: the week with the largest sum from January 1 to June 30
    // is the last whole one, Sunday June 21 (day 171) to Saturday June 27.
    HourlyFilter peakWeek = Filter(PeriodWeek, StepHourly);
    peakWeek.userDefined = 0;
    peakWeek.periodFilter = 4; // Peak Weekly Sum
    peakWeek.rangeEndMonth = 5;
    peakWeek.rangeEndDay = 29;
    std::vector<double> week = Values(peakWeek, 168);
    EXPECT_EQ(week[0], 171 * 24);
    EXPECT_EQ(week[167], 171 * 24 + 167);

    // Minimum day: the smallest daily sum on a weekday from March 1 on is
    // Monday March 2 (day 60).
    HourlyFilter minimumDay = Filter(PeriodDay, StepHourly);
    minimumDay.userDefined = 0;
    minimumDay.periodFilter = 3; // Minimum Daily Sum
    minimumDay.rangeStartMonth = 2;
    for (int type : {0, 6, 7})
        minimumDay.periodFilterDays[type] = 0; // Sunday, Saturday, holidays
    EXPECT_EQ(Values(minimumDay, 24)[0], 60 * 24);

    // Peak hour within January, hours 8 AM to 6 PM: January 31 at 17.
    HourlyFilter peakHour = Filter(PeriodHour, StepHourly);
    peakHour.userDefined = 0;
    peakHour.periodFilter = 0;
    peakHour.rangeEndMonth = 0;
    peakHour.periodFilterStartHour = 8;
    peakHour.periodFilterEndHour = 17;
    EXPECT_EQ(Values(peakHour, 1)[0], 30 * 24 + 17);

    // Holidays only: the sum of January 1 (hours 0-23) and December 25
    // (day 358).
    HourlyFilter holidays = Filter(PeriodYear, StepAnnual, 0, 0, 0, 3);
    for (int type = 0; type < 7; ++type)
        holidays.descriptionDays[type] = 0;
    EXPECT_EQ(Values(holidays, 1)[0], 276 + (358 * 576 + 276));

    // Hours 8-17 (from 8 AM to 6 PM) of January 2 (day 1): ten hours
    // 32 to 41.
    HourlyFilter working = Filter(PeriodDay, StepDaily, 0, 1, 0, 3);
    working.descriptionStartHour = 8;
    working.descriptionEndHour = 17;
    EXPECT_EQ(Values(working, 1)[0], (32 + 41) * 10 / 2);
    // The average and the minimum of the same hours.
    working.dataDescription = 4;
    EXPECT_EQ(Values(working, 1)[0], (32 + 41) / 2.0);
    working.dataDescription = 2;
    EXPECT_EQ(Values(working, 1)[0], 32);

    // Hours over midnight, 10 PM to 2 AM of January 2: hours 24, 25, 46, 47.
    working.dataDescription = 3;
    working.descriptionStartHour = 22;
    working.descriptionEndHour = 1;
    EXPECT_EQ(Values(working, 1)[0], 24 + 25 + 46 + 47);

    // A date range over the year's end, December 1 to January 31: its
    // largest hour is the year's last, its smallest the first.
    HourlyFilter overNewYear = Filter(PeriodHour, StepHourly);
    overNewYear.userDefined = 0;
    overNewYear.rangeStartMonth = 11;
    overNewYear.rangeEndMonth = 0;
    overNewYear.periodFilter = 0;
    EXPECT_EQ(Values(overNewYear, 1)[0], 8759);
    overNewYear.periodFilter = 1;
    EXPECT_EQ(Values(overNewYear, 1)[0], 0);

    // Monthly sums of the monthly entry: the month's number times its hours.
    std::vector<double> monthly = Values(Filter(PeriodYear, StepMonthly, 0, 0, 0, 3), 12, 2);
    EXPECT_EQ(monthly[0], 1 * 744);
    EXPECT_EQ(monthly[1], 2 * 672);
    EXPECT_EQ(monthly[11], 12 * 744);

    // Daily sums within a step, the day picked by the description filter:
    // over the year the peak daily sum is December 31's; the peak hour of
    // the month with the smallest sum is January's last hour.
    HourlyFilter peakDay = Filter(PeriodYear, StepAnnual, 0, 0, 0, 7); // Daily Sum
    peakDay.descriptionFilter = 2;                                     // Peak Sum
    EXPECT_EQ(Values(peakDay, 1)[0], 364 * 576 + 276);
    HourlyFilter quietMonth = Filter(PeriodYear, StepAnnual, 0, 0, 0, 13); // Monthly Peak
    quietMonth.descriptionFilter = 3;                                      // Minimum Sum
    EXPECT_EQ(Values(quietMonth, 1)[0], 743);
    // Weekly averages by week: the week start moves the weeks.
    HourlyFilter weeks = Filter(PeriodMonth, StepWeekly, 0, 0, 0, 4);
    weeks.weekStartDay = 4; // Thursday: January's weeks are whole from the 1st
    std::vector<double> byWeek = Values(weeks, 6);
    EXPECT_EQ(byWeek[0], 167 / 2.0);
    EXPECT_EQ(byWeek[4], (28 * 24 + 743) / 2.0);
    EXPECT_EQ(byWeek[5], MissingValue);
}

// Peak, minimum, sum and average of every month, week and day of a year of
// values with fractions over the hours chosen (weekdays but holidays, 8 AM
// to 6 PM), against each step's hours taken one by one in order: the sums
// are the same to the last bit, each step of whatever length (months of 28
// to 31 days, weeks cut at the year's edges) holds its own hours, and a
// step with none chosen is missing.
TEST_F(FilteredData, StepStatisticsTakeTheChosenHoursInOrder)
{
    using namespace hourlux;
    auto fractions = fixtures::FileInfo(folder.Describe("FRACTION.LIN", "KIND hourly\nYEAR 2026\nHOLIDAYS 1 359\n"
                                                                          "COMPONENT \"SPACE-1\"\n"
                                                                          "ENTRY 1 1 \"SPACE-1\" RAMP 0.1 0.37\n"),
                                        KindHourly);
    ASSERT_EQ(GETREPORTINDICES(fractions.get()), 1);
    table.slots[0] = fractions.get();
    auto chosen = [](int hour) {
        const int day = hour / 24, weekday = (4 + day) % 7; // January 1 is a Thursday
        return weekday != 0 && weekday != 6 && day != 0 && day != 358 && hour % 24 >= 8 && hour % 24 <= 17;
    };
    struct Step {
        int firstDay, endDay;
    };
    constexpr int Days = 365;
    std::vector<Step> months, weeks, days;
    int monthStart = 0;
    for (int length : {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}) {
        months.push_back(Step{monthStart, monthStart + length});
        monthStart += length;
    }
    for (int week = -4; week < Days; week += 7) // the week of January 1 begins on Sunday, day -4
        weeks.push_back(Step{std::max(week, 0), std::min(week + 7, Days)});
    for (int d = 0; d < Days; ++d)
        days.push_back(Step{d, d + 1});
    struct Cut {
        int step, points;
        const std::vector<Step>* steps;
    };
    const Cut cuts[] = {{StepMonthly, 12, &months}, {StepWeekly, 54, &weeks}, {StepDaily, Days, &days}};
    for (const Cut& cut : cuts)
        for (int description = 1; description <= 4; ++description) {
            SCOPED_TRACE("step " + std::to_string(cut.step) + ", description " + std::to_string(description));
            HourlyFilter f = Filter(PeriodYear, cut.step, 0, 0, 0, description);
            f.descriptionDays[0] = f.descriptionDays[6] = f.descriptionDays[7] = 0; // Sunday, Saturday, holidays
            f.descriptionStartHour = 8;
            f.descriptionEndHour = 17;
            const std::vector<double> values = Values(f, cut.points);
            for (int point = 0; point < cut.points; ++point) {
                double expected = MissingValue;
                if (std::size_t(point) < cut.steps->size()) {
                    double sum = 0, peak = -1e300, minimum = 1e300;
                    int count = 0;
                    const Step& at = (*cut.steps)[std::size_t(point)];
                    for (int hour = at.firstDay * 24; hour < at.endDay * 24; ++hour)
                        if (chosen(hour)) {
                            const double value = float(0.1 + 0.37 * hour);
                            sum += value;
                            peak = std::max(peak, value);
                            minimum = std::min(minimum, value);
                            ++count;
                        }
                    const double statistics[] = {peak, minimum, sum, sum / count};
                    if (count > 0)
                        expected = statistics[description - 1];
                }
                ASSERT_EQ(values[std::size_t(point)], expected) << "point " << point;
            }
        }
}

// A pair the points table refuses, and an entry the file does not hold:
// the call says data are missing and those values are missing, while the
// other series of the request are filled.
TEST_F(FilteredData, WhatIsNotThereIsMissing)
{
    Request request;
    request->filters[1] = Filter(hourlux::PeriodSeason, hourlux::StepMonthly);
    request.Hourly(0, 0, 0, 1, 1, "SPACE-1");
    request.Hourly(1, 0, 1, 1, 1, "SPACE-1");
    request.Hourly(2, 0, 0, 1, 9, "SPACE-1");
    request.Hourly(3, 0, 0, 1, 1, "SPACE-2");
    request.Hourly(4, 5, 0, 1, 1, "SPACE-1"); // an empty slot
    request.Allocate(168);
    DataRequest* list[] = {request.get()};
    EXPECT_EQ(GETFILTEREDDATA(1, table.slots, list), 0);
    EXPECT_EQ(request.Series(0)[96], 0);
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(request.Series(k)[96], MissingValue) << k;
    EXPECT_EQ(GETFILTEREDDATA(-1, table.slots, list), 0);
    EXPECT_EQ(GETFILTEREDDATA(1, nullptr, list), 0);
}

// A file written again under its name is indexed anew when its size or its
// time changed: here its entries change places, so that an index kept from
// before would read another entry's values.
TEST_F(FilteredData, AFileWrittenAgainIsIndexedAnew)
{
    const HourlyFilter week = fixtures::DefaultFilter();
    ASSERT_EQ(Values(week, 168, 2)[100], 1); // January
    const std::string path = folder.Scratch().File("RAMP.LIN");
    struct Case {
        const char* what;
        const char* description;
        double expected;
    };
    const Case cases[] = {
        {"the same size, a later time",
         "KIND hourly\nYEAR 2026\nHOLIDAYS 1 359\nCOMPONENT \"SPACE-1\"\n"
         "ENTRY 1 2 \"SPACE-1\" MONTHLY 7 2 3 4 5 6 7 8 9 10 11 12\nENTRY 1 1 \"SPACE-1\" RAMP 0 1\n",
         7},
        {"another size",
         "KIND hourly\nYEAR 2026\nHOLIDAYS 1 359\nCOMPONENT \"SPACE-1\"\nENTRY 1 3 \"SPACE-1\" RAMP 0 1\n"
         "ENTRY 1 2 \"SPACE-1\" MONTHLY 9 2 3 4 5 6 7 8 9 10 11 12\nENTRY 1 1 \"SPACE-1\" RAMP 0 1\n",
         9},
    };
    for (const Case& c : cases) {
        const auto before = std::filesystem::file_size(path);
        const auto time = std::filesystem::last_write_time(path);
        folder.Describe("RAMP.LIN", c.description);
        if (std::filesystem::file_size(path) == before)
            std::filesystem::last_write_time(path, time + std::chrono::seconds(1));
        EXPECT_EQ(Values(week, 168, 2)[100], c.expected) << c.what;
    }
}

// Rows 0 and 2 assigned, row 1 not: the block holds rows 0 and 2, one
// after the other.
TEST_F(FilteredData, TheBlockHoldsTheAssignedRowsSeriesBySeries)
{
    Request request;
    request.Hourly(0, 0, 0, 1, 1, "SPACE-1");
    request.Hourly(2, 0, 0, 1, 2, "SPACE-1");
    request.Allocate(168);
    ASSERT_EQ(request->assignedSeries, 2);
    DataRequest* list[] = {request.get()};
    ASSERT_EQ(GETFILTEREDDATA(1, table.slots, list), 1);
    EXPECT_EQ(hourlux::SeriesValue(*request, 0, 167), 71);
    EXPECT_EQ(hourlux::SeriesValue(*request, 1, 167), 1);
    EXPECT_EQ(request->values[168 + 96], 1);

    // A row whose filter has fewer points than row 0's: the rest of its
    // room holds missing values.
    request->filters[1] = Filter(hourlux::PeriodDay, hourlux::StepHourly);
    request->series[2].filterIndex = 1;
    ASSERT_EQ(GETFILTEREDDATA(1, table.slots, list), 1);
    EXPECT_EQ(hourlux::SeriesValue(*request, 1, 23), 1);
    EXPECT_EQ(hourlux::SeriesValue(*request, 1, 24), MissingValue);
    EXPECT_EQ(hourlux::SeriesValue(*request, 1, 167), MissingValue);
}

// An EEI file is not indexed: its series take the entry of their numbers,
// else the file's first.
TEST_F(FilteredData, EeiSeriesTakeTheirEntryOrTheFirst)
{
    auto eei = fixtures::FileInfo(
        folder.Describe("RUN.EEI", "KIND eei\nENTRY 1 1 - CONSTANT 7\nENTRY 1 2 - CONSTANT 8\n"),
        hourlux::KindEei);
    table.slots[1] = eei.get();
    Request request;
    request.Hourly(0, 1, 0, 0, 0);
    request.Hourly(1, 1, 0, 1, 2);
    request.Allocate(168);
    DataRequest* list[] = {request.get()};
    ASSERT_EQ(GETFILTEREDDATA(1, table.slots, list), 1);
    EXPECT_EQ(request.Series(0)[0], 7);
    EXPECT_EQ(request.Series(1)[0], 8);
}

// Filters with any values in their fields (a damaged report file is read
// as it is): every point of the series is written, and nothing outside the
// year is read (the sanitizers watch).
TEST_F(FilteredData, AnyFilterFieldsAreSafe)
{
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> any(-40000, 40000), small(-3, 30);
    for (int round = 0; round < 300; ++round) {
        HourlyFilter f = fixtures::DefaultFilter();
        std::int16_t* fields = &f.displayPeriod;
        const int count = int((sizeof f - offsetof(HourlyFilter, displayPeriod)) / sizeof(std::int16_t));
        for (int i = 0; i < count; ++i)
            fields[i] = std::int16_t(round % 2 ? any(random) : small(random));
        f.displayPeriod = std::int16_t(round % 7);
        f.timeStep = std::int16_t(round / 7 % 7);
        Request request;
        request->filters[0] = f;
        request.Hourly(0, 0, 0, 1, 1, "SPACE-1");
        request.Allocate(744);
        DataRequest* list[] = {request.get()};
        GETFILTEREDDATA(1, table.slots, list);
        for (double value : request.Series(0))
            ASSERT_TRUE(std::isfinite(value) && value != 12345.0) << round; // every point written
    }
}

// A weather file of a typical year (no calendar year): the weather year
// the viewer gives places its weeks; an invalid one leaves the file's own
// calendar, in which January 1 is a Sunday.
TEST_F(FilteredData, WeatherFilesTakeTheGivenYear)
{
    std::string description = "LOCATION \"TEST SITE\" 40 75 5\n";
    for (int report = 1; report <= 9; ++report)
        description +=
            "ENTRY " + std::to_string(report) + " 0 - RAMP " + std::to_string(report * 10000) + " 1\n";
    auto weather = fixtures::FileInfo(folder.Describe("SITE.BIN", description), hourlux::KindWeather);
    ASSERT_EQ(GETREPORTINDICES(weather.get()), 1);
    EXPECT_EQ(weather->weatherYear, 0);
    table.slots[1] = weather.get();
    for (auto [year, firstValue] : {std::pair{2027, 5 * 24}, {0, 0}, {-7, 0}, {3000, 0}}) {
        weather->weatherYear = std::int16_t(year);
        Request request;
        request.Hourly(0, 1, 0, 7, 1); // direct normal solar
        request.Allocate(168);
        DataRequest* list[] = {request.get()};
        ASSERT_EQ(GETFILTEREDDATA(1, table.slots, list), 1) << year;
        // 2027 begins on a Friday: its first week has five days before it.
        EXPECT_EQ(request.Series(0)[std::size_t(firstValue)], 70000) << year;
    }
}

// Non-hourly series: the record of the item's report and variable numbers
// and of the component chosen for it; a record that is not there leaves
// the values missing.
TEST_F(FilteredData, NonHourlySeriesReadTheirRecords)
{
    auto report = fixtures::FileInfo(
        folder.Describe("RAMP.LRP", "KIND non-hourly\n"
                                    "RECORD - 1 1 0 0 0 12 0 1 0 0 0 0 0 : 1 2 3\n"
                                    "RECORD \"SPACE-1\" 1 1 0 0 0 12 0 1 0 2070 0 0 0 : 4 5\n"
                                    "RECORD \"SPACE-1\" 1 5 0 0 0 13 0 1 0 2070 0 0 0 : 6\n"),
        hourlux::KindNonHourly);
    ASSERT_EQ(GETREPORTINDICES(report.get()), 1);
    ASSERT_EQ(report->entryCount, 3);
    EXPECT_EQ(report->nameIndex[0], -1);
    EXPECT_EQ(report->nameIndex[1], 0);
    EXPECT_STREQ(report->componentNames[0], "SPACE-1");
    table.slots[1] = report.get();

    Request request;
    auto nonHourly = [&](int row, int variable, const char* first, const char* second) {
        SeriesSpec& s = request.Hourly(row, 1, -1, 1, variable, second);
        s.firstNameKey = 2070;
        std::strncpy(s.firstName, first, hourlux::NameSize - 1);
    };
    nonHourly(0, 1, "", "");
    nonHourly(1, 1, "", "SPACE-1"); // chosen under a keyed heading
    nonHourly(2, 5, "SPACE-1", ""); // chosen under the item
    request.Allocate(3);
    DataRequest* list[] = {request.get()};
    ASSERT_EQ(GETFILTEREDDATA(1, table.slots, list), 1);
    EXPECT_EQ(request.Series(0), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(request.Series(1), (std::vector<double>{4, 5, MissingValue}));
    EXPECT_EQ(request.Series(2), (std::vector<double>{6, MissingValue, MissingValue}));

    nonHourly(2, 4, "", "SPACE-1");
    EXPECT_EQ(GETFILTEREDDATA(1, table.slots, list), 0);
    EXPECT_EQ(request.Series(2)[0], MissingValue);
}

} // namespace
