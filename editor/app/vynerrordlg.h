// CVYNErrorDlg: the notice shown while a project opens, either that the
// input file was read with errors (their listing lies in QENVYN.OUT of the
// project's directory) or that the input file was not found. Continue ends
// it with IDOK, Exit with IDCANCEL.
#pragma once

#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"

#include <cstdint>
#include <vector>

class CVYNErrorDlg : public CKAPDlg {
public:
    // An error count of 0: the input file `firstText` of the project file
    // `secondText` was not found. Otherwise `firstText` is the project's
    // directory.
    CVYNErrorDlg(int16_t errorCount, int16_t continueIsDefault, const char* firstText, const char* secondText,
                 CWnd* parent);

    BOOL OnInitDialog() override;

    int16_t m_nErrorCount = 0;
    CString m_strFirstText;
    CString m_strSecondText;
    int16_t m_nContinueIsDefault = 1;
    int m_nWidth = 0; // pixels
    int m_nHeight = 0;
    CKAPButton* m_pContinueButton = nullptr;
    CKAPButton* m_pExitButton = nullptr;

protected:
    struct TextLine {
        int x, y; // design units
        CString text;
    };
    // The lines the dialog paints.
    std::vector<TextLine> Lines() const;
    int ExtraWidth();
    // The dialog's height in design units.
    int DesignHeight() const { return m_nErrorCount > 0 ? 185 : 215; }

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
