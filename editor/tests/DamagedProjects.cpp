// Damaged project files as a person meets them on the road to a project: a
// file in the projects folder that cannot be read is reported once in a
// run, however often the open dialog lists the projects, over the dialog
// that lists the others; a project file cut short is named with where it
// ends, and the project that was open stays open as it was.
#include "apphost.h"
#include "projectfiles.h"

#include "harness/scratch.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DamagedProjects : public AppHost {
protected:
    std::string ProjectsFolder() { return program.Drives().DriveC() + "/VELORA/PROJECTS"; }

    // The entries of the open dialog's project list.
    std::vector<std::string> Listed(HWND dialog) const
    {
        HWND list = program.FindByClass("ListBox", dialog);
        std::vector<std::string> entries;
        for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
            char text[256] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        return entries;
    }
    CString Caption() const
    {
        CString caption;
        frame->GetWindowText(caption);
        return caption;
    }
    // 2 KB of random bytes, fixed, which the desktop test puts in place too,
    // as NAME\NAME.VLP.
    void PutUnreadableProject(const std::string& name = "GARBAGE")
    {
        fs::create_directories(ProjectsFolder() + "/" + name);
        fs::copy_file(std::string(VELORA_SOURCE_DIR) + "/editor/tests/projects/GARBAGE.VLP",
                      ProjectsFolder() + "/" + name + "/" + name + ".VLP");
    }
};

const std::vector<std::string> SampleAlone = {"(Sample) Office Building  (sample)"};
// What is wrong with the file put in place and what happens, with its path.
const std::string UnreadableMessage = "The file c:\\velora\\projects\\garbage\\garbage.vlp is not a "
                                      "project file this program can read (its version at line 1 is not a "
                                      "whole number); it is left out of the list of projects.";

// The visible top-level window in front of all others.
HWND FrontWindow()
{
    HWND window = ::GetTopWindow(HWND());
    while (window && !::IsWindowVisible(window))
        window = ::GetWindow(window, GW_HWNDNEXT);
    return window;
}

TEST_F(DamagedProjects, AnUnreadableProjectIsReportedOnceARunAndTheOthersAreListed)
{
    PutUnreadableProject();

    // At the start: one message over the dialog, which lists the sample.
    program.AnswerMessageBox("is not a project file this program can read", IDOK);
    std::vector<std::string> atStart;
    HWND openDialog{};
    ASSERT_TRUE(Start(IDOK, "", [&](HWND dialog) {
        atStart = Listed(dialog);
        openDialog = dialog;
    }));
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, UnreadableMessage);
    EXPECT_EQ(program.MessageBoxesShown()[0].owner, openDialog);
    EXPECT_EQ(atStart, SampleAlone);

    // File Open again: no message (an unanswered one fails the test), the
    // sample listed.
    for (int again = 0; again < 2; ++again) {
        std::vector<std::string> listed;
        program.WhenWindowAppears("Open Velora Project", [&](HWND dialog) {
            listed = Listed(dialog);
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        program.PumpUntilIdle();
        EXPECT_EQ(program.MessageBoxesShown().size(), 1u) << program.MessageBoxesShown().back().text;
        EXPECT_EQ(listed, SampleAlone);
    }

    // A file found unreadable since is told at the next File Open, over the
    // dialog, which lists the sample.
    PutUnreadableProject("JUNK");
    program.AnswerMessageBox("junk.vlp is not a project file", IDOK);
    std::vector<std::string> listed;
    program.WhenWindowAppears("Open Velora Project", [&](HWND dialog) {
        listed = Listed(dialog);
        openDialog = dialog;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    program.PumpUntilIdle();
    ASSERT_EQ(program.MessageBoxesShown().size(), 2u);
    EXPECT_EQ(program.MessageBoxesShown()[1].owner, openDialog);
    EXPECT_EQ(listed, SampleAlone);
}

// With the start-up notice on, the notice comes first, over the open
// dialog and with no report of the editor's beneath it; once it is
// answered, the report comes in front of every window, owned by the open
// dialog whose list it speaks of, and then the dialog lists the rest.
TEST_F(DamagedProjects, WithTheStartNoticeTheReportComesOverTheOpenDialogOnceTheNoticeIsAnswered)
{
    PutUnreadableProject();
    ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 1));
    std::vector<std::string> order;
    program.WhenWindowAppears("Continue without Overview", [&](HWND button) {
        order.push_back("notice");
        EXPECT_FALSE(program.FindByText(UnreadableMessage)) << "a report beneath the notice";
        PostMessage(::GetParent(button), WM_COMMAND, IDCANCEL, 0);
    });
    HWND reportOwner{};
    bool reportInFront = false;
    program.WhenWindowAppears(
        [this](HWND window) { return static_cast<bool>(program.FindByText(UnreadableMessage, window)); },
        [&](HWND report) {
            order.push_back("report");
            reportOwner = ::GetWindow(report, GW_OWNER);
            reportInFront = FrontWindow() == report;
            PostMessage(report, WM_COMMAND, IDOK, 0);
        });
    HWND openDialog{};
    std::vector<std::string> listed;
    ASSERT_TRUE(Start(IDOK, "", [&](HWND dialog) {
        order.push_back("open dialog");
        openDialog = dialog;
        listed = Listed(dialog);
    }));
    EXPECT_EQ(order, (std::vector<std::string>{"notice", "report", "open dialog"}));
    EXPECT_TRUE(reportInFront);
    EXPECT_EQ(reportOwner, openDialog);
    EXPECT_EQ(listed, SampleAlone);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, UnreadableMessage);
}

