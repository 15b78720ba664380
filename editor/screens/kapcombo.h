// The data-bound combo box of the "kapcombobox" class: a drop-down list that
// shows and changes one value of the model, one project setting, or the
// active component of a type, with the action entries that create, copy,
// rename, link, save, delete and check components.
#pragma once

#include "screens/kapcontrols.h"

#include <cstdint>

class CPXControl;

// Control record types of the combo boxes.
inline constexpr int16_t ControlTypeCombo = 15;
inline constexpr int16_t ControlTypeMapCombo = 28;

// Item data of the action entries.
enum ComboAction : int32_t {
    ComboRename = 9990,
    ComboCopy = 9991,
    ComboEditLink = 9992,
    ComboSaveToLibrary = 9993,
    ComboDelete = 9994,
    ComboCheck = 9995,
    ComboUndefined = 9997,
    ComboCreate = 9998,
    ComboLibrary = 9999,
};

// The pseudo-keywords a combo box binds: the component list, the name of
// the active component and its linkage.
inline constexpr int16_t ComponentListKeyword = 0;
inline constexpr int16_t ComponentNameKeyword = 20020;
inline constexpr int16_t LinkageKeyword = 20021;

class CKAPComboBox : public KapValueMessages<CComboBox> {
    DECLARE_DYNAMIC(CKAPComboBox)
public:
    // From a COMBO or MAPCOMBO record of a screen definition, placed by the
    // record's rules (PlacedRecordRect) unless the four factors are not all
    // 1, which multiply the record's place alone. Nonzero when made.
    BOOL CreateFromItem(CWnd* parent, const CPXControl& record, int16_t yOffset, int16_t deleteFlag,
                        int16_t scaleFlag, int16_t stretchFlag, int16_t parentWidth, int16_t parentHeight,
                        float xFactor = 1, float yFactor = 1, float widthFactor = 1, float heightFactor = 1);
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
    // Shows "n/a" (1) or the value (0).
    void SetNotApplicable(int16_t flag);
    // The create, link and save offers again, the list refilled and shown.
    void ResetActions();

    // The first entry with the item data: its index, -1 when none.
    int FindItemData(int32_t data) const;
    // Select the first entry with the item data: 1, else 0 and the
    // selection unchanged.
    int16_t SelectByItemData(int32_t data);
    int16_t FindAndSelectItemData(int32_t data);
    // Deletes the entry with the item data, clearing the selection first
    // when it is the selected one.
    void RemoveByItemData(int16_t data);

    // The list opens wider when its widest entry does not fit, moved left so
    // that it stays inside the parent width; CloseUp puts it back.
    void WidenDropDown();
    void CloseUp();
    // The quick commands the control offers (bit i: command 220 + i).
    WORD QuickMenuMask();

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
    int16_t m_nHomeLeft = 0;
    int16_t m_nLeft = 0;
    int16_t m_nHomeWidth = 0;
    int16_t m_nWidth = 0;
    int16_t m_nTop = 0;
    int16_t m_nHeight = 0;
    int16_t m_nItemPixelHeight = 0;

protected:
    void PostNcDestroy() override;
    // What creation does after the window exists: status, font, selection
    // field height and the list's actions; the list is filled only for a
    // visible control outside the coded dialogs' ids.
    void InitControl(int16_t stretchFlag, float verticalFactor, DWORD style, UINT id, int16_t fillFlag);
    // Remembers the place the window was created at.
    void KeepHomePlace();
    int AddEntry(const char* text, int32_t data);
    void FillProjectSetting();
    void FillComponentName();
    void FillActionEntries();
    void FillComponentList();
    void FillSymbols();
    // The stored choice of a project setting.
    void RefreshProjectSetting();
    // The steps of ApplySelection by binding; they say what follows.
    struct Outcome;
    void ApplyProjectSetting(Outcome& outcome);
    void ApplyComponentNameAction(int32_t data, Outcome& outcome);
    void ApplyComponentChoice(int32_t data, Outcome& outcome);
    void ApplyKeywordValue(int32_t data, Outcome& outcome);
    // The follow-ups in order; FALSE when the window is gone.
    BOOL FinishSelection(const Outcome& outcome);
    // The next (previous) tab stop of the parent takes the focus.
    void TabToNextControl(bool previous);
    void ShowQuickMenu();

    LRESULT OnStoreValue(WPARAM, LPARAM) override;
    LRESULT OnGetValueStatus(WPARAM, LPARAM) override;
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg LRESULT OnIsDroppedDown(WPARAM, LPARAM);
    afx_msg LRESULT OnChildNotify(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// The procedure of the "kapcombobox" class: a window made from a dialog
// template gets its object on its first message.
LRESULT KapComboBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
