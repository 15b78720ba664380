// File New on the sample, through the menu and the New Project dialog: what
// the dialog takes is the new project's, the open project is asked about
// only for its own changes, and Cancel leaves it as it was.
#include "apphost.h"

#include "harness/scratch.h"
#include "tessaro/tessaro.h"
#include "win/filesystem.h"

#include <string>

namespace {

constexpr int TitleField = 29020;
constexpr const char* SampleTitle = "(Sample) Office Building";

class FileNew : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        document = GetCurrentDoc();
        ASSERT_NE(document, nullptr);
        samplePath = document->GetPathName();
        sampleFile = dosfs::HostPath(static_cast<const char*>(samplePath));
        sampleBytes = harness::ReadHostFile(sampleFile);
        ASSERT_NE(sampleBytes.find(SampleTitle), std::string::npos);
    }
    // The new project's changes are not saved when the editor closes.
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    // The New Project dialog, when it shows: what its title field shows
    // is kept, `typed` is typed into the field, Tab leaves it, and `button`
    // is clicked.
    void AnswerNewProject(const char* typed, int button)
    {
        program.WhenWindowAppears("New Project", [this, typed, button](HWND dialog) {
            CWnd* window = CWnd::FromHandle(dialog);
            CWnd* field = window->GetDlgItem(TitleField);
            CWnd* pressed = window->GetDlgItem(button);
            ASSERT_TRUE(field && pressed);
            field->GetWindowText(shownTitle);
            field->SetFocus();
            program.TypeText(typed);
            program.Key(VK_TAB);
            ClickOn(pressed->m_hWnd);
        });
    }
    CString Caption()
    {
        CString caption;
        frame->GetWindowText(caption);
        return caption;
    }
    // File New chosen from the menu bar.
    void ChooseFileNew()
    {
        program.ChooseMenuItem("New...");
        program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'f');
        program.PumpUntilIdle();
    }

    CVeloraDoc* document = nullptr;
    CString samplePath;
    std::string sampleFile, sampleBytes;
    CString shownTitle = "(not shown)";
};

// On the sample as it opened: the dialog shows the new project's empty
// title, nothing is asked, the sample's file stays byte for byte, and the
// new project opens with the typed title in the caption.
TEST_F(FileNew, TheTitleTypedIsTheNewProjectsAndTheOpenProjectIsNotTouched)
{
    AnswerNewProject("Second project", IDOK);
    ChooseFileNew();

    EXPECT_STREQ(shownTitle, "") << "a new project's title, not the open one's";
    for (const auto& box : program.MessageBoxesShown())
        ADD_FAILURE() << "asked: " << box.text;
    EXPECT_EQ(harness::ReadHostFile(sampleFile), sampleBytes);
    ASSERT_EQ(GetCurrentDoc(), document);
    EXPECT_EQ(document->GetPathName().CompareNoCase("C:\\VELORA\\DEFAULT\\DEFAULT.VLP"), 0)
        << static_cast<const char*>(document->GetPathName());
    EXPECT_STREQ(document->m_strProjectTitle, "Second project");
    EXPECT_STREQ(Caption(), "Velora - DEFAULT.VLP - Second project");
}

// The sample changed first (its weather location, in Project Data): the
// save question is asked, and what it saves is the sample's own change
// under the sample's own title.
TEST_F(FileNew, TheSaveQuestionSavesOnlyTheOpenProjectsOwnChange)
{
    program.WhenWindowAppears("Project Data", [this](HWND dialog) {
        CWnd* window = CWnd::FromHandle(dialog);
        CWnd* location = window->GetDlgItem(29003);
        ASSERT_NE(location, nullptr);
        location->SetFocus();
        location->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText("Elsewhere");
        program.Key(VK_TAB);
        ClickOn(window->GetDlgItem(IDOK)->m_hWnd);
    });
    program.ChooseMenuItem("Project Data...");
    program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'e');
    program.PumpUntilIdle();
    ASSERT_STREQ(document->m_strWeatherLocation, "Elsewhere");
    ASSERT_TRUE(document->IsModified());

    AnswerNewProject("Second project", IDOK);
    program.AnswerMessageBox("Save Changes to", IDYES);
    ChooseFileNew();

    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text.find("Save Changes to"), 0u);
    const std::string saved = harness::ReadHostFile(sampleFile);
    EXPECT_NE(saved.find("\"Elsewhere\""), std::string::npos) << "the sample's own change";
    EXPECT_NE(saved.find(SampleTitle), std::string::npos) << "under its own title";
    EXPECT_EQ(saved.find("Second project"), std::string::npos);
    EXPECT_STREQ(document->m_strProjectTitle, "Second project");
}

// Cancel, after a title was typed and left: the sample stays open as it
// was, changed or not, and nothing is asked.
TEST_F(FileNew, CancelLeavesTheOpenProjectAsItWas)
{
    const int nodes = GETVYNTREENUMNODES();
    for (BOOL modified : {FALSE, TRUE}) {
        SCOPED_TRACE(modified);
        document->SetModifiedFlag(modified);
        AnswerNewProject("Second project", IDCANCEL);
        ChooseFileNew();

        EXPECT_STREQ(shownTitle, "");
        EXPECT_TRUE(program.MessageBoxesShown().empty());
        ASSERT_EQ(GetCurrentDoc(), document);
        EXPECT_STREQ(document->GetPathName(), samplePath);
        EXPECT_STREQ(document->m_strProjectTitle, SampleTitle);
        EXPECT_EQ(document->IsModified(), modified);
        EXPECT_EQ(GETVYNTREENUMNODES(), nodes) << "the sample's model";
        EXPECT_EQ(harness::ReadHostFile(sampleFile), sampleBytes);
        EXPECT_GE(Caption().Find(SampleTitle), 0);
    }
}

using FileNewAtStartUp = AppHost;

// At start-up the project-open dialog's Cancel leads to the same File New:
// a title typed there is the default project's, and its Cancel, with no
// project to keep, still opens the default project.
TEST_F(FileNewAtStartUp, TheTitleTypedIsTheDefaultProjectsAndCancelStillOpensIt)
{
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        program.WhenWindowAppears("New Project", [this, button](HWND dialog) {
            CWnd* window = CWnd::FromHandle(dialog);
            window->GetDlgItem(TitleField)->SetFocus();
            program.TypeText("First project");
            ClickOn(window->GetDlgItem(button)->m_hWnd);
        });
        ASSERT_TRUE(Start(IDCANCEL));
        CVeloraDoc* opened = GetCurrentDoc();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->GetPathName().CompareNoCase("C:\\VELORA\\DEFAULT\\DEFAULT.VLP"), 0);
        EXPECT_STREQ(opened->m_strProjectTitle, button == IDOK ? "First project" : "Default Project");
        opened->SetModifiedFlag(FALSE);
        Stop();
    }
}

} // namespace
