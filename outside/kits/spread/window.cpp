/*
 * Implements a spreadsheet-like grid control as a window class, with GridProcedure handling every
 * message. OnNcCreate creates one GridWindow record per window and stores it in a map keyed by the
 * handle; WM_NCDESTROY removes it. Keys, mouse and scroll input move the active cell through
 * Activate, which commits any open edit, tells the owner through CellLeavingMessage and brings the
 * cell into view. Typing, F2/F4, Alt+Down or clicks open an edit or combo-box child over the cell
 * through BeginEdit; its subclass EditorProcedure routes keys and focus loss to EndEdit. Sending a
 * message to the owner can destroy the grid, so functions call FindGrid again after such calls.
 */
#include "window.h"

#include "win/controldefs.h"
#include "win/gdi.h"
#include "win/scrollcalls.h"
#include "win/text.h"
#include "win/userinput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace spread {

namespace {

// Child ID given to every editor; OnEditorNotice recognises the editor's notices by its handle,
// not by this ID.
constexpr int EditorId = 1;
// Posted to the grid once a choice cell's list closed: wParam 1 with a choice.
constexpr UINT ListClosedMessage = WM_USER + 0x3F00;
// Posted while redraw is held back, to show the changes after the batch.
constexpr UINT RefreshMessage = WM_USER + 0x3F01;

// Declared here because Refresh, outside this namespace, calls it before its definition.
void RefreshNow(GridWindow& g);

// Every grid's record, keyed by the value of its window handle. The map is allocated on first call
// and never freed; OnNcCreate adds entries and WM_NCDESTROY erases them.
std::unordered_map<WORD, std::unique_ptr<GridWindow>>& Grids()
{
    static auto* grids = new std::unordered_map<WORD, std::unique_ptr<GridWindow>>;
    return *grids;
}

// The grid of each edit control or drop-down list in use: a drop-down list
// is owned by the grid's top-level window, not by the grid.
std::unordered_map<WORD, HWND>& Editors()
{
    // Keyed by the editor's handle, because EditorProcedure receives only the editor's own handle
    // and finds its grid through this map.
    static auto* editors = new std::unordered_map<WORD, HWND>;
    return *editors;
}

RECT ClientOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// Falls back from the cell's own font, to the font set with WM_SETFONT, to the stock system font.
HFONT FontFor(const GridWindow& g, Index column, Index row)
{
    HFONT font = g.grid.FontOf(column, row);
    if (!font)
        font = g.font;
    return font ? font : HFONT(GetStockObject(SYSTEM_FONT).value());
}

Colours DefaultColours()
{
    return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
}

// The range starts at the first scrollable column or row, just after the frozen ones. Example:
// with 2 frozen columns and MaxLeftColumn 10, the range is 3..10. With a scroll setting off, the
// range becomes 3..3, which hides the bar.
void UpdateScrollBars(GridWindow& g)
{
    // Twice: a bar that appears narrows the area the other one depends on.
    for (int pass = 0; pass < 2; ++pass) {
        Index frozenColumns = g.grid.FrozenColumns() + 1;
        Index frozenRows = g.grid.FrozenRows() + 1;
        Index maxLeft =
            g.Setting(HorizontalScrollSetting) ? g.grid.MaxLeftColumn(g.AreaWidth()) : frozenColumns;
        Index maxTop = g.Setting(VerticalScrollSetting) ? g.grid.MaxTopRow(g.AreaHeight()) : frozenRows;
        SetScrollRange(g.window, SB_HORZ, frozenColumns, std::max(frozenColumns, maxLeft), FALSE);
        SetScrollRange(g.window, SB_VERT, frozenRows, std::max(frozenRows, maxTop), FALSE);
    }
    // ScrollTo receives the current left column and top row with the area's new size, and the
    // thumbs are then set from the position the grid reports afterwards.
    g.grid.ScrollTo(g.grid.LeftColumn(), g.grid.TopRow(), g.AreaWidth(), g.AreaHeight());
    SetScrollPos(g.window, SB_HORZ, g.grid.LeftColumn(), TRUE);
    SetScrollPos(g.window, SB_VERT, g.grid.TopRow(), TRUE);
}

// Keeps an open editor over its cell after scrolling or resizing, inset by 2 pixels on each side
// as BeginEdit creates an edit control; hides it when the cell has no rectangle in view.
void PlaceEditor(GridWindow& g)
{
    if (!g.editor)
        return;
    auto rect = g.grid.CellRect(g.editing.first, g.editing.second, g.AreaWidth(), g.AreaHeight());
    if (!rect) {
        ShowWindow(g.editor, SW_HIDE);
        return;
    }
    MoveWindow(g.editor, rect->left + 2, rect->top + 2, rect->right - rect->left - 4,
               rect->bottom - rect->top - 4, TRUE);
}

// Drawing ---------------------------------------------------------------

class Brush {
public:
    // Owns one solid GDI brush and deletes it when the object goes out of scope; copying is
    // disabled, so the brush is deleted exactly once.
    explicit Brush(COLORREF colour) : m_brush(CreateSolidBrush(colour)) {}
    ~Brush() { DeleteObject(m_brush); }
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    operator HBRUSH() const { return m_brush; }

private:
    HBRUSH m_brush;
};

// Right and bottom are exclusive, as with FillRect: Fill(dc, 10, 0, 11, 20, c) paints a one-pixel
// column at x = 10.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    RECT rect = MakeRect(left, top, right, bottom);
    Brush brush(colour);
    FillRect(dc, &rect, brush);
}

