// The data-bound controls on a view of the sample project: the bindings the
// quick commands read, the grid's active cell through the spreadsheet kit
// and its reload switch, and the icon button's highlight.
#include "base/inifile.h"
#include "commands/editcommit.h"
#include "screens/controlbinding.h"
#include "screens/iconbtn.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapspread.h"
#include "kitentry.h"
#include "screens/screenservices.h"
#include "viewhost.h"
#include "vynnames.h"

#include "keyvant/keyvant.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

namespace {

// Each test builds its controls as children of the fixture's view: the coded edits, combo boxes
// and buttons made with new are ended with DestroyWindow, and the grids live on the stack for the
// length of one test.
class DataControls : public ViewHost {
protected:
    // A combo box made as a coded dialog makes one, deleting itself with
    // its window.
    CKAPComboBox* MakeCombo(UINT id, int16_t dataType, int16_t command, int16_t keyword, int16_t element,
                            int16_t helpId, int16_t statusId)
    {
        // Not deleted here or by callers: each caller ends the combo box with DestroyWindow, and
        // the window's end frees the object.
        auto* combo = new CKAPComboBox;
        // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function that
        // returns void and this helper returns the combo box.
        EXPECT_TRUE(combo->Create(0, CRect(10, 10, 150, 120), view, id, ControlTypeCombo, dataType, 1, 21,
                                  "Prompt", command, keyword, 1, 0, 1, 0, 0, 0, element, helpId, statusId, 0,
                                  0));
        return combo;
    }
};

// A text of its dialog's is taken as it is (the dialog reads it); a typed
// number of the model is range-checked, stored with status 5 and shown
// again, and one out of range is refused with its message and the stored
// value shown again.
TEST_F(DataControls, AnEditStoresATypedNumberAndRefusesOneOutOfRange)
{
    // Command and keyword indexes are looked up by name, so the test holds whatever numbering the
    // keyword tables give them.
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    // Every edit made here has data type 1 and precision 2 and is bound to HEIGHT of the given
    // command, which is why a stored 4.5 comes back as "4.50".
    auto makeEdit = [this, height](int16_t command) {
        auto* edit = new CKAPEdit;
        EXPECT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), view, 800, ControlTypeEdit, 1,
                                 1, 2, "", command, height, 1, 0, 0, -1, 0, 0, 0, 0));
        return edit;
    };
    // Command 10000 is the case the test's comment calls a text of its dialog's: StoreValue still
    // answers 1 and clears the modify flag, and nothing is read back from the model for it.
    CKAPEdit* unbound = makeEdit(10000);
    unbound->SetWindowText("4.5");
    unbound->SetModify(TRUE);
    EXPECT_EQ(unbound->StoreValue(), 1);
    EXPECT_FALSE(unbound->GetModify());
    unbound->DestroyWindow(); // a coded edit deletes itself

    CKAPEdit* edit = makeEdit(space);
    edit->SetWindowText("4.5");
    edit->SetModify(TRUE);
    // The same store, reached through the WM_STOREVALUE message instead of a direct call; both
    // paths must answer 1 for a good value.
    EXPECT_EQ(edit->SendMessage(WM_STOREVALUE, 0, 0), 1);
    float stored = 0;
    // The stored number comes back as 4.5, and the call answers 5, the status the test's comment
    // gives to a typed value.
    EXPECT_EQ(VYNRETRIEVEDATA(space, height, &stored, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(stored, 4.5f);
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "4.50");
    EXPECT_FALSE(edit->GetModify());

    // Both answers are queued before the store, because the boxes come up during the calls that
    // follow.
    program.AnswerMessageBox("Range Checking Violation", IDOK);
    program.AnswerMessageBox("Save Changes", IDNO);
    edit->SetWindowText("-3");
    edit->SetModify(TRUE);
    // -3 fails the range check: StoreValue answers 0, the message is shown, and the model and the
    // text keep 4.5 and "4.50".
    EXPECT_EQ(edit->StoreValue(), 0);
    ASSERT_FALSE(program.MessageBoxesShown().empty());
    // rfind with a start position of 0 only matches at the front, so this is a starts-with test on
    // the message.
    EXPECT_EQ(program.MessageBoxesShown()[0].text.rfind("Range Checking Violation for Space '", 0), 0u)
        << program.MessageBoxesShown()[0].text;
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "4.50") << "the stored value again";
    EXPECT_EQ(VYNRETRIEVEDATA(space, height, &stored, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(stored, 4.5f);
    edit->DestroyWindow();
}

// Typed characters by the value's data type: an integer takes digits, '-'
// and '.', a value with decimals also an exponent, a symbol anything.
TEST_F(DataControls, AnEditFiltersTypedCharactersByItsDataType)
{
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    auto zoneType = static_cast<int16_t>(VynKeywordIndex("SPACE", "ZONE-TYPE"));
    // Traced cases: with precision 0, "1-.ex" keeps "1-." and drops 'e' and 'x'; with precision 2,
    // both 'e' and 'E' are kept and only 'x' is dropped; data type 2 keeps every character, the
    // space included.
    const struct {
        int16_t dataType;
        int16_t keyword;
        int16_t precision;
        const char* typed;
        const char* shown;
    } cases[] = {
        {1, height, 0, "1-.ex", "1-."},
        {1, height, 2, "1.5e2E-x", "1.5e2E-"},
        {2, zoneType, 0, "x y", "x y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* edit = new CKAPEdit;
        ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), view, 801, ControlTypeEdit,
                                 c.dataType, 1, c.precision, "", space, c.keyword, 1, 0, 0, -1, 0, 0, 0, 0));
        // Cleared first, so the text read back holds only what the WM_CHAR messages let through.
        edit->SetWindowText("");
        for (const char* key = c.typed; *key; ++key)
            edit->SendMessage(WM_CHAR, static_cast<WPARAM>(*key), 0);
        CString text;
        edit->GetWindowText(text);
        EXPECT_STREQ(text, c.shown);
        // The modify flag is cleared before the window goes, so the typed text does not stay
        // marked as an unsaved change.
        edit->SetModify(FALSE);
        edit->DestroyWindow();
    }
}

