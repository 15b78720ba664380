// The geometry views' and editors' program-wide state in one record, as the
// core keeps its own (editorstate.h): the documented names are references
// to its members.
#pragma once

#include "plan/floorplanindex.h"
#include "prisma/prisma.h"

#include <cstdint>

struct GeometryState {
    int16_t FloorPlanIndexTable[FloorPlanIndexCount] = {}; // floorplanindex.h
    // The polygon editor's and floor diagram's settings (geometrysettings.h),
    // indexed as there.
    float FloatSettings[44] = {
        0,    0,     0,     0,      0, 0, 0, 0, 0, 0, // 2011-2020: the shape's dimensions
        2.0f, -4.0f, -4.0f, 160.0f, 0, 0, 0, 0, 0, 0, // 2021-2030
        0,    0,     0,     0,      0, 0, 0, 0, 0, 0, // 2031-2040
        0,    0,     0,     0,                        // 2041-2044
    };
    float FloorDiagramSettings[4] = {}; // 2051-2054: grid step, lower left x and y, width
    int16_t ShortSettings[4] = {};      // 2025, 2026, 2031, 2041
    int16_t FloorEditorSetting = 0;     // 10001
    int16_t PolygonAssignMode = 0;      // geometrysettings.h
    int16_t PopupListOpen = 0;
    // The polygon diagram's settings 2025-2029 kept while a polygon is
    // assigned: background kind, children shown, origin x, y and azimuth.
    int16_t SavedDiagramShorts[2] = {};
    float SavedDiagramOrigin[3] = {};

    // The plan tree (plantree.h).
    PlanFloor* CurrentPlanFloor = nullptr;
    int16_t PlanSpaceTotal = 0;
    int16_t PlanWallTotal = 0;
    int16_t PlanOpeningTotal = 0;
    int32_t PlanExtents[4] = {100, 200, 100, 200};
    // The trees loaded in the program's run, kept through a reset so that
    // no two trees ever share a number (PlanTreeNumber).
    uint64_t PlanTreeLoads = 0;
    // The model's count of geometry changes (TessaroGeometryChanges) when
    // the views last built from its geometry, and whether the view shown
    // owes a paint of the whole view since (geometryviews.h).
    uint64_t ViewsGeometry = 0;
    int16_t ViewsRepaintOwed = 0;
    // The 3-D bridge (threedbridge.h).
    int16_t ThreeDColorsLoaded = 0;
    int16_t LastDisplayFlags[11] = {};
    // The polygon shapes (geometry/polyshapes.h): the shape chosen and the
    // dimensions as last validated.
    int16_t PolygonShapeIndex = 0;
    float ShapeDimensions[6] = {};
};

extern GeometryState TheGeometryState;

// The record back to its start values, and the plan points' pool freed.
void ResetGeometryState();