// A raised face in the system's button colours, as headers and buttons have.
void RaisedFace(HDC dc, const RECT& r, bool down)
{
    // The top row and left column take the light colour, and the second-to-last row and column
    // take the dark one; the last row and column are left for the grid lines the caller draws.
    // When down, the light edge becomes the shadow colour and the dark edge becomes the face
    // colour, so the face looks pressed in.
    Fill(dc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
    COLORREF light = GetSysColor(down ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(down ? COLOR_BTNFACE : COLOR_BTNSHADOW);
    Fill(dc, r.left, r.top, r.right - 1, r.top + 1, light);
    Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, light);
    Fill(dc, r.left, r.bottom - 2, r.right - 1, r.bottom - 1, dark);
    Fill(dc, r.right - 2, r.top, r.right - 1, r.bottom - 1, dark);
}

// Text gets a 3-pixel margin on each side. Example for centred text: a 60-pixel cell gives 54
// pixels of room. Text measuring 58 pixels widens the room to r.left+1 .. r.right-2, which is 57
// pixels. That is still too narrow, so centring is dropped and the text is left-aligned with its
// end clipped.
void Write(HDC dc, const GridWindow& g, Index column, Index row, RECT r, const std::string& text, UINT align,
           COLORREF colour)
{
    if (text.empty())
        return;
    // The previous font is selected back at the end, so the DC does not keep this cell's font.
    HGDIOBJ old = SelectObject(dc, FontFor(g, column, row));
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    RECT room = r;
    InflateRect(&room, -3, 0);
    // A centred text wider than its margins leave takes the whole face
    // inside the raised edges; wider still, it starts at the face's left
    // and loses its end, never both ends.
    if (align & DT_CENTER) {
        RECT needed = room;
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                 DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        const int width = needed.right - needed.left;
        if (width > room.right - room.left) {
            // The max keeps the right edge from falling left of the left edge in a cell narrower
            // than 3 pixels.
            room = MakeRect(r.left + 1, r.top, std::max<int>(r.left + 1, r.right - 2), r.bottom);
            if (width > room.right - room.left)
                align &= ~static_cast<UINT>(DT_CENTER);
        }
    }
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &room,
             align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
}

// A 16-pixel button just inside the cell's right grid line. The triangle's four rows are 7, 5, 3
// and 1 pixels wide. The width 17 matches the text cut in DrawCell and the hit test in
// OnButtonDown.
void DrawDropArrow(HDC dc, const RECT& cell)
{
    RECT button = MakeRect(cell.right - 17, cell.top + 1, cell.right - 1, cell.bottom - 1);
    RaisedFace(dc, button, false);
    int cx = (button.left + button.right) / 2 - 1;
    int cy = (button.top + button.bottom) / 2 - 1;
    for (int i = 0; i < 4; ++i)
        Fill(dc, cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1, GetSysColor(COLOR_BTNTEXT));
}

// Header cells are those whose column or row is HeaderIndex. Other cells are drawn into r minus
// its last pixel row and column, which take the grid line. Edge widths are then drawn in the frame
// colour at the column's right side.
void DrawCell(HDC dc, const GridWindow& g, Index column, Index row, const RECT& r)
{
    const Grid& grid = g.grid;
    if (column == HeaderIndex || row == HeaderIndex) {
        RaisedFace(dc, r, false);
        Fill(dc, r.right - 1, r.top, r.right, r.bottom, g.lines);
        Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, g.lines);
        // A title stands in the part of its cell that shows: a column that
        // runs past the grid's edge keeps its title in sight.
        RECT shown = r;
        // Clipped to the client area, so a title is centred in its visible part: a header spanning
        // x 300..500 in a 400-pixel area is centred in 300..400.
        shown.right = std::min<int>(shown.right, g.AreaWidth());
        shown.bottom = std::min<int>(shown.bottom, g.AreaHeight());
        Write(dc, g, column, row, shown, grid.HeaderText(column, row), DT_CENTER, GetSysColor(COLOR_BTNTEXT));
        return;
    }
    CellType type = grid.TypeOf(column, row);
    Colours colours = grid.ColoursOf(column, row, DefaultColours());
    if (type.kind == CellKind::Button) {
        RECT face = r;
        face.right -= 1;
        face.bottom -= 1;
        // Only the cell held down by the mouse, set in OnButtonDown and cleared in OnButtonUp, is
        // drawn pressed.
        bool down = g.pressing == CellKey{column, row};
        RaisedFace(dc, face, down);
        // A button cell's own text overrides the type's caption; empty text shows the caption.
        std::string caption = grid.Text(column, row).empty() ? type.caption : grid.Text(column, row);
        Write(dc, g, column, row, face, caption, DT_CENTER, GetSysColor(COLOR_BTNTEXT));
    } else {
        Fill(dc, r.left, r.top, r.right - 1, r.bottom - 1, colours.back);
        UINT align = type.kind == CellKind::Number ? DT_RIGHT : DT_LEFT;
        RECT text = r;
        bool active = grid.Active() == CellKey{column, row};
        // The drop arrow shows only on the active, unlocked choice cell, and the text area loses
        // the button's 17 pixels.
        if (type.kind == CellKind::Choice && active && !grid.IsLocked(column, row)) {
            DrawDropArrow(dc, r);
            text.right -= 17;
        }
        Write(dc, g, column, row, text, grid.Text(column, row), align, colours.text);
    }
    Fill(dc, r.right - 1, r.top, r.right, r.bottom, g.lines);
    Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, g.lines);
    if (int edge = grid.EdgeWidth(column))
        Fill(dc, r.right - edge, r.top, r.right, r.bottom, GetSysColor(COLOR_WINDOWFRAME));
}

