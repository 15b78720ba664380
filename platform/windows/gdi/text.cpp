#include "text.h"

#include "printer.h"
#include "raster.h"

#include "fontmodule.h"

#include "win/besidesystem.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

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

// Pixels of a glyph are painted where the clip allows: within a
// rectangular clip (the common case) by its bounds alone, within any other
// by the spans of the clip's band at the row. Text a printed page keeps as
// text notes the ink it paints.
class InkClip {
public:
    InkClip(const Region& clip, const Rect& limit, TextOnPage* kept)
        : m_region(clip), m_simple(clip.IsRect()), m_kept(kept)
    {
        m_bounds = clip.Bounds().Intersect(limit);
    }
    const Rect& Bounds() const { return m_bounds; }

    // The pixels of one row of the clip's bounds: runs of ink within it are
    // painted where the clip holds them.
    class Row {
    public:
        Row(Surface& surface, const InkClip& clip, int y)
            : m_line(surface.Row(y)), m_band(clip.m_simple ? nullptr : clip.m_region.BandAt(y)),
              m_hidden(!clip.m_simple && !m_band), m_kept(clip.m_kept), m_y(y)
        {
        }
        // Paints [from, to), both within the clip's bounds.
        void Paint(int from, int to, Pixel ink) const
        {
            if (m_hidden)
                return;
            if (!m_band) {
                Fill(from, to, ink);
                return;
            }
            for (const Span& span : m_band->spans)
                if (std::max(from, span.left) < std::min(to, span.right))
                    Fill(std::max(from, span.left), std::min(to, span.right), ink);
        }

    private:
        void Fill(int from, int to, Pixel ink) const
        {
            if (m_kept)
                m_kept->Cover(m_y, from, to, m_line);
            for (int x = from; x < to; ++x)
                m_line[x] = ink;
        }

        Pixel* m_line;
        const Region::Band* m_band;
        bool m_hidden; // no part of the row is in the clip
        TextOnPage* m_kept;
        int m_y;
    };

private:
    const Region& m_region;
    bool m_simple;
    TextOnPage* m_kept;
    Rect m_bounds;
};

