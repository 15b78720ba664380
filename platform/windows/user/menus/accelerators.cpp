// Accelerator tables: a module's table loaded as a resource, and the keys
// that match its entries turned into commands.
#include "win/userresources.h"

#include "win/memory.h"
#include "win/menu.h"
#include "win/usercalls.h"
#include "win/userinput.h"

#include <cstring>
#include <optional>

namespace {

// One entry of a compiled table: its flags, then the key and the command, as
// words.
constexpr std::size_t EntrySize = 5;
constexpr BYTE LastEntry = 0x80;

bool IsDown(int key)
{
    return GetKeyState(key) < 0;
}

bool Matches(BYTE flags, WORD key, const MSG& message)
{
    bool keyMessage = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    bool charMessage = message.message == WM_CHAR || message.message == WM_SYSCHAR;
    if (LOWORD(message.wParam) != key)
        return false;
    bool altDown = IsDown(VK_MENU) || (message.lParam & 0x20000000); // the context bit
    if (flags & FVIRTKEY) {
        return keyMessage && IsDown(VK_SHIFT) == bool(flags & FSHIFT) &&
               IsDown(VK_CONTROL) == bool(flags & FCONTROL) && altDown == bool(flags & FALT);
    }
    return charMessage && altDown == bool(flags & FALT);
}

// Where a command sits in a menu: the pop-up that holds it (null for an
// item of the menu itself) and that pop-up's place in its parent.
struct MenuPlace {
    HMENU popup;
    int index = 0;
};

std::optional<MenuPlace> FindCommand(HMENU menu, WORD command)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU popup = GetSubMenu(menu, i)) {
            if (std::optional<MenuPlace> found = FindCommand(popup, command))
                return found->popup ? found : MenuPlace{popup, i};
        } else if (GetMenuItemID(menu, i) == command) {
            return MenuPlace{};
        }
    }
    return std::nullopt;
}

bool IsEnabled(HMENU menu, WORD command)
{
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

// The command of a matched entry, sent as the system sends it: WM_SYSCOMMAND
// for an item of the system menu, WM_COMMAND for the rest. A command of a
// menu item first has the menu prepared (WM_INITMENU, WM_INITMENUPOPUP) as
// if it were being opened, unless the window is disabled or the mouse
// captured, and is not sent while its item is disabled or grayed, nor while
// the window is an icon unless it is the system menu's.
void SendCommand(HWND window, WORD command)
{
    HMENU system = GetSystemMenu(window, FALSE);
    HMENU bar = (GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? HMENU() : GetMenu(window);
    std::optional<MenuPlace> place = system ? FindCommand(system, command) : std::nullopt;
    bool inSystem = place.has_value();
    if (!place && bar)
        place = FindCommand(bar, command);
    LPARAM fromAccelerator = MAKELPARAM(0, 1);
    if (!place) {
        SendMessage(window, WM_COMMAND, command, fromAccelerator);
        return;
    }
    HMENU menu = inSystem ? system : bar;
    if ((IsIconic(window) && !inSystem) || !IsEnabled(menu, command))
        return;
    if (IsWindowEnabled(window) && !GetCapture()) {
        SendMessage(window, WM_INITMENU, menu.value(), 0);
        HMENU popup = place->popup ? place->popup : inSystem ? system : HMENU();
        if (popup)
            SendMessage(window, WM_INITMENUPOPUP, popup.value(),
                        MAKELPARAM(static_cast<WORD>(place->index), static_cast<WORD>(inSystem ? 1 : 0)));
        if (!IsWindow(window) || !IsEnabled(menu, command)) // the program may have disabled it
            return;
    }
    SendMessage(window, inSystem ? WM_SYSCOMMAND : WM_COMMAND, command, fromAccelerator);
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResource(instance, name, RT_ACCELERATOR);
    if (!resource)
        return HACCEL();
    return HACCEL(LoadResource(instance, resource).value());
}

int TranslateAccelerator(HWND window, HACCEL table, MSG* message)
{
    if (!window || !table || !message)
        return FALSE;
    UINT kind = message->message;
    if (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN && kind != WM_CHAR && kind != WM_SYSCHAR)
        return FALSE;
    HGLOBAL block(table.value());
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return FALSE;
    DWORD size = GlobalSize(block);
    bool found = false;
    WORD command = 0;
    for (std::size_t at = 0; at + EntrySize <= size; at += EntrySize) {
        BYTE flags = bytes[at];
        WORD key = static_cast<WORD>(bytes[at + 1] | (bytes[at + 2] << 8));
        if (Matches(flags, key, *message)) {
            found = true;
            command = static_cast<WORD>(bytes[at + 3] | (bytes[at + 4] << 8));
            break;
        }
        if (flags & LastEntry)
            break;
    }
    GlobalUnlock(block);
    if (!found)
        return FALSE;
    SendCommand(window, command);
    return TRUE;
}
