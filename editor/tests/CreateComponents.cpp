// Creating components in the sample project: from scratch, as copies or
// links of a component with its children and the components its keywords
// name, as default components, and as the creations navigation offers; the
// dialogs on the way answered as a user would.
#include "apphost.h"
#include "base/inifile.h"
#include "commands/componentcommands.h"
#include "commands/navigation.h"
#include "creationanswers.h"
#include "dialogs/createdlgs.h"
#include "res/veloraids.h"
#include "screens/componenttypes.h"
#include "screens/kapspread.h"
#include "vynnames.h"

#include "keyvant/keyvant.h"
#include "kitentry.h"
#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace rc = recreation;

LONG Symbol(LONG command, LONG reference)
{
    return VYNCOMREFTOSYMBOLINDEX(command, reference, 0, 0, 0, 0, 0);
}

// Types into the Create Parameter dialog's controls: the name, the type
// (NoType: none chosen) and the value.
void TypeParameter(CCreateParamDlg& dialog, const char* name, int16_t type, const char* value)
{
    ASSERT_NE(dialog.m_pNameEdit, nullptr);
    ASSERT_NE(dialog.m_pTypeBox, nullptr);
    ASSERT_NE(dialog.m_pValueEdit, nullptr);
    dialog.m_pNameEdit->SetWindowText(name);
    dialog.m_pTypeBox->SetCurSel(type);
    dialog.m_pValueEdit->SetWindowText(value);
}

// The sample project open, with a space of its own holding two walls.
class CreateComponents : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        floor = VynCommandIndex("FLOOR");
        space = VynCommandIndex("SPACE");
        wall = VynCommandIndex("EXTERIOR-WALL");
        construction = VynCommandIndex("CONSTRUCTION");
        F = GETACTIVEVYNREFERENCE(floor);
        ASSERT_GT(F, 0);
        S = Make(space, F, "Two-wall space");
        W1 = Make(wall, S, "Two-wall A");
        W2 = Make(wall, S, "Two-wall B");
        C = Make(construction, 0, "Two-wall construction");
        for (LONG each : {W1, W2})
            Name(wall, VynKeywordIndex("EXTERIOR-WALL", "CONSTRUCTION"), each, construction, C);
        TESSARORESETMODSTRUCT();
    }
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    // The component's keyword names the other component.
    void Name(LONG command, LONG keyword, LONG reference, LONG namedCommand, LONG named)
    {
        int32_t symbol = Symbol(namedCommand, named);
        ASSERT_GT(
            VYNSETDATA(command, keyword, &symbol, reference, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1),
            0);
    }
    LONG Make(LONG command, LONG parent, const char* name)
    {
        LONG reference = VYNCREATEOBJECT(command, parent, name);
        EXPECT_GT(reference, 0) << name;
        EXPECT_EQ(INSERTVYNTREENODE(parent, command, reference, &ComponentTreeChangeCounter), 1);
        return reference;
    }
    // Answers the naming dialog, `look` seeing (and changing) the block.
    void WhenNamingDialog(std::function<void(CMultCr8NameDlg&)> look, UINT press = WM_PRESSOK)
    {
        program.WhenWindowAppears("Multiple Creation Naming", [look, press](HWND window) {
            auto* dialog = static_cast<CMultCr8NameDlg*>(CWnd::FromHandlePermanent(window));
            look(*dialog);
            dialog->PostMessage(press);
        });
    }
    // Copies (2) or links (1) the two-wall space with the relations asked for.
    std::function<void(CCreateDlg&)> CopyOfS(int16_t option, int16_t children, int16_t assignments)
    {
        return [this, option, children, assignments](CCreateDlg& dialog) {
            ChooseIn(dialog.m_pParentBox, F);
            ChooseIn(dialog.m_pOptionBox, option);
            ChooseIn(dialog.m_pExistingBox, S);
            Tick(dialog.m_pChildrenCheck, children);
            Tick(dialog.m_pAssignmentsCheck, assignments);
        };
    }
    std::vector<LONG> ChildrenOf(LONG reference)
    {
        std::vector<LONG> children;
        CVYNTreeNode* node = GETVYNNODEBYREFERENCE(reference);
        if (!node)
            return children;
        for (int i = 0; i < node->m_ChildPositions.GetSize(); ++i)
            children.push_back(GETVYNTREENODEBYPOSITION(node->m_ChildPositions[i])->m_Reference);
        return children;
    }
    // Types a name into a row's "New Component" cell of the naming grid and
    // ends the edit with Enter.
    void TypeNewName(CKAPSpread* grid, LONG row, const char* name)
    {
        grid->SetFocus();
        grid->SetActiveCell(3, row);
        program.PumpUntilIdle();
        program.TypeText(std::string(name) + "\n");
        program.PumpUntilIdle();
    }
    LONG Named(LONG command, const std::string& name)
    {
        LONG symbol = VYNSYMBOLNAMETOINDEX(name.c_str(), GETSYMBOLTYPEFROMVYNCOMMAND(command));
        return symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(command, symbol) : 0;
    }

    LONG floor = 0, space = 0, wall = 0, construction = 0;
    LONG F = 0, S = 0, W1 = 0, W2 = 0, C = 0;
};

