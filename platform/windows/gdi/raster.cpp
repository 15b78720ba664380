#include "raster.h"

#include "rop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

namespace gdi {

namespace {

template <class Op> inline void SpanLoop(Pixel* row, int left, int right, const Paint& paint, int y, Op op)
{
    if (!paint.pattern) {
        Pixel p = paint.colour;
        for (int x = left; x < right; ++x)
            row[x] = op(p, row[x]);
        return;
    }
    int r = (y - paint.originY) & 7;
    const Pixel* pattern = paint.pattern->pixels[r];
    unsigned mask = paint.pattern->opaque[r];
    for (int x = left; x < right; ++x) {
        int i = (x - paint.originX) & 7;
        if (mask >> i & 1)
            row[x] = op(pattern[i], row[x]);
    }
}

const int* DashPattern(int style, int& length)
{
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        length = 2;
        return dash;
    case PS_DOT:
        length = 2;
        return dot;
    case PS_DASHDOT:
        length = 4;
        return dashDot;
    case PS_DASHDOTDOT:
        length = 6;
        return dashDotDot;
    default:
        length = 0;
        return nullptr;
    }
}

// Plots the pixels of one line, without its last one; the dash position
// runs on from segment to segment. Pixel i of a line steps i along its major
// axis and round(i * minor / major) along the other, halves rounding up; only
// the steps whose major coordinate lies within the clip bounds are walked.
class LinePlotter {
public:
    LinePlotter(DeviceContext& dc, const PenPaint& pen)
        : m_surface(*dc.Target()), m_clip(dc.EffectiveClip()), m_pen(pen), m_simple(m_clip.IsRect()),
          m_bounds(m_clip.Bounds())
    {
        int count = 0;
        const int* dashes = DashPattern(pen.style, count);
        for (int i = 0; i < count; ++i)
            for (int pixel = 0; pixel < dashes[i]; ++pixel)
                m_dashes[m_period++] = i % 2 == 0;
    }

    void Segment(Point a, Point b)
    {
        long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
        bool xMajor = std::llabs(dx) >= std::llabs(dy);
        long long major = xMajor ? std::llabs(dx) : std::llabs(dy),
                  minor = xMajor ? std::llabs(dy) : std::llabs(dx);
        int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
        int majorStart = xMajor ? a.x : a.y, minorStart = xMajor ? a.y : a.x;
        if (major == 0 || m_bounds.IsEmpty())
            return;
        if (minor == 0 && m_period == 0 && m_simple) {
            Straight(xMajor, majorStart, majorStep, major, minorStart);
            return;
        }
        // The steps whose major coordinate is inside the bounds.
        long long low = xMajor ? m_bounds.left : m_bounds.top,
                  high = (xMajor ? m_bounds.right : m_bounds.bottom) - 1;
        long long first = majorStep > 0 ? low - majorStart : majorStart - high;
        long long last = majorStep > 0 ? high - majorStart : majorStart - low;
        first = std::max(first, 0LL);
        last = std::min(last, major - 1);
        if (first > last) {
            Advance(major);
            return;
        }
        Advance(first);
        // minor offset = floor((2 i minor + major) / (2 major)), kept incrementally.
        long long twiceMajor = 2 * major;
        long long numerator = 2 * first * minor + major;
        long long offset = numerator / twiceMajor, remainder = numerator % twiceMajor;
        for (long long i = first; i <= last; ++i) {
            int along = majorStart + static_cast<int>(majorStep * i);
            int across = minorStart + static_cast<int>(minorStep * offset);
            Plot(xMajor ? along : across, xMajor ? across : along);
            remainder += 2 * minor;
            while (remainder >= twiceMajor) {
                remainder -= twiceMajor;
                ++offset;
            }
        }
        Advance(major - 1 - last);
    }

