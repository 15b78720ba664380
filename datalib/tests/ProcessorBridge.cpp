// Loading the processor, the numbered calls over the block, and the names
// that pass through it.
#include "ModelFixture.h"
#include "harness/scratch.h"

#include <cstring>

using namespace qenvyn;

using ProcessorBridge = ModelFixture;

namespace {

std::string Field(const ProcessorBlock& b, std::size_t offset)
{
    return std::string(reinterpret_cast<const char*>(b.data() + offset));
}

} // namespace

TEST_F(ProcessorBridge, NamesArePaddedToWholeWordsInFrontForDirectoriesAndBehindForFiles)
{
    const struct {
        const char* text;
        const char* directory;
        const char* file;
        int words;
    } cases[] = {
        {"AB", "  AB", "AB  ", 1},
        {"ABCD", "ABCD", "ABCD", 1},
        {"ABCDE", "   ABCDE", "ABCDE   ", 2},
        {"", "", "", 0},
        {"C:\\%D%\\", " C:\\%D%\\", "C:\\%D%\\ ", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(TESSAROINITFILEDIRINFO(c.text, c.text, c.text), 1);
        EXPECT_EQ(Field(block, block::FirstName), c.directory);
        EXPECT_EQ(Field(block, block::SecondName), c.directory);
        EXPECT_EQ(Field(block, block::ThirdName), c.file);
        EXPECT_EQ(block.Int32(block::FirstNameWords), c.words);
        EXPECT_EQ(block.Int32(block::SecondNameWords), c.words);
        EXPECT_EQ(block.Int32(block::ThirdNameWords), c.words);
        VYNLOADLIBRARYNAME(c.text);
        EXPECT_EQ(Field(block, block::LibraryName), c.file);
        EXPECT_EQ(block.Int32(block::LibraryNameWords), c.words);
    }
}

TEST_F(ProcessorBridge, ANameLongerThan124CharactersIsRefusedAndOverwritesNothing)
{
    const std::int32_t commands = block.Int32(block::CommandCount);
    const std::int32_t libraryTable = block.Int32(block::LibraryTable);
    std::string fits(124, 'F');
    std::string tooLong(125, 'L');
    ASSERT_EQ(TESSAROINITFILEDIRINFO(fits.c_str(), "ENGINE", fits.c_str()), 1);
    EXPECT_EQ(Field(block, block::ThirdName), fits);
    EXPECT_EQ(block.Int32(block::ThirdNameWords), 31);

    EXPECT_EQ(TESSAROINITFILEDIRINFO("DIR", "ENGINE", tooLong.c_str()), 0);
    EXPECT_EQ(Field(block, block::ThirdName), "") << "the refused name leaves its field empty";
    EXPECT_EQ(block.Int32(block::ThirdNameWords), 0);
    EXPECT_EQ(Field(block, block::FirstName), " DIR");
    EXPECT_EQ(block.Int32(block::CommandCount), commands);

    VYNLOADLIBRARYNAME(std::string(300, 'X').c_str());
    EXPECT_EQ(block.Int32(block::LibraryNameWords), 0);
    EXPECT_EQ(block.Int32(block::LibraryTable), libraryTable);
    EXPECT_NE(GETVYNLIBRARYTABLE(), nullptr);
}

TEST_F(ProcessorBridge, ANewModelIsValidWithTheTablesOfTheVocabulary)
{
    EXPECT_EQ(GETVYNVALID(), 1);
    EXPECT_EQ(TESSAROINPUTMETRIC(), 0);
    EXPECT_EQ(ISVALIDVYNCOMMAND(static_cast<LONG>(vocabulary->commands.size())), 1);
    EXPECT_EQ(block.Int32(block::ReadFlag), 0) << "the processor took the read";

    // A model in metric units: word 0 of the unit flags says so afterwards.
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
    std::byte* flags = Resolve(block.Int32(block::UnitFlags), 8);
    StoreInt32(flags, 1);
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
    EXPECT_EQ(TESSAROINPUTMETRIC(), 0) << "the caller's units flag 0 is written before the read";
}

// A units flag imports the file into the model, whatever the new-model
// flag: a file that does not say its units is taken in the flag's, and
// what the model held stays.
TEST_F(ProcessorBridge, AUnitsFlagImportsIntoTheModel)
{
    harness::TemporaryDirectory scratch;
    const std::string folder = "Z:" + scratch.Path() + "/";
    const int space = CommandIndex("SPACE");
    scratch.Write("HALL.INP", "\"Hall\" = SPACE\n   ..\n");
    scratch.Write("ANNEX.INP", "\"Annex\" = SPACE\n   ..\n");
    for (SHORT newModel : {1, 0}) {
        SCOPED_TRACE(newModel);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
        ASSERT_EQ(TESSAROINITFILEDIRINFO(folder.c_str(), "C:\\VELORA\\QENZ\\", "HALL.INP"), 1);
        EXPECT_EQ(READQENVYNINPUTFILE(1, newModel, 0, 0), 0) << scratch.Read("QENVYN.OUT");
        EXPECT_EQ(TESSAROINPUTMETRIC(), 1);
        ASSERT_EQ(TESSAROINITFILEDIRINFO(folder.c_str(), "C:\\VELORA\\QENZ\\", "ANNEX.INP"), 1);
        EXPECT_EQ(READQENVYNINPUTFILE(1, newModel, 0, 0), 0) << scratch.Read("QENVYN.OUT");
        EXPECT_EQ(Command(space).InstanceCount(), 2) << "the hall stays beside the annex";
        EXPECT_EQ(GETVYNVALID(), 1);
    }
}

TEST_F(ProcessorBridge, ValidOnlyAfterAReadAndFailedReadsChangeNothing)
{
    ASSERT_EQ(TESSAROINITIALIZE(), 1);
    EXPECT_EQ(GETVYNVALID(), 0);
    EXPECT_EQ(ISVALIDVYNCOMMAND(1), 0);
    EXPECT_EQ(VYNGETKEYTYPE(2), 0);
    LONG count = -5;
    EXPECT_EQ(VYNGETNUMHOURLYREPORTSYMTYPES(&count), 0);
    EXPECT_EQ(count, -5);

    // Reading and importing files are the processor's later work: they fail
    // and leave the flag as it was.
    EXPECT_LT(READQENVYNINPUTFILE(0, 0, 0, 0), 0);
    EXPECT_LT(IMPORTQENVYNINPUTFILE(0), 0);
    EXPECT_LT(READQENVYNINPUTFILE(1, 0, 0, 0), 0) << "nor in metric units";
    EXPECT_EQ(GETVYNVALID(), 0);
    EXPECT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
    EXPECT_EQ(GETVYNVALID(), 1);
}

TEST_F(ProcessorBridge, TheHourlyReportSubjectsComeFromTheVocabulary)
{
    LONG count = 0;
    ASSERT_EQ(VYNGETNUMHOURLYREPORTSYMTYPES(&count), 1);
    ASSERT_EQ(count, static_cast<LONG>(vocabulary->hourlySubjects.size()));
    const auto* rows = static_cast<const std::byte*>(VYNGETPTRHOURLYREPORTSYMTYPES());
    ASSERT_NE(rows, nullptr);
    for (LONG i = 0; i < count; ++i) {
        EXPECT_EQ(LoadInt32(rows + 8 * i), vocabulary->hourlySubjects[std::size_t(i)].symbolType);
        EXPECT_EQ(LoadInt32(rows + 8 * i + 4), vocabulary->hourlySubjects[std::size_t(i)].seriesCount);
    }
}

TEST_F(ProcessorBridge, SubCommandsWriteOnlyTheirFields)
{
    int space = CommandIndex("SPACE");
    LONG r = VYNCREATEOBJECT(space, 0, "Office");
    ASSERT_GT(r, 1000);
    block.SetInt32(block::SubArgument, 77);
    block.SetInt32(block::SubCommand, 99);

    EXPECT_EQ(VYNRECALCGEOMETRYOBJECT(space, -1), 0) << "no active component: nothing is called";
    EXPECT_EQ(block.Int32(block::SubCommand), 99);
    VYNRECALCGEOMETRYOBJECT(space, r);
    EXPECT_EQ(block.Int32(block::SubCommand), SubRecalcGeometry);
    EXPECT_EQ(block.Int32(block::SubArgument), 77) << "the argument keeps its last value";
    VYNRECALCGEOMETRY();
    EXPECT_EQ(block.Int32(block::SubArgument), 0);
    EXPECT_EQ(block.Int32(block::SubReference), 0) << "no component: the whole model";

    EXPECT_EQ(VYNDEFAULTFILLOBJECT(parameter::Command, 1, 0), -1);
    EXPECT_EQ(VYNDEFAULTFILLOBJECT(space, r, 0), 1);
    EXPECT_EQ(block.Int32(block::SubCommand), SubFillDefaults);
    EXPECT_EQ(VYNDEFAULTFILLOBJECT(space, r + 1, 0), 0) << "not a component";

    EXPECT_EQ(VYNLOADLIBRARYENTRY(space, r, 1), 0) << "no library entry was loaded";
    EXPECT_EQ(block.Int32(block::SubArgument), 1);
}

TEST_F(ProcessorBridge, CleanUpReleasesTheModelAndAFreshStartWorks)
{
    EXPECT_EQ(VYNCLEANUP(), 0);
    EXPECT_EQ(GETVYNVALID(), 1) << "the flag stays through the clean-up";
    EXPECT_EQ(ISVALIDVYNCOMMAND(1), 0) << "but nothing is read from released memory";
    EXPECT_EQ(VYNGETPTRHOURLYREPORTSYMTYPES(), nullptr);
    EXPECT_EQ(VYNCREATEOBJECT(CommandIndex("SPACE"), 0, "After"), 0);
    ASSERT_EQ(TESSAROINITIALIZE(), 1);
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
    EXPECT_GT(VYNCREATEOBJECT(CommandIndex("SPACE"), 0, "After"), 0);
}
