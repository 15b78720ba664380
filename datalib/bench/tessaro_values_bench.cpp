// Keyword values in bulk on a model of 5,000 components (100 spaces, each
// with 49 exterior walls, in one tree): 100,000 reads through
// VYNRETRIEVEDATA and 10,000 stores through VYNSETDATA, each edit of 1,000
// stores kept with TESSAROINSTALLVALUES.
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Built once by TheModel and shared by both benchmarks; ready is true only when every setup step
// succeeded and the tree came out with 5,000 nodes, so a benchmark never runs on a half-built
// model.
struct Model {
    LONG space = 0, wall = 0, width = 0, height = 0, tilt = 0;
    std::vector<LONG> walls;
    bool ready = false;
};

// The vocabulary in the source tree (a relative __FILE__ under ccache
// would not find it).
std::string VocabularyPath()
{
    return std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
}

const Model& TheModel()
{
    // A function-local static initialised by a lambda, so the vocabulary load, initialisation and
    // the 5,000 creations happen on the first call only; an early return leaves ready false and
    // both benchmarks skip.
    static Model model = [] {
        Model m;
        if (!AfxStartModules() || LOADVYNKEYFILE(VocabularyPath().c_str(), "VYNKEYS.DEF", nullptr) != 1 ||
            TESSAROINITIALIZE() != 1 || READQENVYNINPUTFILE(0, 1, 0, 0) != 0)
            return m;
        const auto* vocabulary = keyvant::internal::LoadedVocabulary();
        m.space = vocabulary->FindCommand("SPACE")->index;
        m.wall = vocabulary->FindCommand("EXTERIOR-WALL")->index;
        m.width = vocabulary->FindKeyword(vocabulary->KeywordOwner(*vocabulary->FindCommand("EXTERIOR-WALL")),
                                          1, "WIDTH");
        // The height and tilt keywords are taken as the indices just after and just before WIDTH,
        // so this relies on the vocabulary listing them in that order.
        m.height = m.width + 1;
        m.tilt = m.width - 1;
        // 100 spaces, each with 49 walls, make 100 + 4,900 = 5,000 components, the count checked
        // below.
        for (int s = 0; s < 100; ++s) {
            LONG space = VYNCREATEOBJECT(m.space, 0, ("Space " + std::to_string(s)).c_str());
            for (int w = 0; w < 49; ++w)
                m.walls.push_back(VYNCREATEOBJECT(
                    m.wall, space, ("Wall " + std::to_string(s) + "-" + std::to_string(w)).c_str()));
        }
        LONG commands[] = {2, m.space, m.wall};
        INITVYNTREECOMMANDS(commands);
        CREATEVYNTREE(nullptr);
        m.ready = m.walls.back() > 0 && GETVYNTREENUMNODES() == 5000;
        return m;
    }();
    return model;
}

void ReadValues(benchmark::State& state)
{
    const Model& m = TheModel();
    if (!m.ready) {
        state.SkipWithError("no model");
        return;
    }
    // With n = 4,900 walls and 7919 sharing no factor with 4,900, i * 7919 % n visits every wall
    // once per 4,900 reads in a scattered order; i = 1 reads wall 3019.
    const std::size_t n = m.walls.size();
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < 100000; ++i) {
            float value = 0;
            // Odd i reads WIDTH and even i reads tilt, so the two keywords get 50,000 reads each.
            LONG keyword = i % 2 ? m.width : m.tilt;
            VYNRETRIEVEDATA(m.wall, keyword, &value, m.walls[std::size_t(i) * 7919 % n], 0, -1, 0, -1, -1, -1,
                            -1, 0, 2);
            sum += value;
        }
        // Keeping the sum stops the compiler from dropping the reads as unused.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}

void StoreValues(benchmark::State& state)
{
    const Model& m = TheModel();
    if (!m.ready) {
        state.SkipWithError("no model");
        return;
    }
    const std::size_t n = m.walls.size();
    for (auto _ : state) {
        for (int edit = 0; edit < 10; ++edit) {
            // Each edit of 1,000 stores starts from a reset and ends with one install, so a round
            // keeps 10 separate edits.
            TESSARORESETMODSTRUCT();
            for (int i = 0; i < 1000; ++i) {
                // Values stay between 1 and 900: edit 2, i = 5 gives 2005 % 900 = 205, stored as
                // 206.
                float value = static_cast<float>(1 + (edit * 1000 + i) % 900);
                LONG r = m.walls[std::size_t(edit * 1000 + i) * 7919 % n];
                // A float with the float flag, as the list box stores one.
                if (VYNSETDATA(m.wall, i % 2 ? m.width : m.height, &value, r, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0,
                               0, 0, 1, 1, 1) != 5) {
                    // Any return other than 5 ends the benchmark, since the rounds after it would
                    // not time the same work; odd i stores WIDTH, even i stores height.
                    state.SkipWithError("store refused");
                    return;
                }
            }
            TESSAROINSTALLVALUES(1);
        }
    }
    // 10 edits of 1,000 stores per iteration.
    state.SetItemsProcessed(state.iterations() * 10000);
}

} // namespace

BENCHMARK(ReadValues)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreValues)->Unit(benchmark::kMillisecond);
