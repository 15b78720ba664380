// A program for looking at a refused edit in the real window:
//
//     EDITDEMO.EXE
//
// The editor starts as VELORA does and opens the sample project offered by
// the project-open dialog; then the first space's height is set beyond its
// limit and the edit committed, which shows the message of the refused edit
// over the main window. Built beside the image, never installed; it runs on
// a linked copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "commands/editcommit.h"
#include "demodrive.h"

#include "classlib.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr UINT OpenTimer = 1;
constexpr UINT EditTimer = 2;

void CALLBACK OpenTheOfferedProject(HWND, UINT, UINT id, DWORD)
{
    if (HWND dialog = FindWindow(nullptr, "Open Velora Project")) {
        KillTimer(HWND{}, id);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    }
}

void CALLBACK RefuseAnEdit(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    VynInfo info;
    info.commandName = "SPACE";
    info.keywordName = "HEIGHT";
    if (!GETVYNINFO(&info, 0))
        return;
    float height = 500.0f;
    VYNSETDATA(info.command, info.keyword, &height, 0, 0, 0, EditTrackingOn, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
               1);
    CommitEdit(nullptr, 1, GetMainFrame());
}

class CEditDemoApp : public CVeloraApp {
public:
    BOOL InitInstance() override
    {
        SetTimer(HWND{}, OpenTimer, 500, OpenTheOfferedProject);
        BOOL started = CVeloraApp::InitInstance();
        if (started)
            SetTimer(HWND{}, EditTimer, 1000, RefuseAnEdit);
        return started;
    }
};

CEditDemoApp demoApp;

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("editdemo");
    if (!driveC.Made())
        return 1;
    return internal::RunProgram(AfxGetModuleAnchor(), argc, argv);
}
