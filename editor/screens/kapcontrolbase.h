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
inline constexpr int EditHeapSize = 4096;
inline constexpr int EditTextLimit = EditHeapSize - 1;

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

// Presses a target through the main frame: a navigation target (a
// screen-defined or tab dialog, or a module state 0-37 pressed on a control
// whose id lies in 10000-10199) or a screen button command (31000-31999);
// false when the target is neither. The control that pressed it may be gone
// on return.
bool PressTarget(int16_t target, UINT id);
// A control that took the focus shows its prompt in the status bar's first
// pane and, for an edit or combo box, its value's command, keyword and
// source in the others (a check box or radio button of a project setting
// its setting, any other control none), then tells its parent
// (WM_CTRLFOCUS).
void AnnounceFocus(CWnd* control, const BindingRecord& binding);
// A control that lost the focus takes its status back: the first pane shows
// `firstPane` and the others nothing.
void ClearControlStatus(const char* firstPane = " ");
