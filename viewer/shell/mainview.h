// The report list: the view the viewer starts with, listing the report
// files with the selected one's information and, for each source of results
// the report uses, a choice of the project run or weather file to take it
// from this time.
#pragma once

#include "base/controls.h"
#include "files/docheader.h"
#include "shell/ourformview.h"

#include <cstdint>

// Set when a report list is made and whenever it gets the focus (a member
// of the shell's record, shellstate.h).
extern int16_t& ReportSelectionPending;

// A results file of the selected report that exists, as its line shows it.
class CFileSpecsHeader : public CObject {
    DECLARE_DYNAMIC(CFileSpecsHeader)
public:
    CFileSpecsHeader() = default;
    CFileSpecsHeader(const char* path, const char* name, int16_t kind) : Path(path), Name(name), Kind(kind) {}

    CString Path;     // full, lower case
    CString Name;     // name and extension
    int16_t Kind = 7; // the results kind of its extension
};

// One row per results file a report can draw on: the slots of the results-file table.
inline constexpr int FileChoiceCount = 8;

class CMainView : public COurFormView {
    DECLARE_DYNCREATE(CMainView)
public:
    CMainView();
    ~CMainView() override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    int16_t GetBarFlags() override { return 3; }

    CHelpListBox& ReportList() { return m_reportList; }
    CZRComboBox& FileChoice(int slot) { return m_fileChoices[slot]; }
    // The entry of the report list's selected item; null when none is.
    CLumiraDocHeader* GetSelectedReport() const;
    CLumiraDocHeader* GetReportEntry(int index) const;
    int GetReportCount() const { return ReportEntries.GetCount(); }
    CFileSpecsHeader* GetAvailableFile(int index) const;

    // Reads the leading part of every report file of [paths] ReportPath,
    // sorts them by name and selects the one last selected.
    void FillReportList();
    void OnSelectReport();
    void FillFileChoices();
    void FillFileChoice(int slot, int extension);
    void DrawResultsFiles(CDC* dc, CLumiraDocHeader* entry);
    // The selected report's results-file lines drawn again at once, each
    // as its file is now (a run may have written or removed it since).
    void RedrawResultsFiles();
    void DrawReportInfo(CDC* dc, CLumiraDocHeader* entry);
    // View Report (408): the selected report read into the document, its
    // results files opened into the slots, its values loaded and its first
    // page shown; a report that cannot be shown leaves the list as it was.
    afx_msg void OnViewReport();
    // New Report: a report of one page laid out in New Page Layout, shown
    // in the report page view.
    afx_msg void OnNewReport();
    // A file choice changed: remembers it when its file exists and redraws
    // the results-file lines.
    void SelectFile(int slot);
    // The results-file line of a row as last drawn.
    const CString& ResultsLine(int row) const { return m_lines[row]; }

    int16_t ControlsCreated = 0;
    int16_t ChoicesPending = 0;
    int16_t SlotKind[FileChoiceCount] = {};
    int16_t SlotEntry[FileChoiceCount] = {};
    int16_t SlotSelection[FileChoiceCount] = {};

protected:
    void CreateControls();
    void DeleteReportEntries();
    void DeleteAvailableFiles();
    // The path a row's results file has with the choice it follows; empty
    // when it has none.
    CString ResultsFilePath(CLumiraDocHeader* entry, int row, int choice) const;

    CHelpListBox m_reportList;
    CZRComboBox m_fileChoices[FileChoiceCount];
    CObList ReportEntries;  // of CLumiraDocHeader, owned
    CObList AvailableFiles; // of CFileSpecsHeader, owned
    CString m_lines[FileChoiceCount];
    // While the view paints: the part of it the paint covers.
    HRGN m_paintRegion = HRGN();

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnPaint();
    afx_msg void OnTopicHelp();
    // Edit Report on the selected report, whose file it rewrites; the list
    // is filled again after OK.
    afx_msg void OnEditReport();
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI);
    afx_msg void OnSelectFile0() { SelectFile(0); }
    afx_msg void OnSelectFile1() { SelectFile(1); }
    afx_msg void OnSelectFile2() { SelectFile(2); }
    afx_msg void OnSelectFile3() { SelectFile(3); }
    afx_msg void OnSelectFile4() { SelectFile(4); }
    afx_msg void OnSelectFile5() { SelectFile(5); }
    afx_msg void OnSelectFile6() { SelectFile(6); }
    afx_msg void OnSelectFile7() { SelectFile(7); }
    afx_msg LRESULT OnReloadLists(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
