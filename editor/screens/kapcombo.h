// The data-bound combo box of the "kapcombobox" class: a drop-down list that
// shows and changes one value of the model, one project setting, or the
// active component of a type.
#pragma once

#include "screens/kapcontrols.h"

#include <cstdint>

// Control record types of the combo boxes.
inline constexpr int16_t ControlTypeCombo = 15;
inline constexpr int16_t ControlTypeMapCombo = 28;

class CKAPComboBox : public CComboBox {
    DECLARE_DYNAMIC(CKAPComboBox)
public:
    // Explicit creation for coded dialogs and bars. The rectangle is in
    // design units, placed as CKAPButton's; the control starts enabled. An
    // element is the array element for data types up to 10, else the list
    // element. A help id of 0 means the control id. Nonzero when the window
    // was made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType, int16_t dataType,
                int32_t fontFlags, int16_t itemHeight, const char* prompt, int16_t command, int16_t keyword,
                int16_t elementCount, int16_t symbolType, int16_t deleteFlag, int16_t scaleFlag,
                int16_t stretchFlag, int16_t parentWidth, int16_t element, int16_t helpId, int16_t statusId,
                int16_t fillFlag, int16_t requiredEntry);
    // Refills the list from the binding.
    void FillList();
    // Shows the bound value again; 1.
    LRESULT OnRefreshValue(WPARAM = 0, LPARAM = 0);
    // Applies the chosen entry; 1.
    LRESULT ApplySelection(WPARAM = 0, LPARAM = 0);

    int16_t m_nHelpId = 0;   // the item help context
    int16_t m_nStatusId = 0; // the topic help context
    int16_t m_nControlType = ControlTypeCombo;
    int16_t m_nDataType = 0;
    int32_t m_lFontFlags = 0;
    int16_t m_nItemHeight = 21;
    int16_t m_nTemplateDeleteFlag = 0;
    int16_t m_nDeleteFlag = 0;
    int16_t m_nCommand = UnboundCommand;
    int16_t m_nKeyword = UnboundCommand;
    int16_t m_nArrayElement = -1;
    int16_t m_nListElement = -1;
    int16_t m_nElementCount = 0;
    int16_t m_nSymbolType = 0;
    int32_t m_lValueStatus = 0;
    CString m_strPrompt;
    int16_t m_bUndefinedAllowed = 0;
    int32_t m_lCreateCommand = 0;
    int32_t m_lLibraryCommand = 0;
    int16_t m_bLinkable = 0;
    int16_t m_bLibrarySaveAllowed = 0;
    int16_t m_nEnabled = 1;
    int16_t m_bNotApplicable = 0;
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

    afx_msg LRESULT OnRefreshValueMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    afx_msg LRESULT OnGetValueStatus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