    // One pixel of a path the caller walks itself, at the next dash position.
    void Dot(Point p) { Plot(p.x, p.y); }

private:
    // A solid segment along a row or a column, within a rectangular clip:
    // the pixels from `start` over `length` steps of `step`, the last
    // excluded, as one run.
    void Straight(bool alongRow, int start, int step, long long length, int at)
    {
        const Paint& paint = m_pen.ink;
        if (paint.null)
            return;
        long long low = step > 0 ? start : start - length + 1, high = step > 0 ? start + length - 1 : start;
        if (alongRow) {
            if (at < m_bounds.top || at >= m_bounds.bottom)
                return;
            low = std::max<long long>(low, m_bounds.left);
            high = std::min<long long>(high, m_bounds.right - 1);
            if (low <= high)
                PaintSpan(m_surface, at, static_cast<int>(low), static_cast<int>(high) + 1, paint);
            return;
        }
        if (at < m_bounds.left || at >= m_bounds.right)
            return;
        low = std::max<long long>(low, m_bounds.top);
        high = std::min<long long>(high, m_bounds.bottom - 1);
        if (paint.rop2 == R2_COPYPEN && !paint.pattern) {
            for (long long y = low; y <= high; ++y)
                m_surface.Row(static_cast<int>(y))[at] = paint.colour;
            return;
        }
        for (long long y = low; y <= high; ++y)
            PaintSpan(m_surface, static_cast<int>(y), at, at + 1, paint);
    }

    void Advance(long long pixels)
    {
        if (m_period > 0)
            m_dash = static_cast<std::size_t>((m_dash + pixels) % static_cast<long long>(m_period));
    }

    void Plot(int x, int y)
    {
        const Paint* paint = &m_pen.ink;
        if (m_period > 0) {
            if (!m_dashes[m_dash])
                paint = &m_pen.gap;
            m_dash = (m_dash + 1) % m_period;
        }
        if (paint->null)
            return;
        if (m_simple ? !m_bounds.Contains(x, y) : !m_clip.Contains(x, y))
            return;
        if (!paint->pattern) {
            Pixel& pixel = m_surface.Row(y)[x];
            pixel = paint->rop2 == R2_COPYPEN ? paint->colour : ApplyRop2(paint->rop2, paint->colour, pixel);
            return;
        }
        PaintSpan(m_surface, y, x, x + 1, *paint);
    }

