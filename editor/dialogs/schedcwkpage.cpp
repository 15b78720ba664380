/*
 * Draws the schedule editor's Compare Weeks page as a band of week-schedule rows, each a header
 * plus eight small 24-hour profiles with the day schedule names beneath. Three display modes
 * choose the rows: every week of one annual schedule with its dates, the week each compared annual
 * schedule assigns on a set month and day, or weeks picked in boxes. Two day-kind modes choose
 * which columns hold profiles. All row data and band geometry live in one CompareWeeksState that
 * ComputeRows fills from project settings and the editor state. Controls are placed from that
 * state, so ComputeRows must run before the mode controls are made or the rows are painted.
 * OnStoreValue recomputes and repaints as the settings change, and OnPaint reads every shown
 * profile before drawing so that rows share scales.
 */
#include "dialogs/schedcwkpage.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/messages.h"
#include "base/waitcursor.h"
#include "dialogs/dialogservices.h"
#include "dialogs/schedweekpage.h"
#include "screens/controlbinding.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CSchCWkTabDlgPage, CSchedulePage)

BEGIN_MESSAGE_MAP(CSchCWkTabDlgPage, CSchedulePage)
ON_WM_PAINT()
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_REBUILDSCREEN, IgnoreRebuildScreen)
END_MESSAGE_MAP()

namespace {

// The page's own command id, set as its m_nSecondWord and passed to every mode control it makes;
// the button, annual, month, day and row ids follow it in one contiguous run, which
// DestroyModeControls and IsRowComboId rely on.
constexpr int16_t PageCommandId = 31556;
constexpr int16_t FirstModeButtonId = 31557; // 31557-31558 day kinds, 31559-31561 display modes
constexpr int16_t AnnualComboId = 31562;
constexpr int16_t MonthComboId = 31563;
constexpr int16_t DayEditId = 31564;
constexpr int16_t FirstRowComboId = 31565;
// Project settings the page reads: the two radio groups write the first two, the month box and the
// day edit the other two.
constexpr int16_t DayKindSetting = 1601;
constexpr int16_t DisplayModeSetting = 1611;
constexpr int16_t MonthSetting = 1621;
constexpr int16_t DaySetting = 1631;

// A project setting of the page; null when the project has none.
const int16_t* Setting(int16_t id)
{
    return static_cast<const int16_t*>(CurrentProjectSetting(id));
}

// The setting's value, or fallback when the project has none, so both modes start at 0 on a
// project without these settings.
int16_t SettingOr(int16_t id, int16_t fallback)
{
    const int16_t* value = Setting(id);
    return value ? *value : fallback;
}

// True for FirstRowComboId up to, but not including, FirstRowComboId + ScheduleComparisonSlots.
bool IsRowComboId(int id)
{
    return id >= FirstRowComboId && id < FirstRowComboId + ScheduleComparisonSlots;
}

// The week list of one annual schedule, read in the keyword set of its own
// TYPE.
class ScheduleWeeks {
public:
    // Each annual schedule may have its own TYPE, so its three keywords are looked up in that
    // schedule's keyword set; the element count is read once, so the object reflects the list as
    // it was at construction.
    explicit ScheduleWeeks(int32_t schedule) : m_schedule(schedule)
    {
        const ScheduleEditorState& s = ScheduleEditor();
        int16_t set = GetScheduleKeywordSet(schedule);
        m_command = s.command;
        m_weeks = ScheduleKeywordInSet(s.weekSchedules, set);
        m_months = ScheduleKeywordInSet(s.month, set);
        m_days = ScheduleKeywordInSet(s.day, set);
        m_count = VYNARRAYORLISTMAXORNUMDEFINED(m_command, m_weeks, schedule, 0, 0, -1, 0);
        m_weekCommand = WeekScheduleCommand();
    }

