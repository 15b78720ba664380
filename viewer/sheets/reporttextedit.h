// The edit of a text the report file keeps: a report's name and
// descriptions, a page's, graph's or table's titles. It takes typed and
// pasted text as a kept text takes it (kepttext.h), and no more of it than
// the file keeps, so what it shows is what opening the report shows.
#pragma once

#include "base/controls.h"
#include "classlib.h"

class CReportTextEdit : public CHelpEdit {
protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnPaste(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// Attaches the dialog's edit `id` to `edit` (DDX_Control) and limits it to
// the longest text the report file keeps.
void DDX_ReportText(CDataExchange* pDX, int id, CReportTextEdit& edit);
