// Moving between modules: the Go To commands and the navigation message, the
// states the targets give, the view each state shows, the component check
// with its prompt and its refusals, dialogs already open, and the hand-off
// to the results viewer.
#include "commands/navigation.h"
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "apphost.h"
#include "base/inifile.h"
#include "geometry/bldgscrn.h"
#include "geometry/editflrscrn.h"
#include "screens/componenttypes.h"
#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"
#include "screens/moduleviews.h"
#include "screens/vlmenu.h"
#include "vynnames.h"

#include "harness/headless.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Tests start with ConfirmExistence at 0, so navigation skips the component check unless a test
// writes 1.
class Navigation : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
    }
    // Opens the sample project, or with `blank` the blank slate of a new project.
    void Start(bool blank = false)
    {
        if (blank)
            program.WhenWindowAppears("New Project",
                                      [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
        ASSERT_TRUE(AppHost::Start(blank ? IDCANCEL : IDOK));
        ASSERT_NE(frame, nullptr);
    }
    CRuntimeClass* ViewClass()
    {
        CView* view = frame->GetActiveView();
        // Null when the frame has no active view.
        return view ? view->GetRuntimeClass() : nullptr;
    }
    // Shows a module without the component check.
    void ShowModule(int16_t state)
    {
        // Keeps the current setting, turns the check off for this one navigation and writes the
        // old value back, so that setting up the starting module raises no prompt.
        int confirm = GetIniInt("options", "ConfirmExistence", 0);
        EXPECT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
        frame->NavigateTo(static_cast<UINT>(state));
        EXPECT_TRUE(WriteIniInt("options", "ConfirmExistence", confirm));
    }
};

std::vector<HWND> ScreenDialogs()
{
    std::vector<HWND> dialogs;
    // Visits every top-level window and keeps those whose permanent MFC object is a CKAPDlg.
    // Windows without a permanent object are skipped, and returning TRUE keeps the enumeration
    // going.
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            CWnd* object = CWnd::FromHandlePermanent(window);
            if (object && object->IsKindOf(RUNTIME_CLASS(CKAPDlg)))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

// A window of the viewer's class that records what it is sent.
struct ViewerWindow {
    // Shared by every instance and cleared when one is built, so it holds the messages of the
    // newest viewer only.
    static inline std::vector<std::pair<WPARAM, LPARAM>> navigations;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NAVIGATE)
            navigations.emplace_back(wParam, lParam);
        return DefWindowProc(window, message, wParam, lParam);
    }
    // Registers a class under the viewer's class name and creates a 200×100 window of it, with
    // `style` added, for example WS_MINIMIZE.
    explicit ViewerWindow(DWORD style)
    {
        navigations.clear();
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = AfxGetInstanceHandle();
        windowClass.lpszClassName = ViewerWindowClass;
        RegisterClass(&windowClass);
        window = CreateWindow(ViewerWindowClass, "Viewer", WS_OVERLAPPEDWINDOW | style, 0, 0, 200, 100,
                              HWND{}, HMENU{}, AfxGetInstanceHandle(), nullptr);
    }
    // Destroys the window and unregisters the class, so a later FindWindow finds no viewer.
    ~ViewerWindow()
    {
        DestroyWindow(window);
        UnregisterClass(ViewerWindowClass, AfxGetInstanceHandle());
    }
    HWND window;
};

