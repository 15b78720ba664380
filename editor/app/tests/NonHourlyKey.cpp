// What the editor leaves for the results viewer after a run: the key file
// that names the components of each key's command, byte for byte, on the
// sample project and on models made to show its limits; the recent-results
// lists of the viewer's exchange file; and the shipped keys.
#include "run/nonhourlykey.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "editorcore.h"

#include "harness/drives.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"
#include "win/filesystem.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string Header = "; Key to building component name storage\r\n"
                           ";\r\n"
                           ";   KeyID    VYN Command\r\n"
                           ";   ---------------------------\r\n";

struct Key {
    int id;
    const char* command;
    const char* text;
};

// A copy of the installation with the vocabulary and an empty model loaded,
// drive T for the files a test makes, and the shared symbol list.
class NonHourlyKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.Map('T', scratch.Path());
        ASSERT_TRUE(AfxStartModules());
        ASSERT_NO_FATAL_FAILURE(velora::testing::LoadEmptyModel(treeCommands));
        LoadTemplateDirectory();
        AbortProjectLoad = 0;
        SymbolListBuffer = symbolList.data();
    }
    void TearDown() override
    {
        SymbolListBuffer = nullptr;
        AbortProjectLoad = 0;
        AfxStopModules();
    }

    void OpenSample()
    {
        harness::MessageBoxRecorder boxes;
        ASSERT_TRUE(sample.OnOpenDocument("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.VLP")) << boxes.Texts();
        ASSERT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    }
    // Reads an input file of the test's own as the model.
    void LoadModel(const std::string& input)
    {
        scratch.Write("MODEL.INP", input);
        ASSERT_EQ(TESSAROINITFILEDIRINFO("T:\\", "T:\\", "MODEL.INP"), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 0, 0, 0), 0);
    }
    // Replaces the [NonHourlyKey] section; maxKey < 0 leaves MaxKey out.
    static void SetKeys(int maxKey, const std::vector<Key>& keys)
    {
        ASSERT_TRUE(WriteIniString("NonHourlyKey", nullptr, nullptr));
        if (maxKey >= 0) {
            ASSERT_TRUE(WriteIniInt("NonHourlyKey", "MaxKey", maxKey));
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string n = std::to_string(i + 1);
            ASSERT_TRUE(WriteIniInt("NonHourlyKey", ("KeyID" + n).c_str(), keys[i].id));
            ASSERT_TRUE(WriteIniString("NonHourlyKey", ("KeyCom" + n).c_str(), keys[i].command));
            ASSERT_TRUE(WriteIniString("NonHourlyKey", ("KeySID" + n).c_str(), keys[i].text));
        }
    }

    harness::TestDrives drives;
    harness::TemporaryDirectory scratch;
    std::vector<LONG> treeCommands;
    std::vector<BYTE> symbolList = std::vector<BYTE>(SymbolListBufferSize);
    CVeloraDoc sample;
};

} // namespace

// The shipped keys on the shipped sample: the file the viewer reads after
// the sample's run, beside the project.
TEST_F(NonHourlyKey, TheSampleProjectsKeyFileIsTheGoldenFile)
{
    OpenSample();
    ASSERT_EQ(WriteNonHourlyKeyFile(ProjectDirectory, ProjectName), 1);
    std::string golden =
        harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/editor/app/tests/projects/SAMPLE.NHK");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(harness::ReadHostFile(drives.DriveC() + "/VELORA/PROJECTS/SAMPLE/SAMPLE.NHK"), golden);
}

