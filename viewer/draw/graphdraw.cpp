#include "draw/graphdraw.h"

#include "base/graphkitcalls.h"
#include "draw/textitems.h"
#include "report/runnames.h"

#include "base/shared.h"
#include "report/datarequest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

bool IsMissingValue(double value)
{
    return value == hourlux::MissingValue || !std::isfinite(value);
}

namespace {

// A graph's view of its request's value block: P points of n series, the
// block regrouped into `pointGroups` points when that is above 1. Values
// are read through the block's one order, series by series; a regrouped
// value is the element at its place counted point by point.
class GraphValues {
public:
    explicit GraphValues(const CLumiraGraph& graph) : m_request(graph.m_request)
    {
        const DataRequest& request = graph.m_request;
        m_blockPoints = request.pointsPerSeries;
        m_blockSeries = request.assignedSeries;
        if (!request.status || !request.values || m_blockPoints <= 0 || m_blockSeries <= 0)
            return;
        for (int row = 0, assigned = 0; row < hourlux::DataRows && assigned < hourlux::DataRows; ++row)
            if (request.series[row].slot >= 0)
                m_rows[static_cast<size_t>(assigned++)] = row;
        m_points = m_blockPoints;
        m_series = m_blockSeries;
        // Regrouping counts in 32 bits: a year of hourly values of a dozen
        // series passes 16. A grouping that leaves no whole value per
        // point, or more than the kit can count, is not made.
        const int32_t total = int32_t(m_blockPoints) * int32_t(m_blockSeries);
        if (graph.m_pointGroups > 1) {
            const int32_t per = total / graph.m_pointGroups;
            if (per >= 1 && per <= INT16_MAX) {
                m_groups = graph.m_pointGroups;
                m_points = m_groups;
                m_series = per;
            }
        }
    }

    bool HasData() const { return m_points > 0; }
    int Points() const { return m_points; }
    int Series() const { return m_series; }

    double Value(int point, int series) const
    {
        const int32_t r = Flat(point, series);
        return hourlux::SeriesValue(m_request, r / m_blockPoints, r % m_blockPoints);
    }
    // The series row the value comes from; null past the assigned rows.
    const SeriesSpec* Spec(int point, int series) const
    {
        const int32_t assigned = Flat(point, series) / m_blockPoints;
        if (assigned >= hourlux::DataRows || m_rows[static_cast<size_t>(assigned)] < 0)
            return nullptr;
        return &m_request.series[m_rows[static_cast<size_t>(assigned)]];
    }
    bool OnY2(int point, int series) const
    {
        const SeriesSpec* spec = Spec(point, series);
        return spec && spec->w55 == 1;
    }
    // Takes part in the offsets and the second axis's scaling: a series
    // row in use that asks for it.
    bool TakesPart(int point, int series) const
    {
        const SeriesSpec* spec = Spec(point, series);
        return spec && spec->w0 != 0 && (spec - m_request.series) < m_request.seriesRowsInUse;
    }

private:
    int32_t Flat(int point, int series) const
    {
        return m_groups > 1 ? int32_t(point) * m_series + series : int32_t(series) * m_blockPoints + point;
    }

