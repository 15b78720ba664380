// Views that scroll and views made from a dialog template.
//
// CScrollView keeps a total size in logical units of a mapping mode and
// shows a window scroll bar in each direction where the total does not fit
// the client area; a bar goes again, and the view scrolls back to its
// origin in that direction, when the view grows to hold the total. Drawing
// goes through OnPrepareDC, which sets the mapping mode and moves the
// viewport origin by the scroll position (a view that asks for it has a
// total smaller than its client area centred instead).
//
// CFormView is a scroll view whose window is a child dialog made from a
// template of the module that made the object: its controls come from the
// template, its total size is the template's size, its keys move the focus
// between its controls as a dialog's do, and its first update shows its
// members in its controls through DoDataExchange.
#pragma once

#include "classlib/docview.h"

class PLATFORM_API CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // Page and line sizes of (0, 0) are a tenth of the total and a tenth of
    // the page.
    static const SIZE sizeDefault;

    // The mapping mode is MM_TEXT or one of the fixed metric and English
    // modes; sizes are in its logical units.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    // The scroll position in logical units (y negative in the modes whose
    // y axis points up), and in pixels.
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // Scrolls so that the logical point is at the top left, as far as the
    // scroll ranges allow.
    void ScrollToPosition(POINT pt);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // A scroll request: the low byte of `nScrollCode` is the horizontal
    // bar's SB_ code, the high byte the vertical one's (0xFF for none).
    // TRUE when the view scrolled (or would have, without `bDoScroll`).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    // Scrolls by pixels, kept within the ranges of the bars shown.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

protected:
    CScrollView() = default;

    // Shows the bars the total size needs at the view's present size, with
    // their ranges, and scrolls back within them.
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);

    int m_nMapMode = 0; // none until the sizes are set
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate = FALSE;
    // Whether a total smaller than the client area is drawn in its middle
    // rather than at its top left.
    BOOL m_bCenter = FALSE;

public:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()
};

class PLATFORM_API CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
protected:
    // Inline, so that the template is looked for in the module that makes
    // the view. The template must have the WS_CHILD style.
    explicit CFormView(LPCSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}
    explicit CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate)))
    {
    }

public:
    // The child dialog of the template, given the requested place, id and
    // border; FALSE (and the object deleted) when it cannot be made.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwRequestedStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, void* pContext = nullptr) override;

    // Shows the members in the controls, then the view's first update.
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) override;

    LPCSTR m_lpszTemplateName;

protected:
    // Remembers the control that has the focus, to give it back when the
    // view gets the focus again; TRUE when one of its controls has it.
    BOOL SaveFocusControl();

    CCreateContext* m_pCreateContext = nullptr;
    HWND m_hWndFocus;

public:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()
};
