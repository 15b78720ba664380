/*
 * Builds the Hourly Results Filtering and Save Filter Data dialogs from a table of control specs,
 * moves values between an HourlyFilter record and the dialog's int array, and reports filter-file
 * errors. One static table gives each created control its id, kind, caption, place and value list.
 * Creation, data exchange, list filling, painting and the copy to and from the record all walk
 * that same table. TransferFilter(TRUE) must run before the controls exist, and the lists must be
 * filled before CDialog::OnInitDialog shows the values. A period, step or description change
 * refills the lists that depend on it, and ApplyVisibility then hides the sections that do not
 * apply.
 */
#include "sheets/filterdlgs.h"

#include "base/shared.h"
#include "base/viewhelpers.h"
#include "files/textrecordfile.h"
#include "res/lumiraids.h"

#include <cstring>

namespace {

using namespace filtertext;

// Decides how a control is made, exchanged, checked in FitsField and captioned in OnPaint.
enum class ControlKind { List, Edit, Check };

// One control of dialog 101: its caption, its place in text units, and the
// value table of a list.
struct FilterControlSpec {
    UINT id;
    ControlKind kind;
    const char* caption;
    // In dialog text units, converted with TextUnitsX and TextUnitsY; the right and bottom edges
    // are left plus width and top plus height.
    int16_t left, top, width, height;
    // The texts a list shows, empty for edits and checks; for 602, 608 and 625 only a range of it
    // is shown, and the Month list can show Seasons instead.
    std::span<const char* const> list;
};

// The controls in the order they are made, which is the tab order.
const std::vector<FilterControlSpec>& FilterControlSpecs()
{
    // Built once on first call, with the thread-safe initialisation of a function-local static,
    // and returned by reference so every loop walks the same order.
    static const std::vector<FilterControlSpec> specs = [] {
        using enum ControlKind;
        std::vector<FilterControlSpec> table = {
            {IDC_FILTER_DISPLAY_PERIOD, List, "Display Period:", 110, 45, 70, 120, DisplayPeriods},
            {IDC_FILTER_TIME_STEP, List, "Time Step:", 260, 45, 80, 120, TimeSteps},
            {IDC_FILTER_WEEK_START, List, "Week Start Day:", 460, 45, 90, 140, WeekDays},
            {IDC_FILTER_USER_DEFINED, Check, "User Defined", 20, 109, 110, 21, {}},
            {IDC_FILTER_MONTH, List, "Month:", 180, 110, 90, 220, Months},
            {IDC_FILTER_DAY, Edit, "Day:", 330, 110, 30, 21, {}},
            {IDC_FILTER_HOUR, List, "Hour:", 420, 110, 105, 220, HourRanges},
            {IDC_FILTER_PERIOD_FILTER, List, "Display Period Filter:", 260, 110, 175, 200, PeriodFilters},
        };
        // Appends one check box per DayTypes entry with ids first, first + 1 and so on, each 52
        // units right of the last; with left 145 the third box starts at 249.
        auto days = [&table](UINT first, int16_t left, int16_t top) {
            for (int k = 0; k < int(DayTypes.size()); ++k)
                table.push_back({first + k, Check, DayTypes[k], int16_t(left + 52 * k), top, 50, 21, {}});
        };
        days(IDC_FILTER_PERIOD_DAYS, 145, 135);
        table.insert(
            table.end(),
            {
                {IDC_FILTER_PERIOD_START_HOUR, List, "Starting Hour:", 260, 160, 75, 220, StartHours},
                {IDC_FILTER_PERIOD_END_HOUR, List, "Ending Hour:", 475, 160, 75, 220, EndHours},
            });
        // Two rows, r 0 for the range start and r 1 for its end: the ids step by r from the start
        // ids, so row 1 gets 620, 622 and 624, its top is 188 + 28 = 216, and its hour list uses
        // EndHours.
        for (int r = 0; r < 2; ++r) {
            auto top = int16_t(188 + 28 * r);
            table.insert(table.end(),
                         {
                             {IDC_FILTER_RANGE_START_MONTH + r, List, "Month:", 260, top, 90, 220, Months},
                             {IDC_FILTER_RANGE_START_DAY + r, Edit, "Day:", 395, top, 30, 21, {}},
                             {IDC_FILTER_RANGE_START_HOUR + r, List, "Hour:", 475, top, 75, 220,
                              r == 0 ? StartHours : EndHours},
                         });
        }
        table.push_back(
            {IDC_FILTER_DATA_DESCRIPTION, List, "Data Description:", 130, 280, 140, 200, DataDescriptions});
        days(IDC_FILTER_DESCRIPTION_DAYS, 35, 305);
        table.insert(
            table.end(),
            {
                {IDC_FILTER_DESCRIPTION_START_HOUR, List, "Starting Hour:", 150, 330, 75, 220, StartHours},
                {IDC_FILTER_DESCRIPTION_END_HOUR, List, "Ending Hour:", 365, 330, 75, 220, EndHours},
                {IDC_FILTER_DESCRIPTION_FILTER, List, "Data Description Filter:", 165, 360, 110, 100,
                 DescriptionFilters},
            });
        days(IDC_FILTER_DESCRIPTION_FILTER_DAYS, 35, 385);
        table.insert(table.end(), {
                                      {IDC_FILTER_DESCRIPTION_FILTER_START_HOUR, List, "Starting Hour:", 150,
                                       410, 75, 220, StartHours},
                                      {IDC_FILTER_DESCRIPTION_FILTER_END_HOUR, List, "Ending Hour:", 365, 410,
                                       75, 220, EndHours},
                                  });
        return table;
    }();
    return specs;
}

// The description edit's place, in text units.
constexpr int16_t DescriptionLeft = 125, DescriptionTop = 15, DescriptionWidth = 300, DescriptionHeight = 21;
// The file-name edit of dialog 102.
constexpr int16_t NameLeft = 110, NameTop = 10, NameWidth = 70, NameHeight = 21;
// The two section rules, in text units from the top.
constexpr int16_t PeriodRuleTop = 81, DescriptionRuleTop = 251;
// The font of captions and check boxes, and of the section headings.
constexpr int CaptionFont = 9;
constexpr int HeadingFont = 8;

// The filter field a control edits.
int16_t& FilterField(HourlyFilter& f, UINT id)
{
    // True for the block of hourlux::DayTypes consecutive ids starting at first; the day array
    // index is id minus first, so 611 is periodFilterDays[2].
    auto inBlock = [id](UINT first) { return id >= first && id < first + hourlux::DayTypes; };
    if (inBlock(IDC_FILTER_PERIOD_DAYS))
        return f.periodFilterDays[id - IDC_FILTER_PERIOD_DAYS];
    if (inBlock(IDC_FILTER_DESCRIPTION_DAYS))
        return f.descriptionDays[id - IDC_FILTER_DESCRIPTION_DAYS];
    if (inBlock(IDC_FILTER_DESCRIPTION_FILTER_DAYS))
        return f.descriptionFilterDays[id - IDC_FILTER_DESCRIPTION_FILTER_DAYS];
    // Every other id in the table has its own case except IDC_FILTER_DESCRIPTION_FILTER_END_HOUR,
    // which arrives through the default; any id outside the table would also land on
    // descriptionFilterEndHour.
    switch (id) {
    case IDC_FILTER_DISPLAY_PERIOD:
        return f.displayPeriod;
    case IDC_FILTER_TIME_STEP:
        return f.timeStep;
    case IDC_FILTER_WEEK_START:
        return f.weekStartDay;
    case IDC_FILTER_USER_DEFINED:
        return f.userDefined;
    case IDC_FILTER_MONTH:
        return f.month;
    case IDC_FILTER_DAY:
        return f.day;
    case IDC_FILTER_HOUR:
        return f.hour;
    case IDC_FILTER_PERIOD_FILTER:
        return f.periodFilter;
    case IDC_FILTER_PERIOD_START_HOUR:
        return f.periodFilterStartHour;
    case IDC_FILTER_PERIOD_END_HOUR:
        return f.periodFilterEndHour;
    case IDC_FILTER_RANGE_START_MONTH:
        return f.rangeStartMonth;
    case IDC_FILTER_RANGE_END_MONTH:
        return f.rangeEndMonth;
    case IDC_FILTER_RANGE_START_DAY:
        return f.rangeStartDay;
    case IDC_FILTER_RANGE_END_DAY:
        return f.rangeEndDay;
    case IDC_FILTER_RANGE_START_HOUR:
        return f.rangeStartHour;
    case IDC_FILTER_RANGE_END_HOUR:
        return f.rangeEndHour;
    case IDC_FILTER_DATA_DESCRIPTION:
        return f.dataDescription;
    case IDC_FILTER_DESCRIPTION_START_HOUR:
        return f.descriptionStartHour;
    case IDC_FILTER_DESCRIPTION_END_HOUR:
        return f.descriptionEndHour;
    case IDC_FILTER_DESCRIPTION_FILTER:
        return f.descriptionFilter;
    case IDC_FILTER_DESCRIPTION_FILTER_START_HOUR:
        return f.descriptionFilterStartHour;
    default:
        return f.descriptionFilterEndHour;
    }
}

// The month list names the seasons while the record's period is Season.
bool MonthListHoldsSeasons(const HourlyFilter& filter)
{
    return filter.displayPeriod == hourlux::PeriodSeason;
}

// Whether a stored value fits its field: a list position, a day of the
// month less 1, or a flag.
bool FitsField(const FilterControlSpec& spec, const HourlyFilter& filter, int value)
{
    // A check value of 2 or a stored day of 31 fails here, and TransferFilter then puts the
    // field's default in its place.
    switch (spec.kind) {
    case ControlKind::Check:
        return value == 0 || value == 1;
    case ControlKind::Edit:
        return value >= 0 && value <= 30;
    case ControlKind::List:
        break;
    }
    // The Month list's size follows the record's own displayPeriod, the same test FillAllLists
    // uses to fill it with Months or Seasons.
    auto size =
        int(spec.id == IDC_FILTER_MONTH && MonthListHoldsSeasons(filter) ? Seasons.size() : spec.list.size());
    return value >= 0 && value < size;
}

// The range of a table that lists 602, 608 and 625 offer.
struct ListRange {
    // Both ends are inclusive: FillRange adds every index from first to last.
    int first;
    int last;
};

// The first step offered has the same index as the display period; a period up to PeriodSeason
// stops at StepDaily, any later one reaches StepHourly.
ListRange TimeStepRange(int period)
{
    // Year and Season condense to days at the finest; the others reach hours.
    return {period, period <= hourlux::PeriodSeason ? int(hourlux::StepDaily) : int(hourlux::StepHourly)};
}

ListRange PeriodFilterRange(int period)
{
    // "Minimum Seasonal Sum" for a Season down to "Minimum Hourly Value"
    // for an Hour; a Year only by its peak hour.
    static constexpr int last[] = {0, 9, 7, 5, 3, 1};
    // Period 1 offers entries 0 to 9 and period 5 only 0 and 1; a period outside 0 to 5 gets entry
    // 0 alone, as period 0 does.
    return {0, period >= 0 && period < 6 ? last[period] : 0};
}

ListRange DataDescriptionRange(int period, int step)
{
    // "Single" only when the step is the period's own; the coarsest
    // condensation each step allows.
    static constexpr int last[] = {20, 20, 16, 12, 8, 4};
    // Example: period 2 with step 4 gives entries 1 to 8; with step 2 as well it gives 0 to 16. A
    // step outside 0 to 5 ends at 4.
    return {step == period ? 0 : 1, step >= 0 && step < 6 ? last[step] : 4};
}

// A description that condenses over the time step's own period, so that
// no description filter applies.
bool CondensesOverStep(int step, int description)
{
    // Each condensing step matches its own block of four descriptions, 5 to 8 for daily up to 17
    // to 20 for seasonal; any other step, hourly included, returns false.
    switch (step) {
    case hourlux::StepSeasonal:
        return description >= 17 && description <= 20;
    case hourlux::StepMonthly:
        return description >= 13 && description <= 16;
    case hourlux::StepWeekly:
        return description >= 9 && description <= 12;
    case hourlux::StepDaily:
        return description >= 5 && description <= 8;
    default:
        return false;
    }
}

// The value of a list kept as its entries' item data.
bool ExchangedByItemData(UINT id)
{
    // These three are filled by FillRange, whose entries may start past index 0, so a list
    // position is not the value; every other list is exchanged by position.
    return id == IDC_FILTER_TIME_STEP || id == IDC_FILTER_PERIOD_FILTER || id == IDC_FILTER_DATA_DESCRIPTION;
}

// Exchanges a list's value through the item data FillRange stored, which is the table index,
// rather than through its position.
void DDX_CBItemData(CDataExchange* pDX, int id, int& value)
{
    HWND list = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        auto selection = static_cast<int>(::SendMessage(list, CB_GETCURSEL, 0, 0));
        // With nothing selected the value is left as it was and the exchange does not fail.
        if (selection != CB_ERR)
            value = static_cast<int>(::SendMessage(list, CB_GETITEMDATA, WPARAM(selection), 0));
        return;
    }
    auto count = static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0));
    int found = -1;
    // Looks for the first entry whose item data equals the value; when none does, found stays -1
    // and CB_SETCURSEL clears the selection.
    for (int i = 0; i < count && found < 0; ++i)
        if (static_cast<int>(::SendMessage(list, CB_GETITEMDATA, WPARAM(i), 0)) == value)
            found = i;
    ::SendMessage(list, CB_SETCURSEL, WPARAM(found), 0);
}

