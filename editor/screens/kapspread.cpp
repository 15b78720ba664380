/*
 * Shows and edits the values of a model's components in a grid window whose behaviour comes from
 * entry points of a separately loaded kit module. Create places the window and calls Reload, which
 * loads either a naming grid or a command grid; LoadCommandGrid builds one CommandGridLoad and
 * runs its steps in a fixed order, from listing components to restoring the scroll position.
 * m_pSpread, m_pConfig, m_pColumn and m_binding are shared by every step: SelectColumnDefinition
 * and ResolveCellBinding reset them for whichever cell is current. Choice lists live in parallel
 * arrays that grow together, and m_listReferences records the model's reference list as it was at
 * load time. An ended edit reaches StoreCellValue, which checks the text, stores it back into the
 * model and may reload, while leaving the grid can run an evaluation that was put off on focus.
 */
#include "screens/kapspread.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "kitentry.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapedit.h"
#include "screens/kaplistbox.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "panorix/pxdefdata.h"
#include "qenvyn/records.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace spread::entry;

// The style of every grid: child, clip-siblings, border and tab stop; shown
// when its first load ends.
constexpr DWORD GridStyle = 0x44810000;

// Choice items that are not symbols.
constexpr int32_t UndefinedItem = 29997;
// Kept in m_choiceValues next to real symbol values; ReadChoiceCell recognises the three extra
// items only by these values.
constexpr int32_t CreateItem = 29998;
constexpr int32_t LibraryItem = 29999;

// Keywords that hold no value of their own, and the parameter command.
constexpr int16_t NameKeyword = 0;
// GetCellValueStatus reports keywords 20000 to 20003 as unbound, GetChoiceExtras never offers "-
// undefined -" for this one, and AddChoiceList fills its list from the possible parent types.
constexpr int16_t ParentKeyword = 20000;
// For this command the kind keyword is shown as a word, the value keyword with four decimals, and
// a store passes the typed text through unchecked.
constexpr int16_t ParameterCommand = 28;
constexpr int16_t ParameterKindKeyword = 20010;
constexpr int16_t ParameterValueKeyword = 20011;
// When this is the grid's id, OnLeaveCell sends the new row to the parent as WM_CTRLFOCUS.
constexpr int16_t PolygonGridId = 31033;
// The kind StoreGridValue is given for a typed or chosen value; CommandCellText shows a parameter
// value only when its status equals this.
constexpr int32_t StatusEntered = 5;
// A key type of the model: the choices differ from component to component.
constexpr int32_t PerComponentKeyType = 10;

// Looks up entry `number` of the grid module; the result is null when the lookup fails, so every
// caller checks it before calling.
template <class Procedure> Procedure GridEntry(WORD number)
{
    return KitEntry<Procedure>(spread::GridModule, number);
}

// The kit's entries a load and an edit call, found once.
struct GridKit {
    // Each member initialiser below does its own lookup, so building a GridKit looks up all of its
    // entries again; `window` is used only by Colour, and every other call names the window
    // itself.
    explicit GridKit(HWND grid) : window(grid) {}
    HWND window;
    SetSettingProc setting = GridEntry<SetSettingProc>(SetSetting);
    SetCountProc columns = GridEntry<SetCountProc>(SetColumnCount);
    SetCountProc rows = GridEntry<SetCountProc>(SetRowCount);
    SetFrozenProc frozen = GridEntry<SetFrozenProc>(SetFrozen);
    ShowHeaderProc showColumn = GridEntry<ShowHeaderProc>(ShowColumn);
    ShowHeaderProc showRow = GridEntry<ShowHeaderProc>(ShowRow);
    SetPixelsProc columnPixels = GridEntry<SetPixelsProc>(SetColumnPixels);
    SetPixelsProc rowPixels = GridEntry<SetPixelsProc>(SetRowPixels);
    SetFontProc font = GridEntry<SetFontProc>(SetFont);
    SetColoursProc colours = GridEntry<SetColoursProc>(SetColours);
    SetGridColoursProc gridColours = GridEntry<SetGridColoursProc>(SetGridColours);
    SetColumnEdgeProc edge = GridEntry<SetColumnEdgeProc>(SetColumnEdge);
    FillEditTypeProc fillEdit = GridEntry<FillEditTypeProc>(FillEditType);
    FillNumberTypeProc fillNumber = GridEntry<FillNumberTypeProc>(FillNumberType);
    FillChoiceTypeProc fillChoice = GridEntry<FillChoiceTypeProc>(FillChoiceType);
    SetCellTypeProc cellType = GridEntry<SetCellTypeProc>(SetCellType);
    SetTextProc text = GridEntry<SetTextProc>(SetText);
    SetNumberProc number = GridEntry<SetNumberProc>(SetNumber);
    SetTextProc choice = GridEntry<SetTextProc>(SetChoice);
    CellProc clear = GridEntry<CellProc>(ClearCell);
    SetLockProc lock = GridEntry<SetLockProc>(SetLock);
    GetValueProc value = GridEntry<GetValueProc>(GetValue);
    GetCellProc active = GridEntry<GetCellProc>(GetActiveCell);
    CellProc setActive = GridEntry<CellProc>(SetActiveCell);
    GetCellProc visibleStart = GridEntry<GetCellProc>(GetVisibleStart);
    GetCellProc visibleEnd = GridEntry<GetCellProc>(GetVisibleEnd);
    ShowCellProc showCell = GridEntry<ShowCellProc>(ShowCell);
    CellAtPointProc cellAt = GridEntry<CellAtPointProc>(CellAtPoint);
    GetCellRectProc cellRect = GridEntry<GetCellRectProc>(GetCellRect);

    // True only when all 29 lookups succeeded; LoadCommandGrid stops before touching the grid
    // otherwise, so a load never runs with a missing entry.
    bool Loaded() const
    {
        return setting && columns && rows && frozen && showColumn && showRow && columnPixels && rowPixels &&
               font && colours && gridColours && edge && fillEdit && fillNumber && fillChoice && cellType &&
               text && number && choice && clear && lock && value && active && setActive && visibleStart &&
               visibleEnd && showCell && cellAt && cellRect;
    }
    // A cell's text colour on the window colour.
    void Colour(int32_t column, int32_t row, int32_t status) const
    {
        // The background is always the window colour; only the text colour changes, following the
        // value status, for example StatusEntered after a store.
        colours(window, column, row, GetSysColor(COLOR_WINDOW), GetValueStatusColor(status));
    }
};

// Types 4 and 14 hold one text per component: DefineCommandGridCellTypes does not count their
// elements, and FillCommandGridCell leaves every row of a block after the first untouched.
bool IsTextType(int16_t dataType)
{
    return dataType == 4 || dataType == 14;
}

// The symbol types a choice cell lists.
bool IsChoiceType(int16_t dataType)
{
    // Type 20 is excluded even where IsSymbolDataType accepts it, so such a column gets an edit
    // cell and no choice list.
    return dataType != 20 && IsSymbolDataType(dataType, TRUE);
}

// A value equal to one of these markers is shown as an empty or undefined cell, never as a number
// or a symbol.
bool IsReservedValue(float value)
{
    return value == qenvyn::ValueSimDefaulted || value == qenvyn::ValueNoDefault ||
           value == qenvyn::ValueUnused || value == qenvyn::ValueRequired;
}

// Design units across and down in pixels.
int ColumnPixels(int16_t designWidth)
{
    return ScaleX(designWidth);
}

// A value read of the model: room for a text, a number or a symbol.
union CellValue {
    // A single buffer serves every retrieve, and the column's data type decides which member is
    // read afterwards; a text read is cut at 255 characters by forcing the last byte to zero.
    float number;
    int32_t symbol;
    char text[256];
};

// The one VYNSETDATA call of the grid's stores: the value of a cell of the
// component at `position` (-1: the active one) with its kind (5 entered;
// 0 with no value: undefined).
SHORT StoreGridValue(int32_t command, int32_t keyword, void* value, int32_t position, int16_t element,
                     int16_t kind, int16_t listFlag)
{
    // The wait cursor lasts until the store returns, since it is destroyed when this function
    // ends.
    WaitCursor wait;
    // Passes the model's current edit-tracking state, so a store made while OnSetFocus has turned
    // tracking off is recorded without tracking.
    return VYNSETDATA(command, keyword, value, position, 0, 0, TheCoreState.EditTrackingOn, element, 0, kind,
                      listFlag, 0, 0, 0, 0, 0, 0, 1, 1);
}

} // namespace

// Lets IsKindOf(RUNTIME_CLASS(CKAPSpread)) in IsDataControl recognise this grid.
IMPLEMENT_DYNAMIC(CKAPSpread, CWnd)

BEGIN_MESSAGE_MAP(CKAPSpread, CWnd)
ON_MESSAGE(spread::EditEndedMessage, OnEditFinished)
ON_MESSAGE(spread::CellLeavingMessage, OnLeaveCell)
ON_WM_SETFOCUS()
ON_WM_SYSKEYDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_GETDLGCODE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CKAPSpread::~CKAPSpread()
{
    // The model keeps one reference list; a grid of all components leaves
    // it empty.
    if (m_pSpread && m_pSpread->m_nDisplay == 1 && !m_listReferences.empty())
        DELETEVYNREFERENCELIST();
}

