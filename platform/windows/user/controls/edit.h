// The edit control's parts: its text in a local heap block, the lines that
// text is laid out in, and the state of one edit window.
#pragma once

#include "controls/controls.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace user::controls {

// The text of an edit, kept in a local heap block as the system's edit kept
// it: in the heap of the global block named by the instance handle the edit
// was created with, when that block holds one, else in the program's own.
// A copy is kept beside the block for reading; every change goes to both.
class EditText {
public:
    // Allocates the block; false when no heap has room.
    bool Create(HINSTANCE instance);
    // Frees the block (the edit is going).
    void Free();
    HLOCAL Handle() const { return m_handle; }
    // Takes a block the program filled (EM_SETHANDLE); its text is read again.
    void Adopt(HLOCAL handle);
    const std::string& Text() const { return m_text; }
    std::size_t Length() const { return m_text.size(); }
    // Replaces [start, end) with `with`; false, with the text unchanged, when
    // the range is not within the text or the block cannot grow.
    bool Replace(std::size_t start, std::size_t end, std::string_view with);

private:
    bool Store(const std::string& text);

    HLOCAL m_handle;
    std::string m_text;
};

// One line as shown: `length` characters from `start`, then `breakLength`
// characters that end it (2 for a line break, 0 where the line wraps).
struct EditLine {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t breakLength = 0;
};

// The last change, which EM_UNDO takes back: `insertedLength` characters
// put in at `position` in place of `deleted`.
struct EditUndo {
    bool valid = false;
    std::size_t position = 0;
    std::size_t insertedLength = 0;
    std::string deleted;
    bool typing = false; // characters typed one after another extend it
};

struct EditState {
    HWND window;
    EditText text;
    std::size_t anchor = 0; // where the selection began
    std::size_t caret = 0;  // where it ends: the caret
    bool modified = false;
    std::size_t limit = 30000;
    HFONT font;
    RECT format{};            // the formatting rectangle, in client coordinates
    bool formatGiven = false; // set by EM_SETRECT: a resize keeps it
    std::vector<EditLine> lines;
    int lineHeight = 16;
    int firstLine = 0;         // the top line shown (multi-line edits)
    int xOffset = 0;           // pixels scrolled to the left
    std::vector<int> tabStops; // in pixels; empty: the default stops
    EditUndo undo;
    bool focused = false;
    bool tracking = false; // the left button is down in the edit
    bool destroyed = false;

    std::size_t SelectionStart() const { return anchor < caret ? anchor : caret; }
    std::size_t SelectionEnd() const { return anchor < caret ? caret : anchor; }
    DWORD Style() const { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
};

// Measures text in an edit's font, with its tab stops.
class EditMeasure {
public:
    explicit EditMeasure(const EditState& edit);
    ~EditMeasure();
    EditMeasure(const EditMeasure&) = delete;
    EditMeasure& operator=(const EditMeasure&) = delete;

    int Width(std::string_view text) const;
    int LineHeight() const { return m_lineHeight; }
    HDC Context() const { return m_dc; }

private:
    const EditState& m_edit;
    HDC m_dc;
    HGDIOBJ m_previous;
    int m_lineHeight = 0;
};

// Layout (editlayout.cpp).
void LayOut(EditState& edit);
std::size_t LineOf(const EditState& edit, std::size_t position);
// Where a line's text begins, before scrolling, as its alignment places it.
int LineIndent(const EditState& edit, const EditMeasure& measure, std::size_t line);
// The caret's place in client coordinates.
POINT PointOf(const EditState& edit, const EditMeasure& measure, std::size_t position);
// The character boundary of a line nearest x (client coordinates).
std::size_t PositionInLine(const EditState& edit, const EditMeasure& measure, std::size_t line, int x);
// The character boundary nearest a point in client coordinates.
std::size_t PositionAt(const EditState& edit, const EditMeasure& measure, POINT point);
int VisibleLines(const EditState& edit);
// Scrolls so that the caret is in view; true when it scrolled.
bool ScrollToCaret(EditState& edit);
void Paint(EditState& edit, HDC dc);

} // namespace user::controls
