// A report page of the graph kit in a window: titles, a stacked bar chart of
// monthly loads, a line graph of a design day with a missing hour, a pie of
// the year's loads and a table of the months, drawn as a report view draws
// a page (a kit page with a viewport per object, handed out as a metafile
// and played into the window at the page's proportions).
#include "graphkit/graphkit.h"

#include "win/display.h"
#include "win/gdi.h"
#include "win/modules.h"
#include "win/user.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace graphkit;
using namespace graphkit::entry;

// The kit as programs load it, by its DOS name.
HINSTANCE Kit()
{
    // Reuses the module if it is already loaded and loads it only otherwise.
    HINSTANCE loaded = GetModuleHandle(ModuleName);
    return loaded ? loaded : LoadLibrary(ModuleName);
}

template <typename Procedure> Procedure Call(WORD number)
{
    // Entries are looked up by ordinal number, not by name, and the address is cast to the given
    // procedure type.
    return reinterpret_cast<Procedure>(GetProcAddress(Kit(), MAKEINTRESOURCE(number)));
}

const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const double Cooling[] = {2.1, 2.8, 5.2, 9.6, 16.4, 24.8, 31.2, 29.7, 19.3, 10.1, 4.4, 2.3};
const double Heating[] = {28.4, 24.1, 17.6, 9.2, 3.1, 0.4, 0.0, 0.0, 1.2, 7.8, 16.9, 25.7};

double Width()
{
    // Reads the current viewport's width through the pointer the kit returns.
    return *Call<ViewportSizeProc>(ViewportWidth)(nullptr);
}

double Height()
{
    return *Call<ViewportSizeProc>(ViewportHeight)(nullptr);
}

void Font(int16 style, int16 percent)
{
    Call<FontProc>(entry::Font)(2, style, percent, 0);
}

void Text(double x, double y, int16 alignment, int16 colour, const char* text)
{
    Call<TextProc>(entry::Text)(x, y, 3, alignment, colour, text);
}

void Title(const char* text)
{
    Font(32, 110);
    // Centres the title near the top of the current viewport, at 98 % of its height.
    Text(0.5 * Width(), 0.98 * Height(), 2 | 16, 1, text);
}

// The plot of a graph: axes at (a, b) of lengths along and up, `divisions`
// of the value range from 0 to `maximum` labelled along Y.
struct Plot {
    double a, b, along, up, maximum;
    int divisions;
};

void Axes(const Plot& p, int points, int16 xKind)
{
    double W = Width(), H = Height();
    // The X axis takes `points` ticks along its length, and the Y axis takes `divisions` ticks up
    // its length.
    Call<AxisProc>(entry::Axis)(p.a * W, p.b * H, p.along * W, 0.012 * H, static_cast<int16>(points), 0,
                                xKind, 0);
    Call<AxisProc>(entry::Axis)(p.a * W, p.b * H, p.up * H, 0.017 * W, static_cast<int16>(p.divisions), 4, 6,
                                0);
    Font(0, 80);
    // Labels along Y step by maximum / divisions, and there are divisions + 1 of them. For
    // example, maximum 40 and divisions 4 give 0, 10, 20, 30 and 40.
    Call<NumberLabelsProc>(NumbersAlongY)((p.a - 0.02) * W, (p.b - 0.01) * H, p.up * H / p.divisions, 0.0,
                                          0.0, 0.0, p.maximum / p.divisions, 0,
                                          static_cast<int16>(p.divisions + 1), 3, 4 | 256, 0);
}

void Legend(const std::vector<const char*>& names, const std::vector<int16>& colours,
            const std::vector<int16>& patterns, int16 flags)
{
    double W = Width(), H = Height();
    Font(0, 80);
    // The legend box spans from 10 % to 90 % of the width and starts at 82 % of the height.
    Call<LegendProc>(entry::Legend)(0.1 * W, 0.82 * H, 0.8 * W, 0.08 * H, static_cast<int16>(names.size()), 1,
                                    flags, 3, 8, 0, colours.data(), patterns.data(), names.data());
}

