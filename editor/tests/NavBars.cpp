// The frame's navigation bars on the sample project: the module bars press
// the current module's button; the database bar chains the active
// component's parents into its lists, places the module's create buttons
// and activates or creates what is chosen in a list.
#include "screens/navbars.h"
#include "apphost.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/valuetext.h"
#include "vynnames.h"

#include "base/drawing.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The reference of the component of that name, 0 when there is none.
LONG ReferenceNamed(const char* command, const char* name)
{
    // The list built from {1, index} is walked from its first node, and the first node whose shown
    // name equals `name` gives the result, so a duplicate name always resolves to its earliest
    // node. A null node or a null name is skipped, and no match falls through to 0.
    LONG index = VynCommandIndex(command);
    const LONG commands[] = {1, index};
    for (SHORT n = 0; n < GETNUMVYNOBJECTSINLIST(commands); ++n)
        if (const CVYNTreeNode* node = GETNTHVYNOBJECTINLIST(n, commands)) {
            const char* shown = GetComponentName(index, node->m_Reference);
            if (shown && std::string(shown) == name)
                return node->m_Reference;
        }
    return 0;
}

// What a slot of the row shows: its type's name and the name of its
// selected entry ("" for none); hidden slots are left out.
struct Shown {
    // The value of KVTGETCOMMANDNAME for the slot's listed type, for example "WINDOW".
    std::string type;
    // The text of the combo's current entry, left empty when the combo has no selection (GetCurSel
    // below 0).
    std::string selected;
    // Defaulted equality, so EXPECT_EQ compares whole rows field by field.
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a mismatching row as, for example, FLOOR: 'First floor'.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << shown.type << ": '" << shown.selected << "'";
}

class NavBarsHost : public SampleHost {
protected:
    using SampleHost::SampleHost;

    // Every test in this file works on the frame's database bar, never on a copy of it.
    CVLDBNavBar& Bar() { return frame->m_wndDBNavBar; }

    // The row as the current state's paint leaves it.
    std::vector<Shown> RowFor(int16_t state)
    {
        // UpdateRow reads the module from CurrentModuleState, so the state has to be set before
        // the row is rebuilt.
        CurrentModuleState = state;
        Bar().UpdateRow();
        std::vector<Shown> row;
        for (int f = 0; f < Bar().m_nSlotCount; ++f) {
            const CVLDBNavBar::Slot& slot = Bar().m_slots[f];
            // A slot counts only when it has a combo and that combo carries WS_VISIBLE, so lists
            // hidden beyond the chain never show up in the row.
            if (!slot.combo || !(slot.combo->GetStyle() & WS_VISIBLE))
                continue;
            CString selected;
            if (slot.combo->GetCurSel() >= 0)
                slot.combo->GetLBText(slot.combo->GetCurSel(), selected);
            // Checks that the slot's remembered `selected` agrees with what the combo shows, so
            // the bar's state and the window cannot drift apart unnoticed.
            EXPECT_EQ(slot.selected, slot.combo->GetCurSel()) << "slot " << f;
            // The slot's listedType is one above the index KVTGETCOMMANDNAME takes, hence the
            // minus one before the name lookup.
            row.push_back({KVTGETCOMMANDNAME(static_cast<SHORT>(slot.listedType - 1), 1),
                           static_cast<LPCSTR>(selected)});
        }
        return row;
    }
    void Activate(const char* command, const char* name)
    {
        // ReferenceNamed returns 0 for an unknown name, and the ASSERT stops the caller here;
        // callers wrap this in ASSERT_NO_FATAL_FAILURE so that the test stops as well.
        LONG reference = ReferenceNamed(command, name);
        ASSERT_GT(reference, 0) << name;
        ASSERT_EQ(SETACTIVEVYNREFERENCE(reference, 0, 1), 1) << name;
    }
    LONG Make(const char* command, const char* name)
    {
        LONG index = VynCommandIndex(command);
        // The object is created and then inserted into the tree with no parent. A failure in
        // either step is only an EXPECT, so the test goes on and gets `made` back, which can be 0
        // or negative.
        LONG made = VYNCREATEOBJECT(index, 0, name);
        LONG changes = 0;
        EXPECT_TRUE(made > 0 && INSERTVYNTREENODE(0, index, made, &changes)) << name;
        return made;
    }
    // The ids of the create buttons shown, in order from the left.
    std::vector<UINT> CreateButtonsFor(int16_t state)
    {
        CurrentModuleState = state;
        Bar().UpdateRow();
        std::vector<UINT> ids;
        // Starts at -1 so that a first button at client x 0 still passes the strictly-increasing
        // check.
        int left = -1;
        for (CKAPBmpButton* button : Bar().m_shownCreateButtons) {
            EXPECT_TRUE(button->GetStyle() & WS_VISIBLE);
            EXPECT_TRUE(button->IsWindowEnabled());
            CRect place;
            button->GetWindowRect(&place);
            // Window rectangles are in screen coordinates, so each one is turned into bar-client
            // coordinates before left edges are compared.
            Bar().ScreenToClient(&place);
            EXPECT_GT(place.left, left) << "placed left to right";
            left = place.left;
            ids.push_back(static_cast<UINT>(button->GetDlgCtrlID()));
        }
        return ids;
    }
};

