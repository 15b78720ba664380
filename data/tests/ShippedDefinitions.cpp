// The installation's definition files (data/PANORIX) read with PANORIX's own
// readers against the shipped vocabulary: they load without a complaint,
// and every window, dialog, page, list and string the program asks for is
// there, bound to the component type it edits.
#include "controlfile.h"
#include "harness/messageboxes.h"
#include "install.h"
#include "screenfile.h"
#include "stringtables.h"
#include "tables.h"
#include "unitstable.h"
#include "weatherlist.h"

#include "panorix/panorix.h"

#include "keyvant/keyvant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace panorix;
using namespace panorix::testing;

namespace {

std::string DataFile(const std::string& name)
{
    return std::string(VELORA_SOURCE_DIR) + "/data/" + name;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int CommandIndex(const char* name)
{
    VynInfo info;
    info.commandName = name;
    info.keywordName = nullptr;
    EXPECT_NE(GETVYNINFO(&info, 1), 0) << name;
    return info.command;
}

class ShippedDefinitions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string keywords = DataFile("QENZ/VYNKEYS.DEF");
        ASSERT_EQ(LOADVYNKEYFILE(keywords.c_str(), "VYNKEYS.DEF", nullptr), 1);
    }

    // The control file, the screen file (ids checked to be unique) and the
    // weather list into one root, as the loader reads them.
    void ReadScreenData()
    {
        std::string control = DataFile("PANORIX/VYNCTRL.TXT");
        std::string screens = DataFile("PANORIX/VYNSCRN.TXT");
        std::string weather = DataFile("PANORIX/WTHRLOCS.DAT");
        ASSERT_TRUE(ReadControlFileFrom(control.c_str(), "VYNCTRL.TXT", m_root, TRUE)) << m_boxes.Texts();
        ASSERT_TRUE(ReadScreenFileFrom(screens.c_str(), "VYNSCRN.TXT", m_root, TRUE, TRUE))
            << m_boxes.Texts();
        ASSERT_TRUE(ReadWeatherListFrom(weather.c_str(), m_root.m_weather, TRUE)) << m_boxes.Texts();
        EXPECT_TRUE(m_boxes.Shown().empty()) << m_boxes.Texts();
    }

    // The commands a case tree binds: its controls' commands, the commands
    // of the spreadsheets its grids show, and the same of its sub-cases.
    void CollectCommands(const CPXCase& screenCase, std::set<int>& commands) const
    {
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
            const CPXControl* control = screenCase.m_controls.GetAt(i);
            if (control->m_nCommand != 0 && control->m_nCommand != 10000)
                commands.insert(control->m_nCommand);
            if (control->m_nType == 26) // SPREAD: a configuration of the control file
                for (int s = 0; s < m_root.m_spreads.GetSize(); ++s)
                    if (m_root.m_spreads.GetAt(s)->m_nID == control->m_nKeyword)
                        for (int c = 0; c < m_root.m_spreads.GetAt(s)->m_configs.GetSize(); ++c)
                            commands.insert(m_root.m_spreads.GetAt(s)->m_configs.GetAt(c)->m_nCommand);
        }
        if (screenCase.m_bHasSubCases)
            for (int i = 0; i < screenCase.m_subCases.GetSize(); ++i)
                CollectCommands(*screenCase.m_subCases.GetAt(i), commands);
    }

    harness::MessageBoxRecorder m_boxes;
    CPanorixData m_root;
};

