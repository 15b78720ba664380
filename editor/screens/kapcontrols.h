// The editor's own controls: each a window of a superclass of a system
// control class that keeps the system's window procedure, bound through
// its BindingRecord. Coded dialogs create them from a record that names
// their words; screens create them from their definitions.
#pragma once

#include "classlib.h"
#include "screens/controlbinding.h"

#include <cstdint>

// TRUE when registered, or registered by this module already.
BOOL RegisterKapEditClass();         // "kapedit", of "edit"
BOOL RegisterKapComboBoxClass();     // "kapcombobox", of "combobox"
BOOL RegisterKapButtonClass();       // "kapbutton", of "button"
BOOL RegisterKapBitmapButtonClass(); // "kapbitmapbutton", of "button"
// All four, once by the main frame before the first screen.
void RegisterControlClasses();

// The system class's window procedure that each class keeps (null until
// its class is registered).
extern WNDPROC& KapEditSystemProc;
extern WNDPROC& KapComboBoxSystemProc;
extern WNDPROC& KapButtonSystemProc;
extern WNDPROC& KapBitmapButtonSystemProc;

// Control record types of the screen definitions that the controls take.
inline constexpr int16_t ControlTypeEdit = 13;
inline constexpr int16_t ControlTypeNavEdit = 14;
inline constexpr int16_t ControlTypeButton = 16;
inline constexpr int16_t ControlTypeCheckBox = 19;
inline constexpr int16_t ControlTypeRadioFirst = 20;
inline constexpr int16_t ControlTypeRadioNext = 21;

// The binding of a control to nothing: its command (and keyword).
inline constexpr int16_t UnboundCommand = 10000;
// The longest text an edit holds: its own heap is 4096 bytes.
inline constexpr int EditTextLimit = 4095;

// Whether a binding names a command of the model (not a project setting,
// not nothing).
inline BOOL IsBoundToCommand(const BindingRecord& binding)
{
    return binding.command != 0 && binding.command != UnboundCommand;
}

// A rectangle of design units in pixels: by the full-screen stretch factors
// when `stretchFlag` is set, then by the character ratios when `scaleFlag`
// is set.
CRect PlacedRect(const RECT& rect, int16_t scaleFlag, int16_t stretchFlag);

// What a data-bound control answers to WM_GETVALUESTATUS: -1 while it takes
// no input or shows "n/a", -2 for the keywords that hold no value of their
// own (none, the parent, the name, the linkage), else its value status.
LRESULT ControlValueStatus(const BindingRecord& binding);

// The messages the editor's buttons answer alike: the dialog code, the keys,
// the release of the left button and the focus; each button class handles
// them its own way.
template <class Base> class KapButtonMessages : public Base {
protected:
    virtual UINT OnGetDlgCode() = 0;
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags) = 0;
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags) = 0;
    virtual void OnLButtonUp(UINT flags, CPoint point) = 0;
    virtual void OnSetFocus(CWnd* previous) = 0;
    virtual void OnKillFocus(CWnd* next) = 0;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
};
extern template class KapButtonMessages<CButton>;
extern template class KapButtonMessages<CBitmapButton>;

// The messages of a control bound to a value: store what was typed or
// chosen, show the bound value again, and say the status of its value.
template <class Base> class KapValueMessages : public Base {
public:
    // Shows the bound value again; 1.
    virtual LRESULT OnRefreshValue(WPARAM = 0, LPARAM = 0) = 0;

protected:
    virtual LRESULT OnStoreValue(WPARAM, LPARAM) = 0;
    virtual LRESULT OnGetValueStatus(WPARAM, LPARAM) = 0;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
};
extern template class KapValueMessages<CEdit>;
extern template class KapValueMessages<CComboBox>;

// A push button, check box or radio button of the "kapbutton" class. A push
// button presses its target; ids 1 and 2 close the CKAPDlg they are on.
class CKAPButton : public KapButtonMessages<CButton> {
    DECLARE_DYNAMIC(CKAPButton)
public:
    // The rectangle is in design units: converted by the stretch factors
    // when the record's `stretchFlag` is set, then by the character ratios
    // when its `scaleFlag` is set. A low word of 1 in `style` makes a default
    // push button; a help id of 0 means the control id. Nonzero when the
    // window was made.
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                const BindingRecord& binding, int16_t layoutWord = 0);
    // Adapts the positional creation words to the record.
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t target,
                int16_t controlType, int32_t fontFlags, int16_t layoutWord, const char* statusText,
                int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag, int16_t keyword, int32_t value,
                int16_t command, int16_t statusId, int16_t helpId);

    BindingRecord m_binding{.controlType = ControlTypeButton};
    int16_t m_nLayoutWord = 0;
    int16_t m_nShownPressed = 0;
    int16_t m_nTemplateDeleteFlag = 0;

protected:
    void PostNcDestroy() override;
    BOOL IsPushButton() const { return m_binding.controlType == ControlTypeButton; }

    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;
};

// An owner-drawn push button of the "kapbitmapbutton" class showing the
// bitmaps name + "U", "D" and "F" with an optional caption.
class CKAPBmpButton : public KapButtonMessages<CBitmapButton> {
    DECLARE_DYNAMIC(CKAPBmpButton)
public:
    // The rectangle is in design units, converted as CKAPButton's. The
    // caption is centred at `captionPosition` percent of the width.
    BOOL Create(const char* bitmapName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                const BindingRecord& binding, const char* caption = nullptr, int16_t captionPosition = 50);
    // Adapts the positional creation words to the record.
    BOOL Create(const char* bitmapName, DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t helpId,
                int16_t target, int32_t fontFlags, int16_t captionPosition, const char* caption,
                const char* statusText, int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag,
                int16_t statusId);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    BindingRecord m_binding;
    int16_t m_nCaptionPosition = 50; // the caption's centre, percent of the width
    CString m_strCaption;
    int16_t m_nTemplateDeleteFlag = 0;

protected:
    void PostNcDestroy() override;

    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;
};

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

    int16_t m_bClassCreated = 0;
    int16_t m_bProgramCreated = 0;
    // The target is a NAVEDIT's navigation target.
    BindingRecord m_binding{.controlType = ControlTypeEdit, .fontFlags = 1};
    int16_t m_nDisplayDataType = 0;
    CString m_strDisplayText;
    int16_t m_bNameField = 0;
    int16_t m_bNameLock = 0;
    int16_t m_bBlankDefaults = 0;
    int16_t m_bCommas = 1;

protected:
    void PostNcDestroy() override;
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

    afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    LRESULT OnStoreValue(WPARAM, LPARAM) override;
    LRESULT OnGetValueStatus(WPARAM, LPARAM) override;
    DECLARE_MESSAGE_MAP()
};
