// What the project document does beyond its file that is not built yet:
// the input-error notice, the Save As dialogs and the recent files after a
// new project title. Each test states what a caller will see.
#include "inifile.h"
#include "veloradoc.h"

#include "harness/headless.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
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

    // Answers the next modal dialog with its default button, keeping its title.
    void AnswerWithTheDefaultButton(std::string& title)
    {
        program.WhenIdle([&title] {
            HWND dialog = GetActiveWindow();
            char text[128] = {};
            GetWindowText(dialog, text, sizeof text);
            title = text;
            WORD id = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
            PostMessage(dialog, WM_COMMAND, id, 0);
        });
    }

    harness::TemporaryDirectory scratch;
    harness::HeadlessProgram program;
};

} // namespace

// The notice names the errors (or the missing input file) and its default
// button decides: Continue goes on, Exit stops the load.
TEST_F(ProjectUnfinished, DISABLED_TheInputErrorNoticeAsksWithItsDefaultButton)
{
    struct Case {
        int action;
        bool inputMissing;
        const char* title;
        int16_t aborted;
    };
    const Case cases[] = {
        {2, false, "VYN Error(s)", 0},
        {3, false, "VYN Error(s)", 1},
        {2, true, "VYN Input File Not Found", 0},
    };
    for (const Case& c : cases) {
        std::remove((scratch.Path() + "/PROJ.INP").c_str());
        if (!c.inputMissing)
            scratch.Write("PROJ.INP", "NOT-A-COMMAND\n   NOR = A-KEYWORD\n   ..\n");
        ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", c.action));
        AbortProjectLoad = 0;
        std::string title;
        AnswerWithTheDefaultButton(title);
        CVeloraDoc doc;
        doc.m_bNewProject = 1;
        doc.OnOpenDocument("T:\\PROJ.VLP");
        EXPECT_EQ(title, c.title) << c.action;
        EXPECT_EQ(AbortProjectLoad, c.aborted) << c.action;
    }
}

// Save As shows its dialog (the screen-defined one first when there is one).
TEST_F(ProjectUnfinished, DISABLED_SaveAsShowsItsDialog)
{
    std::string title;
    AnswerWithTheDefaultButton(title);
    CVeloraDoc doc;
    doc.OnFileSaveAs();
    EXPECT_NE(title.find("Save"), std::string::npos) << title;
}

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
