/*
 * Runs a drop-down list box bound to one of three things: a project setting (command 0), the
 * active component of a command (the name and list pseudo keywords), or a keyword value of a
 * command. Creation sets the binding and places the window. KeepHomePlace records where the window
 * sits, and InitControl works out which action entries apply before filling the list and showing
 * the value. FillList picks the entry source from the binding, and OnRefreshValue reads the stored
 * value and selects the entry whose item data matches it. ApplySelection sends a choice to one
 * Apply step; that step records its follow-ups in an Outcome, and FinishSelection then posts them
 * to the parent. CWndProtector checks are made after every call that may rebuild the screen and
 * destroy the box.
 */
#include "screens/kapcombo.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/waitcursor.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/kapdlg.h"
#include "screens/kaplistbox.h"
#include "screens/kapspread.h"
#include "screens/kaptabdlg.h"
#include "screens/panorixformview.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "classlib/reflect.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"
#include "win/usercalls.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Ids 31000 through 31999, both ends included, mark coded boxes. Their parent refreshes and takes
// their values through posted messages, and InitControl fills them only for 31515 and 31941.
bool IsCodedDialogId(UINT id)
{
    return id >= 31000 && id <= 31999;
}

// Bounds are inclusive, so command 0 (a project setting) and negative or unbound commands fail.
bool IsCommandOfVocabulary(int16_t command)
{
    return command >= 1 && command <= KVTGETNUMCOMMANDS();
}

// Compares by bit pattern, not by number: stored words are int32 item data, and the reserved
// values are floats held in the same four bytes.
int32_t WordOf(float value)
{
    return std::bit_cast<int32_t>(value);
}

bool IsReservedWord(int32_t word)
{
    // True when the word equals the bits of any entry of qenvyn::ReservedValues.
    return std::ranges::any_of(qenvyn::ReservedValues, [word](float v) { return WordOf(v) == word; });
}

// The POLYGON keyword of the command and the assignment it starts: 1 FLOOR,
// 2 SPACE, 3 a wall; 0 for any other binding.
int16_t PolygonAssignmentFor(int16_t command, int16_t keyword)
{
    // The table holds command and keyword numbers. An entry of 0 or below means the command is
    // absent, and the t[p.owner] > 0 test stops such an entry from matching a command word of 0.
    const auto& t = FloorPlanIndexTable;
    struct Pair {
        int owner, polygon;
        int16_t mode;
    };
    const Pair pairs[] = {{FloorPlanFloor, FloorPlanFloorPolygon, 1},
                          {FloorPlanSpace, FloorPlanSpacePolygon, 2},
                          {FloorPlanExteriorWall, FloorPlanExteriorWallPolygon, 3},
                          {FloorPlanInteriorWall, FloorPlanInteriorWallPolygon, 3},
                          {FloorPlanUndergroundWall, FloorPlanUndergroundWallPolygon, 3}};
    // The first matching pair wins. All three wall kinds give mode 3, so a SPACE bound to its
    // POLYGON keyword gives 2.
    for (const Pair& p : pairs)
        if (t[p.owner] > 0 && command == t[p.owner] && keyword == t[p.polygon])
            return p.mode;
    return 0;
}

// Whether a grid beside the box shows the configuration the box chooses.
bool ChoosesAGridsConfiguration(CWnd* parent, UINT id)
{
    // A box without a parent chooses no grid's configuration.
    if (!parent)
        return false;
    // Only CKAPSpread children count. An m_nConfigComboId of 0 names no box, so it can never
    // match.
    for (HWND each : ChildWindows(parent))
        if (auto* grid = dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(each));
            grid && grid->m_nConfigComboId != 0 && static_cast<UINT>(grid->m_nConfigComboId) == id)
            return true;
    return false;
}

} // namespace

// What ApplySelection's steps leave for the follow-ups.
struct CKAPComboBox::Outcome {
    // The choice was written to the model or project settings; FinishSelection then applies the
    // control's modifications or marks the plant data changed.
    bool stored = false;
    // Posts WM_STOREVALUE with the box's id to the parent.
    bool notify = false;
    bool reevaluate = false;
    // Posts WM_REBUILDSCREEN to the parent, or to the active form view when the parent is one.
    bool rebuild = false;
    // Shows the stored value again even though a store happened.
    bool redisplay = false;
    bool refreshScreen = false;
    // Set after a delete: when no component of the command stays active, the dialog holding the
    // box is closed.
    bool goneCheck = false;
    // The copy's creation runs last in FinishSelection, after the other follow-ups.
    bool copyPending = false;
    bool reloadGrids = false;
    // 0 for none, otherwise the assignment of PolygonAssignmentFor; set while a POLYGON is created
    // for a floor, space or wall.
    int16_t polygonMode = 0;
};

IMPLEMENT_DYNAMIC(CKAPComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CKAPComboBox, KapValueMessages<CComboBox>)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_ISDROPPEDDOWN, OnIsDroppedDown)
ON_MESSAGE(WM_REFLECTCOMMAND, OnChildNotify)
END_MESSAGE_MAP()

// Creation

BOOL CKAPComboBox::CreateFromItem(CWnd* parent, const CPXControl& record, int16_t yOffset, int16_t deleteFlag,
                                  int16_t scaleFlag, int16_t stretchFlag, int16_t parentWidth,
                                  int16_t parentHeight, float xFactor, float yFactor, float widthFactor,
                                  float heightFactor)
{
    // The window class must exist before CWnd::Create names "kapcombobox"; on failure nothing is
    // created.
    if (!RegisterKapComboBoxClass())
        return FALSE;
    m_binding = RecordBinding(record, deleteFlag, scaleFlag, stretchFlag);
    DefaultPrompt(m_binding);
    // The record's precision word is used as the item height in design units; InitControl turns it
    // into pixels.
    m_nItemHeight = record.m_nPrecision;
    m_nParentWidth = parentWidth;
    CRect place;
    // When any factor is not exactly 1, the record's design coordinates are multiplied directly,
    // with no y offset and no edge-relative rules, and each product is truncated. For example, x
    // 10 with factor 1.5 gives left 15, and width 40 with factor 2 then gives right 95.
    if (xFactor != 1 || yFactor != 1 || widthFactor != 1 || heightFactor != 1) {
        int left = static_cast<int>(record.m_nX * xFactor);
        int top = static_cast<int>(record.m_nY * yFactor);
        place.SetRect(left, top, left + static_cast<int>(record.m_nWidth * widthFactor),
                      top + static_cast<int>(record.m_nHeight * heightFactor));
    } else {
        place = PlacedRecordRect(record, yOffset, scaleFlag, stretchFlag, parentWidth, parentHeight);
    }
    // Without CBS_SORT, entries keep the order they were added, so action entries added first stay
    // at the top. CBS_DROPDOWNLIST allows no typed text.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
    if (!CWnd::Create("kapcombobox", "", style, place, parent, record.m_nID))
        return FALSE;
    // Must follow creation, since it reads the real window rectangle.
    KeepHomePlace();
    // Item heights are stretched vertically only when the record stretches. Records always pass
    // fill flag 1, so the action entries are worked out.
    InitControl(stretchFlag, stretchFlag ? ScreenSizeFactorY : 1.0f, style, record.m_nID, 1);
    return TRUE;
}

