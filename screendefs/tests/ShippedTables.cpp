// The installation's own units, symbols and weather files load without a
// complaint, from their text and then from the caches that wrote.
#include "harness/messageboxes.h"
#include "install.h"
#include "samples.h"
#include "symbolstable.h"
#include "unitstable.h"
#include "weatherlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace panorix;
using namespace panorix::testing;

TEST(ShippedTables, UnitsSymbolsAndWeatherLoadFromTextThenFromCache)
{
    const std::string data = std::string(VELORA_SOURCE_DIR) + "/data/";
    const std::string symbols = std::string(VELORA_BUILD_DIR) + "/drive_c/VELORA/PANORIX/VYNSYMS.TXT";
    // The symbols file is generated from the vocabulary by the full build.
    for (const std::string& file :
         {data + "QENZ/VYNKEYS.DEF", data + "PANORIX/VYNUNITS.TXT", data + "PANORIX/WTHRLOCS.DAT", symbols}) {
        if (!std::filesystem::exists(file))
            GTEST_SKIP() << file << " is not there";
    }

    ScratchInstall install;
    install.Write("VYNKEYS.DEF", harness::ReadHostFile(data + "QENZ/VYNKEYS.DEF"));
    install.Write("VYNUNITS.TXT", harness::ReadHostFile(data + "PANORIX/VYNUNITS.TXT"));
    install.Write("WTHRLOCS.DAT", harness::ReadHostFile(data + "PANORIX/WTHRLOCS.DAT"));
    install.Write("VYNSYMS.TXT", harness::ReadHostFile(symbols));
    install.Set("files", "vynkeyfile", "VYNKEYS.DEF");
    install.Set("files", "unitsfile", "VYNUNITS.TXT");
    install.Set("files", "unitsbinfile", "VYNUNITS.BIN");
    install.Set("files", "symbolsfile", "VYNSYMS.TXT");
    install.Set("files", "symbolbinfile", "VYNSYMS.BIN");
    install.Set("files", "weatherfile", "WTHRLOCS.DAT");

    harness::MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadUnits(TRUE));
    ASSERT_TRUE(LoadSymbols(TRUE));
    ASSERT_TRUE(ReadWeatherList(TRUE));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_GT(Tables().units->GetSize(), 0);
    EXPECT_GT(Tables().symbols->GetSize(), 0);
    EXPECT_GT(Tables().root->m_weather.GetSize(), 0);
    // The symbols of types 100 and above are the vocabulary's own list.
    for (int i = 0; i < Tables().symbols->GetSize(); ++i)
        EXPECT_GE(Tables().symbols->GetAt(i)->m_nType, 100);

    std::string units = ArchiveBytes([](CArchive& ar) { Tables().units->Serialize(ar); });
    std::string symbolTable = ArchiveBytes([](CArchive& ar) { Tables().symbols->Serialize(ar); });
    RenewTables();
    ASSERT_TRUE(LoadUnits(TRUE));
    ASSERT_TRUE(LoadSymbols(TRUE));
    EXPECT_EQ(ArchiveBytes([](CArchive& ar) { Tables().units->Serialize(ar); }), units);
    EXPECT_EQ(ArchiveBytes([](CArchive& ar) { Tables().symbols->Serialize(ar); }), symbolTable);
    EXPECT_TRUE(boxes.Shown().empty());
}
