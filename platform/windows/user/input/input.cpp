// Raw mouse and keyboard input in one system queue, routed when the program
// retrieves it: keys to the focus (or, as system keys, to the active window),
// the mouse to the capture or to the window under it by hit test. The key
// state and the cursor position follow what has been retrieved.
#include "input/input.h"

#include "win/cursors.h"
#include "win/userinput.h"
#include "win/userinternal.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>

using namespace user;

namespace {

struct RawInput {
    // WM_MOUSEMOVE, a button's down or up, WM_KEYDOWN, WM_KEYUP or WM_CHAR;
    // 0 for the host's keyboard taken from the program for a moment
    UINT message = 0;
    POINT point{}; // screen coordinates, for the mouse
    BYTE key = 0;  // virtual key, for the keyboard
    WORD repeat = 1;
    BYTE scanCode = 0;
    bool extended = false;
    DWORD time = 0;
    std::uint64_t serial = 0; // tells an input apart while handlers run
    // A key the host found pressed or let go of as its keyboard came or went,
    // not typed into the program: it moves the key state, and no window hears it.
    bool unheard = false;
};

struct LastClick {
    UINT message = 0; // the button-down message
    HWND window;
    int hitCode = 0;
    POINT point{};
    DWORD time = 0;
};

struct SystemCursor {
    WORD id;
    HCURSOR handle;
};

struct InputState {
    std::deque<RawInput> raw;
    std::uint64_t nextSerial = 1;
    std::array<BYTE, 256> keys{};      // as of the last message retrieved
    std::array<BYTE, 256> asyncKeys{}; // as input arrived
    std::array<bool, 256> pressedSinceAsked{};
    POINT asyncCursor{};
    Window* capture = nullptr;
    std::optional<LastClick> lastClick;
    UINT doubleClickTime = 500;
    HCURSOR cursor;
    bool cursorChosen = false; // a cursor was set since the start; until then the arrow shows
    int cursorShown = 0;
    std::vector<SystemCursor> systemCursors;
    bool menuKeyAlone = false;
};

InputState& State()
{
    static InputState* state = new InputState;
    return *state;
}

// The display's, kept as the program's input state is reset.
user::internal::CursorHandler& TheCursorHandler()
{
    static auto* handler = new user::internal::CursorHandler;
    return *handler;
}

// The pointer takes its new shape at once, also while the program works on
// without looking at its queue (the wait cursor of a long operation).
void CursorChanged()
{
    if (TheCursorHandler()) {
        user::internal::CursorHandler handler = TheCursorHandler(); // it may replace itself
        handler();
    }
}

bool Down(const std::array<BYTE, 256>& keys, int key)
{
    return (keys[static_cast<BYTE>(key)] & 0x80) != 0;
}

void Press(std::array<BYTE, 256>& keys, int key, bool down)
{
    BYTE& state = keys[static_cast<BYTE>(key)];
    if (down && !(state & 0x80))
        state ^= 0x01; // toggled by each press
    state = static_cast<BYTE>(down ? (state | 0x80) : (state & ~0x80));
}

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

int ButtonKey(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

// Moves a key state by one raw input.
void Apply(std::array<BYTE, 256>& keys, const RawInput& input)
{
    if (input.message == WM_KEYDOWN || input.message == WM_KEYUP)
        Press(keys, input.key, input.message == WM_KEYDOWN);
    else if (int key = ButtonKey(input.message))
        Press(keys, key, IsButtonDown(input.message));
}

// The mouse key flags as they are once the input is taken.
WPARAM MouseKeys(const RawInput& input)
{
    std::array<BYTE, 256> keys = State().keys;
    Apply(keys, input);
    WPARAM flags = 0;
    if (Down(keys, VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (Down(keys, VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (Down(keys, VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (Down(keys, VK_SHIFT))
        flags |= MK_SHIFT;
    if (Down(keys, VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

LPARAM PackPoint(POINT point)
{
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

struct Route {
    Window* target = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int hitCode = HTNOWHERE;
    bool doubleClick = false;
};

bool Contains(const Box& box, POINT point)
{
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

// Looks among the children of `level`, from the top of the z-order down,
// for the window under the point and what it says the point is on: the
// deepest window answers first, and a child that answers HTTRANSPARENT lets
// the search go on to the windows beneath it, then to its parent. True when
// the route is settled (a window answered, or one went while it was asked).
bool HitTestChildren(Window& level, POINT point, Route& route)
{
    WindowManager& manager = WindowManager::Get();
    std::vector<HWND> children;
    children.reserve(level.children.size());
    for (Window* child : level.children)
        children.push_back(child->handle);
    for (HWND handle : children) {
        Window* child = manager.Find(handle);
        if (!child || !child->IsVisibleFlag() || !Contains(ScreenWindowBox(*child), point))
            continue;
        if (child->style & WS_DISABLED) {
            if (&level != &manager.Desktop())
                return false; // the parent answers for a disabled child
            route.target = child;
            route.hitCode = HTERROR;
            return true;
        }
        if (Contains(ScreenClientBox(*child), point) && HitTestChildren(*child, point, route))
            return true;
        if (!(child = manager.Find(handle)))
            return true;
        LRESULT hit = Send(child, WM_NCHITTEST, 0, PackPoint(point));
        if (!(child = manager.Find(handle)))
            return true;
        auto code = static_cast<int>(static_cast<std::int16_t>(LOWORD(hit)));
        if (code == HTTRANSPARENT && child->IsChild())
            continue;
        route.target = child;
        route.hitCode = code;
        return true;
    }
    return false;
}

void HitTest(POINT point, Route& route)
{
    HitTestChildren(WindowManager::Get().Desktop(), point, route);
}

// The message of a mouse input on a window: client or non-client, and a
// press turned into a double click when it follows the last one closely.
void MouseMessage(const RawInput& input, Route& route, bool captured)
{
    InputState& state = State();
    UINT message = input.message;
    bool client = captured || route.hitCode == HTCLIENT;
    if (IsButtonDown(message) && state.lastClick) {
        const LastClick& last = *state.lastClick;
        int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
        bool close = last.message == message && last.window == route.target->handle &&
                     last.hitCode == route.hitCode && input.time - last.time <= state.doubleClickTime &&
                     std::abs(input.point.x - last.point.x) <= cx / 2 &&
                     std::abs(input.point.y - last.point.y) <= cy / 2;
        bool wanted = !client || (route.target->windowClass->style & CS_DBLCLKS);
        if (close && wanted) {
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            route.doubleClick = true;
        }
    }
    if (client) {
        POINT origin = ClientOrigin(*route.target);
        route.message = message;
        route.wParam = MouseKeys(input);
        route.lParam = PackPoint(POINT{static_cast<std::int16_t>(input.point.x - origin.x),
                                       static_cast<std::int16_t>(input.point.y - origin.y)});
    } else {
        route.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        route.wParam = static_cast<WPARAM>(route.hitCode);
        route.lParam = PackPoint(input.point);
    }
}

Route RouteMouse(const RawInput& input)
{
    Route route;
    InputState& state = State();
    if (state.capture && state.capture->life == Life::Alive) {
        route.target = state.capture;
        route.hitCode = HTCLIENT;
        MouseMessage(input, route, true);
        return route;
    }
    HitTest(input.point, route);
    if (route.target && route.hitCode != HTERROR && route.hitCode != HTNOWHERE)
        MouseMessage(input, route, false);
    return route;
}

Route RouteKey(const RawInput& input)
{
    if (input.unheard)
        return Route{};
    if (input.message == WM_CHAR) {
        // A character given as such (text a display received) needs no translation.
        Route route;
        route.target = WindowManager::Get().focus;
        route.message = WM_CHAR;
        route.wParam = input.key;
        route.lParam = 1;
        return route;
    }
    WindowManager& manager = WindowManager::Get();
    const auto& keys = State().keys;
    bool down = input.message == WM_KEYDOWN;
    bool alt = Down(keys, VK_MENU) || input.key == VK_MENU;
    Route route;
    route.target = manager.focus;
    bool system = (alt && !Down(keys, VK_CONTROL)) || input.key == VK_F10;
    if (!route.target) {
        route.target = manager.active; // with no focus, keys reach the active window as system keys
        system = true;
    }
    route.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : input.message;
    route.wParam = input.key;
    DWORD data = input.repeat;
    data |= static_cast<DWORD>(input.scanCode) << 16;
    if (input.extended)
        data |= 1u << 24;
    if (alt && !(input.key == VK_MENU && !down))
        data |= 1u << 29;
    if (!down || Down(keys, input.key))
        data |= 1u << 30;
    if (!down)
        data |= 1u << 31;
    route.lParam = static_cast<LPARAM>(static_cast<LONG>(data));
    return route;
}

bool IsMouse(const RawInput& input)
{
    return input.message >= WM_MOUSEFIRST && input.message <= WM_MOUSELAST;
}

// A press on a window of an inactive top-level window activates it unless
// the window answers otherwise; true when the press is to be eaten.
bool ActivateByClick(const Route& route, UINT message)
{
    WindowManager& manager = WindowManager::Get();
    Window* top = TopLevelOf(*route.target);
    if (!top || top == manager.active || (top->style & WS_DISABLED))
        return false;
    HWND topHandle = top->handle;
    LRESULT answer = Send(route.target, WM_MOUSEACTIVATE, topHandle.value(),
                          MAKELPARAM(static_cast<WORD>(route.hitCode), static_cast<WORD>(message)));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0)
        ActivateWindow(topHandle, WA_CLICKACTIVE);
    return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
}

// A press on a child tells its parents, each in its own client coordinates,
// up to a window that asks not to tell.
void NotifyParents(Window& target, const RawInput& input)
{
    WindowManager& manager = WindowManager::Get();
    std::vector<std::pair<HWND, POINT>> parents;
    for (Window* window = &target; window->IsChild() && !(window->exStyle & WS_EX_NOPARENTNOTIFY) &&
                                   window->parent && window->parent != &manager.Desktop();
         window = window->parent) {
        POINT origin = ClientOrigin(*window->parent);
        parents.emplace_back(window->parent->handle,
                             POINT{static_cast<std::int16_t>(input.point.x - origin.x),
                                   static_cast<std::int16_t>(input.point.y - origin.y)});
    }
    for (auto [parent, point] : parents)
        Send(manager.Find(parent), WM_PARENTNOTIFY, input.message, PackPoint(point));
}

void QueueKeyInput(BYTE key, bool down, WORD repeat, BYTE scanCode, bool extended, bool unheard)
{
    if (key == 0 || key == 0xFF)
        return;
    InputState& state = State();
    RawInput input;
    input.message = down ? WM_KEYDOWN : WM_KEYUP;
    input.key = key;
    input.repeat = repeat ? repeat : 1;
    input.scanCode = scanCode;
    input.extended = extended;
    input.time = GetTickCount();
    input.serial = state.nextSerial++;
    input.unheard = unheard;
    if (down)
        state.pressedSinceAsked[key] = true;
    Apply(state.asyncKeys, input);
    state.raw.push_back(input);
}

} // namespace

namespace user {

bool HasRawInput()
{
    return !State().raw.empty();
}

bool RetrieveInput(MSG* out, Window* filter, UINT first, UINT last, bool remove)
{
    WindowManager::Delivery delivery; // records stay while handlers run on the way
    InputState& state = State();
    WindowManager& manager = WindowManager::Get();
    for (std::size_t index = 0; index < state.raw.size();) {
        RawInput input = state.raw[index];
        bool mouse = IsMouse(input);
        Route route = mouse ? RouteMouse(input) : RouteKey(input);
        // The hit test ran handlers: a loop inside one may have taken input.
        auto here = std::find_if(state.raw.begin(), state.raw.end(),
                                 [&](const RawInput& queued) { return queued.serial == input.serial; });
        if (here == state.raw.end())
            continue;
        index = static_cast<std::size_t>(here - state.raw.begin());
        if (route.target && !manager.Find(route.target->handle))
            continue; // the window went while it was asked
        bool deliverable = route.target && route.message != 0;
        if (deliverable &&
            (!PassesFilter(route.target->handle, filter) || !InRange(route.message, first, last))) {
            ++index; // left for a loop that wants it
            continue;
        }
        if (!remove) {
            if (deliverable) {
                *out = MSG{route.target->handle, route.message, route.wParam,
                           route.lParam,         input.time,    mouse ? input.point : manager.cursor};
                return true;
            }
            ++index; // input for no one goes when a loop removes messages
            continue;
        }
        state.raw.erase(here);
        Apply(state.keys, input);
        // Another key breaks a pressed Alt or F10 off from the menu bar,
        // whoever handles it (a control, an accelerator), and so do a mouse
        // button and the keyboard coming, going or taken for a moment.
        if ((input.message == WM_KEYDOWN && input.key != VK_MENU && input.key != VK_F10) || input.unheard ||
            IsButtonDown(input.message))
            state.menuKeyAlone = false;
        if (mouse)
            manager.cursor = input.point;
        if (mouse && route.target && !(state.capture && state.capture->life == Life::Alive)) {
            // What the mouse is over sets the cursor, and a press may activate it.
            HWND target = route.target->handle;
            bool eaten = IsButtonDown(input.message) && route.hitCode != HTERROR &&
                         ActivateByClick(route, input.message);
            Send(manager.Find(target), WM_SETCURSOR, target.value(),
                 MAKELPARAM(static_cast<WORD>(route.hitCode), static_cast<WORD>(input.message)));
            if (eaten || !manager.Find(target))
                continue;
            if (deliverable)
                route.target = manager.Find(target);
        }
        if (!deliverable || !route.target)
            continue;
        if (mouse && IsButtonDown(input.message) && route.message >= WM_MOUSEFIRST)
            NotifyParents(*route.target, input);
        if (!(route.target = manager.Find(route.target->handle)))
            continue;
        if (mouse && IsButtonDown(input.message)) {
            if (route.doubleClick)
                state.lastClick.reset(); // a third press starts again
            else
                state.lastClick =
                    LastClick{input.message, route.target->handle, route.hitCode, input.point, input.time};
        }
        *out = MSG{route.target->handle, route.message, route.wParam,
                   route.lParam,         input.time,    mouse ? input.point : manager.cursor};
        return true;
    }
    return false;
}

void ResetInput()
{
    InputState& state = State();
    state.raw.clear();
    state.keys.fill(0);
    state.asyncKeys.fill(0);
    state.pressedSinceAsked.fill(false);
    state.capture = nullptr;
    state.lastClick.reset();
    state.doubleClickTime = 500;
    state.cursor = HCURSOR();
    state.cursorChosen = false;
    state.cursorShown = 0;
    state.menuKeyAlone = false;
    WindowManager::Get().cursor = POINT{};
    state.asyncCursor = POINT{};
}

void SetMenuKeyAlone(bool alone)
{
    State().menuKeyAlone = alone;
}

bool MenuKeyAlone()
{
    return State().menuKeyAlone;
}

void InputLeaves(Window& window)
{
    InputState& state = State();
    if (state.capture && (state.capture == &window || IsDescendant(window, *state.capture)))
        state.capture = nullptr;
}

} // namespace user

namespace user::internal {

void QueueMouse(UINT message, POINT screen)
{
    if (!(message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_LBUTTONDBLCLK ||
        message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK)
        return; // double clicks are made at retrieval, not given
    InputState& state = State();
    RawInput input;
    input.message = message;
    input.point = screen;
    input.time = GetTickCount();
    input.serial = state.nextSerial++;
    state.asyncCursor = screen;
    if (int key = ButtonKey(message)) {
        if (IsButtonDown(message))
            state.pressedSinceAsked[static_cast<BYTE>(key)] = true;
    }
    Apply(state.asyncKeys, input);
    state.raw.push_back(input);
}

void QueueKey(BYTE key, bool down, WORD repeat, BYTE scanCode, bool extended)
{
    QueueKeyInput(key, down, repeat, scanCode, extended, false);
}

void QueueKeyLetGo(BYTE key)
{
    QueueKeyInput(key, false, 1, 0, false, true);
}

void QueueKeyFoundDown(BYTE key)
{
    QueueKeyInput(key, true, 1, 0, false, true);
}

void QueueKeyboardTaken()
{
    RawInput input;
    input.time = GetTickCount();
    input.serial = State().nextSerial++;
    input.unheard = true;
    State().raw.push_back(input);
}

void QueueCharacter(BYTE character)
{
    if (character == 0)
        return;
    RawInput input;
    input.message = WM_CHAR;
    input.key = character;
    input.time = GetTickCount();
    input.serial = State().nextSerial++;
    State().raw.push_back(input);
}

bool HasQueuedInput()
{
    return HasRawInput();
}

CursorHandler SetCursorHandler(CursorHandler handler)
{
    return std::exchange(TheCursorHandler(), std::move(handler));
}

HCURSOR CurrentCursor()
{
    return State().cursorShown >= 0 ? GetCursor() : HCURSOR();
}

int SystemCursorId(HCURSOR cursor)
{
    for (const SystemCursor& known : State().systemCursors) {
        if (known.handle == cursor)
            return known.id;
    }
    return 0;
}

} // namespace user::internal

HWND SetCapture(HWND handle)
{
    InputState& state = State();
    Window* previous = state.capture && state.capture->life == Life::Alive ? state.capture : nullptr;
    HWND result = previous ? previous->handle : HWND();
    if (Window* window = WindowManager::Get().Find(handle))
        state.capture = window;
    return result;
}

void ReleaseCapture()
{
    State().capture = nullptr;
}

HWND GetCapture()
{
    Window* capture = State().capture;
    return capture && capture->life == Life::Alive ? capture->handle : HWND();
}

int GetKeyState(int key)
{
    BYTE state = State().keys[static_cast<BYTE>(key)];
    return static_cast<std::int16_t>((state & 0x80 ? 0xFF80 : 0) | (state & 0x01));
}

int GetAsyncKeyState(int key)
{
    InputState& state = State();
    auto index = static_cast<BYTE>(key);
    bool down = Down(state.asyncKeys, index);
    bool pressed = std::exchange(state.pressedSinceAsked[index], false);
    return static_cast<std::int16_t>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
}

void GetKeyboardState(BYTE* keys)
{
    if (keys)
        std::copy(State().keys.begin(), State().keys.end(), keys);
}

void GetCursorPos(POINT* point)
{
    if (point)
        *point = WindowManager::Get().cursor;
}

void SetCursorPos(int x, int y)
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    POINT point{static_cast<std::int16_t>(std::clamp(x, 0, std::max(0, width - 1))),
                static_cast<std::int16_t>(std::clamp(y, 0, std::max(0, height - 1)))};
    user::internal::QueueMouse(WM_MOUSEMOVE, point); // the windows under it hear of the move
    WindowManager::Get().cursor = point;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    auto id = reinterpret_cast<std::uintptr_t>(name);
    if (instance)
        return user::internal::LoadModuleCursor(instance, name);
    if (id > 0xFFFF)
        return HCURSOR();
    static constexpr WORD Known[] = {32512, 32513, 32514, 32515, 32516, 32640,
                                     32641, 32642, 32643, 32644, 32645};
    if (std::find(std::begin(Known), std::end(Known), id) == std::end(Known))
        return HCURSOR();
    InputState& state = State();
    for (const SystemCursor& known : state.systemCursors) {
        if (known.id == id)
            return known.handle;
    }
    static int anchor = 0; // system cursors live as long as the program
    WORD value = handles::Allocate(handles::Kind::Cursor, &anchor);
    if (!value)
        return HCURSOR();
    state.systemCursors.push_back(SystemCursor{static_cast<WORD>(id), HCURSOR(value)});
    return HCURSOR(value);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = GetCursor();
    State().cursor = cursor;
    State().cursorChosen = true;
    if (cursor != previous && State().cursorShown >= 0)
        CursorChanged();
    return previous;
}

HCURSOR GetCursor()
{
    // The system starts with the arrow, before any window set a cursor.
    InputState& state = State();
    return state.cursorChosen ? state.cursor : LoadCursor(HINSTANCE(), IDC_ARROW);
}

int ShowCursor(BOOL show)
{
    const int count = show ? ++State().cursorShown : --State().cursorShown;
    if (count == 0 || count == -1)
        CursorChanged(); // it has just come or gone
    return count;
}

UINT GetDoubleClickTime()
{
    return State().doubleClickTime;
}

void SetDoubleClickTime(UINT milliseconds)
{
    State().doubleClickTime = milliseconds ? milliseconds : 500;
}
