// The data-bound grid on the sample project: how its cells address the
// components and elements of a spreadsheet definition, what it lists in its
// choice cells, where a reload leaves it, and a person editing the building
// spreadsheet and the holidays' grid cell by cell.
#include "apphost.h"
#include "base/editorstate.h"
#include "base/messages.h"
#include "commands/editcommit.h"
#include "gridcells.h"
#include "kitentry.h"
#include "librarycomponent.h"
#include "menutracking.h"
#include "screens/kapcombo.h"
#include "screens/kapspread.h"
#include "screens/valuetext.h"
#include "screens/vynlists.h"
#include "vynnames.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace spread::entry;

constexpr int16_t BuildingSpreadsheet = 11501;
constexpr int16_t HolidayList = 11502;
constexpr int BuildingSpreadsheetState = 3;
// The building spreadsheet's table box (project setting 1001).
constexpr UINT BuildingTableComboId = 11511;

// A column of a test's own spreadsheet definition, its keyword's words read
// from the vocabulary as the screen definitions read them.
struct ColumnWords {
    const char* command;
    const char* keyword;
    int16_t element = -1; // -1: a row per element
    const char* hopCommand = nullptr;
    const char* hopKeyword = nullptr;
    int16_t hopElement = 0;
    int16_t elementCount = 0; // above 0: instead of the keyword's
};

CPXVLSpreadCol* MakeColumn(const ColumnWords& words)
{
    auto* column = new CPXVLSpreadCol;
    column->m_strTitle = words.keyword;
    column->m_nWidth = 60;
    column->m_bSymbolList = 1;
    column->m_nElement = words.element;
    VynInfo info;
    info.commandName = words.command;
    info.keywordName = words.keyword;
    EXPECT_TRUE(GETVYNINFO(&info, 0)) << words.keyword;
    column->m_nKeyword = info.keyword;
    if (words.hopCommand) {
        VynInfo hop;
        hop.commandName = words.hopCommand;
        hop.keywordName = words.hopKeyword;
        EXPECT_TRUE(GETVYNINFO(&hop, 0)) << words.hopKeyword;
        column->m_nCommand2 = hop.command;
        column->m_nKeyword2 = hop.keyword;
        column->m_nElement2 = words.hopElement;
        info = hop;
    }
    column->m_nDataType = info.dataType;
    column->m_nElementCount = words.elementCount > 0 ? words.elementCount : info.elements;
    column->m_nSymbolType = info.symbolType;
    column->m_nUnits = info.units;
    return column;
}

// A spreadsheet definition of the installation standing in for a test's own
// (display, mode and columns of one configuration) while this lives.
class SpreadStandIn {
public:
    SpreadStandIn(int16_t id, const char* command, int16_t display, int16_t mode,
                  const std::vector<ColumnWords>& columns)
        : spread(PXGETVLSPREAD(id))
    {
        if (!spread)
            return;
        display0 = spread->m_nDisplay;
        keyType0 = spread->m_nKeyType;
        for (int i = 0; i < spread->m_configs.GetSize(); ++i)
            saved.push_back(spread->m_configs.GetAt(i));
        spread->m_configs.RemoveAll();
        spread->m_nDisplay = display;
        config = AddConfig(command, mode, columns);
    }
    // Appends a configuration of the command's components.
    CPXVLSpreadConfig* AddConfig(const char* command, int16_t mode, const std::vector<ColumnWords>& columns)
    {
        auto* added = new CPXVLSpreadConfig;
        added->m_nCommand = static_cast<int16_t>(VynCommandIndex(command));
        added->m_nMode = mode;
        added->m_nHeaderType = 1;
        added->m_nLabelWidth = 30;
        added->m_nTypeFilter = -1;
        for (const ColumnWords& each : columns)
            added->m_columns.Add(MakeColumn(each));
        spread->m_configs.Add(added);
        return added;
    }
    ~SpreadStandIn()
    {
        if (!spread)
            return;
        spread->m_configs.DeleteAll();
        for (CPXVLSpreadConfig* each : saved)
            spread->m_configs.Add(each);
        spread->m_nDisplay = display0;
        spread->m_nKeyType = keyType0;
    }
    SpreadStandIn(const SpreadStandIn&) = delete;
    SpreadStandIn& operator=(const SpreadStandIn&) = delete;

    CPXVLSpread* spread;
    CPXVLSpreadConfig* config = nullptr;
    std::vector<CPXVLSpreadConfig*> saved;
    int16_t display0 = 0;
    int16_t keyType0 = 0;
};

