/*
 * Three Format Tables pages over the table the name combo box chooses. Each Select calls
 * ReadSelection(TypeTable), so a chosen graph reads as no table, and then loads the controls: the
 * Labels page rebuilds its two grids, and the Lines and Styles pages run UpdateData(FALSE). Edits
 * go back at once. Grid edits go through OnGridEditEnded, check boxes and combo boxes through
 * UpdateData(TRUE) and then MarkModified, and fonts and position through the shared dialogs. With
 * no table, the handlers return early or hand EditFont a null font, and the data exchanges write
 * nothing into the report.
 */
#include "sheets/tablepages.h"

#include "base/viewhelpers.h"
#include "res/lumiraids.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CTableLabelsPage, CObjectFormatPage)
IMPLEMENT_DYNAMIC(CTableLinesPage, CObjectFormatPage)
IMPLEMENT_DYNAMIC(CTableStylesPage, CObjectFormatPage)

BEGIN_MESSAGE_MAP(CTableLabelsPage, CObjectFormatPage)
ON_SPREAD_EDIT_ENDED(OnGridEditEnded)
ON_BN_CLICKED(IDC_ROW_LABELS_FONT, OnRowLabelsFont)
ON_BN_CLICKED(IDC_COLUMN_LABELS_FONT, OnColumnLabelsFont)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTableLinesPage, CObjectFormatPage)
ON_BN_CLICKED(IDC_LINE_OUTLINE, OnLineChanged)
ON_BN_CLICKED(IDC_LINE_DATA_GRID, OnLineChanged)
ON_BN_CLICKED(IDC_LINE_UNDER_TITLES, OnLineChanged)
ON_BN_CLICKED(IDC_LINE_RIGHT_OF_TITLES, OnLineChanged)
ON_BN_CLICKED(IDC_LINE_GRAND_TOTAL, OnLineChanged)
ON_CBN_SELCHANGE(IDC_OUTLINE_WIDTH, OnLineChanged)
ON_CBN_SELCHANGE(IDC_OUTLINE_COLOR, OnLineChanged)
ON_CBN_SELCHANGE(IDC_DATA_GRID_WIDTH, OnLineChanged)
ON_CBN_SELCHANGE(IDC_DATA_GRID_COLOR, OnLineChanged)
ON_CBN_SELCHANGE(IDC_UNDER_TITLES_WIDTH, OnLineChanged)
ON_CBN_SELCHANGE(IDC_UNDER_TITLES_COLOR, OnLineChanged)
ON_CBN_SELCHANGE(IDC_RIGHT_OF_TITLES_WIDTH, OnLineChanged)
ON_CBN_SELCHANGE(IDC_RIGHT_OF_TITLES_COLOR, OnLineChanged)
ON_CBN_SELCHANGE(IDC_GRAND_TOTAL_WIDTH, OnLineChanged)
ON_CBN_SELCHANGE(IDC_GRAND_TOTAL_COLOR, OnLineChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTableStylesPage, CObjectFormatPage)
ON_BN_CLICKED(IDC_TOTAL_SUM, OnStyleChanged)
ON_BN_CLICKED(IDC_TOTAL_AVERAGE, OnStyleChanged)
ON_BN_CLICKED(IDC_TOTAL_MINIMUM, OnStyleChanged)
ON_BN_CLICKED(IDC_TOTAL_MAXIMUM, OnStyleChanged)
ON_BN_CLICKED(IDC_TOTAL_EXTREME, OnStyleChanged)
ON_BN_CLICKED(IDC_TRANSPOSE, OnStyleChanged)
ON_BN_CLICKED(IDC_GRAND_TOTAL, OnStyleChanged)
ON_BN_CLICKED(IDC_BODY_FONT, OnBodyFont)
ON_BN_CLICKED(IDC_OBJECT_POSITION, OnPosition)
END_MESSAGE_MAP()

