/*
 * Shows the open project's component hierarchy as a row of drop-down lists, root first: the
 * current module's active component and its parents, and for parentless plant components also the
 * active circulation loop. Each list has its type's icon before it, and the module state's create
 * buttons follow the row. Create makes the buttons and slot boxes. Every paint rebuilds the row
 * through UpdateRow (BuildChain, then FillSlot per slot, then PlaceCreateButtons) before it draws
 * the icons and the label. Type commands are looked up by name on first need and kept. Choosing an
 * entry activates that component and navigates to its module, or runs the create or library
 * command.
 */
#include "screens/navbars.h"

#include "base/drawing.h"
#include "base/messages.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <algorithm>
#include <new>

namespace {

// The component types of the row, in table order, with their icons (image
// and mask bitmaps) and the module state that shows a component of each.
// SPACE's state is BLDG_ZON's (13) when that module is current.
struct TypeEntry {
    const char* name;
    UINT image;
    UINT mask;
    // This is 0 for the two trombe walls, so choosing one of those only makes it active, since
    // OnComponentSelected navigates only for a nonzero state.
    int16_t moduleState;
};

// Positions here are the TypeIndex values and the slots of m_typeCommands, so reordering this
// table means renumbering TypeIndex. Some entries share an icon, such as SPACE and ZONE (181,
// 191).
constexpr TypeEntry Types[CVLDBNavBar::TypeCount] = {
    {"FLOOR", 180, 190, 6},
    {"SPACE", 181, 191, 5},
    {"EXTERIOR-WALL", 182, 192, 7},
    {"ROOF", 186, 196, 7},
    {"INTERIOR-WALL", 183, 193, 10},
    {"UNDERGROUND-WALL", 184, 194, 12},
    {"UNDERGROUND-FLOO", 187, 197, 12},
    {"TROMBE-WALL-NV", 185, 195, 0},
    {"TROMBE-WALL-V", 185, 195, 0},
    {"WINDOW", 188, 198, 8},
    {"DOOR", 189, 199, 9},
    {"SYSTEM", 391, 416, 33},
    {"ZONE", 181, 191, 34},
    {"CIRCULATION-LOOP", 390, 415, 17},
    {"CHILLER", 392, 417, 21},
    {"BOILER", 393, 418, 22},
    {"DW-HEATER", 395, 420, 23},
    {"HEAT-REJECTION", 394, 419, 24},
    {"TWR-FREE-COOLING", 396, 421, 25},
    {"ELEC-GENERATOR", 397, 422, 26},
    {"PUMP", 400, 425, 27},
    {"THERMAL-STORAGE", 398, 423, 28},
    {"HEAT-EXCHANGER", 399, 424, 29},
    {"GROUND-LOOP-HX", 401, 426, 30},
    {"UTILITY-RATE", 402, 427, 35},
    {"STEAM-METER", 403, 428, 31},
    {"CHW-METER", 404, 429, 32},
};

// Only the positions the code names. Chiller through GroundLoopHx (14 to 23) must stay contiguous,
// because TypeOfState maps states 21 to 30 onto them by offset.
enum TypeIndex : int {
    Floor = 0,
    Space = 1,
    ExteriorWall = 2,
    InteriorWall = 4,
    UndergroundWall = 5,
    Window = 9,
    Door = 10,
    System = 11,
    Zone = 12,
    CirculationLoop = 13,
    Chiller = 14,
    GroundLoopHx = 23,
    UtilityRate = 24,
    SteamMeter = 25,
    ChwMeter = 26,
};

// Plant components that the tree keeps without a parent: the row shows the
// active circulation loop before them.
bool FollowsActiveLoop(int type)
{
    // Types 14 to 23 and the two meters, 25 and 26, but not UTILITY-RATE (24). The -1 of an
    // unknown command answers false.
    return (type >= Chiller && type <= GroundLoopHx) || type == SteamMeter || type == ChwMeter;
}

// The bar's bitmap buttons: the tree and attachment buttons, then the
// create buttons, each pressing the screen command of its id.
struct ButtonEntry {
    const char* bitmap;
    UINT id;
    const char* status;
    int16_t left;
};

// These two buttons stay shown on every module. Every other button starts hidden and is shown only
// by PlaceCreateButtons.
constexpr UINT TreeListId = 31500;
constexpr UINT AttachmentsId = 31501;

// The left edges place only the tree and attachment buttons; the create buttons are moved when
// they are shown. The space and zone buttons share a bitmap.
constexpr ButtonEntry Buttons[] = {
    {"dbntree", TreeListId, "Tree List", 10},
    {"dbnatch", AttachmentsId, "Attachment Dialog", 38},
    {"dbncrsp", 31830, "Create space", 110},
    {"dbncrew", 31831, "Create exterior wall", 138},
    {"dbncriw", 31832, "Create interior wall", 166},
    {"dbncruw", 31833, "Create underground wall", 194},
    {"dbncrw", 31834, "Create window", 222},
    {"dbncrd", 31835, "Create door", 250},
    {"dbncpmp", 31845, "Create pump", 278},
    {"dbncchl", 31846, "Create chiller", 306},
    {"dbncbol", 31847, "Create boiler", 334},
    {"dbnctes", 31848, "Create thermal storage component", 362},
    {"dbncctw", 31849, "Create cooling tower", 390},
    {"dbncdwh", 31850, "Create domestic water heater", 418},
    {"dbncrsp", 31840, "Create HVAC zone", 446},
    {"dbncstm", 31851, "Create steam meter", 474},
    {"dbncchm", 31852, "Create chilled water meter", 502},
    {"dbncelm", 31853, "Create electric meter", 530},
    {"dbncfum", 31854, "Create fuel meter", 558},
    {"dbncglp", 31855, "Create ground loop HX", 586},
};

constexpr int16_t ButtonTop = 2;
constexpr int16_t ButtonWidth = 22;
constexpr int16_t ButtonHeight = 20;

// Shown by its own style, whether or not the bar is shown now.
bool IsShown(const CWnd* window)
{
    // Reads WS_VISIBLE rather than IsWindowVisible, so a box on a hidden bar still counts as
    // shown. Null counts as not shown.
    return window && (window->GetStyle() & WS_VISIBLE);
}

// The layout of the row in design units.
constexpr int FirstSlotX = 70;
constexpr int SlotPitch = 180;
constexpr int IconOffset = 5;
constexpr int ComboOffset = 25;
// The box takes the slot up to 10 units before the next icon: its field
// then shows a name such as "Meeting wall ground" whole beside its arrow.
constexpr int ComboWidth = 155;
constexpr int IconTop = 4;
constexpr int ComboTop = 1;
constexpr int ComboBottom = 240;
constexpr int IconWidth = 17; // pixels
constexpr int IconHeight = 15;
// Indexed by the number of slots in use: with two slots, the create buttons and the "Create:"
// label start at 490.
constexpr int CreateOrigins[CVLDBNavBar::MaxSlots + 1] = {0, 310, 490, 670, 850, 1030, 1210};
constexpr int CreatePitch = 28;
constexpr int CreateLabelGap = 5;
constexpr int CreateLabelTop = 3;

// The create buttons of a module state, by id in order; loops by their TYPE.
std::vector<UINT> CreateButtonsOf(int16_t state, int32_t loopCommand)
{
    constexpr UINT space = 31830, exteriorWall = 31831, interiorWall = 31832, undergroundWall = 31833,
                   window = 31834, door = 31835, zone = 31840, pump = 31845, chiller = 31846, boiler = 31847,
                   storage = 31848, tower = 31849, waterHeater = 31850, steamMeter = 31851, chwMeter = 31852,
                   elecMeter = 31853, fuelMeter = 31854, groundLoop = 31855;
    // For loop states 17 and 18 the buttons follow the active loop's type. Any other loop type,
    // and any state not listed here, gets no buttons.
    switch (state) {
    case 5:
        return {exteriorWall, interiorWall, undergroundWall};
    case 6:
        return {space};
    case 7:
        return {window, door};
    case 10:
        return {window};
    case 17:
    case 18: {
        switch (GetCirculationLoopType(GETACTIVEVYNREFERENCE(loopCommand))) {
        case 0:
            return {pump, chiller, storage, chwMeter};
        case 1:
            return {pump, chiller, boiler, storage, steamMeter, chwMeter};
        case 3:
            return {pump, boiler, storage, steamMeter};
        case 6:
            return {pump, boiler, tower, groundLoop};
        case 7:
            return {pump, waterHeater, steamMeter};
        case 8:
            return {pump, tower};
        default:
            return {};
        }
    }
    case 33:
        return {zone};
    case 35:
        return {elecMeter, fuelMeter};
    default:
        return {};
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CVLDBNavBar, CDialogBar)

BEGIN_MESSAGE_MAP(CVLDBNavBar, CDialogBar)
ON_WM_PAINT()
ON_MESSAGE(WM_QUERYSELCHANGE, OnQuerySelChange)
ON_MESSAGE(WM_REFRESHVALUE, OnRefreshValue)
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
END_MESSAGE_MAP()

BOOL CVLDBNavBar::Create(CWnd* parent, UINT style, UINT id)
{
    m_nControlId = id;
    if (!CDialogBar::Create(parent, NavBarTemplate, style, id))
        return FALSE;
    m_createButtons.clear();
    m_shownCreateButtons.clear();
    for (const ButtonEntry& entry : Buttons) {
        auto* button = new (std::nothrow) CKAPBmpButton;
        CRect place(entry.left, ButtonTop, entry.left + ButtonWidth, ButtonTop + ButtonHeight);
        auto number = static_cast<int16_t>(entry.id);
        // A button that cannot be made is skipped and does not fail the bar. PlaceCreateButtons
        // finds buttons by id and passes over missing ones.
        if (!button || !button->Create(entry.bitmap, 0, place, this, entry.id, number, number, 1, 50, "",
                                       entry.status, 1, 1, 0, number)) {
            delete button;
            continue;
        }
        if (entry.id != TreeListId && entry.id != AttachmentsId) {
            button->ShowWindow(SW_HIDE);
            m_createButtons.push_back(button);
        }
    }

    // One slot per 180 units after the first 70. A width of 1024 gives (1024 - 70) / 180 = 5
    // slots; a width of 1920 gives 10, clamped to MaxSlots.
    m_nSlotCount = std::clamp((FullScreenWidth - FirstSlotX) / SlotPitch, 0, MaxSlots);
    m_nUsedSlots = 0;
    for (int i = 0; i < m_nSlotCount; ++i) {
        Slot& slot = m_slots[i];
        slot = Slot{};
        auto* combo = new (std::nothrow) CKAPComboBox;
        // Slot i's box starts 25 units into its slot, so slot 1 spans 275 to 430. ComboBottom sets
        // the lower edge of the dropped list.
        int left = SlotPitch * i + FirstSlotX + ComboOffset;
        CRect place(left, ComboTop, left + ComboWidth, ComboBottom);
        // The id FirstSlotId + i is how SlotOf maps a message back to its slot. A failed box
        // leaves the slot's combo null, and every later use checks for that.
        if (!combo || !combo->Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, place, this, FirstSlotId + i,
                                     ControlTypeCombo, 1, 1, 21, "", 0, 0, 1, 0, 1, 1, 0, FullScreenWidth, -1,
                                     0, 0, 1, 0)) {
            delete combo;
            continue;
        }
        // Made visible by its class; a list waits for its type.
        combo->ShowWindow(SW_HIDE);
        slot.combo = combo;
    }

    // The bar's own copy of the layout in pixels, made from the design units
    // each time, so a bar made again is never converted twice.
    m_layout.firstSlotX = ScaleX(FirstSlotX);
    m_layout.slotPitch = ScaleX(SlotPitch);
    m_layout.iconOffset = ScaleX(IconOffset);
    m_layout.iconTop = ScaleY(IconTop);
    m_layout.buttonTop = ScaleY(ButtonTop);
    for (int i = 0; i <= MaxSlots; ++i)
        m_layout.createOrigin[i] = ScaleX(CreateOrigins[i]);
    return TRUE;
}

BOOL CVLDBNavBar::ResolveTypes()
{
    // A failed lookup leaves the flag clear, so the next call tries all the names again.
    if (m_bResolved)
        return TRUE;
    for (int i = 0; i < TypeCount; ++i) {
        VynInfo info;
        info.commandName = Types[i].name;
        // One unknown name fails the whole table, and callers then skip the row.
        if (!GETVYNINFO(&info, 1) || info.command <= 0)
            return FALSE;
        m_typeCommands[i] = info.command;
    }
    m_bResolved = TRUE;
    return TRUE;
}

// Returns -1 when the table cannot be resolved or the command is not a row type, for example the 0
// of an emptied slot.
int CVLDBNavBar::FindTypeIndex(int32_t command)
{
    if (!ResolveTypes())
        return -1;
    for (int i = 0; i < TypeCount; ++i)
        if (m_typeCommands[i] == command)
            return i;
    return -1;
}

// Gives the type whose component ends the chain. Plant states map by offset: state 23 gives
// Chiller + 2 = 16, DW-HEATER, whose own moduleState is 23 again. Any unlisted state, 6 among
// them, falls to Floor.
int CVLDBNavBar::TypeOfState(int16_t state)
{
    switch (state) {
    case 5:
    case 13:
        return Space;
    case 7:
        return ExteriorWall;
    case 8:
    case 11:
        return Window;
    case 9:
        return Door;
    case 10:
        return InteriorWall;
    case 12:
        return UndergroundWall;
    case 31:
        return SteamMeter;
    case 32:
        return ChwMeter;
    case 33:
        return System;
    case 34:
        return Zone;
    case 35:
        return UtilityRate;
    default:
        if (state >= 17 && state <= 20)
            return CirculationLoop;
        if (state >= 21 && state <= 30)
            return Chiller + (state - 21);
        return Floor;
    }
}

std::vector<CVLDBNavBar::ChainLink> CVLDBNavBar::BuildChain()
{
    std::vector<ChainLink> chain;
    if (!GETVYNVALID() || !ResolveTypes())
        return chain;
    int16_t state = CurrentModuleState;
    int usable = m_nSlotCount;
    // On a screen scaled below 0.99, the wall states give up one slot, so 5 slots hold at most 4
    // links.
    if ((state == 7 || state == 10 || state == 12) && ScreenSizeFactorX < 0.99f && usable > 0)
        --usable;
    int32_t command = m_typeCommands[TypeOfState(state)];
    int32_t active = GETACTIVEVYNREFERENCE(command);
    // With nothing active, the slot still lists the type's components, and reference 0 means
    // nothing is selected.
    if (active <= 0) {
        if (usable > 0)
            chain.push_back({command, 0});
        return chain;
    }
    const CVYNTreeNode* node = GETVYNNODEBYREFERENCE(active);
    // The walk starts at the leaf, so when the chain is longer than the usable slots, the top
    // ancestors are the ones that drop out. A window in a wall in a space on a floor is gathered
    // as window, wall, space, floor and returned reversed, floor first.
    while (node && static_cast<int>(chain.size()) < usable) {
        chain.push_back({node->m_Command, node->m_Reference});
        if (node->m_ParentReference > 0) {
            node = GETVYNNODEBYREFERENCE(node->m_ParentReference);
        } else if (FollowsActiveLoop(FindTypeIndex(node->m_Command))) {
            int32_t loop = GETACTIVEVYNREFERENCE(m_typeCommands[CirculationLoop]);
            node = loop > 0 ? GETVYNNODEBYREFERENCE(loop) : nullptr;
        } else {
            node = nullptr;
        }
    }
    return {chain.rbegin(), chain.rend()};
}

int CVLDBNavBar::FindComponentEntry(const Slot& slot, int32_t reference) const
{
    if (!slot.combo || reference <= 0)
        return -1;
    // The action entries come first; a reference never stands for one.
    int first = slot.hasCreate + slot.hasLibrary;
    // hasCreate and hasLibrary count as 0 or 1 each, so component entries start at index 0, 1 or
    // 2.
    for (int i = first; i < slot.combo->GetCount(); ++i)
        if (static_cast<int32_t>(slot.combo->GetItemData(i)) == reference)
            return i;
    return -1;
}

void CVLDBNavBar::FillSlot(Slot& slot, const ChainLink& link)
{
    CKAPComboBox& combo = *slot.combo;
    // The list is rebuilt only when the slot shows another type; for the same type only the
    // selection is set again. Changes to that type's components show once ResetSelections or
    // UpdateRow has cleared listedType.
    if (slot.listedType != link.command) {
        combo.ResetContent();
        slot.selected = -1;
        slot.listedType = link.command;
        slot.hasCreate = VYNCANCREATEANOTHER(link.command) > 0;
        slot.hasLibrary = PXGETNUMLIBCATEGORIES(static_cast<int16_t>(link.command)) > 0;
        // The action entries carry item data 1 and 2, which FindComponentEntry skips by position
        // rather than by value.
        if (slot.hasCreate)
            combo.SetItemData(combo.AddString("- create -"), 1);
        if (slot.hasLibrary)
            combo.SetItemData(combo.AddString("- library -"), 2);
        const LONG commands[] = {1, link.command};
        SHORT count = GETNUMVYNOBJECTSINLIST(commands);
        for (SHORT n = 0; n < count; ++n) {
            const CVYNTreeNode* node = GETNTHVYNOBJECTINLIST(n, commands);
            // Nodes without a name are left out of the list.
            const char* name = node ? GetComponentName(link.command, node->m_Reference) : nullptr;
            if (name)
                combo.SetItemData(combo.AddString(name), static_cast<DWORD>(node->m_Reference));
        }
    }
    // A reference that is not in the list gives -1, which clears the shown selection.
    slot.selected = FindComponentEntry(slot, link.reference);
    combo.SetCurSel(slot.selected);
    if (!IsShown(&combo))
        combo.ShowWindow(SW_SHOW);
}

void CVLDBNavBar::PlaceCreateButtons(int shownSlots)
{
    for (CKAPBmpButton* button : m_createButtons) {
        button->ShowWindow(SW_HIDE);
        button->EnableWindow(FALSE);
    }
    m_shownCreateButtons.clear();
    int origin = CreateOrigins[std::clamp(shownSlots, 0, MaxSlots)];
    int k = 0;
    for (UINT id : CreateButtonsOf(CurrentModuleState, m_typeCommands[CirculationLoop])) {
        auto* button = dynamic_cast<CKAPBmpButton*>(GetDlgItem(id));
        if (!button)
            continue;
        // Buttons pack leftward from the origin, 28 units apart, in the state's order. State 5
        // with two slots in use puts the exterior, interior and underground wall buttons at 490,
        // 518 and 546.
        int left = origin + CreatePitch * k++;
        button->MoveWindow(
            PlacedRect(CRect(left, ButtonTop, left + ButtonWidth, ButtonTop + ButtonHeight), 1, 0));
        button->EnableWindow(TRUE);
        button->ShowWindow(SW_SHOW);
        m_shownCreateButtons.push_back(button);
    }
}

void CVLDBNavBar::UpdateRow()
{
    if (!GETVYNVALID() || !ResolveTypes())
        return;
    std::vector<ChainLink> chain = BuildChain();
    m_nUsedSlots = 0;
    for (int f = 0; f < m_nSlotCount; ++f) {
        Slot& slot = m_slots[f];
        if (!slot.combo)
            continue;
        // Slots past the chain are hidden and their type cleared, so a later use of the slot
        // rebuilds its list.
        if (f < static_cast<int>(chain.size())) {
            FillSlot(slot, chain[f]);
            // The count is the last filled slot plus one; OnPaint and the label position rely on
            // it.
            m_nUsedSlots = f + 1;
        } else if (IsShown(slot.combo)) {
            slot.combo->ShowWindow(SW_HIDE);
            slot.listedType = 0;
        }
    }
    PlaceCreateButtons(m_nUsedSlots);
}

void CVLDBNavBar::DrawTypeIcon(CDC& dc, int typeIndex, int x, int y)
{
    CRect face(x, y, x + IconWidth, y + IconHeight);
    // The face is filled first, so a failed bitmap load leaves an empty square in the button
    // colour.
    if (SharedDrawing)
        dc.FillRect(&face, &SharedDrawing->buttonFaceBrush);
    CBitmap mask, image;
    if (!mask.LoadBitmap(Types[typeIndex].mask) || !image.LoadBitmap(Types[typeIndex].image))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = memory.SelectObject(&mask);
    // The mask ANDed in clears the icon's shape, and the image ORed in paints it, leaving the face
    // around it untouched.
    dc.BitBlt(x, y, IconWidth, IconHeight, &memory, 0, 0, SRCAND);
    memory.SelectObject(&image);
    dc.BitBlt(x, y, IconWidth, IconHeight, &memory, 0, 0, SRCPAINT);
    // The old bitmap goes back before the CBitmap objects are destroyed at scope end, since a
    // bitmap still selected into a DC cannot be deleted.
    memory.SelectObject(old);
}

void CVLDBNavBar::OnPaint()
{
    // The row is rebuilt on every paint, before the default painting, so the boxes and buttons
    // match the current module.
    UpdateRow();
    CDialogBar::OnPaint();
    if (!GETVYNVALID() || !m_bResolved)
        return;
    // Drawn through a client DC after the default paint has drawn the bar, so the icons and label
    // land on top of it.
    CClientDC dc(this);
    for (int f = 0; f < m_nUsedSlots; ++f) {
        // Emptied slots have type 0, which gives -1 and no icon.
        int type = FindTypeIndex(m_slots[f].listedType);
        if (type >= 0)
            DrawTypeIcon(dc, type, m_layout.firstSlotX + m_layout.slotPitch * f + m_layout.iconOffset,
                         m_layout.iconTop);
    }
    if (m_shownCreateButtons.empty())
        return;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_RIGHT);
    CFont* old = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    // Right-aligned, the label ends 5 scaled units before the point where the create buttons
    // start.
    dc.TextOut(m_layout.createOrigin[std::clamp(m_nUsedSlots, 0, MaxSlots)] - ScaleX(CreateLabelGap),
               ScaleY(CreateLabelTop), "Create:");
    dc.SelectObject(old);
}

