#include "screens/controlbinding.h"

#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapspread.h"

#include "tessaro/tessaro.h"

namespace {

// The edit and the combo box keep their bindings alike.
template <class Control> ControlBinding BindingOf(const Control& control)
{
    ControlBinding binding;
    binding.command = control.m_nCommand;
    binding.keyword = control.m_nKeyword;
    binding.element = control.m_nArrayElement >= 0 ? control.m_nArrayElement : control.m_nListElement;
    binding.arrayIndex = control.m_nArrayElement;
    binding.label = control.m_strPrompt;
    binding.itemHelp = control.m_nHelpId;
    binding.topicHelp = control.m_nStatusId;
    binding.valueStatus = control.m_lValueStatus;
    return binding;
}

} // namespace

BOOL GetControlBinding(CWnd* window, ControlBinding& binding)
{
    if (!window)
        return FALSE;
    if (auto* edit = dynamic_cast<CKAPEdit*>(window)) {
        binding = BindingOf(*edit);
        binding.displayCode = edit->m_nPrecisionOrLimit;
        return TRUE;
    }
    if (auto* combo = dynamic_cast<CKAPComboBox*>(window)) {
        binding = BindingOf(*combo);
        return TRUE;
    }
    if (auto* grid = dynamic_cast<CKAPSpread*>(window)) {
        binding = ControlBinding{};
        binding.command = grid->m_nCellCommand;
        binding.keyword = grid->m_nCellKeyword;
        binding.element = grid->m_nCellElement;
        binding.arrayIndex = grid->m_nCellElement;
        binding.displayCode = grid->m_nCellPrecision;
        binding.label = grid->m_strCellStatusText;
        binding.itemHelp = grid->m_nColumnItemHelpId ? grid->m_nColumnItemHelpId : grid->m_nItemHelpId;
        binding.topicHelp = grid->m_nColumnTopicHelpId ? grid->m_nColumnTopicHelpId : grid->m_nTopicHelpId;
        binding.valueStatus = grid->m_lCellDataType;
        binding.boundToList = grid->m_nCellListFlag;
        binding.currentRow = grid->m_lCellPosition;
        return TRUE;
    }
    return FALSE;
}

int32_t BindingReference(const ControlBinding& binding)
{
    if (binding.boundToList && binding.currentRow >= 0)
        return GETVYNREFERENCEINLIST(static_cast<SHORT>(binding.currentRow));
    return GETACTIVEVYNREFERENCE(binding.command);
}
