/*
 * Builds the plant schematic of the active circulation loop, with all its state in
 * ThePlantSchematic. BuildPlantSchematic runs the steps in order: CollectPlantComponents fills
 * four sides from the model, AssignPlantIcons gives each entry an icon and label and drops those
 * without, StackPlantComponents folds groups of like entries into one stacked entry while a side
 * or the whole exceeds its limit, ComputePlantLayout and LayoutPlantColumns place them, and one
 * icon button is made per entry. DrawPlantLoop paints the loop's ring behind the buttons.
 * SyncPlantComponent moves the active loop to one the component on screen serves, and
 * FillPlantElementList and ChoosePlantElement serve the list a stacked button opens.
 */
#include "geometry/plantschematic.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "geometry/geometryservices.h"
#include "screens/frameservices.h"
#include "screens/iconbtn.h"
#include "screens/kapcombo.h"
#include "screens/kaplistbox.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

// Bound at static initialisation to the core state's field, so reads and writes through the
// header's name go to TheCoreState.
constinit int16_t& PlantDiagramState = TheCoreState.PlantDiagramState;

// Shared by every function below: the four sides, the stacks, the layout, the loop the buttons
// were built for and the last element list handle; each build clears what it refills.
PlantSchematicState ThePlantSchematic;

namespace {

// Puts the whole schematic back to a default-constructed state when the editor's state is reset.
void ResetPlantSchematic()
{
    ThePlantSchematic = PlantSchematicState{};
}
// Exists only so the registration runs during static initialisation.
[[maybe_unused]] const bool PlantResetRegistered = RegisterStateReset(&ResetPlantSchematic);

// Truncates toward zero; every scaled length goes through it, so 27 at scale 0.8 gives 21, not 22.
int Truncate(double value)
{
    return static_cast<int>(value);
}

// The commands of the vocabulary the schematic reads, and the keywords it
// reads of them.
VynIndex LoopCommand{"CIRCULATION-LOOP"};
// Each index names a command and optionally one of its keywords; its command and keyword numbers
// are filled in by Resolve in InitPlantIndices, and an unresolved index has a command of 0 or
// less, which KindOf and GroupCommand treat as matching nothing.
VynIndex LoopPump{"CIRCULATION-LOOP", "LOOP-PUMP"};
VynIndex LoopTypeKeyword{"CIRCULATION-LOOP", "TYPE"};
VynIndex LoopPrimary{"CIRCULATION-LOOP", "PRIMARY-LOOP"};
VynIndex LoopSubtype{"CIRCULATION-LOOP", "SUBTYPE"};
VynIndex ChillerType{"CHILLER", "TYPE"};
VynIndex BoilerType{"BOILER", "TYPE"};
VynIndex HeaterType{"DW-HEATER", "TYPE"};
VynIndex RejectionType{"HEAT-REJECTION", "TYPE"};
VynIndex FreeCoolingType{"TWR-FREE-COOLING", "TYPE"};
VynIndex GeneratorType{"ELEC-GENERATOR", "TYPE"};
VynIndex StorageType{"THERMAL-STORAGE", "TYPE"};
VynIndex GroundLoopType{"GROUND-LOOP-HX", "TYPE"};
VynIndex ExchangerCommand{"HEAT-EXCHANGER"};
VynIndex PumpCommand{"PUMP"};
VynIndex SystemCommand{"SYSTEM"};
VynIndex ZoneCommand{"ZONE"};
VynIndex SteamMeterLoop{"STEAM-METER", "CIRCULATION-LOOP"};
VynIndex ChwMeterLoop{"CHW-METER", "CIRCULATION-LOOP"};

// Every index of the file, resolved together by InitPlantIndices.
VynIndex* const AllIndices[] = {&LoopCommand,     &LoopPump,      &LoopTypeKeyword, &LoopPrimary,   &LoopSubtype,
                                &ChillerType,     &BoilerType,    &HeaterType,      &RejectionType, &FreeCoolingType,
                                &GeneratorType,   &StorageType,   &GroundLoopType,  &ExchangerCommand,
                                &PumpCommand,     &SystemCommand, &ZoneCommand,     &SteamMeterLoop, &ChwMeterLoop};

// The commands whose plant type is their TYPE, with that keyword.
VynIndex* const TypedCommands[] = {&ChillerType,    &BoilerType,   &HeaterType,     &RejectionType, &FreeCoolingType,
                                   &GeneratorType,  &StorageType,  &GroundLoopType, &LoopTypeKeyword};

// One row of the command table: icon and label before the rules that
// depend on the plant or the loop type, state, target, the two codes and
// the stack group.
enum class PlantKind { Other, Loop, Chiller, Boiler, Heater, Rejection, FreeCooling, Generator, Storage, GroundLoop,
                       // Kinds of entry, one per command the schematic knows; Other covers any
                       // command not matched or not resolved.
                       Exchanger, Pump, System, Zone, SteamMeter, ChwMeter };

// What RowOf answers for a command: its kind, its module state, its target and the two codes
// handed to each button.
struct PlantRow {
    PlantKind kind;
    int16_t state, target, codeA, codeB;
};

// Linear search over the resolved indices, first match wins; a non-positive command, or one whose
// index did not resolve, gives Other. Loops are recognised by LoopCommand only; the loop's TYPE
// index shares its command.
PlantKind KindOf(int32_t command)
{
    if (command <= 0)
        return PlantKind::Other;
    const std::pair<VynIndex*, PlantKind> kinds[] = {
        {&LoopCommand, PlantKind::Loop},          {&ChillerType, PlantKind::Chiller},
        {&BoilerType, PlantKind::Boiler},         {&HeaterType, PlantKind::Heater},
        {&RejectionType, PlantKind::Rejection},   {&FreeCoolingType, PlantKind::FreeCooling},
        {&GeneratorType, PlantKind::Generator},   {&StorageType, PlantKind::Storage},
        {&GroundLoopType, PlantKind::GroundLoop}, {&ExchangerCommand, PlantKind::Exchanger},
        {&PumpCommand, PlantKind::Pump},          {&SystemCommand, PlantKind::System},
        {&ZoneCommand, PlantKind::Zone},          {&SteamMeterLoop, PlantKind::SteamMeter},
        {&ChwMeterLoop, PlantKind::ChwMeter}};
    for (const auto& [index, kind] : kinds)
        if (index->command > 0 && index->command == command)
            return kind;
    return PlantKind::Other;
}

// The state values are the same module states SyncPlantComponent maps back to commands (19 system,
// 20 zone, 21 to 26, 28 to 32 for the equipment); e.g. a boiler gives state and target 22 here,
// and module state 22 gives the boiler command there.
PlantRow RowOf(int32_t command)
{
    switch (KindOf(command)) {
    case PlantKind::Loop: return {PlantKind::Loop, 17, 3069, -1, -1};
    case PlantKind::Chiller: return {PlantKind::Chiller, 21, 21, -1, -1};
    case PlantKind::Boiler: return {PlantKind::Boiler, 22, 22, -1, -1};
    case PlantKind::Heater: return {PlantKind::Heater, 23, 23, -1, -1};
    case PlantKind::Rejection: return {PlantKind::Rejection, 24, 24, -1, -1};
    case PlantKind::FreeCooling: return {PlantKind::FreeCooling, 25, 25, -1, -1};
    case PlantKind::Generator: return {PlantKind::Generator, 26, 26, -1, -1};
    case PlantKind::Storage: return {PlantKind::Storage, 28, 28, -1, -1};
    case PlantKind::GroundLoop: return {PlantKind::GroundLoop, 30, 30, -1, -1};
    case PlantKind::Exchanger: return {PlantKind::Exchanger, 29, 29, -1, -1};
    case PlantKind::Pump: return {PlantKind::Pump, 27, 2500, 0, 0};
    case PlantKind::System: return {PlantKind::System, 19, 33, -1, 0};
    case PlantKind::Zone: return {PlantKind::Zone, 20, 34, -1, 0};
    case PlantKind::SteamMeter: return {PlantKind::SteamMeter, 31, 3102, -1, -1};
    case PlantKind::ChwMeter: return {PlantKind::ChwMeter, 32, 3105, -1, -1};
    default: return {PlantKind::Other, 0, 0, -1, -1};
    }
}

// The command of each stack group, in stacking order.
int16_t GroupCommand(int group)
{
    // One command per group, indexed by group number, which must lie in 0 to PlantGroupCount - 1;
    // the order is the order StackPlantComponents tries groups, so loops and zones are stacked
    // before chillers.
    VynIndex* const commands[PlantGroupCount] = {&LoopCommand,   &ZoneCommand,     &SystemCommand, &PumpCommand,
                                                 &GeneratorType, &ExchangerCommand, &StorageType,  &GroundLoopType,
                                                 &FreeCoolingType, &RejectionType, &HeaterType,    &BoilerType,
                                                 &ChillerType,   &LoopCommand,     &SteamMeterLoop, &ChwMeterLoop};
    // An unresolved command comes back as 0 or less, and StackGroup then skips the group.
    return commands[group]->command;
}

// The loop types that take the middle icon of each loop, pump, system and zone triple below.
bool HotLoop(int16_t t)
{
    return t == 2 || t == 3 || t == 5 || t == 7;
}

// The icon and label of an entry by the command table; -1 for a command
// outside it.
void IconAndLabel(int side, int16_t command, int16_t plantType, int16_t t, int16_t& icon, int16_t& label)
{
    // Both start at -1 so a kind without a case reaches the range check with no icon and no label.
    icon = label = -1;
    switch (KindOf(command)) {
    case PlantKind::Loop:
        // A loop in the top or bottom row is labelled by its type: type 1 on top gives label 46,
        // Prim. CHW Loop, and type 1 at the bottom gives 55, Sec. CHW Loop.
        if (side == PlantTopRow || side == PlantBottomRow) {
            icon = t == 0 ? 20 : HotLoop(t) ? 21 : 22;
            label = static_cast<int16_t>((side == PlantTopRow ? 46 : 55) + plantType - 1);
        } else {
            // The right column's rule serves a loop a left-column list names.
            icon = t == 0 ? 10 : HotLoop(t) ? 9 : 11;
            label = 42;
        }
        break;
    case PlantKind::Chiller:
        // Chiller types 6 to 8 map to labels 5 to 7, the three absorption chillers of the label
        // table, and share icon 2; the other types use icon 0.
        icon = plantType == 6 || plantType == 7 || plantType == 8 ? 2 : 0;
        label = static_cast<int16_t>(plantType - 1);
        break;
    case PlantKind::Boiler: icon = 1, label = static_cast<int16_t>(plantType + 8); break;
    case PlantKind::Heater: icon = 17, label = static_cast<int16_t>(plantType + 14); break;
    case PlantKind::Rejection: icon = 3, label = static_cast<int16_t>(plantType + 19); break;
    // Tower free cooling: the tower that cools the water.
    case PlantKind::FreeCooling:
        icon = 3, label = static_cast<int16_t>(plantType + 22);
        break;
    case PlantKind::Generator: icon = 0, label = static_cast<int16_t>(plantType + 25); break;
    case PlantKind::Storage: icon = 4, label = static_cast<int16_t>(plantType + 29); break;
    case PlantKind::GroundLoop: icon = 15, label = 43; break;
    case PlantKind::Exchanger: icon = 0, label = 39; break;
    case PlantKind::Pump: icon = t == 0 ? 13 : HotLoop(t) ? 12 : 14, label = 38; break;
    case PlantKind::System: icon = t == 0 ? 7 : HotLoop(t) ? 6 : t == 6 ? 16 : 8, label = 40; break;
    case PlantKind::Zone: icon = t == 0 ? 7 : HotLoop(t) ? 6 : 8, label = 41; break;
    case PlantKind::SteamMeter: icon = 18, label = 44; break;
    case PlantKind::ChwMeter: icon = 19, label = 45; break;
    default: break;
    }
    // A type beyond the labels has no label: no button.
    if (label < 0 || label >= PlantLabelCount)
        icon = label = -1;
}

// The symbol a symbol keyword of the component holds; 0 when unset or unread.
int32_t ReadSymbol(int16_t command, int16_t keyword, int32_t reference)
{
    // The value is read as raw 32 bits; the reserved-value check looks at the same bits as a
    // float, so a field holding the model's reserved marker counts as unset, as does a failed
    // read.
    LONG symbol = 0;
    if (command <= 0 || keyword <= 0 ||
        VYNRETRIEVEDATA(command, keyword, &symbol, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2) <= 0 ||
        ISVYNRESERVEDVALUE(std::bit_cast<float>(symbol)))
        return 0;
    return symbol;
}

int IconWidth(int16_t icon, double scale)
{
    // Scaled and truncated width from the icon table; an icon outside the table, including -1, has
    // width 0, which RemoveAt relies on. E.g. icon 9, 32 wide, at scale 0.75 gives 24.
    return icon >= 0 && icon < PlantIconCount ? Truncate(PlantIconKeys[icon].width * scale) : 0;
}

int IconHeight(int16_t icon, double scale)
{
    return icon >= 0 && icon < PlantIconCount ? Truncate(PlantIconKeys[icon].height * scale) : 0;
}

// Every component of the command one of whose keywords holds the symbol, in
// model order, onto the side.
void CollectAssigned(int side, int16_t command, const std::vector<SHORT>& keywords, int32_t symbol)
{
    // Each call passes the previous reference to get the next, starting from 0, until a
    // non-positive reference ends the walk; the keyword list is passed as its count followed by
    // the keywords, as the {1, keyword} list of CollectPlantComponents shows.
    PlantColumn& column = ThePlantSchematic.columns[side];
    for (LONG reference = GETVYNREFOFNEXTASSIGNMENT(command, keywords.data(), symbol, 0); reference > 0;
         reference = GETVYNREFOFNEXTASSIGNMENT(command, keywords.data(), symbol, reference)) {
        // Components whose type cannot be read, such as a chiller with TYPE unset, are left out.
        int16_t type = GetPlantComponentType(command, reference);
        if (type >= 0)
            column.Append(reference, command, type);
    }
}

// Stacks the group's entries of the column when it holds two or more.
void StackGroup(PlantColumn& column, int group)
{
    // Only entries not yet in a stack count, so a group already stacked on this side is not
    // stacked again.
    PlantStackList& stacks = ThePlantSchematic.stacks;
    const int16_t command = GroupCommand(group);
    if (command <= 0)
        return;
    int found = 0;
    for (int i = 0; i < column.count; ++i)
        found += column.command[static_cast<size_t>(i)] == command && column.stack[static_cast<size_t>(i)] == 0;
    if (found < 2)
        return;
    // The new stack's range starts at the current end of members, and the found references are
    // appended below, so first to last covers exactly this group.
    const int first = static_cast<int>(stacks.members.size());
    stacks.first.push_back(first);
    stacks.last.push_back(first + found - 1);
    stacks.command.push_back(command);
    stacks.group.push_back(static_cast<int16_t>(group));
    bool kept = false;
    // The first member stays in place carrying the stack's number; the rest leave the column. E.g.
    // zones at positions 1, 3 and 4 put three references into members, position 1 keeps the stack,
    // positions 3 and 4 go and count drops by 2.
    for (int i = 0; i < column.count;) {
        auto at = static_cast<size_t>(i);
        if (column.command[at] != command || column.stack[at] != 0) {
            // Only skipped entries advance i; a removed entry's successor moves into position i
            // and is examined next.
            ++i;
            continue;
        }
        stacks.members.push_back(column.reference[at]);
        if (!kept) {
            column.stack[at] = static_cast<int16_t>(stacks.Count());
            kept = true;
            ++i;
        } else {
            column.RemoveAt(i);
        }
    }
}

// Entries over all four sides, which is the number of buttons the build would make.
int TotalEntries()
{
    int total = 0;
    for (const PlantColumn& column : ThePlantSchematic.columns)
        total += column.count;
    return total;
}

// A row's icons from left to right.
void LayoutRow(PlantColumn& column, const PlantLayout& layout, int y)
{
    // A single entry is centred. With more, the spacing is kept when it fits, else the gap
    // shrinks. E.g. span 600, three icons of 54 (w 162): 2 × 150 + 162 = 462 fits, gap 150, start
    // rowLeft + 69. Five icons (w 270): 870 does not fit, gap (600 − 270) / 4 = 82, start rowLeft.
    // When w alone exceeds the span the gap is negative and icons overlap.
    const int span = layout.rowRight - layout.rowLeft;
    const int n = column.count;
    const int w = column.totalWidth;
    int x = layout.rowLeft + (span - w) / 2;
    int gap = 0;
    if (n >= 2) {
        if ((n - 1) * layout.spacing + w > span) {
            gap = (span - w) / (n - 1);
            x = layout.rowLeft;
        } else {
            gap = layout.spacing;
            x = layout.rowLeft + (span - (n - 1) * layout.spacing - w) / 2;
        }
    }
    for (int i = 0; i < n; ++i) {
        auto at = static_cast<size_t>(i);
        column.x[at] = static_cast<int16_t>(x);
        column.y[at] = static_cast<int16_t>(y);
        x += gap + IconWidth(column.icon[at], layout.scale);
    }
}

// A column's icons from top to bottom: one centred, two at their places,
// and any further ones below the second at the same step.
void LayoutColumn(PlantColumn& column, const PlantLayout& layout, int oneY, const int (&twoY)[2], int centreX)
{
    // Each icon is centred in a slot-wide cell whose left edge is centreX. With twoY {100, 180}, a
    // third entry goes at 260 and a fourth at 340.
    for (int i = 0; i < column.count; ++i) {
        auto at = static_cast<size_t>(i);
        column.x[at] = static_cast<int16_t>((layout.slot - IconWidth(column.icon[at], layout.scale)) / 2 + centreX);
        int y = column.count == 1 ? oneY : i < 2 ? twoY[i] : twoY[1] + (i - 1) * (twoY[1] - twoY[0]);
        column.y[at] = static_cast<int16_t>(y);
    }
}

// The handle FillPlantElementList stored; a destroyed window, or a handle with no permanent MFC
// object, gives null.
CKAPElemListBox* RememberedList()
{
    HWND list = ThePlantSchematic.elementList;
    if (!list || !::IsWindow(list))
        return nullptr;
    return dynamic_cast<CKAPElemListBox*>(CWnd::FromHandlePermanent(list));
}

// The loop whose U-name is the symbol, 0 when none.
int32_t LoopOfSymbol(int32_t symbol)
{
    // Looks the symbol up among the loop command's components; the result is a loop reference, or
    // 0 or less when none matches.
    return symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(LoopCommand.command, symbol) : 0;
}

} // namespace

