// The dialogs that open a creation: the component-type chooser, the Create
// Component dialog with its checks and the saving of the relations to
// re-create, the Create Parameter dialog, and the naming of the components a
// copy or link re-creates.
#pragma once

#include "screens/kapcombo.h"
#include "screens/kapdlg.h"

#include <cstdint>

class CKAPButton;
class CKAPComboBox;
class CKAPEdit;
class CKAPSpread;
class RecreationBlock;

// The control-configuration list of the commands not implemented yet: the
// Create Component dialog refuses to make them.
inline constexpr int16_t NotImplementedCommandList = 56;

// 31600: which kind of component to create (mode 0), save to the library
// (1) or delete (2). The list offers every type with a display name; for
// saving and deleting only the types that have an active component. After
// OK m_lResult is the chosen type's command index (0: none chosen).
class CObjectTypeDlg : public CKAPDlg {
public:
    CObjectTypeDlg(CWnd* parent, int16_t mode);
    ~CObjectTypeDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Lists the types, the one the module shown edits selected; string 707
    // and an empty list when the catalogue does not load.
    void FillTypeList();
    // The type the module state edits, 0 for a state that edits none.
    static int16_t PreselectedType(int16_t moduleState);
    // The type of the command whose rows the building spreadsheet of the
    // active view shows; 0 without that grid or for a command of no type.
    static int16_t SpreadsheetType();

    int16_t m_nMode;
    int32_t m_lResult = 0;
    CKAPComboBox* m_pTypeBox = nullptr;
    CKAPButton* m_pOkButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// 1 when a component of the type's first parent type exists, or failing
// that of its second; TESSARO's reference list is left built for the type
// last asked.
int16_t ParentComponentsExist(int16_t type);

// 31605: everything a new component needs: its name, its parent, whether it
// is made from scratch, linked to or copied from an existing component (with
// that component's children and assigned components), its TYPE, or a
// library entry to load. OK checks the name, the parent and the TYPE, refuses
// what the model does not allow and has TESSARO save the relations of the
// component to copy or link. A creation the model cannot take at all (no
// parent, the type's limit reached, a type not implemented) is refused on the
// first paint, and the dialog cancels itself. The members below the controls
// are the results the creation reads after OK.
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
    // Runs the library dialog: its entry's name becomes the name, and the
    // TYPE and existing-component boxes step aside while the entry holds.
    void OnLoadFromLibrary();

    int16_t m_nRefusalState = -1; // -1 none; 0 no parent; 1 the limit; 2 not implemented
    int16_t m_nInstanceLimit = 0; // the limit a refusal 1 names
    int32_t m_lCommand;
    int32_t m_lCreatedReference = 0;
    int32_t m_lParentReference;
    int16_t m_nComponentType = -1;
    CString m_strName;
    CKAPButton* m_pLibraryButton = nullptr;
    CKAPEdit* m_pNameEdit = nullptr;
    CKAPComboBox* m_pParentBox = nullptr;
    CKAPComboBox* m_pOptionBox = nullptr;
    CKAPComboBox* m_pTypeBox = nullptr;
    CKAPComboBox* m_pExistingBox = nullptr;
    CKAPButton* m_pChildrenCheck = nullptr;
    CKAPButton* m_pAssignmentsCheck = nullptr;
    CKAPButton* m_pOkButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;
    int16_t m_nCreationOption;
    // The rows (design units) of the parent box, the option box and the
    // TYPE and existing-component boxes, and whether the type has a parent.
    int16_t m_nParentRow = 0;
    int16_t m_nOptionRow = 0;
    int16_t m_nSharedRow = 0;
    int16_t m_bHasParentType = 0;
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
    // The relations of the component chosen to link or copy, while open.
    int32_t m_lChildrenAtChoice = 0;
    int32_t m_lAssignmentsAtChoice = 0;

protected:
    // The steps of OnInitDialog: the boxes row by row (design units), each
    // answering the next free row; the buttons; and why a creation is
    // refused (m_nRefusalState), if it is.
    int16_t CreateParentBox(int16_t row);
    int16_t CreateOptionBox(int16_t row);
    void CreateTypeBox(int16_t row);
    void CreateExistingControls(int16_t row);
    void CreateButtons();
    void FindRefusal();
    // The two check boxes follow the relations of the chosen component.
    void ShowRelationChecks(BOOL shown);
    // The Link or Copy wording of the check boxes for the option.
    void CaptionRelationChecks();
    void FillExistingList();

    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    afx_msg void OnLibraryButton();
    DECLARE_MESSAGE_MAP()
};