// The shape of the file for the key lists that matter, on the sample.
TEST_F(NonHourlyKey, KeyListsAndBlocksCoverTheEntriesUpToTheFirstEmptyCommand)
{
    OpenSample();
    const std::string door = "KEYOBJ,  2055,  \"Door\",  1\r\n      \"Entrance\"\r\n\r\n\r\n";
    const std::string system = "KEYOBJ,  2010,  \"HVAC System\",  1\r\n      \"Office air\"\r\n\r\n\r\n";
    struct Case {
        const char* name;
        int maxKey;
        std::vector<Key> keys;
        int16_t result;
        std::string text;
    };
    const Case cases[] = {
        {"no MaxKey", -1, {{2055, "DOOR", "Door"}}, 1, Header + "\r\n\r\nEND"},
        {"MaxKey 0", 0, {{2055, "DOOR", "Door"}}, 1, Header + "\r\n\r\nEND"},
        {"MaxKey cuts the entries",
         1,
         {{2055, "DOOR", "Door"}, {2010, "SYSTEM", "HVAC System"}},
         1,
         Header + ";   2055     DOOR\r\n\r\n\r\n" + door + "END"},
        {"an empty command ends the entries",
         3,
         {{2055, "DOOR", "Door"}, {2019, "", "Thermal Zone"}, {2010, "SYSTEM", "HVAC System"}},
         1,
         Header + ";   2055     DOOR\r\n\r\n\r\n" + door + "END"},
        {"an unknown command ends the blocks",
         3,
         {{2010, "SYSTEM", "HVAC System"}, {2999, "NO-SUCH-COMMAND", "Nothing"}, {2055, "DOOR", "Door"}},
         0,
         Header + ";   2010     SYSTEM\r\n;   2999     NO-SUCH-COMMAND\r\n;   2055     DOOR\r\n\r\n\r\n" +
             system + "END"},
        {"a command without components",
         2,
         {{2065, "DW-HEATER", "DW Heater"}, {2055, "DOOR", "Door"}},
         1,
         Header +
             ";   2065     DW-HEATER\r\n;   2055     DOOR\r\n\r\n\r\nKEYOBJ,  2065,  \"DW Heater\",  "
             "0\r\n\r\n\r\n" +
             door + "END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetKeys(c.maxKey, c.keys);
        EXPECT_EQ(WriteNonHourlyKeyFile("T:\\", "KEYS"), c.result);
        EXPECT_EQ(scratch.Read("KEYS.NHK"), c.text);
    }
}

// The list holds the first 900 components; the file says so and lists them.
TEST_F(NonHourlyKey, ACommandOfMoreThan900ComponentsListsTheFirst900)
{
    std::string input;
    char name[16];
    for (int i = 1; i <= 901; ++i) {
        std::snprintf(name, sizeof name, "P%03d", i);
        input += "\"" + std::string(name) + "\" = POLYGON\n   V1 = ( 0, 0 )\n   ..\n";
    }
    LoadModel(input);
    SetKeys(1, {{2100, "POLYGON", "Polygon"}});
    ASSERT_EQ(WriteNonHourlyKeyFile("T:\\", "MANY"), 1);

    std::string expected = Header + ";   2100     POLYGON\r\n\r\n\r\nKEYOBJ,  2100,  \"Polygon\",  900\r\n";
    for (int i = 1; i <= 900; ++i) {
        std::snprintf(name, sizeof name, "P%03d", i);
        expected += "      \"" + std::string(name) + "\"\r\n";
    }
    EXPECT_EQ(scratch.Read("MANY.NHK"), expected + "\r\n\r\nEND");
}

// A processor that cannot fill the shared list leaves no names of the
// screens' in the file; a file that cannot be written is a failure.
TEST_F(NonHourlyKey, OnlyTheCommandsComponentsAreListedAndAnUnwritableFileFails)
{
    SetKeys(1, {{2055, "DOOR", "Door"}});
    std::fill(symbolList.begin(), symbolList.end(), BYTE{'X'});
    std::memset(symbolList.data() + VynSymbolListCountOffset, 0, 4);
    symbolList[VynSymbolListCountOffset] = 3;
    VYNCLEANUP();
    EXPECT_EQ(WriteNonHourlyKeyFile("T:\\", "EMPTY"), 1);
    EXPECT_EQ(scratch.Read("EMPTY.NHK"),
              Header + ";   2055     DOOR\r\n\r\n\r\nKEYOBJ,  2055,  \"Door\",  0\r\n\r\n\r\nEND");

    EXPECT_EQ(WriteNonHourlyKeyFile("T:\\MISSING\\", "KEYS"), 0);
}

// Every shipped key names a command of the vocabulary and a key object the
// viewer can tell apart from its key lists.
TEST_F(NonHourlyKey, EveryShippedKeyNamesACommandOfTheVocabulary)
{
    const int maxKey = GetIniInt("NonHourlyKey", "MaxKey", 0);
    ASSERT_GT(maxKey, 0);
    std::set<int> ids;
    for (int16_t i = 1; i <= maxKey; ++i) {
        ReadNonHourlyKeyEntry(i);
        SCOPED_TRACE(std::string("entry ") + std::to_string(i) + " " + NonHourlyKeyCommand.str());
        VynInfo info;
        info.commandName = NonHourlyKeyCommand;
        EXPECT_EQ(GETVYNINFO(&info, 1), 1);
        EXPECT_GT(info.command, 0);
        EXPECT_NE(info.command, VYN_NOT_IMPLEMENTED_INDEX);
        EXPECT_FALSE(NonHourlyKeyText.IsEmpty());
        EXPECT_GE(NonHourlyKeyID, 2000) << "key objects are numbered from 2000";
        EXPECT_TRUE(ids.insert(NonHourlyKeyID).second) << NonHourlyKeyID << " twice";
    }
}

namespace {

// The recent-results lists of the viewer's exchange file in the Windows
// directory, beside the viewer's own settings in C:\VELORA.
class RecentResults : public velora::testing::SettingsTest {
protected:
    RecentResults() { WriteIni("[paths]\r\nLUMIRAPath=C:\\VELORA\\\r\ndefaultPath=C:\\NOWHERE\\\r\n"); }

    std::string ExchangeHostPath() const { return drives.DriveC() + "/WINDOWS/Lumira.INI"; }
    void Touch(const std::string& name) const { scratch.Write(name, "x"); }
    // "count,new" and then "results>weather" for each entry numbered 1 to 8
    // that has either, in order.
    static std::string Lists()
    {
        auto value = [](const char* section, const std::string& key) {
            char text[300] = {};
            GetPrivateProfileString(section, key.c_str(), "", text, sizeof text, "Lumira.INI");
            return std::string(text);
        };
        std::string lists =
            value("RecentResults", "NumRecentResults") + "," + value("RecentResults", "NewEntries");
        for (int i = 1; i <= 8; ++i) {
            std::string key = "Entry" + std::to_string(i);
            std::string results = value("RecentResults", key);
            std::string weather = value("RecentWeather", key);
            if (!results.empty() || !weather.empty())
                lists += " " + results + ">" + weather;
        }
        return lists;
    }
};

} // namespace

TEST_F(RecentResults, TheProjectGoesFirstAndTheListKeepsTheViewersMaximum)
{
    // Older entries: A, B, C and D exist, GONE does not.
    const std::string older = "[RecentResults]\r\nNumRecentResults=5\r\nNewEntries=2\r\n"
                              "Entry1=T:\\A.VLP\r\nEntry2=t:\\new.vlp\r\nEntry3=T:\\GONE.VLP\r\n"
                              "Entry4=T:\\B.VLP\r\nEntry5=T:\\C.VLP\r\nEntry6=T:\\D.VLP\r\n"
                              "[RecentWeather]\r\nEntry1=WA\r\nEntry2=WN\r\nEntry3=WG\r\nEntry4=WB\r\n"
                              "Entry5=WC\r\nEntry6=WD\r\n";
    struct Case {
        const char* name;
        const char* lists;  // the exchange file before, null for none
        const char* viewer; // the viewer's settings, null for none
        std::vector<std::string> files;
        int16_t result;
        std::string after;
    };
    // Seven older entries that all exist.
    const std::string many =
        "[RecentResults]\r\nNumRecentResults=7\r\nNewEntries=6\r\n"
        "Entry1=T:\\A.VLP\r\nEntry2=T:\\B.VLP\r\nEntry3=T:\\C.VLP\r\nEntry4=T:\\D.VLP\r\n"
        "Entry5=T:\\E.VLP\r\nEntry6=T:\\F.VLP\r\nEntry7=T:\\G.VLP\r\n"
        "[RecentWeather]\r\nEntry1=WA\r\nEntry2=WB\r\nEntry3=WC\r\nEntry4=WD\r\n"
        "Entry5=WE\r\nEntry6=WF\r\nEntry7=WG\r\n";
    // Counts far beyond the entries the file holds and the maximum.
    const std::string huge = "[RecentResults]\r\nNumRecentResults=2147483647\r\nNewEntries=2147483647\r\n"
                             "Entry1=T:\\A.VLP\r\nEntry3=T:\\B.VLP\r\n"
                             "[RecentWeather]\r\nEntry1=WA\r\nEntry3=WB\r\n";
    const std::vector<std::string> all = {"NEW.VLP", "W.BIN", "A.VLP", "B.VLP", "C.VLP",
                                          "D.VLP",   "E.VLP", "F.VLP", "G.VLP"};
    const Case cases[] = {
        {"a first run", nullptr, nullptr, all, 1, R"(1,1 T:\NEW.VLP>T:\W.BIN)"},
        {"the same project and a vanished file go", older.c_str(), nullptr, all, 1,
         R"(4,3 T:\NEW.VLP>T:\W.BIN T:\A.VLP>WA T:\B.VLP>WB T:\C.VLP>WC T:\C.VLP>WC T:\D.VLP>WD)"},
        {"the viewer's maximum", older.c_str(), "[options]\r\nRecentResults=2\r\n", all, 1,
         R"(2,2 T:\NEW.VLP>T:\W.BIN T:\A.VLP>WA T:\GONE.VLP>WG T:\B.VLP>WB T:\C.VLP>WC T:\D.VLP>WD)"},
        {"6 without the viewer's settings", many.c_str(), nullptr, all, 1,
         R"(6,6 T:\NEW.VLP>T:\W.BIN T:\A.VLP>WA T:\B.VLP>WB T:\C.VLP>WC T:\D.VLP>WD T:\E.VLP>WE T:\G.VLP>WG)"},
        {"6 without the viewer's maximum", many.c_str(), "[options]\r\n", all, 1,
         R"(6,6 T:\NEW.VLP>T:\W.BIN T:\A.VLP>WA T:\B.VLP>WB T:\C.VLP>WC T:\D.VLP>WD T:\E.VLP>WE T:\G.VLP>WG)"},
        {"counts beyond the entries and the maximum", huge.c_str(), nullptr, all, 1,
         R"(3,6 T:\NEW.VLP>T:\W.BIN T:\A.VLP>WA T:\B.VLP>WB)"},
        {"no project file",
         older.c_str(),
         nullptr,
         {"W.BIN", "A.VLP"},
         0,
         R"(5,2 T:\A.VLP>WA t:\new.vlp>WN T:\GONE.VLP>WG T:\B.VLP>WB T:\C.VLP>WC T:\D.VLP>WD)"},
        {"no weather file",
         older.c_str(),
         nullptr,
         {"NEW.VLP", "A.VLP"},
         0,
         R"(5,2 T:\A.VLP>WA t:\new.vlp>WN T:\GONE.VLP>WG T:\B.VLP>WB T:\C.VLP>WC T:\D.VLP>WD)"},
        {"a maximum of 0", older.c_str(), "[options]\r\nRecentResults=0\r\n", all, 0,
         R"(5,2 T:\A.VLP>WA t:\new.vlp>WN T:\GONE.VLP>WG T:\B.VLP>WB T:\C.VLP>WC T:\D.VLP>WD)"},
        {"a negative maximum", older.c_str(), "[options]\r\nRecentResults=-1\r\n", all, 0,
         R"(5,2 T:\A.VLP>WA t:\new.vlp>WN T:\GONE.VLP>WG T:\B.VLP>WB T:\C.VLP>WC T:\D.VLP>WD)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : all)
            std::remove(scratch.File(file).c_str());
        for (const std::string& file : c.files)
            Touch(file);
        std::remove(ExchangeHostPath().c_str());
        if (c.lists)
            harness::WriteHostFile(ExchangeHostPath(), c.lists);
        std::remove((drives.DriveC() + "/VELORA/LUMIRA.INI").c_str());
        if (c.viewer)
            harness::WriteHostFile(drives.DriveC() + "/VELORA/LUMIRA.INI", c.viewer);
        std::string before = harness::ReadHostFile(ExchangeHostPath());

        EXPECT_EQ(UpdateRecentResults("T:\\", "NEW", "T:\\W.BIN"), c.result);
        EXPECT_EQ(Lists(), c.after);
        if (c.result == 0) {
            EXPECT_EQ(harness::ReadHostFile(ExchangeHostPath()), before) << "nothing written";
        }
    }
}

// A second run counts the new entries up to the maximum.
TEST_F(RecentResults, NewEntriesCountUpToTheMaximum)
{
    Touch("NEW.VLP");
    Touch("W.BIN");
    harness::WriteHostFile(drives.DriveC() + "/VELORA/LUMIRA.INI", "[options]\r\nRecentResults=2\r\n");
    std::vector<std::string> counts;
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(UpdateRecentResults("T:\\", "NEW", "T:\\W.BIN"), 1);
        counts.push_back(Lists().substr(0, 3));
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"1,1", "1,2", "1,2"}));
}

