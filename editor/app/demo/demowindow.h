// The main window of a demo that draws in a window of its own: the window
// class with the demo's procedure, the editor's shared drawing objects, the
// message loop, and the display around them.
#pragma once

#include "base/drawing.h"

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

#include <functional>

namespace demowindow {

inline void (*Paint)(HWND) = nullptr;

// The demo window's procedure: its painting, the owner-drawn buttons on it
// drawing themselves, and the end of the program with the window.
inline LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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

} // namespace demowindow

// A demo window's paint: its client area filled with the brush, then what
// `more` draws on it.
inline void PaintDemoWindow(HWND window, CBrush* brush, const std::function<void(CDC&)>& more = {})
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    CDC dc;
    dc.Attach(hdc);
    RECT client;
    GetClientRect(window, &client);
    dc.FillRect(&client, brush);
    if (more)
        more(dc);
    dc.Detach();
    EndPaint(window, &paint);
}

// Opens the window at (30, 30) with the size given, painted by `paint`, lets
// `setUp` add to it once it is shown and runs until it closes: the
// program's exit code.
inline int RunDemoWindow(const char* className, const char* title, int width, int height, void (*paint)(HWND),
                         const std::function<void(HWND)>& setUp = {})
{
    demowindow::Paint = paint;
    display::Start(title);
    if (!AfxStartModules())
        return 1;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = demowindow::Procedure;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    if (!RegisterClass(&wc))
        return 1;
    HWND main = CreateWindow(className, title, WS_OVERLAPPEDWINDOW, 30, 30, width, height, nullptr, nullptr,
                             nullptr, nullptr);
    if (!main)
        return 1;
    InitSharedGdiObjects(CWnd::FromHandle(main));
    ShowWindow(main, SW_SHOWNORMAL);
    if (setUp)
        setUp(main);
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
