// CLIMAVU, the weather-file utility: a window listing the installation's
// weather files; the one chosen is summed up below the list, month by month
// in a table and day by day in a plot. File > Import brings an EPW file in,
// File > Print prints the table and the plot on a page.
#pragma once

#include "installed.h"
#include "report.h"

#include "classlib.h"

#include <optional>
#include <string>
#include <vector>

namespace climavu {

inline constexpr const char* ProgramTitle = "Weather File Utilities";

// VELORA.INI, whose weather keys CLIMAVU reads: the one beside the program.
std::string VeloraIniPath();

class CWeatherView : public CView {
    DECLARE_DYNCREATE(CWeatherView)
public:
    // Lists the installed weather files again, keeping the choice when it is
    // still listed.
    void Refresh();
    // Chooses the listed file of a DOS path (case ignored); false when it is
    // not listed.
    bool Choose(const std::string& path);

    const std::vector<InstalledWeatherFile>& Files() const { return m_files; }
    // The summary of the chosen file, when one is chosen and could be read.
    const std::optional<WeatherReport>& Report() const { return m_report; }
    CListBox& List() { return m_list; }

    void OnDraw(CDC* pDC) override;
    // One page: the chosen file's table and plot.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnSelectionChanged();
    DECLARE_MESSAGE_MAP()

private:
    void ShowChosen();
    CRect ListRectangle() const;

    CListBox m_list;
    std::vector<InstalledWeatherFile> m_files;
    std::optional<WeatherReport> m_report;
    std::string m_problem; // why the chosen file cannot be shown
};

// Where an EPW file goes: the weather directory and the file's name.
class CImportDialog : public CDialog {
public:
    CImportDialog(const std::string& source, CWnd* pParent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    std::string m_directory; // the chosen directory's DOS path
    std::string m_target;    // the new weather file's DOS path

private:
    std::string m_source;
    std::vector<WeatherDirectory> m_directories;
    std::string m_extension;
};

class CWeatherFrame : public CFrameWnd {
public:
    CWeatherView* View() { return static_cast<CWeatherView*>(GetActiveView()); }

    afx_msg void OnImport();
    afx_msg void OnUpdatePrint(CCmdUI* pCmdUI);
    afx_msg void OnExit();
    DECLARE_MESSAGE_MAP()

};

// The summary as a printed page: a heading, the table and the plot.
void DrawReportPage(CDC& printer, const WeatherReport& report);

class CClimavuApp : public CWinApp {
public:
    CClimavuApp() : CWinApp(ProgramTitle) {}
    BOOL InitInstance() override;
    // Makes the main frame with its list; FALSE when it could not be made.
    BOOL MakeMainFrame();
};

} // namespace climavu
