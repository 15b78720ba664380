// The vocabulary the suite ships: the indexes other modules hard-code, and
// the command, keyword and symbol names they resolve by name.
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace keyvant::internal;

namespace {

class ShippedVocabulary : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string path = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        ASSERT_EQ(LOADVYNKEYFILE(path.c_str(), "VYNKEYS.DEF", nullptr), 1) << LastLoadError().Text();
        m_vocabulary = LoadedVocabulary();
    }

    static VynInfo Lookup(const char* command, const char* keyword = nullptr, SHORT qualifier = 1)
    {
        VynInfo info;
        info.commandName = command;
        info.keywordName = keyword;
        EXPECT_NE(GETVYNINFO(&info, qualifier), 0)
            << command << " / " << (keyword ? keyword : "-") << " with qualifier " << qualifier;
        return info;
    }

    // The code values of the symbol list a keyword takes its values from.
    std::set<int> CodeValues(const char* command, const char* keyword) const
    {
        std::set<int> values;
        const SymbolType* list = m_vocabulary->FindSymbolType(Lookup(command, keyword).symbolType);
        EXPECT_NE(list, nullptr) << command << " / " << keyword << " has no code list";
        if (list)
            for (const Symbol& symbol : m_vocabulary->SymbolsOf(*list))
                values.insert(symbol.value);
        return values;
    }

    static std::set<int> Range(int from, int to)
    {
        std::set<int> values;
        for (int v = from; v <= to; ++v)
            values.insert(v);
        return values;
    }

    const Vocabulary* m_vocabulary = nullptr;
};

TEST_F(ShippedVocabulary, HardCodedCommandIndexes)
{
    const struct {
        const char* name;
        int index;
        const char* aliasOf; // null: a command with components of its own
    } commands[] = {
        {"TITLE", 1, nullptr},
        {"SITE-PARAMETERS", 2, nullptr},
        {"BUILD-PARAMETERS", 3, nullptr},
        {"RUN-PERIOD", 4, nullptr},
        {"SPACE", 8, nullptr},
        {"EXTERIOR-WALL", 10, nullptr},
        {"ROOF", 11, "EXTERIOR-WALL"},
        {"WINDOW", 12, nullptr},
        {"INTERIOR-WALL", 13, nullptr},
        {"UNDERGROUND-WALL", 14, nullptr},
        {"UNDERGROUND-FLOO", 15, "UNDERGROUND-WALL"},
        {"PARAMETER", 28, nullptr},
        {"DOOR", 33, nullptr},
        {"TROMBE-WALL-NV", 35, "EXTERIOR-WALL"},
        {"TROMBE-WALL-V", 36, "EXTERIOR-WALL"},
        {"FLOOR", 41, nullptr},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        VynInfo info = Lookup(c.name);
        EXPECT_EQ(info.command, c.index);
        const Command& command = m_vocabulary->commands[c.index - 1];
        if (c.aliasOf) {
            EXPECT_EQ(command.instanceLimit, -Lookup(c.aliasOf).command);
            EXPECT_EQ(info.symbolType, Lookup(c.aliasOf).symbolType);
        } else {
            EXPECT_GE(command.instanceLimit, 1);
        }
    }
    // Global keyword 1 belongs to command 1 and is never written nor bound.
    EXPECT_EQ(m_vocabulary->keywords[0].command, 1);
    EXPECT_TRUE(m_vocabulary->keywords[0].Hidden());
}

