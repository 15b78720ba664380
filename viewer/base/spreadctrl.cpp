/*
 * Wraps the grid kit's entries as CSpread members and builds the grids' common set-up on them.
 * Each wrapper goes through CallKit, which finds the kit's entry by number and calls it with the
 * grid's window, or answers a fixed failure value when the entry is not there. SetUp chains these
 * wrappers in one order: redraw off, settings, counts, font, widths and heights measured against
 * GetCellArea, header texts, the drop-down block, then redraw on. The message handlers keep
 * WM_GETDLGCODE away from a destroyed grid, and route right clicks, system keys and the help
 * commands to contexthelp after choosing the active cell.
 */
#include "base/spreadctrl.h"

#include "base/controls.h"
#include "base/shared.h"
#include "base/viewhelpers.h"
#include "res/lumiraids.h"

#include "kitentry.h"

#include <algorithm>

using namespace spread::entry;

namespace {

// The kit's entry of a number called with the arguments; `failed` when the
// kit is not there.
template <class Procedure, class Result, class... Args>
Result CallKit(WORD number, Result failed, Args... args)
{
    // KitEntry gives the entry as a Procedure pointer, or null. With null, the arguments are never
    // used and `failed` is returned instead.
    auto procedure = KitEntry<Procedure>(spread::GridModule, number);
    return procedure ? procedure(args...) : failed;
}

// The kit's index of a column or row counted from 0 for the header.
CSpread::Cell FromZero(int index)
{
    // Only 0 is mapped, to spread::HeaderIndex; column 3 stays 3.
    return index == 0 ? spread::HeaderIndex : index;
}

} // namespace

const spread::EditEnded* UserEditOf(LPARAM lParam)
{
    const auto* record = reinterpret_cast<const spread::EditEnded*>(lParam);
    // A null lParam gives null, and so does a record whose cell content did not change.
    return record && record->changed ? record : nullptr;
}

IMPLEMENT_DYNAMIC(CSpread, CWnd)

BEGIN_MESSAGE_MAP(CSpread, CWnd)
ON_WM_DESTROY()
ON_WM_GETDLGCODE()
ON_WM_RBUTTONDOWN()
ON_WM_SYSKEYDOWN()
ON_COMMAND(ID_ITEM_HELP, OnItemHelp)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

BOOL CSpread::SetBlockFont(Cell col, Cell row, Cell col2, Cell row2, HFONT font, BOOL redraw)
{
    // Each wrapper passes m_hWnd first and then its own arguments in the kit's order. Without the
    // kit, the BOOL wrappers answer FALSE.
    return CallKit<SetBlockFontProc>(spread::entry::SetBlockFont, BOOL(FALSE), m_hWnd, col, row, col2, row2,
                                     font, redraw);
}

BOOL CSpread::SetCellType(Cell col, Cell row, const BYTE* record)
{
    return CallKit<SetCellTypeProc>(spread::entry::SetCellType, BOOL(FALSE), m_hWnd, col, row, record);
}

BOOL CSpread::SetBlockType(Cell col, Cell row, Cell col2, Cell row2, const BYTE* record)
{
    return CallKit<SetBlockTypeProc>(spread::entry::SetBlockType, BOOL(FALSE), m_hWnd, col, row, col2, row2,
                                     record);
}

BOOL CSpread::SetRowHeight(Cell row, double units)
{
    return CallKit<SetSizeUnitsProc>(spread::entry::SetRowHeight, BOOL(FALSE), m_hWnd, row, units);
}

BOOL CSpread::SetColumnWidth(Cell col, double units)
{
    return CallKit<SetSizeUnitsProc>(spread::entry::SetColumnWidth, BOOL(FALSE), m_hWnd, col, units);
}

BOOL CSpread::SetText(Cell col, Cell row, LPCSTR text)
{
    return CallKit<SetTextProc>(spread::entry::SetText, BOOL(FALSE), m_hWnd, col, row, text);
}

BOOL CSpread::SetText(Cell col, Cell row, const CString& text)
{
    return SetText(col, row, static_cast<LPCSTR>(text));
}

std::int16_t CSpread::GetText(Cell col, Cell row, LPSTR buffer)
{
    // Answers 0 without the kit. The buffer must hold the text and its terminator, as CellText
    // sizes it from GetTextLength.
    return CallKit<GetTextProc>(spread::entry::GetText, int16(0), m_hWnd, col, row, buffer);
}

std::int16_t CSpread::GetTextLength(Cell col, Cell row)
{
    return CallKit<GetTextLengthProc>(spread::entry::GetTextLength, int16(0), m_hWnd, col, row);
}

BOOL CSpread::GetActiveCell(Cell* col, Cell* row)
{
    return CallKit<GetCellProc>(spread::entry::GetActiveCell, BOOL(FALSE), m_hWnd, col, row);
}

BOOL CSpread::SetActiveCell(Cell col, Cell row)
{
    return CallKit<CellProc>(spread::entry::SetActiveCell, BOOL(FALSE), m_hWnd, col, row);
}

