// LUMIRA on the results of the large model's annual run, at a tenth of its
// size and at its size (Args: the spaces), run headless with the project
// (made by velora_large_fixture) below C:\VELORA\PROJECTS and recorded as
// the latest run, as the editor records one: the start to the report list
// with the run chosen; View Report on a report of two pages of ten hourly
// series of the year and a page of monthly loads (from the loads report,
// which grows with the model and is read whole), to the first page shown; a
// page drawn anew; paging; one page of the print preview; and the resident
// memory with the results open. Each benchmark gives its mean milliseconds
// (or megabytes) and whether it meets its target; the last one gives each
// cost's growth from the small model to the large one.
#include "files/docheader.h"
#include "files/hourlyfilter.h"
#include "report/lumiradoc.h"
#include "report/reportobjects.h"
#include "report/reportpage.h"
#include "res/lumiraids.h"
#include "shell/lumiraapp.h"
#include "shell/mainframe.h"
#include "shell/mainview.h"
#include "shell/reportview.h"

#include "classlib/preview.h"
#include "harness/headless.h"
#include "harness/hostprograms.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// The large model's sizes (editor/bench/largeproject.h).
constexpr int SmallSpaces = 100;
constexpr int LargeSpaces = 1000;
constexpr double FrameMs = 16.0;
constexpr double OpenMs = 200.0;
constexpr double MemoryMb = 200.0;
constexpr double GrowthLimit = 12.0;

constexpr const char* ReportName = "Hourly Loads of the Year";
constexpr const char* ReportPath = "C:\\VELORA\\REPORTS\\HOURYEAR.RPT";
constexpr int HourlyPages = 2;
constexpr int SeriesPerPage = 10;
constexpr int16_t LoadsReport = 1;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// One timed iteration of `ms`, added to the run's total.
void Count(benchmark::State& state, double& total, double ms)
{
    total += ms;
    state.SetIterationTime(ms / 1000.0);
}

harness::HeadlessProgram& Program()
{
    static auto* program = [] {
        auto* made = new harness::HeadlessProgram;
        AfxStartModules();
        return made;
    }();
    return *program;
}

std::string HostPath(const std::string& relative)
{
    return Program().Drives().DriveC() + "/" + relative;
}

// The project file as LUMIRA's lists name it (in lower case).
std::string ProjectPath(int spaces)
{
    const std::string name = "l" + std::to_string(spaces);
    return "c:\\velora\\projects\\" + name + "\\" + name + ".vlp";
}

// The project of `spaces` spaces with the results of its annual run, made
// by the large model's program in its own folder below the projects.
bool InstallProject(int spaces)
{
    const harness::ProgramRun run = harness::RunToEnd(
        LARGE_FIXTURE, {HostPath("VELORA/PROJECTS"), std::to_string(spaces)}, {"VELORA_DRIVE_C"});
    if (run.exitCode != 0)
        std::fprintf(stderr, "%s", run.errors.c_str());
    return run.exitCode == 0;
}

// A line graph of the ten hourly load series of the building the run
// writes, through the whole year: each day's peak (description 1) or sum
// (3) of its hours, the finest step a year is shown in.
void SetYearGraph(CLumiraGraph& graph, int16_t description)
{
    DataRequest& request = graph.m_request;
    for (int16_t row = 0; row < SeriesPerPage; ++row) {
        SeriesSpec& spec = request.series[row];
        spec.slot = 0;
        spec.filterIndex = 0;
        spec.reportNumber = LoadsReport;
        spec.variableNumber = int16_t(row + 1);
        graph.m_legend.labels.push_back(("Component " + std::to_string(row + 1)).c_str());
    }
    request.pointsPerSeries = 365;
    request.assignedSeries = request.seriesRowsInUse = SeriesPerPage;
    request.hourlyFiltersInUse = 1;
    HourlyFilter& filter = request.filters[0];
    SetDefaultFilter(filter);
    std::memset(filter.description, 0, sizeof filter.description);
    std::strcpy(filter.description, "Daily data for the whole year");
    filter.displayPeriod = hourlux::PeriodYear;
    filter.timeStep = hourlux::StepDaily;
    filter.dataDescription = description;
    graph.SetGraphType(5);
    graph.m_legend.x = 0.05;
    graph.m_legend.y = 0.02;
    graph.m_legend.width = 0.9;
    graph.m_legend.height = 0.08;
    graph.m_legend.rows = 2;
    graph.ApplyGraphTypeDefaults(0);
    graph.m_title1.text = "Building";
}

