// The naming grid of a multiple creation: the entries of the block that
// create their component, one row each, and the names typed for them.
#include "screens/kapspread.h"

#include "base/drawing.h"
#include "base/utilities.h"
#include "screens/componenttypes.h"
#include "screens/recreationblock.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "kitentry.h"
#include "panorix/panorix.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"

#include <array>
#include <vector>

namespace {

namespace rc = recreation;
namespace se = spread::entry;

// Callers test each procedure this returns and return early when any lookup comes back null, so a
// missing grid entry leaves the grid unbuilt or the cell unstored.
template <class Procedure> Procedure NamingEntry(WORD number)
{
    return KitEntry<Procedure>(spread::GridModule, number);
}

// Column 3 is the only column the user can edit: LoadNamingGrid locks columns 1 and 2, and
// StoreNewComponentName refuses every other column.
constexpr int32_t NameColumn = 3;
constexpr int16_t NamingColumnWidth = 140; // design units, each column
// These sizes are in design units; LoadNamingGrid turns them into pixels with ScaleX and ScaleY
// before use.
constexpr int16_t NamingRowHeaderWidth = 30;
constexpr int16_t NamingHeaderHeight = 15;
// Blanks before a component type, per level below the first entry.
constexpr int IndentPerLevel = 6;

// The most a cell yields: the kit copies up to 0x7FFF characters.
constexpr std::size_t CellTextCapacity = 0x8000;

} // namespace

// Does nothing when there is no count or no block, or when any of the sixteen grid procedures is
// missing. Otherwise it sets the grid's layout, colours and edit types, and then fills one row for
// each entry that creates its component.
void CKAPSpread::LoadNamingGrid(CWnd*, int16_t)
{
    if (m_nNamingCount <= 0 || !m_pNamingBlock)
        return;
    HWND grid = m_hWnd;
    // Saved before any setting changes and given back at the end, so a reload keeps the user's
    // scroll position.
    ScrollState place = ReadScrollState();

    auto setting = NamingEntry<se::SetSettingProc>(se::SetSetting);
    auto columnCount = NamingEntry<se::SetCountProc>(se::SetColumnCount);
    auto rowCount = NamingEntry<se::SetCountProc>(se::SetRowCount);
    auto frozen = NamingEntry<se::SetFrozenProc>(se::SetFrozen);
    auto showColumn = NamingEntry<se::ShowHeaderProc>(se::ShowColumn);
    auto showRow = NamingEntry<se::ShowHeaderProc>(se::ShowRow);
    auto columnPixels = NamingEntry<se::SetPixelsProc>(se::SetColumnPixels);
    auto rowPixels = NamingEntry<se::SetPixelsProc>(se::SetRowPixels);
    auto font = NamingEntry<se::SetFontProc>(se::SetFont);
    auto colours = NamingEntry<se::SetColoursProc>(se::SetColours);
    auto gridColours = NamingEntry<se::SetGridColoursProc>(se::SetGridColours);
    auto edge = NamingEntry<se::SetColumnEdgeProc>(se::SetColumnEdge);
    auto fillEdit = NamingEntry<se::FillEditTypeProc>(se::FillEditType);
    auto cellType = NamingEntry<se::SetCellTypeProc>(se::SetCellType);
    auto text = NamingEntry<se::SetTextProc>(se::SetText);
    auto lock = NamingEntry<se::SetLockProc>(se::SetLock);
    if (!setting || !columnCount || !rowCount || !frozen || !showColumn || !showRow || !columnPixels ||
        !rowPixels || !font || !colours || !gridColours || !edge || !fillEdit || !cellType || !text || !lock)
        return;

    ApplyLoadSettings();
    columnCount(grid, 3);
    int rowHeaderWidth = ScaleX(NamingRowHeaderWidth);
    int columnWidth = ScaleX(NamingColumnWidth);
    // If ScaleX leaves the sizes unchanged, the total is 30 + 3 × 140 = 450, so a grid 400 wide
    // turns horizontal scrolling on.
    int total = rowHeaderWidth + 3 * columnWidth;
    BOOL scrolls = total > m_nWidth;
    setting(grid, spread::HorizontalScrollSetting, scrolls);
    setting(grid, spread::VerticalScrollSetting, TRUE);
    showColumn(grid, spread::HeaderIndex, TRUE);
    showRow(grid, spread::HeaderIndex, TRUE);
    frozen(grid, 2, 0);
    if (CFont* cellFont = GetStyleFont(static_cast<int16_t>(m_binding.fontFlags), 0, 0))
        font(grid, spread::AllIndex, spread::AllIndex, static_cast<HFONT>(cellFont->GetSafeHandle()), FALSE);
    columnPixels(grid, spread::HeaderIndex, static_cast<se::int16>(rowHeaderWidth));
    for (se::int32 column = 1; column <= 3; ++column)
        columnPixels(grid, column, static_cast<se::int16>(columnWidth));
    int rowHeight = ScaleY(m_nRowHeight);
    rowPixels(grid, spread::AllIndex, static_cast<se::int16>(rowHeight));
    // The header row is given 5 pixels more than the scaled 15 units.
    int headerHeight = ScaleY(NamingHeaderHeight) + 5;
    rowPixels(grid, spread::HeaderIndex, static_cast<se::int16>(headerHeight));

    // Needs the row height, the header height and the horizontal-scroll choice that were just
    // worked out.
    FitHeightToRows(rowHeight, headerHeight, scrolls, 0);

    COLORREF window = ::GetSysColor(COLOR_WINDOW);
    colours(grid, spread::AllIndex, spread::AllIndex, window, ::GetSysColor(COLOR_WINDOWTEXT));
    gridColours(grid, window, RGB(0x80, 0x80, 0x80));
    for (se::int32 column = 1; column <= 2; ++column)
        edge(grid, column, spread::AllIndex, 16, 1, 0, 0);

    // Column 1 takes up to 100 characters and the two name columns up to 32. A column whose record
    // fillEdit fails to fill keeps its earlier cell type.
    static constexpr se::int16 MaxLengths[3] = {100, 32, 32};
    std::array<BYTE, spread::CellTypeSize> record{};
    for (se::int32 column = 1; column <= 3; ++column)
        if (fillEdit(record.data(), 0x80, MaxLengths[column - 1], 0, 1))
            cellType(grid, column, spread::AllIndex, record.data());
    // The row count comes from m_nNamingRows, which may differ from the number of entries found
    // below; only the smaller of the two is filled.
    rowCount(grid, m_nNamingRows);

    RecreationBlock& block = *m_pNamingBlock;
    int16_t entries = std::min(m_nNamingCount, block.Count());
    // Grid row k shows block entry m_namingGridRows[k-1]; for example, if entries 0, 2 and 5 have
    // a negative Cr8Idx, rows 1 to 3 show those three. The list is cleared first so a reload does
    // not append to it, and StoreNewComponentName reads the same list.
    m_namingGridRows.RemoveAll();
    for (int16_t i = 0; i < entries; ++i)
        if (block[i].Int16(rc::Cr8Idx) < 0)
            m_namingGridRows.Add(i);

    text(grid, 1, spread::HeaderIndex, "Component Type");
    text(grid, 2, spread::HeaderIndex, "Existing Component");
    text(grid, NameColumn, spread::HeaderIndex, "New Component");
    int rows = std::min<int>(m_nNamingRows, m_namingGridRows.GetSize());
    COLORREF pseudo = GetValueStatusColor(-2);
    for (int k = 1; k <= rows; ++k) {
        int i = m_namingGridRows[k - 1];
        const RecreationEntry& entry = block[i];
        int32_t command = entry.Int32(rc::lCom);
        // Negative levels count as 0, so level 2 gives 12 leading blanks.
        CString typeName(' ', IndentPerLevel * std::max<int>(entry.Int16(rc::iLvl), 0));
        // The type's text is the PANORIX string numbered 720 plus the command's component type, so
        // type 3 reads string 723.
        typeName += GetPanorixString(static_cast<int16_t>(720 + CommandComponentType(command)));
        const char* source = GetComponentName(command, entry.Int32(rc::LnkRf));
        text(grid, 1, k, typeName);
        text(grid, 2, k, source ? source : "");
        // The column starts with the name the block already holds, so a reload shows names that
        // were accepted earlier.
        text(grid, NameColumn, k, block.Name(i));
    }
    // The text colour for -2 is applied to every cell only after all the texts are written.
    colours(grid, spread::AllIndex, spread::AllIndex, window, pseudo);
    for (se::int32 column = 1; column <= 2; ++column)
        lock(grid, column, spread::AllIndex, TRUE);

    // Puts back the scroll position read at the start, then shows the grid.
    RestoreScrollState(place, !scrolls, 2);
    ShowWindow(SW_SHOW);
}

