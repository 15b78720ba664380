// A program for looking at the diagrams' icon buttons in the real window:
//
//     ICONBTNDEMO.EXE [white]
//
// The zone buttons of the air-side diagram on a black diagram (or a white
// one): installed with their labels below, beside and above them, focused,
// and not installed with the plain face and its lines. Built beside the
// image, never installed; it reads the image's VELORA.INI. A picture on a
// machine without a screen:
//
//     scripts/snap iconbuttons.png 4 build/release/demo/ICONBTNDEMO.EXE
#include "base/drawing.h"
#include "demowindow.h"
#include "screens/iconbtn.h"

#include "classlib.h"
#include "win/display.h"
#include "win/gdi.h"
#include "win/user.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* DemoClass = "IconButtonDemo";

void Paint(HWND window)
{
    PaintDemoWindow(window, BlackDiagramBackground ? &SharedDrawing->blackBrush : &SharedDrawing->whiteBrush);
}

struct Sample {
    const char* bitmap;
    int x, y;
    int16_t labelPosition;
    const char* labels[3];
    bool installed;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("VELORA_DRIVE_C", DEMO_DRIVE_C, 0);
    if (argc > 1 && std::strcmp(argv[1], "white") == 0)
        BlackDiagramBackground = 0;
    return RunDemoWindow(DemoClass, "Icon buttons", 560, 330, Paint, [](HWND main) {
        CWnd* parent = CWnd::FromHandle(main);
        // Buttons of 80 x 60 pixels, the size whose plain faces exist.
        const Sample samples[] = {
            {"HVAC Zone", 40, 40, 7, {"HVAC", "Zone", ""}, true},
            {"HVAC Zone (multiplied)", 190, 40, 4, {"HVAC", "Zone", "multiplied"}, true},
            {"HVAC Zone", 40, 200, 1, {"Focused", "zone", ""}, true},
            {"HVAC Zone", 330, 200, 7, {"HVAC", "Zone", ""}, false},
        };
        CKAPIconBtn* focused = nullptr;
        for (int i = 0; i < 4; ++i) {
            const Sample& s = samples[i];
            auto* button = new CKAPIconBtn;
            button->Create(s.bitmap, 0, CRect(s.x, s.y, s.x + 80, s.y + 60), parent, "", 1,
                           static_cast<UINT>(100 + i), 0, 0, 0, 0, 0, 0, 0, 0, s.labelPosition, s.labels[0],
                           s.labels[1], s.labels[2], 0, 1, 10000, 10000);
            if (!s.installed) {
                button->m_nInstallInfoId = 3;
                button->m_nInstalled = 0;
                button->m_strFaceLines[0] = "Not";
                button->m_strFaceLines[1] = "conditioned";
            }
            if (i == 2)
                focused = button;
        }
        if (focused)
            focused->SetFocus();
    });
}
