// The in-memory copy of a POLYGON's outline (V1 to V30), read from a FLOOR,
// SPACE or POLYGON of the model and written back, with the operations that
// move, turn, re-order and test it. The polygon diagram and the Polygon Data
// dialog work on these records; the assignment of a new POLYGON to a
// component (PolygonAssignMode and its steps) is declared with the
// geometry settings (plan/geometrysettings.h).
#pragma once

#include "classlib.h"

#include <cstdint>

inline constexpr int16_t MaxPolygonVertices = 30;

struct PolyVertex {
    float x = 0.0f; // world x, in the model's length units
    float y = 0.0f; // world y
    // After LoadPolygon the value statuses of x and y as the data library
    // returned them; once the polygon diagram has drawn the record, the
    // vertex's pixel column and row.
    int16_t statusX = 0;
    int16_t statusY = 0;
    // 1 when the diagram found the vertex's pixel inside its client area.
    int16_t visible = 0;
};

class CPolyRecord : public CObject {
public:
    CPolyRecord();
    ~CPolyRecord() override;

    // The component whose outline this is (FLOOR, SPACE or POLYGON).
    int32_t m_lReference = 0;
    // The POLYGON whose vertices were read; 0 when none.
    int32_t m_lPolygonReference = 0;
    int16_t m_nVertexCount = 0;
    // The flag LoadPolygon was given: a SPACE's X, Y and AZIMUTH applied.
    int16_t m_nApplyPlacement = 0;
    // 1 when any loaded coordinate is an expression.
    int16_t m_nHasExpression = 0;
    PolyVertex m_vertices[MaxPolygonVertices];
};

// Reference, polygon reference, count and placement flag 0, every vertex
// zeroed; the has-expression flag is left as it was.
void ClearPolygon(CPolyRecord& record);
// The outline of the component (<= 0: the active POLYGON): a FLOOR's or
// SPACE's POLYGON, else its WIDTH by DEPTH rectangle; a POLYGON's own
// vertices. With `applyPlacement` a SPACE's outline is shifted by its X, Y
// and turned by its AZIMUTH about its first vertex. 1 when loaded with at
// least three vertices (and, with the flag, the component is a SPACE).
int16_t LoadPolygon(CPolyRecord& record, int16_t applyPlacement, int32_t reference);
// Stores every vertex into the record's POLYGON with its value status; 1
// when all were stored. Only for a record loaded for the purpose (the
// diagram reuses the status words for pixels).
int16_t SavePolygon(const CPolyRecord& record);

// Vertex q becomes the former vertex (start + q) modulo the count; nothing
// when start is out of range.
void RotateVertexOrder(int16_t start, CPolyRecord& record);
void ShiftPolygon(float dx, float dy, CPolyRecord& record);
// Turns vertices 1 on about vertex 0 by the angle (radians), clockwise with
// y up; nothing for exactly 0.
void RotatePolygon(float angle, CPolyRecord& record);

// The first vertex but `skip` whose pixel (the status words) lies within
// radius of (px, py) as sqrt((dx^2 + dy^2) / 2) measures it; -1 for none.
int16_t FindVertexNearPixel(const CPolyRecord& record, int16_t skip, double radius, int16_t px, int16_t py);
// 1 when some vertex has exactly these coordinates.
int16_t VertexExists(float x, float y, const CPolyRecord& record);
// 1 when the segment C-D reaches across the line through A-B.
int16_t SegmentsStraddle(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy);
// 1 when two non-adjacent edges cross. insertAt != -1 tests the outline
// with (x, y) inserted at that position; `closed` adds the closing edge.
int16_t PolygonSelfIntersects(const CPolyRecord& record, int16_t insertAt, float y, float x, int16_t closed);
// 1 when the point lies on edge `edge` (vertex edge to the next; -1 any).
int16_t PointOnPolygonEdge(float x, float y, int16_t edge, const CPolyRecord& record);
