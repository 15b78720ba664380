/*
 * Keeps the schedule editor's shared state in one lazily made object: the sheet's size and layout,
 * the SCHEDULE keyword indexes looked up once through the model, and how many comparison rows fit.
 * Edits to a schedule's week list go through a WeekListStore as one transaction. Each edit's dates
 * are planned first, then applied between Begin and Commit or RollBack, and it returns a numbered
 * failure that WeekListErrorMessage turns into text. The rest supports drawing: year bars coloured
 * per distinct week, a week found by date for the compare rows, and the largest value shared by
 * the TYPE groups that draw on one axis.
 */
#include "dialogs/schededitor.h"

#include "base/drawing.h"
#include "base/utilities.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <algorithm>

namespace {

// Looks up one SCHEDULE keyword; FALSE when unknown.
BOOL LookUp(const char* keyword, int16_t& command, int16_t& index, int16_t* dataType = nullptr,
            int16_t* symbolType = nullptr)
{
    VynInfo info;
    info.commandName = "SCHEDULE";
    info.keywordName = keyword;
    // A zero result or a non-positive command or keyword index counts as unknown, and the outputs
    // are left untouched in that case.
    if (!GETVYNINFO(&info, 1) || info.command <= 0 || info.keyword <= 0)
        return FALSE;
    command = info.command;
    index = info.keyword;
    if (dataType)
        *dataType = info.dataType;
    if (symbolType)
        *symbolType = info.symbolType;
    return TRUE;
}

} // namespace

ScheduleEditorState& ScheduleEditor()
{
    // A function-local static, so every caller shares one state made on the first call; nothing
    // here resets it.
    static ScheduleEditorState state;
    return state;
}

int16_t ScheduleComparisonLimit(int sheetHeight, int16_t wide)
{
    int reserve = ScaleY(wide ? 80 : 105);
    int available = sheetHeight - ScaleY(10) - reserve;
    // One comparison row takes an edit line, a label line and 45 more pixels. With ScaleY
    // returning its argument, a wide sheet 600 high gives available 600 - 10 - 80 = 510 and perRow
    // 25 + 18 + 45 = 88, so 5 rows, then clamped to the slots.
    int perRow = (ScaleY(21) + 4) + (ScaleY(15) + 3) + 45;
    return static_cast<int16_t>(std::clamp(available / perRow, 0, ScheduleComparisonSlots));
}

void ComputeScheduleSheetState()
{
    ScheduleEditorState& s = ScheduleEditor();
    s.sheetWidth = static_cast<int16_t>(FullScreenWidth - RoundToPixels(40 * ScreenSizeFactorX));
    s.sheetHeight = static_cast<int16_t>(UsableScreenHeight - RoundToPixels(80 * ScreenSizeFactorY));
    // The reserve below must stay in step with ScheduleComparisonLimit, which works out the same
    // reserve itself. sheetHeight and wide are set first because the limit reads them.
    s.wide = s.sheetWidth > 740 ? 1 : 0;
    s.rowsReserve = static_cast<int16_t>(ScaleY(s.wide ? 80 : 105));
    s.rowsHeight = static_cast<int16_t>(s.sheetHeight - ScaleY(10) - s.rowsReserve);
    s.rowsWidth = static_cast<int16_t>(s.sheetWidth - ScaleY(20));
    s.comparisonLimit = ScheduleComparisonLimit(s.sheetHeight, s.wide);
}

BOOL ResolveScheduleKeywords()
{
    ScheduleEditorState& s = ScheduleEditor();
    // Only success is cached, so a failed resolution is tried again on the next call.
    if (s.resolved)
        return TRUE;
    // Every lookup runs; any that fails leaves the whole unresolved.
    BOOL found = TRUE;
    int16_t command = 0;
    // s.command takes the command from this first lookup; the later lookups write theirs only into
    // the local.
    found &= LookUp("WEEK-SCHEDULES", command, s.weekSchedules);
    s.command = command;
    found &= LookUp("TYPE", command, s.type, &s.typeDataType, &s.typeSymbolType);
    found &= LookUp("GROUP", command, s.group, &s.groupDataType, &s.groupSymbolType);
    found &= LookUp("MONTH", command, s.month);
    found &= LookUp("DAY", command, s.day);
    s.resolved = found ? 1 : 0;
    return found;
}

