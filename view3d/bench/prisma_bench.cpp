// Drawing and picking a generated building of about 2,000 surfaces (the
// polygons of the kinds PRISMA draws): building the scene from the model,
// drawing it into an 800 x 600 bitmap in each render mode, and picking at a
// point over the building and at one beside it.
#include "GeneratedBuilding.h"
#include "SampleBuilding.h"
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "prisma/prisma.h"
#include "win/gdi.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int Width = 800, Height = 600;

// The surfaces PRISMA can draw: every polygon of the kinds 2 to 17.
int Surfaces()
{
    int count = 0;
    for (SHORT kind = 2; kind < 18; ++kind)
        count += TESSARO_GETNUMOBJECTS(kind);
    return count;
}

bool StartBuilding()
{
    static bool ready = [] {
        std::string vocabulary = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        if (!AfxStartModules() || LOADVYNKEYFILE(vocabulary.c_str(), "VYNKEYS.DEF", nullptr) != 1 ||
            TESSAROINITIALIZE() != 1)
            return false;
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "prisma_bench";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "GEN.INP", std::ios::binary) << generated::Building(1130);
        if (sample::ReadProject("Z:" + folder.string() + "/", "GEN.INP") != 0)
            return false;
        THREEDINIT();
        for (SHORT entry = 0; entry < 36; ++entry) {
            const LONG values[6] = {2 * (40 + 5 * (entry % 18)), 300, 200, 100, 100, 100};
            THREEDSETCOLORS(entry, values);
        }
        const SHORT flags[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        THREEDSETDISPLAYFLAGS(flags);
        THREEDSETHILITE(-1);
        return true;
    }();
    return ready;
}

// A memory context on a bitmap of the picture's size.
struct Canvas {
    Canvas()
    {
        dc = CreateCompatibleDC(HDC());
        bitmap = CreateBitmap(Width, Height, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
        context.Attach(dc);
    }
    ~Canvas()
    {
        context.Detach();
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    CDC context;
    RECT rect{0, 0, Width, Height};
};

void Aim(SHORT mode)
{
    THREEDSETCONTROLDATA(50, 30, 100, 50, 30, 60, 500, 1, mode, 0);
}

void BuildScene(benchmark::State& state)
{
    if (!StartBuilding()) {
        state.SkipWithError("the generated building could not be read");
        return;
    }
    for (auto _ : state) {
        THREEDRESETDATA();
        THREEDSETUPDATA();
    }
    state.counters["surfaces"] = Surfaces();
}

void Draw(benchmark::State& state)
{
    if (!StartBuilding()) {
        state.SkipWithError("the generated building could not be read");
        return;
    }
    Canvas canvas;
    THREEDSETUPDATA();
    Aim(static_cast<SHORT>(state.range(0)));
    for (auto _ : state)
        THREEDDRAW(&canvas.context, &canvas.rect);
    state.counters["surfaces"] = Surfaces();
}

void Pick(benchmark::State& state)
{
    if (!StartBuilding()) {
        state.SkipWithError("the generated building could not be read");
        return;
    }
    Canvas canvas;
    THREEDSETUPDATA();
    Aim(1);
    THREEDDRAW(&canvas.context, &canvas.rect);
    POINT point;
    point.x = static_cast<decltype(point.x)>(state.range(0));
    point.y = static_cast<decltype(point.y)>(state.range(1));
    LONG references[100];
    SHORT found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = THREEDSELECTPOINT(&canvas.context, &point, 100, references));
    state.counters["hits"] = found;
}

} // namespace

BENCHMARK(BuildScene)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw)->Arg(-1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Pick)->Args({Width / 2, Height / 2})->Args({5, 5})->Unit(benchmark::kMicrosecond);
