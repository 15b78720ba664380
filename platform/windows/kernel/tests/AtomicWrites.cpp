#include "win/atomicfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(int fd, const std::string& text)
{
    ASSERT_EQ(::write(fd, text.data(), text.size()), (ssize_t)text.size());
}

class AtomicWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("atomic-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        target = (dir / "OLD.TXT").string();
        std::ofstream(target) << "old content";
        ::chmod(target.c_str(), 0640);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    size_t FilesInDirectory() const
    {
        return std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
    }

    std::filesystem::path dir;
    std::string target;
};

} // namespace

TEST_F(AtomicWrites, TheTargetChangesOnlyOnCommitAndKeepsItsPermissions)
{
    int error = 0;
    auto file = hostfs::AtomicFile::Open(target, hostfs::AtomicFile::Mode::Create, error);
    ASSERT_TRUE(file) << error;
    WriteAll(file->Descriptor(), "new");
    EXPECT_EQ(ReadAll(target), "old content");
    ASSERT_EQ(file->Commit(), 0);
    EXPECT_EQ(ReadAll(target), "new");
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
    EXPECT_EQ(ReadAll(target), "old content");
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
    EXPECT_EQ(ReadAll(target), "old content, appended");
}

TEST_F(AtomicWrites, AMissingDirectoryIsAnError)
{
    int error = 0;
    auto file =
        hostfs::AtomicFile::Open((dir / "NO" / "X.TXT").string(), hostfs::AtomicFile::Mode::Create, error);
    EXPECT_FALSE(file);
    EXPECT_EQ(error, ENOENT);
}
