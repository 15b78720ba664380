// The viewer's text record file: the writer's fields, widths, wraps and
// headers as golden texts, the reader's cases, the errors of content and the
// array serialisers.
#include "files/textrecordfile.h"

#include "harness/messageboxes.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using lumira::CTextRecordFile;
using lumira::CZRException;

namespace {

// Each test gets its own temporary directory and one path, REPORT.RPT. It writes the file through
// Written and reads it after Load or a reading constructor.
class TextRecordFileTest : public ::testing::Test {
protected:
    // The file as the writing steps leave it on disk.
    std::string Written(const std::function<void(CTextRecordFile&)>& write)
    {
        // Mode 0 writes. Close comes before the host read, so that everything written is on disk.
        CTextRecordFile file(path.c_str(), 0);
        write(file);
        file.Close();
        return harness::ReadHostFile(path);
    }
    // Opens `bytes` for reading.
    void Load(CTextRecordFile& file, const std::string& bytes)
    {
        // The bytes go to disk exactly as given, so cases control line ends and a missing final
        // break.
        harness::WriteHostFile(path, bytes);
        // Mode 1 opens for reading. OpenOrThrow raises if the file can't be opened.
        file.OpenOrThrow(path.c_str(), 1);
    }

    harness::TemporaryDirectory scratch;
    std::string path = scratch.File("REPORT.RPT");
};

// Ends every line with CRLF, the writer's line end. An empty last entry therefore adds a blank
// line.
std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace

TEST_F(TextRecordFileTest, TheWriterPadsCutsAndSeparatesEachKindOfField)
{
    struct Case {
        const char* what;
        std::function<void(CTextRecordFile&)> write;
        std::string expected;
    };
    // 255 + 0 passes 254: even at the start of a line the line is ended first.
    const std::string cut253 = "\r\n\"" + std::string(253, 'x') + "\" ,";
    // Widths differ by kind. A string takes width + 1 characters before its comma, a token width -
    // 1, and a number exactly width. For example, -5 in width 8 is six blanks then -5.
    const Case cases[] = {
        {"3 characters in width 10: 11 before the separator",
         [](CTextRecordFile& f) { f.WriteString("abc", 10); }, "\"abc\"      ,"},
        {"the operator's width is at least 10", [](CTextRecordFile& f) { f << CString("A"); },
         "\"A\"        ,"},
        {"the operator's width is length + 2 past that",
         [](CTextRecordFile& f) { f << CString("Monthly loads"); }, "\"Monthly loads\" ,"},
        {"cut to width - 2", [](CTextRecordFile& f) { f.WriteString("ABCDEFGH", 6); }, "\"ABCD\" ,"},
        {"width 300 is 255: 253 characters kept, after a line end",
         [](CTextRecordFile& f) { f.WriteString(std::string(300, 'x').c_str(), 300); }, cut253},
        {"a token has no quotes", [](CTextRecordFile& f) { f.WriteToken("KEYOBJ", 10); }, "KEYOBJ   ,"},
        {"a 16-bit integer in 8, with its sign", [](CTextRecordFile& f) { f << int16_t(-5); }, "      -5,"},
        {"unsigned 16 bits widen with zeros",
         [](CTextRecordFile& f) {
             uint16_t v = 65535;
             // In a writing file, ExchangeUShort writes the value. 65535 keeps all five digits,
             // with no sign.
             f.ExchangeUShort(v, 6);
         },
         " 65535,"},
        {"a wider number is written whole", [](CTextRecordFile& f) { f.WriteInteger(-123456789, 4); },
         "-123456789,"},
        {"a real in 9, six digits", [](CTextRecordFile& f) { f << 0.1234567f; }, " 0.123457,"},
        {"a double is narrowed", [](CTextRecordFile& f) { f << 1.0e39; }, "      inf,"},
        {"a comment ends its line", [](CTextRecordFile& f) { f.WriteComment("Label"); }, ";Label\r\n"},
        {"a section after a field ends that line first",
         [](CTextRecordFile& f) {
             // A section is a rule of 79 semicolons, a ";; name" line and then a blank line, after
             // the open line is ended.
             f << int16_t(1);
             f.WriteSection("Page Settings");
         },
         Lines({"       1,", std::string(79, ';'), ";; Page Settings", ""})},
        {"a section at column 0 starts at once", [](CTextRecordFile& f) { f.WriteSection("X"); },
         Lines({std::string(79, ';'), ";; X", ""})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.what;
}

TEST_F(TextRecordFileTest, AFieldEndsTheLineFirstWhenItWouldPassColumn254)
{
    // A number of width 243 leaves the column at 244.
    auto at244 = [](CTextRecordFile& f) { f.WriteInteger(0, 243); };
    // 242 blanks, the 0 and its comma put the column at 244.
    const std::string lead = std::string(242, ' ') + "0,";
    struct Case {
        const char* what;
        std::function<void(CTextRecordFile&)> write;
        std::string expected;
    };
    // A field wraps when column + width passes 254. Width 10 at 244 gives 254 and stays, even
    // though its padding and comma take the line to 256. Width 11 gives 255 and wraps.
    const Case cases[] = {
        {"a string of width 10 at 244 stays: the line reaches 256",
         [&](CTextRecordFile& f) {
             at244(f);
             f.WriteString("abc", 10);
         },
         lead + "\"abc\"      ,"},
        {"a string of width 11 at 244 wraps",
         [&](CTextRecordFile& f) {
             at244(f);
             f.WriteString("abc", 11);
         },
         lead + "\r\n\"abc\"       ,"},
        {"an integer wraps by its formatted length, not its width",
         [&](CTextRecordFile& f) {
             at244(f);
             f.WriteInteger(1234567890, 2); // 10 characters: 254, stays
             f.WriteInteger(7, 1);          // 255 + 1 wraps
         },
         lead + "1234567890,\r\n7,"},
        {"a real wraps by its formatted length",
         [&](CTextRecordFile& f) {
             at244(f);
             // 2.5 in width 11 formats to eleven characters: 244 + 11 = 255, so it wraps.
             f.WriteReal(2.5f, 11);
         },
         lead + "\r\n        2.5,"},
        {"a token wraps as a string",
         [&](CTextRecordFile& f) {
             at244(f);
             f.WriteToken("END", 11);
         },
         lead + "\r\nEND       ,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.what;
}

TEST_F(TextRecordFileTest, NothingIsWrittenWhileLoading)
{
    const std::string text = Lines({"\"kept\",  5,"});
    CTextRecordFile file;
    // Opened for reading: every write call below does nothing, while the Exchange calls read into
    // their arguments.
    Load(file, text);
    file.WriteString("x", 10);
    file.WriteInteger(1, 8);
    file.WriteReal(1.0f, 9);
    file.WriteToken("T", 4);
    file.WriteComment("c");
    file.WriteSection("s");
    file.EndLine();
    CString s = "other";
    file.ExchangeString(s, 10);
    int16_t n = 0;
    file.ExchangeShort(n, 8);
    file.Close();
    EXPECT_STREQ(s, "kept");
    EXPECT_EQ(n, 5);
    // The file on disk is byte-for-byte what was loaded.
    EXPECT_EQ(harness::ReadHostFile(path), text);
}

TEST_F(TextRecordFileTest, TheReaderTakesFieldsPastBlanksEmptyFieldsAndComments)
{
    struct Case {
        const char* what;
        std::string text;
        std::function<std::string(CTextRecordFile&)> read;
        std::string expected;
    };
    auto str = [](CTextRecordFile& f) { return std::string(f.ReadString()); };
    // Reads a string and then an integer, joined with | so both values and the boundary between
    // them show in one result.
    auto two = [](CTextRecordFile& f) {
        std::string a(f.ReadString());
        return a + "|" + std::to_string(f.ReadInteger());
    };
    const Case cases[] = {
        {"blanks and two empty fields before an integer, a comment line before them",
         Lines({"; a comment, 7,", "  ,  , 42,"}),
         [](CTextRecordFile& f) { return std::to_string(f.ReadInteger()); }, "42"},
        {"an integer's leading part", Lines({"12abc,"}),
         [](CTextRecordFile& f) { return std::to_string(f.ReadInteger()); }, "12"},
        {"a negative 16-bit integer through the operator", Lines({"  -300,"}),
         [](CTextRecordFile& f) {
             int16_t v = 0;
             f >> v;
             return std::to_string(v);
         },
         "-300"},
        {"a 32-bit integer is truncated to 16 bits for a 16-bit target", Lines({"65537,"}),
         [](CTextRecordFile& f) {
             // The field is read as a 32-bit value and cut to 16 bits: 65537 - 65536 = 1.
             int16_t v = 0;
             f >> v;
             return std::to_string(v);
         },
         "1"},
        {"a real reads back with six digits", Lines({" 0.123457,"}),
         [](CTextRecordFile& f) { return std::to_string(f.ReadReal()); }, "0.123457"},
        {"a real may begin with '.'", Lines({".5,"}),
         [](CTextRecordFile& f) { return std::to_string(f.ReadReal()); }, "0.500000"},
        {"a real past a float's range reads back as the writer wrote it", Lines({"      inf,     -inf,"}),
         [](CTextRecordFile& f) {
             // The writer puts out inf for a double past a float's range, and the reader takes it
             // back with its sign.
             const float a = f.ReadReal();
             return std::to_string(a) + "|" + std::to_string(f.ReadReal());
         },
         "inf|-inf"},
        {"a quoted string of 100 characters reads whole", Lines({"\"" + std::string(100, 'q') + "\",9,"}),
         two, std::string(100, 'q') + "|9"},
        {"a quoted string past 253 keeps 253, the rest of the field is skipped",
         Lines({"\"" + std::string(300, 'q') + "\",9,"}), two, std::string(253, 'q') + "|9"},
        {"an unquoted string of 20 letters keeps 16", Lines({"ABCDEFGHIJKLMNOPQRST,9,"}), two,
         "ABCDEFGHIJKLMNOP|9"},
        {"an unquoted string ends at its comma", Lines({"ABC,  5,"}), two, "ABC|5"},
        {"a quoted string keeps its commas and blanks", Lines({"\"a, b \"   ,5,"}), two, "a, b |5"},
        {"a quoted string without its closing quote ends with its line", Lines({"\"open", "5,"}), two,
         "open|5"},
        {"fields on separate lines", Lines({"\"x\",", "", "  ; note", "  7,"}), two, "x|7"},
        {"a string is the empty text between quotes", Lines({"\"\"        ,3,"}), two, "|3"},
        {"the last field of a file without a line break", "\"last\",12", two, "last|12"},
        {"a token followed by blanks and its comma leaves the next field whole",
         Lines({"KEYOBJ   ,", "NAME,"}),
         [](CTextRecordFile& f) {
             // The blanks before the comma belong to the first token's field and are dropped, so
             // the second read starts at NAME.
             std::string a(f.ReadToken());
             return a + "|" + std::string(f.ReadToken());
         },
         "KEYOBJ|NAME"},
        {"\"END\" as the very last text is read whole", "KEY,END",
         [](CTextRecordFile& f) {
             // A last token with no comma or line break after it still reads whole at the end of
             // the file.
             std::string a(f.ReadToken());
             return a + "|" + std::string(f.ReadToken());
         },
         "KEY|END"},
        {"a comment line longer than the line buffer is skipped whole",
         Lines({";" + std::string(300, 'c') + ",99,", "\"after\","}), str, "after"},
    };
    // Each case loads its text into a fresh reader.
    for (const Case& c : cases) {
        CTextRecordFile file;
        Load(file, c.text);
        EXPECT_EQ(c.read(file), c.expected) << c.what;
    }
}

TEST_F(TextRecordFileTest, WhatTheWriterPutsOutReadsBackAsItWas)
{
    // A lone carriage return is data (multi-line labels), a 253-character
    // text makes a line of 257 characters, past the reader's line buffer.
    const CString label = "First line\rSecond line";
    const CString longest(std::string(253, 'L').c_str());
    const CString tail = "tail";
    // The returned text is not needed here. The file is read from disk just below so the raw lines
    // can be checked.
    Written([&](CTextRecordFile& f) {
        f.WriteSection("Labels");
        f << label;
        f.WriteString(longest, 255);
        f << int16_t(-7);
        // Width 202 fits 200 characters plus their quotes, so nothing is cut.
        f.WriteString(std::string(200, 'm').c_str(), 202);
        // 0.1234567 goes through the double operator and is narrowed to a float of six digits,
        // then tail follows as a string.
        f << 0.1234567 << tail;
        int32_t big = 2000000000;
        // ExchangeLong writes here and reads in the reading file below, with the same width 12.
        f.ExchangeLong(big, 12);
    });
    std::string disk = harness::ReadHostFile(path);
    EXPECT_NE(disk.find("First line\rSecond line"), std::string::npos);
    EXPECT_NE(disk.find("\"" + std::string(longest) + "\" ,\r\n"), std::string::npos)
        << "a 257-character line";

    CTextRecordFile file(path.c_str(), 1);
    CString a, b, c, d;
    int16_t n = 0;
    double real = 0;
    int32_t big = 0;
    // Reads must follow the write order and kinds exactly. Each operator takes one field.
    file >> a >> b >> n >> c >> real >> d;
    file.ExchangeLong(big, 12);
    EXPECT_STREQ(a, label);
    EXPECT_STREQ(b, longest);
    EXPECT_EQ(n, -7);
    EXPECT_EQ(std::string(c), std::string(200, 'm'));
    // The real comes back only to float precision, hence the float comparison.
    EXPECT_FLOAT_EQ(static_cast<float>(real), 0.123457f);
    EXPECT_STREQ(d, tail);
    EXPECT_EQ(big, 2000000000);
}

TEST_F(TextRecordFileTest, ReadingPastTheLastFieldRaisesEndOfFile)
{
    // The cases are an empty file, one field, and one field followed only by a comment and blanks.
    // After the last field, a read raises endOfFile.
    for (const std::string& text : {std::string(), Lines({"1,"}), Lines({"1,", "; only a comment", "   "})}) {
        CTextRecordFile file;
        Load(file, text);
        if (!text.empty()) {
            EXPECT_EQ(file.ReadInteger(), 1);
        }
        int cause = -1;
        try {
            file.ReadString();
        } catch (CFileException* e) {
            cause = e->m_cause;
            // MFC exceptions are thrown as pointers and freed with Delete rather than delete.
            e->Delete();
        }
        EXPECT_EQ(cause, CFileException::endOfFile) << text;
    }
}

TEST_F(TextRecordFileTest, AFieldOfTheWrongKindRaisesItsCodeWithFileAndText)
{
    struct Case {
        const char* text;
        std::function<void(CTextRecordFile&)> read;
        int16_t code;
        const char* offending;
        const char* message;
    };
    // Integer, float and character fields raise codes 3, 4 and 5. The exception keeps the field's
    // raw text, quotes included. A leading '+' is refused as a float, and a token may not begin
    // with '-' or a digit.
    const Case cases[] = {
        {"ABC, 1,", [](CTextRecordFile& f) { f.ReadInteger(); }, 3, "ABC",
         "Invalid Parameter: 'ABC' Expecting integer."},
        {"\"1.5\",", [](CTextRecordFile& f) { f.ReadReal(); }, 4, "\"1.5\"",
         "Invalid Parameter: '\"1.5\"' Expecting float."},
        {"+2,", [](CTextRecordFile& f) { f.ReadReal(); }, 4, "+2",
         "Invalid Parameter: '+2' Expecting float."},
        {"-TOKEN,", [](CTextRecordFile& f) { f.ReadToken(); }, 5, "-TOKEN",
         "Invalid Parameter: '-TOKEN' Expecting character."},
        {"42,", [](CTextRecordFile& f) { f.ReadToken(); }, 5, "42",
         "Invalid Parameter: '42' Expecting character."},
    };
    for (const Case& c : cases) {
        CTextRecordFile file;
        Load(file, c.text);
        try {
            c.read(file);
            ADD_FAILURE() << c.text << " raised nothing";
        } catch (CZRException* e) {
            EXPECT_EQ(e->m_nCode, c.code) << c.text;
            EXPECT_STREQ(e->m_strText, c.offending);
            // The message is the file's path, a blank and a newline, then the text for the code.
            EXPECT_EQ(std::string(e->GetMessage()), path + " \n" + c.message);
            e->Delete();
        }
    }
}

TEST(ZRException, EachCodeHasItsMessageAndTheReportShowsIt)
{
    const char* const messages[] = {
        "R.RPT \nInvalid Control Heading: 'KEY'",
        "R.RPT \nInvalid Parameter: 'KEY' Missing starting quote.",
        "R.RPT \nInvalid Parameter: 'KEY' Missing ending quote.",
        "R.RPT \nInvalid Parameter: 'KEY' Expecting integer.",
        "R.RPT \nInvalid Parameter: 'KEY' Expecting float.",
        "R.RPT \nInvalid Parameter: 'KEY' Expecting character.",
        // A field out of range names itself in its text.
        "R.RPT \nInvalid Parameter: KEY.",
    };
    // Codes 0 to 6 each have a message. Code 6 puts the text without quotes.
    for (int16_t code = 0; code < 7; ++code)
        EXPECT_STREQ(CZRException(code, "R.RPT", "KEY").GetMessage(), messages[code]);
    // Codes outside 0 to 6, such as 7 or -1, give an empty message.
    EXPECT_STREQ(CZRException(7, "R.RPT", "KEY").GetMessage(), "");
    EXPECT_STREQ(CZRException(-1, "R.RPT", "KEY").GetMessage(), "");

    // Captures the message box that ReportZRException would show, so its text, caption, type and
    // owner can be checked.
    harness::MessageBoxRecorder boxes;
    try {
        // The number is the offending text and arrives as the string "17".
        lumira::ThrowZRException(0, "C:\\VELORA\\LOADS.LST", 17);
    } catch (CZRException* e) {
        EXPECT_STREQ(e->m_strText, "17");
        lumira::ReportZRException(e);
        e->Delete();
    }
    // One box is shown, with a stop icon and OK, and no owner window.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "C:\\VELORA\\LOADS.LST \nInvalid Control Heading: '17'");
    EXPECT_EQ(boxes.Shown()[0].caption, "Panorix Exception");
    EXPECT_EQ(boxes.Shown()[0].type, UINT(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(boxes.Shown()[0].owner, HWND(nullptr));
}

TEST_F(TextRecordFileTest, ArraysGoOutWithOrWithoutTheirCountAndComeBackWhole)
{
    CIntArray ints;
    for (int16_t v : {3, -4, 32767})
        ints.Add(v);
    CDoubleArray doubles;
    for (double v : {0.5, -1.25e10})
        doubles.Add(v);
    int16_t shorts[2] = {-1, 9};
    double fixed[2] = {1.5, 2.0};
    std::string disk = Written([&](CTextRecordFile& f) {
        // SerializeIntArray writes the count (3) before the values. SerializeShorts writes only
        // the values, since its count is passed. Each field has width 8.
        f.SerializeIntArray(ints);
        f.SerializeShorts(shorts, 2);
        f.EndLine();
        // Doubles use width 9 and six significant digits. -1.25e10 becomes -1.25e+10, which fills
        // all nine.
        f.SerializeDoubleArray(doubles);
        f.SerializeDoubles(fixed, 2);
    });
    EXPECT_EQ(disk, "       3,       3,      -4,   32767,      -1,       9,\r\n"
                    "       2,      0.5,-1.25e+10,      1.5,        2,");

    CIntArray intsBack;
    // Reading empties the array first, so this 99 is replaced. The count read back then sizes the
    // array.
    intsBack.Add(99); // emptied first
    CDoubleArray doublesBack;
    doublesBack.Add(99);
    int16_t shortsBack[2] = {};
    double fixedBack[2] = {};
    // The reads mirror the writes call for call. The EndLine written between them needs no read,
    // because the reader takes fields across line breaks.
    CTextRecordFile file(path.c_str(), 1);
    file.SerializeIntArray(intsBack);
    file.SerializeShorts(shortsBack, 2);
    file.SerializeDoubleArray(doublesBack);
    file.SerializeDoubles(fixedBack, 2);
    ASSERT_EQ(intsBack.GetSize(), 3);
    EXPECT_EQ(intsBack[2], 32767);
    EXPECT_EQ(intsBack[1], -4);
    EXPECT_EQ(shortsBack[0], -1);
    ASSERT_EQ(doublesBack.GetSize(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(doublesBack[1]), -1.25e10f) << "reals are single precision";
    EXPECT_DOUBLE_EQ(fixedBack[0], 1.5);
}

TEST_F(TextRecordFileTest, AFileThatCannotBeOpenedRaisesTheOpensFileException)
{
    int cause = -1;
    try {
        // Opening a missing file for reading throws from the constructor a CFileException with
        // fileNotFound and the path it tried.
        CTextRecordFile file(scratch.File("MISSING.RPT").c_str(), 1);
    } catch (CFileException* e) {
        cause = e->m_cause;
        EXPECT_STREQ(e->m_strFileName, scratch.File("MISSING.RPT").c_str());
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}
