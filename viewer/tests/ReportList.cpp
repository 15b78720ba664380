// The report list as a new user meets it on a drive of report, project and
// weather fixtures: the reports sorted by name, the selection remembered,
// one choice per source of results, the results-file lines, and a choice
// changed; with the bad input the list must survive.
#include "lumirahost.h"
#include "projectfiles.h"

#include "files/docheader.h"
#include "files/resultslists.h"
#include "reportdrive.h"
#include "res/lumiraids.h"
#include "shell/mainview.h"

#include "harness/scratch.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ReportList : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        driveC = program.Drives().DriveC();
        reportdrive::Prepare(driveC);
    }

    CMainView* StartList()
    {
        EXPECT_TRUE(Start());
        auto* view = frame ? dynamic_cast<CMainView*>(frame->GetActiveView()) : nullptr;
        EXPECT_NE(view, nullptr);
        if (view) {
            view->Invalidate();
            view->UpdateWindow();
            program.PumpUntilIdle();
        }
        return view;
    }
    static std::vector<std::string> Names(CMainView* view)
    {
        std::vector<std::string> names;
        for (int i = 0; i < view->ReportList().GetCount(); ++i) {
            CString text;
            view->ReportList().GetText(i, text);
            names.emplace_back(text);
        }
        return names;
    }
    void Select(CMainView* view, int index)
    {
        view->ReportList().SetCurSel(index);
        view->SendMessage(WM_COMMAND, IDC_REPORT_LIST,
                          MAKELPARAM(view->ReportList().m_hWnd.value(), LBN_SELCHANGE));
        view->UpdateWindow();
        program.PumpUntilIdle();
    }
    static std::string Ini(const char* section, const char* key)
    {
        return std::string(GetExchangeString(section, key));
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : program.MessageBoxesShown())
            texts.push_back(box.text);
        return texts;
    }
    // Every file below the folders the list reads, with its bytes and time.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const char* folder : {"VELORA/REPORTS", "VELORA/PROJECTS", "VELORA/WEATHER"})
            for (const auto& entry : fs::recursive_directory_iterator(driveC + "/" + folder))
                if (entry.is_regular_file())
                    files[entry.path().string()] =
                        harness::ReadHostFile(entry.path().string()) + "@" +
                        std::to_string(entry.last_write_time().time_since_epoch().count());
        return files;
    }

    std::string driveC;
};

} // namespace

TEST_F(ReportList, ReportsAreListedByNameAndTheSelectionComesBackAfterARestart)
{
    auto before = Snapshot();
    CMainView* view = StartList();
    ASSERT_NE(view, nullptr);
    // The broken report is left out without a message; equal names keep the
    // order the search found them in; the nameless report shows its file.
    const std::vector<std::string> expected = {"Annual Summary", "Monthly Energy Use", "Peak Loads",
                                               "v0.rpt",         "Zone Temperatures",  "Zone Temperatures"};
    EXPECT_EQ(Names(view), expected);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    EXPECT_STREQ(view->GetReportEntry(4)->Description[0], "found first");
    EXPECT_STREQ(view->GetReportEntry(5)->Description[0], "found second");
    EXPECT_STREQ(view->GetReportEntry(2)->FilePath, "c:\\velora\\reports\\v2.rpt");
    EXPECT_EQ(view->ReportList().GetCurSel(), 0) << "nothing was selected before";
    EXPECT_EQ(Ini("SelectedReport", "FileName"), "c:\\velora\\reports\\v3.rpt");

    Select(view, 2);
    EXPECT_EQ(Ini("SelectedReport", "FileName"), "c:\\velora\\reports\\v2.rpt");
    Stop();
    view = StartList();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ReportList().GetCurSel(), 2);
    EXPECT_EQ(Snapshot(), before) << "listing changes nothing on disk";
}

