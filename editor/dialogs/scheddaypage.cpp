/*
 * Builds and runs the day-schedule page of the schedule editor, along with helpers that the other
 * schedule pages share: sheet sizing, data-bound combos and edits, keyword tables by day type, and
 * the value scale. CreateScreenControls reads the current day schedule's TYPE and always makes
 * three combos. It then makes either the profile controls (24 hour edits, draggable hour bars and,
 * for flag types, flag boxes) or the ten reset edits. Hour values can be changed by dragging a
 * bar, double-clicking the plot or ticking a flag box. Each of these goes through StoreHourValue,
 * which writes the value, commits the edit and then runs RefreshHours. RefreshColumn rescales the
 * whole plot when a value rises above the scale top. Changing any of the three combos destroys
 * every control and rebuilds the page; m_nBuild must be set to 1 before CreateScreenControls will
 * build.
 */
#include "dialogs/scheddaypage.h"
#include "dialogs/schededitor.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "base/messages.h"
#include "base/waitcursor.h"
#include "dialogs/dialogservices.h"
#include "screens/controlbinding.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/vynindex.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The hour bar is a bare child window. It only reports clicks to the page, which does all the
// dragging and drawing.
IMPLEMENT_DYNAMIC(CKAPHourWnd, CWnd)
IMPLEMENT_DYNAMIC(CSchDayTabDlgPage, CSchedulePage)

BEGIN_MESSAGE_MAP(CKAPHourWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSchDayTabDlgPage, CSchedulePage)
ON_WM_PAINT()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_REBUILDSCREEN, IgnoreRebuildScreen)
ON_COMMAND(HourBarCommand, OnHourBarCommand)
END_MESSAGE_MAP()

namespace {

// Control ids. The hour edits, hour bars and flag boxes each use 24 consecutive ids from their
// first id. OnStoreValue and GetDlgItem rely on these ranges to turn an id back into an hour.
constexpr int16_t DayComboId = 31538;
constexpr int16_t NameComboId = 31539;
constexpr int16_t TypeComboId = 31540;
constexpr int16_t FirstResetEditId = 31541;
constexpr int16_t FirstHourEditId = 31570;
constexpr int16_t FirstHourBarId = 31594;
constexpr int16_t FirstFlagBoxId = 31000;
// These two values are passed as the controls' binding target. ProfileTarget is used for profile
// day types and ResetTarget for every other type.
constexpr int16_t ProfileTarget = 31536;
constexpr int16_t ResetTarget = 31537;
// The item height passed to every combo's Create.
constexpr int16_t ComboItemHeight = 21;

// The grey used for the upright "Flag Value" text drawn inside flagged columns.
constexpr COLORREF FlagTextGrey = RGB(192, 192, 192);

// Adding a half and truncating, as every pixel position here is rounded.
const char* const ProfileKeywordNames[] = {"TYPE", "VALUES", "SCALE", "BIAS"};
// Keyword names for reset day types (11 and 12). ResolveDayScheduleKeywords fills its table in
// this order, so a ResetEdit's position indexes into this list.
const char* const ResetKeywordNames[] = {"TYPE",       "OUTSIDE-HI", "OUTSIDE-LO",  "SUPPLY-HI",
                                         "SUPPLY-LO",  "DAY-HOURS",  "OUTSIDE-HI2", "OUTSIDE-LO2",
                                         "SUPPLY-HI2", "SUPPLY-LO2"};
// Indexes into a resolved keyword table. TYPE comes first in both name lists, and VALUES comes
// second in the profile list.
constexpr int TypePosition = 0;
constexpr int ValuesPosition = 1;

// The reset edits: control id, keyword position, element, column (0
// primary, 1 alternate), row, and the status text by TYPE (11, 12).
struct ResetEdit {
    int16_t id;
    int position;
    int16_t element;
    int column;
    int row;
    const char* status11;
    const char* status12;
};
// Position 5 (DAY-HOURS) supplies both hour edits, element 0 for the first hour and element 1 for
// the last. Positions 6-9 are the alternate copies of 1-4. Row 3 holds the low supply values and
// row 4 the high ones.
constexpr ResetEdit ResetEdits[] = {
    {31545, 5, 0, 0, 0, "Enter the first primary reset hour", nullptr},
    {31546, 5, 1, 0, 0, "Enter the last primary reset hour", nullptr},
    {31541, 1, 0, 0, 1, "Enter the outside drybulb temp high", nullptr},
    {31547, 6, 0, 1, 1, "Enter the outside drybulb temp high", nullptr},
    {31542, 2, 0, 0, 2, "Enter the outside drybulb temp low", nullptr},
    {31548, 7, 0, 1, 2, "Enter the outside drybulb temp low", nullptr},
    {31544, 4, 0, 0, 3, "Enter the supply leaving temp low", "Enter the supply capacity ratio low"},
    {31550, 9, 0, 1, 3, "Enter the supply leaving temp low", "Enter the supply capacity ratio low"},
    {31543, 3, 0, 0, 4, "Enter the supply leaving temp high", "Enter the supply capacity ratio high"},
    {31549, 8, 0, 1, 4, "Enter the supply leaving temp high", "Enter the supply capacity ratio high"},
};
// The reset rows' origin and pitch, and the edits' width, in design units.
constexpr int ResetOriginX = 220;
// Every reset layout value is in design units and is converted through ScaleX or ScaleY. For
// example, row 2's top is ScaleY(93 + 2 * 25) = ScaleY(143).
constexpr int ResetOriginY = 93;
constexpr int ResetRowPitch = 25;
constexpr int ResetEditWidth = 50;

// The primary column's edits start at the reset origin, the last hour's
// beside the first hour's; the alternate column's at half the sheet width.
int ResetEditLeft(const ResetEdit& e)
{
    // Alternate edits need no row offset: every alternate edit lines up at the sheet's horizontal
    // middle.
    if (e.column)
        return ScheduleSheetSize().cx / 2;
    int left = ScaleX(ResetOriginX);
    // The last-hour edit sits one edit width plus 60 units to the right: ScaleX(220) +
    // ScaleX(110).
    return e.row == 0 && e.element == 1 ? left + ScaleX(ResetEditWidth + 60) : left;
}

// Built once, on first use. Resolve is called from GetDayScheduleType before each read.
VynIndex& DayTypeIndex()
{
    static VynIndex index{"DAY-SCHEDULE", "TYPE", 1};
    return index;
}

void WriteRight(CDC& dc, int x, int y, const CString& text)
{
    // TextOut then draws with its end at x.
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(x, y, text, text.GetLength());
    // Left/top alignment is restored because the callers draw other text with plain TextOut, which
    // assumes it.
    dc.SetTextAlign(TA_LEFT | TA_TOP);
}

// The label left of the control, ending before the value-source strip and
// centred on its first line.
void WriteLabelLeftOf(CDC& dc, CWnd* page, CWnd* control, const char* text)
{
    // A control that is missing or not yet created gets no label, so painting before the controls
    // exist is harmless.
    if (!control || !control->m_hWnd)
        return;
    CRect place;
    control->GetWindowRect(&place);
    page->ScreenToClient(&place);
    // The text ends 10 units left of the control and sits 3 pixels below its top.
    WriteRight(dc, place.left - ScaleX(10), place.top + 3, text);
}

} // namespace

