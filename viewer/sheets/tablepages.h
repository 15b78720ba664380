// Three pages of Format Tables over the table the sheet's name combo box
// has chosen. Labels (template 118): the row labels in grid 697 and the
// column labels in grid 717, and their fonts. Lines (template 120): the
// line under the column titles and the line right of the row titles, each
// drawn or not with its width and colour, chosen from drawn samples.
// Styles (template 124): transposition, the grand total and its kind, the
// body font, and the table's place on the page. Every change goes into the
// table at once and marks the report modified.
#pragma once

#include "base/controls.h"
#include "base/spreadctrl.h"
#include "sheets/objectpage.h"

#include <cstdint>

// The colours of the codes 0 to 15, which the graph lists name "BLACK" to
// "WHITE".
COLORREF TableLineColor(int16_t code);

class CTableLabelsPage : public CObjectFormatPage {
    DECLARE_DYNAMIC(CTableLabelsPage)
public:
    static constexpr DWORD HelpContext = 118;

    CTableLabelsPage(CLumiraDoc* document, int16_t pageIndex);

    void DoDataExchange(CDataExchange* pDX) override;
    void Select() override;

    CSpread m_rowGrid;
    CSpread m_columnGrid;
    CHelpButton m_rowFontButton, m_columnFontButton;

protected:
    afx_msg LRESULT OnGridEditEnded(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRowLabelsFont();
    afx_msg void OnColumnLabelsFont();
    DECLARE_MESSAGE_MAP()
};

class CTableLinesPage : public CObjectFormatPage {
    DECLARE_DYNAMIC(CTableLinesPage)
public:
    static constexpr DWORD HelpContext = 120;
    static constexpr int Widths = 6;
    static constexpr int Colors = 16;

    CTableLinesPage(CLumiraDoc* document, int16_t pageIndex);

    void DoDataExchange(CDataExchange* pDX) override;
    void Select() override;

    // The five rows' check boxes, and their width and colour boxes in pairs.
    CHelpButton m_checks[5];
    CHelpComboBox m_boxes[10];

protected:
    // The width and colour boxes of the two lines get their drawn items.
    void PrepareControls() override;

    afx_msg void OnLineChanged();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item);
    DECLARE_MESSAGE_MAP()
};

class CTableStylesPage : public CObjectFormatPage {
    DECLARE_DYNAMIC(CTableStylesPage)
public:
    static constexpr DWORD HelpContext = 124;

    CTableStylesPage(CLumiraDoc* document, int16_t pageIndex);

    void DoDataExchange(CDataExchange* pDX) override;
    void Select() override;

    CHelpButton m_positionButton, m_totalBox, m_transposeBox;
    CHelpButton m_kinds[5]; // Sum, Average, Minimum, Maximum, Extreme

protected:
    afx_msg void OnStyleChanged();
    afx_msg void OnBodyFont();
    afx_msg void OnPosition();
    DECLARE_MESSAGE_MAP()
};
