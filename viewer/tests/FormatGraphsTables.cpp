// The graph pages of Format Graphs (Styles and the three Axis pages) and
// the table pages of Format Tables (Styles, Labels, Lines), driven as a
// user drives them: every change goes into the chosen object at once and
// marks the report modified; a value the graph could not draw keeps the
// sheet on its page.
#include "lumirahost.h"

#include "report/lumiradoc.h"
#include "res/lumiraids.h"
#include "sheets/formatsheets.h"
#include "sheets/graphpages.h"
#include "sheets/tablepages.h"

#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "win/commdlg.h"
#include "win/help.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class FormatGraphsTables : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        ASSERT_TRUE(Start());
        // A page with a bar chart with three series, a table of 24 points in
        // three series and a second table; and an empty page.
        document = std::make_unique<CLumiraDoc>();
        auto* page = new CLumiraPage;
        auto* bars = new CLumiraGraph("Bars", 0.0, 0.5, 0.5, 0.5);
        bars->m_graphType = 2;
        bars->ApplyGraphTypeDefaults(0);
        bars->m_request.assignedSeries = 3;
        bars->m_seriesColor[0] = 0;
        page->m_objects.Add(bars);
        auto* table = new CLumiraTable("Loads", 0.5, 0.5, 0.5, 0.5);
        table->m_request.pointsPerSeries = 24;
        table->m_request.assignedSeries = 3;
        table->m_columnLabels.labels = {"A", "B", "C"};
        page->m_objects.Add(table);
        auto* other = new CLumiraTable("Totals", 0.0, 0.0, 0.5, 0.5);
        other->m_request.pointsPerSeries = 2;
        other->m_request.assignedSeries = 1;
        other->m_transpose = 1;
        other->m_showGrandTotal = 1;
        other->m_grandTotalKind = 3;
        page->m_objects.Add(other);
        document->m_pages.Add(page);
        document->m_pages.Add(new CLumiraPage);
    }
    void TearDown() override
    {
        sheet.reset();
        document.reset();
        LumiraHost::TearDown();
    }

    // Format Graphs or Format Tables, modeless, opened on page `tab` (the
    // Data Series page, left, would count the fixture's unbound series).
    template <class Sheet> Sheet& Open(CPropertyPage& (*tab)(Sheet&), int16_t pageIndex = 0)
    {
        auto made = std::make_unique<Sheet>(document.get(), pageIndex, frame);
        Sheet& opened = *made;
        sheet = std::move(made);
        sheet->SetActivePage(&tab(opened));
        EXPECT_TRUE(sheet->Create(frame));
        program.PumpUntilIdle();
        return opened;
    }
    CFormatGraphsSheet& Graphs(CPropertyPage& (*tab)(CFormatGraphsSheet&))
    {
        return Open<CFormatGraphsSheet>(tab);
    }
    CFormatTablesSheet& Tables(CPropertyPage& (*tab)(CFormatTablesSheet&))
    {
        return Open<CFormatTablesSheet>(tab);
    }
    CLumiraGraph& Graph() { return *static_cast<CLumiraGraph*>(document->m_pages[0]->m_objects[0]); }
    CLumiraTable& Table(int index = 1)
    {
        return *static_cast<CLumiraTable*>(document->m_pages[0]->m_objects[index]);
    }

    std::unique_ptr<CLumiraDoc> document;
    std::unique_ptr<CFormatObjectsSheet> sheet;
};

// The tabs the tests open.
CPropertyPage& GraphStyles(CFormatGraphsSheet& s) { return s.m_stylesPage; }
CPropertyPage& YAxis(CFormatGraphsSheet& s) { return s.m_yAxisPage; }
CPropertyPage& TableStyles(CFormatTablesSheet& s) { return s.m_stylesPage; }
CPropertyPage& TableLabels(CFormatTablesSheet& s) { return s.m_labelsPage; }
CPropertyPage& TableLines(CFormatTablesSheet& s) { return s.m_linesPage; }

std::string CellText(CSpread& grid, int column, int row)
{
    return static_cast<const char*>(grid.CellText(column, row));
}

