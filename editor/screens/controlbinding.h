// The binding record every control of the editor keeps, and what the quick
// commands and the status panes read of a data-bound control (CKAPEdit,
// CKAPComboBox or CKAPSpread): the value it is bound to, its label, its help
// contexts and the status of its value.
#pragma once

#include "classlib.h"

#include <cstdint>

// The words that bind a control to a value of the model, a setting of the
// project or a target, describe it to the user and say how it is placed.
// Each control keeps one (`m_binding`); a creator names only the words that
// differ from these defaults. A grid's record is its current cell's binding
// with the grid's own help ids, fonts and placement.
struct BindingRecord {
    int16_t command = 0; // 0: a setting of the project; 10000: none
    int16_t keyword = 0; // or the setting's id; 10000: none
    // Data types up to 10 are held in arrays, the others in lists: one of
    // the two is the element, the other -1.
    int16_t arrayElement = -1;
    int16_t listElement = -1;
    int32_t reference = -1; // the component; -1: the command's active one
    int16_t dataType = 0;
    int16_t symbolType = 0;
    int16_t elementCount = 0;
    int32_t value = 0; // the setting's value a check box or radio button stands for
    int16_t controlType = 0;
    int32_t fontFlags = 0;
    // Decimals of a number or the longest text; a grid cell's decimals.
    int16_t precisionOrLimit = 0;
    int16_t target = 0;   // the module state, dialog or command that a press goes to
    int16_t helpId = 0;   // the item help context
    int16_t statusId = 0; // the topic help context
    CString prompt{};     // the status-line text
    int32_t valueStatus = 0;
    int16_t enabled = 1; // 0 or less: no input
    int16_t notApplicable = 0;
    int16_t deleteFlag = 0;  // the object deletes itself with its window
    int16_t scaleFlag = 0;   // the rectangle is converted by the character ratios
    int16_t stretchFlag = 0; // the rectangle is converted by the full-screen stretch factors
};

// Where a single element goes by the record's data type.
inline void SetBindingElement(BindingRecord& binding, int16_t element)
{
    binding.arrayElement = binding.dataType <= 10 ? element : -1;
    binding.listElement = binding.dataType > 10 ? element : -1;
}

// The element a binding addresses, array or list; -1 for the whole value.
inline int16_t BindingElement(const BindingRecord& binding)
{
    return binding.arrayElement >= 0 ? binding.arrayElement : binding.listElement;
}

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
