// The component tree window on the sample project: its kind, the nodes it
// builds for each kind from components made here, the pictures of plant
// nodes, the keys that open and close nodes, and the module a choice goes to.
#include "screens/treectrl.h"
#include "screens/valuetext.h"
#include "viewhost.h"
#include "vynnames.h"

#include "base/drawing.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class ComponentTree : public ViewHost {
protected:
    void TearDown() override
    {
        TreeWindowOpen = 0;
        ViewHost::TearDown();
    }

    // A component, taken into the component tree as the creation does.
    LONG Make(const char* command, const char* name, LONG parent = 0)
    {
        LONG index = VynCommandIndex(command);
        LONG made = VYNCREATEOBJECT(index, parent, name);
        EXPECT_GT(made, 0) << name;
        LONG changes = 0;
        EXPECT_EQ(INSERTVYNTREENODE(parent, index, made, &changes), 1) << name;
        if (made > 0)
            VYNPOSTCREATEOBJECT(index, made);
        mine.insert(name);
        return made;
    }
    void SetSymbol(const char* command, const char* keyword, LONG reference, LONG symbol, SHORT element = -1)
    {
        LONG c = VynCommandIndex(command);
        LONG k = VynKeywordIndex(command, keyword);
        std::int32_t value = symbol;
        ASSERT_GT(VYNSETDATA(c, k, &value, reference, 0, 0, 1, element, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1), 0)
            << command << " " << keyword;
    }
    // A keyword that names another component.
    void Name(const char* command, const char* keyword, LONG reference, const char* namedCommand, LONG named,
              SHORT element = -1)
    {
        SetSymbol(command, keyword, reference,
                  VYNCOMREFTOSYMBOLINDEX(VynCommandIndex(namedCommand), named, 0, -1, -1, 0, 0), element);
    }
    void SetType(const char* command, LONG reference, const char* type)
    {
        LONG c = VynCommandIndex(command);
        LONG k = VynKeywordIndex(command, "TYPE");
        LONG symbol = GETVYNSYMBOLINDEX(GETVYNSYMBOLTYPE(static_cast<SHORT>(c), static_cast<SHORT>(k)), type);
        ASSERT_GT(symbol, 0) << type;
        SetSymbol(command, "TYPE", reference, symbol);
    }

    // A tree window over the view as the Tree List makes it, in the module
    // state; it goes with the view.
    CComponentTreeCtrl* OpenTree(int16_t state, UINT id = 1)
    {
        CurrentModuleState = state;
        auto* tree = new CComponentTreeCtrl;
        if (!tree->Create(view->GetSafeHwnd(), 20, 0, static_cast<int16_t>(ScaleX(300)), 300, 0x50B0, 0x0408, 0,
                          0, static_cast<int16_t>(id))) {
            delete tree;
            return nullptr;
        }
        ::BringWindowToTop(tree->GetSafeHwnd());
        tree->Create(1, 1);
        return tree;
    }

    // The nodes by number (the order they were built in), each as its
    // component's name and its parent node's, of the components made here.
    struct Node {
        std::string name, parent;
        bool operator==(const Node&) const = default;
    };
    std::vector<Node> Nodes(CComponentTreeCtrl& tree, bool onlyMine = true)
    {
        std::vector<Node> nodes;
        for (int16_t n = 0; n < tree.GetNodeCount(); ++n) {
            CNodeCtrl::NodeHandle node = tree.GetNodeOfNumber(n);
            std::string name = NameOf(tree.NodeReference(node));
            if (!onlyMine || mine.count(name))
                nodes.push_back({name, NameOf(tree.NodeReference(tree.GetParentNode(node)))});
        }
        return nodes;
    }
    static std::string NameOf(LONG reference)
    {
        const char* name = reference > 0 ? GetComponentName(GETVYNCOMMANDFROMREFERENCE(reference), reference) : "";
        return name ? name : "?";
    }
    CNodeCtrl::NodeHandle NodeNamed(CComponentTreeCtrl& tree, const std::string& name)
    {
        for (int16_t n = 0; n < tree.GetNodeCount(); ++n) {
            CNodeCtrl::NodeHandle node = tree.GetNodeOfNumber(n);
            if (NameOf(tree.NodeReference(node)) == name)
                return node;
        }
        return 0;
    }

    // A circulation loop of the type with a pump, and a boiler on it.
    void MakeHotWaterPlant()
    {
        loop = Make("CIRCULATION-LOOP", "Tree loop");
        SetType("CIRCULATION-LOOP", loop, "HW");
        pump = Make("PUMP", "Tree loop pump");
        Name("CIRCULATION-LOOP", "LOOP-PUMP", loop, "PUMP", pump);
        boiler = Make("BOILER", "Tree boiler");
        Name("BOILER", "HW-LOOP", boiler, "CIRCULATION-LOOP", loop);
        boilerPump = Make("PUMP", "Tree boiler pump");
        Name("BOILER", "HW-PUMP", boiler, "PUMP", boilerPump);
        ASSERT_EQ(SETACTIVEVYNREFERENCE(boiler, 0, 1), 1);
    }

    std::set<std::string> mine;
    LONG loop = 0, pump = 0, boiler = 0, boilerPump = 0;
};

