/*
 * Carries out the Add/Delete Vertex and Split Segment edits on the active POLYGON.
 * EditPolygonVertex picks the vertex index from the current vertex and the side setting.
 * InsertVertex checks the point against the diagram's edited outline before the data library
 * changes the model. The diagram and its owner are then reloaded, redrawn and given the new vertex
 * count, and refused edits end in ReportVertexError's box. The remaining functions are the
 * arithmetic behind the entry fields: a point's angle and distance from the current vertex and
 * back, and a split point derived from any one of X, Y or distance.
 */
#include "geometry/polyvertexedit.h"

#include "base/drawing.h"
#include "base/messages.h"
#include "geometry/polydiag.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"

#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cmath>

namespace {

// An insert at this count is refused before the model is asked.
constexpr int MaximumVertices = 30;

// Indexed by the error code, with 0 (success) empty. VertexErrorText reads only codes 1 to
// VertexCrossing.
constexpr const char* ErrorTexts[] = {
    "",
    "Invalid polygon vertex.",
    "Maximum number of vertices already defined.",
    "Cannot allow less than three vertices.",
    "User must provide coordinates for the new vertex.",
    "This vertex already in polygon.",
    "This vertex causes an intersection with another polygon segment.",
};

constexpr const char* OperationPrefixes[] = {
    "Switching Current Vertex:  ",
    "Adding/Inserting Vertex:  ",
    "Deleting Vertex:  ",
    "Spliting Segment:  ",
};

// A setting that isn't found reads as 0, the value of the first side radio button.
int16_t ShortSetting(int16_t id)
{
    const int16_t* value = GeometryShortSetting(id);
    return value ? *value : 0;
}

// The data library's change of one vertex of the active POLYGON: 0 done,
// else the code of its refusal.
int16_t ChangeModelVertex(int16_t index, int16_t operation, int16_t evaluate, float x, float y)
{
    const int32_t command = FloorPlanIndexTable[FloorPlanPolygon];
    const int32_t keyword = FloorPlanIndexTable[FloorPlanPolygonVertex1 + index];
    // The callers pass operation 0 to insert inside the outline, 1 to set after the last vertex
    // and 2 to delete.
    return VYNINSERTADDORREMOVEPOLYGONVERTEX(command, keyword, operation, evaluate, x, y);
}

// The checks of an added or split-in vertex at `index`, then the model's
// insertion (inside the outline) or setting (after its last vertex): the
// code, 0 when the model changed.
int16_t InsertVertex(CKAPPolyDiag& diagram, const VertexEditRequest& request, int16_t index, int16_t evaluate)
{
    const CPolyRecord& edited = diagram.m_edited;
    const int16_t n = edited.m_nVertexCount;
    // A coordinate still ValueRequired was never entered, so it is refused before any conversion.
    if (request.x == qenvyn::ValueRequired || request.y == qenvyn::ValueRequired)
        return VertexInvalid;
    // The checks compare with the edited outline, which is in world
    // coordinates; the model keeps polygon coordinates.
    float worldX = request.x, worldY = request.y;
    float polygonX = request.x, polygonY = request.y;
    // Each copy is converted in the direction it lacks, so both world and polygon coordinates
    // exist whichever kind the request gives.
    if (request.world)
        diagram.WorldToLocal(polygonX, polygonY);
    else
        diagram.LocalToWorld(worldX, worldY);
    // The first failure wins: first the vertex count, then a duplicate point, then a crossing
    // caused by the new vertex at index.
    if (n >= MaximumVertices)
        return VertexMaximum;
    if (VertexExists(worldX, worldY, edited))
        return VertexDuplicate;
    if (PolygonSelfIntersects(edited, index, worldY, worldX, 0))
        return VertexCrossing;
    // Example: with 4 vertices, index 4 equals n, so the vertex is set after the last one; index 2
    // is inserted.
    return ChangeModelVertex(index, index < n ? 0 : 1, evaluate, polygonX, polygonY);
}

} // namespace

const char* VertexErrorText(int16_t code)
{
    return code >= 1 && code <= VertexCrossing ? ErrorTexts[code] : "";
}

const char* VertexOperationPrefix(int16_t operation)
{
    return operation >= VertexSwitch && operation <= VertexSplit ? OperationPrefixes[operation] : "";
}

