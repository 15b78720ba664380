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
    int16_t m_nCellCount = 0;
    CLongArray m_readOnlyCells;
    int16_t m_nColumnTopicHelpId = 0;
    int16_t m_nColumnItemHelpId = 0;
    int16_t m_bDestroying = 0;

protected:
    void PostNcDestroy() override;
    void LoadCommandGrid(CWnd* parent, int16_t flag);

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