// The lines of a drop-down cell, read by choosing each; its choice is put back.
Lines CellLines(CSpread& grid, int column, int row)
{
    const LONG before = grid.ChoiceMessage(column, row, CB_GETCURSEL, 0, 0);
    Lines lines;
    const LONG count = grid.ChoiceMessage(column, row, CB_GETCOUNT, 0, 0);
    for (LONG i = 0; i < count; ++i) {
        grid.ChoiceMessage(column, row, CB_SETCURSEL, static_cast<WORD>(i), 0);
        lines.push_back(CellText(grid, column, row));
    }
    grid.ChoiceMessage(column, row, CB_SETCURSEL, static_cast<WORD>(before), 0);
    return lines;
}

// The user ends an edit of a grid cell.
void EndEdit(CWnd& page, int gridId, int column, int row)
{
    spread::EditEnded ended{column, row, 1};
    page.SendMessage(spread::EditEndedMessage, static_cast<WPARAM>(gridId), reinterpret_cast<LPARAM>(&ended));
}

// A control of a page tells the page it changed.
void Notify(CWnd& page, int id, WORD code)
{
    page.SendMessage(WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(page.GetDlgItem(id)->m_hWnd.value(), code));
}

void Click(CWnd& page, int id)
{
    auto* box = static_cast<CButton*>(page.GetDlgItem(id));
    if (box->GetButtonStyle() == BS_AUTOCHECKBOX)
        box->SetCheck(!box->GetCheck());
    else if (box->GetButtonStyle() == BS_AUTORADIOBUTTON)
        // The grand total's kinds (their ids are not one run).
        for (int kind : {IDC_TOTAL_SUM, IDC_TOTAL_AVERAGE, IDC_TOTAL_MINIMUM, IDC_TOTAL_MAXIMUM, IDC_TOTAL_EXTREME})
            static_cast<CButton*>(page.GetDlgItem(kind))->SetCheck(kind == id);
    Notify(page, id, BN_CLICKED);
}

bool Checked(CWnd& page, int id)
{
    return static_cast<CButton*>(page.GetDlgItem(id))->GetCheck() != 0;
}

std::string TextOf(CWnd& page, int id)
{
    CString text;
    page.GetDlgItem(id)->GetWindowText(text);
    return static_cast<const char*>(text);
}

} // namespace

// The sheets hold their pages in the documented order after Data Series.
TEST_F(FormatGraphsTables, TheSheetsHoldTheirPagesInOrder)
{
    CFormatGraphsSheet& graphs = Graphs(GraphStyles);
    const Lines graphTabs = {"Data Series", "Styles", "X Axis", "Y Axis", "Y2 Axis"};
    for (int tab = 0; tab < static_cast<int>(graphTabs.size()); ++tab)
        EXPECT_STREQ(static_cast<CPropertySheet&>(graphs).GetPage(tab)->LoadCaption(), graphTabs[static_cast<size_t>(tab)].c_str());
    EXPECT_EQ(graphs.m_stylesPage.m_nSelected, 0);
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    program.PumpUntilIdle();

    CFormatTablesSheet& tables = Tables(TableStyles);
    const Lines tableTabs = {"Data Series", "Styles", "Labels", "Lines"};
    for (int tab = 0; tab < static_cast<int>(tableTabs.size()); ++tab)
        EXPECT_STREQ(static_cast<CPropertySheet&>(tables).GetPage(tab)->LoadCaption(), tableTabs[static_cast<size_t>(tab)].c_str());
    EXPECT_EQ(tables.m_stylesPage.m_nSelected, 1);
}

