// What the processor does not carry out yet. The tests of the missing
// behaviour are listed as unfinished in this folder's CMakeLists.txt: ctest
// expects them to fail until the behaviour is built.
#include "ProcessorFixture.h"
#include "harness/debugchannels.h"
#include "harness/scratch.h"

using UnfinishedFunctions = ProcessorFixture;

TEST_F(UnfinishedFunctions, EachSaysOnceWhatItLeavesOut)
{
    harness::DebugChannelCapture channels("unfinished");
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_LT(Win386LibEntry(qenvyn::FnImportInputFile), 0);
        EXPECT_LT(Win386LibEntry(qenvyn::FnReadInputFile), 0);
        EXPECT_LT(Win386LibEntry(qenvyn::FnWriteStandardFile), 0);
        block.SetInt32(qenvyn::block::SubCommand, qenvyn::SubLoadLibraryEntry);
        EXPECT_EQ(Win386LibEntry(qenvyn::FnSubCommand), 0);
    }
    EXPECT_EQ(channels.Lines(),
              "unfinished:QENVYN:Win386LibEntry(2): input files are not imported\n"
              "unfinished:QENVYN:Win386LibEntry(5): input files are not read\n"
              "unfinished:QENVYN:Win386LibEntry(6): the standard input file is not written\n"
              "unfinished:QENVYN:Win386LibEntry(8, 4): library entries are not loaded\n");
}

// Unfinished (disabled here, run by ctest as an expected failure): function 5 reads the input file the block
// names as the new model.
TEST_F(UnfinishedFunctions, DISABLED_ReadingAnInputFileSucceeds)
{
    harness::TemporaryDirectory directory;
    const std::string name = "QENVYN5.INP";
    directory.Write(name, "SITE-1 = SITE ..\nEND ..\n");
    std::string folder = directory.Path() + "/";
    folder.insert(0, (4 - folder.size() % 4) % 4, ' ');
    std::string file = name;
    file.append((4 - file.size() % 4) % 4, ' ');
    block.SetText(qenvyn::block::FirstName, qenvyn::block::NameWidth, folder);
    block.SetInt32(qenvyn::block::FirstNameWords, static_cast<std::int32_t>(folder.size() / 4));
    block.SetText(qenvyn::block::ThirdName, qenvyn::block::NameWidth, file);
    block.SetInt32(qenvyn::block::ThirdNameWords, static_cast<std::int32_t>(file.size() / 4));
    block.SetInt32(qenvyn::block::ReadFlag, 1);
    EXPECT_GE(Win386LibEntry(qenvyn::FnReadInputFile), 0);
}
