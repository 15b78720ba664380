// A program for looking at the delete dialog in the real window:
//
//     DELETEDEMO.EXE
//
// The editor starts on the sample project, the project-open dialog answered
// by itself. The constructions "Partition" and "Ground slab" are linked to
// "Flat roof", which the two roofs name, and the delete dialog opens on
// "Flat roof": the information area shows the two linked components and the
// roofs' keyword assignments, with both option groups below their counts.
// Built beside the image, never installed; it runs on a linked copy of the
// image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "demodrive.h"
#include "dialogs/deletedlg.h"
#include "sampledemo.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

namespace {

constexpr UINT DeleteTimer = 2;

CVeloraApp demoApp;

LONG CommandNamed(const char* name)
{
    VynInfo info;
    info.commandName = name;
    return GETVYNINFO(&info, 0) ? info.command : 0;
}

LONG ComponentNamed(LONG command, const char* name)
{
    LONG symbol = VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(command));
    return symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(command, symbol) : 0;
}

void CALLBACK OpenDeleteDialog(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    CMainFrame* frame = GetMainFrame();
    LONG construction = CommandNamed("CONSTRUCTION");
    LONG flatRoof = ComponentNamed(construction, "Flat roof");
    if (!frame || flatRoof <= 0)
        return;
    for (const char* follower : {"Partition", "Ground slab"})
        VYNGETSETLINKAGE(construction, flatRoof, ComponentNamed(construction, follower));
    CDeleteDlg dialog(construction, flatRoof, frame);
    dialog.DoModal();
}

} // namespace

int main()
{
    DemoDriveC driveC("deletedemo");
    if (!driveC.Made())
        return 1;
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, DeleteTimer, 1500, OpenDeleteDialog); }, false);
}
