/*
 * Maps component commands, module states and dialog ids onto each other, and carries out the main
 * frame's navigation. A request goes through NavigateTo. It first turns a module target into the
 * state to show. EnsureModuleComponents then lists the components that state or dialog needs and
 * offers to create the missing ones. Only after that is a dialog reused or opened, a simulation
 * run, the results viewer raised or the frame's view switched. State is shared through
 * CurrentModuleState, LastBuildingModule and PlantDiagramState, and MissingComponents reads
 * CurrentModuleState, so a module state must be set before it is checked.
 */
#include "commands/navigation.h"

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "commands/componentcommands.h"
#include "commands/runservices.h"
#include "screens/componenttypes.h"

#include "geometry/bldgscrn.h"
#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"
#include "geometry/editflrscrn.h"
#include "screens/moduleviews.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"
#include "screens/vlmenu.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include "win/exports.h"

#include <algorithm>
#include <iterator>

namespace {

// The module targets are the states 0-37.
constexpr uint16_t ModuleTargetEnd = 38;
// The shade display setting of the project (0 none, 1 building, 2 fixed shades).
constexpr int16_t ShadeDisplaySettingId = 451;
// The second catalogue entry of HEAT-EXCHANGER, the one the plant state edits.
constexpr int16_t SecondHeatExchangerType = 38;

// Targets from 2500 to 2999 open screen dialogs, 3000-3999 tab dialogs and 31000-31999 are handed
// to the frame's screen buttons; targets below ModuleTargetEnd are module states.
bool IsScreenDialog(uint16_t target)
{
    return target >= 2500 && target <= 2999;
}
bool IsTabDialog(uint16_t target)
{
    return target >= 3000 && target <= 3999;
}
bool IsScreenCommand(uint16_t target)
{
    return target >= 31000 && target <= 31999;
}

// A component command by name and the target that edits it. Both lookups scan in table order and
// take the first match, so HEAT-EXCHANGER, listed twice with 2506, resolves to its first row.
struct NavTargetRow {
    const char* command;
    uint16_t target;
};

// clang-format off
const NavTargetRow NavTargetRows[NavTargetCount] = {
    {"FLOOR", 6},               {"SPACE", 5},              {"EXTERIOR-WALL", 7},     {"INTERIOR-WALL", 10},
    {"UNDERGROUND-WALL", 12},   {"WINDOW", 8},             {"DOOR", 9},              {"BUILDING-SHADE", 4},
    {"FIXED-SHADE", 4},         {"POLYGON", 31030},        {"CONSTRUCTION", 3135},   {"LAYERS", 3136},
    {"MATERIAL", 3137},         {"GLASS-TYPE", 3132},      {"GLASS-TYPE-CODE", 2510}, {"SYSTEM", 33},
    {"ZONE", 34},               {"CIRCULATION-LOOP", 17},  {"PUMP", 2500},           {"CHILLER", 21},
    {"BOILER", 22},             {"DW-HEATER", 23},         {"HEAT-REJECTION", 24},   {"TWR-FREE-COOLING", 25},
    {"ELEC-GENERATOR", 26},     {"THERMAL-STORAGE", 28},   {"HEAT-EXCHANGER", 2506}, {"EQUIP-CTRL", 3096},
    {"GROUND-LOOP-HX", 30},     {"LUMINAIRE-TYPE", 2530},  {"LIGHTING-SYSTEM", 2532}, {"LAMP-TYPE", 2533},
    {"UTILITY-RATE", 3071},     {"BLOCK-CHARGE", 3081},    {"RATCHET", 2515},        {"WINDOW-LAYER", 3088},
    {"CURVE-FIT", 2512},        {"DESIGN-DAY", 2519},      {"STEAM-METER", 3102},    {"CHW-METER", 3105},
    {"ELEC-METER", 3108},       {"FUEL-METER", 3111},      {"BASELINE", 3114},       {"MATERIALS-COST", 3115},
    {"COMPONENT-COST", 3116},   {"RUN-PERIOD", 2600},      {"LOAD-MANAGEMENT", 3125}, {"HEAT-EXCHANGER", 2506},
    {"HOLIDAYS", 2501},         {"SCHEDULE", 31780},       {"WEEK-SCHEDULE", 31744}, {"DAY-SCHEDULE", 31536},
    {"HOURLY-REPORT", 31900},   {"REPORT-BLOCK", 31901},   {"LOADS-REPORT", 3143},   {"SYSTEMS-REPORT", 3144},
    {"PLANT-REPORT", 3145},     {"ECONOMICS-REPORT", 3146},
};

// The component command each module state edits (state 4: see ModuleStateToCommand).
const struct {
    // An inclusive range of states; the first row whose range holds the state gives the command.
    int16_t first, last;
    const char* command;
} StateCommands[] = {
    {5, 5, "SPACE"},                {6, 6, "FLOOR"},           {7, 7, "EXTERIOR-WALL"},   {8, 8, "WINDOW"},
    {9, 9, "DOOR"},                 {10, 10, "INTERIOR-WALL"}, {11, 11, "WINDOW"},        {12, 12, "UNDERGROUND-WALL"},
    {13, 13, "SPACE"},              {14, 14, "FLOOR"},         {15, 16, "SPACE"},         {17, 20, "CIRCULATION-LOOP"},
    {21, 21, "CHILLER"},            {22, 22, "BOILER"},        {23, 23, "DW-HEATER"},     {24, 24, "HEAT-REJECTION"},
    {25, 25, "TWR-FREE-COOLING"},   {26, 26, "ELEC-GENERATOR"}, {27, 27, "PUMP"},         {28, 28, "THERMAL-STORAGE"},
    {29, 29, "HEAT-EXCHANGER"},     {30, 30, "GROUND-LOOP-HX"}, {31, 31, "STEAM-METER"},  {32, 32, "CHW-METER"},
    {33, 33, "SYSTEM"},             {34, 34, "ZONE"},          {35, 35, "UTILITY-RATE"},
};

// The Go To commands: the state and the plant diagram selected first. 280
// and 282, which the menu does not carry, are the component tree's way to
// the pumps and the heat exchangers; their modules keep the diagram shown.
const struct {
    // A plant value of 0 leaves PlantDiagramState as it is (see GoTo).
    UINT command;
    int16_t state, plant;
} GoToCommands[] = {
    {250, 0, 0},   {251, 1, 0},   {252, 3, 0},   {254, 36, 0},  {255, 37, 0},  {260, 4, 0},   {261, 6, 0},
    {262, 5, 0},   {263, 7, 0},   {264, 8, 0},   {265, 9, 0},   {266, 10, 0},  {267, 11, 0},  {268, 12, 0},
    {269, 13, 0},  {270, 17, 17}, {271, 18, 17}, {272, 19, 19}, {273, 20, 20}, {274, 21, 21}, {275, 22, 22},
    {276, 23, 23}, {277, 24, 24}, {280, 27, 0},  {281, 28, 28}, {282, 29, 0},  {283, 30, 30}, {284, 31, 17},
    {285, 32, 17}, {286, 33, 0},  {287, 34, 0},  {290, 35, 0},
};

// What dialogs and screen commands need, in the order it is offered.
const struct {
    // Up to three names; unused slots stay null and are skipped. Only the first row whose
    // inclusive range holds the target is used, and a target in no row needs nothing.
    uint16_t first, last;
    const char* items[3];
} TargetNeeds[] = {
    {2500, 2500, {"MASTER-METERS", "PUMP"}},   {2506, 2506, {"MASTER-METERS", "HEAT-EXCHANGER"}},
    {2501, 2501, {"HOLIDAYS"}},                {2510, 2510, {"GLASS-TYPE-CODE"}},
    {2512, 2512, {"CURVE-FIT"}},               {2513, 2513, {"WEIGHTING-FACTOR"}},
    {2515, 2515, {"RATCHET"}},                 {2519, 2519, {"DESIGN-DAY"}},
    {2530, 2530, {"LUMINAIRE-TYPE"}},          {2532, 2532, {"LIGHTING-SYSTEM"}},
    {2533, 2533, {"LAMP-TYPE"}},               {3004, 3004, {"STEAM-METER"}},
    {3102, 3103, {"STEAM-METER"}},             {3070, 3071, {"UTILITY-RATE"}},
    {3080, 3081, {"BLOCK-CHARGE"}},            {3087, 3088, {"WINDOW-LAYER"}},
    {3095, 3101, {"EQUIP-CTRL"}},              {3104, 3106, {"CHW-METER"}},
    {3107, 3109, {"ELEC-METER"}},              {3110, 3112, {"FUEL-METER"}},
    {3114, 3114, {"BASELINE"}},                {3115, 3115, {"MATERIALS-COST"}},
    {3116, 3116, {"COMPONENT-COST"}},          {3124, 3130, {"LOAD-MANAGEMENT"}},
    {3131, 3134, {"GLASS-TYPE"}},              {3135, 3135, {"CONSTRUCTION"}},
    {3136, 3136, {"LAYERS"}},                  {3137, 3137, {"MATERIAL"}},
    {3143, 3143, {"LOADS-REPORT"}},            {3144, 3144, {"SYSTEMS-REPORT"}},
    {3145, 3145, {"PLANT-REPORT"}},            {3146, 3146, {"ECONOMICS-REPORT"}},
    {31030, 31030, {"POLYGON"}},               {31536, 31537, {"DAY-SCHEDULE"}},
    {31556, 31556, {"DAY-SCHEDULE", "WEEK-SCHEDULE"}},
    {31744, 31744, {"DAY-SCHEDULE", "WEEK-SCHEDULE"}},
    {31780, 31780, {"DAY-SCHEDULE", "WEEK-SCHEDULE", "SCHEDULE"}},
};

// The one component each plant state needs last.
const struct {
    int16_t state;
    const char* item;
} PlantStateNeeds[] = {
    {17, "CIRCULATION-LOOP"}, {18, "CIRCULATION-LOOP"}, {21, "CHILLER"},      {22, "BOILER"},
    {23, "DW-HEATER"},        {24, "HEAT-REJECTION"},   {25, "TWR-FREE-COOLING"}, {26, "ELEC-GENERATOR"},
    {27, "PUMP"},             {28, "THERMAL-STORAGE"},  {30, "GROUND-LOOP-HX"}, {31, "STEAM-METER"},
    {32, "CHW-METER"},
};
// clang-format on

int16_t NavTargetCommands[NavTargetCount];
// Set only once every row's command resolved; until then each lookup tries again.
int16_t NavTargetTableLoaded = 0;

} // namespace

