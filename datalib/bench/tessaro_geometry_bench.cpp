// Recomputing the geometry of a model of 5,000 components: 20 floors of 10
// spaces, each space with its four sides, roof and floor as walls, four
// windows on each side and a door, and 180 building shades. The whole model
// at once, and one space with what stands on it.
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Model {
    LONG space = 0;
    LONG someSpace = 0;
    bool ready = false;
};

std::string VocabularyPath()
{
    return std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
}

struct Vocabulary {
    const keyvant::internal::Vocabulary* words = keyvant::internal::LoadedVocabulary();

    LONG Command(const char* name) const { return words->FindCommand(name)->index; }
    LONG Keyword(const char* command, const char* name) const
    {
        return words->FindKeyword(words->KeywordOwner(*words->FindCommand(command)), 1, name);
    }
    // The predefined symbol of `value` that keyword `k` takes.
    std::int32_t SymbolOfValue(LONG k, int value) const
    {
        for (const auto& symbol : words->symbols)
            if (symbol.type == words->KeywordAt(k)->symbolType && symbol.value == value)
                return symbol.index;
        return 0;
    }
};

bool Store(LONG c, LONG k, LONG r, const void* value, LONG kind)
{
    return VYNSETDATA(c, k, const_cast<void*>(value), r, 0, 0, 0, -1, 0, static_cast<SHORT>(kind), 0, 0, 0, 0,
                      0, 0, 0, 1, 1) > 0;
}

bool StoreNumber(LONG c, LONG k, LONG r, float value)
{
    return Store(c, k, r, &value, 0);
}

const Model& TheModel()
{
    static Model model = [] {
        Model m;
        if (!AfxStartModules() || LOADVYNKEYFILE(VocabularyPath().c_str(), "VYNKEYS.DEF", nullptr) != 1 ||
            TESSAROINITIALIZE() != 1 || READQENVYNINPUTFILE(0, 1, 0, 0) != 0)
            return m;
        Vocabulary v;
        LONG floor = v.Command("FLOOR"), wall = v.Command("EXTERIOR-WALL"), window = v.Command("WINDOW");
        LONG door = v.Command("DOOR"), shade = v.Command("BUILDING-SHADE");
        m.space = v.Command("SPACE");
        LONG floorZ = v.Keyword("FLOOR", "Z"), spaceX = v.Keyword("SPACE", "X");
        LONG location = v.Keyword("EXTERIOR-WALL", "LOCATION"), windowX = v.Keyword("WINDOW", "X");
        LONG shadeWidth = v.Keyword("BUILDING-SHADE", "WIDTH"),
             shadeHeight = v.Keyword("BUILDING-SHADE", "HEIGHT");
        int components = 0;
        bool ok = true;
        for (int f = 0; f < 20; ++f) {
            LONG fr = VYNCREATEOBJECT(floor, 0, ("Floor " + std::to_string(f)).c_str());
            ok = ok && StoreNumber(floor, floorZ, fr, 4.0f * f);
            ++components;
            for (int s = 0; s < 10; ++s) {
                std::string name = std::to_string(f) + "-" + std::to_string(s);
                LONG sr = VYNCREATEOBJECT(m.space, fr, ("Space " + name).c_str());
                ok = ok && StoreNumber(m.space, spaceX, sr, 10.0f * s);
                m.someSpace = sr;
                ++components;
                for (int side = 1; side <= 6; ++side) {
                    LONG wr =
                        VYNCREATEOBJECT(wall, sr, ("Wall " + name + "-" + std::to_string(side)).c_str());
                    std::int32_t symbol = v.SymbolOfValue(location, side);
                    ok = ok && Store(wall, location, wr, &symbol, 5);
                    ++components;
                    if (side < 3)
                        continue;
                    for (int w = 0; w < 4; ++w) {
                        std::string opening = name + "-" + std::to_string(side) + "-" + std::to_string(w);
                        LONG pr = VYNCREATEOBJECT(window, wr, ("Window " + opening).c_str());
                        ok = ok && StoreNumber(window, windowX, pr, 2.0f * w);
                        ++components;
                    }
                    if (side == 3) {
                        ok = ok && VYNCREATEOBJECT(door, wr, ("Door " + name).c_str()) > 0;
                        ++components;
                    }
                }
            }
        }
        for (int s = 0; components < 5000; ++s, ++components) {
            LONG r = VYNCREATEOBJECT(shade, 0, ("Shade " + std::to_string(s)).c_str());
            ok = ok && StoreNumber(shade, shadeWidth, r, 5) && StoreNumber(shade, shadeHeight, r, 3);
        }
        TESSAROINSTALLVALUES(1);
        m.ready = ok && VYNRECALCGEOMETRY() == 0 && TESSARO_GETNUMOBJECTS(12) == 2 * 3200;
        return m;
    }();
    return model;
}

void RecalculateModel(benchmark::State& state)
{
    if (!TheModel().ready) {
        state.SkipWithError("no model");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(VYNRECALCGEOMETRY());
    state.SetItemsProcessed(state.iterations() * 5000);
}

void RecalculateOneSpace(benchmark::State& state)
{
    const Model& model = TheModel();
    if (!model.ready) {
        state.SkipWithError("no model");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(VYNRECALCGEOMETRYOBJECT(model.space, model.someSpace));
}

} // namespace

BENCHMARK(RecalculateModel)->Unit(benchmark::kMillisecond);
BENCHMARK(RecalculateOneSpace)->Unit(benchmark::kMicrosecond);
