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

class CLumiraDoc;

// Before a report's data are loaded: the weather year settled from the
// report and its results files and, when a weather file still needs one
// that none gives, asked of the user (1996 offered); after Cancel those
// files keep their invalid years.
void AskWeatherYear(CLumiraDoc& document);