// Stores the naming-grid words first because the other Create reloads the grid before it returns,
// and a naming-grid load needs them; the loose words are then gathered into a BindingRecord.
BOOL CKAPSpread::Create(const RECT& rect, CWnd* parent, UINT id, int16_t configComboId, int16_t spreadId,
                        int32_t fontFlags, int16_t rowHeight, int16_t itemHelpId, int16_t topicHelpId,
                        int16_t autoDelete, int16_t scaled, int16_t designUnits, int16_t namingRows,
                        int16_t namingCount, RecreationBlock* namingBlock)
{
    m_nNamingRows = namingRows;
    m_nNamingCount = namingCount;
    m_pNamingBlock = namingBlock;
    return Create(rect, parent, id, spreadId, rowHeight,
                  {.fontFlags = fontFlags,
                   .helpId = itemHelpId,
                   .statusId = topicHelpId,
                   .deleteFlag = autoDelete,
                   .scaleFlag = scaled,
                   .stretchFlag = designUnits},
                  configComboId);
}

// Only the scale and stretch words are kept before the window exists; the other grid words are
// kept only once creation succeeds, and the help and status ids are kept either way.
BOOL CKAPSpread::Create(const RECT& rect, CWnd* parent, UINT id, int16_t spreadId, int16_t rowHeight,
                        const BindingRecord& binding, int16_t configComboId)
{
    // The cell's binding is the loaded cell's: only the grid's own words are
    // taken.
    m_binding.scaleFlag = binding.scaleFlag;
    m_binding.stretchFlag = binding.stretchFlag;
    // The rectangle is converted by the scale and stretch words; the result gives the placed size
    // and position kept below.
    CRect placed = PlacedRect(rect, binding.scaleFlag, binding.stretchFlag);
    // Created hidden, with the kit's window class; the first load shows the grid when it ends.
    BOOL made = CWnd::Create(spread::ClassName, "", GridStyle, placed, parent, id);
    if (made) {
        m_nConfigComboId = configComboId;
        m_nSpreadId = spreadId;
        m_binding.fontFlags = binding.fontFlags;
        m_nRowHeight = rowHeight;
        m_bDeferredEvaluation = 0;
        m_binding.deleteFlag = binding.deleteFlag;
        // m_nRequestedHeight stays the height FitHeightToRows fits whole rows into, while
        // m_nActualHeight follows each resize.
        m_nWidth = static_cast<int16_t>(placed.Width());
        m_nRequestedHeight = m_nActualHeight = static_cast<int16_t>(placed.Height());
        m_nX = static_cast<int16_t>(placed.left);
        m_nY = static_cast<int16_t>(placed.top);
        // The first load runs here, inside Create, so it sees every field set above but not the
        // help ids set afterwards.
        Reload(parent, 1);
    }
    // A help id of 0 means the control's own id is used instead.
    m_binding.helpId = binding.helpId ? binding.helpId : static_cast<int16_t>(id);
    m_binding.statusId = binding.statusId;
    return made;
}

// m_nLoadEnabled is 0 while ShowCellStored applies modifications, so any reload those trigger is
// skipped; otherwise the control id picks the naming or the command load.
void CKAPSpread::Reload(CWnd* parent, int16_t flag)
{
    if (!m_nLoadEnabled)
        return;
    if (GetDlgCtrlID() == static_cast<int>(NamingGridId))
        LoadNamingGrid(parent, flag);
    else
        LoadCommandGrid(parent, flag);
}

// Making a cell current

void CKAPSpread::SelectColumnDefinition(int32_t column, int32_t row)
{
    // Cleared first so a header cell, an index past the definitions or a missing configuration
    // leaves no column selected.
    m_pColumn = nullptr;
    if (m_nSpreadId == 0) {
        m_pSpread = nullptr;
        m_pConfig = nullptr;
    } else {
        m_pSpread = PXGETVLSPREAD(m_nSpreadId);
        m_pConfig = PXGETVLSPREADCONFIG(m_nSpreadId, m_nConfigIndex);
        if (m_pSpread && m_pConfig && column > 0 && row > 0) {
            // A transposed grid (mode 1) lists its definitions down the rows: cell column 3, row 7
            // of an untransposed grid selects definition 2, while a transposed one selects
            // definition 6.
            int32_t index = (m_pConfig->m_nMode == 1 ? row : column) - 1;
            if (index < m_pConfig->m_columns.GetSize())
                m_pColumn = m_pConfig->m_columns.GetAt(static_cast<int>(index));
        }
    }
    // Without a column both help ids are 0, and ActiveColumnHelpId then falls back to the grid's
    // own ids.
    m_nColumnItemHelpId = m_pColumn ? m_pColumn->m_nItemHelpId : int16_t{0};
    m_nColumnTopicHelpId = m_pColumn ? m_pColumn->m_nTopicHelpId : int16_t{0};
}

// Everything is reset first, so an early return leaves no binding from an earlier cell; a naming
// grid's unresolved cell is then given the unbound keyword and status 5.
void CKAPSpread::ResolveCellBinding(int32_t column, int32_t row)
{
    BindingRecord& b = m_binding;
    b.command = 0;
    b.keyword = 0;
    b.arrayElement = b.listElement = -1;
    b.dataType = 0;
    b.symbolType = 0;
    b.elementCount = 0;
    b.valueStatus = 0;
    b.prompt.Empty();
    b.precisionOrLimit = 0;
    m_nCellCount = 0;
    m_nCellListFlag = 0;
    m_lCellPosition = -1;
    m_nCellElement = -1;
    bool transpose = m_pConfig && m_pConfig->m_nMode == 1;
    // `along` counts the component blocks: the row in an untransposed grid, the column in a
    // transposed one.
    int32_t along = transpose ? column : row;
    if (!m_pSpread || !m_pConfig || !m_pColumn || along <= 0) {
        if (GetDlgCtrlID() == static_cast<int>(NamingGridId)) {
            b.keyword = UnboundCommand;
            b.valueStatus = 5;
        }
        return;
    }
    const CPXVLSpreadCol& c = *m_pColumn;
    b.command = m_pConfig->m_nCommand;
    b.keyword = c.m_nKeyword;
    b.dataType = c.m_nDataType;
    b.symbolType = c.m_nSymbolType;
    // List flag 1 only when the grid shows every component (display 1); with only the active one
    // shown, the position stays -1.
    m_nCellListFlag = m_pSpread->m_nDisplay == 1 ? 1 : 0;
    // Example: 3 elements per component and row 8 give p 7, position 2 (the third component) and
    // remainder 1; with 0 per component the remainder is p itself and the position stays -1.
    int32_t p = along - 1;
    int16_t perComponent = m_nElementsPerComponent;
    if (m_nCellListFlag && perComponent != 0)
        m_lCellPosition = p / perComponent;
    int32_t r = perComponent != 0 ? p % perComponent : p;
    // A column fixed on one element shows it only in a block's first line, so later lines get
    // element -1; otherwise the line within the block is the element.
    if (c.m_nElement >= 0)
        m_nCellElement = r == 0 ? c.m_nElement : int16_t{-1};
    else
        m_nCellElement = static_cast<int16_t>(r);
    SetBindingElement(b, m_nCellElement);
    // The status is asked for only when command, keyword and element are all set; otherwise it
    // stays 0.
    if (b.command && b.keyword && m_nCellElement >= 0)
        b.valueStatus =
            GETVYNDATATYPE(b.command, b.keyword, m_nCellElement, m_lCellPosition, m_nCellListFlag);
    // The column's own prompt wins; only an empty one is replaced by the model's default prompt
    // for the keyword.
    b.prompt = c.m_strPrompt;
    if (b.prompt.IsEmpty() && IsVynBinding(b.command, b.keyword))
        if (const CPXDefData* defaults = PXGETDEFAULTDATA(b.keyword))
            b.prompt = defaults->m_strPrompt;
    b.precisionOrLimit = c.m_nFormat;
    m_nCellCount = c.m_nElementCount;
    b.elementCount = c.m_nElementCount;
}

// A -1 argument means the current configuration's command or column's keyword. For a valid
// command, keyword 0, 20000 to 20003, 20020 and 20021 report StatusUnbound; every other case
// returns `status` unchanged.
int32_t CKAPSpread::GetCellValueStatus(int32_t status, int32_t command, int32_t keyword) const
{
    if (command == -1)
        command = m_pConfig ? m_pConfig->m_nCommand : 0;
    if (keyword == -1)
        keyword = m_pColumn ? m_pColumn->m_nKeyword : 0;
    if (!ISVALIDVYNCOMMAND(command))
        return status;
    if (keyword == NameKeyword || (keyword >= ParentKeyword && keyword <= 20003) || keyword == 20020 ||
        keyword == 20021)
        return StatusUnbound;
    return status;
}

