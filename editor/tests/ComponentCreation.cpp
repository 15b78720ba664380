// A person creating a space in the sample project's floor view, run
// headless: Edit, Create Component; the type chooser; the Create Space
// dialog with its name, floor and options; the values the new space still
// requires; the new space in the model and in the data window. A bad name
// keeps the dialog open; Cancel in the required values deletes the new
// space; a window with no wall to go in is refused as the dialog shows.
#include "app/veloradoc.h"
#include "apphost.h"
#include "base/drawing.h"
#include "commands/componentcommands.h"
#include "creationanswers.h"
#include "dialogs/commitdialogs.h"
#include "screens/kapcombo.h"
#include "screens/moduleviews.h"
#include "screens/navbars.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "vynnames.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int16_t FloorViewState = 5; // BLDG_FLR_SPC

// What the Create Component dialog shows of its choices.
struct Seen {
    bool existing, type, children, assignments;
    std::string childrenCaption;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& s)
    {
        return out << "{existing " << s.existing << ", type " << s.type << ", children " << s.children
                   << ", assignments " << s.assignments << ", \"" << s.childrenCaption << "\"}";
    }
};

std::string DisplayName(int16_t type)
{
    const char* name = PXGETSTRING(static_cast<int16_t>(720 + type));
    return name ? name : "";
}

class ComponentCreation : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        floor = VynCommandIndex("FLOOR");
        space = VynCommandIndex("SPACE");
        ASSERT_GT(space, 0);
        frame->NavigateTo(FloorViewState);
        program.PumpUntilIdle();
        ASSERT_EQ(CurrentModuleState, FloorViewState);
    }

    // The name the floor view's data window shows in its name box.
    std::string NameShownInTheDataWindow()
    {
        auto* view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
        if (!view)
            return "";
        for (HWND each : ChildWindows(view)) {
            auto* box = dynamic_cast<CKAPComboBox*>(CWnd::FromHandlePermanent(each));
            if (!box || box->m_binding.keyword != ComponentNameKeyword)
                continue;
            CString text;
            if (int selected = box->GetCurSel(); selected >= 0)
                box->GetLBText(selected, text);
            return std::string(text);
        }
        return "";
    }

    LONG floor = 0, space = 0;
};

} // namespace

TEST_F(ComponentCreation, EditCreateComponentMakesTheNamedSpaceUnderTheChosenFloorAndShowsIt)
{
    const std::vector<ListEntry> floors = ComponentsOf(floor);
    ASSERT_GE(floors.size(), 2u) << "the sample has floors to choose from";
    // Not the active floor, which the box shows first.
    const LONG active = GETACTIVEVYNREFERENCE(floor);
    const LONG chosen = floors.front().data == active ? floors.back().data : floors.front().data;
    const LONG spaces = GETNUMVYNCOMMANDOCCURENCES(space);

    std::string preselected, nameAtOpen;
    std::vector<ListEntry> parents, options;
    program.WhenWindowAppears("#32770", [&](HWND window) {
        auto* chooser = dynamic_cast<CObjectTypeDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(chooser, nullptr);
        CString shown;
        chooser->m_pTypeBox->GetWindowText(shown);
        preselected = shown;
        ClickOn(chooser->m_pOkButton->m_hWnd);
    });
    program.WhenWindowAppears("Create Space", [&](HWND window) {
        auto* dialog = dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(dialog, nullptr);
        CString name;
        dialog->m_pNameEdit->GetWindowText(name);
        nameAtOpen = name;
        parents = Entries(dialog->m_pParentBox);
        options = Entries(dialog->m_pOptionBox);
        // The name edit has the focus with its default name selected.
        EXPECT_EQ(CWnd::GetFocus(), dialog->m_pNameEdit);
        program.TypeText("Office 2");
        ChooseIn(dialog->m_pParentBox, chosen);
        ClickOn(dialog->m_pOkButton->m_hWnd);
    });
    // The new space's required schedules: a choice in each row's list by
    // its first letter, then Done.
    int asked = 0;
    std::vector<LONG> rowKeywords;
    std::vector<std::string> rowChoices;
    program.WhenWindowAppears(IsRequiredValuesDialog, [&](HWND window) {
        ++asked;
        auto* dialog = static_cast<CRequiredDlg*>(CWnd::FromHandlePermanent(window));
        for (int i = 0; i < dialog->m_aRowKeywords.GetSize(); ++i) {
            auto* row = dynamic_cast<CKAPComboBox*>(dialog->GetDlgItem(12001 + i));
            ASSERT_NE(row, nullptr) << "a schedule row is a list";
            rowKeywords.push_back(row->m_binding.keyword);
            rowChoices.push_back(i == 1 ? "Fan schedule" : "Office occupancy");
            program.TypeText(i == 1 ? "f" : "o");
            program.Key(VK_TAB);
        }
        ClickOn(dialog->GetDlgItem(IDOK)->m_hWnd);
    });
    program.ChooseMenuItem("Create Component...");
    program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'e');
    program.PumpUntilIdle();

    EXPECT_EQ(preselected, DisplayName(10));
    EXPECT_EQ(nameAtOpen.rfind(PXGETSTRING(820), 0), 0u) << "a default name: " << nameAtOpen;
    EXPECT_EQ(parents, floors);
    EXPECT_EQ(options, (std::vector<ListEntry>{{"Create from scratch", 0},
                                               {"Link to existing component", 1},
                                               {"Copy an existing component", 2}}));
    EXPECT_EQ(asked, 1) << "the new space's required values, asked once";

    const LONG office = ComponentNamed("SPACE", "Office 2");
    ASSERT_GT(office, 0);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), spaces + 1);
    EXPECT_EQ(GETVYNPARENTREFIDX(office), chosen);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), office);
    EXPECT_EQ(CurrentModuleState, FloorViewState);
    EXPECT_EQ(NameShownInTheDataWindow(), "Office 2");
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    // Each row's choice stored in its keyword, nothing left required.
    ASSERT_FALSE(rowKeywords.empty());
    for (std::size_t i = 0; i < rowKeywords.size(); ++i) {
        LONG symbol = 0;
        EXPECT_GT(VYNRETRIEVEDATA(space, rowKeywords[i], &symbol, office, 0, -1, 0, -1, -1, -1, -1, 0, 2), 0);
        char name[40] = {};
        VYNSYMBOLINDEXTONAME(symbol, name);
        EXPECT_EQ(std::string(name), rowChoices[i]) << "row " << i;
    }
    EXPECT_EQ(VYNAREANYREQUIREDDATAUNDEFINED(space, 0, office), 0);
    EXPECT_EQ(program.FindByText("Required Space Data for 'Office 2'"), HWND{}) << "Done closed it";
}

