// The graph kit with a year of hourly values, as a report graph of four
// hourly series hands them over: the line chart drawn into a viewport, the
// page taken as a metafile, and that metafile played into a page-sized
// bitmap as a view at 100 % plays it.
#include "graphkit/graphkit.h"

#include "win/gdi.h"
#include "win/modules.h"
#include "win/user.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace graphkit;
using namespace graphkit::entry;

// The kit as programs load it, by its DOS name.
HINSTANCE Kit()
{
    HINSTANCE loaded = GetModuleHandle(ModuleName);
    return loaded ? loaded : LoadLibrary(ModuleName);
}

template <typename Procedure> Procedure Call(WORD number)
{
    return reinterpret_cast<Procedure>(GetProcAddress(Kit(), MAKEINTRESOURCE(number)));
}

constexpr int Hours = 8760, Series = 4;

// A page with one viewport holding the year's lines.
void DrawYear()
{
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (int h = 0; h < Hours; ++h)
            for (int s = 0; s < Series; ++s)
                v.push_back(50 + 40 * std::sin(h * 2 * M_PI / 24 + s) + 20 * std::sin(h * 2 * M_PI / Hours));
        return v;
    }();
    Call<InitialiseProc>(Initialise)();
    int16 page = Call<OpenPageProc>(OpenPage)(0.0, 0.0, 1100.0 / 850.0, 1.0, 1000.0, 128, 3, "");
    int16 viewport = Call<AddViewportProc>(AddViewport)(page, 500, 500, 12000, 8000, 1000.0);
    Call<SelectViewportProc>(SelectViewport)(page, viewport);
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<DataSizeProc>(DataSize)(Hours, Series);
    Call<ValueScaleProc>(ValueScale)(60.0);
    Call<ValuesProc>(entry::Values)(Hours, Series, values.data());
    Call<AxisProc>(entry::Axis)(1000, 1000, 10000, 100, 12, 0, 0, 0);
    Call<LinesProc>(entry::Lines)(1000, 1000, 10000.0 / Hours, 0, 0);
}

void GraphYearDrawnAndTaken(benchmark::State& state)
{
    for (auto _ : state) {
        DrawYear();
        HMETAFILE metafile = Call<TakeDrawingProc>(entry::TakeDrawing)(0);
        benchmark::DoNotOptimize(metafile);
        DeleteMetaFile(metafile);
        Call<ShutDownProc>(ShutDown)();
    }
}
BENCHMARK(GraphYearDrawnAndTaken)->Unit(benchmark::kMillisecond);

void GraphYearPlayed(benchmark::State& state)
{
    DrawYear();
    HMETAFILE metafile = Call<TakeDrawingProc>(entry::TakeDrawing)(0);
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1056, 816);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (auto _ : state) {
        SetMapMode(dc, MM_ISOTROPIC);
        SetWindowExt(dc, 12941, 10000);
        SetViewportExt(dc, 1056, 816);
        PlayMetaFile(dc, metafile);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteMetaFile(metafile);
    Call<ShutDownProc>(ShutDown)();
}
BENCHMARK(GraphYearPlayed)->Unit(benchmark::kMillisecond);

} // namespace
