/*
 * The Edit Week page of the schedule editor. It offers boxes for the active week schedule, its
 * name and its type, plus one day-schedule box for each of ten days: seven weekdays, holidays and
 * two design days. Beside them is a box that draws the 24-hour profile of one day's schedule. The
 * week keywords are resolved once into a static and reused everywhere. Storing a week, name or
 * type value refills the top boxes and rebinds the day boxes to the DAY-SCHEDULES keyword of the
 * week TYPE's keyword set. Painting draws the labels and frames and then the profile of the
 * focused day box. Store and focus messages redraw that profile.
 */
#include "dialogs/schedweekpage.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "base/messages.h"
#include "base/waitcursor.h"
#include "dialogs/dialogservices.h"
#include "dialogs/schedcwkpage.h"
#include "dialogs/scheddaypage.h"
#include "dialogs/schededitor.h"
#include "screens/kapcombo.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSchEWkTabDlgPage, CSchedulePage)

BEGIN_MESSAGE_MAP(CSchEWkTabDlgPage, CSchedulePage)
ON_WM_PAINT()
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_CTRLFOCUS, OnCtrlFocus)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_REBUILDSCREEN, IgnoreRebuildScreen)
END_MESSAGE_MAP()

const char* const WeekDayLabels[10] = {
    "Monday:",   "Tuesday:", "Wednesday:", "Thursday:",        "Friday:",
    "Saturday:", "Sunday:",  "Holidays:",  "Heat Design Day:", "Cool Design Day:"};

namespace {

// The ten day boxes take the consecutive ids 31747-31756, so the range checks FirstDayComboId to
// FirstDayComboId + 10 never take in the type box at 31757.
constexpr int16_t WeekComboId = 31745;
constexpr int16_t NameComboId = 31746;
constexpr int16_t TypeComboId = 31757;
constexpr int16_t FirstDayComboId = 31747;
constexpr int16_t PageCommandId = 31744;
// Design units of the boxes: left and right of the type and day boxes, the
// first day's top and the pitch.
constexpr int DayLeft = 150;
// With FirstDayTop 117 and DayPitch 25, the last (tenth) day box starts at 117 + 9 * 25 = 342
// design units.
constexpr int DayRight = 325;
constexpr int FirstDayTop = 117;
constexpr int DayPitch = 25;
constexpr int LabelLeft = 25;

// The keywords the page reads, resolved once; `resolved` stays 0 while one
// of them is unknown.
struct WeekKeywords {
    int16_t resolved = 0;
    int16_t command = 0;
    DayScheduleKeyword days;
    DayScheduleKeyword type;
    // The distance, in keyword numbers, between one keyword set's DAY-SCHEDULES and the next.
    int16_t keywordsPerSet = 0;
    int16_t keywordSets = 0;
    int16_t dayCommand = 0;
};

// The keywords are built in a local copy and copied into the static only when all three lookups
// succeed. After a partial failure the static stays unresolved, and the next call tries again.
const WeekKeywords& ResolveWeekKeywords()
{
    static WeekKeywords keys;
    if (keys.resolved)
        return keys;
    // Returns the command number, or 0 when the command or keyword is unknown, and fills `out`
    // only on success.
    auto info = [](const char* command, const char* keyword, DayScheduleKeyword& out) -> int16_t {
        VynInfo found;
        found.commandName = command;
        found.keywordName = keyword;
        if (!GETVYNINFO(&found, 1) || found.command <= 0 || found.keyword <= 0)
            return 0;
        out = {found.keyword, found.dataType, found.elements, found.symbolType, found.units};
        return found.command;
    };
    WeekKeywords made;
    made.command = info("WEEK-SCHEDULE", "DAY-SCHEDULES", made.days);
    if (made.command <= 0 || info("WEEK-SCHEDULE", "TYPE", made.type) <= 0)
        return keys;
    DayScheduleKeyword unused;
    made.dayCommand = info("DAY-SCHEDULE", "TYPE", unused);
    if (made.dayCommand <= 0)
        return keys;
    made.keywordsPerSet = static_cast<int16_t>(GETNUMKEYWORDSFROMVYNCOMMAND(made.command));
    made.keywordSets = GETVYNNUMKEYWORDSETS(made.command);
    made.resolved = 1;
    keys = made;
    return keys;
}

// The DAY-SCHEDULES keyword of a week's keyword set (-1 the active week):
// a TYPE beyond the sets is edited through the first.
int16_t WeekDaysKeyword(const WeekKeywords& keys, int32_t week = -1)
{
    // The TYPE value picks the keyword set. For example, with DAY-SCHEDULES at keyword K and 20
    // keywords per set, TYPE 3 gives K + 40. A TYPE that is unreadable, 0 or above keywordSets
    // falls back to set 1, giving K.
    LONG symbol = 0;
    int32_t v = 0;
    if (VYNRETRIEVEDATA(keys.command, keys.type.keyword, &symbol, week, 0, -1, 0, -1, -1, -1, -1, 0, 2) > 0)
        v = VYNSYMBOLINDEXTOVALUE(symbol);
    if (v <= 0 || v > keys.keywordSets)
        v = 1;
    return static_cast<int16_t>(keys.days.keyword + (v - 1) * keys.keywordsPerSet);
}

// Alignment is put back to left and top afterwards, so later TextOut calls on the same DC are
// unaffected.
void WriteText(CDC& dc, UINT align, int x, int y, const CString& text)
{
    dc.SetTextAlign(align | TA_TOP);
    dc.TextOut(x, y, text, text.GetLength());
    dc.SetTextAlign(TA_LEFT | TA_TOP);
}

} // namespace

