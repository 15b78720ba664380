// File Exit: the main window closes after its project's save prompt and the
// shut-down releases the model; an exit a failed load asked for that the user
// refuses leaves the editor working. Beside the real viewer, either
// program's Exit ends both or, refused, leaves both as they were.
#include "apphost.h"
#include "commands/navigation.h"
#include "screens/kapbuttons.h"

#include "tessaro/tessaro.h"

#include "win/filesystem.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Exit : public AppHost {};

TEST_F(Exit, ExitClosesTheMainWindowAndTheShutDownReleasesTheModel)
{
    ASSERT_TRUE(Start());
    program.ChooseMenuItem("Exit");
    program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'f');
    program.PumpUntilIdle();
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(program.QuitCode().has_value());
    EXPECT_EQ(app->ExitInstance(), 0);
    started = FALSE;
    EXPECT_EQ(IMPORTQENVYNINPUTFILE(0), -1) << "the model is released";
}

TEST_F(Exit, AnExitAskedForByAFailedLoadAndRefusedLeavesTheEditorWorking)
{
    ASSERT_TRUE(Start());
    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_NE(document, nullptr);
    document->SetModifiedFlag(TRUE);
    AbortProjectLoad = 1;
    program.AnswerMessageBox("", IDCANCEL);
    program.Post(frame->m_hWnd, WM_COMMAND, ID_APP_EXIT);
    program.PumpUntilIdle();
    ASSERT_NE(app->m_pMainWnd, nullptr) << "the save prompt was cancelled";
    EXPECT_EQ(AbortProjectLoad, 0);

    // File New asks again whether to start from a blank slate.
    document->SetModifiedFlag(FALSE);
    bool asked = false;
    program.WhenWindowAppears("New Project", [&asked](HWND dialog) {
        asked = true;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    program.PumpUntilIdle();
    EXPECT_TRUE(asked);
}

// A cancelled Save As of the default project stops what was closing it:
// Exit, File New, File Open and File Close each leave the editor running with
// the project, its changes and its model as they were.
TEST_F(Exit, ACancelledSaveAsOfTheDefaultProjectKeepsTheEditorAndTheModel)
{
    program.WhenWindowAppears("New Project",
                              [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    ASSERT_TRUE(Start(IDCANCEL));
    ASSERT_NE(frame, nullptr);
    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_NE(document, nullptr);
    const CString path = document->GetPathName();
    ASSERT_EQ(path.CompareNoCase("C:\\VELORA\\DEFAULT\\DEFAULT.VLP"), 0) << path;
    // The default model's run period stands for the model: File New and
    // Close start a blank slate, Open reads another project.
    auto runPeriods = [] { return GETNUMVYNCOMMANDOCCURENCES(CommandIndexOf("RUN-PERIOD")); };
    ASSERT_EQ(runPeriods(), 1);
    document->m_strProjectTitle = "Kept";

    auto press = [](int button) {
        return [button](HWND dialog) { PostMessage(dialog, WM_COMMAND, button, 0); };
    };
    const struct {
        const char* name;
        UINT command;
        const char* before; // a dialog the command shows first, answered OK
    } commands[] = {
        {"Exit", ID_APP_EXIT, nullptr},
        {"New", ID_FILE_NEW, "New Project"},
        {"Open", ID_FILE_OPEN, "Open Velora Project"},
        {"Close", ID_FILE_CLOSE, nullptr},
    };
    for (const auto& each : commands) {
        SCOPED_TRACE(each.name);
        document->SetModifiedFlag(TRUE);
        if (each.before)
            program.WhenWindowAppears(each.before, press(IDOK));
        program.AnswerMessageBox("Save Changes", IDYES);
        program.AnswerMessageBox("Cannot overwrite Default Project", IDYES);
        program.WhenWindowAppears("Project Data - Save As", press(IDOK));
        program.WhenWindowAppears("Save Project As", press(IDCANCEL));
        if (each.command == ID_FILE_OPEN)
            program.WhenWindowAppears("Open Velora Project", press(IDCANCEL)); // it stays when nothing opened
        program.Post(frame->m_hWnd, WM_COMMAND, each.command);
        program.PumpUntilIdle();

        ASSERT_EQ(app->m_pMainWnd, frame);
        ASSERT_TRUE(IsWindow(frame->m_hWnd));
        ASSERT_EQ(GetCurrentDoc(), document);
        EXPECT_TRUE(document->IsModified());
        EXPECT_STREQ(document->GetPathName(), path);
        EXPECT_STREQ(document->m_strProjectTitle, "Kept");
        EXPECT_EQ(runPeriods(), 1) << "the model is kept";
    }
    EXPECT_FALSE(program.QuitCode().has_value());
    document->SetModifiedFlag(FALSE);
}

// File Close puts the default project, a blank slate, in place of the one
// open; the frame and the editor stay.
TEST_F(Exit, FileCloseOpensTheDefaultProject)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(GetCurrentDoc(), nullptr);
    ASSERT_NE(GetCurrentDoc()->GetPathName().CompareNoCase("C:\\VELORA\\DEFAULT\\DEFAULT.VLP"), 0);
    ASSERT_GT(GETVYNTREENUMNODES(), 0);
    program.Post(frame->m_hWnd, WM_COMMAND, ID_FILE_CLOSE);
    program.PumpUntilIdle();
    ASSERT_EQ(app->m_pMainWnd, frame);
    EXPECT_TRUE(IsWindow(frame->m_hWnd));
    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName().CompareNoCase("C:\\VELORA\\DEFAULT\\DEFAULT.VLP"), 0)
        << document->GetPathName();
    EXPECT_EQ(GETVYNTREENUMNODES(), 0) << "a blank slate";
    EXPECT_FALSE(program.QuitCode().has_value());
}

// A close that comes while a dialog or a prompt is up: the host window's
// close button is the dialog's or the prompt's own close box (Cancel), and
// an Exit another program posts waits until the dialog has ended. The
// editor runs on meanwhile and ends cleanly afterwards, by the next host
// close or by the Exit that waited.
TEST_F(Exit, ACloseDuringADialogOrAPromptWaitsForIt)
{
    enum class Close { Host, PeerExit };
    const struct {
        Close close;
        const char* shown;
        int confirm; // [options] ConfirmExistence
        UINT command;
    } cases[] = {
        {Close::Host, "Run Calculations", 0, 254},
        {Close::PeerExit, "Run Calculations", 0, 254},
        {Close::Host, "Velora Navigation", 1, 286},
        {Close::PeerExit, "Velora Navigation", 1, 286},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + (c.close == Close::Host ? " host close" : " peer's Exit"));
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", c.confirm));
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        GetCurrentDoc()->SetModifiedFlag(FALSE);
        CurrentModuleState = 0;
        HWND main = frame->m_hWnd;
        bool runningMeanwhile = false;
        program.WhenWindowAppears(c.shown, [&](HWND) {
            if (c.close == Close::Host)
                program.CloseHost();
            else
                PostMessage(main, WM_COMMAND, ID_APP_EXIT, 0);
        });
        if (c.close == Close::PeerExit)
            program.WhenWindowAppears(c.shown, [&](HWND shown) {
                runningMeanwhile = IsWindow(main) && app->m_pMainWnd == frame;
                PostMessage(shown, WM_COMMAND, IDCANCEL, 0);
            });
        frame->SendMessage(WM_COMMAND, c.command);
        if (c.close == Close::Host) {
            EXPECT_FALSE(FindWindow(nullptr, c.shown)) << "the dialog closed";
            runningMeanwhile = IsWindow(main) && app->m_pMainWnd == frame;
            program.PumpUntilIdle();
            EXPECT_TRUE(IsWindow(main));
            program.CloseHost();
        }
        program.PumpUntilIdle();
        EXPECT_TRUE(runningMeanwhile);
        EXPECT_FALSE(IsWindow(main));
        EXPECT_EQ(app->m_pMainWnd, nullptr);
        EXPECT_EQ(app->ExitInstance(), 0);
        started = FALSE;
        Stop();
    }
}

// A frame destroyed from under the Run Calculations dialog or the
// navigation prompt (by anything but a close, which waits) is not touched
// once they return.
TEST_F(Exit, AFrameDestroyedUnderADialogOrAPromptIsNotTouchedAfterwards)
{
    const struct {
        const char* shown;
        int confirm;
        UINT command;
    } cases[] = {{"Run Calculations", 0, 254}, {"Velora Navigation", 1, 286}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", c.confirm));
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        CurrentModuleState = 0;
        CDocument* document = GetCurrentDoc();
        HWND main = frame->m_hWnd;
        program.WhenWindowAppears(c.shown, [main](HWND) { DestroyWindow(main); });
        ::SendMessage(main, WM_COMMAND, c.command, 0);
        program.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(main));
        EXPECT_EQ(app->m_pMainWnd, nullptr);
        document->OnCloseDocument(); // its frame went without it
        EXPECT_EQ(app->ExitInstance(), 0);
        started = FALSE;
        Stop();
    }
}