CSize ScheduleSheetSize()
{
    // The sheet is the full screen width less 40 scaled units, by the usable height less 80.
    // Pages, combo lists and the reset columns are all sized from it.
    return CSize(FullScreenWidth - RoundToPixels(40 * ScreenSizeFactorX),
                 UsableScreenHeight - RoundToPixels(80 * ScreenSizeFactorY));
}

CKAPComboBox* MakeScheduleCombo(CWnd* page, int16_t id, const CRect& place, int16_t command, int16_t keyword,
                                const DayScheduleKeyword* k, int16_t target, const char* status,
                                int16_t scaleFlag)
{
    // If Create fails, the box is deleted here and null is returned. Callers that keep the pointer
    // must allow for null.
    auto* box = new CKAPComboBox;
    BindingRecord binding{.command = command,
                          .keyword = keyword,
                          .dataType = k ? k->dataType : int16_t{0},
                          .symbolType = k ? k->symbolType : int16_t{0},
                          .elementCount = k ? k->elements : int16_t{1},
                          .controlType = ControlTypeCombo,
                          .fontFlags = FontNormal,
                          .target = target,
                          .prompt = status,
                          .deleteFlag = 1,
                          .scaleFlag = scaleFlag};
    // The name keyword is bound with element -1. Other keywords use the keyword's own element, or
    // 0 when no keyword record is given. With no record, the data and symbol types are 0 and the
    // element count is 1.
    SetBindingElement(binding, keyword == ComponentNameKeyword ? -1 : k ? k->element : int16_t{0});
    if (!box->Create(0, place, page, id, binding, ComboItemHeight,
                     static_cast<int16_t>(ScheduleSheetSize().cx), 1)) {
        delete box;
        return nullptr;
    }
    // The list is filled and the current value shown right away, so the combo is correct before
    // the first refresh.
    box->FillList();
    box->OnRefreshValue();
    return box;
}

void SizeToScheduleSheet(CWnd* page)
{
    CSize size = ScheduleSheetSize();
    page->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

IMPLEMENT_DYNAMIC(CSchedulePage, CKAPTabDlgPage)

BEGIN_MESSAGE_MAP(CSchedulePage, CKAPTabDlgPage)
ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL CSchedulePage::OnInitDialog()
{
    // Controls are built before the base handler runs, so the dialog initialises with them already
    // present.
    if (m_nBuild)
        CreateScreenControls();
    return CPropertyPage::OnInitDialog();
}

int CSchedulePage::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CKAPTabDlgPage::OnCreate(createStruct) == -1)
        return -1;
    // Every schedule page is resized to the sheet size as soon as its window exists, and it keeps
    // its position.
    SizeToScheduleSheet(this);
    return 0;
}

void PaintSchedulePageHeader(CDC& dc, CWnd* page, CWnd* activeCombo, const char* label)
{
    CRect client;
    page->GetClientRect(&client);
    // The white fill is only needed when the page does not use the default dialog colour, which is
    // already painted.
    if (!DefaultDialogBackground)
        dc.FillRect(&client, &SharedDrawing->whiteBrush);
    dc.SetBkMode(TRANSPARENT);
    WriteLabelLeftOf(dc, page, activeCombo, label);
    CPen line(PS_SOLID, 2, RGB(0, 0, 0));
    // A two-pixel black rule 40 units down separates the header combos from the page body.
    DrawLine(&dc, &line, ScaleX(10), ScaleY(40), ScheduleSheetSize().cx - ScaleX(10), ScaleY(40));
}

CKAPEdit* MakeScheduleEdit(CWnd* page, int16_t id, const CRect& place, int16_t command,
                           const DayScheduleKeyword& k, int16_t element, int16_t precision,
                           const char* status, DWORD alignment)
{
    auto* edit = new CKAPEdit;
    BindingRecord binding{.command = command,
                          .keyword = k.keyword,
                          .dataType = k.dataType,
                          .symbolType = k.symbolType,
                          .elementCount = k.elements,
                          .controlType = ControlTypeEdit,
                          .fontFlags = FontNormal,
                          .precisionOrLimit = precision,
                          .prompt = status,
                          .deleteFlag = 1};
    SetBindingElement(binding, element);
    // The caller's alignment flag (ES_CENTER or ES_RIGHT) is added to the fixed styles. On failure
    // the edit is deleted and null is returned.
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | alignment, place, page, id, binding)) {
        delete edit;
        return nullptr;
    }
    return edit;
}