// The colour lists put the bright colours first (position = code XOR 8);
// a choice in a cell goes into the series at once.
TEST_F(FormatGraphsTables, StylesCellsStoreTheChosenColourPatternAndSymbol)
{
    CGraphStylesPage& page = Graphs(GraphStyles).m_stylesPage;
    CSpread& grid = page.m_grid;
    EXPECT_EQ(CellText(grid, CGraphStylesPage::ColorColumn, 1), "BLACK");
    EXPECT_EQ(grid.ChoiceMessage(CGraphStylesPage::ColorColumn, 1, CB_GETCURSEL, 0, 0), 8);
    const Lines colours = CellLines(grid, CGraphStylesPage::ColorColumn, 1);
    ASSERT_EQ(colours.size(), 16u);
    EXPECT_EQ(colours[0], "GRAY");
    EXPECT_EQ(colours[7], "WHITE");
    EXPECT_EQ(colours[15], "SILVER");
    EXPECT_EQ(CellLines(grid, CGraphStylesPage::PatternColumn, 1).size(), 8u);
    EXPECT_EQ(CellLines(grid, CGraphStylesPage::SymbolColumn, 1), Lines{"None"});
    EXPECT_FALSE(document->IsModified());

    struct Case {
        int column, row, line;
        const std::array<int16_t, 13>& field;
        int16_t stored;
    } cases[] = {
        {CGraphStylesPage::ColorColumn, 1, 0, Graph().m_seriesColor, 8},     // GRAY
        {CGraphStylesPage::ColorColumn, 2, 12, Graph().m_seriesColor, 4},    // MAROON
        {CGraphStylesPage::PatternColumn, 3, 6, Graph().m_seriesPattern, 6}, // Cross Hatch
    };
    for (const Case& c : cases) {
        grid.ChoiceMessage(c.column, c.row, CB_SETCURSEL, static_cast<WORD>(c.line), 0);
        EndEdit(page, IDC_STYLES_GRID, c.column, c.row);
        EXPECT_EQ(c.field[static_cast<size_t>(c.row - 1)], c.stored) << c.column << "," << c.row;
    }
    EXPECT_TRUE(document->IsModified());

    // Cancel keeps what the page wrote.
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    program.PumpUntilIdle();
    EXPECT_EQ(Graph().m_seriesColor[0], 8);
    EXPECT_TRUE(document->IsModified());
}

