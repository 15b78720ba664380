// The state the schedule editor's pages share: the sheet's size, the
// annual schedules compared, SCHEDULE's resolved keywords and keyword sets,
// and the rules of the annual page's week list and year bars, kept apart
// from the windows so they can be checked on their own.
#pragma once

#include "classlib.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int ScheduleComparisonSlots = 5;

// A non-negative length in pixels, rounded half up, as the pages place and
// draw their parts.
inline int RoundToPixels(double value)
{
    return static_cast<int>(value + 0.5);
}

struct ScheduleEditorState {
    // The sheet in pixels; wide above 740.
    int16_t sheetWidth = 0;
    int16_t sheetHeight = 0;
    int16_t wide = 0;
    // The band of compared rows of the compare-weeks page.
    int16_t rowsReserve = 0;
    int16_t rowsHeight = 0;
    int16_t rowsWidth = 0;
    // The annual schedules compared (references, unused slots -1), how many
    // may be in use, and how many rows the annual page shows.
    std::array<int32_t, ScheduleComparisonSlots> ScheduleComparisonList{-1, -1, -1, -1, -1};
    int16_t comparisonLimit = 0;
    int16_t comparedRows = 0;
    // SCHEDULE's keywords in the first keyword set.
    int16_t resolved = 0;
    int16_t command = 0;
    int16_t weekSchedules = 0;
    int16_t month = 0;
    int16_t day = 0;
    int16_t type = 0, typeDataType = 0, typeSymbolType = 0;
    int16_t group = 0, groupDataType = 0, groupSymbolType = 0;
    // SCHEDULE and GROUP alone, for gathering the comparison list.
    int16_t groupResolved = 0;
    int16_t groupCommand = 0;
    int16_t groupKeyword = 0;
};

ScheduleEditorState& ScheduleEditor();

// Sets the sheet size, the rows band and the comparison limit.
void ComputeScheduleSheetState();
// The comparison limit for a sheet height in pixels: how many compared
// rows fit, at most five.
int16_t ScheduleComparisonLimit(int sheetHeight, int16_t wide);

// TRUE when SCHEDULE and its WEEK-SCHEDULES, TYPE, GROUP, MONTH and DAY
// are known; asked again while one is not.
BOOL ResolveScheduleKeywords();
BOOL ResolveScheduleGroupKeyword();
// The keyword set (0-11) of a SCHEDULE's TYPE; 0 when it cannot be read,
// is a reserved value or names no set. -1: the active schedule.
int16_t GetScheduleKeywordSet(int32_t reference = -1);
// A SCHEDULE keyword of the first set moved into keyword set `set`.
int16_t ScheduleKeywordInSet(int16_t keyword, int16_t set);

// The GROUP value preferred in gathering pass 1-4 for a module state; 0
// when that pass takes none.
int16_t PreferredScheduleGroup(int16_t moduleState, int pass);
// A schedule offered for comparison with its GROUP value (0: none or not
// readable).
struct ScheduleCandidate {
    int32_t reference = 0;
    int32_t group = 0;
};
// Appends candidates to `list` (its used slots first) by the four group
// passes of the module state and then any, until `limit` are listed.
void AppendComparisonCandidates(std::array<int32_t, ScheduleComparisonSlots>& list, int16_t& count,
                                int16_t limit, const std::vector<ScheduleCandidate>& candidates,
                                int16_t moduleState);

// ---------------------------------------------------------------------------
// The week list: WEEK-SCHEDULES, MONTH and DAY of one schedule.
// ---------------------------------------------------------------------------

// An end date: month index 0-11 and day of month.
struct WeekEndDate {
    int16_t month = 0;
    int16_t day = 1;
    bool operator==(const WeekEndDate&) const = default;
};

// Moves the date to the day after; FALSE after December 31, which has
// none in the year.
BOOL DayAfter(WeekEndDate& date);

