// The floor plan of one generated floor of 1,000 spaces (a grid of 40 by 25
// rooms of 5 by 4 metres), each with four walls: exterior walls on the
// building's edge, each with a window, interior walls inside. Timed: the
// plan tree loaded from the model, the plan drawn with its hit regions, and
// one hit test. Each is paired with a floor: the spaces' geometry blocks
// copied, the plan area filled, the regions' boxes tested.
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "geometry/floorplan.h"
#include "plan/floorplanindex.h"
#include "plan/planpointpool.h"
#include "plan/plantree.h"
#include "screens/frameservices.h"

#include "PairedRounds.h"
#include "harness/headless.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int Columns = 40, Rows = 25;
constexpr float RoomWidth = 5, RoomDepth = 4;

std::string GeneratedFloor()
{
    std::string text = "$UNITS METRIC\r\n\"Plan floor\" = FLOOR\r\n   WIDTH = 200\r\n   DEPTH = 100\r\n"
                       "   FLOOR-HEIGHT = 3.5\r\n   SPACE-HEIGHT = 3\r\n   ..\r\n";
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const std::string name = "R" + std::to_string(row) + "C" + std::to_string(column);
            const float x = column * RoomWidth, y = row * RoomDepth;
            text += "\"" + name + " plan\" = POLYGON\r\n";
            text += "   V1 = ( " + std::to_string(x) + ", " + std::to_string(y) + " )\r\n";
            text += "   V2 = ( " + std::to_string(x + RoomWidth) + ", " + std::to_string(y) + " )\r\n";
            text += "   V3 = ( " + std::to_string(x + RoomWidth) + ", " + std::to_string(y + RoomDepth) + " )\r\n";
            text += "   V4 = ( " + std::to_string(x) + ", " + std::to_string(y + RoomDepth) + " )\r\n   ..\r\n";
        }
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const std::string name = "R" + std::to_string(row) + "C" + std::to_string(column);
            text += "\"" + name + "\" = SPACE\r\n   POLYGON = \"" + name + " plan\"\r\n   HEIGHT = 3\r\n   ..\r\n";
            // Edges V1 (south), V2 (east), V3 (north), V4 (west).
            const bool outside[4] = {row == 0, column == Columns - 1, row == Rows - 1, column == 0};
            for (int edge = 0; edge < 4; ++edge) {
                const std::string wall = name + " W" + std::to_string(edge + 1);
                text += "\"" + wall + "\" = " + (outside[edge] ? "EXTERIOR-WALL" : "INTERIOR-WALL") +
                        "\r\n   LOCATION = SPACE-V" + std::to_string(edge + 1) + "\r\n   ..\r\n";
                if (outside[edge])
                    text += "\"" + wall + " window\" = WINDOW\r\n   X = 1\r\n   Y = 1\r\n   WIDTH = 2\r\n"
                            "   HEIGHT = 1.5\r\n   ..\r\n";
            }
        }
    return text;
}

class Plan : public CPlanDrawing {
public:
    CDocument* document = nullptr;

protected:
    CDocument* PlanDocument() const override { return document; }
};

LONG CommandIndex(const char* name)
{
    VynInfo info;
    info.commandName = name;
    return GETVYNINFO(&info, 0) ? info.command : 0;
}

// The generated floor as the model, a window to draw on and a plan drawing
// laid out as the building view lays it out on an 800 x 600 screen.
struct Setup {
    harness::HeadlessProgram* program = nullptr;
    CVeloraDoc* document = nullptr;
    Plan plan;
    HWND window{};
    CDC* dc = nullptr;
    LONG floor = 0;
    bool ready = false;

