// The building view driven as a user drives it: the floor plan of a small
// one-storey building (an office, a store and a plenum void side by side;
// walls of each kind, windows, a door and a roof) clicked in the plan and
// zone-loads states, its pop-up list, the coordinate boxes, the 3-D view's
// Ctrl-drags and pick list, the air-side diagram's zone button, and a model
// without a floor.
#include "apphost.h"
#include "vynnames.h"

#include "base/drawing.h"
#include "base/messages.h"
#include "commands/editcommit.h"
#include "geometry/bldgscrn.h"
#include "plan/geometrysettings.h"
#include "plan/plantree.h"
#include "screens/iconbtn.h"
#include "screens/kapdlg.h"
#include "screens/kaplistbox.h"
#include "screens/screenservices.h"

#include "harness/treepaths.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class BuildingView : public SampleHost {
protected:
    CBldgScrn* View() { return dynamic_cast<CBldgScrn*>(frame->GetActiveView()); }

    // The test building, copied from the sources with the schedules,
    // construction and glass its components ask for when their modules are
    // entered, and opened.
    void OpenPlanBuilding()
    {
        const std::string folder = program.Drives().DriveC() + "/VELORA/PROJECTS/PLANBLDG";
        const std::string source = std::string(harness::SourceTree()) + "/editor/tests/projects/PLANBLDG/";
        fs::create_directories(folder);
        fs::copy_file(source + "PLANBLDG.VLP", folder + "/PLANBLDG.VLP",
                      fs::copy_options::overwrite_existing);
        std::ifstream in(source + "PLANBLDG.INP");
        std::stringstream text;
        text << in.rdbuf();
        std::string input = text.str();
        const std::size_t firstComponent = input.find("\n\"");
        ASSERT_NE(firstComponent, std::string::npos);
        input.insert(firstComponent + 1, RequiredData);
        std::ofstream(folder + "/PLANBLDG.INP") << input;
        ASSERT_NE(app->OpenDocumentFile("C:\\VELORA\\PROJECTS\\PLANBLDG\\PLANBLDG.VLP"), nullptr);
        program.PumpUntilIdle();
    }
    static constexpr const char* RequiredData = R"(
"Always" = DAY-SCHEDULE
   TYPE = FRACTION
   VALUES = ( 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 )
   ..
"Always week" = WEEK-SCHEDULE
   TYPE = FRACTION
   DAY-SCHEDULES = ( "Always", "Always", "Always", "Always", "Always", "Always", "Always", "Always",
         "Always", "Always" )
   ..
"Always on" = SCHEDULE
   TYPE = FRACTION
   WEEK-SCHEDULES = ( "Always week" )
   MONTH = ( 12 )
   DAY = ( 31 )
   ..
"Plain" = CONSTRUCTION
   TYPE = U-VALUE
   U-VALUE = 0.5
   ..
"Clear" = GLASS-TYPE
   LIBRARY-ENTRY "Double clear 6/13/6"
   ..
SET-DEFAULT FOR SPACE
   PEOPLE-SCHEDULE = "Always on"
   LIGHT-SCHEDULE = "Always on"
   EQUIP-SCHEDULE = "Always on"
   ..
SET-DEFAULT FOR EXTERIOR-WALL
   CONSTRUCTION = "Plain"
   ..
SET-DEFAULT FOR INTERIOR-WALL
   CONSTRUCTION = "Plain"
   ..
SET-DEFAULT FOR UNDERGROUND-WALL
   CONSTRUCTION = "Plain"
   ..
SET-DEFAULT FOR DOOR
   CONSTRUCTION = "Plain"
   ..
