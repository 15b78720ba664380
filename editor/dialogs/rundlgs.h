// The dialogs of a run's preparation: the choice of hourly results to
// report (its contents come later: for now it runs on its empty coded
// template and closes with OK or Cancel) and the choice of the project's
// weather file.
#pragma once

#include "screens/kapdlg.h"
#include "typedarrays.h"

#include <cstdint>

// 31900: the hourly reports and report blocks of the model. Start side 1
// shows the report side (the run dialog, button 31900), 0 the block side
// (button 31901). Every edit is stored as it is made.
class CHourlySelDlg : public CKAPDlg {
public:
    CHourlySelDlg(int16_t startSide, CWnd* parent);
    BOOL OnInitDialog() override;

    int16_t m_nStartSide;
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
