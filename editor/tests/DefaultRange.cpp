// The default/range sheet and the expression viewer on the sample project,
// opened from the quick menu of the Height edit in a space's data window:
// the sheet of the keyword, the expressions the viewer shows, and the
// viewer built again after the expression dialog's OK.
#include "apphost.h"
#include "base/drawing.h"
#include "dialogs/expressionsdlg.h"
#include "dialogs/keyworddlgs.h"
#include "screens/kapedit.h"
#include "screens/moduleviews.h"
#include "screens/screenservices.h"
#include "vynnames.h"

#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

constexpr UINT SpaceHeightEdit = 12040;
constexpr UINT ExpressionEditId = 31731; // the expression dialog's box

class DefaultRange : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        if (HasFatalFailure())
            return;
        space = VynCommandIndex("SPACE");
        height = VynKeywordIndex("SPACE", "HEIGHT");
        ASSERT_GT(height, 0);
        frame->NavigateTo(5);
        program.PumpUntilIdle();
        ASSERT_NE(HeightEdit(), nullptr);
        reference = GETACTIVEVYNREFERENCE(space);
        ASSERT_GT(reference, 0);
    }

    // The data window's Height edit; an edit may make the view again.
    CKAPEdit* HeightEdit() const
    {
        auto* view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
        return view ? dynamic_cast<CKAPEdit*>(view->GetDlgItem(SpaceHeightEdit)) : nullptr;
    }
    // The quick menu of the Height edit, opened by the right button, with
    // the item chosen.
    void ChooseFromQuickMenu(const char* item)
    {
        CKAPEdit* edit = HeightEdit();
        ASSERT_NE(edit, nullptr);
        program.ChooseMenuItem(item);
        CRect place;
        edit->GetWindowRect(&place);
        // A second click soon after the first would be a double click.
        program.AdvanceClock(1000);
        program.Click(place.left + 4, place.CenterPoint().y, VK_RBUTTON);
        program.PumpUntilIdle();
    }
    static CString TextOf(CWnd* window)
    {
        CString text;
        if (window)
            window->GetWindowText(text);
        return text;
    }
    // What a person sees of the viewer: its height in design units, its
    // boxes' texts (empty for a box not there) and its two buttons'
    // captions.
    struct ViewerSight {
        int height = 0;
        std::vector<std::string> boxes;
        std::string userInputButton, userDefaultButton;
    };
    static ViewerSight Look(C3ExpressionDlg* viewer)
    {
        ViewerSight sight;
        CRect window;
        viewer->GetWindowRect(&window);
        sight.height = window.Height();
        for (UINT id : ExpressionBoxIds) {
            CWnd* box = viewer->GetDlgItem(id);
            sight.boxes.emplace_back(box ? static_cast<const char*>(TextOf(box)) : "");
        }
        sight.userInputButton = TextOf(viewer->GetDlgItem(EditUserInputId));
        sight.userDefaultButton = TextOf(viewer->GetDlgItem(EditUserDefaultId));
        return sight;
    }

    // The viewer opened from the sheet, as its "Edit/View Expressions..."
    // button does; `inside` runs while it is shown, then Done closes it and
    // the sheet.
    void OpenViewerFromSheet(std::function<void(C3ExpressionDlg*)> inside)
    {
        bool shown = false;
        program.WhenWindowAppears("View Default/Range", [this, inside, &shown](HWND window) {
            auto* sheet = dynamic_cast<CViewDefDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(sheet, nullptr);
            program.WhenWindowAppears("View Input and Default Expressions", [inside, &shown](HWND viewerWindow) {
                auto* viewer = dynamic_cast<C3ExpressionDlg*>(CWnd::FromHandlePermanent(viewerWindow));
                ASSERT_NE(viewer, nullptr);
                shown = true;
                inside(viewer);
                viewer->PostMessage(WM_PRESSOK);
            });
            sheet->SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELONG(31981, BN_CLICKED)), 0);
            sheet->PostMessage(WM_PRESSOK);
        });
        ChooseFromQuickMenu("View Default/Range");
        EXPECT_TRUE(shown);
    }

    LONG space = 0, height = 0, reference = 0;
    float plainHeight = 3.0f;
};

} // namespace