void ReportVertexError(CKAPPolyDiag* diagram, int16_t operation, int16_t code)
{
    // The text reads e.g. 'Error Adding/Inserting Vertex:  Maximum number of vertices already
    // defined.'. An unknown code or operation contributes an empty part.
    CString text = CString("Error ") + VertexOperationPrefix(operation) + VertexErrorText(code);
    // The box is owned by the diagram while its window exists; otherwise it is an application box.
    if (diagram && diagram->m_hWnd)
        diagram->MessageBox(text, "Polygon Data Error", MB_ICONSTOP);
    else
        AfxMessageBox(text, MB_ICONSTOP);
}

int16_t EditPolygonVertex(VertexEditRequest request)
{
    CKAPPolyDiag* diagram = request.diagram;
    if (!diagram)
        return 0;
    const int16_t n = diagram->m_edited.m_nVertexCount;
    // With two or fewer vertices, the library is told not to evaluate the polygon.
    const int16_t evaluate = n > 2;
    const int16_t current = diagram->m_nCurrentVertex;
    int16_t code = request.code;
    int16_t index = request.index;
    bool changed = false;

    // A nonzero code already in the request is a refusal found by the caller, so it is only
    // reported.
    if (code == 0 && (request.operation == VertexAdd || request.operation == VertexSplit)) {
        const int16_t side =
            ShortSetting(request.operation == VertexAdd ? AddDirectionSetting : SplitSideSetting);
        // Side 0 puts the vertex after the current one, and any other side puts it at the current
        // index. For example, current 2 gives index 3 or 2. With no current vertex (-1), side 0
        // gives 0, and the clamp turns -1 into 0.
        index = static_cast<int16_t>(std::max(0, current + (side == 0 ? 1 : 0)));
        code = InsertVertex(*diagram, request, index, evaluate);
        changed = code == 0;
    } else if (code == 0 && request.operation == VertexDelete) {
        // Deleting needs a current vertex inside the outline.
        if (current < 0 || current >= n) {
            code = VertexInvalid;
        } else {
            code = ChangeModelVertex(current, 2, evaluate, qenvyn::ValueRequired, qenvyn::ValueRequired);
            changed = code == 0;
            // The vertex before the deleted one becomes current. Deleting V1 gives -1, which the
            // steps below handle.
            index = static_cast<int16_t>(current - 1);
        }
    }
    if (code > 0) {
        ReportVertexError(diagram, request.operation, code);
        return 0;
    }

    // Reloading and the messages below may destroy the diagram or the owner window. So the owner
    // and its window are read first, and the protectors are tested before later use.
    CWndProtector diagramAlive(diagram);
    PolyDiagramOwner* owner = diagram->Owner();
    CWnd* ownerWindow = diagram->GetParent();
    if (changed)
        diagram->LoadEditedPolygon(1);
    // The index is checked against the reloaded count, since an insert or delete has just changed
    // it.
    if (index >= 0 && index < diagram->m_edited.m_nVertexCount) {
        diagram->m_nCurrentVertex = index;
        if (owner)
            owner->ClearVertexEntry(1, 1);
    }
    // The current vertex's coordinates follow the outline; a deleted first
    // vertex leaves the current index where it was, but the outline changed
    // all the same and is drawn again.
    const int16_t now = diagram->m_nCurrentVertex;
    if (now >= 0 && now < diagram->m_edited.m_nVertexCount) {
        diagram->m_fCurrentX = diagram->m_edited.m_vertices[now].x;
        diagram->m_fCurrentY = diagram->m_edited.m_vertices[now].y;
    }
    if (!diagramAlive.Gone() && (index >= 0 || changed)) {
        bool drawn = false;
        // A fit that redraws makes Draw unnecessary. Draw runs only when no fit was needed or the
        // fit did not draw.
        if (!diagram->AllVerticesVisible())
            drawn = diagram->FitPolygonDiagram(1, 1, 1) == 1;
        if (!drawn)
            diagram->Draw();
    }
    if (!owner)
        return 1;
    if (changed) {
        // Recounting first lets the owner's grids reload with the new count. If the message
        // destroys the owner window, the rest is skipped.
        owner->CountPolygonVertices();
        CWndProtector ownerAlive(ownerWindow);
        ownerWindow->SendMessage(WM_RELOADGRIDS, 1, 0);
        if (ownerAlive.Gone())
            return 1;
    }
    if (index >= 0 || changed)
        owner->ShowCurrentVertex();
    // The split ranges follow the current vertex's segment, so they are redrawn even when the
    // model did not change.
    if (owner->PolygonEditMode() == PolyModeSplitSegment)
        owner->DrawSplitRanges();
    return 1;
}

