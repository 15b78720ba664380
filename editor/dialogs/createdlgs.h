// The dialogs that open a creation: the component-type chooser, the Create
// Component dialog with its checks and the saving of the relations to
// re-create, the Create Parameter dialog, and the naming of the components a
// copy or link re-creates. Their controls come with the component dialogs;
// for now each runs on its empty coded template, and what the controls
// would hold are the members a caller or a test sets before OK.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

class RecreationBlock;

// 31600: which kind of component to create (mode 0), save to the library
// (1) or delete (2). After OK m_lResult is the chosen type's command index
// (above 0 when one was chosen).
class CObjectTypeDlg : public CKAPDlg {
public:
    CObjectTypeDlg(CWnd* parent, int16_t mode);
    BOOL OnInitDialog() override;

    int16_t m_nMode;
    int32_t m_lResult = 0;
};

// 31605: everything a new component needs. Before it accepts OK it checks
// the name, the parent and the TYPE and refuses what the model does not
// allow; its OK has TESSARO save the relations of the component to copy or
// link. The members below are the results the creation reads after OK.
class CCreateDlg : public CKAPDlg {
public:
    // presetOption: 0 from scratch, 1 link, 2 copy; presetParent 0 for none.
    CCreateDlg(int32_t command, int16_t presetOption, CWnd* parent, int32_t presetParent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // 1 when a library position, entry, entry position and category were
    // all chosen.
    int16_t IsLibraryEntrySelected() const;
    // The chosen library entry names a symbol of the model already, which
    // OK made the new component (m_lCreatedReference).
    BOOL LibraryEntryHasOwnLink() const { return IsLibraryEntrySelected() && m_lNameCheck < 0; }
    // The type's default name, numbered from one more than its components.
    void SetDefaultName();

    int16_t m_nRefusalState = -1;
    int32_t m_lCommand;
    int32_t m_lCreatedReference = 0;
    int32_t m_lParentReference;
    int16_t m_nComponentType = -1;
    CString m_strName;
    int16_t m_nCreationOption;
    int16_t m_bPresetParent;
    // The library choice, -1 each when none.
    int16_t m_nLibraryPosition = -1;
    int32_t m_lLibraryEntryValue = -1;
    int16_t m_nLibraryEntryPosition = -1;
    int16_t m_nLibraryCategoryPosition = -1;
    int16_t m_nLibraryFlag = 0;
    CString m_strLibraryEntryName;
    // VYNISDUPSYMTABLEUNAME of the name at OK: 0 new, negative a library
    // symbol's name.
    int32_t m_lNameCheck = 0;
    int32_t m_lTypeKeyword = 0;
    int32_t m_lTypeValue = 0;
    // The component to link or copy, 0 or less for none.
    int32_t m_lExistingComponent = 0;
    // The relations saved at OK.
    int32_t m_lChildren = 0;
    int32_t m_lAssignments = 0;
    // The states of the two check boxes: re-create the existing component's
    // children, and the components its keywords name.
    int16_t m_bRecreateChildren = 0;
    int16_t m_bRecreateAssignments = 0;
};

// 31618: a PARAMETER, created by the dialog itself on OK.
class CCreateParamDlg : public CKAPDlg {
public:
    enum ParameterType : int16_t { NoType = -1, NumericValue = 0, ExistingSymbol = 1, NewSymbol = 2 };

    explicit CCreateParamDlg(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strName;
    int16_t m_nParameterType = NoType;
    CString m_strValue;
};

// 31618: the names of the components a copy or link re-creates, edited in
// the block's entries while the dialog is open.
class CMultCr8NameDlg : public CKAPDlg {
public:
    CMultCr8NameDlg(int16_t createCount, int16_t entryCount, RecreationBlock* block, CWnd* parent);
    BOOL OnInitDialog() override;

    int16_t m_nCreateCount; // entries whose Cr8Idx is -1
    int16_t m_nEntryCount;
    RecreationBlock* m_pEntries;
};