    const DataRequest& m_request;
    int m_blockPoints = 0;
    int m_blockSeries = 0;
    int m_points = 0;
    int m_series = 0;
    int m_groups = 1;
    std::array<int, hourlux::DataRows> m_rows{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

constexpr double Tiny = 1e-12;

// The smallest power of ten from 1e-12 up that is not below `value`, found
// on exact powers so that a datum of exactly 100 gives 100.
double DecadeAtLeast(double value)
{
    int exponent = -12;
    double decade = Tiny;
    while (decade < value * (1.0 - 1e-12) && exponent < 308)
        decade = std::pow(10.0, ++exponent);
    return decade;
}

bool WholeMultiple(double value, double step)
{
    const double q = value / step;
    return std::fabs(q - std::round(q)) < 1e-9;
}

struct Range {
    double high = 0.0;
    double low = 0.0;
    void Widen(double value)
    {
        high = std::max(high, value);
        low = std::min(low, value);
    }
};

AxisScale ScaleAxis(const Range& data, double explicitMax, double explicitMin, const AxisRecord& axis)
{
    bool autoMax = explicitMax == NotSet;
    bool autoMin = explicitMin == NotSet;
    // An explicit range that is empty or upside down is scaled as if none
    // were given.
    if (!autoMax && !autoMin && explicitMax <= explicitMin)
        autoMax = autoMin = true;
    double maximum = autoMax ? DecadeAtLeast(data.high) : explicitMax;
    double minimum = autoMin ? -DecadeAtLeast(-data.low) : explicitMin;
    if (maximum <= minimum) {
        autoMax = autoMin = true;
        maximum = DecadeAtLeast(data.high);
        minimum = -DecadeAtLeast(-data.low);
    }
    // No divisions is as many as automatic ones.
    const bool autoDivisions = axis.divisions <= 0;
    int n = autoDivisions ? 10 : axis.divisions;

    double step;
    if (maximum > std::fabs(minimum)) {
        step = maximum / n;
        if (autoMin && minimum < 0 && !WholeMultiple(minimum, step))
            minimum = step * (std::trunc(minimum / step) - 1);
    } else {
        step = -minimum / n;
        if (autoMax && maximum > 0 && !WholeMultiple(maximum, step))
            maximum = step * (std::trunc(maximum / step) + 1);
    }
    if (!(step > 0)) // an explicit range that ends at 0 on the larger side
        step = (maximum - minimum) / n;

    const double slack = 1e-9 * step;
    if (autoMax) {
        const double start = maximum;
        int k = 0;
        while (start - k * step > data.high + slack && start - k * step >= Tiny)
            ++k;
        maximum = start - (k - 1) * step;
    }
    if (autoMin) {
        if (data.low >= 0) {
            minimum = 0.0;
        } else {
            const double start = minimum;
            int k = 0;
            while (start + k * step < data.low - slack && start + k * step <= -Tiny)
                ++k;
            minimum = start + (k - 1) * step;
        }
    }
    if (autoDivisions)
        n = static_cast<int>((maximum - minimum + 0.5 * step) / step);
    else
        step = (maximum - minimum) / n;

    AxisScale scale;
    scale.maximum = maximum;
    scale.minimum = minimum;
    scale.step = step;
    scale.divisions = static_cast<int16_t>(n);
    scale.minorTicks = axis.minorTicks >= 0 ? axis.minorTicks : static_cast<int16_t>(n < 8 ? 4 : 2);
    return scale;
}

AxisScales ScaleAxes(const CLumiraGraph& graph, const GraphValues& values, int16_t type)
{
    Range y, y2;
    if (values.HasData()) {
        const bool bit = (graph.m_graphStyle & 2) != 0;
        const bool stacked = ((type == 0 || type == 1) && !bit) || ((type == 2 || type == 3) && bit);
        for (int i = 0; i < values.Points(); ++i) {
            double sumY = 0.0, sumY2 = 0.0;
            for (int k = 0; k < values.Series(); ++k) {
                const double v = values.Value(i, k);
                if (IsMissingValue(v))
                    continue;
                const bool second = values.OnY2(i, k);
                if (stacked)
                    (second ? sumY2 : sumY) += v;
                else
                    (second ? y2 : y).Widen(v);
            }
            if (stacked) {
                y.Widen(sumY);
                y2.Widen(sumY2);
            }
        }
    }
    AxisScales scales;
    scales.y = ScaleAxis(y, graph.m_yMax, graph.m_yMin, graph.m_yAxis);
    if (graph.m_hasY2Axis)
        scales.y2 = ScaleAxis(y2, graph.m_y2Max, graph.m_y2Min, graph.m_y2Axis);
    return scales;
}

} // namespace

bool ApplyLabelsToGraph(double W, double H, int16_t decimals, const LabelSet& set)
{
    if (!ApplyFontToGraph(set.font))
        return false;
    const bool strings = set.style == 2 || set.style == 4 || set.style == 6;
    if (strings && set.labels.empty())
        return false;
    std::vector<CString> texts(set.labels.begin(), set.labels.end());
    std::vector<const char*> pointers;
    for (CString& text : texts) {
        ReplaceRunNames(text);
        pointers.push_back(text);
    }
    const auto count = static_cast<int16_t>(pointers.size());
    const int16_t kind = set.font.textKind, alignment = set.font.alignment, colour = set.font.color;
    switch (set.style) {
    case 0:
        return true;
    case 1:
        return GraphKit::NumbersAcross(W * set.offset, W * set.extent, 0.0, 0.0, decimals, set.kitWord, kind,
                                       alignment, colour) == 0;
    case 2:
        // The kit reads as many strings as the count says: no more than are held.
        return GraphKit::StringsAcross(W * set.offset, W * set.extent, 0.0, 0.0, std::min(set.count, count),
                                       set.kitWord, kind, alignment, colour, pointers.data()) == 0;
    case 3:
        return GraphKit::NumbersAlongX(W * set.x, H * set.y, W * set.spacing, 0.0, 0.0, set.firstValue,
                                       set.step, decimals, set.count, kind, alignment, colour) == 0;
    case 4:
        return GraphKit::StringsAlongX(W * set.x, H * set.y, W * set.spacing, 0.0, 0.0, count, kind,
                                       alignment, colour, pointers.data()) == 0;
    case 5:
        return GraphKit::NumbersAlongY(W * set.x, H * set.y, H * set.spacing, 0.0, 0.0, set.firstValue,
                                       set.step, decimals, set.count, kind, alignment, colour) == 0;
    case 6:
        return GraphKit::StringsAlongY(W * set.x, H * set.y, H * set.spacing, 0.0, 0.0, count, kind,
                                       alignment, colour, pointers.data()) == 0;
    default:
        return false;
    }
}

bool ApplyAxisToGraph(double W, double H, int16_t divisions, int16_t minorTicks, bool isXAxis,
                      const AxisRecord& axis)
{
    const double along = isXAxis ? W : H;
    const double across = isXAxis ? H : W;
    const auto flags =
        static_cast<int32_t>(static_cast<uint16_t>(axis.flags) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(axis.flags2)) << 16));
    const double x = W * axis.x, y = H * axis.y;
    switch (axis.axisType) {
    case 0:
        return GraphKit::Axis(x, y, along * axis.length, across * axis.tick, divisions, minorTicks, axis.kind,
                              flags) == 0;
    case 1: {
        const auto counts =
            static_cast<int32_t>(static_cast<uint16_t>(axis.count3d1) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(axis.count3d2)) << 16));
        return GraphKit::Axis3D(x, y, W * axis.length, H * axis.depth, axis.angle1, axis.angle2,
                                W * axis.depthStep, counts, axis.flag3d, axis.kind, axis.flags,
                                axis.style3d) == 0;
    }
    case 2:
        return GraphKit::AxisFramed(x, y, along * axis.length, across * axis.length, divisions, axis.kind,
                                    flags) == 0;
    case 3:
        return GraphKit::AxisOneSided(x, y, along * axis.length, across * axis.tick, divisions, axis.kind,
                                      flags) == 0;
    case 4:
        return GraphKit::AxisGrid(x, y, along * axis.length, across * axis.length, divisions, axis.kind,
                                  flags) == 0;
    case 5:
        return GraphKit::AxisPolar(x, y, axis.radius * std::min(W, H), divisions, minorTicks, axis.kind,
                                   flags) == 0;
    case 6:
        return true;
    default:
        return false;
    }
}

