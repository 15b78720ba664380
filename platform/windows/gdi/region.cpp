/*
 * Stores a region as horizontal bands sorted top to bottom, each holding a sorted list of disjoint
 * spans, and works on it through that band list. Combine cuts both regions at every band edge and
 * merges the two span lists in each slice with a left-to-right edge sweep. AppendBand and FromRows
 * grow a region from the bottom and fold a new band into the last one when it touches it and has
 * the same spans, so identical neighbours never stay split. The queries find a band by binary
 * search on band bottoms, then a span the same way, and Eroded shrinks the region by a box.
 */
#include "region.h"

#include "win/gdidefs.h"

#include <algorithm>

namespace gdi::internal {

Rect Rect::Intersect(const Rect& other) const
{
    Rect result{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    // An empty overlap comes back as the default Rect rather than with its crossed coordinates.
    return result.IsEmpty() ? Rect{} : result;
}

Rect Rect::Normalized() const
{
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

Region::Region(const Rect& rect)
{
    // An empty rectangle gives a region with no bands, which is what the band code treats as
    // empty.
    if (!rect.IsEmpty())
        m_bands.push_back(Band{rect.top, rect.bottom, {Span{rect.left, rect.right}}});
}

void Region::AppendBand(int top, int bottom, SpanList&& spans)
{
    // Dropping empty bands here keeps every stored band non-empty, which Bounds relies on when it
    // reads spans.front() and spans.back().
    if (spans.empty() || top >= bottom)
        return;
    // A band that starts where the last ends with equal spans only lengthens the last.
    if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().spans == spans) {
        m_bands.back().bottom = bottom;
        return;
    }
    m_bands.push_back(Band{top, bottom, std::move(spans)});
}

SpanList CombineSpans(const SpanList& a, const SpanList& b, Region::Op op)
{
    SpanList result;
    // Shortcuts for an empty side: Xor and Or with nothing give the other list, Diff of nothing
    // removed gives a.
    if (op == Region::Op::And && (a.empty() || b.empty()))
        return result;
    if (op == Region::Op::Diff && b.empty())
        return a;
    if ((op == Region::Op::Or || op == Region::Op::Xor) && (a.empty() || b.empty()))
        return a.empty() ? b : a;

    auto inside = [op](bool inA, bool inB) {
        switch (op) {
        case Region::Op::And:
            return inA && inB;
        case Region::Op::Or:
            return inA || inB;
        case Region::Op::Xor:
            return inA != inB;
        case Region::Op::Diff:
            return inA && !inB;
        }
        return false;
    };
    // Sweep the edges of both lists from left to right.
    std::size_t i = 0, j = 0;
    bool inA = false, inB = false, in = false;
    int start = 0;
    // Index 2n is the left edge of span n and 2n+1 its right edge, so each edge passed flips
    // membership of its list. Edges at the same x flip both at once. For And of a {0,5} and b
    // {3,8}: x 3 starts the span, x 5 closes it, giving {3,5}.
    while (i < a.size() * 2 || j < b.size() * 2) {
        // INT32_MAX stands in for a list with no edges left, so the other list's edges are always
        // taken first.
        int xa = i < a.size() * 2 ? (i % 2 ? a[i / 2].right : a[i / 2].left) : INT32_MAX;
        int xb = j < b.size() * 2 ? (j % 2 ? b[j / 2].right : b[j / 2].left) : INT32_MAX;
        int x = std::min(xa, xb);
        if (xa == x) {
            inA = !inA;
            ++i;
        }
        if (xb == x) {
            inB = !inB;
            ++j;
        }
        bool now = inside(inA, inB);
        if (now == in)
            continue;
        if (now) {
            start = x;
        } else if (!result.empty() && result.back().right == start) {
            result.back().right = x;
        } else {
            result.push_back(Span{start, x});
        }
        in = now;
    }
    return result;
}

Region Region::Combine(const Region& a, const Region& b, Op op)
{
    // Between two consecutive distinct edges each region has either one band throughout or none.
    std::vector<int> edges;
    edges.reserve((a.m_bands.size() + b.m_bands.size()) * 2);
    for (const Band& band : a.m_bands) {
        edges.push_back(band.top);
        edges.push_back(band.bottom);
    }
    for (const Band& band : b.m_bands) {
        edges.push_back(band.top);
        edges.push_back(band.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    static const SpanList none;
    Region result;
    std::size_t ia = 0, ib = 0;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        int top = edges[k], bottom = edges[k + 1];
        // Slices go downwards, so both band indexes only move forward and the whole merge is
        // linear in bands.
        while (ia < a.m_bands.size() && a.m_bands[ia].bottom <= top)
            ++ia;
        while (ib < b.m_bands.size() && b.m_bands[ib].bottom <= top)
            ++ib;
        // A slice that falls in a gap between bands of a region uses the empty list.
        const SpanList& sa = ia < a.m_bands.size() && a.m_bands[ia].top <= top ? a.m_bands[ia].spans : none;
        const SpanList& sb = ib < b.m_bands.size() && b.m_bands[ib].top <= top ? b.m_bands[ib].spans : none;
        result.AppendBand(top, bottom, CombineSpans(sa, sb, op));
    }
    return result;
}

Region Region::FromRows(int top, int bottom, const std::function<void(int, SpanList&)>& row)
{
    Region result;
    SpanList spans;
    for (int y = top; y < bottom; ++y) {
        spans.clear();
        // The callback fills the spans for row y, and they are stored as written.
        row(y, spans);
        if (spans.empty())
            continue;
        // A row like the one above only lengthens that band: the spans are
        // copied for a new band alone.
        if (!result.m_bands.empty() && result.m_bands.back().bottom == y && result.m_bands.back().spans == spans)
            result.m_bands.back().bottom = y + 1;
        else
            result.m_bands.push_back(Band{y, y + 1, spans});
    }
    return result;
}

Rect Region::Bounds() const
{
    if (m_bands.empty())
        return Rect{};
    // Top and bottom come from the first and last bands; left and right need every band, using
    // each band's first and last span.
    Rect bounds{INT32_MAX, m_bands.front().top, INT32_MIN, m_bands.back().bottom};
    for (const Band& band : m_bands) {
        bounds.left = std::min(bounds.left, band.spans.front().left);
        bounds.right = std::max(bounds.right, band.spans.back().right);
    }
    return bounds;
}

int Region::Complexity() const
{
    if (m_bands.empty())
        return NULLREGION;
    return IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

const Region::Band* Region::BandAt(int y) const
{
    // Finds the first band whose bottom lies below y; y is in it only if its top is not below y,
    // otherwise y falls in a gap.
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y,
                               [](int value, const Band& band) { return value < band.bottom; });
    if (it == m_bands.end() || it->top > y)
        return nullptr;
    return &*it;
}

bool Region::Contains(int x, int y) const
{
    const Band* band = BandAt(y);
    if (!band)
        return false;
    auto it = std::upper_bound(band->spans.begin(), band->spans.end(), x,
                               [](int value, const Span& span) { return value < span.right; });
    // The first span ending past x holds x when its left is at or before x, so right edges are
    // excluded.
    return it != band->spans.end() && it->left <= x;
}

bool Region::Intersects(const Rect& rect) const
{
    bool found = false;
    // True as soon as ForEachRect reports any rectangle for rect.
    ForEachRect(rect, [&](const Rect&) { found = true; });
    return found;
}

void Region::Offset(int dx, int dy)
{
    // Offsets saturate far outside any surface, so repeated moves cannot overflow.
    static constexpr long long limit = 1 << 28;
    auto move = [](int value, int by) {
        // The sum is formed in long long before clamping to plus or minus 2^28, so it cannot
        // overflow int.
        return static_cast<int>(std::clamp(value + static_cast<long long>(by), -limit, limit));
    };
    for (Band& band : m_bands) {
        band.top = move(band.top, dy);
        band.bottom = move(band.bottom, dy);
        for (Span& span : band.spans) {
            span.left = move(span.left, dx);
            span.right = move(span.right, dx);
        }
    }
}

Region Region::Eroded(int width, int height) const
{
    // A box erosion is separable: erode the rows, then the columns.
    Region rows;
    for (const Band& band : m_bands) {
        SpanList spans;
        for (const Span& span : band.spans)
            if (span.right - span.left > 2 * (width - 1))
                spans.push_back(Span{span.left + width - 1, span.right - (width - 1)});
        rows.AppendBand(band.top, band.bottom, std::move(spans));
    }
    Region result = rows;
    Rect bounds = Bounds();
    // Too tall an erosion leaves nothing: height 3 against a height of 4 gives 4 >= 4 and an empty
    // region.
    if (2LL * (height - 1) >= bounds.Height())
        return Region{};
    for (int k = 1; k < height; ++k) {
        Region up = rows, down = rows;
        up.Offset(0, -k);
        down.Offset(0, k);
        // A row stays only if the rows k above and k below were also kept by the row erosion, for
        // every k up to height - 1.
        result = Combine(Combine(result, up, Op::And), down, Op::And);
    }
    return result;
}

} // namespace gdi::internal
