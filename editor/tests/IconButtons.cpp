// The diagrams' icon buttons: where their labels and pop-up lists go, when
// they count as installed, and the zone button of the air-side diagram on
// the sample project, made from its screen record as the building view
// makes it: its faces, its keys and clicks, and its pop-up list of zones.
#include "apphost.h"
#include "app/veloradoc.h"
#include "menutracking.h"
#include "vynnames.h"

#include "base/drawing.h"
#include "base/messages.h"
#include "screens/iconbtn.h"
#include "screens/kaplistbox.h"
#include "screens/moduleviews.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "keyvant/keyvant.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Label positions: button (100, 100)-(180, 160), lines 10 high, offsets
// dx 5 and dy 2. Each case gives the lines drawn (x, y, alignment, which).
TEST(IconButtonLabels, EachPositionCodePlacesTheBlockBesideTheButton)
{
    const CRect button(100, 100, 180, 160);
    const CString three[3] = {"a", "b", "c"};
    const CString one[3] = {"a", "", ""};
    const CString middleOnly[3] = {"", "b", ""};
    struct Case {
        int16_t position;
        const CString (*lines)[3];
        std::vector<IconLabelLine> expected;
    };
    const UINT L = TA_LEFT, C = TA_CENTER, R = TA_RIGHT;
    const Case cases[] = {
        // Above: the last line ends at the top edge + dy.
        {0, &three, {{105, 72, L, 0}, {105, 82, L, 1}, {105, 92, L, 2}}},
        {1, &three, {{145, 72, C, 0}, {145, 82, C, 1}, {145, 92, C, 2}}},
        {2, &one, {{185, 92, R, 0}}},
        // Right: top, centred, bottom.
        {3, &three, {{188, 102, L, 0}, {188, 112, L, 1}, {188, 122, L, 2}}},
        {4, &three, {{188, 117, L, 0}, {188, 127, L, 1}, {188, 137, L, 2}}},
        {5, &three, {{188, 142, L, 0}, {188, 152, L, 1}, {188, 162, L, 2}}},
        // Below: the first line at the bottom edge + dy.
        {6, &three, {{185, 162, R, 0}, {185, 172, R, 1}, {185, 182, R, 2}}},
        {7, &one, {{145, 162, C, 0}}},
        {8, &three, {{105, 162, L, 0}, {105, 172, L, 1}, {105, 182, L, 2}}},
        // Left: bottom, centred, top; right-aligned.
        {9, &one, {{92, 162, R, 0}}},
        {10, &one, {{92, 127, R, 0}}},
        {11, &three, {{92, 102, R, 0}, {92, 112, R, 1}, {92, 122, R, 2}}},
        // The lines close up: a lone second line is drawn first.
        {7, &middleOnly, {{145, 162, C, 1}}},
        {12, &three, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        std::vector<IconLabelLine> placed = PlaceIconLabels(button, c.position, *c.lines, 10, 5, 2);
        ASSERT_EQ(placed.size(), c.expected.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(placed[i].x, c.expected[i].x);
            EXPECT_EQ(placed[i].y, c.expected[i].y);
            EXPECT_EQ(placed[i].alignment, c.expected[i].alignment);
            EXPECT_EQ(placed[i].line, c.expected[i].line);
        }
    }
}

TEST(IconButtonLabels, LinesAboveTheWindowOrALeftOfItAreLeftOut)
{
    const CString three[3] = {"a", "b", "c"};
    // Above a button near the top: the lines that still start at 0 or below.
    std::vector<IconLabelLine> above = PlaceIconLabels(CRect(50, 20, 90, 60), 1, three, 10, 0, 0);
    ASSERT_EQ(above.size(), 2u);
    EXPECT_EQ(above[0].y, 0);
    EXPECT_EQ(above[0].line, 1);
    // Left of a button at the left edge: nothing.
    EXPECT_TRUE(PlaceIconLabels(CRect(2, 50, 40, 90), 11, three, 10, 0, 0).empty());
}

// The pop-up list (200 x 100) of a button of 40 x 30 on a screen of 1024 x
// 768: right and down of it in the top left, left and up in the bottom right.
TEST(IconButtonLists, TheListOpensAwayFromTheScreensNearestCorner)
{
    struct Case {
        CRect button;
        CRect expected;
    };
    const Case cases[] = {
        {{100, 100, 140, 130}, {140, 100, 340, 200}},  // top left: right, down
        {{900, 100, 940, 130}, {700, 100, 900, 200}},  // top right: left
        {{100, 600, 140, 630}, {140, 530, 340, 630}},  // bottom left: up
        {{900, 600, 940, 630}, {700, 530, 900, 630}},  // bottom right: left and up
        {{480, 360, 512, 384}, {512, 360, 712, 460}},  // right edge on the middle: right
        {{520, 385, 560, 415}, {320, 315, 520, 415}},  // top just below the middle: up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.left);
        EXPECT_EQ(PlaceElementList(c.button, 200, 100, 1024, 768), c.expected);
    }
}

// A module view that makes its diagram's icon buttons and answers the lists'
// fills with the zones of the model (group 1).
class CIconDiagramView : public CPanorixFormView {
public:
    CIconDiagramView() : CPanorixFormView(ModuleViewTemplate) {}

    // The diagram's background, as the building view paints it.
    void OnDraw(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        dc->FillRect(&client, BlackDiagramBackground ? &SharedDrawing->blackBrush : &SharedDrawing->whiteBrush);
    }

    void CreateDiagramControls(CWnd* parent) override
    {
        made += CreateDiagramIconButtons(parent, CurrentModuleState, ScreenSizeFactorX, ScreenSizeFactorY);
    }
    LRESULT OnFillElemList(WPARAM group, LPARAM list)
    {
        fills.push_back(group);
        auto* box = dynamic_cast<CKAPElemListBox*>(reinterpret_cast<CWnd*>(list));
        if (group != 1 || !box)
            return 1;
        LONG zone = VynCommandIndex("ZONE");
        int count = CREATEVYNREFERENCELIST(zone, -1);
        for (int i = 0; i < count; ++i) {
            LONG reference = GETVYNREFERENCEINLIST(static_cast<SHORT>(i));
            int index = box->AddString(GetComponentName(zone, reference));
            box->SetItemData(index, static_cast<DWORD>(reference));
        }
        return 1;
    }

    int made = 0;
    std::vector<WPARAM> fills;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIconDiagramView, CPanorixFormView)
ON_MESSAGE(WM_FILLELEMLIST, OnFillElemList)
END_MESSAGE_MAP()

constexpr UINT ZoneButtonId = 18001;

// The sample project in the air-side diagram (state 33), with the test view
// over the frame's client area.
class IconButtons : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        if (HasFatalFailure())
            return;
        zone = VynCommandIndex("ZONE");
        system = VynCommandIndex("SYSTEM");
        ASSERT_GT(zone, 0);
        frame->NavigateTo(33);
        program.PumpUntilIdle();
        ASSERT_EQ(CurrentModuleState, 33);
        moduleWindow = ActiveViewWindow();
        view = new CIconDiagramView;
        CCreateContext context;
        context.m_pCurrentDoc = frame->GetActiveDocument();
        CRect client;
        frame->GetClientRect(&client);
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, 0x7F00, &context));
        ::SetWindowPos(view->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        view->CreateDiagramControls(view);
        program.PumpUntilIdle();
    }
    void TearDown() override
    {
        CKAPIconBtn::CloseElementList();
        if (view && ::IsWindow(viewWindow()))
            view->DestroyWindow();
        SampleHost::TearDown();
    }
    HWND viewWindow() { return view ? view->m_hWnd : HWND(); }
    HWND ActiveViewWindow()
    {
        CView* active = frame->GetActiveView();
        return active ? active->m_hWnd : HWND();
    }

    CKAPIconBtn* Button()
    {
        return dynamic_cast<CKAPIconBtn*>(CWnd::FromHandlePermanent(::GetDlgItem(view->m_hWnd, ZoneButtonId)));
    }
    // The diagram made again, as a change of a watched value does.
    CKAPIconBtn* Rebuild()
    {
        view->DestroyDiagramControls();
        view->CreateDiagramControls(view);
        program.PumpUntilIdle();
        return Button();
    }
    void SetZoneType(const char* type)
    {
        LONG keyword = VynKeywordIndex("ZONE", "TYPE");
        int32_t symbol =
            GETVYNSYMBOLINDEX(GETVYNSYMBOLTYPE(static_cast<SHORT>(zone), static_cast<SHORT>(keyword)), type);
        ASSERT_GT(symbol, 0);
        ASSERT_GT(VYNSETDATA(zone, keyword, &symbol, -1, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1), 0);
    }
    // A new component with its node in the component tree, so that it can
    // become the active one.
    LONG Make(LONG command, LONG parent, const char* name)
    {
        LONG reference = VYNCREATEOBJECT(command, parent, name);
        EXPECT_GT(reference, 0) << name;
        EXPECT_EQ(INSERTVYNTREENODE(parent, command, reference, &ComponentTreeChangeCounter), 1);
        return reference;
    }
    CRect ScreenPlace(CWnd* window)
    {
        CRect place;
        window->GetWindowRect(&place);
        return place;
    }
    CPoint Centre(CWnd* window)
    {
        return ScreenPlace(window).CenterPoint();
    }

    CIconDiagramView* view = nullptr;
    // The module view's window: a navigation makes a new view, which may take
    // the old one's memory but not its window handle.
    HWND moduleWindow = HWND();
    LONG zone = 0;
    LONG system = 0;
};