// While an evaluation is deferred every cell counts as editable; otherwise only the cells absent
// from the read-only set built at the last load.
BOOL CKAPSpread::IsCellEditable(int32_t column, int32_t row) const
{
    if (m_bDeferredEvaluation)
        return TRUE;
    return m_readOnlyCells.count({column, row}) ? FALSE : TRUE;
}

// A set, so marking a cell twice has no further effect; ListCommandGridComponents empties it at
// each load.
void CKAPSpread::MarkCellReadOnly(int32_t column, int32_t row)
{
    m_readOnlyCells.insert({column, row});
}

// Loading

CKAPSpread::ScrollState CKAPSpread::ReadScrollState()
{
    // With a missing entry the state comes back with `read` unset, and RestoreScrollState then
    // does nothing.
    ScrollState state;
    GridKit kit(m_hWnd);
    if (!kit.active || !kit.visibleStart || !kit.visibleEnd)
        return state;
    kit.active(m_hWnd, &state.activeColumn, &state.activeRow);
    kit.visibleStart(m_hWnd, &state.firstColumn, &state.firstRow);
    kit.visibleEnd(m_hWnd, &state.lastColumn, &state.lastRow);
    // The first visible column and row are moved back by one, never below 1, before
    // RestoreScrollState uses them.
    if (state.firstColumn > 1)
        --state.firstColumn;
    if (state.firstRow > 1)
        --state.firstRow;
    state.read = TRUE;
    return state;
}

void CKAPSpread::RestoreScrollState(const ScrollState& state, BOOL columnsFit, int32_t frozenColumns)
{
    GridKit kit(m_hWnd);
    // Nothing is done when the view was at the top left. The first cell is brought to the top, the
    // last visible cell back into view, and only then is the active cell restored.
    if (!state.read || !kit.showCell || !kit.setActive || (state.firstColumn <= 1 && state.firstRow <= 1))
        return;
    kit.showCell(m_hWnd, state.firstColumn, state.firstRow,
                 columnsFit ? spread::RowAtTop : spread::CellAtTopLeft);
    // When the columns fit and the last visible column is the one after the frozen ones, only its
    // row needs to come into view.
    bool rowOnly = columnsFit && state.lastColumn == frozenColumns + 1;
    kit.showCell(m_hWnd, state.lastColumn, state.lastRow, rowOnly ? spread::RowVisible : spread::AnyPosition);
    kit.setActive(m_hWnd, state.activeColumn, state.activeRow);
}

void CKAPSpread::ApplyLoadSettings()
{
    GridKit kit(m_hWnd);
    if (!kit.setting)
        return;
    // Redrawing is off for the rest of the load; FinishCommandGridLoad turns it back on.
    kit.setting(m_hWnd, spread::RedrawSetting, FALSE);
    for (WORD setting : {19, 29, 5, 26, 25, 15})
        kit.setting(m_hWnd, setting, TRUE);
}

