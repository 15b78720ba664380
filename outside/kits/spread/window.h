// The grid window: the class "tbSpread", its procedure, and the state of
// each grid window that the numbered entries reach through its handle.
#pragma once

#include "grid.h"

#include "win/user.h"

#include <map>
#include <string>

namespace spread {

struct GridWindow {
    HWND window;
    Grid grid;
    std::map<WORD, bool> settings;
    HFONT font; // the window's own font (WM_SETFONT); the system font when none
    COLORREF beyond = 0;
    COLORREF lines = 0;
    // In-cell editing: the edit control or combo box, and the cell.
    HWND editor;
    WNDPROC editorProcedure;
    CellKey editing{0, 0};
    std::string before;
    bool ending = false;
    bool chosen = false;        // the choice cell's list closed with a choice
    bool refreshPosted = false; // changes wait for the end of a batch
    // A button cell held down, and the last one clicked.
    CellKey pressing{0, 0};
    CellKey pressed{0, 0};

    bool Setting(WORD number) const;
    int AreaWidth() const;
    int AreaHeight() const;
};

GridWindow* FindGrid(HWND window);

// Repaints the grid and sets its scroll bars; while redraw is held back,
// once the batch of changes running now is over.
void Refresh(GridWindow& grid);
// Makes a cell the active one: an edit in progress ends, then the grid tells
// itself (and so its parent) that the active cell changes. False when the
// cell does not exist.
bool Activate(HWND window, Index column, Index row);
// Ends an edit in progress, keeping or dropping what was typed, and tells
// the grid with the edit-ended notification.
void EndEdit(HWND window, bool keep);

bool RegisterGridClass(HINSTANCE instance);
void UnregisterGridClass(HINSTANCE instance);

} // namespace spread
