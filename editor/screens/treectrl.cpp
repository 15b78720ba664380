/*
 * Builds and runs a tree window of the components held by the VYN kit. The tree's kind (building,
 * systems, plant or hourly reports) comes from the current module state and the control id. Create
 * in mode 1 calls Setup, which loads the kind's pictures and resolves the shared command table
 * once per run. CreateNodes clears the tree and fills it breadth first: BuildNodes takes each
 * queued node, asks ChildrenOf for its components and HasChildrenOf for their markers, and queues
 * the new nodes. Notifications, arrow keys and the marker open or close nodes later, and choosing
 * a node makes its component active and shows its module. The shared state is the static
 * Commands(), ModuleStateCommand and the globals CurrentModuleState and TreeWindowOpen.
 */
#include "screens/treectrl.h"

#include "base/drawing.h"
#include "base/messages.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A kit call failed while nodes were built.
struct BuildFailure {};

// Turns any nonzero kit status into BuildFailure. CreateNodes and ExpandNode catch it, so one
// failing call abandons the rest of the build.
void Check(int16_t status)
{
    if (status != 0)
        throw BuildFailure{};
}

// Kind 0's commands, by their fixed indexes in the vocabulary, and the
// picture of each (11, 15, 35 and 36 are aliases, with no components).
constexpr std::array<LONG, 12> BuildingCommands = {11, 41, 8, 10, 11, 13, 14, 15, 35, 36, 12, 33};
// Indexed by the position the list walk reports for each building child; ChildrenOf gives picture
// 0 to any position outside 0-10.
constexpr int16_t BuildingPictures[11] = {0, 1, 2, 6, 3, 4, 7, 5, 5, 8, 9};

// The commands looked up by name when the first tree is set up.
struct TreeCommands {
    // Each index gets a command name and, for the loop, storage and hourly report, a keyword name
    // as well. Its command and keyword are read only after InitTreeTables resolves it. Code here
    // treats a command of 0 or less as not found.
    VynIndex system{"SYSTEM"};
    VynIndex zone{"ZONE"};
    VynIndex loop{"CIRCULATION-LOOP", "TYPE"};
    VynIndex chiller{"CHILLER"};
    VynIndex boiler{"BOILER"};
    VynIndex dwHeater{"DW-HEATER"};
    VynIndex heatRejection{"HEAT-REJECTION"};
    VynIndex freeCooling{"TWR-FREE-COOLING"};
    VynIndex generator{"ELEC-GENERATOR"};
    VynIndex storage{"THERMAL-STORAGE", "TYPE"};
    VynIndex exchanger{"HEAT-EXCHANGER"};
    VynIndex groundLoop{"GROUND-LOOP-HX"};
    VynIndex pump{"PUMP"};
    VynIndex elecMeter{"ELEC-METER"};
    VynIndex fuelMeter{"FUEL-METER"};
    VynIndex steamMeter{"STEAM-METER"};
    VynIndex chwMeter{"CHW-METER"};
    VynIndex masterMeters{"MASTER-METERS"};
    VynIndex hourlyReport{"HOURLY-REPORT", "REPORT-BLOCK"};
    VynIndex reportBlock{"REPORT-BLOCK"};

    // True only when every index resolved. Setup calls InitTreeTables while this is false, so a
    // failed lookup is tried again when the next tree is set up.
    bool resolved = false;
};

TreeCommands& Commands()
{
    // One set, shared by every tree window, made on the first call.
    static TreeCommands commands;
    return commands;
}

// A command list: the count, then the commands.
template <std::size_t N> std::array<LONG, N + 1> CommandList(const std::array<int32_t, N>& commands)
{
    // Element 0 takes the count and the rest start at zero before the copy; e.g. N = 2 gives {2,
    // system, zone}.
    std::array<LONG, N + 1> list{static_cast<LONG>(N)};
    std::copy(commands.begin(), commands.end(), list.begin() + 1);
    return list;
}

// The value of the symbol a component's keyword holds (a TYPE), -1 when none.
int32_t SymbolValueOf(int32_t command, int32_t keyword, int32_t reference)
{
    LONG symbol = 0;
    // Any id of 0 or less, a failed retrieval or an empty symbol all give -1. Callers read -1 as
    // "no type", which none of their type tests match.
    if (command <= 0 || keyword <= 0 || reference <= 0 ||
        VYNRETRIEVEDATA(command, keyword, &symbol, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2) <= 0 || symbol <= 0)
        return -1;
    return VYNSYMBOLINDEXTOVALUE(symbol);
}

// The Go To command of a module state; 0 for none.
UINT GoToCommandOf(int16_t state)
{
    static constexpr UINT Building[] = {262, 261, 263, 264, 265, 266, 267, 268, 269};
    // States 5-13 each have their own entry. For example, state 7 reads Building[2].
    if (state >= 5 && state <= 13)
        return Building[state - 5];
    // States 17-34 map in a run; e.g. state 21 gives 270 + 4 = 274.
    if (state >= 17 && state <= 34)
        return static_cast<UINT>(270 + state - 17);
    return 0;
}

} // namespace

