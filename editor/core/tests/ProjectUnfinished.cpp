// What the project document does beyond its file that is not built yet: the
// recent files after a new project title. Each test states what a caller
// will see.
#include "inifile.h"
#include "veloradoc.h"

#include "harness/headless.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>


#include <string>

namespace {

class ProjectUnfinished : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.Drives().Map('T', scratch.Path());
        ASSERT_TRUE(AfxStartModules());
        std::string keys = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        ASSERT_EQ(LOADVYNKEYFILE(keys.c_str(), "VYNKEYS.DEF", nullptr), 1);
        ASSERT_EQ(TESSAROINITIALIZE(), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
        LoadTemplateDirectory();
        AbortProjectLoad = 0;
        scratch.Write("PROJ.VLP", harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) +
                                                        "/editor/core/tests/projects/SETTINGS.VLP"));
    }
    void TearDown() override
    {
        AbortProjectLoad = 0;
        AfxStopModules();
    }

    harness::TemporaryDirectory scratch;
    harness::HeadlessProgram program;
};

} // namespace

// A new project title re-applies the document's path, which puts the
// project at the head of the recent files.
TEST_F(ProjectUnfinished, DISABLED_ANewTitlePutsTheProjectAtTheHeadOfTheRecentFiles)
{
    CWinApp app{"VELORA"};
    app.LoadStdProfileSettings(4);
    CVeloraDoc doc;
    doc.m_strPathName = "T:\\PROJ.VLP";
    CString title = "Renamed";
    ASSERT_EQ(doc.SetProjectData(&title, 10), 1);
    ASSERT_FALSE(app.GetRecentFileList().empty());
    EXPECT_STREQ(app.GetRecentFileList().front(), "T:\\PROJ.VLP");
}
