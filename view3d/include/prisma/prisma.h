// PRISMA: the 3-D view library. One global scene of the building (or of a
// floor plan), drawn into a device context and picked with the mouse.
//
// The device-context arguments are the class library's CDC objects of the
// caller: the exports use their clip-region selection, background colour,
// opaque text output and system handle.
#pragma once

#include "classlib/dc.h"
#include "win/exports.h"
#include "win/gdi.h"
#include "win/types.h"

// VELORA's plan tree of the active floor, read in place and never changed:
// the fields PRISMA reads, in their order. The records live in VELORA's
// memory, so their pointers are plain pointers.
struct PlanPoint {
    float x;
    float y;
};
struct PlanOpening {
    LONG reference;
    LONG command;
    SHORT pointCount;
    PlanPoint* points;
};
struct PlanWall {
    LONG reference;
    LONG command;
    LONG kind;        // exposure: 0 exterior, 1 interior, 2 underground
    LONG surfaceType; // 1 roof or ceiling, 2 floor, 5 or above 2 wall
    SHORT pointCount;
    PlanPoint* points;
    SHORT windowCount;
    PlanOpening* windows;
    SHORT doorCount;
    PlanOpening* doors;
};
struct PlanSpace {
    LONG reference;
    LONG command;
    LONG zoneType;
    SHORT pointCount;
    PlanPoint* points;
    SHORT wallCount;
    PlanWall* walls;
};
struct PlanFloor {
    LONG reference;
    LONG command;
    SHORT pointCount;
    PlanPoint* points;
    SHORT spaceCount;
    PlanSpace* spaces;
};

MODULE_EXPORT SHORT THREEDINIT();
MODULE_EXPORT SHORT THREEDRESETDATA();
// Six values: fill red, green, blue, frame red, green, blue (low words kept).
MODULE_EXPORT SHORT THREEDSETCOLORS(SHORT entry, const LONG* values);
MODULE_EXPORT SHORT THREEDSETDISPLAYFLAGS(const SHORT* flags);
MODULE_EXPORT SHORT THREEDSETHILITE(LONG reference);
MODULE_EXPORT SHORT THREEDSETUPDATA();
MODULE_EXPORT SHORT THREEDSETUPFLOORPLANDATA(SHORT mode, SHORT space, SHORT wall, SHORT opening,
                                             SHORT showAll, SHORT showContents, const PlanFloor* floor);
MODULE_EXPORT SHORT THREEDSETCONTROLDATA(SHORT ignored1, SHORT ignored2, SHORT ignored3, SHORT viewAngle,
                                         SHORT azimuth, SHORT elevation, SHORT distance,
                                         SHORT blackBackground, SHORT renderMode, SHORT north);
MODULE_EXPORT SHORT THREEDDRAW(CDC* dc, const RECT* rect);
MODULE_EXPORT SHORT THREEDOUTLINE(CDC* dc, const RECT* rect);
// The references (one-based) of the facets under the point, at most
// `maximum`, nearest first; their number.
MODULE_EXPORT SHORT THREEDSELECTPOINT(CDC* dc, const POINT* point, SHORT maximum, LONG* references);
MODULE_EXPORT SHORT THREEDCLOSE();
