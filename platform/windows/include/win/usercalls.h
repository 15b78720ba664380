// The calls of the window manager. Coordinates are client coordinates of the
// window named unless a call says screen; 16-bit int arguments are plain int.
// A bad or destroyed window makes a call fail with its documented result
// (0, FALSE or NULL) and nothing else.
#pragma once

#include "win/exports.h"
#include "win/gdidefs.h"
#include "win/userdefs.h"

// Window procedures
PLATFORM_API LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);
PLATFORM_API LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Classes and atoms
PLATFORM_API ATOM RegisterClass(const WNDCLASS* windowClass);
PLATFORM_API BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
PLATFORM_API BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);
PLATFORM_API int GetClassName(HWND window, LPSTR className, int size);
PLATFORM_API WORD GetClassWord(HWND window, int index);
PLATFORM_API WORD SetClassWord(HWND window, int index, WORD value);
PLATFORM_API LONG GetClassLong(HWND window, int index);
PLATFORM_API LONG SetClassLong(HWND window, int index, LONG value);
// Message numbers shared by name, from 0xC000 up; the same name gives the same number.
PLATFORM_API UINT RegisterWindowMessage(LPCSTR name);

// Creating and destroying
PLATFORM_API HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                               int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
PLATFORM_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                                 int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                 void* param);
PLATFORM_API BOOL DestroyWindow(HWND window);

// Showing and placing
PLATFORM_API BOOL ShowWindow(HWND window, int command);
PLATFORM_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
PLATFORM_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                               UINT flags);
PLATFORM_API BOOL BringWindowToTop(HWND window);
PLATFORM_API BOOL OpenIcon(HWND window);
PLATFORM_API BOOL CloseWindow(HWND window); // minimises
// Hides the visible pop-ups a window owns, or shows again those it hid.
PLATFORM_API BOOL ShowOwnedPopups(HWND owner, BOOL show);
PLATFORM_API void GetWindowRect(HWND window, RECT* rect); // screen coordinates
PLATFORM_API void GetClientRect(HWND window, RECT* rect); // left and top are 0
PLATFORM_API void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
PLATFORM_API void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
PLATFORM_API void ClientToScreen(HWND window, POINT* point);
PLATFORM_API void ScreenToClient(HWND window, POINT* point);
PLATFORM_API void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
PLATFORM_API HWND WindowFromPoint(POINT point);
PLATFORM_API HWND ChildWindowFromPoint(HWND parent, POINT point);

// State and fields
PLATFORM_API LONG GetWindowLong(HWND window, int index);
PLATFORM_API LONG SetWindowLong(HWND window, int index, LONG value);
PLATFORM_API WORD GetWindowWord(HWND window, int index);
PLATFORM_API WORD SetWindowWord(HWND window, int index, WORD value);
PLATFORM_API void SetWindowText(HWND window, LPCSTR text);
PLATFORM_API int GetWindowText(HWND window, LPSTR text, int size);
PLATFORM_API int GetWindowTextLength(HWND window);
PLATFORM_API BOOL IsWindow(HWND window);
PLATFORM_API BOOL IsChild(HWND parent, HWND window);
PLATFORM_API BOOL IsIconic(HWND window);
PLATFORM_API BOOL IsZoomed(HWND window);
PLATFORM_API BOOL IsWindowVisible(HWND window);
PLATFORM_API BOOL IsWindowEnabled(HWND window);
PLATFORM_API BOOL EnableWindow(HWND window, BOOL enable); // whether it was disabled before
PLATFORM_API int GetDlgCtrlID(HWND window);
PLATFORM_API HWND GetDlgItem(HWND parent, int id);

