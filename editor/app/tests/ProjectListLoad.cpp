// The editor's project list on a drive of the test's own: projects in
// directories of their own at any depth are listed, files directly in the
// projects directory and unreadable files are not (each noted once in a
// run, for the open dialog to tell), and a directory linking to its
// ancestor is entered once.
#include "app/projectopendlg.h"
#include "base/editorstate.h"
#include "editorcore.h"
#include "projectlist.h"

#include "harness/messageboxes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using velora::testing::SettingsTest;

namespace {

std::string ProjectText(const std::string& title, int created)
{
    return "       4,\r\n\"" + title + "\" ," + std::to_string(created) + ",\r\n\r\n\"\" ,\r\n";
}

} // namespace

class ProjectListLoad : public SettingsTest {
protected:
    void SetUp() override
    {
        WriteIni("[paths]\nProjectPath=T:\\PROJECTS\\\n");
        for (const char* directory :
             {"PROJECTS", "PROJECTS/ONE", "PROJECTS/TWO", "PROJECTS/TWO/DEEP", "PROJECTS/BAD"})
            mkdir((scratch.Path() + "/" + directory).c_str(), 0755);
    }
    // The next test is a new run of the program.
    void TearDown() override { ResetEditorState(); }
    void Project(const std::string& file, const std::string& title, int created = 0)
    {
        scratch.Write(file, ProjectText(title, created));
    }
    std::string Titles() const
    {
        std::string titles;
        for (int i = 0; i < list.GetCount(); ++i)
            titles += (i ? "|" : "") + std::string(list.GetElement(i)->m_strTitle);
        return titles;
    }

    CProjectList list;
};

TEST_F(ProjectListLoad, ListsProjectsInDirectoriesOfTheirOwnAtAnyDepth)
{
    Project("PROJECTS/TOP.VLP", "Top");
    Project("PROJECTS/ONE/ONE.VLP", "Beta", 200);
    Project("PROJECTS/TWO/DEEP/DEEP.VLP", "Alpha", 100);
    Project("PROJECTS/TWO/SAME.VLP", "Beta", 50);
    list.Load();
    EXPECT_EQ(Titles(), "Alpha|Beta|Beta") << "ties keep scan order";
    EXPECT_STREQ(list.GetElement(0)->m_strPath, "t:\\projects\\two\\deep\\deep.vlp");
    EXPECT_EQ(list.GetElement(0)->m_timeCreation, 100);
    EXPECT_GT(list.GetElement(0)->m_timeFile, 0);
    EXPECT_STREQ(list.GetElement(1)->m_strPath, "t:\\projects\\one\\one.vlp");
    CString path;
    EXPECT_EQ(list.GetProjectPath(0, path), 1);
    EXPECT_STREQ(path, "t:\\projects\\two\\deep\\deep.vlp");
    EXPECT_EQ(list.GetProjectPath(3, path), 0);
    EXPECT_EQ(list.GetProjectPath(-1, path), 0);
    unlink((scratch.Path() + "/PROJECTS/ONE/ONE.VLP").c_str());
    EXPECT_EQ(list.GetProjectPath(1, path), 0) << "the file has gone";
}

// The list is built at the start and at every File Open: a file that stays
// unreadable is noted the first time only, one found unreadable later
// once too, and a new run notes them again.
TEST_F(ProjectListLoad, AnUnreadableFileIsReportedOncePerRunAndSkipped)
{
    Project("PROJECTS/ONE/ONE.VLP", "One");
    Project("PROJECTS/TWO/TWO.VLP", "Two");
    scratch.Write("PROJECTS/BAD/BAD.VLP", "       4,\r\n\"Cut");
    auto told = [](const std::string& path, const std::string& why) {
        return "The file " + path + " is not a project file this program can read (" + why +
               "); it is left out of the list of projects.";
    };
    const std::string bad = told("t:\\projects\\bad\\bad.vlp", "it ends at line 2, within its title");
    const std::string one = told("t:\\projects\\one\\one.vlp", "it ends at line 1, before its title");
    using Texts = std::vector<std::string>;
    // The load itself shows no box: what it found waits for the open dialog.
    auto load = [this] {
        harness::MessageBoxRecorder boxes;
        list.Load();
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
        Texts texts;
        for (const CString& notice : TakeUnreadableProjectNotices())
            texts.emplace_back(notice);
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    EXPECT_EQ(load(), Texts{bad});
    EXPECT_EQ(Titles(), "One|Two");
    EXPECT_EQ(load(), Texts{});
    EXPECT_EQ(Titles(), "One|Two");

    scratch.Write("PROJECTS/ONE/ONE.VLP", "       4,\r\n");
    EXPECT_EQ(load(), Texts{one}) << "damaged since";
    EXPECT_EQ(Titles(), "Two");
    EXPECT_EQ(load(), Texts{});

    ResetEditorState();
    EXPECT_EQ(load(), (Texts{bad, one}));
    EXPECT_EQ(Titles(), "Two");
}

TEST_F(ProjectListLoad, ADirectoryLinkingToItsAncestorIsEnteredOnce)
{
    Project("PROJECTS/ONE/ONE.VLP", "One");
    ASSERT_EQ(symlink("..", (scratch.Path() + "/PROJECTS/ONE/LOOP").c_str()), 0);
    list.Load();
    EXPECT_EQ(Titles(), "One");
}

TEST_F(ProjectListLoad, WithoutAProjectsDirectoryTheListIsEmpty)
{
    Project("PROJECTS/ONE/ONE.VLP", "One");
    WriteIni("[paths]\nProjectPath=\n");
    list.Load();
    EXPECT_EQ(list.GetCount(), 0);
}
