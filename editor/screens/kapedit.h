// The editor's data-bound edit.
#pragma once

#include "screens/kapcontrolbase.h"

class CPXControl;

// The data-bound edit. Bound to nothing (command 10000) it is a plain text
// field of the dialog that made it, which reads its text itself.
class CKAPEdit : public KapValueMessages<CEdit> {
    DECLARE_DYNAMIC(CKAPEdit)
public:
    // Explicit creation for coded dialogs; the rectangle is in pixels. A help
    // id of 0 means the control id; the record's data type is also the one
    // shown. Nonzero when the window was made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const BindingRecord& binding,
                int16_t nameField = 0, int16_t blankDefaults = 0);
    // Creation from an EDIT or NAVEDIT record of a screen definition: the
    // record's design units in pixels, `yOffset` pixels lower, stretched by
    // the full-screen factors first when `floatScaling` is set; negative
    // positions and sizes count from the parent's right or bottom edge
    // (`parentWidth`, `parentHeight` in pixels). Nonzero when the window
    // was made.
    BOOL CreateFromItem(CWnd* parent, const CPXControl& item, int yOffset, int16_t floatScaling,
                        int16_t nameField, int parentWidth, int parentHeight);
    // Adapts the positional creation words to the record, placing the
    // element by the data type.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType, int16_t dataType,
                int32_t fontStyle, int16_t precisionOrLimit, const char* prompt, int16_t command,
                int16_t keyword, int16_t elementCount, int16_t symbolType, int16_t element, int32_t reference,
                int16_t helpId, int16_t statusId, int16_t nameField, int16_t blankDefaults);
    // Stores a modified text where the edit is bound: 0 when a range check
    // refused it, or when the text was not stored (it stays modified).
    int16_t StoreValue();
    LRESULT OnRefreshValue(WPARAM = 0, LPARAM = 0) override;
    // Gives the edit the focus and selects its whole text.
    void SetFocusSelectAll();
    // The quick-menu commands the edit enables: bit i enables command
    // 220 + i.
    uint16_t QuickMenuMask() const;

    // The global block whose local heap holds the text of an edit made by
    // Create or CreateFromItem; freed with the window.
    HGLOBAL m_hHeap{};

    int16_t m_bClassCreated = 0;
    int16_t m_bProgramCreated = 0;
    // The target is a NAVEDIT's navigation target.
    BindingRecord m_binding{.controlType = ControlTypeEdit, .fontFlags = 1};
    // A NAVEDIT shows the value that this second binding reaches through
    // the first; all 0 for an EDIT.
    struct SecondBinding {
        int16_t command = 0;
        int16_t keyword = 0;
        int16_t arrayElement = 0;
        int16_t listElement = 0;
        int16_t dataType = 0;
    } m_second;
    int16_t m_nDisplayDataType = 0;
    CString m_strDisplayText;
    int16_t m_bNameField = 0;
    int16_t m_bNameLock = 0;
    int16_t m_bBlankDefaults = 0;
    int16_t m_bCommas = 1;
    // The text is one the project file keeps (a project setting's, or one
    // File New will store as such): typed and pasted text is taken as a
    // kept text takes it (kepttext.h).
    int16_t m_bKeptText = 0;

protected:
    // Makes the block of the edit's own heap and creates the window with it
    // as its data segment.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    void FreeHeap();
    // What both creators do once the window exists and is bound.
    void FinishCreation(int16_t floatScaling);
    // Whether typed characters are text bounded by the limit.
    BOOL TakesText() const;
    // Whether a typed character fits the value's data type.
    BOOL TakesCharacter(UINT key) const;
    BOOL StoreProjectSetting(const CString& text, UINT id);
    // Checks, stores and commits a typed value of the model; FALSE when it
    // was not kept, with `message` to show.
    BOOL StoreModelValue(const CString& text, CString& message, BOOL& rangeRefused);
    void ShowSettingNumber(CString& text, UINT id) const;
    // The shown text of a value of the model; TRUE when it is not applicable.
    BOOL ShowModelValue(CString& text, UINT id);
    // Switches the italic "n/a" display and tells the parent to redraw its
    // label.
    void SetNotApplicable(BOOL notApplicable);
    // The free-text edit, where Enter is an ordinary character.
    BOOL IsFreeText() const { return m_binding.command == UnboundCommand && m_binding.keyword == 1; }

    // Opens the quick menu beside the edit.
    void OpenQuickMenu();
    // Goes to a NAVEDIT's target; FALSE for an edit without one.
    BOOL Navigate();

    afx_msg int OnCreate(LPCREATESTRUCT create);
    // Enter is the edit's own in a NAVEDIT with a target and in a
    // multi-line edit that stores (a number's) or is the free text;
    // elsewhere it stays its dialog's.
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
    afx_msg LRESULT OnPaste(WPARAM, LPARAM);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    LRESULT OnStoreValue(WPARAM, LPARAM) override;
    LRESULT OnGetValueStatus(WPARAM, LPARAM) override;
    DECLARE_MESSAGE_MAP()
};
