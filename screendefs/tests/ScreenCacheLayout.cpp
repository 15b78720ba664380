
#include "install.h"
#include "samples.h"
#include "screencache.h"

#include <gtest/gtest.h>

using namespace panorix::testing;

namespace {

std::string ArraysOf(CPanorixData& root)
{
    return ArchiveBytes([&root](CArchive& ar) { root.SerializeArrays(ar); });
}

} // namespace

TEST(ScreenCacheLayout, AFullRootStoresAndReadsBackEqual)
{
    auto built = BuildFullRoot();
    built->m_dlgWins.GetAt(0)->m_rootCase.m_condition.m_nElementCount = 3;
    std::string stored = ArraysOf(*built);

    CPanorixData loaded;
    LoadArchiveBytes(stored, [&loaded](CArchive& ar) { loaded.SerializeArrays(ar); });
    EXPECT_EQ(ArraysOf(loaded), stored);

    // What the bytes alone cannot show: members land in their own places.
    const CPXDlgWin* dialog = loaded.m_dlgWins.GetAt(0);
    EXPECT_EQ(dialog->m_rootCase.m_condition.m_nElementCount, 0); // never cached
    EXPECT_EQ(std::string(dialog->m_strTitle), "Title");
    EXPECT_EQ(std::string(dialog->m_binding2.m_strText), " after two");
    const CPXControl* original = built->m_menus.GetAt(0)->m_rootCase.m_controls.GetAt(3);
    const CPXControl* control = loaded.m_menus.GetAt(0)->m_rootCase.m_controls.GetAt(3);
    EXPECT_EQ(control->m_nSpare1, original->m_nSpare1);
    EXPECT_EQ(control->m_nSpare2, original->m_nSpare2);
    EXPECT_EQ(control->m_lValue, original->m_lValue);
    EXPECT_EQ(control->m_strText9.GetLength(), 300);
    EXPECT_EQ(loaded.m_menus.GetAt(0)->m_rootCase.m_controls.GetAt(9)->m_nID, 0); // the STATIC

    const CPXCase& root = loaded.m_navBars.GetAt(0)->m_rootCase;
    ASSERT_EQ(root.m_subCases.GetSize(), 2);
    EXPECT_EQ(root.m_subCases.GetAt(1)->m_subCases.GetAt(0)->m_condition.m_bElse, 1);
    EXPECT_EQ(root.m_subCases.GetAt(1)->m_subCases.GetAt(0)->m_bHasSubCases, 0);
    EXPECT_EQ(root.m_labels.GetSize(), 2);

    const CPXTabDlgSheet* sheet = loaded.m_tabDlgSheets.GetAt(0);
    ASSERT_EQ(sheet->m_pages.GetSize(), 2);
    EXPECT_EQ(std::string(sheet->m_pages.GetAt(0)->m_strCaption), "First");
    EXPECT_EQ(std::string(sheet->m_pages.GetAt(1)->m_strCaption), "Second");

    const CPXVLSpreadConfig* config = loaded.m_spreads.GetAt(0)->m_configs.GetAt(0);
    EXPECT_EQ(config->m_nLabelWidth, 80);
    EXPECT_EQ(config->m_nHeaderHeight, 17);
    EXPECT_EQ(config->m_columns.GetAt(0)->m_nTopicHelpId, 11);
    EXPECT_EQ(loaded.m_mapCombos.GetAt(1)->m_items.GetSize(), 0);
    EXPECT_EQ(loaded.m_installButtons.GetAt(0)->m_dwSymbolIndex[1], 0xFFFF0001u);
    EXPECT_EQ(loaded.m_iconCases.GetAt(0)->m_cases.GetSize(), 2);
    EXPECT_EQ(loaded.m_trees.GetAt(0)->m_configs.GetAt(2)->m_nMode, 2);
}