// Cancel in the required values of a space nothing names yet asks, and
// deletes the space.
TEST_F(ComponentCreation, CancelInTheRequiredValuesOfANewSpaceAsksAndDeletesIt)
{
    const LONG spaces = GETNUMVYNCOMMANDOCCURENCES(space);
    const LONG floorNow = GETACTIVEVYNREFERENCE(floor);
    WhenCreateDialog(program, "Create Space", [floorNow](CCreateDlg& dialog) {
        TypeName(dialog, "Office 3");
        ChooseIn(dialog.m_pParentBox, floorNow);
    });
    LONG madeWhenAsked = 0;
    program.WhenWindowAppears(IsRequiredValuesDialog, [&](HWND window) {
        madeWhenAsked = ComponentNamed("SPACE", "Office 3");
        ClickOn(CWnd::FromHandlePermanent(window)->GetDlgItem(IDCANCEL)->m_hWnd);
    });
    program.AnswerMessageBox("Canceling from this required keyword dialog will cause this building component "
                             "to be deleted.",
                             IDOK);
    EXPECT_EQ(CreateComponents(space, frame, 1, 0, 0, frame), 0) << "nothing was created";
    EXPECT_GT(madeWhenAsked, 0) << "the space existed while its values were asked for";
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "User Input Error");
    EXPECT_EQ(ComponentNamed("SPACE", "Office 3"), 0);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), spaces);
}

// Each refusal keeps the dialog open with the focus in the name edit and
// creates nothing.
TEST_F(ComponentCreation, ABadNameKeepsTheDialogOpenWithTheFocusInTheNameEdit)
{
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"Open office ground", "This name is already in use"},
        {" - ", "at least one alpha-numeric character"},
        {"SPACE", "is a reserved string"},
    };
    const LONG spaces = GETNUMVYNCOMMANDOCCURENCES(space);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        bool open = false, focused = false;
        program.AnswerMessageBox(each.message, IDOK);
        program.WhenWindowAppears("Create Space", [&](HWND window) {
            auto* dialog = dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr);
            TypeName(*dialog, each.name);
            dialog->SendMessage(WM_PRESSOK);
            open = ::IsWindow(window) && ::IsWindowVisible(window);
            focused = CWnd::GetFocus() == dialog->m_pNameEdit;
            dialog->PostMessage(WM_PRESSCANCEL);
        });
        EXPECT_EQ(CreateComponents(space, frame, 1, 0, 0, frame), 0);
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), spaces);
    }
    ASSERT_EQ(program.MessageBoxesShown().size(), std::size(cases));
}

// The dialog opens, says on its first paint which parent is missing, and
// ends as Cancel: no window is made and no dialog is left.
TEST_F(ComponentCreation, AWindowWithoutWallsIsRefusedOnTheFirstPaintAndEndsAsCancel)
{
    LONG window = VynCommandIndex("WINDOW");
    for (const char* wall : {"EXTERIOR-WALL", "INTERIOR-WALL"}) {
        // References are renumbered by a deletion: the first goes each time.
        LONG command = VynCommandIndex(wall);
        while (GETNUMVYNCOMMANDOCCURENCES(command) > 0)
            ASSERT_EQ(DELETEVYNCOMPONENT(command, GETVYNFIRSTREFERENCEINDEX(command)), 0) << wall;
    }
    const LONG windows = GETNUMVYNCOMMANDOCCURENCES(window);
    const std::string refusal = "You must first create a valid parent component of type: " + DisplayName(12) +
                                " or " + DisplayName(13) + ".";
    program.AnswerMessageBox(refusal, IDOK);

    EXPECT_EQ(CreateComponents(window, frame, 1, 0, 0, frame), 0);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u) << "shown once";
    EXPECT_EQ(program.MessageBoxesShown()[0].text, refusal);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Component Creation Error");
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(window), windows);
    EXPECT_EQ(program.FindByText("Create Window"), HWND{});
}

