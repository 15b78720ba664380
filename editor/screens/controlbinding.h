// What the quick commands and the status panes read of a data-bound control
// (CKAPEdit, CKAPComboBox or CKAPSpread): the value it is bound to, its
// label, its help contexts and the status of its value.
#pragma once

#include "classlib.h"

#include <cstdint>

struct ControlBinding {
    int32_t command = 0;
    int32_t keyword = 0;
    // The element of the value: the array element, else the list element;
    // -1 for none.
    int32_t element = -1;
    // The array element; -1 for a list element or none.
    int16_t arrayIndex = -1;
    // The decimals the value is shown with; the combo box has none (0).
    int16_t displayCode = 0;
    CString label;
    int32_t itemHelp = 0;
    int32_t topicHelp = 0;
    int32_t valueStatus = 0;
    // A grid's current cell: whether its component is addressed by its
    // position in the reference list, and that position (-1: the active
    // component).
    int16_t boundToList = 0;
    int32_t currentRow = -1;
};

// The binding of a CKAPEdit, CKAPComboBox or CKAPSpread; FALSE (and the
// binding untouched) for any other window or none.
BOOL GetControlBinding(CWnd* window, ControlBinding& binding);

// The component whose value a binding shows: the current row's in a grid
// bound to a list, else the command's active component.
int32_t BindingReference(const ControlBinding& binding);
