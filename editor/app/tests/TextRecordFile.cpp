/*
 * Tests a text record file that writes fields as fixed-width columns ending in commas, and reads
 * them back. Each test writes through Written, or places raw bytes with SetContent, into one
 * scratch file, then opens that file in load mode. The reader's limits are checked here: 40
 * characters of a quoted text, 16 of an unquoted one, lines of at most 255 columns, and an
 * end-of-file exception past the last field. Exchange calls both write and read depending on the
 * open mode, so one lambda serves both directions.
 */
#include "base/textrecordfile.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using velora::CTextRecordFile;

namespace {

// Every test uses one file, PROJECT.VLP, in a temporary directory that the fixture owns.
class TextRecordFileTest : public ::testing::Test {
protected:
    // Writes with the given steps and returns the file as it is on disk.
    std::string Written(const std::function<void(CTextRecordFile&)>& write)
    {
        // Mode 0 opens the file for writing, in contrast to modeLoad.
        CTextRecordFile file(path.c_str(), 0);
        write(file);
        // Closed before reading, so all written bytes are on disk when ReadHostFile runs.
        file.Close();
        return harness::ReadHostFile(path);
    }

    void SetContent(const std::string& bytes) { harness::WriteHostFile(path, bytes); }

    harness::TemporaryDirectory scratch;
    std::string path = scratch.File("PROJECT.VLP");
};

} // namespace

