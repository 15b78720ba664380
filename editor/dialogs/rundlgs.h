// The dialogs of a run's preparation: the choice of hourly results to
// report and the choice of the project's weather file.
#pragma once

#include "dialogs/reportblockfields.h"
#include "screens/kapdlg.h"
#include "typedarrays.h"

#include <cstdint>

class CComponentTreeCtrl;
class CKAPButton;
class CKAPComboBox;
class CKAPListBox;

// 31900: the hourly reports and report blocks of the model as a tree on
// the left, the fields of the one chosen on the right, and the buttons
// that create new ones. Start side 1 shows the report side (the run
// dialog, button 31900), 0 the block side (button 31901); without a
// component of the side's type the other side, or the instructions, show.
// Every edit is stored as it is made.
class CHourlySelDlg : public CKAPDlg {
public:
    CHourlySelDlg(int16_t startSide, CWnd* parent);
    BOOL OnInitDialog() override;

    enum ControlId : UINT {
        TreeId = 31902,
        CreateReportId = 31903,
        CreateBlockId = 31904,
        ReportNameId = 31905,
        ScheduleId = 31906,
        BlockListId = 31907,
        BlockNameId = 31908,
        SubjectId = 31909,
        ComponentId = 31910,
        SeriesId = 31911,
        OptionId = 31912,
    };
    enum Side : int16_t { BlockSide = 0, ReportSide = 1 };

    // Counts the reports and blocks and builds the right side: the side
    // shown when a component of its type exists, else nothing.
    void BuildRightSide();
    void DestroyRightSide();
    // The tree's nodes built anew.
    void RebuildTree();
    // The labels' area is painted again.
    void InvalidateLabels();
    // A report or block created from the buttons.
    void CreateReport();
    void CreateBlock();
    // Whether the side shown has its fields (a component of its type exists).
    bool ReportFieldsShown() const { return m_nStartSide == ReportSide && m_nReports > 0; }
    bool BlockFieldsShown() const { return m_nStartSide == BlockSide && m_nBlocks > 0; }

    int16_t m_nStartSide; // the side shown
    int32_t m_lLastNode = 0;
    int16_t m_nReports = 0;
    int16_t m_nBlocks = 0;
    CComponentTreeCtrl* m_pTree = nullptr;
    CKAPButton* m_pCreateReport = nullptr;
    CKAPButton* m_pCreateBlock = nullptr;
    CKAPButton* m_pDone = nullptr;
    CKAPComboBox* m_pReportName = nullptr;
    CKAPComboBox* m_pSchedule = nullptr;
    CKAPComboBox* m_pOption = nullptr;
    CKAPListBox* m_pBlockList = nullptr;
    CKAPComboBox* m_pBlockName = nullptr;
    ReportBlockChoices m_block; // subject, component and series

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Fills the report side's block list and selects the report's blocks.
    void RefreshBlockList();

    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValueNotice(WPARAM, LPARAM);
    afx_msg LRESULT OnCtrlFocus(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAllNotice(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// 31985: the weather files installed on the disk whose location lies within
// the bounds (inclusive), and the files of the weather library within them.
// OK, or a double click on an installed file, writes the chosen file into
// the project document; a double click on a library file installs it from
// the distribution disk and lists it with the installed ones.
class CWeatherDlg : public CKAPDlg {
public:
    CWeatherDlg(float latitudeMinimum, float latitudeMaximum, float longitudeMinimum, float longitudeMaximum,
                CWnd* parent);
    ~CWeatherDlg() override;
    BOOL OnInitDialog() override;
    // Writes the selected installed file's name (without its extension),
    // location, latitude, longitude and time zone into the document and
    // closes with IDOK; without a selection it closes with IDCANCEL.
    void OnOK() override;

    // The rows the installed and the library list show for so many library
    // lines and installed files: 0 for a list that is not made.
    static void ListRows(int libraryLines, int installedCount, int& installedRows, int& libraryRows);
    // Installs the weather-list entry from the distribution disk into the
    // weather directory of its type, then lists it when it lies within the
    // whole map's bounds. Every refusal is told in a message box; the drive
    // and directory that were current are current again afterwards.
    void InstallWeatherFile(int entry);

    float m_fLatitudeMinimum;
    float m_fLatitudeMaximum;
    float m_fLongitudeMinimum;
    float m_fLongitudeMaximum;
    // The installed files within the bounds, in name order: type directory,
    // "\", file name and extension; the location, site and time zone of
    // each from its header.
    CStringArray m_aInstalledNames;
    CStringArray m_aInstalledLocations;
    CFloatArray m_aInstalledLatitudes;
    CFloatArray m_aInstalledLongitudes;
    CIntArray m_aInstalledTimeZones;

    // The controls of the one dialog that is open, and where its lists and
    // its instructions begin (pixels).
    static CListBox* m_pInstalledList;
    static CListBox* m_pLibraryList;
    static CKAPButton* m_pOkButton;
    static CKAPButton* m_pCancelButton;
    static int m_nInstalledTop;
    static int m_nLibraryTop;
    static int m_nTextTop;
    static int16_t m_bFirstInit;

protected:
    CString InstalledLine(int index) const;

    afx_msg void OnPaint();
    afx_msg void OnInstalledDoubleClick();
    afx_msg void OnLibraryDoubleClick();
    DECLARE_MESSAGE_MAP()
};
