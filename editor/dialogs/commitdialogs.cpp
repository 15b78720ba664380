/*
 * Holds four coded dialogs that create their own controls on the first OnInitDialog.
 * CConfirmModsDlg asks whether to accept a change that alters other values. CRequiredDlg builds
 * one labelled row per required keyword or value. While it lives, its reference sits on the
 * GatheringReferences stack, which the screens query through a function pointer installed at
 * static initialisation. CReqRepBlockDlg hosts a report block with subject, component and series
 * controls. CExpressionDlg edits an expression or user default: install buttons copy stored
 * expressions into its box, and OnOK fills an ExpressionStore, stores it with VYNSETDATA and
 * passes it to FinishExpressionStore. CWndProtector guards the code that runs after each message
 * box.
 */
#include "dialogs/commitdialogs.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "dialogs/dialogservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/kaplistbox.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "screens/vynlists.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxdefdata.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// The components whose required keywords or values are being asked for,
// innermost last.
std::vector<int32_t> GatheringReferences;

} // namespace

namespace dialogs {

// Zero and negative references always give false; a positive one is true when any open
// required-data dialog holds it, at whatever depth.
int16_t IsRefInCurrentlyGatheringReqKeyValueList(int32_t reference)
{
    return reference > 0 && std::find(GatheringReferences.begin(), GatheringReferences.end(), reference) !=
                                GatheringReferences.end();
}

} // namespace dialogs

namespace {

// The screens ask whether a component is being asked for through the record
// of their room.
[[maybe_unused]] const bool GatheringInstalled =
    (TheScreenEditServices().isRefInCurrentlyGatheringReqKeyValueList =
         &dialogs::IsRefInCurrentlyGatheringReqKeyValueList,
     true);

} // namespace

// Only painting is handled here; OK and Cancel go through the base dialog.
BEGIN_MESSAGE_MAP(CConfirmModsDlg, CKAPDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CConfirmModsDlg::CConfirmModsDlg(CWnd* parent) : CKAPDlg(31618, 31618, parent) {}

BOOL CConfirmModsDlg::OnInitDialog()
{
    // Controls are built only on the first initialisation.
    if (m_nFirstTime) {
        PlaceCodedDialog(375, 172);
        SetWindowText("Confirm Data Modifications");
        m_pOkButton =
            CreateDialogButton(this, GetPanorixString(101), "Press OK to accept all data modifications.", 1,
                               CRect(195, 110, 270, 134), IDOK, FontNormal);
        m_pCancelButton =
            CreateDialogButton(this, GetPanorixString(102), "Press Cancel to restore previous values.", 0,
                               CRect(280, 110, 355, 134), IDCANCEL, FontNormal);
        SetDefID(IDOK);
        m_nFirstTime = 0;
    }
    return CDialog::OnInitDialog();
}

void CConfirmModsDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    // The previous font is kept so that it can be selected back after the text is drawn.
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    const char* lines[] = {"This data modification will cause other values to change.",
                           "Press OK to accept all data modifications or",
                           "Cancel to restore the previous values."};
    int y = 10;
    for (const char* line : lines) {
        // With TA_CENTER, x is the centre of each line, at half the scaled width of 365.
        dc.TextOut(ScaleX(365) / 2, ScaleY(y), line);
        y += 18;
    }
    dc.SelectObject(before);
}

namespace {

// Used as both template ids passed to the base dialog.
constexpr int16_t RequiredDialogId = 31645;
// The rows' controls are numbered from here.
constexpr UINT FirstRowId = 12001;
// The selection field of a combo box of a coded dialog (design units).
constexpr int16_t ComboItemHeight = 21;

// The keyword and element of the dialog's i-th row, as TESSARO lists them.
void RequiredRow(const CRequiredDlg& dialog, int16_t i, LONG& keyword, SHORT& element)
{
    // Starting values for when the lookup sets nothing: keyword 0 finds no defaults, so
    // CreateRowControl gives such a row no control.
    keyword = 0;
    element = -1;
    // Mode 0 lists the required keywords of the type value; any other mode lists the required
    // values of the reference.
    if (dialog.m_nMode == 0)
        VYNGETREQUIREDKEYWORD(dialog.m_lCommand, dialog.m_lTypeValue, i, &keyword, &element);
    else
        VYNGETREQUIREDVALUEDATA(dialog.m_lCommand, dialog.m_lReference, 0, i, &keyword, &element);
}

} // namespace

