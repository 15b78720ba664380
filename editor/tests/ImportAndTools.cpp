// Import File through the file dialog as a user meets it, and the Tools
// menu's commands: what they show in the status bar and in message boxes,
// and what they read and write.
#include "apphost.h"

#include "base/inifile.h"
#include "res/veloraids.h"
#include "screens/kapbuttons.h"

#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"
#include "win/commdlg.h"
#include "win/dos.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A floor the sample project does not have.
constexpr const char* AddedInput = "$UNITS METRIC\n"
                                   "\"Third floor\" = FLOOR\n"
                                   "   WIDTH = 24\n"
                                   "   DEPTH = 12\n"
                                   "   SPACE-HEIGHT = 3\n"
                                   "   ..\n";

// Whether the model has a component of the command and name.
bool HasComponent(const char* command, const char* name)
{
    for (SHORT i = 1; i <= KVTGETNUMCOMMANDS(); ++i) {
        if (std::string(KVTGETCOMMANDNAME(static_cast<SHORT>(i - 1), 1)) == command)
            return VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(i)) > 0;
    }
    return false;
}

// The texts the message pane showed, each as it was painted.
std::vector<std::string>* paintedTexts;
WNDPROC statusBarProcedure;

LRESULT RecordingStatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && paintedTexts) {
        CString text;
        if (CMainFrame* frame = GetMainFrame())
            frame->m_wndStatusBar.GetPaneText(0, text);
        if (paintedTexts->empty() || paintedTexts->back() != static_cast<const char*>(text))
            paintedTexts->push_back(static_cast<const char*>(text));
    }
    return CallWindowProc(statusBarProcedure, window, message, wParam, lParam);
}

