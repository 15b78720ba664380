// The rasteriser on whole screens: filling, blitting and short lines on a
// 1024 x 768 colour bitmap.
#include "ScreenBitmap.h"

#include "win/gdi.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using bench::Height;
using bench::Screen;
using bench::Width;

void SetPixels(benchmark::State& state, long perIteration)
{
    state.SetItemsProcessed(state.iterations() * perIteration);
}

void FillScreenSolid(benchmark::State& state)
{
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 128));
    RECT all{0, 0, Width, Height};
    for (auto _ : state)
        FillRect(screen.dc, &all, brush);
    DeleteObject(brush);
    SetPixels(state, long{Width} * Height);
}
BENCHMARK(FillScreenSolid);

void FillScreenHatched(benchmark::State& state)
{
    Screen screen;
    HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
    RECT all{0, 0, Width, Height};
    for (auto _ : state)
        FillRect(screen.dc, &all, brush);
    DeleteObject(brush);
    SetPixels(state, long{Width} * Height);
}
BENCHMARK(FillScreenHatched);

void BlitScreen(benchmark::State& state, DWORD rop)
{
    Screen source, target;
    PatBlt(source.dc, 0, 0, Width, Height, WHITENESS);
    for (auto _ : state)
        BitBlt(target.dc, 0, 0, Width, Height, source.dc, 0, 0, rop);
    SetPixels(state, long{Width} * Height);
}
BENCHMARK_CAPTURE(BlitScreen, SRCCOPY, SRCCOPY);
BENCHMARK_CAPTURE(BlitScreen, SRCINVERT, SRCINVERT);
BENCHMARK_CAPTURE(BlitScreen, SRCAND, SRCAND);
BENCHMARK_CAPTURE(BlitScreen, PSDPxax, DWORD{0x00B8074A});

void BlitMonochromeToScreen(benchmark::State& state)
{
    Screen target;
    HBITMAP mono = CreateBitmap(Width, Height, 1, 1, nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, mono);
    for (auto _ : state)
        BitBlt(target.dc, 0, 0, Width, Height, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(mono);
    SetPixels(state, long{Width} * Height);
}
BENCHMARK(BlitMonochromeToScreen);

void StretchScreenHalf(benchmark::State& state)
{
    Screen source, target;
    SetStretchBltMode(target.dc, COLORONCOLOR);
    for (auto _ : state)
        StretchBlt(target.dc, 0, 0, Width / 2, Height / 2, source.dc, 0, 0, Width, Height, SRCCOPY);
    SetPixels(state, long{Width / 2} * (Height / 2));
}
BENCHMARK(StretchScreenHalf);

void ShortLines(benchmark::State& state)
{
    Screen screen;
    // 10,000 lines of up to 20 pixels in every direction, from a fixed sequence.
    std::uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    struct Line {
        int x0, y0, x1, y1;
    };
    std::vector<Line> lines;
    for (int i = 0; i < 10000; ++i) {
        int x = next(Width - 40) + 20, y = next(Height - 40) + 20;
        lines.push_back(Line{x, y, x + next(41) - 20, y + next(41) - 20});
    }
    for (auto _ : state)
        for (const Line& line : lines) {
            MoveTo(screen.dc, line.x0, line.y0);
            LineTo(screen.dc, line.x1, line.y1);
        }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ShortLines)->Unit(benchmark::kMillisecond);

} // namespace
