// The Titles page (template 113) and the Legend page (template 114) of the
// format sheets. In page mode they edit the page's own two titles and its
// legend (Format Page); in object mode the titles of the graph or table, and
// the legend of the graph, chosen in the sheet's name combo box (Format
// Graphs, Format Tables), a table's top-left label as a third title. Every
// change is written into the report at once and marks it modified.
#pragma once

#include "base/controls.h"
#include "base/spreadctrl.h"
#include "classlib.h"
#include "report/lumiradoc.h"
#include "sheets/reporttextedit.h"

#include "classlib/propsheet.h"

#include <array>
#include <cstdint>

// What the two pages share: the document, the page, the mode and the
// object the sheet's name combo box has chosen.
class CFormatPageBase : public CPropertyPage {
public:
    CFormatPageBase(UINT templateId, int16_t pageMode, CLumiraDoc* document, int16_t pageIndex);

    // The page's object the sheet's name combo box has chosen; null with
    // none (an empty combo box, or no sheet).
    CLumiraObject* ChosenObject() const;

    CLumiraDoc* m_pDocument = nullptr;
    int16_t m_nPage = 0;
    CLumiraPage* m_pPage = nullptr;
    int16_t m_bPageMode = 1;

protected:
    // The report, and the page in its sheet, are modified.
    void MarkModified();
    // The controls loaded from the records; a load's own change
    // notifications change nothing.
    void LoadControls();

    bool m_bLoading = false;
};

class CTitlesPage : public CFormatPageBase {
public:
    static constexpr DWORD HelpContext = 113;

    CTitlesPage(int16_t pageMode, CLumiraDoc* document, int16_t pageIndex);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;

    // Title 1 and Title 2 of the page or the object, and a table's top-left
    // label as Title 3; each null when there is none.
    std::array<TextItem*, 3> m_titles{};

protected:
    // The titles of the object chosen, then the controls.
    void ShowChosenObject();
    // The title's buttons: the font dialog, Position (place only) and
    // Alignment over the title; nothing when it is none.
    void ChooseFont(int title);
    void EditPosition(int title);
    void EditAlignment(int title);
    void OnTextChanged(int title);

    CReportTextEdit m_edits[3];
    CHelpButton m_fontButtons[3];
    CHelpButton m_positionButtons[3];
    CHelpButton m_alignmentButtons[3];
    CStatic m_title3Label;

    afx_msg void OnObjectChosen();
    afx_msg void OnTitle1Changed() { OnTextChanged(0); }
    afx_msg void OnTitle2Changed() { OnTextChanged(1); }
    afx_msg void OnTitle3Changed() { OnTextChanged(2); }
    afx_msg void OnTitle1Font() { ChooseFont(0); }
    afx_msg void OnTitle2Font() { ChooseFont(1); }
    afx_msg void OnTitle3Font() { ChooseFont(2); }
    afx_msg void OnTitle1Position() { EditPosition(0); }
    afx_msg void OnTitle2Position() { EditPosition(1); }
    afx_msg void OnTitle3Position() { EditPosition(2); }
    afx_msg void OnTitle1Alignment() { EditAlignment(0); }
    afx_msg void OnTitle2Alignment() { EditAlignment(1); }
    afx_msg void OnTitle3Alignment() { EditAlignment(2); }
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};

class CLegendPage : public CFormatPageBase {
public:
    static constexpr DWORD HelpContext = 114;
    // The style boxes and the bit each stands for.
    static constexpr int StyleBoxes = 5;

    CLegendPage(int16_t pageMode, CLumiraDoc* document, int16_t pageIndex);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;

    // The page's legend, or the chosen graph's; null with none.
    LegendRecord* m_pLegend = nullptr;
    CSpread m_grid;

protected:
    // The legend of the page or of the chosen graph, the grid set up for its
    // labels, and the controls.
    void ShowLegend();
    void SetUpGrid();

    CHelpButton m_drawBox;
    CHelpButton m_styleBoxes[StyleBoxes];
    CHelpButton m_fontButton;
    CHelpButton m_positionButton;
    CHelpEdit m_rowsEdit;

    afx_msg void OnObjectChosen();
    afx_msg void OnControlChanged();
    afx_msg void OnRowsChanged();
    afx_msg LRESULT OnGridEditEnded(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFont();
    afx_msg void OnPosition();
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};