    Setup()
    {
        AfxStartModules();
        harness::ScreenOptions screen;
        screen.width = 800;
        screen.height = 600;
        program = new harness::HeadlessProgram(screen);
        if (LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr) != 1 ||
            TESSAROINITIALIZE() != 1 || READQENVYNINPUTFILE(0, 1, 0, 0) != 0 || !LoadFloorKeywordIndices(nullptr))
            return;
        const std::string directory = program->Drives().DriveC() + "/BENCH";
        mkdir(directory.c_str(), 0755);
        harness::WriteHostFile(directory + "/PLAN.INP", GeneratedFloor());
        TESSAROINITFILEDIRINFO("C:\\BENCH\\", "C:\\VELORA\\QENZ\\", "PLAN.INP");
        if (READQENVYNINPUTFILE(0, 0, 0, 0) != 0)
            return;
        static std::vector<LONG> tree;
        for (const char* command : {"FLOOR", "SPACE", "EXTERIOR-WALL", "INTERIOR-WALL", "WINDOW"})
            tree.push_back(CommandIndex(command));
        tree.insert(tree.begin(), static_cast<LONG>(tree.size()));
        INITVYNTREECOMMANDS(tree.data());
        LONG changes = 0;
        CREATEVYNTREE(&changes);
        TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0);
        if (VYNRECALCGEOMETRY() != 0)
            return;
        floor = GETACTIVEVYNREFERENCE(CommandIndex("FLOOR"));
        window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 560, HWND{}, HMENU{}, HINSTANCE{},
                              nullptr);
        program->PumpUntilIdle();
        InitSharedGdiObjects(CWnd::FromHandle(window));
        dc = CDC::FromHandle(GetDC(window));
        document = new CVeloraDoc;
        plan.document = document;
        plan.m_planArea.SetRect(200, 20, 780, 520);
        plan.m_dFactorX = plan.m_dFactorY = 1.0;
        plan.m_nSeparatorX = 180;
        plan.m_nSeparatorY = 530;
        CurrentModuleState = 5;
        LoadPlanTree(floor, PlanZoneFilter{});
        ready = CurrentPlanFloor && PlanSpaceTotal == Columns * Rows && PlanWallTotal == 4 * Columns * Rows;
    }
};

Setup& TheSetup()
{
    static Setup* setup = new Setup; // lives as long as the benchmark
    return *setup;
}

void BM_PlanTreeLoad(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.ready) {
        state.SkipWithError("the generated floor did not load");
        return;
    }
    PairedRounds rounds(state);
    std::vector<float> copied;
    for (auto _ : state)
        if (!rounds.Round(
                [&] {
                    LoadPlanTree(setup.floor, PlanZoneFilter{});
                    return PlanSpaceTotal == Columns * Rows;
                },
                [&] {
                    // The spaces' outlines copied as they come.
                    copied.clear();
                    for (SHORT s = 0; s < CurrentPlanFloor->spaceCount; ++s) {
                        const auto* block = static_cast<const std::byte*>(
                            TESSARO_GETGEOMETRYBYREFIDX(1, CurrentPlanFloor->spaces[s].reference - 1, 0));
                        int32_t n = 0;
                        std::memcpy(&n, block, 4);
                        const size_t at = copied.size();
                        copied.resize(at + 3 * static_cast<size_t>(n));
                        std::memcpy(copied.data() + at, block + 4, 12 * static_cast<size_t>(n));
                    }
                    return !copied.empty();
                },
                "loading failed"))
            break;
    state.counters["walls"] = PlanWallTotal;
    state.counters["openings"] = PlanOpeningTotal;
}
BENCHMARK(BM_PlanTreeLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlanDraw(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.ready) {
        state.SkipWithError("the generated floor did not load");
        return;
    }
    PairedRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Round(
                [&] {
                    setup.plan.DrawFloorPlan(setup.dc, CRect(0, 0, 800, 560));
                    return setup.plan.m_nWallRgns == 4 * Columns * Rows;
                },
                [&] {
                    setup.dc->FillRect(&setup.plan.m_planArea, &SharedDrawing->whiteBrush);
                    return true;
                },
                "drawing failed"))
            break;
}
BENCHMARK(BM_PlanDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlanHitTest(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.ready) {
        state.SkipWithError("the generated floor did not load");
        return;
    }
    setup.plan.DrawFloorPlan(setup.dc, CRect(0, 0, 800, 560));
    // A point on the building's middle.
    const CPoint point = setup.plan.m_planArea.CenterPoint();
    std::vector<RECT> boxes;
    auto addBoxes = [&](const CKAPRgn* array, int16_t count) {
        for (int16_t i = 0; i < count; ++i) {
            RECT box;
            array[i].GetRgnBox(&box);
            boxes.push_back(box);
        }
    };
    addBoxes(setup.plan.m_pOpeningRgns, setup.plan.m_nOpeningRgns);
    addBoxes(setup.plan.m_pWallRgns, setup.plan.m_nWallRgns);
    addBoxes(setup.plan.m_pSpaceRgns, setup.plan.m_nSpaceRgns);
    PairedRounds rounds(state);
    size_t hits = 0;
    for (auto _ : state)
        if (!rounds.Round(
                [&] {
                    hits = setup.plan.PlanHitTest(point).size();
                    return hits > 0;
                },
                [&] {
                    int inside = 0;
                    for (const RECT& box : boxes)
                        inside += PtInRect(&box, point) ? 1 : 0;
                    benchmark::DoNotOptimize(inside);
                    return true;
                },
                "the hit test found nothing"))
            break;
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_PlanHitTest)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