// What the dialog shows follows the option and the component chosen: the
// check boxes only for the relations that component has, worded for a link
// or a copy.
TEST_F(ComponentCreation, TheCheckBoxesFollowTheOptionAndTheComponentChosen)
{
    const LONG wall = VynCommandIndex("EXTERIOR-WALL");
    const LONG floorNow = GETACTIVEVYNREFERENCE(floor);
    auto make = [&](LONG command, LONG parent, const char* name) {
        LONG reference = VYNCREATEOBJECT(command, parent, name);
        EXPECT_EQ(INSERTVYNTREENODE(parent, command, reference, &ComponentTreeChangeCounter), 1);
        return reference;
    };
    const LONG bare = make(space, floorNow, "Bare space");
    const LONG walled = make(space, floorNow, "Walled space");
    make(wall, walled, "Walled space wall");

    std::vector<Seen> seen;
    program.WhenWindowAppears("Create Space", [&](HWND window) {
        auto* dialog = dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(dialog, nullptr);
        auto shown = [](CWnd* control) {
            return control && control->IsWindowVisible() && control->IsWindowEnabled();
        };
        auto look = [&] {
            CString caption;
            dialog->m_pChildrenCheck->GetWindowText(caption);
            seen.push_back({shown(dialog->m_pExistingBox), shown(dialog->m_pTypeBox),
                            shown(dialog->m_pChildrenCheck), shown(dialog->m_pAssignmentsCheck),
                            std::string(caption)});
        };
        // A choice reaches the dialog as the list reports it.
        auto choose = [&](CKAPComboBox* box, LONG data) {
            ASSERT_GE(box->FindItemData(data), 0) << data;
            box->SetCurSel(box->FindItemData(data));
            dialog->SendMessage(WM_STOREVALUE, box->GetDlgCtrlID());
        };
        look();
        choose(dialog->m_pOptionBox, 2);
        choose(dialog->m_pExistingBox, walled);
        look();
        choose(dialog->m_pExistingBox, bare);
        look();
        choose(dialog->m_pExistingBox, walled);
        choose(dialog->m_pOptionBox, 1);
        look();
        choose(dialog->m_pOptionBox, 0);
        look();
        dialog->PostMessage(WM_PRESSCANCEL);
    });
    EXPECT_EQ(CreateComponents(space, frame, 1, 0, 0, frame), 0);
    const bool typed = VYNGETTYPECOMMANDKEYWORDIDX(space) > 0;
    const std::string copy = "Create and Copy all child components";
    const std::string link = "Create and Link to all child components";
    EXPECT_EQ(seen, (std::vector<Seen>{{false, typed, false, false, copy},
                                       {true, false, true, false, copy},
                                       {true, false, false, false, copy},
                                       {true, false, true, false, link},
                                       {false, typed, false, false, link}}));
}

// A type with no components yet: no option box, no component to copy and
// no check boxes; its TYPE box takes the first row.
TEST_F(ComponentCreation, ATypeWithoutComponentsOffersOnlyItsNameAndType)
{
    const LONG storage = VynCommandIndex("THERMAL-STORAGE");
    ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(storage), 0);
    ASSERT_GT(VYNGETTYPECOMMANDKEYWORDIDX(storage), 0);
    program.WhenWindowAppears("Create Thermal Storage", [&](HWND window) {
        auto* dialog = dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_pParentBox, nullptr);
        EXPECT_EQ(dialog->m_pOptionBox, nullptr);
        EXPECT_EQ(dialog->m_pExistingBox, nullptr);
        EXPECT_EQ(dialog->m_pChildrenCheck, nullptr);
        EXPECT_EQ(dialog->m_pAssignmentsCheck, nullptr);
        ASSERT_NE(dialog->m_pTypeBox, nullptr);
        EXPECT_GT(dialog->m_pTypeBox->GetCount(), 0) << "the TYPE's symbols";
        EXPECT_EQ(dialog->m_pTypeBox->m_binding.command, 0) << "bound to nothing once filled";
        CRect place;
        dialog->m_pTypeBox->GetWindowRect(&place);
        dialog->ScreenToClient(&place);
        EXPECT_EQ(place.top, ScaleY(73));
        dialog->PostMessage(WM_PRESSCANCEL);
    });
    EXPECT_EQ(CreateComponents(storage, frame, 1, 0, 0, frame), 0);
}
