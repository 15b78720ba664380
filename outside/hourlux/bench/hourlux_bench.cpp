// HOURLUX: series cut from a year of hourly loads of a building of 100
// spaces (the 64 a results file names and the building: 845 entries, 30 MB)
// through GETFILTEREDDATA, as the viewer's every load of a page asks. Each
// round is paired with its floor (PairedRounds): the same series' bytes read
// raw from the file (pread of an open descriptor).
#include "PairedRounds.h"
#include "harness/scratch.h"
#include "hourlux/hourlux.h"
#include "resultsformat/results.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Spaces = 64;
constexpr int Variables = 13;

struct Fixture {
    harness::TemporaryDirectory scratch;
    std::unique_ptr<ResultsFileInfo> info = std::make_unique<ResultsFileInfo>();
    int descriptor = -1;

    // The floor of `series` series: each one's year of values read raw from
    // where the file keeps it.
    bool ReadRaw(int series) const
    {
        constexpr std::size_t bytes = resultsformat::HoursPerYear * sizeof(float);
        static std::vector<float> values(resultsformat::HoursPerYear);
        const off_t valuesStart = 32 + 2 * 2 + Spaces * 33 + (Spaces + 1) * Variables * 8;
        for (int s = 0; s < series; ++s) {
            const off_t entry = (5 * s + 1) * Variables + s % Variables; // as RunPage's row s
            if (::pread(descriptor, values.data(), bytes, valuesStart + entry * off_t(bytes)) !=
                ssize_t(bytes))
                return false;
        }
        benchmark::DoNotOptimize(values.data());
        return true;
    }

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
        descriptor = ::open(scratch.File("BIG.LIN").c_str(), O_RDONLY | O_CLOEXEC);
        std::memset(info.get(), 0, sizeof(ResultsFileInfo));
        std::strcpy(info->path, ("Z:" + scratch.File("BIG.LIN")).c_str());
        info->kind = hourlux::KindHourly;
        if (GETREPORTINDICES(info.get()) != 1)
            throw std::runtime_error("the fixture was not indexed");
    }
};

// `series` series of as many spaces, all through filter 0, each round
// paired with the floor.
void RunPage(benchmark::State& state, int period, int step, int points, int description, int series = 12)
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
    for (int row = 0; row < series; ++row) {
        SeriesSpec& s = request->series[row];
        s.slot = 0;
        s.filterIndex = 0;
        s.reportNumber = 1;
        s.variableNumber = std::int16_t(row % Variables + 1);
        std::strcpy(s.secondName, fixture.info->componentNames[row * 5]);
    }
    for (int row = series; row < hourlux::SeriesRows; ++row)
        request->series[row].slot = -1;
    request->pointsPerSeries = std::int16_t(points);
    request->assignedSeries = std::int16_t(series);
    std::vector<double> values(std::size_t(points) * std::size_t(series));
    request->values = values.data();
    ResultsFileInfo* table[hourlux::ResultsSlots] = {fixture.info.get()};
    DataRequest* list[] = {request.get()};
    PairedRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Round([&] { return GETFILTEREDDATA(1, table, list) == 1; },
                          [&] { return fixture.ReadRaw(series); }, "GETFILTEREDDATA failed"))
            break;
}

// One series: the year month by month, each month's sum (every hour of the
// year read and summed).
void BM_OneSeriesYearByMonth(benchmark::State& state)
{
    RunPage(state, hourlux::PeriodYear, hourlux::StepMonthly, 12, 3, 1);
}
BENCHMARK(BM_OneSeriesYearByMonth)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One series: the year day by day, each day's sum.
void BM_OneSeriesYearOfDailySums(benchmark::State& state)
{
    RunPage(state, hourlux::PeriodYear, hourlux::StepDaily, 365, 3, 1);
}
BENCHMARK(BM_OneSeriesYearOfDailySums)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A report page, twelve series: the year day by day, each day's sum.
void BM_YearOfDailySums(benchmark::State& state)
{
    RunPage(state, hourlux::PeriodYear, hourlux::StepDaily, 365, 3);
}
BENCHMARK(BM_YearOfDailySums)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The year month by month, each month's peak day's average.
void BM_YearOfMonthlyPeakDays(benchmark::State& state)
{
    RunPage(state, hourlux::PeriodYear, hourlux::StepMonthly, 12, 8);
}
BENCHMARK(BM_YearOfMonthlyPeakDays)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A week hour by hour.
void BM_WeekOfHours(benchmark::State& state)
{
    RunPage(state, hourlux::PeriodWeek, hourlux::StepHourly, 168, 0);
}
BENCHMARK(BM_WeekOfHours)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
