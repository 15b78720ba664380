#include "text.h"

#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

namespace {

fonts::LogicalFont RequestOf(const LOGFONT& font)
{
    fonts::LogicalFont request;
    request.height = font.lfHeight;
    request.width = font.lfWidth < 0 ? -font.lfWidth : font.lfWidth;
    request.escapement = font.lfEscapement;
    request.orientation = font.lfOrientation;
    request.weight = font.lfWeight;
    request.italic = font.lfItalic != 0;
    request.underline = font.lfUnderline != 0;
    request.strikeOut = font.lfStrikeOut != 0;
    request.charSet = font.lfCharSet;
    request.pitchAndFamily = font.lfPitchAndFamily;
    request.faceName.assign(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    return request;
}

// Pixels of a glyph are painted where the clip allows; a rectangular clip
// (the common case) is tested by its bounds alone.
class InkClip {
public:
    InkClip(const Region& clip, const Rect& limit) : m_region(clip), m_simple(clip.IsRect())
    {
        m_bounds = clip.Bounds().Intersect(limit);
    }
    bool Allows(int x, int y) const
    {
        return m_bounds.Contains(x, y) && (m_simple || m_region.Contains(x, y));
    }
    const Rect& Bounds() const { return m_bounds; }

private:
    const Region& m_region;
    bool m_simple;
    Rect m_bounds;
};

void DrawGlyph(Surface& surface, const InkClip& clip, const fonts::Glyph& glyph, int penX, int penY,
               Pixel ink)
{
    int left = penX + glyph.left, top = penY - glyph.top;
    const Rect& bounds = clip.Bounds();
    if (left >= bounds.right || top >= bounds.bottom || left + glyph.width <= bounds.left ||
        top + glyph.rows <= bounds.top)
        return;
    for (int row = 0; row < glyph.rows; ++row) {
        int y = top + row;
        if (y < bounds.top || y >= bounds.bottom)
            continue;
        Pixel* line = surface.Row(y);
        for (int column = 0; column < glyph.width; ++column) {
            int x = left + column;
            if (glyph.Ink(column, row) && clip.Allows(x, y))
                line[x] = ink;
        }
    }
}

// The pixels whose centres lie in a rectangle turned about an origin:
// `along` (a) on the axis (c, -s) and `across` (b) on (s, c), both half-open.
Region TurnedBand(double originX, double originY, double c, double s, Span along, Span across,
                  const Rect& rows)
{
    return Region::FromRows(rows.top, rows.bottom, [&](int y, SpanList& spans) {
        double dy = y + 0.5 - originY;
        double low = rows.left, high = rows.right;
        // low <= x + 0.5 - originX, times the coefficient, plus the row's part, within [from, to).
        auto limit = [&](double coefficient, double part, int from, int to) {
            if (std::fabs(coefficient) < 1e-9) {
                if (part < from || part >= to)
                    high = low;
                return;
            }
            double x1 = (from - part) / coefficient + originX - 0.5,
                   x2 = (to - part) / coefficient + originX - 0.5;
            low = std::max(low, std::min(x1, x2));
            high = std::min(high, std::max(x1, x2));
        };
        limit(c, -dy * s, along.left, along.right);
        limit(s, dy * c, across.left, across.right);
        int left = static_cast<int>(std::ceil(low)), right = static_cast<int>(std::ceil(high));
        if (left < right)
            spans.push_back(Span{left, right});
    });
}

Rect Everything()
{
    return Rect{-static_cast<int>(DeviceLimit), -static_cast<int>(DeviceLimit), static_cast<int>(DeviceLimit),
                static_cast<int>(DeviceLimit)};
}

} // namespace

namespace {

// A length scaled by the ratio of two extents, keeping its sign whatever
// direction the axes run.
int ScaleLength(const DeviceContext& dc, int length, bool vertical, bool toDevice)
{
    if (dc.IsIdentityMapping())
        return length;
    const DcState& s = dc.state;
    int window = vertical ? s.windowExtent.y : s.windowExtent.x;
    int viewport = vertical ? s.viewportExtent.y : s.viewportExtent.x;
    int scaled = toDevice ? MulDivRound(length, viewport, window) : MulDivRound(length, window, viewport);
    return (scaled < 0) != (length < 0) ? -scaled : scaled;
}

} // namespace

int LengthToDevice(const DeviceContext& dc, int length, bool vertical)
{
    return ScaleLength(dc, length, vertical, true);
}

int LengthToLogical(const DeviceContext& dc, int length, bool vertical)
{
    return ScaleLength(dc, length, vertical, false);
}

const fonts::RealizedFont* SelectedFont(DeviceContext& dc)
{
    FontObject* font = dc.state.font.get();
    if (!font)
        font = static_cast<FontObject*>(StockObject(SYSTEM_FONT));
    fonts::LogicalFont request = RequestOf(font->logFont);
    request.height = std::clamp(LengthToDevice(dc, request.height, true), -4096, 4096);
    request.width = std::clamp(LengthToDevice(dc, request.width, false), 0, 4096);
    if (font->stockIndex == SYSTEM_FIXED_FONT || font->stockIndex == OEM_FIXED_FONT)
        request.width = fonts::SystemFontWidth();
    auto& made = font->realizations;
    int cellWidth = fonts::SystemFontWidth(), cellHeight = fonts::SystemFontHeight();
    auto matches = [&](const FontObject::Realization& r) {
        return r.height == request.height && r.width == request.width && r.cellWidth == cellWidth &&
               r.cellHeight == cellHeight;
    };
    if (auto it = std::find_if(made.begin(), made.end(), matches); it != made.end()) {
        std::rotate(made.begin(), it, it + 1);
        return made.front().font.get();
    }
    auto realized = fonts::Realize(request);
    if (!realized) {
        // A face that cannot be served falls back to the system font, so
        // that text is never silently lost.
        realized = fonts::Realize(RequestOf(static_cast<FontObject*>(StockObject(SYSTEM_FONT))->logFont));
        if (!realized)
            return nullptr;
    }
    constexpr std::size_t Kept = 4; // a screen, a printer, a preview and a spare
    if (made.size() == Kept)
        made.pop_back();
    made.insert(made.begin(), FontObject::Realization{request.height, request.width, cellWidth, cellHeight,
                                                      std::move(realized)});
    return made.front().font.get();
}

TextRun LayOutRun(DeviceContext& dc, const fonts::RealizedFont& font, std::string_view text,
                  const int* logicalWidths)
{
    TextRun run;
    run.advances.resize(text.size());
    if (logicalWidths) {
        // The caller's distances are measured from one character's origin to
        // the next in logical units; rounding does not accumulate.
        long long logical = 0;
        int previous = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            logical += static_cast<std::int16_t>(logicalWidths[i]);
            int device =
                LengthToDevice(dc, static_cast<int>(std::clamp<long long>(logical, -32768, 32767)), false);
            run.advances[i] = device - previous;
            previous = device;
        }
        run.width = previous;
        return run;
    }
    int extra = LengthToDevice(dc, dc.state.characterExtra, false);
    int breakExtra = 0, breakRemainder = 0;
    if (dc.state.breakCount > 0) {
        int total = LengthToDevice(dc, dc.state.breakExtra, false);
        breakExtra = total / dc.state.breakCount;
        breakRemainder = total % dc.state.breakCount;
    }
    unsigned char breakChar = font.Metrics().breakChar;
    long long width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        int advance = font.Advance(ch) + extra;
        if (ch == breakChar && dc.state.breakCount > 0) {
            advance += breakExtra;
            if (breakRemainder > 0) {
                ++advance;
                --breakRemainder;
            } else if (breakRemainder < 0) {
                --advance;
                ++breakRemainder;
            }
        }
        run.advances[i] = advance;
        width += advance;
    }
    run.width = static_cast<int>(std::clamp<long long>(width, -DeviceLimit, DeviceLimit));
    return run;
}

