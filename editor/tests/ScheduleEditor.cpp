// The schedule editor's day and edit-week pages: the day graph's scale and
// hour labels, the DAY-SCHEDULE TYPE classes, and on the sample project the
// day page edited by dragging an hour bar, by typing and by a flag box, and
// the edit-week page's day boxes and profile.
#include "apphost.h"
#include "base/drawing.h"
#include "calllog.h"
#include "commands/quickmenus.h"
#include "dialogs/keyworddlgs.h"
#include "dialogs/schedannpage.h"
#include "dialogs/schedcwkpage.h"
#include "dialogs/scheddaypage.h"
#include "dialogs/schedweekpage.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/kapspread.h"
#include "screens/screenpaint.h"
#include "vynnames.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ScheduleDayGraph, TheScaleTopAndStepsFollowTheLargestValue)
{
    const struct {
        float largest;
        DayScale scale;
    } cases[] = {
        {-1.0f, {1, 0.05f, 0.1f, 0.25f}}, // no values yet
        {0.8f, {1, 0.05f, 0.1f, 0.25f}},
        {1.0005f, {2, 0.05f, 0.25f, 0.5f}}, // just above a whole number:
                                            // the next one
        {2.5f, {3, 0.05f, 0.25f, 0.5f}},
        {5.5f, {6, 0.25f, 0.5f, 1.0f}},
        {8.0f, {8, 0.25f, 1.0f, 2.0f}},
        {45.0f, {48, 1.0f, 4.0f, 8.0f}}, // 4 x 11.25, the top of 12 scaled back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        DayScale scale = ComputeDayScale(c.largest);
        EXPECT_FLOAT_EQ(scale.top, c.scale.top);
        EXPECT_FLOAT_EQ(scale.tick, c.scale.tick);
        EXPECT_FLOAT_EQ(scale.label, c.scale.label);
        EXPECT_FLOAT_EQ(scale.grid, c.scale.grid);
    }
}

TEST(ScheduleDayGraph, HoursAreLabelledEveryThreeHoursWithNoon)
{
    std::vector<std::string> labels;
    for (int hour = 0; hour < 24; ++hour)
        if (CString label = DayHourLabel(hour); !label.IsEmpty())
            labels.emplace_back(label);
    EXPECT_EQ(labels, (std::vector<std::string>{"3 am", "6 am", "9 am", "Noon", "3 pm", "6 pm", "9 pm"}));
}

TEST(ScheduleDayGraph, ADraggedValueShowsTwoDecimalsBelowOneWithoutItsZero)
{
    EXPECT_STREQ(DragValueText(0.45f), ".45");
    EXPECT_STREQ(DragValueText(0.8f), ".80");
    EXPECT_STREQ(DragValueText(0.0f), ".00");
    EXPECT_STREQ(DragValueText(1.5f), "1.5");
    EXPECT_STREQ(DragValueText(12.0f), "12.0");
}

