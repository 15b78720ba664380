// The component tree window on the sample project: its kind, the nodes it
// builds for each kind from components made here, the pictures of plant
// nodes, the keys that open and close nodes, and the module a choice goes to.
#include "screens/treectrl.h"
#include "screens/valuetext.h"
#include "viewhost.h"
#include "vynnames.h"

#include "base/drawing.h"
#include "base/messages.h"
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

// A window that keeps what its tree tells it.
class CReportParent : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> focused; // WM_CTRLFOCUS

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CTRLFOCUS)
            focused.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

template <class Host> class ComponentTreeHost : public Host {
protected:
    using Host::program;

    void TearDown() override
    {
        TreeWindowOpen = 0;
        // The components a test made are not saved.
        if (this->frame && this->frame->GetActiveDocument())
            this->frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        Host::TearDown();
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
        if (!tree->Create(this->frame->GetActiveView()->GetSafeHwnd(), 20, 0, static_cast<int16_t>(ScaleX(300)), 300, 0x50B0, 0x0408, 0,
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
    // The point of a row's text in screen coordinates, by the row's place
    // from the top and its level.
    CPoint RowText(CComponentTreeCtrl& tree, int row, int level)
    {
        const int rowHeight = tree.GetRowHeight();
        CPoint point(2 + level * 2 * ScaleY(16) + 21 + 21 + 4 + 6, row * rowHeight + rowHeight / 2);
        tree.ClientToScreen(&point);
        return point;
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

    // In place of the sample's own plant, a circulation loop of the type
    // with a pump, and a boiler on it.
    void MakeHotWaterPlant()
    {
        ASSERT_TRUE(DeleteSamplePlant());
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

using ComponentTree = ComponentTreeHost<ViewHost>;

using TreeListScenario = ComponentTreeHost<SampleHost>;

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

// On the boilers' module the Tree List shows the plant; a double click on
// the loop's pump makes the pump and its loop active and shows the pumps'
// module with the pump's values.
TEST_F(TreeListScenario, ThePumpChosenInThePlantTreeIsShownInThePumpsModule)
{
    MakeHotWaterPlant();
    const LONG pumpCommand = VynCommandIndex("PUMP");
    float head = 55.0f;
    ASSERT_GT(VYNSETDATA(pumpCommand, VynKeywordIndex("PUMP", "HEAD"), &head, pump, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 1, 1),
              0);
    SetType("BOILER", boiler, "HW-GAS");
    frame->SendMessage(WM_COMMAND, 275); // Go To Boilers
    program.PumpUntilIdle();
    ASSERT_EQ(CurrentModuleState, 22);

    HWND button = program.FindById(frame->m_wndDBNavBar.GetSafeHwnd(), 31500);
    ASSERT_TRUE(button) << "the bar's Tree List button";
    ClickOn(button);
    program.PumpUntilIdle();
    ASSERT_EQ(TreeWindowOpen, 1);
    auto* tree = dynamic_cast<CComponentTreeCtrl*>(CWnd::FromHandlePermanent(::GetFocus()));
    ASSERT_NE(tree, nullptr) << "the tree has the focus";
    EXPECT_EQ(tree->m_nKind, CComponentTreeCtrl::Plant);
    HWND treeWindow = tree->GetSafeHwnd();
    EXPECT_EQ(Nodes(*tree), (std::vector<Node>{{"Tree loop", ""},
                                               {"Tree loop pump", "Tree loop"},
                                               {"Tree boiler", "Tree loop"},
                                               {"Tree boiler pump", "Tree boiler"}}));

    // The loop's pump is the second row when the sample has no plant of its own.
    int row = 0;
    for (const Node& each : Nodes(*tree, false)) {
        if (each.name == "Tree loop pump")
            break;
        if (each.parent.empty() || each.parent == "Tree loop")
            ++row;
    }
    CPoint pumpRow = RowText(*tree, row, 1);
    program.Click(pumpRow.x, pumpRow.y);
    program.Click(pumpRow.x, pumpRow.y);
    program.PumpUntilIdle();

    EXPECT_EQ(CurrentModuleState, 27);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(pumpCommand), pump);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("CIRCULATION-LOOP")), loop);
    EXPECT_EQ(TreeWindowOpen, 0);
    EXPECT_FALSE(IsWindow(treeWindow)) << "the Tree List went with the boilers' view";
    HWND headEdit = program.FindById(frame->GetActiveView()->GetSafeHwnd(), 12216);
    ASSERT_TRUE(headEdit) << "the pump's Head";
    char text[32] = {};
    ::GetWindowText(headEdit, text, sizeof text);
    EXPECT_EQ(std::string(text).substr(0, 2), "55");
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// A quit met while the double click's button is held is the program's: it
// is posted again.
TEST_F(ComponentTree, AQuitMetWhileADoubleClickIsTakenIsPostedAgain)
{
    Make("HOURLY-REPORT", "Report A");
    CComponentTreeCtrl* tree = OpenTree(3, HourlyReportTreeId);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->CreateNodes(0, 0), 1);
    CPoint first = RowText(*tree, 0, 0);
    program.Click(first.x, first.y);
    program.MouseDown(first.x, first.y);
    ::PostQuitMessage(7);
    program.PumpUntilIdle();
    ASSERT_TRUE(program.QuitCode().has_value()) << "the quit reached the program's loop";
    EXPECT_EQ(*program.QuitCode(), 7);
    program.MouseUp(first.x, first.y);
    program.PumpUntilIdle();
}

// The report tree tells its parent the component of each node chosen;
// Escape leaves it open.
TEST_F(ComponentTree, TheReportTreeTellsItsParentEachChoiceAndStaysOnEscape)
{
    LONG report = Make("HOURLY-REPORT", "Report A");
    LONG block = Make("REPORT-BLOCK", "Block 1");
    CurrentModuleState = 3;
    CReportParent parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), view, 900));
    auto* tree = new CComponentTreeCtrl;
    ASSERT_EQ(tree->Create(parent.GetSafeHwnd(), 10, 10, 300, 200, 0x50B0, 0x0400, 0, 0,
                           static_cast<int16_t>(HourlyReportTreeId)),
              1);
    tree->Create(1, 1);
    ASSERT_EQ(tree->CreateNodes(0, 0), 1);
    HWND window = tree->GetSafeHwnd();
    CPoint first = RowText(*tree, 0, 0), second = RowText(*tree, 1, 0);
    program.Click(second.x, second.y);
    program.AdvanceClock(2000);
    program.Click(first.x, first.y);
    program.PumpUntilIdle();
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {{HourlyReportTreeId, block}, {HourlyReportTreeId, report}};
    EXPECT_EQ(parent.focused, expected);
    program.Key(VK_ESCAPE);
    program.PumpUntilIdle();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(parent.focused.size(), 2u);
    parent.DestroyWindow();
}