// All zero until InitTreeTables fills it, so GoToCommandFor finds nothing before the first Setup.
int32_t CComponentTreeCtrl::ModuleStateCommand[37] = {};

// Key, focus-loss and destroy handlers close or clear the Tree List. All three double clicks go
// through TakeDoubleClick.
BEGIN_MESSAGE_MAP(CComponentTreeCtrl, CNodeCtrl)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_DESTROY()
ON_WM_LBUTTONDBLCLK()
VELORA_WM_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
ON_WM_RBUTTONDBLCLK()
END_MESSAGE_MAP()

CComponentTreeCtrl::~CComponentTreeCtrl()
{
    // Frees the bitmaps Setup loaded and the font it made; empty slots are skipped, so a window
    // never set up frees nothing.
    for (HBITMAP& bitmap : m_bitmaps)
        if (bitmap)
            ::DeleteObject(bitmap);
    if (m_font)
        ::DeleteObject(m_font);
}

// Any mode other than 1 skips Setup. The kind then stays Other and no pictures are loaded. The
// answer is 1 whatever happens.
int16_t CComponentTreeCtrl::Create(int16_t mode, int16_t autoDelete)
{
    InstallNotifyCallback();
    m_nMode = mode;
    m_bAutoDelete = autoDelete;
    if (mode == 1)
        Setup();
    return 1;
}

int16_t CComponentTreeCtrl::KindFor(int16_t moduleState, UINT controlId)
{
    // The tests run in order, so the hourly-report control id wins over any state: state 7 with
    // HourlyReportTreeId gives HourlyReports. States 14-16 and any other value fall through to
    // Other.
    if (moduleState == 36 || controlId == HourlyReportTreeId)
        return HourlyReports;
    if (moduleState >= 5 && moduleState <= 13)
        return Building;
    if (moduleState >= 33 && moduleState <= 34)
        return Systems;
    if (moduleState >= 17 && moduleState <= 32)
        return Plant;
    if (moduleState == 35)
        return Services;
    return Other;
}

void CComponentTreeCtrl::Setup()
{
    // The look.
    SetPictureCell(0, 21, 14, 1);
    UseSystemColours();
    // The indent is twice the scaled 16-pixel step.
    SetIndent(static_cast<int16_t>(2 * ScaleY(16)));
    // Resets the look of levels 0-31 to the same plain style.
    for (int16_t level = 0; level < 32; ++level)
        SetLevelLook(level, 0, 0);
    // Owned by m_font and deleted in the destructor.
    m_font = ::CreateFont(ScaleY(16), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, "Arial");
    SetTreeFont(m_font);
    SetTextGap(4);
    SetRowSpacing(4);
    int16_t rowHeight = GetRowHeight();
    // Both row heights are set to the one value read back from the window.
    SetRowHeights(rowHeight, rowHeight);
    SetScrollWidth(0, 500);

    // m_nKind indexes KindBitmaps below, so it must stay within 0-5, which KindFor ensures.
    m_nKind = KindFor(CurrentModuleState, static_cast<UINT>(GetDlgCtrlID()));

    // The pictures of the kind, then the two states of the children marker.
    static const std::vector<UINT> KindBitmaps[] = {
        {163, 164, 165, 166, 167, 168, 169, 170, 171, 172},
        {367, 164},
        {364, 365, 360, 361, 362, 363, 368, 369, 370, 371, 372, 373, 374, 375, 376, 377, 366, 378, 379, 380},
        {},
        {223, 224},
        {},
    };
    // Kinds 3 and 5 have no picture ids, so their m_nPictures stay 0. The plant kind has 20 ids,
    // which fill slots 0-19 of m_bitmaps and m_nPictures.
    const std::vector<UINT>& ids = KindBitmaps[m_nKind];
    HINSTANCE resources = AfxGetResourceHandle();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        m_bitmaps[i] = ::LoadBitmap(resources, MAKEINTRESOURCE(static_cast<WORD>(ids[i])));
        int16_t picture = AddPicture(-1, static_cast<int16_t>(i), m_bitmaps[i], 0, 0, 1);
        // A negative AddPicture result is kept as picture 0.
        m_nPictures[i] = picture < 0 ? int16_t{0} : picture;
    }
    // The two marker bitmaps sit right after the kind's pictures: slots 10 and 11 for the building
    // kind, and 20 and 21 for plant, which is why m_bitmaps holds 22.
    HBITMAP& open = m_bitmaps[ids.size()];
    HBITMAP& closed = m_bitmaps[ids.size() + 1];
    open = ::LoadBitmap(resources, MAKEINTRESOURCE(173));
    closed = ::LoadBitmap(resources, MAKEINTRESOURCE(174));
    int16_t marker = AddMarkerPicture(-1, 0, closed, 0, open, 0, 0, 1);
    // A failed marker picture falls back to 0.
    m_nMarkerPicture = marker < 0 ? int16_t{0} : marker;

    // Resolved once for all windows; a later tree skips the lookups unless one failed.
    if (!Commands().resolved)
        InitTreeTables();
}