// Cells are drawn only where they meet the update rectangle. Everything past the last column and
// below the last row is filled with the beyond colour, so the whole client area is painted, which
// lets WM_ERASEBKGND skip erasing.
void Paint(GridWindow& g)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(g.window, &paint);
    int width = g.AreaWidth();
    int height = g.AreaHeight();
    auto columns = g.grid.ColumnSpans(width);
    auto rows = g.grid.RowSpans(height);
    int usedWidth = columns.empty() ? 0 : columns.back().end;
    int usedHeight = rows.empty() ? 0 : rows.back().end;
    // The right strip spans the full height; the bottom strip stops at usedWidth, so the two fills
    // do not overlap.
    Fill(dc, usedWidth, 0, width, height, g.beyond);
    Fill(dc, 0, usedHeight, usedWidth, height, g.beyond);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            RECT cell = MakeRect(column.start, row.start, column.end, row.end);
            RECT unused;
            if (IntersectRect(&unused, &cell, &paint.rcPaint))
                DrawCell(dc, g, column.index, row.index, cell);
        }
    }
    // The active cell's outline is skipped while an editor is open. It is one pixel wide without
    // focus and two pixels wide with focus.
    if (g.grid.HasActive() && !g.editor) {
        auto [column, row] = g.grid.Active();
        if (auto r = g.grid.CellRect(column, row, width, height)) {
            bool focused = GetFocus() == g.window;
            Brush frame(GetSysColor(COLOR_WINDOWFRAME));
            RECT outline{r->left, r->top, r->right, r->bottom};
            FrameRect(dc, &outline, frame);
            if (focused) {
                InflateRect(&outline, -1, -1);
                FrameRect(dc, &outline, frame);
            }
        }
    }
    EndPaint(g.window, &paint);
}

// Editing ---------------------------------------------------------------

void SendEditEnded(HWND window, CellKey cell, bool changed)
{
    // The structure lives on the stack, so the pointer is valid only during the synchronous
    // SendMessage.
    EditEnded ended{cell.first, cell.second, static_cast<std::int16_t>(changed ? 1 : 0)};
    SendMessage(window, EditEndedMessage, 0, reinterpret_cast<LPARAM>(&ended));
}

// Reports the active cell as left with column and row 0 as the destination; Activate instead
// passes the new cell.
void SendFocusLeaves(HWND window)
{
    GridWindow* g = FindGrid(window);
    if (!g)
        return;
    auto [column, row] = g->grid.Active();
    CellLeaving leaving{column, row, 0, 0};
    SendMessage(window, CellLeavingMessage, 0, reinterpret_cast<LPARAM>(&leaving));
}

// Where the focus went when it left the editor or the grid: a window of the
// grid's own, or outside it.
bool IsOwnWindow(const GridWindow& g, HWND window)
{
    // Lets focus moving between the grid and its editor be told apart from focus leaving both.
    return window && (window == g.window || window == g.editor);
}

LRESULT EditorProcedure(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);

