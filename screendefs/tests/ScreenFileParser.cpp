// The screen file read into windows, cases and controls, bound through the
// vocabulary or to configurations of the program's own data; sizes, ids,
// element indexes and CASE nesting are checked as it is read.
#include "controlfile.h"
#include "harness/messageboxes.h"
#include "samples.h"
#include "screencache.h"
#include "screenfile.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

#include <string>

using namespace panorix;
using namespace panorix::testing;

namespace {

constexpr const char* Configurations = R"(EDIT ShowGrid, 112
RADIOFIRST UnitsMetric, 123
RADIONEXT UnitsEnglish, 134
BITMAP Logo, 160
METAFILE Plan, 170
GRAPH Hours, 180
SPREAD Spaces, 190, ALL, PAIR, 0
MAPCOMBO World, 150, 180, -180, 90, -90, 640, 320, 0
END
)";

constexpr const char* EveryRecord = R"(; every header and element kind
MENU 2000, 1, 2, MAIN
LABEL "Welcome", BOLD, CENTER, 10, 20, 1, 0, 1
BUTTON 10000, 5, 6, 1, LOCATE, STD, 5, 6, 20, 80, "Site", "Go to the site"
NAVBAR 2001, 3, 4, BUILDING, 7
ICONBUTTON 10200, 0, 0, 1, 77, BLDG_FLR, ShowGrid, 2, 2500, UnitsMetric, 3, STD, 1, 2, 30, 30, TOPLEFT, 9,
  "t1", "t2", "t3", "t4", "t5", "t6", "t8", BOTTOMRIGHT, 4, 5, "t7"
DATAWIN 2002, 0, 0, LOCATE, 300, -1
EDIT 12000, 1, 2, 1, SITE, 1, LATITUDE, 1, STD, 10, 20, 18, 60, 2, "Latitude", LEFT,
  0, 20, 1, RIGHT, 70, 20, "Degrees north"
CASE SPACE, 1, SHAPE, 1, !=, 2, 1.0, 2.0
  NAVEDIT 12001, 0, 0, 1, 2003, SPACE, 1, AREA, 1, SITE, 1, LATITUDE, 1, STD, 1, 2, 3, 4, 1, "Area", LEFT,
    0, 0, 1, LEFT, 0, 0, "p"
  CASE ELSE
    COMBO 12002, 0, 0, 1, SPACE, 1, SHAPE, 1, STD, 1, 2, 3, 4, 0, "Shape", LEFT, 0, 0, 0, LEFT, 0, 0, ""
  ENDCASE
ENDCASE
CASE Velora, 0, ShowGrid, 1, =, 1, 1
  CHECKBOX 29100, 0, 0, 1, SPACE, 1, NOSUCH, 9, STD, 1, 2, 3, 4, "Grid", LEFT, "tip"
