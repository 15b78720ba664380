// The numbered entries of the grid module, and the module's life: the grid
// class is there from the module's start to its end.
#include "celltype.h"
#include "spread/startup.h"
#include "window.h"

#include "win/controldefs.h"
#include "win/gdi.h"
#include "win/modules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace spread {

namespace {

using namespace entry;

// Names the module in every win::CallExport call in this file.
const char* const Module = "TBPRO3W";

// Runs an entry on a grid window; FALSE (or the given failure) when the
// handle is no grid.
template <typename Result = BOOL, typename Body>
Result OnGrid(HWND window, const char* what, Body&& body, Result onFailure = Result(FALSE))
{
    // For a handle FindGrid does not know, onFailure is returned without running body. The same
    // value is also handed to win::CallExport.
    return win::CallExport(Module, what, onFailure, [&]() -> Result {
        GridWindow* g = FindGrid(window);
        if (!g)
            return onFailure;
        return body(*g);
    });
}

// Runs a change on a grid window and redraws the grid: TRUE, or FALSE when
// the handle is no grid or the change refuses (answers false, having
// changed nothing).
template <typename Change> BOOL ChangeGrid(HWND window, const char* what, Change&& change)
{
    return OnGrid(window, what, [&](GridWindow& g) {
        // The branch is chosen at compile time. A change that returns nothing always counts as
        // success. A change that returns a truth value and answers false skips the redraw and
        // makes the entry answer FALSE.
        if constexpr (std::is_void_v<decltype(change(g))>)
            change(g);
        else if (!change(g))
            return FALSE;
        Refresh(g);
        return TRUE;
    });
}

// Hands a cell's column and row to the caller, through whichever of the two
// places it gave.
void AnswerCell(int32* column, int32* row, int32 c, int32 r)
{
    // Either pointer may be null; that place is then skipped.
    if (column)
        *column = c;
    if (row)
        *row = r;
}

// A cell's text reaches a caller as at most 0x7FFF characters, the length
// the kit reports for it; the copy, NUL-terminated, answers its length.
constexpr std::size_t MaxCellText = 0x7FFF;

// The buffer must hold up to 0x8000 bytes, the capped length plus the NUL. A text of 40000
// characters copies 32767 of them and answers 32767, which still fits int16.
int16 CopyCellText(const std::string& text, LPSTR buffer)
{
    const std::size_t length = std::min(text.size(), MaxCellText);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int16>(length);
}

bool IsBlockIndex(Index index)
{
    // Accepts the header and all-cells markers and any index of 1 or more. Every other value is
    // refused.
    return index == HeaderIndex || index == AllIndex || index >= 1;
}

int CharacterWidth(GridWindow& g)
{
    HDC dc = GetDC(g.window);
    HGDIOBJ old = SelectObject(dc, g.font ? HGDIOBJ(g.font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(g.window, dc);
    // Never answers less than 1, so the divisions in WidthFromPixelsEntry can't divide by zero.
    return std::max<int>(metrics.tmAveCharWidth, 1);
}

// Column widths are counted in average characters of the grid's font, row
// heights in points.
constexpr double PointsPerPixel = 72.0 / 96.0;

// Every cell of a block, header indexes first.
template <typename Each>
void ForBlock(const Grid& grid, Index column, Index row, Index column2, Index row2, Each&& each)
{
    // Lists a run of indexes. A leading HeaderIndex comes first, then 1 up to the lower of to and
    // count. For example, from HeaderIndex to 99 with 14 rows gives the header, then 1 to 14. If
    // to is HeaderIndex, only the header is listed.
    auto indexes = [](Index from, Index to, Index count) {
        std::vector<Index> list;
        if (from == HeaderIndex)
            list.push_back(HeaderIndex);
        if (to == HeaderIndex)
            return list;
        for (Index i = std::max<Index>(from == HeaderIndex ? 1 : from, 1); i <= std::min(to, count); ++i)
            list.push_back(i);
        return list;
    };
    for (Index r : indexes(row, row2, grid.Rows()))
        for (Index c : indexes(column, column2, grid.Columns()))
            each(c, r);
}

// --- Cells -----------------------------------------------------------------

BOOL ShowCellEntry(HWND window, Cell column, Cell row, int16 position)
{
    return ChangeGrid(window, "ShowCell", [&](GridWindow& g) {
        // The position is cast to ViewPosition unchecked, and the view area's size is passed so
        // the grid can work out where to scroll.
        g.grid.BringIntoView(column, row, static_cast<ViewPosition>(position), g.AreaWidth(), g.AreaHeight());
    });
}

BOOL ClearCellEntry(HWND window, Cell column, Cell row)
{
    return ChangeGrid(window, "ClearCell", [&](GridWindow& g) {
        // AllIndex is widened to 1 up to the count, so headers are never cleared. For example,
        // column AllIndex with row 3 on a five-column grid clears (1,3) to (5,3).
        ForBlock(g.grid, column == AllIndex ? 1 : column, row == AllIndex ? 1 : row,
                 column == AllIndex ? g.grid.Columns() : column, row == AllIndex ? g.grid.Rows() : row,
                 [&](Index c, Index r) { g.grid.Clear(c, r); });
    });
}

BOOL SetFontEntry(HWND window, Cell column, Cell row, HFONT font, BOOL redraw)
{
    // Runs on OnGrid rather than ChangeGrid, so the grid is redrawn only when redraw is nonzero.
    return OnGrid(window, "SetFont", [&](GridWindow& g) {
        g.grid.SetFont(column, row, font);
        if (redraw)
            Refresh(g);
        return TRUE;
    });
}

BOOL SetBlockFontEntry(HWND window, Cell column, Cell row, Cell column2, Cell row2, HFONT font, BOOL redraw)
{
    return OnGrid(window, "SetBlockFont", [&](GridWindow& g) {
        // The whole grid from the headers on is the grid's font.
        if (column == HeaderIndex && row == HeaderIndex && column2 >= g.grid.Columns() &&
            row2 >= g.grid.Rows())
            g.grid.SetFont(AllIndex, AllIndex, font);
        else
            ForBlock(g.grid, column, row, column2, row2,
                     [&](Index c, Index r) { g.grid.SetFont(c, r, font); });
        if (redraw)
            Refresh(g);
        return TRUE;
    });
}

BOOL SetCellTypeEntry(HWND window, Cell column, Cell row, const BYTE* record)
{
    return ChangeGrid(window, "SetCellType", [&](GridWindow& g) {
        // Fails without any change for a null record or for one ReadCellType refuses, such as one
        // never filled or one whose text is no longer known.
        std::optional<CellType> type = record ? ReadCellType(record) : std::nullopt;
        if (!type || !IsBlockIndex(column) || !IsBlockIndex(row))
            return false;
        g.grid.SetType(column, row, *type);
        return true;
    });
}

BOOL SetBlockTypeEntry(HWND window, Cell column, Cell row, Cell column2, Cell row2, const BYTE* record)
{
    return ChangeGrid(window, "SetBlockType", [&](GridWindow& g) {
        std::optional<CellType> type = record ? ReadCellType(record) : std::nullopt;
        if (!type)
            return false;
        // Unlike SetCellTypeEntry, the indexes are not checked here: ForBlock drops anything
        // outside the grid.
        ForBlock(g.grid, column, row, column2, row2, [&](Index c, Index r) { g.grid.SetType(c, r, *type); });
        return true;
    });
}

BOOL SetColoursEntry(HWND window, Cell column, Cell row, COLORREF back, COLORREF text)
{
    return ChangeGrid(window, "SetColours", [&](GridWindow& g) {
        g.grid.SetColours(column, row, {back, text});
    });
}

BOOL SetLockEntry(HWND window, Cell column, Cell row, BOOL lock)
{
    return ChangeGrid(window, "SetLock", [&](GridWindow& g) { g.grid.SetLocked(column, row, lock != 0); });
}

BOOL SetTextEntry(HWND window, Cell column, Cell row, LPCSTR text)
{
    return ChangeGrid(window, "SetText", [&](GridWindow& g) {
        // An address the grid does not accept answers FALSE and skips the redraw. A null text
        // clears the cell.
        if (!g.grid.IsAddressable(column, row))
            return false;
        g.grid.SetText(column, row, text ? text : "");
        return true;
    });
}

int16 GetTextEntry(HWND window, Cell column, Cell row, LPSTR buffer)
{
    return OnGrid<int16>(
        window, "GetText",
        [&](GridWindow& g) -> int16 {
            // A null buffer answers 0, which is the same answer as an empty cell.
            if (!buffer)
                return 0;
            return CopyCellText(g.grid.Text(column, row), buffer);
        },
        0);
}

int16 GetTextLengthEntry(HWND window, Cell column, Cell row)
{
    return OnGrid<int16>(
        window, "GetTextLength",
        [&](GridWindow& g) {
            // Capped exactly as CopyCellText caps, so a caller can size its buffer for GetText as
            // this length plus 1.
            return static_cast<int16>(std::min(g.grid.Text(column, row).size(), MaxCellText));
        },
        0);
}

BOOL GetValueEntry(HWND window, Cell column, Cell row, LPSTR buffer)
{
    return OnGrid(window, "GetValue", [&](GridWindow& g) {
        if (!buffer)
            return FALSE;
        // The copied length is dropped; the caller gets only TRUE.
        CopyCellText(g.grid.Value(column, row), buffer);
        return TRUE;
    });
}

BOOL SetChoiceEntry(HWND window, Cell column, Cell row, LPCSTR text)
{
    return ChangeGrid(window, "SetChoice", [&](GridWindow& g) {
        if (!g.grid.IsAddressable(column, row))
            return false;
        g.grid.SetValue(column, row, text ? text : "");
        return true;
    });
}

BOOL SetNumberEntry(HWND window, Cell column, Cell row, double value)
{
    return ChangeGrid(window, "SetNumber", [&](GridWindow& g) {
        // NaN and infinities are refused before anything reaches the grid.
        if (!g.grid.IsAddressable(column, row) || !std::isfinite(value))
            return false;
        g.grid.SetNumber(column, row, value);
        return true;
    });
}

BOOL SetBlockTextEntry(HWND window, Cell column, Cell row, Cell column2, Cell row2, LPCSTR text, int32 length)
{
    return ChangeGrid(window, "SetBlockText", [&](GridWindow& g) {
        if (!text || length < 0)
            return false;
        g.grid.SetBlockText(column, row, column2, row2,
                            std::string_view(text, strnlen(text, static_cast<std::size_t>(length))));
        return true;
    });
}

// The standard messages of a combo box, answered from a cell's own items.
namespace combo {
constexpr WORD AddString = CB_ADDSTRING;
constexpr WORD GetCount = CB_GETCOUNT;
constexpr WORD GetCurSel = CB_GETCURSEL;
constexpr WORD InsertString = CB_INSERTSTRING;
constexpr WORD ResetContent = CB_RESETCONTENT;
constexpr WORD SetCurSel = CB_SETCURSEL;
constexpr LONG Error = CB_ERR;
} // namespace combo

LONG ChoiceMessageEntry(HWND window, Cell column, Cell row, WORD message, WORD wParam, LPARAM lParam)
{
    return OnGrid<LONG>(
        window, "ChoiceMessage",
        [&](GridWindow& g) -> LONG {
            if (!g.grid.IsCell(column, row))
                return combo::Error;
            // A null lParam counts as an empty item.
            auto text = [&] { return std::string(lParam ? reinterpret_cast<const char*>(lParam) : ""); };
            switch (message) {
            case combo::AddString: {
                auto& items = g.grid.OwnItems(column, row);
                items.push_back(text());
                // Answers the new item's index: with three items, AddString answers 3.
                return static_cast<LONG>(items.size() - 1);
            }
            case combo::InsertString: {
                auto& items = g.grid.OwnItems(column, row);
                // wParam is read as a signed 16-bit number, so 0xFFFF becomes -1.
                auto at = static_cast<std::int16_t>(wParam);
                // Inserting at an index equal to the count is allowed and appends. Anything beyond
                // the count is an error.
                if (at > static_cast<int>(items.size()))
                    return combo::Error;
                // Any negative index, such as -1, appends.
                if (at < 0)
                    at = static_cast<std::int16_t>(items.size());
                items.insert(items.begin() + at, text());
                return at;
            }
            case combo::ResetContent:
                g.grid.OwnItems(column, row).clear();
                return 0;
            case combo::GetCount:
                return static_cast<LONG>(g.grid.ItemsOf(column, row).size());
            case combo::GetCurSel:
                return g.grid.ChosenItem(column, row);
            case combo::SetCurSel: {
                const auto& items = g.grid.ItemsOf(column, row);
                auto at = static_cast<std::int16_t>(wParam);
                // An index out of range, -1 included, clears the cell and still answers
                // combo::Error.
                if (at < 0 || at >= static_cast<int>(items.size())) {
                    g.grid.Clear(column, row);
                    Refresh(g);
                    return combo::Error;
                }
                // Selecting an item writes the item's text into the cell.
                g.grid.SetText(column, row, items[static_cast<std::size_t>(at)]);
                Refresh(g);
                return at;
            }
            default:
                return combo::Error;
            }
        },
        combo::Error);
}

// --- Cell types --------------------------------------------------------------

Record Fill(Record record, const CellType& type)
{
    // A null record writes nothing and answers null.
    return win::CallExport(Module, "FillCellType", Record(nullptr), [&]() -> Record {
        if (record)
            WriteCellType(record, type);
        return record;
    });
}

CellType MakeType(CellKind kind, LONG style)
{
    CellType type;
    type.kind = kind;
    type.style = style;
    return type;
}

// Only style and maxLength are used; the last two numbers are ignored.
Record FillEditTypeEntry(Record record, LONG style, int16 maxLength, int16, int16)
{
    CellType type = MakeType(CellKind::Edit, style);
    // A negative length becomes 0, which means no limit.
    type.maxLength = std::max<int>(maxLength, 0);
    return Fill(record, type);
}

Record FillDisplayTypeEntry(Record record, int16 style)
{
    return Fill(record, MakeType(CellKind::Display, style));
}

Record FillNumberTypeEntry(Record record, LONG style, int16, int16 decimals, double minimum, double maximum)
{
    CellType type = MakeType(CellKind::Number, style);
    // Decimals are clamped to 0 through 15: 20 becomes 15 and -1 becomes 0. The second argument is
    // ignored, and the limits are stored as given.
    type.decimals = std::clamp<int>(decimals, 0, 15);
    type.minimum = minimum;
    type.maximum = maximum;
    return Fill(record, type);
}

// Only the style and the caption are used from the arguments.
Record FillButtonTypeEntry(Record record, int16 style, int16, LPCSTR caption, int16, int16, int16, int16,
                           int16, int16, int16, int16, int16, int16, int16)
{
    CellType type = MakeType(CellKind::Button, style);
    type.caption = caption ? caption : "";
    return Fill(record, type);
}

Record FillChoiceTypeEntry(Record record, LONG style, LPCSTR items)
{
    CellType type = MakeType(CellKind::Choice, style);
    // A null list gives a choice type with no items.
    type.items = SplitItems(items ? items : "");
    return Fill(record, type);
}

// --- Grid ---------------------------------------------------------------------

BOOL GetActiveCellEntry(HWND window, int32* column, int32* row)
{
    return OnGrid(window, "GetActiveCell", [&](GridWindow& g) {
        auto [c, r] = g.grid.Active();
        bool active = g.grid.HasActive();
        // With no active cell, both places get 0 and the entry answers FALSE.
        AnswerCell(column, row, active ? c : 0, active ? r : 0);
        return active ? TRUE : FALSE;
    });
}

BOOL SetActiveCellEntry(HWND window, Cell column, Cell row)
{
    // No grid check is made here; Activate receives the raw handle.
    return win::CallExport(Module, "SetActiveCell", BOOL(FALSE),
                           [&] { return Activate(window, column, row) ? TRUE : FALSE; });
}

BOOL SetColumnCountEntry(HWND window, int32 count)
{
    return ChangeGrid(window, "SetColumnCount", [&](GridWindow& g) { g.grid.SetColumns(count); });
}

BOOL SetRowCountEntry(HWND window, int32 count)
{
    return ChangeGrid(window, "SetRowCount", [&](GridWindow& g) { g.grid.SetRows(count); });
}

BOOL GetVisibleStartEntry(HWND window, int32* column, int32* row)
{
    return OnGrid(window, "GetVisibleStart", [&](GridWindow& g) {
        auto [c, r] = g.grid.VisibleStart();
        AnswerCell(column, row, c, r);
        return TRUE;
    });
}

BOOL GetVisibleEndEntry(HWND window, int32* column, int32* row)
{
    return OnGrid(window, "GetVisibleEnd", [&](GridWindow& g) {
        auto [c, r] = g.grid.VisibleEnd(g.AreaWidth(), g.AreaHeight());
        AnswerCell(column, row, c, r);
        return TRUE;
    });
}

BOOL SetSettingEntry(HWND window, WORD setting, BOOL value)
{
    return OnGrid(window, "SetSetting", [&](GridWindow& g) {
        // The old value is read before the write so that the entry can answer it.
        bool before = g.Setting(setting);
        g.settings[setting] = value != 0;
        Refresh(g);
        return before ? TRUE : FALSE;
    });
}

BOOL SetFrozenEntry(HWND window, int32 columns, int32 rows)
{
    return ChangeGrid(window, "SetFrozen", [&](GridWindow& g) { g.grid.SetFrozen(columns, rows); });
}

BOOL SetGridColoursEntry(HWND window, COLORREF beyond, COLORREF lines)
{
    return ChangeGrid(window, "SetGridColours", [&](GridWindow& g) {
        // The colour of the area beyond the cells and the colour of the grid lines.
        g.beyond = beyond;
        g.lines = lines;
    });
}

// A line at the right edge of a column (edges bit 16), as the frozen columns
// get to part them from the scrolled ones.
BOOL SetColumnEdgeEntry(HWND window, Cell column, Cell, int16 edges, int16 width, int16, int16)
{
    return ChangeGrid(window, "SetColumnEdge", [&](GridWindow& g) {
        // Without bit 16 the edge width is 0. With it, the width is at least 1, so edges 16 with
        // width 0 still draws a one-pixel line.
        g.grid.SetEdge(column, (edges & 16) ? std::max<int>(width, 1) : 0);
    });
}

BOOL GetPressedCellEntry(HWND window, int32* column, int32* row)
{
    return OnGrid(window, "GetPressedCell", [&](GridWindow& g) {
        AnswerCell(column, row, g.pressed.first, g.pressed.second);
        // pressed.first above 0 means a cell has been pressed. Its column and row are handed over
        // either way.
        return g.pressed.first > 0 ? TRUE : FALSE;
    });
}

BOOL ShowRowEntry(HWND window, Cell row, BOOL show)
{
    return ChangeGrid(window, "ShowRow", [&](GridWindow& g) {
        // Only the header row can be shown or hidden; any other row answers FALSE.
        if (row != HeaderIndex)
            return false;
        g.grid.ShowColumnHeader(show != 0);
        return true;
    });
}

BOOL ShowColumnEntry(HWND window, Cell column, BOOL show)
{
    return ChangeGrid(window, "ShowColumn", [&](GridWindow& g) {
        // Only the header column is accepted. It switches the row headers on or off.
        if (column != HeaderIndex)
            return false;
        g.grid.ShowRowHeader(show != 0);
        return true;
    });
}

BOOL SetColumnPixelsEntry(HWND window, Cell column, int16 pixels)
{
    return ChangeGrid(window, "SetColumnPixels",
                      [&](GridWindow& g) { g.grid.SetColumnWidth(column, pixels); });
}

BOOL SetRowPixelsEntry(HWND window, Cell row, int16 pixels)
{
    return ChangeGrid(window, "SetRowPixels", [&](GridWindow& g) { g.grid.SetRowHeight(row, pixels); });
}

BOOL SetColumnWidthEntry(HWND window, Cell column, double units)
{
    return ChangeGrid(window, "SetColumnWidth", [&](GridWindow& g) {
        if (!std::isfinite(units))
            return false;
        // Units are average characters of the grid's font: 10 units with 7-pixel characters gives
        // 70 pixels.
        g.grid.SetColumnWidth(column, static_cast<int>(std::lround(units * CharacterWidth(g))));
        return true;
    });
}

BOOL SetRowHeightEntry(HWND window, Cell row, double units)
{
    return ChangeGrid(window, "SetRowHeight", [&](GridWindow& g) {
        if (!std::isfinite(units))
            return false;
        // Units are points: 15 points divided by 0.75 gives 20 pixels.
        g.grid.SetRowHeight(row, static_cast<int>(std::lround(units / PointsPerPixel)));
        return true;
    });
}

BOOL WidthFromPixelsEntry(HWND window, int16 pixels, double* units)
{
    return OnGrid(window, "WidthFromPixels", [&](GridWindow& g) {
        if (!units)
            return FALSE;
        *units = static_cast<double>(pixels) / CharacterWidth(g);
        return TRUE;
    });
}

BOOL HeightFromPixelsEntry(HWND window, Cell, int16 pixels, double* units)
{
    return OnGrid(window, "HeightFromPixels", [&](GridWindow&) {
        if (!units)
            return FALSE;
        *units = pixels * PointsPerPixel;
        return TRUE;
    });
}

BOOL CellAtPointEntry(HWND window, int32* column, int32* row, int16 x, int16 y)
{
    return OnGrid(window, "CellAtPoint", [&](GridWindow& g) {
        auto cell = g.grid.CellAt(x, y, g.AreaWidth(), g.AreaHeight());
        // Below 1: a header, or no cell at all.
        int32 c = cell ? (cell->first == HeaderIndex ? 0 : cell->first) : -1;
        int32 r = cell ? (cell->second == HeaderIndex ? 0 : cell->second) : -1;
        AnswerCell(column, row, c, r);
        return cell ? TRUE : FALSE;
    });
}

BOOL GetCellRectEntry(HWND window, Cell column, Cell row, RECT* rect)
{
    return OnGrid(window, "GetCellRect", [&](GridWindow& g) {
        auto found = g.grid.CellRect(column, row, g.AreaWidth(), g.AreaHeight());
        // A cell with no rectangle and a null rect pointer both answer FALSE.
        if (!found || !rect)
            return FALSE;
        *rect = *found;
        return TRUE;
    });
}

BOOL GetCellAreaEntry(HWND window, RECT* rect)
{
    return OnGrid(window, "GetCellArea", [&](GridWindow& g) {
        if (!rect)
            return FALSE;
        *rect = MakeRect(0, 0, g.AreaWidth(), g.AreaHeight());
        return TRUE;
    });
}

// Erases an entry's signature so the table can hold it. Callers must cast back to the exact
// signature, as the demo's Entry does.
template <typename Procedure> FARPROC Numbered(Procedure procedure)
{
    return reinterpret_cast<FARPROC>(procedure);
}

// Pairs each entry number with the function that serves it.
const modules::NumberedEntry Entries[] = {
    {ShowCell, Numbered(&ShowCellEntry)},
    {ClearCell, Numbered(&ClearCellEntry)},
    {SetFont, Numbered(&SetFontEntry)},
    {SetBlockFont, Numbered(&SetBlockFontEntry)},
    {SetCellType, Numbered(&SetCellTypeEntry)},
    {SetBlockType, Numbered(&SetBlockTypeEntry)},
    {SetColours, Numbered(&SetColoursEntry)},
    {SetLock, Numbered(&SetLockEntry)},
    {SetRowHeight, Numbered(&SetRowHeightEntry)},
    {SetColumnWidth, Numbered(&SetColumnWidthEntry)},
    {SetText, Numbered(&SetTextEntry)},
    {GetText, Numbered(&GetTextEntry)},
    {GetTextLength, Numbered(&GetTextLengthEntry)},
    {GetActiveCell, Numbered(&GetActiveCellEntry)},
    {SetActiveCell, Numbered(&SetActiveCellEntry)},
    {SetColumnCount, Numbered(&SetColumnCountEntry)},
    {SetRowCount, Numbered(&SetRowCountEntry)},
    {FillEditType, Numbered(&FillEditTypeEntry)},
    {FillDisplayType, Numbered(&FillDisplayTypeEntry)},
    {FillNumberType, Numbered(&FillNumberTypeEntry)},
    {FillButtonType, Numbered(&FillButtonTypeEntry)},
    {FillChoiceType, Numbered(&FillChoiceTypeEntry)},
    {GetVisibleEnd, Numbered(&GetVisibleEndEntry)},
    {GetVisibleStart, Numbered(&GetVisibleStartEntry)},
    {SetSetting, Numbered(&SetSettingEntry)},
    {SetBlockText, Numbered(&SetBlockTextEntry)},
    {WidthFromPixels, Numbered(&WidthFromPixelsEntry)},
    {HeightFromPixels, Numbered(&HeightFromPixelsEntry)},
    {CellAtPoint, Numbered(&CellAtPointEntry)},
    {SetFrozen, Numbered(&SetFrozenEntry)},
    {SetChoice, Numbered(&SetChoiceEntry)},
    {GetValue, Numbered(&GetValueEntry)},
    {SetGridColours, Numbered(&SetGridColoursEntry)},
    {ChoiceMessage, Numbered(&ChoiceMessageEntry)},
    {SetNumber, Numbered(&SetNumberEntry)},
    {GetPressedCell, Numbered(&GetPressedCellEntry)},
    {SetColumnEdge, Numbered(&SetColumnEdgeEntry)},
    {GetCellRect, Numbered(&GetCellRectEntry)},
    {ShowRow, Numbered(&ShowRowEntry)},
    {ShowColumn, Numbered(&ShowColumnEntry)},
    {GetCellArea, Numbered(&GetCellAreaEntry)},
    {SetColumnPixels, Numbered(&SetColumnPixelsEntry)},
    {SetRowPixels, Numbered(&SetRowPixelsEntry)},
};

// Declared ahead of their definitions because library refers to them while they refer to library.
BOOL StartGridModule(void*);
void ExitGridModule(void*);

// The two functions run when the module starts and when it ends, so the grid class exists for the
// module's whole life.
modules::NumberedLibrary library(GridModule, Entries, {StartGridModule, ExitGridModule, nullptr});

BOOL StartGridModule(void*)
{
    // The class is registered under the module's own instance.
    return RegisterGridClass(library.Instance()) ? TRUE : FALSE;
}

void ExitGridModule(void*)
{
    UnregisterGridClass(library.Instance());
}

} // namespace

} // namespace spread

namespace internal {

BOOL StartSpreadKit(HINSTANCE)
{
    // If the class is already known under a null instance, the call succeeds without registering
    // it again. The instance argument is not used.
    WNDCLASS existing{};
    if (GetClassInfo(HINSTANCE(), spread::ClassName, &existing))
        return TRUE;
    return spread::StartGridModule(nullptr);
}

BOOL SpreadKitServesLevel(std::int16_t level)
{
    // Levels 1 through 3 are served; the demo asks for 3.
    return level >= 1 && level <= 3 ? TRUE : FALSE;
}

BOOL ReleaseSpreadKit()
{
    // Unregisters under the grid module's instance, which is the same one StartGridModule
    // registered with.
    return UnregisterClass(spread::ClassName, spread::library.Instance());
}

} // namespace internal
