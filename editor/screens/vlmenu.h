// The main-menu view (module state 0): a form on template 101 filled with
// the controls of the module's menu definition.
#pragma once

#include "classlib.h"

class CVLMenu : public CFormView {
    DECLARE_DYNCREATE(CVLMenu)
public:
    CVLMenu();

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnGetNavBarFlags(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM);
    afx_msg LRESULT OnDataChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadGrids(WPARAM, LPARAM);

private:
    BOOL m_bPainted = FALSE;

public:
    DECLARE_MESSAGE_MAP()
};

inline constexpr UINT MainMenuTemplate = 101;
