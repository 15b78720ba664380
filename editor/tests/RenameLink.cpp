// Renaming and linking components on the sample project through the rename
// and link dialog's own controls, reached from the data windows' name boxes
// as a person does; and the invalid components listed by the Edit menu, one
// of them opened with a double click.
#include "apphost.h"
#include "creationanswers.h"

#include "dialogs/badcompsdlg.h"
#include "dialogs/commitdialogs.h"
#include "dialogs/dialogservices.h"
#include "dialogs/renamelinkdlg.h"
#include "geometry/bldgservices.h"
#include "res/veloraids.h"
#include "screens/controlservices.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/kaplistbox.h"
#include "screens/moduleviews.h"
#include "screens/navbars.h"
#include "screens/screenpaint.h"
#include "screens/valuetext.h"
#include "vynnames.h"

#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int16_t FloorViewState = 5;    // BLDG_FLR_SPC: the active space
constexpr int16_t ExteriorWallState = 7; // BLDG_FLR_XW: the active exterior wall

std::string NameOf(LONG command, LONG reference)
{
    const char* name = GetComponentName(command, reference);
    return name ? name : "";
}

std::vector<std::string> EntriesOf(CComboBox* box)
{
    std::vector<std::string> entries;
    for (int i = 0; box && i < box->GetCount(); ++i) {
        CString text;
        box->GetLBText(i, text);
        entries.push_back(std::string(text));
    }
    return entries;
}

std::string SelectedText(CComboBox* box)
{
    CString text;
    if (int selected = box ? box->GetCurSel() : -1; selected >= 0)
        box->GetLBText(selected, text);
    return std::string(text);
}

class RenameLink : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        space = VynCommandIndex("SPACE");
        wall = VynCommandIndex("EXTERIOR-WALL");
        south = ComponentNamed("EXTERIOR-WALL", "South wall ground");
        north = ComponentNamed("EXTERIOR-WALL", "North wall ground");
        ASSERT_GT(south, 0);
        ASSERT_GT(north, 0);
    }

    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : program.MessageBoxesShown())
            texts.push_back(box.text);
        return texts;
    }

    // The module's data window's name box, on the module shown.
    CKAPComboBox* NameBox(int16_t state)
    {
        frame->NavigateTo(static_cast<UINT>(state));
        program.PumpUntilIdle();
        auto* view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
        if (CurrentModuleState != state || !view)
            return nullptr;
        for (HWND each : ChildWindows(view))
            if (auto* box = dynamic_cast<CKAPComboBox*>(CWnd::FromHandlePermanent(each));
                box && box->m_binding.keyword == ComponentNameKeyword)
                return box;
        return nullptr;
    }

    // When the rename and link dialog of that title opens: `step` works its
    // controls, then it is accepted, or with `cancelAfter` cancelled once
    // its loop goes idle again (after a refusal kept it open).
    void WhenRenameLink(const char* title, std::function<void(CRenameLinkDlg&)> step,
                        bool cancelAfter = false)
    {
        program.WhenWindowAppears(title, [this, step, cancelAfter](HWND window) {
            auto* dialog = dynamic_cast<CRenameLinkDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
            dialog->PostMessage(WM_PRESSOK);
            if (cancelAfter)
                program.WhenIdle([this, window] {
                    stayedOpen = ::IsWindow(window) && ::IsWindowVisible(window);
                    if (HWND edit = ::GetDlgItem(window, 31931))
                        selection = static_cast<DWORD>(::SendMessage(edit, EM_GETSEL, 0, 0));
                    if (stayedOpen)
                        ::PostMessage(window, WM_PRESSCANCEL, 0, 0);
                });
        });
    }

    static void Type(CRenameLinkDlg& dialog, const char* name)
    {
        ASSERT_NE(dialog.m_pNameEdit, nullptr);
        dialog.m_pNameEdit->SetWindowText(name);
    }
    static void Choose(CRenameLinkDlg& dialog, const std::string& entry)
    {
        ASSERT_NE(dialog.m_pChoiceBox, nullptr);
        int index = dialog.m_pChoiceBox->FindStringExact(-1, entry.c_str());
        ASSERT_GE(index, 0) << entry;
        dialog.m_pChoiceBox->SetCurSel(index);
    }

    LONG space = 0, wall = 0, south = 0, north = 0;
    bool stayedOpen = false;
    DWORD selection = 0;
};

} // namespace

