// What the processor does not carry out yet. The tests of the missing
// behaviour are listed as unfinished in this folder's CMakeLists.txt: ctest
// expects them to fail until the behaviour is built.
#include "ProcessorFixture.h"
#include "harness/debugchannels.h"

using UnfinishedFunctions = ProcessorFixture;

TEST_F(UnfinishedFunctions, EachSaysOnceWhatItLeavesOut)
{
    harness::DebugChannelCapture channels("unfinished");
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_LT(Win386LibEntry(qenvyn::FnWriteStandardFile), 0);
    }
    EXPECT_EQ(channels.Lines(),
              "unfinished:QENVYN:Win386LibEntry(6): the standard input file is not written\n");
}
