// The files generated from the vocabulary, read back as PANORIX's field
// stream reads them (independently of the generator): symbol values are the
// vocabulary's symbol indexes, and default-data record i is keyword i + 1.
#include "harness/hostprograms.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace keyvant::internal;

namespace {

// Fields separated by commas and line ends, ";" comments where a field may
// begin, quoted strings of at most 130 characters on one line.
class FieldReader {
public:
    // Reads the whole file up front. getline drops each '\n' and it is put back, so every stored
    // line ends in one; that newline is what stops Quoted and Integer at a line end. A '\r' from a
    // CRLF file stays in the line and is skipped as blank. The longest line is measured without
    // the added '\n'.
    explicit FieldReader(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw std::runtime_error("cannot open " + path);
        for (std::string line; std::getline(file, line);) {
            m_longestLine = std::max(m_longestLine, line.size());
            m_lines.push_back(line + "\n");
        }
    }

    std::size_t LongestLine() const { return m_longestLine; }

    // Reads a name field. The token ends at a comma, a blank or the line end, and it must not
    // begin with a digit or "-". Trailing spaces and tabs and one comma are consumed, but a line
    // end is left for the next field's skip.
    std::string Bare()
    {
        SkipBlanksAndComments();
        std::string token;
        while (!AtLineEnd() && Peek() != ',' && !IsBlank(Peek()))
            token += Next();
        if (token.empty() || (token[0] >= '0' && token[0] <= '9') || token[0] == '-')
            throw std::runtime_error("expecting a name at line " + std::to_string(m_line + 1));
        while (!AtLineEnd() && (Peek() == ' ' || Peek() == '\t'))
            Next();
        if (!AtLineEnd() && Peek() == ',')
            Next();
        return token;
    }

    // The text stops at a quote, the line end or 130 characters, so a longer string lacks its
    // ending quote at that point and throws. After the closing quote, the rest of the line up to
    // and including the next comma is discarded, or the whole line when no comma follows.
    std::string Quoted()
    {
        SkipBlanksAndComments();
        if (Next() != '"')
            throw std::runtime_error("missing starting quote at line " + std::to_string(m_line + 1));
        std::string text;
        while (!AtLineEnd() && Peek() != '"' && Peek() != '\n' && text.size() < 130)
            text += Next();
        if (AtLineEnd() || Peek() != '"')
            throw std::runtime_error("missing ending quote at line " + std::to_string(m_line + 1));
        Next();
        while (!AtLineEnd() && Next() != ',') {
        }
        return text;
    }

    // Only the first character is checked; std::stol then parses the leading number and ignores
    // what follows it, such as trailing blanks.
    long Integer()
    {
        SkipBlanksAndComments();
        std::string text;
        while (!AtLineEnd() && Peek() != ',' && Peek() != '\n')
            text += Next();
        if (!AtLineEnd() && Peek() == ',')
            Next();
        if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '-'))
            throw std::runtime_error("expecting an integer at line " + std::to_string(m_line + 1));
        return std::stol(text);
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // This is true past the last line as well, so Peek and Next are only reached once it is false.
    bool AtLineEnd() const { return m_line >= m_lines.size() || m_column >= m_lines[m_line].size(); }
    char Peek() const { return m_lines[m_line][m_column]; }
    char Next() { return m_lines[m_line][m_column++]; }

    // Moves across lines past blanks and ';' comments, which run to the line end. Running out of
    // lines throws "end of file", so the tests' loops rely on the END markers to stop.
    void SkipBlanksAndComments()
    {
        for (;;) {
            while (m_line < m_lines.size() && AtLineEnd()) {
                ++m_line;
                m_column = 0;
            }
            if (m_line >= m_lines.size())
                throw std::runtime_error("end of file");
            char c = Peek();
            if (IsBlank(c))
                Next();
            else if (c == ';')
                m_column = m_lines[m_line].size();
            else
                return;
        }
    }

    // The cursor (m_line, m_column) points into m_lines.
    std::vector<std::string> m_lines;
    std::size_t m_line = 0;
    std::size_t m_column = 0;
    std::size_t m_longestLine = 0;
};

class GeneratedFiles : public ::testing::Test {
protected:
    // Every test here checks the generated files against this vocabulary; a failed load stops the
    // test with the loader's message.
    void SetUp() override
    {
        std::string path = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        ASSERT_EQ(LOADVYNKEYFILE(path.c_str(), "VYNKEYS.DEF", nullptr), 1) << LastLoadError().Text();
    }
};

