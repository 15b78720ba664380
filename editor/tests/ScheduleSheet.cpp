// The schedule editor's shared rules: the week-list edits of the annual page
// on an in-memory list (each refusal leaves the lists as they were), their
// messages, the year bars' positions and colours, and the order in which
// schedules are gathered for comparison by module state.
#include "apphost.h"
#include "dialogs/dialogservices.h"
#include "dialogs/keyworddlgs.h"
#include "dialogs/schedannpage.h"
#include "dialogs/schededitor.h"
#include "res/veloraids.h"
#include "screens/frameservices.h"
#include "screens/kapspread.h"
#include "vynnames.h"

#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests for the week-list edit, its refusal codes and messages, the year bars, comparison
// gathering, week lookup by date and the compare view's shared scales, each driven through small
// in-memory inputs; the fixture then repeats some of them through the real editor on the sample
// project. Week pairs a week number with the date its span ends. MemoryWeekList keeps Week cells,
// a defined count and a snapshot taken by Begin. Its flags make a commit refuse, or make a date
// write fail once the change has begun. This lets ChangeWeekList's refusals be checked against the
// snapshot restored by RollBack.
struct Week {
    int32_t week;
    WeekEndDate end;
    bool operator==(const Week&) const = default;
};

// Three parallel lists held as one vector of cells, of which the defined
// count says how many are in use, as the data library's lists do; a
// roll-back puts back the cells and the count, as the editor's list edit
// does.
class MemoryWeekList : public WeekListStore {
public:
    // The defined count starts at the full length of the given list, so every passed week is in
    // use.
    explicit MemoryWeekList(std::vector<Week> weeks) : cells(std::move(weeks)), count(int16_t(cells.size()))
    {
    }

    // Only the first count cells are compared; cells past the count may still hold values left by
    // an earlier grow or shift.
    std::vector<Week> Elements() const { return {cells.begin(), cells.begin() + count}; }

    int16_t Count() override { return count; }
    // Grows the cell vector with zero weeks when the count passes its length, but never shrinks
    // it. A later Shift can then index the new top cells with at().
    BOOL SetCount(int16_t n) override
    {
        count = n;
        if (cells.size() < std::size_t(n))
            cells.resize(n, Week{0, {}});
        return TRUE;
    }
    BOOL OkToAdd() override { return TRUE; }
    BOOL Relocate() override { return TRUE; }
    // Snapshots cells and count for RollBack and marks the change as begun, which is what arms
    // failDates in SetDate.
    void Begin() override
    {
        kept = cells;
        keptCount = count;
        begun = true;
    }
    // A positive shift copies from the top down and a negative one from the bottom up, so no
    // source cell is overwritten before it is read. For example, with count already raised to 3,
    // Shift(1, 1) copies cell 1 into cell 2, and cell 1 keeps its old week until a date is
    // written.
    BOOL Shift(int16_t first, int16_t shift) override
    {
        if (shift > 0)
            for (int i = count - shift - 1; i >= first; --i)
                cells.at(i + shift) = cells.at(i);
        else
            for (int i = first; i < count; ++i)
                cells.at(i + shift) = cells.at(i);
        return TRUE;
    }
    BOOL GetDate(int16_t i, WeekEndDate& date) override
    {
        if (i < 0 || i >= count)
            return FALSE;
        date = cells[i].end;
        return TRUE;
    }
    // With failDates set, a write succeeds before Begin but fails after it, which models a date
    // that cannot be stored once the lists have moved.
    BOOL SetDate(int16_t i, WeekEndDate date) override
    {
        if (i < 0 || i >= count || (failDates && begun))
            return FALSE;
        cells[i].end = date;
        return TRUE;
    }
    // A refused commit rolls back on its own before answering FALSE, so the caller sees the lists
    // already restored. Only accepted commits are counted.
    BOOL Commit() override
    {
        if (refuseCommit) {
            RollBack();
            return FALSE;
        }
        ++commits;
        return TRUE;
    }
    // The snapshot is padded to the current length first, so the vector keeps any cells SetCount
    // added. The restored count then hides them from Elements.
    void RollBack() override
    {
        kept.resize(std::max(kept.size(), cells.size()), Week{0, {}});
        cells = kept;
        count = keptCount;
    }

