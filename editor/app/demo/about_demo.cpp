// A program for looking at the About box, the development-team list, the
// license text and the splash window in the real window:
//
//     ABOUTDEMO.EXE [splash | about | devteam | license]
//
// "splash" shows the splash window until a key or a click; the others run
// the About box, opening the team list or the license over it. Built beside
// the image, never installed; it reads the image's VELORA.INI.
#include "app/aboutdlg.h"
#include "base/drawing.h"

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

#include <cstdlib>
#include <cstring>

namespace {

// The About box, pressing one of its buttons once it stands.
class CPressingAboutDlg : public CAboutDlg {
public:
    explicit CPressingAboutDlg(UINT button) : m_button(button) {}
    BOOL OnInitDialog() override
    {
        BOOL result = CAboutDlg::OnInitDialog();
        if (m_button)
            PostMessage(WM_COMMAND, m_button, 0);
        return result;
    }

private:
    UINT m_button;
};

void ShowSplash()
{
    CSponsorWnd splash(FALSE);
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0)) {
        if (message.message == WM_KEYDOWN || message.message == WM_LBUTTONDOWN)
            break;
        DispatchMessage(&message);
    }
}

// The application object, for the dialog colours the editor sets at start.
CWinApp demoApp("About and splash");

} // namespace

int main(int argc, char** argv)
{
    // Drive C is the build's installation image.
    setenv("VELORA_DRIVE_C", DEMO_DRIVE_C, 0);
    display::Start("About and splash");
    if (!AfxStartModules())
        return 1;
    const char* mode = argc > 1 ? argv[1] : "about";
    demoApp.SetDialogBkColor(GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0));
    // The shared fonts hang on a window, as they do on the main frame.
    CWnd owner;
    owner.Attach(CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr));
    InitSharedGdiObjects(&owner);
    if (std::strcmp(mode, "splash") == 0) {
        ShowSplash();
    } else {
        UINT button = std::strcmp(mode, "devteam") == 0 ? 108 : std::strcmp(mode, "license") == 0 ? 110 : 0;
        CPressingAboutDlg about(button);
        about.DoModal();
    }
    DeleteSharedGdiObjects();
    owner.DestroyWindow();
    display::Stop();
    return 0;
}