BOOL ResolveScheduleGroupKeyword()
{
    ScheduleEditorState& s = ScheduleEditor();
    if (!s.groupResolved)
        s.groupResolved = LookUp("GROUP", s.groupCommand, s.groupKeyword) ? 1 : 0;
    return s.groupResolved;
}

int16_t GetScheduleKeywordSet(int32_t reference)
{
    if (!ResolveScheduleKeywords())
        return 0;
    const ScheduleEditorState& s = ScheduleEditor();
    LONG symbol = 0;
    if (VYNRETRIEVEDATA(s.command, s.type, &symbol, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2) <= 0 ||
        symbol <= 0)
        return 0;
    int32_t value = VYNSYMBOLINDEXTOVALUE(symbol);
    // TYPE values 1 to 12 map to sets 0 to 11; for example, a reset of TYPE 11 uses set 10.
    // Anything else, and any read failure, also gives set 0, the same set as TYPE 1.
    return value >= 1 && value <= 12 ? static_cast<int16_t>(value - 1) : int16_t{0};
}

int16_t ScheduleKeywordInSet(int16_t keyword, int16_t set)
{
    const ScheduleEditorState& s = ScheduleEditor();
    // Each set repeats the command's keywords, so the set shifts the index by whole blocks. With
    // 20 keywords per set, keyword 3 in set 2 becomes 43.
    return static_cast<int16_t>(keyword + set * GETNUMKEYWORDSFROMVYNCOMMAND(s.command));
}

int16_t PreferredScheduleGroup(int16_t moduleState, int pass)
{
    static constexpr int16_t Loops[4] = {5, 4, 2, 3};
    static constexpr int16_t LoopEquipment[4] = {4, 5, 2, 3};
    static constexpr int16_t Systems[4] = {2, 3, 5, 4};
    static constexpr int16_t Zones[4] = {3, 2, 5, 4};
    static constexpr int16_t Other[4] = {1, 0, 0, 0};
    // A pass outside 1 to 4, or a row entry of 0, means no preferred group for that pass.
    if (pass < 1 || pass > 4)
        return 0;
    const int16_t* row = Other;
    if (moduleState == 17 || moduleState == 18)
        row = Loops;
    else if (moduleState >= 19 && moduleState <= 32)
        row = LoopEquipment;
    else if (moduleState == 33)
        row = Systems;
    else if (moduleState == 34)
        row = Zones;
    // For example, module state 33 uses the Systems row, so pass 3 prefers group 5.
    return row[pass - 1];
}

void AppendComparisonCandidates(std::array<int32_t, ScheduleComparisonSlots>& list, int16_t& count,
                                int16_t limit, const std::vector<ScheduleCandidate>& candidates,
                                int16_t moduleState)
{
    limit = std::min<int16_t>(limit, ScheduleComparisonSlots);
    auto listed = [&](int32_t reference) {
        return std::find(list.begin(), list.begin() + count, reference) != list.begin() + count;
    };
    // Passes 1 to 4 add only candidates of that pass's preferred group, in candidate order. Pass 5
    // adds any that are left. References that are not positive, or that are already in the list
    // (including ones present before the call), are skipped, and every pass stops at the limit.
    for (int pass = 1; pass <= 5 && count < limit; ++pass) {
        int16_t preferred = pass <= 4 ? PreferredScheduleGroup(moduleState, pass) : int16_t{0};
        if (pass <= 4 && preferred == 0)
            continue;
        for (const ScheduleCandidate& candidate : candidates) {
            if (count >= limit)
                break;
            if (candidate.reference <= 0 || listed(candidate.reference))
                continue;
            if (pass <= 4 && (candidate.group == 0 || candidate.group != preferred))
                continue;
            list[count++] = candidate.reference;
        }
    }
}

// ---------------------------------------------------------------------------
// The week list.
// ---------------------------------------------------------------------------

