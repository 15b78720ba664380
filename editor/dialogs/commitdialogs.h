// The dialogs an edit may open on its way to being kept: the confirmation
// of the recorded modifications, the required keywords or values of a
// component, the required values of a report block, and the expression or
// user-defined default of a value. Those whose contents are not built yet
// run on their empty coded template and close with OK or Cancel.
#pragma once

#include "dialogs/reportblockfields.h"
#include "screens/kapdlg.h"

#include <cstdint>
#include <utility>
#include <vector>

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

// 31645: the required keywords of a component's TYPE (mode 0) or the
// values of its keyword set that still hold the required marker (mode 1),
// one data-bound combo box (a symbol) or edit (anything else) a row, each
// storing its value as it is chosen or typed. The component is in the list
// of components being asked for while the dialog lives.
class CRequiredDlg : public CKAPDlg {
public:
    CRequiredDlg(int32_t command, int32_t reference, int32_t typeValue, int16_t mode, int16_t rows,
                 CWnd* parent);
    ~CRequiredDlg() override;
    BOOL OnInitDialog() override;

    // Empties the row lists.
    void ResetRows();
    // Whether no row listed so far carries the keyword.
    BOOL IsNewRowKeyword(int32_t keyword) const;
    // The label painted beside the listed row: its keyword's label, the
    // element number when the label ends in a blank, and ":"; empty for a
    // row whose keyword an earlier row carries.
    CString RowLabel(int16_t row) const;

    int16_t m_nMode;
    int32_t m_lReference; // the command's active component when -1 was given
    int32_t m_lCommand;
    int16_t m_nComponentType;
    int32_t m_lTypeValue;       // the TYPE symbol that selects the keyword set
    int16_t m_nRows;            // the values to ask for
    int16_t m_nLabelColumn = 0; // x of the controls' left edge (pixels)
    // One entry a row that got a control: its keyword (0 when an earlier
    // row carries it), its top, its control's right edge (pixels), its
    // units index and its element + 1.
    CLongArray m_aRowKeywords;
    CIntArray m_aRowTops;
    CIntArray m_aRowRights;
    CIntArray m_aRowUnits;
    CIntArray m_aRowElements;
    CKAPButton* m_pDoneButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;

protected:
    // The steps of OnInitDialog: the rows read and their labels measured,
    // each row's control (FALSE: the keyword takes no row), the buttons.
    int ReadRequiredRows(CDC& dc, std::vector<std::pair<LONG, SHORT>>& rows);
    BOOL CreateRowControl(LONG keyword, SHORT element, int row, UINT id, int labelColumn, int controlWidth,
                          int width);
    void CreateRequiredButtons(int width, int row);

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// 31920: the subject and the series of the active REPORT-BLOCK, asked for
// after its creation; each choice is stored as it is made. Done is refused
// while data is missing, and Cancel may delete the new block.
class CReqRepBlockDlg : public CKAPDlg {
public:
    explicit CReqRepBlockDlg(CWnd* parent);
    BOOL OnInitDialog() override;

    enum ControlId : UINT { SubjectId = 31921, ComponentId = 31922, SeriesId = 31923 };

    ReportBlockChoices m_block;
    CKAPButton* m_pDoneButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValueNotice(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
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

    // Its controls.
    enum ControlId : UINT {
        ExpressionEditId = 31731,
        InstallUserInputId = 31732,
        InstallUserDefaultId = 31733,
        InstallEngineDefaultId = 31734,
        EngineChoiceId = 31735,
        ValueChoiceId = 31736,
        ExpressionChoiceId = 31737,
        DefaultValueId = 31738, // the list of a symbol, the edit of a number
    };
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
    // The steps of OnOK, on what it stores: the expression or the value
    // chosen (FALSE: the dialog went), a refusal with its message and the
    // control it focuses, and what follows the store.
    struct ExpressionStore;
    void ReadExpressionChoice(ExpressionStore& store);
    BOOL ReadValueChoice(ExpressionStore& store);
    void RefuseStore(ExpressionStore& store, const char* message, CWnd* focus, BOOL selectAll);
    void FinishExpressionStore(const ExpressionStore& store);

    afx_msg void OnPaint();
    afx_msg LRESULT OnEditChar(WPARAM, LPARAM);
    afx_msg LRESULT OnStoreValueNotice(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
