/*
 * Hands a report's label sets and axis records to the GraphKit drawing calls. Positions, spacings
 * and lengths are stored as fractions of the graph and are multiplied here by its width W or
 * height H. Each function picks one GraphKit call by the record's style or axis type. It returns
 * true only when that call returns 0; label style 0 and axis type 6 draw nothing and succeed.
 */
#include "graphdraw.h"

#include "graphkitcalls.h"
#include "runnames.h"
#include "textitems.h"

#include <algorithm>
#include <vector>

bool ApplyLabelsToGraph(double W, double H, int16_t decimals, const LabelSet& set)
{
    if (!ApplyFontToGraph(set.font))
        return false;
    // Styles 2, 4 and 6 draw strings and fail without labels; styles 1, 3 and 5 draw numbers with
    // `decimals` places.
    const bool strings = set.style == 2 || set.style == 4 || set.style == 6;
    if (strings && set.labels.empty())
        return false;
    // The labels are copied so that ReplaceRunNames changes only the copies. `pointers` points
    // into `texts`, which is not resized afterwards, so both must live until the GraphKit call
    // returns.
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
        return GraphKit::StringsAcross(W * set.offset, W * set.extent, 0.0, 0.0, set.count, set.kitWord, kind,
                                       alignment, colour, pointers.data()) == 0;
    case 3:
        // Numbers along an axis start at firstValue and rise by step, set.count of them. Their
        // spacing is scaled by W along X and by H along Y.
        return GraphKit::NumbersAlongX(W * set.x, H * set.y, W * set.spacing, 0.0, 0.0, set.firstValue, set.step,
                                       decimals, set.count, kind, alignment, colour) == 0;
    case 4:
        return GraphKit::StringsAlongX(W * set.x, H * set.y, W * set.spacing, 0.0, 0.0, count, kind, alignment,
                                       colour, pointers.data()) == 0;
    case 5:
        return GraphKit::NumbersAlongY(W * set.x, H * set.y, H * set.spacing, 0.0, 0.0, set.firstValue, set.step,
                                       decimals, set.count, kind, alignment, colour) == 0;
    case 6:
        return GraphKit::StringsAlongY(W * set.x, H * set.y, H * set.spacing, 0.0, 0.0, count, kind, alignment,
                                       colour, pointers.data()) == 0;
    default:
        return false;
    }
}

bool ApplyAxisToGraph(double W, double H, int16_t divisions, int16_t minorTicks, bool isXAxis,
                      const AxisRecord& axis)
{
    // For an X axis the length runs along the width and the ticks across the height; a Y axis is
    // the reverse. With W 600, H 400, length 0.5 and tick 0.02, an X axis is 300 long with ticks
    // of 8.
    const double along = isXAxis ? W : H;
    const double across = isXAxis ? H : W;
    // flags fills the low 16 bits and flags2 the high 16. Each goes through uint16_t so that a
    // negative value does not spread its sign: flags -1 and flags2 1 give 0x0001FFFF.
    const auto flags = static_cast<int32_t>(static_cast<uint16_t>(axis.flags) |
                                            (static_cast<uint32_t>(static_cast<uint16_t>(axis.flags2)) << 16));
    const double x = W * axis.x, y = H * axis.y;
    switch (axis.axisType) {
    case 0:
        return GraphKit::Axis(x, y, along * axis.length, across * axis.tick, divisions, minorTicks, axis.kind,
                              flags) == 0;
    case 1: {
        const auto counts = static_cast<int32_t>(static_cast<uint16_t>(axis.count3d1) |
                                                 (static_cast<uint32_t>(static_cast<uint16_t>(axis.count3d2)) << 16));
        // The 3D axis scales its length by W and its depth by H whatever isXAxis says, and it
        // takes the unpacked flags.
        return GraphKit::Axis3D(x, y, W * axis.length, H * axis.depth, axis.angle1, axis.angle2, W * axis.depthStep,
                                counts, axis.flag3d, axis.kind, axis.flags, axis.style3d) == 0;
    }
    case 2:
        return GraphKit::AxisFramed(x, y, along * axis.length, across * axis.length, divisions, axis.kind, flags) ==
               0;
    case 3:
        return GraphKit::AxisOneSided(x, y, along * axis.length, across * axis.tick, divisions, axis.kind, flags) ==
               0;
    case 4:
        return GraphKit::AxisGrid(x, y, along * axis.length, across * axis.length, divisions, axis.kind, flags) == 0;
    case 5:
        // The radius is a fraction of the smaller side, so the polar axis fits whichever side is
        // shorter.
        return GraphKit::AxisPolar(x, y, axis.radius * std::min(W, H), divisions, minorTicks, axis.kind, flags) == 0;
    case 6:
        return true;
    default:
        return false;
    }
}

AxisScales ComputeAxisScales(const CLumiraGraph&)
{
    return {};
}

BOOL CLumiraGraph::Draw()
{
    return FALSE;
}