void CComponentTreeCtrl::InitTreeTables()
{
    TreeCommands& c = Commands();
    VynIndex* all[] = {&c.system,     &c.zone,      &c.loop,       &c.chiller,   &c.boiler,       &c.dwHeater,
                       &c.heatRejection, &c.freeCooling, &c.generator, &c.storage, &c.exchanger, &c.groundLoop,
                       &c.pump,       &c.elecMeter, &c.fuelMeter,  &c.steamMeter, &c.chwMeter,  &c.masterMeters,
                       &c.hourlyReport, &c.reportBlock};
    bool resolved = true;
    // Resolve is called before the && so that every index is tried even after one fails. Putting
    // resolved first would short-circuit and leave the rest unresolved.
    for (VynIndex* each : all)
        resolved = each->Resolve() && resolved;
    c.resolved = resolved;

    int32_t* s = ModuleStateCommand;
    // Cleared first, so states without an entry (0-4, 14-16, 35) edit nothing.
    std::fill(s, s + 37, 0);
    // Building states take fixed vocabulary indexes, as in BuildingCommands. States 5 and 13 share
    // 8 and states 8 and 11 share 12, so a search by command finds the lower state first.
    s[5] = 8;
    s[6] = 41;
    s[7] = 10;
    s[8] = 12;
    s[9] = 33;
    s[10] = 13;
    s[11] = 12;
    s[12] = 14;
    s[13] = 8;
    // All four loop states edit the one loop command.
    for (int state = 17; state <= 20; ++state)
        s[state] = c.loop.command;
    s[21] = c.chiller.command;
    s[22] = c.boiler.command;
    s[23] = c.dwHeater.command;
    s[24] = c.heatRejection.command;
    s[25] = c.freeCooling.command;
    s[26] = c.generator.command;
    s[27] = c.pump.command;
    s[28] = c.storage.command;
    s[29] = c.exchanger.command;
    s[30] = c.groundLoop.command;
    s[31] = c.steamMeter.command;
    s[32] = c.chwMeter.command;
    s[33] = c.system.command;
    s[34] = c.zone.command;
    // State 36 is the hourly reports; state 35 stays 0.
    s[36] = c.hourlyReport.command;
}

UINT CComponentTreeCtrl::GoToCommandFor(int32_t command)
{
    // Unresolved or empty commands have no Go To.
    if (command <= 0)
        return 0;
    // The current state wins when it edits the command. Viewing state 19 with the loop command
    // gives GoToCommandOf(19) = 272.
    if (CurrentModuleState >= 0 && CurrentModuleState <= 36 && ModuleStateCommand[CurrentModuleState] == command)
        return GoToCommandOf(CurrentModuleState);
    // Otherwise the lowest matching state is used: the loop command from a building state finds
    // state 17 and gives 270. States 35 and 36 are never searched.
    for (int16_t state = 0; state <= 34; ++state)
        if (ModuleStateCommand[state] == command)
            return GoToCommandOf(state);
    return 0;
}

int16_t CComponentTreeCtrl::PlantNodePicture(int32_t command, int32_t reference, int32_t parentReference) const
{
    static constexpr int16_t Pictures[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13, 14, 15, 6, 6, 18, 19, 6, 16, 17};
    const TreeCommands& c = Commands();
    auto isOneOf = [](int32_t value, std::initializer_list<int32_t> values) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    // An entry is chosen first and then mapped through Pictures to a picture slot. A command
    // matching none of the cases keeps entry 0.
    int entry = 0;
    if (command == c.system.command || command == c.zone.command) {
        if (m_nKind == Systems) {
            // In the systems tree the picture depends only on system or zone.
            entry = command == c.system.command ? 0 : 1;
        } else {
            // The parent's loop type is read only when the parent is a loop; any other parent
            // gives -1 and so entry 21, which is Pictures[21] = 16.
            int32_t loopType = parentReference > 0 && GETVYNCOMMANDFROMREFERENCE(parentReference) == c.loop.command
                                   ? SymbolValueOf(c.loop.command, c.loop.keyword, parentReference)
                                   : -1;
            entry = loopType == 1 ? 1 : isOneOf(loopType, {3, 4, 6, 8}) ? 0 : 21;
        }
    } else if (command == c.loop.command) {
        int32_t type = SymbolValueOf(command, c.loop.keyword, reference);
        // Loop type 1 gives entry 3; types 3, 4, 6 and 8 give 2; types 2 and 5 give 5; any other
        // type, -1 included, gives 4.
        entry = type == 1 ? 3 : isOneOf(type, {3, 4, 6, 8}) ? 2 : isOneOf(type, {2, 5}) ? 5 : 4;
    } else if (command == c.storage.command) {
        int32_t type = SymbolValueOf(command, c.storage.keyword, reference);
        // Storage types 7 and 8 give entry 12 (picture 12); any other type gives 13.
        entry = isOneOf(type, {7, 8}) ? 12 : 13;
    } else {
        const std::pair<const VynIndex*, int> Fixed[] = {
            {&c.chiller, 6},     {&c.boiler, 7},     {&c.dwHeater, 8},   {&c.heatRejection, 9},
            {&c.freeCooling, 10}, {&c.generator, 11}, {&c.exchanger, 14}, {&c.pump, 15},
            {&c.elecMeter, 16},  {&c.fuelMeter, 17}, {&c.steamMeter, 18}, {&c.chwMeter, 19},
            {&c.masterMeters, 20},
        };
        // Unresolved indexes (command 0 or less) are skipped, so a zero command cannot match them.
        // The master meters' entry 20 maps to picture 6.
        for (const auto& [index, value] : Fixed)
            if (index->command > 0 && index->command == command)
                entry = value;
    }
    // The value is a slot of m_nPictures, not a kit picture id; BuildNodes does that lookup.
    return Pictures[entry];
}