AxisScales ComputeAxisScales(const CLumiraGraph& graph)
{
    return ScaleAxes(graph, GraphValues(graph), graph.GetGraphType());
}

namespace {

// Where 0 stands on an axis of the scaled range, as a fraction of its length.
double ZeroFraction(const AxisScale& scale)
{
    if (scale.maximum > 0 && scale.minimum > 0)
        return 0.0;
    if (scale.maximum < 0 && scale.minimum < 0)
        return 1.0;
    const double range = scale.maximum - scale.minimum;
    return range > 0 ? std::fabs(scale.minimum) / range : 0.0;
}

// What the values of an axis are shifted by so that its range takes in 0.
double AxisOffset(const AxisScale& scale)
{
    if (scale.minimum > 0 && scale.maximum > 0)
        return -scale.minimum;
    if (scale.minimum < 0 && scale.maximum < 0)
        return -scale.maximum;
    return 0.0;
}

// The label font's size against the screen font's.
double FontRatio(const FontRecord& font)
{
    return SysFontTenthsPt > 0 ? double(font.size) / SysFontTenthsPt : 1.0;
}

void AxisFallbacks(AxisRecord& axis, double length, double tick)
{
    if (axis.length < 0)
        axis.length = length;
    if (axis.tick < 0)
        axis.tick = tick;
}

// A value axis's labels: numbers from its minimum at each division, in
// thousands or millions where the values are large, with a note saying so.
void DrawValueLabels(double W, double H, double ch, int16_t type, double x, double y, const AxisScale& scale,
                     const AxisRecord& axis, LabelSet& labels)
{
    double divisor = 1.0;
    if (scale.minimum < -10000000.0 || scale.maximum > 10000000.0)
        divisor = 1000000.0;
    else if (scale.minimum < -10000.0 || scale.maximum > 10000.0)
        divisor = 1000.0;
    labels.style = (type == 9 || type == 10) ? 0 : 5;
    labels.x = x;
    labels.y = y - FontRatio(labels.font) * ch * 0.5;
    labels.font.alignment = static_cast<int16_t>(labels.font.alignment & ~(8 | 16));
    labels.firstValue = scale.minimum / divisor;
    labels.step = scale.step / divisor;
    labels.spacing = scale.divisions > 0 ? axis.length / scale.divisions : 0.0;
    labels.count = static_cast<int16_t>(scale.divisions + 1);
    const int16_t decimals =
        labels.decimals == -999 ? DecimalPlaces(scale.maximum, scale.minimum, 2) : labels.decimals;
    ApplyLabelsToGraph(W, H, decimals, labels);
    if (divisor > 1.0 && labels.style != 0)
        GraphKit::Text(axis.x * W, (axis.y + axis.length + FontRatio(labels.font) * ch) * H,
                       labels.font.textKind, 266, labels.font.color,
                       divisor == 1000.0 ? "(x000)" : "(x000,000)");
}

// Step 6: the axes' fallbacks and places at the origin (a, b), which a 3-D
// X axis moves by its depth step, once the X divisions are known.
void PlaceAxes(CLumiraGraph& graph, double& a, double& b, int16_t xDivisions, int16_t yDivisions,
               int16_t yMinorTicks)
{
    AxisRecord& xAxis = graph.m_xAxis;
    const bool xIs3D = xAxis.axisType == 1;
    if (xAxis.axisType != 6) {
        if (xIs3D) {
            if (xAxis.depth < 0)
                xAxis.depth = 0.65;
            if (xAxis.depthStep < 0)
                xAxis.depthStep = 0.01;
            if (xAxis.angle2 < 0)
                xAxis.angle2 = 30;
            if (xAxis.angle1 < 0)
                xAxis.angle1 = 1.5 * graph.m_viewParam1;
            a += xAxis.depthStep;
            b += xAxis.depthStep;
        }
        if (xAxis.axisType == 5 && xAxis.radius < 0)
            xAxis.radius = 0.48;
        AxisFallbacks(xAxis, 0.82, 0.012);
        xAxis.x = a;
        xAxis.y = b;
    }
    if (graph.m_yAxis.axisType != 6) {
        AxisFallbacks(graph.m_yAxis, 0.77, 0.017);
        graph.m_yAxis.x = a;
        graph.m_yAxis.y = b;
    }
    if (xIs3D) {
        xAxis.count3d2 = xDivisions;
        xAxis.count3d1 = static_cast<int16_t>(yDivisions * yMinorTicks);
        xAxis.flag3d = 1;
    }
    if (graph.m_y2Axis.axisType != 6) {
        AxisFallbacks(graph.m_y2Axis, 0.77, 0.017);
        graph.m_y2Axis.x = a + xAxis.length;
        graph.m_y2Axis.y = b;
    }
}

// Steps 5-6: the X axis's divisions and minor ticks for P points, where the
// graph sets none: the months of a year, the days of a month, the days of a
// week in quarters.
void XDivisions(const AxisRecord& xAxis, int P, int16_t& divisions, int16_t& minorTicks)
{
    divisions = xAxis.divisions >= 0 ? xAxis.divisions : static_cast<int16_t>(P);
    minorTicks = xAxis.minorTicks >= 0 ? xAxis.minorTicks : int16_t(0);
    if (xAxis.divisions >= 0)
        return;
    if (P == 365) {
        divisions = 12;
    } else if (P == 744 || P == 720 || P == 672) {
        divisions = static_cast<int16_t>(P / 24);
    } else if (P == 168) {
        divisions = 7;
        if (xAxis.minorTicks < 0)
            minorTicks = 4;
    }
}

// Step 10: the X labels of a graph that places them along its axis, one for
// each point or spread over the axis's length.
void DrawXLabels(CLumiraGraph& graph, double W, double H, int P)
{
    LabelSet& labels = graph.m_xLabels;
    const int xCount = labels.GetLabelCount();
    if ((labels.style != 3 && labels.style != 4) || xCount <= 0)
        return;
    const AxisRecord& xAxis = graph.m_xAxis;
    double L = labels.style == 4 ? xAxis.length / xCount : graph.m_pointSpacing;
    if (labels.style == 3 && xCount < P)
        L *= P / xCount;
    labels.spacing = L;
    labels.x = graph.m_originX + labels.offset * L;
    if (P >= xCount || labels.style == 3)
        labels.x += 0.5 * L;
    labels.y = graph.m_originY - xAxis.tick - (xAxis.axisType == 1 ? xAxis.depthStep : 0.0);
    ApplyLabelsToGraph(W, H, labels.decimals == -999 ? int16_t(0) : labels.decimals, labels);
}

// Step 15: the block of values handed to the kit, series by series for
// pies and point by point for the other charts; the missing values of area
// and bar charts stand at the scale's minimum.
struct ValueBlock {
    bool pie;
    int P;
    int n;
    std::vector<double> values;
    size_t At(int i, int k) const
    {
        return pie ? size_t(k) * size_t(P) + size_t(i) : size_t(i) * size_t(n) + size_t(k);
    }
};

ValueBlock MakeValueBlock(const GraphValues& values, int16_t t, bool pie, double minimum)
{
    ValueBlock block{pie, values.Points(), values.Series(), {}};
    block.values.resize(size_t(block.P) * size_t(block.n));
    for (int i = 0; i < block.P; ++i)
        for (int k = 0; k < block.n; ++k) {
            double v = values.Value(i, k);
            if ((t == 0 || t == 2 || t == 3) && IsMissingValue(v))
                v = minimum;
            block.values[block.At(i, k)] = v;
        }
    return block;
}

// Step 16: the flags the kit reads: the aux words of a 3-D bar chart or a
// pie, the missing values of lines and tapes. The kit counts its flags in
// 16 bits; a larger block's missing values are known to it by their value
// alone.
void HandFlags(int16_t t, int16_t styled, std::array<int16_t, 13>& aux, const ValueBlock& block)
{
    if (t == 3 || block.pie) {
        GraphKit::Flags(styled, aux.data());
    } else if ((t == 5 || t == 14) && int32_t(block.P) * block.n <= INT16_MAX) {
        std::vector<int16_t> missing(block.values.size());
        for (size_t e = 0; e < block.values.size(); ++e)
            missing[e] = IsMissingValue(block.values[e]) ? int16_t(256) : int16_t(0);
        GraphKit::Flags(static_cast<int16_t>(missing.size()), missing.data());
    }
}

// Step 17: every value that takes part shifted so that its axis's range
// takes in 0, those of the second Y axis scaled to the first's; the kit's
// value scale.
void ShiftToAxes(const CLumiraGraph& graph, const GraphValues& values, const AxisScales& scales, double H,
                 ValueBlock& block)
{
    const double offsetY = AxisOffset(scales.y);
    const double offsetY2 = AxisOffset(scales.y2);
    double factor = 1.0;
    if (scales.y2.maximum > 0)
        factor = scales.y.maximum / scales.y2.maximum;
    else if (scales.y2.minimum < 0)
        factor = scales.y.minimum / scales.y2.minimum;
    for (int i = 0; i < block.P; ++i)
        for (int k = 0; k < block.n; ++k) {
            if (!values.TakesPart(i, k))
                continue;
            double& v = block.values[block.At(i, k)];
            const bool second = values.OnY2(i, k);
            if (IsMissingValue(v))
                continue;
            v += second ? offsetY2 : offsetY;
            if (second)
                v *= factor;
        }
    const double range = scales.y.maximum - scales.y.minimum;
    GraphKit::ValueScale(range != 0 ? graph.m_yAxis.length * H / range : 0.0);
}

// Step 20: the chart of the graph's type, from the origin (a, b) with 0 at
// fraction f of the Y axis.
void DrawChart(const CLumiraGraph& graph, int16_t t, double W, double H, double a, double b, double f,
               int16_t firstColour, int n)
{
    const bool bars = t == 2 || t == 3;
    const double spacing = graph.m_pointSpacing;
    const double x0 = a + 0.5 * (bars ? graph.m_barWidth : 1.0) * spacing;
    const double y0 = b + f * graph.m_yAxis.length;
    const int16_t s = graph.m_graphStyle;
    const int16_t c0 = firstColour;
    const auto series = static_cast<int16_t>(n);
    const auto view1 = graph.m_viewParam1;
    const auto view2 = graph.m_viewParam2;
    switch (t) {
    case 0:
        GraphKit::Area(W * x0, H * y0, W * spacing, 0.0, s, series);
        break;
    case 1:
        GraphKit::Area3D(W * x0, H * (b + f * graph.m_xAxis.depth), W * spacing, 0.0, view1, view2, s);
        break;
    case 2:
        GraphKit::Bars(W * x0, H * y0, W * spacing, graph.m_barWidth, 0.0, s, series);
        break;
    case 3:
        GraphKit::Bars3D(W * x0, H * (b + f * graph.m_xAxis.length), W * spacing, graph.m_barWidth, 0.0,
                         view1, view2, s, series);
        break;
    case 4:
        GraphKit::HighLowClose(W * x0, H * y0, W * spacing, s, c0);
        break;
    case 5:
        GraphKit::Lines(W * x0, H * y0, W * spacing, s, 0);
        break;
    case 6:
        GraphKit::LogLinear(W * x0, H * y0, W * spacing, 0.0, graph.m_logParam1, s, c0);
        break;
    case 7:
        GraphKit::LogLog(W * x0, H * y0, 0.0, graph.m_logParam3, graph.m_logParam2, graph.m_logParam1, s, c0);
        break;
    case 9:
        GraphKit::Pie(W * a, H * b, graph.m_radius * std::min(W, H), s);
        break;
    case 10:
        GraphKit::Pie3D(W * a, H * b, graph.m_radius * std::min(W, H), view1, view2, s);
        break;
    case 11:
        GraphKit::Polar(W * a, H * b, spacing, s, c0);
        break;
    case 12:
        GraphKit::Scatter(W * x0, H * y0, s, c0);
        break;
    case 14:
        GraphKit::Tape(W * x0, H * y0, W * spacing, view1, view2, s, c0);
        break;
    default: // 8, 13: a frame with both diagonals
        GraphKit::Rectangle(0.0, 0.0, W, H, 1, 0);
        GraphKit::Line(0.0, 0.0, W, H, 0, 0, 0);
        GraphKit::Line(0.0, H, W, 0.0, 0, 0, 0);
        break;
    }
}

// The graph's titles, axes, labels, legend and chart: CLumiraGraph::Draw.
BOOL DrawGraph(CLumiraGraph& graph)
{
    // 1.
    const int16_t t = graph.GetGraphType();
    const double W = GraphKit::ViewportWidth();
    const double H = GraphKit::ViewportHeight();
    const double ch = H != 0 ? GraphKit::CharacterHeight() / H : 0.0;
    const bool roundChart = t == 9 || t == 10 || t == 11;
    const bool pie = t == 9 || t == 10;
    // 2.
    if (graph.m_originX < 0)
        graph.m_originX = roundChart ? 0.5 : 0.09;
    if (graph.m_originY < 0)
        graph.m_originY = roundChart ? 0.5 : 0.18;
    if (pie && graph.m_radius < 0)
        graph.m_radius = 0.48;
    double a = graph.m_originX;
    double b = graph.m_originY;
    // 3.
    DrawObjectTitles(W, H, graph.m_title1, graph.m_title2);

    const GraphValues values(graph);
    const bool xIs3D = graph.m_xAxis.axisType == 1;
    // 4.
    if (!values.HasData()) {
        PlaceAxes(graph, a, b, 10, 10, 1);
        ApplyAxisToGraph(W, H, 10, 0, true, graph.m_xAxis);
        ApplyAxisToGraph(W, H, 10, 0, false, graph.m_yAxis);
        return FALSE;
    }

    // 5-6.
    const AxisScales scales = ScaleAxes(graph, values, t);
    const int P = values.Points();
    const int n = values.Series();
    int16_t xDivisions, xMinorTicks;
    XDivisions(graph.m_xAxis, P, xDivisions, xMinorTicks);
    PlaceAxes(graph, a, b, xDivisions, scales.y.divisions, scales.y.minorTicks);
    // 7.
    graph.m_pointSpacing = P > 0 ? graph.m_xAxis.length / P : 0.0;
    // 8.
    const double f = ZeroFraction(scales.y);
    if (t == 0 || t == 2 || t == 4 || t == 5 || t == 6 || t == 7 || t == 12)
        graph.m_xAxis.y = graph.m_yAxis.length * f + b;
    auto drawAxes = [&] {
        ApplyAxisToGraph(W, H, xDivisions, xMinorTicks, true, graph.m_xAxis);
        ApplyAxisToGraph(W, H, scales.y.divisions, scales.y.minorTicks, false, graph.m_yAxis);
        if (graph.m_hasY2Axis)
            ApplyAxisToGraph(W, H, scales.y2.divisions, scales.y2.minorTicks, false, graph.m_y2Axis);
    };
    // 9.
    const bool axesFirst = t == 1 || t == 3 || t == 14;
    if (axesFirst)
        drawAxes();
    // 10. A pie's labels name its points' slices: the kit sets them beside
    // the slices when they follow the pie (step 20).
    if (!pie)
        DrawXLabels(graph, W, H, P);
    // 11-12.
    DrawValueLabels(W, H, ch, t,
                    graph.m_originX - graph.m_yAxis.tick - (xIs3D ? 1.5 * graph.m_xAxis.depthStep : 0.0),
                    graph.m_originY, scales.y, graph.m_yAxis, graph.m_yLabels);
    if (graph.m_hasY2Axis)
        DrawValueLabels(W, H, ch, t, graph.m_originX + graph.m_xAxis.length + graph.m_y2Axis.tick,
                        graph.m_originY, scales.y2, graph.m_y2Axis, graph.m_y2Labels);
    // 13. A 3-D bar chart marks its colours and clears its aux words' mark
    // on the copies handed to the kit; the graph's own arrays stay as stored.
    std::array<int16_t, 13> colours = graph.m_seriesColor;
    std::array<int16_t, 13> aux = graph.m_seriesAux;
    if (t == 3) {
        for (size_t k = 0; k < colours.size(); ++k) {
            colours[k] = static_cast<int16_t>(colours[k] | 256);
            aux[k] = static_cast<int16_t>(aux[k] & ~256);
        }
    }
    // 14.
    DrawLegend(W, H, colours, graph.m_seriesPattern, graph.m_legend);
    // 15.
    if (pie)
        GraphKit::DataSize(static_cast<int16_t>(n), static_cast<int16_t>(P));
    else
        GraphKit::DataSize(static_cast<int16_t>(P), static_cast<int16_t>(n));
    ValueBlock block = MakeValueBlock(values, t, pie, scales.y.minimum);
    // The kit reads one style word per series, at most the graph's 13.
    const auto styled = static_cast<int16_t>(std::min(n, 13));
    // 16.
    HandFlags(t, styled, aux, block);
    // 17.
    if (!pie)
        ShiftToAxes(graph, values, scales, H, block);
    // 18.
    GraphKit::Patterns(styled, graph.m_seriesPattern.data());
    GraphKit::Colours(styled, colours.data());
    GraphKit::Symbols(styled, graph.m_seriesSymbol.data());
    if (graph.m_useDistances)
        GraphKit::Distances(styled, graph.m_seriesDistance.data());
    // 19.
    if (pie) {
        for (double& v : block.values)
            v = std::fabs(v);
        GraphKit::Values(static_cast<int16_t>(n), static_cast<int16_t>(P), block.values.data());
    } else {
        GraphKit::Values(static_cast<int16_t>(P), static_cast<int16_t>(n), block.values.data());
    }
    block.values.clear();
    // 20.
    DrawChart(graph, t, W, H, a, b, f, colours[0], n);
    if (pie)
        DrawXLabels(graph, W, H, P);
    // 21.
    if (!axesFirst)
        drawAxes();
    return TRUE;
}

[[maybe_unused]] const bool GraphDrawingInstalled = (TheObjectDrawing().graph = &DrawGraph, true);

} // namespace
