// The string, bitmap and metafile tables: read from text or from their
// caches, looked up by id.
#include "stringtables.h"
#include "harness/messageboxes.h"
#include "install.h"
#include "panorix/panorix.h"
#include "samples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace panorix;
using namespace panorix::testing;

namespace {

class NumberedTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteTextTables();
        install.Set("files", "stringfile", "STRS.TXT");
        install.Set("files", "stringbinfile", "STRS.BIN");
        install.Set("files", "bitmapfile", "BMPS.TXT");
        install.Set("files", "bitmapbinfile", "BMPS.BIN");
        install.Set("files", "metafilefile", "META.TXT");
        install.Set("files", "metafilebinfile", "META.BIN");
    }
    void TearDown() override { DeleteTextTables(); }

    std::string Text(int16_t id)
    {
        const char* text = PXGETSTRING(id);
        return text ? text : "(null)";
    }

    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(NumberedTables, StringsAreFoundWhileTheirIdsAscend)
{
    EXPECT_EQ(PXGETSTRING(100), nullptr); // no table yet
    install.Write("STRS.TXT", "; strings\n100, \"OK\"\n101, \"\"\n105, \"Cancel\"\n500, \"Title\"\n"
                              "200, \"late\"\n40000, \"high\"\nEND\n");
    ASSERT_TRUE(PXREADSTRINGDATAARRAY(1));
    struct Case {
        int16_t id;
        const char* text;
    };
    const Case cases[] = {
        {100, "OK"},
        {101, ""}, // an empty text is a text, not null
        {105, "Cancel"},
        {103, "(null)"}, // between two ids
        {500, "Title"},
        // The search gives up at the first greater id: 500 hides the late
        // 200...
        {200, "(null)"},
        {static_cast<int16_t>(40000), "high"},
        {600, "(null)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.id), c.text) << c.id;

    // ...and an id above 32767 lies after every smaller one, unsigned.
    install.Write("STRS.TXT", "40000, \"high\"\n100, \"low\"\nEND\n");
    ASSERT_TRUE(PXREADSTRINGDATAARRAY(1));
    EXPECT_EQ(Text(static_cast<int16_t>(40000)), "high");
    EXPECT_EQ(Text(100), "(null)");
    EXPECT_EQ(Text(-1), "(null)");
}

TEST_F(NumberedTables, BitmapsAndMetafilesTakeTheFirstEntryOfAnId)
{
    install.Write("BMPS.TXT", "70000, \"big.bmp\"\n-3, \"minus.bmp\"\n70000, \"second.bmp\"\nEND\n");
    install.Write("META.TXT", "5, \"plan.wmf\"\n2, \"site.wmf\"\nEND\n");
    ASSERT_TRUE(PXREADBITMAPDATAARRAY(1));
    ASSERT_TRUE(PXREADMETAFILEDATAARRAY(1));
    ASSERT_NE(PXGETBITMAP(70000), nullptr);
    EXPECT_EQ(*PXGETBITMAP(70000), "big.bmp");
    EXPECT_EQ(*PXGETBITMAP(-3), "minus.bmp");
    EXPECT_EQ(PXGETBITMAP(5), nullptr);
    EXPECT_EQ(*PXGETMETAFILE(2), "site.wmf");
    EXPECT_EQ(PXGETMETAFILE(70000), nullptr);
}

TEST_F(NumberedTables, TheCacheHoldsTheStampAndEntriesAndServesWhileCurrent)
{
    install.Write("STRS.TXT", "7, \"seven\"\n9, \"nine\"\nEND\n");
    ASSERT_TRUE(PXREADSTRINGDATAARRAY(1));
    ASSERT_TRUE(install.Exists("STRS.BIN"));
    std::string bytes = install.dir.Read("STRS.BIN");
    // name, time, size, count, then id and text per entry
    const std::string body = Word(2) + Word(7) + Str("seven") + Word(9) + Str("nine");
    EXPECT_EQ(bytes.substr(0, 9), Str("STRS.TXT"));
    EXPECT_EQ(bytes.substr(13, 4),
              Dword(static_cast<long long>(std::filesystem::file_size(install.dir.File("STRS.TXT")))));
    EXPECT_EQ(bytes.substr(17), body);

    // Same name, time and size: the cache answers, not the text.
    auto time = install.TimeOf("STRS.TXT");
    install.Write("STRS.TXT", "7, \"SEVEN\"\n9, \"NINE\"\nEND\n");
    install.SetTime("STRS.TXT", time);
    ASSERT_TRUE(PXREADSTRINGDATAARRAY(1));
    EXPECT_EQ(Text(7), "seven");
    // A new time, or another name in the settings, means the text.
    install.Age("STRS.TXT", 10);
    ASSERT_TRUE(PXREADSTRINGDATAARRAY(1));
    EXPECT_EQ(Text(7), "SEVEN");
    install.Write("OTHER.TXT", "7, \"other\"\nEND\n");
    install.Set("files", "stringfile", "OTHER.TXT");
    ASSERT_TRUE(PXREADSTRINGDATAARRAY(1));
    EXPECT_EQ(Text(7), "other");
    // A cache cut short is stale: the text is read and the cache rewritten.
    std::string cut = install.dir.Read("STRS.BIN");
    install.Write("STRS.BIN", cut.substr(0, cut.size() - 3));
    ASSERT_TRUE(PXREADSTRINGDATAARRAY(1));
    EXPECT_EQ(Text(7), "other");
    EXPECT_EQ(install.dir.Read("STRS.BIN"), cut);
}

TEST_F(NumberedTables, FailuresKeepTheEntriesReadBeforeThem)
{
    // No terminating field: silent, and no cache.
    install.Write("STRS.TXT", "1, \"one\"\n2, \"two\"\n");
    EXPECT_FALSE(PXREADSTRINGDATAARRAY(1));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(install.Exists("STRS.BIN"));
    EXPECT_EQ(Text(2), "two");

    // A text of 131 characters.
    install.Write("STRS.TXT", "1, \"one\"\n2, \"" + std::string(131, 'x') + "\"\nEND\n");
    EXPECT_FALSE(PXREADSTRINGDATAARRAY(0));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(PXREADSTRINGDATAARRAY(1));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, install.dir.File("STRS.TXT") + " \nInvalid Parameter: '" +
                                         std::string(130, 'x') + "' Missing ending quote.");
    EXPECT_EQ(Text(1), "one");

    // A missing file is silent too.
    install.Set("files", "bitmapfile", "NONE.TXT");
    EXPECT_FALSE(PXREADBITMAPDATAARRAY(1));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(PXGETBITMAP(1), nullptr);
}
