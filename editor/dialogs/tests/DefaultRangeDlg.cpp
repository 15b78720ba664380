// The default/range sheet's texts and the expression viewer's layout: the
// data-type sentences, range lines and subtype lines, the names of commands
// and pseudo-keywords against the shipped vocabulary, a sheet that stops
// after the names for a value that is not stored, the prompt's break and
// the viewer's rows and height by the expressions present.
#include "dialogs/expressionsdlg.h"
#include "dialogs/keyworddlgs.h"

#include "harness/drives.h"
#include "keyvant/keyvant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test reads names and types from the shipped vocabulary.
class DefaultRangeDlg : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Loaded once for the whole suite, from the harness image directory.
        std::string vocabulary = harness::ImageDirectory() + "/VELORA/QENZ/VYNKEYS.DEF";
        ASSERT_TRUE(LOADVYNKEYFILE(vocabulary.c_str(), "VYNKEYS.DEF", nullptr));
    }
    // Linear search by name. It returns the 1-based index (i + 1) or 0 when no command matches, so
    // 0 can serve as the unknown command.
    static int16_t CommandIndex(const char* name)
    {
        for (SHORT i = 0; i < KVTGETNUMCOMMANDS(); ++i)
            if (LPCSTR each = KVTGETCOMMANDNAME(i, 1); each && std::string(each) == name)
                return static_cast<int16_t>(i + 1);
        return 0;
    }
};

} // namespace

