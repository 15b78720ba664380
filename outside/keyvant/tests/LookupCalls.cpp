// The documented calls over a small vocabulary with keyword sets, an alias,
// pseudo-keywords and predefined symbols.
#include "harness/drives.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace keyvant::internal;

namespace {

// Keywords, globally: 1 *STAMP, 2 LINE-1, 3 AREA, 4 SURF, 5 V, 6 TYPE (set 1),
// 7 VALUES, 8 TYPE (set 2), 9 HI.
constexpr const char* Fixture = R"(; lookup fixture
SYMBOL-TYPE 100 DAY-TYPE
SYMBOL PROFILE 1
SYMBOL RESET   2
SYMBOL-TYPE 101 SURFACE
SYMBOL ROOF 1
SYMBOL *OLD 2
PSEUDO 0     NAME         4 count=1
PSEUDO 20000 PARENT       10 sym=PARENT
PSEUDO 20001 GRAND-PARENT 10 sym=GRAND-PARENT
PSEUDO 20010 TYPE         1 command=PARAM
PSEUDO 20021 LINKAGE      3 sym=SELF
SUBJECT SPACE 12
SUBJECT SURFACE 3
COMMAND 1 TITLE sym=1 long="Title of the project"
KEYWORD *STAMP 1
KEYWORD LINE-1 4 len=80 long="First line"
COMMAND 2 FLOOR sym=2 link=1 limit=100
KEYWORD AREA 5 units=5 min=0 max=1000 default=100
COMMAND 3 SPACE sym=3 link=2 parent=1
KEYWORD SURF 2 sym=SURFACE default=ROOF
KEYWORD V 1 count=2
COMMAND 4 DAY sym=4
SET 1
KEYWORD TYPE 2 sym=DAY-TYPE default=PROFILE
KEYWORD VALUES 1 count=24
SET 2
KEYWORD TYPE 2 sym=DAY-TYPE default=RESET
KEYWORD HI 1 default={LOW + 2}
COMMAND 5 ATTIC alias=SPACE
COMMAND 6 PARAM sym=6
)";

// Each test writes the fixture to a fresh scratch directory and loads it, replacing whatever
// vocabulary an earlier test left.
class LookupCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string path = m_scratch.Write("FIXTURE.DEF", Fixture);
        ASSERT_EQ(LOADVYNKEYFILE(path.c_str(), "FIXTURE.DEF", nullptr), 1) << LastLoadError().Text();
    }
    harness::TemporaryDirectory m_scratch;
};

// found is the expected return of GETVYNINFO; expect holds the expected answer fields.
struct InfoCase {
    const char* command;
    const char* keyword;
    SHORT qualifier;
    SHORT found;
    VynInfo expect; // only the answer fields are compared
};

// Fields not set here keep VynInfo's defaults and are never compared.
VynInfo Answer(SHORT command, SHORT keyword, SHORT dataType, SHORT units, SHORT elements, SHORT symbolType)
{
    VynInfo info;
    info.command = command;
    info.keyword = keyword;
    info.dataType = dataType;
    info.units = units;
    info.elements = elements;
    info.symbolType = symbolType;
    return info;
}