    Surface& m_surface;
    const Region& m_clip;
    const PenPaint& m_pen;
    bool m_simple;
    Rect m_bounds;
    // One entry a pixel of the style's period: drawn or a gap; no period for
    // a solid pen. The longest style repeats after 24 pixels.
    std::array<bool, 24> m_dashes{};
    std::size_t m_period = 0;
    std::size_t m_dash = 0;
};

// The pixels of a row within `radius` of the segment from a to b.
bool CapsuleRow(Point a, Point b, double radius, int y, Span& span)
{
    double low = 1e18, high = -1e18;
    auto disc = [&](Point c) {
        double dy = y - c.y;
        if (std::fabs(dy) <= radius) {
            double half = std::sqrt(radius * radius - dy * dy);
            low = std::min(low, c.x - half);
            high = std::max(high, c.x + half);
        }
    };
    disc(a);
    disc(b);
    // The band around the segment: points whose projection falls on it and
    // whose distance is at most the radius.
    double ux = b.x - a.x, uy = b.y - a.y, length = std::hypot(ux, uy);
    if (length > 0) {
        ux /= length;
        uy /= length;
        // For x on row y: projection t = (x - a.x) ux + (y - a.y) uy in [0, length],
        // distance |-(x - a.x) uy + (y - a.y) ux| <= radius.
        double lowX = -1e18, highX = 1e18;
        auto limit = [&](double coefficient, double constant, double min, double max) {
            // min <= coefficient * (x - a.x) + constant <= max
            if (std::fabs(coefficient) < 1e-12) {
                if (constant < min || constant > max)
                    highX = -1e18;
                return;
            }
            double x1 = (min - constant) / coefficient, x2 = (max - constant) / coefficient;
            lowX = std::max(lowX, std::min(x1, x2));
            highX = std::min(highX, std::max(x1, x2));
        };
        limit(ux, (y - a.y) * uy, 0, length);
        limit(-uy, (y - a.y) * ux, -radius, radius);
        if (lowX <= highX) {
            low = std::min(low, lowX + a.x);
            high = std::max(high, highX + a.x);
        }
    }
    if (low > high)
        return false;
    constexpr double limit = 1 << 28;
    low = std::clamp(low, -limit, limit);
    high = std::clamp(high, -limit, limit);
    span = Span{static_cast<int>(std::ceil(low - 1e-9)), static_cast<int>(std::floor(high + 1e-9)) + 1};
    return span.left < span.right;
}

// The box of points (surface coordinates, each a pixel) widened by
// `margin` pixels on every side.
Rect BoundsOf(std::span<const Point> points, int margin)
{
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Point& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return Rect{box.left - margin, box.top - margin, box.right + 1 + margin, box.bottom + 1 + margin};
}

void DrawWidePolyline(DeviceContext& dc, std::span<const Point> points, bool closed, const PenPaint& pen)
{
    double radius = pen.width / 2.0;
    std::vector<std::pair<Point, Point>> segments;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        segments.push_back({points[i], points[i + 1]});
    if (closed && points.size() > 2)
        segments.push_back({points.back(), points.front()});
    if (segments.empty() && !points.empty())
        segments.push_back({points[0], points[0]});
    int top = INT32_MAX, bottom = INT32_MIN;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int reach = static_cast<int>(std::ceil(radius)) + 1;
    Rect clipBounds = dc.EffectiveClip().Bounds();
    top = std::max(top - reach, clipBounds.top);
    bottom = std::min(bottom + reach + 1, clipBounds.bottom);
    Region shape = Region::FromRows(top, bottom, [&](int y, SpanList& spans) {
        SpanList row;
        Span span{};
        for (const auto& [a, b] : segments)
            if (CapsuleRow(a, b, radius, y, span))
                row.push_back(span);
        std::sort(row.begin(), row.end(), [](const Span& l, const Span& r) { return l.left < r.left; });
        for (const Span& s : row) {
            if (!spans.empty() && s.left <= spans.back().right)
                spans.back().right = std::max(spans.back().right, s.right);
            else
                spans.push_back(s);
        }
    });
    PaintRegion(dc, shape, pen.ink);
}

} // namespace

void FillPixels(Pixel* out, std::size_t count, Pixel colour)
{
    // A short run (a frame's side, a line) is stored in place: the call
    // would cost more than the stores.
    if (count <= 8) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = colour;
        return;
    }
    static_assert(sizeof(wchar_t) == sizeof(Pixel));
    std::wmemset(reinterpret_cast<wchar_t*>(out), static_cast<wchar_t>(colour), count);
}