// Uses the default screen of SampleHost; NarrowNavBars below passes its own screen options
// instead.
class NavBars : public NavBarsHost {};

// A screen 720 pixels wide: three lists, stretched below 0.99.
class NarrowNavBars : public NavBarsHost {
protected:
    // Hands the 720×540 options to the host's constructor, so the bar is laid out for that screen
    // before any test body runs.
    NarrowNavBars() : NavBarsHost(Screen()) {}
    static harness::ScreenOptions Screen()
    {
        harness::ScreenOptions screen;
        screen.width = 720;
        screen.height = 540;
        return screen;
    }
};

// The module bar and the building-module bar each press the button whose binding target belongs to
// the current state. For example, states 5 and 8 both press target 2 on the module bar and target
// 5 on the building bar, while state 20 presses 17. States 36 and 37 press only on the module bar.
// State 0 comes both first and last, so the test also proves that the presses are cleared again.
TEST_F(NavBars, TheCurrentModulesButtonIsPressedAndDisabledOnBothBars)
{
    struct Case {
        int16_t state;
        int16_t moduleBar; // the target pressed, -1 none
        int16_t buildingBar;
    };
    const Case cases[] = {{0, -1, -1}, {1, 1, -1},  {5, 2, 5},   {8, 2, 5},    {13, 2, 13},  {20, 2, 17},
                          {17, 2, 17}, {34, 2, 33}, {35, 2, 35}, {36, 36, -1}, {37, 37, -1}, {0, -1, -1}};
    // Walks the bar's child windows and keeps only those whose permanent MFC object is a
    // CKAPButton. Each button's pushed state must match m_nShownPressed and must be the opposite
    // of its enabled state, and the targets of pressed buttons are collected.
    auto pressed = [](CVLNavBar& bar) {
        std::vector<int16_t> targets;
        for (HWND child = ::GetWindow(bar.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            auto* button = dynamic_cast<CKAPButton*>(CWnd::FromHandlePermanent(child));
            if (!button)
                continue;
            bool down = button->SendMessage(BM_GETSTATE) & BST_PUSHED;
            EXPECT_EQ(down, button->m_nShownPressed != 0);
            EXPECT_EQ(down, !button->IsWindowEnabled()) << "a pressed button is disabled, no other";
            if (down)
                targets.push_back(button->m_binding.target);
        }
        return targets;
    };
    // -1 in a case means that no button is pressed, which becomes an empty vector.
    auto expected = [](int16_t target) {
        return target < 0 ? std::vector<int16_t>{} : std::vector<int16_t>{target};
    };
    // Without these buttons `pressed` would return empty vectors, and the cases expecting -1 would
    // pass for no reason.
    ASSERT_NE(frame->m_wndNavBar.GetDlgItem(10007), nullptr) << "the module bar's buttons are made";
    ASSERT_NE(frame->m_wndNavBar2.GetDlgItem(10014), nullptr) << "the building-module bar's buttons are made";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CurrentModuleState = c.state;
        // Both bars refresh their buttons only through OnUpdateCmdUI, so the refresh is called
        // directly after the state changes.
        frame->m_wndNavBar.OnUpdateCmdUI(frame, TRUE);
        frame->m_wndNavBar2.OnUpdateCmdUI(frame, TRUE);
        EXPECT_EQ(pressed(frame->m_wndNavBar), expected(c.moduleBar));
        EXPECT_EQ(pressed(frame->m_wndNavBar2), expected(c.buildingBar));
    }
}

