#include "dialogs/keyworddlgs.h"

#include "win/exports.h"

CViewDefDlg::CViewDefDlg(int32_t command, int32_t keyword, int32_t element, int32_t reference,
                         int16_t arrayIndex, int16_t displayCode, const char* label, CWnd* parent)
    : CKAPDlg(31980, 31980, parent), m_lCommand(command), m_lKeyword(keyword), m_lElement(element),
      m_lReference(reference), m_nArrayIndex(arrayIndex), m_nDisplayCode(displayCode),
      m_strLabel(label ? label : "")
{
}

BOOL CViewDefDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CViewDefDlg::OnInitDialog", "the value's default, range and expressions");
    return CKAPDlg::OnInitDialog();
}

namespace {

constexpr const char* ScheduleEditorTitle = "Edit/View Schedule Data";
constexpr const char* SchedulePageCaptions[] = {"Annual Compare/Edit", "Compare Weeks", "Edit Week",
                                                "Day Schedule"};

} // namespace

int CSchedTabDlg::StartPageIndex(int16_t startCommandId)
{
    for (int page = 0; page < 3; ++page)
        if (PageIds[page] == startCommandId)
            return page;
    return 3; // 31536, 31537 and any other id: the day page
}

CSchedTabDlg::CSchedTabDlg(int16_t modal, int16_t startCommandId, int16_t seedFlag, CWnd* focusWindow,
                           CWnd* owner)
    : CKAPTabDlg(ScheduleEditorTitle, modal, 0, owner), m_pFocusWindow(focusWindow),
      m_nStartCommandId(startCommandId), m_nSeedFlag(seedFlag)
{
    int start = StartPageIndex(startCommandId);
    for (int page = 0; page < 4; ++page) {
        AddPage(
            new CKAPTabDlgPage(PageIds[page], 0, SchedulePageCaptions[page], this, page == start ? 1 : 0));
        m_aPageIds.Add(PageIds[page]);
    }
    SetActivePage(start, FALSE);
    win::SayUnfinished("VELORA", "CSchedTabDlg", "the schedules compared and the pages' controls");
}
