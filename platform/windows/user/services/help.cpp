// The help window: one per program, showing one topic of a help file at a
// time under a bar with Contents and Back. It opens beside the program
// without taking the activation, so the window that had the focus keeps it,
// except for a search, whose field takes the keyboard; it goes with
// HELP_QUIT.
#include "windowmanager/window.h"

#include "win/filesystem.h"
#include "win/gdicalls.h"
#include "win/help.h"
#include "win/text.h"
#include "win/user.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace user {

namespace {

constexpr const char* HelpClass = "HelpWindow";

// The bar's buttons and the index's search box (a field over the list of
// titles), by child id.
constexpr int ContentsButton = 1;
constexpr int BackButton = 2;
constexpr int SearchBox = 3;
// The search box's field, by the id a combo box gives its edit.
constexpr int SearchFieldId = 1001;

// Posted to the help window by a search: it takes the activation and puts
// the keyboard in the index's field once the program's call is over, so
// that a program giving the focus back to where it was after the call
// (as it does with a help program of its own) does not take it away.
constexpr UINT WM_TAKESEARCH = WM_USER + 1;

struct HelpState {
    std::vector<help::Request> requests;
    std::optional<help::Topic> shown;
    std::vector<help::Topic> earlier;      // what Back goes back to, the latest last
    std::map<std::string, DWORD> contents; // HELP_SETCONTENTS, by help file
    HFONT titleFont;
    HFONT bodyFont;
    WNDPROC fieldProcedure; // what the search field's class does with its messages
};

HelpState& TheState()
{
    static auto* state = new HelpState;
    return *state;
}

// Where a help file's topics are: HELP\<its name without extension> beside it.
std::string TopicDirectory(const std::string& helpFile)
{
    std::string full = dosfs::FullPath(helpFile);
    std::size_t slash = full.rfind('\\');
    if (full.empty() || slash == std::string::npos)
        return {};
    std::string name = full.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    return dosfs::HostPath(full.substr(0, slash + 1) + "HELP\\" + name);
}

// A topic's file: the title on the first line, the text after it.
std::optional<help::Topic> ReadTopic(const std::string& directory, DWORD context)
{
    std::ifstream in(fs::path(directory) / (std::to_string(context) + ".TXT"), std::ios::binary);
    if (!in)
        return std::nullopt;
    help::Topic topic;
    topic.context = context;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first)
            topic.title = line;
        else
            topic.text += line + "\r\n";
        first = false;
    }
    return topic;
}

// The help window's own topic: how to move about in it.
help::Topic UsingHelpTopic()
{
    help::Topic topic;
    topic.title = help::UsingHelpTitle;
    topic.text = "The help window shows one topic at a time beside the program, and the program keeps the "
                 "keyboard while it is open.\r\n"
                 "F1 shows the topic of what has the focus: the field, button or list you are in, or the "
                 "screen or dialog around it where the item has no topic of its own.\r\n"
                 "Shift+F1 turns the pointer into the help pointer; click any field, button, menu bar or "
                 "screen to see its topic. Esc leaves this mode without showing a topic.\r\n"
                 "F1 while a menu command is highlighted shows the topic of that command.\r\n"
                 "Right-click a field, or press Alt+F1 on it, for its Item Help and Topic Help.\r\n"
                 "Contents, on the bar at the top of this window, shows the help's contents: the list of "
                 "its topics by title under a field. Type the first letters of a title and the list selects "
                 "the first title that begins with them; the arrow keys or a click select another. Press "
                 "Enter, or double-click a title, to read that topic. Back shows the topic you read "
                 "before.\r\n"
                 "Search for Help on shows the same list with the keyboard in its field.\r\n"
                 "Close the help window with its system menu, or leave it open beside your work: the next "
                 "topic you ask for replaces the one it shows.\r\n";
    return topic;
}

