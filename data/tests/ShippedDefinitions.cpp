// The installation's definition files (data/PANORIX) agree with the VYN
// vocabulary and hold every window, dialog, page and string the program
// asks for. These are checks of the data, read field by field the way the
// definition files separate them; the files' own readers are PANORIX's.
#include "keyvant/keyvant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string DataFile(const std::string& name)
{
    return std::string(VELORA_SOURCE_DIR) + "/data/" + name;
}

struct Field {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;
    std::vector<Field> fields;
};

// The fields of each line: separated by commas, blanks and line ends, a
// quoted field kept whole, ";" outside quotes ending the line.
std::vector<Line> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        Line line;
        line.number = number;
        std::string token;
        auto flush = [&] {
            if (!token.empty())
                line.fields.push_back({token, false});
            token.clear();
        };
        for (size_t i = 0; i < text.size(); ++i) {
            char ch = text[i];
            if (ch == ';')
                break;
            if (ch == '"') {
                flush();
                size_t close = text.find('"', i + 1);
                EXPECT_NE(close, std::string::npos) << path << ":" << number << " has no closing quote";
                if (close == std::string::npos)
                    break;
                line.fields.push_back({text.substr(i + 1, close - i - 1), true});
                i = close;
            } else if (ch == ',' || std::isspace(static_cast<unsigned char>(ch))) {
                flush();
            } else {
                token += ch;
            }
        }
        flush();
        if (!line.fields.empty())
            lines.push_back(line);
    }
    return lines;
}

bool IsInteger(const Field& field)
{
    const std::string& t = field.text;
    if (field.quoted || t.empty())
        return false;
    size_t start = t[0] == '-' ? 1 : 0;
    return start < t.size() && t.find_first_not_of("0123456789", start) == std::string::npos;
}

bool IsName(const Field& field)
{
    return !field.quoted && !field.text.empty() && !std::isdigit(static_cast<unsigned char>(field.text[0])) &&
           field.text[0] != '-';
}

class ShippedDefinitions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string path = DataFile("QENZ/VYNKEYS.DEF");
        ASSERT_EQ(LOADVYNKEYFILE(path.c_str(), "VYNKEYS.DEF", nullptr), 1);
    }

    static bool IsCommand(const std::string& name)
    {
        VynInfo info;
        info.commandName = name.c_str();
        info.keywordName = nullptr;
        return GETVYNINFO(&info, 1) != 0;
    }

    static bool Resolves(const std::string& command, const std::string& keyword, int qualifier)
    {
        VynInfo info;
        info.commandName = command.c_str();
        info.keywordName = keyword.c_str();
        return GETVYNINFO(&info, static_cast<SHORT>(qualifier)) != 0;
    }

    // The configuration names of the control file, by record keyword.
    static std::set<std::string> ConfigurationNames()
    {
        static const std::set<std::string> kinds = {"EDIT",     "CHECKBOX", "RADIOFIRST", "RADIONEXT", "COMBO",
                                                    "MAPCOMBO", "SPREAD",   "BITMAP",     "METAFILE",  "GRAPH"};
        std::set<std::string> names;
        for (const Line& line : ReadLines(DataFile("PANORIX/VYNCTRL.TXT")))
            if (line.fields.size() >= 3 && kinds.count(line.fields[0].text) && IsInteger(line.fields[2]))
                names.insert(line.fields[1].text);
        return names;
    }
};

// A control with one of these ids is bound to a project setting, which it
// names by a configuration of the control file.
bool BoundToProjectSetting(const Line& line)
{
    static const std::set<std::string> controls = {"EDIT",      "NAVEDIT",  "COMBO",  "MAPCOMBO",
                                                   "SPREAD",    "CHECKBOX", "RADIOFIRST", "RADIONEXT",
                                                   "BITMAP",    "METAFILE", "GRAPH"};
    if (line.fields.size() < 2 || !controls.count(line.fields[0].text) || !IsInteger(line.fields[1]))
        return false;
    long id = std::stol(line.fields[1].text);
    return (id >= 26000 && id <= 31999) || (id >= 11000 && id <= 11999);
}

