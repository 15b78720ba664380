// A program for looking at the component commands in the real window:
//
//     COMPDEMO.EXE
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, goes to the exterior walls by Go To and opens the Edit menu,
// whose component commands are then enabled. Built beside the image, never
// installed; it runs on a linked copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "demodrive.h"
#include "sampledemo.h"

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

namespace {

constexpr UINT MenuTimer = 2;
// Go To, Exterior Walls.
constexpr UINT GoToExteriorWalls = 263;

CVeloraApp demoApp;

void CALLBACK OpenEditMenu(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMessage(WM_SYSCOMMAND, SC_KEYMENU, 'e');
}

} // namespace

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    DemoDriveC driveC("compdemo");
    if (!driveC.Made())
        return 1;
    return RunOnSample(demoApp, -1, [](CMainFrame* frame) {
        frame->PostMessage(WM_COMMAND, GoToExteriorWalls);
        SetTimer(HWND{}, MenuTimer, 1500, OpenEditMenu);
    });
}