ENDCASE
RADIOFIRST 29110, 0, 0, 1, 4, Velora, 0, UnitsMetric, 1, 1, STD, 1, 2, 3, 4, "Metric", LEFT, ""
RADIONEXT 29111, 0, 0, 1, 4, Velora, 0, UnitsEnglish, 1, -2, STD, 1, 2, 3, 4, "English", LEFT, ""
STATIC 1, SITE, 1, NAMES, 1, 1, SPACE, 1, AREA, 3, 1, 2, 50, STD, LEFT, "Area:", "m2", 1
STATIC 0, SPACE, 1, AREA, 1, 0, 0, 1, 2, 50, STD, RIGHT, "", "", 0
EDIT 12003, 0, 0, 1, NOTIMP, 1, NOTIMP, 1, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, 14, ""
BITMAP 26000, 0, 0, 1, Velora, 0, Logo, 1, 1, 2, 3, 4, 5, 6, 7
METAFILE 26001, 0, 0, 1, Velora, 0, Plan, 1, 1, 2, 3, 4, 0, 0, 0
GRAPH 26002, 0, 0, 1, Velora, 0, Hours, 1, 1, 2, 3, 4, 8, 9
SPREAD 11500, 0, 0, 1, 5, Velora, 0, Spaces, 1, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
MAPCOMBO 11000, 0, 0, 1, Velora, 0, World, 1, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
LINE 0, 0, 10, 10, 1, DASH, 255, 0, 0, THIN, 1, 0, 0
RECT 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16
DIAGWIN 2003, 0, 0, BLDG_FLR, -1
BMPBUTTON 10201, 0, 0, 1, 2500, STD, 1, 2, 3, 4, "Cap", "base", 3, "tip"
MODDLG 2500, 0, 0, -1, -1, 480, 620, 0, "Site", SITE, 1, LATITUDE, 1, 2, 1, "Lat", Velora, 0, ShowGrid, 0, 0, ""
NONMODDLG 2501, 0, 0, 0, 0, 600, 780, 1, "Free", NOTIMP, 0, NOTIMP, 1, NOTIMP, 0, NOTIMP, 1
MODTABDLG 3000, 0, 0, -1, -1, 370, 610, 0, "Tabs", NOTIMP, 0, NOTIMP, 1, NOTIMP, 0, NOTIMP, 1
TABPAGE 3001, 0, 0, "Page one"
EDIT 12010, 0, 0, 1, DAY, 0, VALUES, 24, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
TABPAGE 3002, 0, 0, "Page two"
CTRLWIN
LABEL "more", STD, LEFT, 0, 0, 0, 0, 0
END
)";

class ScreenFileParser : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadFixtureVocabulary(install);
        install.Set("options", "CheckUniqueness", "YES");
        install.Write("CONTROL.TXT", Configurations);
        ASSERT_TRUE(ReadControlFile(TRUE));
    }

    BOOL Read(const std::string& text, int16_t showErrors = 1)
    {
        install.Write("SCREENS.TXT", text);
        return ReadScreenFile(showErrors);
    }

    // The message of the one box the read showed.
    std::string Error(const std::string& text)
    {
        boxes.Clear();
        Tables().root->m_dataWins.DeleteAll();
        Tables().root->m_dlgWins.DeleteAll();
        Tables().root->m_tabDlgSheets.DeleteAll();
        EXPECT_FALSE(Read(text)) << text;
        return boxes.Shown().size() == 1 ? boxes.Shown()[0].text
                                         : "(" + std::to_string(boxes.Shown().size()) + " boxes)";
    }

    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
};

const CPXControl& ControlAt(const CPXCase& screenCase, int index)
{
    return *screenCase.m_controls.GetAt(index);
}

} // namespace

