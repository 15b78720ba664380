// The projects the installation ships, opened as the editor opens them from
// a copy of the installation: the sample heads the project list and loads
// without input errors, its file is what the editor itself writes, and the
// default project loads.
#include "app/veloradoc.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "editorcore.h"
#include "projectlist.h"

#include "harness/drives.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

class ShippedProjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.Map('T', scratch.Path());
        ASSERT_TRUE(AfxStartModules());
        ASSERT_NO_FATAL_FAILURE(velora::testing::LoadEmptyModel(treeCommands));
        LoadTemplateDirectory();
        // Any input error ends the load, so a load that goes on had none.
        ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", 4));
        AbortProjectLoad = 0;
    }
    void TearDown() override
    {
        AbortProjectLoad = 0;
        AfxStopModules();
    }
    std::string Installed(const std::string& path) const
    {
        return harness::ReadHostFile(drives.DriveC() + "/VELORA/" + path);
    }
    // Puts a project of the given title in a directory of its own below
    // the installation's projects directory.
    void AddProject(const std::string& directory, const std::string& title) const
    {
        std::string host = drives.DriveC() + "/VELORA/PROJECTS/" + directory;
        ASSERT_EQ(mkdir(host.c_str(), 0755), 0);
        harness::WriteHostFile(host + "/" + directory + ".VLP",
                               "       4,\r\n\"" + title + "\" ,0,\r\n\r\n\"\" ,\r\n");
    }

    harness::TestDrives drives;
    harness::TemporaryDirectory scratch;
    std::vector<LONG> treeCommands;
};

TEST_F(ShippedProjects, TheSampleHeadsTheListAndLoadsWithoutInputErrors)
{
    AddProject("ALPHA", "Alpha office");
    AddProject("FIRST", "1st floor study");
    CProjectList list;
    list.Load();
    ASSERT_EQ(list.GetCount(), 3);
    CString path;
    ASSERT_EQ(list.GetProjectPath(0, path), 1);
    EXPECT_STREQ(path, "c:\\velora\\projects\\sample\\sample.vlp");

    CVeloraDoc doc;
    harness::MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(path)) << boxes.Texts();
    EXPECT_EQ(AbortProjectLoad, 0) << "no input errors";
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    EXPECT_EQ(GETVYNVALID(), 1);
    EXPECT_EQ(GETVYNTREENUMNODES(), 6) << "two floors of two spaces";
    EXPECT_STREQ(doc.m_strInputFile, "SAMPLE.INP");
    EXPECT_STRCASEEQ(ProjectName, "SAMPLE");

    // Its weather file is one the installation has.
    CString weatherPath, extension;
    GetIniString(weatherPath, "paths", "WeatherPath");
    GetIniString(extension, "extensions", "WeatherExt");
    EXPECT_TRUE(FileExists(weatherPath + doc.m_strWeatherFile + extension)) << doc.m_strWeatherFile;
}

// Saved again unchanged, the sample's project file comes out byte for byte
// as shipped, so the shipped file holds exactly what the editor writes.
TEST_F(ShippedProjects, TheSampleFileIsWhatTheEditorWrites)
{
    CVeloraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.VLP"));
    doc.m_strInputDir = "T:\\";
    ASSERT_TRUE(doc.OnSaveDocument("T:\\SAMPLE.VLP"));
    EXPECT_EQ(scratch.Read("SAMPLE.VLP"), Installed("PROJECTS/SAMPLE/SAMPLE.VLP"));
}

TEST_F(ShippedProjects, TheDefaultProjectLoadsItsInputFile)
{
    CString directory, name, input;
    GetIniString(directory, "paths", "DefaultProjPath");
    GetIniString(name, "files", "defaultProject");
    GetIniString(input, "files", "defaultVYNInput");
    CVeloraDoc doc;
    harness::MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(directory + name)) << boxes.Texts();
    EXPECT_EQ(AbortProjectLoad, 0) << "no input errors";
    EXPECT_EQ(GETVYNVALID(), 1);
    EXPECT_STREQ(doc.m_strInputDir, directory);
    EXPECT_STREQ(doc.m_strInputFile, input);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
}