BOOL CSpread::SetColumnCount(Cell count)
{
    return CallKit<SetCountProc>(spread::entry::SetColumnCount, BOOL(FALSE), m_hWnd, count);
}

BOOL CSpread::SetRowCount(Cell count)
{
    return CallKit<SetCountProc>(spread::entry::SetRowCount, BOOL(FALSE), m_hWnd, count);
}

BYTE* CSpread::FillDisplayType(BYTE* record, std::int16_t style)
{
    // The fill wrappers answer null without the kit and leave the record as the caller set it.
    return CallKit<FillDisplayTypeProc>(spread::entry::FillDisplayType, Record(nullptr), record, style);
}

BYTE* CSpread::FillButtonType(BYTE* record, std::int16_t style, std::int16_t kind, LPCSTR caption,
                              std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d, std::int16_t e,
                              std::int16_t f, std::int16_t g, std::int16_t h, std::int16_t i, std::int16_t j,
                              std::int16_t k)
{
    return CallKit<FillButtonTypeProc>(spread::entry::FillButtonType, Record(nullptr), record, style, kind,
                                       caption, a, b, c, d, e, f, g, h, i, j, k);
}

BYTE* CSpread::FillChoiceType(BYTE* record, LONG style, LPCSTR items)
{
    return CallKit<FillChoiceTypeProc>(spread::entry::FillChoiceType, Record(nullptr), record, style, items);
}

BOOL CSpread::SetSetting(WORD setting, BOOL value)
{
    return CallKit<SetSettingProc>(spread::entry::SetSetting, BOOL(FALSE), m_hWnd, setting, value);
}

BOOL CSpread::SetBlockText(Cell col, Cell row, Cell col2, Cell row2, LPCSTR text, std::int32_t length)
{
    return CallKit<SetBlockTextProc>(spread::entry::SetBlockText, BOOL(FALSE), m_hWnd, col, row, col2, row2,
                                     text, length);
}

BOOL CSpread::SetBlockText(Cell col, Cell row, Cell col2, Cell row2, const CString& text)
{
    return SetBlockText(col, row, col2, row2, static_cast<LPCSTR>(text), text.GetLength());
}

BOOL CSpread::WidthFromPixels(std::int16_t pixels, double* units)
{
    return CallKit<WidthFromPixelsProc>(spread::entry::WidthFromPixels, BOOL(FALSE), m_hWnd, pixels, units);
}

BOOL CSpread::HeightFromPixels(Cell row, std::int16_t pixels, double* units)
{
    return CallKit<HeightFromPixelsProc>(spread::entry::HeightFromPixels, BOOL(FALSE), m_hWnd, row, pixels,
                                         units);
}

BOOL CSpread::CellAtPoint(Cell* col, Cell* row, std::int16_t x, std::int16_t y)
{
    return CallKit<CellAtPointProc>(spread::entry::CellAtPoint, BOOL(FALSE), m_hWnd, col, row, x, y);
}

LONG CSpread::ChoiceMessage(Cell col, Cell row, WORD message, WORD wParam, LPARAM lParam)
{
    // Answers 0 when the kit is missing.
    return CallKit<ChoiceMessageProc>(spread::entry::ChoiceMessage, LONG(0), m_hWnd, col, row, message,
                                      wParam, lParam);
}

BOOL CSpread::GetPressedCell(Cell* col, Cell* row)
{
    return CallKit<GetCellProc>(spread::entry::GetPressedCell, BOOL(FALSE), m_hWnd, col, row);
}

BOOL CSpread::GetCellArea(RECT* area)
{
    return CallKit<GetCellAreaProc>(spread::entry::GetCellArea, BOOL(FALSE), m_hWnd, area);
}

namespace {

// The width in pixels a grid's header column needs to show each row header
// whole, with the 3 pixels the grid keeps clear on either side of a text.
std::int16_t RowHeaderPixels(CWnd* grid, const std::vector<std::string>& headers)
{
    // 3 pixels on each side: a widest header of 30 pixels gives 36.
    constexpr int Margins = 6;
    // Font 9 is the font SetUp gives the header block, so the measurement matches what the grid
    // draws.
    CFont* font = GetSharedFont(9);
    CClientDC dc(grid);
    // With no shared font, the DC's own default font does the measuring.
    HGDIOBJ before = font ? ::SelectObject(dc.GetSafeHdc(), font->GetSafeHandle()) : HGDIOBJ{};
    int widest = 0;
    for (const std::string& each : headers)
        widest = std::max<int>(widest, dc.GetTextExtent(each.c_str(), static_cast<int>(each.size())).cx);
    // Puts the previous font back before the client DC is released.
    if (before)
        ::SelectObject(dc.GetSafeHdc(), before);
    return static_cast<std::int16_t>(widest + Margins);
}

} // namespace