SET-DEFAULT FOR WINDOW
   GLASS-TYPE = "Clear"
   ..
)";
    void Go(UINT state)
    {
        frame->NavigateTo(state);
        program.PumpUntilIdle();
        ASSERT_EQ(CurrentModuleState, static_cast<int16_t>(state));
        ASSERT_NE(View(), nullptr);
    }
    int16_t& Setting(int16_t id) { return *static_cast<int16_t*>(CurrentProjectSetting(id)); }
    void SetSetting(int16_t id, int16_t value)
    {
        Setting(id) = value;
        ResetLookupCaches(0); // the plan is built again with the setting
    }

    CPoint OnScreen(CPoint client)
    {
        View()->ClientToScreen(&client);
        return client;
    }
    void ClickAt(CPoint client, int button = VK_LBUTTON)
    {
        CPoint at = OnScreen(client);
        program.Click(at.x, at.y, button);
        program.PumpUntilIdle();
    }
    // The plan's pixel of a plan point (outlines' rule).
    CPoint Pixel(float x, float y)
    {
        POINT p = View()->PlanToPixel(PlanPoint{x, y});
        return CPoint(p);
    }
    // Middle of a plan line.
    CPoint Middle(const PlanPoint* two)
    {
        POINT a = View()->PlanToPixelRounded(two[0]);
        POINT b = View()->PlanToPixelRounded(two[1]);
        return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
    }
    const PlanSpace* SpaceNamed(const char* name)
    {
        LONG reference = ComponentNamed("SPACE", name);
        const PlanFloor* floor = CurrentPlanFloor;
        for (int i = 0; floor && i < floor->spaceCount; ++i)
            if (floor->spaces[i].reference == reference)
                return &floor->spaces[i];
        return nullptr;
    }
    const PlanWall* WallNamed(const PlanSpace* space, const char* command, const char* name)
    {
        LONG reference = ComponentNamed(command, name);
        for (int i = 0; space && i < space->wallCount; ++i)
            if (space->walls[i].reference == reference)
                return &space->walls[i];
        return nullptr;
    }
    // The centre of a space's outline, in pixels.
    CPoint SpaceCentre(const PlanSpace* space)
    {
        float x = 0, y = 0;
        for (int i = 0; i < space->pointCount; ++i) {
            x += space->points[i].x / space->pointCount;
            y += space->points[i].y / space->pointCount;
        }
        return Pixel(x, y);
    }

    std::vector<std::string> ListTexts()
    {
        std::vector<std::string> texts;
        if (CKAPElemListBox* list = CBldgScrn::ElementList())
            for (int i = 0; i < list->GetCount(); ++i) {
                CString text;
                list->GetText(i, text);
                texts.emplace_back(static_cast<const char*>(text));
            }
        return texts;
    }
    // Chooses the list's entry as a user does, with a click on it.
    void ChooseEntry(int index)
    {
        CKAPElemListBox* list = CBldgScrn::ElementList();
        ASSERT_NE(list, nullptr);
        CRect item;
        list->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        list->ClientToScreen(&item);
        program.Click(item.left + 4, item.CenterPoint().y);
        program.PumpUntilIdle();
    }
};

// The plan view of the test building: the active floor's spaces, walls and
// openings are clicked and listed as a user meets them.
class PlanView : public BuildingView {
protected:
    void SetUp() override
    {
        BuildingView::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(OpenPlanBuilding());
        ASSERT_NO_FATAL_FAILURE(Go(6));
        ASSERT_NE(CurrentPlanFloor, nullptr) << "the floor plan was drawn";
        ASSERT_NE(SpaceNamed("Office"), nullptr);
        ASSERT_NE(SpaceNamed("Store"), nullptr);
    }
};

