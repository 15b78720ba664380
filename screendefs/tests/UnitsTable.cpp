#include "unitstable.h"
#include "harness/messageboxes.h"
#include "install.h"
#include "panorix/panorix.h"
#include "samples.h"

#include <gtest/gtest.h>

using namespace panorix;
using namespace panorix::testing;

namespace {

std::string Label(int index, bool metric)
{
    const CString* label = PXGETUNITSSTRING(static_cast<int16_t>(index), metric ? 1 : 0);
    return label ? std::string(*label) : "(none)";
}

// A units line: index in columns 1-3, labels in columns 8-31 and 32-55.
std::string Line(const std::string& index, const std::string& metric, const std::string& english)
{
    std::string line = index;
    line.resize(7, ' ');
    line += metric;
    line.resize(31, ' ');
    return line + english + "\n";
}

} // namespace

TEST(UnitsTable, ReadsFixedColumnsIntoLabelsByIndex)
{
    ScratchInstall install;
    install.Write("UNITS.TXT", "; units of the screens\n" + Line("  3", "  m2  ", "ft2\t") +
                                   Line("  1", "m", "ft") + Line("", "ignored", "ignored") +
                                   Line("  0", "ignored", "ignored") + Line(" -5", "ignored", "ignored") +
                                   Line("\t2x", "   ", "") + "  4    kW\n" + Line("100", "last", "last"));
    harness::MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadUnits(TRUE));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Tables().units->GetSize(), 100);
    struct Case {
        int index;
        std::string metric, english;
    };
    const Case cases[] = {{1, "m", "ft"}, {2, "", ""}, {3, "m2", "ft2"},
                          {4, "kW", ""},  {5, "", ""}, {100, "last", "last"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Label(c.index, true), c.metric) << c.index;
        EXPECT_EQ(Label(c.index, false), c.english) << c.index;
    }
    EXPECT_EQ(Label(0, true), "(none)");
    EXPECT_EQ(Label(101, true), "(none)");
}

TEST(UnitsTable, AnIndexAbove100IsError12WithTheIniName)
{
    ScratchInstall install;
    install.Write("UNITS.TXT", Line("  1", "m", "ft") + Line("101", "x", "y"));
    harness::MessageBoxRecorder boxes;
    EXPECT_FALSE(ReadUnitsFile(TRUE));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "UNITS.TXT \nInvalid Parameter: '101' Expecting integer.");
    EXPECT_EQ(Tables().units->GetSize(), 1) << "labels read before the error stay";
    EXPECT_FALSE(install.Exists("UNITS.BIN"));

    harness::MessageBoxRecorder silent;
    EXPECT_FALSE(ReadUnitsFile(FALSE));
    EXPECT_TRUE(silent.Shown().empty());
}

TEST(UnitsTable, TheCacheHoldsTwoStampsAndTheLabels)
{
    ScratchInstall install;
    install.Write("UNITS.TXT", Line("  2", "kg", "lb"));
    ASSERT_TRUE(LoadUnits(FALSE));
    CFileStatus units, keywords;
    ASSERT_TRUE(CFile::GetStatus(install.dir.File("UNITS.TXT").c_str(), units));
    ASSERT_TRUE(CFile::GetStatus(install.dir.File("VYN.KEY").c_str(), keywords));
    EXPECT_EQ(install.dir.Read("UNITS.BIN"), Str("UNITS.TXT") + Dword(units.m_mtime.GetTime()) +
                                                 Dword(units.m_size) + Str("VYN.KEY") +
                                                 Dword(keywords.m_mtime.GetTime()) + Dword(9) + Word(2) +
                                                 Str("") + Str("") + Str("kg") + Str("lb"));

    // Taken from the cache while current: a text edited behind the stamps'
    // back (same size and time) does not show.
    auto time = install.TimeOf("UNITS.TXT");
    install.Write("UNITS.TXT", Line("  2", "KG", "LB"));
    install.SetTime("UNITS.TXT", time);
    RenewTables();
    ASSERT_TRUE(LoadUnits(FALSE));
    EXPECT_EQ(Label(2, true), "kg");

    // A change of size alone makes the text be read again.
    install.Write("UNITS.TXT", Line("  2", "KG", "LBS"));
    install.SetTime("UNITS.TXT", time);
    RenewTables();
    ASSERT_TRUE(LoadUnits(FALSE));
    EXPECT_EQ(Label(2, false), "LBS");

    // A damaged cache with current stamps is read as stale and rewritten.
    std::string cache = install.dir.Read("UNITS.BIN");
    install.Write("UNITS.BIN", cache.substr(0, cache.size() - 2));
    RenewTables();
    ASSERT_TRUE(LoadUnits(FALSE));
    EXPECT_EQ(Tables().units->GetSize(), 2);
    EXPECT_EQ(install.dir.Read("UNITS.BIN"), cache);
}

TEST(UnitsTable, AMissingFileFailsSilently)
{
    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
    EXPECT_FALSE(LoadUnits(TRUE));
    EXPECT_FALSE(PXREADUNITSDATA(1));
    EXPECT_TRUE(boxes.Shown().empty());
}
