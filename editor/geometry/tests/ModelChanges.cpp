// The model's change count on the plan fixture: every road by which the
// editor changes the building's geometry moves it (the polygon editor's
// vertex edits and stored outline, a coordinate or azimuth typed into a
// screen, a component created or deleted, an edit rolled back), and what the
// views only read leaves it where it was.
#include "PolygonHost.h"

#include "qenvyn/records.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

// A value typed into a screen's edit: its text as the edit stores it, and
// the component's geometry worked out again as the commit does.
bool Typed(const char* command, const char* keyword, const char* name, const char* text)
{
    const LONG c = VynCommandIndex(command);
    const LONG reference = ComponentNamed(command, name);
    std::string value = text;
    const auto length = static_cast<LONG>(value.size());
    const SHORT stored =
        VYNSETDATA(c, VynKeywordIndex(command, keyword), value.data(), reference, 0, 0, 1, -1, 0, 5, 0, 0,
                   static_cast<SHORT>(length >> 16), static_cast<SHORT>(length & 0xFFFF), 0, 0, 0, 1, 1);
    return stored == 5 && VYNRECALCGEOMETRYOBJECT(c, reference) == 0;
}

float Number(const char* command, const char* keyword, const char* name)
{
    float value = 0;
    VYNRETRIEVEDATA(VynCommandIndex(command), VynKeywordIndex(command, keyword), &value,
                    ComponentNamed(command, name), 0, -1, 0, -1, -1, -1, -1, 0, 2);
    return value;
}

// What the 3-D view and the plan read of the model on their way.
bool ReadAsTheViewsDo()
{
    for (SHORT kind = 0; kind < 18; ++kind)
        for (SHORT i = 0, n = TESSARO_GETNUMOBJECTS(kind); i < n; ++i) {
            LONG reference = 0;
            TESSARO_GETGEOMETRY(kind, i, &reference);
            TESSARO_GETGEOMETRYBYREFIDX(kind, reference - 1, 0);
        }
    return Number("SPACE", "HEIGHT", "Office") > 0 &&
           SETACTIVEVYNREFERENCE(ComponentNamed("SPACE", "Store"), 0, 1) == 1;
}

} // namespace

class ModelChanges : public PolygonHost {
protected:
    static std::uint64_t Count() { return tessaro::internal::TessaroModelChanges(); }
    static SHORT VertexChange(int16_t index, int16_t operation, float x, float y)
    {
        return VYNINSERTADDORREMOVEPOLYGONVERTEX(FloorPlanIndexTable[FloorPlanPolygon],
                                                 FloorPlanIndexTable[FloorPlanPolygonVertex1 + index],
                                                 operation, 0, x, y);
    }
};

TEST_F(ModelChanges, EveryRoadThatChangesGeometryMovesTheCountAndReadsDoNot)
{
    ASSERT_GT(Activate("Void plan"), 0);
    struct Road {
        const char* name;
        std::function<bool()> before; // what leads up to the change, counted or not
        std::function<bool()> change;
        bool moves;
    };
    const Road roads[] = {
        {"the views' reads", [] { return true; }, ReadAsTheViewsDo, false},
        {"a vertex moved in the polygon editor", [] { return true; },
         [] { return VertexChange(1, 1, 31, 0) == 0; }, true},
        {"a vertex inserted in the polygon editor", [] { return true; },
         [] { return VertexChange(1, 0, 27, -1) == 0; }, true},
        {"a vertex removed in the polygon editor", [] { return true; },
         [] { return VertexChange(1, 2, qenvyn::ValueRequired, qenvyn::ValueRequired) == 0; }, true},
        {"the polygon editor's outline stored", [] { return true; },
         [] {
             CPolyRecord record = Stored(ComponentNamed("POLYGON", "Void plan"));
             ShiftPolygon(1, 1, record);
             return SavePolygon(record) != 0;
         },
         true},
        {"a floor's X typed", [] { return true; }, [] { return Typed("FLOOR", "X", "Ground floor", "12"); },
         true},
        {"a space's Y typed", [] { return true; }, [] { return Typed("SPACE", "Y", "Store", "3"); }, true},
        {"a space's AZIMUTH typed", [] { return true; },
         [] { return Typed("SPACE", "AZIMUTH", "Void", "30"); }, true},
        {"a space created", [] { return true; },
         [] {
             return VYNCREATEOBJECT(VynCommandIndex("SPACE"), ComponentNamed("FLOOR", "Ground floor"),
                                    "Annex") > 0;
         },
         true},
        {"a space deleted", [] { return true; },
         [] { return DELETEVYNCOMPONENT(VynCommandIndex("SPACE"), ComponentNamed("SPACE", "Void")) == 0; },
         true},
        {"an edit rolled back",
         [] {
             TESSARORESETMODSTRUCT();
             return Typed("SPACE", "HEIGHT", "Office", "4.5");
         },
         [] {
             TESSAROINSTALLVALUES(0);
             return Number("SPACE", "HEIGHT", "Office") != 4.5f;
         },
         true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(road.before());
        const std::uint64_t before = Count();
        ASSERT_TRUE(road.change());
        EXPECT_EQ(Count() != before, road.moves);
    }
}
