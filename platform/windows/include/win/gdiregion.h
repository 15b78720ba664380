// Regions as y-x banded rectangle lists: horizontal bands, each with sorted,
// disjoint, non-touching spans. The same lists serve filling, framing,
// clipping and hit testing, so a point is "in" a region exactly when filling
// the region paints it. Bands are coalesced, so two equal point sets have
// equal lists. The window manager does its own region arithmetic (visible
// and update regions) on this class rather than through region handles.
#pragma once

#include "win/exports.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace gdi::internal {

struct INTERNAL_API Rect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom excluded

    bool IsEmpty() const { return left >= right || top >= bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect Intersect(const Rect& other) const;
    Rect Normalized() const;
    bool operator==(const Rect&) const = default;
};

struct Span {
    int left, right; // right excluded
    bool operator==(const Span&) const = default;
};
using SpanList = std::vector<Span>;

class INTERNAL_API Region {
public:
    struct Band {
        int top, bottom;
        SpanList spans;
        bool operator==(const Band&) const = default;
    };

    Region() = default;
    explicit Region(const Rect& rect);

    enum class Op { And, Or, Xor, Diff };
    static Region Combine(const Region& a, const Region& b, Op op);
    // Builds a region row by row: `row(y, spans)` fills the sorted, disjoint
    // spans of row y for each y in [top, bottom).
    static Region FromRows(int top, int bottom, const std::function<void(int, SpanList&)>& row);

    bool IsEmpty() const { return m_bands.empty(); }
    bool IsRect() const { return m_bands.size() == 1 && m_bands[0].spans.size() == 1; }
    Rect Bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    bool Contains(int x, int y) const;
    bool Intersects(const Rect& rect) const;
    void Offset(int dx, int dy);
    // The region shrunk by `width - 1` pixels on each side horizontally and
    // `height - 1` vertically: what remains of the points whose whole
    // width x height neighbourhood lies in the region.
    Region Eroded(int width, int height) const;
    const std::vector<Band>& Bands() const { return m_bands; }
    // The band holding row y, or null.
    const Band* BandAt(int y) const;
    // Calls `fn(Rect)` for every rectangle of the region within `clip`.
    template <class Fn> void ForEachRect(const Rect& clip, Fn&& fn) const
    {
        for (const Band& band : m_bands) {
            if (band.bottom <= clip.top)
                continue;
            if (band.top >= clip.bottom)
                break;
            int top = band.top > clip.top ? band.top : clip.top;
            int bottom = band.bottom < clip.bottom ? band.bottom : clip.bottom;
            for (const Span& span : band.spans) {
                int left = span.left > clip.left ? span.left : clip.left;
                int right = span.right < clip.right ? span.right : clip.right;
                if (left < right)
                    fn(Rect{left, top, right, bottom});
            }
        }
    }
    bool operator==(const Region&) const = default;

private:
    void AppendBand(int top, int bottom, SpanList&& spans);
    std::vector<Band> m_bands;
};

// Spans of `a` and `b` combined by `op`; both inputs sorted and disjoint.
INTERNAL_API SpanList CombineSpans(const SpanList& a, const SpanList& b, Region::Op op);

} // namespace gdi::internal