// A change to or from a line graph takes the type's patterns and symbols
// and gives every row the line styles and symbols; between two other types
// the patterns and symbols stay; a type the list lacks selects nothing.
TEST_F(FormatGraphsTables, StylesTypeChangeRefillsTheListsByType)
{
    Graph().m_seriesPattern[1] = 4;
    CGraphStylesPage& page = Graphs(GraphStyles).m_stylesPage;
    CComboBox& types = page.m_typeBox;
    EXPECT_EQ(types.GetCount(), 7);
    EXPECT_EQ(types.GetCurSel(), 1); // Bar Chart - 2D

    auto choose = [&](int item) {
        types.SetCurSel(item);
        Notify(page, IDC_GRAPH_TYPE, CBN_SELCHANGE);
    };
    choose(2); // Bar Chart - 3D
    EXPECT_EQ(Graph().m_graphType, 3);
    EXPECT_EQ(Graph().m_seriesPattern[1], 4);

    CLumiraGraph expected;
    expected.CopyFrom(Graph());
    expected.m_graphType = 5;
    expected.ApplyGraphTypeDefaults(0);
    choose(3); // Line Graph
    EXPECT_EQ(Graph().m_graphType, 5);
    EXPECT_EQ(Graph().m_seriesPattern, expected.m_seriesPattern);
    EXPECT_EQ(Graph().m_seriesSymbol, expected.m_seriesSymbol);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(CellLines(page.m_grid, CGraphStylesPage::PatternColumn, row),
                  (Lines{"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "None"}));
        EXPECT_EQ(CellLines(page.m_grid, CGraphStylesPage::SymbolColumn, row).size(), 14u);
    }
    page.m_grid.ChoiceMessage(CGraphStylesPage::SymbolColumn, 2, CB_SETCURSEL, 13, 0);
    EndEdit(page, IDC_STYLES_GRID, CGraphStylesPage::SymbolColumn, 2);
    EXPECT_EQ(Graph().m_seriesSymbol[1], 13);

    // Scatter Plot is not offered: the list keeps its selection.
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    program.PumpUntilIdle();
    Graph().m_graphType = 12;
    CGraphStylesPage& again = Graphs(GraphStyles).m_stylesPage;
    EXPECT_EQ(again.m_typeBox.GetCurSel(), -1);
    EXPECT_EQ(Graph().m_graphType, 12);
}

// The Axis page reads only the stored automatic value as automatic: a
// negative range shows and stays editable; labels of style 2, 4 or 6 leave
// no range and hide every control.
TEST_F(FormatGraphsTables, AxisPageShowsTheStoredRange)
{
    struct Case {
        double minimum, maximum;
        int16_t major, labelStyle;
        bool hidden;
        bool autoMinimum, autoMaximum, autoMajor;
        const char *minimumText, *maximumText;
    } cases[] = {
        {-5, 5, 4, 0, false, false, false, false, "-5", "5"},
        {-50, -10, -1, 0, false, false, false, true, "-50", "-10"},
        {NotSet, 100, 10, 0, false, true, false, false, "", "100"},
        {0, 10, 5, 4, true, false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimumText);
        Graph().m_yMin = c.minimum;
        Graph().m_yMax = c.maximum;
        Graph().m_yAxis.divisions = c.major;
        Graph().m_yLabels.style = c.labelStyle;
        CAxisPage& page = Graphs(YAxis).m_yAxisPage;
        EXPECT_STREQ(page.m_strCaption.IsEmpty() ? page.LoadCaption() : page.m_strCaption, "Y Axis");
        EXPECT_EQ(program.State(page.GetDlgItem(IDC_AXIS_MINIMUM)->m_hWnd).visible, !c.hidden);
        EXPECT_EQ(program.State(page.GetDlgItem(IDC_AXIS_AUTO_HEADING)->m_hWnd).visible, !c.hidden);
        if (!c.hidden) {
            EXPECT_EQ(Checked(page, IDC_AXIS_MINIMUM_AUTO), c.autoMinimum);
            EXPECT_EQ(Checked(page, IDC_AXIS_MAXIMUM_AUTO), c.autoMaximum);
            EXPECT_EQ(Checked(page, IDC_AXIS_MAJOR_AUTO), c.autoMajor);
            EXPECT_EQ(TextOf(page, IDC_AXIS_MINIMUM), c.minimumText);
            EXPECT_EQ(TextOf(page, IDC_AXIS_MAXIMUM), c.maximumText);
        }
        sheet->SendMessage(WM_COMMAND, IDOK);
        program.PumpUntilIdle();
        EXPECT_EQ(Graph().m_yMin, c.minimum);
        EXPECT_EQ(Graph().m_yMax, c.maximum);
        EXPECT_FALSE(document->IsModified());
    }
}

// Typing a value unchecks its Auto box and stores the value; checking the
// box again empties the edit and stores the automatic value.
TEST_F(FormatGraphsTables, AxisEditsAndAutoBoxesWriteTheGraph)
{
    CAxisPage& page = Graphs(YAxis).m_yAxisPage;
    EXPECT_TRUE(Checked(page, IDC_AXIS_MAXIMUM_AUTO));
    page.GetDlgItem(IDC_AXIS_MAXIMUM)->SetWindowText("50");
    EXPECT_FALSE(Checked(page, IDC_AXIS_MAXIMUM_AUTO));
    EXPECT_EQ(Graph().m_yMax, 50.0);
    page.GetDlgItem(IDC_AXIS_MINIMUM)->SetWindowText("-50");
    EXPECT_EQ(Graph().m_yMin, -50.0);
    page.GetDlgItem(IDC_AXIS_MINOR)->SetWindowText("4");
    EXPECT_EQ(Graph().m_yAxis.minorTicks, 4);
    EXPECT_TRUE(document->IsModified());

    Click(page, IDC_AXIS_MAXIMUM_AUTO);
    EXPECT_EQ(TextOf(page, IDC_AXIS_MAXIMUM), "");
    EXPECT_EQ(Graph().m_yMax, NotSet);
    EXPECT_EQ(Graph().m_yMin, -50.0);

    // The X axis is a page of its own.
    EXPECT_EQ(Graph().m_xMax, NotSet);
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    EXPECT_EQ(Graph().m_yMin, -50.0);
    EXPECT_EQ(Graph().m_yAxis.minorTicks, 4);
}

// A value the graph could not draw (no major ticks, a maximum not above the
// minimum) is not stored; OK shows why and keeps the sheet on the page, and
// so does another tab.
TEST_F(FormatGraphsTables, AxisRefusesARangeTheGraphCannotDraw)
{
    struct Case {
        const char* minimum;
        const char* maximum;
        const char* major;
        const char* message;
    } cases[] = {
        {"", "", "0", "The number of major ticks must be at least 1."},
        {"10", "10", "", "The maximum must be greater than the minimum."},
        {"20", "-20", "", "The maximum must be greater than the minimum."},
        {"x", "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        CFormatGraphsSheet& graphs = Graphs(YAxis);
        CAxisPage& page = graphs.m_yAxisPage;
        const CLumiraGraph& graph = Graph();
        const double minimum = graph.m_yMin, maximum = graph.m_yMax;
        const int16_t major = graph.m_yAxis.divisions;
        for (auto [id, text] : {std::pair{IDC_AXIS_MINIMUM, c.minimum}, std::pair{IDC_AXIS_MAXIMUM, c.maximum},
                                std::pair{IDC_AXIS_MAJOR, c.major}})
            if (*text)
                page.GetDlgItem(id)->SetWindowText(text);
        // Nothing refused was stored (the minimum alone was a fine range).
        EXPECT_EQ(graph.m_yAxis.divisions, major);
        EXPECT_EQ(graph.m_yMax, maximum);
        if (!c.message) {
            EXPECT_EQ(graph.m_yMin, minimum);
        }

        harness::MessageBoxRecorder boxes;
        sheet->SendMessage(WM_COMMAND, IDOK);
        program.PumpUntilIdle();
        ASSERT_TRUE(::IsWindow(sheet->m_hWnd));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        if (c.message) {
            EXPECT_EQ(boxes.Shown()[0].text, c.message);
        }
        EXPECT_FALSE(graphs.SetActivePage(&graphs.m_stylesPage));
        EXPECT_EQ(graphs.GetActivePage(), &page);
        EXPECT_EQ(boxes.Shown().size(), 2u);
        sheet->SendMessage(WM_COMMAND, IDCANCEL);
        program.PumpUntilIdle();
    }
}

// The label grids follow the table's points and series; an edited cell
// goes into its label at once.
TEST_F(FormatGraphsTables, LabelsGridsFollowTheTable)
{
    Table().m_rowLabels.labels = {"Jan", "Feb"};
    CTableLabelsPage& page = Tables(TableLabels).m_labelsPage;
    // The grids hold the cells of 24 rows and of 3 columns, no more.
    EXPECT_TRUE(page.m_rowGrid.SetText(1, 24, "Dec"));
    EXPECT_FALSE(page.m_rowGrid.SetText(1, 25, "x"));
    EXPECT_FALSE(page.m_rowGrid.SetText(2, 1, "x"));
    EXPECT_TRUE(page.m_columnGrid.SetText(3, 1, "C"));
    EXPECT_FALSE(page.m_columnGrid.SetText(4, 1, "x"));
    EXPECT_FALSE(page.m_columnGrid.SetText(1, 2, "x"));
    EXPECT_EQ(CellText(page.m_rowGrid, 1, 2), "Feb");
    EXPECT_EQ(CellText(page.m_columnGrid, 3, 1), "C");

    page.m_columnGrid.SetText(2, 1, "Cooling");
    EndEdit(page, IDC_COLUMN_LABELS_GRID, 2, 1);
    EXPECT_EQ(Table().m_columnLabels.labels[1], CString("Cooling"));
    EndEdit(page, IDC_ROW_LABELS_GRID, 1, 24);
    ASSERT_EQ(Table().m_rowLabels.labels.size(), 24u);
    EXPECT_EQ(Table().m_rowLabels.labels[23], CString("Dec"));
    EXPECT_TRUE(document->IsModified());
}

// The check boxes of the two lines enable their width and colour boxes;
// the other rows' boxes are never enabled and their check boxes change
// nothing in the table.
TEST_F(FormatGraphsTables, LinesBoxesFollowTheirCheckBoxes)
{
    Table().m_underColumnTitles = {1, 3, 12};
    CTableLinesPage& page = Tables(TableLines).m_linesPage;
    auto box = [&](int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); };
    EXPECT_TRUE(Checked(page, IDC_LINE_UNDER_TITLES));
    EXPECT_EQ(box(IDC_UNDER_TITLES_WIDTH)->GetCount(), 6);
    EXPECT_EQ(box(IDC_UNDER_TITLES_COLOR)->GetCount(), 16);
    EXPECT_EQ(box(IDC_UNDER_TITLES_WIDTH)->GetCurSel(), 3);
    EXPECT_EQ(box(IDC_UNDER_TITLES_COLOR)->GetCurSel(), 12);
    for (int id : {IDC_OUTLINE_WIDTH, IDC_DATA_GRID_COLOR, IDC_GRAND_TOTAL_WIDTH})
        EXPECT_FALSE(box(id)->IsWindowEnabled()) << id;

    const CLumiraTable before(Table());
    Click(page, IDC_LINE_OUTLINE);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(Table().m_underColumnTitles, before.m_underColumnTitles);
    EXPECT_EQ(Table().m_rightOfRowTitles, before.m_rightOfRowTitles);

    Click(page, IDC_LINE_UNDER_TITLES);
    EXPECT_EQ(Table().m_underColumnTitles, (TableLine{0, 3, 12}));
    EXPECT_FALSE(box(IDC_UNDER_TITLES_WIDTH)->IsWindowEnabled());
    EXPECT_FALSE(box(IDC_UNDER_TITLES_COLOR)->IsWindowEnabled());

    box(IDC_RIGHT_OF_TITLES_COLOR)->SetCurSel(9);
    Notify(page, IDC_RIGHT_OF_TITLES_COLOR, CBN_SELCHANGE);
    EXPECT_EQ(Table().m_rightOfRowTitles.color, 9);
}

// Width item 0 is a dotted hairline, item 3 a solid line three pixels high;
// a colour item is its colour.
TEST_F(FormatGraphsTables, LinesItemsDrawTheirSamples)
{
    CTableLinesPage& page = Tables(TableLines).m_linesPage;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 60, 16);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    auto draw = [&](int id, int item) {
        DRAWITEMSTRUCT record{};
        record.CtlType = ODT_COMBOBOX;
        record.CtlID = static_cast<UINT>(id);
        record.itemID = static_cast<UINT>(item);
        record.itemAction = ODA_DRAWENTIRE;
        record.hwndItem = page.GetDlgItem(id)->m_hWnd;
        record.hDC = dc;
        record.rcItem = {0, 0, 60, 16};
        page.SendMessage(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&record));
    };
    auto black = [&](int x, int y) { return ::GetPixel(dc, x, y) == RGB(0, 0, 0); };
    auto blackInColumn = [&](int x) {
        int count = 0;
        for (int y = 0; y < 16; ++y)
            count += black(x, y);
        return count;
    };
    auto blackInRow = [&](int y) {
        int count = 0;
        for (int x = 0; x < 60; ++x)
            count += black(x, y);
        return count;
    };

    draw(IDC_UNDER_TITLES_WIDTH, 0);
    EXPECT_GT(blackInRow(8), 5);
    EXPECT_LT(blackInRow(8), 50); // dotted: gaps between the dots
    EXPECT_EQ(blackInRow(7) + blackInRow(9), 0);

    draw(IDC_UNDER_TITLES_WIDTH, 3);
    for (int x : {10, 30, 50})
        EXPECT_EQ(blackInColumn(x), 3) << x;

    draw(IDC_RIGHT_OF_TITLES_COLOR, 12);
    EXPECT_EQ(::GetPixel(dc, 30, 8), RGB(255, 0, 0));

    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}

