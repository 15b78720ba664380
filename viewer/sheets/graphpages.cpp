/*
 * Two format tabs edit the graph a sheet has chosen; the type, grid and axis handlers write each
 * change straight into the graph and call MarkModified. The styles tab lists a fixed set of graph
 * types, keeping each type code as item data. It also rebuilds a grid with one row per assigned
 * series, up to 13, whose cells are drop-down lists of colours, patterns and symbols; only series
 * 0 to 11 are shown selected and stored. The axis tab is built once per axis and reaches that
 * axis's range, tick record and labels through Axis(). It saves through data exchange, which
 * refuses undrawable values, and after each keystroke or Auto click through SaveQuietly, which
 * skips them.
 */
#include "sheets/graphpages.h"

#include "base/viewhelpers.h"
#include "report/datarequest.h"
#include "res/lumiraids.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

IMPLEMENT_DYNAMIC(CGraphStylesPage, CObjectFormatPage)
IMPLEMENT_DYNAMIC(CAxisPage, CObjectFormatPage)

BEGIN_MESSAGE_MAP(CGraphStylesPage, CObjectFormatPage)
ON_CBN_SELCHANGE(IDC_GRAPH_TYPE, OnTypeChosen)
ON_SPREAD_EDIT_ENDED(OnGridEditEnded)
ON_BN_CLICKED(IDC_OBJECT_POSITION, OnPosition)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CAxisPage, CObjectFormatPage)
ON_BN_CLICKED(IDC_AXIS_MINIMUM_AUTO, OnAutoClicked)
ON_BN_CLICKED(IDC_AXIS_MAXIMUM_AUTO, OnAutoClicked)
ON_BN_CLICKED(IDC_AXIS_MAJOR_AUTO, OnAutoClicked)
ON_BN_CLICKED(IDC_AXIS_MINOR_AUTO, OnAutoClicked)
ON_EN_CHANGE(IDC_AXIS_MINIMUM, OnMinimumEdited)
ON_EN_CHANGE(IDC_AXIS_MAXIMUM, OnMaximumEdited)
ON_EN_CHANGE(IDC_AXIS_MAJOR, OnMajorEdited)
ON_EN_CHANGE(IDC_AXIS_MINOR, OnMinorEdited)
END_MESSAGE_MAP()

// The colour lists put the bright colours first: a code's place in them is
// the code with bit 8 flipped.
const char* const GraphColorNames[16] = {"BLACK", "NAVY",    "GREEN",  "TEAL",   "MAROON", "PURPLE",
                                         "OLIVE", "SILVER",  "GRAY",   "BLUE",   "LIME",   "AQUA",
                                         "RED",   "FUCHSIA", "YELLOW", "WHITE"};

const int16_t CGraphStylesPage::Types[7] = {0, 2, 3, 5, 9, 10, 14};

namespace {

constexpr int16_t LineGraph = 5;
constexpr int16_t EditedSeries = 12;
constexpr int ColorPlace = 8; // code XOR this is the list position

const char* const LineStyles[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "None"};
const char* const FillPatterns[] = {"Solid",
                                    "None",
                                    "Horizontal Hatch",
                                    "Vertical Hatch",
                                    "Backwards Diagonal Hatch",
                                    "Diagonal Hatch",
                                    "Cross Hatch",
                                    "Diagonal Cross Hatch"};
const char* const Symbols[] = {"Plus Sign",     "Times Sign",     "Triangle",        "Solid Triangle",
                               "Inverse Triangle", "Solid Inverse Triangle", "Square", "Filled Square",
                               "Diamond",       "Filled Diamond", "Custom Square",   "Custom Diamond",
                               "Circle",        "Filled Circle"};

} // namespace

// ---- Styles ----

CGraphStylesPage::CGraphStylesPage(CLumiraDoc* document, int16_t pageIndex)
    : CObjectFormatPage(IDD_GRAPH_STYLES, 0, document, pageIndex, HelpContext)
{
}

void CGraphStylesPage::DoDataExchange(CDataExchange* pDX)
{
    CObjectFormatPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRAPH_TYPE, m_typeBox);
    DDX_Control(pDX, IDC_OBJECT_POSITION, m_positionButton);
    DDX_Control(pDX, IDC_STYLES_GRID, m_grid);
}

