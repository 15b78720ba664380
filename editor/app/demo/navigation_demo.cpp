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

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

CVeloraApp demoApp;

void AnswerOpenDialog(HWND, UINT, UINT id, DWORD)
{
    if (HWND dialog = FindWindow(nullptr, "Open Velora Project")) {
        KillTimer(HWND{}, id);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("navdemo");
    if (!driveC.Made())
        return 1;
    bool prompt = argc > 1 && std::strcmp(argv[1], "prompt") == 0;
    display::Start("Velora");
    if (!AfxStartModules())
        return 1;
    if (!WriteIniInt("options", "ConfirmExistence", prompt ? 1 : 0))
        return 1;
    SetTimer(HWND{}, 0, 200, AnswerOpenDialog);
    int result = 1;
    if (demoApp.InitInstance()) {
        if (CMainFrame* frame = GetMainFrame())
            frame->PostMessage(WM_COMMAND, prompt ? 274 : 263);
        result = demoApp.Run();
    }
    display::Stop();
    return result;
}
