// A report page of a line graph, a bar graph, a pie and a table over
// made-up values, drawn by the report objects through the graph kit and
// played into the real window. Closing the window ends the program.
#include "base/graphkitcalls.h"
#include "draw/textitems.h"
#include "report/reportobjects.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Filled by BuildObjects, drawn once by DrawPage, and cleared in ExitInstance before the graph kit
// shuts down.
std::vector<std::unique_ptr<CLumiraObject>> Objects;
// Stays -1 until DrawPage opens the kit page; WM_DESTROY closes it.
int16_t KitPage = -1;

void Load(CLumiraObject& object, const std::vector<std::vector<double>>& series)
{
    DataRequest& request = object.m_request;
    // Needs at least one series, and every series as long as series[0].
    const int points = static_cast<int>(series[0].size());
    for (size_t row = 0; row < series.size(); ++row) {
        request.series[row].slot = 0;
        request.series[row].decimals = 0;
    }
    request.seriesRowsInUse = request.assignedSeries = static_cast<int16_t>(series.size());
    request.pointsPerSeries = static_cast<int16_t>(points);
    request.status = 1;
    // The buffer is not zero-filled, so the loop below must write every slot, and it does.
    request.values = new double[series.size() * static_cast<size_t>(points)];
    for (size_t k = 0; k < series.size(); ++k)
        for (int i = 0; i < points; ++i)
            hourlux::SeriesValue(request, static_cast<int>(k), i) = series[k][static_cast<size_t>(i)];
}

std::vector<double> Week(double peak, double phase)
{
    std::vector<double> values;
    for (int h = 0; h < 168; ++h)
        values.push_back(peak * std::max(0.0, std::sin((h % 24 - 6 + phase) * 3.14159 / 14)) + peak * 0.1);
    return values;
}

std::vector<double> Months(double peak, double shift)
{
    std::vector<double> values;
    for (int m = 0; m < 12; ++m)
        values.push_back(std::round(peak * (0.55 + 0.45 * std::cos((m - 6 + shift) * 3.14159 / 6))));
    return values;
}

// A legend of one row along the foot of the graph's box.
void PlaceLegend(CLumiraGraph& graph, double height)
{
    graph.m_legend.x = 0.05;
    graph.m_legend.y = 0.02;
    graph.m_legend.width = 0.9;
    graph.m_legend.height = height;
    graph.m_legend.rows = 1;
}

void BuildObjects()
{
    auto week = std::make_unique<CLumiraGraph>("Week", 0.02, 0.5, 0.47, 0.4);
    week->m_title1.text = "Design week, hourly";
    week->SetGraphType(5);
    // Three series, matching the three legend labels set below.
    Load(*week, {Week(25000, 0), Week(18000, 1.5), Week(9000, -1)});
    PlaceLegend(*week, 0.05);
    week->ApplyGraphTypeDefaults(0);
    // Axis labels are filled after ApplyGraphTypeDefaults, as for the bar graph below.
    SetDefaultLabels(2, 0, week->m_xLabels);
    week->m_legend.labels = {"Cooling", "Lights", "Equipment"};
    Objects.push_back(std::move(week));

    auto bars = std::make_unique<CLumiraGraph>("Months", 0.51, 0.5, 0.47, 0.4);
    bars->m_title1.text = "Monthly loads";
    bars->m_title2.text = "MBtu";
    bars->SetGraphType(2);
    Load(*bars, {Months(40, 0), Months(25, 6)});
    PlaceLegend(*bars, 0.05);
    bars->ApplyGraphTypeDefaults(0);
    SetDefaultLabels(4, 0, bars->m_xLabels);
    bars->m_legend.labels = {"Cooling", "Heating"};
    Objects.push_back(std::move(bars));

    auto pie = std::make_unique<CLumiraGraph>("Share", 0.66, 0.05, 0.32, 0.42);
    pie->m_title1.text = "Share of the year";
    pie->SetGraphType(9);
    // A pie of four series with one point each; their values total 100.
    Load(*pie, {{45}, {25}, {20}, {10}});
    PlaceLegend(*pie, 0.05);
    pie->ApplyGraphTypeDefaults(0);
    pie->m_legend.labels = {"Walls", "Roof", "Glass", "Infiltration"};
    Objects.push_back(std::move(pie));

    auto table = std::make_unique<CLumiraTable>("Table", 0.02, 0.05, 0.62, 0.42);
    table->m_title1.text = "Monthly loads (MBtu)";
    table->m_topLeftLabel.text = "Month";
    table->m_showGrandTotal = 1;
    table->m_columnLabels.labels = {"Cooling", "Heating", "Fans"};
    table->m_rowLabels.labels = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Three series of 12 points, matching the three column labels and the twelve row labels.
    Load(*table, {Months(40, 0), Months(25, 6), Months(8, 0)});
    Objects.push_back(std::move(table));
}