class Spreadsheet : public SampleHost {
protected:
    template <class Procedure> static Procedure Kit(WORD number)
    {
        auto procedure = KitEntry<Procedure>(spread::GridModule, number);
        EXPECT_TRUE(procedure) << number;
        return procedure;
    }
    static std::string Text(CKAPSpread* grid, int32_t column, int32_t row)
    {
        return CellText(grid, column, row);
    }
    static std::string Value(CKAPSpread* grid, int32_t column, int32_t row)
    {
        char buffer[256] = "";
        Kit<GetValueProc>(GetValue)(grid->m_hWnd, column, row, buffer);
        return buffer;
    }
    // A grid of its own on the active view, 600 by 400 pixels.
    CKAPSpread* MakeGrid(int16_t spreadId, UINT id = 11990, int16_t comboId = 0)
    {
        auto* grid = new CKAPSpread;
        EXPECT_TRUE(grid->Create(CRect(0, 0, 600, 400), frame->GetActiveView(), id, comboId, spreadId, 4, 20,
                                 0, 0, 1, 0, 0, 0, 0, nullptr));
        return grid;
    }
    // The building spreadsheet of the module's screen.
    CKAPSpread* ScreenGrid()
    {
        frame->NavigateTo(BuildingSpreadsheetState);
        program.PumpUntilIdle();
        HWND window = program.FindByClass(spread::ClassName);
        return dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(window));
    }
    // Types a text into a cell and ends the edit with Enter.
    void TypeInto(CKAPSpread* grid, int32_t column, int32_t row, const char* text)
    {
        grid->SetFocus();
        grid->SetActiveCell(column, row);
        program.PumpUntilIdle();
        program.TypeText(std::string(text) + "\n");
        program.PumpUntilIdle();
    }
    // The items' values of the choice list of a cell.
    static std::vector<int32_t> ItemValues(CKAPSpread* grid, int32_t column, int32_t row)
    {
        return ChoiceValues(grid, column, row);
    }
    void Choose(CKAPSpread* grid, int32_t column, int32_t row, int32_t value)
    {
        ChooseInCell(program, grid, column, row, value);
    }
    static int32_t SymbolOf(const char* command, const char* name)
    {
        return VYNCOMREFTOSYMBOLINDEX(VynCommandIndex(command), ComponentNamed(command, name), 0, -1, -1, -1,
                                      -1);
    }
    // Whether a pixel of the cell shows the colour.
    bool CellShowsColour(CKAPSpread* grid, int32_t column, int32_t row, COLORREF colour)
    {
        RECT rect{};
        if (!Kit<GetCellRectProc>(GetCellRect)(grid->m_hWnd, column, row, &rect))
            return false;
        grid->ClientToScreen(&rect);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (program.PixelAt(x, y) == colour)
                    return true;
        return false;
    }
    // A component's value and its status.
    static std::pair<float, SHORT> Stored(const char* command, const char* keyword, LONG reference)
    {
        float value = 0;
        SHORT status = VYNRETRIEVEDATA(VynCommandIndex(command), VynKeywordIndex(command, keyword), &value,
                                       reference, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return {value, status};
    }
    // A combo box choosing the configuration of the grids beside it.
    CComboBox* ConfigurationCombo(CWnd* parent, int selected)
    {
        configCombo = std::make_unique<CComboBox>();
        EXPECT_TRUE(configCombo->Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 100, 200), parent, 11989));
        for (const char* each : {"First", "Second"})
            configCombo->AddString(each);
        configCombo->SetCurSel(selected);
        return configCombo.get();
    }
    // The grid loaded again with the configuration a combo box beside it
    // chooses (the screen's grid has none of its own).
    void ShowConfiguration(CKAPSpread* grid, int configuration)
    {
        ConfigurationCombo(grid->GetParent(), configuration);
        grid->m_nConfigComboId = 11989;
        grid->Reload(grid->GetParent(), 0);
    }
    void TearDown() override
    {
        if (configCombo && configCombo->m_hWnd)
            configCombo->DestroyWindow();
        configCombo.reset();
        SampleHost::TearDown();
    }
    std::unique_ptr<CComboBox> configCombo;
};