TEST_F(ShippedDefinitions, EveryModuleHasItsMenuOrDataWindowAndItsNavigationBar)
{
    ReadScreenData();
    ASSERT_EQ(m_root.m_menus.GetSize(), 1);
    EXPECT_EQ(m_root.m_menus.GetAt(0)->m_nScreen, 0);

    // The component type each building module edits (4: either shade).
    const std::map<int, std::vector<const char*>> moduleCommands = {{4, {"BUILDING-SHADE", "FIXED-SHADE"}},
                                                                    {5, {"SPACE"}},
                                                                    {6, {"FLOOR"}},
                                                                    {7, {"EXTERIOR-WALL"}},
                                                                    {8, {"WINDOW"}},
                                                                    {9, {"DOOR"}},
                                                                    {10, {"INTERIOR-WALL"}},
                                                                    {11, {"WINDOW"}},
                                                                    {12, {"UNDERGROUND-WALL"}},
                                                                    {13, {"SPACE"}},
                                                                    {14, {"FLOOR"}},
                                                                    {15, {"SPACE"}},
                                                                    {16, {"SPACE"}},
                                                                    {17, {"CIRCULATION-LOOP"}},
                                                                    {18, {"CIRCULATION-LOOP"}},
                                                                    {19, {"CIRCULATION-LOOP"}},
                                                                    {20, {"CIRCULATION-LOOP"}},
                                                                    {21, {"CHILLER"}},
                                                                    {22, {"BOILER"}},
                                                                    {23, {"DW-HEATER"}},
                                                                    {24, {"HEAT-REJECTION"}},
                                                                    {25, {"TWR-FREE-COOLING"}},
                                                                    {26, {"ELEC-GENERATOR"}},
                                                                    {27, {"PUMP"}},
                                                                    {28, {"THERMAL-STORAGE"}},
                                                                    {29, {"HEAT-EXCHANGER"}},
                                                                    {30, {"GROUND-LOOP-HX"}},
                                                                    {31, {"STEAM-METER"}},
                                                                    {32, {"CHW-METER"}},
                                                                    {33, {"SYSTEM"}},
                                                                    {34, {"ZONE"}},
                                                                    {35, {"UTILITY-RATE"}}};
    for (int state = 1; state <= 37; ++state) {
        const CPXDataWin* window = nullptr;
        for (int i = 0; i < m_root.m_dataWins.GetSize() && !window; ++i)
            if (m_root.m_dataWins.GetAt(i)->m_nScreen == state &&
                m_root.m_dataWins.GetAt(i)->m_nSubScreen == -1)
                window = m_root.m_dataWins.GetAt(i);
        ASSERT_NE(window, nullptr) << "module state " << state;
        std::set<int> commands;
        CollectCommands(window->m_rootCase, commands);
        EXPECT_FALSE(commands.empty()) << "module state " << state << " binds nothing";
        auto wanted = moduleCommands.find(state);
        if (wanted != moduleCommands.end()) {
            for (const char* command : wanted->second)
                EXPECT_TRUE(commands.count(CommandIndex(command)))
                    << "module state " << state << ": " << command;
        }
    }

    // The module bar (screen 0) and the building-module bar (screen 2).
    std::set<int> bars;
    for (int i = 0; i < m_root.m_navBars.GetSize(); ++i)
        bars.insert(m_root.m_navBars.GetAt(i)->m_nScreen);
    EXPECT_EQ(bars, (std::set<int>{0, 2}));
}

