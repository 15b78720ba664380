// Expressions and user defaults given to a space's height on the sample
// project through the quick menu of the data window's Height edit, as a
// person does it: the expression follows the floor, a faulty one is shown
// and refused, a user default reaches the spaces without their own height,
// and a confirmed edit's Cancel restores what it changed.
#include "apphost.h"
#include "calllog.h"
#include "commands/editcommit.h"
#include "dialogs/commitdialogs.h"
#include "screens/kapedit.h"
#include "screens/moduleviews.h"
#include "vynnames.h"

#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Control id of the Height edit in the spaces' module view. HeightEdit looks it up in the active
// view, and ShowSpace asserts that the lookup finds it.
constexpr UINT SpaceHeightEdit = 12040;
using enum CExpressionDlg::ControlId;

// Fixture on the sample project. SetUp first looks up the command and keyword indices and the
// components the tests use. It then makes two spaces take their height from the defaults and opens
// the spaces' module on the office, so every test starts with its Height edit shown.
class Expressions : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        // SampleHost::SetUp reports a failed start through ASSERT, which only leaves that
        // function. Returning here keeps the lookups below from running on a host that did not
        // start.
        if (HasFatalFailure())
            return;
        space = VynCommandIndex("SPACE");
        height = VynKeywordIndex("SPACE", "HEIGHT");
        floorHeight = VynKeywordIndex("FLOOR", "FLOOR-HEIGHT");
        groundFloor = ComponentNamed("FLOOR", "Ground floor");
        office = ComponentNamed("SPACE", "Open office ground");
        // Both components must exist. ASSERT stops SetUp at the first one not found.
        ASSERT_GT(groundFloor, 0);
        ASSERT_GT(office, 0);
        // Spaces whose height comes from the defaults: one of its own, and
        // one with the space that follows it.
        for (const char* name : {"Open office first", "Meeting room ground"}) {
            // Each named space gets qenvyn::ValueRequired stored as its height, so the value is no
            // longer its own. The install and reset calls run after each store, before the next
            // space is stored.
            LONG reference = ComponentNamed("SPACE", name);
            float required = qenvyn::ValueRequired;
            VYNSETDATA(space, height, &required, reference, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
            TESSAROINSTALLVALUES(1);
            TESSARORESETMODSTRUCT();
        }
        // `follower` is the space that, per the comment above, follows "Meeting room ground".
        // `plain` is a space with no follower.
        plain = ComponentNamed("SPACE", "Open office first");
        follower = ComponentNamed("SPACE", "Meeting room first");
        // Checks that the store took before any test relies on the plain space taking the default.
        ASSERT_EQ(GETVYNDATATYPE(space, height, 0, plain, 0), 1);
        // Wrapping the call turns a failed assertion inside ShowSpace into a fatal one for SetUp,
        // so no test runs without the Height edit.
        ASSERT_NO_FATAL_FAILURE(ShowSpace(office));
    }

    // The spaces' module with the space active.
    void ShowSpace(LONG reference)
    {
        // The space is made active before navigating, so the module opens on it.
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        frame->NavigateTo(5);
        // Pumping lets the navigation's messages run, so GetActiveView returns the module's view
        // and not the previous one.
        program.PumpUntilIdle();
        view = frame->GetActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(HeightEdit(), nullptr);
    }

    CWnd* HeightEdit() { return view->GetDlgItem(SpaceHeightEdit); }
    // Reads one number through VYNRETRIEVEDATA. The -1 start value is returned unchanged if the
    // retrieve writes nothing.
    float Number(LONG command, LONG keyword, LONG reference)
    {
        float value = -1.0f;
        VYNRETRIEVEDATA(command, keyword, &value, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }
    float Height(LONG reference) { return Number(space, height, reference); }
    // Only the retrieve's return value is used, not the bytes it writes. The tests expect 7 while
    // a user default is set and another value once the engine default is chosen.
    SHORT UserDefaultStatus()
    {
        BYTE out[4] = {};
        return VYNRETRIEVEDEFAULT(1, space, height, out, 0, plain, -1);
    }
    // Empty text when the handle has no window.
    static CString Text(HWND window)
    {
        CString text;
        if (CWnd* wnd = CWnd::FromHandle(window))
            wnd->GetWindowText(text);
        return text;
    }
    // The Height edit's quick menu, and the item chosen from it.
    void ChooseFromHeightQuickMenu(const char* item)
    {
        program.ChooseMenuItem(item);
        CRect place;
        HeightEdit()->GetWindowRect(&place);
        program.Click(place.CenterPoint().x, place.CenterPoint().y, VK_RBUTTON);
    }
    // Types into a control of the dialog, its text replaced.
    void TypeInto(HWND dialog, UINT id, const std::string& text)
    {
        // Clearing the text and giving the control focus first makes the typed characters replace
        // the old value rather than add to it.
        HWND control = program.FindById(dialog, static_cast<int>(id));
        ASSERT_TRUE(control);
        ::SetWindowText(control, "");
        ::SetFocus(control);
        program.TypeText(text);
    }
    void PressOk(HWND dialog) { ClickOn(program.FindById(dialog, IDOK)); }
    // Builds the term that refers to the ground floor's FLOOR-HEIGHT by keyword index, e.g. key(N,
    // "Ground floor") with N the index SetUp found. It needs SetUp to have run, or N is 0.
    std::string FloorHeightKey() const
    {
        return "key(" + std::to_string(floorHeight) + ", \"Ground floor\")";
    }

    // All fields are filled by SetUp or ShowSpace. `view` is replaced each time ShowSpace runs.
    CView* view = nullptr;
    LONG space = 0, height = 0, floorHeight = 0, groundFloor = 0;
    LONG office = 0, plain = 0, follower = 0;
};

} // namespace

TEST_F(Expressions, TheHeightFollowsTheFloorThroughAnExpressionTypedInTheQuickMenusDialog)
{
    std::string expression = FloorHeightKey() + " - 0.5";
    // The handler is registered before the menu choice opens the dialog. It types the expression
    // and presses OK.
    program.WhenWindowAppears("User Input Expression", [&](HWND dialog) {
        TypeInto(dialog, ExpressionEditId, expression);
        PressOk(dialog);
    });
    ChooseFromHeightQuickMenu("User Input Expression");
    program.PumpUntilIdle();

    float floor = Number(VynCommandIndex("FLOOR"), floorHeight, groundFloor);
    // A stored expression reads as data type 6. The end of the test checks that a refused
    // expression leaves it so.
    EXPECT_EQ(GETVYNDATATYPE(space, height, 0, office, 0), 6);
    EXPECT_FLOAT_EQ(Height(office), floor - 0.5f);
    EXPECT_FLOAT_EQ(std::strtof(Text(HeightEdit()->m_hWnd), nullptr), floor - 0.5f) << "the edit shows it";
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
    EXPECT_EQ(CWnd::GetFocus(), HeightEdit()) << "the focus goes back to the edit";

    // Raising the floor to 4.25 and committing recomputes the expression: 4.25 - 0.5 = 3.75.
    float raised = 4.25f;
    ASSERT_EQ(VYNSETDATA(VynCommandIndex("FLOOR"), floorHeight, &raised, groundFloor, 0, 0, 1, 0, 0, 0, 0, 0,
                         0, 0, 0, 0, 0, 1, 1),
              5);
    EXPECT_EQ(CommitEdit(nullptr, 0, frame).kept, 1);
    EXPECT_FLOAT_EQ(Height(office), 3.75f);

    // A faulty expression: the commit's message, the faulty characters
    // selected, the dialog open and the old value kept.
    program.AnswerMessageBox("reset to its previous value", IDOK);
    int first = -1, end = -1;
    bool stayed = false;
    CString shown;
    program.WhenWindowAppears("User Input Expression", [&](HWND dialog) {
        // Read before typing, so it holds the text the dialog opened with.
        shown = Text(program.FindById(dialog, ExpressionEditId));
        TypeInto(dialog, ExpressionEditId, "2 * (3 + 4");
        PressOk(dialog);
        // Runs once OK's handling and the answered message box are done, so the dialog's state is
        // read after the refusal.
        program.WhenIdle([&, dialog] {
            stayed = ::IsWindowVisible(dialog);
            // EM_GETSEL packs the start in the low word and the end in the high word. In "2 * (3 +
            // 4" the selection 9..10 is the final '4', the last character before the missing
            // closing parenthesis.
            auto selection = static_cast<DWORD>(
                ::SendMessage(program.FindById(dialog, ExpressionEditId), EM_GETSEL, 0, 0));
            first = LOWORD(selection);
            end = HIWORD(selection);
            ::PostMessage(dialog, WM_PRESSCANCEL, 0, 0);
        });
    });
    ChooseFromHeightQuickMenu("User Input Expression");
    program.PumpUntilIdle();
    // The dialog opened on the expression stored by the first part of the test.
    EXPECT_EQ(shown, expression.c_str()) << "the dialog opens on the value's expression";
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_NE(program.MessageBoxesShown()[0].text.find("1 error(s)"), std::string::npos);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(first, 9);
    EXPECT_EQ(end, 10);
    // The refused expression left the value the commit gave, 3.75.
    EXPECT_FLOAT_EQ(Height(office), 3.75f);
    EXPECT_EQ(GETVYNDATATYPE(space, height, 0, office, 0), 6);
}