int32_t CComponentTreeCtrl::NodeReference(NodeHandle node)
{
    // Reads the record stored as the node's data; a null node or node without data gives 0.
    const auto* record = node ? static_cast<const CVYNTreeNode*>(GetNodeData(node)) : nullptr;
    return record ? record->m_Reference : 0;
}

int32_t CComponentTreeCtrl::NodeCommand(NodeHandle node)
{
    // Same lookup as NodeReference, for the command.
    const auto* record = node ? static_cast<const CVYNTreeNode*>(GetNodeData(node)) : nullptr;
    return record ? record->m_Command : 0;
}

// --- Building nodes ------------------------------------------------------------

int16_t CComponentTreeCtrl::CreateNodes(int32_t select, int32_t openTo)
{
    try {
        // Every kit status is checked, so a failed clear throws before anything is built.
        Check(RemoveAllNodes());
        // With no request, both select and openTo become the active component of the state's
        // command. They stay 0 when the state has no command or nothing is active.
        if (select == 0 && openTo == 0 && CurrentModuleState >= 0 && CurrentModuleState <= 36) {
            int32_t command = ModuleStateCommand[CurrentModuleState];
            if (command > 0) {
                LONG active = GETACTIVEVYNREFERENCE(command);
                select = openTo = active > 0 ? active : 0;
            }
        }
        // Tells BuildNodes whether the walk towards openTo can follow the component tree.
        const bool openToInTree = openTo != 0 && GETVYNNODEBYREFERENCE(openTo);
        // The queue starts with the root (number -1, has children). BuildNodes appends each level,
        // so nodes are built breadth first.
        std::vector<Pending> queue{Pending{}};
        // Indexed rather than iterated, because BuildNodes appends to the queue. The entry is
        // copied into a Pending first, since push_back can move the vector under a reference.
        for (std::size_t next = 0; next < queue.size(); ++next)
            BuildNodes(Pending(queue[next]), openTo, openToInTree, queue);
    } catch (const BuildFailure&) {
        // Nodes inserted before the failure remain in the tree.
        AfxMessageBox("Failed to Create Nodes.");
        return 0;
    }
    // The first node whose record holds the selected reference is made current. When none matches,
    // nothing is made current.
    if (select > 0) {
        int16_t count = GetNodeCount();
        for (int16_t number = 0; number < count; ++number) {
            const auto* record = static_cast<const CVYNTreeNode*>(GetNodeDataOfNumber(number));
            if (record && record->m_Reference == select) {
                MakeNodeCurrent(GetNodeOfNumber(number));
                break;
            }
        }
    }
    return 1;
}