BOOL CKAPComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType,
                          int16_t dataType, int32_t fontFlags, int16_t itemHeight, const char* prompt,
                          int16_t command, int16_t keyword, int16_t elementCount, int16_t symbolType,
                          int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag, int16_t parentWidth,
                          int16_t element, int16_t helpId, int16_t statusId, int16_t fillFlag,
                          int16_t requiredEntry)
{
    // ValueBinding takes no control type, so it is set afterwards.
    BindingRecord binding =
        ValueBinding(command, keyword, dataType, symbolType, elementCount, element, fontFlags, prompt, helpId,
                     statusId, deleteFlag, scaleFlag, stretchFlag);
    binding.controlType = controlType;
    return Create(style, rect, parent, id, binding, itemHeight, parentWidth, fillFlag, requiredEntry);
}

BOOL CKAPComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const BindingRecord& binding,
                          int16_t itemHeight, int16_t parentWidth, int16_t fillFlag, int16_t requiredEntry)
{
    if (!RegisterKapComboBoxClass())
        return FALSE;
    m_binding = binding;
    // A help id of 0 falls back to the control id.
    if (!m_binding.helpId)
        m_binding.helpId = static_cast<int16_t>(id);
    m_nItemHeight = itemHeight;
    m_nParentWidth = parentWidth;
    // Set before InitControl, which reads it to decide whether "- undefined -" is offered.
    m_bRequiredEntry = requiredEntry;
    DefaultPrompt(m_binding);
    DWORD windowStyle =
        style | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
    int16_t stretchFlag = binding.stretchFlag;
    if (!CWnd::Create("kapcombobox", "", windowStyle, PlacedRect(rect, binding.scaleFlag, stretchFlag),
                      parent, id))
        return FALSE;
    KeepHomePlace();
    // Unlike CreateFromItem, the caller's fillFlag decides whether action entries are looked for.
    InitControl(stretchFlag, stretchFlag ? ScreenSizeFactorY : 1.0f, windowStyle, id, fillFlag);
    return TRUE;
}

void CKAPComboBox::KeepHomePlace()
{
    // The place in the parent's client coordinates becomes the home place that WidenDropDown and
    // CloseUp return to. Top and height are never changed by widening.
    CRect place;
    GetWindowRect(&place);
    // Without a parent the rectangle stays in screen coordinates.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&place);
    m_nHomeLeft = m_nLeft = static_cast<int16_t>(place.left);
    m_nHomeWidth = m_nWidth = static_cast<int16_t>(place.Width());
    m_nTop = static_cast<int16_t>(place.top);
    m_nHeight = static_cast<int16_t>(place.Height());
}

void CKAPComboBox::InitControl(int16_t stretchFlag, float verticalFactor, DWORD style, UINT id,
                               int16_t fillFlag)
{
    BindingRecord& b = m_binding;
    // A project setting starts with value status 100, and any other binding starts with 0 until a
    // read sets it.
    b.valueStatus = b.command == 0 ? 100 : 0;
    if (CFont* font = GetStyleFont(static_cast<int16_t>(b.fontFlags), 0, stretchFlag))
        SetFont(*font, FALSE);
    if (!b.enabled)
        EnableWindow(FALSE);
    // Design height times the factor, truncated, then scaled: 12 at factor 1.25 gives ScaleY(15).
    m_nItemPixelHeight = static_cast<int16_t>(ScaleY(static_cast<int>(m_nItemHeight * verticalFactor)));
    // An index of -1 sets the height of the selection field, not of the list items.
    SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), m_nItemPixelHeight);
    // All action flags are cleared here; only the branch below sets them again.
    m_bWideningOn = 1;
    m_bWidened = 0;
    m_bUndefinedAllowed = 0;
    m_lCreateCommand = 0;
    m_lLibraryCommand = 0;
    m_bLinkable = 0;
    m_bLibrarySaveAllowed = 0;
    // Action entries are never offered without a fill flag, for a project setting, or for an
    // unbound command.
    if (fillFlag && b.command != 0 && b.command != UnboundCommand) {
        bool ofVocabulary = IsCommandOfVocabulary(b.command);
        // A name box can offer copying, linking and saving to the library, each answered by the
        // vocabulary and the project.
        if (ofVocabulary && b.keyword == ComponentNameKeyword) {
            m_lCreateCommand = VYNCANCREATEANOTHER(b.command);
            m_bLinkable = ISVYNCOMPONENTLINKABLE(b.command, -1);
            m_bLibrarySaveAllowed = ProjectUserLibraryExists();
        } else if (ofVocabulary && b.keyword == ComponentListKeyword) {
            m_lCreateCommand = VYNCANCREATEANOTHER(b.command);
            if (m_lCreateCommand > 0 && PXGETNUMLIBCATEGORIES(static_cast<int16_t>(b.command)) > 0)
                m_lLibraryCommand = m_lCreateCommand;
        } else {
            // "- undefined -" is offered only when an entry is not required, the command is valid,
            // and its default is not the required value.
            if (!m_bRequiredEntry && ISVALIDVYNCOMMAND(b.command) &&
                !VYNDEFAULTEQUALSREQUIRED(b.command, b.keyword, b.arrayElement, -1, 0, 0))
                m_bUndefinedAllowed = 1;
            // A keyword whose values are components of another command offers creating one of that
            // command. Here the library entry uses the type itself, unlike the list branch, which
            // reuses the create command.
            int32_t type = GETVYNCOMMANDFROMSYMBOLTYPE(b.symbolType);
            if (type > 0 && type != b.command) {
                m_lCreateCommand = VYNCANCREATEANOTHER(type);
                if (m_lCreateCommand > 0 && PXGETNUMLIBCATEGORIES(static_cast<int16_t>(type)) > 0)
                    m_lLibraryCommand = type;
            }
        }
    }
    // Without tracked edits nothing is created here, but for a SPACE's
    // POLYGON.
    if (m_lCreateCommand > 0 && !EditTrackingIsOn() && PolygonAssignmentFor(b.command, b.keyword) != 2)
        m_lCreateCommand = 0;
    // Coded boxes are filled and shown by their parent, except 31515 and 31941. A box created
    // hidden is neither filled nor shown here.
    bool codedDialogId = IsCodedDialogId(id) && id != 31515 && id != 31941;
    if ((style & WS_VISIBLE) && !codedDialogId) {
        FillList();
        OnRefreshValue();
    }
}

