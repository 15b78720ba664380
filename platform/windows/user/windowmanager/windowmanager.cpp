/*
 * The program's single window manager: it makes the desktop and the system classes on first use,
 * ties each window record to a handle, and frees a dead window's record and handle only once no
 * message delivery is in progress (Delivery counts them, Bury parks the record, FreeBuried
 * releases it). Beside it are the tree helpers that turn parent-relative rectangles into screen
 * ones, and the z-order code. LinkAfter gives a window a zKey between its new neighbours' so that
 * Restacked can tell which siblings it now covers, and renumbers the siblings when no key fits.
 * KeepOwnedAbove and KeepModalWindowsAbove reorder top-level windows after one comes up.
 */
#include "input/input.h"
#include "link/link.h"
#include "menus/menus.h"
#include "windowmanager/window.h"

#include "win/gdiinternal.h"
#include "win/text.h"
#include "win/userinternal.h"

#include <algorithm>
#include <optional>

namespace user {

WindowManager& WindowManager::Get()
{
    // Never destroyed: windows may be touched from static destructors of other modules.
    static WindowManager* manager = new WindowManager;
    return *manager;
}

WindowManager::WindowManager()
{
    CreateDesktop();
    AddSystemClasses(*this);
}

// The desktop's class is never put in `classes`, so FindClass does not find it by name. Its
// background is the colour index plus one taken as a brush, as class backgrounds allow. The
// desktop is Alive at once, and with no parent its rect is already in screen coordinates.
void WindowManager::CreateDesktop()
{
    auto desktopClass = std::make_shared<WindowClass>();
    desktopClass->name = "#32769";
    desktopClass->procedure = WNDPROC(&DefWindowProc);
    desktopClass->background = HBRUSH(static_cast<WORD>(COLOR_BACKGROUND + 1));
    Window* desktop = NewWindow();
    desktop->windowClass = desktopClass;
    desktop->procedure = desktopClass->procedure;
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    desktop->rect = Box{0, 0, screen.Width(), screen.Height()};
    desktop->client = desktop->rect;
    desktop->life = Life::Alive;
    m_desktop = desktop;
}

// A record that is Dead but still waits for FreeBuried keeps its handle allocated, so the value is
// not reused, yet it is answered as null here.
Window* WindowManager::Find(HWND handle)
{
    if (!handle)
        return nullptr;
    auto* window = static_cast<Window*>(handles::Lookup(handle.value(), handles::Kind::Window));
    return window && window->IsLive() ? window : nullptr;
}

Window* WindowManager::FindOrDesktop(HWND handle)
{
    return handle ? Find(handle) : m_desktop;
}

// A zero value from handles::Allocate means no handle could be had: the record is dropped and null
// returned. m_windows, keyed by the raw pointer, owns every record until Bury.
Window* WindowManager::NewWindow()
{
    auto window = std::make_unique<Window>();
    WORD value = handles::Allocate(handles::Kind::Window, window.get());
    if (!value)
        return nullptr;
    window->handle = HWND(value);
    Window* raw = window.get();
    m_windows.emplace(raw, std::move(window));
    return raw;
}

// The window is Dead before anything else, so Find and Send ignore it through the clean-up calls
// that follow. Owner and last-pop-up links of every other window are cleared so that none points
// at a record about to be freed.
void WindowManager::Bury(Window& window)
{
    window.life = Life::Dead;
    InputLeaves(window);
    MenusLeave(window);
    TimersLeave(window.handle);
    CaretLeaves(window.handle);
    if (focus == &window)
        focus = nullptr;
    if (active == &window)
        active = nullptr;
    for (auto& [raw, other] : m_windows) {
        if (other->owner == &window)
            other->owner = nullptr;
        if (other->lastActivePopup == &window)
            other->lastActivePopup = nullptr;
    }
    // Children made too late to hear of their parent's end go with it.
    while (!window.children.empty())
        Bury(*window.children.front());
    Unlink(window);
    DropPostedFor(window.handle);
    ForgetDCs(window);
    window.update.reset();
    auto it = m_windows.find(&window);
    // A window buried a second time is no longer in m_windows and stops here.
    if (it == m_windows.end())
        return;
    m_buried.push_back(std::move(it->second));
    m_windows.erase(it);
    if (m_deliveries == 0)
        FreeBuried();
}

void WindowManager::FreeBuried()
{
    // m_buried is emptied before anything is freed, so windows buried meanwhile wait for the next
    // call. The records themselves are destroyed when the local vector goes at the end.
    std::vector<std::unique_ptr<Window>> buried = std::move(m_buried);
    for (auto& window : buried)
        handles::Free(window->handle.value());
}

std::shared_ptr<WindowClass> WindowManager::FindClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    // A value up to 0xFFFF is an atom, not a string, and is matched against the class atom.
    // Otherwise the name is compared without case in code page 1252. The first match in
    // registration order wins.
    auto value = reinterpret_cast<std::uintptr_t>(name);
    for (auto& windowClass : classes) {
        if (value <= 0xFFFF ? windowClass->atom == value
                            : text1252::EqualIgnoringCase(windowClass->name, name))
            return windowClass;
    }
    return nullptr;
}

