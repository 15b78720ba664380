// What happens around the assignment of a new POLYGON to a FLOOR, SPACE or
// wall: the polygon diagram's settings kept and set for the assignment, and
// the space's placement reset.
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "plan/geometrystate.h"
#include "screens/controlservices.h"

#include "tessaro/tessaro.h"
#include "win/exports.h"

namespace {

constexpr int16_t BackgroundKindSetting = 2025;
constexpr int16_t ShowChildrenSetting = 2026;
constexpr int16_t FirstOriginSetting = 2027; // x, y, azimuth

} // namespace

void SavePolygonDiagramSettings()
{
    GeometryState& g = TheGeometryState;
    int16_t* kind = GeometryShortSetting(BackgroundKindSetting);
    int16_t* children = GeometryShortSetting(ShowChildrenSetting);
    g.SavedDiagramShorts[0] = *kind;
    g.SavedDiagramShorts[1] = *children;
    // The floor behind the outline, and the floor's spaces shown, but for
    // a wall (no background) and a floor (no children).
    *kind = PolygonAssignmentMode == 3 ? 0 : 1;
    *children = PolygonAssignmentMode == 1 ? 0 : 1;
    for (int16_t i = 0; i < 3; ++i) {
        float* origin = GeometryFloatSetting(static_cast<int16_t>(FirstOriginSetting + i));
        g.SavedDiagramOrigin[i] = *origin;
        *origin = 0.0f;
    }
}

void RestorePolygonDiagramSettings()
{
    const GeometryState& g = TheGeometryState;
    *GeometryShortSetting(BackgroundKindSetting) = g.SavedDiagramShorts[0];
    *GeometryShortSetting(ShowChildrenSetting) = g.SavedDiagramShorts[1];
    for (int16_t i = 0; i < 3; ++i)
        *GeometryFloatSetting(static_cast<int16_t>(FirstOriginSetting + i)) = g.SavedDiagramOrigin[i];
}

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

int16_t ShiftAndRotatePoly(CWnd*, CWnd*, int32_t, int32_t)
{
    win::SayUnfinished("VELORA", "ShiftAndRotatePoly", "the question and the move of the space's polygon");
    return 0;
}