// The installed state: one condition on the active zone, system or title,
// or two joined by mode 0 (a true one gives 1) or mode 1 (a false one
// gives 0), against the expected result.
TEST_F(IconButtons, TheInstalledStateFollowsTheConditionsByKindAndMode)
{
    // A new zone of the active system: its SPACE is required, its heating
    // schedule has no default and its assigned flow is the simulation's.
    LONG fresh = Make(zone, GETACTIVEVYNREFERENCE(system), "Test zone");
    ASSERT_GT(fresh, 0);
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(fresh, 0, 1));
    ASSERT_EQ(GETACTIVEVYNREFERENCE(zone), fresh);
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    using Condition = CKAPIconBtn::InstallCondition;
    auto on = [](const char* command, const char* keyword, int16_t comparison, int16_t kind, float value = 0) {
        return Condition{VynCommandIndex(command), VynKeywordIndex(command, keyword), 0, comparison, kind, value};
    };
    LONG typeKeyword = VynKeywordIndex("ZONE", "TYPE");
    auto typeIndex = [&](const char* name) {
        return static_cast<float>(GETVYNSYMBOLINDEX(
            GETVYNSYMBOLTYPE(static_cast<SHORT>(zone), static_cast<SHORT>(typeKeyword)), name));
    };
    const Condition defaulted = on("ZONE", "TYPE", 0, 1);
    const Condition entered = on("SYSTEM", "MIN-OUTSIDE-AIR", 0, 1);
    struct Case {
        const char* what;
        std::vector<Condition> conditions;
        int16_t mode;
        int16_t expected;
        int16_t installed;
    };
    const Case cases[] = {
        {"kind 1: a default value", {defaulted}, 0, 1, 1},
        {"kind 1: an entered value", {entered}, 0, 1, 0},
        {"kind 1 asks for comparison 0", {on("ZONE", "TYPE", 5, 1)}, 0, 1, 0},
        {"kind 2: the symbol", {on("ZONE", "TYPE", 0, 2, typeIndex("CONDITIONED"))}, 0, 1, 1},
        {"kind 2: another symbol", {on("ZONE", "TYPE", 0, 2, typeIndex("PLENUM"))}, 0, 1, 0},
        {"kind 3: required", {on("ZONE", "SPACE", 0, 3)}, 0, 1, 1},
        {"kind 3: an entered value is not", {on("SYSTEM", "TYPE", 0, 3)}, 0, 1, 0},
        {"kind 3 with !=", {on("SYSTEM", "TYPE", 5, 3)}, 0, 1, 1},
        {"kind 4: unused", {on("TITLE", "*UNBOUND", 0, 4)}, 0, 1, 1},
        {"kind 4: required is not unused", {on("ZONE", "SPACE", 0, 4)}, 0, 1, 0},
        {"kind 5: no default", {on("ZONE", "HEAT-SCHEDULE", 0, 5)}, 0, 1, 1},
        {"kind 5: required is not", {on("ZONE", "SPACE", 0, 5)}, 0, 1, 0},
        {"kind 6: the simulation's default", {on("ZONE", "ASSIGNED-FLOW", 0, 6)}, 0, 1, 1},
        {"kind 6: a value is not", {on("ZONE", "DESIGN-HEAT-T", 0, 6)}, 0, 1, 0},
        {"kind 0: a value", {on("SYSTEM", "MIN-OUTSIDE-AIR", 4, 0, 0.2f)}, 0, 1, 1},
        {"kind 0: a reserved value never compares", {on("ZONE", "SPACE", 5, 0, 3)}, 0, 1, 0},
        {"mode 0: a true one decides", {entered, defaulted}, 0, 1, 1},
        {"mode 0: none true gives 0", {entered, entered}, 0, 1, 0},
        {"mode 0: none true, 0 expected", {entered, entered}, 0, 0, 1},
        {"mode 1: all true gives 1", {defaulted, defaulted}, 1, 1, 1},
        {"mode 1: a false one decides", {defaulted, entered}, 1, 1, 0},
        {"mode 1: a false one, 0 expected", {defaulted, entered}, 1, 0, 1},
    };
    CDocument* document = frame->GetActiveDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->m_nInstallInfoId = 9;
        button->m_nCombineMode = c.mode;
        button->m_nExpectedResult = c.expected;
        button->m_nConditionCount = static_cast<int16_t>(c.conditions.size());
        for (size_t i = 0; i < c.conditions.size(); ++i)
            button->m_conditions[i] = c.conditions[i];
        EXPECT_EQ(button->EvaluateInstalled(document), c.installed);
    }
    button->m_nInstallInfoId = 0;
    EXPECT_EQ(button->EvaluateInstalled(document), 1) << "without an install definition";
}

