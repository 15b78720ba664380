// Loading a report's values: the weather year settled before the results
// library is asked (the report's, else the first results file's, else asked
// once), and the run names put into labels.
#include "lumirahost.h"

#include "files/resultslists.h"
#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "report/runnames.h"
#include "res/lumiraids.h"
#include "sheets/weatheryeardlg.h"
#include "shell/mainframe.h"

#include <string>
#include <vector>

namespace {

// A results file to place in a slot, given by its kind and its weather year; OpenFiles puts the
// i-th entry of a list into slot i.
struct File {
    int16_t kind;
    int16_t year;
};

// Each test starts the program and works on its active document. The ASSERTs in SetUp end the test
// when there is no document. TearDown empties the global results slots so that no file carries
// over into the next test.
class ReportLoad : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        ASSERT_TRUE(Start());
        document = dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override
    {
        // The results slots are global, so they are emptied before the base teardown runs.
        CloseAllResultsFiles();
        LumiraHost::TearDown();
    }
    // A page with one graph whose one series reads slot 0.
    void AddGraph()
    {
        // The page and the graph are made with new and added to the document's arrays; nothing
        // here deletes them.
        auto* page = new CLumiraPage;
        auto* graph = new CLumiraGraph("Graph1", 0.02, 0.02, 0.96, 0.9);
        // Twelve points of one series that reads slot 0, so LoadData has values to ask the results
        // library for.
        graph->m_request.pointsPerSeries = 12;
        graph->m_request.assignedSeries = 1;
        graph->m_request.seriesRowsInUse = 1;
        graph->m_request.series[0].slot = 0;
        page->m_objects.Add(graph);
        document->m_pages.Add(page);
    }
    void OpenFiles(const std::vector<File>& files)
    {
        // Closing first makes slot i hold exactly files[i]; slots past the end of the list stay
        // empty, which Years relies on.
        CloseAllResultsFiles();
        for (size_t slot = 0; slot < files.size(); ++slot) {
            // Value-initialised, so the path, the name and every other field start at zero, and
            // only the kind and the year are set.
            auto* info = new ResultsFileInfo{};
            info->kind = files[slot].kind;
            info->weatherYear = files[slot].year;
            ResultsFiles[slot] = info;
        }
    }
    std::vector<int16_t> Years() const
    {
        std::vector<int16_t> years;
        // Reads slot 0 up to the count, which is right only while the slots are filled from the
        // front.
        for (int slot = 0; slot < CountResultsFiles(); ++slot)
            years.push_back(ResultsFiles[static_cast<size_t>(slot)]->weatherYear);
        return years;
    }

    CLumiraDoc* document = nullptr;
};

// Short names for the two results kinds the cases use.
constexpr int16_t Weather = hourlux::KindWeather, Hourly = hourlux::KindHourly;

} // namespace

TEST_F(ReportLoad, TheWeatherYearComesFromTheReportAFileOrIsAskedOnce)
{
    struct Case {
        const char* what;
        int16_t reportYear;
        std::vector<File> files;
        const char* typed; // into the dialog, then OK; null: Cancel
        int asked;
        int16_t expectedReportYear;
        std::vector<int16_t> expectedYears;
    };
    // Seven weather files without a year and an hourly file with 2000 in the last slot: the year
    // is still found in slot 7 and given to all eight files.
    const std::vector<File> eight = {{Weather, 0}, {Weather, 0}, {Weather, 0}, {Weather, 0},
                                     {Weather, 0}, {Weather, 0}, {Weather, 0}, {Hourly, 2000}};
    // Traced: a report year of 1995 wins over the hourly 2026, and only the weather file takes it,
    // giving {1995, 2026}. With no report year, the hourly 2026 goes to both the report and the
    // weather file. 1899 and 2051 count as no year, so the dialog is asked, and only the weather
    // slot takes 1996.
    const Case cases[] = {
        {"neither has one", 0, {{Weather, 0}, {Weather, 0}}, "2001", 1, 2001, {2001, 2001}},
        {"cancelled", 0, {{Weather, 0}}, nullptr, 1, 0, {0}},
        {"the report's year", 1995, {{Weather, 0}, {Hourly, 2026}}, nullptr, 0, 1995, {1995, 2026}},
        {"an hourly file's year", 0, {{Weather, 0}, {Hourly, 2026}}, nullptr, 0, 2026, {2026, 2026}},
        {"years out of range count as none",
         0,
         {{Hourly, 1899}, {Weather, 2051}},
         "1996",
         1,
         1996,
         {1899, 1996}},
        {"all eight slots", 0, eight, nullptr, 0, 2000, {2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000}},
        {"no weather file needs none", 0, {{Hourly, 0}}, nullptr, 0, 0, {0}},
    };
    // One graph serves every case; each case resets the files and the report year.
    AddGraph();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFiles(c.files);
        document->m_header.WeatherYear = c.reportYear;
        int asked = 0;
        std::string offered;
        // The script is registered only when a dialog is expected; a dialog without a script would
        // wait and fail the test.
        if (c.asked)
            program.WhenWindowAppears("Weather Data Year", [&](HWND dialog) {
                ++asked;
                char text[16] = "";
                GetDlgItemText(dialog, IDC_WEATHER_YEAR, text, sizeof text);
                offered = text;
                if (c.typed)
                    SetDlgItemText(dialog, IDC_WEATHER_YEAR, c.typed);
                // Posted rather than sent, so the dialog's own loop closes it after this callback
                // returns.
                PostMessage(dialog, WM_COMMAND, c.typed ? IDOK : IDCANCEL, 0);
            });
        // Asked before the load, as the views do. No file exists: the
        // library finds nothing, and the data are missing.
        AskWeatherYear(*document);
        EXPECT_FALSE(document->LoadData(-1));
        EXPECT_EQ(document->m_nDataMissing, 1);
        EXPECT_EQ(asked, c.asked);
        if (c.asked) {
            // The dialog offers 1996 each time it is asked, including the time it is cancelled.
            EXPECT_EQ(offered, "1996");
        }
        EXPECT_EQ(document->m_header.WeatherYear, c.expectedReportYear);
        EXPECT_EQ(Years(), c.expectedYears);
        // Settling the year does not mark the document modified.
        EXPECT_FALSE(document->IsModified());
    }
}

