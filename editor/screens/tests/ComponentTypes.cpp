// The component-type catalogue resolved against the shipped vocabulary:
// every row names the command it should, the maps between command and type,
// the parents, and a failed load retried on the next lookup.
#include "screens/componenttypes.h"

#include "harness/drives.h"
#include "keyvant/keyvant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ASSERT_TRUE leaves only this function on failure; the file comes from the harness image
// directory.
void LoadShippedVocabulary()
{
    std::string vocabulary = harness::ImageDirectory() + "/VELORA/QENZ/VYNKEYS.DEF";
    ASSERT_TRUE(LOADVYNKEYFILE(vocabulary.c_str(), "VYNKEYS.DEF", nullptr));
}

std::string CommandName(int16_t index)
{
    // Catalogue indices are 1-based while the name call takes a 0-based index; index 0 or below,
    // or a null name, yields an empty string, which no expected name matches.
    LPCSTR name = index > 0 ? KVTGETCOMMANDNAME(static_cast<SHORT>(index - 1), 1) : nullptr;
    return name ? name : "";
}

class ComponentTypes : public ::testing::Test {
protected:
    // Loaded once for the suite, so each of its tests sees the vocabulary.
    static void SetUpTestSuite() { LoadShippedVocabulary(); }
};

} // namespace

TEST_F(ComponentTypes, EveryRowResolvesToTheCommandItNames)
{
    // clang-format off
    const char* const expected[ComponentTypeCount] = {
        "PARAMETER", "RUN-PERIOD", "DESIGN-DAY", "HOLIDAYS", "SCHEDULE",
        "WEEK-SCHEDULE", "DAY-SCHEDULE", "BUILDING-SHADE", "FIXED-SHADE", "FLOOR",
        "SPACE", "POLYGON", "EXTERIOR-WALL", "INTERIOR-WALL", "UNDERGROUND-WALL",
        "CONSTRUCTION", "LAYERS", "MATERIAL", "WINDOW", "WINDOW-LAYER",
        "GLASS-TYPE", "GLASS-TYPE-CODE", "DOOR", "LUMINAIRE-TYPE", "LIGHTING-SYSTEM",
        "LAMP-TYPE", "SYSTEM", "ZONE", "CIRCULATION-LOOP", "PUMP",
        "HEAT-EXCHANGER", "CHILLER", "BOILER", "DW-HEATER", "HEAT-REJECTION",
        "TWR-FREE-COOLING", "ELEC-GENERATOR", "THERMAL-STORAGE", "HEAT-EXCHANGER", "EQUIP-CTRL",
        "LOAD-MANAGEMENT", "GROUND-LOOP-HX", "MATERIALS-COST", "COMPONENT-COST", "WEIGHTING-FACTOR",
        "CURVE-FIT", "UTILITY-RATE", "BLOCK-CHARGE", "RATCHET", "ELEC-METER",
        "FUEL-METER", "STEAM-METER", "CHW-METER", "HOURLY-REPORT", "REPORT-BLOCK"};
    // clang-format on
    const char* const sections[SectionCommandCount] = {
        "SITE-PARAMETERS", "BUILD-PARAMETERS", "BASELINE",     "MASTER-METERS",
        "LOADS-REPORT",    "SYSTEMS-REPORT",   "PLANT-REPORT", "ECONOMICS-REPORT"};

    // The result 1 and the loaded flag are checked before any row is compared.
    ASSERT_EQ(LoadComponentTypeTable(), 1);
    EXPECT_EQ(ComponentTypeTableLoaded, 1);
    for (int16_t type = 0; type < ComponentTypeCount; ++type)
        EXPECT_EQ(CommandName(ComponentTypeCommandIndex[type]), expected[type]) << "type " << type;
    for (int section = 0; section < SectionCommandCount; ++section)
        EXPECT_EQ(CommandName(SectionCommandIndex[section]), sections[section]) << "section " << section;
    EXPECT_EQ(CommandName(TitleCommandIndex), "TITLE");
}

