/*
 * Runs the three component-library dialogs: choosing a library entry to load, choosing what to
 * save, and naming the entry to save. Each dialog creates its controls only on the first
 * OnInitDialog, and OnOK copies the choices into public members for the caller. CLibraryDlg fills
 * categories at init and fills entries on first paint and after each category change. Its
 * m_aEntryLibrary and m_aEntryValue arrays stay row-parallel with the entry box, and
 * ShowDescription reads them to paint the chosen entry's library and description.
 * CLibraryOptionsDlg picks the component to save and six check boxes bound to settings.
 * CLibraryEntryDlg collects a category, name and two description lines, and checks the name
 * against both libraries before closing.
 */
#include "dialogs/librarydlgs.h"

#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "base/messages.h"
#include "base/utilities.h"
#include "dialogs/createdlgs.h"
#include "dialogs/dialogservices.h"
#include "screens/componenttypes.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"
#include "screens/valuetext.h"

#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "tessaro/tessaro.h"

#include <algorithm>

namespace {

// Ids of the library selection's controls.
constexpr UINT CategoryBoxId = 31625;
constexpr UINT EntryBoxId = 31626;
constexpr UINT ParentBoxId = 31627;
// Ids of the save options' controls.
constexpr UINT ComponentBoxId = 31702;
// Ids of the save entry's controls.
constexpr UINT EntryCategoryBoxId = 31701;
constexpr UINT EntryNameEditId = 31711;
constexpr UINT Description1EditId = 31712;
constexpr UINT Description2EditId = 31713;
constexpr UINT AbortId = 3;

// The panel of the library selection: where the library's name and file
// and the entry's description lines stand, in design units.
constexpr int LabelX = 270;
constexpr const char* LibraryNameLabel = "Library Name:";
constexpr int LibraryPanelX = 358;
constexpr int DescriptionX = 300;
constexpr int PathLength = 34;

// Type names are Panorix strings 720 onward, so type 3 reads string 723. A negative type gives an
// empty name, and the caption then begins with " Library Selection".
CString TypeName(int16_t type)
{
    return type >= 0 ? GetPanorixString(static_cast<int16_t>(720 + type)) : "";
}

// The project's user library: its position among the catalogue's libraries.
int16_t UserLibraryPosition()
{
    // With no current document this returns 0, the default library's position, and FillEntryList
    // then reads only that library.
    CVeloraDoc* document = GetCurrentDoc();
    return document ? document->m_nUserLibraryIndex : 0;
}

void DrawLabel(CDC* dc, int16_t style, UINT alignment, int x, int y, const CString& text)
{
    // Positions are in design units and are scaled here, so callers pass the same numbers at any
    // screen size.
    DrawScreenText(dc, GetStyleFont(style, 0, 0), alignment, RGB(0, 0, 0), ScaleX(x), ScaleY(y), text);
}

// The command's categories that hold an entry in any library, in category
// order with their positions as item data; the second row is chosen when
// there are two or more, else the first.
void FillCategoryList(CKAPComboBox* box, int32_t command)
{
    if (!box)
        return;
    box->ResetContent();
    auto type = static_cast<int16_t>(command);
    if (const CVYNComLibCatArray* categories = PXGETLIBCATEGORYARRAY(type)) {
        for (int16_t position = 0; position < categories->GetSize(); ++position) {
            const CVYNComLibCategory* category = categories->GetAt(position);
            if (!category || !PXLIBCATEGORYHASENTRIES(type, position))
                continue;
            int index = box->AddString(category->m_strName);
            if (index >= 0)
                box->SetItemData(index, static_cast<DWORD>(position));
        }
    }
    if (box->GetCount() > 0)
        box->SetCurSel(box->GetCount() >= 2 ? 1 : 0);
}

CString TextOf(CWnd* control)
{
    // A null control reads as an empty string.
    CString text;
    if (control)
        control->GetWindowText(text);
    return text;
}

} // namespace

// The library selection

BEGIN_MESSAGE_MAP(CLibraryDlg, CKAPDlg)
ON_WM_PAINT()
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
END_MESSAGE_MAP()

