// The schedule editor's edit-week page: one week schedule (WEEK-SCHEDULE),
// its name, TYPE and the day schedule of each of its ten day kinds, with
// the profile of one day drawn beside them.
#pragma once

#include "dialogs/scheddaypage.h"
#include "screens/kaptabdlg.h"

#include "classlib.h"

#include <cstdint>

// The labels of the ten day kinds of a week schedule, in list order.
extern const char* const WeekDayLabels[10];

// WEEK-SCHEDULE's command index; 0 while its keywords are unknown.
int16_t WeekScheduleCommand();
// The day schedule a week schedule (-1 the active one) names for a day
// kind (0-9), read in the week's keyword set, with its 24 values when its
// TYPE is a profile.
struct WeekDaySchedule {
    int32_t reference = -1; // -1: none
    char name[40] = {};
    int32_t type = -1;
    BOOL readable = FALSE; // a profile whose values were read
    float values[24] = {};
};
WeekDaySchedule ReadWeekDaySchedule(int32_t week, int day);

class CSchEWkTabDlgPage : public CSchedulePage {
    DECLARE_DYNAMIC(CSchEWkTabDlgPage)
public:
    CSchEWkTabDlgPage(CPropertySheet* sheet, int16_t start);

    BOOL CreateScreenControls() override;
    // The value-source boxes left of the controls are the page base's.

    // Binds the day boxes to the DAY-SCHEDULES of the week's keyword set
    // and fills them again.
    void SetDayKeywordSet();
    // The profile of the day of that box (31747-31756) in the profile box.
    void DrawDayProfile(int16_t id);

    CWnd* m_pWeekCombo = nullptr;
    CWnd* m_pNameCombo = nullptr;
    CWnd* m_pTypeCombo = nullptr;
    CWnd* m_pDayCombos[10] = {};
    // The day whose profile is shown (its box's id), 0 for none.
    int16_t m_nShownDay = 0;
    // The profile box, recomputed at every paint.
    CRect m_profileBox;

protected:
    void ComputeProfileBox();

    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValue(WPARAM id, LPARAM);
    afx_msg LRESULT OnCtrlFocus(WPARAM id, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()
};