// Entries go in table order, so a position equals a table index, which is what DDX_CBIndex
// exchanges.
void FillList(CWnd* control, std::span<const char* const> texts)
{
    auto* list = static_cast<CComboBox*>(control);
    // Emptied first so a refill, such as the Month list switching between Months and Seasons,
    // keeps no old entries.
    list->ResetContent();
    for (const char* text : texts)
        list->AddString(text);
}

// Fills the list with the range of its table, each entry keeping its value;
// TRUE when the value had to move into the range.
BOOL FillRange(CWnd* control, std::span<const char* const> texts, ListRange range, int& value)
{
    auto* list = static_cast<CComboBox*>(control);
    list->ResetContent();
    // Every i from first to last must be a valid index into texts; the index AddString returns is
    // used so the data lands on the entry just added.
    for (int i = range.first; i <= range.last; ++i)
        list->SetItemData(list->AddString(texts[i]), DWORD(i));
    // Clamped to the nearer end: with range 1 to 8 a value of 12 becomes 8 and 0 becomes 1, and
    // the caller learns the value changed.
    if (value < range.first) {
        value = range.first;
        return TRUE;
    }
    if (value > range.last) {
        value = range.last;
        return TRUE;
    }
    return FALSE;
}

// Shadow above and left, light below and right, round an edit's place.
void DrawSunkenFrame(CDC& dc, const CRect& place)
{
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    // The DC's pen is put back before return, so neither temporary pen is still selected when it
    // is destroyed.
    CPen* old = dc.SelectObject(&shadow);
    // Starts at the bottom-left, draws up the left edge and across the top in the shadow colour,
    // then down the right edge and back along the bottom in the light colour, one pixel inside
    // right and bottom.
    dc.MoveTo(place.left, place.bottom - 1);
    dc.LineTo(place.left, place.top);
    dc.LineTo(place.right - 1, place.top);
    dc.SelectObject(&light);
    dc.LineTo(place.right - 1, place.bottom - 1);
    dc.LineTo(place.left, place.bottom - 1);
    dc.SelectObject(old);
}