TEST_F(TextRecordFileTest, FieldsArePaddedQuotedAndSeparated)
{
    struct Case {
        const char* what;
        std::function<void(CTextRecordFile&)> write;
        std::string expected;
    };
    // Numbers are right-aligned: 8 columns for int16 and int32, 9 for a real. Each field ends in a
    // comma. A section header first ends the open line, then writes 79 semicolons, ";; " with the
    // name, and a blank line.
    const Case cases[] = {
        {"short string, width 10", [](CTextRecordFile& f) { f << CString("A"); }, "\"A\"        ,"},
        {"string cut to width - 2", [](CTextRecordFile& f) { f.WriteString("ABCDEFGH", 6); }, "\"ABCD\" ,"},
        {"quotes inside are written as they are", [](CTextRecordFile& f) { f << CString("a\"b"); },
         "\"a\"b\"      ,"},
        {"int16 sign-extended in 8", [](CTextRecordFile& f) { f << int16_t(-5); }, "      -5,"},
        {"a wider number is written whole", [](CTextRecordFile& f) { f.WriteInteger(123456789, 4); },
         "123456789,"},
        {"real in 9", [](CTextRecordFile& f) { f << 1.5f; }, "      1.5,"},
        {"unsigned exchange is zero-extended",
         [](CTextRecordFile& f) {
             uint16_t v = 65535;
             f.ExchangeUShort(v, 6);
         },
         " 65535,"},
        {"comment and line end", [](CTextRecordFile& f) { f.WriteComment(" note"); }, "; note\r\n"},
        {"section header after a field",
         [](CTextRecordFile& f) {
             f << int32_t(1);
             f.WriteSection("Site");
         },
         "       1,\r\n" + std::string(79, ';') + "\r\n;; Site\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.what;
}

TEST_F(TextRecordFileTest, AFieldThatWouldReachColumn256StartsANewLine)
{
    std::string text = Written([](CTextRecordFile& f) {
        // Each int32 takes 8 columns plus a comma, so 28 of them fill 252 columns. The 29th goes
        // to the next line, as does the 20-character string.
        for (int i = 0; i < 30; ++i)
            f << int32_t(i); // 9 columns each
        f << CString(std::string(20, 'x').c_str());
    });
    std::string firstLine = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(firstLine.size(), 28u * 9u) << "a 29th number would end at column 260";
    // The opening quote appears after the first line end, so the string starts whole on a new
    // line.
    EXPECT_LT(text.find("\r\n"), text.find('"')) << "a string is never split across lines";
}

TEST_F(TextRecordFileTest, ReadingFollowsTheWrittenLayoutAndItsLimits)
{
    SetContent(";;;;;;;;\r\n"
               ";; Header\r\n"
               "\r\n"
               "\"" +
               std::string(45, 't') +
               "\",   42,   -1.25,\r\n"
               "; a comment line in the middle of a section\r\n"
               "\"cut\"here\",  bare-text-longer-than-sixteen,\r\n"
               "  7,\"last\"");
    CTextRecordFile file(path.c_str(), CTextRecordFile::modeLoad);
    // The 45 t's come back as the first 40.
    EXPECT_EQ(file.ReadString(), CString(std::string(40, 't').c_str()))
        << "a quoted text keeps 40 characters";
    EXPECT_EQ(file.ReadInteger(), 42);
    EXPECT_FLOAT_EQ(file.ReadReal(), -1.25f);
    // The text ends only at a quote followed by the comma, so "cut\"here" keeps its inner quote.
    EXPECT_EQ(file.ReadString(), "cut\"here") << "a quote inside a text does not end it";
    EXPECT_EQ(file.ReadString(), "bare-text-longer") << "an unquoted text keeps 16 characters";
    int16_t seven = 0;
    file >> seven;
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(file.ReadString(), "last") << "the last field needs no line feed";

    bool endOfFile = false;
    try {
        file.ReadInteger();
    } catch (CFileException* e) {
        // The exception is thrown as a pointer and must be freed with Delete. The test also
        // requires m_lOsError to be -1.
        endOfFile = e->m_cause == CFileException::endOfFile && e->m_lOsError == -1;
        e->Delete();
    }
    EXPECT_TRUE(endOfFile) << "reading past the last field raises end of file";
}

TEST_F(TextRecordFileTest, TextsWithQuotesCommasOrMoreThan40CharactersKeepLaterFieldsInPlace)
{
    // 41 x's followed by ", north" makes a quoted text longer than 40 characters that contains a
    // comma. Reading must drop the rest and still find 6 as the next field.
    std::string long45 = std::string(41, 'x') + ", north";
    SetContent("\"SITE \"A\", NORTH\"   ,       5,\r\n"
               "\"" +
               long45 +
               "\"  ,       6,\r\n"
               "\"plain\",       7,\r\n");
    CTextRecordFile file(path.c_str(), CTextRecordFile::modeLoad);
    EXPECT_EQ(file.ReadString(), "SITE \"A\", NORTH");
    EXPECT_EQ(file.ReadInteger(), 5);
    EXPECT_EQ(file.ReadString(), CString(long45.substr(0, 40).c_str()));
    EXPECT_EQ(file.ReadInteger(), 6);
    EXPECT_EQ(file.ReadString(), "plain") << "a quote right before the comma ends a text too";
    EXPECT_EQ(file.ReadInteger(), 7);
}

TEST_F(TextRecordFileTest, NoWrittenLineOutgrowsWhatTheReaderHolds)
{
    struct Case {
        const char* what;
        // Each such number takes 9 columns, so before = 28 puts 252 columns ahead of the numbers
        // 99 and 100.
        int before; // numbers of 8 columns and a comma written first
        int textLength;
        int textWritten; // characters of the text the file holds
    };
    const Case cases[] = {
        {"a text of 251 characters fills a line whole", 0, 251, 251},
        {"a text of 252 characters", 0, 252, 251},
        {"a text longer than a line", 0, 300, 251},
        {"a text after numbers", 20, 80, 80},
        {"a number ending at column 255", 28, -1, -1},
    };
    for (const Case& c : cases) {
        std::string text = Written([&](CTextRecordFile& f) {
            for (int i = 0; i < c.before; ++i)
                f << int32_t(i);
            if (c.textLength >= 0)
                f << CString(std::string(static_cast<size_t>(c.textLength), 't').c_str());
            f << int32_t(99) << int32_t(100);
        });
        size_t start = 0;
        for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
            EXPECT_LE(end - start, 255u) << c.what;
            start = end + 2;
        }
        EXPECT_LE(text.size() - start, 255u) << c.what;
        if (c.textWritten >= 0) {
            // A text is written with at most 251 characters, which fill a line together with its
            // two quotes and the comma.
            std::string quoted = "\"" + std::string(static_cast<size_t>(c.textWritten), 't') + "\"";
            EXPECT_NE(text.find(quoted), std::string::npos) << c.what;
        }
        CTextRecordFile file(path.c_str(), CTextRecordFile::modeLoad);
        for (int i = 0; i < c.before; ++i)
            EXPECT_EQ(file.ReadInteger(), i) << c.what;
        if (c.textLength >= 0) {
            // Reading keeps at most 40 of the text's characters, and the numbers after it must
            // still be found.
            std::string kept(static_cast<size_t>(std::min(c.textLength, 40)), 't');
            EXPECT_EQ(file.ReadString(), CString(kept.c_str())) << c.what;
        }
        EXPECT_EQ(file.ReadInteger(), 99) << c.what;
        EXPECT_EQ(file.ReadInteger(), 100) << c.what;
    }
}

TEST_F(TextRecordFileTest, ANumberAtTheVeryEndOfTheFileKeepsItsLastDigit)
{
    // The file ends right after 345 with no comma or line end, and its last digit must still be
    // read.
    SetContent("12,345");
    CTextRecordFile file(path.c_str(), CTextRecordFile::modeLoad);
    EXPECT_EQ(file.ReadInteger(), 12);
    EXPECT_EQ(file.ReadInteger(), 345);
}

TEST_F(TextRecordFileTest, ExchangesRoundTripAndRewindStartsOver)
{
    CString title = "Office building";
    int16_t floors = 3;
    int32_t area = 125000;
    float azimuth = 22.5f;
    uint32_t big = 4000000000u;
    // The same steps write when the file is opened with mode 0 and read when it is opened with
    // modeLoad. The section header and EndLine keep both layouts in step.
    auto exchange = [&](CTextRecordFile& f) {
        f.WriteSection("Project");
        f.ExchangeString(title, 34);
        f.ExchangeShort(floors, 8);
        f.EndLine();
        f.ExchangeLong(area, 8);
        f.ExchangeReal(azimuth, 9);
        f.ExchangeULong(big, 12);
    };
    Written(exchange);

    title = "";
    floors = 0;
    area = 0;
    azimuth = 0;
    big = 0;
    CTextRecordFile file(path.c_str(), CTextRecordFile::modeLoad);
    EXPECT_TRUE(file.IsLoading());
    exchange(file);
    EXPECT_EQ(title, "Office building");
    EXPECT_EQ(floors, 3);
    EXPECT_EQ(area, 125000);
    EXPECT_EQ(azimuth, 22.5f);
    EXPECT_EQ(big, 4000000000u);

    // Rewind returns to the start and resets the line count to 0. The next ReadString skips the
    // section header and returns the title again.
    file.Rewind();
    EXPECT_EQ(file.GetLineNumber(), 0);
    EXPECT_EQ(file.ReadString(), "Office building");
}

TEST_F(TextRecordFileTest, OpeningAMissingFileReportsItsCause)
{
    CTextRecordFile file;
    CFileException error;
    EXPECT_FALSE(file.Open((path + ".none").c_str(), CTextRecordFile::modeLoad, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(file.GetName(), CString((path + ".none").c_str()))
        << "the name is remembered whatever the outcome";

    bool thrown = false;
    try {
        CTextRecordFile direct((path + ".none").c_str(), CTextRecordFile::modeLoad);
    } catch (CFileException* e) {
        thrown = e->m_cause == CFileException::fileNotFound;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}
