// A program for looking at module navigation in the real window:
//
//     NAVDEMO.EXE [goto | prompt]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself. "goto" then chooses Go To Floor View, Exterior Walls; "prompt"
// turns the component check on and goes to the chillers, whose meters the
// sample lacks, so that the navigation prompt lists them. Built beside the
// image, never installed; it runs on a linked copy of the image.
#include "inifile.h"
#include "mainframe.h"
#include "veloraapp.h"

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

#include <unistd.h>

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
    // Drive C is a copy of the build's installation image, its files linked;
    // the settings file is a copy of its own, as the demo writes to it.
    namespace fs = std::filesystem;
    fs::path driveC = fs::temp_directory_path() / ("navdemo-" + std::to_string(getpid()));
    std::error_code failed;
    fs::copy(DEMO_DRIVE_C, driveC, fs::copy_options::recursive | fs::copy_options::create_hard_links, failed);
    fs::path ini = driveC / "VELORA" / "VELORA.INI";
    if (!failed && fs::remove(ini, failed))
        fs::copy_file(fs::path(DEMO_DRIVE_C) / "VELORA" / "VELORA.INI", ini, failed);
    if (failed)
        return 1;
    setenv("VELORA_DRIVE_C", driveC.c_str(), 0);
    bool prompt = argc > 1 && std::strcmp(argv[1], "prompt") == 0;
    display::Start("Velora");
    if (!AfxStartModules())
        return 1;
    WriteIniInt("options", "ConfirmExistence", prompt ? 1 : 0);
    SetTimer(HWND{}, 0, 200, AnswerOpenDialog);
    int result = 1;
    if (demoApp.InitInstance()) {
        if (CMainFrame* frame = GetMainFrame())
            frame->PostMessage(WM_COMMAND, prompt ? 274 : 263);
        result = demoApp.Run();
    }
    display::Stop();
    fs::remove_all(driveC, failed);
    return result;
}
