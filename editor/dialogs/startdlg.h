// CStartDlg: the notice at start-up that the help file holds an overview of
// the program. View Overview opens it (IDOK), Continue without Overview goes
// on (IDCANCEL); with its check box cleared, either turns the notice off for
// later starts ([options] StartupHelpDialog 0).
#pragma once

#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"

class CStartDlg : public CKAPDlg {
public:
    explicit CStartDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CKAPButton* m_pOverviewButton = nullptr;
    CKAPButton* m_pContinueButton = nullptr;
    // An automatic check box, checked at opening.
    CButton m_wndShowAtStartup;

protected:
    // Turns the notice off when the check box is cleared.
    void StoreStartupChoice();

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The help topic of the program's overview.
inline constexpr DWORD OverviewHelpContext = 1500;
