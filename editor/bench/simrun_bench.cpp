// The simulation's progress reports as the editor takes them, headless: each
// report goes through SimProgressCallback to the status window, which draws
// the phase line when the phase changes and the detail line every time, and
// then handles what is waiting for it. The runner reports at least once per
// simulated day, so this is what a run's display costs on top of the
// simulation. The editor runs on the sample project; the status window is
// made by the first, untimed report.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/inifile.h"
#include "run/simrun.h"

#include "harness/headless.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ReportsPerIteration = 10000;

// The editor started once on the sample project, for every benchmark here;
// false when it did not start.
bool EditorStarted()
{
    static bool started = [] {
        AfxStartModules();
        auto* program = new harness::HeadlessProgram; // lives as long as the benchmark
        if (!WriteIniInt("options", "StartupHelpDialog", 0))
            return false;
        program->WhenWindowAppears("Open Velora Project",
                                   [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
        auto* app = new CVeloraApp;
        bool made = app->InitInstance() && GetMainFrame();
        program->PumpUntilIdle();
        return made;
    }();
    return started;
}

// A year's days in the runner's manner: the kind of day (1 Sunday to 7
// Saturday) and the date.
void ReportDays(int count, LONG phase)
{
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0, day = 1, weekday = 5; // 1 January 2026 was a Thursday
    for (int i = 0; i < count; ++i) {
        SimProgressCallback(phase, weekday, month + 1, day, 2026);
        weekday = weekday % 7 + 1;
        if (++day > monthDays[month]) {
            day = 1;
            month = (month + 1) % 12;
        }
    }
}

void BM_ProgressReports(benchmark::State& state)
{
    if (!EditorStarted())
        return state.SkipWithError("the editor did not start on the sample project");
    SimProgressCallback(0, 0, 0, 0, 0);
    for (auto _ : state)
        ReportDays(ReportsPerIteration, 1);
    state.SetItemsProcessed(state.iterations() * ReportsPerIteration);
    DestroySimStatus();
}
BENCHMARK(BM_ProgressReports)->Unit(benchmark::kMillisecond);

// The same reports with the phase changing each time, so that both lines are
// drawn for every report.
void BM_ProgressReportsChangingPhase(benchmark::State& state)
{
    if (!EditorStarted())
        return state.SkipWithError("the editor did not start on the sample project");
    for (auto _ : state)
        for (int i = 0; i < ReportsPerIteration / 2; ++i) {
            SimProgressCallback(1, 2, 3, 4, 2026);
            SimProgressCallback(2, 2, 3, 4, 2026);
        }
    state.SetItemsProcessed(state.iterations() * ReportsPerIteration);
    DestroySimStatus();
}
BENCHMARK(BM_ProgressReportsChangingPhase)->Unit(benchmark::kMillisecond);

} // namespace