TEST(ScheduleDayGraph, DayScheduleTypesAreProfilesFlagsOrResets)
{
    const struct {
        int32_t type;
        BOOL profile, flag, reset;
    } cases[] = {
        {0, FALSE, FALSE, FALSE},  {1, TRUE, FALSE, FALSE},  {6, TRUE, FALSE, FALSE},
        {7, TRUE, TRUE, FALSE},    {8, TRUE, TRUE, FALSE},   {9, TRUE, FALSE, FALSE},
        {10, TRUE, TRUE, FALSE},   {11, FALSE, FALSE, TRUE}, {12, FALSE, FALSE, TRUE},
        {13, FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(IsProfileDayType(c.type), c.profile);
        EXPECT_EQ(IsFlagDayType(c.type), c.flag);
        EXPECT_EQ(IsResetDayType(c.type), c.reset);
    }
}

class ScheduleEditor : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        dayCommand = VynCommandIndex("DAY-SCHEDULE");
        values = VynKeywordIndex("DAY-SCHEDULE", "VALUES");
        ASSERT_GT(dayCommand, 0);
        ASSERT_GT(values, 0);
    }

    // Opens the editor on the page of the command with the day schedule
    // active, runs `steps` on the open sheet, one at each wait, and closes
    // it.
    void RunEditor(int16_t startPage, const char* activeDay,
                   std::vector<std::function<void(CSchedTabDlg*)>> steps)
    {
        MakeActive("DAY-SCHEDULE", activeDay);
        auto editor = std::make_shared<CSchedTabDlg*>(nullptr);
        program.WhenWindowAppears("Edit/View Schedule Data", [editor](HWND sheet) {
            *editor = dynamic_cast<CSchedTabDlg*>(CWnd::FromHandlePermanent(sheet));
        });
        for (auto& step : steps)
            program.WhenIdle([editor, step] {
                if (*editor)
                    step(*editor);
            });
        program.WhenIdle([editor] {
            if (*editor)
                PostMessage((*editor)->m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
        RunScheduleEditor(frame, 0, startPage);
        program.PumpUntilIdle();
        ASSERT_NE(*editor, nullptr);
    }

    // The sample's schedules are not among the component tree's commands,
    // so nothing has made one active: the component is taken into the tree
    // as a creation takes a new one, then activated as a choice does.
    static void MakeActive(const char* command, const char* name)
    {
        LONG reference = ComponentNamed(command, name);
        ASSERT_GT(reference, 0) << name;
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        if (GETACTIVEVYNREFERENCE(VynCommandIndex(command)) != reference) {
            LONG counter = 0;
            INSERTVYNTREENODE(0, VynCommandIndex(command), reference, &counter);
            SETACTIVEVYNREFERENCE(reference, 0, 1);
        }
        ASSERT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex(command)), reference) << name;
    }

    float StoredValue(int hour)
    {
        float value = 0;
        VYNRETRIEVEDATA(dayCommand, values, &value, -1, static_cast<SHORT>(hour), -1, 0, -1, -1, -1, -1, 0,
                        2);
        return value;
    }

    static CString TextOf(CWnd* window)
    {
        CString text;
        if (window)
            window->GetWindowText(text);
        return text;
    }

    LONG dayCommand = 0;
    LONG values = 0;
};

// Dragging hour 9's bar down to 0.8 stores it and shows it as the drag
// wrote it; a typed 1.5 at noon lifts the graph's top to 2.
TEST_F(ScheduleEditor, TheDayPageStoresADraggedBarAndRescalesForATypedValue)
{
    CSchDayTabDlgPage* page = nullptr;
    DayScale before, after;
    CString whileDragged, shown;
    CPoint release;
    float stored = 0;
    RunEditor(31536, "Office day",
              {[&](CSchedTabDlg* editor) {
                   page = dynamic_cast<CSchDayTabDlgPage*>(editor->GetActivePage());
                   ASSERT_NE(page, nullptr);
                   before = page->m_scale;
                   CWnd* bar = page->GetDlgItem(31594 + 9);
                   ASSERT_NE(bar, nullptr);
                   CRect place;
                   bar->GetWindowRect(&place);
                   CPoint target(place.CenterPoint().x,
                                 page->m_nBottom -
                                     static_cast<int>(0.8f * page->m_fPixelsPerHundredth * 100));
                   page->ClientToScreen(&target);
                   program.MouseDown(place.CenterPoint().x, place.CenterPoint().y);
                   program.MouseMove(target.x, target.y + 10);
                   program.MouseMove(target.x, target.y);
                   release = target;
               },
               // The drag's own loop waits for the release with the button
               // held: the edit shows the value as it is dragged.
               [&](CSchedTabDlg*) {
                   whileDragged = TextOf(page->GetDlgItem(31570 + 9));
                   program.MouseUp(release.x, release.y);
               },
               [&](CSchedTabDlg*) {
                   stored = StoredValue(9);
                   shown = TextOf(page->GetDlgItem(31570 + 9));
                   auto* noon = dynamic_cast<CKAPEdit*>(page->GetDlgItem(31570 + 12));
                   ASSERT_NE(noon, nullptr);
                   noon->SetWindowText("1.5");
                   noon->SetModify(TRUE);
                   noon->SendMessage(WM_STOREVALUE, 0, 0);
               },
               [&](CSchedTabDlg*) { after = page->m_scale; }});
    EXPECT_FLOAT_EQ(before.top, 1);
    EXPECT_STREQ(whileDragged, ".80");
    EXPECT_FLOAT_EQ(stored, 0.8f);
    EXPECT_STREQ(shown, "0.80"); // read back in the edit's own format
    EXPECT_FLOAT_EQ(StoredValue(12), 1.5f);
    EXPECT_FLOAT_EQ(after.top, 2);
    EXPECT_FLOAT_EQ(after.label, 0.25f);
}

