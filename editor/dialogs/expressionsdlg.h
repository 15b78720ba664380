// 31970, "View Input and Default Expressions": the user input expression,
// the user-defined default expression and the engine default expression of
// one value, each in a locked box when it exists, with the buttons that open
// the expression dialog on the first two. After that dialog ends with OK the
// viewer builds itself again from what is stored now.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

// The sources in the viewer's order, with TESSARO's source codes and the
// ids of their boxes.
inline constexpr int ExpressionSourceCount = 3;
inline constexpr int32_t ExpressionSourceCodes[ExpressionSourceCount] = {-1, 8, 2};
inline constexpr UINT ExpressionBoxIds[ExpressionSourceCount] = {31971, 31972, 31973};
inline constexpr UINT EditUserInputId = 31974;
inline constexpr UINT EditUserDefaultId = 31975;

// Where the viewer's parts go, in design units: the height of a box, the
// dialog's height and the top of each source's box.
struct ExpressionViewerLayout {
    int boxHeight = 116;
    int height = 200;
    int rows[ExpressionSourceCount] = {};
};
// The layout for the sources present. A box grows to 155 units when a
// source is absent and the screen is tall for its font: the height factor
// over (100 x character height / 16) above 0.009.
ExpressionViewerLayout LayOutExpressionViewer(const bool present[ExpressionSourceCount], float screenFactorY,
                                              int charHeight);

// Where a value beside its label starts: at its column, or past the label
// when the label reaches into it.
int ValueColumn(int column, int labelEnd);

class C3ExpressionDlg : public CKAPDlg {
public:
    C3ExpressionDlg(int32_t command, int32_t keyword, int32_t element, int32_t reference, int16_t precision,
                    CWnd* parent);

    BOOL OnInitDialog() override;
    // The first time: reads the value's kind and the expressions, sizes the
    // dialog; then makes the boxes and buttons. The Done button is returned.
    CWnd* CreateScreenControls(int16_t firstTime) override;
    // The caption over a source's row, and the value it shows when the
    // source has no expression (empty for none).
    CString RowCaption(int source, CString& value) const;

    int32_t m_lCommand;
    int32_t m_lKeyword;
    int32_t m_lElement;
    int32_t m_lReference;
    int16_t m_nPrecision;
    // GETVYNDATATYPE of the value: 6 an expression, 5 or 6 entered.
    int16_t m_nValueType = 0;
    bool m_bPresent[ExpressionSourceCount] = {};
    CString m_strExpressions[ExpressionSourceCount];
    ExpressionViewerLayout m_layout;

protected:
    // Opens the expression dialog in the user input form (mode 1) or the
    // user-default form (0); after OK the viewer is built again.
    void EditExpression(int16_t mode, UINT buttonId);
    void Rebuild();

    afx_msg void OnPaint();
    afx_msg void OnEditUserInput();
    afx_msg void OnEditUserDefault();
    DECLARE_MESSAGE_MAP()
};
