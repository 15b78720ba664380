// The editor's project list on a drive of the test's own: projects in
// directories of their own at any depth are listed, files directly in the
// projects directory and unreadable files are not, and a directory linking
// to its ancestor is entered once.
#include "editorcore.h"
#include "projectlist.h"

#include "harness/messageboxes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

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

TEST_F(ProjectListLoad, AnUnreadableFileIsReportedAndSkipped)
{
    Project("PROJECTS/ONE/ONE.VLP", "One");
    scratch.Write("PROJECTS/BAD/BAD.VLP", "       4,\r\n\"Cut");
    harness::MessageBoxRecorder boxes;
    list.Load();
    EXPECT_EQ(Titles(), "One");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Unexpected Error Reading Project File: t:\\projects\\bad\\bad.vlp");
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
