// Every module state's screen on a generated project of about 5,000
// components, run headless: the screen built by navigation (its view made
// or turned to the state, the data window's controls built from the state's
// definition with their values, the bars brought up to date, all painted),
// and the screen painted again. States 36 and 37 start the run and the
// viewer and have no screen of their own. The last benchmark names the
// slowest screen of each kind, its mean time and whether it meets the aim
// (under 20 ms to build, under 5 ms to repaint).
#include "base/editorstate.h"
#include "generatedproject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

constexpr int GeneratedComponents = 5000;
constexpr int FirstState = 0;
constexpr int LastState = 35;
constexpr double BuildAimMs = 20.0;
constexpr double RepaintAimMs = 5.0;

CMainFrame* Editor()
{
    static std::unique_ptr<CVeloraApp> app;
    static CMainFrame* frame = [] {
        if (!SaveGeneratedProject(BenchProgram().Drives().DriveC(), GeneratedComponents))
            return static_cast<CMainFrame*>(nullptr);
        return StartEditorOnGeneratedProject(app, 0);
    }();
    return frame;
}

// The mean milliseconds of each state, by kind.
std::map<int, double> BuildMs, RepaintMs;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Repaint(CMainFrame* frame)
{
    ::RedrawWindow(frame->m_hWnd, nullptr, HRGN{},
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// From another screen (the main menu, or Locate Site for the main menu) to
// the state, painted; the way there is not timed.
void BM_BuildScreen(benchmark::State& state)
{
    CMainFrame* frame = Editor();
    if (!frame) {
        state.SkipWithError("the generated project did not open");
        return;
    }
    const auto target = static_cast<UINT>(state.range(0));
    const UINT away = target == 0 ? 1 : 0;
    double total = 0;
    for (auto _ : state) {
        frame->NavigateTo(away);
        BenchProgram().PumpUntilIdle();
        Clock::time_point start = Clock::now();
        frame->NavigateTo(target);
        BenchProgram().PumpUntilIdle();
        Repaint(frame);
        double seconds = Seconds(start);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    if (CurrentModuleState < 0 || CurrentModuleState > LastState)
        state.SkipWithError("navigation did not reach a screen");
    BuildMs[static_cast<int>(target)] = total * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildScreen)->DenseRange(FirstState, LastState)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RepaintScreen(benchmark::State& state)
{
    CMainFrame* frame = Editor();
    if (!frame) {
        state.SkipWithError("the generated project did not open");
        return;
    }
    const auto target = static_cast<UINT>(state.range(0));
    frame->NavigateTo(target);
    BenchProgram().PumpUntilIdle();
    double total = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Repaint(frame);
        double seconds = Seconds(start);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    RepaintMs[static_cast<int>(target)] = total * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RepaintScreen)
    ->DenseRange(FirstState, LastState)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The slowest state of each kind: its number, its mean time and 1 when it
// is within the aim.
void BM_SlowestScreens(benchmark::State& state)
{
    for (auto _ : state) {
    }
    auto slowest = [](const std::map<int, double>& times) {
        std::pair<int, double> found{-1, 0.0};
        for (const auto& [screen, ms] : times)
            if (ms > found.second)
                found = {screen, ms};
        return found;
    };
    auto [buildState, buildMs] = slowest(BuildMs);
    auto [repaintState, repaintMs] = slowest(RepaintMs);
    state.counters["build_state"] = buildState;
    state.counters["build_ms"] = buildMs;
    state.counters["build_in_aim"] = buildMs < BuildAimMs ? 1 : 0;
    state.counters["repaint_state"] = repaintState;
    state.counters["repaint_ms"] = repaintMs;
    state.counters["repaint_in_aim"] = repaintMs < RepaintAimMs ? 1 : 0;
}
BENCHMARK(BM_SlowestScreens)->Iterations(1);

} // namespace