    LONG Count() const { return m_count; }
    // The WEEK-SCHEDULE element i names; 0 for none.
    int32_t Week(int16_t element) const
    {
        LONG symbol = 0;
        if (element >= m_count ||
            VYNRETRIEVEDATA(m_command, m_weeks, &symbol, m_schedule, 0, element, 0, -1, -1, -1, -1, 0, 2) <=
                0 ||
            symbol <= 0)
            return 0;
        // A failed read, an element past the count or a symbol of 0 or less gives 0, and a
        // negative reference from the conversion is also raised to 0.
        return std::max<int32_t>(GETVYNREFIDXFROMCOMSYMIDXS(m_weekCommand, symbol), 0);
    }
    // Element i's end date; FALSE when it cannot be read or is no date.
    BOOL End(int16_t element, WeekEndDate& end) const
    {
        float month = 0, day = 0;
        if (element >= m_count ||
            VYNRETRIEVEDATA(m_command, m_months, &month, m_schedule, 0, element, 0, -1, -1, -1, -1, 0, 2) <=
                0 ||
            VYNRETRIEVEDATA(m_command, m_days, &day, m_schedule, 0, element, 0, -1, -1, -1, -1, 0, 2) <= 0)
            return FALSE;
        // Values stored outside 1-12 or 1-31 are refused rather than clamped.
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return FALSE;
        // Both are rounded to the nearest whole number and the month made zero-based: a stored 3.0
        // and 15.0 give month 2, day 15.
        end.month = static_cast<int16_t>(month - 1 + 0.5f);
        end.day = static_cast<int16_t>(day + 0.5f);
        return TRUE;
    }
    // The lambda captures this, so it may only be used while the ScheduleWeeks object lives; an
    // element without a readable end date yields FALSE even if its week could be read.
    WeekListReader Reader() const
    {
        return [this](int16_t element, int32_t& week, WeekEndDate& end) -> BOOL {
            if (!End(element, end))
                return FALSE;
            week = Week(element);
            return TRUE;
        };
    }

private:
    int32_t m_schedule;
    int16_t m_command = 0, m_weeks = 0, m_months = 0, m_days = 0, m_weekCommand = 0;
    LONG m_count = 0;
};

// The rows of mode 0: the first five weeks of the annual schedule, each with
// the dates its element covers.
void FillAnnualWeeks(CompareWeeksState& c, int32_t schedule)
{
    ScheduleWeeks weeks(schedule);
    // The first element starts on month 0, day 1, the first day of the year in the zero-based
    // months End produces.
    WeekEndDate start{0, 1};
    bool datesKnown = true;
    int row = 0;
    // At most 100 elements are examined and at most ScheduleComparisonSlots rows filled; an
    // element naming no week takes no row but still carries the start date on.
    for (int16_t element = 0; element < weeks.Count() && element < 100 && row < ScheduleComparisonSlots;
         ++element) {
        WeekEndDate end;
        // Once one end date is missing, every later row loses its dates too, since its start would
        // be unknown.
        bool ended = datesKnown && weeks.End(element, end);
        if (int32_t week = weeks.Week(element); week > 0)
            c.rows[row++] = ended ? CompareRow{week, start, end} : CompareRow{week};
        // start only holds a usable date while datesKnown is true; it takes this end, DayAfter is
        // applied to it, and a FALSE from DayAfter stops dates for all later rows.
        start = end;
        datesKnown = ended && DayAfter(start);
    }
}

// The alignment is set for this string only and then put back to left and top, so later writes
// start from a known state.
void WriteText(CDC& dc, UINT align, int x, int y, const char* text)
{
    dc.SetTextAlign(align | TA_TOP);
    dc.TextOut(x, y, text, static_cast<int>(std::strlen(text)));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
}

// Text written left to right from x; the x after it.
int WriteOn(CDC& dc, int x, int y, const char* text)
{
    // The returned x is right because this text is always left-aligned, which lets headers chain a
    // label and its value.
    WriteText(dc, TA_LEFT, x, y, text);
    return x + dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx;
}

CString DateRange(const CompareRow& row)
{
    CString text;
    // A row without dates (either month negative) gives empty text; months are shown one-based, so
    // start {0,1} and end {2,15} read "1/1 - 3/15".
    if (row.start.month >= 0 && row.end.month >= 0)
        text.Format("%d/%d - %d/%d", row.start.month + 1, row.start.day, row.end.month + 1, row.end.day);
    return text;
}

void ResetCompareWeeks()
{
    // Replaces the shared state with a fresh default one, which also refills the remembered lists
    // with -1.
    CompareWeeks() = CompareWeeksState();
}

// Registers the reset during static initialisation of this file; the flag itself is never read.
[[maybe_unused]] const bool CompareWeeksResetRegistered = RegisterStateReset(&ResetCompareWeeks);

} // namespace

CompareWeeksState::CompareWeeksState()
{
    // -1 means nothing remembered yet: the chosen-weeks branch of ComputeRows tests the first
    // entry for > 0 and otherwise falls back to the week schedule list.
    for (auto& list : remembered)
        list.fill(-1);
}

CompareWeeksState& CompareWeeks()
{
    // One state for the whole program, built on first use, so the rows outlive any one page
    // object.
    static CompareWeeksState state;
    return state;
}

int CompareColumnDay(int16_t dayKindMode, int column)
{
    // With dayKindMode 0, column c shows day c; with 1, only column 3 shows day 8 and column 4 day
    // 9, the two columns PaintColumnHeaders labels; -1 marks an empty column.
    if (column < 0 || column > 7)
        return -1;
    if (!dayKindMode)
        return column;
    // The two design days stand in the middle columns.
    return column == 3 ? 8 : column == 4 ? 9 : -1;
}

