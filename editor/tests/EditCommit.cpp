// An edit of the sample project on its way through the edit commit: kept
// or rolled back, confirmed, its required values asked for, and what its
// modifications tell the views, dialogs and bars.
#include "commands/editcommit.h"
#include "apphost.h"
#include "base/inifile.h"
#include "dialogs/dialogservices.h"
#include "plan/geometrystate.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/screenservices.h"

#include "keyvant/keyvant.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

LONG CommandIndex(const char* name)
{
    VynInfo info;
    info.commandName = name;
    return GETVYNINFO(&info, 0) ? info.command : 0;
}

LONG KeywordIndex(const char* command, const char* keyword)
{
    VynInfo info;
    info.commandName = command;
    info.keywordName = keyword;
    return GETVYNINFO(&info, 0) ? info.keyword : 0;
}

// A screen-defined dialog that records the editor's messages it receives.
class CRecordingDlg : public CKAPDlg {
public:
    CRecordingDlg() : CKAPDlg(CKAPDlg::Modeless, 31999, 31999, nullptr) {}
    std::vector<UINT> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_GETNAVBARFLAGS && message <= WM_REEVALUATE)
            messages.push_back(message);
        return CKAPDlg::WindowProc(message, wParam, lParam);
    }
};

// The sample project open in the editor.
class EditCommit : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        space = CommandIndex("SPACE");
        height = KeywordIndex("SPACE", "HEIGHT");
        width = KeywordIndex("SPACE", "WIDTH");
        ASSERT_GT(height, 0);
        TESSARORESETMODSTRUCT();
    }
    void TearDown() override
    {
        // The edits are the test's: the project is not saved on the way out.
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    SHORT StoreNumber(LONG command, LONG keyword, float value, LONG reference = 0)
    {
        return VYNSETDATA(command, keyword, &value, reference, 0, 0, EditTrackingOn, -1, 0, 0, 0, 0, 0, 0, 0,
                          0, 0, 1, 1);
    }
    float Number(LONG command, LONG keyword, LONG reference = 0)
    {
        float value = -1.0f;
        VYNRETRIEVEDATA(command, keyword, &value, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }
    BOOL DocumentModified() { return frame->GetActiveDocument()->IsModified(); }
    // The next idle closes the CKAPDlg of the id that is open then, with
    // `press` (0: without OK or Cancel), counting it in `seen`.
    void CloseDialogWhenIdle(int16_t screenId, UINT press, int& seen)
    {
        program.WhenIdle([this, screenId, press, &seen] {
            CWnd* active = CWnd::FromHandlePermanent(GetActiveWindow());
            if (active && active->IsKindOf(RUNTIME_CLASS(CKAPDlg)) &&
                static_cast<CKAPDlg*>(active)->m_nScreenId == screenId) {
                ++seen;
                if (press)
                    active->PostMessage(press);
                else
                    static_cast<CKAPDlg*>(active)->OnDismiss();
            }
        });
    }

    LONG space = 0;
    LONG height = 0;
    LONG width = 0;
};

TEST_F(EditCommit, AValidValueIsKeptAndMarksTheProjectModified)
{
    ASSERT_EQ(StoreNumber(space, height, 4.5f), 5);
    EXPECT_EQ(CommitEdit(nullptr, 1, frame).kept, 1);
    EXPECT_FLOAT_EQ(Number(space, height), 4.5f);
    EXPECT_TRUE(DocumentModified());
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// Only a change changes the project: an edit that stores the value already
// there, an evaluation that gives the same values or a reset of a value
// already at its default leaves it as it was.
TEST_F(EditCommit, AnEditThatChangesNoValueLeavesTheProjectUnchanged)
{
    ASSERT_EQ(StoreNumber(space, height, 4.5f), 5);
    ASSERT_EQ(CommitEdit(nullptr, 1, frame).kept, 1);
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);

    ASSERT_EQ(StoreNumber(space, height, 4.5f), 5);
    EXPECT_EQ(CommitEdit(nullptr, 1, frame).kept, 1);
    EXPECT_FALSE(DocumentModified()) << "the same value again";
    program.AnswerMessageBox("Component has no errors.", IDOK);
    CheckComponent(space, -1, frame);
    EXPECT_FALSE(DocumentModified()) << "evaluated again";

    ResetKeywordValue(space, height, -1, -1, nullptr, 0, frame);
    EXPECT_TRUE(DocumentModified()) << "back to its default";
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    ResetKeywordValue(space, height, -1, -1, nullptr, 0, frame);
    EXPECT_FALSE(DocumentModified()) << "at its default already";

    ASSERT_EQ(StoreNumber(space, height, 5.0f), 5);
    EXPECT_EQ(CommitEdit(nullptr, 1, frame).kept, 1);
    EXPECT_TRUE(DocumentModified());
}

// The commit says what it did, on the dialogs' road and the controls' alike:
// kept or rolled back, and whether the model is other than it was.
TEST_F(EditCommit, TheCommitSaysWhetherItKeptTheEditAndWhetherTheModelChanged)
{
    ASSERT_EQ(StoreNumber(space, height, 4.5f), 5);
    ASSERT_TRUE(CommitEdit(nullptr, 1, frame));
    const struct {
        const char* name;
        float value;
        bool control;
        int16_t kept;
        BOOL changed;
    } cases[] = {
        {"the same value again", 4.5f, false, 1, FALSE},
        {"the same value from a control", 4.5f, true, 1, FALSE},
        {"another value", 5.0f, false, 1, TRUE},
        {"another value from a control", 5.5f, true, 1, TRUE},
        {"a value outside its limits", 500.0f, false, 0, FALSE},
        {"a value outside its limits from a control", 500.0f, true, 0, FALSE},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (!each.kept)
            program.AnswerMessageBox("reset to its previous value", IDOK);
        StoreNumber(space, height, each.value);
        EditCommitResult result =
            each.control ? CommitControlEdit(nullptr, 1) : CommitEdit(nullptr, 1, frame);
        EXPECT_EQ(result.kept, each.kept);
        EXPECT_EQ(result.changed, each.changed);
    }
}

TEST_F(EditCommit, AValueOutsideItsLimitsShowsItsErrorAndIsRolledBack)
{
    float before = Number(space, height);
    StoreNumber(space, height, 500.0f);
    program.AnswerMessageBox("reset to its previous value", IDOK);
    EXPECT_EQ(CommitEdit(nullptr, 1, frame).kept, 0);

    EXPECT_FLOAT_EQ(Number(space, height), before);
    EXPECT_FALSE(DocumentModified());
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    const std::string text = program.MessageBoxesShown()[0].text;
    const std::string lead =
        "The data just modified is being reset to its previous value due to the following 1 "
        "error(s):\n\nSpace 'Open office ground' HEIGHT:  "; // the component type's name
    EXPECT_EQ(text.substr(0, lead.size()), lead) << text;
    EXPECT_EQ(text.back(), '\n');
}

// Asked only with the option set, tracking on, the confirm flag given and
// more than one modification; Cancel rolls every one back.
TEST_F(EditCommit, TheConfirmationIsAskedForSeveralModificationsOnlyAndCancelRollsBack)
{
    ASSERT_TRUE(WriteIniInt("options", "ConfirmMods", 1));
    float heightBefore = Number(space, height);
    float widthBefore = Number(space, width);

    StoreNumber(space, height, 4.0f);
    EXPECT_EQ(CommitEdit(nullptr, 1, frame).kept, 1) << "one modification: no confirmation";

    StoreNumber(space, height, 4.2f);
    StoreNumber(space, width, 9.0f);
    EXPECT_EQ(CommitEdit(nullptr, 0, frame).kept, 1) << "without the confirm flag";

    heightBefore = Number(space, height);
    widthBefore = Number(space, width);
    StoreNumber(space, height, 5.0f);
    StoreNumber(space, width, 11.0f);
    int seen = 0;
    CloseDialogWhenIdle(31618, WM_PRESSCANCEL, seen);
    EXPECT_EQ(CommitEdit(nullptr, 1, frame).kept, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_FLOAT_EQ(Number(space, height), heightBefore);
    EXPECT_FLOAT_EQ(Number(space, width), widthBefore);

    StoreNumber(space, height, 5.0f);
    StoreNumber(space, width, 11.0f);
    CloseDialogWhenIdle(31618, WM_PRESSOK, seen);
    EXPECT_EQ(CommitEdit(nullptr, 1, frame).kept, 1);
    EXPECT_EQ(seen, 2);
    EXPECT_FLOAT_EQ(Number(space, width), 11.0f);
}

// A reset to a default that is required leaves the component needing a
// value: it is asked for once, and the reset is kept.
TEST_F(EditCommit, AResetThatLeavesAValueRequiredAsksForThatComponentOnce)
{
    LONG runPeriod = CommandIndex("RUN-PERIOD");
    LONG beginYear = KeywordIndex("RUN-PERIOD", "BEGIN-YEAR");
    ASSERT_GT(beginYear, 0);
    int seen = 0;
    CloseDialogWhenIdle(31645, 0, seen);
    ResetKeywordValue(runPeriod, beginYear, -1, 0, nullptr, 0, frame);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Number(runPeriod, beginYear), qenvyn::ValueRequired);
    EXPECT_EQ(RequiredPromptDepth, 0);
    EXPECT_EQ(EditTrackingOn, 1);
    EXPECT_EQ(ReevaluatingComponents, 0);
    EXPECT_TRUE(DocumentModified());
}

TEST_F(EditCommit, ReevaluatingNoComponentDoesNothing)
{
    EXPECT_EQ(ReevaluateComponents(nullptr, 0, frame), 0);
}

// Which modifications change what: (command, keyword) through the
// installation's lists of geometry, structure, diagram and plant keywords.
TEST_F(EditCommit, ModificationsAreClassifiedByTheKeywordLists)
{
    struct Case {
        const char* command;
        const char* keyword;
        int32_t setting; // a project setting's id when there is no command
        bool rebuild, diagram, plant;
    };
    const Case cases[] = {
        {"SPACE", "WIDTH", 0, true, true, false},         // geometry and diagram
        {"SPACE", "ZONE-TYPE", 0, true, true, false},     // structure and diagram
        {"CHILLER", "CHW-LOOP", 0, false, false, true},   // plant only
        {"SPACE", "AREA/PERSON", 0, false, false, false}, // nothing listed
        {nullptr, nullptr, 301, true, false, false},      // a diagram setting: structure
        {nullptr, nullptr, 21, false, false, false},      // another setting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command ? std::string(c.command) + " " + c.keyword : std::to_string(c.setting));
        auto* owner = new CRecordingDlg;
        DiagramDataChanged = PlantDataChanged = 0;
        TESSARORESETMODSTRUCT();
        LONG command = c.command ? CommandIndex(c.command) : 0;
        LONG keyword = c.command ? KeywordIndex(c.command, c.keyword) : c.setting;
        ASSERT_TRUE(!c.command || keyword > 0);
        TESSAROADDVYNMOD(command, keyword, -1, 0, 0, 0);
        ApplyModifications(nullptr, owner, 0, 0, frame);
        program.PumpUntilIdle();

        std::vector<UINT> expected{WM_DATACHANGED};
        if (c.rebuild)
            expected = {WM_REFRESHALL, WM_RELOADGRIDS, WM_DATACHANGED, WM_REBUILDSCREEN};
        EXPECT_EQ(owner->messages, expected);
        EXPECT_EQ(DiagramDataChanged, c.diagram);
        EXPECT_EQ(PlantDataChanged, c.plant);
        owner->DestroyWindow();
        program.PumpUntilIdle();
    }
}

// The control that made the edit: a grid's owner reloads its grids, a
// drawing's rebuilds; the force flag acts with an empty list.
TEST_F(EditCommit, TheEditingControlAndTheForceFlagDecideTheRest)
{
    struct Case {
        int controlId;
        int16_t force;
        std::vector<UINT> expected;
    };
    const std::vector<UINT> rebuilt{WM_REFRESHALL, WM_RELOADGRIDS, WM_DATACHANGED, WM_REBUILDSCREEN};
    const Case cases[] = {
        {11500, 0, {WM_DATACHANGED, WM_RELOADGRIDS}},
        {11999, 0, {WM_DATACHANGED, WM_RELOADGRIDS}},
        {19000, 0, rebuilt},
        {28999, 0, rebuilt},
        {29000, 0, {WM_DATACHANGED}},
        {0, 1, rebuilt},
    };
    LONG areaPerPerson = KeywordIndex("SPACE", "AREA/PERSON");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlId);
        auto* owner = new CRecordingDlg;
        CWnd control;
        ASSERT_TRUE(control.Create("static", "", WS_CHILD, CRect(0, 0, 1, 1), owner, c.controlId));
        TESSARORESETMODSTRUCT();
        if (!c.force)
            TESSAROADDVYNMOD(space, areaPerPerson, -1, 0, 0, 0);
        SkipLocateRebuild = 1;
        ApplyModifications(&control, owner, 0, c.force, frame);
        program.PumpUntilIdle();
        EXPECT_EQ(owner->messages, c.expected);
        EXPECT_EQ(SkipLocateRebuild, c.expected == rebuilt ? 0 : 1)
            << "a rebuild reaches the locate screen too";
        control.DestroyWindow();
        owner->DestroyWindow();
        program.PumpUntilIdle();
    }
}

