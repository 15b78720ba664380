// The start-up calls over a small installation: every table from its text,
// then from its caches, the screen cache rebuilt exactly when one of its
// stamped sources changed, and the keyword file that must be there.
#include "defaultdata.h"
#include "harness/messageboxes.h"
#include "install.h"
#include "panorix/panorix.h"
#include "stringtables.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace panorix;
using namespace panorix::testing;

namespace {

constexpr const char* Control = "EDIT ShowGrid, 112\nEND\n";
// Same size with another window id: tells a text read from a cache load.
constexpr const char* Screens = "DATAWIN 2000, 0, 0, LOCATE, 300, -1\nEND\n";
constexpr const char* OtherScreens = "DATAWIN 2009, 0, 0, LOCATE, 300, -1\nEND\n";

class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteTextTables();
        DeleteDefaultData();
        LoadFixtureVocabulary(install);
        install.Set("files", "Keyvant", "VYN.KVC");
        const char* files[][3] = {
            {"controlfile", nullptr, "CONTROL.TXT"},         {"screenfile", nullptr, "SCREENS.TXT"},
            {"weatherfile", nullptr, "WEATHER.TXT"},         {"unitsfile", "unitsbinfile", "UNITS.TXT"},
            {"symbolsfile", "symbolbinfile", "SYMBOLS.TXT"}, {"stringfile", "stringbinfile", "STRS.TXT"},
            {"bitmapfile", "bitmapbinfile", "BMPS.TXT"},     {"metafilefile", "metafilebinfile", "META.TXT"},
            {"defaultfile", "defaultbinfile", "DEFLT.TXT"},
        };
        for (auto& file : files) {
            install.Set("files", file[0], file[2]);
            if (file[1])
                install.Set("files", file[1],
                            std::string(file[2]).replace(std::string(file[2]).find('.'), 4, ".BIN"));
        }
        install.Write("CONTROL.TXT", Control);
        install.Write("SCREENS.TXT", Screens);
        install.Write("WEATHER.TXT", "A.BIN, TMY, \"A\", 1, 1, 1, 1\nEND\n");
        install.Write("UNITS.TXT", "  1    m                       ft\n");
        install.Write("SYMBOLS.TXT", "\"Fuel\", 120, 1, \"Gas\",\n\"END_SYMBOL_TABLE\",\n");
        install.Write("STRS.TXT", "101, \"OK\"\nEND\n");
        install.Write("BMPS.TXT", "1, \"a.bmp\"\nEND\n");
        install.Write("META.TXT", "1, \"a.wmf\"\nEND\n");
        install.Write("DEFLT.TXT", "SITE, 1, LATITUDE, \"Latitude\", 1, 0, 0, 0, \"\"\nEND\n");
    }
    void TearDown() override
    {
        DeleteTextTables();
        DeleteDefaultData();
    }

    // Puts the other screen file of the same size in place, its time kept,
    // so only a text read shows it.
    void SwapScreensQuietly()
    {
        auto time = install.TimeOf("SCREENS.TXT");
        install.Write("SCREENS.TXT", OtherScreens);
        install.SetTime("SCREENS.TXT", time);
    }
    int16_t LoadedWindowId()
    {
        const CPanorixData* root = Tables().root;
        return root && root->m_dataWins.GetSize() == 1 ? root->m_dataWins.GetAt(0)->m_nID : -1;
    }

    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(StartUp, EveryTableLoadsFromTextThenFromTheCaches)
{
    ASSERT_TRUE(PXINITALLDATA(1));
    EXPECT_EQ(LoadedWindowId(), 2000);
    for (const char* cache :
         {"SCREENS.BIN", "UNITS.BIN", "SYMBOLS.BIN", "STRS.BIN", "BMPS.BIN", "META.BIN", "DEFLT.BIN"})
        EXPECT_TRUE(install.Exists(cache)) << cache;
    SwapScreensQuietly();
    ASSERT_TRUE(PXINITALLDATA(1));
    EXPECT_EQ(LoadedWindowId(), 2000) << "the screen cache was taken";
    EXPECT_EQ(Tables().root->m_weather.GetSize(), 1);
    EXPECT_EQ(Tables().root->m_edits.GetSize(), 1);
    ASSERT_NE(PXGETUNITSSTRING(1, 0), nullptr);
    EXPECT_STREQ(*PXGETUNITSSTRING(1, 0), "ft");
    EXPECT_STREQ(PXGETSTRING(101), "OK");
    EXPECT_NE(PXGETBITMAP(1), nullptr);
    EXPECT_NE(PXGETMETAFILE(1), nullptr);
    EXPECT_NE(PXGETDEFAULTDATA(1), nullptr);
    char name[40] = {};
    EXPECT_TRUE(PXGETSYMBOL(120 | (1 << 16), name));
    EXPECT_STREQ(name, "Gas");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StartUp, TheScreenCacheIsRebuiltWhenAStampedSourceChanges)
{
    struct Case {
        const char* what;
        std::function<void(ScratchInstall&)> change;
        int16_t forceText;
        int16_t windowId; // 2009: the text was read again
    };
    const Case cases[] = {
        {"nothing changed", [](ScratchInstall&) {}, 0, 2000},
        {"screen file one second older", [](ScratchInstall& i) { i.Age("SCREENS.TXT", 1); }, 0, 2009},
        {"control file of another size",
         [](ScratchInstall& i) {
             auto time = i.TimeOf("CONTROL.TXT");
             i.Write("CONTROL.TXT", std::string("; grown\n") + Control);
             i.SetTime("CONTROL.TXT", time);
         },
         0, 2009},
        {"keyword file older", [](ScratchInstall& i) { i.Age("VYN.KEY", 3); }, 0, 2009},
        {"INI names another screen file",
         [](ScratchInstall& i) {
             i.Write("SCREEN2.TXT", OtherScreens);
             i.Set("files", "screenfile", "SCREEN2.TXT");
         },
         0, 2009},
        // The weather list has no stamp: changing it alone keeps the cache.
        {"weather list changed",
         [](ScratchInstall& i) {
             i.Write("WEATHER.TXT", "B.BIN, TMY, \"Bee\", 1, 1, 1, 1\nEND\n");
             i.Age("WEATHER.TXT", 7);
         },
         0, 2000},
        {"text forced", [](ScratchInstall&) {}, 1, 2009},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(PXREADSCREENDATA(0, 1)) << c.what;
        SwapScreensQuietly();
        c.change(install);
        ASSERT_TRUE(PXREADSCREENDATA(c.forceText, 1)) << c.what;
        EXPECT_EQ(LoadedWindowId(), c.windowId) << c.what;
        // A text read rewrote the cache: the next load gives the same.
        ASSERT_TRUE(PXREADSCREENDATA(0, 1)) << c.what;
        EXPECT_EQ(LoadedWindowId(), c.windowId) << c.what;
        install.Write("SCREENS.TXT", Screens);
        install.Write("CONTROL.TXT", Control);
        install.Set("files", "screenfile", "SCREENS.TXT");
        std::filesystem::remove(install.dir.File("SCREENS.BIN"));
    }
}

