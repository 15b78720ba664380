// CProjectOpenDlg: File Open of the editor, a list of every project below
// the projects directory with the chosen one's title, file and times,
// sorted by title, creation time or file time. OK opens the chosen project
// through the application.
#pragma once

#include "projectlist.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"

#include <cstdint>
#include <vector>

// The one project list of the program run.
CProjectList& GetProjectList();
// What the list's loads found of unreadable project files (each file once
// in a run) and no one has told yet; taking them empties the store.
std::vector<CString> TakeUnreadableProjectNotices();

class CProjectOpenDlg : public CKAPDlg {
public:
    explicit CProjectOpenDlg(CWnd* parent);
    // Modeless: the window is created at once.
    CProjectOpenDlg(CWnd* parent, ModelessTag tag);
    ~CProjectOpenDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Tells, each in a box of its own over the dialog, what the list left
    // out as unreadable and is not told yet. Run when the dialog's modal
    // loop first has nothing to do: the dialog stands with its list, and
    // what the first paint of the window under it started (the start-up
    // notice) has been answered.
    void TellUnreadableProjects();

    int16_t m_nSelected = 0;

    // The controls of the one dialog that can exist at a time.
    static CListBox* m_pProjectList;
    static CButton* m_pByTitle;
    static CButton* m_pByCreationTime;
    static CButton* m_pByFileTime;
    static CKAPBmpButton* m_pOkButton;
    static CKAPBmpButton* m_pCancelButton;
    static int16_t m_nSortModeShown;

protected:
    void FillList();
    // Shows the selected project's details; `erase` clears their area first.
    void ShowDetails(CDC* dc, BOOL erase);

    afx_msg void OnPaint();
    afx_msg void OnSelectionChange();
    afx_msg void OnListDoubleClick();
    afx_msg void OnSortButton();
    DECLARE_MESSAGE_MAP()
};