namespace {

constexpr WeekEndDate January1{0, 1};
constexpr WeekEndDate December30{11, 30};
constexpr WeekEndDate December31{11, 31};

bool Before(WeekEndDate a, WeekEndDate b)
{
    // Dates compare by month, then by day; months count from 0, as the January and December
    // constants show.
    return a.month < b.month || (a.month == b.month && a.day < b.day);
}

// Ends a change begun with Begin: committed whole when nothing failed
// (`code` 0), otherwise, or when the commit refused it (code `refused`),
// rolled back with the lists' count.
int16_t Finish(WeekListStore& store, int16_t code, int16_t refused)
{
    // A failed step is rolled back and its own code returned. Only when every step succeeded does
    // Commit decide between 0 and `refused`.
    if (code != 0) {
        store.RollBack();
        return code;
    }
    return store.Commit() ? int16_t{0} : refused;
}

int16_t RemoveWeek(WeekListStore& store, int16_t selection, int16_t count, int16_t& newSelection)
{
    // The only week is never removed, and that case reports success.
    if (count <= 1)
        return 0;
    const bool last = selection == count - 1;
    store.Begin();
    int16_t code = 0;
    // Removing the last week gives its predecessor the December 31 end, so the year stays covered.
    // Otherwise the later elements shift down one place over the removed one.
    if (last) {
        if (!store.SetDate(static_cast<int16_t>(selection - 1), December31))
            code = 1;
    } else if (!store.Shift(static_cast<int16_t>(selection + 1), -1)) {
        code = 2;
    }
    if (code == 0)
        store.SetCount(static_cast<int16_t>(count - 1));
    code = Finish(store, code, last ? int16_t{1} : int16_t{2});
    // The selection moves to the week before the removed one; removing week 0 keeps selection 0.
    if (code == 0 && selection > 0)
        newSelection = static_cast<int16_t>(selection - 1);
    return code;
}

// The dates a new week and its neighbours take, worked out before anything
// changes so a refusal leaves the lists as they were.
struct PlannedDates {
    int16_t code = 0;
    WeekEndDate added;       // the new element's end
    WeekEndDate selected;    // Add: the selected element's new end
    int16_t setSelected = 0; // Add: the selected element's end changes
};

PlannedDates PlanInsert(WeekListStore& store, int16_t selection)
{
    PlannedDates plan;
    WeekEndDate following;
    if (selection == 0) {
        // The new first week ends on January 1; the old first week, which
        // follows it, must end after that.
        plan.added = January1;
        if (!store.GetDate(0, following) || !Before(January1, following))
            plan.code = 5;
        return plan;
    }
    WeekEndDate previous;
    // The inserted week ends the day after the previous one; for example, a previous end of
    // January 31 gives February 1. A previous end of December 31 has no next day and gives code 7.
    if (!store.GetDate(static_cast<int16_t>(selection - 1), previous) || !DayAfter(previous)) {
        plan.code = 7;
        return plan;
    }
    plan.added = previous;
    // The selected week, which now follows the new one, must still end later, or the plan fails
    // with code 6.
    if (!store.GetDate(selection, following) || !Before(plan.added, following))
        plan.code = 6;
    return plan;
}

PlannedDates PlanAdd(WeekListStore& store, int16_t selection, int16_t count)
{
    PlannedDates plan;
    // Adding after the last week ends the new week on December 31 and moves the old last week to
    // December 30. This is refused (code 8) when the week before that already ends on December 30
    // or 31, since months count from 0 and 11 is December.
    if (selection == count - 1) {
        plan.added = December31;
        plan.selected = December30;
        plan.setSelected = 1;
        WeekEndDate previous;
        if (selection > 0 && (!store.GetDate(static_cast<int16_t>(selection - 1), previous) ||
                              (previous.month > 10 && previous.day >= 30)))
            plan.code = 8;
        return plan;
    }
    WeekEndDate own;
    if (!store.GetDate(selection, own)) {
        plan.code = 12;
        return plan;
    }
    // A week ending January 1 has no earlier day to give up. The new week instead ends on January
    // 2 and must still end before the week that follows (code 11).
    if (own == January1) {
        WeekEndDate following;
        plan.added = own;
        if (!DayAfter(plan.added) || !store.GetDate(static_cast<int16_t>(selection + 1), following) ||
            !Before(plan.added, following))
            plan.code = 11;
        return plan;
    }
    // Otherwise the new week takes the selected week's end, and the selected week ends one day
    // earlier; for example, June 15 becomes June 14 for the selected week and June 15 for the new
    // one.
    plan.added = own;
    plan.selected = own;
    plan.setSelected = 1;
    PreviousDay(plan.selected.month, plan.selected.day);
    return plan;
}

int16_t InsertOrAddWeek(WeekListStore& store, int16_t buttonId, int16_t selection, int16_t count,
                        int16_t& newSelection)
{
    bool add = buttonId == AddWeekId;
    PlannedDates plan = add ? PlanAdd(store, selection, count) : PlanInsert(store, selection);
    if (plan.code)
        return plan.code;
    // A list that could not be moved to more space is reported, and the
    // change still tried.
    int16_t code = 0;
    // Code 3 is only a warning: the edit goes on, and 3 is returned if everything after it
    // succeeds.
    if (!store.OkToAdd() && !store.Relocate())
        code = 3;
    store.Begin();
    int16_t grown = static_cast<int16_t>(count + 1);
    // The count grows before the shift so that the shift has room for the extra element.
    store.SetCount(grown);
    int16_t position = add ? static_cast<int16_t>(selection + 1) : selection;
    // At the end of the list the new element is a copy of the last one.
    bool atEnd = add && selection == count - 1;
    int16_t failed = 0;
    // At the end, shifting from the last element copies it into the new slot; elsewhere the
    // elements from the insertion point move up one.
    if (!store.Shift(atEnd ? selection : position, 1)) {
        failed = 4;
    } else if (!add) {
        if (!store.SetDate(selection, plan.added))
            failed = selection == 0 ? int16_t{5} : int16_t{6};
    } else {
        BOOL set = TRUE;
        if (atEnd) {
            set = store.SetDate(position, plan.added) && store.SetDate(selection, plan.selected);
        } else {
            if (plan.setSelected)
                set = store.SetDate(selection, plan.selected);
            set = set && store.SetDate(position, plan.added);
        }
        if (!set)
            failed = atEnd ? int16_t{9} : plan.setSelected ? int16_t{10} : int16_t{11};
    }
    if (int16_t refused = Finish(store, failed, 4))
        return refused;
    // After an Add, the new week becomes the selection; selection is below count, so this test
    // always holds.
    if (add && selection < grown - 1)
        newSelection = static_cast<int16_t>(selection + 1);
    return code;
}

} // namespace

