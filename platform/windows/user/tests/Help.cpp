// Help: the help window opened at a context, by key and at the index, the
// focus left where it was, HELP_QUIT, a help file without topics, and the
// topics the installation ships.
#include "TestWindows.h"

#include <filesystem>
#include <fstream>

using namespace testwindows;

namespace {

class Help : public Program {
protected:
    // C:\VELORA\TEST.HLP with topics 7 and 8.
    void WriteTopics()
    {
        std::filesystem::path directory =
            std::filesystem::path(program.Drives().DriveC()) / "VELORA/HELP/TEST";
        std::filesystem::create_directories(directory);
        std::ofstream(directory / "7.TXT", std::ios::binary) << "First Topic\r\nThe first topic's text.\r\n";
        std::ofstream(directory / "8.TXT", std::ios::binary) << "Second Topic\r\nMore text.\r\n";
        std::ofstream(directory / "NOTES.TXT", std::ios::binary) << "Not a topic\r\n";
    }
};

TEST_F(Help, OpensAtAContextAndTheFocusStaysWhereItWas)
{
    WriteTopics();
    HWND frame = TopLevel("Frame", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND control = Child(frame, "Control", 1, 10, 10, 100, 20);
    SetFocus(control);
    program.PumpUntilIdle();

    ASSERT_TRUE(WinHelp(frame, "C:\\VELORA\\TEST.HLP", HELP_CONTEXT, 7));
    program.PumpUntilIdle();
    std::optional<help::Topic> shown = help::Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->context, 7u);
    EXPECT_EQ(shown->title, "First Topic");
    EXPECT_EQ(shown->text, "The first topic's text.\r\n");
    EXPECT_TRUE(IsWindowVisible(shown->window));
    EXPECT_EQ(GetFocus(), control);
    EXPECT_EQ(GetActiveWindow(), frame);

    // Another topic takes the same window.
    ASSERT_TRUE(WinHelp(frame, "C:\\VELORA\\TEST.HLP", HELP_CONTEXT, 8));
    EXPECT_EQ(help::Shown()->window, shown->window);
    EXPECT_EQ(help::Shown()->title, "Second Topic");

    struct KeyCase {
        UINT command;
        std::uintptr_t data;
        std::optional<DWORD> context;
        std::string title;
    };
    const char* empty = "";
    const char* second = "sec";
    for (const KeyCase& c : {
             KeyCase{HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(empty), std::nullopt, "Help Topics"},
             KeyCase{HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(second), 8, "Second Topic"},
             KeyCase{HELP_CONTENTS, 0, std::nullopt, "Help Topics"},
             KeyCase{HELP_CONTEXT, 99, 99, "Help topic does not exist."},
         }) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(WinHelp(frame, "C:\\VELORA\\TEST.HLP", c.command, c.data));
        EXPECT_EQ(help::Shown()->context, c.context);
        EXPECT_EQ(help::Shown()->title, c.title);
        EXPECT_EQ(GetFocus(), control);
    }
    EXPECT_EQ(help::Shown()->window, shown->window);
    WinHelp(frame, "C:\\VELORA\\TEST.HLP", HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(empty));
    EXPECT_EQ(help::Shown()->text, "First Topic\r\nSecond Topic\r\n") << "the index lists the topics";

    ASSERT_TRUE(WinHelp(frame, "C:\\VELORA\\TEST.HLP", HELP_QUIT, 0));
    EXPECT_FALSE(help::Shown());
    EXPECT_FALSE(IsWindow(shown->window));
    EXPECT_EQ(GetFocus(), control);

    std::vector<help::Request> asked = help::Requests();
    ASSERT_EQ(asked.size(), 8u);
    EXPECT_EQ(asked[0].window, frame);
    EXPECT_EQ(asked[0].helpFile, "C:\\VELORA\\TEST.HLP");
    EXPECT_EQ(asked[0].command, HELP_CONTEXT);
    EXPECT_EQ(asked[0].context, 7u);
    EXPECT_EQ(asked[3].key, "sec");
    EXPECT_EQ(asked[7].command, HELP_QUIT);
}

TEST_F(Help, AHelpFileWithoutTopicsSaysSo)
{
    HWND frame = TopLevel("Frame", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    program.PumpUntilIdle();
    program.AnswerMessageBox("Cannot open the help file C:\\VELORA\\NONE.HLP", IDOK);
    EXPECT_FALSE(WinHelp(frame, "C:\\VELORA\\NONE.HLP", HELP_CONTEXT, 1));
    EXPECT_FALSE(help::Shown());
}

TEST_F(Help, TheInstallationShipsTheOverviewTopic)
{
    HWND frame = TopLevel("Frame", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(WinHelp(frame, "C:\\VELORA\\VELORA.HLP", HELP_CONTEXT, 1500));
    EXPECT_EQ(help::Shown()->title, "Velora Overview");
    ASSERT_TRUE(WinHelp(frame, "C:\\VELORA\\LUMIRA.HLP", HELP_CONTEXT, 125));
    EXPECT_EQ(help::Shown()->title, "Edit Report");
}

} // namespace