std::string TextOf(HWND window)
{
    // One extra byte makes room for GetWindowText's terminating null. The resize then keeps only
    // the count it reports.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Chooses a choice cell's item and tells the grid that the edit ended.
void ChooseItem(HWND window, CellKey cell, const std::string& item)
{
    GridWindow* g = FindGrid(window);
    if (!g)
        return;
    bool changed = g->grid.Text(cell.first, cell.second) != item;
    g->grid.SetText(cell.first, cell.second, item);
    Refresh(*g);
    SendEditEnded(window, cell, changed);
}

// Does nothing unless the grid exists, no editor is open, a cell is active and that cell is
// editable. The cell is scrolled into view first, and the edit is dropped if it still has no
// rectangle. typed, when given, replaces the cell's text.
void BeginEdit(HWND window, const std::string* typed)
{
    GridWindow* g = FindGrid(window);
    if (!g || g->editor || !g->grid.HasActive())
        return;
    auto cell = g->grid.Active();
    if (!g->grid.IsEditable(cell.first, cell.second))
        return;
    g->grid.BringIntoView(cell.first, cell.second, AnyPosition, g->AreaWidth(), g->AreaHeight());
    auto rect = g->grid.CellRect(cell.first, cell.second, g->AreaWidth(), g->AreaHeight());
    if (!rect)
        return;
    CellType type = g->grid.TypeOf(cell.first, cell.second);
    g->editing = cell;
    // Kept for the change test in EndEdit and as the fallback when the list has no selection.
    g->before = g->grid.Text(cell.first, cell.second);
    if (type.kind == CellKind::Choice) {
        const auto& items = g->grid.ItemsOf(cell.first, cell.second);
        // The dropped list shows between 1 and 8 items at 16 pixels each, plus 2. Example: 20
        // items gives 8, so the combo is the cell's height plus 130.
        int shown = static_cast<int>(std::clamp<std::size_t>(items.size(), 1, 8));
        HWND combo =
            CreateWindow("combobox", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, rect->left, rect->top,
                         rect->right - rect->left, rect->bottom - rect->top + shown * 16 + 2, window,
                         HMENU(static_cast<WORD>(EditorId)), HINSTANCE(), nullptr);
        if (!combo)
            return;
        SendMessage(combo, WM_SETFONT, FontFor(*g, cell.first, cell.second).value(), FALSE);
        for (const std::string& item : items)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(g->grid.ChosenItem(cell.first, cell.second)), 0);
        g->editor = combo;
        // Reset here. OnEditorNotice sets it from the selection notices before the close notice
        // posts it.
        g->chosen = false;
    } else {
        HWND edit = CreateWindow("edit", g->before.c_str(), WS_CHILD | ES_AUTOHSCROLL, rect->left + 2,
                                 rect->top + 2, rect->right - rect->left - 4, rect->bottom - rect->top - 4,
                                 window, HMENU(static_cast<WORD>(EditorId)), HINSTANCE(), nullptr);
        if (!edit)
            return;
        SendMessage(edit, WM_SETFONT, FontFor(*g, cell.first, cell.second).value(), FALSE);
        if (type.maxLength > 0)
            SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(type.maxLength), 0);
        if (typed) {
            std::string text = *typed;
            // The text is cut to maxLength here, because EM_LIMITTEXT limits typing but not text
            // set with SetWindowText.
            if (type.maxLength > 0 && static_cast<int>(text.size()) > type.maxLength)
                text.resize(static_cast<std::size_t>(type.maxLength));
            SetWindowText(edit, text.c_str());
        }
        // Puts the caret at the end with nothing selected, so the next keystroke adds to the first
        // typed character rather than replacing it.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0x7FFF, 0x7FFF));
        g->editor = edit;
    }
    // Registered before subclassing, because EditorProcedure passes any message to DefWindowProc
    // while it cannot find its grid.
    Editors()[g->editor.value()] = window;
    // The previous procedure is kept so EditorProcedure can pass messages on with CallWindowProc.
    g->editorProcedure = WNDPROC(SetWindowLong(g->editor, GWL_WNDPROC, WNDPROC(EditorProcedure).value()));
    ShowWindow(g->editor, SW_SHOW);
    // Repainting drops the active-cell outline, which Paint skips while an editor exists.
    InvalidateRect(window, nullptr, TRUE);
    SetFocus(g->editor);
    // The list is dropped after focus moves to the combo, so the keyboard works the list at once.
    if (type.kind == CellKind::Choice)
        SendMessage(g->editor, CB_SHOWDROPDOWN, TRUE, 0);
}

// The number typed in a number cell, written with the type's decimals;
// nothing when it is no number or lies beyond the type's limits.
std::optional<std::string> NumberText(const CellType& type, std::string typed)
{
    std::erase(typed, ',');
    std::erase(typed, ' ');
    if (typed.empty())
        return std::string();
    char* end = nullptr;
    double value = std::strtod(typed.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    if (type.minimum < type.maximum && (value < type.minimum || value > type.maximum))
        return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(type.decimals, 0, 15), value);
    return std::string(text);
}

} // namespace

// A setting never stored reads as false. OnNcCreate turns on redraw and both scroll bars.
bool GridWindow::Setting(WORD number) const
{
    auto it = settings.find(number);
    return it != settings.end() && it->second;
}

// The client rectangle starts at 0,0, so its right edge is the width. It excludes scroll bars,
// which is why UpdateScrollBars runs twice.
int GridWindow::AreaWidth() const
{
    return ClientOf(window).right;
}

int GridWindow::AreaHeight() const
{
    return ClientOf(window).bottom;
}

// Returns null for a window that has no record or whose record was erased, so callers check again
// after any call that can destroy the grid.
GridWindow* FindGrid(HWND window)
{
    auto it = Grids().find(window.value());
    return it == Grids().end() ? nullptr : it->second.get();
}

