// The kit's pages and viewports, and how their items are drawn into a
// device context.
#include "kit.h"

#include "graphkit/graphkit.h"

#include "win/gdi.h"
#include "win/keptselection.h"
#include "win/user.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace graphkit {

// The block is stored row by row, so the value sits at row * columns + column; any position past
// the stored values reads as missing. For example, with 2 rows, 3 columns and 5 values given,
// Value(1, 2) looks at position 5 and returns MissingValue.
double ChartData::Value(int row, int column) const
{
    std::size_t at =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    return at < values.size() ? values[at] : MissingValue;
}

// Flags count only when the flag list is exactly as long as the value list; otherwise they are
// ignored. The value is then tested for the missing marker and for infinity or NaN.
bool ChartData::Missing(int row, int column) const
{
    std::size_t at =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    if (at < flags.size() && flags.size() == values.size() && (flags[at] & MissingFlag))
        return true;
    double value = Value(row, column);
    return value == MissingValue || !std::isfinite(value);
}

namespace {

// Gives a series' entry from a per-series list, or `otherwise` when the series is negative or past
// the list's end.
std::int16_t Entry(const std::vector<std::int16_t>& list, int series, std::int16_t otherwise)
{
    return series >= 0 && static_cast<std::size_t>(series) < list.size()
               ? list[static_cast<std::size_t>(series)]
               : otherwise;
}

} // namespace

// An unlisted series takes palette index series + 1, so series 0 is drawn in colour 1 and series 4
// in colour 5.
std::int16_t ChartData::Colour(int series) const
{
    return Entry(colours, series, static_cast<std::int16_t>(series + 1));
}

std::int16_t ChartData::Pattern(int series) const
{
    return Entry(patterns, series, 0);
}

std::int16_t ChartData::Symbol(int series) const
{
    // A series given no symbol has none.
    return Entry(symbols, series, -1);
}

// A function-local static, built on the first call and shared by the whole process.
Kit& Kit::Instance()
{
    static Kit kit;
    return kit;
}

// The sixteen colours in palette index order, from 0 black to 15 white; Reset restores them.
std::array<COLORREF, 16> Kit::StandardPalette()
{
    return {RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
            RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
            RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
            RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)};
}

// Drops every page and its viewports and returns the palette, font, named face and chart data to
// their defaults; `started` is left as it is.
void Kit::Reset()
{
    pages.clear();
    currentPage = -1;
    currentViewport = 0;
    palette = StandardPalette();
    font = {};
    namedFace.reset();
    data = {};
}

// The negated comparisons also reject NaN sizes. The handle is the smallest unused number from 1,
// so a closed page's number is reused: with pages 1 and 3 open, the next page gets 2. Viewport 0
// spans the whole page, and the new page becomes current with it selected.
std::int16_t Kit::OpenPage(double width, double height, HWND window)
{
    if (!(width > 0) || !(height > 0) || width > 32000 || height > 32000)
        throw std::invalid_argument("a page must be 0 to 32000 units each way");
    std::int16_t handle = 1;
    while (pages.count(handle))
        ++handle;
    Page page;
    page.width = width;
    page.height = height;
    page.window = window;
    page.viewports.push_back(Viewport{Box{0, 0, width, height}, {}, 0, {}});
    pages.emplace(handle, std::move(page));
    currentPage = handle;
    currentViewport = 0;
    return handle;
}

// The pointer refers to the map's own element and stays usable while that page stays in the map.
Page* Kit::FindPage(std::int16_t handle)
{
    auto found = pages.find(handle);
    return found == pages.end() ? nullptr : &found->second;
}

Page& Kit::CurrentPage()
{
    Page* page = FindPage(currentPage);
    if (!page)
        throw std::logic_error("no page is open");
    return *page;
}

Viewport& Kit::Current()
{
    Page& page = CurrentPage();
    if (currentViewport < 0 || static_cast<std::size_t>(currentViewport) >= page.viewports.size())
        throw std::logic_error("no such viewport");
    return page.viewports[static_cast<std::size_t>(currentViewport)];
}

// Returns 0 when no page is current. A paper page of 10000 by 7000 units gives 10000 * 12 / 792,
// about 151.5 units at 100 percent and about 75.8 at 50; a window page gives 160, or 80 at 50.
double Kit::CharacterHeight(const FontChoice& choice) const
{
    auto found = pages.find(currentPage);
    if (found == pages.end())
        return 0;
    const Page& page = found->second;
    // On a window, 100 percent is the system font's cell, 16 pixels of 10
    // units; on paper, 12 points where the longer side is 11 inches.
    double full = page.window ? 160.0 : std::max(page.width, page.height) * 12.0 / 792.0;
    return full * choice.percent / 100.0;
}

// Shifts each point by the viewport's lower-left corner, so stored items are in page units. In a
// viewport at (2000, 1000), a point (100, 100) is stored as (2100, 1100). Throws when no page is
// open or the viewport is out of range.
void Kit::Add(Item item)
{
    Viewport& viewport = Current();
    for (Point& p : item.points) {
        p.x += viewport.box.x;
        p.y += viewport.box.y;
    }
    viewport.items.push_back(std::move(item));
}

