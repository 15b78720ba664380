// The vocabulary kept at the cache path: a later load of the keyword file
// unchanged reads the cache, a changed file or another name reads the text
// again, and a damaged cache or one that cannot be written costs only the
// reading of the text, with a line on the failure channel.
#include "cache.h"
#include "harness/debugchannels.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace keyvant::internal;
namespace fs = std::filesystem;

namespace {

const char* const Vocabulary = "SYMBOL-TYPE 100 DAY-TYPE\nSYMBOL PROFILE 1\n"
                               "COMMAND 1 SITE sym=1\nKEYWORD AREA 1 default=5\n";

class VocabularyCache : public ::testing::Test {
protected:
    // Loads the keyword file with the cache; the first command's name.
    std::string Load(const char* fileName = "VYNKEYS.DEF")
    {
        EXPECT_EQ(LOADVYNKEYFILE(keywords.c_str(), fileName, cache.c_str()), 1) << LastLoadError().Text();
        const char* name = KVTGETCOMMANDNAME(0, 1);
        return name ? name : "";
    }
    // Rewrites the keyword file with text of the same length and puts its
    // time back, so only the cache can tell the old text from the new.
    void ReplaceUnseen(const std::string& text)
    {
        auto time = fs::last_write_time(keywords);
        harness::WriteHostFile(keywords, text);
        fs::last_write_time(keywords, time);
    }

