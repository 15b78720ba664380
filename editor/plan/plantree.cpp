#include "plan/plantree.h"

#include "plan/floorplanindex.h"
#include "plan/geometrystate.h"
#include "plan/planpointpool.h"

#include "classlib.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

constinit PlanFloor*& CurrentPlanFloor = TheGeometryState.CurrentPlanFloor;
constinit int16_t& PlanSpaceTotal = TheGeometryState.PlanSpaceTotal;
constinit int16_t& PlanWallTotal = TheGeometryState.PlanWallTotal;
constinit int16_t& PlanOpeningTotal = TheGeometryState.PlanOpeningTotal;
constinit int32_t (&PlanExtents)[PlanExtentCount] = TheGeometryState.PlanExtents;

namespace {

constexpr int32_t DefaultExtents[PlanExtentCount] = {100, 200, 100, 200};

void SetDefaultExtents()
{
    std::memcpy(PlanExtents, DefaultExtents, sizeof PlanExtents);
}

LONG Entry(int index)
{
    return FloorPlanIndexTable[index];
}

void ReportAllocationFailure(const char* array, const char* method)
{
    AfxMessageBox(CString("Failed to allocate ") + array + " in " + method + "().", MB_OK);
}

// An array of n value-initialised records, null when the heap refuses.
template <typename Record> Record* AllocateRecords(int n)
{
    return new (std::nothrow) Record[n]();
}

int32_t BlockVertexCount(const void* block)
{
    int32_t count = 0;
    std::memcpy(&count, block, sizeof count);
    return count;
}

// Vertex i of a geometry block: x, y, z.
void BlockVertex(const void* block, int32_t i, float (&xyz)[3])
{
    std::memcpy(xyz, static_cast<const std::byte*>(block) + 4 + 12 * static_cast<size_t>(i), sizeof xyz);
}

const void* UsableBlock(int16_t kind, LONG reference)
{
    const void* block = TESSARO_GETGEOMETRYBYREFIDX(kind, reference - 1, 0);
    return block && BlockVertexCount(block) >= 2 ? block : nullptr;
}

// The outline of a floor or space: every vertex, when the pool gives room.
void LoadOutline(int16_t kind, LONG reference, SHORT& count, PlanPoint*& points)
{
    count = 0;
    points = nullptr;
    const void* block = UsableBlock(kind, reference);
    if (!block)
        return;
    const int32_t vertices = BlockVertexCount(block);
    // More than a pool block holds is refused by the pool itself.
    PlanPoint* room = Get2DGeometryPtr(static_cast<int16_t>(std::min<int32_t>(vertices, 501)));
    if (!room)
        return;
    CopyPlanPoints(block, room);
    count = static_cast<SHORT>(vertices);
    points = room;
}

// The plan line of a wall or opening from its block, when usable.
void LoadPlanLine(const void* block, SHORT& count, PlanPoint*& points)
{
    count = 0;
    points = nullptr;
    if (!block)
        return;
    PlanPoint* room = Get2DGeometryPtr(2);
    if (!room)
        return;
    PickPlanLine(block, room);
    count = 2;
    points = room;
}

// The value of a symbol keyword of the component, -1 when unreadable.
LONG SymbolValue(LONG command, LONG keyword, LONG reference)
{
    LONG symbol = 0;
    if (!VYNRETRIEVEDATA(command, keyword, &symbol, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2))
        return -1;
    return VYNSYMBOLINDEXTOVALUE(symbol);
}

// The windows (kind 12) or doors (kind 13) of the wall.
void LoadOpenings(PlanWall& wall, int commandEntry, int16_t kind, const char* array, const char* method,
                  SHORT& count, PlanOpening*& openings)
{
    const LONG list[2] = {1, Entry(commandEntry)};
    count = 0;
    openings = nullptr;
    const SHORT children = GETNUMVYNCHILDRENINLIST(wall.reference, list);
    if (children <= 0)
        return;
    openings = AllocateRecords<PlanOpening>(children);
    if (!openings) {
        ReportAllocationFailure(array, method);
        return;
    }
    for (SHORT n = 0; n < children; ++n) {
        const CVYNTreeNode* node = GETNTHVYNCHILDINLIST(wall.reference, n, list, nullptr);
        if (!node)
            continue;
        PlanOpening& opening = openings[count];
        opening.reference = node->m_Reference;
        opening.command = list[1];
        LoadPlanLine(UsableBlock(kind, opening.reference), opening.pointCount, opening.points);
        ++count;
    }
    PlanOpeningTotal = static_cast<int16_t>(PlanOpeningTotal + count);
}

// The walls of a kept space; false when their array could not be had.
bool LoadWalls(PlanSpace& space)
{
    const LONG list[4] = {3, Entry(FloorPlanExteriorWall), Entry(FloorPlanInteriorWall),
                          Entry(FloorPlanUndergroundWall)};
    static constexpr int SurfaceTypeEntries[3] = {FloorPlanExteriorWallSurfaceType,
                                                  FloorPlanInteriorWallSurfaceType,
                                                  FloorPlanUndergroundWallSurfaceType};
    const SHORT children = GETNUMVYNCHILDRENINLIST(space.reference, list);
    if (children <= 0)
        return true;
    space.walls = AllocateRecords<PlanWall>(children);
    if (!space.walls) {
        ReportAllocationFailure("PlanWalls", "CBldgScrn::LoadVYNPlanData");
        return false;
    }
    for (SHORT n = 0; n < children; ++n) {
        LONG position = 0;
        const CVYNTreeNode* node = GETNTHVYNCHILDINLIST(space.reference, n, list, &position);
        if (!node || position < 0 || position > 2)
            continue;
        PlanWall& wall = space.walls[space.wallCount];
        wall.reference = node->m_Reference;
        wall.command = list[position + 1];
        wall.kind = position;
        wall.surfaceType = SymbolValue(wall.command, Entry(SurfaceTypeEntries[position]), wall.reference);
        // Roofs, ceilings and floors (surface types 1 and 2) have no plan line.
        const void* block = static_cast<uint32_t>(wall.surfaceType) > 2
                                ? UsableBlock(PlanGeometryKind(wall.command), wall.reference)
                                : nullptr;
        LoadPlanLine(block, wall.pointCount, wall.points);
        if (wall.kind <= 1)
            LoadVYNWindows(wall);
        if (wall.kind == 0)
            LoadVYNDoors(wall);
        ++space.wallCount;
        PlanWallTotal = static_cast<int16_t>(PlanWallTotal + 1);
    }
    return true;
}

bool ZoneTypeShown(LONG value, const PlanZoneFilter& filter)
{
    return value >= 1 && value <= 3 && filter.zoneType[value - 1];
}

int32_t ToExtent(float coordinate)
{
    if (std::isnan(coordinate))
        return 0;
    if (coordinate >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (coordinate <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(coordinate);
}

} // namespace

int16_t PlanGeometryKind(int32_t command)
{
    struct Kind {
        int entry;
        int16_t kind;
    };
    static constexpr Kind kinds[] = {
        {FloorPlanFloor, 0},        {FloorPlanSpace, 1},           {FloorPlanExteriorWall, 4},
        {FloorPlanInteriorWall, 5}, {FloorPlanUndergroundWall, 6}, {FloorPlanWindow, 12},
        {FloorPlanDoor, 13},
    };
    for (const Kind& k : kinds)
        if (command == static_cast<int32_t>(FloorPlanIndexTable[k.entry]))
            return k.kind;
    return 18;
}

void LoadPlanTree(int32_t floorReference, const PlanZoneFilter& filter)
{
    ReleaseLoadedPlan();
    if (!GETVYNVALID())
        return;
    // A model without a FLOOR has no plan: the view shows its empty plan
    // area, and no click finds anything.
    const LONG reference = floorReference > 0 ? floorReference : GETACTIVEVYNREFERENCE(Entry(FloorPlanFloor));
    if (reference <= 0)
        return;
    auto* floor = new (std::nothrow) PlanFloor();
    if (!floor) {
        ReportAllocationFailure("PlanFloor", "CBldgScrn::LoadVYNPlanData");
        return;
    }
    CurrentPlanFloor = floor;
    ++TheGeometryState.PlanTreeLoads;
    floor->command = Entry(FloorPlanFloor);
    floor->reference = reference;
    LoadOutline(0, floor->reference, floor->pointCount, floor->points);

    const LONG list[2] = {1, Entry(FloorPlanSpace)};
    const SHORT children = GETNUMVYNCHILDRENINLIST(floor->reference, list);
    if (children > 0) {
        floor->spaces = AllocateRecords<PlanSpace>(children);
        if (!floor->spaces) {
            ReportAllocationFailure("PlanSpaces", "CBldgScrn::LoadVYNPlanData");
            return;
        }
    }
    for (SHORT n = 0; n < children; ++n) {
        const CVYNTreeNode* node = GETNTHVYNCHILDINLIST(floor->reference, n, list, nullptr);
        if (!node)
            continue;
        const LONG zoneType = SymbolValue(list[1], Entry(FloorPlanSpaceZoneType), node->m_Reference);
        if (!ZoneTypeShown(zoneType, filter))
            continue;
        // Counted before its walls load, so that a stop leaves every count
        // equal to what its array holds.
        PlanSpace& space = floor->spaces[floor->spaceCount++];
        PlanSpaceTotal = static_cast<int16_t>(PlanSpaceTotal + 1);
        space.reference = node->m_Reference;
        space.command = list[1];
        space.zoneType = zoneType - 1;
        LoadOutline(1, space.reference, space.pointCount, space.points);
        if (!LoadWalls(space))
            return;
    }
    ComputePlanExtents();
}

void LoadVYNWindows(PlanWall& wall)
{
    LoadOpenings(wall, FloorPlanWindow, 12, "PlanWindows", "CBldgScrn::LoadVYNWindows", wall.windowCount,
                 wall.windows);
}

void LoadVYNDoors(PlanWall& wall)
{
    LoadOpenings(wall, FloorPlanDoor, 13, "PlanDoors", "CBldgScrn::LoadVYNDoors", wall.doorCount, wall.doors);
}

void ReleasePlanTree()
{
    if (PlanFloor* floor = CurrentPlanFloor) {
        for (SHORT s = 0; s < floor->spaceCount; ++s) {
            PlanSpace& space = floor->spaces[s];
            for (SHORT w = 0; w < space.wallCount; ++w) {
                delete[] space.walls[w].windows;
                delete[] space.walls[w].doors;
            }
            delete[] space.walls;
        }
        delete[] floor->spaces;
        delete floor;
    }
    CurrentPlanFloor = nullptr;
    PlanSpaceTotal = 0;
    PlanWallTotal = 0;
    PlanOpeningTotal = 0;
    SetDefaultExtents();
}

uint64_t PlanTreeNumber()
{
    return CurrentPlanFloor ? TheGeometryState.PlanTreeLoads : 0;
}

void ReleaseLoadedPlan()
{
    if (!CurrentPlanFloor)
        return;
    ReleasePlanTree();
    ThePlanPointPool().Rewind();
}

void PickPlanLine(const void* geometryBlock, PlanPoint* two)
{
    const int32_t count = BlockVertexCount(geometryBlock);
    float first[3] = {}, second[3] = {};
    if (count >= 2) {
        BlockVertex(geometryBlock, 0, first);
        BlockVertex(geometryBlock, 1, second);
    }
    float low1 = 999999.0f, low2 = 999999.0f;
    for (int32_t i = 0; i < count; ++i) {
        float vertex[3];
        BlockVertex(geometryBlock, i, vertex);
        if (vertex[2] < low1) {
            std::memcpy(second, first, sizeof second);
            low2 = low1;
            std::memcpy(first, vertex, sizeof first);
            low1 = vertex[2];
        } else if (vertex[2] < low2) {
            std::memcpy(second, vertex, sizeof second);
            low2 = vertex[2];
        }
    }
    two[0] = {first[0], first[1]};
    two[1] = {second[0], second[1]};
}

void CopyPlanPoints(const void* geometryBlock, PlanPoint* points)
{
    const int32_t count = BlockVertexCount(geometryBlock);
    for (int32_t i = 0; i < count; ++i) {
        float vertex[3];
        BlockVertex(geometryBlock, i, vertex);
        points[i] = {vertex[0], vertex[1]};
    }
}

void ComputePlanExtents()
{
    bool seeded = false;
    auto extend = [&](SHORT count, const PlanPoint* points) {
        for (SHORT i = 0; i < count && points; ++i) {
            if (!seeded) {
                PlanExtents[PlanMinX] = PlanExtents[PlanMaxX] = ToExtent(points[i].x);
                PlanExtents[PlanMinY] = PlanExtents[PlanMaxY] = ToExtent(points[i].y);
                seeded = true;
            } else {
                ExtendPlanExtents(points[i]);
            }
        }
    };
    if (const PlanFloor* floor = CurrentPlanFloor) {
        extend(floor->pointCount, floor->points);
        for (SHORT s = 0; s < floor->spaceCount; ++s) {
            const PlanSpace& space = floor->spaces[s];
            extend(space.pointCount, space.points);
            for (SHORT w = 0; w < space.wallCount; ++w) {
                const PlanWall& wall = space.walls[w];
                extend(wall.pointCount, wall.points);
                for (SHORT o = 0; o < wall.windowCount; ++o)
                    extend(wall.windows[o].pointCount, wall.windows[o].points);
                for (SHORT o = 0; o < wall.doorCount; ++o)
                    extend(wall.doors[o].pointCount, wall.doors[o].points);
            }
        }
    }
    if (!seeded)
        SetDefaultExtents();
}

void ExtendPlanExtents(const PlanPoint& point)
{
    const int32_t x = ToExtent(point.x), y = ToExtent(point.y);
    if (x < PlanExtents[PlanMinX])
        PlanExtents[PlanMinX] = x;
    if (x > PlanExtents[PlanMaxX])
        PlanExtents[PlanMaxX] = x;
    if (y < PlanExtents[PlanMinY])
        PlanExtents[PlanMinY] = y;
    if (y > PlanExtents[PlanMaxY])
        PlanExtents[PlanMaxY] = y;
}

namespace {

// The first record of the loaded tree matching the predicate, searching the
// spaces, then each space's walls, then each wall's openings (windows or
// doors); positions -1 where not found.
template <typename Match> void FindInTree(Match match, int16_t& space, int16_t& wall, int16_t& opening)
{
    space = wall = opening = -1;
    const PlanFloor* floor = CurrentPlanFloor;
    if (!floor)
        return;
    for (SHORT s = 0; s < floor->spaceCount; ++s) {
        const PlanSpace& sp = floor->spaces[s];
        for (SHORT w = 0; w < sp.wallCount; ++w) {
            const PlanWall& wl = sp.walls[w];
            int16_t found = -1;
            if (match(sp, wl, found)) {
                space = s;
                wall = w;
                opening = found;
                return;
            }
        }
    }
}

} // namespace

int16_t FindActiveSpace(int32_t command)
{
    const LONG reference = GETACTIVEVYNREFERENCE(command);
    const PlanFloor* floor = CurrentPlanFloor;
    if (!floor || reference <= 0)
        return -1;
    for (SHORT s = 0; s < floor->spaceCount; ++s)
        if (floor->spaces[s].reference == reference)
            return s;
    return -1;
}

void FindActiveWall(int32_t command, int16_t& space, int16_t& wall)
{
    const LONG reference = GETACTIVEVYNREFERENCE(command);
    int16_t opening = -1;
    FindInTree([&](const PlanSpace&, const PlanWall& w,
                   int16_t&) { return reference > 0 && w.reference == reference && w.command == command; },
               space, wall, opening);
}

namespace {

void FindActiveOpening(int32_t command, bool doors, int16_t& space, int16_t& wall, int16_t& opening)
{
    const LONG reference = GETACTIVEVYNREFERENCE(command);
    FindInTree(
        [&](const PlanSpace&, const PlanWall& w, int16_t& found) {
            const SHORT count = doors ? w.doorCount : w.windowCount;
            const PlanOpening* openings = doors ? w.doors : w.windows;
            for (SHORT o = 0; reference > 0 && o < count; ++o)
                if (openings[o].reference == reference) {
                    found = o;
                    return true;
                }
            return false;
        },
        space, wall, opening);
}

} // namespace

void FindActiveWindow(int32_t command, int16_t& space, int16_t& wall, int16_t& window)
{
    FindActiveOpening(command, false, space, wall, window);
}

void FindActiveDoor(int32_t command, int16_t& space, int16_t& wall, int16_t& door)
{
    FindActiveOpening(command, true, space, wall, door);
}