TEST_F(CreateComponents, CopyingASpaceWithTwoWallsNamesThreeComponentsAndMakesThemUnderOneAnother)
{
    LONG spaces = GETNUMVYNCOMMANDOCCURENCES(space);
    LONG walls = GETNUMVYNCOMMANDOCCURENCES(wall);
    std::vector<std::string> names;
    WhenCreateDialog(program, "Create Space", CopyOfS(2, 1, 0));
    WhenNamingDialog([&](CMultCr8NameDlg& dialog) {
        ASSERT_EQ(dialog.m_nEntryCount, 3);
        ASSERT_EQ(dialog.m_nCreateCount, 3);
        RecreationBlock& block = *dialog.m_pEntries;
        ASSERT_EQ(block.Bytes().size(), 2u + 3u * 50u);
        // TESSARO's relations, written in place: the walls, children of S.
        for (int i : {1, 2}) {
            EXPECT_EQ(block[i].Int16(rc::bChld), 1);
            EXPECT_EQ(block[i].Int32(rc::lCom), wall);
            EXPECT_EQ(block[i].Int32(rc::LnkRf), i == 1 ? W1 : W2);
            EXPECT_EQ(block[i].Int32(rc::Key), 0);
            EXPECT_EQ(block[i].Int32(rc::Ref), S);
            EXPECT_EQ(block[i].Int32(rc::Idx), 0);
            EXPECT_EQ(block[i].Int16(rc::iLvl), 1);
        }
        for (int i = 0; i < 3; ++i)
            names.push_back(std::string(block.Name(i)));
    });
    int asked = 0;
    AnswerRequiredDialogs(program, 1, asked);
    EXPECT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 1);

    const std::vector<std::string> expected = {"Space " + std::to_string(spaces + 1),
                                               "Exterior Wall " + std::to_string(walls + 1),
                                               "Exterior Wall " + std::to_string(walls + 2)};
    EXPECT_EQ(names, expected);
    LONG copy = Named(space, expected[0]);
    ASSERT_GT(copy, 0);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), copy);
    EXPECT_EQ(GETVYNPARENTREFIDX(copy), F);
    EXPECT_EQ(ChildrenOf(copy), (std::vector<LONG>{Named(wall, expected[1]), Named(wall, expected[2])}));
    EXPECT_EQ(ChildrenOf(S), (std::vector<LONG>{W1, W2}));
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(wall), walls + 2);
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
}

// A cell of a grid as the kit holds it.
std::string CellText(CWnd* grid, LONG column, LONG row)
{
    auto read = KitEntry<spread::entry::GetValueProc>(spread::GridModule, spread::entry::GetValue);
    std::vector<char> buffer(0x8000, '\0');
    if (!read || !read(grid->GetSafeHwnd(), column, row, buffer.data()))
        return "(unreadable)";
    return buffer.data();
}

