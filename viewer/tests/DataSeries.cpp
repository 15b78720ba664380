// The format sheets of graphs and tables and their Data Series page, over
// results files made for the test: the name row, results files opened into
// slots and recorded in the report header by source, entries named by
// VERBIX and chosen by line, the row order kept, non-hourly entries chosen
// in Select Non-Hourly Results from a row's button, and the data loaded
// again by the sheet's OK. What the user would give wrongly (a file the
// results library refuses, a path too long to be kept, one file too many)
// is refused and changes nothing.
#include "lumirahost.h"

#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"
#include "samplereport.h"
#include "seriesgrid.h"
#include "sheets/dataseriespage.h"
#include "sheets/formatsheets.h"
#include "sheets/nhltree.h"
#include "shell/mainview.h"
#include "shell/reportview.h"

#include "harness/scratch.h"
#include "resultsformat/description.h"
#include "verbix/verbix.h"
#include "win/commdlg.h"
#include "win/dos.h"
#include "win/help.h"
#include "win/messagebox.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The results files of the test's drive T:. RUNA is one run: its hourly
// loads (an entry of report 0 in the middle, which no list shows), its
// systems, its non-hourly loads and systems and its EEI data.
struct Fixture {
    const char* name;
    const char* description;
};
const Fixture Fixtures[] = {
    {"RUNA.LIN", "YEAR 2001\nCOMPONENT \"ZONE-1\"\nCOMPONENT \"ZONE-2\"\nENTRY 1 1 \"ZONE-1\" CONSTANT 1\n"
                 "ENTRY 0 2 - CONSTANT 0\nENTRY 1 2 \"ZONE-2\" CONSTANT 2\nENTRY 1 3 - CONSTANT 3\n"},
    {"RUNA.SIN",
     "YEAR 2001\nCOMPONENT \"SYS-1\"\nENTRY 2 1 \"SYS-1\" CONSTANT 4\nENTRY 2 2 \"SYS-1\" CONSTANT 5\n"},
    {"RUNA.LRP",
     "KIND non-hourly\nYEAR 2001\nRECORD - 1 1 0 0 0 12 0 1 0 0 0 0 0 : 1 2 3 4 5 6 7 8 9 10 11 12\n"},
    {"RUNA.SRP",
     "KIND non-hourly\nYEAR 2001\nRECORD - 1 1 0 0 0 12 0 1 0 0 0 0 0 : 1 2 3 4 5 6 7 8 9 10 11 12\n"},
    {"RUNA.EEI", "KIND eei\nCOMPONENT \"BLDG\"\nENTRY 1 1 \"BLDG\" CONSTANT 1\n"},
    {"RUNB.LIN", "YEAR 2001\nCOMPONENT \"ZONE-9\"\nENTRY 1 1 \"ZONE-9\" CONSTANT 9\n"},
};

std::string VerbixName(int16_t report, int16_t variable)
{
    char name[111] = "";
    GETVERBIX(report, variable, name, 110);
    return name;
}