TEST_F(NavBars, TheRowChainsTheActiveComponentsParentsOutermostFirst)
{
    // The slot count is fixed when the bar is laid out for this 1024-wide screen.
    ASSERT_EQ(Bar().m_nSlotCount, 5) << "(1024 - 70) / 180 lists";
    for (const CVLDBNavBar::Slot& slot : Bar().m_slots)
        EXPECT_FALSE(slot.combo && (slot.combo->GetStyle() & WS_VISIBLE)) << "no list before its type";
    // Activating a window chains its wall, space and floor into the lists, outermost first.
    ASSERT_NO_FATAL_FAILURE(Activate("WINDOW", "Window N1 first"));
    EXPECT_EQ(RowFor(8), (std::vector<Shown>{{"FLOOR", "First floor"},
                                             {"SPACE", "Open office first"},
                                             {"EXTERIOR-WALL", "North wall first"},
                                             {"WINDOW", "Window N1 first"}}));
    // Module 7 lists up to the wall type, so the fourth slot is hidden even though the chain goes
    // on to the window.
    EXPECT_EQ(RowFor(7), (std::vector<Shown>{{"FLOOR", "First floor"},
                                             {"SPACE", "Open office first"},
                                             {"EXTERIOR-WALL", "North wall first"}}))
        << "a list beyond the chain is hidden";
    ASSERT_NO_FATAL_FAILURE(Activate("WINDOW", "Window S1 ground"));
    EXPECT_EQ(RowFor(8), (std::vector<Shown>{{"FLOOR", "Ground floor"},
                                             {"SPACE", "Open office ground"},
                                             {"EXTERIOR-WALL", "South wall ground"},
                                             {"WINDOW", "Window S1 ground"}}))
        << "lists of the same types select again";
    // Slot 3 is the WINDOW list from the previous row.
    const CVLDBNavBar::Slot& windows = Bar().m_slots[3];
    ASSERT_TRUE(windows.hasCreate);
    CString first;
    windows.combo->GetLBText(0, first);
    EXPECT_EQ(first, "- create -");

    // A chiller has no parent: the active loop stands before it. A type
    // without components shows its list alone, nothing selected.
    EXPECT_EQ(RowFor(23), (std::vector<Shown>{{"DW-HEATER", ""}}));
    // The second chiller is made so that the CHILLER list has a component to select once the loop
    // is active.
    ASSERT_GT(Make("CHILLER", "Chiller 2"), 0);
    ASSERT_NO_FATAL_FAILURE(Activate("CIRCULATION-LOOP", "Chilled water"));
    ASSERT_NO_FATAL_FAILURE(Activate("CHILLER", "Chiller 2"));
    EXPECT_EQ(RowFor(21),
              (std::vector<Shown>{{"CIRCULATION-LOOP", "Chilled water"}, {"CHILLER", "Chiller 2"}}));
    // State 20 stops at the loop type, so the chiller list is hidden.
    EXPECT_EQ(RowFor(20), (std::vector<Shown>{{"CIRCULATION-LOOP", "Chilled water"}}));

    // No window left: the WINDOW list alone, nothing selected.
    LONG window = VynCommandIndex("WINDOW");
    // Deletes whichever window is active until the active reference is 0 or below, and each delete
    // must return 0.
    for (LONG reference; (reference = GETACTIVEVYNREFERENCE(window)) > 0;)
        ASSERT_EQ(DELETEVYNCOMPONENT(window, reference), 0);
    // The slots remember their selections, so these are cleared before the row is rebuilt with no
    // windows left.
    Bar().ResetSelections();
    EXPECT_EQ(RowFor(8), (std::vector<Shown>{{"WINDOW", ""}}));
}