TEST_F(Expressions, AUserDefaultReachesTheSpacesWithoutTheirOwnHeightUntilTheEngineDefaultIsChosen)
{
    // Taken before the default is set, to show that the office's own height is untouched.
    float own = Height(office);
    program.WhenWindowAppears("User-Defined Default", [&](HWND dialog) {
        TypeInto(dialog, DefaultValueId, "2.8");
        PressOk(dialog);
    });
    ChooseFromHeightQuickMenu("Edit/View User Default");
    program.PumpUntilIdle();
    // Status 7 is the value the tests expect while a user default is set.
    EXPECT_EQ(UserDefaultStatus(), 7);
    EXPECT_FLOAT_EQ(Height(plain), 2.8f);
    EXPECT_FLOAT_EQ(Height(follower), 2.8f);
    EXPECT_FLOAT_EQ(Height(office), own) << "a space with its own height keeps it";

    program.WhenWindowAppears("User-Defined Default", [&](HWND dialog) {
        // Choosing the engine default and OK removes the user default.
        ClickOn(program.FindById(dialog, EngineChoiceId));
        PressOk(dialog);
    });
    ChooseFromHeightQuickMenu("Edit/View User Default");
    program.PumpUntilIdle();
    EXPECT_NE(UserDefaultStatus(), 7);
    // Both spaces without their own height fall back to 3.0.
    EXPECT_FLOAT_EQ(Height(plain), 3.0f);
    EXPECT_FLOAT_EQ(Height(follower), 3.0f);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// An expression of a space that another follows changes two values: with
// confirmation on, Cancel restores both and the dialog stays open.
TEST_F(Expressions, WithConfirmationAnEditOfSeveralValuesIsRestoredByCancel)
{
    // Confirmation of data modifications is switched on in the options for this test and set back
    // to 0 at its end.
    ASSERT_TRUE(WriteIniInt("options", "ConfirmMods", 1));
    // "Meeting room ground" is one of the spaces SetUp gave a required height, and "Meeting room
    // first" follows it, so an edit here changes two values.
    LONG leader = ComponentNamed("SPACE", "Meeting room ground");
    ASSERT_NO_FATAL_FAILURE(ShowSpace(leader));
    float before = Height(leader);
    CString title, ok, cancel;
    bool expressionDialogStayed = false;
    // Shared, so the recorder attached below can keep it while the test reads it.
    auto log = std::make_shared<CallLog>();
    program.WhenWindowAppears("User Input Expression", [&](HWND dialog) {
        TypeInto(dialog, ExpressionEditId, "2 + 0.7");
        PressOk(dialog);
        // Registered inside the first handler, so it only waits for the confirmation after OK.
        program.WhenWindowAppears("Confirm Data Modifications", [&](HWND confirm) {
            title = Text(confirm);
            // The recorder is attached only while the window repaints, so the log holds the text
            // the confirmation draws. Passing nullptr detaches it.
            ASSERT_TRUE(user::internal::AttachWindowRecorder(confirm, log));
            ::InvalidateRect(confirm, nullptr, TRUE);
            ::UpdateWindow(confirm);
            user::internal::AttachWindowRecorder(confirm, nullptr);
            ok = Text(program.FindById(confirm, IDOK));
            cancel = Text(program.FindById(confirm, IDCANCEL));
            ClickOn(program.FindById(confirm, IDCANCEL));
        });
        // Once the confirmation has gone, the dialog is still there.
        program.WhenWindowAppears(
            [dialog](HWND) {
                return !::FindWindow(nullptr, "Confirm Data Modifications") && ::IsWindowEnabled(dialog);
            },
            [&, dialog](HWND) {
                expressionDialogStayed = ::IsWindowVisible(dialog);
                ::PostMessage(dialog, WM_PRESSCANCEL, 0, 0);
            });
    });
    ChooseFromHeightQuickMenu("User Input Expression");
    program.PumpUntilIdle();
    EXPECT_EQ(title, "Confirm Data Modifications");
    // Each line of the confirmation's text must appear in some logged call.
    for (const char* line :
         {"This data modification will cause other values to change.",
          "Press OK to accept all data modifications or", "Cancel to restore the previous values."})
        EXPECT_TRUE(std::any_of(log->lines.begin(), log->lines.end(), [line](const std::string& call) {
            return call.find(line) != std::string::npos;
        })) << line;
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "Cancel");
    EXPECT_TRUE(expressionDialogStayed);
    EXPECT_FLOAT_EQ(Height(leader), before);
    // The follower is compared with the leader's height from before the edit: Cancel restored it
    // too.
    EXPECT_FLOAT_EQ(Height(follower), before);
    // The leader holds no expression after Cancel.
    EXPECT_NE(GETVYNDATATYPE(space, height, 0, leader, 0), 6);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    ASSERT_TRUE(WriteIniInt("options", "ConfirmMods", 0));
}