TEST_F(LookupCalls, GetVynInfoAnswersNamesSetsAndConventions)
{
    // The numbers trace the fixture. AREA is global keyword 3 with data type 5 and units 5. DAY's
    // TYPE is keyword 6 in set 1 and keyword 8 in set 2, both of list 100. HI exists only in set
    // 2, so qualifiers 1 and 3 miss it and answer 9999. LINKAGE's sym=SELF gives the asking
    // command's own component type, 3 for SPACE. The alias ATTIC answers with index 5 but with
    // SPACE's type 3 and SPACE's keywords.
    const InfoCase cases[] = {
        // A command alone gives the symbol type of its components.
        {"FLOOR", nullptr, 1, 1, Answer(2, 0, 0, 0, 1, 2)},
        {"FLOOR", "AREA", 1, 1, Answer(2, 3, 5, 5, 1, 0)},
        // Without keyword sets every qualifier means the one set.
        {"FLOOR", "AREA", 0, 1, Answer(2, 3, 5, 5, 1, 0)},
        {"FLOOR", "AREA", 7, 1, Answer(2, 3, 5, 5, 1, 0)},
        // With keyword sets: 0 is the first set, q selects set q.
        {"DAY", "TYPE", 0, 1, Answer(4, 6, 2, 0, 1, 100)},
        {"DAY", "TYPE", 1, 1, Answer(4, 6, 2, 0, 1, 100)},
        {"DAY", "TYPE", 2, 1, Answer(4, 8, 2, 0, 1, 100)},
        {"DAY", "VALUES", 1, 1, Answer(4, 7, 1, 0, 24, 0)},
        {"DAY", "HI", 2, 1, Answer(4, 9, 1, 0, 1, 0)},
        {"DAY", "HI", 1, 0, Answer(4, 9999, 0, 0, 0, 0)},
        {"DAY", "HI", 3, 0, Answer(4, 9999, 0, 0, 0, 0)},
        // Unknown names give 9999, NOTIMP gives 10000.
        {"CEILING", nullptr, 1, 0, Answer(9999, 0, 0, 0, 0, 0)},
        {"CEILING", "AREA", 1, 0, Answer(9999, 9999, 0, 0, 0, 0)},
        {"FLOOR", "area", 1, 0, Answer(2, 9999, 0, 0, 0, 0)},
        {"NOTIMP", "AREA", 1, 1, Answer(10000, 10000, 0, 0, 1, 0)},
        {"FLOOR", "NOTIMP", 1, 1, Answer(2, 10000, 0, 0, 1, 0)},
        // Pseudo-keywords: the parent's component type, and those of one command only.
        {"SPACE", "PARENT", 1, 1, Answer(3, 20000, 10, 0, 1, 2)},
        {"SPACE", "GRAND-PARENT", 1, 1, Answer(3, 20001, 10, 0, 1, 0)},
        {"FLOOR", "PARENT", 1, 1, Answer(2, 20000, 10, 0, 1, 0)},
        {"SPACE", "NAME", 1, 1, Answer(3, 0, 4, 0, 1, 0)},
        {"SPACE", "LINKAGE", 1, 1, Answer(3, 20021, 3, 0, 1, 3)},
        {"PARAM", "TYPE", 1, 1, Answer(6, 20010, 1, 0, 1, 0)},
        {"FLOOR", "TYPE", 1, 0, Answer(2, 9999, 0, 0, 0, 0)},
        // An alias answers with its own index and its target's keywords.
        {"ATTIC", nullptr, 1, 1, Answer(5, 0, 0, 0, 1, 3)},
        {"ATTIC", "SURF", 1, 1, Answer(5, 4, 2, 0, 1, 101)},
        {"ATTIC", "PARENT", 1, 1, Answer(5, 20000, 10, 0, 1, 2)},
    };
    // Every case starts from a fresh VynInfo with reserved set to 77, to show that the call clears
    // it. EXPECT_EQ compares the name pointers as pointers, so the call must hand back the same
    // ones it was given.
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " / " + (c.keyword ? c.keyword : "-") + " q" +
                     std::to_string(c.qualifier));
        VynInfo info;
        info.commandName = c.command;
        info.keywordName = c.keyword;
        info.reserved = 77;
        EXPECT_EQ(GETVYNINFO(&info, c.qualifier), c.found);
        EXPECT_EQ(info.command, c.expect.command);
        EXPECT_EQ(info.keyword, c.expect.keyword);
        EXPECT_EQ(info.dataType, c.expect.dataType);
        EXPECT_EQ(info.units, c.expect.units);
        EXPECT_EQ(info.elements, c.expect.elements);
        EXPECT_EQ(info.symbolType, c.expect.symbolType);
        EXPECT_EQ(info.reserved, 0);
        EXPECT_EQ(info.commandName, c.command);
        EXPECT_EQ(info.keywordName, c.keyword);
    }
    // A null info pointer is refused with 0.
    EXPECT_EQ(GETVYNINFO(nullptr, 1), 0);
}