// The run period's years show no thousands commas; other numbers do.
TEST_F(DataControls, AnEditShowsTheYearWithoutACommaAndAnUnusedValueAsNotApplicable)
{
    auto runPeriod = static_cast<int16_t>(VynCommandIndex("RUN-PERIOD"));
    auto year = static_cast<int16_t>(VynKeywordIndex("RUN-PERIOD", "BEGIN-YEAR"));
    auto* edit = new CKAPEdit;
    // Data type 5 with the run period's first reference; the year must show as four plain digits,
    // with no thousands comma.
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), view, 802, ControlTypeEdit, 5, 1,
                             0, "", runPeriod, year, 1, 0, 0, GETVYNFIRSTREFERENCEINDEX(runPeriod), 0, 0, 0,
                             0));
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "2026");
    edit->DestroyWindow();

    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    float unused = -88888.0f;
    // The `unused` value is stored before the edit is made, so the edit's first read finds it and
    // shows "n/a"; the control also reports itself as not applicable and locked, and answers a
    // value status of -1.
    ASSERT_GT(VYNSETDATA(space, height, &unused, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1), 0);
    edit = new CKAPEdit;
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), view, 803, ControlTypeEdit, 1, 1,
                             2, "", space, height, 1, 0, 0, -1, 0, 0, 0, 0));
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "n/a");
    EXPECT_EQ(IsCtrlNotApplicable(view, 803), 1);
    EXPECT_EQ(IsCtrlLocked(view, 803), 1);
    EXPECT_EQ(edit->SendMessage(WM_GETVALUESTATUS, 0, 0), -1);
    float value = 3.25f;
    ASSERT_GT(VYNSETDATA(space, height, &value, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1), 0);
    // WM_REFRESHVALUE makes the edit read the model again: after 3.25 is stored, the text becomes
    // "3.25" and the not-applicable mark clears.
    edit->SendMessage(WM_REFRESHVALUE, 0, 0);
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "3.25");
    EXPECT_EQ(IsCtrlNotApplicable(view, 803), 0);
    edit->DestroyWindow();
    program.AnswerMessageBox("Save Changes", IDNO);
}