TEST_F(ShippedDefinitions, EveryBindingOfTheScreensResolves)
{
    const std::set<std::string> configurations = ConfigurationNames();
    ASSERT_FALSE(configurations.empty());
    int bindings = 0;
    for (const Line& line : ReadLines(DataFile("PANORIX/VYNSCRN.TXT"))) {
        const auto& f = line.fields;
        // Buttons bind nothing.
        if (f[0].text == "BUTTON" || f[0].text == "BMPBUTTON" || f[0].text == "ICONBUTTON")
            continue;
        // A binding is a command, a qualifier and a keyword in a row; the
        // first of a control bound to a project setting names the setting.
        bool settingBinding = BoundToProjectSetting(line);
        for (size_t i = 0; i + 2 < f.size(); ++i) {
            if (!IsName(f[i]) || !IsInteger(f[i + 1]) || !IsName(f[i + 2]))
                continue;
            const std::string& command = f[i].text;
            const std::string& keyword = f[i + 2].text;
            if (command == "Velora" || settingBinding) {
                EXPECT_TRUE(configurations.count(keyword))
                    << "VYNSCRN.TXT:" << line.number << " names no configuration: " << keyword;
            } else if (command == "NOTIMP") {
                EXPECT_EQ(keyword, "NOTIMP") << "VYNSCRN.TXT:" << line.number;
            } else if (IsCommand(command)) {
                EXPECT_TRUE(Resolves(command, keyword, std::stoi(f[i + 1].text)))
                    << "VYNSCRN.TXT:" << line.number << ": " << command << " / " << keyword;
            } else {
                continue;
            }
            ++bindings;
            settingBinding = false;
            i += 2;
        }
    }
    EXPECT_GT(bindings, 500);
}

TEST_F(ShippedDefinitions, EveryCommandAndKeywordOfTheListsResolves)
{
    // The two list records, read as one stream of fields.
    std::vector<Field> stream;
    for (const Line& line : ReadLines(DataFile("PANORIX/VYNCTRL.TXT")))
        stream.insert(stream.end(), line.fields.begin(), line.fields.end());

    std::set<int> commandLists, keywordLists;
    for (size_t i = 0; i < stream.size(); ++i) {
        if (stream[i].quoted)
            continue;
        if (stream[i].text == "VYNCOMMANDLIST") {
            int type = std::stoi(stream.at(i + 1).text), count = std::stoi(stream.at(i + 2).text);
            commandLists.insert(type);
            for (int c = 0; c < count; ++c) {
                const Field& name = stream.at(i + 3 + c);
                EXPECT_TRUE(name.quoted && IsCommand(name.text)) << "list " << type << ": " << name.text;
            }
        } else if (stream[i].text == "VYNCOMKEYLIST") {
            int type = std::stoi(stream.at(i + 1).text), commands = std::stoi(stream.at(i + 2).text);
            keywordLists.insert(type);
            size_t at = i + 3;
            for (int c = 0; c < commands; ++c) {
                const Field& command = stream.at(at++);
                EXPECT_TRUE(command.quoted && IsCommand(command.text)) << "list " << type << ": " << command.text;
                int keywords = std::stoi(stream.at(at++).text);
                EXPECT_GT(keywords, 0) << "list " << type << ": " << command.text;
                for (int k = 0; k < keywords; ++k, at += 2)
                    EXPECT_TRUE(Resolves(command.text, stream.at(at + 1).text, std::stoi(stream.at(at).text)))
                        << "list " << type << ": " << command.text << " / " << stream.at(at + 1).text;
            }
        }
    }

    // The lists the program reads.
    for (int type : {1, 10, 56})
        EXPECT_TRUE(commandLists.count(type)) << "command list " << type;
    std::set<int> wanted = {26, 36, 46, 66, 67};
    for (int t = 100; t <= 108; ++t)
        wanted.insert(t);
    for (int t = 120; t <= 127; ++t)
        wanted.insert(t);
    for (int t = 0; t <= 8; ++t)
        wanted.insert({150 + t, 165 + t, 180 + t});
    for (int type : wanted)
        EXPECT_TRUE(keywordLists.count(type)) << "command/keyword list " << type;
}