// Example: requested 200, header 20, scroll bar 17 and rows of 18 give (200-20-17)/18 = 9 rows and
// a height of 9*18+20+17+1 = 200; a row limit of 5 gives 128. The window is resized only when the
// result differs.
void CKAPSpread::FitHeightToRows(int rowHeight, int headerHeight, BOOL scrollBar, int rowLimit)
{
    int bar = scrollBar ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    int visible = rowHeight > 0 ? (m_nRequestedHeight - headerHeight - bar) / rowHeight : 0;
    if (rowLimit > 0)
        visible = std::min(visible, rowLimit);
    visible = std::max(visible, 0);
    int height = visible * rowHeight + headerHeight + bar + 1;
    if (height != m_nActualHeight) {
        SetWindowPos(nullptr, 0, 0, m_nWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_nActualHeight = static_cast<int16_t>(height);
    }
}

// Needs m_pColumn and m_pConfig set, as it uses both unchecked. "- Create -" needs a symbol type
// that maps to another command that can create; "- Library -" also needs library categories for
// that command.
void CKAPSpread::GetChoiceExtras(BOOL& undefinedItem, BOOL& createItem, BOOL& libraryItem,
                                 int32_t& createCommand) const
{
    const CPXVLSpreadCol& c = *m_pColumn;
    int32_t command = m_pConfig->m_nCommand;
    undefinedItem =
        c.m_nKeyword != ParentKeyword && !VYNDEFAULTEQUALSREQUIRED(command, c.m_nKeyword, 0, -1, 0, 1);
    createCommand = GETVYNCOMMANDFROMSYMBOLTYPE(c.m_nSymbolType);
    createItem = createCommand > 0 && createCommand != command && VYNCANCREATEANOTHER(createCommand) > 0;
    libraryItem = createItem && PXGETNUMLIBCATEGORIES(static_cast<int16_t>(createCommand)) > 0;
}

// An exact position match returns at once; otherwise the last column-wide list (position -1) found
// for the column is used, or -1. Example: lists at positions -1 and 4 of column 2 give 4's for
// position 4 and the shared one for position 5.
int CKAPSpread::FindChoiceList(int column, int32_t position) const
{
    int shared = -1;
    for (int i = 0; i < m_choiceColumn.GetSize(); ++i) {
        if (m_choiceColumn[i] != column)
            continue;
        if (m_choicePosition[i] == position)
            return i;
        if (m_choicePosition[i] == -1)
            shared = i;
    }
    return shared;
}

namespace {

// A choice list in the making: its items' texts joined by tabs.
struct ChoiceItems {
    // Items are joined by tabs, so "a" and then "b" give "a\tb" with a count of 2.
    CString text;
    int count = 0;
    void Add(const char* item)
    {
        if (count++)
            text += '\t';
        text += item;
    }
};

} // namespace

// What one load of a command grid works with: the kit, the configuration,
// the components its blocks show and the cell types of its column
// definitions.
struct CKAPSpread::CommandGridLoad {
    // Borrowed from LoadCommandGrid, which keeps the kit, the configuration and this object alive
    // for the whole load.
    GridKit& kit;
    HWND w;
    const CPXVLSpreadConfig& config;
    int32_t command;
    bool transpose;
    bool all;
    int columnCount;
    // Filled in by ListCommandGridComponents, the list flag with it; labelWidth and scrollBar are
    // filled in by SetCommandGridWidths.
    int32_t components = 0;
    int16_t listFlag = 0;
    int labelWidth = 0;
    BOOL scrollBar = FALSE;
    // One cell type per column definition; the columns whose choice lists
    // are made for each component, and those that show choices at all.
    std::vector<std::array<BYTE, spread::CellTypeSize>> types;
    std::vector<bool> perComponentChoices;
    std::vector<bool> choiceColumn;
    // Room for the cell type of a cell with a choice list of its own.
    std::vector<BYTE> ownType = std::vector<BYTE>(spread::CellTypeSize);

    // Every per-definition vector is sized to the configuration's definition count, so an index c
    // below columnCount is always in range.
    CommandGridLoad(GridKit& gridKit, HWND window, const CPXVLSpreadConfig& configuration, bool allComponents)
        : kit(gridKit), w(window), config(configuration), command(configuration.m_nCommand),
          transpose(configuration.m_nMode == 1), all(allComponents),
          columnCount(configuration.m_columns.GetSize()), types(static_cast<size_t>(columnCount)),
          perComponentChoices(static_cast<size_t>(columnCount), false),
          choiceColumn(static_cast<size_t>(columnCount), false)
    {
    }
    // The component of block k: its position in the list, or the active one.
    int32_t ComponentOf(int32_t k) const { return all ? k : -1; }
    // The cell at position q along the component axis of column definition c.
    void CellAt(int c, int32_t q, int32_t& x, int32_t& y) const
    {
        x = transpose ? q : c + 1;
        y = transpose ? c + 1 : q;
    }
};

void CKAPSpread::LoadCommandGrid(CWnd* parent, int16_t)
{
    // Resolved on each load; its command caps the elements per component at 2.
    static VynIndex polygon{"POLYGON"};
    polygon.Resolve();
    const int16_t polygonCommand = polygon.command;

    int16_t configIndex = 0;
    if (m_nConfigComboId) {
        CWnd* combo = parent ? parent->GetDlgItem(m_nConfigComboId) : nullptr;
        // Without the combo the index is -1; with it, CB_GETCURSEL gives -1 when nothing is
        // selected, and the load then stops.
        configIndex = combo ? static_cast<int16_t>(combo->SendMessage(CB_GETCURSEL)) : -1;
    }
    ScrollState scroll;
    // The scroll position is kept only when reloading the same configuration of the same grid
    // definition; another one starts at the first cell.
    if (configIndex == m_nLastConfigIndex && m_nSpreadId == m_nLastSpreadId)
        scroll = ReadScrollState();
    if (configIndex < 0)
        return;
    m_nConfigIndex = configIndex;
    m_pSpread = PXGETVLSPREAD(m_nSpreadId);
    m_pConfig = PXGETVLSPREADCONFIG(m_nSpreadId, configIndex);
    // The last indices are recorded even when the pointers below turn out null.
    m_nLastConfigIndex = configIndex;
    m_nLastSpreadId = m_nSpreadId;
    if (!m_pSpread || !m_pConfig)
        return;
    GridKit kit(m_hWnd);
    // A missing kit entry leaves the grid as it was.
    if (!kit.Loaded())
        return;
    WaitCursor wait;
    CommandGridLoad load(kit, m_hWnd, *m_pConfig, m_pSpread->m_nDisplay == 1);

    // Order matters: the components come before the widths, blocks and cells that use them, and
    // the cell types fix m_nElementsPerComponent before SizeCommandGridBlocks and the column fills
    // read it.
    ListCommandGridComponents(load);
    ApplyLoadSettings();
    SetCommandGridWidths(load);
    SetCommandGridHeaders(load);
    SetCommandGridHeights(load);
    SetCommandGridColours(load);
    DefineCommandGridCellTypes(load);
    if (load.command == polygonCommand)
        m_nElementsPerComponent = std::min<int16_t>(m_nElementsPerComponent, 2);
    SizeCommandGridBlocks(load);
    // Read once so every column's units text uses the same unit system.
    const int16_t metric = TESSAROINPUTMETRIC();
    for (int c = 0; c < load.columnCount; ++c)
        FillCommandGridColumn(load, c, metric);
    FinishCommandGridLoad(load, scroll);
}

// Every choice list, read-only cell and recorded reference of the previous load is dropped before
// the new components are counted.
void CKAPSpread::ListCommandGridComponents(CommandGridLoad& load)
{
    m_choiceColumn.RemoveAll();
    m_choicePosition.RemoveAll();
    m_choiceFirst.RemoveAll();
    m_choiceLast.RemoveAll();
    m_choiceCreateCommand.RemoveAll();
    m_choiceValues.RemoveAll();
    m_readOnlyCells.clear();
    m_listReferences.clear();
    // Only the active component is shown unless the grid shows all of them: one block when there
    // is an active reference, none otherwise.
    load.components = GETACTIVEVYNREFERENCE(load.command) > 0 ? 1 : 0;
    load.listFlag = 0;
    if (load.all) {
        // A negative count from building the list is treated as no components; each reference is
        // recorded so EnsureOwnReferenceList can check the list later.
        load.components =
            std::max<int32_t>(CREATEVYNREFERENCELIST(load.command, load.config.m_nTypeFilter), 0);
        load.listFlag = 1;
        m_listReferences.reserve(static_cast<size_t>(load.components));
        for (int32_t k = 0; k < load.components; ++k)
            m_listReferences.push_back(GETVYNREFERENCEINLIST(static_cast<SHORT>(k)));
    }
}

// Widths: the cells' and the row-header column's, and the scroll bars they need.
void CKAPSpread::SetCommandGridWidths(CommandGridLoad& load)
{
    // The width the cells need decides whether a horizontal scroll bar is shown; the vertical bar
    // is always on.
    const CPXVLSpreadConfig& config = load.config;
    load.labelWidth = ColumnPixels(config.m_nLabelWidth);
    int total = 0;
    if (load.transpose) {
        // Transposed, every line takes the first definition's width and each component gets as
        // many columns as the largest array column without a fixed element: width 60, 3 elements
        // and 4 components give 720 pixels plus the label column.
        int16_t most = 1;
        for (int c = 0; c < load.columnCount; ++c) {
            const CPXVLSpreadCol* each = config.m_columns.GetAt(c);
            if (each->m_nElementCount > 1 && each->m_nElement < 0)
                most = std::max(most, each->m_nElementCount);
        }
        int first = load.columnCount > 0 ? ColumnPixels(config.m_columns.GetAt(0)->m_nWidth) : 0;
        total = first * most * load.components;
    } else {
        for (int c = 0; c < load.columnCount; ++c)
            total += ColumnPixels(config.m_columns.GetAt(c)->m_nWidth);
    }
    total += load.labelWidth;
    load.scrollBar = total > m_nWidth;
    load.kit.setting(load.w, spread::HorizontalScrollSetting, load.scrollBar);
    load.kit.setting(load.w, spread::VerticalScrollSetting, TRUE);
}

// Headers and frozen lines.
void CKAPSpread::SetCommandGridHeaders(CommandGridLoad& load)
{
    // Transposing swaps which header is always shown and which follows the header type, and it
    // puts the frozen lines on the row axis.
    GridKit& kit = load.kit;
    const CPXVLSpreadConfig& config = load.config;
    if (load.transpose) {
        kit.showColumn(load.w, spread::HeaderIndex, TRUE);
        kit.showRow(load.w, spread::HeaderIndex, config.m_nHeaderType > 0);
        kit.frozen(load.w, 0, config.m_nLineCount);
    } else {
        kit.showColumn(load.w, spread::HeaderIndex, config.m_nHeaderType > 0);
        kit.showRow(load.w, spread::HeaderIndex, TRUE);
        kit.frozen(load.w, config.m_nLineCount, 0);
    }
}

// Font and heights, the window fitted to whole rows.
void CKAPSpread::SetCommandGridHeights(CommandGridLoad& load)
{
    GridKit& kit = load.kit;
    const CPXVLSpreadConfig& config = load.config;
    // A missing style font gives a null handle to the kit.
    CFont* font = GetStyleFont(static_cast<int16_t>(m_binding.fontFlags), 0, 0);
    kit.font(load.w, spread::AllIndex, spread::AllIndex,
             font ? static_cast<HFONT>(font->GetSafeHandle()) : HFONT(), FALSE);
    const int rowPixels = ScaleY(m_nRowHeight);
    kit.rowPixels(load.w, spread::AllIndex, static_cast<int16_t>(rowPixels));
    int headerHeight = 0;
    if (config.m_nHeaderHeight > 0) {
        // Three quarters of the header height are scaled and one quarter taken as is: a header of
        // 40 gives ScaleY(30) + 10.
        headerHeight = ScaleY(static_cast<int>(0.75 * config.m_nHeaderHeight)) +
                       static_cast<int>(0.25 * config.m_nHeaderHeight);
        kit.rowPixels(load.w, spread::HeaderIndex, static_cast<int16_t>(headerHeight));
    }
    // Transposed, the rows are the definitions, so at most columnCount rows are fitted.
    FitHeightToRows(rowPixels, headerHeight, load.scrollBar, load.transpose ? load.columnCount : 0);
}

void CKAPSpread::SetCommandGridColours(CommandGridLoad& load)
{
    GridKit& kit = load.kit;
    // All cells get window text on the window colour, the grid lines grey, and each frozen line an
    // edge.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    kit.colours(load.w, spread::AllIndex, spread::AllIndex, window, GetSysColor(COLOR_WINDOWTEXT));
    kit.gridColours(load.w, window, RGB(0x80, 0x80, 0x80));
    for (int32_t c = 1; c <= load.config.m_nLineCount; ++c)
        kit.edge(load.w, c, spread::AllIndex, 16, 1, 0, 0);
}

// Appends a choice list of the current column at a position (-1: the
// column's own), with the extras and the symbols `load` gives; its item texts.
CString CKAPSpread::AddChoiceList(const CommandGridLoad& load, int c, int32_t position, int32_t reference,
                                  int16_t refListFlag)
{
    // Needs m_pColumn set to definition c. With no symbol buffer and no extra items, a single
    // "Undefined" text is returned and no list is recorded.
    BOOL undefinedItem, createItem, libraryItem;
    int32_t createCommand;
    GetChoiceExtras(undefinedItem, createItem, libraryItem, createCommand);
    ChoiceItems items;
    const CPXVLSpreadCol& column = *m_pColumn;
    if (!SymbolListBuffer && !undefinedItem && !createItem)
        return CString("Undefined");
    // The list's items start at this index of m_choiceValues; the extras come first, so "-
    // undefined -" is always a list's first item when present.
    int first = m_choiceValues.GetSize();
    auto addItem = [&](const char* text, int32_t value) {
        items.Add(text);
        m_choiceValues.Add(value);
    };
    if (undefinedItem)
        addItem("- undefined -", UndefinedItem);
    if (createItem)
        addItem("- Create -", CreateItem);
    if (libraryItem)
        addItem("- Library -", LibraryItem);
    auto addSymbol = [&](const CString& name, int32_t value) { addItem(name, value); };
    if (column.m_nKeyword == ParentKeyword) {
        // The components of every type that may be the parent.
        if (const CIntArray* parents = PXGETVYNPARENTCOMLIST(10, static_cast<int16_t>(load.command)))
            for (int i = 1; i < parents->GetSize(); ++i) {
                int32_t parent = (*parents)[i];
                ForEachLoadedSymbol(
                    [parent](BYTE* symbols) { VYNLOADCOMMANDSYMBOLLIST(symbols, parent, 1, 0, 0, 0, 0, 0); },
                    addSymbol);
            }
    } else {
        // A column-wide list (position -1) is made with command 0; a component's own list gets the
        // load's command and its reference.
        ForEachShownSymbol(column.m_nSymbolType, column.m_nKeyword, position < 0 ? 0 : load.command,
                           reference, addSymbol, refListFlag);
    }
    // The five arrays grow together, so one index names one list: extras and 2 symbols added from
    // index 10 record first 10 and last 13; an empty list records last as first - 1.
    m_choiceColumn.Add(c);
    m_choicePosition.Add(static_cast<int>(position));
    m_choiceFirst.Add(first);
    m_choiceLast.Add(m_choiceValues.GetSize() - 1);
    m_choiceCreateCommand.Add(static_cast<int>(createCommand));
    return items.text;
}

// Cell types, one per column definition, with the choice lists of the
// columns whose lists are the same for every component; the elements each
// component's block shows.
void CKAPSpread::DefineCommandGridCellTypes(CommandGridLoad& load)
{
    // m_nElementsPerComponent becomes the largest element count of the array columns, or the most
    // elements defined in any component's list for list types of an untransposed grid. m_pColumn
    // is set to each definition because AddChoiceList reads it.
    GridKit& kit = load.kit;
    m_nElementsPerComponent = 1;
    for (int c = 0; c < load.columnCount; ++c) {
        m_pColumn = load.config.m_columns.GetAt(c);
        const CPXVLSpreadCol& column = *m_pColumn;
        const int16_t type = column.m_nDataType;
        const bool hop = column.m_nCommand2 != 0;
        if ((!IsTextType(type) && column.m_nElement < 0 && !hop) || (hop && column.m_nElement2 < 0)) {
            m_nElementsPerComponent = std::max(m_nElementsPerComponent, column.m_nElementCount);
        } else if (type > 10 && !load.transpose) {
            for (int32_t k = 0; k < load.components; ++k) {
                LONG defined = VYNARRAYORLISTMAXORNUMDEFINED(load.command, column.m_nKeyword,
                                                             load.ComponentOf(k), 0, load.listFlag, -1, 0);
                m_nElementsPerComponent =
                    static_cast<int16_t>(std::max<LONG>(m_nElementsPerComponent, defined));
            }
        }
        BYTE* record = load.types[static_cast<size_t>(c)].data();
        if (IsNumericDataType(type, TRUE)) {
            // Number cells take the column's format as their precision and accept values from
            // -99999999.9 to 999999999.9.
            kit.fillNumber(record, 0x2002, 11, column.m_nFormat, -99999999.9, 999999999.9);
        } else if (column.m_bSymbolList && IsChoiceType(type)) {
            load.choiceColumn[static_cast<size_t>(c)] = true;
            // Lists are made per component for a non-parent keyword of key type
            // PerComponentKeyType with a symbol type up to 99; otherwise one list is made now for
            // the whole column.
            if (column.m_nKeyword != ParentKeyword && column.m_nSymbolType <= 99 &&
                VYNGETKEYTYPE(column.m_nKeyword) == PerComponentKeyType) {
                load.perComponentChoices[static_cast<size_t>(c)] = true;
            } else {
                CString items = AddChoiceList(load, c, -1, 0, 0);
                kit.fillChoice(record, 0, items);
            }
        } else {
            // Choice types without a symbol list and type 0 limit the edit by the column's format;
            // other types by its element count.
            int16_t length = IsChoiceType(type) || type == 0 ? column.m_nFormat : column.m_nElementCount;
            kit.fillEdit(record, 0x80, length, 0, 1);
        }
    }
}

// The grid's lines, a block of elements for each component, and the header
// texts of the elements.
void CKAPSpread::SizeCommandGridBlocks(CommandGridLoad& load)
{
    // Each component gets one block of m_nElementsPerComponent lines: 4 components of 3 elements
    // give 12 columns transposed or 12 rows untransposed.
    GridKit& kit = load.kit;
    const CPXVLSpreadConfig& config = load.config;
    const int16_t perComponent = m_nElementsPerComponent;
    if (config.m_nHeaderType > 0 || load.transpose)
        kit.columnPixels(load.w, spread::HeaderIndex, static_cast<int16_t>(load.labelWidth));
    const int32_t lines = load.components * perComponent;
    kit.columns(load.w, load.transpose ? lines : load.columnCount);
    kit.rows(load.w, load.transpose ? load.columnCount : lines);
    // Header types 0 and 1 give no element texts; above 1, the header record's texts name the
    // lines.
    if (config.m_nHeaderType <= 1)
        return;
    const CPXVLSpreadHeader* header = PXGETVLSPREADHEADER(config.m_nHeaderType);
    if (!header)
        return;
    const int texts = header->m_texts.GetSize();
    // Transposed, text k-1 labels line k over the whole grid; untransposed, the texts start again
    // in each block, so rows 4 to 6 of block 1 get texts 0 to 2.
    if (load.transpose) {
        for (int32_t k = 1; k <= lines && k <= texts; ++k)
            kit.text(load.w, k, spread::HeaderIndex, header->m_texts[static_cast<int>(k - 1)]);
    } else {
        for (int32_t k = 0; k < load.components; ++k)
            for (int e = 0; e < perComponent && e < texts; ++e)
                kit.text(load.w, spread::HeaderIndex, k * perComponent + e + 1, header->m_texts[e]);
    }
}

// The cells of one column definition: its title and width, its cell type,
// every component's block of cells, and its lock when it offers no choices.
void CKAPSpread::FillCommandGridColumn(CommandGridLoad& load, int c, int16_t metric)
{
    // m_pColumn is set first because every cell fill below reads it.
    GridKit& kit = load.kit;
    m_pColumn = load.config.m_columns.GetAt(c);
    const CPXVLSpreadCol& column = *m_pColumn;
    const int32_t line = c + 1;
    CString title = column.m_strTitle;
    // A units word above 0 with a non-empty units text appends it in brackets, as "Length (mm)".
    if (column.m_bShowUnits && column.m_nUnits > 0)
        if (const CString* units = PXGETUNITSSTRING(column.m_nUnits, metric); units && !units->IsEmpty())
            title += " (" + *units + ")";
    if (load.transpose) {
        kit.text(load.w, spread::HeaderIndex, line, title);
        // Transposed, all lines are columns of one shared width, taken once from the first
        // definition.
        if (c == 0)
            kit.columnPixels(load.w, spread::AllIndex, static_cast<int16_t>(ColumnPixels(column.m_nWidth)));
    } else {
        kit.text(load.w, line, spread::HeaderIndex, title);
        kit.columnPixels(load.w, line, static_cast<int16_t>(ColumnPixels(column.m_nWidth)));
    }
    const BYTE* record = load.types[static_cast<size_t>(c)].data();
    // A column with per-component lists gets its cell type cell by cell in CommandCellChoiceList
    // instead of for the whole line.
    if (!load.perComponentChoices[static_cast<size_t>(c)]) {
        if (load.transpose)
            kit.cellType(load.w, spread::AllIndex, line, record);
        else
            kit.cellType(load.w, line, spread::AllIndex, record);
    }
    for (int32_t k = 0; k < load.components; ++k)
        for (int16_t r = 0; r < m_nElementsPerComponent; ++r)
            FillCommandGridCell(load, c, k, r);
    // A column that shows no symbol list is locked in the grid; StoreCellValue also refuses its
    // cells.
    if (!column.m_bSymbolList) {
        if (load.transpose)
            kit.lock(load.w, spread::AllIndex, line, TRUE);
        else
            kit.lock(load.w, line, spread::AllIndex, TRUE);
    }
}

namespace {

// The text a cell of a text or symbol column shows for the value read.
CString CommandCellText(int32_t command, const CPXVLSpreadCol& column, SHORT status, CellValue& value)
{
    // Parameter kind 0 shows "Symbolic", 1 "Numeric", anything else "Unknown"; a parameter value
    // shows only when entered, with four decimals. A choice type shows the symbol's name, else "-
    // undefined -" when its symbol type maps to a command.
    const int16_t keyword = column.m_nKeyword;
    const bool proper = status > 0 && !IsReservedValue(value.number);
    CString text;
    if (command == ParameterCommand && keyword == ParameterKindKeyword) {
        text = value.symbol == 0 ? "Symbolic" : value.symbol == 1 ? "Numeric" : "Unknown";
    } else if (command == ParameterCommand && keyword == ParameterValueKeyword) {
        if (status == StatusEntered)
            text.Format("%.4f", value.number);
    } else if (IsChoiceType(column.m_nDataType)) {
        if (proper)
            text = GetSymbolName(value.symbol, column.m_nSymbolType);
        else if (command != 0 && GETVYNCOMMANDFROMSYMBOLTYPE(column.m_nSymbolType) > 0)
            text = "- undefined -";
    } else if (status > 0) {
        value.text[sizeof value.text - 1] = '\0';
        text = value.text;
    }
    return text;
}

} // namespace

// The choice list a choice cell offers: made for its component when its
// column's lists are, else the column's; its index, -1 for none.
int CKAPSpread::CommandCellChoiceList(CommandGridLoad& load, int c, int32_t q, int32_t component, int32_t x,
                                      int32_t y)
{
    // A column-wide list is found by the line index q-1 falling back to its shared list; a
    // per-component list is made for this cell alone, set as its cell type, and ReadChoiceCell
    // later finds it by the same line index.
    if (!load.perComponentChoices[static_cast<size_t>(c)])
        return FindChoiceList(c, q - 1);
    CString items = AddChoiceList(load, c, q - 1, component, load.listFlag);
    load.kit.fillChoice(load.ownType.data(), 0, items);
    load.kit.cellType(load.w, x, y, load.ownType.data());
    return m_choiceColumn.GetSize() - 1;
}

// The item of a choice list that shows a value: the symbol's when the value
// is proper, else "- undefined -" when the list offers it; -1 for none.
int CKAPSpread::ChosenChoiceItem(int listIndex, bool proper, int32_t symbol) const
{
    // Returns an offset within the list, which is the item index the grid's choice cell takes: a
    // list starting at 10 whose symbol is at 12 gives 2.
    if (listIndex < 0)
        return -1;
    int first = m_choiceFirst[listIndex];
    int last = m_choiceLast[listIndex];
    if (proper) {
        for (int i = first; i <= last; ++i)
            if (m_choiceValues[i] == symbol)
                return i - first;
    } else if (first <= last && m_choiceValues[first] == UndefinedItem) {
        return 0;
    }
    return -1;
}

// One cell: element r of component block k of column definition c, cleared
// where the column has no such element, else the value the model holds.
void CKAPSpread::FillCommandGridCell(CommandGridLoad& load, int c, int32_t k, int16_t r)
{
    // Lines run on from block to block: 3 elements per component, block 1 and element 2 give line
    // q = 1*3+2+1 = 6.
    GridKit& kit = load.kit;
    const HWND w = load.w;
    const CPXVLSpreadCol& column = *m_pColumn;
    const int32_t command = load.command;
    const int16_t type = column.m_nDataType;
    const int16_t keyword = column.m_nKeyword;
    const bool hop = column.m_nCommand2 != 0;
    const bool list = type > 10;
    const int32_t component = load.ComponentOf(k);
    const int32_t q = k * m_nElementsPerComponent + r + 1;
    int32_t x, y;
    load.CellAt(c, q, x, y);
    int16_t element = r;
    // A column fixed on one element shows it only in a block's first line; the other lines of the
    // block are cleared.
    if (column.m_nElement >= 0) {
        if (r > 0) {
            kit.clear(w, x, y);
            return;
        }
        element = column.m_nElement;
    }
    int16_t listElement = -1;
    int16_t hopElement = column.m_nElement2 >= 0 ? column.m_nElement2 : int16_t{0};
    int16_t hopListElement = -1;
    // For a list type the element indexes the list instead of the array; through a hop, the hop's
    // element does so.
    if (list && !hop) {
        listElement = element;
        element = -1;
    } else if (hop && list) {
        hopListElement = hopElement;
        hopElement = -1;
    }
    // An unbound command or keyword shows "---" in its status colour and reads nothing.
    if (command == UnboundCommand || keyword == UnboundCommand) {
        kit.text(w, x, y, "---");
        kit.Colour(x, y, GetCellValueStatus(0, command, keyword));
        return;
    }
    // Name keywords have one value per component, so only the block's first line shows it.
    if (keyword == NameKeyword && r > 0) {
        kit.clear(w, x, y);
        return;
    }
    // Array columns read directly are cleared past their element count: a count of 2 clears the
    // block's third line.
    if (keyword != NameKeyword && command != ParameterCommand && !IsTextType(type) && !hop && !list &&
        column.m_nElementCount < r + 1) {
        kit.clear(w, x, y);
        return;
    }
    // Returns before the read-only marking below, leaving the cell as the cell type made it.
    if (IsTextType(type) && r > 0)
        return;
    CellValue value{};
    auto retrieve = [&]() {
        // The component a hop reaches is a reference of the model, never a
        // position in the list.
        return VYNRETRIEVEDATA(command, keyword, &value, component, element, listElement, load.listFlag,
                               column.m_nCommand2, column.m_nKeyword2, hopElement, hopListElement, 0, 2);
    };
    if (IsNumericDataType(type, TRUE)) {
        SHORT status = retrieve();
        // A row past the elements the list holds shows nothing.
        bool past = list && !hop &&
                    listElement >=
                        VYNARRAYORLISTMAXORNUMDEFINED(command, keyword, component, 0, load.listFlag, -1, 0);
        if (status > 0 && !past && !IsReservedValue(value.number)) {
            kit.Colour(x, y, GetCellValueStatus(status, command, keyword));
            kit.number(w, x, y, value.number);
        } else {
            kit.clear(w, x, y);
        }
    } else if (load.choiceColumn[static_cast<size_t>(c)]) {
        // The list is made, and for per-component columns set as the cell type, before the value
        // is read, so the chosen item can be looked up in it.
        int listIndex = CommandCellChoiceList(load, c, q, component, x, y);
        SHORT status = retrieve();
        int found = ChosenChoiceItem(listIndex, status > 0 && !IsReservedValue(value.number), value.symbol);
        if (found >= 0) {
            // The grid's choice cell takes the item index as decimal text; 12 bytes hold any int.
            char index[12];
            std::snprintf(index, sizeof index, "%d", found);
            kit.Colour(x, y, GetCellValueStatus(status, command, keyword));
            kit.choice(w, x, y, index);
        } else {
            kit.clear(w, x, y);
        }
    } else {
        SHORT status = retrieve();
        CString text = CommandCellText(command, column, status, value);
        kit.Colour(x, y, GetCellValueStatus(status, command, keyword));
        kit.text(w, x, y, text);
    }
    // Such cells join the read-only set that IsCellEditable checks when an edit ends; the grid
    // itself still lets them be edited.
    if (value.number == qenvyn::ValueUnused ||
        !ISVYNUSERSYMBOL(command, component, load.listFlag, -1, -1, -1, -1))
        MarkCellReadOnly(x, y);
}

// The load's end: the scroll position brought back (or the first cell made
// active for another configuration), the grid drawn and shown, and the
// active cell's column selected.
void CKAPSpread::FinishCommandGridLoad(CommandGridLoad& load, const ScrollState& scroll)
{
    // The frozen columns passed on are the configuration's lines untransposed and none transposed.
    GridKit& kit = load.kit;
    if (scroll.read)
        RestoreScrollState(scroll, !load.scrollBar, load.transpose ? 0 : load.config.m_nLineCount);
    else
        kit.setActive(load.w, 1, 1); // another configuration starts at the first cell
    kit.setting(load.w, spread::RedrawSetting, TRUE);
    // The first load shows the grid, which Create made hidden.
    ShowWindow(SW_SHOW);
    int32_t activeColumn = 0, activeRow = 0;
    kit.active(load.w, &activeColumn, &activeRow);
    // The active cell's definition and binding are taken up, so status and help follow it at once.
    SelectColumnDefinition(activeColumn, activeRow);
    ResolveCellBinding(activeColumn, activeRow);
}

// Editing

BOOL CKAPSpread::EnsureOwnReferenceList()
{
    // Only a list grid's component cell depends on the list; other cells pass. A position past the
    // references of the load fails, and no store is made.
    if (!m_nCellListFlag || m_lCellPosition < 0)
        return TRUE;
    auto position = static_cast<size_t>(m_lCellPosition);
    if (position >= m_listReferences.size())
        return FALSE;
    // Compares the model's reference at the position with the one recorded at load, so a list
    // built since for another purpose is found out.
    auto holds = [&] {
        return GETVYNREFERENCEINLIST(static_cast<SHORT>(m_lCellPosition)) == m_listReferences[position];
    };
    if (holds())
        return TRUE;
    // Another grid or list built the model's one list since this load.
    CREATEVYNREFERENCELIST(m_pConfig->m_nCommand, m_pConfig->m_nTypeFilter);
    // Rebuilt with this configuration's command and filter; still different after that, FALSE
    // keeps the store from going to another component.
    return holds();
}

BOOL CKAPSpread::StoreCellValue(int32_t column, int32_t row)
{
    SelectColumnDefinition(column, row);
    if (!m_pSpread || !m_pConfig || !m_pColumn)
        return FALSE;
    // Up to 255 characters of the cell's text; it stays empty when the kit entry is missing.
    char text[256] = "";
    if (auto read = GridEntry<GetValueProc>(GetValue))
        read(m_hWnd, column, row, text);
    text[sizeof text - 1] = '\0';
    ResolveCellBinding(column, row);
    CWnd* parent = GetParent();
    CWnd* owner = GetOwnerDialog(parent);
    // The store, its commit and ReadChoiceCell's dialogs may destroy this window; Gone() is
    // checked after each before anything touches members.
    CWndProtector self(this);
    const CPXVLSpreadCol& c = *m_pColumn;
    const int16_t command = m_binding.command;
    const int16_t keyword = m_binding.keyword;
    const int16_t type = c.m_nDataType;
    const int16_t element = m_nCellElement;
    BOOL stored = FALSE;
    BOOL created = FALSE;
    // Only columns with a symbol list, a real element and a cell outside the read-only set are
    // stored.
    BOOL attempt = c.m_bSymbolList && element >= 0 && IsCellEditable(column, row);
    // Beyond the keyword's array: a name keyword past its first element, or an array column past
    // its element count for types below 11 that are not text.
    if (attempt && ((keyword == NameKeyword && element > 0) ||
                    (keyword != NameKeyword && command != ParameterCommand &&
                     c.m_nElementCount < element + 1 && type < 11 && !IsTextType(type)))) {
        // Beyond the keyword's array.
        if (auto clear = GridEntry<CellProc>(ClearCell))
            clear(m_hWnd, column, row);
        attempt = FALSE;
    }
    // The value to store and its kind; null: nothing is stored.
    CellValue value{};
    void* store = nullptr;
    BOOL undefine = FALSE; // a store of no value at all, of kind 0
    // For the parameter command only the value keyword is stored, as its typed text; its kind
    // keyword is never stored.
    if (attempt && command == ParameterCommand) {
        if (keyword == ParameterValueKeyword)
            store = text;
    } else if (attempt && ((type == 4 && element == 0) || (keyword == NameKeyword && element == 0) ||
                           (type != 4 && element < c.m_nElementCount) || type > 11)) {
        if (IsNumericDataType(type, TRUE)) {
            // Checked and stored as the data window's edits check and store
            // a typed number; the kit hands on what it is not a number of.
            if (AcceptTypedNumber(command, keyword, text, m_binding.precisionOrLimit, element))
                store = text;
        } else if (IsChoiceType(type)) {
            switch (ReadChoiceCell(text, column, row, owner, value.symbol, created)) {
            case ChoiceRead::Gone:
                return FALSE;
            case ChoiceRead::Undefine:
                undefine = TRUE;
                break;
            case ChoiceRead::Store:
                store = &value;
                break;
            case ChoiceRead::Nothing:
                break;
            }
        } else {
            store = text;
        }
    }
    // What ran meanwhile (a creation, a type change's questions) may have
    // built the model's reference list for another grid.
    if ((store || undefine) && !EnsureOwnReferenceList())
        store = nullptr, undefine = FALSE;
    if (store || undefine) {
        // An undefine passes no value with kind 0; any other store has kind 5.
        SHORT status = StoreGridValue(command, keyword, store, m_lCellPosition, element, undefine ? 0 : 5,
                                      m_nCellListFlag);
        // Whether the commit kept the store decides both the return value and the reload below.
        stored = CommitControlStore(status, keyword, parent, 1).kept != 0;
        if (self.Gone())
            return stored;
    }
    // A window destroyed while the store was shown returns at once.
    if (stored && !ShowCellStored(column, row, parent, keyword))
        return stored;
    // A refused store reloads so the cell shows the model's value again; a created component
    // reloads so the lists offer its symbol.
    if (!stored || created)
        Reload(parent, 0);
    return stored;
}

// `text` is the chosen item's index as decimal text, checked against the list's bounds: first 10,
// last 13 and "2" give the item at 12, while empty text, trailing characters, a negative index or
// no list choose nothing.
CKAPSpread::ChoiceRead CKAPSpread::ReadChoiceCell(const char* text, int32_t column, int32_t row, CWnd* owner,
                                                  int32_t& symbol, BOOL& created)
{
    CWndProtector self(this);
    const int16_t command = m_binding.command;
    const int16_t keyword = m_binding.keyword;
    const int16_t type = m_pColumn->m_nDataType;
    bool transpose = m_pConfig->m_nMode == 1;
    int list =
        FindChoiceList(static_cast<int>((transpose ? row : column) - 1), (transpose ? column : row) - 1);
    char* end = nullptr;
    long index = std::strtol(text, &end, 10);
    // An empty cell chose nothing.
    bool chosen = list >= 0 && *text && end && *end == '\0' && index >= 0 &&
                  m_choiceFirst[list] + index <= m_choiceLast[list];
    int32_t item = chosen ? m_choiceValues[m_choiceFirst[list] + static_cast<int>(index)] : 0;
    ChoiceRead read = ChoiceRead::Nothing;
    // Nothing chosen leaves ChoiceRead::Nothing and no store.
    if (!chosen) {
    } else if (item == UndefinedItem) {
        read = ChoiceRead::Undefine;
    } else if (item == CreateItem || item == LibraryItem) {
        // Creation uses the command recorded with the list; when it can no longer create, nothing
        // is stored.
        int32_t creatable = VYNCANCREATEANOTHER(m_choiceCreateCommand[list]);
        if (creatable > 0) {
            created = item == CreateItem ? CreateComponentsFor(creatable, owner, 0, 0)
                                         : CreateComponentFromLibraryFor(creatable, owner, 0, 0);
            if (self.Gone())
                return ChoiceRead::Gone;
            if (created) {
                // The new component is taken as the active one (-1) and stored by its symbol
                // index.
                symbol = VYNCOMREFTOSYMBOLINDEX(creatable, -1, 0, -1, -1, -1, -1);
                read = ChoiceRead::Store;
            }
        }
    } else if (type == 10 && [&] {
                   int32_t chosenCommand = GETVYNCOMMANDFROMSYMBOLIDX(item);
                   int32_t reference = GETVYNREFIDXFROMCOMSYMIDXS(chosenCommand, item);
                   return reference <= 0 || GETVYNPARENTREFIDX(reference) != 0;
               }()) {
        AfxMessageBox("Only components which are not already assigned elsewhere may be selected.");
    } else if (keyword == VYNGETTYPECOMMANDKEYWORDIDX(command) && keyword != 20020 &&
               !ConfirmComponentTypeChange(command, item, owner,
                                           m_nCellListFlag
                                               ? GETVYNREFERENCEINLIST(static_cast<SHORT>(m_lCellPosition))
                                               : GETACTIVEVYNREFERENCE(command))) {
    } else {
        // Reached only after the type keyword's change was confirmed for the cell's component, or
        // for any other keyword.
        symbol = item;
        read = ChoiceRead::Store;
    }
    if (self.Gone())
        return ChoiceRead::Gone;
    return read;
}

// FALSE means the window went during ApplyControlModifications, and the caller must return without
// touching members; loading is off meanwhile so the modifications cannot reload this grid.
BOOL CKAPSpread::ShowCellStored(int32_t column, int32_t row, CWnd* parent, int16_t keyword)
{
    CWndProtector self(this);
    if (auto colours = GridEntry<SetColoursProc>(SetColours))
        colours(m_hWnd, column, row, GetSysColor(COLOR_WINDOW),
                GetValueStatusColor(GetCellValueStatus(StatusEntered)));
    if (parent && TheCoreState.EditTrackingOn == 1) {
        m_nLoadEnabled = 0;
        ApplyControlModifications(this, parent, keyword == ParentKeyword ? 1 : 0);
        if (self.Gone())
            return FALSE;
        m_nLoadEnabled = 1;
    }
    UINT id = GetDlgCtrlID();
    // Controls with ids 31000 to 31999 also tell their parent by posted message once the store is
    // done.
    if (parent && id >= 31000 && id <= 31999)
        parent->PostMessage(WM_STOREVALUE, id);
    return TRUE;
}

LRESULT CKAPSpread::OnEditFinished(WPARAM, LPARAM lParam)
{
    // The kit's notice of an ended edit; only a changed cell is stored, a naming grid's by
    // StoreNewComponentName.
    const auto* ended = reinterpret_cast<const spread::EditEnded*>(lParam);
    if (!ended)
        return 0;
    if (ended->changed) {
        if (GetDlgCtrlID() == static_cast<int>(NamingGridId))
            StoreNewComponentName(ended->column, ended->row);
        else
            StoreCellValue(ended->column, ended->row);
    }
    return 1;
}

namespace {

// Whether a window is one of the data-bound controls whose focus shows its
// own status.
bool IsDataControl(CWnd* window)
{
    // Combo boxes are tested by dynamic_cast, the others by MFC's run-time class.
    return window &&
           (window->IsKindOf(RUNTIME_CLASS(CKAPButton)) || dynamic_cast<CKAPComboBox*>(window) ||
            window->IsKindOf(RUNTIME_CLASS(CKAPEdit)) || window->IsKindOf(RUNTIME_CLASS(CKAPSpread)));
}

} // namespace

// With a valid new cell the move stays inside the grid: the status line follows the new cell and 0
// is returned. Otherwise the focus is leaving the grid.
LRESULT CKAPSpread::OnLeaveCell(WPARAM, LPARAM lParam)
{
    const auto* leaving = reinterpret_cast<const spread::CellLeaving*>(lParam);
    if (!leaving)
        return 0;
    CWnd* parent = GetParent();
    if (leaving->newColumn > 0 && leaving->newRow > 0) {
        SelectColumnDefinition(leaving->newColumn, leaving->newRow);
        ResolveCellBinding(leaving->newColumn, leaving->newRow);
        MainFrameShowControlStatus(m_binding.prompt, m_binding.valueStatus, m_binding.command,
                                   m_binding.keyword);
        if (GetDlgCtrlID() == PolygonGridId && parent)
            parent->SendMessage(WM_CTRLFOCUS, PolygonGridId, leaving->newRow);
        return 0;
    }
    CWndProtector self(this);
    // An evaluation put off on focus runs now, with edit tracking turned back on before it so the
    // evaluation and commit are tracked.
    if (m_bDeferredEvaluation == 1) {
        TheCoreState.EditTrackingOn = 1;
        m_bDeferredEvaluation = 0;
        if (m_pSpread && m_pConfig && m_pColumn) {
            int32_t command = m_pConfig->m_nCommand;
            static VynIndex polygon{"POLYGON"};
            polygon.Resolve();
            {
                WaitCursor wait;
                TESSAROEVALUATEENTIRECOMMAND(command, GETACTIVEVYNREFERENCE(command),
                                             TheCoreState.EditTrackingOn, 0, 1);
                if (command == polygon.command)
                    RecalculateFrameGeometry();
            }
            CommitControlEdit(GetOwnerDialog(parent), 0);
            if (!self.Gone() && parent)
                ApplyControlModifications(this, parent, 0);
        }
    }
    // A data control taking the focus shows its own status, so the status line is cleared only for
    // other windows.
    if (!IsDataControl(CWnd::GetFocus()))
        MainFrameShowControlStatus("", 0, 0, 0);
    return 0;
}

void CKAPSpread::OnSetFocus(CWnd* previous)
{
    // For grids of key type 3 or 4, evaluation is put off and edit tracking turned off until the
    // focus leaves the grid or the grid is destroyed; nothing is started while destroying.
    if (!m_bDestroying) {
        if (m_pSpread && (m_pSpread->m_nKeyType == 3 || m_pSpread->m_nKeyType == 4) &&
            !m_bDeferredEvaluation) {
            TESSARORESETMODSTRUCT();
            TheCoreState.EditTrackingOn = 0;
            m_bDeferredEvaluation = 1;
        }
        int32_t column = 0, row = 0;
        if (auto active = GridEntry<GetCellProc>(spread::entry::GetActiveCell))
            active(m_hWnd, &column, &row);
        if (column > 0 && row > 0) {
            SelectColumnDefinition(column, row);
            ResolveCellBinding(column, row);
            MainFrameShowControlStatus(m_binding.prompt, m_binding.valueStatus, m_binding.command,
                                       m_binding.keyword);
        } else {
            MainFrameShowControlStatus("", 0, 0, 0);
        }
    }
    CWnd::OnSetFocus(previous);
}

// `columnHelpId` is a reference to a member that SelectColumnDefinition rewrites, so the value
// read after selecting is the active column's. Without an active cell, or with a column id of 0,
// the grid's id is returned.
int16_t CKAPSpread::ActiveColumnHelpId(const int16_t& columnHelpId, int16_t gridHelpId)
{
    int32_t column = 0, row = 0;
    if (auto active = GridEntry<GetCellProc>(spread::entry::GetActiveCell))
        active(m_hWnd, &column, &row);
    if (column > 0 && row > 0) {
        SelectColumnDefinition(column, row);
        if (columnHelpId)
            return columnHelpId;
    }
    return gridHelpId;
}

int16_t CKAPSpread::GetItemHelpId()
{
    return ActiveColumnHelpId(m_nColumnItemHelpId, m_binding.helpId);
}

int16_t CKAPSpread::GetTopicHelpId()
{
    return ActiveColumnHelpId(m_nColumnTopicHelpId, m_binding.statusId);
}

void CKAPSpread::ShowCellQuickMenu(const CRect& rect, int32_t column, int32_t row)
{
    SelectColumnDefinition(column, row);
    ResolveCellBinding(column, row);
    const BindingRecord& b = m_binding;
    // Menu commands 220 to 229 map to bits 0 to 9: bit(227) is 1 << 7, 0x80.
    auto bit = [](int command) { return static_cast<WORD>(1u << (command - 220)); };
    WORD mask = bit(224) | bit(225);
    // Only 224 and 225 are offered when the cell has no valid command or is unbound.
    if (b.command >= 1 && b.command <= KVTGETNUMCOMMANDS() && b.keyword != UnboundCommand) {
        mask |= bit(227);
        if (b.command != ParameterCommand)
            mask |= bit(221) | bit(222);
        int16_t keywordType = KVTGETKEYWORDTYPE(b.keyword);
        if (!IsTextType(keywordType))
            mask |= bit(229);
        if (CanResetToDefault(b.command, b.keyword, m_nCellElement, b.valueStatus, m_lCellPosition,
                              m_nCellListFlag))
            mask |= bit(223);
        if (b.symbolType > 0) {
            // Resolved on the first menu that needs it; a failed resolve leaves 226 out.
            static VynIndex curveFit{"CURVE-FIT"};
            if (curveFit.Resolve() && b.symbolType == GETSYMBOLTYPEFROMVYNCOMMAND(curveFit.command))
                mask |= bit(226);
        }
        if (IsVynBinding(b.command, b.keyword) && m_nCellElement >= 0 && IsCellEditable(column, row) &&
            !IsListDataType(keywordType))
            mask |= bit(220);
    }
    // The kit's cell rectangle is in client coordinates; the menu needs screen coordinates.
    CRect screen = rect;
    ClientToScreen(&screen);
    ShowQuickMenuAtRect(screen, mask, 0);
}

void CKAPSpread::OnSysKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Alt+F1 opens the quick menu at the active cell and is not passed on, even when the kit
    // cannot answer.
    if (key == VK_F1 && (GetKeyState(VK_MENU) & 0x8000)) {
        int32_t column = 0, row = 0;
        RECT rect{};
        auto active = GridEntry<GetCellProc>(spread::entry::GetActiveCell);
        auto cellRect = GridEntry<GetCellRectProc>(GetCellRect);
        if (active && cellRect && active(m_hWnd, &column, &row) && cellRect(m_hWnd, column, row, &rect)) {
            SetFocus();
            ShowCellQuickMenu(rect, column, row);
        }
        return;
    }
    CWnd::OnSysKeyDown(key, repeat, flags);
}

