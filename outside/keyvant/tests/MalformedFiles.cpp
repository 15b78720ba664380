// Broken keyword-definition files: each is refused with its line and a
// message that names the fault, and nothing of it is loaded.
#include "keyvant/vocabulary.h"

#include <gtest/gtest.h>

#include <string>

using namespace keyvant::internal;

namespace {

// A line of 0 stands for a fault of the whole file, as with an empty one; message need only be a
// part of the error's message.
struct BrokenCase {
    const char* title;
    std::string text;
    int line;
    const char* message; // a part of the message
};

// Joins times copies of line, to build a file long enough to pass a count limit.
std::string Repeat(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

const std::string Days = "SYMBOL-TYPE 100 DAY-TYPE\nSYMBOL A 1\nSYMBOL B 2\n";

TEST(MalformedFiles, AreRefusedWithFileLineAndReason)
{
    const BrokenCase cases[] = {
        {"empty file", "; nothing\n", 0, "declares no command"},
        {"unknown record", "COMMAND 1 A\nKEYWRD X 1\n", 2, "unknown record \"KEYWRD\""},
        {"command index gap", "COMMAND 1 A\nCOMMAND 3 B\n", 2, "expected 2, found 3"},
        {"command name of 17", "COMMAND 1 ABCDEFGHIJKLMNOPQ\n", 1, "longer than 16"},
        {"name starts with digit", "COMMAND 1 2-PIPE\n", 1, "must not begin with a digit"},
        {"name starts with minus", "COMMAND 1 A\nKEYWORD -X 1\n", 2, "must not begin with a digit or \"-\""},
        {"lower case name", "COMMAND 1 Floor\n", 1, "upper-case"},
        {"END as command", "COMMAND 1 END\n", 1, "END cannot name a command"},
        {"NOTIMP as keyword", "COMMAND 1 A\nKEYWORD NOTIMP 1\n", 2, "reserved"},
        {"duplicate command", "COMMAND 1 A\nCOMMAND 2 A\n", 2, "declared twice"},
        {"keyword before command", "KEYWORD X 1\n", 1, "before the first COMMAND"},
        {"duplicate keyword", "COMMAND 1 A\nKEYWORD X 1\nKEYWORD X 5\n", 3, "appears twice"},
        {"data type 8", "COMMAND 1 A\nKEYWORD X 8 sym=2\n", 2, "never written"},
        {"data type 7", "COMMAND 1 A\nKEYWORD X 7\n", 2, "processor's own"},
        {"data type 9", "COMMAND 1 A\nKEYWORD X 9\n", 2, "unknown data type 9"},
        {"text without length", "COMMAND 1 A\nKEYWORD X 4\n", 2, "needs len="},
        {"units 101", "COMMAND 1 A\nKEYWORD X 1 units=101\n", 2, "units 101 is outside 0..100"},
        {"unknown attribute", "COMMAND 1 A\nKEYWORD X 1 colour=3\n", 2, "unknown attribute colour"},
        {"attribute twice", "COMMAND 1 A\nKEYWORD X 1 units=1 units=2\n", 2, "given twice"},
        {"unclosed quote", "COMMAND 1 A long=\"Alpha\n", 1, "not closed"},
        {"quote inside a name", "COMMAND 1 A\"B\n", 1, "unexpected \""},
        {"label of 131", "COMMAND 1 A\nKEYWORD X 1 label=\"" + std::string(131, 'x') + "\"\n", 2,
         "longer than 130"},
        {"sym on a number", "COMMAND 1 A sym=1\nKEYWORD X 1 sym=1\n", 2, "takes no sym="},
        {"symbol without sym", "COMMAND 1 A\nKEYWORD X 2\n", 2, "needs sym="},
        {"undeclared list type", "COMMAND 1 A\nKEYWORD X 2 sym=120\n", 2, "120 is not declared"},
        {"no such component type", "COMMAND 1 A\nKEYWORD X 2 sym=5\n", 2, "no command's components"},
        {"code list with type 10", Days + "COMMAND 1 A\nKEYWORD X 10 sym=DAY-TYPE\n", 5, "below 100"},
        {"list type below 100", "SYMBOL-TYPE 99 T\n", 1, "outside 100..32767"},
        {"list named like the end of the symbols file", "SYMBOL-TYPE 100 END_SYMBOL_TABLE_X\n", 1,
         "cannot begin with END_SYMBOL_TABLE"},
        {"symbol outside a list", "COMMAND 1 A\nSYMBOL B 1\n", 2, "outside the list"},
        {"symbol twice", "SYMBOL-TYPE 100 T\nSYMBOL B 1\nSYMBOL B 2\n", 3, "listed twice"},
        {"component type twice", "COMMAND 1 A sym=3\nCOMMAND 2 B sym=3\n", 2, "already names"},
        {"component type 99", "COMMAND 1 A sym=99\n", 1, "outside 1..98"},
        {"default below hard minimum", "COMMAND 1 A\nKEYWORD X 5 min=1 max=9 default=0.5\n", 2,
         "below the minimum"},
        {"type 1 minimum is strict", "COMMAND 1 A\nKEYWORD X 1 min=1 max=9 default=1\n", 2,
         "below the minimum"},
        {"limits never applied", "COMMAND 1 A\nKEYWORD X 5 min=-0.5 max=0\n", 2, "never applied"},
        {"min without max", "COMMAND 1 A\nKEYWORD X 5 min=5\n", 2, "go together"},
        {"min above max", "COMMAND 1 A\nKEYWORD X 5 min=5 max=1\n", 2, "min is above max"},
        {"symbol default not in list", Days + "COMMAND 1 A\nKEYWORD X 2 sym=DAY-TYPE default=C\n", 5,
         "not a symbol of type 100"},
        {"number default on symbol", Days + "COMMAND 1 A\nKEYWORD X 2 sym=DAY-TYPE default=1\n", 5,
         "only number keywords"},
        {"sets of unequal size",
         Days + "COMMAND 1 A\nKEYWORD TYPE 2 sym=DAY-TYPE\nKEYWORD X 1\nSET 2\nKEYWORD TYPE 2 sym=DAY-TYPE\n",
         4, "same number of keywords: set 2 has 1, set 1 has 2"},
        {"set without TYPE first", Days + "COMMAND 1 A\nKEYWORD TYPE 2 sym=DAY-TYPE\nSET 2\nKEYWORD X 1\n", 4,
         "must begin with its TYPE keyword"},
        {"TYPE values beyond the sets",
         "SYMBOL-TYPE 100 T\nSYMBOL A 1\nSYMBOL B 3\nCOMMAND 1 A\nKEYWORD TYPE 2 sym=T\nSET 2 like=1\n", 4,
         "TYPE value 3 of A selects no keyword set"},
        {"set out of order", "COMMAND 1 A\nKEYWORD TYPE 1\nSET 3\n", 3, "expected SET 2"},
        {"alias to nothing", "COMMAND 1 A alias=B\n", 1, "must name a command"},
        {"alias of an alias", "COMMAND 1 A\nCOMMAND 2 B alias=A\nCOMMAND 3 C alias=B\n", 3, "not an alias"},
        {"alias with keywords", "COMMAND 1 A\nCOMMAND 2 B alias=A\nKEYWORD X 1\n", 3,
         "no keywords of its own"},
        {"pseudo index in the keyword range", "PSEUDO 500 X 1\nCOMMAND 1 A\n", 1, "20000 and above"},
        {"subject of no type", "SUBJECT 7 3\nCOMMAND 1 A\n", 1, "neither a component type nor a list"},
        {"positional after attribute", "COMMAND 1 long=\"A\" B\n", 1, "after the attributes"},
        {"too many keywords", "COMMAND 1 A\n" + Repeat("SPARE 1000\n", 10), 11, "more than 9998 keywords"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case gets a fresh vocabulary whose sourceName is a sentinel, so the checks below
        // show that a failed parse writes nothing into it.
        Vocabulary vocabulary;
        vocabulary.sourceName = "untouched";
        LoadError error;
        EXPECT_FALSE(ParseVocabulary(c.text, "T:\\QENZ\\BROKEN.DEF", vocabulary, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        // The error text must begin with the path given to the parser.
        EXPECT_EQ(error.Text().rfind("T:\\QENZ\\BROKEN.DEF", 0), 0u) << error.Text();
        EXPECT_EQ(vocabulary.sourceName, "untouched");
        EXPECT_TRUE(vocabulary.commands.empty());
    }
}

TEST(MalformedFiles, CommentsBlankLinesAndLineEndsAreIgnored)
{
    Vocabulary vocabulary;
    LoadError error;
    // CRLF line ends, a heading comment, a blank line and a trailing comment are all skipped,
    // while ';' and '=' inside quotes are kept as text.
    ASSERT_TRUE(ParseVocabulary("\r\n; heading\r\n   \r\nCOMMAND 1 A ; trailing words\r\n"
                                "KEYWORD X 4 len=8 default=\"a;b\" label=\"x = y\"\r\n",
                                "T.DEF", vocabulary, error))
        << error.Text();
    ASSERT_EQ(vocabulary.keywords.size(), 1u);
    EXPECT_EQ(vocabulary.keywords[0].defaultValue.text, "a;b");
    EXPECT_EQ(vocabulary.keywords[0].label, "x = y");
    // With no short name given, the command's name is used.
    EXPECT_EQ(vocabulary.commands[0].shortName, "A");
}

} // namespace