    harness::TemporaryDirectory scratch;
    std::string keywords = scratch.Write("VYNKEYS.DEF", Vocabulary);
    std::string cache = scratch.File("VYNKEYS.BIN");
};

TEST_F(VocabularyCache, TheNextLoadOfTheFileUnchangedReadsTheCache)
{
    EXPECT_EQ(Load(), "SITE");
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_EQ(scratch.Count(), 2u) << "no temporary is left beside the cache";

    std::string renamed = Vocabulary;
    renamed.replace(renamed.find("SITE"), 4, "LAND");
    ReplaceUnseen(renamed);
    EXPECT_EQ(Load(), "SITE") << "the cache answers";
    EXPECT_EQ(GETVYNSYMBOLINDEX(100, "PROFILE"), 1);
    VynInfo info{"SITE", "AREA"};
    EXPECT_EQ(GETVYNINFO(&info, 1), 1);
    EXPECT_EQ(info.keyword, 1);

    EXPECT_EQ(Load("OTHER.DEF"), "LAND") << "a cache made under another name is not taken";
    EXPECT_EQ(Load("OTHER.DEF"), "LAND");
    harness::WriteHostFile(keywords, Vocabulary);
    EXPECT_EQ(Load("OTHER.DEF"), "SITE") << "the file changed: the text is read and the cache made anew";
    ReplaceUnseen(renamed);
    EXPECT_EQ(Load("OTHER.DEF"), "SITE");
}

TEST_F(VocabularyCache, ADamagedCacheGivesWayToTheTextAndIsMadeAnew)
{
    struct Case {
        const char* what;
        void (*damage)(std::string& bytes);
        const char* why;
    };
    const Case cases[] = {
        {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, "it ends early"},
        {"a letter changed in the tables", [](std::string& bytes) { bytes[bytes.find("SITE")] = 's'; },
         "its checksum does not match"},
        {"empty", [](std::string& bytes) { bytes.clear(); }, "it is not a vocabulary cache"},
        {"another kind of file", [](std::string& bytes) { bytes = "COMMAND 1 SITE\n"; },
         "it is not a vocabulary cache"},
    };
    for (const Case& c : cases) {
        Load();
        std::string bytes = harness::ReadHostFile(cache);
        c.damage(bytes);
        harness::WriteHostFile(cache, bytes);
        harness::DebugChannelCapture channels("failure");
        EXPECT_EQ(Load(), "SITE") << c.what;
        EXPECT_EQ(channels.Lines(), "failure:KEYVANT:LOADVYNKEYFILE: the cache " + cache + " is damaged (" +
                                        c.why + "): the keyword file is read instead\n")
            << c.what;
        std::string renamed = Vocabulary;
        renamed.replace(renamed.find("SITE"), 4, "LAND");
        ReplaceUnseen(renamed);
        EXPECT_EQ(Load(), "SITE") << c.what << ": the cache was made anew";
        harness::WriteHostFile(keywords, Vocabulary);
    }
}

// A cache whose checksum holds but whose tables the text could never give
// (written by a hand or a hostile program) is refused like a damaged one:
// later code walks the tables by their counts, indexes and cell positions.
TEST_F(VocabularyCache, ACacheWithTablesTheTextCannotGiveIsRefused)
{
    struct Case {
        const char* what;
        void (*forge)(keyvant::internal::Vocabulary& v);
        const char* why;
    };
    const Case cases[] = {
        {"a keyword's cell far beyond its command's block",
         [](keyvant::internal::Vocabulary& v) { v.keywords[0].valuePosition = 900000; },
         "command LAND has a block length its keywords do not give"},
        {"a keyword's cells beyond any block",
         [](keyvant::internal::Vocabulary& v) { v.keywords[0].valuePosition = -4; },
         "keyword AREA pos is -4, outside 1..1000000"},
        {"a value length its count does not give",
         [](keyvant::internal::Vocabulary& v) { v.keywords[0].valueLength = 4096; },
         "keyword AREA has a value length its count and len do not give"},
        {"a command's keywords beyond the table",
         [](keyvant::internal::Vocabulary& v) { v.commands[0].firstKeyword = 2; },
         "command LAND does not begin where the command before it ends"},
        {"an alias of a command that is not there",
         [](keyvant::internal::Vocabulary& v) {
             v.commands.push_back(v.commands[0]);
             v.commands[1] = Command{2, "PLOT", "PLOT", "", 1, -7, 0, 0, 0, 2, 0, 1, 0, 0};
         },
         "command PLOT is an alias of no command it can stand for"},
        {"a symbol list beyond the symbols",
         [](keyvant::internal::Vocabulary& v) { v.symbolTypes[0].count = 3; },
         "symbol type DAY-TYPE has symbols beyond the table"},
        {"a default symbol outside its list",
         [](keyvant::internal::Vocabulary& v) {
             v.keywords[0].dataType = 2;
             v.keywords[0].symbolType = 100;
             v.keywords[0].defaultValue = DefaultValue{DefaultKind::Symbol, 0.0f, 40, {}};
         },
         "keyword AREA has a default its data type cannot hold"},
        {"a default below the keyword's minimum",
         [](keyvant::internal::Vocabulary& v) {
             v.keywords[0].minimum = 10.0f;
             v.keywords[0].maximum = 20.0f;
         },
         "the default 5.000000 is below the minimum"},
        {"limits a range check never applies",
         [](keyvant::internal::Vocabulary& v) { v.keywords[0].minimum = -0.5f; },
         "keyword AREA has impossible limits"},
        {"a units index past the units table",
         [](keyvant::internal::Vocabulary& v) { v.keywords[0].units = 3000; },
         "keyword AREA units is 3000, outside 0..100"},
        {"a pseudo-keyword of a command that is not there",
         [](keyvant::internal::Vocabulary& v) {
             v.pseudoKeywords.push_back(PseudoKeyword{0, "NAME", 4, 0, 1, 0, -1, 9});
         },
         "pseudo-keyword NAME command is 9, outside 0..1"},
    };
    SourceStamp stamp;
    ASSERT_TRUE(StampOf(keywords, "VYNKEYS.DEF", stamp));
    for (const Case& c : cases) {
        Load();
        const keyvant::internal::Vocabulary& loaded = *LoadedVocabulary();
        keyvant::internal::Vocabulary forged;
        forged.sourceName = loaded.sourceName;
        forged.commands = loaded.commands;
        forged.keywords = loaded.keywords;
        forged.symbolTypes = loaded.symbolTypes;
        forged.symbols = loaded.symbols;
        forged.commands[0].name = "LAND"; // taken, the cache would answer LAND
        c.forge(forged);
        std::string why;
        ASSERT_TRUE(WriteVocabularyCache(cache, stamp, forged, why)) << why;
        harness::DebugChannelCapture channels("failure");
        EXPECT_EQ(Load(), "SITE") << c.what;
        EXPECT_EQ(channels.Lines(), "failure:KEYVANT:LOADVYNKEYFILE: the cache " + cache + " is damaged (" +
                                        c.why + "): the keyword file is read instead\n")
            << c.what;
    }
}

TEST_F(VocabularyCache, ACacheThatCannotBeWrittenStillLoads)
{
    cache = scratch.File("MISSING/VYNKEYS.BIN");
    harness::DebugChannelCapture channels("failure");
    EXPECT_EQ(Load(), "SITE");
    EXPECT_EQ(channels.Lines(), "failure:KEYVANT:LOADVYNKEYFILE: the cache " + cache +
                                    " cannot be written: No such file or directory\n");
}

// Everything the shipped vocabulary holds comes back from its cache as the
// text gave it.
TEST(VocabularyCacheOfTheShippedFile, HoldsEveryTable)
{
    harness::TemporaryDirectory scratch;
    const std::string keywords = scratch.Write(
        "VYNKEYS.DEF", harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF"));
    const std::string cache = scratch.File("VYNKEYS.BIN");
    ASSERT_EQ(LOADVYNKEYFILE(keywords.c_str(), "VYNKEYS.DEF", cache.c_str()), 1);
    const keyvant::internal::Vocabulary* text = LoadedVocabulary();
    harness::DebugChannelCapture channels("failure");
    ASSERT_EQ(LOADVYNKEYFILE(keywords.c_str(), "VYNKEYS.DEF", cache.c_str()), 1);
    const keyvant::internal::Vocabulary* cached = LoadedVocabulary();
    ASSERT_NE(cached, text);
    EXPECT_EQ(channels.Lines(), "");
    EXPECT_EQ(cached->sourceName, text->sourceName);
    EXPECT_EQ(cached->commands, text->commands);
    EXPECT_EQ(cached->keywords, text->keywords);
    EXPECT_EQ(cached->symbolTypes, text->symbolTypes);
    EXPECT_EQ(cached->symbols, text->symbols);
    EXPECT_EQ(cached->pseudoKeywords, text->pseudoKeywords);
    EXPECT_EQ(cached->hourlySubjects, text->hourlySubjects);
    for (const keyvant::internal::Command& command : text->commands)
        EXPECT_EQ(cached->FindCommand(command.name), &cached->commands[command.index - 1]) << command.name;
}

} // namespace

// The checksum is the 32-bit FNV-1a of the bytes at every length, whole
// eight-byte runs and the bytes left after them alike, so caches written
// before still match.
TEST(VocabularyCacheChecksum, IsTheFnv1aOfTheBytes)
{
    std::string everyByteThrice;
    for (int round = 0; round < 3; ++round)
        for (int byte = 0; byte < 256; ++byte)
            everyByteThrice += static_cast<char>(byte);
    const struct {
        std::string bytes;
        std::uint32_t sum;
    } cases[] = {
        {"", 0x811c9dc5u},
        {"a", 0xe40c292cu},
        {"foobar", 0xbf9cf968u},
        {"KVTCACHE", 0x0e7abfdau},
        {"The quick brown fox jumps over the lazy dog", 0x048fff90u},
        {everyByteThrice, 0x6217cec5u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CacheChecksum(c.bytes), c.sum) << c.bytes.size() << " bytes";
}
