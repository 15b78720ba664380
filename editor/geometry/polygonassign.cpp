// What happens around the assignment of a new POLYGON to a FLOOR, SPACE or
// wall: the space's placement reset, and the space's polygon moved to its
// origin.
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "base/waitcursor.h"
#include "geometry/polyrecord.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "plan/geometrystate.h"
#include "screens/controlservices.h"
#include "screens/screenservices.h"

#include "tessaro/tessaro.h"

namespace geometry {

void ResetSpacePlacement(CWnd*, CWnd* control, int32_t space)
{
    const auto& t = FloorPlanIndexTable;
    int32_t command = t[FloorPlanSpace];
    if (command <= 0)
        return;
    int32_t reference = space == -1 ? GETACTIVEVYNREFERENCE(command) : space;
    if (reference <= 0)
        return;
    const int keywords[] = {FloorPlanSpaceLocation, FloorPlanSpaceX, FloorPlanSpaceY, FloorPlanSpaceAzimuth};
    for (int i = 0; i < 4; ++i)
        ResetControlKeyword(command, t[keywords[i]], 0, reference, control, i == 3 ? 1 : 0);
}

} // namespace geometry

namespace {

// What ShiftAndRotatePoly found of the space outline against the floor's.
struct FloorMatch {
    int16_t floorVertex = -1; // A: the floor vertex (or edge) the space starts at
    int16_t spaceVertex = -1; // B: the space vertex that becomes vertex 0
    bool runsAlongFloorEdge = false;
    bool found = false;
};

bool SameVertex(const PolyVertex& a, const PolyVertex& b)
{
    return a.x == b.x && a.y == b.y;
}

const PolyVertex& NextVertex(const CPolyRecord& record, int16_t i)
{
    return record.m_vertices[i + 1 < record.m_nVertexCount ? i + 1 : 0];
}

// The first space vertex that is a floor vertex, and the first that lies on
// a floor edge; the space follows the floor from there when its next vertex
// is the floor's next or lies on the same floor edge.
FloorMatch MatchSpaceToFloor(const CPolyRecord& floor, const CPolyRecord& space)
{
    FloorMatch match;
    int16_t vertexA = -1, vertexB = -1, edgeC = -1, edgeD = -1;
    for (int16_t s = 0; s < space.m_nVertexCount && vertexA < 0; ++s) {
        const PolyVertex& p = space.m_vertices[s];
        for (int16_t f = 0; f < floor.m_nVertexCount; ++f) {
            if (SameVertex(p, floor.m_vertices[f])) {
                vertexA = f;
                vertexB = s;
                break;
            }
            if (edgeC < 0 && PointOnPolygonEdge(p.x, p.y, f, floor)) {
                edgeC = f;
                edgeD = s;
            }
        }
    }
    if (vertexA < 0 && edgeC < 0)
        return match;
    match.found = true;
    auto followsEdge = [&](int16_t f, int16_t s) {
        const PolyVertex& next = NextVertex(space, s);
        return SameVertex(next, NextVertex(floor, f)) || PointOnPolygonEdge(next.x, next.y, f, floor);
    };
    match.floorVertex = vertexA;
    match.spaceVertex = vertexB;
    if (vertexA >= 0 && followsEdge(vertexA, vertexB)) {
        match.runsAlongFloorEdge = true;
    } else if (edgeC >= 0 && followsEdge(edgeC, edgeD)) {
        match.floorVertex = edgeC;
        match.spaceVertex = edgeD;
    }
    return match;
}

// A value of the SPACE as the user enters it: a float, or a symbol index.
bool StoreSpaceValue(int32_t keyword, int32_t space, void* value, bool isFloat)
{
    return VYNSETDATA(FloorPlanIndexTable[FloorPlanSpace], keyword, value, space, 0, 0,
                      TheCoreState.EditTrackingOn, -1, 0, 5, 0, 0, 0, 0, 0, 0, isFloat ? 1 : 0, 1, 1) != 0;
}

// Steps 4 to 10 of the move: the space's outline turned and shifted to start
// at 0,0 along +x, its placement stored, and the outline saved; false when
// a store was refused.
bool MoveSpaceOutline(const CPolyRecord& floor, CPolyRecord& space, int32_t spaceReference)
{
    const auto& t = FloorPlanIndexTable;
    bool storeXY = false;
    bool stored = true;
    const FloorMatch match = floor.m_lPolygonReference > 0 && floor.m_nVertexCount >= 3
                                 ? MatchSpaceToFloor(floor, space)
                                 : FloorMatch{};
    if (!match.found) {
        storeXY = true;
    } else {
        if (match.spaceVertex > 0)
            RotateVertexOrder(match.spaceVertex, space);
        const PolyVertex& v0 = space.m_vertices[0];
        const PolyVertex& v1 = space.m_vertices[1];
        const float phi = static_cast<float>(LineAngleDegrees(v0.x, v0.y, v1.x, v1.y));
        RotatePolygon(-phi, space);
        if (match.runsAlongFloorEdge) {
            const int32_t type = GETSYMBOLTYPEFROMVYNKEYWORD(t[FloorPlanSpaceLocation]);
            int32_t symbol = VYNSYMBOLVALUETYPETOINDEX(match.floorVertex + 11, type);
            stored = symbol > 0 && StoreSpaceValue(t[FloorPlanSpaceLocation], spaceReference, &symbol, false);
        } else {
            if (phi != 0.0f) {
                // The turn as an azimuth of 0 to 360 degrees, the keyword's
                // range: a turn anticlockwise is the clockwise one less 360.
                float azimuth = RadToDeg(phi);
                if (azimuth < 0.0f)
                    azimuth += 360.0f;
                stored = StoreSpaceValue(t[FloorPlanSpaceAzimuth], spaceReference, &azimuth, true);
            }
            storeXY = true;
        }
    }
    float x = space.m_vertices[0].x;
    float y = space.m_vertices[0].y;
    if (x != 0.0f || y != 0.0f) {
        if (storeXY && stored)
            stored = StoreSpaceValue(t[FloorPlanSpaceX], spaceReference, &x, true) &&
                     StoreSpaceValue(t[FloorPlanSpaceY], spaceReference, &y, true);
        ShiftPolygon(-x, -y, space);
    }
    return stored && SavePolygon(space);
}

} // namespace