BEGIN_MESSAGE_MAP(CRequiredDlg, CKAPDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CRequiredDlg::CRequiredDlg(int32_t command, int32_t reference, int32_t typeValue, int16_t mode, int16_t rows,
                           CWnd* parent)
    : CKAPDlg(RequiredDialogId, RequiredDialogId, parent), m_nMode(mode),
      m_lReference(reference == -1 ? GETACTIVEVYNREFERENCE(command) : reference), m_lCommand(command),
      m_nComponentType(CommandComponentType(command)), m_lTypeValue(typeValue), m_nRows(rows)
{
    // A second dialog for the component is told of and still opens; the
    // reference enters the list again, so that each dialog takes out only
    // its own entry.
    if (parent && IsRefInCurrentlyGatheringReqKeyValueList(m_lReference))
        parent->MessageBox("Component already being checked for dynamic required values.",
                           "AddRefToCurrentlyGatheringReqKeyValueList()", MB_OK | MB_ICONSTOP);
    // The reference is pushed even after the warning, so the same reference can appear more than
    // once.
    GatheringReferences.push_back(m_lReference);
}

CRequiredDlg::~CRequiredDlg()
{
    // Searching from the back removes the newest matching entry; with [7, 7] each of the two
    // dialogs for 7 removes one.
    auto last = std::find(GatheringReferences.rbegin(), GatheringReferences.rend(), m_lReference);
    // std::next(last).base() turns the reverse iterator into a forward iterator at the same
    // element.
    if (last != GatheringReferences.rend())
        GatheringReferences.erase(std::next(last).base());
}

// The five arrays are parallel, indexed by row, and are cleared together so that their indexes
// stay aligned.
void CRequiredDlg::ResetRows()
{
    m_aRowKeywords.RemoveAll();
    m_aRowTops.RemoveAll();
    m_aRowRights.RemoveAll();
    m_aRowUnits.RemoveAll();
    m_aRowElements.RemoveAll();
}

BOOL CRequiredDlg::IsNewRowKeyword(int32_t keyword) const
{
    // Used so that a keyword repeated over several elements is labelled on its first row only.
    return !m_aRowKeywords.Contains(keyword);
}

CString CRequiredDlg::RowLabel(int16_t row) const
{
    // The row must be below the arrays' size; a stored keyword of 0 finds no defaults and gives an
    // empty label.
    int32_t keyword = m_aRowKeywords[row];
    const CPXDefData* defaults = keyword > 0 ? PXGETDEFAULTDATA(static_cast<int16_t>(keyword)) : nullptr;
    if (!defaults)
        return CString();
    CString label = defaults->m_strLabel;
    // A label ending in a space gets the stored element number appended; element 0 is stored as 1,
    // so "Layer " becomes "Layer 1:".
    if (!label.IsEmpty() && label[label.GetLength() - 1] == ' ') {
        CString number;
        number.Format("%d", m_aRowElements[row]);
        label += number;
    }
    return label + ":";
}

BOOL CRequiredDlg::OnInitDialog()
{
    // Later calls skip the building and only run the base initialisation.
    if (!m_nFirstTime)
        return CDialog::OnInitDialog();
    ResetRows();

    CString title = "Required " + GetCommandLabel(m_lCommand) + " Data";
    const char* name = GetComponentName(m_lCommand, m_lReference);
    if (name && *name)
        title += CString(" for '") + name + "'";
    SetWindowText(title);

    CClientDC dc(this);
    // The title's width plus 50 scaled units sets the smallest width the dialog may have.
    int minimumWidth = dc.GetTextExtent(title).cx + ScaleX(50);
    std::vector<std::pair<LONG, SHORT>> rows;
    int widest = ReadRequiredRows(dc, rows);

    int controlWidth = ScaleX(200);
    // The control column starts at 100 scaled units or at the widest label plus 40, whichever is
    // larger.
    int labelColumn = std::max(ScaleX(100), ScaleX(40) + widest);
    int width = labelColumn + controlWidth + ScaleX(25);
    // Half of any shortfall moves the control column right. For example, a width of 400 against a
    // minimum of 500 adds 50 to the label column and makes the width 500.
    if (width < minimumWidth) {
        labelColumn += (minimumWidth - width) / 2;
        width = minimumWidth;
    }
    m_nLabelColumn = static_cast<int16_t>(labelColumn);

    // Rows are 30 design units apart starting at 15; a skipped keyword advances neither the row
    // nor the id, so the ids stay consecutive.
    int row = 15; // design units
    UINT id = FirstRowId;
    for (auto [keyword, element] : rows) {
        if (!CreateRowControl(keyword, element, row, id, labelColumn, controlWidth, width))
            continue;
        ++id;
        row += 30;
    }
    // The buttons sit 7 design units below the row after the last one, and the dialog's height
    // leaves 62 units below that row.
    CreateRequiredButtons(width, row);
    SetDefID(IDOK);
    PlaceCodedDialogPixels(width, ScaleY(row + 62));
    m_nFirstTime = 0;
    return CDialog::OnInitDialog();
}

// The rows' keywords and elements, and the widest of their labels in the
// label font.
int CRequiredDlg::ReadRequiredRows(CDC& dc, std::vector<std::pair<LONG, SHORT>>& rows)
{
    // Measuring in the same font that OnPaint uses for the labels keeps the width in step with the
    // drawn text.
    CFont* labelFont = GetStyleFont(FontNormal, 0, 0);
    CFont* before = labelFont ? dc.SelectObject(labelFont) : nullptr;
    int widest = 0;
    for (int16_t i = 0; i < m_nRows; ++i) {
        LONG keyword;
        SHORT element;
        RequiredRow(*this, i, keyword, element);
        // Every listed pair is kept, including keyword 0; CreateRowControl filters them out later.
        rows.emplace_back(keyword, element);
        const CPXDefData* defaults = keyword > 0 ? PXGETDEFAULTDATA(static_cast<int16_t>(keyword)) : nullptr;
        if (defaults && !defaults->m_strLabel.IsEmpty())
            widest = std::max<int>(widest, dc.GetTextExtent(defaults->m_strLabel).cx);
    }
    if (before)
        dc.SelectObject(before);
    return widest;
}

// A row's control at design row `row`: a combo box for a symbol, else an
// edit, with the row's keyword, place, units and element kept; FALSE for a
// keyword without defaults or information, which takes no row.
BOOL CRequiredDlg::CreateRowControl(LONG keyword, SHORT element, int row, UINT id, int labelColumn,
                                    int controlWidth, int width)
{
    // No defaults, or no information about the keyword, means no row.
    const CPXDefData* defaults = keyword > 0 ? PXGETDEFAULTDATA(static_cast<int16_t>(keyword)) : nullptr;
    VynInfo info;
    info.keyword = static_cast<SHORT>(keyword);
    if (!defaults || !GETVYNINFOFROMKEYIDX(&info))
        return FALSE;
    int right = labelColumn + controlWidth;
    auto command = static_cast<int16_t>(m_lCommand);
    auto key = static_cast<int16_t>(keyword);
    // Symbol data gets a combo box whose dropped list reaches 220 design units below the row.
    if (IsSymbolDataType(info.dataType, 1)) {
        auto* combo = new (std::nothrow) CKAPComboBox;
        if (!combo ||
            !combo->Create(0, CRect(labelColumn, ScaleY(row), right, ScaleY(row + 220)), this, id,
                           ControlTypeCombo, info.dataType, FontNormal, ComboItemHeight, "", command, key,
                           info.elements, info.symbolType, 1, 0, 0, static_cast<int16_t>(width - 8), element,
                           defaults->m_nValue1, defaults->m_nValue2, 1, 1))
            delete combo;
    } else {
        int16_t limit = 0;
        if (IsNumericDataType(info.dataType, TRUE)) {
            // Numeric edits are 75 scaled units narrower, which leaves room for the units text
            // that OnPaint draws 5 units past the stored right edge.
            right -= ScaleX(75);
            limit = -1; // a number as it is ("%g")
        } else if (IsTextDataType(info.dataType, keyword, TRUE)) {
            // Text ignores the element, and its limit is four times the stored length, capped at
            // EditTextLimit; for example, a length of 32 gives 128.
            element = -1;
            limit = static_cast<int16_t>(std::min<LONG>(4 * VYNGETKEYVALUELENGTH(keyword), EditTextLimit));
        }
        auto* edit = new (std::nothrow) CKAPEdit;
        if (!edit ||
            !edit->Create(ES_AUTOHSCROLL,
                          CRect(labelColumn + 3, ScaleY(row) + 2, right, ScaleY(row + 18) + 2), this, id,
                          ControlTypeEdit, info.dataType, FontNormal, limit, "", command, key, info.elements,
                          info.symbolType, element, -1, defaults->m_nValue1, defaults->m_nValue2, 0, 0))
            delete edit;
    }
    // A repeated keyword is stored as 0, and OnPaint draws labels only for keywords above 0.
    m_aRowKeywords.Add(IsNewRowKeyword(keyword) ? keyword : 0);
    m_aRowTops.Add(static_cast<int16_t>(ScaleY(row)));
    m_aRowRights.Add(static_cast<int16_t>(right));
    m_aRowUnits.Add(info.units);
    // Stored one above the element, so -1 becomes 0; RowLabel prints this number.
    m_aRowElements.Add(static_cast<int16_t>(element + 1));
    return TRUE;
}

// Done and Cancel below the rows, at the dialog's right.
void CRequiredDlg::CreateRequiredButtons(int width, int row)
{
    // x is 20 scaled units in from the right; Done spans x-165 to x-90 and Cancel spans x-75 to x,
    // in scaled units.
    int x = width - ScaleX(20);
    int top = ScaleY(row + 7);
    int bottom = ScaleY(row + 7 + 24);
    m_pDoneButton =
        CreateDialogButton(this, GetPanorixString(103), "Press Done once all required data is defined.", 1,
                           CRect(x - ScaleX(165), top, x - ScaleX(90), bottom), IDOK, FontNormal, TRUE, 0);
    m_pCancelButton = CreateDialogButton(
        this, GetPanorixString(102), "Press Cancel to leave dialog without specifying required data.", 0,
        CRect(x - ScaleX(75), top, x, bottom), IDCANCEL, FontNormal, TRUE, 0);
}

void CRequiredDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    // Each child that is one of this code's edit controls gets a sunken frame around it.
    for (HWND each : ChildWindows(this))
        if (auto* edit = dynamic_cast<CKAPEdit*>(CWnd::FromHandlePermanent(each)))
            DrawSunkenEditFrame(&dc, edit);
    dc.SetBkMode(TRANSPARENT);
    constexpr COLORREF Black = RGB(0, 0, 0);
    for (int16_t i = 0; i < m_aRowKeywords.GetSize(); ++i) {
        int y = m_aRowTops[i] + ScaleY(3);
        // Labels are right-aligned 15 scaled units left of the control column; units are drawn 5
        // units right of each row's stored right edge.
        if (m_aRowKeywords[i] > 0)
            DrawScreenText(&dc, GetStyleFont(FontNormal, 0, 0), TA_RIGHT, Black, m_nLabelColumn - ScaleX(15),
                           y, RowLabel(i));
        CString units = UnitsLabel(m_aRowUnits[i]);
        if (!units.IsEmpty())
            DrawScreenText(&dc, GetStyleFont(FontDialog, 0, 0), TA_LEFT, Black, m_aRowRights[i] + ScaleX(5),
                           y, units);
    }
}