TEST_F(ComponentTypes, ACommandMapsToTheFirstTypeOfItsIndexAndOutsideTheCatalogueToNone)
{
    ASSERT_EQ(LoadComponentTypeTable(), 1);
    for (int16_t type = 0; type < ComponentTypeCount; ++type) {
        // Rows 30 and 38 both name HEAT-EXCHANGER, so the command of row 38 maps back to the first
        // of them, 30.
        int16_t expected = type == 38 ? 30 : type; // HEAT-EXCHANGER stands twice
        EXPECT_EQ(CommandComponentType(ComponentTypeCommandIndex[type]), expected) << "type " << type;
    }
    EXPECT_EQ(ComponentTypeCommandIndex[38], ComponentTypeCommandIndex[30]);
    EXPECT_EQ(CommandComponentType(TitleCommandIndex), -1);
    for (int16_t section : SectionCommandIndex)
        EXPECT_EQ(CommandComponentType(section), -1) << CommandName(section);
    EXPECT_EQ(CommandComponentType(0), -1);
    // 0x10000 plus the FLOOR index would equal that index if cut to 16 bits; expecting -1 shows
    // that the comparison keeps all 32 bits.
    EXPECT_EQ(CommandComponentType(0x10000 + ComponentTypeCommandIndex[9]), -1) << "compared as 32 bits";
}

TEST_F(ComponentTypes, ParentsAndTheirNames)
{
    struct Case {
        int16_t type;
        int16_t first, second;
        const char* name;
    };
    // By the catalogue's rows: 9 FLOOR, 10 SPACE, 12 to 14 the three walls, 18 WINDOW with two
    // parents, 22 DOOR, 26 SYSTEM, 27 ZONE; 0 and 54 are the first and last rows.
    const Case cases[] = {
        {9, -1, -1, ""},       {10, 9, -1, "Floor"}, {12, 10, -1, "Space"}, {13, 10, -1, "Space"},
        {14, 10, -1, "Space"}, {18, 12, 13, "Wall"}, {22, 12, -1, "Wall"},  {27, 26, -1, "System"},
        {0, -1, -1, ""},       {54, -1, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComponentTypeParent(c.type, 0), c.first) << "type " << c.type;
        EXPECT_EQ(ComponentTypeParent(c.type, 1), c.second) << "type " << c.type;
        EXPECT_STREQ(ComponentTypeParentName(c.type), c.name) << "type " << c.type;
    }
    // Every type but those above has no parent.
    int withParents = 0;
    for (int16_t type = 0; type < ComponentTypeCount; ++type)
        withParents += ComponentTypeParent(type, 0) >= 0;
    // Types 10, 12, 13, 14, 18, 22 and 27 from the cases above make the seven.
    EXPECT_EQ(withParents, 7);

    // A parent slot other than 0 or 1, a type past the last row (55) or a negative type answers
    // -1, and the parent name is nullptr rather than an empty string.
    EXPECT_EQ(ComponentTypeParent(18, 2), -1);
    EXPECT_EQ(ComponentTypeParent(18, -1), -1);
    EXPECT_EQ(ComponentTypeParent(55, 0), -1);
    EXPECT_EQ(ComponentTypeParent(-1, 0), -1);
    EXPECT_EQ(ComponentTypeParentName(55), nullptr);
    EXPECT_EQ(ComponentTypeParentName(-1), nullptr);
}

// A suite of its own, so that its process starts without a vocabulary.
TEST(ComponentTypesUnloaded, AFailedLoadAnswersNoTypeAndIsRetriedByTheNextLookup)
{
    VynInfo floor;
    floor.commandName = "FLOOR";
    // A successful lookup of FLOOR means a vocabulary is loaded already, so the unloaded behaviour
    // cannot be seen in this process.
    if (GETVYNINFO(&floor, 1))
        GTEST_SKIP() << "a vocabulary is loaded already";

    EXPECT_EQ(LoadComponentTypeTable(), 0);
    EXPECT_EQ(ComponentTypeTableLoaded, 0);
    // The lookup tries the load again, fails again and answers -1.
    EXPECT_EQ(CommandComponentType(1), -1) << "no command has a type without the catalogue";
    EXPECT_EQ(ComponentTypeParent(18, 0), -1);
    EXPECT_STREQ(ComponentTypeParentName(18), "Wall") << "names need no vocabulary";

    LoadShippedVocabulary();
    ASSERT_TRUE(GETVYNINFO(&floor, 1));
    // No explicit load here: CommandComponentType retries the failed load itself, now that the
    // vocabulary is present, and finds FLOOR as type 9.
    EXPECT_EQ(CommandComponentType(floor.command), 9) << "the lookup loaded the catalogue";
    EXPECT_EQ(ComponentTypeTableLoaded, 1);
    // WINDOW's second parent, INTERIOR-WALL, is answered once the catalogue is loaded.
    EXPECT_EQ(ComponentTypeParent(18, 1), 13);
}