// A table of the building's heating and cooling energy by month, from the
// run's loads report, which holds the same for every space: it is read
// whole when the report opens.
void SetMonthlyTable(CLumiraTable& table)
{
    DataRequest& request = table.m_request;
    for (int16_t row = 0; row < 2; ++row) {
        SeriesSpec& spec = request.series[row];
        spec.slot = 1;
        spec.filterIndex = -1;
        spec.reportNumber = LoadsReport;
        spec.variableNumber = int16_t(row + 1);
        spec.pointCount = 12;
    }
    request.pointsPerSeries = 12;
    request.assignedSeries = request.seriesRowsInUse = 2;
    table.m_title1.text = "Building";
    table.m_columnLabels.labels = {"Heating", "Cooling"};
    LabelSet months;
    SetDefaultLabels(4, 0, months);
    table.m_rowLabels.labels = months.labels;
    table.m_topLeftLabel.text = "Month";
    table.m_showGrandTotal = 1;
}

// The report of two pages over the hourly loads of a project's run and a
// third of its monthly loads.
bool WriteReport()
{
    CLumiraDoc document;
    document.m_bAutoDelete = FALSE;
    document.m_nPaperSize = 1;
    document.m_nOrientation = DMORIENT_LANDSCAPE;
    document.m_nPageWidth = 1100;
    document.m_nPageHeight = 850;
    CLumiraDocHeader& header = document.m_header;
    header.Name = ReportName;
    header.Description[0] = "Ten of the building's hourly load components";
    header.Description[1] = "through the year, on each of two pages;";
    header.Description[2] = "the monthly loads of every space after them.";
    header.WeatherYear = 2026;
    header.SourceLabels.Add(ProjectSourceLabel);
    header.NumSources = 1;
    // The run's hourly loads (slot 0) and its loads report (slot 1).
    for (int16_t extension : {int16_t(0), int16_t(2)}) {
        header.FileSource.Add(1);
        header.FileExtension.Add(extension);
        header.FileLabel.Add(ResultsFileLabel(extension));
    }
    header.NumFiles = 2;
    for (int p = 0; p < HourlyPages; ++p) {
        PageLayout layout;
        layout.layout = 0;
        layout.cells = {PageLayout::Graph};
        layout.title1 = ("Hourly Loads, page " + std::to_string(p + 1)).c_str();
        layout.title2 = "kW";
        auto* page = new CLumiraPage(layout);
        document.m_pages.Add(page);
        SetYearGraph(*static_cast<CLumiraGraph*>(page->m_objects[0]), int16_t(p ? 3 : 1));
    }
    PageLayout layout;
    layout.layout = 0;
    layout.cells = {PageLayout::Table};
    layout.title1 = "Monthly Loads";
    layout.title2 = "kWh";
    auto* page = new CLumiraPage(layout);
    document.m_pages.Add(page);
    SetMonthlyTable(*static_cast<CLumiraTable*>(page->m_objects[0]));
    return document.OnSaveDocument(ReportPath) != 0;
}

bool Installed(int spaces)
{
    static std::map<int, bool> installed;
    static const bool common = [] {
        Program();
        // The preview and printing go to a PDF printer.
        return WriteProfileString("windows", "device", "PDF file,PDFFILE,C:\\PAGE.PDF") && WriteReport();
    }();
    auto found = installed.find(spaces);
    if (found == installed.end())
        found = installed.emplace(spaces, common && InstallProject(spaces)).first;
    return found->second;
}

// The editor's record of the project's run as the latest: the viewer
// merges it into its choices when it starts.
void RecordRun(int spaces)
{
    std::ofstream(HostPath("WINDOWS/Lumira.INI"), std::ios::binary)
        << "[RecentResults]\r\nNumRecentResults=1\r\nNewEntries=1\r\nEntry1=" << ProjectPath(spaces)
        << "\r\n";
}

// The viewer, started on one project's run at a time.
class Viewer {
public:
    static Viewer& Get()
    {
        static auto* viewer = new Viewer;
        return *viewer;
    }

    // The viewer at the report list on the run of `spaces` spaces; false
    // when it did not start.
    bool On(int spaces)
    {
        if (m_spaces == spaces && m_frame)
            return BackToList();
        Stop();
        if (!Installed(spaces))
            return false;
        RecordRun(spaces);
        m_spaces = spaces;
        return Start();
    }

    // A fresh start on the run of the project in use.
    bool Start()
    {
        Stop();
        RecordRun(m_spaces);
        m_app = std::make_unique<CLumiraApp>();
        m_app->m_lpCmdLine = const_cast<LPSTR>("");
        m_app->m_nCmdShow = SW_SHOWMAXIMIZED;
        m_started = m_app->InitInstance();
        Program().PumpUntilIdle();
        m_frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
        return m_started && m_frame && List();
    }