// Each icon's bitmap key and unscaled width and height, indexed by the icon numbers IconAndLabel
// gives.
const PlantIconKey PlantIconKeys[PlantIconCount] = {
    {"PE_CMPC", 54, 80}, {"PE_BOIL", 54, 74}, {"PE_ABSC", 54, 80}, {"PE_CLTW", 54, 80}, {"PE_STOR", 54, 80},
    {"PE_CHWU", 54, 80}, {"BS_PHTC", 54, 54}, {"BS_CHCL", 54, 54}, {"BS_CNCL", 54, 54}, {"PE_PARH", 32, 70},
    {"PE_PARC", 32, 70}, {"PE_PACN", 32, 70}, {"PE_PMPH", 54, 70}, {"PE_PMPC", 54, 70}, {"PE_PMCN", 54, 70},
    {"PE_GRHX", 54, 64}, {"BS_WLCL", 54, 54}, {"PE_DHW", 54, 40},  {"PE_HMTR", 54, 40}, {"PE_CMTR", 54, 40},
    {"PL_CHCH", 54, 70}, {"PL_HWHW", 54, 70}, {"PL_CWCW", 54, 70}};

// The labels by index; each kind of equipment takes its labels from its
// TYPE value on (chillers from value 1 at label 0, boilers at 9, water
// heaters at 15, heat rejection at 20, tower free cooling at 23,
// generators at 26, storage at 30), in the order of that keyword's symbols.
const char* const PlantLabels[PlantLabelCount] = {
    // CHILLER: RECIPROCATING, SCROLL, SCREW, CENTRIFUGAL, VAR-SPEED-CENT,
    // ABSOR-1-STAGE, ABSOR-2-STAGE, ABSOR-DIRECT, ENGINE-DRIVEN
    "Recip Chiller", "Scroll Chiller", "Screw Chiller", "Cent Chiller", "VS Cent Chiller",
    "1-Stg Absorp Chiller", "2-Stg Absorp Chiller", "Gas Abs Chiller", "Engine Chiller",
    // BOILER: HW-GAS, HW-OIL, HW-ELECTRIC, HW-CONDENSING, STEAM-GAS, STEAM-OIL
    "Gas HW Boiler", "Oil HW Boiler", "Elec HW Boiler", "Cond HW Boiler", "Gas Steam Boiler",
    "Oil Steam Boiler",
    // DW-HEATER: GAS-TANK, ELEC-TANK, HEAT-PUMP, INDIRECT, GAS-INSTANT
    "Gas DHW Heater", "Elec DHW Heater", "Ht Pump DHW Heater", "Indirect DHW Heater", "Gas Inst DHW Heater",
    // HEAT-REJECTION: OPEN-TOWER, CLOSED-TOWER, DRY-COOLER
    "Open Tower", "Closed Tower", "Dry Cooler",
    // TWR-FREE-COOLING: PLATE-HX, STRAINER, THERMOSIPHON
    "Plate HX Free Cool", "Strainer Free Cool", "Thermosiph Free Cool",
    // ELEC-GENERATOR: ENGINE, GAS-TURBINE, FUEL-CELL, PHOTOVOLTAIC
    "Engine Generator", "Gas Turbine Gen", "Fuel Cell", "PV Array",
    // THERMAL-STORAGE: CHW-TANK, HW-TANK, ICE-ON-COIL, ICE-HARVEST,
    // ICE-SLURRY, EUTECTIC, DUAL-TANK, DUAL-STRATIFY
    "Cold Water Tank", "Hot Water Tank", "Ice-on-Coil Tank", "Ice Harvester", "Ice Slurry Tank",
    "Eutectic Tank", "Dual Tank", "Dual Stratified Tank", "Loop Pump", "Heat Recovery", "System Coil",
    "Zone Coil", "Loop Params", "Ground Loop HX", "Steam Meter", "CHW Meter", "Prim. CHW Loop",
    "Prim. 2-Pipe Loop", "Prim. Ht Rec Loop", "Prim. HW Loop", "Prim. 2h-Pipe Loop", "Prim. Steam Loop",
    "Prim. WLHP Loop", "Prim. DHW Loop", "Prim. CW Loop", "Sec. CHW Loop", "Sec. 2-Pipe Loop",
    "Sec. Ht Rec Loop", "Sec. HW Loop", "Sec. 2h-Pipe Loop", "Sec. Steam Loop", "Sec. WLHP Loop",
    "Sec. DHW Loop", "Sec. CW Loop"};

