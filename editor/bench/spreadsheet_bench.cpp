// The building spreadsheet's SPACE configuration on a generated project of
// 2,000 spaces (100 floors of 20), run headless: the grid loaded after a
// switch of configuration, and loaded again after one value was edited.
#include "generatedproject.h"
#include "screens/kapspread.h"

#include "keyvant/keyvant.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Floors times SpacesPerFloor gives the 2,000 spaces (100 × 20) that Start expects the project to
// hold and that BM_LoadSpaceSpreadsheet expects the grid to list afterwards.
constexpr int Floors = 100;
constexpr int SpacesPerFloor = 20;
constexpr int16_t BuildingSpreadsheetState = 3;
// The same ID goes to the combo box Start creates and to the grid's m_nConfigComboId, so the two
// values have to stay equal.
constexpr UINT ConfigurationComboId = 11989;

// Builds the project text: a title, then a day, week and year fraction schedule, then each floor
// followed by its spaces, with every line ended by CR LF. The schedules come first in the text, so
// the year schedule is already defined when each space names it as its PEOPLE-SCHEDULE.
std::string SpacesInput()
{
    std::string text = "$UNITS METRIC\r\n\"Generated\" = TITLE-VL\r\n   LINE-1 = *Spaces*\r\n   ..\r\n"
                       "\"Day\" = DAY-SCHEDULE\r\n   TYPE = FRACTION\r\n"
                       "   VALUES = ( 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 )\r\n"
                       "   ..\r\n\"Week\" = WEEK-SCHEDULE\r\n   TYPE = FRACTION\r\n"
                       "   DAY-SCHEDULES = ( \"Day\", \"Day\", \"Day\", \"Day\", \"Day\", \"Day\", \"Day\", \"Day\", "
                       "\"Day\", \"Day\" )\r\n   ..\r\n"
                       "\"Year\" = SCHEDULE\r\n   TYPE = FRACTION\r\n   WEEK-SCHEDULES = ( \"Week\" )\r\n"
                       "   MONTH = ( 12 )\r\n   DAY = ( 31 )\r\n   ..\r\n";
    // Names run "Floor1" to "Floor100", and spaces run "Floor1 space1" to "Floor100 space20", so
    // every one of the 2,000 names is distinct.
    for (int floor = 1; floor <= Floors; ++floor) {
        std::string f = "Floor" + std::to_string(floor);
        text += "\"" + f + "\" = FLOOR\r\n   ..\r\n";
        for (int space = 1; space <= SpacesPerFloor; ++space)
            text += "\"" + f + " space" + std::to_string(space) +
                    "\" = SPACE\r\n   WIDTH = 10\r\n   DEPTH = 8\r\n   PEOPLE-SCHEDULE = \"Year\"\r\n   ..\r\n";
    }
    return text;
}

// The SPACE command's index is looked up by its name. The result is 0 when GETVYNINFO does not
// find it, and then the occurrence count in Start cannot reach 2,000.
LONG SpaceCommand()
{
    VynInfo info;
    info.commandName = "SPACE";
    return GETVYNINFO(&info, 0) ? info.command : 0;
}

// The editor on the generated project, its building spreadsheet showing
// the spaces.
struct Editor {
    std::unique_ptr<CVeloraApp> app;
    CMainFrame* frame = nullptr;
    CKAPSpread* grid = nullptr;
    CComboBox combo;

    // Every step can fail, and any failure returns false. The input is saved to the headless drive
    // C before the editor starts, so the editor opens the generated spaces.
    bool Start()
    {
        harness::HeadlessProgram& program = BenchProgram();
        if (!SaveGeneratedInput(program.Drives().DriveC(), SpacesInput()))
            return false;
        frame = StartEditorOnGeneratedProject(app, BuildingSpreadsheetState);
        if (!frame)
            return false;
        // FromHandlePermanent returns only a window object MFC already has attached. The
        // dynamic_cast then gives null for anything that is not a CKAPSpread.
        grid = dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(program.FindByClass(spread::ClassName)));
        // The occurrence count confirms that all 2,000 spaces were read before any timing.
        if (!grid || GETNUMVYNCOMMANDOCCURENCES(SpaceCommand()) != Floors * SpacesPerFloor)
            return false;
        // The spaces are the spreadsheet's second configuration.
        if (!combo.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 100, 200), grid->GetParent(),
                          ConfigurationComboId))
            return false;
        combo.AddString("Floors");
        combo.AddString("Spaces");
        // Index 1 is "Spaces", the same configuration index that Load passes to Reload.
        combo.SetCurSel(1);
        grid->m_nConfigComboId = ConfigurationComboId;
        return true;
    }
    // Loads the spaces as after a switch of configuration.
    void Load()
    {
        // Resetting the last index to -1, a value no combo selection has, makes every Reload see a
        // change of configuration.
        grid->m_nLastConfigIndex = -1;
        grid->Reload(grid->GetParent(), 1);
    }
};

// The editor is started once, on the first call, and shared by both benchmarks. It is never
// deleted. When Start fails, grid is set to null, and each benchmark checks for that before it
// runs.
Editor& TheEditor()
{
    static Editor* editor = [] {
        auto* made = new Editor;
        if (!made->Start())
            made->grid = nullptr;
        return made;
    }();
    return *editor;
}

void BM_LoadSpaceSpreadsheet(benchmark::State& state)
{
    Editor& editor = TheEditor();
    if (!editor.grid) {
        state.SkipWithError("the generated project did not open on its spreadsheet");
        return;
    }
    for (auto _ : state)
        editor.Load();
    // The check runs after the timed loop, so a grid that lists fewer spaces reports an error
    // instead of a time.
    if (editor.grid->m_listReferences.size() != Floors * SpacesPerFloor)
        state.SkipWithError("the grid did not list every space");
}
BENCHMARK(BM_LoadSpaceSpreadsheet)->Unit(benchmark::kMillisecond);

void BM_ReloadSpaceSpreadsheetAfterAnEdit(benchmark::State& state)
{
    Editor& editor = TheEditor();
    if (!editor.grid) {
        state.SkipWithError("the generated project did not open on its spreadsheet");
        return;
    }
    // One untimed Load first, so the grid already shows the spaces before the edits are timed.
    editor.Load();
    VynInfo info;
    info.commandName = "SPACE";
    info.keywordName = "HEIGHT";
    if (!GETVYNINFO(&info, 0)) {
        state.SkipWithError("SPACE HEIGHT is not in the vocabulary");
        return;
    }
    float value = 3.0f;
    LONG space = GETVYNREFERENCEINLIST(1000);
    for (auto _ : state) {
        // Each iteration switches between 3.0 and 3.5 (3.0 → 3.5 → 3.0 …), so every write stores a
        // value different from the one before.
        value = value == 3.0f ? 3.5f : 3.0f;
        TESSARORESETMODSTRUCT();
        VYNSETDATA(info.command, info.keyword, &value, space, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
        // m_nLastConfigIndex is not reset here, so this Reload measures a reload after an edit and
        // not a switch of configuration.
        editor.grid->Reload(editor.grid->GetParent(), 1);
    }
    // The modification record is reset again after the loop, so the shared editor does not keep
    // the last edit's record into later runs.
    TESSARORESETMODSTRUCT();
}
BENCHMARK(BM_ReloadSpaceSpreadsheetAfterAnEdit)->Unit(benchmark::kMillisecond);

} // namespace
