#include "shippedreports.h"

#include "files/docheader.h"
#include "files/hourlyfilter.h"
#include "files/reportrecords.h"
#include "report/datarequest.h"
#include "report/reportobjects.h"
#include "report/reportpage.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The run's calendar year; the weather files have none of their own.
constexpr int16_t RunYear = 2026;
// The loads report's items and the hourly variables it draws (report 1).
constexpr int16_t LoadsReport = 1;
constexpr int16_t HeatingEnergy = 1, CoolingEnergy = 2, PeakHeating = 3, PeakCooling = 4;
constexpr int16_t TotalLoad = 1, GlassSolar = 5, LightToSpace = 10;
// Weather variables by report number.
constexpr int16_t DryBulb = 1, WetBulb = 2, GlobalSolar = 6, DirectSolar = 7, DiffuseSolar = 8;
// Label kinds of SetDefaultLabels.
constexpr int HourLabels = 0, WeekdayAbbreviations = 2, MonthAbbreviations = 4;

struct Series {
    int16_t report;
    int16_t variable;
    const char* label;
};

// The loads report's items are energies (kWh, whole numbers) or peak loads
// (kW, to a tenth); every table shows a quantity the same way.
constexpr int16_t EnergyDecimals = 0, PeakDecimals = 1;
int16_t LoadsDecimals(int16_t variable)
{
    return variable == PeakHeating || variable == PeakCooling ? PeakDecimals : EnergyDecimals;
}

// The sample's spaces, the components of key object 2070.
constexpr int16_t SpaceKey = 2070;
constexpr const char* SampleSpaces[] = {"Open office ground", "Meeting room ground", "Open office first",
                                        "Meeting room first"};

// A non-hourly series of a monthly entry of the loads catalogue, with the
// entry's integers where the Select Non-Hourly Results dialog puts them:
// the building's entry, or with a space the entry under the keyed heading
// "Space Loads" for that space.
void SetLoadsSeries(SeriesSpec& spec, int16_t variable, const char* space)
{
    spec.slot = 0;
    spec.filterIndex = -1;
    spec.reportNumber = LoadsReport;
    spec.variableNumber = variable;
    spec.w5 = space ? SpaceKey : 0;
    spec.w8 = -1;
    spec.w6 = 1;
    spec.pointCount = 12;
    spec.w7 = 1;
    spec.w54 = 1;
    spec.firstNameKey = 0;
    spec.w12 = 1;
    spec.w13 = -1;
    spec.w14 = 0;
    spec.secondNameKey = space ? SpaceKey : 0;
    std::memset(spec.secondName, 0, sizeof spec.secondName);
    if (space)
        std::strncpy(spec.secondName, space, sizeof spec.secondName - 1);
    spec.decimals = LoadsDecimals(variable);
}

std::unique_ptr<CLumiraDoc> NewReport(const char* name, std::initializer_list<const char*> descriptions)
{
    auto document = std::make_unique<CLumiraDoc>();
    document->m_bAutoDelete = FALSE;
    document->m_nPaperSize = 1; // Letter
    document->m_nOrientation = DMORIENT_LANDSCAPE;
    document->m_nPageWidth = 1100;
    document->m_nPageHeight = 850;
    CLumiraDocHeader& header = document->m_header;
    header.Name = name;
    int line = 0;
    for (const char* description : descriptions)
        header.Description[line++] = description;
    header.WeatherYear = RunYear;
    return document;
}

// One source with one results file of the extension.
void AddSource(CLumiraDoc& document, const char* label, int16_t extension)
{
    CLumiraDocHeader& header = document.m_header;
    header.SourceLabels.Add(label);
    header.NumSources = static_cast<int16_t>(header.SourceLabels.GetSize());
    header.FileSource.Add(header.NumSources);
    header.FileExtension.Add(extension);
    header.FileLabel.Add(ResultsFileLabel(extension));
    header.NumFiles = static_cast<int16_t>(header.FileSource.GetSize());
}

// The series of the request, all from slot 0: the building's monthly
// entries of the loads report, or hourly through filter 0.
void SetSeries(DataRequest& request, std::initializer_list<Series> series, int16_t points, bool hourly)
{
    int16_t row = 0;
    for (const Series& s : series) {
        SeriesSpec& spec = request.series[row++];
        if (hourly) {
            spec.slot = 0;
            spec.reportNumber = s.report;
            spec.variableNumber = s.variable;
            spec.filterIndex = 0;
        } else {
            SetLoadsSeries(spec, s.variable, nullptr);
        }
    }
    request.pointsPerSeries = points;
    request.assignedSeries = row;
    request.seriesRowsInUse = row;
    request.hourlyFiltersInUse = hourly ? 1 : 0;
}

StringList Labels(std::initializer_list<Series> series)
{
    StringList labels;
    for (const Series& s : series)
        labels.emplace_back(s.label);
    return labels;
}

CLumiraPage* AddPage(CLumiraDoc& document, int16_t layout, std::vector<int16_t> cells, const char* title1,
                     const char* title2)
{
    PageLayout page;
    page.layout = layout;
    page.cells = std::move(cells);
    page.title1 = title1;
    page.title2 = title2;
    auto* made = new CLumiraPage(page);
    document.m_pages.Add(made);
    return made;
}

