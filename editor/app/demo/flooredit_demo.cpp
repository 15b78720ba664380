// A program for looking at the floor editing screen in the real window:
//
//     FLRDEMO.EXE [E | I | U]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, goes to Floor Editing (module state 14) and, with an argument,
// opens the bay list of that button as a click on it would. Built beside
// the image, never installed; it runs on a linked copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/messages.h"
#include "demodrive.h"
#include "geometry/editflrscrn.h"
#include "sampledemo.h"

#include <cstring>

namespace {

CVeloraApp demoApp;
UINT bayButton = 0;

// Once the screen is there: its bay button pressed.
void CALLBACK PressBayButton(HWND, UINT, UINT id, DWORD)
{
    CMainFrame* frame = GetMainFrame();
    auto* screen = frame ? dynamic_cast<CEditFlrScrn*>(frame->GetActiveView()) : nullptr;
    if (!screen)
        return;
    KillTimer(HWND{}, id);
    if (CWnd* button = screen->GetDlgItem(static_cast<int>(bayButton)))
        button->SetFocus();
    screen->PostMessage(WM_STOREVALUE, bayButton);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("flrdemo");
    if (!driveC.Made())
        return 1;
    if (argc > 1) {
        const char* letters = "EIU";
        if (const char* at = std::strchr(letters, argv[1][0]))
            bayButton = BayExteriorButton + static_cast<UINT>(at - letters);
    }
    return RunOnSample(
        demoApp, 0,
        [](CMainFrame* frame) {
            frame->PostMessage(WM_NAVIGATE, 14);
            if (bayButton)
                SetTimer(HWND{}, 0, 500, PressBayButton);
        },
        false);
}
