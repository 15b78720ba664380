// The lists of the creation dialogs on the sample project: the parent box a
// WINDOW is given, the names of a creation's entries, and the component
// types the chooser offers in each mode and selects for the module shown.
#include "dialogs/createdlgs.h"
#include "screens/componenttypes.h"
#include "screens/controlbinding.h"
#include "screens/kapcombo.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "tests/apphost.h"
#include "tests/creationanswers.h"
#include "tests/vynnames.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t WindowType = 18;

class CreateDialogs : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        ASSERT_EQ(LoadComponentTypeTable(), 1);
        exterior = VynCommandIndex("EXTERIOR-WALL");
        interior = VynCommandIndex("INTERIOR-WALL");
        box = std::make_unique<CKAPComboBox>();
        ASSERT_TRUE(box->Create(0, CRect(10, 10, 200, 200), frame, 31607,
                                BindingRecord{.command = UnboundCommand,
                                              .keyword = UnboundCommand,
                                              .controlType = ControlTypeCombo},
                                21));
    }
    void TearDown() override
    {
        if (box && box->GetSafeHwnd())
            box->DestroyWindow();
        box.reset();
        SampleHost::TearDown();
    }

    // The chooser in the mode on the module state: what it lists and
    // selects, read as it opens.
    std::vector<ListEntry> Chooser(int16_t mode, int16_t state, int& selected)
    {
        CurrentModuleState = state;
        std::vector<ListEntry> listed;
        program.WhenWindowAppears("#32770", [&](HWND window) {
            auto* chooser = dynamic_cast<CObjectTypeDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(chooser, nullptr);
            ASSERT_NE(chooser->m_pTypeBox, nullptr);
            listed = Entries(chooser->m_pTypeBox);
            selected = chooser->m_pTypeBox->GetCurSel();
            chooser->PostMessage(WM_PRESSCANCEL);
        });
        CObjectTypeDlg chooser(frame, mode);
        chooser.DoModal();
        return listed;
    }

    LONG exterior = 0, interior = 0;
    std::unique_ptr<CKAPComboBox> box;
};

} // namespace

// Exterior walls first, then interior walls, each with its reference; the
// active exterior wall selected; TESSARO's reference list emptied after.
TEST_F(CreateDialogs, AWindowsParentsAreTheExteriorWallsThenTheInteriorWallsWithTheActiveOneSelected)
{
    std::vector<ListEntry> expected = ComponentsOf(exterior);
    std::vector<ListEntry> interiors = ComponentsOf(interior);
    ASSERT_GE(expected.size(), 2u);
    ASSERT_FALSE(interiors.empty());
    expected.insert(expected.end(), interiors.begin(), interiors.end());
    // Not the first one, so that the selection is the active wall's.
    const LONG active = expected[1].data;
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(active, 0, 1));

    EXPECT_EQ(FillParentComponentList(box.get(), WindowType), 1);
    EXPECT_EQ(Entries(box.get()), expected);
    EXPECT_EQ(box->GetCurSel(), 1);
    EXPECT_TRUE(box->IsWindowEnabled());
    EXPECT_LE(GETVYNREFERENCEINLIST(0), 0) << "the reference list is emptied";

    // Filled again, the box holds the same entries once.
    EXPECT_EQ(FillParentComponentList(box.get(), WindowType), 1);
    EXPECT_EQ(Entries(box.get()).size(), expected.size());
    // A type without parents lists nothing.
    EXPECT_EQ(FillParentComponentList(box.get(), 9), 0);
    EXPECT_EQ(box->GetCount(), 0);
}

TEST_F(CreateDialogs, WithoutWallsAWindowsParentBoxIsEmptyAndDisabled)
{
    // References are renumbered by a deletion: the first goes each time.
    for (LONG command : {exterior, interior})
        while (GETNUMVYNCOMMANDOCCURENCES(command) > 0)
            ASSERT_EQ(DELETEVYNCOMPONENT(command, GETVYNFIRSTREFERENCEINDEX(command)), 0);
    ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(exterior) + GETNUMVYNCOMMANDOCCURENCES(interior), 0);

    EXPECT_EQ(FillParentComponentList(box.get(), WindowType), 0);
    EXPECT_EQ(box->GetCount(), 0);
    EXPECT_FALSE(box->IsWindowEnabled());
    EXPECT_EQ(ParentComponentsExist(WindowType), 0);
    EXPECT_EQ(FillParentComponentList(frame, WindowType), 0) << "a window that is no such box";
}