void PaintSpan(Surface& surface, int y, int left, int right, const Paint& paint)
{
    if (paint.null || left >= right)
        return;
    Pixel* row = surface.Row(y);
    switch (paint.rop2) {
    case R2_COPYPEN:
        if (!paint.pattern) {
            FillPixels(row + left, static_cast<std::size_t>(right - left), paint.colour);
            return;
        }
        if (paint.pattern->opaque[(y - paint.originY) & 7] == 0xFF) {
            // A whole pattern row: the eight pixels from `left` on, then
            // copies of what is done in doubling blocks (each a multiple of
            // eight pixels long, so the pattern runs on unbroken).
            const Pixel* line = paint.pattern->pixels[(y - paint.originY) & 7];
            Pixel* out = row + left;
            std::size_t count = static_cast<std::size_t>(right - left),
                        done = std::min<std::size_t>(count, 8);
            for (std::size_t i = 0; i < done; ++i)
                out[i] = line[(left + static_cast<int>(i) - paint.originX) & 7];
            while (done < count) {
                std::size_t block = std::min(done, count - done);
                std::memcpy(out + done, out, block * sizeof(Pixel));
                done += block;
            }
            return;
        }
        SpanLoop(row, left, right, paint, y, [](Pixel p, Pixel) { return p; });
        return;
    case R2_NOT:
        for (int x = left; x < right; ++x)
            row[x] ^= PixelMask;
        return;
    case R2_NOP:
        return;
    case R2_XORPEN:
        SpanLoop(row, left, right, paint, y, [](Pixel p, Pixel d) { return p ^ d; });
        return;
    case R2_MASKPEN:
        SpanLoop(row, left, right, paint, y, [](Pixel p, Pixel d) { return p & d; });
        return;
    case R2_MERGEPEN:
        SpanLoop(row, left, right, paint, y, [](Pixel p, Pixel d) { return p | d; });
        return;
    case R2_BLACK:
        FillPixels(row + left, static_cast<std::size_t>(right - left), Pixel{0});
        return;
    case R2_WHITE:
        FillPixels(row + left, static_cast<std::size_t>(right - left), PixelMask);
        return;
    default: {
        unsigned table = static_cast<unsigned>(paint.rop2 - 1) & 15;
        SpanLoop(row, left, right, paint, y,
                 [table](Pixel p, Pixel d) { return EvaluateRop2Table(table, p, d); });
        return;
    }
    }
}

ClippedRows::ClippedRows(Surface& surface, const Region& clip)
    : m_surface(surface), m_clip(clip), m_simple(clip.IsRect()), m_bounds(clip.Bounds())
{
}

void ClippedRows::Paint(int y, int left, int right, const gdi::Paint& paint) const
{
    if (y < m_bounds.top || y >= m_bounds.bottom)
        return;
    left = std::max(left, m_bounds.left);
    right = std::min(right, m_bounds.right);
    if (left >= right)
        return;
    if (m_simple) {
        PaintSpan(m_surface, y, left, right, paint);
        return;
    }
    if (const Region::Band* band = m_clip.BandAt(y))
        for (const Span& span : band->spans)
            PaintSpan(m_surface, y, std::max(left, span.left), std::min(right, span.right), paint);
}

void PaintRect(DeviceContext& dc, const Rect& rect, const Paint& paint)
{
    Surface* surface = dc.Target();
    if (!surface || paint.null || rect.IsEmpty())
        return;
    NoteDrawing(dc, *surface, rect);
    const bool solid = paint.rop2 == R2_COPYPEN && !paint.pattern;
    dc.EffectiveClip().ForEachRect(rect, [&](const Rect& part) {
        if (solid) {
            const std::size_t width = static_cast<std::size_t>(part.right - part.left);
            for (int y = part.top; y < part.bottom; ++y)
                FillPixels(surface->Row(y) + part.left, width, paint.colour);
            return;
        }
        for (int y = part.top; y < part.bottom; ++y)
            PaintSpan(*surface, y, part.left, part.right, paint);
    });
}

void PaintRegion(DeviceContext& dc, const Region& region, const Paint& paint)
{
    Surface* surface = dc.Target();
    if (!surface || paint.null || region.IsEmpty())
        return;
    NoteDrawing(dc, *surface, region);
    // The region's spans cut by the clip's row by row: each pixel of both
    // is painted once, as by their intersection, which is never made.
    ClippedRows target(*surface, dc.EffectiveClip());
    region.ForEachRect(target.Bounds(), [&](const Rect& part) {
        for (int y = part.top; y < part.bottom; ++y)
            target.Paint(y, part.left, part.right, paint);
    });
}

Paint SolidPaint(DeviceContext& dc, COLORREF colour, int rop2)
{
    Paint paint;
    paint.rop2 = rop2;
    paint.colour = dc.PixelFor(colour);
    return paint;
}