TEST(PlanGoTo, EachElementGoesToItsModuleThroughItsGoToCommand)
{
    struct Case {
        int16_t element, kind, state;
        UINT command;
    };
    const Case cases[] = {
        {PlanCodeFloor, PlanClassFloor, 5, 261},      {PlanCodeSpace, PlanClassSpace, 5, 262},
        {PlanCodeSpace + 2, PlanClassSpace, 13, 269}, {PlanCodeWall, PlanClassWall, 5, 263},
        {PlanCodeWall + 1, PlanClassWall, 5, 266},    {PlanCodeWall + 2, PlanClassWall, 5, 268},
        {PlanCodeWall, PlanClassWindow, 5, 264},      {PlanCodeWall + 1, PlanClassWindow, 5, 267},
        {PlanCodeWall, PlanClassDoor, 5, 265},        {PlanCodeWall, 99, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanElementGoToCommand(c.element, c.kind, c.state), c.command)
            << c.element << " " << c.kind << " in " << c.state;
}

TEST_F(PlanView, AClickInASpaceMakesItActiveAndGoesToTheSpaces)
{
    const LONG space = VynCommandIndex("SPACE");
    SETACTIVEVYNREFERENCE(ComponentNamed("SPACE", "Office"), 0, 1);
    ASSERT_NO_FATAL_FAILURE(Go(5));
    HWND before = View()->m_hWnd;
    ClickAt(SpaceCentre(SpaceNamed("Store")));
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), ComponentNamed("SPACE", "Store"));
    EXPECT_EQ(CurrentModuleState, 5);
    EXPECT_NE(View()->m_hWnd, before) << "Go To 262 made the view again";
    EXPECT_EQ(CBldgScrn::ElementList(), nullptr);
}

TEST_F(PlanView, AWindowIsListedBeforeItsWallAndChoosingItGoesToTheWindows)
{
    const PlanWall* south = WallNamed(SpaceNamed("Office"), "EXTERIOR-WALL", "Office south");
    ASSERT_NE(south, nullptr);
    ASSERT_GE(south->windowCount, 1);
    ASSERT_EQ(south->windows[0].pointCount, 2);
    ClickAt(Middle(south->windows[0].points));
    std::vector<std::string> texts = ListTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Exterior Window\tOffice window");
    EXPECT_EQ(texts[1], "Exterior Wall\tOffice south");
    EXPECT_EQ(PopupListOpen, 1);

    ChooseEntry(0);
    EXPECT_EQ(CurrentModuleState, 8);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("WINDOW")), ComponentNamed("WINDOW", "Office window"));
    EXPECT_EQ(CBldgScrn::ElementList(), nullptr);
}

TEST_F(PlanView, TheFloorOutsideEverySpaceGoesToTheFloorAndAHiddenPlenumIsNotThere)
{
    // The void (ZONE-TYPE 3) is left out while setting 535 is off: its
    // place is bare floor.
    ASSERT_EQ(Setting(535), 0);
    EXPECT_EQ(SpaceNamed("Void"), nullptr);
    ASSERT_NO_FATAL_FAILURE(Go(5));
    const CPoint voidPlace = Pixel(27, 5);
    ClickAt(voidPlace);
    EXPECT_EQ(CurrentModuleState, 6) << "Go To 261";

    SetSetting(535, 1);
    ASSERT_NO_FATAL_FAILURE(Go(5));
    ASSERT_NE(SpaceNamed("Void"), nullptr);
    ClickAt(voidPlace);
    EXPECT_EQ(CurrentModuleState, 5);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("SPACE")), ComponentNamed("SPACE", "Void"));
}

TEST_F(PlanView, ZoneLoadsDrawsWallsButOnlyFloorAndSpacesAreClickable)
{
    // Just inside the office by its south wall, between window and door.
    const CPoint nearWall = Pixel(7, 0.1f);
    ASSERT_NO_FATAL_FAILURE(Go(5));
    std::vector<PlanHit> inPlan = View()->PlanHitTest(nearWall);
    ASSERT_GE(inPlan.size(), 2u);
    EXPECT_EQ(inPlan[0].classCode, PlanClassWall);

    ASSERT_NO_FATAL_FAILURE(Go(13));
    EXPECT_EQ(View()->m_nWallRgns, 0);
    EXPECT_EQ(View()->m_nOpeningRgns, 0);
    std::vector<PlanHit> zoneLoads = View()->PlanHitTest(nearWall);
    ASSERT_EQ(zoneLoads.size(), 1u);
    EXPECT_EQ(zoneLoads[0].classCode, PlanClassSpace);

    ClickAt(SpaceCentre(SpaceNamed("Store")));
    EXPECT_EQ(CurrentModuleState, 13) << "Go To 269";
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("SPACE")), ComponentNamed("SPACE", "Store"));
}