void SetGraph(CLumiraGraph& graph, int16_t type, const char* title, std::initializer_list<Series> series,
              int16_t points, bool hourly, int labelKind)
{
    SetSeries(graph.m_request, series, points, hourly);
    graph.SetGraphType(type);
    // The legend in one row along the foot of the graph's box.
    graph.m_legend.x = 0.05;
    graph.m_legend.y = 0.02;
    graph.m_legend.width = 0.9;
    graph.m_legend.height = 0.06;
    graph.m_legend.rows = 1;
    graph.ApplyGraphTypeDefaults(0);
    graph.m_title1.text = title;
    graph.m_legend.labels = Labels(series);
    SetDefaultLabels(labelKind, 0, graph.m_xLabels);
}

void SetTable(CLumiraTable& table, const char* title, std::initializer_list<Series> series, int16_t points)
{
    SetSeries(table.m_request, series, points, false);
    table.m_title1.text = title;
    // A column per series, a row per month.
    table.m_columnLabels.labels = Labels(series);
    LabelSet months;
    SetDefaultLabels(MonthAbbreviations, 0, months);
    table.m_rowLabels.labels = months.labels;
    table.m_topLeftLabel.text = "Month";
    table.m_showGrandTotal = 1;
}

// Bars of two monthly items of the building's loads report with their
// table. Energies stack to the month's whole and total to the year's;
// peaks stand side by side and the year's peak is the largest month's.
void AddMonthlyPage(CLumiraDoc& document, const char* title, const char* units, Series first, Series second,
                    bool peaks)
{
    CLumiraPage* page = AddPage(document, 2, {PageLayout::Graph, PageLayout::Table}, title, units);
    auto* graph = static_cast<CLumiraGraph*>(page->m_objects[0]);
    auto* table = static_cast<CLumiraTable*>(page->m_objects[1]);
    SetGraph(*graph, 2, "Building", {first, second}, 12, false, MonthAbbreviations);
    SetTable(*table, "Building", {first, second}, 12);
    if (peaks) {
        graph->m_graphStyle = 0;     // bars side by side
        table->m_grandTotalKind = 3; // "Maximum"
    }
}

void SetFilter(HourlyFilter& filter, const char* description, int16_t period, bool userDefined)
{
    SetDefaultFilter(filter);
    std::memset(filter.description, 0, sizeof filter.description);
    std::strncpy(filter.description, description, FilterDescriptionLength);
    filter.displayPeriod = period;
    filter.timeStep = hourlux::StepHourly;
    filter.userDefined = userDefined ? 1 : 0;
}

std::unique_ptr<CLumiraDoc> MonthlyLoads()
{
    auto document = NewReport("Monthly Loads", {"The building's heating and cooling loads by month:",
                                                "the energy on page 1, the peaks on page 2."});
    AddSource(*document, ProjectSourceLabel, 2);
    AddMonthlyPage(*document, "Monthly Heating and Cooling Energy", "kWh",
                   {LoadsReport, HeatingEnergy, "Heating energy (kWh)"},
                   {LoadsReport, CoolingEnergy, "Cooling energy (kWh)"}, false);
    AddMonthlyPage(*document, "Monthly Peak Heating and Cooling Loads", "kW",
                   {LoadsReport, PeakHeating, "Peak heating (kW)"},
                   {LoadsReport, PeakCooling, "Peak cooling (kW)"}, true);
    return document;
}

// The sample run's week of the largest total load: Sunday July 12 to
// Saturday July 18 of the run's year. The filter shows that week by its
// dates, so that every series shows the same days and the page can name
// them (a search for the largest weekly sum would pick each series' own).
std::unique_ptr<CLumiraDoc> PeakWeek()
{
    auto document =
        NewReport("Peak Week Loads", {"The building's hourly loads from Sunday, July 12 to",
                                      "Saturday, July 18: the week of the sample's largest total load."});
    AddSource(*document, ProjectSourceLabel, 0);
    CLumiraPage* page = AddPage(*document, 0, {PageLayout::Graph}, "Peak Week Loads",
                                "Sunday, July 12 to Saturday, July 18: hourly, kW");
    auto* graph = static_cast<CLumiraGraph*>(page->m_objects[0]);
    SetGraph(*graph, 5, "Building",
             {{LoadsReport, TotalLoad, "Total load"},
              {LoadsReport, GlassSolar, "Glass solar"},
              {LoadsReport, LightToSpace, "Lights"}},
             168, true, WeekdayAbbreviations);
    graph->m_xLabels.labels = {"Sun 12", "Mon 13", "Tue 14", "Wed 15", "Thu 16", "Fri 17", "Sat 18"};
    HourlyFilter& week = graph->m_request.filters[0];
    SetFilter(week, "Hourly data for the week of July 12", hourlux::PeriodWeek, true);
    week.month = 6;
    week.day = 11;
    return document;
}