COLORREF TableLineColor(int16_t code)
{
    // Sixteen fixed colours indexed by code. Masking with 15 keeps any code in range, so code 17
    // gives the entry for 1, and -1 gives the entry for 15.
    static const COLORREF colors[16] = {
        RGB(0, 0, 0),     RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
        RGB(128, 0, 0),   RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255), RGB(0, 255, 0),   RGB(0, 255, 255),
        RGB(255, 0, 0),   RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)};
    return colors[code & 15];
}

// ---- Labels ----

CTableLabelsPage::CTableLabelsPage(CLumiraDoc* document, int16_t pageIndex)
    : CObjectFormatPage(IDD_TABLE_LABELS, 0, document, pageIndex, HelpContext)
{
}

void CTableLabelsPage::DoDataExchange(CDataExchange* pDX)
{
    CObjectFormatPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROW_LABELS_GRID, m_rowGrid);
    DDX_Control(pDX, IDC_COLUMN_LABELS_GRID, m_columnGrid);
    DDX_Control(pDX, IDC_ROW_LABELS_FONT, m_rowFontButton);
    DDX_Control(pDX, IDC_COLUMN_LABELS_FONT, m_columnFontButton);
}

void CTableLabelsPage::Select()
{
    ReadSelection(CLumiraObject::TypeTable);
    CLumiraTable* table = Table();
    // Rows follow the points per series, with a negative count becoming 0. Columns follow the
    // assigned series, held to the range 0 to 13, so a table with 20 series shows 13 label
    // columns.
    const int rows = table ? std::max<int>(table->m_request.pointsPerSeries, 0) : 0;
    const int columns = table ? std::clamp<int>(table->m_request.assignedSeries, 0, 13) : 0;

    m_rowGrid.SetSetting(spread::RedrawSetting, FALSE);
    m_columnGrid.SetSetting(spread::RedrawSetting, FALSE);
    SpreadSetup byRow;
    byRow.settings = {{spread::HorizontalScrollSetting, FALSE}, {spread::VerticalScrollSetting, TRUE}};
    byRow.rows = rows;
    byRow.columns = 1;
    byRow.fontRows = rows;
    byRow.widths = {0.15, 0.78};
    byRow.header = " \tRow Labels";
    // Row headers are the numbers 1 to rows. With no rows, one empty header is still passed.
    for (int row = 1; row <= rows; ++row)
        byRow.rowHeaders.push_back(std::to_string(row));
    if (byRow.rowHeaders.empty())
        byRow.rowHeaders.push_back("");
    m_rowGrid.SetUp(byRow);

    SpreadSetup byColumn;
    byColumn.settings = {{spread::HorizontalScrollSetting, TRUE}, {spread::VerticalScrollSetting, FALSE}};
    byColumn.rows = 1;
    byColumn.columns = columns;
    byColumn.fontRows = 1;
    byColumn.heightDivisor = 3;
    byColumn.widths = {0.15};
    byColumn.header = " ";
    // Example: 3 columns give widths 0.15, 0.4, 0.4 and 0.4, and a header of a blank followed by
    // the tab-separated numbers 1, 2 and 3.
    for (int column = 1; column <= columns; ++column) {
        byColumn.widths.push_back(0.4);
        byColumn.header += "\t" + std::to_string(column);
    }
    byColumn.rowHeaders = {"Label"};
    m_columnGrid.SetUp(byColumn);
    m_rowGrid.SetSetting(spread::RedrawSetting, FALSE);
    m_columnGrid.SetSetting(spread::RedrawSetting, FALSE);

    // Redraw stays off while the cells are filled. Only labels that exist and fall within the grid
    // are shown, and a list shorter than the grid leaves the remaining cells blank.
    if (table) {
        const StringList& rowLabels = table->m_rowLabels.labels;
        for (int i = 0; i < rows && i < static_cast<int>(rowLabels.size()); ++i)
            m_rowGrid.SetText(1, i + 1, rowLabels[static_cast<size_t>(i)]);
        const StringList& columnLabels = table->m_columnLabels.labels;
        for (int i = 0; i < columns && i < static_cast<int>(columnLabels.size()); ++i)
            m_columnGrid.SetText(i + 1, 1, columnLabels[static_cast<size_t>(i)]);
    }
    m_rowGrid.SetSetting(spread::RedrawSetting, TRUE);
    m_columnGrid.SetSetting(spread::RedrawSetting, TRUE);
}

