/*
 * Three property sheets edit one page of a report document. The base class holds the document, the
 * page index and the page pointer, which is resolved once at construction, and it runs OK. Format
 * Page and the two object sheets add their own tabs in their constructors. OK commits the active
 * tab, lets a subclass adjust the page through BeforeReload, then reloads the page's data when the
 * document lacks data or ReloadsAlways asks for it. The object sheets build a name row above the
 * tabs on creation; its combo box lists the page's graphs or tables, with each item's data holding
 * the index SelectedObject returns.
 */
#include "sheets/formatsheets.h"

#include "base/viewhelpers.h"
#include "res/lumiraids.h"
#include "sheets/weatheryeardlg.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CFormatSheetBase, CPropertySheet)
IMPLEMENT_DYNAMIC(CFormatPageSheet, CFormatSheetBase)
IMPLEMENT_DYNAMIC(CFormatObjectsSheet, CFormatSheetBase)
IMPLEMENT_DYNAMIC(CFormatGraphsSheet, CFormatObjectsSheet)
IMPLEMENT_DYNAMIC(CFormatTablesSheet, CFormatObjectsSheet)

BEGIN_MESSAGE_MAP(CFormatSheetBase, CPropertySheet)
ON_WM_CREATE()
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFormatObjectsSheet, CFormatSheetBase)
ON_WM_CREATE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// ---- What the three sheets share ----

CFormatSheetBase::CFormatSheetBase(LPCSTR caption, CLumiraDoc* document, int16_t pageIndex, CWnd* parent)
    : CPropertySheet(caption, parent), m_pDocument(document), m_nPage(pageIndex)
{
    // The page pointer is looked up only here. A sheet made with an index the document lacks keeps
    // a null m_pPage, which each user below checks.
    m_pPage = GetPage();
}

CLumiraPage* CFormatSheetBase::GetPage() const
{
    if (!m_pDocument || m_nPage < 0 || m_nPage >= m_pDocument->m_pages.GetSize())
        return nullptr;
    return m_pDocument->m_pages[m_nPage];
}

BOOL CFormatSheetBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID == ID_TOPIC_HELP)
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CPropertySheet::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CFormatSheetBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The pages write their changes as they are made: there is nothing to apply.
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->ShowWindow(SW_HIDE);
    return 0;
}

void CFormatSheetBase::OnOK()
{
    CPropertyPage* active = GetActivePage();
    if (active && active->m_hWnd) {
        // When the active tab's OnKillActive refuses, the sheet stays open on that tab with
        // nothing reloaded or marked modified.
        if (!active->OnKillActive())
            return;
        active->OnOK();
    }
    // BeforeReload runs ahead of the check, so Format Page's title templates are already set when
    // LoadData runs.
    BeforeReload();
    // The weather-year question, the reload and the modified flag all happen only for a
    // data-missing document or a sheet whose ReloadsAlways is TRUE. Otherwise OK just closes,
    // since the tabs have already written their changes.
    if (m_pDocument && (m_pDocument->m_nDataMissing || ReloadsAlways())) {
        AskWeatherYear(*m_pDocument);
        m_pDocument->LoadData(m_nPage);
        m_pDocument->SetModifiedFlag(TRUE);
    }
    EndDialog(IDOK);
}

void CFormatSheetBase::OnTopicHelp()
{
    ShowHelpTopic(HelpContext());
}

// ---- Format Page ----

CFormatPageSheet::CFormatPageSheet(CLumiraDoc* document, int16_t pageIndex, CWnd* parent)
    : CFormatSheetBase("Format Page", document, pageIndex, parent), m_titlesPage(1, document, pageIndex),
      m_legendPage(1, document, pageIndex)
{
    // The titles are recorded as the sheet opens so BeforeReload can tell which ones were changed.
    // With no page both stay empty and are never compared.
    if (m_pPage) {
        m_openedTitle1 = m_pPage->m_title1.text;
        m_openedTitle2 = m_pPage->m_title2.text;
    }
    AddPage(&m_titlesPage);
    AddPage(&m_legendPage);
}

void CFormatPageSheet::BeforeReload()
{
    if (!m_pPage)
        return;
    // A repeated page shows its titles with the component's name put in; a
    // title left as it was keeps the saved text the repeats start from, so
    // the name is not put in twice.
    if (m_pPage->m_title1.text != m_openedTitle1)
        m_pPage->m_title1Template = m_pPage->m_title1.text;
    if (m_pPage->m_title2.text != m_openedTitle2)
        m_pPage->m_title2Template = m_pPage->m_title2.text;
}

BOOL CFormatPageSheet::ReloadsAlways() const
{
    return m_pPage && m_pPage->m_duplication;
}

// ---- Format Graphs and Format Tables ----

CFormatObjectsSheet::CFormatObjectsSheet(LPCSTR caption, int16_t objectType, CLumiraDoc* document,
                                         int16_t pageIndex, CWnd* parent)
    : CFormatSheetBase(caption, document, pageIndex, parent), m_dataSeriesPage(document, pageIndex),
      m_nObjectType(objectType)
{
    // The base constructor's body runs before the derived ones, so the data series tab comes first
    // in both Format Graphs and Format Tables.
    AddPage(&m_dataSeriesPage);
}

int CFormatObjectsSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base creates the tab control and the active page's window, which CreateNameRow needs.
    // Returning -1 when the row fails makes the sheet's window creation fail.
    if (CFormatSheetBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    return CreateNameRow() ? 0 : -1;
}

