// CLIMAVU: a year of EPW lines converted into a weather year (the import's
// work before it writes), and the monthly and daily summaries of a chosen
// file.
#include "EpwFixtures.h"
#include "epw.h"
#include "summary.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void ConvertAYearOfEpwLines(benchmark::State& state)
{
    const std::string text = climavu::fixtures::EpwFixture().Text();
    for (auto _ : state) {
        resultsformat::WeatherFile weather = climavu::ConvertEpw(text, "YEAR.EPW");
        benchmark::DoNotOptimize(weather.hours.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ConvertAYearOfEpwLines)->Unit(benchmark::kMillisecond);

void SummarizeAYear(benchmark::State& state)
{
    const resultsformat::WeatherFile weather =
        climavu::ConvertEpw(climavu::fixtures::EpwFixture().Text(), "YEAR.EPW");
    for (auto _ : state) {
        auto months = climavu::MonthlySummaries(weather);
        auto days = climavu::DailyTemperatures(weather);
        benchmark::DoNotOptimize(months.data());
        benchmark::DoNotOptimize(days.data());
    }
}
BENCHMARK(SummarizeAYear)->Unit(benchmark::kMillisecond);

} // namespace