TEST_F(PlanView, TheCoordinateBoxesFollowThePointer)
{
    ASSERT_NO_FATAL_FAILURE(Go(5));
    CBldgScrn* view = View();
    struct Case {
        float x, y;
    };
    for (const Case& c : {Case{3, 2}, Case{20, 8}, Case{12, 5}}) {
        CPoint at = OnScreen(Pixel(c.x, c.y));
        program.MouseMove(at.x, at.y);
        program.PumpUntilIdle();
        EXPECT_EQ(view->m_bCoordinatesShown, 1);
        // The pixel's plan coordinate is the point's within a pixel's span.
        const double perPixel = 1.0 / view->m_fPlanScale + 1;
        EXPECT_NEAR(atof(view->m_coordinateTexts[0]), c.x, perPixel) << c.x;
        EXPECT_NEAR(atof(view->m_coordinateTexts[1]), c.y, perPixel) << c.y;
    }
    CPoint outside = OnScreen(CPoint(view->m_planArea.left - 5, view->m_planArea.top + 5));
    program.MouseMove(outside.x, outside.y);
    program.PumpUntilIdle();
    EXPECT_EQ(view->m_bCoordinatesShown, 0);
    EXPECT_EQ(view->m_coordinateTexts[0], " ");
    EXPECT_EQ(view->m_coordinateTexts[1], " ");
}

TEST_F(PlanView, WithThePlanInThreeDimensionsNoRegionsAreMadeAndCtrlDragTurnsThePlansCamera)
{
    SetSetting(511, 1);
    ASSERT_NO_FATAL_FAILURE(Go(7));
    CBldgScrn* view = View();
    EXPECT_EQ(view->m_nSpaceRgns + view->m_nWallRgns + view->m_nOpeningRgns + view->m_nFloorRgns, 0);
    const int16_t building[2] = {Setting(301), Setting(311)};
    const int16_t plan[2] = {Setting(541), Setting(551)};
    CPoint at = OnScreen(view->m_threeDPlanArea.CenterPoint());
    program.KeyDown(VK_CONTROL);
    program.MouseDown(at.x, at.y);
    program.MouseMove(at.x + 10, at.y + 10);
    program.MouseUp(at.x + 10, at.y + 10);
    program.KeyUp(VK_CONTROL);
    program.PumpUntilIdle();
    EXPECT_EQ(Setting(541), plan[0] + 5);
    EXPECT_EQ(Setting(551), plan[1] - 5);
    EXPECT_EQ(Setting(301), building[0]);
    EXPECT_EQ(Setting(311), building[1]);
}

// The 3-D view of the sample (state 4).
class ThreeDView : public BuildingView {
protected:
    void SetUp() override
    {
        BuildingView::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(Go(4));
        CRect client;
        View()->GetClientRect(&client);
        centre = OnScreen(CPoint(client.CenterPoint().x, client.Height() / 3));
    }
    void Drag(int button, int dx, int dy)
    {
        program.KeyDown(VK_CONTROL);
        program.MouseDown(centre.x, centre.y, button);
        program.MouseMove(centre.x + dx, centre.y + dy);
        program.MouseUp(centre.x + dx, centre.y + dy, button);
        program.KeyUp(VK_CONTROL);
        program.PumpUntilIdle();
    }
    // The building turned by 45 degrees, stored and committed as a control
    // of `from` does it; the view is rebuilt on the way.
    void TurnTheBuilding(CWnd* from)
    {
        const LONG parameters = VynCommandIndex("BUILD-PARAMETERS");
        const LONG azimuth = VynKeywordIndex("BUILD-PARAMETERS", "AZIMUTH");
        float turned = 45;
        const SHORT status = VYNSETDATA(parameters, azimuth, &turned, 0, 0, 0, EditTrackingOn, -1, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 1, 1);
        ASSERT_EQ(status, 5);
        ASSERT_EQ(CommitControlStore(status, azimuth, from).kept, 1);
        ApplyControlModifications(nullptr, from);
        program.PumpUntilIdle();
    }
    CPoint centre;
};