TEST_F(ShippedVocabulary, EveryComponentTypeIsNamedAndWithinTheCap)
{
    const char* names[] = {
        // The component type catalogue (HEAT-EXCHANGER stands twice there).
        "PARAMETER", "RUN-PERIOD", "DESIGN-DAY", "HOLIDAYS", "SCHEDULE", "WEEK-SCHEDULE", "DAY-SCHEDULE",
        "BUILDING-SHADE", "FIXED-SHADE", "FLOOR", "SPACE", "POLYGON", "EXTERIOR-WALL", "INTERIOR-WALL",
        "UNDERGROUND-WALL", "CONSTRUCTION", "LAYERS", "MATERIAL", "WINDOW", "WINDOW-LAYER", "GLASS-TYPE",
        "GLASS-TYPE-CODE", "DOOR", "LUMINAIRE-TYPE", "LIGHTING-SYSTEM", "LAMP-TYPE", "SYSTEM", "ZONE",
        "CIRCULATION-LOOP", "PUMP", "HEAT-EXCHANGER", "CHILLER", "BOILER", "DW-HEATER", "HEAT-REJECTION",
        "TWR-FREE-COOLING", "ELEC-GENERATOR", "THERMAL-STORAGE", "HEAT-EXCHANGER", "EQUIP-CTRL",
        "LOAD-MANAGEMENT", "GROUND-LOOP-HX", "MATERIALS-COST", "COMPONENT-COST", "WEIGHTING-FACTOR",
        "CURVE-FIT", "UTILITY-RATE", "BLOCK-CHARGE", "RATCHET", "ELEC-METER", "FUEL-METER", "STEAM-METER",
        "CHW-METER", "HOURLY-REPORT", "REPORT-BLOCK",
        // The section commands and TITLE.
        "SITE-PARAMETERS", "BUILD-PARAMETERS", "BASELINE", "MASTER-METERS", "LOADS-REPORT", "SYSTEMS-REPORT",
        "PLANT-REPORT", "ECONOMICS-REPORT", "TITLE"};
    std::set<int> types;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        VynInfo info = Lookup(name);
        EXPECT_GT(info.command, 0);
        EXPECT_GE(info.symbolType, 1);
        EXPECT_LE(info.symbolType, MaxComponentSymbolType);
        types.insert(info.symbolType);
    }
    EXPECT_EQ(types.size(), 63u);
}

TEST_F(ShippedVocabulary, DatabaseBarNamesResolve)
{
    for (const char* name : {"FLOOR",
                             "SPACE",
                             "EXTERIOR-WALL",
                             "ROOF",
                             "INTERIOR-WALL",
                             "UNDERGROUND-WALL",
                             "UNDERGROUND-FLOO",
                             "TROMBE-WALL-NV",
                             "TROMBE-WALL-V",
                             "WINDOW",
                             "DOOR",
                             "SYSTEM",
                             "ZONE",
                             "CIRCULATION-LOOP",
                             "CHILLER",
                             "BOILER",
                             "DW-HEATER",
                             "HEAT-REJECTION",
                             "TWR-FREE-COOLING",
                             "ELEC-GENERATOR",
                             "PUMP",
                             "THERMAL-STORAGE",
                             "HEAT-EXCHANGER",
                             "GROUND-LOOP-HX",
                             "UTILITY-RATE",
                             "STEAM-METER",
                             "CHW-METER"})
        EXPECT_GT(Lookup(name).command, 0) << name;
}

TEST_F(ShippedVocabulary, KeywordsResolvedByName)
{
    const struct {
        const char* command;
        std::vector<const char*> keywords;
    } groups[] = {
        {"FLOOR", {"POLYGON", "WIDTH", "DEPTH", "SPACES"}},
        {"SPACE", {"POLYGON", "WIDTH", "DEPTH", "X", "Y", "AZIMUTH", "LOCATION", "ZONE-TYPE"}},
        {"EXTERIOR-WALL", {"SURFACE-TYPE", "POLYGON", "LOCATION"}},
        {"INTERIOR-WALL", {"SURFACE-TYPE", "POLYGON", "LOCATION"}},
        {"UNDERGROUND-WALL", {"SURFACE-TYPE", "POLYGON", "LOCATION"}},
        {"WINDOW", {"OVERHANG-D", "LEFT-FIN-D", "RIGHT-FIN-D"}},
        {"DOOR", {"OVERHANG-D", "LEFT-FIN-D", "RIGHT-FIN-D"}},
        {"BUILD-PARAMETERS", {"AZIMUTH"}},
        {"CIRCULATION-LOOP", {"TYPE", "SUBTYPE", "PRIMARY-LOOP", "LOOP-PUMP"}},
        {"CHILLER", {"TYPE"}},
        {"BOILER", {"TYPE"}},
        {"DW-HEATER", {"TYPE"}},
        {"HEAT-REJECTION", {"TYPE"}},
        {"TWR-FREE-COOLING", {"TYPE"}},
        {"ELEC-GENERATOR", {"TYPE"}},
        {"THERMAL-STORAGE", {"TYPE"}},
        {"GROUND-LOOP-HX", {"TYPE"}},
        {"STEAM-METER", {"CIRCULATION-LOOP"}},
        {"CHW-METER", {"CIRCULATION-LOOP"}},
        {"HOURLY-REPORT", {"REPORT-BLOCK", "REPORT-SCHEDULE", "OPTION"}},
        {"REPORT-BLOCK", {"VARIABLE-TYPE", "VARIABLE-LIST"}},
        {"RUN-PERIOD", {"BEGIN-MONTH", "BEGIN-DAY", "BEGIN-YEAR", "END-MONTH", "END-DAY", "END-YEAR"}},
        {"HOLIDAYS", {"MONTHS", "DAYS"}},
        {"SCHEDULE", {"TYPE", "GROUP", "WEEK-SCHEDULES", "MONTH", "DAY"}},
        {"WEEK-SCHEDULE", {"TYPE", "DAY-SCHEDULES"}},
        {"DAY-SCHEDULE", {"TYPE", "VALUES"}},
        {"GLASS-TYPE-CODE", {"NLAYER", "TSOL", "TVIS", "ABS-1", "ABS-2", "ABS-3", "ABS-4", "ABS-5"}},
        {"PARAMETER", {"NAME", "TYPE", "VALUE"}},
    };
    for (const auto& group : groups)
        for (const char* keyword : group.keywords) {
            VynInfo info = Lookup(group.command, keyword);
            EXPECT_GT(info.command, 0);
            EXPECT_TRUE(info.keyword >= 0 && info.keyword != VYN_UNKNOWN_INDEX &&
                        info.keyword != VYN_NOT_IMPLEMENTED_INDEX)
                << group.command << " / " << keyword;
        }
    EXPECT_EQ(Lookup("PARAMETER", "TYPE").keyword, 20010);
    EXPECT_EQ(Lookup("PARAMETER", "VALUE").keyword, 20011);
    EXPECT_TRUE(IsListType(Lookup("HOLIDAYS", "MONTHS").dataType));
    EXPECT_TRUE(IsListType(Lookup("HOLIDAYS", "DAYS").dataType));
}