class ImportAndTools : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        StopRecording();
        // What a test imported is not saved.
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    // Records the message pane's texts from now on.
    void RecordStatusTexts()
    {
        paintedTexts = &painted;
        HWND bar = frame->m_wndStatusBar.m_hWnd;
        statusBarProcedure =
            WNDPROC(SetWindowLong(bar, GWL_WNDPROC, WNDPROC(RecordingStatusBarProc).value()));
    }
    // The texts recorded, less those of the focused menu button: the blank
    // pane it leaves when a dialog takes the focus, and its prompt shown
    // again when the focus comes back.
    std::vector<std::string> CommandTexts()
    {
        std::vector<std::string> texts = painted;
        auto* focused = dynamic_cast<CKAPButton*>(CWnd::GetFocus());
        if (!focused)
            return texts;
        std::erase(texts, std::string(static_cast<const char*>(focused->m_binding.prompt)));
        if (!texts.empty() && texts.front() == " ")
            texts.erase(texts.begin());
        return texts;
    }
    void StopRecording()
    {
        if (paintedTexts && frame)
            SetWindowLong(frame->m_wndStatusBar.m_hWnd, GWL_WNDPROC, statusBarProcedure.value());
        paintedTexts = nullptr;
    }
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id);
        program.PumpUntilIdle();
    }
    std::string HostPath(const std::string& underDriveC)
    {
        return program.Drives().DriveC() + "/" + underDriveC;
    }
    std::string CurrentDirectory()
    {
        char directory[_MAX_PATH] = {};
        _getcwd(directory, sizeof directory);
        return directory;
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : program.MessageBoxesShown())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }

    // Imports a file of drive C through the file dialog.
    void Import(const std::string& name, const char* text)
    {
        fs::create_directories(HostPath("IMPORT"));
        ASSERT_TRUE(harness::WriteHostFile(HostPath("IMPORT/" + name), text));
        program.WhenWindowAppears("Open", [name](HWND dialog) {
            SetDlgItemText(dialog, edt1, ("C:\\IMPORT\\" + name).c_str());
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        Command(ID_FILE_IMPORT);
    }

    std::vector<std::string> painted;
};

TEST_F(ImportAndTools, ImportReadsAnInputFileOfAnyCaseOfInpAndIgnoresOthers)
{
    ASSERT_TRUE(HasComponent("FLOOR", "Ground floor"));
    fs::create_directories(HostPath("IMPORT"));
    ASSERT_TRUE(harness::WriteHostFile(HostPath("IMPORT/ADDED.INP"), AddedInput));
    ASSERT_TRUE(harness::WriteHostFile(HostPath("IMPORT/ADDED.TXT"), AddedInput));
    const struct {
        const char* typed; // nullptr: the dialog is cancelled
        bool imported;
    } cases[] = {{"C:\\IMPORT\\ADDED.TXT", false}, {nullptr, false}, {"C:\\IMPORT\\added.Inp", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed ? each.typed : "cancelled");
        ASSERT_EQ(_chdir("C:\\VELORA\\PROJECTS"), 0);
        std::string before = CurrentDirectory();
        painted.clear();
        RecordStatusTexts();
        program.WhenWindowAppears("Open", [&each](HWND dialog) {
            // The user goes to the file's directory first.
            SetDlgItemText(dialog, edt1, "C:\\IMPORT");
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
            if (!each.typed) {
                PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            SetDlgItemText(dialog, edt1, each.typed);
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        Command(ID_FILE_IMPORT);
        StopRecording();
        EXPECT_EQ(CurrentDirectory(), before);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(GetCurrentDoc()->IsModified() != FALSE, each.imported) << "closing asks to save it";
        if (!each.imported) {
            EXPECT_FALSE(HasComponent("FLOOR", "Third floor"));
            EXPECT_EQ(CommandTexts(), std::vector<std::string>{});
            continue;
        }
        EXPECT_TRUE(HasComponent("FLOOR", "Third floor"));
        const std::vector<std::string> texts = {
            "Importing VYN input file: added.Inp", "Generating building dependency tree",
            "Generating expression dependency lists", PXGETSTRING(528), " "};
        EXPECT_EQ(CommandTexts(), texts);
    }
}

} // namespace

namespace {

// Reading the definitions again: a status text while it reads; a message of
// the frame when it fails, the previous definitions then gone.
TEST_F(ImportAndTools, ReadingScreensAndLibrariesAgainSaysWhenItFails)
{
    const struct {
        UINT command;
        const char* status;
        const char* file; // the file removed before the second read
        const char* caption;
        const char* text;
        int16_t* loaded;
        std::size_t boxes; // with those the data library shows itself
    } cases[] = {
        {ID_TOOLS_READSCREENS, "Reading screen definitions", "VELORA/PANORIX/VYNSCRN.TXT",
         "Panorix Data Invalid", "An error has occurred reading the screen data.", &ScreenDataLoaded, 1},
        {ID_TOOLS_READLIBRARY, "Reading library data", "VELORA/QENZ/VYNLIB.LIB", "Library Data Invalid",
         "An error has occurred reading the library data.", &LibraryDataLoaded, 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.status);
        std::size_t boxes = program.MessageBoxesShown().size();
        painted.clear();
        RecordStatusTexts();
        Command(each.command);
        StopRecording();
        EXPECT_EQ(CommandTexts(), (std::vector<std::string>{each.status, " "}));
        EXPECT_EQ(program.MessageBoxesShown().size(), boxes);
        EXPECT_TRUE(*each.loaded);

        ASSERT_TRUE(fs::remove(HostPath(each.file)));
        for (std::size_t i = 0; i < each.boxes; ++i)
            program.AnswerMessageBox("", IDOK);
        Command(each.command);
        EXPECT_FALSE(*each.loaded);
        ASSERT_EQ(program.MessageBoxesShown().size(), boxes + each.boxes)
            << ::testing::PrintToString(BoxTexts());
        const auto& box = program.MessageBoxesShown().back();
        EXPECT_EQ(box.caption + ": " + box.text, std::string(each.caption) + ": " + each.text);
        EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONSTOP));
        EXPECT_EQ(box.owner, frame->m_hWnd);
    }
}

// The libraries read, but the default library cannot be made current: here
// because the model, and with it its library table, is gone.
TEST_F(ImportAndTools, ReadingLibrariesSaysWhenTheDefaultLibraryCannotBeMadeCurrent)
{
    VYNCLEANUP();
    program.AnswerMessageBox("", IDOK);
    Command(ID_TOOLS_READLIBRARY);
    EXPECT_TRUE(LibraryDataLoaded);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Library Data Invalid: Error loading default library data."});
}

// Weather File Utilities starts CLIMAVU from [paths] defaultPath, made the
// current directory, or says that it is not there.
TEST_F(ImportAndTools, WeatherFileUtilitiesStartsTheProgramInItsDirectoryOrSaysItIsMissing)
{
    std::string log = HostPath("CLIMAVU.LOG");
    ::setenv("VIEWPEER_LOG", log.c_str(), 1);
    fs::create_directories(HostPath("WTOOLS"));
    fs::create_symlink(harness::ImageDirectory() + "/VELORA/VIEWPEER.EXE", HostPath("WTOOLS/CLIMAVU.EXE"));
    ASSERT_TRUE(WriteIniString("paths", "defaultPath", "C:\\WTOOLS\\"));
    Command(ID_TOOLS_WEATHERUTILITIES);
    EXPECT_TRUE(
        program.PumpUntil([&] { return harness::ReadHostFile(log).find("started") != std::string::npos; }));
    EXPECT_EQ(CurrentDirectory(), "C:\\WTOOLS");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    PostMessage(FindWindow(ViewerWindowClass, nullptr), WM_CLOSE, 0, 0);
    ::unsetenv("VIEWPEER_LOG");

    ASSERT_TRUE(WriteIniString("paths", "defaultPath", "C:\\NOWHERE\\"));
    program.AnswerMessageBox("", IDOK);
    Command(ID_TOOLS_WEATHERUTILITIES);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    const auto& box = program.MessageBoxesShown().back();
    EXPECT_EQ(box.text, "File C:\\NOWHERE\\CLIMAVU.EXE does not exist,");
    EXPECT_EQ(box.caption, "Weather File Utilities");
    EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONSTOP));
}