// Relations
PLATFORM_API HWND GetParent(HWND window); // the parent of a child, the owner of a pop-up
PLATFORM_API HWND SetParent(HWND window, HWND parent);
PLATFORM_API HWND GetWindow(HWND window, UINT relation);
PLATFORM_API HWND GetTopWindow(HWND window); // the top child; of the desktop for NULL
PLATFORM_API HWND GetNextWindow(HWND window, UINT relation);
PLATFORM_API HWND GetDesktopWindow();
PLATFORM_API HWND FindWindow(LPCSTR className, LPCSTR windowName);
PLATFORM_API BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
PLATFORM_API BOOL EnumTaskWindows(HTASK task, WNDENUMPROC callback, LPARAM lParam);
PLATFORM_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
PLATFORM_API HTASK GetCurrentTask();
PLATFORM_API HTASK GetWindowTask(HWND window);

// Activation and focus
PLATFORM_API HWND SetActiveWindow(HWND window);
PLATFORM_API HWND GetActiveWindow();
PLATFORM_API HWND SetFocus(HWND window);
PLATFORM_API HWND GetFocus();
PLATFORM_API HWND GetLastActivePopup(HWND window);

// Messages
PLATFORM_API LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
PLATFORM_API BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
PLATFORM_API LRESULT DispatchMessage(const MSG* message);
PLATFORM_API BOOL TranslateMessage(const MSG* message);
PLATFORM_API void PostQuitMessage(int exitCode);
PLATFORM_API void WaitMessage();
PLATFORM_API BOOL InSendMessage();
PLATFORM_API void ReplyMessage(LRESULT result);
PLATFORM_API DWORD GetMessagePos(); // screen x in the low word, y in the high word
PLATFORM_API LONG GetMessageTime();
PLATFORM_API DWORD GetQueueStatus(UINT flags);
PLATFORM_API BOOL SetMessageQueue(int size);
PLATFORM_API DWORD GetTickCount();
PLATFORM_API DWORD GetCurrentTime();

// Painting
PLATFORM_API void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
PLATFORM_API void InvalidateRgn(HWND window, HRGN region, BOOL erase);
PLATFORM_API void ValidateRect(HWND window, const RECT* rect);
PLATFORM_API void ValidateRgn(HWND window, HRGN region);
PLATFORM_API void UpdateWindow(HWND window);
PLATFORM_API BOOL RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags);
PLATFORM_API BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
PLATFORM_API int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
PLATFORM_API HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
PLATFORM_API void EndPaint(HWND window, const PAINTSTRUCT* paint);

// Window device contexts. GetDC(NULL) draws on the whole screen.
PLATFORM_API HDC GetDC(HWND window);
PLATFORM_API HDC GetWindowDC(HWND window);
PLATFORM_API int ReleaseDC(HWND window, HDC dc);
PLATFORM_API HWND WindowFromDC(HDC dc);

// Metrics and colours
PLATFORM_API int GetSystemMetrics(int index);
PLATFORM_API COLORREF GetSysColor(int index);
// Changing colours tells every top-level window (WM_SYSCOLORCHANGE) and
// repaints the screen.
PLATFORM_API void SetSysColors(int count, const int* indexes, const COLORREF* colours);
// The system's brush of a colour, owned by the system: valid until that
// colour changes. Filling calls also take the colour's index + 1 as a brush.
PLATFORM_API HBRUSH GetSysColorBrush(int index);

// Rectangles
PLATFORM_API void SetRect(RECT* rect, int left, int top, int right, int bottom);
PLATFORM_API void SetRectEmpty(RECT* rect);
PLATFORM_API void CopyRect(RECT* to, const RECT* from);
PLATFORM_API BOOL IsRectEmpty(const RECT* rect);
PLATFORM_API BOOL PtInRect(const RECT* rect, POINT point);
PLATFORM_API void OffsetRect(RECT* rect, int dx, int dy);
PLATFORM_API void InflateRect(RECT* rect, int dx, int dy);
PLATFORM_API BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b);
PLATFORM_API BOOL UnionRect(RECT* result, const RECT* a, const RECT* b);
PLATFORM_API BOOL SubtractRect(RECT* result, const RECT* a, const RECT* b);
PLATFORM_API BOOL EqualRect(const RECT* a, const RECT* b);
