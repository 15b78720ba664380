// The control file read into the root's configuration arrays, every VYN
// name resolved through the vocabulary; malformed records give their parse
// errors.
#include "controlfile.h"
#include "harness/messageboxes.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

#include <string>

using namespace panorix;
using namespace panorix::testing;

namespace {

constexpr const char* EveryRecord = R"(; every record kind of the control file
EDIT SiteName, 101
CHECKBOX ShowGrid, 112
RADIOFIRST UnitsMetric, 123
RADIONEXT UnitsEnglish, 134
COMBO Months, 145, 3, "Jan", "Feb", "Mar"
MAPCOMBO World, 150, 180, -180, 90, -90, 640, 320, 1
  "North America", 70, 170, 15, 50, 45, 100, "N.Am.", 1
BUTTON
BITMAP Logo, 160
METAFILE Plan, 170
GRAPH Hours, 180
SPREAD Spaces, 190, ALL, PAIR, 1
  SPACE, -1, TRANSPOSE, MONTHLONG, BOLD, 80, 20, 12, 2
    "Area", 10, 2, 1, 0, 1, AREA, 1, 0, 0, 0, "Floor area"
    "Shape", 12, 0, 0, 1, 1, SHAPE, 1, 5, 6, 1, SITE, 1, LATITUDE, 1, "Latitude"
SPREADHEADER MONTHSHORT, 2, "J", "F"
VYNCOMMANDLIST 7, 2, "SITE", "SPACE"
VYNCOMKEYLIST 3, 1, "SPACE", 2, 1, "AREA", 1, "SHAPE"
TREECTRL Tree, 3
  "Plain", 1, 0, SPACE, 4
  "Texts", 1, 1, "Spaces", 1, 9, SPACE, "Area", 5, 1, AREA
  "Links", 1, 2, DAY, 8, 2, 2, HI, SPACE, 1, VALUES, SITE
ICONINSTALL 200, 1, NONE, 3, 1, 2, AND
  SPACE, 0, AREA, 1, >, VALUE, 10.5
  SPACE, 0, SHAPE, 1, ~, SYMIDX, "NO"
ICONINSTALL 201, 2, UnitsMetric, 7, 8, 0, 1, OR
  SITE, 0, LATITUDE, 1, !=, DEFAULT
ICONCASE 1
  42, SPACE, 1, SHAPE, 1, 2
    1.0, "a", "b", "c", "Yes"
    2.5, "d", "e", "f", "No"
END
)";

class ControlFileParser : public ::testing::Test {
protected:
    void SetUp() override { LoadFixtureVocabulary(install); }

    BOOL Read(const std::string& text, BOOL showErrors = TRUE)
    {
        install.Write("CONTROL.TXT", text);
        return ReadControlFile(showErrors);
    }

    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(ControlFileParser, EveryRecordKindFillsItsArray)
{
    ASSERT_TRUE(Read(EveryRecord));
    const CPanorixData& root = *Tables().root;
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "PANORIX - Read VLButton Not Implemented");

    ASSERT_EQ(root.m_edits.GetSize(), 4);
    EXPECT_EQ(root.m_edits.GetAt(2)->m_strName, "UnitsMetric");
    EXPECT_EQ(root.m_edits.GetAt(2)->m_nID, 123);
    EXPECT_EQ(root.m_edits.GetAt(2)->m_nID2, 123);

    ASSERT_EQ(root.m_combos.GetSize(), 1);
    EXPECT_EQ(root.m_combos.GetAt(0)->m_nItemCount, 3);
    EXPECT_EQ(root.m_combos.GetAt(0)->m_items[2], "Mar");

    ASSERT_EQ(root.m_mapCombos.GetSize(), 1);
    const CPXVLMapCombo& map = *root.m_mapCombos.GetAt(0);
    EXPECT_EQ(map.m_lLeft, 180);
    EXPECT_EQ(map.m_lBottom, -90);
    EXPECT_EQ(map.m_lHeight, 320);
    const CPXVLMapComboItem& item = *map.m_items.GetAt(0);
    EXPECT_EQ(item.m_strLongLabel, "North America");
    EXPECT_EQ(item.m_lTop, 70);
    EXPECT_EQ(item.m_lLeft, 170);
    EXPECT_EQ(item.m_lBottom, 15);
    EXPECT_EQ(item.m_lRight, 50);
    EXPECT_EQ(item.m_lAnchorY, 45);
    EXPECT_EQ(item.m_lAnchorX, 100);
    EXPECT_EQ(item.m_strShortLabel, "N.Am.");
    EXPECT_EQ(item.m_bShowLabel, 1);

