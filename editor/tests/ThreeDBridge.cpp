// The 3-D bridge on the sample project: the display flags it compares in the
// building view, and the colours it hands over once per run, black where
// VELORA.INI has none.
#include "apphost.h"
#include "vynnames.h"

#include "geometry/threedbridge.h"
#include "plan/plantree.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"

#include "harness/headless.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

class ThreeDBridge : public SampleHost {
protected:
    void TearDown() override
    {
        CurrentModuleState = 0;
        SampleHost::TearDown();
    }
    static int16_t Setting(int16_t id) { return *static_cast<int16_t*>(CurrentProjectSetting(id)); }
};

TEST_F(ThreeDBridge, TheFlagsDifferOnlyInTheBuildingViewAndOnlyWhenASettingChanged)
{
    CThreeDBridge bridge;
    for (int16_t id = 345; id <= 445; id += 10)
        ASSERT_EQ(Setting(id), 1) << id;
    CurrentModuleState = 5;
    bridge.Init();
    bridge.SetupFloorPlan(0, -1, -1, -1, 1, 1);
    for (int16_t flag : LastDisplayFlags)
        EXPECT_EQ(flag, 1) << "a plan shows every kind";
    CurrentModuleState = 4;
    EXPECT_EQ(bridge.FlagsChanged(), 0) << "every flag on, after a 3-D plan: no rebuild";

    const int16_t off = 0;
    ASSERT_TRUE(SetCurrentProjectSetting(&off, 385));
    EXPECT_EQ(bridge.FlagsChanged(), 1);
    CurrentModuleState = 5;
    EXPECT_EQ(bridge.FlagsChanged(), 0) << "only the building view compares";
    CurrentModuleState = 4;
    bridge.SetupScene(frame->GetActiveView());
    EXPECT_EQ(LastDisplayFlags[4], 0) << "roofs";
    EXPECT_EQ(bridge.FlagsChanged(), 0);
    bridge.Close();
}

// The colours of the building drawn in state 4 on white, the background
// left out.
std::map<COLORREF, int> BuildingColours(harness::HeadlessProgram& program, CView* view)
{
    HWND window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND{}, HMENU{},
                               HINSTANCE{}, nullptr);
    program.PumpUntilIdle();
    HDC hdc = GetDC(window);
    CDC* dc = CDC::FromHandle(hdc);
    const CRect area(0, 0, 300, 200);
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    dc->FillRect(&area, &white);
    CThreeDBridge bridge;
    ThreeDColorsLoaded = 0;
    bridge.Init();
    bridge.Reset();
    bridge.SetupScene(view);
    bridge.Draw(dc, area);
    std::map<COLORREF, int> colours;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const COLORREF pixel = GetPixel(hdc, x, y) & 0xFFFFFF;
            if (pixel != RGB(255, 255, 255))
                ++colours[pixel];
        }
    bridge.Close();
    ReleaseDC(window, hdc);
    DestroyWindow(window);
    return colours;
}

TEST_F(ThreeDBridge, WithoutTheColourSectionEverythingIsDrawnBlack)
{
    const int16_t black = BlackDiagramBackground;
    BlackDiagramBackground = 0;
    CurrentModuleState = 4;
    // Besides the building: the library's compass rose, light grey with red
    // letters.
    auto own = [](COLORREF c) { return c == RGB(192, 192, 192) || c == RGB(255, 0, 0); };
    auto shipped = BuildingColours(program, frame->GetActiveView());
    EXPECT_TRUE(std::any_of(shipped.begin(), shipped.end(), [&](const auto& entry) {
        return entry.first != RGB(0, 0, 0) && !own(entry.first);
    })) << "the shipped colours";

    CString ini;
    GetIniPath(ini);
    ASSERT_TRUE(WritePrivateProfileString("3DDisplaySettings", nullptr, nullptr, ini));
    auto colours = BuildingColours(program, frame->GetActiveView());
    EXPECT_EQ(ThreeDColorsLoaded, 1);
    EXPECT_GT(colours[RGB(0, 0, 0)], 100) << "the building is drawn";
    for (const auto& [colour, count] : colours)
        EXPECT_TRUE(colour == RGB(0, 0, 0) || own(colour)) << std::hex << colour << " " << std::dec << count;
    BlackDiagramBackground = black;
}

