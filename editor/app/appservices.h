// What the application object, the main frame and the project document call
// of the rooms above them at start-up, after a load and at exit. Each call
// goes through the record below, which the room that does the work (the
// component commands, the navigation, the run) fills when the program
// starts; a call no room has filled does nothing.
#pragma once

#include "win/types.h"

#include <cstdint>

class CMainFrame;

// Lists the components whose data is not valid (Edit, Invalid Components)
// and goes to the one the user picks.
void CheckComponents(CMainFrame* frame);
// After the model was loaded or imported: a screen-built view shows it again
// by moving to the current module once more, the database navigation bar's
// selections cleared first with `resetSelections`.
void ShowModelAgain(BOOL resetSelections);
// LOADRIX's progress reports of a run: phase, sub-phase, month, day, year.
// The first report makes the status window; 1 asks the run to stop, 0 lets
// it go on (0 as well while no run is installed). Phase -1 with the rest 0
// is the editor's own closing call.
LONG SimProgressCallback(LONG phase, LONG subPhase, LONG month, LONG day, LONG year);
struct AppServices {
    void (*checkComponents)(CMainFrame* frame) = nullptr;
    void (*showModelAgain)(BOOL resetSelections) = nullptr;
    LONG (*simProgressCallback)(LONG phase, LONG subPhase, LONG month, LONG day, LONG year) = nullptr;
    // The main frame's navigation, screen buttons, Go To and Edit menu
    // commands and quick menus (its members of those names).
    LRESULT (*navigateTo)(CMainFrame* frame, UINT target) = nullptr;
    LRESULT (*screenButtonCommand)(CMainFrame* frame, UINT id) = nullptr;
    void (*goTo)(CMainFrame* frame, UINT command) = nullptr;
    void (*createComponent)(CMainFrame* frame) = nullptr;
    void (*deleteComponent)(CMainFrame* frame) = nullptr;
    void (*saveToLibrary)(CMainFrame* frame) = nullptr;
    void (*showAttachments)(CMainFrame* frame) = nullptr;
    void (*quickMenuCommand)(CMainFrame* frame, UINT id) = nullptr;
    BOOL (*quickMenuCommandEnabled)(UINT id) = nullptr;
};
AppServices& TheAppServices();

// 1 while the geometry and 3-D data are kept up to date after edits (the
// edit commit's switch, which the Tools menu's recalculation obeys).
extern int16_t& GeometryUpdatesEnabled;
