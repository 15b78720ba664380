/*
 * Builds four dialogs whose controls are all created in code rather than from a template: a
 * component-type chooser, the Create Component dialog, the Create Parameter dialog and the
 * Multiple Creation Naming grid. Free helpers make the drop-down lists, edits and check boxes.
 * They also show or hide a control together with its enabled state, and refuse an OK with a
 * message and focus. Each dialog builds its controls only on the first OnInitDialog, paints its
 * own background and labels, and checks its fields in OnOK. A refused OK leaves the dialog open.
 * The results stay in members for the caller to read after DoModal.
 */
#include "dialogs/createdlgs.h"

#include "app/mainframe.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/messages.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "dialogs/dialogservices.h"
#include "dialogs/librarydlgs.h"
#include "screens/componenttypes.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/kapspread.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "panorix/pxdefdata.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"
#include "win/exports.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <vector>

namespace {

// Reads the string whose id is 720 plus the type, so type 5 reads string 725. A missing string
// gives an empty CString, so callers can concatenate it into captions and messages without a null
// check.
CString TypeName(int16_t type)
{
    const char* text = PXGETSTRING(static_cast<int16_t>(720 + type));
    return text ? text : "";
}

// Scans the whole text with std::isalnum. Each char is cast to unsigned char first, because a
// negative char value is outside what isalnum accepts. An empty text gives FALSE.
BOOL HasLetterOrDigit(const CString& text)
{
    const char* begin = text;
    return std::any_of(begin, begin + text.GetLength(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Ids of the Create Component dialog's controls.
constexpr UINT TypeListId = 31601;
constexpr UINT NameEditId = 31606;
constexpr UINT ParentBoxId = 31607;
constexpr UINT LibraryButtonId = 31608;
constexpr UINT TypeBoxId = 31609;
constexpr UINT ExistingBoxId = 31610;
constexpr UINT OptionBoxId = 31611;
constexpr UINT ChildrenCheckId = 31612;
constexpr UINT AssignmentsCheckId = 31616;
// Ids of the Create Parameter dialog's controls.
constexpr UINT ParameterNameId = 31619;
constexpr UINT ParameterTypeId = 31620;
constexpr UINT ParameterValueId = 31621;

constexpr int TextAlignRight = 2;  // TA_RIGHT
constexpr int TextAlignCentre = 6; // TA_CENTER

} // namespace

// An unbound drop-down list of a coded dialog, deleting itself with its
// window; its list widens no further than the dialog's width less 8 pixels.
CKAPComboBox* CreateDialogCombo(CKAPDlg* dialog, UINT id, const CRect& place, const char* prompt,
                                int16_t helpId, int16_t statusId, BindingRecord binding)
{
    // These fields are overwritten whatever the caller passed, so only the command, keyword and
    // symbol type of the given binding survive. The delete flag is why the dialogs' destructors
    // only null their control pointers.
    binding.fontFlags = FontNormal;
    binding.prompt = prompt;
    binding.helpId = helpId;
    binding.statusId = statusId;
    binding.deleteFlag = 1;
    binding.scaleFlag = 1;
    CRect client;
    dialog->GetClientRect(&client);
    // Clamped at 0 so that a client area narrower than 8 pixels cannot give a negative width. For
    // example, a 400-pixel-wide client gives a drop-down 392 pixels wide.
    auto dropWidth = static_cast<int16_t>(std::max(client.Width() - 8, 0));
    auto* combo = new (std::nothrow) CKAPComboBox;
    // Allocated with nothrow, so a failed allocation and a failed Create both end with a null
    // return. The object is deleted on the failed-Create path, and every caller checks for null.
    if (combo && combo->Create(0, place, dialog, id, binding, 21, dropWidth, 0, 0))
        return combo;
    delete combo;
    return nullptr;
}

// A single-line edit of a coded dialog bound to nothing, holding at most 32
// characters; its place in design units, moved 3 pixels right and 2 down
// inside the frame the paint draws around it. Null when not made.
CKAPEdit* CreateDialogEdit(CKAPDlg* dialog, UINT id, DWORD style, int left, int top, int right, int bottom,
                           const char* prompt, int16_t helpId, int16_t statusId)
{
    CRect place = ScaleRect(left, top, right, bottom);
    place.OffsetRect(3, 2);
    // OffsetRect moves the bottom down by 2 along with the top, and this adds 2 more, so the edit
    // ends up 2 pixels taller than the scaled rectangle.
    place.bottom += 2;
    return CreateDialogNameEdit(dialog, id, style, place, prompt, helpId, statusId);
}

// A check box of a coded dialog that keeps its state for the dialog to read.
CKAPButton* CreateDialogCheckBox(CKAPDlg* dialog, UINT id, const CRect& place, const char* prompt)
{
    auto* check = new (std::nothrow) CKAPButton;
    // The keyword is UnboundCommand, so the box stores nothing itself. Its state is read only
    // through GetCheck in CCreateDlg::OnOK.
    if (check && check->Create("", 0, place, dialog, id,
                               {.command = 0,
                                .keyword = UnboundCommand,
                                .controlType = ControlTypeCheckBox,
                                .fontFlags = FontNormal,
                                .prompt = prompt,
                                .deleteFlag = 1,
                                .scaleFlag = 1}))
        return check;
    delete check;
    return nullptr;
}

// Shows or hides a control and enables it with it.
void ShowControl(CWnd* control, BOOL shown)
{
    // Null-tolerant, so callers can pass a control that was never made, such as an absent type
    // box.
    if (!control)
        return;
    control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    // Enabling together with showing keeps IsShown, which needs both flags, in step with what
    // ShowControl last asked for. It also stops a hidden control from taking the focus.
    control->EnableWindow(shown);
}

// Shown by its own style, which holds while the dialog itself is not shown
// yet.
BOOL IsShown(CWnd* control)
{
    return control && control->IsWindowEnabled() && (control->GetStyle() & WS_VISIBLE);
}

// An OK refused: the message, and the focus on the field to mend (an edit's
// text selected).
void RefuseField(const char* text, CWnd* field)
{
    // Returns void so that an OnOK can write "return RefuseField(...)" and end without closing the
    // dialog. With a null field, only the message appears.
    AfxMessageBox(text);
    if (auto* edit = dynamic_cast<CKAPEdit*>(field))
        edit->SetFocusSelectAll();
    else if (field)
        field->SetFocus();
}

// The current selection's item data, or 0 when there is no box or no selection. Callers treat 0 as
// nothing chosen, for example the parent and type checks in CCreateDlg::OnOK.
int32_t SelectedData(CKAPComboBox* box)
{
    int selected = box ? box->GetCurSel() : -1;
    return selected >= 0 ? static_cast<int32_t>(box->GetItemData(selected)) : 0;
}

// The component-type chooser

BEGIN_MESSAGE_MAP(CObjectTypeDlg, CKAPDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CObjectTypeDlg::CObjectTypeDlg(CWnd* parent, int16_t mode) : CKAPDlg(31600, 31600, parent), m_nMode(mode) {}

// Only nulls the pointers, because each control was created with its delete flag and goes with its
// window.
CObjectTypeDlg::~CObjectTypeDlg()
{
    // The controls delete themselves with their windows.
    m_pTypeBox = nullptr;
    m_pOkButton = m_pCancelButton = nullptr;
}

// The controls are built only while m_nFirstTime is set, so a repeated init does not make them
// twice. CDialog::OnInitDialog is called directly after building. FALSE is returned because the
// focus is set here by hand, on the type list.
BOOL CObjectTypeDlg::OnInitDialog()
{
    if (m_nFirstTime) {
        PlaceCodedDialog(300, 150);
        SetWindowText(GetPanorixString(700));
        m_pTypeBox =
            CreateDialogCombo(this, TypeListId, CRect(50, 53, 240, 253), GetPanorixString(706), 0, 0);
        m_pOkButton = CreateDialogButton(this, GetPanorixString(101), GetPanorixString(703), 1,
                                         CRect(120, 88, 195, 112), IDOK, FontNormal);
        m_pCancelButton = CreateDialogButton(this, GetPanorixString(102), GetPanorixString(704), 0,
                                             CRect(205, 88, 280, 112), IDCANCEL, FontNormal);
        // Filled only after the box exists, because FillTypeList returns at once on a null box.
        FillTypeList();
        m_nFirstTime = 0;
    }
    CDialog::OnInitDialog();
    if (m_pTypeBox)
        m_pTypeBox->SetFocus();
    return FALSE;
}

// Module state 3 reads the type from the active spreadsheet. A state below 0 or at or beyond the
// table's 36 entries gives 0, and any other state indexes the table: state 4 gives 7 and state 5
// gives 10.
int16_t CObjectTypeDlg::PreselectedType(int16_t moduleState)
{
    // By module state: the type each module's screen edits; the building
    // spreadsheet's is read from its grid.
    static constexpr int16_t Types[] = {
        0,  0,  0,  0,  7,  10, 9,  12, 18, 22, 13, 18, 14, 10, 9,  10, 10, 28, // 0-17
        28, 28, 28, 31, 32, 33, 34, 35, 36, 29, 37, 38, 41, 51, 52, 26, 27, 46, // 18-35
    };
    constexpr int16_t BuildingSpreadsheet = 3;
    if (moduleState == BuildingSpreadsheet)
        return SpreadsheetType();
    if (moduleState < 0 || moduleState >= static_cast<int16_t>(std::size(Types)))
        return 0;
    return Types[moduleState];
}

// Follows main frame, then active view, then child 11501 as a CKAPSpread. A missing link anywhere
// gives 0. The grid's spread configuration supplies a command that is mapped to a component type,
// and a missing configuration or a negative type also gives 0.
int16_t CObjectTypeDlg::SpreadsheetType()
{
    constexpr UINT BuildingSpreadsheetId = 11501;
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CView* view = frame ? frame->GetActiveView() : nullptr;
    auto* grid = view ? dynamic_cast<CKAPSpread*>(view->GetDlgItem(BuildingSpreadsheetId)) : nullptr;
    if (!grid)
        return 0;
    const CPXVLSpreadConfig* config = PXGETVLSPREADCONFIG(grid->m_nSpreadId, grid->m_nConfigIndex);
    int16_t type = config ? CommandComponentType(config->m_nCommand) : int16_t{-1};
    return type >= 0 ? type : int16_t{0};
}

// The type table is loaded on first need. If loading fails, a message is shown and the box stays
// empty, so OnOK then stores 0. Each item's data is the type's command index, not the type number,
// so m_lResult names a command. The preselection is matched by type number, so a skipped
// preselected type leaves nothing selected.
void CObjectTypeDlg::FillTypeList()
{
    if (!m_pTypeBox)
        return;
    m_pTypeBox->ResetContent();
    if (!ComponentTypeTableLoaded && !LoadComponentTypeTable()) {
        AfxMessageBox(GetPanorixString(707));
        return;
    }
    int16_t preselected = PreselectedType(CurrentModuleState);
    int chosen = -1;
    for (int16_t type = 0; type < ComponentTypeCount; ++type) {
        const char* name = PXGETSTRING(static_cast<int16_t>(720 + type));
        if (!name)
            continue;
        int32_t command = ComponentTypeCommandIndex[type];
        // In any mode other than 0, a type is listed only when its command has an active reference
        // above 0.
        if (m_nMode != 0 && GETACTIVEVYNREFERENCE(command) <= 0)
            continue;
        // The index AddString returns is used rather than a counter, and a negative index
        // (failure) skips the type.
        int index = m_pTypeBox->AddString(name);
        if (index < 0)
            continue;
        m_pTypeBox->SetItemData(index, static_cast<DWORD>(command));
        if (type == preselected)
            chosen = index;
    }
    if (chosen >= 0)
        m_pTypeBox->SetCurSel(chosen);
}

void CObjectTypeDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    // Mode 0 uses prompt 702, mode 1 uses 709, and any other mode uses 716.
    int16_t prompt = m_nMode == 0 ? 702 : m_nMode == 1 ? 709 : 716;
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    // Both lines are centred at x 145 in design units, near the middle of the 300-unit-wide
    // dialog.
    DrawScreenText(&dc, font, TextAlignCentre, RGB(0, 0, 0), ScaleX(145), ScaleY(10), GetPanorixString(701));
    DrawScreenText(&dc, font, TextAlignCentre, RGB(0, 0, 0), ScaleX(145), ScaleY(28),
                   GetPanorixString(prompt));
}

void CObjectTypeDlg::OnOK()
{
    // The command index of the chosen type, or 0 when the list is empty or nothing is selected.
    m_lResult = m_pTypeBox && m_pTypeBox->GetCount() > 0 ? SelectedData(m_pTypeBox) : 0;
    CKAPDlg::OnOK();
}

// The Create Component dialog

int16_t ParentComponentsExist(int16_t type)
{
    // Tries at most two parent types and stops at the first negative one. Returns 1 as soon as a
    // parent type's command has at least one reference listed, and 0 otherwise, including for a
    // type with no parent.
    for (int16_t i = 0; i < 2; ++i) {
        int16_t parentType = ComponentTypeParent(type, i);
        if (parentType < 0)
            return 0;
        if (CREATEVYNREFERENCELIST(ComponentTypeCommandIndex[parentType], -1) > 0)
            return 1;
    }
    return 0;
}

// WM_STOREVALUE carries the id of a bound control whose value changed, and the library button's
// press arrives as its command id.
BEGIN_MESSAGE_MAP(CCreateDlg, CKAPDlg)
ON_WM_PAINT()
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_COMMAND(LibraryButtonId, OnLibraryButton)
END_MESSAGE_MAP()

CCreateDlg::CCreateDlg(int32_t command, int16_t presetOption, CWnd* parent, int32_t presetParent)
    : CKAPDlg(31605, 31605, parent), m_lCommand(command), m_lParentReference(presetParent),
      m_nCreationOption(presetOption), m_bPresetParent(presetParent > 0)
{
}

// Controls are laid out down the dialog by threading row through the builders. With no preset
// parent, an existing parent and existing components, the parent box is at 73, the option box at
// 103, and the type and existing boxes share 133. The relation checks then fall at 163 and 188,
// just above the button row at 218.
BOOL CCreateDlg::OnInitDialog()
{
    if (!m_nFirstTime)
        return CKAPDlg::OnInitDialog();
    PlaceCodedDialog(375, 280);
    m_nComponentType = CommandComponentType(m_lCommand);
    SetWindowText("Create " + TypeName(m_nComponentType));

    // The name, in an edit whose frame the paint draws around it.
    SetDefaultName();
    m_pNameEdit = CreateDialogEdit(this, NameEditId, ES_AUTOHSCROLL, 155, 43, 350, 61,
                                   "Enter the name of the building component to create.", 667, 666);
    if (m_pNameEdit)
        m_pNameEdit->SetWindowText(m_strName);

    int16_t row = 73;
    if (!m_bPresetParent)
        row = CreateParentBox(row);
    // With no components of this command there is nothing to link or copy, so there is no option
    // box and no existing-component controls, and the option is forced to 0, from scratch.
    const BOOL hasComponents = GETNUMVYNCOMMANDOCCURENCES(m_lCommand) > 0;
    if (hasComponents)
        row = CreateOptionBox(row);
    else
        m_nCreationOption = 0;
    // The TYPE box and the existing-component box share the row.
    m_nSharedRow = row;
    CreateTypeBox(row);
    if (hasComponents)
        CreateExistingControls(row);
    CreateButtons();
    // -1 means no refusal found yet. CreateParentBox may already have set 0, and FindRefusal is
    // not allowed to overwrite that. Any refusal is reported by the first OnPaint, which then
    // cancels the dialog.
    if (m_nRefusalState == -1)
        FindRefusal();
    m_nFirstTime = 0;
    CDialog::OnInitDialog();
    if (m_pNameEdit)
        m_pNameEdit->SetFocusSelectAll();
    return FALSE;
}

// Sets m_bHasParentType. A parent box is made only when parent components exist. When the type
// needs a parent and none exists, refusal 0 is recorded instead. When the type needs no parent,
// nothing is made and row is returned unchanged.
int16_t CCreateDlg::CreateParentBox(int16_t row)
{
    m_bHasParentType = ComponentTypeParent(m_nComponentType, 0) >= 0;
    if (ParentComponentsExist(m_nComponentType)) {
        m_nParentRow = row;
        m_pParentBox = CreateDialogCombo(this, ParentBoxId, CRect(155, row, 350, row + 220),
                                         "Select parent building component.", 668, 666);
        FillParentComponentList(m_pParentBox, m_nComponentType);
        row += 30;
    } else if (m_bHasParentType) {
        m_nRefusalState = 0;
    }
    return row;
}

// Item data is the option's position, 0 to 2, so OnStoreValue reads the option straight from it. A
// preset option outside 0 to 2 falls back to 0. The next row is 30 units lower.
int16_t CCreateDlg::CreateOptionBox(int16_t row)
{
    m_nOptionRow = row;
    m_pOptionBox = CreateDialogCombo(this, OptionBoxId, CRect(155, row, 350, row + 80),
                                     "Select the desired creation option.", 0, 666);
    if (m_pOptionBox) {
        const char* options[] = {"Create from scratch", "Link to existing component",
                                 "Copy an existing component"};
        for (int i = 0; i < 3; ++i) {
            int index = m_pOptionBox->AddString(options[i]);
            m_pOptionBox->SetItemData(index, static_cast<DWORD>(i));
        }
        if (m_nCreationOption < 0 || m_nCreationOption > 2)
            m_nCreationOption = 0;
        m_pOptionBox->SetCurSel(m_nCreationOption);
    }
    return static_cast<int16_t>(row + 30);
}

// With no TYPE keyword for the command, no type box is made. m_pTypeBox then stays null and OnOK
// skips its type check. The prompt and help id come from the keyword's default data when there is
// any. The box is hidden at once for link or copy, because there the type comes from the existing
// component.
void CCreateDlg::CreateTypeBox(int16_t row)
{
    m_lTypeKeyword = VYNGETTYPECOMMANDKEYWORDIDX(m_lCommand);
    if (m_lTypeKeyword <= 0)
        return;
    CString prompt = "Select component type to create.";
    int16_t helpId = 0;
    if (const CPXDefData* defaults = PXGETDEFAULTDATA(static_cast<int16_t>(m_lTypeKeyword))) {
        prompt = defaults->m_strPrompt;
        helpId = defaults->m_nValue1;
    }
    // Filled as a box bound to the TYPE keyword fills itself, then bound to
    // nothing, so that it never stores.
    m_pTypeBox = CreateDialogCombo(
        this, TypeBoxId, CRect(155, row, 350, row + 220), prompt, helpId, 666,
        {.command = static_cast<int16_t>(m_lCommand),
         .keyword = static_cast<int16_t>(m_lTypeKeyword),
         .symbolType = GETVYNSYMBOLTYPE(static_cast<SHORT>(m_lCommand), static_cast<SHORT>(m_lTypeKeyword)),
         .controlType = ControlTypeCombo});
    if (m_pTypeBox) {
        m_pTypeBox->FillList();
        m_pTypeBox->m_binding.command = 0;
        m_pTypeBox->m_binding.keyword = UnboundCommand;
        m_pTypeBox->m_binding.symbolType = 0;
        if (m_nCreationOption != 0)
            ShowControl(m_pTypeBox, FALSE);
    }
}

// FillExistingList sets m_lExistingComponent before the recreation counts are loaded, so the
// counts belong to the initial selection. The checks are captioned for the current option and
// shown only when the option is not 0 and their count is above 0.
void CCreateDlg::CreateExistingControls(int16_t row)
{
    m_pExistingBox =
        CreateDialogCombo(this, ExistingBoxId, CRect(155, row, 350, row + 220),
                          "Select the existing component to link this new component to.", 669, 666);
    FillExistingList();
    if (m_nCreationOption == 0)
        ShowControl(m_pExistingBox, FALSE);
    VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(m_lCommand, m_lExistingComponent, 1, 1, &m_lChildrenAtChoice,
                                              &m_lAssignmentsAtChoice);
    m_pChildrenCheck =
        CreateDialogCheckBox(this, ChildrenCheckId, CRect(50, row + 30, 350, row + 54),
                             "Check this box to re-create children of the component selected above.");
    m_pAssignmentsCheck = CreateDialogCheckBox(
        this, AssignmentsCheckId, CRect(50, row + 55, 350, row + 79),
        "Check this box to re-create components assigned to the component selected above.");
    CaptionRelationChecks();
    ShowRelationChecks(m_nCreationOption != 0);
}

void CCreateDlg::CreateButtons()
{
    // OK and Cancel share one row at the bottom. The library button sits at the top, above the
    // name field.
    m_pOkButton = CreateDialogButton(this, GetPanorixString(101), "Press OK to create building component.", 1,
                                     CRect(195, 218, 270, 242), IDOK, FontNormal);
    m_pCancelButton =
        CreateDialogButton(this, GetPanorixString(102), "Press Cancel to return without creating component.",
                           0, CRect(280, 218, 355, 242), IDCANCEL, FontNormal);
    m_pLibraryButton = new (std::nothrow) CKAPButton;
    // Target 0: the press comes to this dialog as its command.
    if (m_pLibraryButton &&
        !m_pLibraryButton->Create(
            "Load Component From Library", 0, CRect(155, 10, 350, 34), this, LibraryButtonId,
            {.command = UnboundCommand,
             .controlType = ControlTypeButton,
             .fontFlags = FontNormal,
             .prompt = "Press the library button to import from a building component library.",
             .deleteFlag = 1,
             .scaleFlag = 1})) {
        delete m_pLibraryButton;
        m_pLibraryButton = nullptr;
    }
    // Disabled rather than hidden when the command has no library categories.
    if (m_pLibraryButton && PXGETNUMLIBCATEGORIES(static_cast<int16_t>(m_lCommand)) < 1)
        m_pLibraryButton->EnableWindow(FALSE);
}

// A negative answer from VYNCANCREATEANOTHER is the negated limit: -20 gives refusal 1 with a
// limit of 20. Otherwise a command on the not-implemented list gives refusal 2. In all other cases
// the state stays as it was.
void CCreateDlg::FindRefusal()
{
    int16_t room = VYNCANCREATEANOTHER(m_lCommand);
    if (room < 0) {
        m_nRefusalState = 1;
        m_nInstanceLimit = static_cast<int16_t>(-room);
    } else if (PXISINVYNCOMMANDLIST(NotImplementedCommandList, static_cast<int16_t>(m_lCommand))) {
        m_nRefusalState = 2;
    }
}

// The box must not be null. Each reference is added only when its name is non-empty, with the
// reference as item data. In the fallback, the reference list is copied into a vector and freed
// before any name is looked up, and references of 0 or below are skipped.
void FillComponentNames(CKAPComboBox* box, int32_t command)
{
    box->ResetContent();
    auto add = [box, command](int32_t reference) {
        const char* name = GetComponentName(command, reference);
        if (!name || !*name)
            return;
        int index = box->AddString(name);
        if (index >= 0)
            box->SetItemData(index, static_cast<DWORD>(reference));
    };
    // In tree order; a command the component tree does not hold (the
    // schedules, the materials) in TESSARO's order, so that its components
    // can be chosen too.
    const LONG commands[] = {1, command};
    SHORT count = GETNUMVYNOBJECTSINLIST(commands);
    for (SHORT n = 0; n < count; ++n)
        if (const CVYNTreeNode* node = GETNTHVYNOBJECTINLIST(n, commands))
            add(node->m_Reference);
    if (count == 0) {
        SHORT listed = CREATEVYNREFERENCELIST(command, -1);
        std::vector<int32_t> references;
        for (SHORT j = 0; j < listed; ++j)
            references.push_back(GETVYNREFERENCEINLIST(j));
        DELETEVYNREFERENCELIST();
        for (int32_t reference : references)
            if (reference > 0)
                add(reference);
    }
}

// Selects the command's active reference when the list holds it, and otherwise the first entry.
// m_lExistingComponent is then 0 when the list is empty.
void CCreateDlg::FillExistingList()
{
    if (!m_pExistingBox)
        return;
    FillComponentNames(m_pExistingBox, m_lCommand);
    if (!m_pExistingBox->SelectByItemData(GETACTIVEVYNREFERENCE(m_lCommand)) &&
        m_pExistingBox->GetCount() > 0)
        m_pExistingBox->SetCurSel(0);
    m_lExistingComponent = SelectedData(m_pExistingBox);
}

void CCreateDlg::CaptionRelationChecks()
{
    // Option 1 gets the Link captions. Every other option gets the Copy captions, and for option 0
    // the checks are hidden anyway.
    BOOL link = m_nCreationOption == 1;
    if (m_pChildrenCheck)
        m_pChildrenCheck->SetWindowText(link ? "Create and Link to all child components"
                                             : "Create and Copy all child components");
    if (m_pAssignmentsCheck)
        m_pAssignmentsCheck->SetWindowText(link ? "Create and Link to all assigned components"
                                                : "Create and Copy all assigned components");
}

// Each check is shown only when shown is TRUE and its own count from the chosen component is above
// 0. ShowControl is called only when the wanted state differs from the current one.
void CCreateDlg::ShowRelationChecks(BOOL shown)
{
    const struct {
        CKAPButton* check;
        int32_t count;
    } checks[] = {{m_pChildrenCheck, m_lChildrenAtChoice}, {m_pAssignmentsCheck, m_lAssignmentsAtChoice}};
    for (const auto& each : checks) {
        if (!each.check)
            continue;
        BOOL show = shown && each.count > 0;
        if (show != IsShown(each.check))
            ShowControl(each.check, show);
    }
}

void CCreateDlg::SetDefaultName()
{
    MakeDefaultComponentName(m_strName, m_lCommand, m_nComponentType, -1);
}

// True only when all four library positions are 0 or above. OnLoadFromLibrary sets all four back
// to -1 when it clears a choice.
int16_t CCreateDlg::IsLibraryEntrySelected() const
{
    return m_nLibraryPosition >= 0 && m_lLibraryEntryValue >= 0 && m_nLibraryEntryPosition >= 0 &&
           m_nLibraryCategoryPosition >= 0;
}

// The CPaintDC lives in an inner block, so painting ends before the refusal message box opens and
// before OnCancel runs. Labels are right-aligned at x 150, just left of the controls at 155, and
// drawn 3 units below each control's top. The existing and type boxes share a row, and each label
// is drawn only while its box is shown.
void CCreateDlg::OnPaint()
{
    {
        CPaintDC dc(this);
        FillBackground(&dc);
        if (m_pNameEdit)
            DrawEditFrame(&dc, m_pNameEdit, FALSE);
        dc.SetBkMode(TRANSPARENT);
        CFont* font = GetStyleFont(FontNormal, 0, 0);
        auto label = [&](int y, const CString& text) {
            DrawScreenText(&dc, font, TextAlignRight, RGB(0, 0, 0), ScaleX(150), ScaleY(y), text);
        };
        CString typeName = TypeName(m_nComponentType);
        label(46, typeName + " Name:");
        if (m_pParentBox) {
            const char* parentName = ComponentTypeParentName(m_nComponentType);
            label(m_nParentRow + 3, CString("Parent ") + (parentName ? parentName : "") + ":");
        }
        if (m_pOptionBox && m_pOptionBox->IsWindowEnabled())
            label(m_nOptionRow + 3, "Creation Options:");
        if (IsShown(m_pExistingBox))
            label(m_nSharedRow + 3, m_nCreationOption == 1 ? "Link Component To:" : "Component To Copy:");
        if (IsShown(m_pTypeBox))
            label(m_nSharedRow + 3, typeName + " Type:");
    }
    if (m_nRefusalState < 0)
        return;
    CString message;
    switch (m_nRefusalState) {
    case 0: {
        message = "You must first create a valid parent component of type: " +
                  TypeName(ComponentTypeParent(m_nComponentType, 0));
        int16_t second = ComponentTypeParent(m_nComponentType, 1);
        if (second >= 0)
            message += " or " + TypeName(second);
        message += ".";
        break;
    }
    case 1:
        // A limit of 20 reads "The maximum number of components of this type (20) are already
        // defined."
        message.Format("The maximum number of components of this type (%d",
                       static_cast<int>(m_nInstanceLimit));
        message += ") are already defined.  Cannot create any more components";
        message += " of this type until one or more is deleted.";
        break;
    default:
        message = "Building components of this type are not yet implemented.";
        break;
    }
    // Shown once: a repaint under the message box finds no refusal.
    m_nRefusalState = -1;
    MessageBox(message, "Component Creation Error", MB_OK | MB_ICONEXCLAMATION);
    // The dialog closes as a cancel after a refusal, so nothing is created.
    OnCancel();
}

// wParam is the id of the control that stored a value. Moving from option 0 to link or copy hides
// the type box and shows the existing box and checks. Moving back to 0 does the reverse. Moving
// between 1 and 2 changes only the check captions. Invalidate redraws the labels, which depend on
// the option.
LRESULT CCreateDlg::OnStoreValue(WPARAM wParam, LPARAM)
{
    UINT id = static_cast<UINT>(wParam);
    if (id == OptionBoxId && m_pOptionBox) {
        int selected = m_pOptionBox->GetCurSel();
        auto option = static_cast<int16_t>(selected >= 0 ? m_pOptionBox->GetItemData(selected) : 0);
        if (option == m_nCreationOption)
            return 0;
        if (m_nCreationOption == 0) {
            ShowControl(m_pTypeBox, FALSE);
            ShowControl(m_pExistingBox, TRUE);
            ShowRelationChecks(TRUE);
        } else if (option == 0) {
            ShowControl(m_pExistingBox, FALSE);
            ShowRelationChecks(FALSE);
            ShowControl(m_pTypeBox, TRUE);
        }
        m_nCreationOption = option;
        if (option != 0)
            CaptionRelationChecks();
        Invalidate();
    } else if (id == ExistingBoxId && m_pExistingBox) {
        // A new existing component reloads the child and assignment counts, so each check's
        // visibility follows that component.
        m_lExistingComponent = SelectedData(m_pExistingBox);
        VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(m_lCommand, m_lExistingComponent, 1, 1,
                                                  &m_lChildrenAtChoice, &m_lAssignmentsAtChoice);
        ShowRelationChecks(m_nCreationOption != 0);
    }
    return 0;
}

void CCreateDlg::OnLibraryButton()
{
    OnLoadFromLibrary();
}

// When held reports the dialog gone after the modal library dialog returns, nothing else is
// touched. On OK the entry's positions and name are taken, its name goes into the edit, and both
// choice boxes are hidden. On Cancel, an earlier library choice is cleared, the default name
// returns, and the box for the current option reappears. A Cancel with no earlier choice changes
// nothing.
void CCreateDlg::OnLoadFromLibrary()
{
    CLibraryDlg library(m_lCommand, m_nComponentType, 0, this, m_lParentReference);
    CWndProtector held(this);
    auto answer = library.DoModal();
    if (held.Gone())
        return;
    if (answer == IDOK) {
        m_nLibraryPosition = library.m_nLibraryPosition;
        m_lLibraryEntryValue = library.m_lLibraryEntryValue;
        m_nLibraryEntryPosition = library.m_nLibraryEntryPosition;
        m_nLibraryCategoryPosition = library.m_nLibraryCategoryPosition;
        m_strLibraryEntryName = library.m_strEntryName;
        m_lNameCheck = library.m_lReference;
        if (m_pNameEdit)
            m_pNameEdit->SetWindowText(m_strLibraryEntryName);
        ShowControl(m_pExistingBox, FALSE);
        ShowControl(m_pTypeBox, FALSE);
    } else if (IsLibraryEntrySelected()) {
        m_nLibraryPosition = -1;
        m_lLibraryEntryValue = -1;
        m_nLibraryEntryPosition = -1;
        m_nLibraryCategoryPosition = -1;
        m_strLibraryEntryName.Empty();
        SetDefaultName();
        if (m_pNameEdit)
            m_pNameEdit->SetWindowText(m_strName);
        if (m_nCreationOption != 0)
            ShowControl(m_pExistingBox, TRUE);
        else
            ShowControl(m_pTypeBox, TRUE);
    }
    Invalidate();
}

// Checks run in order: name, parent, type, then whether creation may proceed. The first failure
// refuses and keeps the dialog open. Without a name edit the dialog can only cancel.
void CCreateDlg::OnOK()
{
    if (!m_pNameEdit) {
        OnCancel();
        return;
    }
    m_pNameEdit->GetWindowText(m_strName);
    // Computed before the empty check. A positive result means the name is taken. A negative
    // result, with a library entry chosen, takes the library-symbol path below.
    m_lNameCheck = VYNISDUPSYMTABLEUNAME(m_strName, -1);
    if (m_strName.IsEmpty())
        return RefuseField("You must enter a name in the name field before selecting OK.", m_pNameEdit);
    if (m_lNameCheck > 0)
        return RefuseField(
            "This name is already in use, enter a unique name for the component being created.", m_pNameEdit);
    if (!HasLetterOrDigit(m_strName))
        return RefuseField("The entered name must contain at least one alpha-numeric character.",
                           m_pNameEdit);
    if (VYNISCOMMANDNAME(m_strName) != 0)
        return RefuseField(
            "The entered name is a reserved string, enter a new name for the component being created.",
            m_pNameEdit);
    BOOL hasParentType = ComponentTypeParent(m_nComponentType, 0) >= 0;
    // A preset parent is kept as given. Otherwise the parent comes from the box. A type needing a
    // parent is refused when the reference is 0 or below, and with no parent box the refusal is
    // just the message.
    if (hasParentType && !m_bPresetParent && m_pParentBox)
        m_lParentReference = SelectedData(m_pParentBox);
    if (hasParentType && m_lParentReference <= 0)
        return RefuseField("Invalid parent component.", m_pParentBox);

    // A library entry forces from-scratch with no existing component. For link or copy, the type
    // is read from the existing component's TYPE keyword, and only a positive value replaces
    // m_lTypeValue. Otherwise the type box's selection is used.
    BOOL library = IsLibraryEntrySelected();
    if (library) {
        m_lExistingComponent = 0;
        m_nCreationOption = 0;
    } else if ((m_nCreationOption == 1 || m_nCreationOption == 2) && m_lTypeKeyword &&
               m_lExistingComponent > 0) {
        int32_t value = 0;
        if (VYNRETRIEVEDATA(m_lCommand, m_lTypeKeyword, &value, m_lExistingComponent, 0, -1, 0, -1, -1, -1,
                            -1, 0, 2) &&
            value > 0)
            m_lTypeValue = value;
    } else if (m_pTypeBox && m_pTypeBox->GetCurSel() >= 0) {
        m_lTypeValue = SelectedData(m_pTypeBox);
    }
    // When there is no type box there is no type to require, so this check applies only when the
    // box exists.
    if (m_pTypeBox && m_lTypeValue == 0 && !library)
        return RefuseField("Invalid or no component type defined.", m_pTypeBox);

    if (library && m_lNameCheck < 0) {
        // The entry names a library symbol: that symbol becomes the component.
        if (UsePredefinedSymbolAndEvalSite(m_lNameCheck))
            m_lCreatedReference = UpdateDependentComponents(m_lCommand, this, 1, 1, GetMainFrame());
        // A failed library-symbol creation returns without a message and leaves the dialog open.
        if (m_lCreatedReference <= 0)
            return;
    } else if (int16_t missing = VYNOKTOCREATE(m_lCommand, m_lTypeValue); missing != 0) {
        // The sign of missing is stripped to find the command whose type is named, so -12 and 12
        // both name command 12's type. A positive value means such a component must exist first. A
        // negative value means one without a parent assignment must exist. Either way the dialog
        // is cancelled.
        CString missingName = TypeName(CommandComponentType(missing < 0 ? -missing : missing));
        CString ownName = TypeName(m_nComponentType);
        if (missing > 0)
            AfxMessageBox("A building component of type " + missingName +
                          " must be created before the creation of this " + ownName + ".");
        else
            AfxMessageBox("There must be at least one component of type " + missingName +
                          " that has no parent component assignment before the creation of this " + ownName +
                          ".");
        OnCancel();
        return;
    }

    if (!library) {
        auto ticked = [](CKAPButton* check) -> int16_t {
            // A check counts as ticked only while it is enabled, so a hidden check contributes 0
            // to the counts that are loaded.
            return check && check->IsWindowEnabled() && check->GetCheck() == 1;
        };
        VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(m_lCommand, m_lExistingComponent, ticked(m_pChildrenCheck),
                                                  ticked(m_pAssignmentsCheck), &m_lChildren, &m_lAssignments);
    }
    CKAPDlg::OnOK();
}

// The Create Parameter dialog

BEGIN_MESSAGE_MAP(CCreateParamDlg, CKAPDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCreateParamDlg::CCreateParamDlg(CWnd* parent) : CKAPDlg(31618, 31618, parent) {}

CCreateParamDlg::~CCreateParamDlg()
{
    // The controls delete themselves with their windows.
    m_pNameEdit = m_pValueEdit = nullptr;
    m_pTypeBox = nullptr;
    m_pOkButton = m_pCancelButton = nullptr;
}

// Empty when the type table cannot be loaded. Numbering starts one past the count of the command
// at index 0 of the type table. With 3 occurrences, number 4 is tried first, then 5 if that name
// is taken, and so on.
CString CCreateParamDlg::DefaultName()
{
    CString name;
    if (!ComponentTypeTableLoaded && !LoadComponentTypeTable())
        return name;
    const char* prefix = PXGETSTRING(810);
    // Counted on until no parameter has the name, so OK takes the name
    // offered.
    int32_t number = GETNUMVYNCOMMANDOCCURENCES(ComponentTypeCommandIndex[0]) + 1;
    do
        name.Format("%s %d", prefix ? prefix : "", static_cast<int>(number++));
    while (VYNPARAMETERNAMETOINDEX(name) > 0);
    return name;
}

BOOL CCreateParamDlg::OnInitDialog()
{
    if (!m_nFirstTime)
        return CKAPDlg::OnInitDialog();
    PlaceCodedDialog(375, 172);
    SetWindowText("Create Parameter");
    m_strName = DefaultName();
    m_pNameEdit = CreateDialogEdit(this, ParameterNameId, ES_AUTOHSCROLL, 155, 15, 350, 33,
                                   "Enter the name of the parameter to create.", 667, 666);
    if (m_pNameEdit)
        m_pNameEdit->SetWindowText(m_strName);
    m_pTypeBox = CreateDialogCombo(this, ParameterTypeId, CRect(155, 45, 350, 265),
                                   "Select the type of parameter to create.", 0, 666);
    if (m_pTypeBox) {
        // No item data is set: OnOK takes the selection index itself as the parameter type.
        // Starting with no selection makes the user pick a type.
        for (const char* type : {"Numeric Value", "Existing Symbol", "New Symbol"})
            m_pTypeBox->AddString(type);
        m_pTypeBox->SetCurSel(-1);
    }
    m_pValueEdit = CreateDialogEdit(this, ParameterValueId, 0, 155, 75, 350, 93,
                                    "Enter the value of the parameter to create.", 0, 666);
    m_pOkButton = CreateDialogButton(this, GetPanorixString(101), "Press OK to create parameter.", 1,
                                     CRect(195, 110, 270, 134), IDOK, FontNormal);
    m_pCancelButton =
        CreateDialogButton(this, GetPanorixString(102), "Press Cancel to return without creating parameter.",
                           0, CRect(280, 110, 355, 134), IDCANCEL, FontNormal);
    m_nFirstTime = 0;
    CDialog::OnInitDialog();
    if (m_pNameEdit)
        m_pNameEdit->SetFocusSelectAll();
    return FALSE;
}

void CCreateParamDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    for (CKAPEdit* edit : {m_pNameEdit, m_pValueEdit})
        if (edit)
            DrawEditFrame(&dc, edit, FALSE);
    dc.SetBkMode(TRANSPARENT);
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    const struct {
        int y;
        const char* text;
    } labels[] = {{18, "Parameter Name:"}, {48, "Parameter Type:"}, {78, "Parameter Value:"}};
    for (const auto& label : labels)
        DrawScreenText(&dc, font, TextAlignRight, RGB(0, 0, 0), ScaleX(150), ScaleY(label.y), label.text);
}

void CCreateParamDlg::OnOK()
{
    if (!m_pNameEdit) {
        OnCancel();
        return;
    }
    m_pNameEdit->GetWindowText(m_strName);
    // With no type box, NoType is used, and the range check below refuses it.
    m_nParameterType = m_pTypeBox ? static_cast<int16_t>(m_pTypeBox->GetCurSel()) : int16_t{NoType};
    if (m_pValueEdit)
        m_pValueEdit->GetWindowText(m_strValue);
    if (m_strName.IsEmpty())
        return RefuseField("You must enter a name in the name field before selecting OK.", m_pNameEdit);
    if (VYNPARAMETERNAMETOINDEX(m_strName) > 0)
        return RefuseField("This name is already in use, enter a unique name for the parameter.",
                           m_pNameEdit);
    if (m_nParameterType < NumericValue || m_nParameterType > NewSymbol)
        return RefuseField("Invalid or no parameter type defined.", m_pTypeBox);
    if (m_strValue.IsEmpty())
        return RefuseField("Invalid or no parameter value defined.", m_pValueEdit);
    if (m_nParameterType == NumericValue && !IsNumericText(m_strValue))
        return RefuseField("Invalid numeric value entered.", m_pValueEdit);
    if (m_nParameterType == ExistingSymbol && VYNSYMBOLNAMETOINDEX(m_strValue, 0) <= 0)
        return RefuseField("Undefined symbol entered for parameter value.", m_pValueEdit);
    // The data library refuses what it cannot write back to the input file
    // (a quote, say) and a full table: the dialog stays open for another try.
    if (VYNCREATEPARAMETER(m_strName, m_nParameterType == NumericValue ? 1 : 0, m_strValue,
                           &ComponentTreeChangeCounter) <= 0)
        return RefuseField("The parameter could not be created.", m_pValueEdit);
    CKAPDlg::OnOK();
}

// The Multiple Creation Naming dialog

namespace {

// The dialog's size in design units.
constexpr int NamingWidth = 520;
// Shared by OnInitDialog for placing the controls and by OnPaint for placing the prompt.
constexpr int NamingHeight = 430;

} // namespace

BEGIN_MESSAGE_MAP(CMultCr8NameDlg, CKAPDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMultCr8NameDlg::CMultCr8NameDlg(int16_t createCount, int16_t entryCount, RecreationBlock* block,
                                 CWnd* parent)
    : CKAPDlg(31618, 31618, parent), m_nCreateCount(createCount), m_nEntryCount(entryCount), m_pEntries(block)
{
}

CMultCr8NameDlg::~CMultCr8NameDlg()
{
    // The grid and the buttons delete themselves with their windows.
    m_pGrid = nullptr;
    m_pOkButton = m_pCancelButton = nullptr;
}

// The grid runs from (18, 15) to (490, 330) in design units. OK spans x 340 to 415 and Cancel x
// 425 to 500, both at y 368 to 392. If the grid cannot be made, the dialog still opens, with only
// its buttons.
BOOL CMultCr8NameDlg::OnInitDialog()
{
    if (!m_nFirstTime)
        return CKAPDlg::OnInitDialog();
    PlaceCodedDialog(NamingWidth, NamingHeight);
    SetWindowText("Multiple Creation Naming");
    constexpr int W = NamingWidth;
    constexpr int H = NamingHeight;
    m_pGrid = new (std::nothrow) CKAPSpread;
    // The grid is given the create count, the entry count and the recreation block handed to the
    // constructor.
    if (m_pGrid && !m_pGrid->Create(CRect(18, 15, W - 30, H - 100), this, NamingGridId, 0, 0, FontDialog, 20,
                                    0, 0, 1, 1, 0, m_nCreateCount, m_nEntryCount, m_pEntries)) {
        delete m_pGrid;
        m_pGrid = nullptr;
    }
    m_pOkButton =
        CreateDialogButton(this, GetPanorixString(101), "Press OK to create the new building components.", 1,
                           CRect(W - 180, H - 62, W - 105, H - 38), IDOK, FontNormal);
    m_pCancelButton = CreateDialogButton(this, GetPanorixString(102),
                                         "Press Cancel to abort the building component creation process.", 0,
                                         CRect(W - 95, H - 62, W - 20, H - 38), IDCANCEL, FontNormal);
    m_nFirstTime = 0;
    CDialog::OnInitDialog();
    if (m_pGrid)
        m_pGrid->SetFocus();
    return FALSE;
}

// The prompt is centred at (ScaleX(520) - 8) / 2 and drawn at design y 335, just below the grid's
// bottom edge at 330.
void CMultCr8NameDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    DrawScreenText(&dc, GetStyleFont(FontNormal, 0, 0), TextAlignCentre, RGB(0, 0, 0),
                   (ScaleX(NamingWidth) - 8) / 2, ScaleY(NamingHeight - 95),
                   "Enter the desired names in the 'New Component' column, then press OK.");
}