// The sheet names SPACE and HEIGHT, gives the edit's prompt, the type's
// sentence and the keyword's range, and the current value as the edit shows
// it; Done closes it.
TEST_F(DefaultRange, ViewDefaultRangeFromTheQuickMenuShowsTheKeywordsSheet)
{
    std::vector<ViewDefLine> lines;
    CString prompt;
    bool seen = false;
    program.WhenWindowAppears("View Default/Range", [&](HWND window) {
        auto* sheet = dynamic_cast<CViewDefDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(sheet, nullptr);
        seen = true;
        lines = sheet->SheetLines();
        prompt = sheet->m_strLabel;
        EXPECT_EQ(sheet->m_nScreenId, 31980);
        CRect place;
        sheet->GetWindowRect(&place);
        EXPECT_EQ(place.Width(), ScaleX(550));
        EXPECT_EQ(place.Height(), ScaleY(400));
        CWnd* done = sheet->GetDlgItem(IDOK);
        ASSERT_NE(done, nullptr);
        EXPECT_NE(sheet->GetDlgItem(31981), nullptr);
        done->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    });
    ChooseFromQuickMenu("View Default/Range");
    ASSERT_TRUE(seen);
    EXPECT_EQ(program.State(frame->m_hWnd).enabled, true) << "the sheet closed";

    std::vector<std::string> texts;
    for (const auto& line : lines)
        texts.emplace_back(static_cast<const char*>(line.text));
    const std::vector<std::string> headings = {"VYN Command and Keyword Names:", "Status Bar Message:",
                                               "Data Type Information:", "Current and Default Values:",
                                               "Units Label:"};
    std::vector<std::string> seenHeadings;
    for (const auto& line : lines)
        if (line.kind == ViewDefLine::Heading)
            seenHeadings.emplace_back(static_cast<const char*>(line.text));
    EXPECT_EQ(seenHeadings, headings);
    ASSERT_GE(texts.size(), 12u);
    EXPECT_EQ(texts[1].rfind("Command: SPACE", 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find("Keyword: HEIGHT"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[3], prompt.IsEmpty() ? "(none)" : static_cast<const char*>(prompt));
    auto type = static_cast<int16_t>(VYNGETKEYTYPE(height));
    EXPECT_EQ(texts[5], static_cast<const char*>(DataTypeSentence(type, VYNGETKEYVALUELENGTH(height), -1)));
    EXPECT_EQ(texts[6],
              static_cast<const char*>(RangeLine(type, VYNGETKEYMINVALUE(height), VYNGETKEYMAXVALUE(height))));
    ASSERT_EQ(lines[8].kind, ViewDefLine::Row);
    EXPECT_EQ(texts[8], "Current value:");
    EXPECT_STREQ(lines[8].value, TextOf(HeightEdit())) << "as the edit shows it";
    EXPECT_EQ(texts[9], "User-defined default:");
    EXPECT_EQ(texts[10], "QEN-2 default:");
    EXPECT_FALSE(lines[10].value.IsEmpty());
}

// The viewer from the sheet's "Edit/View Expressions...": with the value a
// plain number it is 200 units high with both create buttons; an expression
// created through its button and the expression dialog's OK builds it again
// with the expression's box and the edit button. Opened once more, it shows
// the expression stored on the keyword.
TEST_F(DefaultRange, TheViewerShowsTheExpressionsAndRebuildsAfterTheExpressionDialogsOk)
{
    ASSERT_EQ(VYNSETDATA(space, height, &plainHeight, reference, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1),
              5);
    TESSAROINSTALLVALUES(1);
    const std::string expression = "3.5 * 2";
    std::vector<ViewerSight> sights;
    CString plainCaption, createdCaption;
    int boxHeight = 0;
    OpenViewerFromSheet([&](C3ExpressionDlg* viewer) {
        sights.push_back(Look(viewer));
        CString value;
        plainCaption = viewer->RowCaption(0, value);
        boxHeight = viewer->m_layout.boxHeight;
        int dialogs = 0;
        program.WhenWindowAppears("User Input Expression", [&](HWND dialog) {
            ++dialogs;
            HWND box = program.FindById(dialog, ExpressionEditId);
            ASSERT_TRUE(box);
            ::SetWindowText(box, "");
            ::SetFocus(box);
            program.TypeText(expression);
            ClickOn(program.FindById(dialog, IDOK));
        });
        viewer->SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELONG(EditUserInputId, BN_CLICKED)), 0);
        EXPECT_EQ(dialogs, 1);
        sights.push_back(Look(viewer));
        EXPECT_TRUE(IsCtrlLocked(viewer, static_cast<int16_t>(ExpressionBoxIds[0])));
        createdCaption = viewer->RowCaption(0, value);
    });
    ASSERT_EQ(sights.size(), 2u);
    const ViewerSight& plain = sights[0];
    EXPECT_EQ(plain.height, ScaleY(200));
    EXPECT_EQ(plain.boxes, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(plain.userInputButton, "Create User Input Expression...");
    EXPECT_EQ(plain.userDefaultButton, "Create User-Defined Default...");
    EXPECT_STREQ(plainCaption, "User Input Value (displayed above)");

    const ViewerSight& created = sights[1];
    EXPECT_EQ(created.height, ScaleY(200 + boxHeight + 5));
    EXPECT_EQ(created.boxes, (std::vector<std::string>{expression, "", ""}));
    EXPECT_EQ(created.userInputButton, "Edit User Input Expression...");
    EXPECT_EQ(created.userDefaultButton, "Create User-Defined Default...");
    EXPECT_STREQ(createdCaption, "User Input Expression:");
    float stored = 0.0f;
    EXPECT_EQ(VYNRETRIEVEDATA(space, height, &stored, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2), 6);
    EXPECT_EQ(stored, 7.0f);

    // The expression is the keyword's now, whoever opens the viewer.
    std::vector<std::string> boxes;
    OpenViewerFromSheet([&](C3ExpressionDlg* viewer) { boxes = Look(viewer).boxes; });
    EXPECT_EQ(boxes, (std::vector<std::string>{expression, "", ""}));
}
