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

// Fills list box `listId` with the entries of a path's directory that
// match its pattern (DDL_* attributes), making that directory current, and
// shows the current directory in `staticId`; either id may be 0. The path
// is left holding its pattern alone. FALSE for a path that is not there.
PLATFORM_API int DlgDirList(HWND dialog, LPSTR path, int listId, int staticId, UINT attributes);
// The list's chosen entry: a drive ("c:") or a directory ("name\") with
// TRUE, a file name (a dot added when it has none) with FALSE.
PLATFORM_API BOOL DlgDirSelect(HWND dialog, LPSTR chosen, int listId);

// Dialogs from templates in their binary form (see win/dialogtemplate.h).
// A modeless dialog is shown when its template says WS_VISIBLE; a modal one
// disables its owner's top-level window and runs its own loop until
// EndDialog, returning EndDialog's result (-1 when the template is malformed
// or a control cannot be made).
PLATFORM_API HWND CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                                       DLGPROC procedure);
PLATFORM_API HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                                            DLGPROC procedure, LPARAM param);
PLATFORM_API int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC procedure);
PLATFORM_API int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner,
                                        DLGPROC procedure, LPARAM param);
// Dialogs from a module's templates by name or number (MAKEINTRESOURCE),
// searched as FindResource searches; null (or -1) when there is none.
PLATFORM_API HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure);
PLATFORM_API HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param);
PLATFORM_API int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure);
PLATFORM_API int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param);
PLATFORM_API void EndDialog(HWND dialog, int result);
// The default procedure of dialogs: the dialog procedure first, then the
// dialog manager's own handling.
PLATFORM_API LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Takes a message meant for the dialog or one of its controls: the dialog's
// keys (Tab, arrows, Enter, Esc, mnemonics) are acted on, everything else is
// translated and dispatched. FALSE for a message of another window.
PLATFORM_API BOOL IsDialogMessage(HWND dialog, MSG* message);
// Dialog units of the dialog's font to pixels.
PLATFORM_API void MapDialogRect(HWND dialog, RECT* rect);
// The system font's dialog base units: width in the low word, height in the high.
PLATFORM_API LONG GetDialogBaseUnits();