void Refresh(GridWindow& g)
{
    // Held back, the changes of a batch show once the batch is over: the
    // program's loop comes round to the posted message.
    if (!g.Setting(RedrawSetting)) {
        // refreshPosted stops duplicates from piling up in the queue. If PostMessage fails, the
        // flag stays false and the next call tries again.
        if (!g.refreshPosted)
            g.refreshPosted = PostMessage(g.window, RefreshMessage, 0, 0) != 0;
        return;
    }
    RefreshNow(g);
}

namespace {

// The scroll bars come first because they can scroll the grid and change the area. The editor is
// then moved to its cell's new place before everything, children included, is redrawn.
void RefreshNow(GridWindow& g)
{
    UpdateScrollBars(g);
    PlaceEditor(g);
    // The cell's editor is painted again over the cells.
    RedrawWindow(g.window, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace

// keep commits the entry; false discards it. The ending flag stops re-entry: moving focus and
// destroying the editor send it WM_KILLFOCUS, whose handler calls EndEdit again. A list takes its
// selected item, or the earlier text when nothing valid is selected.
void EndEdit(HWND window, bool keep)
{
    GridWindow* g = FindGrid(window);
    if (!g || !g->editor || g->ending)
        return;
    g->ending = true;
    HWND editor = g->editor;
    CellKey cell = g->editing;
    bool list = g->grid.TypeOf(cell.first, cell.second).kind == CellKind::Choice;
    std::string text;
    if (list) {
        auto index = SendMessage(editor, CB_GETCURSEL, 0, 0);
        const auto& items = g->grid.ItemsOf(cell.first, cell.second);
        text = index >= 0 && static_cast<std::size_t>(index) < items.size()
                   ? items[static_cast<std::size_t>(index)]
                   : g->before;
    } else {
        text = TextOf(editor);
    }
    // Focus returns to the grid before the editor is destroyed, so focus does not go to some other
    // window.
    if (GetFocus() == editor)
        SetFocus(window);
    DestroyWindow(editor);
    Editors().erase(editor.value());
    // Handlers run during SetFocus and DestroyWindow, so the record is looked up again.
    g = FindGrid(window);
    if (!g)
        return;
    g->editor = HWND();
    g->ending = false;
    bool changed = false;
    if (keep) {
        // A number cell writes a number it takes with its decimals. Any
        // other entry stays as typed: the owner, told of the change, judges
        // it and says why it refuses it, as it does with every entry.
        CellType type = g->grid.TypeOf(cell.first, cell.second);
        // A number cell's entry that is not a number, or lies outside the limits, is kept as
        // typed: "abc" is stored as "abc" and reported as a change.
        std::optional<std::string> number = type.kind == CellKind::Number ? NumberText(type, text) : text;
        const std::string kept = number ? *number : text;
        // Compared with the text at the edit's start, so retyping the same text reports no change.
        if (kept != g->before) {
            g->grid.SetText(cell.first, cell.second, kept);
            changed = true;
        }
    }
    InvalidateRect(window, nullptr, TRUE);
    SendEditEnded(window, cell, changed);
}

// Returns false only when there is no grid, the target is not a cell, or the grid was destroyed
// while the owner was told. For the same cell, ending and notifying are skipped, but the cell is
// still brought into view and the grid refreshed. The edit is ended first, so EditEndedMessage
// reaches the owner before CellLeavingMessage.
bool Activate(HWND window, Index column, Index row)
{
    GridWindow* g = FindGrid(window);
    if (!g || !g->grid.IsCell(column, row))
        return false;
    auto [oldColumn, oldRow] = g->grid.Active();
    if (oldColumn != column || oldRow != row) {
        EndEdit(window, true);
        CellLeaving leaving{oldColumn, oldRow, column, row};
        SendMessage(window, CellLeavingMessage, 0, reinterpret_cast<LPARAM>(&leaving));
        g = FindGrid(window);
        if (!g)
            return false;
        g->grid.SetActive(column, row);
    }
    g->grid.BringIntoView(column, row, AnyPosition, g->AreaWidth(), g->AreaHeight());
    Refresh(*g);
    return true;
}

namespace {

// The editor's subclass. It turns Escape, Enter, Tab and Up/Down into ending the edit and moving
// the active cell, and it ends the edit when focus leaves both the editor and the grid.
LRESULT EditorProcedure(HWND editor, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = Editors().find(editor.value());
    HWND window = found == Editors().end() ? HWND() : found->second;
    GridWindow* g = FindGrid(window);
    if (!g)
        return DefWindowProc(editor, message, wParam, lParam);
    WNDPROC procedure = g->editorProcedure;
    bool list = g->grid.TypeOf(g->editing.first, g->editing.second).kind == CellKind::Choice;
    switch (message) {
    case WM_GETDLGCODE:
        // Asks for every key, so a dialog does not take Tab, Enter or Escape from the editor.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_CHAR:
        // The characters of Enter, Tab and Escape are swallowed so the edit control does not act
        // on them; their WM_KEYDOWN does the work.
        if (wParam == '\r' || wParam == '\t' || wParam == 27)
            return 0;
        break;
    case WM_KEYDOWN: {
        // Copied now, because EndEdit can run handlers that destroy the record.
        auto [column, row] = g->editing;
        // A dropped list closes first, with its choice or without; the
        // grid hears it close.
        if (list && SendMessage(editor, CB_GETDROPPEDSTATE, 0, 0) && wParam != VK_TAB)
            break;
        switch (wParam) {
        case VK_ESCAPE:
            EndEdit(window, false);
            return 0;
        case VK_RETURN:
            EndEdit(window, true);
            // Enter in a list commits without moving down.
            if (!list)
                Activate(window, column, row + 1);
            return 0;
        case VK_TAB:
            EndEdit(window, true);
            // Shift+Tab moves left. Activate does nothing when the target is not a cell.
            Activate(window, column + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1), row);
            return 0;
        case VK_UP:
        case VK_DOWN:
            // Up and Down stay with the combo box to change its selection.
            if (list)
                break;
            EndEdit(window, true);
            Activate(window, column, row + (wParam == VK_UP ? -1 : 1));
            return 0;
        default:
            break;
        }
        break;
    }
    case WM_KILLFOCUS: {
        // The original procedure handles the message first. wParam holds the window gaining focus,
        // and the edit ends only if that window is neither the grid nor the editor. ending skips
        // the case where EndEdit itself moved focus.
        LRESULT result = CallWindowProc(procedure, editor, message, wParam, lParam);
        HWND next{static_cast<WORD>(wParam)};
        if (!g->ending && !IsOwnWindow(*g, next)) {
            EndEdit(window, true);
            SendFocusLeaves(window);
        }
        return result;
    }
    default:
        break;
    }
    return CallWindowProc(procedure, editor, message, wParam, lParam);
}

void MoveBy(HWND window, Index columns, Index rows)
{
    GridWindow* g = FindGrid(window);
    if (!g || !g->grid.HasActive())
        return;
    auto [column, row] = g->grid.Active();
    // Clamped to 1..count. The max with 1 keeps the upper bound valid in an empty grid. Example:
    // PageUp with 10 page rows from row 3 gives -7, which becomes row 1.
    Index newColumn = std::clamp(column + columns, Index(1), std::max<Index>(g->grid.Columns(), 1));
    Index newRow = std::clamp(row + rows, Index(1), std::max<Index>(g->grid.Rows(), 1));
    Activate(window, newColumn, newRow);
}

// Counts the scrollable rows that fit entirely in the area, never fewer than 1. A partly shown
// last row does not count.
Index PageRows(const GridWindow& g)
{
    auto rows = g.grid.RowSpans(g.AreaHeight());
    Index scrolled = 0;
    for (const Span& s : rows)
        scrolled += s.index > g.grid.FrozenRows() && s.end <= g.AreaHeight() ? 1 : 0;
    return std::max<Index>(scrolled, 1);
}

// Home and End move along the row, or to the first or last cell with Control. Tab at a row's end
// wraps to the next row's first column, and Shift+Tab at its start wraps to the previous row's
// last column. F2 and F4 open the editor.
void OnKey(HWND window, WPARAM key)
{
    GridWindow* g = FindGrid(window);
    if (!g)
        return;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    auto [column, row] = g->grid.Active();
    switch (key) {
    case VK_LEFT:
        MoveBy(window, -1, 0);
        break;
    case VK_RIGHT:
        MoveBy(window, 1, 0);
        break;
    case VK_UP:
        MoveBy(window, 0, -1);
        break;
    case VK_DOWN:
        MoveBy(window, 0, 1);
        break;
    case VK_RETURN:
        MoveBy(window, 0, 1);
        break;
    case VK_PRIOR:
        MoveBy(window, 0, -PageRows(*g));
        break;
    case VK_NEXT:
        MoveBy(window, 0, PageRows(*g));
        break;
    case VK_HOME:
        Activate(window, 1, control ? 1 : row);
        break;
    case VK_END:
        Activate(window, g->grid.Columns(), control ? g->grid.Rows() : row);
        break;
    case VK_TAB:
        if (!shift && column == g->grid.Columns() && row < g->grid.Rows())
            Activate(window, 1, row + 1);
        else if (shift && column == 1 && row > 1)
            Activate(window, g->grid.Columns(), row - 1);
        else
            MoveBy(window, shift ? -1 : 1, 0);
        break;
    case VK_F2:
    case VK_F4:
        BeginEdit(window, nullptr);
        break;
    default:
        break;
    }
}

void OnChar(HWND window, WPARAM character)
{
    GridWindow* g = FindGrid(window);
    // Control characters below 32 and DEL are ignored.
    if (!g || character < 32 || character == 127 || !g->grid.HasActive())
        return;
    auto cell = g->grid.Active();
    if (!g->grid.IsEditable(cell.first, cell.second))
        return;
    CellType type = g->grid.TypeOf(cell.first, cell.second);
    if (type.kind != CellKind::Choice) {
        std::string typed(1, static_cast<char>(character));
        // The typed character starts the edit and replaces the cell's text.
        BeginEdit(window, &typed);
        return;
    }
    // A letter chooses the next item that starts with it.
    const auto& items = g->grid.ItemsOf(cell.first, cell.second);
    int count = static_cast<int>(items.size());
    int from = g->grid.ChosenItem(cell.first, cell.second);
    char wanted = text1252::Upper(static_cast<char>(character));
    // Steps through count items starting just after the current choice and wrapping. Example: 4
    // items from 2 checks 3, 0, 1, 2, so the current item comes last. With no items the loop does
    // not run.
    for (int step = 1; step <= count; ++step) {
        const std::string& item = items[static_cast<std::size_t>((from + step + count) % count)];
        if (!item.empty() && text1252::Upper(item[0]) == wanted) {
            ChooseItem(window, cell, item);
            return;
        }
    }
}

// Takes focus first, which sends messages, so the record is looked up again. The coordinates are
// cast to SHORT so positions left of or above the client area stay negative.
void OnButtonDown(HWND window, LPARAM lParam, bool doubled)
{
    GridWindow* g = FindGrid(window);
    if (!g)
        return;
    if (GetFocus() != window)
        SetFocus(window);
    g = FindGrid(window);
    if (!g)
        return;
    auto cell = g->grid.CellAt(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)),
                               g->AreaWidth(), g->AreaHeight());
    if (!cell || !g->grid.IsCell(cell->first, cell->second))
        return;
    // Taken before Activate, so a click on the arrow opens the list only on a cell that was
    // already active.
    bool wasActive = g->grid.Active() == *cell;
    if (!Activate(window, cell->first, cell->second))
        return;
    g = FindGrid(window);
    if (!g)
        return;
    CellType type = g->grid.TypeOf(cell->first, cell->second);
    // An unlocked button cell is pressed and the mouse captured; the click fires on release in
    // OnButtonUp.
    if (type.kind == CellKind::Button && !g->grid.IsLocked(cell->first, cell->second)) {
        g->pressing = *cell;
        SetCapture(window);
        Refresh(*g);
        return;
    }
    auto rect = g->grid.CellRect(cell->first, cell->second, g->AreaWidth(), g->AreaHeight());
    bool onArrow =
        type.kind == CellKind::Choice && rect && static_cast<SHORT>(LOWORD(lParam)) >= rect->right - 17;
    // A double-click opens the editor on any cell; BeginEdit itself refuses cells that are not
    // editable.
    if (doubled || (wasActive && onArrow))
        BeginEdit(window, nullptr);
}

void OnButtonUp(HWND window, LPARAM lParam)
{
    GridWindow* g = FindGrid(window);
    // CellKey{0, 0} marks no pressed button.
    if (!g || g->pressing == CellKey{0, 0})
        return;
    CellKey button = std::exchange(g->pressing, CellKey{0, 0});
    ReleaseCapture();
    Refresh(*g);
    auto cell = g->grid.CellAt(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)),
                               g->AreaWidth(), g->AreaHeight());
    // A release over another cell cancels the click.
    if (cell != button)
        return;
    g->pressed = button;
    // WM_COMMAND in the 16-bit layout: the control ID in wParam, and the grid's handle and
    // ButtonClickedCode in lParam's low and high words.
    if (HWND parent = GetParent(window))
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(window)),
                    MAKELPARAM(window.value(), ButtonClickedCode));
}

