// Help: the help window opened at a context, by key and at the index, the
// focus left where it was, HELP_QUIT, a help file without topics, and the
// topics the installation ships; its Contents and Back, the index as a list
// that fits the window and opens the topic clicked, and a topic drawn as a
// bold title over plain text.
#include "TestWindows.h"

#include "win/text.h"
#include "win/userrecording.h"

#include <algorithm>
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

    // A search that finds no topic leaves the index with the keyboard in its
    // field; the rest leave the focus where it was.
    struct KeyCase {
        UINT command;
        std::uintptr_t data;
        std::optional<DWORD> context;
        std::string title;
        bool searching;
    };
    const char* empty = "";
    const char* second = "sec";
    for (const KeyCase& c : {
             KeyCase{HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(empty), std::nullopt, "Help Topics",
                     true},
             KeyCase{HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(second), 8, "Second Topic", false},
             KeyCase{HELP_CONTENTS, 0, std::nullopt, "Help Topics", false},
             KeyCase{HELP_CONTEXT, 99, 99, "Help topic does not exist.", false},
         }) {
        SCOPED_TRACE(c.command);
        SetFocus(control);
        ASSERT_TRUE(WinHelp(frame, "C:\\VELORA\\TEST.HLP", c.command, c.data));
        program.PumpUntilIdle();
        EXPECT_EQ(help::Shown()->context, c.context);
        EXPECT_EQ(help::Shown()->title, c.title);
        EXPECT_EQ(GetFocus(), c.searching ? program.FindByClass("edit", shown->window) : control);
    }
    EXPECT_EQ(help::Shown()->window, shown->window);
    WinHelp(frame, "C:\\VELORA\\TEST.HLP", HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(empty));
    EXPECT_EQ(help::Shown()->entries, (std::vector<help::Entry>{{7, "First Topic"}, {8, "Second Topic"}}))
        << "the index lists the topics";

    SetFocus(control);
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

    // Titles that more than one topic has are listed once, for the topic of
    // the lowest context number: the dialog's or the command's own.
    struct Shared {
        const char* helpFile;
        const char* title;
        DWORD context;
    };
    for (const Shared& c : {Shared{"C:\\VELORA\\VELORA.HLP", "About Velora", 100},
                            Shared{"C:\\VELORA\\VELORA.HLP", "Project Data", 2517},
                            Shared{"C:\\VELORA\\LUMIRA.HLP", "Edit Report", 125},
                            Shared{"C:\\VELORA\\LUMIRA.HLP", "Print", 104}}) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(WinHelp(frame, c.helpFile, HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>("")));
        const std::vector<help::Entry> entries = help::Shown()->entries;
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [&](const help::Entry& entry) { return entry.title == c.title; }),
                  1);
        EXPECT_NE(std::find(entries.begin(), entries.end(), help::Entry{c.context, c.title}), entries.end());
        for (std::size_t i = 1; i < entries.size(); ++i)
            EXPECT_FALSE(text1252::EqualIgnoringCase(entries[i - 1].title, entries[i].title))
                << entries[i].title;
    }
}

