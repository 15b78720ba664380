// What a person touches in the editor, on the large model of 1,000 spaces
// and on its tenth (largeproject.h), run headless; each interaction timed from the
// input to the window painted:
// - the densest screen dialog of the installation (the one whose definition
//   holds the most records) reached by navigation and painted;
// - a value typed into the floor's Floor-to-Ceiling Height edit and
//   committed, with the height expressions of the floor's spaces that read
//   it evaluated again and the screen brought up to date;
// - the Building Spreadsheet filled with every space by its table box, and
//   scrolled one page;
// - the Tree List opened by its button, the tree of every component of the
//   building built, and one floor's node opened.
// Each benchmark gives its mean milliseconds (`ms`), the processor time of
// the same (`cpu_ms`) and whether it is within one frame (`in_target`); on
// the large model also how much the processor time grew from the small one
// (`growth`, `growth_in_target`). Every size
// of an interaction runs after all of the smaller size, so that the
// project is opened once per size.
#include "base/editorstate.h"
#include "base/messages.h"
#include "largeproject.h"
#include "screens/kapspread.h"
#include "screens/treectrl.h"
#include "tests/vynnames.h"

#include "panorix/panorix.h"
#include "panorix/pxwindows.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"
#include "tree/tree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using largemodel::LargeSpaces;
using largemodel::SmallSpaces;
constexpr double FrameMs = 16.0;

constexpr int16_t BuildingSpreadsheetState = 3;
constexpr int16_t SpaceState = 5;
constexpr int16_t FloorState = 6;
constexpr UINT TableComboId = 11511;
constexpr UINT FloorSpaceHeightEdit = 12050;
constexpr UINT TreeListButton = 31500;

using Clock = std::chrono::steady_clock;

// The wall time and the process's processor time since it was made: the
// machine may be shared, so the processor time is given beside the wall
// time, and the growth is taken from it.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = ProcessSeconds();

    static double ProcessSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    struct Lap {
        double wall = 0, cpu = 0;
    };
    Lap Read() const
    {
        return {std::chrono::duration<double>(Clock::now() - wall).count(), ProcessSeconds() - cpu};
    }
};

// The seconds the iterations of the running benchmark took.
Stopwatch::Lap Timed;

void Record(benchmark::State& state, Stopwatch::Lap lap)
{
    Timed.wall += lap.wall;
    Timed.cpu += lap.cpu;
    state.SetIterationTime(lap.wall);
}

harness::HeadlessProgram& Program()
{
    return BenchProgram();
}

// --- The densest screen dialog ------------------------------------------------

int RecordsOf(const CPXCase& screenCase)
{
    int records = screenCase.m_controls.GetSize() + screenCase.m_labels.GetSize() +
                  screenCase.m_lines.GetSize() + screenCase.m_rects.GetSize();
    for (int i = 0; i < screenCase.m_subCases.GetSize(); ++i)
        records += RecordsOf(*screenCase.m_subCases.GetAt(i));
    return records;
}

// The screen dialog (2500-2999) or tab page (3000-3999) whose definition
// holds the most records; the first of those with as many.
struct ScreenDialog {
    int16_t id = 0;
    int records = 0;
};

ScreenDialog DensestScreenDialog()
{
    ScreenDialog densest;
    auto consider = [&](int16_t id, const CPXCase& content) {
        if (int records = RecordsOf(content); records > densest.records)
            densest = {id, records};
    };
    for (int16_t id = 2500; id <= 2999; ++id)
        if (CPXDlgWin* dialog = PXGETDLGWINDOW(id); dialog && dialog->m_nID == id)
            consider(id, dialog->m_rootCase);
    for (int16_t id = 3000; id <= 3999; ++id)
        if (CPXTabDlgPage* page = PXGETTABDLGPAGE(id); page && page->m_nID == id)
            consider(id, page->m_rootCase);
    return densest;
}