// The copy of a space with its walls and the construction both walls name:
// four components to create, one row each (the construction, which both
// walls' entries share, once), named as typed into the grid; names the grid
// refuses keep the former name in the cell and in the block.
TEST_F(CreateComponents, TheNamingGridShowsTheComponentsToCreateAndTakesTheNamesTyped)
{
    std::string type[4];
    for (auto [row, command] : {std::pair{0, space}, {1, wall}, {2, construction}, {3, wall}})
        type[row] = GetPanorixString(static_cast<int16_t>(720 + CommandComponentType(command)));
    WhenCreateDialog(program, "Create Space", CopyOfS(2, 1, 1));
    WhenNamingDialog([&](CMultCr8NameDlg& dialog) {
        CKAPSpread* grid = dialog.m_pGrid;
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetDlgCtrlID(), static_cast<int>(NamingGridId));
        EXPECT_TRUE(grid->IsWindowVisible());
        RecreationBlock& block = *dialog.m_pEntries;
        const std::vector<std::vector<std::string>> shown = {
            {"Component Type", "Existing Component", "New Component"},
            {type[0], "Two-wall space", std::string(block.Name(0))},
            {"      " + type[1], "Two-wall A", std::string(block.Name(1))},
            {"            " + type[2], "Two-wall construction", std::string(block.Name(2))},
            {"      " + type[3], "Two-wall B", std::string(block.Name(3))},
        };
        for (LONG row = 0; row <= 4; ++row)
            for (LONG column = 1; column <= 3; ++column)
                EXPECT_EQ(CellText(grid, column, row ? row : spread::HeaderIndex),
                          shown[static_cast<size_t>(row)][static_cast<size_t>(column - 1)])
                    << column << "," << row;

        const struct {
            LONG row;
            const char* name;
            const char* refusal; // null: taken
        } typed[] = {
            {1, "Copied space", nullptr},
            {2, "Copied wall A", nullptr},
            {4, "Copied wall A", "The entered name is already in use by another component being created."},
            {4, "Two-wall A", "This name is already in use, enter a unique name for the new component."},
            {4, "SPACE", "The entered name is a reserved string, enter another name for the new component."},
            {4, "  *-* ", "The new component name must contain at least one alpha-numeric character."},
            {4, "Copied wall B", nullptr},
            {3, "Copied construction", nullptr},
        };
        const int entryOfRow[] = {0, 0, 1, 2, 3};
        for (const auto& each : typed) {
            SCOPED_TRACE(each.name);
            std::string before = CellText(grid, 3, each.row);
            if (each.refusal)
                program.AnswerMessageBox(each.refusal, IDOK);
            size_t boxes = program.MessageBoxesShown().size();
            TypeNewName(grid, each.row, each.name);
            EXPECT_EQ(program.MessageBoxesShown().size(), boxes + (each.refusal ? 1 : 0));
            std::string now = each.refusal ? before : std::string(each.name);
            EXPECT_EQ(CellText(grid, 3, each.row), now);
            EXPECT_EQ(std::string(block.Name(entryOfRow[each.row])), now);
        }
        EXPECT_EQ(std::string(block.Name(4)), "") << "the shared entry is not named";
    });
    int asked = 0;
    AnswerRequiredDialogs(program, 1, asked);
    ASSERT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 1);

    LONG copy = Named(space, "Copied space");
    ASSERT_GT(copy, 0);
    EXPECT_EQ(ChildrenOf(copy),
              (std::vector<LONG>{Named(wall, "Copied wall A"), Named(wall, "Copied wall B")}));
    EXPECT_GT(Named(construction, "Copied construction"), 0);
}

// A default name already taken by a component is skipped.
TEST_F(CreateComponents, DefaultNamesSkipNamesInUse)
{
    LONG floors = GETNUMVYNCOMMANDOCCURENCES(floor);
    Make(floor, 0, ("Floor " + std::to_string(floors + 2)).c_str());
    CString name;
    EXPECT_EQ(MakeDefaultComponentName(name, floor, -1, -1), floors + 3);
    EXPECT_EQ(std::string(name), "Floor " + std::to_string(floors + 3));
    EXPECT_EQ(MakeDefaultComponentName(name, floor, 9, 1), 1) << "type and start as given";
    EXPECT_EQ(std::string(name), "Floor 1");
}

// Both walls name one construction: the two saved relations make one new
// construction, which both new walls name.
TEST_F(CreateComponents, OneComponentNamedByTwoRelationsIsCreatedOnceAndNamedByTheCopies)
{
    LONG constructionKeyword = VynKeywordIndex("EXTERIOR-WALL", "CONSTRUCTION");
    LONG constructions = GETNUMVYNCOMMANDOCCURENCES(construction);
    std::vector<std::string> names;
    WhenCreateDialog(program, "Create Space", CopyOfS(2, 1, 1));
    WhenNamingDialog([&](CMultCr8NameDlg& dialog) {
        RecreationBlock& block = *dialog.m_pEntries;
        ASSERT_EQ(dialog.m_nEntryCount, 5);
        EXPECT_EQ(dialog.m_nCreateCount, 4);
        // Wall A, its construction, wall B, its construction.
        EXPECT_EQ(block[2].Int32(rc::lCom), construction);
        EXPECT_EQ(block[2].Int32(rc::LnkRf), C);
        EXPECT_EQ(block[2].Int32(rc::Key), constructionKeyword);
        EXPECT_EQ(block[2].Int32(rc::Ref), W1);
        EXPECT_EQ(block[2].Int32(rc::Idx), 1);
        EXPECT_EQ(block[2].Int16(rc::iLvl), 2);
        EXPECT_EQ(block[2].Int16(rc::Cr8Idx), -1);
        EXPECT_EQ(block[4].Int32(rc::LnkRf), C);
        EXPECT_EQ(block[4].Int16(rc::Cr8Idx), 2);
        for (int i = 0; i < dialog.m_nEntryCount; ++i)
            names.push_back(std::string(block.Name(i)));
    });
    int asked = 0;
    AnswerRequiredDialogs(program, 1, asked);
    ASSERT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 1);
    ASSERT_EQ(names.size(), 5u);

    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(construction), constructions + 1);
    LONG newConstruction = Named(construction, names[2]);
    ASSERT_GT(newConstruction, 0);
    for (int i : {1, 3}) {
        int32_t named = 0;
        LONG copy = Named(wall, names[static_cast<size_t>(i)]);
        ASSERT_GT(copy, 0);
        VYNRETRIEVEDATA(wall, constructionKeyword, &named, copy, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        EXPECT_EQ(named, Symbol(construction, newConstruction)) << names[static_cast<size_t>(i)];
    }
}