// Each kind of file in a project's place, as the open dialog lists the
// projects at the start: a project file is listed; a file of random bytes,
// a text of other words, an empty file and a project file cut short in its
// header are left out, and each is told over the dialog with what is wrong.
TEST_F(DamagedProjects, OnlyProjectFilesAreListedAndEveryOtherFileIsToldWithWhatIsWrong)
{
    std::vector<std::string> listed = SampleAlone, told;
    for (const projectfiles::File& file : projectfiles::Files) {
        const std::string name = projectfiles::LowerName(file);
        fs::create_directories(ProjectsFolder() + "/" + file.name);
        ASSERT_TRUE(harness::WriteHostFile(ProjectsFolder() + "/" + file.name + "/" + file.name + ".VLP",
                                           projectfiles::Bytes(file)));
        if (file.title) {
            listed.push_back(file.title + ("  (" + name + ")"));
            continue;
        }
        told.push_back(projectfiles::Told("c:\\velora\\projects\\" + name + "\\" + name + ".vlp", file.why));
        program.AnswerMessageBox("is not a project file this program can read", IDOK);
    }
    std::vector<std::string> atStart;
    ASSERT_TRUE(Start(IDOK, "", [&](HWND dialog) { atStart = Listed(dialog); }));
    EXPECT_EQ(atStart, listed);
    std::vector<std::string> shown;
    for (const auto& box : program.MessageBoxesShown())
        shown.push_back(box.text);
    std::sort(shown.begin(), shown.end());
    std::sort(told.begin(), told.end());
    EXPECT_EQ(shown, told);
}

// A file that is no project file, opened by a road that does not pass the
// lists (the recent-file list, as a project moved away and another file put
// in its place), is told with the lists' words, and the sample stays open.
TEST_F(DamagedProjects, AFileThatIsNoProjectFileIsToldWhenOpenedFromTheRecentFileList)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_NE(document, nullptr);
    const CString path = document->GetPathName(), projectTitle = document->m_strProjectTitle;
    for (const projectfiles::File& file : projectfiles::Files) {
        if (file.title)
            continue;
        SCOPED_TRACE(file.name);
        fs::create_directories(ProjectsFolder() + "/" + file.name);
        ASSERT_TRUE(harness::WriteHostFile(ProjectsFolder() + "/" + file.name + "/" + file.name + ".VLP",
                                           projectfiles::Bytes(file)));
        const std::string dosPath =
            std::string("C:\\VELORA\\PROJECTS\\") + file.name + "\\" + file.name + ".VLP";
        const size_t shown = program.MessageBoxesShown().size();
        program.AnswerMessageBox("is not a project file this program can read", IDOK);
        app->AddToRecentFileList(dosPath.c_str());
        frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
        program.PumpUntilIdle();
        ASSERT_EQ(program.MessageBoxesShown().size(), shown + 1);
        EXPECT_EQ(program.MessageBoxesShown().back().text,
                  "The file " + dosPath + " is not a project file this program can read (" + file.why + ").");
        EXPECT_EQ(GetCurrentDoc(), document);
        EXPECT_EQ(document->GetPathName(), path);
        EXPECT_EQ(document->m_strProjectTitle, projectTitle);
        EXPECT_FALSE(document->IsModified());
    }
}

