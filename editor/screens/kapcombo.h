// The data-bound combo box of the "kapcombobox" class: a drop-down list that
// shows and changes one value of the model, one project setting, or the
// active component of a type.
#pragma once

#include "kapcontrols.h"

#include <cstdint>

// Control record types of the combo boxes.
inline constexpr int16_t ControlTypeCombo = 15;
inline constexpr int16_t ControlTypeMapCombo = 28;

class CKAPComboBox : public KapValueMessages<CComboBox> {
    DECLARE_DYNAMIC(CKAPComboBox)
public:
    // Explicit creation for coded dialogs and bars. The rectangle is in
    // design units, placed as CKAPButton's; a help id of 0 means the control
    // id. The list is `itemHeight` design units a line. Nonzero when the
    // window was made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const BindingRecord& binding,
                int16_t itemHeight, int16_t parentWidth = 0, int16_t fillFlag = 0, int16_t requiredEntry = 0);
    // Adapts the positional creation words to the record: the control starts
    // enabled and the element is placed by the data type.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType, int16_t dataType,
                int32_t fontFlags, int16_t itemHeight, const char* prompt, int16_t command, int16_t keyword,
                int16_t elementCount, int16_t symbolType, int16_t deleteFlag, int16_t scaleFlag,
                int16_t stretchFlag, int16_t parentWidth, int16_t element, int16_t helpId, int16_t statusId,
                int16_t fillFlag, int16_t requiredEntry);
    // Refills the list from the binding.
    void FillList();
    LRESULT OnRefreshValue(WPARAM = 0, LPARAM = 0) override;
    // Applies the chosen entry; 1.
    LRESULT ApplySelection(WPARAM = 0, LPARAM = 0);

    BindingRecord m_binding{
        .command = UnboundCommand, .keyword = UnboundCommand, .controlType = ControlTypeCombo};
    int16_t m_nItemHeight = 21;
    int16_t m_nTemplateDeleteFlag = 0;
    int16_t m_bUndefinedAllowed = 0;
    int32_t m_lCreateCommand = 0;
    int32_t m_lLibraryCommand = 0;
    int16_t m_bLinkable = 0;
    int16_t m_bLibrarySaveAllowed = 0;
    int16_t m_bPredefined = 0;
    int16_t m_bRequiredEntry = 0;
    int16_t m_bWideningOn = 1;
    int16_t m_bWidened = 0;
    int16_t m_nParentWidth = 0;
    int16_t m_nItemPixelHeight = 0;

protected:
    void PostNcDestroy() override;
    // What creation does after the window exists: status, font, selection
    // field height and the list's actions; the list is filled only for a
    // visible control outside the coded dialogs' ids.
    void InitControl(int16_t stretchFlag, float verticalFactor, DWORD style, UINT id, int16_t fillFlag);

    LRESULT OnStoreValue(WPARAM, LPARAM) override;
    LRESULT OnGetValueStatus(WPARAM, LPARAM) override;
};
