// Lines, shapes, rectangles and pixels.
#include "metafile.h"
#include "raster.h"

#include "win/gdi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace gdi;

namespace {

// The context when it can be drawn on; information contexts cannot.
DeviceContext* DrawableDC(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    // Null when the handle is unknown or when the context has no surface to draw on.
    return dc && dc->Target() ? dc : nullptr;
}

// Points into surface coordinates, into a buffer kept for the next call:
// lines and shapes are drawn one call after another, many thousands to a
// picture.
std::span<const Point> ToSurfaceKept(DeviceContext& dc, const POINT* points, int count)
{
    // A single buffer per thread is reused. The returned span stays valid only until the next call
    // on the same thread, so `all` in PolyPolygon must not outlive another call. A negative count
    // yields an empty span.
    static thread_local std::vector<Point> kept;
    std::vector<Point>& out = kept;
    out.resize(static_cast<std::size_t>(std::max(count, 0)));
    Point* at = out.data();
    for (int i = 0; i < count; ++i)
        at[i] = dc.ToSurface(points[i].x, points[i].y);
    return out;
}

Rect BoxToSurface(DeviceContext& dc, int left, int top, int right, int bottom)
{
    // The box is narrowed, mapped from logical to device units, and then shifted by the device
    // origin into surface pixels.
    Narrow(left, top, right, bottom);
    Rect box = dc.BoxToDevice(left, top, right, bottom);
    return Rect{box.left + dc.origin.x, box.top + dc.origin.y, box.right + dc.origin.x,
                box.bottom + dc.origin.y};
}

Region Minus(const Region& a, const Region& b)
{
    return Region::Combine(a, b, Region::Op::Diff);
}

// The pixels of a row that a figure's part (sector or segment) keeps.
using RowMask = std::function<bool(int x, int y)>;

// The outline pixels of a figure inscribed in `box` in the order a styled
// pen walks them: counterclockwise by their angle about the box's centre
// (scaled to a circle), starting at `cut` radians; both figures are convex,
// so the angle orders the pixels along the outline.
void WalkOutline(std::vector<Point>& pixels, const Rect& box, double cut)
{
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    // Each half-axis is at least half a pixel, so a zero-width or zero-height box does not divide
    // by zero.
    double a = std::max(box.Width() / 2.0, 0.5), b = std::max(box.Height() / 2.0, 0.5);
    constexpr double turn = 2 * std::numbers::pi;
    struct Placed {
        double angle, distance;
        Point p;
    };
    std::vector<Placed> placed;
    placed.reserve(pixels.size());
    for (Point p : pixels) {
        // (u, v) is the pixel centre scaled onto a unit circle, with v flipped so that angles grow
        // counterclockwise on screen. For example, with cut 0 a pixel straight right of the centre
        // gets angle 0 and one straight above gets π/2.
        double u = (p.x + 0.5 - cx) / a, v = (cy - p.y - 0.5) / b;
        // Adding two turns before fmod keeps the shifted angle non-negative, so it lies in [0,
        // 2π).
        placed.push_back(Placed{std::fmod(std::atan2(v, u) - cut + 2 * turn, turn), u * u + v * v, p});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& l, const Placed& r) {
        // Pixels at the same angle are ordered farthest from the centre first.
        return l.angle != r.angle ? l.angle < r.angle : l.distance > r.distance;
    });
    for (std::size_t i = 0; i < placed.size(); ++i)
        pixels[i] = placed[i].p;
}