// A double click in the graph stores the value under it for that hour and
// gives the hour's edit the focus; one far above the graph does nothing.
TEST_F(ScheduleEditor, TheDayPageStoresTheValueDoubleClickedInTheGraph)
{
    CSchDayTabDlgPage* page = nullptr;
    HWND focused{}, hourEdit{};
    float stored = 0;
    auto doubleClick = [&](int hour, int y) {
        CPoint at(page->m_nLeft + static_cast<int>((hour + 0.5f) * page->m_fColumnWidth), y);
        page->ClientToScreen(&at);
        program.Click(at.x, at.y);
        program.Click(at.x, at.y);
    };
    RunEditor(31536, "Office day",
              {[&](CSchedTabDlg* editor) {
                   page = dynamic_cast<CSchDayTabDlgPage*>(editor->GetActivePage());
                   ASSERT_NE(page, nullptr);
                   doubleClick(2,
                               page->m_nBottom - static_cast<int>(0.4f * page->m_fPixelsPerHundredth * 100));
               },
               [&](CSchedTabDlg*) {
                   stored = StoredValue(2);
                   focused = ::GetFocus();
                   hourEdit = page->GetDlgItem(31570 + 2)->GetSafeHwnd();
                   doubleClick(4, page->m_nTop - 20);
               }});
    EXPECT_FLOAT_EQ(stored, 0.4f);
    EXPECT_EQ(focused, hourEdit);
    EXPECT_FLOAT_EQ(StoredValue(4), 0) << "more than 10 pixels above the graph";
}

// A quit met while a bar is dragged is left for the program's own loop: the
// drag ends without storing, and the editor and the program end with it.
TEST_F(ScheduleEditor, TheDayPageDragLeavesAQuitToTheProgram)
{
    CSchDayTabDlgPage* page = nullptr;
    MakeActive("DAY-SCHEDULE", "Office day");
    auto editor = std::make_shared<HWND>();
    // The drag's loop waits with the button held: the quit comes then.
    program.WhenWindowAppears("Edit/View Schedule Data", [editor](HWND sheet) { *editor = sheet; });
    program.WhenIdle([&, editor] {
        auto* sheet = dynamic_cast<CSchedTabDlg*>(CWnd::FromHandlePermanent(*editor));
        page = sheet ? dynamic_cast<CSchDayTabDlgPage*>(sheet->GetActivePage()) : nullptr;
        CWnd* bar = page ? page->GetDlgItem(31594 + 9) : nullptr;
        ASSERT_NE(bar, nullptr);
        CRect place;
        bar->GetWindowRect(&place);
        program.MouseDown(place.CenterPoint().x, place.CenterPoint().y);
        program.MouseMove(place.CenterPoint().x, place.CenterPoint().y + 40);
    });
    program.WhenIdle([] { ::PostQuitMessage(5); });
    RunScheduleEditor(frame, 0, 31536);
    program.PumpUntilIdle();
    EXPECT_EQ(program.QuitCode(), 5);
    EXPECT_FLOAT_EQ(StoredValue(9), 0.95f);
    EXPECT_FALSE(::IsWindow(*editor));
}

