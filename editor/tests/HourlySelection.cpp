// The hourly report selection dialog on the sample project, which has no
// hourly reports: report blocks and reports created from its buttons, a
// block's subject, component and series chosen, and a report's blocks.
#include "apphost.h"
#include "creationanswers.h"
#include "dialogs/commitdialogs.h"
#include "dialogs/rundlgs.h"
#include "screens/kaplistbox.h"
#include "screens/screenservices.h"
#include "screens/treectrl.h"
#include "vynnames.h"

#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

template <class Dialog> Dialog* DialogOf(HWND window)
{
    return dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(window));
}
template <class Dialog> bool Is(HWND window)
{
    return DialogOf<Dialog>(window) != nullptr;
}

std::vector<std::string> Lines(CListBox* list)
{
    std::vector<std::string> lines;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        lines.push_back(std::string(text));
    }
    return lines;
}

std::vector<std::string> Texts(CKAPComboBox* box)
{
    std::vector<std::string> texts;
    for (const ListEntry& entry : Entries(box))
        texts.push_back(entry.text);
    return texts;
}

std::string Selected(CKAPComboBox* box)
{
    CString text;
    if (box && box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), text);
    return std::string(text);
}

class HourlySelection : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        block = VynCommandIndex("REPORT-BLOCK");
        report = VynCommandIndex("HOURLY-REPORT");
        variableType = VynKeywordIndex("REPORT-BLOCK", "VARIABLE-TYPE");
        variableList = VynKeywordIndex("REPORT-BLOCK", "VARIABLE-LIST");
        reportBlocks = VynKeywordIndex("HOURLY-REPORT", "REPORT-BLOCK");
        ASSERT_GT(block, 0);
        ASSERT_GT(report, 0);
        ASSERT_GT(variableType, 0);
        ASSERT_GT(variableList, 0);
        ASSERT_GT(reportBlocks, 0);
        ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(block), 0) << "the sample has no report blocks";
        ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(report), 0);
    }

    // Runs the hourly dialog from the side; `step` acts in it once it shows
    // and ends by closing it (Finish).
    int RunHourly(int16_t side, std::function<void(CHourlySelDlg*)> step)
    {
        program.WhenWindowAppears(Is<CHourlySelDlg>,
                                  [step](HWND window) { step(DialogOf<CHourlySelDlg>(window)); });
        CHourlySelDlg dialog(side, frame);
        return static_cast<int>(dialog.DoModal());
    }
    static void Finish(CHourlySelDlg* dialog) { dialog->PostMessage(WM_COMMAND, IDOK, 0); }
    // Presses a button of the dialog; the press has run when this returns.
    static void Press(CWnd* dialog, UINT id)
    {
        CWnd* button = dialog->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        dialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELONG(id, BN_CLICKED)), 0);
    }
    // The Create dialog of the caption answered with the name.
    void AnswerCreate(const char* caption, const char* name)
    {
        WhenCreateDialog(program, caption, [name](CCreateDlg& dialog) { TypeName(dialog, name); });
    }

    LONG Subject(LONG reference = -1)
    {
        LONG symbol = 0;
        VYNRETRIEVEDATA(block, variableType, &symbol, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return symbol;
    }
    std::vector<float> Series(LONG reference = -1)
    {
        LONG count = VYNARRAYORLISTMAXORNUMDEFINED(block, variableList, reference, 0, 0, -1, 0);
        std::vector<float> series(static_cast<size_t>(count > 0 ? count : 0));
        if (count > 0)
            VYNRETRIEVEDATA(block, variableList, series.data(), reference, -1, -1, 0, -1, -1, -1, -1, 0, 2);
        return series;
    }
    // A block made directly in the model, reporting on the symbol.
    LONG MakeBlock(const char* name, LONG subject)
    {
        LONG made = VYNCREATEOBJECT(block, 0, name);
        EXPECT_GT(made, 0);
        EXPECT_EQ(INSERTVYNTREENODE(0, block, made, &ComponentTreeChangeCounter), 1);
        EXPECT_GT(
            VYNSETDATA(block, variableType, &subject, made, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1), 0);
        float series[] = {1.0f, 4.0f};
        VYNARRAYORLISTMAXORNUMDEFINED(block, variableList, made, 0, 0, 2, 0);
        for (SHORT i = 0; i < 2; ++i)
            VYNSETDATA(block, variableList, &series[i], made, 0, 0, 1, i, 0, 5, 0, 0, 0, 0, 0, 0, 1, 1, 1);
        TESSAROINSTALLVALUES(1);
        SETACTIVEVYNREFERENCE(made, 0, 1);
        return made;
    }
    LONG Symbol(const char* name, LONG type) { return VYNSYMBOLNAMETOINDEX(name, type); }
    // The tree's nodes in their order, each as its component's name and,
    // below a node, " < " and that node's.
    static std::vector<std::string> TreeNodes(CComponentTreeCtrl& tree)
    {
        auto name = [&tree](CNodeCtrl::NodeHandle node) {
            LONG reference = tree.NodeReference(node);
            const char* text =
                reference > 0 ? GetComponentName(GETVYNCOMMANDFROMREFERENCE(reference), reference) : nullptr;
            return std::string(text ? text : "?");
        };
        std::vector<std::string> nodes;
        for (int16_t n = 0; n < tree.GetNodeCount(); ++n) {
            CNodeCtrl::NodeHandle node = tree.GetNodeOfNumber(n);
            CNodeCtrl::NodeHandle parent = tree.GetParentNode(node);
            nodes.push_back(name(node) + (parent ? " < " + name(parent) : std::string()));
        }
        return nodes;
    }

    LONG block = 0;
    LONG report = 0;
    LONG variableType = 0;
    LONG variableList = 0;
    LONG reportBlocks = 0;
};

} // namespace