// Asks the data library for the command index of a name; 0 when the call fails or gives no
// positive index.
int32_t CommandIndexOf(const char* name)
{
    VynInfo info;
    info.commandName = name;
    return GETVYNINFO(&info, 1) && info.command > 0 ? info.command : 0;
}

namespace {

// A catalogue item by name: the section's complement, else the first type.
int16_t Item(const char* name)
{
    // Section s comes back as ~s, that is -1-s, so section 2 gives -3 and a negative item always
    // means a section; types keep their index. A name in neither list gives -1.
    for (int section = 0; section < SectionCommandCount; ++section)
        if (std::string_view(SectionCommandNames[section]) == name)
            return static_cast<int16_t>(~section);
    for (int type = 0; type < ComponentTypeCount; ++type)
        if (std::string_view(ComponentTypeCommandNames[type]) == name)
            return static_cast<int16_t>(type);
    return -1;
}

int32_t ItemCommand(int16_t item)
{
    // Undoes Item's encoding: ~item gives the section back, e.g. -3 gives section 2.
    return item < 0 ? SectionCommandIndex[~item] : ComponentTypeCommandIndex[item];
}

bool IsMissing(int16_t item)
{
    // Missing means the data library counts no occurrence of the item's command.
    return GETNUMVYNCOMMANDOCCURENCES(ItemCommand(item)) <= 0;
}

const char* ItemName(int16_t item)
{
    // Sections take strings from 785 on and types from 720 on, by the same index; a missing string
    // gives "".
    const char* name = PXGETSTRING(static_cast<int16_t>(item < 0 ? 785 + ~item : 720 + item));
    return name ? name : "";
}

int16_t ShadeDisplay()
{
    CVeloraDoc* document = GetCurrentDoc();
    // Without a document, or when the setting is not stored as a short, shades count as off.
    if (!document || CVeloraDoc::GetProjectDataType(ShadeDisplaySettingId) != ProjectDataType::Short)
        return 0;
    return *static_cast<const int16_t*>(document->GetProjectDataPtr(ShadeDisplaySettingId));
}

// What a module state needs, judged by the state itself.
void ModuleNeeds(int16_t state, std::vector<int16_t>& list, BOOL& shadeAsked)
{
    // Only items from ~7 (-8) up, meaning every type and sections 0-7, that have no occurrence are
    // listed. The order of the add calls is the order in which they are offered and created.
    auto add = [&](int16_t item) {
        if (item >= ~7 && IsMissing(item))
            list.push_back(item);
    };
    if (state == 0)
        return;
    add(Item("SITE-PARAMETERS"));
    // State 0 needs nothing; other states outside 2..CalculateState, such as 1, need only the site
    // parameters.
    if (!InRange(state, 2, CalculateState))
        return;
    add(Item("BUILD-PARAMETERS"));
    // The shade module asks for the shade kind the project displays, and nothing when display is
    // off.
    if (state == 4) {
        int16_t shades = ShadeDisplay();
        if (shades == 1 || shades == 2) {
            add(Item(shades == 1 ? "BUILDING-SHADE" : "FIXED-SHADE"));
            shadeAsked = TRUE;
        }
        return;
    }
    // State 3 needs only the site and build parameters.
    if (state == 3)
        return;
    add(Item("FLOOR"));
    // State 6 edits floors, so it is the only one of these that skips SPACE.
    if (state != 6)
        add(Item("SPACE"));
    // CONSTRUCTION, when missing, comes before the first wall or door asked for.
    std::ptrdiff_t firstWall = -1;
    auto addWall = [&](const char* name) {
        // firstWall keeps the list position where the first wall or door was added.
        auto before = static_cast<std::ptrdiff_t>(list.size());
        add(Item(name));
        if (firstWall < 0 && static_cast<std::ptrdiff_t>(list.size()) > before)
            firstWall = before;
    };
    if (InRange(state, 7, 9))
        addWall("EXTERIOR-WALL");
    if (InRange(state, 10, 11))
        addWall("INTERIOR-WALL");
    if (state == 12)
        addWall("UNDERGROUND-WALL");
    // Glass types are considered only while no window exists; the code comes before the glass
    // type.
    if ((state == 8 || state == 11) && IsMissing(Item("WINDOW"))) {
        if (IsMissing(Item("GLASS-TYPE"))) {
            add(Item("GLASS-TYPE-CODE"));
            add(Item("GLASS-TYPE"));
        }
        add(Item("WINDOW"));
    }
    if (state == 9)
        addWall("DOOR");
    int16_t construction = Item("CONSTRUCTION");
    // Example: state 8 with nothing below FLOOR, SPACE gives EXTERIOR-WALL, GLASS-TYPE-CODE,
    // GLASS-TYPE, WINDOW, and CONSTRUCTION is then inserted just ahead of EXTERIOR-WALL.
    if (InRange(state, 7, 12) && firstWall >= 0 && IsMissing(construction))
        list.insert(list.begin() + firstWall, construction);
    if (InRange(state, 17, 34) || state == CalculateState)
        add(Item("MASTER-METERS"));
    if (state == 19 || state == 33 || state == CalculateState)
        add(Item("SYSTEM"));
    if (state == 19 || state == 20 || state == 33 || state == 34 || state == CalculateState)
        add(Item("ZONE"));
    if (state == CalculateState)
        add(Item("BASELINE"));
    for (const auto& need : PlantStateNeeds)
        if (need.state == state)
            add(Item(need.item));
    // The plant's heat exchanger state asks for type 38 directly instead of by name.
    if (state == 29)
        add(SecondHeatExchangerType);
    if (state == CalculateState)
        for (const char* name : {"RUN-PERIOD", "LOADS-REPORT", "SYSTEMS-REPORT", "PLANT-REPORT"})
            add(Item(name));
}

} // namespace