// The zone button: conditioned zones show the icon with its labels below;
// an unconditioned one the plain face with its lines and no labels.
TEST_F(IconButtons, TheZoneButtonShowsItsIconWhileInstalledAndItsPlainFaceOtherwise)
{
    ASSERT_EQ(view->made, 1);
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    CString text;
    button->GetWindowText(text);
    EXPECT_EQ(text, "HVAC Zone") << "the icon case of a zone multiplied once";
    EXPECT_EQ(button->m_strLabelLines[0], "HVAC");
    EXPECT_EQ(button->m_strLabelLines[1], "Zone");
    EXPECT_EQ(button->m_binding.target, 34);
    EXPECT_EQ(button->m_nActivationTarget, 34);
    EXPECT_EQ(button->m_nLabelPosition, 7);
    EXPECT_EQ(button->m_nInstallInfoId, 3);
    EXPECT_EQ(button->m_nInstalled, 1);
    // The diagram watches the icon case's and the install definition's keywords.
    LONG multiplier = VynKeywordIndex("ZONE", "MULTIPLIER");
    LONG type = VynKeywordIndex("ZONE", "TYPE");
    std::vector<std::pair<int, int>> watched;
    for (int i = 0; i < view->m_aDiagramWatchCommands.GetSize(); ++i)
        watched.emplace_back(view->m_aDiagramWatchCommands[static_cast<int16_t>(i)],
                             view->m_aDiagramWatchKeywords[static_cast<int16_t>(i)]);
    EXPECT_NE(std::find(watched.begin(), watched.end(), std::pair<int, int>(zone, multiplier)), watched.end());
    EXPECT_NE(std::find(watched.begin(), watched.end(), std::pair<int, int>(zone, type)), watched.end());

    CRect face = ScreenPlace(button);
    face.InflateRect(-button->m_nBorder, -button->m_nBorder);
    CRect below(face.left - 20, face.bottom + button->m_nBorder, face.right + 20,
                face.bottom + button->m_nBorder + 2 * GetStyleFontHeight(1, 0, 0));
    const COLORREF aqua = RGB(0, 255, 255), grey = RGB(128, 128, 128), white = RGB(255, 255, 255);
    EXPECT_GT(CountColour(face, aqua), 10) << "the icon's diffuser";
    EXPECT_EQ(CountColour(face, grey), 0);
    EXPECT_GT(CountColour(below, white), 10) << "the labels below the button";

    ASSERT_NO_FATAL_FAILURE(SetZoneType("UNCONDITIONED"));
    button = Rebuild();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_nInstalled, 0);
    view->Invalidate();
    program.PumpUntilIdle();
    EXPECT_EQ(CountColour(face, aqua), 0);
    EXPECT_GT(CountColour(face, grey), 10) << "the dark face's outline and its lines in grey";
    EXPECT_EQ(CountColour(below, white), 0) << "no labels beside a button not installed";

    ASSERT_NO_FATAL_FAILURE(SetZoneType("CONDITIONED"));
    button = Rebuild();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_nInstalled, 1);
}