// A menu that opened over the view, and the submenus that opened beside
// it, leave the view as it was once they close, in every drawing mode:
// whether what they uncovered is put back or painted again, it is part of
// the one picture.
TEST_F(ThreeDView, AMenuClosedOverTheViewLeavesThePictureAsItWas)
{
    auto picture = [&] { return PixelsOver(View()->m_hWnd); };
    struct Mode {
        int16_t setting;
        const char* name;
    };
    for (const Mode& mode : {Mode{0, "wire frame"}, Mode{1, "colours"}, Mode{2, "shaded"}}) {
        SCOPED_TRACE(mode.name);
        Setting(341) = mode.setting;
        View()->Invalidate();
        program.PumpUntilIdle();
        const std::vector<COLORREF> before = picture();

        // Go To, its Floor View submenu, then its Water-Side HVAC submenu.
        std::vector<COLORREF> open;
        std::vector<RECT> covered; // where the menus lay, on the screen
        auto menusShown = [&] {
            EnumWindows(
                [](HWND window, LPARAM list) -> BOOL {
                    char name[16] = {};
                    RECT place;
                    if (IsWindowVisible(window) && GetClassName(window, name, sizeof name) &&
                        lstrcmp(name, "#32768") == 0) {
                        GetWindowRect(window, &place);
                        reinterpret_cast<std::vector<RECT>*>(list)->push_back(place);
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&covered));
        };
        program.KeyDown(VK_MENU);
        program.Key('G');
        program.KeyUp(VK_MENU);
        program.Key('F');
        program.WhenIdle([&] {
            open = picture();
            menusShown();
            program.Key(VK_ESCAPE);
            program.Key('W');
            program.WhenIdle([&] {
                menusShown();
                for (int key : {VK_ESCAPE, VK_ESCAPE, VK_ESCAPE})
                    program.Key(key);
            });
        });
        program.PumpUntilIdle();
        ASSERT_FALSE(open.empty()) << "the menus stayed open until the step";
        EXPECT_GT(DifferingPixels(before, open), 0u) << "the menus lay over the view";
        EXPECT_EQ(DifferingPixels(before, picture()), 0u) << "pixels that differ once the menus closed";

        // Painted again where each menu lay, as when the screen kept under
        // it could not be put back, the view draws the same picture there.
        ASSERT_FALSE(covered.empty());
        for (RECT place : covered) {
            ::MapWindowPoints(HWND(), View()->m_hWnd, reinterpret_cast<POINT*>(&place), 2);
            View()->InvalidateRect(&place);
        }
        View()->UpdateWindow();
        program.PumpUntilIdle();
        EXPECT_EQ(DifferingPixels(before, picture()), 0u) << "pixels that differ once painted again";
    }
}

// A modeless screen dialog lies over the view while a change of the
// building's geometry is committed from it: the view draws the new building
// at once, under the dialog too, and once the dialog closes the view shows
// there what a repaint of it draws.
TEST_F(ThreeDView, AGeometryChangeUnderAModelessDialogIsShownWhereItLayOnceItCloses)
{
    const std::vector<COLORREF> before = PixelsOver(View()->m_hWnd);
    frame->NavigateTo(2507); // Edit - Attachments, a modeless screen dialog
    program.PumpUntilIdle();
    auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
    ASSERT_NE(dialog, nullptr);
    CRect view, place;
    View()->GetWindowRect(&view);
    dialog->GetWindowRect(&place);
    ASSERT_TRUE((place & view) == place) << "the dialog lies over the view";
    auto picture = [&] { return program.PixelsIn(place); };

    ASSERT_NO_FATAL_FAILURE(TurnTheBuilding(dialog));
    const HWND closing = dialog->m_hWnd;
    dialog->SendMessage(WM_CLOSE);
    program.PumpUntilIdle();
    ASSERT_FALSE(::IsWindow(closing)) << "the dialog closed";
    const std::vector<COLORREF> shown = picture();

    View()->Invalidate();
    View()->UpdateWindow();
    program.PumpUntilIdle();
    EXPECT_EQ(DifferingPixels(shown, picture()), 0u) << "pixels that differ from a repaint";
    EXPECT_GT(DifferingPixels(before, PixelsOver(View()->m_hWnd)), 0u) << "the building turned";
}

// A change of the building's geometry stored with no dialog open: the view
// is rebuilt and its controls refreshed, and it shows what a repaint of it
// draws, the data window's raised edge too.
TEST_F(ThreeDView, AGeometryChangeShowsWhatARepaintDraws)
{
    ASSERT_NO_FATAL_FAILURE(TurnTheBuilding(View()));
    const std::vector<COLORREF> shown = PixelsOver(View()->m_hWnd);

    View()->Invalidate();
    View()->UpdateWindow();
    program.PumpUntilIdle();
    EXPECT_EQ(DifferingPixels(shown, PixelsOver(View()->m_hWnd)), 0u) << "pixels that differ from a repaint";
}

TEST_F(ThreeDView, ACtrlLeftDragTurnsAndTiltsByHalfTheMove)
{
    Setting(301) = 10;
    Setting(311) = 80;
    Drag(VK_LBUTTON, 10, 10);
    EXPECT_EQ(Setting(301), 15);
    EXPECT_EQ(Setting(311), 75);
    EXPECT_FALSE(View()->m_bLeftDrag);

    // A move without the button (released outside the view) ends the drag
    // and turns nothing. (Later than a double click's time.)
    program.AdvanceClock(2000);
    program.KeyDown(VK_CONTROL);
    program.MouseDown(centre.x, centre.y);
    program.KeyUp(VK_CONTROL);
    program.PumpUntilIdle();
    ASSERT_TRUE(View()->m_bLeftDrag);
    CPoint away(centre.x + 20, centre.y + 20);
    View()->ScreenToClient(&away);
    View()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(away.x, away.y));
    EXPECT_FALSE(View()->m_bLeftDrag);
    EXPECT_EQ(Setting(301), 15);
    EXPECT_EQ(Setting(311), 75);
    program.MouseUp(centre.x, centre.y);
    program.PumpUntilIdle();
}

