// Two small dialogs of the format pages: Position (template 105), where a
// title, a legend or an object lies on the page and how large it is, in
// percent of the page; and Alignment (template 106), how a text is anchored
// and turned.
#pragma once

#include "base/controls.h"
#include "classlib.h"

#include <cstdint>

class CPositionDlg : public CDialog {
public:
    static constexpr DWORD HelpContext = 105;

    // x, y, width and height are fractions of the page; without a width or
    // a height the size edits are disabled and both percents are 0.
    CPositionDlg(double x, double y, const double* width, const double* height, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    double m_xPercent = 0.0;
    double m_yPercent = 0.0;
    double m_widthPercent = 0.0;
    double m_heightPercent = 0.0;
    int16_t m_noSize = 0;

protected:
    CHelpEdit m_edits[4];

    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};

class CAlignmentDlg : public CDialog {
public:
    static constexpr DWORD HelpContext = 106;

    // The choices are read from the word: Midpoint wins over Right,
    // Baseline over Top, -90 over +90.
    CAlignmentDlg(int16_t alignment, CWnd* parent = nullptr);

    // Saving rebuilds the word from the three choices alone.
    void DoDataExchange(CDataExchange* pDX) override;

    int16_t m_alignment = 0;
    int16_t m_horizontal = 0;  // 0 left, 1 midpoint, 2 right
    int16_t m_vertical = 0;    // 0 bottom, 1 baseline, 2 top
    int16_t m_orientation = 0; // 0 normal, 1 -90 degrees, 2 +90 degrees

protected:
    CHelpButton m_buttons[9];

    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};

// The Position dialog over a text item's place (no size); on OK the place
// is stored and TRUE returned.
struct TextItem;
BOOL EditTextItemPosition(TextItem& item, CWnd* parent);
// The same over a place and a size (a legend's, an object's).
BOOL EditPositionAndSize(double& x, double& y, double& width, double& height, CWnd* parent);
// The Alignment dialog over a text item's alignment word; TRUE on OK.
BOOL EditTextItemAlignment(TextItem& item, CWnd* parent);
