// What the rooms above call of the building-geometry views and editors.
// The classes are declared here by name; each is defined, with its base,
// where it is first called, and completed with the geometry code.
#pragma once

#include "plan/floorplanindex.h"

#include <cstdint>

class CBldgScrn;     // building views, module states 3-13 and 17-35
class CEditFlrScrn;  // the floor editor, module states 14-16 (diagram window 31155)
class CPolyShapeDlg; // 31030: the polygon editor
struct PlanFloor;    // the active floor's plan, read in place by the 3-D library
struct PlanSpace;
struct PlanWall;
struct PlanOpening;

// The plant diagram the building view shows (17 to 32), initially 17.
extern int16_t& PlantDiagramState;