int32_t GetDayScheduleType(int32_t typeValue, int32_t reference)
{
    // Any non-negative type is taken as already known. Only a negative value makes the function
    // read the stored TYPE.
    if (typeValue >= 0)
        return typeValue;
    VynIndex& type = DayTypeIndex();
    if (!type.Resolve())
        return -1;
    LONG symbol = 0;
    // The TYPE is read as a symbol and then converted to its value. If the index cannot be
    // resolved or the read fails, the result is -1, and every Is...DayType test treats -1 as
    // false.
    if (VYNRETRIEVEDATA(type.command, type.keyword, &symbol, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2) <= 0)
        return -1;
    return VYNSYMBOLINDEXTOVALUE(symbol);
}

BOOL IsProfileDayType(int32_t typeValue, int32_t reference)
{
    int32_t type = GetDayScheduleType(typeValue, reference);
    // Profile types are 1 to 10; types 7, 8 and 10 are the subset that also shows flag boxes.
    return type >= 1 && type <= 10;
}

BOOL IsFlagDayType(int32_t typeValue, int32_t reference)
{
    int32_t type = GetDayScheduleType(typeValue, reference);
    return type == 7 || type == 8 || type == 10;
}

BOOL IsResetDayType(int32_t typeValue, int32_t reference)
{
    int32_t type = GetDayScheduleType(typeValue, reference);
    return type == 11 || type == 12;
}

DayScheduleKeywords ResolveDayScheduleKeywords(int32_t typeValue)
{
    DayScheduleKeywords table;
    const char* const* names = nullptr;
    int count = 0;
    // Only profile types (1-10) and reset types (11, 12) have a keyword list; any other type
    // returns an unresolved table.
    if (typeValue >= 1 && typeValue <= 10) {
        names = ProfileKeywordNames;
        count = static_cast<int>(std::size(ProfileKeywordNames));
    } else if (typeValue == 11 || typeValue == 12) {
        names = ResetKeywordNames;
        count = static_cast<int>(std::size(ResetKeywordNames));
    } else {
        return table;
    }
    for (int i = 0; i < count; ++i) {
        VynInfo info;
        info.commandName = "DAY-SCHEDULE";
        info.keywordName = names[i];
        // If any keyword fails to resolve, the whole table is discarded. A table marked resolved
        // therefore has every one of its slots filled.
        if (!GETVYNINFO(&info, static_cast<SHORT>(typeValue)) || info.command <= 0 || info.keyword <= 0)
            return DayScheduleKeywords{};
        table.command = info.command;
        table.keywords[i] = {info.keyword, info.dataType, info.elements, info.symbolType, info.units};
    }
    table.resolved = 1;
    return table;
}

DayScale ComputeDayScale(float largest)
{
    float factor = 1.0f;
    float x = largest;
    // Values above 10 are divided by a whole-number factor (largest / 10, truncated) so the steps
    // can be picked in a small range. For example, largest 37.5 gives factor 3 and x 12.5.
    if (x > 10) {
        factor = static_cast<float>(static_cast<int>(x) / 10);
        x /= factor;
    }
    // The ceiling: a top below the value would draw its column above the
    // graph.
    DayScale scale;
    scale.top = std::ceil(x);
    // Any top of 1 or less becomes 1, so an all-zero or all-negative profile still gets a drawable
    // scale. CreateProfileControls passes -1 when nothing is larger.
    if (scale.top <= 1)
        scale = {1, 0.05f, 0.1f, 0.25f};
    else if (scale.top <= 3)
        scale = {scale.top, 0.05f, 0.25f, 0.5f};
    else if (scale.top <= 6)
        scale = {scale.top, 0.25f, 0.5f, 1.0f};
    else
        scale = {scale.top, 0.25f, 1.0f, 2.0f};
    // Continuing the example, top ceil(12.5) = 13 picks the last row of steps, and multiplying by
    // 3 gives a top of 39.
    if (factor > 1) {
        scale.top *= factor;
        scale.tick *= factor;
        scale.label *= factor;
        scale.grid *= factor;
    }
    return scale;
}

CString DayHourLabel(int hour)
{
    CString label;
    // Labels are given only at the right edge of hours 2, 5, 8, 11, 14, 17 and 20, which are the
    // 3, 6, 9 and 12 o'clock boundaries. For example, hour 2 gives "3 am", hour 11 gives "Noon"
    // and hour 14 gives "3 pm".
    if (hour <= 0 || hour >= 23 || (hour + 1) % 3 != 0)
        return label;
    if (hour == 11)
        label = "Noon";
    else if (hour < 11)
        label.Format("%d am", hour + 1);
    else
        label.Format("%d pm", hour - 11);
    return label;
}

CString DragValueText(float value)
{
    CString text;
    // Values of 1 or more are shown with one decimal, for example 2.35 → "2.4".
    if (value >= 1) {
        text.Format("%.1f", value);
        return text;
    }
    text.Format("%.2f", value);
    // Values below 1 keep two decimals and drop the leading zero to fit the narrow edit: 0.25 →
    // "0.25" → ".25".
    return text.Right(3);
}

// The hour bar

BOOL CKAPHourWnd::Create(const RECT& rect, CWnd* parent, UINT id, int16_t autoDelete)
{
    // Registered again when the class library has been restarted; the same
    // class otherwise.
    LPCSTR windowClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                             ::LoadCursor(HINSTANCE(), IDC_SIZENS), HBRUSH(), HICON());
    // If this is set, PostNcDestroy deletes the bar along with its window. The page creates every
    // bar with it set.
    m_nAutoDelete = autoDelete;
    // The vertical-resize cursor was set in the class registration, so the bar looks draggable.
    return CWnd::Create(windowClass, "", WS_CHILD | WS_VISIBLE | 0x20, rect, parent, id);
}

void CKAPHourWnd::OnLButtonDown(UINT, CPoint)
{
    // The bar itself does not drag. It sends HourBarCommand to the page, which works out the hour
    // from the cursor position and runs the drag loop.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, HourBarCommand, 0);
}

void CKAPHourWnd::OnPaint()
{
    // The page draws the column under the bar; the bar itself shows nothing.
    CPaintDC dc(this);
}

void CKAPHourWnd::PostNcDestroy()
{
    // Bars made with new in CreateProfileControls are freed here; none are deleted anywhere else.
    if (m_nAutoDelete)
        delete this;
}

