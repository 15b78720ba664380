// Menus as records: making, changing and asking about them, the menu bars
// of windows, their system menus, and menus read from templates.
#include "menus/menus.h"
#include "nonclient/nonclient.h"
#include "windowmanager/position.h"
#include "windowmanager/window.h"

#include "win/text.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace user {

namespace {

// Menus are owned here, keyed by their handle value; systemMenus maps a window's handle value to
// the handle of that window's system menu, which is also owned in menus.
struct Store {
    std::unordered_map<WORD, std::unique_ptr<Menu>> menus;
    std::unordered_map<WORD, HMENU> systemMenus; // by window
};

Store& TheStore()
{
    // Created on first use and never deleted.
    static Store* store = new Store;
    return *store;
}

// Returned by GetMenuState when no item matches. InsertMenu takes it as a command to mean "append
// at the end".
constexpr UINT NoItem = 0xFFFFFFFF;
constexpr UINT StateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

// Where an item is, by command (searching pop-ups too) or by position.
struct Found {
    Menu* menu = nullptr;
    std::size_t index = 0;
    MenuItem& Item() const { return menu->items[index]; }
};

// By command the search is depth first: a pop-up's items are searched before the items after it,
// so the menu found may be a sub-menu. Only the low 16 bits of item are compared, and separators
// and pop-up entries never match a command.
Found FindItem(Menu& menu, UINT item, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        // A position beyond the last item finds nothing; there is no clamping.
        if (item < menu.items.size())
            return Found{&menu, item};
        return {};
    }
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& entry = menu.items[i];
        if (entry.IsPopup()) {
            // A pop-up entry whose handle no longer names a menu is skipped rather than failing
            // the search.
            if (Menu* below = FindMenu(entry.popup))
                if (Found found = FindItem(*below, item, flags); found.menu)
                    return found;
        } else if (!entry.IsSeparator() && entry.id == (item & 0xFFFF)) {
            return Found{&menu, i};
        }
    }
    return {};
}

Found FindItem(HMENU handle, UINT item, UINT flags)
{
    Menu* menu = FindMenu(handle);
    return menu ? FindItem(*menu, item, flags) : Found{};
}

// An item as AppendMenu, InsertMenu and ModifyMenu describe it.
bool MakeItem(UINT flags, UINT idNewItem, LPCSTR newItem, MenuItem& item)
{
    // MF_OWNERDRAW shares its bit with MF_APPEND, which only ChangeMenu
    // took: here it is the kind of item.
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_DELETE | MF_REMOVE);
    // Separator wins over bitmap and owner-drawn, and owner-drawn wins over bitmap, so an item has
    // at most one of these kinds.
    if (item.flags & MF_SEPARATOR)
        item.flags &= ~(MF_BITMAP | MF_OWNERDRAW);
    else if (item.flags & MF_OWNERDRAW)
        item.flags &= ~MF_BITMAP;
    // A bitmap item's handle and an owner-drawn item's data come where the
    // text would.
    auto word = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(newItem));
    // Only the low 16 bits become the bitmap handle, while owner-drawn data keeps 32 bits; for
    // example 0x00120034 gives bitmap 0x0034 or item data 0x00120034.
    item.bitmap = item.IsBitmap() ? HBITMAP(static_cast<WORD>(word & 0xFFFF)) : HBITMAP();
    item.itemData = item.IsOwnerDrawn() ? word : 0;
    // The content may have changed, so the item's size has to be measured again.
    item.measured = false;
    // The pointer carried a handle or data, not text, so it must not be read as a string.
    if (item.flags & (MF_BITMAP | MF_OWNERDRAW))
        newItem = nullptr;
    if (flags & MF_POPUP) {
        item.popup = HMENU(static_cast<WORD>(idNewItem));
        // A pop-up that names no live menu fails before anything is changed, so callers add or
        // replace nothing.
        if (!FindMenu(item.popup))
            return false;
        item.id = 0;
    } else {
        item.popup = HMENU();
        item.id = idNewItem & 0xFFFF;
    }
    // A separator always has empty text, even when some was passed.
    item.text = newItem && !(flags & MF_SEPARATOR) ? newItem : "";
    // For example, MF_STRING with null text and id 0 becomes a separator; template items with
    // empty labels arrive here this way.
    if (!(item.flags & (MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW)) && item.text.empty() &&
        item.id == 0)
        item.flags |= MF_SEPARATOR; // an item of neither text nor command is a separator
    // The item's box is cleared, so it has no position until it is laid out again.
    item.box = Box{};
    return true;
}