class DataSeries : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        program.Drives().Map('T', scratch.Path());
        for (const Fixture& fixture : Fixtures) {
            auto bytes = resultsformat::FormatDescribedFile(fixture.description, fixture.name);
            scratch.Write(fixture.name,
                          std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        scratch.Write("BAD.LIN", "not a results file");
        scratch.Write("RUNA.NHK", harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) +
                                                        "/editor/app/tests/projects/SAMPLE.NHK"));
        ASSERT_TRUE(Start());

        // One page: two graphs without names around a named one, and a table.
        document = std::make_unique<CLumiraDoc>();
        auto* page = new CLumiraPage;
        page->m_objects.Add(new CLumiraGraph("", 0.0, 0.5, 0.5, 0.5));
        page->m_objects.Add(new CLumiraGraph("Loads", 0.5, 0.5, 0.5, 0.5));
        page->m_objects.Add(new CLumiraTable("", 0.0, 0.0, 0.5, 0.5));
        page->m_objects.Add(new CLumiraGraph("", 0.5, 0.0, 0.5, 0.5));
        document->m_pages.Add(page);
        document->m_pages.Add(new CLumiraPage);
    }
    void TearDown() override
    {
        sheet.reset();
        CloseAllResultsFiles();
        document.reset();
        LumiraHost::TearDown();
    }

    // Format Graphs (or Format Tables) on a page of the document, modeless.
    CDataSeriesPage& Open(bool graphs = true, int16_t pageIndex = 0)
    {
        if (graphs)
            sheet = std::make_unique<CFormatGraphsSheet>(document.get(), pageIndex, frame);
        else
            sheet = std::make_unique<CFormatTablesSheet>(document.get(), pageIndex, frame);
        EXPECT_TRUE(sheet->Create(frame));
        program.PumpUntilIdle();
        return sheet->m_dataSeriesPage;
    }
    CDataSeriesPage& Page() { return sheet->m_dataSeriesPage; }
    DataRequest& Request(int object = 0) { return document->m_pages[0]->m_objects[object]->m_request; }
    CLumiraGraph& Graph(int object = 0)
    {
        return *static_cast<CLumiraGraph*>(document->m_pages[0]->m_objects[object]);
    }

    void Choose(int16_t column, int16_t series, int line)
    {
        seriesgrid::Choose(program, Page(), column, series, line);
    }
    // "(open)" in a row, and `path` typed into the Open dialog.
    void OpenInRow(int16_t series, const std::string& path)
    {
        program.WhenWindowAppears("Open", [path](HWND dialog) {
            SetDlgItemText(dialog, edt1, path.c_str());
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        Choose(CDataSeriesPage::FilesColumn, series, 0);
    }
    std::string Text(int16_t column, int16_t series) { return seriesgrid::Text(Page(), column, series); }
    std::vector<std::string> ListOf(int16_t column, int16_t series)
    {
        return seriesgrid::Lines(Page(), column, series);
    }
    std::vector<int> Ints(const CIntArray& array)
    {
        std::vector<int> values;
        for (int i = 0; i < array.GetSize(); ++i)
            values.push_back(array[i]);
        return values;
    }
    std::vector<std::string> Strings(const CStringArray& array)
    {
        std::vector<std::string> values;
        for (int i = 0; i < array.GetSize(); ++i)
            values.push_back(static_cast<const char*>(array[i]));
        return values;
    }

    harness::TemporaryDirectory scratch;
    std::unique_ptr<CLumiraDoc> document;
    std::unique_ptr<CFormatObjectsSheet> sheet;
};

using Lines = std::vector<std::string>;

// The name row lists the sheet's kind of object by name or running number,
// each with its index in the page; the page shows the first and follows the
// choice; Apply is never shown.
TEST_F(DataSeries, TheNameRowListsTheObjectsOfTheSheetsKindAndThePageFollowsIt)
{
    struct Case {
        bool graphs;
        Lines names;
        std::vector<int> indexes;
    } cases[] = {
        {true, {"Graph1", "Loads", "Graph3"}, {0, 1, 3}},
        {false, {"Table1"}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphs ? "Format Graphs" : "Format Tables");
        CDataSeriesPage& page = Open(c.graphs);
        CComboBox& names = sheet->m_nameBox;
        ASSERT_EQ(names.GetCount(), static_cast<int>(c.names.size()));
        for (int i = 0; i < names.GetCount(); ++i) {
            CString text;
            names.GetLBText(i, text);
            EXPECT_EQ(std::string(text), c.names[static_cast<size_t>(i)]);
            EXPECT_EQ(static_cast<int>(names.GetItemData(i)), c.indexes[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(page.m_nObject, c.indexes[0]);
        EXPECT_FALSE(program.State(sheet->GetDlgItem(ID_APPLY_NOW)->m_hWnd).visible);
        CWnd* label = sheet->GetDlgItem(0xFFFF);
        ASSERT_NE(label, nullptr);
        CString caption;
        label->GetWindowText(caption);
        EXPECT_STREQ(caption, c.graphs ? "Graph &Name:" : "Table &Name:");
        // The row sits above the tabs.
        RECT box{}, tabs{};
        ::GetWindowRect(names.m_hWnd, &box);
        ::GetWindowRect(sheet->m_tabRow.m_hWnd, &tabs);
        EXPECT_LT(box.top, tabs.top);

        names.SetCurSel(names.GetCount() - 1);
        sheet->SendMessage(WM_COMMAND, IDC_FORMAT_OBJECT_NAME,
                           MAKELPARAM(names.m_hWnd.value(), CBN_SELCHANGE));
        program.PumpUntilIdle();
        EXPECT_EQ(page.m_nObject, c.indexes.back());
        sheet->SendMessage(WM_COMMAND, IDCANCEL);
        program.PumpUntilIdle();
    }
}

// Topic Help from the sheet's own name row opens the sheet's topic; from
// the page's grid, the page's.
TEST_F(DataSeries, TopicHelpIsTheSheetsOnItsNameRowAndThePagesOnItsGrid)
{
    struct Case {
        bool graphs;
        bool onGrid;
        DWORD context;
    } cases[] = {{true, false, 7}, {false, false, 8}, {true, true, 115}};
    for (const Case& c : cases) {
        Open(c.graphs);
        RECT place{};
        ::GetWindowRect(c.onGrid ? Page().m_grid.m_hWnd : sheet->m_nameBox.m_hWnd, &place);
        const size_t before = help::Requests().size();
        program.ChooseMenuItem("Topic Help");
        program.Click(place.left + 20, place.top + 5, VK_RBUTTON);
        program.PumpUntilIdle();
        const std::vector<help::Request> requests = help::Requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().command, HELP_CONTEXT);
        EXPECT_EQ(requests.back().context, c.context);
        sheet->SendMessage(WM_COMMAND, IDCANCEL);
        program.PumpUntilIdle();
    }
}

// A page without graphs: the name combo box is empty, the page shows no
// object and a choice in it changes nothing.
TEST_F(DataSeries, APageWithoutGraphsShowsNoObjectAndChangesNothing)
{
    CDataSeriesPage& page = Open(true, 1);
    EXPECT_EQ(sheet->m_nameBox.GetCount(), 0);
    EXPECT_EQ(page.m_nObject, -1);
    EXPECT_EQ(ListOf(CDataSeriesPage::FilesColumn, 0), Lines{});
    Choose(CDataSeriesPage::FilesColumn, 0, 0);
    EXPECT_EQ(CountResultsFiles(), 0);
    EXPECT_FALSE(document->IsModified());
}

// Eight files of three runs, a weather file, EEI data and a file of no
// known kind: every row's list holds them all between "(open)" and
// "(clear)"; each file is recorded in the header under the run it belongs
// to, whatever its kind; an EEI row shows "Load Data" and "MW", a row of no
// known kind no entries. A ninth file is refused before the Open dialog. The
// report saved lists all eight in the report list.
TEST_F(DataSeries, EightFilesAreListedEverywhereAndRecordedByRun)
{
    scratch.Write("NOTES.TXT", "notes");
    Open();
    const char* paths[] = {"T:\\RUNA.LIN", "T:\\RUNA.LRP", "C:\\VELORA\\WEATHER\\TMY\\CHICAGIL.BIN",
                           "T:\\RUNA.EEI", "T:\\RUNB.LIN", "T:\\RUNA.SRP",
                           "T:\\RUNA.SIN", "T:\\NOTES.TXT"};
    for (int16_t row = 0; row < 8; ++row)
        OpenInRow(row, paths[row]);
    ASSERT_EQ(CountResultsFiles(), 8);

    const std::vector<std::string> files = {"(open)",   "runa.lin", "runa.lrp", "chicagil.bin", "runa.eei",
                                            "runb.lin", "runa.srp", "runa.sin", "notes.txt",    "(clear)"};
    for (int16_t row = 0; row < CDataSeriesPage::Rows; ++row)
        EXPECT_EQ(ListOf(CDataSeriesPage::FilesColumn, row), files) << "row " << row + 1;
    for (int16_t row = 0; row < 8; ++row) {
        EXPECT_EQ(Request().series[row].slot, row);
        EXPECT_EQ(Text(CDataSeriesPage::FilesColumn, row), files[static_cast<size_t>(row) + 1]);
    }
    EXPECT_EQ(Request().seriesRowsInUse, 8);

    const CLumiraDocHeader& header = document->m_header;
    EXPECT_EQ(header.NumFiles, 8);
    EXPECT_EQ(Ints(header.FileSource), (std::vector<int>{1, 1, 2, 3, 4, 1, 1, 5}));
    const std::vector<int> extensions{0, 2, 5, 6, 0, 3, 1, 7};
    EXPECT_EQ(Ints(header.FileExtension), extensions);
    std::vector<std::string> labels;
    for (int extension : extensions)
        labels.push_back(ResultsFileLabel(extension));
    EXPECT_EQ(Strings(header.FileLabel), labels);
    EXPECT_EQ(header.NumSources, 5);
    EXPECT_EQ(Strings(header.SourceLabels),
              (std::vector<std::string>{
                  "Project / Run:", "Weather File:", "Project / Run:", "Project / Run:", "Project / Run:"}));

    EXPECT_EQ(Text(CDataSeriesPage::SeriesColumn, 3), "Load Data");
    EXPECT_EQ(Text(CDataSeriesPage::FinalDataColumn, 3), "MW");
    EXPECT_EQ(Text(CDataSeriesPage::FinalDataColumn, 0), "");
    EXPECT_EQ(ListOf(CDataSeriesPage::SeriesColumn, 7), std::vector<std::string>{});
    EXPECT_EQ(document->m_nDataMissing, 1);

    // No Open dialog comes up.
    program.AnswerMessageBox("You cannot open any more results files.", IDOK);
    Choose(CDataSeriesPage::FilesColumn, 8, 0);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(CountResultsFiles(), 8);
    EXPECT_EQ(Request().series[8].slot, -1);
    EXPECT_EQ(Text(CDataSeriesPage::FilesColumn, 8), "");
    EXPECT_EQ(header.NumFiles, 8);

    // The report list has a row for each of the eight.
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    document->m_header.Name = "Eight Files";
    ASSERT_TRUE(document->OnSaveDocument("C:\\VELORA\\REPORTS\\EIGHT.RPT"));
    sheet.reset();
    CloseAllResultsFiles();
    Stop();
    ASSERT_TRUE(Start());
    auto* list = dynamic_cast<CMainView*>(frame->GetActiveView());
    ASSERT_NE(list, nullptr);
    CHelpListBox& reports = list->ReportList();
    const int index = reports.FindStringExact(-1, "Eight Files");
    ASSERT_GE(index, 0);
    reports.SetCurSel(index);
    list->SendMessage(WM_COMMAND, IDC_REPORT_LIST, MAKELPARAM(reports.m_hWnd.value(), LBN_SELCHANGE));
    list->UpdateWindow();
    program.PumpUntilIdle();
    EXPECT_EQ(list->GetReportEntry(index)->NumFiles, 8);
    // Saving groups the files by run; every one keeps its line.
    std::vector<std::string> shown;
    for (int row = 0; row < FileChoiceCount; ++row) {
        std::string line = static_cast<const char*>(list->ResultsLine(row));
        shown.push_back(line.substr(0, line.find(":   ") + 1));
    }
    std::sort(shown.begin(), shown.end());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(shown, labels);
}

// A file already open, typed with other letters, is the same slot; a file
// the results library refuses, and a path too long for the record, take no
// slot and leave the header, the row and the lists as they were.
TEST_F(DataSeries, ReopenedFilesShareASlotAndRefusedOnesTakeNone)
{
    Open();
    // The first file of a request is looked for in the projects folder.
    std::string folder;
    program.WhenWindowAppears("Open", [&](HWND) {
        char current[260] = "";
        _getcwd(current, sizeof current);
        folder = current;
    });
    OpenInRow(0, "T:\\RUNA.LIN");
    EXPECT_EQ(folder, "C:\\VELORA\\PROJECTS");
    OpenInRow(1, "t:\\runa.LIN");
    EXPECT_EQ(CountResultsFiles(), 1);
    EXPECT_EQ(Request().series[1].slot, 0);
    EXPECT_EQ(document->m_header.NumFiles, 1);

    std::string deep = "T:";
    std::string host = scratch.Path();
    while (deep.size() <= 128) {
        deep += "\\DEEPDIRS";
        host += "/DEEPDIRS";
    }
    std::filesystem::create_directories(host);
    std::filesystem::copy_file(scratch.File("RUNB.LIN"), host + "/RUNB.LIN");

    struct Case {
        std::string path;
        const char* message; // null: refused without one
    } cases[] = {
        {"T:\\BAD.LIN", nullptr},
        {deep + "\\RUNB.LIN", "longer than 128 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.message)
            program.AnswerMessageBox(c.message, IDOK);
        const size_t boxes = program.MessageBoxesShown().size();
        OpenInRow(2, c.path);
        EXPECT_EQ(program.MessageBoxesShown().size(), boxes + (c.message ? 1 : 0));
        EXPECT_EQ(CountResultsFiles(), 1);
        EXPECT_EQ(Request().series[2].slot, -1);
        EXPECT_EQ(Request().seriesRowsInUse, 2);
        EXPECT_EQ(document->m_header.NumFiles, 1);
        EXPECT_EQ(document->m_header.NumSources, 1);
        EXPECT_EQ(Text(CDataSeriesPage::FilesColumn, 2), "");
        EXPECT_EQ(ListOf(CDataSeriesPage::FilesColumn, 3), (Lines{"(open)", "runa.lin", "(clear)"}));
    }
}

// The entry list leaves out entries without numbers, so a line is not an
// entry index: the line chosen gives its own entry, named with its
// component, and the legend label follows. A row re-pointed at another file
// keeps its numbers, and shows nothing where the file has no such entry.
TEST_F(DataSeries, EntriesAreChosenByLineAndARepointedRowKeepsItsEntry)
{
    Open();
    OpenInRow(0, "T:\\RUNA.LIN");
    OpenInRow(1, "T:\\RUNB.LIN");
    const std::string first = "ZONE-1 - " + VerbixName(1, 1);
    const std::string second = "ZONE-2 - " + VerbixName(1, 2);
    const std::string third = VerbixName(1, 3);
    ASSERT_FALSE(VerbixName(1, 2).empty());
    EXPECT_EQ(ListOf(CDataSeriesPage::SeriesColumn, 0), (Lines{first, second, third}));
    // A new row takes the file's first entry.
    EXPECT_EQ(Text(CDataSeriesPage::SeriesColumn, 0), first);
    EXPECT_EQ(std::string(Graph().m_legend.labels.at(0)), first);

    Choose(CDataSeriesPage::SeriesColumn, 0, 1);
    const SeriesSpec& s = Request().series[0];
    EXPECT_EQ(s.reportNumber, 1);
    EXPECT_EQ(s.variableNumber, 2);
    EXPECT_STREQ(s.secondName, "ZONE-2");
    EXPECT_EQ(std::string(Graph().m_legend.labels.at(0)), second);
    // The page's first object renews the page legend too.
    EXPECT_EQ(std::string(document->m_pages[0]->m_legend.labels.at(0)), second);

    Choose(CDataSeriesPage::FilesColumn, 0, 2); // runb.lin
    EXPECT_EQ(s.slot, 1);
    EXPECT_EQ(s.reportNumber, 1);
    EXPECT_EQ(s.variableNumber, 2);
    EXPECT_EQ(Text(CDataSeriesPage::SeriesColumn, 0), "");
    Choose(CDataSeriesPage::FilesColumn, 0, 1); // back to runa.lin
    EXPECT_EQ(Text(CDataSeriesPage::SeriesColumn, 0), second);
    EXPECT_EQ(Request().seriesRowsInUse, 2);
}

// Series are assigned from the first without gaps: assigning a row after an
// empty one, and clearing a row before an assigned one, beep and change
// nothing; clearing the last row frees it.
TEST_F(DataSeries, RowsAreAssignedAndClearedWithoutGaps)
{
    Open();
    OpenInRow(0, "T:\\RUNA.LIN");
    OpenInRow(1, "T:\\RUNA.SIN");
    const int clear = 3; // "(open)", two files, "(clear)"
    struct Case {
        const char* what;
        int16_t series;
        int line;
        int beeps;
        std::vector<int> slots; // rows 1 to 4
    } cases[] = {
        {"assign row 4 after an empty row 3", 3, 1, 1, {0, 1, -1, -1}},
        {"clear row 1 before an assigned row 2", 0, clear, 1, {0, 1, -1, -1}},
        {"clear an empty row 3", 2, clear, 1, {0, 1, -1, -1}},
        {"assign row 3", 2, 1, 0, {0, 1, 0, -1}},
        {"clear row 3", 2, clear, 0, {0, 1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = messagebox::BeepCount();
        Choose(CDataSeriesPage::FilesColumn, c.series, c.line);
        EXPECT_EQ(messagebox::BeepCount() - before, c.beeps);
        for (int16_t row = 0; row < 4; ++row)
            EXPECT_EQ(Request().series[row].slot, c.slots[static_cast<size_t>(row)]) << "row " << row + 1;
        const char* names[] = {"", "runa.lin", "runa.sin"};
        EXPECT_EQ(Text(CDataSeriesPage::FilesColumn, c.series),
                  names[c.slots[static_cast<size_t>(c.series)] + 1]);
    }
    EXPECT_EQ(Request().seriesRowsInUse, 2);
    EXPECT_EQ(Graph().m_legend.labels.size(), 2u);

    // The key series stands apart from the rows: assigned and cleared
    // whatever the rows before it, and no legend label.
    const int before = messagebox::BeepCount();
    Choose(CDataSeriesPage::FilesColumn, hourlux::KeyRow, 2);
    EXPECT_EQ(Request().series[hourlux::KeyRow].slot, 1);
    EXPECT_EQ(Request().hasKeySeries, 1);
    EXPECT_EQ(Request().seriesRowsInUse, 2);
    Choose(CDataSeriesPage::FilesColumn, hourlux::KeyRow, clear);
    EXPECT_EQ(Request().series[hourlux::KeyRow].slot, -1);
    EXPECT_EQ(Request().hasKeySeries, 0);
    EXPECT_EQ(messagebox::BeepCount(), before);
    EXPECT_EQ(Graph().m_legend.labels.size(), 2u);
}

// A non-hourly row has a button where its entry is: pressing it opens
// Select Non-Hourly Results on the row's file, and the entry chosen there
// goes into the series, its name onto the button and into the legend.
TEST_F(DataSeries, ANonHourlyRowTakesItsEntryFromSelectNonHourlyResults)
{
    CDataSeriesPage& page = Open();
    OpenInRow(0, "T:\\RUNA.LRP");
    EXPECT_EQ(Request().series[0].reportNumber, -1);

    program.WhenWindowAppears("Select Non-Hourly Results", [&](HWND) {
        // The first entry under the first headings: the building's.
        for (int key : {VK_DOWN, VK_ADD, VK_DOWN, VK_ADD, VK_DOWN, VK_ADD})
            program.Key(key);
    });
    seriesgrid::PressEntryButton(program, page, 0);

    const SeriesSpec& s = Request().series[0];
    EXPECT_GT(s.reportNumber, 0);
    EXPECT_EQ(s.filterIndex, -1);
    EXPECT_GT(s.pointCount, 0);
    const std::string name = Text(CDataSeriesPage::SeriesColumn, 0);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(s.w5, 0) << "the building's entry, not a space's";
    EXPECT_EQ(std::string(Graph().m_legend.labels.at(0)), name);
    EXPECT_EQ(document->m_nDataMissing, 1);
}

// OK commits the object shown and loads the page's data again; Cancel keeps
// what the page already wrote.
TEST_F(DataSeries, OkLoadsThePagesDataAgainAndCancelKeepsTheChoices)
{
    Open();
    OpenInRow(0, "T:\\RUNA.LIN");
    // The first series' filter: the default week of hours.
    DataRequest& request = Request();
    request.hourlyFiltersInUse = 1;
    request.series[0].filterIndex = 0;
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    EXPECT_EQ(request.pointsPerSeries, 168);
    EXPECT_EQ(request.assignedSeries, 1);
    ASSERT_NE(request.values, nullptr);
    // The week holds the days of January (days before the year are missing).
    EXPECT_EQ(std::count(request.values, request.values + 168, 1.0), 144);
    EXPECT_EQ(document->m_nDataMissing, 0);
    EXPECT_TRUE(document->IsModified());

    document->SetModifiedFlag(FALSE);
    Open();
    OpenInRow(1, "T:\\RUNB.LIN");
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    program.PumpUntilIdle();
    EXPECT_EQ(Request().series[1].slot, 1);
    EXPECT_EQ(document->m_nDataMissing, 1);
    EXPECT_TRUE(document->IsModified());
}

// Leaving a table grows its row labels to the points of a series and its
// column labels to the series, and never shrinks them.
TEST_F(DataSeries, ATablesLabelListsGrowToItsValues)
{
    auto& table = *static_cast<CLumiraTable*>(document->m_pages[0]->m_objects[2]);
    table.m_columnLabels.labels.assign(5, CString("kept"));
    Open(false);
    OpenInRow(0, "T:\\RUNA.LIN");
    OpenInRow(1, "T:\\RUNB.LIN");
    DataRequest& request = Request(2);
    request.hourlyFiltersInUse = 1;
    request.series[0].filterIndex = 0;
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    EXPECT_EQ(request.pointsPerSeries, 168);
    EXPECT_EQ(table.m_rowLabels.labels.size(), 168u);
    EXPECT_EQ(table.m_columnLabels.labels.size(), 5u);
}

} // namespace

namespace {

// The report page's Format Graphs and Format Tables over the sample's run.
class FormatCommands : public SampleReportHost {
protected:
    bool Enabled(const char* button)
    {
        Idle();
        HWND found = program.FindByText(button);
        return found && program.State(found).enabled;
    }
};

// Each command is enabled on a page that holds its kind of object.
TEST_F(FormatCommands, AreEnabledWhereThePageHoldsTheirKindOfObject)
{
    struct Case {
        const char* report;
        bool graphs, tables;
    } cases[] = {
        {"Monthly Loads", true, true},
        {"Peak Week Loads", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        ASSERT_NE(View(c.report), nullptr);
        EXPECT_EQ(Enabled("Format Graphs..."), c.graphs);
        EXPECT_EQ(Enabled("Format Tables..."), c.tables);
        frame->SendMessage(WM_COMMAND, ID_PAGE_RETURN);
        program.PumpUntilIdle();
    }
}

// Shift+F1 and a click on Format Graphs... shows that button's topic, not
// the page's.
TEST_F(FormatCommands, ShiftF1OnFormatGraphsShowsTheButtonsTopic)
{
    ASSERT_NE(View("Monthly Loads"), nullptr);
    Idle();
    HWND button = program.FindByText("Format Graphs...");
    ASSERT_TRUE(button);
    RECT place{};
    GetWindowRect(button, &place);
    program.WhenIdle([&] { program.Click((place.left + place.right) / 2, (place.top + place.bottom) / 2); });
    frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    program.PumpUntilIdle();
    ASSERT_TRUE(help::Shown());
    EXPECT_EQ(help::Shown()->context, std::optional<DWORD>(ID_FORMAT_GRAPHS));
    EXPECT_EQ(help::Shown()->title, "Format Graphs...");
}

// Format Graphs on a shipped report shows its graph's series in the Data
// Series page; a row cleared there is gone from the data loaded on OK.
TEST_F(FormatCommands, FormatGraphsShowsTheReportsSeriesAndOkLoadsTheChange)
{
    CReportView* view = View("Monthly Loads");
    ASSERT_NE(view, nullptr);
    CLumiraDoc* document = view->GetDocument();
    auto& graph = *static_cast<CLumiraGraph*>(document->m_pages[0]->m_objects[0]);
    std::vector<std::string> rows;
    program.WhenWindowAppears("Format Graphs", [&](HWND window) {
        auto* sheet = dynamic_cast<CFormatGraphsSheet*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(sheet, nullptr);
        CDataSeriesPage& page = sheet->m_dataSeriesPage;
        for (int16_t series = 0; series < 3; ++series)
            rows.push_back(seriesgrid::Text(page, CDataSeriesPage::FilesColumn, series));
        // "(clear)" in row 2: "(open)", the run's file, "(clear)".
        seriesgrid::Choose(program, page, CDataSeriesPage::FilesColumn, 1, 2);
        sheet->PostMessage(WM_COMMAND, IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_FORMAT_GRAPHS);
    program.PumpUntilIdle();
    EXPECT_EQ(rows, (std::vector<std::string>{"sample.lrp", "sample.lrp", ""}));
    const DataRequest& request = graph.m_request;
    EXPECT_EQ(request.seriesRowsInUse, 1);
    EXPECT_EQ(request.assignedSeries, 1);
    EXPECT_EQ(request.pointsPerSeries, 12);
    EXPECT_NE(request.values, nullptr);
    EXPECT_EQ(document->m_nDataMissing, 0);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(graph.m_legend.labels.size(), 1u);
    // The changed report is not saved when the program ends.
    program.AnswerMessageBox("Save Changes", IDNO);
}

} // namespace
