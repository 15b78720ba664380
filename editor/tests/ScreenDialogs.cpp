// Screen dialogs on the sample project, driven as a user drives them: the
// controls of the cases that apply and their rebuild when a value that a
// condition reads changes, a project setting typed in and the close with
// Esc, and the required values of a new component with OK and Cancel.
#include "apphost.h"
#include "screens/kapdlg.h"
#include "screens/kapedit.h"
#include "screens/vynlists.h"
#include "vynnames.h"

#include "commands/editcommit.h"
#include "res/veloraids.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The frame's procedure with a count of the WM_REFRESHALL it is sent while
// a dialog is still there.
struct RefreshCount {
    static inline int count = 0;
    static inline HWND dialog;
    static inline WNDPROC original;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_REFRESHALL && IsWindow(dialog))
            ++count;
        return CallWindowProc(original, window, message, wParam, lParam);
    }
    explicit RefreshCount(HWND window) : window(window)
    {
        count = 0;
        original = WNDPROC(SetWindowLong(window, GWL_WNDPROC, WNDPROC(Procedure).value()));
    }
    ~RefreshCount() { SetWindowLong(window, GWL_WNDPROC, original.value()); }
    HWND window;
};

class ScreenDialogs : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
    }
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }
    // A component of a type outside the tree given a node, as its creation
    // gives it, and so made the active one of its type.
    static void MakeActive(LONG command, LONG reference)
    {
        LONG changes = 0;
        ASSERT_EQ(INSERTVYNTREENODE(0, command, reference, &changes), 1);
        ASSERT_TRUE(SETACTIVEVYNREFERENCE(reference, 0, 1));
        ASSERT_EQ(GETACTIVEVYNREFERENCE(command), reference);
    }
    // The screen dialog that is active, null when none is.
    static CKAPDlg* ActiveDialog()
    {
        return dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
    }
    // Which of the ids are controls of the dialog.
    static std::vector<int> Present(CWnd* dialog, std::initializer_list<int> ids)
    {
        std::vector<int> present;
        for (int id : ids)
            if (dialog && dialog->GetDlgItem(id))
                present.push_back(id);
        return present;
    }
    // Replaces the text of the dialog's edit as a user does: the whole text
    // selected, the new one typed, then Tab to the next control, which
    // stores it.
    void TypeInto(CWnd* dialog, int id, const char* text)
    {
        CWnd* edit = dialog->GetDlgItem(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText(text);
        program.Key(VK_TAB);
    }
};

// The run period's dialog as it is drawn: its caption with the component's
// name, each edit's black frame, its status letters beside it (a default
// "D" over "V" for the begin month, an entered "E" over "V" for the year)
// and a default value in the default's colour.
TEST_F(ScreenDialogs, TheRunPeriodDialogDrawsFramesStatusLettersAndValuesByStatus)
{
    LONG runPeriod = VynCommandIndex("RUN-PERIOD");
    ASSERT_NO_FATAL_FAILURE(MakeActive(runPeriod, GETVYNFIRSTREFERENCEINDEX(runPeriod)));
    CString caption;
    CRect month, year;
    int monthBlue = 0, monthLetters = 0, yearLetters = 0, yearWithout = 0;
    COLORREF frameCorner = 0;
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->GetWindowText(caption);
        CWnd* monthEdit = dialog->GetDlgItem(12328);
        CWnd* yearEdit = dialog->GetDlgItem(12330);
        ASSERT_TRUE(monthEdit && yearEdit);
        monthEdit->GetWindowRect(&month);
        yearEdit->GetWindowRect(&year);
        // The dialog offers its first edit the focus, whose text is then
        // selected; the values are read in their own colours without it.
        if (CWnd* ok = dialog->GetDlgItem(IDOK))
            ok->SetFocus();
        dialog->UpdateWindow();
        // Pixels of a colour in a rectangle of the screen.
        auto count = [this](const CRect& area, auto matches) {
            int found = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    found += matches(program.PixelAt(x, y)) ? 1 : 0;
            return found;
        };
        auto dark = [](COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; };
        monthBlue = count(month, [](COLORREF c) { return c == RGB(0, 0, 255); });
        // The letters' box: from 16 units left of the edit to its frame.
        auto letters = [](const CRect& edit) {
            return CRect(edit.left - ScaleX(14) - 6, edit.top - 4, edit.left - 4, edit.bottom + 4);
        };
        monthLetters = count(letters(month), dark);
        yearLetters = count(letters(year), dark);
        frameCorner = program.PixelAt(year.left - 3, year.top - 2);
        // Without a status to show, the year's letters are gone.
        static_cast<CKAPEdit*>(yearEdit)->m_binding.valueStatus = 0;
        dialog->Invalidate();
        dialog->UpdateWindow();
        yearWithout = count(letters(year), dark);
        dialog->PostMessage(WM_PRESSOK);
    });
    frame->NavigateTo(2600);
    EXPECT_STREQ(caption, "Run Period: Year");
    EXPECT_GT(monthBlue, 0) << "the default begin month in the default's blue";
    EXPECT_GT(monthLetters, 0);
    EXPECT_GT(yearLetters, yearWithout) << "the letters beside the label's end";
    EXPECT_EQ(frameCorner, RGB(0, 0, 0));
}

