// The building's geometry in the editor on the large model (largeproject.h),
// headless, at 100 and 1,000 spaces: the building's 3-D view (state 4) and
// the active floor's plan (state 5) reached by navigation and painted, and
// painted again; a space picked in the plan (the hit test at its middle) and
// in the 3-D view (a click, the components under it listed in the pop-up);
// and in the Polygon Data dialog, over the floor with its spaces, a move of
// the mouse with its button down on a vertex of the edited polygon and the
// diagram's repaint.
//
// Counters: "ms" (the mean round), "in_target" (within one frame, 16 ms),
// and on the large model "growth" over the small and "growth_in_target".
// Every benchmark runs on the small model first, then on the
// large one, so that the editor opens each project once.
#include "largeproject.h"

#include "PairedRounds.h"
#include "base/editorstate.h"
#include "geometry/bldgscrn.h"
#include "geometry/polydiag.h"
#include "geometry/polyshapedlg.h"
#include "plan/geometrysettings.h"
#include "tests/vynnames.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr double FrameMs = 16;
constexpr int16_t MainMenuState = 0, ThreeDState = 4, PlanState = 5;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Repaint(CWnd* window)
{
    ::RedrawWindow(window->m_hWnd, nullptr, HRGN{},
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The building view in `state`, gone there and settled; null when the
// editor is not there.
CBldgScrn* BuildingViewIn(CMainFrame* frame, int16_t state)
{
    frame->NavigateTo(static_cast<UINT>(state));
    BenchProgram().PumpUntilIdle();
    auto* view = dynamic_cast<CBldgScrn*>(frame->GetActiveView());
    return view && CurrentModuleState == state ? view : nullptr;
}

// The counters of a benchmark that took `seconds` over its rounds.
void Report(benchmark::State& state, const std::string& name, int spaces, double seconds)
{
    const double ms = seconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["in_target"] = ms <= FrameMs ? 1 : 0;
    largemodel::NoteGrowth(state, name, spaces, ms);
}

// Arguments: the view's state (4 or 5) and the spaces. From the main menu
// to the state: the view made, the scene or the plan built from the model,
// all painted (the pump ends when no window needs painting).
void BM_GoToBuildingView(benchmark::State& state)
{
    const auto target = static_cast<int16_t>(state.range(0));
    const int spaces = static_cast<int>(state.range(1));
    CMainFrame* frame = largemodel::EditorOnLargeProject(spaces);
    if (!frame)
        return state.SkipWithError("the large model did not open");
    double seconds = 0;
    for (auto _ : state) {
        frame->NavigateTo(MainMenuState);
        BenchProgram().PumpUntilIdle();
        const Clock::time_point start = Clock::now();
        frame->NavigateTo(static_cast<UINT>(target));
        BenchProgram().PumpUntilIdle();
        const double round = Seconds(start);
        seconds += round;
        state.SetIterationTime(round);
    }
    if (CurrentModuleState != target)
        return state.SkipWithError("navigation did not reach the view");
    Report(state, "go to " + std::to_string(target), spaces, seconds);
}

// On 1,000 spaces, paired: from the 3-D view to the main menu and back
// when nothing changed in between (the scene and the geometry walks kept),
// and when the model's change count moved in between (by a write that
// leaves the model as it was: everything built again, as at every visit
// when nothing was kept). "ratio" and "cpu_ratio" are the kept round trip's
// share of the other's time.
void BM_GoToThreeDViewKeptOrRebuilt(benchmark::State& state)
{
    const int spaces = static_cast<int>(state.range(0));
    CMainFrame* frame = largemodel::EditorOnLargeProject(spaces);
    if (!frame || !BuildingViewIn(frame, ThreeDState))
        return state.SkipWithError("the 3-D view did not show");
    const LONG space = GETVYNFIRSTREFERENCEINDEX(VynCommandIndex("SPACE"));
    auto roundTrip = [frame, space](bool change) {
        frame->NavigateTo(MainMenuState);
        BenchProgram().PumpUntilIdle();
        if (change)
            VYNREFERRORFLAGRESET(space, GETVYNREFERRORFLAG(space));
        frame->NavigateTo(ThreeDState);
        BenchProgram().PumpUntilIdle();
        return CurrentModuleState == ThreeDState;
    };
    PairedRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Round([&] { return roundTrip(false); }, [&] { return roundTrip(true); },
                          "navigation did not reach the view"))
            return;
}

// Arguments as above: the view drawn again, as when it is uncovered.
void BM_DrawBuildingView(benchmark::State& state)
{
    const auto target = static_cast<int16_t>(state.range(0));
    const int spaces = static_cast<int>(state.range(1));
    CMainFrame* frame = largemodel::EditorOnLargeProject(spaces);
    CBldgScrn* view = frame ? BuildingViewIn(frame, target) : nullptr;
    if (!view)
        return state.SkipWithError("the building view did not show");
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Repaint(view);
        const double round = Seconds(start);
        seconds += round;
        state.SetIterationTime(round);
    }
    Report(state, "draw " + std::to_string(target), spaces, seconds);
}