LRESULT CTableLabelsPage::OnGridEditEnded(WPARAM wParam, LPARAM lParam)
{
    const spread::EditEnded* ended = UserEditOf(lParam);
    CLumiraTable* table = Table();
    if (!ended || !table)
        return 0;
    StringList* labels = nullptr;
    int index = -1;
    CString text;
    // wParam names the grid. Row labels are indexed by the row and column labels by the column,
    // both counted from 1 in the grid.
    if (wParam == IDC_ROW_LABELS_GRID) {
        labels = &table->m_rowLabels.labels;
        index = ended->row - 1;
        text = m_rowGrid.CellText(ended->column, ended->row);
    } else if (wParam == IDC_COLUMN_LABELS_GRID) {
        labels = &table->m_columnLabels.labels;
        index = ended->column - 1;
        text = m_columnGrid.CellText(ended->column, ended->row);
    }
    if (!labels || index < 0)
        return 0;
    // An edit past the end grows the list. With 2 labels, editing row 5 resizes the list to 5 and
    // leaves labels 3 and 4 empty.
    if (index >= static_cast<int>(labels->size()))
        labels->resize(static_cast<size_t>(index) + 1);
    (*labels)[static_cast<size_t>(index)] = text;
    MarkModified();
    return 0;
}

void CTableLabelsPage::OnRowLabelsFont()
{
    CLumiraTable* table = Table();
    EditFont(table ? &table->m_rowLabels.font : nullptr);
}

void CTableLabelsPage::OnColumnLabelsFont()
{
    CLumiraTable* table = Table();
    EditFont(table ? &table->m_columnLabels.font : nullptr);
}

// ---- Lines ----

namespace {

// The width and colour boxes of the two lines the page edits, and the boxes
// of the rows it offers no settings for.
const int EditedLineBoxes[] = {IDC_UNDER_TITLES_WIDTH, IDC_RIGHT_OF_TITLES_WIDTH, IDC_UNDER_TITLES_COLOR,
                               IDC_RIGHT_OF_TITLES_COLOR};
const int FixedLineBoxes[] = {IDC_OUTLINE_WIDTH,   IDC_OUTLINE_COLOR,     IDC_DATA_GRID_WIDTH,
                              IDC_DATA_GRID_COLOR, IDC_GRAND_TOTAL_WIDTH, IDC_GRAND_TOTAL_COLOR};

// Tells width boxes from colour boxes. PrepareControls uses it for the item count and OnDrawItem
// for the drawing.
bool IsWidthBox(int id)
{
    return id == IDC_OUTLINE_WIDTH || id == IDC_DATA_GRID_WIDTH || id == IDC_UNDER_TITLES_WIDTH ||
           id == IDC_RIGHT_OF_TITLES_WIDTH || id == IDC_GRAND_TOTAL_WIDTH;
}

} // namespace

CTableLinesPage::CTableLinesPage(CLumiraDoc* document, int16_t pageIndex)
    : CObjectFormatPage(IDD_TABLE_LINES, 0, document, pageIndex, HelpContext)
{
}

void CTableLinesPage::PrepareControls()
{
    // Only the two edited lines' boxes are filled. Width boxes get Widths items and colour boxes
    // get Colors items, each item's text being its index. The index itself is the stored code, and
    // OnDrawItem draws the sample from it.
    for (int id : EditedLineBoxes) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        if (!box)
            continue;
        // Emptied first, since this runs each time the page becomes active.
        box->ResetContent();
        const int items = IsWidthBox(id) ? Widths : Colors;
        for (int item = 0; item < items; ++item)
            box->AddString(std::to_string(item).c_str());
    }
}