// Each case reads the combo box's binding back through GetControlBinding and asks for its value
// status with WM_GETVALUESTATUS.
TEST_F(DataControls, AComboBoxBindingReadsBackWithItsElementByDataTypeAndItsValueStatus)
{
    struct Case {
        int16_t dataType, command, keyword, element, helpId;
        int32_t element32;
        int16_t arrayIndex;
        int32_t itemHelp;
        LRESULT status; // WM_GETVALUESTATUS
    };
    // Worked rows: in the first row, help id 0 makes itemHelp the control id, 31600, and the
    // element 3 is also the array index; a list (data type 11) keeps its element 2 but has array
    // index -1.
    const Case cases[] = {
        {1, 8, 5, 3, 0, 3, 3, 31600, 0},      // a number: the array element; help id 0 is the control id
        {11, 8, 5, 2, 700, 2, -1, 700, 0},    // a list: the list element, no array index
        {2, 8, 0, 0, 700, 0, 0, 700, -2},     // keyword 0 holds no value of its own
        {2, 8, 20020, 0, 700, 0, 0, 700, -2}, // nor does the name
        {2, 0, 161, 0, 700, 0, 0, 700, 100},  // a project setting starts at status 100
    };
    for (const Case& each : cases) {
        // The trace label combines data type and keyword into one number, e.g. 1*100000+5 = 100005
        // and 2*100000+20020 = 220020, so each row's label is distinct.
        SCOPED_TRACE(each.dataType * 100000 + each.keyword);
        CKAPComboBox* combo =
            MakeCombo(31600, each.dataType, each.command, each.keyword, each.element, each.helpId, 44);
        ControlBinding binding;
        ASSERT_TRUE(GetControlBinding(combo, binding));
        EXPECT_EQ(binding.command, each.command);
        EXPECT_EQ(binding.keyword, each.keyword);
        EXPECT_EQ(binding.element, each.element32);
        EXPECT_EQ(binding.arrayIndex, each.arrayIndex);
        EXPECT_EQ(binding.displayCode, 0);
        EXPECT_EQ(binding.label, CString("Prompt"));
        EXPECT_EQ(binding.itemHelp, each.itemHelp);
        // The last MakeCombo argument, 44, is what comes back as topicHelp.
        EXPECT_EQ(binding.topicHelp, 44);
        EXPECT_EQ(combo->SendMessage(WM_GETVALUESTATUS), each.status);
        combo->DestroyWindow();
    }
}

TEST_F(DataControls, AComponentListComboBoxListsTheComponentsOfItsType)
{
    // Command 8 with keyword 0 is a component list; the later test's `space = 8` names the same
    // command.
    CKAPComboBox* combo = MakeCombo(11600, 2, 8, 0, 0, 0, 0); // the spaces of the sample project
    EXPECT_GT(combo->GetCount(), 0);
    int active = combo->GetCurSel();
    ASSERT_GE(active, 0);
    // GetItemData returns a pointer-sized value, so it is cast to LONG before it is compared with
    // the active reference.
    EXPECT_EQ(static_cast<LONG>(combo->GetItemData(active)), GETACTIVEVYNREFERENCE(8));
    EXPECT_NE(combo->FindStringExact(-1, "Open office ground"), -1);
    combo->DestroyWindow();
}

