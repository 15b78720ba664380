// CString: extraction and searching at the edges of the string, case and
// blanks in Windows-1252, formatting, direct buffer access, and the
// operators, including a string used on itself.
#include "classlib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

struct PieceCase {
    const char* what;
    std::function<CString(const CString&)> take;
    const char* expected;
};

TEST(Strings, PiecesAreCutToTheString)
{
    const CString text("ABCDEF");
    const PieceCase cases[] = {
        {"Mid from the third", [](const CString& s) { return s.Mid(2); }, "CDEF"},
        {"Mid from the end", [](const CString& s) { return s.Mid(6); }, ""},
        {"Mid from past the end", [](const CString& s) { return s.Mid(9); }, ""},
        {"Mid from before the start", [](const CString& s) { return s.Mid(-1); }, "ABCDEF"},
        {"Mid of three", [](const CString& s) { return s.Mid(2, 3); }, "CDE"},
        {"Mid running past the end", [](const CString& s) { return s.Mid(4, 10); }, "EF"},
        {"Mid of none", [](const CString& s) { return s.Mid(2, 0); }, ""},
        {"Mid of a negative count", [](const CString& s) { return s.Mid(2, -1); }, ""},
        {"Mid past the end", [](const CString& s) { return s.Mid(10, 2); }, ""},
        {"Left three", [](const CString& s) { return s.Left(3); }, "ABC"},
        {"Left more than there is", [](const CString& s) { return s.Left(10); }, "ABCDEF"},
        {"Left none", [](const CString& s) { return s.Left(0); }, ""},
        {"Left a negative count", [](const CString& s) { return s.Left(-1); }, ""},
        {"Right two", [](const CString& s) { return s.Right(2); }, "EF"},
        {"Right more than there is", [](const CString& s) { return s.Right(10); }, "ABCDEF"},
        {"Right a negative count", [](const CString& s) { return s.Right(-3); }, ""},
        {"SpanIncluding", [](const CString& s) { return s.SpanIncluding("BAC"); }, "ABC"},
        {"SpanIncluding, first not in the set", [](const CString& s) { return s.SpanIncluding("X"); }, ""},
        {"SpanExcluding", [](const CString& s) { return s.SpanExcluding("ED"); }, "ABC"},
        {"SpanExcluding, none in the set", [](const CString& s) { return s.SpanExcluding("XY"); }, "ABCDEF"},
        {"SpanIncluding a null set", [](const CString& s) { return s.SpanIncluding(nullptr); }, ""},
        {"SpanExcluding a null set", [](const CString& s) { return s.SpanExcluding(nullptr); }, "ABCDEF"},
    };
    for (const PieceCase& c : cases) {
        CString piece = c.take(text);
        EXPECT_STREQ(piece, c.expected) << c.what;
        EXPECT_EQ(piece.GetLength(), static_cast<int>(std::strlen(c.expected))) << c.what;
    }
    EXPECT_STREQ(text, "ABCDEF") << "the pieces are copies";
}

TEST(Strings, FindingAnswersAPositionOrMinusOne)
{
    const CString text("ABCABC\xE9");
    EXPECT_EQ(text.Find('C'), 2);
    EXPECT_EQ(text.Find('\xE9'), 6) << "characters above 127 are found too";
    EXPECT_EQ(text.Find('Z'), -1);
    EXPECT_EQ(text.Find("CA"), 2);
    EXPECT_EQ(text.Find("CAX"), -1);
    EXPECT_EQ(text.Find(""), 0);
    EXPECT_EQ(text.ReverseFind('A'), 3);
    EXPECT_EQ(text.ReverseFind('Z'), -1);
    EXPECT_EQ(text.FindOneOf("XC"), 2);
    EXPECT_EQ(text.FindOneOf(""), -1);
    EXPECT_EQ(CString().Find('A'), -1);
}

