// Two pages of Format Graphs over the graph the sheet's name combo box has
// chosen. Styles (template 116): the graph type, and per data series its
// colour, pattern and symbol in grid 702; its Position button places the
// graph on the page. Axis (template 117), three times for X, Y and Y2: the
// axis's range and tick counts, or automatic. Every change goes into the
// graph at once and marks the report modified.
#pragma once

#include "base/controls.h"
#include "base/spreadctrl.h"
#include "sheets/objectpage.h"

#include <cstdint>

// The graph colour codes 0 to 15 as the lists name them, by code.
extern const char* const GraphColorNames[16];

class CGraphStylesPage : public CObjectFormatPage {
    DECLARE_DYNAMIC(CGraphStylesPage)
public:
    enum : int16_t { ColorColumn = 1, PatternColumn = 2, SymbolColumn = 3 };
    static constexpr DWORD HelpContext = 116;
    // The graph types the type combo box offers, in its order.
    static const int16_t Types[7];

    CGraphStylesPage(CLumiraDoc* document, int16_t pageIndex);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void Select() override;

    // The three cells of series `series` (row series + 1) for the graph's type.
    void FillSeriesRow(int16_t series);

    CHelpComboBox m_typeBox;
    CHelpButton m_positionButton;
    CSpread m_grid;

protected:
    afx_msg void OnTypeChosen();
    afx_msg LRESULT OnGridEditEnded(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPosition();
    DECLARE_MESSAGE_MAP()
};

class CAxisPage : public CObjectFormatPage {
    DECLARE_DYNAMIC(CAxisPage)
public:
    enum : int16_t { AxisX = 0, AxisY = 1, AxisY2 = 2 };
    static constexpr DWORD HelpContext = 117;

    CAxisPage(CLumiraDoc* document, int16_t pageIndex, int16_t axisKind);

    // Loads the controls from the axis, or saves them into it; a saved
    // value that cannot be drawn (no major ticks, a maximum not above the
    // minimum) is refused with a message and keeps the page.
    void DoDataExchange(CDataExchange* pDX) override;
    void Select() override;

    // The graph's fields of this page's axis.
    struct Fields {
        double* maximum;
        double* minimum;
        AxisRecord* axis;
        LabelSet* labels;
    };
    // The fields of the chosen graph's axis; every pointer null with none.
    Fields Axis() const;

    int16_t m_nAxisKind;

    CStatic m_autoLabel;
    CHelpEdit m_minimumEdit, m_maximumEdit, m_majorEdit, m_minorEdit;
    CHelpButton m_minimumAuto, m_maximumAuto, m_majorAuto, m_minorAuto;

protected:
    // Saves what the controls hold without a message: what does not read
    // as a number, or could not be drawn, is left as it was.
    void SaveQuietly();
    void Load();
    // Whether the axis's labels leave it without a range to edit.
    bool RangeHidden() const;

    bool m_bLoading = false;

    // An Auto box clicked: saved and loaded again, so that a value made
    // automatic empties its edit.
    void AutoClicked();
    // A value typed: its Auto box unchecked and the controls saved.
    void ValueEdited(CButton& autoBox);

    afx_msg void OnAutoClicked() { AutoClicked(); }
    afx_msg void OnMinimumEdited() { ValueEdited(m_minimumAuto); }
    afx_msg void OnMaximumEdited() { ValueEdited(m_maximumAuto); }
    afx_msg void OnMajorEdited() { ValueEdited(m_majorAuto); }
    afx_msg void OnMinorEdited() { ValueEdited(m_minorAuto); }
    DECLARE_MESSAGE_MAP()
};
