// Text, lines, axes, labels and legends.
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace graphkit {

namespace {

// Builds a Lines item that joins the points in the order given. A closed outline must repeat its
// first point, as the floor in Draw3DAxis does. The style is a pen style passed through unchanged,
// and a width of 0 is stored as it is.
Item LineItem(std::vector<Point> points, COLORREF colour, int style = PS_SOLID, double width = 0)
{
    Item item;
    item.kind = Item::Kind::Lines;
    item.points = std::move(points);
    item.lineColour = colour;
    item.lineStyle = style;
    item.lineWidth = width;
    return item;
}

// A line of the axis or its ticks, in axis coordinates: `along` from the
// origin in the axis's direction, `across` at right angles to it.
Point AxisPoint(const AxisLayout& axis, double along, double across)
{
    // Bit 4 of the kind swaps the roles of the two coordinates, so `along` runs in y and `across`
    // in x. For example, origin (100, 200) with along 50 and across -10 gives (90, 250) when
    // upwards and (150, 190) otherwise.
    bool upwards = axis.kind & 4;
    return upwards ? Point{axis.origin.x + across, axis.origin.y + along}
                   : Point{axis.origin.x + along, axis.origin.y + across};
}

// Ticks stand inside the plot unless the kind puts them outside.
double TickSide(const AxisLayout& axis)
{
    // Inside is right of an upward axis and above a rightward one.
    return (axis.kind & 2) ? -1.0 : 1.0;
}

} // namespace

// An empty text adds nothing. The item copies the kit's current font and character height, and
// resolves the colour index to a COLORREF through kit.Colour at this call. A later font or palette
// change therefore leaves text already added as it was.
void DrawText(Kit& kit, Point at, const TextStyle& style, std::string_view text)
{
    if (text.empty())
        return;
    Item item;
    item.kind = Item::Kind::Text;
    item.points = {at};
    item.text = std::string(text);
    item.font = kit.font;
    item.textHeight = kit.CharacterHeight();
    item.alignment = style.alignment;
    item.textColour = kit.Colour(style.colour);
    kit.Add(std::move(item));
}

// Only kind 4 uses the width and colour given. Its width index is clamped to 0..5 and multiplied
// by a two-thousandth of the page height. On a page 20000 high, index 3 gives 30 units and index 9
// is clamped to 5, giving 50. Any other kind draws a default-width line in colour 0.
void DrawLine(Kit& kit, Point from, Point to, int16 kind, int16 widthIndex, int16 colour)
{
    if (kind == 4) {
        double unit = kit.CurrentPage().height / 2000.0;
        kit.Add(LineItem({from, to}, kit.Colour(colour), PS_SOLID, std::clamp<int>(widthIndex, 0, 5) * unit));
    } else {
        kit.Add(LineItem({from, to}, kit.Colour(0)));
    }
}

// The corners are from, (to.x, from.y), to and (from.x, to.y), so any two opposite corners work in
// either order. The outline is colour 0. Kind 1 leaves the shape unfilled, and every other kind
// fills it with the colour given.
void DrawRectangle(Kit& kit, Point from, Point to, int16 kind, int16 colour)
{
    Item item;
    item.kind = Item::Kind::Shape;
    item.points = {from, {to.x, from.y}, to, {from.x, to.y}};
    item.lineColour = kit.Colour(0);
    if (kind != 1)
        item.fill = kit.Colour(colour);
    kit.Add(std::move(item));
}

// Draws the base line, then a full-length tick at each of the divisions + 1 major positions.
// Between neighbouring majors it adds minorTicks − 1 half-length ticks. For example, length 1000
// with 4 divisions and 5 minor ticks puts majors at 0, 250, 500, 750 and 1000, and minor ticks
// every 50 between them.
void DrawAxis(Kit& kit, const AxisLayout& axis)
{
    COLORREF black = kit.Colour(0);
    kit.Add(LineItem({AxisPoint(axis, 0, 0), AxisPoint(axis, axis.length, 0)}, black));
    // With no divisions only the line is drawn, and the step below is never divided by zero.
    if (axis.divisions <= 0)
        return;
    double side = TickSide(axis);
    double step = axis.length / axis.divisions;
    for (int d = 0; d <= axis.divisions; ++d) {
        double along = step * d;
        kit.Add(LineItem({AxisPoint(axis, along, 0), AxisPoint(axis, along, side * axis.tick)}, black));
        // The last major has no interval after it. Fewer than 2 minor ticks leaves nothing to
        // split.
        if (d == axis.divisions || axis.minorTicks < 2)
            continue;
        for (int m = 1; m < axis.minorTicks; ++m) {
            double minor = along + step * m / axis.minorTicks;
            kit.Add(
                LineItem({AxisPoint(axis, minor, 0), AxisPoint(axis, minor, side * axis.tick / 2)}, black));
        }
    }
}

// After the axis, lines run `across` units at right angles from the major positions, in colour 8.
// With a grid, every major except the origin gets one: each is dotted except the last, which is
// solid. Without a grid, only the solid line at the far end is drawn, closing the frame.
void DrawFramedAxis(Kit& kit, const AxisLayout& axis, double across, bool grid)
{
    DrawAxis(kit, axis);
    if (axis.divisions <= 0)
        return;
    COLORREF grey = kit.Colour(8);
    double step = axis.length / axis.divisions;
    for (int d = grid ? 1 : axis.divisions; d <= axis.divisions; ++d)
        kit.Add(LineItem({AxisPoint(axis, step * d, 0), AxisPoint(axis, step * d, across)}, grey,
                         d == axis.divisions ? PS_SOLID : PS_DOT));
}

// Draws max(divisions, 1) equally spaced rings, the outermost in colour 0 and the rest grey. Then
// it draws minorTicks × 4 dotted spokes from the centre to the outer ring, starting at angle 0.
// For example, radius 600 with 3 divisions and 2 minor ticks gives rings of 200, 400 and 600, and
// 8 spokes 45 degrees apart.
void DrawPolarAxis(Kit& kit, Point centre, double radius, int divisions, int minorTicks)
{
    COLORREF grey = kit.Colour(8);
    int rings = std::max(divisions, 1);
    for (int r = 1; r <= rings; ++r) {
        std::vector<Point> circle;
        double rr = radius * r / rings;
        // The loop makes 73 points 5 degrees apart. a = 72 repeats the first point and closes the
        // ring.
        for (int a = 0; a <= 72; ++a)
            circle.push_back(
                {centre.x + rr * std::cos(a * M_PI / 36), centre.y + rr * std::sin(a * M_PI / 36)});
        kit.Add(LineItem(std::move(circle), r == rings ? kit.Colour(0) : grey));
    }
    // A negative count gives no spokes, so the angle step is never divided by zero.
    int spokes = std::max(minorTicks, 0) * 4;
    for (int s = 0; s < spokes; ++s)
        kit.Add(LineItem({centre,
                          {centre.x + radius * std::cos(s * 2 * M_PI / spokes),
                           centre.y + radius * std::sin(s * 2 * M_PI / spokes)}},
                         grey, PS_DOT));
}

void Draw3DAxis(Kit& kit, Point origin, double length, double depth, double angle, int columns, int rows)
{
    COLORREF black = kit.Colour(0);
    COLORREF grey = kit.Colour(8);
    double radians = angle * M_PI / 180;
    // The back offset is 0.3 of the depth, set at `angle` degrees. For example, depth 1000 at 30
    // degrees gives about (259.8, 150).
    Point back{depth * std::cos(radians) * 0.3, depth * std::sin(radians) * 0.3};
    Point o = origin;
    // The floor and the back wall.
    kit.Add(LineItem(
        {o, {o.x + length, o.y}, {o.x + length + back.x, o.y + back.y}, {o.x + back.x, o.y + back.y}, o},
        black));
    // This back wall stands `depth` above the floor's back edge. It is left open at its foot
    // because the floor item already draws that edge.
    kit.Add(LineItem({{o.x + back.x, o.y + back.y},
                      {o.x + back.x, o.y + back.y + depth},
                      {o.x + back.x + length, o.y + back.y + depth},
                      {o.x + back.x + length, o.y + back.y}},
                     black));
    // The loop adds rows − 1 dotted lines across the wall. With rows 0 or below the loop never
    // runs, so rows is not used as a divisor when it is zero. The column loop below works the same
    // way along the floor.
    for (int r = 1; r < std::max(rows, 1); ++r) {
        double y = o.y + back.y + depth * r / rows;
        kit.Add(LineItem({{o.x + back.x, y}, {o.x + back.x + length, y}}, grey, PS_DOT));
    }
    for (int c = 1; c < std::max(columns, 1); ++c) {
        double x = o.x + length * c / columns;
        kit.Add(LineItem({{x, o.y}, {x + back.x, o.y + back.y}}, grey, PS_DOT));
    }
}

// Text k stands at first + k × step. An empty text keeps its place but adds nothing, because
// DrawText skips it.
void DrawLabels(Kit& kit, Point first, Point step, const std::vector<std::string>& texts,
                const TextStyle& style)
{
    for (std::size_t k = 0; k < texts.size(); ++k)
        DrawText(kit, {first.x + step.x * static_cast<double>(k), first.y + step.y * static_cast<double>(k)},
                 style, texts[k]);
}

namespace {

// Each label outside the circle at the middle of its point's slices, half a
// character away: from there to the right on the circle's right half, to
// the left on its left half, its middle at that height; moved inside the
// viewport where it would stand out of it. A point without a slice has no
// label, and the labels are never turned.
void DrawPieLabels(Kit& kit, const PieLayout& pie, const std::vector<std::string>& texts,
                   const TextStyle& style)
{
    // Labels are clamped to 0..width and 0..height of the current viewport's box, so positions are
    // in the viewport's own units.
    const Box& box = kit.Current().box;
    const double cell = kit.CharacterHeight();
    const double gap = cell / 2;
    // Labels stop at the shorter of the texts and the slice middles, so extra texts are dropped.
    for (std::size_t k = 0; k < texts.size() && k < pie.middles.size(); ++k) {
        if (!pie.middles[k] || texts[k].empty())
            continue;
        const double cosine = std::cos(*pie.middles[k]), sine = std::sin(*pie.middles[k]);
        // A middle straight up or down, where the cosine is 0, counts as the right half.
        const bool right = cosine >= 0;
        const Point size = MeasureText(kit.font, cell, texts[k]);
        const double x = pie.centre.x + (pie.radius + gap) * cosine;
        // The vertical reach is the squashed radius. On the lower half the label is also lowered
        // by pie.side.
        const double y = pie.centre.y + (pie.radius * pie.squash + gap) * sine - (sine < 0 ? pie.side : 0);
        // A label wider than the box is pinned at 0. For example, with a box 1000 wide, a
        // right-half label 200 wide at x 950 gets left 800.
        const double left = std::clamp(right ? x : x - size.x, 0.0, std::max(box.width - size.x, 0.0));
        // y is the label's middle, so half its height comes off to find its foot. The foot is then
        // clamped the same way.
        const double foot = std::clamp(y - size.y / 2, 0.0, std::max(box.height - size.y, 0.0));
        TextStyle placed = style;
        // Left or right of its place, its foot there, level.
        placed.alignment = static_cast<int16>((style.alignment & ~0x7E) | (right ? 0 : 4));
        // On the left half the anchor is the label's right end, left + size.x. On the right half
        // it is the label's left end.
        DrawText(kit, {right ? left : left + size.x, foot}, placed, texts[k]);
    }
}

} // namespace

void DrawLabelsAlongX(Kit& kit, Point first, double spacing, const std::vector<std::string>& texts,
                      const TextStyle& style)
{
    // The check is on viewport state, not on an argument. The pie layout is cleared by RunChart
    // before any other chart and by ClearViewport.
    if (const std::optional<PieLayout>& pie = kit.Current().pie)
        DrawPieLabels(kit, *pie, texts, style);
    else
        DrawLabels(kit, first, {spacing, 0}, texts, style);
}

// Gives count texts, each first + k × step, with decimals clamped to 0..15. A count of 0 or less
// gives an empty list.
std::vector<std::string> NumberTexts(double first, double step, int decimals, int count)
{
    std::vector<std::string> texts;
    int places = std::clamp(decimals, 0, 15);
    for (int k = 0; k < count; ++k) {
        double value = first + step * k;
        // A value that would round to zero at this precision becomes exactly 0, so no sign prints.
        // With 2 places, -0.004 is below 0.005 and prints 0.00.
        if (std::fabs(value) < 0.5 * std::pow(10.0, -places))
            value = 0; // no "-0.00"
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", places, value);
        texts.emplace_back(text);
    }
    return texts;
}

// Fills rows × columns cells row by row, with the column count derived from the rows. For example,
// 7 labels in 3 rows give 3 columns, and label 4 lands in row 1, column 1. Each cell holds a
// sample (a line or a swatch) followed by its label.
void DrawLegend(Kit& kit, const LegendLayout& legend)
{
    int count = static_cast<int>(legend.labels.size());
    if (count == 0)
        return;
    // Clamping rows to 1..count means the division below never divides by zero, and there is at
    // least one column.
    int rows = std::clamp(legend.rows, 1, count);
    int columns = (count + rows - 1) / rows;
    const Box& box = legend.box;
    // Flag bit 1 outlines the frame and bit 4 fills it with colour 15. The frame is added when
    // either bit is set.
    if (legend.flags & 5) {
        Item frame;
        frame.kind = Item::Kind::Shape;
        frame.points = {{box.x, box.y},
                        {box.x + box.width, box.y},
                        {box.x + box.width, box.y + box.height},
                        {box.x, box.y + box.height}};
        frame.outlined = legend.flags & 1;
        frame.lineColour = kit.Colour(0);
        if (legend.flags & 4)
            frame.fill = kit.Colour(15);
        kit.Add(std::move(frame));
    }
    double cellWidth = box.width / columns;
    double cellHeight = box.height / rows;
    double character = kit.CharacterHeight();
    // The sample is a quarter of a cell wide, but never longer than three characters.
    double sample = std::min(cellWidth * 0.25, character * 3);
    for (int k = 0; k < count; ++k) {
        int row = k / columns, column = k % columns;
        double left = box.x + cellWidth * column + character * 0.5;
        // Rows count from the box's top edge at y + height, so row 0 has the largest y.
        double middle = box.y + box.height - cellHeight * (row + 0.5);
        // A label without a colour or pattern entry uses 0.
        int16 colour =
            k < static_cast<int>(legend.colours.size()) ? legend.colours[static_cast<std::size_t>(k)] : 0;
        int16 pattern =
            k < static_cast<int>(legend.patterns.size()) ? legend.patterns[static_cast<std::size_t>(k)] : 0;
        COLORREF rgb = kit.Colour(colour);
        // With flag bit 8 the sample is a line whose pen style is the pattern mod 5. Only style 0
        // gets a width, 0.12 of a character. Otherwise the sample is a swatch 0.7 of the smaller
        // of the cell height and the character tall, with fill pattern mod 7.
        if (legend.flags & 8) {
            kit.Add(LineItem({{left, middle}, {left + sample, middle}}, rgb, pattern % 5,
                             pattern % 5 == 0 ? character * 0.12 : 0));
        } else {
            Item swatch;
            swatch.kind = Item::Kind::Shape;
            double half = std::min(cellHeight, character) * 0.35;
            swatch.points = {{left, middle - half},
                             {left + sample, middle - half},
                             {left + sample, middle + half},
                             {left, middle + half}};
            swatch.lineColour = kit.Colour(0);
            swatch.fill = rgb;
            swatch.fillPattern = pattern % 7;
            kit.Add(std::move(swatch));
        }
        TextStyle text = legend.text;
        text.alignment = static_cast<int16>((text.alignment & ~0x7E) | 8); // left, on the baseline
        // With flag bit 2 each label takes its sample's colour.
        if (legend.flags & 2)
            text.colour = colour;
        // The label starts half a character after the sample, with its baseline 0.3 of a character
        // below the cell's middle.
        DrawText(kit, {left + sample + character * 0.5, middle - character * 0.3}, text,
                 legend.labels[static_cast<std::size_t>(k)]);
    }
}

} // namespace graphkit
