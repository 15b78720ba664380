// A headless program with one window class whose procedure logs every
// message by window name ("A", "B", ...: the window text given at creation)
// and lets a test answer chosen messages itself.
#pragma once

#include "harness/headless.h"

#include "win/gdi.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testwindows {

inline constexpr const char* LoggedClass = "Logged";

// A handler returns a result to answer the message, or nothing to leave it
// to DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct State {
    std::vector<std::string> log;
    std::map<WORD, std::string> names;
    std::vector<UINT> logged; // which messages go to the log; empty: all
    Handler handler;
};

inline State& TheState()
{
    static State state;
    return state;
}

inline std::string MessageName(UINT message)
{
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_TIMER, "WM_TIMER"},
        {WM_ENTERIDLE, "WM_ENTERIDLE"},
    };
    auto it = names.find(message);
    if (it != names.end())
        return it->second;
    if (message == WM_USER)
        return "WM_USER";
    if (message > WM_USER && message < 0x8000)
        return "WM_USER+" + std::to_string(message - WM_USER);
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

inline std::string NameOf(HWND window)
{
    auto it = TheState().names.find(window.value());
    return it != TheState().names.end() ? it->second : "?"; // not named before WM_NCCREATE
}

inline LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    State& state = TheState();
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        state.names[window.value()] = create->lpszName ? create->lpszName : "";
    }
    bool logged = state.logged.empty() ||
                  std::find(state.logged.begin(), state.logged.end(), message) != state.logged.end();
    if (logged)
        state.log.push_back(MessageName(message) + " " + NameOf(window));
    if (state.handler) {
        Handler handler = state.handler; // the handler may replace itself
        if (std::optional<LRESULT> result = handler(window, message, wParam, lParam))
            return *result;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class Program : public testing::Test {
protected:
    static harness::ScreenOptions SmallScreen()
    {
        harness::ScreenOptions options;
        options.width = 640;
        options.height = 480;
        return options;
    }
    explicit Program(harness::ScreenOptions options = SmallScreen()) : program(options)
    {
        TheState() = State{};
        WNDCLASS wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszClassName = LoggedClass;
        RegisterClass(&wc);
    }
    ~Program() override { TheState() = State{}; }

    // Which messages the log keeps from now on (all when none are named).
    void LogOnly(std::vector<UINT> messages)
    {
        TheState().logged = std::move(messages);
        TheState().log.clear();
    }
    void OnMessage(Handler handler) { TheState().handler = std::move(handler); }
    std::vector<std::string> TakeLog() { return std::exchange(TheState().log, {}); }

    HWND TopLevel(const char* name, int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE,
                  DWORD exStyle = 0, HWND owner = {})
    {
        return CreateWindowEx(exStyle, LoggedClass, name, style, x, y, width, height, owner, nullptr, nullptr,
                              nullptr);
    }
    HWND Child(HWND parent, const char* name, int id, int x, int y, int width, int height,
               DWORD style = WS_CHILD | WS_VISIBLE)
    {
        return CreateWindow(LoggedClass, name, style, x, y, width, height, parent,
                            HMENU(static_cast<WORD>(id)), nullptr, nullptr);
    }

    harness::HeadlessProgram program;
};

using Log = std::vector<std::string>;

} // namespace testwindows