BOOL CGraphStylesPage::OnInitDialog()
{
    CObjectFormatPage::OnInitDialog();
    for (int16_t type : Types) {
        // The type code is kept as item data, so Select and OnTypeChosen match types by code
        // rather than by place in the list.
        const int item = m_typeBox.AddString(GraphTypeName(type));
        if (item >= 0)
            m_typeBox.SetItemData(item, static_cast<DWORD>(type));
    }
    return TRUE;
}

void CGraphStylesPage::Select()
{
    WaitCursor wait;
    ReadSelection(CLumiraObject::TypeGraph);
    CLumiraGraph* graph = Graph();
    // The series count is clamped to the rows FillSeriesRow accepts: an assignedSeries of 20 gives
    // 13 rows, and a negative one gives 0. With no graph the grid is set up with no rows.
    const int16_t series = graph ? std::clamp<int16_t>(graph->m_request.assignedSeries, 0, 13) : int16_t(0);

    m_grid.SetSetting(spread::RedrawSetting, FALSE);
    SpreadSetup setup;
    setup.settings = {{26, FALSE}, {6, FALSE}, {0, TRUE}, {10, FALSE}, {11, FALSE}};
    setup.rows = series;
    setup.columns = SymbolColumn;
    setup.widths = {0.06, 0.28, 0.34, 0.31};
    setup.header = "Ser.\tColor\tPattern\tSymbol";
    // The kit makes list cells only of rows the grid has.
    setup.choiceCells = series > 0;
    setup.choiceColumn = ColorColumn;
    setup.choiceRow = 1;
    setup.choiceColumn2 = SymbolColumn;
    // choiceRow2 never goes past EditedSeries, the count of series whose edits are stored.
    setup.choiceRow2 = std::min<int16_t>(series, EditedSeries);
    m_grid.SetUp(setup);
    // Redraw is switched off again after SetUp and back on only once every row is filled, so the
    // grid draws once.
    m_grid.SetSetting(spread::RedrawSetting, FALSE);
    for (int16_t s = 0; s < series; ++s)
        FillSeriesRow(s);
    m_grid.SetSetting(spread::RedrawSetting, TRUE);
    if (!graph)
        return;

    // A type the list does not offer leaves the list as it was.
    const int16_t type = graph->GetGraphType();
    for (int item = 0; item < m_typeBox.GetCount(); ++item)
        if (static_cast<int16_t>(m_typeBox.GetItemData(item)) == type) {
            m_typeBox.SetCurSel(item);
            break;
        }
}

