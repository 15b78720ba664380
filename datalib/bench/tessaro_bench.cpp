// Creating components in bulk: an empty model, then 5,000 exterior walls
// under one space, each created and filled with its defaults.
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

bool StartModel()
{
    static bool loaded = [] {
        std::string path = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        return AfxStartModules() && LOADVYNKEYFILE(path.c_str(), "VYNKEYS.DEF", nullptr) == 1 &&
               TESSAROINITIALIZE() == 1;
    }();
    return loaded && READQENVYNINPUTFILE(0, 1, 0, 0) == 0;
}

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

} // namespace

BENCHMARK(CreateComponentsWithDefaults)->Arg(5000)->Unit(benchmark::kMillisecond);