// Gives p's distance from the current vertex c and its angle: the difference of the line angles
// c→p and n→c, passed through RadToDeg. A p equal to c returns AngleDistance's defaults.
AngleDistance AngleDistanceOfVertex(float nx, float ny, float cx, float cy, float px, float py)
{
    AngleDistance result;
    const double dx = static_cast<double>(px) - cx, dy = static_cast<double>(py) - cy;
    if (dx == 0 && dy == 0)
        return result;
    result.distance = static_cast<float>(std::hypot(dx, dy));
    double angle =
        RadToDeg(static_cast<float>(LineAngleDegrees(cx, cy, px, py) - LineAngleDegrees(nx, ny, cx, cy)));
    // One fold of 360 brings the difference into (-360, 360). Nothing normalises it further, so
    // -90 and 270 both remain possible.
    if (angle >= 360.0)
        angle -= 360.0;
    else if (angle <= -360.0)
        angle += 360.0;
    result.angle = static_cast<float>(angle);
    return result;
}

// Inverts AngleDistanceOfVertex. The angle is added to the direction n→c, the sum is subtracted
// from 360, and p is laid at the distance from c in that direction. A zero distance sets p to (0,
// 0) without using the angle.
void VertexAtAngleDistance(float nx, float ny, float cx, float cy, float angle, float distance, float& px,
                           float& py)
{
    if (distance == 0) {
        px = 0;
        py = 0;
        return;
    }
    const double theta =
        DegToRad(360.0f - (angle + RadToDeg(static_cast<float>(LineAngleDegrees(nx, ny, cx, cy)))));
    px = static_cast<float>(cx + distance * std::cos(theta));
    py = static_cast<float>(cy + distance * std::sin(theta));
}

SplitPoint SplitPointFromEntry(const SplitSegment& s, int changedControl, float value)
{
    SplitPoint p;
    auto strictlyBetween = [](float v, float a, float b) { return v > std::min(a, b) && v < std::max(a, b); };
    // 31087 to 31089 are the split X, Y and distance edits. The other two values follow from the
    // one entered, and inside marks a point strictly within the segment.
    if (changedControl == 31087) {
        p.x = value;
        // The strict test rejects the endpoints and, on a vertical segment, every X, so x2 - x1 is
        // never zero in the division. Example: segment (0,0) to (10,5) with X 4 gives Y 2 and a
        // distance of about 4.47.
        if (strictlyBetween(value, s.x1, s.x2)) {
            p.y = s.y1 == s.y2 ? s.y1
                               : static_cast<float>(s.y1 + (static_cast<double>(value) - s.x1) *
                                                               (s.y2 - s.y1) / (s.x2 - s.x1));
            p.inside = true;
        }
    } else if (changedControl == 31088) {
        p.y = value;
        if (strictlyBetween(value, s.y1, s.y2)) {
            const double slope = s.x1 == s.x2 ? 0 : (static_cast<double>(s.y2) - s.y1) / (s.x2 - s.x1);
            // On a vertical segment, any Y inside it keeps the segment's own x.
            p.x = s.x1 == s.x2 ? s.x1 : slope == 0 ? 0.0f : static_cast<float>(s.x1 + (value - s.y1) / slope);
            p.inside = true;
        }
    } else if (changedControl == 31089) {
        p.distance = value;
        // t is the fraction along the segment from its first end; e.g. distance 5 on length 10
        // gives the midpoint. The entered distance is kept as it is, so this branch returns early.
        if (value > 0 && value < s.length) {
            const double t = value / static_cast<double>(s.length);
            p.x = static_cast<float>(s.x1 + t * (s.x2 - s.x1));
            p.y = static_cast<float>(s.y1 + t * (s.y2 - s.y1));
            p.inside = true;
        }
        return p;
    }
    if (p.inside)
        p.distance =
            static_cast<float>(std::hypot(static_cast<double>(p.x) - s.x1, static_cast<double>(p.y) - s.y1));
    return p;
}

const char* SplitRangeError(const SplitSegment& s, float x, float y)
{
    // Bounds are inclusive, and X is tested before Y, so only the first failure is named. Null
    // means the point lies within the segment's bounding box.
    if (x < std::min(s.x1, s.x2) || x > std::max(s.x1, s.x2))
        return "X value out of range.";
    if (y < std::min(s.y1, s.y2) || y > std::max(s.y1, s.y2))
        return "Y value out of range.";
    return nullptr;
}
