// Creating components in bulk: an empty model, then 5,000 exterior walls
// under one space, each created and filled with its defaults. Evaluating
// every expression of such a model, 1,000 of them, chained in pairs.
#include "ModelStart.h"
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

bool StartTessaro()
{
    static bool loaded = [] {
        std::string path = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        return AfxStartModules() && LOADVYNKEYFILE(path.c_str(), "VYNKEYS.DEF", nullptr) == 1 &&
               TESSAROINITIALIZE() == 1;
    }();
    return loaded;
}

bool StartModel()
{
    return StartTessaro() && READQENVYNINPUTFILE(0, 1, 0, 0) == 0;
}

namespace {

void CreateComponentsWithDefaults(benchmark::State& state)
{
    const auto* vocabulary = keyvant::internal::LoadedVocabulary();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!StartModel()) {
            state.SkipWithError("no model");
            return;
        }
        vocabulary = keyvant::internal::LoadedVocabulary();
        LONG space = vocabulary->FindCommand("SPACE")->index;
        LONG wall = vocabulary->FindCommand("EXTERIOR-WALL")->index;
        LONG parent = VYNCREATEOBJECT(space, 0, "Space");
        for (int i = 1; i <= count; ++i) {
            std::string name = "Wall " + std::to_string(i);
            LONG r = VYNCREATEOBJECT(wall, parent, name.c_str());
            if (r <= 0 || VYNDEFAULTFILLOBJECT(wall, r, 0) != 1) {
                state.SkipWithError("creation failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// A space and `count` - 1 walls under it, each filled with its defaults.
bool MakeWalls(int count, std::vector<LONG>& walls, LONG& wall, int& width, int& height)
{
    if (!StartModel())
        return false;
    const auto* vocabulary = keyvant::internal::LoadedVocabulary();
    wall = vocabulary->FindCommand("EXTERIOR-WALL")->index;
    const auto& owner = vocabulary->KeywordOwner(*vocabulary->FindCommand("EXTERIOR-WALL"));
    width = vocabulary->FindKeyword(owner, 1, "WIDTH");
    height = vocabulary->FindKeyword(owner, 1, "HEIGHT");
    LONG parent = VYNCREATEOBJECT(vocabulary->FindCommand("SPACE")->index, 0, "Space");
    LONG counter = 0;
    VYNCREATEPARAMETER("RATE", 1, "1.5", &counter);
    walls.clear();
    for (int i = 1; i < count; ++i) {
        LONG r = VYNCREATEOBJECT(wall, parent, ("Wall " + std::to_string(i)).c_str());
        if (r <= 0 || VYNDEFAULTFILLOBJECT(wall, r, 0) != 1)
            return false;
        walls.push_back(r);
    }
    return true;
}

// Every fifth of the first 5 * `count` walls gets a width given by an
// expression: of its own height and a parameter, or of the width of the
// wall five before it.
bool StoreWidthExpressions(const std::vector<LONG>& walls, LONG wall, int width, int height, int count)
{
    for (int e = 0; e < count; ++e) {
        int i = 5 * e;
        float three = 3.0f;
        VYNSETDATA(wall, height, &three, walls[std::size_t(i)], 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
        std::string text =
            e % 2 == 0 ? "key(" + std::to_string(height) + ") * param(\"RATE\")"
                       : "key(" + std::to_string(width) + ", \"Wall " + std::to_string(i - 4) + "\") + 1";
        if (VYNSETDATA(wall, width, text.data(), walls[std::size_t(i)], 0, 0, 1, -1, 0, 6, 0, 0, 0,
                       static_cast<SHORT>(text.size()), 0, 0, 0, 1, 1) != 6)
            return false;
    }
    return true;
}

// Evaluating every expression of 5,000 walls whose widths are expressions.
void EvaluateAllDependencies(benchmark::State& state)
{
    const int expressions = static_cast<int>(state.range(0));
    std::vector<LONG> walls;
    LONG wall = 0;
    int width = 0, height = 0;
    if (!MakeWalls(5001, walls, wall, width, height)) {
        state.SkipWithError("no model");
        return;
    }
    if (!StoreWidthExpressions(walls, wall, width, height, expressions)) {
        state.SkipWithError(static_cast<const char*>(TESSAROGETVYNERRORSTRUCT()) + 12);
        return;
    }
    for (auto _ : state)
        if (TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0) != 0)
            state.SkipWithError("evaluation failed");
    state.SetItemsProcessed(state.iterations() * expressions);
}

// One store that no expression reads, among 10,000 components of which
// 1,000 hold an expression.
void StoreUnrelatedValue(benchmark::State& state)
{
    std::vector<LONG> walls;
    LONG wall = 0;
    int width = 0, height = 0;
    if (!MakeWalls(10000, walls, wall, width, height) ||
        !StoreWidthExpressions(walls, wall, width, height, 1000)) {
        state.SkipWithError("no model");
        return;
    }
    TESSARORESETMODSTRUCT();
    std::size_t i = 0;
    for (auto _ : state) {
        float value = static_cast<float>(1 + i % 50);
        // Walls 5,001 and above hold no expression and are read by none.
        VYNSETDATA(wall, height, &value, walls[5000 + i % 4000], 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                   1);
        if (++i % 1000 == 0)
            TESSAROINSTALLVALUES(1);
    }
    state.SetItemsProcessed(state.iterations());
}

// Storing 1,000 expressions, one after the other, among 5,000 components.
void StoreExpressions(benchmark::State& state)
{
    const int expressions = static_cast<int>(state.range(0));
    std::vector<LONG> walls;
    LONG wall = 0;
    int width = 0, height = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool made = MakeWalls(5000, walls, wall, width, height);
        state.ResumeTiming();
        if (!made || !StoreWidthExpressions(walls, wall, width, height, expressions)) {
            state.SkipWithError("store refused");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * expressions);
}

// One named expression stored at a time among `count` components: the
// width of a wall in the first half of the model read from the height of
// its partner in the second half, which holds no expression. Every store
// touches two components whatever the model's size, so its cost should not
// grow with the size; the sizes run side by side give the ratio
// ("x_smallest": the time of a store over its time among the fewest
// components, run first). Once every wall of the first half holds one, stores
// replace expressions.
void StoreNamedExpression(benchmark::State& state)
{
    static std::map<int, double> secondsPerStore; // by the size, of its last run
    const int count = static_cast<int>(state.range(0));
    std::vector<LONG> walls;
    LONG wall = 0;
    int width = 0, height = 0;
    if (!MakeWalls(count + 1, walls, wall, width, height)) {
        state.SkipWithError("no model");
        return;
    }
    const std::size_t half = walls.size() / 2;
    for (std::size_t at = half; at < walls.size(); ++at) {
        float three = 3.0f;
        VYNSETDATA(wall, height, &three, walls[at], 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    TESSAROINSTALLVALUES(1);
    TESSARORESETMODSTRUCT();
    std::size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::size_t at = i % half;
        std::string text =
            "key(" + std::to_string(height) + ", \"Wall " + std::to_string(at + half + 1) + "\") + 1";
        if (VYNSETDATA(wall, width, text.data(), walls[at], 0, 0, 1, -1, 0, 6, 0, 0, 0,
                       static_cast<SHORT>(text.size()), 0, 0, 0, 1, 1) != 6) {
            state.SkipWithError("store refused");
            return;
        }
        if (++i % 1000 == 0)
            TESSAROINSTALLVALUES(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    secondsPerStore[count] = seconds / double(state.iterations());
    state.counters["x_smallest"] = secondsPerStore[count] / secondsPerStore.begin()->second;
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(StoreNamedExpression)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreUnrelatedValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreExpressions)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(CreateComponentsWithDefaults)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateAllDependencies)->Arg(1000)->Unit(benchmark::kMillisecond);