CRect TextUnitRect(int16_t left, int16_t top, int16_t width, int16_t height)
{
    // Each edge is converted on its own, so the right edge is TextUnitsX(left + width), not the
    // converted left plus a converted width.
    return CRect(TextUnitsX(left), TextUnitsY(top), TextUnitsX(left + width), TextUnitsY(top + height));
}

// Captions are painted in the caption font over the dialog's background;
// the font is taken out of the DC again when painting ends.
class CaptionPainting {
public:
    explicit CaptionPainting(CDC& dc) : m_dc(dc)
    {
        // When no shared font exists, m_oldFont stays null and the destructor leaves the DC's font
        // alone.
        if (CFont* font = GetSharedFont(CaptionFont))
            m_oldFont = dc.SelectObject(font);
        // The transparent background is left set after painting; only the font is put back.
        dc.SetBkMode(TRANSPARENT);
    }
    ~CaptionPainting()
    {
        if (m_oldFont)
            m_dc.SelectObject(m_oldFont);
    }
    // Not copyable, so exactly one object restores the old font.
    CaptionPainting(const CaptionPainting&) = delete;
    CaptionPainting& operator=(const CaptionPainting&) = delete;

private:
    CDC& m_dc;
    CFont* m_oldFont = nullptr;
};

// An edit's frame and its caption, right-aligned 6 text units to its left.
void PaintEditCaption(CDC& dc, const CZREdit& edit, const CRect& place)
{
    DrawSunkenFrame(dc, place);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    // Anchored on the edit's LabelX and LabelY: the text ends 6 units left of that point and sits
    // 1 unit lower.
    dc.TextOut(edit.LabelX - TextUnitsX(6), edit.LabelY + TextUnitsY(1), edit.Label);
}

} // namespace