TEST_F(NarrowNavBars, OnAScreenStretchedBelowTheDesignTheWallModulesUseOneListFewer)
{
    ASSERT_LT(ScreenSizeFactorX, 0.99f);
    // The lists are counted from this screen's width, which leaves room for three instead of the
    // five on the wider screen.
    ASSERT_EQ(Bar().m_nSlotCount, 3);
    // On the narrow bar the chain keeps its innermost three links, so FLOOR is the link that is
    // dropped.
    ASSERT_NO_FATAL_FAILURE(Activate("WINDOW", "Window N1 first"));
    EXPECT_EQ(RowFor(8), (std::vector<Shown>{{"SPACE", "Open office first"},
                                             {"EXTERIOR-WALL", "North wall first"},
                                             {"WINDOW", "Window N1 first"}}));
    EXPECT_EQ(RowFor(7),
              (std::vector<Shown>{{"SPACE", "Open office first"}, {"EXTERIOR-WALL", "North wall first"}}));
}

// Each module state places its own set of create buttons, and state 8 places none. In the loop
// modules 17 and 18 the buttons depend on the active loop's TYPE, and state 19 shows none whatever
// the type.
TEST_F(NavBars, TheCreateButtonsFollowTheModuleAndTheLoopsType)
{
    struct Case {
        int16_t state;
        std::vector<UINT> buttons;
    };
    const Case cases[] = {
        {5, {31831, 31832, 31833}}, {6, {31830}}, {7, {31834, 31835}}, {8, {}}, {10, {31834}}, {33, {31840}},
        {35, {31853, 31854}},       {17, {31845, 31846, 31848, 31852}}};
    for (const Case& c : cases)
        EXPECT_EQ(CreateButtonsFor(c.state), c.buttons) << "state " << c.state;

    // After the lists: state 5 shows FLOOR and SPACE, so the buttons start
    // at 490 design units, "Create:" before them.
    CreateButtonsFor(5);
    CRect first;
    Bar().m_shownCreateButtons.front()->GetWindowRect(&first);
    Bar().ScreenToClient(&first);
    // ScaleX turns the design unit into this screen's pixels, matching how the bar places its
    // buttons.
    EXPECT_EQ(first.left, ScaleX(490));

    // A fresh loop is made and activated, so that setting its TYPE below changes the buttons of
    // the active loop only.
    LONG loop = Make("CIRCULATION-LOOP", "Plant loop");
    ASSERT_NO_FATAL_FAILURE(Activate("CIRCULATION-LOOP", "Plant loop"));
    LONG command = VynCommandIndex("CIRCULATION-LOOP");
    LONG keyword = VynKeywordIndex("CIRCULATION-LOOP", "TYPE");
    struct LoopCase {
        const char* type;
        std::vector<UINT> buttons;
    };
    const LoopCase loops[] = {
        {"CHW", {31845, 31846, 31848, 31852}},
        {"TWO-PIPE", {31845, 31846, 31847, 31848, 31851, 31852}},
        {"HEAT-RECOV", {}},
        {"HW", {31845, 31847, 31848, 31851}},
        {"WLHP", {31845, 31847, 31849, 31855}},
        {"DHW", {31845, 31850, 31851}},
        {"CW", {31845, 31849}},
    };
    for (const LoopCase& c : loops) {
        SCOPED_TRACE(c.type);
        // The type name is looked up in the symbol list of the loop's TYPE keyword; a name not in
        // that list gives 0 or less and stops the case.
        int32_t symbol = GETVYNSYMBOLINDEX(
            GETVYNSYMBOLTYPE(static_cast<SHORT>(command), static_cast<SHORT>(keyword)), c.type);
        ASSERT_GT(symbol, 0);
        // Stores the symbol as the loop's TYPE value. A result of 0 or less means the value was
        // not set, and the button checks would then test a stale type.
        ASSERT_GT(VYNSETDATA(command, keyword, &symbol, loop, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1),
                  0);
        EXPECT_EQ(CreateButtonsFor(17), c.buttons);
        // States 17 and 18 share one set of buttons for a given loop type.
        EXPECT_EQ(CreateButtonsFor(18), c.buttons);
        EXPECT_TRUE(CreateButtonsFor(19).empty());
    }
}

