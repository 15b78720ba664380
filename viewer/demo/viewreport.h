// The demos' way to a report page: the report of a name chosen in the
// report list as a user chooses it, then View Report, and paging on.
#pragma once

#include "res/lumiraids.h"
#include "shell/mainframe.h"
#include "shell/mainview.h"

// Posts View Report for the report listed under the name and then `pagesOn`
// times ">>>"; false when the list does not offer the report.
inline bool ViewReport(CWnd* mainWindow, const CString& name, int pagesOn = 0)
{
    auto* frame = dynamic_cast<CMainFrame*>(mainWindow);
    auto* list = frame ? dynamic_cast<CMainView*>(frame->GetActiveView()) : nullptr;
    if (!list)
        return false;
    for (int i = 0; i < list->ReportList().GetCount(); ++i) {
        CString text;
        list->ReportList().GetText(i, text);
        if (text != name)
            continue;
        list->ReportList().SetCurSel(i);
        list->SendMessage(WM_COMMAND, IDC_REPORT_LIST,
                          MAKELPARAM(list->ReportList().m_hWnd.value(), LBN_SELCHANGE));
        frame->PostMessage(WM_COMMAND, ID_VIEW_REPORT);
        for (int page = 0; page < pagesOn; ++page)
            frame->PostMessage(WM_COMMAND, ID_PAGE_NEXT);
        return true;
    }
    return false;
}
