// Opening the large model (largeproject.h) as File Open does once the user
// chose it: the application's OpenDocumentFile (the project file, then the
// model with its tree, dependencies and geometry) and the main window
// brought up to date, headless, at 100 and 1,000 spaces. The editor is
// started once on the project and stays in module state 0, where it starts;
// each round opens the project again.
//
// Counters: "ms" (the mean round), "in_target" (within 200 ms), the
// model's "components", and on the large model "growth" over the small.
#include "largeproject.h"

#include "harness/drives.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr double OpenTargetMs = 200;

harness::TestDrives& Drives()
{
    static auto* drives = new harness::TestDrives; // lives as long as the benchmark
    return *drives;
}

void BM_OpenLargeProject(benchmark::State& state)
{
    const int spaces = static_cast<int>(state.range(0));
    BenchProgram();
    if (!largemodel::SaveLargeProject(Drives().DriveC(), spaces))
        return state.SkipWithError("the large model was not made");
    const std::string path = largemodel::LargeProjectPath(spaces);
    std::unique_ptr<CVeloraApp> app;
    CMainFrame* frame = StartEditorOnGeneratedProject(app, 0, path.c_str());
    if (!frame)
        return state.SkipWithError("the editor did not start on the large model");
    harness::HeadlessProgram& program = BenchProgram();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool opened = app->OpenDocumentFile(path.c_str()) != nullptr;
        program.PumpUntilIdle();
        const double round = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!opened)
            return state.SkipWithError("the large model did not open again");
        seconds += round;
        state.SetIterationTime(round);
    }
    const double ms = seconds * 1e3 / double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["in_target"] = ms <= OpenTargetMs ? 1 : 0;
    state.counters["components"] = GETVYNTREENUMNODES();
    largemodel::NoteGrowth(state, "open", spaces, ms);
    app->ExitInstance();
    if (CWnd* main = app->m_pMainWnd)
        main->SendMessage(WM_CLOSE);
    program.PumpUntilIdle();
    UnregisterClass(MainWindowClass, app->m_hInstance);
}
BENCHMARK(BM_OpenLargeProject)
    ->Arg(largemodel::SmallSpaces)
    ->Arg(largemodel::LargeSpaces)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