void CGraphStylesPage::FillSeriesRow(int16_t series)
{
    CLumiraGraph* graph = Graph();
    if (!graph || series < 0 || series >= 13)
        return;
    const CSpread::Cell row = series + 1;
    const bool line = graph->GetGraphType() == LineGraph;
    // Each list cell is emptied and its text cleared before refilling, so a row filled again after
    // a type change loses its old choices. A selected value of -1 leaves nothing selected.
    const auto fill = [&](int16_t column, const char* const* texts, size_t count, int selected) {
        m_grid.ChoiceMessage(column, row, CB_RESETCONTENT, 0, 0);
        m_grid.SetText(column, row, "");
        for (size_t i = 0; i < count; ++i)
            m_grid.ChoiceMessage(column, row, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
        if (selected >= 0)
            m_grid.ChoiceMessage(column, row, CB_SETCURSEL, static_cast<WORD>(selected), 0);
    };
    // Only series 0 to 11 show a stored choice; series 12 gets its lists with nothing selected.
    const bool edited = series < EditedSeries;
    const char* colors[16];
    // For example, place 1 shows GraphColorNames[1 ^ 8], "BLUE", so a series with colour code 9
    // selects place 9 ^ 8 = 1. The "& 15" keeps any stored code within the 16 places.
    for (int place = 0; place < 16; ++place)
        colors[place] = GraphColorNames[place ^ ColorPlace];
    const auto size = static_cast<size_t>(series);
    fill(ColorColumn, colors, 16, edited ? (graph->m_seriesColor[size] ^ ColorPlace) & 15 : -1);
    // A line graph offers line styles and symbols. Other types offer fill patterns and a single
    // "None" symbol, selected for the edited series.
    if (line)
        fill(PatternColumn, LineStyles, std::size(LineStyles), edited ? graph->m_seriesPattern[size] : -1);
    else
        fill(PatternColumn, FillPatterns, std::size(FillPatterns), edited ? graph->m_seriesPattern[size] : -1);
    static const char* const NoSymbol[] = {"None"};
    if (line)
        fill(SymbolColumn, Symbols, std::size(Symbols), edited ? graph->m_seriesSymbol[size] : -1);
    else
        fill(SymbolColumn, NoSymbol, 1, edited ? 0 : -1);
}

void CGraphStylesPage::OnTypeChosen()
{
    CLumiraGraph* graph = Graph();
    const int item = m_typeBox.GetCurSel();
    if (!graph || item < 0)
        return;
    const int16_t oldType = graph->GetGraphType();
    const auto newType = static_cast<int16_t>(m_typeBox.GetItemData(item));
    graph->m_graphType = newType;
    // Line styles and symbols mean nothing to the other types: a change to
    // or from a line graph takes the type's patterns and symbols too.
    const bool lineChange = oldType == LineGraph || newType == LineGraph;
    // Flags of 0 replace the series' patterns and symbols with the type's own; KeepPatterns |
    // KeepSymbols leaves them. Going from type 2 to 3 keeps them, while going from 2 to 5 resets
    // them.
    graph->ApplyGraphTypeDefaults(lineChange ? int16_t(0) : int16_t(KeepPatterns | KeepSymbols));
    const int16_t series = std::clamp<int16_t>(graph->m_request.assignedSeries, 0, 13);
    // Rows are refilled because the pattern and symbol lists depend on the type, and the defaults
    // may have changed the selections.
    for (int16_t s = 0; s < series; ++s)
        FillSeriesRow(s);
    MarkModified();
}

LRESULT CGraphStylesPage::OnGridEditEnded(WPARAM wParam, LPARAM lParam)
{
    const spread::EditEnded* ended = UserEditOf(lParam);
    CLumiraGraph* graph = Graph();
    if (wParam != IDC_STYLES_GRID || !ended || !graph)
        return 0;
    // Row 1 is series 0. Row 0, and rows past the twelfth series, give a series outside 0 to 11
    // and are ignored.
    const int32_t series = ended->row - 1;
    if (series < 0 || series >= EditedSeries)
        return 0;
    // The stored value is the list position read back from the cell; a negative result means
    // nothing is chosen.
    const LONG chosen = m_grid.ChoiceMessage(ended->column, ended->row, CB_GETCURSEL, 0, 0);
    if (chosen < 0)
        return 0;
    const auto s = static_cast<size_t>(series);
    const auto value = static_cast<int16_t>(chosen);
    switch (ended->column) {
    case ColorColumn:
        // The XOR turns a list position back into a colour code: position 1 stores 1 ^ 8 = 9.
        graph->m_seriesColor[s] = static_cast<int16_t>(value ^ ColorPlace);
        break;
    case PatternColumn:
        graph->m_seriesPattern[s] = value;
        break;
    case SymbolColumn:
        graph->m_seriesSymbol[s] = value;
        break;
    default:
        return 0;
    }
    MarkModified();
    return 0;
}

void CGraphStylesPage::OnPosition()
{
    if (Graph())
        EditObjectPosition();
}

// ---- Axis ----

CAxisPage::CAxisPage(CLumiraDoc* document, int16_t pageIndex, int16_t axisKind)
    : CObjectFormatPage(IDD_AXIS,
                        axisKind == AxisX   ? IDS_X_AXIS
                        : axisKind == AxisY ? IDS_Y_AXIS
                                            : IDS_Y2_AXIS,
                        document, pageIndex, HelpContext),
      m_nAxisKind(axisKind)
{
}

CAxisPage::Fields CAxisPage::Axis() const
{
    CLumiraGraph* graph = Graph();
    if (!graph)
        return {};
    switch (m_nAxisKind) {
    case AxisX:
        return {&graph->m_xMax, &graph->m_xMin, &graph->m_xAxis, &graph->m_xLabels};
    case AxisY:
        return {&graph->m_yMax, &graph->m_yMin, &graph->m_yAxis, &graph->m_yLabels};
    default:
        return {&graph->m_y2Max, &graph->m_y2Min, &graph->m_y2Axis, &graph->m_y2Labels};
    }
}

bool CAxisPage::RangeHidden() const
{
    const Fields fields = Axis();
    if (!fields.labels)
        return false;
    const int16_t style = fields.labels->style;
    return style == 2 || style == 4 || style == 6;
}

void CAxisPage::Select()
{
    ReadSelection(CLumiraObject::TypeGraph);
    Load();
}

void CAxisPage::Load()
{
    // m_bLoading stays set while the controls are written, so ValueEdited ignores the change
    // notices and does not uncheck Auto boxes or save.
    m_bLoading = true;
    UpdateData(FALSE);
    m_bLoading = false;
}

void CAxisPage::DoDataExchange(CDataExchange* pDX)
{
    CObjectFormatPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AXIS_AUTO_HEADING, m_autoLabel);
    DDX_Control(pDX, IDC_AXIS_MINIMUM, m_minimumEdit);
    DDX_Control(pDX, IDC_AXIS_MAXIMUM, m_maximumEdit);
    DDX_Control(pDX, IDC_AXIS_MAJOR, m_majorEdit);
    DDX_Control(pDX, IDC_AXIS_MINOR, m_minorEdit);
    DDX_Control(pDX, IDC_AXIS_MINIMUM_AUTO, m_minimumAuto);
    DDX_Control(pDX, IDC_AXIS_MAXIMUM_AUTO, m_maximumAuto);
    DDX_Control(pDX, IDC_AXIS_MAJOR_AUTO, m_majorAuto);
    DDX_Control(pDX, IDC_AXIS_MINOR_AUTO, m_minorAuto);

    const Fields fields = Axis();
    CWnd* controls[] = {&m_autoLabel,   &m_minimumEdit, &m_maximumEdit, &m_majorEdit, &m_minorEdit,
                        &m_minimumAuto, &m_maximumAuto, &m_majorAuto,   &m_minorAuto};
    const bool hidden = RangeHidden();
    if (!pDX->m_bSaveAndValidate)
        for (CWnd* control : controls)
            control->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    // With no graph or a hidden range, loading empties the edits and saving stores nothing.
    if (!fields.axis || hidden) {
        if (!pDX->m_bSaveAndValidate)
            for (CWnd* edit : {&m_minimumEdit, &m_maximumEdit, &m_majorEdit, &m_minorEdit})
                edit->SetWindowText("");
        return;
    }

    // Only the stored automatic value reads as automatic: a negative range
    // (cooling loads, for one) is a range like any other.
    int autoMaximum = *fields.maximum == NotSet;
    int autoMinimum = *fields.minimum == NotSet;
    int autoMajor = fields.axis->divisions < 0;
    int autoMinor = fields.axis->minorTicks < 0;
    // On load the checks come from the stored values. On save they are read back from the boxes
    // and decide which edits are read at all.
    DDX_Check(pDX, IDC_AXIS_MAXIMUM_AUTO, autoMaximum);
    DDX_Check(pDX, IDC_AXIS_MINIMUM_AUTO, autoMinimum);
    DDX_Check(pDX, IDC_AXIS_MAJOR_AUTO, autoMajor);
    DDX_Check(pDX, IDC_AXIS_MINOR_AUTO, autoMinor);

    // An automatic value is stored as NotSet or -1. A set one starts from the stored value, which
    // DDX_Text writes to its edit on load or replaces with the typed text on save.
    double maximum = autoMaximum ? NotSet : *fields.maximum;
    double minimum = autoMinimum ? NotSet : *fields.minimum;
    short major = autoMajor ? int16_t(-1) : fields.axis->divisions;
    short minor = autoMinor ? int16_t(-1) : fields.axis->minorTicks;
    const auto exchange = [&](int id, bool automatic, auto& value) {
        if (automatic) {
            if (!pDX->m_bSaveAndValidate)
                GetDlgItem(id)->SetWindowText("");
            return;
        }
        DDX_Text(pDX, id, value);
    };
    exchange(IDC_AXIS_MAXIMUM, autoMaximum, maximum);
    exchange(IDC_AXIS_MINIMUM, autoMinimum, minimum);
    exchange(IDC_AXIS_MAJOR, autoMajor, major);
    exchange(IDC_AXIS_MINOR, autoMinor, minor);
    if (!pDX->m_bSaveAndValidate)
        return;

    // The graph divides its axis by the major ticks and by its range.
    if (!autoMajor && major == 0) {
        pDX->PrepareEditCtrl(IDC_AXIS_MAJOR);
        pDX->ShowFailure("The number of major ticks must be at least 1.", 0);
        pDX->Fail();
    }
    // For example, a minimum of 10 with a maximum of 10 is refused here, with the maximum's edit
    // prepared for the message.
    if (!autoMaximum && !autoMinimum && maximum <= minimum) {
        pDX->PrepareEditCtrl(IDC_AXIS_MAXIMUM);
        pDX->ShowFailure("The maximum must be greater than the minimum.", 0);
        pDX->Fail();
    }
    *fields.maximum = maximum;
    *fields.minimum = minimum;
    fields.axis->divisions = major;
    fields.axis->minorTicks = minor;
}

