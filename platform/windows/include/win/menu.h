// Menus: menu bars of top-level windows, pop-up menus and their cascades,
// the system menu, and the loops in which the user picks from them. A menu
// is a handle of its own; a window destroys the menu bar and the system menu
// it still has when it goes.
#pragma once

#include "win/exports.h"
#include "win/geometry.h"
#include "win/handles.h"
#include "win/types.h"

#include <functional>
#include <string_view>

// Item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState, templates)
inline constexpr UINT MF_INSERT = 0x0000;
inline constexpr UINT MF_CHANGE = 0x0080;
inline constexpr UINT MF_APPEND = 0x0100;
inline constexpr UINT MF_DELETE = 0x0200;
inline constexpr UINT MF_REMOVE = 0x1000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_USECHECKBITMAPS = 0x0200;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_UNHILITE = 0x0000;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_HELP = 0x4000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;
inline constexpr UINT MF_END = 0x0080; // a template's last item of a menu

// TrackPopupMenu
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;

// WM_MENUCHAR's answers, in the high word
inline constexpr WORD MNC_IGNORE = 0;
inline constexpr WORD MNC_CLOSE = 1;
inline constexpr WORD MNC_EXECUTE = 2;
inline constexpr WORD MNC_SELECT = 3;

// A menu template: a header of two words (version 0, offset 0), then items.
// An item is its flags (WORD), its command id (WORD, left out when the item
// is MF_POPUP) and its text (NUL-terminated); a pop-up's items follow it; the
// last item of each menu carries MF_END.
struct MENUITEMTEMPLATEHEADER {
    WORD versionNumber;
    WORD offset;
};

PLATFORM_API HMENU CreateMenu();
PLATFORM_API HMENU CreatePopupMenu();
PLATFORM_API BOOL DestroyMenu(HMENU menu); // its pop-ups too
PLATFORM_API BOOL IsMenu(HMENU menu);
// `idNewItem` is the command id, or the pop-up's handle value with MF_POPUP;
// `newItem` the text (MF_STRING), or null for a separator.
PLATFORM_API BOOL AppendMenu(HMENU menu, UINT flags, UINT idNewItem, LPCSTR newItem);
PLATFORM_API BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR newItem);
PLATFORM_API BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR newItem);
PLATFORM_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags); // destroys an item's pop-up
PLATFORM_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags); // keeps it
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED; MF_CHECKED,
// MF_UNCHECKED), or -1 when there is no such item.
PLATFORM_API int EnableMenuItem(HMENU menu, UINT item, UINT flags);
PLATFORM_API int CheckMenuItem(HMENU menu, UINT item, UINT flags);
PLATFORM_API HMENU GetSubMenu(HMENU menu, int position);
PLATFORM_API int GetMenuItemCount(HMENU menu);             // -1 for a bad menu
PLATFORM_API UINT GetMenuItemID(HMENU menu, int position); // 0xFFFF for a pop-up or no item
PLATFORM_API int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags);
// The item's flags; for a pop-up the low byte holds them and the high byte
// its number of items. -1 when there is no such item.
PLATFORM_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);

PLATFORM_API HMENU GetMenu(HWND window);
PLATFORM_API BOOL SetMenu(HWND window, HMENU menu); // the window's frame follows
PLATFORM_API void DrawMenuBar(HWND window);
// The window's system menu. `revert` TRUE puts back the standard one and
// answers NULL; FALSE answers the window's own copy, which callers change.
PLATFORM_API HMENU GetSystemMenu(HWND window, BOOL revert);

// Shows a pop-up menu at a screen point (its left edge, centre or right edge
// there by TPM_*ALIGN) and lets the user pick from it; the chosen command is
// posted to the owner as WM_COMMAND. TRUE when the menu was shown.
PLATFORM_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                 const RECT* stayOpen);

// A menu from a template in memory, or from a module's resources (searched
// as FindResource searches; the name a number or a text).
PLATFORM_API HMENU LoadMenuIndirect(const void* menuTemplate);
PLATFORM_API HMENU LoadMenu(HINSTANCE instance, LPCSTR name);

namespace menus {

// What a menu loop offers a script: whose and which menu it is (`popup` for
// TrackPopupMenu, else the owner's menu bar, or its system menu when it has
// no bar), and two ways to end it.
struct Request {
    HWND owner;
    HMENU menu;
    bool popup = false;
    // Opens the pop-ups on the way to the item whose text is `text` (case
    // ignored, without its '&' marks and whatever follows a tab), found in the
    // menu, its pop-ups or the system menu, and chooses it. False when there
    // is no such item or it is disabled once its pop-up has been opened.
    std::function<bool(std::string_view text)> choose;
    std::function<void()> close; // nothing chosen
};

// Who picks from menus without a user (the test harness): the handler has
// each menu loop once, when the loop first has nothing to do; it answers
// false to leave the menu to the input and the script steps. Returns the
// previous handler.
using Handler = std::function<bool(const Request&)>;
PLATFORM_API Handler SetHandler(Handler handler);

} // namespace menus
