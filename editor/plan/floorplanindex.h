// The command and keyword indexes the plan code works with, resolved once
// from the vocabulary.
#pragma once

#include "classlib.h"

#include <cstdint>

inline constexpr int FloorPlanIndexCount = 59;
// All 0 until LoadFloorKeywordIndices has run.
extern int16_t (&FloorPlanIndexTable)[FloorPlanIndexCount];

// Entries of the table.
enum FloorPlanIndex : int {
    FloorPlanFloor = 0,
    FloorPlanSpace = 1,
    FloorPlanPolygon = 2,
    FloorPlanExteriorWall = 3,
    FloorPlanInteriorWall = 4,
    FloorPlanUndergroundWall = 5,
    FloorPlanWindow = 6,
    FloorPlanDoor = 7,
    FloorPlanBuildingShade = 8,
    FloorPlanFixedShade = 9,
    FloorPlanCurveFit = 10,
    FloorPlanFloorPolygon = 11,
    FloorPlanFloorWidth = 12,
    FloorPlanFloorDepth = 13,
    FloorPlanFloorSpaces = 14,
    FloorPlanSpacePolygon = 15,
    FloorPlanSpaceWidth = 16,
    FloorPlanSpaceDepth = 17,
    FloorPlanSpaceX = 18,
    FloorPlanSpaceY = 19,
    FloorPlanSpaceAzimuth = 20,
    FloorPlanSpaceLocation = 21,
    FloorPlanSpaceZoneType = 22,
    FloorPlanExteriorWallSurfaceType = 23,
    FloorPlanExteriorWallPolygon = 24,
    FloorPlanInteriorWallSurfaceType = 25,
    FloorPlanInteriorWallPolygon = 26,
    FloorPlanUndergroundWallSurfaceType = 27,
    FloorPlanUndergroundWallPolygon = 28,
    FloorPlanPolygonVertex1 = 29, // V1 to V30 follow in order
};

// Fills the table: 1 when every lookup succeeded, else 0 after one message
// box owned by the window.
int16_t LoadFloorKeywordIndices(CWnd* owner);