void CAxisPage::SaveQuietly()
{
    const Fields fields = Axis();
    if (!fields.axis || RangeHidden())
        return;
    // number takes the whole text, allowing trailing spaces: "12.5 " reads 12.5, while "", "abc"
    // and "12x" fail and leave the value as it was.
    const auto number = [](CWnd& edit, double& value) {
        CString text;
        edit.GetWindowText(text);
        const char* start = text;
        char* end = nullptr;
        const double read = std::strtod(start, &end);
        while (end && *end == ' ')
            ++end;
        if (end == start || !end || *end)
            return false;
        value = read;
        return true;
    };
    const auto count = [&](CWnd& edit, int16_t& value) {
        double read = 0;
        // count also needs a whole number that int16_t keeps unchanged: "3" gives 3, while "3.5"
        // fails and keeps the stored count.
        if (!number(edit, read) || read != static_cast<int16_t>(read))
            return false;
        value = static_cast<int16_t>(read);
        return true;
    };
    double maximum = *fields.maximum, minimum = *fields.minimum;
    if (m_maximumAuto.GetCheck())
        maximum = NotSet;
    else
        number(m_maximumEdit, maximum);
    // The pair is checked together below. With the minimum at 10, a maximum typed as 5 is not
    // stored until it rises past 10 or one side turns automatic.
    if (m_minimumAuto.GetCheck())
        minimum = NotSet;
    else
        number(m_minimumEdit, minimum);
    // A range that could not be drawn waits until the user has finished it.
    if (maximum == NotSet || minimum == NotSet || maximum > minimum) {
        *fields.maximum = maximum;
        *fields.minimum = minimum;
    }
    int16_t major = fields.axis->divisions;
    if (m_majorAuto.GetCheck())
        major = -1;
    else
        count(m_majorEdit, major);
    // A major count of 0, which DoDataExchange refuses, is skipped here and the stored count kept.
    if (major != 0)
        fields.axis->divisions = major;
    if (m_minorAuto.GetCheck())
        fields.axis->minorTicks = -1;
    else
        count(m_minorEdit, fields.axis->minorTicks);
}

