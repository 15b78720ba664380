/*
 * Runs the New Page Layout dialog, where the user picks one of twelve page layouts from an
 * owner-drawn picture list, sets each object's type in a one-column grid, and sets titles, a
 * legend and optional duplication per component type. Choosing a layout rebuilds the grid with one
 * row per object the layout places. The legend controls follow the first row: only a Graph there
 * leaves them enabled. OnOK reads the layout and every row's type, refuses a page with no Graph or
 * Table, then turns the chosen component index into its key. GetPageLayout packs the stored
 * results for the caller after the dialog ends.
 */
#include "sheets/newpagedlg.h"

#include "base/viewhelpers.h"
#include "res/lumiraids.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CNewPageLayoutDlg, CDialog)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
ON_LBN_SELCHANGE(IDC_NEWPAGE_LAYOUTS, OnLayoutChosen)
ON_BN_CLICKED(IDC_NEWPAGE_INCLUDE_LEGEND, OnIncludeLegend)
ON_BN_CLICKED(IDC_NEWPAGE_DUPLICATE, OnDuplicate)
ON_SPREAD_EDIT_ENDED(OnGridEditEnded)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

const std::array<ComponentType, 26> CNewPageLayoutDlg::ComponentTypes{{
    {"undefined", 0},
    {"Space", 2070},
    {"Exterior Wall", 2020},
    {"Interior Wall", 2046},
    {"Underground Wall", 2040},
    {"Window", 2050},
    {"Door", 2055},
    {"HVAC System", 2010},
    {"Thermal Zone", 2019},
    {"Pump", 2061},
    {"Circulation Loop", 2062},
    {"Chiller", 2063},
    {"Boiler", 2064},
    {"DW Heater", 2065},
    {"Heat Rejection", 2066},
    {"Electric Generator", 2068},
    {"Thermal Storage", 2069},
    {"Electric Meter", 2085},
    {"Fuel Meter", 2086},
    {"Steam Meter", 2087},
    {"CHW Meter", 2088},
    {"Utility Rate", 2005},
    {"Block Charge", 2006},
    {"Ratchet", 2007},
    {"Component Cost", 2001},
    {"Materials Cost", 2091},
}};

namespace {

// Objects placed by each layout, indexed by layout number; layout 10, for example, places 24
// objects and so gets 24 grid rows.
constexpr std::array<int16_t, CNewPageLayoutDlg::LayoutCount> ObjectsPerLayout{1, 2, 2, 3,  3,  4,
                                                                               6, 3, 9, 12, 24, 12};
// Indexed by ObjectType, so a choice's position in a grid cell is also its ObjectType value.
constexpr const char* ObjectTypeNames[] = {"Graph", "Table", "None"};
// The list shows its pictures 239 pixels high, a little under two of them.
constexpr int LayoutListHeight = 239;
// Grid columns are counted from 1, and this dialog's grid has only the one column.
constexpr int TypesColumn = 1;

} // namespace

CNewPageLayoutDlg::CNewPageLayoutDlg(CWnd* parent) : CDialog(IDD_NEW_PAGE_LAYOUT, parent) {}

int16_t CNewPageLayoutDlg::ObjectCount(int16_t layout)
{
    // Layouts outside 0–11 give 0; layout 5 gives 4, and layout 12 gives 0.
    return layout >= 0 && layout < LayoutCount ? ObjectsPerLayout[static_cast<size_t>(layout)] : int16_t(0);
}

PageLayout CNewPageLayoutDlg::GetPageLayout() const
{
    PageLayout page;
    page.layout = m_nLayout;
    page.cells = m_objectTypes;
    // The checkbox value goes out as is (0 or 1), and the position stays -1 whenever the legend is
    // off.
    page.legendShown = static_cast<int16_t>(m_bIncludeLegend);
    page.legendPosition = static_cast<int16_t>(m_nLegendPosition);
    page.title1 = m_title1;
    page.title2 = m_title2;
    // Stays 0 unless OnOK found a component index inside the table; index 0, "undefined", also has
    // key 0.
    page.duplicationKey = m_nComponentKey;
    return page;
}

void CNewPageLayoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NEWPAGE_LAYOUTS, m_layoutList);
    DDX_Control(pDX, IDC_NEWPAGE_TYPES_GRID, m_typesGrid);
    DDX_Control(pDX, IDC_NEWPAGE_COMPONENT_TYPE, m_componentBox);
    DDX_ReportText(pDX, IDC_NEWPAGE_TITLE1, m_title1Edit);
    DDX_ReportText(pDX, IDC_NEWPAGE_TITLE2, m_title2Edit);
    DDX_Text(pDX, IDC_NEWPAGE_TITLE1, m_title1);
    DDX_Text(pDX, IDC_NEWPAGE_TITLE2, m_title2);
    // A position of -1 leaves every legend radio button unchecked, which is the starting state.
    DDX_Radio(pDX, IDC_NEWPAGE_LEGEND_LEFT, m_nLegendPosition);
    DDX_Check(pDX, IDC_NEWPAGE_INCLUDE_LEGEND, m_bIncludeLegend);
    DDX_Check(pDX, IDC_NEWPAGE_DUPLICATE, m_bDuplicate);
    DDX_CBIndex(pDX, IDC_NEWPAGE_COMPONENT_TYPE, m_nComponentType);
}

BOOL CNewPageLayoutDlg::OnInitDialog()
{
    // The combo box is filled before the class library loads its selection.
    if (CWnd* box = GetDlgItem(IDC_NEWPAGE_COMPONENT_TYPE))
        for (const ComponentType& type : ComponentTypes)
            box->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.name));
    CDialog::OnInitDialog();

    // Each bitmap is a strip of six pictures side by side; OnDrawItem cuts them out by layout
    // number.
    m_pictures[0].LoadBitmap(IDB_LAYOUTS_FIRST);
    m_pictures[1].LoadBitmap(IDB_LAYOUTS_SECOND);

    CRect list;
    m_layoutList.GetWindowRect(&list);
    ScreenToClient(&list);
    // The list is one picture wide plus the system's vertical scroll bar, so the pictures are not
    // squeezed when the bar shows.
    m_layoutList.MoveWindow(list.left, list.top, PictureWidth - 1 + ::GetSystemMetrics(SM_CXVSCROLL),
                            LayoutListHeight);
    m_layoutList.SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(PictureHeight, 0));
    for (int16_t layout = 0; layout < LayoutCount; ++layout) {
        // Items carry no text because they are drawn as pictures, and OnDrawItem picks the picture
        // by item index, so the order added must match layout numbers.
        const int item = m_layoutList.AddString("");
        m_layoutList.SetItemData(item, static_cast<DWORD>(layout));
    }
    m_layoutList.SetCurSel(0);

    // Layout 0 places one object, so the grid starts with a single row that offers no None.
    SetUpTypes(ObjectCount(0));
    // The legend starts unchecked with position -1, so its position buttons stay disabled until
    // the checkbox is ticked.
    EnableLegendPositions(FALSE);
    // The component type box stays at "undefined" and disabled until Duplicate is checked.
    m_componentBox.SetCurSel(0);
    m_componentBox.EnableWindow(FALSE);
    m_layoutList.SetFocus();
    return TRUE;
}

