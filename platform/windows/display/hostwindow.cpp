// The SDL2 host window of a program's screen.
#include "hostwindow.h"

#include "win/codepage.h"
#include "win/cursors.h"
#include "win/gdiinternal.h"
#include "win/programs.h"
#include "win/userinput.h"
#include "win/userinternal.h"

#include <algorithm>
#include <cstdlib>

namespace display {

namespace {

constexpr std::uint64_t PollInterval = 4; // milliseconds between two looks at the host while busy

// The window the program is known by: the active window's top-level owner,
// else its first visible unowned top-level window.
HWND MainWindow()
{
    HWND main = GetActiveWindow();
    while (main && GetWindow(main, GW_OWNER))
        main = GetWindow(main, GW_OWNER);
    if (main)
        return main;
    for (HWND window : user::internal::AllWindows()) {
        if (!GetParent(window) && !GetWindow(window, GW_OWNER) && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

UINT ButtonMessage(std::uint8_t button, bool down)
{
    UINT press = button == SDL_BUTTON_LEFT     ? WM_LBUTTONDOWN
                 : button == SDL_BUTTON_RIGHT  ? WM_RBUTTONDOWN
                 : button == SDL_BUTTON_MIDDLE ? WM_MBUTTONDOWN
                                               : 0;
    return press && !down ? press + 1 : press;
}

// Host text has LF lines, the clipboard's text CR LF.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r'))
            out += '\r';
        out += c;
    }
    return out;
}

std::string WithoutCr(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

// One code point from UTF-8, or -1 for a malformed sequence (one byte skipped).
long NextCodePoint(std::string_view text, std::size_t& at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return -1;
    }
    long code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return -1;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}

// The character a key of the numeric keypad types, or 0.
char KeypadCharacter(BYTE key)
{
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<char>('0' + key - VK_NUMPAD0);
    switch (key) {
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        return 0;
    }
}

} // namespace

std::string Text1252Of(std::string_view utf8)
{
    std::string text;
    for (std::size_t at = 0; at < utf8.size();) {
        long code = NextCodePoint(utf8, at);
        if (code < 0)
            continue;
        int byte = cp1252::FromCodePoint(static_cast<char32_t>(code));
        text += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return text;
}

std::unique_ptr<HostWindow> HostWindow::Open(std::string_view title, std::string* error)
{
    // Unless a driver was asked for by name, only the displays the
    // environment names will do: SDL would otherwise fall back to a window
    // in memory that no one sees.
    bool chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (!chosen) {
        std::string drivers;
        if (const char* x11 = std::getenv("DISPLAY"); x11 && *x11)
            drivers = "x11";
        if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
            drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) {
            if (error)
                *error = "neither DISPLAY nor WAYLAND_DISPLAY names a display";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // The terminate and interrupt signals end the program as they end it
    // without a host window. SDL would make them a request to close the
    // active window, which a box that is up answers by staying, so that a
    // program at a box could not be ended short of killing it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    int width = screen.Width(), height = screen.Height();
    // A screen larger than the host's desktop starts scaled down to fit it.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        internal::Viewport fit = internal::FitScreen(width, height, usable.w, usable.h);
        width = fit.width;
        height = fit.height;
    }
    std::string name(title);
    // Hidden until the program shows a window: the host window then takes
    // the place and size of the program's windows (FollowWindows). The
    // program draws its windows' captions and frames itself: a window
    // manager's frame around them would be a second title bar, and would
    // push the screen's edges off the desktop.
    SDL_Window* window = SDL_CreateWindow(
        name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!window) {
        if (error)
            *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        return nullptr;
    }
    SDL_StartTextInput();
    // The host's own events tell which keys SDL makes up (HandleHostEvent).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return std::unique_ptr<HostWindow>(new HostWindow(window));
}

HostWindow::HostWindow(SDL_Window* window) : m_window(window), m_windowManager(HasWindowManager(window))
{
    // The program's captions are drawn active once the host gives the
    // window its keyboard.
    user::internal::SetHostActive(false);
}

HostWindow::~HostWindow()
{
    user::internal::SetHostActive(true); // the program goes on without a host window
    if (m_cursor)
        SDL_FreeCursor(m_cursor);
    SDL_StopTextInput();
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void HostWindow::Poll()
{
    std::uint64_t now = SDL_GetTicks64();
    if (m_polled && now - m_lastPoll < PollInterval)
        return;
    m_polled = true;
    m_lastPoll = now;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
}

void HostWindow::Wait()
{
    programs::ReapNow();
    // SDL waits on the host alone: a request on the program's link socket
    // (another program posting to it) wakes it through the waker.
    m_sourcesWaker.Arm(user::internal::EventDescriptors());
    SDL_Event event;
    bool woken = SDL_WaitEventTimeout(&event, user::internal::IdleWaitMilliseconds()) != 0;
    m_sourcesWaker.Disarm();
    if (woken) {
        Handle(event);
        while (SDL_PollEvent(&event))
            Handle(event);
    }
    m_lastPoll = SDL_GetTicks64();
}

void WakeHostWait()
{
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

POINT HostWindow::ScreenPoint(int x, int y) const
{
    // Events come in the window's units, the picture is in its pixels.
    int units = 0, unitsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(m_window, &units, &unitsHigh);
    SDL_GetWindowSizeInPixels(m_window, &pixels, &pixelsHigh);
    if (units > 0 && unitsHigh > 0) {
        x = x * pixels / units;
        y = y * pixelsHigh / unitsHigh;
    }
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    return internal::ScreenPointOf(m_viewport, screen.Width(), screen.Height(), x, y);
}

void HostWindow::QueueMouseAt(UINT message, int x, int y)
{
    POINT point = ScreenPoint(x, y);
    bool moved = !m_lastPoint || m_lastPoint->x != point.x || m_lastPoint->y != point.y;
    if (message == WM_MOUSEMOVE && !moved)
        return;
    if (message != WM_MOUSEMOVE && moved)
        user::internal::QueueMouse(WM_MOUSEMOVE, point);
    m_lastPoint = point;
    user::internal::QueueMouse(message, point);
}

void HostWindow::Handle(const SDL_Event& event)
{
    // A cursor set while the window was being shown, or before the pointer
    // came into it, may not have reached the host: it is set again.
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
         event.window.event == SDL_WINDOWEVENT_ENTER)) {
        m_cursorHandle = HCURSOR();
        FollowCursor();
    }
    switch (event.type) {
    case SDL_MOUSEMOTION:
        QueueMouseAt(WM_MOUSEMOVE, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Without a window manager a click does not give the window the
        // keyboard by itself.
        if (event.type == SDL_MOUSEBUTTONDOWN && !m_windowManager &&
            !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS))
            BringToFront();
        if (UINT message = ButtonMessage(event.button.button, event.type == SDL_MOUSEBUTTONDOWN))
            QueueMouseAt(message, event.button.x, event.button.y);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key);
        break;
    case SDL_TEXTINPUT:
        HandleText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_SYSWMEVENT:
        if (event.syswm.msg)
            HandleHostEvent(*event.syswm.msg);
        break;
    case SDL_QUIT:
        user::internal::CloseFromHost();
        break;
    default:
        break;
    }
}

void HostWindow::HandleKey(const SDL_KeyboardEvent& event)
{
    bool extended = false;
    BYTE key = internal::VirtualKeyOf(event.keysym.sym, &extended);
    if (!key)
        return;
    bool down = event.type == SDL_KEYDOWN;
    // Keys SDL makes up rather than the person typed into the window: those
    // that make its key state the keyboard's as the window gets the keyboard
    // (back from a grab too), and those it lets go of as the keyboard
    // leaves. They move the key state, and no window hears them.
    if (m_matchingKeys || (!down && SDL_GetKeyboardFocus() != m_window)) {
        if (down != m_held[key]) {
            m_held[key] = down;
            if (down)
                user::internal::QueueKeyFoundDown(key);
            else
                user::internal::QueueKeyLetGo(key);
        }
        m_lastKey = 0;
        return;
    }
    if (!down && !m_held[key])
        return; // released after it was let go when the window lost the keyboard
    m_held[key] = down;
    m_lastKey = down ? key : 0;
    // The host's scan codes are not the keyboard's own: none is given.
    user::internal::QueueKey(key, down, 1, 0, extended);
}

void HostWindow::HandleHostEvent(const SDL_SysWMmsg& message)
{
    // SDL hands each host event over before what it makes of it: the keys
    // that come after news of the keyboard, before the next host event, are
    // made up.
    HostKeyboardNews news = KeyboardNewsOf(message);
    m_matchingKeys = news != HostKeyboardNews::Unrelated;
    if (news == HostKeyboardNews::Taken)
        user::internal::QueueKeyboardTaken();
}

void HostWindow::HandleText(const char* utf8)
{
    // A key the window manager translates itself brings its character; only
    // what no key of the layout types comes as a character of its own.
    for (char character : Text1252Of(utf8)) {
        BYTE key = 0;
        bool shift = false;
        bool typedByKey = user::internal::KeyOfCharacter(character, &key, &shift) && key == m_lastKey;
        if (m_lastKey && (typedByKey || KeypadCharacter(m_lastKey) == character)) {
            m_lastKey = 0;
            continue;
        }
        user::internal::QueueCharacter(static_cast<BYTE>(character));
    }
}

void HostWindow::ReleaseHeldKeys()
{
    for (std::size_t key = 0; key < m_held.size(); ++key) {
        if (m_held[key])
            user::internal::QueueKeyLetGo(static_cast<BYTE>(key));
        m_held[key] = false;
    }
    m_lastKey = 0;
}

void HostWindow::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        m_redrawAll = true;
        Present();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        user::internal::SetHostActive(true);
        Present();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        ReleaseHeldKeys();
        user::internal::SetHostActive(false);
        Present();
        break;
    case SDL_WINDOWEVENT_MOVED:
        FollowHostMove();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_hostMinimised = true;
        if (!m_programIconic) {
            m_programIconic = true;
            if (HWND main = MainWindow())
                PostMessage(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
        break;
    case SDL_WINDOWEVENT_SHOWN: // the manager's icon opened (it was never minimised in SDL's sense)
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (m_hostMinimised && m_programIconic) {
            m_programIconic = false;
            if (HWND main = MainWindow())
                PostMessage(main, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        m_hostMinimised = false;
        m_redrawAll = true;
        break;
    default:
        break;
    }
}

// The window manager lists the host window by the program's caption and
// shows it, as an icon too, by the picture of the program's icon.
void HostWindow::FollowMainWindow()
{
    HWND main = MainWindow();
    if (!main)
        return;
    char caption[256] = "";
    GetWindowText(main, caption, sizeof caption);
    if (caption[0] && m_title != caption) {
        m_title = caption;
        SDL_SetWindowTitle(m_window, cp1252::ToUtf8(m_title).c_str());
    }
    HICON icon(GetClassWord(main, GCW_HICON));
    if (!icon || icon == m_icon)
        return;
    m_icon = icon;
    internal::HostIcon picture = internal::HostIconOf(icon);
    if (picture.pixels.empty())
        return;
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                               picture.width * 4, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }
}

// The program's icon, restore and raise shown by the host window. Without a
// window manager nothing would iconify the host window: a program shown as
// an icon has none on the desktop until it is restored.
void HostWindow::FollowProgramState()
{
    HWND main = MainWindow();
    bool iconic = main && IsIconic(main);
    bool forward = false;
    if (iconic != m_programIconic) {
        m_programIconic = iconic;
        if (iconic && !m_hostMinimised) {
            if (!m_windowManager)
                SDL_HideWindow(m_window);
            else
                SDL_MinimizeWindow(m_window);
        } else if (!iconic) {
            if (m_hostMinimised)
                SDL_RestoreWindow(m_window);
            forward = true;
        }
    }
    // A window made active, also at another program's asking: the program
    // comes to the front with the keyboard.
    unsigned requests = user::internal::ActivationRequests();
    if (requests != m_activationRequests) {
        m_activationRequests = requests;
        forward = true;
    }
    if (forward && !iconic)
        BringToFront();
}

void HostWindow::BringToFront()
{
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN)
        return; // shown with the program's first window
    SDL_RaiseWindow(m_window);
    // A window manager gives the raised window the keyboard; without one the
    // window takes it.
    if (!m_windowManager)
        SDL_SetWindowInputFocus(m_window);
}

// The host window shows the part of the screen the program's windows take,
// at their place on the host's desktop, so that programs stand side by side
// as their windows do; a window that fills the screen gets the whole screen.
// While no window is shown the host window stays as it was.
void HostWindow::FollowWindows()
{
    std::vector<RECT> shown;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (!IsWindowVisible(window))
            continue;
        RECT box;
        GetWindowRect(window, &box);
        shown.push_back(box);
    }
    if (shown.empty())
        return;
    bool hidden = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN) != 0;
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    internal::Area area = internal::ProgramArea(screen.Width(), screen.Height(), shown);
    // A program shown as an icon is the host's icon: its place is the one
    // its windows take when restored.
    HWND main = MainWindow();
    bool iconic = main && IsIconic(main);
    if (!iconic && !area.Empty() && !(area == m_area)) {
        m_area = area;
        internal::Area place = internal::HostWindowPlace(area, screen.Width(), screen.Height(), Desktop());
        SDL_SetWindowSize(m_window, place.width, place.height);
        SDL_SetWindowPosition(m_window, place.x, place.y);
        m_place = place;
        m_redrawAll = true;
    }
    if (!hidden)
        return;
    if (!iconic) {
        ShowNormally(m_window);
        SDL_ShowWindow(m_window);
    } else if (m_windowManager && !m_hostMinimised && ShowAsIcon(m_window)) {
        // A program that starts as an icon is the window manager's icon
        // from the first: never a window on the desktop, nor the keyboard's.
        m_hostMinimised = true;
    }
}