// The Styles page follows the name combo box and writes its choices.
TEST_F(FormatGraphsTables, TableStylesFollowTheChosenTable)
{
    CFormatTablesSheet& tables = Tables(TableStyles);
    CTableStylesPage& page = tables.m_stylesPage;
    EXPECT_FALSE(Checked(page, IDC_TRANSPOSE));
    EXPECT_FALSE(Checked(page, IDC_GRAND_TOTAL));
    EXPECT_TRUE(Checked(page, IDC_TOTAL_SUM));

    tables.m_nameBox.SetCurSel(1); // Totals
    sheet->SendMessage(WM_COMMAND, IDC_FORMAT_OBJECT_NAME,
                       MAKELPARAM(tables.m_nameBox.m_hWnd.value(), CBN_SELCHANGE));
    program.PumpUntilIdle();
    EXPECT_TRUE(Checked(page, IDC_TRANSPOSE));
    EXPECT_TRUE(Checked(page, IDC_GRAND_TOTAL));
    EXPECT_TRUE(Checked(page, IDC_TOTAL_MAXIMUM));
    EXPECT_FALSE(Checked(page, IDC_TOTAL_SUM));

    Click(page, IDC_TOTAL_AVERAGE);
    Click(page, IDC_TRANSPOSE);
    EXPECT_EQ(Table(2).m_grandTotalKind, 1);
    EXPECT_EQ(Table(2).m_transpose, 0);
    EXPECT_EQ(Table(1).m_grandTotalKind, 0);
    EXPECT_TRUE(document->IsModified());
}