void CVLDBNavBar::ResetSelections()
{
    for (Slot& slot : m_slots) {
        // Clearing listedType makes the next UpdateRow rebuild every list from the tree.
        slot.listedType = 0;
        slot.hasCreate = 0;
        slot.hasLibrary = 0;
    }
}

// Maps a control id back to its slot. The result is -1 for an id outside the slots or for a slot
// whose box was never made.
int CVLDBNavBar::SlotOf(UINT id) const
{
    int slot = static_cast<int>(id) - static_cast<int>(FirstSlotId);
    return slot >= 0 && slot < m_nSlotCount && m_slots[slot].combo ? slot : -1;
}

LRESULT CVLDBNavBar::OnQuerySelChange(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CVLDBNavBar::OnRefreshValue(WPARAM wParam, LPARAM)
{
    // Puts back the selection last stored for the slot; ids that are not a slot's box are ignored.
    if (int f = SlotOf(static_cast<UINT>(wParam)); f >= 0)
        m_slots[f].combo->SetCurSel(m_slots[f].selected);
    return 1;
}

LRESULT CVLDBNavBar::OnStoreValue(WPARAM wParam, LPARAM)
{
    if (int f = SlotOf(static_cast<UINT>(wParam)); f >= 0)
        m_slots[f].selected = m_slots[f].combo->GetCurSel();
    return 1;
}

void CVLDBNavBar::OnComponentSelected(CFrameWnd* frame)
{
    CWnd* focus = CWnd::GetFocus();
    // Only the box holding the focus is acted on. Focus on any other control returns at once.
    int f = focus ? SlotOf(focus->GetDlgCtrlID()) : -1;
    if (f < 0 || focus != m_slots[f].combo)
        return;
    Slot& slot = m_slots[f];
    CKAPComboBox& combo = *slot.combo;
    int selected = combo.GetCurSel();
    if (selected == slot.selected) {
        // Choosing the shown component again matters only where a list
        // follows: it goes back to that component's module.
        if (f + 1 >= m_nSlotCount || !IsShown(m_slots[f + 1].combo))
            return;
    }
    int type = FindTypeIndex(slot.listedType);
    int16_t state = type >= 0 ? Types[type].moduleState : int16_t{0};
    if (type == Space && CurrentModuleState == 13)
        state = 13;
    // With both action entries, create is index 0, library is 1 and components start at 2. With
    // only the library entry, the library is index 0.
    bool createEntry = slot.hasCreate && selected == 0;
    bool libraryEntry = slot.hasLibrary && selected == slot.hasCreate;
    if (selected >= 0 && !createEntry && !libraryEntry) {
        auto reference = static_cast<int32_t>(combo.GetItemData(selected));
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        // Navigation happens only for the main frame and a type with a module state; otherwise the
        // component is just made active.
        if (frame && frame == AfxGetMainWnd() && state != 0)
            MainFrameNavigateTo(static_cast<unsigned>(state));
        return;
    }
    int16_t created = 0;
    if (createEntry || libraryEntry) {
        // At the type's limit the answer is not positive: nothing is made,
        // "- library -" included.
        int32_t command = VYNCANCREATEANOTHER(slot.listedType);
        CWnd* owner = GetParent();
        if (command > 0)
            created = createEntry ? CreateComponentsFor(command, owner, 1, 0)
                                  : CreateComponentFromLibraryFor(command, owner, 1, 0);
    }
    // Creating may destroy the box, so it is checked to still exist. When nothing was made, the
    // previous choice is shown again in place of the action entry.
    if (!created && ::IsWindow(combo.m_hWnd))
        combo.SetCurSel(slot.selected);
}
