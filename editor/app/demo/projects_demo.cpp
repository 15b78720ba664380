// A program for looking at the project dialogs in the real window:
//
//     PROJDEMO.EXE [open | saveas | errors | missing]
//
// "open" lists the projects of the image's projects directory, "saveas"
// shows Save As, "errors" and "missing" the two forms of the input-error
// notice. Built beside the image, never installed; it runs on a linked copy
// of the image.
#include "app/projectopendlg.h"
#include "app/saveasdlg.h"
#include "app/vynerrordlg.h"
#include "base/drawing.h"
#include "demodrive.h"
#include "screens/kapcontrols.h"

#include "classlib.h"
#include "panorix/panorix.h"
#include "win/display.h"
#include "win/user.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

CWinApp demoApp("Project dialogs");

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("projdemo");
    if (!driveC.Made())
        return 1;
    display::Start("Project dialogs");
    if (!AfxStartModules() || !PXINITALLDATA(1))
        return 1;
    const char* mode = argc > 1 ? argv[1] : "open";
    demoApp.SetDialogBkColor(GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0));
    // The shared fonts hang on a window, as they do on the main frame.
    CWnd owner;
    owner.Attach(CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr));
    InitSharedGdiObjects(&owner);
    RegisterControlClasses();
    if (std::strcmp(mode, "saveas") == 0) {
        CSaveAsDlg dialog(nullptr);
        dialog.DoModal();
    } else if (std::strcmp(mode, "errors") == 0) {
        CVYNErrorDlg notice(7, 1, "C:\\VELORA\\PROJECTS\\SAMPLE\\", nullptr, nullptr);
        notice.DoModal();
    } else if (std::strcmp(mode, "missing") == 0) {
        CVYNErrorDlg notice(0, 1, "C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.INP",
                            "C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.VLP", nullptr);
        notice.DoModal();
    } else {
        CProjectOpenDlg dialog(nullptr);
        dialog.DoModal();
    }
    DeleteSharedGdiObjects();
    owner.DestroyWindow();
    display::Stop();
    return 0;
}
