// What KEYVANT's calls do not do yet. The tests of the missing behaviour are
// listed as unfinished in this folder's CMakeLists.txt: ctest expects them to
// fail until the behaviour is built.
#include "harness/debugchannels.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char* const Vocabulary = "COMMAND 1 SITE sym=1\nKEYWORD AREA 1\n";

} // namespace

TEST(UnfinishedCalls, LoadingWithACachePathSaysOnceThatNoCacheIsKept)
{
    harness::TemporaryDirectory scratch;
    const std::string keywords = scratch.Write("VYNKEYS.DEF", Vocabulary);
    const std::string cache = scratch.File("VYNKEYS.BIN");
    harness::DebugChannelCapture channels("unfinished");
    ASSERT_EQ(LOADVYNKEYFILE(keywords.c_str(), "VYNKEYS.DEF", cache.c_str()), 1);
    ASSERT_EQ(LOADVYNKEYFILE(keywords.c_str(), "VYNKEYS.DEF", cache.c_str()), 1);
    EXPECT_EQ(channels.Lines(),
              "unfinished:KEYVANT:LOADVYNKEYFILE: keeps no cache at the cache path (stamped "
              "with the file name): the text is read at every load\n");
}

// Unfinished (disabled here, run by ctest as an expected failure): the vocabulary is kept at the cache path,
// so that a later load with the text file unchanged reads the cache.
TEST(UnfinishedCalls, DISABLED_LoadingKeepsTheVocabularyAtTheCachePath)
{
    harness::TemporaryDirectory scratch;
    const std::string keywords = scratch.Write("VYNKEYS.DEF", Vocabulary);
    const std::string cache = scratch.File("VYNKEYS.BIN");
    ASSERT_EQ(LOADVYNKEYFILE(keywords.c_str(), "VYNKEYS.DEF", cache.c_str()), 1);
    EXPECT_TRUE(std::filesystem::exists(cache));
}