// A flag type brings a flag box under every hour: checking hour 3's stores
// the flag value and draws its column with "Flag Value".
TEST_F(ScheduleEditor, TheDayPageFlagsAnHourFromItsCheckBox)
{
    VynInfo type;
    type.commandName = "DAY-SCHEDULE";
    type.keywordName = "TYPE";
    ASSERT_TRUE(GETVYNINFO(&type, 1));
    MakeActive("DAY-SCHEDULE", "Office day");
    LONG flagType = GETVYNSYMBOLINDEX(type.symbolType, "FRACTION-FLAG");
    ASSERT_GT(flagType, 0);
    ASSERT_GT(
        VYNSETDATA(dayCommand, type.keyword, &flagType, -1, 0, 0, 0, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1), 0);
    CSchDayTabDlgPage* page = nullptr;
    auto drawn = std::make_shared<CallLog>();
    int boxes = 0;
    float flagged = 0;
    RunEditor(31536, "Office day",
              {[&](CSchedTabDlg* editor) {
                   page = dynamic_cast<CSchDayTabDlgPage*>(editor->GetActivePage());
                   ASSERT_NE(page, nullptr);
                   for (int h = 0; h < 24; ++h)
                       boxes += page->GetDlgItem(31000 + h) != nullptr;
                   CWnd* box = page->GetDlgItem(31003);
                   ASSERT_NE(box, nullptr);
                   CRect place;
                   box->GetWindowRect(&place);
                   program.Click(place.CenterPoint().x, place.CenterPoint().y);
               },
               [&](CSchedTabDlg*) {
                   flagged = StoredValue(3);
                   ASSERT_TRUE(user::internal::AttachWindowRecorder(page->m_hWnd, drawn));
                   ::RedrawWindow(page->m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW);
               }});
    EXPECT_EQ(boxes, 24);
    EXPECT_FLOAT_EQ(flagged, DayFlagValue);
    EXPECT_EQ(
        std::count_if(drawn->lines.begin(), drawn->lines.end(),
                      [](const std::string& line) { return line.find("Flag Value") != std::string::npos; }),
        1)
        << ::testing::PrintToString(drawn->lines);
}

// The edit-week page shows the active week's day schedules in its ten day
// boxes, and draws the focused day's profile named by its day schedule.
TEST_F(ScheduleEditor, TheEditWeekPageShowsTheWeeksDaysAndAProfile)
{
    MakeActive("WEEK-SCHEDULE", "Office week");
    std::vector<std::string> days;
    auto drawn = std::make_shared<CallLog>();
    RunEditor(31744, "Office day", {[&](CSchedTabDlg* editor) {
                  auto* page = dynamic_cast<CSchEWkTabDlgPage*>(editor->GetActivePage());
                  ASSERT_NE(page, nullptr);
                  for (int day = 0; day < 10; ++day)
                      days.emplace_back(TextOf(page->GetDlgItem(31747 + day)));
                  ASSERT_TRUE(user::internal::AttachWindowRecorder(page->m_hWnd, drawn));
                  page->DrawDayProfile(31747 + 5);
              }});
    EXPECT_EQ(days, (std::vector<std::string>{"Office day", "Office day", "Office day", "Office day",
                                              "Office day", "Closed day", "Closed day", "Closed day",
                                              "Closed day", "Office day"}));
    auto wrote = [&](const std::string& text) {
        return std::any_of(drawn->lines.begin(), drawn->lines.end(), [&](const std::string& line) {
            return line.find(", " + text) != std::string::npos;
        });
    };
    EXPECT_TRUE(wrote("Saturday")) << ::testing::PrintToString(drawn->lines);
    EXPECT_TRUE(wrote("Closed day"));
    EXPECT_EQ(drawn->Count("PolyPolygon"), 1u); // the profile
}

