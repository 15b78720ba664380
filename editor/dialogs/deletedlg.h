// The dialog that deletes a component and settles what depends on it.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

// 31940: deletes a component of the command (reference -1: its active
// component); ends with 1 when it deleted it.
class CDeleteDlg : public CKAPDlg {
public:
    CDeleteDlg(int32_t command, int32_t reference, CWnd* parent);
    BOOL OnInitDialog() override;
    // Deletes the component when nothing else depends on it.
    void OnOK() override;

    int32_t m_lCommand;
    int32_t m_lReference;
};