// The two listings of a screen designer are written where PANORIX.INI says.
TEST_F(ImportAndTools, TheScreenIdAndCoverageListingsAreWritten)
{
    const struct {
        UINT command;
        const char* status;
        const char* file;
    } cases[] = {{ID_TOOLS_SCREENIDFILE, "Writing available screen ID file", "VELORA/PANORIX/VYNIDS.TXT"},
                 {ID_TOOLS_COVERAGE, "Writing Command/Keyword Coverage", "VELORA/PANORIX/VYNCOMKY.TXT"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.status);
        fs::remove(HostPath(each.file));
        painted.clear();
        RecordStatusTexts();
        Command(each.command);
        StopRecording();
        EXPECT_EQ(CommandTexts(), (std::vector<std::string>{each.status, " "}));
        EXPECT_FALSE(harness::ReadHostFile(HostPath(each.file)).empty());
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});

    // VELORA.INI says how many free ids the listing shows.
    std::string ids = harness::ReadHostFile(HostPath("VELORA/PANORIX/VYNIDS.TXT"));
    ASSERT_TRUE(WriteIniInt("DatawinIDFile", "AbsoluteMax", 1));
    Command(ID_TOOLS_SCREENIDFILE);
    EXPECT_LT(harness::ReadHostFile(HostPath("VELORA/PANORIX/VYNIDS.TXT")).size(), ids.size());
}

// Evaluate All Components evaluates every expression within the project's
// most expression dependencies.
TEST_F(ImportAndTools, EvaluateAllComponentsKeepsToTheProjectsMostDependencies)
{
    Import("READS3.INP", "$UNITS METRIC\n"
                         "PARAMETER\n   \"P1\" = 1  ..\n"
                         "PARAMETER\n   \"P2\" = 1  ..\n"
                         "PARAMETER\n   \"P3\" = 1  ..\n"
                         "\"Third floor\" = FLOOR\n"
                         "   SPACE-HEIGHT = {param(\"P1\") + param(\"P2\") + param(\"P3\")}\n"
                         "   ..\n");
    ASSERT_TRUE(HasComponent("FLOOR", "Third floor"));
    const struct {
        int16_t most;
        LONG errors;
    } cases[] = {{2, 1}, {3, 0}, {12, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.most);
        GetCurrentDoc()->m_nMaxExprDependencies = each.most;
        Command(ID_TOOLS_EVALUATEALL);
        EXPECT_EQ(TESSAROGETNUMVYNERRORS(), each.errors);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

} // namespace