// What the week-list edits need of the three lists, always treated
// together. A change is one edit: begun before the first store, and either
// committed whole or rolled back.
class WeekListStore {
public:
    virtual ~WeekListStore() = default;
    virtual int16_t Count() = 0;
    // Sets the defined count of the three lists.
    virtual BOOL SetCount(int16_t count) = 0;
    virtual BOOL OkToAdd() = 0;
    virtual BOOL Relocate() = 0;
    // Begins the edit: what was stored before it is no longer rolled back.
    virtual void Begin() = 0;
    // Copies the elements from `first` to the last defined one by `shift`
    // places (up: from the far end, the last copied to its own place; down:
    // each onto the one before); FALSE when a copy failed.
    virtual BOOL Shift(int16_t first, int16_t shift) = 0;
    virtual BOOL GetDate(int16_t element, WeekEndDate& date) = 0;
    virtual BOOL SetDate(int16_t element, WeekEndDate date) = 0;
    // Keeps every value stored since Begin and the count set, and marks the
    // project changed; FALSE when the commit refused them, which rolled
    // them back as RollBack does.
    virtual BOOL Commit() = 0;
    // Puts back every value stored since Begin and the count it began with.
    virtual void RollBack() = 0;
};

inline constexpr int16_t InsertWeekId = 31794;
inline constexpr int16_t AddWeekId = 31795;
inline constexpr int16_t RemoveWeekId = 31796;

struct WeekListChange {
    int16_t code = 0;      // 0, or the failing stage 1-12
    int16_t selection = 0; // the grid's selected element afterwards
};
// Inserts, adds or removes the week at `selection` (0-based; -1 for none,
// which changes nothing) as one committed edit. Any failure, or a commit
// refused, leaves the lists and their counts as they were.
WeekListChange ChangeWeekList(WeekListStore& store, int16_t buttonId, int16_t selection);
// "Error <verb> week schedule assignment: <stage>" for a code.
CString WeekListErrorMessage(int16_t code);

// ---------------------------------------------------------------------------
// The year bars.
// ---------------------------------------------------------------------------

struct WeekColour {
    uint8_t red, green, blue;
};
extern const WeekColour WeekColourTable[15];

// One element of a schedule's lists as read: the week schedule (symbol
// index, 0 unset), MONTH and DAY.
struct WeekListEntry {
    int32_t week = 0;
    float month = 0;
    float day = 0;
};
struct YearBarBox {
    int16_t colour = 0; // index into the distinct week schedules
    float end = 0;      // fraction of the year
    int16_t month = 0;  // 1-12
    int16_t day = 0;
};
struct YearBarData {
    std::vector<std::vector<YearBarBox>> rows;
    std::vector<int32_t> weeks; // distinct week schedules, first met first
    std::vector<WeekColour> colours;

    void Build(const std::vector<std::vector<WeekListEntry>>& lists);
};
// The x of an end position on a bar.
int YearBarX(float end, float barWidth, int barLeft);
// The box text colour on a week colour: black on light colours.
COLORREF WeekNumberColour(const WeekColour& colour);

// ---------------------------------------------------------------------------
// The compare-weeks rows.
// ---------------------------------------------------------------------------

// Element i of an annual schedule's week list: its week schedule and end
// date; FALSE past the list or when it cannot be read.
using WeekListReader = std::function<BOOL(int16_t element, int32_t& week, WeekEndDate& end)>;
struct WeekOnDate {
    int32_t week = 0; // 0: none
    WeekEndDate start, end;
};
// The week an annual schedule assigns to a date (month index 0-11, day):
// none for a month of 12 or more, a day of 32 or more, or a date after the
// last end date that can be read.
WeekOnDate FindWeekByDate(const WeekListReader& read, int16_t month, int16_t day);

// The scale group of a DAY-SCHEDULE TYPE value: profiles of one group share
// their graph's top. 0 for the types without a profile.
int16_t DayScaleGroup(int32_t typeValue);
// The largest hourly value per scale group (index 0-7) over the profiles
// shown, each at least 1.
struct ShownProfile {
    int32_t typeValue = 0;
    std::array<float, 24> values{};
};
std::array<float, 8> CommonScales(const std::vector<ShownProfile>& profiles);
// The pitch of the compared rows in a band of that height; 0 when no row
// may be shown.
int CompareRowPitch(int availableHeight, int limit);
