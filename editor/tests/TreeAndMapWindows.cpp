// The component tree window on the tree kit, whose going clears the Tree
// List's flag, and the locate screen's map window centred on the site and
// kept within the map.
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "screens/kapcombo.h"
#include "kitentry.h"
#include "locatehost.h"
#include "screens/moduleviews.h"
#include "screens/screenservices.h"
#include "screens/treectrl.h"
#include "viewhost.h"

#include "harness/headless.h"
#include "panorix/panorix.h"
#include "panorix/pxconfig.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Each test can leave a Tree List open or its flag set, so TearDown puts TreeWindowOpen back to 0
// before the host's own teardown, and the next test starts with no tree counted as open.
class TreeWindow : public ViewHost {
protected:
    void TearDown() override
    {
        TreeWindowOpen = 0;
        AppHost::TearDown();
    }

    // The Tree List as the screen command makes it: auto-deleting, in mode
    // 1, with the focus; its window, or null.
    HWND OpenTreeList(UINT id = 1)
    {
        // Made with new because the control deletes itself once its window goes. When Create fails
        // there is no window to trigger that, so the object is deleted here and a null handle
        // returned.
        auto* tree = new CComponentTreeCtrl;
        if (!tree->Create(view->GetSafeHwnd(), 20, 0, static_cast<int16_t>(ScaleX(300)), 200, 0x50B0, 0x0408,
                          0, 0, static_cast<int16_t>(id))) {
            delete tree;
            return {};
        }
        tree->Create(1, 1);
        // Both flags are set only after the window exists, so each closing test can check that the
        // way it closes the tree clears them again.
        TreeWindowOpen = 1;
        SkipLocateRebuild = 1;
        tree->SetFocus();
        // Pumping lets the creation and focus messages be handled before the caller looks at the
        // window or its focus.
        program.PumpUntilIdle();
        return tree->GetSafeHwnd();
    }
};

