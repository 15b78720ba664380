// The editor's start as a user meets it, run headless: from the application
// object's start-up to the project-open dialog (the screen and library
// definitions read from their caches, which an untimed first start writes),
// and from the dialog's OK to the sample project opened in the main window.
// Each iteration is a whole start and shut-down; only its phase is timed.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/inifile.h"

#include "harness/headless.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Phases {
    double toDialog = 0; // seconds
    double toProject = 0;
    bool opened = false;
};

harness::HeadlessProgram& Program()
{
    static auto* program = [] {
        AfxStartModules();
        auto* made = new harness::HeadlessProgram; // lives as long as the benchmark
        // The start measured is the one to the project-open dialog.
        (void)WriteIniInt("options", "StartupHelpDialog", 0);
        return made;
    }();
    return *program;
}

Phases StartAndStop()
{
    harness::HeadlessProgram& program = Program();
    Phases phases;
    auto app = std::make_unique<CVeloraApp>();
    Clock::time_point start = Clock::now();
    Clock::time_point answered = start;
    program.WhenWindowAppears("Open Velora Project", [&](HWND dialog) {
        answered = Clock::now();
        phases.toDialog = std::chrono::duration<double>(answered - start).count();
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    BOOL started = app->InitInstance();
    program.PumpUntilIdle();
    phases.toProject = std::chrono::duration<double>(Clock::now() - answered).count();
    CMainFrame* frame = GetMainFrame();
    phases.opened = started && frame && frame->GetActiveDocument() &&
                    !frame->GetActiveDocument()->GetPathName().IsEmpty();
    if (started)
        app->ExitInstance();
    if (CWnd* main = app->m_pMainWnd)
        main->SendMessage(WM_CLOSE);
    program.PumpUntilIdle();
    UnregisterClass(MainWindowClass, app->m_hInstance);
    return phases;
}

void Run(benchmark::State& state, double Phases::*phase)
{
    if (!StartAndStop().opened) // writes the definitions' caches
        return state.SkipWithError("the sample project did not open");
    for (auto _ : state) {
        Phases phases = StartAndStop();
        if (!phases.opened)
            return state.SkipWithError("the sample project did not open");
        state.SetIterationTime(phases.*phase);
    }
}

void BM_StartUpToProjectDialog(benchmark::State& state)
{
    Run(state, &Phases::toDialog);
}
BENCHMARK(BM_StartUpToProjectDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenSampleProjectFromDialog(benchmark::State& state)
{
    Run(state, &Phases::toProject);
}
BENCHMARK(BM_OpenSampleProjectFromDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
