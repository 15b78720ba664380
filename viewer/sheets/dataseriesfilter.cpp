// The Hourly Data Filter column of the Data Series page, the Edit/View
// Filter button and the first series' axis labels.
#include "sheets/dataseriespage.h"

#include "files/hourlyfilter.h"
#include "files/reportrecords.h"
#include "files/reviewini.h"
#include "sheets/filterdlgs.h"

#include "hourlux/hourlux.h"
#include "win/dos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr const char* UnassignedChoice = "(unassigned)";
constexpr const char* CreateFilterChoice = "(create new filter)";
// The list lines before the request's filters.
constexpr int16_t FirstFilterLine = 2;

// The filter files of the filter folder in the order the folder search
// returns them: each file's name with its extension and its list line. A
// file that cannot be read is listed by its name; it reports when chosen.
std::vector<std::pair<CString, CString>> ListFilterFiles()
{
    std::vector<std::pair<CString, CString>> files;
    find_t found{};
    // The folder comes from the review settings' "paths" section; only files ending in .flt are
    // listed.
    const CString pattern = GetReviewIniString("paths", "filterPath") + "*.flt";
    // The find calls return 0 while a file is found, so the loop ends at the first nonzero result.
    for (unsigned result = _dos_findfirst(pattern, _A_NORMAL, &found); result == 0;
         result = _dos_findnext(&found)) {
        const CString name(found.name);
        CString description = name;
        // ReadFilterDescription reports a failure by throwing a CException pointer; the handler
        // deletes it, so the line keeps the bare file name.
        try {
            description = ReadFilterDescription(name);
        } catch (CException* e) {
            e->Delete();
        }
        // A file "A.FLT" described as "Summer" becomes the line "Summer (A.FLT)"; the first member
        // keeps the name to load later.
        files.emplace_back(name, description + " (" + name + ")");
    }
    return files;
}

// A filter file's name without its extension, as LoadSaveFilterFile takes it.
CString FilterFileBase(const CString& fileName)
{
    // Only the last dot counts: "WEEK.FLT" gives "WEEK", and a name with no dot comes back whole.
    const int dot = fileName.ReverseFind('.');
    return dot < 0 ? fileName : fileName.Left(dot);
}

// Only these two kinds take a filter from the Edit/View Filter button; non-hourly and Eei files do
// not.
bool HourlyOrWeather(const ResultsFileInfo& file)
{
    return file.kind == hourlux::KindHourly || file.kind == hourlux::KindWeather;
}

} // namespace

// Builds the row's list in a fixed order: the two fixed lines, a line per filter of the request,
// then a line per filter file. The per-row counts and file names it records let OnFilterChosen
// turn a list line back into a filter or a file.
void CDataSeriesPage::FillFilterChoices(int16_t series)
{
    EmptyChoices(FilterColumn, series);
    const DataRequest* request = Request();
    // With no request or a row out of range, the list stays empty.
    if (!request || series < 0 || series >= Rows)
        return;
    // Clamped so a stored count outside 0 to FiltersPerRequest cannot index past the filter array.
    const auto n = std::clamp<int16_t>(request->hourlyFiltersInUse, 0, hourlux::FiltersPerRequest);
    AddChoice(FilterColumn, series, UnassignedChoice);
    AddChoice(FilterColumn, series, CreateFilterChoice);
    for (int16_t k = 0; k < n; ++k) {
        const HourlyFilter& filter = request->filters[k];
        // The description field need not end in a NUL; strnlen bounds it to
        // FilterDescriptionLength.
        CString description(filter.description, int(strnlen(filter.description, FilterDescriptionLength)));
        char number[16];
        // Shown from 1: filter 0 reads "Filter 1:  ".
        std::snprintf(number, sizeof number, "Filter %d:  ", k + 1);
        AddChoice(FilterColumn, series,
                  CString(number) +
                      (description.IsEmpty() ? CString("(no description provided)") : description));
    }
    std::vector<CString>& listed = m_listedFilterFiles[static_cast<size_t>(series)];
    listed.clear();
    for (const auto& [name, line] : ListFilterFiles()) {
        AddChoice(FilterColumn, series, line);
        listed.push_back(name);
    }
    m_listedFilters[static_cast<size_t>(series)] = n;
    const int16_t filter = request->series[series].filterIndex;
    if (filter >= 0 && filter < n)
        m_grid.ChoiceMessage(FilterColumn, RowOf(series), CB_SETCURSEL,
                             static_cast<WORD>(filter + FirstFilterLine), 0);
}

