// The viewer's grids: a window of the spreadsheet kit (class "tbSpread")
// placed in a dialog template and attached to a CSpread when the dialog
// binds its controls. One member per kit entry the viewer calls, each
// passing the grid's window first; the context help of the viewer's own
// controls, by cell: Item Help opens the topic of the grid's id plus the
// active cell's column less one; and, once the grid has handled
// WM_DESTROY, WM_GETDLGCODE answered without the kit.
#pragma once

#include "classlib.h"

#include "spread/spread.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The kit's change notification to the grid's parent (wParam the grid's id,
// lParam the record), and a button cell's click as WM_COMMAND with the
// grid's id and the code spread::ButtonClickedCode.
#define ON_SPREAD_EDIT_ENDED(memberFxn) ON_MESSAGE(spread::EditEndedMessage, memberFxn)
#define ON_SPREAD_BUTTON_CLICKED(id, memberFxn) ON_CONTROL(spread::ButtonClickedCode, id, memberFxn)

// The record of a change notification that the user made: null when lParam
// is null or the cell's content did not change.
const spread::EditEnded* UserEditOf(LPARAM lParam);

// What the pages' grids differ in when they are set up.
struct SpreadSetup {
    bool redrawOff = true;                             // hold painting back during the set-up
    std::vector<std::pair<WORD, BOOL>> settings;       // boolean settings, in order
    std::int32_t rows = 12;                            // data rows
    std::int32_t columns = 1;                          // data columns
    std::int32_t fontRows = 12;                        // last row given the grid font
    std::vector<double> widths;                        // fractions of the cell area, header column first
    std::string header;                                // corner cell, then one text per column, by tabs
    int heightDivisor = 13;                            // rows share the cell area's height by this
    std::vector<std::string> rowHeaders;               // empty: "1" to "12"
    bool choiceCells = false;                          // a drop-down list block
    std::int32_t choiceColumn = 1, choiceRow = 1, choiceColumn2 = 1, choiceRow2 = 1;
};

class CSpread : public CWnd {
    DECLARE_DYNAMIC(CSpread)
public:
    using Cell = std::int32_t;

    BOOL SetBlockFont(Cell col, Cell row, Cell col2, Cell row2, HFONT font, BOOL redraw); // 2716
    BOOL SetCellType(Cell col, Cell row, const BYTE* record);                             // 2718
    BOOL SetBlockType(Cell col, Cell row, Cell col2, Cell row2, const BYTE* record);      // 2719
    BOOL SetRowHeight(Cell row, double units);                                            // 2800
    BOOL SetColumnWidth(Cell col, double units);                                          // 2900
    BOOL SetText(Cell col, Cell row, LPCSTR text);                                        // 3001
    BOOL SetText(Cell col, Cell row, const CString& text);
    std::int16_t GetText(Cell col, Cell row, LPSTR buffer); // 3003
    std::int16_t GetTextLength(Cell col, Cell row);         // 3004
    BOOL GetActiveCell(Cell* col, Cell* row);               // 3116
    BOOL SetActiveCell(Cell col, Cell row);                 // 3117
    BOOL SetColumnCount(Cell count);                        // 3118
    BOOL SetRowCount(Cell count);                           // 3120
    // Cell-type records the caller reserves (spread::CellTypeSize bytes).
    BYTE* FillDisplayType(BYTE* record, std::int16_t style); // 3203
    BYTE* FillButtonType(BYTE* record, std::int16_t style, std::int16_t kind, LPCSTR caption, std::int16_t a,
                         std::int16_t b, std::int16_t c, std::int16_t d, std::int16_t e, std::int16_t f,
                         std::int16_t g, std::int16_t h, std::int16_t i, std::int16_t j,
                         std::int16_t k); // 3210
    // The style is the first two words the pages pass (0 and 2); the items
    // come later, by messages to the cells' combo boxes.
    BYTE* FillChoiceType(BYTE* record, LONG style, LPCSTR items);           // 3211
    BOOL SetSetting(WORD setting, BOOL value);                              // 3511
    BOOL SetBlockText(Cell col, Cell row, Cell col2, Cell row2, LPCSTR text, std::int32_t length); // 3514
    BOOL SetBlockText(Cell col, Cell row, Cell col2, Cell row2, const CString& text);
    BOOL WidthFromPixels(std::int16_t pixels, double* units);                // 3701
    BOOL HeightFromPixels(Cell row, std::int16_t pixels, double* units);     // 3702
    BOOL CellAtPoint(Cell* col, Cell* row, std::int16_t x, std::int16_t y); // 3707
    LONG ChoiceMessage(Cell col, Cell row, WORD message, WORD wParam, LPARAM lParam); // 3851
    BOOL GetPressedCell(Cell* col, Cell* row);                                        // 3884
    BOOL GetCellArea(RECT* area);                                                     // 3938

    // The set-up the pages share: settings, counts, the grid font over the
    // block, column widths and row heights from the cell area, column and
    // row headers, the drop-down block, and painting on again.
    void SetUp(const SpreadSetup& setup);
    // A cell's text, as long as the kit says it is.
    CString CellText(Cell col, Cell row);

    std::int16_t Destroyed = 0;

protected:
    afx_msg void OnDestroy();
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnItemHelp();
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};