void CKAPComboBox::PostNcDestroy()
{
    // Runs the base first, then deletes the object when the binding asks for it or the window came
    // from a template. Such objects must be heap-allocated.
    CComboBox::PostNcDestroy();
    if (m_binding.deleteFlag || m_nTemplateDeleteFlag)
        delete this;
}

// The list

int CKAPComboBox::AddEntry(const char* text, int32_t data)
{
    // AddString gives a negative index on failure; the data is set only for a valid index. A
    // failed index passed to SetCurSel clears the selection.
    int index = AddString(text);
    if (index >= 0)
        SetItemData(index, static_cast<DWORD>(data));
    return index;
}

void CKAPComboBox::FillList()
{
    // Emptied first, so an unbound box or an invalid command ends with an empty list.
    ResetContent();
    const BindingRecord& b = m_binding;
    if (b.command == UnboundCommand || b.keyword == UnboundCommand)
        return;
    // Command 0 is tested before the keywords, so a project setting is never read as a component
    // name or list.
    if (b.command == 0)
        FillProjectSetting();
    else if (b.keyword == ComponentNameKeyword)
        FillComponentName();
    else if (b.keyword == ComponentListKeyword)
        FillComponentList();
    else if (ISVALIDVYNCOMMAND(b.command))
        FillSymbols();
}

void CKAPComboBox::FillProjectSetting()
{
    // Entries added here carry no item data; RefreshProjectSetting selects them by position. Coded
    // ids other than 31563 and 31515 stay empty.
    UINT id = GetDlgCtrlID();
    int16_t setting = m_binding.keyword;
    if (m_binding.controlType == ControlTypeMapCombo) {
        if (const CPXVLMapCombo* map = PXGETVLMAPCOMBO(setting))
            for (int i = 0; i < map->m_items.GetSize(); ++i)
                AddString(map->m_items.GetAt(i)->m_strLongLabel);
    } else if (id == 31563) {
        // Twelve fixed strings, so a stored index of 0 to 11 selects the string at 118 plus the
        // index.
        for (int16_t s = 118; s <= 129; ++s)
            AddString(PXGETSTRING(s));
    } else if (!IsCodedDialogId(id)) {
        if (const CPXVLCombo* codes = PXGETVLCOMBO(setting))
            for (int i = 0; i < codes->m_items.GetSize(); ++i)
                AddString(codes->m_items[i]);
    } else if (id == 31515) {
        // The first library is the program's own; the list offers the rest
        // by the file names a project keeps of its user library.
        for (int16_t i = 1; i < PXGETNUMBEROFLIBRARIES(); ++i)
            if (const CVYNLibrary* library = PXGETLIBRARY(i, 0)) {
                // Each file name is shown in capitals.
                CString fileName = library->m_strFileName;
                fileName.MakeUpper();
                AddString(fileName);
            }
    }
}

void CKAPComboBox::FillComponentName()
{
    const BindingRecord& b = m_binding;
    // Worked out once: renaming and editing the link are offered only for a user component.
    BOOL user = ISVYNUSERSYMBOL(b.command, b.reference, 0, -1, -1, -1, -1);
    // The active component comes first, with its reference as data. A missing or empty name leaves
    // only the action entries.
    if (const char* name = GetComponentName(b.command, b.reference); name && *name)
        AddEntry(name, GETACTIVEVYNREFERENCE(b.command));
    if (user)
        AddEntry("- rename -", ComboRename);
    // Offered only when a create command is stored and the vocabulary still allows another of it.
    if (m_lCreateCommand > 0 && VYNCANCREATEANOTHER(m_lCreateCommand) > 0)
        AddEntry("- create a copy -", ComboCopy);
    if (m_bLinkable && user)
        AddEntry("- edit/view link -", ComboEditLink);
    if (m_bLibrarySaveAllowed)
        AddEntry("- save to library -", ComboSaveToLibrary);
    // Deleting and checking are offered on every name box, after the other entries.
    AddEntry("- delete -", ComboDelete);
    AddEntry("- check for errors -", ComboCheck);
}

void CKAPComboBox::FillActionEntries()
{
    // Shared by list and symbol boxes, so their action entries come before any component or
    // symbol.
    if (m_lCreateCommand > 0 && VYNCANCREATEANOTHER(m_lCreateCommand) > 0)
        AddEntry("- create -", ComboCreate);
    if (m_lLibraryCommand > 0 && VYNCANCREATEANOTHER(m_lLibraryCommand) > 0)
        AddEntry("- library -", ComboLibrary);
}

namespace {

// Whether the component tree holds the command's components (command list
// 1 names the tree's commands).
bool IsTreeCommand(int32_t command)
{
    // A missing command list means no command is in the tree.
    const CIntArray* commands = PXGETVYNCOMLIST(1);
    for (int i = 0; commands && i < commands->GetSize(); ++i)
        if (commands->GetAt(i) == command)
            return true;
    return false;
}

} // namespace