BOOL CFormatObjectsSheet::CreateNameRow()
{
    CPropertyPage* page = GetActivePage();
    if (!page || !page->m_hWnd)
        return FALSE;
    // Sizes are dialog units, turned into pixels by the page's MapDialogRect: a 50 by 12 label at
    // (4, 4), a combo box 100 wide at x 59 with 115 units of drop-down height, and a 12-unit row.
    CRect label(4, 4, 4 + 50, 4 + 12);
    CRect combo(59, 4, 59 + 100, 4 + 115);
    CRect row(0, 0, 0, 12);
    page->MapDialogRect(&label);
    page->MapDialogRect(&combo);
    page->MapDialogRect(&row);

    // Everything the sheet holds moves down to make room for the row.
    const int shift = row.Height() + combo.top;
    // The shift is the row's height plus its top margin. If 8 vertical dialog units map to 16
    // pixels, that is 24 + 8 = 32 pixels.
    CRect sheet;
    GetWindowRect(&sheet);
    SetWindowPos(nullptr, 0, 0, sheet.Width(), sheet.Height() + shift,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Each child's screen rectangle is turned into client coordinates before it is moved without
    // repainting; the one Invalidate after the row is built repaints everything at once.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect place;
        child->GetWindowRect(&place);
        ScreenToClient(&place);
        place.OffsetRect(0, shift);
        child->MoveWindow(&place, FALSE);
    }
    m_rectPage.OffsetRect(0, shift);

    const char* text = m_nObjectType == CLumiraObject::TypeGraph ? "Graph &Name:" : "Table &Name:";
    if (m_nameLabel.Create(text, WS_CHILD | WS_VISIBLE, label, this, static_cast<UINT>(-1)))
        m_nameLabel.SendMessage(WM_SETFONT, m_hFont.value(), FALSE);
    if (!m_nameBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, combo, this,
                          IDC_FORMAT_OBJECT_NAME))
        return FALSE;
    m_nameBox.SendMessage(WM_SETFONT, m_hFont.value(), FALSE);
    // A wParam of -1 sets the height of the selection field rather than of the list items, so the
    // box matches the row.
    m_nameBox.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), row.Height());
    FillNameBox();
    // Selects the first object. On a page with none there is no item, and SelectedObject returns
    // -1.
    m_nameBox.SetCurSel(0);
    Invalidate();
    // The active page receives a selection-change command for the name box, as if the first item
    // had been picked by hand.
    page->SendMessage(WM_COMMAND, IDC_FORMAT_OBJECT_NAME,
                      MAKELPARAM(m_nameBox.m_hWnd.value(), CBN_SELCHANGE));
    return TRUE;
}

void CFormatObjectsSheet::FillNameBox()
{
    m_nameBox.ResetContent();
    if (!m_pPage)
        return;
    // number counts every object of the sheet's kind, named or not, while the item data keeps i,
    // the index among all the page's objects. For example, [table, unnamed graph, graph "Sales",
    // unnamed graph] gives "Graph1" with data 1, "Sales" with 2 and "Graph3" with 3.
    int number = 0;
    for (int i = 0; i < m_pPage->m_objects.GetSize(); ++i) {
        CLumiraObject* object = m_pPage->m_objects[i];
        if (!object || object->ObjectType() != m_nObjectType)
            continue;
        ++number;
        CString name = object->m_strName;
        if (name.IsEmpty()) {
            char made[24];
            std::snprintf(made, sizeof made,
                          m_nObjectType == CLumiraObject::TypeGraph ? "Graph%d" : "Table%d", number);
            name = made;
        }
        int item = m_nameBox.AddString(name);
        if (item >= 0)
            m_nameBox.SetItemData(item, static_cast<DWORD>(i));
    }
}

HBRUSH CFormatObjectsSheet::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The name row's label stands on the sheet's face.
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
        return ::GetSysColorBrush(COLOR_BTNFACE);
    }
    return CFormatSheetBase::OnCtlColor(pDC, pWnd, nCtlColor);
}

int16_t CFormatObjectsSheet::SelectedObject() const
{
    if (!m_nameBox.m_hWnd)
        return -1;
    int item = m_nameBox.GetCurSel();
    return item < 0 ? int16_t(-1) : static_cast<int16_t>(m_nameBox.GetItemData(item));
}

CFormatGraphsSheet::CFormatGraphsSheet(CLumiraDoc* document, int16_t pageIndex, CWnd* parent)
    : CFormatObjectsSheet("Format Graphs", CLumiraObject::TypeGraph, document, pageIndex, parent),
      m_stylesPage(document, pageIndex), m_xAxisPage(document, pageIndex, CAxisPage::AxisX),
      m_yAxisPage(document, pageIndex, CAxisPage::AxisY), m_y2AxisPage(document, pageIndex, CAxisPage::AxisY2),
      m_legendPage(0, document, pageIndex), m_titlesPage(0, document, pageIndex)
{
    AddPage(&m_stylesPage);
    AddPage(&m_xAxisPage);
    AddPage(&m_yAxisPage);
    AddPage(&m_y2AxisPage);
    AddPage(&m_legendPage);
    AddPage(&m_titlesPage);
}

CFormatTablesSheet::CFormatTablesSheet(CLumiraDoc* document, int16_t pageIndex, CWnd* parent)
    : CFormatObjectsSheet("Format Tables", CLumiraObject::TypeTable, document, pageIndex, parent),
      m_stylesPage(document, pageIndex), m_labelsPage(document, pageIndex), m_linesPage(document, pageIndex),
      m_titlesPage(0, document, pageIndex)
{
    AddPage(&m_stylesPage);
    AddPage(&m_labelsPage);
    AddPage(&m_linesPage);
    AddPage(&m_titlesPage);
}
