// Edit controls: single-line and multi-line text fields with a selection
// and a caret, edited by the keyboard and the mouse, with one level of undo
// and the clipboard. The parent hears EN_UPDATE before a change is shown and
// EN_CHANGE after, EN_MAXTEXT when text did not fit, EN_ERRSPACE when the
// heap had no room, and EN_SETFOCUS and EN_KILLFOCUS.
#include "controls/edit.h"
#include "win/gdiinternal.h"

#include "input/input.h"

#include "win/clipboard.h"
#include "win/exports.h"
#include "win/memory.h"
#include "win/scrollcalls.h"
#include "win/text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

namespace user::controls {

namespace {

using EditPointer = std::shared_ptr<EditState>;

// The registry of live edits is keyed by the window handle's value. It is heap-allocated and never
// destroyed, so lookups stay valid even while other statics are being torn down.
std::unordered_map<WORD, EditPointer>& Edits()
{
    static auto* edits = new std::unordered_map<WORD, EditPointer>;
    return *edits;
}

// Returns a shared owner, so the state outlives its erasure from the map in WM_NCDESTROY while the
// current message is still being handled.
EditPointer Find(HWND window)
{
    auto found = Edits().find(window.value());
    return found != Edits().end() ? found->second : nullptr;
}

// Whether the edit is still there after something that may have destroyed it.
bool Alive(const EditState& edit)
{
    // Both checks are needed: the flag is set in WM_NCDESTROY, and IsWindow catches a window that
    // a notification handler destroyed.
    return !edit.destroyed && IsWindow(edit.window);
}

bool IsBlank(char c)
{
    // A blank is a space, a tab, CR or LF. Word moves and double-click selection split the text at
    // these.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool ShiftHeld()
{
    // GetKeyState is negative while the key is down, because its high bit is set.
    return GetKeyState(VK_SHIFT) < 0;
}

bool ControlHeld()
{
    return GetKeyState(VK_CONTROL) < 0;
}

bool ReadOnly(const EditState& edit)
{
    return (edit.Style() & ES_READONLY) != 0;
}

// The format rectangle is the client area less a one-pixel margin. The vertical margin applies
// only when the client is at least a line plus two pixels tall: with a lineHeight of 16, the
// client needs 18 pixels.
void SetFormatFromClient(EditState& edit)
{
    RECT client;
    GetClientRect(edit.window, &client);
    edit.format = client;
    if (client.bottom - client.top >= edit.lineHeight + 2)
        InflateRect(&edit.format, -1, -1);
    else
        InflateRect(&edit.format, -1, 0);
}

void PlaceCaret(EditState& edit)
{
    // Only the edit that owns the caret moves it; an edit without the focus has no caret to place.
    if (CaretWindow() != edit.window)
        return;
    EditMeasure measure(edit);
    POINT point = PointOf(edit, measure, edit.caret);
    SetCaretPos(point.x, point.y);
}

// A window's own scroll bars give where the view goes in hundredths of the
// way, as the system's edit kept them.
constexpr int ThumbRange = 100;

// This is the highest value firstLine may take: one less than the line count, and never below
// zero.
int LastFirstLine(const EditState& edit)
{
    return std::max(0, static_cast<int>(edit.lines.size()) - 1);
}

// The horizontal scroll limit is the widest laid-out line minus the format width. A widest line of
// 300 in a 200-pixel format gives 100; when every line fits, the limit is 0.
int LastOffset(const EditState& edit)
{
    EditMeasure measure(edit);
    int widest = 0;
    for (const EditLine& line : edit.lines)
        widest = std::max(widest,
                          measure.Width(std::string_view(edit.text.Text()).substr(line.start, line.length)));
    return std::max(0, widest - (edit.format.right - edit.format.left));
}

void ShowScrollPositions(EditState& edit)
{
    DWORD style = edit.Style();
    if (style & WS_VSCROLL) {
        int last = LastFirstLine(edit);
        int position = last ? MulDiv(edit.firstLine, ThumbRange, last) : 0;
        // The position is set only when it differs, which avoids repainting the scroll bar
        // needlessly.
        if (GetScrollPos(edit.window, SB_VERT) != position)
            SetScrollPos(edit.window, SB_VERT, position, TRUE);
    }
    if (style & WS_HSCROLL) {
        int last = LastOffset(edit);
        // The result is capped at ThumbRange for the case where xOffset lies past the current
        // limit.
        int position = last ? std::min(MulDiv(edit.xOffset, ThumbRange, last), ThumbRange) : 0;
        if (GetScrollPos(edit.window, SB_HORZ) != position)
            SetScrollPos(edit.window, SB_HORZ, position, TRUE);
    }
}

void Redraw(EditState& edit)
{
    // The whole client area is invalidated without erasing, because WM_ERASEBKGND is answered as
    // done and the painting covers the background.
    InvalidateRect(edit.window, nullptr, FALSE);
    PlaceCaret(edit);
    ShowScrollPositions(edit);
}

// A position that does not fall between the two characters of a line break.
std::size_t Valid(const EditState& edit, std::size_t position)
{
    // The position is clamped to the text length, and a position between CR and LF is pulled back
    // to before the CR. In the text a, CR, LF, b, position 2 becomes 1.
    const std::string& text = edit.text.Text();
    position = std::min(position, text.size());
    if (position > 0 && position < text.size() && text[position - 1] == '\r' && text[position] == '\n')
        --position;
    return position;
}

std::size_t Previous(const EditState& edit, std::size_t position)
{
    const std::string& text = edit.text.Text();
    if (position == 0)
        return 0;
    // A CR LF pair is stepped over as one unit: in a, CR, LF, b, moving back from 3 lands on 1.
    if (position >= 2 && text.compare(position - 2, 2, "\r\n") == 0)
        return position - 2;
    return position - 1;
}

std::size_t Next(const EditState& edit, std::size_t position)
{
    const std::string& text = edit.text.Text();
    if (position >= text.size())
        return text.size();
    // A CR LF pair counts as one step forward: in a, CR, LF, b, moving forward from 1 lands on 3.
    if (text.compare(position, 2, "\r\n") == 0)
        return position + 2;
    return position + 1;
}

std::size_t WordLeft(const EditState& edit, std::size_t position)
{
    const std::string& text = edit.text.Text();
    // The loop skips the blanks before the position, then the word before them, landing on that
    // word's start. In "ab  cd", moving back from 4 lands on 0.
    while (position > 0 && IsBlank(text[position - 1]))
        --position;
    while (position > 0 && !IsBlank(text[position - 1]))
        --position;
    return position;
}

std::size_t WordRight(const EditState& edit, std::size_t position)
{
    const std::string& text = edit.text.Text();
    // The loop skips the rest of the current word, then the blanks after it, landing on the next
    // word's start. In "ab  cd", moving forward from 0 lands on 4.
    while (position < text.size() && !IsBlank(text[position]))
        ++position;
    while (position < text.size() && IsBlank(text[position]))
        ++position;
    return position;
}

void Select(EditState& edit, std::size_t anchor, std::size_t caret, bool scroll = true)
{
    // Both ends are validated so that neither splits a line break. Passing scroll as false leaves
    // the view where it is, which is how EM_SETSEL behaves with a nonzero wParam.
    edit.anchor = Valid(edit, anchor);
    edit.caret = Valid(edit, caret);
    if (scroll)
        ScrollToCaret(edit);
    Redraw(edit);
}

void MoveCaret(EditState& edit, std::size_t position, bool extend)
{
    // Extending the selection keeps the anchor and moves only the caret; otherwise both ends
    // collapse to the new position.
    Select(edit, extend ? edit.anchor : position, position);
}

// The text and the view changed: lay out again, then EN_UPDATE, the new
// text shown, EN_CHANGE.
void Changed(EditState& edit, bool notify)
{
    LayOut(edit);
    ScrollToCaret(edit);
    if (notify) {
        NotifyParent(edit.window, EN_UPDATE);
        // The parent may destroy the edit while handling EN_UPDATE, so the code stops before
        // touching the window again.
        if (!Alive(edit))
            return;
    }
    Redraw(edit);
    // UpdateWindow paints at once, so the new text is on screen before EN_CHANGE goes out.
    UpdateWindow(edit.window);
    if (notify && Alive(edit))
        NotifyParent(edit.window, EN_CHANGE);
}

// Typing extends the last change when it continues it: characters typed
// after the last typed, Backspace over them, or over more text before.
bool ContinuesTyping(EditUndo& undo, std::size_t start, std::size_t end, const std::string& deleted,
                     std::size_t inserted)
{
    // Only a valid record that came from typing can be extended.
    if (!undo.valid || !undo.typing)
        return false;
    // insertedEnd is where the last typed run ends: typing "ab" at 10 gives position 10,
    // insertedLength 2, and an end of 12.
    std::size_t insertedEnd = undo.position + undo.insertedLength;
    // A character typed at 12 then grows the run to a length of 3.
    if (deleted.empty() && start == insertedEnd) {
        undo.insertedLength += inserted;
        return true;
    }
    // Typing over a selection, which both deletes and inserts, never continues a run.
    if (inserted != 0)
        return false;
    // Backspace at the run's end that stays within the run shrinks it. Erasing [11,12) from a run
    // of 2 leaves a length of 1.
    if (end == insertedEnd && end - start <= undo.insertedLength && undo.insertedLength > 0) {
        undo.insertedLength -= end - start;
        return true;
    }
    // Once the run is erased away, Backspace further back puts the erased text in front of what
    // was saved and moves the start back, so one undo restores it all.
    if (undo.insertedLength == 0 && end == undo.position) {
        undo.deleted.insert(0, deleted);
        undo.position = start;
        return true;
    }
    // Delete at the run's start adds the erased text after what was already saved.
    if (undo.insertedLength == 0 && start == undo.position) {
        undo.deleted += deleted;
        return true;
    }
    return false;
}

enum class Kind { Typed, Edited };

// How much of `with` fits in place of [start, end): the text limit, and a
// single-line edit without automatic scrolling holds what its width shows.
bool Fit(EditState& edit, std::size_t start, std::size_t end, std::string& with)
{
    // room is what the limit leaves once the replaced range is gone. With a limit of 10 and a
    // length of 8, replacing 2 characters leaves a room of 4.
    std::size_t kept = edit.text.Length() - (end - start);
    std::size_t room = kept < edit.limit ? edit.limit - kept : 0;
    bool cut = with.size() > room;
    if (cut)
        with.resize(room);
    // The width check applies only to a single-line edit that may not scroll sideways. There, the
    // whole resulting line must fit inside the format's width.
    if (!edit.Multiline() && !(edit.Style() & ES_AUTOHSCROLL) && !with.empty()) {
        EditMeasure measure(edit);
        const std::string& text = edit.text.Text();
        int width = edit.format.right - edit.format.left;
        auto fits = [&](std::size_t length) {
            return measure.Width(text.substr(0, start) + with.substr(0, length) + text.substr(end)) <= width;
        };
        if (!fits(with.size())) {
            // A binary search finds the longest prefix of `with` whose result still fits. high
            // starts one below the full size, which is already known not to fit, and middle rounds
            // up so that low always advances.
            std::size_t low = 0, high = with.size() - 1; // the longest part that fits
            while (low < high) {
                std::size_t middle = (low + high + 1) / 2;
                if (fits(middle))
                    low = middle;
                else
                    high = middle - 1;
            }
            with.resize(low);
            cut = true;
        }
    }
    // When a cut ends on a CR, the CR is dropped too: a cut that would leave "x" and a CR gives
    // just "x".
    if (cut && !with.empty() && with.back() == '\r')
        with.pop_back(); // never half a line break
    // Returns true only when nothing was cut. Change still inserts the shortened text after
    // sending EN_MAXTEXT.
    return !cut;
}

// Replaces [start, end) with `with`, the caret after it; false when nothing changed.
bool Change(EditState& edit, std::size_t start, std::size_t end, std::string with, Kind kind)
{
    if (!Fit(edit, start, end, with)) {
        NotifyParent(edit.window, EN_MAXTEXT);
        // The shortened text is still inserted; only the destruction of the edit, or a range now
        // past the text's end, abandons it.
        if (!Alive(edit) || end > edit.text.Length()) // the parent changed the text meanwhile
            return false;
    }
    // Replacing an empty range with nothing is no change and leaves the undo record alone. This
    // case is also reached when Fit cut the whole insertion away.
    if (with.empty() && start == end)
        return false;
    // The deleted text is saved before replacing, both for undo and to put back if the lines
    // overflow.
    std::string deleted = edit.text.Text().substr(start, end - start);
    std::size_t linesBefore = edit.lines.size();
    // If Replace fails, the parent hears EN_ERRSPACE and the change is dropped with the undo
    // record untouched.
    if (!edit.text.Replace(start, end, with)) {
        NotifyParent(edit.window, EN_ERRSPACE);
        return false;
    }
    // Without automatic vertical scrolling a multi-line edit holds the lines it shows.
    if (edit.Multiline() && !(edit.Style() & ES_AUTOVSCROLL)) {
        LayOut(edit);
        // The change is rolled back only when it added lines and the count now exceeds what the
        // view shows. A change that keeps or reduces the line count stays, even if the text runs
        // past the bottom.
        if (edit.lines.size() > linesBefore && static_cast<int>(edit.lines.size()) > VisibleLines(edit)) {
            edit.text.Replace(start, start + with.size(), deleted); // its block already held the longer text
            LayOut(edit);
            NotifyParent(edit.window, EN_MAXTEXT);
            return false;
        }
    }
    // An edit, or typing that breaks the run, starts a fresh undo record. Continued typing has
    // already been merged in place by ContinuesTyping.
    if (kind != Kind::Typed || !ContinuesTyping(edit.undo, start, end, deleted, with.size()))
        edit.undo = EditUndo{true, start, with.size(), deleted, kind == Kind::Typed};
    // The caret and the anchor both go after the inserted text, which leaves no selection.
    edit.anchor = edit.caret = start + with.size();
    edit.modified = true;
    Changed(edit, true);
    return true;
}

bool ReplaceSelection(EditState& edit, std::string with, Kind kind)
{
    return Change(edit, edit.SelectionStart(), edit.SelectionEnd(), std::move(with), kind);
}

bool Undo(EditState& edit)
{
    if (!edit.undo.valid)
        return false;
    EditUndo undo = edit.undo;
    // The inserted span is clamped to the current length in case the text has shrunk since; the
    // undo then replaces that span with the deleted text.
    std::size_t end = std::min(undo.position + undo.insertedLength, edit.text.Length());
    std::size_t start = std::min(undo.position, end);
    std::string inserted = edit.text.Text().substr(start, end - start);
    if (!edit.text.Replace(start, end, undo.deleted)) {
        NotifyParent(edit.window, EN_ERRSPACE);
        return false;
    }
    // Undoing again puts the change back.
    edit.undo = EditUndo{true, start, undo.deleted.size(), inserted, false};
    // The restored text comes back selected.
    edit.anchor = start;
    edit.caret = start + undo.deleted.size();
    edit.modified = true;
    Changed(edit, true);
    return true;
}

std::string Converted(const EditState& edit, std::string text)
{
    DWORD style = edit.Style();
    for (char& c : text) {
        // Uppercase wins when both ES_UPPERCASE and ES_LOWERCASE are set.
        if (style & ES_UPPERCASE)
            c = text1252::Upper(c);
        else if (style & ES_LOWERCASE)
            c = text1252::Lower(c);
    }
    return text;
}

void Copy(EditState& edit)
{
    std::size_t start = edit.SelectionStart(), end = edit.SelectionEnd();
    // Nothing happens for an empty selection, and the clipboard is not emptied in that case.
    if (start == end || !OpenClipboard(edit.window))
        return;
    EmptyClipboard();
    // The block has one extra byte for the terminator, so a 5-character selection allocates 6.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(end - start + 1))) {
        if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
            std::memcpy(bytes, edit.text.Text().data() + start, end - start);
            bytes[end - start] = '\0';
            GlobalUnlock(block);
            // After SetClipboardData the block is not freed here; it is freed only on the path
            // where locking failed.
            SetClipboardData(CF_TEXT, HANDLE(block.value()));
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

void Clear(EditState& edit)
{
    if (!ReadOnly(edit) && edit.SelectionStart() != edit.SelectionEnd())
        ReplaceSelection(edit, "", Kind::Edited);
}

void Paste(EditState& edit)
{
    if (ReadOnly(edit) || !OpenClipboard(edit.window))
        return;
    std::string text;
    HGLOBAL block(static_cast<WORD>(GetClipboardData(CF_TEXT).value()));
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
        // strnlen is bounded by the block's size, so text without a terminator stops at the
        // block's end.
        text.assign(bytes, strnlen(bytes, GlobalSize(block)));
        GlobalUnlock(block);
    }
    CloseClipboard();
    if (!edit.Multiline()) {
        // A single-line edit keeps only the first line, dropping everything from the first CR or
        // LF on. "ab", CR, LF, "cd" pastes as "ab".
        text.resize(std::min(text.find('\r'), text.find('\n')) == std::string::npos
                        ? text.size()
                        : std::min(text.find('\r'), text.find('\n')));
    } else {
        // A multi-line edit turns each bare LF into CR LF, so every break is the pair that
        // Previous, Next and Valid step over as one. "a", LF, "b" becomes "a", CR, LF, "b".
        std::string lines;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                lines += '\r';
            lines += text[i];
        }
        text = std::move(lines);
    }
    // Pasted text goes through case conversion and counts as an edit, so it gets an undo record of
    // its own.
    if (!text.empty())
        ReplaceSelection(edit, Converted(edit, text), Kind::Edited);
}

// Backspace and Delete: the selection, else the character before or after the caret.
void Erase(EditState& edit, bool forward)
{
    // A read-only edit beeps instead of erasing.
    if (ReadOnly(edit)) {
        MessageBeep(0);
        return;
    }
    std::size_t start = edit.SelectionStart(), end = edit.SelectionEnd();
    if (start == end) {
        if (forward)
            end = Next(edit, end);
        else
            start = Previous(edit, start);
    }
    if (start != end)
        Change(edit, start, end, "",
               start == edit.SelectionStart() && end == edit.SelectionEnd() ? Kind::Edited : Kind::Typed);
}

void Type(EditState& edit, std::string text)
{
    if (ReadOnly(edit)) {
        MessageBeep(0);
        return;
    }
    ReplaceSelection(edit, Converted(edit, std::move(text)), Kind::Typed);
}

std::size_t LineEnd(const EditState& edit, std::size_t line)
{
    const EditLine& shown = edit.lines[line];
    std::size_t end = shown.start + shown.length;
    // A wrapped line ends before the blank it wrapped at.
    if (shown.breakLength == 0 && line + 1 < edit.lines.size() && shown.length > 0)
        --end;
    return end;
}

// Up and Down (and the page keys) keep the caret's horizontal place.
std::size_t VerticalMove(EditState& edit, int lines)
{
    EditMeasure measure(edit);
    int line = static_cast<int>(LineOf(edit, edit.caret));
    // The target line is clamped to the existing lines, so Down on the last line stays on it.
    int target = std::clamp(line + lines, 0, static_cast<int>(edit.lines.size()) - 1);
    POINT at = PointOf(edit, measure, edit.caret);
    // The caret's current x picks the position on the target line, which keeps its column across
    // lines of different lengths.
    return PositionInLine(edit, measure, static_cast<std::size_t>(target), at.x);
}

void KeyDown(EditState& edit, WPARAM key)
{
    bool shift = ShiftHeld(), control = ControlHeld();
    std::size_t caret = edit.caret;
    std::size_t line = LineOf(edit, caret);
    bool multiline = edit.Multiline();
    switch (key) {
    case VK_LEFT:
        MoveCaret(edit, control ? WordLeft(edit, caret) : Previous(edit, caret), shift);
        break;
    case VK_RIGHT:
        MoveCaret(edit, control ? WordRight(edit, caret) : Next(edit, caret), shift);
        break;
    case VK_UP:
    case VK_DOWN:
        if (multiline)
            MoveCaret(edit, VerticalMove(edit, key == VK_UP ? -1 : 1), shift);
        else
            MoveCaret(edit, key == VK_UP ? Previous(edit, caret) : Next(edit, caret), shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (multiline) {
            // A page is the number of visible lines. firstLine moves by the same page, clamped to
            // the lines, before MoveCaret scrolls to show the caret.
            int page = VisibleLines(edit) * (key == VK_PRIOR ? -1 : 1);
            std::size_t target = VerticalMove(edit, page);
            edit.firstLine = std::clamp(edit.firstLine + page, 0, static_cast<int>(edit.lines.size()) - 1);
            MoveCaret(edit, target, shift);
        }
        break;
    case VK_HOME:
        // Ctrl+Home goes to the start of the text, and Home to the start of the caret's line.
        MoveCaret(edit, control ? 0 : edit.lines[line].start, shift);
        break;
    case VK_END:
        MoveCaret(edit, control ? edit.text.Length() : LineEnd(edit, line), shift);
        break;
    case VK_DELETE:
        // Shift+Delete cuts, Shift+Insert pastes and Ctrl+Insert copies. Each sends its message,
        // so it takes the same path as a request from outside.
        if (shift)
            SendMessage(edit.window, WM_CUT, 0, 0);
        else
            Erase(edit, true);
        break;
    case VK_INSERT:
        if (shift)
            SendMessage(edit.window, WM_PASTE, 0, 0);
        else if (control)
            SendMessage(edit.window, WM_COPY, 0, 0);
        break;
    case VK_RETURN:
        // Ctrl+Enter starts a new line where Enter belongs to the dialog.
        if (multiline && control)
            Type(edit, "\r\n");
        break;
    case VK_TAB:
        if (multiline && control)
            Type(edit, "\t");
        break;
    default:
        break;
    }
}

void Character(EditState& edit, char c)
{
    switch (c) {
    case 3: // Ctrl+C
        SendMessage(edit.window, WM_COPY, 0, 0);
        return;
    case 0x16: // Ctrl+V
        SendMessage(edit.window, WM_PASTE, 0, 0);
        return;
    case 0x18: // Ctrl+X
        SendMessage(edit.window, WM_CUT, 0, 0);
        return;
    case '\b':
        Erase(edit, false);
        return;
    case '\t':
        if (edit.Multiline())
            Type(edit, "\t");
        return;
    case '\r':
        if (edit.Multiline())
            Type(edit, "\r\n");
        return;
    default:
        // Other control characters and DEL are ignored. Bytes from 0x80 up count as printable
        // because the character is read as unsigned.
        if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F)
            Type(edit, std::string(1, c));
        return;
    }
}

void MouseDown(EditState& edit, WPARAM keys, LPARAM lParam)
{
    if (!edit.focused) {
        SetFocus(edit.window);
        // Taking the focus runs WM_SETFOCUS and the EN_SETFOCUS notification. Either may destroy
        // the edit or move the focus elsewhere, and then the click is dropped.
        if (!Alive(edit) || GetFocus() != edit.window)
            return;
    }
    EditMeasure measure(edit);
    // lParam holds the client point of the click, which PositionAt turns into a text position.
    std::size_t position = PositionAt(edit, measure, MAKEPOINT(static_cast<std::uintptr_t>(lParam)));
    MoveCaret(edit, position, (keys & MK_SHIFT) != 0);
    // The button may have come up meanwhile (a message box shown as the
    // focus came here took the release): then there is nothing to drag.
    if (!(GetKeyState(VK_LBUTTON) & 0x8000))
        return;
    // Capture keeps WM_MOUSEMOVE arriving while the drag leaves the window.
    SetCapture(edit.window);
    edit.tracking = true;
}

void MouseMove(EditState& edit, LPARAM lParam)
{
    // A move extends the selection only while tracking and holding the capture. After a
    // double-click tracking is false, so moves do nothing.
    if (!edit.tracking || GetCapture() != edit.window)
        return;
    EditMeasure measure(edit);
    std::size_t position = PositionAt(edit, measure, MAKEPOINT(static_cast<std::uintptr_t>(lParam)));
    // A move that lands on the same position skips the reselect and the redraw.
    if (position != edit.caret)
        MoveCaret(edit, position, true);
}

void SelectWord(EditState& edit, LPARAM lParam)
{
    EditMeasure measure(edit);
    std::size_t position = PositionAt(edit, measure, MAKEPOINT(static_cast<std::uintptr_t>(lParam)));
    const std::string& text = edit.text.Text();
    std::size_t start = position, end = position;
    // Unlike WordLeft and WordRight, this stops at the blanks on both sides without skipping them.
    // In "ab cd", a double-click at 4 selects [3,5).
    while (start > 0 && !IsBlank(text[start - 1]))
        --start;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    Select(edit, start, end);
    // The capture is still taken, so the button release arrives here and releases it.
    SetCapture(edit.window);
    edit.tracking = false; // the word stays selected until the button is released
}

void GainFocus(EditState& edit)
{
    edit.focused = true;
    // The caret is one border wide and one line high. It is created anew on each gain of focus,
    // because the caret goes with the focus.
    CreateCaret(edit.window, HBITMAP(), GetSystemMetrics(SM_CXBORDER), edit.lineHeight);
    PlaceCaret(edit);
    ShowCaret(edit.window);
    // Without ES_NOHIDESEL the selection shows only while the edit is focused, so it is repainted
    // on both gaining and losing the focus.
    if (edit.anchor != edit.caret && !(edit.Style() & ES_NOHIDESEL))
        Redraw(edit);
    // The notification is sent last, since the parent's handler may move the focus again.
    NotifyParent(edit.window, EN_SETFOCUS);
}

void LoseFocus(EditState& edit)
{
    // An edit the focus passed on its way (given on by a handler before it
    // arrived) never had it: it has nothing to give up.
    if (!edit.focused)
        return;
    edit.focused = false;
    if (GetCapture() == edit.window)
        ReleaseCapture();
    edit.tracking = false;
    // The caret may already be another window's: a handler run on the way
    // to here (a message box) may have given the focus on.
    if (CaretWindow() == edit.window)
        DestroyCaret();
    if (edit.anchor != edit.caret && !(edit.Style() & ES_NOHIDESEL))
        InvalidateRect(edit.window, nullptr, FALSE);
    NotifyParent(edit.window, EN_KILLFOCUS);
}

UINT DialogCode(const EditState& edit, LPARAM lParam)
{
    // A single-line edit asks for characters and arrows only, which leaves Tab, Enter and Esc to
    // the dialog.
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!edit.Multiline())
        return code;
    // A multi-line edit takes every key but Tab, Esc and (unless it wants
    // it) Enter: those stay the dialog's, and Ctrl+Tab and Ctrl+Enter the edit's.
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // lParam is the MSG the dialog manager is asking about, and it may be null.
    if (message && message->message == WM_SYSCHAR)
        return code; // mnemonics stay the dialog's
    if (message && message->message == WM_KEYDOWN) {
        bool control = ControlHeld();
        if ((message->wParam == VK_TAB && !control) || message->wParam == VK_ESCAPE ||
            (message->wParam == VK_RETURN && !control && !(edit.Style() & ES_WANTRETURN)))
            return code;
    }
    return code | DLGC_WANTALLKEYS;
}

int Scroll(EditState& edit, int lines)
{
    if (!edit.Multiline())
        return 0;
    // The new first line is clamped to 0..lines-1, and the function returns how many lines
    // actually moved, negative upward. From firstLine 2, scrolling by -5 moves -2.
    int first = std::clamp(edit.firstLine + lines, 0, std::max(0, static_cast<int>(edit.lines.size()) - 1));
    int moved = first - edit.firstLine;
    if (moved != 0) {
        edit.firstLine = first;
        Redraw(edit);
    }
    return moved;
}

int ScrollByCode(EditState& edit, WPARAM code)
{
    switch (code) {
    case SB_LINEUP:
        return Scroll(edit, -1);
    case SB_LINEDOWN:
        return Scroll(edit, 1);
    case SB_PAGEUP:
        return Scroll(edit, -VisibleLines(edit));
    case SB_PAGEDOWN:
        return Scroll(edit, VisibleLines(edit));
    case SB_TOP:
        return Scroll(edit, -edit.firstLine);
    case SB_BOTTOM:
        // Scrolling by the full line count simply clamps to the last line.
        return Scroll(edit, static_cast<int>(edit.lines.size()));
    default:
        return 0;
    }
}

void ScrollSideways(EditState& edit, WPARAM code, int thumb)
{
    int width = edit.format.right - edit.format.left;
    int last = LastOffset(edit);
    switch (code) {
    case SB_LINELEFT:
    case SB_LINERIGHT:
    case SB_PAGELEFT:
    case SB_PAGERIGHT: {
        // A line step is half a line height, at least 1 pixel, and a page step is the format's
        // width. A lineHeight of 16 steps 8 pixels.
        int step = code == SB_LINELEFT || code == SB_LINERIGHT ? std::max(edit.lineHeight / 2, 1) : width;
        edit.xOffset += code == SB_LINELEFT || code == SB_PAGELEFT ? -step : step;
        break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb's 0..100 maps back to pixels: a thumb of 50 with a limit of 300 gives 150.
        edit.xOffset = MulDiv(thumb, last, ThumbRange);
        break;
    case SB_LEFT:
        edit.xOffset = 0;
        break;
    case SB_RIGHT:
        edit.xOffset = last;
        break;
    default:
        return;
    }
    // Every handled case ends clamped to 0..limit; unknown codes returned earlier, without a
    // redraw.
    edit.xOffset = std::clamp(edit.xOffset, 0, std::max(last, 0));
    Redraw(edit);
}

// A whole new text: the caret at its start, nothing to undo, unmodified,
// shown from its top left.
void StartOver(EditState& edit)
{
    edit.anchor = edit.caret = 0;
    // An empty EditUndo is not valid, so EM_CANUNDO answers false until the next change.
    edit.undo = EditUndo{};
    edit.modified = false;
    edit.firstLine = 0;
    edit.xOffset = 0;
}

// Resets everything but the font and the limit to a new text.
bool SetText(EditState& edit, const char* text)
{
    // A null text is treated as empty.
    std::string given = text ? text : "";
    // The whole text is replaced in place. On failure the old text and the rest of the state are
    // kept, and the parent hears EN_ERRSPACE.
    if (!edit.text.Replace(0, edit.text.Length(), given)) {
        NotifyParent(edit.window, EN_ERRSPACE);
        return false;
    }
    StartOver(edit);
    // EN_CHANGE only from single-line edits: a multi-line one tells no change of its whole text.
    LayOut(edit);
    NotifyParent(edit.window, EN_UPDATE);
    // Returns true even if the parent destroyed the edit, because the text was set.
    if (!Alive(edit))
        return true;
    Redraw(edit);
    UpdateWindow(edit.window);
    if (!edit.Multiline() && Alive(edit))
        NotifyParent(edit.window, EN_CHANGE);
    return true;
}

LRESULT LineLength(const EditState& edit, WPARAM wParam)
{
    // The position is read as a signed 16-bit value, so -1 (0xFFFF) selects the selection case.
    auto position = static_cast<std::int16_t>(LOWORD(wParam));
    if (position >= 0) {
        std::size_t line =
            LineOf(edit, std::min<std::size_t>(static_cast<std::size_t>(position), edit.text.Length()));
        // This is the length of the line that holds the character.
        return static_cast<LRESULT>(edit.lines[line].length);
    }
    // -1: the characters of the selection's lines that are not selected.
    std::size_t start = edit.SelectionStart(), end = edit.SelectionEnd();
    const EditLine& first = edit.lines[LineOf(edit, start)];
    const EditLine& last = edit.lines[LineOf(edit, end)];
    // For a selection 3..7 inside a single line that starts at 0 with a length of 10, the result
    // is 3 + 3 = 6.
    return static_cast<LRESULT>((start - first.start) +
                                (last.start + last.length - std::min(end, last.start + last.length)));
}

LRESULT GetLine(const EditState& edit, WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char*>(lParam);
    std::size_t line = edit.Multiline() ? LOWORD(wParam) : 0;
    if (!buffer || line >= edit.lines.size())
        return 0;
    WORD size = 0;
    // The buffer's first WORD gives its size. The copy then overwrites that WORD and adds no
    // terminator.
    std::memcpy(&size, buffer, sizeof size);
    const EditLine& shown = edit.lines[line];
    // At most the line's length is copied: a size of 4 with a 10-character line copies 4 and
    // returns 4.
    std::size_t count = std::min<std::size_t>(size, shown.length);
    std::memcpy(buffer, edit.text.Text().data() + shown.start, count);
    return static_cast<LRESULT>(count);
}

LRESULT SetSelection(EditState& edit, WPARAM wParam, LPARAM lParam)
{
    auto start = static_cast<std::int16_t>(LOWORD(lParam));
    // Both ends are read as signed 16-bit values. A start of -1 keeps just the caret, an end of -1
    // means the end of the text, and both ends clamp to the length.
    auto end = static_cast<std::int16_t>(HIWORD(lParam));
    std::size_t length = edit.text.Length();
    if (start < 0) { // no selection: the caret stays
        Select(edit, edit.caret, edit.caret, wParam == 0);
        return TRUE;
    }
    std::size_t to = end < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(end), length);
    // A zero wParam scrolls the caret into view; any other value leaves the view as it is.
    Select(edit, std::min<std::size_t>(static_cast<std::size_t>(start), length), to, wParam == 0);
    return TRUE;
}

// The window itself: its creation and end, its size, painting and font.
std::optional<LRESULT> WindowMessage(EditState& edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = edit.window;
    switch (message) {
    case WM_CREATE:
        // The format is first set from the client so that LayOut has a width. It is set again
        // afterwards because LayOut sets lineHeight, which decides the vertical margin.
        SetFormatFromClient(edit);
        LayOut(edit);
        SetFormatFromClient(edit); // with the font's line height
        if (edit.Style() & WS_VSCROLL)
            SetScrollRange(window, SB_VERT, 0, ThumbRange, FALSE);
        if (edit.Style() & WS_HSCROLL)
            SetScrollRange(window, SB_HORZ, 0, ThumbRange, FALSE);
        return 0;
    case WM_NCDESTROY:
        // The state is marked destroyed and its text freed before it leaves the map. EditProcedure
        // still holds a shared pointer, so the state lives to the end of this message.
        edit.destroyed = true;
        edit.text.Free();
        Edits().erase(window.value());
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SIZE:
        // A format set by EM_SETRECT survives resizing; otherwise the format follows the client
        // area.
        if (!edit.formatGiven)
            SetFormatFromClient(edit);
        LayOut(edit);
        ScrollToCaret(edit);
        Redraw(edit);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        bool ownsCaret = CaretWindow() == window;
        // Only the owner hides the caret while painting, and it shows the caret again afterwards.
        if (ownsCaret)
            HideCaret(window);
        Paint(edit, dc);
        if (ownsCaret)
            ShowCaret(window);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // painted with the text
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        // The font handle is the low word of wParam, and the low word of lParam asks for an
        // immediate redraw.
        edit.font = HFONT(static_cast<WORD>(wParam));
        // The text is laid out twice: once so lineHeight follows the new font before the format's
        // margin is chosen, then again with the new format.
        LayOut(edit);
        if (!edit.formatGiven)
            SetFormatFromClient(edit);
        LayOut(edit);
        ScrollToCaret(edit);
        // A focused edit gets a new caret that matches the new line height.
        if (CaretWindow() == window) {
            CreateCaret(window, HBITMAP(), GetSystemMetrics(SM_CXBORDER), edit.lineHeight);
            PlaceCaret(edit);
            ShowCaret(window);
        }
        if (LOWORD(lParam))
            Redraw(edit);
        return 0;
    case WM_GETFONT:
        return edit.font.value();
    default:
        return std::nullopt;
    }
}

// The text as a whole: given, read, kept in a buffer of the caller's, and
// whether it may change and has.
std::optional<LRESULT> TextMessage(EditState& edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        return SetText(edit, reinterpret_cast<const char*>(lParam)) ? TRUE : FALSE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // At most wParam - 1 characters are copied, then the buffer is terminated. wParam 4 with
        // "hello" gives "hel" and returns 3.
        std::size_t count = std::min<std::size_t>(wParam - 1, edit.text.Length());
        std::memcpy(buffer, edit.text.Text().data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(edit.text.Length());
    case EM_GETHANDLE:
        return edit.text.Handle().value();
    case EM_SETHANDLE:
        // The adopted block becomes the text, and StartOver clears the undo record and the view.
        // The parent gets no notification.
        edit.text.Adopt(HLOCAL(static_cast<WORD>(wParam)));
        StartOver(edit);
        LayOut(edit);
        Redraw(edit);
        return 0;
    case EM_LIMITTEXT:
        // A zero wParam restores the largest limit, 0xFFFF characters.
        edit.limit = wParam ? LOWORD(wParam) : 0xFFFF;
        return 0;
    case EM_GETMODIFY:
        return edit.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        edit.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        // This toggles ES_READONLY in the window style, which ReadOnly reads on every edit.
        LONG style = GetWindowLong(edit.window, GWL_STYLE);
        SetWindowLong(edit.window, GWL_STYLE,
                      wParam ? style | ES_READONLY : style & ~static_cast<LONG>(ES_READONLY));
        return TRUE;
    }
    default:
        return std::nullopt;
    }
}

