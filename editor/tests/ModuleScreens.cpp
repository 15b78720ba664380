// A person's way through the module screens of the sample project, run
// headless: from the main menu to the building's floor view with its bars,
// values typed into its data window and kept or refused, another space
// chosen and a new one created in the database bar.
#include "apphost.h"
#include "base/inifile.h"
#include "calllog.h"
#include "creationanswers.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/moduleviews.h"
#include "screens/navbars.h"
#include "screens/screenservices.h"
#include "screens/vlmenu.h"
#include "vynnames.h"

#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT SpaceXEdit = 12034;
constexpr UINT SpaceYEdit = 12035;
constexpr UINT SpaceAzimuthEdit = 12037;
constexpr UINT SpacePolygonCombo = 12033;
constexpr UINT DescribeBuildingButton = 10002;
constexpr UINT FloorViewButton = 10012;
constexpr int16_t FloorViewState = 5;

class ModuleScreens : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        space = VynCommandIndex("SPACE");
        ASSERT_GT(space, 0);
    }
    void TearDown() override
    {
        // The edits are the test's: the project is not saved on the way out.
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    CPanorixFormView* View() const { return dynamic_cast<CPanorixFormView*>(frame->GetActiveView()); }
    float Value(const char* keyword)
    {
        float value = -1.0f;
        VYNRETRIEVEDATA(space, VynKeywordIndex("SPACE", keyword), &value, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }
    CString Shown(UINT id)
    {
        CString text;
        if (CWnd* control = View() ? View()->GetDlgItem(static_cast<int>(id)) : nullptr)
            control->GetWindowText(text);
        return text;
    }
    // Types the text into the view's control as a person does and ends it
    // with the key (Enter stores a number's edit).
    void TypeInto(UINT id, const char* text, int leave = VK_RETURN)
    {
        TypeIntoEdit(View()->GetDlgItem(static_cast<int>(id)), text, leave);
    }

    LONG space = 0;
};

// The way a person takes: the menu's Describe Building, the building bar's
// Floor View, another space and then a new one in the database bar's list
// of spaces; the data window follows the active space at every step.
TEST_F(ModuleScreens, FromTheMainMenuThroughTheBarsToAnotherSpaceAndANewOne)
{
    auto* menu = dynamic_cast<CVLMenu*>(frame->GetActiveView());
    ASSERT_NE(menu, nullptr) << "the sample opens into the main menu";
    // Describe Building opens the installation's first building module, the
    // 3-D view: both module bars, the database bar only from the floors on.
    ClickOn(program.FindById(menu->m_hWnd, DescribeBuildingButton));
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 4);
    EXPECT_TRUE(frame->m_wndNavBar.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndNavBar2.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndDBNavBar.IsWindowVisible());

    CWnd* floorView = frame->m_wndNavBar2.GetDlgItem(FloorViewButton);
    ASSERT_NE(floorView, nullptr);
    ClickOn(floorView->m_hWnd);
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, FloorViewState);
    for (CControlBar* bar : std::initializer_list<CControlBar*>{&frame->m_wndNavBar, &frame->m_wndNavBar2,
                                                                &frame->m_wndDBNavBar})
        EXPECT_TRUE(bar->IsWindowVisible()) << bar->GetDlgCtrlID();
    ASSERT_NE(View(), nullptr);
    const LONG first = GETACTIVEVYNREFERENCE(space);
    ASSERT_GT(first, 0);
    EXPECT_EQ(Shown(SpacePolygonCombo), "Open office plan");
    EXPECT_EQ(ComponentNamed("SPACE", "Open office ground"), first);

    // The database bar's list of spaces: another one chosen.
    CVLDBNavBar& bar = frame->m_wndDBNavBar;
    CVLDBNavBar::Slot* spaces = nullptr;
    for (int f = 0; f < bar.m_nUsedSlots; ++f)
        if (bar.m_slots[f].listedType == space)
            spaces = &bar.m_slots[f];
    ASSERT_NE(spaces, nullptr) << "a list of spaces on the bar";
    ASSERT_NO_FATAL_FAILURE(ChooseInList(*spaces->combo, "Meeting room ground"));
    const LONG meeting = ComponentNamed("SPACE", "Meeting room ground");
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), meeting);
    EXPECT_EQ(CurrentModuleState, FloorViewState);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Shown(SpacePolygonCombo), "Meeting room plan");

    // "- create -": the creation's dialogs answered (the new space's name and
    // its floor, the active one), the new space is in the model under that
    // floor, active and shown.
    const LONG floor = GETACTIVEVYNREFERENCE(VynCommandIndex("FLOOR"));
    WhenCreateDialog(program, "Create Space", [floor](CCreateDlg& dialog) {
        TypeName(dialog, "Fresh space");
        ChooseIn(dialog.m_pParentBox, floor);
    });
    int asked = 0;
    AnswerRequiredDialogs(program, 2, asked);
    ASSERT_NO_FATAL_FAILURE(ChooseInList(*spaces->combo, "- create -"));
    EXPECT_EQ(asked, 2);
    const LONG fresh = ComponentNamed("SPACE", "Fresh space");
    ASSERT_GT(fresh, 0);
    EXPECT_NE(GETVYNNODEBYREFERENCE(fresh), nullptr) << "in the component tree";
    EXPECT_EQ(GETVYNPARENTREFIDX(fresh), floor);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), fresh);
    EXPECT_EQ(CurrentModuleState, FloorViewState);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Shown(SpacePolygonCombo), "- undefined -") << "the new space has no polygon yet";
    CString selected;
    spaces->combo->GetLBText(spaces->combo->GetCurSel(), selected);
    EXPECT_EQ(selected, "Fresh space");
}