TEST_F(ReportList, EachVersionsLeadingPartIsReadIntoTheEntry)
{
    CMainView* view = StartList();
    ASSERT_NE(view, nullptr);
    struct Case {
        int index;
        const char* name;
        int sources;
        std::vector<int> extensions;
        const char* lastLabel;
    } cases[] = {
        {0, "Annual Summary", 1, {2}, "Non-Hrly Loads:"},           // version 3, paper name
        {1, "Monthly Energy Use", 3, {0, 2, 5, 0, 6}, "EEI Data:"}, // version 11
        {2, "Peak Loads", 1, {5}, "Weather:"},                      // version 2, two reals
        {3, "v0.rpt", 1, {1}, "Hourly HVAC:"},                      // version 0, no settings
    };
    for (const Case& c : cases) {
        CLumiraDocHeader* entry = view->GetReportEntry(c.index);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->Name, c.name);
        EXPECT_EQ(entry->NumSources, c.sources) << c.name;
        ASSERT_EQ(entry->NumFiles, static_cast<int>(c.extensions.size())) << c.name;
        for (int16_t k = 0; k < entry->NumFiles; ++k)
            EXPECT_EQ(entry->FileExtension[k], c.extensions[static_cast<size_t>(k)]) << c.name;
        EXPECT_STREQ(entry->FileLabel[static_cast<int>(entry->NumFiles - 1)], c.lastLabel);
    }
    EXPECT_EQ(view->GetReportEntry(0)->WeatherYear, 1996);
    // The date and time are the file's, as the directory search packs them.
    CLumiraDocHeader* entry = view->GetReportEntry(1);
    auto written = fs::last_write_time(driveC + "/VELORA/REPORTS/V11.RPT");
    auto seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            written - fs::file_time_type::clock::now() + std::chrono::system_clock::now()));
    char expected[64];
    std::strftime(expected, sizeof expected, "%A, %B %d, %Y, %H:%M", std::localtime(&seconds));
    EXPECT_STREQ(entry->FormatFileTime("%A, %B %d, %Y, %H:%M"), expected);
}

TEST_F(ReportList, EverySourceHasOneChoiceNumberedFromTheLastAndTheLinesFollowIt)
{
    CMainView* view = StartList();
    ASSERT_NE(view, nullptr);
    Select(view, 1); // sources: a run (loads, non-hourly loads), weather, a run (loads, EEI)
    const int16_t kinds[] = {1, 0, 2, 1, 0, 0, 0, 0};
    const int16_t entries[] = {2, 0, 1, 1, 0, 0, 0, 0};
    for (int slot = 0; slot < FileChoiceCount; ++slot) {
        EXPECT_EQ(view->SlotKind[slot], kinds[slot]) << slot;
        EXPECT_EQ(view->SlotEntry[slot], entries[slot]) << slot;
        EXPECT_EQ(view->FileChoice(slot).IsWindowVisible(), kinds[slot] != 0) << slot;
    }
    // The choices show what Lumira.INI remembers: Entry2 the sample for the
    // earlier run, Entry1 VERSION1 for the later one, CHICAGO as weather.
    CString text;
    view->FileChoice(0).GetLBText(view->FileChoice(0).GetCurSel(), text);
    EXPECT_STREQ(text, "(Sample) Office Building (sample)");
    view->FileChoice(3).GetLBText(view->FileChoice(3).GetCurSel(), text);
    EXPECT_STREQ(text, "Small 'Office' Building (version1)");
    view->FileChoice(2).GetLBText(view->FileChoice(2).GetCurSel(), text);
    EXPECT_STREQ(text, "USA\\CHICAGO.BIN");
    // The projects below the root, the one in the root left out.
    EXPECT_EQ(view->FileChoice(0).GetCount(), 6);
    EXPECT_EQ(view->FileChoice(2).GetCount(), 3);

    const std::string lines[] = {
        "Hourly Loads:   c:\\velora\\projects\\sample\\sample.lin",
        "Non-Hrly Loads:   (Not Available)",
        "Weather:   c:\\velora\\weather\\usa\\chicago.bin",
        "Hourly Loads:   (Not Available)",
        "EEI Data:   (Not Available)",
        "",
        "",
        "",
    };
    for (int row = 0; row < FileChoiceCount; ++row)
        EXPECT_EQ(std::string(view->ResultsLine(row)), lines[row]) << row;
    ASSERT_NE(view->GetAvailableFile(1), nullptr);
    EXPECT_STREQ(view->GetAvailableFile(1)->Name, "chicago.bin");
    EXPECT_EQ(view->GetAvailableFile(1)->Kind, 2);

    // Another run for the later source: its Entry is written, the lines
    // follow it, the EEI data stay unavailable.
    CZRComboBox& later = view->FileChoice(3);
    int sample = later.FindStringExact(-1, "(Sample) Office Building (sample)");
    ASSERT_GE(sample, 0);
    later.SetCurSel(sample);
    view->SendMessage(WM_COMMAND, IDC_FILE_CHOICE_FIRST + 3, MAKELPARAM(later.m_hWnd.value(), CBN_SELCHANGE));
    EXPECT_EQ(Ini("SelectedResults", "Entry1"), reportdrive::Sample);
    EXPECT_EQ(Ini("SelectedResults", "Entry2"), reportdrive::Sample);
    EXPECT_EQ(std::string(view->ResultsLine(3)), "Hourly Loads:   c:\\velora\\projects\\sample\\sample.lin");
    EXPECT_EQ(std::string(view->ResultsLine(4)), "EEI Data:   (Not Available)");
    EXPECT_EQ(view->SlotSelection[3], sample);
}