CWnd* NavigationOwner(CMainFrame* frame)
{
    // The owner dialog of the focused control's parent comes first, then the active view, then the
    // frame itself, which may be null.
    HWND focus = ::GetFocus();
    HWND parent = focus ? ::GetParent(focus) : nullptr;
    if (parent)
        if (CWnd* owner = GetOwnerDialog(CWnd::FromHandle(parent)))
            return owner;
    if (CView* view = frame ? frame->GetActiveView() : nullptr)
        return view;
    return frame;
}

void FocusActiveView(CMainFrame* frame)
{
    // The view's parent frame takes the focus when there is one, else the view.
    CView* view = frame ? frame->GetActiveView() : nullptr;
    CWnd* viewFrame = view ? view->GetParentFrame() : nullptr;
    if (CWnd* focus = viewFrame ? viewFrame : view)
        focus->SetFocus();
}

int16_t LoadNavTargetTable()
{
    // Once every row resolved, the cached indexes are used from then on.
    if (NavTargetTableLoaded)
        return 1;
    int16_t loaded = 1;
    for (int row = 0; row < NavTargetCount; ++row) {
        NavTargetCommands[row] = static_cast<int16_t>(CommandIndexOf(NavTargetRows[row].command));
        if (NavTargetCommands[row] <= 0)
            loaded = 0;
    }
    // A single unresolved name leaves the table unloaded, and both lookups then give 0 for
    // everything.
    NavTargetTableLoaded = loaded;
    return loaded;
}

