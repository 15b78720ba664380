// Input of the window manager: the mouse and the keyboard as the program
// retrieves them, capture, cursors, timers and the caret's clock.
#pragma once

#include "win/exports.h"
#include "win/resources.h"
#include "win/userdefs.h"

#include <cstdint>

// Virtual keys
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_CANCEL = 0x03;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_CLEAR = 0x0C;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_SELECT = 0x29;
inline constexpr int VK_PRINT = 0x2A;
inline constexpr int VK_EXECUTE = 0x2B;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_HELP = 0x2F;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_NUMPAD9 = 0x69;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SEPARATOR = 0x6C;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F3 = 0x72;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F5 = 0x74;
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F7 = 0x76;
inline constexpr int VK_F8 = 0x77;
inline constexpr int VK_F9 = 0x78;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F11 = 0x7A;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
// Letters and digits are their upper-case characters: 'A' to 'Z', '0' to '9'.

// Mouse key flags in wParam of mouse messages
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// WM_MOUSEACTIVATE answers
inline constexpr int MA_ACTIVATE = 1;
inline constexpr int MA_ACTIVATEANDEAT = 2;
inline constexpr int MA_NOACTIVATE = 3;
inline constexpr int MA_NOACTIVATEANDEAT = 4;

// WM_ENTERIDLE kinds
inline constexpr UINT MSGF_DIALOGBOX = 0;
inline constexpr UINT MSGF_MENU = 2;

// The system cursors, as resource numbers for LoadCursor(NULL, ...)
inline LPCSTR MakeSystemCursorName(WORD id)
{
    return MAKEINTRESOURCE(id);
}
inline const LPCSTR IDC_ARROW = MakeSystemCursorName(32512);
inline const LPCSTR IDC_IBEAM = MakeSystemCursorName(32513);
inline const LPCSTR IDC_WAIT = MakeSystemCursorName(32514);
inline const LPCSTR IDC_CROSS = MakeSystemCursorName(32515);
inline const LPCSTR IDC_UPARROW = MakeSystemCursorName(32516);
inline const LPCSTR IDC_SIZE = MakeSystemCursorName(32640);
inline const LPCSTR IDC_ICON = MakeSystemCursorName(32641);
inline const LPCSTR IDC_SIZENWSE = MakeSystemCursorName(32642);
inline const LPCSTR IDC_SIZENESW = MakeSystemCursorName(32643);
inline const LPCSTR IDC_SIZEWE = MakeSystemCursorName(32644);
inline const LPCSTR IDC_SIZENS = MakeSystemCursorName(32645);

using TIMERPROC = void (*)(HWND window, UINT message, UINT id, DWORD time);

// Capture: every mouse message goes to the window, as client messages.
PLATFORM_API HWND SetCapture(HWND window);
PLATFORM_API void ReleaseCapture();
PLATFORM_API HWND GetCapture();

// Keys and the cursor as of the last input message retrieved; the
// asynchronous state as the input arrived. High bit: down; low bit of
// GetKeyState: toggled.
PLATFORM_API int GetKeyState(int key);
PLATFORM_API int GetAsyncKeyState(int key);
PLATFORM_API void GetKeyboardState(BYTE* state); // 256 bytes
PLATFORM_API void GetCursorPos(POINT* point);    // screen coordinates
PLATFORM_API void SetCursorPos(int x, int y);

// Cursors: the system cursors without a module (IDC_x), a module's cursor
// resources by name or number with its instance.
PLATFORM_API HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);
PLATFORM_API HCURSOR GetCursor();
PLATFORM_API int ShowCursor(BOOL show);

// Double clicks: two presses of one button on one window within the time and
// the SM_CXDOUBLECLK by SM_CYDOUBLECLK rectangle.
PLATFORM_API UINT GetDoubleClickTime();
PLATFORM_API void SetDoubleClickTime(UINT milliseconds);

// Timers on the program's clock: WM_TIMER comes when nothing else waits.
PLATFORM_API UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC procedure);
PLATFORM_API BOOL KillTimer(HWND window, UINT id);

// The caret: one per program, owned by a window, drawn by inverting its
// rectangle; it blinks on the program's clock while nothing else waits.
PLATFORM_API void CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
PLATFORM_API void DestroyCaret();
PLATFORM_API void ShowCaret(HWND window); // NULL: the caret's own window
PLATFORM_API void HideCaret(HWND window);
PLATFORM_API void SetCaretPos(int x, int y); // client coordinates of the caret's window
PLATFORM_API void GetCaretPos(POINT* point);
PLATFORM_API UINT GetCaretBlinkTime();
PLATFORM_API void SetCaretBlinkTime(UINT milliseconds);