// The page

CSchDayTabDlgPage::CSchDayTabDlgPage(CPropertySheet* sheet, int16_t start)
    : CSchedulePage(ProfileTarget, 0, "Day Schedule", sheet, start)
{
}

BOOL CSchDayTabDlgPage::OnInitDialog()
{
    // The first build happens here. When nothing needs building, the page refreshes its hours from
    // the stored data instead.
    if (m_nBuild)
        CreateScreenControls();
    else
        OnRefreshAll(0, 0);
    return CPropertyPage::OnInitDialog();
}

void CSchDayTabDlgPage::PostNcDestroy()
{
    // The sheet owns its pages; one that is not modal deletes them with
    // itself.
    CPropertyPage::PostNcDestroy();
}

// Each edge is rounded from the float width times the hour, so rounding errors do not build up
// over 24 columns. For example, width 30.4 gives hour 2 the span from round(60.8) = 61 to
// round(91.2) = 91, offset by m_nLeft.
int CSchDayTabDlgPage::ColumnLeft(int hour) const
{
    return RoundToPixels(hour * m_fColumnWidth) + m_nLeft;
}

int CSchDayTabDlgPage::ColumnRight(int hour) const
{
    return RoundToPixels((hour + 1.0) * m_fColumnWidth) + m_nLeft;
}

BOOL CSchDayTabDlgPage::CreateScreenControls()
{
    // A page without its window yet builds when its window is made.
    if (!m_nBuild || !m_hWnd)
        return FALSE;
    // The type-1 (profile) table gives the DAY-SCHEDULE command and a TYPE keyword that can be
    // used whatever the current type is.
    DayScheduleKeywords header = ResolveDayScheduleKeywords(1);
    if (!header.resolved)
        return FALSE;
    WaitCursor wait;
    CMainFrame* frame = GetMainFrame();
    // Components are re-evaluated against the active schedule before its TYPE is read, so the read
    // sees the current schedule.
    if (m_pSheet && frame)
        ReevaluateComponents(m_pSheet, GETACTIVEVYNREFERENCE(header.command), frame);
    m_lType = GetDayScheduleType(-1);
    DayScheduleKeywords keys = ResolveDayScheduleKeywords(m_lType);
    // If the current type has no keyword table, the TYPE combo falls back to the profile table's
    // TYPE keyword, so the combo can still be used to change type.
    const DayScheduleKeywords& typeKeys = keys.resolved ? keys : header;
    m_lTypeSymbol = 0;
    VYNRETRIEVEDATA(header.command, typeKeys.keywords[TypePosition].keyword, &m_lTypeSymbol, -1, 0, -1, 0, -1,
                    -1, -1, -1, 0, 2);
    int16_t target = IsProfileDayType(m_lType) ? ProfileTarget : ResetTarget;
    m_pDayCombo =
        MakeScheduleCombo(this, DayComboId, CRect(250, 10, 500, 230), header.command, ComponentListKeyword,
                          nullptr, target, "Select the Day Schedule you wish to edit.");
    m_pNameCombo =
        MakeScheduleCombo(this, NameComboId, CRect(100, 50, 340, 170), header.command, ComponentNameKeyword,
                          nullptr, target, "Enter the name of the Day Schedule.");
    m_pTypeCombo = MakeScheduleCombo(
        this, TypeComboId, CRect(470, 50, 570, 270), header.command, typeKeys.keywords[TypePosition].keyword,
        &typeKeys.keywords[TypePosition], target, "Select the type of the Day Schedule.");
    // Pointers to reset edits are cleared first, so a page rebuilt with profile controls keeps no
    // stale pointers.
    std::fill(std::begin(m_pResetEdits), std::end(m_pResetEdits), nullptr);
    if (keys.resolved && IsProfileDayType(m_lType))
        CreateProfileControls(keys);
    else if (keys.resolved && IsResetDayType(m_lType))
        CreateResetControls(keys);
    // Clearing the flag stops later OnInitDialog or CreateScreenControls calls from building a
    // second set of controls.
    m_nBuild = 0;
    return TRUE;
}

float CSchDayTabDlgPage::ReadHourValue(int hour) const
{
    // The table is resolved again on every read. If it does not resolve, the hour reads as 0.
    DayScheduleKeywords keys = ResolveDayScheduleKeywords(m_lType);
    float value = 0;
    if (keys.resolved)
        VYNRETRIEVEDATA(keys.command, keys.keywords[ValuesPosition].keyword, &value, -1,
                        static_cast<SHORT>(hour), -1, 0, -1, -1, -1, -1, 0, 2);
    return value;
}

void CSchDayTabDlgPage::ReadValues()
{
    for (int h = 0; h < 24; ++h) {
        m_aValues[h] = ReadHourValue(h);
        // An hour is flagged only when its stored value equals DayFlagValue exactly.
        m_aFlags[h] = m_aValues[h] == DayFlagValue ? 1 : 0;
    }
}

void CSchDayTabDlgPage::SetScale(float largest, BOOL repaint)
{
    m_scale = ComputeDayScale(largest);
    // The plot's pixel height is divided by the top in hundredths. For example, a plot 400 pixels
    // tall with top 4 gives 1 pixel per hundredth. A zero top gives 0, which ValueAtY treats as
    // having no scale.
    m_fPixelsPerHundredth = m_scale.top != 0 ? (m_nBottom - m_nTop) / (m_scale.top * 100) : 0;
    if (!repaint)
        return;
    Invalidate();
    // After a rescale the values are read again and every unflagged bar is moved to its new
    // height. Flagged bars are left where they are.
    ReadValues();
    for (int h = 0; h < 24; ++h)
        if (!m_aFlags[h])
            MoveHourBar(h, m_aValues[h]);
}