void CKAPComboBox::FillComponentList()
{
    FillActionEntries();
    const int32_t command = m_binding.command;
    if (!IsTreeCommand(command)) {
        // A command outside the tree (POLYGON): its components by their
        // names, the symbols of its own type.
        auto symbolType = static_cast<int16_t>(GETSYMBOLTYPEFROMVYNCOMMAND(command));
        // Symbols with no component reference (0 or below) are left out.
        ForEachShownSymbol(symbolType, 0, 0, 0, [this, command](const CString& name, int32_t symbol) {
            int32_t reference = GETVYNREFIDXFROMCOMSYMIDXS(command, symbol);
            if (reference > 0)
                AddEntry(name, reference);
        });
        return;
    }
    // The query key is command list 1 followed by the command; nodes are asked for by position
    // from 0 to count - 1.
    const LONG commands[] = {1, command};
    SHORT count = GETNUMVYNOBJECTSINLIST(commands);
    for (SHORT n = 0; n < count; ++n) {
        const CVYNTreeNode* node = GETNTHVYNOBJECTINLIST(n, commands);
        // A position with no node is skipped.
        if (!node)
            continue;
        int32_t reference = node->m_Reference;
        if (const char* name = GetComponentName(command, reference); name && *name)
            AddEntry(name, reference);
    }
}

void CKAPComboBox::FillSymbols()
{
    const BindingRecord& b = m_binding;
    // Symbols are gathered first and added last, so the order is undefined, then actions, then
    // symbols.
    std::vector<std::pair<CString, int32_t>> symbols;
    ForEachShownSymbol(b.symbolType, b.keyword, b.command, -1,
                       [&symbols](const CString& name, int32_t value) { symbols.emplace_back(name, value); });
    if (m_bUndefinedAllowed)
        AddEntry("- undefined -", ComboUndefined);
    FillActionEntries();
    for (const auto& [name, value] : symbols)
        AddEntry(name, value);
}

// The value

void CKAPComboBox::RefreshProjectSetting()
{
    UINT id = GetDlgCtrlID();
    const void* setting = CurrentProjectSetting(m_binding.keyword);
    int16_t index = 0;
    // Only index settings (data type 1), or the fixed list of 31563, are read as a 16-bit index;
    // memcpy copies the two bytes whatever their alignment. Otherwise the index stays 0.
    if (setting && (id == 31563 || m_binding.dataType == 1))
        std::memcpy(&index, setting, sizeof index);
    if (id == 31515) {
        // The project's own library, or none while it has none (or one the
        // list does not hold): choosing an entry is then always a change.
        CString userLibrary = CurrentProjectSettingText(m_binding.keyword);
        // FindStringExact gives -1 for a name the list lacks, which clears the selection just as
        // an empty name does.
        SetCurSel(userLibrary.IsEmpty() ? -1 : FindStringExact(-1, userLibrary));
    } else if (id == 31563) {
        SetCurSel(index);
    } else if (IsCodedDialogId(id)) {
        // The parent shows a coded box's value itself, told by the box's id.
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_REFRESHVALUE, id, 0);
    } else {
        // An index outside the list, or a setting that is not an index, selects the first entry:
        // stored index 5 in a list of three selects entry 0.
        SetCurSel(m_binding.dataType == 1 && index >= 0 && index < GetCount() ? index : 0);
    }
}

LRESULT CKAPComboBox::OnRefreshValue(WPARAM, LPARAM)
{
    BindingRecord& b = m_binding;
    if (b.command == 0) {
        RefreshProjectSetting();
    } else if (b.command != UnboundCommand && b.keyword != UnboundCommand && ISVALIDVYNCOMMAND(b.command)) {
        int16_t keyword = b.keyword;
        bool pseudo =
            keyword == ComponentListKeyword || keyword == ComponentNameKeyword || keyword == LinkageKeyword;
        // Only real keywords set m_bPredefined; a 1 makes ApplySelection refuse every choice.
        if (!pseudo)
            m_bPredefined = ISVYNUSERSYMBOL(b.command, b.reference, 0, -1, -1, -1, -1) ? 0 : 1;
        // Name boxes and symbol types below 100 are refilled on each refresh, so new components
        // appear; other lists keep their entries.
        if (keyword == ComponentNameKeyword || (keyword != LinkageKeyword && b.symbolType < 100))
            FillList();
        int32_t value = 0;
        bool read = true;
        if (keyword == ComponentListKeyword || keyword == ComponentNameKeyword) {
            // A reference of -1 stands for the command's active component.
            value = b.reference == -1 ? GETACTIVEVYNREFERENCE(b.command) : b.reference;
        } else if (keyword == LinkageKeyword) {
            value = VYNGETSETLINKAGE(b.command, -1, -1);
        } else if (b.arrayElement >= 0 || b.listElement >= 0 || b.elementCount < 2) {
            // Room for a text, which a symbol keyword never holds but may be
            // bound to by mistake.
            BYTE buffer[144] = {};
            b.valueStatus = VYNRETRIEVEDATA(b.command, keyword, buffer, b.reference, b.arrayElement,
                                            b.listElement, 0, -1, -1, -1, -1, 0, 2);
            // A status of 0 means nothing was read, and no entry is then selected by data.
            read = b.valueStatus != 0;
            // The first four bytes hold either a symbol index or the bits of a reserved float.
            std::memcpy(&value, buffer, sizeof value);
        }
        // Checked in this order: unused shows "n/a"; an asked-for required value with status 9 or
        // 10 clears the selection; a required value is passed to TESSAROADDVYNMOD. Only the last
        // branch clears "n/a".
        if (!m_bRequiredEntry && value == WordOf(qenvyn::ValueUnused)) {
            SetNotApplicable(1);
        } else if (AskingForRequiredValues() && (b.valueStatus == 9 || b.valueStatus == 10)) {
            SetCurSel(-1);
        } else if (!m_bRequiredEntry && value == WordOf(qenvyn::ValueRequired)) {
            TESSAROADDVYNMOD(b.command, keyword, b.arrayElement, -1, b.valueStatus, 0);
        } else {
            SetNotApplicable(0);
            // Entry 0 must be the undefined entry; it is chosen for status 0 or for any reserved
            // word.
            if (m_bUndefinedAllowed && GetCount() > 0 && GetItemData(0) == ComboUndefined &&
                (b.valueStatus == 0 || IsReservedWord(value)))
                SetCurSel(0);
            else if (m_bRequiredEntry && (b.valueStatus == 1 || b.valueStatus == 2))
                ;
            else if (read)
                SelectByItemData(value);
        }
    }
    // Refilling can reset the selection field's height, so it is set again on every refresh.
    SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), m_nItemPixelHeight);
    return 1;
}

