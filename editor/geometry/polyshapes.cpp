/*
 * Turns the Select Shape mode's choice into polygon data. The shape table and the rule formats
 * feed RuleCheck, which CheckShapeDimensions applies shape by shape. ValidateShapeDimensions
 * copies the dimension settings into ShapeDimensions, runs the check and shows any violations in
 * one box. ShapeVertices lays the chosen shape out from the origin. ApplyShapeToPolygon reads
 * ShapeDimensions as they were last copied and writes the resulting vertices through
 * SetPolygonVertex, so validation has to run before it.
 */
#include "geometry/polyshapes.h"

#include "base/editorstate.h"
#include "base/waitcursor.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "plan/geometrystate.h"

#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <cstdio>

// Both names alias fields of TheGeometryState, so the chosen shape and its dimensions last as long
// as that state does, not as long as the dialog.
constinit int16_t& PolygonShapeIndex = TheGeometryState.PolygonShapeIndex;
constinit float (&ShapeDimensions)[6] = TheGeometryState.ShapeDimensions;

const PolygonShape PolygonShapes[PolygonShapeCount] = {
    {"Triangle", 3, {"Width 1", "Width 2", "Height"}},
    {"Square", 1, {"Width"}},
    {"Rectangle", 2, {"Width", "Height"}},
    {"Trapezoid", 4, {"Width 1", "Width 2", "Width 3", "Height"}},
    {"'L' Shape", 4, {"Width 1", "Width 2", "Height 1", "Height 2"}},
    {"'T' Shape", 5, {"Width 1", "Width 2", "Width 3", "Height 1", "Height 2"}},
    {"'U' Shape", 6, {"Width 1", "Width 2", "Width 3", "Height 1", "Height 2", "Height 3"}},
    {"'H' Shape", 6, {"Width 1", "Width 2", "Width 3", "Height 1", "Height 2", "Height 3"}},
    {"Rect Minus Corner", 4, {"Width 1", "Width 2", "Height 1", "Height 2"}},
    {"Custom (not listed)", 0, {}},
};

// The rule kind is the index: 0 Positive, 1 Greater, 2 GreaterThanSum, 3 CornerLeavesRoom, 4
// NotNegative. Each format starts with a newline, so violations stack as lines under the box's
// heading.
const char* const ShapeRuleFormats[5] = {
    "\n  %s must be > 0",         "\n  %s must be > %s",
    "\n  %s must be > (%s + %s)", "\n  if %s <= %s, then %s must be > %s",
    "\n  %s must be >= 0",
};

namespace {

// The order matches the PolygonShapes rows, so one value serves as both the table index and the
// switch case. Custom (9) has no enumerator and falls to the default cases.
enum ShapeIndex : int16_t {
    ShapeTriangle,
    ShapeSquare,
    ShapeRectangle,
    ShapeTrapezoid,
    ShapeL,
    ShapeT,
    ShapeU,
    ShapeH,
    ShapeRectMinusCorner,
};

// Collects the violated rules of one shape; dimensions are counted from 0.
class RuleCheck {
public:
    // Only pointers are kept. The names come from the static table, and d must outlive the check.
    RuleCheck(int16_t shape, const float d[6]) : m_names(PolygonShapes[shape].dimensionNames), m_d(d) {}

    void Positive(int a)
    {
        // The negated comparison also counts a NaN dimension as a violation.
        if (!(m_d[a] > 0.0f))
            Violation(0, {a});
    }
    void PositiveUpTo(int count)
    {
        for (int a = 0; a < count; ++a)
            Positive(a);
    }
    void NotNegative(int a)
    {
        if (!(m_d[a] >= 0.0f))
            Violation(4, {a});
    }
    void Greater(int a, int b)
    {
        if (!(m_d[a] > m_d[b]))
            Violation(1, {a, b});
    }
    void GreaterThanSum(int a, int b, int c)
    {
        if (!(m_d[a] > m_d[b] + m_d[c]))
            Violation(2, {a, b, c});
    }
    // The cut corner must leave something of the rectangle in one direction.
    void CornerLeavesRoom(int w1, int w2, int h1, int h2)
    {
        // A violation needs both pairs to fail, e.g. Width 1 10 with Width 2 12, and Height 1 8
        // with Height 2 9. Width 2 12 with Height 2 3 passes, because the heights still leave
        // room.
        if (m_d[w1] <= m_d[w2] && m_d[h1] <= m_d[h2])
            Violation(3, {w1, w2, h1, h2});
    }