// Hourly reports at the root, then the report blocks no report lists; a
// report's listed blocks below it.
TEST_F(ComponentTree, TheReportTreeHasTheReportsThenTheUnlistedBlocksAndEachReportsBlocksBelowIt)
{
    LONG first = Make("HOURLY-REPORT", "Report A");
    Make("HOURLY-REPORT", "Report B");
    LONG listed = Make("REPORT-BLOCK", "Block 1");
    Make("REPORT-BLOCK", "Block 2");
    LONG third = Make("REPORT-BLOCK", "Block 3");
    Name("HOURLY-REPORT", "REPORT-BLOCK", first, "REPORT-BLOCK", third, 0);
    Name("HOURLY-REPORT", "REPORT-BLOCK", first, "REPORT-BLOCK", listed, 1);

    CComponentTreeCtrl* tree = OpenTree(3, HourlyReportTreeId);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->m_nKind, CComponentTreeCtrl::HourlyReports);
    ASSERT_EQ(tree->CreateNodes(0, 0), 1);
    EXPECT_EQ(Nodes(*tree), (std::vector<Node>{{"Report A", ""},
                                               {"Report B", ""},
                                               {"Block 2", ""},
                                               {"Block 3", "Report A"},
                                               {"Block 1", "Report A"}}));
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(ComponentTree, TheKindFollowsTheModuleStateAndTheControlId)
{
    struct Case {
        int16_t state;
        UINT id;
        int16_t kind;
    };
    using K = CComponentTreeCtrl;
    const Case cases[] = {
        {4, 1, K::Other},      {5, 1, K::Building},    {13, 1, K::Building}, {14, 1, K::Other},
        {16, 1, K::Other},     {17, 1, K::Plant},      {32, 1, K::Plant},    {33, 1, K::Systems},
        {34, 1, K::Systems},   {35, 1, K::Services},   {36, 1, K::HourlyReports}, {37, 1, K::Other},
        {0, HourlyReportTreeId, K::HourlyReports}, {22, HourlyReportTreeId, K::HourlyReports},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.id);
        EXPECT_EQ(CComponentTreeCtrl::KindFor(c.state, c.id), c.kind);
        CComponentTreeCtrl* tree = OpenTree(c.state, c.id);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->m_nKind, c.kind) << "as the window sets itself up";
        tree->DestroyWindow();
    }
}

