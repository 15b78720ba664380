// CKAPDlg: the dialog every dialog of the editor derives from. Screen
// dialogs (2500-2999) take their caption and size from a PANORIX dialog
// definition; coded dialogs (31000-31999) place their controls in code on
// the same empty template 102. Every dialog closes through FinalProcessing:
// OK with 1, Cancel with 2, a dismissal with 3.
#pragma once

#include "classlib.h"
#include "screens/screenservices.h"
#include "typedarrays.h"

#include <cstdint>

// The empty dialog template every CKAPDlg is made on.
inline constexpr UINT KapDialogTemplate = 102;

class CKAPDlg : public CDialog {
    DECLARE_DYNAMIC(CKAPDlg)
public:
    // Selects the constructor that creates the dialog window at once.
    enum ModelessTag : int16_t { Modeless = 1 };

    // Modal: nothing is created until the dialog runs. An empty or null
    // suffix adds nothing to the caption.
    CKAPDlg(int16_t screenId, int16_t secondId, CWnd* parent, const char* captionSuffix = nullptr);
    // Modeless: the window is created at once on template 102.
    CKAPDlg(ModelessTag tag, int16_t screenId, int16_t secondId, CWnd* parent);
    ~CKAPDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The close of a dialog without OK or Cancel.
    virtual void OnDismiss();
    // Places and captions a screen dialog from its definition: the window
    // that received the focus, else null. Ids outside the definitions
    // create nothing.
    virtual CWnd* CreateScreenControls(int16_t firstTime);

    // The EDIT frame drawn around an edit in the dialog's client area.
    static void DrawEditFrame(CDC* dc, CWnd* edit, BOOL locked);
    // Centres a coded dialog of the design size horizontally on the screen,
    // its centre 20 design units below the usable screen's centre.
    void PlaceCodedDialog(int designWidth, int designHeight);

    int16_t m_nFirstTime = 1;
    int16_t m_nModal = 1;
    int16_t m_nScreenId = 0;
    int16_t m_nSecondId = 0;
    int16_t m_nEvaluationCommand = 0;
    int16_t m_nGeometryRestored = 1;
    CIntArray m_aConditionCommands;
    CIntArray m_aConditionKeywords;
    CString m_strCaptionSuffix;

protected:
    // Closes the dialog: a modal one ends with `kind`, a modeless one is
    // destroyed.
    void FinalProcessing(int16_t kind);
    void PostNcDestroy() override;
    // The client area in white, unless dialogs keep the default background.
    void FillBackground(CDC* dc);

    afx_msg void OnPaint();
    afx_msg LRESULT OnPressOk(WPARAM, LPARAM);
    afx_msg LRESULT OnPressCancel(WPARAM, LPARAM);
    afx_msg LRESULT OnQuerySelChange(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyScreenIdRules();
};