TEST_F(ScreenFileParser, EveryRecordKindBuildsItsObject)
{
    ASSERT_TRUE(Read(EveryRecord));
    EXPECT_TRUE(boxes.Shown().empty());
    const CPanorixData& root = *Tables().root;

    const CPXMenu& menu = *root.m_menus.GetAt(0);
    EXPECT_EQ(menu.m_nID, 2000);
    EXPECT_EQ(menu.m_nValue2, 2);
    EXPECT_EQ(menu.m_nScreen, 0);
    EXPECT_EQ(menu.m_rootCase.m_bRoot, 1);
    const CPXLabel& welcome = *menu.m_rootCase.m_labels.GetAt(0);
    EXPECT_EQ(welcome.m_strText, "Welcome");
    EXPECT_EQ(welcome.m_dwFont, 2u);
    EXPECT_EQ(welcome.m_nJustification, 6);
    EXPECT_EQ(welcome.m_bZoom, 1);
    // A menu button names its target as a screen.
    const CPXControl& go = ControlAt(menu.m_rootCase, 0);
    EXPECT_EQ(go.m_nType, PX_BUTTON);
    EXPECT_EQ(go.m_nID2, 5);
    EXPECT_EQ(go.m_nTarget, 1);
    EXPECT_EQ(go.m_nWidth, 80);
    EXPECT_EQ(go.m_strText1, "Site");
    EXPECT_EQ(go.m_strText7, "Go to the site");

    const CPXNavBar& bar = *root.m_navBars.GetAt(0);
    EXPECT_EQ(bar.m_nScreen, 2);
    EXPECT_EQ(bar.m_nValue3, 7);
    const CPXControl& icon = ControlAt(bar.m_rootCase, 0);
    EXPECT_EQ(icon.m_lValue, 77);
    EXPECT_EQ(icon.m_nTarget, 6);
    EXPECT_EQ(icon.m_nElementCount, 112);
    EXPECT_EQ(icon.m_nElement, 2);
    EXPECT_EQ(icon.m_nPrecision, 2500);
    EXPECT_EQ(icon.m_nSpare1, 123);
    EXPECT_EQ(icon.m_nDataType, 3);
    EXPECT_EQ(icon.m_nCommand2, 0);
    EXPECT_EQ(icon.m_nCommand, 9);
    EXPECT_EQ(icon.m_strText6, "t6");
    EXPECT_EQ(icon.m_strText8, "t8");
    EXPECT_EQ(icon.m_nKeyword2, 6);
    EXPECT_EQ(icon.m_nElement2, 4);
    EXPECT_EQ(icon.m_nDataType2, 5);
    EXPECT_EQ(icon.m_strText7, "t7");

    const CPXDataWin& window = *root.m_dataWins.GetAt(0);
    EXPECT_EQ(window.m_nScreen, 1);
    EXPECT_EQ(window.m_nHeight, 300);
    EXPECT_EQ(window.m_nSubScreen, -1);
    const CPXCase& content = window.m_rootCase;
    const CPXControl& edit = ControlAt(content, 0);
    EXPECT_EQ(edit.m_nID3, 2);
    EXPECT_EQ(edit.m_nCommand, 1);
    EXPECT_EQ(edit.m_nKeyword, 1);
    EXPECT_EQ(edit.m_nUnits, 7);
    EXPECT_EQ(edit.m_nDataType, 1);
    EXPECT_EQ(edit.m_nPrecision, 2);
    EXPECT_EQ(edit.m_nUnitsJustification, 2);
    EXPECT_EQ(edit.m_nUnitsX, 70);
    EXPECT_EQ(edit.m_strText7, "Degrees north");

    ASSERT_EQ(content.m_subCases.GetSize(), 2);
    EXPECT_EQ(content.m_bHasSubCases, 1);
    const CPXCase& shaped = *content.m_subCases.GetAt(0);
    EXPECT_EQ(shaped.m_bRoot, 0);
    EXPECT_EQ(shaped.m_condition.m_nCommand, 2);
    EXPECT_EQ(shaped.m_condition.m_nKeyword, 4);
    EXPECT_EQ(shaped.m_condition.m_nComparison, 5);
    ASSERT_EQ(shaped.m_condition.m_values.GetSize(), 2);
    EXPECT_FLOAT_EQ(shaped.m_condition.m_values[1], 2.0f);
    const CPXControl& navEdit = ControlAt(shaped, 0);
    EXPECT_EQ(navEdit.m_nTarget, 2003);
    EXPECT_EQ(navEdit.m_nCommand, 2);
    EXPECT_EQ(navEdit.m_nKeyword, 3);
    EXPECT_EQ(navEdit.m_nCommand2, 1);
    EXPECT_EQ(navEdit.m_nKeyword2, 1);
    EXPECT_EQ(navEdit.m_nElement2, 1);
    EXPECT_EQ(navEdit.m_nUnits, 7); // the second binding's units
    ASSERT_EQ(shaped.m_subCases.GetSize(), 1);
    const CPXCase& otherwise = *shaped.m_subCases.GetAt(0);
    EXPECT_EQ(otherwise.m_condition.m_bElse, 1);
    EXPECT_EQ(ControlAt(otherwise, 0).m_nSymbolType, 100);

    // A control in the program's range is bound to its own data whatever
    // its command says.
    const CPXCase& gridShown = *content.m_subCases.GetAt(1);
    EXPECT_EQ(gridShown.m_condition.m_nCommand, 0);
    EXPECT_EQ(gridShown.m_condition.m_nKeyword, 112);
    EXPECT_EQ(gridShown.m_condition.m_nDataType, 2);
    const CPXControl& grid = ControlAt(gridShown, 0);
    EXPECT_EQ(grid.m_nCommand, 0);
    EXPECT_EQ(grid.m_nKeyword, 9999);
    EXPECT_EQ(grid.m_nDataType, 9);
    EXPECT_EQ(grid.m_strText1, "Grid");

    const CPXControl& english = ControlAt(content, 2);
    EXPECT_EQ(english.m_nTarget, 4);
    EXPECT_EQ(english.m_nKeyword, 134);
    EXPECT_EQ(english.m_nDataType, 4);
    EXPECT_EQ(english.m_lValue, -2);

    const CPXControl& area = ControlAt(content, 3);
    EXPECT_EQ(area.m_nID, 0);
    EXPECT_EQ(area.m_nCommand, 1);
    EXPECT_EQ(area.m_nKeyword, 2);
    EXPECT_EQ(area.m_nLabelX, 2);
    EXPECT_EQ(area.m_nLabelY, 3);
    EXPECT_EQ(area.m_nUnits, 5);
    EXPECT_EQ(area.m_nPrecision, 3);
    EXPECT_EQ(area.m_nWidth, 50);
    EXPECT_EQ(area.m_strText2, "m2");
    EXPECT_EQ(area.m_bShowUnits, 1);
    const CPXControl& unreferenced = ControlAt(content, 4);
    EXPECT_EQ(unreferenced.m_bEnabled, 0);
    EXPECT_EQ(unreferenced.m_nLabelX, -1);
    EXPECT_EQ(unreferenced.m_nLabelY, -1);
    EXPECT_EQ(unreferenced.m_nJustification, 2);

    // An edit bound to nothing reads its units from the record.
    const CPXControl& unbound = ControlAt(content, 5);
    EXPECT_EQ(unbound.m_nCommand, 10000);
    EXPECT_EQ(unbound.m_nUnits, 14);

    const CPXControl& bitmap = ControlAt(content, 6);
    EXPECT_EQ(bitmap.m_nKeyword, 160);
    EXPECT_EQ(bitmap.m_nUnits, 5);
    EXPECT_EQ(bitmap.m_bShowUnits, 6);
    EXPECT_EQ(bitmap.m_nTarget, 7);
    EXPECT_EQ(ControlAt(content, 7).m_nKeyword, 170);
    const CPXControl& graph = ControlAt(content, 8);
    EXPECT_EQ(graph.m_nKeyword, 180);
    EXPECT_EQ(graph.m_nGraphValue1, 8);
    EXPECT_EQ(graph.m_nGraphValue2, 9);
    EXPECT_EQ(ControlAt(content, 9).m_nKeyword, 190);
    EXPECT_EQ(ControlAt(content, 9).m_nTarget, 5);
    EXPECT_EQ(ControlAt(content, 10).m_nKeyword, 150);
    EXPECT_EQ(ControlAt(content, 10).m_nDataType, 0);

    const CPXLine& line = *content.m_lines.GetAt(0);
    EXPECT_EQ(line.m_nStyle, 1);
    EXPECT_EQ(line.m_nRed, 255);
    EXPECT_EQ(line.m_nArrow, 1);
    EXPECT_EQ(line.m_bScale, 1);
    const CPXRect& rect = *content.m_rects.GetAt(0);
    EXPECT_EQ(rect.m_nTop, 1);
    EXPECT_EQ(rect.m_nCornerHeight, 13);
    EXPECT_EQ(rect.m_bZoom, 16);

    const CPXControl& bitmapButton = ControlAt(root.m_diagWins.GetAt(0)->m_rootCase, 0);
    EXPECT_EQ(bitmapButton.m_nTarget, 2500);
    EXPECT_EQ(bitmapButton.m_strText8, "base");
    EXPECT_EQ(bitmapButton.m_nPrecision, 3);

    ASSERT_EQ(root.m_dlgWins.GetSize(), 2);
    const CPXDlgWin& dialog = *root.m_dlgWins.GetAt(0);
    EXPECT_EQ(dialog.m_bModal, 1);
    EXPECT_EQ(dialog.m_nX, -1);
    EXPECT_EQ(dialog.m_strTitle, "Site");
    EXPECT_EQ(dialog.m_binding1.m_nCommand, 1);
    EXPECT_EQ(dialog.m_binding1.m_nUnits, 7);
    EXPECT_EQ(dialog.m_binding1.m_nPrecision, 2);
    EXPECT_EQ(dialog.m_binding1.m_strText, "Lat");
    EXPECT_EQ(dialog.m_binding2.m_nCommand, 0);
    EXPECT_EQ(dialog.m_binding2.m_nKeyword, 112);
    EXPECT_EQ(dialog.m_binding2.m_nDataType, 2);
    const CPXDlgWin& free = *root.m_dlgWins.GetAt(1);
    EXPECT_EQ(free.m_bModal, 0);
    EXPECT_EQ(free.m_bScalable, 1);
    EXPECT_EQ(free.m_binding1.m_nCommand, 10000);
    EXPECT_EQ(free.m_binding2.m_nElement, 1);

    const CPXTabDlgSheet& sheet = *root.m_tabDlgSheets.GetAt(0);
    EXPECT_EQ(sheet.m_bModal, 1);
    ASSERT_EQ(sheet.m_pages.GetSize(), 2);
    EXPECT_EQ(sheet.m_pages.GetAt(0)->m_strCaption, "Page one");
    const CPXControl& values = ControlAt(sheet.m_pages.GetAt(0)->m_rootCase, 0);
    EXPECT_EQ(values.m_nKeyword, 6);
    EXPECT_EQ(values.m_bKeywordSet, 1);
    // CTRLWIN goes on with the window before it.
    EXPECT_EQ(sheet.m_pages.GetAt(1)->m_rootCase.m_labels.GetAt(0)->m_strText, "more");
}