// A glyph's rows and columns are cut to the clip's bounds once. A row of at
// most 64 pixels (every usual size) is read as one word, its columns outside
// the bounds masked off, and painted run by run of ink; wider rows pixel by
// pixel.
[[gnu::noinline]] void DrawGlyph(Surface& surface, const InkClip& clip, const fonts::Glyph& glyph, int penX,
                                 int penY, Pixel ink)
{
    const int left = penX + glyph.left, top = penY - glyph.top;
    const Rect& bounds = clip.Bounds();
    const int rowFrom = std::max(0, bounds.top - top), rowTo = std::min(glyph.rows, bounds.bottom - top);
    const int columnFrom = std::max(0, bounds.left - left),
              columnTo = std::min(glyph.width, bounds.right - left);
    if (rowFrom >= rowTo || columnFrom >= columnTo)
        return;
    if (glyph.pitch > 8) {
        for (int row = rowFrom; row < rowTo; ++row) {
            const InkClip::Row line(surface, clip, top + row);
            for (int column = columnFrom; column < columnTo; ++column)
                if (glyph.Ink(column, row))
                    line.Paint(left + column, left + column + 1, ink);
        }
        return;
    }
    // Bit 63 is the row's first pixel.
    const std::uint64_t columns = (~std::uint64_t{0} >> columnFrom) &
                                  (columnTo >= 64 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> columnTo));
    for (int row = rowFrom; row < rowTo; ++row) {
        const std::uint8_t* bits = glyph.bits.data() + static_cast<std::size_t>(row) * glyph.pitch;
        std::uint64_t word = 0;
        for (int i = 0; i < glyph.pitch; ++i)
            word |= std::uint64_t{bits[i]} << (56 - 8 * i);
        word &= columns;
        if (word == 0)
            continue;
        const InkClip::Row line(surface, clip, top + row);
        while (word != 0) {
            const int from = std::countl_zero(word);
            const int to = from + std::countl_one(word << from);
            line.Paint(left + from, left + to, ink);
            word = to >= 64 ? 0 : word & (~std::uint64_t{0} >> to);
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
        request.width = SystemFontWidth();
    auto& made = font->realizations;
    int cellWidth = SystemFontWidth(), cellHeight = SystemFontHeight();
    auto matches = [&](const FontObject::Realization& r) {
        return r.height == request.height && r.width == request.width && r.cellWidth == cellWidth &&
               r.cellHeight == cellHeight;
    };
    if (auto it = std::find_if(made.begin(), made.end(), matches); it != made.end()) {
        std::rotate(made.begin(), it, it + 1);
        return made.front().font.get();
    }
    auto realized = RealizeFont(request);
    if (!realized) {
        // A face that cannot be served falls back to the system font, so
        // that text is never silently lost.
        realized = RealizeFont(RequestOf(static_cast<FontObject*>(StockObject(SYSTEM_FONT))->logFont));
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

namespace {

// A run measured and placed: its advances, the reference point it is drawn
// at, and how far its start and baseline lie from that point.
struct PlacedRun {
    TextRun run;
    Point reference; // logical: the point given, or the current position
    Point device;    // the reference point on the device
    Point at;        // and on the surface
    int along = 0;   // from the run's start to the point, along the baseline
    int below = 0;   // from the point down to the baseline
};

PlacedRun MeasureRun(DeviceContext& dc, const fonts::RealizedFont& font, const TextOutput& output)
{
    PlacedRun placed;
    placed.run = LayOutRun(dc, font, output.text, output.widths);
    UINT align = dc.state.textAlign;
    placed.reference = (align & TA_UPDATECP) ? dc.state.currentPosition : Point{output.x, output.y};
    placed.device = dc.ToDevice(placed.reference.x, placed.reference.y);
    placed.at = Point{placed.device.x + dc.origin.x, placed.device.y + dc.origin.y};
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        placed.along = placed.run.width;
        break;
    case TA_CENTER:
        placed.along = placed.run.width / 2;
        break;
    default:
        break;
    }
    const fonts::TextMetrics& metrics = font.Metrics();
    placed.below = metrics.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        placed.below = 0;
    else if (align & TA_BOTTOM)
        placed.below = -metrics.descent;
    return placed;
}

// Fills ExtTextOut's rectangle when asked to, and answers the box the text
// is clipped to: that rectangle, or everything.
Rect OutputLimit(DeviceContext& dc, const TextOutput& output)
{
    if (!output.rect)
        return Everything();
    Rect box = dc.BoxToDevice(output.rect->left, output.rect->top, output.rect->right, output.rect->bottom);
    box = Rect{box.left + dc.origin.x, box.top + dc.origin.y, box.right + dc.origin.x,
               box.bottom + dc.origin.y};
    if (output.options & ETO_OPAQUE)
        PaintRect(dc, box, SolidPaint(dc, dc.state.backgroundColour, R2_COPYPEN));
    return output.options & ETO_CLIPPED ? box : Everything();
}

// The line a run is drawn along on the surface: a row of pixels, or a line
// turned by the font's escapement.
class RunLine {
public:
    RunLine(const PlacedRun& placed, int escapement, const Rect& limit, bool clipped)
        : m_width(placed.run.width), m_limit(limit), m_clipped(clipped), m_turned(escapement != 0)
    {
        if (!m_turned) {
            m_left = placed.at.x - placed.along;
            m_baseline = placed.at.y + placed.below;
            return;
        }
        // Along the baseline is (cos, -sin) on the screen; "below" is (sin, cos).
        double radians = escapement / 10.0 * 3.14159265358979323846 / 180.0;
        m_c = std::cos(radians);
        m_s = std::sin(radians);
        m_originX = placed.at.x - placed.along * m_c + placed.below * m_s;
        m_originY = placed.at.y + placed.along * m_s + placed.below * m_c;
    }

    // The glyph origin `pen` pixels along the run.
    Point At(long long pen) const
    {
        if (!m_turned)
            return Point{static_cast<int>(m_left + pen), m_baseline};
        double a = static_cast<double>(pen);
        return Point{static_cast<int>(std::lround(m_originX + a * m_c)),
                     static_cast<int>(std::lround(m_originY - a * m_s))};
    }

    // Paints a band along the whole run, from `top` to `bottom` below the
    // baseline. A turned band holds the pixels whose centres it covers, its
    // corners kept exact so that a thin line keeps its thickness.
    void PaintBand(DeviceContext& dc, int top, int bottom, const Paint& paint) const
    {
        if (!m_turned) {
            PaintRect(
                dc, Rect{m_left, m_baseline + top, m_left + m_width, m_baseline + bottom}.Intersect(m_limit),
                paint);
            return;
        }
        if (const Surface* surface = dc.Target(); surface && surface->Notes())
            NoteDrawing(dc, *surface, TurnedBandBounds(top, bottom));
        Rect rows = DrawingBounds(dc);
        Region box = TurnedBand(m_originX, m_originY, m_c, m_s, Span{0, m_width}, Span{top, bottom}, rows);
        if (m_clipped)
            box = Region::Combine(box, Region(m_limit), Region::Op::And);
        PaintRegion(dc, box, paint);
    }

    const Rect& Limit() const { return m_limit; }

private:
    // The box of a turned band's corners, a pixel wider all round.
    Rect TurnedBandBounds(int top, int bottom) const
    {
        double left = m_originX, right = m_originX, high = m_originY, low = m_originY;
        for (double along : {0.0, static_cast<double>(m_width)})
            for (int across : {top, bottom}) {
                double x = m_originX + along * m_c + across * m_s, y = m_originY - along * m_s + across * m_c;
                left = std::min(left, x);
                right = std::max(right, x);
                high = std::min(high, y);
                low = std::max(low, y);
            }
        Rect box{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(high)) - 1,
                 static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(low)) + 1};
        return m_clipped ? box.Intersect(m_limit) : box;
    }

    int m_width;
    Rect m_limit;
    bool m_clipped;
    bool m_turned;
    int m_left = 0, m_baseline = 0;
    double m_originX = 0, m_originY = 0, m_c = 1, m_s = 0;
};

// The underline and the strike-out line the font asks for.
void DecorateRun(DeviceContext& dc, const fonts::RealizedFont& font, const RunLine& line)
{
    const fonts::TextMetrics& metrics = font.Metrics();
    if (!metrics.underlined && !metrics.struckOut)
        return;
    Paint ink = SolidPaint(dc, dc.state.textColour, R2_COPYPEN);
    int thickness = font.LineThickness();
    if (metrics.underlined)
        line.PaintBand(dc, font.UnderlinePosition(), font.UnderlinePosition() + thickness, ink);
    if (metrics.struckOut)
        line.PaintBand(dc, -font.StrikeoutPosition(), -font.StrikeoutPosition() + thickness, ink);
}

// A run a printed page keeps as text, in the font's outline face; null on
// any other context, or when no outline face serves the font.
TextOnPage* KeptAsText(DeviceContext& dc, const fonts::RealizedFont& font, std::string_view text, Pixel ink)
{
    if (dc.kind != DcKind::Printer || !dc.printJob || text.empty())
        return nullptr;
    fonts::OutlineFace outline = font.Outline();
    if (outline.path.empty())
        return nullptr;
    TextOnPage* kept = dc.printJob->KeepText();
    if (!kept)
        return nullptr;
    internal::PageText& page = kept->text;
    page.facePath = std::move(outline.path);
    page.emAcross = outline.emAcross;
    page.emDown = outline.emDown;
    page.escapement = font.Escapement();
    page.colour = ink;
    page.text = text;
    return kept;
}

// The clip of a run kept as text, near its ink: a glyph's outline reaches
// a little beyond the ink its hinted picture painted.
void ClipKeptText(DeviceContext& dc, TextOnPage& kept, const RunLine& line)
{
    if (kept.ink.empty())
        return;
    Rect ink{kept.ink.front().left, kept.ink.front().y, kept.ink.front().right, kept.ink.front().y + 1};
    for (const TextOnPage::Ink& span : kept.ink)
        ink = Rect{std::min(ink.left, span.left), std::min(ink.top, span.y), std::max(ink.right, span.right),
                   std::max(ink.bottom, span.y + 1)};
    int margin = 2 + static_cast<int>(std::max(kept.text.emAcross, kept.text.emDown) / 8);
    Rect near = Rect{ink.left - margin, ink.top - margin, ink.right + margin, ink.bottom + margin}.Intersect(
        line.Limit());
    dc.EffectiveClip().ForEachRect(near, [&](const Rect& rect) { kept.text.clip.push_back(rect); });
}

// The background behind an opaque run, the lines the font draws along it,
// then its glyphs over them.
void DrawRun(DeviceContext& dc, Surface& surface, const fonts::RealizedFont& font, std::string_view text,
             const TextRun& run, const RunLine& line)
{
    const fonts::TextMetrics& metrics = font.Metrics();
    if (dc.state.backgroundMode == OPAQUE)
        line.PaintBand(dc, -metrics.ascent, metrics.descent,
                       SolidPaint(dc, dc.state.backgroundColour, R2_COPYPEN));
    DecorateRun(dc, font, line);
    Pixel ink = dc.PixelFor(dc.state.textColour);
    TextOnPage* kept = KeptAsText(dc, font, text, ink);
    InkClip clip(dc.EffectiveClip(), line.Limit(), kept);
    const bool watched = surface.Notes() != nullptr;
    Rect glyphs{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; // the glyphs' boxes, where watched
    long long pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        Point p = line.At(pen);
        if (kept)
            kept->text.origins.push_back({p.x, p.y});
        const fonts::Glyph& glyph = font.GlyphOf(static_cast<unsigned char>(text[i]));
        if (watched)
            glyphs = Rect{std::min(glyphs.left, p.x + glyph.left), std::min(glyphs.top, p.y - glyph.top),
                          std::max(glyphs.right, p.x + glyph.left + glyph.width),
                          std::max(glyphs.bottom, p.y - glyph.top + glyph.rows)};
        DrawGlyph(surface, clip, glyph, p.x, p.y, ink);
        pen += run.advances[i];
    }
    if (watched)
        NoteDrawing(dc, surface, glyphs.Intersect(line.Limit()));
    if (kept)
        ClipKeptText(dc, *kept, line);
}

// Left-aligned text leaves the current position at its end, right-aligned
// text at its start; centred text leaves it where it was.
void MoveCurrentPosition(DeviceContext& dc, const PlacedRun& placed)
{
    UINT align = dc.state.textAlign;
    int move = (align & TA_CENTER) == TA_CENTER ? 0
               : (align & TA_RIGHT)             ? -placed.run.width
                                                : placed.run.width;
    Point end = dc.ToLogical(placed.device.x + move, placed.device.y);
    dc.state.currentPosition = Point{end.x, placed.reference.y};
}

} // namespace