CLibraryDlg::CLibraryDlg(int32_t command, int16_t componentType, int16_t fromLibraryCommand, CWnd* parent,
                         int32_t presetParent)
    : CKAPDlg(31605, 31605, parent), m_lCommand(command), m_nComponentType(componentType),
      m_nFromLibraryCommand(fromLibraryCommand),
      m_nParentChoice(fromLibraryCommand != 0 && presetParent <= 0), m_lParentReference(presetParent)
{
}

CLibraryDlg::~CLibraryDlg()
{
    // The controls delete themselves with their windows.
    m_pCategoryBox = m_pEntryBox = m_pParentBox = nullptr;
    m_pOkButton = m_pCancelButton = nullptr;
}

BOOL CLibraryDlg::OnInitDialog()
{
    // Later calls skip all creation. The dialog keeps its original controls and lists.
    if (!m_nFirstTime)
        return CKAPDlg::OnInitDialog();
    PlaceCodedDialog(575, 200);
    SetWindowText(TypeName(m_nComponentType) + " Library Selection");
    m_pCategoryBox = CreateDialogCombo(this, CategoryBoxId, CRect(30, 30, 240, 210),
                                       "Select the desired library category from the list.", 0, 0);
    FillCategoryList(m_pCategoryBox, m_lCommand);
    m_pEntryBox = CreateDialogCombo(this, EntryBoxId, CRect(30, 80, 240, 255),
                                    "Select the desired library entry from the list.", 0, 0);
    // A type with no parent drops the parent box, even when the constructor asked for one.
    if (ComponentTypeParent(m_nComponentType, 0) < 0)
        m_nParentChoice = 0;
    if (m_nParentChoice) {
        m_pParentBox = CreateDialogCombo(this, ParentBoxId, CRect(30, 130, 240, 340),
                                         "Select parent building component.", 0, 0);
        // The choice takes the fill's result, and from then on OnPaint and OnOK follow it.
        m_nParentChoice = FillParentComponentList(m_pParentBox, m_nComponentType);
    }
    m_pOkButton =
        CreateDialogButton(this, GetPanorixString(101), "Press OK to select active library component.", 1,
                           CRect(395, 138, 470, 162), IDOK, FontNormal);
    m_pCancelButton = CreateDialogButton(this, GetPanorixString(102),
                                         "Press Cancel to return without selecting library component.", 0,
                                         CRect(480, 138, 555, 162), IDCANCEL, FontNormal);
    m_nFirstTime = 0;
    // The base init runs before the focus is set, and returning FALSE keeps the focus on the
    // category box.
    CDialog::OnInitDialog();
    if (m_pCategoryBox)
        m_pCategoryBox->SetFocus();
    return FALSE;
}

void CLibraryDlg::FillEntryList()
{
    if (!m_pEntryBox)
        return;
    m_pEntryBox->ResetContent();
    m_aEntryLibrary.RemoveAll();
    m_aEntryValue.RemoveAll();
    // The lists are cleared before this check, so a missing category leaves an empty entry box and
    // empty arrays.
    if (!m_pCategoryBox || m_pCategoryBox->GetCurSel() < 0)
        return;
    const int32_t category = SelectedData(m_pCategoryBox);
    const auto type = static_cast<int16_t>(m_lCommand);
    const int16_t user = UserLibraryPosition();
    // The default library, then the user library unless that is the default.
    const int16_t libraries[] = {0, user};
    for (int i = 0; i < (user != 0 ? 2 : 1); ++i) {
        const int16_t position = libraries[i];
        const CVYNLibrary* library = PXGETLIBRARY(position, type);
        // Only entries of this command and the chosen category's catalogue position are taken. The
        // item data is the entry's index inside its own library.
        for (int e = 0; library && e < library->m_entries.GetSize(); ++e) {
            const CVYNLibEntry* entry = library->m_entries.GetAt(e);
            if (!entry || entry->m_nCommand != type || entry->m_nCategory != category)
                continue;
            int index = m_pEntryBox->AddString(entry->m_strUName);
            if (index < 0)
                continue;
            m_pEntryBox->SetItemData(index, static_cast<DWORD>(e));
            // Inserting at the returned row, instead of appending, keeps both arrays aligned with
            // the box rows wherever the combo places the new string.
            m_aEntryLibrary.InsertAt(static_cast<int16_t>(index), position);
            m_aEntryValue.InsertAt(static_cast<int16_t>(index), entry->m_lLine);
        }
    }
    if (m_pEntryBox->GetCount() > 0)
        m_pEntryBox->SetCurSel(0);
}