TEST(Strings, CaseAndBlanksFollowTheCodePage)
{
    CString text("Caf\xE9 \xFC"
                 "ber");
    text.MakeUpper();
    EXPECT_STREQ(text, "CAF\xC9 \xDC"
                       "BER");
    text.MakeLower();
    EXPECT_STREQ(text, "caf\xE9 \xFC"
                       "ber");
    text.MakeReverse();
    EXPECT_STREQ(text, "reb\xFC \xE9"
                       "fac");

    CString padded(" \t\r\n value \t\n");
    CString left = padded, right = padded;
    left.TrimLeft();
    right.TrimRight();
    EXPECT_STREQ(left, "value \t\n");
    EXPECT_STREQ(right, " \t\r\n value");
    CString blank("   ");
    blank.TrimLeft();
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(Strings, FormatWritesTheWholeTextHoweverLong)
{
    CString text("old");
    text.Format("%s=%d|%5.2f|%-4s|", "WIDTH", -12, 3.14159, "ab");
    EXPECT_STREQ(text, "WIDTH=-12| 3.14|ab  |");
    text.Format("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(text.GetLength(), 5000);
    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());
}

TEST(Strings, FormatMayTakeTheStringItself)
{
    CString text("Wall");
    text.Format("%s %d of %s", static_cast<const char*>(text), 3, static_cast<const char*>(text));
    EXPECT_STREQ(text, "Wall 3 of Wall");
    // Longer than the string's own storage, so the result needs new room.
    text.Format("%s%s%s%s", static_cast<const char*>(text), static_cast<const char*>(text),
                static_cast<const char*>(text), static_cast<const char*>(text));
    EXPECT_EQ(text, CString("Wall 3 of WallWall 3 of WallWall 3 of WallWall 3 of Wall"));
}

TEST(Strings, TheBufferIsWrittenInPlaceAndReleasedToItsLength)
{
    CString text("abc");
    char* buffer = text.GetBuffer(10);
    EXPECT_STREQ(buffer, "abc") << "the text is kept";
    std::strcpy(buffer, "0123456789"); // ten characters and the terminator fit
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 10);
    EXPECT_STREQ(text, "0123456789");

    std::strcpy(text.GetBuffer(0), "xy");
    text.ReleaseBuffer();
    EXPECT_STREQ(text, "xy") << "released at the first terminator";

    text = "abcdef";
    text.GetBuffer(2); // less than the length: nothing is cut
    text.ReleaseBuffer();
    EXPECT_STREQ(text, "abcdef");
    text.GetBuffer(0);
    text.ReleaseBuffer(3);
    EXPECT_STREQ(text, "abc") << "released to the length given";

    char* exact = text.GetBufferSetLength(5);
    std::memcpy(exact, "vwxyz", 5);
    text.ReleaseBuffer();
    EXPECT_STREQ(text, "vwxyz");
    EXPECT_EQ(text.GetLength(), 5);
}

TEST(Strings, ConstructionTakesNullsCountsAndRepeats)
{
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    EXPECT_TRUE(CString("abc", -1).IsEmpty());
    EXPECT_STREQ(CString('x', 3), "xxx");
    EXPECT_TRUE(CString('x', 0).IsEmpty());
    EXPECT_TRUE(CString('x', -2).IsEmpty());

    CString text("abc");
    text.SetAt(1, 'Z');
    EXPECT_EQ(text.GetAt(1), 'Z');
    EXPECT_EQ(text[2], 'c');
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(text, "") << "an empty string is still a valid text";
}

TEST(Strings, OperatorsJoinAndCompareAsTheClassLibraryDoes)
{
    const CString ab("ab");
    const char* none = nullptr;
    EXPECT_STREQ(ab + "cd", "abcd");
    EXPECT_STREQ("cd" + ab, "cdab");
    EXPECT_STREQ(ab + 'c', "abc");
    EXPECT_STREQ('c' + ab, "cab");
    EXPECT_STREQ(ab + CString("!"), "ab!");
    EXPECT_STREQ(ab + none, "ab");
    EXPECT_STREQ(none + ab, "ab");

    CString text("ab");
    text += "c";
    text += 'd';
    text += CString("e");
    text += none;
    EXPECT_STREQ(text, "abcde");
    text = 'z';
    EXPECT_STREQ(text, "z");
    text = none;
    EXPECT_TRUE(text.IsEmpty());

    // Byte-wise: characters above 127 sort after ASCII, upper case before lower.
    EXPECT_LT(CString("abc"), CString("abd"));
    EXPECT_GT(CString("\xE9"), CString("z"));
    EXPECT_LT(CString("B"), CString("a"));
    EXPECT_LE(CString("ab"), CString("ab"));
    EXPECT_GE(CString("abc"), CString("ab"));
    EXPECT_TRUE(ab == "ab");
    EXPECT_TRUE("ab" == ab);
    EXPECT_TRUE(ab != "abc");
    EXPECT_TRUE("abc" != ab);
    EXPECT_GT(ab.Compare(none), 0);
    EXPECT_EQ(CString().Compare(""), 0);
    // Without case, and in the system's collation, where letters come before case.
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_LT(CString("a").Collate("B"), 0);
    EXPECT_GT(CString("a").Compare("B"), 0);
}

TEST(Strings, EqualityAgreesWithOrderingPastAnEmbeddedTerminator)
{
    // Compared as texts, which end at their first terminator.
    const CString first("a\0b", 3), second("a\0c", 3);
    EXPECT_EQ(first.GetLength(), 3);
    EXPECT_EQ(first.Compare(second), 0);
    EXPECT_FALSE(first < second);
    EXPECT_FALSE(second < first);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first != second);
}

TEST(Strings, AStringMayBeJoinedWithAndAssignedItself)
{
    CString text("ab");
    text += text;
    EXPECT_STREQ(text, "abab");
    text += static_cast<const char*>(text);
    EXPECT_STREQ(text, "abababab");
    text = static_cast<const char*>(text) + 2;
    EXPECT_STREQ(text, "ababab");
    const CString& same = text;
    text = same;
    EXPECT_STREQ(text, "ababab");
    text = text.Mid(1, 2);
    EXPECT_STREQ(text, "ba");
}

} // namespace