TEST_F(ReportLoad, TheYearDialogKeepsAYearOutOfRangeOpen)
{
    AddGraph();
    OpenFiles({{Weather, 0}});
    // The range message is answered by its opening words, so the box does not block the dialog
    // script.
    program.AnswerMessageBox("Please enter an integer", IDOK);
    program.WhenWindowAppears("Weather Data Year", [&](HWND dialog) {
        SetDlgItemText(dialog, IDC_WEATHER_YEAR, "1850");
        // Sent rather than posted, so the dialog has handled 1850 before IsWindow checks that it
        // stayed open. 2050, the upper bound, is then accepted.
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindow(dialog)) << "still open";
        SetDlgItemText(dialog, IDC_WEATHER_YEAR, "2050");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    AskWeatherYear(*document);
    document->LoadData(-1);
    ASSERT_FALSE(program.MessageBoxesShown().empty());
    EXPECT_EQ(program.MessageBoxesShown()[0].text, "Please enter an integer between 1900 and 2050.");
    EXPECT_EQ(document->m_header.WeatherYear, 2050);
    EXPECT_EQ(Years(), std::vector<int16_t>{2050});
}

TEST_F(ReportLoad, TheLoadItselfAsksNothingAndLeavesAnUnknownYearUnknown)
{
    AddGraph();
    // Neither weather file has a year, and the report has none either.
    OpenFiles({{Weather, 0}, {Weather, 0}});
    // No script step: a dialog that opened would wait for one and fail the
    // test.
    EXPECT_FALSE(document->LoadData(-1));
    EXPECT_EQ(document->m_header.WeatherYear, 0);
    EXPECT_EQ(Years(), (std::vector<int16_t>{0, 0}));
}

TEST_F(ReportLoad, AReportWithoutValuesToLoadLoadsAtOnce)
{
    // No graph is added, so there is nothing to request: LoadData succeeds and clears the missing
    // flag set here.
    document->m_nDataMissing = 1;
    OpenFiles({{Weather, 0}});
    EXPECT_TRUE(document->LoadData(-1));
    EXPECT_EQ(document->m_nDataMissing, 0);
}

// ##RUNn names the project of the file in slot n-1. ##RUN1 is slot 0, whose upper-case .LIN path
// still finds the school project listed with a lower-case .vlp path. ##RUN3's file has no listed
// project, and ##RUN4, ##RUN9 and ##RUN0 name no open file, so all of them stay as written.
TEST_F(ReportLoad, EveryValidRunReferenceTakesItsProjectsTitle)
{
    for (const auto& [path, title] :
         {std::pair{"c:\\proj\\office\\office.vlp", "Office"},
          std::pair{"c:\\proj\\school\\school.vlp", "The Long School Project Title"}}) {
        // The projects go on the global ProjectList, which is emptied at the end of the test.
        auto* project = new CProjectListElement;
        project->m_strPath = path;
        project->m_strTitle = title;
        ProjectList.AddTail(project);
    }
    OpenFiles({{Hourly, 0}, {Hourly, 0}, {Hourly, 0}});
    lstrcpy(ResultsFiles[0]->path, "C:\\PROJ\\SCHOOL\\SCHOOL.LIN");
    lstrcpy(ResultsFiles[1]->path, "c:\\proj\\office\\office.lin");
    lstrcpy(ResultsFiles[2]->path, "c:\\proj\\other\\other.lin");
    struct Case {
        const char* label;
        const char* expected;
    };
    const Case cases[] = {
        {"Pressure ##RUN2 (kW)", "Pressure Office (kW)"},
        {"##RUN1 against ##RUN2", "The Long School Project Title against Office"},
        {"##RUN9 and ##RUN0 and ##RUN2", "##RUN9 and ##RUN0 and Office"},
        {"##RUN3 is no listed project, ##RUN4 no open file",
         "##RUN3 is no listed project, ##RUN4 no open file"},
        {"cut short ##RUN", "cut short ##RUN"},
        {"##RUN2##RUN2", "OfficeOffice"},
        {"no reference", "no reference"},
    };
    for (const Case& c : cases) {
        CString label = c.label;
        ReplaceRunNames(label);
        EXPECT_STREQ(label, c.expected) << c.label;
    }
    // Empties the global list so later tests do not see these two projects.
    ProjectList.RemoveAll();
}
