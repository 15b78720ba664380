// The plan fixture (a one-storey building: an office, a store and a void of
// zone types 1, 2 and 3) as the model, on a headless screen with the shared
// drawing objects, and a plan drawing whose document is a new project's.
#pragma once

#include "app/veloradoc.h"
#include "base/drawing.h"
#include "geometry/floorplan.h"
#include "plan/floorplanindex.h"
#include "plan/planpointpool.h"
#include "plan/plantree.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"
#include "tests/vynnames.h"

#include "harness/headless.h"
#include "harness/messageboxes.h"
#include "harness/treepaths.h"
#include "qenvyn/qenvyn.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A plan drawing on a document the test holds.
class TestPlan : public CPlanDrawing {
public:
    CDocument* document = nullptr;

protected:
    CDocument* PlanDocument() const override { return document; }
};

// The fixtures' folder under the source tree is mapped to T:.
inline harness::ScreenOptions PlanScreen(const char* fixtures = "/editor/tests/projects/PLANBLDG")
{
    harness::ScreenOptions options;
    options.width = 800;
    options.height = 600;
    options.fixtures = std::string(harness::SourceTree()) + fixtures;
    return options;
}

class PlanModel : public ::testing::Test {
protected:
    PlanModel() : program(PlanScreen()) {}
    // Another project: its folder under the source tree and its input file.
    PlanModel(const char* fixtures, const char* input) : program(PlanScreen(fixtures)), m_input(input) {}

    void SetUp() override
    {
        ASSERT_TRUE(AfxStartModules());
        ASSERT_EQ(LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr), 1);
        ASSERT_EQ(TESSAROINITIALIZE(), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
        ASSERT_EQ(LoadFloorKeywordIndices(nullptr), 1);
        LoadModel();
        window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, HWND{}, HMENU{},
                              HINSTANCE{}, nullptr);
        program.PumpUntilIdle();
        InitSharedGdiObjects(CWnd::FromHandle(window));
        hdc = GetDC(window);
        dc = CDC::FromHandle(hdc);
        plan.document = &doc;
        // The plan area right of a panel, as the view lays it out on this
        // screen.
        plan.m_planArea.SetRect(200, 20, 620, 380);
        plan.m_threeDPlanArea.SetRect(150, 5, 635, 395);
        plan.m_nSeparatorX = 180;
        plan.m_nSeparatorY = 390;
    }
    void TearDown() override
    {
        plan.FreePlanRegions();
        ResetGeometryPool();
        ReleaseDC(window, hdc);
        DeleteSharedGdiObjects();
        DestroyWindow(window);
        CurrentModuleState = 0;
        AfxStopModules();
    }

    // The fixture read from T: with its geometry and component tree.
    void LoadModel()
    {
        ASSERT_EQ(TESSAROINITFILEDIRINFO("T:\\", "C:\\VELORA\\QENZ\\", m_input), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 0, 0, 0), 0);
        std::vector<LONG> tree = {0};
        for (const char* command :
             {"FLOOR", "SPACE", "EXTERIOR-WALL", "INTERIOR-WALL", "UNDERGROUND-WALL", "WINDOW", "DOOR"})
            tree.push_back(VynCommandIndex(command));
        tree[0] = static_cast<LONG>(tree.size() - 1);
        INITVYNTREECOMMANDS(tree.data());
        LONG changes = 0;
        CREATEVYNTREE(&changes);
        TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    }

    void SetShort(int16_t id, int16_t value) { doc.SetProjectData(&value, id); }

    static LONG Ref(const char* command, const char* name) { return ComponentNamed(command, name); }

    // Paints the window's client area in one colour.
    void Clear(COLORREF colour)
    {
        CBrush brush;
        brush.CreateSolidBrush(colour);
        CRect all(0, 0, 640, 400);
        dc->FillRect(&all, &brush);
    }

    harness::HeadlessProgram program;
    const char* m_input = "PLANBLDG.INP";
    CVeloraDoc doc;
    TestPlan plan;
    HWND window{};
    HDC hdc{};
    CDC* dc = nullptr;
};
