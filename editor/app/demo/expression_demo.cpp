// A program for looking at the expression dialog in the real window:
//
//     EXPRDEMO.EXE [input | default]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and shows the spaces. Then the quick menu's command of the
// data window's Height edit opens the dialog: "input" the user input form on
// the space's own expression, "default" the user-default form with a user
// default value stored first. The results viewer is not started, so that
// its window does not cover the editor's. Built beside the image, never
// installed; it runs on a linked copy of the image. A picture, on a machine
// without a screen:
//
//     scripts/snap expression-input.png 8 build/release/demo/EXPRDEMO.EXE input
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "commands/quickmenus.h"
#include "demodrive.h"
#include "res/veloraids.h"
#include "sampledemo.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include "classlib.h"
#include "win/user.h"

#include <cstring>

namespace {

CVeloraApp demoApp;
bool DefaultForm = false;

constexpr UINT SpaceHeightEdit = 12040;

void OpenDialog(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    if (DefaultForm) {
        VynInfo info;
        info.commandName = "SPACE";
        info.keywordName = "HEIGHT";
        if (GETVYNINFO(&info, 0)) {
            char value[] = "2.8";
            VYNSETDATA(info.command, info.keyword, value, -1, 0, 0, 1, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 1);
            TESSAROINSTALLVALUES(1);
            TESSARORESETMODSTRUCT();
        }
    }
    PostQuickCommandOn(SpaceHeightEdit, DefaultForm ? ID_QUICK_USERDEFAULT : ID_QUICK_EXPRESSION);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("exprdemo");
    if (!driveC.Made())
        return 1;
    DefaultForm = argc > 1 && std::strcmp(argv[1], "default") == 0;
    return RunOnSample(demoApp, 0, [](CMainFrame* frame) {
        frame->PostMessage(WM_NAVIGATE, 5);
        SetTimer(HWND{}, 1, 1500, OpenDialog);
    }, false);
}