// Returns 0 for any column but 3, for a row outside 1 to the number of listed entries, when there
// is no block, or when the cell cannot be read. Returns 1 once the typed name is stored in the
// block.
BOOL CKAPSpread::StoreNewComponentName(int32_t column, int32_t row)
{
    if (column != NameColumn || row < 1 || row > m_namingGridRows.GetSize() || !m_pNamingBlock)
        return 0;
    auto read = NamingEntry<se::GetValueProc>(se::GetValue);
    // The buffer is zero-filled, so the text read from the cell always ends inside it.
    std::vector<char> buffer(CellTextCapacity, '\0');
    if (!read || !read(m_hWnd, column, row, buffer.data()))
        return 0;
    CString name(buffer.data());
    int i = m_namingGridRows[row - 1];
    const char* refusal = nullptr;
    // The checks run in order: a blank name or one without a letter or digit, a name in the symbol
    // table, a reserved command name, and then a name used by another entry of the same block.
    // Only the first failure is reported.
    if (name.IsEmpty() || !HasAlphanumeric(name))
        refusal = "The new component name must contain at least one alpha-numeric character.";
    else if (VYNISDUPSYMTABLEUNAME(name, -1) > 0)
        refusal = "This name is already in use, enter a unique name for the new component.";
    else if (VYNISCOMMANDNAME(name) != 0)
        refusal = "The entered name is a reserved string, enter another name for the new component.";
    else if (IsRecreationNameUsed(m_pNamingBlock, m_nNamingCount, static_cast<int16_t>(i), name))
        refusal = "The entered name is already in use by another component being created.";
    if (refusal) {
        AfxMessageBox(refusal);
        // On refusal the block keeps its previous name, which LoadNamingGrid writes back into
        // column 3 when the grid loads.
        Reload(GetParent(), 0);
        return 0;
    }
    m_pNamingBlock->SetName(i, name);
    return 1;
}
