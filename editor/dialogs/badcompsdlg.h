// The list of the components the data library found invalid.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

class CKAPButton;
class CKAPElemListBox;

// 31100: the components the data library found invalid; the user picks one
// to go to, by Navigate or a double click in the list.
class CBadCompsDlg : public CKAPDlg {
public:
    CBadCompsDlg(int16_t count, const LONG* references, CWnd* parent);
    ~CBadCompsDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The chosen reference and its navigation id from the list's selection;
    // both 0 without a list or a selection.
    void ReadSelection();

    CLongArray m_aReferences;
    // The component chosen (above 0 when one was) and the navigation id of
    // the place it is edited (0 when it has none).
    int32_t m_lReference = 0;
    int16_t m_nNavigationId = 0;
    CKAPButton* m_pNavigateButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;
    // The list of the open dialog; null once it is gone.
    static CKAPElemListBox* m_pList;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSelectionChange();
    afx_msg void OnListDoubleClick();
    DECLARE_MESSAGE_MAP()
};