BEGIN_MESSAGE_MAP(CReqRepBlockDlg, CKAPDlg)
ON_WM_PAINT()
ON_MESSAGE(WM_STOREVALUE, OnStoreValueNotice)
END_MESSAGE_MAP()

CReqRepBlockDlg::CReqRepBlockDlg(CWnd* parent) : CKAPDlg(31920, 31920, parent) {}

BOOL CReqRepBlockDlg::OnInitDialog()
{
    // Without a loaded block no controls are built, and m_nFirstTime stays set, so a later
    // initialisation tries again.
    const HourlyReportKeywords& k = HourlyKeywords();
    if (!m_nFirstTime || !k.BlockLoaded())
        return CDialog::OnInitDialog();
    PlaceCodedDialog(395, 395);
    SetWindowText("Required Report Block Data");
    m_block.Create(this, {SubjectId, ComponentId, SeriesId}, CRect(152, 10, 375, 260),
                   CRect(152, 35, 375, 285), CRect(40, 82, 375, 315), static_cast<int16_t>(ScaleX(395) - 8));
    m_pDoneButton =
        CreateDialogButton(this, GetPanorixString(103), "Press Done to complete component creation process.",
                           1, CRect(200, 333, 280, 358), IDOK, FontNormal);
    m_pCancelButton =
        CreateDialogButton(this, GetPanorixString(102),
                           "Press Cancel to leave this dialog without specifying all required data.", 0,
                           CRect(295, 333, 375, 358), IDCANCEL, FontNormal);
    SetDefID(IDOK);
    m_nFirstTime = 0;
    return CDialog::OnInitDialog();
}

