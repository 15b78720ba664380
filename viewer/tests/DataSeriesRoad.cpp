// A user's way through the Data Series page on the sample's run, headless
// with the real results library and VERBIX: a row of a shipped report
// pointed at the run's systems file, an entry chosen by its name, a new
// filter for July at hourly steps saved as "july", and the sheet's OK
// loading the graph again; then another report takes the saved filter from
// its filter list into a free filter of its own.
#include "samplereport.h"
#include "seriesgrid.h"

#include "base/shared.h"
#include "report/lumiradoc.h"
#include "sheets/dataseriespage.h"
#include "sheets/filterdlgs.h"
#include "sheets/formatsheets.h"

#include "win/commdlg.h"
#include "win/gdiinternal.h"
#include "win/userrecording.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class DataSeriesRoad : public SampleReportHost {
protected:
    void Choose(CDataSeriesPage& page, int16_t column, int16_t series, int line)
    {
        seriesgrid::Choose(program, page, column, series, line);
    }
    static std::vector<std::string> Lines(CDataSeriesPage& page, int16_t column, int16_t series)
    {
        return seriesgrid::Lines(page, column, series);
    }
    static int LineOf(const std::vector<std::string>& lines, const std::string& text)
    {
        auto found = std::find(lines.begin(), lines.end(), text);
        return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
    }
    // A list of the filter dialog set to the entry of that text, as a choice.
    static void Set(HWND dialog, UINT id, const char* text)
    {
        HWND list = ::GetDlgItem(dialog, int(id));
        const auto index =
            ::SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
        ASSERT_GE(index, 0) << text;
        ::SendMessage(list, CB_SETCURSEL, WPARAM(index), 0);
        ::SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(list.value(), CBN_SELCHANGE));
    }
    // Format Graphs on the page shown; `step` runs on its Data Series page,
    // then the sheet's OK.
    void FormatGraphs(const std::function<void(CDataSeriesPage&)>& step)
    {
        program.WhenWindowAppears("Format Graphs", [this, step](HWND window) {
            auto* sheet = dynamic_cast<CFormatGraphsSheet*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(sheet, nullptr);
            step(sheet->m_dataSeriesPage);
            sheet->PostMessage(WM_COMMAND, IDOK);
        });
        frame->SendMessage(WM_COMMAND, ID_FORMAT_GRAPHS);
        program.PumpUntilIdle();
    }
};

// Every series of the shipped reports on the run's loads file is one of the
// catalogue's entries: its button on the Data Series page names it.
TEST_F(DataSeriesRoad, TheShippedNonHourlyReportsNameEverySeriesOnItsButton)
{
    struct Case {
        const char* report;
        const char* firstSeries; // of the first page's graph
    };
    const Case cases[] = {
        {"Monthly Loads", "Loads - Building Loads - Heating Load Energy by Month"},
        {"Space Loads", "Loads - Space Loads - Open office ground - Heating Load Energy by Month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        CReportView* view = View(c.report);
        ASSERT_NE(view, nullptr);
        CLumiraDoc* document = view->GetDocument();
        ASSERT_GE(document->m_pages.GetSize(), 2);
        // The first two pages: on Space Loads the second is the one that
        // is repeated per space.
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page + 1);
            for (UINT command : {UINT(ID_FORMAT_GRAPHS), UINT(ID_FORMAT_TABLES)}) {
                std::vector<std::string> buttons;
                int16_t rows = 0;
                const char* caption = command == ID_FORMAT_GRAPHS ? "Format Graphs" : "Format Tables";
                program.WhenWindowAppears(caption, [&](HWND window) {
                    auto* sheet = dynamic_cast<CFormatObjectsSheet*>(CWnd::FromHandlePermanent(window));
                    ASSERT_NE(sheet, nullptr);
                    CDataSeriesPage& series = sheet->m_dataSeriesPage;
                    ASSERT_NE(series.Request(), nullptr);
                    rows = series.Request()->seriesRowsInUse;
                    for (int16_t row = 0; row < rows; ++row)
                        buttons.push_back(seriesgrid::Text(series, CDataSeriesPage::SeriesColumn, row));
                    sheet->PostMessage(WM_COMMAND, IDCANCEL);
                });
                frame->SendMessage(WM_COMMAND, command);
                program.PumpUntilIdle();
                ASSERT_GE(rows, 2) << caption;
                for (const std::string& button : buttons) {
                    EXPECT_EQ(button.rfind("Loads - ", 0), 0u) << caption << ": \"" << button << "\"";
                }
                if (page == 0 && command == ID_FORMAT_GRAPHS) {
                    EXPECT_EQ(buttons[0], c.firstSeries);
                }
            }
            frame->SendMessage(WM_COMMAND, ID_PAGE_NEXT);
            program.PumpUntilIdle();
        }
        frame->SendMessage(WM_COMMAND, ID_PAGE_RETURN);
        program.PumpUntilIdle();
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << program.MessageBoxesShown()[0].text;
}

