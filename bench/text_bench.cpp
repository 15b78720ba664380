// Text on a whole screen: 2,000 short labels (a screen's worth of captions,
// data values and bay labels) drawn and measured on a 1024 x 768 bitmap.
#include "ScreenBitmap.h"

#include "win/gdi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::Height;
using bench::Screen;

constexpr int Labels = 2000;

std::vector<std::string> ShortLabels()
{
    static const char* const words[] = {"Wall", "Roof", "Zone", "Bay", "Floor", "U-value", "Area", "kWh"};
    std::vector<std::string> labels;
    for (int i = 0; i < Labels; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s %d", words[i % 8], i % 997);
        labels.emplace_back(text);
    }
    return labels;
}

void DrawLabels(benchmark::State& state, const char* face, int height, int backgroundMode)
{
    Screen screen;
    HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ previous = SelectObject(screen.dc, font);
    SetBkMode(screen.dc, backgroundMode);
    std::vector<std::string> labels = ShortLabels();
    for (auto _ : state) {
        for (int i = 0; i < Labels; ++i) {
            const std::string& label = labels[static_cast<std::size_t>(i)];
            TextOut(screen.dc, (i % 12) * 85, (i / 12) * 4 % (Height - 16), label.c_str(),
                    static_cast<int>(label.size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * Labels);
    SelectObject(screen.dc, previous);
    DeleteObject(font);
}

void SystemFontLabelsTransparent(benchmark::State& state)
{
    DrawLabels(state, "System", 0, TRANSPARENT);
}
BENCHMARK(SystemFontLabelsTransparent)->Unit(benchmark::kMillisecond);

void DialogFontLabelsOpaque(benchmark::State& state)
{
    DrawLabels(state, "MS Sans Serif", -11, OPAQUE);
}
BENCHMARK(DialogFontLabelsOpaque)->Unit(benchmark::kMillisecond);

void MeasureLabels(benchmark::State& state)
{
    Screen screen;
    std::vector<std::string> labels = ShortLabels();
    for (auto _ : state) {
        long total = 0;
        for (const std::string& label : labels)
            total += LOWORD(GetTextExtent(screen.dc, label.c_str(), static_cast<int>(label.size())));
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Labels);
}
BENCHMARK(MeasureLabels)->Unit(benchmark::kMicrosecond);

} // namespace
