// The dialogs a quick menu opens on one keyword value or on the schedules:
// the sheet of the value's names, type, range, defaults and units, and the
// schedule editor (for now on its empty pages, closing with OK or Cancel).
#pragma once

#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"

#include <cstdint>
#include <functional>
#include <vector>

// One line of the default/range sheet, painted top-down: a heading, a line
// of text (the prompt may break once), or a row of a label and its value.
struct ViewDefLine {
    enum Kind : int16_t { Heading, Text, Prompt, Row };
    Kind kind = Text;
    CString text;
    CString value;           // a row's value
    bool sectionEnd = false; // the last line of its section
};

// The sentence that names a keyword's data type, from its type code, its
// number of value cells and its symbol type.
CString DataTypeSentence(int16_t type, int32_t length, int32_t symbolType);
// The range check of a numeric keyword: errors below the minimum (at it too
// for type 1, where a value above the maximum is only a caution).
CString RangeLine(int16_t type, float minimum, float maximum);
// "The only compatible subtype is A." or "The compatible subtypes are A, B
// and C."; empty for no names.
CString SubtypeLine(const std::vector<CString>& names);
// The command's name with its long name, "(unknown)" outside the
// vocabulary; the keyword's likewise, with the names of the pseudo-keywords.
CString CommandNameText(int32_t command);
CString KeywordNameText(int32_t command, int32_t keyword);
// Where a text too wide for `width` breaks: the last blank whose left part
// fits, -1 when it fits or has no such blank.
int PromptBreak(const CString& text, int width, const std::function<int(const CString&)>& measure);

// 31980, "View Default/Range": a read-only sheet of one value of a
// component, from which its expressions are viewed and edited.
class CViewDefDlg : public CKAPDlg {
public:
    // The display code is the control's precision (2 for a combo box, and
    // when negative); the label is the control's prompt (a grid's: its
    // current cell's). A negative element is element 0.
    CViewDefDlg(int32_t command, int32_t keyword, int32_t element, int32_t reference, int16_t arrayIndex,
                int16_t displayCode, const char* label, CWnd* parent);
    BOOL OnInitDialog() override;

    // The sheet's lines in order.
    std::vector<ViewDefLine> SheetLines() const;

    int32_t m_lCommand;
    int32_t m_lKeyword;
    int32_t m_lElement;
    int32_t m_lReference;
    int16_t m_nArrayIndex;
    int16_t m_nDisplayCode;
    CString m_strLabel;

protected:
    afx_msg void OnPaint();
    afx_msg void OnViewExpressions();
    DECLARE_MESSAGE_MAP()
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
    // Fills the shared comparison list: the schedules the focus window
    // names (with the seed flag), else the active one, then by the module's
    // preferred groups, up to the comparison limit.
    void GatherComparisonSchedules();

    CWnd* m_pFocusWindow;
    int16_t m_nStartCommandId;
    int16_t m_nSeedFlag;
};