namespace commands {

uint16_t CommandToNavTarget(int32_t command)
{
    // 0 when the table did not load or no row has this command.
    if (!LoadNavTargetTable())
        return 0;
    for (int row = 0; row < NavTargetCount; ++row)
        if (NavTargetCommands[row] == command)
            return NavTargetRows[row].target;
    return 0;
}

} // namespace commands

namespace {

// Installed during static initialization; the comma expression makes the assignment yield a bool.
[[maybe_unused]] const bool CommandToNavTargetInstalled =
    (TheBuildingViewServices().commandToNavTarget = &commands::CommandToNavTarget, true);

} // namespace

int32_t NavTargetToCommand(uint16_t target)
{
    // The first row with this target wins; 0 for none.
    if (!LoadNavTargetTable())
        return 0;
    for (int row = 0; row < NavTargetCount; ++row)
        if (NavTargetRows[row].target == target)
            return NavTargetCommands[row];
    return 0;
}

namespace commands {

int32_t ModuleStateToCommand(int16_t state)
{
    // State 4 edits fixed shades only when the setting is 2; for 0 and 1 it edits building shades.
    if (state == 4)
        return CommandIndexOf(ShadeDisplay() == 2 ? "FIXED-SHADE" : "BUILDING-SHADE");
    for (const auto& entry : StateCommands)
        if (InRange(state, entry.first, entry.last))
            return CommandIndexOf(entry.command);
    return 0;
}

} // namespace commands