int16_t WeekScheduleCommand()
{
    const WeekKeywords& keys = ResolveWeekKeywords();
    return keys.resolved ? keys.command : int16_t{0};
}

// Returns the default result when the keywords are unresolved or the day is outside 0-9. When the
// symbol maps to no day-schedule reference, the name is still set and the reference is -1. Hourly
// values are read only for profile types, and readable stays TRUE only if all 24 reads succeed,
// the loop stopping at the first failure.
WeekDaySchedule ReadWeekDaySchedule(int32_t week, int day)
{
    WeekDaySchedule read;
    const WeekKeywords& keys = ResolveWeekKeywords();
    if (!keys.resolved || day < 0 || day > 9)
        return read;
    LONG symbol = 0;
    if (VYNRETRIEVEDATA(keys.command, WeekDaysKeyword(keys, week), &symbol, week, static_cast<SHORT>(day), -1,
                        0, -1, -1, -1, -1, 0, 2) <= 0 ||
        symbol <= 0)
        return read;
    read.reference = GETVYNREFIDXFROMCOMSYMIDXS(keys.dayCommand, symbol);
    VYNSYMBOLINDEXTONAME(symbol, read.name);
    if (read.reference <= 0) {
        read.reference = -1;
        return read;
    }
    read.type = GetDayScheduleType(-1, read.reference);
    if (!IsProfileDayType(read.type))
        return read;
    DayScheduleKeywords dayKeys = ResolveDayScheduleKeywords(read.type);
    read.readable = dayKeys.resolved != 0;
    // Hour h is read as element h of the second keyword that ResolveDayScheduleKeywords resolves
    // for this type.
    for (int h = 0; read.readable && h < 24; ++h)
        read.readable =
            VYNRETRIEVEDATA(dayKeys.command, dayKeys.keywords[1].keyword, &read.values[h], read.reference,
                            static_cast<SHORT>(h), -1, 0, -1, -1, -1, -1, 0, 2) > 0;
    return read;
}

CSchEWkTabDlgPage::CSchEWkTabDlgPage(CPropertySheet* sheet, int16_t start)
    : CSchedulePage(0, 0, "Edit Week", sheet, start)
{
    m_nSecondWord = PageCommandId;
}

BOOL CSchEWkTabDlgPage::CreateScreenControls()
{
    // m_nBuild is cleared at the end, so the controls are made once and later calls return FALSE.
    if (!m_nBuild || !m_hWnd)
        return FALSE;
    const WeekKeywords& keys = ResolveWeekKeywords();
    if (!keys.resolved)
        return FALSE;
    WaitCursor wait;
    CMainFrame* frame = GetMainFrame();
    if (m_pSheet && frame)
        ReevaluateComponents(m_pSheet, GETACTIVEVYNREFERENCE(keys.command), frame);
    m_pWeekCombo =
        MakeScheduleCombo(this, WeekComboId, CRect(250, 10, 500, 230), keys.command, ComponentListKeyword,
                          nullptr, PageCommandId, "Select the Week Schedule you wish to edit.");
    m_pNameCombo = MakeScheduleCombo(this, NameComboId, CRect(125, 67, 325, 187), keys.command,
                                     ComponentNameKeyword, nullptr, PageCommandId,
                                     "Select from a variety of operations to be performed in the active week "
                                     "schedule.");
    m_pTypeCombo =
        MakeScheduleCombo(this, TypeComboId, CRect(DayLeft, 92, DayRight, 292), keys.command,
                          keys.type.keyword, &keys.type, PageCommandId, "Select the week schedule type.");
    // Each day box is bound to element `day` of the first set's DAY-SCHEDULES. SetDayKeywordSet
    // then moves all of them to the active week's set.
    for (int day = 0; day < 10; ++day) {
        DayScheduleKeyword element = keys.days;
        element.element = static_cast<int16_t>(day);
        int top = FirstDayTop + day * DayPitch;
        m_pDayCombos[day] =
            MakeScheduleCombo(this, static_cast<int16_t>(FirstDayComboId + day),
                              CRect(DayLeft, top, DayRight, top + 200), keys.command, keys.days.keyword,
                              &element, PageCommandId, "Select the Week Schedule you wish to edit.");
    }
    SetDayKeywordSet();
    m_nBuild = 0;
    return TRUE;
}

