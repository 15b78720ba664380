// A second form view for the tests, standing where the report page will:
// bar flags 5, menu 4; it counts the WM_RELOADLISTS that reach it.
#pragma once

#include "res/lumiraids.h"
#include "shell/mainframe.h"
#include "shell/ourformview.h"

class CTestPageView : public COurFormView {
    DECLARE_DYNCREATE(CTestPageView)
public:
    CTestPageView() : COurFormView(IDD_MAINVIEW) {}
    int16_t GetBarFlags() override { return NavigationBarFlag | ReportPageBarFlag; }
    int16_t GetMenuId() override { return IDR_REPORTPAGE; }

    int reloads = 0;

protected:
    afx_msg LRESULT OnReloadLists(WPARAM, LPARAM)
    {
        ++reloads;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