// Every topic of a help file, by context number.
std::map<DWORD, help::Topic> AllTopics(const std::string& directory)
{
    std::map<DWORD, help::Topic> topics;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        std::string stem = entry.path().stem().string();
        std::string extension = entry.path().extension().string();
        if (stem.empty() || !text1252::EqualIgnoringCase(extension, ".TXT") ||
            !std::all_of(stem.begin(), stem.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        auto context = static_cast<DWORD>(std::stoul(stem));
        if (std::optional<help::Topic> topic = ReadTopic(directory, context))
            topics[context] = *topic;
    }
    return topics;
}

// The index of topics, or the first topic whose title begins with the key.
// The index lists the topics by title, as a person looks for one, each title
// once: for the topic of the lowest context number that has it (the
// dialog's or the command's own, where a button or a menu item repeats it),
// the one a key finds.
help::Topic FindByKey(const std::map<DWORD, help::Topic>& topics, const std::string& key)
{
    if (!key.empty()) {
        for (const auto& [context, topic] : topics) {
            std::string start = topic.title.substr(0, key.size());
            if (text1252::EqualIgnoringCase(start, key))
                return topic;
        }
    }
    help::Topic index;
    index.title = "Help Topics";
    for (const auto& [context, topic] : topics)
        index.entries.push_back({context, topic.title});
    std::stable_sort(index.entries.begin(), index.entries.end(),
                     [](const help::Entry& a, const help::Entry& b) {
                         return lstrcmpi(a.title.c_str(), b.title.c_str()) < 0;
                     });
    // Titles equal without case sort together, the lowest context first.
    auto repeated = std::unique(index.entries.begin(), index.entries.end(),
                                [](const help::Entry& a, const help::Entry& b) {
                                    return text1252::EqualIgnoringCase(a.title, b.title);
                                });
    index.entries.erase(repeated, index.entries.end());
    return index;
}

// The help file's contents topic (HELP_SETCONTENTS), else its index.
help::Topic ContentsTopic(const std::string& helpFile, const std::map<DWORD, help::Topic>& topics)
{
    const std::map<std::string, DWORD>& contents = TheState().contents;
    auto chosen = contents.find(dosfs::FullPath(helpFile));
    auto found = chosen != contents.end() ? topics.find(chosen->second) : topics.end();
    return found != topics.end() ? found->second : FindByKey(topics, "");
}

BOOL Show(const std::string& helpFile, help::Topic topic, bool search = false);
void ShowAgain(help::Topic topic);

// The bar across the top of the window: its height and its buttons' places.
constexpr int Margin = 8;
constexpr int ButtonWidth = 80;

int BarHeight()
{
    return GetSystemMetrics(SM_CYMENU) + 2 * 4 + 2;
}

// Where the title, the text or the index's list go: below the bar.
RECT PageArea(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return RECT{static_cast<std::int16_t>(Margin), static_cast<std::int16_t>(BarHeight() + Margin),
                static_cast<std::int16_t>(std::max<int>(Margin, client.right - Margin)),
                static_cast<std::int16_t>(std::max<int>(BarHeight() + Margin, client.bottom - Margin))};
}

// The title's height in the page's width, in the bold title font.
int TitleHeight(HWND window, const std::string& title)
{
    HDC dc = GetDC(window);
    HGDIOBJ before = SelectObject(dc, TheState().titleFont);
    RECT area = PageArea(window);
    DrawText(dc, title.c_str(), -1, &area, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, before);
    ReleaseDC(window, dc);
    return area.bottom - area.top;
}

bool Listing(HWND window)
{
    const HelpState& state = TheState();
    return state.shown && state.shown->window == window && !state.shown->entries.empty();
}

// Places the bar's buttons and, for the index, the search box below the
// title, filling the rest of the window so that every entry can be
// scrolled to. The keyboard, when it is in the window, goes to the index's
// field, and never stays with a part that is hidden or greyed (a grey
// button would keep its focus rectangle).
void Arrange(HWND window)
{
    HelpState& state = TheState();
    HWND focus = GetFocus();
    bool focusHere = focus && (focus == window || IsChild(window, focus));
    int buttonHeight = BarHeight() - 2 * 4 - 2;
    MoveWindow(GetDlgItem(window, ContentsButton), 4, 4, ButtonWidth, buttonHeight, TRUE);
    MoveWindow(GetDlgItem(window, BackButton), 4 + ButtonWidth + 4, 4, ButtonWidth, buttonHeight, TRUE);
    HWND search = GetDlgItem(window, SearchBox);
    bool listing = Listing(window);
    if (listing) {
        RECT area = PageArea(window);
        int top = area.top + TitleHeight(window, state.shown->title) + Margin / 2;
        MoveWindow(search, area.left, top, area.right - area.left, std::max(0, area.bottom - top), TRUE);
    }
    ShowWindow(search, listing ? SW_SHOWNA : SW_HIDE);
    EnableWindow(GetDlgItem(window, BackButton), !state.earlier.empty());
    if (!focusHere)
        return;
    HWND target = listing ? search : window;
    bool usable = GetFocus() == focus && IsWindowVisible(focus) && IsWindowEnabled(focus);
    if (!usable || (listing && focus != target && !IsChild(target, focus)))
        SetFocus(target);
}

// Fills the search box with the index's entries, each keeping its context
// number, under an empty field.
void FillList(HWND window, const help::Topic& topic)
{
    HWND search = GetDlgItem(window, SearchBox);
    SendMessage(search, CB_RESETCONTENT, 0, 0);
    SetWindowText(search, "");
    for (const help::Entry& entry : topic.entries) {
        auto index = static_cast<WPARAM>(
            SendMessage(search, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.title.c_str())));
        SendMessage(search, CB_SETITEMDATA, index, static_cast<LPARAM>(entry.context));
    }
}

