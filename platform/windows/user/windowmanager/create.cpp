// Creating and destroying windows, in the system's order of messages.
#include "windowmanager/window.h"

namespace user {

namespace {

// Where the next overlapped window with a default position goes. Windows
// are made on the program's one window-manager thread only.
int g_cascade = 0;

void NotifyParents(Window& window, UINT event)
{
    // The low word carries the window's handle and the high word its menu field.
    LPARAM lParam = MAKELPARAM(window.handle.value(), window.menu.value());
    std::vector<HWND> parents;
    // Walks from the window toward the desktop, collecting each parent. The walk stops at the
    // first window that is not a child or carries WS_EX_NOPARENTNOTIFY. The handles are collected
    // first and each is looked up again when sent, because a handler may destroy windows. The
    // nearest parent hears first.
    for (Window* w = &window; w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY); w = w->parent) {
        if (!w->parent || w->parent == &WindowManager::Get().Desktop())
            break;
        parents.push_back(w->parent->handle);
    }
    for (HWND parent : parents)
        Send(WindowManager::Get().Find(parent), WM_PARENTNOTIFY, event, lParam);
}

void DefaultPlacement(DWORD style, int& x, int& y, int& width, int& height)
{
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Only x is tested, and it sets y as well. Overlapped windows cascade by caption plus frame
    // height over 8 places: with a step of 20 the fourth gets 60,60, and the ninth starts again at
    // 0,0.
    if (x == CW_USEDEFAULT) {
        if (overlapped) {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            x = y = step * g_cascade;
            g_cascade = (g_cascade + 1) % 8;
        } else {
            x = y = 0;
        }
    }
    // Only width is tested, and it sets height as well. On a 640x480 screen an overlapped window
    // gets 480x360; child and popup windows get 0x0.
    if (width == CW_USEDEFAULT) {
        if (overlapped) {
            width = screenWidth * 3 / 4;
            height = screenHeight * 3 / 4;
        } else {
            width = height = 0;
        }
    }
}

// The window is gone before WM_CREATE: only WM_NCDESTROY is its end.
void AbandonCreation(Window& window)
{
    // Being marked Destroying makes DestroyWindow refuse the window. Only WM_NCDESTROY is sent,
    // with no WM_DESTROY, before the record is buried.
    window.life = Life::Destroying;
    Send(&window, WM_NCDESTROY);
    WindowManager::Get().Bury(window);
}

void SendDestroy(HWND handle)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    if (!window)
        return;
    // Top-down: the window gets WM_DESTROY before its children. It is looked up again because its
    // handler may already have destroyed it.
    window->life = Life::Destroying;
    Send(window, WM_DESTROY);
    window = manager.Find(handle);
    if (!window)
        return;
    for (HWND child : ChildHandles(*window))
        SendDestroy(child);
}

void SendNcDestroy(HWND handle)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    if (!window)
        return;
    // Bottom-up: each window is marked Destroying first, then its children are finished, and only
    // then does it get WM_NCDESTROY and have its record buried.
    window->life = Life::Destroying;
    for (HWND child : ChildHandles(*window))
        SendNcDestroy(child);
    window = manager.Find(handle);
    if (!window)
        return;
    Send(window, WM_NCDESTROY);
    window = manager.Find(handle);
    if (window)
        manager.Bury(*window);
}

CREATESTRUCT CreationRecord(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    CREATESTRUCT create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    // The record's fields are 16-bit, so values are cut to int16: a width of 40000 arrives as
    // -25536.
    create.cx = static_cast<std::int16_t>(width);
    create.cy = static_cast<std::int16_t>(height);
    create.x = static_cast<std::int16_t>(x);
    create.y = static_cast<std::int16_t>(y);
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    return create;
}

