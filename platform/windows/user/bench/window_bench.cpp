// The window manager with many child windows: a full repaint of a parent
// holding N children (every child erased and painted), raising one child to
// the top of its siblings with what that uncovers painted, and the message
// loop painting the one child that needs it. The children form a grid in
// which neighbours overlap by a few pixels, as controls on a crowded screen
// do, and clip their siblings; the parent clips its children.
#include "win/gdi.h"
#include "win/user.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr const char* ParentClass = "BenchParent";
constexpr const char* ChildClass = "BenchChild";
constexpr int Columns = 40;
constexpr int CellWidth = 24, CellHeight = 18;   // where the children start
constexpr int ChildWidth = 28, ChildHeight = 22; // a little larger: neighbours overlap

LRESULT ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, HBRUSH(GetStockObject(GRAY_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void RegisterClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = ParentClass;
    RegisterClass(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1));
    wc.lpszClassName = ChildClass;
    RegisterClass(&wc);
}

// A shown parent with `count` children, painted once.
class Screen {
public:
    explicit Screen(int count)
    {
        RegisterClasses();
        parent = CreateWindow(ParentClass, "Parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 760,
                              nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            int x = 4 + (i % Columns) * CellWidth, y = 4 + (i / Columns) * CellHeight;
            CreateWindow(ChildClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, ChildWidth,
                         ChildHeight, parent, HMENU(static_cast<WORD>(100 + i)), nullptr, nullptr);
        }
        UpdateWindow(parent);
    }
    ~Screen() { DestroyWindow(parent); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    HWND parent;
};

void PerChild(benchmark::State& state)
{
    state.counters["per_child"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FullRepaint(benchmark::State& state)
{
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RedrawWindow(screen.parent, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PerChild(state);
}
BENCHMARK(FullRepaint)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

// The child at the bottom of the z-order comes to the top each time, so
// every raise changes the order and uncovers the edges its neighbours hid.
void RaiseChild(benchmark::State& state)
{
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HWND bottom = GetWindow(GetWindow(screen.parent, GW_CHILD), GW_HWNDLAST);
        SetWindowPos(bottom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        UpdateWindow(screen.parent);
    }
}
BENCHMARK(RaiseChild)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

// One child near the top of the z-order needs painting, and the message
// loop finds and paints it, as a control that changes does on a crowded
// screen.
void PaintOneChildFromQueue(benchmark::State& state)
{
    Screen screen(static_cast<int>(state.range(0)));
    HWND top = GetWindow(screen.parent, GW_CHILD);
    MSG message;
    for (auto _ : state) {
        InvalidateRect(top, nullptr, TRUE);
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&message);
    }
}
BENCHMARK(PaintOneChildFromQueue)->Arg(50)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace
