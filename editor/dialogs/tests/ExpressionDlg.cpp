// The expression dialog on the sample project: its two forms, the install
// buttons each source of an expression brings, what OK stores in each form
// and which characters of a faulty expression it selects.
#include "dialogs/commitdialogs.h"

#include "apphost.h"
#include "base/drawing.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "vynnames.h"

#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Dialog control ids: the expression box, the three install buttons, the three default choices and
// the default value control.
constexpr UINT ExpressionBox = 31731;
constexpr UINT InstallUserInput = 31732;
constexpr UINT InstallUserDefault = 31733;
constexpr UINT InstallEngineDefault = 31734;
constexpr UINT EngineChoice = 31735;
constexpr UINT ValueChoice = 31736;
constexpr UINT ExpressionChoice = 31737;
constexpr UINT DefaultValue = 31738;

// Works on the sample project's SPACE HEIGHT. The office space holds its own values, and the plain
// space takes the defaults.
class ExpressionDlg : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        if (HasFatalFailure())
            return;
        space = VynCommandIndex("SPACE");
        height = VynKeywordIndex("SPACE", "HEIGHT");
        office = ComponentNamed("SPACE", "Open office ground");
        plain = ComponentNamed("SPACE", "Open office first");
        ASSERT_GT(office, 0);
        ASSERT_GT(plain, 0);
        // A space whose height comes from the defaults.
        float required = qenvyn::ValueRequired;
        // Stores the required marker as the plain space's height so that its value comes from the
        // defaults; the assertion below checks status 1.
        VYNSETDATA(space, height, &required, plain, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
        TESSAROINSTALLVALUES(1);
        ASSERT_EQ(GETVYNDATATYPE(space, height, 0, plain, 0), 1);
        TESSARORESETMODSTRUCT();
    }

    // Stores an expression of `kind` (6 the value's, 8 the user default, 2
    // the engine default) and keeps it.
    void StoreExpression(const std::string& text, int16_t kind, LONG reference, LONG keyword = 0)
    {
        // The text goes in as the data with its length. A keyword of 0 means HEIGHT. Only a
        // positive status is required, since the status returned varies with the kind.
        ASSERT_GT(VYNSETDATA(space, keyword ? keyword : height, const_cast<char*>(text.c_str()), reference, 0, 0, 1, 0, 0, kind, 0, 0,
                             0, static_cast<SHORT>(text.size()), 0, 0, 0, 1, 1),
                  0)
            << text;
        TESSAROINSTALLVALUES(1);
        TESSARORESETMODSTRUCT();
    }
    void StoreNumber(float value, LONG reference)
    {
        // Status 5 is the one a plain stored number returns, and it is the status checked again
        // after a refused expression.
        ASSERT_EQ(VYNSETDATA(space, height, &value, reference, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1), 5);
        TESSAROINSTALLVALUES(1);
        TESSARORESETMODSTRUCT();
    }
    float Height(LONG reference)
    {
        float value = -1.0f;
        // Starts at -1 so that a retrieval that writes nothing shows up as -1.
        VYNRETRIEVEDATA(space, height, &value, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }
    SHORT DefaultStatus()
    {
        BYTE out[4] = {};
        // Only the status is used: 7 when a user default value is stored, 8 for a user default
        // expression.
        return VYNRETRIEVEDEFAULT(1, space, height, out, 0, plain, -1);
    }

    // Runs the dialog on the frame; `inside` runs once it is shown and the
    // dialog is cancelled after it unless it closed.
    int RunDialog(CExpressionDlg& dialog, const std::function<void()>& inside)
    {
        // Runs once the modal loop is idle. A dialog that OK has already closed is not cancelled
        // again, and the result is DoModal's.
        program.WhenIdle([&] {
            inside();
            if (::IsWindow(dialog.m_hWnd) && ::IsWindowVisible(dialog.m_hWnd))
                dialog.PostMessage(WM_PRESSCANCEL);
        });
        return static_cast<int>(dialog.DoModal());
    }
    static CString Text(CWnd* window)
    {
        CString text;
        if (window)
            window->GetWindowText(text);
        return text;
    }
    // A control's place in the dialog's client area.
    static CRect Place(CWnd* dialog, UINT id)
    {
        // An empty rectangle when the control does not exist.
        CRect place;
        if (CWnd* control = dialog->GetDlgItem(id)) {
            control->GetWindowRect(&place);
            dialog->ScreenToClient(&place);
        }
        return place;
    }

    LONG space = 0;
    LONG height = 0;
    LONG office = 0;
    LONG plain = 0; // takes the defaults
};

} // namespace

