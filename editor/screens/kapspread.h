// The data-bound grid: a window of the spreadsheet kit (class "tbSpread")
// that shows the keyword values of the components of one command type, one
// component per block of rows (or columns) and one keyword per column (or
// row). The naming grid (id 31131) shows the components about to be
// created instead.
#pragma once

#include "classlib.h"
#include "screens/controlbinding.h"
#include "typedarrays.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class CPXVLSpread;
class CPXVLSpreadConfig;
class CPXVLSpreadCol;
class RecreationBlock;

// The id of the grid that names the components of a multiple creation.
inline constexpr UINT NamingGridId = 31131;

class CKAPSpread : public CWnd {
    DECLARE_DYNAMIC(CKAPSpread)
public:
    CKAPSpread() = default;
    ~CKAPSpread() override;

    // Explicit creation: the rectangle gives position and size, by the
    // program's unit factors when the record's `stretchFlag` is set and by
    // the character ratios when its `scaleFlag` is set. The record gives the
    // fonts, the help ids (an item help id of 0 means the control id) and
    // the delete flag; the naming grid's block is set in the naming members
    // before. The grid is loaded once made; nonzero when the window was made.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int16_t spreadId, int16_t rowHeight,
                const BindingRecord& binding, int16_t configComboId = 0);
    // Adapts the positional creation words to the record.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int16_t configComboId, int16_t spreadId,
                int32_t fontFlags, int16_t rowHeight, int16_t itemHelpId, int16_t topicHelpId,
                int16_t autoDelete, int16_t scaled, int16_t designUnits, int16_t namingRows,
                int16_t namingCount, RecreationBlock* namingBlock);
    // Loads the grid again; nothing while m_nLoadEnabled is 0. The flag is
    // passed on.
    void Reload(CWnd* parent, int16_t flag);
    // The kit's active cell. The kit counts in 32 bits; the grid's callers
    // keep 16-bit cells, so both are narrowed (0 when the kit does not
    // answer).
    BOOL GetActiveCell(int16_t* column, int16_t* row);
    BOOL SetActiveCell(int32_t column, int32_t row);

    // Makes a cell current (columns and rows from 1): its column definition
    // and help ids, then the binding of its value: command, keyword, the
    // component (a position in the reference list for a grid of all
    // components), the element and the status of its value.
    void SelectColumnDefinition(int32_t column, int32_t row);
    void ResolveCellBinding(int32_t column, int32_t row);
    // The status whose colour a cell's text takes: -2 for the keywords that
    // hold no value of their own, the status itself otherwise (and for an
    // invalid command). -1 stands for the configuration's command and the
    // current column's keyword.
    int32_t GetCellValueStatus(int32_t status, int32_t command = -1, int32_t keyword = -1) const;
    // Whether a cell takes typing: always while evaluation is deferred,
    // else unless the load marked it read-only.
    BOOL IsCellEditable(int32_t column, int32_t row) const;
    void MarkCellReadOnly(int32_t column, int32_t row);
    // The help of the active cell's column, else the grid's.
    int16_t GetItemHelpId();
    int16_t GetTopicHelpId();
    // Stores what was typed or chosen in a cell into the model, or refuses
    // it; the grid loads again whenever what it shows may differ from the
    // model. TRUE when the value was stored.
    BOOL StoreCellValue(int32_t column, int32_t row);
    // The quick menu of a cell whose client rectangle is given.
    void ShowCellQuickMenu(const CRect& rect, int32_t column, int32_t row);
    BOOL DestroyWindow() override;

    // The binding of the current cell (its element -1: the cell holds no
    // value; its value status the cell value's), with the grid's help ids,
    // fonts, delete flag and placement.
    BindingRecord m_binding;
    int16_t m_nConfigComboId = 0;
    int16_t m_nSpreadId = 0;
    int16_t m_nWidth = 0;
    int16_t m_nRowHeight = 0;
    int16_t m_nConfigIndex = 0;
    int16_t m_nLastConfigIndex = -1;
    int16_t m_nLastSpreadId = 0;
    int16_t m_nLoadEnabled = 1;
    int16_t m_nRequestedHeight = 0;
    int16_t m_nActualHeight = 0;
    int16_t m_nX = 0;
    int16_t m_nY = 0;
    // The choice lists: the column definition each serves, its cell's
    // position along the component axis (-1: the whole column), its items'
    // first and last index in m_choiceValues and the command its "- Create -"
    // and "- Library -" items create.
    CIntArray m_choiceColumn;
    CIntArray m_choicePosition;
    CIntArray m_choiceFirst;
    CIntArray m_choiceLast;
    CIntArray m_choiceCreateCommand;
    CLongArray m_choiceValues;
    int16_t m_nElementsPerComponent = 1;
    int16_t m_bDeferredEvaluation = 0;
    CPXVLSpread* m_pSpread = nullptr;
    CPXVLSpreadConfig* m_pConfig = nullptr;
    CPXVLSpreadCol* m_pColumn = nullptr;
    // The component of the current cell.
    int16_t m_nCellListFlag = 0;  // 1: the component is m_lCellPosition of the reference list
    int32_t m_lCellPosition = -1; // -1: the active component
    int16_t m_nCellElement = -1;  // the cell's element along its block; -1: no value
    int16_t m_nCellCount = 0;
    // Cells that take no typing, by column and row.
    std::set<std::pair<int32_t, int32_t>> m_readOnlyCells;
    // The components of the reference list as the last load of a grid of all
    // components built it: a store through a position checks that the model's
    // one list still holds them (another user may have built its own since).
    std::vector<int32_t> m_listReferences;
    int16_t m_nColumnTopicHelpId = 0;
    int16_t m_nColumnItemHelpId = 0;
    int16_t m_bDestroying = 0;

