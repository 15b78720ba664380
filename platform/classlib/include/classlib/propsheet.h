// The property sheet: pages made from dialog templates, one shown at a time
// under a row of tabs, with OK, Cancel and Apply below. A page that refuses
// to be left (its data does not check) keeps the sheet on it. Derived sheets
// read and set the layout members (font, button size, margins, gap), the
// page list and the modal state, so these are public.
#pragma once

#include "classlib/dialog.h"

#include "win/userresources.h"

#include <vector>

class CPropertySheet;

// The tab strip's control id in its sheet, and the id of the sheet's Apply
// button.
inline constexpr UINT AFX_IDC_TAB_CONTROL = 301;
inline constexpr UINT ID_APPLY_NOW = 0xEA00;

// The tab strip's styles and its notification (WM_COMMAND with the strip's
// id, the code in the high word of lParam) when the user chose a tab.
// TCS_SHEET: the strip is the top edge of a sheet's page frame, drawn along
// its bottom and open under the selected tab.
inline constexpr DWORD TCS_SHEET = 0x0200;
inline constexpr UINT TCN_SELCHANGE = 1;

// A row of tabs with captions, drawn in 3-D with its font; one is
// selected. A click or the arrow keys select another and tell the parent.
// The captions are kept by the object, so tabs may be added before the
// window exists.
class PLATFORM_API CTabControl : public CWnd {
    DECLARE_DYNAMIC(CTabControl)
public:
    CTabControl() = default;

    // The window class of tab strips, registered for `module` once.
    static LPCSTR ClassName(HINSTANCE module);
    // Makes the strip's window; its height is then its own (the font's
    // line and the tab's edges), whatever `rect` says.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int AddTab(LPCSTR lpszCaption);
    void RemoveTab(int nTab);
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    CString GetTabCaption(int nTab) const;
    // The selected tab (-1 with none); setting it does not notify.
    int GetCurSel() const { return m_nCurTab; }
    void SetCurSel(int nTab);
    // The tab under a point of the strip's client area, or -1.
    int HitTest(CPoint point) const;
    // Selects a tab as the user does, and tells the parent (which may put
    // the selection back).
    void ChooseTab(int nTab);
    // The tab's rectangle in the strip's client area (empty when the tab
    // does not exist), as drawn: the selected tab stands out by its edges.
    CRect GetTabRect(int nTab) const;
    // The strip's height for its font.
    int GetIdealHeight() const;

protected:
    // Every tab's rectangle, measured together; the selected one stands out.
    std::vector<CRect> TabRects() const;
    void DrawTab(CDC& dc, int nTab, const CRect& tab) const;

    std::vector<CString> m_tabs;
    int m_nCurTab = -1;
    HFONT m_hFont;

public:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// One page of a sheet: a child dialog made from its template when it is
// first shown. Its data is shown when it is made and saved (and checked)
// when it is left.
class PLATFORM_API CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // Inline, so that the template and the caption are the making module's.
    // The caption is the string `nIDCaption`, else the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0) : CDialog(nIDTemplate)
    {
        m_nIDCaption = nIDCaption;
    }
    explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0) : CDialog(lpszTemplateName)
    {
        m_nIDCaption = nIDCaption;
    }

    // Called when the page is about to be shown: makes its window the first
    // time. FALSE keeps the sheet where it was.
    virtual BOOL OnSetActive();
    // Called when the page is about to be left (another tab, OK, Apply):
    // saves and checks its data. FALSE keeps the page.
    virtual BOOL OnKillActive();
    // OK or Apply: the page's data is final. Cancel: the page is abandoned.
    // Neither ends anything; the sheet does.
    void OnOK() override;
    void OnCancel() override;

    // A changed page enables the sheet's Apply button.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bChanged; }

    // The sheet's keys are the sheet's: the page takes none on its own.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The tab caption, and the sheet the page was added to.
    CString m_strCaption;
    CPropertySheet* m_pSheet = nullptr;
    UINT m_nIDCaption = 0;
    BOOL m_bChanged = FALSE;

    // Makes the page's window as a hidden child of its sheet, whatever style
    // the template gives; FALSE when it could not be made.
    BOOL CreatePage();
    // The caption the page's tab shows: `nIDCaption`'s string, else the
    // template's caption.
    CString LoadCaption() const;
    // The template's size in dialog units (0 × 0 when it cannot be read).
    CSize GetTemplateSize() const;

    DECLARE_MESSAGE_MAP()
};