// X Origin is a geometry keyword: its store recalculates the geometry and
// the frame refreshes every window, so each control of the data window shows
// its value and letters again; the screen itself is not made again.
TEST_F(ModuleScreens, AValueTypedInTheFloorViewIsStoredAndTheScreenStays)
{
    frame->NavigateTo(FloorViewState);
    program.PumpUntilIdle();
    CPanorixFormView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(SpaceXEdit).IsEmpty()) << "the active space's values are shown";
    CString neighbour = Shown(SpaceYEdit);

    auto onView = std::make_shared<CallLog>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(view->m_hWnd, onView));
    TypeInto(SpaceXEdit, "12.5");
    user::internal::AttachWindowRecorder(view->m_hWnd, nullptr);

    EXPECT_FLOAT_EQ(Value("X"), 12.5f);
    EXPECT_EQ(View(), view) << "no condition reads X: the screen stays";
    EXPECT_EQ(Shown(SpaceXEdit), "12.50");
    EXPECT_EQ(Shown(SpaceYEdit), neighbour);
    // The status letters of the entered value: "E" and "V" beside X, placed
    // from the client area's origin.
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    CRect x;
    view->GetDlgItem(SpaceXEdit)->GetWindowRect(&x);
    const std::string at = "TextOut(" + std::to_string(x.left - origin.x - 2 - 3 - 1) + ", " +
                           std::to_string(x.top - origin.y - 3 - 1) + ", E, 1)";
    EXPECT_NE(std::find(onView->lines.begin(), onView->lines.end(), at), onView->lines.end())
        << ::testing::PrintToString(onView->lines);
}

// A value whose source is the default shows in its edit: a number as
// itself; one the keyword leaves to the simulation, which has none to show,
// as the label that says so, in the longest form its edit shows whole.
TEST_F(ModuleScreens, DefaultValuesShowInTheirEdits)
{
    const char* const simulation = "- simulation defaulted -";
    const struct {
        int16_t state;
        const char* command;
        const char* name;
        UINT edit;
        const char* shown; // null: the simulation's label
    } cases[] = {
        {7, "EXTERIOR-WALL", "South wall ground", 12059, nullptr},     // Width
        {7, "EXTERIOR-WALL", "South wall ground", 12060, nullptr},     // Height
        {7, "EXTERIOR-WALL", "South wall ground", 12058, "90.00"},     // Tilt
        {7, "EXTERIOR-WALL", "South wall ground", 12057, "0.00"},      // Azimuth
        {12, "UNDERGROUND-WALL", "Slab meeting room", 12110, nullptr}, // Width
        {17, "CIRCULATION-LOOP", "Chilled water", 12156, nullptr},     // Cooling supply
        {17, "CIRCULATION-LOOP", "Hot water", 12155, nullptr},         // Heating supply
        {15, "SPACE", "Meeting room first", 12140, nullptr},           // Floor Area
    };
    const std::vector<std::string> forms{simulation, "sim. defaulted", "sim. default"};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.edit);
        LONG reference = ComponentNamed(each.command, each.name);
        ASSERT_GT(reference, 0);
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        frame->NavigateTo(static_cast<UINT>(each.state));
        program.PumpUntilIdle();
        ASSERT_NE(View(), nullptr);
        CWnd* edit = View()->GetDlgItem(static_cast<int>(each.edit));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->SendMessage(WM_GETVALUESTATUS), 1) << "the processor's default value";
        const std::string shown = static_cast<LPCSTR>(Shown(each.edit));
        if (each.shown) {
            EXPECT_EQ(shown, each.shown);
            continue;
        }
        EXPECT_NE(std::find(forms.begin(), forms.end(), shown), forms.end()) << shown;
        // Whole in the edit, and no shorter than it need be.
        RECT format{};
        edit->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        CClientDC dc(edit);
        HGDIOBJ before = ::SelectObject(dc.GetSafeHdc(), edit->GetFont());
        auto width = [&dc](const std::string& text) {
            return dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
        };
        const int room = format.right - format.left;
        EXPECT_LE(width(shown), room) << shown;
        for (const std::string& longer : forms) {
            if (longer == shown)
                break;
            EXPECT_GT(width(longer), room) << longer << " would fit";
        }
        ::SelectObject(dc.GetSafeHdc(), before);
    }
}