void WindowManager::Reset()
{
    // The handles are copied first because each DestroyWindow takes its window out of the
    // desktop's children.
    std::vector<HWND> topLevel;
    for (Window* window : m_desktop->children)
        topLevel.push_back(window->handle);
    for (HWND window : topLevel)
        DestroyWindow(window);
    // Class contexts are let go before the classes that hold them are dropped. The system classes
    // are then registered afresh.
    for (auto& windowClass : classes)
        ForgetClassDC(*windowClass);
    classes.clear();
    link::ForgetPeerWindows();
    ResetMenus();
    ResetHelp();
    AddSystemClasses(*this);
    active = focus = nullptr;
    modalWindows.clear();
    hostActive = true;
    ResetQueue();
    ResetDefaultPlacement();
    ForgetSavedBits();
    if (m_deliveries == 0)
        FreeBuried();
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    // The screen may have changed size, so the desktop takes its rectangle again and is repainted
    // whole.
    m_desktop->rect = m_desktop->client = Box{0, 0, screen.Width(), screen.Height()};
    ForgetVisibility(*m_desktop);
    PaintDesktop(Rgn(m_desktop->rect));
}

Box ScreenClientBox(const Window& window)
{
    POINT origin = ClientOrigin(window);
    return Box{origin.x, origin.y, origin.x + window.client.Width(), origin.y + window.client.Height()};
}

// The window rect is in its parent's client coordinates, so it is moved by the parent's client
// origin, which recurses up to the desktop. For example, a parent client origin of (10,20) and a
// rect of (5,5,105,55) give (15,25,115,75).
Box ScreenWindowBox(const Window& window)
{
    if (!window.parent)
        return window.rect;
    POINT parentOrigin = ClientOrigin(*window.parent);
    return window.rect.Offset(parentOrigin.x, parentOrigin.y);
}

POINT ClientOrigin(const Window& window)
{
    Box box = ScreenWindowBox(window);
    POINT p;
    // Each coordinate is cut to 16 bits, so a sum past 32767 comes out negative.
    p.x = static_cast<std::int16_t>(box.left + window.client.left);
    p.y = static_cast<std::int16_t>(box.top + window.client.top);
    return p;
}

bool IsDescendant(const Window& ancestor, const Window& window)
{
    // Starts at the parent: a window is not its own descendant.
    for (const Window* w = window.parent; w; w = w->parent) {
        if (w == &ancestor)
            return true;
    }
    return false;
}

bool IsShown(const Window& window)
{
    // The desktop is on the path and has WS_VISIBLE, so it never hides anything.
    for (const Window* w = &window; w; w = w->parent) {
        if (!w->IsVisibleFlag())
            return false;
    }
    return true;
}

Window* TopLevelOf(Window& window)
{
    Window* w = &window;
    // Stops at the window whose parent is the desktop. The desktop, or a window with no parent, is
    // its own top level.
    while (w->parent && w->parent->parent)
        w = w->parent;
    return w;
}

bool DrawsActive(Window& window)
{
    WindowManager& manager = WindowManager::Get();
    return manager.hostActive && manager.active == TopLevelOf(window);
}