TEST_F(EditCommit, AnEmptyListWithoutTheForceFlagTellsNoOne)
{
    auto* owner = new CRecordingDlg;
    ApplyModifications(nullptr, owner, 0, 0, frame);
    program.PumpUntilIdle();
    EXPECT_TRUE(owner->messages.empty());
    owner->DestroyWindow();
}

TEST_F(EditCommit, AComponentWithoutErrorsSaysSo)
{
    program.AnswerMessageBox("Component has no errors.", IDOK);
    EXPECT_EQ(CheckComponent(space, 0, frame), 0);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Check Component");
}

} // namespace

namespace {

// The first floor's outline follows its X as soon as it is asked for,
// whatever the commit makes of it; the commit recalculates the geometry,
// and has the views build theirs again, for a geometry keyword while
// geometry updates are on, never for a project setting that changes the
// structure.
TEST_F(EditCommit, GeometryIsRecalculatedForGeometryKeywordsOnly)
{
    LONG floor = CommandIndex("FLOOR");
    LONG floorX = KeywordIndex("FLOOR", "X");
    auto firstX = [] {
        const auto* block = static_cast<const std::byte*>(TESSARO_GETGEOMETRY(0, 0, nullptr));
        float x = -1.0f;
        if (block)
            std::memcpy(&x, block + 4, sizeof x);
        return x;
    };
    ASSERT_FLOAT_EQ(firstX(), 0.0f);
    StoreNumber(floor, floorX, 7.0f);
    ASSERT_EQ(CommitEdit(nullptr, 1, frame).kept, 1);
    EXPECT_FLOAT_EQ(firstX(), 7.0f);
    const struct {
        LONG command, keyword;
        int16_t geometryUpdates;
        bool recalculated;
    } cases[] = {
        {0, 301, 1, false},
        {floor, floorX, 0, false},
        {floor, floorX, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        TESSARORESETMODSTRUCT();
        TESSAROADDVYNMOD(c.command, c.keyword, -1, 0, 0, 0);
        GeometryUpdatesEnabled = c.geometryUpdates;
        TheGeometryState.ViewsRepaintOwed = 0;
        ApplyModifications(nullptr, nullptr, 0, 0, frame);
        EXPECT_EQ(TheGeometryState.ViewsRepaintOwed != 0, c.recalculated);
        EXPECT_FLOAT_EQ(firstX(), 7.0f);
    }
    GeometryUpdatesEnabled = 1;
}

// A linked component's type stays; a library component's changes on OK,
// which breaks its library link.
TEST_F(EditCommit, ATypeChangeIsRefusedForLinkedComponentsAndAskedForLibraryOnes)
{
    LONG linked = GETVYNREFIDXFROMCOMSYMIDXS(space, VYNSYMBOLNAMETOINDEX("Meeting room first", 8));
    LONG office = GETVYNREFIDXFROMCOMSYMIDXS(space, VYNSYMBOLNAMETOINDEX("Open office ground", 8));
    ASSERT_TRUE(VYNOBJECTISLINKED(space, linked, 0));
    const struct {
        const char* component;
        int answer;
        int16_t result;
        const char* caption;
        bool libraryLinkAfter;
    } cases[] = {
        {"linked", IDOK, 0, "Component Linkage Found", false},
        {"library", IDCANCEL, 0, "Library Linkage Found", true},
        {"library", IDOK, 1, "Library Linkage Found", false},
        {"plain", IDOK, 1, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " " + std::to_string(c.answer));
        std::string component = c.component;
        LONG reference = component == "linked" ? linked : office;
        if (component == "library" && VYNGETLIBLINKINDEX(space, office) <= 0) {
            ASSERT_TRUE(VYNSTORELIBLINKDATA(space, office, "Open plan office", 0, 0));
        }
        auto shown = program.MessageBoxesShown().size();
        if (c.caption)
            program.AnswerMessageBox("alter the type", c.answer);
        EXPECT_EQ(ConfirmTypeChange(space, 0, nullptr, reference, frame), c.result);
        if (c.caption) {
            ASSERT_EQ(program.MessageBoxesShown().size(), shown + 1);
            EXPECT_EQ(program.MessageBoxesShown().back().caption, c.caption);
            EXPECT_EQ(program.MessageBoxesShown().back().type, UINT(MB_ICONSTOP | MB_OKCANCEL));
        } else {
            EXPECT_EQ(program.MessageBoxesShown().size(), shown);
        }
        EXPECT_EQ(VYNGETLIBLINKINDEX(space, office) > 0, c.libraryLinkAfter);
    }
}

// The warning comes at 2,200 tracked modifications, and the applying goes on.
TEST_F(EditCommit, ManyModificationsAreWarnedOfAndStillApplied)
{
    LONG floor = CommandIndex("FLOOR");
    LONG floorX = KeywordIndex("FLOOR", "X");
    LONG plain = KeywordIndex("SPACE", "AREA/PERSON");
    for (int i = 0; i < 2199; ++i)
        TESSAROADDVYNMOD(space, plain, -1, 0, 0, 0);
    auto* owner = new CRecordingDlg;
    ApplyModifications(nullptr, owner, 0, 0, frame);
    EXPECT_TRUE(program.MessageBoxesShown().empty());

    TESSAROADDVYNMOD(floor, floorX, -1, 0, 0, 0);
    program.AnswerMessageBox("Maximum number of tracked modifications exceeded.", IDOK);
    ApplyModifications(nullptr, owner, 0, 0, frame);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Velora Error");
    program.PumpUntilIdle();
    EXPECT_EQ(owner->messages.back(), WM_REBUILDSCREEN) << "the geometry keyword of the last record counts";
    owner->DestroyWindow();
}

// A reset of a screen command's control: the default comes back, the edit
// is applied, and the owner hears that the control stored a value.
TEST_F(EditCommit, AResetPutsTheDefaultBackAndTellsTheControlsOwner)
{
    LONG areaPerPerson = KeywordIndex("SPACE", "AREA/PERSON");
    StoreNumber(space, areaPerPerson, 12.0f);
    ASSERT_EQ(CommitEdit(nullptr, 1, frame).kept, 1);
    auto* owner = new CRecordingDlg;
    CWnd control;
    ASSERT_TRUE(control.Create("static", "", WS_CHILD, CRect(0, 0, 1, 1), owner, 31500));
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);

    ResetKeywordValue(space, areaPerPerson, -1, 0, &control, 1, frame);
    program.PumpUntilIdle();
    EXPECT_NE(Number(space, areaPerPerson), 12.0f);
    EXPECT_TRUE(DocumentModified());
    ASSERT_GE(owner->messages.size(), 2u);
    EXPECT_EQ(std::vector<UINT>(owner->messages.end() - 2, owner->messages.end()),
              (std::vector<UINT>{WM_DATACHANGED, WM_STOREVALUE}));
    control.DestroyWindow();
    owner->DestroyWindow();
}

// The required keywords of a command are asked for in its own dialog: the
// report block's, else the required-values dialog.
TEST_F(EditCommit, RequiredKeywordsAreAskedForInTheCommandsDialog)
{
    const struct {
        const char* command;
        int16_t dialog;
    } cases[] = {
        {"RUN-PERIOD", 31645},
        {"REPORT-BLOCK", 31920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        LONG command = CommandIndex(c.command);
        ASSERT_GT(VYNGETNUMREQUIREDKEYWORDS(command, 0), 0);
        int seen = 0;
        CloseDialogWhenIdle(c.dialog, 0, seen);
        EXPECT_EQ(PromptRequiredKeywords(command, 0, nullptr, 0, -1, 0, frame), 1);
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(RequiredPromptDepth, 0);
        EXPECT_EQ(EditTrackingOn, 1);
    }
}

// After the edit the panes show the binding of the data-bound edit that has
// the focus; another window with the focus leaves them alone.
TEST_F(EditCommit, ThePanesFollowTheFocusedEditsBinding)
{
    Stop();
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNComWd", 60));
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNKeyWd", 70));
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNDTWd", 80));
    ASSERT_TRUE(Start());
    auto* owner = new CRecordingDlg;
    owner->ShowWindow(SW_SHOW);
    auto* edit = new CKAPEdit;
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), owner, 800, ControlTypeEdit, 1, 1, 2,
                             "", static_cast<int16_t>(space), static_cast<int16_t>(height), 1, 0, -1, -1, 0,
                             0, 0, 0));
    edit->m_binding.valueStatus = 5;
    CWnd plain;
    ASSERT_TRUE(plain.Create("static", "", WS_CHILD | WS_VISIBLE, CRect(0, 30, 50, 50), owner, 801));

    plain.SetFocus();
    LastPaneCommand = LastPaneKeyword = LastPaneValueStatus = -1;
    ApplyModifications(nullptr, owner, 0, 0, frame);
    EXPECT_EQ(LastPaneCommand, -1);

    edit->SetFocus();
    LastPaneCommand = LastPaneKeyword = LastPaneValueStatus = -1;
    ApplyModifications(nullptr, owner, 0, 0, frame);
    EXPECT_EQ(LastPaneCommand, space);
    EXPECT_EQ(LastPaneKeyword, height);
    EXPECT_EQ(LastPaneValueStatus, 5);
    plain.DestroyWindow();
    owner->DestroyWindow();
    program.PumpUntilIdle();
}

