/*
 * The annual-schedule page of the schedule editor. The top shows one box per compared schedule and
 * draws each one as a year bar of numbered, coloured week boxes, with a key that names each week
 * schedule. Below a line sits an edit section for the active schedule: name, type and group boxes,
 * a grid of its week list, and Insert, Add and Remove Week buttons. ModelWeekList gives the
 * week-list change routine the active schedule's three parallel lists (week schedule, month, day),
 * with stores going through a ListEdit. CreateScreenControls builds the controls after
 * ComputeLayout has filled m_layout, and OnStoreValue takes both box stores and button clicks.
 * OnPaint reads the bars from the model again each time it draws, and every part reads the shared
 * ScheduleEditor() state.
 */
#include "dialogs/schedannpage.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "base/messages.h"
#include "base/waitcursor.h"
#include "dialogs/dialogservices.h"
#include "dialogs/scheddaypage.h"
#include "dialogs/schededitor.h"
#include "screens/controlbinding.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapspread.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CSchAnnTabDlgPage, CSchedulePage)

BEGIN_MESSAGE_MAP(CSchAnnTabDlgPage, CSchedulePage)
ON_WM_PAINT()
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_CTRLFOCUS, OnCtrlFocus)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_REBUILDSCREEN, IgnoreRebuildScreen)
END_MESSAGE_MAP()