BOOL RemoveItem(HMENU handle, UINT position, UINT flags, bool destroyPopup)
{
    // The item may sit in a sub-menu when it is found by command; it is removed from whichever
    // menu holds it.
    Found found = FindItem(handle, position, flags);
    if (!found.menu)
        return FALSE;
    // The pop-up handle is copied before erase, which invalidates the reference to the item.
    HMENU popup = found.Item().popup;
    found.menu->items.erase(found.menu->items.begin() + static_cast<std::ptrdiff_t>(found.index));
    // Only DeleteMenu frees the pop-up. RemoveMenu leaves it alive, and the caller still holds its
    // handle.
    if (destroyPopup && popup)
        FreeMenu(popup);
    return TRUE;
}

// The standard items of a system menu, by what the window's style offers.
void FillSystemMenu(Menu& menu, const Window& window)
{
    // An id of 0 makes a separator, and the text is then ignored.
    auto add = [&](UINT id, const char* text) {
        MenuItem item;
        MakeItem(id ? MF_STRING : MF_SEPARATOR, id, text, item);
        menu.items.push_back(item);
    };
    // For example, a window with neither a thick frame nor a box gets Move, a separator, Close, a
    // separator and Switch To.
    bool sizing = window.style & WS_THICKFRAME;
    bool boxes = window.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    if (sizing || boxes)
        add(SC_RESTORE, "&Restore");
    add(SC_MOVE, "&Move");
    if (sizing || boxes) {
        add(SC_SIZE, "&Size");
        add(SC_MINIMIZE, "Mi&nimize");
        add(SC_MAXIMIZE, "Ma&ximize");
    }
    add(0, nullptr);
    add(SC_CLOSE, "&Close\tAlt+F4");
    add(0, nullptr);
    add(SC_TASKLIST, "S&witch To...\tCtrl+Esc");
}

// A template's items from `at` on, up to the one that carries MF_END; false
// when the template ends first.
bool ReadTemplateItems(const BYTE*& at, const BYTE* end, HMENU menu)
{
    // Each item is a little-endian option word, then an id word unless it is a pop-up, then
    // NUL-terminated text. A pop-up's own items follow it directly, read by recursion up to their
    // MF_END, and every read is bounded by end.
    for (;;) {
        if (end - at < 2)
            return false;
        WORD option = static_cast<WORD>(at[0] | (at[1] << 8));
        at += 2;
        WORD id = 0;
        if (!(option & MF_POPUP)) {
            if (end - at < 2)
                return false;
            id = static_cast<WORD>(at[0] | (at[1] << 8));
            at += 2;
        }
        const BYTE* text = at;
        while (at < end && *at)
            ++at;
        // Text that has no NUL before end fails the whole read.
        if (at == end)
            return false;
        std::string label(reinterpret_cast<const char*>(text), static_cast<std::size_t>(at - text));
        ++at;
        // MF_END is only a template marker, so it is kept out of the item's flags.
        UINT flags = option & ~MF_END;
        if (option & MF_POPUP) {
            HMENU popup = CreatePopupMenu();
            // Items already appended to menu stay; the caller destroys menu, and that frees them
            // and their pop-ups recursively.
            if (!ReadTemplateItems(at, end, popup)) {
                DestroyMenu(popup);
                return false;
            }
            // The pop-up is attached only after all of its items have been read.
            AppendMenu(menu, flags, popup.value(), label.c_str());
        } else {
            // An empty label is passed as null, so with id 0 MakeItem turns it into a separator.
            AppendMenu(menu, flags, id, label.empty() ? nullptr : label.c_str());
        }
        if (option & MF_END)
            return true;
    }
}

} // namespace