BOOL DayAfter(WeekEndDate& date)
{
    // December 31 is the last day, so there is no day after it and the date stays unchanged.
    if (date == December31)
        return FALSE;
    return NextDay(date.month, date.day);
}

WeekListChange ChangeWeekList(WeekListStore& store, int16_t buttonId, int16_t selection)
{
    WeekListChange change;
    change.selection = selection;
    int16_t count = store.Count();
    // Without a selected week there is nothing to act on.
    if (selection < 0 || selection >= count)
        return change;
    if (buttonId == RemoveWeekId)
        change.code = RemoveWeek(store, selection, count, change.selection);
    else if (buttonId == InsertWeekId || buttonId == AddWeekId)
        change.code = InsertOrAddWeek(store, buttonId, selection, count, change.selection);
    return change;
}

CString WeekListErrorMessage(int16_t code)
{
    static const char* const Stages[] = {"Setting last week end date to 12/31.",
                                         "Shifting week schedule data.",
                                         "Reallocating new optional list space.",
                                         "Shifting week schedule data.",
                                         "Inserting first week schedule.",
                                         "Inserting week schedule.",
                                         "Getting and incramenting previous week's month/day.",
                                         "Invalid month/day assignments",
                                         "Setting last week schedule data.",
                                         "Setting month/day data.",
                                         "Getting and setting month/day data.",
                                         "Getting previous week's month/day data."};
    // Codes 1 to 12 index the stage texts; code 6, for example, gives "Error Inserting week
    // schedule assignment: Inserting week schedule." Any other code gives an empty string.
    if (code < 1 || code > 12)
        return CString();
    const char* verb = code <= 2   ? "Removing"
                       : code <= 4 ? "Inserting or Adding"
                       : code <= 7 ? "Inserting"
                                   : "Adding";
    CString text("Error ");
    text += verb;
    text += " week schedule assignment: ";
    text += Stages[code - 1];
    return text;
}

// ---------------------------------------------------------------------------
// The year bars.
// ---------------------------------------------------------------------------

const WeekColour WeekColourTable[15] = {{255, 0, 0},     {255, 255, 0},   {0, 255, 255}, {255, 0, 255},
                                        {0, 255, 0},     {0, 0, 255},     {255, 128, 0}, {255, 255, 128},
                                        {128, 255, 255}, {255, 128, 255}, {0, 255, 128}, {128, 0, 255},
                                        {255, 0, 128},   {128, 255, 0},   {0, 128, 255}};