// With neither reports nor blocks the dialog shows only the tree, the two
// buttons and Done, whichever side it opens on; Create Block makes a block,
// asks for its subject and series in the report block's own dialog, and the
// block side shows the new block.
TEST_F(HourlySelection, CreateBlockAsksForTheSubjectAndSeriesAndShowsTheBlockSide)
{
    std::vector<std::string> subjects;
    std::vector<std::string> series;
    bool componentShown = true;
    bool emptyRightSide = false;
    AnswerCreate("Create Hourly Report Block", "Weather block");
    program.WhenWindowAppears(Is<CReqRepBlockDlg>, [&](HWND window) {
        CReqRepBlockDlg& dialog = *DialogOf<CReqRepBlockDlg>(window);
        subjects = Texts(dialog.m_block.subjectBox);
        ChooseIn(dialog.m_block.subjectBox, Symbol("WEATHER", 120));
        program.WhenIdle([&, window] {
            CReqRepBlockDlg& asked = *DialogOf<CReqRepBlockDlg>(window);
            componentShown = asked.m_block.componentBoxShown || asked.m_block.componentBox->IsWindowVisible();
            series = Lines(asked.m_block.seriesList);
            // A third series chosen as well is kept by Done.
            CKAPListBox* list = asked.m_block.seriesList;
            list->SetSel(2, TRUE);
            list->SendMessage(LB_SETCARETINDEX, 2, 0);
            list->SendMessage(WM_STOREVALUE);
            ClickOn(asked.GetDlgItem(IDOK)->m_hWnd);
        });
    });
    std::string shownName;
    std::string shownSubject;
    int result = RunHourly(CHourlySelDlg::ReportSide, [&](CHourlySelDlg* dialog) {
        emptyRightSide = !dialog->GetDlgItem(CHourlySelDlg::ReportNameId) &&
                         !dialog->GetDlgItem(CHourlySelDlg::BlockNameId) && dialog->m_pTree &&
                         dialog->m_pCreateBlock;
        Press(dialog, CHourlySelDlg::CreateBlockId);
        shownName = Selected(dialog->m_pBlockName);
        shownSubject = Selected(dialog->m_block.subjectBox);
        Finish(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(emptyRightSide) << "the instructions show";
    LONG made = ComponentNamed("REPORT-BLOCK", "Weather block");
    ASSERT_GT(made, 0);
    // Fixed subjects first, then the types the catalogue holds, each once.
    ASSERT_GE(subjects.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(subjects.begin(), subjects.begin() + 6),
              (std::vector<std::string>{"WEATHER", "SOLAR", "GLOBAL", "BUILDING-LOADS", "BUILDING-ENERGY",
                                        "Space"}));
    EXPECT_EQ(Subject(made), Symbol("WEATHER", 120));
    EXPECT_EQ(Series(made), (std::vector<float>{1.0f, 3.0f}));
    EXPECT_FALSE(componentShown) << "a fixed subject has no component";
    ASSERT_FALSE(series.empty());
    EXPECT_EQ(series.front(), "Dry-Bulb Temperature");
    EXPECT_EQ(shownName, "Weather block") << "the block side is built for the first block";
    EXPECT_EQ(shownSubject, "WEATHER");
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// On the block side a subject choice stores VARIABLE-TYPE and series 1
// alone: a fixed subject hides the component box, a component type shows
// it with that type's components and stores the active one. A component
// then chosen is stored in VARIABLE-TYPE.
TEST_F(HourlySelection, ASubjectChoiceStoresItsValueAndTheFirstSeriesAlone)
{
    LONG made = MakeBlock("Solar block", Symbol("SOLAR", 120));
    LONG space = VynCommandIndex("SPACE");
    LONG activeSpace = VYNCOMREFTOSYMBOLINDEX(space, -1, 0, -1, -1, -1, -1);
    LONG meeting = Symbol("Meeting room ground", GETSYMBOLTYPEFROMVYNCOMMAND(space));
    ASSERT_GT(activeSpace, 0);
    ASSERT_GT(meeting, 0);
    std::string firstSelected;
    std::vector<int> seriesSelected;
    struct Seen {
        LONG stored;
        std::vector<float> series;
        bool componentShown;
        std::vector<std::string> components;
        std::vector<std::string> seriesNames;
    };
    std::vector<Seen> seen;
    auto look = [&](CHourlySelDlg* dialog) {
        seen.push_back({Subject(made), Series(made), dialog->m_block.componentBox->IsWindowVisible() != 0,
                        Texts(dialog->m_block.componentBox), Lines(dialog->m_block.seriesList)});
    };
    RunHourly(CHourlySelDlg::ReportSide, [&](CHourlySelDlg* dialog) {
        ASSERT_EQ(dialog->m_nStartSide, CHourlySelDlg::BlockSide) << "a block and no report: the block side";
        firstSelected = Selected(dialog->m_block.subjectBox);
        for (int i = 0; i < dialog->m_block.seriesList->GetCount(); ++i)
            if (dialog->m_block.seriesList->GetSel(i) > 0)
                seriesSelected.push_back(static_cast<int>(dialog->m_block.seriesList->GetItemData(i)));
        ChooseIn(dialog->m_block.subjectBox, ComponentSubjectBase + GETSYMBOLTYPEFROMVYNCOMMAND(space));
        program.WhenIdle([&, dialog] {
            look(dialog);
            ChooseIn(dialog->m_block.componentBox, meeting);
            program.WhenIdle([&, dialog] {
                look(dialog);
                ChooseIn(dialog->m_block.subjectBox, Symbol("BUILDING-LOADS", 121));
                program.WhenIdle([&, dialog] {
                    look(dialog);
                    Finish(dialog);
                });
            });
        });
    });
    EXPECT_EQ(firstSelected, "SOLAR") << "the present subject, not the last of its kind";
    EXPECT_EQ(seriesSelected, (std::vector<int>{1, 4}));
    for (const auto& box : program.MessageBoxesShown())
        ADD_FAILURE() << box.text;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].stored, activeSpace);
    EXPECT_EQ(seen[0].series, (std::vector<float>{1.0f})) << "series 4 of the sun is no series of a space";
    EXPECT_TRUE(seen[0].componentShown);
    EXPECT_EQ(seen[0].components, (std::vector<std::string>{"Open office ground", "Meeting room ground",
                                                            "Open office first", "Meeting room first"}));
    // A space has fewer named series than the subject table counts: only
    // the named ones are listed.
    EXPECT_FALSE(seen[0].seriesNames.empty());
    EXPECT_LT(seen[0].seriesNames.size(), 48u);
    EXPECT_EQ(std::count(seen[0].seriesNames.begin(), seen[0].seriesNames.end(), std::string()), 0);
    EXPECT_EQ(seen[1].stored, meeting);
    EXPECT_EQ(seen[2].stored, Symbol("BUILDING-LOADS", 121));
    EXPECT_EQ(seen[2].series, (std::vector<float>{1.0f}));
    EXPECT_FALSE(seen[2].componentShown);
}

// A component type of which the model has no component is refused with a
// message; nothing is stored and the present subject shows again.
TEST_F(HourlySelection, ASubjectTypeWithoutComponentsIsRefusedAndStoresNothing)
{
    ASSERT_TRUE(DeleteSamplePlant()) << "the sample's loops";
    LONG made = MakeBlock("Solar block", Symbol("SOLAR", 120));
    LONG loops = GETSYMBOLTYPEFROMVYNCOMMAND(VynCommandIndex("CIRCULATION-LOOP"));
    program.AnswerMessageBox("must exist", IDOK);
    std::string shown;
    RunHourly(CHourlySelDlg::BlockSide, [&](CHourlySelDlg* dialog) {
        ChooseIn(dialog->m_block.subjectBox, ComponentSubjectBase + loops);
        program.WhenIdle([&, dialog] {
            shown = Selected(dialog->m_block.subjectBox);
            Finish(dialog);
        });
    });
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(
        program.MessageBoxesShown()[0].text,
        "One or more building components of type Circulation Loop must exist before this report block type "
        "can be selected.");
    EXPECT_EQ(Subject(made), Symbol("SOLAR", 120));
    EXPECT_EQ(Series(made), (std::vector<float>{1.0f, 4.0f}));
    EXPECT_EQ(shown, "SOLAR");
}

// Create Report makes a report, whose required blocks and schedule are
// asked for; its node chosen in the tree shows the report side with the
// report's blocks selected. A block created there joins the report's block
// list, and choosing it there stores it in the report's REPORT-BLOCK list.
TEST_F(HourlySelection, ANewReportsBlockListStoresTheBlocksChosenInIt)
{
    LONG solar = MakeBlock("Solar block", Symbol("SOLAR", 120));
    LONG solarSymbol = VYNCOMREFTOSYMBOLINDEX(block, solar, 0, -1, -1, -1, -1);
    LONG schedule = Symbol("Fan schedule", GETSYMBOLTYPEFROMVYNCOMMAND(VynCommandIndex("SCHEDULE")));
    ASSERT_GT(schedule, 0);
    AnswerCreate("Create Hourly Report", "Daily report");
    program.WhenWindowAppears(IsRequiredValuesDialog, [&](HWND window) {
        CWnd* dialog = CWnd::FromHandlePermanent(window);
        ChooseIn(dynamic_cast<CKAPComboBox*>(dialog->GetDlgItem(12001)), solarSymbol);
        ChooseIn(dynamic_cast<CKAPComboBox*>(dialog->GetDlgItem(12002)), schedule);
        program.WhenIdle([window] { PostMessage(window, WM_COMMAND, IDOK, 0); });
    });
    AnswerCreate("Create Hourly Report Block", "Second block");
    program.WhenWindowAppears(Is<CReqRepBlockDlg>, [&](HWND window) {
        ChooseIn(DialogOf<CReqRepBlockDlg>(window)->m_block.subjectBox, Symbol("WEATHER", 120));
        program.WhenIdle([window] { PostMessage(window, WM_COMMAND, IDOK, 0); });
    });
    int16_t sideAfterCreation = -1;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> treeNodes;
    // On the report side: a new block joins the report's block list, where
    // it is chosen; the tree is built again.
    std::function<void(CHourlySelDlg*)> chosen = [&](CHourlySelDlg* dialog) {
        if (!dialog->m_pBlockList) {
            ADD_FAILURE() << "the report side shows";
            return Finish(dialog);
        }
        auto selectedLines = [dialog] {
            std::vector<std::string> lines;
            for (int i = 0; i < dialog->m_pBlockList->GetCount(); ++i)
                if (dialog->m_pBlockList->GetSel(i) > 0)
                    lines.push_back(Lines(dialog->m_pBlockList)[static_cast<size_t>(i)] + " (chosen)");
                else
                    lines.push_back(Lines(dialog->m_pBlockList)[static_cast<size_t>(i)]);
            return lines;
        };
        before = selectedLines();
        Press(dialog, CHourlySelDlg::CreateBlockId);
        CKAPListBox* list = dialog->m_pBlockList;
        int at = list->FindStringExact(-1, "Second block");
        EXPECT_GE(at, 0);
        list->SetSel(at, TRUE);
        list->SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(at), 0);
        list->SendMessage(WM_STOREVALUE);
        after = selectedLines();
        program.WhenIdle([&, dialog] {
            treeNodes = TreeNodes(*dialog->m_pTree);
            Finish(dialog);
        });
    };
    RunHourly(CHourlySelDlg::ReportSide, [&](CHourlySelDlg* dialog) {
        Press(dialog, CHourlySelDlg::CreateReportId);
        sideAfterCreation = dialog->m_nStartSide;
        // The report, the tree's first node, chosen with the mouse.
        CRect place;
        dialog->m_pTree->GetWindowRect(&place);
        program.Click(place.left + ScaleX(30), place.top + ScaleY(8));
        program.WhenIdle([&, dialog] { chosen(dialog); });
    });
    EXPECT_EQ(sideAfterCreation, CHourlySelDlg::BlockSide) << "the first report shows once it is chosen";
    EXPECT_EQ(before, (std::vector<std::string>{"Solar block (chosen)"}));
    EXPECT_EQ(after, (std::vector<std::string>{"Solar block (chosen)", "Second block (chosen)"}));
    EXPECT_EQ(treeNodes, (std::vector<std::string>{"Daily report", "Solar block < Daily report",
                                                   "Second block < Daily report"}))
        << "the tree is built again with the report's blocks below it";
    LONG daily = ComponentNamed("HOURLY-REPORT", "Daily report");
    LONG second = ComponentNamed("REPORT-BLOCK", "Second block");
    ASSERT_GT(second, 0);
    ASSERT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(report, reportBlocks, daily, 0, 0, -1, 0), 2);
    std::vector<LONG> listed(2);
    VYNRETRIEVEDATA(report, reportBlocks, listed.data(), daily, -1, -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(listed,
              (std::vector<LONG>{solarSymbol, VYNCOMREFTOSYMBOLINDEX(block, second, 0, -1, -1, -1, -1)}));
}