TEST_F(LookupCalls, KeywordIndexQueries)
{
    VynInfo info;
    // GETVYNINFOFROMKEYIDX reads info.keyword as a global index. Index 7 is VALUES with 24
    // elements, and 4 is SURF of list 101. Index 10 is past the nine keywords, so the call fails
    // and clears dataType.
    info.keyword = 7;
    EXPECT_EQ(GETVYNINFOFROMKEYIDX(&info), 1);
    EXPECT_EQ(info.dataType, 1);
    EXPECT_EQ(info.elements, 24);
    info.keyword = 4;
    EXPECT_EQ(GETVYNINFOFROMKEYIDX(&info), 1);
    EXPECT_EQ(info.symbolType, 101);
    info.keyword = 10;
    EXPECT_EQ(GETVYNINFOFROMKEYIDX(&info), 0);
    EXPECT_EQ(info.dataType, 0);
    // For a pseudo-keyword the command must be set too, since PARENT's symbol type depends on it:
    // command 3, SPACE, gives 2.
    info.command = 3;
    info.keyword = 20000;
    EXPECT_EQ(GETVYNINFOFROMKEYIDX(&info), 1);
    EXPECT_EQ(info.symbolType, 2);

    // Takes a global keyword index: 2 is LINE-1 and 0 is the NAME pseudo-keyword, both of data
    // type 4; 10 is beyond the last keyword.
    EXPECT_EQ(KVTGETKEYWORDTYPE(2), 4);
    EXPECT_EQ(KVTGETKEYWORDTYPE(0), 4);
    EXPECT_EQ(KVTGETKEYWORDTYPE(10), 0);

    // The arguments are a command and a global keyword index. Keyword 8 is DAY's set-2 TYPE of
    // list 100; keyword 9 is HI, a number.
    EXPECT_EQ(GETVYNSYMBOLTYPE(4, 8), 100);
    EXPECT_EQ(GETVYNSYMBOLTYPE(4, 9), 0);   // not symbol-valued
    EXPECT_EQ(GETVYNSYMBOLTYPE(2, 8), 0);   // not a keyword of FLOOR
    EXPECT_EQ(GETVYNSYMBOLTYPE(5, 4), 101); // alias: its target's keyword
    EXPECT_EQ(GETVYNSYMBOLTYPE(3, 20000), 2);
    EXPECT_EQ(GETVYNSYMBOLTYPE(99, 4), 0);

    // DAY has two sets, FLOOR has one, and there is no command 7.
    EXPECT_EQ(GETVYNNUMKEYWORDSETS(4), 2);
    EXPECT_EQ(GETVYNNUMKEYWORDSETS(2), 1);
    EXPECT_EQ(GETVYNNUMKEYWORDSETS(7), 0);
}

TEST_F(LookupCalls, SymbolIndexesRunOverAllPredefinedSymbols)
{
    // Indexes run across all lists in declaration order, so SURFACE's first symbol ROOF is 3,
    // after DAY-TYPE's two. A lookup needs both the list type and the exact name, star included.
    EXPECT_EQ(GETVYNSYMBOLINDEX(100, "PROFILE"), 1);
    EXPECT_EQ(GETVYNSYMBOLINDEX(100, "RESET"), 2);
    EXPECT_EQ(GETVYNSYMBOLINDEX(101, "ROOF"), 3);
    EXPECT_EQ(GETVYNSYMBOLINDEX(101, "*OLD"), 4);
    EXPECT_EQ(GETVYNSYMBOLINDEX(100, "ROOF"), 0);
    EXPECT_EQ(GETVYNSYMBOLINDEX(3, "ROOF"), 0);
    EXPECT_EQ(GETVYNSYMBOLINDEX(101, nullptr), 0);
}