LRESULT CReqRepBlockDlg::OnStoreValueNotice(WPARAM wParam, LPARAM)
{
    // A new subject can change which controls are shown, so the whole label area is repainted.
    if (wParam == SubjectId) {
        if (m_block.StoreSubject(this)) {
            CRect area = ScaleRect(5, 8, 380, 330);
            InvalidateRect(&area);
        }
    } else if (wParam == ComponentId) {
        m_block.StoreComponent(this);
    }
    // Every notice is answered with 1.
    return 1;
}

void CReqRepBlockDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    // Without a subject box only the background is drawn.
    if (!m_block.subjectBox)
        return;
    dc.SetBkMode(TRANSPARENT);
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    constexpr COLORREF Black = RGB(0, 0, 0);
    DrawScreenText(&dc, font, TA_LEFT, Black, ScaleX(20), ScaleY(13), "Variable Type:");
    // The component label is drawn only while the block shows its component box.
    if (m_block.componentBoxShown)
        DrawScreenText(&dc, font, TA_LEFT, Black, ScaleX(20), ScaleY(38), "Building Component:");
    DrawScreenText(&dc, font, TA_LEFT, Black, ScaleX(20), ScaleY(63), "Selected Hourly Results Series:");
}

namespace {

namespace lists = velora::vynlists;

// Expression sources of TESSAROGETEXPRESSIONTEXT by install source.
constexpr LONG ExpressionSources[] = {-1, 8, 2};
// Indexed by the same source as ExpressionSources; CopyExpression names the source in its
// question.
constexpr const char* SourceNames[] = {"User Input", "User Default", "QEN-2 Default"};

// Value kinds of VYNSETDATA.
inline constexpr int16_t KindUserInput = 6;
// VYNRETRIEVEDEFAULT answers with these same kinds in ReadInitialState.
inline constexpr int16_t KindUserDefaultValue = 7;
inline constexpr int16_t KindUserDefaultExpression = 8;

// The longest expression: the data library's text buffers are 4096 bytes.
inline constexpr int ExpressionLimit = 4095;

// The box's left, right and the width of an install button (design units).
inline constexpr int ExpressionRight = 575;
// An install button is 250 design units wide, and the buttons end at the expression box's right
// edge.
inline constexpr int InstallWidth = 250;

// A push button bound to nothing that only tells the dialog it was pressed.
void CreateNoticeButton(CWnd* dialog, const char* caption, const char* prompt, const CRect& place, UINT id)
{
    // Bound to UnboundCommand, so a press stores nothing; OnCommand recognises the press by the
    // button's id.
    CreateBoundButton(dialog, caption, 0, place, id,
                      {.command = UnboundCommand,
                       .controlType = ControlTypeButton,
                       .fontFlags = FontNormal,
                       .prompt = prompt,
                       .deleteFlag = 1,
                       .scaleFlag = 1});
}

// A radio button of the user-default choice: bound to no project setting,
// so that it stores nothing.
void CreateChoiceButton(CWnd* dialog, const char* caption, const char* prompt, const CRect& place, UINT id,
                        int16_t type)
{
    // Command 0 with keyword UnboundCommand leaves the radio button bound to no project setting.
    CreateBoundButton(dialog, caption, 0, place, id,
                      {.command = 0,
                       .keyword = UnboundCommand,
                       .controlType = type,
                       .fontFlags = FontNormal,
                       .prompt = prompt,
                       .deleteFlag = 1,
                       .scaleFlag = 1});
}

BOOL HasExpression(int32_t command, int32_t keyword, int16_t element, int32_t reference, int16_t source)
{
    // The buffer is only a target for the text; a result above 0 means an expression exists for
    // that source.
    char text[ExpressionLimit + 1] = "";
    return TESSAROGETEXPRESSIONTEXT(command, keyword, element, reference, text, ExpressionSources[source],
                                    -1) > 0;
}

} // namespace

// True when the range from first to last lies inside a text of the given length and the reference
// is below 1000; for example, first 3, last 5 and length 10 give true.
BOOL NamesFaultyCharacters(int32_t first, int32_t last, int32_t reference, int length)
{
    return reference < 1000 && first >= 0 && last >= first && last < length;
}

BEGIN_MESSAGE_MAP(CExpressionDlg, CKAPDlg)
ON_WM_PAINT()
ON_MESSAGE(WM_EDITCHAR, OnEditChar)
ON_MESSAGE(WM_STOREVALUE, OnStoreValueNotice)
ON_SCREEN_REFRESHES_IGNORED()
END_MESSAGE_MAP()

CExpressionDlg::CExpressionDlg(int32_t command, int32_t keyword, int32_t reference, int16_t element,
                               int16_t mode, int16_t displayCode, CWnd* parent)
    : CKAPDlg(31730, 31730, parent), m_lCommand(command), m_lKeyword(keyword), m_lReference(reference),
      m_nElement(element < 0 ? int16_t{0} : element), m_nMode(mode), m_nDisplayCode(displayCode)
{
}

BOOL CExpressionDlg::OnInitDialog()
{
    // Controls are built only on the first initialisation.
    if (m_nFirstTime) {
        PlaceCodedDialog(DesignWidth, DesignHeight());
        SetWindowText(Title());
        int16_t type = VYNGETKEYTYPE(m_lKeyword);
        // These two flags choose the value control: a combo box for symbols, an edit for numbers,
        // or none.
        m_bSymbolic = IsSymbolDataType(type, 1) ? 1 : 0;
        m_bNumeric = IsNumericDataType(type, TRUE) ? 1 : 0;
        CreateControls();
        CreateInstallButtons();
        ReadInitialState();
        SetDefID(IDOK);
        m_nFirstTime = 0;
    }
    return CDialog::OnInitDialog();
}

void CExpressionDlg::CreateControls()
{
    int height = DesignHeight();
    // Mode 0 edits the user default, with three radio choices and a value control; any other mode
    // shows only the expression box.
    if (!m_nMode) {
        CreateChoiceButton(this, "Use QEN-2 Default", "Use the QEN-2 default and not a user-defined default.",
                           CRect(10, 40, 160, 60), EngineChoiceId, ControlTypeRadioFirst);
        CreateChoiceButton(this, "User-Defined Default Value:", "Enter a user-defined default value.",
                           CRect(10, 65, 200, 85), ValueChoiceId, ControlTypeRadioNext);
        CreateChoiceButton(this,
                           "User-Defined Default Expression:", "Enter a user-defined default expression.",
                           CRect(10, 90, 240, 110), ExpressionChoiceId, ControlTypeRadioNext);
        if (m_bSymbolic) {
            auto* combo = new (std::nothrow) CKAPComboBox;
            if (combo && combo->Create(0, CRect(200, 66, 400, 286), this, DefaultValueId,
                                       {.command = UnboundCommand,
                                        .keyword = 1,
                                        .controlType = ControlTypeCombo,
                                        .fontFlags = FontNormal,
                                        .prompt = "Select user-defined default from drop-down list.",
                                        .deleteFlag = 1,
                                        .scaleFlag = 1},
                                       21)) {
                // Filled as a symbol keyword's list, without its action
                // entries: a default names a symbol, never an action.
                BindingRecord& b = combo->m_binding;
                // The binding is pointed at the keyword only while FillList runs, so that it lists
                // that keyword's symbols; afterwards it is unbound again, so a selection stores
                // nothing.
                b.command = static_cast<int16_t>(m_lCommand);
                b.keyword = static_cast<int16_t>(m_lKeyword);
                b.symbolType =
                    GETVYNSYMBOLTYPE(static_cast<SHORT>(m_lCommand), static_cast<SHORT>(m_lKeyword));
                combo->m_bUndefinedAllowed = 0;
                combo->m_lCreateCommand = 0;
                combo->m_lLibraryCommand = 0;
                combo->FillList();
                b.command = UnboundCommand;
                b.keyword = 1;
                b.symbolType = 0;
                m_pValueCombo = combo;
            } else {
                delete combo;
            }
        } else if (m_bNumeric) {
            VynInfo info;
            info.keyword = static_cast<SHORT>(m_lKeyword);
            if (GETVYNINFOFROMKEYIDX(&info))
                m_nUnitsIndex = info.units;
            // Moved 3 right and 2 down inside its scaled place, the same offsets the required-data
            // rows use for their edits.
            CRect place = ScaleRect(200, 66, 300, 84);
            place.left += 3;
            place.OffsetRect(0, 2);
            auto* edit = new (std::nothrow) CKAPEdit;
            if (edit && edit->Create(ES_RIGHT | ES_MULTILINE | ES_AUTOHSCROLL, place, this, DefaultValueId,
                                     {.command = UnboundCommand,
                                      .keyword = 1,
                                      .dataType = 3,
                                      .controlType = ControlTypeEdit,
                                      .fontFlags = FontNormal,
                                      .precisionOrLimit = m_nDisplayCode,
                                      .prompt = "Enter user-defined default value."}))
                m_pValueEdit = edit;
            else
                delete edit;
        }
    }
    // The box sits higher in the other modes because they have no radio choices above it.
    CRect box = m_nMode ? ScaleRect(15, 38, ExpressionRight, 193) : ScaleRect(75, 115, ExpressionRight, 270);
    auto* expression = new (std::nothrow) CKAPEdit;
    if (expression &&
        expression->Create(ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL, box, this,
                           ExpressionEditId,
                           {.command = UnboundCommand,
                            .keyword = 1,
                            .controlType = ControlTypeEdit,
                            .fontFlags = FontFixed,
                            .precisionOrLimit = ExpressionLimit,
                            .prompt = "Enter the expression which defines this building element."})) {
        // The limit matches the 4095-character buffers that read expressions back.
        expression->LimitText(ExpressionLimit);
        m_pExpressionEdit = expression;
    } else {
        delete expression;
    }
    CreateDialogButton(this, GetPanorixString(101), GetPanorixString(101), 1,
                       CRect(410, height - 60, 485, height - 36), IDOK, FontNormal);
    CreateDialogButton(this, GetPanorixString(102), GetPanorixString(102), 0,
                       CRect(505, height - 60, 580, height - 36), IDCANCEL, FontNormal);
}

void CExpressionDlg::CreateInstallButtons()
{
    // The box's bottom in design units; install buttons sit in a band from 3 to 27 units below it.
    int bottom = m_nMode ? 193 : 270;
    int engine = 0, userDefault = 0, userInput = 0;
    if (HasExpression(m_lCommand, m_lKeyword, m_nElement, m_lReference, EngineDefault))
        engine = ExpressionRight - InstallWidth;
    // With an engine expression its button starts at 575 - 250 = 325, and the next one at 325 - 20
    // - 250 = 55; without one the next starts at 575 - 250 = 325.
    int next = (engine > 0 ? engine - 20 : ExpressionRight) - InstallWidth;
    // Other modes offer the user-default expression; mode 0 offers the user-input expression only
    // when the stored kind is user input.
    if (m_nMode) {
        if (HasExpression(m_lCommand, m_lKeyword, m_nElement, m_lReference, UserDefault))
            userDefault = next;
    } else if (GETVYNDATATYPE(m_lCommand, m_lKeyword, m_nElement, m_lReference, 0) == KindUserInput &&
               HasExpression(m_lCommand, m_lKeyword, m_nElement, m_lReference, UserInput)) {
        userInput = next;
    }
    auto row = [bottom](int left) { return CRect(left, bottom + 3, left + InstallWidth, bottom + 27); };
    // At most one of the user-input and user-default buttons is made, and the engine button can be
    // added beside it.
    if (userInput > 0)
        CreateNoticeButton(this, "Install Expression From User Input",
                           "Select this button to install the user input expression.", row(userInput),
                           InstallUserInputId);
    else if (userDefault > 0)
        CreateNoticeButton(this, "Install Expression From User Default",
                           "Select this button to install the user-defined default expression.",
                           row(userDefault), InstallUserDefaultId);
    if (engine > 0)
        CreateNoticeButton(this, "Install Expression From QEN-2 Default",
                           "Select this button to install the QEN-2 default expression.", row(engine),
                           InstallEngineDefaultId);
}

void CExpressionDlg::ReadInitialState()
{
    char text[ExpressionLimit + 1] = "";
    // In the other modes the box is filled only when the stored value is a user-input expression.
    if (m_nMode) {
        if (GETVYNDATATYPE(m_lCommand, m_lKeyword, m_nElement, m_lReference, 0) == KindUserInput &&
            TESSAROGETEXPRESSIONTEXT(m_lCommand, m_lKeyword, m_nElement, m_lReference, text, -1, -1) > 0 &&
            m_pExpressionEdit)
            m_pExpressionEdit->SetWindowText(text);
        return;
    }
    // Neither symbol nor number: the message is shown and no choice is checked.
    if (!m_bSymbolic && !m_bNumeric) {
        AfxMessageBox("This dialog not implemented for this data type.");
        return;
    }
    // The 4-byte default is read either as a 32-bit symbol or as a float; memcpy copies its bytes
    // without reinterpreting the pointer.
    BYTE value[4] = {};
    SHORT status = VYNRETRIEVEDEFAULT(1, m_lCommand, m_lKeyword, value, m_nElement, m_lReference, -1);
    if (status == KindUserDefaultValue) {
        SelectDefaultChoice(1);
        if (m_pValueCombo) {
            int32_t word = 0;
            std::memcpy(&word, value, sizeof word);
            m_pValueCombo->SelectByItemData(word);
        } else if (m_pValueEdit) {
            float number = 0;
            std::memcpy(&number, value, sizeof number);
            CString shown;
            m_pValueEdit->SetWindowText(
                FormatNumberOrStatus(shown, number, KindUserDefaultValue, m_nDisplayCode));
        }
    } else if (status == KindUserDefaultExpression) {
        SelectDefaultChoice(2);
    } else {
        SelectDefaultChoice(0);
    }
    // The stored user-default expression is shown whichever choice was checked.
    if (TESSAROGETEXPRESSIONTEXT(m_lCommand, m_lKeyword, m_nElement, m_lReference, text, 8, -1) > 0 &&
        m_pExpressionEdit)
        m_pExpressionEdit->SetWindowText(text);
}

void CExpressionDlg::SelectDefaultChoice(int16_t choice)
{
    // Only the chosen button is checked; ids without a button are skipped because GetDlgItem finds
    // nothing.
    const UINT ids[] = {EngineChoiceId, ValueChoiceId, ExpressionChoiceId};
    for (int16_t i = 0; i < 3; ++i)
        if (auto* button = static_cast<CButton*>(GetDlgItem(ids[i])))
            button->SetCheck(i == choice ? 1 : 0);
}

void CExpressionDlg::FollowInput(UINT id)
{
    // Typing into the value or expression control selects its radio choice, so OK stores what was
    // typed.
    if (id == DefaultValueId && !IsDlgButtonChecked(ValueChoiceId))
        SelectDefaultChoice(1);
    else if (id == ExpressionEditId && !IsDlgButtonChecked(ExpressionChoiceId))
        SelectDefaultChoice(2);
}