namespace {

// A context on the page's window mapped to the page's units, or none.
class WindowContext {
public:
    // A context is taken only for a page whose window still exists. The anisotropic mapping
    // stretches the whole page over the client area, with y flipped by SetPageMapping.
    explicit WindowContext(Page* page)
        : m_window(page && page->window && IsWindow(page->window) ? page->window : HWND())
    {
        if (!m_window)
            return;
        m_dc = GetDC(m_window);
        RECT client{};
        GetClientRect(m_window, &client);
        SetMapMode(m_dc, MM_ANISOTROPIC);
        SetPageMapping(m_dc, *page);
        SetViewportExt(m_dc, client.right, client.bottom);
    }
    // The context is released only when one was taken.
    ~WindowContext()
    {
        if (m_window)
            ReleaseDC(m_window, m_dc);
    }
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;
    HDC Dc() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

} // namespace

// Plays only the items added since `shown`, then advances it, so repeated calls draw each item
// once. Without a page or window, `shown` is left unchanged.
void Kit::ShowInWindow()
{
    Page* page = FindPage(currentPage);
    WindowContext context(page);
    if (!context.Dc())
        return;
    for (Viewport& viewport : page->viewports) {
        PlayItems(context.Dc(), viewport.items, viewport.shown);
        viewport.shown = viewport.items.size();
    }
}

// The box is already in page units. The white shape is drawn straight away and is not added to the
// items, so `shown` is unaffected.
void Kit::EraseInWindow(const Viewport& viewport)
{
    WindowContext context(FindPage(currentPage));
    if (!context.Dc())
        return;
    Item white;
    white.kind = Item::Kind::Shape;
    const Box& b = viewport.box;
    white.points = {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
    white.outlined = false;
    white.fill = RGB(255, 255, 255);
    PlayItems(context.Dc(), {white});
}

namespace {

// Non-finite values become 0, and others are clamped to plus or minus 32767 before rounding half
// away from zero: 40000 becomes 32767 and 2.5 becomes 3.
int Round(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, -32767.0, 32767.0)));
}

std::vector<POINT> ToPoints(const std::vector<Point>& points)
{
    std::vector<POINT> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.push_back(
            POINT{static_cast<decltype(POINT::x)>(Round(p.x)), static_cast<decltype(POINT::y)>(Round(p.y))});
    return out;
}

// A named face wins. Family 1 maps to Times New Roman, 3 to Courier New, and every other family to
// Arial.
const char* FaceOf(const FontChoice& font)
{
    if (!font.face.empty())
        return font.face.c_str();
    switch (font.family) {
    case 1:
        return "Times New Roman";
    case 3:
        return "Courier New";
    default:
        return "Arial";
    }
}

