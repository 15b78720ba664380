// Charts of the data block: each series in its colour, pattern and symbol;
// values are placed at y0 + value x scale (entry 48).
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace graphkit {

namespace {

// Each channel keeps two thirds of its value with integer division, so 255 becomes 170 and 100
// becomes 66.
COLORREF Darker(COLORREF c)
{
    return RGB(GetRValue(c) * 2 / 3, GetGValue(c) * 2 / 3, GetBValue(c) * 2 / 3);
}

// The outline always takes kit colour 0 and the fill takes the series' colour. The pattern is
// reduced mod 7 so it lies in 0..6.
Item Shape(Kit& kit, std::vector<Point> points, int series)
{
    Item item;
    item.kind = Item::Kind::Shape;
    item.points = std::move(points);
    item.lineColour = kit.Colour(0);
    item.fill = kit.Colour(kit.data.Colour(series));
    item.fillPattern = kit.data.Pattern(series) % 7;
    return item;
}

// Corners go bottom left, bottom right, top right, top left. A negative height swaps top and
// bottom without changing the order.
Item Box4(Kit& kit, double left, double bottom, double right, double top, int series)
{
    return Shape(kit, {{left, bottom}, {right, bottom}, {right, top}, {left, top}}, series);
}

// Only pattern codes that are multiples of 5 get a width, and only when the page's window flag is
// clear. That width is a thousandth of the page height, so a height of 1000 gives 1. Every other
// case gives 0.
double LineWidth(Kit& kit, int pattern)
{
    const Page& page = kit.CurrentPage();
    return page.window || pattern % 5 != 0 ? 0 : page.height / 1000.0;
}

// A point's symbol by its code (then repeating every 14): 0 plus sign, 1
// times sign, 2 triangle, 3 solid triangle, 4 inverse triangle, 5 solid
// inverse triangle, 6 square, 7 filled square, 8 diamond, 9 filled diamond,
// 10 custom square and 11 custom diamond (each with a plus sign inside,
// from side to side or from corner to corner), 12 circle, 13 filled circle.
// A negative code draws none.
void DrawSymbol(Kit& kit, Point at, int symbol, COLORREF colour)
{
    if (symbol < 0)
        return;
    // Each symbol spans 2r, which is six tenths of the character height.
    const double r = kit.CharacterHeight() * 0.3;
    auto shape = [&](std::vector<Point> points, bool filled) {
        Item item;
        item.kind = Item::Kind::Shape;
        item.points = std::move(points);
        item.lineColour = colour;
        if (filled)
            item.fill = colour;
        kit.Add(std::move(item));
    };
    // Unlike shape, this leaves the item's kind at its default and never fills it.
    auto lines = [&](std::vector<Point> points) {
        Item item;
        item.points = std::move(points);
        item.lineColour = colour;
        kit.Add(std::move(item));
    };
    const Point left{at.x - r, at.y}, right{at.x + r, at.y}, top{at.x, at.y + r}, bottom{at.x, at.y - r};
    const Point lowerLeft{at.x - r, at.y - r}, lowerRight{at.x + r, at.y - r};
    const Point upperLeft{at.x - r, at.y + r}, upperRight{at.x + r, at.y + r};
    // One polyline draws both strokes: left to right, back to the centre, then top to bottom.
    const std::vector<Point> plus{left, right, at, top, bottom};
    const std::vector<Point> square{lowerLeft, lowerRight, upperRight, upperLeft};
    const std::vector<Point> diamond{bottom, right, top, left};
    // Odd codes are the filled forms; for example, symbol 17 becomes code 3, a solid triangle.
    const int code = symbol % 14;
    const bool filled = code % 2 == 1;
    switch (code) {
    case 0:
        lines(plus);
        break;
    case 1:
        lines({lowerLeft, upperRight, at, upperLeft, lowerRight});
        break;
    case 2:
    case 3:
        shape({lowerLeft, lowerRight, top}, filled);
        break;
    case 4:
    case 5:
        shape({upperLeft, upperRight, bottom}, filled);
        break;
    case 6:
    case 7:
        shape(square, filled);
        break;
    case 8:
    case 9:
        shape(diamond, filled);
        break;
    case 10:
    case 11:
        // Codes 10 and 11 pass an explicit false, so their outline stays unfilled despite code 11
        // being odd.
        shape(code == 10 ? square : diamond, false);
        lines(plus);
        break;
    // Codes 12 and 13 land here and draw a 16-sided polygon with a corner every 22.5 degrees.
    default: {
        std::vector<Point> circle;
        for (int a = 0; a < 16; ++a)
            circle.push_back({at.x + r * std::cos(a * M_PI / 8), at.y + r * std::sin(a * M_PI / 8)});
        shape(std::move(circle), filled);
        break;
    }
    }
}

// The lines of one series, broken where values are missing.
void DrawSeriesLine(Kit& kit, const std::vector<std::optional<Point>>& points, int series, bool symbols,
                    double width = -1)
{
    const ChartData& data = kit.data;
    COLORREF colour = kit.Colour(data.Colour(series));
    int pattern = data.Pattern(series) % 5;
    std::vector<Point> run;
    // A run is emitted only with two or more points. A lone value between two gaps therefore draws
    // no line, though it still gets a symbol below.
    auto flush = [&] {
        if (run.size() >= 2) {
            Item item;
            item.points = run;
            item.lineColour = colour;
            item.lineStyle = pattern;
            // A negative width passed in means LineWidth picks it from the page and pattern.
            item.lineWidth = width >= 0 ? width : LineWidth(kit, pattern);
            kit.Add(std::move(item));
        }
        run.clear();
    };
    for (const auto& p : points) {
        if (p)
            run.push_back(*p);
        else
            flush();
    }
    flush();
    // Symbols are added after every line item of the series.
    if (symbols)
        for (const auto& p : points)
            if (p)
                DrawSymbol(kit, *p, data.Symbol(series), colour);
}

// Zero or a negative number asks for every column; a larger request is capped at the column count.
int SeriesCount(const Kit& kit, int asked)
{
    return asked > 0 ? std::min(asked, kit.data.columns) : kit.data.columns;
}

} // namespace

void DrawBars(Kit& kit, const ChartLayout& chart)
{
    const ChartData& data = kit.data;
    int n = SeriesCount(kit, chart.series);
    if (n <= 0)
        return;
    bool stacked = chart.style & 2;
    // Without barWidth, side-by-side bars share 0.8 of the spacing. For example, spacing 10 with 2
    // series gives 4. The cap below of 0.9 × 10 / 2 = 4.5 limits a barWidth of 0.6, which would
    // give 6, down to 4.5.
    double width =
        chart.barWidth > 0 ? chart.barWidth * chart.spacing : chart.spacing * 0.8 / (stacked ? 1 : n);
    if (!stacked)
        width = std::min(width, chart.spacing * 0.9 / n);
    // The axis starts half a bar before the first bar's middle.
    double axis = chart.origin.x - 0.5 * (chart.barWidth > 0 ? chart.barWidth : 0.8) * chart.spacing;
    double group = stacked ? width : width * n;
    Point depth{chart.depth, chart.depth * 0.75};
    for (int i = 0; i < data.rows; ++i) {
        // The group is centred in its slot; for example, spacing 10 and group 8 put it 1 unit
        // inside the slot.
        double left = axis + chart.spacing * i + (chart.spacing - group) / 2;
        double up = chart.origin.y, down = chart.origin.y;
        for (int k = 0; k < n; ++k) {
            if (data.Missing(i, k))
                continue;
            double height = data.Value(i, k) * data.scale;
            double x = stacked ? left : left + width * k;
            double bottom = chart.origin.y;
            if (stacked) {
                // Positive values stack upward from `up` and negative ones downward from `down`,
                // so bars of opposite sign never overlap.
                double& base = height >= 0 ? up : down;
                bottom = base;
                base += height;
            }
            kit.Add(Box4(kit, x, bottom, x + width, bottom + height, k));
            if (chart.depth > 0) {
                // top is the higher end of the bar whatever its sign, so the lid sits on top of a
                // negative bar too.
                double top = std::max(bottom, bottom + height);
                Item lid = Shape(kit,
                                 {{x, top},
                                  {x + width, top},
                                  {x + width + depth.x, top + depth.y},
                                  {x + depth.x, top + depth.y}},
                                 k);
                Item side = Shape(kit,
                                  {{x + width, std::min(bottom, bottom + height)},
                                   {x + width, top},
                                   {x + width + depth.x, top + depth.y},
                                   {x + width + depth.x, std::min(bottom, bottom + height) + depth.y}},
                                  k);
                // The side face is the series fill darkened, while the lid keeps the plain fill.
                side.fill = Darker(*side.fill);
                kit.Add(std::move(lid));
                kit.Add(std::move(side));
            }
        }
    }
}

// Series k is shifted right by depth × k and up by 0.75 × depth × k. Style bit 32 adds symbols,
// and a positive barWidth is used as the line width.
void DrawLines(Kit& kit, const ChartLayout& chart)
{
    const ChartData& data = kit.data;
    int n = SeriesCount(kit, chart.series);
    for (int k = 0; k < n; ++k) {
        std::vector<std::optional<Point>> points;
        for (int i = 0; i < data.rows; ++i) {
            if (data.Missing(i, k))
                points.push_back(std::nullopt);
            else
                points.push_back(
                    Point{chart.origin.x + chart.spacing * i + chart.depth * k,
                          chart.origin.y + data.Value(i, k) * data.scale + chart.depth * 0.75 * k});
        }
        DrawSeriesLine(kit, points, k, chart.style & 32, chart.barWidth > 0 ? chart.barWidth : -1);
    }
}

void DrawArea(Kit& kit, const ChartLayout& chart)
{
    const ChartData& data = kit.data;
    int n = SeriesCount(kit, chart.series);
    if (data.rows <= 0)
        return;
    // Here a clear bit 2 means stacked, the reverse of its meaning in DrawBars. Missing values
    // count as 0 and so still advance the base.
    bool stacked = !(chart.style & 2);
    std::vector<double> base(static_cast<std::size_t>(data.rows), 0.0);
    // Drawn back to front when they overlap, so the first series stays in front.
    for (int step = 0; step < n; ++step) {
        int k = stacked ? step : n - 1 - step;
        std::vector<Point> top, bottom;
        for (int i = 0; i < data.rows; ++i) {
            double x = chart.origin.x + chart.spacing * i + chart.depth * k;
            double lift = chart.depth * 0.75 * k;
            double value = data.Missing(i, k) ? 0 : data.Value(i, k) * data.scale;
            double from = stacked ? base[static_cast<std::size_t>(i)] : 0;
            bottom.push_back({x, chart.origin.y + from + lift});
            top.push_back({x, chart.origin.y + from + value + lift});
            if (stacked)
                base[static_cast<std::size_t>(i)] += value;
        }
        std::vector<Point> outline = top;
        // The outline runs along the top from left to right and back along the bottom from right
        // to left, closing one polygon.
        outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
        kit.Add(Shape(kit, std::move(outline), k));
    }
}

void DrawPie(Kit& kit, Point centre, double radius, double squash, double depth)
{
    const ChartData& data = kit.data;
    // The block's rows are the series, its columns the points.
    auto size = [&](int series, int point) {
        // Sizes are absolute values, so a negative value takes the same share as its positive
        // counterpart.
        return data.Missing(series, point) ? 0.0 : std::fabs(data.Value(series, point));
    };
    double total = 0;
    for (int i = 0; i < data.columns; ++i)
        for (int k = 0; k < data.rows; ++k)
            total += size(k, i);
    // The layout is replaced before the early return, so an empty pie still leaves a fresh layout
    // with no middles.
    PieLayout& layout = kit.Current().pie.emplace(PieLayout{centre, radius, squash, depth, {}});
    if (!(total > 0) || !(radius > 0))
        return;
    auto wedge = [&](int k, double from, double to, double lower) {
        std::vector<Point> points{{centre.x, centre.y - lower}};
        // One step per 3 degrees with at least 2; for example, a quarter turn of π/2 takes 30
        // steps. `lower` moves the whole wedge down by the depth for the side pass.
        int steps = std::max(2, static_cast<int>(std::ceil((to - from) / (M_PI / 60))));
        for (int s = 0; s <= steps; ++s) {
            double a = from + (to - from) * s / steps;
            points.push_back(
                {centre.x + radius * std::cos(a), centre.y + radius * squash * std::sin(a) - lower});
        }
        return Shape(kit, std::move(points), k);
    };
    // From twelve o'clock, clockwise, point by point, each point's series
    // in turn, in their colours; the side of a tilted pie first.
    for (int pass = depth > 0 ? 0 : 1; pass < 2; ++pass) {
        double angle = M_PI / 2;
        for (int i = 0; i < data.columns; ++i) {
            const double start = angle;
            for (int k = 0; k < data.rows; ++k) {
                // Values 3 and 1 give sweeps of 270 and 90 degrees. The angle decreases, so wedges
                // run clockwise from twelve o'clock.
                double sweep = 2 * M_PI * size(k, i) / total;
                if (sweep > 0) {
                    Item item = wedge(k, angle - sweep, angle, pass == 0 ? depth : 0);
                    if (pass == 0)
                        item.fill = Darker(*item.fill);
                    kit.Add(std::move(item));
                }
                angle -= sweep;
            }
            // Pass 1 records one middle per column, halfway through that column's wedges. A column
            // with no share gets nullopt.
            if (pass == 1)
                layout.middles.push_back(angle < start ? std::optional<double>((start + angle) / 2)
                                                       : std::nullopt);
        }
    }
}

void DrawScatter(Kit& kit, const ChartLayout& chart)
{
    const ChartData& data = kit.data;
    // With two or more columns the first gives X, the others Y; a single
    // column is spread along X by its distances (entry 140) or by its rows.
    int first = data.columns >= 2 ? 1 : 0;
    for (int k = first; k < data.columns; ++k) {
        COLORREF colour = kit.Colour(data.Colour(k));
        // A scatter's points are its symbols: a series given none has the first.
        int symbol = std::max<int>(data.Symbol(k), 0);
        for (int i = 0; i < data.rows; ++i) {
            if (data.Missing(i, k) || (first && data.Missing(i, 0)))
                continue;
            // Rows beyond the distances fall back to the row number, and either choice is then
            // multiplied by data.scale.
            double x = first ? data.Value(i, 0) * data.scale
                             : (static_cast<std::size_t>(i) < data.distances.size()
                                    ? data.distances[static_cast<std::size_t>(i)]
                                    : i) *
                                   data.scale;
            DrawSymbol(kit, {chart.origin.x + x, chart.origin.y + data.Value(i, k) * data.scale}, symbol,
                       colour);
        }
    }
}

void DrawPolar(Kit& kit, Point centre)
{
    const ChartData& data = kit.data;
    if (data.rows <= 0)
        return;
    for (int k = 0; k < data.columns; ++k) {
        std::vector<std::optional<Point>> points;
        // i runs one past the last row so that row 0 repeats and closes the loop. With 4 rows the
        // angles are 90, 0, -90, -180 and -270 degrees.
        for (int i = 0; i <= data.rows; ++i) {
            int row = i % data.rows;
            double a = M_PI / 2 - 2 * M_PI * i / data.rows;
            if (data.Missing(row, k)) {
                points.push_back(std::nullopt);
                continue;
            }
            double r = data.Value(row, k) * data.scale;
            points.push_back(Point{centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
        }
        DrawSeriesLine(kit, points, k, false);
    }
}

// Column 0 and column 1 give the two ends of a vertical bar. An optional column 2 adds a close
// tick pointing right, 0.3 of the spacing long, and every item uses series 0's colour.
void DrawHighLowClose(Kit& kit, const ChartLayout& chart)
{
    const ChartData& data = kit.data;
    if (data.columns < 2)
        return;
    COLORREF colour = kit.Colour(data.Colour(0));
    double tick = chart.spacing * 0.3;
    for (int i = 0; i < data.rows; ++i) {
        if (data.Missing(i, 0) || data.Missing(i, 1))
            continue;
        double x = chart.origin.x + chart.spacing * i;
        Item bar;
        bar.points = {{x, chart.origin.y + data.Value(i, 0) * data.scale},
                      {x, chart.origin.y + data.Value(i, 1) * data.scale}};
        bar.lineColour = colour;
        kit.Add(bar);
        if (data.columns >= 3 && !data.Missing(i, 2)) {
            double close = chart.origin.y + data.Value(i, 2) * data.scale;
            // The tick reuses `bar` after its first copy was added, so it keeps the same colour.
            bar.points = {{x, close}, {x + tick, close}};
            kit.Add(std::move(bar));
        }
    }
}

} // namespace graphkit
