// The quick menus that a right click on a data-bound control or a diagram
// opens, and the commands 220-233 that they send to the main frame.
#pragma once

#include "classlib.h"
#include "screens/controlbinding.h"
#include "screens/frameservices.h"

#include <cstdint>

class CMainFrame;

// Flag i enables command 220 + i: SetQuickMenuFlags (screens/frameservices.h)
// sets each to the mask AND 2^i, this one all to the value.
void SetAllQuickMenuFlags(WORD value);
// The schedule editor on a start page (31780 annual, 31556 and 31744 week,
// 31536 and 31537 day), once the schedules the page needs exist.
void RunScheduleEditor(CMainFrame* frame, int16_t flag, int16_t startPage);

// What a data-bound control is bound to, as the quick-menu commands use it:
// its binding, the component the value belongs to, and the precision the
// value is shown with as the display code (2 for a combo box).
struct FocusBinding : ControlBinding {
    int32_t reference = 0;
};
// The binding of a data-bound edit, combo box or grid: TRUE when it names a
// value (command above 0, keyword and array index 0 or more, reference
// above 0).
BOOL GetFocusBinding(CWnd* window, FocusBinding& binding);