    // Can be longer than count after SetCount or RollBack; Elements trims to count.
    std::vector<Week> cells;
    std::vector<Week> kept;
    int16_t count;
    int16_t keptCount = 0;
    bool refuseCommit = false;
    bool failDates = false; // once the change has begun
    bool begun = false;
    // Counts accepted commits only; the tests expect one per change made and none otherwise.
    int commits = 0;
};

// Takes a one-based month and stores it zero-based, so Date(6, 30) holds month 5, day 30.
constexpr WeekEndDate Date(int month, int day)
{
    return {int16_t(month - 1), int16_t(day)};
}

// One row of the edit table: the list before, the button and selected row passed to
// ChangeWeekList, the expected code (0 for success), the expected list and the selection the
// change reports.
struct WeekListCase {
    const char* what;
    std::vector<Week> before;
    int16_t button;
    int16_t selection;
    int16_t code;
    std::vector<Week> after; // empty: unchanged
    int16_t selectionAfter;
};

class WeekListEdits : public ::testing::TestWithParam<WeekListCase> {};

// The list is compared whole after every edit, so a refusal passes only if every cell below the
// count matches the starting list.
TEST_P(WeekListEdits, ChangeTheListsTogether)
{
    const WeekListCase& c = GetParam();
    MemoryWeekList list(c.before);
    WeekListChange change = ChangeWeekList(list, c.button, c.selection);
    EXPECT_EQ(change.code, c.code);
    EXPECT_EQ(list.Elements(), c.after.empty() ? c.before : c.after);
    EXPECT_EQ(change.selection, c.selectionAfter);
    // A change made is one commit; nothing changed, none.
    EXPECT_EQ(list.commits, c.code == 0 && !c.after.empty() ? 1 : 0);
}

// Shared starting lists: two weeks ending June 30 and December 31, and three ending at the
// quarter-year marks.
const std::vector<Week> Two{{7, Date(6, 30)}, {8, Date(12, 31)}};
const std::vector<Week> Three{{7, Date(3, 31)}, {8, Date(9, 30)}, {9, Date(12, 31)}};