// ---- Hourly Results Filtering ----

BEGIN_MESSAGE_MAP(CHourlyFilterDlg, CDialog)
ON_WM_PAINT()
ON_CBN_SELCHANGE(IDC_FILTER_DISPLAY_PERIOD, OnDisplayPeriodChange)
ON_CBN_SELCHANGE(IDC_FILTER_TIME_STEP, OnTimeStepChange)
ON_CBN_SELCHANGE(IDC_FILTER_DATA_DESCRIPTION, OnDataDescriptionChange)
ON_BN_CLICKED(IDC_FILTER_USER_DEFINED, OnUserDefinedClicked)
ON_COMMAND(IDC_SAVE_FILTER, OnSaveFilterCommand)
ON_COMMAND(IDC_DEFAULT_FILTER, OnDefaultCommand)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

CHourlyFilterDlg::CHourlyFilterDlg(HourlyFilter* filter, CWnd* parent)
    : CDialog(IDD_HOURLY_FILTER, parent), m_pFilter(filter)
{
}

CHourlyFilterDlg::~CHourlyFilterDlg() = default;

void CHourlyFilterDlg::TransferFilter(BOOL toDialog)
{
    HourlyFilter& filter = *m_pFilter;
    if (!toDialog) {
        // Zeroed first so every byte past the copied text is 0; strncpy copies at most
        // FilterDescriptionLength characters, the same limit DDV_MaxChars put on m_strDescription.
        std::memset(filter.description, 0, sizeof filter.description);
        std::strncpy(filter.description, m_strDescription, FilterDescriptionLength);
        for (const FilterControlSpec& spec : FilterControlSpecs())
            FilterField(filter, spec.id) = int16_t(Value(spec.id) - (spec.kind == ControlKind::Edit ? 1 : 0));
        return;
    }
    // A full default record is built each time, so any field that fails FitsField can take its own
    // default.
    HourlyFilter defaults;
    SetDefaultFilter(defaults);
    // strnlen stops at FilterDescriptionLength, so a description with no terminating 0 still
    // yields at most that many characters.
    m_strDescription = CString(filter.description, int(strnlen(filter.description, FilterDescriptionLength)));
    for (const FilterControlSpec& spec : FilterControlSpecs()) {
        int value = FilterField(filter, spec.id);
        if (!FitsField(spec, filter, value))
            value = FilterField(defaults, spec.id);
        Value(spec.id) = value + (spec.kind == ControlKind::Edit ? 1 : 0);
    }
}

