// Edit Report (dialog 125): the name and four description lines of a
// report. From the report list the report is not open and its file is
// rewritten at once; from the report page the open report's header is
// changed before it is saved.
#pragma once

#include "classlib.h"
#include "sheets/reporttextedit.h"

#include <cstdint>

class CLumiraDocHeader;

class CEditReportDlg : public CDialog {
public:
    CEditReportDlg(CLumiraDocHeader* header, int16_t notOpen, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

protected:
    CReportTextEdit m_edits[5];
    CLumiraDocHeader* m_pHeader;
    int16_t m_bNotOpen;

    // Reads the report named by the header, gives it the header's texts and
    // writes it back; false when either failed (the document has said why).
    bool RewriteReport();

    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};