void CKAPComboBox::SetNotApplicable(int16_t flag)
{
    int16_t before = m_binding.notApplicable;
    m_binding.notApplicable = flag ? 1 : 0;
    if (flag) {
        if (CFont* font = GetStyleFont(FontItalic, 0, 0))
            SetFont(*font, TRUE);
        // FindString matches by prefix, so an entry beginning with "n/a" is reused rather than
        // added twice.
        int index = FindString(-1, "n/a");
        if (index < 0)
            index = AddString("n/a");
        SetCurSel(index);
    } else {
        if (CFont* font = GetStyleFont(static_cast<int16_t>(m_binding.fontFlags), 0, 0))
            SetFont(*font, TRUE);
        int index = FindStringExact(-1, "n/a");
        if (index >= 0)
            DeleteString(static_cast<UINT>(index));
        // Re-enabled only when the binding allows it; the "n/a" branch never disables the box.
        if (m_binding.enabled)
            EnableWindow(TRUE);
    }
    // The parent is told only when the flag actually changes, with the new flag.
    if (before != m_binding.notApplicable)
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_REDRAWLABEL, GetDlgCtrlID(), m_binding.notApplicable);
}

int CKAPComboBox::FindItemData(int32_t data) const
{
    // A linear search that returns the first match, or -1.
    for (int i = 0, count = GetCount(); i < count; ++i)
        if (static_cast<int32_t>(GetItemData(i)) == data)
            return i;
    return -1;
}

int16_t CKAPComboBox::SelectByItemData(int32_t data)
{
    int index = FindItemData(data);
    if (index < 0)
        return 0;
    SetCurSel(index);
    return 1;
}

int16_t CKAPComboBox::FindAndSelectItemData(int32_t data)
{
    return SelectByItemData(data);
}

void CKAPComboBox::RemoveByItemData(int16_t data)
{
    // The 16-bit word is widened without its sign: data -2 looks for 65534.
    int index = FindItemData(static_cast<uint16_t>(data));
    if (index < 0)
        return;
    // The selection is cleared before its entry is removed.
    if (GetCurSel() == index)
        SetCurSel(-1);
    DeleteString(static_cast<UINT>(index));
}

void CKAPComboBox::ResetActions()
{
    // Recomputes the name-box actions from the bound command, without the edit-tracking limit of
    // InitControl, then refills the list and shows the value again.
    m_lCreateCommand = VYNCANCREATEANOTHER(m_binding.command);
    m_bLinkable = ISVYNCOMPONENTLINKABLE(m_binding.command, -1);
    m_bLibrarySaveAllowed = ProjectUserLibraryExists();
    FillList();
    OnRefreshValue();
    ResetDBNavBarSelections();
}

// The choice

LRESULT CKAPComboBox::ApplySelection(WPARAM, LPARAM)
{
    // Nothing is applied while the list is open; closing with Enter applies it.
    if (GetDroppedState())
        return 1;
    BindingRecord& b = m_binding;
    // A refused choice is undone by showing the stored value again.
    if (b.notApplicable || m_bPredefined) {
        MessageBeep(0);
        OnRefreshValue();
        return 1;
    }
    UINT id = GetDlgCtrlID();
    CWnd* parent = GetParent();
    // Any call below may run a dialog or rebuild the screen and destroy this box; every step after
    // one checks held.
    CWndProtector held(this);
    // The parent may veto a component change by answering 0, and the box then shows the stored
    // choice again.
    if (b.keyword == ComponentListKeyword && b.command != 0 && parent &&
        !parent->SendMessage(WM_QUERYSELCHANGE, id, 0)) {
        if (!held.Gone())
            OnRefreshValue();
        return 1;
    }
    if (held.Gone())
        return 1;
    int selected = GetCurSel();
    // With no selection the data is 0, which no Apply step takes as an action or a reference.
    int32_t data = selected >= 0 ? static_cast<int32_t>(GetItemData(selected)) : 0;
    Outcome outcome;
    if (b.command == 0) {
        ApplyProjectSetting(outcome);
    } else if (b.command == UnboundCommand && b.keyword == 1) {
        if (data == ComboLibrary) {
            int32_t type = VYNCANCREATEANOTHER(m_lLibraryCommand);
            if (type > 0 && CreateComponentFromLibraryFor(type, GetOwnerDialog(parent), 0, 0)) {
                if (held.Gone())
                    return 1;
                int index =
                    AddEntry(GetComponentName(type, -1), VYNCOMREFTOSYMBOLINDEX(type, -1, 0, -1, -1, -1, -1));
                SetCurSel(index);
            }
            if (held.Gone())
                return 1;
        }
    } else if (b.keyword == LinkageKeyword) {
    } else if (b.keyword == ComponentNameKeyword) {
        ApplyComponentNameAction(data, outcome);
    } else if (b.keyword == ComponentListKeyword) {
        ApplyComponentChoice(data, outcome);
    } else if (!ISVALIDVYNCOMMAND(b.command)) {
        // A box whose command is not valid only notifies its parent, and only for coded ids.
        outcome.notify = IsCodedDialogId(id);
    } else {
        ApplyKeywordValue(data, outcome);
    }
    if (held.Gone())
        return 1; // the screen was rebuilt under the box; what it stored stays stored
    FinishSelection(outcome);
    return 1;
}

