// A report page from a results file of 100 hourly series: the file opened
// (GETREPORTINDICES), the values of four graphs of 12 series, the year day
// by day, and of a 12-series table, the year month by month, filled
// (GETFILTEREDDATA), and the page drawn through the graph kit into its
// metafile: the whole of it, and the drawing alone.
#include "base/graphkitcalls.h"
#include "report/reportobjects.h"

#include "harness/scratch.h"
#include "hourlux/hourlux.h"
#include "resultsformat/results.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Components × Variables gives 10 × 10 = 100 entries, each of HoursPerYear floats.
constexpr int Components = 10;
constexpr int Variables = 10; // 100 hourly series
constexpr int Graphs = 4;
constexpr int SeriesPerObject = 12;

// Built once by TheFixture and shared by both benchmarks. ready is true only when the graph kit is
// loaded and initialised; the results file is written either way.
struct Fixture {
    harness::TemporaryDirectory scratch;
    std::string path;
    bool ready = false;

    Fixture()
    {
        resultsformat::ResultsFile file;
        file.header.year = 2026;
        file.header.jan1Weekday = 4;
        for (int c = 0; c < Components; ++c)
            file.header.componentNames.push_back("Space " + std::to_string(c + 1));
        for (int c = 0; c < Components; ++c)
            for (int v = 1; v <= Variables; ++v) {
                // The 1 and v here are the reportNumber and variableNumber that Request later asks
                // for, so every requested series exists in the file.
                resultsformat::HourlyEntry entry{1, std::int16_t(v), std::int16_t(c), {}};
                entry.values.resize(resultsformat::HoursPerYear);
                for (int h = 0; h < resultsformat::HoursPerYear; ++h)
                    entry.values[std::size_t(h)] =
                        float(1000 * v * std::sin(h * 0.2618) + c * 10 + 5000 * std::cos(h * 0.000717));
                file.entries.push_back(std::move(entry));
            }
        resultsformat::WriteResultsFile(scratch.File("BIG.LIN"), file);
        path = "Z:" + scratch.File("BIG.LIN");
        HINSTANCE kit = GetModuleHandle(graphkit::ModuleName);
        // LoadLibrary runs only when the module is not already loaded, and Initialise must return
        // exactly 0.
        ready = (kit || LoadLibrary(graphkit::ModuleName)) && GraphKit::Initialise() == 0;
    }
};

// The request of 12 series of the file's first components, the whole year
// in steps of `step`.
void Request(CLumiraObject& object, int16_t step, int points, const ResultsFileInfo& info)
{
    DataRequest& request = object.m_request;
    HourlyFilter& f = request.filters[0];
    // Zeroing the whole filter leaves every field not set below at 0, including the range's start
    // month, day and hour.
    std::memset(&f, 0, sizeof f);
    f.kind = 1;
    f.displayPeriod = hourlux::PeriodYear;
    f.timeStep = step;
    f.userDefined = 1;
    f.dataDescription = 3; // sums
    for (int d = 0; d < hourlux::DayTypes; ++d)
        f.periodFilterDays[d] = f.descriptionDays[d] = f.descriptionFilterDays[d] = 1;
    f.periodFilterEndHour = f.descriptionEndHour = f.descriptionFilterEndHour = f.rangeEndHour = 23;
    f.rangeEndMonth = 11;
    f.rangeEndDay = 30;
    // Every row is marked unused (slot -1) first, so only the first SeriesPerObject rows count.
    for (int row = 0; row < hourlux::SeriesRows; ++row)
        request.series[row].slot = -1;
    for (int row = 0; row < SeriesPerObject; ++row) {
        SeriesSpec& s = request.series[row];
        s.slot = 0;
        s.filterIndex = 0;
        s.reportNumber = 1;
        // Rows 0 to 9 take variables 1 to 10, and rows 10 and 11 wrap to 1 and 2. Components wrap
        // the same way, so row 11 reads Space 2's variable 2.
        s.variableNumber = std::int16_t(row % Variables + 1);
        s.decimals = -999;
        s.w6 = 1;
        // The names come from the info that GETREPORTINDICES filled, so Open must run before a
        // Page is built.
        std::strcpy(s.secondName, info.componentNames[row % Components]);
    }
    request.seriesRowsInUse = request.assignedSeries = SeriesPerObject;
    request.pointsPerSeries = std::int16_t(points);
    request.status = 1;
    // Any earlier values buffer is released before the new one is allocated. The new buffer is
    // zero-filled and holds points × 12 doubles, for example 365 × 12 = 4,380 for a daily graph.
    FreeRequestValues(request);
    request.values = new double[std::size_t(points) * SeriesPerObject]();
}

struct Page {
    std::vector<std::unique_ptr<CLumiraObject>> objects;