int16_t RequiredValueDialogOf(int32_t command)
{
    // Only LUMINAIRE-TYPE has a required-value dialog (2529). The positive check keeps an
    // unresolved name, which gives 0, from matching a command of 0.
    return command > 0 && command == CommandIndexOf("LUMINAIRE-TYPE") ? 2529 : 0;
}

int16_t ModuleStateParent(int16_t state)
{
    // The floor editor states are their own parent, which NavigateBack relies on; a state with no
    // parent gives 0, the main menu.
    if (InRange(state, 14, 16))
        return state;
    if (state == 5)
        return 6;
    if (state == 7 || state == 10 || state == 12)
        return 5;
    if (state == 8 || state == 9)
        return 7;
    if (state == 11)
        return 10;
    if (InRange(state, 18, 32))
        return 17;
    if (state == 34)
        return 33;
    return 0;
}

CRuntimeClass* ModuleStateView(int16_t state)
{
    // 14-16 are tested ahead of the building range, so they get the floor editor whatever
    // BuildingModuleLimit is. States with no view, such as calculate and review, give null.
    if (state == 0)
        return RUNTIME_CLASS(CVLMenu);
    if (state == 1)
        return RUNTIME_CLASS(CLocateScrn);
    if (InRange(state, 14, 16))
        return RUNTIME_CLASS(CEditFlrScrn);
    if (InRange(state, 3, BuildingModuleLimit))
        return RUNTIME_CLASS(CBldgScrn);
    return nullptr;
}

BOOL GoToTarget(UINT command, int16_t& state, int16_t& plantDiagram)
{
    // When the command is not in the table, the outputs are left untouched and FALSE is returned.
    for (const auto& entry : GoToCommands)
        if (entry.command == command) {
            state = entry.state;
            plantDiagram = entry.plant;
            return TRUE;
        }
    return FALSE;
}

std::vector<int16_t> MissingComponents(uint16_t target, BOOL& shadeAsked)
{
    std::vector<int16_t> list;
    // Module targets are judged by CurrentModuleState, not by the target, so callers set the state
    // first.
    if (target < ModuleTargetEnd) {
        ModuleNeeds(CurrentModuleState, list, shadeAsked);
        return list;
    }
    for (const auto& needs : TargetNeeds) {
        if (target < needs.first || target > needs.last)
            continue;
        for (const char* name : needs.items)
            if (name && IsMissing(Item(name)))
                list.push_back(Item(name));
        break;
    }
    return list;
}

