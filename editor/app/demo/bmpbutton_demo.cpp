// A program for looking at the bitmap buttons in the real window: the main
// menu's component-tree button "dbntree" up, pressed and focused, first
// without a caption (as the main menu has it), then with one. Built beside
// the image, never installed; it reads the image's VELORA.INI. A picture on
// a machine without a screen:
//
//     scripts/snap bmpbuttons.png 4 build/asan/demo/BMPBTNDEMO.EXE
#include "base/drawing.h"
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
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    CDC dc;
    dc.Attach(hdc);
    RECT client;
    GetClientRect(window, &client);
    dc.FillRect(&client, &SharedDrawing->whiteBrush);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(GetStyleFont(FontLabel, 0, 0));
    for (int i = 0; i < 3; ++i)
        dc.TextOut(40 + i * 120, 120, StateNames[i], static_cast<int>(std::strlen(StateNames[i])));
    dc.Detach();
    EndPaint(window, &paint);
}

LRESULT CALLBACK DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (auto* button = dynamic_cast<CButton*>(CWnd::FromHandlePermanent(item->hwndItem)))
            button->DrawItem(item);
        return TRUE;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

int main()
{
    setenv("VELORA_DRIVE_C", DEMO_DRIVE_C, 0);
    display::Start("Bitmap buttons");
    if (!AfxStartModules())
        return 1;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DemoProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = DemoClass;
    if (!RegisterClass(&wc))
        return 1;
    HWND main = CreateWindow(DemoClass, "Bitmap buttons", WS_OVERLAPPEDWINDOW, 30, 30, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    if (!main)
        return 1;
    InitSharedGdiObjects(CWnd::FromHandle(main));
    RegisterControlClasses();
    CWnd* parent = CWnd::FromHandle(main);
    // Each button three times its design size, so that its pixels show.
    CKAPBmpButton* buttons[2][3] = {};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) {
            auto* button = new CKAPBmpButton;
            CRect place(30 + i * 120, 30 + row * 130, 30 + i * 120 + 72, 30 + row * 130 + 72);
            button->Create("dbntree", 0, place, parent, static_cast<UINT>(100 + row * 3 + i),
                           {.fontFlags = FontLabel, .deleteFlag = 1}, row ? "Tree" : nullptr, 50);
            buttons[row][i] = button;
        }
    ShowWindow(main, SW_SHOWNORMAL);
    for (auto& row : buttons) {
        row[1]->SetState(TRUE);
        row[2]->SetFocus();
    }
    // Both focused buttons are drawn with the focus: the first row's as it
    // was when the second took the focus.
    UpdateWindow(main);
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    DeleteSharedGdiObjects();
    display::Stop();
    return static_cast<int>(message.wParam);
}