void DrawSmallProfile(CDC& dc, const float (&values)[24], float largest, int left, int top, int width,
                      int height, BOOL grid)
{
    // Nothing is drawn into a cell with no width or height.
    if (width <= 0 || height <= 0)
        return;
    CRect cell(left, top, left + width, top + height);
    dc.FillRect(&cell, &SharedDrawing->whiteBrush);
    // The cell is 28 by 125 units: the time axis runs from unit 2 to 26, one unit per hour, 15
    // units above the bottom; a width of 84 gives 3 pixels per hour and an axis from left+6 to
    // left+78.
    const double unitX = width / 28.0, unitY = height / 125.0;
    const int axisY = top + static_cast<int>(height - 15 * unitY);
    const int axisLeft = left + static_cast<int>(2 * unitX);
    const int axisRight = left + static_cast<int>(26 * unitX);
    // A group without a largest value draws everything on the axis.
    const double scale = largest != 0 ? (4.0 * height / 5) / largest : 0;
    // The largest value rises 4/5 of the height above the axis: with height 125 the axis is at
    // top+110 and the largest reaches top+10, where the vertical axis ends; DayFlagValue is drawn
    // at half the largest.
    auto yAt = [&](float value) {
        return static_cast<int16_t>(axisY -
                                    static_cast<int>((value == DayFlagValue ? largest / 2 : value) * scale));
    };
    auto xAt = [&](int hour) { return static_cast<int16_t>(axisLeft + RoundToPixels(hour * width / 28.0)); };
    CPen gridPen(PS_SOLID, 1, RGB(192, 192, 192));
    const float step = largest / 4;
    // Ticks fall every quarter of the largest, five counting the axis; the 0.01 keeps the last one
    // despite float rounding, and a step of 0 or less draws none. Grid lines skip tick 0, which
    // the axis covers.
    for (int tick = 0; step > 0 && tick * step < largest + 0.01f; ++tick) {
        int y = yAt(tick * step);
        DrawLine(&dc, &SharedDrawing->blackPen, axisLeft - 3, y, axisLeft, y);
        if (grid && tick > 0)
            DrawLine(&dc, &gridPen, axisLeft, y, axisRight, y);
    }
    // Hour 0 takes the last hour's value so the curve starts where the day ended, hour k takes
    // values[k - 1], and the last two points close the shape down to the axis at hour 24 and back
    // at hour 0.
    POINT points[27];
    points[0] = {xAt(0), yAt(values[23])};
    for (int k = 1; k <= 24; ++k)
        points[k] = {xAt(k), yAt(values[k - 1])};
    points[25] = {xAt(24), static_cast<int16_t>(axisY)};
    points[26] = {xAt(0), static_cast<int16_t>(axisY)};
    CPen* oldPen = dc.SelectObject(&SharedDrawing->bluePen);
    CBrush* oldBrush = dc.SelectObject(&SharedDrawing->cyanBrush);
    dc.Polygon(points, 27);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    // The axes are drawn after the fill so that the polygon does not cover them.
    DrawLine(&dc, &SharedDrawing->blackPen, axisLeft, axisY, axisRight, axisY);
    DrawLine(&dc, &SharedDrawing->blackPen, axisLeft, axisY, axisLeft,
             top + static_cast<int>(height - 115 * unitY));
    // Hour ticks at 0, 6, 12, 18 and 24.
    for (int hour = 0; hour <= 24; hour += 6)
        DrawLine(&dc, &SharedDrawing->blackPen, xAt(hour), axisY, xAt(hour), axisY + 3);
}

// ---------------------------------------------------------------------------
// The page.
// ---------------------------------------------------------------------------

CSchCWkTabDlgPage::CSchCWkTabDlgPage(CPropertySheet* sheet, int16_t start)
    : CSchedulePage(0, 0, "Compare Weeks", sheet, start), m_nRebuildMode(start)
{
    // start also becomes m_nRebuildMode, which CreateScreenControls treats like m_nBuild when
    // deciding whether to make the mode controls.
    m_nSecondWord = PageCommandId;
}