TEST_F(NavBars, AChoiceInTheRowActivatesTheComponentAndGoesToItsModule)
{
    ASSERT_NO_FATAL_FAILURE(Activate("WINDOW", "Window S1 ground"));
    // The frame has to show module 8 and pump its messages so that the bar is visible before its
    // lists are used.
    frame->NavigateTo(8);
    program.PumpUntilIdle();
    ASSERT_EQ(RowFor(8).size(), 4u);
    // Gives the combo the focus, selects the entry by its text and sends the frame the
    // CBN_SELCHANGE notification a user's choice would, then pumps so that any navigation it
    // starts runs to the end.
    auto choose = [&](int f, const char* entry) {
        CKAPComboBox& combo = *Bar().m_slots[f].combo;
        combo.SetFocus();
        ASSERT_GE(combo.SelectString(-1, entry), 0) << entry;
        frame->SendMessage(WM_COMMAND, combo.GetDlgCtrlID(), MAKELPARAM(combo.m_hWnd.value(), CBN_SELCHANGE));
        program.PumpUntilIdle();
    };

    // The shown window again in the last list: nothing happens.
    ASSERT_NO_FATAL_FAILURE(choose(3, "Window S1 ground"));
    EXPECT_EQ(CurrentModuleState, 8);

    // Another space: it is active and its module shown.
    ASSERT_NO_FATAL_FAILURE(choose(1, "Meeting room ground"));
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("SPACE")),
              ReferenceNamed("SPACE", "Meeting room ground"));
    // Choosing a space goes to module 5, the SPACE module.
    EXPECT_EQ(CurrentModuleState, 5);
    EXPECT_EQ(RowFor(5), (std::vector<Shown>{{"FLOOR", "Ground floor"}, {"SPACE", "Meeting room ground"}}));

    // The shown floor again in a list that another follows: back to its module.
    ASSERT_NO_FATAL_FAILURE(choose(0, "Ground floor"));
    // Choosing the floor again in a list that another follows goes to module 6.
    EXPECT_EQ(CurrentModuleState, 6);

    // "- create -" cancelled: the list shows the floor again.
    RowFor(6);
    // The number of floors is taken before the create attempt so that the cancel can be shown to
    // make none.
    const LONG floors[] = {1, VynCommandIndex("FLOOR")};
    SHORT before = GETNUMVYNOBJECTSINLIST(floors);
    // The harness answers the "Create Floor" dialog with Cancel as soon as it appears.
    program.WhenWindowAppears("Create Floor",
                              [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    ASSERT_NO_FATAL_FAILURE(choose(0, "- create -"));
    CString shown;
    // After the cancel the combo has to select the floor again, not stay on "- create -".
    Bar().m_slots[0].combo->GetLBText(Bar().m_slots[0].combo->GetCurSel(), shown);
    EXPECT_EQ(shown, "Ground floor");
    EXPECT_EQ(GETNUMVYNOBJECTSINLIST(floors), before);
}

TEST_F(NavBars, AtTheTypesLimitTheLibraryEntryMakesNothingAndTheListShowsTheComponentAgain)
{
    // Without the sample's plant, so that no loop stands before the boilers.
    ASSERT_TRUE(DeleteSamplePlant());
    LONG boiler = VynCommandIndex("BOILER");
    // Boilers are made and numbered from 1 until VYNCANCREATEANOTHER reports 0 or less. Activating
    // "Boiler 7" below needs at least seven to have been made.
    for (int n = 1; VYNCANCREATEANOTHER(boiler) > 0; ++n)
        ASSERT_GT(Make("BOILER", ("Boiler " + std::to_string(n)).c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(Activate("BOILER", "Boiler 7"));
    // With no loop before the boilers, state 22 shows the BOILER list alone.
    ASSERT_EQ(RowFor(22), (std::vector<Shown>{{"BOILER", "Boiler 7"}}));
    CVLDBNavBar::Slot& slot = Bar().m_slots[0];
    ASSERT_FALSE(slot.hasCreate) << "no \"- create -\" at the limit";
    ASSERT_TRUE(slot.hasLibrary);

    // No library dialog opens (the harness fails a dialog nobody answers).
    slot.combo->SetFocus();
    // Selects entry 0 and notifies the frame the way `choose` does in the previous test.
    slot.combo->SetCurSel(0);
    frame->SendMessage(WM_COMMAND, slot.combo->GetDlgCtrlID(),
                       MAKELPARAM(slot.combo->m_hWnd.value(), CBN_SELCHANGE));
    program.PumpUntilIdle();
    CString shown;
    slot.combo->GetLBText(slot.combo->GetCurSel(), shown);
    EXPECT_EQ(shown, "Boiler 7");
    // Proves that the library choice added no boiler past the limit.
    EXPECT_LE(VYNCANCREATEANOTHER(boiler), 0);
}

TEST_F(NavBars, TheListsForwardTheirStoreAndRefreshToTheBar)
{
    ASSERT_NO_FATAL_FAILURE(Activate("WINDOW", "Window S1 ground"));
    // Builds the row so that slot 2 holds the EXTERIOR-WALL list with a selection; the steps below
    // need an entry after that selection.
    RowFor(8);
    CKAPComboBox& combo = *Bar().m_slots[2].combo;
    int shown = combo.GetCurSel();
    ASSERT_GE(shown, 0);
    // Changes only the combo, not the slot, so the refresh must bring back the slot's remembered
    // entry.
    combo.SetCurSel(shown + 1);
    combo.OnRefreshValue();
    program.PumpUntilIdle();
    EXPECT_EQ(combo.GetCurSel(), shown) << "the remembered entry again";

    combo.SetCurSel(shown + 1);
    // WM_STOREVALUE carries the combo's control id and makes the bar copy the combo's current
    // entry into the slot.
    Bar().SendMessage(WM_STOREVALUE, combo.GetDlgCtrlID());
    EXPECT_EQ(Bar().m_slots[2].selected, shown + 1);
    combo.SetCurSel(shown);
    // After the store, refreshing brings back shown + 1 even though the combo was set back to
    // `shown`.
    combo.OnRefreshValue();
    program.PumpUntilIdle();
    EXPECT_EQ(combo.GetCurSel(), shown + 1) << "the entry stored";
    // The bar answers 1 when asked whether the list's selection may change.
    EXPECT_EQ(Bar().SendMessage(WM_QUERYSELCHANGE, combo.GetDlgCtrlID()), 1);
}

TEST_F(NavBars, EachListHasItsTypesIconBeforeItOnTheBarsFace)
{
    ASSERT_NO_FATAL_FAILURE(Activate("WINDOW", "Window S1 ground"));
    frame->NavigateTo(8);
    // The bar is shown, laid out and invalidated, then pumped, so that its face has been painted
    // before pixels are read.
    frame->ShowControlBar(&Bar(), TRUE, FALSE);
    frame->RecalcLayout();
    Bar().Invalidate();
    program.PumpUntilIdle();
    // Four used slots for module 8 with a window active: FLOOR, SPACE, EXTERIOR-WALL and WINDOW.
    ASSERT_EQ(Bar().m_nUsedSlots, 4);
    CPoint origin(0, 0);
    Bar().ClientToScreen(&origin);
    // Each slot's icon starts 5 design units into its 180-unit stretch after the 70-unit lead and
    // 4 units down. For slot 3 that is 70 + 540 + 5 = 615 units from the bar's left edge; x and y
    // are pixel offsets inside the icon.
    auto iconAt = [&](int slot, int x, int y) {
        return program.PixelAt(origin.x + ScaleX(70 + 180 * slot + 5) + x, origin.y + ScaleY(4) + y);
    };
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(iconAt(3, 0, 0), face) << "the window's corner lets the face through";
    EXPECT_EQ(iconAt(3, 5, 4), RGB(0, 255, 255)) << "a pane of the window";
    EXPECT_EQ(iconAt(2, 2, 3), RGB(255, 0, 0)) << "a brick of the wall";
    EXPECT_EQ(iconAt(0, 8, 5), RGB(255, 255, 0)) << "the floor's top";
}

// The names the row shows for the sample's interior wall and for a window
// of its south wall fit the fields of their lists beside the arrow,
// measured in the lists' own font: "Meeting wall ground" shows to its last
// letter.
TEST_F(NavBars, TheRowsNamesFitTheFieldsOfTheLists)
{
    struct Case {
        const char* command;
        const char* name;
        int16_t state;
    };
    // Module 10 ends its chain with the interior wall and module 8 with the window, so each name
    // is the last entry of its row.
    const Case cases[] = {{"INTERIOR-WALL", "Meeting wall ground", 10}, {"WINDOW", "Window S1 ground", 8}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Activate(c.command, c.name));
        const std::vector<Shown> row = RowFor(c.state);
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row.back().selected, c.name);
        for (int f = 0; f < Bar().m_nSlotCount; ++f) {
            CKAPComboBox* combo = Bar().m_slots[f].combo;
            // Only visible lists that have a selection have text to measure.
            if (!combo || !(combo->GetStyle() & WS_VISIBLE) || combo->GetCurSel() < 0)
                continue;
            CString text;
            combo->GetLBText(combo->GetCurSel(), text);
            CRect client;
            combo->GetClientRect(&client);
            // The field's frame and the margins about its text take 4
            // pixels beside the arrow.
            const int room = client.Width() - GetSystemMetrics(SM_CXVSCROLL) - 4;
            CClientDC dc(combo);
            // Measures in the combo's own font, since the DC's default font would give other
            // widths; the DC's previous font is selected back afterwards.
            CFont* before = dc.SelectObject(CFont::FromHandle(combo->GetFont()));
            EXPECT_LE(dc.GetTextExtent(text, text.GetLength()).cx, room) << static_cast<LPCSTR>(text);
            dc.SelectObject(before);
        }
    }
}

// A create button shows its up picture, its pressed picture while held down
// and its focused picture while it has the focus: each the module's picture
// of that state, whenever the button first shows it.
TEST_F(NavBars, ACreateButtonShowsThePictureOfItsState)
{
    // State 5 shows create buttons, so the front button exists.
    ASSERT_FALSE(CreateButtonsFor(5).empty());
    CKAPBmpButton& button = *Bar().m_shownCreateButtons.front();
    // With no caption, the owner-drawn face should be the picture alone, so that whole canvases
    // can be compared.
    ASSERT_TRUE(button.m_strCaption.IsEmpty());
    CString name;
    // The window text is the stem of the button's bitmap resource names; a state letter is added
    // to it below.
    button.GetWindowText(name);
    CRect place;
    button.GetClientRect(&place);
    // The pixels `paint` leaves on a canvas of the button's size.
    auto canvas = [&](const std::function<void(CDC&)>& paint) {
        CClientDC screen(&button);
        CDC dc;
        CBitmap pixels;
        EXPECT_TRUE(dc.CreateCompatibleDC(&screen));
        EXPECT_TRUE(pixels.CreateCompatibleBitmap(&screen, place.Width(), place.Height()));
        CBitmap* before = dc.SelectObject(&pixels);
        paint(dc);
        std::vector<COLORREF> shown;
        for (int y = 0; y < place.Height(); ++y)
            for (int x = 0; x < place.Width(); ++x)
                shown.push_back(dc.GetPixel(x, y));
        dc.SelectObject(before);
        return shown;
    };
    // Calls DrawItem directly with a DRAWITEMSTRUCT that targets the canvas, so no window painting
    // or focus change is involved.
    auto drawn = [&](UINT state) {
        return canvas([&](CDC& dc) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_BUTTON;
            item.hwndItem = button.m_hWnd;
            item.hDC = dc.m_hDC;
            item.rcItem = place;
            item.itemState = state;
            button.DrawItem(&item);
        });
    };
    // The reference image: the resource named window text plus "U", "D" or "F", stretched over the
    // whole client rectangle.
    auto picture = [&](const char* state) {
        return canvas([&](CDC& dc) {
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.LoadBitmap(name + state)) << name << state;
            StretchBitmap(&dc, HBITMAP(bitmap.GetSafeHandle()), place, SRCCOPY);
        });
    };
    EXPECT_EQ(drawn(ODS_SELECTED), picture("D"));
    EXPECT_EQ(drawn(ODS_FOCUS), picture("F"));
    EXPECT_EQ(drawn(0), picture("U"));
    // With both flags set, the pressed picture wins.
    EXPECT_EQ(drawn(ODS_SELECTED | ODS_FOCUS), picture("D")) << "pressed before focused";
    // If the up and pressed pictures were equal, the checks above would not tell the states apart.
    EXPECT_NE(picture("D"), picture("U"));
}

