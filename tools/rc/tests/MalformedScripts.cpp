// Malformed resource scripts: each is refused with the file and line of its
// fault and a message that says what is wrong, and none crashes the
// compiler (however deeply it nests, however large its numbers).
#include "compiler.h"
#include "script.h"

#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that each malformed script is refused by Preprocess or Compile with a message that starts
// with the script's path and the line of its fault and contains an expected phrase, and that deep
// but moderate nesting still compiles. Every case is written over the same CASE.RC in one scratch
// directory, which also serves as the include directory. For each case, what names it in the
// trace, line is the expected line and message is a substring of the expected message.
struct Malformed {
    const char* what;
    std::string script;
    int line;
    const char* message;
};

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The message the compiler gives for a script, "" when it compiles.
std::string Fault(const harness::TemporaryDirectory& scratch, const std::string& script)
{
    // Write returns the path of the script, and Preprocess and Compile receive the scratch
    // directory as their one include directory.
    std::string path = scratch.Write("CASE.RC", script);
    try {
        rc::Preprocessed preprocessed = rc::Preprocess(path, {scratch.Path()});
        rc::Location end{path, 0};
        if (!preprocessed.tokens.empty())
            end = preprocessed.tokens.back().where;
        rc::Compile(preprocessed.tokens, end, {scratch.Path()});
    } catch (const rc::ScriptError& error) {
        // Only ScriptError is caught, so a crash or any other exception fails the test instead of
        // passing as a refusal.
        return error.what();
    }
    return "";
}

// Macros A1 .. An, each naming the one before it `uses` times.
std::string MacroChain(int n, int uses)
{
    std::string text = "#define A0 1\n";
    for (int i = 1; i <= n; ++i) {
        text += "#define A" + std::to_string(i);
        for (int u = 0; u < uses; ++u)
            text += " A" + std::to_string(i - 1);
        text += "\n";
    }
    return text;
}

TEST(MalformedScripts, AreRefusedWithTheirFileAndLine)
{
    const std::string item = "1 MENU BEGIN\nMENUITEM \"a\", ";
    const Malformed cases[] = {
        {"string without its end", "1 DIALOG 0, 0, 10, 10\nCAPTION \"abc\nBEGIN END", 2,
         "a string has no closing quote"},
        {"comment without its end", "\n/* open\n\n", 2, "a comment has no end"},
        {"#if without #endif", "#if 1\n", 1, "#if without #endif"},
        {"#endif alone", "\n#endif\n", 2, "#endif without #if"},
        {"unknown directive", "#frobnicate\n", 1, "unknown directive #frobnicate"},
        {"missing include", "\n#include \"NOWHERE.H\"\n", 2, "cannot find the include file"},
        {"script including itself", "#include \"CASE.RC\"\n", 1, "includes nest too deeply"},
        {"unknown resource type", "1 WIDGET BEGIN END", 1, "unknown resource type 'WIDGET'"},
        {"dialog without END", "1 DIALOG 0, 0, 10, 10\nBEGIN\nLTEXT \"a\", 1, 0, 0, 5, 5\n", 3,
         "the dialog has no END"},
        {"empty menu", "1 MENU\nBEGIN\nEND", 2, "the menu has no items"},
        {"empty accelerator table", "1 ACCELERATORS\nBEGIN END", 2, "the accelerator table is empty"},
        {"string defined twice", "STRINGTABLE BEGIN\n1, \"a\"\n1, \"b\"\nEND", 3,
         "string 1 is defined twice"},
        {"missing bitmap", "1 BITMAP\n\"NONE.BMP\"", 2, "cannot find the file \"NONE.BMP\""},
        {"id beyond 16 bits", item + "0x10000\nEND", 2, "a menu item id does not fit 16 bits"},
        {"division by zero", item + "1 / (2 - 2)\nEND", 2, "division by zero"},
        {"product beyond a long", item + "0xFFFFFFFF * 0xFFFFFFFF * 0xFFFFFFFF\nEND", 2, "too large"},
        {"sum beyond a long", item + "0x40000000 * 0x40000000 * 4 + 0x40000000 * 0x40000000 * 4\nEND", 2,
         "too large"},
        {"quotient beyond a long",
         item + "(-(0x40000000 * 0x40000000 * 4) - 0x40000000 * 0x40000000 * 4) / -1\nEND", 2, "too large"},
        {"deep parentheses", item + Repeated("(", 2000) + "1\nEND", 2, "nests too deeply"},
        {"deep signs", item + Repeated("-", 2000) + "1\nEND", 2, "nests too deeply"},
        {"deep condition", "#if " + Repeated("!", 2000) + "1\n#endif", 1, "nests too deeply"},
        {"macros naming macros too deeply", MacroChain(300, 1) + "STRINGTABLE BEGIN A300 \"x\" END", 302,
         "macros name macros too deeply"},
        {"macros doubling at each level", MacroChain(40, 2) + "STRINGTABLE BEGIN\nA40 \"x\" END", 43,
         "too many tokens"},
        {"deep popups", "1 MENU BEGIN\n" + Repeated("POPUP \"p\" BEGIN\n", 100), 34,
         "popups nest too deeply"},
    };
    harness::TemporaryDirectory scratch;
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected prefix has the form "path:line: ", as ScriptError builds it.
        std::string expected = scratch.File("CASE.RC") + ":" + std::to_string(c.line) + ": ";
        std::string fault = Fault(scratch, c.script);
        EXPECT_EQ(fault.substr(0, expected.size()), expected) << fault;
        EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
    }
}

TEST(MalformedScripts, DeepButReasonableNestingStillCompiles)
{
    harness::TemporaryDirectory scratch;
    // There are eight popups, forty parentheses and nine ENDs, one for each popup and one for the
    // menu. -~-1 is -(~(-1)), which is 0, so the id is 0 * 16 % 7 / -1, which is 0.
    std::string menu = "1 MENU BEGIN\n" + Repeated("POPUP \"p\" BEGIN\n", 8) + "MENUITEM \"a\", " +
                       Repeated("(", 40) + "-~-1" + Repeated(")", 40) + " * 0x10 % 7 / -1\n" +
                       Repeated("END\n", 9);
    EXPECT_EQ(Fault(scratch, menu), "");
}

} // namespace