TEST_F(ShippedVocabulary, GeometryKeywordsHaveTheirShape)
{
    // POLYGON holds exactly V1..V30, each an (x, y) pair of numbers.
    VynInfo polygon = Lookup("POLYGON");
    ASSERT_EQ(KVTGETNUMKEYWORDS(polygon.command - 1, 1), 30);
    LONG first = KVTGETFIRSTKEYWORDIDX(polygon.command - 1, 1);
    for (int v = 1; v <= 30; ++v) {
        std::string name = "V" + std::to_string(v);
        VynInfo vertex = Lookup("POLYGON", name.c_str());
        EXPECT_EQ(vertex.keyword, first + v - 1) << name;
        EXPECT_EQ(vertex.elements, 2) << name;
        EXPECT_TRUE(IsNumberType(vertex.dataType)) << name;
    }
    // A space along the floor edge from vertex A has LOCATION value A + 11.
    std::set<int> spaceLocations = CodeValues("SPACE", "LOCATION");
    for (int value = 11; value <= 40; ++value)
        EXPECT_EQ(spaceLocations.count(value), 1u) << value;
    for (const char* wall : {"EXTERIOR-WALL", "INTERIOR-WALL", "UNDERGROUND-WALL"}) {
        std::set<int> locations = CodeValues(wall, "LOCATION");
        EXPECT_EQ(locations.count(1) + locations.count(2), 2u) << wall;
        std::set<int> surfaces = CodeValues(wall, "SURFACE-TYPE");
        EXPECT_EQ(surfaces.count(1) + surfaces.count(2) + surfaces.count(3), 3u) << wall;
    }
    EXPECT_EQ(CodeValues("SPACE", "ZONE-TYPE"), Range(1, 3));
    // The glass graph reads ten angles of each optical property.
    for (const char* property : {"TSOL", "TVIS", "ABS-1", "ABS-2", "ABS-3", "ABS-4", "ABS-5"})
        EXPECT_GE(Lookup("GLASS-TYPE-CODE", property).elements, 10) << property;
}

