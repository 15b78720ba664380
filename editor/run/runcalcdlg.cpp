/*
 * Lists the project's run periods and lets the user edit, add or delete them before a simulation,
 * with buttons that open the result selections. OnInitDialog builds the buttons and the list once
 * per construction. FillRunPeriodList then resolves the RUN-PERIOD command and its date keywords
 * through LoadRunPeriodKeywords, walks the engine's reference list and turns each period into a
 * line with RunPeriodLine. Each line keeps its component reference as item data, which
 * SelectedReference reads back for the edit and delete handlers. Each handler that can change the
 * periods refills the list afterwards. Controls and resolved keywords are static members, so they
 * are shared by every instance, and the keyword lookups carry over from one dialog to the next.
 */
#include "run/runcalcdlg.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "commands/componentcommands.h"
#include "dialogs/deletedlg.h"
#include "dialogs/rundlgs.h"
#include "run/simrun.h"
#include "screens/kapcontrols.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CRunCalcDlg, CKAPDlg)

BEGIN_MESSAGE_MAP(CRunCalcDlg, CKAPDlg)
ON_WM_PAINT()
ON_COMMAND(RunPeriodAddId, OnAddPeriod)
ON_COMMAND(RunPeriodDeleteId, OnDeletePeriod)
ON_COMMAND(RunPeriodEditId, OnEditPeriod)
ON_COMMAND(HourlyResultsId, OnHourlySelection)
ON_COMMAND(NonHourlyResultsId, OnNonHourlySelection)
ON_COMMAND(ParametricRunId, OnParametricOptions)
END_MESSAGE_MAP()

int16_t CRunCalcDlg::m_bFirstInit = 0;
// Shared by every instance: set in OnInitDialog and cleared again by the destructor.
CListBox* CRunCalcDlg::m_pRunPeriodList = nullptr;
CKAPButton* CRunCalcDlg::m_pExecuteButton = nullptr;
CKAPButton* CRunCalcDlg::m_pCancelButton = nullptr;
CKAPButton* CRunCalcDlg::m_pDeleteButton = nullptr;
CKAPButton* CRunCalcDlg::m_pAddButton = nullptr;
CKAPButton* CRunCalcDlg::m_pEditButton = nullptr;
CKAPButton* CRunCalcDlg::m_pHourlyButton = nullptr;
CKAPButton* CRunCalcDlg::m_pNonHourlyButton = nullptr;
CKAPButton* CRunCalcDlg::m_pParametricButton = nullptr;

// Kept across dialogs. RunPeriodKeywordsResolved becomes 1 only after both RUN-PERIOD and
// BEGIN-MONTH resolve; a later keyword whose lookup fails stays 0.
int16_t CRunCalcDlg::RunPeriodCommand = 0;
int16_t CRunCalcDlg::BeginMonthKeyword = 0;
int16_t CRunCalcDlg::BeginDayKeyword = 0;
int16_t CRunCalcDlg::BeginYearKeyword = 0;
int16_t CRunCalcDlg::EndMonthKeyword = 0;
int16_t CRunCalcDlg::EndDayKeyword = 0;
int16_t CRunCalcDlg::EndYearKeyword = 0;
int16_t CRunCalcDlg::RunPeriodKeywordsResolved = 0;

namespace {

// The dialog's size in design units.
constexpr int DialogWidth = 450;
constexpr int DialogHeight = 405;

// The month's name: 1.0 is January. Reserved values give an id the string
// table lacks, hence an empty name.
const char* MonthName(float month)
{
    // Outside the months (and for a value that is no number) any id past the
    // table does; the conversion itself must stay within an int's range.
    if (!(month > -1000.0f && month < 1000.0f))
        return "";
    // Subtracting 0.5 and truncating picks the nearest month: 1.0 gives 0.5, truncated to 0, so
    // string 118; 1.6 gives 1.1, so 119; 12.0 gives 11, so 129.
    return SimRunString(118 + static_cast<int32_t>(month - 0.5f));
}

// A day or year to the nearest whole number; 0 for a value that is no number
// or lies beyond any date, which no int conversion may be asked to hold.
int Rounded(float value)
{
    // NaN fails both comparisons, so it returns 0 here as well.
    if (!(value > -1.0e9f && value < 1.0e9f))
        return 0;
    // Adding 0.5 and then truncating: 31.0 stays 31, and 2025.6 becomes 2026.
    return static_cast<int>(value + 0.5f);
}

} // namespace

CString RunPeriodLine(const char* name, float beginMonth, float beginDay, float beginYear, float endMonth,
                      float endDay, float endYear)
{
    CString begin, end;
    begin.Format(" %d, %d  thru  ", Rounded(beginDay), Rounded(beginYear));
    end.Format(" %d, %d", Rounded(endDay), Rounded(endYear));
    // For "Run 1" with months 1 and 12, days 1 and 31 and year 2026, the line is "Run 1  --  ",
    // the name of string 118, " 1, 2026  thru  ", the name of string 129, then " 31, 2026".
    return CString(name) + "  --  " + MonthName(beginMonth) + begin + MonthName(endMonth) + end;
}