// The dialog of a glass type code shows the panes' edits its number of panes
// asks for: one pane at first, three after 3 is typed, the dialog made
// again from its definition when the value its conditions read changed.
TEST_F(ScreenDialogs, RaisingTheNumberOfPanesRebuildsTheDialogWithBothCases)
{
    LONG glass = VynCommandIndex("GLASS-TYPE-CODE");
    LONG layers = VynKeywordIndex("GLASS-TYPE-CODE", "NLAYER");
    LONG reference = VYNCREATEOBJECT(glass, 0, "Triple pane");
    ASSERT_GT(reference, 0);
    ASSERT_NO_FATAL_FAILURE(MakeActive(glass, reference));
    // The transmittances it requires, at normal incidence and beyond.
    for (const char* name : {"TSOL", "TVIS"})
        for (SHORT element = 0; element < 10; ++element) {
            float value = 0.5f;
            ASSERT_GT(VYNSETDATA(glass, VynKeywordIndex("GLASS-TYPE-CODE", name), &value, reference, 0, 0, 0,
                                 element, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1),
                      0);
        }
    TESSARORESETMODSTRUCT();
    const auto ids = {12289, 12290, 12291, 12292, 12293, 12294, 12295};
    std::vector<int> before, after;
    CString caption;
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->GetWindowText(caption);
        before = Present(dialog, ids);
        TypeInto(dialog, 12289, "3");
    });
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        after = Present(dialog, ids);
        if (dialog)
            dialog->PostMessage(WM_PRESSOK);
    });
    frame->NavigateTo(2510);
    EXPECT_STREQ(caption, "Glass Type Code: Triple pane");
    EXPECT_EQ(before, (std::vector<int>{12289, 12290, 12291, 12292, 12293}));
    EXPECT_EQ(after, (std::vector<int>{12289, 12290, 12291, 12292, 12293, 12294, 12295}));
    float stored = 0;
    EXPECT_EQ(VYNRETRIEVEDATA(glass, layers, &stored, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(stored, 3.0f);
}

// Each coefficient of a curve fit is an element of one list: the third typed
// alone lands in the third place, and the first typed then in the first,
// neither taking the other's place.
TEST_F(ScreenDialogs, ACoefficientTypedAloneIsStoredAtItsOwnPlaceInTheList)
{
    LONG curve = VynCommandIndex("CURVE-FIT");
    LONG coefficients = VynKeywordIndex("CURVE-FIT", "COEFFICIENTS");
    LONG reference = VYNCREATEOBJECT(curve, 0, "Fan curve");
    ASSERT_GT(reference, 0);
    ASSERT_NO_FATAL_FAILURE(MakeActive(curve, reference));
    TESSARORESETMODSTRUCT();
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        TypeInto(dialog, 12299, "2.5");
    });
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        TypeInto(dialog, 12297, "1.25");
    });
    program.WhenIdle([&] {
        if (CKAPDlg* dialog = ActiveDialog())
            dialog->PostMessage(WM_COMMAND, IDCANCEL);
    });
    frame->NavigateTo(2512);
    auto element = [&](SHORT at) {
        float value = -1;
        SHORT status =
            VYNRETRIEVEDATA(curve, coefficients, &value, reference, 0, at, 0, -1, -1, -1, -1, 0, 2);
        return std::make_pair(status, value);
    };
    EXPECT_EQ(element(2), std::make_pair(SHORT{5}, 2.5f));
    EXPECT_EQ(element(0), std::make_pair(SHORT{5}, 1.25f));
    EXPECT_TRUE(IsKeywordModified(curve, coefficients));
}

