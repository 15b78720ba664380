// Window fields, texts, state and relations; finding and enumerating windows.
#include "input/input.h"
#include "link/link.h"
#include "windowmanager/window.h"

#include "win/text.h"

#include <algorithm>

using namespace user;

namespace {

// Only live windows. The desktop is Alive, so its handle is found too.
Window* Find(HWND handle)
{
    return WindowManager::Get().Find(handle);
}

HWND HandleOf(const Window* window)
{
    return window ? window->handle : HWND();
}

std::vector<HWND> HandlesOf(const std::vector<Window*>& windows)
{
    std::vector<HWND> handles;
    for (const Window* window : windows)
        handles.push_back(window->handle);
    return handles;
}

void CollectDescendants(const Window& window, std::vector<HWND>& into)
{
    for (const Window* child : window.children) {
        into.push_back(child->handle);
        CollectDescendants(*child, into);
    }
}

// Calls back for each window still a window when its turn comes.
BOOL EnumerateHandles(const std::vector<HWND>& handles, WNDENUMPROC callback, LPARAM lParam)
{
    if (!callback)
        return FALSE;
    // The handles are taken before any callback runs, so windows made or destroyed by a callback
    // do not upset the walk. A FALSE from the callback stops it and is returned.
    for (HWND handle : handles) {
        if (IsWindow(handle) && !callback(handle, lParam))
            return FALSE;
    }
    return TRUE;
}

HTASK& CurrentTask()
{
    // Zero until GetCurrentTask first allocates it.
    static HTASK task;
    return task;
}

} // namespace

LONG GetWindowLong(HWND handle, int index)
{
    Window* window = Find(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return window->procedure.value();
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWW_HINSTANCE:
    // These go through GetWindowWord, so the value is a word widened to a LONG.
    case GWW_HWNDPARENT:
    case GWW_ID:
        return GetWindowWord(handle, index);
    default: {
        LONG value = 0;
        // An index out of range leaves value at 0.
        ReadExtraBytes(window->extra, index, sizeof value, &value);
        return value;
    }
    }
}

LONG SetWindowLong(HWND handle, int index, LONG value)
{
    Window* window = Find(handle);
    if (!window)
        return 0;
    // The former value is read before the change. A refused change returns 0 and leaves the field
    // as it was.
    LONG previous = GetWindowLong(handle, index);
    switch (index) {
    case GWL_WNDPROC:
        if (!WNDPROC(value)) // a window always has a procedure
            return 0;
        window->procedure = WNDPROC(value);
        break;
    case GWL_STYLE:
        window->style = static_cast<DWORD>(value);
        // The style decides visibility and clipping, so the kept regions are recomputed.
        ForgetVisibility(*window);
        break;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        break;
    case GWW_HINSTANCE:
    case GWW_HWNDPARENT:
    case GWW_ID:
        // What comes back is the former word, not the former LONG.
        return SetWindowWord(handle, index, static_cast<WORD>(value));
    default:
        if (!WriteExtraBytes(window->extra, index, sizeof value, &value))
            return 0;
    }
    return previous;
}

WORD GetWindowWord(HWND handle, int index)
{
    Window* window = Find(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWW_HINSTANCE:
        return window->instance.value();
    case GWW_HWNDPARENT:
        return GetParent(handle).value();
    case GWW_ID:
        // The menu field holds the id only for child windows.
        return window->IsChild() ? window->menu.value() : 0;
    default: {
        WORD value = 0;
        ReadExtraBytes(window->extra, index, sizeof value, &value);
        return value;
    }
    }
}

WORD SetWindowWord(HWND handle, int index, WORD value)
{
    Window* window = Find(handle);
    if (!window)
        return 0;
    WORD previous = GetWindowWord(handle, index);
    switch (index) {
    case GWW_HINSTANCE:
        window->instance = HINSTANCE(value);
        break;
    case GWW_HWNDPARENT:
        // For a child window the parent is not changed here. A top-level window is owned by the
        // top level of the given window; itself or an unknown handle leaves it with no owner.
        if (!window->IsChild()) {
            Window* owner = Find(HWND(value));
            window->owner = owner && owner != window ? TopLevelOf(*owner) : nullptr;
        }
        break;
    case GWW_ID:
        window->menu = HMENU(value);
        break;
    default:
        if (!WriteExtraBytes(window->extra, index, sizeof value, &value))
            return 0;
    }
    return previous;
}