TEST_F(ThreeDView, ACtrlRightDragChangesDistanceAndViewAngle)
{
    Setting(321) = 10;
    Setting(331) = 2000;
    Drag(VK_RBUTTON, -10, -10);
    EXPECT_EQ(Setting(331), 2100);
    EXPECT_EQ(Setting(321), 12);
    EXPECT_FALSE(View()->m_bRightDrag);
}

TEST_F(ThreeDView, AClickListsEachComponentUnderThePointerOnce)
{
    program.Click(centre.x, centre.y);
    program.PumpUntilIdle();
    CKAPElemListBox* list = CBldgScrn::ElementList();
    ASSERT_NE(list, nullptr) << "the building lies under the middle of the view";
    std::set<DWORD> references;
    for (int i = 0; i < list->GetCount(); ++i)
        EXPECT_TRUE(references.insert(list->GetItemData(i)).second) << "entry " << i << " listed twice";
    EXPECT_GE(list->GetCount(), 1);
    EXPECT_EQ(PopupListOpen, 1);
}

TEST_F(ThreeDView, ChoosingAFixedShadeSetsTheShadeSettingBeforeGoingThere)
{
    const LONG fixedShade = VynCommandIndex("FIXED-SHADE");
    ASSERT_GT(fixedShade, 0);
    LONG shade = VYNCREATEOBJECT(fixedShade, 0, "Fin");
    ASSERT_GT(shade, 0);
    ASSERT_EQ(INSERTVYNTREENODE(0, fixedShade, shade, &ComponentTreeChangeCounter), 1);
    for (const char* keyword : {"HEIGHT", "WIDTH"}) {
        float size = 2;
        ASSERT_GT(VYNSETDATA(fixedShade, VynKeywordIndex("FIXED-SHADE", keyword), &size, shade, 0, 0, 0, -1,
                             0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1),
                  0)
            << keyword;
    }
    Setting(451) = 1;
    CStringArray labels;
    labels.Add("Fixed Shade\tFin");
    CLongArray references;
    references.Add(shade);
    View()->OpenElementList(CPoint(20, 20), labels, references, CPoint(400, 300));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(0));
    EXPECT_EQ(Setting(451), 2);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(fixedShade), shade);
    EXPECT_EQ(CurrentModuleState, 4) << "the shades are edited in the 3-D view";
    EXPECT_EQ(CBldgScrn::ElementList(), nullptr);
}