// A floor whose first space has an interior wall next to its second space:
// the second space is met first as the wall's neighbour, with its own wall
// under it, and only then as a child of the floor. Its copy is made before
// the copy of its wall, which goes under it.
TEST_F(CreateComponents, ACopiedChildIsMadeBeforeTheChildrenThatHangOnIt)
{
    LONG interior = VynCommandIndex("INTERIOR-WALL");
    LONG floor2 = Make(floor, 0, "Two-space floor");
    LONG first = Make(space, floor2, "Two-space first");
    LONG second = Make(space, floor2, "Two-space second");
    LONG between = Make(interior, first, "Two-space between");
    Name(interior, VynKeywordIndex("INTERIOR-WALL", "NEXT-TO"), between, space, second);
    LONG outside = Make(wall, second, "Two-space outside");
    TESSARORESETMODSTRUCT();

    std::vector<std::string> names;
    WhenCreateDialog(program, "Create Floor", [&](CCreateDlg& dialog) {
        ChooseIn(dialog.m_pOptionBox, 2);
        ChooseIn(dialog.m_pExistingBox, floor2);
        Tick(dialog.m_pChildrenCheck, 1);
        Tick(dialog.m_pAssignmentsCheck, 1);
    });
    WhenNamingDialog([&](CMultCr8NameDlg& dialog) {
        // The floor, the first space, its wall, the second space as the
        // wall's neighbour, its wall, the second space as a child.
        ASSERT_EQ(dialog.m_nEntryCount, 6);
        EXPECT_EQ(dialog.m_pEntries->operator[](3).Int16(rc::Cr8Idx), 5);
        for (int i = 0; i < dialog.m_nEntryCount; ++i)
            names.push_back(std::string(dialog.m_pEntries->Name(i)));
    });
    EXPECT_EQ(::CreateComponents(floor, frame, 0, 0, 0, frame), 1);
    ASSERT_EQ(names.size(), 6u);

    EXPECT_EQ(ChildrenOf(second), (std::vector<LONG>{outside})) << "the source keeps its own walls";
    LONG copy = Named(floor, names[0]);
    LONG secondCopy = Named(space, names[5]);
    ASSERT_GT(copy, 0);
    EXPECT_EQ(ChildrenOf(copy), (std::vector<LONG>{Named(space, names[1]), secondCopy}));
    EXPECT_EQ(ChildrenOf(secondCopy), (std::vector<LONG>{Named(wall, names[4])}));
    int32_t neighbour = 0;
    VYNRETRIEVEDATA(interior, VynKeywordIndex("INTERIOR-WALL", "NEXT-TO"), &neighbour,
                    Named(interior, names[2]), 0, -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(neighbour, Symbol(space, secondCopy));
}

TEST_F(CreateComponents, ALinkLeavesEveryNewComponentLinkedToItsSource)
{
    std::vector<std::string> names;
    WhenCreateDialog(program, "Create Space", CopyOfS(1, 1, 0));
    WhenNamingDialog([&](CMultCr8NameDlg& dialog) {
        for (int i = 0; i < 3; ++i)
            names.push_back(std::string(dialog.m_pEntries->Name(i)));
    });
    int asked = 0;
    AnswerRequiredDialogs(program, 1, asked);
    ASSERT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 1);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(VYNGETSETLINKAGE(space, -1, Named(space, names[0])), S);
    EXPECT_EQ(VYNGETSETLINKAGE(wall, -1, Named(wall, names[1])), W1);
    EXPECT_EQ(VYNGETSETLINKAGE(wall, -1, Named(wall, names[2])), W2);
}

// The sample's day schedules: a copy takes the hourly values of its source.
TEST_F(CreateComponents, ACopiedDayScheduleTakesItsSourcesValues)
{
    LONG day = VynCommandIndex("DAY-SCHEDULE");
    LONG values = VynKeywordIndex("DAY-SCHEDULE", "VALUES");
    ASSERT_GT(CREATEVYNREFERENCELIST(day, -1), 0);
    LONG source = GETVYNREFERENCEINLIST(0);
    DELETEVYNREFERENCELIST();
    WhenCreateDialog(program, "Create Day Schedule", [source](CCreateDlg& dialog) {
        TypeName(dialog, "Copied day");
        ChooseIn(dialog.m_pOptionBox, 2);
        ChooseIn(dialog.m_pExistingBox, source);
    });
    EXPECT_EQ(::CreateComponents(day, frame, 0, 0, 0, frame), 1);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    LONG copy = Named(day, "Copied day");
    ASSERT_GT(copy, 0);
    for (int hour = 0; hour < 24; ++hour) {
        float wanted = -1.0f, got = -2.0f;
        VYNRETRIEVEDATA(day, values, &wanted, source, hour, -1, 0, -1, -1, -1, -1, 0, 2);
        VYNRETRIEVEDATA(day, values, &got, copy, hour, -1, 0, -1, -1, -1, -1, 0, 2);
        EXPECT_EQ(got, wanted) << hour;
    }
}

