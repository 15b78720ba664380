#include "demosheet.h"

#include "demoapp.h"
#include "demoids.h"

namespace demo {

CYearPage::CYearPage() : CPropertyPage(IDD_PAGE_YEAR) {}

void CYearPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_YEAR, m_nYear);
    DDV_MinMaxInt(pDX, m_nYear, 1900, 2050);
}

CSharePage::CSharePage() : CPropertyPage(IDD_PAGE_SHARE) {}

void CSharePage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SHARE, m_dShare);
    DDV_MinMaxDouble(pDX, m_dShare, 0, 100);
}

CUnitsPage::CUnitsPage() : CPropertyPage(IDD_PAGE_UNITS) {}

void CUnitsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_ENGLISH, m_nMetric);
}

CDemoSheet::CDemoSheet(CDemoDoc& document, CWnd* pParent)
    : CPropertySheet("Document Properties", pParent), m_document(document)
{
    m_yearPage.m_nYear = document.m_nYear;
    m_sharePage.m_dShare = document.m_dShare;
    m_unitsPage.m_nMetric = document.m_nMetric;
    AddPage(&m_yearPage);
    AddPage(&m_sharePage);
    AddPage(&m_unitsPage);
}

int CDemoSheet::Edit()
{
    int result = DoModal();
    if (result == IDOK) {
        m_document.m_nYear = m_yearPage.m_nYear;
        m_document.m_dShare = m_sharePage.m_dShare;
        m_document.m_nMetric = m_unitsPage.m_nMetric;
        m_document.UpdateAllViews(nullptr);
    }
    return result;
}

} // namespace demo