TEST_F(GeneratedFiles, SymbolValuesAreVocabularySymbolIndexes)
{
    FieldReader reader(VYN_SYMBOLS_FILE);
    std::size_t records = 0;
    for (;;) {
        std::string label = reader.Quoted();
        // rfind with position 0 is a prefix test.
        if (label.rfind("END_SYMBOL_TABLE", 0) == 0)
            break;
        long type = reader.Integer();
        long value = reader.Integer();
        std::string name = reader.Quoted();
        ASSERT_GE(type, FirstListSymbolType) << name;
        // Each value must be the global symbol index that GETVYNSYMBOLINDEX returns for that type
        // and name, and each record's type must be a list type.
        EXPECT_EQ(GETVYNSYMBOLINDEX(static_cast<SHORT>(type), name.c_str()), value) << label << " " << name;
        ++records;
    }
    // There must be one record per predefined symbol, with none left out or repeated.
    EXPECT_EQ(records, LoadedVocabulary()->symbols.size());
    EXPECT_LT(reader.LongestLine(), 300u);
}

TEST_F(GeneratedFiles, DefaultDataRecordIHoldsKeywordIPlusOne)
{
    FieldReader reader(VYN_DEFAULTS_FILE);
    long record = 0;
    std::string previousCommand;
    long remaining = 0;
    for (;;) {
        std::string command = reader.Bare();
        if (command == "END")
            break;
        // The record layout is command, qualifier, keyword, label, four integers, then prompt.
        long qualifier = reader.Integer();
        std::string keyword = reader.Bare();
        reader.Quoted(); // label
        for (int value = 0; value < 4; ++value)
            reader.Integer();
        reader.Quoted(); // prompt

        VynInfo info;
        info.commandName = command.c_str();
        info.keywordName = keyword.c_str();
        ASSERT_NE(GETVYNINFO(&info, static_cast<SHORT>(qualifier)), 0) << command << " / " << keyword;
        // Records are numbered from 0 and keywords from 1, so record 0 is keyword 1.
        EXPECT_EQ(info.keyword, record + 1) << command << " / " << keyword << " set " << qualifier;
        // Each command's run holds all keywords of all its sets.
        if (command != previousCommand) {
            EXPECT_EQ(remaining, 0) << previousCommand;
            // GETVYNINFO answers with a 1-based command index, while KVTGETNUMKEYWORDS takes a
            // 0-based position; flag 1 counts the keywords of every set.
            remaining = KVTGETNUMKEYWORDS(static_cast<SHORT>(info.command - 1), 1);
            previousCommand = command;
        }
        --remaining;
        ++record;
    }
    EXPECT_EQ(remaining, 0) << previousCommand;
    EXPECT_EQ(record, static_cast<long>(LoadedVocabulary()->keywords.size()));
    EXPECT_LT(reader.LongestLine(), 300u);
}

// The generator leaves a file untouched, time included, when its content
// would not change, and rewrites it when it would.
TEST(Generator, WritesOnlyWhenContentChanges)
{
    namespace fs = std::filesystem;
    harness::TemporaryDirectory scratch;
    const std::string symbols = scratch.Write("VYNSYMS.TXT", "");
    const std::string defaults = scratch.Write("VYNDEFLT.TXT", "stale\n");
    auto generate = [&] {
        return harness::RunToEnd(
            VYNGEN_PROGRAM, {std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF", symbols, defaults});
    };
    harness::ProgramRun run = generate();
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string content = harness::ReadHostFile(defaults);
    ASSERT_NE(content, "stale\n");

    // Both files are back-dated a day, so an untouched file keeps a time that a rewrite could not
    // give it. The appended edit is back-dated again so that only the content differs.
    auto past = fs::last_write_time(symbols) - std::chrono::hours(24);
    fs::last_write_time(symbols, past);
    fs::last_write_time(defaults, past);
    std::ofstream(defaults, std::ios::app) << "; an edit\n";
    fs::last_write_time(defaults, past);
    run = generate();
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The symbols content did not change, so its time must not either; the edited defaults file is
    // rewritten with the first run's content.
    EXPECT_EQ(fs::last_write_time(symbols), past);
    EXPECT_NE(fs::last_write_time(defaults), past);
    EXPECT_EQ(harness::ReadHostFile(defaults), content);
}

} // namespace