// The second wall's name is refused by the data library: the creation stops
// there and keeps the space and the first wall, each a copy of its source.
TEST_F(CreateComponents, AFailedCreationStopsAndKeepsWhatWasMade)
{
    LONG walls = GETNUMVYNCOMMANDOCCURENCES(wall);
    std::string spaceName;
    WhenCreateDialog(program, "Create Space", CopyOfS(2, 1, 0));
    WhenNamingDialog([&](CMultCr8NameDlg& dialog) {
        spaceName = dialog.m_pEntries->Name(0);
        dialog.m_pEntries->SetName(2, "A name far longer than thirty-two characters");
    });
    int asked = 0;
    AnswerRequiredDialogs(program, 1, asked);
    EXPECT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 0);
    LONG copy = Named(space, spaceName);
    ASSERT_GT(copy, 0);
    ASSERT_EQ(ChildrenOf(copy).size(), 1u);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(wall), walls + 1);
    int32_t named = 0;
    VYNRETRIEVEDATA(wall, VynKeywordIndex("EXTERIOR-WALL", "CONSTRUCTION"), &named, ChildrenOf(copy)[0], 0,
                    -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(named, Symbol(construction, C)) << "copied from the first wall";
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
}

TEST_F(CreateComponents, CancellingTheNamingCreatesNothing)
{
    LONG spaces = GETNUMVYNCOMMANDOCCURENCES(space);
    WhenCreateDialog(program, "Create Space", CopyOfS(2, 1, 0));
    WhenNamingDialog([](CMultCr8NameDlg&) {}, WM_PRESSCANCEL);
    EXPECT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 0);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), spaces);
}

// The Create Component dialog keeps itself open for a name it refuses.
TEST_F(CreateComponents, TheCreateDialogRefusesBadNamesAndAMissingParent)
{
    const struct {
        const char* name;
        LONG parent;
        const char* message;
    } cases[] = {
        {"", 1, "You must enter a name in the name field before selecting OK."},
        {"Open office ground", 1,
         "This name is already in use, enter a unique name for the component being created."},
        {"   ", 1, "The entered name must contain at least one alpha-numeric character."},
        {"FLOOR", 1,
         "The entered name is a reserved string, enter a new name for the component being created."},
        {"Fresh space", 0, "Invalid parent component."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.message);
        LONG spaces = GETNUMVYNCOMMANDOCCURENCES(space);
        program.AnswerMessageBox(each.message, IDOK);
        program.WhenWindowAppears("Create Space", [&](HWND window) {
            auto* dialog = static_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window));
            TypeName(*dialog, each.name);
            if (each.parent)
                ChooseIn(dialog->m_pParentBox, F);
            else
                dialog->m_pParentBox->SetCurSel(-1);
            dialog->SendMessage(WM_PRESSOK);
            dialog->PostMessage(WM_PRESSCANCEL);
        });
        EXPECT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 0);
        EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), spaces);
    }
}

// A chiller needs a circulation loop: with the sample's plant taken away,
// the dialog says so and closes as cancelled.
TEST_F(CreateComponents, TheCreateDialogRefusesATypeWhoseRequiredComponentIsMissing)
{
    ASSERT_TRUE(DeleteSamplePlant());
    LONG chiller = VynCommandIndex("CHILLER");
    LONG chillers = GETNUMVYNCOMMANDOCCURENCES(chiller);
    program.AnswerMessageBox("A building component of type Circulation Loop must be created before the "
                             "creation of this Chiller.",
                             IDOK);
    WhenCreateDialog(program, "Create Chiller", [](CCreateDlg& dialog) {
        ChooseIn(dialog.m_pTypeBox, VYNSYMBOLNAMETOINDEX("SCROLL", 107));
    });
    EXPECT_EQ(::CreateComponents(chiller, frame, 0, 0, 0, frame), 0);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(chiller), chillers);
}

// A space has required schedules: they are asked for once it exists, and
// again when it is re-evaluated, as the prompt left them unset.
TEST_F(CreateComponents, FromScratchTheNewComponentIsMadeUnderItsParentAndItsRequiredKeywordsAsked)
{
    WhenCreateDialog(program, "Create Space", [this](CCreateDlg& dialog) {
        TypeName(dialog, "Fresh space");
        ChooseIn(dialog.m_pParentBox, F);
    });
    int asked = 0;
    AnswerRequiredDialogs(program, 2, asked);
    ASSERT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 1);
    EXPECT_EQ(asked, 2);
    LONG fresh = Named(space, "Fresh space");
    ASSERT_GT(fresh, 0);
    EXPECT_EQ(GETVYNPARENTREFIDX(fresh), F);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), fresh);
    EXPECT_TRUE(ChildrenOf(fresh).empty());
}