BOOL CSchCWkTabDlgPage::ComputeRows()
{
    CompareWeeksState& c = CompareWeeks();
    ScheduleEditorState& s = ScheduleEditor();
    // Kept so the result can report whether the rows changed; geometry changes alone return FALSE.
    const auto before = c.rows;
    // Out-of-range settings are pinned: a display mode of 5 becomes 2, and any nonzero day kind
    // becomes 1.
    c.displayMode = std::clamp<int16_t>(SettingOr(DisplayModeSetting, 0), 0, 2);
    c.dayKindMode = SettingOr(DayKindSetting, 0) ? 1 : 0;
    const int limit = std::clamp<int>(s.comparisonLimit, 0, ScheduleComparisonSlots);
    if (c.displayMode == CompareAnnualWeeks) {
        // Read again every time, not only when the mode or the schedule
        // changed: the week list may have been edited on the annual page
        // since.
        int32_t active = GETACTIVEVYNREFERENCE(s.command);
        c.rows.fill({});
        // With no active schedule the rows stay empty.
        if (active > 0)
            FillAnnualWeeks(c, active);
    } else if (c.rowComboChanged) {
        // Only rows whose box gave a usable choice change; the others keep what they showed, which
        // is why this branch does not clear the rows first.
        for (int row = 0; row < ScheduleComparisonSlots; ++row) {
            // A hidden box stands for a row without a schedule: its
            // selection is only the active component it was filled with.
            auto* box = dynamic_cast<CKAPComboBox*>(GetDlgItem(FirstRowComboId + row));
            int selected = box && box->IsWindowVisible() ? box->GetCurSel() : CB_ERR;
            if (selected == CB_ERR)
                continue;
            auto chosen = static_cast<int32_t>(box->GetItemData(selected));
            // The create and library entries name no component.
            if (chosen <= 0 || chosen == ComboCreate || chosen == ComboLibrary)
                continue;
            // In the by-date mode the box names an annual schedule: it becomes that row's compared
            // schedule, and its week is looked up for the set month and day.
            if (c.displayMode == CompareByDate) {
                s.ScheduleComparisonList[row] = chosen;
                FindWeekByDate(row);
            } else {
                // In the chosen-weeks mode the box names the week itself, which is shown without
                // dates.
                c.rows[row] = CompareRow{chosen};
            }
        }
    } else if (c.displayMode == CompareByDate) {
        // Rows past the comparison limit stay empty.
        c.rows.fill({});
        for (int row = 0; row < limit; ++row)
            FindWeekByDate(row);
    } else {
        c.rows.fill({});
        // Weeks remembered for this mode are reused if the first is set; otherwise the first
        // objects of the week schedule list fill the rows, skipping any without a reference.
        const auto& chosen = c.remembered[CompareChosenWeeks];
        if (chosen[0] > 0) {
            for (int row = 0; row < ScheduleComparisonSlots; ++row)
                c.rows[row] = CompareRow{chosen[row]};
        } else if (int16_t weekCommand = WeekScheduleCommand(); weekCommand > 0) {
            const LONG commands[] = {1, weekCommand};
            SHORT count = GETNUMVYNOBJECTSINLIST(commands);
            int row = 0;
            for (SHORT n = 0; n < count && row < ScheduleComparisonSlots; ++n)
                if (const CVYNTreeNode* node = GETNTHVYNOBJECTINLIST(n, commands);
                    node && node->m_Reference > 0)
                    c.rows[row++] = CompareRow{node->m_Reference};
        }
    }
    // Each mode's rows are remembered under that mode, which is what the chosen-weeks branch reads
    // back later.
    for (int row = 0; row < ScheduleComparisonSlots; ++row)
        c.remembered[c.displayMode][row] = c.rows[row].week;
    // The flag is consumed here, so box selections are read only for the store that set it.
    c.rowComboChanged = 0;

    // The geometry of the row band.
    // A row that carries its box (modes 1 and 2) keeps the box, 3 pixels
    // below its top and as high as its field with the border, above the
    // profiles.
    c.headerHeight = ScaleY(21) + (c.displayMode == CompareAnnualWeeks ? 4 : 9);
    c.nameLineHeight = ScaleY(15) + 3;
    // Only trailing empty rows are dropped: with limit 5 and weeks {7, 0, 9, 0, 0}, rowsInUse is 3
    // and row 1 paints nothing.
    int used = limit;
    while (used > 0 && c.rows[used - 1].week <= 0)
        --used;
    c.rowsInUse = used;
    c.rowPitch = CompareRowPitch(s.rowsHeight, limit);
    // The rows sit at the bottom of the band: the height the pitch leaves unused, plus 1, goes
    // above the first row.
    c.firstRowTop = s.rowsReserve + (s.rowsHeight - c.rowPitch * limit + 1);
    // A pitch smaller than the header and name line leaves a profile height of 0, which
    // DrawSmallProfile skips.
    c.profileHeight = std::max(0, c.rowPitch - c.headerHeight - c.nameLineHeight);
    // Eight equal columns centred on the sheet with nine edges: rowsWidth 800 and sheetWidth 820
    // give width 100 and edges 10, 110, ... 810.
    c.columnWidth = s.rowsWidth / 8;
    const int left = (s.sheetWidth - 8 * c.columnWidth) / 2;
    for (int column = 0; column <= 8; ++column)
        c.columnLeft[column] = left + column * c.columnWidth;
    return c.rows != before;
}

