#include "sheets/editreportdlg.h"

#include "base/viewhelpers.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"

BEGIN_MESSAGE_MAP(CEditReportDlg, CDialog)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

CEditReportDlg::CEditReportDlg(CLumiraDocHeader* header, int16_t notOpen, CWnd* parent)
    : CDialog(IDD_EDIT_REPORT, parent), m_pHeader(header), m_bNotOpen(notOpen)
{
}

void CEditReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 5; ++i)
        DDX_ReportText(pDX, IDC_REPORT_NAME + i, m_edits[i]);
    DDX_Text(pDX, IDC_REPORT_NAME, m_pHeader->Name);
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, IDC_REPORT_DESCRIPTION1 + i, m_pHeader->Description[i]);
}

void CEditReportDlg::OnOK()
{
    CLumiraDocHeader kept;
    kept.TakeTexts(*m_pHeader);
    if (!UpdateData(TRUE))
        return;
    if (m_bNotOpen && !RewriteReport()) {
        // The document has shown why; the dialog stays open with the typed
        // texts in its boxes, to try again or to cancel, and the header
        // keeps the texts its file still holds.
        m_pHeader->TakeTexts(kept);
        return;
    }
    if (!m_bNotOpen) {
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
            if (auto* open = dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument()))
                open->m_header.TakeTexts(*m_pHeader);
    }
    EndDialog(IDOK);
}

bool CEditReportDlg::RewriteReport()
{
    // The report is read whole, given the new texts and written back in
    // place; a report that cannot be read, or written, stays as it is.
    CLumiraDoc report;
    report.m_bAutoDelete = FALSE;
    if (!report.OnOpenDocument(m_pHeader->FilePath))
        return false;
    report.SetPathName(m_pHeader->FilePath, FALSE);
    report.m_header.TakeTexts(*m_pHeader);
    return report.OnSaveDocument(m_pHeader->FilePath) != FALSE;
}

void CEditReportDlg::OnTopicHelp()
{
    ShowHelpTopic(IDD_EDIT_REPORT);
}