// The topic the search box's selected entry names.
void ShowChosenEntry(HWND window)
{
    HelpState& state = TheState();
    HWND search = GetDlgItem(window, SearchBox);
    auto selected = static_cast<int>(SendMessage(search, CB_GETCURSEL, 0, 0));
    if (selected < 0 || !state.shown)
        return;
    auto context = static_cast<DWORD>(SendMessage(search, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    std::string helpFile = state.shown->helpFile;
    std::optional<help::Topic> topic = ReadTopic(TopicDirectory(helpFile), context);
    if (topic)
        Show(helpFile, *topic);
}

// The title in bold, then each line of the text as a paragraph in the
// plain body font, with a little space between paragraphs.
void PaintTopic(HWND window, HDC dc, const help::Topic& topic)
{
    HelpState& state = TheState();
    RECT area = PageArea(window);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ before = SelectObject(dc, state.titleFont);
    RECT place = area;
    place.top = static_cast<std::int16_t>(
        place.top + DrawText(dc, topic.title.c_str(), -1, &place, DT_WORDBREAK | DT_NOPREFIX) + Margin);
    SelectObject(dc, state.bodyFont);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    std::size_t start = 0;
    while (start < topic.text.size() && place.top < area.bottom) {
        std::size_t end = topic.text.find('\n', start);
        if (end == std::string::npos)
            end = topic.text.size();
        std::string paragraph = topic.text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        start = end + 1;
        if (paragraph.empty())
            continue;
        int height = DrawText(dc, paragraph.c_str(), -1, &place, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        place.top = static_cast<std::int16_t>(place.top + height + metrics.tmHeight / 2);
    }
    SelectObject(dc, before);
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    HelpState& state = TheState();
    WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
    switch (static_cast<int>(wParam)) {
    case ContentsButton:
        if (code == BN_CLICKED && state.shown) {
            std::string helpFile = state.shown->helpFile;
            std::map<DWORD, help::Topic> topics = AllTopics(TopicDirectory(helpFile));
            if (!topics.empty())
                Show(helpFile, ContentsTopic(helpFile, topics));
        }
        break;
    case BackButton:
        if (code == BN_CLICKED && !state.earlier.empty()) {
            help::Topic previous = std::move(state.earlier.back());
            state.earlier.pop_back();
            ShowAgain(std::move(previous));
        }
        break;
    case SearchBox:
        // A click selects; a double click shows.
        if (code == CBN_DBLCLK)
            ShowChosenEntry(window);
        break;
    default:
        break;
    }
    return 0;
}

// The search field: Enter shows the entry selected.
LRESULT SearchFieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && static_cast<int>(wParam) == VK_RETURN) {
        ShowChosenEntry(GetParent(GetParent(field)));
        return 0;
    }
    return CallWindowProc(TheState().fieldProcedure, field, message, wParam, lParam);
}

LRESULT HelpProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    HelpState& state = TheState();
    switch (message) {
    case WM_CREATE: {
        HINSTANCE none{};
        auto child = [&](const char* className, const char* text, DWORD style, int id) {
            CreateWindow(className, text, WS_CHILD | style, 0, 0, 0, 0, handle, HMENU(static_cast<WORD>(id)),
                         none, nullptr);
        };
        child("button", "&Contents", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, ContentsButton);
        child("button", "&Back", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, BackButton);
        child("combobox", "", WS_VSCROLL | WS_TABSTOP | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT,
              SearchBox);
        // A bold title over plain text, in the sizes a reader expects.
        state.titleFont = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        state.bodyFont = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HWND search = GetDlgItem(handle, SearchBox);
        SendMessage(search, WM_SETFONT, static_cast<WPARAM>(state.bodyFont.value()), 0);
        // Enter in the field shows the entry selected, which the combo box
        // leaves to a dialog's default button.
        if (HWND field = GetDlgItem(search, SearchFieldId))
            state.fieldProcedure =
                WNDPROC(SetWindowLong(field, GWL_WNDPROC, WNDPROC(SearchFieldProcedure).value()));
        return 0;
    }
    case WM_SIZE:
        Arrange(handle);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        RECT client;
        GetClientRect(handle, &client);
        RECT bar{0, 0, client.right, static_cast<std::int16_t>(BarHeight())};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge{0, static_cast<std::int16_t>(bar.bottom - 1), client.right, bar.bottom};
        FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
        if (state.shown && state.shown->window == handle)
            PaintTopic(handle, dc, *state.shown);
        EndPaint(handle, &paint);
        return 0;
    }
    case WM_COMMAND:
        return OnCommand(handle, wParam, lParam);
    case WM_SETFOCUS:
        // Activated again on the index: the keyboard goes on to its field.
        if (Listing(handle))
            SetFocus(GetDlgItem(handle, SearchBox));
        return 0;
    case WM_TAKESEARCH:
        if (Listing(handle)) {
            SetActiveWindow(handle);
            SetFocus(GetDlgItem(handle, SearchBox));
        }
        return 0;
    case WM_DESTROY:
        if (state.shown && state.shown->window == handle) {
            state.shown.reset();
            state.earlier.clear();
        }
        for (HFONT* font : {&state.titleFont, &state.bodyFont})
            if (*font)
                DeleteObject(std::exchange(*font, HFONT{}));
        return 0;
    default:
        return DefWindowProc(handle, message, wParam, lParam);
    }
}