LRESULT CExpressionDlg::OnEditChar(WPARAM wParam, LPARAM)
{
    // The message carries the control's id in wParam.
    FollowInput(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CExpressionDlg::OnStoreValueNotice(WPARAM wParam, LPARAM)
{
    FollowInput(static_cast<UINT>(wParam));
    return 0;
}

BOOL CExpressionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    constexpr UINT Clicked = 0;         // BN_CLICKED
    constexpr UINT SelectionChange = 1; // CBN_SELCHANGE
    UINT id = LOWORD(wParam);
    UINT notice = HIWORD(lParam);
    // The install ids run consecutively from InstallUserInputId, so the offset is the source
    // index; a non-zero lParam means the click came from a control.
    if (notice == Clicked && id >= InstallUserInputId && id <= InstallEngineDefaultId && lParam) {
        CopyExpression(static_cast<int16_t>(id - InstallUserInputId));
        return TRUE;
    }
    // The box is bound to nothing and tells the dialog of no choice: the
    // dialog follows the selection itself.
    if (notice == SelectionChange && id == DefaultValueId && m_pValueCombo)
        FollowInput(id);
    // Every command not handled above, including the selection change, continues to the base
    // dialog.
    return CKAPDlg::OnCommand(wParam, lParam);
}

void CExpressionDlg::FocusExpression()
{
    if (m_pExpressionEdit)
        m_pExpressionEdit->SetFocusSelectAll();
}

void CExpressionDlg::CopyExpression(int16_t source)
{
    // The range check keeps the index inside SourceNames and ExpressionSources.
    if (source < UserInput || source > EngineDefault || !m_pExpressionEdit)
        return;
    CWndProtector held(this);
    BOOL replace = TRUE;
    // The user is asked only when the box already holds text; the modal box may destroy the
    // dialog, which Gone then reports.
    if (m_pExpressionEdit->GetWindowTextLength() > 0) {
        CString question;
        question.Format("Are you sure you wish to overwrite the existing expression with the %s expression?",
                        SourceNames[source]);
        replace = AfxMessageBox(question, MB_YESNO) == IDYES;
        if (held.Gone())
            return;
    }
    if (replace) {
        char text[ExpressionLimit + 1] = "";
        if (TESSAROGETEXPRESSIONTEXT(m_lCommand, m_lKeyword, m_nElement, m_lReference, text,
                                     ExpressionSources[source], -1) > 0) {
            m_pExpressionEdit->SetWindowText(text);
            // A copied expression also selects the expression choice, where that button exists.
            if (GetDlgItem(ExpressionChoiceId) && !IsDlgButtonChecked(ExpressionChoiceId))
                SelectDefaultChoice(2);
        } else {
            AfxMessageBox("CExpressionDlg::CopyExpression() Error:  Expression Not Found.");
            if (held.Gone())
                return;
        }
    }
    FocusExpression();
}

// What OK stores: the kind, the value's bytes or text, and the flag that
// removes the user default; or why nothing is stored.
struct CExpressionDlg::ExpressionStore {
    // Zero until a choice sets one of the kinds above.
    int16_t kind = 0;
    BOOL chosen = FALSE;
    BOOL refused = FALSE;
    BOOL reset = FALSE;
    CString text;
    // symbol and required give `value` storage inside the struct, so the struct must outlive the
    // VYNSETDATA call.
    int32_t symbol = 0;
    float required = qenvyn::ValueRequired;
    void* value = nullptr;
    int16_t removeDefault = 0;
    // What the data library answered the store; 0 when it refused it.
    SHORT status = 1;

    // No user default: the default goes, and the value stays as it is.
    void RemoveUserDefault()
    {
        // Removing the user default stores ValueRequired as a user default value, with
        // removeDefault set.
        kind = KindUserDefaultValue;
        value = &required;
        removeDefault = 1;
        chosen = TRUE;
    }
};

void CExpressionDlg::OnOK()
{
    CWndProtector held(this);
    ExpressionStore store;
    // The other modes always take the expression path.
    if (m_nMode || IsDlgButtonChecked(ExpressionChoiceId)) {
        ReadExpressionChoice(store);
    } else if (IsDlgButtonChecked(ValueChoiceId)) {
        // ReadValueChoice returns FALSE only when the dialog is gone; a refusal comes back through
        // store.refused.
        if (!ReadValueChoice(store))
            return;
    } else if (IsDlgButtonChecked(EngineChoiceId)) {
        store.RemoveUserDefault();
    }
    if (held.Gone())
        return;
    // If no radio choice is checked, nothing is stored and status stays 1.
    if (store.chosen) {
        // Only an expression travels with its length; a value's text ends
        // with its NUL.
        int16_t length = store.kind == KindUserInput || store.kind == KindUserDefaultExpression
                             ? static_cast<int16_t>(store.text.GetLength())
                             : int16_t{0};
        WaitCursor wait;
        // The answer goes to FinishExpressionStore, where 0 means the data library refused the
        // store.
        store.status =
            VYNSETDATA(m_lCommand, m_lKeyword, store.value, m_lReference, 0, 0, EditTrackingIsOn(),
                       m_nElement, 0, store.kind, 0, store.removeDefault, 0, length, 0, 0, 0, 1, 1);
    }
    FinishExpressionStore(store);
}

void CExpressionDlg::ReadExpressionChoice(ExpressionStore& store)
{
    if (m_pExpressionEdit)
        m_pExpressionEdit->GetWindowText(store.text);
    // An empty box in the other modes resets the value; in mode 0 it removes the user default.
    if (!store.text.IsEmpty()) {
        store.kind = m_nMode ? KindUserInput : KindUserDefaultExpression;
        // The pointer points into the CString's buffer and stays valid only while store.text is
        // not changed.
        store.value = const_cast<char*>(static_cast<const char*>(store.text));
        store.chosen = TRUE;
    } else if (m_nMode) {
        store.reset = TRUE;
    } else {
        // An empty user-default expression asks for no user default.
        store.RemoveUserDefault();
    }
}

void CExpressionDlg::RefuseStore(ExpressionStore& store, const char* message, CWnd* focus, BOOL selectAll)
{
    CWndProtector held(this);
    AfxMessageBox(message);
    store.refused = TRUE;
    // With no control to focus, only the message is shown.
    if (held.Gone() || !focus)
        return;
    // Select-all applies only to the edit controls of this code; any other window just takes the
    // focus.
    if (auto* edit = dynamic_cast<CKAPEdit*>(focus); edit && selectAll)
        edit->SetFocusSelectAll();
    else
        focus->SetFocus();
}

BOOL CExpressionDlg::ReadValueChoice(ExpressionStore& store)
{
    CWndProtector held(this);
    store.kind = KindUserDefaultValue;
    if (m_pValueCombo) {
        int selected = m_pValueCombo->GetCurSel();
        if (selected < 0) {
            RefuseStore(store, "You must select an item from the drop-down value list before pressing OK.",
                        m_pValueCombo, FALSE);
        } else {
            // The item data holds the symbol that the list entry stands for.
            store.symbol = static_cast<int32_t>(m_pValueCombo->GetItemData(selected));
            store.value = &store.symbol;
            store.chosen = TRUE;
        }
    } else if (m_pValueEdit) {
        m_pValueEdit->GetWindowText(store.text);
        if (store.text.IsEmpty()) {
            RefuseStore(store, "You must enter a valid number in the edit control before pressing OK.",
                        m_pValueEdit, TRUE);
        } else {
            CString message;
            // Any message is shown even when the value is accepted; only a zero result refuses it.
            int16_t accepted = CheckValueRange(m_lCommand, m_lKeyword, ParseNumberText(store.text),
                                               m_nDisplayCode, message, 0);
            if (!message.IsEmpty()) {
                AfxMessageBox(message);
                if (held.Gone())
                    return FALSE;
            }
            if (!accepted) {
                store.refused = TRUE;
                m_pValueEdit->SetFocus();
            } else {
                // A number is passed as its text, ended by its NUL, with length 0.
                store.value = const_cast<char*>(static_cast<const char*>(store.text));
                store.chosen = TRUE;
            }
        }
    } else {
        RefuseStore(store, "User-defined default values can only be entered for symbolic or numeric data.",
                    nullptr, FALSE);
    }
    // Reached on every path that keeps the dialog alive, refused or not.
    return TRUE;
}

// After the store: an emptied expression resets the value; a refusal keeps
// the dialog; else the edit is committed and the dialog closes, or the
// faulty characters are shown.
void CExpressionDlg::FinishExpressionStore(const ExpressionStore& store)
{
    CWndProtector held(this);
    // Without a main frame both the reset and the commit are skipped.
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (store.reset) {
        if (frame)
            ResetKeywordValue(m_lCommand, m_lKeyword, m_nElement, m_lReference, m_pExpressionEdit, 1, frame);
        // After a reset the dialog closes, provided it still exists.
        if (!held.Gone())
            CKAPDlg::OnOK();
        return;
    }
    if (store.refused)
        return;
    // A successful commit closes the dialog; a failed one, or no frame, keeps it open.
    if (frame && CommitControlStore(store.status, m_lKeyword, this, 1)) {
        if (held.Gone())
            return;
        // m_nForce is set to 1 only for the two user-default kinds.
        if (store.kind == KindUserDefaultValue || store.kind == KindUserDefaultExpression)
            m_nForce = 1;
        CKAPDlg::OnOK();
        return;
    }
    if (held.Gone())
        return;
    // Focus returns to the expression, and the first reported error's characters are selected.
    FocusExpression();
    SelectFaultyCharacters();
}

void CExpressionDlg::SelectFaultyCharacters()
{
    if (!m_pExpressionEdit || TESSAROGETNUMVYNERRORS() <= 0)
        return;
    // Only the first error is used; its keyword and element fields are read as the first and last
    // character positions.
    lists::VynError error = lists::ErrorAt(0);
    if (NamesFaultyCharacters(error.keyword, error.element, error.reference,
                              m_pExpressionEdit->GetWindowTextLength()))
        m_pExpressionEdit->SetSel(static_cast<int>(error.keyword), static_cast<int>(error.element) + 1);
}

void CExpressionDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    if (m_pValueEdit) {
        DrawEditFrame(&dc, m_pValueEdit, FALSE);
        // A units index of 0 or less shows no units.
        CString units = m_nUnitsIndex > 0 ? UnitsLabel(m_nUnitsIndex) : CString();
        if (!units.IsEmpty()) {
            CRect place;
            m_pValueEdit->GetWindowRect(&place);
            // The edit's screen rectangle is converted to client coordinates so the units are
            // drawn just right of it.
            ScreenToClient(&place);
            DrawScreenText(&dc, GetStyleFont(FontDialog, 0, 0), 0, RGB(0, 0, 0), place.right + 6,
                           place.top + 2, units);
        }
    }
    CString heading;
    // The keyword's label, when there is one, heads the title; otherwise the title is used alone.
    if (FormatKeywordLabel(m_lKeyword, m_nElement, m_lReference, heading))
        heading += CString(" for ") + Title() + ":";
    else
        heading = CString(Title()) + ":";
    DrawScreenText(&dc, GetStyleFont(FontItalicUnderlined, 0, 0), 0, RGB(0, 0, 0), ScaleX(15), ScaleY(15),
                   heading);
}
