// The free-id file and the command/keyword listing of a small screen file,
// against golden files, and the id ranges at their edges.
#include "listings.h"
#include "controlfile.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "idranges.h"
#include "panorix/panorix.h"
#include "screenfile.h"
#include "screenids.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using namespace panorix;
using namespace panorix::testing;

namespace {

constexpr const char* Configurations = R"(EDIT ShowGrid, 112
SPREAD Spaces, 11500, ALL, PAIR, 2
  SPACE, -1, NORMAL, NONE, STD, 80, 20, 12, 2
    "Area", 10, 2, 1, 0, 1, AREA, 1, 0, 0, 0, ""
    "Shape", 12, 0, 0, 1, 1, SHAPE, 1, 0, 0, 0, ""
  SITE, -1, NORMAL, NONE, STD, 80, 20, 12, 1
    "Lat", 10, 2, 1, 0, 1, LATITUDE, 1, 0, 0, 0, ""
END
)";

constexpr const char* Screens = R"(DATAWIN 2000, 0, 0, LOCATE, 300, -1
EDIT 12000, 0, 0, 1, SITE, 1, LATITUDE, 1, STD, 1, 2, 3, 4, 2, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
CASE SPACE, 1, SHAPE, 1, =, 1, 1
  STATIC 1, SITE, 1, LATITUDE, 1, 0, 0, 1, 2, 50, STD, LEFT, "", "", 0
ENDCASE
SPREAD 11501, 0, 0, 1, 0, Velora, 0, Spaces, 1, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
DIAGWIN 2002, 0, 0, BLDG_FLR, -1
COMBO 12001, 0, 0, 1, SPACE, 1, SHAPE, 1, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
MODDLG 2500, 0, 0, -1, -1, 200, 300, 0, "Area", NOTIMP, 0, NOTIMP, 1, NOTIMP, 0, NOTIMP, 1
EDIT 12003, 0, 0, 1, SPACE, 1, AREA, 1, STD, 1, 2, 3, 4, 2, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
NONMODTABDLG 3000, 0, 0, -1, -1, 200, 300, 0, "Days", NOTIMP, 0, NOTIMP, 1, NOTIMP, 0, NOTIMP, 1
TABPAGE 3001, 0, 0, "Values"
EDIT 12004, 0, 0, 1, DAY, 1, VALUES, 2, STD, 1, 2, 3, 4, 2, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
MENU 2003, 0, 0, MAIN
BUTTON 10000, 0, 0, 1, LOCATE, STD, 1, 2, 3, 4, "", ""
END
)";

std::string Golden(const std::string& name)
{
    return harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/screendefs/tests/golden/" + name);
}