TEST_F(CreateDialogs, ARecreationNameIsUsedByAnotherEntryExactlyAndWithCase)
{
    RecreationBlock block(3);
    InitRecreationEntries(block.Entries(), 3);
    block.SetName(0, "Office");
    block.SetName(1, "office");
    block.SetName(2, "Lobby");
    const struct {
        int16_t skip;
        const char* name;
        int16_t used;
    } cases[] = {
        {0, "Office", 0},  // only the entry skipped has it
        {1, "Office", 1},  //
        {2, "office", 1},  //
        {1, "office", 0},  //
        {-1, "OFFICE", 0}, // case matters
        {-1, "Lobby", 1},  //
        {-1, "Lobby ", 0}, // exactly
        {-1, "", 0},       //
    };
    for (const auto& each : cases)
        EXPECT_EQ(IsRecreationNameUsed(&block, 3, each.skip, each.name), each.used)
            << each.skip << " \"" << each.name << "\"";
    EXPECT_EQ(IsRecreationNameUsed(&block, 2, -1, "Lobby"), 0) << "only the first count entries";
    EXPECT_EQ(IsRecreationNameUsed(nullptr, 3, -1, "Lobby"), 0);
}

// Mode 0 offers every type with a display name; saving and deleting only
// the types with an active component. The module shown picks the type.
TEST_F(CreateDialogs, TheChooserListsTypesByModeAndSelectsTheTypeOfTheModuleShown)
{
    auto typeName = [](int16_t type) {
        const char* name = PXGETSTRING(static_cast<int16_t>(720 + type));
        return std::string(name ? name : "");
    };
    std::vector<ListEntry> everyType, active;
    for (int16_t type = 0; type < ComponentTypeCount; ++type) {
        if (!PXGETSTRING(static_cast<int16_t>(720 + type)))
            continue;
        LONG command = ComponentTypeCommandIndex[type];
        everyType.push_back({typeName(type), command});
        if (GETACTIVEVYNREFERENCE(command) > 0)
            active.push_back({typeName(type), command});
    }
    ASSERT_GT(everyType.size(), active.size());
    ASSERT_FALSE(active.empty());

    int selected = -2;
    EXPECT_EQ(Chooser(0, 5, selected), everyType);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(everyType[static_cast<std::size_t>(selected)].text, typeName(10)) << "SPACE on BLDG_FLR_SPC";
    EXPECT_EQ(Chooser(1, 5, selected), active);
    EXPECT_EQ(Chooser(2, 5, selected), active);

    const struct {
        int16_t state;
        int16_t type;
    } preselections[] = {{4, 7},   {6, 9},   {7, 12},  {11, 18}, {9, 22}, {12, 14}, {19, 28},
                         {29, 38}, {33, 26}, {34, 27}, {35, 46}, {0, 0},  {3, 0},   {36, 0}};
    for (const auto& each : preselections) {
        Chooser(0, each.state, selected);
        ASSERT_GE(selected, 0) << "state " << each.state;
        EXPECT_EQ(everyType[static_cast<std::size_t>(selected)].data, ComponentTypeCommandIndex[each.type])
            << "state " << each.state;
    }
    // HEAT-EXCHANGER stands twice: BLDG_LOP_HTX selects the second entry.
    Chooser(0, 29, selected);
    EXPECT_EQ(everyType[static_cast<std::size_t>(selected)].text, typeName(38));
}

// OK reads the chosen entry's command.
TEST_F(CreateDialogs, TheChoosersResultIsTheChosenTypesCommand)
{
    LONG floor = VynCommandIndex("FLOOR");
    program.WhenWindowAppears("#32770", [&](HWND window) {
        auto* chooser = dynamic_cast<CObjectTypeDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(chooser, nullptr);
        int index = chooser->m_pTypeBox->FindItemData(floor);
        ASSERT_GE(index, 0);
        chooser->m_pTypeBox->SetCurSel(index);
        chooser->PostMessage(WM_PRESSOK);
    });
    CObjectTypeDlg chooser(frame, 0);
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.m_lResult, floor);
}

// On the building spreadsheet the chooser selects the type of the table the
// grid shows, following the table box.
TEST_F(CreateDialogs, OnTheBuildingSpreadsheetTheChooserSelectsTheTypeOfTheTableShown)
{
    frame->NavigateTo(3);
    program.PumpUntilIdle();
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    const struct {
        const char* table;
        int16_t type;
    } cases[] = {{"Spaces", 10}, {"Windows", 18}, {"Underground Walls", 14}, {"Floors", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto* table = dynamic_cast<CKAPComboBox*>(view->GetDlgItem(11511));
        ASSERT_NE(table, nullptr);
        ASSERT_GE(table->SetCurSel(table->FindStringExact(-1, c.table)), 0);
        table->SendMessage(WM_STOREVALUE);
        program.PumpUntilIdle();
        int selected = -1;
        std::vector<ListEntry> listed = Chooser(0, 3, selected);
        ASSERT_GE(selected, 0);
        EXPECT_EQ(listed[static_cast<std::size_t>(selected)].data, ComponentTypeCommandIndex[c.type]);
    }
}
