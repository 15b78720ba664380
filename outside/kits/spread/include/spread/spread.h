// The spreadsheet kit: the grid window class "tbSpread" and the numbered
// entries of TBPRO3W.DLL (and the start and release calls of TBPRO1W.DLL)
// that programs reach with GetProcAddress(kit, MAKEINTRESOURCE(number)).
//
// Every grid entry takes the grid's window first. Columns and rows count
// from 1 and are 32-bit; -1 stands for all columns or all rows, and
// HeaderIndex for the column-header row (as a row) or the row-header column
// (as a column).
#pragma once

#include "win/gdidefs.h"
#include "win/userdefs.h"

#include <cstdint>

namespace spread {

inline constexpr const char* ClassName = "tbSpread";
inline constexpr const char* GridModule = "TBPRO3W.DLL";
inline constexpr const char* StartModule = "TBPRO1W.DLL";

inline constexpr std::int32_t HeaderIndex = -32767;
inline constexpr std::int32_t AllIndex = -1;

// Cell-type records are filled by the kit and given back to it; the caller
// only reserves them.
inline constexpr std::size_t CellTypeSize = 45;

// Notifications, sent to the grid window itself; unless its procedure is
// replaced by one that answers them, the grid passes them on to its parent
// with its id as wParam. lParam points at the record.
inline constexpr UINT EditEndedMessage = 0x0503;
inline constexpr UINT CellLeavingMessage = 0x0509;
// WM_COMMAND to the parent for a click on a button cell.
inline constexpr WORD ButtonClickedCode = 60;

struct EditEnded {
    std::int32_t column;
    std::int32_t row;
    std::int16_t changed; // nonzero when the user changed the cell's content
};

// A new column or row of 0 or less: the focus leaves the cells.
struct CellLeaving {
    std::int32_t oldColumn;
    std::int32_t oldRow;
    std::int32_t newColumn;
    std::int32_t newRow;
};

// Boolean settings (entry 3511) with a meaning of the kit's.
enum Setting : WORD {
    RedrawSetting = 8, // 0 holds painting back while a batch of changes runs
    HorizontalScrollSetting = 10,
    VerticalScrollSetting = 11,
};

// Positions of a cell brought into view (entry 2710).
enum ViewPosition : WORD {
    AnyPosition = 0,   // the least scrolling that shows the cell
    RowVisible = 1,    // the least vertical scrolling that shows its row
    RowAtTop = 7,      // its row first below the frozen rows
    CellAtTopLeft = 8, // its row and column first after the frozen ones
};

// The numbered entries, with the types to call them by.
namespace entry {
using int32 = std::int32_t;
using int16 = std::int16_t;
using Cell = std::int32_t;
using Record = BYTE*;

// TBPRO1W.DLL
inline constexpr WORD Start = 50;   // BOOL (HINSTANCE program)
inline constexpr WORD Level = 51;   // BOOL (int16 level): the level of kit the program needs (1 to 3)
inline constexpr WORD Release = 53; // BOOL ()
using StartProc = BOOL (*)(HINSTANCE);
using LevelProc = BOOL (*)(int16);
using ReleaseProc = BOOL (*)();

// TBPRO3W.DLL
inline constexpr WORD ShowCell = 2710;        // BOOL (hwnd, col, row, int16 position)
inline constexpr WORD ClearCell = 2712;       // BOOL (hwnd, col, row)
inline constexpr WORD SetFont = 2715;         // BOOL (hwnd, col, row, HFONT, BOOL redraw)
inline constexpr WORD SetBlockFont = 2716;    // BOOL (hwnd, col, row, col2, row2, HFONT, BOOL redraw)
inline constexpr WORD SetCellType = 2718;     // BOOL (hwnd, col, row, const BYTE* record)
inline constexpr WORD SetBlockType = 2719;    // BOOL (hwnd, col, row, col2, row2, const BYTE* record)
inline constexpr WORD SetColours = 2721;      // BOOL (hwnd, col, row, COLORREF back, COLORREF text)
inline constexpr WORD SetLock = 2724;         // BOOL (hwnd, col, row, BOOL lock)
inline constexpr WORD SetRowHeight = 2800;    // BOOL (hwnd, row, double units)
inline constexpr WORD SetColumnWidth = 2900;  // BOOL (hwnd, col, double units)
inline constexpr WORD SetText = 3001;         // BOOL (hwnd, col, row, LPCSTR)
inline constexpr WORD GetText = 3003;         // int16 (hwnd, col, row, LPSTR buffer): the length copied
inline constexpr WORD GetTextLength = 3004;   // int16 (hwnd, col, row)
inline constexpr WORD GetActiveCell = 3116;   // BOOL (hwnd, int32* col, int32* row)
inline constexpr WORD SetActiveCell = 3117;   // BOOL (hwnd, col, row)
inline constexpr WORD SetColumnCount = 3118;  // BOOL (hwnd, int32 count)
inline constexpr WORD SetRowCount = 3120;     // BOOL (hwnd, int32 count)
inline constexpr WORD FillEditType = 3200;    // Record (record, LONG style, int16 maxLength, int16, int16)
inline constexpr WORD FillDisplayType = 3203; // Record (record, int16 style)
inline constexpr WORD FillNumberType =
    3207; // Record (record, LONG style, int16 digits, int16 decimals, double min, double max)
inline constexpr WORD FillButtonType =
    3210; // Record (record, int16 style, int16 kind, LPCSTR text, 11 x int16)
inline constexpr WORD FillChoiceType =
    3211; // Record (record, LONG style, LPCSTR items separated by tabs, or null)
inline constexpr WORD GetVisibleEnd =
    3509; // BOOL (hwnd, int32* col, int32* row): the last cell wholly in view
inline constexpr WORD GetVisibleStart =
    3510; // BOOL (hwnd, int32* col, int32* row): the first scrolled cell in view
inline constexpr WORD SetSetting = 3511;       // BOOL (hwnd, WORD setting, BOOL value): the value before
inline constexpr WORD SetBlockText = 3514;     // BOOL (hwnd, col, row, col2, row2, LPCSTR text, int32 length)
inline constexpr WORD WidthFromPixels = 3701;  // BOOL (hwnd, int16 pixels, double* units)
inline constexpr WORD HeightFromPixels = 3702; // BOOL (hwnd, int32 row, int16 pixels, double* units)
inline constexpr WORD CellAtPoint = 3707;      // BOOL (hwnd, int32* col, int32* row, int16 x, int16 y)
inline constexpr WORD SetFrozen = 3800;        // BOOL (hwnd, int32 cols, int32 rows)
inline constexpr WORD SetChoice = 3806;        // BOOL (hwnd, col, row, LPCSTR index in decimal)
inline constexpr WORD GetValue = 3808;         // BOOL (hwnd, col, row, LPSTR buffer)
inline constexpr WORD SetGridColours = 3813;   // BOOL (hwnd, COLORREF beyond the cells, COLORREF lines)
// A combo-box message to a cell's items; lParam is pointer-sized, so texts pass.
inline constexpr WORD ChoiceMessage = 3851; // LONG (hwnd, col, row, WORD message, WORD wParam, LPARAM lParam)
inline constexpr WORD SetNumber = 3860;     // BOOL (hwnd, col, row, double)
inline constexpr WORD GetPressedCell = 3884;  // BOOL (hwnd, int32* col, int32* row)
inline constexpr WORD SetColumnEdge = 3903;   // BOOL (hwnd, col, row, int16 edges, int16 width, int16, int16)
inline constexpr WORD GetCellRect = 3915;     // BOOL (hwnd, col, row, RECT*): FALSE when not in view
inline constexpr WORD ShowRow = 3922;         // BOOL (hwnd, row, BOOL show)
inline constexpr WORD ShowColumn = 3923;      // BOOL (hwnd, col, BOOL show)
inline constexpr WORD GetCellArea = 3938;     // BOOL (hwnd, RECT*)
inline constexpr WORD SetColumnPixels = 3943; // BOOL (hwnd, col, int16 pixels)
inline constexpr WORD SetRowPixels = 3945;    // BOOL (hwnd, row, int16 pixels)

using ShowCellProc = BOOL (*)(HWND, Cell, Cell, int16);
using CellProc = BOOL (*)(HWND, Cell, Cell);
using SetFontProc = BOOL (*)(HWND, Cell, Cell, HFONT, BOOL);
using SetBlockFontProc = BOOL (*)(HWND, Cell, Cell, Cell, Cell, HFONT, BOOL);
using SetCellTypeProc = BOOL (*)(HWND, Cell, Cell, const BYTE*);
using SetBlockTypeProc = BOOL (*)(HWND, Cell, Cell, Cell, Cell, const BYTE*);
using SetColoursProc = BOOL (*)(HWND, Cell, Cell, COLORREF, COLORREF);
using SetLockProc = BOOL (*)(HWND, Cell, Cell, BOOL);
using SetSizeUnitsProc = BOOL (*)(HWND, Cell, double);
using SetTextProc = BOOL (*)(HWND, Cell, Cell, LPCSTR);
using GetTextProc = int16 (*)(HWND, Cell, Cell, LPSTR);
using GetTextLengthProc = int16 (*)(HWND, Cell, Cell);
using GetCellProc = BOOL (*)(HWND, int32*, int32*);
using SetCountProc = BOOL (*)(HWND, int32);
using FillEditTypeProc = Record (*)(Record, LONG, int16, int16, int16);
using FillDisplayTypeProc = Record (*)(Record, int16);
using FillNumberTypeProc = Record (*)(Record, LONG, int16, int16, double, double);
using FillButtonTypeProc = Record (*)(Record, int16, int16, LPCSTR, int16, int16, int16, int16, int16, int16,
                                      int16, int16, int16, int16, int16);
using FillChoiceTypeProc = Record (*)(Record, LONG, LPCSTR);
using SetSettingProc = BOOL (*)(HWND, WORD, BOOL);
using SetBlockTextProc = BOOL (*)(HWND, Cell, Cell, Cell, Cell, LPCSTR, int32);
using WidthFromPixelsProc = BOOL (*)(HWND, int16, double*);
using HeightFromPixelsProc = BOOL (*)(HWND, Cell, int16, double*);
using CellAtPointProc = BOOL (*)(HWND, int32*, int32*, int16, int16);
using SetFrozenProc = BOOL (*)(HWND, int32, int32);
using GetValueProc = BOOL (*)(HWND, Cell, Cell, LPSTR);
using SetGridColoursProc = BOOL (*)(HWND, COLORREF, COLORREF);
using ChoiceMessageProc = LONG (*)(HWND, Cell, Cell, WORD, WORD, LPARAM);
using SetNumberProc = BOOL (*)(HWND, Cell, Cell, double);
using SetColumnEdgeProc = BOOL (*)(HWND, Cell, Cell, int16, int16, int16, int16);
using GetCellRectProc = BOOL (*)(HWND, Cell, Cell, RECT*);
using ShowHeaderProc = BOOL (*)(HWND, Cell, BOOL);
using GetCellAreaProc = BOOL (*)(HWND, RECT*);
using SetPixelsProc = BOOL (*)(HWND, Cell, int16);
} // namespace entry

} // namespace spread