// Indexed like GroupCommand; the name is shown on a stacked button as "(n name)".
const char* const PlantGroupNames[PlantGroupCount] = {
    "loops",         "zones",          "systems",    "pumps",      "generators", "ht exchangers",
    "TES",           "ground loops",   "twr free cool", "heat rejectors", "dw heaters", "boilers",
    "chillers",      "circ loops",     "steam meters", "CHW meters"};

// Empties all the parallel arrays and resets count and totalWidth.
void PlantColumn::Clear()
{
    *this = PlantColumn{};
}

// All eight arrays grow together so each index is one entry; icon and label stay -1 until
// AssignPlantIcons and the position until layout. Count mirrors the arrays' size.
void PlantColumn::Append(int32_t ref, int16_t cmd, int16_t type)
{
    reference.push_back(ref);
    command.push_back(cmd);
    plantType.push_back(type);
    icon.push_back(-1);
    label.push_back(-1);
    stack.push_back(0);
    x.push_back(0);
    y.push_back(0);
    count = static_cast<int>(reference.size());
}

// i must lie in 0 to count − 1. The entry's width is taken off totalWidth at the layout's scale,
// the scale AssignPlantIcons added it with, so totalWidth stays the sum of the remaining icons.
void PlantColumn::RemoveAt(int i)
{
    auto at = static_cast<std::ptrdiff_t>(i);
    totalWidth -= IconWidth(icon[static_cast<size_t>(i)], ThePlantSchematic.layout.scale);
    reference.erase(reference.begin() + at);
    command.erase(command.begin() + at);
    plantType.erase(plantType.begin() + at);
    icon.erase(icon.begin() + at);
    label.erase(label.begin() + at);
    stack.erase(stack.begin() + at);
    x.erase(x.begin() + at);
    y.erase(y.begin() + at);
    count = static_cast<int>(reference.size());
}