void CComponentTreeCtrl::BuildNodes(const Pending& node, int32_t openTo, bool openToInTree,
                                    std::vector<Pending>& queue)
{
    // A node found to have no children when it was made has none to build.
    if (!node.hasChildren)
        return;
    // -1 is the root. For any other number the node is looked up, and a number with no node ends
    // the call.
    const int16_t number = node.number;
    NodeHandle parent = number < 0 ? NodeHandle{0} : GetNodeOfNumber(number);
    if (number >= 0 && !parent)
        return;
    const auto* parentRecord = parent ? static_cast<const CVYNTreeNode*>(GetNodeData(parent)) : nullptr;
    // The root has no record, so its reference and command are 0. ChildrenOf reads that as "top
    // level".
    const int32_t parentReference = parentRecord ? parentRecord->m_Reference : 0;
    const int32_t parentCommand = parentRecord ? parentRecord->m_Command : 0;
    bool build = false;
    switch (m_nKind) {
    case Building:
        // A node without children yet needs no walk up the building.
        build = openTo == 0 || !parent || parentReference == openTo ||
                (node.inTree && openToInTree &&
                 (!NodeHasChildren(parent) || ISVYNRELATED(parentReference, openTo)));
        break;
    case Systems:
    case Plant:
        // With no openTo every level is built. With one, only the root and nodes the kit reports
        // childless are built.
        build = !parent || openTo == 0 || !NodeHasChildren(parent);
        break;
    case HourlyReports:
        // Hourly report trees ignore openTo.
        build = !parent || !NodeHasChildren(parent);
        break;
    // Services and Other trees build nothing.
    default:
        break;
    }
    if (!build)
        return;

    const std::vector<Child> children = ChildrenOf(parentReference, parentCommand, parent);
    // No list is allocated for a node with no children.
    if (children.empty())
        return;

    // The list is filled from its start; components whose name cannot be
    // read are left out and the entries filled are inserted.
    ListHandle list = AllocNodeList(static_cast<int16_t>(children.size()));
    // A failed allocation ends the whole build like a failing kit call.
    if (!list)
        throw BuildFailure{};
    auto release = [this](ListHandle* held) { FreeNodeList(*held); };
    // Frees the list on every way out: the return at count 0, the normal end and any BuildFailure
    // thrown by Check.
    std::unique_ptr<ListHandle, decltype(release)> held(&list, release);
    // The count before insertion. Each child is queued as number first + its slot.
    const int16_t first = GetNodeCount();
    int16_t count = 0;
    for (const Child& child : children) {
        const char* name = GetComponentName(child.command, child.reference);
        if (!name)
            continue;
        // Slots advance only for named components, so the filled entries stay contiguous from slot
        // 0.
        const int16_t i = count++;
        Check(SetListNodeText(list, i, static_cast<int16_t>(std::strlen(name)), name));
        // The node's data is the component's tree node record, whole; a
        // component outside the tree (plant equipment) gets one of its own.
        const CVYNTreeNode* record = child.record ? child.record : GETVYNNODEBYREFERENCE(child.reference);
        if (record) {
            Check(SetListNodeData(list, i, sizeof(CVYNTreeNode), record));
        } else {
            CVYNTreeNode own(parentReference, child.command, child.reference);
            Check(SetListNodeData(list, i, sizeof(CVYNTreeNode), &own));
        }
        // Clamped to the 20 picture slots; e.g. picture 25 uses slot 19 and -1 uses slot 0.
        Check(SetListNodeImages(list, i, 0, m_nPictures[std::clamp<int16_t>(child.picture, 0, 19)]));
        // Decides both the marker and whether the queued node is built later. A false value makes
        // BuildNodes return at its first test.
        const bool hasChildren = HasChildrenOf(child.reference, child.command);
        if (hasChildren)
            Check(SetListNodeMarker(list, i, m_nMarkerPicture));
        // A node is in the tree when its record came from the component tree, not made here.
        queue.push_back({static_cast<int16_t>(first + i), record != nullptr, hasChildren});
    }
    if (count == 0)
        return;
    // Top-level children go in at the root, the rest under their parent.
    Check(parent ? InsertNodes(parent, count, list) : InsertTopNodes(count, list));
}

std::vector<CComponentTreeCtrl::Child> CComponentTreeCtrl::ChildrenOf(int32_t reference, int32_t command,
                                                                      NodeHandle node)
{
    const TreeCommands& c = Commands();
    std::vector<Child> children;
    // Walks the kit's children of `reference` that match a command list. Null children are
    // skipped, and `picture` gets each child and its reported position.
    auto inList = [&](const LONG* list, auto picture) {
        SHORT n = GETNUMVYNCHILDRENINLIST(reference, list);
        for (SHORT i = 0; i < n; ++i) {
            LONG position = 0;
            const CVYNTreeNode* child = GETNTHVYNCHILDINLIST(reference, i, list, &position);
            if (child)
                children.push_back({child->m_Command, child->m_Reference, picture(*child, position), child});
        }
    };
    switch (m_nKind) {
    case Building:
        inList(BuildingCommands.data(), [](const CVYNTreeNode&, LONG position) {
            return position >= 0 && position < 11 ? BuildingPictures[position] : int16_t{0};
        });
        break;
    case Systems: {
        // The list is {2, system, zone}. Pictures are chosen with this node's component as the
        // parent, so a system under a loop takes the loop's type.
        auto list = CommandList(std::array<int32_t, 2>{c.system.command, c.zone.command});
        inList(list.data(), [&](const CVYNTreeNode& child, LONG) {
            return PlantNodePicture(child.m_Command, child.m_Reference, reference);
        });
        break;
    }
    case Plant:
        if (reference == 0) {
            // At the root the plant tree shows only the loops.
            auto list = CommandList(std::array<int32_t, 1>{c.loop.command});
            inList(list.data(), [&](const CVYNTreeNode& child, LONG) {
                return PlantNodePicture(child.m_Command, child.m_Reference, 0);
            });
            break;
        }
        {
            // A component already on the way up from the node is not shown
            // again below it: loops that name each other end there.
            std::vector<int32_t> above{reference};
            // `above` holds the node's own component and every component up to the root. For
            // example, when loop A names pump P and P leads back to A, A is not shown again under
            // P.
            for (NodeHandle up = node ? GetParentNode(node) : NodeHandle{0}; up; up = GetParentNode(up))
                above.push_back(NodeReference(up));
            for (int32_t child : PlantChildren(reference, command))
                if (std::find(above.begin(), above.end(), child) == above.end()) {
                    int32_t childCommand = GETVYNCOMMANDFROMREFERENCE(child);
                    // No record is passed, so BuildNodes looks the component up in the tree or
                    // makes one of its own.
                    children.push_back({childCommand, child, PlantNodePicture(childCommand, child, reference)});
                }
        }
        break;
    case HourlyReports:
        if (reference == 0) {
            // The root shows the hourly reports (picture 0) and then the report blocks no report
            // lists (picture 1).
            auto list = CommandList(std::array<int32_t, 1>{c.hourlyReport.command});
            inList(list.data(), [](const CVYNTreeNode&, LONG) { return int16_t{0}; });
            for (int32_t block : UnlistedReportBlocks())
                children.push_back({c.reportBlock.command, block, 1});
        } else if (command == c.hourlyReport.command) {
            // Under an hourly report come its listed blocks. Blocks and every other component get
            // no children.
            for (int32_t block : ListedReportBlocks(reference))
                children.push_back({c.reportBlock.command, block, 1});
        }
        break;
    default:
        break;
    }
    return children;
}

