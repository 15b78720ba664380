// Rectangles in plain ints and regions held by handle: the window manager
// keeps its update and visible regions as the graphics layer's regions, so
// what it clips and what the rasteriser fills are one and the same thing.
#pragma once

#include "win/gdi.h"

#include <algorithm>
#include <utility>

namespace user {

// A rectangle in int coordinates; right and bottom are excluded.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    Box Offset(int dx, int dy) const { return Box{left + dx, top + dy, right + dx, bottom + dy}; }
    Box Intersect(const Box& other) const
    {
        return Box{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                   std::min(bottom, other.bottom)};
    }
    bool operator==(const Box&) const = default;
};

inline RECT ToRECT(const Box& box)
{
    RECT r;
    r.left = static_cast<std::int16_t>(box.left);
    r.top = static_cast<std::int16_t>(box.top);
    r.right = static_cast<std::int16_t>(box.right);
    r.bottom = static_cast<std::int16_t>(box.bottom);
    return r;
}

inline Box FromRECT(const RECT& r)
{
    return Box{r.left, r.top, r.right, r.bottom};
}

// A region owned by this object.
class Rgn {
public:
    Rgn() : m_handle(CreateRectRgn(0, 0, 0, 0)) {}
    explicit Rgn(const Box& box) : m_handle(CreateRectRgn(box.left, box.top, box.right, box.bottom)) {}
    // A copy of a region someone else owns (an empty region when it is bad).
    static Rgn CopyOf(HRGN region)
    {
        Rgn copy;
        if (region)
            CombineRgn(copy.m_handle, region, nullptr, RGN_COPY);
        return copy;
    }
    ~Rgn()
    {
        if (m_handle)
            DeleteObject(m_handle);
    }
    Rgn(Rgn&& other) noexcept : m_handle(std::exchange(other.m_handle, HRGN())) {}
    Rgn& operator=(Rgn&& other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;

    HRGN Handle() const { return m_handle; }
    Rgn Copy() const { return CopyOf(m_handle); }

    Rgn& operator|=(const Rgn& other) { return Combine(other, RGN_OR); }
    Rgn& operator&=(const Rgn& other) { return Combine(other, RGN_AND); }
    Rgn& operator-=(const Rgn& other) { return Combine(other, RGN_DIFF); }
    Rgn& operator|=(const Box& box) { return Combine(box, RGN_OR); }
    Rgn& operator&=(const Box& box) { return Combine(box, RGN_AND); }
    Rgn& operator-=(const Box& box) { return Combine(box, RGN_DIFF); }

    void Offset(int dx, int dy) { OffsetRgn(m_handle, dx, dy); }
    Box Bounds() const
    {
        RECT r{};
        GetRgnBox(m_handle, &r);
        return FromRECT(r);
    }
    bool IsEmpty() const { return Bounds().IsEmpty(); }

private:
    Rgn& Combine(const Rgn& other, int mode)
    {
        CombineRgn(m_handle, m_handle, other.m_handle, mode);
        return *this;
    }
    // Rectangles pass through one region kept for the purpose, so that
    // arithmetic with rectangles takes no handle values.
    Rgn& Combine(const Box& box, int mode)
    {
        static HRGN scratch = CreateRectRgn(0, 0, 0, 0);
        SetRectRgn(scratch, box.left, box.top, box.right, box.bottom);
        CombineRgn(m_handle, m_handle, scratch, mode);
        return *this;
    }
    HRGN m_handle;
};

} // namespace user