void MonthlyLoads()
{
    Title("Monthly Loads (MBtu)");
    Legend({"Cooling", "Heating"}, {9, 12}, {0, 0}, 1);
    Plot p{0.12, 0.14, 0.82, 0.62, 40, 4};
    double W = Width(), H = Height();
    Font(0, 80);
    // The first label sits half a slot (along / 24) in and the rest step by one slot (along / 12),
    // so each month is centred on its slot.
    Call<StringLabelsProc>(StringsAlongX)((p.a + p.along / 24) * W, (p.b - 0.02) * H, p.along / 12 * W, 0.0,
                                          0.0, 12, 3, 2 | 16, 0, Months);
    std::vector<double> values;
    // Values go row by row, one row per month with cooling then heating, matching DataSize(12, 2).
    for (int m = 0; m < 12; ++m) {
        values.push_back(Cooling[m]);
        values.push_back(Heating[m]);
    }
    const int16 colours[] = {9, 12}, patterns[] = {0, 0};
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<DataSizeProc>(DataSize)(12, 2);
    // The scale makes a value equal to `maximum` reach the full plot height.
    Call<ValueScaleProc>(ValueScale)(p.up * H / p.maximum);
    Call<WordsProc>(entry::Patterns)(2, patterns);
    Call<WordsProc>(entry::Colours)(2, colours);
    Call<ValuesProc>(entry::Values)(12, 2, values.data());
    double spacing = p.along / 12;
    // The origin sits half a bar, where a bar is 0.6 of a slot, past the start of the plot.
    Call<BarsProc>(Bars)((p.a + 0.5 * 0.6 * spacing) * W, p.b * H, spacing * W, 0.6, 0.0, 2, 2);
    Axes(p, 12, 0);
}

void DesignDay()
{
    Title("Design Day Temperatures (F)");
    Legend({"Outdoor Dry Bulb", "Zone"}, {12, 2}, {0, 1}, 8);
    Plot p{0.12, 0.14, 0.82, 0.62, 100, 5};
    double W = Width(), H = Height();
    Font(0, 80);
    Call<NumberLabelsProc>(NumbersAlongX)(p.a * W, (p.b - 0.02) * H, p.along / 4 * W, 0.0, 0.0, 0.0, 6.0, 0,
                                          5, 3, 2 | 16, 0);
    std::vector<double> values;
    for (int h = 0; h <= 24; ++h) {
        // The outdoor value peaks at 90 at hour 15 and falls linearly to 74 ten hours away; hour
        // 10 gives 74 + 16 × 0.5 = 82.
        double outdoor = 74 + 16 * std::max(0.0, 1 - std::abs(h - 15) / 10.0);
        // Hour 9 is missing, which breaks the outdoor line at that point.
        values.push_back(h == 9 ? MissingValue : outdoor);
        values.push_back(h >= 7 && h <= 18 ? 75 : 80);
    }
    const int16 colours[] = {12, 2}, patterns[] = {0, 1}, symbols[] = {2, 1};
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<DataSizeProc>(DataSize)(25, 2);
    Call<ValueScaleProc>(ValueScale)(p.up * H / p.maximum);
    Call<WordsProc>(entry::Patterns)(2, patterns);
    Call<WordsProc>(entry::Colours)(2, colours);
    Call<WordsProc>(entry::Symbols)(2, symbols);
    Call<ValuesProc>(entry::Values)(25, 2, values.data());
    // A spacing of along / 24 spreads the 25 hourly points from hour 0 to hour 24 across the whole
    // axis.
    Call<LinesProc>(entry::Lines)(p.a * W, p.b * H, p.along / 24 * W, 97, 0);
    Axes(p, 4, 0);
}

void YearShare()
{
    Title("Loads of the Year");
    double cooling = 0, heating = 0;
    for (int m = 0; m < 12; ++m) {
        cooling += Cooling[m];
        heating += Heating[m];
    }
    // Three rows of one column: the cooling total of 157.9, the heating total of 134.4 and a fixed
    // 21.5 for fans.
    const double values[] = {cooling, heating, 21.5};
    const int16 colours[] = {9, 12, 14}, patterns[] = {0, 0, 4};
    const char* names[] = {"Cooling", "Heating", "Fans"};
    Legend({names[0], names[1], names[2]}, {9, 12, 14}, {0, 0, 4}, 0);
    double W = Width(), H = Height();
    Call<BeginDrawingProc>(BeginDrawing)();
    Call<DataSizeProc>(DataSize)(3, 1);
    Call<WordsProc>(entry::Patterns)(3, patterns);
    Call<WordsProc>(entry::Colours)(3, colours);
    Call<ValuesProc>(entry::Values)(3, 1, values);
    Call<Pie3DProc>(Pie3D)(0.5 * W, 0.42 * H, 0.36 * std::min(W, H), 75.0, 45.0, 0);
}

