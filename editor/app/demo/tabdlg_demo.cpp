// A program for looking at a tab dialog in the real window:
//
//     TABDEMO.EXE [page id]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, chooses the south wall, shows the exterior walls and presses
// Enter on the wall's construction link, which opens the constructions' tab dialog on its
// construction page; with a page id, the tab then turns to that page. Built
// beside the image, never installed; it runs on a linked copy of the image.
// A picture, on a machine without a screen:
//
//     scripts/snap tabdlg-3914.png 30 build/release/demo/TABDEMO.EXE
#include "demodrive.h"
#include "sampledemo.h"

#include "screens/kaptabdlg.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <cstdlib>

namespace {

CVeloraApp demoApp;
int PageId = 0;

// Turns the open tab dialog to the page asked for.
void CALLBACK TurnPage(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    for (HWND each : ScreenDialogWindows())
        if (auto* sheet = dynamic_cast<CKAPTabDlg*>(CWnd::FromHandlePermanent(each)))
            if (int page = sheet->FindPageId(static_cast<int16_t>(PageId)); page >= 0)
                sheet->m_tabRow.ChooseTab(page);
}

// The component of that type and name made the active one of its type, as
// a choice in the tree makes it.
void Choose(const char* command, const char* name)
{
    VynInfo info;
    info.commandName = command;
    if (!GETVYNINFO(&info, 0))
        return;
    LONG symbol = VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(info.command));
    LONG reference = symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(info.command, symbol) : 0;
    if (reference > 0)
        SETACTIVEVYNREFERENCE(reference, 0, 1);
}

// Enter on the construction link of the exterior wall's data window.
void CALLBACK PressLink(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    CMainFrame* frame = GetMainFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    CWnd* link = view ? view->GetDlgItem(12051) : nullptr;
    if (!link)
        return;
    link->SetFocus();
    link->PostMessage(WM_CHAR, '\r', 0);
    if (PageId)
        SetTimer(HWND{}, 3, 2000, TurnPage);
}

void CALLBACK ShowWalls(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    Choose("EXTERIOR-WALL", "South wall ground");
    if (CMainFrame* frame = GetMainFrame())
        frame->NavigateTo(7);
    SetTimer(HWND{}, 2, 2000, PressLink);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("tabdemo");
    if (!driveC.Made())
        return 1;
    if (argc > 1)
        PageId = std::atoi(argv[1]);
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, ShowWalls); }, false);
}