void DrawTextRun(DeviceContext& dc, const TextOutput& output)
{
    const fonts::RealizedFont* font = SelectedFont(dc);
    Surface* surface = dc.Target();
    if (!font || !surface)
        return;
    PlacedRun placed = MeasureRun(dc, *font, output);
    Rect limit = OutputLimit(dc, output);
    RunLine line(placed, font->Escapement() % 3600, limit, (output.options & ETO_CLIPPED) != 0);
    DrawRun(dc, *surface, *font, output.text, placed.run, line);
    if (dc.state.textAlign & TA_UPDATECP)
        MoveCurrentPosition(dc, placed);
}

namespace {

// The system font's cell, kept here so that measuring with it needs no font
// engine, and handed to the engine when it loads and whenever it changes.
struct SystemCell {
    std::mutex mutex;
    int width = 7, height = 16;
};

SystemCell& TheSystemCell()
{
    static auto* cell = new SystemCell; // lives as long as the program
    return *cell;
}

const fonts::internal::Engine* LoadedEngine()
{
    void* library = ::dlopen(BesideSystem(fonts::internal::EngineLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* cause = ::dlerror();
        win::DebugLine(win::FailureChannel, "GDI", "fonts", cause ? cause : fonts::internal::EngineLibrary);
        return nullptr;
    }
    // Kept to the program's end: its realisations outlive any caller.
    auto entry =
        reinterpret_cast<fonts::internal::EngineFunction>(::dlsym(library, fonts::internal::EngineEntry));
    if (!entry) {
        win::DebugLine(win::FailureChannel, "GDI", "fonts",
                       std::string(fonts::internal::EngineLibrary) + " has no " +
                           fonts::internal::EngineEntry);
        return nullptr;
    }
    const fonts::internal::Engine* engine = entry();
    SystemCell& cell = TheSystemCell();
    std::lock_guard lock(cell.mutex);
    engine->setSystemFontCell(cell.width, cell.height);
    return engine;
}

const fonts::internal::Engine* Engine()
{
    static const fonts::internal::Engine* engine = LoadedEngine();
    return engine;
}

std::atomic<bool> engineLoaded{false};

const fonts::internal::Engine* EngineNow()
{
    const fonts::internal::Engine* engine = Engine();
    engineLoaded = engine != nullptr;
    return engine;
}

} // namespace

std::shared_ptr<const fonts::RealizedFont> RealizeFont(const fonts::LogicalFont& request)
{
    const fonts::internal::Engine* engine = EngineNow();
    return engine ? engine->realize(request) : nullptr;
}

std::vector<std::string> OfferedFaces()
{
    const fonts::internal::Engine* engine = EngineNow();
    return engine ? engine->offeredFaces() : std::vector<std::string>{};
}

int SystemFontWidth()
{
    SystemCell& cell = TheSystemCell();
    std::lock_guard lock(cell.mutex);
    return cell.width;
}

int SystemFontHeight()
{
    SystemCell& cell = TheSystemCell();
    std::lock_guard lock(cell.mutex);
    return cell.height;
}

namespace internal {

void SetSystemFontCell(int width, int height)
{
    SystemCell& cell = TheSystemCell();
    std::lock_guard lock(cell.mutex);
    cell.width = width > 0 ? width : 7;
    cell.height = height > 0 ? height : 16;
    if (engineLoaded)
        Engine()->setSystemFontCell(cell.width, cell.height);
}

} // namespace internal

} // namespace gdi
