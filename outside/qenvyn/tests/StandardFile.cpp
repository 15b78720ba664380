// The engine's standard input file: every component with its values in
// effect, under its fixed name in the input file's directory.
#include "ProcessorFixture.h"
#include "harness/drives.h"
#include "harness/scratch.h"

#include <string>

class StandardFile : public ProcessorFixture {
protected:
    // The directory as TESSARO passes it: padded with blanks in front.
    void Directory(std::string dos)
    {
        dos.insert(0, (4 - dos.size() % 4) % 4, ' ');
        std::string field(qenvyn::block::NameWidth, '\0');
        field.replace(0, dos.size(), dos);
        std::memcpy(block.data() + qenvyn::block::FirstName, field.data(), field.size());
        block.SetInt32(qenvyn::block::FirstNameWords, static_cast<std::int32_t>(dos.size() / 4));
    }

    harness::TestDrives drives;
    harness::TemporaryDirectory scratch;
};

TEST_F(StandardFile, EveryComponentWithItsValuesInEffect)
{
    drives.Map('T', scratch.Path());
    std::int32_t floor = Create(CommandIndex("FLOOR"), "Level 1");
    std::int32_t space = Create(CommandIndex("SPACE"), "Office", floor);
    ASSERT_GT(space, 0);
    // A value the evaluator would have stored: entered, in effect.
    int height = KeywordIndex("SPACE", "HEIGHT");
    std::int32_t cell = ValueCell(CommandIndex("SPACE"), height, Reference(space).StorageBase(), 0);
    qenvyn::StoreInt32(work + 4 * cell, qenvyn::StatusEntered);
    qenvyn::StoreFloat(work + 4 * (cell + 2 * Command(CommandIndex("SPACE")).BlockLength()), 3.2f);

    Directory("T:\\");
    EXPECT_EQ(Win386LibEntry(qenvyn::FnWriteStandardFile), 0);
    std::string text = scratch.Read("VYNSTD.INP");
    EXPECT_EQ(text.substr(0, text.find("COMPONENT")),
              "$ VYN standard input file: the building description with the values in effect\r\n"
              "$ from a new model\r\n"
              "$UNITS METRIC\r\n");
    EXPECT_NE(text.find("COMPONENT FLOOR \"Level 1\"\r\n"), std::string::npos);
    std::size_t office = text.find("COMPONENT SPACE \"Office\"\r\n");
    ASSERT_NE(office, std::string::npos);
    EXPECT_EQ(text.substr(office, text.find("..", office) + 4 - office),
              "COMPONENT SPACE \"Office\"\r\n"
              "   PARENT = \"Level 1\"\r\n"
              "   ZONE-TYPE = CONDITIONED\r\n"
              "   LOCATION = FLOOR-ORIGIN\r\n"
              "   POLYGON = NO-DEFAULT\r\n"
              "   X = 0\r\n"
              "   Y = 0\r\n"
              "   Z = 0\r\n"
              "   AZIMUTH = 0\r\n"
              "   WIDTH = 10\r\n"
              "   DEPTH = 10\r\n"
              "   HEIGHT = 3.2\r\n"
              "   AREA = SIM-DEFAULT\r\n"
              "   VOLUME = SIM-DEFAULT\r\n"
              "   MULTIPLIER = 1\r\n"
              "   AREA/PERSON = SIM-DEFAULT\r\n"
              "   PEOPLE-HG-SENS = SIM-DEFAULT\r\n"
              "   PEOPLE-SCHEDULE = REQUIRED\r\n"
              "   LIGHTING-W/AREA = SIM-DEFAULT\r\n"
              "   LIGHT-SCHEDULE = REQUIRED\r\n"
              "   EQUIPMENT-W/AREA = SIM-DEFAULT\r\n"
              "   EQUIP-SCHEDULE = REQUIRED\r\n"
              "   LIGHTING-SYSTEM = NO-DEFAULT\r\n"
              "   INF-AIR-CHANGES = SIM-DEFAULT\r\n"
              "   ..\r\n");
    EXPECT_EQ(text.substr(text.size() - 5), "END\r\n");
}

TEST_F(StandardFile, ADirectoryThatCannotBeWrittenIsAFailure)
{
    Directory("Q:\\NOWHERE\\");
    EXPECT_EQ(Win386LibEntry(qenvyn::FnWriteStandardFile), -1);
}

TEST_F(StandardFile, SaysTheUnitsOfAMetricModel)
{
    drives.Map('T', scratch.Path());
    Directory("T:\\");
    std::byte* unitFlags = Table(qenvyn::block::UnitFlags);
    ASSERT_NE(unitFlags, nullptr);
    qenvyn::StoreInt32(unitFlags, 1);
    ASSERT_EQ(Win386LibEntry(qenvyn::FnWriteStandardFile), 0);
    std::string text = scratch.Read("VYNSTD.INP");
    EXPECT_NE(text.find("\r\n$UNITS METRIC\r\n"), std::string::npos);
}
