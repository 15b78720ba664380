#include "rundlgs.h"

#include "win/exports.h"

CHourlySelDlg::CHourlySelDlg(int16_t startSide, CWnd* parent)
    : CKAPDlg(31900, 31900, parent), m_nStartSide(startSide)
{
}

BOOL CHourlySelDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CHourlySelDlg::OnInitDialog", "the component tree and the report fields");
    return CKAPDlg::OnInitDialog();
}

CWeatherDlg::CWeatherDlg(float latitudeMinimum, float latitudeMaximum, float longitudeMinimum,
                         float longitudeMaximum, CWnd* parent)
    : CKAPDlg(31985, 31985, parent), m_fLatitudeMinimum(latitudeMinimum), m_fLatitudeMaximum(latitudeMaximum),
      m_fLongitudeMinimum(longitudeMinimum), m_fLongitudeMaximum(longitudeMaximum)
{
}

BOOL CWeatherDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CWeatherDlg::OnInitDialog", "the installed and library weather files");
    return CKAPDlg::OnInitDialog();
}