namespace {

// How far apart keys are numbered, and how far from zero they may go.
constexpr std::int64_t KeyGap = std::int64_t{1} << 20;
// Keys are 2^20 apart after a renumbering and may not pass ±2^60.
constexpr std::int64_t KeyLimit = std::int64_t{1} << 60;

// A key for a window going in at `at` among `siblings` (without it), or none
// when its neighbours leave no room.
std::optional<std::int64_t> KeyBetween(const std::vector<Window*>& siblings, std::size_t at)
{
    std::optional<std::int64_t> above, below;
    if (at > 0)
        above = siblings[at - 1]->zKey;
    if (at < siblings.size())
        below = siblings[at]->zKey;
    // Midway between two neighbours, one gap past a single neighbour, or 0 among no siblings. For
    // example, keys 0 and 2^20 give 2^19, while 0 and 1 give 0, which is not above 0, so there is
    // no room.
    std::int64_t key = above && below ? *above + (*below - *above) / 2
                       : above        ? *above + KeyGap
                       : below        ? *below - KeyGap
                                      : 0;
    if ((above && key <= *above) || (below && key >= *below) || key < -KeyLimit || key > KeyLimit)
        return std::nullopt;
    return key;
}

} // namespace

void Unlink(Window& window)
{
    // The parent pointer is left as it was; only LinkAfter changes it.
    if (!window.parent)
        return;
    auto& siblings = window.parent->children;
    if (std::find(siblings.begin(), siblings.end(), &window) == siblings.end())
        return;
    ForgetVisibility(window); // what the window covered, while it is still among its siblings
    siblings.erase(std::find(siblings.begin(), siblings.end(), &window));
    window.parent->childGrid.Remove(&window, window.gridBox);
    // The parent's count of painting children must lose this one while it is gone.
    if (window.paintBelow)
        --window.parent->paintingChildren;
    window.linked = false;
}

void LinkAfter(Window& window, Window& parent, HWND after)
{
    auto& siblings = parent.children;
    // Among the same siblings only the z-order changes, and what is kept of
    // their visibility is brought up to date rather than forgotten.
    auto former =
        window.parent == &parent ? std::find(siblings.begin(), siblings.end(), &window) : siblings.end();
    std::optional<std::size_t> formerPlace;
    // Within the same parent the window keeps its grid entry and linked flag; only its index is
    // remembered for Restacked.
    if (former != siblings.end()) {
        formerPlace = static_cast<std::size_t>(former - siblings.begin());
        siblings.erase(former);
    } else {
        Unlink(window);
    }
    window.parent = &parent;
    // Topmost windows may take only the places before the first non-topmost sibling; others only
    // the places from it on.
    bool topmost = (window.exStyle & WS_EX_TOPMOST) != 0;
    // The first place a window of this kind may take, and the place past the last.
    auto firstAllowed = siblings.begin();
    if (!topmost) {
        firstAllowed = std::find_if(siblings.begin(), siblings.end(),
                                    [](Window* w) { return !(w->exStyle & WS_EX_TOPMOST); });
    }
    auto endAllowed = topmost ? std::find_if(siblings.begin(), siblings.end(),
                                             [](Window* w) { return !(w->exStyle & WS_EX_TOPMOST); })
                              : siblings.end();
    auto place = firstAllowed;
    // HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST, null and an unknown handle all leave the window at
    // the top of its allowed range.
    if (after == HWND_BOTTOM) {
        place = endAllowed;
    } else if (after && after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](Window* w) { return w->handle == after; });
        if (it != siblings.end())
            place = std::clamp(it + 1, firstAllowed, endAllowed);
    }
    // Its key between its new neighbours'; where there is no room between
    // them, every sibling is numbered afresh, and its former key with them.
    std::size_t at = static_cast<std::size_t>(place - siblings.begin());
    std::optional<std::int64_t> formerKey;
    if (formerPlace)
        formerKey = window.zKey;
    std::optional<std::int64_t> key = KeyBetween(siblings, at);
    if (!key) {
        RenumberChildren(parent);
        if (formerPlace)
            formerKey = KeyBetween(siblings, *formerPlace);
        key = KeyBetween(siblings, at);
    }
    window.zKey = *key;
    siblings.insert(place, &window);
    if (!window.linked) {
        window.linked = true;
        window.gridBox = RegionBox(window.rect);
        parent.childGrid.Add(&window, window.gridBox);
        if (window.paintBelow)
            ++parent.paintingChildren;
    }
    // Cleared and marked again so that the counts of its new ancestors include it.
    if (window.paintBelow) { // its ancestors now may be others
        SetPaintBelow(window, false);
        MarkForPainting(window);
    }
    if (formerKey)
        Restacked(window, *formerKey);
    else
        ForgetVisibility(window);
}