// A component whose command no module edits: it becomes active, the frame
// refreshes and the Tree List closes where it is.
TEST_F(ComponentTree, AChoiceWithoutAModuleToGoToRefreshesAndClosesTheTreeList)
{
    MakeHotWaterPlant();
    LONG control = Make("EQUIP-CTRL", "Tree control");
    Name("EQUIP-CTRL", "CIRCULATION-LOOP", control, "CIRCULATION-LOOP", loop);
    CComponentTreeCtrl* tree = OpenTree(22);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->CreateNodes(0, 0), 1);
    HWND window = tree->GetSafeHwnd();
    CNodeCtrl::NodeHandle node = NodeNamed(*tree, "Tree control");
    ASSERT_NE(node, 0u);
    EXPECT_EQ(NameOf(tree->NodeReference(tree->GetParentNode(node))), "Tree loop");
    TreeWindowOpen = 1;
    tree->MakeCurrent(node, 1);
    tree->SetFocus();
    program.PumpUntilIdle();
    program.Key(VK_RETURN);
    program.PumpUntilIdle();
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("EQUIP-CTRL")), control);
    EXPECT_EQ(CurrentModuleState, 22);
    EXPECT_EQ(TreeWindowOpen, 0);
    EXPECT_FALSE(IsWindow(window));
}

// Loops that name each other as primary loop: each shows the other below
// it once, and the tree ends there.
TEST_F(ComponentTree, LoopsThatNameEachOtherShowEachOtherOnce)
{
    LONG first = Make("CIRCULATION-LOOP", "Loop one");
    LONG second = Make("CIRCULATION-LOOP", "Loop two");
    for (LONG each : {first, second})
        SetType("CIRCULATION-LOOP", each, "HW");
    Name("CIRCULATION-LOOP", "PRIMARY-LOOP", first, "CIRCULATION-LOOP", second);
    Name("CIRCULATION-LOOP", "PRIMARY-LOOP", second, "CIRCULATION-LOOP", first);
    CComponentTreeCtrl* tree = OpenTree(17);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->CreateNodes(0, 0), 1);
    EXPECT_EQ(Nodes(*tree), (std::vector<Node>{{"Loop one", ""},
                                               {"Loop two", ""},
                                               {"Loop two", "Loop one"},
                                               {"Loop one", "Loop two"}}));
}

} // namespace