namespace {

class HelpWindow : public Help {
protected:
    // Topics 7 and 8 and forty more, more than the window shows at once.
    void WriteManyTopics()
    {
        WriteTopics();
        std::filesystem::path directory =
            std::filesystem::path(program.Drives().DriveC()) / "VELORA/HELP/TEST";
        for (int i = 10; i < 50; ++i)
            std::ofstream(directory / (std::to_string(i) + ".TXT"), std::ios::binary)
                << "Topic " << i << "\r\nText " << i << ".\r\n";
    }
    void ClickOn(HWND window, int x = -1, int y = -1)
    {
        RECT r{};
        GetWindowRect(window, &r);
        program.Click(x >= 0 ? r.left + x : (r.left + r.right) / 2,
                      y >= 0 ? r.top + y : (r.top + r.bottom) / 2);
        program.PumpUntilIdle();
    }
    std::string Shown() const { return help::Shown() ? help::Shown()->title : std::string("(none)"); }
    // Opens the test file's topic 7 over a frame; gives the help window.
    HWND OpenTopicSeven()
    {
        HWND frame = TopLevel("Frame", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        program.PumpUntilIdle();
        if (!WinHelp(frame, "C:\\VELORA\\TEST.HLP", HELP_CONTEXT, 7))
            return HWND();
        program.PumpUntilIdle();
        return help::Shown() ? help::Shown()->window : HWND();
    }
};

} // namespace

// Contents shows the index; it is a list inside the window that scrolls to
// every topic, and a double click on a title (or Enter, where the arrow keys
// only move) shows that topic. Back goes through what was shown, newest
// first, and is grey, without the keyboard, when there is nothing before.
TEST_F(HelpWindow, ContentsShowsAListOfTopicsToChooseFromAndBackGoesBack)
{
    WriteManyTopics();
    HWND window = OpenTopicSeven();
    ASSERT_TRUE(window);
    HWND contents = program.FindByText("&Contents", window);
    HWND back = program.FindByText("&Back", window);
    HWND list = program.FindByClass("listbox", window);
    ASSERT_TRUE(contents && back && list);
    EXPECT_TRUE(IsWindowVisible(contents));
    EXPECT_FALSE(IsWindowEnabled(back)) << "nothing shown before";
    EXPECT_FALSE(IsWindowVisible(list)) << "a topic has no list";

    ClickOn(contents);
    ASSERT_EQ(Shown(), "Help Topics");
    ASSERT_TRUE(IsWindowVisible(list));
    EXPECT_TRUE(IsWindowEnabled(back));
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 42);
    RECT inside{}, listed{};
    GetClientRect(window, &inside);
    POINT origin{};
    ClientToScreen(window, &origin);
    OffsetRect(&inside, origin.x, origin.y);
    GetWindowRect(list, &listed);
    EXPECT_TRUE(listed.left >= inside.left && listed.right <= inside.right && listed.top >= inside.top &&
                listed.bottom <= inside.bottom)
        << "the list fits the window";
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "and scrolls to the rest";
    char text[64] = "";
    SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "First Topic") << "by title";

    RECT row{};
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    ClickOn(list, row.left + 10, (row.top + row.bottom) / 2 + 2);
    ClickOn(list, row.left + 10, (row.top + row.bottom) / 2 + 2);
    EXPECT_EQ(Shown(), "Second Topic");
    EXPECT_EQ(help::Shown()->text, "More text.\r\n");
    EXPECT_FALSE(IsWindowVisible(list));

    ClickOn(back);
    EXPECT_EQ(Shown(), "Help Topics");
    EXPECT_TRUE(IsWindowVisible(list));
    program.Key(VK_DOWN);
    program.Key(VK_DOWN);
    program.PumpUntilIdle();
    EXPECT_EQ(Shown(), "Help Topics") << "the arrow keys only move in the list";
    program.Key(VK_RETURN);
    program.PumpUntilIdle();
    EXPECT_EQ(Shown(), "Second Topic") << "the first title, then the next";

    ClickOn(back);
    ClickOn(back);
    EXPECT_EQ(Shown(), "First Topic");
    EXPECT_FALSE(IsWindowEnabled(back));
    EXPECT_NE(GetFocus(), back) << "a grey button has no focus rectangle";
}