BOOL CHourlyFilterDlg::CreateControls()
{
    // The description edit is made ahead of every table control; if it fails, none of them is
    // made.
    if (!m_description.Create(DescriptionLeft, DescriptionTop, DescriptionLeft + DescriptionWidth,
                              DescriptionTop + DescriptionHeight, this, IDC_FILTER_DESCRIPTION, CaptionFont,
                              0, "Filter Description:"))
        return FALSE;
    // Controls are made in table order, which sets the tab order; on a failure the function
    // returns FALSE at once, and those already made stay in m_controls with the dialog object.
    for (const FilterControlSpec& spec : FilterControlSpecs()) {
        const auto right = int16_t(spec.left + spec.width), bottom = int16_t(spec.top + spec.height);
        BOOL made = FALSE;
        std::unique_ptr<CWnd> control;
        switch (spec.kind) {
        case ControlKind::List: {
            auto list = std::make_unique<CZRComboBox>();
            made = list->Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, spec.left,
                                spec.top, right, bottom, this, spec.id, CaptionFont, 21, 0, 1, spec.caption);
            control = std::move(list);
            break;
        }
        case ControlKind::Edit: {
            auto edit = std::make_unique<CZREdit>();
            made =
                edit->Create(spec.left, spec.top, right, bottom, this, spec.id, CaptionFont, 0, spec.caption);
            control = std::move(edit);
            break;
        }
        case ControlKind::Check: {
            auto check = std::make_unique<CHelpButton>();
            made = check->Create(spec.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                 TextUnitRect(spec.left, spec.top, spec.width, spec.height), this, spec.id);
            // Only a check box that was made gets the caption font, set with no redraw.
            if (made)
                if (CFont* font = GetSharedFont(CaptionFont))
                    check->SetFont(*font, FALSE);
            control = std::move(check);
            break;
        }
        }
        if (!made)
            return FALSE;
        // Stored at id - 601, where Control, ApplyVisibility and OnPaint find it.
        m_controls[spec.id - FirstFilterControl] = std::move(control);
    }
    // The Save and Default buttons come from the template and are subclassed, not made.
    m_saveButton.SubclassDlgItem(IDC_SAVE_FILTER, this);
    m_defaultButton.SubclassDlgItem(IDC_DEFAULT_FILTER, this);
    return TRUE;
}

BOOL CHourlyFilterDlg::OnInitDialog()
{
    // Fills m_values from the record before any control exists; the fills and visibility rules
    // below read these values.
    TransferFilter(TRUE);
    if (!CreateControls()) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // Must come before CDialog::OnInitDialog, whose UpdateData(FALSE) selects each list's value
    // and can only find entries already added.
    FillAllLists();
    // The base call's return is not used; returning TRUE below lets the system give focus to the
    // first tab stop.
    CDialog::OnInitDialog();
    CenterWindow();
    // Runs after the values are in the controls, because it reads the User Defined check box from
    // its control.
    ApplyVisibility();
    return TRUE;
}

void CHourlyFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // DDV_MaxChars makes UpdateData(TRUE) fail when the description is longer than the record can
    // hold.
    DDX_Text(pDX, IDC_FILTER_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, FilterDescriptionLength);
    for (const FilterControlSpec& spec : FilterControlSpecs()) {
        int& value = Value(spec.id);
        switch (spec.kind) {
        case ControlKind::List:
            if (ExchangedByItemData(spec.id))
                DDX_CBItemData(pDX, int(spec.id), value);
            else
                DDX_CBIndex(pDX, int(spec.id), value);
            break;
        case ControlKind::Edit:
            DDX_Text(pDX, int(spec.id), value);
            // A day outside 1 to 31, or text that is not a number, fails the exchange;
            // UpdateData(TRUE) then returns FALSE, and OK, Save and the selection handlers stop.
            DDV_MinMaxInt(pDX, value, 1, 31);
            break;
        case ControlKind::Check:
            DDX_Check(pDX, int(spec.id), value);
            break;
        }
    }
}

void CHourlyFilterDlg::FillAllLists()
{
    // Plain lists are filled by position; the Month list takes Seasons when the record's period is
    // Season.
    for (const FilterControlSpec& spec : FilterControlSpecs())
        if (spec.kind == ControlKind::List && !ExchangedByItemData(spec.id))
            FillList(Control(spec.id),
                     spec.id == IDC_FILTER_MONTH && MonthListHoldsSeasons(*m_pFilter) ? Seasons : spec.list);
    // All three fills run. FillTimeSteps goes first because FillDataDescriptions reads the time
    // step that it may just have moved.
    BOOL moved = FillTimeSteps();
    moved |= FillPeriodFilters();
    moved |= FillDataDescriptions();
    if (moved)
        UpdateData(FALSE);
}