    ShapeDimensionCheck result;

private:
    // Formats one line per violated rule from the dimension names. Unused slots stay empty
    // strings, and formats with fewer %s ignore the extra arguments.
    void Violation(int kind, std::initializer_list<int> dims)
    {
        const char* n[4] = {"", "", "", ""};
        int i = 0;
        for (int a : dims)
            n[i++] = m_names[a];
        char line[160];
        std::snprintf(line, sizeof line, ShapeRuleFormats[kind], n[0], n[1], n[2], n[3]);
        result.violations += line;
        // Only the first violation sets offending, and it takes that rule's first dimension, so a
        // failed 'Width 1 must be > Width 2' points at Width 1.
        if (result.offending < 0)
            result.offending = static_cast<int16_t>(*dims.begin());
    }

    const char* const* m_names;
    const float* m_d;
};

} // namespace

ShapeDimensionCheck CheckShapeDimensions(int16_t shape, const float d[6])
{
    // Custom and out-of-range shapes have no rules. Offending stays -1, which callers read as
    // valid.
    if (shape < 0 || shape >= CustomPolygonShape)
        return {};
    RuleCheck check(shape, d);
    switch (shape) {
    // The triangle's Width 2 and the trapezoid's Width 3 are offsets and go unchecked, so they may
    // be zero or negative.
    case ShapeTriangle:
        check.Positive(0);
        check.Positive(2);
        break;
    case ShapeSquare:
        check.Positive(0);
        break;
    case ShapeRectangle:
        check.PositiveUpTo(2);
        break;
    case ShapeTrapezoid:
        check.Positive(0);
        check.Positive(1);
        check.Positive(3);
        break;
    case ShapeL:
        check.PositiveUpTo(4);
        check.Greater(0, 1);
        check.Greater(2, 3);
        break;
    case ShapeT:
        check.PositiveUpTo(5);
        check.Greater(3, 4);
        check.GreaterThanSum(0, 1, 2);
        break;
    case ShapeU:
        check.PositiveUpTo(6);
        check.Greater(3, 5);
        check.Greater(4, 5);
        check.GreaterThanSum(0, 1, 2);
        break;
    case ShapeH:
        check.PositiveUpTo(6);
        check.GreaterThanSum(0, 1, 2);
        check.GreaterThanSum(3, 4, 5);
        break;
    case ShapeRectMinusCorner:
        check.Positive(0);
        check.NotNegative(1);
        check.Positive(2);
        check.NotNegative(3);
        check.CornerLeavesRoom(0, 1, 2, 3);
        break;
    default:
        break;
    }
    return check.result;
}

int16_t ValidateShapeDimensions(CWnd* dialog)
{
    const int16_t shape = PolygonShapeIndex;
    // The settings are copied before the shape test, so even Custom leaves ShapeDimensions equal
    // to the current settings.
    for (int16_t k = 0; k < 6; ++k)
        ShapeDimensions[k] = *GeometryFloatSetting(static_cast<int16_t>(FirstShapeDimensionSetting + k));
    if (shape < 0 || shape >= CustomPolygonShape)
        return 0;
    const ShapeDimensionCheck check = CheckShapeDimensions(shape, ShapeDimensions);
    // No violation means valid: 0 is returned and no box appears.
    if (check.offending < 0)
        return 0;
    CString text = "One or more illegal values entered:";
    text += check.violations;
    text += "\nYou must either fix these errors or select the 'Custom' shape to continue.";
    ::MessageBox(dialog ? dialog->GetSafeHwnd() : HWND{}, text, "Polygon Dimension Error(s)",
                 MB_OK | MB_ICONSTOP);
    // The return is an edit id, so offending 0 to 5 maps to 31043 to 31048. For example, the 'L'
    // shape's Height 1 (index 2) gives 31045.
    return static_cast<int16_t>(FirstShapeDimensionEdit + check.offending);
}

