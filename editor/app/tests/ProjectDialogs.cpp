// The dialogs of a project's life: the dialog base's closing, the notice of
// input-file errors, Save As with its name rules, and the open dialog over
// a tree of projects, in a program whose document template holds the
// project document.
#include "app/projectopendlg.h"
#include "app/saveasdlg.h"
#include "app/veloradoc.h"
#include "app/vynerrordlg.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "editorcore.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"

#include "harness/headless.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

inline constexpr UINT TestFrameResource = 128;
inline constexpr UINT FileExitCommand = 57665;

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTestView, CView)

// The main window, counting the File Exit commands posted to it.
class CExitCountingFrame : public CFrameWnd {
public:
    int exits = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == FileExitCommand) {
            ++exits;
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

std::string WindowText(HWND window)
{
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

std::string SampleInput()
{
    return harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/PROJECTS/SAMPLE/SAMPLE.INP");
}

// A headless program with the editor's modules started, the shared drawing
// objects made, and drive T holding a projects directory.
class ProjectDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.Drives().Map('T', scratch.Path());
        ASSERT_TRUE(AfxStartModules());
        std::string keys = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        ASSERT_NO_FATAL_FAILURE(velora::testing::LoadEmptyModel(treeCommands, keys.c_str()));
        ASSERT_TRUE(PXINITALLDATA(0));
        std::filesystem::create_directories(Host("PROJECTS"));
        ASSERT_TRUE(WriteIniString("paths", "ProjectPath", "T:\\PROJECTS\\"));
        LoadTemplateDirectory();
        AbortProjectLoad = 0;
        window = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
        ScreenCharWidth = ScreenCharHeight = 0;
        InitSharedGdiObjects(CWnd::FromHandle(window));
        RegisterControlClasses();
    }
    void TearDown() override
    {
        program.PumpUntilIdle();
        DeleteSharedGdiObjects();
        DestroyWindow(window);
        AbortProjectLoad = 0;
        AfxStopModules();
    }

    std::string Host(const std::string& relative) const { return scratch.Path() + "/" + relative; }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : program.MessageBoxesShown())
            texts.push_back(box.text);
        return texts;
    }
    // A project saved under the projects directory with the sample building
    // as its input file.
    void WriteProject(const std::string& directory, const std::string& name, const char* title)
    {
        std::filesystem::create_directories(Host("PROJECTS/" + directory));
        WriteProjectFile(directory, name, title);
        harness::WriteHostFile(Host("PROJECTS/" + directory + "/" + name + ".INP"), SampleInput());
    }
    // The project file alone: the input file it writes is replaced or
    // removed by the caller.
    void WriteProjectFile(std::string directory, const std::string& name, const char* title)
    {
        for (char& c : directory)
            if (c == '/')
                c = '\\';
        CVeloraDoc doc;
        doc.m_strProjectTitle = title;
        doc.m_strInputFile = (name + ".INP").c_str();
        doc.m_strInputDir = ("T:\\PROJECTS\\" + directory + "\\").c_str();
        ASSERT_TRUE(doc.OnSaveDocument(("T:\\PROJECTS\\" + directory + "\\" + name + ".VLP").c_str()));
    }

    harness::TemporaryDirectory scratch;
    harness::HeadlessProgram program;
    HWND window;
    std::vector<LONG> treeCommands;
};

// The template's one document, its frame the main window.
class ProjectProgram : public ProjectDialogs {
protected:
    void SetUp() override
    {
        ProjectDialogs::SetUp();
        docTemplate = new CSingleDocTemplate(TestFrameResource, RUNTIME_CLASS(CVeloraDoc),
                                             RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTestView));
        app.AddDocTemplate(docTemplate);
    }
    void TearDown() override
    {
        if (CDocument* doc = docTemplate->GetOnlyDocument())
            doc->OnCloseDocument();
        app.m_pMainWnd = nullptr;
        ProjectDialogs::TearDown();
    }
    CVeloraDoc* Open(const char* path)
    {
        auto* doc = static_cast<CVeloraDoc*>(app.OpenDocumentFile(path));
        if (doc && !app.m_pMainWnd) {
            POSITION at = doc->GetFirstViewPosition();
            app.m_pMainWnd = doc->GetNextView(at)->GetParentFrame();
        }
        return doc;
    }

    CWinApp app{"VELORA"};
    CSingleDocTemplate* docTemplate = nullptr;
    HWND saveAsShown{};
};

} // namespace

// OK, Cancel and a dismissal end a modal dialog with 1, 2 and 3; a modeless
// one is destroyed and deletes itself.
TEST_F(ProjectDialogs, TheDialogBaseClosesWithTheKindOfItsClose)
{
    struct Case {
        const char* how;
        int result;
    };
    for (const Case c : {Case{"ok", 1}, Case{"cancel", 2}, Case{"dismiss", 3}}) {
        CKAPDlg dialog(31999, 31999, nullptr);
        std::string how = c.how;
        program.WhenIdle([&] {
            if (how == "ok")
                dialog.PostMessage(WM_PRESSOK, 0, 0);
            else if (how == "cancel")
                dialog.PostMessage(WM_PRESSCANCEL, 0, 0);
            else
                dialog.OnDismiss();
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.how;
    }

    auto* modeless = new CKAPDlg(CKAPDlg::Modeless, 31999, 31999, nullptr);
    HWND made = modeless->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(made));
    modeless->OnDismiss();
    program.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(made));
}

