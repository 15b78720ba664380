// A person's way through the module screens of the sample project, run
// headless: from the main menu to the building's floor view with its bars,
// values typed into its data window and kept or refused, and another space
// chosen in the database bar.
#include "apphost.h"
#include "calllog.h"
#include "base/inifile.h"
#include "screens/kapcontrols.h"
#include "screens/moduleviews.h"
#include "screens/screenservices.h"
#include "vynnames.h"

#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT SpaceXEdit = 12034;
constexpr UINT SpaceYEdit = 12035;
constexpr UINT SpaceAzimuthEdit = 12037;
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

    CModuleView* View() const { return dynamic_cast<CModuleView*>(frame->GetActiveView()); }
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
        CWnd* edit = View()->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText(text);
        program.Key(leave);
        program.PumpUntilIdle();
    }

    LONG space = 0;
};

// X Origin is a geometry keyword: its store recalculates the geometry and
// the frame refreshes every window, so each control of the data window shows
// its value and letters again; the screen itself is not made again.
TEST_F(ModuleScreens, AValueTypedInTheFloorViewIsStoredAndTheScreenStays)
{
    frame->NavigateTo(FloorViewState);
    program.PumpUntilIdle();
    CModuleView* view = View();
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
    // The status letters of the entered value: "E" and "V" beside X.
    CRect window, x;
    view->GetWindowRect(&window);
    view->GetDlgItem(SpaceXEdit)->GetWindowRect(&x);
    const std::string at = "TextOut(" + std::to_string(x.left - window.left - 2 - 3 - 1) + ", " +
                           std::to_string(x.top - window.top - 3 - 1) + ", E, 1)";
    EXPECT_NE(std::find(onView->lines.begin(), onView->lines.end(), at), onView->lines.end())
        << ::testing::PrintToString(onView->lines);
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

} // namespace