namespace {
std::vector<int> g_countsSeenByWrites;
void RecordCount()
{
    g_countsSeenByWrites.push_back(
        static_cast<int>(GetPrivateProfileInt("RecentResults", "NumRecentResults", -1, "Lumira.INI")));
}
} // namespace

// The count is written last: a reader at any moment between the writes
// finds the old count, never one that takes in entries not yet written.
TEST_F(RecentResults, TheCountIsWrittenAfterTheEntries)
{
    Touch("NEW.VLP");
    Touch("W.BIN");
    Touch("A.VLP");
    harness::WriteHostFile(ExchangeHostPath(), "[RecentResults]\r\nNumRecentResults=1\r\nEntry1=T:\\A.VLP\r\n"
                                               "[RecentWeather]\r\nEntry1=WA\r\n");
    g_countsSeenByWrites.clear();
    profile::internal::SetWriteHook(RecordCount);
    int16_t result = UpdateRecentResults("T:\\", "NEW", "T:\\W.BIN");
    profile::internal::SetWriteHook(nullptr);

    ASSERT_EQ(result, 1);
    EXPECT_EQ(Lists(), R"(2,1 T:\NEW.VLP>T:\W.BIN T:\A.VLP>WA)");
    ASSERT_FALSE(g_countsSeenByWrites.empty());
    for (int count : g_countsSeenByWrites)
        EXPECT_EQ(count, 1) << "the count changes with the last write only";
}

// The viewer's settings are looked for in LUMIRAPath, then defaultPath.
TEST_F(RecentResults, TheViewersSettingsAreFoundInEitherDirectory)
{
    CString path;
    EXPECT_STREQ(GetViewerIniPath(path), "");
    harness::WriteHostFile(drives.DriveC() + "/VELORA/LUMIRA.INI", "");
    EXPECT_STREQ(GetViewerIniPath(path), "C:\\VELORA\\Lumira.INI");
    WriteIni("[paths]\r\nLUMIRAPath=C:\\NOWHERE\\\r\ndefaultPath=C:\\VELORA\\\r\n");
    EXPECT_STREQ(GetViewerIniPath(path), "C:\\VELORA\\Lumira.INI");
}
