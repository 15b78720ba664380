// The project and weather lists the viewer scans, and the merge of VELORA's
// recent runs into the choices the viewer remembers in Lumira.INI.
#include "files/resultslists.h"
#include "base/viewerstate.h"
#include "reportdrive.h"
#include "shell/lumiraapp.h"

#include "harness/headless.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for the list and merge tests. ProjectList and WeatherList are globals that every test
// shares. TearDown empties both and resets the viewer state so that entries added by one test
// never reach the next.
class ResultsLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        driveC = program.Drives().DriveC();
        // Drive C is prepared before anything reads a list or Lumira.INI, so each test starts from
        // the same folders and files.
        reportdrive::Prepare(driveC);
    }
    void TearDown() override
    {
        ProjectList.RemoveAll();
        WeatherList.RemoveAll();
        ResetViewerState();
    }
    // Entries are numbered from 1, so a count of 2 reads Entry1 and Entry2. An entry that comes
    // back empty is kept as an empty string, so a gap left inside the count shows up when the
    // vectors are compared.
    static std::vector<std::string> Entries(const char* section)
    {
        std::vector<std::string> entries;
        for (int n = 1, count = GetExchangeInt(section, "NumEntries"); n <= count; ++n)
            entries.emplace_back(GetExchangeEntry(section, n));
        return entries;
    }
    // Builds a list element by hand instead of scanning disk. The merge test reads m_timeFile as
    // the project's age, and a title given out of time order separates the title sort from the
    // newest-first order.
    static void AddProject(const char* path, int32_t fileTime, const char* title = "P")
    {
        auto* element = new CProjectListElement;
        element->m_strPath = path;
        element->m_strTitle = title;
        element->m_timeFile = fileTime;
        ProjectList.AddTail(element);
    }
    // Replaces the whole exchange file, so each case sees only the sections its text names.
    void SetExchange(const std::string& text)
    {
        reportdrive::WriteFile(driveC + "/WINDOWS/Lumira.INI", text);
    }

    harness::HeadlessProgram program;
    std::string driveC;
};

} // namespace

// Load scans below the project root. The created time is checked exactly, but the file time only
// as later than 1700000000, because it comes from the prepared files rather than from their
// contents.
TEST_F(ResultsLists, TheProjectListReadsVeloraProjectFilesOfEveryVersionBelowTheRoot)
{
    ProjectList.Load();
    struct Expected {
        const char* path;
        const char* title;
        int32_t created;
    };
    // By title (lstrcmp), equal titles in scan order; LOOSE.VLP in the root
    // is not listed.
    const Expected expected[] = {
        {reportdrive::Sample, "(Sample) Office Building", 1767225600},
        {"c:\\velora\\projects\\golden\\settings.vlp", "Small 'Office' Building", 1700000000},
        {reportdrive::Version1, "Small 'Office' Building", 1700000000},
        {reportdrive::Version2, "Small 'Office' Building", 1700000000},
        {"c:\\velora\\projects\\golden\\v3\\version3.vlp", "Small 'Office' Building", 1700000000},
        {"c:\\velora\\projects\\golden\\v5\\version5.vlp", "Small 'Office' Building", 1700000000},
    };
    ASSERT_EQ(ProjectList.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        CProjectListElement* element = ProjectList.GetElement(i);
        EXPECT_STREQ(element->m_strPath, expected[i].path);
        EXPECT_STREQ(element->m_strTitle, expected[i].title);
        EXPECT_EQ(element->m_timeCreation, expected[i].created) << expected[i].path;
        EXPECT_GT(element->m_timeFile, 1700000000);
    }
    // The buffer is 260 characters, the Windows path limit; the check is that Load leaves the
    // project root as the current folder.
    char current[260] = {};
    _getcwd(current, sizeof current);
    EXPECT_STREQ(current, "C:\\VELORA\\PROJECTS") << "the project root stays current";
}

// The roots are written without a trailing backslash. With ProjectListSort 1 the Sample, created
// at 1767225600, comes before the five created at 1700000000.
TEST_F(ResultsLists, RootFoldersWithOrWithoutTheirBackslashAndTheSortModes)
{
    ASSERT_TRUE(WritePrivateProfileString("paths", "ProjectPath", "C:\\VELORA\\PROJECTS", ReviewIniPath()));
    ASSERT_TRUE(WritePrivateProfileString("paths", "weatherPath", "C:\\VELORA\\WEATHER", ReviewIniPath()));
    ASSERT_TRUE(WritePrivateProfileString("options", "ProjectListSort", "1", ReviewIniPath()));
    ProjectList.Load();
    ASSERT_EQ(ProjectList.GetCount(), 6) << "the folder named, not one a character short";
    EXPECT_STREQ(ProjectList.GetElement(0)->m_strPath, reportdrive::Sample) << "sort 1: created last first";
    // Weather files are listed by their path relative to the root, so EUROPE\PARIS.BIN is first,
    // USA\CHICAGO.BIN is at index 1 and USA\DENVER.BIN is last.
    WeatherList.Build();
    ASSERT_EQ(WeatherList.GetCount(), 3);
    EXPECT_STREQ(WeatherList.GetElement(0)->m_strRelative, "EUROPE\\PARIS.BIN");
    EXPECT_STREQ(WeatherList.GetElement(2)->m_strRelative, "USA\\DENVER.BIN");
    EXPECT_STREQ(WeatherList.GetElement(2)->m_strFull, "C:\\VELORA\\WEATHER\\USA\\DENVER.BIN");
    CString path;
    EXPECT_TRUE(WeatherList.GetFilePath(1, path));
    EXPECT_STREQ(path, reportdrive::Chicago);
}

// A stored path without a drive is joined to the root with a backslash, while one naming a drive
// is used as it is. Either way the answer is 1 only if the file exists. Index 4, past the four
// elements, and index -1 both give 0, as do the missing file and the empty path.
TEST_F(ResultsLists, APathIsTakenBelowItsRootUnlessItNamesADriveAndMustExist)
{
    AddProject("golden\\v1\\version1.vlp", 0);
    AddProject("c:\\velora\\projects\\sample\\sample.vlp", 0);
    AddProject("c:\\velora\\projects\\gone\\gone.vlp", 0);
    AddProject("", 0);
    CString path;
    EXPECT_EQ(ProjectList.GetProjectPath(0, path), 1);
    EXPECT_STREQ(path, "C:\\VELORA\\PROJECTS\\golden\\v1\\version1.vlp");
    EXPECT_EQ(ProjectList.GetProjectPath(1, path), 1);
    EXPECT_STREQ(path, reportdrive::Sample);
    EXPECT_EQ(ProjectList.GetProjectPath(2, path), 0);
    EXPECT_EQ(ProjectList.GetProjectPath(3, path), 0);
    EXPECT_EQ(ProjectList.GetProjectPath(4, path), 0);
    EXPECT_EQ(ProjectList.GetProjectPath(-1, path), 0);
}