// Each Go To command gives its state, plant diagram state and view. For example, 270 gives state
// 17 and plant 17, 271 gives state 18 with plant 17, and 284 gives state 31 with plant 17. 250
// returns to the main menu, whose view is CVLMenu.
TEST_F(Navigation, EachGoToCommandGivesItsStateItsViewAndItsPlantDiagram)
{
    Start();
    CDocument* document = frame->GetActiveDocument();
    CRuntimeClass* building = RUNTIME_CLASS(CBldgScrn);
    const struct {
        UINT command;
        int16_t state, plant;
        CRuntimeClass* view;
    } cases[] = {
        {251, 1, 0, RUNTIME_CLASS(CLocateScrn)},
        {252, 3, 0, building},
        {260, 4, 0, building},
        {261, 6, 0, building},
        {262, 5, 0, building},
        {263, 7, 0, building},
        {264, 8, 0, building},
        {265, 9, 0, building},
        {266, 10, 0, building},
        {267, 11, 0, building},
        {268, 12, 0, building},
        {269, 13, 0, building},
        {270, 17, 17, building},
        {271, 18, 17, building},
        {272, 19, 19, building},
        {273, 20, 20, building},
        {274, 21, 21, building},
        {275, 22, 22, building},
        {276, 23, 23, building},
        {277, 24, 24, building},
        {281, 28, 28, building},
        {283, 30, 30, building},
        {284, 31, 17, building},
        {285, 32, 17, building},
        {286, 33, 0, building},
        {287, 34, 0, building},
        {290, 35, 0, building},
        {250, 0, 0, RUNTIME_CLASS(CVLMenu)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.command);
        // Each command starts from the main menu with last building module 3 and plant diagram 0,
        // so every result comes from that command alone.
        CurrentModuleState = 0;
        LastBuildingModule = 3;
        PlantDiagramState = 0;
        frame->SendMessage(WM_COMMAND, each.command);
        EXPECT_EQ(CurrentModuleState, each.state);
        EXPECT_EQ(PlantDiagramState, each.plant);
        EXPECT_EQ(ViewClass(), each.view);
        EXPECT_EQ(frame->GetActiveDocument(), document) << "the document survives the switch";
        // The last building module is checked only for states 3 and above.
        if (each.state >= 3) {
            EXPECT_EQ(LastBuildingModule, each.state);
        }
    }
    // The previous case left state 0, and these command ids keep it there.
    for (UINT unused : {253u, 278u, 279u, 288u}) {
        frame->SendMessage(WM_COMMAND, unused);
        EXPECT_EQ(CurrentModuleState, 0) << unused;
    }
    PlantDiagramState = 17;
    // The locate screen stored the bounds of the sample's map region.
    document->SetModifiedFlag(FALSE);
}

// Some targets are resolved through the old state and LastBuildingModule. For example, target 5
// from state 0 with last module 9 lands on 9, but from state 7 it lands on 5. Target 17 from 0
// with last 20 lands on 20 with plant diagram 0, while from 25 it lands on 17 with plant 17.
TEST_F(Navigation, SomeTargetsDependOnTheOldStateAndTheLastBuildingModule)
{
    Start();
    const struct {
        int16_t old, last;
        UINT target;
        int16_t state, plant;
    } cases[] = {
        {0, 9, 5, 9, 0},    {7, 9, 5, 5, 0},      {0, 13, 5, 5, 0},   {0, 4, 5, 5, 0},
        {0, 20, 17, 20, 0}, {25, 20, 17, 17, 17}, {0, 3, 17, 17, 17}, {0, 9, 2, 9, 0},
        {0, 34, 33, 34, 0}, {34, 34, 33, 33, 0},  {0, 33, 33, 33, 0}, {0, 14, 14, 14, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.old) + " " + std::to_string(each.last) + " " +
                     std::to_string(each.target));
        CurrentModuleState = each.old;
        LastBuildingModule = each.last;
        PlantDiagramState = 0;
        frame->NavigateTo(each.target);
        EXPECT_EQ(CurrentModuleState, each.state);
        EXPECT_EQ(PlantDiagramState, each.plant);
        // ModuleStateView gives the view class expected for each state.
        EXPECT_EQ(ViewClass(), ModuleStateView(each.state));
    }
    // The last case leaves state 14, whose view is the floor editor.
    EXPECT_EQ(ViewClass(), RUNTIME_CLASS(CEditFlrScrn));
    PlantDiagramState = 17;
}

