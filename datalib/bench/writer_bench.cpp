// Writing a large model as an input file: 10 floors, 1,000 spaces with a
// height each, 3,000 walls naming one construction and 989 windows
// (5,000 components), in the installed order, paired with writing the same
// lines through the same file class.
#include "ModelStart.h"
#include "PairedRounds.h"
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds one construction, then 10 floors of 100 spaces with 3 walls each; a window goes on the
// first wall of a space only while the running count, which starts at 1 for the construction, is
// below 5,000, so the later spaces get none. False as soon as any creation or store fails.
bool MakeModelToWrite()
{
    if (!StartModel())
        return false;
    const auto* vocabulary = keyvant::internal::LoadedVocabulary();
    auto command = [&](const char* name) { return LONG{vocabulary->FindCommand(name)->index}; };
    auto keyword = [&](const char* c, const char* k) {
        return LONG{vocabulary->FindKeyword(vocabulary->KeywordOwner(*vocabulary->FindCommand(c)), 1, k)};
    };
    LONG floor = command("FLOOR"), space = command("SPACE"), wall = command("EXTERIOR-WALL");
    LONG window = command("WINDOW"), construction = command("CONSTRUCTION");
    LONG height = keyword("SPACE", "HEIGHT"), wallConstruction = keyword("EXTERIOR-WALL", "CONSTRUCTION");
    // Each wall names the construction through its symbol index, which is what the wall's
    // CONSTRUCTION keyword is given below.
    LONG K = VYNCREATEOBJECT(construction, 0, "Brick");
    LONG symbol = VYNCOMREFTOSYMBOLINDEX(construction, K, 0, 0, 0, 0, 0);
    int components = 1;
    for (int f = 0; f < 10; ++f) {
        LONG F = VYNCREATEOBJECT(floor, 0, ("Floor " + std::to_string(f)).c_str());
        ++components;
        for (int s = 0; s < 100; ++s) {
            std::string name = std::to_string(f) + "." + std::to_string(s);
            LONG S = VYNCREATEOBJECT(space, F, ("Space " + name).c_str());
            // Heights run from 3.00 to 3.99 along a floor: s = 50 gives 3.5.
            float value = 3.0f + 0.01f * s;
            // A space whose reference is not positive, or a height store that does not return 5,
            // leaves the model unusable for the benchmark.
            if (S <= 0 ||
                VYNSETDATA(space, height, &value, S, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0) != 5)
                return false;
            components += 1;
            for (int w = 0; w < 3; ++w) {
                LONG W = VYNCREATEOBJECT(wall, S, ("Wall " + name + "." + std::to_string(w)).c_str());
                if (W <= 0 || VYNSETDATA(wall, wallConstruction, &symbol, W, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0,
                                         0, 0, 1, 0) != 5)
                    return false;
                ++components;
                // Checked after the wall is counted, so a window is only added while the count
                // including that wall is still below 5,000.
                if (components < 5000 && w == 0) {
                    if (VYNCREATEOBJECT(window, W, ("Window " + name).c_str()) <= 0)
                        return false;
                    ++components;
                }
            }
        }
    }
    return true;
}

// The file's lines as the writer hands them on, without the carriage
// returns the text mode adds.
std::vector<std::string> LinesOf(const std::string& path)
{
    std::vector<std::string> lines;
    // Opened in binary so the carriage returns are seen and can be stripped here.
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Every line gets its "\n" back, a last line without one included, so the text-mode write
        // below produces the line endings again.
        lines.push_back(line + "\n");
    }
    return lines;
}

// The floor: the same lines through the same file class.
bool WriteLines(const std::string& dos, const std::vector<std::string>& lines)
{
    CStdioFile file;
    // Text mode makes the file class turn each "\n" into a line break as it writes, as it does for
    // the writer's own output.
    if (!file.Open(dos.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return false;
    for (const std::string& line : lines)
        file.Write(line.data(), static_cast<UINT>(line.size()));
    file.Close();
    return true;
}

void WriteInputFile(benchmark::State& state)
{
    if (!MakeModelToWrite()) {
        state.SkipWithError("no model");
        return;
    }
    std::string path = (std::filesystem::temp_directory_path() / "TESSARO_BENCH.INP").string();
    std::string floorPath = (std::filesystem::temp_directory_path() / "TESSARO_FLOOR.INP").string();
    // Both files are written through a path with this same "Z:" prefix.
    std::string dos = "Z:" + path;
    // One untimed write checks that the writer works and produces the lines the floor replays.
    if (WRITEVYNTOFILE(dos.c_str()) != 1) {
        state.SkipWithError("not written");
        return;
    }
    std::vector<std::string> lines = LinesOf(path);
    {
        // The scope closes the rounds object before the byte counter is set and the files are
        // removed.
        PairedRounds rounds(state);
        for (auto _ : state) {
            // Each pass runs the writer and the floor write as a pair; a false from either ends
            // the loop with the "not written" message.
            if (!rounds.Round([&] { return WRITEVYNTOFILE(dos.c_str()) == 1; },
                              [&] { return WriteLines("Z:" + floorPath, lines); }, "not written"))
                break;
        }
    }
    // The size comes from the writer's file left by the last round.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    std::filesystem::remove(floorPath);
}

} // namespace

// Manual time: the reported times are the ones set during the rounds, not the loop's own clock.
BENCHMARK(WriteInputFile)->UseManualTime()->Unit(benchmark::kMillisecond);