// OK in the expression dialog (on the frame, which commits what it stores)
// marks the project modified when what it stored changed the model, and
// hands the focus back to the control; Cancel changes nothing.
TEST_F(EditCommit, TheExpressionDialogsOkMarksTheProjectModifiedWhenItChangedTheModel)
{
    auto* owner = new CRecordingDlg;
    owner->ShowWindow(SW_SHOW);
    CWnd control;
    ASSERT_TRUE(control.Create("edit", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), owner, 800));
    const struct {
        const char* name;
        UINT press;
        const char* expression; // none: as the dialog shows it
        int16_t result;
        bool modified;
    } cases[] = {
        {"Cancel", WM_PRESSCANCEL, "2 + 1.5", 0, false},
        {"OK on another expression", WM_PRESSOK, "2 + 1.5", 1, true},
        {"OK on the expression it holds", WM_PRESSOK, nullptr, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        int seen = 0;
        program.WhenIdle([&] {
            CWnd* active = CWnd::FromHandlePermanent(GetActiveWindow());
            if (!active || !active->IsKindOf(RUNTIME_CLASS(CKAPDlg)) ||
                static_cast<CKAPDlg*>(active)->m_nScreenId != 31730)
                return;
            ++seen;
            if (c.expression)
                active->GetDlgItem(31731)->SetWindowText(c.expression);
            active->PostMessage(c.press);
        });
        EXPECT_EQ(RunExpressionDialog(space, height, -1, 0, frame, &control, 1, 0, frame), c.result);
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(DocumentModified(), c.modified);
        EXPECT_EQ(CWnd::GetFocus(), &control);
    }
    control.DestroyWindow();
    owner->DestroyWindow();
    program.PumpUntilIdle();
}

} // namespace