// The Data Series grid's titles, each drawn into the part of its cell that
// shows: the fourth column runs past the grid's edge and keeps its title
// in sight, and the header column holds "key" whole.
TEST_F(DataSeriesRoad, TheDataSeriesGridShowsItsTitlesWhereTheyCanBeSeen)
{
    struct Rooms : gdi::internal::DcRecorder {
        void Record(HDC, std::string_view call, std::string_view arguments) override
        {
            const std::string line(arguments);
            const size_t brace = line.rfind('{');
            int left = 0, top = 0, right = 0, bottom = 0;
            unsigned format = 0;
            if (call == "DrawText" && brace != std::string::npos &&
                std::sscanf(line.c_str() + brace, "{%d, %d, %d, %d}, %x", &left, &top, &right, &bottom,
                            &format) == 5 &&
                !(format & DT_CALCRECT))
                rooms[line.substr(0, line.find(", "))] = {left, right};
        }
        std::map<std::string, std::pair<int, int>> rooms;
    };
    ASSERT_NE(View("Monthly Loads"), nullptr);
    auto log = std::make_shared<Rooms>();
    RECT client{};
    int keyWidth = 0;
    program.WhenWindowAppears("Format Graphs", [&](HWND window) {
        auto* sheet = dynamic_cast<CFormatObjectsSheet*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(sheet, nullptr);
        CSpread& grid = sheet->m_dataSeriesPage.m_grid;
        grid.GetClientRect(&client);
        {
            CClientDC dc(&grid);
            HGDIOBJ before = ::SelectObject(dc.GetSafeHdc(), GetSharedFont(9)->GetSafeHandle());
            keyWidth = dc.GetTextExtent("key", 3).cx;
            ::SelectObject(dc.GetSafeHdc(), before);
        }
        ASSERT_TRUE(user::internal::AttachWindowRecorder(grid.m_hWnd, log));
        grid.Invalidate();
        grid.UpdateWindow();
        user::internal::AttachWindowRecorder(grid.m_hWnd, nullptr);
        sheet->PostMessage(WM_COMMAND, IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_FORMAT_GRAPHS);
    program.PumpUntilIdle();
    for (const char* title : {"Results Files", "Data Series", "Hourly Data Filter", "1", "12", "key"}) {
        ASSERT_EQ(log->rooms.count(title), 1u) << title;
        const auto [left, right] = log->rooms[title];
        EXPECT_GE(left, client.left) << title;
        EXPECT_LE(right, client.right) << title;
        EXPECT_GT(right, left) << title;
    }
    // The last row's header is shown whole in its column.
    const auto [left, right] = log->rooms["key"];
    EXPECT_GE(right - left, keyWidth);
}

TEST_F(DataSeriesRoad, AJulyFilterIsMadeOnTheRunsSystemsFileSavedAndTakenByAnotherReport)
{
    using Column = CDataSeriesPage;
    CReportView* view = View("Peak Week Loads");
    ASSERT_NE(view, nullptr);
    CLumiraDoc* document = view->GetDocument();
    auto& graph = *static_cast<CLumiraGraph*>(document->m_pages[0]->m_objects[0]);
    std::string entry;
    FormatGraphs([&](CDataSeriesPage& page) {
        // Row 2: "(open)", the run's systems file picked in the Open dialog.
        program.WhenWindowAppears("Open", [](HWND open) {
            ::SetDlgItemText(open, edt1, (std::string(samplerun::Folder) + "SAMPLE.SIN").c_str());
            ::SendMessage(open, WM_COMMAND, IDOK, 0);
        });
        Choose(page, Column::FilesColumn, 1, 0);
        ASSERT_EQ(std::string(page.m_grid.CellText(Column::FilesColumn, 2)), "sample.sin");
        // An entry by its name: the last one the file lists.
        const std::vector<std::string> entries = Lines(page, Column::SeriesColumn, 1);
        ASSERT_GE(entries.size(), 2u);
        entry = entries.back();
        Choose(page, Column::SeriesColumn, 1, LineOf(entries, entry));

        // "(create new filter)": Month, Hourly, July, saved as "july".
        program.WhenWindowAppears("Hourly Results Filtering", [this](HWND dialog) {
            ::SetDlgItemText(dialog, IDC_FILTER_DESCRIPTION, "July, hourly");
            Set(dialog, IDC_FILTER_DISPLAY_PERIOD, "Month");
            Set(dialog, IDC_FILTER_TIME_STEP, "Hourly");
            Set(dialog, IDC_FILTER_MONTH, "July");
            ::PostMessage(dialog, WM_COMMAND, IDC_SAVE_FILTER, 0);
            program.WhenWindowAppears("Save Filter Data", [this, dialog](HWND save) {
                ::SetDlgItemText(save, IDC_FILTER_FILE_NAME, "july");
                ::PostMessage(save, WM_COMMAND, IDOK, 0);
                program.WhenIdle([dialog] { ::PostMessage(dialog, WM_COMMAND, IDOK, 0); });
            });
        });
        Choose(page, Column::FilterColumn, 1, 1);
        // The graph's points follow its first series: row 1 takes the new
        // filter too.
        const int july = LineOf(Lines(page, Column::FilterColumn, 0), "Filter 2:  July, hourly");
        ASSERT_GE(july, 0);
        Choose(page, Column::FilterColumn, 0, july);
    });

    const DataRequest& request = graph.m_request;
    ASSERT_GE(request.series[1].slot, 0);
    EXPECT_STREQ(ResultsFiles[static_cast<size_t>(request.series[1].slot)]->fileName, "sample.sin");
    ASSERT_EQ(request.series[1].filterIndex, 1);
    EXPECT_EQ(request.series[0].filterIndex, 1);
    const HourlyFilter filter = request.filters[1]; // kept past the report's closing
    EXPECT_EQ(filter.displayPeriod, hourlux::PeriodMonth);
    EXPECT_EQ(filter.timeStep, hourlux::StepHourly);
    EXPECT_EQ(filter.month, 6);
    EXPECT_EQ(request.hourlyFiltersInUse, 2);
    EXPECT_EQ(request.pointsPerSeries, 744) << "31 days of 24 hours";
    EXPECT_EQ(request.assignedSeries, 3);
    EXPECT_NE(request.values, nullptr) << "OK loaded the data";
    EXPECT_EQ(document->m_nDataMissing, 0);
    ASSERT_GE(graph.m_legend.labels.size(), 2u);
    EXPECT_EQ(std::string(graph.m_legend.labels[1]), entry) << "the legend names the series";
    // Numbers along X, one per day of the month.
    EXPECT_EQ(graph.m_xLabels.style, 3);

    // The filter file in the installation's filter folder.
    bool saved = false;
    for (const auto& file :
         std::filesystem::directory_iterator(program.Drives().DriveC() + "/VELORA/FILTERS")) {
        std::string name = file.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        saved = saved || name == "july.flt";
    }
    EXPECT_TRUE(saved);

    // Another report: its filter list offers the file, which goes into a
    // free filter of that graph and brings July's hours.
    // The changed report is not saved when the next one opens.
    program.AnswerMessageBox("Save Changes to peakweek.rpt", IDNO);
    frame->SendMessage(WM_COMMAND, ID_PAGE_RETURN);
    program.PumpUntilIdle();
    CReportView* weather = View("Weather Day");
    ASSERT_NE(weather, nullptr);
    auto& weatherGraph = *static_cast<CLumiraGraph*>(weather->GetDocument()->m_pages[0]->m_objects[0]);
    std::vector<std::string> offered;
    FormatGraphs([&](CDataSeriesPage& page) {
        offered = Lines(page, Column::FilterColumn, 0);
        const int file = LineOf(offered, "July, hourly (JULY.FLT)");
        ASSERT_GE(file, 0);
        Choose(page, Column::FilterColumn, 0, file);
    });
    const DataRequest& taken = weatherGraph.m_request;
    const int16_t index = taken.series[0].filterIndex;
    ASSERT_GE(index, 0);
    EXPECT_TRUE(CompareFilters(taken.filters[index], filter)) << "the saved filter, whole";
    EXPECT_EQ(taken.pointsPerSeries, 744);
    EXPECT_NE(taken.values, nullptr);
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u) << "no box but the question to save";
    program.AnswerMessageBox("Save Changes to weather.rpt", IDNO);
}

} // namespace
