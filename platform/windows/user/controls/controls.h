// The system's controls: their window procedures and what they share
// (notifying the parent, asking it for colours, the font they draw with).
#pragma once

#include "win/controldefs.h"
#include "win/gdi.h"
#include "win/user.h"

#include <string>

namespace user::controls {

inline constexpr const char* ButtonClass = "button";
inline constexpr const char* StaticClass = "static";
inline constexpr const char* EditClass = "edit";
inline constexpr const char* ScrollBarClass = "scrollbar";
inline constexpr const char* ListBoxClass = "listbox";
inline constexpr const char* ComboBoxClass = "combobox";
inline constexpr const char* DialogClass = "#32770";

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The extra bytes each control keeps in its window.
inline constexpr int ButtonExtraBytes = 4;
inline constexpr int StaticExtraBytes = 4;
inline constexpr int EditExtraBytes = 6;
inline constexpr int ScrollBarExtraBytes = 6;
inline constexpr int ListBoxExtraBytes = 0;
inline constexpr int ComboBoxExtraBytes = 0;

// Sends the parent WM_COMMAND with the control's id and a notification
// (the control in the low word of lParam, the code in the high word).
void NotifyParent(HWND control, UINT code);

// Asks the parent (a pop-up control its owner) for the control's colours
// (WM_CTLCOLOR of `kind`) on `dc`: the brush to paint its background with.
// Without either the system's default answer stands.
HBRUSH AskColours(HWND control, HDC dc, UINT kind);

// LB_DIR: adds the directory entries of a pattern that the attributes
// (DDL_*) ask for to a list box; the index of the last added, or LB_ERR.
LRESULT ListDirectory(HWND list, UINT attributes, const char* pattern);
// The directory part of a path or pattern with its separator, or empty.
std::string DirectoryPart(const std::string& pattern);

// Gives a control the focus as the dialog manager does when no key brought
// it there: a radio button takes it without being clicked.
void FocusWithoutClick(HWND control);

// The window's text as it stands.
std::string TextOf(HWND window);

// The height of a line of text in a control's font (the system font when
// it has none).
int FontHeight(HWND window, HFONT font);

// Selects a control's font (the system font when it has none) into a
// context for as long as it lives.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font);
    ~SelectedFont();
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

} // namespace user::controls
