// A framebuffer of 32-bit pixels: the screen, every bitmap and every memory
// device context draw into one. Pixels are 0x00RRGGBB (the byte order Cairo
// and SDL call RGB24/XRGB8888); the top byte is always 0. A monochrome
// surface holds only black (0) and white (0xFFFFFF).
#pragma once

#include "win/gdidefs.h"

#include <cstdint>
#include <vector>

namespace gdi::internal {

using Pixel = std::uint32_t;
constexpr Pixel PixelMask = 0x00FFFFFF;
constexpr Pixel WhitePixel = 0x00FFFFFF;
constexpr Pixel BlackPixel = 0;

constexpr Pixel PixelFromRgb(COLORREF colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr COLORREF RgbFromPixel(Pixel pixel)
{
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, bool monochrome, Pixel fill = 0)
        : m_width(width), m_height(height), m_monochrome(monochrome),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
    {
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsMonochrome() const { return m_monochrome; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    Pixel* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const Pixel* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    Pixel* Data() { return m_pixels.data(); }
    const Pixel* Data() const { return m_pixels.data(); }

private:
    int m_width = 0;
    int m_height = 0;
    bool m_monochrome = false;
    std::vector<Pixel> m_pixels;
};

} // namespace gdi::internal