namespace geometry {

int16_t ShiftAndRotatePoly(CWnd* frame, CWnd* control, int32_t floorReference, int32_t spaceReference)
{
    const auto& t = FloorPlanIndexTable;
    CWnd* parent = control ? control->GetParent() : nullptr;
    if (!frame || !parent)
        return 0;
    if (GetIniInt("options", "SpacePolyPrompt", 0) != 0 &&
        parent->MessageBox(
            "Would you like to shift and rotate this polygon in order to relocate its origin to "
            "0,0?  Selecting Yes will install position and azimuth information to the space in "
            "order for it to retain its current position and shape in relation to its parent "
            "floor.",
            "Shift & Rotate Polygon?", MB_YESNO) != IDYES)
        return 0;

    if (floorReference == -1)
        floorReference = GETACTIVEVYNREFERENCE(t[FloorPlanFloor]);
    if (spaceReference == -1)
        spaceReference = GETACTIVEVYNREFERENCE(t[FloorPlanSpace]);
    if (spaceReference <= 0)
        return 0;
    CPolyRecord floor;
    CPolyRecord space;
    // Without a floor (a reference of 0 would load the active POLYGON) the
    // space matches nothing.
    if (floorReference > 0)
        LoadPolygon(floor, 0, floorReference);
    LoadPolygon(space, 0, spaceReference);
    if (space.m_lPolygonReference <= 0 || space.m_nVertexCount < 3 || space.m_nHasExpression)
        return 0;

    const int16_t tracking = TheCoreState.EditTrackingOn;
    if (tracking)
        TESSARORESETMODSTRUCT();
    TheCoreState.EditTrackingOn = 0;
    int16_t result = 1;
    if (!MoveSpaceOutline(floor, space, spaceReference)) {
        ::MessageBox(parent->GetSafeHwnd(), "ShiftAndRotatePoly(): Error setting VYN data", nullptr, MB_OK);
        result = 0;
    }
    if (tracking) {
        {
            WaitCursor wait;
            TESSAROTAGCOMPFORREEVAL(t[FloorPlanSpace], spaceReference, 0, 1);
            TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0);
        }
        CWndProtector held(control);
        if (CommitControlEdit(GetOwnerDialog(parent), 1) && !held.Gone())
            ApplyControlModifications(control, control->GetParent());
    }
    TheCoreState.EditTrackingOn = tracking;
    return result;
}

} // namespace geometry

namespace {

// The combo box that assigns a POLYGON reaches these steps through the
// record of the room that declares them.
[[maybe_unused]] const bool PolygonAssignmentInstalled = [] {
    ThePolygonAssignServices().resetSpacePlacement = &geometry::ResetSpacePlacement;
    ThePolygonAssignServices().shiftAndRotatePoly = &geometry::ShiftAndRotatePoly;
    return true;
}();

} // namespace
