// A program for looking at the quick menus in the real window:
//
//     QMENUDEMO.EXE [0 | 1 | 2 | 3]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and moves to the spaces (kinds 0 to 2) or the floor editor
// (kind 3). Then the quick menu of that kind opens with the commands its
// control would enable: kind 0 beside the first data edit of the view, as
// the edit opens it, with the mask of a numeric value; kinds 1 and 2 with
// the buttons' help commands; kind 3 with the floor diagram's zoom commands.
// Built beside the image, never installed; it runs on a linked copy of the
// image. A picture of each, on a machine without a screen:
//
//     scripts/snap quickmenu-0.png 7 build/release/demo/QMENUDEMO.EXE 0
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/inifile.h"
#include "commands/quickmenus.h"
#include "demodrive.h"
#include "sampledemo.h"

#include "screens/kapcontrols.h"

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

#include <cstdlib>
#include <string>

namespace {

CVeloraApp demoApp;
int16_t Kind = 0;

// The commands each kind's control enables (bit i: command 220 + i).
constexpr WORD KindMasks[] = {0x03BF, 0x0030, 0x0030, 0x1C00};

// The first data-bound edit among the window's children, depth first.
CKAPEdit* FirstEdit(CWnd* window)
{
    for (CWnd* child = window->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (auto* edit = dynamic_cast<CKAPEdit*>(child); edit && edit->IsWindowVisible())
            return edit;
        if (CKAPEdit* edit = FirstEdit(child))
            return edit;
    }
    return nullptr;
}

void OpenQuickMenu(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    CMainFrame* frame = GetMainFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    if (!view)
        return;
    CRect place;
    view->GetWindowRect(&place);
    CPoint at = place.CenterPoint();
    if (CKAPEdit* edit = Kind == 0 ? FirstEdit(view) : nullptr) {
        edit->SetFocus();
        edit->GetWindowRect(&place);
        at = CPoint(place.right, place.top);
    }
    SetQuickMenuFlags(KindMasks[Kind]);
    ShowQuickMenu(at.x, at.y, TPM_LEFTALIGN, Kind);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("qmenudemo");
    if (!driveC.Made())
        return 1;
    Kind = static_cast<int16_t>(argc > 1 ? std::atoi(argv[1]) & 3 : 0);
    return RunOnSample(demoApp, 0, [](CMainFrame* frame) {
        frame->PostMessage(WM_NAVIGATE, Kind == 3 ? 14 : 5);
        SetTimer(HWND{}, 1, 1500, OpenQuickMenu);
    });
}
