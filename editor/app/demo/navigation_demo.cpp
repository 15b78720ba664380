// A program for looking at module navigation in the real window:
//
//     NAVDEMO.EXE [goto | prompt]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself. "goto" then chooses Go To Floor View, Exterior Walls; "prompt"
// turns the component check on and goes to the chillers, whose meters the
// sample lacks, so that the navigation prompt lists them. Built beside the
// image, never installed; it runs on a linked copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/inifile.h"
#include "demodrive.h"
#include "sampledemo.h"

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

CVeloraApp demoApp;

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("navdemo");
    if (!driveC.Made())
        return 1;
    bool prompt = argc > 1 && std::strcmp(argv[1], "prompt") == 0;
    return RunOnSample(demoApp, prompt ? 1 : 0,
                       [prompt](CMainFrame* frame) { frame->PostMessage(WM_COMMAND, prompt ? 274 : 263); });
}