bool CComponentTreeCtrl::HasChildrenOf(int32_t reference, int32_t command)
{
    const TreeCommands& c = Commands();
    switch (m_nKind) {
    case Building:
        // Counts the same lists ChildrenOf walks, without building the children.
        return GETNUMVYNCHILDRENINLIST(reference, BuildingCommands.data()) > 0;
    case Systems: {
        auto list = CommandList(std::array<int32_t, 2>{c.system.command, c.zone.command});
        return GETNUMVYNCHILDRENINLIST(reference, list.data()) > 0;
    }
    case Plant:
        return !PlantChildren(reference, command).empty();
    case HourlyReports:
        // Only an hourly report with at least one listed block has children.
        return command == c.hourlyReport.command && !ListedReportBlocks(reference).empty();
    default:
        return false;
    }
}

std::vector<int32_t> CComponentTreeCtrl::PlantChildren(int32_t reference, int32_t command)
{
    const TreeCommands& c = Commands();
    std::vector<int32_t> found;
    // Drops references of 0 or less and any already found, so each child appears once, in the
    // order first met.
    auto add = [&](int32_t child) {
        if (child > 0 && std::find(found.begin(), found.end(), child) == found.end())
            found.push_back(child);
    };
    // The pumps that the component's keywords of its list name.
    const std::pair<const VynIndex*, int16_t> PumpLists[] = {
        {&c.loop, 120},      {&c.chiller, 121},   {&c.boiler, 122},  {&c.dwHeater, 123},
        {&c.heatRejection, 124}, {&c.generator, 125}, {&c.storage, 126}, {&c.groundLoop, 127},
    };
    for (const auto& [index, listType] : PumpLists) {
        // Only the entry whose resolved command equals this component's command is read.
        if (index->command <= 0 || index->command != command)
            continue;
        // Each keyword of the list's entries is read as a symbol and turned into the pump it
        // names. A failed read or an empty symbol adds nothing.
        if (CPXVYNComKeyCommandArray* entries = PXGETVYNCOMKEYLIST(listType))
            for (int e = 0; e < entries->GetSize(); ++e) {
                const CPXVYNComKeyCommand* entry = entries->GetAt(e);
                for (int k = 0; k < entry->m_keywords.GetSize(); ++k) {
                    LONG symbol = 0;
                    if (VYNRETRIEVEDATA(command, entry->m_keywords.GetAt(k), &symbol, reference, 0, -1, 0, -1, -1,
                                        -1, -1, 0, 2) > 0 &&
                        symbol > 0)
                        add(GETVYNREFIDXFROMCOMSYMIDXS(c.pump.command, symbol));
                }
            }
    }
    // What names the loop in the keywords of its type's list.
    if (command == c.loop.command) {
        // The loop's type picks the list 99 + type; e.g. type 1 reads list 100. A type of -1 reads
        // no list.
        int32_t type = SymbolValueOf(command, c.loop.keyword, reference);
        // The loop as a symbol. When that is 0 or less the search below does not run.
        LONG loopSymbol = VYNCOMREFTOSYMBOLINDEX(command, reference, 0, -1, -1, -1, -1);
        CPXVYNComKeyCommandArray* entries = type > 0 ? PXGETVYNCOMKEYLIST(static_cast<int16_t>(99 + type)) : nullptr;
        for (int e = 0; entries && loopSymbol > 0 && e < entries->GetSize(); ++e) {
            const CPXVYNComKeyCommand* entry = entries->GetAt(e);
            // The keyword ids are passed as a counted list, count first; 3 keywords give {3, k1,
            // k2, k3}.
            std::vector<SHORT> keywords{static_cast<SHORT>(entry->m_keywords.GetSize())};
            for (int k = 0; k < entry->m_keywords.GetSize(); ++k)
                keywords.push_back(static_cast<SHORT>(entry->m_keywords.GetAt(k)));
            // Each found reference is passed back as the cursor for the next search, starting at
            // 0, until the kit answers 0 or less.
            for (LONG next = GETVYNREFOFNEXTASSIGNMENT(entry->m_nCommand, keywords.data(), loopSymbol, 0); next > 0;
                 next = GETVYNREFOFNEXTASSIGNMENT(entry->m_nCommand, keywords.data(), loopSymbol, next))
                add(next);
        }
    }
    return found;
}