// What the pages wrote is what the report saves and opens again: a negative
// axis range included.
TEST_F(FormatGraphsTables, WhatThePagesWroteIsSavedAndOpenedAgain)
{
    harness::TemporaryDirectory scratch;
    program.Drives().Map('T', scratch.Path());

    CFormatGraphsSheet& graphs = Graphs(GraphStyles);
    graphs.m_stylesPage.m_typeBox.SetCurSel(2); // Bar Chart - 3D
    Notify(graphs.m_stylesPage, IDC_GRAPH_TYPE, CBN_SELCHANGE);
    graphs.m_stylesPage.m_grid.ChoiceMessage(CGraphStylesPage::ColorColumn, 2, CB_SETCURSEL, 6, 0); // YELLOW
    EndEdit(graphs.m_stylesPage, IDC_STYLES_GRID, CGraphStylesPage::ColorColumn, 2);
    ASSERT_TRUE(graphs.SetActivePage(&graphs.m_yAxisPage));
    graphs.m_yAxisPage.GetDlgItem(IDC_AXIS_MINIMUM)->SetWindowText("-50");
    graphs.m_yAxisPage.GetDlgItem(IDC_AXIS_MAXIMUM)->SetWindowText("50");
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();

    CFormatTablesSheet& tables = Tables(TableStyles);
    Click(tables.m_stylesPage, IDC_GRAND_TOTAL);
    Click(tables.m_stylesPage, IDC_TOTAL_AVERAGE);
    ASSERT_TRUE(tables.SetActivePage(&tables.m_labelsPage));
    tables.m_labelsPage.m_rowGrid.SetText(1, 1, "January");
    EndEdit(tables.m_labelsPage, IDC_ROW_LABELS_GRID, 1, 1);
    ASSERT_TRUE(tables.SetActivePage(&tables.m_linesPage));
    auto* width = static_cast<CComboBox*>(tables.m_linesPage.GetDlgItem(IDC_UNDER_TITLES_WIDTH));
    width->SetCurSel(4);
    Notify(tables.m_linesPage, IDC_UNDER_TITLES_WIDTH, CBN_SELCHANGE);
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    sheet.reset();

    harness::MessageBoxRecorder boxes;
    ASSERT_TRUE(document->OnSaveDocument("T:\\FORMAT.RPT")) << boxes.Texts();
    CLumiraDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument("T:\\FORMAT.RPT")) << boxes.Texts();
    ASSERT_EQ(loaded.m_pages.GetSize(), 2);
    const auto* graph = dynamic_cast<const CLumiraGraph*>(loaded.m_pages[0]->m_objects[0]);
    const auto* table = dynamic_cast<const CLumiraTable*>(loaded.m_pages[0]->m_objects[1]);
    ASSERT_TRUE(graph && table);
    EXPECT_EQ(graph->m_graphType, 3);
    EXPECT_EQ(graph->m_seriesColor[1], 14);
    EXPECT_EQ(graph->m_yMin, -50.0);
    EXPECT_EQ(graph->m_yMax, 50.0);
    EXPECT_EQ(table->m_showGrandTotal, 1);
    EXPECT_EQ(table->m_grandTotalKind, 1);
    ASSERT_FALSE(table->m_rowLabels.labels.empty());
    EXPECT_EQ(table->m_rowLabels.labels[0], CString("January"));
    EXPECT_EQ(table->m_underColumnTitles.width, 4);
}

