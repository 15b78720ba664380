// What the system does by default with the mouse on a frame, with the
// system keys and with the system commands they lead to.
#include "nonclient/nonclient.h"
#include "input/input.h"
#include "menus/menus.h"
#include "windowmanager/window.h"

#include "win/exports.h"
#include "win/userinput.h"

namespace user {

namespace {

// Turns presses, double clicks and system keys on a window's frame into WM_SYSCOMMAND messages
// sent back to the window, then carries those commands out in SystemCommand. A move, size or
// scroll command starts a modal loop that holds the mouse capture. A press on the minimise or
// maximise box runs its own small loop first and sends its command only if the button is released
// over the box. SystemKey uses the shared menu-key-alone flag across key-down, key-up and
// character messages, so that Alt or F10 pressed and released on its own opens the menu bar.
// CancelMode ends any of these loops by taking their capture away.
constexpr DWORD AltDown = 1u << 29;      // the key data's context bit
constexpr DWORD WasDown = 1u << 30;      // the key was down before
// Example: HTLEFT packs as 1 and HTBOTTOMRIGHT as HTBOTTOMRIGHT - HTLEFT + 1. SystemCommand adds
// the base back to the low four bits, so each sizing hit code survives the round trip.
constexpr int SizeCodeBase = HTLEFT - 1; // SC_SIZE's low bits are the hit code less this

LPARAM PackPoint(POINT point)
{
    // Each coordinate is cut to 16 bits for the message; SystemCommand reads the point back with
    // MAKEPOINT.
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// Tracks a press on the minimise or maximise box: the box shows pressed
// while the mouse is over it. True when the button was released over it.
bool TrackCaptionBox(HWND handle, int hitCode)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    if (!window)
        return false;
    // Tracks whether the box is drawn pressed, so it is repainted only when the mouse crosses its
    // edge.
    bool pressed = true;
    PaintCaptionBox(*window, hitCode, true);
    SetCapture(handle);
    bool released = false;
    for (;;) {
        // The loop ends if the capture went elsewhere (for example after CancelMode) or the window
        // is gone.
        if (GetCapture() != handle || !(window = manager.Find(handle)))
            break;
        MSG message;
        if (!GetMessage(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // The window is looked up again after each wait, because the messages dispatched below may
        // have destroyed it.
        if (!(window = manager.Find(handle)))
            break;
        if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
            // The release counts only if the mouse is over the same box it was pressed on.
            bool over = HitTestFrame(*window, message.pt) == hitCode;
            if (over != pressed)
                PaintCaptionBox(*window, hitCode, pressed = over);
            if (message.message == WM_LBUTTONUP) {
                released = over;
                break;
            }
        } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            break;
        } else if (!(message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) &&
                   !(message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST)) {
            // Other keyboard and mouse input is dropped while the box is held; everything else,
            // such as painting, still reaches its window.
            DispatchMessage(&message);
        }
    }
    if (GetCapture() == handle)
        ReleaseCapture();
    // A box still drawn pressed is drawn up again, for an Escape or a lost capture as much as for
    // a release.
    if (pressed && (window = manager.Find(handle)))
        PaintCaptionBox(*window, hitCode, false);
    return released;
}

} // namespace

LRESULT NonClientButtonDown(Window& window, int hitCode, POINT screen)
{
    LPARAM point = PackPoint(screen);
    switch (hitCode) {
    case HTCAPTION:
        Send(&window, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, point);
        break;
    case HTSYSMENU:
        // Without WS_SYSMENU, a press on the system-menu box does nothing.
        if (window.style & WS_SYSMENU)
            Send(&window, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, point);
        break;
    case HTMENU:
        Send(&window, WM_SYSCOMMAND, SC_MOUSEMENU, point);
        break;
    case HTMINBUTTON:
    case HTMAXBUTTON: {
        HWND handle = window.handle;
        if (!TrackCaptionBox(handle, hitCode))
            break;
        // The window may have changed or gone during the tracking loop, so its style is read
        // afresh: a maximised window's maximise box restores it.
        Window* again = WindowManager::Get().Find(handle);
        WPARAM command = hitCode == HTMINBUTTON                  ? SC_MINIMIZE
                         : again && (again->style & WS_MAXIMIZE) ? SC_RESTORE
                                                                 : SC_MAXIMIZE;
        Send(again, WM_SYSCOMMAND, command, point);
        break;
    }
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        Send(&window, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hitCode - SizeCodeBase), point);
        break;
    case HTSIZE:
        // The size box only sizes a thick-framed window, and then acts as the bottom-right corner.
        if (window.style & WS_THICKFRAME)
            Send(&window, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(HTBOTTOMRIGHT - SizeCodeBase), point);
        break;
    case HTVSCROLL:
        Send(&window, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, point);
        break;
    case HTHSCROLL:
        Send(&window, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, point);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT NonClientDoubleClick(Window& window, int hitCode, POINT screen)
{
    LPARAM point = PackPoint(screen);
    switch (hitCode) {
    case HTCAPTION:
        // A double click on the caption restores an iconic or maximised window, and otherwise
        // maximises only a window that has a maximise box.
        if (window.style & (WS_MINIMIZE | WS_MAXIMIZE))
            Send(&window, WM_SYSCOMMAND, SC_RESTORE, point);
        else if (window.style & WS_MAXIMIZEBOX)
            Send(&window, WM_SYSCOMMAND, SC_MAXIMIZE, point);
        break;
    case HTSYSMENU:
        if (window.style & WS_SYSMENU)
            Send(&window, WM_SYSCOMMAND, SC_CLOSE, point);
        break;
    default:
        // A second press anywhere else counts as a press.
        return NonClientButtonDown(window, hitCode, screen);
    }
    return 0;
}

LRESULT SystemCommand(Window& window, WPARAM wParam, LPARAM lParam)
{
    HWND handle = window.handle;
    // The point packed by PackPoint, sign-extended back from its 16-bit halves.
    POINT point = MAKEPOINT(static_cast<std::uintptr_t>(lParam));
    // The low four bits hold the hit code or area that started the command; zero means the
    // keyboard started it.
    int area = static_cast<int>(wParam & 0x000F);
    switch (wParam & 0xFFF0) {
    case SC_MOVE:
        // SC_MOVE + HTCAPTION from a press gives a mouse move; a bare SC_MOVE from the system menu
        // gives the keyboard form.
        TrackMoveSize(window, false, area ? HTCAPTION : 0, point);
        break;
    case SC_SIZE:
        TrackMoveSize(window, true, area ? area + SizeCodeBase : 0, point);
        break;
    case SC_VSCROLL:
    case SC_HSCROLL:
        TrackWindowScrollBar(window, (wParam & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ, point);
        break;
    case SC_CLOSE:
        Send(&window, WM_CLOSE);
        break;
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(handle, SW_SHOWMAXIMIZED);
        break;
    case SC_RESTORE:
        // WM_QUERYOPEN answering zero keeps the icon iconic.
        if ((window.style & WS_MINIMIZE) && !Send(&window, WM_QUERYOPEN))
            break; // the icon stays an icon
        ShowWindow(handle, SW_RESTORE);
        break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
        // The menu belongs to the top-level window.
        if (window.IsChild() && window.parent)
            return Send(window.parent, WM_SYSCOMMAND, wParam, lParam);
        TrackMenuBar(window, wParam, lParam);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT SystemKey(Window& window, UINT message, WPARAM key, LPARAM lParam)
{
    // Alt (or F10) pressed and released with nothing between opens the menu bar.
    auto data = static_cast<DWORD>(lParam);
    switch (message) {
    case WM_SYSKEYDOWN:
        if (key == static_cast<WPARAM>(VK_MENU) || key == static_cast<WPARAM>(VK_F10)) {
            // Bit 30 is set on auto-repeat, so only the first key-down arms the flag. A held key
            // leaves the flag as it was.
            if (!(data & WasDown))
                SetMenuKeyAlone(true);
            return 0;
        }
        // Any other system key in between disarms the menu key.
        SetMenuKeyAlone(false);
        // Alt+F4 closes the top-level window, even when a child has the focus.
        if (key == static_cast<WPARAM>(VK_F4) && (data & AltDown)) {
            Window* top = TopLevelOf(window);
            Send(top, WM_SYSCOMMAND, SC_CLOSE);
        }
        return 0;
    case WM_SYSKEYUP:
        if ((key == static_cast<WPARAM>(VK_MENU) || key == static_cast<WPARAM>(VK_F10)) && MenuKeyAlone()) {
            SetMenuKeyAlone(false);
            Send(&window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        SetMenuKeyAlone(false);
        // Enter on an iconic window restores it.
        if (key == VK_RETURN && (window.style & WS_MINIMIZE)) {
            Send(&window, WM_SYSCOMMAND, SC_RESTORE);
            return 0;
        }
        // Alt with a character key passes the character in lParam so the menu bar can find its
        // mnemonic. Tab, Escape and a zero character are left alone.
        if ((data & AltDown) && key != VK_TAB && key != VK_ESCAPE && key != 0)
            Send(&window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
        return 0;
    default:
        return 0;
    }
}

void CancelMode(Window& window)
{
    // Capture ends, and with it every loop that holds it; a loop waiting for
    // input is woken to see that.
    if (GetCapture() == window.handle) {
        ReleaseCapture();
        // A loop blocked in GetMessage would not notice the lost capture until some message came.
        // The null message wakes it so it checks at once.
        PostMessage(window.handle, WM_NULL, 0, 0);
    }
}

} // namespace user