TEST_F(ShippedDefinitions, EveryDialogAndPageTheProgramOpensBindsItsComponentType)
{
    ReadScreenData();
    // The dialogs and pages of the navigation-target table and of the
    // component checks, with the component type each edits; the others the
    // program opens edit no component of their own (none).
    const std::map<int, const char*> dialogs = {{2500, "PUMP"},
                                                {2501, "HOLIDAYS"},
                                                {2505, "BUILD-PARAMETERS"},
                                                {2506, "HEAT-EXCHANGER"},
                                                {2507, nullptr},
                                                {2510, "GLASS-TYPE-CODE"},
                                                {2511, "FLOOR"},
                                                {2512, "CURVE-FIT"},
                                                {2513, "WEIGHTING-FACTOR"},
                                                {2515, "RATCHET"},
                                                {2517, nullptr},
                                                {2519, "DESIGN-DAY"},
                                                {2520, nullptr},
                                                {2529, "LUMINAIRE-TYPE"},
                                                {2530, "LUMINAIRE-TYPE"},
                                                {2532, "LIGHTING-SYSTEM"},
                                                {2533, "LAMP-TYPE"},
                                                {2600, "RUN-PERIOD"}};
    std::map<int, const char*> pages = {
        {3004, "STEAM-METER"},    {3069, "CIRCULATION-LOOP"}, {3070, "UTILITY-RATE"},
        {3071, "UTILITY-RATE"},   {3080, "BLOCK-CHARGE"},     {3081, "BLOCK-CHARGE"},
        {3087, "WINDOW-LAYER"},   {3088, "WINDOW-LAYER"},     {3102, "STEAM-METER"},
        {3103, "STEAM-METER"},    {3114, "BASELINE"},         {3115, "MATERIALS-COST"},
        {3116, "COMPONENT-COST"}, {3135, "CONSTRUCTION"},     {3136, "LAYERS"},
        {3137, "MATERIAL"},       {3143, "LOADS-REPORT"},     {3144, "SYSTEMS-REPORT"},
        {3145, "PLANT-REPORT"},   {3146, "ECONOMICS-REPORT"}};
    const struct {
        int from, to;
        const char* command;
    } pageRanges[] = {{3095, 3101, "EQUIP-CTRL"},      {3104, 3106, "CHW-METER"},
                      {3107, 3109, "ELEC-METER"},      {3110, 3112, "FUEL-METER"},
                      {3124, 3130, "LOAD-MANAGEMENT"}, {3131, 3134, "GLASS-TYPE"}};
    for (const auto& range : pageRanges)
        for (int id = range.from; id <= range.to; ++id)
            pages[id] = range.command;

    for (const auto& [id, command] : dialogs) {
        const CPXDlgWin* dialog = nullptr;
        for (int i = 0; i < m_root.m_dlgWins.GetSize() && !dialog; ++i)
            if (m_root.m_dlgWins.GetAt(i)->m_nID == id)
                dialog = m_root.m_dlgWins.GetAt(i);
        ASSERT_NE(dialog, nullptr) << "dialog " << id;
        std::set<int> commands;
        CollectCommands(dialog->m_rootCase, commands);
        EXPECT_GT(dialog->m_rootCase.m_controls.GetSize(), 0) << "dialog " << id;
        if (command) {
            EXPECT_TRUE(commands.count(CommandIndex(command))) << "dialog " << id << ": " << command;
        }
    }
    for (const auto& [id, command] : pages) {
        const CPXTabDlgPage* page = nullptr;
        for (int s = 0; s < m_root.m_tabDlgSheets.GetSize() && !page; ++s)
            for (int p = 0; p < m_root.m_tabDlgSheets.GetAt(s)->m_pages.GetSize() && !page; ++p)
                if (m_root.m_tabDlgSheets.GetAt(s)->m_pages.GetAt(p)->m_nID == id)
                    page = m_root.m_tabDlgSheets.GetAt(s)->m_pages.GetAt(p);
        ASSERT_NE(page, nullptr) << "tab page " << id;
        std::set<int> commands;
        CollectCommands(page->m_rootCase, commands);
        EXPECT_TRUE(commands.count(CommandIndex(command))) << "tab page " << id << ": " << command;
    }
}

TEST_F(ShippedDefinitions, ControlFileHoldsEveryListTheProgramReads)
{
    ReadScreenData();
    std::set<int> commandLists, keywordLists;
    for (int i = 0; i < m_root.m_commandLists.GetSize(); ++i)
        commandLists.insert(m_root.m_commandLists.GetAt(i)->m_nListType);
    for (int i = 0; i < m_root.m_comKeyLists.GetSize(); ++i)
        keywordLists.insert(m_root.m_comKeyLists.GetAt(i)->m_nListType);

    for (int type : {1, 10, 56})
        EXPECT_TRUE(commandLists.count(type)) << "command list " << type;
    std::set<int> wanted = {26, 36, 46, 66, 67};
    for (int t = 100; t <= 108; ++t) // 99 + a loop's TYPE
        wanted.insert(t);
    for (int t = 120; t <= 127; ++t)
        wanted.insert(t);
    for (int t = 0; t <= 8; ++t) // the plant schematic's three places, by loop type
        wanted.insert({150 + t, 165 + t, 180 + t});
    for (int type : wanted)
        EXPECT_TRUE(keywordLists.count(type)) << "command/keyword list " << type;
}

