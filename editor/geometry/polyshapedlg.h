// CPolyShapeDlg: the polygon editor, opened after a POLYGON was created
// (flag 1) or to complete one whose vertices are still required.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

class CPolyShapeDlg : public CKAPDlg {
    DECLARE_DYNAMIC(CPolyShapeDlg)
public:
    CPolyShapeDlg(int16_t createdFlag, CWnd* parent);
    BOOL OnInitDialog() override;
    // Re-reads the active polygon and redraws the dialog.
    void RefreshPolygon();

    int16_t m_nCreated;
};