void CSchDayTabDlgPage::MoveHourBar(int hour, float value)
{
    CWnd* bar = GetDlgItem(FirstHourBarId + hour);
    if (!bar)
        return;
    int x = ColumnLeft(hour) + 2;
    int width = RoundToPixels(m_fColumnWidth) - 4;
    // The bar is six scaled units tall and centred on the value's height, three units above and
    // three below.
    int y = m_nBottom - static_cast<int>(value * m_fPixelsPerHundredth * 100) -
            RoundToPixels(3 * ScreenSizeFactorY);
    bar->MoveWindow(x, y, width, RoundToPixels(6 * ScreenSizeFactorY));
}

void CSchDayTabDlgPage::CreateProfileControls(const DayScheduleKeywords& keys)
{
    CSize sheet = ScheduleSheetSize();
    m_bHasFlags = static_cast<int16_t>(IsFlagDayType(m_lType));
    // More space is kept below the plot when the flag row is needed.
    int reserve = m_bHasFlags ? 75 : 55;
    m_nLeft = ScaleX(45);
    m_nRight = sheet.cx - RoundToPixels(sheet.cx * 0.018);
    m_nBottom = sheet.cy - ScaleY(reserve);
    m_nTop = ScaleY(85);
    // The plot width is divided evenly into 24 hour columns. Every hit test and draw uses this
    // width.
    m_fColumnWidth = static_cast<float>((m_nRight - m_nLeft) / 24.0);
    ReadValues();
    // The largest value sets the scale. Starting at -1 means an all-zero or negative profile falls
    // back to a top of 1.
    float largest = -1.0f;
    for (float value : m_aValues)
        largest = std::max(largest, value);
    SetScale(largest, FALSE);
    const DayScheduleKeyword& values = keys.keywords[ValuesPosition];
    // The hour edits take the 23 units just below the plot, and the flag row takes the 23 units
    // after a further gap.
    int editBottom = m_nBottom + 1 + ScaleY(23);
    int flagTop = editBottom + ScaleY(23);
    m_nFlagRowBottom = flagTop + ScaleY(23);
    for (int h = 0; h < 24; ++h) {
        int x0 = ColumnLeft(h), x1 = ColumnRight(h);
        MakeScheduleEdit(this, static_cast<int16_t>(FirstHourEditId + h),
                         CRect(x0, m_nBottom + 1, x1 + 2, editBottom), keys.command, values,
                         static_cast<int16_t>(h), 2, "", ES_CENTER);
        auto* bar = new CKAPHourWnd;
        int barHeight = RoundToPixels(6 * ScreenSizeFactorY);
        CRect barPlace(x0 + 2, m_nBottom - RoundToPixels(3 * ScreenSizeFactorY), x1 - 2,
                       m_nBottom - RoundToPixels(3 * ScreenSizeFactorY) + barHeight);
        // A bar that fails to create is deleted at once. Flagged hours keep their bar at the
        // baseline.
        if (!bar->Create(barPlace, this, FirstHourBarId + h, 1))
            delete bar;
        else if (!m_aFlags[h])
            MoveHourBar(h, m_aValues[h]);
        if (m_bHasFlags) {
            auto* box = new CKAPButton;
            // Each flag box is moved 35% of a column to the right, so the checkbox square sits
            // roughly under its column's centre.
            int shift = RoundToPixels(0.35 * m_fColumnWidth);
            BindingRecord flag{
                .command = 0,
                .keyword = 0,
                .controlType = ControlTypeCheckBox,
                .fontFlags = FontNormal,
                .prompt = "Select the Flag checkbox to set this hour's profile value to the flag value.",
                .deleteFlag = 1};
            // The flag box has command 0 and keyword 0. Its value is written by OnStoreValue
            // through StoreHourValue and is not bound to data.
            if (!box->Create(" ", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                             CRect(x0 + shift, flagTop, x1 + shift - 1, m_nFlagRowBottom), this,
                             FirstFlagBoxId + h, flag))
                delete box;
            else
                box->SetCheck(m_aFlags[h]);
        }
    }
}

void CSchDayTabDlgPage::CreateResetControls(const DayScheduleKeywords& keys)
{
    for (const ResetEdit& e : ResetEdits) {
        const DayScheduleKeyword& k = keys.keywords[e.position];
        int left = ResetEditLeft(e);
        int top = ScaleY(ResetOriginY + e.row * ResetRowPitch);
        CKAPEdit* edit = MakeScheduleEdit(
            this, e.id, CRect(left, top, left + ScaleX(ResetEditWidth), top + ScaleY(21)), keys.command, k,
            e.element, 1, m_lType == 12 && e.status12 ? e.status12 : e.status11, ES_RIGHT);
        if (!edit)
            continue;
        // Reset ids 31541–31550 map to slots 0–9. A failed edit leaves its slot null.
        m_pResetEdits[e.id - FirstResetEditId] = edit;
    }
}

float CSchDayTabDlgPage::ValueAtY(int y) const
{
    if (m_fPixelsPerHundredth <= 0)
        return 0;
    // The distance above the baseline is rounded to the nearest hundredth. With 1 pixel per
    // hundredth, y = bottom − 137 gives 137.5, truncated to 137, which is 1.37. Points below the
    // baseline give negative values.
    return static_cast<int>((m_nBottom - y) / m_fPixelsPerHundredth + 0.5f) / 100.0f;
}

void CSchDayTabDlgPage::DrawColumnGrid(CDC& dc, int hour, float above)
{
    int x0 = ColumnLeft(hour), x1 = ColumnRight(hour);
    if (m_scale.grid <= 0)
        return;
    // Grid lines are drawn only above the filled height, so they do not cross the blue fill. The
    // 0.01 margin keeps a line at the top despite float steps adding up.
    for (float v = m_scale.grid; v < m_scale.top + 0.01f; v += m_scale.grid) {
        if (v <= above)
            continue;
        int y = m_nBottom - static_cast<int>(v * m_fPixelsPerHundredth * 100);
        DrawLine(&dc, &SharedDrawing->dottedPen, x0, y, x1, y);
    }
}

