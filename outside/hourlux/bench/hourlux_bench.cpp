// HOURLUX: one report page's data, twelve hourly series cut from a year of
// hourly loads of a building of 100 spaces (the 64 a results file names and
// the building: 845 entries), through GETFILTEREDDATA, reading the file each
// time as the viewer's every load does.
#include "harness/scratch.h"
#include "hourlux/hourlux.h"
#include "resultsformat/results.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Spaces = 64;
constexpr int Variables = 13;

struct Fixture {
    harness::TemporaryDirectory scratch;
    std::unique_ptr<ResultsFileInfo> info = std::make_unique<ResultsFileInfo>();

    Fixture()
    {
        resultsformat::ResultsFile file;
        file.header.year = 2026;
        file.header.jan1Weekday = 4;
        file.header.holidays = {1, 359};
        for (int s = 0; s < Spaces; ++s)
            file.header.componentNames.push_back("Floor" + std::to_string(s / 10 + 1) + " office" +
                                                 std::to_string(s % 10 + 1));
        for (int c = -1; c < Spaces; ++c)
            for (int v = 1; v <= Variables; ++v) {
                resultsformat::HourlyEntry entry{1, std::int16_t(v), std::int16_t(c), {}};
                entry.values.resize(resultsformat::HoursPerYear);
                for (int h = 0; h < resultsformat::HoursPerYear; ++h)
                    entry.values[std::size_t(h)] =
                        float(v * std::sin(h * 0.2618) + c * 0.01 + 5 * std::cos(h * 0.000717));
                file.entries.push_back(std::move(entry));
            }
        resultsformat::WriteResultsFile(scratch.File("BIG.LIN"), file);
        std::memset(info.get(), 0, sizeof(ResultsFileInfo));
        std::strcpy(info->path, ("Z:" + scratch.File("BIG.LIN")).c_str());
        info->kind = hourlux::KindHourly;
        if (GETREPORTINDICES(info.get()) != 1)
            throw std::runtime_error("the fixture was not indexed");
    }
};

// Twelve series of twelve spaces, all through filter 0.
void RunPage(benchmark::State& state, int period, int step, int points, int description)
{
    static Fixture fixture;
    auto request = std::make_unique<DataRequest>();
    std::memset(request.get(), 0, sizeof(DataRequest));
    HourlyFilter& f = request->filters[0];
    f.kind = 1;
    f.displayPeriod = std::int16_t(period);
    f.timeStep = std::int16_t(step);
    f.userDefined = 1;
    f.dataDescription = std::int16_t(description);
    for (int d = 0; d < hourlux::DayTypes; ++d)
        f.periodFilterDays[d] = f.descriptionDays[d] = f.descriptionFilterDays[d] = 1;
    f.periodFilterEndHour = f.descriptionEndHour = f.descriptionFilterEndHour = f.rangeEndHour = 23;
    f.rangeEndMonth = 11;
    f.rangeEndDay = 30;
    for (int row = 0; row < 12; ++row) {
        SeriesSpec& s = request->series[row];
        s.slot = 0;
        s.filterIndex = 0;
        s.reportNumber = 1;
        s.variableNumber = std::int16_t(row % Variables + 1);
        std::strcpy(s.secondName, fixture.info->componentNames[row * 5]);
    }
    for (int row = 12; row < hourlux::SeriesRows; ++row)
        request->series[row].slot = -1;
    request->pointsPerSeries = std::int16_t(points);
    request->assignedSeries = 12;
    std::vector<double> values(std::size_t(points) * 12);
    request->values = values.data();
    ResultsFileInfo* table[hourlux::ResultsSlots] = {fixture.info.get()};
    DataRequest* list[] = {request.get()};
    for (auto _ : state)
        if (GETFILTEREDDATA(1, table, list) != 1)
            state.SkipWithError("GETFILTEREDDATA failed");
}

// The year day by day, each day's sum.
void BM_YearOfDailySums(benchmark::State& state)
{
    RunPage(state, hourlux::PeriodYear, hourlux::StepDaily, 365, 3);
}
BENCHMARK(BM_YearOfDailySums)->Unit(benchmark::kMillisecond);

// The year month by month, each month's peak day's average.
void BM_YearOfMonthlyPeakDays(benchmark::State& state)
{
    RunPage(state, hourlux::PeriodYear, hourlux::StepMonthly, 12, 8);
}
BENCHMARK(BM_YearOfMonthlyPeakDays)->Unit(benchmark::kMillisecond);

// A week hour by hour.
void BM_WeekOfHours(benchmark::State& state)
{
    RunPage(state, hourlux::PeriodWeek, hourlux::StepHourly, 168, 0);
}
BENCHMARK(BM_WeekOfHours)->Unit(benchmark::kMillisecond);

} // namespace
