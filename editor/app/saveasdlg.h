// CSaveAsDlg: saves the open project under a new project directory below
// the projects directory, with a project file name and an input file name
// of their own. The names are DOS 8.3 names that cannot reach outside the
// chosen directory.
#pragma once

#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kaplistbox.h"

#include <cstdint>

class CSaveAsDlg : public CKAPDlg {
public:
    explicit CSaveAsDlg(CWnd* parent);
    ~CSaveAsDlg() override;

    BOOL OnInitDialog() override;
    // Checks the three names, makes the directory, asks before replacing a
    // file and has the document save itself there; the dialog stays open
    // when any step stops.
    void OnOK() override;

    // Whether `name` (upper case) is a DOS file name of at most 8 characters,
    // with an extension of at most 3 after one ".", holding only the
    // characters such a name may hold and naming no device.
    static BOOL IsValidName(const CString& name);

    // The controls of the one dialog that is open.
    static CKAPElemListBox* m_pDirectoryList;
    static CKAPEdit* m_pDirectoryEdit;
    static CKAPEdit* m_pFileEdit;
    static CKAPEdit* m_pInputFileEdit;
    static CKAPButton* m_pOkButton;
    static CKAPButton* m_pCancelButton;
    static int16_t m_bFirstInit;
    // Set once the user has typed a name of his own in either edit, which
    // then no longer follows the directory's.
    static int16_t m_bFileNameEdited;
    static int16_t m_bInputFileNameEdited;

protected:
    void FillDirectoryList();

    afx_msg void OnPaint();
    afx_msg void OnDirectoryDoubleClick();
    afx_msg void OnDirectoryChange();
    afx_msg void OnFileNameChange();
    afx_msg void OnInputFileNameChange();
    DECLARE_MESSAGE_MAP()
};
