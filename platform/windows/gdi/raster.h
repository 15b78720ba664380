// The rasteriser: how pens and brushes become pixels. Everything here works
// in surface coordinates and clips to the device context's effective clip.
#pragma once

#include "dc.h"

#include <memory>
#include <span>
#include <vector>

namespace gdi {

using internal::Pixel;

// An 8 x 8 pattern, with the pixels a transparent hatch leaves alone.
struct Pattern {
    Pixel pixels[8][8] = {};
    std::uint8_t opaque[8] = {}; // bit i of row r: pixel (i, r) is painted
};

// How to colour the pixels of a span: a colour or a pattern, combined with
// the destination by a drawing mode.
struct Paint {
    bool null = false;
    int rop2 = R2_COPYPEN;
    Pixel colour = 0;
    std::shared_ptr<const Pattern> pattern; // none for a plain colour
    int originX = 0, originY = 0;           // surface point where the pattern's (0, 0) lies
};

Paint SolidPaint(DeviceContext& dc, COLORREF colour, int rop2);
// The brush realised for this context: its colours, the context's text and
// background colours for monochrome patterns and hatch gaps, its brush origin.
Paint BrushPaint(DeviceContext& dc, const BrushObject* brush, int rop2);

// Sets `count` pixels from `out` on to `colour`, at the speed of the C
// library's own fills (one pixel is one wide character here).
void FillPixels(Pixel* out, std::size_t count, Pixel colour);

void PaintSpan(Surface& surface, int y, int left, int right, const Paint& paint);

// Spans painted within a clip region, row by row; a rectangular clip (the
// common case) is tested by its bounds alone.
class ClippedRows {
public:
    ClippedRows(Surface& surface, const Region& clip);
    const Rect& Bounds() const { return m_bounds; }
    // Paints the part of [left, right) on row y that the clip lets through.
    void Paint(int y, int left, int right, const gdi::Paint& paint) const;

private:
    Surface& m_surface;
    const Region& m_clip;
    bool m_simple;
    Rect m_bounds;
};
void PaintRect(DeviceContext& dc, const Rect& rect, const Paint& paint);
void PaintRegion(DeviceContext& dc, const Region& region, const Paint& paint);

// The selected pen as the rasteriser uses it.
struct PenPaint {
    bool null = false;
    int width = 1; // device pixels
    int style = PS_SOLID;
    Paint ink;
    Paint gap; // styled gaps in opaque mode; null when transparent
};
PenPaint PenFor(DeviceContext& dc);

// Lines from point to point, each without its last pixel (a closed figure
// also draws the segment back to the first point). The dash pattern runs on
// across the vertices.
void DrawPolyline(DeviceContext& dc, std::span<const Point> points, bool closed, const PenPaint& pen);

// The pixels of a path given in the order it is walked, the dash pattern
// running along them as along a line.
void DrawStyledPath(DeviceContext& dc, const std::vector<Point>& pixels, const PenPaint& pen);

// The row y of a figure inscribed in `box` (right and bottom excluded):
// [left, right), or left >= right when the row misses it. Both figures are
// convex, one span a row.
Span EllipseRow(const Rect& box, int y);
Span RoundRectRow(const Rect& box, int cornerWidth, int cornerHeight, int y);

// Shapes as regions in surface coordinates; boxes exclude right and bottom.
Region EllipseRegion(const Rect& box);
Region RoundRectRegion(const Rect& box, int cornerWidth, int cornerHeight);
// Polygons filled at integer sample points: a point on a left or top edge is
// inside, one on a right or bottom edge outside. `rows`, when given, limits
// the rows made (drawing needs only those near the clip region).
Region PolygonRegion(std::span<const Point> points, std::span<const int> counts, int fillMode,
                     const Rect* rows = nullptr);
// The same polygons painted within the clip, without a region made for
// them.
void FillPolygons(DeviceContext& dc, std::span<const Point> points, std::span<const int> counts, int fillMode,
                  const Paint& paint);
// The rows and columns drawing can reach: the clip bounds and a margin.
Rect DrawingBounds(DeviceContext& dc);

} // namespace gdi
