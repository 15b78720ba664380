// A program for looking at the project dialogs in the real window:
//
//     PROJDEMO.EXE [open | saveas | errors | missing]
//
// "open" lists the projects of the image's projects directory, "saveas"
// shows Save As, "errors" and "missing" the two forms of the input-error
// notice. Built beside the image, never installed; it runs on a linked copy
// of the image.
#include "drawing.h"
#include "projectopendlg.h"
#include "saveasdlg.h"
#include "vynerrordlg.h"

#include "classlib.h"
#include "panorix/panorix.h"
#include "win/display.h"
#include "win/user.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

CWinApp demoApp("Project dialogs");

} // namespace

int main(int argc, char** argv)
{
    // Drive C is a copy of the build's installation image, its files linked:
    // PANORIX writes its caches beside the screen definitions, and the image
    // stays as built.
    std::filesystem::path driveC =
        std::filesystem::temp_directory_path() / ("projdemo-" + std::to_string(getpid()));
    std::error_code failed;
    std::filesystem::copy(
        DEMO_DRIVE_C, driveC,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links, failed);
    if (failed)
        return 1;
    setenv("VELORA_DRIVE_C", driveC.c_str(), 0);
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
    std::filesystem::remove_all(driveC, failed);
    return 0;
}