HWND HelpWindow(const std::string& helpFile)
{
    HelpState& state = TheState();
    if (state.shown && IsWindow(state.shown->window))
        return state.shown->window;
    WindowManager& manager = WindowManager::Get();
    if (!manager.FindClass(HelpClass)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = HelpProcedure;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszClassName = HelpClass;
        AddClass(manager, &wc);
    }
    int width = GetSystemMetrics(SM_CXSCREEN) / 2, height = GetSystemMetrics(SM_CYSCREEN) * 2 / 3;
    std::string full = dosfs::FullPath(helpFile);
    std::string caption = "Help - " + full.substr(full.rfind('\\') + 1);
    return CreateWindow(HelpClass, caption.c_str(), WS_OVERLAPPEDWINDOW,
                        GetSystemMetrics(SM_CXSCREEN) - width, 0, width, height, nullptr, nullptr, nullptr,
                        nullptr);
}

// Puts a topic in the window (made when missing), keeping the focus where
// it was; with `search`, an index then takes the activation with the
// keyboard in its field (WM_TAKESEARCH).
BOOL Present(const std::string& helpFile, help::Topic topic, bool search = false)
{
    HWND focus = GetFocus();
    HWND window = HelpWindow(helpFile);
    if (!window)
        return FALSE;
    topic.window = window;
    topic.helpFile = helpFile;
    TheState().shown = std::move(topic);
    FillList(window, *TheState().shown);
    Arrange(window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    if (focus && IsWindow(focus) && focus != window && !IsChild(window, focus) && GetFocus() != focus)
        SetFocus(focus); // the program's; the window's own is Arrange's
    if (search && Listing(window))
        PostMessage(window, WM_TAKESEARCH, 0, 0);
    return TRUE;
}

// Shows a topic; the one it replaces is where Back goes.
BOOL Show(const std::string& helpFile, help::Topic topic, bool search)
{
    HelpState& state = TheState();
    bool again = state.shown && state.shown->context == topic.context && state.shown->title == topic.title;
    if (state.shown && IsWindow(state.shown->window) && !again)
        state.earlier.push_back(*state.shown);
    return Present(helpFile, std::move(topic), search);
}

// Shows again a topic that Back took from the history.
void ShowAgain(help::Topic topic)
{
    std::string helpFile = topic.helpFile;
    Present(helpFile, std::move(topic));
}

} // namespace

