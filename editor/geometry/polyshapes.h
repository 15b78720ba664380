// The predefined shapes of the Polygon Data dialog's Select Shape mode: their
// names and dimensions, the rules the dimensions must satisfy, and the
// vertices a shape gives the active POLYGON.
#pragma once

#include "classlib.h"

#include <cstdint>

struct PolygonShape {
    const char* name;
    int16_t dimensionCount;
    // The names of d1 to d6, also the labels of the dimension edits.
    const char* dimensionNames[6];
};

inline constexpr int16_t PolygonShapeCount = 10;
// "Custom (not listed)": no dimensions; the user places the vertices.
inline constexpr int16_t CustomPolygonShape = 9;
extern const PolygonShape PolygonShapes[PolygonShapeCount];

// Rule kinds 0 to 4; each %s is a dimension name.
extern const char* const ShapeRuleFormats[5];

// The dimension settings d1 to d6 and the edits bound to them.
inline constexpr int16_t FirstShapeDimensionSetting = 2011;
inline constexpr UINT FirstShapeDimensionEdit = 31043;
// The screen-definition picture of shape i is FirstShapePicture + i.
inline constexpr int16_t FirstShapePicture = 126;
// The largest vertex count of a shape ('H').
inline constexpr int16_t MaxShapeVertices = 12;

// The shape chosen in the Select Shape mode, kept while the program runs.
extern int16_t& PolygonShapeIndex;
// d1 to d6 as last validated; ApplyShapeToPolygon reads them.
extern float (&ShapeDimensions)[6];

// The rules of the shape checked on d: the formatted violations in order,
// and the dimension (from 0) that the first one names first, -1 when none.
struct ShapeDimensionCheck {
    CString violations;
    int16_t offending = -1;
};
ShapeDimensionCheck CheckShapeDimensions(int16_t shape, const float d[6]);

// Copies the settings 2011 to 2016 into ShapeDimensions and checks them for
// the chosen shape (0 to 8): 0 when valid, else the id of the first
// offending dimension's edit after the "Polygon Dimension Error(s)" box on
// the dialog.
int16_t ValidateShapeDimensions(CWnd* dialog);

// The shape's vertices for the dimensions: their count (0 for Custom).
int16_t ShapeVertices(int16_t shape, const float d[6], float x[MaxShapeVertices], float y[MaxShapeVertices]);

// Replaces the active POLYGON's vertices by the chosen shape's and returns
// its former vertices beyond them (up to `vertexCount`, the dialog's count of
// defined vertices) to undefined; 1 when every shape vertex was stored.
int16_t ApplyShapeToPolygon(int16_t vertexCount);

// V(index + 1) of the active POLYGON, x then y; 1 when both were stored.
int16_t SetPolygonVertex(int16_t index, float x, float y);