// The hit test of the plan at the middle of the floor's first space.
void BM_PickSpaceInPlan(benchmark::State& state)
{
    const int spaces = static_cast<int>(state.range(0));
    CMainFrame* frame = largemodel::EditorOnLargeProject(spaces);
    CBldgScrn* view = frame ? BuildingViewIn(frame, PlanState) : nullptr;
    if (!view || view->m_nSpaceRgns <= 0)
        return state.SkipWithError("the plan showed no space");
    RECT box;
    view->m_pSpaceRgns[0].GetRgnBox(&box);
    const CPoint middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    double seconds = 0;
    size_t hits = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        hits = view->PlanHitTest(middle).size();
        const double round = Seconds(start);
        seconds += round;
        state.SetIterationTime(round);
    }
    if (hits == 0)
        return state.SkipWithError("the hit test found nothing");
    state.counters["hits"] = static_cast<double>(hits);
    Report(state, "pick in plan", spaces, seconds);
}

// A click on the middle of the building in the 3-D view: the components
// under it found and listed in the view's pop-up list, which is closed
// again between rounds.
void BM_PickSpaceInThreeD(benchmark::State& state)
{
    const int spaces = static_cast<int>(state.range(0));
    CMainFrame* frame = largemodel::EditorOnLargeProject(spaces);
    CBldgScrn* view = frame ? BuildingViewIn(frame, ThreeDState) : nullptr;
    if (!view)
        return state.SkipWithError("the 3-D view did not show");
    CRect client;
    view->GetClientRect(&client);
    CPoint point(client.right / 2, client.bottom / 3);
    view->ClientToScreen(&point);
    double seconds = 0;
    bool listed = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        BenchProgram().Click(point.x, point.y);
        BenchProgram().PumpUntilIdle();
        const double round = Seconds(start);
        seconds += round;
        state.SetIterationTime(round);
        listed = listed && CBldgScrn::ElementList() != nullptr;
        CBldgScrn::CloseElementList();
        BenchProgram().PumpUntilIdle();
        // The next click is no double click.
        BenchProgram().AdvanceClock(2000);
    }
    if (!listed)
        return state.SkipWithError("the click found no component");
    Report(state, "pick in 3-D", spaces, seconds);
}

// A POLYGON of the first space's outline (10 by 8), made active with the
// first floor and space: what the Polygon Data dialog edits. Its reference,
// 0 when it could not be made.
LONG MakeEditedPolygon()
{
    const LONG polygon = VynCommandIndex("POLYGON");
    const LONG floor = GETVYNFIRSTREFERENCEINDEX(VynCommandIndex("FLOOR"));
    const LONG space = GETVYNFIRSTREFERENCEINDEX(VynCommandIndex("SPACE"));
    const LONG outline = polygon > 0 ? VYNCREATEOBJECT(polygon, 0, "Bench outline") : 0;
    if (outline <= 0)
        return 0;
    const float vertices[4][2] = {{0, 0}, {10, 0}, {10, 8}, {0, 8}};
    for (int v = 0; v < 4; ++v) {
        const std::string name = "V" + std::to_string(v + 1);
        const LONG keyword = VynKeywordIndex("POLYGON", name.c_str());
        for (SHORT element = 0; element < 2; ++element) {
            float value = vertices[v][element];
            if (VYNSETDATA(polygon, keyword, &value, outline, 0, 0, 1, element, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                           1) != 5)
                return 0;
        }
    }
    for (LONG reference : {floor, space, outline})
        SETACTIVEVYNREFERENCE(reference, 0, 1);
    return outline;
}

