/*
 * Shows the building components the data library reported invalid and lets the user pick one to go
 * and edit. The constructor copies the references. On the first OnInitDialog a list box is built
 * with one row per reference that formats to a non-empty label, and each row's item data holds its
 * reference. ReadSelection turns the current row into m_lReference and m_nNavigationId for the
 * caller; it runs at start and on each selection change. A double click acts as Navigate. The list
 * pointer is static, so every instance shares it; the destructor deletes it.
 */
#include "dialogs/badcompsdlg.h"

#include "base/drawing.h"
#include "geometry/bldgservices.h"
#include "screens/kapbuttons.h"
#include "screens/kaplistbox.h"
#include "screens/valuetext.h"

#include "tessaro/tessaro.h"

#include <new>

namespace {

// The list's control id, shared by Create and the message map so that the list's notifications
// reach the handlers below.
constexpr UINT ComponentListId = 31101;

} // namespace

// One pointer for every instance; it is null whenever no dialog holds a created list.
CKAPElemListBox* CBadCompsDlg::m_pList = nullptr;

BEGIN_MESSAGE_MAP(CBadCompsDlg, CKAPDlg)
ON_WM_PAINT()
ON_LBN_SELCHANGE(ComponentListId, OnSelectionChange)
ON_LBN_DBLCLK(ComponentListId, OnListDoubleClick)
END_MESSAGE_MAP()

CBadCompsDlg::CBadCompsDlg(int16_t count, const LONG* references, CWnd* parent)
    : CKAPDlg(31100, 31100, parent)
{
    // A null array or a count of zero or less leaves the reference list empty.
    for (int16_t i = 0; references && i < count; ++i)
        m_aReferences.Add(references[i]);
}

CBadCompsDlg::~CBadCompsDlg()
{
    // The buttons delete themselves with their windows; the list is this
    // dialog's to delete.
    delete m_pList;
    // Because the pointer is static, clearing it keeps a later dialog from seeing a deleted list.
    m_pList = nullptr;
    m_pNavigateButton = m_pCancelButton = nullptr;
}

BOOL CBadCompsDlg::OnInitDialog()
{
    // Controls are built only on the first call; later calls run only the base initialisation.
    if (!m_nFirstTime)
        return CKAPDlg::OnInitDialog();
    PlaceCodedDialog(465, 372);
    SetWindowText("Invalid Building Components");
    m_pList = new (std::nothrow) CKAPElemListBox;
    if (m_pList &&
        m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                            LBS_USETABSTOPS,
                        ScaleRect(50, 100, 400, 300), this, ComponentListId, 1, 0, FontNormal, 0, 0, 0)) {
        // The tab stop comes from the base unit width; for example, a width of 8 gives 8 * 45 / 4
        // = 90.
        int tabStop = LOWORD(::GetDialogBaseUnits()) * 45 / 4;
        m_pList->SendMessage(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
        // Rows whose label is empty are skipped, so row indexes can differ from array indexes; the
        // item data keeps the link back to the reference.
        for (int i = 0; i < m_aReferences.GetSize(); ++i) {
            CString label;
            FormatComponentLabel(m_aReferences[i], label, 0);
            if (label.IsEmpty())
                continue;
            int index = m_pList->AddString(label);
            if (index >= 0)
                m_pList->SetItemData(index, static_cast<DWORD>(m_aReferences[i]));
        }
        // When the list is empty this selects nothing, GetCurSel then returns -1, and
        // ReadSelection leaves both results at 0.
        m_pList->SetCurSel(0);
    } else {
        // If Create fails the object is deleted and the pointer cleared, so that ReadSelection and
        // the focus code below see no list.
        delete m_pList;
        m_pList = nullptr;
    }
    // Read once here so that OK pressed without touching the list still returns the first row's
    // component.
    ReadSelection();
    m_pNavigateButton =
        CreateDialogButton(this, "Navigate", "Press Navigate to edit the highlighted building component.", 1,
                           CRect(285, 310, 360, 334), IDOK, FontNormal);
    m_pCancelButton = CreateDialogButton(this, GetPanorixString(102),
                                         "Press Cancel to return without editing any building components.", 0,
                                         CRect(370, 310, 445, 334), IDCANCEL, FontNormal);
    SetDefID(IDOK);
    m_nFirstTime = 0;
    CDialog::OnInitDialog();
    // FALSE tells Windows that the focus has already been placed on the list; without a list, TRUE
    // lets the default control take it.
    if (m_pList) {
        m_pList->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void CBadCompsDlg::ReadSelection()
{
    m_lReference = 0;
    m_nNavigationId = 0;
    // With no list, -1 takes the same path as an empty selection.
    int selected = m_pList ? m_pList->GetCurSel() : -1;
    if (selected < 0)
        return;
    m_lReference = static_cast<int32_t>(m_pList->GetItemData(selected));
    // The navigation id is taken from the command held in the chosen reference.
    m_nNavigationId = static_cast<int16_t>(CommandToNavTarget(GETVYNCOMMANDFROMREFERENCE(m_lReference)));
}

void CBadCompsDlg::OnSelectionChange()
{
    ReadSelection();
}

void CBadCompsDlg::OnListDoubleClick()
{
    // A double click acts like Navigate and closes with the values the last ReadSelection stored.
    OnOK();
}

void CBadCompsDlg::OnOK()
{
    CKAPDlg::OnOK();
}

void CBadCompsDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    CString first;
    // The count covers every reference passed in, including any whose label was empty and that
    // therefore has no row.
    first.Format("The following %d building components are invalid.  All building components",
                 static_cast<int>(m_aReferences.GetSize()));
    const CString lines[] = {
        first,
        "must be valid before performing a simulation.  To edit an invalid component,",
        "double click on the component in the listing, or highlight the desired",
        "component and select the Navigate button.",
    };
    // The four lines start at design y 10 and are 18 design units apart, at 10, 28, 46 and 64,
    // each scaled on output.
    int y = 10;
    for (const CString& line : lines) {
        DrawScreenText(&dc, font, TA_LEFT, RGB(0, 0, 0), ScaleX(15), ScaleY(y), line);
        y += 18;
    }
}
