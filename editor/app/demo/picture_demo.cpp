// A program for looking at a picture control in the real window:
//
//     PICTDEMO.EXE [page id]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and goes to a tab-dialog page (3087, the section of a window
// layer, by default) as its navigation does: the sheet opens on that page
// with its pictures, here the glazing unit's metafile. Built beside the
// image, never installed; it runs on a linked copy of the image. A picture,
// on a machine without a screen:
//
//     scripts/snap picture-3903.png 30 build/release/demo/PICTDEMO.EXE
#include "base/messages.h"
#include "demodrive.h"
#include "sampledemo.h"

#include <cstdlib>

namespace {

CVeloraApp demoApp;
int PageId = 3087;

void CALLBACK ShowPage(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMessage(WM_NAVIGATE, static_cast<WPARAM>(PageId));
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("pictdemo");
    if (!driveC.Made())
        return 1;
    if (argc > 1)
        PageId = std::atoi(argv[1]);
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, ShowPage); }, false);
}
