// The default data: one record per keyword in vocabulary order, checked
// against the loaded keyword definitions, kept in a cache stamped with both
// files, found by keyword index.
#include "defaultdata.h"
#include "harness/messageboxes.h"
#include "panorix/panorix.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

#include <string>

using namespace panorix;
using namespace panorix::testing;

namespace {

// One record per keyword of the fixture vocabulary, its index as value 1.
constexpr const char* Complete = R"(; default data
SITE, 1, LATITUDE, "Latitude", 1, 0, 0, 0, "Degrees north"
SITE, 1, NAMES, "Names", 2, 0, 0, 0, ""
SPACE, 1, AREA, "Area", 3, 0, 0, 0, "Floor area"
SPACE, 1, SHAPE, "Shape", 4, 0, 0, 0, ""
DAY, 1, TYPE, "Type", 5, 0, 0, 0, ""
DAY, 1, VALUES, "Values", 6, 0, 0, 0, ""
DAY, 2, TYPE, "Type", 7, 0, 0, 0, ""
DAY, 2, HI, "High", 8, 1, 2, 3, "High value"
END
)";

class DefaultDataFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteDefaultData();
        LoadFixtureVocabulary(install);
        install.Set("files", "defaultfile", "DEFLT.TXT");
        install.Set("files", "defaultbinfile", "DEFLT.BIN");
    }
    void TearDown() override { DeleteDefaultData(); }

    BOOL Read(const std::string& text)
    {
        install.Write("DEFLT.TXT", text);
        return PXREADDEFAULTDATAARRAY(1);
    }

    // Value 1 of the record found for the keyword, or -1.
    int Found(int16_t keyword)
    {
        const CPXDefData* record = PXGETDEFAULTDATA(keyword);
        return record ? record->m_nValue1 : -1;
    }

    static std::string Without(const std::string& text, const std::string& line)
    {
        std::string result = text;
        result.erase(result.find(line), line.size() + 1);
        return result;
    }

    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(DefaultDataFile, ACompleteFileReadsEveryKeywordAndWritesItsCache)
{
    EXPECT_EQ(PXGETDEFAULTDATA(1), nullptr);
    ASSERT_TRUE(Read(Complete));
    EXPECT_TRUE(boxes.Shown().empty());
    const CPXDefData* high = PXGETDEFAULTDATA(8);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->m_nCommand, 3);
    EXPECT_EQ(high->m_nKeyword, 8);
    EXPECT_EQ(high->m_strLabel, "High");
    EXPECT_EQ(high->m_nValue4, 3);
    EXPECT_EQ(high->m_strPrompt, "High value");
    for (int16_t keyword = 1; keyword <= 8; ++keyword)
        EXPECT_EQ(Found(keyword), keyword);
    EXPECT_EQ(Found(0), -1);
    EXPECT_EQ(Found(9), -1);
    EXPECT_TRUE(install.Exists("DEFLT.BIN"));

    // The cache serves while both files stand; a change to the keyword file
    // alone sends the next read to the text.
    auto time = install.TimeOf("DEFLT.TXT");
    install.Write("DEFLT.TXT",
                  std::string(Complete).replace(std::string(Complete).find("High\""), 4, "Peak"));
    install.SetTime("DEFLT.TXT", time);
    ASSERT_TRUE(PXREADDEFAULTDATAARRAY(1));
    EXPECT_EQ(PXGETDEFAULTDATA(8)->m_strLabel, "High");
    install.Age("VYN.KEY", 10);
    ASSERT_TRUE(PXREADDEFAULTDATAARRAY(1));
    EXPECT_EQ(PXGETDEFAULTDATA(8)->m_strLabel, "Peak");
}

TEST_F(DefaultDataFile, ARunOfRecordsMustMatchItsCommandsKeywordCount)
{
    const std::string path = install.dir.File("DEFLT.TXT");
    // A record missing in the middle is reported when the next command
    // begins.
    EXPECT_FALSE(Read(Without(Complete, "SPACE, 1, SHAPE, \"Shape\", 4, 0, 0, 0, \"\"")));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "DEFLT.TXT \nInvalid Number of keywords for Command: SPACE");
    // Keywords that belong to another command.
    boxes.Clear();
    EXPECT_FALSE(Read("SITE, 1, AREA, \"\", 0, 0, 0, 0, \"\"\nEND\n"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "DEFLT.TXT \nInvalid Command/Keyword: SITE / AREA");
    boxes.Clear();
    EXPECT_FALSE(Read("9SITE, 1, AREA, \"\", 0, 0, 0, 0, \"\"\nEND\n"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, path + " \nInvalid Parameter: '9SITE' Expecting character.");
    // A file without END fails silently and writes no cache.
    boxes.Clear();
    EXPECT_FALSE(Read(Without(Complete, "END")));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(install.Exists("DEFLT.BIN"));
}

TEST_F(DefaultDataFile, TheLookupWalksPastAGapInTheLastCommand)
{
    // The last command is not checked: without its TYPE of set 2 the records
    // after the gap sit one place lower.
    ASSERT_TRUE(Read(Without(Complete, "DAY, 2, TYPE, \"Type\", 7, 0, 0, 0, \"\"")));
    EXPECT_EQ(Found(6), 6);
    EXPECT_EQ(Found(7), -1);
    EXPECT_EQ(Found(8), -1); // its position lies beyond the array
    // An extra record moves the keys after it one place up: the walk goes
    // up to them.
    std::string extra = Complete;
    const std::string type = "DAY, 1, TYPE, \"Type\", 5, 0, 0, 0, \"\"\n";
    extra.insert(extra.find(type), type);
    DeleteDefaultData();
    ASSERT_TRUE(Read(extra));
    for (int16_t keyword = 1; keyword <= 8; ++keyword)
        EXPECT_EQ(Found(keyword), keyword);
}