// In the expected lists, a new row keeps the week number left in its cell by the shift and gets
// only a new end date. For example, adding on row 0 of Two copies week 8 up and then ends rows 0
// and 1 on 6/29 and 6/30. Adds move the reported selection to the new row, while inserts keep it.
INSTANTIATE_TEST_SUITE_P(
    Table, WeekListEdits,
    ::testing::Values(
        WeekListCase{"remove refused with one week", {{7, Date(12, 31)}}, RemoveWeekId, 0, 0, {}, 0},
        WeekListCase{"remove the last week", Two, RemoveWeekId, 1, 0, {{7, Date(12, 31)}}, 0},
        WeekListCase{
            "remove a middle week", Three, RemoveWeekId, 1, 0, {{7, Date(3, 31)}, {9, Date(12, 31)}}, 0},
        WeekListCase{
            "remove the first week", Three, RemoveWeekId, 0, 0, {{8, Date(9, 30)}, {9, Date(12, 31)}}, 0},
        WeekListCase{"insert on the first row ends January 1",
                     Two,
                     InsertWeekId,
                     0,
                     0,
                     {{7, Date(1, 1)}, {7, Date(6, 30)}, {8, Date(12, 31)}},
                     0},
        WeekListCase{"insert first refused when the next ends January 1",
                     {{7, Date(1, 1)}, {8, Date(12, 31)}},
                     InsertWeekId,
                     0,
                     5,
                     {},
                     0},
        WeekListCase{"insert within ends the day after the previous",
                     Two,
                     InsertWeekId,
                     1,
                     0,
                     {{7, Date(6, 30)}, {8, Date(7, 1)}, {8, Date(12, 31)}},
                     1},
        WeekListCase{"insert refused without room before the next",
                     {{7, Date(6, 30)}, {8, Date(7, 1)}, {9, Date(12, 31)}},
                     InsertWeekId,
                     1,
                     6,
                     {},
                     1},
        WeekListCase{"add on the last row gives 12/30 and 12/31",
                     Two,
                     AddWeekId,
                     1,
                     0,
                     {{7, Date(6, 30)}, {8, Date(12, 30)}, {8, Date(12, 31)}},
                     2},
        WeekListCase{"add on a single week",
                     {{7, Date(12, 31)}},
                     AddWeekId,
                     0,
                     0,
                     {{7, Date(12, 30)}, {7, Date(12, 31)}},
                     1},
        WeekListCase{"add at the end refused after a week ending 12/30",
                     {{7, Date(12, 30)}, {8, Date(12, 31)}},
                     AddWeekId,
                     1,
                     8,
                     {},
                     1},
        WeekListCase{"add within splits the selected week's last day",
                     Two,
                     AddWeekId,
                     0,
                     0,
                     {{7, Date(6, 29)}, {8, Date(6, 30)}, {8, Date(12, 31)}},
                     1},
        WeekListCase{"add after a week ending January 1",
                     {{7, Date(1, 1)}, {8, Date(12, 31)}},
                     AddWeekId,
                     0,
                     0,
                     {{7, Date(1, 1)}, {8, Date(1, 2)}, {8, Date(12, 31)}},
                     1},
        WeekListCase{"add after January 1 refused when the next ends January 2",
                     {{7, Date(1, 1)}, {8, Date(1, 2)}, {9, Date(12, 31)}},
                     AddWeekId,
                     0,
                     11,
                     {},
                     0},
        WeekListCase{"nothing selected does nothing", Two, AddWeekId, -1, 0, {}, -1},
        WeekListCase{"nothing selected removes nothing", Two, RemoveWeekId, -1, 0, {}, -1}),
    [](const auto& info) {
        // Test-parameter names may hold only letters, digits and underscores, so every other
        // character becomes an underscore; "12/30" turns into "12_30".
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// A commit refused, or a date that cannot be stored after the lists moved,
// leaves the lists and their count as they were.
TEST(WeekListEdits, AFailureOrARefusedCommitLeavesListsAndCounts)
{
    // Each case gives a button and selection on Three, which failure is forced and the code
    // expected. The codes are the ones whose messages are checked in the next test; for example, 4
    // reads "Shifting week schedule data."
    const struct {
        int16_t button;
        int16_t selection;
        bool refuseCommit;
        int16_t code;
    } cases[] = {
        {InsertWeekId, 1, true, 4}, {AddWeekId, 1, true, 4},     {RemoveWeekId, 1, true, 2},
        {RemoveWeekId, 2, true, 1}, {InsertWeekId, 1, false, 6}, {AddWeekId, 1, false, 10},
        {AddWeekId, 2, false, 9},   {RemoveWeekId, 2, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " on " + std::to_string(c.selection));
        MemoryWeekList list(Three);
        list.refuseCommit = c.refuseCommit;
        // Dates fail only once the change has begun.
        list.failDates = !c.refuseCommit;
        WeekListChange change = ChangeWeekList(list, c.button, c.selection);
        EXPECT_EQ(change.code, c.code);
        // An insert or add has grown the cell vector to four by this point; the check passes
        // because RollBack restores the count of 3 and Elements stops there.
        EXPECT_EQ(list.Elements(), Three);
        EXPECT_EQ(list.count, 3);
        EXPECT_EQ(list.commits, 0);
    }
}

TEST(WeekListEdits, EachCodeHasItsMessage)
{
    // Code n's message sits at index n - 1; the loop below walks codes 1 to 12 in order.
    const char* const expected[] = {
        "Error Removing week schedule assignment: Setting last week end date to 12/31.",
        "Error Removing week schedule assignment: Shifting week schedule data.",
        "Error Inserting or Adding week schedule assignment: Reallocating new optional list space.",
        "Error Inserting or Adding week schedule assignment: Shifting week schedule data.",
        "Error Inserting week schedule assignment: Inserting first week schedule.",
        "Error Inserting week schedule assignment: Inserting week schedule.",
        "Error Inserting week schedule assignment: Getting and incramenting previous week's month/day.",
        "Error Adding week schedule assignment: Invalid month/day assignments",
        "Error Adding week schedule assignment: Setting last week schedule data.",
        "Error Adding week schedule assignment: Setting month/day data.",
        "Error Adding week schedule assignment: Getting and setting month/day data.",
        "Error Adding week schedule assignment: Getting previous week's month/day data."};
    for (int16_t code = 1; code <= 12; ++code)
        EXPECT_STREQ(WeekListErrorMessage(code), expected[code - 1]) << code;
    EXPECT_STREQ(WeekListErrorMessage(0), "");
}

TEST(YearBars, WeeksKeepTheirColourAndNumberInEveryRow)
{
    // Build takes one row of {week, month, day} entries per schedule, with months one-based here,
    // unlike WeekEndDate's.
    YearBarData bars;
    bars.Build({{{101, 6, 30}, {102, 12, 31}}, {{102, 3, 31}, {103, 12, 31}, {0, 12, 31}}});
    ASSERT_EQ(bars.rows.size(), 2u);
    // Distinct week numbers in first-seen order across all rows; week 0 is neither listed nor
    // drawn.
    EXPECT_EQ(bars.weeks, (std::vector<int32_t>{101, 102, 103}));
    ASSERT_EQ(bars.rows[0].size(), 2u);
    ASSERT_EQ(bars.rows[1].size(), 2u); // the unset week is not drawn
    // A bar's colour is its week's index in the weeks list, so week 102 has colour 1 in both rows
    // although it sits at different positions.
    EXPECT_EQ(bars.rows[0][1].colour, 1);
    EXPECT_EQ(bars.rows[1][0].colour, 1);
    EXPECT_EQ(bars.colours[1].red, 255);
    EXPECT_EQ(bars.colours[1].green, 255);
    EXPECT_EQ(bars.colours[1].blue, 0);
    // June 30 is day 181; December 31 the whole year.
    EXPECT_FLOAT_EQ(bars.rows[0][0].end, 181.0f / 365);
    // A bar's end is the day of year over 365. June 30 gives 181/365, and the December 31 bar
    // reaches 1.0.
    EXPECT_FLOAT_EQ(bars.rows[0][1].end, 1.0f);
    // The x position is left plus end times width: 50 + 181/365 × 730 = 50 + 362 = 412, and the
    // full year gives 50 + 730 = 780.
    EXPECT_EQ(YearBarX(bars.rows[0][0].end, 730, 50), 50 + 362);
    EXPECT_EQ(YearBarX(1.0f, 730, 50), 780);
}

TEST(YearBars, SixteenthWeekReusesTheFirstColourAndBadDatesAreSkipped)
{
    std::vector<WeekListEntry> row;
    // Sixteen valid weeks each end on day 1 of months 1 to 12 and then 1 to 4, so all sixteen are
    // drawn.
    for (int i = 0; i < 16; ++i)
        row.push_back({200 + i, float(i % 12 + 1), 1});
    // Month 13 and February 32 are not valid dates. Their weeks still appear in the weeks list (18
    // in all), but get no bar.
    row.push_back({300, 13, 1});
    row.push_back({301, 2, 32});
    YearBarData bars;
    bars.Build({row});
    EXPECT_EQ(bars.weeks.size(), 18u);
    EXPECT_EQ(bars.rows[0].size(), 16u);
    // The sixteenth week has colour index 15, whose colour equals the first table entry, as the
    // next lines check.
    EXPECT_EQ(bars.rows[0][15].colour, 15); // number 16
    EXPECT_EQ(bars.colours[15].red, WeekColourTable[0].red);
    EXPECT_EQ(bars.colours[15].green, WeekColourTable[0].green);
    EXPECT_EQ(bars.colours[15].blue, WeekColourTable[0].blue);
    // The week number's text colour contrasts with its bar: black on yellow, white on blue.
    EXPECT_EQ(WeekNumberColour({255, 255, 0}), RGB(0, 0, 0));
    EXPECT_EQ(WeekNumberColour({0, 0, 255}), RGB(255, 255, 255));
}

TEST(ScheduleGathering, PreferredGroupsByModuleState)
{
    // Schedules of groups 1 to 5, in list order, and one without a group.
    std::vector<ScheduleCandidate> all{{11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}, {16, 0}, {17, 2}};
    // Each case gives a module state, the slot limit and the expected schedules. Within a group,
    // schedules keep list order. State 17 prefers groups 5, 4, 2, 3, so the list is 15, 14, 12,
    // 17, 13. State 5 takes groups 1 to 5 in turn, and the limit of five leaves out 17. The
    // group-less 16 is never picked.
    struct Case {
        int16_t state;
        int16_t limit;
        std::vector<int32_t> expected;
    } cases[] = {
        {17, 5, {15, 14, 12, 17, 13}}, {25, 4, {14, 15, 12, 17}},    {33, 5, {12, 17, 13, 15, 14}},
        {34, 3, {13, 12, 17}},         {5, 5, {11, 12, 13, 14, 15}}, {5, 2, {11, 12}},
    };
    for (const Case& c : cases) {
        // Unused slots hold -1; only the first count entries are compared.
        std::array<int32_t, ScheduleComparisonSlots> list{-1, -1, -1, -1, -1};
        int16_t count = 0;
        AppendComparisonCandidates(list, count, c.limit, all, c.state);
        EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + count), c.expected) << c.state;
    }
    // A schedule seeded first is not listed twice.
    std::array<int32_t, ScheduleComparisonSlots> list{16, -1, -1, -1, -1};
    // The seeded schedule counts toward the limit of five, so only 11 to 14 are appended after it,
    // and 16 is not added again.
    int16_t count = 1;
    AppendComparisonCandidates(list, count, 5, all, 5);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + count),
              (std::vector<int32_t>{16, 11, 12, 13, 14}));
}