void YearBarData::Build(const std::vector<std::vector<WeekListEntry>>& lists)
{
    static constexpr int DaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // One row per list; weeks keeps each distinct week in first-seen order, and colours runs
    // parallel to it.
    rows.assign(lists.size(), {});
    weeks.clear();
    colours.clear();
    for (std::size_t row = 0; row < lists.size(); ++row) {
        for (const WeekListEntry& entry : lists[row]) {
            if (entry.week == 0)
                continue;
            auto found = std::find(weeks.begin(), weeks.end(), entry.week);
            auto colour = static_cast<int16_t>(found - weeks.begin());
            if (found == weeks.end()) {
                // Colours cycle through the 15-entry table, so the 16th distinct week reuses the
                // first colour.
                colours.push_back(WeekColourTable[weeks.size() % 15]);
                weeks.push_back(entry.week);
            }
            // A bad month or day still registers the week and its colour, but adds no segment.
            if (entry.month < 1 || entry.month > 12 || entry.day < 1 || entry.day > 31)
                continue;
            int month = static_cast<int>(entry.month + 0.5f);
            // Here months count from 1. The end is a fraction of a 365-day year; for example,
            // March 31 gives (59 + 31) / 365, about 0.247.
            float end = (DaysBefore[month - 1] + entry.day) / 365.0f;
            rows[row].push_back(
                {colour, end, static_cast<int16_t>(month), static_cast<int16_t>(entry.day + 0.5f)});
        }
    }
}

int YearBarX(float end, float barWidth, int barLeft)
{
    // The end's fraction of the bar width, offset by the bar's left edge.
    return RoundToPixels(end * barWidth) + barLeft;
}

COLORREF WeekNumberColour(const WeekColour& colour)
{
    // Green counts twice toward brightness. Yellow (255, 255, 0) scores 765 and gets black
    // numbers; blue (0, 0, 255) scores 255 and gets white ones.
    return 2 * colour.green + colour.red + colour.blue > 380 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// ---------------------------------------------------------------------------
// The compare-weeks rows.
// ---------------------------------------------------------------------------

WeekOnDate FindWeekByDate(const WeekListReader& read, int16_t month, int16_t day)
{
    WeekOnDate found;
    if (month < 0 || month >= 12 || day < 1 || day >= 32)
        return found;
    const WeekEndDate date{month, day};
    WeekEndDate start = January1;
    // The first week whose end is not before the date holds it. Each later week starts the day
    // after the previous end; with ends January 31 and March 15, February 10 finds the second
    // week, which starts February 1.
    for (int16_t element = 0; element < 100; ++element) {
        int32_t week = 0;
        WeekEndDate end;
        if (!read(element, week, end))
            return found;
        if (!Before(end, date)) {
            found.week = week;
            found.start = start;
            found.end = end;
            return found;
        }
        start = end;
        // Reading stops at 100 elements, at a failed read, or after a week ending December 31;
        // each case returns an empty result.
        if (!DayAfter(start))
            return found;
    }
    return found;
}

int16_t DayScaleGroup(int32_t typeValue)
{
    // TYPE values in one group share one value axis; resets and unknown values fall into group 0.
    switch (typeValue) {
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
    case 6:
        return 3;
    case 5:
        return 4;
    case 7:
    case 8:
        return 5;
    case 9:
        return 6;
    case 10:
        return 7;
    default:
        return 0;
    }
}

std::array<float, 8> CommonScales(const std::vector<ShownProfile>& profiles)
{
    std::array<float, 8> largest;
    // Each group's axis covers at least 1, even with small or no values.
    largest.fill(1.0f);
    for (const ShownProfile& profile : profiles) {
        int16_t group = DayScaleGroup(profile.typeValue);
        for (float value : profile.values)
            largest[group] = std::max(largest[group], value);
    }
    return largest;
}

int CompareRowPitch(int availableHeight, int limit)
{
    // The pitch is the height left after an 18-unit margin, split evenly among the rows; a limit
    // of 0 gives 0 and avoids a division by zero.
    return limit > 0 ? (availableHeight - ScaleY(18)) / limit : 0;
}