    explicit Page(const ResultsFileInfo& info)
    {
        for (int g = 0; g < Graphs; ++g) {
            // The four graphs tile the upper half: g = 0 sits at (0, 0.5), g = 1 at (0.5, 0.5), g
            // = 2 at (0, 0.75) and g = 3 at (0.5, 0.75). The table fills the lower half.
            auto graph =
                std::make_unique<CLumiraGraph>("Graph", (g % 2) * 0.5, 0.5 + (g / 2) * 0.25, 0.5, 0.25);
            graph->m_title1.text = "Daily loads";
            // Odd graphs take type 5 and even graphs type 2, so both kinds are drawn.
            graph->SetGraphType(g % 2 ? 5 : 2);
            Request(*graph, hourlux::StepDaily, 365, info);
            graph->ApplyGraphTypeDefaults(0);
            objects.push_back(std::move(graph));
        }
        auto table = std::make_unique<CLumiraTable>("Table", 0.0, 0.0, 1.0, 0.5);
        table->m_title1.text = "Monthly loads";
        table->m_showGrandTotal = 1;
        Request(*table, hourlux::StepMonthly, 12, info);
        objects.push_back(std::move(table));
    }

    bool Load(ResultsFileInfo& info)
    {
        // Only the first results slot is set; the others stay null.
        ResultsFileInfo* files[hourlux::ResultsSlots] = {&info};
        std::vector<DataRequest*> requests;
        for (auto& object : objects)
            requests.push_back(&object->m_request);
        // All five requests are filled in one call, and a zero return counts as failure.
        return GETFILTEREDDATA(SHORT(requests.size()), files, requests.data()) != 0;
    }

    // The page as the report view draws it: a kit page of a viewport per
    // object, each object drawn into its own, the metafile taken.
    bool Draw()
    {
        // A negative page number means the kit could not open a page.
        const int16_t kitPage = GraphKit::OpenPage(0.0, 0.0, 850.0 / 1100.0, 1.0, 1000.0, 128, 3, "");
        if (kitPage < 0)
            return false;
        // Object positions are fractions of the page, scaled here into kit page units for each
        // viewport.
        const double X = GraphKit::PageWidth(), Y = GraphKit::PageHeight();
        bool drawn = true;
        for (auto& object : objects)
            GraphKit::AddViewport(kitPage, object->m_x * X, object->m_y * Y, object->m_width * X,
                                  object->m_height * Y, 1000.0);
        for (std::size_t k = 0; k < objects.size(); ++k) {
            // Viewports are numbered from 1 in the order they were added, so object k draws into
            // viewport k + 1.
            GraphKit::SelectViewport(kitPage, int16_t(k + 1));
            // Draw comes first so every object is drawn even after an earlier one failed.
            drawn = objects[k]->Draw() && drawn;
        }
        // Taking and deleting the metafile on each call keeps repeated iterations from piling up
        // drawings; without a metafile the page counts as not drawn.
        HMETAFILE metafile = GraphKit::TakeDrawing(0);
        drawn = drawn && metafile;
        if (metafile)
            DeleteMetaFile(metafile);
        // The page is closed on every call, so each Draw opens a fresh one.
        GraphKit::ClosePage(kitPage);
        return drawn;
    }
};

std::unique_ptr<ResultsFileInfo> Open(const Fixture& fixture)
{
    auto info = std::make_unique<ResultsFileInfo>();
    std::memset(info.get(), 0, sizeof(ResultsFileInfo));
    std::strcpy(info->path, fixture.path.c_str());
    info->kind = hourlux::KindHourly;
    // On failure the info is freed here and the caller gets nullptr.
    return GETREPORTINDICES(info.get()) ? std::move(info) : nullptr;
}

Fixture& TheFixture()
{
    // Built on first use, so the file writing and kit start stay outside every timed loop.
    static Fixture fixture;
    return fixture;
}

void BM_OpenLoadAndDrawAPage(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    if (!fixture.ready)
        return state.SkipWithError("the graph kit did not start");
    for (auto _ : state) {
        // Opening, building, loading and drawing are all inside the timed loop.
        auto info = Open(fixture);
        if (!info)
            return state.SkipWithError("the results file did not open");
        Page page(*info);
        if (!page.Load(*info) || !page.Draw())
            return state.SkipWithError("the page was not loaded and drawn");
    }
}
BENCHMARK(BM_OpenLoadAndDrawAPage)->Unit(benchmark::kMillisecond);

void BM_DrawALoadedPage(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    // Opening and loading happen once before the loop, so only drawing is timed.
    auto info = fixture.ready ? Open(fixture) : nullptr;
    if (!info)
        return state.SkipWithError("the results file did not open");
    Page page(*info);
    if (!page.Load(*info))
        return state.SkipWithError("the page's values were not loaded");
    for (auto _ : state)
        if (!page.Draw())
            return state.SkipWithError("the page was not drawn");
}
BENCHMARK(BM_DrawALoadedPage)->Unit(benchmark::kMillisecond);

} // namespace