// The focus, the keyboard and the mouse.
std::optional<LRESULT> InputMessage(EditState& edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = edit.window;
    switch (message) {
    case WM_GETDLGCODE:
        return DialogCode(edit, lParam);
    case WM_SETFOCUS:
        GainFocus(edit);
        return 0;
    case WM_KILLFOCUS:
        LoseFocus(edit);
        return 0;
    case WM_KEYDOWN:
        KeyDown(edit, wParam);
        return 0;
    case WM_CHAR:
        Character(edit, static_cast<char>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Backspace undoes; other system keys go to the default procedure.
        if (wParam == VK_BACK) { // Alt+Backspace
            Undo(edit);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SYSCHAR:
        // The Backspace WM_SYSCHAR that follows Alt+Backspace is swallowed, so the default
        // procedure never handles it.
        if (wParam == '\b')
            return 0;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        MouseDown(edit, wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        SelectWord(edit, lParam);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(edit, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        // A button release and a cancel both end dragging, and the capture is released only if it
        // is still held.
        if (GetCapture() == window)
            ReleaseCapture();
        edit.tracking = false;
        return 0;
    default:
        return std::nullopt;
    }
}

// The clipboard and undo.
std::optional<LRESULT> ClipboardMessage(EditState& edit, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_CUT:
        // Cut copies first and then clears, so the clipboard gets the text before it is removed. A
        // read-only edit does neither.
        if (!ReadOnly(edit)) {
            Copy(edit);
            Clear(edit);
        }
        return 0;
    case WM_COPY:
        Copy(edit);
        return 0;
    case WM_PASTE:
        Paste(edit);
        return 0;
    case WM_CLEAR:
        Clear(edit);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        // Both undo messages share the one record, and the result says whether anything was
        // undone.
        return Undo(edit) ? TRUE : FALSE;
    case EM_CANUNDO:
        return edit.undo.valid ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        edit.undo = EditUndo{};
        return 0;
    default:
        return std::nullopt;
    }
}

// Scrolling, by the scroll bars and by the caller.
std::optional<LRESULT> ScrollMessage(EditState& edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = edit.window;
    switch (message) {
    case WM_VSCROLL:
        // EN_VSCROLL goes out before scrolling, and the parent may destroy the edit in its
        // handler.
        NotifyParent(window, EN_VSCROLL);
        if (!Alive(edit))
            return 0;
        if (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_THUMBTRACK)
            Scroll(edit, MulDiv(LOWORD(lParam), LastFirstLine(edit), ThumbRange) - edit.firstLine);
        else
            ScrollByCode(edit, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        NotifyParent(window, EN_HSCROLL);
        if (Alive(edit))
            ScrollSideways(edit, LOWORD(wParam), LOWORD(lParam));
        return 0;
    case EM_SCROLL: {
        if (!edit.Multiline())
            return FALSE;
        int moved = ScrollByCode(edit, wParam);
        // The low word holds the lines moved and the high word TRUE.
        return MAKELONG(static_cast<WORD>(moved), TRUE);
    }
    case EM_LINESCROLL: {
        if (!edit.Multiline())
            return FALSE;
        // The low word of lParam gives signed lines. The high word gives characters, turned into
        // pixels by the font's average width: 3 characters at width 7 shift 21 pixels.
        Scroll(edit, static_cast<std::int16_t>(LOWORD(lParam)));
        if (auto characters = static_cast<std::int16_t>(HIWORD(lParam)); characters != 0) {
            EditMeasure measure(edit);
            TEXTMETRIC metrics{};
            gdi::internal::GetTextMetricsExceptWidest(measure.Context(), &metrics);
            edit.xOffset = std::max(0, edit.xOffset + characters * metrics.tmAveCharWidth);
            Redraw(edit);
        }
        return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE:
        if (edit.Multiline())
            return edit.firstLine;
        {
            EditMeasure measure(edit);
            // A single-line edit answers instead with the character position at the format's left
            // edge.
            return static_cast<LRESULT>(PositionInLine(edit, measure, 0, edit.format.left));
        }
    default:
        return std::nullopt;
    }
}

// The selection, and the lines of the text.
std::optional<LRESULT> SelectionMessage(EditState& edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_GETSEL:
        // Both ends are packed as 16-bit words into the result.
        return MAKELONG(static_cast<WORD>(edit.SelectionStart()), static_cast<WORD>(edit.SelectionEnd()));
    case EM_SETSEL:
        return SetSelection(edit, wParam, lParam);
    case EM_REPLACESEL:
        ReplaceSelection(edit, lParam ? reinterpret_cast<const char*>(lParam) : "", Kind::Edited);
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(edit.lines.size());
    case EM_LINEINDEX: {
        auto line = static_cast<std::int16_t>(LOWORD(wParam));
        // -1 asks for the caret's line, and a line past the end answers -1.
        std::size_t index = line < 0 ? LineOf(edit, edit.caret) : static_cast<std::size_t>(line);
        return index < edit.lines.size() ? static_cast<LRESULT>(edit.lines[index].start) : -1;
    }
    case EM_LINELENGTH:
        return LineLength(edit, wParam);
    case EM_LINEFROMCHAR: {
        auto position = static_cast<std::int16_t>(LOWORD(wParam));
        std::size_t at = position < 0 ? edit.SelectionStart() : static_cast<std::size_t>(position);
        // -1 uses the selection start, and positions past the end give the last line.
        return static_cast<LRESULT>(LineOf(edit, std::min(at, edit.text.Length())));
    }
    case EM_GETLINE:
        return GetLine(edit, wParam, lParam);
    default:
        return std::nullopt;
    }
}

// How the text is laid out: its rectangle and tab stops.
std::optional<LRESULT> LayoutMessage(EditState& edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_GETRECT:
        // A null rectangle pointer is ignored.
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            *rect = edit.format;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (const auto* rect = reinterpret_cast<const RECT*>(lParam)) {
            edit.format = *rect;
            // EM_SETRECTNP sets the same format without redrawing. formatGiven keeps WM_SIZE and
            // WM_SETFONT from resetting the format.
            edit.formatGiven = true;
            LayOut(edit);
            ScrollToCaret(edit);
            if (message == EM_SETRECT)
                Redraw(edit);
        }
        return 0;
    case EM_SETTABSTOPS: {
        // Dialog units; none gives the default stops, one a stop every so often.
        if (!edit.Multiline())
            return FALSE;
        int unit = LOWORD(GetDialogBaseUnits());
        const auto* stops = reinterpret_cast<const int*>(lParam);
        edit.tabStops.clear();
        for (int i = 0; stops && i < static_cast<int>(wParam); ++i)
            edit.tabStops.push_back(stops[i] * unit / 4);
        if (edit.tabStops.empty())
            edit.tabStops.push_back(32 * unit / 4); // the default: every 32 dialog units
        LayOut(edit);
        Redraw(edit);
        return TRUE;
    }
    case EM_FMTLINES:
    case EM_SETPASSWORDCHAR:
    case EM_SETWORDBREAKPROC:
        win::SayUnfinished("USER", "edit",
                           "soft line breaks, password characters and word-break procedures are not kept");
        return 0;
    default:
        return std::nullopt;
    }
}

// Every message goes to the one family that handles it; the system's
// default handling takes the rest.
LRESULT Message(EditState& edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<LRESULT> answer;
    // Each family returns nullopt for messages it does not handle. ask stores each family's
    // answer, so the first family with a value gives the result.
    auto ask = [&](auto family) { return (answer = family(edit, message, wParam, lParam)).has_value(); };
    if (ask(WindowMessage) || ask(TextMessage) || ask(InputMessage) || ask(ClipboardMessage) ||
        ask(ScrollMessage) || ask(SelectionMessage) || ask(LayoutMessage))
        return *answer;
    return DefWindowProc(edit.window, message, wParam, lParam);
}

LRESULT Create(HWND window, WPARAM wParam, LPARAM lParam)
{
    // This runs for WM_NCCREATE. It creates the text storage for the creating instance, fills it
    // from the window name, and registers the state before the default procedure finishes
    // creation.
    auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    auto edit = std::make_shared<EditState>();
    edit->window = window;
    // Returning FALSE from WM_NCCREATE fails the window's creation, and no state is registered.
    if (!create || !edit->text.Create(create->hInstance))
        return FALSE;
    if (create->style & ES_PASSWORD)
        win::SayUnfinished("USER", "edit", "ES_PASSWORD shows the text as it is");
    const char* name = create->lpszName;
    // A name value at or below 0xFFFF is not read as a string.
    if (name && reinterpret_cast<std::uintptr_t>(name) > 0xFFFF && !edit->text.Replace(0, 0, name)) {
        edit->text.Free();
        return FALSE;
    }
    edit->lines.push_back({0, edit->text.Length(), 0}); // laid out when it has a size
    // The state is registered only after every step succeeded, and it replaces any state kept
    // under the same handle value.
    Edits()[window.value()] = edit;
    return DefWindowProc(window, WM_NCCREATE, wParam, lParam);
}

} // namespace

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE always builds fresh state, and every later message looks that state up by
    // handle.
    if (message == WM_NCCREATE)
        return Create(window, wParam, lParam);
    // Held for the whole message: a notification may destroy the window meanwhile.
    EditPointer edit = Find(window);
    // Messages for a window without state, such as those after WM_NCDESTROY, go straight to the
    // default procedure.
    if (!edit)
        return DefWindowProc(window, message, wParam, lParam);
    return Message(*edit, message, wParam, lParam);
}

} // namespace user::controls