TEST_F(StartUp, AControlFileErrorStillReadsTheRestButWritesNoCache)
{
    install.Write("CONTROL.TXT", "EDIT ShowGrid, 112\nSPREAD Broken, x\nEND\n");
    install.Write("WEATHER.TXT", "A.BIN, EPW, \"A\", 1, 1, 1, 1\nEND\n");
    EXPECT_FALSE(PXREADSCREENDATA(0, 1));
    EXPECT_EQ(LoadedWindowId(), 2000) << "the screen file was read";
    EXPECT_EQ(boxes.Shown().size(), 2u) << "the control file's and the weather list's errors";
    EXPECT_FALSE(install.Exists("SCREENS.BIN"));
    EXPECT_EQ(PXGETUNITSSTRING(1, 1), nullptr) << "the load stopped before the units";
}

TEST_F(StartUp, AMissingKeywordFileIsReportedEvenWhenErrorsAreNotShown)
{
    std::filesystem::remove(install.dir.File("VYN.KEY"));
    EXPECT_FALSE(PXINITALLDATA(0));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "File " + install.dir.File("VYN.KEY") + " does not exist");
    EXPECT_FALSE(install.Exists("SCREENS.BIN")) << "nothing else was loaded";
}

TEST_F(StartUp, ACacheThatCannotBeWrittenEndsInFalse)
{
    install.Set("files", "screenbinfile", "NO/SUCH/DIR/SCREENS.BIN");
    EXPECT_FALSE(PXREADSCREENDATA(1, 0));
}