void SetWindowText(HWND handle, LPCSTR text)
{
    // The text changes only through the window procedure's handling of WM_SETTEXT.
    Send(Find(handle), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int GetWindowText(HWND handle, LPSTR text, int size)
{
    if (!text || size <= 0)
        return 0;
    // Emptied first, so a dead handle, or a procedure that writes nothing, leaves an empty string
    // and returns 0.
    text[0] = '\0';
    return static_cast<int>(
        Send(Find(handle), WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND handle)
{
    return static_cast<int>(Send(Find(handle), WM_GETTEXTLENGTH));
}

BOOL IsWindow(HWND handle)
{
    // Windows of other programs are asked of the link.
    if (link::IsPeerWindow(handle))
        return link::PeerIsWindow(handle);
    return Find(handle) || (handle && handle == GetDesktopWindow()) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND handle)
{
    Window* ancestor = Find(parent);
    Window* window = Find(handle);
    if (!ancestor || !window)
        return FALSE;
    // Climbs only while each step is a child window, so a pop-up is not a child of the window it
    // lies over. A button's dialog matches, but a dialog is not a child of the desktop.
    for (Window* w = window; w->IsChild() && w->parent; w = w->parent) {
        if (w->parent == ancestor)
            return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND handle)
{
    if (link::IsPeerWindow(handle))
        return link::PeerIsIconic(handle);
    Window* window = Find(handle);
    return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle)
{
    Window* window = Find(handle);
    return window && (window->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle)
{
    Window* window = Find(handle);
    return window && IsShown(*window) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle)
{
    Window* window = Find(handle);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    // Held so that a window destroyed by one of the messages below keeps its record until the call
    // returns.
    WindowManager::Delivery delivery; // records stay until the call is done
    Window* window = Find(handle);
    if (!window)
        return FALSE;
    bool wasDisabled = (window->style & WS_DISABLED) != 0;
    // Nothing changes and no message is sent when it is already in the asked state; the former
    // disabled state is returned.
    if (wasDisabled == !enable)
        return wasDisabled ? TRUE : FALSE;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        // Whatever mode it is in (a capture, a move or size loop) ends first.
        Send(window, WM_CANCELMODE);
        // WM_CANCELMODE may have destroyed the window, so it is looked up again.
        if (!(window = Find(handle)))
            return FALSE;
        window->style |= WS_DISABLED;
        InputLeaves(*window); // a disabled window keeps no capture
        // A disabled window cannot keep the focus; a control of it keeps it,
        // so that the window's deactivation (by the modal window it is
        // disabled for) still finds it and remembers it for its return.
        if (WindowManager::Get().focus == window)
            SetFocus(nullptr);
    }
    // Looked up once more: Send answers 0 for a window gone by now.
    Send(Find(handle), WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

int GetDlgCtrlID(HWND handle)
{
    Window* window = Find(handle);
    return window && window->IsChild() ? window->menu.value() : 0;
}

HWND GetDlgItem(HWND parent, int id)
{
    Window* window = Find(parent);
    if (!window)
        return nullptr;
    for (Window* child : window->children) {
        // The id is cut to a word, so 0x10001 finds the child with id 1. The first match in
        // z-order wins.
        if (child->menu.value() == static_cast<WORD>(id))
            return child->handle;
    }
    return nullptr;
}

HWND GetParent(HWND handle)
{
    Window* window = Find(handle);
    if (!window)
        return nullptr;
    // A child answers its parent and a top-level window its owner, or null.
    if (window->IsChild())
        return HandleOf(window->parent);
    return HandleOf(window->owner);
}

HWND SetParent(HWND handle, HWND parent)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = Find(handle);
    // A null parent means the desktop. The window is refused when it would go under itself, one of
    // its descendants, or a window being destroyed.
    Window* newParent = manager.FindOrDesktop(parent);
    if (!window || !newParent || newParent == window || IsDescendant(*window, *newParent) ||
        newParent->life == Life::Destroying)
        return nullptr;
    // A top-level window answers the desktop's handle as its former parent.
    HWND previous = window->parent == &manager.Desktop() ? GetDesktopWindow() : HandleOf(window->parent);
    bool visible = IsShown(*window);
    // The place it leaves is repainted before it moves. It goes to the top of its new parent, and
    // its new area is invalidated with its frame and children.
    if (visible)
        Expose(VisibleRegion(*window, false, false).Copy());
    LinkAfter(*window, *newParent, HWND_TOP);
    if (visible && IsShown(*window))
        InvalidateScreen(*window, VisibleRegion(*window, false, false).Copy(),
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return previous;
}

HWND GetWindow(HWND handle, UINT relation)
{
    WindowManager& manager = WindowManager::Get();
    // The desktop's handle is resolved directly.
    Window* window = handle == GetDesktopWindow() ? &manager.Desktop() : Find(handle);
    if (!window)
        return nullptr;
    if (relation == GW_CHILD)
        return window->children.empty() ? HWND() : window->children.front()->handle;
    if (relation == GW_OWNER)
        return HandleOf(window->owner);
    // The sibling relations need a parent, so the desktop has none.
    if (!window->parent)
        return nullptr;
    const auto& siblings = window->parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    case GW_HWNDNEXT:
        return it + 1 < siblings.end() ? (*(it + 1))->handle : HWND();
    case GW_HWNDPREV:
        return it != siblings.begin() ? (*(it - 1))->handle : HWND();
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND handle)
{
    // NULL asks for the desktop's topmost child.
    return GetWindow(handle ? handle : GetDesktopWindow(), GW_CHILD);
}

HWND GetNextWindow(HWND handle, UINT relation)
{
    if (relation != GW_HWNDNEXT && relation != GW_HWNDPREV)
        return nullptr;
    return GetWindow(handle, relation);
}

HWND GetDesktopWindow()
{
    return WindowManager::Get().Desktop().handle;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    // This program's windows first, then those of the others.
    HWND own = link::FindOwnWindow(className, windowName);
    return own ? own : link::FindPeerWindow(className, windowName);
}

HWND user::link::FindOwnWindow(LPCSTR className, LPCSTR windowName)
{
    WindowManager& manager = WindowManager::Get();
    std::shared_ptr<WindowClass> windowClass;
    // An unknown class name finds nothing without a search.
    if (className) {
        windowClass = manager.FindClass(className);
        if (!windowClass)
            return nullptr;
    }
    // Only top-level windows that are Alive, top of the z-order first. Titles are compared without
    // case, and a null class or title matches any.
    for (Window* window : manager.Desktop().children) {
        if (window->life != Life::Alive)
            continue;
        if (windowClass && window->windowClass != windowClass)
            continue;
        if (windowName && !text1252::EqualIgnoringCase(window->text, windowName))
            continue;
        return window->handle;
    }
    return nullptr;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam)
{
    // Top-level windows only.
    return EnumerateHandles(HandlesOf(WindowManager::Get().Desktop().children), callback, lParam);
}

BOOL EnumTaskWindows(HTASK task, WNDENUMPROC callback, LPARAM lParam)
{
    // Only the current task is known; it owns every top-level window.
    if (task != GetCurrentTask())
        return FALSE;
    return EnumWindows(callback, lParam);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    Window* window = Find(parent);
    if (!window)
        return FALSE;
    std::vector<HWND> handles;
    // All descendants, depth first, each before its children.
    CollectDescendants(*window, handles);
    return EnumerateHandles(handles, callback, lParam);
}

HTASK GetCurrentTask()
{
    HTASK& task = CurrentTask();
    // Made on first call as a handle to the static. Should the allocation fail, it stays 0 and is
    // tried again on the next call.
    if (!task)
        task = HTASK(handles::Allocate(handles::Kind::Task, &task));
    return task;
}

HTASK GetWindowTask(HWND handle)
{
    // Every window IsWindow accepts, a peer window included, is given the current task.
    return IsWindow(handle) ? GetCurrentTask() : HTASK();
}