// The checks of a new name in their order, each refusal with its text, the
// dialog kept open with the name selected, and the name unchanged; the
// component's own name passes, and the proposal of a library entry is
// checked against every name, its own included.
TEST_F(RenameLink, TheNameChecksRefuseInTheirOrderAndKeepTheName)
{
    const LONG active = GETACTIVEVYNREFERENCE(space);
    ASSERT_GT(active, 0);
    const std::string own = NameOf(space, active);
    const std::string other = NameOf(space, GETVYNFIRSTREFERENCEINDEX(space) == active
                                                ? ComponentNamed("SPACE", "Meeting room ground")
                                                : GETVYNFIRSTREFERENCEINDEX(space));
    ASSERT_NE(other, own);
    const struct {
        int16_t mode;
        std::string typed;
        const char* refusal; // null: accepted
    } cases[] = {
        {0, own, nullptr},
        {0, "", "You must enter a name in the name field before selecting OK."},
        {0, " .,;-' ", "The name must contain at least one alpha-numeric character."},
        {0, "FLOOR",
         "The entered name is a reserved string, enter a new name for the component being created."},
        {0, other, "This name is already in use, enter a unique name for the component being created."},
        {4, own, "This name is already in use, enter a unique name for the component being created."},
        {4, "Lobby 2", nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mode);
        SCOPED_TRACE(each.typed);
        stayedOpen = false;
        std::string accepted;
        CRenameLinkDlg dialog(each.mode, space, frame, "Proposed");
        WhenRenameLink(
            "Rename Building Component", [&](CRenameLinkDlg& open) { Type(open, each.typed.c_str()); },
            each.refusal != nullptr);
        if (each.refusal)
            program.AnswerMessageBox(each.refusal, IDOK);
        size_t boxes = program.MessageBoxesShown().size();
        auto answer = dialog.DoModal();
        program.PumpUntilIdle();
        std::vector<std::string> texts = BoxTexts();
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(boxes));
        if (each.refusal) {
            EXPECT_EQ(texts, std::vector<std::string>{each.refusal});
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(LOWORD(selection), 0);
            EXPECT_EQ(HIWORD(selection), each.typed.size()) << "the name selected for mending";
            EXPECT_EQ(answer, IDCANCEL);
        } else {
            EXPECT_EQ(texts, std::vector<std::string>{});
            EXPECT_EQ(answer, IDOK);
            EXPECT_EQ(std::string(dialog.m_strName), each.typed);
        }
        EXPECT_EQ(NameOf(space, active), own) << "nothing stored but by an accepted rename";
    }
}

