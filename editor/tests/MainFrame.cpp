// The main frame's tables: the status bar's panes for the pane widths, the
// texts of the command, keyword and value-source panes, the navigation-bar
// flags and the height the bars take.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "screens/vlmenu.h"

#include "apphost.h"
#include "harness/headless.h"
#include "keyvant/keyvant.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for the main frame tests: it starts and stops the editor through AppHost and reads the
// status bar's pane IDs and texts.
class MainFrame : public AppHost {
protected:
    // ASSERT_TRUE needs a void function, so the check sits here; a failure returns from this
    // helper only, and the test goes on.
    void Start() { ASSERT_TRUE(AppHost::Start()) << "the editor starts"; }
    // Collects the item IDs in pane order, from index 0 up to GetCount() - 1, so one comparison
    // checks both the set and the order.
    std::vector<UINT> PaneIds()
    {
        std::vector<UINT> ids;
        for (int i = 0; i < frame->m_wndStatusBar.GetCount(); ++i)
            ids.push_back(frame->m_wndStatusBar.GetItemID(i));
        return ids;
    }
    std::string Pane(int index)
    {
        CString text;
        frame->m_wndStatusBar.GetPaneText(index, text);
        return static_cast<const char*>(text);
    }
};

// Each row holds three widths and the pane IDs expected: all zero leaves pane 0 and the three lock
// indicators; only the source width set adds one pane before them.
TEST_F(MainFrame, TheStatusBarHasAPaneForEachWidthAboveZeroBeforeTheLockIndicators)
{
    const struct {
        int command, keyword, source;
        std::vector<UINT> panes;
    } cases[] = {
        {0, 0, 0, {0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}},
        {0, 0, 80, {0, 32779, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}},
        {60, 70, 80, {0, 32781, 32782, 32779, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}},
    };
    for (const auto& each : cases) {
        // The rows have 4, 5 and 7 panes, so the count alone tells which row failed.
        SCOPED_TRACE(each.panes.size());
        // The widths are written before Start so the frame reads them when it builds the bar; Stop
        // ends each run so the next Start reads the next row.
        EXPECT_TRUE(WriteIniInt("options", "StatusVYNComWd", each.command));
        EXPECT_TRUE(WriteIniInt("options", "StatusVYNKeyWd", each.keyword));
        EXPECT_TRUE(WriteIniInt("options", "StatusVYNDTWd", each.source));
        Start();
        EXPECT_EQ(PaneIds(), each.panes);
        Stop();
    }
}

TEST_F(MainFrame, ThePanesNameTheCommandTheKeywordAndTheValueSource)
{
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNComWd", 60));
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNKeyWd", 70));
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNDTWd", 80));
    Start();
    // The expected text for command 1 comes from KVTGETCOMMANDNAME instead of being written out.
    std::string firstCommand = KVTGETCOMMANDNAME(0, 1);
    const struct {
        int32_t command, keyword;
        std::string commandText, keywordText;
    } cases[] = {
        {1, 0, firstCommand, "NAME"},
        {1, 20020, firstCommand, "NAME-OPT"},
        {0, 20020, "Velora", "Keyword  20020"},
        {0, 0, "Command  0", "Keyword  0"},
        {10000, 10000, "NYI", "NYI"},
        {9999, 9999, "BAD", "BAD"},
        {77777, 1, "Command  77777", "Hard Coded"},
        {0, 20000, "Velora", "PARENT"},
        {0, 20001, "Velora", "GRAND-PARENT"},
        {0, 20010, "Velora", "TYPE"},
        {0, 20011, "Velora", "VALUE"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.command) + " " + std::to_string(each.keyword));
        // Resetting both to -1 makes every row count as a change, so the panes are always
        // rewritten.
        LastPaneCommand = LastPaneKeyword = -1;
        frame->UpdateStatusPanes(0, each.command, each.keyword);
        EXPECT_EQ(Pane(1), each.commandText);
        EXPECT_EQ(Pane(2), each.keywordText);
    }
    // A source of -1 leaves pane 3 holding a single blank.
    frame->UpdateStatusPanes(-1, 0, 0);
    EXPECT_EQ(Pane(3), " ") << "no source: a single blank";
    // Writing "x" directly and repeating the last update shows that unchanged values leave the
    // pane as it is.
    frame->m_wndStatusBar.SetPaneText(1, "x");
    frame->UpdateStatusPanes(-1, 0, 0);
    EXPECT_EQ(Pane(1), "x") << "a pane is written only when its value changes";
}

