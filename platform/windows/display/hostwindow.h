// One host window (SDL2) showing the program's screen: host events become
// raw input for the window manager, the screen's changed parts are scaled
// into the window, the window takes the place and size of the program's
// windows, and the program's icon, restore and raise, its cursor and its
// clipboard text follow the host's.
#pragma once

#include "hostscreen.h"
#include "waker.h"

#include "win/displayinternal.h"
#include "win/user.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace display {

// Ends a wait for the host's events from any thread (the event it pushes
// means nothing else).
void WakeHostWait();

// Whether a window manager runs on the host's desktop of the window: without
// one nothing iconifies, raises or gives the keyboard to a window but the
// program itself.
bool HasWindowManager(SDL_Window* window);
// Shows the hidden window as the window manager's icon, never on the
// desktop; false where the host has no such state (then it stays hidden).
bool ShowAsIcon(SDL_Window* window);
// The window, shown next, comes to the desktop (not as an icon).
void ShowNormally(SDL_Window* window);
// What one of the host's own events says of the keyboard: SDL makes its key
// state agree with the keyboard's next (presses and releases the person
// made elsewhere), or another client took the keyboard for a moment.
enum class HostKeyboardNews { Unrelated, StateFollows, Taken };
HostKeyboardNews KeyboardNewsOf(const SDL_SysWMmsg& message);

class HostWindow final : public internal::HostScreen {
public:
    // Opens the host window, or says why not in `error`.
    static std::unique_ptr<HostWindow> Open(std::string_view title, std::string* error);
    ~HostWindow() override;
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void Poll() override;
    // No longer than until the program's next timer or caret blink is due.
    void Wait() override;
    void Present() override;
    void FollowCursor() override;

    SDL_Window* Host() const { return m_window; }

    void PublishText(const std::string& text) override;
    std::optional<std::string> FetchText() override;

private:
    HostWindow(SDL_Window* window);
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleHostEvent(const SDL_SysWMmsg& message);
    void HandleText(const char* utf8);
    void QueueMouseAt(UINT message, int x, int y);
    void ReleaseHeldKeys();
    void FollowWindows();
    void FollowHostMove();
    internal::Area Desktop() const;
    void FollowMainWindow();
    void FollowProgramState();
    void BringToFront();
    POINT ScreenPoint(int x, int y) const;

    SDL_Window* m_window;
    internal::ScreenDamage m_damage;
    internal::Viewport m_viewport;
    internal::Area m_area;  // the part of the screen shown: empty for the whole screen
    internal::Area m_place; // where the host window was put on the desktop to show it
    bool m_redrawAll = true;
    std::uint64_t m_lastPoll = 0;
    bool m_polled = false;
    std::array<bool, 256> m_held{}; // keys the host pressed and has not released
    BYTE m_lastKey = 0;             // the last key pressed, whose character comes as text too
    bool m_matchingKeys = false;    // the keys SDL gives are those that make its state the keyboard's
    std::optional<POINT> m_lastPoint;
    bool m_hostMinimised = false;
    bool m_programIconic = false;
    bool m_windowManager = true;
    unsigned m_activationRequests = 0;
    std::string m_title; // the caption the host window is listed by (Windows-1252)
    HICON m_icon;        // the icon the host window is shown by
    int m_cursorShown = -1;
    SDL_Cursor* m_cursor = nullptr;
    HCURSOR m_cursorHandle;      // the program's cursor m_cursor shows
    std::string m_clipboardSeen; // the host's text as last published or fetched (UTF-8)
    DescriptorWaker m_sourcesWaker{WakeHostWait};
};

// Windows-1252 text from UTF-8, with '?' for what it has no form for and
// without the malformed bytes.
std::string Text1252Of(std::string_view utf8);

} // namespace display