// A person renames the space shown in the floor view through the name box
// of its data window: the new name is in the model, the name box, the
// database bar's list of spaces and every name the component is found by;
// "FLOOR" is refused afterwards and the name stays.
TEST_F(RenameLink, ASpaceRenamedInItsNameBoxShowsTheNewNameEverywhere)
{
    CKAPComboBox* box = NameBox(FloorViewState);
    ASSERT_NE(box, nullptr) << "the floor view's data window has a name box";
    const LONG active = GETACTIVEVYNREFERENCE(space);
    const std::string before = NameOf(space, active);
    EXPECT_EQ(SelectedText(box), before);
    EXPECT_EQ(EntriesOf(box),
              (std::vector<std::string>{before, "- rename -", "- create a copy -", "- edit/view link -",
                                        "- delete -", "- check for errors -"}));

    std::vector<std::string> lines;
    WhenRenameLink("Rename Building Component", [&](CRenameLinkDlg& dialog) {
        EXPECT_EQ(dialog.m_nMode, 0);
        ASSERT_NE(dialog.m_pNameEdit, nullptr);
        CString shown;
        dialog.m_pNameEdit->GetWindowText(shown);
        EXPECT_EQ(std::string(shown), before) << "the edit starts with the present name";
        Type(dialog, "Lobby");
    });
    ChooseIn(box, ComboRename);
    program.PumpUntilIdle();

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(NameOf(space, active), "Lobby");
    EXPECT_EQ(ComponentNamed("SPACE", "Lobby"), active);
    EXPECT_EQ(ComponentNamed("SPACE", before.c_str()), 0);
    box = NameBox(FloorViewState);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(SelectedText(box), "Lobby");
    CVLDBNavBar& bar = frame->m_wndDBNavBar;
    std::vector<std::string> listed;
    for (int f = 0; f < bar.m_nUsedSlots; ++f)
        if (bar.m_slots[f].listedType == space)
            listed = EntriesOf(bar.m_slots[f].combo);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Lobby"), listed.end()) << "the database bar lists it";
    EXPECT_EQ(std::find(listed.begin(), listed.end(), before), listed.end());
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());

    // A later edit rolled back does not take the rename with it.
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(NameOf(space, active), "Lobby");

    WhenRenameLink(
        "Rename Building Component", [](CRenameLinkDlg& dialog) { Type(dialog, "FLOOR"); }, true);
    program.AnswerMessageBox("reserved string", IDOK);
    ChooseIn(box, ComboRename);
    program.PumpUntilIdle();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(NameOf(space, active), "Lobby");
}

