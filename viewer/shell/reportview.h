// The report page view: one page of the open report at a time, drawn
// through the graph kit into a kit page of one viewport per object and
// played into the window at a zoom, the printer or the print preview. It
// pages through the report, prints the whole report or the page shown,
// copies the page to the clipboard, shows it in colour or black and white,
// sets up the printer and saves the report.
#pragma once

#include "report/lumiradoc.h"
#include "shell/ourformview.h"

#include <cstdint>

class CReportView : public COurFormView {
    DECLARE_DYNCREATE(CReportView)
public:
    enum ZoomMode : int16_t { Zoom200, Zoom100, Zoom75, ZoomPageWidth, ZoomWholePage };

    CReportView();
    ~CReportView() override;

    int16_t GetBarFlags() override { return 5; }
    int16_t GetMenuId() override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    CLumiraDoc* GetDocument() const;
    // The mode clamped to 0-4; the scroll size becomes the paper's at that
    // zoom on the screen.
    void SetZoom(int16_t mode);
    // The scale of the page on the context: 1.0 when printing.
    double GetZoomFactor(CDC* dc);
    // Builds the kit page when there is none, draws it when it is not drawn
    // and plays it on the context.
    void DrawPage(CDC* dc);
    // Closes the kit page, so that the next paint builds it anew.
    void DiscardPage();
    // Prints the whole report at once, without the print dialog.
    void PrintReport();
    // When a run has rewritten, replaced or removed a results file the
    // report was read from, reads the report's values again (with the pages
    // that repeat per component) and draws the page anew: the report, its
    // pages with their formats and series, the page shown and the zoom stay
    // as the person left them, changed or not. FALSE, with nothing read,
    // while the files are those that were read.
    BOOL ReloadRewrittenResults();
    // FALSE, after a message, for a page that is missing or repeats an
    // earlier one.
    BOOL CanEditPage();

    // "<<<" and ">>>": a beep at either end (where the buttons are disabled).
    afx_msg void OnPrevPage();
    afx_msg void OnNextPage();
    // Format Page over the page shown; its title texts come back when the
    // sheet does not end with OK.
    afx_msg void OnFormatPage();
    // The format sheets of the graphs or tables of the page shown.
    afx_msg void OnFormatGraphs();
    afx_msg void OnFormatTables();
    // "+": a page laid out in New Page Layout after the page shown, unless
    // the next page repeats this one or an earlier one.
    afx_msg void OnAddPage();

    int16_t currentPage = 0;
    int16_t savedPage = 0;
    int16_t kitPage = -1;
    int16_t lastViewport = -1;
    int16_t pageDrawn = 0;
    int16_t printNow = 0;
    int16_t zoomMode = ZoomWholePage;

protected:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    int PageCount() const;
    // Whether the page shown holds an object of the kind.
    BOOL PageHolds(int16_t objectType) const;
    // Runs Format Graphs or Format Tables on the page shown.
    void FormatObjects(int16_t objectType);
    // Opens the kit page of the current page with a viewport per object;
    // FALSE after "Invalid page sizes." for paper without a size.
    BOOL BuildPage();
    // Clears the viewports and draws the titles, the legend and the objects.
    void DrawPageContents(bool grey);

    // The page could not be built (paper without a size, told once): no
    // page is shown until the page is discarded.
    bool m_pageRefused = false;

    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnViewBlackWhite();
    afx_msg void OnUpdateViewBlackWhite(CCmdUI* pCmdUI);
    afx_msg void OnZoom(UINT id);
    afx_msg void OnUpdateZoom(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnPrintSetup();
    afx_msg void OnFileSave();
    afx_msg void OnTopicHelp();
    afx_msg void OnUpdateFormatGraphs(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFormatTables(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