// The compare-weeks page on the sample, opened with the office schedule
// active: in mode 0 its one week with the dates it covers (then the fan
// schedule's, chosen in the page's box), in mode 1 the
// weeks both compared schedules assign to the date, in mode 2 the weeks of
// the tree and then one chosen in a row's box; each row is drawn as eight
// small profiles, two in the design-day mode.
TEST_F(ScheduleEditor, TheCompareWeeksPageBuildsAndPaintsItsRowsInEachMode)
{
    const LONG fanSchedule = ComponentNamed("SCHEDULE", "Fan schedule");
    const LONG officeSchedule = ComponentNamed("SCHEDULE", "Office occupancy");
    const LONG officeWeek = ComponentNamed("WEEK-SCHEDULE", "Office week");
    const LONG fanWeek = ComponentNamed("WEEK-SCHEDULE", "Fan week");
    // The schedules in the tree, where the page's boxes and mode 2 find
    // them.
    for (LONG week : {fanWeek, officeWeek}) {
        LONG counter = 0;
        INSERTVYNTREENODE(0, VynCommandIndex("WEEK-SCHEDULE"), week, &counter);
    }
    for (LONG schedule : {officeSchedule, fanSchedule}) {
        LONG counter = 0;
        INSERTVYNTREENODE(0, VynCommandIndex("SCHEDULE"), schedule, &counter);
    }
    MakeActive("SCHEDULE", "Office occupancy");
    struct Shown {
        std::vector<CompareRow> rows;
        std::shared_ptr<CallLog> drawn = std::make_shared<CallLog>();
        bool Wrote(const std::string& text) const
        {
            return std::any_of(drawn->lines.begin(), drawn->lines.end(), [&](const std::string& line) {
                return line.find(", " + text) != std::string::npos;
            });
        }
    };
    std::vector<Shown> shown;
    CSchCWkTabDlgPage* page = nullptr;
    // The rows and what a full repaint draws.
    auto record = [&](CSchedTabDlg* editor) {
        page = dynamic_cast<CSchCWkTabDlgPage*>(editor->GetActivePage());
        ASSERT_NE(page, nullptr);
        const CompareWeeksState& c = CompareWeeks();
        Shown now{{c.rows.begin(), c.rows.begin() + c.rowsInUse}};
        ASSERT_TRUE(user::internal::AttachWindowRecorder(page->m_hWnd, now.drawn));
        ::RedrawWindow(page->m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW);
        user::internal::AttachWindowRecorder(page->m_hWnd, nullptr);
        shown.push_back(now);
    };
    auto press = [&](int id) {
        return [&, id](CSchedTabDlg*) {
            CWnd* button = page->GetDlgItem(id);
            ASSERT_NE(button, nullptr) << id;
            CRect place;
            button->GetWindowRect(&place);
            program.Click(place.left + 4, place.CenterPoint().y);
        };
    };
    // A day in the same week periods draws no row again.
    auto sameWeeks = std::make_shared<CallLog>();
    auto typeDay = [&](CSchedTabDlg*) {
        auto* day = dynamic_cast<CKAPEdit*>(page->GetDlgItem(31564));
        ASSERT_NE(day, nullptr);
        ASSERT_TRUE(user::internal::AttachWindowRecorder(page->m_hWnd, sameWeeks));
        day->SetWindowText("15");
        day->SetModify(TRUE);
        day->SendMessage(WM_STOREVALUE, 0, 0);
    };
    auto chooseAnnual = [&](CSchedTabDlg*) {
        auto* box = dynamic_cast<CKAPComboBox*>(page->GetDlgItem(31562));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->SelectByItemData(fanSchedule));
        box->SendMessage(WM_STOREVALUE, 0, 0);
    };
    // By date, the second row's annual schedule chosen in its box.
    auto chooseInSecondRow = [&](CSchedTabDlg*) {
        auto* box = dynamic_cast<CKAPComboBox*>(page->GetDlgItem(31566));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->SelectByItemData(officeSchedule));
        box->SendMessage(WM_STOREVALUE, 0, 0);
    };
    std::vector<std::string> rowBoxes;
    auto chooseInFirstRow = [&](CSchedTabDlg*) {
        auto* box = dynamic_cast<CKAPComboBox*>(page->GetDlgItem(31565));
        ASSERT_NE(box, nullptr);
        rowBoxes.emplace_back(TextOf(box));
        ASSERT_TRUE(box->SelectByItemData(CompareWeeks().rows[0].week == fanWeek ? officeWeek : fanWeek));
        box->SendMessage(WM_STOREVALUE, 0, 0);
    };
    RunEditor(31556, "Office day",
              {record, chooseAnnual, record, press(31560), record, typeDay,
               [&](CSchedTabDlg*) { user::internal::AttachWindowRecorder(page->m_hWnd, nullptr); },
               chooseInSecondRow, record, press(31561), record, chooseInFirstRow, record, press(31558),
               record});
    ASSERT_EQ(shown.size(), 7u);
    const CompareRow wholeYear{0, {0, 1}, {11, 31}};
    auto week = [](LONG reference, CompareRow dates = {}) {
        dates.week = reference;
        return dates;
    };
    // Mode 0: the office schedule's week, the whole year.
    EXPECT_EQ(shown[0].rows, (std::vector<CompareRow>{week(officeWeek, wholeYear)}));
    EXPECT_TRUE(shown[0].Wrote("Office week"));
    EXPECT_TRUE(shown[0].Wrote("1/1 - 12/31"));
    EXPECT_TRUE(shown[0].Wrote("Monday"));
    EXPECT_TRUE(shown[0].Wrote("Closed day"));
    EXPECT_EQ(shown[0].drawn->Count("PolyPolygon"), 8u);
    // Another annual schedule chosen: its week.
    EXPECT_EQ(shown[1].rows, (std::vector<CompareRow>{week(fanWeek, wholeYear)}));
    shown.erase(shown.begin() + 1);
    // Mode 1 on January 1: the week of each schedule compared.
    EXPECT_EQ(shown[1].rows,
              (std::vector<CompareRow>{week(officeWeek, wholeYear), week(fanWeek, wholeYear)}));
    EXPECT_TRUE(shown[1].Wrote("Fan week"));
    EXPECT_EQ(shown[1].drawn->Count("PolyPolygon"), 16u);
    ASSERT_NE(CurrentProjectSetting(1631), nullptr);
    EXPECT_EQ(*static_cast<int16_t*>(CurrentProjectSetting(1631)), 15);
    EXPECT_EQ(sameWeeks->Count("PolyPolygon"), 0u) << ::testing::PrintToString(sameWeeks->lines);
    // The schedule chosen by date is the one the annual page compares.
    EXPECT_EQ(shown[2].rows,
              (std::vector<CompareRow>{week(officeWeek, wholeYear), week(officeWeek, wholeYear)}));
    EXPECT_EQ(::ScheduleEditor().ScheduleComparisonList[1], officeSchedule);
    shown.erase(shown.begin() + 2);
    // Mode 2: the weeks of the tree, then the other week chosen in the
    // first row's box.
    std::vector<LONG> treeWeeks;
    for (const CompareRow& row : shown[2].rows)
        treeWeeks.push_back(row.week);
    std::sort(treeWeeks.begin(), treeWeeks.end());
    EXPECT_EQ(treeWeeks, (std::vector<LONG>{std::min(officeWeek, fanWeek), std::max(officeWeek, fanWeek)}));
    EXPECT_EQ(shown[2].drawn->Count("PolyPolygon"), 16u);
    ASSERT_EQ(rowBoxes.size(), 1u);
    ASSERT_FALSE(shown[2].rows.empty());
    EXPECT_EQ(rowBoxes[0], shown[2].rows[0].week == fanWeek ? "Fan week" : "Office week");
    ASSERT_EQ(shown[3].rows.size(), 2u) << "the rows without a week stay empty";
    EXPECT_NE(shown[3].rows[0].week, shown[2].rows[0].week);
    // The design days: two profiles a row.
    EXPECT_TRUE(shown[4].Wrote("Heat Design"));
    EXPECT_TRUE(shown[4].Wrote("Cool Design"));
    EXPECT_EQ(shown[4].drawn->Count("PolyPolygon"), 2 * shown[4].rows.size());
}

