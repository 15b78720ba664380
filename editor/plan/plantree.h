// The plan of one floor: its outline, its spaces, each space's walls as plan
// lines and each wall's windows and doors, built from the model's component
// tree and geometry blocks. The records are the 3-D library's (prisma.h),
// which reads the tree in place. The tree is the program's: it outlives the
// views that draw it and is released by ResetLookupCaches whenever the model,
// the project or the module changes.
#pragma once

#include "prisma/prisma.h"

#include <cstdint>

// The loaded floor, null when none.
extern PlanFloor*& CurrentPlanFloor;
// The PlanSpace, PlanWall and PlanOpening records (windows and doors
// together) in the whole tree; the drawing sizes its hit regions by them.
extern int16_t& PlanSpaceTotal;
extern int16_t& PlanWallTotal;
extern int16_t& PlanOpeningTotal;
// Minimum x, maximum x, minimum y, maximum y of every point of the tree;
// 100, 200, 100, 200 while there is none.
inline constexpr int PlanExtentCount = 4;
enum PlanExtentIndex : int { PlanMinX = 0, PlanMaxX = 1, PlanMinY = 2, PlanMaxY = 3 };
extern int32_t (&PlanExtents)[PlanExtentCount];

// The geometry kind by which the data library addresses a command's
// polygons: FLOOR 0, SPACE 1, EXTERIOR-WALL 4, INTERIOR-WALL 5,
// UNDERGROUND-WALL 6, WINDOW 12, DOOR 13, any other command 18.
int16_t PlanGeometryKind(int32_t command);

// Which ZONE-TYPE values (1, 2, 3) the plan includes: project settings 515,
// 525 and 535.
struct PlanZoneFilter {
    bool zoneType[3] = {true, true, false};
};

// Builds the tree of the floor (the active FLOOR when the reference is 0 or
// negative), releasing any tree first. No model or no floor: no tree,
// default extents.
// Every count in the tree is the number of records actually stored, also
// after a failed allocation (reported in a message box).
void LoadPlanTree(int32_t floorReference, const PlanZoneFilter& filter);
// The wall's windows (doors) from the model; called by the loader.
void LoadVYNWindows(PlanWall& wall);
void LoadVYNDoors(PlanWall& wall);
// Frees every array of the tree, clears the floor and the totals and puts
// the extents back to their default. The point pool is not touched.
void ReleasePlanTree();
// The loaded tree's number, 0 when none. Every load numbers its tree anew
// and no number comes back in the program's run, so what was made from a
// tree can tell whether the tree loaded now is the same one.
uint64_t PlanTreeNumber();
// When a tree is loaded: releases it and rewinds the point pool, whose
// points only the tree held.
void ReleaseLoadedPlan();

// A geometry block: an int32 vertex count, then x, y, z floats per vertex.
// The plan line of a wall or opening: the two lowest vertices (the first
// one met first), x and y only.
void PickPlanLine(const void* geometryBlock, PlanPoint* two);
// x and y of every vertex, in order.
void CopyPlanPoints(const void* geometryBlock, PlanPoint* points);

// Measures the loaded tree into PlanExtents: seeded from its first point,
// the default box when it has none.
void ComputePlanExtents();
// Widens the extents by the point (coordinates truncated toward zero and
// clamped to int32).
void ExtendPlanExtents(const PlanPoint& point);

// Positions in the loaded tree of the active component of the command
// (GETACTIVEVYNREFERENCE): the first match searching spaces, then their
// walls (reference and command), then their windows or doors. Positions
// stay -1 without a tree, an active component or a match.
int16_t FindActiveSpace(int32_t command);
void FindActiveWall(int32_t command, int16_t& space, int16_t& wall);
void FindActiveWindow(int32_t command, int16_t& space, int16_t& wall, int16_t& window);
void FindActiveDoor(int32_t command, int16_t& space, int16_t& wall, int16_t& door);
