// The window manager's resource calls: strings, bitmaps and accelerator
// tables from a module's resources (searched as FindResource searches).
// Cursors load with LoadCursor (win/userinput.h), dialogs by name with
// CreateDialog and DialogBox (win/dialogcalls.h).
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/resources.h"
#include "win/userdefs.h"

// Accelerator flags of a compiled table entry.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// Copies string `id` into the buffer (at most size - 1 characters and a
// terminating 0); the number of characters copied, 0 when there is no such
// string.
PLATFORM_API int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// A bitmap resource as a bitmap compatible with the screen.
PLATFORM_API HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// The table is the loaded resource; FreeResource releases it.
PLATFORM_API HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// A key message that matches an entry of the table becomes a WM_COMMAND with
// the entry's id (WM_SYSCOMMAND for an item of the system menu) sent to the
// window, with 1 in the high word of lParam; TRUE then, and the message
// should not be translated or dispatched. The command of a menu item has its
// menu prepared first (WM_INITMENU, WM_INITMENUPOPUP) and is not sent while
// the item is disabled or grayed, or, but for the system menu's, while the
// window is an icon.
PLATFORM_API int TranslateAccelerator(HWND window, HACCEL table, MSG* message);
