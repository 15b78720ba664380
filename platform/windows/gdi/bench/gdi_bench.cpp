// The rasteriser on whole screens: filling, blitting, short lines and
// ellipses on a 1024 x 768 colour bitmap. Fills and ellipses run beside the
// same work done by pixman and by Cairo with antialiasing off (the names
// ending in "Anchor"), so one run gives both costs.
#include "ScreenBitmap.h"

#include "win/gdi.h"
#include "win/gdiinternal.h"

#include "PairedRounds.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using bench::Height;
using bench::Screen;
using bench::Width;

void SetPixels(benchmark::State& state, long perIteration)
{
    // Reports work in pixels, or lines and ellipses below, so the output shows a rate per second.
    state.SetItemsProcessed(state.iterations() * perIteration);
}

void FillScreenSolid(benchmark::State& state)
{
    // Each iteration fills the whole 1024 x 768 bitmap.
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 128));
    RECT all{0, 0, Width, Height};
    for (auto _ : state)
        FillRect(screen.dc, &all, brush);
    DeleteObject(brush);
    SetPixels(state, long{Width} * Height);
}
BENCHMARK(FillScreenSolid);

void FillScreenSolidAnchor(benchmark::State& state)
{
    std::vector<std::uint32_t> bits(std::size_t{Width} * Height);
    // The pixman image wraps the vector's memory with a stride of Width * 4 bytes for 32-bit
    // pixels.
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_x8r8g8b8, Width, Height, bits.data(), Width * 4);
    // pixman channels are 16 bits, so 0x8080 is 128 * 257, the same shade as RGB(0, 128, 128).
    pixman_color_t colour{0, 0x8080, 0x8080, 0xFFFF};
    pixman_rectangle16_t all{0, 0, Width, Height};
    for (auto _ : state) {
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, image, &colour, 1, &all);
        // ClobberMemory keeps the compiler from treating the fill as dead work.
        benchmark::ClobberMemory();
    }
    pixman_image_unref(image);
    SetPixels(state, long{Width} * Height);
}
BENCHMARK(FillScreenSolidAnchor);

// A solid fill of a rectangle `side` pixels wide and three quarters as high
// from the screen's corner, by FillRect paired with pixman filling the same
// rectangle (PairedRounds): the time is FillRect's, the counter "ratio"
// FillRect's time over pixman's in the same run (target 1.2 times:
// "ratio_in_target").
void FillSolidPaired(benchmark::State& state)
{
    const auto side = static_cast<std::int16_t>(state.range(0));
    // For example, an argument of 256 fills 256 x 192, and 1024 fills 1024 x 768, the whole
    // screen.
    const auto high = static_cast<std::int16_t>(side * 3 / 4);
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 128));
    RECT rect{0, 0, side, high};
    std::vector<std::uint32_t> bits(std::size_t{Width} * Height);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_x8r8g8b8, Width, Height, bits.data(), Width * 4);
    pixman_color_t colour{0, 0x8080, 0x8080, 0xFFFF};
    pixman_rectangle16_t area{0, 0, static_cast<std::uint16_t>(side), static_cast<std::uint16_t>(high)};
    {
        // The rounds live only in this block, which ends before the image and brush are released
        // and the counters are read.
        PairedRounds rounds(state);
        for (auto _ : state)
            if (!rounds.Round([&] { return FillRect(screen.dc, &rect, brush) != 0; },
                              [&] {
                                  const bool filled =
                                      pixman_image_fill_rectangles(PIXMAN_OP_SRC, image, &colour, 1, &area);
                                  benchmark::ClobberMemory();
                                  return filled;
                              },
                              "a fill failed"))
                break;
    }
    pixman_image_unref(image);
    DeleteObject(brush);
    // The target flag is only set when a ratio was recorded: 1 when FillRect took at most 1.2
    // times pixman's time.
    if (state.counters.count("ratio"))
        state.counters["ratio_in_target"] = state.counters["ratio"].value <= 1.2 ? 1 : 0;
    SetPixels(state, long{side} * high);
}
// With UseManualTime, the reported time is the one set through SetIterationTime, not the loop's
// own clock.
BENCHMARK(FillSolidPaired)->Arg(64)->Arg(256)->Arg(1024)->UseManualTime();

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
    // The source is whitened once. Each iteration then blits it whole onto the target with the
    // captured raster operation.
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
    // One plane and one bit per pixel with no initial bits, so each blit converts monochrome to
    // colour.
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
    // Counts destination pixels: 512 x 384 per iteration.
    SetPixels(state, long{Width / 2} * (Height / 2));
}
BENCHMARK(StretchScreenHalf);