// Space selects: the zone screen replaces the system's in place, the view
// stays. Enter activates: the frame goes to the zone screen.
TEST_F(IconButtons, SpaceSelectsInPlaceAndEnterActivates)
{
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    button->SetFocus();
    program.Key(VK_SPACE);
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 34);
    EXPECT_EQ(ActiveViewWindow(), moduleWindow) << "switched in place, not navigated";
    EXPECT_EQ(Button(), nullptr) << "the zone diagram has no such button";

    CurrentModuleState = 33;
    button = Rebuild();
    ASSERT_NE(button, nullptr);
    button->SetFocus();
    program.Key(VK_RETURN);
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 34);
    EXPECT_NE(ActiveViewWindow(), moduleWindow) << "navigated";
}

// Selecting the zones of another system than the active one makes the
// zone's system active and navigates instead.
TEST_F(IconButtons, SelectingAZoneOfAnotherSystemMakesItsSystemActiveAndNavigates)
{
    LONG other = Make(system, 0, "Other system");
    ASSERT_GT(other, 0);
    LONG activeZone = GETACTIVEVYNREFERENCE(zone);
    LONG ownSystem = GETVYNPARENTREFIDX(activeZone);
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(other, 0, 1));
    ASSERT_EQ(GETACTIVEVYNREFERENCE(system), other);
    ASSERT_EQ(GETACTIVEVYNREFERENCE(zone), activeZone) << "the other system has no zones";
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->SelectComponent(0), 0);
    program.PumpUntilIdle();
    EXPECT_EQ(GETACTIVEVYNREFERENCE(system), ownSystem);
    EXPECT_EQ(CurrentModuleState, 34);
    EXPECT_NE(ActiveViewWindow(), moduleWindow);
}

