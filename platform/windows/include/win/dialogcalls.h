// The dialog manager's calls on a dialog's controls: by id, their text,
// numbers and checks, and the order Tab and the arrows move in.
#pragma once

#include "win/controldefs.h"
#include "win/exports.h"
#include "win/userdefs.h"

PLATFORM_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API void SetDlgItemText(HWND dialog, int id, LPCSTR text);
PLATFORM_API int GetDlgItemText(HWND dialog, int id, LPSTR text, int size);
// The number is written signed or unsigned as asked.
PLATFORM_API void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text as a number (blanks around it allowed); 0 with
// *translated FALSE when it is not one or does not fit 16 bits.
PLATFORM_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
PLATFORM_API void CheckDlgButton(HWND dialog, int id, UINT check);
// Checks `check` and clears every other button from `first` to `last`.
PLATFORM_API void CheckRadioButton(HWND dialog, int first, int last, int check);
PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
// The next (or previous) visible, enabled control with WS_TABSTOP after
// `control`, wrapping round; the first such control for a null `control`.
PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of `control`'s group (the
// controls from one with WS_GROUP up to the next that has it), wrapping
// round within the group.
PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