void CSchCWkTabDlgPage::FindWeekByDate(int row)
{
    CompareWeeksState& c = CompareWeeks();
    // The row is cleared first, so a missing month or day setting, a row without a compared
    // schedule or a date that no week covers leaves it empty.
    if (row < 0 || row >= ScheduleComparisonSlots)
        return;
    c.rows[row] = {};
    const int16_t* month = Setting(MonthSetting);
    const int16_t* day = Setting(DaySetting);
    int32_t schedule = ScheduleEditor().ScheduleComparisonList[row];
    if (!month || !day || schedule <= 0)
        return;
    ScheduleWeeks weeks(schedule);
    // The reader is used only inside this call, while weeks is still alive.
    WeekOnDate found = ::FindWeekByDate(weeks.Reader(), *month, *day);
    if (found.week > 0)
        c.rows[row] = {found.week, found.start, found.end};
}

BOOL CSchCWkTabDlgPage::CreateScreenControls()
{
    // Without a page window, resolved schedule keywords or a week schedule command, the page gets
    // no controls and FALSE is returned.
    if (!m_hWnd || !ResolveScheduleKeywords() || WeekScheduleCommand() <= 0)
        return FALSE;
    WaitCursor wait;
    // Rows and geometry come first: the row boxes are placed at the rows' tops and selected from
    // their weeks.
    ComputeRows();
    if (m_nBuild) {
        // The mode buttons are made only on a full build; the old pointers are cleared first so
        // that a failed Create leaves a null slot.
        std::fill(std::begin(m_pModeButtons), std::end(m_pModeButtons), nullptr);
        static const struct {
            const char* caption;
            int16_t setting, value;
            int top;
            const char* status;
        } Buttons[5] = {
            {"Weekdays, Weekends, Holiday", DayKindSetting, 0, 10,
             "Select display mode to view weekdays, weekends and holiday"},
            {"Heating and Cooling Design Days", DayKindSetting, 1, 32,
             "Select display mode to view heating and cooling design days"},
            {"All Weeks of a Single Annual Schedule", DisplayModeSetting, 0, 10,
             "View all weeks of a single annual schedule"},
            {"Weeks Assigned to Annual Schedules by Date", DisplayModeSetting, 1, 32,
             "View all week schedules assigned on the date specified"},
            {"User Selected Weekly Schedules", DisplayModeSetting, 2, 54,
             "View user selected week schedules"},
        };
        for (int i = 0; i < 5; ++i) {
            const auto& b = Buttons[i];
            bool dayKind = b.setting == DayKindSetting;
            auto* button = new CKAPButton;
            // Each setting's value-0 button starts its radio group, giving one group of two that
            // writes DayKindSetting and one of three that writes DisplayModeSetting.
            BindingRecord binding{.command = 0,
                                  .keyword = b.setting,
                                  .value = b.value,
                                  .controlType = b.value == 0 ? ControlTypeRadioFirst : ControlTypeRadioNext,
                                  .fontFlags = FontNormal,
                                  .prompt = b.status,
                                  .deleteFlag = 1,
                                  .scaleFlag = 1};
            // As wide as their captions need, up to the wide sheet's boxes.
            CRect place = dayKind ? CRect(20, b.top, 265, b.top + 18) : CRect(275, b.top, 586, b.top + 18);
            if (!button->Create(b.caption, 0, place, this, static_cast<UINT>(FirstModeButtonId + i),
                                binding)) {
                delete button;
                button = nullptr;
            }
            m_pModeButtons[i] = button;
        }
    }
    // Mode controls are made on a full build or after a display mode change; both flags are then
    // cleared, so later calls only recompute the rows.
    if (m_nBuild || m_nRebuildMode)
        CreateModeControls();
    m_nBuild = 0;
    m_nRebuildMode = 0;
    return TRUE;
}