void CNewPageLayoutDlg::SetUpTypes(int16_t count)
{
    CSpread& grid = m_typesGrid;
    // Drawing is switched off while rows and cells are rebuilt and switched back on at the end, so
    // the grid repaints once.
    grid.SetSetting(spread::RedrawSetting, FALSE);
    grid.SetSetting(26, FALSE);
    grid.SetSetting(6, FALSE);
    grid.SetSetting(0, TRUE);
    grid.SetSetting(spread::HorizontalScrollSetting, FALSE);
    grid.SetSetting(spread::VerticalScrollSetting, TRUE);
    grid.SetColumnCount(1);
    grid.SetRowCount(count);
    grid.SetColumnWidth(TypesColumn, 14.0);
    BYTE record[spread::CellTypeSize]{};
    // One choice cell description is built and applied to rows 1 through count of the column in a
    // single block call.
    grid.FillChoiceType(record, MAKELONG(0, 2), nullptr);
    grid.SetBlockType(TypesColumn, 1, TypesColumn, count, record);
    for (int16_t row = 1; row <= count; ++row) {
        // Old choices are cleared first, because a row can keep the choices set up for the
        // previously selected layout.
        grid.ChoiceMessage(TypesColumn, row, CB_RESETCONTENT, 0, 0);
        // Choices are added in enum order, so the selection index read back later is the
        // ObjectType. With count 1, None is left out, so a single-object layout cannot be set to
        // no object at all.
        for (int16_t type = TypeGraph; type <= TypeNone; ++type)
            if (type != TypeNone || count != 1)
                grid.ChoiceMessage(TypesColumn, row, CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(ObjectTypeNames[type]));
        grid.SetText(TypesColumn, row, ObjectTypeNames[TypeGraph]);
    }
    grid.SetSetting(spread::RedrawSetting, TRUE);
}

void CNewPageLayoutDlg::EnableLegendPositions(BOOL enable)
{
    // Depends on the four position button IDs running consecutively from left to bottom; an ID
    // with no control is skipped.
    for (UINT id = IDC_NEWPAGE_LEGEND_LEFT; id <= IDC_NEWPAGE_LEGEND_BOTTOM; ++id)
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->EnableWindow(enable);
}

void CNewPageLayoutDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT item)
{
    // Matches the height set through LB_SETITEMHEIGHT in OnInitDialog, so every item holds exactly
    // one picture.
    if (nIDCtl == IDC_NEWPAGE_LAYOUTS && item)
        item->itemHeight = PictureHeight;
    else
        CDialog::OnMeasureItem(nIDCtl, item);
}

void CNewPageLayoutDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item)
{
    if (nIDCtl != IDC_NEWPAGE_LAYOUTS || !item) {
        CDialog::OnDrawItem(nIDCtl, item);
        return;
    }
    const int layout = static_cast<int>(item->itemID);
    // Draw requests for an empty list come with a negative item ID and are ignored here, as are
    // IDs past the last layout.
    if (layout < 0 || layout >= LayoutCount)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT& at = item->rcItem;
    if (item->itemAction & ODA_DRAWENTIRE) {
        CDC pictures;
        // Layouts 0–5 come from the first strip and 6–11 from the second. Layout 8, for example,
        // uses the second strip at x = (8 % 6) × 144 = 288.
        CBitmap& strip = m_pictures[layout < 6 ? 0 : 1];
        if (strip.GetSafeHandle() && pictures.CreateCompatibleDC(dc)) {
            CBitmap* old = pictures.SelectObject(&strip);
            dc->BitBlt(at.left, at.top, PictureWidth, PictureHeight, &pictures, (layout % 6) * PictureWidth,
                       0, SRCCOPY);
            // The memory DC's old bitmap is put back so the strip is not left selected when the DC
            // is destroyed.
            pictures.SelectObject(old);
        }
        if (item->itemState & ODS_SELECTED)
            dc->InvertRect(&at);
        if (item->itemState & ODS_FOCUS)
            dc->DrawFocusRect(&at);
    } else if (item->itemAction & ODA_SELECT) {
        // Selection changes only invert the drawn picture, since inverting twice restores it.
        dc->InvertRect(&at);
    } else if (item->itemAction & ODA_FOCUS) {
        dc->DrawFocusRect(&at);
    }
}