int16_t ShapeVertices(int16_t shape, const float d[6], float x[MaxShapeVertices], float y[MaxShapeVertices])
{
    const float d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4], d6 = d[5];
    struct Point {
        float x, y;
    };
    // Copies the points in order and returns their count. The longest list ('H', 12 points) fits
    // MaxShapeVertices.
    auto list = [&](std::initializer_list<Point> points) {
        int16_t n = 0;
        for (const Point& p : points) {
            x[n] = p.x;
            y[n++] = p.y;
        }
        return n;
    };
    switch (shape) {
    case ShapeTriangle:
        return list({{0, 0}, {d1, 0}, {d2, d3}});
    case ShapeSquare:
        return list({{0, 0}, {d1, 0}, {d1, d1}, {0, d1}});
    case ShapeRectangle:
        return list({{0, 0}, {d1, 0}, {d1, d2}, {0, d2}});
    case ShapeTrapezoid:
        return list({{0, 0}, {d1, 0}, {d2 + d3, d4}, {d3, d4}});
    // Example: 'L' with d = 10, 4, 8, 3 gives (0,0), (10,0), (10,3), (4,3), (4,8), (0,8). That is
    // a 10-wide base 3 high, with a 4-wide arm rising to 8.
    case ShapeL:
        return list({{0, 0}, {d1, 0}, {d1, d4}, {d2, d4}, {d2, d3}, {0, d3}});
    case ShapeT:
        return list({{0, 0},
                     {d1, 0},
                     {d1, d4 - d5},
                     {d2 + d3, d4 - d5},
                     {d2 + d3, d4},
                     {d2, d4},
                     {d2, d4 - d5},
                     {0, d4 - d5}});
    case ShapeU:
        return list({{0, 0}, {d1, 0}, {d1, d5}, {d1 - d3, d5}, {d1 - d3, d6}, {d2, d6}, {d2, d4}, {0, d4}});
    case ShapeH:
        return list({{0, 0},
                     {d2, 0},
                     {d2, d5},
                     {d2 + d3, d5},
                     {d2 + d3, 0},
                     {d1, 0},
                     {d1, d4},
                     {d2 + d3, d4},
                     {d2 + d3, d5 + d6},
                     {d2, d5 + d6},
                     {d2, d4},
                     {0, d4}});
    case ShapeRectMinusCorner:
        // With Width 2 beyond Width 1 (or Height 2 beyond Height 1) the cut
        // reaches outside the rectangle; the rules allow it.
        return list({{0, 0}, {d1, 0}, {d1, d4}, {d2, d3}, {0, d3}});
    // Custom and unknown indexes give no vertices, which ApplyShapeToPolygon treats as nothing to
    // apply.
    default:
        return 0;
    }
}

int16_t ApplyShapeToPolygon(int16_t vertexCount)
{
    float x[MaxShapeVertices];
    float y[MaxShapeVertices];
    const int16_t count = ShapeVertices(PolygonShapeIndex, ShapeDimensions, x, y);
    // Nothing is written for Custom, so the polygon keeps the vertices the user placed.
    if (count == 0)
        return 0;
    WaitCursor wait;
    // A failed store stops at once and returns 0; the vertices before it have already changed.
    for (int16_t i = 0; i < count; ++i)
        if (!SetPolygonVertex(i, x[i], y[i]))
            return 0;
    // Former vertices past the shape's count go back to undefined so a smaller shape keeps no
    // leftover points. For example, a rectangle over a 6-vertex polygon clears V5 and V6.
    for (int16_t i = count; i < vertexCount && i < 30; ++i)
        SetPolygonVertex(i, qenvyn::ValueRequired, qenvyn::ValueRequired);
    return 1;
}

int16_t SetPolygonVertex(int16_t index, float x, float y)
{
    // Only V1 to V30 are reachable. The vertex keyword is read from FloorPlanIndexTable at
    // FloorPlanPolygonVertex1 plus the index.
    if (index < 0 || index >= 30)
        return 0;
    const int32_t polygon = FloorPlanIndexTable[FloorPlanPolygon];
    const int32_t keyword = FloorPlanIndexTable[FloorPlanPolygonVertex1 + index];
    float values[2] = {x, y};
    // ValueRequired returns the element to undefined, which only a plain
    // number store (kind 0) does: as an entered value it would stand as a
    // vertex that must be given.
    for (int16_t element = 0; element < 2; ++element) {
        const SHORT kind = values[element] == qenvyn::ValueRequired ? 0 : 5;
        // x is stored before y, each as its own element of the vertex. If x fails, y is not
        // touched.
        if (!VYNSETDATA(polygon, keyword, &values[element], -1, 0, 0, TheCoreState.EditTrackingOn, element, 0,
                        kind, 0, 0, 0, 0, 0, 0, 1, 1, 1))
            return 0;
    }
    return 1;
}
