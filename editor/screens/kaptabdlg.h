// CKAPTabDlg: the tab dialogs (3000-3999), a property sheet whose pages are
// data screens. A tab-dialog id is the id of one page: it names the sheet
// that holds the page and the page opened first. A modal sheet runs in the
// sheet's own modal loop; another is created at once, lives until closed
// and deletes itself.
#pragma once

#include "classlib.h"
#include "typedarrays.h"

#include <cstdint>

// The empty template every tab-dialog page is made on.
inline constexpr UINT KapTabPageTemplate = 103;

class CKAPTabDlgPage : public CPropertyPage {
    DECLARE_DYNAMIC(CKAPTabDlgPage)
public:
    // For derived pages, which set their own id.
    CKAPTabDlgPage();
    // A page of a definition; an empty or null caption keeps the template's.
    CKAPTabDlgPage(int16_t pageId, int16_t secondWord, const char* caption, CPropertySheet* sheet,
                   int16_t build);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    int16_t m_nPageId = 0;
    int16_t m_nSecondWord = 0;
    int16_t m_nActive = 0;
    int16_t m_nBuild = 1;
    CIntArray m_aConditionCommands;
    CIntArray m_aConditionKeywords;
};

class CKAPTabDlg : public CPropertySheet {
    DECLARE_DYNAMIC(CKAPTabDlg)
public:
    // The sheet of the tab-dialog id with its pages, starting on that page;
    // a sheet that is not modal is created at once.
    CKAPTabDlg(const char* title, int16_t modal, int16_t tabDlgId, CWnd* parent);
    ~CKAPTabDlg() override;

    // 1 (OK), 2 (Cancel, or the program is quitting), 3 (no window).
    int DoModal() override;
    BOOL SetActivePage(int page, BOOL selectTab);
    int GetActivePageIndex() const { return GetActiveIndex(); }
    // The position of the page with that id; -1 when the sheet has none.
    int FindPageId(int16_t pageId) const { return m_aPageIds.Find(pageId); }

    int16_t m_nModal;
    int16_t m_nTabDlgId;
    CIntArray m_aPageIds;

protected:
    void PostNcDestroy() override;

    afx_msg LRESULT OnDataChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadGrids(WPARAM wParam, LPARAM);

private:
    // Sends the message to every page that has its window.
    void SendToPages(UINT message, WPARAM wParam);

public:
    DECLARE_MESSAGE_MAP()
};