void CKAPComboBox::ApplyProjectSetting(Outcome& outcome)
{
    UINT id = GetDlgCtrlID();
    int selected = GetCurSel();
    // No selection is stored as index -1.
    auto index = static_cast<int16_t>(selected);
    if (id == 31515) {
        CString name;
        if (selected >= 0)
            GetLBText(selected, name);
        // With nothing selected the name is empty.
        SetProjectUserLibrary(name);
    } else if (id == 31563) {
        // Index 31563 is stored and the parent is notified, with no entry in the modification
        // list.
        SetCurrentProjectSetting(&index, m_binding.keyword);
        outcome.notify = true;
    } else if (IsCodedDialogId(id)) {
        outcome.notify = true;
    } else if (m_binding.dataType == 1 && ChoosesAGridsConfiguration(GetParent(), id)) {
        // Only what the grid shows changes: no edit of the model, nothing
        // for the modification list.
        SetCurrentProjectSetting(&index, m_binding.keyword);
        outcome.reloadGrids = true;
    } else if (m_binding.dataType == 1 && SetCurrentProjectSetting(&index, m_binding.keyword)) {
        TESSAROADDVYNMOD(0, m_binding.keyword, 0, 0, 0, 1);
        outcome.stored = true;
    }
}

void CKAPComboBox::ApplyComponentNameAction(int32_t data, Outcome& outcome)
{
    int16_t command = m_binding.command;
    bool codedId = IsCodedDialogId(GetDlgCtrlID());
    CWndProtector held(this);
    switch (data) {
    case ComboRename:
        // Only after OK and with the box still alive are the actions rebuilt, the lookup caches
        // reset and the screen refreshed.
        if (RunRenameLinkDialog(0, command, GetParent()) == IDOK && !held.Gone()) {
            ResetActions();
            outcome.notify = codedId;
            ResetLookupCaches(0);
            outcome.refreshScreen = true;
        }
        break;
    case ComboCopy:
        // The create command becomes the type the vocabulary names; the copy itself is made in
        // FinishSelection.
        m_lCreateCommand = VYNCANCREATEANOTHER(m_lCreateCommand);
        outcome.copyPending = m_lCreateCommand > 0;
        break;
    case ComboEditLink:
        if (RunRenameLinkDialog(1, command, GetParent()) == IDOK)
            outcome.refreshScreen = true;
        break;
    case ComboSaveToLibrary:
        SaveComponentToLibraryFor(command);
        break;
    case ComboDelete:
        if (RunDeleteDialog(command, GetParent()) == IDOK)
            outcome.notify = codedId;
        // Set even when the delete dialog is cancelled; FinishSelection decides whether the dialog
        // closes.
        outcome.reevaluate = true;
        outcome.goneCheck = true;
        break;
    case ComboCheck:
        CheckActiveComponent(command);
        break;
    default:
        break;
    }
}

void CKAPComboBox::ApplyComponentChoice(int32_t data, Outcome& outcome)
{
    UINT id = GetDlgCtrlID();
    CWndProtector held(this);
    if (data == ComboCreate || data == ComboLibrary) {
        bool create = data == ComboCreate;
        // The type made is what the vocabulary names for the stored create or library command.
        int32_t type = VYNCANCREATEANOTHER(create ? m_lCreateCommand : m_lLibraryCommand);
        CWnd* owner = GetOwnerDialog(GetParent());
        int16_t made = 0;
        if (create && type > 0)
            made = CreateComponentsFor(type, owner, 1, 0);
        else if (!create)
            made = CreateComponentFromLibraryFor(type, owner, 1, 0);
        // When the box is gone, nothing is selected or notified.
        if (held.Gone())
            return;
        if (made) {
            int32_t reference = GETACTIVEVYNREFERENCE(type);
            // The new component is active, so its active reference is both its entry's data and
            // the selection.
            SetCurSel(AddEntry(GetComponentName(type, reference), reference));
            outcome.reevaluate = outcome.redisplay = outcome.rebuild = true;
        }
    } else if (data > 0) {
        // Any other positive data is a component reference, made the active one.
        SETACTIVEVYNREFERENCE(data, 0, 1);
        outcome.reevaluate = outcome.rebuild = true;
    }
    // Coded ids notify even when nothing changed.
    if (IsCodedDialogId(id))
        outcome.notify = true;
}