// The Edit menu's Create Component: enabled with a model, it asks for the
// type, opens the dialog and moves to where the new component is edited.
TEST_F(CreateComponents, TheEditCommandAsksForTheTypeAndGoesToTheNewComponentAndIsEnabledOnlyWithAModel)
{
    CMenu* edit = frame->GetMenu()->GetSubMenu(1);
    frame->SendMessage(WM_INITMENUPOPUP, edit->m_hMenu.value(), MAKELPARAM(1, FALSE));
    EXPECT_FALSE(edit->GetMenuState(ID_EDIT_CREATECOMPONENT, MF_BYCOMMAND) & MF_GRAYED);

    program.WhenWindowAppears("#32770", [this](HWND window) {
        auto* chooser = dynamic_cast<CObjectTypeDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->m_nMode, 0);
        ChooseIn(chooser->m_pTypeBox, floor);
        chooser->PostMessage(WM_PRESSOK);
    });
    WhenCreateDialog(program, "Create Floor", [](CCreateDlg& dialog) { TypeName(dialog, "Third floor"); });
    frame->SendMessage(WM_COMMAND, ID_EDIT_CREATECOMPONENT);
    program.PumpUntilIdle();
    EXPECT_GT(Named(floor, "Third floor"), 0);
    ASSERT_GT(CommandToNavTarget(floor), 0);
    EXPECT_EQ(CurrentModuleState, static_cast<int16_t>(CommandToNavTarget(floor)));

    // Without a model: disabled.
    ASSERT_EQ(TESSAROINITIALIZE(), 1);
    ASSERT_EQ(GETVYNVALID(), 0);
    frame->SendMessage(WM_INITMENUPOPUP, edit->m_hMenu.value(), MAKELPARAM(1, FALSE));
    EXPECT_TRUE(edit->GetMenuState(ID_EDIT_CREATECOMPONENT, MF_BYCOMMAND) & MF_GRAYED);
}

// In the type chooser, as in any dialog's list: Enter on the closed type
// list presses OK, the type it shows taken, and Escape Cancel; F4 drops the
// list and Enter on the dropped list closes it, choosing, and leaves the
// chooser open.
TEST_F(CreateComponents, EnterOnTheChoosersClosedTypeListPressesOk)
{
    bool droppedByF4 = false, closedByEnter = false, chooserStayed = false, created = false;
    program.WhenWindowAppears("#32770", [&](HWND window) {
        auto* chooser = dynamic_cast<CObjectTypeDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(chooser, nullptr);
        auto* types = chooser->m_pTypeBox;
        ChooseIn(types, floor);
        ASSERT_EQ(GetFocus(), types->m_hWnd);
        program.Key(VK_F4);
        program.WhenIdle([&, window, types] {
            droppedByF4 = types->GetDroppedState() != 0;
            program.Key(VK_RETURN);
            program.WhenIdle([&, window, types] {
                closedByEnter = types->GetDroppedState() == 0;
                chooserStayed = ::IsWindow(window) && ::IsWindowVisible(window);
                program.Key(VK_RETURN);
            });
        });
    });
    program.WhenWindowAppears("Create Floor", [&](HWND window) {
        created = true;
        PostMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_EDIT_CREATECOMPONENT);
    program.PumpUntilIdle();
    EXPECT_TRUE(droppedByF4);
    EXPECT_TRUE(closedByEnter);
    EXPECT_TRUE(chooserStayed);
    EXPECT_TRUE(created) << "Enter on the closed list pressed OK: the floor's Create dialog came";

    // Escape on the closed list is the chooser's Cancel: it ends, and no
    // Create dialog follows.
    HWND second{};
    program.WhenWindowAppears("#32770", [&](HWND window) {
        second = window;
        program.Key(VK_ESCAPE);
    });
    frame->SendMessage(WM_COMMAND, ID_EDIT_CREATECOMPONENT);
    program.PumpUntilIdle();
    EXPECT_TRUE(second && !::IsWindow(second));
}

TEST_F(CreateComponents, ADefaultComponentIsNamedAfterItsCommandAndAsksForItsRequiredValues)
{
    LONG pump = VynCommandIndex("PUMP");
    int asked = 0;
    AnswerRequiredDialogs(program, 1, asked);
    EXPECT_EQ(CreateDefaultComponent(pump, frame, frame), 1);
    EXPECT_EQ(asked, 1);
    LONG made = Named(pump, "Default PUMP");
    ASSERT_GT(made, 0);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(pump), made);
    EXPECT_EQ(CreateDefaultComponent(0, frame, frame), 0);
}