TEST_F(DataControls, ADisabledOrNotApplicableComboBoxAnswersMinusOneAndOtherWindowsHaveNoBinding)
{
    // Either flag alone, not applicable or disabled, is enough for the value status to be -1.
    CKAPComboBox* combo = MakeCombo(31601, 1, 8, 5, 0, 0, 0);
    combo->m_binding.notApplicable = 1;
    EXPECT_EQ(combo->SendMessage(WM_GETVALUESTATUS), -1);
    combo->m_binding.notApplicable = 0;
    combo->m_binding.enabled = 0;
    EXPECT_EQ(combo->SendMessage(WM_GETVALUESTATUS), -1);
    combo->DestroyWindow();

    ControlBinding binding;
    binding.command = 77;
    // The view has no binding and neither does a null window; both calls answer false and leave
    // command at 77.
    EXPECT_FALSE(GetControlBinding(view, binding));
    EXPECT_FALSE(GetControlBinding(nullptr, binding));
    EXPECT_EQ(binding.command, 77) << "left untouched";
}

TEST_F(DataControls, AGridsBindingIsItsCurrentCellsWithTheCellsListPositionAndHelpFallingBackToTheGrids)
{
    CKAPSpread grid;
    ASSERT_TRUE(
        grid.Create(CRect(0, 0, 300, 200), view, 31602, 0, 11502, 4, 20, 0, 9, 0, 0, 0, 0, 0, nullptr));
    // The binding fields are set by hand after Create, so the read-back shows exactly how
    // GetControlBinding maps each grid field.
    grid.m_binding.command = 8;
    grid.m_binding.keyword = 12;
    grid.m_binding.arrayElement = 2;
    grid.m_nCellListFlag = 1;
    grid.m_lCellPosition = 4;
    grid.m_binding.valueStatus = 5;
    ControlBinding binding;
    ASSERT_TRUE(GetControlBinding(&grid, binding));
    EXPECT_EQ(binding.command, 8);
    EXPECT_EQ(binding.keyword, 12);
    EXPECT_EQ(binding.element, 2);
    EXPECT_EQ(binding.boundToList, 1);
    EXPECT_EQ(binding.currentRow, 4);
    EXPECT_EQ(binding.valueStatus, 5);
    EXPECT_EQ(binding.itemHelp, 31602) << "an item help id of 0 is the control id";
    EXPECT_EQ(binding.topicHelp, 9);
    // A nonzero column help id takes the place of the control-id fallback the previous read gave.
    grid.m_nColumnItemHelpId = 123;
    ASSERT_TRUE(GetControlBinding(&grid, binding));
    EXPECT_EQ(binding.itemHelp, 123) << "the current column's own help comes first";
}

TEST_F(DataControls, TheActiveCellGoesThroughTheKitBothWays)
{
    CKAPSpread grid;
    ASSERT_TRUE(
        grid.Create(CRect(0, 0, 300, 200), view, 31603, 0, 11502, 4, 20, 0, 0, 0, 0, 0, 0, 0, nullptr));
    // The counts are set through the spreadsheet kit's own entry points, so that cell (3, 11) lies
    // inside a grid of 4 columns and 12 rows.
    auto setColumns =
        KitEntry<spread::entry::SetCountProc>(spread::GridModule, spread::entry::SetColumnCount);
    auto setRows = KitEntry<spread::entry::SetCountProc>(spread::GridModule, spread::entry::SetRowCount);
    ASSERT_TRUE(setColumns && setRows);
    setColumns(grid.m_hWnd, 4);
    setRows(grid.m_hWnd, 12);

    EXPECT_TRUE(grid.SetActiveCell(3, 11));
    int16_t column = -5, row = -5;
    EXPECT_TRUE(grid.GetActiveCell(&column, &row));
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 11);

    // A grid with no window: GetActiveCell answers false and zeroes both outputs, overwriting the
    // -5s.
    CKAPSpread unmade;
    column = row = -5;
    EXPECT_FALSE(unmade.GetActiveCell(&column, &row));
    EXPECT_EQ(column, 0) << "no active cell where the kit does not answer";
    EXPECT_EQ(row, 0);
}

