// The component dialogs of the library: choose a library entry to create a
// component from, and the options and the entry's name of a save to the
// user library. Each places its controls in code on the empty template and
// leaves its answer in the members below for its caller.
#pragma once

#include "screens/kapdlg.h"
#include "typedarrays.h"

#include <cstdint>

class CKAPButton;
class CKAPComboBox;
class CKAPEdit;

// 31605: an entry of the default or the user library to create a component
// of the command from, and with a parent list the new component's parent.
// Categories are listed when any library files an entry of the command
// under them; the entry list shows the chosen category's entries of the
// default and the user library, and the panel on the right the library and
// the two description lines of the chosen entry.
class CLibraryDlg : public CKAPDlg {
public:
    // fromLibraryCommand: 1 when the caller wants the parent chosen here too;
    // presetParent: the new component's parent, 0 for none.
    CLibraryDlg(int32_t command, int16_t componentType, int16_t fromLibraryCommand, CWnd* parent,
                int32_t presetParent);
    ~CLibraryDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Lists the chosen category's entries, selects the first and shows it.
    void FillEntryList();

    int32_t m_lCommand;
    int16_t m_nComponentType;
    int16_t m_nFromLibraryCommand;
    // A parent list is shown and read at OK.
    int16_t m_nParentChoice;
    int16_t m_nFirstPaint = 1;

    // The choice, as the Create Component dialog keeps it. The four library
    // indices are -1 until one is chosen: the library's position among the
    // catalogue's libraries, the entry's value (the line of its header), the
    // entry's position in its library (the processor loads entry
    // m_nLibraryEntryPosition + 1 of the library's name table) and the
    // category's position.
    int16_t m_nLibraryPosition = -1;
    int32_t m_lLibraryEntryValue = -1;
    int16_t m_nLibraryEntryPosition = -1;
    int16_t m_nLibraryCategoryPosition = -1;
    CString m_strEntryName;
    // Whether the entry's name is taken: above 0 a component of the model,
    // negative a predefined symbol (its index negated), 0 none.
    int32_t m_lReference = 0;
    // The parent of the component to create: the preset one until the user
    // chooses another; 0 for none.
    int32_t m_lParentReference;
    int16_t m_nLibraryFlag = 0;

    CKAPComboBox* m_pCategoryBox = nullptr;
    CKAPComboBox* m_pEntryBox = nullptr;
    CKAPComboBox* m_pParentBox = nullptr;
    CKAPButton* m_pOkButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;
    // Per row of the entry box: the library it comes from and its value.
    CIntArray m_aEntryLibrary;
    CLongArray m_aEntryValue;
    // The library whose name and file the panel shows, -1 none.
    int16_t m_nLastShownLibrary = -1;

protected:
    // The chosen entry's library (when another than the one shown) and
    // description; `clear` first wipes what the panel showed.
    void ShowDescription(CDC* dc, BOOL clear);

    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// 31700: which component of the command to save to the user library, and
// what with it. Every option starts checked but Save Children, whatever the
// project settings behind the check boxes hold.
class CLibraryOptionsDlg : public CKAPDlg {
public:
    CLibraryOptionsDlg(int32_t command, int16_t componentType, CWnd* parent);
    ~CLibraryOptionsDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    int32_t m_lCommand;
    int16_t m_nComponentType;
    // The component chosen, 0 or less for none, and its name.
    int32_t m_lReference = 0;
    CString m_strComponentName;
    // The value statuses written: entered, user default, linked, library.
    int16_t m_nSaveUserData = 1;
    int16_t m_nSaveUserDefaultData = 1;
    int16_t m_nSaveLinkedData = 1;
    int16_t m_nSaveLibraryData = 1;
    int16_t m_nSaveChildren = 0;
    // Save the components the keywords name.
    int16_t m_nSaveReferences = 1;

    CKAPComboBox* m_pComponentBox = nullptr;
    CKAPButton* m_pUserDataCheck = nullptr;
    CKAPButton* m_pLibraryDataCheck = nullptr;
    CKAPButton* m_pUserDefaultDataCheck = nullptr;
    CKAPButton* m_pLinkedDataCheck = nullptr;
    CKAPButton* m_pChildrenCheck = nullptr;
    CKAPButton* m_pReferencesCheck = nullptr;
    CKAPButton* m_pOkButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// 31710: the library entry one component is saved as: its category, name
// and two description lines. Save ends with 1 once the name is free, Don't
// Save (SkipComponent) leaves this component out, Abort (StopSaving) saves
// nothing more of the walk this component is part of.
class CLibraryEntryDlg : public CKAPDlg {
public:
    static constexpr int SkipComponent = 2;
    static constexpr int StopSaving = 3;

    CLibraryEntryDlg(int32_t command, int32_t reference, CWnd* parent);
    ~CLibraryEntryDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Where a name stands in the catalogue: free, an entry's of the user
    // library (any command, without regard to case), or, only when not the
    // user library's, an entry's of the command in the default library.
    enum class NameUse { Free, UserLibrary, DefaultLibrary };
    static NameUse FindNameUse(const CString& name, int32_t command, int16_t userLibrary);

    int32_t m_lCommand;
    int32_t m_lReference;
    int16_t m_nComponentType;
    // The entry: its U-name, category and two description lines.
    CString m_strUName;
    CString m_strCategory;
    CString m_strDescription1;
    CString m_strDescription2;

    CKAPComboBox* m_pCategoryBox = nullptr;
    CKAPEdit* m_pNameEdit = nullptr;
    CKAPEdit* m_pDescription1Edit = nullptr;
    CKAPEdit* m_pDescription2Edit = nullptr;
    CKAPButton* m_pSaveButton = nullptr;
    CKAPButton* m_pDontSaveButton = nullptr;
    CKAPButton* m_pAbortButton = nullptr;

protected:
    afx_msg void OnPaint();
    afx_msg void OnAbort();
    // The controls go with the window; a name asked again builds them anew.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