// Drops every stack and member.
void PlantStackList::Clear()
{
    *this = PlantStackList{};
}

// Scale factors against a base of 800 by 311: a full screen width of 1200 gives sx 1.5, and a
// height of 248 gives sy about 0.797.
PlantViewMetrics PlantMetricsForHeight(int availableHeight)
{
    PlantViewMetrics metrics;
    metrics.width = FullScreenWidth;
    metrics.height = availableHeight;
    metrics.sx = FullScreenWidth / 800.0;
    metrics.sy = availableHeight / 311.0;
    metrics.fontHeight = GetStyleFontHeight(1, 0, 0);
    return metrics;
}

// Icons and gaps use s, the smaller of sx, sy and 1, so they shrink but never grow; margins follow
// sx and sy unclamped. E.g. sx 1.5, sy 0.8: s 0.8, slot 64, half 21, band 4, top margin 8, left
// margin 15.
PlantLayout ComputePlantLayout(const PlantViewMetrics& m, const bool (&filled)[PlantSides])
{
    PlantLayout l;
    const double s = std::min({m.sx, m.sy, 1.0});
    l.scale = s;
    l.slot = Truncate(80 * s);
    l.half = Truncate(27 * s);
    l.band = Truncate(5 * s);
    l.defaultInset = Truncate(20 * s);
    l.topMargin = Truncate(10 * m.sy);
    l.bottomMargin = Truncate(10 * m.sy);
    l.leftMargin = Truncate(10 * m.sx);
    l.rightMargin = Truncate(10 * m.sx);
    // A filled side puts the ring's middle line through its icons' middle: with the numbers above,
    // a filled top row gives 8 + 21 − 2 = 27, an empty one the default 16.
    l.insetTop = filled[PlantTopRow] ? l.topMargin + l.half - l.band / 2 : l.defaultInset;
    l.insetBottom = filled[PlantBottomRow] ? l.bottomMargin + l.half - l.band / 2 : l.defaultInset;
    l.insetLeft = filled[PlantLeftColumn] ? l.leftMargin + l.slot / 2 - l.band / 2 : l.defaultInset;
    l.insetRight = filled[PlantRightColumn] ? l.rightMargin + l.slot / 2 - l.band / 2 : l.defaultInset;
    l.spacing = Truncate(150 * s);
    l.rowLeft = Truncate(50 * s) + l.insetLeft;
    l.rowRight = m.width - l.insetRight - Truncate(50 * s);
    l.topRowY = l.topMargin;
    // The bottom row's icons sit a nominal two halves tall above the bottom margin.
    l.bottomRowY = m.height - l.bottomMargin - 2 * l.half;
    const int H = m.height;
    const int fh = m.fontHeight;
    // E.g. H 300, half 27, font height 16, s 1: one entry at 107, two at 59 and 155, further ones
    // 96 apart.
    l.leftOneY = H / 2 - l.half - fh;
    l.leftTwoY[0] = (H / 2 - l.half - fh) - l.half - fh - Truncate(5 * s);
    l.leftTwoY[1] = H / 2 + Truncate(5 * s);
    // With the same numbers: one entry at 118, two at 65 and 149, further ones 84 apart.
    l.rightOneY = H / 2 - Truncate(16 * s) - fh;
    l.rightTwoY[0] = l.leftTwoY[0] + Truncate(6 * s);
    l.rightTwoY[1] = H / 2 + Truncate(5 * s) - Truncate(6 * s);
    return l;
}

