// Reading an input file of about 5,000 components (floors, spaces, walls and
// windows, with expressions, lists and LIKE) as a new model, as a project
// is opened.
#include "GeneratedBuilding.h"
#include "ModelStart.h"
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void ReadGeneratedInputFile(benchmark::State& state)
{
    if (!StartTessaro()) {
        state.SkipWithError("no model");
        return;
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "reader_bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "GEN.INP", std::ios::binary)
        << generated::Building(static_cast<int>(state.range(0)));
    std::string directory = "Z:" + folder.string() + "/";
    TESSAROINITFILEDIRINFO(directory.c_str(), "C:\\VELORA\\QENZ\\", "GEN.INP");
    for (auto _ : state) {
        LONG errors = READQENVYNINPUTFILE(0, 0, 0, 0);
        if (errors != 0) {
            // QENVYN.OUT in the folder says why.
            state.SkipWithError("the file was not read without errors");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(ReadGeneratedInputFile)->Arg(5000)->Unit(benchmark::kMillisecond);
