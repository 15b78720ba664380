// A program for looking at the navigation bars in the real window:
//
//     NAVBARDEMO.EXE [state]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and goes to the module state given (8, the windows of the
// exterior walls, by default), where the frame shows the module bar, the
// building-module bar and the database bar. Built beside the image, never
// installed; it runs on a linked copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/messages.h"
#include "demodrive.h"
#include "sampledemo.h"

#include <cstdlib>

namespace {

CVeloraApp demoApp;

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("navbardemo");
    if (!driveC.Made())
        return 1;
    WPARAM state = argc > 1 ? static_cast<WPARAM>(std::atoi(argv[1])) : 8;
    return RunOnSample(
        demoApp, 0,
        [state](CMainFrame* frame) { frame->PostMessage(WM_NAVIGATE, state); },
        false);
}