// Resolve is called before the && so every index is tried even after one fails; the result is 1
// only when all resolved.
int16_t InitPlantIndices()
{
    bool all = true;
    for (VynIndex* index : AllIndices)
        all = index->Resolve() && all;
    return all ? 1 : 0;
}

// Loops and the typed equipment take the value of their TYPE symbol; a non-positive reference, an
// unset TYPE or a value beyond int16 gives -1. Exchangers, pumps, systems, zones and meters have
// type 0 whatever the reference; anything else is -1.
int16_t GetPlantComponentType(int32_t command, int32_t reference)
{
    if (command <= 0)
        return -1;
    for (VynIndex* typed : TypedCommands) {
        if (typed->command != command)
            continue;
        if (reference <= 0)
            return -1;
        int32_t symbol = ReadSymbol(typed->command, typed->keyword, reference);
        LONG value = symbol > 0 ? VYNSYMBOLINDEXTOVALUE(symbol) : -1;
        return value >= 0 && value <= INT16_MAX ? static_cast<int16_t>(value) : int16_t{-1};
    }
    switch (KindOf(command)) {
    case PlantKind::Exchanger:
    case PlantKind::Pump:
    case PlantKind::System:
    case PlantKind::Zone:
    case PlantKind::SteamMeter:
    case PlantKind::ChwMeter:
        return 0;
    default:
        return -1;
    }
}

// The module state of the command's row; 0 for a command outside the table.
int16_t PlantStateOfCommand(int32_t command)
{
    return RowOf(command).state;
}

// The target of the command's row; 0 outside the table.
int16_t PlantTargetOfCommand(int32_t command)
{
    return RowOf(command).target;
}

// The first code of the command's row; -1 outside the table.
int16_t PlantViewCodeA(int32_t command)
{
    return RowOf(command).codeA;
}

// The second code of the command's row; -1 outside the table.
int16_t PlantViewCodeB(int32_t command)
{
    return RowOf(command).codeB;
}