// String types 4 and 14 give four characters per unit of length (8 gives 32, 2 gives 8). Symbol
// type -1 gives numbers, 9 a child reference, 12 other components, and 100 or 140 symbols. A
// length of 1 says "A single", a larger length gives its count, and types 11, 12, 13 and 16 are
// lists.
TEST_F(DefaultRangeDlg, TheDataTypeSentenceFollowsTypeCountAndSymbolType)
{
    const struct {
        int16_t type;
        int32_t length;
        int32_t symbolType;
        const char* sentence;
    } cases[] = {
        {4, 8, 0, "A character string of up to 32 characters."},
        {14, 2, 0, "A character string of up to 8 characters."},
        {7, 1, 0, "(unknown)"},
        {1, 1, -1, "A single numeric value."},
        {5, 3, -1, "3 numeric values."},
        {6, 1, -1, "A single rounded numeric value."},
        {11, 1, -1, "A list of numeric values."},
        {16, 1, -1, "A list of numeric values."},
        {10, 1, 9, "A single reference to a child building component."},
        {2, 1, 12, "A single reference to another building component."},
        {2, 4, 12, "4 references to other building components."},
        {12, 1, 12, "A list of references to other building components."},
        {3, 1, 140, "A single pre-defined symbolic value."},
        {13, 1, 140, "A list of pre-defined symbolic values."},
        {8, 2, 100, "2 pre-defined symbolic values."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_STREQ(DataTypeSentence(c.type, c.length, c.symbolType), c.sentence);
    }
}

// Only type 1 with a minimum of 0 uses "<=", and type 1's maximum is only a caution. A minimum and
// maximum both 0 turn checking off. Numbers show two decimals with thousands separators, for
// example 2500 becoming 2,500.00.
TEST_F(DefaultRangeDlg, TheRangeLineIsLenientOnlyForTypeOne)
{
    const struct {
        int16_t type;
        float minimum, maximum;
        const char* line;
    } cases[] = {
        {1, 0.0f, 100.0f, "Error if value <= 0.00  and  Caution if value > 100.00."},
        {5, 0.0f, 100.0f, "Error if value < 0.00  and  Error if value > 100.00."},
        {6, 0.0f, 100.0f, "Error if value < 0.00  and  Error if value > 100.00."},
        {1, 1.5f, 2500.0f, "Error if value < 1.50  and  Caution if value > 2,500.00."},
        {11, -1000.0f, 0.0f, "Error if value < -1,000.00  and  Error if value > 0.00."},
        {1, 0.0f, 0.0f, "No range checking performed on input value."},
        {5, 0.0f, 0.0f, "No range checking performed on input value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_STREQ(RangeLine(c.type, c.minimum, c.maximum), c.line);
    }
}

// An empty list gives an empty string, not a sentence.
TEST_F(DefaultRangeDlg, SubtypesAreJoinedWithCommasAndAFinalAnd)
{
    EXPECT_STREQ(SubtypeLine({}), "");
    EXPECT_STREQ(SubtypeLine({"HEAT-PUMP"}), "The only compatible subtype is HEAT-PUMP.");
    EXPECT_STREQ(SubtypeLine({"A", "B"}), "The compatible subtypes are A and B.");
    EXPECT_STREQ(SubtypeLine({"A", "B", "C"}), "The compatible subtypes are A, B and C.");
}

// Pseudo-keywords start at 20000. PARENT is named even for command 0, but NAME-OPT (20020) and
// NAME (keyword 0) need a known command. Command 9999 and any index past the count are unknown.
TEST_F(DefaultRangeDlg, CommandAndKeywordNamesWithThePseudoKeywords)
{
    int16_t space = CommandIndex("SPACE");
    ASSERT_GT(space, 0);
    EXPECT_EQ(std::string(CommandNameText(space)).rfind("SPACE", 0), 0u);
    const struct {
        int32_t command;
        int32_t keyword;
        const char* name;
    } cases[] = {
        {space, 20000, "PARENT"},   {space, 20001, "GRAND-PARENT"}, {space, 20010, "TYPE"},
        {space, 20011, "VALUE"},    {space, 0, "NAME"},             {space, 20020, "NAME-OPT"},
        {0, 20000, "PARENT"},       {0, 0, "(unknown)"},            {0, 20020, "(unknown)"},
        {9999, 5, "(unknown)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(KeywordNameText(c.command, c.keyword), c.name);
    }
    EXPECT_STREQ(CommandNameText(0), "(unknown)");
    EXPECT_STREQ(CommandNameText(KVTGETNUMCOMMANDS() + 1), "(unknown)");
}

// The component's name is no stored value: its sheet ends after the names
// and the prompt, which an empty label shows as "(none)".
TEST_F(DefaultRangeDlg, TheNameShowsNameOptAndNoFurtherSections)
{
    int16_t space = CommandIndex("SPACE");
    CViewDefDlg sheet(space, 20020, -1, 1, -1, -1, "", nullptr);
    EXPECT_EQ(sheet.m_lElement, 0);
    EXPECT_EQ(sheet.m_nDisplayCode, 2);
    std::vector<ViewDefLine> lines = sheet.SheetLines();
    // Four lines: the names heading, the names (ending the section), the prompt heading and the
    // prompt.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_STREQ(lines[0].text, "VYN Command and Keyword Names:");
    std::string names = static_cast<const char*>(lines[1].text);
    EXPECT_EQ(names.rfind("Command: SPACE", 0), 0u) << names;
    EXPECT_NE(names.find("      Keyword: NAME-OPT"), std::string::npos) << names;
    EXPECT_TRUE(lines[1].sectionEnd);
    EXPECT_STREQ(lines[2].text, "Status Bar Message:");
    EXPECT_EQ(lines[3].kind, ViewDefLine::Prompt);
    EXPECT_STREQ(lines[3].text, "(none)");
}

// Seven pixels a character: a prompt that fits stays whole; one too wide
// breaks once, at the last blank whose left part fits; one without such a
// blank runs past the edge.
TEST_F(DefaultRangeDlg, APromptTooWideBreaksOnceAtTheLastBlankThatFits)
{
    // Seven pixels per character lets each width in the table be read in characters.
    auto measure = [](const CString& text) { return 7 * text.GetLength(); };
    // Trace for "Enter the height of the space": the blanks sit at 5, 9, 16, 19 and 23. At width
    // 20, the blank at 19 leaves 19 characters, which fit, while the blank at 23 does not, so the
    // break is 19. At width 8 only the blank at 5 fits. With underscores, the first blank is at
    // 19, which is past a width of 10, so the result is -1.
    const struct {
        const char* text;
        int characters; // the width in characters
        int at;
    } cases[] = {
        {"Enter the height", 16, -1},
        {"Enter the height of the space", 16, 16},
        {"Enter the height of the space", 20, 19},
        {"Enter the height of the space", 9, 9},
        {"Enter the height of the space", 8, 5},
        {"Enter_the_height_of the space", 10, -1},
        {"Enterthe heightofthespace", 5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PromptBreak(c.text, 7 * c.characters, measure), c.at);
    }
}

// From the table, an absent row moves the next row down 30 (65, 95, 125) and a present one moves
// it down the box height plus 35 (65 + 116 + 35 = 216). The height is the last row plus 75 when
// that row is absent, or plus the box height and 80 when it is present (367 + 116 + 80 = 563).
TEST_F(DefaultRangeDlg, TheViewerHasABoxRowPerExpressionPresent)
{
    const struct {
        bool present[3];
        float factorY;
        int charHeight;
        int box, height;
        int rows[3];
    } cases[] = {
        {{false, false, false}, 0.8f, 16, 116, 200, {65, 95, 125}},
        {{false, false, false}, 1.2f, 16, 155, 200, {65, 95, 125}},
        {{true, true, true}, 1.2f, 16, 116, 563, {65, 216, 367}},
        {{false, false, true}, 0.8f, 16, 116, 321, {65, 95, 125}},
        {{true, false, true}, 1.2f, 16, 155, 520, {65, 255, 285}},
        {{false, true, false}, 1.2f, 32, 116, 321, {65, 95, 246}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        ExpressionViewerLayout layout = LayOutExpressionViewer(c.present, c.factorY, c.charHeight);
        EXPECT_EQ(layout.boxHeight, c.box);
        EXPECT_EQ(layout.height, c.height);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(layout.rows[row], c.rows[row]) << "row " << row;
    }
}
