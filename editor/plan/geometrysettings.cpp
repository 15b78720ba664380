/*
 * Gives screens storage for editor settings by project-data id. Float ids map into FloatSettings
 * or FloorDiagramSettings, and a few int16 ids map into ShortSettings or FloorEditorSetting, all
 * members of the shared geometry record. SavePolygonDiagramSettings and
 * RestorePolygonDiagramSettings belong in pairs around an assignment, since Restore writes back
 * whatever Save kept.
 */
#include "plan/geometrysettings.h"

#include "plan/geometrystate.h"

constinit int16_t& PolygonAssignMode = TheGeometryState.PolygonAssignMode;
constinit int16_t& PopupListOpen = TheGeometryState.PopupListOpen;
// Bound to the same member as PopupListOpen, so writing either changes both.
constinit int16_t& ElementListOpenFlag = TheGeometryState.PopupListOpen;

namespace {

// The float settings indexed by id - 2011 (the int16 settings keep an unused
// slot there), the floor diagram's by id - 2051, and the int16 settings.
constinit float (&FloatSettings)[44] = TheGeometryState.FloatSettings;
constinit float (&FloorDiagramSettings)[4] = TheGeometryState.FloorDiagramSettings;
constinit int16_t (&ShortSettings)[4] = TheGeometryState.ShortSettings;
constinit int16_t& FloorEditorSetting = TheGeometryState.FloorEditorSetting;

bool IsFloatSettingId(int16_t id)
{
    // Ids 2025 and 2026 are int16 settings, so they are excluded from 2021-2029; 2030, 2031 and
    // 2036 to 2041 are not float ids.
    return (id >= 2011 && id <= 2016) || (id >= 2021 && id <= 2029 && id != 2025 && id != 2026) ||
           (id >= 2032 && id <= 2035) || (id >= 2042 && id <= 2044);
}

} // namespace

float* GeometryFloatSetting(int16_t id)
{
    if (id >= 2051 && id <= 2054)
        return &FloorDiagramSettings[id - 2051];
    // 2011 maps to slot 0 and 2044 to slot 33; 2052 maps to FloorDiagramSettings[1].
    return IsFloatSettingId(id) ? &FloatSettings[id - 2011] : nullptr;
}

int16_t* GeometryShortSetting(int16_t id)
{
    switch (id) {
    case 2025:
        return &ShortSettings[0];
    case 2026:
        return &ShortSettings[1];
    case 2031:
        return &ShortSettings[2];
    case 2041:
        return &ShortSettings[3];
    case 10001:
        return &FloorEditorSetting;
    default:
        return nullptr;
    }
}

namespace {

// The polygon diagram settings an assignment sets for itself.
constexpr int16_t BackgroundKindSetting = 2025;
constexpr int16_t ShowChildrenSetting = 2026;
constexpr int16_t FirstOriginSetting = 2027; // x, y, azimuth

} // namespace

void SavePolygonDiagramSettings()
{
    GeometryState& g = TheGeometryState;
    int16_t* kind = GeometryShortSetting(BackgroundKindSetting);
    int16_t* children = GeometryShortSetting(ShowChildrenSetting);
    // Both ids always have storage, as do 2027-2029 below.
    g.SavedDiagramShorts[0] = *kind;
    g.SavedDiagramShorts[1] = *children;
    // The floor behind the outline, and the floor's spaces shown, but for
    // a wall (no background) and a floor (no children).
    *kind = PolygonAssignMode == 3 ? 0 : 1;
    *children = PolygonAssignMode == 1 ? 0 : 1;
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

PolygonAssignServices& ThePolygonAssignServices()
{
    // One record for the whole run; both pointers stay null until a view fills them.
    static PolygonAssignServices services;
    return services;
}

void ResetSpacePlacement(CWnd* frame, CWnd* control, int32_t space)
{
    if (auto reset = ThePolygonAssignServices().resetSpacePlacement)
        reset(frame, control, space);
}

int16_t ShiftAndRotatePoly(CWnd* frame, CWnd* control, int32_t floor, int32_t space)
{
    auto shift = ThePolygonAssignServices().shiftAndRotatePoly;
    return shift ? shift(frame, control, floor, space) : 0;
}