// Case one traced: the new runs new and second come first, and C:\P\SECOND.VLP is not repeated.
// Then old is added, then the listed projects by file time, 300, 200 and 100, which fills the cap
// of 6. On the weather side, b.bin from SelectedWeather is kept even though it equals a recent
// run, and the three weather files follow.
TEST_F(ResultsLists, TheMergePutsNewRunsFirstThenEarlierChoicesThenTheNewestProjects)
{
    struct Case {
        const char* what;
        std::string ini;
        int cap;
        std::vector<std::string> results;
        std::vector<std::string> weather;
    };
    const std::string recent = "[RecentResults]\r\nNumRecentResults=2\r\nNewEntries=2\r\n"
                               "Entry1=c:\\p\\new.vlp\r\nEntry2=c:\\p\\second.vlp\r\n"
                               "[RecentWeather]\r\nEntry1=c:\\w\\a.bin\r\nEntry2=c:\\w\\b.bin\r\n";
    const Case cases[] = {
        {"two new runs, the second already chosen before",
         recent + "[SelectedResults]\r\nNumEntries=2\r\nEntry1=C:\\P\\SECOND.VLP\r\nEntry2=c:\\p\\old.vlp\r\n"
                  "[SelectedWeather]\r\nNumEntries=1\r\nEntry1=c:\\w\\b.bin\r\n",
         6,
         {"c:\\p\\new.vlp", "c:\\p\\second.vlp", "c:\\p\\old.vlp", "c:\\p\\newest.vlp", "c:\\p\\middle.vlp",
          "c:\\p\\oldest.vlp"},
         {"c:\\w\\a.bin", "c:\\w\\b.bin", "c:\\w\\b.bin", "C:\\VELORA\\WEATHER\\EUROPE\\PARIS.BIN",
          "C:\\VELORA\\WEATHER\\USA\\CHICAGO.BIN", "C:\\VELORA\\WEATHER\\USA\\DENVER.BIN"}},
        {"the cap of [options] RecentResults",
         recent,
         2,
         {"c:\\p\\new.vlp", "c:\\p\\second.vlp"},
         {"c:\\w\\a.bin", "c:\\w\\b.bin"}},
        {"nothing new: the earlier choices and the lists",
         "[SelectedResults]\r\nNumEntries=1\r\nEntry1=c:\\p\\old.vlp\r\n",
         3,
         {"c:\\p\\old.vlp", "c:\\p\\newest.vlp", "c:\\p\\middle.vlp"},
         {"C:\\VELORA\\WEATHER\\EUROPE\\PARIS.BIN", "C:\\VELORA\\WEATHER\\USA\\CHICAGO.BIN",
          "C:\\VELORA\\WEATHER\\USA\\DENVER.BIN"}},
        {"empty entries are skipped, not carried",
         "[RecentResults]\r\nNewEntries=2\r\nEntry1=c:\\p\\new.vlp\r\n[RecentWeather]\r\nEntry2=c:\\w\\b."
         "bin\r\n"
         "[SelectedResults]\r\nNumEntries=3\r\nEntry1=c:\\p\\old.vlp\r\nEntry3=c:\\p\\third.vlp\r\n",
         4,
         {"c:\\p\\new.vlp", "c:\\p\\old.vlp", "c:\\p\\third.vlp", "c:\\p\\newest.vlp"},
         {"c:\\w\\b.bin", "C:\\VELORA\\WEATHER\\EUROPE\\PARIS.BIN", "C:\\VELORA\\WEATHER\\USA\\CHICAGO.BIN",
          "C:\\VELORA\\WEATHER\\USA\\DENVER.BIN"}},
    };
    // Built once, since every case fills the tail of SelectedWeather from the same three weather
    // files.
    WeatherList.Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectList.RemoveAll();
        ProjectList.m_nSortMode = CProjectList::byTitle;
        AddProject("c:\\p\\middle.vlp", 200, "A");
        AddProject("c:\\p\\oldest.vlp", 100, "B");
        AddProject("c:\\p\\newest.vlp", 300, "C");
        SetExchange(c.ini);
        ASSERT_TRUE(WritePrivateProfileString("options", "RecentResults", std::to_string(c.cap).c_str(),
                                              ReviewIniPath()));
        // The cap is read from [options] RecentResults in the review INI, so case two stops at two
        // entries on each side.
        MergeRecentEntries();
        EXPECT_EQ(Entries("SelectedResults"), c.results);
        EXPECT_EQ(Entries("SelectedWeather"), c.weather);
        // After a merge that completes, the runs are no longer new, so a second merge would not
        // put them first again.
        EXPECT_EQ(GetExchangeInt("RecentResults", "NewEntries"), 0);
        EXPECT_STREQ(ProjectList.GetElement(0)->m_strPath, "c:\\p\\middle.vlp")
            << "the list's own order is back";
    }
}

// A disk that fills while the choices are written: no count promises an
// entry that is not there, and VELORA's new runs stay new for the next merge.
TEST_F(ResultsLists, AFailedWriteLeavesNoCountAheadOfItsEntries)
{
    const std::string before = "[RecentResults]\r\nNumRecentResults=2\r\nNewEntries=2\r\n"
                               "Entry1=c:\\p\\new.vlp\r\nEntry2=c:\\p\\second.vlp\r\n"
                               "[SelectedResults]\r\nNumEntries=1\r\nEntry1=c:\\p\\old.vlp\r\n"
                               "[SelectedWeather]\r\nNumEntries=1\r\nEntry1=c:\\w\\old.bin\r\n";
    const struct {
        const char* what;
        void (*write)();
    } cases[] = {
        {"the merge", [] { MergeRecentEntries(); }},
        {"a saved report's files",
         [] {
             RememberSelectedFiles("c:\\r\\a.rpt", {"c:\\p\\a.vlp", "c:\\p\\b.vlp"}, {"c:\\w\\a.bin"});
         }},
    };
    // The cap is 6, large enough that any entry the merge or RememberSelectedFiles adds would make
    // the file longer than the limit.
    ASSERT_TRUE(WritePrivateProfileString("options", "RecentResults", "6", ReviewIniPath()));
    WeatherList.Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetExchange(before);
        {
            // A count keeps its length and fits; no entry does.
            harness::FileSizeLimit full(before.size());
            // The limit is the file's size before the write. Rewriting a count of the same digit
            // length still fits, but adding an entry line does not; the write runs inside the
            // scope, and the limit ends before the file is read back.
            c.write();
        }
        // Whatever count each section was left with, every entry up to that count must be present.
        for (const char* section : {"SelectedResults", "SelectedWeather"}) {
            const int count = GetExchangeInt(section, "NumEntries");
            for (int n = 1; n <= count; ++n)
                EXPECT_FALSE(GetExchangeEntry(section, n).IsEmpty()) << section << " entry " << n;
        }
        // The failed write left NewEntries at 2, so the next merge still puts these runs first.
        EXPECT_EQ(GetExchangeInt("RecentResults", "NewEntries"), 2);
    }
}
