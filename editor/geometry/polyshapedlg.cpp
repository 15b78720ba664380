#include "geometry/polyshapedlg.h"

#include "win/exports.h"

IMPLEMENT_DYNAMIC(CPolyShapeDlg, CKAPDlg)

CPolyShapeDlg::CPolyShapeDlg(int16_t createdFlag, CWnd* parent)
    : CKAPDlg(31030, 31030, parent), m_nCreated(createdFlag)
{
}

BOOL CPolyShapeDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CPolyShapeDlg::OnInitDialog",
                       "the polygon's vertices, shape and mode controls");
    return CKAPDlg::OnInitDialog();
}

void CPolyShapeDlg::RefreshPolygon()
{
    win::SayUnfinished("VELORA", "CPolyShapeDlg::RefreshPolygon", "re-reading the active polygon");
    if (m_hWnd)
        Invalidate();
}