// The part of the host's desktop that windows may take; empty when not known.
internal::Area HostWindow::Desktop() const
{
    SDL_Rect usable{};
    int display = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return {};
    return internal::Area{usable.x, usable.y, usable.w, usable.h};
}

// The host window moved where the program did not put it (the user dragged
// it by its title bar): the program's windows move with it, so that the
// host window is not put back at their old place when they next change.
void HostWindow::FollowHostMove()
{
    int x = 0, y = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    HWND main = MainWindow();
    if (m_place.Empty() || (x == m_place.x && y == m_place.y) || (main && (IsIconic(main) || IsZoomed(main))))
        return;
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    internal::Area desktop = Desktop();
    POINT move = internal::ScreenMoveOf(m_area, x - m_place.x, y - m_place.y, screen.Width(), screen.Height(),
                                        desktop);
    m_place.x = x;
    m_place.y = y;
    std::vector<HWND> shown;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsWindowVisible(window))
            shown.push_back(window);
    }
    for (HWND window : shown) {
        RECT box;
        GetWindowRect(window, &box);
        SetWindowPos(window, HWND(), box.left + move.x, box.top + move.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_area.x += move.x;
    m_area.y += move.y;
    // Where the windows could not follow all the way (the screen's edge),
    // the host window goes to their place.
    internal::Area place = internal::HostWindowPlace(m_area, screen.Width(), screen.Height(), desktop);
    if (place.x != x || place.y != y)
        m_area = {};
}

// The cursor the program asks for, drawn from its picture (a module's, or
// the system's own): the host's theme never stands in for it.
void HostWindow::FollowCursor()
{
    HCURSOR cursor = user::internal::CurrentCursor();
    int shown = cursor ? 1 : 0;
    if (shown != m_cursorShown) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        m_cursorShown = shown;
    }
    if (!cursor || cursor == m_cursorHandle)
        return;
    std::optional<user::internal::CursorPicture> picture = user::internal::CursorPictureOf(cursor);
    if (!picture || picture->width % 8 != 0)
        return; // the host takes whole bytes a row: the cursor shown stays
    internal::HostCursorPlanes planes = internal::HostCursorPlanesOf(picture->andMask, picture->xorMask);
    SDL_Cursor* next = SDL_CreateCursor(planes.data.data(), planes.mask.data(), picture->width,
                                        picture->height, picture->hotX, picture->hotY);
    if (!next)
        return;
    SDL_SetCursor(next);
    if (m_cursor)
        SDL_FreeCursor(m_cursor);
    m_cursor = next;
    m_cursorHandle = cursor;
}

