// The list of the components the data library found invalid.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

// 31100: the components the data library found invalid; the user picks one
// to go to.
class CBadCompsDlg : public CKAPDlg {
public:
    CBadCompsDlg(int16_t count, const LONG* references, CWnd* parent);
    BOOL OnInitDialog() override;

    CLongArray m_aReferences;
    // The component chosen (above 0 when one was) and the navigation id of
    // the place it is edited (0 when it has none).
    int32_t m_lReference = 0;
    int16_t m_nNavigationId = 0;
};
