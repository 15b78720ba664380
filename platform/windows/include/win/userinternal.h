// What the display, the test harness and the class library need of the
// window manager beyond the documented calls: the program's clock, its
// metrics, what a message loop does when it would wait, and a way back to a
// program without windows.
#pragma once

#include "win/exports.h"
#include "win/userdefs.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace user::internal {

// The clock behind GetTickCount and message times: real milliseconds since
// the program started, or a virtual time set by the harness.
INTERNAL_API void SetVirtualTime(std::optional<DWORD> milliseconds);

// System metrics of the run (SM_CXSCREEN and SM_CYSCREEN follow the screen).
INTERNAL_API void SetSystemMetric(int index, int value);
// The screen size: the framebuffer is remade at this size and the desktop
// window follows.
INTERNAL_API void SetScreenSize(int width, int height);

// What GetMessage and WaitMessage do when nothing is queued, no window needs
// painting and the program would wait for input. The handler may queue
// input or messages and returns; when it returns without having queued
// anything, the loop asks again. Without a handler the program waits and
// reaps its finished children.
using WaitHandler = std::function<void()>;
INTERNAL_API WaitHandler SetWaitHandler(WaitHandler handler);

// Called at the start of every GetMessage, PeekMessage and WaitMessage,
// whatever their filter and whether they remove: where a display takes in
// what the host has for it, so a window never freezes while a long handler
// only peeks.
using PollHandler = std::function<void()>;
INTERNAL_API PollHandler SetPollHandler(PollHandler handler);

// Sources of events from outside the program (a socket, the host's window
// system). Every time a message loop looks for messages it calls each
// source's `poll`, which must never wait; a loop that waits wakes as soon as
// a source's descriptor (when not -1) becomes readable. A source is not
// polled again while its own `poll` runs.
struct EventSource {
    int descriptor = -1;
    std::function<void()> poll;
};
INTERNAL_API int AddEventSource(EventSource source); // an id for RemoveEventSource
INTERNAL_API void RemoveEventSource(int id);
// The sources' descriptors, for a wait handler that waits on something else
// (a host's event queue) and must wake when one becomes readable too.
INTERNAL_API std::vector<int> EventDescriptors();
// Polls every source once, then waits up to `milliseconds` (real time) for
// a source's descriptor to become readable and polls again.
INTERNAL_API void WaitForEvents(int milliseconds);

// How long (real milliseconds) a message loop with nothing to do may wait
// for events: until the next timer or caret blink is due, else at most a
// second, the pace at which finished programs are collected and silent
// link connections dropped. While programs WinExec started run, or the
// clock is virtual (real time does not move it), a wait lasts 10 ms at most,
// as it does when a due timer is held back by a loop's filter.
INTERNAL_API int IdleWaitMilliseconds();

// Called once whenever the queue runs empty after messages were handled: the
// moment the display shows the framebuffer.
using PresentHandler = std::function<void()>;
INTERNAL_API PresentHandler SetPresentHandler(PresentHandler handler);

// Whether anything is waiting: posted messages, a quit, a window to paint.
INTERNAL_API bool HasPendingWork();

// Raw input, as the display or the harness gets it, into the one system
// queue: a mouse message (a move, a button's press or release; never a
// double click, which is made when the press is retrieved) at a screen
// point, or a key going down or up. Its time is the clock's now.
INTERNAL_API void QueueMouse(UINT message, POINT screen);
INTERNAL_API void QueueKey(BYTE key, bool down, WORD repeat = 1, BYTE scanCode = 0, bool extended = false);
// A key the host let go of because its keyboard went to another program:
// the key state lets it go in its turn, and no window hears of it, so a
// pressed Alt does not count as pressed alone to open a menu.
INTERNAL_API void QueueKeyLetGo(BYTE key);
// A key the host found held as its keyboard came to the program: the key
// state has it down, and no window hears of the press, so its release does
// not open a menu.
INTERNAL_API void QueueKeyFoundDown(BYTE key);
// The host's keyboard taken from the program for a moment (a window
// manager's own key pressed with Alt): an Alt held across it was not
// pressed alone.
INTERNAL_API void QueueKeyboardTaken();
// The key that types a character on the keyboard's layout, and whether it
// needs Shift; false for a character no key types.
INTERNAL_API bool KeyOfCharacter(char character, BYTE* key, bool* shift);
// A character as such (text a display received, Windows-1252), for the focus.
INTERNAL_API void QueueCharacter(BYTE character);
INTERNAL_API bool HasQueuedInput();
// The host window's close button: the active window is asked to close
// (WM_SYSCOMMAND SC_CLOSE, posted) as by its own close box, which does
// nothing on a disabled window; without an active window the first shown
// top-level window is asked, and a program without one is told to quit.
INTERNAL_API void CloseFromHost();
// The host's keyboard coming to the program's host window or leaving it:
// the active window's caption is drawn active only while the program has
// it, so that one caption on the host's desktop is.
INTERNAL_API void SetHostActive(bool active);
// Counts the requests for one of the program's top-level windows to be the
// active one (SetActiveWindow, BringWindowToTop, a window shown with the
// activation, also when another program asks): the host window comes to
// the front when the count changes.
INTERNAL_API unsigned ActivationRequests();

// When the next timer is due on the clock (now when one is due), if any.
INTERNAL_API std::optional<DWORD> NextTimerDue();

// The cursor the display shows (null while hidden), and which system cursor
// (32512 for the arrow ...) a handle is, or 0.
INTERNAL_API HCURSOR CurrentCursor();
INTERNAL_API int SystemCursorId(HCURSOR cursor);

// The host's clipboard, for text: what a program puts on the clipboard as
// CF_TEXT is published when it closes the clipboard, and text another host
// program copied since (fetch gives it once) replaces the clipboard's
// contents when a program next looks. Text is Windows-1252 with CR LF lines.
struct HostClipboardText {
    std::function<void(const std::string&)> publish;
    std::function<std::optional<std::string>()> fetch;
};
INTERNAL_API void SetHostClipboardText(HostClipboardText host);

// Every window of the program, parents before children, each level from top
// to bottom of the z-order; the desktop not included.
INTERNAL_API std::vector<HWND> AllWindows();

// The window manager keeps each window's visible region from one use to the
// next. For tests: works out every region kept so far afresh and names each
// that differs (none, when every change forgot what it affected), and makes
// every window keep all its regions now.
INTERNAL_API std::vector<std::string> StaleVisibleRegions();
INTERNAL_API void KeepAllVisibleRegions();
// With false, every region is worked out afresh each time it is needed, the
// reference that keeping them must agree with.
INTERNAL_API void KeepVisibleRegions(bool keep);

// Destroys every window, empties the queue, forgets the quit and the classes
// registered: the program as it was before its first window.
INTERNAL_API void Reset();

// A cursor of a module's resources (LoadCursor with an instance).
INTERNAL_API HCURSOR LoadModuleCursor(HINSTANCE instance, LPCSTR name);

// What a module's cursor shows: its hot spot, and its masks as rows from the
// top, (width + 7) / 8 bytes each, the leftmost pixel in the high bit. Where
// the AND bit is clear the pixel is black, or white when its XOR bit is set;
// where it is set the screen shows through, inverted when the XOR bit is set.
struct CursorPicture {
    int hotX = 0, hotY = 0;
    int width = 0, height = 0;
    std::vector<BYTE> andMask;
    std::vector<BYTE> xorMask;
};
// Null for a system cursor, or a handle that is no module's cursor.
INTERNAL_API std::optional<CursorPicture> ModuleCursorPicture(HCURSOR cursor);

} // namespace user::internal