    void Stop()
    {
        if (!m_app)
            return;
        CloseAllResultsFiles();
        if (m_started)
            m_app->ExitInstance();
        m_started = FALSE;
        if (CWnd* main = m_app->m_pMainWnd)
            main->SendMessage(WM_CLOSE);
        Program().PumpUntilIdle();
        UnregisterClass(LumiraWindowClass, m_app->m_hInstance);
        m_app.reset();
        m_frame = nullptr;
    }

    CMainView* List() const { return dynamic_cast<CMainView*>(m_frame->GetActiveView()); }
    CReportView* Report() const { return dynamic_cast<CReportView*>(m_frame->GetActiveView()); }

    void Command(UINT id)
    {
        m_frame->SendMessage(WM_COMMAND, id);
        Program().PumpUntilIdle();
    }

    // The report chosen in the list, View Report, the first page painted;
    // the page view, or null.
    CReportView* ViewReport()
    {
        CMainView* list = List();
        if (!list)
            return nullptr;
        CHelpListBox& reports = list->ReportList();
        const int found = reports.FindStringExact(-1, ReportName);
        if (found < 0)
            return nullptr;
        reports.SetCurSel(found);
        list->SendMessage(WM_COMMAND, IDC_REPORT_LIST, MAKELPARAM(reports.m_hWnd.value(), LBN_SELCHANGE));
        Command(ID_VIEW_REPORT);
        CReportView* view = Report();
        return view && view->pageDrawn && GetDocument()->m_nDataMissing == 0 ? view : nullptr;
    }

    // The page view of the report on its first page.
    CReportView* ReportOnFirstPage()
    {
        CReportView* view = Report();
        if (!view && BackToList())
            view = ViewReport();
        if (view && view->currentPage != 0)
            Command(ID_PAGE_PREVIOUS);
        return view && view->currentPage == 0 ? view : nullptr;
    }

    bool BackToList()
    {
        if (CPreviewView* preview = dynamic_cast<CPreviewView*>(m_frame->GetActiveView())) {
            preview->OnPreviewClose();
            Program().PumpUntilIdle();
        }
        if (Report())
            Command(ID_PAGE_RETURN);
        return List() != nullptr;
    }

    CLumiraDoc* GetDocument() const { return dynamic_cast<CLumiraDoc*>(m_frame->GetActiveDocument()); }
    CMainFrame* Frame() const { return m_frame; }

private:
    Viewer() = default;

    std::unique_ptr<CLumiraApp> m_app;
    BOOL m_started = FALSE;
    CMainFrame* m_frame = nullptr;
    int m_spaces = 0;
};

// Each cost's mean milliseconds (or megabytes) by its name and the spaces.
std::map<std::string, std::map<int, double>> Costs;

void Record(benchmark::State& state, const char* name, double total, double target)
{
    const double mean = state.iterations() ? total / double(state.iterations()) : 0.0;
    Costs[name][int(state.range(0))] = mean;
    state.counters["ms"] = mean;
    state.counters["in_target"] = mean <= target ? 1 : 0;
}

// The resident memory of the process, in megabytes: now and at its peak.
std::pair<double, double> ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    double now = 0, peak = 0;
    while (std::getline(status, line)) {
        long kilobytes = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kilobytes) == 1)
            now = double(kilobytes) / 1024.0;
        else if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kilobytes) == 1)
            peak = double(kilobytes) / 1024.0;
    }
    return {now, peak};
}

// LUMIRA started to its report list, the run merged into its choices.
void BM_StartOnTheRun(benchmark::State& state)
{
    Viewer& viewer = Viewer::Get();
    if (!viewer.On(int(state.range(0))))
        return state.SkipWithError("the viewer did not start on the run");
    double total = 0;
    for (auto _ : state) {
        viewer.Stop();
        const Clock::time_point start = Clock::now();
        const bool started = viewer.Start();
        const double ms = Milliseconds(start);
        if (!started)
            return state.SkipWithError("the viewer did not start on the run");
        Count(state, total, ms);
    }
    Record(state, "start", total, OpenMs);
}

// From the report list: the report chosen, View Report (the results file
// opened, the report read and its values cut from the year), the first page
// shown.
void BM_OpenTheResults(benchmark::State& state)
{
    Viewer& viewer = Viewer::Get();
    if (!viewer.On(int(state.range(0))))
        return state.SkipWithError("the viewer did not start on the run");
    double total = 0;
    for (auto _ : state) {
        if (!viewer.BackToList())
            return state.SkipWithError("the report list did not come back");
        const Clock::time_point start = Clock::now();
        CReportView* view = viewer.ViewReport();
        const double ms = Milliseconds(start);
        if (!view)
            return state.SkipWithError("the report was not shown with its values");
        Count(state, total, ms);
    }
    Record(state, "open", total, OpenMs);
}

