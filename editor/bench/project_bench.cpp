// The project document's bulk work: opening and saving a generated project
// of about 5,000 components (opening reads the project file, then the model
// with its tree, dependencies and geometry; saving writes both files), and
// the project list over 1,000 project directories below the projects
// directory. On a drive C of the benchmark's own, with VYNErrorAction 4 so
// that nothing asks.
#include "generatedproject.h"
#include "app/veloradoc.h"
#include "base/inifile.h"
#include "projectlist.h"

#include "harness/harness.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int GeneratedComponents = 5000;
constexpr int ListedProjects = 1000;
const char* const GeneratedProject = GeneratedProjectPath;

std::unique_ptr<harness::TestDrives> Drives;

std::string HostPath(const std::string& relative)
{
    return Drives->DriveC() + "/" + relative;
}

// The installation, started once for the whole program, and the generated
// project saved by the editor from the model of its input file.
bool StartInstallation()
{
    static bool ready = [] {
        Drives = std::make_unique<harness::TestDrives>();
        return AfxStartModules() && SaveGeneratedProject(Drives->DriveC(), GeneratedComponents);
    }();
    return ready;
}

void BM_OpenGeneratedProject(benchmark::State& state)
{
    if (!StartInstallation())
        return state.SkipWithError("the installation or the generated project did not start");
    CVeloraDoc doc;
    for (auto _ : state) {
        AbortProjectLoad = 0;
        if (!doc.OnOpenDocument(GeneratedProject) || AbortProjectLoad)
            return state.SkipWithError("the generated project did not load");
    }
    state.counters["tree nodes"] = GETVYNTREENUMNODES();
}
BENCHMARK(BM_OpenGeneratedProject)->Unit(benchmark::kMillisecond);

void BM_SaveGeneratedProject(benchmark::State& state)
{
    if (!StartInstallation())
        return state.SkipWithError("the installation or the generated project did not start");
    CVeloraDoc doc;
    if (!doc.OnOpenDocument(GeneratedProject))
        return state.SkipWithError("the generated project did not load");
    for (auto _ : state)
        if (!doc.OnSaveDocument(GeneratedProject))
            return state.SkipWithError("the generated project was not saved");
}
BENCHMARK(BM_SaveGeneratedProject)->Unit(benchmark::kMillisecond);

void BM_ProjectListOfAThousandDirectories(benchmark::State& state)
{
    if (!StartInstallation())
        return state.SkipWithError("the installation did not start");
    std::string sample = harness::ReadHostFile(HostPath("VELORA/PROJECTS/SAMPLE/SAMPLE.VLP"));
    for (int i = 1; i < ListedProjects; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%04d", i);
        std::string directory = HostPath(std::string("VELORA/PROJECTS/") + name);
        mkdir(directory.c_str(), 0755);
        harness::WriteHostFile(directory + "/" + name + ".VLP", sample);
    }
    CProjectList list;
    for (auto _ : state) {
        list.Load();
        if (list.GetCount() != ListedProjects)
            return state.SkipWithError("not every project was listed");
    }
}
BENCHMARK(BM_ProjectListOfAThousandDirectories)->Unit(benchmark::kMillisecond);

} // namespace
