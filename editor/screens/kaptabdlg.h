// CKAPTabDlg: the tab dialogs (3000-3999), a property sheet whose pages are
// data screens. A tab-dialog id is the id of one page: it names the sheet
// that holds the page and the page opened first. A modal sheet runs in the
// sheet's own modal loop; another is created at once, lives until closed
// and deletes itself. A page's data controls exist only while it is the
// current page: a switch destroys the old page's and builds the new one's.
#pragma once

#include "classlib.h"
#include "typedarrays.h"

#include <cstdint>

class CPXCase;
class CPXControl;
class CPXTabDlgSheet;

// The empty template every tab-dialog page is made on.
inline constexpr UINT KapTabPageTemplate = 103;
// The sheet's first button, left of OK and Cancel.
inline constexpr UINT KapTabFirstButton = 8;

// Destroys every data control among the window's children (edits, buttons,
// combo boxes, bitmap and icon buttons, grids, pictures, graphs, hour bars,
// element lists); its other children stay.
void DestroyDataControls(CWnd* window);

class CKAPTabDlgPage : public CPropertyPage {
    DECLARE_DYNAMIC(CKAPTabDlgPage)
public:
    // For derived pages, which set their own id.
    CKAPTabDlgPage();
    // A page of a definition; an empty or null caption keeps the template's.
    CKAPTabDlgPage(int16_t pageId, int16_t secondWord, const char* caption, CPropertySheet* sheet,
                   int16_t build);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    // A selection change of a data-bound combo box is stored at once.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Builds the page's controls from its definition while the build flag
    // is set (pages 3000-3999 only, and once the page has its window).
    virtual BOOL CreateScreenControls();
    // The value-source box to the left of the control; with both flags 0
    // its background is cleared first.
    virtual void DrawControlFrame(int16_t id, int16_t flagA, int16_t flagB);
    // Draws again the label of the control record with the id.
    virtual void RedrawControlLabel(int16_t id, int16_t state);
    // The label, units and frame of a control record.
    virtual void DrawItemLabel(CDC* dc, const CPXControl* record, BOOL locked, BOOL notApplicable);

    int16_t m_nPageId = 0;
    int16_t m_nSecondWord = 0;
    int16_t m_nActive = 0;
    int16_t m_nBuild = 1;
    CIntArray m_aConditionCommands;
    CIntArray m_aConditionKeywords;

protected:
    // Calls `visit` for each case of the page's definition that applies, the
    // root first; false when the page has none.
    template <class Visit> bool ForEachScreenCase(Visit visit);

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg void OnPaint();
    afx_msg LRESULT OnDrawCtrlFrame(WPARAM, LPARAM);
    afx_msg LRESULT OnRedrawLabel(WPARAM, LPARAM);
    afx_msg LRESULT OnDataChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadGrids(WPARAM, LPARAM);
    afx_msg LRESULT OnRebuildScreen(WPARAM, LPARAM);
    afx_msg LRESULT OnQuerySelChange(WPARAM, LPARAM) { return 1; }
    // For derived pages that keep coded controls: a rebuild request keeps
    // them.
    afx_msg LRESULT IgnoreRebuildScreen(WPARAM, LPARAM) { return 0; }

public:
    DECLARE_MESSAGE_MAP()
};

class CKAPTabDlg : public CPropertySheet {
    DECLARE_DYNAMIC(CKAPTabDlg)
public:
    // The sheet of the tab-dialog id with its pages, starting on that page;
    // a sheet that is not modal is created at once.
    CKAPTabDlg(const char* title, int16_t modal, int16_t tabDlgId, CWnd* parent);
    ~CKAPTabDlg() override;

    // The sheet's window hidden under the wait cursor, laid out, captioned
    // and shown; the class library's creation result.
    BOOL Create(CWnd* parent, DWORD style, DWORD extendedStyle) override;
    // 1 (OK), 2 (Cancel, or the program is quitting), 3 (no window).
    int DoModal() override;
    // Lays out the tab strip, the buttons and the current page: 0, or -1
    // when the strip or a button could not be made.
    int OnCreate();
    // The definition's title and the values of its bindings.
    void SetSheetCaption();
    // Places the tab strip, the current page and the three buttons, and
    // sizes and centres the sheet around them, clear of the cut of the main
    // frame's menu bar.
    void RecalcLayout();
    // Moves to the page, after the existence check of its components; a
    // refused check keeps the current page. Always 1.
    BOOL SetActivePage(int page, BOOL selectTab);
    int GetActivePageIndex() const { return GetActiveIndex(); }
    // The position of the page with that id; -1 when the sheet has none.
    int FindPageId(int16_t pageId) const { return m_aPageIds.Find(pageId); }

    int16_t m_nModal;
    int16_t m_nTabDlgId;
    // The sheet definition's help topic; a sheet made in code has its id.
    int16_t m_nHelpTopic;
    CIntArray m_aPageIds;

protected:
    void PostNcDestroy() override;
    // The sheet's three push buttons; FALSE when one could not be made.
    BOOL CreateButtons();

    afx_msg LRESULT OnCreateWindow(WPARAM, LPARAM createStruct);
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnTabChanged();
    afx_msg LRESULT OnDataChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadGrids(WPARAM wParam, LPARAM);

private:
    // Sends the message to every page that has its window.
    void SendToPages(UINT message, WPARAM wParam);
    // WM_REFRESHALL to the sheet's frame, then the end with the result.
    void EndSheet(int result);

public:
    DECLARE_MESSAGE_MAP()
};