void HostWindow::Present()
{
    FollowMainWindow();
    FollowWindows();
    FollowProgramState();
    FollowCursor();
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface)
        return;
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    internal::Viewport viewport =
        m_area.Empty() ? internal::FitScreen(screen.Width(), screen.Height(), surface->w, surface->h)
                       : internal::FitArea(m_area, surface->w, surface->h);
    if (!(viewport == m_viewport))
        m_redrawAll = true;
    m_viewport = viewport;
    bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
                  surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF;
    if (m_redrawAll) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        m_damage.Forget();
    }
    std::vector<RECT> changed = m_damage.Take(screen);
    if (changed.empty())
        return;
    std::vector<SDL_Rect> shown;
    if (direct) {
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        int pitch = surface->pitch / 4;
        for (const RECT& part : changed) {
            RECT host = internal::ScaleNearest(screen, part, viewport, pixels, pitch);
            if (host.right > host.left && host.bottom > host.top)
                shown.push_back(
                    SDL_Rect{host.left, host.top, host.right - host.left, host.bottom - host.top});
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    } else {
        // A host picture of another kind: SDL converts (and scales) the whole screen.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<gdi::internal::Pixel*>(screen.Data()), screen.Width(), screen.Height(), 32,
            screen.Width() * 4, SDL_PIXELFORMAT_RGB888);
        if (!source)
            return;
        SDL_Rect target{viewport.x, viewport.y, viewport.width, viewport.height};
        SDL_BlitScaled(source, nullptr, surface, &target);
        SDL_FreeSurface(source);
        shown.push_back(target);
    }
    if (m_redrawAll || shown.empty())
        SDL_UpdateWindowSurface(m_window);
    else
        SDL_UpdateWindowSurfaceRects(m_window, shown.data(), static_cast<int>(shown.size()));
    m_redrawAll = false;
}

void HostWindow::PublishText(const std::string& text)
{
    std::string utf8 = cp1252::ToUtf8(WithoutCr(text));
    m_clipboardSeen = utf8;
    SDL_SetClipboardText(utf8.c_str());
}

std::optional<std::string> HostWindow::FetchText()
{
    if (!SDL_HasClipboardText())
        return std::nullopt;
    char* host = SDL_GetClipboardText();
    if (!host)
        return std::nullopt;
    std::string utf8 = host;
    SDL_free(host);
    if (utf8 == m_clipboardSeen)
        return std::nullopt; // nothing new from another program
    m_clipboardSeen = utf8;
    return WithCrLf(Text1252Of(utf8));
}

} // namespace display

// The entry the display looks up when it loads this library.
extern "C" INTERNAL_API display::internal::HostScreen* OpenHostScreen(const char* title, std::string* error)
{
    return display::HostWindow::Open(title, error).release();
}
