// Hooks: procedures the program installs to see window-manager events before
// the windows concerned do. The newest hook of a kind is called first and
// passes the event on with CallNextHookEx.
//
// The window manager calls WH_CBT hooks with HCBT_CREATEWND, and WH_MSGFILTER
// hooks with every message a dialog box's, a message box's or a menu's modal
// loop retrieves (code MSGF_DIALOGBOX or MSGF_MENU, lParam the MSG); hooks of
// other kinds and other codes are kept but not called.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/userdefs.h"

using HHOOK = Handle<struct HHOOK_tag>;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// Hook kinds
inline constexpr int WH_MSGFILTER = -1;
inline constexpr int WH_JOURNALRECORD = 0;
inline constexpr int WH_JOURNALPLAYBACK = 1;
inline constexpr int WH_KEYBOARD = 2;
inline constexpr int WH_GETMESSAGE = 3;
inline constexpr int WH_CALLWNDPROC = 4;
inline constexpr int WH_CBT = 5;
inline constexpr int WH_SYSMSGFILTER = 6;
inline constexpr int WH_MOUSE = 7;
inline constexpr int WH_HARDWARE = 8;
inline constexpr int WH_DEBUG = 9;
inline constexpr int WH_SHELL = 10;

inline constexpr int HC_ACTION = 0;

// WH_CBT codes
inline constexpr int HCBT_MOVESIZE = 0;
inline constexpr int HCBT_MINMAX = 1;
inline constexpr int HCBT_QS = 2;
inline constexpr int HCBT_CREATEWND = 3;
inline constexpr int HCBT_DESTROYWND = 4;
inline constexpr int HCBT_ACTIVATE = 5;
inline constexpr int HCBT_CLICKSKIPPED = 6;
inline constexpr int HCBT_KEYSKIPPED = 7;
inline constexpr int HCBT_SYSCOMMAND = 8;
inline constexpr int HCBT_SETFOCUS = 9;

// HCBT_CREATEWND: wParam is the new window, lParam points at this. The
// window exists but has had no message yet; a non-zero answer refuses it.
struct CBT_CREATEWND {
    CREATESTRUCT* lpcs;
    HWND hwndInsertAfter;
};

// The task argument is ignored: every hook is the program's own.
PLATFORM_API HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, HINSTANCE instance, HTASK task);
PLATFORM_API BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the event to the hook installed before `hook`; 0 when there is none.
PLATFORM_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// The older calls: the answer is the procedure to pass to DefHookProc (the
// hook installed before), and DefHookProc is given where it is kept.
PLATFORM_API HOOKPROC SetWindowsHook(int kind, HOOKPROC procedure);
PLATFORM_API BOOL UnhookWindowsHook(int kind, HOOKPROC procedure);
// Offers a message to the WH_MSGFILTER hooks with `code`: TRUE when one took
// it, and the loop then neither translates nor dispatches it.
PLATFORM_API BOOL CallMsgFilter(MSG* message, int code);
PLATFORM_API LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next);

namespace user {

// Calls the hooks of a kind, newest first; 0 when none is installed.
INTERNAL_API LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);

} // namespace user
