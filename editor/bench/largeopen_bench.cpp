// Opening the large model (largeproject.h) as File Open does once the user
// chose it: the application's OpenDocumentFile (the project file, then the
// model with its tree, dependencies and geometry) and the main window
// brought up to date, headless, at 100 and 1,000 spaces. The editor is
// started once on the project and stays in module state 0, where it starts
// (or in the building's module, where the 3-D view shows the model); each
// round opens the project again.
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

// The editor's application, shut down when the benchmark is done with it.
struct StartedEditor {
    std::unique_ptr<CVeloraApp> app;
    ~StartedEditor()
    {
        if (!app)
            return;
        app->ExitInstance();
        if (CWnd* main = app->m_pMainWnd)
            main->SendMessage(WM_CLOSE);
        BenchProgram().PumpUntilIdle();
        UnregisterClass(MainWindowClass, app->m_hInstance);
    }
};

// The rounds of opening the model of Arg spaces again, the editor showing
// module state `moduleState`; the figures noted under `name`.
void OpenRounds(benchmark::State& state, int16_t moduleState, const char* name)
{
    const int spaces = static_cast<int>(state.range(0));
    BenchProgram();
    if (!largemodel::SaveLargeProject(Drives().DriveC(), spaces))
        return state.SkipWithError("the large model was not made");
    const std::string path = largemodel::LargeProjectPath(spaces);
    StartedEditor editor;
    if (!StartEditorOnGeneratedProject(editor.app, moduleState, path.c_str()))
        return state.SkipWithError("the editor did not start on the large model");
    harness::HeadlessProgram& program = BenchProgram();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool opened = editor.app->OpenDocumentFile(path.c_str()) != nullptr;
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
    largemodel::NoteGrowth(state, name, spaces, ms);
}

void BM_OpenLargeProject(benchmark::State& state)
{
    OpenRounds(state, 0, "open");
}
BENCHMARK(BM_OpenLargeProject)
    ->Arg(largemodel::SmallSpaces)
    ->Arg(largemodel::LargeSpaces)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same with the building's module showing its 3-D view, which the
// opened model is drawn in again.
void BM_OpenLargeProjectInBuildingView(benchmark::State& state)
{
    OpenRounds(state, 4, "open in the building view");
}
BENCHMARK(BM_OpenLargeProjectInBuildingView)
    ->Arg(largemodel::SmallSpaces)
    ->Arg(largemodel::LargeSpaces)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