// Which component and element each cell addresses, by mode, display, fixed
// element, list column, hop and the POLYGON limit, on the sample's four
// LAYERS, two POLYGONs and four SPACEs.
TEST_F(Spreadsheet, CellsAddressTheirComponentAndElement)
{
    const ColumnWords thickness{"LAYERS", "THICKNESS"};       // a list of 12
    const ColumnWords firstMaterial{"LAYERS", "MATERIAL", 0}; // element 0 alone
    const ColumnWords vertex{"POLYGON", "V1", -1, nullptr, nullptr, 0, 12};
    const ColumnWords polygonX{"SPACE", "POLYGON", 0, "POLYGON", "V1", 0};
    const ColumnWords polygonXY{"SPACE", "POLYGON", 0, "POLYGON", "V1", -1};
    struct Cell {
        int32_t column, row;
        int32_t position; // -1: the active component
        int16_t element;  // -1: no value
    };
    const struct Case {
        const char* name;
        const char* command;
        int16_t display, mode;
        std::vector<ColumnWords> columns;
        int16_t perComponent;
        std::vector<Cell> cells;
    } cases[] = {
        {"normal, all",
         "LAYERS",
         1,
         0,
         {thickness, firstMaterial},
         12,
         {{1, 1, 0, 0},
          {1, 12, 0, 11},
          {1, 13, 1, 0},
          {1, 48, 3, 11},
          {2, 1, 0, 0},
          {2, 2, 0, -1},
          {2, 13, 1, 0}}},
        {"transpose, all",
         "LAYERS",
         1,
         1,
         {thickness, firstMaterial},
         12,
         {{13, 1, 1, 0}, {14, 1, 1, 1}, {12, 2, 0, -1}, {25, 2, 2, 0}}},
        {"normal, active",
         "LAYERS",
         0,
         0,
         {thickness, firstMaterial},
         12,
         {{1, 5, -1, 4}, {2, 1, -1, 0}, {2, 5, -1, -1}}},
        {"transpose, active", "LAYERS", 0, 1, {thickness}, 12, {{7, 1, -1, 6}}},
        {"polygon", "POLYGON", 1, 0, {vertex}, 2, {{1, 2, 0, 1}, {1, 3, 1, 0}}},
        {"hop at an element", "SPACE", 1, 0, {polygonX}, 1, {{1, 2, 1, 0}, {1, 4, 3, 0}}},
        // The first keyword's fixed element leaves the block's other rows empty.
        {"hop along the elements",
         "SPACE",
         1,
         0,
         {polygonXY},
         2,
         {{1, 1, 0, 0}, {1, 2, 0, -1}, {1, 3, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadStandIn standIn(HolidayList, c.command, c.display, c.mode, c.columns);
        CKAPSpread* grid = MakeGrid(HolidayList);
        EXPECT_EQ(grid->m_nElementsPerComponent, c.perComponent);
        for (const Cell& cell : c.cells) {
            SCOPED_TRACE(testing::Message() << "cell " << cell.column << ", " << cell.row);
            grid->SelectColumnDefinition(cell.column, cell.row);
            grid->ResolveCellBinding(cell.column, cell.row);
            EXPECT_EQ(grid->m_lCellPosition, cell.position);
            EXPECT_EQ(grid->m_nCellListFlag, c.display);
            EXPECT_EQ(grid->m_nCellElement, cell.element);
        }
        grid->DestroyWindow();
    }
}

// A fixed-element column fills the first row of each block only, a list
// its elements down the block; a hop reads the component the first keyword
// names.
TEST_F(Spreadsheet, CellsShowTheValuesTheyAddress)
{
    SpreadStandIn standIn(
        HolidayList, "INTERIOR-WALL", 1, 0,
        {{"INTERIOR-WALL", "NEXT-TO", 0}, {"INTERIOR-WALL", "NEXT-TO", 0, "SPACE", "AREA/PERSON", 0}});
    CKAPSpread* grid = MakeGrid(HolidayList);
    ASSERT_EQ(grid->m_nElementsPerComponent, 1);
    EXPECT_EQ(Text(grid, 1, 1), "Meeting room ground");
    EXPECT_EQ(Text(grid, 2, 1), "5") << "the adjacent space's area per person";
    grid->DestroyWindow();

    SpreadStandIn layers(HolidayList, "LAYERS", 1, 0, {{"LAYERS", "MATERIAL", 0}, {"LAYERS", "MATERIAL"}});
    grid = MakeGrid(HolidayList);
    ASSERT_EQ(grid->m_nElementsPerComponent, 12);
    EXPECT_EQ(Text(grid, 1, 1), "Facing brick");
    EXPECT_EQ(Text(grid, 1, 2), "") << "a fixed element fills the first row of its block";
    EXPECT_EQ(Text(grid, 2, 2), "Cavity insulation") << "a list down the block";
    grid->DestroyWindow();
}

// The rows of a block past the elements a list holds are empty, the numbers
// of a list as well as its names: an annual schedule of one week shows its
// one end date and no "0 0" below it.
TEST_F(Spreadsheet, RowsPastTheElementsOfAListAreEmpty)
{
    SpreadStandIn standIn(HolidayList, "SCHEDULE", 1, 0,
                          {{"SCHEDULE", "WEEK-SCHEDULES"}, {"SCHEDULE", "MONTH"}, {"SCHEDULE", "DAY"}});
    CKAPSpread* grid = MakeGrid(HolidayList);
    ASSERT_GT(grid->m_nElementsPerComponent, 1);
    EXPECT_EQ(Text(grid, 1, 1), "Office week");
    EXPECT_EQ(Text(grid, 2, 1), "12");
    EXPECT_EQ(Text(grid, 3, 1), "31");
    for (int32_t column : {1, 2, 3})
        EXPECT_EQ(Text(grid, column, 2), "") << column;
    grid->DestroyWindow();
}

// Without an active component a grid of the active one shows its headers
// alone.
TEST_F(Spreadsheet, AGridOfTheActiveComponentWithoutOneHasNoRows)
{
    SpreadStandIn standIn(HolidayList, "HOLIDAYS", 0, 0, {{"HOLIDAYS", "MONTHS"}, {"HOLIDAYS", "DAYS"}});
    ASSERT_LE(GETACTIVEVYNREFERENCE(VynCommandIndex("HOLIDAYS")), 0) << "the sample has no HOLIDAYS";
    CKAPSpread* grid = MakeGrid(HolidayList);
    RECT rect{};
    EXPECT_FALSE(Kit<GetCellRectProc>(GetCellRect)(grid->m_hWnd, 1, 1, &rect));
    EXPECT_EQ(Text(grid, 1, spread::HeaderIndex), "MONTHS");
    grid->DestroyWindow();
}

// A choice column lists its symbols after the extras it offers; a cell
// shows its value's item. The parent's list holds the components of every
// parent type and no "- undefined -".
TEST_F(Spreadsheet, ChoiceCellsListTheirItemsAndShowTheirValues)
{
    CKAPSpread* grid = ScreenGrid();
    ASSERT_NE(grid, nullptr);
    ShowConfiguration(grid, 1);
    ASSERT_EQ(grid->m_nConfigIndex, 1);
    // The parent's list: the floors, and no "- undefined -".
    std::vector<int32_t> floors = ItemValues(grid, 2, 1);
    ASSERT_GE(floors.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>(floors.end() - 2, floors.end()),
              (std::vector<int32_t>{SymbolOf("FLOOR", "Ground floor"), SymbolOf("FLOOR", "First floor")}));
    EXPECT_EQ(std::count(floors.begin(), floors.end(), 29997), 0);
    EXPECT_EQ(Text(grid, 1, 1), "Open office ground");
    EXPECT_EQ(Text(grid, 2, 1), "Ground floor");
    EXPECT_EQ(Text(grid, 2, 3), "First floor");
    // A zone type may be undefined, a required occupancy schedule not.
    std::vector<int32_t> zones = ItemValues(grid, 3, 1);
    ASSERT_FALSE(zones.empty());
    EXPECT_EQ(zones.front(), 29997);
    std::vector<int32_t> schedules = ItemValues(grid, 7, 1);
    EXPECT_EQ(std::count(schedules.begin(), schedules.end(), 29997), 0);
    EXPECT_NE(std::find(schedules.begin(), schedules.end(), SymbolOf("SCHEDULE", "Office occupancy")),
              schedules.end());
    EXPECT_EQ(Text(grid, 7, 1), "Office occupancy");
}

// A reload of the same configuration keeps the active cell and the rows
// scrolled; another configuration starts at the first cell.
TEST_F(Spreadsheet, AReloadKeepsItsPlaceUnlessTheConfigurationChanged)
{
    SpreadStandIn standIn(HolidayList, "LAYERS", 1, 0, {{"LAYERS", "THICKNESS"}, {"LAYERS", "MATERIAL"}});
    CComboBox* combo = ConfigurationCombo(frame->GetActiveView(), 0);
    CKAPSpread* grid = MakeGrid(HolidayList, 11990, 11989);
    ASSERT_EQ(grid->m_nElementsPerComponent, 12);
    auto showCell = Kit<ShowCellProc>(ShowCell);
    auto start = [&] {
        int32_t column = 0, row = 0;
        Kit<GetCellProc>(GetVisibleStart)(grid->m_hWnd, &column, &row);
        return row;
    };
    showCell(grid->m_hWnd, 1, 30, spread::CellAtTopLeft);
    grid->SetActiveCell(2, 31);
    int32_t top = start();
    ASSERT_GT(top, 1);
    grid->Reload(frame->GetActiveView(), 0);
    int16_t column = 0, row = 0;
    grid->GetActiveCell(&column, &row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 31);
    EXPECT_EQ(start(), top);
    EXPECT_EQ(grid->m_nCellElement, 6) << "the active cell is current";

    standIn.AddConfig("LAYERS", 0, {{"LAYERS", "THICKNESS"}, {"LAYERS", "MATERIAL"}});
    combo->SetCurSel(1);
    grid->Reload(frame->GetActiveView(), 0);
    grid->GetActiveCell(&column, &row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(start(), 1);
    grid->DestroyWindow();
}

// A person edits the building spreadsheet: a floor's width typed is stored
// as entered and shown in that status's colour; a width out of range is
// refused with the range message and the stored width shown again; a
// space's floor chosen moves the space; "- undefined -" resets a value; the
// cells of a library component take nothing.
// The building spreadsheet's view draws nothing above its grid: the grid
// reaches from below the title down to the foot of the view.
TEST_F(Spreadsheet, TheBuildingSpreadsheetFillsItsView)
{
    CKAPSpread* grid = ScreenGrid();
    ASSERT_NE(grid, nullptr);
    CWnd* view = frame->GetActiveView();
    CRect client, cells;
    view->GetClientRect(&client);
    grid->GetWindowRect(&cells);
    view->ScreenToClient(&cells);
    EXPECT_LT(cells.top, client.Height() / 4) << "no empty band above the grid";
    EXPECT_GT(cells.bottom, client.bottom - 40) << "down to the foot of the view";
    EXPECT_LE(cells.bottom, client.bottom);
}

TEST_F(Spreadsheet, APersonEditsTheBuildingSpreadsheet)
{
    CKAPSpread* grid = ScreenGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->m_nConfigIndex, 0) << "floors";
    const LONG ground = ComponentNamed("FLOOR", "Ground floor");
    const LONG first = ComponentNamed("FLOOR", "First floor");
    ASSERT_EQ(Text(grid, 1, 1), "Ground floor");
    ASSERT_EQ(Text(grid, 1, 2), "First floor");

    TypeInto(grid, 2, 1, "30");
    EXPECT_EQ(Stored("FLOOR", "WIDTH", ground), (std::pair<float, SHORT>{30.0f, 5}));
    EXPECT_EQ(Text(grid, 2, 1), "30.00");
    EXPECT_TRUE(CellShowsColour(grid, 2, 1, GetValueStatusColor(5)));
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());

    program.AnswerMessageBox("Range Checking Violation", IDOK);
    TypeInto(grid, 2, 1, "-5");
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_NE(program.MessageBoxesShown()[0].text.find("Input value must be > 0"), std::string::npos)
        << program.MessageBoxesShown()[0].text;
    EXPECT_EQ(Stored("FLOOR", "WIDTH", ground).first, 30.0f) << "nothing stored";
    EXPECT_EQ(Text(grid, 2, 1), "30.00") << "the stored width again";

    {
        LibraryComponent library(VynCommandIndex("FLOOR"), first);
        grid->Reload(grid->GetParent(), 0);
        float before = Stored("FLOOR", "WIDTH", first).first;
        TypeInto(grid, 2, 2, "12");
        EXPECT_EQ(Stored("FLOOR", "WIDTH", first).first, before) << "a library component takes nothing";
        EXPECT_NE(Text(grid, 2, 2), "12.00");
        EXPECT_FALSE(grid->IsCellEditable(3, 2));
    }

    // The table box above the grid shows the spaces.
    auto* table = dynamic_cast<CKAPComboBox*>(grid->GetParent()->GetDlgItem(BuildingTableComboId));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetCurSel(), 0) << "floors";
    table->SetCurSel(table->FindStringExact(-1, "Spaces"));
    table->SendMessage(WM_STOREVALUE);
    program.PumpUntilIdle();
    grid = dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(program.FindByClass(spread::ClassName)));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->m_nConfigIndex, 1);
    const LONG office = ComponentNamed("SPACE", "Open office ground");
    ASSERT_EQ(Text(grid, 1, 1), "Open office ground");
    Choose(grid, 2, 1, SymbolOf("FLOOR", "First floor"));
    EXPECT_EQ(GETVYNPARENTREFIDX(office), first) << "the space moved";
    CVYNTreeNode* node = GETVYNNODEBYREFERENCE(office);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_ParentReference, first) << "and its tree node";
    EXPECT_EQ(Text(grid, 2, 1), "First floor");

    // A zone type chosen is entered; "- undefined -" puts the default back.
    const LONG space = VynCommandIndex("SPACE");
    const LONG zoneType = VynKeywordIndex("SPACE", "ZONE-TYPE");
    std::vector<int32_t> zones = ItemValues(grid, 3, 1);
    ASSERT_GE(zones.size(), 3u);
    ASSERT_EQ(zones.front(), 29997);
    int32_t chosen = zones.back();
    Choose(grid, 3, 1, chosen);
    int32_t stored = 0;
    EXPECT_EQ(VYNRETRIEVEDATA(space, zoneType, &stored, office, 0, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(stored, chosen);
    Choose(grid, 3, 1, 29997);
    EXPECT_LT(GETVYNDATATYPE(space, zoneType, 0, office, 0), 5) << "no longer entered";
}

// Only a change marks the project: the value a cell shows, typed again,
// leaves it as it was; another value marks it.
TEST_F(Spreadsheet, AValueTypedAgainInACellLeavesTheProjectAsItWas)
{
    CKAPSpread* grid = ScreenGrid();
    ASSERT_NE(grid, nullptr);
    CDocument* document = frame->GetActiveDocument();
    TypeInto(grid, 2, 1, "30");
    ASSERT_TRUE(document->IsModified());
    document->SetModifiedFlag(FALSE);
    TypeInto(grid, 2, 1, "30.0");
    EXPECT_EQ(Text(grid, 2, 1), "30.00");
    EXPECT_FALSE(document->IsModified()) << "the same value again";
    TypeInto(grid, 2, 1, "31");
    EXPECT_TRUE(document->IsModified()) << "another value";
}

// The table box above the building spreadsheet only chooses what the grid
// shows: choosing again and again records no modification, so the list
// never fills. A choice in a cell is an edit of the model, each one an edit
// of its own.
TEST_F(Spreadsheet, TheTableBoxsChoicesAreNoEditsAndACellsChoiceIsAnEditOfItsOwn)
{
    CKAPSpread* grid = ScreenGrid();
    ASSERT_NE(grid, nullptr);
    auto* table = dynamic_cast<CKAPComboBox*>(grid->GetParent()->GetDlgItem(BuildingTableComboId));
    ASSERT_NE(table, nullptr);
    auto show = [&](const char* name) {
        table->SetCurSel(table->FindStringExact(-1, name));
        table->SendMessage(WM_STOREVALUE);
        program.PumpUntilIdle();
        grid = dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(program.FindByClass(spread::ClassName)));
        return grid != nullptr;
    };
    TESSARORESETMODSTRUCT();
    for (int round = 0; round < 25; ++round) {
        ASSERT_TRUE(show("Spaces"));
        ASSERT_EQ(grid->m_nConfigIndex, 1);
        ASSERT_EQ(Text(grid, 1, 1), "Open office ground");
        ASSERT_TRUE(show("Floors"));
        ASSERT_EQ(grid->m_nConfigIndex, 0);
        ASSERT_EQ(Text(grid, 1, 1), "Ground floor");
    }
    EXPECT_EQ(velora::vynlists::ModificationCount(), 0);

    ASSERT_TRUE(show("Spaces"));
    std::vector<int32_t> zones = ItemValues(grid, 3, 1);
    ASSERT_GE(zones.size(), 3u);
    int32_t oneEdit = -1;
    for (int choice = 0; choice < 10; ++choice) {
        int32_t chosen = zones[2 - choice % 2];
        Choose(grid, 3, 1, chosen);
        int32_t stored = 0;
        ASSERT_EQ(VYNRETRIEVEDATA(VynCommandIndex("SPACE"), VynKeywordIndex("SPACE", "ZONE-TYPE"), &stored,
                                  ComponentNamed("SPACE", "Open office ground"), 0, -1, 0, -1, -1, -1, -1, 0,
                                  2),
                  5);
        ASSERT_EQ(stored, chosen);
        if (oneEdit < 0)
            oneEdit = velora::vynlists::ModificationCount();
        EXPECT_EQ(velora::vynlists::ModificationCount(), oneEdit) << "choice " << choice;
    }
    EXPECT_GT(oneEdit, 0);
}