// Mode 1 is the user input form with no choice controls. Mode 0 is the user-default form, 75 units
// taller, with its box 77 lower to make room for the choices. OK always sits 60 above the bottom.
TEST_F(ExpressionDlg, EachFormHasItsTitleHeightAndControls)
{
    const struct {
        int16_t mode;
        const char* title;
        int designHeight;
        int boxTop;
        bool choices;
    } cases[] = {{1, "User Input Expression", 300, 38, false}, {0, "User-Defined Default", 375, 115, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CExpressionDlg dialog(space, height, office, -1, c.mode, 2, frame);
        RunDialog(dialog, [&] {
            EXPECT_EQ(Text(&dialog), c.title);
            CRect window;
            dialog.GetWindowRect(&window);
            EXPECT_EQ(window.Height(), ScaleY(c.designHeight));
            EXPECT_EQ(window.Width(), ScaleX(600));
            EXPECT_EQ(Place(&dialog, ExpressionBox).top, ScaleY(c.boxTop));
            EXPECT_EQ(Place(&dialog, IDOK).top, ScaleY(c.designHeight - 60));
            EXPECT_EQ(Place(&dialog, IDCANCEL).left, ScaleX(505));
            for (UINT id : {EngineChoice, ValueChoice, ExpressionChoice, DefaultValue})
                EXPECT_EQ(dialog.GetDlgItem(id) != nullptr, c.choices) << id;
            EXPECT_TRUE(dialog.GetDlgItem(ExpressionBox)->GetStyle() & ES_MULTILINE);
        });
        // The -1 given before the mode becomes element 0.
        EXPECT_EQ(dialog.m_nElement, 0) << "no element is the first";
    }
}

// Install buttons share one row under the box, each 250 units wide from
// the box's right edge leftwards: the engine default's first, then the
// user default's (user input form) or the value's own (user-default form).
TEST_F(ExpressionDlg, TheInstallButtonsStandByTheSourcesThatHaveAnExpression)
{
    // Defaults belong to the command: each case has a keyword of its own.
    struct Case {
        const char* what;
        const char* keyword;
        int16_t mode;
        bool engine, userDefault, own;
        int userInputX, userDefaultX, engineX; // 0: no button
    };
    // Buttons step 270 leftwards from 325: a button of 250 plus a gap of 20, so the second one
    // starts at 55.
    const Case cases[] = {
        {"none", "HEIGHT", 1, false, false, false, 0, 0, 0},
        {"engine default only", "WIDTH", 1, true, false, false, 0, 0, 325},
        {"engine and user default", "DEPTH", 1, true, true, false, 0, 55, 325},
        {"user default only", "AREA/PERSON", 1, false, true, false, 0, 325, 0},
        {"user-default form, own and engine", "LIGHTING-W/AREA", 0, true, false, true, 55, 0, 325},
        {"user-default form, own only", "INF-AIR-CHANGES", 0, false, true, true, 325, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LONG keyword = VynKeywordIndex("SPACE", c.keyword);
        if (c.engine)
            StoreExpression("2.5 + 0.5", 2, office, keyword);
        if (c.userDefault)
            StoreExpression("2 * 1.5", 8, office, keyword);
        if (c.own)
            StoreExpression("1 + 2", 6, office, keyword);
        CExpressionDlg dialog(space, keyword, office, -1, c.mode, 2, frame);
        RunDialog(dialog, [&] {
            // The row is 3 below 193 or 270; the two differ by the same 77 as the box tops of the
            // two forms.
            int row = ScaleY((c.mode ? 193 : 270) + 3);
            const std::pair<UINT, int> buttons[] = {
                {InstallUserInput, c.userInputX}, {InstallUserDefault, c.userDefaultX}, {InstallEngineDefault, c.engineX}};
            for (auto [id, x] : buttons) {
                CWnd* button = dialog.GetDlgItem(id);
                ASSERT_EQ(button != nullptr, x > 0) << id;
                if (!button)
                    continue;
                CRect place = Place(&dialog, id);
                EXPECT_EQ(place.left, ScaleX(x)) << id;
                // Each edge is scaled on its own, since ScaleX(250) alone can round differently.
                EXPECT_EQ(place.Width(), ScaleX(x + 250) - ScaleX(x)) << id;
                EXPECT_EQ(place.top, row) << id;
            }
            if (c.userDefaultX) {
                EXPECT_EQ(Text(dialog.GetDlgItem(InstallUserDefault)), "Install Expression From User Default");
            }
        });
    }
}

TEST_F(ExpressionDlg, TheFormsOpenOnWhatIsStored)
{
    StoreExpression("1 + 2", 6, office);
    CExpressionDlg input(space, height, office, -1, 1, 2, frame);
    RunDialog(input, [&] { EXPECT_EQ(Text(input.GetDlgItem(ExpressionBox)), "1 + 2"); });

    // A value without an expression of its own shows none.
    CExpressionDlg other(space, height, plain, -1, 1, 2, frame);
    RunDialog(other, [&] { EXPECT_EQ(Text(other.GetDlgItem(ExpressionBox)), ""); });

    // The user-default form checks the choice matching the stored user default. A kind 7 is stored
    // from the text "2.75" and shows in the value control.
    const struct {
        const char* what;
        int16_t kind; // 0: none stored
        const char* text;
        UINT checked;
        const char* value;
        const char* expression;
    } cases[] = {
        {"no user default", 0, "", EngineChoice, "", ""},
        {"a user default value", 7, "2.75", ValueChoice, "2.75", ""},
        {"a user default expression", 8, "2 * 1.5", ExpressionChoice, "", "2 * 1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind)
            StoreExpression(c.text, c.kind, plain);
        CExpressionDlg dialog(space, height, plain, -1, 0, 2, frame);
        RunDialog(dialog, [&] {
            for (UINT id : {EngineChoice, ValueChoice, ExpressionChoice})
                EXPECT_EQ(dialog.IsDlgButtonChecked(static_cast<int>(id)) != 0, id == c.checked) << id;
            EXPECT_EQ(Text(dialog.GetDlgItem(DefaultValue)), c.value);
            EXPECT_EQ(Text(dialog.GetDlgItem(ExpressionBox)), c.expression);
        });
    }
}

// OK stores the value's expression (6), a user default value (7) or
// expression (8), or takes the user default away; a default stored asks
// the caller to refresh everything.
TEST_F(ExpressionDlg, OkStoresTheChosenKindAndCommitsIt)
{
    struct Case {
        const char* what;
        int16_t mode;
        UINT choice; // 0: the user input form
        UINT typedInto;
        const char* typed;
        SHORT valueStatus;   // of the office's height
        SHORT defaultStatus; // of the user default (7, 8, else the engine's)
        float plainHeight;
        int16_t force;
    };
    // Trace: the input expression "2 * 1.4" gives the office 2.8 and leaves the 2.75 default, so
    // plain reads 2.75 with no refresh. Choosing the engine default takes the user default away,
    // so plain falls to 3.0.
    const Case cases[] = {
        {"user input expression", 1, 0, ExpressionBox, "2 * 1.4", 6, 7, 2.75f, 0},
        {"user default value", 0, ValueChoice, DefaultValue, "2.5", 5, 7, 2.5f, 1},
        {"user default expression", 0, ExpressionChoice, ExpressionBox, "2 + 0.25", 5, 8, 2.25f, 1},
        {"engine default", 0, EngineChoice, 0, "", 5, 1, 3.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreNumber(2.9f, office);
        // Stored each round so that every case has a user default to replace or remove.
        StoreExpression("2.75", 7, office); // a user default to take away
        CExpressionDlg dialog(space, height, office, -1, c.mode, 2, frame);
        int result = RunDialog(dialog, [&] {
            if (c.typedInto) {
                // Cleared first so that only the typed text is there.
                dialog.GetDlgItem(c.typedInto)->SetWindowText("");
                dialog.GetDlgItem(c.typedInto)->SetFocus();
                program.TypeText(c.typed);
                program.PumpUntilIdle();
            }
            if (c.choice == EngineChoice) {
                // Choice 0 is the engine default, 1 a value and 2 an expression, as the other
                // tests use them.
                dialog.SelectDefaultChoice(0);
            } else if (c.choice) {
                EXPECT_TRUE(dialog.IsDlgButtonChecked(static_cast<int>(c.choice))) << "typing chose it";
            }
            dialog.SendMessage(WM_PRESSOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(GETVYNDATATYPE(space, height, 0, office, 0), c.valueStatus);
        // Any status other than 7 or 8 is folded to 1, the engine default.
        EXPECT_EQ(DefaultStatus() == 7 || DefaultStatus() == 8 ? DefaultStatus() : 1, c.defaultStatus);
        EXPECT_FLOAT_EQ(Height(plain), c.plainHeight) << "a space without its own height";
        // 1 whenever a default was stored or taken away, 0 for the value's own expression.
        EXPECT_EQ(dialog.m_nForce, c.force);
        if (c.mode) {
            EXPECT_FLOAT_EQ(Height(office), 2.8f);
        }
    }
}

// The user-default form's empty expression takes the user default away and
// leaves the value as it is; the user input form's resets the value.
TEST_F(ExpressionDlg, AnEmptyExpressionResetsTheValueOrRemovesTheUserDefault)
{
    // The number is stored after the user default so that the office keeps its own 2.9.
    StoreExpression("2.75", 7, office);
    StoreNumber(2.9f, office);
    CExpressionDlg defaults(space, height, office, -1, 0, 2, frame);
    EXPECT_EQ(RunDialog(defaults,
                  [&] {
                      defaults.SelectDefaultChoice(2);
                      defaults.SendMessage(WM_PRESSOK);
                  }),
              IDOK);
    // Plain loses the 2.75 user default and reads the engine default's 3.0.
    EXPECT_NE(DefaultStatus(), 7);
    EXPECT_FLOAT_EQ(Height(office), 2.9f);
    EXPECT_FLOAT_EQ(Height(plain), 3.0f);

    CExpressionDlg input(space, height, office, -1, 1, 2, frame);
    // An empty box in the input form: OK resets the office to the engine default.
    EXPECT_EQ(RunDialog(input, [&] { input.SendMessage(WM_PRESSOK); }), IDOK);
    EXPECT_FLOAT_EQ(Height(office), 3.0f) << "the engine default";
}

TEST_F(ExpressionDlg, ARefusedChoiceKeepsTheDialogOpenAndStoresNothing)
{
    StoreNumber(2.9f, office);
    const struct {
        const char* what;
        const char* typed;
        const char* message;
    } cases[] = {
        {"no number", "", "You must enter a valid number in the edit control before pressing OK."},
        {"a reserved value", "-99999", "special meaning to the program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer for the message this refusal shows.
        program.AnswerMessageBox(c.message, IDOK);
        CExpressionDlg dialog(space, height, office, -1, 0, 2, frame);
        bool open = false;
        RunDialog(dialog, [&] {
            dialog.SelectDefaultChoice(1);
            dialog.GetDlgItem(DefaultValue)->SetWindowText(c.typed);
            dialog.SendMessage(WM_PRESSOK);
            // Read before RunDialog would post a cancel.
            open = ::IsWindowVisible(dialog.m_hWnd);
            // The focus goes back to the value control for correction.
            EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(DefaultValue));
        });
        EXPECT_TRUE(open);
        EXPECT_NE(DefaultStatus(), 7);
    }
}

// The error of a faulty expression selects its characters in the box, and
// the dialog stays open with the old value.
TEST_F(ExpressionDlg, AFaultyExpressionSelectsItsCharacters)
{
    StoreNumber(2.9f, office);
    program.AnswerMessageBox("reset to its previous value", IDOK);
    CExpressionDlg dialog(space, height, office, -1, 1, 2, frame);
    int first = -1, end = -1;
    RunDialog(dialog, [&] {
        // The parenthesis is never closed. The selection checked below is 9 to 10, the final "4".
        dialog.GetDlgItem(ExpressionBox)->SetWindowText("2 * (3 + 4");
        dialog.SendMessage(WM_PRESSOK);
        static_cast<CEdit*>(dialog.GetDlgItem(ExpressionBox))->GetSel(first, end);
        EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(ExpressionBox));
    });
    EXPECT_EQ(first, 9);
    EXPECT_EQ(end, 10);
    EXPECT_FLOAT_EQ(Height(office), 2.9f);
    // Still 5, the plain number stored before.
    EXPECT_EQ(GETVYNDATATYPE(space, height, 0, office, 0), 5);
}

// Selects only when 0 <= first <= last < length and the reference is below 1000: 999 selects, but
// 1000 and 5000 do not. A last of 10 in a length of 10 is outside the text.
TEST(FaultyCharacters, OnlyAnErrorInsideTheTextSelectsCharacters)
{
    const struct {
        int32_t first, last, reference;
        int length;
        BOOL selects;
    } cases[] = {
        {2, 4, 0, 10, TRUE},     {0, 9, 999, 10, TRUE}, {2, 4, 1000, 10, FALSE}, {2, 4, 5000, 10, FALSE},
        {-1, 4, 0, 10, FALSE},   {4, 2, 0, 10, FALSE},  {2, 10, 0, 10, FALSE},   {10, 10, 0, 10, FALSE},
        {0, 0, 0, 1, TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesFaultyCharacters(c.first, c.last, c.reference, c.length), c.selects)
            << c.first << ".." << c.last << " of " << c.length << ", reference " << c.reference;
}

// A symbol's user default comes from the keyword's list, which offers no
// action entries: OK without a selection is refused, a selection checks the
// value choice and OK stores it.
TEST_F(ExpressionDlg, ASymbolDefaultIsChosenFromItsListOfSymbolsAlone)
{
    LONG schedule = VynKeywordIndex("SPACE", "PEOPLE-SCHEDULE");
    program.AnswerMessageBox("You must select an item from the drop-down value list before pressing OK.", IDOK);
    CExpressionDlg dialog(space, schedule, office, -1, 0, 0, frame);
    int32_t chosen = 0;
    int result = RunDialog(dialog, [&] {
        auto* list = dynamic_cast<CKAPComboBox*>(dialog.GetDlgItem(DefaultValue));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->GetCount(), 0);
        for (int i = 0; i < list->GetCount(); ++i) {
            auto data = static_cast<int32_t>(list->GetItemData(i));
            // Item data from 9990 to 9999 marks an action entry, and none may be offered here.
            EXPECT_FALSE(data >= 9990 && data <= 9999) << "an action entry at " << i;
        }
        // The value choice with nothing selected, so OK is refused.
        dialog.SelectDefaultChoice(1);
        dialog.SendMessage(WM_PRESSOK);
        EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd)) << "refused";

        // Back to the engine choice first, so the check below shows that the selection itself
        // chose the value.
        dialog.SelectDefaultChoice(0);
        list->SetFocus();
        // Down arrow selects the next item in the list.
        program.Key(VK_DOWN);
        program.PumpUntilIdle();
        ASSERT_GE(list->GetCurSel(), 0);
        chosen = static_cast<int32_t>(list->GetItemData(list->GetCurSel()));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(static_cast<int>(ValueChoice))) << "the selection chose it";
        dialog.SendMessage(WM_PRESSOK);
    });
    EXPECT_EQ(result, IDOK);
    int32_t stored = 0;
    // Stored as a user default value (7) holding the chosen item's data.
    EXPECT_EQ(VYNRETRIEVEDEFAULT(1, space, schedule, &stored, 0, plain, -1), 7);
    EXPECT_EQ(stored, chosen);
    EXPECT_EQ(dialog.m_nForce, 1);
}

// An install button copies its source's expression into the box, asking
// before it overwrites text; the box then has the focus with all selected.
TEST_F(ExpressionDlg, AnInstallButtonCopiesItsExpressionAfterAskingToOverwrite)
{
    StoreExpression("2.5 + 0.5", 2, office);
    StoreExpression("1 + 2", 6, office);
    const char* question = "Are you sure you wish to overwrite the existing expression with the QEN-2 Default "
                           "expression?";
    // Answers go in the order the boxes appear: No for the button click, Yes for the direct copy,
    // then OK for the missing user default.
    program.AnswerMessageBox(question, IDNO);
    program.AnswerMessageBox(question, IDYES);
    program.AnswerMessageBox("CExpressionDlg::CopyExpression() Error:  Expression Not Found.", IDOK);
    CExpressionDlg input(space, height, office, -1, 1, 2, frame);
    RunDialog(input, [&] {
        CWnd* box = input.GetDlgItem(ExpressionBox);
        // Clicked through WM_COMMAND so that the handler asks before overwriting "1 + 2".
        input.SendMessage(WM_COMMAND, InstallEngineDefault,
                          MAKELPARAM(LOWORD(input.GetDlgItem(InstallEngineDefault)->m_hWnd.value()), BN_CLICKED));
        EXPECT_EQ(Text(box), "1 + 2") << "No keeps the text";
        input.CopyExpression(CExpressionDlg::EngineDefault);
        EXPECT_EQ(Text(box), "2.5 + 0.5");
        int first = -1, end = -1;
        static_cast<CEdit*>(box)->GetSel(first, end);
        EXPECT_EQ(first, 0);
        // All nine characters of "2.5 + 0.5" are selected.
        EXPECT_EQ(end, 9);
        EXPECT_EQ(CWnd::GetFocus(), box);
        box->SetWindowText("");
        // The box is empty, so nothing is asked. The office has no user default expression, so the
        // error box shows and the box stays empty.
        input.CopyExpression(CExpressionDlg::UserDefault);
        EXPECT_EQ(Text(box), "");
    });
    // Three boxes in all: the two questions and the error.
    EXPECT_EQ(program.MessageBoxesShown().size(), 3u);

    // In the user-default form the copy chooses the expression.
    CExpressionDlg defaults(space, height, plain, -1, 0, 2, frame);
    RunDialog(defaults, [&] {
        defaults.CopyExpression(CExpressionDlg::EngineDefault);
        EXPECT_EQ(Text(defaults.GetDlgItem(ExpressionBox)), "2.5 + 0.5");
        // In this form the copy also checks the expression choice.
        EXPECT_TRUE(defaults.IsDlgButtonChecked(static_cast<int>(ExpressionChoice)));
    });
}