// Every row shows all the request's filters, so adding or changing one needs all the lists
// rebuilt.
void CDataSeriesPage::FillAllFilterChoices()
{
    for (int16_t series = 0; series < Rows; ++series)
        FillFilterChoices(series);
}

// Returns the lowest index no other assigned row (slot 0 or more) uses. The row's own filter
// counts as free and can be reused. Example: rows 1 and 2 using filters 0 and 1 give row 0 index
// 2. Returns -1 when others hold every index.
int16_t CDataSeriesPage::FindFreeFilterIndex(const DataRequest& request, int16_t series)
{
    for (int16_t filter = 0; filter < hourlux::FiltersPerRequest; ++filter) {
        bool named = false;
        for (int16_t other = 0; other < Rows && !named; ++other)
            named = other != series && request.series[other].slot >= 0 &&
                    request.series[other].filterIndex == filter;
        if (!named)
            return filter;
    }
    return -1;
}

void CDataSeriesPage::OnFilterChosen(int16_t series)
{
    DataRequest* request = Request();
    if (!request)
        return;
    const ResultsFileInfo* file = SeriesFile(series);
    if (!file) {
        m_grid.SetText(FilterColumn, RowOf(series), UnassignedChoice);
        return;
    }
    // A non-hourly series has no filter, whichever of the three kinds of
    // file it reads.
    if (file->kind == hourlux::KindNonHourly) {
        // Puts the list back on "(unassigned)" without changing the stored filter index.
        m_grid.ChoiceMessage(FilterColumn, RowOf(series), CB_SETCURSEL, 0, 0);
        FillFinalData(series);
        return;
    }
    SeriesSpec& spec = request->series[series];
    const int16_t choice = ChoiceSelection(FilterColumn, series);
    const int16_t n = m_listedFilters[static_cast<size_t>(series)];
    // No line selected: nothing changes.
    if (choice < 0)
        return;
    if (choice == 0) {
        spec.filterIndex = -1;
        return;
    }
    if (choice >= FirstFilterLine && choice < n + FirstFilterLine) {
        spec.filterIndex = choice - FirstFilterLine;
    } else {
        // Both a new filter and a loaded file need a free index; with none, the choice is ignored.
        const int16_t filter = FindFreeFilterIndex(*request, series);
        if (filter < 0)
            return;
        if (choice == 1) {
            // The in-use count grows to cover the new index: filter 3 with 2 in use makes it 4.
            if (filter >= request->hourlyFiltersInUse)
                request->hourlyFiltersInUse = filter + 1;
            spec.filterIndex = filter;
            SetDefaultFilter(request->filters[filter]);
            EditFilter(filter, series);
            // The new filter is listed, and shown as the row's, also after Cancel.
            FillAllFilterChoices();
        } else {
            const std::vector<CString>& listed = m_listedFilterFiles[static_cast<size_t>(series)];
            const auto index = static_cast<size_t>(choice - n - FirstFilterLine);
            if (index >= listed.size())
                return;
            // The file is read into a copy first: a file that cannot be read
            // leaves the request and the series as they were.
            HourlyFilter loaded = request->filters[filter];
            try {
                LoadSaveFilterFile(loaded, FilterFileBase(listed[index]), TRUE);
            } catch (CException* e) {
                ReportFilterFileError(e, FALSE);
                e->Delete();
                // Rebuilding the list puts the row's display back on its unchanged filter.
                FillFilterChoices(series);
                return;
            }
            request->filters[filter] = loaded;
            if (filter >= request->hourlyFiltersInUse)
                request->hourlyFiltersInUse = filter + 1;
            spec.filterIndex = filter;
            FillAllFilterChoices();
        }
    }
    // The x labels follow the first series' filter, so only its change redraws them.
    if (series == 0)
        SetFirstSeriesAxisLabels();
    m_pDocument->m_nDataMissing = 1;
    SetModified(TRUE);
}