    ASSERT_EQ(root.m_pictures.GetSize(), 2);
    EXPECT_EQ(root.m_pictures.GetAt(0)->m_nKind, 0);
    EXPECT_EQ(root.m_pictures.GetAt(1)->m_nKind, 1);
    EXPECT_EQ(root.m_pictures.GetAt(1)->m_nID, 170);
    ASSERT_EQ(root.m_graphs.GetSize(), 1);
    EXPECT_EQ(root.m_graphs.GetAt(0)->m_nID2, 180);

    ASSERT_EQ(root.m_spreads.GetSize(), 1);
    const CPXVLSpread& spread = *root.m_spreads.GetAt(0);
    EXPECT_EQ(spread.m_nDisplay, 1);
    EXPECT_EQ(spread.m_nKeyType, 3);
    const CPXVLSpreadConfig& config = *spread.m_configs.GetAt(0);
    EXPECT_EQ(config.m_nCommand, 2);
    EXPECT_EQ(config.m_nTypeFilter, -1);
    EXPECT_EQ(config.m_nMode, 1);
    EXPECT_EQ(config.m_nHeaderType, 2);
    EXPECT_EQ(config.m_dwFont, 2u);
    EXPECT_EQ(config.m_nLabelWidth, 80);
    EXPECT_EQ(config.m_nHeaderHeight, 20);
    EXPECT_EQ(config.m_nLineCount, 12);
    ASSERT_EQ(config.m_columns.GetSize(), 2);
    const CPXVLSpreadCol& area = *config.m_columns.GetAt(0);
    EXPECT_EQ(area.m_nKeyword, 3);
    EXPECT_EQ(area.m_nUnits, 5);
    EXPECT_EQ(area.m_nCommand2, 0);
    EXPECT_EQ(area.m_strPrompt, "Floor area");
    // A second binding's lookup replaces the first's type, count and units.
    const CPXVLSpreadCol& shape = *config.m_columns.GetAt(1);
    EXPECT_EQ(shape.m_nKeyword, 4);
    EXPECT_EQ(shape.m_nItemHelpId, 5);
    EXPECT_EQ(shape.m_nTopicHelpId, 6);
    EXPECT_EQ(shape.m_nCommand2, 1);
    EXPECT_EQ(shape.m_nKeyword2, 1);
    EXPECT_EQ(shape.m_nElement2, 1);
    EXPECT_EQ(shape.m_nUnits, 7);
    EXPECT_EQ(shape.m_nDataType, 1);
    EXPECT_EQ(shape.m_nSymbolType, 0);

    ASSERT_EQ(root.m_spreadHeaders.GetSize(), 1);
    EXPECT_EQ(root.m_spreadHeaders.GetAt(0)->m_nHeaderType, 3);
    EXPECT_EQ(root.m_spreadHeaders.GetAt(0)->m_texts[1], "F");

    const CPXVYNCommandList& commands = *root.m_commandLists.GetAt(0);
    EXPECT_EQ(commands.m_nListType, 7);
    EXPECT_EQ(commands.m_nListType2, 7);
    ASSERT_EQ(commands.m_commands.GetSize(), 2);
    EXPECT_EQ(commands.m_commands[1], 2);
    const CPXVYNComKeyCommand& comKeys = *root.m_comKeyLists.GetAt(0)->m_commands.GetAt(0);
    EXPECT_EQ(comKeys.m_nCommand, 2);
    ASSERT_EQ(comKeys.m_keywords.GetSize(), 2);
    EXPECT_EQ(comKeys.m_keywords[0], 3);
    EXPECT_EQ(comKeys.m_keywords[1], 4);

    const CPXVLTree& tree = *root.m_trees.GetAt(0);
    ASSERT_EQ(tree.m_configs.GetSize(), 3);
    const CPXVLTreeCommand& plain = *tree.m_configs.GetAt(0)->m_commands.GetAt(0);
    EXPECT_EQ(plain.m_nCommand, 2);
    EXPECT_EQ(plain.m_nWord, 4);
    const CPXVLTreeCommand& texts = *tree.m_configs.GetAt(1)->m_commands.GetAt(0);
    EXPECT_EQ(texts.m_strText, "Spaces");
    EXPECT_EQ(texts.m_nWord, 9);
    EXPECT_EQ(texts.m_keywordTexts[0], "Area");
    EXPECT_EQ(texts.m_values[0], 5);
    EXPECT_EQ(texts.m_keywords[0], 3);
    // Every keyword of a mode-2 entry belongs to the entry's own command.
    const CPXVLTreeCommand& links = *tree.m_configs.GetAt(2)->m_commands.GetAt(0);
    EXPECT_EQ(links.m_nCommand, 3);
    ASSERT_EQ(links.m_keywords.GetSize(), 2);
    EXPECT_EQ(links.m_keywords[0], 8);
    EXPECT_EQ(links.m_keywords[1], 6);
    EXPECT_EQ(links.m_values[0], 2);
    EXPECT_EQ(links.m_values[1], 1);

