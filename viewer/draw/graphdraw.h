// A graph's kit operations: its label sets and axes handed to the kit, and
// the automatic scaling of its value axes. The drawing itself is
// CLumiraGraph::Draw.
#pragma once

#include "report/reportobjects.h"

#include <cstdint>

// A value the results library left without data, or one that is no number.
bool IsMissingValue(double value);

// A label set to the kit by its style, with `decimals` for the numbers;
// false when the font is refused, a string style has no strings or the kit
// fails. Style 0 draws nothing and answers true.
bool ApplyLabelsToGraph(double W, double H, int16_t decimals, const LabelSet& set);
// An axis to the kit by its type, with the divisions and minor ticks given;
// type 6 draws nothing and answers true, an unknown type false.
bool ApplyAxisToGraph(double W, double H, int16_t divisions, int16_t minorTicks, bool isXAxis,
                      const AxisRecord& axis);

struct AxisScale {
    double maximum = 0.0;
    double minimum = 0.0;
    double step = 0.0;
    int16_t divisions = 0;
    int16_t minorTicks = 0;
};

struct AxisScales {
    AxisScale y;
    AxisScale y2; // all zero unless the graph has a second Y axis
};

// The ranges, steps, divisions and minor ticks of the Y and Y2 axes: the
// explicit values where given, the rest chosen to hold the data (and 0).
AxisScales ComputeAxisScales(const CLumiraGraph& graph);