TEST_F(ShippedDefinitions, EveryModuleDialogAndPageHasItsWindow)
{
    std::map<std::string, std::set<std::string>> windows; // record -> screen names or ids
    for (const Line& line : ReadLines(DataFile("PANORIX/VYNSCRN.TXT"))) {
        const auto& f = line.fields;
        const std::string& record = f[0].text;
        if ((record == "MENU" || record == "DATAWIN" || record == "NAVBAR") && f.size() >= 5)
            windows[record].insert(f[4].text);
        else if ((record == "MODDLG" || record == "NONMODDLG") && f.size() >= 2)
            windows["dialog"].insert(f[1].text);
        else if (record == "TABPAGE" && f.size() >= 2)
            windows["page"].insert(f[1].text);
    }

    const char* modules[] = {"MAIN",         "LOCATE",          "BUILDING",        "BLDG_SPR",       "BLDG_3D",
                             "BLDG_FLR_SPC", "BLDG_FLR",        "BLDG_FLR_XW",     "BLDG_FLR_XW_W",  "BLDG_FLR_XW_D",
                             "BLDG_FLR_IW",  "BLDG_FLR_IW_W",   "BLDG_FLR_UW",     "BLDG_ZON",       "BLDG_EDF_FLR",
                             "BLDG_EDF_SPC", "BLDG_EDF_PLN",    "BLDG_LOP",        "BLDG_LOP_LPR",   "BLDG_LOP_SCL",
                             "BLDG_LOP_ZCL", "BLDG_LOP_CHL",    "BLDG_LOP_BOI",    "BLDG_LOP_DWH",   "BLDG_LOP_HTR",
                             "BLDG_LOP_TFC", "BLDG_LOP_ELG",    "BLDG_LOP_PMP",    "BLDG_LOP_STO",   "BLDG_LOP_HTX",
                             "BLDG_LOP_GLP", "BLDG_LOP_STMMTR", "BLDG_LOP_CHWMTR", "BLDG_SEQ",       "BLDG_SEQ_ZEQ",
                             "BLDG_SRV",     "CALCULATE",       "REVIEW"};
    EXPECT_TRUE(windows["MENU"].count("MAIN"));
    for (const char* module : modules) {
        if (std::string(module) != "MAIN") {
            EXPECT_TRUE(windows["DATAWIN"].count(module)) << module;
        }
    }
    // The module bar and the building-module bar.
    EXPECT_TRUE(windows["NAVBAR"].count("MAIN"));
    EXPECT_TRUE(windows["NAVBAR"].count("BUILDING"));

    for (int id : {2500, 2501, 2505, 2506, 2507, 2510, 2511, 2512, 2513, 2515, 2517, 2519, 2520, 2529, 2530, 2532,
                   2533, 2600})
        EXPECT_TRUE(windows["dialog"].count(std::to_string(id))) << "dialog " << id;
    std::vector<int> pages = {3004, 3069, 3070, 3071, 3080, 3081, 3087, 3088, 3114, 3115, 3116,
                              3135, 3136, 3137, 3143, 3144, 3145, 3146};
    for (int from : {3095, 3102, 3124, 3131})
        for (int id = from; id <= from + (from == 3131 ? 3 : from == 3102 ? 10 : 6); ++id)
            pages.push_back(id);
    for (int id : pages)
        EXPECT_TRUE(windows["page"].count(std::to_string(id))) << "tab page " << id;
}

