// A program for looking at a screen dialog in the real window:
//
//     SCRNDEMO.EXE [dialog id]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and goes to the screen dialog (2600, the run period, when no id
// is given) as its navigation does: the dialog's labels, units, edits with
// their frames, values and status letters. Built beside the image, never
// installed; it runs on a linked copy of the image. A picture, on a machine
// without a screen:
//
//     scripts/snap screen2600.png 8 build/release/demo/SCRNDEMO.EXE 2600
#include "base/messages.h"
#include "demodrive.h"
#include "sampledemo.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <cstdlib>

namespace {

CVeloraApp demoApp;
int ScreenId = 2600;

// Once the project is open: its run period made the active one of its type,
// as a selection makes it, and the dialog opened.
void CALLBACK ShowDialog(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    VynInfo runPeriod;
    runPeriod.commandName = "RUN-PERIOD";
    if (GETVYNINFO(&runPeriod, 0)) {
        LONG changes = 0;
        INSERTVYNTREENODE(0, runPeriod.command, GETVYNFIRSTREFERENCEINDEX(runPeriod.command), &changes);
    }
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMessage(WM_NAVIGATE, static_cast<WPARAM>(ScreenId));
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("scrndemo");
    if (!driveC.Made())
        return 1;
    if (argc > 1)
        ScreenId = std::atoi(argv[1]);
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, ShowDialog); }, false);
}
