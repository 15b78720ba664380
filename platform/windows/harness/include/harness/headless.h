// A headless program under test: the test process itself, with its own
// drives and link directory (its entry there open while the object lives;
// every program it starts ends when the object goes, or with the process), a screen of a chosen size and
// metrics, a virtual clock, input queued ahead for whichever loop retrieves it, script steps run when a loop
// would wait, message boxes answered by script, and a window manager without windows again when the object
// goes.
//
//     harness::HeadlessProgram program({.width = 640, .height = 480});
//     HWND frame = CreateWindow(...);
//     program.PumpUntilIdle();
//     EXPECT_TRUE(program.State(frame).visible);
#pragma once

#include "harness/drives.h"

#include "win/menu.h"
#include "win/messagebox.h"
#include "win/user.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

struct ScreenOptions {
    int width = 1024;
    int height = 768;
    int logicalPixelsPerInch = 96;
    int systemFontWidth = 7; // the system font's cell
    int systemFontHeight = 16;
    std::map<int, int> metrics; // SM_* index to value
    std::string fixtures;       // host directory copied to drive T:, or empty
};

// What a test reads of a window.
struct WindowState {
    std::string className;
    std::string text;
    RECT window{}; // screen coordinates
    RECT client{}; // client coordinates
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent;
    bool visible = false;
    bool enabled = false;
    bool iconic = false;
    bool zoomed = false;
};

class HeadlessProgram {
public:
    explicit HeadlessProgram(ScreenOptions options = {});
    ~HeadlessProgram();
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    TestDrives& Drives() { return m_drives; }
    const std::string& LinkDirectory() const { return m_linkDirectory; }

    // Messages, as a program's own code would send and post them.
    LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Retrieves and dispatches until nothing is queued and no window needs
    // painting; returns how many messages it dispatched. A program that does
    // not settle within `limit` messages fails the test. A quit on the way
    // is kept: QuitCode() tells it.
    int PumpUntilIdle(int limit = 10000);
    std::optional<int> QuitCode() const { return m_quitCode; }
    // Pumps, and waits in real time for events from outside (other
    // programs), until `done` holds; false when it does not within the limit.
    bool PumpUntil(const std::function<bool()>& done, int realMilliseconds = 10000);

    // The virtual clock of message times, timers and double clicks.
    void AdvanceClock(DWORD milliseconds);
    // Lets time pass: the clock stops at every timer due on the way and the
    // program is pumped there, then at the end.
    void RunFor(DWORD milliseconds);

    // Input, queued raw as a user would give it, at the clock's now: it is
    // routed only when a loop (the test's own or any nested one) retrieves
    // it. Points are screen coordinates; a button is VK_LBUTTON, VK_RBUTTON
    // or VK_MBUTTON.
    void MouseMove(int x, int y);
    void MouseDown(int x, int y, int button = VK_LBUTTON);
    void MouseUp(int x, int y, int button = VK_LBUTTON);
    void Click(int x, int y, int button = VK_LBUTTON);
    void KeyDown(int key);
    void KeyUp(int key);
    void Key(int key); // down and up
    // Keys that type the text (ASCII on a US layout; '\n' is Enter), with
    // Shift where a character needs it; a character no key types (one above
    // 127, in Windows-1252) arrives as a display's text input brings it, a
    // character for the focus.
    void TypeText(std::string_view text);
    // Text (Windows-1252) put on the clipboard as another program copies
    // it, for a paste to take.
    void PutOnClipboard(std::string_view text);
    // The text put on the clipboard and pasted into the focus with Ctrl+V.
    void PasteText(std::string_view text);
    // The host window's close button pressed, as the display takes it.
    void CloseHost();

    // Script steps, each run once, in the order given, when a message loop
    // would wait for input: a window step when a visible window of that
    // class or caption (case ignored) is there, an idle step at once. A loop
    // that waits with no step ready lets the clock run to the next timer;
    // with none, the test fails and the program is told to quit.
    void WhenWindowAppears(std::string_view classOrCaption, std::function<void(HWND)> step);
    // A window step for the first visible window that `matches`.
    void WhenWindowAppears(std::function<bool(HWND)> matches, std::function<void(HWND)> step);
    void WhenIdle(std::function<void()> step);

    // Windows by class name, child id or text (case ignored), searched
    // depth first from the top-level windows, or within `under`.
    HWND FindByClass(std::string_view className, HWND under = {}) const;
    HWND FindById(HWND parent, int id) const;
    HWND FindByText(std::string_view text, HWND under = {}) const;
    WindowState State(HWND window) const;

    // Message boxes: each box, once its loop has nothing to do, takes the next
    // scripted answer whose text is part of the box's text. A box without one
    // is left to the script steps (a WM_COMMAND with one of its buttons
    // answers it); with no step left it fails the test with its text.
    void AnswerMessageBox(std::string_view textContains, int button);
    const std::vector<messagebox::Request>& MessageBoxesShown() const { return m_boxesShown; }

    // Menus: each menu loop (a menu bar, a system menu, a tracked pop-up),
    // once it has nothing to do, takes the next scripted item: the item of
    // that text (without its '&' and accelerator, case ignored) is chosen,
    // its pop-ups opening on the way; an empty text closes the menu. A loop
    // without one is left to the script steps; with none left it fails the
    // test and closes. A scripted item that is not there or is disabled
    // fails the test.
    void ChooseMenuItem(std::string_view text);

    // The framebuffer as it is, whole or the part under a window, as PNG.
    bool Snapshot(const std::string& hostPath, HWND window = {}) const;
    // The same with the pointer drawn where the mouse is, as the display
    // shows it over the framebuffer: the cursor the program shows, a
    // module's or one of the system's.
    bool SnapshotWithPointer(const std::string& hostPath, HWND window = {}) const;
    // One pixel of the framebuffer as a COLORREF.
    COLORREF PixelAt(int x, int y) const;
    // The framebuffer's pixels in a box of the screen, row by row.
    std::vector<COLORREF> PixelsIn(const RECT& box) const;

private:
    static void ApplyScreen(const ScreenOptions& options);
    int AnswerBox(const messagebox::Request& request);
    bool AnswerMenu(const menus::Request& request);
    void OnWait();
    bool RunReadyStep();
    void QueueButton(int x, int y, int button, bool down);
    HWND FindWhere(HWND under, const std::function<bool(HWND)>& matches) const;

    struct Answer {
        std::string textContains;
        int button;
    };
    ScreenOptions m_previousScreen; // what the program had before, given back at the end
    TestDrives m_drives;
    std::string m_linkDirectory;
    std::string m_previousLinkDirectory;
    bool m_hadLinkDirectory = false;
    DWORD m_clock = 0;
    std::optional<int> m_quitCode;
    std::deque<Answer> m_answers;
    struct Step {
        std::string window; // empty: an idle step, unless `matches` is given
        std::function<void(HWND)> run;
        std::function<bool(HWND)> matches;
    };
    std::deque<Step> m_steps;
    std::vector<messagebox::Request> m_boxesShown;
    messagebox::Handler m_previousBoxHandler;
    std::deque<std::string> m_menuChoices;
    menus::Handler m_previousMenuHandler;
};

} // namespace harness