void CSchCWkTabDlgPage::CreateModeControls()
{
    const ScheduleEditorState& s = ScheduleEditor();
    const CompareWeeksState& c = CompareWeeks();
    const bool wide = s.wide != 0;
    // Only the pointers are reset here; the windows themselves are destroyed elsewhere.
    ClearModeControls();
    // The annual-weeks mode has only the annual schedule box, and its rows carry no boxes,
    // matching the smaller header ComputeRows gives that mode.
    if (c.displayMode == CompareAnnualWeeks) {
        m_pAnnualCombo =
            MakeScheduleCombo(this, AnnualComboId, wide ? CRect(590, 30, 740, 250) : CRect(400, 77, 590, 297),
                              s.command, ComponentListKeyword, nullptr, PageCommandId,
                              "Select the annual schedule for which all weekly schedules will be viewed");
        return;
    }
    if (c.displayMode == CompareByDate) {
        m_pMonthCombo = MakeScheduleCombo(
            this, MonthComboId, wide ? CRect(650, 25, 740, 245) : CRect(350, 77, 450, 297), 0, MonthSetting,
            nullptr, PageCommandId, "Select the month for which each annual schedule's week will be viewed");
        int top = ScaleY(wide ? 50 : 77) + 2;
        CRect place(ScaleX(wide ? 650 : 510) + 3, top, ScaleX(wide ? 685 : 545), top + ScaleY(18));
        DayScheduleKeyword day{.keyword = DaySetting, .dataType = 1, .elements = 1};
        m_pDayEdit =
            MakeScheduleEdit(this, DayEditId, place, 0, day, 0, 0,
                             "Enter the day for which each annual schedule's week will be viewed", ES_RIGHT);
        if (m_pDayEdit)
            m_pDayEdit->SendMessage(WM_REFRESHVALUE, 0, 0);
    }
    // The row boxes: annual schedules by date, or the weeks themselves.
    const bool byDate = c.displayMode == CompareByDate;
    // In the by-date mode the row boxes list annual schedules under the editor's command,
    // otherwise week schedules; by-date boxes start further right on a wide sheet.
    const int16_t command = byDate ? s.command : WeekScheduleCommand();
    const int left = c.columnLeft[0] + (byDate ? ScaleX(wide ? 110 : 52) : ScaleX(105));
    for (int row = 0; row < std::min<int>(s.comparisonLimit, ScheduleComparisonSlots); ++row) {
        // Each box sits 3 pixels below its row's top, inside the header ComputeRows sized for it.
        int top = c.RowTop(row) + 3;
        m_pRowCombos[row] =
            MakeScheduleCombo(this, static_cast<int16_t>(FirstRowComboId + row),
                              CRect(left, top, left + ScaleX(150), top + ScaleY(220)), command,
                              ComponentListKeyword, nullptr, PageCommandId,
                              byDate ? "Select the annual schedule to view the week schedule of"
                                     : "Select the week schedule to view",
                              0);
    }
    // The boxes are filled before selection, so a row without a match is hidden at once.
    SelectRowCombos();
}