// The compare-weeks page shown, a week added on the annual page, the page
// shown again: its rows are the annual schedule's weeks as they are now.
TEST_F(ScheduleEditor, TheCompareWeeksPageFollowsAWeekAddedOnTheAnnualPage)
{
    MakeActive("SCHEDULE", "Office occupancy");
    const LONG officeWeek = ComponentNamed("WEEK-SCHEDULE", "Office week");
    auto rows = [] {
        const CompareWeeksState& c = CompareWeeks();
        return std::vector<CompareRow>(c.rows.begin(), c.rows.begin() + c.rowsInUse);
    };
    std::vector<CompareRow> before, after;
    RunEditor(31556, "Office day",
              {[&](CSchedTabDlg* editor) {
                   before = rows();
                   editor->SetActivePage(0, TRUE);
               },
               [&](CSchedTabDlg* editor) {
                   auto* annual = dynamic_cast<CSchAnnTabDlgPage*>(editor->GetActivePage());
                   ASSERT_NE(annual, nullptr);
                   ASSERT_NE(annual->m_pGrid, nullptr);
                   annual->m_pGrid->SetActiveCell(1, 1);
                   annual->SendMessage(WM_STOREVALUE, AddWeekId, 0);
                   editor->SetActivePage(1, TRUE);
               },
               [&](CSchedTabDlg*) { after = rows(); }});
    EXPECT_EQ(before, (std::vector<CompareRow>{{officeWeek, {0, 1}, {11, 31}}}));
    EXPECT_EQ(after,
              (std::vector<CompareRow>{{officeWeek, {0, 1}, {11, 30}}, {officeWeek, {11, 31}, {11, 31}}}));
}

} // namespace