// OK on what the dialog already holds leaves the project as it was: Exit
// does not ask to save it. Another expression or default changes it.
TEST_F(Expressions, StoringTheSameExpressionOrDefaultAgainLeavesTheProjectAsItWas)
{
    // One case per dialog. Each has the window title, the quick-menu item, the field typed into,
    // and the text stored twice followed by a different text.
    const struct {
        const char* title;
        const char* item;
        UINT field;
        std::string text, other;
    } cases[] = {
        {"User Input Expression", "User Input Expression", ExpressionEditId, FloorHeightKey() + " - 0.5",
         FloorHeightKey() + " - 0.25"},
        {"User-Defined Default", "Edit/View User Default", DefaultValueId, "2.8", "2.9"},
    };
    CDocument* document = frame->GetActiveDocument();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        // Opens the case's dialog through the quick menu, types `text` into its field and presses
        // OK.
        auto store = [&](const std::string& text) {
            program.WhenWindowAppears(each.title, [&](HWND dialog) {
                TypeInto(dialog, each.field, text);
                PressOk(dialog);
            });
            ChooseFromHeightQuickMenu(each.item);
            program.PumpUntilIdle();
        };
        store(each.text);
        ASSERT_TRUE(document->IsModified());
        // The flag is cleared so that only the next store decides whether it is set again.
        document->SetModifiedFlag(FALSE);
        store(each.text);
        // Storing the text the dialog already holds must not mark the project modified.
        EXPECT_FALSE(document->IsModified()) << "the same again";
        store(each.other);
        EXPECT_TRUE(document->IsModified()) << "another";
        document->SetModifiedFlag(FALSE);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}