// 10,000 lines of up to 20 pixels in every direction, from a fixed sequence.
struct Line {
    int x0, y0, x1, y1;
};

std::vector<Line> ShortLineList()
{
    std::uint32_t seed = 12345;
    auto next = [&](int range) {
        // A fixed-seed linear congruential step that keeps bits 16 and up, so every run draws the
        // same lines.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    std::vector<Line> lines;
    for (int i = 0; i < 10000; ++i) {
        // Starts lie in 20..Width-21, and each end is within 20 pixels of its start. For example,
        // x spans 20..1003, so ends stay within 0..1023.
        int x = next(Width - 40) + 20, y = next(Height - 40) + 20;
        lines.push_back(Line{x, y, x + next(41) - 20, y + next(41) - 20});
    }
    return lines;
}

void DrawLines(benchmark::State& state, HDC dc)
{
    const std::vector<Line> lines = ShortLineList();
    for (auto _ : state)
        for (const Line& line : lines) {
            MoveTo(dc, line.x0, line.y0);
            LineTo(dc, line.x1, line.y1);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}

void ShortLines(benchmark::State& state)
{
    Screen screen;
    DrawLines(state, screen.dc);
}
BENCHMARK(ShortLines)->Unit(benchmark::kMillisecond);

// The same lines drawn on the screen itself by one window, while another
// keeps the screen under the middle of it (argument 1) or while nothing is
// kept (0): what noting the drawing under a kept screen costs.
void ShortLinesOnTheScreen(benchmark::State& state)
{
    gdi::internal::SetScreenMetrics(Width, Height, 96);
    HDC dc = gdi::internal::CreateScreenDC();
    // Window 1 owns the whole screen.
    gdi::internal::SetDrawingOwner(dc, 1, gdi::internal::Rect{0, 0, Width, Height});
    if (state.range(0))
        gdi::internal::WatchScreen(2,
                                   gdi::internal::Rect{Width / 3, Height / 3, 2 * Width / 3, 2 * Height / 3});
    DrawLines(state, dc);
    // Called in both cases, even when no watch was started.
    gdi::internal::EndScreenWatch(2);
    DeleteDC(dc);
}
BENCHMARK(ShortLinesOnTheScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 1,000 ellipses from 8 to 160 pixels across all over the screen, from a
// fixed sequence.
struct Box {
    int left, top, right, bottom;
};

std::vector<Box> EllipseBoxes()
{
    std::uint32_t seed = 4242;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 1000; ++i) {
        // Sizes run from 8 to 160, and the position keeps each box fully inside the screen.
        int w = 8 + next(153), h = 8 + next(153);
        int x = next(Width - w), y = next(Height - h);
        boxes.push_back(Box{x, y, x + w, y + h});
    }
    return boxes;
}

// Outlined filled ellipses: a one-pixel black pen round a solid brush.
void OutlinedEllipses(benchmark::State& state)
{
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 128));
    HGDIOBJ oldBrush = SelectObject(screen.dc, brush);
    HGDIOBJ oldPen = SelectObject(screen.dc, GetStockObject(BLACK_PEN));
    std::vector<Box> boxes = EllipseBoxes();
    for (auto _ : state)
        for (const Box& b : boxes)
            Ellipse(screen.dc, b.left, b.top, b.right, b.bottom);
    // The old pen and brush go back into the context before the brush is deleted.
    SelectObject(screen.dc, oldPen);
    SelectObject(screen.dc, oldBrush);
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(boxes.size()));
}
BENCHMARK(OutlinedEllipses)->Unit(benchmark::kMillisecond);

void OutlinedEllipsesAnchor(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    std::vector<Box> boxes = EllipseBoxes();
    for (auto _ : state) {
        for (const Box& b : boxes) {
            double w = b.right - b.left, h = b.bottom - b.top;
            // The unit circle is built under a save and restore, so the scaling shapes the path
            // but the stroke keeps a 1-pixel width.
            cairo_save(cr);
            cairo_translate(cr, b.left + w / 2, b.top + h / 2);
            cairo_scale(cr, (w - 1) / 2, (h - 1) / 2);
            cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0, 0.5, 0.5);
            // fill_preserve keeps the path so the same ellipse can be outlined.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
        // Flushing each iteration makes the surface's pixels complete before timing moves on.
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(boxes.size()));
}
BENCHMARK(OutlinedEllipsesAnchor)->Unit(benchmark::kMillisecond);

} // namespace