std::string MenuItem::Label() const
{
    // This is the text before the first tab, or the whole text when there is no tab.
    return text.substr(0, text.find('\t'));
}

std::string MenuItem::Accelerator() const
{
    std::size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The mnemonic is the character after the first '&' that is not doubled, looking only before the
// tab; "&&" is a literal ampersand and is skipped. For example "Save &As" gives 'a', "A&&B" gives
// 0, and a trailing '&' gives 0.
char MenuItem::Mnemonic() const
{
    for (std::size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text1252::Lower(text[i + 1]);
        ++i;
    }
    return 0;
}

Menu* FindMenu(HMENU handle)
{
    // The handle's kind is checked before the lookup, so a handle of another kind with the same
    // value never finds a menu.
    if (!handle || handles::KindOf(handle.value()) != handles::Kind::Menu)
        return nullptr;
    auto it = TheStore().menus.find(handle.value());
    return it == TheStore().menus.end() ? nullptr : it->second.get();
}

// The store owns the new menu. The returned reference stays valid until FreeMenu or ResetMenus
// drops it.
Menu& NewMenu(bool popup)
{
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    Menu* raw = menu.get();
    WORD value = handles::Allocate(handles::Kind::Menu, raw);
    menu->handle = HMENU(value);
    TheStore().menus[value] = std::move(menu);
    return *raw;
}

void FreeMenu(HMENU handle)
{
    Menu* menu = FindMenu(handle);
    if (!menu)
        return;
    // Pop-up handles are gathered first, because erase destroys the Menu and its items.
    std::vector<HMENU> popups;
    for (const MenuItem& item : menu->items)
        if (item.popup)
            popups.push_back(item.popup);
    // The menu is erased before recursing. A pop-up shared or reached again then finds nothing, so
    // cycles end and double frees do nothing.
    TheStore().menus.erase(handle.value());
    handles::Free(handle.value());
    for (HMENU popup : popups)
        FreeMenu(popup);
}

// This frees the window's system menu and, for a top-level window, its menu bar; a child window's
// menu field is left untouched.
void MenusLeave(Window& window)
{
    Store& store = TheStore();
    if (auto it = store.systemMenus.find(window.handle.value()); it != store.systemMenus.end()) {
        FreeMenu(it->second);
        store.systemMenus.erase(it);
    }
    if (!window.IsChild() && window.menu) {
        FreeMenu(window.menu);
        window.menu = HMENU();
    }
}

void ResetMenus()
{
    Store& store = TheStore();
    // Every handle is released and every menu dropped at once, without the per-item recursion of
    // FreeMenu.
    for (auto& [value, menu] : store.menus)
        handles::Free(value);
    store.menus.clear();
    store.systemMenus.clear();
}

HMENU MenuFromTemplate(const BYTE* bytes, std::size_t size)
{
    if (!bytes || size < 4)
        return HMENU();
    // The header is a version word, which must be 0, and an offset word counted from the end of
    // the 4-byte header; for example 00 00 00 00 starts the items at byte 4 and needs size above
    // 4.
    WORD version = static_cast<WORD>(bytes[0] | (bytes[1] << 8));
    WORD offset = static_cast<WORD>(bytes[2] | (bytes[3] << 8));
    if (version != 0 || 4u + offset >= size)
        return HMENU();
    const BYTE* items = bytes + 4 + offset;
    HMENU menu = CreateMenu();
    if (!ReadTemplateItems(items, bytes + size, menu)) {
        DestroyMenu(menu);
        return HMENU();
    }
    return menu;
}

HMENU SystemMenuOf(Window& window)
{
    Store& store = TheStore();
    // The cached menu is reused while it lives. One destroyed through DestroyMenu is forgotten and
    // then rebuilt.
    if (auto it = store.systemMenus.find(window.handle.value()); it != store.systemMenus.end()) {
        if (FindMenu(it->second))
            return it->second;
        store.systemMenus.erase(it);
    }
    // A system menu is a pop-up menu whose items are chosen by the window's style at the moment it
    // is built.
    Menu& menu = NewMenu(true);
    menu.system = true;
    FillSystemMenu(menu, window);
    store.systemMenus[window.handle.value()] = menu.handle;
    return menu.handle;
}

} // namespace user

