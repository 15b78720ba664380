// The viewer's grid wrapper on a dialog's "tbSpread" window: the shared
// set-up, context help by cell, and WM_GETDLGCODE once the grid is gone.
#include "lumirahost.h"

#include "base/spreadctrl.h"
#include "res/lumiraids.h"

#include "harness/scratch.h"
#include "kitentry.h"
#include "win/help.h"

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace {

// These ids also name the help topic files below: 702.TXT for the grid, and 704.TXT for its third
// column, 702 plus 2.
constexpr int GridDialog = 904;
constexpr int GridId = 702;

// Counts the kit's own handling of WM_GETDLGCODE.
WNDPROC KitProcedure;
int KitDlgCodes = 0;
// Counts WM_GETDLGCODE, then hands every message on to KitProcedure. CountKitCalls must have set
// that before any message arrives here.
LRESULT CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        ++KitDlgCodes;
    return CallWindowProc(KitProcedure, window, message, wParam, lParam);
}

class TestSpread : public CSpread {
public:
    // Puts CountingProcedure in the place of the grid's super procedure, so the default handling
    // passes through the counter. The window must already exist.
    void CountKitCalls()
    {
        KitProcedure = m_pfnSuper;
        m_pfnSuper = CountingProcedure;
    }
    // What the grid answers WM_GETDLGCODE once it has handled WM_DESTROY.
    LRESULT answerWhileClosing = -1;

protected:
    // The base handler runs first, so the recorded answer is what the grid gives after its own
    // WM_DESTROY handling.
    afx_msg void OnDestroy()
    {
        CSpread::OnDestroy();
        answerWhileClosing = SendMessage(WM_GETDLGCODE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestSpread, CSpread)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class GridDlg : public CDialog {
public:
    explicit GridDlg(CWnd* parent) : CDialog(GridDialog, parent) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // Attaches grid to control 702, which must happen before SetUp touches the grid.
        DDX_Control(pDX, GridId, grid);
    }
    BOOL OnInitDialog() override
    {
        // The base call must come first: in MFC it runs DoDataExchange, which attaches the grid's
        // window that SetUp then works on.
        CDialog::OnInitDialog();
        SpreadSetup setup;
        setup.settings = {{26, 0}, {6, 0}, {0, 1}, {10, 0}, {11, 0}};
        // Three data columns, but four widths and four header fields: the first of each, "Ser.",
        // belongs to the row-header column.
        setup.columns = 3;
        setup.widths = {0.06, 0.28, 0.34, 0.31};
        setup.header = "Ser.\tColor\tPattern\tSymbol";
        setup.choiceCells = true;
        setup.choiceColumn = 2;
        setup.choiceColumn2 = 3;
        setup.choiceRow2 = 12;
        grid.SetUp(setup);
        return TRUE;
    }
    TestSpread grid;
};

// A page that hears its grid: the cells the user changed and the button
// cells pressed.
class NotifiedDlg : public GridDlg {
public:
    using GridDlg::GridDlg;
    // Each pair is a column then a row.
    std::vector<std::pair<CSpread::Cell, CSpread::Cell>> edits;
    WPARAM editGrid = 0;
    int buttonClicks = 0;

protected:
    LRESULT OnEditEnded(WPARAM wParam, LPARAM lParam)
    {
        // Only notifications that UserEditOf accepts are kept. The test expects leaving a cell
        // unchanged to record nothing.
        if (const spread::EditEnded* edit = UserEditOf(lParam)) {
            edits.emplace_back(edit->column, edit->row);
            // The grid's id, 702, as the test checks.
            editGrid = wParam;
        }
        return 0;
    }
    void OnGridButton() { ++buttonClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NotifiedDlg, GridDlg)
ON_SPREAD_EDIT_ENDED(OnEditEnded)
ON_SPREAD_BUTTON_CLICKED(GridId, OnGridButton)
END_MESSAGE_MAP()

class Spread : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        // REPORTS is removed before Start, so each test starts the program without that folder.
        std::filesystem::remove_all(program.Drives().DriveC() + "/VELORA/REPORTS");
        ASSERT_TRUE(Start());
    }