// A screen dialog takes its caption from its definition with the suffix,
// and its size from the definition in design units.
TEST_F(ProjectDialogs, AScreenDialogIsCaptionedAndSizedByItsDefinition)
{
    CPXDlgWin* definition = PXGETDLGWINDOW(2517);
    ASSERT_NE(definition, nullptr);
    CKAPDlg dialog(2517, definition->m_nValue1, nullptr, " - Save As");
    std::string caption;
    RECT place{};
    program.WhenIdle([&] {
        caption = WindowText(dialog.GetSafeHwnd());
        GetWindowRect(dialog.GetSafeHwnd(), &place);
        dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, std::string(definition->m_strTitle) + " - Save As");
    EXPECT_EQ(place.right - place.left, ScaleX(definition->m_nWidth));
    EXPECT_EQ(place.bottom - place.top, ScaleY(definition->m_nHeight));
}

// The notice's two forms: their captions, the default button made first,
// and the result of each button.
TEST_F(ProjectDialogs, TheInputErrorNoticeOffersContinueAndExit)
{
    struct Case {
        int16_t errors;
        int16_t continueIsDefault;
        const char* caption;
        int defaultButton;
    };
    const Case cases[] = {
        {3, 1, "VYN Error(s)", IDOK},
        {3, 0, "VYN Error(s)", IDCANCEL},
        {0, 1, "VYN Input File Not Found", IDOK},
    };
    for (const Case& c : cases) {
        CVYNErrorDlg notice(c.errors, c.continueIsDefault, "T:\\P\\", "T:\\P\\P.VLP", nullptr);
        std::string caption, firstButton;
        WORD defaultId = 0;
        program.WhenIdle([&] {
            HWND dialog = notice.GetSafeHwnd();
            caption = WindowText(dialog);
            defaultId = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
            HWND first = GetNextDlgTabItem(dialog, HWND{}, FALSE);
            firstButton = WindowText(first);
            program.Key(VK_RETURN);
        });
        EXPECT_EQ(notice.DoModal(), c.defaultButton) << c.caption;
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(defaultId, c.defaultButton);
        EXPECT_EQ(firstButton, c.defaultButton == IDOK ? "Continue" : "Exit") << "the default is first";
        EXPECT_EQ(notice.m_strFirstText, c.errors ? "T:\\P\\QENVYN.OUT" : "T:\\P\\");
    }
}

// A path longer than the design's width widens the notice, which stays
// centred, so the whole path shows and the buttons keep to the right edge.
TEST_F(ProjectDialogs, ALongPathWidensTheNotice)
{
    std::string path = "T:\\" + std::string(60, 'D') + "\\P.INP";
    CVYNErrorDlg notice(0, 1, path.c_str(), "T:\\P.VLP", nullptr);
    RECT client{}, exit{}, window{};
    int pathEnd = 0;
    program.WhenIdle([&] {
        HWND dialog = notice.GetSafeHwnd();
        GetClientRect(dialog, &client);
        GetWindowRect(dialog, &window);
        GetWindowRect(GetDlgItem(dialog, IDCANCEL), &exit);
        ScreenToClient(dialog, reinterpret_cast<POINT*>(&exit.right));
        HDC dc = GetDC(dialog);
        HGDIOBJ before = SelectObject(dc, GetStyleFont(FontNormal, 0, 0)->GetSafeHandle());
        pathEnd = ScaleX(35) + LOWORD(GetTextExtent(dc, path.c_str(), static_cast<int>(path.size())));
        SelectObject(dc, before);
        ReleaseDC(dialog, dc);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    notice.DoModal();
    EXPECT_GT(client.right, pathEnd);
    EXPECT_LE(exit.right, client.right);
    EXPECT_GT(exit.right, client.right - ScaleX(40)) << "the buttons keep to the right edge";
    EXPECT_NEAR((window.left + window.right) / 2, FullScreenWidth / 2, 2) << "centred";
}

// A missing input file asks: Continue keeps the document as it was, Exit
// stops the load and ends the program through File Exit. After input errors
// VYNErrorAction 2 and 3 ask with Continue or Exit as the default button.
TEST_F(ProjectProgram, TheNoticeDecidesWhetherTheLoadGoesOn)
{
    auto* frame = new CExitCountingFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Main"));
    app.m_pMainWnd = frame;
    std::filesystem::create_directories(Host("PROJECTS/P"));
    struct Case {
        const char* input; // null: missing
        int action;
        int press; // 0: the default button
        const char* caption;
        int16_t aborted;
        BOOL opened;
    };
    const Case cases[] = {
        {nullptr, 2, IDOK, "VYN Input File Not Found", 0, FALSE},
        {nullptr, 2, IDCANCEL, "VYN Input File Not Found", 1, FALSE},
        {"NOT-A-COMMAND\n   NOR = A-KEYWORD\n   ..\n", 2, 0, "VYN Error(s)", 0, TRUE},
        {"NOT-A-COMMAND\n   NOR = A-KEYWORD\n   ..\n", 3, 0, "VYN Error(s)", 1, TRUE},
    };
    for (const Case& c : cases) {
        WriteProjectFile("P", "P", "Kept");
        std::filesystem::remove(Host("PROJECTS/P/P.INP"));
        if (c.input)
            harness::WriteHostFile(Host("PROJECTS/P/P.INP"), c.input);
        ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", c.action));
        AbortProjectLoad = 0;
        frame->exits = 0;
        std::string caption;
        program.WhenWindowAppears(c.caption, [&](HWND notice) {
            caption = WindowText(notice);
            WORD id = c.press ? static_cast<WORD>(c.press) : LOWORD(SendMessage(notice, DM_GETDEFID, 0, 0));
            PostMessage(notice, WM_COMMAND, id, 0);
        });
        CVeloraDoc doc;
        doc.m_strProjectTitle = "Before";
        doc.m_bNewProject = 1;
        EXPECT_EQ(doc.OnOpenDocument("T:\\PROJECTS\\P\\P.VLP"), c.opened) << c.caption << c.action;
        program.PumpUntilIdle();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(AbortProjectLoad, c.aborted) << c.caption << c.action;
        EXPECT_EQ(frame->exits, c.aborted) << "File Exit is posted when the load stops";
        if (!c.opened) {
            EXPECT_STREQ(doc.m_strProjectTitle, "Before") << "the document is kept as it was";
        }
    }
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

// Typing a directory name fills both file names; OK saves the project and
// its input file in the new directory, and they reopen as they were saved,
// the input file a fixed point of a second save.
TEST_F(ProjectProgram, SaveAsDrivenByKeysSavesTheProjectInANewDirectory)
{
    WriteProject("SAMPLE", "SAMPLE", "A Sample Office");
    CVeloraDoc* doc = Open("T:\\PROJECTS\\SAMPLE\\SAMPLE.VLP");
    ASSERT_NE(doc, nullptr);
    int nodes = GETVYNTREENUMNODES();
    ASSERT_GT(nodes, 0);

    program.WhenWindowAppears("Project Data - Save As", [&](HWND) { program.Key(VK_RETURN); });
    std::vector<std::string> mirrored;
    program.WhenWindowAppears("Save Project As", [&](HWND) { program.TypeText("office"); });
    program.WhenIdle([&] {
        HWND dialog = GetActiveWindow();
        for (int id : {31723, 31724})
            mirrored.push_back(WindowText(GetDlgItem(dialog, id)));
        program.Key(VK_RETURN);
    });
    doc->OnFileSaveAs();
    EXPECT_EQ(mirrored, (std::vector<std::string>{"office", "office"}));
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
    std::string project = harness::ReadHostFile(Host("PROJECTS/OFFICE/OFFICE.VLP"));
    std::string input = harness::ReadHostFile(Host("PROJECTS/OFFICE/OFFICE.INP"));
    ASSERT_FALSE(project.empty());
    ASSERT_FALSE(input.empty());
    EXPECT_STREQ(doc->m_strInputDir, "T:\\PROJECTS\\OFFICE\\");
    EXPECT_STREQ(doc->m_strInputFile, "OFFICE.INP");
    EXPECT_STREQ(doc->GetPathName(), "T:\\PROJECTS\\OFFICE\\OFFICE.VLP");

    CVeloraDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument("T:\\PROJECTS\\OFFICE\\OFFICE.VLP"));
    EXPECT_EQ(GETVYNTREENUMNODES(), nodes);
    EXPECT_STREQ(reopened.m_strProjectTitle, "A Sample Office");
    ASSERT_TRUE(reopened.OnSaveDocument("T:\\PROJECTS\\OFFICE\\OFFICE.VLP"));
    EXPECT_EQ(harness::ReadHostFile(Host("PROJECTS/OFFICE/OFFICE.INP")), input);
    EXPECT_EQ(harness::ReadHostFile(Host("PROJECTS/OFFICE/OFFICE.VLP")), project);
}

// File Save on a project of the template directory goes through Save As,
// and the project is then the one saved, under its new name.
TEST_F(ProjectProgram, SavingATemplateRenamesTheProjectToWhereSaveAsPutIt)
{
    CString templates = TemplateDirectory.Mid(12); // below "T:\\PROJECTS\\"
    templates = templates.Left(templates.GetLength() - 1);
    // Saved elsewhere and moved: a save into the templates runs Save As.
    WriteProject("MODEL", "MODEL", "A Model");
    std::filesystem::rename(Host("PROJECTS/MODEL"), Host("PROJECTS/" + std::string(templates)));
    CVeloraDoc* doc = Open(TemplateDirectory + "MODEL.VLP");
    ASSERT_NE(doc, nullptr);
    std::string before = harness::ReadHostFile(Host("PROJECTS/" + std::string(templates) + "/MODEL.VLP"));
    program.WhenWindowAppears("Project Data - Save As", [&](HWND) { program.Key(VK_RETURN); });
    program.WhenWindowAppears("Save Project As", [&](HWND) { program.TypeText("office\n"); });
    EXPECT_TRUE(doc->DoSave(doc->GetPathName()));
    EXPECT_STREQ(doc->GetPathName(), "T:\\PROJECTS\\OFFICE\\OFFICE.VLP");
    EXPECT_STREQ(doc->GetTitle(), "OFFICE.VLP");
    EXPECT_EQ(harness::ReadHostFile(Host("PROJECTS/" + std::string(templates) + "/MODEL.VLP")), before);
    EXPECT_TRUE(std::filesystem::exists(Host("PROJECTS/OFFICE/OFFICE.VLP")));
}

// Names that are not DOS names within the chosen directory are refused
// with their message, the dialog left open and nothing written; names
// within the rule are taken as they stand.
TEST_F(ProjectProgram, SaveAsRefusesNamesOutsideTheRule)
{
    WriteProject("SAMPLE", "SAMPLE", "A Sample Office");
    ASSERT_NE(Open("T:\\PROJECTS\\SAMPLE\\SAMPLE.VLP"), nullptr);
    struct Case {
        const char* directory;
        const char* file;
        const char* input;
        const char* message; // null: saved
        const char* saved;
    };
    const Case cases[] = {
        {"ABCDEFGHI", "A", "A", "Invalid directory name.", nullptr},
        {"..", "A", "A", "Invalid directory name.", nullptr},
        {"A\\B", "A", "A", "Invalid directory name.", nullptr},
        {"CON", "A", "A", "Invalid directory name.", nullptr},
        {"LPT1.X", "A", "A", "Invalid directory name.", nullptr},
        {"A B", "A", "A", "Invalid directory name.", nullptr},
        {"", "A", "A", "Invalid directory name.", nullptr},
        {"OK", "OFFICE.DAT", "A", "Invalid Project File Name.", nullptr},
        {"OK", "ABCDEFGHI.VLP", "A", "Invalid Project File Name.", nullptr},
        {"OK", "A.B.VLP", "A", "Invalid Project File Name.", nullptr},
        {"OK", ".VLP", "A", "Invalid Project File Name.", nullptr},
        {"OK", "..\\A", "A", "Invalid Project File Name.", nullptr},
        {"OK", "A", "OFFICE.VLP", "Invalid VYN Input File Name.", nullptr},
        {"OK", "A", "..", "Invalid VYN Input File Name.", nullptr},
        {"OK", "A", "NUL", "Invalid VYN Input File Name.", nullptr},
        {"ABCDEFGH.XYZ", "OFFICE.VLP", "data.inp", nullptr, "PROJECTS/ABCDEFGH.XYZ/OFFICE.VLP"},
    };
    for (const Case& c : cases) {
        const_cast<std::vector<messagebox::Request>&>(program.MessageBoxesShown()).clear();
        HWND shown{};
        program.WhenWindowAppears("Save Project As", [&](HWND dialog) {
            shown = dialog;
            SetDlgItemText(dialog, 31722, c.directory);
            SetDlgItemText(dialog, 31723, c.file);
            SetDlgItemText(dialog, 31724, c.input);
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        if (c.message) {
            program.AnswerMessageBox(c.message, IDOK);
            program.WhenIdle([&] { PostMessage(shown, WM_COMMAND, IDCANCEL, 0); });
        }
        CSaveAsDlg dialog(nullptr);
        int result = dialog.DoModal();
        EXPECT_EQ(BoxTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.directory << " " << c.file << " " << c.input;
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL) << "stayed open until cancelled: " << c.directory;
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("PROJECTS")),
                                    std::filesystem::directory_iterator{}),
                      1)
                << "nothing written for " << c.directory;
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(std::filesystem::exists(Host(c.saved)));
            EXPECT_TRUE(std::filesystem::exists(Host("PROJECTS/ABCDEFGH.XYZ/DATA.INP")));
        }
    }
}

// Into an existing directory without a question; over existing files only
// when both replacements are confirmed; never into the template directory.
TEST_F(ProjectProgram, SaveAsAsksBeforeReplacingAndKeepsOutOfTheTemplates)
{
    WriteProject("SAMPLE", "SAMPLE", "A Sample Office");
    ASSERT_NE(Open("T:\\PROJECTS\\SAMPLE\\SAMPLE.VLP"), nullptr);
    std::string before = harness::ReadHostFile(Host("PROJECTS/SAMPLE/SAMPLE.VLP"));
    // Fills the dialog and presses OK; a dialog that stays open is
    // cancelled.
    auto saveAs = [&](const char* directory, const char* name) {
        program.WhenWindowAppears("Save Project As", [this, directory, name](HWND dialog) {
            saveAsShown = dialog;
            SetDlgItemText(dialog, 31722, directory);
            SetDlgItemText(dialog, 31723, name);
            SetDlgItemText(dialog, 31724, name);
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        program.WhenIdle([this] {
            if (IsWindow(saveAsShown))
                PostMessage(saveAsShown, WM_COMMAND, IDCANCEL, 0);
        });
        CSaveAsDlg dialog(nullptr);
        return dialog.DoModal();
    };

    program.AnswerMessageBox("This file already exists", IDNO);
    EXPECT_EQ(saveAs("SAMPLE", "SAMPLE"), IDCANCEL);
    EXPECT_EQ(harness::ReadHostFile(Host("PROJECTS/SAMPLE/SAMPLE.VLP")), before);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "T:\\PROJECTS\\SAMPLE\\SAMPLE.VLP \n This file already exists. \n\n"
                             " Replace Existing File?");

    program.AnswerMessageBox("SAMPLE.VLP", IDYES);
    program.AnswerMessageBox("SAMPLE.INP", IDNO);
    EXPECT_EQ(saveAs("SAMPLE", "SAMPLE"), IDCANCEL) << "No to the input file saves nothing";
    EXPECT_EQ(harness::ReadHostFile(Host("PROJECTS/SAMPLE/SAMPLE.VLP")), before);

    program.AnswerMessageBox("SAMPLE.VLP", IDYES);
    program.AnswerMessageBox("SAMPLE.INP", IDYES);
    EXPECT_EQ(saveAs("SAMPLE", "SAMPLE"), IDOK);

    std::filesystem::create_directories(Host("PROJECTS/EMPTY"));
    EXPECT_EQ(saveAs("EMPTY", "NEW"), IDOK) << "an existing directory is no error";
    EXPECT_TRUE(std::filesystem::exists(Host("PROJECTS/EMPTY/NEW.VLP")));

    CString templates = TemplateDirectory.Mid(12); // below "T:\PROJECTS\"
    templates = templates.Left(templates.GetLength() - 1);
    const_cast<std::vector<messagebox::Request>&>(program.MessageBoxesShown()).clear();
    program.AnswerMessageBox("Template", IDOK);
    EXPECT_EQ(saveAs(templates, "NEW"), IDCANCEL);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No files may be saved to the 'Template' directory.\n"}));
}

// A file name typed by the user no longer follows the directory's; names
// stop at 32 characters.
TEST_F(ProjectProgram, SaveAsNamesFollowTheDirectoryUntilTypedOver)
{
    std::vector<std::string> texts;
    program.WhenWindowAppears("Save Project As", [&](HWND) { program.TypeText("north\tmine\t"); });
    program.WhenIdle([&] {
        // Back in the directory edit, which takes more than its limit.
        program.KeyDown(VK_SHIFT);
        program.Key(VK_TAB);
        program.Key(VK_TAB);
        program.KeyUp(VK_SHIFT);
        program.Key(VK_END); // the focus selected the whole text
        program.TypeText(std::string(40, 'x'));
    });
    program.WhenIdle([&] {
        HWND dialog = GetActiveWindow();
        for (int id : {31722, 31723, 31724})
            texts.push_back(WindowText(GetDlgItem(dialog, id)));
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CSaveAsDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "north" + std::string(27, 'x'));
    EXPECT_EQ(texts[1], "mine") << "typed over: it keeps its own name";
    EXPECT_EQ(texts[2], texts[0]) << "still following the directory";
}

// Each label of Save Project As stops before the box beside it: all down
// the label's line, the column just left of the box's frame shows the
// dialog's background, "VYN Input File Name:" included, while the label's
// own part of the line holds its letters.
TEST_F(ProjectProgram, SaveAsLabelsStopBeforeTheirBoxes)
{
    int checked = 0;
    program.WhenIdle([&] {
        HWND dialog = GetActiveWindow();
        for (int id : {31722, 31723, 31724}) {
            SCOPED_TRACE(id);
            RECT box;
            GetWindowRect(GetDlgItem(dialog, id), &box);
            const int beside = box.left - 4; // the frame stands 3 pixels out
            const COLORREF background = program.PixelAt(beside, box.top - 4);
            int letters = 0;
            for (int y = box.top; y < box.bottom; ++y) {
                EXPECT_EQ(program.PixelAt(beside, y), background) << "row " << y - box.top;
                for (int x = beside - ScaleX(100); x < beside; ++x)
                    letters += program.PixelAt(x, y) != background;
            }
            EXPECT_GT(letters, 0) << "the label is there";
            ++checked;
        }
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CSaveAsDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(checked, 3);
}

// A save that fails is reported; the dialog stays open and the document
// keeps the names it had.
TEST_F(ProjectProgram, AFailedSaveAsKeepsTheDocumentsNames)
{
    WriteProject("SAMPLE", "SAMPLE", "A Sample Office");
    CVeloraDoc* doc = Open("T:\\PROJECTS\\SAMPLE\\SAMPLE.VLP");
    ASSERT_NE(doc, nullptr);
    // A directory where the input file would go cannot be written as one.
    std::filesystem::create_directories(Host("PROJECTS/OFFICE/OFFICE.INP"));
    HWND shown{};
    program.WhenWindowAppears("Save Project As", [&](HWND dialog) {
        shown = dialog;
        SetDlgItemText(dialog, 31722, "OFFICE");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    program.AnswerMessageBox("", IDOK);
    program.WhenIdle([&] { PostMessage(shown, WM_COMMAND, IDCANCEL, 0); });
    CSaveAsDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "stayed open";
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_STREQ(doc->m_strInputDir, "T:\\PROJECTS\\SAMPLE\\");
    EXPECT_STREQ(doc->m_strInputFile, "SAMPLE.INP");
    EXPECT_STREQ(doc->GetPathName(), "T:\\PROJECTS\\SAMPLE\\SAMPLE.VLP");
    EXPECT_FALSE(std::filesystem::exists(Host("PROJECTS/OFFICE/OFFICE.VLP")));
}

// The list of existing directories: the projects directory's
// subdirectories by their names; a double click takes one.
TEST_F(ProjectProgram, SaveAsListsTheProjectDirectories)
{
    for (const char* directory : {"PROJECTS/ALPHA", "PROJECTS/BETA", "PROJECTS/BETA/INNER"})
        std::filesystem::create_directories(Host(directory));
    std::vector<std::string> entries;
    std::string taken;
    program.WhenWindowAppears("Save Project As", [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, 31721);
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[64] = {};
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        SendMessage(list, LB_SETCURSEL, 1, 0);
        SendMessage(dialog, WM_COMMAND, 31721, MAKELPARAM(list.value(), LBN_DBLCLK));
        taken = WindowText(GetDlgItem(dialog, 31722));
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CSaveAsDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(taken, entries[1]);
    EXPECT_EQ(entries[0].find('['), std::string::npos) << entries[0];
}

// Save on a project without a path goes through Save As; cancelling writes
// nothing.
TEST_F(ProjectProgram, SavingWithoutAPathRunsSaveAs)
{
    CVeloraDoc doc;
    doc.SetModifiedFlag();
    std::vector<std::string> shown;
    program.WhenWindowAppears("Project Data - Save As", [&shown](HWND dialog) {
        shown.push_back(WindowText(dialog));
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(doc.DoSave(""));
    EXPECT_EQ(shown, std::vector<std::string>{"Project Data - Save As"});
    EXPECT_TRUE(doc.IsModified());
}

// Exit with a template or the default project changed: the save goes
// through Save As, and the close goes on only when Save As saved the
// project or the person chose not to save it. A cancelled Save As keeps the
// frame, the document's changes and the file it came from.
TEST_F(ProjectProgram, ACloseThatSavesThroughSaveAsGoesOnOnlyWhenSaveAsSavedOrWasDeclined)
{
    WriteProject("DEFAULT", "DEFAULT", "The Default");
    ASSERT_TRUE(WriteIniString("paths", "DefaultProjPath", "T:\\PROJECTS\\DEFAULT\\"));
    ASSERT_TRUE(WriteIniString("files", "defaultProject", "DEFAULT.VLP"));
    std::string templates(TemplateDirectory.Mid(12)); // below "T:\\PROJECTS\\"
    templates.pop_back();
    WriteProject("MODEL", "MODEL", "A Model");
    std::filesystem::rename(Host("PROJECTS/MODEL"), Host("PROJECTS/" + templates));
    const std::string question = "Cannot overwrite Default Project. Select 'Yes' to initiate the 'Save As...'"
                                 " option, or select 'No' to continue without saving the project file.";

    struct Case {
        const char* project;
        int question; // the default project's answer; 0: not asked
        int saveAs;   // how Save Project As ends; 0: not shown
        bool closed;
    };
    const Case cases[] = {
        {"MODEL", 0, IDOK, true},       {"MODEL", 0, IDCANCEL, false},
        {"DEFAULT", IDYES, IDOK, true}, {"DEFAULT", IDYES, IDCANCEL, false},
        {"DEFAULT", IDNO, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.project) + " " + std::to_string(c.question) + " " +
                     std::to_string(c.saveAs));
        std::filesystem::remove_all(Host("PROJECTS/OFFICE"));
        std::string name = c.project;
        std::string file = "PROJECTS/" + (name == "MODEL" ? templates : name) + "/" + name + ".VLP";
        std::string before = harness::ReadHostFile(Host(file));
        CVeloraDoc* doc = Open(
            ((name == "MODEL" ? std::string(TemplateDirectory) : "T:\\PROJECTS\\DEFAULT\\") + name + ".VLP")
                .c_str());
        ASSERT_NE(doc, nullptr);
        HWND frame = app.m_pMainWnd->m_hWnd;
        doc->SetModifiedFlag();
        size_t boxes = program.MessageBoxesShown().size();

        program.AnswerMessageBox("Save Changes", IDYES);
        if (c.question)
            program.AnswerMessageBox("Cannot overwrite Default Project", c.question);
        if (c.saveAs) {
            program.WhenWindowAppears("Project Data - Save As",
                                      [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
            program.WhenWindowAppears("Save Project As", [&](HWND dialog) {
                if (c.saveAs == IDOK)
                    program.TypeText("office\n");
                else
                    PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        }
        app.OnAppExit();
        program.PumpUntilIdle();

        EXPECT_EQ(!IsWindow(frame), c.closed);
        EXPECT_EQ(std::filesystem::exists(Host("PROJECTS/OFFICE/OFFICE.VLP")), c.saveAs == IDOK);
        EXPECT_EQ(harness::ReadHostFile(Host(file)), before) << "a template or the default is never written";
        std::vector<std::string> texts = BoxTexts();
        EXPECT_EQ(std::count(texts.begin() + static_cast<std::ptrdiff_t>(boxes), texts.end(), question),
                  c.question ? 1 : 0);
        if (!c.closed) {
            ASSERT_EQ(docTemplate->GetOnlyDocument(), doc);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_STREQ(doc->m_strProjectTitle, name == "MODEL" ? "A Model" : "The Default");
            doc->SetModifiedFlag(FALSE);
            app.OnAppExit();
            program.PumpUntilIdle();
            ASSERT_FALSE(IsWindow(frame));
        }
    }
}

// The open dialog lists every project by title, the first selected with
// its details; sorting by file time and back keeps the chosen project
// selected; OK opens it through the template.
TEST_F(ProjectProgram, TheOpenDialogListsSortsAndOpensProjects)
{
    WriteProject("SAMPLE", "SAMPLE", "A Sample Office");
    WriteProject("TOWN", "HALL", "Town Hall");
    WriteProject("DEPOT/NORTH", "STORE", "Depot North");
    // Newest first by file time: the depot, the town hall, the sample.
    const struct {
        const char* file;
        time_t time;
    } times[] = {{"PROJECTS/SAMPLE/SAMPLE.VLP", 1600000000},
                 {"PROJECTS/TOWN/HALL.VLP", 1650000000},
                 {"PROJECTS/DEPOT/NORTH/STORE.VLP", 1700000000}};
    for (const auto& t : times) {
        utimbuf stamp{t.time, t.time};
        ASSERT_EQ(utime(Host(t.file).c_str(), &stamp), 0);
    }
    ASSERT_TRUE(WriteIniInt("options", "SortProjectList", 0));

    auto entries = [](HWND list) {
        std::vector<std::string> texts;
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[128] = {};
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            texts.push_back(text);
        }
        return texts;
    };
    auto selected = [&](HWND list) {
        int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        return at < 0 ? std::string() : entries(list)[at];
    };
    std::vector<std::string> byTitle, byFileTime;
    std::string first, afterFileTime, afterTitle, caption;
    // Each radio button is clicked as a user would, one step at a time.
    auto click = [&](HWND button) {
        RECT place{};
        GetWindowRect(button, &place);
        program.Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    };
    HWND dialog{}, list{};
    program.WhenWindowAppears("Open Velora Project", [&](HWND shown) {
        dialog = shown;
        caption = WindowText(dialog);
        list = GetDlgItem(dialog, 31521);
        byTitle = entries(list);
        first = selected(list);
        click(GetDlgItem(dialog, 31524));
    });
    program.WhenIdle([&] {
        byFileTime = entries(list);
        afterFileTime = selected(list);
        click(GetDlgItem(dialog, 31522));
    });
    program.WhenIdle([&] {
        afterTitle = selected(list);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    CProjectOpenDlg open(nullptr);
    EXPECT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(caption, "Open Velora Project");
    EXPECT_EQ(byTitle, (std::vector<std::string>{"A Sample Office  (sample)", "Depot North  (store)",
                                                 "Town Hall  (hall)"}));
    EXPECT_EQ(byFileTime, (std::vector<std::string>{"Depot North  (store)", "Town Hall  (hall)",
                                                    "A Sample Office  (sample)"}));
    EXPECT_EQ(first, "A Sample Office  (sample)");
    EXPECT_EQ(afterFileTime, first) << "the chosen project stays selected";
    EXPECT_EQ(afterTitle, first);

    auto* doc = static_cast<CVeloraDoc*>(docTemplate->GetOnlyDocument());
    ASSERT_NE(doc, nullptr) << "OK opened the project";
    EXPECT_STREQ(doc->GetPathName(), "t:\\projects\\sample\\sample.vlp");
    EXPECT_STREQ(doc->m_strProjectTitle, "A Sample Office");
    EXPECT_GT(GETVYNTREENUMNODES(), 0) << "the model, its tree and its geometry are built";
    EXPECT_EQ(GetProjectList().m_nSortMode, CProjectList::byTitle);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
}

// The selected project's details are part of the dialog's picture: a
// paint of the whole dialog, as after a window that covered it closed,
// draws them again.
TEST_F(ProjectProgram, TheOpenDialogDrawsTheDetailsAgainWhenPaintedAgain)
{
    WriteProject("SAMPLE", "SAMPLE", "A Sample Office");
    auto pixels = [&](HWND dialog) {
        RECT client{};
        GetClientRect(dialog, &client);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        std::vector<COLORREF> seen;
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                seen.push_back(program.PixelAt(origin.x + x, origin.y + y));
        return seen;
    };
    HWND shown{};
    std::vector<COLORREF> first, again;
    program.WhenWindowAppears("Open Velora Project", [&](HWND dialog) { shown = dialog; });
    program.WhenIdle([&] {
        first = pixels(shown);
        RedrawWindow(shown, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    });
    program.WhenIdle([&] {
        again = pixels(shown);
        PostMessage(shown, WM_COMMAND, IDCANCEL, 0);
    });
    CProjectOpenDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_FALSE(first.empty());
    size_t differing = 0;
    for (size_t i = 0; i < first.size() && i < again.size(); ++i)
        differing += first[i] != again[i];
    EXPECT_EQ(differing, 0u) << "pixels of the dialog that a second paint left different";
}

// A project that does not open keeps the dialog open with the list
// focused; the modeless form stands at once and goes with its window.
TEST_F(ProjectProgram, AProjectThatDoesNotOpenKeepsTheDialogOpen)
{
    WriteProject("SAMPLE", "SAMPLE", "A Sample Office");
    std::filesystem::remove(Host("PROJECTS/SAMPLE/SAMPLE.INP"));
    HWND shown{};
    bool listFocused = false;
    program.WhenWindowAppears("Open Velora Project", [&](HWND dialog) {
        shown = dialog;
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    program.WhenWindowAppears("VYN Input File Not Found",
                              [](HWND notice) { PostMessage(notice, WM_COMMAND, IDOK, 0); });
    program.WhenIdle([&] {
        listFocused = GetFocus() == GetDlgItem(shown, 31521);
        PostMessage(shown, WM_COMMAND, IDCANCEL, 0);
    });
    {
        CProjectOpenDlg dialog(nullptr);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(listFocused);

    auto* modeless = new CProjectOpenDlg(nullptr, CKAPDlg::Modeless);
    HWND made = modeless->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(made));
    EXPECT_TRUE(IsWindowVisible(made));
    EXPECT_EQ(SendDlgItemMessage(made, 31521, LB_GETCOUNT, 0, 0), 1);
    modeless->OnDismiss();
    program.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(made));
}

// The editor's buttons take their keys: Tab and the arrows move the focus,
// Enter on Cancel cancels; a click on a bitmap OK button ends the dialog
// with OK once.
TEST_F(ProjectDialogs, TheButtonsTakeTheirKeysAndClicks)
{
    CVYNErrorDlg notice(1, 1, "T:\\", nullptr, nullptr);
    std::vector<int> focused;
    program.WhenIdle([&] {
        focused.push_back(GetDlgCtrlID(GetFocus()));
        program.Key(VK_TAB);
    });
    program.WhenIdle([&] {
        focused.push_back(GetDlgCtrlID(GetFocus()));
        program.Key(VK_LEFT);
    });
    program.WhenIdle([&] {
        focused.push_back(GetDlgCtrlID(GetFocus()));
        program.Key(VK_RIGHT);
    });
    program.WhenIdle([&] { program.Key(VK_RETURN); });
    EXPECT_EQ(notice.DoModal(), IDCANCEL);
    EXPECT_EQ(focused, (std::vector<int>{IDOK, IDCANCEL, IDOK}));

    struct Counting : CKAPDlg {
        Counting() : CKAPDlg(31999, 31999, nullptr) {}
        int oks = 0;
        void OnOK() override
        {
            ++oks;
            CKAPDlg::OnOK();
        }
    } dialog;
    program.WhenIdle([&] {
        auto* button = new CKAPBmpButton;
        ASSERT_TRUE(button->Create("BUTTON", 0, CRect(10, 10, 110, 35), &dialog, IDOK, IDOK, IDOK, FontNormal,
                                   50, "OK", "", 1, 1, 0, 0));
        RECT place{};
        button->GetWindowRect(&place);
        program.Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.oks, 1);
}

// In the installation's projects directory the shipped sample heads the
// list, and OK opens it with its model.
TEST_F(ProjectProgram, TheOpenDialogOpensTheShippedSample)
{
    ASSERT_TRUE(WriteIniString("paths", "ProjectPath", "C:\\VELORA\\PROJECTS\\"));
    std::string first;
    program.WhenWindowAppears("Open Velora Project", [&](HWND dialog) {
        char text[128] = {};
        SendDlgItemMessage(dialog, 31521, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        first = text;
        program.Key(VK_RETURN);
    });
    {
        CProjectOpenDlg dialog(nullptr);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(first.rfind("(Sample)", 0), 0u) << first;
    auto* doc = static_cast<CVeloraDoc*>(docTemplate->GetOnlyDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->GetPathName(), "c:\\velora\\projects\\sample\\sample.vlp");
    EXPECT_GT(GETVYNTREENUMNODES(), 1) << "floors and spaces in the tree";
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
}

// A double click opens the project under it; a project whose file went
// missing closes the dialog with OK and opens nothing.
TEST_F(ProjectProgram, ADoubleClickOpensAndAMissingFileOpensNothing)
{
    WriteProject("SAMPLE", "SAMPLE", "A Sample Office");
    program.WhenWindowAppears("Open Velora Project", [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, 31521);
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        POINT at{static_cast<int16_t>((item.left + item.right) / 2),
                 static_cast<int16_t>((item.top + item.bottom) / 2)};
        ClientToScreen(list, &at);
        program.Click(at.x, at.y);
        program.Click(at.x, at.y);
    });
    {
        CProjectOpenDlg opened(nullptr);
        EXPECT_EQ(opened.DoModal(), IDOK);
    }
    ASSERT_NE(docTemplate->GetOnlyDocument(), nullptr);
    EXPECT_STREQ(docTemplate->GetOnlyDocument()->GetPathName(), "t:\\projects\\sample\\sample.vlp");

    // The frame the open made is the program's main window: closing it
    // would end the program's message loop.
    app.m_pMainWnd = nullptr;
    docTemplate->GetOnlyDocument()->OnCloseDocument();
    program.WhenWindowAppears("Open Velora Project", [&](HWND dialog) {
        std::filesystem::remove(Host("PROJECTS/SAMPLE/SAMPLE.VLP"));
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    CProjectOpenDlg missing(nullptr);
    EXPECT_EQ(missing.DoModal(), IDOK);
    EXPECT_EQ(docTemplate->GetOnlyDocument(), nullptr);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
}