CRunCalcDlg::CRunCalcDlg(CWnd* parent) : CKAPDlg(RunCalcScreenId, RunCalcScreenId, parent)
{
    // Tells OnInitDialog to build the controls; OnInitDialog clears it afterwards, so a second
    // call on the same dialog builds nothing again.
    m_bFirstInit = 1;
}

CRunCalcDlg::CRunCalcDlg(ModelessTag, CWnd* parent) : CKAPDlg(RunCalcScreenId, RunCalcScreenId, parent)
{
    m_bFirstInit = 1;
    // Must be set before Create, which runs OnInitDialog at once with m_bFirstInit already 1.
    m_nModal = 0;
    Create(KapDialogTemplate, parent);
}

CRunCalcDlg::~CRunCalcDlg()
{
    // The list box was made with new in OnInitDialog and is deleted here; the buttons are only
    // forgotten.
    delete m_pRunPeriodList;
    m_pRunPeriodList = nullptr;
    // The buttons delete themselves with their windows.
    m_pExecuteButton = m_pCancelButton = m_pDeleteButton = m_pAddButton = m_pEditButton = nullptr;
    m_pHourlyButton = m_pNonHourlyButton = m_pParametricButton = nullptr;
}

BOOL CRunCalcDlg::OnInitDialog()
{
    if (m_bFirstInit) {
        PlaceCodedDialog(DialogWidth, DialogHeight);
        SetWindowText("Run Calculations");
        CString cancel = SimRunString(102);
        const struct {
            CKAPButton*& button;
            UINT id;
            const char* caption;
            const char* status;
            int left, top, right, bottom;
        } buttons[] = {
            {m_pExecuteButton, IDOK, "Execute Simulation", nullptr, 208, 345, 348, 370},
            {m_pCancelButton, IDCANCEL, cancel, SimRunString(704), 358, 345, 433, 370},
            // The period buttons, centred under the list, leave room
            // beside their texts as the buttons below do.
            {m_pEditButton, RunPeriodEditId, "Edit Period", nullptr, 45, 180, 155, 205},
            {m_pAddButton, RunPeriodAddId, "Add Period", nullptr, 165, 180, 275, 205},
            {m_pDeleteButton, RunPeriodDeleteId, "Delete Period", nullptr, 285, 180, 395, 205},
            {m_pHourlyButton, HourlyResultsId, "Hourly Results Selection...", nullptr, 208, 240, 433, 265},
            {m_pNonHourlyButton, NonHourlyResultsId, "Non-Hourly Results Selection...", nullptr, 208, 275,
             433, 300},
            {m_pParametricButton, ParametricRunId, "Parametric Run Options...", nullptr, 208, 310, 433, 335},
        };
        for (const auto& b : buttons) {
            b.button = new CKAPButton;
            // Execute and Cancel end the dialog as its OK and Cancel do.
            auto target = static_cast<int16_t>(b.id == IDOK || b.id == IDCANCEL ? b.id : 0);
            b.button->Create(b.caption, b.id == IDOK ? 1 : 0, CRect(b.left, b.top, b.right, b.bottom), this,
                             b.id,
                             {.command = UnboundCommand,
                              .controlType = ControlTypeButton,
                              .fontFlags = FontNormal,
                              .target = target,
                              .prompt = b.status ? b.status : b.caption,
                              .deleteFlag = 1,
                              .scaleFlag = 1});
        }
        m_pRunPeriodList = new CListBox;
        m_pRunPeriodList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
                                 ScaleRect(15, 28, 425, 170), this, RunPeriodListId);
        m_pRunPeriodList->SetFont(*GetStyleFont(FontNormal, 0, 0), FALSE);
        // Must come after the list is created, because FillRunPeriodList returns at once while
        // m_pRunPeriodList is null.
        FillRunPeriodList();
        m_bFirstInit = 0;
    }
    return CDialog::OnInitDialog();
}

void CRunCalcDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    CFont* before = dc.SelectObject(GetStyleFont(FontItalicUnderlined, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);
    const char* title = "Existing Run Periods:";
    // The title's position is in design units, scaled to pixels like the list below it.
    dc.TextOut(ScaleX(15), ScaleY(10), title, static_cast<int>(std::strlen(title)));
    dc.SelectObject(before);
}