    // Runs the dialog with the step on its grid, then closes it.
    void WithGrid(const std::function<void(GridDlg&)>& step)
    {
        GridDlg dialog(frame);
        // The step runs from inside DoModal's loop, once the dialog's window exists. EndDialog
        // then closes the dialog.
        program.WhenWindowAppears("Grid Test", [&](HWND) {
            step(dialog);
            dialog.EndDialog(IDOK);
        });
        dialog.DoModal();
    }
    // A screen point inside a cell.
    static POINT InCell(CSpread& grid, CSpread::Cell column, CSpread::Cell row)
    {
        RECT r{};
        auto cellRect =
            KitEntry<spread::entry::GetCellRectProc>(spread::GridModule, spread::entry::GetCellRect);
        // EXPECT rather than ASSERT, because the helper returns a value. On failure r stays
        // zeroed.
        EXPECT_TRUE(cellRect && cellRect(grid.m_hWnd, column, row, &r));
        // Four pixels right and three down from the cell's corner, so the point is inside the cell
        // and off its edge.
        POINT at{static_cast<decltype(POINT::x)>(r.left + 4), static_cast<decltype(POINT::y)>(r.top + 3)};
        ClientToScreen(grid.m_hWnd, &at);
        return at;
    }
};

TEST_F(Spread, TheSharedSetUpGivesCountsHeadersAndDropDownCells)
{
    WithGrid([&](GridDlg& dialog) {
        CSpread& grid = dialog.grid;
        EXPECT_EQ(grid.CellText(1, spread::HeaderIndex), "Color");
        EXPECT_EQ(grid.CellText(3, spread::HeaderIndex), "Symbol");
        // A row header shows its row number.
        EXPECT_EQ(grid.CellText(spread::HeaderIndex, 12), "12");
        EXPECT_EQ(grid.CellText(spread::HeaderIndex, spread::HeaderIndex), "Ser.");
        // A drop-down cell takes items and shows the chosen one.
        EXPECT_GE(grid.ChoiceMessage(2, 1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Red")), 0);
        EXPECT_GE(grid.ChoiceMessage(2, 1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Blue")), 0);
        EXPECT_EQ(grid.ChoiceMessage(2, 1, CB_SETCURSEL, 1, 0), 1);
        EXPECT_EQ(grid.ChoiceMessage(2, 1, CB_GETCURSEL, 0, 0), 1);
        // Thirteen rows share the cell area's height.
        RECT area{}, cell{};
        ASSERT_TRUE(grid.GetCellArea(&area));
        auto cellRect =
            KitEntry<spread::entry::GetCellRectProc>(spread::GridModule, spread::entry::GetCellRect);
        ASSERT_TRUE(cellRect && cellRect(grid.m_hWnd, 1, 5, &cell));
        // The 1-pixel tolerance covers the integer division of the area's height by 13.
        EXPECT_NEAR(cell.bottom - cell.top, (area.bottom - area.top) / 13, 1);
    });
}

TEST_F(Spread, ARightClickMakesADataCellActiveButNotAHeader)
{
    const struct {
        const char* name;
        CSpread::Cell column, row; // where the click lands
        CSpread::Cell activeColumn, activeRow;
    } cases[] = {
        {"column header", 2, spread::HeaderIndex, 1, 1},
        {"row header", spread::HeaderIndex, 4, 1, 1},
        {"data cell", 3, 5, 3, 5},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        bool popup = false;
        CSpread::Cell column = 0, row = 0;
        WithGrid([&](GridDlg& dialog) {
            // "#32768" is the Windows class of a popup menu. Escape closes it so the step can go
            // on.
            program.WhenWindowAppears("#32768", [&](HWND) {
                popup = true;
                program.Key(VK_ESCAPE);
            });
            POINT at = InCell(dialog.grid, each.column, each.row);
            program.Click(at.x, at.y, VK_RBUTTON);
            program.PumpUntilIdle();
            // Read inside the step, while the grid still exists.
            dialog.grid.GetActiveCell(&column, &row);
        });
        EXPECT_TRUE(popup);
        EXPECT_EQ(column, each.activeColumn);
        EXPECT_EQ(row, each.activeRow);
    }
}

TEST_F(Spread, ItemHelpOpensTheTopicOfTheActiveColumnElseTheGrids)
{
    // The help has topics for the grid and its third column.
    const std::string topics = program.Drives().DriveC() + "/VELORA/HELP/LUMIRA/";
    ASSERT_TRUE(harness::WriteHostFile(topics + "702.TXT", "Grid\nThe grid.\n"));
    ASSERT_TRUE(harness::WriteHostFile(topics + "704.TXT", "Third Column\nIts third column.\n"));
    WithGrid([&](GridDlg& dialog) {
        CSpread& grid = dialog.grid;
        // Third column: the grid's id plus two.
        program.ChooseMenuItem("Item Help");
        POINT at = InCell(grid, 3, 2);
        program.Click(at.x, at.y, VK_RBUTTON);
        program.PumpUntilIdle();
        // No cell to be active.
        grid.SetRowCount(0);
        grid.SendMessage(WM_COMMAND, ID_ITEM_HELP);
        program.PumpUntilIdle();
    });
    std::vector<help::Request> requests = help::Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].context, 704u);
    EXPECT_EQ(requests[1].context, 702u);
    std::filesystem::remove(topics + "702.TXT");
    std::filesystem::remove(topics + "704.TXT");
}

TEST_F(Spread, ThePageHearsTheCellTheUserChangedAndAButtonCellsClick)
{
    NotifiedDlg dialog(frame);
    program.WhenWindowAppears("Grid Test", [&](HWND) {
        CSpread& grid = dialog.grid;
        BYTE button[spread::CellTypeSize]{};
        ASSERT_TRUE(grid.FillButtonType(button, 0, 0, "...", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        grid.SetCellType(1, 4, button);
        // Leaving a cell unchanged tells nothing.
        POINT at = InCell(grid, 1, 2);
        program.Click(at.x, at.y);
        program.Key(VK_RETURN);
        program.Key(VK_ESCAPE);
        program.PumpUntilIdle();
        at = InCell(grid, 1, 2);
        program.Click(at.x, at.y);
        program.TypeText("Ab");
        program.Key(VK_RETURN);
        program.PumpUntilIdle();
        // Clicking the button cell set up at column 1, row 4 should raise exactly one button
        // notification.
        at = InCell(grid, 1, 4);
        program.Click(at.x, at.y);
        program.PumpUntilIdle();
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.edits, (std::vector<std::pair<CSpread::Cell, CSpread::Cell>>{{1, 2}}));
    EXPECT_EQ(dialog.editGrid, WPARAM(GridId));
    EXPECT_EQ(dialog.buttonClicks, 1);
}

TEST_F(Spread, AClosingGridAnswersDlgCodeWithoutTheKit)
{
    LRESULT before = 0;
    int kitCallsBefore = 0;
    GridDlg dialog(frame);
    program.WhenWindowAppears("Grid Test", [&](HWND) {
        // Done once the window exists, and the counter is reset after the swap, so only the next
        // message counts.
        dialog.grid.CountKitCalls();
        KitDlgCodes = 0;
        before = dialog.grid.SendMessage(WM_GETDLGCODE);
        kitCallsBefore = KitDlgCodes;
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(kitCallsBefore, 1) << "the kit answers while the grid lives";
    EXPECT_EQ(before, 131);
    EXPECT_EQ(dialog.grid.answerWhileClosing, 131);
    // The count stays at one, so the answer given while closing matched the earlier answer without
    // reaching the kit's procedure.
    EXPECT_EQ(KitDlgCodes, 1) << "no call into the kit once destroyed";
    EXPECT_EQ(dialog.grid.Destroyed, 1);
}

} // namespace