void CLibraryDlg::ShowDescription(CDC* dc, BOOL clear)
{
    int row = m_pEntryBox ? m_pEntryBox->GetCurSel() : -1;
    // A row outside the arrays draws nothing and leaves m_nLastShownLibrary unchanged.
    if (row < 0 || row >= m_aEntryLibrary.GetSize())
        return;
    auto position = static_cast<int16_t>(m_aEntryLibrary[row]);
    const CVYNLibrary* library = PXGETLIBRARY(position, 0);
    int e = static_cast<int>(m_pEntryBox->GetItemData(row));
    const CVYNLibEntry* entry =
        library && e >= 0 && e < library->m_entries.GetSize() ? library->m_entries.GetAt(e) : nullptr;
    // The library name and file are redrawn only when the row's library differs from the one drawn
    // last. The description is redrawn every time.
    BOOL otherLibrary = position != m_nLastShownLibrary;
    if (clear) {
        // Clearing uses the button-face brush under the default dialog background, otherwise
        // white. Without SharedDrawing nothing is cleared.
        CBrush* background = DefaultDialogBackground && SharedDrawing ? &SharedDrawing->buttonFaceBrush
                             : SharedDrawing                          ? &SharedDrawing->whiteBrush
                                                                      : nullptr;
        if (background) {
            CRect description = ScaleRect(299, 67, 575, 105);
            dc->FillRect(&description, background);
            if (otherLibrary) {
                CRect panel = ScaleRect(357, 9, 575, 49);
                dc->FillRect(&panel, background);
            }
        }
    }
    dc->SetBkMode(TRANSPARENT);
    if (otherLibrary && library) {
        CString path;
        GetIniString(path, "paths", "QENZPath");
        path += library->m_strFileName;
        path.MakeLower();
        // The path limit scales with the screen width factor: 34 characters at factor 1.0, 51 at
        // 1.5. A longer path is shortened by AbbreviatePath.
        auto longest = static_cast<int16_t>(PathLength * ScreenSizeFactorX);
        if (path.GetLength() > longest)
            AbbreviatePath(path, longest);
        // Right of its labels, however wide the font draws them.
        CFont* font = GetStyleFont(FontNormal, 0, 0);
        // The text font is selected only to measure the label, then the previous font is restored.
        CFont* previous = font ? dc->SelectObject(font) : nullptr;
        // The value column is whichever lies further right: the panel column at 358, or 4 units
        // past the drawn end of "Library Name:".
        int x = std::max(ScaleX(LibraryPanelX),
                         ScaleX(LabelX) + dc->GetTextExtent(LibraryNameLabel).cx + ScaleX(4));
        if (previous)
            dc->SelectObject(previous);
        DrawScreenText(dc, font, TA_LEFT, RGB(0, 0, 0), x, ScaleY(10), library->m_strName);
        DrawScreenText(dc, font, TA_LEFT, RGB(0, 0, 0), x, ScaleY(30), path);
    }
    if (entry) {
        DrawLabel(dc, FontNormal, TA_LEFT, DescriptionX, 68, entry->m_strDescription1);
        DrawLabel(dc, FontNormal, TA_LEFT, DescriptionX, 86, entry->m_strDescription2);
    }
    // Recording the position lets the next call skip the panel until the row's library changes.
    m_nLastShownLibrary = position;
}

void CLibraryDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    const struct {
        int x;
        int y;
        const char* text;
    } labels[] = {{10, 10, "Category:"},
                  {10, 60, "Entry:"},
                  {LabelX, 10, LibraryNameLabel},
                  {LabelX, 30, "Library File:"},
                  {LabelX, 50, "Library Entry Description:"}};
    for (const auto& label : labels)
        DrawLabel(&dc, FontNormal, TA_LEFT, label.x, label.y, label.text);
    if (m_nParentChoice) {
        const char* parentName = ComponentTypeParentName(m_nComponentType);
        DrawLabel(&dc, FontNormal, TA_LEFT, 10, 110,
                  CString("Parent ") + (parentName ? parentName : "") + ":");
    }
    // The first paint fills the entry list and draws over the fresh background without clearing.
    if (m_nFirstPaint) {
        FillEntryList();
        ShowDescription(&dc, FALSE);
        m_nFirstPaint = 0;
    } else {
        // Later paints have just refilled the background, so forgetting the last library makes
        // ShowDescription draw the panel again.
        m_nLastShownLibrary = -1;
        ShowDescription(&dc, TRUE);
    }
}

LRESULT CLibraryDlg::OnStoreValue(WPARAM wParam, LPARAM)
{
    // Only the category and entry boxes matter here; other ids return at once.
    auto id = static_cast<UINT>(wParam);
    if (id != CategoryBoxId && id != EntryBoxId)
        return 0;
    // A category change refills the entries first, so the row read by ShowDescription matches the
    // new arrays.
    if (id == CategoryBoxId)
        FillEntryList();
    CClientDC dc(this);
    // Before the first paint nothing has been drawn yet, so there is no need to clear.
    ShowDescription(&dc, !m_nFirstPaint);
    return 0;
}

void CLibraryDlg::OnOK()
{
    // Without a category, an entry row or matching arrays, OK does nothing and the dialog stays
    // open.
    if (!m_pCategoryBox || !m_pEntryBox)
        return;
    int row = m_pEntryBox->GetCurSel();
    if (m_pCategoryBox->GetCurSel() < 0 || row < 0 || row >= m_aEntryLibrary.GetSize())
        return;
    // Types without a parent store 0. With a parent box, a selection of 0 or less is refused.
    // Otherwise the preset parent from the constructor stays.
    if (ComponentTypeParent(m_nComponentType, 0) < 0) {
        m_lParentReference = 0;
    } else if (m_nParentChoice) {
        int32_t parent = SelectedData(m_pParentBox);
        if (parent <= 0)
            return RefuseField("Invalid parent component.", m_pParentBox);
        m_lParentReference = parent;
    }
    // The row's library position, line value and in-library index all come from the parallel
    // arrays and the item data filled in FillEntryList.
    m_nLibraryPosition = static_cast<int16_t>(m_aEntryLibrary[row]);
    m_lLibraryEntryValue = m_aEntryValue[row];
    m_nLibraryEntryPosition = static_cast<int16_t>(m_pEntryBox->GetItemData(row));
    m_pEntryBox->GetLBText(row, m_strEntryName);
    m_nLibraryCategoryPosition = static_cast<int16_t>(SelectedData(m_pCategoryBox));
    // m_lReference takes what VYNISDUPSYMTABLEUNAME returns for the chosen entry's name.
    m_lReference = VYNISDUPSYMTABLEUNAME(m_strEntryName, -1);
    CKAPDlg::OnOK();
}

// The save options