// A holiday's day typed in the grid of the holidays' dialog is in its DAYS
// list.
TEST_F(Spreadsheet, AHolidaysDayTypedInItsDialogsGridIsInItsList)
{
    LONG holidays = VynCommandIndex("HOLIDAYS");
    LONG made = VYNCREATEOBJECT(holidays, 0, "Holidays");
    LONG changes = 0;
    ASSERT_TRUE(made > 0 && INSERTVYNTREENODE(0, holidays, made, &changes));
    SETACTIVEVYNREFERENCE(made, 0, 1);
    VYNPOSTCREATEOBJECT(holidays, made);
    CKAPSpread* grid = nullptr;
    CString caption;
    // The month, then the day, typed into their cells as the dialog waits
    // for the user; a store may rebuild the dialog's controls, so the grid
    // is found for each.
    auto typeInto = [&](int32_t column, const char* text) {
        HWND dialog = GetActiveWindow();
        grid = dynamic_cast<CKAPSpread*>(
            CWnd::FromHandlePermanent(program.FindByClass(spread::ClassName, dialog)));
        ASSERT_NE(grid, nullptr);
        grid->SetFocus();
        grid->SetActiveCell(column, 1);
        program.TypeText(text);
    };
    program.WhenIdle([&] {
        ::GetWindowText(GetActiveWindow(), caption.GetBuffer(80), 80);
        caption.ReleaseBuffer();
        typeInto(1, "12\n");
        program.WhenIdle([&] {
            typeInto(2, "25\n");
            program.WhenIdle([] { ::PostMessage(GetActiveWindow(), WM_PRESSOK, 0, 0); });
        });
    });
    frame->NavigateTo(2501);
    program.PumpUntilIdle();
    EXPECT_STREQ(caption, "Holidays: Holidays");
    ASSERT_TRUE(grid) << "the dialog has its grid";
    LONG days = VynKeywordIndex("HOLIDAYS", "DAYS");
    LONG months = VynKeywordIndex("HOLIDAYS", "MONTHS");
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, days, made, 0, 0, -1, 0), 1);
    float day = 0, month = 0;
    EXPECT_EQ(VYNRETRIEVEDATA(holidays, days, &day, made, -1, 0, 0, -1, -1, -1, -1, 0, 2), 5);
    VYNRETRIEVEDATA(holidays, months, &month, made, -1, 0, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(day, 25.0f);
    EXPECT_EQ(month, 12.0f);
}

