// The window classes of the editor's own controls, each a superclass of a
// system control class that keeps the system's window procedure.
#pragma once

#include "classlib.h"

// TRUE when registered, or registered by this module already.
BOOL RegisterKapEditClass();         // "kapedit", of "edit"
BOOL RegisterKapComboBoxClass();     // "kapcombobox", of "combobox"
BOOL RegisterKapButtonClass();       // "kapbutton", of "button"
BOOL RegisterKapBitmapButtonClass(); // "kapbitmapbutton", of "button"

// The system class's window procedure that each class keeps (null until
// its class is registered).
extern WNDPROC KapEditSystemProc;
extern WNDPROC KapComboBoxSystemProc;
extern WNDPROC KapButtonSystemProc;
extern WNDPROC KapBitmapButtonSystemProc;