BOOL EnsureModuleComponents(uint16_t& target, CWnd* owner, BOOL prompt, CMainFrame* frame)
{
    // With the option off, nothing is checked and every target passes.
    if (GetIniInt("options", "ConfirmExistence", 0) == 0)
        return TRUE;
    // When the component types cannot be loaded, the user is told and navigation falls back to the
    // main menu; this still counts as success.
    if (!ComponentTypeTableLoaded && !LoadComponentTypeTable()) {
        const char* text = PXGETSTRING(707);
        AfxMessageBox(text ? text : "");
        target = 0;
        CurrentModuleState = 0;
        return TRUE;
    }
    BOOL shadeAsked = FALSE;
    std::vector<int16_t> missing = MissingComponents(target, shadeAsked);
    if (missing.empty())
        return TRUE;
    // The configured default building module, taken as 4 when it lies outside
    // 3..BuildingModuleLimit.
    int defaultModule = GetIniInt("options", "DefaultBldgModule", 4);
    if (defaultModule < 3 || defaultModule > BuildingModuleLimit)
        defaultModule = 4;
    // When the last building module lacks something, the default module is tried instead. The
    // retry always prompts whatever `prompt` was, and it ends because the state then equals the
    // default. `target` tells the caller where it landed.
    if (target == 2 && defaultModule != CurrentModuleState) {
        CurrentModuleState = static_cast<int16_t>(defaultModule);
        target = static_cast<uint16_t>(defaultModule);
        return EnsureModuleComponents(target, owner, TRUE, frame);
    }
    // Without prompting, a missing component means refusal.
    if (!prompt)
        return FALSE;
    // With no owner given, the focused window's owner dialog, then NavigationOwner, owns the
    // message box.
    if (!owner) {
        HWND focus = ::GetFocus();
        owner = focus ? GetOwnerDialog(CWnd::FromHandle(focus)) : nullptr;
    }
    if (!owner)
        owner = NavigationOwner(frame);
    CString text = "In order to navigate to this program module or dialog box"
                   " the following building components must be created:\n";
    for (size_t i = 0; i < missing.size(); ++i) {
        if (i)
            text += ", ";
        text += ItemName(missing[i]);
    }
    text += "\nSelect OK to create building components, or Cancel to prevent creation.";
    HWND ownerWindow = owner ? owner->m_hWnd : nullptr;
    // The prompt and the creations run loops of their own: the frame or the
    // owner may be gone after each, and nothing more is done then.
    CWndProtector frameHeld(frame), ownerHeld(owner);
    auto windowsAlive = [&] { return !frameHeld.Gone() && !ownerHeld.Gone(); };
    int answer = ::MessageBox(ownerWindow, text, "Velora Navigation", MB_OKCANCEL);
    if (!windowsAlive())
        return FALSE;
    if (answer == IDOK) {
        // In list order, until one creation fails; what exists by now is skipped.
        int16_t created = 1;
        // An item someone else created in the meantime is skipped; if every item is skipped, the
        // result is success.
        for (size_t i = 0; i < missing.size() && created && windowsAlive(); ++i) {
            int16_t item = missing[i];
            if (!IsMissing(item))
                continue;
            // Sections get one default component; types go through the component creation.
            if (item < 0)
                created = CreateDefaultComponent(ItemCommand(item), owner, frame);
            else
                created = CreateComponents(ItemCommand(item), owner, 0, 0, 0, frame);
        }
        // Success requires the last creation to have worked and both windows to still exist.
        return created != 0 && windowsAlive();
    }
    // Cancelling when a shade was asked for turns shade display off and lets navigation go on,
    // even with other items still missing.
    if (shadeAsked) {
        if (CVeloraDoc* document = GetCurrentDoc()) {
            int16_t none = 0;
            document->SetProjectData(&none, ShadeDisplaySettingId);
        }
        return TRUE;
    }
    return FALSE;
}

namespace commands {

int16_t MainFrameEnsureModuleComponents(uint16_t target, CWnd* owner)
{
    CMainFrame* frame = GetMainFrame();
    // The target is a copy, so any change made by the check is not passed on; without a frame
    // every target passes.
    return !frame || EnsureModuleComponents(target, owner, TRUE, frame);
}

} // namespace commands

BOOL ThisDialogIsTheOne(CWnd* window, int16_t id)
{
    if (!window)
        return FALSE;
    // A dialog or a page is rebuilt; a sheet gets WM_REFRESHALL on its active page instead.
    UINT message = WM_REBUILDSCREEN;
    if (window->IsKindOf(RUNTIME_CLASS(CKAPDlg))) {
        if (static_cast<CKAPDlg*>(window)->m_nScreenId != id)
            return FALSE;
    } else if (window->IsKindOf(RUNTIME_CLASS(CKAPTabDlgPage))) {
        if (static_cast<CKAPTabDlgPage*>(window)->m_nPageId != id)
            return FALSE;
    } else if (window->IsKindOf(RUNTIME_CLASS(CKAPTabDlg))) {
        auto* sheet = static_cast<CKAPTabDlg*>(window);
        int page = sheet->FindPageId(id);
        if (page < 0)
            return FALSE;
        // The sheet is switched to the page holding id, and the page index is read again to
        // confirm the switch.
        if (sheet->GetActivePageIndex() != page && !sheet->SetActivePage(page, TRUE)) {
            AfxMessageBox("MainFrm::ThisDialogIsTheOne() -> Failed to switch pages");
            return FALSE;
        }
        if (sheet->GetActivePageIndex() != page) {
            AfxMessageBox("MainFrm::ThisDialogIsTheOne() -> Page not found");
            return FALSE;
        }
        CPropertyPage* active = sheet->GetActivePage();
        if (!active || !active->m_hWnd) {
            AfxMessageBox("MainFrm::ThisDialogIsTheOne() -> Null Page");
            return FALSE;
        }
        window = active;
        message = WM_REFRESHALL;
    } else {
        return FALSE;
    }
    // A dialog may close itself on any of these: it was the one all the same.
    CWndProtector held(window);
    // Reevaluate, rebuild or refresh, reload the grids with wParam 1, then focus. Each step after
    // the first runs only while the window still exists.
    window->SendMessage(WM_REEVALUATE, 0, 0);
    if (!held.Gone())
        window->SendMessage(message, 0, 0);
    if (!held.Gone())
        window->SendMessage(WM_RELOADGRIDS, 1, 0);
    if (!held.Gone())
        window->SetFocus();
    return TRUE;
}