void CNewPageLayoutDlg::OnLayoutChosen()
{
    const int layout = m_layoutList.GetCurSel();
    // No selection (-1) leaves the grid as it was.
    if (layout >= 0)
        SetUpTypes(ObjectCount(static_cast<int16_t>(layout)));
}

void CNewPageLayoutDlg::OnIncludeLegend()
{
    // Reads the checkbox and radio state first, so only the adjustments below differ when it is
    // written back.
    UpdateData(TRUE);
    // Unticking clears the position to -1 so no button stays checked; ticking with none chosen
    // picks 0, the left button.
    if (!m_bIncludeLegend)
        m_nLegendPosition = -1;
    else if (m_nLegendPosition < 0)
        m_nLegendPosition = 0;
    EnableLegendPositions(m_bIncludeLegend != 0);
    UpdateData(FALSE);
}

void CNewPageLayoutDlg::OnDuplicate()
{
    UpdateData(TRUE);
    if (!m_bDuplicate)
        m_nComponentType = 0;
    m_componentBox.EnableWindow(m_bDuplicate != 0);
    UpdateData(FALSE);
}

LRESULT CNewPageLayoutDlg::OnGridEditEnded(WPARAM wParam, LPARAM lParam)
{
    const auto* ended = reinterpret_cast<const spread::EditEnded*>(lParam);
    // Only the end of an edit in row 1 of this grid matters; every other edit is passed over and
    // answers 0.
    if (wParam != IDC_NEWPAGE_TYPES_GRID || !ended || ended->column != TypesColumn || ended->row != 1)
        return 0;
    const BOOL graph = m_typesGrid.ChoiceMessage(TypesColumn, 1, CB_GETCURSEL, 0, 0) == TypeGraph;
    // What was typed into the other controls is kept: they are saved
    // before they are loaded again.
    UpdateData(TRUE);
    // With a Table or None first, the legend is switched off and its position cleared before being
    // written back. With a Graph first, the checkbox is enabled again, but its value is left as it
    // was.
    if (!graph) {
        m_bIncludeLegend = 0;
        m_nLegendPosition = -1;
    }
    if (CWnd* box = GetDlgItem(IDC_NEWPAGE_INCLUDE_LEGEND))
        box->EnableWindow(graph);
    EnableLegendPositions(graph);
    UpdateData(FALSE);
    return 0;
}

void CNewPageLayoutDlg::OnOK()
{
    const int selection = m_layoutList.GetCurSel();
    // With nothing selected (-1), layout 0 is used.
    m_nLayout = static_cast<int16_t>(std::max(selection, 0));
    const int16_t count = ObjectCount(m_nLayout);
    m_objectTypes.clear();
    for (int16_t row = 1; row <= count; ++row)
        m_objectTypes.push_back(
            static_cast<int16_t>(m_typesGrid.ChoiceMessage(TypesColumn, row, CB_GETCURSEL, 0, 0)));
    const bool anyObject = std::any_of(m_objectTypes.begin(), m_objectTypes.end(),
                                       [](int16_t type) { return type != TypeNone; });
    // For example, layout 1 with both rows set to None lands here; the message shows and the
    // dialog stays open with no types kept.
    if (!anyObject) {
        AfxMessageBox("You must select at least one graph or table object before pressing OK.");
        m_objectTypes.clear();
        return;
    }
    // The base class exchanges data, which loads m_nComponentType, and ends the dialog, so the key
    // is worked out only afterwards. Index 2, for example, gives key 2020.
    CDialog::OnOK();
    if (m_nComponentType >= 0 && m_nComponentType < static_cast<int>(ComponentTypes.size()))
        m_nComponentKey = ComponentTypes[static_cast<size_t>(m_nComponentType)].key;
}

void CNewPageLayoutDlg::OnTopicHelp()
{
    // The help topic is keyed by the dialog's own template ID.
    ShowHelpTopic(IDD_NEW_PAGE_LAYOUT);
}