void CSchEWkTabDlgPage::SetDayKeywordSet()
{
    const WeekKeywords& keys = ResolveWeekKeywords();
    if (!keys.resolved)
        return;
    int16_t keyword = WeekDaysKeyword(keys);
    // Each box gets the new keyword and is then refilled and refreshed, so its list and shown
    // value follow the new set.
    for (CWnd* each : m_pDayCombos) {
        auto* box = dynamic_cast<CKAPComboBox*>(each);
        if (!box || !::IsWindow(box->m_hWnd))
            continue;
        box->m_binding.keyword = keyword;
        box->FillList();
        box->OnRefreshValue();
    }
    // Clearing the shown day makes the next focus message on a non-day control redraw the first
    // day.
    m_nShownDay = 0;
}

// Places the profile box right of the boxes, from design y 67 to just below the last day box (117
// + 10 * 25 = 367), with width 1.25 times its height. For example, height 300 prefers width 375.
// If only 300 pixels are free, the box becomes 300 by 240 and is centred vertically. Otherwise it
// keeps the full height and is centred across the free space.
void CSchEWkTabDlgPage::ComputeProfileBox()
{
    CSize sheet = ScheduleSheetSize();
    int comboRight = ScaleX(DayRight);
    int top = ScaleY(67);
    int bottom = ScaleY(FirstDayTop + 9 * DayPitch + DayPitch);
    int height = bottom - top;
    int spaceLeft = comboRight + ScaleX(15);
    int space = sheet.cx - ScaleX(30) - comboRight;
    int preferred = RoundToPixels(height * 1.25);
    if (space < preferred) {
        int boxHeight = static_cast<int>(space / 1.25);
        int boxTop = top + (height - boxHeight) / 2;
        m_profileBox = CRect(spaceLeft, boxTop, spaceLeft + space, boxTop + boxHeight);
    } else {
        int left = spaceLeft + (space - preferred) / 2;
        m_profileBox = CRect(left, top, left + preferred, bottom);
    }
}

void CSchEWkTabDlgPage::OnPaint()
{
    CPaintDC dc(this);
    // Nothing is painted until the controls exist.
    if (!m_pWeekCombo || !::IsWindow(m_pWeekCombo->m_hWnd))
        return;
    CFont* before = dc.SelectObject(GetStyleFont(FontDialog, 0, 0));
    PaintSchedulePageHeader(dc, this, m_pWeekCombo, "Currently Active Week Schedule:");
    DrawControlFrame(TypeComboId, 1, 0);
    for (int day = 0; day < 10; ++day)
        DrawControlFrame(static_cast<int16_t>(FirstDayComboId + day), 1, 0);
    WriteText(dc, TA_LEFT, ScaleX(LabelLeft), ScaleY(67) + 3, "Week Schedule:");
    WriteText(dc, TA_LEFT, ScaleX(LabelLeft), ScaleY(92) + 3, "Week Sched Type:");
    for (int day = 0; day < 10; ++day)
        WriteText(dc, TA_LEFT, ScaleX(LabelLeft), ScaleY(FirstDayTop + day * DayPitch) + 3,
                  WeekDayLabels[day]);
    dc.SelectObject(before);
    ComputeProfileBox();
    const CRect& box = m_profileBox;
    Draw3DRect(&dc, box.top, box.bottom, box.left, box.right, RoundToPixels(2.5 * ScreenSizeFactorX), TRUE, FALSE);
    HWND focus = ::GetFocus();
    // The focused control counts only when it is a child of this page and one of the day boxes.
    // Otherwise the first day is shown.
    int focusId = focus && ::GetParent(focus) == m_hWnd ? ::GetDlgCtrlID(focus) : 0;
    if (focusId < FirstDayComboId || focusId >= FirstDayComboId + 10)
        focusId = FirstDayComboId;
    m_nShownDay = 0;
    DrawDayProfile(static_cast<int16_t>(focusId));
}