// The command each module state edits, and the Go To command that shows a
// component: the current state's when it edits the component's command,
// else the first state that does.
TEST_F(ComponentTree, EachModuleStateHasItsCommandAndAChoiceGoesToTheFirstStateThatEditsIt)
{
    CComponentTreeCtrl::InitTreeTables();
    const char* const names[37] = {
        nullptr,         nullptr,          nullptr,          nullptr,          nullptr,
        "SPACE",         "FLOOR",          "EXTERIOR-WALL",  "WINDOW",         "DOOR",
        "INTERIOR-WALL", "WINDOW",         "UNDERGROUND-WALL", "SPACE",        nullptr,
        nullptr,         nullptr,          "CIRCULATION-LOOP", "CIRCULATION-LOOP", "CIRCULATION-LOOP",
        "CIRCULATION-LOOP", "CHILLER",     "BOILER",         "DW-HEATER",      "HEAT-REJECTION",
        "TWR-FREE-COOLING", "ELEC-GENERATOR", "PUMP",        "THERMAL-STORAGE", "HEAT-EXCHANGER",
        "GROUND-LOOP-HX", "STEAM-METER",   "CHW-METER",      "SYSTEM",         "ZONE",
        nullptr,         "HOURLY-REPORT",
    };
    for (int state = 0; state < 37; ++state)
        EXPECT_EQ(CComponentTreeCtrl::ModuleStateCommand[state], names[state] ? VynCommandIndex(names[state]) : 0)
            << "state " << state;

    struct Case {
        int16_t state;
        const char* command;
        UINT goTo;
    };
    const Case cases[] = {
        {5, "WINDOW", 264},  // BLDG_FLR_XW_W, the first state of windows
        {11, "WINDOW", 267}, // the state shown edits windows
        {5, "SPACE", 262},   {13, "SPACE", 269},  {7, "FLOOR", 261},  {5, "DOOR", 265},
        {22, "PUMP", 280},   {22, "CIRCULATION-LOOP", 270}, {19, "CIRCULATION-LOOP", 272},
        {22, "HEAT-EXCHANGER", 282}, {33, "ZONE", 287},
        {22, "ELEC-METER", 0}, {36, "HOURLY-REPORT", 0}, // states without a Go To command
        {22, "EQUIP-CTRL", 0},                           // no state edits it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.command);
        CurrentModuleState = c.state;
        EXPECT_EQ(CComponentTreeCtrl::GoToCommandFor(VynCommandIndex(c.command)), c.goTo);
    }
}

TEST_F(ComponentTree, PlantPicturesFollowTheCommandAndTheTypesOfTheComponentAndItsLoop)
{
    struct LoopCase {
        const char* type;
        int16_t loopPicture, systemPicture;
    };
    const LoopCase loops[] = {
        {"CHW", 3, 1},  {"TWO-PIPE", 5, 16},  {"HEAT-RECOV", 2, 0}, {"HW", 2, 0},
        {"TWO-PIPE-HW", 5, 16}, {"STEAM", 2, 0}, {"WLHP", 4, 16}, {"DHW", 2, 0}, {"CW", 4, 16},
    };
    CComponentTreeCtrl* plant = OpenTree(22);
    CComponentTreeCtrl* systems = OpenTree(33);
    ASSERT_TRUE(plant && systems);
    LONG system = Make("SYSTEM", "Tree system");
    LONG zone = Make("ZONE", "Tree zone", system);
    LONG loopOfType = Make("CIRCULATION-LOOP", "Typed loop");
    const LONG systemCommand = VynCommandIndex("SYSTEM"), zoneCommand = VynCommandIndex("ZONE");
    const LONG loopCommand = VynCommandIndex("CIRCULATION-LOOP");
    for (const LoopCase& c : loops) {
        SCOPED_TRACE(c.type);
        SetType("CIRCULATION-LOOP", loopOfType, c.type);
        EXPECT_EQ(plant->PlantNodePicture(loopCommand, loopOfType, 0), c.loopPicture);
        EXPECT_EQ(plant->PlantNodePicture(systemCommand, system, loopOfType), c.systemPicture);
    }
    EXPECT_EQ(plant->PlantNodePicture(systemCommand, system, 0), 16) << "a system under no loop";
    EXPECT_EQ(systems->PlantNodePicture(systemCommand, system, 0), 0);
    EXPECT_EQ(systems->PlantNodePicture(zoneCommand, zone, system), 1);

    LONG storage = Make("THERMAL-STORAGE", "Tree storage");
    const LONG storageCommand = VynCommandIndex("THERMAL-STORAGE");
    for (auto [type, picture] : {std::pair{"DUAL-TANK", 12}, {"DUAL-STRATIFY", 12}, {"HW-TANK", 13}}) {
        SetType("THERMAL-STORAGE", storage, type);
        EXPECT_EQ(plant->PlantNodePicture(storageCommand, storage, 0), picture) << type;
    }
    struct Case {
        const char* command;
        int16_t picture;
    };
    const Case fixed[] = {
        {"CHILLER", 6},         {"BOILER", 7},         {"DW-HEATER", 9},      {"HEAT-REJECTION", 8},
        {"TWR-FREE-COOLING", 10}, {"ELEC-GENERATOR", 11}, {"HEAT-EXCHANGER", 14}, {"PUMP", 15},
        {"ELEC-METER", 6},      {"FUEL-METER", 6},     {"STEAM-METER", 18},   {"CHW-METER", 19},
        {"MASTER-METERS", 6},   {"EQUIP-CTRL", 0},
    };
    for (const Case& c : fixed)
        EXPECT_EQ(plant->PlantNodePicture(VynCommandIndex(c.command), 0, 0), c.picture) << c.command;
}