// With ConfirmExistence 1, OK in the prompt creates what a target lacks in
// list order (the sample's plant taken away): the meters (a section) by default, then the pump through the
// Create Component dialog.
TEST_F(CreateComponents, OkInTheNavigationPromptCreatesTheMissingItemsInListOrderUntilOneIsCancelled)
{
    ASSERT_TRUE(DeleteSamplePlant());
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    LONG meters = VynCommandIndex("MASTER-METERS");
    LONG pump = VynCommandIndex("PUMP");
    ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(meters), 0);
    ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(pump), 0);
    program.AnswerMessageBox("In order to navigate", IDOK);
    LONG metersWhenAsked = -1;
    WhenCreateDialog(program, "Create Pump", [&](CCreateDlg& dialog) {
        metersWhenAsked = GETNUMVYNCOMMANDOCCURENCES(meters);
        TypeName(dialog, "Loop pump");
    });
    // The pump's required head: asked for, and again on its re-evaluation.
    int asked = 0;
    AnswerRequiredDialogs(program, 2, asked);
    uint16_t target = 2500;
    EXPECT_TRUE(EnsureModuleComponents(target, nullptr, TRUE, frame));
    EXPECT_EQ(metersWhenAsked, 1);
    EXPECT_GT(Named(meters, "Default MASTER-METERS"), 0);
    EXPECT_GT(Named(pump, "Loop pump"), 0);

    // Nothing is missing any more: no prompt.
    EXPECT_TRUE(EnsureModuleComponents(target, nullptr, TRUE, frame));

    // A creation cancelled refuses the navigation: here the dialog's own
    // refusal of a type not implemented yet.
    LONG factor = VynCommandIndex("WEIGHTING-FACTOR");
    ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(factor), 0);
    program.AnswerMessageBox("In order to navigate", IDOK);
    program.AnswerMessageBox("Building components of this type are not yet implemented.", IDOK);
    target = 2513;
    EXPECT_FALSE(EnsureModuleComponents(target, nullptr, TRUE, frame));
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(factor), 0);
}

// A library entry chosen in the dialog: the new component takes the entry's
// values and is linked to it.
TEST_F(CreateComponents, AChosenLibraryEntryIsLoadedIntoTheNewComponentAndLinked)
{
    LONG material = VynCommandIndex("MATERIAL");
    const CVYNLibrary* defaults = PXGETLIBRARY(0, 0);
    ASSERT_NE(defaults, nullptr);
    int16_t position = -1;
    for (int i = 0; i < defaults->m_entries.GetSize(); ++i)
        if (defaults->m_entries.GetAt(i)->m_strUName == "Brick, common 100mm")
            position = static_cast<int16_t>(i);
    ASSERT_GE(position, 0);
    WhenCreateDialog(program, "Create Material", [position](CCreateDlg& dialog) {
        dialog.m_nLibraryPosition = 0;
        dialog.m_lLibraryEntryValue = 0;
        dialog.m_nLibraryEntryPosition = position;
        dialog.m_nLibraryCategoryPosition = 0;
        dialog.m_strLibraryEntryName = "Brick, common 100mm";
        TypeName(dialog, "Facing brick 2");
    });
    ASSERT_EQ(::CreateComponents(material, frame, 0, 0, 0, frame), 1);
    LONG brick = Named(material, "Facing brick 2");
    ASSERT_GT(brick, 0);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(material), brick);
    EXPECT_GT(VYNGETLIBLINKINDEX(material, brick), 0);
    float thickness = -1.0f;
    VYNRETRIEVEDATA(material, VynKeywordIndex("MATERIAL", "THICKNESS"), &thickness, brick, 0, -1, 0, -1, -1,
                    -1, -1, 0, 2);
    EXPECT_FLOAT_EQ(thickness, 100.0f);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// A parameter is made by its own dialog, which refuses what it cannot store.