// Search for Help on: the index of topics under a field that has the
// keyboard. What is typed selects the first title it begins, without case;
// End and Home move in the field; Enter or a double click shows the topic
// selected, a single click only selects. A title two topics share is listed
// once and shows the topic of the lower context number. Back, grey again,
// does not keep the focus.
TEST_F(HelpWindow, SearchTypesIntoAFieldThatSelectsTheNearestTitle)
{
    WriteManyTopics();
    std::filesystem::path directory = std::filesystem::path(program.Drives().DriveC()) / "VELORA/HELP/TEST";
    std::ofstream(directory / "3.TXT", std::ios::binary)
        << "Second Topic\r\nThe second topic's own text.\r\n";
    std::ofstream(directory / "60.TXT", std::ios::binary) << "first topic\r\nA title again.\r\n";
    HWND frame = TopLevel("Frame", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND control = Child(frame, "Control", 1, 10, 10, 100, 20);
    SetFocus(control);
    program.PumpUntilIdle();

    ASSERT_TRUE(
        WinHelp(frame, "C:\\VELORA\\TEST.HLP", HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>("")));
    program.PumpUntilIdle();
    ASSERT_EQ(Shown(), "Help Topics");
    HWND window = help::Shown()->window;
    HWND field = program.FindByClass("edit", window);
    HWND list = program.FindByClass("listbox", window);
    HWND back = program.FindByText("&Back", window);
    ASSERT_TRUE(field && list && back);
    EXPECT_TRUE(IsWindowVisible(field));
    EXPECT_EQ(GetFocus(), field) << "the search takes the keyboard";
    EXPECT_EQ(help::Shown()->entries.size(), 42u) << "each title once";
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 42);
    auto selected = [&] {
        auto index = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        char text[64] = "";
        if (index >= 0)
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    auto fieldText = [&] {
        char text[64] = "";
        GetWindowText(field, text, sizeof text);
        return std::string(text);
    };

    struct Typing {
        std::vector<int> keys; // virtual keys pressed before the text
        const char* text;
        const char* field;
        const char* selected;
    };
    const Typing typings[] = {
        {{}, "sec", "sec", "Second Topic"},
        {{}, "x", "secx", ""},
        {{VK_BACK}, "", "sec", "Second Topic"},
        {{VK_BACK, VK_BACK, VK_BACK}, "TOPIC 2", "TOPIC 2", "Topic 20"},
        {{VK_HOME}, "", "TOPIC 2", "Topic 20"},
        {{VK_END}, "5", "TOPIC 25", "Topic 25"},
    };
    for (const Typing& typing : typings) {
        SCOPED_TRACE(typing.field);
        for (int key : typing.keys)
            program.Key(key);
        program.TypeText(typing.text);
        program.PumpUntilIdle();
        EXPECT_EQ(fieldText(), typing.field);
        EXPECT_EQ(selected(), typing.selected);
        EXPECT_EQ(Shown(), "Help Topics");
    }
    program.Key(VK_RETURN);
    program.PumpUntilIdle();
    EXPECT_EQ(Shown(), "Topic 25");
    EXPECT_NE(GetFocus(), field) << "no hidden window keeps the keyboard";

    ClickOn(back);
    ASSERT_EQ(Shown(), "Help Topics");
    EXPECT_FALSE(IsWindowEnabled(back));
    EXPECT_NE(GetFocus(), back) << "a grey button has no focus rectangle";
    EXPECT_EQ(GetFocus(), field);

    RECT row{};
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    ClickOn(list, row.left + 10, (row.top + row.bottom) / 2 + 2);
    EXPECT_EQ(Shown(), "Help Topics") << "a click selects";
    EXPECT_EQ(selected(), "Second Topic");
    EXPECT_EQ(fieldText(), "Second Topic");
    program.AdvanceClock(1000);
    ClickOn(list, row.left + 10, (row.top + row.bottom) / 2 + 2);
    ClickOn(list, row.left + 10, (row.top + row.bottom) / 2 + 2);
    EXPECT_EQ(Shown(), "Second Topic") << "a double click shows";
    EXPECT_EQ(help::Shown()->context, 3u) << "the lower context of the title";
    EXPECT_EQ(help::Shown()->text, "The second topic's own text.\r\n");
}

namespace {

// The font each piece of text was drawn in, as the window's contexts heard.
class TextFonts : public gdi::internal::DcRecorder {
public:
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        if (call == "SelectObject") {
            HGDIOBJ object(static_cast<WORD>(std::stoul(std::string(arguments), nullptr, 16)));
            LOGFONT font{};
            if (GetObject(object, sizeof font, &font) == static_cast<int>(sizeof font))
                weight = font.lfWeight;
        } else if (call == "DrawText" || call == "TextOut" || call == "ExtTextOut") {
            drawn.emplace_back(std::string(arguments), weight);
        }
    }
    // The weight of the font the first text containing `part` was drawn in.
    int WeightOf(std::string_view part) const
    {
        for (const auto& [arguments, drawnWeight] : drawn)
            if (arguments.find(part) != std::string::npos)
                return drawnWeight;
        return -1;
    }
    int weight = 0;
    std::vector<std::pair<std::string, int>> drawn;
};

} // namespace

// A topic reads as a page: its title in bold, its text in plain type.
TEST_F(HelpWindow, ATopicIsABoldTitleOverPlainText)
{
    WriteTopics();
    HWND window = OpenTopicSeven();
    ASSERT_TRUE(window);
    auto fonts = std::make_shared<TextFonts>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(window, fonts));
    InvalidateRect(window, nullptr, TRUE);
    program.PumpUntilIdle();
    EXPECT_GE(fonts->WeightOf("First Topic"), FW_BOLD);
    int body = fonts->WeightOf("The first topic's text.");
    EXPECT_GT(body, 0) << "the text is drawn";
    EXPECT_LT(body, FW_BOLD);
}

} // namespace
