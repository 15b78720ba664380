// Moves between program modules, screen dialogs (2500-2999), tab dialogs
// (3000-3999) and screen commands (31000-31999): the module states with
// their views and parents, the navigation-target table that maps a
// component's command to the place where it is edited, and the check of the
// components a target needs. CMainFrame::NavigateTo is the one entry.
#pragma once

#include "app/appservices.h"
#include "geometry/bldgservices.h"
#include "screens/frameservices.h"
#include "classlib.h"

#include <cstdint>
#include <vector>

class CMainFrame;

// The plant diagram the building view shows (17 to 32), initially 17.
extern int16_t& PlantDiagramState;

// The number of the navigation-target table's rows.
inline constexpr int NavTargetCount = 58;
// The module states of the results hand-off and the simulation run.
inline constexpr int16_t CalculateState = 36;
inline constexpr int16_t ReviewState = 37;

// first <= value <= last: module states, navigation targets, screen ids.
inline bool InRange(long value, long first, long last)
{
    return value >= first && value <= last;
}

// Resolves the table's command names once; 1 when every name resolved. A
// table not loaded is loaded again on every use.
int16_t LoadNavTargetTable();
// The command of the first row with the target; 0 when none.
int32_t NavTargetToCommand(uint16_t target);
// The screen dialog in which a command's required values are entered; 0 when none.
int16_t RequiredValueDialogOf(int32_t command);

// The command index of a command name; 0 when the name is none.
int32_t CommandIndexOf(const char* name);

// The window a navigation's or a screen command's dialog or prompt is owned
// by: the owner dialog of the focus window's parent, else the active view,
// else the frame.
CWnd* NavigationOwner(CMainFrame* frame);
// Gives the focus back to the active view's frame window (or the view).
void FocusActiveView(CMainFrame* frame);

// The module state a refused state steps back to.
int16_t ModuleStateParent(int16_t state);
// The view a module state shows; null for states without one.
CRuntimeClass* ModuleStateView(int16_t state);
// The state of a Go To command and the plant diagram it selects first (0:
// none); FALSE for a command that is no Go To entry.
BOOL GoToTarget(UINT command, int16_t& state, int16_t& plantDiagram);

// What a target needs that the model lacks, in the order it is offered:
// component types 0-54 of the catalogue, sections as the complement of the
// section number. Module targets are judged by CurrentModuleState; a shade
// asked for by state 4 sets `shadeAsked`.
std::vector<int16_t> MissingComponents(uint16_t target, BOOL& shadeAsked);
// Whether navigation to the target may go on; may change the target and
// CurrentModuleState (to the main menu, or to the default building module).
BOOL EnsureModuleComponents(uint16_t& target, CWnd* owner, BOOL prompt, CMainFrame* frame);

// Brings an open dialog that shows the target forward and refreshes it.
BOOL ThisDialogIsTheOne(CWnd* window, int16_t id);
// The same, trying the window first and then, for dialog and screen-command
// targets, every top-level window of the program.
BOOL ShowExistingDialog(CWnd* window, int16_t id, CMainFrame* frame);