TEST_F(ReportList, AResultsFileWhosePathTheTableCannotHoldIsNotAvailable)
{
    // A project folder deep enough that its results file's path passes 128.
    std::string deep = "/VELORA/PROJECTS/SAMPLE";
    std::string dos = "c:\\velora\\projects\\sample";
    while (dos.size() < 120) {
        deep += "/LONGNAME";
        dos += "\\longname";
    }
    reportdrive::WriteFile(driveC + deep + "/DEEP.VLP",
                           harness::ReadHostFile(driveC + "/VELORA/PROJECTS/SAMPLE/SAMPLE.VLP"));
    reportdrive::WriteFile(driveC + deep + "/DEEP.LIN", "hourly loads");
    reportdrive::WriteFile(driveC + "/WINDOWS/Lumira.INI",
                           "[SelectedResults]\r\nNumEntries=1\r\nEntry1=" + dos + "\\deep.vlp\r\n");
    CMainView* view = StartList();
    ASSERT_NE(view, nullptr);
    Select(view, 4); // one run, hourly loads
    EXPECT_EQ(std::string(view->ResultsLine(0)), "Hourly Loads:   (Not Available)");
    EXPECT_EQ(view->GetAvailableFile(0), nullptr);
}

// Review Results reads the project list again each time: an unreadable
// project is told once in the run, and the others stay listed.
TEST_F(ReportList, AnUnreadableProjectIsToldOnceARunHoweverOftenTheListIsRead)
{
    reportdrive::WriteFile(driveC + "/VELORA/PROJECTS/GARBAGE/GARBAGE.VLP", std::string(2048, '\x9C'));
    program.AnswerMessageBox("is not a project file this program can read", IDOK);
    ASSERT_NE(StartList(), nullptr);
    for (int again = 0; again < 2; ++again) {
        frame->SendMessage(WM_NAVIGATE, 0, 0);
        program.PumpUntilIdle();
        EXPECT_EQ(ProjectList.GetCount(), 6) << "every project but the unreadable one";
    }
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{projectfiles::Told("c:\\velora\\projects\\garbage\\garbage.vlp",
                                                          "its version at line 1 is not a whole number")});
}

