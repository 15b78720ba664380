// Print preview: pages drawn by the view's own OnPrint, on the screen at a
// scale, in place of the view in its frame.
//
// CPreviewDC measures on the printer (its attribute context) and draws on
// the screen (its output context). Every mapping the view or a metafile
// sets is set on the printer, then mirrored on the screen scaled by the
// ratio of screen pixels to printer pixels and moved to where the page
// lies, so that what is drawn lands on the page's picture as it would on
// paper. The screen's mapping mode is always anisotropic.
#pragma once

#include "classlib/cmdui.h"
#include "classlib/dc.h"
#include "classlib/docview.h"
#include "classlib/geometry.h"

#include <vector>

class PLATFORM_API CPreviewDC : public CDC {
    DECLARE_DYNAMIC(CPreviewDC)
public:
    CPreviewDC();

    // Screen pixels per printer pixel: nNumerator / nDenominator.
    void SetScaleRatio(int nNumerator, int nDenominator);
    // Where the page's top-left corner lies on the output context, in its
    // device units.
    void SetTopLeftOffset(CSize sizeTop);
    // Clips the output context to the page's paper.
    void ClipToPage();
    // A point on the printer (device units) as it lies on the screen.
    void PrinterDPtoScreenDP(POINT* lpPoint) const;

    void SetAttribDC(HDC dc) override;
    void SetOutputDC(HDC dc) override;
    void ReleaseOutputDC() override;

    BOOL RestoreDC(int savedDC) override;
    int SetMapMode(int mode) override;
    CPoint SetViewportOrg(int x, int y) override;
    CPoint OffsetViewportOrg(int dx, int dy) override;
    CSize SetViewportExt(int cx, int cy) override;
    CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) override;
    CPoint SetWindowOrg(int x, int y) override;
    CPoint OffsetWindowOrg(int dx, int dy) override;
    CSize SetWindowExt(int cx, int cy) override;
    CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) override;
    int SelectClipRgn(CRgn* region) override;
    // Text is laid out as the printer measures it: each character is given
    // the printer's advance, scaled to the screen.
    BOOL TextOut(int x, int y, LPCSTR text, int count) override;
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                    const int* widths) override;

    int m_nScaleNum = 1;
    int m_nScaleDen = 1;
    CSize m_sizeTopLeft;

protected:
    // Makes the output context's mapping the attribute context's, scaled
    // and moved.
    void MirrorMappingMode();

private:
    // Sets a mapping value on the printer and mirrors the mapping; answers
    // the printer's previous value.
    template <class Set> auto OnPrinter(Set&& set);
};

class CDialogBar;
struct CPrintInfo;

// What a frame was before its print preview, given back when it closes:
// the pane id of the view the preview replaced, the menu, the accelerators
// and the bars the preview hid (all but the status bar).
struct CPrintPreviewState {
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    HMENU hMenu;
    HACCEL hAccelTable;
    CView* pViewActiveOld = nullptr;
    std::vector<HWND> hiddenBars;
};

// The child id the replaced view keeps while the preview shows.
inline constexpr UINT AFX_IDW_PANE_SAVE = 0xEA21;

// The preview's own view: one or two pages side by side fitted into the
// window, or one page larger (two zoom steps, the last the page's true
// size), scrolled. A bar of buttons above it prints, pages, switches
// between one and two pages, zooms and closes; a click on a page zooms in
// there, and a click when fully zoomed zooms out.
class PLATFORM_API CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    enum ZoomState : UINT { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    // Prepares `pPrintView`'s printing for the preview; FALSE when the view
    // refuses or there is no printer.
    BOOL SetPrintView(CView* pPrintView);
    // Shows the page (the first of two) and lays the pages out again.
    void SetCurrentPage(UINT nPage, BOOL bClearRatios);
    // Changes the zoom, keeping `point` (client coordinates) of the page
    // under it where it can.
    void SetZoomState(UINT nNewState, UINT nPage, CPoint point);

    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // How a page lies in the window: its rectangle at the scroll position
    // 0 and its scale, screen pixels per printer pixel.
    struct PAGE_INFO {
        CRect rectScreen;
        CSize sizeScaleRatio; // cx / cy
    };

    CView* m_pOrigView = nullptr;  // the view the preview replaced
    CView* m_pPrintView = nullptr; // the view whose pages it shows
    CPreviewDC* m_pPreviewDC = nullptr;
    CDC m_dcPrint; // the printer's context, the preview context's attributes
    CPrintInfo* m_pPreviewInfo = nullptr;
    CPrintPreviewState* m_pPreviewState = nullptr; // owned: deleted with the view
    CDialogBar* m_pToolBar = nullptr;
    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nMaxPages = 2;     // pages shown at most side by side
    UINT m_nPages = 1;        // pages shown now
    UINT m_nZoomOutPages = 1; // pages shown when zoomed out
    UINT m_nCurrentPage = 1;  // the first page shown
    CSize m_sizePrinterPPI;
    CPoint m_ptScroll; // how far a zoomed page is scrolled
    PAGE_INFO m_pageInfo[2];

protected:
    // Places the pages for the window's size and the zoom.
    void PositionPages();
    // The scale at which the page fits `area` whole, and the page's size then.
    CSize FitRatio(const CSize& area) const;
    CSize PageSize(const CSize& ratio) const;
    // The scroll bars, and the scroll position kept within the page.
    void UpdateScrollBars();
    void ScrollTo(CPoint point);
    // The frame's message line: "Page n" or "Pages n-m".
    void ShowPageDescription();
    UINT LastPageShown() const;
    BOOL HasPage(UINT nPage) const;

public:
    afx_msg void OnPreviewClose();
    afx_msg void OnPreviewPrint();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnNumPageChange();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()
};
