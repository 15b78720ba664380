// The editor's list boxes: the data-bound multiple-selection list of a list
// keyword, and the pop-up list of components that icon buttons, the building
// view and a few dialogs open.
#pragma once

#include "screens/kapcontrols.h"

#include <cstdint>
#include <functional>

// Loads the symbols of the type into the program's one symbol list, emptied
// first so that a type with nothing to load lists nothing: PANORIX's list
// for types above 99, else the model's, of the command's keyword and
// component (keyword 0: unfiltered). Hands each symbol whose name does not
// begin with '*' to `add` with its value.
// `listFlag` says the reference is a position in the model's reference list.
void ForEachShownSymbol(int16_t symbolType, int32_t keyword, int32_t command, int32_t reference,
                        const std::function<void(const CString& name, int32_t value)>& add,
                        int16_t listFlag = 0);
// The same for the symbols `load` puts into the emptied list.
void ForEachLoadedSymbol(const std::function<void(BYTE* list)>& load,
                         const std::function<void(const CString& name, int32_t value)>& add);

// A multiple-selection list of the symbols a list keyword accepts: each
// selected entry is one element of the list of the command's active
// component. A click toggles one entry: selecting appends the element at
// the end of the list, deselecting removes it and closes the gap.
class CKAPListBox : public CListBox {
    DECLARE_DYNAMIC(CKAPListBox)
public:
    // The rectangle is in design units, placed as CKAPButton's; a help id
    // of 0 means the control id. A visible list outside the coded dialogs'
    // ids (but 31907) is filled and shows its value at once. Nonzero when
    // the window was made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const BindingRecord& binding,
                int16_t fontStretch = 0);
    // Adapts the positional creation words: the data type is the low word of
    // `typeAndSymbol`, the symbol type its high word.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int32_t fontFlags, int16_t fontStretch,
                const char* prompt, int16_t command, int16_t keyword, int16_t elementCount, int32_t typeAndSymbol,
                int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag, int16_t element, int16_t helpId,
                int16_t statusId);
    // The accepted symbols, with no keyword filtering.
    void FillList();
    // Selects the entries of the list's elements; 1.
    LRESULT OnRefreshValue(WPARAM = 0, LPARAM = 0);
    // Stores the toggle of the caret entry; 1.
    LRESULT StoreValue(WPARAM = 0, LPARAM = 0);

    BindingRecord m_binding{.command = UnboundCommand, .keyword = UnboundCommand};

protected:
    void PostNcDestroy() override;
    // The defined elements of the list, n of them; the position of the first
    // that equals the entry's item data, -1 when none.
    int FindElement(int32_t data, int32_t count);
    BOOL IsNumeric() const;

    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    afx_msg LRESULT OnGetValueStatus(WPARAM, LPARAM);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The pop-up list of components. One that does not stay open closes itself
// when it loses the focus.
class CKAPElemListBox : public CListBox {
    DECLARE_DYNAMIC(CKAPElemListBox)
public:
    // `fontFlags` chooses the font (GetStyleFont); the two font arguments
    // are not read. Nonzero when the window was made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t stayOpen, int16_t fontArgument,
                int16_t fontFlags, int16_t fontArgument2, int16_t autoDelete, int16_t ownerId);

    // A list of `rows` entries: 200 design units wide, 16 a row, no higher
    // than half the screen less 20 pixels.
    static CSize SizeForRows(int rows);
    // Child, visible, bordered, with a vertical scroll bar, a tab stop, tab
    // stops in its entries, and notifying its parent.
    static constexpr DWORD PopupStyle = 0x50A10081;
    // The list the handle names, null when its window is gone.
    static CKAPElemListBox* Live(HWND handle);
    // Destroys the list the handle names, when it is there (the list deletes
    // itself), and clears the handle.
    static void Close(HWND& handle);

    int16_t m_nStayOpen = 0; // 0: closes itself on losing the focus
    int16_t m_nAutoDelete = 0;
    int16_t m_nOwnerId = 0; // the icon button that opened it, else 0

protected:
    void PostNcDestroy() override;
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()
};
