#include "dialogs/rundlgs.h"

#include "win/exports.h"

CHourlySelDlg::CHourlySelDlg(int16_t startSide, CWnd* parent)
    : CKAPDlg(31900, 31900, parent), m_nStartSide(startSide)
{
}

BOOL CHourlySelDlg::OnInitDialog()
{
    BOOL result = CKAPDlg::OnInitDialog();
    SetWindowText("Hourly Results Selection");
    win::SayUnfinished("VELORA", "CHourlySelDlg::OnInitDialog", "the component tree and the report fields");
    return result;
}

CWeatherDlg::CWeatherDlg(float latitudeMinimum, float latitudeMaximum, float longitudeMinimum,
                         float longitudeMaximum, CWnd* parent)
    : CKAPDlg(31985, 31985, parent), m_fLatitudeMinimum(latitudeMinimum), m_fLatitudeMaximum(latitudeMaximum),
      m_fLongitudeMinimum(longitudeMinimum), m_fLongitudeMaximum(longitudeMaximum)
{
}

BOOL CWeatherDlg::OnInitDialog()
{
    BOOL result = CKAPDlg::OnInitDialog();
    SetWindowText("Select Weather File");
    win::SayUnfinished("VELORA", "CWeatherDlg::OnInitDialog", "the installed and library weather files");
    return result;
}
