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
