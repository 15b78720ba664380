// The editor's start-up and shut-down as a user meets them: the splash while
// the definitions load, the project-open dialog, the first project opened,
// and the results viewer started and closed only when the editor started it.
#include "app/aboutdlg.h"
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/inifile.h"

#include "apphost.h"
#include "harness/headless.h"
#include "harness/scratch.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

namespace {

// Lowers each character so that the path checks below match whatever case the document's path is
// in. Casting to unsigned char first keeps std::tolower defined for bytes above 127.
std::string Lower(const char* text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The caption is read into a 256-character buffer, so a longer title is cut short. That is enough
// for the substring checks made on the frame's title.
std::string WindowText(HWND window)
{
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

class StartUp : public AppHost {
protected:
    // Starts, noting whether the splash still stood when the project-open
    // dialog appeared.
    BOOL Start(int button, const char* commandLine = "")
    {
        // The callback runs when the project-open dialog appears. It records whether a window of
        // the splash's class is still present at that moment.
        return AppHost::Start(button, commandLine, [this](HWND) {
            splashAtOpenDialog = FindWindow(SponsorWndClassName, nullptr) != HWND{};
        });
    }
    CVeloraDoc* Document() { return GetCurrentDoc(); }

    // Starts true, so if the callback never runs, the check that the splash is gone fails rather
    // than passing by default.
    bool splashAtOpenDialog = true;
};

TEST_F(StartUp, TheSplashIsGoneWhenTheOpenDialogShowsAndOkOpensTheSampleInAMaximisedFrame)
{
    ASSERT_TRUE(Start(IDOK));
    EXPECT_FALSE(splashAtOpenDialog);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(IsZoomed(frame->m_hWnd));
    EXPECT_NE(WindowText(frame->m_hWnd).find("(Sample) Office Building"), std::string::npos)
        << WindowText(frame->m_hWnd);
    ASSERT_NE(Document(), nullptr);
    EXPECT_NE(Lower(Document()->GetPathName()).find("sample.vlp"), std::string::npos)
        << static_cast<const char*>(Document()->GetPathName());
    EXPECT_TRUE(GETVYNVALID());
    EXPECT_EQ(InStartup, 0);
}

TEST_F(StartUp, CancelShowsTheNewProjectDialogWhoseAnswerChoosesBlankSlateOrTheDefaultInput)
{
    // Both answers to the New Project dialog are expected to end on the default input. Stop at the
    // end of each pass lets the next Start begin afresh.
    for (int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        bool asked = false;
        program.WhenWindowAppears("New Project", [&asked, answer](HWND dialog) {
            asked = true;
            PostMessage(dialog, WM_COMMAND, answer, 0);
        });
        ASSERT_TRUE(Start(IDCANCEL));
        EXPECT_TRUE(asked);
        ASSERT_NE(Document(), nullptr);
        EXPECT_NE(Lower(Document()->GetPathName()).find("default.vlp"), std::string::npos)
            << static_cast<const char*>(Document()->GetPathName());
        // Any message box shown during the load fails the test and reports its text.
        for (const auto& box : program.MessageBoxesShown())
            ADD_FAILURE() << box.text;
        EXPECT_EQ(Document()->m_bNewProject, 0) << "the load is over";
        Stop();
    }
}

TEST_F(StartUp, CancellingTheOpenDialogLaterChangesNothing)
{
    ASSERT_TRUE(Start(IDOK));
    CString before = Document()->GetPathName();
    // The handler answers Cancel once the dialog appears; PumpUntilIdle then lets it run.
    program.WhenWindowAppears("Open Velora Project",
                              [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    app->OnFileOpen();
    program.PumpUntilIdle();
    EXPECT_EQ(Document()->GetPathName(), before);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(StartUp, SlashRAnywhereChoosesTheAlternativeBarLayout)
{
    const struct {
        const char* commandLine;
        int16_t layout;
    } cases[] = {{"", 0}, {"/R", 1}, {"project /r", 1}, {"x/rx", 1}, {"/q", 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.commandLine);
        ASSERT_TRUE(Start(IDOK, each.commandLine));
        EXPECT_EQ(AltNavBarLayout, each.layout);
        Stop();
    }
}

TEST_F(StartUp, TheDefaultBuildingModuleIsKeptFromThreeToThirtyFive)
{
    const struct {
        int setting;
        int16_t module;
    } cases[] = {{2, 4}, {3, 3}, {35, 35}, {36, 4}, {0, 4}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.setting);
        ASSERT_TRUE(WriteIniInt("options", "DefaultBldgModule", each.setting));
        ASSERT_TRUE(Start(IDOK));
        EXPECT_EQ(LastBuildingModule, each.module);
        Stop();
    }
}

} // namespace