void ResetHelp()
{
    HelpState& state = TheState();
    state.requests.clear();
    state.shown.reset();
    state.earlier.clear();
    state.contents.clear();
    state.titleFont = state.bodyFont = HFONT{};
    state.fieldProcedure = WNDPROC{};
}

} // namespace user

using namespace user;

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, std::uintptr_t data)
{
    HelpState& state = TheState();
    help::Request request;
    request.window = window;
    request.helpFile = helpFile ? helpFile : "";
    request.command = command;
    bool keyed = command == HELP_KEY || command == HELP_PARTIALKEY;
    if (keyed)
        request.key = data ? reinterpret_cast<LPCSTR>(data) : "";
    else
        request.context = static_cast<DWORD>(data);
    state.requests.push_back(request);

    if (command == HELP_QUIT) {
        if (state.shown && IsWindow(state.shown->window))
            DestroyWindow(state.shown->window);
        state.shown.reset();
        state.earlier.clear();
        return TRUE;
    }
    std::string directory = TopicDirectory(request.helpFile);
    std::map<DWORD, help::Topic> topics = AllTopics(directory);
    if (topics.empty()) {
        std::string text = "Cannot open the help file " + request.helpFile + ".";
        MessageBox(window, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::string file = dosfs::FullPath(request.helpFile);
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP: {
        auto found = topics.find(request.context);
        if (found == topics.end()) {
            help::Topic missing;
            missing.context = request.context;
            missing.title = "Help topic does not exist.";
            return Show(request.helpFile, missing);
        }
        return Show(request.helpFile, found->second);
    }
    case HELP_SETCONTENTS:
        state.contents[file] = request.context;
        return TRUE;
    case HELP_CONTENTS:
    case HELP_FORCEFILE:
        return Show(request.helpFile, ContentsTopic(request.helpFile, topics));
    case HELP_KEY:
    case HELP_PARTIALKEY:
        // A key that finds no topic leaves the person searching the index.
        return Show(request.helpFile, FindByKey(topics, request.key), true);
    case HELP_HELPONHELP:
        return Show(request.helpFile, UsingHelpTopic());
    default:
        win::SayUnfinished("USER", "WinHelp",
                           "commands other than the context, contents, key, help-on-help and quit ones");
        return FALSE;
    }
}

std::vector<help::Request> help::Requests()
{
    return TheState().requests;
}

std::optional<help::Topic> help::Shown()
{
    HelpState& state = TheState();
    if (state.shown && !IsWindow(state.shown->window))
        state.shown.reset();
    return state.shown;
}

bool help::HasTopic(const char* helpFile, DWORD context)
{
    std::string directory = TopicDirectory(helpFile ? helpFile : "");
    if (directory.empty())
        return false;
    std::error_code error;
    return fs::is_regular_file(fs::path(directory) / (std::to_string(context) + ".TXT"), error);
}