std::vector<int32_t> CComponentTreeCtrl::ListedReportBlocks(int32_t report)
{
    const TreeCommands& c = Commands();
    std::vector<int32_t> blocks;
    // The number of entries the report's block list holds.
    LONG count = VYNARRAYORLISTMAXORNUMDEFINED(c.hourlyReport.command, c.hourlyReport.keyword, report, 0, 0, -1, 0);
    for (LONG i = 0; i < count; ++i) {
        LONG block = VYNGETARRAYORLISTREFERENCEINDEX(c.hourlyReport.command, c.hourlyReport.keyword, report,
                                                     c.reportBlock.command, static_cast<SHORT>(i), 0);
        // Entries that do not resolve to a block are skipped, keeping the others in list order.
        if (block > 0)
            blocks.push_back(block);
    }
    return blocks;
}

std::vector<int32_t> CComponentTreeCtrl::UnlistedReportBlocks()
{
    const TreeCommands& c = Commands();
    auto references = [](int32_t command) {
        std::vector<int32_t> all;
        // Builds the kit's reference list of the command and reads all of it before the next call
        // builds another. An unresolved command gives none.
        SHORT count = command > 0 ? CREATEVYNREFERENCELIST(command, -1) : SHORT{0};
        for (SHORT i = 0; i < count; ++i)
            all.push_back(GETVYNREFERENCEINLIST(i));
        return all;
    };
    std::vector<int32_t> blocks = references(c.reportBlock.command);
    for (int32_t report : references(c.hourlyReport.command))
        for (int32_t listed : ListedReportBlocks(report))
            blocks.erase(std::remove(blocks.begin(), blocks.end(), listed), blocks.end());
    return blocks;
}

// --- Opening, closing and choosing nodes -------------------------------------------

void CComponentTreeCtrl::ExpandNode(NodeHandle node)
{
    std::vector<Pending> queue;
    try {
        // Builds one level only: openTo is 0 and the queued children are dropped, so grandchildren
        // wait until their own node is opened.
        BuildNodes({GetNumberOfNode(node), GETVYNNODEBYREFERENCE(NodeReference(node)) != nullptr, true}, 0,
                   false, queue);
    } catch (const BuildFailure&) {
        AfxMessageBox("Failed to Create Nodes");
    }
}

void CComponentTreeCtrl::CollapseNode(NodeHandle node)
{
    // Removes the child nodes, then repaints the node so its marker shows it closed.
    RemoveChildren(node);
    RefreshNode(node, 0, 0, 0);
}

void CComponentTreeCtrl::MakeNodeCurrent(NodeHandle node)
{
    // Clears the old current node before marking the new one, then scrolls it into view.
    ClearCurrent(0);
    MakeCurrent(node, 1);
    ShowNode(node);
}

void CComponentTreeCtrl::ReportSelection()
{
    // Sends the control id and the focus node's component, 0 when there is none.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CTRLFOCUS, static_cast<WPARAM>(GetDlgCtrlID()),
                            static_cast<LPARAM>(NodeReference(GetFocusNode())));
}

void CComponentTreeCtrl::SelectComponent()
{
    // Hourly report trees only report their choice and activate nothing.
    if (m_nKind == HourlyReports)
        return;
    NodeHandle node = GetCurrentNode();
    int32_t reference = NodeReference(node);
    if (reference <= 0)
        return;
    // In the plant tree each node above is also made active, nearest first. This keeps the chain
    // from the chosen equipment up to its loop active.
    SETACTIVEVYNREFERENCE(reference, 0, 1);
    if (m_nKind == Plant)
        for (NodeHandle up = GetParentNode(node); up; up = GetParentNode(up))
            if (int32_t above = NodeReference(up); above > 0)
                SETACTIVEVYNREFERENCE(above, 0, 1);
    CWnd* frame = AfxGetMainWnd();
    // A Go To is posted, so it runs after this handler returns. A command without one instead
    // refreshes the frame right away and closes the Tree List.
    if (UINT goTo = GoToCommandFor(NodeCommand(node))) {
        if (frame)
            frame->PostMessage(WM_COMMAND, goTo, 0);
    } else {
        if (frame)
            frame->SendMessage(WM_REFRESHALL);
        CloseTreeList();
    }
    // Cleared on both paths, including when the tree stays open after a Go To.
    TreeWindowOpen = 0;
}

int32_t CComponentTreeCtrl::OnNotify1184(int16_t, int32_t)
{
    // Only mode 1 windows respond.
    if (m_nMode != 1)
        return 0;
    if (m_nKind == HourlyReports)
        ReportSelection();
    // A hit on the marker toggles the node: one with child nodes is closed, one without is built.
    if (MarkerWasHit()) {
        NodeHandle current = GetFocusNode();
        if (GetFirstChild(current))
            CollapseNode(current);
        else if (current)
            ExpandNode(current);
    }
    return 0;
}