Paint BrushPaint(DeviceContext& dc, const BrushObject* brush, int rop2)
{
    Paint paint;
    paint.rop2 = rop2;
    if (!brush || brush->style == BS_NULL) {
        paint.null = true;
        return paint;
    }
    paint.originX = dc.state.brushOrigin.x + dc.origin.x;
    paint.originY = dc.state.brushOrigin.y + dc.origin.y;
    switch (brush->style) {
    case BS_HATCHED: {
        auto pattern = std::make_shared<Pattern>();
        Pixel ink = dc.PixelFor(brush->colour), background = dc.PixelFor(dc.state.backgroundColour);
        bool opaque = dc.state.backgroundMode == OPAQUE;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool line = false;
                switch (brush->hatch) {
                case HS_HORIZONTAL:
                    line = y == 7;
                    break;
                case HS_VERTICAL:
                    line = x == 7;
                    break;
                case HS_FDIAGONAL:
                    line = x == y;
                    break;
                case HS_BDIAGONAL:
                    line = x + y == 7;
                    break;
                case HS_CROSS:
                    line = x == 7 || y == 7;
                    break;
                default:
                    line = x == y || x + y == 7;
                    break;
                }
                pattern->pixels[y][x] = line ? ink : background;
                if (line || opaque)
                    pattern->opaque[y] |= static_cast<std::uint8_t>(1u << x);
            }
        paint.pattern = std::move(pattern);
        return paint;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
        if (brush->pattern && brush->pattern->Width() > 0 && brush->pattern->Height() > 0) {
            const Surface& pattern = *brush->pattern;
            const bool toMono = dc.IsMonochrome();
            const Pixel text = dc.PixelFor(dc.state.textColour),
                        background = dc.PixelFor(dc.state.backgroundColour);
            BrushObject::Realised& realised = brush->realised;
            if (!realised.pattern || realised.monochrome != toMono || realised.text != text ||
                realised.background != background) {
                auto made = std::make_shared<Pattern>();
                for (int y = 0; y < 8; ++y) {
                    made->opaque[y] = 0xFF;
                    for (int x = 0; x < 8; ++x) {
                        Pixel p = pattern.At(x % pattern.Width(), y % pattern.Height());
                        if (pattern.IsMonochrome() && !toMono)
                            p = p ? background : text;
                        else if (!pattern.IsMonochrome() && toMono)
                            p = dc.PixelFor(internal::RgbFromPixel(p));
                        made->pixels[y][x] = p;
                    }
                }
                realised = BrushObject::Realised{std::move(made), toMono, text, background};
            }
            paint.pattern = realised.pattern;
            return paint;
        }
        paint.null = true;
        return paint;
    default:
        paint.colour = dc.PixelFor(brush->colour);
        return paint;
    }
}

PenPaint PenFor(DeviceContext& dc)
{
    PenPaint pen;
    const PenObject* object = dc.state.pen.get();
    if (!object || object->style == PS_NULL) {
        pen.null = true;
        return pen;
    }
    pen.width = dc.WidthToDevice(object->width);
    pen.style = pen.width > 1 ? PS_SOLID : object->style;
    if (pen.style == PS_INSIDEFRAME)
        pen.style = PS_SOLID;
    pen.ink = SolidPaint(dc, object->colour, dc.state.rop2);
    if (dc.state.backgroundMode == OPAQUE)
        pen.gap = SolidPaint(dc, dc.state.backgroundColour, dc.state.rop2);
    else
        pen.gap.null = true;
    return pen;
}

