// Import File through the file dialog as a user meets it, and the Tools
// menu's commands: what they show in the status bar and in message boxes,
// and what they read and write.
#include "apphost.h"

#include "inifile.h"
#include "veloraids.h"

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
        AppHost::TearDown();
    }

    // Records the message pane's texts from now on.
    void RecordStatusTexts()
    {
        paintedTexts = &painted;
        HWND bar = frame->m_wndStatusBar.m_hWnd;
        statusBarProcedure = WNDPROC(SetWindowLong(bar, GWL_WNDPROC, WNDPROC(RecordingStatusBarProc).value()));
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
    std::string HostPath(const std::string& underDriveC) { return program.Drives().DriveC() + "/" + underDriveC; }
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
        if (!each.imported) {
            EXPECT_FALSE(HasComponent("FLOOR", "Third floor"));
            EXPECT_EQ(painted, std::vector<std::string>{});
            continue;
        }
        EXPECT_TRUE(HasComponent("FLOOR", "Third floor"));
        const std::vector<std::string> texts = {"Importing VYN input file: added.Inp",
                                                "Generating building dependency tree",
                                                "Generating expression dependency lists", PXGETSTRING(528), " "};
        EXPECT_EQ(painted, texts);
    }
}

} // namespace
