/*
 * Reads the binding record of a data-bound control (edit, combo box or grid) into a
 * ControlBinding. For a grid, the column's help ids and the current cell's list position are
 * added. BindingReference then picks the component that the binding addresses.
 * ActivateFirstComponent and ActivateCaseComponents make sure each command bound by a case's
 * controls has an active component.
 */
#include "screens/controlbinding.h"

#include "screens/activecomponents.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapspread.h"

#include "panorix/pxcase.h"
#include "tessaro/tessaro.h"

namespace {

// The binding record of a data-bound control; null for any other window.
const BindingRecord* DataBindingOf(CWnd* window)
{
    // Each class is tried in turn; a window of none of the three yields null, which
    // GetControlBinding treats as unbound.
    if (auto* edit = dynamic_cast<CKAPEdit*>(window))
        return &edit->m_binding;
    if (auto* combo = dynamic_cast<CKAPComboBox*>(window))
        return &combo->m_binding;
    if (auto* grid = dynamic_cast<CKAPSpread*>(window))
        return &grid->m_binding;
    return nullptr;
}

} // namespace

BOOL GetControlBinding(CWnd* window, ControlBinding& binding)
{
    const BindingRecord* record = window ? DataBindingOf(window) : nullptr;
    if (!record)
        return FALSE;
    // Reset first so that, for a window that is not a grid, boundToList and currentRow keep their
    // defaults of 0 and -1.
    binding = ControlBinding{};
    binding.command = record->command;
    binding.keyword = record->keyword;
    binding.element = BindingElement(*record);
    binding.arrayIndex = record->arrayElement;
    binding.displayCode = record->precisionOrLimit;
    binding.label = record->prompt;
    binding.itemHelp = record->helpId;
    binding.topicHelp = record->statusId;
    binding.valueStatus = record->valueStatus;
    // A grid's column has help of its own, and its cell may address a row of
    // the reference list.
    if (auto* grid = dynamic_cast<CKAPSpread*>(window)) {
        // A zero column id keeps the record's own help context.
        if (grid->m_nColumnItemHelpId)
            binding.itemHelp = grid->m_nColumnItemHelpId;
        if (grid->m_nColumnTopicHelpId)
            binding.topicHelp = grid->m_nColumnTopicHelpId;
        binding.boundToList = grid->m_nCellListFlag;
        binding.currentRow = grid->m_lCellPosition;
    }
    return TRUE;
}

int32_t BindingReference(const ControlBinding& binding)
{
    // The list position is used only for a list-bound grid with a row of 0 or more; every other
    // binding falls back to the active component.
    if (binding.boundToList && binding.currentRow >= 0)
        return GETVYNREFERENCEINLIST(static_cast<SHORT>(binding.currentRow));
    return GETACTIVEVYNREFERENCE(binding.command);
}

void ActivateFirstComponent(int32_t command)
{
    // Returns without a change for an invalid command, for one that already has an active
    // component, and for one with no components.
    if (command <= 0 || !ISVALIDVYNCOMMAND(command) || GETACTIVEVYNREFERENCE(command) > 0 ||
        GETNUMVYNCOMMANDOCCURENCES(command) <= 0)
        return;
    if (int32_t first = GETVYNFIRSTREFERENCEINDEX(command); first > 0)
        SETACTIVEVYNREFERENCE(first, 0, 1);
}

void ActivateCaseComponents(const CPXCase& screenCase)
{
    // Only edits, navigation edits, combo boxes and graphs are handled; null records and other
    // control types are skipped.
    for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
        const CPXControl* record = screenCase.m_controls.GetAt(i);
        if (!record)
            continue;
        switch (record->m_nType) {
        case PX_EDIT:
        case PX_NAVEDIT:
        case PX_COMBO:
        case PX_GRAPH:
            ActivateFirstComponent(record->m_nCommand);
            break;
        default:
            break;
        }
    }
}