// The sample seen in its 3-D view at its stored distance, in a diagram of
// the size the view has on a 1024 x 768 screen: the building fills a good
// part of the view's width and lies whole within it.
TEST_F(ThreeDBridge, TheSampleFillsItsThreeDView)
{
    const int16_t black = BlackDiagramBackground;
    BlackDiagramBackground = 0;
    CurrentModuleState = 4;
    const int width = 1000, height = 480;
    HWND window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND{}, HMENU{},
                               HINSTANCE{}, nullptr);
    program.PumpUntilIdle();
    HDC hdc = GetDC(window);
    CDC* dc = CDC::FromHandle(hdc);
    const CRect area(0, 0, width, height);
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    dc->FillRect(&area, &white);
    CThreeDBridge bridge;
    bridge.Init();
    bridge.Reset();
    bridge.SetupScene(frame->GetActiveView());
    bridge.Draw(dc, area);
    // The building's pixels: neither the background nor the compass rose
    // (light grey with red letters) around it.
    CRect building(width, height, -1, -1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF pixel = GetPixel(hdc, x, y) & 0xFFFFFF;
            if (pixel == RGB(255, 255, 255) || pixel == RGB(192, 192, 192) || pixel == RGB(255, 0, 0))
                continue;
            building.left = std::min<int>(building.left, x);
            building.top = std::min<int>(building.top, y);
            building.right = std::max<int>(building.right, x + 1);
            building.bottom = std::max<int>(building.bottom, y + 1);
        }
    bridge.Close();
    ReleaseDC(window, hdc);
    DestroyWindow(window);
    BlackDiagramBackground = black;
    ASSERT_GT(building.Width(), 0) << "the building is drawn";
    EXPECT_GE(building.Width(), width * 2 / 5) << building.left << "-" << building.right;
    EXPECT_GE(building.Height(), height / 5) << building.top << "-" << building.bottom;
    EXPECT_GT(building.left, 0);
    EXPECT_GT(building.top, 0);
    EXPECT_LT(building.right, width);
    EXPECT_LT(building.bottom, height);
}

// The building's 3-D view left for the main menu and visited again: the
// same picture while nothing changed, and a change made to the model
// between two visits shown at the next, though nothing reset the scene.
TEST_F(ThreeDBridge, AVisitShowsTheModelAsItIsNowAndAgainTheSamePictureWhenNothingChanged)
{
    auto visit = [&] {
        std::vector<COLORREF> pixels;
        frame->NavigateTo(4);
        program.PumpUntilIdle();
        CView* view = frame->GetActiveView();
        EXPECT_EQ(CurrentModuleState, 4);
        if (!view)
            return pixels;
        CRect client;
        view->GetClientRect(&client);
        HDC hdc = GetDC(view->m_hWnd);
        for (int y = 0; y < client.bottom; y += 3)
            for (int x = 0; x < client.right; x += 3)
                pixels.push_back(GetPixel(hdc, x, y) & 0xFFFFFF);
        ReleaseDC(view->m_hWnd, hdc);
        frame->NavigateTo(0);
        program.PumpUntilIdle();
        return pixels;
    };
    const std::vector<COLORREF> first = visit();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(visit(), first);

    const LONG floor = VynCommandIndex("FLOOR");
    const LONG reference = GETVYNFIRSTREFERENCEINDEX(floor);
    float azimuth = 0;
    VYNRETRIEVEDATA(floor, VynKeywordIndex("FLOOR", "AZIMUTH"), &azimuth, reference, 0, -1, 0, -1, -1, -1, -1,
                    0, 2);
    azimuth += 30;
    ASSERT_EQ(VYNSETDATA(floor, VynKeywordIndex("FLOOR", "AZIMUTH"), &azimuth, reference, 0, 0, 1, -1, 0, 0,
                         0, 0, 0, 0, 0, 0, 0, 1, 1),
              5);
    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    EXPECT_NE(visit(), first) << "the building turned";
}

} // namespace