// Needs an active loop with a symbol, else the sides stay empty. The loop's relatives come first,
// then the configured lists for side indices 0 to 2, then the loop and its pump on the right;
// collection order is button order within a side.
void CollectPlantComponents(int16_t t)
{
    for (PlantColumn& column : ThePlantSchematic.columns)
        column.Clear();
    const int16_t loopCommand = LoopCommand.command;
    const int32_t loop = GETACTIVEVYNREFERENCE(loopCommand);
    const int32_t symbol = loop > 0 ? VYNCOMREFTOSYMBOLINDEX(loopCommand, loop, 0, -1, 0, 0, 0) : 0;
    if (loopCommand <= 0 || loop <= 0 || symbol <= 0)
        return;
    PlantSchematicState& state = ThePlantSchematic;
    const int32_t subtypeSymbol = ReadSymbol(loopCommand, LoopSubtype.keyword, loop);
    const LONG subtype = subtypeSymbol > 0 ? VYNSYMBOLINDEXTOVALUE(subtypeSymbol) : -1;
    // A secondary loop's primary loop first in the top row.
    if (subtype == 2) {
        // Skipped when the PRIMARY-LOOP keyword is unset or the primary's type cannot be read.
        int32_t primary = LoopOfSymbol(ReadSymbol(loopCommand, LoopPrimary.keyword, loop));
        int16_t type = primary > 0 ? GetPlantComponentType(loopCommand, primary) : -1;
        if (primary > 0 && type >= 0)
            state.columns[PlantTopRow].Append(primary, loopCommand, type);
    }
    // A primary loop's secondaries along the bottom row.
    if (subtype == 1)
        CollectAssigned(PlantBottomRow, loopCommand, {1, LoopPrimary.keyword}, symbol);
    // The configured lists of the loop type.
    const int16_t listBase[3] = {150, 165, 180};
    // The list numbers are a base per side plus the loop type: type 3 reads lists 153, 168 and
    // 183.
    for (int side = 0; side < 3; ++side) {
        const CPXVYNComKeyCommandArray* list = PXGETVYNCOMKEYLIST(static_cast<int16_t>(listBase[side] + t));
        if (!list)
            continue;
        for (int i = 0; i < list->GetSize(); ++i) {
            const CPXVYNComKeyCommand* entry = list->GetAt(i);
            if (!entry || entry->m_nCommand <= 0)
                continue;
            std::vector<SHORT> keywords{entry->m_keywords.GetSize()};
            for (int16_t k = 0; k < entry->m_keywords.GetSize(); ++k)
                keywords.push_back(entry->m_keywords[k]);
            CollectAssigned(side, entry->m_nCommand, keywords, symbol);
        }
    }
    // The loop itself and its pump on the right.
    PlantColumn& right = state.columns[PlantRightColumn];
    // The loop goes in with type -1, which is harmless: outside the rows IconAndLabel ignores a
    // loop's type. Since it is always added, the right column holds at least one entry after a
    // successful collect.
    right.Append(loop, loopCommand, -1);
    int32_t pumpSymbol = ReadSymbol(loopCommand, LoopPump.keyword, loop);
    // The pump is found by the symbol of the loop's LOOP-PUMP keyword among the pump components; 0
    // or less adds none.
    int32_t pump = pumpSymbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(PumpCommand.command, pumpSymbol) : 0;
    if (pump > 0)
        right.Append(pump, PumpCommand.command, 0);
}

// The scale is stored first so that RemoveAt takes widths off at this scale. Stack marks are
// cleared since StackPlantComponents rebuilds every stack.
void AssignPlantIcons(int16_t t, double scale)
{
    ThePlantSchematic.layout.scale = scale;
    for (int side = 0; side < PlantSides; ++side) {
        PlantColumn& column = ThePlantSchematic.columns[side];
        column.totalWidth = 0;
        for (int i = 0; i < column.count;) {
            auto at = static_cast<size_t>(i);
            IconAndLabel(side, column.command[at], column.plantType[at], t, column.icon[at], column.label[at]);
            column.stack[at] = 0;
            // An entry without icon or label gets no button, and takes no
            // place in its side's layout either.
            if (column.icon[at] < 0 || column.label[at] < 0) {
                // IconAndLabel sets icon and label to -1 together, so a removed entry has width 0
                // and totalWidth is unchanged.
                column.RemoveAt(i);
                continue;
            }
            column.totalWidth += IconWidth(column.icon[at], scale);
            ++i;
        }
    }
}

// Three passes. First, each side over its own limit stacks groups in group order until it fits;
// e.g. with a limit of 4, a column of 2 loops, 3 zones and 2 pumps stacks loops (6 left) and zones
// (4 left) and keeps the pumps separate. Then, while the total exceeds the button count, every
// group on every side is stacked, and last entries are dropped from the highest side index down.
void StackPlantComponents()
{
    ThePlantSchematic.stacks.Clear();
    for (int side = 0; side < PlantSides; ++side) {
        PlantColumn& column = ThePlantSchematic.columns[side];
        for (int g = 0; g < PlantGroupCount && column.count > PlantSideLimits[side]; ++g)
            StackGroup(column, g);
    }
    // Beyond the buttons' ids: every group that still has two entries on a
    // side is stacked, and what is still too much is left out from the end.
    for (int side = 0; side < PlantSides && TotalEntries() > PlantMaxButtons; ++side)
        for (int g = 0; g < PlantGroupCount && TotalEntries() > PlantMaxButtons; ++g)
            StackGroup(ThePlantSchematic.columns[side], g);
    for (int side = PlantSides - 1; side >= 0 && TotalEntries() > PlantMaxButtons; --side) {
        PlantColumn& column = ThePlantSchematic.columns[side];
        while (column.count > 0 && TotalEntries() > PlantMaxButtons)
            column.RemoveAt(column.count - 1);
    }
}

// The right column's cell starts half a slot before the ring's middle line, so its icons are
// centred on the band, as the left column's are by passing leftMargin.
void LayoutPlantColumns(const PlantLayout& layout, const PlantViewMetrics& metrics)
{
    PlantColumn* columns = ThePlantSchematic.columns;
    LayoutRow(columns[PlantTopRow], layout, layout.topRowY);
    LayoutRow(columns[PlantBottomRow], layout, layout.bottomRowY);
    LayoutColumn(columns[PlantLeftColumn], layout, layout.leftOneY, layout.leftTwoY, layout.leftMargin);
    LayoutColumn(columns[PlantRightColumn], layout, layout.rightOneY, layout.rightTwoY,
                 metrics.width - layout.insetRight - layout.band / 2 - layout.slot / 2);
}