// Each kind of file in a project's place, as the results choices offer the
// projects: a project file is offered; a file of random bytes, a text of
// other words, an empty file and a project file cut short in its header are
// left out, and each is told with what is wrong.
TEST_F(ReportList, OnlyProjectFilesAreOfferedAndEveryOtherFileIsToldWithWhatIsWrong)
{
    std::vector<std::string> offered, told, suffixes;
    for (const projectfiles::File& file : projectfiles::Files) {
        const std::string name = projectfiles::LowerName(file);
        reportdrive::WriteFile(driveC + "/VELORA/PROJECTS/" + file.name + "/" + file.name + ".VLP",
                               projectfiles::Bytes(file));
        suffixes.push_back(" (" + name + ")");
        if (file.title) {
            offered.push_back(file.title + suffixes.back());
            continue;
        }
        told.push_back(projectfiles::Told("c:\\velora\\projects\\" + name + "\\" + name + ".vlp", file.why));
        program.AnswerMessageBox("is not a project file this program can read", IDOK);
    }
    CMainView* view = StartList();
    ASSERT_NE(view, nullptr);
    Select(view, 1); // a run's results first
    // The choice's entries that are the table's files.
    std::vector<std::string> entries;
    CZRComboBox& choice = view->FileChoice(0);
    for (int i = 0; i < choice.GetCount(); ++i) {
        CString text;
        choice.GetLBText(i, text);
        const std::string entry(text);
        for (const std::string& suffix : suffixes)
            if (entry.size() > suffix.size() &&
                entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
                entries.push_back(entry);
    }
    EXPECT_EQ(entries, offered);
    std::vector<std::string> shown = BoxTexts();
    std::sort(shown.begin(), shown.end());
    std::sort(told.begin(), told.end());
    EXPECT_EQ(shown, told);
}

// The viewer that VELORA starts beside it tells nothing of the files its
// project list leaves out, which VELORA's open dialog tells; on its own it
// tells them.
TEST_F(ReportList, OnlyAViewerStartedOnItsOwnTellsTheFilesItLeavesOut)
{
    reportdrive::WriteFile(driveC + "/VELORA/PROJECTS/GARBAGE/GARBAGE.VLP", std::string(2048, '\x9C'));
    const struct {
        const char* commandLine;
        size_t told;
    } starts[] = {{"/VL", 0}, {"", 1}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.commandLine);
        if (start.told)
            program.AnswerMessageBox("is not a project file this program can read", IDOK);
        ASSERT_TRUE(Start(start.commandLine));
        // Review Results reads the list again.
        frame->SendMessage(WM_NAVIGATE, 0, 0);
        program.PumpUntilIdle();
        EXPECT_EQ(ProjectList.GetCount(), 6) << "every project but the one that is none";
        EXPECT_EQ(program.MessageBoxesShown().size(), start.told);
        Stop();
        ResetViewerState();
    }
}

TEST_F(ReportList, AMissingReportFolderGivesAnEmptyListAndAnUnreadableProjectIsReported)
{
    ASSERT_TRUE(WritePrivateProfileString("paths", "ReportPath", "C:\\VELORA\\NOREPORTS\\",
                                          "C:\\VELORA\\LUMIRA.INI"));
    // A project file that is no project file: reported with its path, and
    // the scan goes on to the others.
    reportdrive::WriteFile(driveC + "/VELORA/PROJECTS/GOLDEN/BAD/BAD.VLP", "not a project,\r\n");
    // A folder that links back to its ancestor ends the scan there.
    fs::create_directory_symlink(driveC + "/VELORA/PROJECTS/GOLDEN",
                                 driveC + "/VELORA/PROJECTS/GOLDEN/V1/LOOP");
    auto before = Snapshot();
    program.AnswerMessageBox("is not a project file this program can read", IDOK);
    CMainView* view = StartList();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ReportList().GetCount(), 0);
    EXPECT_EQ(view->GetSelectedReport(), nullptr);
    for (int slot = 0; slot < FileChoiceCount; ++slot)
        EXPECT_FALSE(view->FileChoice(slot).IsWindowVisible());
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{projectfiles::Told("c:\\velora\\projects\\golden\\bad\\bad.vlp",
                                                          "its version at line 1 is not a whole number")});
    EXPECT_EQ(ProjectList.GetCount(), 6) << "every project but the bad one, each once";
    EXPECT_EQ(Snapshot(), before);
}