void OnScroll(HWND window, int bar, WPARAM code, LPARAM lParam)
{
    GridWindow* g = FindGrid(window);
    if (!g)
        return;
    // Any open edit is committed before scrolling moves its cell.
    EndEdit(window, true);
    g = FindGrid(window);
    if (!g)
        return;
    Index left = g->grid.LeftColumn();
    Index top = g->grid.TopRow();
    // Refers to left or top, so the cases below change whichever one the bar scrolls.
    Index& position = bar == SB_HORZ ? left : top;
    // A horizontal page is a fixed 3 columns; a vertical page is the rows that fully fit.
    Index page = bar == SB_HORZ ? 3 : PageRows(*g);
    switch (code) {
    case SB_LINEUP:
        position -= 1;
        break;
    case SB_LINEDOWN:
        position += 1;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // In this layout the thumb position is in lParam's low word.
        position = static_cast<SHORT>(LOWORD(lParam));
        break;
    case SB_TOP:
        position = 1;
        break;
    case SB_BOTTOM:
        position = bar == SB_HORZ ? g->grid.Columns() : g->grid.Rows();
        break;
    default:
        return;
    }
    // The raw position, which may be below 1 or past the end, goes to ScrollTo with the area's
    // size.
    g->grid.ScrollTo(left, top, g->AreaWidth(), g->AreaHeight());
    Refresh(*g);
}

