#include "harness/scratch.h"
#include "textrecordfile.h"

#include <gtest/gtest.h>

#include <functional>

using panorix::CTextRecordFile;

namespace {

// The file as the writes leave it on disk, with the system's CR LF line
// ends turned back into line feeds.
std::string Written(const std::function<void(CTextRecordFile&)>& writes)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("OUT.TXT");
    CTextRecordFile file;
    EXPECT_TRUE(file.Open(path.c_str(), 0));
    EXPECT_FALSE(file.IsLoading());
    writes(file);
    file.Close();
    std::string bytes = dir.Read("OUT.TXT");
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

} // namespace

TEST(TextStreamWriting, FieldLayouts)
{
    struct Case {
        const char* what;
        std::function<void(CTextRecordFile&)> writes;
        std::string expected;
    };
    const Case cases[] = {
        {"quoted string of width 10", [](CTextRecordFile& f) { f.WriteString("abc", 10, 1); },
         "\"abc\"      ,"},
        {"a longer text is cut to width - 2",
         [](CTextRecordFile& f) { f.WriteString("abcdefghijklmnopqrst", 10, 1); }, "\"abcdefgh\" ,"},
        {"unquoted: the text alone", [](CTextRecordFile& f) { f.WriteString("abcdef", 5, 0); }, "abc"},
        {"a CString is never cut", [](CTextRecordFile& f) { f << CString("a long enough text"); },
         "\"a long enough text\" ,"},
        {"short CStrings take width 10", [](CTextRecordFile& f) { f << CString("ab"); }, "\"ab\"       ,"},
        {"uint16 in 8 with separator", [](CTextRecordFile& f) { f << uint16_t(65535); }, "   65535,"},
        {"integers are right-aligned and never cut",
         [](CTextRecordFile& f) {
             f.WriteInteger(-42, 5, 1);
             f.WriteInteger(123456, 3, 0);
         },
         "  -42,123456"},
        {"reals take the shorter notation",
         [](CTextRecordFile& f) {
             f.WriteReal(1.5f, 6, 1);
             f.WriteReal(1e10f, 0, 0);
         },
         "   1.5,1e+10"},
        {"bare text and shorts",
         [](CTextRecordFile& f) {
             f.WriteText("END");
             f.WriteShort(-3, 4);
             f.WriteUShort(65535, 0);
         },
         "END  -365535"},
        {"comment and section",
         [](CTextRecordFile& f) {
             f.WriteInteger(1, 1, 0);
             f.WriteSection("Ids");
             f.WriteComment(" free");
         },
         "1\n" + std::string(79, ';') + "\n;; Ids\n\n; free\n"},
        {"exchange forms write with separators",
         [](CTextRecordFile& f) {
             CString text("x");
             int16_t s = -1;
             int32_t l = 70000;
             float r = 0.5f;
             f.ExchangeString(text, 5);
             f.ExchangeShort(s, 3);
             f.ExchangeLong(l, 0);
             f.ExchangeReal(r, 0);
             f.EndLine();
         },
         "\"x\"   , -1,70000,0.5,\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.writes), c.expected) << c.what;
}

TEST(TextStreamWriting, AFieldReachingColumn300StartsANewLine)
{
    struct Case {
        int column; // characters already on the line
        int width;
        bool wraps;
    };
    const Case cases[] = {{289, 10, false}, {290, 10, true}, {0, 299, false}, {1, 299, true}};
    for (const Case& c : cases) {
        std::string text = Written([&](CTextRecordFile& f) {
            f.WriteBlanks(static_cast<int16_t>(c.column));
            f.WriteString("a", static_cast<uint16_t>(c.width), 1);
        });
        bool wrapped = text.find('\n') != std::string::npos;
        EXPECT_EQ(wrapped, c.wraps) << "column " << c.column << " width " << c.width;
        if (wrapped) {
            EXPECT_EQ(text.find('\n'), static_cast<size_t>(c.column));
        }
    }
    // Integers wrap by their formatted length.
    std::string numbers = Written([](CTextRecordFile& f) {
        f.WriteBlanks(297);
        f.WriteInteger(123, 3, 1);
    });
    EXPECT_EQ(numbers, std::string(297, ' ') + "\n123,");
}

TEST(TextStreamWriting, WidthsAbove299AreCapped)
{
    std::string text =
        Written([](CTextRecordFile& f) { f.WriteString(std::string(400, 'z').c_str(), 1000, 1); });
    EXPECT_EQ(text, "\"" + std::string(297, 'z') + "\" ,");
}
