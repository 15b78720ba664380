// The dialogs a quick menu opens on one keyword value or on the schedules:
// the value's default and range, and the schedule editor. Their contents
// come with the component dialogs; for now each runs on its empty coded
// template or its empty pages and closes with OK or Cancel.
#pragma once

#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"

#include <cstdint>

// 31980: the default and range of one value of a component.
class CViewDefDlg : public CKAPDlg {
public:
    // The display code is the control's precision, 2 for a combo box; the
    // label is the control's (a grid's: its current cell's).
    CViewDefDlg(int32_t command, int32_t keyword, int32_t element, int32_t reference, int16_t arrayIndex,
                int16_t displayCode, const char* label, CWnd* parent);
    BOOL OnInitDialog() override;

    int32_t m_lCommand;
    int32_t m_lKeyword;
    int32_t m_lElement;
    int32_t m_lReference;
    int16_t m_nArrayIndex;
    int16_t m_nDisplayCode;
    CString m_strLabel;
};

// The schedule editor, "Edit/View Schedule Data": four pages (annual,
// compare weeks, edit week, day), started on the page of a command id.
class CSchedTabDlg : public CKAPTabDlg {
public:
    // The start page: 31780 annual, 31556 compare weeks, 31744 edit week,
    // 31536 or 31537 the day page. With `seedFlag` 1 the schedules compared
    // first are those the focus window's value names.
    CSchedTabDlg(int16_t modal, int16_t startCommandId, int16_t seedFlag, CWnd* focusWindow, CWnd* owner);

    // The page ids in page order, and the page a start command id opens.
    static constexpr int16_t PageIds[] = {31780, 31556, 31744, 31536};
    static int StartPageIndex(int16_t startCommandId);

    CWnd* m_pFocusWindow;
    int16_t m_nStartCommandId;
    int16_t m_nSeedFlag;
};
