// A framebuffer of 32-bit pixels: the screen, every bitmap and every memory
// device context draw into one. Pixels are 0x00RRGGBB (the byte order Cairo
// and SDL call RGB24/XRGB8888); the top byte is always 0. A monochrome
// surface holds only black (0) and white (0xFFFFFF).
#pragma once

#include "win/gdidefs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include <sys/mman.h>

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

// A surface's pixels. Black ones come from calloc, which hands out fresh
// pages from the system (already zero) without writing them: a large screen
// or bitmap costs only the pages that are drawn on. Black buffers of a huge
// page or more (a screen) are mapped on their own at a huge page's boundary
// and asked for in huge pages: a window drawn on one faults in a page or
// two, not a page for each row it touches.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(std::size_t count, Pixel fill) : m_pixels(Allocate(count, fill == 0)), m_count(count)
    {
        if (fill != 0)
            std::fill_n(data(), count, fill);
    }
    PixelBuffer(const PixelBuffer& other) : m_pixels(Allocate(other.m_count, false)), m_count(other.m_count)
    {
        std::copy_n(other.data(), m_count, data());
    }
    PixelBuffer(PixelBuffer&& other) noexcept
        : m_pixels(std::move(other.m_pixels)), m_count(std::exchange(other.m_count, 0))
    {
    }
    PixelBuffer& operator=(const PixelBuffer& other)
    {
        if (this != &other)
            *this = PixelBuffer(other);
        return *this;
    }
    PixelBuffer& operator=(PixelBuffer&& other) noexcept
    {
        m_pixels = std::move(other.m_pixels);
        m_count = std::exchange(other.m_count, 0);
        return *this;
    }

    Pixel* data() { return m_pixels.get(); }
    const Pixel* data() const { return m_pixels.get(); }

private:
    static constexpr std::size_t HugePage = std::size_t(2) << 20;

    // The bytes of a mapping of their own, 0 for pixels from the heap
    // (a deleter made without them holds 0).
    struct Free {
        std::size_t mapped;
        void operator()(Pixel* pixels) const
        {
            if (mapped)
                ::munmap(pixels, mapped);
            else
                std::free(pixels);
        }
    };
    static std::unique_ptr<Pixel[], Free> Allocate(std::size_t count, bool zeroed)
    {
        if (count == 0)
            return {nullptr, Free{0}};
        if (zeroed && count <= SIZE_MAX / sizeof(Pixel) - 2 * HugePage && count * sizeof(Pixel) >= HugePage) {
            std::size_t bytes = (count * sizeof(Pixel) + HugePage - 1) / HugePage * HugePage;
            if (Pixel* pixels = MapHuge(bytes))
                return std::unique_ptr<Pixel[], Free>(pixels, Free{bytes});
        }
        void* pixels = zeroed ? std::calloc(count, sizeof(Pixel)) : std::malloc(count * sizeof(Pixel));
        if (!pixels)
            throw std::bad_alloc();
        return std::unique_ptr<Pixel[], Free>(static_cast<Pixel*>(pixels), Free{0});
    }
    // `bytes` (whole huge pages) of zeros at a huge page's boundary; null
    // when the system refuses.
    static Pixel* MapHuge(std::size_t bytes)
    {
        void* mapped =
            ::mmap(nullptr, bytes + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        if (const std::uintptr_t end = start + bytes + HugePage; end > aligned + bytes)
            ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
        ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE); // advice: fine if refused
        return reinterpret_cast<Pixel*>(aligned);
    }
    std::unique_ptr<Pixel[], Free> m_pixels;
    std::size_t m_count = 0;
};

// Where drawing went on a surface someone watches (the graphics layer's
// own, behind the screen-watching calls of gdiinternal.h).
class DrawingNotes;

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

    // The notes drawing on this surface leaves while someone watches it (the
    // screen, while a window keeps what lies under it); null otherwise, so
    // that drawing nobody watches pays one test.
    DrawingNotes* Notes() const { return m_notes.notes; }
    void SetNotes(DrawingNotes* notes) { m_notes.notes = notes; }

private:
    // Watching belongs to the surface, not to its pixels: a copy is not
    // watched, and an assignment leaves the watching as it was.
    struct NotesSlot {
        DrawingNotes* notes = nullptr;
        NotesSlot() = default;
        NotesSlot(const NotesSlot&) {}
        NotesSlot& operator=(const NotesSlot&) { return *this; }
    };

    int m_width = 0;
    int m_height = 0;
    bool m_monochrome = false;
    PixelBuffer m_pixels;
    NotesSlot m_notes;
};

} // namespace gdi::internal
