// VELORA's launch from process start to its main window on the sample
// project, headless, each round paired with its floor: an empty program
// linked to the libraries VELORA loads on the way (launchfloor.cpp). The
// editor runs as velora_launch_probe, VELORA.EXE's code with a probe that
// answers the project-open dialog with OK and reports when the main window
// shows the project (launchprobe.cpp); both run from a copy of the
// installation image with the viewer left out (it would start as a program
// of its own beside the editor). The first, untimed run writes the
// definitions' caches, as any first start does, and ends through the
// process's exit, as the program's end does, which writes the font
// cache: every timed launch is a user's next start, its fonts measured and
// drawn from that cache. The floor realises no font, so the cache neither
// helps nor hinders it (its "fonts" run reads the cache too). The same launch is
// measured on the large model (largeproject.h) at two sizes, with the
// editor's resident memory once its main window shows it.
//
// Counters: the floor's time and the ratio to it, the same for the
// processor time each process took ("cpu_ratio", which leaves out waiting
// for other programs), and the launch's phases:
// "loader_ms" from the start of the process to the program and its
// libraries mapped, "libraries_ms" the libraries' initialisers,
// "to_dialog_ms" from there to the project-open dialog waiting (the
// definitions, the kits, the frame), "to_window_ms" from the dialog's OK to
// the main window showing the project; "fonts_ms" is what opening the font
// engine and realising a dialog's two fonts costs in a fresh process (a part
// of the last two phases), "objects" / "floor_objects" the shared objects
// each process held at its end and "faults" / "floor_faults" the page
// faults each took.
#include "ProgramLaunch.h"
#include "harness/scratch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using programlaunch::Launch;

// A copy of the installation image that the launches may change (the
// definitions' caches, the recent projects), with the viewer's path set to a
// folder without it. Given a number of spaces, it also holds the large
// model of that many spaces (largeproject.h) in C:\BENCH, written there by
// velora_large_fixture, and lists the projects of C:\BENCH alone, so that
// the project-open dialog's first entry is that model.
class DriveC {
public:
    explicit DriveC(int largeSpaces = 0)
    {
        programlaunch::CopyInstallation(m_folder.Path());
        const fs::path ini = fs::path(m_folder.Path()) / "VELORA" / "VELORA.INI";
        std::ifstream in(ini, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        auto set = [&content](const std::string& key, const std::string& value) {
            if (auto at = content.find("\n" + key + "="); at != std::string::npos)
                content.replace(at + 1, content.find_first_of("\r\n", at + 1) - at - 1, key + "=" + value);
        };
        set("LUMIRAPath", "C:\\NOVIEWER\\");
        if (largeSpaces > 0) {
            set("ProjectPath", "C:\\BENCH\\");
            m_hasProject = programlaunch::MakeLargeProject(m_folder.Path() + "/BENCH", largeSpaces);
        }
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << content;
    }
    std::string Path() const { return m_folder.Path(); }
    // Whether the large model asked for was made.
    bool HasProject() const { return m_hasProject; }

private:
    harness::TemporaryDirectory m_folder;
    bool m_hasProject = false;
};

std::optional<Launch> Run(const DriveC& drive, const char* program, const char* argument = nullptr)
{
    return programlaunch::Run(drive.Path(), program, argument);
}

// What the launches' rounds on a drive measured, over all rounds.
struct Rounds : programlaunch::PairedLaunches {
    double rss = 0, floorRss = 0;
};

// The paired launches of the editor and the floor on the drive, each round
// timed by the editor's launch; sets the phases' counters. Empty when a
// launch did not report.
std::optional<Rounds> LaunchRounds(benchmark::State& state, const DriveC& drive)
{
    Rounds rounds;
    double toDialog = 0, toWindow = 0, fonts = 0;
    for (auto _ : state) {
        const std::optional<Launch> editor = Run(drive, "velora_launch_probe");
        const std::optional<Launch> empty = Run(drive, "velora_launch_floor");
        const std::optional<Launch> withFonts = Run(drive, "velora_launch_floor", "fonts");
        if (!editor || !empty || !withFonts) {
            state.SkipWithError("a launch did not report");
            return std::nullopt;
        }
        toDialog += editor->Milliseconds("initialised", "dialog");
        toWindow += editor->Milliseconds("dialog", "window");
        fonts += withFonts->Milliseconds("main", "fonts");
        rounds.rss = std::max(rounds.rss, double(editor->reported.at("rss")));
        rounds.floorRss = std::max(rounds.floorRss, double(empty->reported.at("rss")));
        state.SetIterationTime(rounds.Add(*editor, *empty, "window"));
    }
    const double count = double(state.iterations());
    rounds.Report(state);
    state.counters["to_dialog_ms"] = toDialog / count;
    state.counters["to_window_ms"] = toWindow / count;
    state.counters["fonts_ms"] = fonts / count;
    return rounds;
}

void BM_LaunchToMainWindow(benchmark::State& state)
{
    DriveC drive;
    if (!programlaunch::Run(drive.Path(), "velora_launch_probe", nullptr, true))
        return state.SkipWithError("the editor did not reach its main window on the sample project");
    LaunchRounds(state, drive);
}
BENCHMARK(BM_LaunchToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The same launch on the large model of Arg spaces, the project-open
// dialog's OK opening it. Targets: the launch within 3 times the floor's
// start ("ratio_in_target"), and the editor's resident memory with the
// project open, taken by the probe when the main window shows it ("rss_mb",
// the largest of the rounds; "floor_rss_mb" the floor's), below 200 MB
// ("rss_in_target").
constexpr double LaunchRatioTarget = 3;
constexpr double ResidentTargetMb = 200;

void BM_LaunchOnLargeProject(benchmark::State& state)
{
    DriveC drive(static_cast<int>(state.range(0)));
    if (!drive.HasProject())
        return state.SkipWithError("the large model was not made");
    if (!programlaunch::Run(drive.Path(), "velora_launch_probe", nullptr, true))
        return state.SkipWithError("the editor did not reach its main window on the large model");
    const std::optional<Rounds> rounds = LaunchRounds(state, drive);
    if (!rounds)
        return;
    const double ratio = rounds->seconds / rounds->floorSeconds;
    state.counters["ms"] = rounds->seconds * 1e3 / double(state.iterations());
    state.counters["ratio_in_target"] = ratio < LaunchRatioTarget ? 1 : 0;
    state.counters["rss_mb"] = rounds->rss / 1024;
    state.counters["floor_rss_mb"] = rounds->floorRss / 1024;
    state.counters["rss_in_target"] = rounds->rss / 1024 < ResidentTargetMb ? 1 : 0;
}
BENCHMARK(BM_LaunchOnLargeProject)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