// 31618: a PARAMETER, created by the dialog itself on OK from the name,
// type and value typed into its controls.
class CCreateParamDlg : public CKAPDlg {
public:
    enum ParameterType : int16_t { NoType = -1, NumericValue = 0, ExistingSymbol = 1, NewSymbol = 2 };

    explicit CCreateParamDlg(CWnd* parent);
    ~CCreateParamDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The type's prefix and the first number from one more than the
    // parameters on that no parameter carries; empty without the catalogue.
    static CString DefaultName();

    CString m_strName;
    int16_t m_nParameterType = NoType;
    CString m_strValue;
    CKAPEdit* m_pNameEdit = nullptr;
    CKAPComboBox* m_pTypeBox = nullptr;
    CKAPEdit* m_pValueEdit = nullptr;
    CKAPButton* m_pOkButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// 31618: the names of the components a copy or link re-creates, one row of
// its grid each, edited in the block's entries while the dialog is open.
class CMultCr8NameDlg : public CKAPDlg {
public:
    CMultCr8NameDlg(int16_t createCount, int16_t entryCount, RecreationBlock* block, CWnd* parent);
    ~CMultCr8NameDlg() override;
    BOOL OnInitDialog() override;

    int16_t m_nCreateCount; // entries whose Cr8Idx is -1
    int16_t m_nEntryCount;
    RecreationBlock* m_pEntries;
    CKAPSpread* m_pGrid = nullptr;
    CKAPButton* m_pOkButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The controls and checks the coded component dialogs share.

// An unbound drop-down list of a coded dialog (or one with the binding
// given), deleting itself with its window; its list widens no further than
// the dialog's width less 8 pixels. The place is in design units. Null when
// not made.
CKAPComboBox* CreateDialogCombo(CKAPDlg* dialog, UINT id, const CRect& place, const char* prompt,
                                int16_t helpId, int16_t statusId,
                                BindingRecord binding = {.command = UnboundCommand,
                                                         .keyword = UnboundCommand,
                                                         .controlType = ControlTypeCombo});
// A single-line edit of a coded dialog bound to nothing, holding at most 32
// characters; its place in design units, moved 3 pixels right and 2 down
// inside the frame the paint draws around it. Null when not made.
CKAPEdit* CreateDialogEdit(CKAPDlg* dialog, UINT id, DWORD style, int left, int top, int right, int bottom,
                           const char* prompt, int16_t helpId, int16_t statusId);
// A check box of a coded dialog that keeps its state for the dialog to read.
CKAPButton* CreateDialogCheckBox(CKAPDlg* dialog, UINT id, const CRect& place, const char* prompt);
// Shows or hides a control and enables it with it.
void ShowControl(CWnd* control, BOOL shown);
// Shown by its own style, which holds while the dialog itself is not shown
// yet.
BOOL IsShown(CWnd* control);
// An OK refused: the message, and the focus on the field to mend (an edit's
// text selected).
void RefuseField(const char* text, CWnd* field);
// The item data of the box's selection, 0 when nothing is selected.
int32_t SelectedData(CKAPComboBox* box);
// The command's components by name, their references as item data: in tree
// order, or for a command the component tree does not hold in TESSARO's.
void FillComponentNames(CKAPComboBox* box, int32_t command);
