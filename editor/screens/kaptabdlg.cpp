#include "screens/kaptabdlg.h"

#include "screens/screenservices.h"

#include "panorix/panorix.h"
#include "win/exports.h"

IMPLEMENT_DYNAMIC(CKAPTabDlgPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CKAPTabDlg, CPropertySheet)

BEGIN_MESSAGE_MAP(CKAPTabDlg, CPropertySheet)
ON_MESSAGE(WM_DATACHANGED, OnDataChanged)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_RELOADGRIDS, OnReloadGrids)
END_MESSAGE_MAP()

CKAPTabDlgPage::CKAPTabDlgPage() : CPropertyPage(KapTabPageTemplate) {}

CKAPTabDlgPage::CKAPTabDlgPage(int16_t pageId, int16_t secondWord, const char* caption, CPropertySheet* sheet,
                               int16_t build)
    : CPropertyPage(KapTabPageTemplate), m_nPageId(pageId), m_nSecondWord(secondWord), m_nBuild(build)
{
    if (caption && *caption)
        m_strCaption = caption;
    m_pSheet = sheet;
}

BOOL CKAPTabDlgPage::OnSetActive()
{
    m_nActive = static_cast<int16_t>(CPropertyPage::OnSetActive());
    if (m_nActive && m_nBuild)
        win::SayUnfinished("VELORA", "CKAPTabDlgPage", "the page's data controls");
    return m_nActive;
}

BOOL CKAPTabDlgPage::OnKillActive()
{
    BOOL left = CPropertyPage::OnKillActive();
    if (left)
        m_nActive = 0;
    return left;
}

CKAPTabDlg::CKAPTabDlg(const char* title, int16_t modal, int16_t tabDlgId, CWnd* parent)
    : CPropertySheet(title, parent, static_cast<UINT>(PXGETTABDLGPAGEINDEX(tabDlgId))), m_nModal(modal),
      m_nTabDlgId(tabDlgId)
{
    if (CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(tabDlgId)) {
        for (int i = 0; i < sheet->m_pages.GetSize(); ++i) {
            CPXTabDlgPage* definition = PXGETTABDLGINDEXPAGE(tabDlgId, static_cast<int16_t>(i));
            if (!definition)
                continue;
            AddPage(new CKAPTabDlgPage(definition->m_nID, definition->m_nValue1, definition->m_strCaption,
                                       this, definition->m_nID == tabDlgId ? 1 : 0));
            m_aPageIds.Add(definition->m_nID);
        }
        if (sheet->m_binding1.m_nCommand != 10000)
            win::SayUnfinished("VELORA", "CKAPTabDlg", "the values shown in the caption");
    }
    if (!m_nModal)
        Create(parent, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME);
}

CKAPTabDlg::~CKAPTabDlg()
{
    for (CPropertyPage* page : m_pages)
        delete page;
    m_pages.clear();
}

int CKAPTabDlg::DoModal()
{
    m_nModal = 1;
    return CPropertySheet::DoModal();
}

BOOL CKAPTabDlg::SetActivePage(int page, BOOL selectTab)
{
    BOOL shown = CPropertySheet::SetActivePage(page);
    if (shown && selectTab && m_tabRow.m_hWnd)
        m_tabRow.SetCurSel(page);
    return shown;
}

void CKAPTabDlg::PostNcDestroy()
{
    CPropertySheet::PostNcDestroy();
    if (!m_nModal)
        delete this;
}

void CKAPTabDlg::SendToPages(UINT message, WPARAM wParam)
{
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->SendMessage(message, wParam, 0);
}

LRESULT CKAPTabDlg::OnDataChanged(WPARAM, LPARAM)
{
    AfxGetApp()->BeginWaitCursor();
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd)
        page->PostMessage(WM_DATACHANGED, 0, 0);
    AfxGetApp()->EndWaitCursor();
    return 1;
}

LRESULT CKAPTabDlg::OnRefreshAll(WPARAM, LPARAM)
{
    SendToPages(WM_REFRESHALL, 0);
    return 1;
}

LRESULT CKAPTabDlg::OnReloadGrids(WPARAM wParam, LPARAM)
{
    SendToPages(WM_RELOADGRIDS, wParam);
    return 1;
}
