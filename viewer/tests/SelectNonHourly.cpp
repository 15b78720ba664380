// Select Non-Hourly Results driven with the keyboard as a user drives it:
// headings open into their contents, a keyed heading into the components of
// the key file's key object, each of which opens into the heading's
// contents; an entry that needs a key into the key's choices. OK takes an
// entry with the component and key choice that led to it, and beeps on
// anything that cannot be chosen.
#include "lumirahost.h"

#include "sheets/nhltree.h"

#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "win/filesystem.h"
#include "win/help.h"
#include "win/messagebox.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// What a node shows, from the catalogue object its record names.
std::string NodeText(const NHLNodeRecord* record)
{
    if (!record)
        return "?";
    if (auto* category = dynamic_cast<CNHLCategory*>(record->object))
        return static_cast<const char*>(category->m_strName);
    if (auto* item = dynamic_cast<CNHLItem*>(record->object))
        return static_cast<const char*>(item->m_strName);
    if (auto* choice = dynamic_cast<CKeyListItem*>(record->object))
        return static_cast<const char*>(choice->m_strLabel);
    if (auto* component = dynamic_cast<CKeyObjectName*>(record->object))
        return static_cast<const char*>(component->m_strName);
    return "?";
}

// One node as a test reads it: its text, whether OK chooses it, and the
// component name and key it carries.
struct Node {
    std::string text;
    int choosable;
    std::string component;
    int key;
    bool operator==(const Node&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Node& node)
{
    return out << "{" << node.text << ", " << node.choosable << ", " << node.component << ", " << node.key
               << "}";
}

class SelectNonHourly : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        program.Drives().Map('T', scratch.Path());
        scratch.Write("RUN.NHK", harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) +
                                                       "/editor/app/tests/projects/SAMPLE.NHK"));
    }

    // Runs the dialog on the results file; `step` runs once it shows. The
    // dialog's answer.
    int Run(const char* path, const std::function<void(CSelectNonHourlyDlg&)>& step)
    {
        dialog = std::make_unique<CSelectNonHourlyDlg>(path, frame);
        program.WhenWindowAppears("Select Non-Hourly Results", [this, step](HWND) { step(*dialog); });
        return static_cast<int>(dialog->DoModal());
    }
    void Keys(std::initializer_list<int> keys)
    {
        for (int key : keys)
            program.Key(key);
    }
    // The children of the current node, in order.
    static std::vector<Node> ChildrenOfCurrent(CNHLTreeCtrl& tree)
    {
        CNodeCtrl::NodeHandle parent = tree.GetSelectedNode();
        std::vector<Node> nodes;
        for (int16_t n = 0; n < tree.GetNodeCount(); ++n) {
            CNodeCtrl::NodeHandle node = tree.GetNodeOfNumber(n);
            if (tree.GetParentNode(node) != parent)
                continue;
            const NHLNodeRecord* record = tree.NodeRecord(node);
            nodes.push_back({NodeText(record), record->choosable,
                             record->componentName ? static_cast<const char*>(*record->componentName) : "",
                             record->componentKey});
        }
        return nodes;
    }
    static std::string Current(CNHLTreeCtrl& tree)
    {
        return NodeText(tree.NodeRecord(tree.GetSelectedNode()));
    }

    harness::TemporaryDirectory scratch;
    std::unique_ptr<CSelectNonHourlyDlg> dialog;
};