    ASSERT_EQ(root.m_installButtons.GetSize(), 2);
    const CBtnInstallInfo& first = *root.m_installButtons.GetAt(0);
    EXPECT_EQ(first.m_nEditConfigId, 0);
    EXPECT_EQ(first.m_nWordB, 0);
    EXPECT_EQ(first.m_nWordC, 3); // after NONE the next number is word C
    EXPECT_EQ(first.m_nExpected, 1);
    EXPECT_EQ(first.m_nCount, 2);
    EXPECT_EQ(first.m_bAll, 1);
    EXPECT_EQ(first.m_lCommand[0], 2);
    EXPECT_EQ(first.m_lKeyword[0], 3);
    EXPECT_EQ(first.m_nComparison[0], 2);
    EXPECT_FLOAT_EQ(first.m_fValue[0], 10.5f);
    EXPECT_EQ(first.m_nComparison[1], 0); // an unknown operator means "="
    EXPECT_EQ(first.m_nConditionType[1], 2);
    EXPECT_EQ(first.m_dwSymbolIndex[1], 2u);
    const CBtnInstallInfo& second = *root.m_installButtons.GetAt(1);
    EXPECT_EQ(second.m_nEditConfigId, 123);
    EXPECT_EQ(second.m_nWordB, 7);
    EXPECT_EQ(second.m_nWordC, 8);
    EXPECT_EQ(second.m_bAll, 0);
    EXPECT_EQ(second.m_nComparison[0], 5);
    EXPECT_EQ(second.m_nConditionType[0], 1);

    ASSERT_EQ(root.m_iconCases.GetSize(), 1);
    const CIconCaseArray& set = *root.m_iconCases.GetAt(0);
    EXPECT_EQ(set.m_lKey, 42);
    EXPECT_EQ(set.m_lCommand, 2);
    EXPECT_EQ(set.m_lKeyword, 4);
    ASSERT_EQ(set.m_cases.GetSize(), 2);
    const auto* iconCase = static_cast<const CIconCase*>(set.m_cases[1]);
    EXPECT_FLOAT_EQ(iconCase->m_fValue, 2.5f);
    EXPECT_EQ(iconCase->m_strCaption, "No");
}

