// The report list: the view the viewer starts with, listing the report
// files with the selected one's information and its results-file choices.
#pragma once

#include "controls.h"
#include "ourformview.h"

#include <cstdint>

// Set when a report list is made and whenever it gets the focus.
extern int16_t ReportSelectionPending;

class CMainView : public COurFormView {
    DECLARE_DYNCREATE(CMainView)
public:
    CMainView();
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    int16_t GetBarFlags() override { return 3; }

    CHelpListBox& ReportList() { return m_reportList; }

    int16_t ControlsCreated = 0;

protected:
    CHelpListBox m_reportList;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnTopicHelp();
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
