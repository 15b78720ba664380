// The installation's control file, screen file, strings, bitmaps,
// metafiles and default data read with the library's own parsers and the
// shipped vocabulary, each without a single complaint.
#include "controlfile.h"
#include "harness/messageboxes.h"
#include "install.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "screenfile.h"
#include "stringtables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace panorix;
using namespace panorix::testing;

TEST(ShippedScreens, EveryDefinitionFileReadsCleanly)
{
    const std::string data = std::string(VELORA_SOURCE_DIR) + "/data/";
    // The default data are generated from the vocabulary by the full build.
    const std::string defaults = std::string(VELORA_BUILD_DIR) + "/drive_c/VELORA/PANORIX/VYNDEFLT.TXT";
    const char* sources[] = {"QENZ/VYNKEYS.DEF",    "PANORIX/VYNCTRL.TXT", "PANORIX/VYNSCRN.TXT",
                             "PANORIX/VYNSTRS.TXT", "PANORIX/VYNBMPS.TXT", "PANORIX/VYNMETA.TXT"};
    for (const char* file : sources) {
        if (!std::filesystem::exists(data + file))
            GTEST_SKIP() << file << " is not there";
    }
    if (!std::filesystem::exists(defaults))
        GTEST_SKIP() << defaults << " is not there";

    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
    const std::string keywords =
        install.Write("VYNKEYS.DEF", harness::ReadHostFile(data + "QENZ/VYNKEYS.DEF"));
    install.Set("files", "vynkeyfile", "VYNKEYS.DEF");
    ASSERT_EQ(LOADVYNKEYFILE(keywords.c_str(), "VYNKEYS.DEF", nullptr), 1);
    install.Set("options", "CheckUniqueness", "yes");
    struct Table {
        const char* key;
        const char* cacheKey;
        const char* name;
    };
    const Table files[] = {
        {"controlfile", nullptr, "VYNCTRL.TXT"},
        {"screenfile", nullptr, "VYNSCRN.TXT"},
        {"stringfile", "stringbinfile", "VYNSTRS.TXT"},
        {"bitmapfile", "bitmapbinfile", "VYNBMPS.TXT"},
        {"metafilefile", "metafilebinfile", "VYNMETA.TXT"},
    };
    for (const Table& table : files) {
        install.Write(table.name, harness::ReadHostFile(data + "PANORIX/" + table.name));
        install.Set("files", table.key, table.name);
        if (table.cacheKey)
            install.Set("files", table.cacheKey, std::string(table.name).substr(0, 8) + "BIN");
    }
    install.Write("VYNDEFLT.TXT", harness::ReadHostFile(defaults));
    install.Set("files", "defaultfile", "VYNDEFLT.TXT");
    install.Set("files", "defaultbinfile", "VYNDEFLT.BIN");

    EXPECT_TRUE(ReadControlFile(TRUE));
    EXPECT_TRUE(ReadScreenFile(1));
    EXPECT_TRUE(PXREADSTRINGDATAARRAY(1));
    EXPECT_TRUE(PXREADBITMAPDATAARRAY(1));
    EXPECT_TRUE(PXREADMETAFILEDATAARRAY(1));
    EXPECT_TRUE(PXREADDEFAULTDATAARRAY(1));
    for (const messagebox::Request& box : boxes.Shown())
        ADD_FAILURE() << box.text;

    const CPanorixData& root = *Tables().root;
    EXPECT_GT(root.m_menus.GetSize(), 0);
    EXPECT_GT(root.m_dataWins.GetSize(), 0);
    EXPECT_NE(PXGETSTRING(101), nullptr); // the OK caption
    EXPECT_NE(PXGETDEFAULTDATA(1), nullptr);
    // The polygon dialog's vertex grid: V1 to V30 down, X and Y across.
    const CPXVLSpreadConfig* vertices = PXGETVLSPREADCONFIG(11516, 0);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->m_nMode, 1);
    EXPECT_EQ(vertices->m_columns.GetSize(), 30);
    EXPECT_EQ(vertices->m_columns.GetAt(29)->m_nKeyword, vertices->m_columns.GetAt(0)->m_nKeyword + 29);
    DeleteTextTables();
}
