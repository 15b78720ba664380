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