TEST(ScreenCacheLayout, GoldenBytesOfASmallRoot)
{
    CPanorixData root;
    auto* weather = new CPXWeather;
    weather->m_strFileName = "A.BIN";
    weather->m_nFileType = 6;
    weather->m_strLocation = "Here";
    weather->m_nNumber = -2;
    weather->m_fCoordinate1 = 1.5f;
    weather->m_fCoordinate2 = -0.25f;
    weather->m_nTimeZone = 5;
    root.m_weather.Add(weather);

    auto* spread = new CPXVLSpread;
    spread->m_strName = "S";
    spread->m_nID = spread->m_nID2 = 7;
    auto* config = new CPXVLSpreadConfig;
    config->m_nCommand = 1;
    config->m_nLineCount = 2;
    config->m_nMode = 1;
    config->m_nHeaderType = 3;
    config->m_nHeaderHeight = 4;
    config->m_nLabelWidth = 5;
    config->m_dwFont = 0x10002;
    config->m_nTypeFilter = -1;
    spread->m_configs.Add(config);
    root.m_spreads.Add(spread);

    auto* install = new CBtnInstallInfo;
    install->m_nID = 9;
    install->m_nExpected = 1;
    install->m_nCount = 1;
    install->m_lCommand[0] = 70000;
    install->m_nCommandWord[0] = 1;
    install->m_lKeyword[0] = 3;
    install->m_nElement[0] = 4;
    install->m_nComparison[0] = 5;
    install->m_nConditionType[0] = 2;
    install->m_dwSymbolIndex[0] = 6;
    install->m_fValue[0] = 2.0f;
    install->m_nEditConfigId = 10000;
    root.m_installButtons.Add(install);

    auto* menu = new CPXMenu;
    menu->m_nID = 2000;
    menu->m_nValue1 = 1;
    menu->m_nValue2 = 2;
    menu->m_nScreen = 0;
    menu->m_rootCase.m_bRoot = 1;
    auto* label = new CPXLabel;
    label->m_strText = "Hi";
    label->m_dwFont = 2;
    label->m_nJustification = 6;
    label->m_nX = 10;
    label->m_nY = 20;
    label->m_bZoom = 1;
    menu->m_rootCase.m_labels.Add(label);
    root.m_menus.Add(menu);

    const std::string none = Word(0);
    const std::string expected =
        // weather locations
        Word(1) + Str("A.BIN") + Word(6) + Str("Here") + Word(-2) + Float(1.5f) + Float(-0.25f) + Word(5) +
        // edits, combos, map combos
        none + none + none +
        // spreadsheets: name, ids, display, key type; a configuration with
        // label width before header height, the font, the type filter, no columns
        Word(1) + Str("S") + Word(7) + Word(7) + Word(0) + Word(0) + Word(1) + Word(1) + Word(2) + Word(1) +
        Word(3) + Word(5) + Word(4) + Dword(0x10002) + Word(-1) + none +
        // spreadsheet headers, pictures, trees, graphs
        none + none + none + none +
        // install buttons: four words, one condition, four words
        Word(1) + Word(9) + Word(1) + Word(1) + Word(0) + Dword(70000) + Word(1) + Dword(3) + Word(4) +
        Word(5) + Word(2) + Dword(6) + Float(2.0f) + Word(0) + Word(10000) + Word(0) + Word(0) +
        // icon cases, data windows, diagram windows, dialogs, tab dialogs
        none + none + none + none + none +
        // menus: header and screen, then the root case: flags, the condition
        // (no sub-cases), no controls, one label, no lines, no rectangles
        Word(1) + Word(2000) + Word(1) + Word(2) + Word(0) + Word(1) + Word(0) + Word(0) + Word(0) + Word(0) +
        Word(0) + Word(0) + Word(0) + none + Word(0) + none + Word(1) + Str("Hi") + Dword(2) + Word(6) +
        Word(10) + Word(20) + Word(0) + Word(0) + Word(1) + none + none +
        // navigation bars, data-navigation windows, command lists, command/keyword lists
        none + none + none + none;
    EXPECT_EQ(ArraysOf(root), expected);
}

TEST(ScreenCacheLayout, ACacheThatNoParseCouldWriteIsRefused)
{
    // Cases nested without end, and an install button with six conditions.
    std::string deepCase;
    for (int i = 0; i < 5000; ++i)
        deepCase += Word(0) + Word(1) + std::string(12, '\0') + Word(0) + Word(0) + Word(1);
    std::string sixConditions = Word(1) + Word(0) + Word(0) + Word(6) + Word(1) + std::string(200, '\0');
    for (const std::string& bytes : {deepCase, sixConditions}) {
        bool refused = false;
        try {
            LoadArchiveBytes(bytes, [&bytes](CArchive& ar) {
                if (bytes.size() > 1000) {
                    CPXCase c;
                    c.Serialize(ar);
                } else {
                    CBtnInstallInfoArray buttons;
                    buttons.Serialize(ar);
                    buttons.DeleteAll();
                }
            });
        } catch (CArchiveException* e) {
            e->Delete();
            refused = true;
        }
        EXPECT_TRUE(refused);
    }
}

TEST(ScreenCacheLayout, IdsAreFreeUnlessAControlOrWindowHoldsThem)
{
    auto root = BuildFullRoot();
    CPXCase& menuCase = root->m_menus.GetAt(0)->m_rootCase;
    // Ids 0 to 8 may repeat; the STATIC's 0 is one of them.
    auto* five = new CPXControl;
    five->m_nID = 5;
    menuCase.m_controls.Add(five);
    auto* nine = new CPXControl;
    nine->m_nID = 9;
    menuCase.m_controls.Add(nine);

    const int16_t subCaseControl =
        static_cast<int16_t>(menuCase.m_subCases.GetAt(0)->m_controls.GetAt(0)->m_nID);
    const int16_t pageControl =
        root->m_tabDlgSheets.GetAt(0)->m_pages.GetAt(1)->m_rootCase.m_controls.GetAt(0)->m_nID;
    struct Case {
        int16_t id;
        BOOL menusFree;
        BOOL tabDialogsFree;
    };
    const Case cases[] = {
        {5, TRUE, TRUE},     {0, TRUE, TRUE},     {9, FALSE, TRUE},           {2000, FALSE, TRUE},
        {3000, TRUE, FALSE}, {3002, TRUE, FALSE}, {pageControl, TRUE, FALSE}, {subCaseControl, FALSE, TRUE},
        {12345, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->m_menus.IsIdFree(c.id), c.menusFree) << c.id;
        EXPECT_EQ(root->m_tabDlgSheets.IsIdFree(c.id), c.tabDialogsFree) << c.id;
    }
    // A sub-case is searched only while its parent says it has sub-cases.
    menuCase.m_bHasSubCases = 0;
    EXPECT_TRUE(menuCase.IsIdFree(subCaseControl));
}

TEST(ScreenCacheLayout, AFullRootGoesThroughTheScreenCacheFile)
{
    ScratchInstall install;
    install.Write("CONTROL.TXT", "control\n");
    install.Write("SCREENS.TXT", "screens\n");
    auto built = BuildFullRoot();
    panorix::WriteScreenCache(*built);
    CPanorixData loaded;
    bool parsed = false;
    EXPECT_TRUE(panorix::LoadScreenCacheOrText(loaded, FALSE, [&parsed] { return parsed = true; }));
    EXPECT_FALSE(parsed);
    EXPECT_EQ(ArraysOf(loaded), ArraysOf(*built));
}