TEST_F(TreeWindow, TheKitsWindowIsMadeWithTheStyleAndPlaceAsked)
{
    HWND tree = OpenTreeList();
    ASSERT_TRUE(tree);
    auto* control = dynamic_cast<CComponentTreeCtrl*>(CWnd::FromHandlePermanent(tree));
    ASSERT_NE(control, nullptr) << "the kit's window is attached to the object";
    // The scroll bars come and go with the nodes; the rest of the style stays.
    auto style = static_cast<DWORD>(GetWindowLong(tree, GWL_STYLE));
    // The asked style 0x50B0 (high word) and 0x0408 (low word) give 0x50B00408; the mask clears
    // bits 0x00700000, which takes away the scroll-bar bits 0x00300000 and leaves 0x50800408
    // whatever nodes exist.
    EXPECT_EQ(style & 0xFF8FFFFF, 0x50800408u);
    EXPECT_EQ(GetDlgCtrlID(tree), 1);
    CRect place;
    control->GetWindowRect(&place);
    view->ScreenToClient(&place);
    // The window rectangle, turned into the view's client coordinates, must match the x, y, width
    // and height handed to Create.
    EXPECT_EQ(place, CRect(20, 0, 20 + ScaleX(300), 200));
    EXPECT_EQ(control->CreateNodes(0, 0), 1);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(TreeWindow, TheTreeListClosesAndClearsItsFlagsWhenItLosesTheFocusOrOnEscapeOrTab)
{
    // Way 0 moves the focus to the view; the other two press a key while the tree has the focus.
    for (int way : {0, VK_ESCAPE, VK_TAB}) {
        SCOPED_TRACE(way);
        HWND tree = OpenTreeList();
        ASSERT_TRUE(tree);
        ASSERT_EQ(::GetFocus(), tree);
        if (way == 0)
            view->SetFocus();
        else
            program.Key(way);
        program.PumpUntilIdle();
        EXPECT_EQ(TreeWindowOpen, 0);
        EXPECT_EQ(SkipLocateRebuild, 0);
        // The window itself is destroyed, so it is not merely hidden.
        EXPECT_FALSE(IsWindow(tree));
    }
}

TEST_F(TreeWindow, ATreeListDestroyedByOthersClearsTheFlagButTheHourlyReportTreeLeavesItAlone)
{
    HWND tree = OpenTreeList();
    ASSERT_TRUE(tree);
    // Destroying the window directly, with no focus change or key press, still clears the flag.
    DestroyWindow(tree);
    EXPECT_EQ(TreeWindowOpen, 0);

    // With HourlyReportTreeId the tree stays when it loses the focus, and destroying it leaves
    // TreeWindowOpen as it was.
    HWND reports = OpenTreeList(HourlyReportTreeId);
    ASSERT_TRUE(reports);
    view->SetFocus();
    program.PumpUntilIdle();
    EXPECT_TRUE(IsWindow(reports)) << "the hourly report tree stays when it loses the focus";
    EXPECT_EQ(TreeWindowOpen, 1);
    DestroyWindow(reports);
    EXPECT_EQ(TreeWindowOpen, 1);
}

TEST_F(TreeWindow, NoKitWindowMeansNoTreeAndNodesThatCannotBeClearedAreReported)
{
    CComponentTreeCtrl tree;
    // A handle that names no window: Create returns 0 and no window is attached to the object.
    EXPECT_EQ(tree.Create(HWND(0x7FF0), 0, 0, 100, 100, 0x50B0, 0x0408, 0, 0, 1), 0);
    EXPECT_EQ(tree.GetSafeHwnd(), HWND{});

    // The answer is given in advance, so the message box does not wait for a user and can be
    // counted afterwards.
    program.AnswerMessageBox("Failed to Create Nodes.", IDOK);
    EXPECT_EQ(tree.CreateNodes(0, 0), 0);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
}

// A tree control that records the kit's notifications and keeps the current
// node when asked to.
class CRecordingNodeCtrl : public CNodeCtrl {
public:
    int32_t OnNotify1184(int16_t, int32_t node) override { return Heard(1184, node); }
    int32_t OnNotify1194(int16_t, int32_t node) override { return Heard(1194, node); }
    // When keepCurrent is set the answer is 1 rather than 0; the test below shows that this answer
    // keeps the current node where it is.
    int32_t OnNotify1224(int16_t, int32_t node) override { return Heard(1224, node) + (keepCurrent ? 1 : 0); }
    int32_t Heard(int32_t code, int32_t node)
    {
        heard.push_back({code, node});
        return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> heard;
    bool keepCurrent = false;
};

int16_t FirstAnswer()
{
    return 1;
}

int16_t SecondAnswer()
{
    return 2;
}

// The tree window keeps the kit's entries it found; a module that comes,
// goes or changes its entries is looked up again.
TEST(RememberedKitEntry, FollowsTheModuleTable)
{
    using Answer = int16_t (*)();
    const char* const kit = "REMEMBER";
    // Looks up entry number 7 of the module named by kit; while no such module is registered the
    // result is null.
    auto entry = [&] { return RememberedKitEntry<Answer, 7>(kit); };
    EXPECT_EQ(entry(), nullptr) << "no such module yet";

    const modules::NumberedEntry first[] = {{7, reinterpret_cast<FARPROC>(&FirstAnswer)}};
    const modules::NumberedEntry second[] = {{7, reinterpret_cast<FARPROC>(&SecondAnswer)}};
    HINSTANCE module = modules::Register("REMEMBER.DLL", reinterpret_cast<const void*>(&FirstAnswer));
    modules::SetNumberedEntries(module, first);
    ASSERT_EQ(entry(), &FirstAnswer);
    EXPECT_EQ(entry()(), 1);

    // The table is swapped without registering the module again, so the remembered entry has to be
    // looked up afresh.
    modules::SetNumberedEntries(module, second);
    EXPECT_EQ(entry(), &SecondAnswer);

    modules::Unregister(module);
    EXPECT_EQ(entry(), nullptr) << "the module is gone";
}

// Fetches entry number from the tree module and casts it to Procedure.
template <class Procedure> Procedure TreeKit(WORD number)
{
    return KitEntry<Procedure>(tree::ModuleName, number);
}

TEST_F(TreeWindow, TheKitsNotificationsReachTheControlsMembersAndTheirAnswersGoBack)
{
    using namespace tree::entry;
    CRecordingNodeCtrl tree;
    ASSERT_EQ(tree.Create(view->GetSafeHwnd(), 20, 0, 200, 200, 0x50B0, 0x0408, 0, 0, 1), 1);
    EXPECT_EQ(tree.InstallNotifyCallback(), 1);
    HWND window = tree.GetSafeHwnd();
    // A two-entry text list is filled, inserted as two nodes under node 0, and then freed.
    // Inserting before freeing means the nodes do not depend on the list staying alive.
    tree::ListHandle list = TreeKit<AllocListProc>(AllocList)(window, 2);
    ASSERT_NE(list, 0u);
    for (int16_t position : {0, 1})
        ASSERT_EQ(TreeKit<SetListTextProc>(SetListText)(window, list, position, 4, position ? "Wall" : "Room",
                                                        0, 0),
                  0);
    ASSERT_EQ(TreeKit<InsertProc>(Insert)(window, 0, 2, list), 0);
    TreeKit<FreeListProc>(FreeList)(window, list);
    tree::NodeHandle first = TreeKit<NodeOfNumberProc>(NodeOfNumber)(window, 0);
    tree::NodeHandle second = TreeKit<NodeOfNumberProc>(NodeOfNumber)(window, 1);
    TreeKit<MakeCurrentProc>(MakeCurrent)(window, first, 1);
    tree.SetFocus();
    program.PumpUntilIdle();

    // Cleared so that only notifications from the key presses below are counted.
    tree.heard.clear();
    program.Key(VK_DOWN);
    program.PumpUntilIdle();
    using Heard = std::vector<std::pair<int32_t, int32_t>>;
    auto node = [](tree::NodeHandle handle) { return static_cast<int32_t>(handle); };
    // Down moves from the first node to the second: 1224 arrives before 1184, and both name the
    // new node.
    EXPECT_EQ(tree.heard, (Heard{{1224, node(second)}, {1184, node(second)}}));
    program.Key(VK_ADD);
    program.PumpUntilIdle();
    EXPECT_EQ(tree.heard.back(), std::make_pair(int32_t{1194}, node(second)));

    tree.keepCurrent = true;
    program.Key(VK_UP);
    program.PumpUntilIdle();
    // Up would go back to the first node, but the non-zero answer to 1224 keeps the second node
    // current.
    EXPECT_EQ(TreeKit<NodeOfTreeProc>(CurrentNode)(window), second) << "the answer kept the current node";
}

TEST_F(TreeWindow, TheBuildingTreeHasItsRootComponentsAsNodes)
{
    // The building view, so the tree is filled from the building's root components.
    CurrentModuleState = 5;
    HWND tree = OpenTreeList();
    ASSERT_TRUE(tree);
    auto* control = static_cast<CComponentTreeCtrl*>(CWnd::FromHandlePermanent(tree));
    ASSERT_EQ(control->CreateNodes(0, 0), 1);
    auto count = KitEntry<tree::entry::OfTreeProc>(tree::ModuleName, tree::entry::NodeCount);
    ASSERT_TRUE(count);
    EXPECT_GT(count(tree), 0);
}

using MapWindow = LocateHost;

TEST_F(MapWindow, ThePartShownIsCentredOnTheSiteAndPushedBackInsideTheMapKeepingItsSize)
{
    // The map: left 1700000, right 500000, top 750000, bottom 100000.
    struct Case {
        float latitude, longitude;
        int32_t left, top, right, bottom;
    };
    const Case cases[] = {
        {40.0f, 100.0f, 1100000, 450000, 900000, 350000},  // inside: centred
        {40.0f, 55.0f, 700000, 450000, 500000, 350000},    // beyond the right edge
        {40.0f, 168.0f, 1700000, 450000, 1500000, 350000}, // beyond the left edge
        {72.0f, 100.0f, 1100000, 750000, 900000, 650000},  // beyond the top
        {12.0f, 100.0f, 1100000, 200000, 900000, 100000},  // beyond the bottom
    };
    for (const Case& each : cases) {
        // Labels the case by both coordinates, e.g. 40 * 1000 + 100 = 40100.
        SCOPED_TRACE(each.latitude * 1000 + each.longitude);
        // Reset on each pass because UpdateMapWindow rewrites the stored part.
        int32_t part[] = {1000000, 500000, 800000, 400000}; // 200000 wide, 100000 high
        const int16_t ids[] = {MapLeftSetting, MapTopSetting, MapRightSetting, MapBottomSetting};
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(document->SetProjectData(&part[i], ids[i]), 1);
        document->m_fLatitude = each.latitude;
        document->m_fLongitude = each.longitude;
        // Set before the call so the check below can see it cleared.
        SkipLocateRebuild = 1;
        // In the first case the site lies at 1000000, 400000 (ten thousand units a degree).
        // Centring the 200000 by 100000 part gives 1100000..900000 and 450000..350000. At
        // longitude 55 the part would be 650000..450000, past the right edge 500000, so it shifts
        // to 700000..500000 and keeps its width.
        locate->UpdateMapWindow();
        EXPECT_EQ(Setting(MapLeftSetting), each.left);
        EXPECT_EQ(Setting(MapTopSetting), each.top);
        EXPECT_EQ(Setting(MapRightSetting), each.right);
        EXPECT_EQ(Setting(MapBottomSetting), each.bottom);
        EXPECT_EQ(SkipLocateRebuild, 0) << "the map is drawn again";
    }
}

// The map list's last entry stands for a part of the user's choosing: after
// centring it is shown, and its index stored, unless it already was.
TEST_F(MapWindow, AfterCentringTheMapListShowsItsLastEntry)
{
    auto* mapList = dynamic_cast<CComboBox*>(locate->GetDlgItem(11001));
    ASSERT_NE(mapList, nullptr);
    auto last = static_cast<int16_t>(mapList->GetCount() - 1);
    ASSERT_GT(last, 0);
    const int16_t none = 0;
    // Shown 0: the list changes to the last entry and its index is stored. Shown last: nothing
    // changes, so the stored value stays 0.
    for (int16_t shown : {int16_t{0}, last}) {
        SCOPED_TRACE(shown);
        // The stored selection is cleared first, so any store made by the call can be seen.
        document->SetProjectData(&none, MapSelectionSetting);
        mapList->SetCurSel(shown);
        locate->UpdateMapWindow();
        EXPECT_EQ(mapList->GetCurSel(), last);
        EXPECT_EQ(*static_cast<int16_t*>(document->GetProjectDataPtr(MapSelectionSetting)), shown ? 0 : last)
            << "stored only when the list changed";
    }
}

// The screen's map combo box gives the view the bounds and size of its map.
TEST_F(MapWindow, TheMapListGivesTheViewItsMapsBounds)
{
    auto* mapList = dynamic_cast<CKAPComboBox*>(locate->GetDlgItem(11001));
    ASSERT_NE(mapList, nullptr);
    // The combo's bound keyword looks up the map definition that the view should have copied.
    const CPXVLMapCombo* map = PXGETVLMAPCOMBO(mapList->m_binding.keyword);
    ASSERT_NE(map, nullptr);
    // The view records the combo's id, and all six bounds and size values must match the map
    // definition.
    EXPECT_EQ(locate->m_lMapComboId, 11001);
    EXPECT_EQ(locate->m_lMapLeft, map->m_lLeft);
    EXPECT_EQ(locate->m_lMapRight, map->m_lRight);
    EXPECT_EQ(locate->m_lMapTop, map->m_lTop);
    EXPECT_EQ(locate->m_lMapBottom, map->m_lBottom);
    EXPECT_EQ(locate->m_lMapWidth, map->m_lWidth);
    EXPECT_EQ(locate->m_lMapHeight, map->m_lHeight);
}

} // namespace