TEST_F(Navigation, ScreenCommandsAndUnknownTargetsLeaveTheModuleAlone)
{
    Start();
    // Starts on module 7, so every target below must leave state 7 and the building view in place.
    frame->NavigateTo(7);
    for (UINT target : {31000u, 31500u, 31999u, 38u, 100u, 2499u, 65535u}) {
        frame->NavigateTo(target);
        EXPECT_EQ(CurrentModuleState, 7) << target;
        EXPECT_EQ(ViewClass(), RUNTIME_CLASS(CBldgScrn)) << target;
    }
}

TEST_F(Navigation, TheNavigationMessageMovesTheFrame)
{
    Start();
    // The message is posted, so nothing changes until the pump delivers it.
    program.Post(frame->m_hWnd, WM_NAVIGATE, 5);
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 5);
    EXPECT_EQ(ViewClass(), RUNTIME_CLASS(CBldgScrn));
}

TEST_F(Navigation, TheTablesMapCommandsStatesAndTargets)
{
    Start();
    const struct {
        const char* command;
        uint16_t target;
    } targets[] = {{"FLOOR", 6},       {"HEAT-EXCHANGER", 2506},   {"RUN-PERIOD", 2600},
                   {"POLYGON", 31030}, {"ECONOMICS-REPORT", 3146}, {"FIXED-SHADE", 4},
                   {"TITLE", 0}};
    for (const auto& each : targets)
        EXPECT_EQ(CommandToNavTarget(VynCommandIndex(each.command)), each.target) << each.command;
    // FIXED-SHADE also maps to 4, yet target 4 maps back to BUILDING-SHADE.
    EXPECT_EQ(NavTargetToCommand(4), VynCommandIndex("BUILDING-SHADE")) << "the first row of a target";
    EXPECT_EQ(NavTargetToCommand(2506), VynCommandIndex("HEAT-EXCHANGER"));
    // 2529 maps to no command.
    EXPECT_EQ(NavTargetToCommand(2529), 0);

    const struct {
        int16_t state;
        const char* command;
    } states[] = {{5, "SPACE"},
                  {13, "SPACE"},
                  {14, "FLOOR"},
                  {11, "WINDOW"},
                  {20, "CIRCULATION-LOOP"},
                  {29, "HEAT-EXCHANGER"},
                  {35, "UTILITY-RATE"},
                  {4, "BUILDING-SHADE"}};
    for (const auto& each : states)
        EXPECT_EQ(ModuleStateToCommand(each.state), VynCommandIndex(each.command)) << each.state;
    for (int16_t none : {0, 1, 2, 3, 36, 37})
        EXPECT_EQ(ModuleStateToCommand(none), 0) << none;
    // Project data 451 set to 2 turns module 4's command from BUILDING-SHADE into FIXED-SHADE.
    int16_t fixedShades = 2;
    ASSERT_TRUE(GetCurrentDoc()->SetProjectData(&fixedShades, 451));
    EXPECT_EQ(ModuleStateToCommand(4), VynCommandIndex("FIXED-SHADE"));

    EXPECT_EQ(RequiredValueDialogOf(VynCommandIndex("LUMINAIRE-TYPE")), 2529);
    EXPECT_EQ(RequiredValueDialogOf(VynCommandIndex("LAMP-TYPE")), 0);
    // Queues a No for a "Save Changes" box, which may follow the change to the project data.
    program.AnswerMessageBox("Save Changes", IDNO);
}

TEST_F(Navigation, WithoutConfirmExistenceEveryTargetIsAccepted)
{
    Start(true);
    for (uint16_t target : {7, 36, 2500, 3135, 31780}) {
        // Only targets below 38 are used as the current state; the dialog and screen targets start
        // from state 0.
        CurrentModuleState = static_cast<int16_t>(target < 38 ? target : 0);
        uint16_t checked = target;
        // With the check off, every target is accepted and `checked` comes back unchanged.
        EXPECT_TRUE(EnsureModuleComponents(checked, nullptr, FALSE, frame)) << target;
        EXPECT_EQ(checked, target);
    }
}