// A copy of the sample cut short in its weather section, under a title of
// its own that the list puts first, is opened from the open dialog and from
// the recent-file list: the message names the file and where it ends, and
// the sample stays open with its settings, its model and no changes marked.
TEST_F(DamagedProjects, AProjectCutShortIsNamedWithWhereItEndsAndTheOpenProjectStays)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    std::string text = harness::ReadHostFile(ProjectsFolder() + "/SAMPLE/SAMPLE.VLP");
    const size_t title = text.find("\"(Sample) Office Building\"");
    ASSERT_NE(title, std::string::npos);
    text.replace(title, 26, "\"(Cut) Office Building\"");
    const size_t weather = text.find("Weather File Information");
    ASSERT_NE(weather, std::string::npos);
    const size_t cut = text.find('\n', text.find('\n', weather) + 1) + 1; // its header and empty line
    fs::create_directories(ProjectsFolder() + "/CUT");
    ASSERT_TRUE(harness::WriteHostFile(ProjectsFolder() + "/CUT/CUT.VLP", text.substr(0, cut)));
    fs::copy_file(ProjectsFolder() + "/SAMPLE/SAMPLE.INP", ProjectsFolder() + "/CUT/SAMPLE.INP");
    int lines = 0;
    for (size_t i = 0; i < cut; ++i)
        lines += text[i] == '\n' ? 1 : 0;
    const std::string where = " is cut short: it ends at line " + std::to_string(lines) +
                              ", before all the values of its section \"Weather File Information\".";

    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_NE(document, nullptr);
    const CString path = document->GetPathName(), projectTitle = document->m_strProjectTitle,
                  inputFile = document->m_strInputFile, weatherFile = document->m_strWeatherFile;
    const CString caption = Caption();
    const int components = GETVYNTREENUMNODES();
    ASSERT_FALSE(document->IsModified());

    const struct {
        const char* road;
        const char* path;
        std::function<void()> open;
    } roads[] = {
        {"the open dialog", "c:\\velora\\projects\\cut\\cut.vlp",
         [&] {
             // The cut project is the first entry, selected; OK fails and
             // leaves the dialog, which Cancel closes.
             program.WhenWindowAppears("Open Velora Project",
                                       [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
             program.WhenWindowAppears("Open Velora Project",
                                       [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
             frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
         }},
        {"the recent-file list", "C:\\VELORA\\PROJECTS\\CUT\\CUT.VLP",
         [&] {
             app->AddToRecentFileList("C:\\VELORA\\PROJECTS\\CUT\\CUT.VLP");
             frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        const size_t shown = program.MessageBoxesShown().size();
        program.AnswerMessageBox("is cut short", IDOK);
        road.open();
        program.PumpUntilIdle();
        ASSERT_EQ(program.MessageBoxesShown().size(), shown + 1);
        EXPECT_EQ(program.MessageBoxesShown().back().text,
                  "The project file " + std::string(road.path) + where);
        EXPECT_EQ(GetCurrentDoc(), document);
        EXPECT_EQ(document->GetPathName(), path);
        EXPECT_EQ(document->m_strProjectTitle, projectTitle);
        EXPECT_EQ(document->m_strInputFile, inputFile);
        EXPECT_EQ(document->m_strWeatherFile, weatherFile);
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(Caption(), caption);
        EXPECT_EQ(GETVYNTREENUMNODES(), components);
    }
}

} // namespace
