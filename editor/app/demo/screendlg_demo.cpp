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
//     /work/shared/tools/snap run/screen2600.png 8 build/release/demo/SCRNDEMO.EXE 2600
#include "base/messages.h"
#include "demodrive.h"
#include "sampledemo.h"

#include <cstdlib>

namespace {

CVeloraApp demoApp;

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("scrndemo");
    if (!driveC.Made())
        return 1;
    int screenId = argc > 1 ? std::atoi(argv[1]) : 2600;
    return RunOnSample(demoApp, 0, [screenId](CMainFrame* frame) {
        frame->PostMessage(WM_NAVIGATE, static_cast<WPARAM>(screenId));
    });
}
