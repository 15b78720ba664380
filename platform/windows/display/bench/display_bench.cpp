// Repainting a 1024 x 768 screen of fields and showing it in the host window
// (SDL's dummy driver, a framebuffer in memory, unless VELORA_BENCH_DISPLAY
// asks for the real display): the whole screen, and one field.
#include "../hostwindow.h"

#include "win/gdi.h"
#include "win/user.h"
#include "win/userinternal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Times repainting a screen of 6 by 32 framed, labelled fields and handing it to the host window,
// first the whole screen and then one field. A single Fixture, built the first time a benchmark
// asks for it, sets the screen size, opens the host window, creates one popup window that covers
// the screen and paints and shows it once. Every benchmark uses that fixture and skips itself with
// an error when the host window could not be opened. Integer division makes each field 170 by 24
// pixels, leaving 4 columns of pixels unused on the right.
constexpr int Width = 1024, Height = 768;
constexpr int Columns = 6, Rows = 32;
constexpr int FieldWidth = Width / Columns, FieldHeight = Height / Rows;

// The frame is inset 4 pixels left and right and 2 top and bottom inside the field's cell: column
// 3, row 17 gives {514, 410, 676, 430}.
RECT FieldRect(int column, int row)
{
    return RECT{static_cast<std::int16_t>(column * FieldWidth + 4),
                static_cast<std::int16_t>(row * FieldHeight + 2),
                static_cast<std::int16_t>((column + 1) * FieldWidth - 4),
                static_cast<std::int16_t>((row + 1) * FieldHeight - 2)};
}

// Counts WM_PAINT calls and feeds into each value drawn, so consecutive repaints write different
// text.
int paintCount = 0;

// A screen of labelled fields with framed values, as the editor's screens are.
LRESULT FieldsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    ++paintCount;
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            RECT field = FieldRect(column, row);
            // Fields wholly outside the invalid area are not drawn, so invalidating one field
            // costs one frame and one string rather than all 192.
            if (field.right <= paint.rcPaint.left || field.left >= paint.rcPaint.right ||
                field.bottom <= paint.rcPaint.top || field.top >= paint.rcPaint.bottom)
                continue;
            Rectangle(dc, field.left, field.top, field.right, field.bottom);
            char text[32];
            // snprintf answers the length it would have needed, which can exceed the buffer, or a
            // negative number on error.
            int length = std::snprintf(text, sizeof text, "R%02d C%d %8.2f", row, column,
                                       row * 1234.5 + column + paintCount % 7);
            // Limits the length to what was written, at most 31 characters and never negative.
            length = std::clamp(length, 0, static_cast<int>(sizeof text) - 1);
            TextOut(dc, field.left + 3, field.top + 2, text, length);
        }
    EndPaint(window, &paint);
    return 0;
}

// Builds the shared scene once: the screen size is set before the host window opens, and the
// window is painted and presented once.
struct Fixture {
    Fixture()
    {
        // Without the variable the dummy driver is named, and HostWindow::Open then keeps the hint
        // instead of choosing a driver from DISPLAY or WAYLAND_DISPLAY.
        if (!std::getenv("VELORA_BENCH_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        user::internal::SetScreenSize(Width, Height);
        std::string error;
        host = display::HostWindow::Open("display bench", &error);
        // The fixture is still built without a host window; each benchmark then skips itself.
        if (!host)
            std::fprintf(stderr, "display_bench: %s\n", error.c_str());
        WNDCLASS wc{};
        wc.lpfnWndProc = FieldsProc;
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszClassName = "Fields";
        RegisterClass(&wc);
        window = CreateWindow("Fields", "", WS_POPUP | WS_VISIBLE, 0, 0, Width, Height, nullptr, nullptr,
                              nullptr, nullptr);
        UpdateWindow(window);
        if (host)
            host->Present();
    }
    ~Fixture()
    {
        DestroyWindow(window);
        host.reset();
    }
    std::unique_ptr<display::HostWindow> host;
    HWND window;
};

// A function-local static is built on first use and shared by every benchmark.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Invalidates the area (the whole window for none), repaints it and shows the screen.
void RepaintAndPresent(benchmark::State& state, const RECT* area)
{
    Fixture& f = TheFixture();
    if (!f.host) {
        state.SkipWithError("no host window");
        return;
    }
    for (auto _ : state) {
        // TRUE erases the background too, and UpdateWindow sends WM_PAINT at once, so the painting
        // is timed along with Present.
        InvalidateRect(f.window, area, TRUE);
        UpdateWindow(f.window);
        f.host->Present();
    }
}

void FullRepaintAndPresent(benchmark::State& state)
{
    RepaintAndPresent(state, nullptr);
}
BENCHMARK(FullRepaintAndPresent)->Unit(benchmark::kMillisecond);

void OneFieldRepaintAndPresent(benchmark::State& state)
{
    RECT field = FieldRect(3, 17);
    RepaintAndPresent(state, &field);
}
BENCHMARK(OneFieldRepaintAndPresent)->Unit(benchmark::kMicrosecond);

// The presentation alone, when every pixel changed.
void PresentWholeScreen(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.host) {
        state.SkipWithError("no host window");
        return;
    }
    HDC screen = GetDC(nullptr);
    RECT all{0, 0, Width, Height};
    for (auto _ : state) {
        // Inverting every pixel is left out of the timing, so only Present is measured, and it
        // must show the whole screen.
        state.PauseTiming();
        InvertRect(screen, &all);
        state.ResumeTiming();
        f.host->Present();
    }
    ReleaseDC(nullptr, screen);
}
BENCHMARK(PresentWholeScreen)->Unit(benchmark::kMillisecond);

} // namespace
