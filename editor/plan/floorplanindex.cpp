/*
 * Resolves the command and keyword names the plan code uses into vocabulary indexes and stores
 * them in FloorPlanIndexTable. One IndexLoader runs every lookup; it writes the entries on
 * success, and on failure it appends the names to a single error text that is shown once at the
 * end. The vertex lookups V1 to V30 run only while no lookup has failed.
 */
#include "plan/floorplanindex.h"

#include "plan/geometrystate.h"

#include "keyvant/keyvant.h"

// Bound to the shared geometry record's member, so the entries return to 0 when that record is
// made anew.
constinit int16_t (&FloorPlanIndexTable)[FloorPlanIndexCount] = TheGeometryState.FloorPlanIndexTable;

namespace {

// One lookup of the list: the command, the keyword (or none) and the entries
// that receive their indexes (-1 for none).
struct Lookup {
    const char* command;
    const char* keyword;
    int commandEntry;
    int keywordEntry;
};

class IndexLoader {
public:
    void Look(const Lookup& lookup)
    {
        VynInfo info;
        info.commandName = lookup.command;
        info.keywordName = lookup.keyword;
        // A nonzero result is taken as success; only then are the index fields of info read.
        if (GETVYNINFO(&info, 1)) {
            if (lookup.commandEntry >= 0)
                FloorPlanIndexTable[lookup.commandEntry] = info.command;
            if (lookup.keywordEntry >= 0)
                FloorPlanIndexTable[lookup.keywordEntry] = info.keyword;
            return;
        }
        // The first failure opens the text and each later one adds a comma: failing FLOOR:WIDTH,
        // then SPACE:X gives "...for: FLOOR:WIDTH, SPACE:X".
        m_message += ok ? "Error encountered loading VYN Command/Keyword index for: " : ", ";
        m_message += lookup.command;
        if (lookup.keyword) {
            m_message += ":";
            m_message += lookup.keyword;
        }
        ok = false;
    }

    bool ok = true;
    const CString& Message() const { return m_message; }

private:
    CString m_message;
};

} // namespace

int16_t LoadFloorKeywordIndices(CWnd* owner)
{
    IndexLoader loader;
    const Lookup first[] = {
        {"FLOOR", "POLYGON", FloorPlanFloor, FloorPlanFloorPolygon},
        {"FLOOR", "WIDTH", -1, FloorPlanFloorWidth},
        {"FLOOR", "DEPTH", -1, FloorPlanFloorDepth},
        {"FLOOR", "SPACES", -1, FloorPlanFloorSpaces},
        {"SPACE", "POLYGON", FloorPlanSpace, FloorPlanSpacePolygon},
        {"SPACE", "WIDTH", -1, FloorPlanSpaceWidth},
        {"SPACE", "DEPTH", -1, FloorPlanSpaceDepth},
        {"SPACE", "X", -1, FloorPlanSpaceX},
        {"SPACE", "Y", -1, FloorPlanSpaceY},
        {"SPACE", "AZIMUTH", -1, FloorPlanSpaceAzimuth},
        {"SPACE", "LOCATION", -1, FloorPlanSpaceLocation},
        {"SPACE", "ZONE-TYPE", -1, FloorPlanSpaceZoneType},
    };
    for (const Lookup& lookup : first)
        loader.Look(lookup);
    // The vertices only while all went well: the first failure among them
    // ends them.
    for (int v = 1; v <= 30 && loader.ok; ++v) {
        CString vertex;
        vertex.Format("V%d", v);
        // Every vertex rewrites the same POLYGON entry; V1 goes to entry 29 and V30 to entry 58,
        // the last of the 59.
        loader.Look({"POLYGON", vertex, FloorPlanPolygon, FloorPlanPolygonVertex1 + v - 1});
    }
    const Lookup last[] = {
        {"EXTERIOR-WALL", "SURFACE-TYPE", FloorPlanExteriorWall, FloorPlanExteriorWallSurfaceType},
        {"EXTERIOR-WALL", "POLYGON", -1, FloorPlanExteriorWallPolygon},
        {"INTERIOR-WALL", "SURFACE-TYPE", FloorPlanInteriorWall, FloorPlanInteriorWallSurfaceType},
        {"INTERIOR-WALL", "POLYGON", -1, FloorPlanInteriorWallPolygon},
        {"UNDERGROUND-WALL", "SURFACE-TYPE", FloorPlanUndergroundWall, FloorPlanUndergroundWallSurfaceType},
        {"UNDERGROUND-WALL", "POLYGON", -1, FloorPlanUndergroundWallPolygon},
        {"WINDOW", nullptr, FloorPlanWindow, -1},
        {"DOOR", nullptr, FloorPlanDoor, -1},
        {"BUILDING-SHADE", nullptr, FloorPlanBuildingShade, -1},
        {"FIXED-SHADE", nullptr, FloorPlanFixedShade, -1},
        {"CURVE-FIT", nullptr, FloorPlanCurveFit, -1},
    };
    // These run even after a failure, so their failures are named in the message too.
    for (const Lookup& lookup : last)
        loader.Look(lookup);
    if (loader.ok)
        return 1;
    MessageBox(owner ? owner->GetSafeHwnd() : HWND{}, loader.Message(), "Velora Error", MB_OK | MB_ICONSTOP);
    return 0;
}
