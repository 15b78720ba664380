// Placing windows: frames and client areas, SetWindowPos and the calls
// built on it, showing, minimising and maximising, coordinates.
#include "windowmanager/position.h"

#include "link/link.h"
#include "menus/menus.h"
#include "nonclient/nonclient.h"
#include "windowmanager/window.h"

#include <algorithm>

namespace user {

Box NonClientInsets(DWORD style, DWORD exStyle, bool menu)
{
    Box insets;
    auto inflate = [&](int dx, int dy) {
        insets.left += dx;
        insets.right += dx;
        insets.top += dy;
        insets.bottom += dy;
    };
    if (style & WS_THICKFRAME)
        inflate(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
    else if ((style & WS_CAPTION) == WS_DLGFRAME || (exStyle & WS_EX_DLGMODALFRAME))
        inflate(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
    else if (style & WS_BORDER)
        inflate(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    if (menu && !(style & WS_CHILD))
        insets.top += GetSystemMetrics(SM_CYMENU);
    return insets;
}

Box DefaultClientRect(const Window& window, const Box& windowRect)
{
    if (window.style & WS_MINIMIZE)
        return windowRect;
    // The menu bar takes as many rows as its items need at the window's width.
    Box insets = NonClientInsets(window.style, window.exStyle, false);
    insets.top += MenuBarHeight(window, windowRect.Width() - insets.left - insets.right);
    Box client{windowRect.left + insets.left, windowRect.top + insets.top, windowRect.right - insets.right,
               windowRect.bottom - insets.bottom};
    if (window.style & WS_VSCROLL)
        client.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (window.style & WS_HSCROLL)
        client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

void RecalculateClient(Window& window)
{
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = ToRECT(window.rect);
    HWND handle = window.handle;
    Send(&window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    Window* again = WindowManager::Get().Find(handle);
    if (!again)
        return;
    Box client = FromRECT(params.rgrc[0]);
    again->client = client.Offset(-again->rect.left, -again->rect.top);
    ForgetClientVisibility(*again);
}

namespace {

// Whether a new place among its siblings can only be higher for a child:
// it goes to the top of the windows of its kind, and no sibling above it is
// of another kind.
bool ComesUpOnly(const Window& window, HWND after)
{
    if (!window.IsChild() || (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST))
        return false;
    if (window.exStyle & WS_EX_TOPMOST)
        return true;
    for (const Window* sibling : window.parent->children) {
        if (sibling == &window)
            return false; // only topmost siblings above it: it may go below one
        if (!(sibling->exStyle & WS_EX_TOPMOST))
            return true;
    }
    return false;
}

// The window's rectangle as a SetWindowPos asks: moved and sized unless the
// flags say not.
Box RequestedRect(const Box& oldRect, const WINDOWPOS& pos, UINT flags)
{
    Box rect = oldRect;
    if (!(flags & SWP_NOMOVE))
        rect = Box{pos.x, pos.y, pos.x + rect.Width(), pos.y + rect.Height()};
    if (!(flags & SWP_NOSIZE))
        rect = Box{rect.left, rect.top, rect.left + std::max<int>(pos.cx, 0),
                   rect.top + std::max<int>(pos.cy, 0)};
    return rect;
}

// What the siblings show before a change of z-order, for those it may
// uncover: those the window overlaps, where it was or where it goes (among
// top-level windows, also those the windows it owns overlap, since they come
// up with it). A child that stays where it is and only comes up uncovers none.
std::vector<std::pair<HWND, Rgn>> SiblingsBefore(const Window& window, const Box& oldRect, const Box& rect,
                                                 HWND insertAfter, UINT flags)
{
    std::vector<std::pair<HWND, Rgn>> siblings;
    if ((flags & SWP_NOZORDER) || (rect == oldRect && ComesUpOnly(window, insertAfter)))
        return siblings;
    bool topLevel = window.parent == &WindowManager::Get().Desktop();
    Box was = RegionBox(oldRect), goes = RegionBox(rect);
    for (Window* sibling : window.parent->children) {
        if (sibling != &window &&
            (topLevel || Overlaps(sibling->rect, was) || Overlaps(sibling->rect, goes)) && IsShown(*sibling))
            siblings.emplace_back(sibling->handle, VisibleRegion(*sibling, false, false).Copy());
    }
    return siblings;
}

// The window's new place among its siblings, topmost or not, with the
// windows it owns kept above it, and the windows of modal loops that are
// not its own.
void PlaceInZOrder(Window& window, HWND insertAfter, UINT flags)
{
    HWND after = insertAfter;
    if (!window.IsChild() && after == HWND_TOPMOST) {
        window.exStyle |= WS_EX_TOPMOST;
        after = HWND_TOP;
    } else if (!window.IsChild() && after == HWND_NOTOPMOST) {
        window.exStyle &= ~WS_EX_TOPMOST;
        after = HWND_TOP;
    }
    if (after != window.handle)
        LinkAfter(window, *window.parent, after);
    if (!(flags & SWP_NOOWNERZORDER))
        KeepOwnedAbove(window);
    KeepModalWindowsAbove(window);
}

// What a placing changed, for its painting and its notice.
struct PlacingChange {
    Box oldClient;
    bool wasShown = false;
    bool shown = false;
    bool sized = false;
    bool clientSized = false;
    bool clientMoved = false;
};

// The window's own painting after it was placed: all of it where it came up,
// moved its client or was told to, else what it gained (and what became its
// client area).
void InvalidatePlacedWindow(Window& window, const Rgn& before, const Rgn& after, const PlacingChange& change,
                            UINT flags)
{
    UINT redraw = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
    UINT classStyle = window.windowClass->style;
    bool redrawAll = !change.wasShown || change.clientMoved || (flags & SWP_FRAMECHANGED) ||
                     (change.clientSized && (classStyle & (CS_HREDRAW | CS_VREDRAW)));
    if (redrawAll) {
        InvalidateScreen(window, after, redraw);
        return;
    }
    Rgn gained = after.Copy();
    gained -= before;
    // What was frame or scroll bar and is client area now is the client's to
    // paint, as what the window gained is.
    if (change.clientSized) {
        Box client = ScreenClientBox(window);
        Rgn newlyClient = VisibleRegion(window, true, false).Copy();
        newlyClient -= Rgn(Box{client.left, client.top, client.left + change.oldClient.Width(),
                               client.top + change.oldClient.Height()});
        gained |= newlyClient;
    }
    if (!gained.IsEmpty())
        InvalidateScreen(window, gained, redraw);
    if (change.sized) {
        window.frameDirty = true;
        MarkForPainting(window);
    }
}

// The painting a placing causes: what the window left uncovered, the window
// itself, and what its siblings gained.
void RepaintAfterPlacing(Window& window, const Rgn& before, const PlacingChange& change, UINT flags,
                         const std::vector<std::pair<HWND, Rgn>>& siblingsBefore)
{
    WindowManager& manager = WindowManager::Get();
    const bool shown = change.shown;
    Rgn after = shown ? VisibleRegion(window, false, false).Copy() : Rgn();
    Rgn exposed = before.Copy();
    exposed -= after;
    if (shown)
        exposed -= IconTitleBox(window); // drawn again below
    else if (change.wasShown)
        RestoreBitsUnder(window, exposed);
    if (!exposed.IsEmpty())
        Expose(exposed);
    if (shown && (window.style & WS_MINIMIZE))
        PaintFrame(window, DrawsActive(window)); // an icon's title
    if (shown)
        InvalidatePlacedWindow(window, before, after, change, flags);
    for (auto& [siblingHandle, siblingBefore] : siblingsBefore) {
        Window* sibling = manager.Find(siblingHandle);
        if (!sibling || !IsShown(*sibling))
            continue;
        Rgn gained = VisibleRegion(*sibling, false, false).Copy();
        gained -= siblingBefore;
        if (!gained.IsEmpty())
            InvalidateScreen(*sibling, gained, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

} // namespace

bool PlaceWindow(Window& target, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowManager::Delivery delivery; // records stay until the call is done
    WindowManager& manager = WindowManager::Get();
    if (&target == &manager.Desktop())
        return false;
    HWND handle = target.handle;
    WINDOWPOS pos{};
    pos.hwnd = handle;
    pos.hwndInsertAfter = insertAfter;
    pos.x = static_cast<std::int16_t>(x);
    pos.y = static_cast<std::int16_t>(y);
    pos.cx = static_cast<std::int16_t>(cx);
    pos.cy = static_cast<std::int16_t>(cy);
    pos.flags = flags;
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || !(flags & SWP_NOZORDER) ||
        (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)))
        Send(&target, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    Window* window = manager.Find(handle);
    if (!window)
        return false;
    flags = pos.flags;

    PlacingChange change;
    Box oldRect = window->rect;
    change.oldClient = window->client;
    Box rect = RequestedRect(oldRect, pos, flags);

    change.wasShown = IsShown(*window);
    Box oldScreenBox = ScreenWindowBox(*window);
    Rgn before = change.wasShown ? VisibleRegion(*window, false, false).Copy() : Rgn();
    if (change.wasShown)
        before |= IconTitleBox(*window); // an icon's title goes with it
    std::vector<std::pair<HWND, Rgn>> siblingsBefore =
        SiblingsBefore(*window, oldRect, rect, pos.hwndInsertAfter, flags);
    window->rect = rect;
    if (rect != oldRect)
        ForgetVisibility(*window, oldRect);
    bool moved = rect.left != oldRect.left || rect.top != oldRect.top;
    change.sized = rect.Width() != oldRect.Width() || rect.Height() != oldRect.Height();
    if (change.sized || (flags & SWP_FRAMECHANGED)) {
        RecalculateClient(*window);
        if (!(window = manager.Find(handle)))
            return false;
    }
    if (!(flags & SWP_NOZORDER))
        PlaceInZOrder(*window, pos.hwndInsertAfter, flags);
    if (flags & SWP_SHOWWINDOW)
        window->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        window->style &= ~WS_VISIBLE;
    if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
        ForgetVisibility(*window);

    change.shown = IsShown(*window);
    const Box& oldClient = change.oldClient;
    change.clientSized =
        window->client.Width() != oldClient.Width() || window->client.Height() != oldClient.Height();
    change.clientMoved =
        moved || window->client.left != oldClient.left || window->client.top != oldClient.top;
    if ((change.wasShown || change.shown) && (rect != oldRect || change.wasShown != change.shown ||
                                              !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED))) {
        Box newScreenBox = ScreenWindowBox(*window);
        DiscardBitsUnder(*window, oldScreenBox);
        DiscardBitsUnder(*window, newScreenBox);
        if (change.shown && !change.wasShown) {
            SaveBitsUnder(*window);
        } else if (!change.shown && (flags & SWP_NOREDRAW)) {
            Rgn nothing; // what is kept under it is given up, nothing put back
            RestoreBitsUnder(*window, nothing);
        }
    }
    if (!(flags & SWP_NOREDRAW))
        RepaintAfterPlacing(*window, before, change, flags, siblingsBefore);

    // Activation comes before the window hears where it now is.
    if ((flags & SWP_HIDEWINDOW) && manager.active &&
        (manager.active == window || IsDescendant(*window, *manager.active)))
        ActivateOtherThan(*window);
    else if (!(flags & SWP_NOACTIVATE) && !window->IsChild() && change.shown &&
             !(window->style & WS_DISABLED))
        SetActiveWindow(handle);
    if (!(window = manager.Find(handle)))
        return true;

    pos.x = static_cast<std::int16_t>(window->rect.left);
    pos.y = static_cast<std::int16_t>(window->rect.top);
    pos.cx = static_cast<std::int16_t>(window->rect.Width());
    pos.cy = static_cast<std::int16_t>(window->rect.Height());
    pos.flags =
        flags | (change.clientSized ? 0 : SWP_NOCLIENTSIZE) | (change.clientMoved ? 0 : SWP_NOCLIENTMOVE);
    Send(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return true;
}

namespace {

// Where a maximised window goes: over its parent's client area with its
// frame outside, unless the window says otherwise.
Box MaximisedRect(Window& window)
{
    MINMAXINFO info = QueryMinMaxInfo(window);
    return Box{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
               info.ptMaxPosition.y + info.ptMaxSize.y};
}

// Where a window's icon goes: where it was last put, else the first place
// in the row along the parent's bottom that no other icon takes.
Box IconRect(const Window& window)
{
    int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    if (window.iconPosition)
        return Box{window.iconPosition->x, window.iconPosition->y, window.iconPosition->x + width,
                   window.iconPosition->y + height};
    int spacingX = GetSystemMetrics(SM_CXICONSPACING), spacingY = GetSystemMetrics(SM_CYICONSPACING);
    int top = window.parent->client.Height() - spacingY + (spacingY - height) / 4; // the title below

    int columns = std::max(1, window.parent->client.Width() / std::max(1, spacingX));
    for (int column = 0;; ++column) {
        int left = (column % columns) * spacingX + (spacingX - width) / 2;
        Box place{left, top - (column / columns) * spacingY, left + width,
                  top - (column / columns) * spacingY + height};
        bool taken = std::any_of(window.parent->children.begin(), window.parent->children.end(),
                                 [&](const Window* other) {
                                     return other != &window && (other->style & WS_MINIMIZE) &&
                                            other->IsVisibleFlag() && !other->rect.Intersect(place).IsEmpty();
                                 });
        if (!taken || column > 1000)
            return place;
    }
}

enum class Placement { Keep, Normal, Minimised, Maximised };

} // namespace

} // namespace user

using namespace user;

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Window* window = WindowManager::Get().Find(handle);
    if (!window)
        return FALSE;
    return PlaceWindow(*window, insertAfter, x, y, width, height, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND handle)
{
    if (link::IsPeerWindow(handle))
        return link::PeerBringWindowToTop(handle);
    return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// A program started with a show command shows its main window that way: the
// first time it shows a top-level, unowned window with a caption in the
// ordinary way, the start command takes the place of the one given. A
// program that shows such a window with the start command itself has passed
// it on, and later windows are shown as asked. A modal dialog box (a message
// box before the main window exists) is the system's to show: it is never
// minimised or hidden where no one can answer it.
int StartShowOrCommand(const Window& window, int command)
{
    if (window.IsChild() || window.owner || window.modalBox || (window.style & WS_CAPTION) != WS_CAPTION)
        return command;
    if (command != SW_SHOWNORMAL && command != SW_SHOW) {
        if (static_cast<UINT>(command) == programs::StartShowCommand())
            programs::TakeFirstWindowShow();
        return command;
    }
    return static_cast<int>(programs::TakeFirstWindowShow().value_or(static_cast<UINT>(command)));
}

} // namespace

namespace {

// What a show command asks: to show or hide, to activate, and the placement
// (kept where the window already has it); not known for a command that does
// nothing.
struct ShowRequest {
    bool known = true;
    bool show = true;
    bool activate = true;
    Placement placement = Placement::Keep;
};

ShowRequest ReadShowCommand(const Window& window, int command)
{
    ShowRequest request;
    switch (command) {
    case SW_HIDE:
        request.show = request.activate = false;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        request.placement = Placement::Normal;
        break;
    case SW_SHOWMINIMIZED:
        request.placement = Placement::Minimised;
        break;
    case SW_SHOWMAXIMIZED:
        request.placement = Placement::Maximised;
        break;
    case SW_SHOWNOACTIVATE:
        request.placement = Placement::Normal;
        request.activate = false;
        break;
    case SW_SHOW:
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        request.placement = Placement::Minimised;
        request.activate = false;
        break;
    case SW_SHOWNA:
        request.activate = false;
        break;
    default:
        request.known = false;
        return request;
    }
    if (request.placement == Placement::Normal && !(window.style & (WS_MINIMIZE | WS_MAXIMIZE)))
        request.placement = Placement::Keep;
    if (request.placement == Placement::Minimised && (window.style & WS_MINIMIZE))
        request.placement = Placement::Keep;
    if (request.placement == Placement::Maximised && (window.style & WS_MAXIMIZE))
        request.placement = Placement::Keep;
    // An icon made of a maximised window is restored to the maximised window.
    if (request.placement == Placement::Normal && (window.style & WS_MINIMIZE) && window.restoreMaximised)
        request.placement = Placement::Maximised;
    return request;
}

// A window minimised, maximised or restored: its style, the normal place
// and icon place it keeps, and the rectangle it goes to; pop-ups hidden for
// an icon, and to be shown again when a top-level icon is restored. The
// window, or null when it is gone.
Window* ChangePlacement(Window* window, Placement placement, Box& rect, bool& reopenPopups)
{
    WindowManager& manager = WindowManager::Get();
    HWND handle = window->handle;
    bool wasMinimised = (window->style & WS_MINIMIZE) != 0;
    if (placement == Placement::Minimised && !window->IsChild()) {
        ShowOwnedPopups(handle, FALSE); // an icon shows no pop-ups
        if (!(window = manager.Find(handle)))
            return nullptr;
    } else if (wasMinimised) {
        reopenPopups = !window->IsChild();
    }
    if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        window->normal = window->rect;
    if (wasMinimised) // the icon comes back where it was
        window->iconPosition =
            POINT{static_cast<std::int16_t>(window->rect.left), static_cast<std::int16_t>(window->rect.top)};
    window->restoreMaximised = placement == Placement::Minimised && (window->style & WS_MAXIMIZE);
    window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (placement == Placement::Minimised) {
        window->style |= WS_MINIMIZE;
        rect = IconRect(*window);
    } else if (placement == Placement::Maximised) {
        window->style |= WS_MAXIMIZE;
        rect = MaximisedRect(*window);
        window = manager.Find(handle);
    } else {
        rect = window->normal;
    }
    return window;
}

} // namespace

BOOL ShowWindow(HWND handle, int command)
{
    if (link::IsPeerWindow(handle))
        return link::PeerShowWindow(handle, command);
    WindowManager::Delivery delivery; // records stay until the call is done
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(handle);
    if (!window || window == &manager.Desktop())
        return FALSE;
    command = StartShowOrCommand(*window, command);
    bool wasVisible = window->IsVisibleFlag();
    bool wasIconic = (window->style & WS_MINIMIZE) != 0;
    const ShowRequest request = ReadShowCommand(*window, command);
    if (!request.known)
        return wasVisible ? TRUE : FALSE;
    const bool show = request.show;
    const bool activate = request.activate;
    const Placement placement = request.placement;
    if (!show && !wasVisible)
        return FALSE;

    if (show != wasVisible) {
        Send(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(window = manager.Find(handle)))
            return wasVisible ? TRUE : FALSE;
    }
    UINT flags = show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    if (!activate || window->IsChild())
        flags |= SWP_NOACTIVATE;
    if (!show || window->IsChild())
        flags |= SWP_NOZORDER; // a child keeps its place among its siblings
    Box rect = window->rect;
    bool reopenPopups = false;
    if (placement == Placement::Keep) {
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    } else {
        if (!(window = ChangePlacement(window, placement, rect, reopenPopups)))
            return wasVisible ? TRUE : FALSE;
        flags |= SWP_FRAMECHANGED;
    }
    if (!activate && placement == Placement::Keep && show && !wasVisible)
        flags |= SWP_NOZORDER;
    PlaceWindow(*window, HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(), flags);
    if (command == SW_MINIMIZE && (window = manager.Find(handle)) && manager.active == window)
        ActivateOtherThan(*window);
    // A window shown already (an icon opened, a window maximised) is not
    // activated by being shown: a command that activates does it, and the
    // window takes its focus as any window made active does. An icon that
    // was active had no focus (keys reached it as system keys): opened, it
    // takes the focus.
    if (activate && show && wasVisible && placement != Placement::Keep && (window = manager.Find(handle)) &&
        !window->IsChild() && !(window->style & WS_DISABLED)) {
        if (manager.active != window)
            SetActiveWindow(handle);
        else if (wasIconic && !(window->style & WS_MINIMIZE) &&
                 (!manager.focus || TopLevelOf(*manager.focus) != window))
            SetFocus(handle);
    }
    if (reopenPopups)
        ShowOwnedPopups(handle, TRUE);
    return wasVisible ? TRUE : FALSE;
}

BOOL ShowOwnedPopups(HWND owner, BOOL show)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(owner);
    if (!window)
        return FALSE;
    WindowManager::Delivery delivery;
    std::vector<HWND> owned;
    for (Window* top : manager.Desktop().children) {
        if (top->owner == window && (show ? top->hiddenWithOwner : top->IsVisibleFlag()))
            owned.push_back(top->handle);
    }
    for (HWND handle : owned) {
        Window* popup = manager.Find(handle);
        if (!popup)
            continue;
        popup->hiddenWithOwner = !show;
        Send(popup, WM_SHOWWINDOW, show, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
        if ((popup = manager.Find(handle)))
            PlaceWindow(*popup, nullptr, 0, 0, 0, 0,
                        (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                            SWP_NOACTIVATE);
    }
    return TRUE;
}

BOOL OpenIcon(HWND handle)
{
    if (link::IsPeerWindow(handle))
        return link::PeerOpenIcon(handle);
    if (!IsWindow(handle))
        return FALSE;
    ShowWindow(handle, SW_SHOWNORMAL);
    return TRUE;
}

BOOL CloseWindow(HWND handle)
{
    if (!IsWindow(handle))
        return FALSE;
    if (!IsIconic(handle))
        ShowWindow(handle, SW_MINIMIZE);
    return TRUE;
}

void GetWindowRect(HWND handle, RECT* rect)
{
    Window* window = WindowManager::Get().Find(handle);
    if (window && rect)
        *rect = ToRECT(ScreenWindowBox(*window));
}

void GetClientRect(HWND handle, RECT* rect)
{
    Window* window = WindowManager::Get().Find(handle);
    if (window && rect)
        *rect = ToRECT(Box{0, 0, window->client.Width(), window->client.Height()});
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu)
{
    AdjustWindowRectEx(rect, style, menu, 0);
}

void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return;
    Box insets = NonClientInsets(style, exStyle, menu != 0);
    *rect = ToRECT(Box{rect->left - insets.left, rect->top - insets.top, rect->right + insets.right,
                       rect->bottom + insets.bottom});
}

void ClientToScreen(HWND handle, POINT* point)
{
    Window* window = WindowManager::Get().Find(handle);
    if (!window || !point)
        return;
    POINT origin = ClientOrigin(*window);
    point->x = static_cast<std::int16_t>(point->x + origin.x);
    point->y = static_cast<std::int16_t>(point->y + origin.y);
}

void ScreenToClient(HWND handle, POINT* point)
{
    Window* window = WindowManager::Get().Find(handle);
    if (!window || !point)
        return;
    POINT origin = ClientOrigin(*window);
    point->x = static_cast<std::int16_t>(point->x - origin.x);
    point->y = static_cast<std::int16_t>(point->y - origin.y);
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    WindowManager& manager = WindowManager::Get();
    Window* source = manager.FindOrDesktop(from);
    Window* target = manager.FindOrDesktop(to);
    if (!source || !target || !points)
        return;
    POINT a = ClientOrigin(*source), b = ClientOrigin(*target);
    for (UINT i = 0; i < count; ++i) {
        points[i].x = static_cast<std::int16_t>(points[i].x + a.x - b.x);
        points[i].y = static_cast<std::int16_t>(points[i].y + a.y - b.y);
    }
}

HWND WindowFromPoint(POINT point)
{
    Window* found = nullptr;
    Window* level = &WindowManager::Get().Desktop();
    for (;;) {
        Window* hit = nullptr;
        for (Window* child : level->children) {
            Box box = ScreenWindowBox(*child);
            if (child->IsVisibleFlag() && point.x >= box.left && point.x < box.right && point.y >= box.top &&
                point.y < box.bottom) {
                hit = child;
                break;
            }
        }
        if (!hit || (found && (hit->style & WS_DISABLED)))
            break;
        found = hit;
        Box client = ScreenClientBox(*hit);
        if (point.x < client.left || point.x >= client.right || point.y < client.top ||
            point.y >= client.bottom)
            break;
        level = hit;
    }
    return found ? found->handle : HWND();
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    Window* window = WindowManager::Get().FindOrDesktop(parent);
    if (!window)
        return nullptr;
    if (point.x < 0 || point.y < 0 || point.x >= window->client.Width() || point.y >= window->client.Height())
        return nullptr;
    for (Window* child : window->children) {
        const Box& box = child->rect;
        if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom)
            return child->handle;
    }
    return window->handle;
}
