// The Weather Data Year dialog (127): asks the calendar year that weather
// data without a year of their own are filtered by, 1900 to 2050.
#pragma once

#include "base/controls.h"
#include "classlib.h"

class CWeatherYearDlg : public CDialog {
public:
    explicit CWeatherYearDlg(int year, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Closes only when the year is an integer in range.
    void OnOK() override;

    int m_nYear;

protected:
    // Made in code; the dialog owns it.
    CZREdit m_yearEdit;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