// The names the prompt lists, from the string table.
std::string Names(std::initializer_list<int16_t> items)
{
    std::string names;
    for (int16_t item : items) {
        if (!names.empty())
            names += ", ";
        // Negative items are ~n and read string 785 + n; others read 720 + item. For example, site
        // = ~0 reads 785, meters = ~3 reads 788 and item 9 reads 729.
        names += PXGETSTRING(static_cast<int16_t>(item < 0 ? 785 + ~item : 720 + item));
    }
    return names;
}

TEST_F(Navigation, TheCheckListsWhatATargetLacksInOrder)
{
    Start(true);
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    // MissingComponents needs the component type table loaded.
    ASSERT_TRUE(LoadComponentTypeTable());
    // ~0, ~1 and ~3 are -1, -2 and -4, kept apart from the item numbers 0 and up.
    const int16_t site = ~0, build = ~1, meters = ~3;
    const struct {
        int16_t state;
        uint16_t target;
        std::vector<int16_t> items;
    } cases[] = {
        {0, 0, {}},
        {1, 1, {site}},
        {3, 3, {site, build}},
        // CONSTRUCTION comes before the first wall asked for.
        {7, 7, {site, build, 9, 10, 15, 12}},
        {6, 6, {site, build, 9}},
        {8, 8, {site, build, 9, 10, 15, 12, 21, 20, 18}},
        {9, 9, {site, build, 9, 10, 15, 12, 22}},
        {19, 19, {site, build, 9, 10, meters, 26, 27}},
        {29, 29, {site, build, 9, 10, meters, 38}},
        {0, 2506, {meters, 30}},
        {0, 31780, {6, 5, 4}},
        {0, 3114, {~2}},
        {0, 2600, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.target);
        CurrentModuleState = each.state;
        // The shade flag is passed by reference; only the list is checked here.
        BOOL shade = FALSE;
        EXPECT_EQ(MissingComponents(each.target, shade), each.items);
    }

    // The prompt names them; Cancel keeps the module shown.
    CurrentModuleState = 0;
    // A single Cancel is queued, so the test also proves there is exactly one prompt.
    program.AnswerMessageBox("In order to navigate", IDCANCEL);
    frame->NavigateTo(7);
    EXPECT_EQ(CurrentModuleState, 0);
    EXPECT_EQ(ViewClass(), RUNTIME_CLASS(CVLMenu));
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    const auto& box = program.MessageBoxesShown()[0];
    EXPECT_EQ(box.caption, "Velora Navigation");
    // The low nibble of the box type is its button set.
    EXPECT_EQ(box.type & 0xF, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(box.text,
              "In order to navigate to this program module or dialog box the following building components "
              "must be created:\n" +
                  Names({site, build, 9, 10, 15, 12}) +
                  "\nSelect OK to create building components, or Cancel to prevent creation.");
}

TEST_F(Navigation, TheCheckListsOnlyWhatTheModelLacks)
{
    // The sample has the building's walls, windows, doors, glass, systems
    // and zones, but no meters.
    Start();
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    ASSERT_TRUE(LoadComponentTypeTable());
    // In this test only the meters entry is expected to be missing, for states 33 and 34.
    const int16_t meters = ~3;
    const struct {
        int16_t state;
        std::vector<int16_t> items;
    } cases[] = {
        {8, {}}, {9, {}}, {10, {}}, {11, {}}, {12, {}}, {33, {meters}}, {34, {meters}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.state);
        CurrentModuleState = each.state;
        BOOL shade = FALSE;
        EXPECT_EQ(MissingComponents(static_cast<uint16_t>(each.state), shade), each.items);
    }
}

TEST_F(Navigation, ARefusedTargetKeepsTheOldModuleWhenItStillHolds)
{
    // The sample's building is complete; it has no meters for the plant.
    Start();
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    const struct {
        int16_t old;
        UINT target;
        int16_t state;
        size_t prompts;
    } cases[] = {
        {13, 21, 13, 1}, // the zones still hold
        {20, 21, 0, 2},  // the plant's parent fails too: back to the main menu
        {15, 16, 16, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.target);
        // One Cancel is queued for each prompt the case expects.
        for (size_t i = 0; i < each.prompts; ++i)
            program.AnswerMessageBox("In order to navigate", IDCANCEL);
        // Prompts are counted from here, since earlier cases already added their own.
        size_t shown = program.MessageBoxesShown().size();
        // The starting module is shown with the check off, so only the navigation to the target
        // can prompt.
        ShowModule(each.old);
        frame->NavigateTo(each.target);
        EXPECT_EQ(CurrentModuleState, each.state);
        EXPECT_EQ(ViewClass(), ModuleStateView(each.state));
        EXPECT_EQ(program.MessageBoxesShown().size() - shown, each.prompts);
    }
}

TEST_F(Navigation, TheBuildingModuleFallsBackToTheDefaultModuleWhenTheLastOneLacksComponents)
{
    Start();
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    const struct {
        int setting;
        int16_t state;
    } cases[] = {{6, 6}, {2, 4}, {36, 4}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.setting);
        ASSERT_TRUE(WriteIniInt("options", "DefaultBldgModule", each.setting));
        CurrentModuleState = 0;
        // LastBuildingModule 21 is the module the target-2 navigation would go to first.
        LastBuildingModule = 21; // the chillers: the sample has no meters
        frame->NavigateTo(2);
        EXPECT_EQ(CurrentModuleState, each.state);
        EXPECT_EQ(LastBuildingModule, each.state);
        EXPECT_EQ(ViewClass(), RUNTIME_CLASS(CBldgScrn));
    }
    // The fallback raises no prompt in any case.
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(Navigation, AStepBackEndsAtTheFirstParentThatHoldsOrAtTheMainMenu)
{
    // A new project with a floor and no spaces.
    Start(true);
    // Only site, build parameters and a floor exist, so spaces and walls are missing.
    for (const char* name : {"SITE-PARAMETERS", "BUILD-PARAMETERS", "FLOOR"})
        ASSERT_GT(VYNCREATEOBJECT(VynCommandIndex(name), 0, name), 0) << name;
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    const struct {
        int16_t old;
        UINT target;
        int16_t state;
    } cases[] = {
        {7, 8, 6},   // the wall and the space fail, the floor holds
        {14, 15, 0}, // the floor editor has no parent: the main menu
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.target);
        ShowModule(each.old);
        // Two Cancels are queued for each case.
        program.AnswerMessageBox("In order to navigate", IDCANCEL);
        program.AnswerMessageBox("In order to navigate", IDCANCEL);
        frame->NavigateTo(each.target);
        EXPECT_EQ(CurrentModuleState, each.state);
        EXPECT_EQ(ViewClass(), ModuleStateView(each.state));
    }
    program.AnswerMessageBox("Save Changes", IDNO);
}