// A new grid's record: drawn, with both scroll bars, on the window's colour.
void OnNcCreate(HWND window)
{
    // Made on WM_NCCREATE, so messages that arrive during the window's creation already find the
    // record.
    auto made = std::make_unique<GridWindow>();
    made->window = window;
    made->settings[RedrawSetting] = true;
    made->settings[HorizontalScrollSetting] = true;
    made->settings[VerticalScrollSetting] = true;
    made->beyond = GetSysColor(COLOR_WINDOW);
    made->lines = RGB(192, 192, 192);
    Grids()[window.value()] = std::move(made);
}

void OnFocusChange(HWND window, GridWindow* g, UINT message, WPARAM wParam)
{
    // Repainted without erasing, so the active cell's outline changes between one and two pixels.
    if (g)
        InvalidateRect(window, nullptr, FALSE);
    // Losing focus to a window other than the grid's editor reports that the active cell is left.
    if (message == WM_KILLFOCUS && g && !IsOwnWindow(*g, HWND(static_cast<WORD>(wParam))))
        SendFocusLeaves(window);
}

// Alt+Down on a choice cell opens its list; false when there is none.
bool OpensChoiceList(HWND window, GridWindow* g, WPARAM wParam)
{
    // Returning false lets DefWindowProc handle other Alt keys.
    if (wParam != VK_DOWN || !g || !g->grid.HasActive() ||
        g->grid.TypeOf(g->grid.Active().first, g->grid.Active().second).kind != CellKind::Choice)
        return false;
    BeginEdit(window, nullptr);
    return true;
}