TEST_F(ShippedVocabulary, TypeValuesOfPlantAndSchedules)
{
    const struct {
        const char* command;
        int types;
    } lists[] = {
        {"CIRCULATION-LOOP", 9}, {"CHILLER", 9},          {"BOILER", 6},         {"DW-HEATER", 5},
        {"HEAT-REJECTION", 3},   {"TWR-FREE-COOLING", 3}, {"ELEC-GENERATOR", 4}, {"THERMAL-STORAGE", 8},
        {"SCHEDULE", 12},        {"WEEK-SCHEDULE", 12},   {"DAY-SCHEDULE", 12},
    };
    for (const auto& list : lists)
        EXPECT_EQ(CodeValues(list.command, "TYPE"), Range(1, list.types)) << list.command;
    EXPECT_EQ(CodeValues("CIRCULATION-LOOP", "SUBTYPE"), Range(1, 2));
    EXPECT_EQ(
        m_vocabulary
            ->symbols[GETVYNSYMBOLINDEX(Lookup("CIRCULATION-LOOP", "SUBTYPE").symbolType, "PRIMARY") - 1]
            .value,
        1);
    EXPECT_EQ(CodeValues("SCHEDULE", "GROUP"), Range(1, 5));

    // Schedules choose their keyword set by TYPE; a week schedule's set count
    // bounds its TYPE values.
    EXPECT_EQ(GETVYNNUMKEYWORDSETS(Lookup("SCHEDULE").command), 12);
    EXPECT_EQ(GETVYNNUMKEYWORDSETS(Lookup("WEEK-SCHEDULE").command), 12);
    EXPECT_EQ(Lookup("WEEK-SCHEDULE", "DAY-SCHEDULES").elements, 10);
    SHORT daySchedule = Lookup("DAY-SCHEDULE").command;
    ASSERT_EQ(GETVYNNUMKEYWORDSETS(daySchedule), 12);
    for (SHORT type = 1; type <= 12; ++type) {
        SCOPED_TRACE(type);
        std::vector<const char*> keywords = {"TYPE", "VALUES", "SCALE", "BIAS"};
        if (type >= 11)
            keywords = {"TYPE",      "OUTSIDE-HI",  "OUTSIDE-LO",  "SUPPLY-HI",  "SUPPLY-LO",
                        "DAY-HOURS", "OUTSIDE-HI2", "OUTSIDE-LO2", "SUPPLY-HI2", "SUPPLY-LO2"};
        LONG first =
            KVTGETFIRSTKEYWORDIDX(daySchedule - 1, 1) + (type - 1) * KVTGETNUMKEYWORDS(daySchedule - 1, 0);
        for (std::size_t position = 0; position < keywords.size(); ++position)
            EXPECT_EQ(Lookup("DAY-SCHEDULE", keywords[position], type).keyword,
                      first + static_cast<LONG>(position))
                << keywords[position];
        if (type <= 10) {
            EXPECT_EQ(Lookup("DAY-SCHEDULE", "VALUES", type).elements, 24);
        }
    }
}

TEST_F(ShippedVocabulary, ParentTypesFollowTheBuildingTree)
{
    const struct {
        const char* child;
        const char* parent;
    } pairs[] = {
        {"SPACE", "FLOOR"},         {"EXTERIOR-WALL", "SPACE"},
        {"INTERIOR-WALL", "SPACE"}, {"UNDERGROUND-WALL", "SPACE"},
        {"ROOF", "SPACE"},          {"WINDOW", "EXTERIOR-WALL"},
        {"DOOR", "EXTERIOR-WALL"},  {"ZONE", "SYSTEM"},
    };
    for (const auto& pair : pairs)
        EXPECT_EQ(Lookup(pair.child, "PARENT").symbolType, Lookup(pair.parent).symbolType) << pair.child;
    EXPECT_EQ(Lookup("WINDOW", "GRAND-PARENT").symbolType, Lookup("SPACE").symbolType);
    EXPECT_EQ(Lookup("FLOOR", "PARENT").symbolType, 0);
    EXPECT_EQ(Lookup("SCHEDULE", "PARENT").symbolType, 0);
}

TEST_F(ShippedVocabulary, HourlySubjectsAreComponentTypesOrFixedLists)
{
    const std::vector<HourlySubject>& subjects = m_vocabulary->hourlySubjects;
    ASSERT_FALSE(subjects.empty());
    for (const HourlySubject& subject : subjects) {
        EXPECT_GT(subject.seriesCount, 0);
        if (subject.symbolType >= FirstListSymbolType) {
            EXPECT_NE(m_vocabulary->FindSymbolType(subject.symbolType), nullptr) << subject.symbolType;
        }
    }
    // The report block's subject keyword takes the fixed subjects' list.
    EXPECT_EQ(Lookup("REPORT-BLOCK", "VARIABLE-TYPE").symbolType, subjects[0].symbolType);
}

} // namespace