TEST_F(Navigation, CancellingTheShadesOfThe3DViewSwitchesThemOff)
{
    Start();
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    int16_t buildingShades = 1;
    // Project data 451 is set to 1 before module 4 is opened.
    ASSERT_TRUE(GetCurrentDoc()->SetProjectData(&buildingShades, 451));
    program.AnswerMessageBox("In order to navigate", IDCANCEL);
    frame->NavigateTo(4);
    EXPECT_EQ(CurrentModuleState, 4);
    // The Cancel keeps module 4 and sets the setting back to 0.
    EXPECT_EQ(*static_cast<int16_t*>(GetCurrentDoc()->GetProjectDataPtr(451)), 0);
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u);
    program.AnswerMessageBox("Save Changes", IDNO);
}

TEST_F(Navigation, ReviewResultsBringsTheRunningViewerForward)
{
    Start();
    frame->NavigateTo(7);
    // No viewer window exists before the first review navigation.
    ASSERT_EQ(FindWindow(ViewerWindowClass, nullptr), HWND{});
    frame->NavigateTo(ReviewState);
    EXPECT_EQ(CurrentModuleState, ReviewState);
    EXPECT_EQ(ViewClass(), RUNTIME_CLASS(CBldgScrn)) << "the view is not replaced";
    program.PumpUntilIdle();
    EXPECT_EQ(FindWindow(ViewerWindowClass, nullptr), HWND{}) << "nothing is started";

    // A minimized viewer must be brought up by the review navigation.
    ViewerWindow viewer(WS_MINIMIZE);
    ASSERT_TRUE(IsIconic(viewer.window));
    frame->NavigateTo(ReviewState);
    program.PumpUntilIdle();
    EXPECT_TRUE(IsZoomed(viewer.window));
    // The viewer receives a single WM_NAVIGATE with both parameters 0.
    EXPECT_EQ(ViewerWindow::navigations, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
}

// What an open dialog is sent, recorded in front of its own procedure.
struct SentLog {
    static inline std::vector<std::tuple<UINT, WPARAM, LPARAM>> sent;
    // The previous procedure, set by the constructor. It is static, so only one window is logged
    // at a time.
    static inline WNDPROC original;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Only these four refresh messages are recorded; every message, recorded or not, goes on
        // to the previous procedure.
        if (message == WM_REEVALUATE || message == WM_REBUILDSCREEN || message == WM_REFRESHALL ||
            message == WM_RELOADGRIDS)
            sent.emplace_back(message, wParam, lParam);
        return CallWindowProc(original, window, message, wParam, lParam);
    }
    explicit SentLog(HWND window)
    {
        sent.clear();
        // Puts Procedure in place of the window's procedure and keeps the old one for
        // CallWindowProc.
        original = WNDPROC(SetWindowLong(window, GWL_WNDPROC, WNDPROC(Procedure).value()));
    }
};