// The editor beside the real viewer, which it started: the person has
// looked at the results (Review Results, from the floor view) and exits,
// by the editor's File Exit, by closing its window or by the viewer's Exit,
// which posts the editor its Exit command. The project's save prompt
// decides: Yes and No end both programs, the project saved or as it was on
// disk; Cancel leaves both running and the editor's module bar marking the
// screen it shows. (The viewer's own question about its report is the
// viewer's tests'.)
class ExitBesideTheViewer : public RealViewerHost {
protected:
    // The targets of the module bar's buttons shown pressed.
    std::vector<int16_t> ModuleBarPressed()
    {
        frame->m_wndNavBar.OnUpdateCmdUI(frame, TRUE);
        std::vector<int16_t> targets;
        for (HWND child = ::GetWindow(frame->m_wndNavBar.m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            auto* button = dynamic_cast<CKAPButton*>(CWnd::FromHandlePermanent(child));
            if (button && button->m_nShownPressed)
                targets.push_back(button->m_binding.target);
        }
        return targets;
    }
    static std::string HostFile(const char* dosPath)
    {
        std::ifstream file(dosfs::HostPath(dosPath), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    static bool PutHostFile(const char* dosPath, const std::string& bytes)
    {
        return static_cast<bool>(std::ofstream(dosfs::HostPath(dosPath), std::ios::binary) << bytes);
    }
    static constexpr const char* Project = "C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.VLP";
    static constexpr const char* Model = "C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.INP";
};

TEST_F(ExitBesideTheViewer, YesAndNoEndBothProgramsAndCancelLeavesBothWithTheBarOfTheScreenShown)
{
    enum class From { EditorMenu, HostClose, Viewer };
    const struct {
        From from;
        bool unsaved; // the project changed
        int answer;   // to "Save Changes to sample.vlp?"
        bool running; // both programs afterwards
        bool saved;
    } cases[] = {
        {From::EditorMenu, false, 0, false, false},   {From::EditorMenu, true, IDYES, false, true},
        {From::EditorMenu, true, IDNO, false, false}, {From::EditorMenu, true, IDCANCEL, true, false},
        {From::HostClose, false, 0, false, false},    {From::HostClose, true, IDYES, false, true},
        {From::HostClose, true, IDNO, false, false},  {From::HostClose, true, IDCANCEL, true, false},
        {From::Viewer, false, 0, false, false},       {From::Viewer, true, IDYES, false, true},
        {From::Viewer, true, IDNO, false, false},     {From::Viewer, true, IDCANCEL, true, false},
    };
    const std::string project = HostFile(Project), model = HostFile(Model);
    ASSERT_EQ(project.find("Exit Test"), std::string::npos);
    for (const auto& c : cases) {
        const char* from = c.from == From::EditorMenu  ? "the editor's File Exit"
                           : c.from == From::HostClose ? "the editor's window closed"
                                                       : "the viewer's Exit";
        SCOPED_TRACE(std::string(from) + (c.unsaved
                                              ? ", the project unsaved, answer " + std::to_string(c.answer)
                                              : ", nothing unsaved"));
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        HWND viewer{};
        ASSERT_TRUE(program.PumpUntil([&] { return (viewer = Viewer()) != HWND{}; })) << "the viewer started";
        frame->NavigateTo(5);                // the floor view
        frame->SendMessage(WM_COMMAND, 255); // Review Results
        program.PumpUntilIdle();
        ASSERT_EQ(CurrentModuleState, 37);
        CVeloraDoc* document = GetCurrentDoc();
        ASSERT_NE(document, nullptr);
        if (c.unsaved) {
            document->m_strProjectTitle = "Exit Test";
            document->SetModifiedFlag(TRUE);
            program.AnswerMessageBox("Save Changes to sample.vlp?", c.answer);
        }
        const std::size_t boxes = program.MessageBoxesShown().size();
        if (c.from == From::EditorMenu) {
            program.ChooseMenuItem("Exit");
            program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'f');
        } else if (c.from == From::HostClose) {
            program.CloseHost();
        } else {
            program.Post(frame->m_hWnd, WM_COMMAND, ID_APP_EXIT); // as the viewer posts it
        }
        program.PumpUntilIdle();
        EXPECT_EQ(program.MessageBoxesShown().size() - boxes, c.unsaved ? 1u : 0u);

        if (c.running) {
            ASSERT_EQ(app->m_pMainWnd, frame) << "the editor runs on";
            EXPECT_TRUE(IsWindow(viewer)) << "the viewer runs on";
            EXPECT_TRUE(document->IsModified());
            EXPECT_EQ(ModuleBarPressed(), std::vector<int16_t>{2})
                << "Building View, of the floor view shown";
            document->SetModifiedFlag(FALSE);
        } else {
            EXPECT_EQ(app->m_pMainWnd, nullptr) << "the editor ends";
            EXPECT_EQ(app->ExitInstance(), 0); // the program's end, which closes the viewer
            started = FALSE;
        }
        Stop();
        EXPECT_TRUE(program.PumpUntil([&] { return !IsWindow(viewer); }))
            << "the viewer ends with the editor";
        EXPECT_EQ(HostFile(Project).find("Exit Test") != std::string::npos, c.saved);
        // The next case starts on the sample as installed.
        ASSERT_TRUE(PutHostFile(Project, project) && PutHostFile(Model, model));
    }
}

} // namespace
