// CRunCalcDlg: the Run Calculations dialog before a simulation. It lists the
// project's run periods ("name  --  January 1, 2026  thru  December 31,
// 2026"), edits, adds and deletes them, opens the hourly and non-hourly
// result selections, and ends with Execute Simulation (1) or Cancel (2).
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

class CKAPButton;

inline constexpr int16_t RunCalcScreenId = 31630;
inline constexpr UINT RunPeriodDeleteId = 31631;
inline constexpr UINT RunPeriodAddId = 31632;
inline constexpr UINT RunPeriodEditId = 31633;
inline constexpr UINT RunPeriodListId = 31635;
inline constexpr UINT HourlyResultsId = 31636;
inline constexpr UINT ParametricRunId = 31637;
inline constexpr UINT NonHourlyResultsId = 31638;

class CRunCalcDlg : public CKAPDlg {
    DECLARE_DYNAMIC(CRunCalcDlg)
public:
    explicit CRunCalcDlg(CWnd* parent);
    // Modeless: the window is made at once.
    CRunCalcDlg(ModelessTag tag, CWnd* parent);
    ~CRunCalcDlg() override;

    BOOL OnInitDialog() override;

    // The run periods, one line each, with the component's reference as the
    // item's data; a period whose reference is not positive is left out.
    void FillRunPeriodList();
    // Resolves RUN-PERIOD and its date keywords; tried again on the next
    // use while RUN-PERIOD or BEGIN-MONTH is unknown.
    static void LoadRunPeriodKeywords();

    static int16_t m_bFirstInit;
    static CListBox* m_pRunPeriodList;
    static CKAPButton* m_pExecuteButton;
    static CKAPButton* m_pCancelButton;
    static CKAPButton* m_pDeleteButton;
    static CKAPButton* m_pAddButton;
    static CKAPButton* m_pEditButton;
    static CKAPButton* m_pHourlyButton;
    static CKAPButton* m_pNonHourlyButton;
    static CKAPButton* m_pParametricButton;

    // RUN-PERIOD's command and date keywords, once resolved.
    static int16_t RunPeriodCommand;
    static int16_t BeginMonthKeyword, BeginDayKeyword, BeginYearKeyword;
    static int16_t EndMonthKeyword, EndDayKeyword, EndYearKeyword;
    static int16_t RunPeriodKeywordsResolved;

protected:
    // The reference of the selected period; 0 when none is selected.
    int32_t SelectedReference() const;

    afx_msg void OnPaint();
    afx_msg void OnAddPeriod();
    afx_msg void OnDeletePeriod();
    afx_msg void OnEditPeriod();
    afx_msg void OnHourlySelection();
    afx_msg void OnNonHourlySelection();
    afx_msg void OnParametricOptions();
    DECLARE_MESSAGE_MAP()
};

// One line of the run-period list: the name, then the begin and end dates
// with the months by name (an unknown month gives an empty name) and the days
// and years rounded.
CString RunPeriodLine(const char* name, float beginMonth, float beginDay, float beginYear, float endMonth,
                      float endDay, float endYear);