void DrawPage()
{
    // The page is drawn once at start-up; each paint only plays the kit's drawing back.
    KitPage = GraphKit::OpenPage(0.0, 0.0, 850.0 / 1100.0, 1.0, 1000.0, 128, 3, "");
    const double X = GraphKit::PageWidth(), Y = GraphKit::PageHeight();
    for (auto& object : Objects)
        GraphKit::AddViewport(KitPage, object->m_x * X, object->m_y * Y, object->m_width * X,
                              object->m_height * Y, 1000.0);
    // Viewport 0 is the page itself, so the page title is drawn across the whole sheet.
    GraphKit::SelectViewport(KitPage, 0);
    TextItem title(0.5, 0.97);
    title.text = "Office building: loads report";
    title.font.size = 160;
    DrawTextItem(X, Y, title);
    for (size_t k = 0; k < Objects.size(); ++k) {
        GraphKit::SelectViewport(KitPage, static_cast<int16_t>(k + 1));
        // A frame around each object's viewport.
        GraphKit::Rectangle(0, 0, GraphKit::ViewportWidth(), GraphKit::ViewportHeight(), 1, 8);
        Objects[k]->Draw();
    }
    // The page viewport is selected again after the objects are drawn.
    GraphKit::SelectViewport(KitPage, 0);
}

LRESULT PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        const double X = GraphKit::PageWidth(), Y = GraphKit::PageHeight();
        // An 8-pixel margin is kept on each side, and the width follows the page's aspect ratio.
        // For example, a client bottom of 960 gives a height of 944 and a width of 944 × X / Y.
        int height = client.bottom - 16, width = static_cast<int>(height * X / Y);
        RECT sheet{8, 8, static_cast<int16_t>(8 + width), static_cast<int16_t>(8 + height)};
        FillRect(dc, &sheet, HBRUSH(GetStockObject(WHITE_BRUSH)));
        // Isotropic mapping fits the page's X by Y units into the white sheet with equal scales,
        // its origin at the margin.
        SetMapMode(dc, MM_ISOTROPIC);
        SetWindowExt(dc, static_cast<int>(X), static_cast<int>(Y));
        SetViewportExt(dc, width, height);
        SetViewportOrg(dc, 8, 8);
        HMETAFILE metafile = GraphKit::TakeDrawing(0);
        PlayMetaFile(dc, metafile);
        // The metafile is deleted after each paint, and the next paint takes the drawing again.
        DeleteMetaFile(metafile);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        GraphKit::ClosePage(KitPage);
        // Ending the message loop here ends the program when the window closes.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class CReportPageDemo : public CWinApp {
public:
    CReportPageDemo() : CWinApp("Report page") {}
    BOOL InitInstance() override
    {
        // Without the graph kit nothing can be drawn, so start-up stops.
        if (GraphKit::Initialise() < 0)
            return FALSE;
        BuildObjects();
        DrawPage();
        WNDCLASS wc{};
        wc.lpfnWndProc = PageProcedure;
        // Adding 1 to a system colour index is the Windows way to name that colour as a class
        // brush.
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_APPWORKSPACE + 1));
        wc.lpszClassName = "ReportPageDemo";
        RegisterClass(&wc);
        HWND frame = CreateWindow("ReportPageDemo", "Report Page", WS_OVERLAPPEDWINDOW, 0, 0, 800, 1000,
                                  HWND(), HMENU(), HINSTANCE(), nullptr);
        ShowWindow(frame, SW_SHOWNORMAL);
        UpdateWindow(frame);
        return TRUE;
    }
    int ExitInstance() override
    {
        // The objects are released before the graph kit shuts down.
        Objects.clear();
        GraphKit::ShutDown();
        return CWinApp::ExitInstance();
    }
};

CReportPageDemo theApp;

} // namespace