void DrawPolyline(DeviceContext& dc, std::span<const Point> points, bool closed, const PenPaint& pen)
{
    Surface* surface = dc.Target();
    if (pen.null || !surface || points.empty())
        return;
    if (surface->Notes()) {
        // Segment by segment: the outline of a box reaches only its sides.
        const int margin = pen.width > 1 ? pen.width : 0;
        NoteDrawing(dc, *surface, BoundsOf(points.first(1), margin));
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            NoteDrawing(dc, *surface, BoundsOf(points.subspan(i, 2), margin));
        if (closed && points.size() > 2)
            NoteDrawing(dc, *surface, BoundsOf(std::array{points.back(), points.front()}, margin));
    }
    if (pen.width > 1) {
        DrawWidePolyline(dc, points, closed, pen);
        return;
    }
    LinePlotter plotter(dc, pen);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        plotter.Segment(points[i], points[i + 1]);
    if (closed && points.size() > 1)
        plotter.Segment(points.back(), points.front());
}

void DrawStyledPath(DeviceContext& dc, const std::vector<Point>& pixels, const PenPaint& pen)
{
    Surface* surface = dc.Target();
    if (pen.null || !surface || pixels.empty())
        return;
    if (surface->Notes())
        NoteDrawing(dc, *surface, BoundsOf(pixels, 0));
    LinePlotter plotter(dc, pen);
    for (const Point& p : pixels)
        plotter.Dot(p);
}

Rect DrawingBounds(DeviceContext& dc)
{
    Rect bounds = dc.EffectiveClip().Bounds();
    return Rect{bounds.left - 2, bounds.top - 2, bounds.right + 2, bounds.bottom + 2};
}

Span EllipseRow(const Rect& box, int y)
{
    double a = box.Width() / 2.0, b = box.Height() / 2.0;
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    double dy = y + 0.5 - cy;
    if (y < box.top || y >= box.bottom || a <= 0 || b <= 0 || std::fabs(dy) > b)
        return Span{0, 0};
    double half = a * std::sqrt(std::max(0.0, 1.0 - (dy / b) * (dy / b)));
    int left = static_cast<int>(std::ceil(cx - half - 0.5));
    int right = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    return Span{left, right};
}

Span RoundRectRow(const Rect& box, int cornerWidth, int cornerHeight, int y)
{
    if (box.IsEmpty() || y < box.top || y >= box.bottom)
        return Span{0, 0};
    int w = std::clamp(std::abs(cornerWidth), 0, box.Width());
    int h = std::clamp(std::abs(cornerHeight), 0, box.Height());
    if (w < 2 || h < 2)
        return Span{box.left, box.right};
    // The corners are the quarters of a w x h ellipse in the box's corners.
    int inset = 0;
    if (y < box.top + h / 2)
        inset = EllipseRow(Rect{box.left, box.top, box.left + w, box.top + h}, y).left - box.left;
    else if (y >= box.bottom - h / 2)
        inset = EllipseRow(Rect{box.left, box.bottom - h, box.left + w, box.bottom}, y).left - box.left;
    if (inset < 0)
        return Span{0, 0};
    return Span{box.left + inset, box.right - inset};
}

Region EllipseRegion(const Rect& box)
{
    if (box.IsEmpty())
        return Region{};
    return Region::FromRows(box.top, box.bottom, [&](int y, SpanList& spans) {
        Span span = EllipseRow(box, y);
        if (span.left < span.right)
            spans.push_back(span);
    });
}

Region RoundRectRegion(const Rect& box, int cornerWidth, int cornerHeight)
{
    if (box.IsEmpty())
        return Region{};
    return Region::FromRows(box.top, box.bottom, [&](int y, SpanList& spans) {
        Span span = RoundRectRow(box, cornerWidth, cornerHeight, y);
        if (span.left < span.right)
            spans.push_back(span);
    });
}