void CKAPSpread::OnRButtonDown(UINT, CPoint point)
{
    int32_t column = 0, row = 0;
    auto cellAt = GridEntry<CellAtPointProc>(CellAtPoint);
    auto cellRect = GridEntry<GetCellRectProc>(GetCellRect);
    if (!cellAt || !cellRect ||
        !cellAt(m_hWnd, &column, &row, static_cast<int16_t>(point.x), static_cast<int16_t>(point.y)))
        return;
    // Column or row 0 is a header cell, which has no binding.
    if (column <= 0 || row <= 0)
        return; // a header
    // The clicked cell is made active before the menu, so the menu and later commands act on it.
    SetFocus();
    SetActiveCell(column, row);
    RECT rect{};
    if (cellRect(m_hWnd, column, row, &rect))
        ShowCellQuickMenu(rect, column, row);
}

UINT CKAPSpread::OnGetDlgCode()
{
    // While destroying, a fixed answer is given without calling the window's default procedure.
    if (m_bDestroying)
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    return static_cast<UINT>(Default());
}

void CKAPSpread::OnDestroy()
{
    // Edit tracking turned off by OnSetFocus is turned back on, so it does not stay off after the
    // grid is gone.
    m_bDestroying = 1;
    if (TheCoreState.EditTrackingOn == 0 && m_bDeferredEvaluation)
        TheCoreState.EditTrackingOn = 1;
    CWnd::OnDestroy();
}

