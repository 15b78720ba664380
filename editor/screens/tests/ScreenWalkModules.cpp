// The walk over the main menu, the navigation bars and every module state's
// data and diagram windows the installation defines, on the sample project.
#include "screenwalk.h"

#include "commands/navigation.h"
#include "screens/kapcontrolbase.h"
#include "screens/panorixformview.h"
#include "screens/vlmenu.h"

#include "panorix/panorix.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

class ScreenWalkModules : public ScreenWalk {
protected:
    // Each button of the records that leads to a module with a view of its
    // own, clicked on the screen `show` brings up: the module comes.
    void ClickEachModuleButton(const std::vector<const CPXControl*>& records, const std::function<CWnd*()>& show)
    {
        for (const CPXControl* record : records) {
            const int16_t target = record->m_nTarget;
            if (record->m_nType != ControlTypeButton || target < 0 || !ModuleStateView(target))
                continue;
            SCOPED_TRACE("button " + std::to_string(record->m_nID) + " \"" +
                         std::string(static_cast<const char*>(record->m_strText1)) + "\"");
            CWnd* owner = show();
            ASSERT_NE(owner, nullptr);
            CWnd* button = owner->GetDlgItem(record->m_nID);
            ASSERT_NE(button, nullptr);
            if (target >= 3)
                LastBuildingModule = target;
            AnswerNavigationPrompt(target, false);
            ClickOn(button->m_hWnd);
            program.PumpUntilIdle();
            DrainAnswers();
            EXPECT_EQ(CurrentModuleState, target);
            EXPECT_EQ(frame->GetActiveView()->GetRuntimeClass(), ModuleStateView(target));
        }
    }
};

// The walk finds what the installation defines today; a definition added to
// the screen file is walked as well, by the same enumeration.
TEST_F(ScreenWalkModules, EveryModuleDefinitionIsFound)
{
    EXPECT_GE(LoadedCount(WalkKind::Menu), 1u);
    EXPECT_GE(LoadedCount(WalkKind::NavBar), 2u);
    EXPECT_GE(LoadedCount(WalkKind::DataWindow), 37u);
    EXPECT_GE(LoadedCount(WalkKind::DiagramWindow), 17u);
    // Every case of every module definition lies on a route the walk can
    // reach with values it stores.
    for (WalkKind kind : {WalkKind::Menu, WalkKind::NavBar, WalkKind::DataWindow, WalkKind::DiagramWindow})
        for (const WalkScreen& screen : LoadedScreens(kind)) {
            SCOPED_TRACE(screen.Trace());
            for (const CaseRoute& route : CaseRoutes(*screen.root))
                EXPECT_TRUE(route.reachable) << route.Trace();
        }
}

// The main menu and both bars: every button's window inside its screen,
// and each button to a module with a view of its own leading there.
TEST_F(ScreenWalkModules, TheMenuAndTheBarsShowEveryRecord)
{
    for (const WalkScreen& screen : LoadedScreens(WalkKind::Menu)) {
        SCOPED_TRACE(screen.Trace());
        CWnd* menu = OpenScreen(screen);
        ASSERT_NE(dynamic_cast<CVLMenu*>(menu), nullptr);
        for (const CaseRoute& route : CaseRoutes(*screen.root)) {
            ASSERT_TRUE(ApplyRoute(route)) << route.Trace();
            auto painted = PaintRecorded(menu);
            CheckRecordWindows(menu, RouteRecords(route), {}, *painted);
            ClickEachModuleButton(RouteRecords(route), [&] { return OpenScreen(screen); });
        }
    }
    for (const WalkScreen& screen : LoadedScreens(WalkKind::NavBar)) {
        SCOPED_TRACE(screen.Trace());
        // Both bars show from the floors on.
        frame->NavigateTo(5);
        program.PumpUntilIdle();
        CWnd* bar = screen.target == 0 ? static_cast<CWnd*>(&frame->m_wndNavBar) : &frame->m_wndNavBar2;
        ASSERT_TRUE(bar->IsWindowVisible());
        for (const CaseRoute& route : CaseRoutes(*screen.root)) {
            ASSERT_TRUE(ApplyRoute(route)) << route.Trace();
            auto painted = PaintRecorded(bar);
            CheckRecordWindows(bar, RouteRecords(route), {}, *painted);
            ClickEachModuleButton(RouteRecords(route), [&]() -> CWnd* {
                frame->NavigateTo(5);
                program.PumpUntilIdle();
                return bar;
            });
        }
    }
}