TEST(CompareWeeks, WeekByDate)
{
    // Week 7 to March 31, week 8 to September 30; nothing after.
    const std::vector<Week> weeks{{7, Date(3, 31)}, {8, Date(9, 30)}};
    // The reader answers FALSE past the last week, which is how the lookup learns the list has
    // ended.
    WeekListReader read = [&](int16_t i, int32_t& week, WeekEndDate& end) -> BOOL {
        if (i >= int16_t(weeks.size()))
            return FALSE;
        week = weeks[i].week;
        end = weeks[i].end;
        return TRUE;
    };
    // Dates here are zero-based months. A week covers the day after the previous week's end
    // through its own end, and the first starts on January 1. A date past the last end gives week
    // 0, as does month index 12 or day 32.
    struct Case {
        WeekEndDate date;
        int32_t week;
        WeekEndDate start, end;
    } cases[] = {
        {Date(1, 1), 7, Date(1, 1), Date(3, 31)},
        {Date(3, 31), 7, Date(1, 1), Date(3, 31)},
        {Date(4, 1), 8, Date(4, 1), Date(9, 30)},
        {Date(9, 30), 8, Date(4, 1), Date(9, 30)},
        {Date(10, 1), 0, {}, {}},
        {{12, 1}, 0, {}, {}},
        {{0, 32}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        WeekOnDate found = FindWeekByDate(read, c.date.month, c.date.day);
        EXPECT_EQ(found.week, c.week) << c.date.month << "/" << c.date.day;
        if (c.week) {
            EXPECT_EQ(found.start, c.start);
            EXPECT_EQ(found.end, c.end);
        }
    }
}

TEST(CompareWeeks, CommonScaleGroupsAndRowPitch)
{
    // Profile types share a scale group as shown: 1 with 2, 4 with 6, and 7 with 8, while 3 stands
    // alone. Type 11 falls in group 0.
    EXPECT_EQ(DayScaleGroup(1), DayScaleGroup(2));
    EXPECT_EQ(DayScaleGroup(4), DayScaleGroup(6));
    EXPECT_EQ(DayScaleGroup(7), DayScaleGroup(8));
    EXPECT_NE(DayScaleGroup(3), DayScaleGroup(4));
    EXPECT_EQ(DayScaleGroup(11), 0);
    // The first field is the profile type. A single value is set in each profile so each group's
    // maximum is known.
    ShownProfile fraction{1, {}}, onOff{2, {}}, temperature{4, {}}, other{6, {}};
    fraction.values[5] = 0.5f;
    onOff.values[9] = 2.5f;
    temperature.values[0] = 72;
    other.values[1] = 80;
    // Each group's scale is the largest value among its profiles: 0.5 and 2.5 give 2.5 for types 1
    // and 2, and 72 and 80 give 80 for types 4 and 6. Type 5 has no profile, so its group keeps 1.
    std::array<float, 8> scales = CommonScales({fraction, onOff, temperature, other});
    EXPECT_FLOAT_EQ(scales[DayScaleGroup(1)], 2.5f);
    EXPECT_FLOAT_EQ(scales[DayScaleGroup(4)], 80);
    EXPECT_FLOAT_EQ(scales[DayScaleGroup(5)], 1) << "a group without profiles keeps 1";
    // With no rows to show, the pitch is 0; any rows give a positive pitch.
    EXPECT_EQ(CompareRowPitch(400, 0), 0);
    EXPECT_GT(CompareRowPitch(400, 5), 0);
}

// The sample project: the annual page opened from the zone loads'
// occupancy box, a week added to the office schedule and an insert before
// a first week that ends on January 1 refused.
class ScheduleSheetOnSample : public SampleHost {
protected:
    // Searches child windows depth first for a control id, going into each child's children before
    // its next sibling. Returns a null handle when no descendant has the id.
    static HWND FindDescendant(HWND parent, int id)
    {
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (::GetDlgCtrlID(child) == id)
                return child;
            if (HWND found = FindDescendant(child, id))
                return found;
        }
        return HWND{};
    }
    // A schedule's week numbers with their (month, day) end pairs, read back from the model.
    struct Lists {
        std::vector<int32_t> weeks;
        std::vector<std::pair<int, int>> ends;
        bool operator==(const Lists&) const = default;
    };
    // Reads the week, month and day lists of one schedule reference and expects all three to
    // report the same defined count.
    Lists Read(LONG reference) const
    {
        LONG command = VynCommandIndex("SCHEDULE");
        LONG weeks = VynKeywordIndex("SCHEDULE", "WEEK-SCHEDULES");
        LONG months = VynKeywordIndex("SCHEDULE", "MONTH");
        LONG days = VynKeywordIndex("SCHEDULE", "DAY");
        Lists lists;
        LONG n = VYNARRAYORLISTMAXORNUMDEFINED(command, weeks, reference, 0, 0, -1, 0);
        EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(command, months, reference, 0, 0, -1, 0), n);
        EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(command, days, reference, 0, 0, -1, 0), n);
        for (SHORT i = 0; i < n; ++i) {
            LONG week = 0;
            float month = 0, day = 0;
            VYNRETRIEVEDATA(command, weeks, &week, reference, 0, i, 0, -1, -1, -1, -1, 0, 2);
            VYNRETRIEVEDATA(command, months, &month, reference, 0, i, 0, -1, -1, -1, -1, 0, 2);
            VYNRETRIEVEDATA(command, days, &day, reference, 0, i, 0, -1, -1, -1, -1, 0, 2);
            lists.weeks.push_back(week);
            // Month and day are stored as floats and rounded to the nearest integer; months here
            // are one-based, so December reads 12.
            lists.ends.emplace_back(int(month + 0.5f), int(day + 0.5f));
        }
        return lists;
    }
    // Opens the editor from the focused box's quick menu and runs `step`
    // on its annual page.
    void OpenFromQuickMenu(std::function<void(CSchedTabDlg&, CSchAnnTabDlgPage&)> step)
    {
        // Stays false if the editor never appeared or a check inside the handler stopped it before
        // step.
        bool ran = false;
        // Registered before the command is sent, because the sheet is modal and runs inside the
        // SendMessage below.
        program.WhenWindowAppears("Edit/View Schedule Data", [&](HWND sheet) {
            auto* editor = dynamic_cast<CSchedTabDlg*>(CWnd::FromHandlePermanent(sheet));
            ASSERT_NE(editor, nullptr);
            auto* page = dynamic_cast<CSchAnnTabDlgPage*>(editor->GetPage(0));
            ASSERT_NE(page, nullptr);
            ran = true;
            step(*editor, *page);
            // Cancel is posted rather than sent, so the sheet closes from its own message loop
            // after step has returned.
            PostMessage(sheet, WM_COMMAND, IDCANCEL, 0);
        });
        // Enables only the schedule entry of the quick menu, whose bit is its command id's offset
        // from the first quick command.
        SetQuickMenuFlags(static_cast<uint16_t>(1u << (ID_QUICK_SCHEDULE - ID_QUICK_FIRST)));
        frame->SendMessage(WM_COMMAND, ID_QUICK_SCHEDULE, 0);
        program.PumpUntilIdle();
        EXPECT_TRUE(ran);
    }

    // Puts the focus in the occupancy box of module state 13 and answers
    // the sample's "Office occupancy" schedule that it shows (0 when the
    // box or the schedule is missing).
    LONG FocusTheOfficeOccupancyBox()
    {
        // Module state 13 shows the zone loads screen; control 12111 is the occupancy box looked
        // up below.
        frame->NavigateTo(13);
        program.PumpUntilIdle();
        HWND box = FindDescendant(frame->m_hWnd, 12111);
        EXPECT_NE(box, HWND{});
        if (!box)
            return 0;
        ::SetFocus(box);
        return ComponentNamed("SCHEDULE", "Office occupancy");
    }
};