namespace {

// The texts drawn on a window with where TextOut put them.
class TextLog : public gdi::internal::DcRecorder {
public:
    struct Text {
        int x, y;
        std::string text;
    };
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        Text drawn{};
        char text[64] = {};
        const std::string line(arguments);
        if (call == "TextOut" &&
            std::sscanf(line.c_str(), "%d, %d, %63[^,]", &drawn.x, &drawn.y, text) == 3) {
            drawn.text = text;
            texts.push_back(drawn);
        }
    }
    std::vector<Text> texts;
};

} // namespace

// On the annual page of a wide sheet the labels of the edit section, the
// source letters of the type and group boxes, and the boxes, grid and
// buttons each keep a place of their own, a pixel or more from the others.
TEST_F(ScheduleEditor, TheAnnualPagesLabelsLettersAndControlsDoNotOverlap)
{
    MakeActive("SCHEDULE", "Office occupancy");
    auto log = std::make_shared<TextLog>();
    std::vector<CRect> controls;
    std::vector<std::string> names;
    CRect client;
    int letterHeight = 0, labelHeight = 0;
    std::vector<int> widths;
    std::vector<TextRoom> weekButtons;
    RunEditor(31780, "Office day", {[&](CSchedTabDlg* editor) {
                  auto* page = dynamic_cast<CSchAnnTabDlgPage*>(editor->GetActivePage());
                  ASSERT_NE(page, nullptr);
                  page->GetClientRect(&client);
                  for (HWND each : ChildWindows(page)) {
                      if (!::IsWindowVisible(each))
                          continue;
                      CRect place;
                      ::GetWindowRect(each, &place);
                      page->ScreenToClient(&place);
                      controls.push_back(place);
                      char text[64] = {};
                      ::GetWindowText(each, text, sizeof text);
                      names.emplace_back(std::to_string(::GetDlgCtrlID(each)) + " " + text);
                      if (std::string(text).ends_with(" Week"))
                          weekButtons.push_back(RoomBesideText(each));
                  }
                  ASSERT_TRUE(user::internal::AttachWindowRecorder(page->m_hWnd, log));
                  page->Invalidate();
                  page->UpdateWindow();
                  user::internal::AttachWindowRecorder(page->m_hWnd, nullptr);
                  // The texts' widths in the fonts they are drawn in.
                  CClientDC dc(page);
                  CFont* before = dc.SelectObject(GetStyleFont(FontSmall, 0, 0));
                  letterHeight = dc.GetTextExtent("D", 1).cy;
                  dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
                  labelHeight = dc.GetTextExtent("S", 1).cy;
                  for (const auto& each : log->texts) {
                      dc.SelectObject(GetStyleFont(each.text.size() == 1 ? FontSmall : FontNormal, 0, 0));
                      widths.push_back(
                          dc.GetTextExtent(each.text.c_str(), static_cast<int>(each.text.size())).cx);
                  }
                  dc.SelectObject(before);
              }});
    ASSERT_GE(controls.size(), 5u);
    // Insert, Add and Remove Week with room beside their texts.
    EXPECT_EQ(weekButtons.size(), 3u);
    for (const TextRoom& button : weekButtons)
        EXPECT_GE(button.room, button.averageCharWidth) << button.text;
    // The controls apart from each other.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(&controls[i], &controls[j]))
                << names[i] << " and " << names[j];
        }
    // The edit section's labels and the letters beside its boxes, each with
    // a pixel's gap, clear of the controls and of each other.
    std::vector<CRect> boxes;
    std::vector<std::string> drawn;
    for (size_t i = 0; i < log->texts.size(); ++i) {
        const auto& each = log->texts[i];
        const bool letter = each.text.size() == 1;
        const bool label = each.text.rfind("Schedule", 0) == 0;
        if (!letter && !label)
            continue;
        const int left = letter ? each.x - widths[i] : each.x;
        boxes.emplace_back(left - 1, each.y - 1, left + widths[i] + 1,
                           each.y + (letter ? letterHeight : labelHeight) + 1);
        drawn.push_back(each.text);
    }
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Schedule Type:"), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Schedule Group:"), 1);
    EXPECT_GE(
        std::count_if(drawn.begin(), drawn.end(), [](const std::string& text) { return text.size() == 1; }),
        4);
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            // A box's two letters are one pair, drawn close on purpose.
            if (drawn[i].size() == 1 && drawn[j].size() == 1)
                continue;
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(&boxes[i], &boxes[j])) << drawn[i] << " and " << drawn[j];
        }
        for (size_t j = 0; j < controls.size(); ++j) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(&boxes[i], &controls[j])) << drawn[i] << " and " << names[j];
        }
    }
}

