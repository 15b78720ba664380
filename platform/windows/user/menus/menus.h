// The menu records behind the menu handles, how menus are laid out and
// drawn (menudraw.cpp), and the loop in which the user picks from them
// (menuloop.cpp).
#pragma once

#include "windowmanager/region.h"

#include "win/controldefs.h"
#include "win/menu.h"
#include "win/user.h"

#include <string>
#include <vector>

namespace user {

struct Window;

struct MenuItem {
    UINT flags = 0; // MF_* as kept: state, kind and MF_HILITE while selected
    UINT id = 0;    // the command; unused for a pop-up
    HMENU popup;    // with MF_POPUP
    std::string text;
    HBITMAP bitmap;     // what an MF_BITMAP item shows
    DWORD itemData = 0; // an MF_OWNERDRAW item's data for its owner
    // An owner-drawn item's size, as the owner answered WM_MEASUREITEM the
    // first time the item was laid out.
    bool measured = false;
    SIZE ownerSize{};
    Box box; // where it was laid out: window coordinates on a bar, client coordinates in a pop-up
    int acceleratorColumn = 0; // in a pop-up: where accelerator names start, from the box's left

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return (flags & MF_POPUP) != 0; }
    bool IsBitmap() const { return (flags & MF_BITMAP) != 0; }
    bool IsOwnerDrawn() const { return (flags & MF_OWNERDRAW) != 0; }
    // The first item of a new column (a pop-up) or row (a bar).
    bool Breaks() const { return (flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0; }
    bool IsEnabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
    // The part before a tab, and the accelerator's name after it.
    std::string Label() const;
    std::string Accelerator() const;
    // The character after the first single '&', lower-cased, or 0.
    char Mnemonic() const;
};

struct Menu {
    HMENU handle;
    bool popup = false;  // made by CreatePopupMenu, or a template's pop-up
    bool system = false; // a window's system menu
    std::vector<MenuItem> items;
    HWND owner; // the window the menu was last laid out for: it measures and draws owner-drawn items
};

// The menu of a handle while it lives, else null.
Menu* FindMenu(HMENU handle);
// A new empty menu.
Menu& NewMenu(bool popup);
// The menu and, below it, its pop-ups go.
void FreeMenu(HMENU handle);

// A menu from a template's bytes (a menu resource); null when they are not
// a well-formed template.
HMENU MenuFromTemplate(const BYTE* bytes, std::size_t size);

// The window is going: its menu bar and system menu go with it.
void MenusLeave(Window& window);
// Every menu goes (the window manager starts again).
void ResetMenus();

// The system menu the menu loop shows for a window, made when first asked.
HMENU SystemMenuOf(Window& window);

// Layout and drawing (menudraw.cpp), for the owner window that measures
// and draws owner-drawn items. The bar's items are laid out within `bar`
// (window coordinates) in rows SM_CYMENU tall: a break, or an item too wide
// for what is left of its row, starts the next row. A pop-up's items are
// laid out in columns (a break starts the next), and its client size is
// answered.
void LayoutMenuBar(Menu& menu, const Box& bar, HWND owner);
// The height of a top-level window's menu bar, its dividing line included,
// when the bar is `width` wide: SM_CYMENU for each row; 0 without a bar.
int MenuBarHeight(const Window& window, int width);
SIZE LayoutPopupMenu(Menu& menu, HWND owner);
// Draws the bar in a window's frame (a window DC) within `bar`.
void PaintMenuBar(HDC dc, Menu& menu, const Box& bar);
// Draws one item of a laid-out menu, selected when it has MF_HILITE;
// `action` is what an owner-drawn item is told (ODA_DRAWENTIRE or ODA_SELECT).
void PaintMenuItem(HDC dc, const Menu& menu, std::size_t index, bool onBar, UINT action = ODA_DRAWENTIRE);
// Draws the lines a pop-up's bar breaks put between its columns.
void PaintColumnLines(HDC dc, const Menu& menu);
// The item at a point in the coordinates the items were laid out in, or -1.
int MenuItemAt(const Menu& menu, POINT point);
// A pop-up window showing the menu, owned by `owner`, its window rectangle
// at `screen` (already laid out); the caller shows it.
HWND CreateMenuWindow(HMENU menu, HWND owner, const Box& screen);

// The menu loop of SC_MOUSEMENU and SC_KEYMENU on a top-level window:
// `command` and `lParam` as WM_SYSCOMMAND brought them.
void TrackMenuBar(Window& window, WPARAM command, LPARAM lParam);
// Every menu loop that runs ends with nothing chosen: its menus go and the
// bar's selection with them.
void EndMenuLoops();

} // namespace user