BOOL CHourlyFilterDlg::FillTimeSteps()
{
    return FillRange(Control(IDC_FILTER_TIME_STEP), TimeSteps,
                     TimeStepRange(Value(IDC_FILTER_DISPLAY_PERIOD)), Value(IDC_FILTER_TIME_STEP));
}

BOOL CHourlyFilterDlg::FillPeriodFilters()
{
    return FillRange(Control(IDC_FILTER_PERIOD_FILTER), PeriodFilters,
                     PeriodFilterRange(Value(IDC_FILTER_DISPLAY_PERIOD)), Value(IDC_FILTER_PERIOD_FILTER));
}

BOOL CHourlyFilterDlg::FillDataDescriptions()
{
    return FillRange(Control(IDC_FILTER_DATA_DESCRIPTION), DataDescriptions,
                     DataDescriptionRange(Value(IDC_FILTER_DISPLAY_PERIOD), Value(IDC_FILTER_TIME_STEP)),
                     Value(IDC_FILTER_DATA_DESCRIPTION));
}

void CHourlyFilterDlg::OnSelectionChange(UINT id)
{
    // Every control is read first; when one fails validation nothing is refilled and the lists
    // keep their entries.
    if (!UpdateData(TRUE))
        return;
    // A period change moves all three ranges, in the same order as FillAllLists, and a step change
    // moves only the descriptions; a description change refills nothing and only reaches the
    // visibility rules.
    if (id == IDC_FILTER_DISPLAY_PERIOD) {
        FillTimeSteps();
        FillPeriodFilters();
        FillDataDescriptions();
    } else if (id == IDC_FILTER_TIME_STEP) {
        FillDataDescriptions();
    }
    // A refilled list shows its value again, moved into its range or not.
    UpdateData(FALSE);
    ApplyVisibility();
}

void CHourlyFilterDlg::OnDisplayPeriodChange()
{
    OnSelectionChange(IDC_FILTER_DISPLAY_PERIOD);
}

void CHourlyFilterDlg::OnTimeStepChange()
{
    OnSelectionChange(IDC_FILTER_TIME_STEP);
}

void CHourlyFilterDlg::OnDataDescriptionChange()
{
    OnSelectionChange(IDC_FILTER_DATA_DESCRIPTION);
}

void CHourlyFilterDlg::OnUserDefinedClicked()
{
    ApplyVisibility();
}

void CHourlyFilterDlg::ApplyVisibility()
{
    // The values come from the last exchange, but the check box is read from its control, because
    // OnUserDefinedClicked calls no UpdateData.
    const int period = Value(IDC_FILTER_DISPLAY_PERIOD);
    const int step = Value(IDC_FILTER_TIME_STEP);
    const bool year = period == hourlux::PeriodYear;
    const bool userDefined = IsDlgButtonChecked(IDC_FILTER_USER_DEFINED) != 0;
    const bool hourly = step == hourlux::StepHourly;
    // Shows and enables, or hides and disables, each control whose id lies from first to last
    // inclusive, skipping ids that have no control.
    auto show = [this](UINT first, UINT last, bool shown) {
        for (UINT id = first; id <= last; ++id)
            if (CWnd* control = Control(id)) {
                control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
                control->EnableWindow(shown);
            }
    };
    show(IDC_FILTER_WEEK_START, IDC_FILTER_WEEK_START, period == hourlux::PeriodWeek);
    show(IDC_FILTER_USER_DEFINED, IDC_FILTER_USER_DEFINED, !year);
    // 605 to 607 are the user-defined month, day and hour; 608 to 624 are the period filter with
    // its days, hours and start and end rows. A Year shows neither set.
    show(IDC_FILTER_MONTH, IDC_FILTER_HOUR, !year && userDefined);
    show(IDC_FILTER_PERIOD_FILTER, IDC_FILTER_RANGE_END_HOUR, !year && !userDefined);
    // An hourly step hides 625 to 646; a description that condenses over the step's own period
    // hides only 636 to 646.
    show(IDC_FILTER_DATA_DESCRIPTION, IDC_FILTER_DESCRIPTION_END_HOUR, !hourly);
    show(IDC_FILTER_DESCRIPTION_FILTER, IDC_FILTER_DESCRIPTION_FILTER_END_HOUR,
         !hourly && !CondensesOverStep(step, Value(IDC_FILTER_DATA_DESCRIPTION)));
    // The captions come and go with their controls.
    Invalidate();
}