TEST_F(ShippedDefinitions, WeatherLocationsLieOnTheSiteMapGroupedByType)
{
    ReadScreenData();
    ASSERT_EQ(m_root.m_mapCombos.GetSize(), 1);
    const CPXVLMapCombo& map = *m_root.m_mapCombos.GetAt(0);
    // Larger horizontal values lie further west, larger vertical ones north.
    ASSERT_GT(map.m_lLeft, map.m_lRight);
    ASSERT_GT(map.m_lTop, map.m_lBottom);

    ASSERT_GT(m_root.m_weather.GetSize(), 20);
    EXPECT_EQ(m_root.m_weather.GetAt(0)->m_nFileType, 1); // TMY first
    int lastType = 1;
    for (int i = 0; i < m_root.m_weather.GetSize(); ++i) {
        const CPXWeather& location = *m_root.m_weather.GetAt(i);
        const char* name = location.m_strLocation;
        // Types in the order of VELORA.INI's weather directories.
        EXPECT_GE(location.m_nFileType, lastType) << name;
        lastType = location.m_nFileType;
        double latitude = location.m_fCoordinate1, longitude = location.m_fCoordinate2;
        EXPECT_TRUE(latitude * 10000 <= map.m_lTop && latitude * 10000 >= map.m_lBottom &&
                    longitude * 10000 <= map.m_lLeft && longitude * 10000 >= map.m_lRight)
            << name << " lies off the map";
        // Hours west of Greenwich: a zone near a fifteenth of the longitude.
        EXPECT_LE(std::abs(location.m_nTimeZone - longitude / 15), 2.0) << name;
    }
}

TEST_F(ShippedDefinitions, EveryStringIdTheProgramUsesIsFound)
{
    ScratchInstall install;
    for (const char* file : {"VYNSTRS.TXT", "VYNBMPS.TXT", "VYNMETA.TXT"})
        install.Write(file, Slurp(DataFile(std::string("PANORIX/") + file)));
    install.Set("files", "stringfile", "VYNSTRS.TXT");
    install.Set("files", "stringbinfile", "VYNSTRS.BIN");
    install.Set("files", "bitmapfile", "VYNBMPS.TXT");
    install.Set("files", "bitmapbinfile", "VYNBMPS.BIN");
    install.Set("files", "metafilefile", "VYNMETA.TXT");
    install.Set("files", "metafilebinfile", "VYNMETA.BIN");
    ASSERT_TRUE(ReadStringTable(TRUE)) << m_boxes.Texts();
    ASSERT_TRUE(ReadBitmapTable(TRUE)) << m_boxes.Texts();
    ASSERT_TRUE(ReadMetafileTable(TRUE)) << m_boxes.Texts();
    EXPECT_TRUE(m_boxes.Shown().empty()) << m_boxes.Texts();

    // A lookup stops at the first greater id, so an id out of order is lost.
    const std::pair<int, int> used[] = {{100, 106}, {110, 117}, {118, 129}, {135, 136}, {140, 155},
                                        {500, 512}, {525, 529}, {600, 609}, {625, 630}, {700, 716},
                                        {720, 774}, {785, 792}, {810, 864}};
    for (auto [from, to] : used)
        for (int id = from; id <= to; ++id)
            EXPECT_NE(PXGETSTRING(static_cast<int16_t>(id)), nullptr) << "string " << id;
    // The pictures of the polygon shapes, 126 + shape.
    for (int id = 126; id <= 135; ++id) {
        EXPECT_NE(PXGETBITMAP(id), nullptr) << "bitmap " << id;
        EXPECT_NE(PXGETMETAFILE(id), nullptr) << "metafile " << id;
    }
    DeleteTextTables();
}

