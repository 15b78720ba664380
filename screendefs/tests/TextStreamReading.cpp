#include "harness/scratch.h"
#include "pxexception.h"
#include "textrecordfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using panorix::CTextRecordFile;

namespace {

// Runs the reads on a file of the given content and describes what came
// out, one item per read: the value, or the error that ended the reading.
std::string ReadAll(const std::string& content,
                    const std::function<void(CTextRecordFile&, std::ostream&)>& reads)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.Write("STREAM.TXT", content);
    CTextRecordFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CTextRecordFile::modeLoad));
    std::ostringstream out;
    try {
        reads(file, out);
    } catch (CPXException* e) {
        classlib::ExceptionOwner owner(e);
        EXPECT_EQ(std::string(e->GetContext()), path);
        out << "error " << e->GetErrorCode() << " '" << e->GetText() << "'";
    } catch (CFileException* e) {
        classlib::ExceptionOwner owner(e);
        out << (e->m_cause == CFileException::endOfFile ? "end of file" : "file error");
    }
    file.Close();
    return out.str();
}

auto Tokens(int count)
{
    return [count](CTextRecordFile& f, std::ostream& out) {
        for (int i = 0; i < count; ++i) {
            CString token;
            f.ReadToken(token, 1);
            out << "[" << token << "]";
        }
    };
}

auto Strings(int count)
{
    return [count](CTextRecordFile& f, std::ostream& out) {
        for (int i = 0; i < count; ++i) {
            CString text;
            f >> text;
            out << "[" << text << "]";
        }
    };
}

auto Integers(int count)
{
    return [count](CTextRecordFile& f, std::ostream& out) {
        for (int i = 0; i < count; ++i) {
            int32_t value = f.ReadInteger();
            out << "[" << value << "]";
        }
    };
}

} // namespace

TEST(TextStreamReading, FieldsCommentsAndSeparators)
{
    struct Case {
        const char* what;
        std::string content;
        std::function<void(CTextRecordFile&, std::ostream&)> reads;
        std::string expected;
    };
    const std::string s130(130, 'x');
    const std::string s131(131, 'y');
    const Case cases[] = {
        {"comment after fields skips the rest of the line", "A, B ; C, D\nE,\n", Tokens(3), "[A][B][E]"},
        {"CR LF line ends read as line feeds", "A,\r\nB ; c\r\n\"q\"\r\n",
         [](CTextRecordFile& f, std::ostream& out) {
             Tokens(2)(f, out);
             Strings(1)(f, out);
         },
         "[A][B][q]"},
        {"a semicolon inside a token is data", "a;b, c\n", Tokens(2), "[a;b][c]"},
        {"token, blank, comment, comma on the next line", "NAME ; note\n , NEXT\n", Tokens(2),
         "[NAME][NEXT]"},
        {"a token ending its line leaves a leading comma", "ONE\n,TWO\n", Tokens(3), "[ONE][][TWO]"},
        {"the last token of a file without line feed is whole", "A, END", Tokens(2), "[A][END]"},
        {"blanks after the last token of the file", "A, END \n", Tokens(2), "[A][END]"},
        {"numeric token refused where a name is expected", "12AB,\n",
         [](CTextRecordFile& f, std::ostream& out) {
             CString token;
             f.ReadToken(token, 0);
             out << token;
         },
         "error 14 '12AB'"},
        {"quoted string of 130 characters", "\"" + s130 + "\",\n", Strings(1), "[" + s130 + "]"},
        {"quoted string of 131 characters", "\"" + s131 + "\",\n", Strings(1),
         "error 11 '" + std::string(130, 'y') + "'"},
        {"unquoted string", "abc,\n", Strings(1), "error 10 'abc,'"},
        {"unquoted string at its line end", "abc\n", Strings(1), "error 10 'abc'"},
        {"unquoted string shows at most 16 characters", "abcdefghijklmnopqrstuvwxyz\n", Strings(1),
         "error 10 'abcdefghijklmnop'"},
        {"quoted string meeting the end of its line", "\"abc\n\"def\"\n", Strings(1), "error 11 'abc'"},
        {"characters after the closing quote up to the comma are dropped", "\"ab\" junk, \"cd\"\n",
         Strings(2), "[ab][cd]"},
        {"with no comma after it, the rest of the line is dropped", "\"ab\" junk \"zz\"\n\"cd\"\n",
         Strings(2), "[ab][cd]"},
        {"a quoted string at the end of a file without line feed", "\"ab\"", Strings(1), "[ab]"},
        {"integers with separators and comments", "1,-2 ;c\n 30 ,\n4", Integers(4), "[1][-2][30][4]"},
        {"a minus sign alone reads as 0", "-,5\n", Integers(2), "[0][5]"},
        {"x1 is not an integer", "x1,\n", Integers(1), "error 12 'x1'"},
        {"12 34 reads as 12 and loses the 34", "12 34, 5\n", Integers(2), "[12][5]"},
        {"int16 keeps the low 16 bits", "70000,\n",
         [](CTextRecordFile& f, std::ostream& out) {
             int16_t value = 0;
             f >> value;
             out << value;
         },
         "4464"},
        {"reals", "1.5, -2e1, .25,e2\n",
         [](CTextRecordFile& f, std::ostream& out) {
             for (int i = 0; i < 4; ++i)
                 out << "[" << f.ReadReal() << "]";
         },
         "[1.5][-20][0.25][0]"},
        {"a real must begin with a number character", "x.5,\n",
         [](CTextRecordFile& f, std::ostream& out) { out << f.ReadReal(); }, "error 13 'x.5'"},
        {"reading past the last line", "\"a\",\n", Strings(2), "[a]end of file"},
        {"exchange forms read while loading", "\"name\", -3, 65535, 70000, 2.5\n",
         [](CTextRecordFile& f, std::ostream& out) {
             CString text;
             int16_t s = 0;
             uint16_t u = 0;
             int32_t l = 0;
             float r = 0;
             f.ExchangeString(text, 10);
             f.ExchangeShort(s, 5);
             f.ExchangeUShort(u, 5);
             f.ExchangeLong(l, 5);
             f.ExchangeReal(r, 5);
             f.WriteComment("not written while loading");
             f.EndLine();
             out << text << " " << s << " " << u << " " << l << " " << r;
         },
         "name -3 65535 70000 2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.content, c.reads), c.expected) << c.what;
}

TEST(TextStreamReading, LongLinesArriveInFillsOf299Characters)
{
    std::string line(350, 'a');
    std::string result = ReadAll(line + "\n", [](CTextRecordFile& f, std::ostream& out) {
        f.ReadLine();
        out << f.GetLineCount() << ":";
        int n = 0;
        while (!f.IsLineEnd()) {
            f.GetChar();
            ++n;
        }
        out << n << " ";
        f.ReadLine();
        n = 0;
        char last = 0;
        while (!f.IsLineEnd()) {
            last = f.GetChar();
            n += last == 'a';
        }
        out << f.GetLineCount() << ":" << n << (last == '\n' ? " with line feed" : "");
    });
    EXPECT_EQ(result, "1:299 2:51 with line feed");
}

TEST(TextStreamReading, RewindStartsAgainFromTheFirstLine)
{
    std::string result = ReadAll("FIRST, SECOND\n", [](CTextRecordFile& f, std::ostream& out) {
        CString token;
        f.ReadToken(token, 0);
        f.ReadToken(token, 0);
        f.Rewind();
        EXPECT_EQ(f.GetLineCount(), 0);
        f.ReadToken(token, 0);
        out << token;
    });
    EXPECT_EQ(result, "FIRST");
}