void CAxisPage::AutoClicked()
{
    if (!Axis().axis)
        return;
    // The click is saved first, so a checked value becomes automatic before its edit is emptied,
    // and an unchecked one keeps whatever its edit holds.
    SaveQuietly();
    // A value made automatic empties its edit; an unchecked box waits for
    // the value to be typed.
    m_bLoading = true;
    // m_bLoading is set so the change notices of the emptied edits do not uncheck the boxes just
    // checked.
    const std::pair<CButton*, CEdit*> rows[] = {{&m_minimumAuto, &m_minimumEdit},
                                                {&m_maximumAuto, &m_maximumEdit},
                                                {&m_majorAuto, &m_majorEdit},
                                                {&m_minorAuto, &m_minorEdit}};
    for (const auto& [box, edit] : rows)
        if (box->GetCheck())
            edit->SetWindowText("");
    m_bLoading = false;
    MarkModified();
}

void CAxisPage::ValueEdited(CButton& autoBox)
{
    // The guard drops change notices raised while the page writes its own text in Load and
    // AutoClicked.
    if (m_bLoading || !Axis().axis)
        return;
    // A typed value turns its setting manual: the Auto box is cleared before the save, so
    // SaveQuietly reads the edit instead of storing automatic.
    autoBox.SetCheck(0);
    SaveQuietly();
    MarkModified();
}