protected:
    void PostNcDestroy() override;
    void LoadCommandGrid(CWnd* parent, int16_t flag);
    // The "- undefined -", "- Create -" and "- Library -" items that the
    // current column's choice lists offer, and the command the last two
    // create.
    void GetChoiceExtras(BOOL& undefinedItem, BOOL& createItem, BOOL& libraryItem,
                         int32_t& createCommand) const;
    // The choice list of a column definition at a position along the
    // component axis (its own list, else the column's); -1 for none.
    int FindChoiceList(int column, int32_t position) const;
    // The cell's component the reference list still holds as this grid
    // loaded it, the list built again for the grid when another user built
    // one since; FALSE when the component is gone.
    BOOL EnsureOwnReferenceList();
    // The help id of the active cell's column (which selecting the column
    // sets), else the grid's.
    int16_t ActiveColumnHelpId(const int16_t& columnHelpId, int16_t gridHelpId);
    // What loads share: the kit's active cell and its two visible cell
    // positions read before a load (FALSE when not read), and brought back
    // once it is over, the first position one cell up and left of where it
    // was, so that the second shows as before.
    struct ScrollState {
        BOOL read = FALSE;
        int32_t activeColumn = 0, activeRow = 0;
        int32_t firstColumn = 0, firstRow = 0;
        int32_t lastColumn = 0, lastRow = 0;
    };
    ScrollState ReadScrollState();
    void RestoreScrollState(const ScrollState& state, BOOL columnsFit, int32_t frozenColumns);
    // The kit's boolean settings every load makes (redraw held back until
    // the load ends).
    void ApplyLoadSettings();
    // The window's height fitted to whole rows below a header row of
    // `headerHeight` pixels, at most `rowLimit` rows (0: no limit).
    void FitHeightToRows(int rowHeight, int headerHeight, BOOL scrollBar, int rowLimit);
    // The steps of a command grid's load (kapspread.cpp), on what one load
    // works with.
    struct CommandGridLoad;
    void ListCommandGridComponents(CommandGridLoad& load);
    void SetCommandGridWidths(CommandGridLoad& load);
    void SetCommandGridHeaders(CommandGridLoad& load);
    void SetCommandGridHeights(CommandGridLoad& load);
    void SetCommandGridColours(CommandGridLoad& load);
    CString AddChoiceList(const CommandGridLoad& load, int c, int32_t position, int32_t reference,
                          int16_t refListFlag);
    void DefineCommandGridCellTypes(CommandGridLoad& load);
    void SizeCommandGridBlocks(CommandGridLoad& load);
    void FillCommandGridColumn(CommandGridLoad& load, int c, int16_t metric);
    void FillCommandGridCell(CommandGridLoad& load, int c, int32_t k, int16_t r);
    int CommandCellChoiceList(CommandGridLoad& load, int c, int32_t q, int32_t component, int32_t x,
                              int32_t y);
    int ChosenChoiceItem(int listIndex, bool proper, int32_t symbol) const;
    void FinishCommandGridLoad(CommandGridLoad& load, const ScrollState& scroll);
    // The steps of a cell's store: what a choice cell's text chose, a
    // component created for it included (Gone: the grid went meanwhile);
    // the cell shown as entered and the store passed on (FALSE: the grid went).
    enum class ChoiceRead { Nothing, Undefine, Store, Gone };
    ChoiceRead ReadChoiceCell(const char* text, int32_t column, int32_t row, CWnd* owner, int32_t& symbol,
                              BOOL& created);
    BOOL ShowCellStored(int32_t column, int32_t row, CWnd* parent, int16_t keyword);

    afx_msg LRESULT OnEditFinished(WPARAM, LPARAM);
    afx_msg LRESULT OnLeaveCell(WPARAM, LPARAM);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The naming grid (id NamingGridId, kapspreadnaming.cpp): one row for
    // each entry of a creation's block that creates its component, showing
    // its component type, the component it is made from and its new name.
public:
    // Takes the text typed into a row's "New Component" cell (column 3) as
    // the name of the row's entry, or refuses it with a message and loads
    // the grid again, which shows the former name. 1 when the name was taken.
    BOOL StoreNewComponentName(int32_t column, int32_t row);
    // The block the naming grid shows: its rows, the entries in the block
    // and the block, whose names the grid edits in place.
    int16_t m_nNamingRows = 0;
    int16_t m_nNamingCount = 0;
    RecreationBlock* m_pNamingBlock = nullptr;
    // The entry each row shows: those whose creation index is negative.
    CIntArray m_namingGridRows;

protected:
    void LoadNamingGrid(CWnd* parent, int16_t flag);
};