BOOL ShowExistingDialog(CWnd* window, int16_t id, CMainFrame* frame)
{
    if (ThisDialogIsTheOne(window, id))
        return TRUE;
    uint16_t target = static_cast<uint16_t>(id);
    // Only dialog, tab dialog and screen command ids are searched for among the windows.
    if (!frame || !frame->m_hWnd ||
        !(IsScreenDialog(target) || IsTabDialog(target) || IsScreenCommand(target)))
        return FALSE;
    // Walks the frame and its siblings from the first in z-order; a window with no permanent MFC
    // object gives null, which never matches.
    for (HWND each = ::GetWindow(frame->m_hWnd, GW_HWNDFIRST); each; each = ::GetWindow(each, GW_HWNDNEXT))
        if (ThisDialogIsTheOne(CWnd::FromHandlePermanent(each), id))
            return TRUE;
    return FALSE;
}

namespace commands {

void ShowModelAgain(BOOL resetSelections)
{
    CMainFrame* frame = GetMainFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    // Only a Panorix form view is shown again; other views are left as they are.
    if (!view || !view->IsKindOf(RUNTIME_CLASS(CPanorixFormView)))
        return;
    // The database bar's selections are cleared only when it is shown, created and visible.
    if (resetSelections && frame->m_bDBNavBarShown && frame->m_wndDBNavBar.m_hWnd &&
        frame->m_wndDBNavBar.IsWindowVisible())
        frame->m_wndDBNavBar.ResetSelections();
    // Navigating to the current state rebuilds the module view through the frame.
    frame->NavigateTo(static_cast<UINT>(CurrentModuleState));
}

} // namespace commands

namespace {

void ShowResultsViewer(CMainFrame* frame)
{
    // Without a viewer window, focus simply returns to the active view.
    HWND viewer = ::FindWindow(ViewerWindowClass, nullptr);
    if (!viewer) {
        FocusActiveView(frame);
        return;
    }
    // A minimised viewer is restored maximised, otherwise raised, and its last active popup is
    // kept above it before it is told to navigate.
    HWND popup = ::GetLastActivePopup(viewer);
    if (::IsIconic(viewer))
        ::ShowWindow(viewer, SW_SHOWMAXIMIZED);
    else
        ::BringWindowToTop(viewer);
    if (popup && popup != viewer)
        ::BringWindowToTop(popup);
    ::PostMessage(viewer, WM_NAVIGATE, 0, 0);
}

// Steps CurrentModuleState back through the parents to one whose components
// exist; that state.
int16_t NavigateBack(CMainFrame* frame)
{
    for (bool first = true;; first = false) {
        // Example: a refused window state 8 steps to 7, 5, 6 and then 0, stopping at the first
        // state whose needs exist. State 0 needs nothing, so the loop always ends.
        int16_t parent = ModuleStateParent(CurrentModuleState);
        // The floor editor has no parent of its own: a second refusal there
        // ends at the main menu, which needs nothing.
        if (parent == CurrentModuleState && !first)
            parent = 0;
        CurrentModuleState = parent;
        uint16_t target = static_cast<uint16_t>(parent);
        // No prompt here: a state whose components are missing is passed over silently.
        if (EnsureModuleComponents(target, nullptr, FALSE, frame))
            return CurrentModuleState;
    }
}

} // namespace

// The frame's navigation.