// A closed figure in a box drawn row by row: `rowOf(box, y)` gives the
// figure's span on row y for any box. The interior is painted with `brush`,
// the outline with the pen. Without a pen the figure is one pixel narrower
// and lower. A one-pixel outline is every pixel of the figure with a
// 4-neighbour outside it; a wide pen is centred on the outline unless it is
// an inside-frame pen and `insideFrame` allows that. `mask` (when given)
// limits both to a part of the figure (pies, chords and arcs). A styled pen
// (one pixel wide) walks the whole outline from the angle `cut`, even where
// the clip hides it, so that its dashes lie alike however the figure is
// clipped (a repaint of part of a window matches what was there).
template <class RowOf>
void DrawFigure(DeviceContext& dc, const Rect& box, RowOf&& rowOf, const Paint& brush,
                const RowMask* mask = nullptr, bool insideFrame = true, double cut = 0)
{
    PenPaint pen = PenFor(dc);
    const int grown = pen.null ? 0 : pen.width;
    // The noted area is the box grown by the pen width on every side, enough to cover a centred
    // wide pen.
    NoteDrawing(dc, *dc.Target(),
                Rect{box.left - grown, box.top - grown, box.right + grown, box.bottom + grown});
    ClippedRows target(*dc.Target(), dc.EffectiveClip());
    const Rect& bounds = target.Bounds();
    auto paint = [&](int y, int left, int right, const Paint& paint) {
        // A null paint, or a call without a mask, paints the span as given. Otherwise the span is
        // clamped to the clip bounds first, so the mask is only asked about pixels that can be
        // painted. It is then split into runs where the mask holds.
        if (paint.null || !mask) {
            target.Paint(y, left, right, paint);
            return;
        }
        left = std::max(left, bounds.left);
        right = std::min(right, bounds.right);
        for (int x = left; x < right;) {
            while (x < right && !(*mask)(x, y))
                ++x;
            int start = x;
            while (x < right && (*mask)(x, y))
                ++x;
            target.Paint(y, start, x, paint);
        }
    };
    // The outline of a row: its outer span less its inner one.
    auto outline = [&](int y, Span outer, Span inner) {
        // An empty inner span means the whole row is outline, as on the figure's top and bottom
        // rows.
        if (inner.left >= inner.right) {
            paint(y, outer.left, outer.right, pen.ink);
            return;
        }
        paint(y, outer.left, std::min(outer.right, inner.left), pen.ink);
        paint(y, std::max(outer.left, inner.right), outer.right, pen.ink);
    };
    auto forRows = [&](const Rect& figure, auto&& row) {
        // Only rows inside the clip bounds are visited, so a huge figure costs no more than the
        // visible area.
        for (int y = std::max(figure.top, bounds.top), end = std::min(figure.bottom, bounds.bottom); y < end;
             ++y)
            row(y);
    };
    if (pen.null) {
        // With no pen the figure is filled one pixel short on the right and bottom. A 0..10 box
        // fills columns 0..9 and rows 0..9.
        Rect inner{box.left, box.top, box.right - 1, box.bottom - 1};
        forRows(inner, [&](int y) {
            Span span = rowOf(inner, y);
            paint(y, span.left, span.right, brush);
        });
        return;
    }
    if (pen.width == 1) {
        auto inside = [&](int y, Span outer) {
            // A pixel is interior only if its left, right, upper and lower neighbours all lie in
            // the figure. The span is therefore shrunk by one at each end and intersected with the
            // rows above and below. If either neighbouring row is empty, the whole row is outline.
            Span above = rowOf(box, y - 1), below = rowOf(box, y + 1);
            if (above.left >= above.right || below.left >= below.right)
                return Span{0, 0};
            return Span{std::max({outer.left + 1, above.left, below.left}),
                        std::min({outer.right - 1, above.right, below.right})};
        };
        // For a styled pen this pass paints only the interior; the outline is walked afterwards.
        bool styled = pen.style != PS_SOLID;
        forRows(box, [&](int y) {
            Span outer = rowOf(box, y);
            if (outer.left >= outer.right)
                return;
            Span inner = inside(y, outer);
            paint(y, inner.left, inner.right, brush);
            if (!styled)
                outline(y, outer, inner);
        });
        if (!styled)
            return;
        // A figure larger than any page walks only what can be drawn.
        constexpr int Walked = 8192;
        Rect walk = box;
        if (box.Width() > Walked || box.Height() > Walked)
            walk = box.Intersect(DrawingBounds(dc));
        std::vector<Point> pixels;
        auto keep = [&](int y, int left, int right) {
            for (int x = std::max(left, walk.left), end = std::min(right, walk.right); x < end; ++x)
                if (!mask || (*mask)(x, y))
                    pixels.push_back(Point{x, y});
        };
        for (int y = walk.top; y < walk.bottom; ++y) {
            Span outer = rowOf(box, y);
            if (outer.left >= outer.right)
                continue;
            Span inner = inside(y, outer);
            // The outline pixels are collected per row exactly as the solid pass paints them,
            // honouring the mask, and only then sorted into walking order.
            if (inner.left >= inner.right) {
                keep(y, outer.left, outer.right);
            } else {
                keep(y, outer.left, std::min(outer.right, inner.left));
                keep(y, std::max(outer.left, inner.right), outer.right);
            }
        }
        WalkOutline(pixels, box, cut);
        DrawStyledPath(dc, pixels, pen);
        return;
    }
    int w = pen.width;
    Rect out = box;
    if (!insideFrame || dc.state.pen->style != PS_INSIDEFRAME)
        out = Rect{box.left - (w - 1) / 2, box.top - (w - 1) / 2, box.right + w / 2, box.bottom + w / 2};
    // The interior box is the outer box shrunk by the full pen width, and each row's outline is
    // the outer span minus the interior span.
    Rect in{out.left + w, out.top + w, out.right - w, out.bottom - w};
    forRows(out, [&](int y) {
        Span outer = rowOf(out, y), inner = rowOf(in, y);
        paint(y, inner.left, inner.right, brush);
        if (outer.left < outer.right)
            outline(y, outer, inner);
    });
}