TEST_F(ScheduleSheetOnSample, AddAndRefusedInsertFromTheOccupancyBox)
{
    // The sample's office schedule starts with a single week ending December 31.
    const LONG office = FocusTheOfficeOccupancyBox();
    ASSERT_GT(office, 0);
    const Lists before = Read(office);
    ASSERT_EQ(before.ends, (std::vector<std::pair<int, int>>{{12, 31}}));

    OpenFromQuickMenu([&](CSchedTabDlg& editor, CSchAnnTabDlgPage& page) {
        EXPECT_EQ(editor.GetActivePageIndex(), 0);
        EXPECT_EQ(ScheduleEditor().ScheduleComparisonList[0], office);
        ASSERT_NE(page.m_pGrid, nullptr);
        // The edit section shows the schedule compared first.
        EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("SCHEDULE")), office);
        // Grid rows are one-based, so row 1 selects the first week; add on a single week then
        // matches the in-memory case that gives 12/30 and 12/31.
        page.m_pGrid->SetActiveCell(1, 1);
        page.SendMessage(WM_STOREVALUE, AddWeekId, 0);
        Lists added = Read(office);
        EXPECT_EQ(added.weeks, (std::vector<int32_t>{before.weeks[0], before.weeks[0]}));
        EXPECT_EQ(added.ends, (std::vector<std::pair<int, int>>{{12, 30}, {12, 31}}));
        // The bars are rebuilt from the model after the edit, so the first bar's 12/30 confirms
        // the change reached the stored lists.
        page.ReadYearBars();
        ASSERT_FALSE(page.m_bars.rows.empty());
        ASSERT_EQ(page.m_bars.rows[0].size(), 2u);
        EXPECT_EQ(page.m_bars.rows[0][0].month, 12);
        EXPECT_EQ(page.m_bars.rows[0][0].day, 30);

        // The first week made to end on January 1: Insert on it is refused.
        LONG command = VynCommandIndex("SCHEDULE");
        // Making the first week end on January 1 sets up the insert refusal, code 5, seen in the
        // in-memory table.
        float one = 1;
        VYNSETDATA(command, VynKeywordIndex("SCHEDULE", "MONTH"), &one, office, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0, 0, 1, 0, 0);
        VYNSETDATA(command, VynKeywordIndex("SCHEDULE", "DAY"), &one, office, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0, 1, 0, 1);
        Lists janFirst = Read(office);
        ASSERT_EQ(janFirst.ends, (std::vector<std::pair<int, int>>{{1, 1}, {12, 31}}));
        // The answer is registered before the message box appears, because the refusal shows it
        // synchronously inside SendMessage.
        program.AnswerMessageBox("Inserting first week schedule.", IDOK);
        page.m_pGrid->SetActiveCell(1, 1);
        page.SendMessage(WM_STOREVALUE, InsertWeekId, 0);
        ASSERT_FALSE(program.MessageBoxesShown().empty());
        EXPECT_EQ(program.MessageBoxesShown().back().text,
                  "Error Inserting week schedule assignment: Inserting first week schedule.");
        // The refused insert leaves the stored lists exactly as they were before it.
        EXPECT_EQ(Read(office), janFirst);
    });
}

