// Rectangles in plain ints and regions: the window manager keeps its update
// and visible regions as the graphics layer's regions, so what it clips and
// what the rasteriser fills are one and the same thing.
#pragma once

#include "win/gdi.h"
#include "win/gdiinternal.h"

#include <algorithm>
#include <optional>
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

// The same box in the graphics layer's terms.
inline gdi::internal::Rect AsRect(const Box& box)
{
    return gdi::internal::Rect{box.left, box.top, box.right, box.bottom};
}

// The box a region makes of a box: coordinates are the system's 16-bit ones,
// and corners given in the wrong order make the box between them.
inline Box RegionBox(const Box& box)
{
    auto narrow = [](int value) -> int { return static_cast<std::int16_t>(value); };
    int left = narrow(box.left), top = narrow(box.top), right = narrow(box.right),
        bottom = narrow(box.bottom);
    return Box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Whether a box as RegionBox gives it shares a point with `regionBox`
// (another such box). Without branches, so that scans over many boxes run
// at the speed of memory.
inline bool Meets(const Box& r, const Box& regionBox)
{
    return (r.left < regionBox.right) & (regionBox.left < r.right) & (r.top < regionBox.bottom) &
           (regionBox.top < r.bottom) & (regionBox.left < regionBox.right) &
           (regionBox.top < regionBox.bottom);
}

// Whether a box, made a region, shares a point with `regionBox` (a box as
// RegionBox gives it).
inline bool Overlaps(const Box& a, const Box& regionBox)
{
    return Meets(RegionBox(a), regionBox);
}

// A region held by value: the graphics layer's own region class, so the
// window manager's arithmetic takes no handles. Copies are made explicitly
// (Copy), since regions can be large.
class Rgn {
public:
    Rgn() = default;
    explicit Rgn(const Box& box) : m_region(ToRect(box)) {}
    explicit Rgn(gdi::internal::Region region) : m_region(std::move(region)) {}
    // A copy of the region behind a handle (an empty region when it is bad).
    static Rgn CopyOf(HRGN region)
    {
        std::optional<gdi::internal::Region> copy = gdi::internal::RegionOfHandle(region);
        return copy ? Rgn(std::move(*copy)) : Rgn();
    }
    Rgn(Rgn&&) noexcept = default;
    Rgn& operator=(Rgn&&) noexcept = default;
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;

    const gdi::internal::Region& Region() const { return m_region; }
    Rgn Copy() const { return Rgn(m_region); }

    // Combinations whose result is one of the operands, or nothing, are
    // answered without building a region: the lists are canonical, so the
    // result is the same.
    Rgn& operator|=(const Rgn& other)
    {
        if (other.IsEmpty())
            return *this;
        if (IsEmpty()) {
            m_region = other.m_region;
            return *this;
        }
        // A rectangle already holding the other region is the union.
        if (m_region.IsRect() &&
            m_region.Bounds().Intersect(other.m_region.Bounds()) == other.m_region.Bounds())
            return *this;
        return Combine(other.m_region, Op::Or);
    }
    Rgn& operator&=(const Rgn& other)
    {
        if (other.m_region.IsRect())
            return Within(other.m_region.Bounds());
        if (IsEmpty() || other.IsEmpty() || Apart(other.m_region.Bounds())) {
            m_region = gdi::internal::Region();
            return *this;
        }
        return Combine(other.m_region, Op::And);
    }
    Rgn& operator-=(const Rgn& other)
    {
        if (IsEmpty() || other.IsEmpty() || Apart(other.m_region.Bounds()))
            return *this;
        return Combine(other.m_region, Op::Diff);
    }
    Rgn& operator|=(const Box& box) { return *this |= Rgn(box); }
    Rgn& operator&=(const Box& box) { return Within(ToRect(box)); }
    Rgn& operator-=(const Box& box)
    {
        gdi::internal::Rect rect = ToRect(box);
        if (IsEmpty() || rect.IsEmpty() || Apart(rect))
            return *this;
        return Combine(gdi::internal::Region(rect), Op::Diff);
    }

    void Offset(int dx, int dy)
    {
        m_region.Offset(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy));
    }
    Box Bounds() const
    {
        gdi::internal::Rect r = m_region.Bounds();
        return Box{r.left, r.top, r.right, r.bottom};
    }
    bool IsEmpty() const { return m_region.IsEmpty(); }
    bool Intersects(const Box& box) const { return m_region.Intersects(ToRect(box)); }
    bool operator==(const Rgn& other) const { return m_region == other.m_region; }

private:
    using Op = gdi::internal::Region::Op;
    static gdi::internal::Rect ToRect(const Box& box)
    {
        Box b = RegionBox(box);
        return gdi::internal::Rect{b.left, b.top, b.right, b.bottom};
    }
    // Whether the region's bounds and `rect` share no point.
    bool Apart(const gdi::internal::Rect& rect) const { return m_region.Bounds().Intersect(rect).IsEmpty(); }
    Rgn& Within(const gdi::internal::Rect& rect)
    {
        if (IsEmpty())
            return *this;
        gdi::internal::Rect bounds = m_region.Bounds();
        gdi::internal::Rect common = bounds.Intersect(rect);
        if (common == bounds) // wholly inside
            return *this;
        if (common.IsEmpty()) {
            m_region = gdi::internal::Region();
            return *this;
        }
        return Combine(gdi::internal::Region(rect), Op::And);
    }
    Rgn& Combine(const gdi::internal::Region& other, Op op)
    {
        m_region = gdi::internal::Region::Combine(m_region, other, op);
        return *this;
    }
    gdi::internal::Region m_region;
};

} // namespace user
