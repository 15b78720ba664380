// The dialogs an edit may open on its way to being kept: the confirmation
// of the recorded modifications, the required keywords or values of a
// component, the required values of a report block, and the expression or
// user-defined default of a value. Their contents come with the component
// dialogs; for now each runs on its empty coded template and closes with
// OK or Cancel.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

// 31618: OK keeps every recorded modification, Cancel restores the
// previous values.
class CConfirmModsDlg : public CKAPDlg {
public:
    explicit CConfirmModsDlg(CWnd* parent);
    BOOL OnInitDialog() override;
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
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// 31920: the required values of a report block.
class CReqRepBlockDlg : public CKAPDlg {
public:
    explicit CReqRepBlockDlg(CWnd* parent);
    BOOL OnInitDialog() override;
};

// 31730: the expression (mode non-zero) or user-defined default (mode 0) of
// a value, stored by the dialog itself on OK.
class CExpressionDlg : public CKAPDlg {
public:
    CExpressionDlg(int32_t command, int32_t keyword, int32_t reference, int16_t element, int16_t mode,
                   int16_t displayCode, CWnd* parent);
    BOOL OnInitDialog() override;

    int32_t m_lCommand;
    int32_t m_lKeyword;
    int32_t m_lReference;
    int16_t m_nElement; // -1: none
    int16_t m_nMode;
    int16_t m_nDisplayCode;
    // Set when what was stored calls for the geometry to be recalculated.
    int16_t m_nForce = 0;
};