// A grid of pairs or triplets stores its cells without tracking while it has
// the focus, every cell editable; every way out sets tracking on again.
TEST_F(Spreadsheet, APairGridDefersEvaluationUntilTheFocusLeavesItsCells)
{
    SpreadStandIn standIn(HolidayList, "POLYGON", 1, 0, {{"POLYGON", "V1"}, {"POLYGON", "V2"}});
    standIn.spread->m_nKeyType = 3; // PAIR
    CWnd* view = frame->GetActiveView();
    const struct {
        const char* way;
        std::function<void(CKAPSpread*, CWnd* holder)> out;
    } ways[] = {
        {"the focus leaves the cells", [view](CKAPSpread*, CWnd*) { view->SetFocus(); }},
        {"the grid destroyed", [](CKAPSpread* grid, CWnd*) { grid->DestroyWindow(); }},
        {"its owner closed", [](CKAPSpread*, CWnd* holder) { holder->DestroyWindow(); }},
    };
    const LONG polygon = VynCommandIndex("POLYGON");
    const LONG v1 = VynKeywordIndex("POLYGON", "V1");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        auto holder = std::make_unique<CStatic>();
        ASSERT_TRUE(holder->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 620, 420), view, 11991));
        auto* grid = new CKAPSpread;
        ASSERT_TRUE(grid->Create(CRect(0, 0, 600, 400), holder.get(), 11992, 0, HolidayList, 4, 20, 0, 0, 1,
                                 0, 0, 0, 0, nullptr));
        grid->MarkCellReadOnly(1, 1);
        TypeInto(grid, 1, 1, "7");
        EXPECT_EQ(EditTrackingOn, 0);
        EXPECT_EQ(grid->m_bDeferredEvaluation, 1);
        EXPECT_TRUE(grid->IsCellEditable(1, 1)) << "every cell while deferred";
        float x = 0;
        VYNRETRIEVEDATA(polygon, v1, &x, GETVYNREFERENCEINLIST(0), 0, -1, 0, -1, -1, -1, -1, 0, 2);
        EXPECT_EQ(x, 7.0f) << "stored";
        way.out(grid, holder.get());
        program.PumpUntilIdle();
        EXPECT_EQ(EditTrackingOn, 1);
        if (holder->m_hWnd)
            holder->DestroyWindow();
    }
}