void MonthlyTable()
{
    Title("Monthly Loads (MBtu)");
    double W = Width(), H = Height();
    double left = 0.02 * W, top = 0.86 * H, rowHeight = 0.16 * H, label = 0.14 * W;
    // Thirteen cells follow the label column: twelve months and a total, at cell positions 1 to
    // 13.
    double cell = (0.96 * W - label) / 13;
    Font(32, 80);
    for (int m = 0; m < 12; ++m)
        Text(left + label + cell * (m + 1), top, 4 | 16, 0, Months[m]);
    Text(left + label + cell * 13, top, 4 | 16, 0, "Total");
    Call<LineProc>(entry::Line)(left, top - 0.09 * H, 0.98 * W, top - 0.09 * H, 4, 2, 0);
    Call<LineProc>(entry::Line)(left + label * 0.95, top + 0.04 * H, left + label * 0.95, 0.05 * H, 4, 2, 0);
    const char* rows[] = {"Cooling", "Heating"};
    const double* series[] = {Cooling, Heating};
    for (int r = 0; r < 2; ++r) {
        double y = top - 0.12 * H - rowHeight * r;
        Font(0, 80);
        Text(left, y, 16, 0, rows[r]);
        double total = 0;
        for (int m = 0; m < 12; ++m) {
            char text[32];
            std::snprintf(text, sizeof text, "%10.1f", series[r][m]);
            Text(left + label + cell * (m + 1), y, 4 | 16, 0, text);
            total += series[r][m];
        }
        char text[32];
        std::snprintf(text, sizeof text, "%10.1f", total);
        Font(32, 80);
        Text(left + label + cell * 13, y, 4 | 16, 1, text);
    }
}

// The page handle stays -1 until BuildPage runs. WM_DESTROY closes this page.
int16 page = -1;

void BuildPage()
{
    // The page is 1100/850 units wide and 1 unit high.
    page = Call<OpenPageProc>(OpenPage)(0.0, 0.0, 1100.0 / 850.0, 1.0, 1000.0, 128, 3, "");
    double X = *Call<PageSizeProc>(PageWidth)(0, 0), Y = *Call<PageSizeProc>(PageHeight)(0, 0);
    struct Place {
        double x, y, w, h;
        void (*draw)();
    };
    // Each place is given as fractions of the page size; the first starts 3 % in from the left and
    // 45 % up.
    const Place places[] = {{0.03, 0.45, 0.46, 0.45, MonthlyLoads},
                            {0.51, 0.45, 0.46, 0.45, DesignDay},
                            {0.03, 0.04, 0.64, 0.38, MonthlyTable},
                            {0.69, 0.04, 0.28, 0.38, YearShare}};
    // Viewport 0 is used for the page-wide titles, and it is selected again at the end.
    Call<SelectViewportProc>(SelectViewport)(page, 0);
    Font(32, 160);
    Text(0.5 * X, 0.975 * Y, 2 | 16, 0, "Office Building - Annual Loads Report");
    Font(16, 100);
    Text(0.5 * X, 0.935 * Y, 2 | 16, 8, "Two-storey office, sample weather");
    for (const Place& place : places) {
        int16 viewport = Call<AddViewportProc>(AddViewport)(page, place.x * X, place.y * Y, place.w * X,
                                                            place.h * Y, 1000.0);
        Call<SelectViewportProc>(SelectViewport)(page, viewport);
        // Frames each viewport with a rectangle before its contents are drawn.
        Call<RectangleProc>(entry::Rectangle)(0, 0, Width(), Height(), 1, 0);
        place.draw();
    }
    Call<SelectViewportProc>(SelectViewport)(page, 0);
}

LRESULT PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        double X = *Call<PageSizeProc>(PageWidth)(0, 0), Y = *Call<PageSizeProc>(PageHeight)(0, 0);
        // The page at the window's width or height, whichever it meets first.
        int width = client.right - 16, height = static_cast<int>(width * Y / X);
        if (height > client.bottom - 16) {
            height = client.bottom - 16;
            width = static_cast<int>(height * X / Y);
        }
        RECT sheet{8, 8, static_cast<std::int16_t>(8 + width), static_cast<std::int16_t>(8 + height)};
        FillRect(dc, &sheet, HBRUSH(GetStockObject(WHITE_BRUSH)));
        SetMapMode(dc, MM_ISOTROPIC);
        SetWindowExt(dc, static_cast<int>(X), static_cast<int>(Y));
        SetViewportExt(dc, width, height);
        SetViewportOrg(dc, 8, 8);
        // A metafile is taken on every paint and deleted once it has been played.
        HMETAFILE metafile = Call<TakeDrawingProc>(entry::TakeDrawing)(0);
        PlayMetaFile(dc, metafile);
        DeleteMetaFile(metafile);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        Call<ClosePageProc>(ClosePage)(page);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

int main()
{
    display::Start("Graph kit demo");
    // A negative result from Initialise stops the program before any page is built.
    if (Call<InitialiseProc>(Initialise)() < 0) {
        std::fprintf(stderr, "Cannot initialize graphics engine\n");
        return 1;
    }
    BuildPage();
    WNDCLASS wc{};
    wc.lpfnWndProc = PageProcedure;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = "GraphDemo";
    RegisterClass(&wc);
    HWND frame = CreateWindow("GraphDemo", "Report Page", WS_OVERLAPPEDWINDOW, 0, 0, 1024, 768, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);
    MSG message;
    while (GetMessage(&message, HWND(), 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // The kit is shut down only after the message loop ends.
    Call<ShutDownProc>(ShutDown)();
    display::Stop();
    return 0;
}