void CSchCWkTabDlgPage::SelectRowCombos()
{
    const CompareWeeksState& c = CompareWeeks();
    const ScheduleEditorState& s = ScheduleEditor();
    for (int row = 0; row < ScheduleComparisonSlots; ++row) {
        auto* box = dynamic_cast<CKAPComboBox*>(GetDlgItem(FirstRowComboId + row));
        if (!box)
            continue;
        // In the by-date mode a box shows the row's compared annual schedule even when no week was
        // found; otherwise it shows the row's week.
        int32_t reference = c.displayMode == CompareByDate ? s.ScheduleComparisonList[row] : c.rows[row].week;
        // A box is hidden when its row has nothing or the reference is not among its items, and
        // ComputeRows then ignores that box.
        bool shown = reference > 0 && box->SelectByItemData(reference);
        box->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

void CSchCWkTabDlgPage::ClearModeControls()
{
    m_pAnnualCombo = m_pMonthCombo = m_pDayEdit = nullptr;
    std::fill(std::begin(m_pRowCombos), std::end(m_pRowCombos), nullptr);
}

// The ids from AnnualComboId to the last row box cover the annual, month, day and row controls,
// which run contiguously.
void CSchCWkTabDlgPage::DestroyModeControls()
{
    // Looked up by id: the sheet destroys the page's controls when another
    // page is shown, which leaves the pointers behind.
    for (int id = AnnualComboId; id < FirstRowComboId + ScheduleComparisonSlots; ++id)
        if (CWnd* control = GetDlgItem(id))
            control->DestroyWindow();
    ClearModeControls();
}

void CSchCWkTabDlgPage::InvalidateRows()
{
    CRect rows;
    GetClientRect(&rows);
    // Only the row band below rowsReserve is repainted; the buttons and labels above it are left
    // alone.
    rows.top = ScheduleEditor().rowsReserve;
    InvalidateRect(&rows);
}

LRESULT CSchCWkTabDlgPage::OnStoreValue(WPARAM wParam, LPARAM)
{
    auto id = static_cast<int>(wParam);
    // A new month or day repaints only when it moves some row to another week or other dates.
    if (id == MonthComboId || id == DayEditId) {
        if (ComputeRows())
            InvalidateRows();
    } else if (id == FirstModeButtonId || id == FirstModeButtonId + 1 || id == AnnualComboId ||
               IsRowComboId(id)) {
        // These always repaint: a day-kind change alters the columns even though the rows stay the
        // same.
        if (IsRowComboId(id))
            CompareWeeks().rowComboChanged = 1;
        ComputeRows();
        SelectRowCombos();
        InvalidateRows();
    } else if (id >= FirstModeButtonId + 2 && id <= FirstModeButtonId + 4) {
        // A display mode change needs other controls: the old ones are destroyed by id,
        // CreateScreenControls rebuilds only the mode controls because m_nBuild is clear, and the
        // whole page is invalidated since its labels move too.
        DestroyModeControls();
        m_nRebuildMode = 1;
        CreateScreenControls();
        Invalidate();
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Painting.
// ---------------------------------------------------------------------------

void CSchCWkTabDlgPage::OnPaint()
{
    CPaintDC dc(this);
    // Before the first build has made the mode buttons there is nothing to paint.
    if (!GetDlgItem(FirstModeButtonId))
        return;
    CRect client;
    GetClientRect(&client);
    if (!DefaultDialogBackground)
        dc.FillRect(&client, &SharedDrawing->whiteBrush);
    dc.SetBkMode(TRANSPARENT);
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    PaintModeLabels(dc);
    const CompareWeeksState& c = CompareWeeks();
    // Every profile shown first, for the scales its group shares.
    std::vector<ShownProfile> shown;
    for (int row = 0; row < c.rowsInUse; ++row) {
        if (c.rows[row].week <= 0)
            continue;
        for (int column = 0; column < 8; ++column)
            if (int day = CompareColumnDay(c.dayKindMode, column); day >= 0) {
                WeekDaySchedule read = ReadWeekDaySchedule(c.rows[row].week, day);
                if (read.readable) {
                    ShownProfile profile{read.type, {}};
                    std::copy(std::begin(read.values), std::end(read.values), profile.values.begin());
                    shown.push_back(profile);
                }
            }
    }
    // One scale per group across every row and column, so that a group shares its height scale
    // throughout the page.
    const std::array<float, 8> scales = CommonScales(shown);
    // The column headers appear only when at least one row is in use.
    if (c.rowsInUse > 0)
        PaintColumnHeaders(dc);
    for (int row = 0; row < c.rowsInUse; ++row)
        PaintRow(dc, row, scales);
    dc.SelectObject(before);
}

void CSchCWkTabDlgPage::PaintModeLabels(CDC& dc)
{
    // Control rectangles come back in screen coordinates and are converted to the page's; a
    // control that does not exist gets no label.
    auto placeOf = [this](int id, CRect& place) {
        CWnd* control = GetDlgItem(id);
        if (!control)
            return false;
        control->GetWindowRect(&place);
        ScreenToClient(&place);
        return true;
    };
    CRect place;
    const CompareWeeksState& c = CompareWeeks();
    if (c.displayMode == CompareAnnualWeeks && placeOf(AnnualComboId, place)) {
        // On a wide sheet the box stands beside the display modes: its
        // label goes above it.
        if (ScheduleEditor().wide)
            WriteText(dc, TA_LEFT, place.left, place.top - dc.GetTextExtent("A", 1).cy - 3,
                      "Annual Schedule:");
        else
            WriteText(dc, TA_RIGHT, place.left - ScaleX(10), place.top + 3, "Annual Schedule:");
    } else if (c.displayMode == CompareByDate) {
        if (placeOf(DayEditId, place)) {
            CRect frame = place;
            frame.InflateRect(1, 1);
            // The frame sits one pixel outside the edit, with its sides redrawn a pixel further
            // out, in dark grey while the edit is locked.
            CPen* side =
                IsCtrlLocked(this, DayEditId) ? &SharedDrawing->darkGreyPen : &SharedDrawing->blackPen;
            dc.FrameRect(&frame, &SharedDrawing->blackBrush);
            DrawLine(&dc, side, frame.left - 1, frame.top, frame.left - 1, frame.bottom);
            DrawLine(&dc, side, frame.right, frame.top, frame.right, frame.bottom);
            DrawControlFrame(DayEditId, 1, 0);
            // Labels are right-aligned 18 scaled pixels to the left of their controls.
            WriteText(dc, TA_RIGHT, place.left - ScaleX(18), place.top + 1, "Day:");
        }
        if (placeOf(MonthComboId, place)) {
            DrawControlFrame(MonthComboId, 1, 0);
            WriteText(dc, TA_RIGHT, place.left - ScaleX(18), place.top + 3, "Month:");
        }
    }
}

void CSchCWkTabDlgPage::PaintColumnHeaders(CDC& dc)
{
    const CompareWeeksState& c = CompareWeeks();
    const int bottom = c.firstRowTop;
    // The header strip reaches up to 18 scaled pixels above the first row, but never into the area
    // above rowsReserve.
    const int top = std::max<int>(ScheduleEditor().rowsReserve, bottom - ScaleY(18));
    for (int column = 0; column < 8; ++column)
        Draw3DRect(&dc, top, bottom, c.columnLeft[column], c.columnLeft[column + 1], 2, FALSE, FALSE);
    // The text is centred vertically in the strip by one line's height.
    const int textTop = top + (bottom - top - dc.GetTextExtent("M", 1).cy) / 2;
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    // With design days only the two middle headers get text, the columns CompareColumnDay fills.
    if (c.dayKindMode) {
        dc.TextOut((c.columnLeft[3] + c.columnLeft[4]) / 2, textTop, "Heat Design", 11);
        dc.TextOut((c.columnLeft[4] + c.columnLeft[5]) / 2, textTop, "Cool Design", 11);
    } else {
        DrawScreenStringRow(&dc, c.columnLeft[0] + c.columnWidth / 2, textTop, c.columnWidth, 0);
    }
    dc.SetTextAlign(TA_LEFT | TA_TOP);
}

void CSchCWkTabDlgPage::PaintRow(CDC& dc, int row, const std::array<float, 8>& scales)
{
    const CompareWeeksState& c = CompareWeeks();
    const CompareRow& shown = c.rows[row];
    if (shown.week <= 0)
        return;
    // Four horizontal lines split the row into header, profile cells and name line, using the
    // heights ComputeRows set.
    const int top = c.RowTop(row);
    const int cellTop = top + c.headerHeight;
    const int nameTop = cellTop + c.profileHeight;
    const int bottom = top + c.rowPitch;
    const int left = c.columnLeft[0], right = c.columnLeft[8];
    for (int y : {top, cellTop, nameTop, bottom})
        DrawLine(&dc, &SharedDrawing->blackPen, left, y, right, y);

    // The header.
    const int textTop = top + 3 + 2;
    const char* name = GetComponentName(WeekScheduleCommand(), shown.week);
    const CString week = name ? name : "";
    // Header text starts 5 pixels below the row top, 2 below where a row box begins.
    if (c.displayMode == CompareAnnualWeeks) {
        int x = WriteOn(dc, left + ScaleX(5), textTop, "Week Schedule:  ");
        WriteOn(dc, x, textTop, week);
        // The dates begin 170 scaled pixels past the end of the label, or at column 4's left edge
        // if that is further right.
        x = std::max(x + ScaleX(170), left + c.columnWidth * 4);
        x = WriteOn(dc, x, textTop, "Assigned Dates:  ");
        WriteOn(dc, x, textTop, DateRange(shown));
    } else if (c.displayMode == CompareByDate) {
        // The week label begins 15 scaled pixels right of the row box, repeating that box's left
        // and 150-pixel width from CreateModeControls.
        int x = c.columnLeft[0] + ScaleX(ScheduleEditor().wide ? 110 : 52) + ScaleX(150) + ScaleX(15);
        x = WriteOn(dc, x, textTop, "Week:  ");
        WriteOn(dc, x, textTop, week);
        x = std::max(x + ScaleX(150), left + c.columnWidth * 5);
        x = WriteOn(dc, x, textTop, "Dates:  ");
        WriteOn(dc, x, textTop, DateRange(shown));
    } else {
        // Here the box itself shows the week's name, so only its label is written, ending 2 pixels
        // before the box's left edge.
        WriteText(dc, TA_RIGHT, left + ScaleX(105) - 2, textTop, "Week Schedule:");
    }

    // One cell per column: the profile, or why there is none, and the day
    // schedule's name beneath.
    const int lineHeight = dc.GetTextExtent("M", 1).cy;
    for (int column = 0; column < 8; ++column) {
        const int x0 = c.columnLeft[column], x1 = c.columnLeft[column + 1];
        DrawLine(&dc, &SharedDrawing->blackPen, x0, top + c.headerHeight, x0, bottom);
        const int day = CompareColumnDay(c.dayKindMode, column);
        // An empty column gets only its dividing line.
        if (day < 0)
            continue;
        WeekDaySchedule read = ReadWeekDaySchedule(shown.week, day);
        if (read.readable) {
            // Each profile is drawn one pixel inside the cell lines, using the scale shared by its
            // group.
            DrawSmallProfile(dc, read.values, scales[DayScaleGroup(read.type)], x0 + 1, cellTop + 1,
                             x1 - x0 - 1, c.profileHeight - 1);
        } else {
            int middle = (cellTop + nameTop) / 2;
            WriteText(dc, TA_CENTER, (x0 + x1) / 2, middle - lineHeight, "Invalid");
            WriteText(dc, TA_CENTER, (x0 + x1) / 2, middle, "Profile");
        }
        Draw3DRect(&dc, nameTop + 1, bottom, x0 + 1, x1, 2, FALSE, FALSE);
        // Names too long for the cell are clipped to it rather than wrapped.
        CRect clip(x0 + 3, nameTop + 2, x1 - 2, bottom - 1);
        dc.SetTextAlign(TA_CENTER | TA_TOP);
        dc.ExtTextOut((x0 + x1) / 2, nameTop + (c.nameLineHeight - lineHeight) / 2, ETO_CLIPPED, &clip,
                      read.name, static_cast<UINT>(std::strlen(read.name)), nullptr);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
    }
    // The right edge of the last column.
    DrawLine(&dc, &SharedDrawing->blackPen, right, top + c.headerHeight, right, bottom);
}