BOOL CHourlyFilterDlg::CheckSeasons()
{
    // Indexed by description - 17, so description 18 reads "Seasonal Minimum".
    static const char* const seasonalDescriptions[] = {"Peak", "Minimum", "Sum", "Average"};
    const int periodFilter = Value(IDC_FILTER_PERIOD_FILTER);
    const int description = Value(IDC_FILTER_DATA_DESCRIPTION);
    CString reason;
    // Only the first matching reason is shown, tested in the order period, step, period filter,
    // description, so the message names one setting even when several are seasonal.
    if (Value(IDC_FILTER_DISPLAY_PERIOD) == hourlux::PeriodSeason)
        reason = "Display Period = Season";
    else if (Value(IDC_FILTER_TIME_STEP) == hourlux::StepSeasonal)
        reason = "Time Step = Seasonal";
    else if (periodFilter == 8 || periodFilter == 9)
        reason = CString("Display Period Filter = ") + PeriodFilters[periodFilter];
    else if (description >= 17 && description <= 20)
        reason = CString("Data Description = Seasonal ") + seasonalDescriptions[description - 17];
    if (reason.IsEmpty())
        return TRUE;
    reason += "\nSeasons Not Yet Implemented,\nReset Data To a Non-Season Related Value.";
    ::MessageBox(m_hWnd, reason, "Filter Data Error", MB_ICONSTOP | MB_OK);
    return FALSE;
}

void CHourlyFilterDlg::OnOK()
{
    // The record is written only after every control has been read and the season check has
    // passed; Cancel never writes it.
    if (!UpdateData(TRUE) || !CheckSeasons())
        return;
    TransferFilter(FALSE);
    EndDialog(IDOK);
}

void CHourlyFilterDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CHourlyFilterDlg::OnSaveFilter()
{
    // The same checks as OK run before the name is asked for.
    if (!UpdateData(TRUE) || !CheckSeasons())
        return;
    CSaveFilterDlg save(this);
    if (save.DoModal() != IDOK)
        return;
    // The record takes the dialog's values before the file is written, and it keeps them even if
    // the dialog is then cancelled.
    TransferFilter(FALSE);
    try {
        LoadSaveFilterFile(*m_pFilter, save.m_strName, FALSE);
    } catch (CException* e) {
        // Reported as a save failure; the exception, caught by pointer, is deleted after its
        // message.
        ReportFilterFileError(e, TRUE);
        e->Delete();
    }
}

void CHourlyFilterDlg::OnDefault()
{
    // Overwrites the record at once, not only the dialog.
    SetDefaultFilter(*m_pFilter);
    TransferFilter(TRUE);
    UpdateData(FALSE);
    // Refilled because the Month list follows the record's period and the ranged lists follow the
    // default period and step.
    FillAllLists();
    // The refilled lists show the defaults.
    UpdateData(FALSE);
    ApplyVisibility();
}

void CHourlyFilterDlg::OnSaveFilterCommand()
{
    OnSaveFilter();
}

void CHourlyFilterDlg::OnDefaultCommand()
{
    OnDefault();
}

void CHourlyFilterDlg::OnTopicHelp()
{
    ShowHelpTopic(IDD_HOURLY_FILTER);
}

void CHourlyFilterDlg::OnPaint()
{
    // The caption font and transparent background hold for the whole paint, and the old font comes
    // back when painting goes out of scope.
    CPaintDC dc(this);
    CaptionPainting painting(dc);
    CFont* font = GetSharedFont(CaptionFont);

    CRect client;
    GetClientRect(&client);
    CFont* heading = GetSharedFont(HeadingFont);
    // Each rule is a line from 10 pixels inside the left edge to 25 inside the right, at its
    // text-unit height, with its heading 3 pixels below it.
    for (auto [top, text] : {std::pair{PeriodRuleTop, "Display Period Definition"},
                             std::pair{DescriptionRuleTop, "Description of Data To Be Displayed"}}) {
        const int y = TextUnitsY(top);
        // The pen is put back right after the line is drawn.
        CPen* oldPen = dc.SelectObject(SharedPens[3]);
        dc.MoveTo(client.left + 10, y);
        dc.LineTo(client.right - 25, y);
        dc.SelectObject(oldPen);
        // The heading font is selected for the heading only; the caption font is selected again
        // for the captions that follow.
        if (heading)
            dc.SelectObject(heading);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.TextOut(client.left + 10, y + 3, text);
        if (font)
            dc.SelectObject(font);
    }

    PaintEditCaption(dc, m_description,
                     TextUnitRect(DescriptionLeft, DescriptionTop, DescriptionWidth, DescriptionHeight));
    // Only visible controls get captions, which is why ApplyVisibility invalidates the dialog;
    // check boxes draw their own text, so only edits and lists are handled.
    for (const FilterControlSpec& spec : FilterControlSpecs()) {
        CWnd* control = Control(spec.id);
        if (!control || !control->IsWindowVisible())
            continue;
        if (spec.kind == ControlKind::Edit) {
            PaintEditCaption(dc, *static_cast<CZREdit*>(control),
                             TextUnitRect(spec.left, spec.top, spec.width, spec.height));
        } else if (spec.kind == ControlKind::List) {
            auto* list = static_cast<CZRComboBox*>(control);
            dc.SetTextAlign(TA_RIGHT | TA_TOP);
            // A list caption ends 4 units left of its LabelX and sits 3 units lower, where an
            // edit's uses 6 and 1.
            dc.TextOut(list->LabelX - TextUnitsX(4), list->LabelY + TextUnitsY(3), list->Label);
        }
    }
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // Row labels, left-aligned 105 units left of each range month list, drawn only while that list
    // is visible.
    for (auto [id, text] : {std::pair{IDC_FILTER_RANGE_START_MONTH, "Starting:"},
                            std::pair{IDC_FILTER_RANGE_END_MONTH, "Ending:"}}) {
        auto* month = static_cast<CZRComboBox*>(Control(id));
        if (month && month->IsWindowVisible())
            dc.TextOut(month->LabelX - TextUnitsX(105), month->LabelY + TextUnitsY(3), text);
    }
}

