// A program for looking at the building view in the real window:
//
//     BLDGDEMO.EXE [3d | plan]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and the main menu's Describe Building button is pressed, which
// shows the building in three dimensions; "plan" then chooses Go To Floor
// View, Spaces, which shows the active floor's plan. Built beside the image,
// never installed; it runs on a linked copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "demodrive.h"
#include "sampledemo.h"

#include "classlib.h"
#include "win/user.h"

#include <cstring>

namespace {

CVeloraApp demoApp;
bool showPlan = false;

constexpr UINT DescribeBuildingButton = 10002;
constexpr UINT GoToSpaces = 262;

// Once the main menu is there: its Describe Building button pressed; once
// the 3-D view shows, for the plan, Go To Floor View, Spaces.
void CALLBACK Step(HWND, UINT, UINT id, DWORD)
{
    static int done = 0;
    CMainFrame* frame = GetMainFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    if (done == 0) {
        HWND button = view ? ::GetDlgItem(view->m_hWnd, DescribeBuildingButton) : HWND();
        if (!button)
            return;
        // A click inside the button, as the mouse gives it.
        ::PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        ::PostMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        done = 1;
        if (!showPlan)
            KillTimer(HWND{}, id);
        return;
    }
    if (CurrentModuleState != 4)
        return;
    frame->PostMessage(WM_COMMAND, GoToSpaces, 0);
    KillTimer(HWND{}, id);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("bldgdemo");
    if (!driveC.Made())
        return 1;
    showPlan = argc > 1 && std::strcmp(argv[1], "plan") == 0;
    return RunOnSample(demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 0, 1000, Step); }, false);
}
