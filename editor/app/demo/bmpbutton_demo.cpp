// A program for looking at the bitmap buttons in the real window:
//
//     BMPBTNDEMO.EXE [caption]
//
// The main menu's component-tree button "dbntree" up, pressed and focused,
// without a caption (as the main menu has it) or with the one given. Built
// beside the image, never installed; it reads the image's VELORA.INI. A
// picture on a machine without a screen:
//
//     scripts/snap bmpbuttons.png 4 build/release/demo/BMPBTNDEMO.EXE
#include "base/drawing.h"
#include "demowindow.h"
#include "screens/kapcontrols.h"

#include "classlib.h"
#include "win/display.h"
#include "win/gdi.h"
#include "win/user.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* DemoClass = "BitmapButtonDemo";
const char* const StateNames[] = {"up", "down", "focus"};

void Paint(HWND window)
{
    PaintDemoWindow(window, &SharedDrawing->whiteBrush, [](CDC& dc) {
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(GetStyleFont(FontLabel, 0, 0));
        for (int i = 0; i < 3; ++i)
            dc.TextOut(50 + i * 120, 120, StateNames[i], static_cast<int>(std::strlen(StateNames[i])));
    });
}

} // namespace

int main(int argc, char** argv)
{
    setenv("VELORA_DRIVE_C", DEMO_DRIVE_C, 0);
    const char* caption = argc > 1 ? argv[1] : nullptr;
    return RunDemoWindow(DemoClass, "Bitmap buttons", 400, 200, Paint, [caption](HWND main) {
        RegisterControlClasses();
        CWnd* parent = CWnd::FromHandle(main);
        // Each button three times its design size, so that its pixels show.
        for (int i = 0; i < 3; ++i) {
            auto* button = new CKAPBmpButton;
            button->Create("dbntree", 0, CRect(30 + i * 120, 30, 102 + i * 120, 102), parent,
                           static_cast<UINT>(100 + i), {.fontFlags = FontLabel, .deleteFlag = 1}, caption, 50);
            if (i == 1)
                button->SetState(TRUE);
            else if (i == 2)
                button->SetFocus();
        }
    });
}
