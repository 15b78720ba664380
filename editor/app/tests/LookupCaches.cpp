// What the application resets and fills of the lookups the screens share: the
// plan-point pool handed out in blocks and rewound by every geometry reset,
// and the processor's table of the current library's entry names.
#include "plan/planpointpool.h"
#include "screens/librarytable.h"
#include "screens/screenservices.h"

#include "harness/drives.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "tessaro/tessaro.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace table = velora::librarytable;

TEST(PlanPointPool, HandsOutBlocksAndReusesThemAfterARewind)
{
    ResetGeometryPool();
    PlanPoint* first = Get2DGeometryPtr(300);
    PlanPoint* second = Get2DGeometryPtr(300);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A block holds 500 points, as the refusal of 501 below shows. After the first 300 only 200
    // remain, so the second 300 opens a new block.
    EXPECT_EQ(ThePlanPointPool().BlockCount(), 2) << "300 more do not fit beside the first 300";
    // 300 plus 200 fills the second block exactly, so no third block is needed.
    EXPECT_EQ(Get2DGeometryPtr(200), second + 300) << "the rest of the current block";

    // Argument 0 rewinds without freeing, so the same addresses come back in the same order.
    ResetLookupCaches(0);
    EXPECT_EQ(Get2DGeometryPtr(300), first);
    EXPECT_EQ(Get2DGeometryPtr(300), second);
    EXPECT_EQ(ThePlanPointPool().BlockCount(), 2) << "no new block after a rewind";

    // Argument 1 frees the blocks instead of rewinding them.
    ResetLookupCaches(1);
    EXPECT_EQ(ThePlanPointPool().BlockCount(), 0);
}

TEST(PlanPointPool, ACountOutOfRangeGivesNullAndOneMessage)
{
    harness::TestDrives drives{{}, harness::TestDrives::Image::Empty};
    ResetGeometryPool();
    harness::MessageBoxRecorder boxes;
    // A count above a block's 500 gives null without a message, while 0 and -1 are errors and
    // raise the one message.
    EXPECT_EQ(Get2DGeometryPtr(501), nullptr);
    EXPECT_TRUE(boxes.Shown().empty()) << "more than a block holds is refused quietly";
    EXPECT_EQ(Get2DGeometryPtr(0), nullptr);
    EXPECT_EQ(Get2DGeometryPtr(-1), nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u) << "once, until the pool is freed";
    EXPECT_EQ(boxes.Shown()[0].text, "Error encountered in Get2DGeometryPtr().");
    EXPECT_EQ(boxes.Shown()[0].caption, "Velora Error");
    // A rewind keeps the reported state, so the next bad count stays silent.
    ResetLookupCaches(0);
    EXPECT_EQ(Get2DGeometryPtr(0), nullptr);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "a rewind does not clear the report";
    // Only this reset clears the report, so the next bad count shows a second box.
    ResetGeometryPool();
    EXPECT_EQ(Get2DGeometryPtr(0), nullptr);
    EXPECT_EQ(boxes.Shown().size(), 2u);
    // Frees the pool again so that no block outlives the test.
    ResetGeometryPool();
}

namespace {

// A library file of `count` entries named "Entry 1", "Entry 2", ...
std::string LibraryText(int count)
{
    std::string text = "$LIBRARY-NAME Test\r\n$UNITS METRIC\r\n";
    for (int i = 1; i <= count; ++i) {
        char header[80];
        // Pads the name to 32 characters, which the table keeps as "Entry 1" followed by 25
        // spaces.
        std::snprintf(header, sizeof header, "$LIBRARY-ENTRY %-32s%-16s%s\r\n",
                      ("Entry " + std::to_string(i)).c_str(), "MATERIAL", "RESISTANCE");
        text += header;
        text += "$Test entry\r\n\"Entry " + std::to_string(i) +
                "\" = MATERIAL\r\n   TYPE = RESISTANCE\r\n"
                "   RESISTANCE = 0.1\r\n   ..\r\n";
    }
    return text;
}

} // namespace

