#include "harness/scratch.h"
#include "win/atomicfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteAll(int fd, const std::string& text)
{
    ASSERT_EQ(::write(fd, text.data(), text.size()), (ssize_t)text.size());
}

class AtomicWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = dir.Write("OLD.TXT", "old content");
        ::chmod(target.c_str(), 0640);
    }

    size_t FilesInDirectory() const { return dir.Count(); }

    harness::TemporaryDirectory dir;
    std::string target;
};

} // namespace

TEST_F(AtomicWrites, TheTargetChangesOnlyOnCommitAndKeepsItsPermissions)
{
    int error = 0;
    auto file = hostfs::AtomicFile::Open(target, hostfs::AtomicFile::Mode::Create, error);
    ASSERT_TRUE(file) << error;
    WriteAll(file->Descriptor(), "new");
    EXPECT_EQ(harness::ReadHostFile(target), "old content");
    ASSERT_EQ(file->Commit(), 0);
    EXPECT_EQ(harness::ReadHostFile(target), "new");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesInDirectory(), 1u);
}

TEST_F(AtomicWrites, DiscardingLeavesTheOldFileByteForByte)
{
    int error = 0;
    {
        auto file = hostfs::AtomicFile::Open(target, hostfs::AtomicFile::Mode::Create, error);
        ASSERT_TRUE(file);
        WriteAll(file->Descriptor(), "half of a new fi");
    } // destroyed without commit
    EXPECT_EQ(harness::ReadHostFile(target), "old content");
    EXPECT_EQ(FilesInDirectory(), 1u);
}

TEST_F(AtomicWrites, UpdateStartsFromACopyOfTheOldContent)
{
    int error = 0;
    auto file = hostfs::AtomicFile::Open(target, hostfs::AtomicFile::Mode::Update, error);
    ASSERT_TRUE(file);
    ::lseek(file->Descriptor(), 0, SEEK_END);
    WriteAll(file->Descriptor(), ", appended");
    ASSERT_EQ(file->Commit(), 0);
    EXPECT_EQ(harness::ReadHostFile(target), "old content, appended");
}

TEST_F(AtomicWrites, AMissingDirectoryIsAnError)
{
    int error = 0;
    auto file = hostfs::AtomicFile::Open(dir.File("NO/X.TXT"), hostfs::AtomicFile::Mode::Create, error);
    EXPECT_FALSE(file);
    EXPECT_EQ(error, ENOENT);
}

namespace {

int g_renamesBeforeFailure = -1; // renames let through before one fails; -1 none fails

int FailOneRename(const std::string&)
{
    return g_renamesBeforeFailure >= 0 && g_renamesBeforeFailure-- == 0 ? EIO : 0;
}

} // namespace

// A set of files is replaced whole or not at all: whichever of its renames
// fails, the old files are all back, the one to be removed too, and the new
// file that had no old one is gone.
TEST_F(AtomicWrites, ASetIsReplacedWholeOrNotAtAll)
{
    const char* written[] = {"A.TXT", "NEW.TXT", "B.TXT"};
    for (int failing : {0, 1, 2, -1}) {
        SCOPED_TRACE(failing);
        dir.Write("A.TXT", "old a");
        dir.Write("B.TXT", "old b");
        dir.Write("STALE.TXT", "old stale");
        std::remove(dir.File("NEW.TXT").c_str());
        int error = 0;
        int result = 0;
        {
            hostfs::AtomicFileSet set;
            for (const char* name : written) {
                hostfs::AtomicFile* file = set.Add(dir.File(name), error);
                ASSERT_TRUE(file) << error;
                ASSERT_EQ(file->Write("new", 3), 0);
            }
            set.Remove(dir.File("STALE.TXT"));
            g_renamesBeforeFailure = failing;
            hostfs::internal::SetCommitHook(FailOneRename);
            result = set.Commit();
            hostfs::internal::SetCommitHook(nullptr);
            if (failing >= 0) {
                EXPECT_EQ(set.FailedPath(), dir.File(written[failing]));
            }
        }
        if (failing >= 0) {
            EXPECT_EQ(result, EIO);
            EXPECT_EQ(dir.Read("A.TXT"), "old a");
            EXPECT_EQ(dir.Read("B.TXT"), "old b");
            EXPECT_EQ(dir.Read("STALE.TXT"), "old stale");
            EXPECT_EQ(::access(dir.File("NEW.TXT").c_str(), F_OK), -1);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(dir.Read("A.TXT"), "new");
            EXPECT_EQ(dir.Read("B.TXT"), "new");
            EXPECT_EQ(dir.Read("NEW.TXT"), "new");
            EXPECT_EQ(::access(dir.File("STALE.TXT").c_str(), F_OK), -1);
        }
        EXPECT_EQ(FilesInDirectory(), 4u) << "OLD.TXT and the set, nothing beside";
    }
}