void CRunCalcDlg::LoadRunPeriodKeywords()
{
    VynInfo info;
    info.commandName = "RUN-PERIOD";
    info.keywordName = "BEGIN-MONTH";
    // Leaves RunPeriodKeywordsResolved at 0, so the next fill or add tries the lookup again.
    if (!GETVYNINFO(&info, 1) || info.command <= 0 || info.keyword <= 0)
        return;
    RunPeriodCommand = info.command;
    BeginMonthKeyword = info.keyword;
    const struct {
        const char* name;
        int16_t& keyword;
    } keywords[] = {
        {"BEGIN-DAY", BeginDayKeyword}, {"BEGIN-YEAR", BeginYearKeyword}, {"END-MONTH", EndMonthKeyword},
        {"END-DAY", EndDayKeyword},     {"END-YEAR", EndYearKeyword},
    };
    for (const auto& each : keywords) {
        VynInfo lookup;
        lookup.commandName = "RUN-PERIOD";
        lookup.keywordName = each.name;
        // A failed lookup leaves that keyword as it was: 0, unless an earlier load had set it.
        if (GETVYNINFO(&lookup, 1))
            each.keyword = lookup.keyword;
    }
    RunPeriodKeywordsResolved = 1;
}

void CRunCalcDlg::FillRunPeriodList()
{
    if (!RunPeriodKeywordsResolved)
        LoadRunPeriodKeywords();
    // Shows nothing while RUN-PERIOD is still unresolved, or before OnInitDialog has made the
    // list.
    if (!RunPeriodKeywordsResolved || !m_pRunPeriodList)
        return;
    m_pRunPeriodList->ResetContent();
    // The number of RUN-PERIOD components in the reference list that GETVYNREFERENCEINLIST reads
    // by index i below.
    SHORT count = CREATEVYNREFERENCELIST(RunPeriodCommand, -1);
    int entries = 0;
    for (SHORT i = 0; i < count; ++i) {
        auto value = [i](int16_t keyword) {
            float number = 0;
            VYNRETRIEVEDATA(RunPeriodCommand, keyword, &number, i, 0, -1, 1, -1, -1, -1, -1, 0, 2);
            return number;
        };
        char name[144] = {};
        VYNRETRIEVEDATA(RunPeriodCommand, 0, name, i, 0, -1, 1, -1, -1, -1, -1, 0, 2);
        CString line =
            RunPeriodLine(name, value(BeginMonthKeyword), value(BeginDayKeyword), value(BeginYearKeyword),
                          value(EndMonthKeyword), value(EndDayKeyword), value(EndYearKeyword));
        LONG reference = GETVYNREFERENCEINLIST(i);
        if (reference > 0) {
            m_pRunPeriodList->AddString(line);
            // The list lacks LBS_SORT, so AddString appends and entries is the new item's index.
            // Counting only the added lines keeps each item's data matched when a reference is
            // skipped.
            m_pRunPeriodList->SetItemData(entries++, static_cast<DWORD>(reference));
        }
    }
}

int32_t CRunCalcDlg::SelectedReference() const
{
    int selected = m_pRunPeriodList ? m_pRunPeriodList->GetCurSel() : LB_ERR;
    // LB_ERR is negative, so having no selection or no list both give 0, which the handlers take
    // as nothing to act on.
    return selected < 0 ? 0 : static_cast<int32_t>(m_pRunPeriodList->GetItemData(selected));
}

void CRunCalcDlg::OnEditPeriod()
{
    int32_t reference = SelectedReference();
    CMainFrame* frame = GetMainFrame();
    if (reference == 0 || !frame)
        return;
    // The period becomes the active reference before the navigation, and the list is refilled on
    // return in case the period changed.
    SETACTIVEVYNREFERENCE(reference, 0, 1);
    frame->NavigateTo(2600);
    FillRunPeriodList();
}

void CRunCalcDlg::OnAddPeriod()
{
    if (!RunPeriodKeywordsResolved)
        LoadRunPeriodKeywords();
    // RunPeriodCommand is 0 until the keywords resolve, hence the load above. A positive answer
    // means another period may be made, and the list is refilled only when CreateComponents
    // reports success.
    SHORT command = VYNCANCREATEANOTHER(RunPeriodCommand);
    if (command > 0 && CreateComponents(command, this, 1, 0, 0, GetMainFrame()))
        FillRunPeriodList();
}

void CRunCalcDlg::OnDeletePeriod()
{
    int32_t reference = SelectedReference();
    if (reference == 0)
        return;
    // Made active before the delete dialog opens; the list is refilled whatever the dialog's
    // outcome.
    SETACTIVEVYNREFERENCE(reference, 0, 1);
    CDeleteDlg dialog(RunPeriodCommand, reference, this);
    dialog.DoModal();
    FillRunPeriodList();
}

void CRunCalcDlg::OnHourlySelection()
{
    CHourlySelDlg dialog(1, this);
    dialog.DoModal();
}

void CRunCalcDlg::OnNonHourlySelection()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->NavigateTo(3143);
}

void CRunCalcDlg::OnParametricOptions()
{
    AfxMessageBox("Parametric Run Options Not Yet Implemented");
}
