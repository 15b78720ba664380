// The shipped non-hourly catalogues and VELORA.INI's [NonHourlyKey]: the
// list files keep the grammar the viewer reads, and every key they use is
// one the key file lists.
#include "CatalogueReader.h"

#include "harness/scratch.h"
#include "harness/treepaths.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

namespace {

std::string DataFile(const std::string& name)
{
    return harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/" + name);
}

// [NonHourlyKey] of the shipped VELORA.INI: key id by command.
std::map<std::string, int> NonHourlyKeys()
{
    const std::string ini = DataFile("VELORA.INI");
    const auto section = ini.find("[NonHourlyKey]");
    EXPECT_NE(section, std::string::npos);
    const std::string text = ini.substr(section, ini.find("\n[", section) - section);
    std::map<std::string, std::string> values;
    const std::regex line(R"(\n([A-Za-z]+[0-9]*)=([^\r\n]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = (*it)[2];
    std::map<std::string, int> keys;
    const int count = std::stoi(values["MaxKey"]);
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_FALSE(values["KeySID" + n].empty()) << i;
        keys[values["KeyCom" + n]] = std::stoi(values["KeyID" + n]);
    }
    return keys;
}

TEST(Catalogues, KeyEntriesNameEveryComponentTypeOfThePageLayouts)
{
    const std::map<std::string, int> keys = NonHourlyKeys();
    const std::string vocabulary = DataFile("QENZ/VYNKEYS.DEF");
    for (const auto& [command, key] : keys)
        EXPECT_TRUE(std::regex_search(vocabulary, std::regex("\nCOMMAND [0-9]+ " + command + " ")))
            << command << " is not a command";
    // The component types a page can be repeated for, by their keys.
    std::set<int> ids;
    for (const auto& entry : keys)
        ids.insert(entry.second);
    EXPECT_EQ(ids,
              (std::set<int>{2070, 2020, 2046, 2040, 2050, 2055, 2010, 2019, 2061, 2062, 2063, 2064, 2065,
                             2066, 2068, 2069, 2085, 2086, 2087, 2088, 2005, 2006, 2007, 2001, 2091}));
}

TEST(Catalogues, ShippedListFilesKeepTheGrammarAndKnownKeys)
{
    std::set<int> known;
    for (const auto& entry : NonHourlyKeys())
        known.insert(entry.second);
    for (const char* name : {"LOADS.LST", "SYSTEMS.LST", "ECONOMIC.LST"}) {
        SCOPED_TRACE(name);
        catalogue::Catalogue list;
        ASSERT_NO_THROW(list = catalogue::Reader(DataFile(name)).Read());
        EXPECT_FALSE(list.items.empty());
        for (int key : list.keys) {
            if (key >= 2000)
                EXPECT_TRUE(known.contains(key)) << key;
            else
                EXPECT_NE(std::find(list.keyLists.begin(), list.keyLists.end(), key), list.keyLists.end())
                    << key;
        }
        // No two entries alike: the viewer finds a series' entry by its integers.
        std::set<std::array<int, 13>> seen;
        for (const auto& item : list.items) {
            auto compared = item.integers;
            compared[8] = 0;
            EXPECT_TRUE(seen.insert(compared).second) << item.name;
        }
    }
}

// The checker refuses what the viewer's reader would misread or refuse.
TEST(Catalogues, TheCheckerRefusesFaultyLists)
{
    const char* faulty[] = {
        "HEADING2,\"Loads\",0,\nEND,\n",                      // no HEADING1 first
        "END,\n",                                             // END first
        "HEADING1,\"A\",0,\nHEADING3,\"C\",0,\nEND,\n",       // a level left out
        "ITEM,\"X\",\"\",1,1,0,0,0,0,0,0,0,0,0,0,0,\nEND,\n", // an item before a heading
        "HEADING1 ,\"Loads\",0,\nEND,\n",                     // a blank after the keyword
        "heading1,\"Loads\",0,\nEND,\n",                      // not a keyword
        "HEADING1,\"Loads\",1,\nEND,\n",                      // a count without its integers
        "HEADING1,\"Loads,0,\nEND,\n",                        // no closing quote
        "HEADING1,\"Loads\",0,\n",                            // no END
        "HEADING1,\"Loads\",0,\nITEM,\"X\",\"\",1,1,0,0,0,0,0,0,0,0,0,0,\nEND,\n", // 12 integers
    };
    for (const char* text : faulty)
        EXPECT_THROW(catalogue::Reader(text).Read(), std::runtime_error) << text;
    EXPECT_NO_THROW(catalogue::Reader("; comment\nHEADING1,\"A\",0,\nHEADING2,\"B\",1,2070,\n"
                                      "ITEM,\"X\",\"kW\",1,1,0,-1,1,12,1,1,0,0,1,-1,0,\nEND,")
                        .Read());
}

} // namespace