// The choice cell's combo box: its list closed, with a choice or without;
// false when the notice is not the combo's.
bool OnEditorNotice(HWND window, GridWindow* g, LPARAM lParam)
{
    // In this WM_COMMAND layout, lParam's low word is the sender's handle and its high word is the
    // notification. The selection notices arrive before CBN_CLOSEUP, so chosen is set by the time
    // it is posted. The edit ends later, from ListClosedMessage, after the combo box has finished
    // sending this notice.
    if (!g || !g->editor || LOWORD(lParam) != g->editor.value())
        return false;
    if (HIWORD(lParam) == CBN_SELENDOK || HIWORD(lParam) == CBN_SELENDCANCEL)
        g->chosen = HIWORD(lParam) == CBN_SELENDOK;
    else if (HIWORD(lParam) == CBN_CLOSEUP)
        PostMessage(window, ListClosedMessage, g->chosen ? 1 : 0, 0);
    return true;
}

LRESULT GridProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null before WM_NCCREATE has run and after WM_NCDESTROY, so each case checks it.
    GridWindow* g = FindGrid(window);
    switch (message) {
    case WM_NCCREATE:
        OnNcCreate(window);
        break;
    case WM_NCDESTROY:
        // Editor entries that point at this grid are dropped along with its record.
        std::erase_if(Editors(), [&](const auto& entry) { return entry.second == window; });
        Grids().erase(window.value());
        break;
    case WM_PAINT:
        if (g) {
            Paint(*g);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1; // every pixel of the client is painted
    case WM_SIZE:
        if (g)
            Refresh(*g);
        break;
    case WM_SETFONT:
        if (g) {
            g->font = HFONT(static_cast<WORD>(wParam));
            // lParam's low word asks for a redraw.
            if (LOWORD(lParam))
                Refresh(*g);
        }
        return 0;
    case WM_GETFONT:
        return g ? g->font.value() : 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocusChange(window, g, message, wParam);
        return 0;
    case WM_KEYDOWN:
        OnKey(window, wParam);
        return 0;
    case WM_CHAR:
        OnChar(window, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (OpensChoiceList(window, g, wParam))
            return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(window, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(window, lParam);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(window, message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam, lParam);
        return 0;
    case WM_COMMAND:
        if (OnEditorNotice(window, g, lParam))
            return 0;
        break;
    case RefreshMessage:
        if (g) {
            // Cleared before redrawing, so a Refresh during the redraw can post again.
            g->refreshPosted = false;
            RefreshNow(*g);
        }
        return 0;
    case ListClosedMessage:
        // Ignored when the editor is already gone, for example after focus loss ended the edit
        // before this posted message arrived. wParam 1 keeps the choice.
        if (g && g->editor)
            EndEdit(window, wParam != 0);
        return 0;
    case EditEndedMessage:
    case CellLeavingMessage:
        // Unanswered by a procedure that replaced this one: the parent hears it.
        if (HWND parent = GetParent(window))
            return SendMessage(parent, message, static_cast<WPARAM>(GetDlgCtrlID(window)), lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive. No background brush is set, since Paint
// covers the whole client area. Returns false when registration fails.
bool RegisterGridClass(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = GridProcedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = ClassName;
    return RegisterClass(&wc) != 0;
}

void UnregisterGridClass(HINSTANCE instance)
{
    UnregisterClass(ClassName, instance);
}

} // namespace spread
