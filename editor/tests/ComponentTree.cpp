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

    // A component; a tree node too when its command is one of the tree's.
    LONG Make(const char* command, const char* name, LONG parent = 0)
    {
        LONG index = VynCommandIndex(command);
        LONG made = VYNCREATEOBJECT(index, parent, name);
        EXPECT_GT(made, 0) << name;
        static const std::set<std::string> TreeCommands = {"FLOOR",  "SPACE",    "EXTERIOR-WALL",    "WINDOW",
                                                           "SYSTEM", "ZONE",     "CIRCULATION-LOOP", "DOOR",
                                                           "HOURLY-REPORT", "REPORT-BLOCK"};
        if (made > 0 && TreeCommands.count(command)) {
            LONG changes = 0;
            EXPECT_EQ(INSERTVYNTREENODE(parent, index, made, &changes), 1) << name;
        }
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

} // namespace