// The plant: loops at the root, below a loop its pump and what names the
// loop, below a boiler its pump; a node with children carries the marker,
// so a click on it closes and opens the node.
TEST_F(ComponentTree, ThePlantTreeShowsEachLoopWithItsPumpAndEquipmentAndTheMarkerOpensAndClosesANode)
{
    MakeHotWaterPlant();
    Make("PUMP", "Tree spare pump");
    CComponentTreeCtrl* tree = OpenTree(22);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->m_nKind, CComponentTreeCtrl::Plant);
    ASSERT_EQ(tree->CreateNodes(0, 0), 1);
    EXPECT_EQ(Nodes(*tree), (std::vector<Node>{{"Tree loop", ""},
                                               {"Tree loop pump", "Tree loop"},
                                               {"Tree boiler", "Tree loop"},
                                               {"Tree boiler pump", "Tree boiler"}}));
    CNodeCtrl::NodeHandle current = tree->GetFocusNode();
    EXPECT_EQ(NameOf(tree->NodeReference(current)), "Tree boiler") << "the active boiler is current";

    // The boiler's marker: the second level's marker cell of its row.
    CNodeCtrl::NodeHandle boilerNode = NodeNamed(*tree, "Tree boiler");
    int rows = 0;
    for (CNodeCtrl::NodeHandle up = boilerNode; up; up = tree->GetParentNode(up))
        ++rows;
    ASSERT_EQ(rows, 2);
    const int rowHeight = tree->GetRowHeight();
    const int indent = 2 * ScaleY(16);
    CPoint marker(2 + indent + 10, 2 * rowHeight + rowHeight / 2); // rows: loop, pump, boiler
    tree->ClientToScreen(&marker);
    const int16_t before = tree->GetNodeCount();
    program.Click(marker.x, marker.y);
    program.PumpUntilIdle();
    EXPECT_EQ(tree->GetNodeCount(), before - 1) << "the boiler closed";
    EXPECT_EQ(tree->GetFirstChild(boilerNode), 0u);
    program.AdvanceClock(2000);
    program.Click(marker.x, marker.y);
    program.PumpUntilIdle();
    EXPECT_EQ(tree->GetNodeCount(), before) << "and opened again";
    EXPECT_EQ(NameOf(tree->NodeReference(tree->GetFirstChild(boilerNode))), "Tree boiler pump");
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// Systems with their zones; the building's floors, spaces, walls and
// windows, where a component without a name is left out.
TEST_F(ComponentTree, TheSystemsAndBuildingTreesShowTreeChildrenOfTheirCommands)
{
    LONG system = Make("SYSTEM", "Tree system");
    Make("ZONE", "Tree zone 1", system);
    Make("ZONE", "Tree zone 2", system);
    Make("SYSTEM", "Tree system 2");
    CComponentTreeCtrl* systems = OpenTree(33);
    ASSERT_NE(systems, nullptr);
    ASSERT_EQ(systems->CreateNodes(0, 0), 1);
    EXPECT_EQ(Nodes(*systems), (std::vector<Node>{{"Tree system", ""},
                                                  {"Tree system 2", ""},
                                                  {"Tree zone 1", "Tree system"},
                                                  {"Tree zone 2", "Tree system"}}));

    LONG floor = Make("FLOOR", "Tree floor");
    LONG space = Make("SPACE", "Tree space", floor);
    LONG wall = Make("EXTERIOR-WALL", "Tree wall", space);
    Make("WINDOW", "Tree window", wall);
    Make("DOOR", "Tree door", wall);
    LONG nameless = VYNCREATEOBJECT(VynCommandIndex("SPACE"), floor, "");
    if (nameless > 0) {
        LONG changes = 0;
        INSERTVYNTREENODE(floor, VynCommandIndex("SPACE"), nameless, &changes);
    }
    CComponentTreeCtrl* building = OpenTree(5);
    ASSERT_NE(building, nullptr);
    ASSERT_EQ(building->CreateNodes(0, 0), 1);
    EXPECT_EQ(Nodes(*building), (std::vector<Node>{{"Tree floor", ""},
                                                   {"Tree space", "Tree floor"},
                                                   {"Tree wall", "Tree space"},
                                                   {"Tree window", "Tree wall"},
                                                   {"Tree door", "Tree wall"}}));
    for (const Node& each : Nodes(*building, false))
        EXPECT_NE(each.name, "?") << "every node has a named component";
    EXPECT_GT(Nodes(*building, false).size(), 10u) << "the sample's floors are there too";
}