// The dialog edits the request's record in place, so a copy is taken first to undo a Cancel.
void CDataSeriesPage::EditFilter(int16_t filter, int16_t series)
{
    DataRequest* request = Request();
    if (!request || filter < 0 || filter >= hourlux::FiltersPerRequest)
        return;
    HourlyFilter kept;
    CopyFilter(&kept, &request->filters[filter]);
    CHourlyFilterDlg dialog(&request->filters[filter], this);
    if (dialog.DoModal() != IDOK) {
        // Default and saves wrote into the record: the filter as it was.
        CopyFilter(&request->filters[filter], &kept);
        return;
    }
    FillFinalData(series);
    if (series == 0) {
        SetFirstSeriesAxisLabels();
        // Only the first series offers to share its filter with the others.
        if (MessageBox("Set all filters to this one?", "Set Filters", MB_ICONQUESTION | MB_YESNO) == IDYES) {
            // Every other series with a file of its own; a non-hourly one
            // keeps having none.
            for (int16_t other = 1; other < Rows; ++other) {
                const ResultsFileInfo* file = SeriesFile(other);
                // Rows with no file are skipped; any kind but non-hourly, Eei included, takes the
                // filter.
                if (file && file->kind != hourlux::KindNonHourly)
                    request->series[other].filterIndex = filter;
            }
        }
    }
    FillAllFilterChoices();
    m_pDocument->m_nDataMissing = 1;
}

void CDataSeriesPage::OnEditViewFilter()
{
    CSpread::Cell column = 0, row = 0;
    const DataRequest* request = Request();
    // Grid row r holds series r - 1, so only rows 1 to Rows qualify.
    if (request && m_grid.GetActiveCell(&column, &row) && row >= 1 && row <= Rows) {
        const auto series = static_cast<int16_t>(row - 1);
        const ResultsFileInfo* file = SeriesFile(series);
        if (file && HourlyOrWeather(*file)) {
            const int16_t filter = request->series[series].filterIndex;
            if (filter < 0 || filter >= hourlux::FiltersPerRequest)
                AfxMessageBox(
                    "You must first select an hourly filter for the highlighted hourly data series.");
            else
                EditFilter(filter, series);
            // Returning here skips the highlight message below, which covers every other case.
            return;
        }
    }
    AfxMessageBox("You must first highlight a spreadsheet row with a valid hourly data series and filter "
                  "assignment.");
}

// Sets the graph's x labels from the first series' file kind, its point count and its filter's
// period and time step; when neither the kind nor the filter fits, they are left unchanged.
void CDataSeriesPage::SetFirstSeriesAxisLabels()
{
    CLumiraGraph* graph = Graph();
    const DataRequest* request = Request();
    const ResultsFileInfo* file = SeriesFile(0);
    if (!graph || !request || !file)
        return;
    LabelSet& x = graph->m_xLabels;
    const SeriesSpec& first = request->series[0];
    // Numbered labels 1, 2, 3 and so on, one per unit of count.
    auto numbers = [&x](int count) {
        x.style = 3;
        x.firstValue = 1.0;
        x.step = 1.0;
        x.count = static_cast<int16_t>(count);
    };
    // A non-hourly series gets label kind 3 only when it has 12 points; otherwise its labels stay
    // as they were.
    if (file->kind == hourlux::KindNonHourly) {
        if (first.pointCount == 12)
            SetDefaultLabels(3, 0, x);
        return;
    }
    if (!HourlyOrWeather(*file) && file->kind != hourlux::KindEei)
        return;
    if (first.filterIndex < 0 || first.filterIndex >= hourlux::FiltersPerRequest)
        return;
    const HourlyFilter& filter = request->filters[first.filterIndex];
    const int16_t period = filter.displayPeriod, step = filter.timeStep;
    const int points = request->pointsPerSeries;
    // Month by hours gives one number per day (744 points give 31 labels); week uses kind 1 from
    // the filter's week start day; day by hours uses kind 0; any other pairing numbers every
    // point.
    if (period == hourlux::PeriodYear && (step == hourlux::StepMonthly || step == hourlux::StepDaily))
        SetDefaultLabels(3, 0, x);
    else if (period == hourlux::PeriodMonth && step == hourlux::StepHourly)
        numbers(points / 24);
    else if (period == hourlux::PeriodWeek && (step == hourlux::StepDaily || step == hourlux::StepHourly))
        SetDefaultLabels(1, filter.weekStartDay, x);
    else if (period == hourlux::PeriodDay && step == hourlux::StepHourly)
        SetDefaultLabels(0, 0, x);
    else
        numbers(points);
}
