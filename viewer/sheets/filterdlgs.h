// Hourly Results Filtering (dialog 101) edits one hourly filter of a data
// request; Save Filter Data (dialog 102) asks the name under which it is
// kept as a filter file. Both templates hold only their push buttons: the
// lists, edits and check boxes are made in code, and the dialog paints each
// one's caption at its left.
#pragma once

#include "base/controls.h"
#include "classlib.h"
#include "files/hourlyfilter.h"

#include <array>
#include <memory>
#include <vector>

// The controls dialog 101 makes, by id.
enum HourlyFilterControl : UINT {
    IDC_FILTER_DISPLAY_PERIOD = 601,
    IDC_FILTER_TIME_STEP = 602,
    IDC_FILTER_WEEK_START = 603,
    IDC_FILTER_USER_DEFINED = 604,
    IDC_FILTER_MONTH = 605,
    IDC_FILTER_DAY = 606,
    IDC_FILTER_HOUR = 607,
    IDC_FILTER_PERIOD_FILTER = 608,
    IDC_FILTER_PERIOD_DAYS = 609, // to 616
    IDC_FILTER_PERIOD_START_HOUR = 617,
    IDC_FILTER_PERIOD_END_HOUR = 618,
    IDC_FILTER_RANGE_START_MONTH = 619,
    IDC_FILTER_RANGE_END_MONTH = 620,
    IDC_FILTER_RANGE_START_DAY = 621,
    IDC_FILTER_RANGE_END_DAY = 622,
    IDC_FILTER_RANGE_START_HOUR = 623,
    IDC_FILTER_RANGE_END_HOUR = 624,
    IDC_FILTER_DATA_DESCRIPTION = 625,
    IDC_FILTER_DESCRIPTION_DAYS = 626, // to 633
    IDC_FILTER_DESCRIPTION_START_HOUR = 634,
    IDC_FILTER_DESCRIPTION_END_HOUR = 635,
    IDC_FILTER_DESCRIPTION_FILTER = 636,
    IDC_FILTER_DESCRIPTION_FILTER_DAYS = 637, // to 644
    IDC_FILTER_DESCRIPTION_FILTER_START_HOUR = 645,
    IDC_FILTER_DESCRIPTION_FILTER_END_HOUR = 646,
    IDC_FILTER_DESCRIPTION = 751,
};

// The filter ids 601 to 646 in one array, by id - 601.
inline constexpr UINT FirstFilterControl = IDC_FILTER_DISPLAY_PERIOD;
inline constexpr int FilterControlCount = IDC_FILTER_DESCRIPTION_FILTER_END_HOUR - FirstFilterControl + 1;

class CHourlyFilterDlg : public CDialog {
public:
    CHourlyFilterDlg(HourlyFilter* filter, CWnd* parent);
    ~CHourlyFilterDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Closes only when the controls read and no season is chosen.
    void OnOK() override;
    void OnCancel() override;
    // Asks a name and writes the filter file; the dialog stays open.
    virtual void OnSaveFilter();
    // The filter record itself back to the defaults, and the dialog with it.
    virtual void OnDefault();

    // With toDialog set the filter's fields into the dialog's (the days 1
    // to 31), else back into the filter. A value out of its field's range
    // comes into the dialog as the field's default.
    void TransferFilter(BOOL toDialog);

    // The dialog's value of a control 601 to 646.
    int& Value(UINT id) { return m_values[id - FirstFilterControl]; }

    HourlyFilter* m_pFilter;
    CString m_strDescription;

protected:
    std::array<int, FilterControlCount> m_values{};
    CZREdit m_description;
    // Made in code for the ids of the table; null where an id has none.
    std::array<std::unique_ptr<CWnd>, FilterControlCount> m_controls;
    CHelpButton m_saveButton;
    CHelpButton m_defaultButton;

    CWnd* Control(UINT id) const { return m_controls[id - FirstFilterControl].get(); }
    BOOL CreateControls();
    // Every list, with the range rules of the three that depend on the
    // period and step; the dialog's values written back when one moved.
    void FillAllLists();
    // The lists 602, 608 and 625 hold a range of their table; TRUE when the
    // dialog's value had to move into it.
    BOOL FillTimeSteps();
    BOOL FillPeriodFilters();
    BOOL FillDataDescriptions();
    void ApplyVisibility();
    // The season check; FALSE after its message.
    BOOL CheckSeasons();

    // A new display period, time step or data description: the lists that
    // depend on it refilled, then the visibility rules.
    void OnSelectionChange(UINT id);

    afx_msg void OnPaint();
    afx_msg void OnDisplayPeriodChange();
    afx_msg void OnTimeStepChange();
    afx_msg void OnDataDescriptionChange();
    afx_msg void OnUserDefinedClicked();
    afx_msg void OnSaveFilterCommand();
    afx_msg void OnDefaultCommand();
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};

class CSaveFilterDlg : public CDialog {
public:
    explicit CSaveFilterDlg(CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Closes only with a name a filter file can carry.
    void OnOK() override;

    // The name entered, at most 8 characters.
    CString m_strName;

protected:
    CZREdit m_nameEdit;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// Why a name cannot name a filter file in the filter folder: empty, or a
// character the file namespace reads as a separator, a drive, a blank or a
// control character. 0 for a good name.
enum class FilterNameFault { None, Empty, BadCharacter };
FilterNameFault CheckFilterName(const CString& name);

// A filter file that could not be read or written (the exceptions of
// LoadSaveFilterFile and ReadFilterDescription), shown once with the class
// library's file messages.
void ReportFilterFileError(CException* e, BOOL saving);