std::unique_ptr<CLumiraDoc> WeatherDay()
{
    auto document = NewReport(
        "Weather Day", {"Temperatures and sun, hour by hour, on July 21", "in the weather file chosen."});
    AddSource(*document, WeatherSourceLabel, 5);
    CLumiraPage* page =
        AddPage(*document, 2, {PageLayout::Graph, PageLayout::Graph}, "Weather on July 21", "Hourly");
    auto* temperatures = static_cast<CLumiraGraph*>(page->m_objects[0]);
    auto* sun = static_cast<CLumiraGraph*>(page->m_objects[1]);
    SetGraph(*temperatures, 5, "Temperatures (C)", {{DryBulb, 1, "Dry bulb"}, {WetBulb, 1, "Wet bulb"}}, 24,
             true, HourLabels);
    SetGraph(*sun, 5, "Solar radiation (W/m2)",
             {{GlobalSolar, 1, "Global horizontal"},
              {DirectSolar, 1, "Direct normal"},
              {DiffuseSolar, 1, "Diffuse horizontal"}},
             24, true, HourLabels);
    for (CLumiraGraph* graph : {temperatures, sun}) {
        HourlyFilter& day = graph->m_request.filters[0];
        SetFilter(day, "Hourly data for July 21", hourlux::PeriodDay, true);
        day.month = 6;
        day.day = 20;
    }
    return document;
}

// Rows of one variable, a row per space; or of the variables for one space.
void SetSpaceRows(DataRequest& request, const std::vector<std::pair<int16_t, const char*>>& rows)
{
    int16_t row = 0;
    for (const auto& [variable, space] : rows)
        SetLoadsSeries(request.series[row++], variable, space);
    request.pointsPerSeries = 12;
    request.assignedSeries = row;
    request.seriesRowsInUse = row;
    request.hourlyFiltersInUse = 0;
}

// Page 1 sets the spaces side by side; page 2 is repeated for every space
// of the run, its name in the title.
std::unique_ptr<CLumiraDoc> SpaceLoads()
{
    auto document = NewReport("Space Loads", {"Heating energy of every space by month on page 1;",
                                              "then a page for each space with its heating and cooling."});
    AddSource(*document, ProjectSourceLabel, 2);

    CLumiraPage* all = AddPage(*document, 2, {PageLayout::Graph, PageLayout::Table},
                               "Monthly Heating Energy by Space", "kWh");
    std::vector<std::pair<int16_t, const char*>> spaces;
    for (const char* space : SampleSpaces)
        spaces.emplace_back(HeatingEnergy, space);
    auto* graph = static_cast<CLumiraGraph*>(all->m_objects[0]);
    auto* table = static_cast<CLumiraTable*>(all->m_objects[1]);
    // A series per space, named by the space.
    const Series bySpace[] = {{LoadsReport, HeatingEnergy, SampleSpaces[0]},
                              {LoadsReport, HeatingEnergy, SampleSpaces[1]},
                              {LoadsReport, HeatingEnergy, SampleSpaces[2]},
                              {LoadsReport, HeatingEnergy, SampleSpaces[3]}};
    SetGraph(*graph, 2, "Heating energy (kWh)", {bySpace[0], bySpace[1], bySpace[2], bySpace[3]}, 12, false,
             MonthAbbreviations);
    SetSpaceRows(graph->m_request, spaces);
    SetTable(*table, "Heating energy (kWh)", {bySpace[0], bySpace[1], bySpace[2], bySpace[3]}, 12);
    SetSpaceRows(table->m_request, spaces);

    PageLayout layout;
    layout.layout = 2;
    layout.cells = {PageLayout::Graph, PageLayout::Table};
    layout.title1 = "Space Loads: <name>";
    layout.title2 = "Heating and cooling energy by month, kWh";
    layout.duplicationKey = SpaceKey;
    auto* each = new CLumiraPage(layout);
    document->m_pages.Add(each);
    const std::vector<std::pair<int16_t, const char*>> loads = {{HeatingEnergy, SampleSpaces[0]},
                                                                {CoolingEnergy, SampleSpaces[0]}};
    graph = static_cast<CLumiraGraph*>(each->m_objects[0]);
    table = static_cast<CLumiraTable*>(each->m_objects[1]);
    const Series labels[] = {{LoadsReport, HeatingEnergy, "Heating energy (kWh)"},
                             {LoadsReport, CoolingEnergy, "Cooling energy (kWh)"}};
    SetGraph(*graph, 2, "Energy (kWh)", {labels[0], labels[1]}, 12, false, MonthAbbreviations);
    SetSpaceRows(graph->m_request, loads);
    SetTable(*table, "Energy (kWh)", {labels[0], labels[1]}, 12);
    SetSpaceRows(table->m_request, loads);
    return document;
}

} // namespace

std::vector<ShippedReport> MakeShippedReports()
{
    std::vector<ShippedReport> reports;
    reports.push_back({"MONTHLY.RPT", MonthlyLoads()});
    reports.push_back({"PEAKWEEK.RPT", PeakWeek()});
    reports.push_back({"WEATHER.RPT", WeatherDay()});
    reports.push_back({"SPACES.RPT", SpaceLoads()});
    return reports;
}