// A store through a row of a grid of all components reaches that row's
// component even when another user built the model's one reference list
// since the load; an emptied choice cell chooses nothing.
TEST_F(Spreadsheet, AStoreReachesTheRowsComponentWhateverListWasBuiltSince)
{
    CKAPSpread* grid = ScreenGrid();
    ASSERT_NE(grid, nullptr);
    ShowConfiguration(grid, 1);
    const LONG meeting = ComponentNamed("SPACE", "Meeting room ground");
    ASSERT_EQ(Text(grid, 1, 2), "Meeting room ground");
    ASSERT_EQ(CREATEVYNREFERENCELIST(VynCommandIndex("FLOOR"), -1), 2) << "another user's list";
    TypeInto(grid, 5, 2, "3.25");
    EXPECT_EQ(Stored("SPACE", "HEIGHT", meeting), (std::pair<float, SHORT>{3.25f, 5}));

    const LONG zoneType = VynKeywordIndex("SPACE", "ZONE-TYPE");
    int32_t before = 0;
    VYNRETRIEVEDATA(VynCommandIndex("SPACE"), zoneType, &before, meeting, 0, -1, 0, -1, -1, -1, -1, 0, 2);
    Kit<CellProc>(ClearCell)(grid->m_hWnd, 3, 2);
    spread::EditEnded ended{3, 2, 1};
    EXPECT_EQ(grid->SendMessage(spread::EditEndedMessage, 0, reinterpret_cast<LPARAM>(&ended)), 1);
    EXPECT_EQ(grid->SendMessage(spread::EditEndedMessage, 0, 0), 0) << "no record, nothing done";
    int32_t after = 0;
    VYNRETRIEVEDATA(VynCommandIndex("SPACE"), zoneType, &after, meeting, 0, -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(after, before) << "not \"- undefined -\", the first item";
    EXPECT_FALSE(Text(grid, 3, 2).empty()) << "the stored value shown again";

    // Cells past row 999 are told apart from those of the next column.
    grid->MarkCellReadOnly(1, 1001);
    EXPECT_TRUE(grid->IsCellEditable(2, 1));
}

// The right button on a cell opens the quick menu with the commands the
// cell allows; on a header it opens none.
TEST_F(Spreadsheet, TheRightButtonOpensTheQuickMenuOfACellNotOfAHeader)
{
    CKAPSpread* grid = ScreenGrid();
    ASSERT_NE(grid, nullptr);
    auto rightClick = [&](int32_t column, int32_t row) {
        RECT rect{};
        if (row == spread::HeaderIndex) {
            Kit<GetCellRectProc>(GetCellRect)(grid->m_hWnd, column, 1, &rect);
            rect.bottom = rect.top - 2;
            rect.top = rect.bottom - 2;
        } else {
            Kit<GetCellRectProc>(GetCellRect)(grid->m_hWnd, column, row, &rect);
        }
        POINT at{static_cast<int16_t>((rect.left + rect.right) / 2),
                 static_cast<int16_t>((rect.top + rect.bottom) / 2)};
        grid->ClientToScreen(&at);
        return TrackedMenuItems([&] {
            program.Click(at.x, at.y, VK_RBUTTON);
            program.PumpUntilIdle();
        });
    };
    auto enabled = [](int command) { return TheCoreState.QuickMenuFlags[command - 220] != 0; };
    EXPECT_TRUE(rightClick(2, spread::HeaderIndex).empty());
    EXPECT_FALSE(rightClick(2, 1).empty()) << "a floor's width";
    EXPECT_TRUE(enabled(220) && enabled(221) && enabled(222) && enabled(224) && enabled(225));
    int16_t column = 0, row = 0;
    grid->GetActiveCell(&column, &row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
    {
        LibraryComponent library(VynCommandIndex("FLOOR"), ComponentNamed("FLOOR", "First floor"));
        grid->Reload(grid->GetParent(), 0);
        EXPECT_FALSE(rightClick(2, 2).empty());
        EXPECT_FALSE(enabled(220)) << "no expression for a cell that takes nothing";
        EXPECT_TRUE(enabled(224));
    }
}

} // namespace
