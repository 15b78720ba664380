// A memory device context on a colour bitmap, for pixel tests.
#pragma once

#include "win/gdi.h"
#include "win/gdiinternal.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <vector>

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 255, 0);

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = White, bool monochrome = false)
        : width(width), height(height)
    {
        screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(nullptr);
        bitmap = monochrome ? CreateBitmap(width, height, 1, 1, nullptr)
                            : CreateCompatibleBitmap(screen, width, height);
        previous = HBITMAP(SelectObject(dc, bitmap));
        Fill(fill);
    }
    ~Canvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DeleteDC(screen);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    // A pixel of the bitmap, whatever the context's clipping.
    COLORREF At(int x, int y) const
    {
        const gdi::internal::Surface* surface = gdi::internal::SurfaceOf(dc);
        return surface->Contains(x, y) ? gdi::internal::RgbFromPixel(surface->At(x, y)) : CLR_INVALID;
    }
    // Every pixel, row by row.
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> all;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                all.push_back(At(x, y));
        return all;
    }
    // The canvas as text, one character a pixel: '.' for `background`, '#' for
    // black, 'o' for anything else. Shown when a picture test fails.
    std::string Picture(COLORREF background = White) const
    {
        std::string text;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                COLORREF c = At(x, y);
                text += c == background ? '.' : c == Black ? '#' : 'o';
            }
            text += '\n';
        }
        return text;
    }

    int width, height;
    HDC screen, dc;
    HBITMAP bitmap, previous;
};

// Selects an object for the life of a scope and deletes it afterwards.
template <class H> class Selected {
public:
    Selected(HDC dc, H object) : m_dc(dc), m_object(object), m_previous(SelectObject(dc, object)) {}
    ~Selected()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_object);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    H m_object;
    HGDIOBJ m_previous;
};

inline POINT Pt(int x, int y)
{
    return POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

inline RECT Rc(int left, int top, int right, int bottom)
{
    return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
}

// Whether the process has loaded a shared library (by its file name).
inline bool Loaded(const char* library)
{
    void* handle = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}