void CSchDayTabDlgPage::DrawColumnPart(CDC& dc, int hour, float from, float to)
{
    int x0 = ColumnLeft(hour) + 2, x1 = ColumnRight(hour) - 2;
    int yFrom = m_nBottom - static_cast<int>(from * m_fPixelsPerHundredth * 100);
    int yTo = m_nBottom - static_cast<int>(to * m_fPixelsPerHundredth * 100);
    // During a drag only the difference is redrawn. A rising value fills the band between the old
    // and new heights in blue. A falling value repaints that band in the background colour and
    // puts the grid back above the new height.
    if (to > from) {
        CRect rising(x0, yTo, x1, yFrom);
        dc.FillRect(&rising, &SharedDrawing->blueBrush);
    } else {
        CRect falling(x0, yFrom, x1, yTo);
        dc.FillRect(&falling,
                    DefaultDialogBackground ? &SharedDrawing->buttonFaceBrush : &SharedDrawing->whiteBrush);
        DrawColumnGrid(dc, hour, to);
    }
}

void CSchDayTabDlgPage::PaintProfile(CDC& dc)
{
    DrawLine(&dc, &SharedDrawing->blackPen, m_nLeft, m_nTop, m_nLeft, m_nBottom);
    DrawLine(&dc, &SharedDrawing->blackPen, m_nLeft, m_nBottom, m_nRight, m_nBottom);
    int editBottom = m_nBottom + 1 + ScaleY(23);
    CFont* labelFont = GetStyleFont(FontLabel, 0, 0);
    // Ticks go on the 23 inner column boundaries. Every sixth boundary also gets a dotted line up
    // the plot.
    for (int h = 0; h < 23; ++h) {
        int x = ColumnRight(h) + 2 - 2;
        DrawLine(&dc, &SharedDrawing->blackPen, x, editBottom, x,
                 editBottom + RoundToPixels(4 * ScreenSizeFactorY));
        CString label = DayHourLabel(h);
        if (!label.IsEmpty())
            DrawScreenText(&dc, labelFont, TA_CENTER, RGB(0, 0, 0), x,
                           editBottom + RoundToPixels(6 * ScreenSizeFactorY), label);
        if ((h + 1) % 6 == 0)
            DrawLine(&dc, &SharedDrawing->dottedPen, x, m_nBottom - 1, x, m_nTop);
    }
    if (m_bHasFlags)
        WriteRight(dc, m_nLeft, m_nFlagRowBottom - ScaleY(23) + 3, "Flags:");
    // Label precision depends on the top: whole numbers above 10, one decimal above 6, two
    // decimals otherwise.
    const char* format = m_scale.top > 10 ? "%.0f" : m_scale.top > 6 ? "%.1f" : "%.2f";
    int tickLength = RoundToPixels(3.5 * ScreenSizeFactorX);
    for (float v = 0; m_scale.tick > 0 && v < m_scale.top + 0.01f; v += m_scale.tick) {
        int y = m_nBottom - static_cast<int>(v * m_fPixelsPerHundredth * 100);
        DrawLine(&dc, &SharedDrawing->blackPen, m_nLeft - tickLength, y, m_nLeft, y);
    }
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    for (float v = 0; m_scale.label > 0 && v < m_scale.top + 0.01f; v += m_scale.label) {
        int y = m_nBottom - static_cast<int>(v * m_fPixelsPerHundredth * 100);
        CString text;
        text.Format(format, v);
        WriteRight(dc, m_nLeft - tickLength - 2, y - RoundToPixels(7.5 * ScreenSizeFactorY), text);
    }
    dc.SelectObject(before);
    for (int h = 0; h < 24; ++h) {
        // A flagged hour is drawn at half the top, and other values are clipped into 0..top so no
        // column goes above or below the plot.
        float height = m_aFlags[h] ? m_scale.top / 2 : std::clamp(m_aValues[h], 0.0f, m_scale.top);
        int x0 = ColumnLeft(h), x1 = ColumnRight(h);
        int y = m_nBottom - static_cast<int>(height * m_fPixelsPerHundredth * 100);
        CRect column(x0 + 2, y, x1 - 2, m_nBottom);
        dc.FillRect(&column, &SharedDrawing->blueBrush);
        DrawColumnGrid(dc, h, height);
        if (!m_aFlags[h])
            continue;
        LOGFONT font{};
        font.lfHeight = static_cast<int16_t>(RoundToPixels(0.6 * m_fColumnWidth));
        // The escapement is in tenths of a degree, so 900 turns the text a quarter turn to run
        // upwards.
        font.lfEscapement = 900;
        font.lfOrientation = 900;
        font.lfWeight = 650;
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial Bold");
        CFont upwards;
        upwards.CreateFontIndirect(&font);
        CFont* old = dc.SelectObject(&upwards);
        dc.SetTextColor(FlagTextGrey);
        dc.SetBkMode(TRANSPARENT);
        CString text = "Flag Value";
        CSize extent = dc.GetTextExtent(text, text.GetLength());
        // Upward text extends up from its origin. Starting half its length below the middle of the
        // column centres it vertically.
        dc.TextOut(x0 + RoundToPixels(0.15 * m_fColumnWidth), (y + m_nBottom) / 2 + extent.cx / 2, text,
                   text.GetLength());
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SelectObject(old);
    }
}