// Right opens a node or enters its first child; Left closes it or goes up,
// and says when there is nothing above.
TEST_F(ComponentTree, RightAndLeftOpenEnterCloseAndLeaveNodes)
{
    MakeHotWaterPlant();
    CComponentTreeCtrl* tree = OpenTree(22, 2);
    ASSERT_NE(tree, nullptr);
    tree->m_nMode = 1;
    ASSERT_EQ(tree->CreateNodes(0, 0), 1);
    HWND window = tree->GetSafeHwnd();
    tree->SetFocus();
    program.PumpUntilIdle();
    auto current = [&] { return NameOf(tree->NodeReference(tree->GetFocusNode())); };
    const int16_t all = tree->GetNodeCount();
    ASSERT_EQ(current(), "Tree boiler");

    struct Step {
        int key;
        std::string current;
        int16_t nodes;
    };
    const Step steps[] = {
        {VK_RIGHT, "Tree boiler pump", all},  // enters the first child
        {VK_RIGHT, "Tree boiler pump", all},  // a node without children: nothing
        {VK_LEFT, "Tree boiler", all},        // up to the parent
        {VK_LEFT, "Tree boiler", static_cast<int16_t>(all - 1)}, // closes it
        {VK_RIGHT, "Tree boiler", all},       // builds its children again
        {VK_LEFT, "Tree boiler", static_cast<int16_t>(all - 1)},
        {VK_LEFT, "Tree loop", static_cast<int16_t>(all - 1)},
        {VK_LEFT, "Tree loop", 1},            // the loop closes
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key == VK_LEFT ? "left to " + step.current : "right to " + step.current);
        program.Key(step.key);
        program.PumpUntilIdle();
        ASSERT_TRUE(IsWindow(window));
        EXPECT_EQ(current(), step.current);
        EXPECT_EQ(tree->GetNodeCount(), step.nodes);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    program.AnswerMessageBox("Parent Node is Null", IDOK);
    program.Key(VK_LEFT);
    program.PumpUntilIdle();
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, "Parent Node is Null");
}

} // namespace