// The one-pixel border of a box.
Region FrameOf(const Rect& box)
{
    // For a box one or two pixels wide or high, the inner rectangle is empty and the frame is the
    // whole box.
    return Minus(Region(box), Region(Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}));
}

enum class ArcKind { Arc, Pie, Chord };

BOOL DrawArc(HDC hdc, const char* call, ArcKind kind, int left, int top, int right, int bottom, int xStart,
             int yStart, int xEnd, int yEnd)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc)
        return FALSE;
    Narrow(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    dc->Trace(call, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    Rect box = BoxToSurface(*dc, left, top, right, bottom);
    // An empty box succeeds without drawing, after the call has been traced.
    if (box.IsEmpty())
        return TRUE;
    Point start = dc->ToSurface(xStart, yStart), end = dc->ToSurface(xEnd, yEnd);
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    // Angles grow counterclockwise on the screen (y grows downwards).
    auto angle = [&](double x, double y) { return std::atan2(cy - y, x - cx); };
    constexpr double turn = 2 * std::numbers::pi;
    // The sweep runs counterclockwise from the start radial to the end radial, within [0, 2π).
    // Start on the right and end at the top gives π/2; swapping the two gives 3π/2.
    double from = angle(start.x, start.y), sweep = std::fmod(angle(end.x, end.y) - from + 2 * turn, turn);
    if (sweep == 0)
        sweep = turn;
    auto inSector = [&](double x, double y) {
        return std::fmod(angle(x, y) - from + 2 * turn, turn) <= sweep;
    };
    // Where a radial meets the ellipse.
    double a = box.Width() / 2.0, b = box.Height() / 2.0;
    auto onEllipse = [&](Point p) {
        double dx = p.x - cx, dy = p.y - cy;
        // The radial vector is scaled to meet the ellipse, and the 0.5 shift turns the point into
        // a pixel index. A point at the centre keeps scale 0 and stays there.
        double scale = (dx == 0 && dy == 0) ? 0 : 1.0 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
        return Point{static_cast<int>(std::lround(cx + dx * scale - 0.5)),
                     static_cast<int>(std::lround(cy + dy * scale - 0.5))};
    };
    Point first = onEllipse(start), last = onEllipse(end);
    // The mask is bounded by the box grown by the pen width in device units, or by 1 when no pen
    // object is selected. Pixels beyond that are never kept.
    int reach = dc->state.pen.get() ? dc->WidthToDevice(dc->state.pen->width) : 1;
    Rect area = Rect{box.left - reach, box.top - reach, box.right + reach, box.bottom + reach};
    double mx = std::cos(from + sweep / 2), my = -std::sin(from + sweep / 2);
    auto side = [&](double x, double y) {
        return (last.x - first.x) * (y - first.y) - (last.y - first.y) * (x - first.x);
    };
    // arcSide is the chord-line side of the arc's midpoint on the ellipse. A chord keeps pixels
    // whose side has the same sign, and pixels on the line itself count as kept.
    double arcSide = side(cx + mx * a, cy + my * b);
    // A chord keeps the side of the line between the radials' ends where the
    // arc lies; a pie and an arc the pixels whose centres lie in the sector.
    RowMask part = [&](int x, int y) {
        if (!area.Contains(x, y))
            return false;
        return kind == ArcKind::Chord ? side(x, y) * arcSide >= 0 : inSector(x + 0.5, y + 0.5);
    };
    // A styled pen walks the arc from its start: the walk's cut lies
    // opposite the arc's middle, in the part that is not drawn.
    double cut = from + sweep / 2 + turn / 2;
    PenPaint pen = PenFor(*dc);
    if (kind == ArcKind::Arc) {
        // The pie's outline without its radials, centred on the ellipse
        // whatever the pen.
        if (!pen.null) {
            Paint none;
            none.null = true;
            // No brush is used, and insideFrame is false, so even an inside-frame pen is centred
            // on the ellipse.
            DrawFigure(*dc, box, EllipseRow, none, &part, false, cut);
        }
        return TRUE;
    }
    DrawFigure(*dc, box, EllipseRow, BrushPaint(*dc, dc->state.brush.get(), dc->state.rop2), &part, true,
               cut);
    if (!pen.null) {
        // The pie's two radials go from the first end point through the centre to the last. A
        // chord gets one line from the first to the last. Either is drawn as an open polyline over
        // the figure.
        std::vector<Point> edge =
            kind == ArcKind::Pie
                ? std::vector<Point>{first, Point{static_cast<int>(cx), static_cast<int>(cy)}, last}
                : std::vector<Point>{first, last};
        DrawPolyline(*dc, edge, false, pen);
    }
    return TRUE;
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    // Nothing is drawn, so any valid context works here, information contexts included. The
    // position is stored in narrowed logical coordinates.
    Narrow(x, y);
    dc->Trace("MoveTo", x, y);
    if (previous)
        *previous = POINT{static_cast<std::int16_t>(dc->state.currentPosition.x),
                          static_cast<std::int16_t>(dc->state.currentPosition.y)};
    dc->state.currentPosition = Point{x, y};
    return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y)
{
    POINT previous{};
    if (!MoveToEx(hdc, x, y, &previous))
        return 0;
    // x goes in the low word and y in the high word, each cut to 16 bits. 0 also stands for
    // failure.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc)
        return FALSE;
    Narrow(x, y);
    dc->Trace("LineTo", x, y);
    Point from = dc->state.currentPosition;
    // Both ends are mapped from logical coordinates at draw time. The current position stays
    // logical, so a later origin or mapping change applies to the next line.
    const Point line[] = {dc->ToSurface(from.x, from.y), dc->ToSurface(x, y)};
    DrawPolyline(*dc, line, false, PenFor(*dc));
    dc->state.currentPosition = Point{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = DrawableDC(hdc);
    // At least two points are required. The current position is neither used nor changed.
    if (!dc || !points || count < 2)
        return FALSE;
    dc->Trace("Polyline", DeviceContext::Points{points, count});
    // The metafile gets the logical points before they are converted to the surface.
    if (dc->metafile)
        dc->metafile->Poly(META_POLYLINE, points, count);
    DrawPolyline(*dc, ToSurfaceKept(*dc, points, count), false, PenFor(*dc));
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc || !points || !counts || polygons < 1)
        return FALSE;
    // Every polygon needs at least two points. The total is summed in a long before being cut back
    // to int for the conversion.
    long total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    dc->Trace("PolyPolygon", DeviceContext::Points{points, static_cast<int>(total)}, polygons);
    if (dc->metafile)
        dc->metafile->PolyPolygon(points, counts, polygons);
    std::span<const Point> all = ToSurfaceKept(*dc, points, static_cast<int>(total));
    std::span<const int> sizes(counts, static_cast<std::size_t>(polygons));
    // All polygons are filled in one pass with the fill mode, so overlapping polygons combine
    // under ALTERNATE or WINDING. Each is then outlined as a closed line.
    FillPolygons(*dc, all, sizes, dc->state.polyFillMode,
                 BrushPaint(*dc, dc->state.brush.get(), dc->state.rop2));
    PenPaint pen = PenFor(*dc);
    std::size_t start = 0;
    for (int size : sizes) {
        DrawPolyline(*dc, all.subspan(start, static_cast<std::size_t>(size)), true, pen);
        start += size;
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    // The single count serves as a one-element count array.
    return PolyPolygon(hdc, points, &count, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc)
        return FALSE;
    dc->Trace("Rectangle", left, top, right, bottom);
    Rect box = BoxToSurface(*dc, left, top, right, bottom);
    PenPaint pen = PenFor(*dc);
    // With a box of 0..10, the interior 1..9 is filled. The closed outline runs through (0,0),
    // (9,0), (9,9) and (0,9), so the corners belong to one continuous dashed path. A box less than
    // one pixel wide or high draws nothing.
    if (pen.width == 1 && !pen.null) {
        // The outline through the pixels inside the box's edges, so that a
        // styled pen keeps its dashes around the corners.
        if (box.Width() < 1 || box.Height() < 1)
            return TRUE;
        PaintRect(*dc, Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                  BrushPaint(*dc, dc->state.brush.get(), dc->state.rop2));
        std::vector<Point> outline{{box.left, box.top},
                                   {box.right - 1, box.top},
                                   {box.right - 1, box.bottom - 1},
                                   {box.left, box.bottom - 1}};
        DrawPolyline(*dc, outline, true, pen);
        return TRUE;
    }
    Paint brush = BrushPaint(*dc, dc->state.brush.get(), dc->state.rop2);
    // A null or wide pen goes through DrawFigure with plain rectangular rows. An empty box gives
    // no spans at all.
    DrawFigure(
        *dc, box,
        [](const Rect& r, int y) {
            return y >= r.top && y < r.bottom && !r.IsEmpty() ? Span{r.left, r.right} : Span{0, 0};
        },
        brush);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc)
        return FALSE;
    Narrow(width, height);
    dc->Trace("RoundRect", left, top, right, bottom, width, height);
    Rect box = BoxToSurface(*dc, left, top, right, bottom);
    // The corner's width and height are mapped through the same logical-to-device box conversion
    // as the figure, so they scale with it.
    Rect corner = dc->BoxToDevice(0, 0, width, height);
    DrawFigure(
        *dc, box, [&](const Rect& r, int y) { return RoundRectRow(r, corner.Width(), corner.Height(), y); },
        BrushPaint(*dc, dc->state.brush.get(), dc->state.rop2));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc)
        return FALSE;
    dc->Trace("Ellipse", left, top, right, bottom);
    DrawFigure(*dc, BoxToSurface(*dc, left, top, right, bottom), EllipseRow,
               BrushPaint(*dc, dc->state.brush.get(), dc->state.rop2));
    return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArc(hdc, "Arc", ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArc(hdc, "Pie", ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArc(hdc, "Chord", ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DrawableDC(hdc);
    // The brush comes from the handle, not from the selection, and is painted with R2_COPYPEN
    // whatever ROP2 the context holds. Failure returns FALSE as an int.
    const BrushObject* object = LookupFillBrush(brush);
    if (!dc || !rect || !object)
        return FALSE;
    dc->Trace("FillRect", rect, brush);
    if (dc->metafile)
        dc->metafile->FillWithBrush(brush.value(), dc->state.brush->handle, rect->left, rect->top,
                                    rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
    PaintRect(*dc, BoxToSurface(*dc, rect->left, rect->top, rect->right, rect->bottom),
              BrushPaint(*dc, object, R2_COPYPEN));
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DrawableDC(hdc);
    const BrushObject* object = LookupFillBrush(brush);
    if (!dc || !rect || !object)
        return FALSE;
    dc->Trace("FrameRect", rect, brush);
    if (dc->metafile) {
        // Four one-pixel strips are recorded: top, bottom, left and right. The side strips run the
        // full height, so corners are recorded twice, which PATCOPY makes harmless.
        int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
        WORD current = dc->state.brush->handle;
        dc->metafile->FillWithBrush(brush.value(), current, l, t, r - l, 1, PATCOPY);
        dc->metafile->FillWithBrush(brush.value(), current, l, b - 1, r - l, 1, PATCOPY);
        dc->metafile->FillWithBrush(brush.value(), current, l, t, 1, b - t, PATCOPY);
        dc->metafile->FillWithBrush(brush.value(), current, r - 1, t, 1, b - t, PATCOPY);
    }
    Rect box = BoxToSurface(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (box.IsEmpty())
        return TRUE;
    // The frame is one device pixel thick however the context maps coordinates.
    Region frame = FrameOf(box);
    PaintRegion(*dc, frame, BrushPaint(*dc, object, R2_COPYPEN));
    return TRUE;
}

void InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc || !rect)
        return;
    dc->Trace("InvertRect", rect);
    if (dc->metafile)
        dc->metafile->FillWithBrush(dc->state.brush->handle, dc->state.brush->handle, rect->left, rect->top,
                                    rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
    // Only the ROP2 is set, so every pixel of the box is inverted without any brush. The metafile
    // records the same effect as DSTINVERT.
    Paint invert;
    invert.rop2 = R2_NOT;
    PaintRect(*dc, BoxToSurface(*dc, rect->left, rect->top, rect->right, rect->bottom), invert);
}

// The dotted frame of DrawFocusRect as the records that draw it: a checked
// pattern of white and black inverting the four sides.
static void RecordFocusRect(DeviceContext& dc, const RECT& rect)
{
    // An 8×8 checkerboard bitmap is built through the public calls, deselected, and made into a
    // pattern brush. The frame's strips are recorded with PATINVERT, and then the brush's deletion
    // is recorded and every temporary object freed.
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP checks = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ previous = SelectObject(memory, checks);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(memory, x, y, (x + y) % 2 == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SelectObject(memory, previous);
    HBRUSH pattern = CreatePatternBrush(checks);
    int left = rect.left, top = rect.top, width = rect.right - rect.left, height = rect.bottom - rect.top;
    WORD current = dc.state.brush->handle;
    if (width > 0 && height > 0) {
        dc.metafile->FillWithBrush(pattern.value(), current, left, top, width, 1, PATINVERT);
        // Each later strip is recorded only if it cannot overlap an earlier one. A pixel inverted
        // twice would cancel out, so the sides cover only the rows between the top and bottom
        // strips.
        if (height > 1)
            dc.metafile->FillWithBrush(pattern.value(), current, left, top + height - 1, width, 1, PATINVERT);
        if (height > 2) {
            dc.metafile->FillWithBrush(pattern.value(), current, left, top + 1, 1, height - 2, PATINVERT);
            if (width > 1)
                dc.metafile->FillWithBrush(pattern.value(), current, left + width - 1, top + 1, 1, height - 2,
                                           PATINVERT);
        }
    }
    dc.metafile->Deleted(pattern.value());
    DeleteObject(pattern);
    DeleteObject(checks);
    DeleteDC(memory);
    DeleteDC(screen);
}

void DrawFocusRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !rect)
        return;
    dc->Trace("DrawFocusRect", rect);
    // Recording happens even for a context with no surface. Painting then stops for such a
    // context.
    if (dc->metafile)
        RecordFocusRect(*dc, *rect);
    if (!dc->Target())
        return;
    Rect box = BoxToSurface(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (box.IsEmpty())
        return;
    // Every other pixel of the frame inverted, so drawing it again removes it.
    Paint dots;
    // The pattern is white wherever (x + y) is even and transparent elsewhere. XOR then flips
    // every other frame pixel, and a second identical call restores them.
    dots.rop2 = R2_XORPEN;
    auto pattern = std::make_shared<Pattern>();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            pattern->pixels[y][x] = internal::WhitePixel;
            if ((x + y) % 2 == 0)
                pattern->opaque[y] |= static_cast<std::uint8_t>(1u << x);
        }
    dots.pattern = std::move(pattern);
    Region frame = FrameOf(box);
    PaintRegion(*dc, frame, dots);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc)
        return CLR_INVALID;
    Narrow(x, y);
    dc->Trace("SetPixel", x, y, colour);
    Point p = dc->ToSurface(x, y);
    // The pixel counts as drawn even when the clip then rejects it.
    NoteDrawing(*dc, *dc->Target(), Rect{p.x, p.y, p.x + 1, p.y + 1});
    if (!dc->EffectiveClip().Contains(p.x, p.y))
        return CLR_INVALID;
    internal::Pixel pixel = dc->PixelFor(colour);
    dc->Target()->Row(p.y)[p.x] = pixel;
    // The returned colour is the one actually stored after conversion to the surface's pixel form.
    return internal::RgbFromPixel(pixel);
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF colour)
{
    return ExtFloodFill(hdc, x, y, colour, FLOODFILLBORDER);
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF colour, UINT type)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    if (type == FLOODFILLBORDER)
        dc->Trace("FloodFill", x, y, colour);
    else
        dc->Trace("ExtFloodFill", x, y, colour, static_cast<int>(type));
    if (!dc->Target())
        return dc->metafile != nullptr;
    Point start = dc->ToSurface(x, y);
    // How far the fill would spread where another window covers the
    // context's own is not known: all it could reach counts as drawn.
    NoteDrawing(*dc, *dc->Target(), Everything());
    const Region& clip = dc->EffectiveClip();
    if (!clip.Contains(start.x, start.y))
        return FALSE;
    const Surface& surface = *dc->Target();
    internal::Pixel key = dc->PixelFor(colour);
    auto fills = [&](int px, int py) {
        internal::Pixel pixel = surface.At(px, py);
        // FLOODFILLSURFACE spreads over pixels equal to the colour. The border type spreads over
        // anything until it meets that colour.
        return type == FLOODFILLSURFACE ? pixel == key : pixel != key;
    };
    if (!fills(start.x, start.y))
        return FALSE;
    // Rows of spans, widened left and right from each seed and seeding the
    // rows above and below.
    Rect bounds = clip.Bounds();
    int width = bounds.Width();
    // There is one flag per pixel of the clip's bounding box. It keeps each pixel from being taken
    // twice and later becomes the painted region.
    std::vector<bool> filled(static_cast<std::size_t>(width) * static_cast<std::size_t>(bounds.Height()));
    auto at = [&](int px, int py) {
        return filled[static_cast<std::size_t>(py - bounds.top) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(px - bounds.left)];
    };
    // A pixel is open if it lies in the clip, has not been taken yet, and matches the fill test.
    auto open = [&](int px, int py) { return clip.Contains(px, py) && !at(px, py) && fills(px, py); };
    std::vector<Point> seeds{start};
    while (!seeds.empty()) {
        Point seed = seeds.back();
        seeds.pop_back();
        // The same pixel can be seeded many times from neighbouring spans. Stale seeds are dropped
        // here.
        if (!open(seed.x, seed.y))
            continue;
        int left = seed.x, right = seed.x + 1;
        // Each seed widens to the full run of open pixels in its row. Every open pixel directly
        // above or below that run becomes a seed.
        while (left > bounds.left && open(left - 1, seed.y))
            --left;
        while (right < bounds.right && open(right, seed.y))
            ++right;
        for (int px = left; px < right; ++px) {
            at(px, seed.y) = true;
            for (int dy : {-1, 1})
                if (seed.y + dy >= bounds.top && seed.y + dy < bounds.bottom && open(px, seed.y + dy))
                    seeds.push_back(Point{px, seed.y + dy});
        }
    }
    // The taken pixels are turned back into spans row by row. They are painted in one call with
    // the selected brush and ROP2.
    Region area = Region::FromRows(bounds.top, bounds.bottom, [&](int py, SpanList& spans) {
        for (int px = bounds.left; px < bounds.right;) {
            while (px < bounds.right && !at(px, py))
                ++px;
            int begin = px;
            while (px < bounds.right && at(px, py))
                ++px;
            if (begin < px)
                spans.push_back(Span{begin, px});
        }
    });
    PaintRegion(*dc, area, BrushPaint(*dc, dc->state.brush.get(), dc->state.rop2));
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = DrawableDC(hdc);
    if (!dc)
        return CLR_INVALID;
    Narrow(x, y);
    Point p = dc->ToSurface(x, y);
    // A point outside the clip reads as CLR_INVALID, even if it lies on the surface.
    if (!dc->EffectiveClip().Contains(p.x, p.y))
        return CLR_INVALID;
    return internal::RgbFromPixel(dc->Target()->At(p.x, p.y));
}