void DrawTextRun(DeviceContext& dc, const TextOutput& output)
{
    const fonts::RealizedFont* font = SelectedFont(dc);
    Surface* surface = dc.Target();
    if (!font || !surface)
        return;
    const fonts::TextMetrics& metrics = font->Metrics();
    TextRun run = LayOutRun(dc, *font, output.text, output.widths);
    UINT align = dc.state.textAlign;
    bool updateCP = (align & TA_UPDATECP) != 0;
    Point reference = updateCP ? dc.state.currentPosition : Point{output.x, output.y};
    Point device = dc.ToDevice(reference.x, reference.y);
    Point at{device.x + dc.origin.x, device.y + dc.origin.y};

    // Offsets of the run's start along the baseline, and of the baseline below the point.
    int along = 0;
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        along = run.width;
        break;
    case TA_CENTER:
        along = run.width / 2;
        break;
    default:
        break;
    }
    int below = metrics.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        below = 0;
    else if (align & TA_BOTTOM)
        below = -metrics.descent;

    Rect limit = Everything();
    if (output.rect) {
        Rect box =
            dc.BoxToDevice(output.rect->left, output.rect->top, output.rect->right, output.rect->bottom);
        box = Rect{box.left + dc.origin.x, box.top + dc.origin.y, box.right + dc.origin.x,
                   box.bottom + dc.origin.y};
        if (output.options & ETO_OPAQUE)
            PaintRect(dc, box, SolidPaint(dc, dc.state.backgroundColour, R2_COPYPEN));
        if (output.options & ETO_CLIPPED)
            limit = box;
    }
    Pixel ink = dc.PixelFor(dc.state.textColour);
    bool opaque = dc.state.backgroundMode == OPAQUE;
    Paint background = SolidPaint(dc, dc.state.backgroundColour, R2_COPYPEN);
    Paint inkPaint = SolidPaint(dc, dc.state.textColour, R2_COPYPEN);
    InkClip clip(dc.EffectiveClip(), limit);

    int escapement = font->Escapement() % 3600;
    if (escapement == 0) {
        int left = at.x - along, baseline = at.y + below;
        int top = baseline - metrics.ascent;
        if (opaque)
            PaintRect(dc, Rect{left, top, left + run.width, top + metrics.height}.Intersect(limit),
                      background);
        int pen = left;
        for (std::size_t i = 0; i < output.text.size(); ++i) {
            DrawGlyph(*surface, clip, font->GlyphOf(static_cast<unsigned char>(output.text[i])), pen,
                      baseline, ink);
            pen += run.advances[i];
        }
        int thickness = font->LineThickness();
        if (metrics.underlined) {
            int y = baseline + font->UnderlinePosition();
            PaintRect(dc, Rect{left, y, left + run.width, y + thickness}.Intersect(limit), inkPaint);
        }
        if (metrics.struckOut) {
            int y = baseline - font->StrikeoutPosition();
            PaintRect(dc, Rect{left, y, left + run.width, y + thickness}.Intersect(limit), inkPaint);
        }
    } else {
        // Along the baseline is (cos, -sin) on the screen; "below" is (sin, cos).
        double radians = escapement / 10.0 * 3.14159265358979323846 / 180.0;
        double c = std::cos(radians), s = std::sin(radians);
        double originX = at.x - along * c + below * s, originY = at.y + along * s + below * c;
        auto point = [&](double a, double b) {
            return Point{static_cast<int>(std::lround(originX + a * c + b * s)),
                         static_cast<int>(std::lround(originY - a * s + b * c))};
        };
        // A band along the whole run, from `top` to `bottom` below the
        // baseline, turned with it: the pixels whose centres it holds, its
        // corners kept exact so that a thin line keeps its thickness.
        auto band = [&](int top, int bottom, const Paint& paint) {
            Rect rows = DrawingBounds(dc);
            Region box = TurnedBand(originX, originY, c, s, Span{0, run.width}, Span{top, bottom}, rows);
            if (output.options & ETO_CLIPPED)
                box = Region::Combine(box, Region(limit), Region::Op::And);
            PaintRegion(dc, box, paint);
        };
        if (opaque)
            band(-metrics.ascent, metrics.descent, background);
        long long pen = 0;
        for (std::size_t i = 0; i < output.text.size(); ++i) {
            Point p = point(static_cast<double>(pen), 0);
            DrawGlyph(*surface, clip, font->GlyphOf(static_cast<unsigned char>(output.text[i])), p.x, p.y,
                      ink);
            pen += run.advances[i];
        }
        int thickness = font->LineThickness();
        if (metrics.underlined)
            band(font->UnderlinePosition(), font->UnderlinePosition() + thickness, inkPaint);
        if (metrics.struckOut)
            band(-font->StrikeoutPosition(), -font->StrikeoutPosition() + thickness, inkPaint);
    }

    if (updateCP) {
        // Left-aligned text leaves the position at its end, right-aligned text
        // at its start; centred text leaves it where it was.
        int move = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -run.width : run.width;
        Point end = dc.ToLogical(device.x + move, device.y);
        dc.state.currentPosition = Point{end.x, reference.y};
    }
}

namespace internal {

void SetSystemFontCell(int width, int height)
{
    fonts::SetSystemFontCell(width, height);
}

} // namespace internal

} // namespace gdi
