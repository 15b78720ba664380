// The results viewer beside the editor: started minimised when the editor
// finds none running and closed at exit only then, and the messages the
// editor takes from it (and from any other program). A stand-in of the
// viewer's window class plays the viewer.
#include "apphost.h"

#include "base/inifile.h"

#include "harness/scratch.h"
#include "win/link.h"
#include "win/linkinternal.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr UINT WM_POKE = WM_USER + 1; // the stand-in posts its list

class Viewer : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        log = program.Drives().DriveC() + "/VIEWER.LOG";
        ::setenv("VIEWPEER_LOG", log.c_str(), 1);
        // The stand-in as LUMIRA.EXE in a directory of its own; a link, so
        // that it finds its libraries where it was built.
        fs::create_directories(program.Drives().DriveC() + "/VIEWER");
        fs::create_symlink(harness::ImageDirectory() + "/VELORA/VIEWPEER.EXE",
                           program.Drives().DriveC() + "/VIEWER/LUMIRA.EXE");
        ASSERT_TRUE(WriteIniString("paths", "LUMIRAPath", "C:\\VIEWER\\"));
        previousLog =
            programlink::internal::SetLogHandler([this](const std::string& line) { linkLog += line + "\n"; });
    }
    void TearDown() override
    {
        AppHost::TearDown();
        programlink::internal::SetLogHandler(std::move(previousLog));
        ::unsetenv("VIEWPEER_LOG");
        ::unsetenv("VIEWPEER_POST");
    }

    std::string Log() const { return harness::ReadHostFile(log); }
    bool LogHas(const std::string& line)
    {
        return program.PumpUntil([&] { return Log().find(line) != std::string::npos; });
    }
    // Pokes the viewer and waits until it has heard: whatever was posted to
    // it before has arrived.
    void Poke()
    {
        HWND viewer = FindWindow(ViewerWindowClass, nullptr);
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(PostMessage(viewer, WM_POKE, 0, 0));
        ASSERT_TRUE(LogHas("poked")) << Log();
    }

    std::string log;
    std::string linkLog;
    programlink::internal::LogHandler previousLog;
};

TEST_F(Viewer, NoneRunningIsStartedMinimisedWithoutTheFocusAndClosedAtExit)
{
    const struct {
        const char* path;
        const char* fallback;
    } cases[] = {{"C:\\VIEWER\\", ""}, {"", "C:\\VIEWER\\"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path);
        fs::remove(log);
        ASSERT_TRUE(WriteIniString("paths", "LUMIRAPath", each.path));
        ASSERT_TRUE(WriteIniString("paths", "default", each.fallback));
        ASSERT_TRUE(Start());
        EXPECT_GE(ViewerStartResult, 32u);
        ASSERT_TRUE(LogHas("started")) << Log();
        EXPECT_NE(Log().find("started /VL iconic=1 active=0"), std::string::npos) << Log();
        Stop();
        EXPECT_TRUE(LogHas("closed")) << Log();
    }
}

TEST_F(Viewer, OneRunningIsNeitherStartedAgainNorClosedAtExit)
{
    ASSERT_GE(WinExec("C:\\VIEWER\\LUMIRA.EXE", SW_SHOWNORMAL), 32u);
    ASSERT_TRUE(LogHas("started")) << Log();
    ASSERT_TRUE(Start());
    EXPECT_EQ(ViewerStartResult, 0u);
    Stop();
    Poke();
    EXPECT_EQ(Log(), "started  iconic=0 active=1\npoked\n") << "one start, no close";
    PostMessage(FindWindow(ViewerWindowClass, nullptr), WM_CLOSE, 0, 0);
}

TEST_F(Viewer, OtherProgramsReachTheEditorOnlyWithModuleMovesAndTheViewersExit)
{
    // Posted by the viewer in this order: a move beyond the last module, File
    // New, a move to the main menu, then Exit, which closes the main window.
    ::setenv("VIEWPEER_POST", "0x8005:40,0x0111:57600,0x8005:0,0x0111:57665", 1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(LogHas("started")) << Log();
    Poke();
    EXPECT_TRUE(program.PumpUntil([this] { return app->m_pMainWnd == nullptr; })) << "Exit arrived";
    EXPECT_NE(linkLog.find("dropped message 0x8005 (wParam 40,"), std::string::npos) << linkLog;
    EXPECT_NE(linkLog.find("dropped message 0x0111 (wParam 57600,"), std::string::npos) << linkLog;
    EXPECT_EQ(linkLog.find("wParam 0,"), std::string::npos) << linkLog;
    EXPECT_EQ(linkLog.find("wParam 57665,"), std::string::npos) << linkLog;
}

} // namespace

namespace {

TEST_F(Viewer, TheViewersModuleMoveNavigatesTheEditor)
{
    ::setenv("VIEWPEER_POST", "0x8005:5", 1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(LogHas("started")) << Log();
    Poke();
    EXPECT_TRUE(program.PumpUntil([] { return CurrentModuleState == 5; })) << CurrentModuleState;
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

} // namespace

namespace {

using InstalledViewer = AppHost;

TEST_F(InstalledViewer, AnEditorTestThatDoesNotAskForTheViewerLeavesItAlone)
{
    ASSERT_TRUE(fs::exists(program.Drives().DriveC() + "/VELORA/LUMIRA.EXE"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(ViewerStartResult, 0u);
    Stop();
    EXPECT_FALSE(FindWindow(ViewerWindowClass, nullptr));
}

} // namespace
