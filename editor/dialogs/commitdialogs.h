// The dialogs an edit may open on its way to being kept: the confirmation
// of the recorded modifications, the required keywords or values of a
// component, the required values of a report block, and the expression or
// user-defined default of a value. Those whose contents are not built yet
// run on their empty coded template and close with OK or Cancel.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

class CKAPButton;
class CKAPComboBox;
class CKAPEdit;

// 31618: three lines that say what OK and Cancel do; OK keeps every
// recorded modification, Cancel restores the previous values (the commit
// that runs it does either).
class CConfirmModsDlg : public CKAPDlg {
public:
    explicit CConfirmModsDlg(CWnd* parent);
    BOOL OnInitDialog() override;

    CKAPButton* m_pOkButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// 31645: the required keywords (mode 0) or required values (else) of one
// component, which is in the list of components being asked for while the
// dialog runs.
class CRequiredDlg : public CKAPDlg {
public:
    CRequiredDlg(int32_t command, int32_t reference, int32_t typeValue, int16_t mode, int16_t rows,
                 CWnd* parent);
    ~CRequiredDlg() override;
    BOOL OnInitDialog() override;

    int32_t m_lCommand;
    int32_t m_lReference; // -1: the command's active component
    int32_t m_lTypeValue;
    int16_t m_nMode;
    int16_t m_nRows;
};

// 31920: the required values of a report block.
class CReqRepBlockDlg : public CKAPDlg {
public:
    explicit CReqRepBlockDlg(CWnd* parent);
    BOOL OnInitDialog() override;
};

// Whether an error record of an evaluation names characters of an
// expression `length` characters long: its reference field is below 1000
// (an error inside an expression, whose keyword and element fields are then
// its first and last faulty characters) and they lie in the text in order.
BOOL NamesFaultyCharacters(int32_t first, int32_t last, int32_t reference, int length);

// 31730: the expression (mode non-zero) or user-defined default (mode 0) of
// a value, stored by the dialog itself on OK. The user-default form offers
// three choices: the engine's default, a value of the user's, or an
// expression of the user's; typing into a choice's control checks it. The
// install buttons copy an expression the value, the user default or the
// engine default has into the box.
class CExpressionDlg : public CKAPDlg {
public:
    // An element of -1 is the first (0); `displayCode` is the decimals the
    // default value is shown with.
    CExpressionDlg(int32_t command, int32_t keyword, int32_t reference, int16_t element, int16_t mode,
                   int16_t displayCode, CWnd* parent);
    BOOL OnInitDialog() override;
    // Stores and commits the choice; closes only when the commit kept it.
    void OnOK() override;

    // Expression sources of the install buttons.
    enum Source : int16_t { UserInput = 0, UserDefault = 1, EngineDefault = 2 };
    // Copies the source's expression into the box, asking first when the
    // box holds text; the box then has the focus with its text selected.
    void CopyExpression(int16_t source);
    // Checks choice 0 (engine default), 1 (value) or 2 (expression) and
    // unchecks the others.
    void SelectDefaultChoice(int16_t choice);

    // Design units of the form.
    static constexpr int DesignWidth = 600;
    int DesignHeight() const { return m_nMode ? 300 : 375; }
    const char* Title() const { return m_nMode ? "User Input Expression" : "User-Defined Default"; }

    int32_t m_lCommand;
    int32_t m_lKeyword;
    int32_t m_lReference;
    int16_t m_nElement;
    int16_t m_nMode;
    int16_t m_nDisplayCode;
    int16_t m_bSymbolic = 0;
    int16_t m_bNumeric = 0;
    int16_t m_nUnitsIndex = 0;
    // Set when what was stored calls for the geometry to be recalculated.
    int16_t m_nForce = 0;
    CKAPEdit* m_pExpressionEdit = nullptr;
    CKAPEdit* m_pValueEdit = nullptr;      // numeric keyword, user-default form
    CKAPComboBox* m_pValueCombo = nullptr; // symbolic keyword, user-default form

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void CreateControls();
    void CreateInstallButtons();
    void ReadInitialState();
    // The choice follows what the user typed or chose in a control.
    void FollowInput(UINT id);
    // Selects the faulty characters of the first error record in the box.
    void SelectFaultyCharacters();
    void FocusExpression();

    afx_msg void OnPaint();
    afx_msg LRESULT OnEditChar(WPARAM, LPARAM);
    afx_msg LRESULT OnStoreValueNotice(WPARAM, LPARAM);
    afx_msg LRESULT OnIgnored(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