// A week-list change is one edit of the model, kept whole: an edit refused
// after it rolls back only its own values, never the new week's dates, and
// the project is changed, so that Exit asks to save it.
TEST_F(ScheduleSheetOnSample, AWeekListChangeIsKeptWholeAndChangesTheProject)
{
    const LONG office = FocusTheOfficeOccupancyBox();
    ASSERT_GT(office, 0);
    const LONG command = VynCommandIndex("SCHEDULE");
    const LONG months = VynKeywordIndex("SCHEDULE", "MONTH");
    CDocument* document = frame->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    using Ends = std::vector<std::pair<int, int>>;
    ASSERT_EQ(Read(office).ends, (Ends{{12, 31}}));
    // Each change starts from the list the one before left.
    const struct {
        const char* what;
        int16_t button;
        int16_t row;
        Ends after;
    } changes[] = {
        {"insert", InsertWeekId, 1, {{1, 1}, {12, 31}}},
        {"add at the end", AddWeekId, 2, {{1, 1}, {12, 30}, {12, 31}}},
        {"remove the last", RemoveWeekId, 3, {{1, 1}, {12, 31}}},
    };
    OpenFromQuickMenu([&](CSchedTabDlg&, CSchAnnTabDlgPage& page) {
        ASSERT_NE(page.m_pGrid, nullptr);
        for (const auto& change : changes) {
            SCOPED_TRACE(change.what);
            // The modified flag is cleared before each change, so IsModified below shows that this
            // change alone set it.
            document->SetModifiedFlag(FALSE);
            // Rows are one-based: row 2 is the last of two weeks, and row 3 the last of three.
            // Removing the last week moves the new last week's end from 12/30 to 12/31.
            page.m_pGrid->SetActiveCell(1, change.row);
            page.SendMessage(WM_STOREVALUE, change.button, 0);
            const Lists changed = Read(office);
            ASSERT_EQ(changed.ends, change.after);
            EXPECT_TRUE(document->IsModified());

            // Any value out of its range, refused.
            float thirteen = 13;
            // The out-of-range month 13 is written into the second week; the refused edit's reset
            // message is answered before CommitEdit raises it.
            program.AnswerMessageBox("The data just modified is being reset", IDOK);
            VYNSETDATA(command, months, &thirteen, office, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1);
            // The refused edit keeps nothing and rolls back only the month it wrote, so the lists
            // still equal the week-list change's result and the project stays modified.
            EXPECT_EQ(CommitEdit(&page, 0, frame).kept, 0);
            EXPECT_EQ(Read(office), changed);
            EXPECT_TRUE(document->IsModified());
        }
    });
    size_t shown = program.MessageBoxesShown().size();
    // Cancelling the save prompt stops the exit, so the main window is still the frame afterwards.
    program.AnswerMessageBox("Save Changes", IDCANCEL);
    frame->PostMessage(WM_COMMAND, ID_APP_EXIT);
    program.PumpUntilIdle();
    ASSERT_EQ(program.MessageBoxesShown().size(), shown + 1) << "Exit asks";
    EXPECT_NE(program.MessageBoxesShown().back().text.find("Save Changes"), std::string::npos);
    EXPECT_EQ(app->m_pMainWnd, frame);
}

