// The format sheets of a report page: Format Page over the page's own
// titles and legend, and Format Graphs and Format Tables over the graphs or
// tables placed on it, one object at a time, chosen by name in a row the
// sheet adds above its tabs (combo box 600). The pages write every change
// straight into the document; the sheet's OK checks the page being left and
// loads the page's data again when the data changed.
#pragma once

#include "base/controls.h"
#include "classlib.h"
#include "report/lumiradoc.h"
#include "sheets/dataseriespage.h"
#include "sheets/graphpages.h"
#include "sheets/tablepages.h"
#include "sheets/titlespages.h"

#include "classlib/propsheet.h"

#include <cstdint>

// The help contexts of the three sheets.
inline constexpr DWORD FormatPageHelpContext = 5;
inline constexpr DWORD FormatGraphsHelpContext = 7;
inline constexpr DWORD FormatTablesHelpContext = 8;

// What the three sheets share: the document, the page and OK's steps.
class CFormatSheetBase : public CPropertySheet {
    DECLARE_DYNAMIC(CFormatSheetBase)
public:
    CFormatSheetBase(LPCSTR caption, CLumiraDoc* document, int16_t pageIndex, CWnd* parent);

    // The page of the document being formatted; null when the index names none.
    CLumiraPage* GetPage() const;
    // Topic Help that reaches the sheet (from its own controls) is the
    // sheet's; other commands go to the active page first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CLumiraDoc* m_pDocument = nullptr;
    int16_t m_nPage = 0;
    CLumiraPage* m_pPage = nullptr;

protected:
    // Format Page's step between the page's OK and the reload.
    virtual void BeforeReload() {}
    // Whether OK loads the page's data again besides a data-missing document.
    virtual BOOL ReloadsAlways() const { return FALSE; }
    virtual DWORD HelpContext() const = 0;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnOK();
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};

class CFormatPageSheet : public CFormatSheetBase {
    DECLARE_DYNAMIC(CFormatPageSheet)
public:
    CFormatPageSheet(CLumiraDoc* document, int16_t pageIndex, CWnd* parent);

    CTitlesPage m_titlesPage;
    CLegendPage m_legendPage;

protected:
    // The page's saved title texts become its current Title 1 and Title 2,
    // where the sheet changed them.
    void BeforeReload() override;
    // A page repeated per component is built again on every OK.
    BOOL ReloadsAlways() const override;
    DWORD HelpContext() const override { return FormatPageHelpContext; }

    // The page's title texts when the sheet was made.
    CString m_openedTitle1;
    CString m_openedTitle2;
};

// Format Graphs and Format Tables: the name row over the pages.
class CFormatObjectsSheet : public CFormatSheetBase {
    DECLARE_DYNAMIC(CFormatObjectsSheet)
public:
    CFormatObjectsSheet(LPCSTR caption, int16_t objectType, CLumiraDoc* document, int16_t pageIndex,
                        CWnd* parent);

    // The object index the name combo box has selected; -1 with none.
    int16_t SelectedObject() const;

    CHelpComboBox m_nameBox;
    CStatic m_nameLabel;
    CDataSeriesPage m_dataSeriesPage;

protected:
    // Makes the sheet taller by the row, moves its windows down, and makes
    // the label and the combo box; FALSE when the combo box cannot be made.
    BOOL CreateNameRow();
    // One item per object of the sheet's kind: its name, else "Graph%d" or
    // "Table%d" by its running number; the data its index in the page.
    void FillNameBox();

    int16_t m_nObjectType;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};

class CFormatGraphsSheet : public CFormatObjectsSheet {
    DECLARE_DYNAMIC(CFormatGraphsSheet)
public:
    CFormatGraphsSheet(CLumiraDoc* document, int16_t pageIndex, CWnd* parent);

    CGraphStylesPage m_stylesPage;
    CAxisPage m_xAxisPage;
    CAxisPage m_yAxisPage;
    CAxisPage m_y2AxisPage;
    CLegendPage m_legendPage;
    CTitlesPage m_titlesPage;

protected:
    DWORD HelpContext() const override { return FormatGraphsHelpContext; }
};

class CFormatTablesSheet : public CFormatObjectsSheet {
    DECLARE_DYNAMIC(CFormatTablesSheet)
public:
    CFormatTablesSheet(CLumiraDoc* document, int16_t pageIndex, CWnd* parent);

    CTableStylesPage m_stylesPage;
    CTableLabelsPage m_labelsPage;
    CTableLinesPage m_linesPage;
    CTitlesPage m_titlesPage;

protected:
    DWORD HelpContext() const override { return FormatTablesHelpContext; }
};
