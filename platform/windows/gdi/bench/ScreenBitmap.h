// A memory device context on a screen-sized colour bitmap, for benchmarks
// that draw whole screens.
#pragma once

#include "win/gdi.h"

namespace bench {

constexpr int Width = 1024, Height = 768;

class Screen {
public:
    Screen()
    {
        HDC display = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(display, Width, Height);
        old = SelectObject(dc, bitmap);
        DeleteDC(display);
    }
    ~Screen()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

} // namespace bench
