/*
 * Holds the catalogue by type number: command names, parent display names and parent types, plus
 * the section command names. LoadComponentTypeTable resolves each name through GETVYNINFO into
 * index arrays that live in TheScreensState. Lookups that depend on those indexes call
 * EnsureLoaded first, so they load the catalogue on demand and try again after a failed load.
 * MakeDefaultComponentName and FillParentComponentList build on the lookups: the first finds an
 * unused name, the second fills a combo box with the components that can be a new component's
 * parent.
 */
#include "screens/componenttypes.h"

#include "screens/kapcombo.h"
#include "screens/screenstate.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"

#include <algorithm>
#include <cstring>

// clang-format off
const char* const ComponentTypeCommandNames[ComponentTypeCount] = {
    "PARAMETER",        "RUN-PERIOD",      "DESIGN-DAY",      "HOLIDAYS",         "SCHEDULE",         // 0-4
    "WEEK-SCHEDULE",    "DAY-SCHEDULE",    "BUILDING-SHADE",  "FIXED-SHADE",      "FLOOR",            // 5-9
    "SPACE",            "POLYGON",         "EXTERIOR-WALL",   "INTERIOR-WALL",    "UNDERGROUND-WALL", // 10-14
    "CONSTRUCTION",     "LAYERS",          "MATERIAL",        "WINDOW",           "WINDOW-LAYER",     // 15-19
    "GLASS-TYPE",       "GLASS-TYPE-CODE", "DOOR",            "LUMINAIRE-TYPE",   "LIGHTING-SYSTEM",  // 20-24
    "LAMP-TYPE",        "SYSTEM",          "ZONE",            "CIRCULATION-LOOP", "PUMP",             // 25-29
    "HEAT-EXCHANGER",   "CHILLER",         "BOILER",          "DW-HEATER",        "HEAT-REJECTION",   // 30-34
    "TWR-FREE-COOLING", "ELEC-GENERATOR",  "THERMAL-STORAGE", "HEAT-EXCHANGER",   "EQUIP-CTRL",       // 35-39
    "LOAD-MANAGEMENT",  "GROUND-LOOP-HX",  "MATERIALS-COST",  "COMPONENT-COST",   "WEIGHTING-FACTOR", // 40-44
    "CURVE-FIT",        "UTILITY-RATE",    "BLOCK-CHARGE",    "RATCHET",          "ELEC-METER",       // 45-49
    "FUEL-METER",       "STEAM-METER",     "CHW-METER",       "HOURLY-REPORT",    "REPORT-BLOCK",     // 50-54
};

// Only SPACE, the three walls, WINDOW, DOOR and ZONE have parents.
const char* const ComponentTypeParentNames[ComponentTypeCount] = {
    "",      "", "",      "",      "",      "", "", "",       "",     "", // 0-9
    "Floor", "", "Space", "Space", "Space", "", "", "",       "Wall", "", // 10-19
    "",      "", "Wall",  "",      "",      "", "", "System", "",     "", // 20-29
    "",      "", "",      "",      "",      "", "", "",       "",     "", // 30-39
    "",      "", "",      "",      "",      "", "", "",       "",     "", // 40-49
    "",      "", "",      "",      "",                                    // 50-54
};

