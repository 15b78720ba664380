#include "classlib.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

TEST(FileWriting, TextModeKeepsCrLfOnDiskAndLineFeedsInMemory)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("PROJECT.VLP");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("first\nsecond\n");
        file.WriteString("no end");
        file.Close();
    }
    EXPECT_EQ(harness::ReadHostFile(path), "first\r\nsecond\r\nno end");

    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    char line[8];
    EXPECT_STREQ(file.ReadString(line, sizeof line), "first\n");
    EXPECT_STREQ(file.ReadString(line, 4), "sec") << "a limit splits a long line";
    EXPECT_STREQ(file.ReadString(line, sizeof line), "ond\n");
    EXPECT_STREQ(file.ReadString(line, sizeof line), "no end") << "the last line needs no line feed";
    EXPECT_EQ(file.ReadString(line, sizeof line), nullptr) << "end of file";
}

TEST(FileWriting, TextReadingStopsAtCtrlZAndKeepsLoneCarriageReturns)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("OLD.TXT");
    harness::WriteHostFile(path, std::string("a\rb\r\nc\x1A"
                                             "garbage"));
    CStdioFile file(path.c_str(), CFile::modeRead);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "a\rb");
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "c");
    EXPECT_FALSE(file.ReadString(line));

    file.SeekToBegin();
    ASSERT_TRUE(file.ReadString(line)) << "seeking back clears the end";
    EXPECT_EQ(line, "a\rb");
}

TEST(FileWriting, BinaryModeWritesBytesAsTheyAre)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("RAW.BIN");
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString("a\nb");
    file.Close();
    EXPECT_EQ(harness::ReadHostFile(path), "a\nb");
}

TEST(FileWriting, AnInterruptedWriteLeavesTheOldFileByteForByte)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("PROJECT.VLP");
    const std::string old = "old project\r\n";
    harness::WriteHostFile(path, old);

    // An exception unwinds through the open file.
    try {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.WriteString(std::string(10000, 'n').c_str());
        throw std::runtime_error("disk trouble");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(harness::ReadHostFile(path), old);

    // Abort discards too.
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.WriteString("new");
    file.Abort();
    EXPECT_EQ(harness::ReadHostFile(path), old);
    EXPECT_EQ(dir.Count(), 1u) << "no temporary is left behind";

    // Leaving a scope normally closes and keeps the new content.
    {
        CStdioFile kept(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        kept.WriteString("new\n");
    }
    EXPECT_EQ(harness::ReadHostFile(path), "new\r\n");
}

TEST(FileWriting, ReadWriteAndAppendStartFromTheOldContent)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("LOG.TXT");
    harness::WriteHostFile(path, "one\r\n");
    CStdioFile file(path.c_str(), CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
    file.SeekToEnd();
    file.WriteString("two\n");
    EXPECT_EQ(harness::ReadHostFile(path), "one\r\n") << "nothing changes before the close";
    file.Close();
    EXPECT_EQ(harness::ReadHostFile(path), "one\r\ntwo\r\n");
}

TEST(FileWriting, FailuresNameTheirCause)
{
    harness::TemporaryDirectory dir;
    struct Case {
        std::string path;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        {dir.File("MISSING.TXT"), CFile::modeRead, CFileException::fileNotFound},
        {dir.File("MISSING.TXT"), CFile::modeReadWrite, CFileException::fileNotFound},
        {dir.File("NO/DIR.TXT"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_lOsError, ENOENT);
    }
    EXPECT_EQ(dir.Count(), 0u);
}

TEST(FileWriting, StatusGivesSizeAndModificationTime)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("UNITS.TXT");
    harness::WriteHostFile(path, "12345");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 5);
    EXPECT_GT(status.m_mtime.GetTime(), 0);
    EXPECT_FALSE(CFile::GetStatus(dir.File("NONE").c_str(), status));
}

TEST(FileWriting, RenameAndRemoveGoThroughTheNamespace)
{
    harness::TemporaryDirectory dir;
    std::string a = dir.File("A.TXT"), b = dir.File("B.TXT");
    harness::WriteHostFile(a, "a");
    harness::WriteHostFile(b, "b");
    struct Case {
        const char* what;
        std::function<void()> call;
        int cause;
    };
    const Case cases[] = {
        {"rename over an existing file", [&] { CFile::Rename(a.c_str(), b.c_str()); },
         CFileException::accessDenied},
        {"remove a missing file", [&] { CFile::Remove(dir.File("NONE.TXT").c_str()); },
         CFileException::fileNotFound},
    };
    for (const Case& c : cases) {
        int cause = CFileException::none;
        try {
            c.call();
        } catch (CFileException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause) << c.what;
    }
    CFile::Rename(a.c_str(), dir.File("C.TXT").c_str());
    CFile::Remove(b.c_str());
    EXPECT_EQ(harness::ReadHostFile(dir.File("C.TXT")), "a");
    EXPECT_EQ(dir.Count(), 1u);
}