// The creation hooks see the window before its first message, and may
// refuse it.
bool AllowedByHooks(HWND window, CREATESTRUCT create)
{
    // The hook gets the same insertion place that FillNewWindow uses: bottom for a child, top for
    // any other window. A nonzero answer from the hooks refuses the window.
    CBT_CREATEWND event{&create, (create.style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP};
    return CallHooks(WH_CBT, HCBT_CREATEWND, window.value(), reinterpret_cast<LPARAM>(&event)) == 0;
}

// A child's parent, or a top-level window's owner (the top-level window of
// the one given); false when the window given does not exist.
bool FindParentAndOwner(DWORD style, HWND parent, Window*& parentWindow, Window*& owner)
{
    WindowManager& manager = WindowManager::Get();
    parentWindow = &manager.Desktop();
    owner = nullptr;
    if (style & WS_CHILD) {
        // A child named with the desktop's handle gets the desktop record, since Find may not
        // return it.
        parentWindow = parent == GetDesktopWindow() ? &manager.Desktop() : manager.Find(parent);
        return parentWindow != nullptr;
    }
    if (parent) {
        Window* given = manager.Find(parent);
        if (!given)
            return false;
        // An owner is always a top-level window: a popup given a button gets the button's
        // top-level window as its owner.
        owner = TopLevelOf(*given);
    }
    return true;
}

// A new window's record from its class and what the creation gives, linked
// among its siblings: a child at the bottom, so that the first created is
// the first child; others at the top.
void FillNewWindow(Window& window, const std::shared_ptr<WindowClass>& windowClass, DWORD style,
                   DWORD exStyle, Window& parentWindow, Window* owner, HMENU menu, HINSTANCE instance)
{
    window.windowClass = windowClass;
    window.procedure = windowClass->procedure;
    // The visible, minimized and maximized states are applied later by ShowWindow at the end of
    // CreateWindowEx.
    window.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window.exStyle = exStyle;
    window.owner = owner;
    window.menu = menu;
    // A top-level window given no menu has its class's.
    if (!menu && !(style & WS_CHILD) && windowClass->hasMenuName)
        window.menu = LoadMenu(instance ? instance : windowClass->instance, windowClass->menuName.c_str());
    window.instance = instance;
    window.extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    // The new window is linked before the hooks and WM_NCCREATE run, so a refusal must unlink and
    // bury it through AbandonCreation.
    LinkAfter(window, parentWindow, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);
}

// A framed top-level window's size within the tracking size it answers to
// WM_GETMINMAXINFO; false when the window went meanwhile.
bool LimitToTrackSize(HWND handle, DWORD style, int& width, int& height)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    // Child windows and top-level windows without a thick frame or caption keep their size. The
    // result then says only whether the window still exists.
    if (!window || (style & WS_CHILD) || !(style & (WS_THICKFRAME | WS_CAPTION)))
        return window != nullptr;
    MINMAXINFO info{};
    // These defaults go out before the window answers: with a 640-pixel screen and 4-pixel frames,
    // the maximum width is 648. Only the maximum is applied below.
    info.ptMaxTrackSize.x =
        static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME));
    info.ptMaxTrackSize.y =
        static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN) + 2 * GetSystemMetrics(SM_CYFRAME));
    info.ptMinTrackSize.x = static_cast<std::int16_t>(GetSystemMetrics(SM_CXMINTRACK));
    info.ptMinTrackSize.y = static_cast<std::int16_t>(GetSystemMetrics(SM_CYMINTRACK));
    Send(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!manager.Find(handle))
        return false;
    // A maximum of zero or less places no limit.
    if (info.ptMaxTrackSize.x > 0 && width > info.ptMaxTrackSize.x)
        width = info.ptMaxTrackSize.x;
    if (info.ptMaxTrackSize.y > 0 && height > info.ptMaxTrackSize.y)
        height = info.ptMaxTrackSize.y;
    return true;
}

// A created window hears its size and place, and its parents hear of it;
// false when it went meanwhile.
bool AnnounceCreated(HWND handle)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    // The caller has just looked the window up, so it exists here. After each Send it is looked up
    // again. WM_MOVE gives the client origin in the parent's coordinates.
    Send(window, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(window->client.Width()), static_cast<WORD>(window->client.Height())));
    if (!(window = manager.Find(handle)))
        return false;
    Send(window, WM_MOVE, 0,
         MAKELPARAM(static_cast<WORD>(window->rect.left + window->client.left),
                    static_cast<WORD>(window->rect.top + window->client.top)));
    if (!(window = manager.Find(handle)))
        return false;
    NotifyParents(*window, WM_CREATE);
    return manager.Find(handle) != nullptr;
}

} // namespace

void ResetDefaultPlacement()
{
    // The next overlapped window with a default position goes at 0,0.
    g_cascade = 0;
}

} // namespace user