// ---- Save Filter Data ----

BEGIN_MESSAGE_MAP(CSaveFilterDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CSaveFilterDlg::CSaveFilterDlg(CWnd* parent) : CDialog(IDD_SAVE_FILTER, parent) {}

BOOL CSaveFilterDlg::OnInitDialog()
{
    // Emptied so the edit starts blank whatever the member held.
    m_strName.Empty();
    // Made before CDialog::OnInitDialog, whose UpdateData(FALSE) needs the control to exist.
    m_nameEdit.Create(NameLeft, NameTop, NameLeft + NameWidth, NameTop + NameHeight, this,
                      IDC_FILTER_FILE_NAME, CaptionFont, 0, "Filter File Name:");
    CDialog::OnInitDialog();
    CenterWindow();
    m_nameEdit.SetFocus();
    // FALSE because focus has already been set to the name edit.
    return FALSE;
}

void CSaveFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILTER_FILE_NAME, m_strName);
    // A name longer than 8 characters fails the exchange before CheckFilterName runs.
    DDV_MaxChars(pDX, m_strName, 8);
}

void CSaveFilterDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A faulty name keeps the dialog open after its message; only None closes it with IDOK.
    switch (CheckFilterName(m_strName)) {
    case FilterNameFault::BadCharacter:
        ::MessageBox(m_hWnd, "Filename cannot contain ' ',\n'.' or '\\'.", "Invalid Filename",
                     MB_ICONSTOP | MB_OK);
        return;
    case FilterNameFault::Empty:
        ::MessageBox(m_hWnd, "Filename must contain at\nleast one character.", "Invalid Filename",
                     MB_ICONSTOP | MB_OK);
        return;
    case FilterNameFault::None:
        break;
    }
    EndDialog(IDOK);
}

void CSaveFilterDlg::OnPaint()
{
    CPaintDC dc(this);
    CaptionPainting painting(dc);
    PaintEditCaption(dc, m_nameEdit, TextUnitRect(NameLeft, NameTop, NameWidth, NameHeight));
}

// ---- Filter names and filter-file errors ----

FilterNameFault CheckFilterName(const CString& name)
{
    // Emptiness is tested before any character, so an empty name always reports Empty.
    if (name.IsEmpty())
        return FilterNameFault::Empty;
    for (int i = 0; i < name.GetLength(); ++i) {
        // Cast to unsigned so that bytes from 0x80 up compare as large values and pass, instead of
        // going negative and failing the c < 0x20 test; "a.b", for example, fails at the point.
        const auto c = static_cast<unsigned char>(name[i]);
        // A blank, a point or a separator would leave the name or the
        // folder; a drive letter's colon too; control characters are no
        // part of a file name.
        if (c == ' ' || c == '.' || c == '\\' || c == '/' || c == ':' || c < 0x20 || c == 0x7F)
            return FilterNameFault::BadCharacter;
    }
    return FilterNameFault::None;
}

void ReportFilterFileError(CException* e, BOOL saving)
{
    // Starts as the generic read or write message; the cases below narrow it.
    UINT prompt = saving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
    CString path;
    // Only file exceptions and CZRException give a file name; any other exception shows the
    // generic message with an empty path.
    if (auto* fault = dynamic_cast<CFileException*>(e)) {
        path = fault->m_strFileName;
        switch (fault->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            prompt = AFX_IDP_FAILED_INVALID_PATH;
            break;
        case CFileException::accessDenied:
            prompt = saving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
            break;
        case CFileException::diskFull:
            prompt = AFX_IDP_FAILED_DISK_FULL;
            break;
        // Running out of data while reading means a malformed file; while writing, the write
        // message stays.
        case CFileException::endOfFile:
            if (!saving)
                prompt = AFX_IDP_FAILED_INVALID_FORMAT;
            break;
        default:
            break;
        }
    } else if (auto* malformed = dynamic_cast<lumira::CZRException*>(e)) {
        path = malformed->m_strFileName;
        prompt = AFX_IDP_FAILED_INVALID_FORMAT;
    }
    CString text;
    // The path replaces %1 in the chosen prompt.
    AfxFormatString1(text, prompt, path);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}