TEST_F(CreateComponents, AParameterIsCreatedByItsDialogOnceItsNameTypeAndValueHold)
{
    const struct {
        const char* name;
        int16_t type;
        const char* value;
        const char* refusal; // null: created
    } cases[] = {
        {"", CCreateParamDlg::NumericValue, "1",
         "You must enter a name in the name field before selecting OK."},
        {"Storey height", CCreateParamDlg::NumericValue, "1",
         "This name is already in use, enter a unique name for the parameter."},
        {"Glazing ratio", CCreateParamDlg::NoType, "1", "Invalid or no parameter type defined."},
        {"Glazing ratio", CCreateParamDlg::NumericValue, "", "Invalid or no parameter value defined."},
        {"Glazing ratio", CCreateParamDlg::NumericValue, "1,5", "Invalid numeric value entered."},
        {"Glazing ratio", CCreateParamDlg::ExistingSymbol, "NO-SUCH-SYMBOL",
         "Undefined symbol entered for parameter value."},
        // The input file could not hold the quotes: refused, not dropped.
        {"Glazing ratio", CCreateParamDlg::NewSymbol, "\"quoted\"", "The parameter could not be created."},
        {"Glazing ratio", CCreateParamDlg::NumericValue, "1.5e-1", nullptr},
        {"Roof finish", CCreateParamDlg::NewSymbol, "GRAVEL", nullptr},
    };
    LONG parameter = VynCommandIndex("PARAMETER");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name + std::string(" ") + each.value);
        LONG before = GETNUMVYNCOMMANDOCCURENCES(parameter);
        if (each.refusal)
            program.AnswerMessageBox(each.refusal, IDOK);
        program.WhenWindowAppears("Create Parameter", [&each](HWND window) {
            auto* dialog = static_cast<CCreateParamDlg*>(CWnd::FromHandlePermanent(window));
            TypeParameter(*dialog, each.name, each.type, each.value);
            dialog->SendMessage(WM_PRESSOK);
            if (each.refusal)
                dialog->PostMessage(WM_PRESSCANCEL);
        });
        size_t boxes = program.MessageBoxesShown().size();
        EXPECT_EQ(::CreateComponents(parameter, frame, 0, 0, 0, frame), 0) << "the dialog creates it";
        EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(parameter), before + (each.refusal ? 0 : 1));
        ASSERT_EQ(program.MessageBoxesShown().size(), boxes + (each.refusal ? 1 : 0));
        if (each.refusal) {
            EXPECT_EQ(program.MessageBoxesShown().back().text, each.refusal);
        }
        if (!each.refusal) {
            EXPECT_GT(VYNPARAMETERNAMETOINDEX(each.name), 0);
        }
    }
    float value = 0.0f;
    EXPECT_EQ(VYNRETRIEVEDATA(parameter, 20011, &value, VYNPARAMETERNAMETOINDEX("Glazing ratio"), 0, -1, 0,
                              -1, -1, -1, -1, 0, 2),
              5);
    EXPECT_FLOAT_EQ(value, 0.15f) << "the typed value, as a number";
}

// The name offered counts on past names that parameters carry already, so
// OK takes it; the dialog shows its controls and leaves the type unchosen.
TEST_F(CreateComponents, TheCreateParameterDialogOffersAFreeNameAndCreatesTheParameterTyped)
{
    LONG parameter = VynCommandIndex("PARAMETER");
    LONG count = GETNUMVYNCOMMANDOCCURENCES(parameter);
    std::string prefix = GetPanorixString(810);
    std::string taken = prefix + " " + std::to_string(count + 2);
    LONG counter = 0;
    ASSERT_GT(VYNCREATEPARAMETER(taken.c_str(), 1, "1", &counter), 0);
    std::string offered;
    program.WhenWindowAppears("Create Parameter", [&](HWND window) {
        auto* dialog = static_cast<CCreateParamDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(dialog->m_pNameEdit, nullptr);
        ASSERT_NE(dialog->m_pTypeBox, nullptr);
        ASSERT_NE(dialog->m_pValueEdit, nullptr);
        CString text;
        dialog->m_pNameEdit->GetWindowText(text);
        offered = text;
        EXPECT_EQ(Entries(dialog->m_pTypeBox),
                  (std::vector<ListEntry>{{"Numeric Value", 0}, {"Existing Symbol", 0}, {"New Symbol", 0}}));
        EXPECT_EQ(dialog->m_pTypeBox->GetCurSel(), -1);
        for (int id : {31619, 31620, 31621, IDOK, IDCANCEL})
            EXPECT_NE(dialog->GetDlgItem(id), nullptr) << id;
        dialog->m_pTypeBox->SetCurSel(CCreateParamDlg::NumericValue);
        dialog->m_pValueEdit->SetWindowText("2.5");
        dialog->SendMessage(WM_PRESSOK);
    });
    EXPECT_EQ(::CreateComponents(parameter, frame, 0, 0, 0, frame), 0);
    EXPECT_EQ(offered, prefix + " " + std::to_string(count + 3));
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    float value = 0.0f;
    VYNRETRIEVEDATA(parameter, 20011, &value, VYNPARAMETERNAMETOINDEX(offered.c_str()), 0, -1, 0, -1, -1, -1,
                    -1, 0, 2);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

// A type at its instance limit is refused as the dialog is first shown,
// and the dialog cancels itself.
TEST_F(CreateComponents, ATypeAtItsLimitIsRefusedWhenTheDialogIsShown)
{
    LONG runPeriod = VynCommandIndex("RUN-PERIOD");
    ASSERT_LT(VYNCANCREATEANOTHER(runPeriod), 0);
    program.AnswerMessageBox("The maximum number of components of this type (1) are already defined.  Cannot "
                             "create any more components of this type until one or more is deleted.",
                             IDOK);
    EXPECT_EQ(::CreateComponents(runPeriod, frame, 0, 0, 0, frame), 0);
}

} // namespace
