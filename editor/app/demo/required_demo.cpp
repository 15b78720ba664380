// A program for looking at the required values dialog in the real window:
//
//     REQDEMO.EXE
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, makes a new design day and asks for the values it still
// requires, as an edit that leaves them required does: its type in a
// drop-down list, its high dry-bulb temperature and its month in edits.
// Built beside the image, never installed; it runs on a linked copy of the
// image. A picture, on a machine without a screen:
//
//     scripts/snap required.png 8 build/release/demo/REQDEMO.EXE
#include "app/veloradoc.h"
#include "commands/editcommit.h"
#include "demodrive.h"
#include "sampledemo.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

namespace {

CVeloraApp demoApp;

void CALLBACK AskForRequiredValues(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    VynInfo designDay;
    designDay.commandName = "DESIGN-DAY";
    CMainFrame* frame = GetMainFrame();
    if (!frame || !GETVYNINFO(&designDay, 0))
        return;
    LONG reference = VYNCREATEOBJECT(designDay.command, 0, "Midsummer");
    if (reference <= 0 ||
        INSERTVYNTREENODE(0, designDay.command, reference, &ComponentTreeChangeCounter) != 1)
        return;
    PromptRequiredKeywords(designDay.command, 0, frame, 0, reference, 1, frame);
}

} // namespace

int main()
{
    DemoDriveC driveC("reqdemo");
    if (!driveC.Made())
        return 1;
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, AskForRequiredValues); }, false);
}