// The project's title typed into the project data is the document's while
// the dialog shows, with a modification record of command 0; Esc closes the
// dialog as Cancel, which gives back the title it had and the project
// unmodified, and the frame is told to refresh everything.
TEST_F(ScreenDialogs, ATypedProjectTitleIsTheDocumentsAndEscClosesTheDialogGivingItBack)
{
    auto* document = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    document->SetModifiedFlag(FALSE);
    TESSARORESETMODSTRUCT();
    int16_t titleId = 0;
    BOOL recorded = FALSE;
    std::unique_ptr<RefreshCount> counting;
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        auto* edit = dynamic_cast<CKAPEdit*>(dialog->GetDlgItem(29002));
        ASSERT_NE(edit, nullptr);
        titleId = edit->m_binding.keyword;
        CString shown;
        edit->GetWindowText(shown);
        EXPECT_STREQ(shown, document->m_strProjectTitle) << "the title the project holds";
        TypeInto(dialog, 29002, "Annex");
    });
    CString typed;
    const CString before = document->m_strProjectTitle;
    program.WhenIdle([&] {
        recorded = IsKeywordModified(0, titleId);
        typed = document->m_strProjectTitle;
        counting = std::make_unique<RefreshCount>(frame->m_hWnd);
        RefreshCount::dialog = GetActiveWindow();
        program.Key(VK_ESCAPE);
    });
    EXPECT_EQ(frame->NavigateTo(2517), IDCANCEL) << "FinalProcessing(2)";
    int refreshes = RefreshCount::count;
    counting.reset();
    EXPECT_STREQ(typed, "Annex") << "while the dialog showed";
    EXPECT_STREQ(document->m_strProjectTitle, before);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(recorded) << "a modification record of command 0 and the setting's id";
    EXPECT_EQ(refreshes, 1) << "sent by the closing dialog";
}

// A new luminaire type asks for its required values: OK with the power still
// empty says every element must be defined and keeps the dialog; Cancel asks
// whether to delete the component, and OK deletes it and closes.
TEST_F(ScreenDialogs, RequiredValuesKeepTheDialogAndCancelDeletesTheNewComponent)
{
    LONG luminaire = VynCommandIndex("LUMINAIRE-TYPE");
    LONG reference = VYNCREATEOBJECT(luminaire, 0, "New luminaire");
    ASSERT_GT(reference, 0);
    ASSERT_NO_FATAL_FAILURE(MakeActive(luminaire, reference));
    LONG before = GETNUMVYNCOMMANDOCCURENCES(luminaire);
    bool stayed = false;
    int16_t screen = 0;
    program.AnswerMessageBox("Every data element must be defined before continuing.", IDOK);
    program.AnswerMessageBox("Canceling from this required keyword dialog", IDOK);
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        screen = dialog->m_nScreenId;
        dialog->PostMessage(WM_PRESSOK);
    });
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        stayed = dialog && dialog->m_nScreenId == 2529;
        if (dialog)
            dialog->PostMessage(WM_PRESSCANCEL);
    });
    EXPECT_EQ(PromptRequiredKeywords(luminaire, 0, frame, 0, reference, 0, frame), 1);
    EXPECT_EQ(screen, 2529);
    EXPECT_TRUE(stayed);
    const auto& boxes = program.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Every data element must be defined before continuing.\n");
    EXPECT_EQ(boxes[0].caption, "User Input Error");
    EXPECT_EQ(boxes[1].text,
              "Canceling from this required keyword dialog will cause this building component to "
              "be deleted.  Press OK to confirm deletion or Cancel to return to the required "
              "keyword dialog.");
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(luminaire), before - 1) << "deleted";
    EXPECT_EQ(VYNSYMBOLNAMETOINDEX("New luminaire", GETSYMBOLTYPEFROMVYNCOMMAND(luminaire)), 0);
}

} // namespace
