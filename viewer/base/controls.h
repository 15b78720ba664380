// The viewer's own controls: the dialog bars' push button "fontbutton", a
// combo box and an edit that dialogs place in code with a label their
// owner paints, and the help-aware controls of pages and dialogs. Every
// one answers a right click and Alt+F1 with the context-help pop-up: Item
// Help opens the topic of its id, Topic Help asks its parent for its own.
#pragma once

#include "classlib.h"

#include <cstdint>

// The context-help handlers of a control class: declared in its body,
// defined once for the class and entered in its message map.
#define DECLARE_CONTEXT_HELP()                                                                               \
protected:                                                                                                   \
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);                                                   \
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);                                        \
    afx_msg void OnItemHelp();                                                                               \
    afx_msg void OnTopicHelp();

#define ON_CONTEXT_HELP()                                                                                    \
    ON_WM_RBUTTONDOWN()                                                                                      \
    ON_WM_SYSKEYDOWN()                                                                                       \
    ON_COMMAND(ID_ITEM_HELP, OnItemHelp)                                                                     \
    ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)

#define IMPLEMENT_CONTEXT_HELP(theClass)                                                                     \
    void theClass::OnRButtonDown(UINT, CPoint)                                                               \
    {                                                                                                        \
        contexthelp::OnRightButton(this);                                                                    \
    }                                                                                                        \
    void theClass::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)                                       \
    {                                                                                                        \
        if (!contexthelp::OnSystemKey(this, nChar))                                                          \
            Default();                                                                                       \
        (void)nRepCnt;                                                                                       \
        (void)nFlags;                                                                                        \
    }                                                                                                        \
    void theClass::OnItemHelp()                                                                              \
    {                                                                                                        \
        contexthelp::ItemHelp(this);                                                                         \
    }                                                                                                        \
    void theClass::OnTopicHelp()                                                                             \
    {                                                                                                        \
        contexthelp::TopicHelp(this);                                                                        \
    }

namespace contexthelp {
// The pop-up at the mouse for the right-button press being handled.
void OnRightButton(CWnd* control);
// Alt+F1: the pop-up at the control's corner; FALSE for any other key.
BOOL OnSystemKey(CWnd* control, UINT key);
// Help at the control's id.
void ItemHelp(CWnd* control);
// Item Help at a context of the control's (a grid's column), or its Topic
// Help where the help file has no topic for it.
void ItemHelp(CWnd* control, UINT context);
// The parent's Topic Help command.
void TopicHelp(CWnd* control);
} // namespace contexthelp

class CFontButton : public CButton {
    DECLARE_DYNAMIC(CFontButton)
public:
    // Registers "fontbutton", a copy of the system's "button" whose windows
    // get an object of this class with their first message; FALSE when the
    // button class cannot be read, a "fontbutton" of another procedure is
    // there, or the registration fails.
    static BOOL RegisterClass();
    // Sets the font of a kind (the shared fonts 0, 1, 2, 4, 5, 6 for kinds
    // 0 to 5; any other kind keeps the window's font).
    void SetFontKind(int16_t kind, BOOL redraw);

    int16_t FontKind = 0;
    int16_t AutoDelete = 0;

protected:
    static LRESULT ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_CONTEXT_HELP()
    DECLARE_MESSAGE_MAP()
};

class CZRComboBox : public CComboBox {
    DECLARE_DYNAMIC(CZRComboBox)
public:
    // A system combo box at the rectangle, in text units when `scale` is set
    // (else pixels), in the shared font of the kind, with a selection field
    // of `selectionHeight` sixteenths of the character height; 0 when the
    // window cannot be made (nothing of the object changed).
    BOOL Create(DWORD style, int16_t left, int16_t top, int16_t right, int16_t bottom, CWnd* parent, UINT id,
                int16_t fontKind, int16_t selectionHeight, int16_t deleteOnDestroy, int16_t scale,
                const char* label);

    int16_t DeleteOnDestroy = 0;
    int16_t LabelX = 0;
    int16_t LabelY = 0;
    CString Label;

protected:
    void PostNcDestroy() override;

    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnReflectedCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_CONTEXT_HELP()
    DECLARE_MESSAGE_MAP()

private:
    // While its list is dropped, a box whose widest item does not fit is
    // widened to show it whole (within its parent); closed, it is at its
    // own place again.
    void WidenToItems();
    void TakeOwnPlace();
    CRect m_ownPlace;
    bool m_widened = false;
};

class CZREdit : public CEdit {
    DECLARE_DYNAMIC(CZREdit)
public:
    // A borderless system edit inset in the rectangle given in text units,
    // in the shared font of the kind; 0 when the window cannot be made.
    BOOL Create(int16_t left, int16_t top, int16_t right, int16_t bottom, CWnd* parent, UINT id,
                int16_t fontKind, int16_t deleteOnDestroy, const char* label);
    // Selects the whole text as a click and a Shift-click across it would.
    void SelectAll();
    // Focuses the edit with its text selected; the window that had the focus.
    HWND SetFocusAndSelect();

    int16_t DeleteOnDestroy = 0;
    int16_t LabelX = 0;
    int16_t LabelY = 0;
    CString Label;

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_CONTEXT_HELP()
    DECLARE_MESSAGE_MAP()
};

// The controls of pages and dialogs, with the context help only.
class CHelpListBox : public CListBox {
    DECLARE_CONTEXT_HELP()
    DECLARE_MESSAGE_MAP()
};

class CHelpComboBox : public CComboBox {
    DECLARE_CONTEXT_HELP()
    DECLARE_MESSAGE_MAP()
};

class CHelpButton : public CButton {
    DECLARE_CONTEXT_HELP()
    DECLARE_MESSAGE_MAP()
};

class CHelpEdit : public CEdit {
    DECLARE_CONTEXT_HELP()
    DECLARE_MESSAGE_MAP()
};

// The name row's combo box of the format sheet a page stands in, and the
// index of the page's object chosen there (its item data); null and -1 when
// the page has no sheet or nothing is chosen.
CComboBox* FormatSheetNameBox(const CWnd* page);
int ChosenFormatObjectIndex(const CWnd* page);