TEST_F(MainFrame, OnlyTheValueSourcePaneShownTakesTheFirstPane)
{
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNComWd", 0));
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNKeyWd", 0));
    EXPECT_TRUE(WriteIniInt("options", "StatusVYNDTWd", 80));
    Start();
    // With only the source width set, the panes are 0, source and the locks, so the source pane is
    // at index 1; the "x" makes the blank written there visible.
    frame->m_wndStatusBar.SetPaneText(1, "x");
    frame->UpdateStatusPanes(-2, 5, 5);
    EXPECT_EQ(Pane(1), " ");
}

TEST_F(MainFrame, TheNavigationBarFlagsFollowTheModuleTheLayoutAndTheSwitches)
{
    Start();
    const struct {
        // Each row sets the module state, the layout and the two shown switches, then gives the
        // flags expected: state 10 gives 10 with both bars on, 13 with the alternative layout, 1
        // with the navigation bars off and 0 with both off.
        int16_t state, alternative, navBars, dbBar, flags;
    } cases[] = {
        {0, 0, 1, 1, 2},   {1, 0, 1, 1, 2},   {3, 0, 1, 1, 10},  {5, 0, 1, 1, 11},
        {10, 1, 1, 1, 13}, {14, 0, 1, 1, 10}, {16, 0, 1, 1, 10}, {35, 0, 1, 1, 11},
        {36, 0, 1, 1, 2},  {10, 0, 0, 1, 1},  {10, 0, 1, 0, 10}, {10, 0, 0, 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.state);
        CurrentModuleState = each.state;
        AltNavBarLayout = each.alternative;
        frame->m_bNavBarsShown = each.navBars;
        frame->m_bDBNavBarShown = each.dbBar;
        EXPECT_EQ(frame->GetNavBarFlags(), each.flags);
    }
    // Resets the globals so later tests do not inherit state 10 or the alternative layout.
    CurrentModuleState = 0;
    AltNavBarLayout = 0;
}

TEST_F(MainFrame, TheBarsHeightCountsTheShownBarsAndTheReservedPlaces)
{
    Start();
    CRect status;
    frame->m_wndStatusBar.GetWindowRect(&status);
    ASSERT_GT(status.Height(), 0);
    // With no flags, the height is the status bar's alone.
    EXPECT_EQ(frame->GetBarsHeight(0), status.Height());
    EXPECT_EQ(frame->GetBarsHeight(2), status.Height() + ScaleY(24)) << "a hidden bar has no size yet";
    EXPECT_EQ(frame->GetBarsHeight(4 | 16), status.Height() + 2 * ScaleY(24)) << "reserved places";
    frame->m_bNavBarsShown = 0;
    // With the navigation bars switched off, flags 2 and 4 add nothing.
    EXPECT_EQ(frame->GetBarsHeight(2 | 4), status.Height()) << "navigation bars switched off";
    frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
    EXPECT_EQ(frame->GetBarsHeight(0), 0);
}

} // namespace

namespace {

// A private message number in the WM_USER range that only CPingView handles.
constexpr UINT WM_PING = WM_USER + 50;

// A form that counts the pings it was posted.
class CPingView : public CFormView {
    // Dynamic creation lets SwitchView build the view from RUNTIME_CLASS.
    DECLARE_DYNCREATE(CPingView)
public:
    CPingView() : CFormView(UINT{101}) {}
    // The count is static, so it outlives the view that SwitchView destroys and can be read
    // afterwards.
    static inline int pings = 0;

protected:
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        ++pings;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPingView, CFormView)
BEGIN_MESSAGE_MAP(CPingView, CFormView)
ON_MESSAGE(WM_PING, OnPing)
END_MESSAGE_MAP()

TEST_F(MainFrame, ASwitchHandlesTheOldViewsQueuedMessagesAndKeepsTheDocument)
{
    Start();
    CDocument* document = frame->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    frame->SwitchView(RUNTIME_CLASS(CPingView));
    CView* old = frame->GetActiveView();
    ASSERT_TRUE(old && old->IsKindOf(RUNTIME_CLASS(CPingView)));
    // Both pings wait in the queue; the count of 2 shows SwitchView processed them before the old
    // view went.
    old->PostMessage(WM_PING);
    old->PostMessage(WM_PING);
    frame->SwitchView(RUNTIME_CLASS(CVLMenu));
    EXPECT_EQ(CPingView::pings, 2) << "handled before the old view went";
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CVLMenu)));
    // Both the frame and GetCurrentDoc must still give the document from before the switches.
    EXPECT_EQ(frame->GetActiveDocument(), document);
    EXPECT_EQ(GetCurrentDoc(), document);
}

} // namespace