void CKAPComboBox::ApplyKeywordValue(int32_t data, Outcome& outcome)
{
    // A copy: a creation may rebuild the screen and take this box with it,
    // and the choice is stored all the same.
    const BindingRecord b = m_binding;
    int32_t value = data;
    // Kind 5 for a chosen value and 0 for undefined, passed on to VYNSETDATA.
    int16_t kind = 5;
    CWnd* parent = GetParent();
    CWnd* owner = GetOwnerDialog(parent);
    CWndProtector held(this);
    CWndProtector ownerHeld(owner);
    if (data == ComboUndefined) {
        // Choosing "undefined" stores the reserved required value.
        value = WordOf(qenvyn::ValueRequired);
        kind = 0;
    } else if (data == ComboCreate || data == ComboLibrary) {
        bool create = data == ComboCreate;
        int32_t type = create ? m_lCreateCommand : m_lLibraryCommand;
        // Creating a POLYGON for a floor, space or wall sets the global assign mode and saves the
        // diagram settings. FinishSelection restores them even when nothing is made.
        if (create && FloorPlanIndexTable[FloorPlanPolygon] > 0 &&
            type == FloorPlanIndexTable[FloorPlanPolygon]) {
            outcome.polygonMode = PolygonAssignmentFor(b.command, b.keyword);
            if (outcome.polygonMode) {
                PolygonAssignMode = outcome.polygonMode;
                SavePolygonDiagramSettings();
            }
        }
        type = VYNCANCREATEANOTHER(type);
        // For data type 10 the library component gets the active component of the bound command as
        // its parent.
        int32_t parentReference = b.dataType == 10 ? GETACTIVEVYNREFERENCE(b.command) : 0;
        int16_t made = 0;
        if (create && type > 0)
            made = CreateComponentsFor(type, owner, 0, 0);
        else if (!create)
            made = CreateComponentFromLibraryFor(type, owner, 0, parentReference);
        // When nothing was made, nothing is stored, and FinishSelection shows the old value again.
        if (!made)
            return;
        // The value stored is the symbol index of the newly active component.
        value = VYNCOMREFTOSYMBOLINDEX(type, -1, 0, -1, -1, -1, -1);
        // The entry is added only while the box lives, but the value is stored either way.
        if (!held.Gone())
            AddEntry(GetComponentName(type, -1), value);
        outcome.redisplay = outcome.notify = true;
    }
    if (ownerHeld.Gone())
        owner = nullptr;
    // A change of the component's type must be confirmed; a refusal stores nothing, and the old
    // value is shown again.
    if (b.keyword == VYNGETTYPECOMMANDKEYWORDIDX(b.command) &&
        !ConfirmActiveTypeChange(b.command, value, owner))
        return;
    SHORT status = 0;
    {
        WaitCursor wait;
        status = VYNSETDATA(b.command, b.keyword, &value, -1, 0, 0, EditTrackingIsOn(), BindingElement(b), 0,
                            kind, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    // CommitControlStore decides from the status whether the store took, and gets no owner once
    // the owner is destroyed.
    if (CommitControlStore(status, b.keyword, ownerHeld.Gone() ? nullptr : owner)) {
        outcome.stored = true;
        if (!held.Gone())
            m_binding.valueStatus = GETVYNDATATYPE(b.command, b.keyword, b.arrayElement, -1, 0);
    }
}

BOOL CKAPComboBox::FinishSelection(const Outcome& outcome)
{
    const BindingRecord& b = m_binding;
    UINT id = GetDlgCtrlID();
    CWndProtector held(this);
    if (outcome.stored) {
        // The document sees a change of the model by itself, and marks a
        // stored project setting the project file keeps.
        if (GetParent() && EditTrackingIsOn())
            ApplyControlModifications(this, GetParent());
        else if (PXISINVYNCOMKEYLIST(67, b.command, b.keyword))
            TheCoreState.PlantDataChanged = 1;
        if (held.Gone())
            return FALSE;
    }
    // Without a store the box shows the stored value again, undoing a refused or failed choice;
    // linkage boxes are left as they are.
    bool redisplay = outcome.redisplay || (!outcome.stored && b.keyword != LinkageKeyword);
    if (outcome.polygonMode) {
        // With edit tracking, a space's polygon first resets its placement, then is shifted and
        // rotated; the assign mode is always cleared afterwards.
        if (outcome.polygonMode == 2 && EditTrackingIsOn())
            ResetSpacePlacement(AfxGetMainWnd(), this, -1);
        if (held.Gone())
            return FALSE;
        if (outcome.polygonMode == 2 && GetParent())
            ShiftAndRotatePoly(AfxGetMainWnd(), this, -1, -1);
        PolygonAssignMode = 0;
        RestorePolygonDiagramSettings();
        if (held.Gone())
            return FALSE;
    }
    // Read again, since the calls above may have changed or destroyed things.
    CWnd* parent = GetParent();
    if (outcome.reevaluate && parent)
        parent->PostMessage(WM_REEVALUATE);
    if (outcome.rebuild && parent) {
        SkipLocateRebuild = 0;
        // Under a form view the rebuild goes to the main frame's active view, and only when that
        // view is a form view.
        if (!parent->IsKindOf(RUNTIME_CLASS(CPanorixFormView))) {
            parent->PostMessage(WM_REBUILDSCREEN);
        } else if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) {
            CView* view = frame->GetActiveView();
            if (view && view->IsKindOf(RUNTIME_CLASS(CPanorixFormView)))
                view->PostMessage(WM_REBUILDSCREEN);
        }
    }
    if (redisplay)
        OnRefreshValue();
    if (outcome.reloadGrids && parent)
        parent->PostMessage(WM_RELOADGRIDS, 1, 0);
    if (outcome.notify && parent)
        parent->PostMessage(WM_STOREVALUE, id, 0);
    // The copy runs after everything else. A coded parent is notified a second time if its window
    // still exists, and the screen checks below are skipped.
    if (outcome.copyPending && parent) {
        CreateComponentsFor(m_lCreateCommand, GetOwnerDialog(parent), 1, 2);
        if (IsCodedDialogId(id) && ::IsWindow(parent->GetSafeHwnd()))
            parent->PostMessage(WM_STOREVALUE, id, 0);
        return !held.Gone();
    }
    if ((outcome.refreshScreen || outcome.goneCheck) && parent) {
        // On a form view, a refresh or delete rebuilds the whole module.
        if (parent->IsKindOf(RUNTIME_CLASS(CPanorixFormView))) {
            RebuildCurrentModule();
        } else if (outcome.goneCheck && GETACTIVEVYNREFERENCE(b.command) <= 0) {
            // The last component of the type is gone: its dialog closes.
            if (auto* dialog = dynamic_cast<CKAPDlg*>(parent))
                dialog->OnOK();
            else if (auto* sheet = dynamic_cast<CKAPTabDlg*>(parent))
                sheet->SendMessage(WM_COMMAND, IDOK, 0);
            else if (auto* page = dynamic_cast<CKAPTabDlgPage*>(parent); page && page->GetParent())
                page->GetParent()->SendMessage(WM_COMMAND, IDOK, 0);
        } else {
            // In a dialog whose component still exists, the box's actions are reset and the screen
            // is rebuilt at once with SendMessage.
            ResetActions();
            if (held.Gone())
                return FALSE;
            parent->SendMessage(WM_REBUILDSCREEN);
        }
    }
    return !held.Gone();
}

// Widening

void CKAPComboBox::WidenDropDown()
{
    // Each widening starts from the home place, so repeated drops never grow the box twice.
    m_nLeft = m_nHomeLeft;
    m_nWidth = m_nHomeWidth;
    // For example, with the widest entry at 180, ScaleX(25) at 25 and a home width of 150, the box
    // widens to 205.
    auto needed = static_cast<int16_t>(ScaleX(25) + GetWidestItemWidth());
    if (m_nWidth >= needed)
        return;
    m_nWidth = needed;
    // A parent width of 0 or below sets no limit. With parent 300 and left 120, 120 + 205 exceeds
    // 300, so left becomes 300 - 205 - 3 = 92.
    if (m_nParentWidth > 0 && m_nParentWidth < m_nLeft + needed) {
        m_nLeft = static_cast<int16_t>(m_nParentWidth - needed - 3);
        // When the wanted width leaves under 3 pixels of margin, the box spans the parent with 3
        // pixels each side: for 297, left 3 and width 294.
        if (m_nLeft < 3) {
            m_nLeft = 3;
            m_nWidth = static_cast<int16_t>(m_nParentWidth - 6);
        }
    }
    m_bWidened = 1;
    // Moved without repainting, as the list is just opening.
    MoveWindow(m_nLeft, m_nTop, m_nWidth, m_nHeight, FALSE);
}

void CKAPComboBox::CloseUp()
{
    // Moved back, with a repaint, only when the box was widened or shifted.
    if (m_nWidth != m_nHomeWidth || m_nLeft != m_nHomeLeft) {
        m_bWidened = 0;
        m_nLeft = m_nHomeLeft;
        m_nWidth = m_nHomeWidth;
        MoveWindow(m_nLeft, m_nTop, m_nWidth, m_nHeight, TRUE);
    }
    m_bWidened = 0;
    // Closing the list may reset the selection field's height, so it is set again.
    SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), m_nItemPixelHeight);
}