class PLATFORM_API CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    // Inline, so that the caption's string is the making module's.
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0)
        : m_pParentWnd(pParentWnd), m_nCurPage(static_cast<int>(iSelectPage))
    {
        char caption[256] = "";
        ::LoadString(AfxGetResourceHandle(), nIDCaption, caption, sizeof caption);
        m_strCaption = caption;
    }
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0)
        : m_strCaption(pszCaption), m_pParentWnd(pParentWnd), m_nCurPage(static_cast<int>(iSelectPage))
    {
    }
    ~CPropertySheet() override;

    // Pages are the caller's; the sheet only shows them. A page added
    // to a sheet whose window exists gets its tab at once.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_nCurPage); }
    int GetActiveIndex() const { return m_nCurPage; }
    void SetTitle(LPCSTR lpszText);

    // Modeless: the sheet's window, owned by `pParentWnd` (else the
    // sheet's parent), laid out by WM_CREATE.
    virtual BOOL Create(CWnd* pParentWnd = nullptr,
                        DWORD dwStyle = WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
                        DWORD dwExStyle = WS_EX_DLGMODALFRAME);
    // Modal: IDOK or IDCANCEL (IDCANCEL too when the program is quitting),
    // IDABORT when the window could not be made.
    virtual int DoModal();
    // Shows the page, after the current one agreed to be left; FALSE when it
    // refused or the new page could not be shown. Before the window exists,
    // chooses the page to start on.
    virtual BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    // Ends the sheet with that result: a modal one's loop ends, a modeless
    // one's window goes.
    void EndDialog(int nEndID);
    // Places the tab strip, the current page and the buttons, and sizes the
    // sheet around them (in pixels, from the members below).
    void RecalcLayout();
    // Enables the Apply button.
    void SetModified(BOOL bChanged = TRUE);

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The sheet's state as derived sheets read it.
    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    CTabControl m_tabRow;
    HFONT m_hFont;         // a copy of the current page's font, the sheet's own
    CSize m_sizeButton;    // the buttons' size, in pixels
    CSize m_sizeTabMargin; // around the tab strip and the page frame, in pixels
    int m_cxButtonGap = 0; // between two buttons, in pixels
    BOOL m_bModeless = TRUE;
    BOOL m_bParentDisabled = FALSE;
    BOOL m_bSheetTabs = TRUE; // the tab strip draws as the page frame's top (TCS_SHEET)
    int m_nCurPage = 0;
    int m_nModalResult = -1;

protected:
    // Moves to a page: the current page's kill-active is not asked here.
    BOOL ShowPage(int nPage);
    // Creates the tab strip and OK, Cancel and Apply; FALSE when one failed.
    BOOL CreateStandardControls();
    // The button's width from the width in dialog units after the newline
    // of its framework string ("OK\n50"), else the button size's.
    int ButtonWidth(UINT nIDString) const;
    // The owner of a modal sheet: the parent, else the main window's last
    // active pop-up.
    HWND FindOwner() const;
    // Moves the focus one control on (or back) through the tab strip, the
    // page's controls and the buttons.
    void TabFocus(BOOL bPrevious);
    // Presses the enabled button of the sheet whose caption underlines the
    // letter; FALSE when there is none.
    BOOL PressMnemonic(char typed);
    CRect PageFrameRect() const;

    HWND m_hFocusWnd;     // the control that had the focus when the sheet was last active
    HWND m_hMainDisabled; // the main window a modal sheet over one of its children disabled too
    CRect m_rectPage;     // where the layout put the pages, in the sheet's client area

public:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnApplyNow();
    afx_msg void OnTabChanged();

    DECLARE_MESSAGE_MAP()
};