TEST_F(Navigation, AnOpenDialogComesForwardInsteadOfASecondOne)
{
    Start();
    frame->NavigateTo(2507); // a modeless screen dialog
    program.PumpUntilIdle();
    std::vector<HWND> dialogs = ScreenDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    SentLog log(dialogs[0]);
    // The focus is moved to the frame first, so the check below proves that the navigation moved
    // it back to the dialog.
    frame->SetFocus();
    frame->NavigateTo(2507);
    program.PumpUntilIdle();
    EXPECT_TRUE(GetFocus() == dialogs[0] || IsChild(dialogs[0], GetFocus())) << "the dialog or its control";
    EXPECT_EQ(ScreenDialogs(), dialogs) << "no second dialog";
    using Sent = std::tuple<UINT, WPARAM, LPARAM>;
    // The dialog that is brought forward receives reevaluate, rebuild and reload-grids, the last
    // with wParam 1, in that order.
    EXPECT_EQ(SentLog::sent,
              (std::vector<Sent>{{WM_REEVALUATE, 0, 0}, {WM_REBUILDSCREEN, 0, 0}, {WM_RELOADGRIDS, 1, 0}}));
}

TEST_F(Navigation, AModalScreenDialogRunsAndIsGoneAfterwards)
{
    Start();
    bool shown = false;
    // Runs in the dialog's modal loop: it records whether exactly one visible dialog is open and
    // then cancels it.
    program.WhenIdle([&shown] {
        std::vector<HWND> open = ScreenDialogs();
        shown = open.size() == 1 && IsWindowVisible(open[0]);
        if (!open.empty())
            PostMessage(open[0], WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(frame->NavigateTo(2600), IDCANCEL); // the run period
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ScreenDialogs().empty());
}

TEST_F(Navigation, ALoadedProjectIsShownAgainInAScreenBuiltView)
{
    Start();
    frame->NavigateTo(7);
    auto* before = static_cast<CPanorixFormView*>(frame->GetActiveView());
    // A value that a newly built view would not carry, so a rebuilt view can be told apart from
    // the old one.
    before->m_nDataWindowHeight = 1234;
    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_TRUE(document->OnOpenDocument(document->GetPathName()));
    program.PumpUntilIdle();
    auto* after = static_cast<CPanorixFormView*>(frame->GetActiveView());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetRuntimeClass(), RUNTIME_CLASS(CBldgScrn));
    EXPECT_NE(after->m_nDataWindowHeight, 1234) << "a new view";
    EXPECT_EQ(CurrentModuleState, 7);
}

std::vector<CKAPTabDlg*> TabDialogs()
{
    std::vector<CKAPTabDlg*> sheets;
    // Walks the desktop's top-level windows in z-order and keeps those whose permanent object is a
    // CKAPTabDlg.
    for (HWND each = GetWindow(GetDesktopWindow(), GW_CHILD); each; each = GetWindow(each, GW_HWNDNEXT)) {
        CWnd* object = CWnd::FromHandlePermanent(each);
        if (object && object->IsKindOf(RUNTIME_CLASS(CKAPTabDlg)))
            sheets.push_back(static_cast<CKAPTabDlg*>(object));
    }
    return sheets;
}

TEST_F(Navigation, ATabDialogOpensOnItsPageAndAnOpenOneTurnsToTheTargetsPage)
{
    Start();
    // Target 3096 opens the sheet on page index 1. Here 3099 turns to index 4 and 3098 opens on
    // index 3, so in these three cases the page index is the target minus 3095.
    frame->NavigateTo(3096); // the second page of the equipment controls
    program.PumpUntilIdle();
    std::vector<CKAPTabDlg*> sheets = TabDialogs();
    ASSERT_EQ(sheets.size(), 1u);
    CKAPTabDlg* sheet = sheets[0];
    EXPECT_EQ(sheet->GetPageCount(), 7);
    EXPECT_EQ(sheet->GetActivePageIndex(), 1);
    EXPECT_EQ(sheet->m_aPageIds.GetSize(), 7);
    EXPECT_TRUE(sheet->IsWindowVisible());

    // Visiting page 4 makes its window so that SentLog can hook it, and going back to page 0 means
    // the navigation has to turn the sheet.
    sheet->SetActivePage(4, TRUE); // makes the target's page window
    sheet->SetActivePage(0, TRUE);
    HWND page = sheet->GetPage(4)->m_hWnd;
    ASSERT_NE(page, HWND{});
    SentLog log(page);
    frame->SetFocus();
    frame->NavigateTo(3099);
    program.PumpUntilIdle();
    EXPECT_EQ(TabDialogs(), sheets) << "no second sheet";
    EXPECT_EQ(sheet->GetActivePageIndex(), 4);
    EXPECT_TRUE(GetFocus() == page || IsChild(page, GetFocus()));
    using Sent = std::tuple<UINT, WPARAM, LPARAM>;
    // Unlike a plain dialog, the sheet's page receives WM_REFRESHALL in place of WM_REBUILDSCREEN.
    EXPECT_EQ(SentLog::sent,
              (std::vector<Sent>{{WM_REEVALUATE, 0, 0}, {WM_REFRESHALL, 0, 0}, {WM_RELOADGRIDS, 1, 0}}));

    // The frame's refresh reaches the sheet's pages.
    SentLog::sent.clear();
    frame->SendMessage(WM_REFRESHALL);
    EXPECT_EQ(SentLog::sent, (std::vector<Sent>{{WM_REFRESHALL, 0, 0}, {WM_RELOADGRIDS, 1, 0}}));

    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    EXPECT_TRUE(TabDialogs().empty());
}

TEST_F(Navigation, AModalTabDialogRunsInItsOwnLoopOnTheTargetsPage)
{
    Start();
    // The sheet is built for target 3098 with the frame as its owner.
    CKAPTabDlg sheet("Equipment Control", 1, 3098, frame);
    int startPage = -1;
    program.WhenIdle([&] {
        std::vector<CKAPTabDlg*> open = TabDialogs();
        if (open.size() == 1 && open[0] == &sheet) {
            startPage = sheet.GetActivePageIndex();
            EXPECT_FALSE(frame->IsWindowEnabled()) << "the owner is disabled";
        }
        // The sheet is cancelled on every idle call, whether or not it was found open.
        sheet.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(startPage, 3);
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the owner is enabled again";
    EXPECT_TRUE(TabDialogs().empty());
}

} // namespace