TEST_F(DataControls, AReloadDoesNothingWhileTheLoadFlagIsOff)
{
    CKAPSpread grid;
    ASSERT_TRUE(
        grid.Create(CRect(0, 0, 300, 200), view, 31604, 0, 11502, 4, 20, 0, 0, 0, 0, 0, 0, 0, nullptr));
    // Create loads the spread id it is given, 11502, and shows the grid.
    EXPECT_EQ(grid.m_nLastSpreadId, 11502) << "loaded once made";
    EXPECT_TRUE(grid.IsWindowVisible()) << "shown when its first load ends";

    // The new id only takes effect on a Reload made while m_nLoadEnabled is 1; with 0,
    // m_nLastSpreadId stays 11502.
    grid.m_nSpreadId = 11503;
    grid.m_nLoadEnabled = 0;
    grid.Reload(view, 1);
    EXPECT_EQ(grid.m_nLastSpreadId, 11502);
    grid.m_nLoadEnabled = 1;
    grid.Reload(view, 1);
    EXPECT_EQ(grid.m_nLastSpreadId, 11503);
}

TEST_F(DataControls, AGridWhoseConfigurationComboBoxIsMissingIsNotLoaded)
{
    CKAPSpread grid;
    ASSERT_TRUE(
        grid.Create(CRect(0, 0, 300, 200), view, 31605, 31999, 11502, 4, 20, 0, 0, 0, 0, 0, 0, 0, nullptr));
    EXPECT_EQ(grid.m_nLastSpreadId, 0);
    EXPECT_EQ(grid.m_pConfig, nullptr);
    EXPECT_FALSE(grid.IsWindowVisible());
}

// After an edit the status panes show the focused control's binding: a
// combo box's own status, a grid cell's status read for its row's
// component.
TEST_F(DataControls, ThePanesFollowAFocusedComboBoxAndTheComponentOfAGridsRow)
{
    // The pane widths are written while the program is stopped, so the next Start begins with
    // them; view is fetched again because the old view belonged to the stopped run.
    Stop();
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNComWd", 60));
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNKeyWd", 70));
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNDTWd", 80));
    ASSERT_TRUE(Start());
    view = frame->GetActiveView();
    const int16_t space = 8;
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    ASSERT_GT(height, 0);
    CKAPComboBox* combo = MakeCombo(11601, 1, space, height, 0, 0, 0);
    combo->SetFocus();
    // The -1 sentinels make a pane that ApplyModifications did not update show up as a failure.
    LastPaneCommand = LastPaneKeyword = LastPaneValueStatus = -1;
    ApplyModifications(nullptr, view, 0, 0, frame);
    EXPECT_EQ(LastPaneCommand, space);
    EXPECT_EQ(LastPaneKeyword, height);
    // The status the combo box read of its value.
    EXPECT_EQ(LastPaneValueStatus, GETVYNDATATYPE(space, height, 0, GETACTIVEVYNREFERENCE(space), 0));
    combo->DestroyWindow();

    // At least two spaces are needed so the grid's row can name a component other than the active
    // one.
    ASSERT_GE(CREATEVYNREFERENCELIST(space, -1), 2);
    LONG second = GETVYNREFERENCEINLIST(1);
    ASSERT_NE(second, GETACTIVEVYNREFERENCE(space));
    float value = 3.25f;
    ASSERT_TRUE(
        VYNSETDATA(space, height, &value, second, 0, 0, EditTrackingOn, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1));
    SHORT rowStatus = GETVYNDATATYPE(space, height, 0, second, 0);
    // The two statuses must differ, or the test could not tell whether the pane read the row's
    // component or the active one.
    ASSERT_NE(rowStatus, GETVYNDATATYPE(space, height, 0, GETACTIVEVYNREFERENCE(space), 0));
    CKAPSpread grid;
    ASSERT_TRUE(
        grid.Create(CRect(0, 0, 300, 200), view, 11602, 0, 11502, 4, 20, 0, 0, 0, 0, 0, 0, 0, nullptr));
    grid.m_binding.command = space;
    grid.m_binding.keyword = height;
    grid.m_binding.arrayElement = 0;
    grid.m_nCellListFlag = 1;
    // Cell position 1 is the same list position that gave `second`, so the pane should report
    // rowStatus.
    grid.m_lCellPosition = 1;
    grid.SetFocus();
    LastPaneCommand = LastPaneKeyword = LastPaneValueStatus = -1;
    ApplyModifications(nullptr, view, 0, 0, frame);
    EXPECT_EQ(LastPaneCommand, space);
    EXPECT_EQ(LastPaneKeyword, height);
    EXPECT_EQ(LastPaneValueStatus, rowStatus);
    // The document is unmarked so the test ends without the value it stored counting as a change.
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
}