// A constant table, so it holds before any code runs.
const int16_t ComponentTypeParents[ComponentTypeCount][2] = {
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, // 0-9
    {9, -1},  {-1, -1}, {10, -1}, {10, -1}, {10, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {12, 13}, {-1, -1}, // 10-19
    {-1, -1}, {-1, -1}, {12, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {26, -1}, {-1, -1}, {-1, -1}, // 20-29
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, // 30-39
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, // 40-49
    {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},                                                   // 50-54
};

const char* const SectionCommandNames[SectionCommandCount] = {
    "SITE-PARAMETERS", "BUILD-PARAMETERS", "BASELINE",     "MASTER-METERS",
    "LOADS-REPORT",    "SYSTEMS-REPORT",   "PLANT-REPORT", "ECONOMICS-REPORT",
};
// clang-format on

constinit int16_t (&ComponentTypeCommandIndex)[ComponentTypeCount] =
    TheScreensState.ComponentTypeCommandIndex;
// Like the array above, these names alias fields of TheScreensState, so the resolved indexes and
// the loaded flag are that state's own values.
constinit int16_t (&SectionCommandIndex)[SectionCommandCount] = TheScreensState.SectionCommandIndex;
constinit int16_t& TitleCommandIndex = TheScreensState.TitleCommandIndex;
constinit int16_t& ComponentTypeTableLoaded = TheScreensState.ComponentTypeTableLoaded;

namespace {

// Resolves one command name into `index`, which keeps what it held when the
// name does not resolve; false unless the index is then a command's.
bool ResolveCommand(const char* name, int16_t& index)
{
    VynInfo info;
    info.commandName = name;
    // A failed lookup returns before `index` is written, so the caller's slot keeps whatever it
    // held.
    if (!GETVYNINFO(&info, 1))
        return false;
    index = info.command;
    // A lookup that succeeds with a command of 0 or less still writes it into the slot, even
    // though false is returned.
    return index > 0;
}

bool IsType(int16_t type)
{
    return type >= 0 && type < ComponentTypeCount;
}

// While the flag is 0, each call runs the whole load again, so a catalogue that cannot resolve is
// retried on every lookup.
bool EnsureLoaded()
{
    return ComponentTypeTableLoaded != 0 || LoadComponentTypeTable() != 0;
}

} // namespace

int16_t LoadComponentTypeTable()
{
    // The flag is raised first and cleared by any failure; the loop conditions then stop the
    // remaining type and section lookups.
    ComponentTypeTableLoaded = 1;
    for (int type = 0; type < ComponentTypeCount && ComponentTypeTableLoaded; ++type)
        if (!ResolveCommand(ComponentTypeCommandNames[type], ComponentTypeCommandIndex[type]))
            ComponentTypeTableLoaded = 0;
    for (int section = 0; section < SectionCommandCount && ComponentTypeTableLoaded; ++section)
        if (!ResolveCommand(SectionCommandNames[section], SectionCommandIndex[section]))
            ComponentTypeTableLoaded = 0;
    // TITLE is looked up even after an earlier failure, because this lookup is not guarded by the
    // flag.
    if (!ResolveCommand("TITLE", TitleCommandIndex))
        ComponentTypeTableLoaded = 0;
    return ComponentTypeTableLoaded;
}

int16_t CommandComponentType(int32_t command)
{
    // Without the catalogue no command has a type.
    if (!EnsureLoaded())
        return -1;
    // The first match wins, so a name that appears twice in the table maps only to its lower type.
    for (int16_t type = 0; type < ComponentTypeCount; ++type)
        if (static_cast<int32_t>(ComponentTypeCommandIndex[type]) == command)
            return type;
    return -1;
}

int16_t ComponentTypeParent(int16_t type, int16_t i)
{
    // Type and i are checked before the table is indexed. For example, ComponentTypeParent(18, 1)
    // reads {12, 13} and gives 13, WINDOW's second parent INTERIOR-WALL.
    if (!IsType(type) || (i != 0 && i != 1) || !EnsureLoaded())
        return -1;
    return ComponentTypeParents[type][i];
}

const char* ComponentTypeParentName(int16_t type)
{
    // Needs no load, since the names are constant.
    return IsType(type) ? ComponentTypeParentNames[type] : nullptr;
}

int16_t MakeDefaultComponentName(CString& name, int32_t command, int16_t type, int16_t start)
{
    name.Empty();
    // For a command with no type this stays -1.
    if (type == -1)
        type = CommandComponentType(command);
    int32_t number = start;
    // With 3 components of the command and start -1, counting begins at 4.
    if (start == -1)
        number = GETNUMVYNCOMMANDOCCURENCES(command) + 1;
    for (;;) {
        // The string id is 810 plus the type, e.g. 820 for GLASS-TYPE (20); a null text becomes an
        // empty prefix.
        const char* prefix = PXGETSTRING(static_cast<int16_t>(810 + type));
        name.Format("%s %d", prefix ? prefix : "", static_cast<int>(number));
        // Tries "prefix 4", "prefix 5" and so on until the symbol table reports no duplicate.
        if (VYNISDUPSYMTABLEUNAME(name, -1) == 0)
            return static_cast<int16_t>(number);
        ++number;
    }
}

int16_t FillParentComponentList(CWnd* window, int16_t type)
{
    auto* box = dynamic_cast<CKAPComboBox*>(window);
    // A window that is not a CKAPComboBox, or a box with no live window, returns 0 with its
    // contents untouched.
    if (!box || !::IsWindow(box->GetSafeHwnd()))
        return 0;
    box->ResetContent();
    if (type >= 0) {
        int32_t active = 0;
        int selected = 0;
        int items = 0;
        // Single-parent types hold -1 in the second slot, so the loop stops there.
        for (int16_t i = 0; i < 2; ++i) {
            int16_t parentType = ComponentTypeParent(type, i);
            if (parentType < 0)
                break;
            int32_t command = ComponentTypeCommandIndex[parentType];
            // Only the first parent type supplies the component to preselect.
            if (i == 0 && command > 0)
                active = GETACTIVEVYNREFERENCE(command);
            SHORT count = CREATEVYNREFERENCELIST(command, -1);
            for (SHORT j = 0; j < count; ++j) {
                char name[144] = {};
                SHORT read = VYNRETRIEVEDATA(command, 0, name, j, 0, -1, 1, -1, -1, -1, -1, 0, 2);
                int32_t reference = GETVYNREFERENCEINLIST(j);
                // Rows whose name could not be read or whose reference is not positive are skipped
                // and not counted.
                if (!read || reference <= 0)
                    continue;
                int index = box->AddString(name);
                if (index < 0)
                    continue;
                box->SetItemData(index, static_cast<DWORD>(reference));
                // `items` counts only added rows, so a skipped row does not shift the selection
                // index.
                if (reference == active)
                    selected = items;
                ++items;
            }
        }
        // If the active component was not among the rows, `selected` is still 0 and the first item
        // is chosen.
        box->SetCurSel(selected);
        DELETEVYNREFERENCELIST();
    }
    // A box left empty, including after a negative type, is disabled and reports 0.
    if (box->GetCount() == 0) {
        box->EnableWindow(FALSE);
        return 0;
    }
    return 1;
}
