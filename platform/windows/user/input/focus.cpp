// The active top-level window and the focus window.
#include "input/input.h"
#include "link/link.h"
#include "windowmanager/window.h"

#include "win/userinternal.h"

using namespace user;

namespace {

void ActivateApplication(bool active, Window* except)
{
    std::vector<HWND> topLevel;
    for (Window* window : WindowManager::Get().Desktop().children) {
        if (window != except)
            topLevel.push_back(window->handle);
    }
    for (HWND handle : topLevel)
        Send(WindowManager::Get().Find(handle), WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Counts focus changes, so a change can tell whether another ran inside it.
unsigned& FocusChanges()
{
    static unsigned changes = 0;
    return changes;
}

} // namespace

namespace user {

void ActivateOtherThan(Window& window)
{
    WindowManager& manager = WindowManager::Get();
    // The owner first, then the first shown, enabled top-level window.
    Window* next = nullptr;
    if (window.owner && IsShown(*window.owner) && !(window.owner->style & WS_DISABLED))
        next = window.owner;
    for (Window* candidate : manager.Desktop().children) {
        if (next)
            break;
        if (candidate != &window && candidate->life == Life::Alive && IsShown(*candidate) &&
            !(candidate->style & (WS_DISABLED | WS_MINIMIZE)))
            next = candidate;
    }
    if (next) {
        SetActiveWindow(next->handle);
        return;
    }
    HWND old = manager.active ? manager.active->handle : HWND();
    Window* oldWindow = manager.active;
    manager.active = nullptr;
    if (oldWindow) {
        SetMenuKeyAlone(false);
        Send(oldWindow, WM_NCACTIVATE, FALSE, 0);
        Send(manager.Find(old), WM_ACTIVATE, WA_INACTIVE, 0);
        ActivateApplication(false, nullptr);
    }
    if (manager.focus && IsDescendant(window, *manager.focus))
        SetFocus(nullptr);
}

void FocusLeaves(Window& window)
{
    WindowManager& manager = WindowManager::Get();
    InputLeaves(window);
    if (manager.focus && (manager.focus == &window || IsDescendant(window, *manager.focus)))
        manager.focus = nullptr;
}

} // namespace user

HWND SetActiveWindow(HWND handle)
{
    return ActivateWindow(handle, WA_ACTIVE);
}

HWND user::ActivateWindow(HWND handle, UINT state)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    HWND previous = manager.active ? manager.active->handle : HWND();
    if (!window || window->IsChild() || window == &manager.Desktop() || window->life != Life::Alive)
        return nullptr;
    ++manager.activationRequests;
    if (manager.active == window)
        return previous;
    SetMenuKeyAlone(false); // an Alt pressed before the change opens no menu
    Window* old = manager.active;
    if (old) {
        Send(old, WM_NCACTIVATE, FALSE, 0);
        old = manager.Find(previous);
        Send(old, WM_ACTIVATE, WA_INACTIVE,
             MAKELPARAM(handle.value(), old && (old->style & WS_MINIMIZE) ? 1 : 0));
    }
    if (!(window = manager.Find(handle)))
        return previous;
    manager.active = window;
    if (window->owner)
        window->owner->lastActivePopup = window;
    if (!old)
        ActivateApplication(true, nullptr);
    if (!(window = manager.Find(handle)))
        return previous;
    if (manager.Desktop().children.front() != window)
        SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Send(manager.Find(handle), WM_NCACTIVATE, TRUE, 0);
    window = manager.Find(handle);
    Send(window, WM_ACTIVATE, state,
         MAKELPARAM(previous.value(), window && (window->style & WS_MINIMIZE) ? 1 : 0));
    // A focus left in the window that lost the activation goes: keys reach
    // the new active window until it gives the focus to one of its own.
    window = manager.Find(handle);
    if (window && manager.active == window && manager.focus && TopLevelOf(*manager.focus) != window)
        SetFocus(nullptr);
    return previous;
}

HWND GetActiveWindow()
{
    Window* active = WindowManager::Get().active;
    return active ? active->handle : HWND();
}

HWND SetFocus(HWND handle)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    WindowManager& manager = WindowManager::Get();
    HWND previous = manager.focus ? manager.focus->handle : HWND();
    Window* window = nullptr;
    if (handle) {
        window = manager.Find(handle);
        if (!window || window == &manager.Desktop())
            return nullptr;
        Window* top = TopLevelOf(*window);
        if (manager.active != top) {
            SetActiveWindow(top->handle);
            if (!(window = manager.Find(handle)))
                return nullptr;
            // A window whose top-level window could not be made active (one
            // still being made) does not take the focus: the focus stays
            // with the active window, which remembers it when it is
            // deactivated.
            if (manager.active != TopLevelOf(*window))
                return nullptr;
        }
    }
    if (manager.focus == window)
        return previous;
    SetMenuKeyAlone(false); // an Alt pressed before the change opens no menu
    Window* old = manager.focus;
    manager.focus = window;
    unsigned change = ++FocusChanges();
    HWND losing = old ? old->handle : HWND();
    if (old)
        Send(old, WM_KILLFOCUS, handle.value(), 0);
    // A handler of WM_KILLFOCUS that moved the focus itself (a message box
    // of a field that checks its value) has said where it is: this change
    // is over.
    if (window && manager.focus == window && change == FocusChanges())
        Send(window, WM_SETFOCUS, losing.value(), 0);
    return previous; // the focus when the call began
}

HWND GetFocus()
{
    Window* focus = WindowManager::Get().focus;
    return focus ? focus->handle : HWND();
}

HWND GetLastActivePopup(HWND handle)
{
    if (link::IsPeerWindow(handle))
        return link::PeerLastActivePopup(handle);
    Window* window = WindowManager::Get().Find(handle);
    if (!window)
        return nullptr;
    Window* popup = window->lastActivePopup;
    if (popup && popup->life == Life::Alive && popup->owner == window && IsShown(*popup))
        return popup->handle;
    return handle;
}

void user::internal::SetHostActive(bool active)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    WindowManager& manager = WindowManager::Get();
    if (manager.hostActive == active)
        return;
    manager.hostActive = active;
    SetMenuKeyAlone(false); // an Alt pressed before the keyboard left or came opens no menu
    if (manager.active)
        Send(manager.active, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

unsigned user::internal::ActivationRequests()
{
    return WindowManager::Get().activationRequests;
}

void user::internal::CloseFromHost()
{
    HWND target = GetActiveWindow();
    if (!target) {
        for (HWND window : AllWindows()) {
            if (!GetParent(window) && !GetWindow(window, GW_OWNER) && IsWindowVisible(window)) {
                target = window;
                break;
            }
        }
    }
    if (!target)
        PostQuitMessage(0);
    else if (IsWindowEnabled(target))
        PostMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
}