TEST_F(ShippedDefinitions, EveryUnitsIndexOfTheVocabularyHasItsLabels)
{
    ScratchInstall install;
    install.Write("VYNKEYS.DEF", Slurp(DataFile("QENZ/VYNKEYS.DEF")));
    install.Write("VYNUNITS.TXT", Slurp(DataFile("PANORIX/VYNUNITS.TXT")));
    install.Set("files", "vynkeyfile", "VYNKEYS.DEF");
    install.Set("files", "unitsfile", "VYNUNITS.TXT");
    install.Set("files", "unitsbinfile", "VYNUNITS.BIN");
    ASSERT_TRUE(LoadUnits(TRUE)) << m_boxes.Texts();
    EXPECT_TRUE(m_boxes.Shown().empty()) << m_boxes.Texts();

    // Every keyword of every command, all keyword sets included.
    int keywords = 0;
    for (SHORT c = 0; c < KVTGETNUMCOMMANDS(); ++c)
        keywords += KVTGETNUMKEYWORDS(c, 1);
    ASSERT_GT(keywords, 0);
    std::set<int> units;
    for (int k = 1; k <= keywords; ++k) {
        VynInfo info;
        info.keyword = static_cast<SHORT>(k);
        ASSERT_NE(GETVYNINFOFROMKEYIDX(&info), 0) << "keyword " << k;
        if (info.units > 0)
            units.insert(info.units);
    }
    for (int index : units) {
        for (int16_t metric : {1, 0}) {
            const CString* label = PXGETUNITSSTRING(static_cast<int16_t>(index), metric);
            ASSERT_NE(label, nullptr) << "units " << index;
            EXPECT_FALSE(label->IsEmpty()) << "units " << index << (metric ? " metric" : " English");
        }
    }
    // Lengths, the units of every coordinate on the screens.
    EXPECT_EQ(std::string(*PXGETUNITSSTRING(15, 1)), "m");
    EXPECT_EQ(std::string(*PXGETUNITSSTRING(15, 0)), "ft");
    // Layer thicknesses, as the libraries below hold them.
    EXPECT_EQ(std::string(*PXGETUNITSSTRING(16, 1)), "mm");
}

// The metric libraries give a material named for its thickness ("Plywood
// 19mm") that thickness in the units of thicknesses.
TEST(ShippedLibraries, MaterialsAreAsThickAsTheirNamesSay)
{
    for (const char* name : {"QENZ/VYNLIB.LIB", "QENZ/USERLIB.LIB"}) {
        SCOPED_TRACE(name);
        std::ifstream file(DataFile(name));
        ASSERT_TRUE(file);
        std::string line, entry;
        int checked = 0;
        while (std::getline(file, line)) {
            if (line.rfind("$UNITS ", 0) == 0) {
                EXPECT_EQ(line.substr(7, 6), "METRIC");
            }
            if (line.rfind("$LIBRARY-ENTRY ", 0) == 0) {
                entry = line.substr(15, 32);
                entry.erase(entry.find_last_not_of(' ') + 1);
                std::size_t mm = entry.size() >= 2 ? entry.rfind("mm") : std::string::npos;
                if (mm != entry.size() - 2 || line.substr(47, 8) != "MATERIAL")
                    entry.clear();
            }
            std::size_t equals = line.find('=');
            if (!entry.empty() && line.rfind("   THICKNESS ", 0) == 0 && equals != std::string::npos) {
                std::size_t digits = entry.find_last_not_of("0123456789", entry.size() - 3) + 1;
                EXPECT_DOUBLE_EQ(std::stod(line.substr(equals + 1)), std::stod(entry.substr(digits)))
                    << entry;
                ++checked;
            }
        }
        EXPECT_GT(checked, 0);
    }
}

} // namespace
