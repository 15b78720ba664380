// The locate-site screen: the map's arithmetic (conversions, equal scales,
// zoom rectangles, pins and labels by zoom), and the screen on the sample
// project: the map with its sites and regions, a region chosen, a zoom
// dragged, a double click that opens the weather-file dialog around its
// point, and a missing map file reported once.
#include "app/veloradoc.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "calllog.h"
#include "dialogs/rundlgs.h"
#include "locatehost.h"
#include "screens/kapcombo.h"
#include "screens/moduleviews.h"
#include "screens/screenservices.h"
#include "screens/sitemap.h"

#include "harness/headless.h"
#include "panorix/panorix.h"
#include "panorix/pxconfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Google Test finds this by argument lookup and uses it to print a MapPart in failure messages as
// {left, top, right, bottom}, so a failed EXPECT_EQ shows the four edges rather than raw bytes.
void PrintTo(const MapPart& part, std::ostream* out)
{
    *out << "{" << part.left << ", " << part.top << ", " << part.right << ", " << part.bottom << "}";
}

namespace {

// ---- The arithmetic ---------------------------------------------------------

TEST(LocateSiteMap, ViewAndMapPointsConvertBothWaysAndAZeroSpanGivesItsFirstEdge)
{
    // 200 x 100 pixels showing 1000 units a pixel each way.
    const MapPart part{1000000, 500000, 800000, 400000};
    // A view point and the map point it must match. MapPoint lists the vertical value first, so
    // {50, 25} on the view goes with {475000, 950000}: vertical 500000 - 25 * 1000 and horizontal
    // 1000000 - 50 * 1000.
    struct Case {
        ViewPoint view;
        MapPoint map;
    };
    // Left is greater than right and top greater than bottom, so map values fall as x and y grow.
    // The last case runs past the edges: {-10, 110} gives 1000000 + 10000 across and 500000 -
    // 110000 down.
    const Case cases[] = {
        {{0, 0}, {500000, 1000000}},
        {{200, 100}, {400000, 800000}},
        {{50, 25}, {475000, 950000}},
        {{-10, 110}, {390000, 1010000}}, // outside the area
    };
    for (const Case& c : cases) {
        // x * 1000 + y names the failing case, for example 50025 for {50, 25}.
        SCOPED_TRACE(c.view.x * 1000 + c.view.y);
        EXPECT_EQ(ViewToMap(part, 200, 100, c.view), c.map);
        EXPECT_EQ(MapToView(part, 200, 100, c.map), c.view);
    }
    // Fractions of a unit are cut off.
    EXPECT_EQ(ViewToMap({10, 10, 0, 0}, 3, 3, {1, 2}), (MapPoint{3, 6}));

    // Nothing is divided by zero: an empty area or part gives the first edge.
    EXPECT_EQ(ViewToMap(part, 0, 0, {5, 5}), (MapPoint{500000, 1000000}));
    // A part whose left equals right and top equals bottom has no span, and the view point comes
    // back as {0, 0} whatever map point is given.
    EXPECT_EQ(MapToView({5, 7, 5, 7}, 200, 100, {1, 1}), (ViewPoint{0, 0}));
}

TEST(LocateSiteMap, TheAxesGetEqualScalesAboutTheirCentres)
{
    struct Case {
        const char* what;
        MapPart part;
        int width, height;
        MapPart equal;
    };
    // Worked from the "wider" case: 30000 units over 100 pixels is 300 a pixel across, against 200
    // down. The vertical range grows to 30000 about its centre 10000, which gives top 25000 and
    // bottom -5000. In the whole-map case, 1200000 / 1000 = 1200 across is less than 650000 / 400
    // = 1625 down. So the width becomes 1625000 about 1100000, which gives 1912500 and 287500. At
    // 0.25 % both quotients are 200, so the taller range is cut to 20000 about 10025 instead. At
    // 0.1 % nothing changes.
    const Case cases[] = {
        {"equal scales", {20000, 20000, 0, 0}, 100, 100, {20000, 20000, 0, 0}},
        {"within 0.1 %", {20000, 20010, 0, 0}, 100, 100, {20000, 20010, 0, 0}},
        {"wider: the vertical range widens", {30000, 20000, 0, 0}, 100, 100, {30000, 25000, 0, -5000}},
        {"taller: the horizontal range widens", {20000, 30000, 0, 0}, 100, 100, {25000, 30000, -5000, 0}},
        {"taller by 0.25 % with equal whole-number quotients: the vertical range narrows",
         {20000, 20050, 0, 0},
         100,
         100,
         {20000, 20025, 0, 25}},
        {"no height", {20000, 5000, 0, 5000}, 100, 100, {20000, 15000, 0, -5000}},
        {"no area", {20000, 30000, 0, 0}, 0, 100, {20000, 30000, 0, 0}},
        {"the whole map in a wide area",
         {1700000, 750000, 500000, 100000},
         1000,
         400,
         {1912500, 750000, 287500, 100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EqualizeMapScales(c.part, c.width, c.height), c.equal);
    }
}

// The map is 80000 units over 8 pixels across, which is 10000 a pixel, and 8000 or 7999 units over
// 8 pixels down. A drag must cover at least 8 pixels each way and at least 8000 units of height.
// Dragging backwards counts the same as dragging forwards.
TEST(LocateSiteMap, DragsUnderEightPixelsOrEightThousandUnitsDoNotZoom)
{
    // 8 x 8 pixels showing 10000 units a pixel across and 999.875 or 1000 down.
    struct Case {
        const char* what;
        int32_t top;
        ViewPoint anchor, point;
        bool zooms;
    };
    const Case cases[] = {
        {"8 pixels, 8000 units", 8000, {0, 0}, {8, 8}, true},
        {"dragged up and left", 8000, {8, 8}, {0, 0}, true},
        {"7 pixels across", 8000, {0, 0}, {7, 8}, false},
        {"7 pixels down", 8000, {0, 0}, {8, 7}, false},
        {"7999 units tall", 7999, {0, 0}, {8, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapPart zoomed;
        // The returned flag decides the result; zoomed is checked only when it is true.
        ASSERT_EQ(ZoomedMapPart({80000, c.top, 0, 0}, 8, 8, c.anchor, c.point, zoomed), c.zooms);
        if (c.zooms) {
            EXPECT_EQ(zoomed, (MapPart{80000, 8000, 0, 0}));
        }
    }
}

// The shown part and the whole have the same width here. Each case then matches 256 times the
// shown height over the whole height of 650000, with the fraction cut off. For example, 23000
// gives 9.06, so 9; 22750 gives 8.96, so 8; 43334 gives 17.
TEST(LocateSiteMap, PinsAndLabelsFollowTheShareOfTheMapShown)
{
    // The whole width of the screen's map, and a strip of it.
    const MapPart whole{1700000, 750000, 500000, 100000};
    struct Case {
        int32_t height;
        int measure;
    };
    const Case cases[] = {
        {650000, 256}, {20313, 8}, {22750, 8}, {23000, 9}, {40625, 16}, {43000, 16}, {43334, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        int measure = ZoomMeasure({1700000, 100000 + c.height, 500000, 100000}, whole);
        EXPECT_EQ(measure, c.measure);
    }
    // When the reference map has no area, the measure is the full 256.
    EXPECT_EQ(ZoomMeasure(whole, {5, 5, 5, 0}), 256) << "a map without area";

    struct Pins {
        PinKind kind;
        int measure;
        PinBitmaps bitmaps;
    };
    // At measure 9 each kind gets only an image and a mask of 0. At 8 and below it gets both an
    // image and a mask.
    const Pins pins[] = {
        {PinKind::Library, 9, {160, 0}},     {PinKind::Library, 8, {161, 162}},
        {PinKind::Installed, 9, {158, 0}},   {PinKind::Installed, 8, {155, 156}},
        {PinKind::ProjectSite, 9, {159, 0}}, {PinKind::ProjectSite, 8, {157, 156}},
    };
    for (const Pins& p : pins) {
        // The trace is kind * 100 + measure, so one number names both.
        SCOPED_TRACE(static_cast<int>(p.kind) * 100 + p.measure);
        PinBitmaps bitmaps = PinBitmapsFor(p.kind, p.measure);
        EXPECT_EQ(bitmaps.image, p.bitmaps.image);
        EXPECT_EQ(bitmaps.mask, p.bitmaps.mask);
    }
    EXPECT_EQ(ShortLabelZoomMeasure, 16);
}

// ---- The screen -------------------------------------------------------------

constexpr int MapListId = 11001;
// These are the colours the sample map picture is expected to show at the probed sea and land
// points.
constexpr COLORREF Sea = RGB(0, 0, 255);
constexpr COLORREF Land = RGB(200, 230, 160);

// Builds on LocateHost, which opens the locate screen on the sample project. SetUp then finds the
// region list by its control id, and the map data bound to that list through its keyword.
class LocateSite : public LocateHost {
protected:
    void SetUp() override
    {
        LocateHost::SetUp();
        // ASSERT here stops the test before any later step can dereference a null pointer.
        ASSERT_NE(locate, nullptr);
        mapList = dynamic_cast<CKAPComboBox*>(locate->GetDlgItem(MapListId));
        ASSERT_NE(mapList, nullptr);
        map = PXGETVLMAPCOMBO(mapList->m_binding.keyword);
        ASSERT_NE(map, nullptr);
    }

    // Gives the part of the map as stored in the project's four settings, which is not necessarily
    // the part the screen drew.
    MapPart Shown()
    {
        return {Setting(MapLeftSetting), Setting(MapTopSetting), Setting(MapRightSetting),
                Setting(MapBottomSetting)};
    }
    // Reads the stored region selection straight from the project data as a 16-bit value.
    int16_t Chosen() { return *static_cast<int16_t*>(document->GetProjectDataPtr(MapSelectionSetting)); }
    // Searching from -1 covers the whole list; a name that is not in the list gives a negative
    // index.
    int RegionIndex(const char* name) { return mapList->FindStringExact(-1, name); }

    // The user picks a region in the map list.
    void Choose(const char* region)
    {
        int index = RegionIndex(region);
        ASSERT_GE(index, 0) << region;
        mapList->SetCurSel(index);
        // The list stores its selection into the project on this message. The pump lets the screen
        // react to it before the test reads anything back.
        mapList->SendMessage(WM_STOREVALUE);
        program.PumpUntilIdle();
    }
    // The part a region shows once its scales are made equal in the map area.
    MapPart EqualPartOf(const char* region)
    {
        // This relies on the list's index and the map's item index naming the same region.
        const CPXVLMapComboItem* item = map->m_items.GetAt(RegionIndex(region));
        return EqualizeMapScales({item->m_lLeft, item->m_lTop, item->m_lRight, item->m_lBottom},
                                 locate->m_mapArea.Width(), locate->m_mapArea.Height());
    }
    // A site (degrees, west positive) on the screen.
    CPoint OnScreen(float latitude, float longitude)
    {
        // Degrees are turned into map units by multiplying by 10000 and cutting off the rest,
        // latitude first, so 41.98 becomes 419800.
        ViewPoint at =
            MapToView(Shown(), locate->m_mapArea.Width(), locate->m_mapArea.Height(),
                      {static_cast<int32_t>(latitude * 10000), static_cast<int32_t>(longitude * 10000)});
        CPoint point(at.x, at.y);
        // Clicks and pixel reads work in screen coordinates.
        locate->ClientToScreen(&point);
        return point;
    }
    // What a full repaint of the view draws.
    std::shared_ptr<CallLog> RecordRepaint()
    {
        auto log = std::make_shared<CallLog>();
        // Only the paint run between attaching and detaching the recorder is logged. Invalidating
        // with erase and pumping lets the paint happen inside that window.
        EXPECT_TRUE(user::internal::AttachWindowRecorder(locate->m_hWnd, log));
        locate->Invalidate(TRUE);
        program.PumpUntilIdle();
        user::internal::AttachWindowRecorder(locate->m_hWnd, nullptr);
        return log;
    }
    static bool DrewText(const CallLog& log, const CString& text)
    {
        // Requiring ", text, " inside a TextOut line matches a whole text argument only. "Plains"
        // therefore does not match "Great Plains".
        std::string tail = ", " + std::string(static_cast<const char*>(text)) + ", ";
        for (const std::string& line : log.lines)
            if (line.rfind("TextOut(", 0) == 0 && line.find(tail) != std::string::npos)
                return true;
        return false;
    }

    CKAPComboBox* mapList = nullptr;
    const CPXVLMapCombo* map = nullptr;
};

// The screen opened, drawn again and left changes nothing of the project,
// so Exit asks nothing; a region chosen changes it.
TEST_F(LocateSite, OpeningTheScreenChangesNothingChoosingARegionDoes)
{
    EXPECT_FALSE(document->IsModified()) << "opened";
    locate->Invalidate(TRUE);
    program.PumpUntilIdle();
    EXPECT_FALSE(document->IsModified()) << "drawn again";
    frame->NavigateTo(0);
    program.PumpUntilIdle();
    EXPECT_FALSE(document->IsModified()) << "left";
    frame->NavigateTo(1);
    program.PumpUntilIdle();
    // Leaving the screen and coming back may give another view object, so the view and its list
    // are found again before Choose uses them.
    locate = dynamic_cast<CLocateScrn*>(frame->GetActiveView());
    ASSERT_NE(locate, nullptr);
    EXPECT_FALSE(document->IsModified()) << "opened again";
    mapList = dynamic_cast<CKAPComboBox*>(locate->GetDlgItem(MapListId));
    ASSERT_NE(mapList, nullptr);
    Choose("Midwest");
    EXPECT_TRUE(document->IsModified());
}

TEST_F(LocateSite, TheScreenShowsTheMapWithItsSitesAndShortRegionNames)
{
    Choose("North America");
    EXPECT_EQ(Chosen(), 0);
    EXPECT_EQ(Shown(), EqualPartOf("North America"));
    EXPECT_EQ(SkipLocateRebuild, 1) << "the map is current";
    EXPECT_TRUE(program.MessageBoxesShown().empty());

    // The picture lies where the map says: the Pacific, Kansas, the Gulf.
    EXPECT_EQ(program.PixelAt(OnScreen(30, 140).x, OnScreen(30, 140).y), Sea);
    EXPECT_EQ(program.PixelAt(OnScreen(39, 99).x, OnScreen(39, 99).y), Land);
    EXPECT_EQ(program.PixelAt(OnScreen(26, 90).x, OnScreen(26, 90).y), Sea);
    // The project's own site, among the installed files, is the red mark.
    CPoint site = OnScreen(document->m_fLatitude, document->m_fLongitude);
    EXPECT_EQ(program.PixelAt(site.x, site.y), RGB(255, 0, 0));

    auto log = RecordRepaint();
    // A measure of at least 256 is above ShortLabelZoomMeasure, so short labels are expected.
    EXPECT_GE(ZoomMeasure(Shown(), {1700000, 750000, 500000, 100000}), 256);
    for (int i = 0; i < map->m_items.GetSize(); ++i) {
        const CPXVLMapComboItem* region = map->m_items.GetAt(i);
        SCOPED_TRACE(static_cast<const char*>(region->m_strLongLabel));
        // Each region's short label must be drawn exactly when its show flag is set, and never
        // otherwise.
        EXPECT_EQ(DrewText(*log, region->m_strShortLabel), region->m_bShowLabel != 0);
    }
    EXPECT_FALSE(DrewText(*log, "United States"));
    // A mark for every site of the weather list, copied as it is.
    EXPECT_GE(log->Count("BitBlt"), static_cast<size_t>(PXGETWEATHERARRAY()->GetSize()));
}

TEST_F(LocateSite, ChoosingARegionStoresItsPartWithEqualScalesAndShowsFullNamesAndPinsCloseUp)
{
    Choose("North America");
    Choose("Midwest");
    EXPECT_EQ(Chosen(), RegionIndex("Midwest"));
    MapPart shown = Shown();
    EXPECT_EQ(shown, EqualPartOf("Midwest"));
    // One range is the region's own, the other keeps the region's centre.
    EXPECT_TRUE((shown.top == 490000 && shown.bottom == 360000) ||
                (shown.left == 970000 && shown.right == 800000));
    EXPECT_NEAR((shown.left + shown.right) / 2.0, 885000, 1);
    EXPECT_NEAR((shown.top + shown.bottom) / 2.0, 425000, 1);

    auto log = RecordRepaint();
    EXPECT_TRUE(DrewText(*log, "Midwest"));
    EXPECT_TRUE(DrewText(*log, "Great Plains")) << "full names closer up";
    // "Plains" standing alone would be a short label, and at this zoom short labels must not
    // appear.
    EXPECT_FALSE(DrewText(*log, "Plains"));

    // Closer still the sites are pins: each masked, then painted.
    Choose("New England");
    // A measure of 8 or less is where, by the pin table above, every kind gets a mask.
    EXPECT_LE(ZoomMeasure(Shown(), {1700000, 750000, 500000, 100000}), 8);
    log = RecordRepaint();
    size_t masked = 0, painted = 0;
    for (const std::string& line : log->lines) {
        bool blit = line.rfind("BitBlt(", 0) == 0;
        // 0x8800C6 is SRCAND, which punches the mask, and 0xEE0086 is SRCPAINT, which paints the
        // image into it. Equal counts mean every masked pin was also painted.
        masked += blit && line.ends_with(", 0x8800C6)");
        painted += blit && line.ends_with(", 0xEE0086)");
    }
    EXPECT_GT(masked, 0u);
    EXPECT_EQ(masked, painted);
}

TEST_F(LocateSite, TheLastRegionOfTheListCanBeChosenTheEntryAfterItKeepsZoomedParts)
{
    Choose("North America");
    Choose("Caribbean");
    EXPECT_EQ(Chosen(), RegionIndex("Caribbean"));
    MapPart shown = Shown();
    // West longitudes are positive, so left is the larger edge and bottom the smaller. The label
    // point at 17.5 degrees north and 73 degrees west must lie between them.
    EXPECT_TRUE(shown.bottom <= 175000 && 175000 <= shown.top && shown.right <= 730000 &&
                730000 <= shown.left)
        << "the region's label point is in view";
    // The entry after Caribbean is the one the list keeps for dragged zooms.
    EXPECT_EQ(RegionIndex("Caribbean"), mapList->GetCount() - 2);
}

TEST_F(LocateSite, ADraggedRectangleZoomsAndTheListShowsItsLastEntry)
{
    Choose("North America");
    MapPart before = Shown();
    CPoint origin(0, 0);
    locate->ClientToScreen(&origin);
    int width = locate->m_mapArea.Width(), height = locate->m_mapArea.Height();

    // Too short a drag changes nothing.
    program.MouseDown(origin.x + 100, origin.y + 50);
    // This drag moves 7 pixels across and 100 down. It falls under the 8-pixel minimum across, so
    // it must leave both the stored part and the dragging flag as they were.
    program.MouseMove(origin.x + 107, origin.y + 150);
    program.MouseUp(origin.x + 107, origin.y + 150);
    program.PumpUntilIdle();
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(locate->m_bDragging, 0);

    auto log = std::make_shared<CallLog>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(locate->m_hWnd, log));
    // The drag runs up and left, from the middle to the quarter point. The stored result must be
    // ZoomedMapPart on the earlier part, with its scales then made equal.
    program.MouseDown(origin.x + width / 2, origin.y + height / 2);
    program.MouseMove(origin.x + width / 4, origin.y + height / 4);
    program.MouseUp(origin.x + width / 4, origin.y + height / 4);
    program.PumpUntilIdle();
    user::internal::AttachWindowRecorder(locate->m_hWnd, nullptr);
    EXPECT_TRUE(log->Has("SetROP2(" + std::to_string(R2_NOT) + ")"))
        << "the rectangle inverts what it crosses";

    MapPart zoomed;
    ASSERT_TRUE(
        ZoomedMapPart(before, width, height, {width / 2, height / 2}, {width / 4, height / 4}, zoomed));
    EXPECT_EQ(Shown(), EqualizeMapScales(zoomed, width, height));
    // A dragged zoom selects the list's last entry and stores that index as the choice.
    int last = mapList->GetCount() - 1;
    EXPECT_EQ(mapList->GetCurSel(), last);
    EXPECT_EQ(Chosen(), last);
    EXPECT_EQ(SkipLocateRebuild, 1) << "drawn again";
}

TEST_F(LocateSite, ADoubleClickOpensTheWeatherDialogForHalfADegreeAroundItsPoint)
{
    Choose("Midwest");
    // A point near the Chicago area, in the Midwest view.
    CPoint site = OnScreen(41.98f, 87.9f);
    CPoint client = site;
    locate->ScreenToClient(&client);
    MapPoint clicked =
        ViewToMap(Shown(), locate->m_mapArea.Width(), locate->m_mapArea.Height(), {client.x, client.y});
    float latitude = clicked.vertical / 10000.0f, longitude = clicked.horizontal / 10000.0f;
    // Going to pixels and back loses up to a pixel's worth of units, so the recovered position is
    // only checked to within 0.1 degree.
    EXPECT_NEAR(latitude, 41.98, 0.1);
    EXPECT_NEAR(longitude, 87.9, 0.1);

    int seen = 0;
    // The dialog is modal. Posting Cancel ends it so that the pump can return, and seen counts how
    // many times it opened.
    program.WhenWindowAppears("Select Weather File", [&](HWND window) {
        auto* dialog = dynamic_cast<CWeatherDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(dialog, nullptr);
        ++seen;
        EXPECT_FLOAT_EQ(dialog->m_fLatitudeMinimum, latitude - 0.5f);
        EXPECT_FLOAT_EQ(dialog->m_fLatitudeMaximum, latitude + 0.5f);
        EXPECT_FLOAT_EQ(dialog->m_fLongitudeMinimum, longitude - 0.5f);
        EXPECT_FLOAT_EQ(dialog->m_fLongitudeMaximum, longitude + 0.5f);
        EXPECT_EQ(dialog->m_pParentWnd, locate);
        PostMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    // Two clicks at one point are expected to arrive as a double click.
    program.Click(site.x, site.y);
    program.Click(site.x, site.y);
    program.PumpUntilIdle();
    EXPECT_EQ(seen, 1);

    // In the data window below the map a double click does nothing.
    CPoint below(10, locate->m_mapArea.bottom + 2);
    locate->ClientToScreen(&below);
    program.Click(below.x, below.y);
    program.Click(below.x, below.y);
    program.PumpUntilIdle();
    // seen staying at 1 shows the double click below the map opened no second dialog.
    EXPECT_EQ(seen, 1);
}

TEST_F(LocateSite, AMissingOrUnreadableMapFileIsReportedOnceAfterThePaintAndChangesNothing)
{
    Choose("North America");
    CString map;
    GetIniString(map, "files", "map");
    // The destructor writes the saved map path back even when an ASSERT leaves the test early, so
    // later tests get the real map again.
    struct Restore {
        CString map;
        ~Restore() { (void)WriteIniString("files", "map", map); }
    } restore{map};
    struct Case {
        const char* path;
        const char* report;
    };
    const Case cases[] = {
        {"C:\\VELORA\\MAPS\\NOMAP.WMF", "File C:\\VELORA\\MAPS\\NOMAP.WMF not found."},
        {"C:\\VELORA\\VELORA.INI", "File C:\\VELORA\\VELORA.INI is not a map picture."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(WriteIniString("files", "map", c.path));
        // This part is written straight into the project without equal scales. Any storing by the
        // screen would therefore change it.
        int32_t left = 1000000, top = 500000, right = 800000, bottom = 400000;
        document->SetProjectData(&left, MapLeftSetting);
        document->SetProjectData(&top, MapTopSetting);
        document->SetProjectData(&right, MapRightSetting);
        document->SetProjectData(&bottom, MapBottomSetting);
        // The box is answered with OK when it appears. Three paints then check that it is shown
        // only once, and not on every paint.
        program.AnswerMessageBox(c.report, IDOK);
        for (int paint = 0; paint < 3; ++paint) {
            locate->Invalidate(TRUE);
            program.PumpUntilIdle();
        }
        size_t shown = 0;
        for (const auto& box : program.MessageBoxesShown())
            shown += box.text == c.report;
        EXPECT_EQ(shown, 1u);
        // The stored settings must still equal the values written above.
        EXPECT_EQ(Shown(), (MapPart{left, top, right, bottom})) << "nothing stored";
    }
}

} // namespace
