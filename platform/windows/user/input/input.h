// What the queue asks of input and timers (input.cpp, timers.cpp).
#pragma once

#include "windowmanager/window.h"

namespace user {

// The next raw input that routes to a message within the filter and range,
// routed now by capture, focus and hit test. Removing it moves the key state
// and the cursor and sends WM_MOUSEACTIVATE and WM_SETCURSOR on the way.
bool RetrieveInput(MSG* out, Window* filter, UINT first, UINT last, bool remove);
bool HasRawInput();
void ResetInput();
// The window is going: capture and its timers go with it.
void InputLeaves(Window& window);
// Alt (or F10) pressed and released with nothing else between opens the
// menu bar: the default handling of system keys starts and ends the press,
// and anything else meanwhile breaks it: another key retrieved (whoever
// handles it), a mouse button pressed, the focus or the active window
// changing, the host's keyboard leaving, coming or taken for a moment.
void SetMenuKeyAlone(bool alone);
bool MenuKeyAlone();

// A WM_TIMER of a timer that is due, within the filter and range.
bool RetrieveTimer(MSG* out, Window* filter, UINT first, UINT last, bool remove);
void ResetTimers();
void TimersLeave(HWND window);
// Calls the procedure of a WM_TIMER that names one; false when it names none.
bool DispatchTimerProcedure(const MSG& message);

// The caret (caret.cpp): it changes when its blink time has passed; it goes
// with its window.
void BlinkCaretIfDue();
// When the shown caret next changes on the clock; nothing while none shows.
std::optional<DWORD> NextCaretBlink();
void CaretLeaves(HWND window);
void ResetCaret();
// The window the caret belongs to, or null when there is none.
HWND CaretWindow();

// Shows the screen and waits once for input (or lets the wait handler act).
void WaitOnce();
// Shows the screen at once: what a window painted outside a message loop
// (a splash, a progress text during a long load) is seen while it stands.
void PresentNow();
// Shows the screen when the queue next runs dry: what a window drew through
// its context outside painting (a status window's report during a long run
// whose loop retrieves nothing) is seen.
void PresentWhenDry();

// The character a key makes, or 0 (keyboard.cpp).
BYTE CharacterOfKey(int key, bool shift, bool control, bool capsLock);

// Whether a message is within a retrieval's range (0, 0: every message).
inline bool InRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Whether a message for `target` passes a window filter.
bool PassesFilter(HWND target, Window* filter);

// Posts a message another program asked for through the link: it waits in
// the queue while a modal loop runs, and replaces one from outside still
// waiting for the same window and number (queue.cpp). FALSE when the
// window is not there.
BOOL PostFromOutside(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace user