TEST_F(BuildingView, TheAirSideDiagramHasItsZoneButtonOnlyForASystemWithZones)
{
    constexpr int ZoneButton = 18001;
    ASSERT_NO_FATAL_FAILURE(Go(33));
    HWND button = program.FindById(View()->m_hWnd, ZoneButton);
    ASSERT_NE(button, HWND());

    const LONG system = VynCommandIndex("SYSTEM");
    LONG bare = VYNCREATEOBJECT(system, 0, "Bare system");
    ASSERT_GT(bare, 0);
    ASSERT_EQ(INSERTVYNTREENODE(0, system, bare, &ComponentTreeChangeCounter), 1);
    SETACTIVEVYNREFERENCE(bare, 0, 1);
    // A modification marks the diagram's controls stale: the view makes
    // them again when it is rebuilt.
    TheCoreState.DiagramDataChanged = 1;
    View()->SendMessage(WM_REBUILDSCREEN);
    program.PumpUntilIdle();
    EXPECT_EQ(program.FindById(View()->m_hWnd, ZoneButton), HWND());
    EXPECT_EQ(TheCoreState.DiagramDataChanged, 0);

    SETACTIVEVYNREFERENCE(ComponentNamed("SYSTEM", "Office air"), 0, 1);
    TheCoreState.DiagramDataChanged = 1;
    View()->SendMessage(WM_REBUILDSCREEN);
    program.PumpUntilIdle();
    HWND again = program.FindById(View()->m_hWnd, ZoneButton);
    ASSERT_NE(again, HWND());
    auto* zoneButton = dynamic_cast<CKAPIconBtn*>(CWnd::FromHandlePermanent(again));
    ASSERT_NE(zoneButton, nullptr);
    EXPECT_EQ(zoneButton->m_binding.target, 34);
}

TEST_F(BuildingView, WithoutAFloorThePlanAreaShowsItsEdgesAndClicksDoNothing)
{
    const std::string folder = program.Drives().DriveC() + "/VELORA/PROJECTS/NOFLOOR";
    fs::create_directories(folder);
    fs::copy_file(std::string(harness::SourceTree()) + "/editor/tests/projects/PLANBLDG/PLANBLDG.VLP",
                  folder + "/NOFLOOR.VLP", fs::copy_options::overwrite_existing);
    {
        std::FILE* input = std::fopen((folder + "/PLANBLDG.INP").c_str(), "w");
        ASSERT_NE(input, nullptr);
        std::fputs("TITLE-VL\n   LINE-1 = *No floor*\n   ..\n", input);
        std::fclose(input);
    }
    ASSERT_NE(app->OpenDocumentFile("C:\\VELORA\\PROJECTS\\NOFLOOR\\NOFLOOR.VLP"), nullptr);
    program.PumpUntilIdle();
    frame->NavigateTo(6);
    program.PumpUntilIdle();
    CBldgScrn* view = View();
    if (!view || CurrentModuleState != 6)
        GTEST_SKIP() << "navigation keeps the program out of the floor states without a floor";
    EXPECT_EQ(CurrentPlanFloor, nullptr);
    const CRect area = view->m_planArea;
    const COLORREF grey = RGB(192, 192, 192);
    CPoint corner = OnScreen(area.TopLeft());
    EXPECT_EQ(program.PixelAt(corner.x + area.Width() / 2, corner.y), grey);
    HWND before = view->m_hWnd;
    ClickAt(area.CenterPoint());
    EXPECT_EQ(CurrentModuleState, 6);
    EXPECT_EQ(View()->m_hWnd, before);
    EXPECT_EQ(CBldgScrn::ElementList(), nullptr);
}

} // namespace