TEST_F(ScreenFileParser, WhatTheParsersBuiltComesBackFromTheScreenCache)
{
    ASSERT_TRUE(Read(EveryRecord));
    CPanorixData& parsed = *Tables().root;
    const std::string built = ArchiveBytes([&parsed](CArchive& ar) { parsed.SerializeArrays(ar); });
    WriteScreenCache(parsed);
    CPanorixData loaded;
    ASSERT_TRUE(LoadScreenCacheOrText(loaded, FALSE, [] { return FALSE; }));
    EXPECT_EQ(ArchiveBytes([&loaded](CArchive& ar) { loaded.SerializeArrays(ar); }), built);
}

TEST_F(ScreenFileParser, MalformedFilesGiveTheirErrors)
{
    const std::string path = install.dir.File("SCREENS.TXT");
    const std::string dialog = ", 0, 0, -1, -1, ";
    const std::string bindings = ", NOTIMP, 0, NOTIMP, 1, NOTIMP, 0, NOTIMP, 1\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"LABEL \"x\", STD, LEFT, 0, 0, 0, 0, 0\nEND\n", "SCREENS.TXT \nInvalid Control Heading: '0'"},
        {"DATAWIN 2001, 0, 0, 1, 300, -1\nEND\n", path + " \nInvalid Parameter: '1' Expecting character."},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nFRAME\nEND\n", path + " \nInvalid Control Heading: 'FRAME'"},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nVYNCOMMANDLIST\nEND\n",
         "SCREENS.TXT \nInvalid Control Heading: '0'"},
        {"MODDLG 2500" + dialog + "481, 100, 0, \"\"" + bindings + "END\n",
         "SCREENS.TXT \nWindow Height must be <= 480. Control ID: '2500'"},
        {"MODDLG 2500" + dialog + "100, 621, 0, \"\"" + bindings + "END\n",
         "SCREENS.TXT \nWindow Width must be <= 620. Control ID: '2500'"},
        {"NONMODDLG 2501" + dialog + "601, 100, 1, \"\"" + bindings + "END\n",
         "SCREENS.TXT \nWindow Height must be <= 600 for scalable windows. Control ID: '2501'"},
        {"NONMODDLG 2501" + dialog + "100, 781, 1, \"\"" + bindings + "END\n",
         "SCREENS.TXT \nWindow Width must be <= 780 for scalable windows. Control ID: '2501'"},
        {"MODTABDLG 3000" + dialog + "371, 100, 0, \"\"" + bindings + "END\n",
         "SCREENS.TXT \nWindow Height must be <= 370. Control ID: '3000'"},
        {"MODTABDLG 3000" + dialog + "100, 611, 0, \"\"" + bindings + "END\n",
         "SCREENS.TXT \nWindow Width must be <= 610. Control ID: '3000'"},
        {"NONMODTABDLG 3000" + dialog + "491, 100, 1, \"\"" + bindings + "END\n",
         "SCREENS.TXT \nWindow Height must be <= 490 for scalable windows. Control ID: '3000'"},
        {"NONMODTABDLG 3000" + dialog + "100, 771, 1, \"\"" + bindings + "END\n",
         "SCREENS.TXT \nWindow Width must be <= 770 for scalable windows. Control ID: '3000'"},
        {"TABPAGE 3001, 0, 0, \"Orphan\"\nEND\n", "SCREENS.TXT \nNo Tab-Dialog Defined: '3001'"},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\n"
         "EDIT 12000, 0, 0, 1, SITE, 1, LATITUDE, 2, STD, 1, 2, 3, 4, 0, \"\", LEFT, 0, 0, 0, LEFT, 0, 0, "
         "\"\"\nEND\n",
         "SCREENS.TXT \nArray Index Exceeds Defined Array Size. Control ID: '12000'"},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nCASE SITE, 1, NAMES, 4, =, 0\nENDCASE\nEND\n",
         "SCREENS.TXT \nArray Index Exceeds Defined Array Size. Control ID: 'CASE Statement'"},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nCASE SITE, 1, NOPE, 1, =, 0\nENDCASE\nEND\n",
         "SCREENS.TXT \nInvalid Command/Keyword: SITE / NOPE"},
        {"MODDLG 2500" + dialog +
             "100, 100, 0, \"\", SITE, 1, LATITUDE, 2, 0, 0, \"\", NOTIMP, 0, NOTIMP, 1\nEND\n",
         "SCREENS.TXT \nArray Index Exceeds Defined Array Size. Control ID: '2500'"},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nCASE SITE, 1, LATITUDE, 1, =, 0\nDATAWIN 2002, 0, 0, MAIN, 300, "
         "-1\nEND\n",
         "SCREENS.TXT \nENDCASE Must Have A Corresponding CASE"},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nENDCASE\nDATAWIN 2002, 0, 0, MAIN, 300, -1\nEND\n",
         "SCREENS.TXT \nENDCASE Must Have A Corresponding CASE"},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nENDCASE\nENDCASE\nEND\n",
         "SCREENS.TXT \nENDCASE Must Have A Corresponding CASE"},
        // No case is open after an ENDCASE closed the root case, nor before
        // the first page of a tab dialog; CTRLWIN needs a window before it.
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nENDCASE\nLABEL \"x\", STD, LEFT, 0, 0, 0, 0, 0\nEND\n",
         "SCREENS.TXT \nENDCASE Must Have A Corresponding CASE"},
        {"DATAWIN 2001, 0, 0, MAIN, 300, -1\nENDCASE\nCASE ELSE\nENDCASE\nEND\n",
         "SCREENS.TXT \nENDCASE Must Have A Corresponding CASE"},
        {"CTRLWIN\nLABEL \"x\", STD, LEFT, 0, 0, 0, 0, 0\nEND\n",
         "SCREENS.TXT \nInvalid Control Heading: 'CTRLWIN'"},
        {"MODTABDLG 3000" + dialog + "100, 100, 0, \"\"" + bindings +
             "LABEL \"x\", STD, LEFT, 0, 0, 0, 0, 0\nEND\n",
         "SCREENS.TXT \nInvalid Control Heading: '0'"},
        {"MODTABDLG 3000" + dialog + "100, 100, 0, \"\"" + bindings + "CTRLWIN\nEND\n",
         "SCREENS.TXT \nInvalid Control Heading: 'CTRLWIN'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Error(c.text), c.message) << c.text;
}

