// A program for looking at the default/range sheet in the real window:
//
//     VIEWDEFDEMO.EXE [sheet | viewer]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and moves to the spaces. Then "View Default/Range" is chosen
// for the data window's Height edit, as its quick menu does; with "viewer"
// the sheet's "Edit/View Expressions..." is pressed too. Built beside the
// image, never installed. A picture, on a machine without a screen:
//
//     scripts/snap viewdef.png 8 build/release/demo/VIEWDEFDEMO.EXE sheet
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "commands/quickmenus.h"
#include "demodrive.h"
#include "res/veloraids.h"
#include "sampledemo.h"

#include "classlib.h"
#include "win/user.h"

#include <cstring>

namespace {

CVeloraApp demoApp;
bool ShowViewer = false;
constexpr UINT SpaceHeightEdit = 12040;

void PressViewExpressions(HWND, UINT, UINT id, DWORD)
{
    if (HWND sheet = FindWindow(nullptr, "View Default/Range")) {
        KillTimer(HWND{}, id);
        PostMessage(sheet, WM_COMMAND, static_cast<WPARAM>(MAKELONG(31981, BN_CLICKED)), 0);
    }
}

void OpenSheet(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    if (PostQuickCommandOn(SpaceHeightEdit, ID_QUICK_VIEWDEFAULT) && ShowViewer)
        SetTimer(HWND{}, 3, 1000, PressViewExpressions);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("viewdefdemo");
    if (!driveC.Made())
        return 1;
    ShowViewer = argc > 1 && std::strcmp(argv[1], "viewer") == 0;
    return RunOnSample(demoApp, 0, [](CMainFrame* frame) {
        frame->PostMessage(WM_NAVIGATE, 5);
        SetTimer(HWND{}, 2, 1500, OpenSheet);
    }, false);
}
