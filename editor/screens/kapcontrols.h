// The editor's own controls: each a window of a superclass of a system
// control class that keeps the system's window procedure. Coded dialogs
// create them with explicit arguments; screens create them from their
// definitions.
#pragma once

#include "classlib.h"

#include <cstdint>

// TRUE when registered, or registered by this module already.
BOOL RegisterKapEditClass();         // "kapedit", of "edit"
BOOL RegisterKapComboBoxClass();     // "kapcombobox", of "combobox"
BOOL RegisterKapButtonClass();       // "kapbutton", of "button"
BOOL RegisterKapBitmapButtonClass(); // "kapbitmapbutton", of "button"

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

// A rectangle of design units in pixels: by the full-screen stretch factors
// when `stretchFlag` is set, then by the character ratios when `scaleFlag`
// is set.
CRect PlacedRect(const RECT& rect, int16_t scaleFlag, int16_t stretchFlag);

// What the explicit creations give an edit and a combo box alike: the
// binding with its element (the array element for data types up to 10,
// else the list element), the help ids (a help id of 0 is the control id)
// and the prompt; the control starts enabled.
template <class Control>
void TakeBinding(Control& control, UINT id, int16_t dataType, const char* prompt, int16_t command,
                 int16_t keyword, int16_t elementCount, int16_t symbolType, int16_t element, int16_t helpId,
                 int16_t statusId)
{
    control.m_nHelpId = helpId ? helpId : static_cast<int16_t>(id);
    control.m_nStatusId = statusId;
    control.m_nDataType = dataType;
    control.m_strPrompt = prompt ? prompt : "";
    control.m_nCommand = command;
    control.m_nKeyword = keyword;
    control.m_nElementCount = elementCount;
    control.m_nSymbolType = symbolType;
    control.m_nArrayElement = dataType <= 10 ? element : -1;
    control.m_nListElement = dataType > 10 ? element : -1;
    control.m_nEnabled = 1;
}

// What a data-bound control answers to WM_GETVALUESTATUS: -1 while it takes
// no input or shows "n/a", -2 for the keywords that hold no value of their
// own (none, the parent, the name, the linkage), else its value status.
LRESULT ControlValueStatus(int16_t enabled, int16_t notApplicable, int16_t keyword, int32_t valueStatus);

// A push button, check box or radio button of the "kapbutton" class. A push
// button presses its target; ids 1 and 2 close the CKAPDlg they are on.
class CKAPButton : public CButton {
    DECLARE_DYNAMIC(CKAPButton)
public:
    // The rectangle is in design units: converted by the stretch factors
    // when `stretchFlag` is set, then by the character ratios when
    // `scaleFlag` is set. A low word of 1 in `style` makes a default push
    // button. Nonzero when the window was made.
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t target,
                int16_t controlType, int32_t fontFlags, int16_t layoutWord, const char* statusText,
                int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag, int16_t keyword, int32_t value,
                int16_t command, int16_t statusId, int16_t helpId);

    int16_t m_nTarget = 0;
    int16_t m_nHelpId = 0;
    int16_t m_nStatusId = 0;
    int16_t m_nControlType = ControlTypeButton;
    int32_t m_lFontFlags = 0;
    int16_t m_nLayoutWord = 0;
    int16_t m_nCommand = 0;
    int16_t m_nKeyword = 0;
    int32_t m_lValue = 0;
    CString m_strStatusText;
    int16_t m_nShownPressed = 0;
    int16_t m_nDeleteFlag = 0;
    int16_t m_nTemplateDeleteFlag = 0;
    int16_t m_nStretchFlag = 0;

protected:
    void PostNcDestroy() override;
    BOOL IsPushButton() const { return m_nControlType == ControlTypeButton; }

    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()
};

// An owner-drawn push button of the "kapbitmapbutton" class showing the
// bitmaps name + "U", "D" and "F" with an optional caption.
class CKAPBmpButton : public CBitmapButton {
    DECLARE_DYNAMIC(CKAPBmpButton)
public:
    // The rectangle is in design units, converted as CKAPButton's.
    BOOL Create(const char* bitmapName, DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t helpId,
                int16_t target, int32_t fontFlags, int16_t captionPosition, const char* caption,
                const char* statusText, int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag,
                int16_t statusId);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int16_t m_nHelpId = 0;
    int16_t m_nStatusId = 0;
    int16_t m_nTarget = 0;
    int32_t m_lFontFlags = 0;
    int16_t m_nCaptionPosition = 50; // the caption's centre, percent of the width
    CString m_strCaption;
    CString m_strStatusText;
    int16_t m_nTemplateDeleteFlag = 0;
    int16_t m_nDeleteFlag = 0;

protected:
    void PostNcDestroy() override;

    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()
};

// The data-bound edit. Bound to nothing (command 10000) it is a plain text
// field of the dialog that made it, which reads its text itself.
class CKAPEdit : public CEdit {
    DECLARE_DYNAMIC(CKAPEdit)
public:
    // Explicit creation for coded dialogs; the rectangle is in pixels. A help
    // id of 0 means the control id. Nonzero when the window was made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType, int16_t dataType,
                int32_t fontStyle, int16_t precisionOrLimit, const char* prompt, int16_t command,
                int16_t keyword, int16_t elementCount, int16_t symbolType, int16_t element, int32_t reference,
                int16_t helpId, int16_t statusId, int16_t nameField, int16_t blankDefaults);
    // Stores a modified text where the edit is bound: 0 when a range check
    // refused it, or when the text was not stored (it stays modified).
    int16_t StoreValue();
    // Shows the bound value again; 1.
    LRESULT OnRefreshValue(WPARAM = 0, LPARAM = 0);

    int16_t m_bClassCreated = 0;
    int16_t m_bProgramCreated = 0;
    int16_t m_nHelpId = 0;
    int16_t m_nStatusId = 0;
    int16_t m_nCommand = 0;
    int16_t m_nKeyword = 0;
    int16_t m_nArrayElement = -1;
    int16_t m_nListElement = -1;
    int32_t m_lReference = -1;
    int16_t m_nNavigationTarget = 0;
    int16_t m_nControlType = ControlTypeEdit;
    int16_t m_nDataType = 0;
    int16_t m_nSymbolType = 0;
    int16_t m_nElementCount = 0;
    int32_t m_lFontStyle = 1;
    int16_t m_nPrecisionOrLimit = 0;
    CString m_strPrompt;
    int16_t m_nDisplayDataType = 0;
    CString m_strDisplayText;
    int32_t m_lValueStatus = 0;
    int16_t m_bNameField = 0;
    int16_t m_nEnabled = 1;
    int16_t m_bNotApplicable = 0;
    int16_t m_bNameLock = 0;
    int16_t m_bBlankDefaults = 0;
    int16_t m_bCommas = 1;

protected:
    void PostNcDestroy() override;
    // Whether typed characters are text bounded by the limit.
    BOOL TakesText() const;
    // The free-text edit, where Enter is an ordinary character.
    BOOL IsFreeText() const { return m_nCommand == UnboundCommand && m_nKeyword == 1; }

    afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    afx_msg LRESULT OnGetValueStatus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
