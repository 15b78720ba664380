// The help window: one per program, showing one topic of a help file at a
// time. It opens beside the program without taking the activation, so the
// window that had the focus keeps it, and goes with HELP_QUIT.
#include "windowmanager/window.h"

#include "win/filesystem.h"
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

struct HelpState {
    std::vector<help::Request> requests;
    std::optional<help::Topic> shown;
    std::map<std::string, DWORD> contents; // HELP_SETCONTENTS, by help file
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
                 "Help Contents lists every topic by title; Search for Help on shows the first topic whose "
                 "title begins with what you type.\r\n"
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
        index.text += topic.title + "\r\n";
    return index;
}

LRESULT HelpProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        HelpState& state = TheState();
        if (state.shown && state.shown->window == handle) {
            RECT client;
            GetClientRect(handle, &client);
            int margin = 8;
            RECT title{static_cast<std::int16_t>(margin), static_cast<std::int16_t>(margin),
                       static_cast<std::int16_t>(client.right - margin), client.bottom};
            SetBkMode(dc, TRANSPARENT);
            int height = DrawText(dc, state.shown->title.c_str(), -1, &title, DT_WORDBREAK | DT_NOPREFIX);
            RECT body = title;
            body.top = static_cast<std::int16_t>(title.top + height + margin);
            DrawText(dc, state.shown->text.c_str(), -1, &body, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        }
        EndPaint(handle, &paint);
        return 0;
    }
    case WM_DESTROY:
        if (TheState().shown && TheState().shown->window == handle)
            TheState().shown.reset();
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

// Shows a topic, keeping the focus where it was.
BOOL Show(const std::string& helpFile, help::Topic topic)
{
    HWND focus = GetFocus();
    HWND window = HelpWindow(helpFile);
    if (!window)
        return FALSE;
    topic.window = window;
    topic.helpFile = helpFile;
    TheState().shown = std::move(topic);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    if (focus && IsWindow(focus) && GetFocus() != focus)
        SetFocus(focus);
    return TRUE;
}

} // namespace

void ResetHelp()
{
    HelpState& state = TheState();
    state.requests.clear();
    state.shown.reset();
    state.contents.clear();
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
    case HELP_FORCEFILE: {
        auto contents = state.contents.find(file);
        auto found = contents != state.contents.end() ? topics.find(contents->second) : topics.end();
        return Show(request.helpFile, found != topics.end() ? found->second : FindByKey(topics, ""));
    }
    case HELP_KEY:
    case HELP_PARTIALKEY:
        return Show(request.helpFile, FindByKey(topics, request.key));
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