BOOL CKAPSpread::DestroyWindow()
{
    m_bDestroying = 1;
    // Read before destruction because PostNcDestroy may delete the object; afterwards only locals
    // and the global state are used.
    BOOL deferred = m_bDeferredEvaluation;
    // The object may go with its window.
    BOOL destroyed = CWnd::DestroyWindow();
    if (TheCoreState.EditTrackingOn == 0 && deferred)
        TheCoreState.EditTrackingOn = 1;
    return destroyed;
}

// The kit's 32-bit cell is cut to 16 bits; both are 0 when the kit cannot answer.
BOOL CKAPSpread::GetActiveCell(int16_t* column, int16_t* row)
{
    spread::entry::int32 kitColumn = 0;
    spread::entry::int32 kitRow = 0;
    auto get = GridEntry<spread::entry::GetCellProc>(spread::entry::GetActiveCell);
    BOOL answered = get && get(m_hWnd, &kitColumn, &kitRow);
    if (!answered)
        kitColumn = kitRow = 0;
    *column = static_cast<int16_t>(kitColumn);
    *row = static_cast<int16_t>(kitRow);
    return answered;
}

BOOL CKAPSpread::SetActiveCell(int32_t column, int32_t row)
{
    auto set = GridEntry<spread::entry::CellProc>(spread::entry::SetActiveCell);
    return set && set(m_hWnd, column, row);
}

// With the delete flag set the object deletes itself as its window goes, so no member may be used
// after DestroyWindow.
void CKAPSpread::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if (m_binding.deleteFlag)
        delete this;
}