void CSpread::SetUp(const SpreadSetup& setup)
{
    if (setup.redrawOff)
        SetSetting(spread::RedrawSetting, FALSE);
    // Applied in order after the redraw setting, so a later entry can override an earlier one.
    for (const auto& [setting, value] : setup.settings)
        SetSetting(setting, value);
    SetRowCount(setup.rows);
    SetColumnCount(setup.columns);
    // The grid font covers the header row and column through to setup.columns by setup.fontRows;
    // skipped when the shared fonts are not made.
    if (CFont* font = GetSharedFont(9))
        SetBlockFont(spread::HeaderIndex, spread::HeaderIndex, setup.columns, setup.fontRows,
                     static_cast<HFONT>(font->GetSafeHandle()), FALSE);

    // Without row headers, "1" to "12" are used whatever setup.rows says.
    std::vector<std::string> numbers = setup.rowHeaders;
    if (numbers.empty())
        for (int row = 1; row <= 12; ++row)
            numbers.push_back(std::to_string(row));
    RECT area{};
    // Without the kit, the area stays all zero; every width then comes out 0, except the header
    // column, which RowHeaderPixels still raises.
    GetCellArea(&area);
    // widths[0] is the header column. With 2 columns, widths {0.1, 0.45, 0.45} and a 400-pixel
    // area, the columns get 40, 180 and 180 pixels. Extra widths are ignored, and columns without
    // a width are left alone.
    for (int column = 0; column <= setup.columns && column < static_cast<int>(setup.widths.size());
         ++column) {
        double units = 0;
        auto pixels = static_cast<std::int16_t>((area.right - area.left) * setup.widths[column]);
        // The header column holds its row headers whole.
        if (column == 0)
            pixels = std::max(pixels, RowHeaderPixels(this, numbers));
        WidthFromPixels(pixels, &units);
        SetColumnWidth(FromZero(column), units);
    }
    // The header row and each data row get the same height: a 260-pixel area divided by 13 gives
    // 20 pixels.
    auto height = static_cast<std::int16_t>((area.bottom - area.top) / setup.heightDivisor);
    for (int row = 0; row <= setup.rows; ++row) {
        double units = 0;
        HeightFromPixels(FromZero(row), height, &units);
        SetRowHeight(FromZero(row), units);
    }

    // The corner cell and the column headers across the header row, split at tabs as SpreadSetup
    // describes.
    SetBlockText(spread::HeaderIndex, spread::HeaderIndex, setup.columns, spread::HeaderIndex,
                 CString(setup.header.c_str()));
    std::string rowText;
    for (const std::string& each : numbers)
        rowText += (rowText.empty() ? "" : "\r\n") + each;
    // The row headers go down the header column from row 1 to the last header, which can differ
    // from setup.rows.
    SetBlockText(spread::HeaderIndex, 1, spread::HeaderIndex, static_cast<Cell>(numbers.size()),
                 CString(rowText.c_str()));

    if (setup.choiceCells) {
        BYTE record[spread::CellTypeSize]{};
        // The style's low word is 0 and its high word 2, with no items yet.
        FillChoiceType(record, MAKELONG(0, 2), nullptr);
        SetBlockType(setup.choiceColumn, setup.choiceRow, setup.choiceColumn2, setup.choiceRow2, record);
    }
    // Painting comes on even when redrawOff left it on.
    SetSetting(spread::RedrawSetting, TRUE);
}

CString CSpread::CellText(Cell col, Cell row)
{
    std::int16_t length = GetTextLength(col, row);
    // A negative length counts as 0, and the extra byte holds the terminator, so an empty cell
    // still reads into a one-byte buffer.
    std::string text(static_cast<std::size_t>(std::max<std::int16_t>(length, 0)) + 1, '\0');
    GetText(col, row, text.data());
    return CString(text.c_str());
}

void CSpread::OnDestroy()
{
    // The kit handles WM_DESTROY first; the flag is set after it.
    Default();
    Destroyed = 1;
}

UINT CSpread::OnGetDlgCode()
{
    // The kit's grid is gone once it has handled WM_DESTROY.
    if (Destroyed)
        return DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_WANTARROWS;
    // Until destruction, the kit answers the dialog code.
    return static_cast<UINT>(Default());
}

void CSpread::OnRButtonDown(UINT, CPoint point)
{
    Cell column = 0, row = 0;
    // Without the kit or on a miss, column and row stay 0.
    CellAtPoint(&column, &row, static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y));
    // Only data cells, both indices 1 or more, become active.
    if (column >= 1 && row >= 1)
        SetActiveCell(column, row);
    // Context help runs after the active cell is chosen, so item help sees the clicked column.
    contexthelp::OnRightButton(this);
}

void CSpread::OnSysKeyDown(UINT nChar, UINT, UINT)
{
    // The grid's default handling runs only when context help does not take the key.
    if (!contexthelp::OnSystemKey(this, nChar))
        Default();
}

void CSpread::OnItemHelp()
{
    // Each column has a topic of its own, numbered on from the grid's id.
    UINT context = static_cast<UINT>(GetDlgCtrlID());
    Cell column = 0, row = 0;
    // A grid with id 500 and active column 3 opens topic 502. With column 0, or with no active
    // cell read, it opens topic 500.
    if (GetActiveCell(&column, &row) && column >= 1)
        context += static_cast<UINT>(column - 1);
    contexthelp::ItemHelp(this, context);
}

void CSpread::OnTopicHelp()
{
    contexthelp::TopicHelp(this);
}
