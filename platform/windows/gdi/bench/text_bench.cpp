// Text on a whole screen: 2,000 short labels (a screen's worth of captions,
// data values and bay labels) drawn and measured on a 1024 x 768 bitmap.
#include "ScreenBitmap.h"

#include "win/gdi.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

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

// A font created, drawn with once and deleted, as a paint handler does
// with a font no other live font holds; beside drawing the same label with
// a font kept alive, and a Cairo image surface choosing its face and size
// and drawing the label each time.
constexpr char Label[] = "U-value 0.35";

void DrawWithFont(HDC dc, HFONT font)
{
    HGDIOBJ previous = SelectObject(dc, font);
    TextOut(dc, 10, 10, Label, static_cast<int>(sizeof Label - 1));
    SelectObject(dc, previous);
}

HFONT CreateLabelFont()
{
    return CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
}

void FontCreateDrawDelete(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        HFONT font = CreateLabelFont();
        DrawWithFont(screen.dc, font);
        DeleteObject(font);
    }
}
BENCHMARK(FontCreateDrawDelete)->Unit(benchmark::kMicrosecond);

void FontLiveDraw(benchmark::State& state)
{
    Screen screen;
    HFONT font = CreateLabelFont();
    for (auto _ : state)
        DrawWithFont(screen.dc, font);
    DeleteObject(font);
}
BENCHMARK(FontLiveDraw)->Unit(benchmark::kMicrosecond);

void FontCreateDrawDeleteAnchor(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bench::Width, Height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) {
        cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 13);
        cairo_move_to(cr, 10, 20);
        cairo_show_text(cr, Label);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(FontCreateDrawDeleteAnchor)->Unit(benchmark::kMicrosecond);

} // namespace