int32_t CComponentTreeCtrl::OnNotify1194(int16_t, int32_t)
{
    if (m_nMode != 1)
        return 0;
    NodeHandle current = GetFocusNode();
    int16_t key = GetNotifiedKey();
    // Plus builds only a node not yet open, so its children are never built twice.
    if (key == tree::PlusKey) {
        if (current && !GetFirstChild(current))
            ExpandNode(current);
    } else if (key == tree::MinusKey) {
        if (current)
            CollapseNode(current);
    } else if (!MarkerWasHit()) {
        SelectComponent();
    }
    return 0;
}

// --- Messages -------------------------------------------------------------------------

void CComponentTreeCtrl::CloseTreeList()
{
    // Both flags are cleared before the close is posted; the window closes after the current
    // handler returns.
    TreeWindowOpen = 0;
    SkipLocateRebuild = 0;
    PostMessage(WM_CLOSE);
}

UINT CComponentTreeCtrl::OnGetDlgCode()
{
    // Asks for every key, so Tab, Escape and the arrows reach OnKeyDown instead of dialog
    // navigation.
    return DLGC_WANTALLKEYS;
}

void CComponentTreeCtrl::OnKeyDown(UINT key, UINT, UINT)
{
    // In the Tree List, Escape and Tab close the window. Elsewhere, Tab moves focus to the next
    // dialog item, or the previous one while Shift is down.
    if ((key == VK_ESCAPE || key == VK_TAB) && IsTreeList()) {
        CloseTreeList();
        return;
    }
    if (key == VK_TAB) {
        if (CWnd* parent = GetParent())
            if (HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), m_hWnd, GetKeyState(VK_SHIFT) < 0))
                ::SetFocus(next);
        return;
    }
    // Right goes to the first child or builds the children. Left closes an open node or goes to
    // the parent.
    if (m_nMode == 1 && (key == VK_LEFT || key == VK_RIGHT)) {
        NodeHandle current = GetFocusNode();
        if (!current)
            return;
        NodeHandle child = GetFirstChild(current);
        if (key == VK_RIGHT) {
            if (child)
                MakeNodeCurrent(child);
            else
                ExpandNode(current);
        } else if (child) {
            CollapseNode(current);
        } else if (NodeHandle parent = GetParentNode(current)) {
            MakeNodeCurrent(parent);
        } else {
            AfxMessageBox("Parent Node is Null");
        }
        return;
    }
    // Every other key gets the default handling.
    Default();
}

void CComponentTreeCtrl::OnKillFocus(CWnd*)
{
    // Losing focus closes the Tree List, like Escape.
    if (IsTreeList())
        CloseTreeList();
    Default();
}

void CComponentTreeCtrl::OnDestroy()
{
    // Only the flag is cleared here, since the window is already being destroyed.
    if (IsTreeList())
        TreeWindowOpen = 0;
    Default();
}

void CComponentTreeCtrl::TakeDoubleClick(UINT doubleClick, UINT flags, CPoint point)
{
    // The button-up message that ends the wait matches the button that was double-clicked.
    const UINT buttonUp = doubleClick == WM_LBUTTONDBLCLK   ? WM_LBUTTONUP
                          : doubleClick == WM_MBUTTONDBLCLK ? WM_MBUTTONUP
                                                            : WM_RBUTTONUP;
    SetCapture();
    // The key state of the same button, read when no message is queued.
    const int button = buttonUp == WM_LBUTTONUP ? VK_LBUTTON : buttonUp == WM_MBUTTONUP ? VK_MBUTTON : VK_RBUTTON;
    HWND window = m_hWnd;
    for (;;) {
        MSG message{};
        // Only this window's messages are removed. Those other than quit, the matching button-up
        // and paints are dropped without being handled.
        if (::PeekMessage(&message, window, 0, 0, PM_REMOVE)) {
            // A quit met on the way is the program's: it is left for its loop.
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            if (message.message == buttonUp)
                break;
            // A paint taken is done, so that it is not offered again.
            if (message.message == WM_PAINT)
                ::DispatchMessage(&message);
            continue;
        }
        // Nothing queued: the button was let go where no message tells it.
        if (!(::GetAsyncKeyState(button) & 0x8000) || !::IsWindow(window))
            break;
    }
    // A window destroyed while waiting gets no double click.
    if (!::IsWindow(window))
        return;
    // After the button is up, the double click goes to the window's default procedure with the
    // original position.
    DefWindowProc(doubleClick, flags, MAKELPARAM(point.x, point.y));
    // Releases the capture only when this window still holds it.
    if (::IsWindow(window) && ::GetCapture() == window)
        ::ReleaseCapture();
}

void CComponentTreeCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    TakeDoubleClick(WM_LBUTTONDBLCLK, flags, point);
}

void CComponentTreeCtrl::OnMButtonDblClk(UINT flags, CPoint point)
{
    TakeDoubleClick(WM_MBUTTONDBLCLK, flags, point);
}

void CComponentTreeCtrl::OnRButtonDblClk(UINT flags, CPoint point)
{
    TakeDoubleClick(WM_RBUTTONDBLCLK, flags, point);
}

void CComponentTreeCtrl::PostNcDestroy()
{
    CNodeCtrl::PostNcDestroy();
    // Deletes the object after the base class finishes. Nothing may touch members after this call.
    if (m_bAutoDelete)
        delete this;
}
