// The results viewer beside the editor: started minimised when the editor
// finds none running and closed at exit only then, and the messages the
// editor takes from it (and from any other program). A stand-in of the
// viewer's window class plays the viewer.
#include "apphost.h"
#include "standinasks.h"

#include "base/inifile.h"
#include "base/messages.h"
#include "res/veloraids.h"
#include "run/runcalcdlg.h"

#include "harness/scratch.h"
#include "win/link.h"
#include "win/linkinternal.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using standin::WM_POKE; // the stand-in posts its list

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
    // With the dialog open, has the viewer post the editor each message, as
    // it posts its own (the editor left as an icon first when `iconic`).
    standin::Standing AskWhileOpen(HWND dialog, bool iconic,
                                   const std::vector<std::pair<UINT, WPARAM>>& messages)
    {
        return standin::AskWhileOpen(program, ViewerWindowClass, log, frame->m_hWnd, dialog, iconic,
                                     messages);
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

// The run periods Run Calculations lists.
std::vector<std::string> RunPeriods(HWND runCalculations)
{
    std::vector<std::string> periods;
    HWND list = GetDlgItem(runCalculations, static_cast<int>(RunPeriodListId));
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[256] = {};
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        periods.emplace_back(text);
    }
    return periods;
}

// What the viewer asks while a dialog or a box is open in the editor, sent
// by the stand-in as the viewer sends it (the editor brought forward, from
// an icon too, its last active pop-up raised, then the message posted):
// the dialog is in front and active, nothing under it changes and no
// second dialog opens.
// Once it has ended, a module move is carried out, the later of two,
// once: Run Calculations then shows the run periods as they were. The
// viewer's Exit is held by the frame until then, and the editor then asks
// to save the changed project and ends.
TEST_F(Viewer, WhatTheViewerAsksWaitsForADialogOrABoxOpenInTheEditor)
{
    ASSERT_TRUE(WriteIniString("paths", "defaultPath", "C:\\NOWHERE\\")); // Weather File Utilities says so
    constexpr int16_t Shown = 13;    // zone loads, the module shown when the dialog opens
    constexpr WPARAM AskedFirst = 6; // the floor, asked before the row's move
    constexpr WPARAM RunCalculations = 36;
    const struct {
        const char* what;
        const char* caption;
        UINT command; // 0: Edit > Project Data... from the menu
        int close;
    } dialogs[] = {
        {"Project Data", "Project Data", 0, IDCANCEL},
        {"a message box", "Weather File Utilities", ID_TOOLS_WEATHERUTILITIES, IDOK},
        {"the file dialog", "Open", ID_FILE_IMPORT, IDCANCEL},
    };
    const struct {
        const char* what;
        std::vector<std::pair<UINT, WPARAM>> posted; // by the viewer, in order
        WPARAM target;
        bool exits;
        bool iconic = false; // the editor left as an icon with the dialog open
    } asks[] = {
        {"the main menu", {{WM_NAVIGATE, AskedFirst}, {WM_NAVIGATE, 0}}, 0, false},
        {"Run Calculations",
         {{WM_NAVIGATE, AskedFirst}, {WM_NAVIGATE, RunCalculations}},
         RunCalculations,
         false},
        {"the floor view, the editor an icon",
         {{WM_NAVIGATE, RunCalculations}, {WM_NAVIGATE, 5}},
         5,
         false,
         true},
        {"the viewer's Exit", {{WM_COMMAND, ID_APP_EXIT}}, 0, true},
    };
    std::vector<std::string> periodsBefore;
    for (const auto& dialog : dialogs) {
        for (const auto& ask : asks) {
            SCOPED_TRACE(std::string(dialog.what) + ", " + ask.what);
            if (!frame) {
                ASSERT_NO_FATAL_FAILURE(StartOnSample());
                ASSERT_TRUE(LogHas("started")) << Log();
            }
            if (periodsBefore.empty()) {
                program.WhenWindowAppears("Run Calculations", [&](HWND run) {
                    periodsBefore = RunPeriods(run);
                    PostMessage(run, WM_COMMAND, IDCANCEL, 0);
                });
                frame->NavigateTo(static_cast<UINT>(RunCalculations));
                program.PumpUntilIdle();
                ASSERT_FALSE(periodsBefore.empty());
            }
            frame->NavigateTo(Shown);
            program.PumpUntilIdle();
            ASSERT_EQ(CurrentModuleState, Shown);
            CDocument* document = frame->GetActiveDocument();
            ASSERT_NE(document, nullptr);
            document->SetModifiedFlag(ask.exits);
            CView* view = frame->GetActiveView();
            HWND main = frame->m_hWnd;
            standin::Arrivals navigations(main, WM_NAVIGATE);

            HWND shown{};
            standin::Standing standing;
            bool askedMeanwhile = false;
            std::vector<std::pair<WPARAM, int>> navigatedMeanwhile;
            std::size_t boxes = 0;
            program.WhenWindowAppears(dialog.caption, [&](HWND window) {
                shown = window;
                boxes = program.MessageBoxesShown().size();
                ASSERT_NO_FATAL_FAILURE(standing = AskWhileOpen(window, ask.iconic, ask.posted));
                navigatedMeanwhile = navigations.All();
                EXPECT_EQ(CurrentModuleState, Shown) << "the module under the dialog";
                EXPECT_EQ(frame->GetActiveView(), view) << "the view under the dialog";
                EXPECT_TRUE(IsWindow(main));
                askedMeanwhile = program.MessageBoxesShown().size() != boxes;
                PostMessage(window, WM_COMMAND, dialog.close, 0);
            });
            bool runShown = false, runAfterTheDialog = false;
            std::vector<std::string> periods;
            if (ask.target == RunCalculations && !ask.exits)
                program.WhenWindowAppears("Run Calculations", [&](HWND run) {
                    runShown = true;
                    runAfterTheDialog = !IsWindow(shown);
                    periods = RunPeriods(run);
                    PostMessage(run, WM_COMMAND, IDCANCEL, 0);
                });
            if (ask.exits)
                program.AnswerMessageBox("Save Changes to sample.vlp?", IDNO);
            if (dialog.command)
                frame->PostMessage(WM_COMMAND, dialog.command);
            else {
                program.ChooseMenuItem("Project Data...");
                program.Post(main, WM_SYSCOMMAND, SC_KEYMENU, 'e');
            }
            program.PumpUntilIdle();

            ASSERT_TRUE(shown) << "the dialog showed";
            EXPECT_FALSE(IsWindow(shown)) << "and closed";
            EXPECT_EQ(standing.Wrong(), "");
            EXPECT_EQ(navigatedMeanwhile, (std::vector<std::pair<WPARAM, int>>{}))
                << "no move while the dialog showed";
            EXPECT_FALSE(askedMeanwhile) << "no question while the dialog showed";
            if (ask.exits) {
                EXPECT_FALSE(IsWindow(main)) << "the editor ends after the dialog";
                EXPECT_EQ(app->m_pMainWnd, nullptr);
                EXPECT_EQ(program.MessageBoxesShown().size(), boxes + 1) << "asked to save";
                EXPECT_EQ(app->ExitInstance(), 0);
                started = FALSE;
                Stop();
                EXPECT_TRUE(LogHas("closed")) << "the viewer it started closes with it";
                std::filesystem::remove(log);
                continue;
            }
            EXPECT_EQ(navigations.With(ask.target), std::vector<int>{0})
                << "the later move, once, after the dialog";
            EXPECT_EQ(navigations.With(ask.target == 5 ? RunCalculations : AskedFirst), std::vector<int>{})
                << "the earlier, replaced";
            if (ask.target == RunCalculations) {
                EXPECT_TRUE(runShown);
                EXPECT_TRUE(runAfterTheDialog) << "Run Calculations only once the dialog has gone";
                EXPECT_EQ(periods, periodsBefore) << "the run periods as they were";
            } else {
                EXPECT_EQ(CurrentModuleState, static_cast<int16_t>(ask.target));
            }
        }
    }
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