// Clears the inside of the bevel to white, draws dark grey lines along its bottom and right, and
// then margins in by 5 scaled pixels. The day label goes at the top and the schedule name at the
// bottom, with the plot or a message between them.
void CSchEWkTabDlgPage::DrawDayProfile(int16_t id)
{
    const WeekKeywords& keys = ResolveWeekKeywords();
    int day = id - FirstDayComboId;
    if (!keys.resolved || day < 0 || day > 9 || !m_pWeekCombo)
        return;
    // A profile drawn before the first paint still gets its box.
    if (m_profileBox.IsRectEmpty())
        ComputeProfileBox();
    int bevel = RoundToPixels(2.5 * ScreenSizeFactorX);
    CRect inside = m_profileBox;
    inside.InflateRect(-bevel, -bevel);
    CClientDC dc(this);
    dc.FillRect(&inside, &SharedDrawing->whiteBrush);
    DrawLine(&dc, &SharedDrawing->darkGreyPen, inside.left, inside.bottom - 1, inside.right,
             inside.bottom - 1);
    DrawLine(&dc, &SharedDrawing->darkGreyPen, inside.right - 1, inside.top, inside.right - 1, inside.bottom);
    int margin = RoundToPixels(5 * ScreenSizeFactorX);
    inside.InflateRect(-margin, -margin);
    dc.SetBkMode(TRANSPARENT);
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    int lineHeight = ScaleY(16);
    CString label = WeekDayLabels[day];
    // Drops the trailing colon, for example "Monday:" becomes "Monday".
    label = label.Left(label.GetLength() - 1);
    int centre = (inside.left + inside.right) / 2;
    WriteText(dc, TA_CENTER, centre, inside.top, label);

    // The day schedule the week names for that day.
    const WeekDaySchedule read = ReadWeekDaySchedule(-1, day);
    WriteText(dc, TA_CENTER, centre, inside.bottom - lineHeight, read.name);
    m_nShownDay = id;
    int middle = (inside.top + inside.bottom) / 2;
    if (!read.readable) {
        // "Invalid Profile" covers a profile type whose values could not all be read. Any other
        // type, or no schedule, shows "Not a 24-Hour Profile".
        WriteText(dc, TA_CENTER, centre, middle - lineHeight,
                  IsProfileDayType(read.type) ? "Invalid" : "Not a 24-Hour");
        WriteText(dc, TA_CENTER, centre, middle, "Profile");
        dc.SelectObject(before);
        return;
    }
    dc.SelectObject(before);
    // The plot between the two text lines; flagged hours do not set its top.
    int top = inside.top + lineHeight + 2;
    int height = inside.bottom - lineHeight - 2 - top;
    // The plot's top starts at 1, so a profile whose values are all below 1, or all zero, is still
    // scaled to 1.
    float m = 1.0f;
    for (float value : read.values)
        if (value != DayFlagValue)
            m = std::max(m, value);
    DrawSmallProfile(dc, read.values, m, inside.left, top, inside.Width(), height, TRUE);
}

// Week, name or type changes may change the active week or its keyword set. So all three top boxes
// are refilled, the day boxes are rebound, and the first day's profile is drawn. Any day box's
// store redraws that day.
LRESULT CSchEWkTabDlgPage::OnStoreValue(WPARAM wParam, LPARAM)
{
    auto id = static_cast<int>(wParam);
    if (id == WeekComboId || id == NameComboId || id == TypeComboId) {
        const WeekKeywords& keys = ResolveWeekKeywords();
        CMainFrame* frame = GetMainFrame();
        if (m_pSheet && frame && keys.resolved)
            ReevaluateComponents(m_pSheet, GETACTIVEVYNREFERENCE(keys.command), frame);
        for (CWnd* each : {m_pWeekCombo, m_pNameCombo, m_pTypeCombo})
            if (auto* box = dynamic_cast<CKAPComboBox*>(each); box && ::IsWindow(box->m_hWnd)) {
                box->FillList();
                box->OnRefreshValue();
            }
        SetDayKeywordSet();
        DrawDayProfile(FirstDayComboId);
    } else if (id >= FirstDayComboId && id < FirstDayComboId + 10) {
        DrawDayProfile(static_cast<int16_t>(id));
    }
    return 1;
}

// Focus on a day box shows its profile. Focus on any other control shows the first day, unless it
// is already shown.
LRESULT CSchEWkTabDlgPage::OnCtrlFocus(WPARAM wParam, LPARAM)
{
    auto id = static_cast<int>(wParam);
    if (id >= FirstDayComboId && id < FirstDayComboId + 10)
        DrawDayProfile(static_cast<int16_t>(id));
    else if (m_nShownDay != FirstDayComboId)
        DrawDayProfile(FirstDayComboId);
    return 1;
}