// The zone loads' "Schedules..." button opens the editor on its annual page
// as a screen button does: not seeded from the focus.
TEST_F(ScheduleSheetOnSample, TheZoneLoadsScheduleButtonOpensTheAnnualPage)
{
    // Control 10212 on the zone loads screen is the "Schedules..." button clicked below.
    frame->NavigateTo(13);
    program.PumpUntilIdle();
    HWND button = FindDescendant(frame->m_hWnd, 10212);
    ASSERT_NE(button, HWND{});
    int page = -1;
    int16_t start = 0, seed = -1;
    std::vector<LONG> untreed;
    program.WhenWindowAppears("Edit/View Schedule Data", [&](HWND sheet) {
        auto* editor = dynamic_cast<CSchedTabDlg*>(CWnd::FromHandlePermanent(sheet));
        ASSERT_NE(editor, nullptr);
        // Every schedule of the three levels is in the tree, whose
        // components the pages' boxes offer.
        for (const char* name : {"SCHEDULE", "WEEK-SCHEDULE", "DAY-SCHEDULE"}) {
            // Walks symbol indexes 1 to 499 of each schedule command and records any reference of
            // that command that has no tree node.
            LONG command = VynCommandIndex(name);
            for (LONG symbol = 1; symbol < 500; ++symbol)
                if (LONG reference = GETVYNREFIDXFROMCOMSYMIDXS(command, symbol);
                    reference > 0 && GETVYNCOMMANDFROMREFERENCE(reference) == command &&
                    !GETVYNNODEBYREFERENCE(reference))
                    untreed.push_back(reference);
        }
        // The page, start command and seed flag are captured inside the handler, because the sheet
        // is gone once ClickOn returns.
        page = editor->GetActivePageIndex();
        start = editor->m_nStartCommandId;
        seed = editor->m_nSeedFlag;
        PostMessage(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    ClickOn(button);
    program.PumpUntilIdle();
    // The sheet opens on its annual page without seeding from the focus. The comparison list still
    // has a first schedule, and no schedule is missing from the tree.
    EXPECT_EQ(page, 0);
    EXPECT_EQ(start, 31780);
    EXPECT_EQ(seed, 0);
    EXPECT_GT(ScheduleEditor().ScheduleComparisonList[0], 0);
    EXPECT_TRUE(untreed.empty());
}

} // namespace