TEST_F(NavBars, EveryTypeIconAndButtonFaceIsThere)
{
    // Reads the bitmap's width and height through GetObject.
    auto size = [](CBitmap& bitmap) {
        BITMAP info{};
        bitmap.GetObject(sizeof info, &info);
        return CSize(info.bmWidth, info.bmHeight);
    };
    std::vector<UINT> ids;
    // Ids 180 to 199 give twenty type icons.
    for (UINT id = 180; id <= 199; ++id)
        ids.push_back(id);
    // Ids 390 to 404 and each id plus 25 (415 to 429) give thirty more icons, all checked at
    // 17×15.
    for (UINT id = 390; id <= 404; ++id)
        ids.push_back(id), ids.push_back(id + 25);
    for (UINT id : ids) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
        EXPECT_EQ(size(bitmap), CSize(17, 15)) << id;
    }
    // Eighteen button stems, each loaded in its up, down and focused state and checked at 22×20.
    for (const char* name :
         {"dbnatch", "dbncrsp", "dbncrew", "dbncriw", "dbncruw", "dbncrw", "dbncrd", "dbncpmp", "dbncchl",
          "dbncbol", "dbnctes", "dbncctw", "dbncdwh", "dbncstm", "dbncchm", "dbncelm", "dbncfum", "dbncglp"})
        for (const char* state : {"U", "D", "F"}) {
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.LoadBitmap((std::string(name) + state).c_str())) << name << state;
            EXPECT_EQ(size(bitmap), CSize(22, 20)) << name << state;
        }
}

} // namespace

// Going from the main menu to a building module shows the database bar as the
// module asks for it: visible, placed under the module bars and painted in the
// bars' face colour, not painted over by the frame.
TEST_F(NavBars, AModuleReachedFromTheMenuShowsAndPaintsTheDatabaseBar)
{
    ASSERT_NO_FATAL_FAILURE(Activate("WINDOW", "Window S1 ground"));
    // On the main menu the database bar is hidden.
    frame->NavigateTo(0);
    program.PumpUntilIdle();
    EXPECT_FALSE(Bar().IsWindowVisible());
    frame->NavigateTo(8);
    program.PumpUntilIdle();
    ASSERT_TRUE(Bar().IsWindowVisible());
    CRect bar;
    Bar().GetWindowRect(&bar);
    EXPECT_GT(bar.Height(), 0);
    EXPECT_GT(bar.Width(), 0);
    // A pixel 4 pixels inside the bar's right edge, halfway down, lies past its lists and so shows
    // the plain face.
    EXPECT_EQ(program.PixelAt(bar.right - 4, bar.top + bar.Height() / 2), GetSysColor(COLOR_BTNFACE))
        << "the bar's face right of its lists";
}
