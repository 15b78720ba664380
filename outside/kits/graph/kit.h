// The kit's state: its pages with their viewports and display lists, the
// palette, the font of the next texts, and the data and styles of the next
// chart. One kit per process, as the library had one per program.
#pragma once

#include "win/gdidefs.h"
#include "win/handles.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace graphkit {

struct Point {
    double x = 0;
    double y = 0;
};

struct FontChoice {
    std::int16_t family = 2;
    std::string face; // empty: the family's face
    std::int16_t style = 0;
    std::int16_t percent = 100;
    std::int16_t pitch = 0;
};

// One thing drawn, in page units with y upwards.
struct Item {
    enum class Kind { Lines, Shape, Text };
    Kind kind = Kind::Lines;
    std::vector<Point> points; // a polyline, or a closed shape's outline
    COLORREF lineColour = 0;
    int lineStyle = PS_SOLID;
    double lineWidth = 0; // 0: one device pixel
    bool outlined = true;
    std::optional<COLORREF> fill;
    int fillPattern = 0; // 0 solid, 1-6 hatches
    // Text: at points[0].
    std::string text;
    FontChoice font;
    double textHeight = 0;
    std::int16_t alignment = 0;
    COLORREF textColour = 0;
};

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

// Where a pie drawn in a viewport put its points' slices, for the labels
// of its points.
struct PieLayout {
    Point centre;
    double radius = 0;
    double squash = 1; // height over width of its circle
    double side = 0;   // how far its side shows below the lower half
    // The middle angle of each point's slices, clockwise from twelve
    // o'clock; none for a point without a slice.
    std::vector<std::optional<double>> middles;
};

struct Viewport {
    Box box;
    std::vector<Item> items;
    std::size_t shown = 0;        // items already drawn into the page's window
    std::optional<PieLayout> pie; // while the last chart drawn there is a pie
};

struct Page {
    double width = 0, height = 0;
    HWND window;                     // a graph opened on a window draws there as it goes
    std::vector<Viewport> viewports; // 0: the whole page
};

// The data block and the series' styles of the next chart.
struct ChartData {
    int rows = 0, columns = 0;
    std::vector<double> values; // row by row
    std::vector<std::int16_t> colours, patterns, symbols, flags;
    std::vector<double> distances;
    double scale = 1.0;

    double Value(int row, int column) const;
    bool Missing(int row, int column) const;
    std::int16_t Colour(int series) const;
    std::int16_t Pattern(int series) const;
    std::int16_t Symbol(int series) const;
};

class Kit {
public:
    static Kit& Instance();

    bool started = false;
    std::map<std::int16_t, Page> pages;
    std::int16_t currentPage = -1;
    int currentViewport = 0;
    std::array<COLORREF, 16> palette = StandardPalette();
    FontChoice font;
    std::optional<std::string> namedFace; // for the next font
    ChartData data;

    static std::array<COLORREF, 16> StandardPalette();
    void Reset();

    std::int16_t OpenPage(double width, double height, HWND window);
    Page* FindPage(std::int16_t handle);
    // The selected viewport, or an error when no page is open.
    Page& CurrentPage();
    Viewport& Current();
    COLORREF Colour(int index) const { return palette[static_cast<std::size_t>(index) & 15]; }

    // Kit units of the current page per point of type, and the cell height of
    // a font of the given percent.
    double CharacterHeight(const FontChoice& font) const;
    double CharacterHeight() const { return CharacterHeight(font); }

    // Adds an item in the selected viewport's units.
    void Add(Item item);
    // Draws what a window's page gained since it was last shown.
    void ShowInWindow();
    // Paints a viewport of a window's page white at once: a graph control
    // clears and redraws from its own paint, so nothing may be invalidated.
    void EraseInWindow(const Viewport& viewport);
};

// Draws items (page units, y upwards) into a device context whose mapping
// the caller has set.
void PlayItems(HDC dc, const std::vector<Item>& items, std::size_t from = 0);
// The page's own window origin and extent: page units, y upwards.
void SetPageMapping(HDC dc, const Page& page);
// Width and height of a text in the kit's units, as drawn with `font` at a
// cell height of `cellHeight`.
Point MeasureText(const FontChoice& font, double cellHeight, std::string_view text);

} // namespace graphkit