// In the dialog's Add/Delete Vertex mode over the first floor with its
// spaces: the mouse moved by a pixel with its button down on the edited
// polygon's second vertex (the readouts follow it) and the diagram drawn
// again.
void BM_DragPolygonVertex(benchmark::State& state)
{
    const int spaces = static_cast<int>(state.range(0));
    CMainFrame* frame = largemodel::EditorOnLargeProject(spaces);
    if (!frame || !BuildingViewIn(frame, PlanState))
        return state.SkipWithError("the plan did not show");
    const LONG outline = MakeEditedPolygon();
    if (!outline)
        return state.SkipWithError("the edited polygon was not made");
    *GeometryShortSetting(PolygonBackgroundSetting) = 1;
    *GeometryShortSetting(PolygonChildrenSetting) = 1;
    CPolyShapeDlg::LastMode = PolyModeAddDeleteVertex;
    CPolyShapeDlg::BackgroundReference = 0;
    auto* dialog = new CPolyShapeDlg(CKAPDlg::Modeless, 0, frame);
    dialog->ShowWindow(SW_SHOW);
    BenchProgram().PumpUntilIdle();
    CKAPPolyDiag* diagram = dialog->m_pDiagram;
    if (!diagram || diagram->m_edited.m_nVertexCount != 4 || diagram->ChildCount() == 0) {
        dialog->DestroyWindow();
        return state.SkipWithError("the dialog did not show the polygon over the floor");
    }
    const int16_t x = diagram->WorldToPixelX(diagram->m_edited.m_vertices[1].x);
    const int16_t y = diagram->WorldToPixelY(diagram->m_edited.m_vertices[1].y);
    double seconds = 0;
    int step = 0;
    for (auto _ : state) {
        const LPARAM at = MAKELPARAM(x + (step++ % 2), y);
        const Clock::time_point start = Clock::now();
        diagram->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at);
        Repaint(diagram);
        const double round = Seconds(start);
        seconds += round;
        state.SetIterationTime(round);
    }
    state.counters["children"] = diagram->ChildCount();
    dialog->DestroyWindow();
    BenchProgram().PumpUntilIdle();
    DELETEVYNCOMPONENT(VynCommandIndex("POLYGON"), outline);
    Report(state, "drag vertex", spaces, seconds);
}

// Each size in turn, every benchmark on it.
void Register(int spaces)
{
    for (int16_t view : {ThreeDState, PlanState}) {
        benchmark::RegisterBenchmark("BM_GoToBuildingView", BM_GoToBuildingView)
            ->Args({view, spaces})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_DrawBuildingView", BM_DrawBuildingView)
            ->Args({view, spaces})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    const std::pair<const char*, void (*)(benchmark::State&)> interactions[] = {
        {"BM_PickSpaceInPlan", BM_PickSpaceInPlan},
        {"BM_PickSpaceInThreeD", BM_PickSpaceInThreeD},
        {"BM_DragPolygonVertex", BM_DragPolygonVertex}};
    for (const auto& [name, function] : interactions)
        benchmark::RegisterBenchmark(name, function)
            ->Arg(spaces)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

const bool Registered = [] {
    Register(largemodel::SmallSpaces);
    Register(largemodel::LargeSpaces);
    benchmark::RegisterBenchmark("BM_GoToThreeDViewKeptOrRebuilt", BM_GoToThreeDViewKeptOrRebuilt)
        ->Arg(largemodel::LargeSpaces)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