// The sample's key file: the keyed "Space Loads" offers the four spaces,
// each of which shows the heading's entries; the one chosen comes back with
// the space and key 2070. Opening a node again closes it.
TEST_F(SelectNonHourly, AKeyedHeadingOpensIntoTheKeyFilesComponentsAndTheChoiceCarriesOne)
{
    ASSERT_TRUE(Start());
    std::vector<Node> loads, spaces, underSpace;
    int16_t topOnly = -1;
    std::string chosenRow;
    int answer = Run("T:\\RUN.LRP", [&](CSelectNonHourlyDlg& shown) {
        CNHLTreeCtrl& tree = shown.m_tree;
        EXPECT_EQ(::GetFocus(), tree.m_hWnd);
        // The style's words 22192 above 1024 (the scroll bars come and go
        // with the rows), and the tree's id.
        const auto bars = DWORD(WS_HSCROLL | WS_VSCROLL);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(tree.m_hWnd, GWL_STYLE)) & ~bars,
                  DWORD(0x56B00400) & ~bars);
        EXPECT_EQ(tree.GetDlgCtrlID(), 103);
        EXPECT_EQ(tree.GetNodeCount(), 1);
        EXPECT_EQ(tree.GetSelectedNode(), 0u) << "no node is preselected";
        Keys({VK_DOWN, VK_ADD, VK_ADD});
        program.WhenIdle([&] {
            topOnly = tree.GetNodeCount();
            Keys({VK_ADD});
            program.WhenIdle([&] {
                loads = ChildrenOfCurrent(tree);
                Keys({VK_DOWN, VK_DOWN, VK_ADD});
                program.WhenIdle([&] {
                    spaces = ChildrenOfCurrent(tree);
                    Keys({VK_DOWN, VK_ADD});
                    program.WhenIdle([&] {
                        underSpace = ChildrenOfCurrent(tree);
                        Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN});
                        program.WhenIdle([&] {
                            chosenRow = Current(tree);
                            Keys({VK_RETURN});
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(topOnly, 1) << "opening an open heading closes it";
    EXPECT_EQ(loads, (std::vector<Node>{{"Building Loads", 0, "", 0}, {"Space Loads", 0, "", 0}}));
    EXPECT_EQ(spaces, (std::vector<Node>{{"Open office ground", 0, "Open office ground", 2070},
                                         {"Meeting room ground", 0, "Meeting room ground", 2070},
                                         {"Open office first", 0, "Open office first", 2070},
                                         {"Meeting room first", 0, "Meeting room first", 2070}}));
    ASSERT_EQ(underSpace.size(), 7u);
    for (const Node& entry : underSpace) {
        EXPECT_EQ(entry.component, "Open office ground") << entry;
        EXPECT_EQ(entry.key, 2070) << entry;
    }
    EXPECT_EQ(chosenRow, "Peak Cooling Load by Month");

    ASSERT_EQ(answer, IDOK);
    EXPECT_STREQ(dialog->m_item.m_strName, "Peak Cooling Load by Month");
    EXPECT_STREQ(dialog->m_item.m_strText, "kW");
    const int16_t values[] = {1, 4, 2070, -1, 1, 12, 1, 1, 0, 0, 1, -1, 0};
    for (int n = 1; n <= NHLItemValueCount; ++n)
        EXPECT_EQ(dialog->m_item.Value(n), values[n - 1]) << "integer " << n;
    EXPECT_STREQ(dialog->m_strComponentName, "Open office ground");
    EXPECT_EQ(dialog->m_nComponentKey, 2070);
    EXPECT_STREQ(dialog->m_strKeyEntryName, "");
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// Opening an entry that needs no key chooses it: under an ordinary heading
// it comes back with no component and key 0.
TEST_F(SelectNonHourly, OpeningAnEntryUnderAnOrdinaryHeadingChoosesItWithKeyZero)
{
    ASSERT_TRUE(Start());
    int answer = Run("T:\\RUN.LRP", [&](CSelectNonHourlyDlg&) {
        Keys({VK_DOWN, VK_ADD, VK_DOWN, VK_ADD, VK_DOWN, VK_ADD});
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_FALSE(dialog->m_item.m_strName.IsEmpty());
    EXPECT_EQ(dialog->m_item.Value(3), 0) << "the building's entry, not a space's";
    EXPECT_STREQ(dialog->m_strComponentName, "");
    EXPECT_EQ(dialog->m_nComponentKey, 0);
    EXPECT_STREQ(dialog->m_strKeyEntryName, "");
}

// OK with nothing selected and OK on a heading beep and keep the dialog.
TEST_F(SelectNonHourly, OkOnAHeadingOrOnNothingBeepsAndStaysOpen)
{
    ASSERT_TRUE(Start());
    int beeps = -1;
    bool stillOpen = false;
    int answer = Run("T:\\RUN.LRP", [&](CSelectNonHourlyDlg& shown) {
        const int before = messagebox::BeepCount();
        Keys({VK_RETURN, VK_DOWN, VK_RETURN});
        program.WhenIdle([&, before] {
            beeps = messagebox::BeepCount() - before;
            stillOpen = ::IsWindowVisible(shown.m_hWnd) != 0;
            Keys({VK_ESCAPE});
        });
    });
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_STREQ(dialog->m_item.m_strName, "");
}

// The tree answers a right click with the help pop-up, not as a node's: Item
// Help opens the tree's topic, Topic Help the dialog's, both 103.
TEST_F(SelectNonHourly, TheTreesHelpPopUpOpensItsTopicAndTheDialogs)
{
    ASSERT_TRUE(Start());
    for (const char* choice : {"Item Help", "Topic Help"}) {
        SCOPED_TRACE(choice);
        int answer = Run("T:\\RUN.LRP", [&](CSelectNonHourlyDlg& shown) {
            RECT place{};
            GetWindowRect(shown.m_tree.m_hWnd, &place);
            program.ChooseMenuItem(choice);
            program.Click(place.left + 30, place.top + 8, VK_RBUTTON);
            program.WhenIdle([&] { Keys({VK_ESCAPE}); });
        });
        EXPECT_EQ(answer, IDCANCEL);
    }
    std::vector<help::Request> requests = help::Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const help::Request& request : requests) {
        EXPECT_EQ(request.command, HELP_CONTEXT);
        EXPECT_EQ(request.context, 103u);
    }
}

// A catalogue with a key list and key objects of its own: a heading keyed
// by a key list offers its labels, each carrying its value text as the
// component; an entry keyed by a key list or a key object offers choices
// that are chosen with it as its key entry name.
class SelectNonHourlyKeys : public SelectNonHourly {
protected:
    void SetUp() override
    {
        SelectNonHourly::SetUp();
        scratch.Write("COSTS.LST", "KEYLIST,5,\"Months\",2,\"January\",\"JAN\",1,\"February\",\"FEB\",2,\n"
                                   "HEADING1,\"Costs\",0,\n"
                                   "HEADING2,\"By Month\",1,5,\n"
                                   "ITEM,\"Energy\",\"kWh\",1,2,3,4,5,6,7,8,9,0,11,12,13,\n"
                                   "HEADING2,\"Peaks\",0,\n"
                                   "ITEM,\"Peak\",\"kW\",1,2,3,4,5,6,7,8,9,5,11,12,13,\n"
                                   "ITEM,\"Chiller Peak\",\"kW\",1,2,3,4,5,6,7,8,9,2063,11,12,13,\n"
                                   "ITEM,\"Pump Energy\",\"kWh\",1,2,3,4,5,6,7,8,9,2061,11,12,13,\n"
                                   "HEADING2,\"Missing\",1,2099,\n"
                                   "END,\n");
        ASSERT_TRUE(WriteReviewIniString("files", "loadsNonHourlyFile", "T:\\COSTS.LST"));
        scratch.Write("COSTS.NHK", "; key objects\n"
                                   "KEYOBJ, 2063, \"Chiller\", 1\n  \"CH-1\"\n"
                                   "KEYOBJ, 2061, \"PUMP\", 0\n"
                                   "END\n");
        ASSERT_TRUE(Start());
    }
};

TEST_F(SelectNonHourlyKeys, KeyChoicesAreOfferedAndChosenWithTheirEntry)
{
    const struct {
        const char* what;
        std::vector<int> keys;
        std::string item, component;
        int key;
        std::string keyEntry;
    } cases[] = {
        {"a month of a heading keyed by a key list, then its entry",
         {VK_DOWN, VK_ADD, VK_DOWN, VK_ADD, VK_DOWN, VK_ADD, VK_DOWN, VK_RETURN},
         "Energy",
         "JAN",
         0,
         ""},
        {"a month of an entry keyed by a key list",
         {VK_DOWN, VK_ADD, VK_DOWN, VK_DOWN, VK_ADD, VK_DOWN, VK_ADD, VK_DOWN, VK_DOWN, VK_RETURN},
         "Peak",
         "",
         0,
         "FEB"},
        {"a component of an entry keyed by a key object, opened",
         {VK_DOWN, VK_ADD, VK_DOWN, VK_DOWN, VK_ADD, VK_DOWN, VK_DOWN, VK_ADD, VK_DOWN, VK_ADD},
         "Chiller Peak",
         "",
         0,
         "CH-1"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        int answer = Run("T:\\COSTS.LRP", [&](CSelectNonHourlyDlg&) {
            for (int key : each.keys)
                program.Key(key);
        });
        ASSERT_EQ(answer, IDOK);
        EXPECT_EQ(std::string(dialog->m_item.m_strName), each.item);
        EXPECT_EQ(dialog->m_item.Value(10), each.item == "Energy" ? 0 : each.item == "Peak" ? 5 : 2063);
        EXPECT_EQ(std::string(dialog->m_strComponentName), each.component);
        EXPECT_EQ(dialog->m_nComponentKey, each.key);
        EXPECT_EQ(std::string(dialog->m_strKeyEntryName), each.keyEntry);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// A key object without components says so each time it is opened; a key
// object the key file lacks opens to nothing, silently.
TEST_F(SelectNonHourlyKeys, AnEmptyKeyObjectSaysSoAndAMissingOneOpensToNothing)
{
    program.AnswerMessageBox("does not contain", IDOK);
    program.AnswerMessageBox("does not contain", IDOK);
    int16_t before = -1, after = -1;
    int answer = Run("T:\\COSTS.LRP", [&](CSelectNonHourlyDlg& shown) {
        CNHLTreeCtrl& tree = shown.m_tree;
        Keys({VK_DOWN, VK_ADD, VK_DOWN, VK_DOWN, VK_ADD, VK_DOWN, VK_DOWN, VK_DOWN});
        // Pump Energy twice, then Missing; each key handed to the tree so
        // that the message it brings is answered before the next.
        program.WhenIdle([&] {
            before = tree.GetNodeCount();
            for (UINT key : {VK_ADD, VK_ADD, VK_DOWN, VK_ADD})
                tree.SendMessage(WM_KEYDOWN, key, 0);
            after = tree.GetNodeCount();
            Keys({VK_ESCAPE});
        });
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(before, 7);
    EXPECT_EQ(after, before);
    std::vector<std::string> texts;
    for (const auto& box : program.MessageBoxesShown())
        texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>(2, "Project does not contain any instances of pump")));
}

// A results file of no catalogue's kind shows an empty tree, and reads no
// key file.
TEST_F(SelectNonHourly, AResultsFileOfNoCataloguesKindShowsAnEmptyTree)
{
    ASSERT_TRUE(Start());
    int16_t nodes = -1;
    int answer = Run("T:\\NONE.HRP", [&](CSelectNonHourlyDlg& shown) {
        nodes = shown.m_tree.GetNodeCount();
        Keys({VK_ESCAPE});
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(nodes, 0);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// A results file whose key file is missing: one message naming the key file,
// and the dialog does not open.
TEST_F(SelectNonHourly, AMissingKeyFileIsNamedAndTheDialogDoesNotOpen)
{
    ASSERT_TRUE(Start());
    program.AnswerMessageBox("cannot be opened", IDOK);
    CSelectNonHourlyDlg refused("T:\\OTHER.LRP", frame);
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, "The key file T:\\OTHER.NHK cannot be opened.");
}

} // namespace