// A rename to the name the space has leaves the project as it was, so
// Exit does not ask to save; another name is a change the project keeps.
TEST_F(RenameLink, ARenameMarksTheProjectOnlyWhenTheNameChanged)
{
    CKAPComboBox* box = NameBox(FloorViewState);
    ASSERT_NE(box, nullptr);
    const std::string before = NameOf(space, GETACTIVEVYNREFERENCE(space));
    const struct {
        const char* name;
        bool modified;
    } cases[] = {{before.c_str(), false}, {"Lobby", true}, {"Lobby", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        WhenRenameLink("Rename Building Component", [&](CRenameLinkDlg& dialog) { Type(dialog, each.name); });
        box = NameBox(FloorViewState);
        ASSERT_NE(box, nullptr);
        ChooseIn(box, ComboRename);
        program.PumpUntilIdle();
        EXPECT_EQ(NameOf(space, GETACTIVEVYNREFERENCE(space)), each.name);
        EXPECT_EQ(frame->GetActiveDocument()->IsModified(), each.modified);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The link dialog offers "- none -" and the walls before the wall that it
// may follow: in mode 1 with the present target chosen, in mode 2 without
// it. Choosing the present target, or nothing, changes nothing.
TEST_F(RenameLink, TheLinkCandidatesAndAChoiceThatChangesNothing)
{
    const LONG west = ComponentNamed("EXTERIOR-WALL", "West wall ground");
    ASSERT_GT(west, 0);
    SETACTIVEVYNREFERENCE(west, 0, 1);
    ASSERT_EQ(VYNGETSETLINKAGE(wall, south, west), west);
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    const struct {
        int16_t mode;
        const char* title;
        std::vector<std::string> entries;
        const char* selected;
    } cases[] = {
        {1,
         "Define Component Linkage",
         {"- none -", "South wall ground", "North wall ground"},
         "South wall ground"},
        {2, "Reassign Component Linkage", {"- none -", "North wall ground"}, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mode);
        std::vector<std::string> entries;
        std::string selected;
        WhenRenameLink(each.title, [&](CRenameLinkDlg& dialog) {
            entries = EntriesOf(dialog.m_pChoiceBox);
            selected = SelectedText(dialog.m_pChoiceBox);
            EXPECT_EQ(dialog.m_lCurrentLink, south);
            EXPECT_EQ(dialog.m_pCancelButton, nullptr) << "Done alone";
        });
        EXPECT_EQ(RunRenameLinkDialog(each.mode, wall, frame), IDOK);
        program.PumpUntilIdle();
        EXPECT_EQ(entries, each.entries);
        EXPECT_EQ(selected, each.selected);
        EXPECT_EQ(VYNGETSETLINKAGE(wall, -1, west), south);
        EXPECT_FALSE(frame->GetActiveDocument()->IsModified());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }
}

// Linked through the exterior wall's name box, a wall follows the values it
// does not give itself; unlinked ("- none -") it is asked for the required
// construction it then lacks.
TEST_F(RenameLink, AWallLinkedFollowsItsTargetAndUnlinkedIsAskedForWhatItLacks)
{
    const LONG emissivity = VynKeywordIndex("EXTERIOR-WALL", "OUTSIDE-EMISS");
    const LONG construction = VynKeywordIndex("EXTERIOR-WALL", "CONSTRUCTION");
    SETACTIVEVYNREFERENCE(north, 0, 1);
    CKAPComboBox* box = NameBox(ExteriorWallState);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(SelectedText(box), "North wall ground");
    WhenRenameLink("Define Component Linkage", [](CRenameLinkDlg& dialog) {
        EXPECT_EQ(SelectedText(dialog.m_pChoiceBox), "- none -");
        Choose(dialog, "South wall ground");
    });
    ChooseIn(box, ComboEditLink);
    program.PumpUntilIdle();
    EXPECT_EQ(VYNGETSETLINKAGE(wall, -1, north), south);

    // A value the target is given passes on to the linked wall.
    float value = 0.6f;
    ASSERT_TRUE(VYNSETDATA(wall, emissivity, &value, south, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 1, 1, 1));
    ASSERT_EQ(CommitEdit(frame, 0, frame).kept, 1);
    float followed = 0;
    SHORT status = VYNRETRIEVEDATA(wall, emissivity, &followed, north, -1, -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_FLOAT_EQ(followed, 0.6f);
    EXPECT_EQ(status, 9) << "a linked value";

    // Its construction from the link alone (its own put back to the
    // required default, the target's given again): unlinked, it has none.
    float required = qenvyn::ValueRequired;
    ASSERT_TRUE(
        VYNSETDATA(wall, construction, &required, north, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1));
    LONG outerWall = VYNCOMREFTOSYMBOLINDEX(VynCommandIndex("CONSTRUCTION"),
                                            ComponentNamed("CONSTRUCTION", "Outer wall"), 0, -1, -1, -1, -1);
    ASSERT_GT(outerWall, 0);
    ASSERT_TRUE(
        VYNSETDATA(wall, construction, &outerWall, south, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1));
    ASSERT_EQ(CommitEdit(frame, 0, frame).kept, 1);
    LONG inherited = 0;
    EXPECT_EQ(VYNRETRIEVEDATA(wall, construction, &inherited, north, -1, -1, 0, -1, -1, -1, -1, 0, 2), 9);
    EXPECT_EQ(inherited, outerWall);
    std::vector<LONG> asked;
    program.WhenWindowAppears(IsRequiredValuesDialog, [&asked](HWND window) {
        auto* dialog = static_cast<CRequiredDlg*>(CWnd::FromHandlePermanent(window));
        for (int i = 0; i < dialog->m_aRowKeywords.GetSize(); ++i)
            asked.push_back(dialog->m_aRowKeywords[i]);
        dialog->OnDismiss();
    });
    box = NameBox(ExteriorWallState);
    ASSERT_NE(box, nullptr);
    WhenRenameLink("Define Component Linkage", [](CRenameLinkDlg& dialog) {
        EXPECT_EQ(SelectedText(dialog.m_pChoiceBox), "South wall ground");
        Choose(dialog, "- none -");
    });
    ChooseIn(box, ComboEditLink);
    program.PumpUntilIdle();
    EXPECT_EQ(VYNGETSETLINKAGE(wall, -1, north), 0);
    EXPECT_NE(std::find(asked.begin(), asked.end(), construction), asked.end())
        << "asked for its construction";
}

// The value that names a component being deleted is offered every other
// construction, never that one; a choice is stored at once.
TEST_F(RenameLink, AKeywordReferenceIsOfferedEveryChoiceButTheDeletedComponent)
{
    const LONG construction = VynKeywordIndex("EXTERIOR-WALL", "CONSTRUCTION");
    const LONG partition = ComponentNamed("CONSTRUCTION", "Partition");
    ASSERT_GT(partition, 0);
    std::vector<std::string> entries;
    program.WhenWindowAppears("Reassign Keyword Reference", [&](HWND window) {
        auto* dialog = static_cast<CRenameLinkDlg*>(CWnd::FromHandlePermanent(window));
        entries = EntriesOf(dialog->m_pChoiceBox);
        ChooseIn(dialog->m_pChoiceBox,
                 VYNCOMREFTOSYMBOLINDEX(VynCommandIndex("CONSTRUCTION"), partition, 0, -1, -1, -1, -1));
        dialog->PostMessage(WM_PRESSOK);
    });
    CRenameLinkDlg dialog(3, wall, construction, 0, north, frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    program.PumpUntilIdle();
    EXPECT_EQ(std::find(entries.begin(), entries.end(), "Outer wall"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Partition"), entries.end());
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), north) << "the referring wall made active";
    LONG symbol = 0;
    VYNRETRIEVEDATA(wall, construction, &symbol, north, -1, -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(symbol, VYNCOMREFTOSYMBOLINDEX(VynCommandIndex("CONSTRUCTION"), partition, 0, -1, -1, -1, -1));
}

// Edit, Invalid Components lists the broken wall by its label; a double
// click on it makes it active and goes to its module.
TEST_F(RenameLink, InvalidComponentsGoesToTheComponentDoubleClicked)
{
    VYNREFERRORFLAGRESET(north, 1);
    const uint16_t target = CommandToNavTarget(wall);
    ASSERT_GT(target, 0);
    ASSERT_NE(GETACTIVEVYNREFERENCE(wall), north);
    std::vector<std::string> listed;
    program.WhenWindowAppears("Invalid Building Components", [&](HWND window) {
        HWND list = program.FindById(window, 31101);
        ASSERT_TRUE(list);
        auto* box = dynamic_cast<CKAPElemListBox*>(CWnd::FromHandlePermanent(list));
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->GetCount(); ++i) {
            CString text;
            box->GetText(i, text);
            listed.push_back(std::string(text));
        }
        RECT item{};
        box->SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        box->ClientToScreen(&item);
        program.Click(item.left + 4, (item.top + item.bottom) / 2);
        program.Click(item.left + 4, (item.top + item.bottom) / 2);
    });
    frame->SendMessage(WM_COMMAND, ID_EDIT_INVALIDCOMPONENTS);
    program.PumpUntilIdle();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed.front().find("North wall ground"), std::string::npos) << listed.front();
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), north);
    EXPECT_EQ(CurrentModuleState, static_cast<int16_t>(target));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The first component listed is the choice at the start; a click on another
// entry makes that one the choice, with the place it is edited.
TEST_F(RenameLink, AClickInTheInvalidComponentsListChangesTheChoice)
{
    const LONG references[] = {south, north};
    CBadCompsDlg dialog(2, references, frame);
    std::vector<LONG> listed;
    LONG atOpen = 0, afterClick = 0;
    int16_t target = 0;
    program.WhenWindowAppears("Invalid Building Components", [&](HWND window) {
        CKAPElemListBox* list = CBadCompsDlg::m_pList;
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->GetCount(); ++i)
            listed.push_back(static_cast<LONG>(list->GetItemData(i)));
        atOpen = dialog.m_lReference;
        RECT item{};
        list->SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        list->ClientToScreen(&item);
        program.Click(item.left + 4, (item.top + item.bottom) / 2);
        program.WhenIdle([&, window] {
            afterClick = dialog.m_lReference;
            target = dialog.m_nNavigationId;
            ::PostMessage(window, WM_PRESSCANCEL, 0, 0);
        });
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(listed, (std::vector<LONG>{south, north}));
    EXPECT_EQ(atOpen, south) << "the first entry chosen at the start";
    EXPECT_EQ(afterClick, north);
    EXPECT_EQ(target, static_cast<int16_t>(CommandToNavTarget(wall)));
}
