// The system's default handling of messages.
#include "nonclient/nonclient.h"
#include "windowmanager/position.h"
#include "windowmanager/window.h"

#include "win/text.h"
#include "win/userinput.h"

#include <cstring>
#include <optional>

using namespace user;

namespace {

// The class background is a brush or a system colour's index + 1, which
// FillRect takes as they are.
LRESULT EraseBackground(Window& window, HDC dc)
{
    HBRUSH brush = window.windowClass->background;
    if (!brush)
        return 0;
    RECT clip{};
    GetClipBox(dc, &clip);
    return FillRect(dc, &clip, brush) ? 1 : 0;
}

// The frame: its creation, size, painting and activation, and the mouse on it.
std::optional<LRESULT> NonClientMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowManager& manager = WindowManager::Get();
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (create && create->lpszName && reinterpret_cast<std::uintptr_t>(create->lpszName) > 0xFFFF)
            window.text = create->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (params)
            params->rgrc[0] = ToRECT(DefaultClientRect(window, FromRECT(params->rgrc[0])));
        return 0;
    }
    case WM_NCPAINT:
        PaintFrame(window, DrawsActive(window));
        return 0;
    case WM_NCACTIVATE:
        // Active only while the program has the host's keyboard too: a
        // program behind another draws its captions inactive.
        if (IsShown(window))
            PaintFrame(window, wParam != 0 && manager.hostActive);
        return TRUE;
    case WM_NCHITTEST:
        return HitTestFrame(window, MAKEPOINT(static_cast<std::uintptr_t>(lParam)));
    case WM_NCLBUTTONDOWN:
        return NonClientButtonDown(window, static_cast<int>(wParam),
                                   MAKEPOINT(static_cast<std::uintptr_t>(lParam)));
    case WM_NCLBUTTONDBLCLK:
        return NonClientDoubleClick(window, static_cast<int>(wParam),
                                    MAKEPOINT(static_cast<std::uintptr_t>(lParam)));
    default:
        return std::nullopt;
    }
}

// The system keys and commands, and the end of the modes they start.
std::optional<LRESULT> SystemCommandMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return SystemKey(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        return SystemCommand(window, wParam, lParam);
    case WM_CANCELMODE:
        CancelMode(window);
        return 0;
    default:
        return std::nullopt;
    }
}

// The client area's painting and colours, and drawing turned off and on.
std::optional<LRESULT> PaintingMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND handle = window.handle;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(handle, &paint);
        EndPaint(handle, &paint);
        return 0;
    }
    case WM_PAINTICON: {
        // The class's icon, centred in the icon's place.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        if (Window* shown = WindowManager::Get().Find(handle); shown && shown->windowClass->icon)
            DrawIcon(dc, (shown->client.Width() - GetSystemMetrics(SM_CXICON)) / 2,
                     (shown->client.Height() - GetSystemMetrics(SM_CYICON)) / 2, shown->windowClass->icon);
        EndPaint(handle, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(window, HDC(static_cast<WORD>(wParam)));
    case WM_ICONERASEBKGND: {
        RECT all = ToRECT(Box{0, 0, window.client.Width(), window.client.Height()});
        FillRect(HDC(static_cast<WORD>(wParam)), &all, SystemColourBrush(COLOR_BACKGROUND));
        return 1;
    }
    case WM_CTLCOLOR: {
        HDC dc = HDC(static_cast<WORD>(wParam));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // Scroll-bar controls are grey like the windows' own bars.
        if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR)
            return SystemColourBrush(COLOR_SCROLLBAR).value();
        return SystemColourBrush(COLOR_WINDOW).value();
    }
    case WM_SETREDRAW:
        // Drawing off: the window takes no part in painting until it is turned
        // back on (the caller then invalidates what it changed).
        if (wParam)
            window.style |= WS_VISIBLE;
        else
            window.style &= ~WS_VISIBLE;
        ForgetVisibility(window);
        return 0;
    default:
        return std::nullopt;
    }
}

// The window's text, shown in its caption or under its icon.
std::optional<LRESULT> TextMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<LPCSTR>(lParam);
        Rgn oldTitle(IconTitleBox(window));
        window.text = text ? text : "";
        if (!oldTitle.IsEmpty())
            PaintDesktop(oldTitle); // an icon's title may have narrowed
        if (((window.style & WS_CAPTION) == WS_CAPTION || (window.style & WS_MINIMIZE)) && IsShown(window))
            PaintFrame(window, DrawsActive(window));
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        lstrcpyn(buffer, window.text.c_str(), static_cast<int>(std::min<WPARAM>(wParam, 0x7FFF)));
        return lstrlen(buffer);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window.text.size());
    default:
        return std::nullopt;
    }
}

// The window's life, activation and placement.
std::optional<LRESULT> StateMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND handle = window.handle;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam))
            SetFocus(handle);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        if (!(pos->flags & SWP_NOCLIENTSIZE)) {
            WPARAM kind = (window.style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                          : (window.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                         : SIZE_RESTORED;
            Send(&window, WM_SIZE, kind,
                 MAKELPARAM(static_cast<WORD>(window.client.Width()),
                            static_cast<WORD>(window.client.Height())));
        }
        // The window may be gone after its WM_SIZE.
        Window* moved = nullptr;
        if (!(pos->flags & SWP_NOCLIENTMOVE) && (moved = WindowManager::Get().Find(handle)))
            Send(moved, WM_MOVE, 0,
                 MAKELPARAM(static_cast<WORD>(moved->rect.left + moved->client.left),
                            static_cast<WORD>(moved->rect.top + moved->client.top)));
        return 0;
    }
    case WM_GETMINMAXINFO:
        return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        return TRUE;
    default:
        return std::nullopt;
    }
}

// Which window the mouse activates, and the cursor it shows.
std::optional<LRESULT> MouseMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        // A child asks its parent first; a nonzero answer there stands.
        if (window.IsChild() && window.parent) {
            if (LRESULT answer = Send(window.parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: {
        if (window.IsChild() && window.parent && Send(window.parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        auto hit = static_cast<std::int16_t>(LOWORD(lParam));
        if (hit == HTERROR) {
            UINT press = HIWORD(lParam);
            if (press == WM_LBUTTONDOWN || press == WM_RBUTTONDOWN || press == WM_MBUTTONDOWN)
                MessageBeep(0);
            return FALSE;
        }
        if (hit == HTCLIENT) {
            // The class cursor of the window under the pointer (this one, or
            // the child that passed the message up), set once: the child's
            // own handling stops here, so the cursor does not flip to the
            // parent's and back on every move. A child of a class without a
            // cursor shows its parent's.
            Window* under = WindowManager::Get().Find(HWND(static_cast<WORD>(wParam)));
            if (under && under->windowClass->cursor) {
                SetCursor(under->windowClass->cursor);
                return TRUE;
            }
            if (window.windowClass->cursor)
                SetCursor(window.windowClass->cursor);
            return FALSE;
        }
        SetCursor(FrameCursor(hit));
        return FALSE;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = WindowManager::Get().Find(handle);
    if (!window)
        return 0;
    // Every message goes to the one family that handles it; the rest are
    // answered 0.
    std::optional<LRESULT> answer;
    auto ask = [&](auto family) { return (answer = family(*window, message, wParam, lParam)).has_value(); };
    if (ask(NonClientMessage) || ask(SystemCommandMessage) || ask(PaintingMessage) || ask(TextMessage) ||
        ask(StateMessage) || ask(MouseMessage))
        return *answer;
    return 0;
}