// Writes a 3500-entry and a 10-entry library, registers them as Lib3 and Lib4 in PANORIX.INI, then
// starts the modules, keys, processor and library data before taking the table's raw address.
class LibraryNameTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string qenz = drives.DriveC() + "/VELORA/QENZ/";
        harness::WriteHostFile(qenz + "BIG.LIB", LibraryText(3500));
        harness::WriteHostFile(qenz + "SMALL.LIB", LibraryText(10));
        ASSERT_TRUE(WritePrivateProfileString("libraries", "Lib3", "BIG.LIB", "C:\\VELORA\\PANORIX.INI"));
        ASSERT_TRUE(WritePrivateProfileString("libraries", "Lib4", "SMALL.LIB", "C:\\VELORA\\PANORIX.INI"));
        ASSERT_TRUE(AfxStartModules());
        ASSERT_EQ(LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr), 1);
        ASSERT_EQ(TESSAROINITIALIZE(), 1);
        ASSERT_TRUE(PXINITLIBDATA(0));
        base = static_cast<const std::byte*>(GETVYNLIBRARYTABLE());
        ASSERT_NE(base, nullptr);
    }
    void TearDown() override { AfxStopModules(); }

    int16_t IndexOf(const char* fileName) const
    {
        // Finds a library by file name, ignoring case, and gives -1 when it is not registered.
        for (int16_t i = 0; i < PXGETNUMBEROFLIBRARIES(); ++i)
            if (PXGETLIBRARY(i, 0)->m_strFileName.CompareNoCase(fileName) == 0)
                return i;
        return -1;
    }
    int32_t Int32(std::size_t offset) const
    {
        int32_t value = 0;
        // memcpy reads the value whether or not the offset is aligned for a 32-bit integer.
        std::memcpy(&value, base + offset, sizeof value);
        return value;
    }
    std::string Name(int row) const
    {
        // A name is NameLength bytes with no terminating NUL, padded with spaces.
        return std::string(reinterpret_cast<const char*>(base + table::FirstRow + row * table::RowSize),
                           table::NameLength);
    }
    int32_t Line(int row) const { return Int32(table::FirstRow + row * table::RowSize + table::RowLine); }

    harness::TestDrives drives;
    const std::byte* base = nullptr;
};

TEST_F(LibraryNameTable, HoldsTheCurrentLibrarysEntriesUpToItsRowLimit)
{
    int16_t big = IndexOf("BIG.LIB"), small = IndexOf("SMALL.LIB");
    ASSERT_GE(big, 0);
    ASSERT_GE(small, 0);
    ASSERT_EQ(LoadLibraryNameTable(big), 1);
    // BIG has 3500 entries but the table stops at 3000 rows. The word just past the rows stays 0,
    // so the other 500 are not written beyond the table.
    EXPECT_EQ(Int32(table::RowCount), 3000);
    EXPECT_EQ(Name(0), "Entry 1" + std::string(25, ' '));
    EXPECT_EQ(Line(0), 3) << "the line of its header";
    EXPECT_EQ(Name(2999).substr(0, 10), "Entry 3000");
    EXPECT_EQ(Int32(table::AfterRows), 0);

    // Loading the smaller library blanks every row after its 10: the name turns to spaces and the
    // line to 0, from row 10 to the last.
    ASSERT_EQ(LoadLibraryNameTable(small), 1);
    EXPECT_EQ(Int32(table::RowCount), 10);
    EXPECT_EQ(Name(9).substr(0, 8), "Entry 10");
    for (int row : {10, 1500, 2999}) {
        EXPECT_EQ(Name(row), std::string(32, ' ')) << row;
        EXPECT_EQ(Line(row), 0) << row;
    }
}

TEST_F(LibraryNameTable, AMissingLibraryLeavesTheCurrentOne)
{
    int16_t small = IndexOf("SMALL.LIB");
    ASSERT_EQ(LoadLibraryNameTable(small), 1);
    // The index one past the last library is missing, so the call gives 0 and SMALL's count of 10
    // stays.
    EXPECT_EQ(LoadLibraryNameTable(PXGETNUMBEROFLIBRARIES()), 0);
    EXPECT_EQ(Int32(table::RowCount), 10);
    // Asked for again, the current library's names are not written again.
    PXGETLIBRARY(small, 0)->m_entries.GetAt(0)->m_strUName = "Renamed";
    // Gives 1 even though nothing is rewritten, so the result alone cannot tell a reload from a
    // skip.
    EXPECT_EQ(LoadLibraryNameTable(small), 1);
    EXPECT_EQ(Name(0).substr(0, 7), "Entry 1");
}