namespace {

// The page's second word, and also the target of every box binding made by MakeCombo.
constexpr int16_t PageCommandId = 31780;
// Row n's compare box gets id 31781 + n, so the box of row 2 is 31783.
constexpr int16_t FirstCompareId = 31781;
constexpr int16_t NameComboId = 31790;
constexpr int16_t TypeComboId = 31791;
constexpr int16_t GroupComboId = 31792;
constexpr int16_t GridId = 31793;
// Base of the grid's spread id. The keyword set of the active schedule's TYPE is added to it, so
// set 0 gives 656 and set 1 gives 657.
constexpr int16_t WeekListSpreadId = 656;
constexpr int16_t ComboItemHeight = 21;

// Accepts the id of any slot, including slots past the rows now shown, so callers also check the
// row against m_layout.rows.
bool IsCompareId(int id)
{
    return id >= FirstCompareId && id < FirstCompareId + ScheduleComparisonSlots;
}

// A box of the page placed in pixels.
CKAPComboBox* MakeCombo(CWnd* page, int16_t id, const CRect& place, int16_t keyword, int16_t dataType,
                        int16_t symbolType, const char* status)
{
    const ScheduleEditorState& s = ScheduleEditor();
    auto* box = new CKAPComboBox;
    BindingRecord binding{.command = s.command,
                          .keyword = keyword,
                          .dataType = dataType,
                          .symbolType = symbolType,
                          .elementCount = 1,
                          .controlType = ControlTypeCombo,
                          .fontFlags = FontNormal,
                          .target = PageCommandId,
                          .prompt = status,
                          .deleteFlag = 1};
    SetBindingElement(binding, keyword == ComponentNameKeyword ? int16_t{-1} : int16_t{0});
    // On failure the box is deleted and nullptr is returned, so every later use of these pointers
    // must allow for null.
    if (!box->Create(0, place, page, id, binding, ComboItemHeight, s.sheetWidth, 1)) {
        delete box;
        return nullptr;
    }
    // A new box has its list filled and its current value shown before it is returned.
    box->FillList();
    box->OnRefreshValue();
    return box;
}

// Does nothing for a null window, a window that is not a CKAPComboBox, or one whose window is
// gone. fill decides whether the list is rebuilt before the value is shown again.
void Refresh(CWnd* window, BOOL fill)
{
    if (auto* box = dynamic_cast<CKAPComboBox*>(window); box && ::IsWindow(box->m_hWnd)) {
        if (fill)
            box->FillList();
        box->OnRefreshValue();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The week list in the model.
// ---------------------------------------------------------------------------

namespace {

// The keywords of the active schedule's three lists in its TYPE's keyword
// set, with the schedule.
ListEdit ActiveWeekLists()
{
    const ScheduleEditorState& s = ScheduleEditor();
    // The keyword set depends on the active schedule's TYPE, so all three keywords are translated
    // with that schedule's set.
    const int32_t reference = GETACTIVEVYNREFERENCE(s.command);
    const int16_t set = GetScheduleKeywordSet(reference);
    return ListEdit(s.command,
                    {ScheduleKeywordInSet(s.weekSchedules, set), ScheduleKeywordInSet(s.month, set),
                     ScheduleKeywordInSet(s.day, set)},
                    reference);
}

} // namespace

// m_keywords is derived from the same active reference as m_edit, so entries 0, 1 and 2 are the
// week, month and day lists that the ListEdit changes. The page builds one of these for each
// button press, so it uses the schedule active at that moment.
ModelWeekList::ModelWeekList(CWnd* page) : m_pPage(page), m_edit(ActiveWeekLists())
{
    const ScheduleEditorState& s = ScheduleEditor();
    m_reference = GETACTIVEVYNREFERENCE(s.command);
    int16_t set = GetScheduleKeywordSet(m_reference);
    m_keywords[0] = ScheduleKeywordInSet(s.weekSchedules, set);
    m_keywords[1] = ScheduleKeywordInSet(s.month, set);
    m_keywords[2] = ScheduleKeywordInSet(s.day, set);
}

int16_t ModelWeekList::Count()
{
    return static_cast<int16_t>(m_edit.Count());
}

// Always reports success, whatever the ListEdit does with the count.
BOOL ModelWeekList::SetCount(int16_t count)
{
    m_edit.SetCount(count);
    return TRUE;
}

// An element may be added only when each of the three lists accepts one; the first refusal ends
// the check.
BOOL ModelWeekList::OkToAdd()
{
    const int16_t command = ScheduleEditor().command;
    for (int16_t keyword : m_keywords)
        if (!VYNOKTOADDLISTELEMENT(command, keyword, m_reference, 0))
            return FALSE;
    return TRUE;
}

// &= does not short-circuit, so each list is relocated even after one fails; the result is TRUE
// only when all three moved.
BOOL ModelWeekList::Relocate()
{
    BOOL moved = TRUE;
    for (int16_t keyword : m_keywords)
        moved &= VYNRELOCATEOPTIONALLIST(ScheduleEditor().command, keyword, m_reference, 1, 0, 0) != 0;
    return moved;
}

void ModelWeekList::Begin()
{
    m_edit.Begin();
}

BOOL ModelWeekList::Shift(int16_t first, int16_t shift)
{
    return m_edit.Shift(first, shift, -1, 0);
}

// The commit is handed the page's parent window.
BOOL ModelWeekList::Commit()
{
    return m_edit.Commit(m_pPage->GetParent());
}

void ModelWeekList::RollBack()
{
    m_edit.RollBack();
}

// Month and day are read as floats. If either read returns 0 or less, or the month is outside
// 1..12 or the day outside 1..31, the result is FALSE and date is left unchanged.
BOOL ModelWeekList::GetDate(int16_t element, WeekEndDate& date)
{
    const ScheduleEditorState& s = ScheduleEditor();
    float month = 0, day = 0;
    if (VYNRETRIEVEDATA(s.command, m_keywords[1], &month, m_reference, 0, element, 0, -1, -1, -1, -1, 0, 2) <=
            0 ||
        VYNRETRIEVEDATA(s.command, m_keywords[2], &day, m_reference, 0, element, 0, -1, -1, -1, -1, 0, 2) <=
            0)
        return FALSE;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return FALSE;
    // The stored month is 1-based and the result is 0-based, with rounding: 3.0 gives 2, and 2.6
    // gives 2.1, so 2. A stored day of 14.6 gives 15.
    date.month = static_cast<int16_t>(month - 1 + 0.5f);
    date.day = static_cast<int16_t>(day + 0.5f);
    return TRUE;
}

// The inverse of GetDate, so month 2 is stored as 3.0. Because of &&, the day is not stored when
// the month's store fails, and TRUE needs both stores to return a positive value.
BOOL ModelWeekList::SetDate(int16_t element, WeekEndDate date)
{
    // The month's store is completed by the day's.
    return m_edit.Store(m_keywords[1], element, static_cast<float>(date.month + 1), 0) > 0 &&
           m_edit.Store(m_keywords[2], element, static_cast<float>(date.day), 1) > 0;
}

// ---------------------------------------------------------------------------
// The page.
// ---------------------------------------------------------------------------

CSchAnnTabDlgPage::CSchAnnTabDlgPage(CPropertySheet* sheet, int16_t start)
    : CSchedulePage(0, 0, "Annual Compare/Edit", sheet, start)
{
    m_nSecondWord = PageCommandId;
    // Bold font for the numbers that DrawWeekBox writes inside the week boxes.
    LOGFONT bold{};
    bold.lfHeight = static_cast<LONG>(ScaleY(15));
    bold.lfWeight = 650;
    bold.lfQuality = PROOF_QUALITY;
    bold.lfPitchAndFamily = FF_SWISS;
    std::snprintf(bold.lfFaceName, sizeof bold.lfFaceName, "%s", "Arial Bold");
    m_boldFont.CreateFontIndirect(&bold);
}

CSchAnnTabDlgPage::~CSchAnnTabDlgPage() = default;

namespace {

// row must be 0 to 2 (name, type, group); wide picks the longer captions.
const char* EditLabel(int row, bool wide)
{
    static const char* const labels[2][3] = {{"Name:", "Type:", "Group:"},
                                             {"Schedule:", "Schedule Type:", "Schedule Group:"}};
    return labels[wide ? 1 : 0][row];
}

// The room the source letters take before a box: their width and the gaps
// on either side of them.
int LetterRoom()
{
    // 8 * ScreenCharWidth / 7 is integer division: a ScreenCharWidth of 7 gives 8, so with
    // ScaleX(6) equal to 6 the room is 16.
    return ScaleX(6) + 8 * ScreenCharWidth / 7 + 2;
}

// The right end of the widest of the type and group labels, in the label
// font; 0 before the page has its window.
int EditLabelsRight(CWnd* page, bool wide)
{
    // Without a window no text can be measured, so ComputeLayout then relies only on its fixed
    // minimum for the box column.
    if (!page->m_hWnd)
        return 0;
    CClientDC dc(page);
    CFont* label = GetStyleFont(FontNormal, 0, 0);
    // Without a style font, the DC's current font does the measuring and nothing is restored
    // afterwards.
    CFont* before = label ? dc.SelectObject(label) : nullptr;
    int widest = 0;
    for (int row : {1, 2}) {
        const char* text = EditLabel(row, wide);
        widest = std::max<int>(widest, dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx);
    }
    if (before)
        dc.SelectObject(before);
    // Labels start at ScaleX(15), the same place OnPaint draws them, so this is their right end.
    return ScaleX(15) + widest;
}

} // namespace

void CSchAnnTabDlgPage::ComputeLayout()
{
    // The layout is left untouched when the schedule keywords cannot be resolved.
    if (!ResolveScheduleKeywords())
        return;
    ComputeScheduleSheetState();
    ScheduleEditorState& s = ScheduleEditor();
    Layout& l = m_layout;
    const int width = s.sheetWidth;
    const int height = s.sheetHeight;
    l.comboLeft = ScaleX(125);
    l.comboRight = ScaleX(325);
    l.firstRowTop = ScaleY(35);
    l.rowPitch = ScaleY(60);
    l.barLeft = ScaleX(50);
    l.barTop = ScaleY(26);
    l.barHeight = ScaleY(13);
    l.barWidth = static_cast<float>(width - 2 * ScaleX(50));
    l.keyLeft = ScaleX(50);
    // The key gets three columns once the room right of keyLeft, less 10, is over 600 pixels;
    // otherwise two. With no scaling, a width of 800 gives 740, so three.
    l.keyColumns = width - ScaleX(50) - 10 > 600 ? 3 : 2;
    // Width 800, no scaling: keyPitch = 20 + (800 - 50 - 10 - 40) / 3 = 253, and keyNameWidth =
    // 253 - 35 - 20 = 198.
    l.keyPitch = ScaleX(20) + (width - ScaleX(50) - 10 - ScaleX(40)) / l.keyColumns;
    l.keyNameWidth = l.keyPitch - ScaleX(35) - ScaleX(20);
    l.editTop = height - ScaleY(120);
    l.nameTop = l.editTop + ScaleY(30);
    l.typeTop = l.nameTop + ScaleY(25);
    l.groupTop = l.typeTop + ScaleY(25);
    // The type and group boxes start at least 65 pixels in (122 when wide), or further right when
    // the widest label plus the letter room needs more.
    l.editComboLeft =
        std::max(s.wide ? ScaleX(122) : ScaleX(65), EditLabelsRight(this, s.wide != 0) + LetterRoom());
    l.nameLeft = l.editComboLeft - ScaleX(40);
    l.nameRight = l.editComboLeft + (s.wide ? ScaleX(175) : ScaleX(150));
    l.typeRight = l.editComboLeft + ScaleX(100);
    l.groupRight = l.editComboLeft + ScaleX(125);
    l.buttonRight = width - ScaleX(10);
    l.buttonLeft = l.buttonRight - ScaleX(115); // room beside "Remove Week"
    l.buttonHeight = ScaleY(24);
    l.buttonPitch = ScaleY(30);
    // The three buttons stack upward, so the last one's bottom sits 10 scaled pixels above the
    // page's bottom.
    l.firstButtonTop = height - ScaleY(10) - l.buttonHeight - 2 * l.buttonPitch;
    l.gridTop = l.editTop + ScaleY(14);
    l.gridBottom = l.gridTop + ScaleY(96);
    l.gridRight = l.buttonLeft - ScaleX(10);
    // The grid is at most 317 wide and starts at least 20 right of the name box.
    l.gridLeft = std::max(l.nameRight + ScaleX(20), l.gridRight - ScaleX(317));
    // If the grid would start more than 40 right of the name box, the grid and buttons move left
    // by the excess. Example: nameRight 300 and gridRight 900 give gridLeft 583 and an excess of
    // 243, so the grid spans 340..657 and keeps its width.
    int excess = l.gridLeft - l.nameRight - ScaleX(40);
    if (excess > 0) {
        l.gridLeft -= excess;
        l.gridRight -= excess;
        l.buttonLeft -= excess;
        l.buttonRight -= excess;
    }
    // Rows are counted over the leading positive entries of the comparison list, stopping at the
    // first empty one and capped by comparisonLimit and the slot count.
    int rows = 0;
    while (rows < s.comparisonLimit && rows < ScheduleComparisonSlots && s.ScheduleComparisonList[rows] > 0)
        ++rows;
    // The key needs its rows of names below the bars; the vertical margin
    // above the edit section is measured as the rest of the page is.
    auto keySpace = [&](int n) { return l.editTop - ScaleY(5) - n * l.rowPitch - l.firstRowTop; };
    // Key rows for 2 × comparisonLimit entries: a limit of 4 with 3 columns gives 7 / 3 + 1 = 3.
    int keyRows = ((2 * s.comparisonLimit - 1) / l.keyColumns) + 1;
    // When each key row would get less than 20 scaled pixels, one bar row is dropped; one at most.
    if (rows > 0 && keySpace(rows) / keyRows < ScaleY(20))
        --rows;
    l.rows = rows;
    // The count of bars shown is written back to the shared editor state.
    s.comparedRows = static_cast<int16_t>(rows);
    l.keyTop = rows * l.rowPitch + l.firstRowTop;
    l.keyHeight = keySpace(rows);
    l.keyRowHeight = ScaleY(25);
}

BOOL CSchAnnTabDlgPage::CreateScreenControls()
{
    // Runs only while a build is pending; m_nBuild is cleared at the end.
    if (!m_nBuild || !m_hWnd || !ResolveScheduleKeywords())
        return FALSE;
    ScheduleEditorState& s = ScheduleEditor();
    // The edit section starts on the first schedule compared: the one the
    // editor was opened for.
    if (!m_bFirstShown && s.ScheduleComparisonList[0] > 0 &&
        GETACTIVEVYNREFERENCE(s.command) != s.ScheduleComparisonList[0])
        SETACTIVEVYNREFERENCE(s.ScheduleComparisonList[0], 0, 1);
    // Set after the first build, so later builds keep whichever schedule is active then.
    m_bFirstShown = TRUE;
    CMainFrame* frame = GetMainFrame();
    if (m_pSheet && frame)
        ReevaluateComponents(m_pSheet, GETACTIVEVYNREFERENCE(s.command), frame);
    WaitCursor wait;
    ComputeLayout();
    const Layout& l = m_layout;
    // Pointers are cleared first, so slots past l.rows stay null.
    std::fill(std::begin(m_pCompareCombos), std::end(m_pCompareCombos), nullptr);
    for (int row = 0; row < l.rows; ++row) {
        int top = l.firstRowTop + row * l.rowPitch;
        m_pCompareCombos[row] =
            MakeCombo(this, static_cast<int16_t>(FirstCompareId + row),
                      CRect(l.comboLeft, top, l.comboRight, top + ScaleY(220)), ComponentListKeyword, 0, 0,
                      "Select the annual schedule for comparison");
    }
    m_pNameCombo =
        MakeCombo(this, NameComboId, CRect(l.nameLeft, l.nameTop, l.nameRight, l.nameTop + ScaleY(120)),
                  ComponentNameKeyword, 0, 0, "");
    // Each box of the edit section starts below the one above it, however
    // tall their selection fields are.
    auto below = [this](CWnd* above, int top) {
        CRect place;
        if (!above)
            return top;
        above->GetWindowRect(&place);
        ScreenToClient(&place);
        return std::max<int>(top, place.bottom + 2);
    };
    // l refers to m_layout, so the type box is placed from the name box's real bottom plus 2.
    // OnPaint's labels follow the same change.
    m_layout.typeTop = below(m_pNameCombo, l.typeTop);
    m_pTypeCombo =
        MakeCombo(this, TypeComboId, CRect(l.editComboLeft, l.typeTop, l.typeRight, l.typeTop + ScaleY(220)),
                  s.type, s.typeDataType, s.typeSymbolType, "Select the appropriate annual schedule type");
    m_layout.groupTop = below(m_pTypeCombo, l.groupTop);
    m_pGroupCombo = MakeCombo(
        this, GroupComboId, CRect(l.editComboLeft, l.groupTop, l.groupRight, l.groupTop + ScaleY(220)),
        s.group, s.groupDataType, s.groupSymbolType, "Select the group which describes this annual schedule");
    m_pGrid = new CKAPSpread;
    BindingRecord grid{.command = s.command, .fontFlags = FontNormal, .deleteFlag = 1};
    // The grid's spread id follows the active schedule's keyword set; if creation fails m_pGrid
    // stays null, and every later use checks for that.
    if (!m_pGrid->Create(CRect(l.gridLeft, l.gridTop, l.gridRight, l.gridBottom), this, GridId,
                         static_cast<int16_t>(WeekListSpreadId + GetScheduleKeywordSet()), 20, grid)) {
        delete m_pGrid;
        m_pGrid = nullptr;
    }
    static const char* const Captions[3] = {"Insert Week", "Add Week", "Remove Week"};
    static const char* const Status[3] = {"Press to insert a week schedule before the selected schedule",
                                          "Press to add a week schedule following the selected schedule",
                                          "Press to remove the currently selected week schedule"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new CKAPButton;
        int top = l.firstButtonTop + i * l.buttonPitch;
        // Captions and status texts are taken in the order of the ids, InsertWeekId first.
        auto id = static_cast<int16_t>(InsertWeekId + i);
        BindingRecord binding{.command = 10000,
                              .keyword = 10000,
                              .controlType = ControlTypeButton,
                              .fontFlags = FontNormal,
                              .target = id,
                              .prompt = Status[i],
                              .deleteFlag = 1};
        // A button that fails to create leaves a null slot in m_pButtons.
        if (!button->Create(Captions[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            CRect(l.buttonLeft, top, l.buttonRight, top + l.buttonHeight), this,
                            static_cast<UINT>(id), binding)) {
            delete button;
            button = nullptr;
        }
        m_pButtons[i] = button;
    }
    // force selects the compare entries even before the page is active.
    SelectComparisonEntries(TRUE);
    m_nBuild = 0;
    return TRUE;
}

BOOL CSchAnnTabDlgPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    // Week-button clicks are posted back as WM_STOREVALUE with the button's id, so they run after
    // this message returns, on the same path as box stores.
    if (id >= static_cast<UINT>(InsertWeekId) && id <= static_cast<UINT>(RemoveWeekId) &&
        HIWORD(lParam) == BN_CLICKED) {
        PostMessage(WM_STOREVALUE, id, 0);
        return TRUE;
    }
    return CKAPTabDlgPage::OnCommand(wParam, lParam);
}

// Each list is refilled, and then the item whose data equals the row's reference is selected. If
// no item matches, the selection stays as FillList leaves it.
void CSchAnnTabDlgPage::SelectComparisonEntries(BOOL force)
{
    if (!force && !m_nActive)
        return;
    const ScheduleEditorState& s = ScheduleEditor();
    for (int row = 0; row < m_layout.rows; ++row) {
        auto* box = dynamic_cast<CKAPComboBox*>(m_pCompareCombos[row]);
        if (!box || !::IsWindow(box->m_hWnd))
            continue;
        box->FillList();
        for (int item = 0; item < box->GetCount(); ++item)
            if (static_cast<int32_t>(box->GetItemData(item)) == s.ScheduleComparisonList[row]) {
                box->SetCurSel(item);
                break;
            }
    }
}

void CSchAnnTabDlgPage::RefreshEditSection()
{
    if (!m_nActive)
        return;
    // Only the name box's list is rebuilt; the type and group boxes show their value again.
    Refresh(m_pNameCombo, TRUE);
    Refresh(m_pTypeCombo, FALSE);
    Refresh(m_pGroupCombo, FALSE);
    if (m_pGrid && ::IsWindow(m_pGrid->m_hWnd)) {
        // The spread id is recomputed because the active schedule may now use another keyword set.
        m_pGrid->m_nSpreadId = static_cast<int16_t>(WeekListSpreadId + GetScheduleKeywordSet());
        m_pGrid->Reload(this, 1);
    }
    DrawControlFrame(TypeComboId, 1, 0);
    DrawControlFrame(GroupComboId, 1, 0);
}

// Focus on a shown compare box makes its selected schedule active when the reference is positive,
// then refreshes the edit section; 1 is returned in every case.
LRESULT CSchAnnTabDlgPage::OnCtrlFocus(WPARAM wParam, LPARAM)
{
    auto id = static_cast<int>(wParam);
    if (!IsCompareId(id) || id - FirstCompareId >= m_layout.rows)
        return 1;
    auto* box = dynamic_cast<CKAPComboBox*>(GetDlgItem(id));
    int selected = box ? box->GetCurSel() : CB_ERR;
    if (selected == CB_ERR)
        return 1;
    auto reference = static_cast<int32_t>(box->GetItemData(selected));
    if (reference > 0) {
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        RefreshEditSection();
    }
    return 1;
}

LRESULT CSchAnnTabDlgPage::OnStoreValue(WPARAM wParam, LPARAM)
{
    auto id = static_cast<int>(wParam);
    ScheduleEditorState& s = ScheduleEditor();
    CMainFrame* frame = GetMainFrame();
    // A new name or type reevaluates the components before any other refresh.
    if ((id == NameComboId || id == TypeComboId) && m_pSheet && frame)
        ReevaluateComponents(m_pSheet, GETACTIVEVYNREFERENCE(s.command), frame);
    if (id == NameComboId) {
        // The compare boxes are refilled and reselected, since their lists may show the changed
        // name.
        SelectComparisonEntries(FALSE);
        RefreshEditSection();
        Invalidate();
    } else if (id == TypeComboId) {
        RefreshEditSection();
    } else if (IsCompareId(id)) {
        // The schedule active at this point becomes the row's entry, unless the row is past the
        // rows shown or no schedule is active.
        int row = id - FirstCompareId;
        int32_t active = GETACTIVEVYNREFERENCE(s.command);
        if (row < m_layout.rows && active > 0)
            s.ScheduleComparisonList[row] = active;
        if (CWnd* box = GetDlgItem(id))
            box->SetFocus();
        RefreshEditSection();
        Invalidate();
    } else if (id == GridId) {
        Invalidate();
    } else if (id >= InsertWeekId && id <= RemoveWeekId) {
        ChangeWeekList(static_cast<int16_t>(id));
        Invalidate();
    }
    return 1;
}

// Grid rows count from 1 and list elements from 0, so the active row 3 is element 2, and the
// returned selection s becomes row s + 1.
void CSchAnnTabDlgPage::ChangeWeekList(int16_t buttonId)
{
    if (!m_pGrid || !::IsWindow(m_pGrid->m_hWnd))
        return;
    WeekListChange change;
    {
        WaitCursor wait;
        int16_t column = 0, row = 0;
        m_pGrid->GetActiveCell(&column, &row);
        ModelWeekList list(this);
        CWndProtector held(this);
        change = ::ChangeWeekList(list, buttonId, static_cast<int16_t>(row - 1));
        // If the page is gone after the change, the function returns without touching the grid.
        if (held.Gone())
            return;
        m_pGrid->Reload(this, 1);
        m_pGrid->SetActiveCell(1, change.selection + 1);
    }
    // The error box is shown after the wait cursor's scope has ended.
    if (change.code == 0)
        m_pGrid->SetFocus();
    else
        AfxMessageBox(WeekListErrorMessage(change.code), MB_OK | MB_ICONEXCLAMATION);
}

// Rows without a reference keep an empty list, so list indexes still match bar rows. Entries whose
// week cannot be read, or whose week is 0, are skipped; a month or day that cannot be read is
// stored as 0.
void CSchAnnTabDlgPage::ReadYearBars()
{
    const ScheduleEditorState& s = ScheduleEditor();
    std::vector<std::vector<WeekListEntry>> lists(m_layout.rows);
    for (int row = 0; row < m_layout.rows; ++row) {
        int32_t reference = s.ScheduleComparisonList[row];
        if (reference <= 0)
            continue;
        // Each schedule's lists are read in the keyword set of its own TYPE.
        int16_t set = GetScheduleKeywordSet(reference);
        int16_t weeks = ScheduleKeywordInSet(s.weekSchedules, set);
        int16_t months = ScheduleKeywordInSet(s.month, set);
        int16_t days = ScheduleKeywordInSet(s.day, set);
        LONG n = VYNARRAYORLISTMAXORNUMDEFINED(s.command, weeks, reference, 0, 0, -1, 0);
        for (LONG i = 0; i < n; ++i) {
            auto element = static_cast<SHORT>(i);
            WeekListEntry entry;
            LONG week = 0;
            if (VYNRETRIEVEDATA(s.command, weeks, &week, reference, 0, element, 0, -1, -1, -1, -1, 0, 2) <=
                    0 ||
                week == 0)
                continue;
            entry.week = week;
            if (VYNRETRIEVEDATA(s.command, months, &entry.month, reference, 0, element, 0, -1, -1, -1, -1, 0,
                                2) <= 0)
                entry.month = 0;
            if (VYNRETRIEVEDATA(s.command, days, &entry.day, reference, 0, element, 0, -1, -1, -1, -1, 0,
                                2) <= 0)
                entry.day = 0;
            lists[row].push_back(entry);
        }
    }
    m_bars.Build(lists);
}

void CSchAnnTabDlgPage::DrawWeekBox(CDC& dc, const CRect& box, int16_t colour)
{
    // The number drawn is the colour index plus one, so key entry q shows q + 1. Pen, brush, font
    // and alignment are restored, but the text colour is left set.
    const WeekColour& c = m_bars.colours[colour];
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(c.red, c.green, c.blue));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(&box);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    char number[8];
    std::snprintf(number, sizeof number, "%d", colour + 1);
    CFont* oldFont = dc.SelectObject(&m_boldFont);
    dc.SetTextColor(WeekNumberColour(c));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut((box.left + box.right) / 2, box.top, number);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SelectObject(oldFont);
}

void CSchAnnTabDlgPage::DrawYearBars(CDC& dc)
{
    // The bars are read from the model on every paint, so edits show at the next Invalidate.
    ReadYearBars();
    const Layout& l = m_layout;
    const int width = ScheduleEditor().sheetWidth;
    CPen* framePen = DefaultDialogBackground ? &SharedDrawing->darkGreyPen : &SharedDrawing->blackPen;
    CBrush* background =
        DefaultDialogBackground ? &SharedDrawing->buttonFaceBrush : &SharedDrawing->whiteBrush;
    CPen* oldPen = dc.SelectObject(framePen);
    CBrush* oldBrush = dc.SelectObject(background);
    for (int row = 0; row < l.rows; ++row) {
        int top = l.firstRowTop + row * l.rowPitch;
        dc.Rectangle(2, top + l.barTop - 2, width - 2, top + l.rowPitch - 2);
    }
    dc.Rectangle(l.keyLeft - 3, l.keyTop - 1, width - 2, l.editTop - 2);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SetBkMode(TRANSPARENT);
    CFont* small = GetStyleFont(FontSmall, 0, 0);
    for (int row = 0; row < l.rows && row < static_cast<int>(m_bars.rows.size()); ++row) {
        int top = l.firstRowTop + row * l.rowPitch + l.barTop;
        int left = l.barLeft;
        // Each box starts where the previous one ended; its date is written under its right end,
        // except for the box that ends on 12/31.
        for (const YearBarBox& box : m_bars.rows[row]) {
            int right = YearBarX(box.end, l.barWidth, l.barLeft);
            DrawWeekBox(dc, CRect(left, top, right, top + l.barHeight), box.colour);
            if (!(box.month == 12 && box.day == 31)) {
                char date[16];
                std::snprintf(date, sizeof date, "%d/%d", box.month, box.day);
                DrawScreenText(&dc, small, TA_CENTER, RGB(0, 0, 0), right, top + l.barHeight + 2, date);
            }
            left = right;
        }
        DrawSunkenBorder(&dc, l.barLeft, top, l.barLeft + RoundToPixels(l.barWidth), top + l.barHeight);
    }
    int distinct = static_cast<int>(m_bars.weeks.size());
    if (distinct == 0)
        return;
    int keyRows = (distinct - 1) / l.keyColumns + 1;
    // keyHeight 100, 7 distinct weeks and 3 columns give 3 rows, so each is min(25, 33) = 25
    // pixels high.
    int rowHeight = std::min(l.keyRowHeight, l.keyHeight / keyRows);
    CFont* normal = GetStyleFont(FontNormal, 0, 0);
    for (int q = 0; q < distinct; ++q) {
        int left = l.keyLeft + (q % l.keyColumns) * l.keyPitch;
        int top = l.keyTop + (q / l.keyColumns) * rowHeight;
        CRect box(left, top, left + ScaleX(25), top + l.barHeight);
        DrawWeekBox(dc, box, static_cast<int16_t>(q));
        DrawSunkenBorder(&dc, box.left, box.top, box.right, box.bottom);
        // The zeroed buffer holds the week schedule's name, which is clipped to keyNameWidth.
        char name[40] = {};
        VYNSYMBOLINDEXTONAME(m_bars.weeks[q], name);
        CRect clip(left + ScaleX(35), top, left + ScaleX(35) + l.keyNameWidth, top + ScaleY(20));
        CFont* oldFont = dc.SelectObject(normal);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.ExtTextOut(clip.left, clip.top, ETO_CLIPPED, &clip, name, static_cast<UINT>(std::strlen(name)),
                      nullptr);
        dc.SelectObject(oldFont);
    }
}

void CSchAnnTabDlgPage::OnPaint()
{
    CPaintDC dc(this);
    // Nothing is painted until the keywords are resolved and the name box exists.
    if (!ScheduleEditor().resolved || !m_pNameCombo || !::IsWindow(m_pNameCombo->m_hWnd))
        return;
    const Layout& l = m_layout;
    const ScheduleEditorState& s = ScheduleEditor();
    CRect client;
    GetClientRect(&client);
    // The white fill is used only when the default dialog background is off.
    if (!DefaultDialogBackground)
        dc.FillRect(&client, &SharedDrawing->whiteBrush);
    DrawControlFrame(TypeComboId, 1, 0);
    DrawControlFrame(GroupComboId, 1, 0);
    CPen line(PS_SOLID, 2, RGB(0, 0, 0));
    DrawLine(&dc, &line, ScaleX(10), l.editTop, s.sheetWidth - ScaleX(10), l.editTop);
    dc.SetBkMode(TRANSPARENT);
    CFont* heading = GetStyleFont(4096, 0, 0);
    DrawScreenText(&dc, heading, TA_LEFT, RGB(0, 0, 0), ScaleX(10), ScaleY(10), "Annual Schedule Comparison");
    CFont* headingFont = dc.SelectObject(heading);
    // The heading's height, measured on "K", puts "Key:" just above the key's frame.
    int headingHeight = dc.GetTextExtent("K", 1).cy;
    dc.SelectObject(headingFont);
    DrawScreenText(&dc, heading, TA_LEFT, RGB(0, 0, 0), ScaleX(10), l.keyTop - 3 - headingHeight, "Key:");
    DrawScreenText(&dc, heading, TA_LEFT, RGB(0, 0, 0), ScaleX(10), l.editTop + ScaleY(5),
                   "Edit Annual Schedule");
    CFont* label = GetStyleFont(FontNormal, 0, 0);
    const int tops[3] = {l.nameTop, l.typeTop, l.groupTop};
    for (int row = 0; row < 3; ++row)
        DrawScreenText(&dc, label, TA_LEFT, RGB(0, 0, 0), ScaleX(15), tops[row] + 3,
                       EditLabel(row, s.wide != 0));
    for (int row = 0; row < l.rows; ++row)
        DrawScreenText(&dc, label, TA_RIGHT, RGB(0, 0, 0), l.comboLeft - ScaleX(5),
                       l.firstRowTop + row * l.rowPitch + 3, "Annual Schedule:");
    DrawYearBars(dc);
}