// The coverage listing walks commands by position and keywords by the
// difference of first-keyword indexes; the default data needs flag 1 to
// count every set.
TEST_F(LookupCalls, WalkByPositionMatchesGlobalKeywordIndexes)
{
    // The walk functions take 0-based positions, so position 0 is command 1, TITLE. Flag 1 asks
    // for the name and flag 0 for the long name, which is empty for FLOOR. Positions out of range
    // give null.
    ASSERT_EQ(KVTGETNUMCOMMANDS(), 6);
    EXPECT_STREQ(KVTGETCOMMANDNAME(0, 1), "TITLE");
    EXPECT_STREQ(KVTGETCOMMANDNAME(0, 0), "Title of the project");
    EXPECT_STREQ(KVTGETCOMMANDNAME(1, 0), "");
    EXPECT_EQ(KVTGETCOMMANDNAME(6, 1), nullptr);
    EXPECT_EQ(KVTGETCOMMANDNAME(-1, 1), nullptr);
    // Keyword positions are global and 0-based, so position 1 is keyword 2, LINE-1, and 9 is past
    // the last.
    EXPECT_STREQ(KVTGETKEYWORDNAME(1, 1), "LINE-1");
    EXPECT_STREQ(KVTGETKEYWORDNAME(1, 0), "First line");
    EXPECT_EQ(KVTGETKEYWORDNAME(9, 1), nullptr);

    // Flag 0 counts one set and flag 1 counts all sets, so DAY has 2 per set and 4 in all.
    // Position 6 is past the six commands.
    EXPECT_EQ(KVTGETNUMKEYWORDS(3, 0), 2);
    EXPECT_EQ(KVTGETNUMKEYWORDS(3, 1), 4);
    EXPECT_EQ(KVTGETNUMKEYWORDS(4, 1), 0); // an alias has none of its own
    EXPECT_EQ(KVTGETNUMKEYWORDS(6, 1), 0);

    // Subtracting the first command's index makes k a 0-based global position, whatever base the
    // call uses. expected is the 1-based keyword number at which the next command must start.
    LONG base = KVTGETFIRSTKEYWORDIDX(0, 1);
    int expected = 1;
    for (SHORT c = 0; c < KVTGETNUMCOMMANDS(); ++c) {
        LONG k = KVTGETFIRSTKEYWORDIDX(c, 1) - base;
        EXPECT_EQ(k + 1, expected) << KVTGETCOMMANDNAME(c, 1);
        for (int i = 0; i < KVTGETNUMKEYWORDS(c, 1); ++i) {
            VynInfo info;
            info.commandName = KVTGETCOMMANDNAME(c, 1);
            info.keywordName = KVTGETKEYWORDNAME(static_cast<SHORT>(k + i), 1);
            // For DAY, with 2 keywords per set, i = 0 and 1 give set 1, and i = 2 and 3 give set
            // 2. Commands with no keywords never reach this division.
            SHORT set = static_cast<SHORT>(i / KVTGETNUMKEYWORDS(c, 0) + 1);
            ASSERT_EQ(GETVYNINFO(&info, set), 1) << info.keywordName;
            EXPECT_EQ(info.keyword, k + i + 1);
        }
        expected += KVTGETNUMKEYWORDS(c, 1);
    }
    // There are nine keywords in all, matching the fixture's numbering.
    EXPECT_EQ(expected - 1, 9);
}

TEST_F(LookupCalls, LoadedVocabularyCarriesWhatTheProcessorBuildsFrom)
{
    const Vocabulary* vocabulary = LoadedVocabulary();
    ASSERT_NE(vocabulary, nullptr);
    // commands[3] is DAY, the fourth command.
    const Command& day = vocabulary->commands[3];
    EXPECT_EQ(day.typeIndicator, -2);
    EXPECT_EQ(day.keywordsPerSet, 2);
    // The sets share one block as long as the longer set: set 1 takes TYPE's cell plus 24 for
    // VALUES, 25 in all, while set 2 needs only 2.
    EXPECT_EQ(day.blockLength, 25);
    // Sets overlay one block: each set's TYPE is at cell 1.
    EXPECT_EQ(vocabulary->keywords[5].valuePosition, 1);
    EXPECT_EQ(vocabulary->keywords[7].valuePosition, 1);
    EXPECT_EQ(vocabulary->keywords[8].valuePosition, 2);
    // Text length is counted in cells of four characters: 80 / 4 = 20.
    EXPECT_EQ(vocabulary->keywords[1].valueLength, 20); // 80 characters
    EXPECT_EQ(vocabulary->keywords[7].defaultValue.kind, DefaultKind::Symbol);
    // A symbol default holds the global symbol index; RESET is 2, as GETVYNSYMBOLINDEX gives.
    EXPECT_EQ(vocabulary->keywords[7].defaultValue.symbol, 2);
    EXPECT_EQ(vocabulary->keywords[8].defaultValue.kind, DefaultKind::Expression);
    EXPECT_EQ(vocabulary->keywords[8].defaultValue.text, "LOW + 2");
    EXPECT_EQ(vocabulary->keywords[2].defaultValue.number, 100.0f);
    EXPECT_TRUE(vocabulary->keywords[0].Hidden());
    EXPECT_EQ(vocabulary->commands[4].instanceLimit, -3);
    ASSERT_EQ(vocabulary->KeywordsOf(day, 2).size(), 2u);
    EXPECT_EQ(vocabulary->KeywordsOf(day, 2)[1].name, "HI");
    EXPECT_EQ(vocabulary->KeywordsOf(day).size(), 4u);
    EXPECT_TRUE(vocabulary->KeywordsOf(day, 3).empty());
    EXPECT_TRUE(vocabulary->KeywordsOf(vocabulary->commands[4]).empty());
    ASSERT_EQ(vocabulary->SymbolsOf(vocabulary->symbolTypes[1]).size(), 2u);
    EXPECT_EQ(vocabulary->SymbolsOf(vocabulary->symbolTypes[1])[1].name, "*OLD");
    EXPECT_EQ(vocabulary->commands[0].typeIndicator, 0);
    // Subjects resolve to a component type or a list: SPACE gives 3, and SURFACE gives the list
    // 101.
    ASSERT_EQ(vocabulary->hourlySubjects.size(), 2u);
    EXPECT_EQ(vocabulary->hourlySubjects[0].symbolType, 3);
    EXPECT_EQ(vocabulary->hourlySubjects[0].seriesCount, 12);
    EXPECT_EQ(vocabulary->hourlySubjects[1].symbolType, 101);
}

