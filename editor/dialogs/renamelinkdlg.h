// The dialog that renames a component or changes its link.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

// 31930: a new name for a component (mode 4: rename, the proposal shown
// first) or a link, modes 0-4.
class CRenameLinkDlg : public CKAPDlg {
public:
    CRenameLinkDlg(int16_t mode, int32_t command, CWnd* parent, const char* proposedName);
    BOOL OnInitDialog() override;

    int16_t m_nMode;
    int32_t m_lCommand;
    // The name entered, the proposal until the user changes it.
    CString m_strName;
};
