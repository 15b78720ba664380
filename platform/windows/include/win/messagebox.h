// Message boxes. Where a handler answers boxes (the test harness, a
// display), a box is a modal dialog of the system's dialog class owned by
// the caller's top-level window, with the icon of its type, its text and
// its buttons; it ends when the handler, a button (pressed, clicked or sent
// as WM_COMMAND) or its keys answer it. Elsewhere without a screen,
// "caption: text" goes to standard error and the box returns its default
// button.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/types.h"

#include <functional>
#include <string>

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFMASK = 0x0F00;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The caption is "Error" when none is given.
PLATFORM_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
PLATFORM_API void MessageBeep(UINT type);

namespace messagebox {

struct Request {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    HWND box; // the box's window while it is shown
};

// The button a box of this type returns when it is simply confirmed.
PLATFORM_API int DefaultButton(UINT type);

// Who answers boxes: the handler has each box once, when the box's loop first
// has nothing to do, and returns the button, or 0 to leave the box waiting
// for a WM_COMMAND (a script step). Returns the previous handler. An empty handler restores the
// default (standard error and the default button).
using Handler = std::function<int(const Request&)>;
PLATFORM_API Handler SetHandler(Handler handler);

// Beeps are counted so tests can see them.
PLATFORM_API int BeepCount();

} // namespace messagebox