TEST_F(ScreenFileParser, RecordsAtTheEdgesOfTheBindingRules)
{
    ASSERT_TRUE(Read(R"(DATAWIN 2001, 0, 0, MAIN, 300, -1
ICONBUTTON 10001, 0, 0, 1, REVIEW, STD, 1, 2, 3, 4, LEFTTOP, 6, "a", "b", "c", "d", "e", "f", "g", MIDDLECENTER, 1, 2, "h"
EDIT 12000, 0, 0, 1, SPACE, 1, ANY, 5, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
NAVEDIT 12001, 0, 0, 1, 2500, SPACE, 1, AREA, 1, NOTIMP, 1, NOTIMP, 1, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, ""
NAVEDIT 11001, 0, 0, 1, 2500, Velora, 0, ShowGrid, 1, STD, 1, 2, 3, 4, 0, "", LEFT, 0, 0, 0, LEFT, 0, 0, 3, ""
END
)"));
    const CPXCase& content = Tables().root->m_dataWins.GetAt(0)->m_rootCase;
    // A menu button's screen name takes the place of the icon fields.
    const CPXControl& menuIcon = ControlAt(content, 0);
    EXPECT_EQ(menuIcon.m_nTarget, 37);
    EXPECT_EQ(menuIcon.m_lValue, 0);
    EXPECT_EQ(menuIcon.m_nCommand2, 11);
    EXPECT_EQ(menuIcon.m_nCommand, 6);
    EXPECT_EQ(menuIcon.m_nKeyword2, 12);
    EXPECT_EQ(menuIcon.m_strText7, "h");
    // Keyword 20004 has no element limit.
    EXPECT_EQ(ControlAt(content, 1).m_nKeyword, 20004);
    EXPECT_EQ(ControlAt(content, 1).m_nElement, 5);
    // A second binding to nothing leaves the first binding's data type.
    const CPXControl& single = ControlAt(content, 2);
    EXPECT_EQ(single.m_nCommand2, 0);
    EXPECT_EQ(single.m_nKeyword2, 0);
    EXPECT_EQ(single.m_nDataType2, single.m_nDataType);
    EXPECT_EQ(single.m_nUnits, 5);
    // In the program's own range a navigation edit has no second binding,
    // and its units come from the record. No configuration kind belongs to
    // its record type, so no name resolves.
    const CPXControl& own = ControlAt(content, 3);
    EXPECT_EQ(own.m_nCommand, 0);
    EXPECT_EQ(own.m_nKeyword, 9999);
    EXPECT_EQ(own.m_nUnits, 3);
}

// Every cut of the fixture, and every field of it replaced by a word or a
// negative number (by turns), ends in a result: no crash, no leak, nothing left open.
TEST_F(ScreenFileParser, DamagedFilesEndInAResult)
{
    // What each read builds stays in the root; ids may repeat across reads.
    install.Set("options", "CheckUniqueness", "no");
    const std::string whole = EveryRecord;
    for (size_t end = whole.find('\n'); end + 1 < whole.size(); end = whole.find('\n', end + 1))
        EXPECT_FALSE(Read(whole.substr(0, end + 1), 0));
    int field = 0;
    for (size_t comma = whole.find(','); comma != std::string::npos; comma = whole.find(',', comma + 1)) {
        size_t start = whole.rfind(' ', comma);
        const char* replacement = ++field % 2 ? "x" : "-1";
        Read(whole.substr(0, start + 1) + replacement + whole.substr(comma), 0);
        EXPECT_TRUE(IsIdFreeInOpenCases(12001));
    }
}

TEST_F(ScreenFileParser, FiveCaseLevelsBelowTheRootAndNoMore)
{
    std::string open;
    std::string close;
    for (int level = 0; level < 5; ++level) {
        open += "CASE ELSE\n";
        close += "ENDCASE\n";
    }
    const std::string window = "DATAWIN 2001, 0, 0, MAIN, 300, -1\n";
    EXPECT_TRUE(Read(window + open + close + "END\n"));
    const CPXCase* deepest = &Tables().root->m_dataWins.GetAt(0)->m_rootCase;
    for (int level = 0; level < 5; ++level)
        deepest = deepest->m_subCases.GetAt(0);
    EXPECT_EQ(deepest->m_condition.m_bElse, 1);
    EXPECT_EQ(Error(window + open + "CASE ELSE\n" + close + "ENDCASE\nEND\n"),
              "SCREENS.TXT \nOnly 5 Levels of CASE Statements Are Permitted");
}

TEST_F(ScreenFileParser, IdsMustBeUniqueWhenTheOptionSaysSo)
{
    const std::string window = "DATAWIN 2001, 0, 0, MAIN, 300, -1\n";
    auto button = [](int id) {
        return "BUTTON " + std::to_string(id) + ", 0, 0, 1, 2, STD, 1, 2, 3, 4, \"\", \"\"\n";
    };
    const std::string statics = "STATIC 1, SITE, 1, LATITUDE, 1, 0, 0, 1, 2, 50, STD, LEFT, \"\", \"\", 0\n";
    // Ids 1 to 8 and statics may repeat.
    EXPECT_TRUE(Read(window + button(3) + button(3) + statics + statics + "END\n"));
    EXPECT_EQ(Error(window + button(9) + "CASE ELSE\n" + button(9) + "ENDCASE\nEND\n"),
              "SCREENS.TXT \nNon-Unique Control ID: '9'");
    EXPECT_EQ(Error(window + button(10300) +
                    "MODDLG 10300, 0, 0, 0, 0, 100, 100, 0, \"\", NOTIMP, 0, NOTIMP, 1, "
                    "NOTIMP, 0, NOTIMP, 1\nEND\n"),
              "SCREENS.TXT \nNon-Unique Control ID: '10300'");
    install.Set("options", "CheckUniqueness", "no");
    Tables().root->m_dataWins.DeleteAll();
    EXPECT_TRUE(Read(window + button(9) + button(9) + "END\n"));
}

TEST_F(ScreenFileParser, EndFirstAlwaysShowsItsBox)
{
    EXPECT_FALSE(Read("END\n", 0));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Unexpected 'END' in reading Screen Data");
    // A screen name that is none of the module states is kept as -1.
    EXPECT_TRUE(Read("DATAWIN 2001, 0, 0, ELSEWHERE, 300, -1\nEND\n"));
    EXPECT_EQ(Tables().root->m_dataWins.GetAt(0)->m_nScreen, -1);
    // A file that ends before END fails without a word; so does a parse
    // error without showErrors.
    boxes.Clear();
    EXPECT_FALSE(Read("DATAWIN 2002, 0, 0, MAIN, 300, -1\n"));
    EXPECT_FALSE(Read("TABPAGE 3001, 0, 0, \"x\"\nEND\n", 0));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ScreenFileParser, ATabSheetOfAnEarlierParseTakesNoPages)
{
    ASSERT_TRUE(
        Read("MODTABDLG 3000, 0, 0, 0, 0, 100, 100, 0, \"\", NOTIMP, 0, NOTIMP, 1, NOTIMP, 0, NOTIMP, 1\n"
             "TABPAGE 3001, 0, 0, \"One\"\nEND\n"));
    EXPECT_EQ(Error("TABPAGE 3002, 0, 0, \"Two\"\nEND\n"), "SCREENS.TXT \nNo Tab-Dialog Defined: '3002'");
}