// Everything is cleared first, so an early return leaves an empty schematic and returns 0;
// otherwise the result is the number of buttons made. The steps depend on their order: icons need
// the collected entries, stacking needs their widths, the filled flags need the stacked sides and
// the positions need the layout.
int BuildPlantSchematic(CWnd* view, const PlantViewMetrics& metrics)
{
    PlantSchematicState& state = ThePlantSchematic;
    for (PlantColumn& column : state.columns)
        column.Clear();
    state.stacks.Clear();
    const int16_t t = GetCirculationLoopType(-1);
    if (!view || !GETVYNVALID() || !InitPlantIndices() || t < 0)
        return 0;
    // Kept for SyncPlantComponent, which compares it with the active loop to tell whether these
    // buttons are stale.
    state.loopReference = GETACTIVEVYNREFERENCE(LoopCommand.command);
    state.loopType = t;
    // The same s ComputePlantLayout derives, so the widths summed in AssignPlantIcons match the
    // layout's scale.
    const double s = std::min({metrics.sx, metrics.sy, 1.0});
    CollectPlantComponents(t);
    AssignPlantIcons(t, s);
    StackPlantComponents();
    // Taken after stacking and trimming, since an emptied side gets the default inset.
    bool filled[PlantSides];
    for (int side = 0; side < PlantSides; ++side)
        filled[side] = state.columns[side].count > 0;
    state.layout = ComputePlantLayout(metrics, filled);
    LayoutPlantColumns(state.layout, metrics);

    // The buttons: the top row left to right, the right column, the bottom
    // row from its last and the left column from its last.
    struct Order {
        int side;
        bool backwards;
    };
    // Ids run from PlantFirstButtonId in this order, and entries beyond PlantLastButtonId get no
    // button.
    const Order order[] = {{PlantTopRow, false}, {PlantRightColumn, false}, {PlantBottomRow, true},
                           {PlantLeftColumn, true}};
    UINT id = PlantFirstButtonId;
    int made = 0;
    for (const Order& each : order) {
        PlantColumn& column = state.columns[each.side];
        for (int n = 0; n < column.count && id <= PlantLastButtonId; ++n) {
            auto at = static_cast<size_t>(each.backwards ? column.count - 1 - n : n);
            const int16_t icon = column.icon[at];
            const int16_t label = column.label[at];
            const int16_t command = column.command[at];
            const int32_t reference = column.reference[at];
            const int16_t stack = column.stack[at];
            CString line1;
            CString line2;
            int memberCount = 0;
            // A stacked entry shows its count and group, then the kept entry's label: a stack with
            // first 4 and last 6 shows "(3 zones)".
            if (stack > 0 && stack <= state.stacks.Count()) {
                auto s1 = static_cast<size_t>(stack - 1);
                memberCount = state.stacks.last[s1] - state.stacks.first[s1] + 1;
                char text[64];
                std::snprintf(text, sizeof text, "(%d %s)", memberCount, PlantGroupNames[state.stacks.group[s1]]);
                line1 = text;
                line2 = PlantLabels[label];
            } else if (const char* name = command > 0 && reference > 0 ? GetComponentName(command, reference)
                                                                        : nullptr) {
                line1 = name;
                line2 = PlantLabels[label];
            } else {
                line1 = PlantLabels[label];
            }
            const int x = column.x[at];
            const int y = column.y[at];
            CRect place(x, y, x + IconWidth(icon, s), y + IconHeight(icon, s));
            auto* button = new CKAPIconBtn;
            // 1 for the bottom row and 7 for the others, passed as the button's position argument.
            const int16_t position = each.side == PlantBottomRow ? 1 : 7;
            // Only a created button takes an id, so the made buttons' ids stay consecutive.
            if (!button->Create(PlantIconKeys[icon].key, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, place,
                                view, PlantLabels[label], 1, id, PlantStateOfCommand(command),
                                PlantTargetOfCommand(command), PlantViewCodeA(command), PlantViewCodeB(command),
                                reference, stack, static_cast<int16_t>(memberCount), 0, position, line1, line2, "",
                                0, 1, 10000, 10000)) {
                // Skipped: the next button keeps the id.
                delete button;
                continue;
            }
            ++id;
            ++made;
        }
    }
    return made;
}

void DrawPlantLoop(CDC* dc, const CRect& diagram, CWnd* view)
{
    PlantSchematicState& state = ThePlantSchematic;
    if (!dc || !SharedDrawing || !GETVYNVALID())
        return;
    state.loopType = GetCirculationLoopType(-1);
    const int16_t t = state.loopType;
    if (t < 0)
        return;
    SharedDrawingObjects& shared = *SharedDrawing;
    const bool black = BlackDiagramBackground != 0;
    CPen* pen = &shared.blackPen;
    CBrush* brush = &shared.blackBrush;
    // Type 0 is blue, 6 and 8 cyan, 3, 5 and 7 red, and any other type black, or white on a black
    // background.
    if (t == 0) {
        pen = &shared.bluePen, brush = &shared.blueBrush;
    } else if (t == 6 || t == 8) {
        pen = &shared.cyanPen, brush = &shared.cyanBrush;
    } else if (t == 3 || t == 5 || t == 7) {
        pen = &shared.redPen, brush = &shared.redBrush;
    } else if (black) {
        pen = &shared.whitePen, brush = &shared.whiteBrush;
    }
    const PlantLayout& l = state.layout;
    // Corner size follows the screen factor: a factor of 1.2 gives 60, and the inner rectangle
    // uses 60 minus the band.
    const int r = Truncate(ScreenSizeFactorX * 50.0);
    CRect outer(diagram.left + l.insetLeft, diagram.top + l.insetTop, diagram.right - l.insetRight,
                diagram.bottom - l.insetBottom);
    CPen* penBefore = dc->SelectObject(pen);
    CBrush* brushBefore = dc->SelectObject(brush);
    // The outer shape is filled in the loop's colour and the inner one, inset by the band, in the
    // background colour, leaving a ring one band wide.
    dc->RoundRect(outer.left, outer.top, outer.right, outer.bottom, r, r);
    CRect inner(outer);
    inner.InflateRect(-l.band, -l.band);
    dc->SelectObject(black ? &shared.blackPen : &shared.whitePen);
    dc->SelectObject(black ? &shared.blackBrush : &shared.whiteBrush);
    dc->RoundRect(inner.left, inner.top, inner.right, inner.bottom, r - l.band, r - l.band);
    // The device context gets back the pen and brush it had before.
    dc->SelectObject(penBefore);
    dc->SelectObject(brushBefore);
    if (!view)
        return;
    // Each icon button in the id range is repainted at once, since the ring is painted where the
    // buttons stand.
    for (UINT id = PlantFirstButtonId; id <= PlantLastButtonId; ++id) {
        CWnd* child = view->GetDlgItem(static_cast<int>(id));
        if (child && dynamic_cast<CKAPIconBtn*>(child)) {
            child->Invalidate(FALSE);
            child->UpdateWindow();
        }
    }
}