void CSchDayTabDlgPage::PaintResetLabels(CDC& dc, const DayScheduleKeywords& keys)
{
    int primary = ResetEditLeft(ResetEdits[0]);
    int alternate = ResetEditLeft(ResetEdits[3]);
    int headTop = ScaleY(ResetOriginY - 19);
    WriteRight(dc, primary + ScaleX(ResetEditWidth), headTop, "Primary Reset Schedule:");
    // The counts given are the lengths of these fixed strings.
    dc.TextOut(alternate, headTop - ScaleY(8), CString("Alternate Reset Schedule:"), 25);
    dc.TextOut(alternate, headTop + ScaleY(6), CString("(Applies to any remaining hours)"), 32);
    // The two supply rows change wording between type 11 (leaving temperatures) and type 12
    // (capacity ratios), as the edit prompts do.
    const char* rows[] = {"Primary Reset Hours:", "Outside Drybulb Temp High:", "Outside Drybulb Temp Low:",
                          m_lType == 11 ? "Supply Leaving Temp Low:" : "Supply Capacity Ratio Low:",
                          m_lType == 11 ? "Supply Leaving Temp High:" : "Supply Capacity Ratio High:"};
    for (int row = 0; row < 5; ++row)
        WriteRight(dc, primary - ScaleX(8), ScaleY(ResetOriginY + row * ResetRowPitch) + 3, rows[row]);
    // Beside each edit: the hours' captions, else the units of its keyword.
    int16_t metric = TESSAROINPUTMETRIC();
    for (const ResetEdit& e : ResetEdits) {
        CString beside;
        if (e.row == 0) {
            beside = e.element == 0 ? "First Hr" : "Last Hr";
        } else if (const CString* units = PXGETUNITSSTRING(keys.keywords[e.position].units, metric)) {
            beside = *units;
        }
        if (!beside.IsEmpty())
            dc.TextOut(ResetEditLeft(e) + ScaleX(ResetEditWidth) + ScaleX(4),
                       ScaleY(ResetOriginY + e.row * ResetRowPitch) + 3, beside, beside.GetLength());
    }
}

void CSchDayTabDlgPage::OnPaint()
{
    CPaintDC dc(this);
    // Nothing is painted until the controls exist, because label positions come from them.
    if (!m_pDayCombo || !::IsWindow(m_pDayCombo->m_hWnd))
        return;
    CFont* before = dc.SelectObject(GetStyleFont(FontDialog, 0, 0));
    PaintSchedulePageHeader(dc, this, m_pDayCombo, "Currently Active Day Schedule:");
    WriteLabelLeftOf(dc, this, m_pNameCombo, "Day Schedule:");
    WriteLabelLeftOf(dc, this, m_pTypeCombo, "Schedule Type:");
    DrawControlFrame(TypeComboId, 1, 0);
    // The plot is painted only once hour edits exist. A profile type whose keywords did not
    // resolve has none.
    if (IsProfileDayType(m_lType) && GetDlgItem(FirstHourEditId))
        PaintProfile(dc);
    else if (IsResetDayType(m_lType)) {
        DayScheduleKeywords keys = ResolveDayScheduleKeywords(m_lType);
        if (keys.resolved)
            PaintResetLabels(dc, keys);
    }
    dc.SelectObject(before);
}

void CSchDayTabDlgPage::DrawControlFrame(int16_t id, int16_t flagA, int16_t flagB)
{
    CKAPTabDlgPage::DrawControlFrame(id, flagA, flagB);
    CWnd* control = GetDlgItem(id);
    // Only combo boxes get the extra frame, one pixel outside the control. It is dark grey when
    // the control is locked and black otherwise.
    if (!control || !dynamic_cast<CKAPComboBox*>(control))
        return;
    CRect place;
    control->GetWindowRect(&place);
    ScreenToClient(&place);
    place.InflateRect(1, 1);
    CClientDC dc(this);
    dc.FrameRect(&place, IsCtrlLocked(this, id) ? &SharedDrawing->darkGreyBrush : &SharedDrawing->blackBrush);
}

void CSchDayTabDlgPage::RefreshColumn(int hour)
{
    float value = ReadHourValue(hour);
    m_aValues[hour] = value;
    m_aFlags[hour] = value == DayFlagValue ? 1 : 0;
    // A value above the top rescales and repaints the whole plot. Otherwise only this column is
    // invalidated, and its bar moves unless the hour is flagged.
    if (value > m_scale.top) {
        SetScale(value, TRUE);
        return;
    }
    CRect column(ColumnLeft(hour) + 1, m_nTop - 2, ColumnRight(hour), m_nBottom - 2);
    InvalidateRect(&column);
    if (!m_aFlags[hour])
        MoveHourBar(hour, value);
}

void CSchDayTabDlgPage::RefreshHours()
{
    for (int h = 0; h < 24; ++h) {
        // The flag state is read from stored data, not from m_aFlags, so each box matches the data
        // before RefreshColumn updates the array.
        if (auto* box = static_cast<CButton*>(GetDlgItem(FirstFlagBoxId + h)))
            box->SetCheck(ReadHourValue(h) == DayFlagValue ? 1 : 0);
        if (CWnd* edit = GetDlgItem(FirstHourEditId + h))
            edit->SendMessage(WM_REFRESHVALUE, 0, 0);
        RefreshColumn(h);
    }
}