// A button of a group opens the list of its components instead: filled by
// the parent, its first entry chosen, with the focus; a choice through it
// selects that component and closes it.
TEST_F(IconButtons, AButtonOfAGroupOpensTheListOfItsComponents)
{
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    button->m_nGroup = 1;
    button->m_nListRows = 6;
    struct Case {
        UINT key;
        UINT listId;
    };
    for (const Case& c : {Case{VK_SPACE, ElementListSelectId}, Case{VK_RETURN, ElementListActivateId}}) {
        SCOPED_TRACE(c.listId);
        view->fills.clear();
        button->SetFocus();
        program.Key(static_cast<int>(c.key));
        program.PumpUntilIdle();
        EXPECT_EQ(CurrentModuleState, 33) << "nothing else happens";
        CKAPElemListBox* list = CKAPIconBtn::OpenElementList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(view->fills, std::vector<WPARAM>{1});
        EXPECT_EQ(list->GetDlgCtrlID(), static_cast<int>(c.listId));
        EXPECT_EQ(list->GetParent(), view);
        EXPECT_EQ(list->m_nOwnerId, static_cast<int16_t>(ZoneButtonId));
        EXPECT_EQ(list->GetCount(), 4);
        EXPECT_EQ(list->GetCurSel(), 0);
        EXPECT_EQ(CWnd::GetFocus(), list);
        CRect place = ScreenPlace(list);
        CRect beside = ScreenPlace(button);
        EXPECT_EQ(place.left, beside.right) << "right of a button in the screen's left half";
        EXPECT_EQ(place.top, beside.top);
        EXPECT_EQ(place.Width(), static_cast<int>(200 * ScreenSizeFactorX));
    }
    // The choice of the second zone, as the building view passes it on.
    CKAPElemListBox* list = CKAPIconBtn::OpenElementList();
    ASSERT_NE(list, nullptr);
    auto second = static_cast<LONG>(list->GetItemData(1));
    HWND listWindow = list->m_hWnd;
    EXPECT_EQ(button->SelectComponent(second), 1);
    program.PumpUntilIdle();
    EXPECT_EQ(GETACTIVEVYNREFERENCE(zone), second);
    EXPECT_FALSE(::IsWindow(listWindow)) << "closed after the choice";
    EXPECT_EQ(CKAPIconBtn::OpenElementList(), nullptr);
}