// Returns 0 when the active loop differs from the one the schematic was built for, or when it
// makes another loop active; 1 when nothing is to change: indices unresolved, a module state that
// is no component screen, the component serving the shown loop, or no loop to move to.
int16_t SyncPlantComponent(CWnd*)
{
    PlantSchematicState& state = ThePlantSchematic;
    if (!InitPlantIndices())
        return 1;
    if (GETACTIVEVYNREFERENCE(LoopCommand.command) != state.loopReference)
        return 0;
    int16_t command = 0;
    switch (CurrentModuleState) {
    case 19: command = SystemCommand.command; break;
    case 20: command = ZoneCommand.command; break;
    case 21: command = ChillerType.command; break;
    case 22: command = BoilerType.command; break;
    case 23: command = HeaterType.command; break;
    case 24: command = RejectionType.command; break;
    case 25: command = FreeCoolingType.command; break;
    case 26: command = GeneratorType.command; break;
    case 28: command = StorageType.command; break;
    case 29: command = ExchangerCommand.command; break;
    case 30: command = GroundLoopType.command; break;
    case 31: command = SteamMeterLoop.command; break;
    case 32: command = ChwMeterLoop.command; break;
    default: return 1;
    }
    const LONG loopSymbolType = GETSYMBOLTYPEFROMVYNCOMMAND(LoopCommand.command);
    if (command <= 0 || loopSymbolType <= 0 || !SymbolListBuffer)
        return 1;
    // Fills the shared buffer with the loop symbols of the current component; the count is clamped
    // to the buffer's capacity before entries are read.
    VYNLOADSYMBOLLISTFROMREF(SymbolListBuffer, loopSymbolType, command, -1, 1);
    int32_t count = 0;
    std::memcpy(&count, SymbolListBuffer + VynSymbolListCountOffset, sizeof count);
    count = std::clamp(count, 0, VynSymbolListCapacity);
    std::vector<int32_t> loops;
    for (int i = 0; i < count; ++i) {
        int32_t symbol = 0;
        // Entries lie at a fixed stride; memcpy reads each int from the byte buffer whatever its
        // alignment.
        std::memcpy(&symbol, SymbolListBuffer + i * VynSymbolListEntrySize + VynSymbolListIndexOffset, sizeof symbol);
        loops.push_back(LoopOfSymbol(symbol));
    }
    if (std::find(loops.begin(), loops.end(), state.loopReference) != loops.end())
        return 1;
    // The component serves other loops: one of them becomes the loop shown.
    int32_t chosen = 0;
    // A focused combo bound to loop symbols decides first; then the first loop of the shown loop's
    // type, then the first loop at all.
    if (auto* combo = dynamic_cast<CKAPComboBox*>(CWnd::GetFocus());
        combo && combo->m_binding.symbolType == loopSymbolType) {
        int selected = combo->GetCurSel();
        if (selected >= 0)
            chosen = LoopOfSymbol(static_cast<int32_t>(combo->GetItemData(selected)));
    }
    for (int32_t loop : loops)
        if (!chosen && loop > 0 && GetCirculationLoopType(loop) == state.loopType)
            chosen = loop;
    for (int32_t loop : loops)
        if (!chosen && loop > 0)
            chosen = loop;
    // A component on no loop brings none: the schematic stays as it is
    // (were it made again, the same answer would make it again at every
    // paint).
    if (chosen <= 0)
        return 1;
    SETACTIVEVYNREFERENCE(chosen, 0, 1);
    return 0;
}

// The message carries the 1-based stack number and the list window. The list's handle is stored
// before the checks, so ChoosePlantElement finds the list even when no stack is filled. Each named
// member is added with its reference as item data; unnamed ones are skipped, and the answer is 1
// in every case.
LRESULT FillPlantElementList(WPARAM stack, LPARAM list)
{
    PlantStackList& stacks = ThePlantSchematic.stacks;
    auto* window = reinterpret_cast<CWnd*>(list);
    auto* box = window ? dynamic_cast<CKAPElemListBox*>(window) : nullptr;
    ThePlantSchematic.elementList = box ? box->GetSafeHwnd() : nullptr;
    const auto n = static_cast<int>(stack);
    if (!box || n < 1 || n > stacks.Count())
        return 1;
    auto at = static_cast<size_t>(n - 1);
    // Bounded by the members' size as well as the stack's last index.
    for (int m = stacks.first[at]; m <= stacks.last[at] && m < static_cast<int>(stacks.members.size()); ++m) {
        int32_t reference = stacks.members[static_cast<size_t>(m)];
        const char* name = GetComponentName(stacks.command[at], reference);
        if (!name)
            continue;
        int index = box->AddString(name);
        if (index >= 0)
            box->SetItemData(index, static_cast<DWORD>(reference));
    }
    return 1;
}

// Finds the button that owns the remembered list, takes the selected item's reference and, by the
// list's control id, either selects that component on the button or activates it; anything missing
// or a non-positive reference does nothing.
void ChoosePlantElement(CWnd* view)
{
    CKAPElemListBox* list = RememberedList();
    if (!list || !view)
        return;
    auto* button = dynamic_cast<CKAPIconBtn*>(view->GetDlgItem(list->m_nOwnerId));
    int selected = list->GetCurSel();
    if (!button || selected < 0)
        return;
    auto reference = static_cast<int32_t>(list->GetItemData(selected));
    if (reference <= 0)
        return;
    const int id = list->GetDlgCtrlID();
    if (id == static_cast<int>(ElementListSelectId))
        button->SelectComponent(reference);
    else if (id == static_cast<int>(ElementListActivateId))
        button->Activate(reference, 0);
}