// The editor's sheet, nearly as tall as the screen, centred over the main
// frame: it covers the frame's menu bar whole or leaves it whole, never
// cutting through its text, leaves the status bar's text whole as well, and
// stays on the screen.
TEST_F(ScheduleEditor, TheSheetCoversTheMenuBarWholeOrLeavesItWhole)
{
    CRect sheet, bar, status;
    RunEditor(31536, "Office day", {[&](CSchedTabDlg* editor) {
                  editor->GetWindowRect(&sheet);
                  // The menu bar: the rows of the frame where a point hits it.
                  CRect frameRect;
                  frame->GetWindowRect(&frameRect);
                  const int x = frameRect.CenterPoint().x;
                  for (int y = frameRect.top; y < frameRect.bottom; ++y) {
                      if (frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTMENU)
                          continue;
                      if (bar.IsRectEmpty())
                          bar.SetRect(frameRect.left, y, frameRect.right, y + 1);
                      bar.bottom = y + 1;
                  }
                  ::GetWindowRect(::GetDlgItem(frame->m_hWnd, AFX_IDW_STATUS_BAR), &status);
                  // The sheet over the main window, in the suite's
                  // directory: schedule-editor.png.
                  EXPECT_TRUE(program.Snapshot("schedule-editor.png"));
              }});
    ASSERT_FALSE(bar.IsRectEmpty()) << "the frame has a menu bar";
    ASSERT_FALSE(sheet.IsRectEmpty());
    const bool coversIt = sheet.top <= bar.top && sheet.bottom >= bar.bottom;
    const bool below = sheet.top >= bar.bottom;
    EXPECT_TRUE(coversIt || below) << "sheet from y " << sheet.top << ", menu bar " << bar.top << " to "
                                   << bar.bottom;
    // A maximised frame's edge lies off the screen.
    const int titles = std::max(0, static_cast<int>(bar.left));
    EXPECT_TRUE(below || sheet.left <= titles)
        << "the sheet's left edge at x " << sheet.left << " cuts through the menu's titles from x " << titles;
    EXPECT_GE(sheet.top, 0);
    EXPECT_LE(sheet.bottom, GetSystemMetrics(SM_CYSCREEN));
    ASSERT_FALSE(status.IsRectEmpty()) << "the frame has a status bar";
    EXPECT_TRUE(sheet.bottom <= status.top || sheet.bottom >= status.bottom)
        << "sheet to y " << sheet.bottom << ", status bar " << status.top << " to " << status.bottom;
}
