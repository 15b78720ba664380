// The benchmarks' large model: a generated building of `spaces` spaces (20
// a floor, each with four walls of two windows, the schedules, materials
// and constructions they name, and an expression in every floor's Z and
// every space's HEIGHT), read as the editor imports an input file, saved by
// the editor's document as C:\BENCH\L<spaces>\L<spaces>.VLP, and run for a
// year as Run Calculations runs it: the engine's input written, the loads
// simulated with the installation's Chicago weather, the non-hourly key
// file written and the project put first in the viewer's recent lists. The
// run's hourly file holds ten of the building's load series for the year.
// StartEditorOnGeneratedProject (generatedproject.h) starts the editor on
// it, given LargeProjectPath(spaces).
#pragma once

#include "generatedproject.h"
#include "run/nonhourlykey.h"

#include "loadrix/loadrix.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace largemodel {

inline constexpr int LargeSpaces = 1000; // 50 floors of 20 spaces
inline constexpr int SmallSpaces = 100;  // a tenth: 5 floors

// Two windows a wall: the model library holds at most 10,000 windows, and
// 1,000 spaces with four walls of two make 8,000. The generated text's
// components: each floor, its 20 spaces, their 80 walls and 160 windows.
inline constexpr int WindowsPerWall = 2;
inline constexpr int ComponentsPerFloor = 1 + 20 * (1 + 4 * (1 + WindowsPerWall));

// The weather file the project names (below the weather path, without its
// extension).
inline constexpr const char* WeatherFile = "TMY\\CHICAGIL";

// The project's folder and name, L<spaces>, below C:\BENCH.
inline std::string ProjectName(int spaces)
{
    return "L" + std::to_string(spaces);
}
inline std::string ProjectFolder(int spaces)
{
    return "C:\\BENCH\\" + ProjectName(spaces) + "\\";
}
inline std::string LargeProjectPath(int spaces)
{
    return ProjectFolder(spaces) + ProjectName(spaces) + ".VLP";
}

// The input text of the model of `spaces` spaces (a multiple of 20).
inline std::string LargeInput(int spaces)
{
    return generated::RunnableBuilding(spaces / 20 * ComponentsPerFloor, WindowsPerWall);
}

// How long the last annual run this process made took (the simulation
// alone), in milliseconds.
inline double AnnualRunMilliseconds = 0;

namespace detail {

inline CString Ini(const char* section, const char* key)
{
    CString value;
    GetIniString(value, section, key);
    return value;
}

// The annual run of the saved project, opened by the editor's document, as
// Run Calculations makes it once the user said OK: the components checked,
// the engine's input written, the loads simulated, the results announced.
inline bool RunTheYear(int spaces)
{
    const std::string folder = ProjectFolder(spaces), name = ProjectName(spaces);
    CVeloraDoc doc;
    AbortProjectLoad = 0;
    if (!doc.OnOpenDocument(LargeProjectPath(spaces).c_str()) || AbortProjectLoad)
        return false;
    SHORT invalid = 0;
    VYNCHECKCOMPONENTS(&invalid);
    if (invalid != 0)
        return false;
    const CString engine = Ini("paths", "QENZPath");
    TESSAROINITFILEDIRINFO(folder.c_str(), engine, doc.m_strInputFile);
    if (static_cast<int32_t>(WRITEVYNSTDFILE()) != 0)
        return false;
    const CString weather =
        Ini("paths", "WeatherPath") + doc.m_strWeatherFile + Ini("extensions", "WeatherExt");
    const auto start = std::chrono::steady_clock::now();
    if (RUNLOADSSIMULATION(folder.c_str(), engine, name.c_str(), weather, nullptr, 1) != 0)
        return false;
    AnnualRunMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WriteNonHourlyKeyFile(folder.c_str(), name.c_str()) &&
           UpdateRecentResults(folder.c_str(), name.c_str(), weather);
}

} // namespace detail

// The project of `spaces` spaces, its input and the results of its annual
// run, written once per process into the drive C at `driveC` (a host
// directory) as LargeProjectPath(spaces); true when there.
inline bool SaveLargeProject(const std::string& driveC, int spaces)
{
    static std::map<std::pair<std::string, int>, bool> saved;
    auto [at, first] = saved.try_emplace({driveC, spaces}, false);
    if (first) {
        const std::string title = "Generated, " + std::to_string(spaces) + " spaces";
        at->second = spaces > 0 && spaces % 20 == 0 &&
                     SaveProjectOfInput(driveC, "BENCH\\" + ProjectName(spaces), ProjectName(spaces),
                                        LargeInput(spaces), title.c_str(), WeatherFile) &&
                     detail::RunTheYear(spaces);
    }
    return at->second;
}

// The editor in BenchProgram on the large model of `spaces` spaces, at the
// main menu; null when a step failed. Both sizes' projects are written
// before the editor starts: writing one sets the data library up as the
// editor does not (a component tree of floors and spaces only). The editor
// starts on the first size asked for and opens the other project, its own
// left unchanged, when the other size is asked for.
inline CMainFrame* EditorOnLargeProject(int spaces)
{
    static std::unique_ptr<CVeloraApp> app;
    static CMainFrame* frame = nullptr;
    static int open = 0;
    if (open == spaces)
        return frame;
    open = spaces;
    harness::HeadlessProgram& program = BenchProgram();
    const std::string path = LargeProjectPath(spaces);
    if (!app) {
        for (int size : {SmallSpaces, LargeSpaces})
            if (!SaveLargeProject(program.Drives().DriveC(), size))
                return frame = nullptr;
        frame = StartEditorOnGeneratedProject(app, 0, path.c_str());
    } else if (frame) {
        if (CDocument* document = frame->GetActiveDocument())
            document->SetModifiedFlag(FALSE);
        frame->NavigateTo(0);
        program.PumpUntilIdle();
        if (!app->OpenDocumentFile(path.c_str()))
            return frame = nullptr;
        program.PumpUntilIdle();
    }
    CDocument* document = frame ? frame->GetActiveDocument() : nullptr;
    if (!document || document->GetPathName().CompareNoCase(path.c_str()) != 0)
        frame = nullptr;
    VynInfo space;
    space.commandName = "SPACE";
    if (frame && (!GETVYNINFO(&space, 0) || GETNUMVYNCOMMANDOCCURENCES(space.command) != spaces))
        frame = nullptr;
    return frame;
}

// From the small model to the large one no cost may grow more than this.
inline constexpr double GrowthTarget = 12;

// Notes the figure of the benchmark's run on `spaces` spaces under `name`;
// on the large model, once the small one's is noted, sets the counters
// "growth" (the large figure over the small) and "growth_in_target".
inline void NoteGrowth(benchmark::State& state, const std::string& name, int spaces, double figure)
{
    static std::map<std::pair<std::string, int>, double> figures;
    figures[{name, spaces}] = figure;
    if (spaces != LargeSpaces)
        return;
    auto small = figures.find({name, SmallSpaces});
    if (small == figures.end() || small->second <= 0)
        return;
    const double growth = figure / small->second;
    state.counters["growth"] = growth;
    state.counters["growth_in_target"] = growth <= GrowthTarget ? 1 : 0;
}

} // namespace largemodel