// A window screen shows a window of the active wall of its kind: a window
// of another kind of wall gives way to the wall's own, and a wall with none
// shows none.
TEST_F(ModuleScreens, AWindowScreenShowsAWindowOfItsActiveWallOrNone)
{
    const LONG window = VynCommandIndex("WINDOW");
    auto comboText = [this](UINT id) {
        auto* combo = dynamic_cast<CComboBox*>(View()->GetDlgItem(static_cast<int>(id)));
        CString text;
        if (combo && combo->GetCurSel() >= 0)
            combo->GetLBText(combo->GetCurSel(), text);
        return std::string(static_cast<LPCSTR>(text));
    };
    // A window in the ground floor's meeting wall; then an exterior wall's
    // window is chosen, which leaves that interior wall the active one.
    const LONG meetingWall = ComponentNamed("INTERIOR-WALL", "Meeting wall ground");
    LONG inWall = VYNCREATEOBJECT(window, meetingWall, "Window M ground");
    ASSERT_GT(inWall, 0);
    LONG counter = 0;
    ASSERT_TRUE(INSERTVYNTREENODE(meetingWall, window, inWall, &counter));
    LONG glass = VynCommandIndex("GLASS-TYPE");
    int32_t glazing =
        VYNCOMREFTOSYMBOLINDEX(glass, ComponentNamed("GLASS-TYPE", "Office glazing"), 0, 0, 0, 0, 0);
    ASSERT_GT(VYNSETDATA(window, VynKeywordIndex("WINDOW", "GLASS-TYPE"), &glazing, inWall, 0, 0, 1, -1, 0, 5,
                         0, 0, 0, 0, 0, 0, 0, 1, 1),
              0);
    SETACTIVEVYNREFERENCE(meetingWall, 0, 1);
    SETACTIVEVYNREFERENCE(ComponentNamed("WINDOW", "Window S1 ground"), 0, 1);
    ASSERT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("INTERIOR-WALL")), meetingWall);
    frame->NavigateTo(11);
    program.PumpUntilIdle();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(window), inWall);
    EXPECT_EQ(comboText(12608), "Window M ground");

    // The first floor's meeting wall has no window.
    SETACTIVEVYNREFERENCE(ComponentNamed("INTERIOR-WALL", "Meeting wall first"), 0, 1);
    frame->NavigateTo(10);
    frame->NavigateTo(11);
    program.PumpUntilIdle();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(comboText(12608), "");
    for (UINT edit : {12092u, 12093u, 12095u}) {
        EXPECT_EQ(std::string(static_cast<LPCSTR>(Shown(edit))), "") << edit;
        EXPECT_FALSE(View()->GetDlgItem(static_cast<int>(edit))->IsWindowEnabled()) << edit;
    }
}

TEST_F(ModuleScreens, AnAzimuthOutsideItsRangeIsRefusedAndTheOldValueStays)
{
    frame->NavigateTo(FloorViewState);
    program.PumpUntilIdle();
    ASSERT_NE(View(), nullptr);
    float before = Value("AZIMUTH");
    CString shown = Shown(SpaceAzimuthEdit);
    program.AnswerMessageBox("Range Checking Violation", IDOK);
    TypeInto(SpaceAzimuthEdit, "400");
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_FLOAT_EQ(Value("AZIMUTH"), before);
    // The edit keeps the refused text for the person to mend; the model and
    // the screen's value stay, as a refresh shows.
    View()->SendMessage(WM_REFRESHALL);
    EXPECT_EQ(Shown(SpaceAzimuthEdit), shown);
}

// Only a change marks the project: a value an edit or a box already
// shows, typed or chosen again, leaves it as it was, and Exit closes the
// editor without asking to save; another value marks it.
TEST_F(ModuleScreens, AValueTypedOrChosenAgainLeavesTheProjectAsItWas)
{
    frame->NavigateTo(FloorViewState);
    program.PumpUntilIdle();
    ASSERT_NE(View(), nullptr);
    CDocument* document = frame->GetActiveDocument();
    TypeInto(SpaceXEdit, "12.5");
    EXPECT_TRUE(document->IsModified()) << "a new value";
    document->SetModifiedFlag(FALSE);

    TypeInto(SpaceXEdit, "12.5");
    EXPECT_FLOAT_EQ(Value("X"), 12.5f);
    EXPECT_FALSE(document->IsModified()) << "the same value typed again";
    auto* polygon = dynamic_cast<CKAPComboBox*>(View()->GetDlgItem(SpacePolygonCombo));
    ASSERT_NE(polygon, nullptr);
    ASSERT_GE(polygon->GetCurSel(), 0);
    polygon->SetCurSel(polygon->GetCurSel());
    polygon->SendMessage(WM_STOREVALUE);
    program.PumpUntilIdle();
    EXPECT_FALSE(document->IsModified()) << "the same choice again";

    frame->PostMessage(WM_COMMAND, ID_APP_EXIT);
    program.PumpUntilIdle();
    for (const auto& box : program.MessageBoxesShown())
        ADD_FAILURE() << "Exit asks: " << box.text;
    EXPECT_EQ(app->m_pMainWnd, nullptr) << "the editor closed";
    EXPECT_EQ(app->ExitInstance(), 0);
    started = FALSE;
    frame = nullptr;
}

} // namespace
