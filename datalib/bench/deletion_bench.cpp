// Deleting from a large model: one floor, 1,000 spaces with four walls
// each (5,001 components), every wall naming the one construction. Each
// iteration deletes a space with its walls, renumbering what lies above it.
#include "ModelStart.h"
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct LargeModel {
    LONG space = 0;
    std::vector<LONG> spaces;
};

bool MakeLargeModel(LargeModel& model)
{
    if (!StartModel())
        return false;
    const auto* vocabulary = keyvant::internal::LoadedVocabulary();
    auto command = [&](const char* name) { return LONG{vocabulary->FindCommand(name)->index}; };
    LONG floor = command("FLOOR");
    model.space = command("SPACE");
    LONG wall = command("EXTERIOR-WALL");
    LONG construction = command("CONSTRUCTION");
    LONG constructionKeyword = vocabulary->FindKeyword(
        vocabulary->KeywordOwner(*vocabulary->FindCommand("EXTERIOR-WALL")), 1, "CONSTRUCTION");
    LONG F = VYNCREATEOBJECT(floor, 0, "Level");
    LONG K = VYNCREATEOBJECT(construction, 0, "Brick");
    LONG symbol = VYNCOMREFTOSYMBOLINDEX(construction, K, 0, 0, 0, 0, 0);
    model.spaces.clear();
    for (int i = 0; i < 1000; ++i) {
        LONG S = VYNCREATEOBJECT(model.space, F, ("Space " + std::to_string(i)).c_str());
        model.spaces.push_back(S);
        for (int j = 0; j < 4; ++j) {
            LONG W =
                VYNCREATEOBJECT(wall, S, ("Wall " + std::to_string(i) + "." + std::to_string(j)).c_str());
            if (W <= 0 || VYNSETDATA(wall, constructionKeyword, &symbol, W, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0,
                                     0, 0, 1, 0) != 5)
                return false;
        }
    }
    std::vector<LONG> commands{4, floor, model.space, wall, construction};
    INITVYNTREECOMMANDS(commands.data());
    CREATEVYNTREE(nullptr);
    return true;
}

void DeleteSpaceWithWalls(benchmark::State& state)
{
    LargeModel model;
    if (!MakeLargeModel(model)) {
        state.SkipWithError("no model");
        return;
    }
    LONG next = model.spaces.front();
    for (auto _ : state) {
        // The first space's reference always holds a space: each deletion
        // moves the next one down to it.
        if (DELETEVYNCOMPONENT(model.space, next) != 0) {
            state.SkipWithError("deletion refused");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}

} // namespace

BENCHMARK(DeleteSpaceWithWalls)->Iterations(100)->Unit(benchmark::kMillisecond);