TEST_F(ShippedDefinitions, StringIdsAscendAndCoverEveryIdTheProgramAsksFor)
{
    std::vector<long> ids;
    bool ended = false;
    for (const Line& line : ReadLines(DataFile("PANORIX/VYNSTRS.TXT"))) {
        if (!IsInteger(line.fields[0])) {
            EXPECT_EQ(line.fields[0].text, "END") << "VYNSTRS.TXT:" << line.number;
            ended = true;
            break;
        }
        ASSERT_EQ(line.fields.size(), 2u) << "VYNSTRS.TXT:" << line.number;
        EXPECT_TRUE(line.fields[1].quoted) << "VYNSTRS.TXT:" << line.number;
        EXPECT_LE(line.fields[1].text.size(), 130u) << "VYNSTRS.TXT:" << line.number;
        long id = std::stol(line.fields[0].text);
        if (!ids.empty()) {
            EXPECT_GT(id, ids.back()) << "VYNSTRS.TXT:" << line.number << ": a lookup would stop before it";
        }
        ids.push_back(id);
    }
    EXPECT_TRUE(ended);

    const std::set<long> present(ids.begin(), ids.end());
    const std::pair<long, long> used[] = {{100, 106}, {110, 117}, {118, 129}, {135, 136}, {140, 155},
                                          {500, 512}, {525, 529}, {600, 609}, {625, 630}, {700, 716},
                                          {720, 774}, {785, 792}, {810, 864}};
    for (auto [from, to] : used)
        for (long id = from; id <= to; ++id)
            EXPECT_TRUE(present.count(id)) << "string " << id;
}

TEST_F(ShippedDefinitions, WeatherLocationsLieOnTheSiteMapGroupedByType)
{
    // The map's edges: larger horizontal values lie further west.
    long left = 0, right = 0, top = 0, bottom = 0;
    for (const Line& line : ReadLines(DataFile("PANORIX/VYNCTRL.TXT"))) {
        if (line.fields[0].text == "MAPCOMBO" && line.fields.size() >= 7) {
            left = std::stol(line.fields[3].text);
            right = std::stol(line.fields[4].text);
            top = std::stol(line.fields[5].text);
            bottom = std::stol(line.fields[6].text);
        }
    }
    ASSERT_GT(left, right);
    ASSERT_GT(top, bottom);

    // The weather-file types in the order of VELORA.INI's WthrSubDir keys.
    const std::vector<std::string> types = {"TMY", "TRY", "CTZ", "CZ2", "WYEC", "TMY2", "CTMY", "WYEC2"};
    size_t lastType = 0;
    int locations = 0;
    std::string firstType;
    for (const Line& line : ReadLines(DataFile("PANORIX/WTHRLOCS.DAT"))) {
        if (line.fields[0].text.rfind("END", 0) == 0)
            break;
        ASSERT_EQ(line.fields.size(), 7u) << "WTHRLOCS.DAT:" << line.number;
        size_t type = std::find(types.begin(), types.end(), line.fields[1].text) - types.begin();
        ASSERT_LT(type, types.size()) << "WTHRLOCS.DAT:" << line.number;
        if (firstType.empty())
            firstType = line.fields[1].text;
        EXPECT_GE(type, lastType) << "WTHRLOCS.DAT:" << line.number << " breaks the order of the types";
        lastType = type;
        double latitude = std::stod(line.fields[4].text), longitude = std::stod(line.fields[5].text);
        EXPECT_TRUE(latitude * 10000 <= top && latitude * 10000 >= bottom && longitude * 10000 <= left &&
                    longitude * 10000 >= right)
            << "WTHRLOCS.DAT:" << line.number << " lies off the map: " << line.fields[2].text;
        int zone = std::stoi(line.fields[6].text);
        // Hours west of Greenwich: a western longitude's zone is near a fifteenth of it.
        EXPECT_LE(std::abs(zone - longitude / 15), 2.0) << "WTHRLOCS.DAT:" << line.number;
        ++locations;
    }
    EXPECT_EQ(firstType, "TMY");
    EXPECT_GT(locations, 20);
}

} // namespace