namespace {

// The rectangle a single outline of four corners (the first repeated as a
// fifth or not) with sides along the axes encloses; nothing for any other
// outline. Such an outline fills exactly its rectangle, right and bottom
// excluded, in either fill mode.
std::optional<Rect> AxisAlignedRectangle(std::span<const Point> points, std::span<const int> counts)
{
    if (counts.size() != 1 || (counts[0] != 4 && counts[0] != 5) || points.size() < std::size_t(counts[0]))
        return std::nullopt;
    const Point &a = points[0], &b = points[1], &c = points[2], &d = points[3];
    if (counts[0] == 5 && !(points[4].x == a.x && points[4].y == a.y))
        return std::nullopt;
    const bool across = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
    const bool down = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
    if (!across && !down)
        return std::nullopt;
    return Rect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

} // namespace

Region PolygonRegion(std::span<const Point> points, std::span<const int> counts, int fillMode,
                     const Rect* rows)
{
    // Plans and diagrams are mostly such rectangles: no need to walk them
    // row by row.
    if (std::optional<Rect> box = AxisAlignedRectangle(points, counts)) {
        if (rows) {
            box->top = std::max(box->top, rows->top);
            box->bottom = std::min(box->bottom, rows->bottom);
        }
        return box->IsEmpty() ? Region{} : Region(*box);
    }
    struct Edge {
        long long x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    int top = INT32_MAX, bottom = INT32_MIN;
    std::size_t start = 0;
    for (int count : counts) {
        if (count < 0 || start + count > points.size())
            break;
        for (int i = 0; i < count; ++i) {
            Point a = points[start + i], b = points[start + (i + 1) % count];
            if (a.y == b.y)
                continue;
            if (a.y < b.y)
                edges.push_back(Edge{a.x, a.y, b.x, b.y, 1});
            else
                edges.push_back(Edge{b.x, b.y, a.x, a.y, -1});
            top = std::min({top, a.y, b.y});
            bottom = std::max({bottom, a.y, b.y});
        }
        start += count;
    }
    if (edges.empty())
        return Region{};
    if (rows) {
        top = std::max(top, rows->top);
        bottom = std::min(bottom, rows->bottom);
    }
    std::vector<std::pair<int, int>> crossings;
    return Region::FromRows(top, bottom, [&](int y, SpanList& spans) {
        crossings.clear();
        for (const Edge& e : edges) {
            if (y < e.y0 || y >= e.y1)
                continue;
            // The first pixel at or right of the crossing: ceil of the exact x.
            long long num = (e.x1 - e.x0) * (y - e.y0), den = e.y1 - e.y0;
            long long q = num / den;
            if (num % den != 0 && num > 0)
                ++q;
            crossings.push_back({static_cast<int>(e.x0 + q), e.direction});
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            bool wasInside = fillMode == WINDING ? winding != 0 : (i % 2) == 1;
            winding += crossings[i].second;
            bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            if (!wasInside && inside)
                spans.push_back(Span{crossings[i].first, crossings[i].first});
            else if (wasInside && !inside && !spans.empty())
                spans.back().right = crossings[i].first;
        }
        // Drop empty spans and join touching ones, in place.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const Span s = spans[i];
            if (s.left >= s.right)
                continue;
            if (kept > 0 && s.left <= spans[kept - 1].right)
                spans[kept - 1].right = std::max(spans[kept - 1].right, s.right);
            else
                spans[kept++] = s;
        }
        spans.resize(kept);
    });
}

void FillPolygons(DeviceContext& dc, std::span<const Point> points, std::span<const int> counts, int fillMode,
                  const Paint& paint)
{
    Surface* surface = dc.Target();
    if (paint.null || !surface || points.empty())
        return;
    if (surface->Notes())
        NoteDrawing(dc, *surface, BoundsOf(points, 0));
    // A rectangle is painted straight through the clip: its region would be
    // the rectangle itself.
    if (std::optional<Rect> box = AxisAlignedRectangle(points, counts)) {
        PaintRect(dc, *box, paint);
        return;
    }
    Rect rows = DrawingBounds(dc);
    PaintRegion(dc, PolygonRegion(points, counts, fillMode, &rows), paint);
}

} // namespace gdi
