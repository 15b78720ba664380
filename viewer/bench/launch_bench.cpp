// LUMIRA's launch from process start to its main window showing the report
// list on a run, headless, each round paired with its floor: an empty
// program linked to the libraries LUMIRA loads on the way (launchfloor.cpp).
// The viewer runs as lumira_launch_probe, LUMIRA.EXE's code with a probe
// that reports when the main window shows the report list with nothing left
// to do (launchprobe.cpp); both run from a copy of the installation image
// that holds the large model's project of Arg spaces with the results of its
// annual run (made by velora_large_fixture), recorded in Lumira.INI as the
// latest run, as the editor records one after a run. BM_LaunchAfterARun
// writes the record again as new before each round, so every start merges
// it into the viewer's lists, as the first start after a run does;
// BM_LaunchOnAMergedRun starts on a record already merged. The probe ends
// at the report list, before the viewer would save anything. The first,
// untimed run reads everything from the disk once and ends through the
// process's exit, as the program's end does, which writes the font
// cache: every timed launch is a user's next start, its fonts measured and
// drawn from that cache. The floor realises no font, so the cache neither
// helps nor hinders it.
//
// Counters: the floor's time and the ratio to it ("ratio", target 2:
// "ratio_in_target"), the same for the processor time each process took
// ("cpu_ratio"), the launch's phases: "loader_ms" from the start of the
// process to the program and its libraries mapped, "libraries_ms" the
// libraries' initialisers, "to_window_ms" from there to the main window
// showing the report list; "objects" / "floor_objects" the shared objects
// each process held at its end and "faults" / "floor_faults" the page
// faults each took.
#include "ProgramLaunch.h"
#include "harness/scratch.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using programlaunch::Launch;

constexpr double LaunchRatioTarget = 2;

// A copy of the installation image with the large model's project of
// `spaces` spaces and its run below C:\VELORA\PROJECTS.
class DriveC {
public:
    explicit DriveC(int spaces) : m_spaces(spaces)
    {
        programlaunch::CopyInstallation(m_folder.Path());
        m_hasRun = programlaunch::MakeLargeProject(m_folder.Path() + "/VELORA/PROJECTS", spaces);
    }
    std::string Path() const { return m_folder.Path(); }
    bool HasRun() const { return m_hasRun; }

    // The editor's record of the project's run as the latest. A new one
    // (`asNew`) the viewer merges into its choices when it starts; one
    // already merged it only reads.
    void RecordRun(bool asNew) const
    {
        const std::string name = "l" + std::to_string(m_spaces);
        std::ofstream(m_folder.Path() + "/WINDOWS/Lumira.INI", std::ios::binary | std::ios::trunc)
            << "[RecentResults]\r\nNumRecentResults=1\r\nNewEntries=" << (asNew ? 1 : 0)
            << "\r\nEntry1=c:\\velora\\projects\\" << name << "\\" << name << ".vlp\r\n";
    }

private:
    harness::TemporaryDirectory m_folder;
    int m_spaces;
    bool m_hasRun = false;
};

// The launches of the viewer and the floor on the run of Arg spaces, paired;
// `recordEachRound`: the run is recorded as new before each launch.
void LaunchRounds(benchmark::State& state, bool recordEachRound)
{
    DriveC drive(static_cast<int>(state.range(0)));
    if (!drive.HasRun())
        return state.SkipWithError("the large model's run was not made");
    drive.RecordRun(recordEachRound);
    auto Run = [&](const char* program, bool toItsEnd = false) {
        if (recordEachRound)
            drive.RecordRun(true);
        return programlaunch::Run(drive.Path(), program, nullptr, toItsEnd);
    };
    if (!Run("lumira_launch_probe", true))
        return state.SkipWithError("the viewer did not reach its report list on the run");
    programlaunch::PairedLaunches rounds;
    double toWindow = 0;
    for (auto _ : state) {
        const std::optional<Launch> viewer = Run("lumira_launch_probe");
        const std::optional<Launch> empty = Run("lumira_launch_floor");
        if (!viewer || !empty)
            return state.SkipWithError("a launch did not report");
        toWindow += viewer->Milliseconds("initialised", "window");
        state.SetIterationTime(rounds.Add(*viewer, *empty, "window"));
    }
    rounds.Report(state);
    state.counters["ratio_in_target"] = rounds.Ratio() <= LaunchRatioTarget ? 1 : 0;
    state.counters["to_window_ms"] = toWindow / double(state.iterations());
}
void BM_LaunchAfterARun(benchmark::State& state)
{
    LaunchRounds(state, true);
}
BENCHMARK(BM_LaunchAfterARun)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_LaunchOnAMergedRun(benchmark::State& state)
{
    LaunchRounds(state, false);
}
BENCHMARK(BM_LaunchOnAMergedRun)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace
