// The editor's push buttons, check boxes, radio buttons and bitmap buttons.
#pragma once

#include "screens/kapcontrolbase.h"

class CPXControl;

// The control record type of the bitmap buttons.
inline constexpr int16_t ControlTypeBmpButton = 17;

// The place of a control record of a screen definition in pixels: its
// design units by the full-screen stretch factors when `stretchFlag` is set,
// then by the character ratios when `scaleFlag` is set, the y offset added;
// a negative x or y counts from the parent's right or bottom edge, a
// negative width or height reaches to that edge.
CRect PlacedRecordRect(const CPXControl& record, int16_t yOffset, int16_t scaleFlag, int16_t stretchFlag,
                       int16_t parentWidth, int16_t parentHeight);

// The binding words a control record of a screen definition gives every
// control: command, keyword (moved into the keyword set of the component's
// TYPE when the record asks), element by data type, value, type, fonts,
// target, help ids (the item help falls back to the id), the default text
// as prompt or status text, and the enabled flag.
BindingRecord RecordBinding(const CPXControl& record, int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag);
// A control bound to a stored value without a prompt of its own takes the
// keyword's prompt of the default data.
void DefaultPrompt(BindingRecord& binding);
// The binding of a value control created with positional words.
BindingRecord ValueBinding(int16_t command, int16_t keyword, int16_t dataType, int16_t symbolType,
                           int16_t elementCount, int16_t element, int32_t fontFlags, const char* prompt,
                           int16_t helpId, int16_t statusId, int16_t deleteFlag, int16_t scaleFlag,
                           int16_t stretchFlag);

// Tab, Shift+Tab and the arrow keys move the focus through the parent's tab
// stops (Left and Up backwards); false for any other key.
bool MoveFocusByKey(CWnd* control, UINT key);

// The keys both button classes take alike: Enter presses the button (its
// target, or for a button that `closesDialog` its CKAPDlg's OK), Tab,
// Shift+Tab and the arrows move the focus; TRUE when the key was taken.
BOOL ButtonKeyDown(CButton* button, UINT key, int16_t target, BOOL closesDialog);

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
    // From a BUTTON, CHECKBOX, RADIOFIRST or RADIONEXT record, placed by
    // PlacedRecordRect. Nonzero when made.
    BOOL CreateFromItem(CWnd* parent, const CPXControl& record, int16_t yOffset, int16_t deleteFlag,
                        int16_t scaleFlag, int16_t stretchFlag, int16_t parentWidth, int16_t parentHeight);
    // A check box or radio button shows its project setting: checked when
    // the setting is non-zero, or equals the radio button's value; nothing
    // is unchecked.
    void ShowValue();
    // A check box or radio button stores the state the user's click or space
    // bar is about to give it as its project setting.
    void StoreValue();

    BindingRecord m_binding{.controlType = ControlTypeButton};
    int16_t m_nLayoutWord = 0;
    int16_t m_nShownPressed = 0;
    int16_t m_nTemplateDeleteFlag = 0;

protected:
    void PostNcDestroy() override;
    BOOL IsPushButton() const { return m_binding.controlType == ControlTypeButton; }
    BOOL IsSettingButton() const { return !IsPushButton(); }
    // The window of the control: font, enabled state and shown value.
    void FinishCreation(int16_t stretchFlag);

    // A template-made button completes itself.
    afx_msg int OnCreate(LPCREATESTRUCT create);

    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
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
    // From a BMPBUTTON record: its place by the stretch and scale factors
    // alone. Nonzero when made.
    BOOL CreateFromItem(CWnd* parent, const CPXControl& record, int16_t deleteFlag, int16_t scaleFlag,
                        int16_t stretchFlag);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    BindingRecord m_binding;
    int16_t m_nCaptionPosition = 50; // the caption's centre, percent of the width
    CString m_strCaption;
    int16_t m_nTemplateDeleteFlag = 0;

protected:
    void PostNcDestroy() override;
    // The pressed ("D") or focused ("F") picture, loaded the first time the
    // button shows it; null when the module has none.
    HBITMAP StatePicture(HBITMAP& picture, bool& looked, const char* state);

    // The pictures' name without its state letter; a button made from a
    // dialog template has no pictures to look for.
    CString m_strPictureName;
    bool m_bLookedForPressed = true;
    bool m_bLookedForFocused = true;

    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The procedures of the "kapbutton" and "kapbitmapbutton" classes: a window
// made from a dialog template gets its object on its first message.
LRESULT KapButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT KapBitmapButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the class procedures of the editor's controls do: a window with no
// object yet (made from a dialog template) gets a new one that deletes
// itself with its window, and its first message goes to that object; the
// messages of a window that has one go to the system class's procedure.
template <class Control>
LRESULT AttachTemplateWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC systemProc)
{
    if (!CWnd::FromHandlePermanent(window)) {
        auto* control = new Control;
        control->m_nTemplateDeleteFlag = 1;
        control->SubclassWindow(window);
        return CallWindowProc(WNDPROC(AfxWndProc), window, message, wParam, lParam);
    }
    return CallWindowProc(systemProc, window, message, wParam, lParam);
}