// A failed load keeps the vocabulary in place; a successful one replaces it
// but leaves the names handed out before readable.
TEST_F(LookupCalls, ReloadKeepsOldAnswersAndNames)
{
    // The name is taken before the reloads, to show that a pointer handed out stays readable after
    // the vocabulary is replaced.
    const char* oldName = KVTGETCOMMANDNAME(1, 1);
    std::string broken = m_scratch.Write("BROKEN.DEF", "COMMAND 1 TITLE\nKEYWORD LINE 4\n");
    EXPECT_EQ(LOADVYNKEYFILE(broken.c_str(), "BROKEN.DEF", nullptr), 0);
    EXPECT_EQ(LastLoadError().line, 2);
    EXPECT_EQ(KVTGETNUMCOMMANDS(), 6);
    EXPECT_EQ(LOADVYNKEYFILE("/nonexistent/VYNKEYS.DEF", "VYNKEYS.DEF", nullptr), 0);
    EXPECT_EQ(LOADVYNKEYFILE(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(KVTGETNUMCOMMANDS(), 6);

    std::string other = m_scratch.Write("OTHER.DEF", "COMMAND 1 OTHER\n");
    // A successful load replaces the vocabulary and clears the last error.
    ASSERT_EQ(LOADVYNKEYFILE(other.c_str(), "OTHER.DEF", nullptr), 1);
    EXPECT_EQ(KVTGETNUMCOMMANDS(), 1);
    EXPECT_STREQ(oldName, "FLOOR");
    EXPECT_EQ(LastLoadError().message, "");
}

// The keyword file is named by a DOS path: drive letter, backslashes and
// any case.
TEST(KeywordFilePath, IsOpenedThroughTheDosNamespace)
{
    namespace fs = std::filesystem;
    harness::TemporaryDirectory scratch;
    fs::path root = scratch.Path();
    fs::create_directories(root / "QENZ");
    fs::create_directories(root / "PANORIX");
    std::ofstream(root / "QENZ" / "VYNKEYS.DEF") << "COMMAND 1 ONLY\n";
    harness::TestDrives drives;
    // Drive T is mapped to the scratch root for this test, so the lower-case path with backslashes
    // must still resolve to QENZ/VYNKEYS.DEF.
    drives.Map('T', root.string());
    EXPECT_EQ(LOADVYNKEYFILE("t:\\qenz\\vynkeys.def", "vynkeys.def", "T:\\PANORIX\\KEYVANT.BIN"), 1)
        << LastLoadError().Text();
    EXPECT_STREQ(KVTGETCOMMANDNAME(0, 1), "ONLY");
    EXPECT_TRUE(fs::exists(root / "PANORIX" / "KEYVANT.BIN")) << "the cache is named by a DOS path too";
}

} // namespace