// From the main menu to the dialog, painted; the dialog is then cancelled
// (not timed).
void NavigateToTheDensestDialog(benchmark::State& state, CMainFrame* frame)
{
    static const ScreenDialog densest = DensestScreenDialog();
    if (densest.id == 0) {
        state.SkipWithError("no screen dialog is defined");
        return;
    }
    state.SetLabel("screen " + std::to_string(densest.id) + ", " + std::to_string(densest.records) +
                   " records");
    frame->NavigateTo(0);
    Program().PumpUntilIdle();
    bool shown = true;
    int controls = 0;
    for (auto _ : state) {
        std::optional<Stopwatch::Lap> lap;
        Stopwatch watch;
        HWND dialog{};
        // The dialog, modal or not, is painted by the time its loop or the
        // program's goes idle.
        Program().WhenIdle([&] {
            dialog = ::GetActiveWindow();
            lap = watch.Read();
            if (!dialog || dialog == frame->m_hWnd || !::IsWindowVisible(dialog))
                return;
            controls = 0;
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                ++controls;
            ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        watch = Stopwatch();
        frame->NavigateTo(static_cast<UINT>(densest.id));
        Program().PumpUntilIdle();
        if (dialog && ::IsWindow(dialog) && dialog != frame->m_hWnd)
            ::DestroyWindow(dialog);
        Program().PumpUntilIdle();
        shown = shown && lap && dialog && dialog != frame->m_hWnd && controls > 0;
        Record(state, lap.value_or(Stopwatch::Lap{}));
    }
    state.counters["controls"] = controls;
    if (!shown)
        state.SkipWithError("the dialog did not appear with its controls");
}

// --- A committed edit that expressions read ---------------------------------------

constexpr int SpacesPerFloor = 20;

std::string FirstFloorSpace(int n)
{
    return "Floor1 space" + std::to_string(n);
}

// The floor view on the first floor, the height of each of its spaces an
// expression that reads the floor's Floor-to-Ceiling Height (as the
// spaces of the other floors read the Storey parameter); its edit, null
// when a step failed.
CWnd* PrepareTheFloorHeightEdit(CMainFrame* frame)
{
    const LONG space = VynCommandIndex("SPACE");
    const LONG height = VynKeywordIndex("SPACE", "HEIGHT");
    const LONG first = ComponentNamed("FLOOR", "Floor1");
    if (first <= 0 || height <= 0)
        return nullptr;
    const std::string expression =
        "{key(" + std::to_string(VynKeywordIndex("FLOOR", "SPACE-HEIGHT")) + ", \"Floor1\") - 0.25}";
    for (int n = 1; n <= SpacesPerFloor; ++n)
        if (VYNSETDATA(space, height, const_cast<char*>(expression.c_str()),
                       ComponentNamed("SPACE", FirstFloorSpace(n).c_str()), 0, 0, 0, -1, 0, 6, 0, 0, 0,
                       static_cast<SHORT>(expression.size()), 0, 0, 0, 1, 1) != 6)
            return nullptr;
    TESSAROINSTALLVALUES(1);
    TESSARORESETMODSTRUCT();
    SETACTIVEVYNREFERENCE(first, 0, 1);
    frame->NavigateTo(FloorState);
    Program().PumpUntilIdle();
    CView* view = frame->GetActiveView();
    return view ? view->GetDlgItem(FloorSpaceHeightEdit) : nullptr;
}

// The height typed over the old one, then Enter, which commits it: the
// spaces' expressions evaluated, the views told, the screen painted.
void CommitAValueExpressionsRead(benchmark::State& state, CMainFrame* frame)
{
    CWnd* edit = PrepareTheFloorHeightEdit(frame);
    if (!edit) {
        state.SkipWithError("the floor's height edit is not there");
        return;
    }
    const HWND editWindow = edit->m_hWnd;
    const char* values[] = {"3.5", "3"};
    int next = 0;
    for (auto _ : state) {
        if (!::IsWindow(editWindow)) {
            state.SkipWithError("the edit went");
            return;
        }
        // Each edit with a modification list of its own: the list keeps
        // the records of every edit until it is emptied.
        TESSARORESETMODSTRUCT();
        ::SetFocus(editWindow);
        ::SendMessage(editWindow, EM_SETSEL, 0, MAKELPARAM(0, -1));
        Program().PumpUntilIdle();
        Stopwatch watch;
        Program().TypeText(values[next]);
        Program().Key(VK_RETURN);
        Program().PumpUntilIdle();
        Record(state, watch.Read());
        next = 1 - next;
    }
    TESSARORESETMODSTRUCT();
    // The floor's last space follows the value typed last.
    float typed = next == 1 ? 3.5f : 3.0f, height = 0;
    VYNRETRIEVEDATA(VynCommandIndex("SPACE"), VynKeywordIndex("SPACE", "HEIGHT"), &height,
                    ComponentNamed("SPACE", FirstFloorSpace(SpacesPerFloor).c_str()), 0, -1, 0, -1, -1, -1,
                    -1, 0, 2);
    if (height != typed - 0.25f)
        state.SkipWithError("the spaces' heights did not follow the floor");
}

// --- The Building Spreadsheet -------------------------------------------------------

CKAPSpread* BuildingGrid()
{
    return dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(Program().FindByClass(spread::ClassName)));
}

// The table box set to a table and stored, as a choice in it does.
bool ShowTable(CMainFrame* frame, const char* table)
{
    CView* view = frame->GetActiveView();
    auto* combo = view ? static_cast<CComboBox*>(view->GetDlgItem(TableComboId)) : nullptr;
    if (!combo)
        return false;
    combo->SetCurSel(combo->FindStringExact(-1, table));
    combo->SendMessage(WM_STOREVALUE);
    Program().PumpUntilIdle();
    return true;
}

void FillTheSpreadsheetWithEverySpace(benchmark::State& state, CMainFrame* frame)
{
    frame->NavigateTo(BuildingSpreadsheetState);
    Program().PumpUntilIdle();
    for (auto _ : state) {
        if (!ShowTable(frame, "Floors")) {
            state.SkipWithError("the spreadsheet's table box is not there");
            return;
        }
        Stopwatch watch;
        ShowTable(frame, "Spaces");
        Record(state, watch.Read());
    }
    CKAPSpread* grid = BuildingGrid();
    if (!grid || static_cast<LONG>(grid->m_listReferences.size()) !=
                     GETNUMVYNCOMMANDOCCURENCES(VynCommandIndex("SPACE")))
        state.SkipWithError("the grid does not list every space");
}

// One page down, painted; every other iteration one page back up.
void ScrollTheSpreadsheetOnePage(benchmark::State& state, CMainFrame* frame)
{
    frame->NavigateTo(BuildingSpreadsheetState);
    Program().PumpUntilIdle();
    CKAPSpread* grid = ShowTable(frame, "Spaces") ? BuildingGrid() : nullptr;
    if (!grid) {
        state.SkipWithError("the spreadsheet did not show the spaces");
        return;
    }
    bool down = true;
    for (auto _ : state) {
        Stopwatch watch;
        grid->SendMessage(WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
        Program().PumpUntilIdle();
        grid->UpdateWindow();
        Record(state, watch.Read());
        down = !down;
    }
}

// --- The Tree List --------------------------------------------------------------------

CComponentTreeCtrl* OpenTreeList(CMainFrame* frame)
{
    if (!frame->ScreenButtonCommand(TreeListButton))
        return nullptr;
    Program().PumpUntilIdle();
    CView* view = frame->GetActiveView();
    HWND window = view ? Program().FindByClass(tree::ClassName, view->m_hWnd) : HWND{};
    return window ? dynamic_cast<CComponentTreeCtrl*>(CWnd::FromHandlePermanent(window)) : nullptr;
}

void CloseTreeList(CComponentTreeCtrl* tree)
{
    if (tree && ::IsWindow(tree->m_hWnd))
        tree->DestroyWindow();
    Program().PumpUntilIdle();
}

// The spaces' module, its active space one of the last floor.
bool ShowTheSpaces(CMainFrame* frame, int spaces)
{
    std::string name = "Floor" + std::to_string(spaces / 20) + " space10";
    LONG space = ComponentNamed("SPACE", name.c_str());
    if (space <= 0 || !SETACTIVEVYNREFERENCE(space, 0, 1))
        return false;
    frame->NavigateTo(SpaceState);
    Program().PumpUntilIdle();
    return CurrentModuleState == SpaceState;
}

// The button pressed: the window made over the view, the floors listed
// with the way to the active space open, painted.
void OpenTheTreeList(benchmark::State& state, CMainFrame* frame, int spaces)
{
    if (!ShowTheSpaces(frame, spaces)) {
        state.SkipWithError("the spaces' module did not show");
        return;
    }
    for (auto _ : state) {
        Stopwatch watch;
        CComponentTreeCtrl* tree = OpenTreeList(frame);
        Record(state, watch.Read());
        if (!tree) {
            state.SkipWithError("the Tree List did not open");
            return;
        }
        CloseTreeList(tree);
    }
}

// The nodes of every component of the building, built into the open Tree
// List, painted.
void BuildTheTreeOfEveryComponent(benchmark::State& state, CMainFrame* frame, int spaces)
{
    if (!ShowTheSpaces(frame, spaces)) {
        state.SkipWithError("the spaces' module did not show");
        return;
    }
    CComponentTreeCtrl* tree = OpenTreeList(frame);
    if (!tree) {
        state.SkipWithError("the Tree List did not open");
        return;
    }
    const LONG active = GETACTIVEVYNREFERENCE(VynCommandIndex("SPACE"));
    for (auto _ : state) {
        Stopwatch watch;
        tree->CreateNodes(active, 0);
        tree->UpdateWindow();
        Record(state, watch.Read());
    }
    // Floors, spaces, walls and windows.
    const int components = spaces / 20 * largemodel::ComponentsPerFloor;
    if (tree->GetNodeCount() != components)
        state.SkipWithError(("the tree does not hold every component (" +
                             std::to_string(tree->GetNodeCount()) + " of " + std::to_string(components) + ")")
                                .c_str());
    CloseTreeList(tree);
}

// A floor's node (the first floor's; the active space is on the last)
// closed, then opened by the right arrow key and painted; closed again
// untimed.
void ExpandOneNode(benchmark::State& state, CMainFrame* frame, int spaces)
{
    if (!ShowTheSpaces(frame, spaces)) {
        state.SkipWithError("the spaces' module did not show");
        return;
    }
    CComponentTreeCtrl* tree = OpenTreeList(frame);
    CNodeCtrl::NodeHandle floor = tree ? tree->GetNodeOfNumber(0) : CNodeCtrl::NodeHandle{};
    if (!floor) {
        state.SkipWithError("the Tree List did not show the first floor");
        return;
    }
    auto press = [&](UINT key) {
        tree->ClearCurrent(0);
        tree->MakeCurrent(floor, 1);
        tree->SendMessage(WM_KEYDOWN, key, 0);
        tree->UpdateWindow();
    };
    bool opened = true;
    for (auto _ : state) {
        press(VK_LEFT);
        opened = opened && !tree->GetFirstChild(floor);
        Program().PumpUntilIdle();
        Stopwatch watch;
        press(VK_RIGHT);
        Record(state, watch.Read());
        opened = opened && tree->GetFirstChild(floor);
    }
    if (!opened)
        state.SkipWithError("the floor's node did not close and open");
    CloseTreeList(tree);
}

// --- Registration -----------------------------------------------------------------------

struct Interaction {
    const char* name;
    std::function<void(benchmark::State&, CMainFrame*, int)> run;
};

const Interaction Interactions[] = {
    {"NavigateToTheDensestDialog", [](auto& s, auto* f, int) { NavigateToTheDensestDialog(s, f); }},
    {"CommitAValueExpressionsRead", [](auto& s, auto* f, int) { CommitAValueExpressionsRead(s, f); }},
    {"FillTheSpreadsheetWithEverySpace",
     [](auto& s, auto* f, int) { FillTheSpreadsheetWithEverySpace(s, f); }},
    {"ScrollTheSpreadsheetOnePage", [](auto& s, auto* f, int) { ScrollTheSpreadsheetOnePage(s, f); }},
    {"OpenTheTreeList", OpenTheTreeList},
    {"BuildTheTreeOfEveryComponent", BuildTheTreeOfEveryComponent},
    {"ExpandOneNode", ExpandOneNode},
};

void Measure(benchmark::State& state, const Interaction& interaction, int spaces)
{
    CMainFrame* frame = largemodel::EditorOnLargeProject(spaces);
    if (!frame) {
        state.SkipWithError("the generated project did not open");
        return;
    }
    Timed = {};
    interaction.run(state, frame, spaces);
    if (state.iterations() == 0 || state.error_occurred())
        return;
    const auto iterations = static_cast<double>(state.iterations());
    const double ms = Timed.wall * 1000.0 / iterations, cpuMs = Timed.cpu * 1000.0 / iterations;
    state.counters["ms"] = ms;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["in_target"] = ms <= FrameMs ? 1 : 0;
    largemodel::NoteGrowth(state, interaction.name, spaces, cpuMs);
}

int Registered = [] {
    for (int spaces : {SmallSpaces, LargeSpaces})
        for (const Interaction& interaction : Interactions)
            benchmark::RegisterBenchmark(
                (std::string("BM_") + interaction.name + "/" + std::to_string(spaces)).c_str(),
                [&interaction, spaces](benchmark::State& state) { Measure(state, interaction, spaces); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace
