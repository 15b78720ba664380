// The floor view's data window on a generated project of about 5,000
// components, run headless: the view made and painted (its controls built
// from the screen definition with their values), the view painted again,
// and the data window brought up to date after one value was edited (the
// edit refreshed alone, its status letters posted and drawn).
#include "generatedproject.h"
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "screens/moduleviews.h"
#include "screens/screenservices.h"

#include "harness/headless.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Passed to SaveGeneratedProject, which generates a building of about this many components for the
// project that every benchmark here opens.
constexpr int GeneratedComponents = 5000;
constexpr int16_t FloorViewState = 5;
constexpr UINT SpaceXEdit = 12034;

// The SPACE command's index from the vocabulary, or 0 when GETVYNINFO fails to find it.
LONG SpaceCommand()
{
    VynInfo info;
    info.commandName = "SPACE";
    return GETVYNINFO(&info, 0) ? info.command : 0;
}

harness::HeadlessProgram& Program()
{
    return BenchProgram();
}

// The editor started on the generated project, in its floor view.
struct Editor {
    std::unique_ptr<CVeloraApp> app;
    CMainFrame* frame = nullptr;

    // True only when the project was saved, the editor came up in the floor view, and the project
    // holds at least 200 spaces.
    bool Start()
    {
        if (!SaveGeneratedProject(Program().Drives().DriveC(), GeneratedComponents))
            return false;
        frame = StartEditorOnGeneratedProject(app, FloorViewState);
        return frame && View() && GETNUMVYNCOMMANDOCCURENCES(SpaceCommand()) >= 200;
    }
    // Null when the active view is not a floor view; frame must be set before this is called.
    CPanorixFormView* View() const { return dynamic_cast<CPanorixFormView*>(frame->GetActiveView()); }
};

Editor& TheEditor()
{
    // Started once on first use and never deleted, so all three benchmarks share one editor; a
    // failed start leaves frame null, which each benchmark checks before it skips.
    static Editor* editor = [] {
        auto* made = new Editor;
        if (!made->Start())
            made->frame = nullptr;
        return made;
    }();
    return *editor;
}

void BM_BuildAndPaintFloorView(benchmark::State& state)
{
    Editor& editor = TheEditor();
    if (!editor.frame) {
        state.SkipWithError("the generated project did not open");
        return;
    }
    for (auto _ : state) {
        // Each round builds the view again by navigating, then paints it and all its children
        // synchronously (RDW_UPDATENOW).
        editor.frame->NavigateTo(FloorViewState);
        CPanorixFormView* view = editor.View();
        ::RedrawWindow(view->m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}
BENCHMARK(BM_BuildAndPaintFloorView)->Unit(benchmark::kMillisecond);

void BM_RepaintFloorView(benchmark::State& state)
{
    Editor& editor = TheEditor();
    if (!editor.frame) {
        state.SkipWithError("the generated project did not open");
        return;
    }
    CPanorixFormView* view = editor.View();
    for (auto _ : state)
        ::RedrawWindow(view->m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
BENCHMARK(BM_RepaintFloorView)->Unit(benchmark::kMillisecond);

void BM_RefreshFloorViewAfterAnEdit(benchmark::State& state)
{
    Editor& editor = TheEditor();
    if (!editor.frame) {
        state.SkipWithError("the generated project did not open");
        return;
    }
    CPanorixFormView* view = editor.View();
    VynInfo info;
    info.commandName = "SPACE";
    info.keywordName = "X";
    if (!GETVYNINFO(&info, 0)) {
        state.SkipWithError("SPACE X is not in the vocabulary");
        return;
    }
    float value = 1.0f;
    for (auto _ : state) {
        // Alternating 1 and 2 makes every round store a value different from the one already held,
        // so each round is a real edit.
        value = value == 1.0f ? 2.0f : 1.0f;
        // Emptied first so the modification list holds only this round's edit.
        TESSARORESETMODSTRUCT();
        VYNSETDATA(info.command, info.keyword, &value, -1, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
        view->SendMessage(WM_DATACHANGED);
        // Pumped until idle so the refresh and the posted status redraw finish inside the timed
        // round.
        Program().PumpUntilIdle();
    }
    // Emptied so the last round's record does not outlive the benchmark.
    TESSARORESETMODSTRUCT();
    CString shown;
    if (CWnd* edit = view->GetDlgItem(SpaceXEdit))
        edit->GetWindowText(shown);
    // After an odd number of rounds value is 2.0, so the edit must read "2.00"; after an even
    // number it must read "1.00".
    if (shown != (value == 1.0f ? "1.00" : "2.00"))
        state.SkipWithError("the edit did not show the value stored");
}
BENCHMARK(BM_RefreshFloorViewAfterAnEdit)->Unit(benchmark::kMillisecond);

} // namespace
