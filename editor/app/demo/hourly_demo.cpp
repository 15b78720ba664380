// A program for looking at the hourly results selection in the real window:
//
//     HOURLYDEMO.EXE
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, gives the model a report block on a space with three of its
// series and opens the hourly results selection on its block side. Built
// beside the image, never installed; it runs on a linked copy of the image.
// A picture, on a machine without a screen:
//
//     scripts/snap hourly.png 8 build/release/demo/HOURLYDEMO.EXE
#include "app/veloradoc.h"
#include "demodrive.h"
#include "dialogs/rundlgs.h"
#include "sampledemo.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

namespace {

CVeloraApp demoApp;

LONG Index(const char* command, const char* keyword = nullptr)
{
    VynInfo info;
    info.commandName = command;
    info.keywordName = keyword;
    if (!GETVYNINFO(&info, 1))
        return 0;
    return keyword ? info.keyword : info.command;
}

void CALLBACK OpenHourlySelection(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    CMainFrame* frame = GetMainFrame();
    LONG block = Index("REPORT-BLOCK");
    LONG space = Index("SPACE");
    LONG subject = Index("REPORT-BLOCK", "VARIABLE-TYPE");
    LONG series = Index("REPORT-BLOCK", "VARIABLE-LIST");
    if (!frame || block <= 0 || space <= 0 || subject <= 0 || series <= 0)
        return;
    LONG made = VYNCREATEOBJECT(block, 0, "Office loads");
    if (made <= 0 || INSERTVYNTREENODE(0, block, made, &ComponentTreeChangeCounter) != 1)
        return;
    LONG office = VYNCOMREFTOSYMBOLINDEX(space, -1, 0, -1, -1, -1, -1);
    VYNSETDATA(block, subject, &office, made, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    const float numbers[] = {1.0f, 3.0f, 4.0f};
    VYNARRAYORLISTMAXORNUMDEFINED(block, series, made, 0, 0, 3, 0);
    for (SHORT i = 0; i < 3; ++i)
        VYNSETDATA(block, series, const_cast<float*>(&numbers[i]), made, 0, 0, 1, i, 0, 5, 0, 0, 0, 0, 0, 0,
                   1, 1, 1);
    TESSAROINSTALLVALUES(1);
    SETACTIVEVYNREFERENCE(made, 0, 1);
    CHourlySelDlg dialog(0, frame);
    dialog.DoModal();
}

} // namespace

int main()
{
    DemoDriveC driveC("hourlydemo");
    if (!driveC.Made())
        return 1;
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, OpenHourlySelection); }, false);
}