namespace commands {

LRESULT NavigateTo(CMainFrame* frame, UINT requested)
{
    uint16_t target = static_cast<uint16_t>(requested);
    // Screen commands skip the component check entirely.
    if (IsScreenCommand(target))
        return frame->ScreenButtonCommand(target);
    int16_t old = CurrentModuleState;
    if (target < ModuleTargetEnd) {
        int16_t state = static_cast<int16_t>(target);
        // The building module goes back to the last building module shown.
        if (target == 2) {
            state = LastBuildingModule;
        } else if (target == 5) {
            // Example: from the locate screen (1) with LastBuildingModule 9, target 5 gives 9;
            // from state 7 it gives 5.
            state = InRange(old, 5, 12) ? 5 : InRange(LastBuildingModule, 5, 12) ? LastBuildingModule : 5;
        } else if (target == 17) {
            // The plant stays on its first state when already in the plant, otherwise returns to
            // the last plant module. Whenever state 17 results, the diagram is reset to 17 as
            // well.
            state = InRange(old, 17, 32) ? 17 : InRange(LastBuildingModule, 18, 32) ? LastBuildingModule : 17;
            if (state == 17)
                PlantDiagramState = 17;
        } else if (target == 33) {
            // Systems go to 33 unless the last building module was zones (34) and the systems
            // states are not already shown.
            state = (old == 33 || old == 34) ? 33 : LastBuildingModule == 34 ? 34 : 33;
        }
        CurrentModuleState = state;
    }

    // The check asks and creates: the frame may be gone when it returns.
    CWndProtector self(frame);
    uint16_t checked = target;
    // The check may replace the target, with the default building module or the main menu.
    if (!EnsureModuleComponents(checked, nullptr, TRUE, frame)) {
        if (target >= ModuleTargetEnd || self.Gone())
            return 0;
        // The refused state is kept, and the previous state is checked, with a prompt, against the
        // same target. If it passes or the frame is gone, nothing changes on screen.
        int16_t refused = CurrentModuleState;
        CurrentModuleState = old;
        uint16_t again = target;
        if (EnsureModuleComponents(again, nullptr, TRUE, frame) || self.Gone())
            return 0;
        CurrentModuleState = refused;
        // Otherwise the frame navigates to the nearest ancestor of the refused state whose
        // components exist.
        return frame->NavigateTo(static_cast<UINT>(NavigateBack(frame)));
    }
    if (self.Gone())
        return 0;
    target = checked;
    // Only states in the building range are remembered as the last building module.
    if (InRange(CurrentModuleState, 3, BuildingModuleLimit))
        LastBuildingModule = CurrentModuleState;

    if (IsScreenDialog(target)) {
        // A matching dialog that is already open is refreshed and focused instead of a second one
        // being opened.
        if (ShowExistingDialog(nullptr, static_cast<int16_t>(target), frame))
            return 0;
        CPXDlgWin* definition = PXGETDLGWINDOW(static_cast<int16_t>(target));
        if (!definition)
            return 0;
        CWnd* owner = NavigationOwner(frame);
        // The modeless dialog is created with new and the pointer is not kept here.
        if (!definition->m_bModal) {
            new CKAPDlg(CKAPDlg::Modeless, static_cast<int16_t>(target), definition->m_nValue1, owner);
            return 1;
        }
        // A modal dialog returns its DoModal result.
        CKAPDlg dialog(static_cast<int16_t>(target), definition->m_nValue1, owner);
        return dialog.DoModal();
    }
    if (IsTabDialog(target)) {
        if (ShowExistingDialog(nullptr, static_cast<int16_t>(target), frame))
            return 0;
        CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(static_cast<int16_t>(target));
        if (!sheet)
            return 0;
        CWnd* owner = NavigationOwner(frame);
        // The second argument is 0 for a modeless sheet and 1 for a modal one.
        if (!sheet->m_bModal) {
            new CKAPTabDlg(sheet->m_strTitle, 0, static_cast<int16_t>(target), owner);
            return 1;
        }
        CKAPTabDlg dialog(sheet->m_strTitle, 1, static_cast<int16_t>(target), owner);
        int result = dialog.DoModal();
        // Cleared after a modal sheet closes.
        SkipLocateRebuild = 0;
        return result;
    }
    // Other non-module targets, such as ids outside the dialog ranges, do nothing.
    if (target >= ModuleTargetEnd)
        return 0;

    // The simulation receives the state navigated from.
    if (CurrentModuleState == CalculateState)
        return RunSimulation(frame, old);
    if (CurrentModuleState == ReviewState) {
        ShowResultsViewer(frame);
        return 0;
    }
    // States without a view class still return 1 without switching.
    if (CRuntimeClass* view = ModuleStateView(CurrentModuleState)) {
        frame->SwitchView(view);
        // The database bar is repainted at once after the building screen is shown.
        if (view == RUNTIME_CLASS(CBldgScrn) && frame->m_bDBNavBarShown && frame->m_wndDBNavBar.m_hWnd) {
            frame->m_wndDBNavBar.Invalidate();
            frame->m_wndDBNavBar.UpdateWindow();
        }
    }
    return 1;
}

void GoTo(CMainFrame* frame, UINT command)
{
    int16_t state = 0;
    int16_t plant = 0;
    if (!GoToTarget(command, state, plant))
        return;
    // A plant value of 0 keeps the diagram already selected.
    if (plant)
        PlantDiagramState = plant;
    frame->NavigateTo(static_cast<UINT>(state));
}

} // namespace commands

namespace {

// The screens, the frame and the frame's Go To commands reach the navigation
// through the records of their rooms.
[[maybe_unused]] const bool NavigationInstalled = [] {
    // The screens, the frame and the Go To commands call these service records, so they are filled
    // during static initialization.
    TheAppServices().showModelAgain = &commands::ShowModelAgain;
    TheAppServices().navigateTo = &commands::NavigateTo;
    TheAppServices().goTo = &commands::GoTo;
    TheFrameServices().moduleStateToCommand = &commands::ModuleStateToCommand;
    TheFrameServices().ensureModuleComponents = &commands::MainFrameEnsureModuleComponents;
    return true;
}();

} // namespace