// A value reset on a grid's cell reloads the grid unless the edit's
// modifications refresh the screen themselves.
TEST_F(DataControls, AResetReloadsTheGridOnlyWhileEditTrackingIsOff)
{
    auto areaPerPerson = VynKeywordIndex("SPACE", "AREA/PERSON");
    for (int16_t tracking : {0, 1}) {
        SCOPED_TRACE(tracking);
        CKAPSpread grid;
        ASSERT_TRUE(
            grid.Create(CRect(0, 0, 300, 200), view, 11603, 0, 11502, 4, 20, 0, 0, 0, 0, 0, 0, 0, nullptr));
        grid.m_nSpreadId = 11503;
        // Tracking 0: the reset reloads the grid to 11503; tracking 1: the grid keeps 11502.
        // EditTrackingOn is set back to 1 after each pass, so later tests start with tracking on.
        EditTrackingOn = tracking;
        ResetKeywordValue(8, areaPerPerson, -1, 0, &grid, 1, frame);
        EXPECT_EQ(grid.m_nLastSpreadId, tracking ? 11502 : 11503);
        EditTrackingOn = 1;
    }
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
}

// An icon button that counts its paints.
class CCountingIconBtn : public CKAPIconBtn {
public:
    // Paints are counted instead of drawn, so the test can see whether SetHighlight repaints at
    // once.
    void DrawItem(LPDRAWITEMSTRUCT) override { ++paints; }
    int paints = 0;
};

TEST_F(DataControls, TheHighlightRepaintsAtOnceOnlyWhenItChangesOnAButtonWithAnInstallDefinition)
{
    CCountingIconBtn button;
    // Auto-delete is off because the button lives on the stack, not on the heap.
    button.m_bAutoDelete = 0;
    ASSERT_TRUE(button.Create("ICON", 0, CRect(20, 20, 60, 50), view, "", 1, 31606, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              "", "", "", 0, 1, 10000, 10000));
    // The first paints are pumped through and the count reset, so only the paints SetHighlight
    // causes are counted.
    program.PumpUntilIdle();
    button.paints = 0;

    button.SetHighlight(0);
    EXPECT_EQ(button.m_nInstalled, 1) << "a button made in code has no install definition";
    EXPECT_EQ(button.paints, 0);

    // With an install id set, SetHighlight(1) matches the current state and paints nothing, while
    // SetHighlight(0) sets m_nInstalled to 0 and paints once at once; pumping afterwards adds no
    // second paint.
    button.m_nInstallInfoId = 5;
    button.SetHighlight(1);
    EXPECT_EQ(button.paints, 0) << "unchanged";
    button.SetHighlight(0);
    EXPECT_EQ(button.m_nInstalled, 0);
    EXPECT_EQ(button.paints, 1) << "repainted before the program goes idle";
    program.PumpUntilIdle();
    EXPECT_EQ(button.paints, 1);
    button.DestroyWindow();
}

} // namespace