// Every module state's data window in each of its cases: its controls where
// the definition puts them with their labels, units and letters, one value
// of each kind edited and one refused, then on to another module.
TEST_F(ScreenWalkModules, EveryDataWindowOpensShowsAndEdits)
{
    std::set<ControlKind> kinds;
    WalkFindings findings;
    for (const WalkScreen& screen : LoadedScreens(WalkKind::DataWindow)) {
        SCOPED_TRACE(screen.Trace());
        if (!ModuleStateView(screen.target)) {
            // A module without a view of its own (the building as a whole,
            // the run, the results): its records bind to what the model knows.
            for (const CaseRoute& route : CaseRoutes(*screen.root))
                CheckBindings(RouteRecords(route));
            findings.Note(screen.Trace() + ": no view shows it; its bindings checked");
            continue;
        }
        for (const CaseRoute& route : CaseRoutes(*screen.root)) {
            SCOPED_TRACE(route.Trace());
            // The values first: the screen is made for the cases they select.
            ASSERT_TRUE(ApplyRoute(route)) << route.Trace();
            CWnd* view = OpenScreen(screen);
            ASSERT_NE(dynamic_cast<CPanorixFormView*>(view), nullptr) << "no data window at state " << CurrentModuleState;
            auto painted = PaintRecorded(view);
            const auto records = RouteRecords(route);
            CheckRecordWindows(
                view, records, [&](const CPXControl& record) { return DataWindowPlace(view, record); }, *painted);
            CheckDataLabelsClear(view, route);
            CheckEditFramesInside(view, records);
            for (ControlKind kind : EditEachKind(view, records, findings))
                kinds.insert(kind);
            EXPECT_TRUE(CloseScreen(screen, view));
        }
    }
    EXPECT_TRUE(kinds.count(ControlKind::Edit));
    EXPECT_TRUE(kinds.count(ControlKind::Combo));
    for (const std::string& note : findings.notes)
        std::printf("walk: %s\n", note.c_str());
}

constexpr int16_t IconButtonType = 18;

// The plant diagram a module's Go To command shows with it, 0 for none.
int16_t PlantDiagramOf(int16_t state)
{
    for (UINT command = 250; command < 300; ++command) {
        int16_t goesTo = 0, plant = 0;
        if (GoToTarget(command, goesTo, plant) && goesTo == state)
            return plant;
    }
    return 0;
}

// Every diagram definition is painted above its module's data window, as
// the Go To command of its module (or a plant schematic's own choice) shows
// it: its labels are drawn and the
// view visits its records. The 3-D view draws its scene over the whole
// diagram area instead.
TEST_F(ScreenWalkModules, EveryDiagramWindowIsPainted)
{
    const std::set<int16_t> drawnOver = {4};
    WalkFindings findings;
    for (const WalkScreen& screen : LoadedScreens(WalkKind::DiagramWindow)) {
        SCOPED_TRACE(screen.Trace());
        // A plant module shows the diagram of its Go To command, else its own.
        const int16_t plant = PlantDiagramOf(screen.target);
        PlantDiagramState = plant ? plant : screen.target;
        auto* view = dynamic_cast<CPanorixFormView*>(OpenScreen(screen));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_nDiagramScreen, screen.target) << "the view paints another diagram";
        auto painted = PaintRecorded(view);
        for (const CaseRoute& route : CaseRoutes(*screen.root)) {
            if (route.cases.size() > 1 || drawnOver.count(screen.target))
                continue; // the sample's values choose; the root is always painted
            for (int i = 0; i < route.cases[0]->m_labels.GetSize(); ++i) {
                const CString& text = route.cases[0]->m_labels.GetAt(i)->m_strText;
                if (text.IsEmpty())
                    continue;
                bool drawn = false;
                for (const std::string& line : painted->lines)
                    drawn = drawn || line.find(", " + std::string(static_cast<const char*>(text)) + ", ") !=
                                         std::string::npos;
                EXPECT_TRUE(drawn) << "label \"" << static_cast<const char*>(text) << "\" not drawn";
            }
        }
        // An icon button's record resolves: its icon cases and install
        // definition are loaded; the view makes its button.
        for (const CaseRoute& route : CaseRoutes(*screen.root))
            for (const CPXControl* record : RouteRecords(route)) {
                if (record->m_nType != IconButtonType)
                    continue;
                SCOPED_TRACE("icon button " + std::to_string(record->m_nID));
                if (record->m_lValue > 0) {
                    EXPECT_NE(PXGETICONCASE(record->m_lValue), nullptr) << "no icon cases " << record->m_lValue;
                }
                if (record->m_nCommand > 0 && record->m_nCommand != UnboundCommand) {
                    EXPECT_NE(PXGETBTNINSTALLINFO(record->m_nCommand), nullptr)
                        << "no install definition " << record->m_nCommand;
                }
                if (!view->GetDlgItem(record->m_nID))
                    findings.Note(screen.Trace() + ": icon button " + std::to_string(record->m_nID) +
                                  " not made by the view with the sample's values");
            }
        size_t visited = 0;
        view->ForEachDiagramRecord(screen.target, [&](const CPXControl&) { ++visited; });
        EXPECT_GE(visited, static_cast<size_t>(screen.root->m_controls.GetSize()));
        EXPECT_TRUE(CloseScreen(screen, view));
    }
    for (const std::string& note : findings.notes)
        std::printf("walk: %s\n", note.c_str());
}

} // namespace