BEGIN_MESSAGE_MAP(CLibraryOptionsDlg, CKAPDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CLibraryOptionsDlg::CLibraryOptionsDlg(int32_t command, int16_t componentType, CWnd* parent)
    : CKAPDlg(31700, 31700, parent), m_lCommand(command), m_nComponentType(componentType)
{
}

CLibraryOptionsDlg::~CLibraryOptionsDlg()
{
    // The controls delete themselves with their windows.
    m_pComponentBox = nullptr;
    m_pUserDataCheck = m_pLibraryDataCheck = m_pUserDefaultDataCheck = m_pLinkedDataCheck = nullptr;
    m_pChildrenCheck = m_pReferencesCheck = m_pOkButton = m_pCancelButton = nullptr;
}

BOOL CLibraryOptionsDlg::OnInitDialog()
{
    // Later calls skip all creation. The dialog keeps its original controls.
    if (!m_nFirstTime)
        return CKAPDlg::OnInitDialog();
    PlaceCodedDialog(475, 280);
    SetWindowText(TypeName(m_nComponentType) + " Library Selection");

    // The command's components, the active one chosen; choosing another
    // here makes it no active component.
    m_pComponentBox = CreateDialogCombo(this, ComponentBoxId, CRect(30, 30, 240, 210),
                                        "Select the desired data entry from the list.", 0, 0);
    if (m_pComponentBox) {
        FillComponentNames(m_pComponentBox, m_lCommand);
        // The active reference of the command is selected as the starting row.
        m_pComponentBox->SelectByItemData(GETACTIVEVYNREFERENCE(m_lCommand));
    }

    // Each row ties a check box member, through the reference, to its id, caption string, prompt,
    // settings keyword, top edge and starting state. This lets one loop create all six boxes and
    // store them into the dialog's members.
    const struct {
        CKAPButton*& check;
        UINT id;
        int16_t caption;
        const char* prompt;
        int16_t setting;
        int top;
        int16_t checked;
    } options[] = {
        {m_pUserDataCheck, 31704, 711, "Save User Data", 1260, 28, 1},
        {m_pLibraryDataCheck, 31708, 715, "Save Library Data", 1261, 53, 1},
        {m_pUserDefaultDataCheck, 31705, 712, "Save User Default Data", 1262, 78, 1},
        {m_pLinkedDataCheck, 31703, 710, "Save Linked/Liked Data", 1263, 103, 1},
        {m_pChildrenCheck, 31706, 713, "Save Children", 1264, 151, 0},
        {m_pReferencesCheck, 31707, 714, "Save Reference", 1265, 176, 1},
    };
    // The boxes reach as far right as the buttons: "Save Linked/Liked Data"
    // needs more than 165 units.
    for (const auto& option : options) {
        // Each box is bound to its settings keyword under command 0.
        option.check = CreateBoundButton(this, GetPanorixString(option.caption), 0,
                                         CRect(275, option.top, 455, option.top + 24), option.id,
                                         {.command = 0,
                                          .keyword = option.setting,
                                          .controlType = ControlTypeCheckBox,
                                          .fontFlags = FontNormal,
                                          .prompt = option.prompt,
                                          .deleteFlag = 1,
                                          .scaleFlag = 1});
    }
    // Whatever the settings hold.
    for (const auto& option : options)
        if (option.check)
            option.check->SetCheck(option.checked);

    m_pOkButton =
        CreateDialogButton(this, GetPanorixString(101), "Press OK to select active library element.", 1,
                           CRect(295, 218, 370, 242), IDOK, FontNormal);
    m_pCancelButton = CreateDialogButton(this, GetPanorixString(102),
                                         "Press Cancel to return without selecting library element.", 0,
                                         CRect(380, 218, 455, 242), IDCANCEL, FontNormal);
    m_nFirstTime = 0;
    CDialog::OnInitDialog();
    if (m_pComponentBox)
        m_pComponentBox->SetFocus();
    return FALSE;
}

void CLibraryOptionsDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    // The two section labels use the italic underlined style, and the component label uses the
    // normal one.
    DrawLabel(&dc, FontNormal, TA_LEFT, 10, 10, "Building Component to Save:");
    DrawLabel(&dc, FontItalicUnderlined, TA_LEFT, 275, 10, "Data to Save:");
    DrawLabel(&dc, FontItalicUnderlined, TA_LEFT, 275, 133, "Other Components to Save:");
}

