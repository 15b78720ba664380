#include "dialogs/commitdialogs.h"

#include "base/drawing.h"
#include "dialogs/dialogservices.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"
#include "screens/valuetext.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxdefdata.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

// The components whose required keywords or values are being asked for,
// innermost last.
std::vector<int32_t> GatheringReferences;

} // namespace

int16_t IsRefInCurrentlyGatheringReqKeyValueList(int32_t reference)
{
    return reference > 0 && std::find(GatheringReferences.begin(), GatheringReferences.end(), reference) !=
                                GatheringReferences.end();
}

CConfirmModsDlg::CConfirmModsDlg(CWnd* parent) : CKAPDlg(31618, 31618, parent) {}

BOOL CConfirmModsDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CConfirmModsDlg::OnInitDialog", "the list of recorded modifications");
    return CKAPDlg::OnInitDialog();
}

namespace {

constexpr int16_t RequiredDialogId = 31645;
// The rows' controls are numbered from here.
constexpr UINT FirstRowId = 12001;
// The selection field of a combo box of a coded dialog (design units).
constexpr int16_t ComboItemHeight = 21;

// The keyword and element of the dialog's i-th row, as TESSARO lists them.
void RequiredRow(const CRequiredDlg& dialog, int16_t i, LONG& keyword, SHORT& element)
{
    keyword = 0;
    element = -1;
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
    GatheringReferences.push_back(m_lReference);
}

CRequiredDlg::~CRequiredDlg()
{
    auto last = std::find(GatheringReferences.rbegin(), GatheringReferences.rend(), m_lReference);
    if (last != GatheringReferences.rend())
        GatheringReferences.erase(std::next(last).base());
}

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
    return !m_aRowKeywords.Contains(keyword);
}

CString CRequiredDlg::RowLabel(int16_t row) const
{
    int32_t keyword = m_aRowKeywords[row];
    const CPXDefData* defaults = keyword > 0 ? PXGETDEFAULTDATA(static_cast<int16_t>(keyword)) : nullptr;
    if (!defaults)
        return CString();
    CString label = defaults->m_strLabel;
    if (!label.IsEmpty() && label[label.GetLength() - 1] == ' ') {
        CString number;
        number.Format("%d", m_aRowElements[row]);
        label += number;
    }
    return label + ":";
}

BOOL CRequiredDlg::OnInitDialog()
{
    if (!m_nFirstTime)
        return CDialog::OnInitDialog();
    ResetRows();

    CString title = "Required " + GetCommandLabel(m_lCommand) + " Data";
    const char* name = GetComponentName(m_lCommand, m_lReference);
    if (name && *name)
        title += CString(" for '") + name + "'";
    SetWindowText(title);

    CClientDC dc(this);
    int minimumWidth = dc.GetTextExtent(title).cx + ScaleX(50);
    CFont* labelFont = GetStyleFont(FontNormal, 0, 0);
    CFont* before = labelFont ? dc.SelectObject(labelFont) : nullptr;

    int controlWidth = ScaleX(200);
    std::vector<std::pair<LONG, SHORT>> rows;
    int widest = 0;
    for (int16_t i = 0; i < m_nRows; ++i) {
        LONG keyword;
        SHORT element;
        RequiredRow(*this, i, keyword, element);
        rows.emplace_back(keyword, element);
        const CPXDefData* defaults = keyword > 0 ? PXGETDEFAULTDATA(static_cast<int16_t>(keyword)) : nullptr;
        if (defaults && !defaults->m_strLabel.IsEmpty())
            widest = std::max<int>(widest, dc.GetTextExtent(defaults->m_strLabel).cx);
    }
    if (before)
        dc.SelectObject(before);

    int labelColumn = std::max(ScaleX(100), ScaleX(40) + widest);
    int width = labelColumn + controlWidth + ScaleX(25);
    if (width < minimumWidth) {
        labelColumn += (minimumWidth - width) / 2;
        width = minimumWidth;
    }
    m_nLabelColumn = static_cast<int16_t>(labelColumn);

    int row = 15; // design units
    UINT id = FirstRowId;
    for (auto [keyword, element] : rows) {
        const CPXDefData* defaults = keyword > 0 ? PXGETDEFAULTDATA(static_cast<int16_t>(keyword)) : nullptr;
        VynInfo info;
        info.keyword = static_cast<SHORT>(keyword);
        if (!defaults || !GETVYNINFOFROMKEYIDX(&info))
            continue;
        int right = labelColumn + controlWidth;
        auto command = static_cast<int16_t>(m_lCommand);
        auto key = static_cast<int16_t>(keyword);
        if (IsSymbolDataType(info.dataType, 1)) {
            auto* combo = new (std::nothrow) CKAPComboBox;
            if (!combo ||
                !combo->Create(0, CRect(labelColumn, ScaleY(row), right, ScaleY(row + 220)), this, id,
                               ControlTypeCombo, info.dataType, FontNormal, ComboItemHeight, "", command, key,
                               info.elements, info.symbolType, 1, 0, 0, static_cast<int16_t>(width - 8),
                               element, defaults->m_nValue1, defaults->m_nValue2, 1, 1))
                delete combo;
        } else {
            int16_t limit = 0;
            if (IsNumericDataType(info.dataType, TRUE)) {
                right -= ScaleX(75);
                limit = -1; // a number as it is ("%g")
            } else if (IsTextDataType(info.dataType, keyword, TRUE)) {
                element = -1;
                limit =
                    static_cast<int16_t>(std::min<LONG>(4 * VYNGETKEYVALUELENGTH(keyword), EditTextLimit));
            }
            auto* edit = new (std::nothrow) CKAPEdit;
            if (!edit || !edit->Create(ES_AUTOHSCROLL,
                                       CRect(labelColumn + 3, ScaleY(row) + 2, right, ScaleY(row + 18) + 2),
                                       this, id, ControlTypeEdit, info.dataType, FontNormal, limit, "",
                                       command, key, info.elements, info.symbolType, element, -1,
                                       defaults->m_nValue1, defaults->m_nValue2, 0, 0))
                delete edit;
        }
        m_aRowKeywords.Add(IsNewRowKeyword(keyword) ? keyword : 0);
        m_aRowTops.Add(static_cast<int16_t>(ScaleY(row)));
        m_aRowRights.Add(static_cast<int16_t>(right));
        m_aRowUnits.Add(info.units);
        m_aRowElements.Add(static_cast<int16_t>(element + 1));
        ++id;
        row += 30;
    }

    int x = width - ScaleX(20);
    int top = ScaleY(row + 7);
    int bottom = ScaleY(row + 7 + 24);
    m_pDoneButton =
        CreateDialogButton(this, GetPanorixString(103), "Press Done once all required data is defined.", 1,
                           CRect(x - ScaleX(165), top, x - ScaleX(90), bottom), IDOK, FontNormal, 0);
    m_pCancelButton = CreateDialogButton(this, GetPanorixString(102),
                                         "Press Cancel to leave dialog without specifying required data.", 0,
                                         CRect(x - ScaleX(75), top, x, bottom), IDCANCEL, FontNormal, 0);
    SetDefID(IDOK);
    PlaceCodedDialogPixels(width, ScaleY(row + 62));
    m_nFirstTime = 0;
    return CDialog::OnInitDialog();
}

void CRequiredDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    for (HWND each : ChildWindows(this))
        if (auto* edit = dynamic_cast<CKAPEdit*>(CWnd::FromHandlePermanent(each)))
            DrawSunkenEditFrame(&dc, edit);
    dc.SetBkMode(TRANSPARENT);
    constexpr COLORREF Black = RGB(0, 0, 0);
    for (int16_t i = 0; i < m_aRowKeywords.GetSize(); ++i) {
        int y = m_aRowTops[i] + ScaleY(3);
        if (m_aRowKeywords[i] > 0)
            DrawScreenText(&dc, GetStyleFont(FontNormal, 0, 0), TA_RIGHT, Black, m_nLabelColumn - ScaleX(15),
                           y, RowLabel(i));
        CString units = UnitsLabel(m_aRowUnits[i]);
        if (!units.IsEmpty())
            DrawScreenText(&dc, GetStyleFont(FontDialog, 0, 0), TA_LEFT, Black, m_aRowRights[i] + ScaleX(5),
                           y, units);
    }
}

CReqRepBlockDlg::CReqRepBlockDlg(CWnd* parent) : CKAPDlg(31920, 31920, parent) {}

BOOL CReqRepBlockDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CReqRepBlockDlg::OnInitDialog", "the report block's required values");
    return CKAPDlg::OnInitDialog();
}

CExpressionDlg::CExpressionDlg(int32_t command, int32_t keyword, int32_t reference, int16_t element,
                               int16_t mode, int16_t displayCode, CWnd* parent)
    : CKAPDlg(31730, 31730, parent), m_lCommand(command), m_lKeyword(keyword), m_lReference(reference),
      m_nElement(element), m_nMode(mode), m_nDisplayCode(displayCode)
{
}

BOOL CExpressionDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CExpressionDlg::OnInitDialog",
                       "the expression's text, its check and store");
    return CKAPDlg::OnInitDialog();
}