using namespace user;

HMENU CreateMenu()
{
    return NewMenu(false).handle;
}

HMENU CreatePopupMenu()
{
    return NewMenu(true).handle;
}

BOOL DestroyMenu(HMENU menu)
{
    if (!FindMenu(menu))
        return FALSE;
    // This also frees every pop-up reachable from the menu.
    FreeMenu(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return FindMenu(menu) != nullptr;
}

BOOL AppendMenu(HMENU handle, UINT flags, UINT idNewItem, LPCSTR newItem)
{
    Menu* menu = FindMenu(handle);
    MenuItem item;
    // The menu is checked before the item is built, so a bad handle or a dead pop-up leaves every
    // menu unchanged.
    if (!menu || !MakeItem(flags, idNewItem, newItem, item))
        return FALSE;
    menu->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenu(HMENU handle, UINT position, UINT flags, UINT idNewItem, LPCSTR newItem)
{
    Menu* menu = FindMenu(handle);
    MenuItem item;
    if (!menu || !MakeItem(flags, idNewItem, newItem, item))
        return FALSE;
    // Before the item named; at the end when there is no such position.
    Found found = FindItem(*menu, position, flags);
    // A missing position appends, and so does the command NoItem; any other command not found
    // makes the call fail.
    if (!found.menu) {
        if (!(flags & MF_BYPOSITION) && position != NoItem)
            return FALSE;
        found = Found{menu, menu->items.size()};
    }
    // The insert goes into the menu that holds the found item, which may be a sub-menu.
    found.menu->items.insert(found.menu->items.begin() + static_cast<std::ptrdiff_t>(found.index),
                             std::move(item));
    return TRUE;
}

BOOL ModifyMenu(HMENU handle, UINT position, UINT flags, UINT idNewItem, LPCSTR newItem)
{
    Found found = FindItem(handle, position, flags);
    MenuItem item;
    if (!found.menu || !MakeItem(flags, idNewItem, newItem, item))
        return FALSE;
    MenuItem& old = found.Item();
    // MakeItem has already checked the new pop-up, so the old one is freed only once the
    // replacement is known to be good; a pop-up kept in place is not freed.
    if (old.popup && old.popup != item.popup)
        FreeMenu(old.popup); // the pop-up it replaces goes
    old = std::move(item);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return RemoveItem(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return RemoveItem(menu, position, flags, false);
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    Found found = FindItem(menu, item, flags);
    if (!found.menu)
        return -1;
    UINT& state = found.Item().flags;
    // It returns the old gray and disabled bits, or -1 when there is no such item. Only those two
    // bits change, so flags without them enable the item.
    int previous = static_cast<int>(state & (MF_GRAYED | MF_DISABLED));
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

int CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    Found found = FindItem(menu, item, flags);
    if (!found.menu)
        return -1;
    UINT& state = found.Item().flags;
    // It returns the old MF_CHECKED bit, or -1 when the item is missing; no other state bit
    // changes.
    int previous = static_cast<int>(state & MF_CHECKED);
    state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

HMENU GetSubMenu(HMENU handle, int position)
{
    Menu* menu = FindMenu(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return HMENU();
    // A non-pop-up item has an empty pop-up handle, so this returns a null handle for it.
    return menu->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuItemCount(HMENU handle)
{
    Menu* menu = FindMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position)
{
    Menu* menu = FindMenu(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return 0xFFFF;
    const MenuItem& item = menu->items[static_cast<std::size_t>(position)];
    // 0xFFFF marks both a pop-up and a bad position.
    return item.IsPopup() ? 0xFFFF : item.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags)
{
    Found found = FindItem(menu, item, flags);
    if (!found.menu)
        return 0;
    // The full text is copied, with '&' marks and any tab and accelerator included.
    const std::string& label = found.Item().text;
    if (!text || size <= 0)
        return static_cast<int>(label.size());
    // The copy stops at size - 1 to leave room for the NUL. The return counts the characters
    // copied, or the whole length when there is no buffer.
    int copied = std::min<int>(static_cast<int>(label.size()), size - 1);
    std::memcpy(text, label.data(), static_cast<std::size_t>(copied));
    text[copied] = '\0';
    return copied;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    Found found = FindItem(menu, item, flags);
    if (!found.menu)
        return NoItem;
    const MenuItem& entry = found.Item();
    UINT state = entry.flags & (StateFlags | MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW |
                                MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    if (Menu* popup = entry.IsPopup() ? FindMenu(entry.popup) : nullptr)
        return (state & 0xFF) | (static_cast<UINT>(popup->items.size()) << 8);
    return state;
}

HMENU GetMenu(HWND handle)
{
    Window* window = WindowManager::Get().Find(handle);
    return window && !window->IsChild() ? window->menu : HMENU();
}

BOOL SetMenu(HWND handle, HMENU menu)
{
    Window* window = WindowManager::Get().Find(handle);
    // The old menu is not freed. It stays the caller's, and a null menu removes the bar.
    if (!window || window->IsChild() || (menu && !FindMenu(menu)))
        return FALSE;
    bool hadMenu = static_cast<bool>(window->menu);
    window->menu = menu;
    // The client area makes room for the bar, or takes its place again.
    if (hadMenu != static_cast<bool>(menu))
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        DrawMenuBar(handle);
    return TRUE;
}

void DrawMenuBar(HWND handle)
{
    Window* window = WindowManager::Get().Find(handle);
    if (!window || window->IsChild() || !window->menu)
        return;
    FrameLayout layout = LayoutFrame(*window);
    // When the bar no longer ends just above the client area its height has changed, so the frame
    // is recalculated instead of painted.
    if (!layout.menuBar.IsEmpty() && layout.menuBar.bottom + 1 != window->client.top) {
        // The bar's rows changed: the client area gives or takes the room.
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Only a shown window is painted.
    if (!IsShown(*window))
        return;
    Menu* menu = FindMenu(window->menu);
    if (!menu || layout.menuBar.IsEmpty())
        return;
    HDC dc = GetWindowDC(handle);
    if (!dc)
        return;
    PaintMenuBar(dc, *menu, layout.menuBar);
    ReleaseDC(handle, dc);
}

HMENU GetSystemMenu(HWND handle, BOOL revert)
{
    Window* window = WindowManager::Get().Find(handle);
    // Without WS_SYSMENU there is no system menu, not even a built one.
    if (!window || !(window->style & WS_SYSMENU))
        return HMENU();
    Store& store = TheStore();
    if (revert) {
        // Revert drops the window's copy and returns null. The next call without revert builds a
        // fresh menu from the style.
        if (auto it = store.systemMenus.find(handle.value()); it != store.systemMenus.end()) {
            FreeMenu(it->second);
            store.systemMenus.erase(it);
        }
        return HMENU();
    }
    return SystemMenuOf(*window);
}

HMENU LoadMenuIndirect(const void* menuTemplate)
{
    // The template's end is not known: items are read while they are well
    // formed, within the largest a menu template can be.
    constexpr std::size_t Largest = 0xFFFF;
    return MenuFromTemplate(static_cast<const BYTE*>(menuTemplate), Largest);
}