void CSchDayTabDlgPage::StoreHourValue(int hour, float value)
{
    DayScheduleKeywords keys = ResolveDayScheduleKeywords(m_lType);
    // A type with no resolved table, or an hour outside 0-23, stores nothing and refreshes
    // nothing.
    if (!keys.resolved || hour < 0 || hour > 23)
        return;
    {
        WaitCursor wait;
        VYNSETDATA(keys.command, keys.keywords[ValuesPosition].keyword, &value, -1, 0, 0, EditTrackingIsOn(),
                   static_cast<SHORT>(hour), 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    }
    if (m_pSheet && dynamic_cast<CKAPTabDlg*>(m_pSheet)) {
        // Committing can destroy this page. After each step, the guard is checked and the function
        // returns before touching members if the page is gone.
        CWndProtector held(this);
        const bool kept = CommitControlEdit(m_pSheet, 1).kept;
        if (held.Gone())
            return;
        // Modifications are applied to the hour's edit only when the commit kept the change and
        // edit tracking is on.
        if (kept && EditTrackingIsOn())
            ApplyControlModifications(GetDlgItem(FirstHourEditId + hour), m_pSheet);
        if (held.Gone())
            return;
    }
    // All hours are refreshed, not just one, so that a value or scale change that came with the
    // commit shows everywhere.
    RefreshHours();
}

LRESULT CSchDayTabDlgPage::OnStoreValue(WPARAM wParam, LPARAM)
{
    auto id = static_cast<int>(wParam);
    // Ids are dispatched by range: the flag boxes, the three header combos, then the hour edits.
    // Any other id is accepted with no action.
    if (id >= FirstFlagBoxId && id < FirstFlagBoxId + 24) {
        int hour = id - FirstFlagBoxId;
        auto* box = static_cast<CButton*>(GetDlgItem(id));
        BOOL checked = box && box->GetCheck();
        // Unticking a flag stores half the top, the same height the flagged column was drawn at.
        // Focus then moves to the hour's edit so the value can be typed.
        StoreHourValue(hour, checked ? DayFlagValue : m_scale.top / 2);
        if (!checked)
            if (auto* edit = dynamic_cast<CKAPEdit*>(GetDlgItem(FirstHourEditId + hour)))
                edit->SetFocusSelectAll();
    } else if (id >= DayComboId && id <= TypeComboId) {
        CMainFrame* frame = GetMainFrame();
        DayScheduleKeywords header = ResolveDayScheduleKeywords(1);
        if (m_pSheet && frame && header.resolved)
            ReevaluateComponents(m_pSheet, GETACTIVEVYNREFERENCE(header.command), frame);
        // Changing the schedule, its name or its type can change every control. All of them are
        // destroyed, and their pointers cleared, before the page is rebuilt.
        DestroyDataControls(this);
        m_pDayCombo = m_pNameCombo = m_pTypeCombo = nullptr;
        {
            CClientDC dc(this);
            CRect below;
            GetClientRect(&below);
            // The body below the header is erased at once so the old controls' area does not stay
            // on screen until the next paint.
            below.top = ScaleY(80);
            dc.FillRect(&below, DefaultDialogBackground ? &SharedDrawing->buttonFaceBrush
                                                        : &SharedDrawing->whiteBrush);
        }
        // CreateScreenControls builds only when this flag is set.
        m_nBuild = 1;
        CreateScreenControls();
        InvalidateRect(nullptr, FALSE);
    } else if (id >= FirstHourEditId && id < FirstHourEditId + 24) {
        RefreshHours();
    }
    return 1;
}

LRESULT CSchDayTabDlgPage::OnRefreshAll(WPARAM, LPARAM)
{
    // Refreshing needs the hour controls, so it waits until the page has been built.
    if (m_pDayCombo && ::IsWindow(m_pDayCombo->m_hWnd))
        RefreshHours();
    return 1;
}

void CSchDayTabDlgPage::OnLButtonDblClk(UINT, CPoint point)
{
    if (!IsProfileDayType(m_lType) || !GetDlgItem(FirstHourEditId))
        return;
    // The hit area reaches 10 pixels above the plot and 5 below it, so the top and bottom values
    // can be picked.
    if (point.x < m_nLeft || point.x > m_nRight || point.y < m_nTop - 10 || point.y > m_nBottom + 5)
        return;
    int hour = std::clamp(static_cast<int>((point.x - m_nLeft) / m_fColumnWidth), 0, 23);
    float value = ValueAtY(point.y);
    // The clicked value is stored only if it differs from the hour's value and lies within 0.1 of
    // the scale. It is then clamped to 0..top. The edit gets focus either way.
    if (value != m_aValues[hour] && value >= -0.1f && value <= m_scale.top + 0.1f)
        StoreHourValue(hour, std::clamp(value, 0.0f, m_scale.top));
    if (auto* edit = dynamic_cast<CKAPEdit*>(GetDlgItem(FirstHourEditId + hour)))
        edit->SetFocusSelectAll();
}

void CSchDayTabDlgPage::OnHourBarCommand()
{
    // Without a column width the cursor cannot be mapped to an hour, so no drag starts.
    if (!IsProfileDayType(m_lType) || m_fColumnWidth <= 0)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    int hour = std::clamp(static_cast<int>((cursor.x - m_nLeft) / m_fColumnWidth), 0, 23);
    auto* edit = dynamic_cast<CKAPEdit*>(GetDlgItem(FirstHourEditId + hour));
    if (edit)
        edit->SetFocusSelectAll();
    // A flagged hour starts the drag from half the top, where its column is drawn.
    float value = m_aFlags[hour] ? m_scale.top / 2 : m_aValues[hour];
    // Capturing the mouse keeps mouse messages coming to the page while the cursor leaves it
    // during the drag.
    SetCapture();
    bool store = true;
    for (bool released = false; !released;) {
        MSG message;
        if (!::PeekMessage(&message, m_hWnd, 0, 0, PM_REMOVE)) {
            // Other windows keep painting, so the edit shows the value as
            // it is dragged.
            if (::PeekMessage(&message, HWND(), WM_PAINT, WM_PAINT, PM_REMOVE)) {
                ::DispatchMessage(&message);
                continue;
            }
            // A negative key state means the button is down. If the button-up message was lost,
            // the loop ends here and still stores the value.
            if (GetAsyncKeyState(VK_LBUTTON) >= 0)
                break;
            WaitMessage();
            continue;
        }
        switch (message.message) {
        case WM_QUIT:
            // The program's own loop must still see it.
            PostQuitMessage(static_cast<int>(message.wParam));
            released = true;
            store = false;
            break;
        case WM_MOUSEMOVE: {
            // The high word is cast to a signed 16-bit value so positions above the client area
            // give negative y, not large ones. The value is then clamped to 0..top.
            float moved =
                std::clamp(ValueAtY(static_cast<int16_t>(HIWORD(message.lParam))), 0.0f, m_scale.top);
            if (moved == value)
                break;
            {
                CClientDC dc(this);
                // Only the part of the column that changed is redrawn, from the old value to the
                // new.
                DrawColumnPart(dc, hour, value, moved);
            }
            value = moved;
            // The edit shows the value while dragging, but the data is written only once, after
            // release.
            if (edit)
                edit->SetWindowText(DragValueText(value));
            break;
        }
        case WM_LBUTTONUP:
            released = true;
            break;
        default:
            break;
        }
    }
    // Capture is released only if this page still holds it.
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    if (store)
        StoreHourValue(hour, value);
}
