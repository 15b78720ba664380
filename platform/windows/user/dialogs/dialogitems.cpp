// The dialog manager's calls on controls by id, and the orders of Tab and
// of the arrows within a group.
#include "windowmanager/window.h"

#include "win/user.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

using namespace user;

namespace {

// Gives the dialog's children in the order ChildHandles returns them, which is the order Tab and
// the arrow keys walk, or an empty list when the window manager has no record of the dialog.
std::vector<HWND> Controls(HWND dialog)
{
    Window* window = WindowManager::Get().Find(dialog);
    return window ? ChildHandles(*window) : std::vector<HWND>{};
}

DWORD StyleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
}

bool CanTakeFocus(HWND window)
{
    return IsWindowVisible(window) && IsWindowEnabled(window);
}

// Walks the controls from `control` forward or backward, wrapping round,
// and returns the first that `accepts`, or `control` when none does.
template <class Accepts>
HWND Walk(const std::vector<HWND>& controls, std::size_t from, bool previous, Accepts accepts)
{
    std::size_t count = controls.size();
    for (std::size_t step = 1; step <= count; ++step) {
        // Starting one step past `from` and wrapping, the control at `from` itself is tried last;
        // with 4 controls, from 1 and previous, the steps visit 0, 3, 2, 1. Callers must pass a
        // non-empty list and an index inside it.
        std::size_t at = previous ? (from + count - step) % count : (from + step) % count;
        if (accepts(controls[at]))
            return controls[at];
    }
    return controls[from];
}

std::size_t IndexOf(const std::vector<HWND>& controls, HWND control)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control)
            return i;
    }
    // The list's size stands for "not found", and callers test for it.
    return controls.size();
}

} // namespace

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing id answers 0 without sending anything.
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    SendDlgItemMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetDlgItemText(HWND dialog, int id, LPSTR text, int size)
{
    // Clearing the buffer first leaves an empty string when there is no control with that id.
    if (text && size > 0)
        *text = '\0';
    return static_cast<int>(
        SendDlgItemMessage(dialog, id, WM_GETTEXT, size > 0 ? size : 0, reinterpret_cast<LPARAM>(text)));
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    // Only the low 16 bits are shown: 0xFFFF prints as "-1" when signed, and 70000 prints as
    // "4464" when unsigned.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<WORD>(value)));
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    char buffer[64];
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    std::string_view text(buffer);
    // Only spaces are trimmed and one leading '+' is skipped; from_chars takes a leading '-', and
    // anything else left over (tabs, letters) gives 0 with translated still FALSE.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return 0;
    // An unsigned read of "-5" parses, then fails here because it is below 0.
    if (isSigned ? (value < -32768 || value > 32767) : (value < 0 || value > 65535))
        return 0;
    if (translated)
        *translated = TRUE;
    // A signed result is stored as a 16-bit word, so "-1" returns 0xFFFF.
    return static_cast<UINT>(isSigned ? static_cast<WORD>(static_cast<std::int16_t>(value)) : value);
}

void CheckDlgButton(HWND dialog, int id, UINT check)
{
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

void CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (HWND control : Controls(dialog)) {
        int id = GetDlgCtrlID(control);
        // Controls outside [first, last] are untouched; when `check` lies outside the range, every
        // control in it is unchecked.
        if (id >= first && id <= last)
            SendMessage(control, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = Controls(dialog);
    if (controls.empty())
        return HWND();
    std::size_t from = IndexOf(controls, control);
    // When the control is not found, including a null one, the walk starts at the far edge so that
    // its first step lands on the first control going forward or on the last going back.
    if (from == controls.size())
        from = previous ? 0 : controls.size() - 1; // from the edge: the first (or last) tab stop
    auto accepts = [](HWND window) { return (StyleOf(window) & WS_TABSTOP) && CanTakeFocus(window); };
    HWND next = Walk(controls, from, previous != 0, accepts);
    // Walk returns its starting control when nothing else qualifies, so the result is checked
    // again and null means there is no tab stop.
    return accepts(next) ? next : HWND();
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = Controls(dialog);
    std::size_t at = IndexOf(controls, control);
    if (at == controls.size())
        return HWND();
    // The group runs from the nearest control with WS_GROUP at or before
    // this one up to the next that has it.
    std::size_t first = at;
    // Stopping at index 0 makes the first control start a group even without WS_GROUP.
    while (first > 0 && !(StyleOf(controls[first]) & WS_GROUP))
        --first;
    std::size_t end = at + 1;
    while (end < controls.size() && !(StyleOf(controls[end]) & WS_GROUP))
        ++end;
    std::vector<HWND> group(controls.begin() + static_cast<std::ptrdiff_t>(first),
                            controls.begin() + static_cast<std::ptrdiff_t>(end));
    // Returns the control itself when no other member can take the focus; DialogKey skips that
    // case by comparing against the focus.
    return Walk(group, at - first, previous != 0, CanTakeFocus);
}