void RenumberChildren(Window& window)
{
    // Top first: 0, 2^20, 2^21 and so on, so keys grow down the z-order.
    std::int64_t key = 0;
    for (Window* child : window.children) {
        child->zKey = key;
        key += KeyGap;
    }
}

std::vector<HWND> ChildHandles(const Window& window)
{
    std::vector<HWND> handles;
    for (const Window* child : window.children)
        handles.push_back(child->handle);
    return handles;
}

void KeepOwnedAbove(Window& owner)
{
    // Only top-level windows own others.
    if (!owner.parent || owner.IsChild())
        return;
    auto& siblings = owner.parent->children;
    // The windows owned by this one, directly or not, in their z-order.
    auto isOwned = [&](const Window* w) {
        for (const Window* o = w->owner; o; o = o->owner) {
            if (o == &owner)
                return true;
        }
        return false;
    };
    std::vector<Window*> owned;
    for (Window* w : siblings) {
        if (isOwned(w))
            owned.push_back(w);
    }
    if (owned.empty())
        return;
    // The owned windows go just above the owner, in the order they had. The owner itself does not
    // move.
    std::erase_if(siblings, isOwned);
    auto at = std::find(siblings.begin(), siblings.end(), &owner);
    siblings.insert(at, owned.begin(), owned.end());
    RenumberChildren(*owner.parent);
    for (Window* w : owned)
        ForgetVisibility(*w);
}

int ModalLevelOf(Window& window)
{
    WindowManager& manager = WindowManager::Get();
    int level = 0;
    // Climbs the owner chain of top-level windows. For a dialog with level 1 owned by a main
    // window with level 0, the result is 1.
    for (Window* at = &window; at;) {
        Window* top = TopLevelOf(*at);
        if (!top)
            break;
        level = std::max(level, top->modalLevel);
        if (Window* within = manager.Find(top->madeWithin))
            level = std::max(level, within->modalLevel);
        at = top->owner;
    }
    return level;
}

void KeepModalWindowsAbove(Window& window)
{
    WindowManager& manager = WindowManager::Get();
    Window& desktop = manager.Desktop();
    // Only top-level windows that are not topmost are checked, and only while some modal loop
    // runs.
    if (window.parent != &desktop || (window.exStyle & WS_EX_TOPMOST) || manager.modalWindows.empty())
        return;
    const int level = ModalLevelOf(window);
    std::vector<Window*> deeper;
    bool covered = false;
    for (HWND handle : manager.modalWindows) {
        Window* modal = manager.Find(handle);
        if (!modal || modal == &window || modal->modalLevel <= level || modal->parent != &desktop ||
            (modal->exStyle & WS_EX_TOPMOST))
            continue;
        deeper.push_back(modal);
        // Whether any deeper modal window now lies below `window`.
        covered = covered || modal->zKey > window.zKey; // keys grow from the top down
    }
    if (!covered)
        return;
    // Outermost first, each to the top, so the deepest ends on top. For loops at levels 1 and 2,
    // level 1 goes up and then level 2 over it.
    for (Window* modal : deeper) {
        LinkAfter(*modal, desktop, HWND_TOP);
        KeepOwnedAbove(*modal);
    }
}

LRESULT Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window || !window->IsLive())
        return 0;
    // Held through the call, so a window destroyed by its own procedure keeps its record until the
    // procedure has returned.
    WindowManager::Delivery delivery;
    return CallWindowProc(window->procedure, window->handle, message, wParam, lParam);
}

} // namespace user

namespace user::internal {

void Reset()
{
    WindowManager::Get().Reset();
}

std::vector<HWND> AllWindows()
{
    std::vector<HWND> result;
    // Depth first, each window before its children and the top of each z-order first. The desktop
    // itself is not listed.
    auto walk = [&](auto&& self, const Window& window) -> void {
        for (Window* child : window.children) {
            result.push_back(child->handle);
            self(self, *child);
        }
    };
    walk(walk, WindowManager::Get().Desktop());
    return result;
}

void SetScreenSize(int width, int height)
{
    gdi::internal::SetScreenMetrics(width, height, 0);
    WindowManager& manager = WindowManager::Get();
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    // The desktop follows the new screen size. Its kept regions are forgotten and it is repainted
    // whole.
    manager.Desktop().rect = manager.Desktop().client = Box{0, 0, screen.Width(), screen.Height()};
    ForgetVisibility(manager.Desktop());
    PaintDesktop(Rgn(manager.Desktop().rect));
}

} // namespace user::internal