void CLibraryOptionsDlg::OnOK()
{
    // With no component selected (reference 0 or less), OK leaves the dialog open.
    int32_t reference = SelectedData(m_pComponentBox);
    if (reference <= 0)
        return;
    // A box counts as chosen only when its check state is exactly 1. A missing box reads 0.
    auto checked = [](CKAPButton* check) -> int16_t { return check && check->GetCheck() == 1 ? 1 : 0; };
    m_lReference = reference;
    m_nSaveUserData = checked(m_pUserDataCheck);
    m_nSaveLibraryData = checked(m_pLibraryDataCheck);
    m_nSaveUserDefaultData = checked(m_pUserDefaultDataCheck);
    m_nSaveLinkedData = checked(m_pLinkedDataCheck);
    m_nSaveChildren = checked(m_pChildrenCheck);
    m_nSaveReferences = checked(m_pReferencesCheck);
    // The chosen row's text becomes m_strComponentName.
    m_pComponentBox->GetLBText(m_pComponentBox->GetCurSel(), m_strComponentName);
    CKAPDlg::OnOK();
}

// The save entry

BEGIN_MESSAGE_MAP(CLibraryEntryDlg, CKAPDlg)
ON_WM_PAINT()
ON_COMMAND(AbortId, OnAbort)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLibraryEntryDlg::CLibraryEntryDlg(int32_t command, int32_t reference, CWnd* parent)
    : CKAPDlg(31710, 31710, parent), m_lCommand(command), m_lReference(reference),
      m_nComponentType(CommandComponentType(command))
{
}

CLibraryEntryDlg::~CLibraryEntryDlg()
{
    // The controls delete themselves with their windows.
    m_pCategoryBox = nullptr;
    m_pNameEdit = m_pDescription1Edit = m_pDescription2Edit = nullptr;
    m_pSaveButton = m_pDontSaveButton = m_pAbortButton = nullptr;
}

BOOL CLibraryEntryDlg::OnInitDialog()
{
    if (!m_nFirstTime)
        return CKAPDlg::OnInitDialog();
    PlaceCodedDialog(375, 250);
    SetWindowText("Save " + TypeName(m_nComponentType) + " to Library");
    // The component's current name starts the name field. A null name becomes empty.
    const char* name = GetComponentName(m_lCommand, m_lReference);
    m_strUName = name ? name : "";

    m_pCategoryBox = CreateDialogCombo(this, EntryCategoryBoxId, CRect(155, 43, 350, 200),
                                       "Select the desired library category.", 0, 0);
    FillCategoryList(m_pCategoryBox, m_lCommand);
    m_pNameEdit = CreateDialogEdit(this, EntryNameEditId, ES_AUTOHSCROLL, 155, 73, 350, 91,
                                   "Enter the name of the building element to save.", 0, 0);
    if (m_pNameEdit)
        m_pNameEdit->SetWindowText(m_strUName);
    m_pDescription1Edit = CreateDialogEdit(this, Description1EditId, ES_AUTOHSCROLL, 155, 103, 350, 121,
                                           "Enter the description for the building element (Line 1).", 0, 0);
    m_pDescription2Edit = CreateDialogEdit(this, Description2EditId, ES_AUTOHSCROLL, 155, 133, 350, 151,
                                           "Enter the description for the building element (Line 2).", 0, 0);

    m_pSaveButton = CreateDialogButton(this, GetPanorixString(104),
                                       "Press Save to save the building element to the library.", 1,
                                       CRect(110, 188, 185, 212), IDOK, FontNormal);
    m_pDontSaveButton =
        CreateDialogButton(this, GetPanorixString(106), "Press Don't Save to return without saving element.",
                           0, CRect(195, 188, 270, 212), IDCANCEL, FontNormal);
    m_pAbortButton =
        CreateDialogButton(this, GetPanorixString(105), "Press Abort to halt the saving operation.", 0,
                           CRect(280, 188, 355, 212), AbortId, FontNormal);
    m_nFirstTime = 0;
    CDialog::OnInitDialog();
    if (m_pNameEdit)
        m_pNameEdit->SetFocusSelectAll();
    return FALSE;
}

void CLibraryEntryDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    // The edit frames are drawn before the labels.
    for (CKAPEdit* edit : {m_pNameEdit, m_pDescription1Edit, m_pDescription2Edit})
        if (edit)
            DrawEditFrame(&dc, edit, FALSE);
    dc.SetBkMode(TRANSPARENT);
    const struct {
        int y;
        CString text;
    } labels[] = {{46, "Category:"},
                  {76, TypeName(m_nComponentType) + " Name:"},
                  {106, "Line 1 Description:"},
                  {136, "Line 2 Description:"}};
    // The labels are right-aligned to end at 150, just left of the controls at 155.
    for (const auto& label : labels)
        DrawLabel(&dc, FontNormal, TA_RIGHT, 150, label.y, label.text);
}

void CLibraryEntryDlg::OnAbort()
{
    // Abort has its own id, 3, and goes to OnDismiss instead of OnOK or OnCancel.
    OnDismiss();
}

void CLibraryEntryDlg::OnDestroy()
{
    // Clearing the pointers and raising m_nFirstTime again lets a later OnInitDialog on the same
    // object create fresh controls.
    m_pCategoryBox = nullptr;
    m_pNameEdit = m_pDescription1Edit = m_pDescription2Edit = nullptr;
    m_pSaveButton = m_pDontSaveButton = m_pAbortButton = nullptr;
    m_nFirstTime = 1;
    CKAPDlg::OnDestroy();
}

CLibraryEntryDlg::NameUse CLibraryEntryDlg::FindNameUse(const CString& name, int32_t command,
                                                        int16_t userLibrary)
{
    // The user library is checked first. A match there ignores case and the command.
    if (const CVYNLibrary* user = PXGETLIBRARY(userLibrary, 0)) {
        for (int e = 0; e < user->m_entries.GetSize(); ++e) {
            const CVYNLibEntry* entry = user->m_entries.GetAt(e);
            if (entry && entry->m_strUName.CompareNoCase(name) == 0)
                return NameUse::UserLibrary;
        }
    }
    // The last entry of the name decides.
    BOOL sameCommand = FALSE;
    if (const CVYNLibrary* defaults = PXGETLIBRARY(0, 0)) {
        for (int e = 0; e < defaults->m_entries.GetSize(); ++e) {
            const CVYNLibEntry* entry = defaults->m_entries.GetAt(e);
            if (entry && entry->m_strUName == name)
                sameCommand = entry->m_nCommand == command;
        }
    }
    return sameCommand ? NameUse::DefaultLibrary : NameUse::Free;
}

void CLibraryEntryDlg::OnOK()
{
    // Without a name field the dialog cancels instead of saving.
    if (!m_pNameEdit) {
        OnCancel();
        return;
    }
    // Only rows after the first give a category. Row 0 and no selection both leave m_strCategory
    // empty.
    int row = m_pCategoryBox ? m_pCategoryBox->GetCurSel() : -1;
    m_strCategory.Empty();
    if (row > 0)
        m_pCategoryBox->GetLBText(row, m_strCategory);
    // The fields are read before any check, so they hold the typed text even when the name is
    // refused.
    m_strUName = TextOf(m_pNameEdit);
    m_strDescription1 = TextOf(m_pDescription1Edit);
    m_strDescription2 = TextOf(m_pDescription2Edit);

    if (m_strUName.IsEmpty())
        return RefuseField("You must enter a name in the name field before selecting OK.", m_pNameEdit);
    // A user-library name is refused outright. A default-library name of the same command needs
    // confirmation.
    switch (FindNameUse(m_strUName, m_lCommand, UserLibraryPosition())) {
    case NameUse::UserLibrary:
        return RefuseField("This name is already in use, enter a unique name for the building component.",
                           m_pNameEdit);
    case NameUse::DefaultLibrary:
        if (AfxMessageBox("This name is being used for a default library component of the same type.  "
                          "Do you wish to overwrite the default library component?",
                          MB_YESNO | MB_ICONQUESTION) != IDYES) {
            // Answering No keeps the dialog open with the name selected for retyping.
            m_pNameEdit->SetFocusSelectAll();
            return;
        }
        break;
    case NameUse::Free:
        break;
    }
    CKAPDlg::OnOK();
}