LRESULT CKAPComboBox::OnChildNotify(WPARAM, LPARAM lParam)
{
    // The notification code is read from the high word of lParam.
    int code = static_cast<short>(HIWORD(lParam));
    if (code == static_cast<int>(CBN_DROPDOWN) && m_bWideningOn)
        WidenDropDown();
    else if (code == static_cast<int>(CBN_CLOSEUP))
        CloseUp();
    return 0;
}

LRESULT CKAPComboBox::OnIsDroppedDown(WPARAM, LPARAM)
{
    // Nonzero while the box is widened, which is not always the same as the list being open.
    return m_bWidened;
}

// Keys, focus and the quick menu

UINT CKAPComboBox::OnGetDlgCode()
{
    // In a dialog a closed drop-down list leaves Enter and Escape to the
    // dialog, as the system's lists do: they press its default button and
    // Cancel. Dropped, or on a screen, the box takes every key: Enter drops
    // and closes it, Tab moves on with the next edit's text selected.
    const auto* message = reinterpret_cast<const MSG*>(AfxGetCurrentMessage()->lParam);
    // The lParam of WM_GETDLGCODE points to the message being checked, or is null.
    bool dialogKey = message && message->message == WM_KEYDOWN &&
                     (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE);
    // The low two style bits give the box kind; Default() gives the system list's own answer.
    if (dialogKey && (GetStyle() & 0x3) == CBS_DROPDOWNLIST && !GetDroppedState() &&
        dynamic_cast<CDialog*>(GetParent()))
        return static_cast<UINT>(Default());
    return DLGC_WANTALLKEYS;
}

void CKAPComboBox::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN) {
        // Enter opens a closed list, and on a second press closes it and applies the choice.
        if (!GetDroppedState()) {
            ShowDropDown(TRUE);
        } else {
            CWndProtector held(this);
            ShowDropDown(FALSE);
            if (!held.Gone())
                ApplySelection();
        }
        return;
    }
    if (key == VK_TAB) {
        // GetKeyState is negative while Shift is held, which moves backwards.
        TabToNextControl(GetKeyState(VK_SHIFT) < 0);
        return;
    }
    Default();
}

void CKAPComboBox::TabToNextControl(bool previous)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // The tab order wraps at the ends; with no other tab stop nothing changes.
    HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), GetSafeHwnd(), previous);
    if (!next)
        return;
    ::SetFocus(next);
    // An edit comes with its whole text selected.
    if (auto* edit = dynamic_cast<CKAPEdit*>(CWnd::FromHandlePermanent(next)))
        edit->SetSel(0, -1);
}

void CKAPComboBox::OnSysKeyDown(UINT key, UINT, UINT)
{
    // WM_SYSKEYDOWN brings F1 when Alt is held, so Alt+F1 opens the quick menu.
    if (key == VK_F1) {
        ShowQuickMenu();
        return;
    }
    Default();
}

void CKAPComboBox::OnRButtonDown(UINT, CPoint)
{
    // The focus comes first, so the focus is announced before the menu acts on this box.
    SetFocus();
    ShowQuickMenu();
}

WORD CKAPComboBox::QuickMenuMask()
{
    const BindingRecord& b = m_binding;
    // Bits 0x10 and 0x20 are always set and each condition adds its own: a vocabulary keyword that
    // cannot be reset, has a non-curve-fit symbol type and does not get 0x01 gives 0x2B6.
    WORD mask = 0x30;
    if (IsCommandOfVocabulary(b.command) && b.keyword != UnboundCommand)
        mask |= 0x02 | 0x80;
    bool pseudo =
        b.keyword == ComponentListKeyword || b.keyword == ComponentNameKeyword || b.keyword == LinkageKeyword;
    if (!pseudo)
        mask |= 0x204;
    if (CanResetToDefault(b.command, b.keyword, BindingElement(b), b.valueStatus, -1,
                          b.listElement >= 0 ? 1 : 0))
        mask |= 0x08;
    if (b.symbolType > 0 && FloorPlanIndexTable[FloorPlanCurveFit] > 0 &&
        b.symbolType == GETSYMBOLTYPEFROMVYNCOMMAND(FloorPlanIndexTable[FloorPlanCurveFit]))
        mask |= 0x40;
    if (IsVynBinding(b.command, b.keyword) && !b.notApplicable &&
        !IsListDataType(KVTGETKEYWORDTYPE(b.keyword)))
        mask |= 0x01;
    return mask;
}

void CKAPComboBox::ShowQuickMenu()
{
    ShowControlQuickMenu(this, QuickMenuMask(), 0);
}

void CKAPComboBox::OnSetFocus(CWnd*)
{
    // Announced before the system's own focus handling runs.
    AnnounceFocus(this, m_binding);
    Default();
}

void CKAPComboBox::OnKillFocus(CWnd*)
{
    ClearControlStatus();
    Default();
}

LRESULT CKAPComboBox::OnStoreValue(WPARAM, LPARAM)
{
    // A store asked for by the parent applies the current selection as if the user had just chosen
    // it.
    return ApplySelection();
}

LRESULT CKAPComboBox::OnGetValueStatus(WPARAM, LPARAM)
{
    return ControlValueStatus(m_binding);
}

LRESULT KapComboBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window made from a dialog template gets its object on its first message; later messages go
    // to the system combo box procedure.
    return AttachTemplateWindow<CKAPComboBox>(window, message, wParam, lParam, KapComboBoxSystemProc);
}