// Topic Help on a control of a page opens the page's topic; the three Axis
// pages share one.
TEST_F(FormatGraphsTables, TopicHelpOpensEachPagesTopic)
{
    struct Case {
        bool graphs;
        int tab;
        int control;
        DWORD context;
    } cases[] = {
        {true, 1, IDC_GRAPH_TYPE, 116},  {true, 2, IDC_AXIS_MINIMUM, 117},  {true, 4, IDC_AXIS_MAJOR, 117},
        {false, 1, IDC_TRANSPOSE, 124}, {false, 2, IDC_ROW_LABELS_FONT, 118}, {false, 3, IDC_LINE_OUTLINE, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        CPropertySheet& opened = c.graphs ? static_cast<CPropertySheet&>(Graphs(GraphStyles))
                                          : static_cast<CPropertySheet&>(Tables(TableStyles));
        ASSERT_TRUE(opened.SetActivePage(c.tab));
        program.PumpUntilIdle();
        RECT place{};
        ::GetWindowRect(opened.GetActivePage()->GetDlgItem(c.control)->m_hWnd, &place);
        const size_t before = help::Requests().size();
        program.ChooseMenuItem("Topic Help");
        program.Click(place.left + 5, place.top + 5, VK_RBUTTON);
        program.PumpUntilIdle();
        const std::vector<help::Request> requests = help::Requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().context, c.context);
        sheet->SendMessage(WM_COMMAND, IDCANCEL);
        program.PumpUntilIdle();
    }
}

