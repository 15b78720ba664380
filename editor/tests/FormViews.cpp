// The module views' data window on the sample project: made once from the
// state's definition, refreshed control by control or rebuilt when a value
// its display conditions read changes, painted with its labels, frames and
// status letters, and hidden with the View menu's Data Window option.
#include "apphost.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "calllog.h"
#include "res/veloraids.h"
#include "screens/kapcontrols.h"
#include "screens/moduleviews.h"
#include "screens/screenservices.h"
#include "vynnames.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT SpaceXEdit = 12034;
constexpr UINT SpaceHeightEdit = 12040;
constexpr UINT SpaceZoneTypeCombo = 12031;

std::string Args(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
}

// The sample project shown in the floor view of its active space.
class FormViews : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        space = VynCommandIndex("SPACE");
        height = VynKeywordIndex("SPACE", "HEIGHT");
        ASSERT_GT(height, 0);
        ASSERT_NO_FATAL_FAILURE(ShowState(5));
    }
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    void ShowState(int16_t state)
    {
        frame->NavigateTo(state);
        program.PumpUntilIdle();
        view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    SHORT StoreNumber(LONG command, LONG keyword, float value)
    {
        return VYNSETDATA(command, keyword, &value, -1, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    // The ids of the WM_DRAWCTRLFRAME messages waiting for the view.
    std::vector<WPARAM> PostedFrames()
    {
        std::vector<WPARAM> ids;
        MSG message;
        while (PeekMessage(&message, view->m_hWnd, WM_DRAWCTRLFRAME, WM_DRAWCTRLFRAME, PM_REMOVE))
            ids.push_back(message.wParam);
        return ids;
    }
    static CString TextOf(CWnd* window)
    {
        CString text;
        window->GetWindowText(text);
        return text;
    }

    CPanorixFormView* view = nullptr;
    LONG space = 0;
    LONG height = 0;
};

TEST_F(FormViews, TheDataWindowHasTheControlsOfItsStateWithTheActiveComponentsValues)
{
    CWnd* x = view->GetDlgItem(SpaceXEdit);
    ASSERT_NE(x, nullptr);
    EXPECT_NE(view->GetDlgItem(SpaceZoneTypeCombo), nullptr);
    EXPECT_TRUE(x->IsWindowVisible());
    EXPECT_FALSE(TextOf(x).IsEmpty());
    CPXDataWin* definition = PXGETDATAWINDOW(5, -1);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(view->m_nDataWindowHeight, ScaleY(definition->m_nHeight));
    // The edit stands in the band along the view's bottom.
    CRect client, edit;
    view->GetClientRect(&client);
    x->GetWindowRect(&edit);
    view->ScreenToClient(&edit);
    EXPECT_GT(edit.top, client.bottom - view->m_nDataWindowHeight - 2);
    EXPECT_LT(edit.bottom, client.bottom);
}

// A value a display condition reads makes the screen again (a new view);
// a value shown by a control refreshes that control and its status letters
// alone; any other value touches nothing.
TEST_F(FormViews, ADataChangeRebuildsOnAWatchedValueAndOtherwiseRefreshesOnlyItsControl)
{
    struct Case {
        const char* what;
        int16_t watch; // -1 none, 0 data window, 1 diagram
        const char* keyword;
        bool rebuilt;
        std::vector<WPARAM> frames;
    };
    const Case cases[] = {
        {"a data-window condition's value", 0, "HEIGHT", true, {}},
        {"a diagram condition's value", 1, "HEIGHT", true, {}},
        {"a shown value", -1, "HEIGHT", false, {SpaceHeightEdit}},
        {"a value shown nowhere", -1, "MULTIPLIER", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ShowState(5));
        PostedFrames();
        LONG keyword = VynKeywordIndex("SPACE", c.keyword);
        ASSERT_GT(keyword, 0);
        if (c.watch >= 0)
            view->WatchConditionKeyword(static_cast<int16_t>(space), static_cast<int16_t>(height), c.watch);
        HWND before = view->m_hWnd;
        TESSARORESETMODSTRUCT();
        ASSERT_GE(StoreNumber(space, keyword, 3.25f), 0);
        EXPECT_EQ(view->SendMessage(WM_DATACHANGED), 1);
        TESSARORESETMODSTRUCT();
        EXPECT_EQ(!IsWindow(before), c.rebuilt);
        if (c.rebuilt)
            continue;
        EXPECT_EQ(PostedFrames(), c.frames);
        if (!c.frames.empty()) {
            EXPECT_EQ(TextOf(view->GetDlgItem(SpaceHeightEdit)), "3.25");
        }
    }
}

// The label and units of a record at their design places in the band, in
// grey when not applicable, and the EDIT's frame with its band.
TEST_F(FormViews, ALabelIsDrawnAtItsPlaceInTheBandWithTheEditsFrame)
{
    CWnd* edit = view->GetDlgItem(SpaceXEdit);
    ASSERT_NE(edit, nullptr);
    CRect window, box;
    view->GetWindowRect(&window);
    edit->GetWindowRect(&box);
    view->ScreenToClient(&box);
    int top = window.Height() - view->m_nDataWindowHeight;
    for (int notApplicable : {0, 1}) {
        SCOPED_TRACE(notApplicable);
        auto log = std::make_shared<CallLog>();
        ASSERT_TRUE(user::internal::AttachWindowRecorder(view->m_hWnd, log));
        view->SendMessage(WM_REDRAWLABEL, SpaceXEdit, notApplicable);
        user::internal::AttachWindowRecorder(view->m_hWnd, nullptr);
        EXPECT_TRUE(log->Has("TextOut(" + Args({ScaleX(184), top + ScaleY(117)}) + ", X Origin, 8)"))
            << ::testing::PrintToString(log->lines);
        EXPECT_EQ(log->Has("SetTextColor(0x808080)"), notApplicable == 1);
        EXPECT_EQ(log->Count("FrameRect"), 1u);
        // The band: two lines along the top and left, two along the bottom.
        EXPECT_TRUE(log->Has("MoveTo(" + Args({box.left, box.bottom - 2}) + ")"));
        EXPECT_TRUE(log->Has("LineTo(" + Args({box.right, box.bottom - 2}) + ")"));
        EXPECT_EQ(log->Count("LineTo"), 5u);
    }
}

// The status letters stand right-aligned left of the control; with both
// flags 0 their box is cleared first, and a control without a value status
// gets none.
TEST_F(FormViews, TheValueSourceBoxStandsLeftOfItsControl)
{
    CWnd* edit = view->GetDlgItem(SpaceXEdit);
    ASSERT_NE(edit, nullptr);
    // In client coordinates, inside the view's border, the box 8 units wide,
    // then moved 2 up and its right edge 3 left for an edit.
    CRect window, control;
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    window.left = origin.x;
    window.top = origin.y;
    edit->GetWindowRect(&control);
    int top = control.top - window.top - 1 - 2;
    int left = control.left - window.left - 2 - ScaleX(8);
    int right = control.left - window.left - 2 - 3;
    ASSERT_GT(edit->SendMessage(WM_GETVALUESTATUS), 0);

    struct Case {
        int16_t flagA;
        bool cleared;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.flagA);
        auto log = std::make_shared<CallLog>();
        ASSERT_TRUE(user::internal::AttachWindowRecorder(view->m_hWnd, log));
        view->SendMessage(WM_DRAWCTRLFRAME, SpaceXEdit, c.flagA);
        user::internal::AttachWindowRecorder(view->m_hWnd, nullptr);
        std::string fill = "FillRect({" + Args({left - 2, top, right, control.bottom - window.top}) + "}";
        EXPECT_EQ(std::any_of(log->lines.begin(), log->lines.end(),
                              [&](const std::string& line) { return line.rfind(fill, 0) == 0; }),
                  c.cleared)
            << ::testing::PrintToString(log->lines);
        EXPECT_TRUE(log->Has("SetTextAlign(0x2)"));
        const std::string at = "TextOut(" + std::to_string(right - 1) + ", ";
        EXPECT_EQ(std::count_if(log->lines.begin(), log->lines.end(),
                                [&](const std::string& line) { return line.rfind(at, 0) == 0; }),
                  2);
    }
}

// The floor view paints its state's diagram definition above the data
// window: the area filled in the background's colour, the title label at its
// place in the text colour that stands on it.
TEST_F(FormViews, TheDiagramDefinitionIsPaintedAboveTheDataWindow)
{
    for (int16_t black : {0, 1}) {
        SCOPED_TRACE(black);
        BlackDiagramBackground = black;
        auto log = std::make_shared<CallLog>();
        ASSERT_TRUE(user::internal::AttachWindowRecorder(view->m_hWnd, log));
        ::RedrawWindow(view->m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW);
        user::internal::AttachWindowRecorder(view->m_hWnd, nullptr);
        auto title = std::find(log->lines.begin(), log->lines.end(), "TextOut(10, 6, Floor View, 10)");
        ASSERT_NE(title, log->lines.end()) << ::testing::PrintToString(log->lines);
        auto colour =
            std::find_if(std::make_reverse_iterator(title), log->lines.rend(),
                         [](const std::string& line) { return line.rfind("SetTextColor(", 0) == 0; });
        ASSERT_NE(colour, log->lines.rend());
        EXPECT_EQ(*colour, black ? "SetTextColor(0xFFFFFF)" : "SetTextColor(0x0)");
    }
    BlackDiagramBackground = 1;
}

TEST_F(FormViews, WithTheDataWindowOptionOffTheControlsAreMadeButHidden)
{
    frame->SendMessage(WM_COMMAND, ID_VIEW_DATAWINDOW);
    program.PumpUntilIdle();
    view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CWnd* edit = view->GetDlgItem(SpaceXEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->IsWindowVisible());

    frame->SendMessage(WM_COMMAND, ID_VIEW_DATAWINDOW);
    program.PumpUntilIdle();
    view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetDlgItem(SpaceXEdit), nullptr);
    EXPECT_TRUE(view->GetDlgItem(SpaceXEdit)->IsWindowVisible());
}

} // namespace
