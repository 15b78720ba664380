// Edits of single vertices of the active POLYGON: every change of a vertex
// and of the diagram's current vertex goes through EditPolygonVertex,
// whether a click in the polygon diagram, a row of the vertex grid or the
// dialog's Add, Delete and Split buttons started it. Beside it, the
// geometry of the dialog's Add/Delete Vertex and Split Segment entries.
#pragma once

#include <cstdint>

class CKAPPolyDiag;

// The entries of the Add/Delete Vertex mode: direction (0 counter
// clockwise, after the current vertex; 1 clockwise, before it), new vertex
// x and y (polygon coordinates), angle (degrees, from the previous
// segment) and distance from the current vertex.
inline constexpr int16_t AddDirectionSetting = 2031;
inline constexpr int16_t AddXSetting = 2032;
inline constexpr int16_t AddYSetting = 2033;
inline constexpr int16_t AddAngleSetting = 2034;
inline constexpr int16_t AddDistanceSetting = 2035;
// The entries of the Split Segment mode: the segment's side of the current
// vertex (0 counter clockwise, 1 clockwise), split point x and y, distance
// from the current vertex.
inline constexpr int16_t SplitSideSetting = 2041;
inline constexpr int16_t SplitXSetting = 2042;
inline constexpr int16_t SplitYSetting = 2043;
inline constexpr int16_t SplitDistanceSetting = 2044;

enum VertexOperation : int16_t {
    VertexSwitch = 0, // make another vertex current
    VertexAdd = 1,    // add or insert beside the current vertex
    VertexDelete = 2, // delete the current vertex
    VertexSplit = 3,  // split a segment beside the current vertex
};

// Codes of a refused edit, as EditPolygonVertex and the data library's
// vertex insertion give them.
enum VertexErrorCode : int16_t {
    VertexInvalid = 1,
    VertexMaximum = 2,
    VertexTooFew = 3,
    VertexNoCoordinates = 4,
    VertexDuplicate = 5,
    VertexCrossing = 6,
};

// One edit, passed by value.
struct VertexEditRequest {
    CKAPPolyDiag* diagram = nullptr;
    int16_t world = 0; // 1: x and y are world coordinates; 0: polygon ones
    float y = -99999.0f;
    float x = -99999.0f;
    int16_t index = -1; // the vertex made current by a switch
    int16_t code = 0;   // an error the caller found already
    int16_t operation = VertexSwitch;
};

// Carries out the edit on the active POLYGON and the diagram: 1 done, 0
// refused after a message naming the operation.
int16_t EditPolygonVertex(VertexEditRequest request);
// "Error " + the operation's prefix + the code's text, in a "Polygon Data
// Error" box on the diagram.
void ReportVertexError(CKAPPolyDiag* diagram, int16_t operation, int16_t code);
// That text alone.
const char* VertexErrorText(int16_t code);
const char* VertexOperationPrefix(int16_t operation);

// Add/Delete Vertex: a new vertex P seen from the current vertex C, the
// angle measured from the segment that arrives at C from its reference
// neighbour N (degrees, clockwise positive, within -360 to 360, directions
// as LineAngleDegrees measures them); all in world coordinates. P equal to C
// gives angle and distance 0.
struct AngleDistance {
    float angle = 0;
    float distance = 0;
};
AngleDistance AngleDistanceOfVertex(float nx, float ny, float cx, float cy, float px, float py);
// The inverse: the point at that angle and distance from C; (0, 0) for a
// distance of 0.
void VertexAtAngleDistance(float nx, float ny, float cx, float cy, float angle, float distance, float& px,
                           float& py);

// Split Segment: the segment from the current vertex to its neighbour on
// the chosen side, in polygon coordinates, with its length.
struct SplitSegment {
    float x1 = 0, y1 = 0; // the current vertex
    float x2 = 0, y2 = 0;
    float length = 0;
};
// The split point from the entry that changed (31087 x, 31088 y, 31089
// distance) and its value: the point strictly inside the segment with its
// distance from the current vertex, or all 0.0 (`inside` false) when the
// value lies outside.
struct SplitPoint {
    float x = 0, y = 0, distance = 0;
    bool inside = false;
};
SplitPoint SplitPointFromEntry(const SplitSegment& segment, int changedControl, float value);
// The Split button's range check: null when (x, y) lies within the
// segment's box, ends included, else the message.
const char* SplitRangeError(const SplitSegment& segment, float x, float y);