// A left click presses the button only when released over it.
TEST_F(IconButtons, AClickSelectsOnlyWhenReleasedOverTheButton)
{
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    CPoint centre = Centre(button);
    CRect place = ScreenPlace(button);
    program.MouseDown(centre.x, centre.y);
    program.MouseMove(place.right + 30, centre.y);
    program.MouseUp(place.right + 30, centre.y);
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 33) << "released elsewhere";
    ASSERT_EQ(Button(), button);
    program.Click(centre.x, centre.y);
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 34);
}

// A double click activates once the button is released, the release
// swallowed with the button's other messages.
TEST_F(IconButtons, ADoubleClickActivates)
{
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    button->m_binding.target = 0; // its clicks select nothing
    CPoint centre = Centre(button);
    program.Click(centre.x, centre.y);
    program.Click(centre.x, centre.y);
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 34);
    EXPECT_NE(ActiveViewWindow(), moduleWindow) << "activated: navigated";
    EXPECT_EQ(::GetCapture(), HWND());
}

// A quit request met while a double-clicked button waits for its release
// is kept for the program's loop.
TEST_F(IconButtons, AQuitRequestMetWhileWaitingForTheReleaseIsKept)
{
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    CPoint centre = Centre(button);
    program.MouseDown(centre.x, centre.y, VK_MBUTTON);
    program.PumpUntilIdle();
    PostQuitMessage(7);
    program.Send(button->m_hWnd, WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(4, 4));
    MSG quit;
    ASSERT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
    EXPECT_EQ(::GetCapture(), HWND());
    program.MouseUp(centre.x, centre.y, VK_MBUTTON);
    program.PumpUntilIdle();
}

// The right button or Alt+F1 opens the quick menu: QuickMenu2 (with
// Uninstall) for a button with an install definition, else QuickMenu1.
TEST_F(IconButtons, TheQuickMenuHasUninstallOnlyForAButtonWithAnInstallDefinition)
{
    CKAPIconBtn* button = Button();
    ASSERT_NE(button, nullptr);
    struct Case {
        int16_t install;
        bool rightClick;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {3, true, {"&Topic Help", "&Uninstall Component"}},
        {0, true, {"&Topic Help"}},
        {3, false, {"&Topic Help", "&Uninstall Component"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install);
        button->m_nInstallInfoId = c.install;
        std::vector<std::string> tracked = TrackedMenuItems([&] {
            if (c.rightClick) {
                program.AdvanceClock(GetDoubleClickTime() + 1); // not a double click
                CPoint centre = Centre(button);
                program.Click(centre.x, centre.y, VK_RBUTTON);
            } else {
                button->SetFocus();
                program.KeyDown(VK_MENU);
                program.Key(VK_F1);
                program.KeyUp(VK_MENU);
            }
            program.PumpUntilIdle();
        });
        EXPECT_EQ(tracked, c.items);
        EXPECT_EQ(CWnd::GetFocus(), button);
    }
}

} // namespace