// The Position buttons place the chosen object, the font buttons change the
// chosen table's fonts; OK in the dialog writes and modifies the report,
// Cancel changes nothing.
TEST_F(FormatGraphsTables, PositionAndFontButtonsEditTheChosenObject)
{
    struct Case {
        bool graphs;
        int tab;
        int button;
        const char* dialog;
        std::function<double()> value;
        double before, after;
    } cases[] = {
        {true, 1, IDC_OBJECT_POSITION, "Position", [&] { return Graph().m_x; }, 0.0, 0.7},
        {false, 1, IDC_OBJECT_POSITION, "Position", [&] { return Table().m_x; }, 0.5, 0.7},
        {false, 1, IDC_BODY_FONT, "Font", [&] { return double(Table().m_bodyFont.size); }, 100, 140},
        {false, 2, IDC_ROW_LABELS_FONT, "Font", [&] { return double(Table().m_rowLabels.font.size); }, 100, 140},
        {false, 2, IDC_COLUMN_LABELS_FONT, "Font", [&] { return double(Table().m_columnLabels.font.size); }, 100,
         140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (const bool ok : {false, true}) {
            document->SetModifiedFlag(FALSE);
            CPropertySheet& opened = c.graphs ? static_cast<CPropertySheet&>(Graphs(GraphStyles))
                                              : static_cast<CPropertySheet&>(Tables(TableStyles));
            ASSERT_TRUE(opened.SetActivePage(c.tab));
            const bool font = std::string(c.dialog) == "Font";
            program.WhenWindowAppears(c.dialog, [&](HWND dialog) {
                if (font)
                    ::SetDlgItemText(dialog, cmb3, "14");
                else
                    ::SetDlgItemText(dialog, IDC_POSITION_X, "70");
                ::SendMessage(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
            });
            Click(*opened.GetActivePage(), c.button);
            program.PumpUntilIdle();
            EXPECT_DOUBLE_EQ(c.value(), ok ? c.after : c.before);
            EXPECT_EQ(document->IsModified(), ok);
            sheet->SendMessage(WM_COMMAND, IDCANCEL);
            program.PumpUntilIdle();
        }
    }
}

// On a page without graphs or tables the pages show no object, and what
// the user does on them changes nothing.
TEST_F(FormatGraphsTables, APageWithoutObjectsShowsAndChangesNothing)
{
    CAxisPage& axis = Open<CFormatGraphsSheet>(YAxis, 1).m_yAxisPage;
    EXPECT_EQ(axis.m_nSelected, -1);
    EXPECT_EQ(TextOf(axis, IDC_AXIS_MAXIMUM), "");
    axis.GetDlgItem(IDC_AXIS_MAXIMUM)->SetWindowText("5");
    Click(axis, IDC_AXIS_MINIMUM_AUTO);
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();

    CFormatTablesSheet& tables = Open<CFormatTablesSheet>(TableLines, 1);
    Click(tables.m_linesPage, IDC_LINE_UNDER_TITLES);
    ASSERT_TRUE(tables.SetActivePage(&tables.m_stylesPage));
    Click(tables.m_stylesPage, IDC_TRANSPOSE);
    ASSERT_TRUE(tables.SetActivePage(&tables.m_labelsPage));
    EndEdit(tables.m_labelsPage, IDC_ROW_LABELS_GRID, 1, 1);
    EXPECT_FALSE(document->IsModified());
}