// The page shown drawn anew: its kit page built, the ten series of the year
// drawn, the page played into the window.
void BM_DrawAPage(benchmark::State& state)
{
    Viewer& viewer = Viewer::Get();
    CReportView* view = viewer.On(int(state.range(0))) ? viewer.ReportOnFirstPage() : nullptr;
    if (!view)
        return state.SkipWithError("the report was not shown");
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        view->DiscardPage();
        Program().PumpUntilIdle();
        const double ms = Milliseconds(start);
        Count(state, total, ms);
    }
    if (!view->pageDrawn)
        return state.SkipWithError("the page was not drawn");
    Record(state, "draw", total, FrameMs);
}

// ">>>" and "<<<" in turn, each to the other page drawn.
void BM_TurnAPage(benchmark::State& state)
{
    Viewer& viewer = Viewer::Get();
    CReportView* view = viewer.On(int(state.range(0))) ? viewer.ReportOnFirstPage() : nullptr;
    if (!view)
        return state.SkipWithError("the report was not shown");
    double total = 0;
    for (auto _ : state) {
        const int16_t from = view->currentPage;
        const Clock::time_point start = Clock::now();
        viewer.Frame()->SendMessage(WM_COMMAND, from == 0 ? ID_PAGE_NEXT : ID_PAGE_PREVIOUS);
        Program().PumpUntilIdle();
        const double ms = Milliseconds(start);
        if (view->currentPage == from || !view->pageDrawn)
            return state.SkipWithError("the page did not turn");
        Count(state, total, ms);
    }
    Record(state, "page", total, FrameMs);
}

// Print Preview from the page shown to its page painted; the preview is
// closed untimed.
void BM_PreviewAPage(benchmark::State& state)
{
    Viewer& viewer = Viewer::Get();
    CReportView* view = viewer.On(int(state.range(0))) ? viewer.ReportOnFirstPage() : nullptr;
    if (!view)
        return state.SkipWithError("the report was not shown");
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        viewer.Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        Program().PumpUntilIdle();
        auto* preview = dynamic_cast<CPreviewView*>(viewer.Frame()->GetActiveView());
        const double ms = Milliseconds(start);
        if (!preview)
            return state.SkipWithError("the preview did not open");
        Count(state, total, ms);
        preview->OnPreviewClose();
        Program().PumpUntilIdle();
    }
    Record(state, "preview", total, FrameMs);
}

// The resident memory with the run's results open and the report shown, the
// viewer started afresh on the run (the process holds what the earlier
// benchmarks left, so this is an upper bound of the viewer's own).
void BM_ResidentMemory(benchmark::State& state)
{
    Viewer& viewer = Viewer::Get();
    if (!viewer.On(int(state.range(0))) || !viewer.Start())
        return state.SkipWithError("the viewer did not start on the run");
    std::pair<double, double> megabytes;
    for (auto _ : state) {
        if (!viewer.ViewReport())
            return state.SkipWithError("the report was not shown");
        megabytes = ResidentMegabytes();
        viewer.BackToList();
    }
    Costs["rss"][int(state.range(0))] = megabytes.first;
    state.counters["rss_mb"] = megabytes.first;
    state.counters["peak_mb"] = megabytes.second;
    state.counters["in_target"] = megabytes.first < MemoryMb ? 1 : 0;
}

#define SIZES Arg(SmallSpaces)->Arg(LargeSpaces)
BENCHMARK(BM_StartOnTheRun)->SIZES->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTheResults)->SIZES->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAPage)->SIZES->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnAPage)->SIZES->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewAPage)->SIZES->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentMemory)->SIZES->Iterations(3)->Unit(benchmark::kMillisecond);

// Each cost at the large model over the same at the small one, and 1 when
// none grows more than the limit.
void BM_Growth(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bool within = true;
    for (const auto& [name, bySize] : Costs) {
        const auto small = bySize.find(SmallSpaces), large = bySize.find(LargeSpaces);
        if (small == bySize.end() || large == bySize.end() || small->second <= 0)
            continue;
        const double growth = large->second / small->second;
        state.counters[name + "_growth"] = growth;
        within = within && growth <= GrowthLimit;
    }
    state.counters["in_target"] = within ? 1 : 0;
}
BENCHMARK(BM_Growth)->Iterations(1);

} // namespace
