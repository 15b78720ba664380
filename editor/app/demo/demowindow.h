// The main window of a demo that draws in a window of its own: the window
// class with the demo's procedure, the editor's shared drawing objects, the
// message loop, and the display around them.
#pragma once

#include "base/drawing.h"

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

#include <functional>

// Opens the window at (30, 30) with the size given, lets `setUp` add to it
// once it is shown and runs until it closes: the program's exit code.
inline int RunDemoWindow(const char* className, const char* title, int width, int height, WNDPROC proc,
                         const std::function<void(HWND)>& setUp = {})
{
    display::Start(title);
    if (!AfxStartModules())
        return 1;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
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