using namespace user;

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance,
                          param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    // While this object lives, records of windows destroyed during creation are not freed, so the
    // lookups below stay valid.
    WindowManager::Delivery delivery; // records stay until the call is done
    WindowManager& manager = WindowManager::Get();
    std::shared_ptr<WindowClass> windowClass = manager.FindClass(className);
    if (!windowClass)
        return nullptr;

    Window* parentWindow = nullptr;
    Window* owner = nullptr;
    if (!FindParentAndOwner(style, parent, parentWindow, owner))
        return nullptr;
    // The added styles do not change the overlapped test that DefaultPlacement makes.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS; // overlapped windows always have both
    DefaultPlacement(style, x, y, width, height);

    Window* window = manager.NewWindow();
    if (!window)
        return nullptr;
    HWND handle = window->handle;
    FillNewWindow(*window, windowClass, style, exStyle, *parentWindow, owner, menu, instance);
    if (!manager.modalWindows.empty())
        window->madeWithin = manager.modalWindows.back();
    if (!AllowedByHooks(handle, CreationRecord(exStyle, className, windowName, style, x, y, width, height,
                                               parent, menu, instance, param))) {
        if ((window = manager.Find(handle)))
            AbandonCreation(*window);
        return nullptr;
    }
    // False means the window was destroyed while it answered WM_GETMINMAXINFO.
    if (!LimitToTrackSize(handle, style, width, height))
        return nullptr;
    window = manager.Find(handle);
    Box formerRect = window->rect;
    window->rect = Box{x, y, x + width, y + height};
    window->client = Box{0, 0, width, height};
    // The old rectangle is passed along before the window's saved restored rectangle is set from
    // the new one.
    ForgetVisibility(*window, formerRect);
    window->normal = window->rect;

    // Unlike the record the hooks saw, this one carries the size after track-size clamping.
    CREATESTRUCT create = CreationRecord(exStyle, className, windowName, style, x, y, width, height, parent,
                                         menu, instance, param);
    if (!Send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if ((window = manager.Find(handle)))
            AbandonCreation(*window);
        return nullptr;
    }
    if (!(window = manager.Find(handle)))
        return nullptr;
    RecalculateClient(*window);
    if (!(window = manager.Find(handle)))
        return nullptr;
    // A -1 from WM_CREATE gets the full destruction, WM_DESTROY and WM_NCDESTROY, because the
    // window is not yet marked Destroying.
    if (Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!(window = manager.Find(handle)))
        return nullptr;
    // The window counts as alive only after WM_CREATE succeeds.
    window->life = Life::Alive;
    if (!AnnounceCreated(handle))
        return nullptr;

    if (style & WS_VISIBLE) {
        // Minimized wins over maximized when both styles are given.
        int command = (style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                      : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                              : SW_SHOW;
        ShowWindow(handle, command);
    } else if (style & WS_MINIMIZE) {
        ShowWindow(handle, SW_MINIMIZE);
    }
    // A handler of the showing may have destroyed the window, so the handle is returned only if it
    // still exists.
    return manager.Find(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    // The desktop is never destroyed, and a window already in DestroyWindow or being destroyed is
    // refused with FALSE.
    if (!window || window == &manager.Desktop() || window->destroyCalled || window->life == Life::Destroying)
        return FALSE;
    // Set first, so recursive calls from owned windows or from message handlers return FALSE for
    // this window.
    window->destroyCalled = true;
    WindowManager::Delivery delivery; // nothing is freed until the whole destruction is done

    NotifyParents(*window, WM_DESTROY);
    // Owned windows go first.
    std::vector<HWND> owned;
    // Only direct children of the desktop are checked as owned windows. Their handles are gathered
    // before any of them is destroyed.
    for (Window* top : manager.Desktop().children) {
        if (top->owner == window)
            owned.push_back(top->handle);
    }
    for (HWND other : owned)
        DestroyWindow(other);

    if (!(window = manager.Find(handle)) || window->life == Life::Destroying)
        return TRUE; // destroyed with its owner or its parent meanwhile
    // The window is hidden, and its focus and activation moved, before any WM_DESTROY is sent.
    if (window->IsVisibleFlag())
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(window = manager.Find(handle)) || window->life == Life::Destroying)
        return TRUE;
    FocusLeaves(*window);
    if (manager.active == window)
        ActivateOtherThan(*window);

    // WM_DESTROY goes top-down through the tree, then WM_NCDESTROY goes bottom-up and each record
    // is buried.
    SendDestroy(handle);
    SendNcDestroy(handle);
    return TRUE;
}