TEST_F(ControlFileParser, AnyOtherRecordKeywordEndsTheFile)
{
    EXPECT_TRUE(Read("END\n"));
    EXPECT_EQ(Tables().root->m_edits.GetSize(), 0);
    EXPECT_TRUE(Read("EDIT A, 1\nLABEL EDIT B, 2\n"));
    EXPECT_EQ(Tables().root->m_edits.GetSize(), 1);
    // A file that ends inside the records fails without a word.
    EXPECT_FALSE(Read("EDIT C, 3\n"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ControlFileParser, AButtonRecordWithFieldsMakesTheNextFieldAKeyword)
{
    EXPECT_FALSE(Read("BUTTON Save, 5\nEND\n"));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, install.dir.File("CONTROL.TXT") + " \nInvalid Control Heading: 'Save'");
}

TEST_F(ControlFileParser, MalformedRecordsGiveTheirErrors)
{
    const std::string path = install.dir.File("CONTROL.TXT");
    struct Case {
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {"EDIT 9Name, 1\nEND\n", path + " \nInvalid Parameter: '9Name' Expecting character."},
        {"COMBO C, 1, 1, Jan\nEND\n", path + " \nInvalid Parameter: 'Jan' Missing starting quote."},
        {"VYNCOMMANDLIST 1, 1, SITE\nEND\n", path + " \nInvalid Parameter: 'SITE' Missing starting quote."},
        {"VYNCOMMANDLIST 1, 1, \"NOPE\"\nEND\n", "CONTROL.TXT \nInvalid Command Name: NOPE"},
        {"SPREAD S, 1, ACTIVE, NONE, 1, \"SPACE\", 0, NORMAL, NONE, STD, 0, 0, 0, 0\nEND\n",
         "CONTROL.TXT \nInvalid Command Name: \"SPACE\""},
        {"SPREAD S, 1, ACTIVE, NONE, 1, SPACE, 0, NORMAL, NONE, STD, 0, 0, 0, 1, \"t\", 1, 1, 1, 0, 1, AREA, "
         "1, 0, "
         "0, 1, SITE, 1, NOPE, 1, \"p\"\nEND\n",
         "CONTROL.TXT \nInvalid Command/Keyword: SITE / NOPE"},
        {"SPREAD S, 1, SOME, NONE, 0\nEND\n", path + " \nInvalid Spreadsheet Display Parameter: 'SOME'"},
        {"SPREAD S, 1, ALL, MANY, 0\nEND\n", path + " \nInvalid Spreadsheet Key Type: 'MANY'"},
        {"SPREAD S, 1, ALL, NONE, 1, SPACE, 0, SIDEWAYS\nEND\n",
         path + " \nInvalid Spreadsheet Mode: 'SIDEWAYS'"},
        {"SPREADHEADER DECADE, 0\nEND\n", path + " \nInvalid Spreadsheet Header Type: 'DECADE'"},
        {"TREECTRL T, 1, \"Odd\", 1, 3, SPACE, 1\nEND\n",
         "CONTROL.TXT \nInvalid Tree Configuration Type: 'Odd'"},
        {"TREECTRL T, 1, \"Links\", 1, 2, DAY, 8, 1, 2, HI, NOPE\nEND\n",
         "CONTROL.TXT \nInvalid Command/Keyword: NOPE"},
        {"ICONINSTALL 1, 1, NONE, 0, 0, 0, AND\nEND\n",
         "Too few or many Install/Uninstall conditions listed in file: CONTROL.TXT"},
        {"ICONINSTALL 1, 1, NONE, 0, 0, 6, AND\nEND\n",
         "Too few or many Install/Uninstall conditions listed in file: CONTROL.TXT"},
        {"ICONINSTALL 1, 1, NONE, 0, 0, 1, AND, SPACE, 0, NOPE, 1, =, VALUE, 1\nEND\n",
         "CONTROL.TXT \nInvalid Command Name: SPACE"},
        {"ICONINSTALL 1, 1, NONE, 0, 0, 1, AND, SPACE, 0, AREA, 1, =, WHAT\nEND\n",
         path + " \nInvalid condition type: WHAT"},
        {"ICONCASE 1, 1, NOPE, 1, AREA, 1, 0\nEND\n", "CONTROL.TXT \nInvalid Command Name: NOPE"},
        {"GRAPH G, x\nEND\n", path + " \nInvalid Parameter: 'x' Expecting integer."},
        {"ICONCASE 1, 1, SPACE, 1, AREA, 1, 1, one\nEND\n",
         path + " \nInvalid Parameter: 'one' Expecting float."},
        {"SPREAD S, 1, ALL, NONE, 1, SPACE, 0, NORMAL, NONE, HUGE\nEND\n",
         path + " \nInvalid Font Type: 'HUGE'"},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        RenewTables();
        EXPECT_FALSE(Read(c.text)) << c.text;
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.text;
        EXPECT_EQ(boxes.Shown()[0].text, c.message) << c.text;
        EXPECT_EQ(boxes.Shown()[0].caption, "Panorix Exception");
    }
    // Without showErrors the same failure is silent, and records read before
    // it stay.
    boxes.Clear();
    RenewTables();
    EXPECT_FALSE(Read("EDIT A, 1\nVYNCOMMANDLIST 1, 1, \"NOPE\"\nEND\n", FALSE));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Tables().root->m_edits.GetSize(), 1);
    EXPECT_EQ(Tables().root->m_commandLists.GetSize(), 0);
}

// Every cut of the fixture, and every field of it replaced by a word or a
// negative number (by turns), ends in a result without a crash or a leak.
TEST_F(ControlFileParser, DamagedFilesEndInAResult)
{
    const std::string whole = EveryRecord;
    for (size_t end = whole.find('\n'); end + 1 < whole.size(); end = whole.find('\n', end + 1))
        EXPECT_FALSE(Read(whole.substr(0, end + 1), FALSE));
    int field = 0;
    for (size_t comma = whole.find(','); comma != std::string::npos; comma = whole.find(',', comma + 1)) {
        size_t start = whole.find_last_of(" \n", comma);
        const char* replacement = ++field % 2 ? "x" : "-1";
        Read(whole.substr(0, start + 1) + replacement + whole.substr(comma), FALSE);
    }
}

TEST_F(ControlFileParser, AMissingFileFailsSilently)
{
    EXPECT_FALSE(ReadControlFile(TRUE));
    EXPECT_TRUE(boxes.Shown().empty());
}