void CTableLinesPage::Select()
{
    ReadSelection(CLumiraObject::TypeTable);
    UpdateData(FALSE);
}

void CTableLinesPage::DoDataExchange(CDataExchange* pDX)
{
    CObjectFormatPage::DoDataExchange(pDX);
    static const int checks[] = {IDC_LINE_OUTLINE, IDC_LINE_DATA_GRID, IDC_LINE_UNDER_TITLES,
                                 IDC_LINE_RIGHT_OF_TITLES, IDC_LINE_GRAND_TOTAL};
    static const int boxes[] = {IDC_OUTLINE_WIDTH,         IDC_OUTLINE_COLOR,         IDC_DATA_GRID_WIDTH,
                                IDC_DATA_GRID_COLOR,       IDC_UNDER_TITLES_WIDTH,    IDC_UNDER_TITLES_COLOR,
                                IDC_RIGHT_OF_TITLES_WIDTH, IDC_RIGHT_OF_TITLES_COLOR, IDC_GRAND_TOTAL_WIDTH,
                                IDC_GRAND_TOTAL_COLOR};
    for (int i = 0; i < 5; ++i)
        DDX_Control(pDX, checks[i], m_checks[i]);
    for (int i = 0; i < 10; ++i)
        DDX_Control(pDX, boxes[i], m_boxes[i]);
    // The outline, data grid and grand total boxes are disabled on every exchange.
    for (int id : FixedLineBoxes)
        if (CWnd* box = GetDlgItem(id))
            box->EnableWindow(FALSE);
    CLumiraTable* table = Table();
    // With no table, the exchange runs over a local line that is never written back, so the boxes
    // show its values and end up disabled.
    const auto exchange = [&](int checkId, int widthId, int colorId, TableLine* line) {
        TableLine none{0, -1, -1};
        TableLine& value = line ? *line : none;
        int drawn = value.drawn != 0;
        int width = value.width;
        int color = value.color;
        DDX_Check(pDX, checkId, drawn);
        // DDX_CBIndex selects the item whose index equals the stored code, and reads back -1 when
        // nothing is selected.
        DDX_CBIndex(pDX, widthId, width);
        DDX_CBIndex(pDX, colorId, color);
        if (pDX->m_bSaveAndValidate && line) {
            value.drawn = static_cast<int16_t>(drawn);
            // A box without a choice keeps the line's setting.
            if (width >= 0)
                value.width = static_cast<int16_t>(width);
            if (color >= 0)
                value.color = static_cast<int16_t>(color);
        }
        // Width and colour are enabled only for an existing, checked line. When saving, drawn is
        // the check just read, so unchecking disables them at once.
        GetDlgItem(widthId)->EnableWindow(line && drawn);
        GetDlgItem(colorId)->EnableWindow(line && drawn);
    };
    exchange(IDC_LINE_UNDER_TITLES, IDC_UNDER_TITLES_WIDTH, IDC_UNDER_TITLES_COLOR,
             table ? &table->m_underColumnTitles : nullptr);
    exchange(IDC_LINE_RIGHT_OF_TITLES, IDC_RIGHT_OF_TITLES_WIDTH, IDC_RIGHT_OF_TITLES_COLOR,
             table ? &table->m_rightOfRowTitles : nullptr);
}

void CTableLinesPage::OnLineChanged()
{
    if (!Table())
        return;
    // Saves both edited lines together, whichever control changed.
    UpdateData(TRUE);
    MarkModified();
}

void CTableLinesPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item)
{
    // Only combo box items are drawn here; other owner-drawn controls get the base handling.
    if (!item || item->CtlType != ODT_COMBOBOX) {
        CObjectFormatPage::OnDrawItem(nIDCtl, item);
        return;
    }
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect place(item->rcItem);
    // A focus-only change toggles the focus rectangle without repainting the item.
    if (item->itemAction == ODA_FOCUS) {
        dc->DrawFocusRect(&place);
        return;
    }
    CBrush background(::GetSysColor(COLOR_WINDOW));
    dc->FillRect(&place, &background);
    const int index = static_cast<int>(item->itemID);
    // itemID is -1 for an empty box or one with no selection, and then only the background is
    // painted.
    if (index >= 0) {
        CRect sample = place;
        sample.InflateRect(-3, -2);
        if (IsWidthBox(nIDCtl)) {
            // Item 0 is a dotted hairline, the others solid lines of 1 to 5 pixels.
            const int middle = (place.top + place.bottom) / 2;
            // Example: index 0 draws a dotted pen of width 1, and index 3 a solid pen 3 pixels
            // wide. The line runs across the middle of the item, inset by 3 pixels on each side.
            CPen pen(index == 0 ? PS_DOT : PS_SOLID, std::max(index, 1), RGB(0, 0, 0));
            CPen* old = dc->SelectObject(&pen);
            dc->MoveTo(sample.left, middle);
            dc->LineTo(sample.right, middle);
            dc->SelectObject(old);
        } else {
            // The swatch uses the same colour table as the table's lines, indexed by the item.
            CBrush swatch(TableLineColor(static_cast<int16_t>(index)));
            dc->FillRect(&sample, &swatch);
        }
    }
    if (item->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&place);
}

// ---- Styles ----

CTableStylesPage::CTableStylesPage(CLumiraDoc* document, int16_t pageIndex)
    : CObjectFormatPage(IDD_TABLE_STYLES, 0, document, pageIndex, HelpContext)
{
}

void CTableStylesPage::Select()
{
    ReadSelection(CLumiraObject::TypeTable);
    UpdateData(FALSE);
}

void CTableStylesPage::DoDataExchange(CDataExchange* pDX)
{
    CObjectFormatPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OBJECT_POSITION, m_positionButton);
    DDX_Control(pDX, IDC_GRAND_TOTAL, m_totalBox);
    DDX_Control(pDX, IDC_TRANSPOSE, m_transposeBox);
    static const int kinds[] = {IDC_TOTAL_SUM, IDC_TOTAL_AVERAGE, IDC_TOTAL_MINIMUM, IDC_TOTAL_MAXIMUM,
                                IDC_TOTAL_EXTREME};
    for (int i = 0; i < 5; ++i)
        DDX_Control(pDX, kinds[i], m_kinds[i]);
    CLumiraTable* table = Table();
    // Flags load as 0 or 1, so a stored transpose of 7 loads checked and is saved back as 1.
    int transpose = table ? table->m_transpose != 0 : 0;
    int total = table ? table->m_showGrandTotal != 0 : 0;
    // With no table the kind is -1, which clears all five radio buttons.
    int kind = table ? table->m_grandTotalKind : -1;
    DDX_Check(pDX, IDC_TRANSPOSE, transpose);
    DDX_Check(pDX, IDC_GRAND_TOTAL, total);
    DDX_Radio(pDX, IDC_TOTAL_SUM, kind);
    if (!pDX->m_bSaveAndValidate || !table)
        return;
    table->m_transpose = static_cast<int16_t>(transpose);
    table->m_showGrandTotal = static_cast<int16_t>(total);
    // If no kind button is checked, the kind reads as -1 and the table keeps its kind.
    if (kind >= 0)
        table->m_grandTotalKind = static_cast<int16_t>(kind);
}

void CTableStylesPage::OnStyleChanged()
{
    if (!Table())
        return;
    UpdateData(TRUE);
    MarkModified();
}

void CTableStylesPage::OnBodyFont()
{
    CLumiraTable* table = Table();
    EditFont(table ? &table->m_bodyFont : nullptr);
}

void CTableStylesPage::OnPosition()
{
    if (Table())
        EditObjectPosition();
}
