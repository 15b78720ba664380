// What each drawing entry adds to the selected viewport, in its units.
#pragma once

#include "kit.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace graphkit {

using int16 = std::int16_t;

struct TextStyle {
    int16 kind = 3;
    int16 alignment = 0;
    int16 colour = 0;
};

// Lines, shapes and text.
void DrawText(Kit& kit, Point at, const TextStyle& style, std::string_view text);
void DrawLine(Kit& kit, Point from, Point to, int16 kind, int16 widthIndex, int16 colour);
void DrawRectangle(Kit& kit, Point from, Point to, int16 kind, int16 colour);
Point LineSample(const Item& pattern);

// Axes: a line with its divisions and minor ticks.
struct AxisLayout {
    Point origin;
    double length = 0;
    double tick = 0;
    int divisions = 0;
    int minorTicks = 0;
    int16 kind = 0;
};
void DrawAxis(Kit& kit, const AxisLayout& axis);
// A frame of two axes with grid lines across it.
void DrawFramedAxis(Kit& kit, const AxisLayout& axis, double across, bool grid);
void DrawPolarAxis(Kit& kit, Point centre, double radius, int divisions, int minorTicks);
void Draw3DAxis(Kit& kit, Point origin, double length, double depth, double angle, int columns, int rows);

// Labels: one text per step from a first position.
void DrawLabels(Kit& kit, Point first, Point step, const std::vector<std::string>& texts,
                const TextStyle& style);
// Labels of the points along X; after a pie in the viewport, each beside its
// point's slices instead.
void DrawLabelsAlongX(Kit& kit, Point first, double spacing, const std::vector<std::string>& texts,
                      const TextStyle& style);
std::vector<std::string> NumberTexts(double first, double step, int decimals, int count);

struct LegendLayout {
    Box box;
    int rows = 1;
    int16 flags = 0;
    TextStyle text;
    std::vector<int16> colours, patterns;
    std::vector<std::string> labels;
};
void DrawLegend(Kit& kit, const LegendLayout& legend);

// Charts of the kit's data block.
struct ChartLayout {
    Point origin; // x0, y0 of the entry
    double spacing = 0;
    double barWidth = 0;
    int16 style = 0;
    int series = 0;
    double depth = 0; // 3-D charts: the depth offset each way
};
void DrawBars(Kit& kit, const ChartLayout& chart);
void DrawLines(Kit& kit, const ChartLayout& chart);
void DrawArea(Kit& kit, const ChartLayout& chart);
void DrawPie(Kit& kit, Point centre, double radius, double squash, double depth);
void DrawScatter(Kit& kit, const ChartLayout& chart);
void DrawPolar(Kit& kit, Point centre);
void DrawHighLowClose(Kit& kit, const ChartLayout& chart);

} // namespace graphkit