class Listings : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadFixtureVocabulary(install);
        install.Set("files", "idfile", "IDS.TXT");
        install.Set("files", "comkeyList", "COMKY.TXT");
    }

    void ReadScreens()
    {
        install.Set("options", "CheckUniqueness", "yes");
        install.Write("CONTROL.TXT", Configurations);
        install.Write("SCREENS.TXT", Screens);
        ASSERT_TRUE(ReadControlFile(TRUE));
        ASSERT_TRUE(ReadScreenFile(1));
    }

    // The lines of one range's section of the free-id file.
    static std::string Section(const std::string& file, const std::string& heading)
    {
        size_t start = file.find("\"" + heading + "\"");
        size_t end = file.find('"', file.find('\n', start));
        return file.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(Listings, FreeIdsOfASmallScreenFile)
{
    ReadScreens();
    ASSERT_TRUE(PXWRITEDATAWINIDFILE(3, 5));
    EXPECT_EQ(install.dir.Read("IDS.TXT"), Golden("freeids.txt"));
}

TEST_F(Listings, TheListedIdsAreThoseNoDefinitionUses)
{
    ReadScreens();
    ScreenIdSet used;
    used.AddDefinitions(*Tables().root);
    for (const IdRange& range : ListedIdRanges) {
        for (int id = range.low; id <= range.high; ++id)
            ASSERT_EQ(used.IsFree(static_cast<int16_t>(id)), IsScreenIdFree(static_cast<int16_t>(id)) == TRUE)
                << id;
    }
    EXPECT_FALSE(IsScreenIdFree(12004)); // a control on a tab-dialog page
    EXPECT_FALSE(IsScreenIdFree(3001));
    EXPECT_TRUE(IsScreenIdFree(11500)); // a configuration id, not a control
}

TEST_F(Listings, WhereEachCommandAndKeywordIsUsed)
{
    ReadScreens();
    ASSERT_TRUE(PXWRITECOMKEYLISTING());
    EXPECT_EQ(install.dir.Read("COMKY.TXT"), Golden("comkeylisting.txt"));
}

TEST_F(Listings, RangesEndAtTheirLimitsAndListTheirLastId)
{
    // No windows: every range lists its first ten ids on one line.
    ASSERT_TRUE(PXWRITEDATAWINIDFILE(10, 200));
    std::string file = install.dir.Read("IDS.TXT");
    EXPECT_EQ(Section(file, "Window ID Ranges:"), "\"Window ID Ranges:\" ,\r\n\r\n    2000,    2001,    "
                                                  "2002,    2003,    2004,    2005,    2006,    2007,"
                                                  "    2008,    2009,\r\n\r\n\r\n\r\n");
    EXPECT_NE(file.find("\"Menu ID Ranges:\" ,\r\n\r\n   50000,"), std::string::npos);

    // A range whose ids are all used shows its heading alone; its last id
    // is listed when free. Limits of 0 never stop a range.
    CPanorixData& root = *Tables().root;
    for (int id = 2000; id <= 2498; ++id) {
        auto window = std::make_unique<CPXDataWin>();
        window->m_nID = static_cast<int16_t>(id);
        root.m_dataWins.Add(window.release());
    }
    for (int id = 2500; id <= 2999; ++id) {
        auto dialog = std::make_unique<CPXDlgWin>();
        dialog->m_nID = static_cast<int16_t>(id);
        root.m_dlgWins.Add(dialog.release());
    }
    ASSERT_TRUE(PXWRITEDATAWINIDFILE(0, 0));
    file = install.dir.Read("IDS.TXT");
    EXPECT_EQ(Section(file, "Window ID Ranges:"), "\"Window ID Ranges:\" ,\r\n\r\n    2499,\r\n\r\n");
    EXPECT_EQ(Section(file, "Dialog ID Ranges:"), "\"Dialog ID Ranges:\" ,\r\n\r\n\r\n\r\n");
    std::string tabs = Section(file, "Tab Dialog ID Ranges:");
    EXPECT_NE(tabs.find("    3999,\r\n\r\n"), std::string::npos);
}

TEST_F(Listings, NoDefinitionsOrNoFileMeansNoListing)
{
    DeleteTables();
    EXPECT_FALSE(PXWRITEDATAWINIDFILE(10, 200));
    EXPECT_FALSE(PXWRITECOMKEYLISTING());
    RenewTables();
    install.Set("paths", "panorixPath", install.dir.Path() + "/" + "missing/");
    EXPECT_FALSE(PXWRITEDATAWINIDFILE(10, 200));
    EXPECT_FALSE(PXWRITECOMKEYLISTING());
}

TEST(ModuleStates, NamesAndNumbers)
{
    EXPECT_EQ(ModuleStateFromText("MAIN"), 0);
    EXPECT_EQ(ModuleStateFromText("BLDG_LOP_STMMTR"), 31);
    EXPECT_EQ(ModuleStateFromText("REVIEW"), 37);
    EXPECT_EQ(ModuleStateFromText("review"), -1);
    EXPECT_EQ(ModuleStateFromText("2517"), 2517);
    EXPECT_EQ(ModuleStateFromText("-5"), -5);
    EXPECT_EQ(ModuleStateFromText(""), -1);
}