// A positive lfHeight asks GDI for the cell height; it is at least 1. The escapement is in tenths
// of a degree. Pitch 128 selects fixed pitch, and a family outside 1 to 5 falls back to 2 in the
// high nibble. The copy stops one short of the face buffer, so the zeroed LOGFONT keeps it
// terminated.
HFONT MakeFont(const FontChoice& font, double height, int escapement)
{
    LOGFONT lf{};
    lf.lfHeight = Round(std::max(height, 1.0));
    lf.lfEscapement = static_cast<std::int16_t>(escapement);
    lf.lfOrientation = static_cast<std::int16_t>(escapement);
    lf.lfWeight = (font.style & 32) ? FW_BOLD : 400;
    lf.lfItalic = (font.style & 16) ? 1 : 0;
    lf.lfUnderline = (font.style & 64) ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = static_cast<BYTE>((font.pitch == 128 ? FIXED_PITCH : VARIABLE_PITCH) |
                                            ((font.family >= 1 && font.family <= 5 ? font.family : 2) << 4));
    std::strncpy(lf.lfFaceName, FaceOf(font), LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Centre wins over right, and baseline over top: alignment 18 (2 | 16) gives TA_CENTER | TA_TOP.
UINT TextAlignOf(std::int16_t alignment)
{
    UINT flags = (alignment & 2) ? TA_CENTER : (alignment & 4) ? TA_RIGHT : TA_LEFT;
    flags |= (alignment & 8) ? TA_BASELINE : (alignment & 16) ? TA_TOP : TA_BOTTOM;
    return flags;
}

// Bit 32 wins over 64; 900 and 2700 are 90 and 270 degrees in tenths.
int EscapementOf(std::int16_t alignment)
{
    return (alignment & 32) ? 900 : (alignment & 64) ? 2700 : 0;
}

// The font is made for each item and deleted after the old one is put back. points[0] exists
// because PlayItems skips items without points.
void PlayText(HDC dc, const Item& item)
{
    HFONT font = MakeFont(item.font, item.textHeight, EscapementOf(item.alignment));
    HGDIOBJ old = SelectObject(dc, font);
    SetTextAlign(dc, TextAlignOf(item.alignment));
    SetTextColor(dc, item.textColour);
    SetBkMode(dc, TRANSPARENT);
    POINT at = ToPoints(item.points)[0];
    TextOut(dc, at.x, at.y, item.text.c_str(), static_cast<int>(item.text.size()));
    SelectObject(dc, old);
    DeleteObject(font);
}

// The pen, brush and background mode of the shapes drawn so far, kept
// selected while the next shapes ask for the same: a graph of a year of
// points marks each point with a shape, and making, selecting and deleting
// a pen and a brush for every one of them would be most of the drawing.
// The context's own pen and brush come back at the end.
class ShapeStyle {
public:
    explicit ShapeStyle(HDC dc) : m_dc(dc), m_pen(dc), m_brush(dc) {}

    // The pen is remade only when its outline, style, rounded width or colour changes. The brush
    // key zeroes the pattern when there is no fill, so every unfilled item shares NULL_BRUSH.
    // Hatches map as (pattern - 1) % 6, so pattern 1 gives 0 and pattern 7 wraps to 0. Select's
    // flag is true only for objects made here.
    void Use(const Item& item)
    {
        const PenKey pen{item.outlined, item.lineStyle, Round(item.lineWidth), item.lineColour};
        if (!m_pen.Holds() || !(pen == m_penKey)) {
            m_pen.Select(pen.outlined ? HGDIOBJ(CreatePen(pen.style, pen.width, pen.colour))
                                      : GetStockObject(NULL_PEN),
                         pen.outlined);
            m_penKey = pen;
        }
        const BrushKey brush{item.fill, item.fill ? item.fillPattern : 0};
        if (!m_brush.Holds() || !(brush == m_brushKey)) {
            HGDIOBJ made;
            if (!brush.fill)
                made = GetStockObject(NULL_BRUSH);
            else if (brush.pattern > 0)
                made = CreateHatchBrush((brush.pattern - 1) % 6, *brush.fill);
            else
                made = CreateSolidBrush(*brush.fill);
            m_brush.Select(made, brush.fill.has_value());
            m_brushKey = brush;
        }
        // White is set once, as the background that hatches and the gaps of patterned lines show
        // in opaque mode.
        if (!m_backgroundSet) {
            SetBkColor(m_dc, RGB(255, 255, 255));
            m_backgroundSet = true;
        }
        const int mode = item.lineStyle != PS_SOLID || item.fillPattern > 0 ? OPAQUE : TRANSPARENT;
        if (mode != m_bkMode) {
            SetBkMode(m_dc, mode);
            m_bkMode = mode;
        }
    }
    // Text sets the background mode of its own.
    void TextDrawn() { m_bkMode = TRANSPARENT; }

private:
    // Both keys are compared whole through the defaulted ==.
    struct PenKey {
        bool outlined;
        int style;
        int width;
        COLORREF colour;
        bool operator==(const PenKey&) const = default;
    };
    struct BrushKey {
        std::optional<COLORREF> fill;
        int pattern;
        bool operator==(const BrushKey&) const = default;
    };

    HDC m_dc;
    win::KeptSelection m_pen;
    win::KeptSelection m_brush;
    PenKey m_penKey{};
    BrushKey m_brushKey{};
    bool m_backgroundSet = false;
    // Neither OPAQUE nor TRANSPARENT is 0, so the first Use always sets a mode.
    int m_bkMode = 0; // not yet set
};

// A Shape is closed by Polygon; Lines stay an open Polyline.
void PlayShape(HDC dc, const Item& item, ShapeStyle& style)
{
    std::vector<POINT> points = ToPoints(item.points);
    style.Use(item);
    if (item.kind == Item::Kind::Shape)
        Polygon(dc, points.data(), static_cast<int>(points.size()));
    else
        Polyline(dc, points.data(), static_cast<int>(points.size()));
}

} // namespace

// One ShapeStyle serves the whole run, so consecutive shapes reuse their pen and brush. Drawing
// starts at `from`.
void PlayItems(HDC dc, const std::vector<Item>& items, std::size_t from)
{
    ShapeStyle style(dc);
    for (std::size_t i = from; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.points.empty())
            continue;
        if (item.kind == Item::Kind::Text) {
            PlayText(dc, item);
            style.TextDrawn();
        } else {
            PlayShape(dc, item, style);
        }
    }
}

// The origin at the page's height with a negative y extent puts page y 0 at the bottom: with a
// height of 10000, y 10000 maps to the top. The caller sets the viewport extent.
void SetPageMapping(HDC dc, const Page& page)
{
    SetWindowOrg(dc, 0, Round(page.height));
    SetWindowExt(dc, Round(page.width), -Round(page.height));
}

// The width is scaled from the measured width and the height is the cell itself. Text 300 pixels
// wide at the reference height, with a cell of 150, gives a width of 300 * 150 / 200 = 225.
Point MeasureText(const FontChoice& choice, double cellHeight, std::string_view text)
{
    // Measured at a large cell in pixels and scaled, so that widths keep
    // their proportions at any size.
    constexpr int Reference = 200;
    // A memory context compatible with the screen, made only for measuring and deleted before
    // returning.
    HDC dc = CreateCompatibleDC(HDC());
    HFONT font = MakeFont(choice, Reference, 0);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return Point{size.cx * cellHeight / Reference, cellHeight};
}

} // namespace graphkit
